// ctl_common.h - what the standard controls share: per-window state, notifications, colours and
// the 3-D pieces they draw with.
#pragma once
#include <windows.h>

#include <map>
#include <memory>

namespace ctl {

// Registers SCROLLBAR, EDIT, LISTBOX, STATIC, BUTTON, COMBOBOX and the common controls
// (msctls_progress32, ComboBoxEx32, SysListView32) as global classes.
// The window manager calls it once at start-up.
void RegisterControlClasses();

void RegisterScrollBarClass();
// DefWindowProc's WM_NCCREATE makes a window's own bars when its style has either.
void MakeWindowBars(HWND hwnd);
// A window's own bars (WS_HSCROLL/WS_VSCROLL) beside its client area, in window coordinates;
// the window manager's non-client painting calls it.
void DrawWindowScrollBars(HWND hwnd, HDC hdcWindow, const RECT& rcClient);
// A press on a window's own bar (WM_NCLBUTTONDOWN on HTHSCROLL/HTVSCROLL): tracks the mouse until
// the release, sending the window WM_HSCROLL/WM_VSCROLL as a scroll-bar control sends its parent.
void TrackWindowScrollBar(HWND hwnd, int nBar, POINT ptScreen);
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterStaticClass();
void RegisterButtonClass();
void RegisterProgressClass();
void RegisterComboBoxClass();
void RegisterComboBoxExClass();
void RegisterListViewClass();
// Registers one global control class with the arrow cursor.
void RegisterControlClass(LPCSTR lpszName, WNDPROC lpfnWndProc, UINT uStyle);

// One state object per window of a class, made at WM_NCCREATE and freed at WM_NCDESTROY.
template <class T>
class StateMap {
public:
    T* Get(HWND hwnd)
    {
        auto it = m_map.find(hwnd);
        return it == m_map.end() ? nullptr : it->second.get();
    }
    T* Make(HWND hwnd)
    {
        auto& p = m_map[hwnd];
        p = std::make_unique<T>();
        return p.get();
    }
    void Drop(HWND hwnd) { m_map.erase(hwnd); }

private:
    std::map<HWND, std::unique_ptr<T>> m_map;
};

// WM_COMMAND to the parent with the control's id and the code.
void NotifyParent(HWND hwnd, UINT uCode);
// Sends the notification code as WM_COMMAND to hwndTo (nothing when it is no window).
void NotifyWindow(HWND hwndTo, HWND hwnd, UINT uCode);
// Asks the parent (a control with none: itself) for the colours and brush (WM_CTLCOLOR*); the
// default's if it gives none.
HBRUSH ControlColor(HWND hwnd, HDC hdc, UINT uMsg);
// The font the control was given by WM_SETFONT, or the system font.
HFONT ControlFont(HFONT hFont);

// A raised (or, pressed, flat sunken) button face filling rc.
void DrawButtonFace(HDC hdc, const RECT& rc, bool bPressed);
// A sunken client edge two pixels wide.
void DrawSunkenEdge(HDC hdc, const RECT& rc);
enum class Arrow { Left, Right, Up, Down };
void DrawArrowButton(HDC hdc, const RECT& rc, Arrow dir, bool bPressed, bool bEnabled);
void FillSolid(HDC hdc, const RECT& rc, COLORREF cr);
// BeginPaint for a control. Its class has CS_PARENTDC, so the paint DC reaches into the parent;
// the control draws within its own client area, as Windows' controls do.
HDC BeginControlPaint(HWND hwnd, PAINTSTRUCT* ps);

} // namespace ctl

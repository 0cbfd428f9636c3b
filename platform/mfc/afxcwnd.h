// afxcwnd.h - CWnd: a C++ object attached to a window handle, with message maps, reflection to
// child controls and the pre-translate walk.
#pragma once
#include <windows.h>
#include "afx.h"
#include "atltypes.h"
#include "afxwnd.h"
#include "afxmsg.h"

// The Windows headers may define GetNextWindow as a macro over GetWindow, which would take the
// member of that name below; put a function in its place.
#ifdef GetNextWindow
#undef GetNextWindow
// Ties C++ objects to window handles, so that messages arriving at AfxWndProc reach the CWnd
// attached to the window. From there WindowProc, OnWndMsg and the message map choose a handler,
// and DefWindowProc takes what is left over; a parent can pass control messages back to the child
// through OnChildNotify. Most other members are typed forms of Win32 calls on m_hWnd, which
// therefore has to be a live window. The macros of the Windows headers are replaced by functions
// first, since a macro would also rewrite the member names declared below.
inline HWND GetNextWindow(HWND hWnd, UINT wCmd) { return ::GetWindow(hWnd, wCmd); }
#endif

// Windows' windowsx.h defines SubclassWindow(hwnd, proc) as a macro, which would take the member
// of that name below (include it before this header); likewise, a function in its place.
#ifdef SubclassWindow
#undef SubclassWindow
inline WNDPROC SubclassWindow(HWND hWnd, WNDPROC lpfn)
{
    // Returns the previous procedure, which the new one needs for CallWindowProc; 0 means the call
    // failed.
    return (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)lpfn);
}
#endif

// Forward declarations suffice because these classes are used here through pointers. CScrollBar
// could not be included anyway, as afxctl.h itself includes this header.
class CDC;
class CRgn;
class CFont;
class CMenu;
class CScrollBar;
class CBitmap;
class CCreateContext;

// What a WM_CTLCOLOR reflected to the control carries.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC  hDC;
    // Win32 has a separate WM_CTLCOLOR message for each kind of control; with one message for them
    // all, the kind has to travel as a field.
    UINT nCtlType;
};

// RunModalLoop flags
#define MLF_NOIDLEMSG       0x0001
// The MLF_ values are separate bits to be combined in RunModalLoop's dwFlags.
#define MLF_NOKICKIDLE      0x0002
#define MLF_SHOWONIDLE      0x0004

// CWnd::m_nFlags
#define WF_CONTINUEMODAL    0x0001
// These bits reuse the numbers of the MLF_ flags: 0x0002 is MLF_NOKICKIDLE in one set and
// WF_MODALLOOP in the other, so the two must not be mixed.
#define WF_MODALLOOP        0x0002
#define WF_TEMPORARY        0x0004

// Lies below WM_USER (0x0400), so it cannot clash with messages an application numbers from there.
#define WM_KICKIDLE         0x036A

// The base of every window class here. Handlers are found through the message map inherited from
// CCmdTarget, while the virtual methods are the points where a derived class steps in.
class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    // Explicit, so that a raw handle is not silently turned into a CWnd where one is expected.
    explicit CWnd(HWND hWnd);
    ~CWnd() override;

    // The inline wrappers pass this to Windows unchecked, so give the object a window before
    // calling them.
    HWND m_hWnd;
    // The z-order places of SetWindowPos, as objects.
    static const CWnd wndTop;
    // The objects exist because SetWindowPos takes a const CWnd* where Win32 takes a special HWND
    // value; pass their address, as in SetWindowPos(&wndBottom, ...).
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    HWND GetSafeHwnd() const;   // NULL also when called through a NULL pointer, as MFC
    // Lets a CWnd be passed directly to Win32 functions that take an HWND.
    operator HWND() const { return GetSafeHwnd(); }
    // Compares handles, not objects: a temporary and a permanent object for the same window are
    // equal, and so are two objects without a window.
    BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

    // Handle maps: permanent objects are attached for the window's life; FromHandle makes a
    // temporary object for others, freed at idle time.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    // Invalidates pointers to temporary objects, so a result of FromHandle must not be kept beyond
    // the current message; store the HWND instead.
    static void PASCAL DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Takes over a window that already exists; its former procedure is kept in m_pfnSuper so that
    // unhandled messages can still go to it.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // creation and destruction
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
    // Takes a position and size and raw handles. For a child window nIDorHMenu is the control ID
    // cast to HMENU, not a menu.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = NULL);
    // Takes a rectangle, so right and bottom are edges, not sizes: {10, 10, 110, 60} is a window
    // 100 wide and 50 high.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();
    // cs is passed by reference so an override can change class, style or size before the window
    // is made; returning FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    // Comes after the window is gone, so an object allocated with new can delete itself here and
    // must not be touched afterwards.
    virtual void PostNcDestroy();

    // message handling
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the message was handled is returned apart from its result in pResult, because 0 is a
    // valid result for a handled message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE means the message was consumed and must not be translated or dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called on the control's own object with a message its parent received. TRUE means the
    // control dealt with it and the answer is in pResult; the control classes of afxctl.h override
    // this.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = NULL);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = NULL);
    // Offers the message to the window it is for, then to each parent in turn, until one consumes
    // it or hWndStop has been asked.
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // Has no parameters, so it works from the message being processed: changing a handler's
    // arguments does not change what is passed on.
    LRESULT Default();
    static const MSG* PASCAL GetCurrentMessage();
    // Gives the address of m_pfnSuper, so a caller can replace the stored procedure and not merely
    // read it.
    WNDPROC* GetSuperWndProcAddr() { return &m_pfnSuper; }

    // Not const, which is why const getters in derived classes call ::SendMessageA themselves.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);

    // modal loops
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    // nResult becomes the value that RunModalLoop returns to its caller.
    virtual void EndModalLoop(int nResult);

    // styles
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removal comes before addition, so a bit named in both ends up set. A nonzero nFlags also
    // repositions the window with those SWP_ flags, which SWP_FRAMECHANGED needs to make a border
    // change visible.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

    // relations
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    // The result may be a temporary object, like others found by handle, so do not store it.
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetParentOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetTopWindow() const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* ChildWindowFromPoint(POINT point) const;
    static CWnd* PASCAL WindowFromPoint(POINT point);
    static CWnd* PASCAL GetDesktopWindow();
    static CWnd* PASCAL GetFocus();
    static CWnd* PASCAL GetCapture();
    static CWnd* PASCAL GetActiveWindow();
    static CWnd* PASCAL GetForegroundWindow();

    // state and position
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop();
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    // Converts both corners, where the LPPOINT form converts a single point.
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    // Once this succeeds the system owns the region: the caller must neither use nor delete hRgn
    // again.
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw);
    // Copies into hRgn, which must already be a valid region.
    int GetWindowRgn(HRGN hRgn) const;

    // text, font, icons
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    // Spares the caller from sizing a buffer; the other form cuts the text to nMaxCount - 1
    // characters.
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    BOOL SetWindowContextHelpId(DWORD dwContextHelpId);
    DWORD GetWindowContextHelpId() const;

    // painting
    CDC* GetDC();
    CDC* GetWindowDC();
    // Must follow each GetDC or GetWindowDC; a DC from BeginPaint is given back with EndPaint
    // instead.
    int ReleaseDC(CDC* pDC);
    // Belongs in a WM_PAINT handler. It also validates the update region; without that Windows
    // would keep sending WM_PAINT.
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void ValidateRgn(CRgn* pRgn);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    int GetUpdateRgn(CRgn* pRgn, BOOL bErase = FALSE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = NULL, LPCRECT lpClipRect = NULL);
    int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                       LPRECT lpRectUpdate, UINT flags);

    // input
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR nIDEvent);
    CWnd* SetFocus();
    CWnd* SetCapture();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    void CreateSolidCaret(int nWidth, int nHeight);
    void CreateGrayCaret(int nWidth, int nHeight);
    void CreateCaret(CBitmap* pBitmap);
    void ShowCaret();
    void HideCaret();
    // Static because a caret belongs to the thread's input queue, not to a CWnd.
    static void PASCAL SetCaretPos(POINT point);
    static CPoint PASCAL GetCaretPos();

    // the window's own scroll bars, and the clipboard
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
    int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw); }
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos); }
    // Reports TRUE by itself, since ::SetScrollInfo returns a position that may rightly be 0.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) { if (!lpScrollInfo) return FALSE; ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw); return TRUE; }
    // Fills in cbSize and fMask, replacing what the caller had there.
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const { if (lpScrollInfo) { lpScrollInfo->cbSize = sizeof(SCROLLINFO); lpScrollInfo->fMask = nMask; } return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo); }
    // Subtracts the page less one from the maximum: range 0 to 199 with page 50 gives 150. The
    // result is never below nMin, which covers a page larger than the range.
    int GetScrollLimit(int nBar) const { SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0}; ::GetScrollInfo(m_hWnd, nBar, &si); int n = si.nMax - (si.nPage ? (int)si.nPage - 1 : 0); return n > si.nMin ? n : si.nMin; }
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, (int)nBar, bShow); }
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, (UINT)nSBFlags, nArrowFlags); }
    // The base class has no scroll bar controls to offer; a window that has them overrides this.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const { return NULL; }
    BOOL OpenClipboard() { return ::OpenClipboard(m_hWnd); }

    // handlers the framework calls; each does what Windows does by default
protected:
    // Returning 0 lets the creation go on; -1 destroys the window and makes the create call fail.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // The last message a window gets. An override must call the base version, because the object
    // parts from its handle and PostNcDestroy follows from here.
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    // Nonzero tells Windows the background is done; zero leaves it marked for erasing at the next
    // BeginPaint.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnIconEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnCancelMode();
    afx_msg void OnMouseLeave();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnXButtonDown(UINT nFlags, UINT nButton, CPoint point);
    afx_msg void OnXButtonUp(UINT nFlags, UINT nButton, CPoint point);
    // zDelta counts in units of WHEEL_DELTA (120), and fine wheels send less, so add up the
    // remainders. pt is in screen coordinates, unlike the button messages.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Windows does not delete the returned brush, so keep it in a member instead of creating one
    // per call.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // nPos has meaning only for SB_THUMBPOSITION and SB_THUMBTRACK and carries 16 bits; use
    // GetScrollInfo for longer ranges. pScrollBar is NULL when the window's own bar sent the
    // message.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL ReflectOwnerItem(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnEnable(BOOL bEnable);
    // Sent before the change takes effect, so fields altered in the structure alter the move
    // itself.
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    // The point is in screen coordinates, and the answer is an HT code such as HTCLIENT or
    // HTCAPTION.
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    // Windows uses the low four bits of nID itself, so mask them before comparing: 0xF012 & 0xFFF0
    // is 0xF010, SC_MOVE.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg void OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    // Reflected to a control; the defaults do nothing.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void HScroll(UINT nSBCode, UINT nPos);
    afx_msg void VScroll(UINT nSBCode, UINT nPos);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

public:
    WNDPROC m_pfnSuper;      // the procedure a subclassed window had
    // Holds the WF_ bits, so change it with | and & rather than by assignment.
    UINT m_nFlags;
    int m_nModalResult;

    DECLARE_MESSAGE_MAP()

private:
    // Copying is forbidden because two objects would then claim one handle.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
};

// Carries creation details to Create through its pContext argument. Both pointers start as NULL,
// so a creator sets just those it needs.
class CCreateContext {
public:
    CRuntimeClass* m_pNewViewClass = NULL;
    CWnd* m_pCurrentFrame = NULL;
};

// The framework's window procedure: every window with a CWnd attached runs through it.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Attach pWnd to the next window created on this thread; calls nest. Unhook returns FALSE if no
// window was created in between.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
// The hook is needed because Windows sends WM_NCCREATE and WM_CREATE before the create call
// returns the handle, too early for an ordinary Attach. Pair each hook with one unhook, even if
// creation fails.
BOOL AFXAPI AfxUnhookWindowCreate();
// The class name AfxRegisterWndClass registered (or found) for the style, cursor, brush and icon.
LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0, HICON hIcon = 0);
// One message of the thread's loop: FALSE on WM_QUIT (left for the outer loop as on Windows).
BOOL AFXAPI AfxPumpMessage();
MSG* AFXAPI AfxGetCurrentMessage();   // the message the pump took last (WM_QUIT with its code)
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
BOOL AFXAPI AfxInternalPreTranslateMessage(MSG* pMsg);
void AFXAPI AfxPostQuitMessage(int nExitCode);
// The framework's default window class, with double clicks.
#define AFX_WND "AfxWnd"

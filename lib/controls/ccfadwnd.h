// ccfadwnd.h - a fade-out: a transparent, topmost layered popup laid exactly over a window,
// showing that window's picture at a start opacity that falls by 5 at every tick until the
// popup destroys and deletes itself. Made with new and never deleted by its maker.
#pragma once
#include <afxwin.h>

class CCFaderWnd : public CWnd {
public:
    typedef BOOL (WINAPI* UpdateLayeredWindowProc)(HWND, HDC, POINT*, SIZE*, HDC, POINT*,
                                                   COLORREF, BLENDFUNCTION*, DWORD);
    enum { kAlphaStep = 5 };

    CCFaderWnd(CWnd* pSourceWnd, int nDurationMs, BYTE byStartAlpha);

protected:
    virtual ~CCFaderWnd();
    virtual void PostNcDestroy();

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    UpdateLayeredWindowProc pfnUpdateLayeredWindow;
    BLENDFUNCTION bfBlend;
    CWnd*         pSrcWnd;      // not owned
};

// msgmap.h - the handler types a message-map entry's pointer is called through, one per signature.
#pragma once
#include <afxwin.h>

// A handler's address is held as the generic pfn and read back through the member with its real
// signature, so the call passes the right arguments and takes the right result. The union doesn't
// record which member applies: the caller must know it, and a wrong choice still compiles.
union MessageMapFunctions {
    AFX_PMSG pfn;
    void (CWnd::*pfn_vv)();
    BOOL (CWnd::*pfn_bv)();
    UINT (CWnd::*pfn_uv)();
    int (CWnd::*pfn_is)(LPCREATESTRUCT);
    BOOL (CWnd::*pfn_bD)(CDC*);
    void (CWnd::*pfn_vD)(CDC*);
    void (CWnd::*pfn_vwii)(UINT, int, int);
    void (CWnd::*pfn_vii)(int, int);
    void (CWnd::*pfn_vW)(CWnd*);
    void (CWnd::*pfn_vwww)(UINT, UINT, UINT);
    void (CWnd::*pfn_vwp)(UINT, CPoint);
    void (CWnd::*pfn_vwwp)(UINT, UINT, CPoint);
    // The short is signed, so a wheel turned back one notch stays -120 instead of becoming a large
    // positive number.
    BOOL (CWnd::*pfn_bwsp)(UINT, short, CPoint);
    BOOL (CWnd::*pfn_bWww)(CWnd*, UINT, UINT);
    int (CWnd::*pfn_iWww)(CWnd*, UINT, UINT);
    void (CWnd::*pfn_vt)(UINT_PTR);
    HBRUSH (CWnd::*pfn_hDWw)(CDC*, CWnd*, UINT);
    HBRUSH (CWnd::*pfn_hDw)(CDC*, UINT);
    void (CWnd::*pfn_vwwW)(UINT, UINT, CScrollBar*);
    void (CWnd::*pfn_vww)(UINT, UINT);
    void (CWnd::*pfn_vOWNER)(int, void*);
    void (CWnd::*pfn_vs)(void*);
    void (CWnd::*pfn_vbh)(BOOL, DWORD);
    void (CWnd::*pfn_vwWb)(UINT, CWnd*, BOOL);
    void (CWnd::*pfn_vbw)(BOOL, UINT);
    void (CWnd::*pfn_vb)(BOOL);
    void (CWnd::*pfn_vPOS)(WINDOWPOS*);
    LRESULT (CWnd::*pfn_lp)(CPoint);
    void (CWnd::*pfn_vWp)(CWnd*, CPoint);
    void (CWnd::*pfn_vwl)(UINT, LPARAM);
    void (CWnd::*pfn_vMMI)(MINMAXINFO*);
    void (CWnd::*pfn_vbNCS)(BOOL, NCCALCSIZE_PARAMS*);
    void (CWnd::*pfn_viSS)(int, LPSTYLESTRUCT);
    LRESULT (CWnd::*pfn_lwl)(WPARAM, LPARAM);
    // CCmdTarget is the base of CWnd, so from here on the object called need not be a window.
    void (CCmdTarget::*pfn_cmd)();
    void (CCmdTarget::*pfn_cmdr)(UINT);
    BOOL (CCmdTarget::*pfn_bcmd)();
    void (CCmdTarget::*pfn_notify)(NMHDR*, LRESULT*);
    // The answer for the sender goes through the LRESULT pointer; the BOOL is separate and tells
    // whether the notification was handled.
    BOOL (CCmdTarget::*pfn_bnotify)(NMHDR*, LRESULT*);
};

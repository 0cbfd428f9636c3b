// ccsprscr.h - the scroll-bar interface that every scrolling window of the library holds, so
// that a plain or a skinned bar can serve it. The bar keeps range, steps and position itself
// and tells its listener windows of every scroll action with CCM_SCROLL.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

class CCImagePart;

class CCSuperScrollBar {
public:
    CCSuperScrollBar(int nMin, int nMax, int nPage);

    virtual void  OnScroll(UINT nCode, int nArg) = 0;
    virtual BOOL  Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) = 0;
    virtual void  Enable(BOOL bEnable) = 0;
    virtual HWND  GetHwnd() = 0;
    virtual int   GetPos();
    virtual void  GetRange(int* pnMin, int* pnMax);
    virtual CWnd* GetWnd() = 0;
    virtual void  PostKeyDown(UINT nVirtKey, UINT nRepCnt, UINT nFlags) = 0;
    virtual BOOL  IsAtMax(int nPosition);
    virtual void  MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) = 0;
    virtual void  MoveWindow(LPCRECT lpRect, BOOL bRepaint) = 0;
    virtual void  Invalidate(BOOL bErase) = 0;
    virtual void  SetImages(CCImagePart* pTrack, CCImagePart* pThumb);
    virtual void  SetLineStep(int nStep);
    virtual void  SetPageStep(int nStep);
    virtual void  SetPos(int nPosition, BOOL bRedraw, BOOL bNotify) = 0;
    virtual void  SetRange(int nMinimum, int nMaximum, BOOL bReset) = 0;
    virtual BOOL  ShowWindow(int nCmdShow) = 0;
    // The owner deletes the bar as its window class; this is only for the compiler's sake.
    virtual ~CCSuperScrollBar() {}

    // A window stays a listener for the life of the bar; one added twice hears twice.
    BOOL AddInformWnd(CWnd* pWnd);
    void LineUp()   { OnScroll(SB_LINEUP, 0); }
    void LineDown() { OnScroll(SB_LINEDOWN, 0); }
    void PageUp()   { OnScroll(SB_PAGEUP, 0); }
    void PageDown() { OnScroll(SB_PAGEDOWN, 0); }

protected:
    // CCM_SCROLL to every listener in the order they were added; lParam is this interface.
    void InformListeners(UINT nCode);

    BOOL                  bCreated;
    CArray<CWnd*, CWnd*>  arInformWnd;
    int                   nLineStep;
    int                   nMax;
    int                   nMin;
    int                   nPage;
    int                   nPos;
    short                 nInformCount;
};

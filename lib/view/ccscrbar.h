// ccscrbar.h - the plain scroll bar: the Windows scroll-bar control coloured by a brush, behind
// the library's scroll-bar interface. The Windows thumb runs in units of nUnit positions so
// that its range never passes what a scroll message's 16-bit thumb position can carry.
#pragma once
#include <afxwin.h>
#include "ccsprscr.h"
#include "cccolor.h"

class CCScrollItemData;

class CCScrollBar : public CScrollBar, public CCSuperScrollBar {
public:
    CCScrollBar(int nMinimum, int nMaximum, int nPageStep);
    virtual ~CCScrollBar();

    virtual void  OnScroll(UINT nCode, int nArg);
    virtual BOOL  Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    virtual void  Enable(BOOL bEnable);
    virtual HWND  GetHwnd() { return m_hWnd; }
    virtual CWnd* GetWnd() { return this; }
    virtual void  PostKeyDown(UINT nVirtKey, UINT nRepCnt, UINT nFlags);
    virtual BOOL  IsAtMax(int nPosition);
    virtual void  MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint);
    virtual void  MoveWindow(LPCRECT lpRect, BOOL bRepaint);
    virtual void  Invalidate(BOOL bErase);
    virtual void  SetPos(int nPosition, BOOL bRedraw, BOOL bNotify);
    virtual void  SetRange(int nMinimum, int nMaximum, BOOL bReset);
    virtual BOOL  ShowWindow(int nCmdShow) { return CWnd::ShowWindow(nCmdShow); }
    virtual void  SetColor(CCColor clr);

protected:
    void Notify(UINT nCode);
    void SetThumb(BOOL bRedraw);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH  CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void    HScroll(UINT nSBCode, UINT nPos);
    afx_msg void    VScroll(UINT nSBCode, UINT nPos);
    DECLARE_MESSAGE_MAP()

    CBrush            brBack;
    CCScrollItemData* pItem;
    int               nUnit;
};

// ccimgscr.h - the skinned scroll bar: a child window drawn from a track image (the whole face
// with both arrow buttons on it) and a thumb image, with its own mouse handling and repeat
// timer. Positions map to pixels directly along the track.
#pragma once
#include <afxwin.h>
#include "ccsprscr.h"

class CCImagePart;
class CCScrollItemData;

class CCImgScrollBar : public CWnd, public CCSuperScrollBar {
public:
    // The last argument is not used.
    CCImgScrollBar(WORD nArrowLength, CCImagePart* pTrackImage, CCImagePart* pThumbImage,
                   BOOL bHorizontal, int nMinimum, int nMaximum, int nPageStep, int nUnused = 0);
    virtual ~CCImgScrollBar();

    virtual void  OnScroll(UINT nCode, int nArg);
    virtual BOOL  Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    virtual void  Enable(BOOL bEnable);
    virtual HWND  GetHwnd() { return m_hWnd; }
    virtual CWnd* GetWnd() { return this; }
    virtual void  PostKeyDown(UINT nVirtKey, UINT nRepCnt, UINT nFlags);
    virtual void  MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint);
    virtual void  MoveWindow(LPCRECT lpRect, BOOL bRepaint);
    virtual void  Invalidate(BOOL bErase);
    virtual void  SetImages(CCImagePart* pTrackImage, CCImagePart* pThumbImage);
    virtual void  SetPos(int nPosition, BOOL bRedraw, BOOL bNotify);
    virtual void  SetRange(int nMinimum, int nMaximum, BOOL bReset);
    virtual BOOL  ShowWindow(int nCmdShow) { return CWnd::ShowWindow(nCmdShow); }

    // The framework's generic creation makes nothing: the bar is made by the interface's Create.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);

protected:
    enum { kRepeatTimer = 390 };

    void RecalcLayout(BOOL bResetRange);
    void PaintThumb(CDC* pDC);
    void Notify(UINT nCode);
    BOOL IsRangeEmpty() const { return nMax - nMin < 1 || nTrackEnd == nTrackStart; }
    int  PosToPixel(int nPosition) const;
    int  PixelToPos(int nPixel) const;
    int  Along(CPoint pt) const { return bHorz ? pt.x : pt.y; }
    BOOL OnArrow(CPoint pt) const;
    BOOL OnThumb(CPoint pt) const;
    void StartRepeat();

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnPaint();
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL              bFirstRepeat;
    BOOL              bHorz;
    BOOL              bTimer;
    CCImagePart*      pTrack;
    CCImagePart*      pThumb;
    int               nPart;
    CCScrollItemData* pItem;
    CPoint            ptMouse;
    CRect             rcWnd;
    CRect             rcEndArrow;
    CRect             rcThumb;       // inclusive right and bottom
    CRect             rcStartArrow;
    WORD              nArrowLen;
    WORD              nTrackStart;
    WORD              nTrackEnd;
    WORD              nThumbHeight;
    WORD              nThumbWidth;
};

// ccmap.h - an image map: a picture that may be larger than its window, with rectangular hot
// regions that have tips and raise events when clicked. The picture scrolls with two library
// scroll bars and pans with a right-button drag. The horizontal offset counts from the right
// end of the picture, so a right-to-left map starts at its right edge; an English map starts at
// its left edge.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccmsg.h"
#include "cccolor.h"
#include "ccrect.h"
#include "ccfntinf.h"

class CCImage;
class CCToolTip;
class CCSuperScrollBar;
class CCMapItemData;

class CCMap : public CWnd {
public:
    enum { kFrameNone, kFrameBlack, kFrameSunken };
    // Events, wParam of CCM_MAPEVENT.
    enum { kEventDown = 1, kEventUp = 2, kEventDownToo = 4 };

    CCMap();
    // spare is not read.
    CCMap(CCImage* pPicture, CCSuperScrollBar* pHBar, CCSuperScrollBar* pVBar, short nFontNo,
          int nLanguage, short nSpare);
    virtual ~CCMap();

    // The framework's generic creation makes nothing: the map is made by its own Create.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    BOOL  AddRegion(const CCRect& rcRegion, LPCSTR lpszTip);
    void  SetImage(CCImage* pPicture);
    void  ShowImage(BOOL bShow);
    void  SetFrameStyle(int nStyle) { nFrameStyle = nStyle; }
    void  SetBackColor(CCColor clr) { clrBack = clr; }
    void  SetCursors(HCURSOR hRegion, HCURSOR hPan) { hRegionCursor = hRegion; hPanCursor = hPan; }
    void  CenterOn(int x, int y);
    int   HitTest(int x, int y);              // client point; the region index or -1
    BOOL  AddInformWnd(CWnd* pWnd, WORD wMask);
    void  Inform(WORD nEvent);
    short GetHOffset() const { return nHOffset; }
    short GetVOffset() const { return nVOffset; }
    short GetRegionCount() const { return nRegionCount; }
    CCToolTip* GetToolTip() const { return pToolTip; }
    CPoint ClientToView(CPoint pt);

protected:
    // Without a picture the map is a 0 x 0 picture: ranges of 0, nothing drawn.
    int   PictureWidth();
    int   PictureHeight();
    CSize ClientSize();
    CSize ViewSize();
    void  BarRange(CCSuperScrollBar* pBar, int nLimit, int* pnMin, int* pnMax);
    void  DrawMap(CDC* pDC);
    void  UpdateScrollBars();
    void  UpdateToolRects();
    void  ScrollHorz(UINT nCode);
    void  ScrollVert(UINT nCode);
    void  Moved();
    void  ShowCursorNow(HCURSOR hCursor);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg void    OnPaint();
    afx_msg BOOL    OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT    OnGetDlgCode();
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnScrollMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL      bCaptured;
    BOOL      bAcceptScroll;
    BOOL      bRegionCursorShown;
    BOOL      bPanning;
    BOOL      bShowImage;
    BOOL      bItemRegions;        // pooled: regions, tooltip and bars are the item's
    CArray<CCInformData, CCInformData&> arInformData;
    CArray<CCRect, CCRect&>* parRegions;
    CBitmap*  pBitmap;             // the view, owned
    int       nFrameStyle;
    CCColor   clrBack;
    int       nRebuild;            // 2: rebuild the view at the next drawing
    CCFontInfo fiFont;
    int       nLang;
    CCImage*  pImage;              // not owned
    CCRect    rcView;
    CCSuperScrollBar* pHScroll;
    CCSuperScrollBar* pVScroll;
    CCToolTip* pToolTip;
    CCMapItemData* pItem;
    CPoint    ptLast;
    short     nHOffset;            // from the right end: 0 shows the view's right edge
    short     nVOffset;
    short     nInformCount;
    short     nRegionCount;
    HCURSOR   hRegionCursor;
    HCURSOR   hCurCursor;
    HCURSOR   hPanCursor;
};

// ccgenlgy.h - the family chart: a record source drawn top down, each open node's children one
// level below it and the parent centred over them, joined by right-angled lines. It grows from
// the right edge in the right-to-left languages and from the left edge in English. The whole
// content is drawn once into a bitmap; scrolling copies another part of it.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccinform.h"
#include "ccrect.h"
#include "cctrmodl.h"

class CCImage;
class CCImageArray;
class CCSuperScrollBar;
class CCTabGenealogy;
class CCTabScrollBar;

class CCGenealogy : public CWnd, public CCTreeModel
{
public:
    enum { kHintTimer = 1234, kTypeTimer = 1235, kMaxRows = 256, kMargin = 10,
           kColumnWidth = 64, kTypeSize = 12, kLabelGap = 3 };
    enum { kEventReturn = 1, kEventEscape = 2, kEventF1 = 4, kEventF5 = 8, kEventLabelDown = 16,
           kEventIconDown = 32, kEventLabelUp = 64, kEventIconUp = 128, kEventToggled = 256,
           kEventLeafDown = 4096, kEventLeafUp = 8192 };
    enum { kHitNone = 0, kHitLabel = 1, kHitIcon = 2 };

    CCGenealogy();   // for the control pool: useless until an item attaches it
    // A null bar is made by the chart and deleted with it; nExtra is kept for callers only.
    CCGenealogy(CCTreeSource* pSource, CCImage* pImage, CCSuperScrollBar* pHorzBar,
                CCSuperScrollBar* pVertBar, short nFontNumber, int nLanguage, short nExtra);
    ~CCGenealogy() override;

    // The window is made only through the four-argument Create.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL) override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId);

    // Settings of a stand-alone chart; an attached one takes them from its item.
    void SetColors(CCColor clrBack, CCColor clrSelFocused, CCColor clrSelUnfocused, CCColor clrSelText);
    void SetColors(CCColor clrBack, CCColor clrSelFocused, CCColor clrSelUnfocused,
                   CCColor clrTextFocused, CCColor clrTextUnfocused);
    void AddLevelColor(CCColor clr);
    void SetColumnWidth(short nWidth) override;
    void SetCloseLevel(short nLevels) { CCTreeModel::SetCloseLevel(nLevels); }
    void SetBackImage(CCImage* pImage) { m_pBackImage = pImage; }
    void SetBackImages(CCImageArray* pImages) { m_pBackImages = pImages; }
    void SetFrameStyle(int nStyle) { m_nFrameStyle = nStyle; }
    void SetCursors(HCURSOR hNode, HCURSOR hDrag);
    void SetShowTree(BOOL bShow) override;
    BOOL AddInformWnd(CWnd* pTarget, WORD wMask);
    void Inform(WORD nEvent);
    int  GetCurData();

    // Layout and drawing.
    int    PlaceNodes(short* pnMaxDepth);   // the number of leaf columns
    void   RecalcLayout();
    void   DrawChart(CDC* pDC);
    void   DrawNodeIcon(CDC* pDC, POINT pt, short nLevel, int nRecord, int nState);
    void   DrawFrame(CDC* pDC, RECT rc, CCColor clrLeftTop, CCColor clrRightBottom);
    // Cuts the text (a buffer of kLabelSize bytes) in place to nMaxWidth, keeping its end
    // behind an ellipsis.
    void   CutLabel(char* pszText, int nMaxWidth);
    CCRect GetLabelRect(int nRecord);       // content coordinates; empty when not placed
    CCRect GetIconRect(int nRow);
    int    HitTest(CPoint pt, int& nRow);   // client point: kHitLabel, kHitIcon or kHitNone
    // Content x from a client x and back: the visible part starts at the growing edge plus
    // the horizontal offset. Content y is client y plus the vertical offset.
    int    ContentX(int xClient) const;
    int    ClientX(int xContent) const;
    void   DrawHint();
    int    TypeAhead(const char* pszText, int nLength, int nMode);

    // State that tests, the benchmark and the item read.
    int   GetNodeX(int nRow) const { return IsPlaced(nRow) ? m_anNodeX[nRow - 1] : -1; }
    int   GetNodeLevel(int nRow) const { return IsPlaced(nRow) ? m_anNodeLevel[nRow - 1] : -1; }
    int   GetPlacedRows() const { return m_nPlaced; }
    int   GetVertOffset() const { return m_nDeltaV; }
    int   GetHorzOffset() const { return m_nDeltaH; }
    int   GetRowPitch() const { return m_nRowPitch; }
    int   GetRowHeight() const { return m_nRowHeight; }
    short GetLevelCount() const { return m_nLevelCount; }
    const CCRect& GetContentRect() const { return m_rcContent; }
    const CCRect& GetClientArea() const { return m_rcClient; }
    const CCRect& GetHintRect() const { return m_rcHint; }
    BOOL  IsHintShown() const { return m_bHintShown; }
    BOOL  IsRightDrag() const { return m_bRightDrag; }
    int   GetPaintMode() const { return m_nPaintMode; }
    BOOL  IsEraseAllowed() const { return m_bEraseAllowed; }
    // The bars in use: the item's scroll-bar windows while attached, else the chart's own.
    CCSuperScrollBar* GetHorzBar();
    CCSuperScrollBar* GetVertBar();

protected:
    // The model's hooks.
    void Relayout() override { RecalcLayout(); }
    void Repaint() override;
    void ShowCurRow() override;
    void OnRowsChanged() override;
    void UpdateHint() override { RemoveHint(); }
    void RaiseEvent(int nEvent) override;

    BOOL  IsPlaced(int nRow) const { return nRow >= 1 && nRow <= m_nPlaced; }
    BOOL  IsLtr() const { return m_nLanguage == 2; }
    // The cut label of a placed row and its width, measured once per layout.
    LPCSTR RowLabel(int nRow, int* pnWidth);
    CCRect LabelRectOfRow(int nRow);
    void  MeasureRow();
    void  ApplyScroll(BOOL bHorz, UINT nCode);
    void  KeepLevelInView(int nDepth);
    BOOL  KeepColumnInView(int nRow);
    void  KeepRowInView(int nRow);
    void  PaintNow();
    void  RemoveHint() { if (m_bHintShown) DrawHint(); }
    void  ToggleAsDoubleClick(int nRecord, int nDepth, int& nRow);
    void  StepSideways(BOOL bFurther);
    void  ReleaseHoverCapture();
    CCSuperScrollBar* ItemBar(CCTabScrollBar* pScrollItem);
    BOOL  LabelMatchesStart(int nRecord, const char* pszText, int nLength);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg UINT    OnGetDlgCode();
    afx_msg void    OnPaint();
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void    OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL    OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL    OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void    OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnPanningEnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnScrollBarEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCurData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL      m_bHoverCapture;
    BOOL      m_bEraseAllowed;
    BOOL      m_bHasFocus;
    BOOL      m_bScrollAccepted;
    BOOL      m_bRightDrag;
    BOOL      m_bNodeCursorSet;
    BOOL      m_bHintShown;
    BOOL      m_bHintDue;
    BOOL      m_bNoOwnBars;
    BOOL      m_bShowTree;
    BOOL      m_bPooled;
    CCInformArray m_arListeners;
    CBitmap*  m_pChartBitmap;
    CBitmap*  m_pHintBitmap;
    int       m_nFrameStyle;
    CCColor   m_aclrLevel[kMaxDepth];
    short     m_nLevelColorCount;
    CCColor   m_clrBack;
    CCColor   m_clrSelBackFocused, m_clrSelBackUnfocused, m_clrSelBack;
    CCColor   m_clrSelTextFocused, m_clrSelTextUnfocused, m_clrSelText;
    int       m_nPaintMode;
    CCFontInfo m_fiFont;
    CCImage*  m_pImage;
    CCImage*  m_pBackImage;
    CCImageArray* m_pBackImages;
    CCRect    m_rcClient;
    CCRect    m_rcContent;
    CCRect    m_rcHint;
    CCSuperScrollBar* m_pHorzBar;
    CCSuperScrollBar* m_pVertBar;
    CWnd*     m_pOwnHorzWnd;             // the bars the chart made, deleted with it
    CWnd*     m_pOwnVertWnd;
    CCTabGenealogy* m_pItem;
    char      m_achLabel[kLabelSize];
    CPoint    m_ptLastMouse;
    char      m_achType[kTypeSize];
    char*     m_pszHint;
    // The placement tables hold the first kMaxRows rows; rows past them are not drawn.
    int       m_anNodeX[kMaxRows];       // from the content's growing edge to the icon's edge
    int       m_anNodeLevel[kMaxRows];
    int       m_anNodeRecord[kMaxRows];
    int       m_anParentRow[kMaxRows];   // 0 on the top level
    int       m_anLabelWidth[kMaxRows];  // -1: not measured since the layout
    int       m_nPlaced;
    int       m_nRowPitch, m_nRowHeight;
    int       m_nVertMargin;
    int       m_nHintRow;
    short     m_nHintLevel;
    short     m_nHintX, m_nHintY;
    int       m_nTypeLength;
    short     m_nImageHeight, m_nImageWidth;
    short     m_nBarThickness;
    short     m_nColumnWidth;
    short     m_nLevelCount;
    short     m_nListenerCount;
    short     m_nExtra;
    int       m_nContentWidth, m_nContentHeight;   // 32-bit: wide charts overflow 16 bits
    int       m_nCountedShape;           // the model's shape count the row count belongs to
    HCURSOR   m_hNodeCursor;
    HCURSOR   m_hCurCursor;
    HCURSOR   m_hDragCursor;
};

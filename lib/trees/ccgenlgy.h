// ccgenlgy.h - the family chart: a record source drawn top down, each open node's children one
// level below it and the parent centred over them, joined by right-angled lines. It grows from
// the right edge in the right-to-left languages and from the left edge in English. The whole
// content is drawn once into a bitmap; scrolling copies another part of it.
#pragma once
#include "cctrewnd.h"

class CCGenealogy : public CCTreeWnd
{
public:
    enum { kMaxRows = 256, kMargin = 10, kColumnWidth = 64, kLabelGap = 3 };
    enum { kEventLabelDown = 16, kEventIconDown = 32, kEventLabelUp = 64, kEventIconUp = 128,
           kEventLeafDown = 4096, kEventLeafUp = 8192 };
    enum { kHitNone = 0, kHitLabel = 1, kHitIcon = 2 };

    CCGenealogy();   // for the control pool: useless until an item attaches it
    // A null bar is made by the chart and deleted with it; nExtra is kept for callers only.
    CCGenealogy(CCTreeSource* pSource, CCImage* pImage, CCSuperScrollBar* pHorzBar,
                CCSuperScrollBar* pVertBar, short nFontNumber, int nLanguage, short nExtra);
    ~CCGenealogy() override;

    // Settings of a stand-alone chart; an attached one takes them from its item.
    void SetColumnWidth(short nWidth) override;
    void SetShowTree(BOOL bShow) override;

    // Layout and drawing.
    int    PlaceNodes(short* pnMaxDepth);   // the number of leaf columns
    void   RecalcLayout();
    void   DrawChart(CDC* pDC);
    void   DrawNodeIcon(CDC* pDC, POINT pt, short nLevel, int nRecord, int nState);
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
    void   DrawHint() override;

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

protected:
    // The model's hooks.
    void Relayout() override { RecalcLayout(); }
    void Repaint() override;
    void ShowCurRow() override;
    void OnRowsChanged() override;
    void UpdateHint() override { RemoveHint(); }

    // The window's hooks.
    CCTabGenealogy* AttachedItem() override;
    void ScrollBy(BOOL bHorz, UINT nCode) override { ApplyScroll(bHorz, nCode); }
    BOOL CanDrag() override;
    void DrawContent(CDC* pDC) override { DrawChart(pDC); }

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
    void  ToggleAsDoubleClick(int nRecord, int nDepth, int& nRow);
    void  StepSideways(BOOL bFurther);

    void    OnSize(UINT nType, int cx, int cy) override;
    void    OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void    OnLButtonDown(UINT nFlags, CPoint point) override;
    void    OnLButtonUp(UINT nFlags, CPoint point) override;
    void    OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void    OnRButtonDblClk(UINT nFlags, CPoint point) override;
    void    OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL    OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    LRESULT OnAttach(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDetach(WPARAM wParam, LPARAM lParam) override;

    CBitmap*  m_pChartBitmap;
    CCImage*  m_pImage;
    CCRect    m_rcClient;
    CCRect    m_rcContent;
    CCTabGenealogy* m_pItem;
    // The placement tables hold the first kMaxRows rows; rows past them are not drawn.
    int       m_anNodeX[kMaxRows];       // from the content's growing edge to the icon's edge
    int       m_anNodeLevel[kMaxRows];
    int       m_anNodeRecord[kMaxRows];
    int       m_anParentRow[kMaxRows];   // 0 on the top level
    int       m_anLabelWidth[kMaxRows];  // -1: not measured since the layout
    int       m_nPlaced;
    int       m_nRowPitch, m_nRowHeight;
    int       m_nVertMargin;
    short     m_nImageHeight, m_nImageWidth;
    short     m_nColumnWidth;
    short     m_nLevelCount;
    short     m_nExtra;
    int       m_nContentWidth, m_nContentHeight;   // 32-bit: wide charts overflow 16 bits
    int       m_nCountedShape;           // the model's shape count the row count belongs to
};

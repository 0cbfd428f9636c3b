// cctree.h - the outline tree: a record source shown as indented rows with optional tree
// lines, expand buttons, state icons, tick boxes and labels coloured by level, mirrored for the
// right-to-left languages. It scrolls by rows and pixels through two bars and keeps a seek point
// at the first visible row, so that painting and moving cost the rows on show.
#pragma once
#include <vector>
#include "cctrewnd.h"

class CCTabTree;

class CCTree : public CCTreeWnd
{
public:
    enum { kIndent = 20, kPathSize = 1500, kOwnPathSize = 512 };
    enum { kEventIconDown = 16, kEventRowDown = 32, kEventIconUp = 64, kEventRowUp = 128,
           kEventRowDblClk = 512, kEventLeafDblClk = 2048, kEventLeafDown = 4096,
           kEventLeafUp = 8192 };

    CCTree();   // for the control pool: useless until an item attaches it
    CCTree(CCTreeSource* pSource, CCImage* pImageStrip, CCSuperScrollBar* pHorzBar,
           CCSuperScrollBar* pVertBar, short nFontNumber, int nLanguage);
    ~CCTree() override;

    // The shared operations, ending as the outline needs.
    void SetSource(CCTreeSource* pSource) override;
    void CollapseAll() override;
    void SetCurRecord(int nRecord) override;
    int  GetCurRecord() override;
    int  CountChildren(int nRecord) { return GetChildCount(nRecord); }
    int  AppOperation7(int nArg1, int nArg2, BYTE byFlag);
    int  AppOperation8(int nArg1, int nArg2);

    // The outline's own.
    void CollapseLevel() override;
    void ToggleIndent() override;
    void SetShowTree(BOOL bShow) override;
    void EnsureCurVisible() override;
    void SetLines(BOOL bShow) { m_bShowLines = bShow; }
    void SetFixedWidth(short nWidth) { m_nFixedWidth = nWidth; }
    void SetButtonImages(CCImage* pExpanded, CCImage* pCollapsed);
    int  SetTicks(CCBitSet* pTicks, CCImage* pTicked, CCImage* pUnticked, BOOL bCascade);
    void MakeStateImages(CCImage* pStrip, RECT rcOpen, RECT rcLeaf, RECT rcClosed);
    // The current record's event first brings it into view.
    void Inform(WORD nEvent) override;

    // Ticks, path and search.
    void   ToggleCheck(int nRecord) override;
    void   CheckAll() override;
    void   UncheckAll() override;
    void   InvertChecks() override;
    LPCSTR GetPath() override;
    int    FindPath(const char* pszPath);
    int    FindText(const char* pszText, BYTE byFromStart) override;
    int    FindVisibleText(const char* pszText, BYTE byFromStart) override;

    // Painting.
    void  DrawTree(CDC* pDC);
    void  DrawStateIcon(CDC* pDC, POINT pt, short nLevel, int nRecord, int nState);
    void  DrawDottedLine(CDC* pDC, int x1, int y1, int x2, int y2, CCColor clr);
    void  DrawHint() override;
    CSize DrawCodedText(CDC* pDC, int x, int y, const char* pszText, short nFontNumber, int nLanguage);
    CSize MeasureCodedText(CDC* pDC, const char* pszText, short nFontNumber, int nLanguage);

    // State that tests and the items read.
    int   GetTopRow() const { return m_nDeltaV; }
    short GetHorzOffset() const { return m_nDeltaH; }
    int   GetRowsPerPage() const { return m_nRowsPerPage; }
    short GetRowHeight() const { return m_nRowHeight; }
    short GetContentWidth() const { return m_nContentWidth; }
    short GetVisibleWidth() const { return m_nVisibleWidth; }
    short GetIndent() const { return m_nIndent; }
    int   GetLayoutCase() const { return m_nLayoutCase; }

protected:
    // The model's hooks.
    BOOL WalkToRow(int nRow, int& nRecord, int& nDepth) override;
    void Relayout() override;
    void Repaint() override;
    void ShowCurRow() override;
    void OnRowsChanged() override;
    void UpdateHint() override;
    void RaiseEvent(int nEvent) override;

    // The window's hooks.
    CCTabGenealogy* AttachedItem() override;
    void ScrollBy(BOOL bHorz, UINT nCode) override;
    BOOL CanDrag() override { return !(m_nHMax < 1 && m_nVMax == 0); }
    void DrawContent(CDC* pDC) override { DrawTree(pDC); }
    void OnStandAloneCreated() override;
    void AfterPanning() override;
    BOOL WalkToRowStacked(int nRow, int& nRecord, int& nDepth, int* anStack, int* anRows) override
    {
        return WalkFromSeek(nRow, nRecord, nDepth, anStack, anRows);
    }
    // The record is current already when the search had to go round.
    int  WrapResult(int) const override { return -1; }

    // Layout and scrolling.
    void  RecalcLayout(BOOL bMeasure);
    void  MeasureRowHeight();
    void  FlushLayout();
    short MeasureWidth(int nFirst, int nLast);
    int   RowWidth(int nRecord, int nDepth);
    void  MeasurePage();
    void  SeekTopRow(int nTop);
    void  SyncTopRow();
    void  ResetSeek();
    void  OnHScroll(UINT nCode);
    void  OnVScroll(UINT nCode);
    void  CenterRow(int nRow);
    void  KeepRowInView(int nRow);
    void  ComputeCanvas();
    // The walk from the seek point to nRow: record, depth, and the ancestors on the stacks.
    BOOL  WalkFromSeek(int nRow, int& nRecord, int& nDepth, int* anStack, int* anRows);
    int   RowOfRecord(int nRecord);
    void  FreeStateImages();

    // Row drawing and the hit tests over the rows on the page.
    void  DrawRow(CDC* pMemDC, CBrush* pHighlight, int nRow, int nRecord, int nDepth,
                  const int* anStack, int x, int y);
    // A row of the page under the mouse, with the ancestors the walk met on the way.
    struct TreeHit {
        int    nRow;
        int    nRecord;
        int    nDepth;
        CCRect rcHit;
        int    anStack[kMaxDepth];
        int    anRows[kMaxDepth];
    };
    int   HitRow(CPoint pt, int nParts, TreeHit& hit);
    BOOL  HitOpenableRow(CPoint pt, TreeHit& hit);
    CCRect IconRect(const CCRect& rcHit) const;
    CCRect TickRect(const CCRect& rcHit) const;
    CCRect ButtonRect(const CCRect& rcHit) const;
    int   CanvasX(int xWindow) const;
    int   WindowX(int xCanvas) const;

    // Opening and closing at the user's request.
    void  OpenOneLevel(int nRecord, int nDepth, int& nRow);
    void  CloseAtRow(int nRecord, int nDepth, int nRow);
    void  ToggleOneLevel(int nRecord, int nDepth, int& nRow);
    BOOL  IsOnIcon(const TreeHit& hit, CPoint pt) const;
    void  MakeRowCurrent(int nRow);
    void  ShiftForChildren(int nRow, int nChildren);
    void  AfterMove(BOOL bPaintNow);
    void  MoveDown(BOOL bPaintNow);

    // Ticks.
    BOOL  IsTicked(int nRecord) const;
    void  SetTick(int nRecord, BOOL bTicked);
    BOOL  AnyTicked(int nFirst, int nLast) const;
    void  FoldText(char* psz, BOOL bFold) const;
    BOOL  LabelContains(int nRecord, const char* pszText, BOOL bFold);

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

    BOOL      m_bStandAlone;
    BOOL      m_bCascadeTicks;
    BOOL      m_bShowLines;
    CBitmap*  m_pCanvas;
    CCBitSet* m_pTicks;
    CCImage*  m_pCollapsedButton;
    CCImage*  m_pImageStrip;
    CCImage*  m_pTickedImage;
    CCImage*  m_pExpandedButton;
    CCImage*  m_pUntickedImage;
    CCImage*  m_pClosedImage;
    CCImage*  m_pOpenImage;
    CCImage*  m_pLeafImage;
    BOOL      m_bOwnStateImages;
    CCRect    m_arcHit[kMaxDepth];
    int       m_nHitRows;                // rows with a hit rectangle from the last paint
    CCRect    m_rcDraw;
    CCRect    m_rcCanvas;
    CCTabTree* m_pItem;
    BOOL      m_bAttached;
    int       m_anSeekRows[kMaxDepth];
    int       m_anSeekStack[kMaxDepth];
    int       m_nSeekRow;
    int       m_nSeekRecord;
    short     m_nSeekDepth;
    short     m_nIconHeight, m_nIconWidth;
    short     m_nTickWidth;
    int       m_nRowsPerPage;
    short     m_nRowHeight;
    short     m_nVisibleWidth;
    short     m_nContentWidth;
    short     m_nFixedWidth;
    short     m_nIndent;
    char*     m_pszPath;
    int       m_nPathSize;

    // Kept besides the fields the outline is made of.
    int       m_nLayoutCase;
    int       m_nHMax, m_nVMax;          // the ranges given to the bars
    int       m_nSeekShape;              // the model's shape count the seek point belongs to
    int       m_nMeasuredShape;          // and the one the content width was measured for
    enum { kMeasuredRows = 1000 };       // rows the layout measures; later rows when shown
    BOOL      m_bLayoutDirty;
    // Seek points every kMarkStep rows, saved by the forward walks, so that moving the first
    // row back never walks from the start record.
    enum { kMarkStep = 256 };
    struct SeekMark {
        int   nSeekRow;                  // -1: not kept
        int   nRecord;
        short nDepth;
        int   anStack[kMaxDepth];
        int   anRows[kMaxDepth];
    };
    std::vector<SeekMark> m_aMarks;
    void  KeepMark(int nSeekRow, int nRecord, int nDepth, const int* anStack, const int* anRows);
};

// cctree.h - the outline tree: a record source shown as indented rows with optional tree
// lines, expand buttons, state icons, tick boxes and labels coloured by level, mirrored for the
// right-to-left languages. It scrolls by rows and pixels through two bars and keeps a seek point
// at the first visible row, so that painting and moving cost the rows on show.
#pragma once
#include <afxwin.h>
#include <vector>
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccinform.h"
#include "ccrect.h"
#include "cctrmodl.h"

class CCImage;
class CCImageArray;
class CCSuperScrollBar;
class CCTabScrollBar;
class CCTabTree;

class CCTree : public CWnd, public CCTreeModel
{
public:
    enum { kHintTimer = 1234, kTypeTimer = 1235, kIndent = 20, kPathSize = 1500,
           kOwnPathSize = 512, kTypeSize = 12 };
    enum { kEventReturn = 1, kEventEscape = 2, kEventF1 = 4, kEventF5 = 8, kEventIconDown = 16,
           kEventRowDown = 32, kEventIconUp = 64, kEventRowUp = 128, kEventToggled = 256,
           kEventRowDblClk = 512, kEventLeafDblClk = 2048, kEventLeafDown = 4096,
           kEventLeafUp = 8192 };

    CCTree();   // for the control pool: useless until an item attaches it
    CCTree(CCTreeSource* pSource, CCImage* pImageStrip, CCSuperScrollBar* pHorzBar,
           CCSuperScrollBar* pVertBar, short nFontNumber, int nLanguage);
    ~CCTree() override;

    // The window is made only through the four-argument Create.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL) override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId);

    // The shared operations, ending as the outline needs.
    void SetSource(CCTreeSource* pSource) override;
    void CollapseAll() override;
    void SetCurRecord(int nRecord) override;
    int  GetCurRecord() override;
    int  GetCurData();
    int  CountChildren(int nRecord) { return GetChildCount(nRecord); }
    int  AppOperation7(int nArg1, int nArg2, BYTE byFlag);
    int  AppOperation8(int nArg1, int nArg2);

    // The outline's own.
    void CollapseLevel() override;
    void ToggleIndent() override;
    void SetShowTree(BOOL bShow) override;
    void EnsureCurVisible() override;
    void SetColors(CCColor clrBackground, CCColor clrFocused, CCColor clrUnfocused, CCColor clrText);
    void SetColors(CCColor clrBackground, CCColor clrFocused, CCColor clrUnfocused,
                   CCColor clrTextFocused, CCColor clrTextUnfocused);
    void AddLevelColor(COLORREF clr);
    void SetFrameStyle(int nStyle) { m_nFrameStyle = nStyle; }
    void SetBackImage(CCImage* pImage) { m_pBackImage = pImage; }
    void SetBackImages(CCImageArray* pImages) { m_pBackImages = pImages; }
    void SetLines(BOOL bShow) { m_bShowLines = bShow; }
    void SetFixedWidth(short nWidth) { m_nFixedWidth = nWidth; }
    void SetCloseLevel(short nLevels) { CCTreeModel::SetCloseLevel(nLevels); }
    void SetButtonImages(CCImage* pExpanded, CCImage* pCollapsed);
    int  SetTicks(CCBitSet* pTicks, CCImage* pTicked, CCImage* pUnticked, BOOL bCascade);
    void SetCursors(HCURSOR hHover, HCURSOR hDrag);
    void MakeStateImages(CCImage* pStrip, RECT rcOpen, RECT rcLeaf, RECT rcClosed);
    BOOL AddInformWnd(CWnd* pTarget, WORD wMask);
    void Inform(WORD nEvent);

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
    void  DrawFrame(CDC* pDC, RECT rc, CCColor clrLeftTop, CCColor clrRightBottom);
    void  DrawHint();
    CSize DrawCodedText(CDC* pDC, int x, int y, const char* pszText, short nFontNumber, int nLanguage);
    CSize MeasureCodedText(CDC* pDC, const char* pszText, short nFontNumber, int nLanguage);

    // Type-ahead.
    int  TypeAhead(const char* pszText, int nLength, int nMode);

    // State that tests and the items read.
    int   GetTopRow() const { return m_nDeltaV; }
    short GetHorzOffset() const { return m_nDeltaH; }
    int   GetRowsPerPage() const { return m_nRowsPerPage; }
    short GetRowHeight() const { return m_nRowHeight; }
    short GetContentWidth() const { return m_nContentWidth; }
    short GetVisibleWidth() const { return m_nVisibleWidth; }
    short GetIndent() const { return m_nIndent; }
    int   GetLayoutCase() const { return m_nLayoutCase; }
    BOOL  IsHintShown() const { return m_bHintShown; }
    const CCRect& GetHintRect() const { return m_rcHint; }
    // The bars in use: the form's scroll-bar items' windows while attached, else the own ones.
    CCSuperScrollBar* GetHorzBar();
    CCSuperScrollBar* GetVertBar();

protected:
    // The model's hooks.
    BOOL WalkToRow(int nRow, int& nRecord, int& nDepth) override;
    void Relayout() override;
    void Repaint() override;
    void ShowCurRow() override;
    void OnRowsChanged() override;
    void UpdateHint() override;
    void RaiseEvent(int nEvent) override;

    // Layout and scrolling.
    void  RecalcLayout(BOOL bMeasure);
    void  MeasureRowHeight();
    void  FlushLayout();
    short MeasureWidth(int nFirst, int nLast);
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
    BOOL  IsOwnBars() const { return !m_bFormBars; }
    CCSuperScrollBar* ItemBar(CCTabScrollBar* pScrollItem);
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
    void  RemoveHint();

    // Ticks.
    BOOL  IsTicked(int nRecord) const;
    void  SetTick(int nRecord, BOOL bTicked);
    BOOL  AnyTicked(int nFirst, int nLast) const;
    void  FoldText(char* psz, BOOL bFold) const;
    BOOL  LabelContains(int nRecord, const char* pszText, BOOL bFold);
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

    BOOL      m_bCaptureHeld;
    BOOL      m_bEraseBackground;
    BOOL      m_bStandAlone;
    BOOL      m_bCascadeTicks;
    BOOL      m_bHasFocus;
    BOOL      m_bScrollAccepted;
    BOOL      m_bShowLines;
    BOOL      m_bRightDrag;
    BOOL      m_bHoverCursorShown;
    BOOL      m_bHintShown;
    BOOL      m_bFormBars;
    BOOL      m_bShowTree;
    BOOL      m_bHintPending;
    BOOL      m_bPooled;
    CCInformArray m_arListeners;
    CBitmap*  m_pCanvas;
    CBitmap*  m_pHintSave;
    CCBitSet* m_pTicks;
    int       m_nFrameStyle;
    CCColor   m_aclrLevel[kMaxDepth];
    CCColor   m_clrBack;
    CCColor   m_clrHighlight;
    CCColor   m_clrFocused;
    CCColor   m_clrUnfocused;
    CCColor   m_clrTextFocused;
    CCColor   m_clrTextUnfocused;
    CCColor   m_clrHighlightText;
    int       m_nPaintMode;
    CCFontInfo m_fiFont;
    CCImage*  m_pCollapsedButton;
    CCImage*  m_pImageStrip;
    CCImage*  m_pTickedImage;
    CCImage*  m_pBackImage;
    CCImage*  m_pExpandedButton;
    CCImage*  m_pUntickedImage;
    CCImage*  m_pClosedImage;
    CCImage*  m_pOpenImage;
    CCImage*  m_pLeafImage;
    BOOL      m_bOwnStateImages;
    CCImageArray* m_pBackImages;
    CCRect    m_arcHit[kMaxDepth];
    int       m_nHitRows;                // rows with a hit rectangle from the last paint
    CCRect    m_rcDraw;
    CCRect    m_rcHint;
    CCRect    m_rcCanvas;
    CCSuperScrollBar* m_pHorzBar;        // stand-alone: given or made
    CCSuperScrollBar* m_pVertBar;
    CWnd*     m_pOwnHorzWnd;             // the bars the outline made, deleted with it
    CWnd*     m_pOwnVertWnd;
    CCTabTree* m_pItem;
    BOOL      m_bAttached;
    char      m_achLabel[kLabelSize];
    CPoint    m_ptDrag;
    char      m_achType[kTypeSize];
    int       m_anSeekRows[kMaxDepth];
    int       m_anSeekStack[kMaxDepth];
    int       m_nHintRow;
    int       m_nTypeLength;
    int       m_nSeekRow;
    int       m_nSeekRecord;
    short     m_nSeekDepth;
    short     m_nIconHeight, m_nIconWidth;
    short     m_nLevelColorCount;
    short     m_nTickWidth;
    short     m_nListenerCount;
    int       m_nRowsPerPage;
    short     m_nRowHeight;
    short     m_nHintLevel;
    short     m_nHintX, m_nHintY;
    short     m_nBarThickness;
    short     m_nVisibleWidth;
    short     m_nContentWidth;
    short     m_nFixedWidth;
    short     m_nIndent;
    HCURSOR   m_hHoverCursor;
    HCURSOR   m_hCursorInEffect;
    HCURSOR   m_hDragCursor;
    char*     m_pszText;
    char*     m_pszPath;
    int       m_nPathSize;

    // Kept besides the fields the outline is made of.
    int       m_nLayoutCase;
    int       m_nHMax, m_nVMax;          // the ranges given to the bars
    int       m_nSeekShape;              // the model's shape count the seek point belongs to
    int       m_nMeasuredShape;          // and the one the content width was measured for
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

// cctree.cpp - the outline tree: construction, the item's attach and detach, layout, the seek
// point, scrolling and the operations that change the expansion or the current row.
#include "cctree.h"
#include <string.h>
#include "ccfntman.h"
#include "ccimage.h"
#include "ccmsg.h"
#include "ccsprscr.h"
#include "cctabtre.h"

namespace {
// Only the height of this text is used. Its length is written out as 4 in MeasureRowHeight, so a
// different text needs that number changed too.
const char s_szRowProbe[] = "Temp";
} // namespace

CCTree::CCTree()
    : CCTreeWnd("CCTree", 60), m_bStandAlone(FALSE), m_bCascadeTicks(FALSE), m_bShowLines(TRUE),
      m_pCanvas(NULL), m_pTicks(NULL), m_pCollapsedButton(NULL), m_pImageStrip(NULL),
      m_pTickedImage(NULL), m_pExpandedButton(NULL), m_pUntickedImage(NULL), m_pClosedImage(NULL),
      m_pOpenImage(NULL), m_pLeafImage(NULL), m_bOwnStateImages(FALSE), m_nHitRows(0),
      m_pItem(NULL), m_bAttached(FALSE), m_nSeekRow(0), m_nSeekRecord(1), m_nSeekDepth(0),
      m_nIconHeight(0), m_nIconWidth(0), m_nTickWidth(0), m_nRowsPerPage(0), m_nRowHeight(1),
      m_nVisibleWidth(0), m_nContentWidth(0), m_nFixedWidth(-1), m_nIndent(kIndent),
      m_nPathSize(kPathSize), m_nLayoutCase(1), m_nHMax(0), m_nVMax(0), m_nSeekShape(-1),
      m_nMeasuredShape(-1), m_bLayoutDirty(FALSE)
{
    m_nLanguage = 0;
    // The tree owns this buffer and the destructor frees it with delete[]. The other constructor
    // runs this one first and then swaps the buffer for one of its own size.
    m_pszPath = new char[m_nPathSize];
    m_pszPath[0] = 0;
}

CCTree::CCTree(CCTreeSource* pSource, CCImage* pImageStrip, CCSuperScrollBar* pHorzBar,
               CCSuperScrollBar* pVertBar, short nFontNumber, int nLanguage)
    : CCTree()
{
    m_bStandAlone = TRUE;
    m_bShowTree = TRUE;
    UseBars(pHorzBar, pVertBar);
    m_nStart = 1;
    m_nLanguage = nLanguage;
    m_pImageStrip = pImageStrip;
    if (pImageStrip) {
        m_nIconHeight = (short)pImageStrip->GetHeight();
        // The strip holds three icons side by side, so a strip 48 pixels wide gives icons 16 wide.
        m_nIconWidth = (short)(pImageStrip->GetWidth() / 3);
    }
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNumber, &m_fiFont, true, nLanguage);
    delete[] m_pszPath;
    m_nPathSize = kOwnPathSize;
    m_pszPath = new char[m_nPathSize];
    m_pszPath[0] = 0;
    if (pSource)
        CCTreeModel::SetSource(pSource);
    // Read after SetSource, so the seek point begins at whatever start record is in force once the
    // source is in place.
    m_nSeekRecord = m_nStart;
}

CCTree::~CCTree()
{
    // The window goes while the CCTree part of the object still exists. Left to a base destructor,
    // the messages of its destruction would no longer reach this class's overrides.
    if (m_hWnd)
        DestroyWindow();
    delete m_pCanvas;
    delete[] m_pszPath;
    FreeStateImages();
}

// Deletes only images cut by MakeStateImages; those lent by an item have the flag down. The
// pointers keep their old values, so a caller that goes on using the tree must assign them at
// once, as OnAttach and MakeStateImages do.
void CCTree::FreeStateImages()
{
    if (m_bOwnStateImages) {
        delete m_pOpenImage;
        delete m_pLeafImage;
        delete m_pClosedImage;
    }
    m_bOwnStateImages = FALSE;
}

void CCTree::OnStandAloneCreated()
{
    MeasureRowHeight();
    for (int i = 0; i < m_nCloseLevel; i++)
        m_anCloseRow[i] = -1;
}

// Bars handed in from outside take no room here, so their thickness counts as 0. Otherwise it is a
// 25th of the height but at least 17: a height of 600 gives 24, a height of 300 gives 17. A pooled
// window without an item skips all this, and OnAttach does its own layout.
void CCTree::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_bPooled && !m_bAttached)
        return;
    m_nPaintMode = 2;
    // The sideways position is kept as the layout keeps it: from the left in English, from
    // the right end otherwise.
    m_nBarThickness = m_bBarsGiven ? 0 : (short)max(17, cy / 25);
    if (HasOwnBars())
        PlaceOwnBars();
    // The row count must be fresh before RecalcLayout, which compares it with the page to choose
    // the bars.
    if (m_pSource)
        m_nItem = CountVisibleRows();
    RecalcLayout(TRUE);
    SyncTopRow();
}

// The taller of the state icons and the tree font's "Temp".
void CCTree::MeasureRowHeight()
{
    CClientDC dc(this);
    CFont* pOld = m_fiFont.pFont ? dc.SelectObject(m_fiFont.pFont) : NULL;
    CSize sz = dc.GetTextExtent(s_szRowProbe, 4);
    // The font has to leave the device context before dc goes out of scope, since a selected font
    // must not be deleted and it is not owned by dc.
    if (pOld)
        dc.SelectObject(pOld);
    m_nRowHeight = (short)max(max((int)m_nIconHeight, (int)sz.cy), 1);
}

// ---- Attach and detach ----

LRESULT CCTree::OnAttach(WPARAM, LPARAM lParam)
{
    CCTabTree* pTabTree = (CCTabTree*)lParam;
    if (!pTabTree)
        return 0;
    m_pItem = pTabTree;
    m_bAttached = TRUE;
    m_bStandAlone = FALSE;
    TakeItemSettings(pTabTree);
    m_clrSelBack = m_bHasFocus ? m_clrSelBackFocused : m_clrSelBackUnfocused;
    m_clrSelText = m_bHasFocus ? m_clrSelTextFocused : m_clrSelTextUnfocused;
    m_pImageStrip = pTabTree->pImageStrip;
    // Must come before the item's images are assigned: it deletes the tree's own set while the
    // pointers still lead to it, and lowers the flag so the borrowed images are never deleted
    // here.
    FreeStateImages();
    m_pOpenImage = pTabTree->pOpenStateImage;
    m_pLeafImage = pTabTree->pLeafStateImage;
    m_pClosedImage = pTabTree->pClosedStateImage;
    m_nIndent = pTabTree->nIndent;
    // The icon size comes from the open-state image; without one, from another state image.
    CCImage* pSizeImage = m_pOpenImage ? m_pOpenImage : m_pClosedImage ? m_pClosedImage : m_pLeafImage;
    m_nIconHeight = pSizeImage ? (short)pSizeImage->GetHeight() : 0;
    m_nIconWidth = pSizeImage ? (short)pSizeImage->GetWidth() : 0;
    MeasureRowHeight();
    m_nDeltaV = pTabTree->nDeltaV < 0 ? 0 : pTabTree->nDeltaV;
    m_nDeltaH = pTabTree->nDeltaH < 0 ? 0 : pTabTree->nDeltaH;
    m_nFixedWidth = pTabTree->nFixedWidth;
    m_nVisibleWidth = m_nContentWidth = 0;
    m_pTicks = pTabTree->pTickSet;
    m_pTickedImage = pTabTree->pTickedImage;
    m_pUntickedImage = pTabTree->pUntickedImage;
    m_bCascadeTicks = pTabTree->bTickCascade;
    m_bShowLines = pTabTree->bShowLines;
    m_pExpandedButton = pTabTree->pOpenBoxImage;
    m_pCollapsedButton = pTabTree->pClosedBoxImage;
    // Five pixels separate the tick from what follows, so a tick 13 pixels wide reserves 18.
    // Without a ticked image no room is reserved.
    m_nTickWidth = m_pTickedImage ? (short)(m_pTickedImage->GetWidth() + 5) : 0;

    m_nBarThickness = 0;
    m_nItem = CountVisibleRows();
    MoveWindow(&pTabTree->GetRect(), TRUE);
    m_bLayoutDirty = FALSE;
    // MoveWindow reaches OnSize only when the size really changes, so the layout is run here as
    // well for an item of the same size as the last.
    RecalcLayout(TRUE);
    // The seek point and marks may still describe the rows of the item shown before, so they are
    // dropped before SyncTopRow walks to the new first row.
    ResetSeek();
    SyncTopRow();
    m_bHoverCapture = m_bHintShown = m_bHintPending = FALSE;
    // Every node starts closed: the path to the saved current record is opened again. -1 (the
    // current row was not found at detach) keeps the saved row.
    int nCur = pTabTree->nCurRec == 0 ? 1 : pTabTree->nCurRec;
    if (nCur != -1)
        SetCurRecord(nCur);
    return 0;
}

LRESULT CCTree::OnDetach(WPARAM, LPARAM)
{
    if (!m_pItem || !m_bAttached)
        return 0;
    // The state is handed over first, while the tree's fields are still intact. The images and the
    // tick set belong to the item, so afterwards their pointers are cleared, not deleted. A second
    // detach stops at the test above because m_bAttached is down.
    GiveItemState(m_pItem);
    m_pTicks = NULL;
    m_pTickedImage = m_pUntickedImage = NULL;
    m_pExpandedButton = m_pCollapsedButton = NULL;
    m_pImageStrip = NULL;
    m_bCascadeTicks = FALSE;
    m_bShowLines = TRUE;
    m_nIconHeight = m_nIconWidth = 0;
    m_bAttached = FALSE;
    return 0;
}

CCTabGenealogy* CCTree::AttachedItem()
{
    // m_pItem keeps its value after a detach, so m_bAttached decides whether there is an item.
    return m_bAttached ? m_pItem : NULL;
}

// ---- Layout ----

// The page, the widths, which bars are needed, the draw area and the bars' ranges.
void CCTree::RecalcLayout(BOOL bMeasure)
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // In language 2 the distance from the far end is remembered before the widths change and
    // restored near the end. With content 500, visible 300 and position 150 it is 50; if the
    // content grows to 600 the maximum becomes 300 and the position 250.
    int p = 0;
    if (m_nLanguage == 2)
        p = max(0, m_nContentWidth - m_nVisibleWidth - m_nDeltaH);
    int t = m_nBarThickness;
    int nRowHeight = m_nRowHeight > 0 ? m_nRowHeight : 1;
    // The first estimate leaves room for both bars. Where only one direction overflows, the room
    // of the needless bar is given back below and the test repeated.
    m_nRowsPerPage = max(0, (rc.Height() - 5 - t) / nRowHeight);
    m_nVisibleWidth = (short)(rc.Width() - t);
    if (bMeasure) {
        // Remembers which shape of the rows the width belongs to, so FlushLayout can tell whether
        // it must be measured again.
        m_nMeasuredShape = m_nShapeChanges;
        // The first rows now; rows past them widen the content when they come on show.
        int n = m_nFixedWidth == -1 ? MeasureWidth(0, min(m_nItem, (int)kMeasuredRows)) : m_nFixedWidth;
        n += m_nIconWidth + m_nTickWidth + 10;
        // The width is kept in a short, so it is capped before the cast and cannot turn negative.
        m_nContentWidth = (short)min(n, 32767);
    }
    BOOL bRowsOver = m_nRowsPerPage < m_nItem;
    BOOL bWidthOver = m_nVisibleWidth < m_nContentWidth;
    int nCase = 1;
    if (bRowsOver && !bWidthOver) {
        // Without a sideways bar the page regains its height, which may be enough. With 21 rows of
        // 19 pixels, a height of 405 and a bar of 20, the estimate is 380 / 19 = 20 rows, but now
        // 400 / 19 gives 21 and no bar is needed.
        m_nRowsPerPage = max(0, (rc.Height() - 5) / nRowHeight);
        nCase = m_nRowsPerPage < m_nItem ? 2 : 1;
    } else if (bWidthOver && !bRowsOver) {
        m_nVisibleWidth = (short)rc.Width();
        nCase = m_nVisibleWidth < m_nContentWidth ? 3 : 1;
    } else if (bRowsOver && bWidthOver) {
        nCase = 4;
        if (m_bBarsGiven) {
            m_nRowsPerPage = max(0, (rc.Height() - 5) / nRowHeight);
            m_nVisibleWidth = (short)rc.Width();
        }
    }
    m_nLayoutCase = nCase;
    int nOldVMax = m_nVMax;
    BOOL bOwn = HasOwnBars();
    CCSuperScrollBar* pH = GetHorzBar();
    CCSuperScrollBar* pV = GetVertBar();
    m_rcDraw = CCRect(rc);
    int nHMax = 0, nVMax = 0;
    switch (nCase) {
    case 1:
        // Everything fits, so the page is the whole list and both positions return to 0.
        m_nRowsPerPage = m_nItem;
        m_nDeltaH = 0;
        m_nDeltaV = 0;
        if (bOwn) {
            if (pH) pH->ShowWindow(SW_HIDE);
            if (pV) pV->ShowWindow(SW_HIDE);
        }
        break;
    case 2:
        if (bOwn)
            m_rcDraw.right -= t;
        // The position is the number of rows above the page: 100 rows with a page of 20 allow 0 to
        // 80.
        nVMax = m_nItem - m_nRowsPerPage;
        m_nDeltaH = 0;
        if (bOwn) {
            if (pV) {
                pV->MoveWindow(rc.right - t, rc.top, t, rc.Height(), FALSE);
                pV->ShowWindow(SW_SHOW);
            }
            if (pH) pH->ShowWindow(SW_HIDE);
        }
        break;
    case 3:
        if (bOwn)
            m_rcDraw.bottom -= t;
        m_nRowsPerPage = m_nItem;
        nHMax = m_nContentWidth - m_nVisibleWidth;
        m_nDeltaV = 0;
        if (bOwn) {
            if (pH) {
                pH->MoveWindow(0, rc.bottom - t, rc.Width(), t, FALSE);
                pH->ShowWindow(SW_SHOW);
                pH->Invalidate(TRUE);
            }
            if (pV) pV->ShowWindow(SW_HIDE);
        }
        break;
    default:
        if (bOwn) {
            m_rcDraw.right -= t;
            m_rcDraw.bottom -= t;
        }
        nHMax = m_nContentWidth - m_nVisibleWidth;
        nVMax = m_nItem - m_nRowsPerPage;
        if (bOwn) {
            if (pH) {
                pH->MoveWindow(0, rc.bottom - t, rc.Width() - t, t, FALSE);
                pH->ShowWindow(SW_SHOW);
                pH->Invalidate(TRUE);
            }
            if (pV) {
                pV->MoveWindow(rc.right - t, rc.top, t, rc.Height() - t, FALSE);
                pV->ShowWindow(SW_SHOW);
                pV->Invalidate(TRUE);
            }
        }
        break;
    }
    // With the tree switched off both ranges are zero, so the bars have nowhere to go.
    if (!m_bShowTree)
        nHMax = nVMax = 0;
    m_nHMax = max(0, nHMax);
    m_nVMax = max(0, nVMax);
    // The flag is down while this method sets the bars and goes up as its last step. A return
    // added in between would leave it down.
    m_bScrollAccepted = FALSE;
    if (pV)
        pV->SetRange(0, m_nVMax, TRUE);
    if (pH)
        pH->SetRange(0, m_nHMax, TRUE);
    // The first row never lies past the last page.
    if ((m_nVMax < nOldVMax || m_nDeltaV > m_nVMax) && m_nDeltaV + m_nRowsPerPage > m_nItem)
        m_nDeltaV = max(0, m_nItem - m_nRowsPerPage);
    if (pV)
        pV->SetPos(m_nDeltaV, TRUE, TRUE);
    if (m_nVisibleWidth < m_nContentWidth) {
        // The sideways bar runs opposite to m_nDeltaH: with a maximum of 200 and a position of 50
        // the bar stands at 150. OnHScroll turns the value back in the same way, so the two must
        // change together.
        int nMax = m_nContentWidth - m_nVisibleWidth;
        if (m_nLanguage == 2)
            m_nDeltaH = (short)max(0, nMax - p);
        else if (m_nDeltaH > nMax)
            m_nDeltaH = (short)nMax;
        if (pH)
            pH->SetPos(nMax - m_nDeltaH, TRUE, TRUE);
    }
    if (m_nDeltaH > m_nHMax)
        m_nDeltaH = (short)m_nHMax;
    m_bScrollAccepted = TRUE;
}

// The widest row from nFirst to nLast with its indentation, measured with the font's widths.
short CCTree::MeasureWidth(int nFirst, int nLast)
{
    if (!m_pSource || m_nStart < 1)
        return 0;
    int anStack[kMaxDepth];
    int nRecord = m_nStart, nDepth = 0, nWidest = 0;
    for (int nRow = 1; nRow <= nLast; nRow++) {
        // Rows before nFirst are still walked, because a row's record and depth are known only by
        // stepping there from the start.
        if (nRow >= nFirst)
            nWidest = max(nWidest, RowWidth(nRecord, nDepth));
        if (!StepRow(nRow, nRecord, anStack, nDepth, FALSE))
            break;
    }
    return (short)min(nWidest, 32767);
}

// A row's label with its indentation, measured with the font's widths.
int CCTree::RowWidth(int nRecord, int nDepth)
{
    LPCSTR lpsz = m_pSource->GetLabel(nRecord, 0, m_nLanguage, 1);
    // Without a font manager or a label the row counts as its indentation alone. At depth 3, with
    // an indent of 16 and a text of 40 pixels, the result is 88.
    int cx = g_pFontManager && lpsz ? g_pFontManager->GetTextWidth(lpsz, m_fiFont.nFont, m_nLanguage) : 0;
    return nDepth * m_nIndent + cx;
}

// Rows on show past those the layout measured widen the content (and the sideways range), so
// that a long list costs the rows seen, not every row below the window.
void CCTree::MeasurePage()
{
    // Nothing to do when the width is fixed or when every row on the page lies among the first
    // kMeasuredRows, which RecalcLayout has measured already.
    if (m_nFixedWidth != -1 || !m_pSource || m_nStart < 1 || m_nItem <= kMeasuredRows ||
        m_nDeltaV + m_nRowsPerPage <= kMeasuredRows)
        return;
    if (m_nSeekRow != m_nDeltaV || m_nSeekShape != m_nShapeChanges)
        SyncTopRow();
    // StepRow alters the stacks as it goes, so the walk uses copies and the seek point stays on
    // the first visible row.
    int anStack[kMaxDepth], anRows[kMaxDepth];
    memcpy(anStack, m_anSeekStack, m_nSeekDepth * sizeof(int));
    memcpy(anRows, m_anSeekRows, m_nSeekDepth * sizeof(int));
    int nRecord = m_nSeekRecord, nDepth = m_nSeekDepth, nWidest = 0;
    // m_nSeekRow counts the rows above the seek point, so with 40 above and a page of 20 the rows
    // 41 to 60 are measured.
    for (int nRow = m_nSeekRow + 1; nRow <= m_nDeltaV + m_nRowsPerPage; nRow++) {
        nWidest = max(nWidest, RowWidth(nRecord, nDepth));
        if (!StepRow(nRow, nRecord, anStack, nDepth, FALSE, anRows))
            break;
    }
    int n = min(nWidest + m_nIconWidth + m_nTickWidth + 10, 32767);
    if (n <= m_nContentWidth)
        return;
    // The content only grows here. The layout is run without measuring, since a new measurement
    // would look at the first rows again and lose this wider value.
    m_nContentWidth = (short)n;
    RecalcLayout(FALSE);
    SyncTopRow();
}

void CCTree::Relayout()
{
    // Only notes the request. FlushLayout carries it out later, so several changes in a row cost
    // one layout, and without a window the request stays pending.
    m_bLayoutDirty = TRUE;
}

// A layout asked for by the model: measured again when rows moved since the last measure.
void CCTree::FlushLayout()
{
    if (!m_bLayoutDirty || !m_hWnd)
        return;
    m_bLayoutDirty = FALSE;
    RecalcLayout(m_nMeasuredShape != m_nShapeChanges);
    SyncTopRow();
}

void CCTree::Repaint()
{
    FlushLayout();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCTree::ShowCurRow()
{
    // Centering needs the current row count and page size, hence the flush first. CenterRow
    // changes only the position, so another layout is asked for to bring the bars and the seek
    // point after it.
    FlushLayout();
    CenterRow(m_nRbn);
    Relayout();
}

void CCTree::OnRowsChanged()
{
    m_nPaintMode = 2;
    FlushLayout();
    KeepRowInView(m_nRbn);
}

void CCTree::UpdateHint()
{
    RemoveHint();
}

void CCTree::RaiseEvent(int nEvent)
{
    // A pending layout is finished first, so the bars and the first row are up to date when the
    // base class handles the event.
    FlushLayout();
    CCTreeWnd::RaiseEvent(nEvent);
}

// The row about the middle of the page, the page not passing the last row.
void CCTree::CenterRow(int nRow)
{
    // For row 50 and a page of 20 this gives 39 rows above, so rows 40 to 59 show and row 50 is
    // the eleventh. If the list ends at row 55, the step below pulls the top back to 35.
    int nTop = nRow - (m_nRowsPerPage / 2 + 1);
    if (nTop > 0 && nTop + m_nRowsPerPage > m_nItem)
        nTop = m_nItem - m_nRowsPerPage;
    m_nDeltaV = nTop > 0 ? nTop : 0;
}

// Scrolls only as far as the row needs to be on the page.
void CCTree::KeepRowInView(int nRow)
{
    // With 15 rows above and a page of 20, rows 16 to 35 are on show. Row 10 moves the top to 9
    // and row 40 moves it to 20; a row already on the page changes nothing.
    int nTop = m_nDeltaV;
    if (nRow <= nTop)
        nTop = nRow - 1;
    else if (nRow > nTop + m_nRowsPerPage)
        nTop = nRow - m_nRowsPerPage;
    nTop = max(0, min(nTop, max(0, m_nItem - m_nRowsPerPage)));
    if (nTop != m_nDeltaV) {
        m_nDeltaV = nTop;
        RecalcLayout(FALSE);
        SyncTopRow();
    }
}

// ---- The seek point ----

void CCTree::ResetSeek()
{
    m_nSeekDepth = 0;
    m_nSeekRow = 0;
    m_nSeekRecord = m_nStart;
    m_aMarks.clear();
    m_nSeekShape = m_nShapeChanges;
}

void CCTree::KeepMark(int nSeekRow, int nRecord, int nDepth, const int* anStack, const int* anRows)
{
    // Slot k holds the point with k * kMarkStep rows above it. Slots skipped by the resize carry
    // -1, which the searches pass over. Only the first nDepth entries of a mark's stacks are
    // meaningful.
    size_t k = (size_t)(nSeekRow / kMarkStep);
    if (k >= m_aMarks.size()) {
        SeekMark empty;
        empty.nSeekRow = -1;
        m_aMarks.resize(k + 1, empty);
    }
    SeekMark& mark = m_aMarks[k];
    mark.nSeekRow = nSeekRow;
    mark.nRecord = nRecord;
    mark.nDepth = (short)nDepth;
    memcpy(mark.anStack, anStack, nDepth * sizeof(int));
    memcpy(mark.anRows, anRows, nDepth * sizeof(int));
}

// Back to a point at or above the new first row: the deepest ancestor still above it, or a
// kept mark nearer to it.
void CCTree::SeekTopRow(int nTop)
{
    if (m_nSeekShape != m_nShapeChanges)
        ResetSeek();
    // An ancestor on row 12 has its first child on row 13, so that child is the point with 12 rows
    // above. This serves a top of 12 or more; for 11 the ancestor itself is the first visible row,
    // and the search goes one level up.
    int i = m_nSeekDepth - 1;
    while (i >= 0 && m_anSeekRows[i] > nTop)
        i--;
    if (i >= 0) {
        m_nSeekRow = m_anSeekRows[i];
        m_nSeekRecord = m_pSource ? m_pSource->FirstChild(m_anSeekStack[i]) : m_nStart;
        m_nSeekDepth = (short)(i + 1);
    } else {
        m_nSeekDepth = 0;
        m_nSeekRow = 0;
        m_nSeekRecord = m_nStart;
    }
    // The cast to int matters: with no marks the size less one must become -1, so that the search
    // ends at once.
    int k = min(nTop / kMarkStep, (int)m_aMarks.size() - 1);
    while (k >= 0 && m_aMarks[k].nSeekRow < 0)
        k--;
    // A mark wins only when it lies past the point found through the ancestors, which leaves fewer
    // rows to walk, and does not pass the wanted top.
    if (k >= 0 && m_aMarks[k].nSeekRow > m_nSeekRow && m_aMarks[k].nSeekRow <= nTop) {
        const SeekMark& mark = m_aMarks[k];
        m_nSeekRow = mark.nSeekRow;
        m_nSeekRecord = mark.nRecord;
        m_nSeekDepth = mark.nDepth;
        memcpy(m_anSeekStack, mark.anStack, mark.nDepth * sizeof(int));
        memcpy(m_anSeekRows, mark.anRows, mark.nDepth * sizeof(int));
    }
}

// Walks forward from the seek point to the first visible row and makes it the seek point;
// nothing is kept when the rows end first.
void CCTree::SyncTopRow()
{
    if (!m_pSource || m_nStart < 1)
        return;
    if (m_nSeekShape != m_nShapeChanges)
        ResetSeek();
    // Walking goes only forward, so a seek point below the new top must first be moved back.
    if (m_nDeltaV < m_nSeekRow)
        SeekTopRow(m_nDeltaV);
    int anStack[kMaxDepth], anRows[kMaxDepth];
    memcpy(anStack, m_anSeekStack, m_nSeekDepth * sizeof(int));
    memcpy(anRows, m_anSeekRows, m_nSeekDepth * sizeof(int));
    int nRecord = m_nSeekRecord, nDepth = m_nSeekDepth;
    // nCounter is the row on which nRecord stands. From the start with a top of 3, the loop steps
    // over rows 1, 2 and 3 and ends on row 4, the first visible one.
    for (int nCounter = m_nSeekRow + 1; nCounter < m_nDeltaV + 1;) {
        if (!StepRow(nCounter, nRecord, anStack, nDepth, FALSE, anRows))
            return;
        nCounter++;
        if ((nCounter - 1) % kMarkStep == 0)
            KeepMark(nCounter - 1, nRecord, nDepth, anStack, anRows);
    }
    m_nSeekRecord = nRecord;
    m_nSeekDepth = (short)nDepth;
    m_nSeekRow = m_nDeltaV;
    memcpy(m_anSeekStack, anStack, nDepth * sizeof(int));
    memcpy(m_anSeekRows, anRows, nDepth * sizeof(int));
}

// From the nearest known point at or above the row: the seek point, a kept mark or the start
// record. A current row scrolled above the page is thus still found.
BOOL CCTree::WalkFromSeek(int nRow, int& nRecord, int& nDepth, int* anStack, int* anRows)
{
    if (!m_pSource || m_nStart < 1 || nRow < 1)
        return FALSE;
    int nCounter = 1;
    nRecord = m_nStart;
    nDepth = 0;
    // A stale seek point is not reset here but passed over, and the walk begins at the start
    // record. Neither the seek point nor the marks are changed by a lookup.
    if (m_nSeekShape == m_nShapeChanges) {
        if (nRow > m_nSeekRow) {
            nCounter = m_nSeekRow + 1;
            nRecord = m_nSeekRecord;
            nDepth = m_nSeekDepth;
            memcpy(anStack, m_anSeekStack, nDepth * sizeof(int));
            memcpy(anRows, m_anSeekRows, nDepth * sizeof(int));
        } else {
            // A mark with n rows above stands on row n + 1, hence nRow - 1: row kMarkStep itself
            // must still use slot 0, as slot 1 already stands one row past it.
            int k = min((nRow - 1) / kMarkStep, (int)m_aMarks.size() - 1);
            while (k >= 0 && m_aMarks[k].nSeekRow < 0)
                k--;
            if (k >= 0) {
                const SeekMark& mark = m_aMarks[k];
                nCounter = mark.nSeekRow + 1;
                nRecord = mark.nRecord;
                nDepth = mark.nDepth;
                memcpy(anStack, mark.anStack, nDepth * sizeof(int));
                memcpy(anRows, mark.anRows, nDepth * sizeof(int));
            }
        }
    }
    for (; nCounter < nRow; nCounter++)
        if (!StepRow(nCounter, nRecord, anStack, nDepth, FALSE, anRows))
            return FALSE;
    return TRUE;
}

BOOL CCTree::WalkToRow(int nRow, int& nRecord, int& nDepth)
{
    int anStack[kMaxDepth], anRows[kMaxDepth];
    return WalkFromSeek(nRow, nRecord, nDepth, anStack, anRows);
}

int CCTree::RowOfRecord(int nRecord)
{
    int nRow, nDepth;
    return FindRow(nRecord, nRow, nDepth) ? nRow : -1;
}

// ---- Scrolling ----

void CCTree::ScrollBy(BOOL bHorz, UINT nCode)
{
    if (bHorz)
        OnHScroll(nCode);
    else
        OnVScroll(nCode);
}

// m_nDeltaH runs against the bar, so the "up" codes raise it and the "down" codes lower it. A line
// moves by 1 and a page by 5, and at either end the method returns without repainting.
void CCTree::OnHScroll(UINT nCode)
{
    m_nPaintMode = m_nFrameStyle == 0 ? 0 : 2;
    int nMin = 0, nMax = m_nHMax, n = m_nDeltaH;
    switch (nCode) {
    case SB_LINEUP:   if (n == nMax) return; n = min(n + 1, nMax); break;
    case SB_LINEDOWN: if (n == nMin) return; n = max(n - 1, nMin); break;
    case SB_PAGEUP:   if (n == nMax) return; n = min(n + 5, nMax); break;
    case SB_PAGEDOWN: if (n == nMin) return; n = max(n - 5, nMin); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        CCSuperScrollBar* pH = GetHorzBar();
        if (!pH)
            return;
        n = max(nMin, min(nMax, nMax - pH->GetPos()));
        break;
    }
    case SB_TOP:      if (n == 0) return; n = 0; break;
    case SB_BOTTOM:   if (n == nMax) return; n = nMax; break;
    default:          return;
    }
    m_nDeltaH = (short)n;
    Invalidate(FALSE);
}

void CCTree::OnVScroll(UINT nCode)
{
    m_nPaintMode = 1;
    int nMin = 0, nMax = m_nVMax, n = m_nDeltaV;
    switch (nCode) {
    case SB_LINEUP:   if (n == nMin) return; n = max(n - 1, nMin); break;
    case SB_LINEDOWN: if (n == nMax) return; n = min(n + 1, nMax); break;
    case SB_PAGEUP:   if (n == nMin) return; n = max(n - m_nRowsPerPage, nMin); break;
    case SB_PAGEDOWN: if (n == nMax) return; n = min(n + m_nRowsPerPage, nMax); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The bar's own position, not the message's 16 bits: outlines may pass 32767 rows.
        CCSuperScrollBar* pV = GetVertBar();
        if (!pV)
            return;
        n = max(nMin, min(nMax, pV->GetPos()));
        break;
    }
    case SB_TOP:      if (n == 0) return; n = 0; break;
    case SB_BOTTOM:   if (n == nMax) return; n = nMax; break;
    default:          return;
    }
    BOOL bBack = n < m_nDeltaV;
    m_nDeltaV = n;
    if (bBack)
        SeekTopRow(m_nDeltaV);
    // The width is not measured again. The layout may still pull the first row back, so SyncTopRow
    // has to follow it.
    RecalcLayout(FALSE);
    SyncTopRow();
    Invalidate(FALSE);
}

// ---- Operations ----

void CCTree::SetSource(CCTreeSource* pSource)
{
    // The item's sets are put in place before the base class takes the source, so it finds them
    // there when it does.
    if (pSource && m_bAttached && m_pItem)
        UseItemSets(m_pItem->pExpandedSet, m_pItem->pOpenableSet);
    CCTreeModel::SetSource(pSource);
}

void CCTree::CollapseAll()
{
    // Zero widths make the remembered distance in RecalcLayout 0, so in language 2 the next layout
    // starts from the far end and not from the old offset.
    m_nVisibleWidth = m_nContentWidth = 0;
    CCTreeModel::CollapseAll();
}

void CCTree::SetCurRecord(int nRecord)
{
    CCTreeModel::SetCurRecord(nRecord);
    FlushLayout();
}

int CCTree::GetCurRecord()
{
    // m_nRbn is a row number, so the record is found by walking to it. If the rows end first the
    // result is -1, which OnAttach later takes as "keep the saved row".
    int nRecord, nDepth;
    return WalkToRow(m_nRbn, nRecord, nDepth) ? nRecord : -1;
}

int CCTree::AppOperation7(int nArg1, int nArg2, BYTE byFlag)
{
    return CCTreeModel::AppOperation7(nArg1, nArg2, byFlag);
}

int CCTree::AppOperation8(int nArg1, int nArg2)
{
    if (!m_pSource)
        return 0;
    int nResult = m_pSource->AppOperation8(nArg1, nArg2);
    // The first record is asked for again after the operation, since the source may have changed
    // it.
    SetStartRecord(m_pSource->GetFirstRecord());
    return nResult;
}

// Closes every open node of one sibling chain and makes one of them current.
void CCTree::CollapseLevel()
{
    int r, d;
    if (!m_pSource || !CCTreeModel::WalkToRow(m_nRbn, r, d))
        return;
    // Chooses the chain to close. An open current node closes its own chain; otherwise its
    // parent's chain closes, found through the grandparent. At the top level the chain begins at
    // the start record. The new current node is the first of the chain, or at the top level the
    // current node or its parent.
    int nChain = m_nStart, nFocus = r, nLevel = 0;
    int p = r;
    BOOL bParent = GetParentRecord(&p);
    if (HasChildren(r, d) && IsRowOpen(m_nRbn)) {
        if (bParent) {
            nChain = nFocus = m_pSource->FirstChild(p);
            nLevel = d;
        }
    } else if (bParent) {
        int g = p;
        if (GetParentRecord(&g)) {
            nChain = nFocus = m_pSource->FirstChild(g);
            nLevel = d - 1;
        } else {
            nFocus = p < m_nStart ? m_nStart : p;
        }
    } else {
        nFocus = r < m_nStart ? m_nStart : r;
    }
    int nRow, nDepth, nFocusRow = m_nRbn;
    if (!FindRow(nChain, nRow, nDepth))
        return;
    // The loop ends when the next sibling's number is not higher than the last, which covers 0.
    // Siblings therefore need rising record numbers to be reached.
    for (int c = nChain, nPrev = 0; c > nPrev; nPrev = c, c = m_pSource->NextSibling(c)) {
        if (c == nFocus)
            nFocusRow = nRow;
        if (IsRowOpen(nRow) && HasChildren(c, nLevel))
            CloseNode(c, nLevel, nRow);
        // One step is enough because the node is closed by now: if it was on row 5 with three
        // children showing, its next sibling has moved up to row 6.
        nRow++;
    }
    m_nSeekDepth = 0;
    Relayout();
    // The closed rows must be out of the row count before CenterRow uses it to keep the page
    // within the list.
    FlushLayout();
    CenterRow(nFocusRow);
    m_nRbn = nFocusRow;
    m_nPaintMode = 2;
    RecalcLayout(FALSE);
    SeekTopRow(m_nDeltaV);
    SyncTopRow();
    Invalidate(FALSE);
}

void CCTree::ToggleIndent()
{
    m_nIndent = m_nIndent ? 0 : (short)kIndent;
    m_nPaintMode = 2;
    m_nDeltaH = 0;
    // Measured again because RowWidth includes the depth times the indent.
    RecalcLayout(TRUE);
    Invalidate(FALSE);
}

void CCTree::SetShowTree(BOOL bShow)
{
    m_bShowTree = bShow;
    RecalcLayout(TRUE);
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

// Scrolls sideways so that the current node's indentation edge is on show.
void CCTree::EnsureCurVisible()
{
    int nRecord, nDepth;
    if (!m_hWnd || !WalkToRow(m_nRbn, nRecord, nDepth))
        return;
    // m_rcCanvas is read below, so it is worked out first.
    ComputeCanvas();
    CRect rcClient;
    GetClientRect(&rcClient);
    int x0 = nDepth * m_nIndent + 5;
    int nNew = m_nDeltaH;
    if (m_nLanguage == 2) {
        int nEdge = m_rcCanvas.left + x0 + m_nTickWidth;
        if (nEdge < m_rcCanvas.Width() - m_nDeltaH - rcClient.Width())
            nNew = m_rcCanvas.Width() - rcClient.Width() - nEdge;
    } else {
        // With depth 2 and an indent of 16, x0 is 37. Without ticks, a position of 60 has passed
        // that edge and becomes 37; a position of 37 or less stays. The language 2 branch mirrors
        // this and raises the position instead.
        int nEdge = m_rcCanvas.right - x0 - m_nTickWidth;
        if (nEdge > m_rcCanvas.right - m_nDeltaH)
            nNew = m_rcCanvas.right - nEdge;
    }
    if (nNew != m_nDeltaH) {
        m_nDeltaH = (short)max(0, nNew);
        RecalcLayout(FALSE);
        Invalidate(FALSE);
    }
}

void CCTree::SetButtonImages(CCImage* pExpanded, CCImage* pCollapsed)
{
    m_pExpandedButton = pExpanded;
    m_pCollapsedButton = pCollapsed;
}

int CCTree::SetTicks(CCBitSet* pTicks, CCImage* pTicked, CCImage* pUnticked, BOOL bCascade)
{
    m_pTicks = pTicks;
    m_pTickedImage = pTicked;
    m_pUntickedImage = pUnticked;
    m_bCascadeTicks = bCascade;
    // No layout is run here; the content width takes in the new tick width when it is next
    // measured. The set and the images are only borrowed, as the destructor does not delete them.
    m_nTickWidth = pTicked ? (short)(pTicked->GetWidth() + 5) : 0;
    return m_nTickWidth;
}

void CCTree::MakeStateImages(CCImage* pStrip, RECT rcOpen, RECT rcLeaf, RECT rcClosed)
{
    if (!pStrip)
        return;
    // The old set is freed before its pointers are overwritten. The new images belong to the tree,
    // which the flag below records for the next FreeStateImages.
    FreeStateImages();
    m_pOpenImage = CCTabTree::CutImage(pStrip, rcOpen);
    m_pLeafImage = CCTabTree::CutImage(pStrip, rcLeaf);
    m_pClosedImage = CCTabTree::CutImage(pStrip, rcClosed);
    m_bOwnStateImages = TRUE;
    m_nIconHeight = (short)m_pClosedImage->GetHeight();
    m_nIconWidth = (short)m_pClosedImage->GetWidth();
    // The row height depends on the icon height, but measuring text needs a window. Without one,
    // OnStandAloneCreated measures later.
    if (m_hWnd)
        MeasureRowHeight();
}

void CCTree::Inform(WORD nEvent)
{
    // The sideways scroll comes first, so the position is settled before the base class passes the
    // event on.
    if (nEvent == kEventCurRecord)
        EnsureCurVisible();
    CCTreeWnd::Inform(nEvent);
}

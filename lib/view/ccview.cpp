// ccview.cpp - the view window: construction, the inner text window and the own scroll bar,
// attachment to a form item, listeners, content and the style setters.
#include "ccview.h"
#include "ccvitem.h"
#include "ccparag.h"
#include "cclstpar.h"
#include "ccfntman.h"
#include "ccutils.h"
#include "ccimage.h"
#include "ccsprscr.h"
#include "ccscrbar.h"
#include "ccscritm.h"

// Keeps the view window, its inner text window and its vertical scroll bar in step with a
// paragraph source, and lends the window to form items. A size change recomputes the text
// rectangle, places the bar and the inner window, then lays the page out from the paragraph at the
// scroll position. CCM_ATTACH loads an item's source, style, marks and caret into the view, and
// CCM_DETACH writes the user's changes back so that a later attachment can resume. Events leave
// through Inform, which picks the item or the listeners. Several setters can run before the window
// exists: they store the value and touch the window only if it is there.
BEGIN_MESSAGE_MAP(CCView, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(CCM_SCROLL, OnScrollMsg)
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_MESSAGE(CCM_ITEMEVENT, OnItemEvent)
END_MESSAGE_MAP()

CCView::CCView(CCParagraph* pParagSource, CCSuperScrollBar* pBar, CCFontManager* pManager,
               int nBorderStyle)
    : nBorder(nBorderStyle), pFontManager(pManager), pSource(pParagSource), pList(NULL),
      pScrollBar(pBar), state(&info), bOwnSource(FALSE)
{
    // Init clears bOwnScrollBar and nScrollBarWidth, so both are set after it. It also reads
    // pFontManager, which the initializer list must have filled.
    Init();
    bOwnScrollBar = pBar == NULL;
    if (pBar)
        pBar->AddInformWnd(this);
    nScrollBarWidth = bOwnScrollBar ? 16 : 0;
    dm.SetSource(pSource);
}

CCView::CCView(CCSuperList* pStrList, CCSuperScrollBar* pBar, CCFontManager* pManager,
               int nBorderStyle)
    : nBorder(nBorderStyle), pFontManager(pManager), pSource(NULL), pList(pStrList),
      pScrollBar(pBar), state(&info), bOwnSource(TRUE)
{
    Init();
    // The list is wrapped in a paragraph source that belongs to the view; bOwnSource makes the
    // destructor delete the wrapper but not the list.
    pSource = new CCListParag(pStrList);
    bOwnScrollBar = pBar == NULL;
    if (pBar)
        pBar->AddInformWnd(this);
    nScrollBarWidth = bOwnScrollBar ? 16 : 0;
    dm.SetSource(pSource);
}

CCView::CCView()
    : nBorder(0), pFontManager(NULL), pSource(NULL), pList(NULL), pScrollBar(NULL),
      state(&info), bOwnSource(FALSE)
{
    // This view starts with no source and no bar, and reserves no width for one; OnAttach supplies
    // both from the item.
    Init();
    bOwnScrollBar = FALSE;
    nScrollBarWidth = 0;
}

void CCView::Init()
{
    bMouseSelecting = FALSE;
    bCaretEnabled = TRUE;
    bSelectEnabled = TRUE;
    bEnterSense = TRUE;
    bHasFocus = FALSE;
    bPageFull = FALSE;
    bIconDown = FALSE;
    bSettingScrollPos = FALSE;
    bOwnScrollBar = FALSE;
    bBackPlainCurParag = FALSE;
    bSelShown = FALSE;
    bSelecting = FALSE;
    bBackPlainCodes = FALSE;
    bTransition = FALSE;
    arImageRects.RemoveAll();
    arFigures.RemoveAll();
    arInformData.RemoveAll();
    memset(aCharInfo, 0, sizeof(aCharInfo));
    clrHilitIter = clrBlack;
    clrScrollBar = CCColor(GetSysColor(COLOR_SCROLLBAR));
    nColorMode = 0;
    fiCur = CCFontInfo();
    memset(&tkCur, 0, sizeof(tkCur));
    pMark1Image = pBackImage = pMark16Image = pMark2Image = NULL;
    nDragDir = 3;
    pProgress = NULL;
    nHitKind = SENSE_NONE;
    pItem = NULL;
    memset(achCaretWord, 0, sizeof(achCaretWord));
    chLastBase = 0;
    pDC = NULL;
    pUnderlinePen = NULL;
    ptBackImage = ptPen = ptMouse = CPoint(0, 0);
    rcText.SetRect(0, 0, 0, 0);
    hCurCursor = hSense0Cursor = hSense1Cursor = hSense3Cursor = hSense2Cursor = NULL;
    nLineStartX = nLineEndX = 0;
    nTextWidth = 0;
    nLastBaseFont = 0;
    // -2 means that no page is laid out. OnDetach and OnAttach test for 0 or more before they use
    // these as line indexes.
    nTopLine = nBottomLine = -2;
    nTextOffsetY = 0;
    nLineFirstCh = 0;
    nShapeOffset = 0;
    nScrollBarWidth = 0;
    nCurY = 0;
    nHilitIter = -1;
    nTextParag = -1;
    dwLastDblClk = dwFocusTime = 0;
    for (int& n : anNextId)
        n = 1;
    nCurSense = 0;
    nHitSense = 0;
    nLinkId = 0;
    pchText = "";
    nLineIdx = nLineX = nLineCount = nBreakCount = 0;
    pchBreak = NULL;
    nMaxAscent = nMaxDescent = 0;
    bEndAlign = bLineEnded = bParagEnded = FALSE;
    nRepeatLeft = 0;
    chRepeat = 0;
    nLinkStartX = 0;
    bLinkOpen = FALSE;
    nRunY = 0;
    bRuns = FALSE;
    nDrawHemistich = 0;
    // Without a manager of its own the view takes the global one. The tables, the state and dm
    // must share the same manager, so it is settled before the three calls.
    if (!pFontManager)
        pFontManager = g_pFontManager;
    info.SetFontManager(pFontManager);
    state.SetFontManager(pFontManager);
    dm.SetFontManager(pFontManager);
    pShapeRgn = NULL;
}

CCView::~CCView()
{
    arFigures.RemoveAll();
    dm.ClearRectSense();
    // Once an item has been attached, the source comes from that item, so the view neither deletes
    // it nor clears the layout here.
    if (!pItem) {
        dm.ClearLayout();
        if (pList && bOwnSource)
            delete pSource;
    }
    // The cast fits because the view's own bar is created as a CCScrollBar in CreateScrollBar; a
    // bar passed to the constructor is left to its owner.
    if (bOwnScrollBar && pScrollBar)
        delete (CCScrollBar*)pScrollBar;
    DestroyWindow();
}

BOOL CCView::Create(const RECT& rect, CWnd* pParent, UINT nID)
{
    // The window class "CCView" must be registered before this call; the inner text window uses
    // the same class.
    return CWnd::Create(NULL, "CCView", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParent, nID);
}

int CCView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The inner window is disabled so that the mouse reaches the view; text, caret and margins
    // are painted on it.
    wndText.Create(NULL, "CCView", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 10, 10),
                   this, kTextWndId);
    return 0;
}

void CCView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The first call makes sure the view's own bar exists, since the block below needs pScrollBar.
    // The second call, after CalcTextRect, moves that bar to the new rectangle.
    if (bOwnScrollBar)
        CreateScrollBar();
    if (m_hWnd && pScrollBar && pSource) {
        CalcTextRect();
        CreateScrollBar();
        MoveTextWindow();
        SetTopLine(0, CCLineInfo(GetScrollPos(), 0));
        UpdateCaret(4);
    }
}

void CCView::CalcTextRect()
{
    GetClientRect(&rcText);
    int n = BorderWidth();
    rcText.DeflateRect(n, n);
    // rcText still contains the bar's strip and the vertical margins; the view size leaves them
    // out. With a client area of 300 by 200, a border width of 2, a 16 wide bar and margins of 5
    // and 5, rcText is 296 by 196 and the view size 280 by 186.
    state.SetViewSize(rcText.Width() - nScrollBarWidth,
                      rcText.Height() - state.GetTopMargin() - state.GetBottomMargin());
}

void CCView::MoveTextWindow()
{
    if (!wndText.m_hWnd)
        return;
    wndText.MoveWindow(rcText.left, rcText.top + state.GetTopMargin(), state.GetViewSize().cx,
                       rcText.Height() - state.GetTopMargin() - state.GetBottomMargin(), FALSE);
    // The inner window does not cover the margin bands, so they are painted on the view itself, at
    // once rather than with the next erase.
    CClientDC dc(this);
    PaintMargins(&dc);
}

void CCView::PaintMargins(CDC* pDC)
{
    // The bands above and below the inner window take the background of the other paragraphs,
    // or the slice of the background image that lies there; the page drawing paints the rest.
    int nTop = state.GetTopMargin(), nBottom = state.GetBottomMargin();
    int nRight = rcText.right - nScrollBarWidth;
    if (!pBackImage) {
        CCColor clr = state.GetColor(4);
        FillRectWithColor(pDC, rcText.left, rcText.top, nRight, rcText.top + nTop, clr);
        FillRectWithColor(pDC, rcText.left, rcText.bottom - nBottom, nRight, rcText.bottom, clr);
        return;
    }
    short cx = (short)(nRight - rcText.left);
    if (nTop > 0)
        pBackImage->Draw(pDC->GetSafeHdc(), (short)rcText.left, (short)rcText.top, cx, (short)nTop,
                         (short)ptBackImage.x, (short)ptBackImage.y, SRCCOPY, 0);
    if (nBottom > 0) {
        int y = rcText.bottom - nBottom;
        // The image row is shifted by the band's distance from the top of rcText, so the picture
        // runs on without a jump. With rcText from 2 to 198 and a bottom margin of 5, y is 193 and
        // the slice starts 191 rows below ptBackImage.y.
        pBackImage->Draw(pDC->GetSafeHdc(), (short)rcText.left, (short)y, cx, (short)nBottom,
                         (short)ptBackImage.x, (short)(ptBackImage.y + y - rcText.top), SRCCOPY, 0);
    }
}

void CCView::CreateScrollBar()
{
    int nCount = pSource ? pSource->GetParagCount() : 0;
    // A bar that the view does not own keeps its place and only gets the new range and page step.
    if (!bOwnScrollBar) {
        if (pScrollBar) {
            pScrollBar->SetRange(0, nCount - 1, TRUE);
            pScrollBar->SetPageStep(0);
        }
        return;
    }
    if (pScrollBar) {
        // The view's own bar is created once; later calls only move it, and only when its window
        // exists.
        if (pScrollBar->GetHwnd())
            pScrollBar->MoveWindow(rcText.right - nScrollBarWidth, rcText.top, nScrollBarWidth,
                                   rcText.Height(), TRUE);
        return;
    }
    CCScrollBar* pBar = new CCScrollBar(0, nCount - 1, 10);
    // The pointer is stored before the bar's window is created, so a later call finds this bar
    // instead of making a second one.
    pScrollBar = pBar;
    pBar->AddInformWnd(this);
    pBar->Create(SBS_VERT, CRect(rcText.right - nScrollBarWidth, rcText.top, rcText.right,
                                 rcText.bottom), this, kScrollBarId);
    pBar->SetRange(0, nCount - 1, TRUE);
    pBar->SetPos(0, TRUE, TRUE);
    pBar->SetPageStep(0);
    pBar->SetColor(clrScrollBar);
}

BOOL CCView::OnEraseBkgnd(CDC* pDC)
{
    Default();
    CRect rc;
    GetClientRect(&rc);
    // The client rectangle's right and bottom lie one pixel outside the window, so they are pulled
    // in to keep the frame's last edges visible.
    rc.right--;
    rc.bottom--;
    if (nBorder == 1) {
        Draw3dFrame(pDC, rc, clrBlack, clrBlack);
    } else if (nBorder == 2) {
        // Style 2 is two nested frames, grey and white outside, black and light grey inside, which
        // gives a sunken edge.
        Draw3dFrame(pDC, rc, CCColor(0x808080), CCColor(0xFFFFFF));
        rc.DeflateRect(1, 1);
        Draw3dFrame(pDC, rc, clrBlack, CCColor(0xC0C0C0));
    }
    PaintMargins(pDC);
    return TRUE;
}

// Tab is the view's own: it asks its parent for the next control itself, so the dialog manager
// must not move the focus as well.
UINT CCView::OnGetDlgCode()
{
    // The flags are added to the default answer. Without DLGC_WANTARROWS a dialog would use the
    // arrow keys to move between its controls.
    return (UINT)Default() | DLGC_WANTARROWS | DLGC_WANTTAB;
}

void CCView::SetBorder(int nBorderStyle)
{
    nBorder = nBorderStyle;
    // The border takes space from rcText, so the rectangle, the inner window and the layout are
    // redone in that order. Before the window exists the style is only stored.
    if (m_hWnd) {
        CalcTextRect();
        MoveTextWindow();
        Relayout(TRUE);
    }
}

void CCView::CalcIdealSize(int* pcx, int* pcy)
{
    // On entry *pcx is the full width including the bar. It is replaced only when the whole text
    // fits on one line; *pcy is always set.
    int nWidth = *pcx - nScrollBarWidth;
    CSize szOld = state.GetViewSize();
    state.SetViewSize(nWidth, 200);
    dm.ClearLayout();
    int nCount = pSource ? pSource->GetParagCount() : 0;
    int nHeight = 0;
    // The whole source is laid out, not just a page, so the cost grows with its length. Three
    // lines of 20 with margins of 5 and 5 and a border width of 2 give a height of 1 + 60 + 10 + 4
    // = 75.
    for (int i = 0; i < nCount; i++) {
        LayoutParagraph(i);
        dm.AddParagInfo(piCur);
    }
    for (int i = 0; i < dm.GetLineCount(); i++)
        nHeight += dm.GetLineInfo(i).nHeight;
    *pcy = 1 + nHeight + state.GetTopMargin() + state.GetBottomMargin() + 2 * BorderWidth();
    if (dm.GetLineCount() == 1) {
        const CCLineInfo& li = dm.GetLineInfo(0);
        // The entry after the last character holds the x where the line ends, which is the line's
        // width. A line without character data counts as 0.
        int nLineWidth = li.pCharInfo ? li.pCharInfo[li.nCharCount].nX : 0;
        *pcx = state.GetRightMargin() + nLineWidth + state.GetLeftMargin() + nScrollBarWidth;
    }
    // The measuring layout replaced the page's own, so it is dropped and the line indexes go back
    // to -2. The old view size returns, but the page has to be laid out again before it can be
    // used.
    dm.ClearLayout();
    nTopLine = nBottomLine = -2;
    state.SetViewSize(szOld.cx, szOld.cy);
}

void CCView::SetScrollBarColor(CCColor clr)
{
    // The colour is kept for a bar that does not exist yet, as CreateScrollBar applies it. A bar
    // of another type than CCScrollBar is left unchanged.
    clrScrollBar = clr;
    if (CCScrollBar* pBar = dynamic_cast<CCScrollBar*>(pScrollBar))
        pBar->SetColor(clr);
}

// ---- listeners --------------------------------------------------------------------------------

BOOL CCView::AddInformWnd(CWnd* pWnd, WORD wMask)
{
    // The pointer itself is stored, so the window object must stay valid while the view can send
    // events. Duplicates are not filtered: a window added twice gets a matching event twice.
    CCInformData d = {pWnd, wMask};
    arInformData.Add(d);
    return TRUE;
}

void CCView::Inform(WORD nCode)
{
    // With an item set, events go to the item alone and this method does not call the view's own
    // listeners.
    if (pItem)
        pItem->Inform(nCode);
    else
        InformListeners(nCode);
}

void CCView::InformListeners(WORD nCode)
{
    // A mask selects every event number it shares a bit with.
    for (WORD i = 0; i < arInformData.GetSize(); i++)
        if (arInformData[i].wMask & nCode)
            ((CWnd*)arInformData[i].pTarget)->SendMessage(CCM_VIEWEVENT, nCode, (LPARAM)this);
}

// ---- scroll bar -------------------------------------------------------------------------------

void CCView::SetScrollRange(int nMin, int nMax, BOOL bRedraw)
{
    CCScrollItemData* pScrollItem = pItem ? pItem->GetScrollItem() : NULL;
    if (pScrollItem)
        pScrollItem->SetRange(nMin, nMax, FALSE);
    else if (pScrollBar)
        pScrollBar->SetRange(nMin, nMax, FALSE);
}

void CCView::SetScrollPos(int nPos, BOOL bRedraw)
{
    CCScrollItemData* pScrollItem = pItem ? pItem->GetScrollItem() : NULL;
    // The flag is up only while SetPos runs, so code reached from that call can tell the view's
    // own change from a user's scrolling.
    bSettingScrollPos = TRUE;
    if (pScrollItem)
        pScrollItem->SetPos(nPos, bRedraw);
    else if (pScrollBar)
        pScrollBar->SetPos(nPos, bRedraw, FALSE);
    bSettingScrollPos = FALSE;
}

int CCView::GetScrollPos()
{
    CCScrollItemData* pScrollItem = pItem ? pItem->GetScrollItem() : NULL;
    if (pScrollItem)
        return pScrollItem->GetPos();
    // Without any bar the position is 0, so a page laid out from it starts at the first paragraph.
    return pScrollBar ? pScrollBar->GetPos() : 0;
}

// ---- attach and detach ----------------------------------------------------------------------

LRESULT CCView::OnAttach(WPARAM, LPARAM lParam)
{
    CCViewItemData* p = (CCViewItemData*)lParam;
    pItem = p;
    nHitSense = 0;
    // MoveWindow can send WM_SIZE before it returns. With the source cleared, OnSize skips the
    // layout and cannot mix the previous source with the new item's data.
    pSource = NULL;
    MoveWindow(p->rc.left, p->rc.top, p->rc.Width(), p->rc.Height(), TRUE);
    CCScrollItemData* pScrollItem = p->GetScrollItem();
    CWnd* pBarWnd = pScrollItem ? pScrollItem->GetWnd() : NULL;
    pScrollBar = dynamic_cast<CCSuperScrollBar*>(pBarWnd);
    bTransition = p->bTransition;
    bEnterSense = p->bEnterSense;
    nCurSense = p->nCurSense;
    nTextOffsetY = p->nTextOffsetY;
    nBorder = p->nBorder;
    // The border and the state come before CalcTextRect, which reads the margins and then writes
    // this window's view size over the copied one.
    state.Copy(p->state);
    CalcTextRect();
    bBackPlainCurParag = p->bBackPlainCurParag;
    bBackPlainCodes = p->bBackPlainCodes;
    pBackImage = p->pBackImage;
    MoveTextWindow();
    bCaretEnabled = p->bCaretEnabled;
    bSelectEnabled = p->bSelectEnabled;
    pMark1Image = p->pMark1Image;
    pMark16Image = p->pMark16Image;
    pMark2Image = p->pMark2Image;
    pSource = p->pSource;
    info = p->info;
    // The copied state points at the item's tables: it resolves in the view's own copy.
    state.SetInfo(&info);
    pShapeRgn = p->pShapeRgn;
    ptBackImage = p->ptBackImage;
    for (int i = 0; i < 4; i++)
        anNextId[i] = p->anNextId[i];
    pList = p->pList;
    pProgress = p->GetProgressWnd();

    // The marks and the layout of the previous source are dropped before a saved state is copied
    // in; left in place, they would refer to paragraphs of another text.
    dm.SetSource(pSource);
    dm.GetMarks(ANN_MARK1).RemoveAll();
    dm.GetMarks(ANN_MARK16).RemoveAll();
    dm.GetMarks(ANN_MARK2).RemoveAll();
    dm.GetHilits().RemoveAll();
    hSense0Cursor = p->hSense0Cursor;
    hSense2Cursor = p->hSense2Cursor;
    hSense1Cursor = p->hSense1Cursor;
    hSense3Cursor = p->hSense3Cursor;
    dm.ClearLayout();
    nTopLine = nBottomLine = -2;

    int nCount = pSource ? pSource->GetParagCount() : 0;
    BOOL bRestored = FALSE;
    if (p->bSavedState) {
        posSelEnd = p->posSelEnd;
        posSelStart = p->posSelStart;
        dm.GetMarks(ANN_MARK1).Copy(p->arMark1);
        dm.GetMarks(ANN_MARK16).Copy(p->arMark16);
        dm.GetMarks(ANN_MARK2).Copy(p->arMark2);
        dm.GetHilits().Copy(p->arHilit);
        UpdateMarkPositions(0xFFFF);
        if (nCount > 0) {
            SetTopLine(0, p->liFirst);
            bRestored = TRUE;
            // The saved caret returns only if its paragraph is on the restored page. With
            // paragraphs 4 to 9 showing, a caret saved in paragraph 12 is not taken over.
            if (nTopLine >= 0 && nBottomLine >= 0
                && p->cvCaret.nParagNo >= dm.GetLineInfo(nTopLine).nParagNo
                && p->cvCaret.nParagNo <= dm.GetLineInfo(nBottomLine).nParagNo) {
                cvCaret = p->cvCaret;
                UpdateAbsPos(&cvCaret);
                UpdateCaret(6);
            }
        }
    }
    // This covers a first attachment and a saved item whose source is now empty. Only the first
    // resets the selection; the second keeps the one just restored.
    if (!bRestored) {
        if (!p->bSavedState) {
            posSelStart.Reset();
            posSelEnd.Reset();
        }
        SetTopLine(0, CCLineInfo(0, 0));
    }
    if (nCount > 0)
        Inform(VE_CARETPARAG);
    return 0;
}

LRESULT CCView::OnDetach(WPARAM, LPARAM lParam)
{
    CCViewItemData* p = (CCViewItemData*)lParam;
    // The item stays set after detaching, so Inform still goes to it and the destructor still
    // leaves its source alone.
    pItem = p;
    if (nTopLine >= 0 && nTopLine < dm.GetLineCount()) {
        const CCLineInfo& li = dm.GetLineInfo(nTopLine);
        // The top line is saved as paragraph and line number, not as an index, because the next
        // attachment builds a new layout in which the index would mean nothing.
        p->liFirst = CCLineInfo(li.nParagNo, li.nLineNo);
    } else {
        p->liFirst = CCLineInfo(0, 0);
    }
    p->nCurSense = nCurSense;
    p->bEnterSense = bEnterSense;
    p->cvCaret = cvCaret;
    p->posSelStart = posSelStart;
    p->posSelEnd = posSelEnd;
    p->state.Copy(state);
    // The copied state would otherwise keep pointing at the view's tables, which change with the
    // next item.
    p->state.SetInfo(&p->info);
    for (int i = 0; i < 4; i++)
        p->anNextId[i] = anNextId[i];
    // Each list is emptied before it is appended to; otherwise a second detach would double the
    // marks.
    p->arMark1.RemoveAll();
    p->arMark1.Append(dm.GetMarks(ANN_MARK1));
    p->arMark16.RemoveAll();
    p->arMark16.Append(dm.GetMarks(ANN_MARK16));
    p->arMark2.RemoveAll();
    p->arMark2.Append(dm.GetMarks(ANN_MARK2));
    p->arHilit.RemoveAll();
    p->arHilit.Append(dm.GetHilits());
    // From now on OnAttach restores the saved place, selection and marks instead of starting at
    // paragraph 0.
    p->bSavedState = TRUE;
    if (m_hWnd) {
        KillTimer(444);
        KillTimer(441);
    }
    bMouseSelecting = FALSE;
    return 0;
}

void CCView::ReloadItemInfo()
{
    if (pItem)
        info = pItem->info;
}

// ---- content ----------------------------------------------------------------------------------

void CCView::SetSource(CCParagraph* pNew, BOOL bScrollBar, BOOL bClearMarks)
{
    bPageFull = FALSE;
    // NULL keeps the present source and just starts the page over. The selection is reset in
    // either case, the marks only with bClearMarks.
    if (pNew)
        pSource = pNew;
    dm.SetSource(pSource);
    posSelEnd.Reset();
    posSelStart.Reset();
    if (bClearMarks) {
        bSelecting = FALSE;
        dm.GetMarks(ANN_MARK1).RemoveAll();
        dm.GetHilits().RemoveAll();
        dm.GetMarks(ANN_MARK16).RemoveAll();
        dm.GetMarks(ANN_MARK2).RemoveAll();
    }
    int nCount = pSource ? pSource->GetParagCount() : 0;
    // The range is set before the position so that both belong to the new source. With bScrollBar
    // FALSE the page starts at the paragraph where the bar already stands.
    SetScrollRange(0, nCount - 1, bScrollBar);
    if (bScrollBar)
        SetScrollPos(0, TRUE);
    SetTopLine(0, CCLineInfo(GetScrollPos(), 0));
    UpdateCaret(4);
    if (m_hWnd)
        Invalidate(FALSE);
    Inform(VE_CARETPARAG);
}

void CCView::Reload()
{
    int nCount = pSource ? pSource->GetParagCount() : 0;
    SetScrollRange(0, nCount - 1, FALSE);
    // A source that grows while the page is full only lengthens the scroll range.
    if (bPageFull)
        return;
    // Below this point the page was not full, so it is rebuilt from the scroll position and the
    // selection, marks and highlights are given up.
    posSelEnd.Reset();
    posSelStart.Reset();
    bSelecting = FALSE;
    dm.GetMarks(ANN_MARK1).RemoveAll();
    dm.GetHilits().RemoveAll();
    dm.GetMarks(ANN_MARK16).RemoveAll();
    dm.GetMarks(ANN_MARK2).RemoveAll();
    SetTopLine(0, CCLineInfo(GetScrollPos(), 0));
    UpdateCaret(4);
    if (m_hWnd)
        Invalidate(FALSE);
    Inform(VE_CARETPARAG);
}

// ---- setters ----------------------------------------------------------------------------------

BOOL CCView::SetIndent(int n)
{
    state.SetIndent(n);
    if (m_hWnd)
        Relayout(FALSE);
    return TRUE;
}

BOOL CCView::SetHorzMargins(int nRight, int nLeft)
{
    // Horizontal margins do not enter CalcTextRect, so the inner window keeps its size and only
    // the lines are laid out again.
    state.SetHorzMargins(nRight, nLeft);
    if (m_hWnd)
        Relayout(FALSE);
    return TRUE;
}

BOOL CCView::SetVertMargins(int nTop, int nBottom)
{
    // Refused margins return before the window is touched. Accepted ones change the height of the
    // inner window, so it is resized before the layout.
    if (!state.SetVertMargins(nTop, nBottom))
        return FALSE;
    if (m_hWnd) {
        CalcTextRect();
        MoveTextWindow();
        Relayout(FALSE);
    }
    return TRUE;
}

BOOL CCView::SetPaletteColors(int n, CCColor clrText, CCColor clrBack, CCColor clrSelText,
                              CCColor clrCurText, CCColor clrCurBack, CCColor clrCurSelText,
                              CCColor clrErabText, CCColor clrSelBack, CCColor clrErabSelText,
                              CCColor clrLink, CCColor clrFigure, CCColor clrActiveLink)
{
    BOOL bOk = info.SetPaletteColors(n, clrText, clrBack, clrSelText, clrCurText, clrCurBack,
                                     clrCurSelText, clrErabText, clrSelBack, clrErabSelText,
                                     clrLink, clrFigure, clrActiveLink);
    // The new colours become the current palette only if they were accepted. They go into the
    // view's own tables, not the item's, so attaching an item or calling ReloadItemInfo replaces
    // them.
    if (bOk)
        SelectPalette(n);
    if (m_hWnd)
        Invalidate(FALSE);
    return bOk;
}

void CCView::SetBackImage(CCImage* p, int x, int y, BOOL bPlainCurParag, BOOL bPlainCodes)
{
    // The view keeps the pointer and its destructor does not delete the image, so it must live as
    // long as it is set. NULL brings back plain colour bands. Nothing is repainted here; the
    // caller has to see to that.
    pBackImage = p;
    ptBackImage = CPoint(x, y);
    bBackPlainCurParag = (BYTE)bPlainCurParag;
    bBackPlainCodes = (BYTE)bPlainCodes;
}

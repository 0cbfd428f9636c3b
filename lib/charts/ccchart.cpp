// ccchart.cpp - the chart window: settings, colour table, renderer of the kind, layout, the
// attach and detach exchange with its form item, hints, drag modes and keys.
#include "ccchart.h"
#include "cchbchrt.h"
#include "cchintwn.h"
#include "ccimage.h"
#include "cclstbox.h"
#include "cclstcht.h"
#include "ccchtsls.h"
#include "ccpiecht.h"
#include "ccscrbar.h"
#include "cctabbtn.h"
#include "cctabcht.h"
#include "ccvbchrt.h"

#include <crtdbg.h>
#include <string.h>

// Runs a chart window that leaves its drawing, hit tests and scrolling to a renderer chosen by
// nKind: pie, vertical bar, horizontal bar or list. A chart built with its settings lays itself
// out in OnCreate. One built by the default constructor stays idle until CCM_ATTACH brings a form
// item, whose settings it copies in and hands back on CCM_DETACH. Painting, mouse moves and keys
// are ignored until bReady is set, which happens only after LayoutRenderer has succeeded.
// Renderers reach their scroll bar through the chart, which hides whether it is a window or a form
// item.
const COLORREF g_adwChartColors[CCChart::kDefaultColors] = {
    0x808000, 0x0858E7, 0x3EBF3E, 0x2850AF, 0x18BFFF, 0xE48017, 0x2DBC1F, 0xA2BFA2,
    0x28DC23, 0x18BF9B, 0x1C8064, 0xC75084, 0x02EA4E, 0x32B44B, 0xCC0B05,
};

// Key messages are absent from the map because PreTranslateMessage takes them before they are
// dispatched.
BEGIN_MESSAGE_MAP(CCChart, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
    ON_MESSAGE(CCM_LISTEVENT, OnListEvent)
    ON_MESSAGE(CCM_SCROLL, OnScrollMsg)
END_MESSAGE_MAP()

void CCChart::SetDefaults()
{
    // Both constructors call this first. The delete and destroy helpers test these pointers, so
    // each must be NULL before anything else runs.
    bReady = FALSE;
    bGroupLabels = TRUE;
    bGrid = FALSE;
    bDragging = FALSE;
    bLogScale = FALSE;
    bValueLabels = TRUE;
    bUseColorTable = TRUE;
    bScrollKey = TRUE;
    bScrollCursor = FALSE;
    bScrollMode = FALSE;
    bFixedGap = FALSE;
    bItemMode = FALSE;
    bZoomMode = FALSE;
    bZoomKey = TRUE;
    bZoomCursor = FALSE;
    nInformCount = 0;
    nBorder = 0;
    pListChart = NULL;
    pData = NULL;
    nKind = 3;
    clrBack = clrBlack;
    clrLine = clrBlack;
    clrHintBack = clrBlack;
    clrHintText = clrWhite;
    clrText = clrBlack;
    nDirection = 0;
    pGroup = NULL;
    pHBarChart = NULL;
    pHintWnd = NULL;
    nLang = 0;
    pBackImage = NULL;
    pPieChart = NULL;
    rMarkup.SetRectEmpty();
    pHScroll = pVScroll = NULL;
    pHScrollItem = pVScrollItem = NULL;
    pItem = NULL;
    pVBarChart = NULL;
    achHint[0] = 0;
    // Fills the table with the default colours; a form item's table replaces it on attach.
    InitColors();
    hOldCursor = hScrollCursor = hZoomCursor = NULL;
    nDepthPercent = 40;
    nSelected = 0;
    nFont = 1;
    nGroupGap = -1;
    nHelpId = 0;
    nHintFont = 90;
    nBarThickness = 50;
    nBarDepthPercent = 50;
    nDragScrollPos = 0;
    nScrollPos = 0;
    ptHint.x = ptHint.y = 0;
    ptDrag.x = ptDrag.y = 0;
    pOwnHScroll = pOwnVScroll = NULL;
}

CCChart::CCChart()
{
    SetDefaults();
    // In item mode no renderer or hint window is made here; OnAttach makes both once the item has
    // supplied the kind and the hint style.
    bItemMode = TRUE;
}

CCChart::CCChart(CCChartSuperData* pSource, int nNewKind, CCSuperScrollBar* pHBar,
                 CCSuperScrollBar* pVBar, short nNewFont, CCColor clrNewLine, CCColor clrNewText,
                 CCColor clrNewBack, int nLanguage, int nNewHelpId)
{
    SetDefaults();
    pData = pSource;
    nKind = nNewKind;
    pHScroll = pHBar;
    pVScroll = pVBar;
    nFont = nNewFont;
    clrLine = clrNewLine;
    clrText = clrNewText;
    clrBack = clrNewBack;
    nLang = nLanguage;
    nHelpId = nNewHelpId;
    // The hint font follows the language: language 2 gives 0, any other keeps 90. It must be set
    // before MakeHintWnd, which passes it to the hint's constructor.
    nHintFont = nLang == 2 ? 0 : 90;
    MakeHintWnd();
    // Needs nKind, so it comes after the arguments have been stored. The renderer gets its place
    // only later, in LayoutRenderer.
    MakeRenderer();
}

CCChart::~CCChart()
{
    // The renderers go first, while the chart they were given is still whole.
    DeleteRenderer();
    DestroyHintWnd();
    delete pGroup;
    bmpBack.DeleteObject();
    // The window is destroyed here, while this class's message map still applies; in CWnd's
    // destructor the derived handlers would no longer be reached.
    if (m_hWnd)
        DestroyWindow();
    // Only bars made by CreateScrollBars are deleted. Bars passed to the constructor are in
    // pHScroll and pVScroll alone and stay with the caller.
    delete pOwnHScroll;
    delete pOwnVScroll;
}

BOOL CCChart::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // WS_TABSTOP lets the Tab key reach the chart in a dialog; OnKeyDown handles the way out
    // again.
    return CWnd::Create(NULL, NULL, dwStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, pParent,
                        nID);
}

// ---- renderers -------------------------------------------------------------------------

void CCChart::MakeRenderer()
{
    // Kinds 4 to 6 share the renderer class of kinds 0 to 2. An existing renderer is kept, so
    // LayoutRenderer can call this again after the constructor has already done so.
    switch (nKind) {
    case 0: case 4: if (!pPieChart) pPieChart = new CCPieChart(this); break;
    case 1: case 5: if (!pVBarChart) pVBarChart = new CCVBarChart(this); break;
    case 2: case 6: if (!pHBarChart) pHBarChart = new CCHBarChart(this); break;
    case 3: if (!pListChart) pListChart = new CCListChart(this); break;
    default: break;
    }
}

int CCChart::CreateRenderer(const CCRect& rect)
{
    // The renderer pointer is not tested, so MakeRenderer must have run for the same nKind. The
    // result is the renderer's own: OnCreate takes -1 as failure, OnAttach any value but 0.
    switch (nKind) {
    case 0: case 4: return pPieChart->Create(this, rect);
    case 1: case 5: return pVBarChart->Create(this, rect);
    case 2: case 6: return pHBarChart->Create(this, rect);
    case 3: return pListChart->Create(this, rect);
    default: return 0;
    }
}

void CCChart::DeleteRenderer()
{
    // The list box window is destroyed before its owner is deleted. All four renderers are deleted
    // whatever nKind is, so the kind may change before or after this call.
    if (pListChart && pListChart->GetListBox() && pListChart->GetListBox()->m_hWnd)
        pListChart->GetListBox()->DestroyWindow();
    delete pListChart;
    delete pPieChart;
    delete pVBarChart;
    delete pHBarChart;
    // Cleared so that MakeRenderer builds a new renderer and a second call deletes nothing.
    pListChart = NULL;
    pPieChart = NULL;
    pVBarChart = NULL;
    pHBarChart = NULL;
}

void CCChart::MakeHintWnd()
{
    // Makes only the object. Its window needs the chart's window as parent and is created in
    // LayoutRenderer or SetHintStyle. An earlier hint must be destroyed first, since the pointer
    // is overwritten.
    pHintWnd = new CCHintWnd(nHintFont, clrHintText, clrHintBack, nLang, hZoomCursor);
}

void CCChart::DestroyHintWnd()
{
    if (pHintWnd && pHintWnd->m_hWnd)
        pHintWnd->DestroyWindow();
    delete pHintWnd;
    pHintWnd = NULL;
}

int CCChart::LayoutRenderer(CCRect rect)
{
    // The background is drawn once into a bitmap of the client area's size, so the window must
    // already have its final size when the layout runs.
    if (pBackImage) {
        CRect rc;
        GetClientRect(&rc);
        CClientDC dc(this);
        CDC dcMem;
        // The old bitmap has to go first, because a CBitmap can hold only one handle at a time.
        bmpBack.DeleteObject();
        if (bmpBack.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height())
            && dcMem.CreateCompatibleDC(&dc)) {
            CBitmap* pOld = dcMem.SelectObject(&bmpBack);
            pBackImage->Draw(dcMem.m_hDC, 0, 0, (short)rc.Width(), (short)rc.Height(), 0, 0,
                             SRCCOPY, 0);
            // The bitmap is selected out again before dcMem is destroyed, leaving it free for use
            // in another device context.
            dcMem.SelectObject(pOld);
        }
    }
    // Without a group from the caller or the form item, a default one is built with every
    // attribute in the series set and empty format texts.
    if (!pGroup && pData) {
        CCBitSet setGroup(pData->GetAttribCount());
        CCBitSet setSeries(pData->GetAttribCount());
        setSeries.SetAll();
        char achEmpty[1] = "";
        BuildGroups(&setGroup, &setSeries, achEmpty, achEmpty);
    }
    // The hint starts as an empty child rectangle; OnTimer shows it when needed.
    if (pHintWnd && !pHintWnd->m_hWnd)
        pHintWnd->CreateHint(WS_CHILD, CCRect(0, 0, 0, 0), this, kHintId);
    // An unknown kind counts as success: the chart becomes ready but has no renderer, and the
    // switches on nKind fall to their default.
    if (nKind > 6 || nKind < 0)
        return 0;
    MakeRenderer();
    return CreateRenderer(rect);
}

void CCChart::CreateScrollBars(const CCRect& rect)
{
    // The bars lie outside the chart's rectangle and are therefore children of its parent. For a
    // rectangle from 0,0 to 200,100 the vertical bar covers x 200 to 217 and the horizontal one y
    // 100 to 117.
    CWnd* pParent = GetParent();
    if (!pVScroll) {
        // A bar is made only where the caller gave none. The second pointer, pOwnVScroll, marks it
        // for deletion in the destructor.
        CCScrollBar* pBar = new CCScrollBar(0, 100, 10);
        pVScroll = pOwnVScroll = pBar;
        pBar->Create(SBS_VERT, CCRect(rect.right, rect.top, rect.right + 17, rect.bottom), pParent,
                     kVScrollId);
        pVScroll->AddInformWnd(this);
    }
    if (!pHScroll) {
        CCScrollBar* pBar = new CCScrollBar(0, 100, 10);
        pHScroll = pOwnHScroll = pBar;
        pBar->Create(SBS_HORZ, CCRect(rect.left, rect.bottom, rect.right, rect.bottom + 17),
                     pParent, kHScrollId);
        pHScroll->AddInformWnd(this);
    }
}

int CCChart::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // An item chart has no data yet; bReady stays FALSE and OnAttach does the layout.
    if (bItemMode)
        return 0;
    CCRect rect(lpcs->x, lpcs->y, lpcs->x + lpcs->cx, lpcs->y + lpcs->cy);
    if (LayoutRenderer(rect) == -1) {
        CreateScrollBars(rect);
        bReady = FALSE;
        InformOwner(3);
        // Returning -1 from WM_CREATE makes Windows destroy the window, so Create fails. Event 3
        // has been sent by then.
        return -1;
    }
    bReady = TRUE;
    return 0;
}

BOOL CCChart::SetChartKind(int nNewKind)
{
    ASSERT(m_hWnd != NULL);
    nScrollPos = 0;
    // In item mode even the same kind is built anew. The scroll position is reset in either case.
    if (nNewKind == nKind && !bItemMode)
        return FALSE;
    DeleteRenderer();
    nKind = nNewKind;
    CRect rc;
    if (m_hWnd)
        GetClientRect(&rc);
    MakeRenderer();
    CreateRenderer(CCRect(rc));
    // OnPaint draws nothing for kind 3, so only the other kinds need a repaint.
    if (nKind != 3 && m_hWnd)
        Invalidate();
    return TRUE;
}

CCGroupNode* CCChart::BuildGroups(CCBitSet* pGroupAttribs, CCBitSet* pSeriesAttribs,
                                  char* lpstrGroupFormat, char* lpstrRecordFormat)
{
    // The chart owns its group and replaces it on each call, so a pointer to the former group must
    // not be used afterwards.
    delete pGroup;
    pGroup = new CCGroup(this, pData);
    return pGroup->Build(pGroupAttribs, pSeriesAttribs, lpstrGroupFormat, lpstrRecordFormat,
                         bUseColorTable);
}

void CCChart::Refresh()
{
    switch (nKind) {
    case 0: case 4: if (pPieChart) pPieChart->Init(); break;
    case 1: case 5: if (pVBarChart) pVBarChart->Init(); break;
    case 2: case 6: if (pHBarChart) pHBarChart->Init(); break;
    case 3:
        if (pListChart && pListChart->GetList()) {
            // The list is refilled from the data and then given to its list box again. This branch
            // returns early because the chart itself paints nothing for kind 3.
            pListChart->GetList()->Refill();
            if (pListChart->GetListBox())
                pListChart->GetListBox()->SetSource(pListChart->GetList());
        }
        return;
    default: break;
    }
    if (m_hWnd)
        Invalidate();
}

void CCChart::SetSelectedItem(int nRecord)
{
    int nCount = pData ? pData->GetRecordCount() : 0;
    if (nRecord >= nCount)
        _RPTF1(_CRT_WARN, "Item count should be up to %d", nCount);
    // Stored before the window test, so a selection made before the window exists is remembered.
    nSelected = nRecord;
    if (!m_hWnd)
        return;
    if ((nKind == 1 || nKind == 5) && pVBarChart) {
        pVBarChart->SelectItem();
        // Scrolling by 0 moves nothing but draws the view again, which shows the new selection.
        pVBarChart->Scroll(0);
    } else if ((nKind == 2 || nKind == 6) && pHBarChart) {
        pHBarChart->SelectItem();
        pHBarChart->Scroll(0);
    }
}

int CCChart::GetFirstVisible()
{
    // -1 means there is no window. Pie and list charts, which have no such position here, give 0.
    if (!m_hWnd)
        return -1;
    if ((nKind == 1 || nKind == 5) && pVBarChart)
        return pVBarChart->GetFirstVisible();
    if ((nKind == 2 || nKind == 6) && pHBarChart)
        return pHBarChart->GetFirstVisible();
    return 0;
}

BOOL CCChart::HitTest(int x, int y, char* pszHint)
{
    switch (nKind) {
    case 0: case 4: return pPieChart ? pPieChart->HitTest(x, y, pszHint) : FALSE;
    case 1: case 5: return pVBarChart ? pVBarChart->HitTest(x, y, pszHint) : FALSE;
    case 2: case 6: return pHBarChart ? pHBarChart->HitTest(x, y, pszHint) : FALSE;
    default: return FALSE;
    }
}

void CCChart::SetHintStyle(short nNewFont, CCColor clrNewBack, CCColor clrNewText)
{
    nHintFont = nNewFont;
    clrHintBack = clrNewBack;
    clrHintText = clrNewText;
    // The hint takes its style in the constructor, so a change needs a new object. Its window is
    // created again only if there was one; otherwise LayoutRenderer does it later.
    BOOL bHadWindow = pHintWnd && pHintWnd->m_hWnd;
    DestroyHintWnd();
    MakeHintWnd();
    if (bHadWindow)
        pHintWnd->CreateHint(WS_CHILD, CCRect(0, 0, 0, 0), this, kHintId);
}

// ---- listeners and colours ---------------------------------------------------------------

void CCChart::AddInformWnd(CWnd* pTarget, WORD wMask)
{
    AddListener(aInformData, nInformCount, pTarget, wMask);
}

int CCChart::Inform(int nEvent)
{
    SendToMasked(aInformData, nInformCount, CCM_CHARTEVENT, (WORD)nEvent, (LPARAM)this);
    // The result is the number of registered listeners, not of those whose mask matched the event.
    return nInformCount;
}

void CCChart::InformOwner(int nEvent)
{
    // An attached chart reports through its form item. Before an attach and after a detach pItem
    // is NULL, and the chart's own listeners are told instead.
    if (bItemMode && pItem)
        pItem->Inform(nEvent);
    else
        Inform(nEvent);
}

BOOL CCChart::AddColor(COLORREF clr)
{
    // New colours follow those in use: after InitColors the first one goes to index
    // kDefaultColors. A full table refuses more.
    if (nColorCount < 0 || nColorCount >= kColors)
        return FALSE;
    adwColors[nColorCount++] = clr;
    return TRUE;
}

BOOL CCChart::SetColor(int i, COLORREF clr)
{
    if (i < 0 || i >= kColors)
        return FALSE;
    // Overwrites a slot without changing nColorCount, so a later AddColor can still overwrite a
    // slot set beyond the count.
    adwColors[i] = clr;
    return TRUE;
}

COLORREF CCChart::GetColor(int i) const
{
    return i >= 0 && i < kColors ? adwColors[i] : (COLORREF)clrBlack;
}

void CCChart::InitColors()
{
    // The slots after the defaults become 0, which is black as a COLORREF.
    memset(adwColors, 0, sizeof(adwColors));
    memcpy(adwColors, g_adwChartColors, sizeof(g_adwChartColors));
    nColorCount = kDefaultColors;
}

// ---- the scroll bar of a renderer --------------------------------------------------------

int CCChart::GetBarPos(BOOL bVert)
{
    // The bars of a form and the window bars are unrelated pointer types here, so each bar helper
    // picks one pair by bItemMode. A missing bar reads as position 0, and the setters then do
    // nothing.
    if (bItemMode) {
        CCTabScrollBar* p = bVert ? pVScrollItem : pHScrollItem;
        return p ? p->GetPos() : 0;
    }
    CCSuperScrollBar* p = bVert ? pVScroll : pHScroll;
    return p ? p->GetPos() : 0;
}

BOOL CCChart::IsOwnBar(BOOL bVert, LPARAM lBar)
{
    if (bItemMode) {
        CCTabScrollBar* p = bVert ? pVScrollItem : pHScrollItem;
        // The message carries the address of the CCScrollItemData part. The cast is needed because
        // a base class part can lie at another address than the whole object.
        return p && lBar == (LPARAM) static_cast<CCScrollItemData*>(p);
    }
    CCSuperScrollBar* p = bVert ? pVScroll : pHScroll;
    return p && lBar == (LPARAM)p;
}

void CCChart::SetBarRange(BOOL bVert, int nMax, BOOL bReset)
{
    if (bItemMode) {
        if (CCTabScrollBar* p = bVert ? pVScrollItem : pHScrollItem)
            p->SetRange(0, nMax, bReset);
    } else if (CCSuperScrollBar* p = bVert ? pVScroll : pHScroll) {
        p->SetRange(0, nMax, bReset);
    }
}

void CCChart::SetBarPos(BOOL bVert, int nPos)
{
    if (bItemMode) {
        if (CCTabScrollBar* p = bVert ? pVScrollItem : pHScrollItem)
            p->SetPos(nPos, TRUE);
    } else if (CCSuperScrollBar* p = bVert ? pVScroll : pHScroll) {
        p->SetPos(nPos, TRUE, TRUE);
    }
}

void CCChart::SetBarSteps(BOOL bVert, int nLine, int nPage)
{
    if (bItemMode) {
        if (CCTabScrollBar* p = bVert ? pVScrollItem : pHScrollItem) {
            p->SetLineStep(nLine);
            p->SetPageStep(nPage);
        }
    } else if (CCSuperScrollBar* p = bVert ? pVScroll : pHScroll) {
        p->SetLineStep(nLine);
        p->SetPageStep(nPage);
    }
}

// ---- the form item -------------------------------------------------------------------------

LRESULT CCChart::OnAttach(WPARAM, LPARAM lParam)
{
    CCTabChart* pNewItem = (CCTabChart*)lParam;
    ptHint.x = ptHint.y = 0;
    bDragging = bZoomMode = bScrollMode = FALSE;
    pItem = pNewItem;

    pData = pItem->pData;
    nDirection = pItem->nDirection;
    nLang = pItem->nLang;
    // Ownership of the group moves from the item to the chart. The item's pointer is cleared so
    // that the group is not deleted twice; if it was NULL, LayoutRenderer builds a default group.
    delete pGroup;
    pGroup = pItem->pGroup;
    pItem->pGroup = NULL;
    nColorCount = pItem->nColorCount;
    memcpy(adwColors, pItem->adwColors, sizeof(adwColors));
    nFont = pItem->nFont;
    bLogScale = pItem->bLogScale;
    clrBack = pItem->clrBack;
    clrLine = pItem->clrLine;
    clrText = pItem->clrText;
    nHintFont = pItem->nHintFont;
    clrHintText = pItem->clrHintText;
    clrHintBack = pItem->clrHintBack;
    bUseColorTable = pItem->bUseColorTable;
    pBackImage = pItem->pBackImage;
    nBorder = pItem->nBorder;
    bScrollCursor = pItem->bScrollCursor;
    pHScrollItem = pItem->pHScrollItem;
    pVScrollItem = pItem->pVScrollItem;
    bZoomKey = pItem->bZoomKey;
    bZoomCursor = pItem->bZoomCursor;
    hScrollCursor = pItem->hScrollCursor;
    hZoomCursor = pItem->hZoomCursor;
    nKind = pItem->nKind;
    nBarThickness = pItem->nBarThickness;
    nBarDepthPercent = pItem->nBarDepthPercent;
    nDepthPercent = pItem->nDepthPercent;
    bScrollKey = pItem->bScrollKey;
    bGrid = pItem->bGrid;
    nGroupGap = pItem->nGroupGap;
    bFixedGap = pItem->bFixedGap;
    bGroupLabels = pItem->bGroupLabels;
    bValueLabels = pItem->bValueLabels;

    // Must follow the copying above, as the hint takes font, colours, language and cursor when it
    // is constructed. LayoutRenderer then creates its window.
    DestroyHintWnd();
    MakeHintWnd();

    const CCRect& rc = pItem->GetRect();
    // Moved before the layout, which sizes the background bitmap by the client area.
    MoveWindow(&rc, TRUE);
    if (LayoutRenderer(rc) != 0) {
        // After a failure pItem stays set, so a later OnDetach still gives the settings and the
        // group back.
        bReady = FALSE;
        InformOwner(3);
        return 0;
    }

    int nPos = pItem->nScrollPos;
    switch (nKind) {
    case 0: case 4: case 1: case 5: case 2: case 6: {
        if (pPieChart)
            pPieChart->SetScrollPos(nPos);
        if (pVBarChart)
            pVBarChart->SetScrollPos(nPos);
        if (pHBarChart)
            pHBarChart->SetScrollPos(nPos);
        // Only the horizontal bar chart scrolls vertically: kind 6 sets the vertical bar, kind 5
        // the horizontal one.
        SetBarPos(nKind == 2 || nKind == 6, nPos);
        nScrollPos = nPos;
        break;
    }
    case 3:
        if (pListChart && pListChart->GetListBox())
            pListChart->GetListBox()->SelectItem(pItem->nListIndex, 1, 0);
        break;
    default:
        break;
    }
    SetFocus();
    // Set last, so that no paint, mouse move or key reaches a renderer whose scroll position is
    // not yet restored.
    bReady = TRUE;
    return 1;
}

LRESULT CCChart::OnDetach(WPARAM, LPARAM)
{
    KillTimer(kHintTimer);
    if (!pItem)
        return 0;
    pItem->nScrollPos = nScrollPos;
    // The index has to be read before DeleteRenderer, which destroys the list box.
    if (nKind == 3 && pListChart && pListChart->GetListBox())
        pItem->nListIndex = pListChart->GetListBox()->GetCurIndex();
    DeleteRenderer();

    pItem->nDirection = nDirection;
    pItem->nBorder = nBorder;
    pItem->nDepthPercent = nDepthPercent;
    pItem->nGroupGap = nGroupGap;
    pItem->bGrid = bGrid;
    // The group goes back to the item, and the chart drops its pointer so that its destructor
    // leaves it alone.
    pItem->pGroup = pGroup;
    pGroup = NULL;
    pItem->nHintFont = nHintFont;
    pItem->clrHintText = clrHintText;
    pItem->clrHintBack = clrHintBack;
    pItem->nBarThickness = nBarThickness;
    pItem->bLogScale = bLogScale;
    pItem->pBackImage = pBackImage;
    pItem->nColorCount = nColorCount;
    memcpy(pItem->adwColors, adwColors, sizeof(adwColors));
    pItem->pData = pData;
    pItem->nKind = nKind;
    pItem->clrBack = clrBack;
    pItem->clrLine = clrLine;
    pItem->clrText = clrText;
    pItem->bUseColorTable = bUseColorTable;
    pItem->bZoomCursor = bZoomCursor;
    pItem->bScrollCursor = bScrollCursor;
    pItem->hScrollCursor = hScrollCursor;
    pItem->hZoomCursor = hZoomCursor;
    pItem->nBarDepthPercent = nBarDepthPercent;
    pItem->bScrollKey = bScrollKey;
    pItem->bZoomKey = bZoomKey;
    pItem = NULL;
    // Without a renderer there is nothing to paint, hint or drag until the next attach.
    bReady = FALSE;
    // The modes must end here, because OnKeyUp ignores the release of S or Z once bReady is FALSE.
    // The capture is released only if one of them had taken it.
    if (bScrollMode || bZoomMode)
        ReleaseCapture();
    bScrollMode = bZoomMode = bDragging = FALSE;
    return 1;
}

// ---- mouse, hints and keys -------------------------------------------------------------

void CCChart::OnLButtonDown(UINT, CPoint point)
{
    ptDrag = point;
    // The button alone moves nothing: a drag scrolls or zooms only while S or Z is held as well.
    bDragging = TRUE;
    SetFocus();
}

void CCChart::OnLButtonUp(UINT, CPoint)
{
    bDragging = FALSE;
}

void CCChart::ScrollDrag(int x, int y)
{
    switch (nKind) {
    // Pie and vertical bars scroll against the pointer's x: from 100 to 110 gives -10. Horizontal
    // bars follow y, so 10 pixels down gives +10.
    case 0: case 4: if (pPieChart) pPieChart->Scroll(ptDrag.x - x); break;
    case 1: case 5: if (pVBarChart) pVBarChart->Scroll(ptDrag.x - x); break;
    case 2: case 6: if (pHBarChart) pHBarChart->Scroll(y - ptDrag.y); break;
    default: break;
    }
}

void CCChart::ZoomDrag(int x, int y)
{
    int nDelta = 0;
    switch (nKind) {
    case 0: case 4: nDelta = x - ptDrag.x; if (pPieChart) pPieChart->Zoom(nDelta); break;
    case 1: case 5: nDelta = x - ptDrag.x; if (pVBarChart) pVBarChart->Zoom(nDelta); break;
    // Moving up enlarges the value here: from y 80 to 70 gives +10. The other kinds count movement
    // to the right as positive.
    case 2: case 6: nDelta = ptDrag.y - y; if (pHBarChart) pHBarChart->Zoom(nDelta); break;
    default: return;
    }
    // Event 2 is sent only for movement along the axis that zooms.
    if (nDelta != 0)
        InformOwner(2);
}

void CCChart::OnMouseMove(UINT, CPoint point)
{
    if (!bReady)
        return;
    if (bDragging) {
        if (bZoomMode && bZoomKey) {
            ZoomDrag(point.x, point.y);
        } else if (bScrollMode && bScrollKey) {
            ScrollDrag(point.x, point.y);
            nDragScrollPos = nScrollPos;
        }
        // The start moves along with the pointer, so each step passes only the newest distance: x
        // 100, 110, 115 zooms by 10 and then by 5. It is also updated with no mode on, which
        // avoids a jump when a key is pressed mid-drag.
        ptDrag = point;
        return;
    }
    // Windows can send a mouse move although the pointer has not moved. Handling it would wipe the
    // hint just shown and start the delay again.
    if (bZoomMode || bScrollMode || (point.x == ptHint.x && point.y == ptHint.y))
        return;
    // Drawing the view again wipes a hint that is showing.
    switch (nKind) {
    case 0: case 4: if (pPieChart) pPieChart->Scroll(0); break;
    case 1: case 5: if (pVBarChart) pVBarChart->Scroll(0); break;
    case 2: case 6: if (pHBarChart) pHBarChart->Scroll(0); break;
    default: break;
    }
    // Setting a running timer again restarts its delay, so the hint appears only after the pointer
    // has rested. achHint keeps the text until OnTimer shows it.
    if (HitTest(point.x, point.y, achHint))
        SetTimer(kHintTimer, kHintDelay, NULL);
    else
        KillTimer(kHintTimer);
    ptHint = point;
}

void CCChart::OnTimer(UINT_PTR nIDEvent)
{
    // A Windows timer repeats until it is killed; this makes the hint appear once.
    KillTimer(kHintTimer);
    if (nIDEvent != kHintTimer || bScrollMode || bZoomMode || !pHintWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CCRect rcArea(rcClient);
    // With nDirection 1 the bar charts limit the hint to their view rectangle; otherwise it may
    // use the whole client area.
    if (nDirection == 1 && (nKind == 1 || nKind == 5) && pVBarChart)
        pVBarChart->GetViewRect(&rcArea);
    else if (nDirection == 1 && (nKind == 2 || nKind == 6) && pHBarChart)
        pHBarChart->GetViewRect(&rcArea);
    pHintWnd->Show(ptHint.x, ptHint.y, achHint, rcArea, (BYTE)(nBorder & 0xFF));
}

BOOL CCChart::PreTranslateMessage(MSG* pMsg)
{
    // A TRUE result ends the message's handling, so the focused window never gets the key. The low
    // word of lParam is the repeat count, the high word the key flags.
    if (pMsg->message == WM_KEYDOWN)
        return OnKeyDown((UINT)pMsg->wParam, LOWORD(pMsg->lParam), HIWORD(pMsg->lParam));
    if (pMsg->message == WM_KEYUP)
        return OnKeyUp((UINT)pMsg->wParam);
    return FALSE;
}

BOOL CCChart::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!bReady)
        return FALSE;
    switch (nChar) {
    case VK_TAB:
        // With lParam 0, WM_NEXTDLGCTL takes wParam as the direction: 1 is the previous control, 0
        // the next. It is posted so that the focus changes after this key has been handled.
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return TRUE;
    case VK_ESCAPE:
        // Left unhandled so that a dialog around the chart can still act on Escape.
        return FALSE;
    case 'S':
        // The two modes exclude each other. The key is swallowed even when its mode is refused.
        if (bZoomMode || !bScrollKey)
            return TRUE;
        bScrollMode = TRUE;
        if (bScrollCursor)
            hOldCursor = ::SetCursor(hScrollCursor);
        // The capture keeps mouse moves coming while the pointer is outside the chart.
        SetCapture();
        return TRUE;
    case 'Z':
        if (bScrollMode || !bZoomKey)
            return TRUE;
        bZoomMode = TRUE;
        if (bZoomCursor)
            hOldCursor = ::SetCursor(hZoomCursor);
        SetCapture();
        return TRUE;
    default:
        break;
    }
    BOOL bVert;
    switch (nKind) {
    case 0: case 1: case 4: case 5: bVert = FALSE; break;
    case 2: case 6: bVert = TRUE; break;
    // In a list chart other keys pass on to the list box, which OnSetFocus has given the focus.
    default: return FALSE;
    }
    // Remaining keys go to the bar along which this kind scrolls, and count as handled even if
    // there is none.
    if (bItemMode) {
        if (CCTabScrollBar* p = bVert ? pVScrollItem : pHScrollItem)
            p->HandleKey(nChar, nRepCnt, nFlags);
    } else if (CCSuperScrollBar* p = bVert ? pVScroll : pHScroll) {
        p->PostKeyDown(nChar, nRepCnt, nFlags);
    }
    return TRUE;
}

void CCChart::EndDragMode(BOOL bZoom)
{
    // OnKeyUp calls this only while the mode is on, so the release of the capture answers the
    // SetCapture made in OnKeyDown.
    if (bZoom ? bZoomCursor : bScrollCursor)
        ::SetCursor(hOldCursor);
    ReleaseCapture();
    if (bZoom)
        bZoomMode = FALSE;
    else
        bScrollMode = FALSE;
}

BOOL CCChart::OnKeyUp(UINT nChar)
{
    if (!bReady)
        return FALSE;
    if (nChar == 'S') {
        if (!bZoomMode && bScrollKey && bScrollMode)
            EndDragMode(FALSE);
        return TRUE;
    }
    if (nChar == 'Z') {
        if (!bScrollMode && bZoomKey && bZoomMode)
            EndDragMode(TRUE);
        return TRUE;
    }
    return FALSE;
}

// ---- other messages ------------------------------------------------------------------

void CCChart::OnPaint()
{
    // Made even when the chart is not ready: it validates the update region, without which Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!bReady)
        return;
    switch (nKind) {
    case 0: case 4: if (pPieChart) pPieChart->Paint(); break;
    case 1: case 5: if (pVBarChart) pVBarChart->Paint(); break;
    case 2: case 6: if (pHBarChart) pHBarChart->Paint(); break;
    default: break;
    }
}

void CCChart::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // A list chart is used through its list box, so the focus is passed on to it.
    if (nKind == 3 && pListChart && pListChart->GetListBox()
        && pListChart->GetListBox()->m_hWnd)
        pListChart->GetListBox()->SetFocus();
}

LRESULT CCChart::OnScrollMsg(WPARAM wParam, LPARAM lParam)
{
    UINT nCode = (UINT)wParam;
    switch (nKind) {
    case 0: case 4: return pPieChart ? pPieChart->OnScrollBar(nCode, lParam) : 0;
    case 1: case 5: return pVBarChart ? pVBarChart->OnScrollBar(nCode, lParam) : 0;
    case 2: case 6: return pHBarChart ? pHBarChart->OnScrollBar(nCode, lParam) : 0;
    case 3: return pListChart ? pListChart->OnScrollBar(nCode, lParam) : 0;
    default: return 0;
    }
}

LRESULT CCChart::OnListEvent(WPARAM wParam, LPARAM)
{
    // Only event 8 is acted on: it sets the vertical bar to the list's current index.
    if (wParam != 8 || !pListChart || !pListChart->GetListBox())
        return 0;
    int nIndex = pListChart->GetListBox()->GetCurIndex();
    SetBarPos(TRUE, nIndex);
    return 0;
}

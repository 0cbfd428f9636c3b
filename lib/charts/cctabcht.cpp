// cctabcht.cpp - the chart form item: settings kept while hidden, forwarded to the borrowed
// chart window while shown.
#include "cctabcht.h"
#include "ccchart.h"
#include "ccitmbnk.h"
#include "cctabbtn.h"

#include <string.h>

namespace {

// Stands for a chart on a form whether or not it has a window at the moment. The constructor
// registers MakeChart as the factory for the chart kind, Attach gets a window and hands it this
// item, and Detach tells the window to let go before releasing it. Calls that test pWnd go to the
// CCChart when there is one; otherwise they use the item's own fields, or do nothing where a live
// chart is needed.
CWnd* MakeChart(CWnd* pParent, UINT nId)
{
    CCChart* pChart = new CCChart;
    if (!pChart->Create(0, CRect(-100, -100, 10, 10), pParent, nId)) {
        delete pChart;
        return NULL;
    }
    return pChart;
}

} // namespace

CCTabChart::CCTabChart(CCSuperItemBank* pBank, CCRect rc, CCChartSuperData* pSource, int nNewKind,
                       CCTabScrollBar* pHBar, CCTabScrollBar* pVBar, short nNewFont,
                       CCColor clrNewLine, CCColor clrNewText, CCColor clrNewBack, int nLanguage,
                       int nNewId)
    : CCTabItem(pBank, rc, NULL, nNewId, NULL), bGrid(FALSE), bGroupLabels(TRUE),
      bLogScale(FALSE), bValueLabels(TRUE), bUseColorTable(TRUE), bScrollKey(TRUE),
      bScrollCursor(FALSE), bFixedGap(FALSE), bZoomKey(TRUE), bZoomCursor(FALSE), nBorder(0),
      pData(pSource), nKind(nNewKind), clrBack(clrNewBack), clrLine(clrNewLine),
      clrHintBack(clrBlack), clrHintText(clrWhite), clrText(clrNewText), nDirection(0),
      pGroup(NULL), pBackImage(NULL), nLang(nLanguage), pHScrollItem(pHBar),
      pVScrollItem(pVBar), hScrollCursor(NULL), hZoomCursor(NULL), nBarThickness(50),
      nFont(nNewFont), nDepthPercent(40), nGroupGap(-1), nHintFont(nLanguage == 2 ? 0 : 90),
      nColorCount(0), nBarDepthPercent(50), nListIndex(0), nScrollPos(0)
{
    // The check lets later chart items reuse the registration made by an earlier one.
    if (!CCItemBank::IsKindRegistered(kKind))
        CCItemBank::RegisterKind(kKind, MakeChart);
    // The colour array is not in the initializer list, so it holds no usable values until this
    // call.
    InitColors();
    if (pHScrollItem) {
        pHScrollItem->SetPageStep(0);
        pHScrollItem->AddInformItem(this);
    }
    if (pVScrollItem) {
        pVScrollItem->SetPageStep(0);
        pVScrollItem->AddInformItem(this);
    }
    bTabStop = TRUE;
}

CCTabChart::~CCTabChart()
{
    // Attach gave the window a pointer to this item, so the window has to let go of it before the
    // item is destroyed.
    if (pWnd)
        Detach();
    delete pGroup;
}

BOOL CCTabChart::Attach(CWnd* pParent)
{
    if (!CreateWnd(pParent))
        return FALSE;
    return (BOOL)pWnd->SendMessage(CCM_ATTACH, 0, (LPARAM)this);
}

BOOL CCTabChart::Detach()
{
    // The message has to come before ReleaseWnd, while the item still holds the window.
    if (pWnd)
        pWnd->SendMessage(CCM_DETACH, 0, 0);
    ReleaseWnd();
    return TRUE;
}

void CCTabChart::Inform(int nEvent)
{
    listeners.Send(CCM_CHARTEVENT, nEvent, (LPARAM)this, FALSE);
}

CCGroupNode* CCTabChart::BuildGroups(CCBitSet* pGroupAttribs, CCBitSet* pSeriesAttribs,
                                     char* lpstrGroupFormat, char* lpstrRecordFormat)
{
    if (pWnd)
        return GetChart()->BuildGroups(pGroupAttribs, pSeriesAttribs, lpstrGroupFormat,
                                       lpstrRecordFormat);
    // With no window the item owns its CCGroup: each call replaces the previous one, and the
    // destructor deletes the last.
    delete pGroup;
    pGroup = new CCGroup(this, pData);
    return pGroup->Build(pGroupAttribs, pSeriesAttribs, lpstrGroupFormat, lpstrRecordFormat,
                         bUseColorTable);
}

void CCTabChart::Refresh()
{
    if (pWnd)
        GetChart()->Refresh();
}

void CCTabChart::SetSelectedItem(int nRecord)
{
    // Without a window the selection is dropped, not stored for the next Attach.
    if (pWnd)
        GetChart()->SetSelectedItem(nRecord);
}

int CCTabChart::GetFirstVisible()
{
    return pWnd ? GetChart()->GetFirstVisible() : -1;
}

int CCTabChart::Print(CDC* pDC, int nLength, CCRect rcMargins, char* lpstrTitle, char* lpstrMiddle)
{
    if (!pWnd)
        return 0;
    GetChart()->Print(pDC, nLength, rcMargins, lpstrTitle, lpstrMiddle);
    // 1 means that a window was there and was asked to print, not that the printing succeeded.
    return 1;
}

BOOL CCTabChart::SetChartKind(int nNewKind)
{
    nKind = nNewKind;
    // The list index and scroll position go back to the start in the item even while a window is
    // attached.
    nListIndex = 0;
    nScrollPos = 0;
    // FALSE without a window does not mean the kind was refused; it is already stored above.
    return pWnd ? GetChart()->SetChartKind(nNewKind) : FALSE;
}

// ---- colour table ----

BOOL CCTabChart::AddColor(COLORREF clr)
{
    if (pWnd)
        return GetChart()->AddColor(clr);
    // nColorCount is also the next free slot, so a full table refuses the colour and stays
    // unchanged.
    if (nColorCount < 0 || nColorCount >= CCChart::kColors)
        return FALSE;
    adwColors[nColorCount++] = clr;
    return TRUE;
}

BOOL CCTabChart::SetColor(int i, COLORREF clr)
{
    if (pWnd)
        return GetChart()->SetColor(i, clr);
    // The limit is the table's capacity, not the count, and the count does not move: with 3
    // colours, setting index 5 leaves 3, and the next AddColor fills index 3.
    if (i < 0 || i >= CCChart::kColors)
        return FALSE;
    adwColors[i] = clr;
    return TRUE;
}

COLORREF CCTabChart::GetColor(int i)
{
    if (pWnd)
        return GetChart()->GetColor(i);
    // Slots past the count are readable too; an index outside the table gives black.
    return i >= 0 && i < CCChart::kColors ? adwColors[i] : (COLORREF)clrBlack;
}

void CCTabChart::ClearColors()
{
    if (pWnd)
        GetChart()->ClearColors();
    else
        nColorCount = 0;
}

void CCTabChart::InitColors()
{
    // Zeroing first gives the slots after the default colours a defined value.
    memset(adwColors, 0, sizeof(adwColors));
    memcpy(adwColors, g_adwChartColors, sizeof(g_adwChartColors));
    // The count is set apart from the copied size, so kDefaultColors and the length of
    // g_adwChartColors have to change together.
    nColorCount = CCChart::kDefaultColors;
}

int CCTabChart::GetColorCount()
{
    return pWnd ? GetChart()->GetColorCount() : nColorCount;
}

// ---- setters: attached, straight into the window; the ones the window does not give back
// on detach go into the item as well ----

void CCTabChart::SetBorder(int n)
{
    if (pWnd) GetChart()->nBorder = n; else nBorder = n;
}

void CCTabChart::SetDirection(int n)
{
    nDirection = n;
    if (pWnd)
        GetChart()->nDirection = n;
}

void CCTabChart::SetDepthPercent(int n)
{
    if (pWnd) GetChart()->nDepthPercent = n; else nDepthPercent = n;
}

void CCTabChart::SetGrid(BOOL b)
{
    if (pWnd) GetChart()->bGrid = b; else bGrid = b;
}

void CCTabChart::SetGroupGap(int n)
{
    nGroupGap = n;
    // The flag marks the gap as chosen by the caller; a new item starts with -1 and the flag off.
    bFixedGap = TRUE;
    if (pWnd) {
        GetChart()->nGroupGap = n;
        GetChart()->bFixedGap = TRUE;
    }
}

void CCTabChart::SetHintStyle(short nNewFont, CCColor clrNewBack, CCColor clrNewText)
{
    if (pWnd) {
        GetChart()->SetHintStyle(nNewFont, clrNewBack, clrNewText);
        return;
    }
    nHintFont = nNewFont;
    clrHintBack = clrNewBack;
    clrHintText = clrNewText;
}

void CCTabChart::SetBarThickness(int n)
{
    if (pWnd) GetChart()->nBarThickness = n; else nBarThickness = n;
}

void CCTabChart::SetBackImage(CCImage* pImage)
{
    // Only the pointer is kept and the item's destructor does not delete the image, so the caller
    // has to keep it alive while it is in use.
    if (pWnd) GetChart()->pBackImage = pImage; else pBackImage = pImage;
}

void CCTabChart::SetLabels(BOOL bValues, BOOL bGroups)
{
    bValueLabels = bValues;
    bGroupLabels = bGroups;
    if (pWnd) {
        GetChart()->bValueLabels = bValues;
        GetChart()->bGroupLabels = bGroups;
    }
}

void CCTabChart::SetLogScale(BOOL b)
{
    if (pWnd) GetChart()->bLogScale = b; else bLogScale = b;
}

void CCTabChart::SetBarDepthPercent(int n)
{
    if (pWnd) GetChart()->nBarDepthPercent = n; else nBarDepthPercent = n;
}

void CCTabChart::SetUseColorTable(BOOL b)
{
    if (pWnd) GetChart()->bUseColorTable = b; else bUseColorTable = b;
}

void CCTabChart::SetScrollKey(BOOL b)
{
    if (pWnd) GetChart()->bScrollKey = b; else bScrollKey = b;
}

void CCTabChart::SetScrollCursor(HCURSOR h)
{
    if (pWnd) {
        GetChart()->hScrollCursor = h;
        // The flag records that a cursor was given, so even a NULL handle passed here differs from
        // the initial state, where the handle is NULL and the flag off.
        GetChart()->bScrollCursor = TRUE;
    } else {
        hScrollCursor = h;
        bScrollCursor = TRUE;
    }
}

void CCTabChart::SetZoomKey(BOOL b)
{
    if (pWnd) GetChart()->bZoomKey = b; else bZoomKey = b;
}

void CCTabChart::SetZoomCursor(HCURSOR h)
{
    if (pWnd) {
        GetChart()->hZoomCursor = h;
        GetChart()->bZoomCursor = TRUE;
    } else {
        hZoomCursor = h;
        bZoomCursor = TRUE;
    }
}

// cctabrad.cpp - the radio-strip and picture-map form items.
#include "cctabrad.h"
#include "cctabbtn.h"
#include "ccmap.h"
#include "ccradbtn.h"
#include "ccsprlng.h"
#include "cctoltip.h"

#include <string.h>

namespace {

// The item's name is the profile section and these are entries in it, so two items with the same
// name would share the stored values. An item without a name stores nothing.
const char s_szCurItem[] = "CurItem";
const char s_szDeltaV[] = "DeltaV";
const char s_szDeltaH[] = "DeltaH";
const UINT s_nStripTimer = 200;   // the strip's animation

} // namespace

// ---- radio strip ----

CCTabRadioBtn::CCTabRadioBtn(CCSuperItemBank* pBank, CCRect rc, LPCSTR lpszName,
                             CCImage* pFaceStrip, CCImage* pBackStrip, short nGroup,
                             short nOptions, short nGridRows, short nGridColumns,
                             BOOL bRightToLeft, short nFontNo, int nId, BOOL bCycleOnClick,
                             BOOL bAnimated, char* lpszToolText, short nDefault)
    : CCTabItem(pBank, rc, lpszName, nId, lpszToolText), nGroupId(nGroup)
{
    bTabStop = FALSE;
    bAnimate = bAnimated;
    bRtl = bRightToLeft;
    bCycle = bCycleOnClick;
    bNotify = FALSE;
    pImage = pFaceStrip;
    pImageFocus = pBackStrip;
    nColumns = nGridColumns;
    nOptionCount = nOptions;
    nRows = nGridRows;
    nFont = nFontNo;
    // Room for three labels to start with; AddString grows the array past that, and
    // nOptionTextCount tells how many are really there.
    arOptionText.SetSize(3);
    nCurItem = nDefault;
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName())
        nCurItem = (short)pApp->GetProfileInt(GetName(), s_szCurItem, nDefault);
    // A stored option the strip would refuse (a damaged profile, or a strip made with fewer
    // options since) gives way to the default, so the item and its strip agree.
    if (nCurItem < 0 || nCurItem >= nOptionCount)
        nCurItem = nDefault;
}

CCTabRadioBtn::~CCTabRadioBtn()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName())
        pApp->WriteProfileInt(GetName(), s_szCurItem, nCurItem);
    // Counts by nOptionTextCount, not by the array size, because the array starts with three slots
    // whether or not AddString has filled them. The strings are this item's own copies.
    for (int i = 0; i < nOptionTextCount; i++)
        delete[] arOptionText[i];
}

BOOL CCTabRadioBtn::Attach(CWnd* pParent)
{
    rc = rect;
    // The cast picks the CCRadioItemData part of the object. An LPARAM carries no type, so the
    // address must already be the one the strip will read as that base.
    BOOL bResult = AttachWith(pParent, (LPARAM)static_cast<CCRadioItemData*>(this));
    // A change noted by SetCurItem while detached is dropped once the strip has taken the record.
    // If the attach fails the note stays for the next try.
    if (bResult)
        bNotify = FALSE;
    return bResult;
}

BOOL CCTabRadioBtn::Detach()
{
    // The strip keeps its link to the item until it is lent again: an animation still running
    // must not step on into an item that may be gone by then.
    if (pWnd)
        pWnd->KillTimer(s_nStripTimer);
    ReleaseWnd();
    return TRUE;
}

// Takes 0 to nOptionCount - 1: with four options, 3 is accepted and 4 is ignored, as is the option
// already current. Without a strip the change is only flagged in bNotify. The listeners are not
// called from here.
void CCTabRadioBtn::SetCurItem(short nItem)
{
    if (nItem == nCurItem || nItem < 0 || nItem >= nOptionCount)
        return;
    nCurItem = nItem;
    if (pWnd)
        ((CCRadioBtn*)pWnd)->SetCurItem(nItem, TRUE);
    else
        bNotify = TRUE;
}

void CCTabRadioBtn::AddString(LPCSTR lpszText)
{
    // The copy lets the caller reuse or free its buffer at once; the destructor deletes it. Null
    // is not accepted, since strlen reads the text straight away.
    char* pCopy = new char[strlen(lpszText) + 1];
    strcpy(pCopy, lpszText);
    arOptionText.SetAtGrow(nOptionTextCount++, pCopy);
}

void CCTabRadioBtn::Inform()
{
    // The WORD cast keeps the sign of the short from spreading into the upper half of WPARAM. The
    // group id lets one listener serve several strips.
    listeners.Send(CCM_RADIOCHANGE, (WPARAM)(WORD)nCurItem, (LPARAM)nGroupId, FALSE);
}

// ---- picture map ----

CCTabMap::CCTabMap(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rc, CCImage* pPicture,
                   CCTabScrollBar* pHScroll, CCTabScrollBar* pVScroll, short nFontNo,
                   int nLanguage, int nId)
    : CCTabItem(pBank, rc, lpszName, nId, NULL)
{
    pImage = pPicture;
    pHScrollItem = pHScroll;
    pVScrollItem = pVScroll;
    nFont = nFontNo;
    nLang = nLanguage;
    clrBack = RGB(255, 255, 255);
    // Both bars are optional. The map registers itself with each one given, so that it is among
    // the items the bar informs.
    if (pHScroll)
        pHScroll->AddInformItem(this);
    if (pVScroll)
        pVScroll->AddInformItem(this);
    arRegions.SetSize(3);
    // Without a language object the tip window is made with language 2. The item owns it from here
    // to its destructor, across attaches, so the region tips outlast the map window.
    pToolTip = new CCToolTip(94, 0, g_pSuperLang ? g_pSuperLang->GetLang() : 2, FALSE);
    pToolTip->SetFonts(89, 0);
    pToolTip->SetDelayTime(1, 700);
    pToolTip->SetDelayTime(2, 2000);
    pToolTip->SetDelayTime(3, 1000);
}

CCTabMap::~CCTabMap()
{
    delete pToolTip;
}

BOOL CCTabMap::Attach(CWnd* pParent)
{
    if (!CreateWnd(pParent))
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName()) {
        // Read before CCM_ATTACH goes out, because the record sent with that message must already
        // hold the offsets. A missing entry gives 0.
        nVOffset = (short)pApp->GetProfileInt(GetName(), s_szDeltaV, 0);
        nHOffset = (short)pApp->GetProfileInt(GetName(), s_szDeltaH, 0);
    }
    rc = rect;
    pWnd->SendMessage(CCM_ATTACH, 0, (LPARAM)static_cast<CCMapItemData*>(this));
    return TRUE;
}

BOOL CCTabMap::Detach()
{
    if (pWnd)
        pWnd->SendMessage(CCM_DETACH, 0, 0);
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName()) {
        pApp->WriteProfileInt(GetName(), s_szDeltaV, nVOffset);
        pApp->WriteProfileInt(GetName(), s_szDeltaH, nHOffset);
    }
    // Comes last: CCM_DETACH above still needs pWnd.
    ReleaseWnd();
    return TRUE;
}

BOOL CCTabMap::AddRegion(const CCRect& rcRegion, LPCSTR lpszTip)
{
    CCRect rcCopy(rcRegion);
    // The count goes up here, before AddTool uses it, so tool ids run one ahead of array indexes:
    // the first region sits at index 0 and has tool id 1.
    arRegions.SetAtGrow(nRegionCount++, rcCopy);
    pToolTip->AddTool(NULL, lpszTip, &rcCopy, nRegionCount);
    return TRUE;
}

void CCTabMap::SetImage(CCImage* pPicture)
{
    pImage = pPicture;
    // Removes ids 1 to nRegionCount, the ones AddRegion gave out. This must run before the count
    // is cleared, or the old tips would stay over the new picture.
    for (int i = 1; i <= nRegionCount; i++)
        pToolTip->DelTool(NULL, i);
    arRegions.SetSize(3);
    nRegionCount = 0;
    nVOffset = nHOffset = 0;
    if (pWnd)
        ((CCMap*)pWnd)->SetImage(pPicture);
}

void CCTabMap::ShowImage(BOOL bShow)
{
    bShowImage = (BYTE)bShow;
    if (pWnd)
        ((CCMap*)pWnd)->ShowImage(bShow);
}

BOOL CCTabMap::CenterOn(int x, int y)
{
    // Nothing is remembered for a later attach; FALSE tells the caller that the request had no
    // effect.
    if (!pWnd)
        return FALSE;
    ((CCMap*)pWnd)->CenterOn(x, y);
    return TRUE;
}

void CCTabMap::Inform(WORD nEvent)
{
    listeners.Send(CCM_MAPEVENT, nEvent, (LPARAM)this, TRUE);
}

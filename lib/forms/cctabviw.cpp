// cctabviw.cpp - the text-view form item's state: construction, the exchange with the view on
// attach and detach, the profile keys, copying between items, annotations, listeners, source.
#include "cctabviw.h"
#include "cctabbtn.h"
#include "ccitmbnk.h"
#include "ccfntman.h"
#include "cclstpar.h"
#include "ccparag.h"
#include "ccview.h"

#include <crtdbg.h>

namespace {

// The profile keys, in the order they are read and written.
const char* const s_aszKeys[12] = {
    "FirstParag",        "FirstLine",
    "StartSelParagAddr", "StartSelParagNo", "StartSelAbsChNo", "StartSelChNo", "StartSelLineNo",
    "EndSelParagAddr",   "EndSelParagNo",   "EndSelAbsChNo",   "EndSelChNo",   "EndSelLineNo",
};

// The five profile fields of a selection position, in key order.
int* PosField(CCVPos& pos, int i)
{
    // The order must match the key table, where the start fields begin at key 2 and the end fields
    // at key 7: i = 2 is nAbsChNo, stored under key 4 or key 9. i must be 0 to 4; it is not
    // checked.
    int* apn[5] = {&pos.nParagAddr, &pos.nParagNo, &pos.nAbsChNo, &pos.nChNo, &pos.nLineNo};
    return apn[i];
}

} // namespace

// The paragraph source stays the caller's and must outlive its use here. pOwnSource is null, so
// the destructor deletes no source and SetListSource does nothing on such an item. nKey becomes
// the key that the LoadItemAnnotations and SaveItemAnnotations calls use.
CCTabView::CCTabView(CCItemBank* pItemBank, CCRect rc, LPCSTR lpszName, CCParagraph* pParagSource,
                     CCTabScrollBar* pScrollBar, int nBorderStyle, int nItemId, short nKey)
    : CCTabItem(pItemBank, rc, lpszName, nItemId, NULL), pScrollItem(pScrollBar),
      pOwnSource(NULL), nDocKey(nKey)
{
    nBorder = nBorderStyle;
    pSource = pParagSource;
    pList = NULL;
    _ASSERTE(pScrollBar != NULL);
    state.SetViewSize(rc.Width(), rc.Height());
    Init();
}

CCTabView::CCTabView(CCItemBank* pItemBank, CCRect rc, LPCSTR lpszName, CCSuperList* pStrList,
                     CCTabScrollBar* pScrollBar, int nBorderStyle, int nItemId)
    : CCTabItem(pItemBank, rc, lpszName, nItemId, NULL), pScrollItem(pScrollBar),
      pOwnSource(NULL), nDocKey(0)
{
    nBorder = nBorderStyle;
    pList = pStrList;
    _ASSERTE(pScrollBar != NULL);
    // pSource and pOwnSource name the same object; only pOwnSource is deleted, so a later
    // SetSource can replace pSource without leaking the list source.
    pOwnSource = new CCListParag(pStrList);
    pSource = pOwnSource;
    state.SetViewSize(rc.Width(), rc.Height());
    // Must follow the assignment of pSource: Init counts its paragraphs for the scroll range and
    // for checking the stored positions.
    Init();
}

CCTabView::~CCTabView()
{
    SaveState();
    delete pOwnSource;
}

void CCTabView::Init()
{
    dm.SetSource(pSource);
    dm.SetFontManager(g_pFontManager);
    bBackPlainCurParag = bBackPlainCodes = bTransition = FALSE;
    bEnterSense = bRestore = bSelectEnabled = bCaretEnabled = TRUE;
    hSense0Cursor = hSense1Cursor = hSense2Cursor = hSense3Cursor = NULL;
    pMark1Image = pMark16Image = pMark2Image = NULL;
    pBackImage = NULL;
    pProgressItem = NULL;
    nIterIdx = nExtractParag = -1;
    clrIteration = clrBlack;
    ptBackImage = CPoint(0, 0);
    arListeners.RemoveAll();
    info.SetFontManager(g_pFontManager);
    state.SetFontManager(g_pFontManager);
    pShapeRgn = NULL;
    nCurSense = 0;
    nTextOffsetY = 0;
    BindScrollBar();
    LoadState();
    // All eight counters start at 1, so the first id handed out is not 0. Both arrays travel in
    // the annotation file's header.
    for (int i = 0; i < 4; i++)
        anNextId[i] = anMoreIds[i] = 1;
    // The caret is not among the profile keys, so a new item starts with it at the beginning of
    // the text.
    cvCaret.nAbsChNo = cvCaret.nChNo = cvCaret.nLineNo = cvCaret.nParagNo = 0;
    // Until SetCopyFlags narrows it, CopyFrom with one argument takes every part.
    cfCopy = CCViewCopyFlags(TRUE);
}

// The bar's range follows the source, and the bar's scroll messages reach the view through us.
void CCTabView::BindScrollBar()
{
    if (!pScrollItem)
        return;
    SetBarRange(TRUE);
    pScrollItem->AddInformItem(this);
}

void CCTabView::SetBarRange(BOOL bReset)
{
    if (!pScrollItem)
        return;
    int nCount = pSource ? pSource->GetParagCount() : 0;
    // The range is that of paragraph indexes: 10 paragraphs give 0 to 9. One paragraph, none, or
    // no source all give 0 to 0, never a negative end.
    pScrollItem->SetRange(0, nCount > 1 ? nCount - 1 : 0, bReset);
}

CCView* CCTabView::View()
{
    return (CCView*)GetWnd();
}

CCScrollItemData* CCTabView::GetScrollItem()
{
    return pScrollItem;
}

CWnd* CCTabView::GetProgressWnd()
{
    return pProgressItem ? pProgressItem->GetWnd() : NULL;
}

// ---- profile ----

void CCTabView::LoadState()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName()) {
        liFirst.nParagNo = (int)pApp->GetProfileInt(GetName(), s_aszKeys[0], 0);
        liFirst.nLineNo = (int)pApp->GetProfileInt(GetName(), s_aszKeys[1], 0);
        for (int i = 0; i < 5; i++)
            *PosField(posSelStart, i) = (int)pApp->GetProfileInt(GetName(), s_aszKeys[2 + i], -1);
        for (int i = 0; i < 5; i++)
            *PosField(posSelEnd, i) = (int)pApp->GetProfileInt(GetName(), s_aszKeys[7 + i], -1);
    }
    // With no source or an empty one the count is 0, so even paragraph 0 fails the test below and
    // everything is reset.
    int nCount = pSource ? pSource->GetParagCount() : 0;
    BOOL bBad = FALSE;
    // A stored first paragraph of 12 in a source of 10 sends the view to the top and, through
    // bBad, drops the selection too. The line number is not tested.
    if (liFirst.nParagNo < 0 || liFirst.nParagNo >= nCount) {
        liFirst = CCLineInfo(0, 0);
        bBad = TRUE;
    }
    // Only the upper end is tested, so the -1 read for a missing key passes as no selection.
    if (posSelStart.nParagNo >= nCount || posSelEnd.nParagNo >= nCount)
        bBad = TRUE;
    // One valid end without the other is no selection, so both are dropped.
    if (posSelStart.IsValid() != posSelEnd.IsValid())
        bBad = TRUE;
    if (bBad) {
        posSelStart.Reset();
        posSelEnd.Reset();
    }
}

void CCTabView::SaveState()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !GetName())
        return;
    pApp->WriteProfileInt(GetName(), s_aszKeys[0], liFirst.nParagNo);
    pApp->WriteProfileInt(GetName(), s_aszKeys[1], liFirst.nLineNo);
    for (int i = 0; i < 5; i++)
        pApp->WriteProfileInt(GetName(), s_aszKeys[2 + i], *PosField(posSelStart, i));
    for (int i = 0; i < 5; i++)
        pApp->WriteProfileInt(GetName(), s_aszKeys[7 + i], *PosField(posSelEnd, i));
}

// ---- attach and detach ----

BOOL CCTabView::Attach(CWnd* pParent)
{
    rc = rect;
    // The view restores what the record holds only when asked to.
    bSavedState = bRestore;
    // The item has two bases and an LPARAM has no type; the cast sends the address of the
    // CCViewItemData part, which is what the view reads.
    return AttachWith(pParent, (LPARAM) static_cast<CCViewItemData*>(this));
}

BOOL CCTabView::Detach()
{
    return DetachWith((LPARAM) static_cast<CCViewItemData*>(this));
}

// ---- copying ----

void CCTabView::CopyFrom(const CCTabView* pOtherItem, CCViewCopyFlags flags)
{
    // The other item is const to the caller, but its view must write into its record, hence the
    // cast.
    CCTabView* pOther = const_cast<CCTabView*>(pOtherItem);
    if (!pOther || pOther == this)
        return;
    // Makes the other view write its live state back into its record; otherwise the copies below
    // would take what was there at its last attach. The other item keeps its window.
    if (pOther->GetWnd())
        pOther->GetWnd()->SendMessage(CCM_DETACH, 0, (LPARAM) static_cast<CCViewItemData*>(pOther));
    if (flags.bCurSense)
        nCurSense = pOther->nCurSense;
    if (flags.bCaretEnabled)
        bCaretEnabled = pOther->bCaretEnabled;
    if (flags.bSelectEnabled)
        bSelectEnabled = pOther->bSelectEnabled;
    if (flags.bBorder)
        nBorder = pOther->nBorder;
    if (flags.bState) {
        state.Copy(pOther->state);
        // Ties the copied state to this item's own info, so that it does not depend on the other
        // item's.
        state.SetInfo(&info);
    }
    if (flags.bInfo)
        info = pOther->info;
    // The counter slots are 0 for kind 1 marks, 1 for kind 2, 2 for highlights and 3 for kind 16.
    // A counter should travel with its list, or new ids may repeat copied ones.
    if (flags.bMark1Id)
        anNextId[0] = pOther->anNextId[0];
    if (flags.bHilitId)
        anNextId[2] = pOther->anNextId[2];
    if (flags.bMark2Id)
        anNextId[1] = pOther->anNextId[1];
    if (flags.bMark16Id)
        anNextId[3] = pOther->anNextId[3];
    if (flags.bSelEnd)
        posSelEnd = pOther->posSelEnd;
    if (flags.bSelStart)
        posSelStart = pOther->posSelStart;
    if (flags.bMarks1)
        arMark1.Copy(pOther->arMark1);
    if (flags.bMarks16)
        arMark16.Copy(pOther->arMark16);
    if (flags.bMarks2)
        arMark2.Copy(pOther->arMark2);
    if (flags.bHilits)
        arHilit.Copy(pOther->arHilit);
    // Paragraph numbers mean nothing in another text. If either source is null the two count as
    // different.
    BOOL bSameBase = pSource && pOther->pSource && pSource->GetBase() == pOther->pSource->GetBase();
    if (flags.bFirstLine && bSameBase)
        liFirst = pOther->liFirst;
    if (flags.bCaret && bSameBase)
        cvCaret = pOther->cvCaret;
    // The view holds its own working copy of the state. Handing the record over again makes it
    // show what was copied, and keeps its next detach from writing the old state back.
    if (GetWnd()) {
        bSavedState = bRestore;
        GetWnd()->SendMessage(CCM_ATTACH, 0, (LPARAM) static_cast<CCViewItemData*>(this));
    }
}

// ---- annotations ----

const CCVPosIdArray& CCTabView::GetKeptMarks(int nKind) const
{
    // Any kind other than 16 and 2 gets the kind 1 list.
    return nKind == ANN_MARK16 ? arMark16 : nKind == ANN_MARK2 ? arMark2 : arMark1;
}

void CCTabView::KeptToManager(WORD wKinds)
{
    if (wKinds & ANN_MARK1)
        dm.GetMarks(ANN_MARK1).Copy(arMark1);
    if (wKinds & ANN_MARK16)
        dm.GetMarks(ANN_MARK16).Copy(arMark16);
    if (wKinds & ANN_MARK2)
        dm.GetMarks(ANN_MARK2).Copy(arMark2);
    if (wKinds & ANN_HILIT)
        dm.GetHilits().Copy(arHilit);
}

void CCTabView::ManagerToKept(WORD wKinds)
{
    if (wKinds & ANN_MARK1)
        arMark1.Copy(dm.GetMarks(ANN_MARK1));
    if (wKinds & ANN_MARK16)
        arMark16.Copy(dm.GetMarks(ANN_MARK16));
    if (wKinds & ANN_MARK2)
        arMark2.Copy(dm.GetMarks(ANN_MARK2));
    if (wKinds & ANN_HILIT)
        arHilit.Copy(dm.GetHilits());
}

void CCTabView::AnnotationHeader(DWORD* pHeader) const
{
    // Slots 0 to 3 come from anNextId and 4 to 7 from anMoreIds, so slot 5 is anMoreIds[1]. The
    // caller's array must hold eight values.
    for (int i = 0; i < 8; i++)
        pHeader[i] = (DWORD)GetNextId(i);
}

void CCTabView::SetIdsFromHeader(const DWORD* pHeader)
{
    for (int i = 0; i < 4; i++) {
        anNextId[i] = (int)pHeader[i];
        anMoreIds[i] = (int)pHeader[4 + i];
    }
}

BOOL CCTabView::LoadAnnotations(WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bMerge)
{
    DWORD adwHeader[8];
    // The present counters and lists go in before the load, so that a merge has something to merge
    // with.
    AnnotationHeader(adwHeader);
    KeptToManager(wKinds);
    BOOL bLoaded = dm.LoadAnnotations(adwHeader, nKey, lpszFile, wKinds, bMerge);
    // After a failed load the kept lists and counters stay as they were.
    if (bLoaded) {
        ManagerToKept(wKinds);
        SetIdsFromHeader(adwHeader);
    }
    // While a view is held it loads the same file itself, and its result is the one returned.
    if (View())
        return View()->LoadAnnotations(nKey, lpszFile, wKinds, bMerge);
    return bLoaded;
}

BOOL CCTabView::SaveAnnotations(WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bAppend)
{
    // A held view has the newer marks, so it does the saving; the kept lists are written only when
    // there is none.
    if (View())
        return View()->SaveAnnotations(nKey, lpszFile, wKinds, bAppend);
    DWORD adwHeader[8];
    AnnotationHeader(adwHeader);
    KeptToManager(wKinds);
    return dm.SaveAnnotations(adwHeader, nKey, lpszFile, wKinds, bAppend);
}

// ---- listeners ----

BOOL CCTabView::AddInformItem(CCTabItem* pItem)
{
    // The pointer is stored as CCItemWndLink because Inform casts it back to that very type; the
    // 0x8000 mask is what tells Inform to do so. Duplicates are not filtered, so an item added
    // twice is informed twice.
    CCInformData data = {static_cast<CCItemWndLink*>(pItem), 0x8000};
    arListeners.Add(data);
    return TRUE;
}

BOOL CCTabView::AddInformWnd(CWnd* pTarget)
{
    CCInformData data = {pTarget, 0};
    arListeners.Add(data);
    return TRUE;
}

// Every listener hears every code: the mask only tells items from windows.
void CCTabView::Inform(WORD nCode)
{
    for (WORD i = 0; i < (WORD)arListeners.GetSize(); i++) {
        CCInformData data = arListeners[i];
        // An item's window is looked up at each event, since it comes and goes with attach and
        // detach. A listener without a live window is skipped and the event is not kept for it.
        CWnd* pTarget = data.wMask == 0x8000 ? ((CCItemWndLink*)data.pTarget)->GetWnd()
                                             : (CWnd*)data.pTarget;
        if (pTarget && pTarget->m_hWnd)
            pTarget->SendMessage(CCM_VIEWEVENT, nCode, (LPARAM) static_cast<CCTabItem*>(this));
    }
}

// ---- source ----

void CCTabView::SetSource(CCParagraph* pNewSource, BOOL bScrollBar, BOOL bClearMarks)
{
    // In the item itself this resets the first line and the selection; the mark and highlight
    // lists are left alone.
    if (bClearMarks) {
        liFirst = CCLineInfo(0, 0);
        posSelStart.Reset();
        posSelEnd.Reset();
    }
    // Null keeps the present source, so such a call only sets it up again.
    if (pNewSource)
        pSource = pNewSource;
    dm.SetSource(pSource);
    // A held view is given the change to carry out; without one the item must correct the scroll
    // range itself.
    if (View())
        View()->SetSource(pNewSource, bScrollBar, bClearMarks);
    else
        SetBarRange(bScrollBar);
}

void CCTabView::SetListSource(CCSuperList* pNewList, BOOL bScrollBar, BOOL bClearMarks)
{
    _ASSERTE(pNewList != NULL);
    _ASSERTE(pOwnSource != NULL);
    if (!pNewList || !pOwnSource)
        return;
    // The list source object stays and only its list is swapped, so pointers to it remain valid.
    // That is why the view below gets NULL, not a new source.
    pOwnSource->SetList(pNewList);
    // The first line and selection are cleared whatever bClearMarks says, because they point into
    // the old list.
    posSelStart.Reset();
    posSelEnd.Reset();
    liFirst = CCLineInfo(0, 0);
    if (View())
        View()->SetSource(NULL, bScrollBar, bClearMarks);
    else
        SetBarRange(bScrollBar);
}

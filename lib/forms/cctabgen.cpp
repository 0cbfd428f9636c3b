// cctabgen.cpp - the family chart's form item, and what it shares with the outline's item.
#include "cctabgen.h"
#include "ccmsg.h"
#include "ccsprtre.h"
#include "cctrsrc.h"

namespace {

// Keys of the view position in the application's profile, under a section named after the item.
// ReadState and WriteState share them, so changing one orphans the values already stored.
const char s_szDeltaV[] = "DeltaV";
const char s_szDeltaH[] = "DeltaH";
const char s_szCurRec[] = "CurRec";
// Holds nRowCount, while "Rbn" below holds nCurRow.
const char s_szItem[] = "Item";
const char s_szStart[] = "Start";
const char s_szCloseLevel[] = "CloseLevel";
const char s_szRbn[] = "Rbn";

// The slots hold 100 levels; a larger value, from the profile or a caller, means all of them.
short ClampCloseLevel(int n)
{
    // Compared as int before narrowing: 70000 from a profile gives 100, where narrowing first
    // would wrap it to 4464. A value of -5 gives 0, and 40 stays 40.
    return (short)(n < 0 ? 0 : n > CCTabGenealogy::kLevels ? CCTabGenealogy::kLevels : n);
}

} // namespace

CCTabGenealogy::CCTabGenealogy(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect,
                               CCTreeSource* pTreeSource, CCImage* pStrip, CCTabScrollBar* pHScroll,
                               CCTabScrollBar* pVScroll, short nFont, int nLang, int nId)
    : CCTabItem(pBank, rect, lpszName, nId, NULL), bCollapsePending(0), bTickCascade(0),
      bExpandPending(0), bShowTree(1), pExpandedSet(NULL), pOpenableSet(NULL), pTickSet(NULL),
      nFrameStyle(0), clrBack(255, 255, 255), clrSelBackFocused(0, 0, 128),
      clrSelBackUnfocused(clrGray), clrSelTextFocused(255, 255, 255),
      clrSelTextUnfocused(255, 255, 255), nLanguage(nLang), pClosedBoxImage(NULL),
      pImageStrip(pStrip), pTickedImage(NULL), pBackImage(NULL), pOpenBoxImage(NULL),
      pUntickedImage(NULL), pBackImages(NULL), pHScrollItem(pHScroll), pVScrollItem(pVScroll),
      pSource(pTreeSource), nCurRec(0), nDeltaV(0), nRowCount(0), nCurRow(1), nStartRec(1),
      nLevelColorCount(0), nDeltaH(0), nFontNumber(nFont), nCloseLevel(0), nFixedWidth(-1),
      nColumnWidth(64), hHoverCursor(NULL), hDragCursor(NULL)
{
    // Level colours start black, and -1 marks each level as having no open node.
    for (int i = 0; i < kLevels; i++) {
        aclrLevel[i] = clrBlack;
        anCloseRecords[i] = 0;
        anCloseRows[i] = -1;
    }
    if (pHScrollItem)
        pHScrollItem->AddInformItem(this);
    if (pVScrollItem)
        pVScrollItem->AddInformItem(this);
    // Needs pSource set and both set pointers null, because MakeSets deletes whatever they hold.
    MakeSets();
}

// Only the two sets made by MakeSets are freed; the source, tick set and images stay with the
// caller.
CCTabGenealogy::~CCTabGenealogy()
{
    delete pExpandedSet;
    delete pOpenableSet;
}

void CCTabGenealogy::MakeSets()
{
    delete pExpandedSet;
    delete pOpenableSet;
    // Without a source the count is 0, so the sets still exist and callers need no separate case.
    int n = pSource ? pSource->GetRecordCount() : 0;
    pExpandedSet = new CCBitSet(n);
    // One bit more than the record count, because record ids start at 1: with 50 records, id 50
    // needs a 51st bit. Every record starts openable, so a new source drops earlier
    // SetRecordOpenable settings.
    pOpenableSet = new CCBitSet(n + 1);
    pOpenableSet->SetAll();
}

// Null both while hidden and when the held window is not a CCSuperTree. The methods below use that
// answer to choose between the window and the item's own fields.
CCSuperTree* CCTabGenealogy::GetTree()
{
    return pWnd ? dynamic_cast<CCSuperTree*>(pWnd) : NULL;
}

void CCTabGenealogy::WriteProfile(LPCSTR lpszKey, int nValue)
{
    CWinApp* pApp = AfxGetApp();
    // The name is the profile section, so an unnamed item stores nothing and keeps its position
    // only in its fields.
    if (pApp && GetName())
        pApp->WriteProfileInt(GetName(), lpszKey, nValue);
}

void CCTabGenealogy::ReadState()
{
    CWinApp* pApp = AfxGetApp();
    // Returning here leaves the fields as they were, so an unnamed item reattaches with the
    // position it had.
    if (!pApp || !GetName())
        return;
    LPCSTR lpsz = GetName();
    nDeltaV = pApp->GetProfileInt(lpsz, s_szDeltaV, 0);
    nDeltaH = (short)pApp->GetProfileInt(lpsz, s_szDeltaH, 0);
    nCurRec = pApp->GetProfileInt(lpsz, s_szCurRec, GetDefaultCurRec());
    nRowCount = pApp->GetProfileInt(lpsz, s_szItem, 0);
    nStartRec = pApp->GetProfileInt(lpsz, s_szStart, GetDefaultStart());
    nCloseLevel = ClampCloseLevel(pApp->GetProfileInt(lpsz, s_szCloseLevel, 0));
    nCurRow = pApp->GetProfileInt(lpsz, s_szRbn, 1);
    // A profile from another source, or edited, names no record of this one: start afresh.
    int nRecords = pSource ? pSource->GetRecordCount() : 0;
    // In this class GetDefaultStart returns nStartRec, which by now is the value just read. A
    // stored 80 against 50 records therefore fails both tests and becomes 1; an override with a
    // valid default is used instead.
    if (nStartRec < 1 || nStartRec > nRecords)
        nStartRec = GetDefaultStart() >= 1 && GetDefaultStart() <= nRecords ? GetDefaultStart() : 1;
    // Both 0 and -1 pass as "no current record": with 50 records, -1 to 50 are kept and 51 falls
    // back to the default.
    if (nCurRec > nRecords || nCurRec < -1)
        nCurRec = GetDefaultCurRec();
    if (nCurRow < 1)
        nCurRow = 1;
    if (nDeltaV < 0)
        nDeltaV = 0;
    if (nDeltaH < 0)
        nDeltaH = 0;
}

void CCTabGenealogy::WriteState()
{
    WriteProfile(s_szDeltaV, nDeltaV);
    WriteProfile(s_szDeltaH, nDeltaH);
    WriteProfile(s_szCurRec, nCurRec);
    WriteProfile(s_szItem, nRowCount);
    WriteProfile(s_szStart, nStartRec);
    WriteProfile(s_szCloseLevel, nCloseLevel);
    WriteProfile(s_szRbn, nCurRow);
}

BOOL CCTabGenealogy::Attach(CWnd* pParent)
{
    if (!CreateWnd(pParent))
        return FALSE;
    // Must come before CCM_ATTACH, since the window takes its position from these fields. It also
    // replaces whatever the fields held, so a named item keeps a change made while hidden only if
    // the setter wrote it to the profile.
    ReadState();
    pWnd->SendMessage(CCM_ATTACH, 0, (LPARAM)this);
    CCSuperTree* pTree = GetTree();
    // Pending requests run after the attach message, once the window has this item's data. If both
    // are pending, the collapse runs first and the expansion decides the result.
    if (bCollapsePending) {
        if (pTree)
            pTree->CollapseAll();
        bCollapsePending = 0;
    }
    if (bExpandPending) {
        if (pTree)
            pTree->ExpandAll();
        bExpandPending = 0;
    }
    return TRUE;
}

BOOL CCTabGenealogy::Detach()
{
    // The window gives its state back during this message, so it has to precede WriteState;
    // otherwise the profile would receive the values from before the page was shown.
    if (pWnd)
        pWnd->SendMessage(CCM_DETACH, 0, (LPARAM)this);
    WriteState();
    ReleaseWnd();
    return TRUE;
}

// Returns 1 only when a held tree window was given the source. A 0 while hidden does not mean
// refusal: a non-null source has been stored and reloaded by then.
int CCTabGenealogy::SetSource(CCTreeSource* pNewSource)
{
    if (pNewSource) {
        pSource = pNewSource;
        MakeSets();
        pSource->Reload();
    }
    CCSuperTree* pTree = GetTree();
    if (!pTree)
        return 0;
    pTree->SetSource(pNewSource);
    return 1;
}

// Done at once while a window is held; remembered for the next attach only while hidden, so
// that an attach later does not undo what the user opened or closed since.
void CCTabGenealogy::CollapseAll()
{
    if (CCSuperTree* pTree = GetTree())
        pTree->CollapseAll();
    else
        bCollapsePending = 1;
}

void CCTabGenealogy::ExpandAll()
{
    if (CCSuperTree* pTree = GetTree())
        pTree->ExpandAll();
    else
        bExpandPending = 1;
}

void CCTabGenealogy::ExpandAllLocked()
{
    if (pOpenableSet)
        pOpenableSet->ClearAll();
    // Set even while a window is held, unlike in ExpandAll, so the next attach expands once more.
    bExpandPending = 1;
    if (CCSuperTree* pTree = GetTree())
        pTree->ExpandAllLocked();
}

void CCTabGenealogy::SetRecordOpenable(int nRecord, BOOL bOpenable)
{
    // An id outside the set is ignored here: with 50 records, 0 to 50 are accepted.
    if (pOpenableSet && nRecord >= 0 && nRecord < pOpenableSet->GetSize())
        pOpenableSet->Set(nRecord, bOpenable);
    if (CCSuperTree* pTree = GetTree())
        pTree->SetRecordOpenable(nRecord, bOpenable);
}

void CCTabGenealogy::SetCurRecord(int nRecord)
{
    nCurRec = nRecord;
    if (CCSuperTree* pTree = GetTree())
        pTree->SetCurRecord(nRecord);
    // Written at once because ReadState at the next attach would otherwise bring back the old
    // record.
    WriteProfile(s_szCurRec, nCurRec);
}

void CCTabGenealogy::SetStartRecord(int nRecord)
{
    nStartRec = nRecord;
    if (CCSuperTree* pTree = GetTree())
        pTree->SetStartRecord(nRecord);
    // Moving the start also makes it the current record, so both keys are written and agree at the
    // next attach.
    nCurRec = nStartRec;
    WriteProfile(s_szStart, nStartRec);
    WriteProfile(s_szCurRec, nCurRec);
}

// While a window is held its answer counts, because nCurRec may lag behind what the user selected
// until detach.
int CCTabGenealogy::GetCurRecord()
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->GetCurRecord() : nCurRec;
}

// Without a window *pnLevel is left unwritten, so the level is meaningful only while the tree is
// shown.
int CCTabGenealogy::GetCurRecordLevel(short* pnLevel)
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->GetCurRecordLevel(pnLevel) : nCurRec;
}

// The value of the record before the current one, as applications of this item read it; no
// current record answers 0 rather than asking for record -1.
int CCTabGenealogy::GetCurData()
{
    // Needed only as an argument; the level is not used. With record 8 current, the value of
    // record 7 is returned.
    short nLevel;
    int nRecord = GetCurRecordLevel(&nLevel);
    if (!pSource || nRecord < 1)
        return 0;
    return pSource->GetValue(nRecord - 1);
}

// Turns a missing source or a null label into an empty string, so callers can use the result
// without a test.
LPCSTR CCTabGenealogy::GetLabel(int nRecord, short nLimit)
{
    LPCSTR lpsz = pSource ? pSource->GetLabel(nRecord, nLimit, nLanguage, 1) : NULL;
    return lpsz ? lpsz : "";
}

void CCTabGenealogy::Reload()
{
    if (!pSource)
        return;
    // A held window is asked to reload rather than the source directly, so that what it shows is
    // renewed as well.
    if (CCSuperTree* pTree = GetTree())
        pTree->Reload();
    else
        pSource->Reload();
    // Record numbers may differ after a reload, so the start and the current record both go to the
    // source's first record, and the profile with them.
    SetStartRecord(pSource->GetFirstRecord());
}

// Searching and the navigation methods below need the window: while hidden they answer 0, and
// unlike CollapseAll they leave nothing pending.
int CCTabGenealogy::FindText(const char* pszText, BYTE byFromStart)
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->FindText(pszText, byFromStart) : 0;
}

int CCTabGenealogy::GoNextAtLevel(short nLevel)
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->GoNextAtLevel(nLevel) : 0;
}

int CCTabGenealogy::GoPrevAtLevel(short nLevel)
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->GoPrevAtLevel(nLevel) : 0;
}

int CCTabGenealogy::ExpandLevel()
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->ExpandLevel() : 0;
}

int CCTabGenealogy::ToggleLevel()
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->ToggleLevel() : 0;
}

int CCTabGenealogy::ToggleCurRecord()
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->ToggleCurRecord() : 0;
}

void CCTabGenealogy::SetCloseLevel(short nLevels)
{
    nCloseLevel = ClampCloseLevel(nLevels);
    // The window is not called here, and without this write a named item would lose the new value
    // to ReadState at the next attach.
    WriteProfile(s_szCloseLevel, nCloseLevel);
}

void CCTabGenealogy::SetColumnWidth(short nWidth)
{
    nColumnWidth = nWidth;
    if (CCSuperTree* pTree = GetTree())
        pTree->SetColumnWidth(nWidth);
}

void CCTabGenealogy::SetShowTree(BOOL bShow)
{
    // The field is a BYTE, so the comparison matters: a BOOL of 256 stored directly would become
    // 0.
    bShowTree = bShow != 0;
    if (CCSuperTree* pTree = GetTree())
        pTree->SetShowTree(bShow);
}

// Colours past the hundredth level have nowhere to go and are ignored.
void CCTabGenealogy::AddLevelColor(COLORREF clr)
{
    // Each call fills the next slot, the first call slot 0. Slots not reached stay black, and
    // nothing here resets the count.
    if (nLevelColorCount < kLevels)
        aclrLevel[nLevelColorCount++] = CCColor(clr);
}

void CCTabGenealogy::SetColors(CCColor clrBackground, CCColor clrSelFocused,
                               CCColor clrSelUnfocused, CCColor clrSelText)
{
    SetColors5(clrBackground, clrSelFocused, clrSelUnfocused, clrSelText, clrSelText);
}

// Stores the colours only; a window already held is not told from here.
void CCTabGenealogy::SetColors5(CCColor clrBackground, CCColor clrSelFocused,
                                CCColor clrSelUnfocused, CCColor clrTextFocused,
                                CCColor clrTextUnfocused)
{
    clrBack = clrBackground;
    clrSelBackFocused = clrSelFocused;
    clrSelBackUnfocused = clrSelUnfocused;
    clrSelTextFocused = clrTextFocused;
    clrSelTextUnfocused = clrTextUnfocused;
}

// The set and both images are kept as bare pointers, so they must stay valid as long as this item
// may use them.
void CCTabGenealogy::SetTicks(CCBitSet* pTicks, CCImage* pTicked, CCImage* pUnticked, BOOL bCascade)
{
    pTickSet = pTicks;
    pTickedImage = pTicked;
    pUntickedImage = pUnticked;
    bTickCascade = bCascade != 0;
}

void CCTabGenealogy::SetBoxImages(CCImage* pOpenBox, CCImage* pClosedBox)
{
    pOpenBoxImage = pOpenBox;
    pClosedBoxImage = pClosedBox;
}

void CCTabGenealogy::SetCursors(HCURSOR hHover, HCURSOR hDrag)
{
    hHoverCursor = hHover;
    hDragCursor = hDrag;
}

// The operations are passed straight to the source. Without one they answer 0, which a caller
// cannot tell from a 0 the source returned.
int CCTabGenealogy::AppOperation1(int nArg) { return pSource ? pSource->AppOperation1(nArg) : 0; }
int CCTabGenealogy::AppOperation2() { return pSource ? pSource->AppOperation2() : 0; }
int CCTabGenealogy::AppOperation3() { return pSource ? pSource->AppOperation3() : 0; }
int CCTabGenealogy::AppOperation4() { return pSource ? pSource->AppOperation4() : 0; }
int CCTabGenealogy::AppOperation5(int nArg1, int nArg2)
{
    return pSource ? pSource->AppOperation5(nArg1, nArg2) : 0;
}
int CCTabGenealogy::AppOperation6() { return pSource ? pSource->AppOperation6() : 0; }

int CCTabGenealogy::AppOperation7(int nArg1, int nArg2, BYTE byFlag)
{
    if (!pSource)
        return 0;
    pSource->AppOperation7(nArg1, nArg2, byFlag);
    // The operation may change which record comes first, so the view restarts there. The
    // operation's own result is dropped and 0 is returned in either case.
    SetStartRecord(pSource->GetFirstRecord());
    return 0;
}

void CCTabGenealogy::Inform(WORD nEvent)
{
    // The two flags limit delivery to listeners whose mask shares a bit with the event and whose
    // window still exists. The item's address as lParam lets a receiver find the window through
    // SenderWnd.
    listeners.Send(CCM_TREEEVENT, nEvent, (LPARAM)this, TRUE, TRUE);
}

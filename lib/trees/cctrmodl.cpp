// cctrmodl.cpp - the tree view model: the row walk, opening and closing, navigation and search.
#include "cctrmodl.h"
#include <string.h>
#include "zelk_tables.h"

namespace {

// Sets a flag only inside the set; a source that grew past its sizes cannot write outside it.
void SetFlag(CCBitSet* pSet, int i, BOOL bValue)
{
    if (pSet && i >= 0 && i < pSet->GetSize())
        pSet->Set(i, bValue);
}

void UpperAscii(char* psz)
{
    for (; *psz; psz++)
        if (*psz >= 'a' && *psz <= 'z')
            *psz = char(*psz - 'a' + 'A');
}

} // namespace

CCTreeModel::CCTreeModel()
    : m_pSource(NULL), m_nStart(1), m_nItem(0), m_nRbn(1), m_pExpanded(NULL), m_pOpenable(NULL),
      m_bOwnSets(FALSE), m_nCloseLevel(0), m_nDeltaV(0), m_nDeltaH(0), m_nLanguage(2),
      m_nShapeChanges(0)
{
    EmptyCloseLevels(0);
}

CCTreeModel::~CCTreeModel()
{
    FreeOwnSets();
}

void CCTreeModel::FreeOwnSets()
{
    if (m_bOwnSets) {
        delete m_pExpanded;
        delete m_pOpenable;
    }
    m_pExpanded = m_pOpenable = NULL;
    m_bOwnSets = FALSE;
}

void CCTreeModel::UseItemSets(CCBitSet* pExpanded, CCBitSet* pOpenable)
{
    FreeOwnSets();
    m_pExpanded = pExpanded;
    m_pOpenable = pOpenable;
}

void CCTreeModel::ReleaseItemSets()
{
    if (!m_bOwnSets)
        m_pExpanded = m_pOpenable = NULL;
}

// ---- The row walk ----

BOOL CCTreeModel::StepRow(int nRow, int& nRecord, int* anStack, int& nDepth, BOOL bForceOpen,
                          int* anRowStack)
{
    return StepRowBelow(0, nRow, nRecord, anStack, nDepth, bForceOpen, anRowStack);
}

// nBase is the true depth of the walk's depth 0, so that a walk over part of the tree stops at
// the same level as a walk from the start record.
BOOL CCTreeModel::StepRowBelow(int nBase, int nRow, int& nRecord, int* anStack, int& nDepth,
                               BOOL bForceOpen, int* anRowStack)
{
    // The ancestor stacks hold levels 0-99: a node on the last level is walked as a leaf. A
    // closed row's children are not asked for.
    BOOL bOpen = nBase + nDepth < kMaxDepth - 1 && (bForceOpen || IsRowOpen(nRow));
    int nChild = bOpen ? m_pSource->FirstChild(nRecord) : 0;
    int nNext = m_pSource->NextSibling(nRecord);
    if (bOpen && nChild > nRecord) {
        if (anRowStack)
            anRowStack[nDepth] = nRow;
        anStack[nDepth++] = nRecord;
        nRecord = nChild;
        return TRUE;
    }
    for (;;) {
        // Ids grow along siblings; a source that says otherwise ends the walk here.
        if (nNext > nRecord) {
            nRecord = nNext;
            return TRUE;
        }
        if (nDepth < 1)
            return FALSE;
        nRecord = anStack[--nDepth];
        nNext = m_pSource->NextSibling(nRecord);
    }
}

int CCTreeModel::CountVisibleRows()
{
    if (!m_pSource || m_nStart < 1)
        return 0;
    int anStack[kMaxDepth];
    int nRecord = m_nStart, nDepth = 0, nRow = 1;
    while (StepRow(nRow, nRecord, anStack, nDepth, FALSE))
        nRow++;
    return nRow;
}

BOOL CCTreeModel::WalkToRow(int nRow, int& nRecord, int& nDepth)
{
    if (!m_pSource || m_nStart < 1 || nRow < 1)
        return FALSE;
    int anStack[kMaxDepth];
    nRecord = m_nStart;
    nDepth = 0;
    for (int i = 1; i < nRow; i++)
        if (!StepRow(i, nRecord, anStack, nDepth, FALSE))
            return FALSE;
    return TRUE;
}

BOOL CCTreeModel::FindRow(int nRecord, int& nRow, int& nDepth)
{
    if (!m_pSource || m_nStart < 1)
        return FALSE;
    int anStack[kMaxDepth];
    int nWalk = m_nStart;
    nDepth = 0;
    for (nRow = 1; nWalk != nRecord; nRow++)
        if (!StepRow(nRow, nWalk, anStack, nDepth, FALSE))
            return FALSE;
    return TRUE;
}

BOOL CCTreeModel::HasChildren(int nRecord, int nLevel)
{
    return nLevel < kMaxDepth - 1 && m_pSource->FirstChild(nRecord) > nRecord;
}

// Rows below the node on nRow. The walk starts at the first child as its own top level and
// ends when it climbs back past it; the stack therefore never holds the node's ancestors.
int CCTreeModel::CountSubtreeRows(int nRecord, int nRow, int nLevel, BOOL bForceOpen)
{
    if (!HasChildren(nRecord, nLevel))
        return 0;
    int nChild = m_pSource->FirstChild(nRecord);
    int anStack[kMaxDepth];
    int nDepth = 0, nCount = 0, nCounter = nRow;
    nRecord = nChild;
    do {
        nCounter++;
        nCount++;
    } while (StepRowBelow(nLevel + 1, nCounter, nRecord, anStack, nDepth, bForceOpen, NULL));
    return nCount;
}

int CCTreeModel::GetChildCount(int nRecord)
{
    if (!m_pSource)
        return 0;
    int nCount = 0;
    for (int n = m_pSource->FirstChild(nRecord), nPrev = nRecord; n > nPrev;
         nPrev = n, n = m_pSource->NextSibling(n))
        nCount++;
    return nCount;
}

int CCTreeModel::GetLastChild(int nRecord)
{
    int nLast = -1;
    for (int n = m_pSource->FirstChild(nRecord), nPrev = nRecord; n > nPrev;
         nPrev = n, n = m_pSource->NextSibling(n))
        nLast = n;
    return nLast;
}

int CCTreeModel::GetLastDescendant(int nRecord)
{
    if (!m_pSource)
        return 0;
    int nLast = 0;
    for (int n = GetLastChild(nRecord); n > 0; n = GetLastChild(n))
        nLast = n;
    return nLast;
}

int CCTreeModel::GetParentRecord(int* pnRecord)
{
    if (!m_pSource || !pnRecord)
        return 0;
    int nPrev = *pnRecord;
    // Back links lead to lower ids; anything else would never end.
    for (int n = m_pSource->BackLink(nPrev); n > 0 && n < nPrev;
         nPrev = n, n = m_pSource->BackLink(n)) {
        if (m_pSource->FirstChild(n) == nPrev) {
            *pnRecord = n;
            return 1;
        }
    }
    return 0;
}

int CCTreeModel::FirstOfGroup(int nRecord, int nLevel)
{
    if (nLevel == 0)
        return m_nStart;
    GetParentRecord(&nRecord);
    return m_pSource->FirstChild(nRecord);
}

// ---- Rows and their expanded flags ----

void CCTreeModel::InsertRows(int nRow0, int n, BOOL bValue)
{
    m_nShapeChanges++;
    for (int i = m_nItem - 1; i >= nRow0 + 1; i--)
        SetFlag(m_pExpanded, i + n, m_pExpanded->IsSet(i));
    for (int i = nRow0 + 1; i <= nRow0 + n; i++)
        SetFlag(m_pExpanded, i, bValue);
}

void CCTreeModel::RemoveRows(int nRow0, int n)
{
    m_nShapeChanges++;
    for (int i = nRow0 + 1 + n; i < m_nItem; i++)
        SetFlag(m_pExpanded, i - n, m_pExpanded->IsSet(i));
    for (int i = m_nItem - n; i < m_nItem; i++)
        SetFlag(m_pExpanded, i, FALSE);
}

void CCTreeModel::EmptyCloseLevels(int nFrom)
{
    for (int i = nFrom < 0 ? 0 : nFrom; i < kMaxDepth; i++) {
        m_anCloseRec[i] = 0;
        m_anCloseRow[i] = -1;
    }
}

void CCTreeModel::OpenNode(int nRecord, int nDepth, int& nRow)
{
    ApplyCloseLevel(nDepth, nRecord, nRow);
    SetFlag(m_pExpanded, nRow - 1, TRUE);
    int n = GetChildCount(nRecord);
    InsertRows(nRow - 1, n, FALSE);
    m_nItem += n;
}

void CCTreeModel::CloseNode(int nRecord, int nDepth, int nRow)
{
    SetFlag(m_pExpanded, nRow - 1, FALSE);
    int n = CountSubtreeRows(nRecord, nRow, nDepth, FALSE);
    RemoveRows(nRow - 1, n);
    m_nItem -= n;
    EmptyCloseLevels(nDepth);
}

// On the accordion levels, opening a node first closes the node that level had open.
void CCTreeModel::ApplyCloseLevel(int nLevel, int nRecord, int& nRow)
{
    if (nLevel < 0 || nLevel >= m_nCloseLevel || nLevel >= kMaxDepth)
        return;
    int nOther = m_anCloseRec[nLevel], nOtherRow = m_anCloseRow[nLevel];
    if (nOtherRow != -1) {
        // A slot whose row no longer holds an open node is only forgotten.
        if (nOther != nRecord && nOtherRow >= 1 && IsRowOpen(nOtherRow)) {
            SetFlag(m_pExpanded, nOtherRow - 1, FALSE);
            int n = CountSubtreeRows(nOther, nOtherRow, nLevel, FALSE);
            RemoveRows(nOtherRow - 1, n);
            m_nItem -= n;
            if (nOtherRow < nRow)
                nRow -= n;
        }
        EmptyCloseLevels(nLevel + 1);
    }
    m_anCloseRec[nLevel] = nRecord;
    m_anCloseRow[nLevel] = nRow;
}

BOOL CCTreeModel::IsOpenable(int nRecord) const
{
    return !m_pOpenable || m_pOpenable->IsSet(nRecord);
}

// ---- Whole-tree operations ----

void CCTreeModel::SetSource(CCTreeSource* pSource)
{
    if (pSource) {
        m_pSource = pSource;
        // Attached, the sets are the item's; stand-alone the model makes its own.
        if (!m_pExpanded || m_bOwnSets) {
            FreeOwnSets();
            int n = pSource->GetRecordCount();
            m_pExpanded = new CCBitSet(n);
            m_pOpenable = new CCBitSet(n + 1);
            m_pOpenable->SetAll();
            m_bOwnSets = TRUE;
            pSource->Reload();
        }
        CollapseAll();
    }
    Repaint();
}

void CCTreeModel::SetStartRecord(int nRecord)
{
    m_nStart = nRecord;
    m_nShapeChanges++;
    CollapseAll();
}

void CCTreeModel::Reload()
{
    if (!m_pSource)
        return;
    CollapseAll();
    m_pSource->Reload();
    // Own sets follow a source that changed its size; an item's sets are the item's to size.
    int n = m_pSource->GetRecordCount();
    if (m_bOwnSets && m_pExpanded->GetSize() != n) {
        CCBitSet* pOpenable = new CCBitSet(n + 1);
        pOpenable->SetAll();
        for (int i = 0; i <= n && i < m_pOpenable->GetSize(); i++)
            pOpenable->Set(i, m_pOpenable->IsSet(i));
        delete m_pOpenable;
        delete m_pExpanded;
        m_pOpenable = pOpenable;
        m_pExpanded = new CCBitSet(n);
    }
    SetStartRecord(m_pSource->GetFirstRecord());
    Repaint();
}

void CCTreeModel::CollapseAll()
{
    if (m_pExpanded)
        m_pExpanded->ClearAll();
    RestartAfterExpansion();
}

void CCTreeModel::ExpandAll()
{
    if (m_pExpanded)
        m_pExpanded->SetAll();
    RestartAfterExpansion();
}

// After the whole expanded set changed: back to the first row. Nodes opened past the accordion
// leave no node for it to close, so its slots start empty.
void CCTreeModel::RestartAfterExpansion()
{
    m_nShapeChanges++;
    m_nRbn = 1;
    m_nDeltaV = 0;
    m_nDeltaH = 0;
    EmptyCloseLevels(0);
    m_nItem = CountVisibleRows();
    Relayout();
    Repaint();
}

void CCTreeModel::ExpandAllLocked()
{
    if (m_pOpenable)
        m_pOpenable->ClearAll();
    ExpandAll();
}

void CCTreeModel::SetRecordOpenable(int nRecord, BOOL bOpenable)
{
    SetFlag(m_pOpenable, nRecord, bOpenable);
}

void CCTreeModel::SetCloseLevel(short nLevel)
{
    m_nCloseLevel = nLevel < 0 ? 0 : nLevel > kMaxDepth ? short(kMaxDepth) : nLevel;
}

// ---- Opening and closing from the current row ----

int CCTreeModel::ToggleCurRecord()
{
    UpdateHint();
    int nRecord, nDepth, nRow = m_nRbn;
    if (!WalkToRow(nRow, nRecord, nDepth) || !IsOpenable(nRecord) || !HasChildren(nRecord, nDepth))
        return 0;
    if (IsRowOpen(nRow)) {
        CloseNode(nRecord, nDepth, nRow);
    } else {
        // Opening shows the whole subtree at once.
        ApplyCloseLevel(nDepth, nRecord, nRow);
        SetFlag(m_pExpanded, nRow - 1, TRUE);
        int n = CountSubtreeRows(nRecord, nRow, nDepth, TRUE);
        InsertRows(nRow - 1, n, TRUE);
        m_nItem += n;
        m_nRbn = nRow;
    }
    Relayout();
    OnRowsChanged();
    Repaint();
    return 1;
}

// Opens (bOpen) or closes the siblings from nFirst on nRow at nLevel; answers the row of nKeep.
// Records the user may not open or close keep their state.
int CCTreeModel::SetGroupOpen(int nFirst, int nRow, int nLevel, BOOL bOpen, int nKeep)
{
    int nKeepRow = nRow;
    for (int n = nFirst, nPrev = 0; n > nPrev; nPrev = n, n = m_pSource->NextSibling(n)) {
        if (n == nKeep)
            nKeepRow = nRow;
        BOOL bOpenable = IsOpenable(n);
        if (bOpenable && bOpen && !IsRowOpen(nRow)) {
            SetFlag(m_pExpanded, nRow - 1, TRUE);
            if (HasChildren(n, nLevel)) {
                int nChildren = GetChildCount(n);
                InsertRows(nRow - 1, nChildren, FALSE);
                m_nItem += nChildren;
            }
        } else if (bOpenable && !bOpen && IsRowOpen(nRow)) {
            CloseNode(n, nLevel, nRow);
        }
        nRow += 1 + (IsRowOpen(nRow) ? CountSubtreeRows(n, nRow, nLevel, FALSE) : 0);
    }
    return nKeepRow;
}

int CCTreeModel::ExpandLevel()
{
    int nRecord, nDepth, nRow = m_nRbn;
    if (!WalkToRow(nRow, nRecord, nDepth) || !HasChildren(nRecord, nDepth))
        return 0;
    if (IsRowOpen(nRow)) {
        int nChild = m_pSource->FirstChild(nRecord);
        m_nRbn = SetGroupOpen(nChild, nRow + 1, nDepth + 1, TRUE, nChild);
    } else {
        int nFirst = FirstOfGroup(nRecord, nDepth), nFirstRow, nFirstDepth;
        if (!FindRow(nFirst, nFirstRow, nFirstDepth))
            return 0;
        m_nRbn = SetGroupOpen(nFirst, nFirstRow, nDepth, TRUE, nRecord);
    }
    EmptyCloseLevels(0);
    Relayout();
    OnRowsChanged();
    Repaint();
    return 1;
}

// Refused on a record the user may not fold, so that a locked expansion stays open.
int CCTreeModel::ToggleLevel()
{
    int nRecord, nDepth, nRow = m_nRbn;
    if (!WalkToRow(nRow, nRecord, nDepth) || !IsOpenable(nRecord) || !HasChildren(nRecord, nDepth))
        return 0;
    int nFirst = FirstOfGroup(nRecord, nDepth), nFirstRow, nFirstDepth;
    if (!FindRow(nFirst, nFirstRow, nFirstDepth))
        return 0;
    BOOL bOpen = !IsRowOpen(nRow);
    m_nRbn = SetGroupOpen(nFirst, nFirstRow, nDepth, bOpen, nRecord);
    if (bOpen)
        EmptyCloseLevels(0);
    Relayout();
    OnRowsChanged();
    Repaint();
    return 1;
}

// ---- The current record ----

// Whether a descent by ids from the start record meets the record, within the depth limit.
BOOL CCTreeModel::IsInForest(int nTarget)
{
    int nRecord = m_nStart;
    for (int nDepth = 0; nRecord > 0 && nRecord < nTarget;) {
        int nNext = m_pSource->NextSibling(nRecord);
        if (nNext > nRecord && nTarget >= nNext) {
            nRecord = nNext;
        } else {
            if (!HasChildren(nRecord, nDepth))
                return FALSE;
            nRecord = m_pSource->FirstChild(nRecord);
            nDepth++;
        }
    }
    return nRecord == nTarget;
}

// Opens the closed ancestors on the way down. A record outside the forest (before the start
// record, after its last node or below the depth limit) changes nothing.
void CCTreeModel::SetCurRecord(int nTarget)
{
    if (!m_pSource || m_nStart < 1 || nTarget < m_nStart || !IsInForest(nTarget))
        return;
    int nRow = 0, nDepth = 0, nRecord = m_nStart;
    for (;;) {
        nRow++;
        if (nRecord >= nTarget)
            break;
        int nNext = m_pSource->NextSibling(nRecord);
        int nChild = m_pSource->FirstChild(nRecord);
        if (nNext > nRecord && nTarget >= nNext) {
            if (IsRowOpen(nRow))
                nRow += CountSubtreeRows(nRecord, nRow, nDepth, FALSE);
            nRecord = nNext;
        } else {
            if (!IsRowOpen(nRow)) {
                OpenNode(nRecord, nDepth, nRow);
                Relayout();
            }
            nRecord = nChild;
            nDepth++;
        }
    }
    m_nRbn = nRow;
    ShowCurRow();
    Relayout();
    RaiseEvent(kEventCurRecord);
    Repaint();
}

int CCTreeModel::GetCurRecord()
{
    short nLevel;
    return GetCurRecordLevel(&nLevel);
}

int CCTreeModel::GetCurRecordLevel(short* pnLevel)
{
    int nRecord, nDepth;
    if (!WalkToRow(m_nRbn, nRecord, nDepth))
        return -1;
    if (pnLevel)
        *pnLevel = short(nDepth);
    return nRecord;
}

// The first branch head of a level: the start record, or its first child on level 1.
int CCTreeModel::GoNextAtLevel(short nLevel)
{
    if (nLevel < 0 || nLevel > 1)
        return 0;
    int nCur = GetCurRecord();
    if (nCur < 0)
        return 0;
    int nHead = nLevel == 0 ? m_nStart : m_pSource->FirstChild(m_nStart);
    if (nHead <= 0)
        return 0;
    if (nHead > nCur)
        nCur = nHead;
    for (;;) {
        int nNext = m_pSource->NextSibling(nHead);
        if (nNext > nHead && nCur >= nNext) {
            nHead = nNext;
            continue;
        }
        SetCurRecord(nNext > nHead ? nNext : nHead);
        return 1;
    }
}

int CCTreeModel::GoPrevAtLevel(short nLevel)
{
    if (nLevel < 0 || nLevel > 1)
        return 0;
    short nDepth;
    int nCur = GetCurRecordLevel(&nDepth);
    if (nCur < 0 || (nLevel == 1 && nDepth == 0))
        return 0;
    int nPrev = nLevel == 0 ? m_nStart : m_pSource->FirstChild(m_nStart);
    if (nPrev <= 0)
        return 0;
    for (;;) {
        int nNext = m_pSource->NextSibling(nPrev);
        if (nNext <= nPrev || !(nPrev > nCur || nNext < nCur))
            break;
        nPrev = nNext;
    }
    SetCurRecord(nPrev);
    return 1;
}

// Scans the ids after the current record (or from the first) up to the last; no wrap.
int CCTreeModel::FindText(const char* pszText, BYTE byFromStart)
{
    if (!m_pSource || !pszText)
        return 0;
    CString strText(pszText);
    if (m_nLanguage == 2)
        UpperAscii(strText.GetBuffer());
    strText.ReleaseBuffer();
    int nFrom = byFromStart ? 0 : GetCurRecord();
    if (nFrom < 0)
        nFrom = 0;
    int nCount = m_pSource->GetRecordCount();
    char achLabel[kLabelSize];
    for (int i = nFrom + 1; i <= nCount; i++) {
        LPCSTR pszLabel = m_pSource->GetLabel(i, 0, m_nLanguage, 1);
        lstrcpynA(achLabel, pszLabel ? pszLabel : "", kLabelSize);
        if (m_nLanguage == 2)
            UpperAscii(achLabel);
        if (strstr(achLabel, strText)) {
            // A match outside the shown forest cannot become current; the scan goes on.
            SetCurRecord(i);
            if (GetCurRecord() == i)
                return 1;
        }
    }
    return 0;
}

LPCSTR CCTreeModel::GetLabel(int nRecord, short nLimit)
{
    if (!m_pSource)
        return "";
    LPCSTR psz = m_pSource->GetLabel(nRecord, nLimit, m_nLanguage, 1);
    return psz ? psz : "";
}

// Depths count from the record the walk starts at; it walks that record's following
// siblings too, as a walk from the start record walks the whole top level.
int CCTreeModel::CountNodesAtLevel(short nLevel, int nFrom)
{
    int nRecord = nFrom ? nFrom : m_nStart, nRow, nBase;
    if (!FindRow(nRecord, nRow, nBase))
        return 0;
    int anStack[kMaxDepth];
    int nDepth = 0, nCount = 0;
    do {
        if (nDepth == nLevel)
            nCount++;
    } while (StepRowBelow(nBase, nRow++, nRecord, anStack, nDepth, FALSE, NULL));
    return nCount;
}

// Key codes 32-126 to the font encoding; anything outside the key table maps to nothing.
BYTE CCTreeModel::MapKey(BYTE byKey) const
{
    if (byKey < 32 || byKey > 126)
        return 0;
    return TreeTables::abyKeyTable[byKey - 32];
}

// Both texts are folded in place: upper case in English, every letter form to one code
// otherwise. Equal when their first nLength bytes are.
BOOL CCTreeModel::MatchStart(char* pszLabel, char* pszText, int nLength) const
{
    if (m_nLanguage == 2) {
        UpperAscii(pszLabel);
        UpperAscii(pszText);
    } else {
        for (char* p = pszLabel; *p; p++)
            *p = char(TreeTables::abyFoldTable[BYTE(*p)]);
        for (char* p = pszText; *p; p++)
            *p = char(TreeTables::abyFoldTable[BYTE(*p)]);
    }
    return strncmp(pszLabel, pszText, nLength < 0 ? 0 : nLength) == 0;
}

// ---- The application's operations ----

int CCTreeModel::AppOperation1(int nArg) { return m_pSource ? m_pSource->AppOperation1(nArg) : 0; }
int CCTreeModel::AppOperation2() { return m_pSource ? m_pSource->AppOperation2() : 0; }
int CCTreeModel::AppOperation3() { return m_pSource ? m_pSource->AppOperation3() : 0; }
int CCTreeModel::AppOperation4() { return m_pSource ? m_pSource->AppOperation4() : 0; }
int CCTreeModel::AppOperation5(int nArg1, int nArg2)
{
    return m_pSource ? m_pSource->AppOperation5(nArg1, nArg2) : 0;
}
int CCTreeModel::AppOperation6() { return m_pSource ? m_pSource->AppOperation6() : 0; }

int CCTreeModel::AppOperation7(int nArg1, int nArg2, BYTE byFlag)
{
    if (!m_pSource)
        return 0;
    int nResult = m_pSource->AppOperation7(nArg1, nArg2, byFlag);
    SetStartRecord(m_pSource->GetFirstRecord());
    return nResult;
}

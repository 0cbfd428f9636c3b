// cctreesr.cpp - the outline's ticks (with the cascade over subtrees and ancestors), the path of
// the current record and its reverse lookup, and the two text searches.
#include "cctree.h"
#include <string.h>
#include "zelk_tables.h"

// ---- Ticks ----

BOOL CCTree::IsTicked(int nRecord) const
{
    return m_pTicks && nRecord >= 1 && m_pTicks->IsSet(nRecord - 1);
}

void CCTree::SetTick(int nRecord, BOOL bTicked)
{
    if (m_pTicks && nRecord >= 1 && nRecord - 1 < m_pTicks->GetSize())
        m_pTicks->Set(nRecord - 1, bTicked);
}

BOOL CCTree::AnyTicked(int nFirst, int nLast) const
{
    for (int i = nFirst; i >= 1 && i <= nLast; i++)
        if (IsTicked(i))
            return TRUE;
    return FALSE;
}

// With the cascade a node's subtree follows it, and an ancestor is ticked exactly while
// something below it is.
void CCTree::ToggleCheck(int nRecord)
{
    if (!m_pTicks || !m_pSource)
        return;
    BOOL bTick = !IsTicked(nRecord);
    SetTick(nRecord, bTick);
    if (m_bCascadeTicks) {
        int nLast = GetLastDescendant(nRecord);
        for (int i = m_pSource->FirstChild(nRecord); nLast > 0 && i >= 1 && i <= nLast; i++)
            SetTick(i, bTick);
        for (int a = nRecord; GetParentRecord(&a);)
            SetTick(a, bTick || AnyTicked(m_pSource->FirstChild(a), GetLastDescendant(a)));
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCTree::CheckAll()
{
    if (m_pTicks)
        m_pTicks->SetAll();
}

void CCTree::UncheckAll()
{
    if (m_pTicks)
        m_pTicks->ClearAll();
    if (m_hWnd)
        Invalidate(FALSE);
}

// Inverts every tick, then ticks the ancestors of what is ticked; ancestors come first in
// the ids, so each climb stops at an ancestor already done.
void CCTree::InvertChecks()
{
    if (!m_pTicks)
        return;
    m_pTicks->Invert();
    int nSize = m_pTicks->GetSize();
    for (int r = 1; m_pSource && r <= nSize; r++) {
        if (!IsTicked(r))
            continue;
        for (int a = r; GetParentRecord(&a) && !IsTicked(a);)
            SetTick(a, TRUE);
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- Path ----

// The labels of the current record and its ancestors joined by "\", cut at the buffer's end.
// The right-to-left languages keep labels in display order, so their path is the current
// record's label first and the top level's last: the whole path shown left to right. English
// reads from the top level down.
LPCSTR CCTree::GetPath()
{
    m_pszPath[0] = 0;
    int anStack[kMaxDepth], anRows[kMaxDepth], nRecord, nDepth;
    if (!m_pSource || !WalkFromSeek(m_nRbn, nRecord, nDepth, anStack, anRows))
        return m_pszPath;
    anStack[nDepth] = nRecord;
    size_t nUsed = 0;
    for (int i = 0; i <= nDepth; i++) {
        int nAt = m_nLanguage == 2 ? anStack[i] : anStack[nDepth - i];
        if (i) {
            if (nUsed + 1 >= (size_t)m_nPathSize)
                break;
            m_pszPath[nUsed++] = '\\';
        }
        LPCSTR lpsz = m_pSource->GetLabel(nAt, 0, m_nLanguage, 1);
        lstrcpynA(m_pszPath + nUsed, lpsz ? lpsz : "", (int)(m_nPathSize - nUsed));
        nUsed += strlen(m_pszPath + nUsed);
    }
    return m_pszPath;
}

// Components from the top level down, compared exactly with the labels. A right-to-left path
// comes in reading order, each component turned round to the labels' display order, so the
// complete reversal of a path from GetPath finds its record again; an English path is the one
// GetPath gives.
int CCTree::FindPath(const char* pszPath)
{
    if (!m_pSource || !pszPath)
        return -1;
    int nMatch = -1, nFirst = 1;
    const char* p = pszPath;
    for (;;) {
        const char* pEnd = strchr(p, '\\');
        CString strPart(p, pEnd ? (int)(pEnd - p) : (int)strlen(p));
        if (m_nLanguage != 2)
            strPart.MakeReverse();
        nMatch = -1;
        for (int c = nFirst, nPrev = 0; c > nPrev; nPrev = c, c = m_pSource->NextSibling(c)) {
            LPCSTR lpszLabel = m_pSource->GetLabel(c, kLabelSize, m_nLanguage, 1);
            if (strcmp(lpszLabel ? lpszLabel : "", strPart) == 0) {
                nMatch = c;
                break;
            }
        }
        if (nMatch == -1 || !pEnd)
            return nMatch;
        nFirst = m_pSource->FirstChild(nMatch);
        p = pEnd + 1;
    }
}

// ---- Searches ----

// Upper case in English; with bFold the letter forms of the other languages fold to one code.
void CCTree::FoldText(char* psz, BOOL bFold) const
{
    for (; *psz; psz++) {
        if (m_nLanguage == 2) {
            if (*psz >= 'a' && *psz <= 'z')
                *psz = (char)(*psz - 'a' + 'A');
        } else if (bFold) {
            *psz = (char)TreeTables::abyFoldTable[(BYTE)*psz];
        }
    }
}

BOOL CCTree::LabelContains(int nRecord, const char* pszText, BOOL bFold)
{
    LPCSTR lpsz = m_pSource->GetLabel(nRecord, 0, m_nLanguage, 1);
    lstrcpynA(m_achLabel, lpsz ? lpsz : "", kLabelSize);
    FoldText(m_achLabel, bFold);
    return strstr(m_achLabel, pszText) != NULL;
}

// Every record in pre-order, closed branches too. From the current record the search covers
// its subtree and the siblings after it with theirs. The caller's text is left as it is.
int CCTree::FindText(const char* pszText, BYTE byFromStart)
{
    if (!m_pSource || !pszText || m_nStart < 1)
        return 0;
    char achText[kLabelSize];
    lstrcpynA(achText, pszText, kLabelSize);
    FoldText(achText, FALSE);
    int anStack[kMaxDepth], anRows[kMaxDepth], nRecord, nBase = 0, nDepth = 0;
    if (byFromStart) {
        nRecord = m_nStart;
    } else {
        if (!WalkFromSeek(m_nRbn, nRecord, nBase, anStack, anRows))
            return 0;
        if (!StepRowBelow(nBase, 0, nRecord, anStack, nDepth, TRUE, NULL))
            return 0;
    }
    for (;;) {
        if (LabelContains(nRecord, achText, FALSE)) {
            SetCurRecord(nRecord);
            // A match that cannot become current (too deep to show) does not end the search.
            if (GetCurRecord() == nRecord)
                return 1;
        }
        if (!StepRowBelow(nBase, 0, nRecord, anStack, nDepth, TRUE, NULL))
            return 0;
    }
}

// The visible rows after the current one, or from the first.
int CCTree::FindVisibleText(const char* pszText, BYTE byFromStart)
{
    if (!m_pSource || !pszText || m_nStart < 1)
        return 0;
    char achText[kLabelSize];
    lstrcpynA(achText, pszText, kLabelSize);
    FoldText(achText, TRUE);
    int anStack[kMaxDepth], anRows[kMaxDepth], nRecord, nDepth, nRow;
    if (byFromStart) {
        nRow = 1;
        nRecord = m_nStart;
        nDepth = 0;
    } else {
        if (!WalkFromSeek(m_nRbn, nRecord, nDepth, anStack, anRows))
            return 0;
        nRow = m_nRbn;
        if (!StepRow(nRow++, nRecord, anStack, nDepth, FALSE, anRows))
            return 0;
    }
    for (;;) {
        if (LabelContains(nRecord, achText, TRUE)) {
            SetCurRecord(nRecord);
            return 1;
        }
        if (!StepRow(nRow++, nRecord, anStack, nDepth, FALSE, anRows))
            return 0;
    }
}

// ccstrtch.cpp - elongations for justified printed lines.
#include "ccstrtch.h"
#include "zelk_tables.h"

#include <string.h>

// Spreads a justified line's slack over its stretchable letters and hands the counts to drawing.
// Each line takes Reset, Add in ascending position, then Distribute, which writes records at the
// shared place; after Rewind, TakeCount and SkipTo read them in that order.
CCStretchStore::CCStretchStore() : m_nMode(0), m_nPtr(0), m_nLast(-1)
{
    memset(m_achLetters, 0, sizeof m_achLetters);
    strncpy(m_achLetters, (const char*)PrintTables::abyStretchLetters, sizeof m_achLetters - 1);
    m_aRecords.SetSize(0, 170);
}

BOOL CCStretchStore::Add(int nPos, int nUnitWidth)
{
    // Zero widths would never use up slack, so the loop in Distribute might not end.
    if (nUnitWidth == 0 || m_nLast + 1 >= POSITIONS)
        return FALSE;
    m_nLast++;
    m_anPos[m_nLast] = nPos;
    m_anUnit[m_nLast] = nUnitWidth;
    m_anCount[m_nLast] = 0;
    return TRUE;
}

BOOL CCStretchStore::IsStretchChar(int c) const
{
    // Without the test for 0, strchr would match the list's terminator.
    return c > 0 && strchr(m_achLetters, c) != NULL;
}

// The slack goes to the end of the line first, one unit per letter per pass; the unit that
// overfills the line is taken back.
void CCStretchStore::Distribute(int nSlack, int nBreakPos)
{
    if (m_nLast < 0 || m_anPos[0] > nBreakPos)
        return;
    while (m_nLast >= 0 && m_anPos[m_nLast] > nBreakPos)
        m_nLast--;
    // Two letters of width 10 and slack 25 leave 15, 5, then -5; the last unit is undone, so each
    // keeps one.
    if (nSlack > 0) {
        int i = m_nLast;
        for (;;) {
            nSlack -= m_anUnit[i];
            m_anCount[i]++;
            if (nSlack <= 0)
                break;
            if (--i < 0)
                i = m_nLast;
        }
        m_anCount[i]--;
    }
    for (int i = 0; i <= m_nLast; i++)
        if (m_anCount[i] > 0) {
            CCStretchRecord r = { m_anPos[i], (short)m_anCount[i] };
            m_aRecords.SetSize(m_nPtr, 170);
            m_aRecords.Add(r);
            m_nPtr++;
        }
}

int CCStretchStore::TakeCount(int nPos)
{
    // A record for another position stays unread for a later call.
    if (m_nPtr >= m_aRecords.GetSize() || m_aRecords[m_nPtr].nPos != nPos)
        return 0;
    return m_aRecords[m_nPtr++].nCount;
}

void CCStretchStore::SkipTo(int nPos)
{
    if (m_aRecords.GetSize() == 0)
        return;
    while (m_nPtr < m_aRecords.GetSize() && m_aRecords[m_nPtr].nPos <= nPos)
        m_nPtr++;
}

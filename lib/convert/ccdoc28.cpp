// ccdoc28.cpp - code 28: the text of MLS documents into the library's text encoding, one unit
// at a time, and its string driver.
#include "ccdocdrv.h"
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

using namespace Code28;

// Unit attributes; 0x40 added to any of them changes nothing.
const BYTE MLS_ATTR_LTR = 0x00;
const BYTE MLS_ATTR_RTL = 0x01;
const BYTE MLS_ATTR_MARKED = 0x81;
const BYTE MLS_LINE_BREAK = 0x80;

static inline BYTE* Put(BYTE* q, BYTE b)
{
    if (b)
        *q++ = b;
    return q;
}

static BYTE* PutBytes(BYTE* q, const BYTE* p, int n)
{
    for (int i = 0; i < n; i++)
        q = Put(q, p[i]);
    return q;
}

// The form of a letter from its neighbours; the standalone code when no form rule applies.
static BYTE* PutLetter(BYTE* q, BYTE cur, BOOL bJoinedPrev, BOOL bJoinsNext)
{
    int i;
    if ((i = IndexIn(lpstrA, cur)) >= 0 && bJoinedPrev)
        return Put(q, EntryAt(lpstrA_Ch, i));
    if ((i = IndexIn(lpstrDoubelState, cur)) >= 0 && bJoinsNext)
        return Put(q, EntryAt(lpstrDoubelState_Ch, i));
    if ((i = IndexIn(lpstrFourState, cur)) >= 0 && (bJoinedPrev || bJoinsNext)) {
        int nForm = bJoinedPrev ? (bJoinsNext ? 3 * i + 1 : 3 * i) : 3 * i + 2;
        return Put(q, EntryAt(lpstrFourState_Ch, nForm));
    }
    return Put(q, MapAt(lpstrChSet, cur));
}

int ConvertDoc28Char(BYTE prev4, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                     BYTE next3, BYTE next4, BYTE* out)
{
    BYTE* q = out;
    BYTE attr = next1 & ~0x40;
    int n;
    if (attr == MLS_ATTR_LTR) {
        n = 2;
        if (cur == MLS_LINE_BREAK)
            q = PutBytes(q, (const BYTE*)"\r\n", 2);
        else
            q = Put(q, cur);
    } else if (attr == MLS_ATTR_RTL || attr == MLS_ATTR_MARKED) {
        BOOL bMarked = attr == MLS_ATTR_MARKED;
        n = bMarked ? 4 : 2;
        BOOL bJoinedPrev = (InTable(lpstrErab, prev1) && InTable(lpstrPerChasban, prev4)) ||
                           InTable(lpstrPerChasban, prev2);
        BOOL bJoinsNext = InTable(lpstrChasbanToNext, bMarked ? next4 : next2);
        int i;
        if (!bMarked && cur == MLS_LINE_BREAK)
            q = PutBytes(q, (const BYTE*)"\r\n", 2);
        else if (!bMarked && InTable(lpstrChar, cur))
            ;
        else if (cur == chLelah)
            q = PutBytes(q, lpstrLelah, sizeof lpstrLelah);
        else if (!bMarked && cur == chSalLalah)
            q = PutBytes(q, achSalLalah, sizeof achSalLalah);
        else if (InTable(lpstrLa, cur))
            q = Put(Put(q, chLam), MapAt(lpstrChSet, cur));
        else if (!bMarked && (i = IndexIn(lpstrHamzeh, cur)) >= 0)
            q = Put(Put(q, MapAt(lpstrChSet, cur)), EntryAt(lpstrErb, i));
        else if (cur)
            q = PutLetter(q, cur, bJoinedPrev, bJoinsNext);
        // The mark follows the letter; a dropped mark or an unknown code adds nothing.
        if (bMarked && cur && !InTable(lpstrMad, next3) && (i = IndexIn(lpstrErab, next3)) >= 0)
            q = Put(q, EntryAt(lpstrZelkErab, i));
    } else {
        n = 1;  // no unit starts here: step on until one does
    }
    *q = 0;
    return n;
}

// ---- the string driver -----------------------------------------------------------------------

static int Doc28Step(const BYTE* pStart, const BYTE* p, CCDocOut& out, void*)
{
    int nBefore = (int)(p - pStart);
    BYTE next[4];
    for (int k = 0; k < 4; k++)
        next[k] = k == 0 || next[k - 1] ? p[k + 1] : 0;
    BYTE achStep[DOC28_OUT];
    achStep[0] = 0;
    int n = ConvertDoc28Char(nBefore >= 4 ? p[-4] : 0, nBefore >= 2 ? p[-2] : 0,
                             nBefore >= 1 ? p[-1] : 0, *p, next[0], next[1], next[2], next[3],
                             achStep);
    out.Put(achStep);
    return n;
}

char* ConvertDoc28String(const char* src, char* dest, int nDestSize)
{
    if (nDestSize != 0)
        *dest = 0;
    if (!*src)
        return NULL;
    return dest + WalkDocString(src, dest, nDestSize, Doc28Step, NULL);
}

// ccdoc46.cpp - codes 46 and 47: the library's text into print glyphs, one position at a time,
// with the joining state kept by the drivers.
#include "ccdocdrv.h"
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

// Turns the text position at cur, seen with its neighbours, into glyph bytes and returns how many
// input bytes were used. Both cores try their special cases first, then the three-form letters
// through PutTaZa, and leave the rest to PutLetter; bDone tells the later steps that the output is
// already written. The cores read bPrevJoins and do not change it, so the caller must update it
// between positions and advance by the returned count.
const BYTE PARAGRAPH_END = 0xB1;

static inline BYTE* Put(BYTE* q, BYTE b)
{
    // Zero means no glyph; writing it would end the zero-terminated output early.
    if (b)
        *q++ = b;
    return q;
}

static inline BYTE* PutLineEnd(BYTE* q)
{
    *q++ = '\r';
    *q++ = '\n';
    return q;
}

// The three-form letters: the form by both neighbours, or nothing when neither joins.
template <class TF, size_t N>
static BYTE* PutTaZa(BYTE* q, int i, BOOL bJoinsNext, const TF (&forms)[N], BOOL* pbDone)
{
    *pbDone = TRUE;
    // Three entries per letter: joined before only, joined on both sides, joined after only. For i
    // = 2 these are entries 6, 7 and 8.
    if (bJoinsNext)
        return Put(q, EntryAt(forms, 3 * i + (bPrevJoins ? 1 : 2)));
    if (bPrevJoins)
        return Put(q, EntryAt(forms, 3 * i));
    *pbDone = FALSE;
    return q;
}

// The last steps: a letter joined to the one before takes its joined form (a backslash doubled,
// so that it reads as no markup), anything else its map entry.
template <class TD, size_t ND, class TM, size_t NM>
static BYTE* PutLetter(BYTE* q, BYTE cur, BOOL bDone, const TD* dobel, const TD (&dobelCh)[ND],
                       const TM (&chset)[NM])
{
    int i;
    if (bDone)
        return q;
    if (bPrevJoins && (i = IndexIn(dobel, cur)) >= 0) {
        BYTE b = EntryAt(dobelCh, i);
        q = Put(q, b);
        return b == '\\' ? Put(q, b) : q;
    }
    return cur ? Put(q, MapAt(chset, cur)) : q;
}

int ConvertDoc47Core(BYTE /*prev1*/, BYTE cur, BYTE next1, BYTE next2, BYTE* out)
{
    using namespace Code47;
    BYTE* q = out;
    int n = 1;
    int i, m;
    BOOL bDone = FALSE;
    if (cur == PARAGRAPH_END) {
        q = PutLineEnd(q);
        bDone = TRUE;
    } else if (cur == chLam && next1) {
        if ((i = IndexIn(lpstrAa, next1)) >= 0) {
            // Two entries per alef, unjoined then joined: i = 1 after a joining letter gives entry
            // 3.
            q = Put(q, EntryAt(lpstrLaA, 2 * i + (bPrevJoins ? 1 : 0)));
            n = 2;
            bDone = TRUE;
        } else if ((m = IndexIn(lpstrErab, next1)) >= 0 && (i = IndexIn(lpstrAa, next2)) >= 0) {
            q = Put(q, EntryAt(lpstrLaA, 2 * i + (bPrevJoins ? 1 : 0)));
            // The ligature replaces the letters on both sides of the mark, so the mark can only
            // follow it.
            q = Put(q, MapAt(lpstrChSet, next1));
            n = 3;
            bDone = TRUE;
        }
    }
    if (!bDone && (i = IndexIn(lpstrTaZa, cur)) >= 0) {
        BOOL bJoinsNext = InTable(lpstrChasbanToNext, next1) ||
                          (InTable(lpstrErab, next1) && InTable(lpstrChasbanToNext, next2));
        q = PutTaZa(q, i, bJoinsNext, lpstrChasbanTaZa, &bDone);
    }
    q = PutLetter(q, cur, bDone, lpstrDobelState, lpstrDobelState_Ch, lpstrChSet);
    *q = 0;
    return n;
}

int ConvertDoc46Core(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, BYTE* out,
                     int nFlags, int nArg)
{
    using namespace Code46;
    // Clears DOC46_OUT bytes, so out must be at least that long even for a one-glyph result.
    memset(out, 0, DOC46_OUT);
    BYTE* q = out;
    int n = 1;
    int i, m;
    BOOL bDone = TRUE;
    BYTE chLead = bPrevJoins ? chLamForm + 1 : chLamForm;
    if (cur == PARAGRAPH_END) {
        q = PutLineEnd(q);
    } else if (nFlags) {
        // With nFlags set, everything except a paragraph end is copied unchanged, ahead of the
        // digit, mark and ligature rules.
        q = Put(q, cur);
    } else if (nArg && (i = IndexIn(lpstrAdad, cur)) >= 0) {
        q = Put(q, EntryAt(lpstrArabicAdad, i));
    } else if (nArg && cur && cur == chLang1Letter) {
        q = Put(q, achLang1Letter[bPrevJoins ? 1 : 0]);
    } else if ((i = IndexIn(lpstrUpErab, cur)) >= 0 && (prev1 == 0 || InTable(lpstrFarUp, prev1))) {
        // A mark takes its far form at the start of the text (prev1 is 0) or after a letter listed
        // in lpstrFarUp; elsewhere it reaches the general steps.
        q = Put(q, EntryAt(lpstrFarUpErab, i));
    } else if ((i = IndexIn(lpstrDounErab, cur)) >= 0 &&
               (prev1 == 0 || InTable(lpstrFarDoun, prev1))) {
        q = Put(q, EntryAt(lpstrFarEe, i));
    } else if (cur == chLam && (i = IndexIn(lpstrAa, next1)) >= 0) {
        q = Put(Put(q, chLead), EntryAt(lpstrAlefs, i));  // the fourth alef has no entry
        n = 2;
    } else if (cur == chLam && next1 == chLam && next2 && next2 == achAllahTail[0] &&
               next3 && next3 == achAllahTail[1]) {
        q = Put(q, EntryAt(lpstrAllah, bPrevJoins ? 1 : 0));
        n = 4;
    } else if (cur == chLam && (m = IndexIn(lpstrErab, next1)) >= 0 &&
               (i = IndexIn(lpstrAa, next2)) >= 0) {
        q = Put(q, chLead);
        // The mark is left out when another upper mark follows the alef or when the alef is the
        // third one, yet it still counts among the 3 bytes used.
        if (!InTable(lpstrUpErab, next3) && i != 2) {
            int k = IndexIn(lpstrUpErab, next1);
            q = Put(q, k >= 0 ? EntryAt(lpstrFarUpErab, k) : MapAt(lpstrChSet, next1));
        }
        q = Put(q, EntryAt(lpstrAlefs, i));
        n = 3;
    } else if ((i = IndexIn(lpstrVav_He, cur)) >= 0) {
        q = Put(q, bPrevJoins ? EntryAt(lpstrVav_Ch, i) : MapAt(lpstrChSet, cur));
        q = Put(q, chVavTail);
    } else if ((i = IndexIn(lpstrDoubelChar, cur)) >= 0) {
        q = Put(Put(q, MapAt(lpstrChSet, cur)), EntryAt(lpstrNext, i));
    } else {
        // Only here does bDone become FALSE, which lets the two general steps below run.
        bDone = FALSE;
    }
    if (!bDone && (i = IndexIn(lpstrTaZa, cur)) >= 0)
        q = PutTaZa(q, i, JoinsThrough(lpstrNextChasban, lpstrErab, next1, next2, next3),
                    lpstrChasbanTaZa, &bDone);
    q = PutLetter(q, cur, bDone, lpstrDobelState, lpstrDobelState_Ch, lpstrChSet);
    *q = 0;
    return n;
}

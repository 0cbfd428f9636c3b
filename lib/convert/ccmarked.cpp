// ccmarked.cpp - codes 87-93: text whose letters stand in one form and whose Latin runs are
// framed by "/Lat/" and "/Far/", shaped by joining into letters with their forms.
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

// One Latin-run flag per code; a run goes on over the lines of one conversion.
static int anLatinRun[7];
// While this count is nonzero, ConvertChar90 hands its address to WriteHeldRun and leaves its own
// letter cases untried.
int nRunCount90;

// Belongs at the start of a conversion: a text that ends inside a "/Lat/" run leaves its flag set,
// and the next text in that code would begin as Latin.
void ResetMarkedRuns()
{
    memset(anLatinRun, 0, sizeof anLatinRun);
    ResetZarRuns();
}

namespace {

// The tables of the shared skeleton. A member without a byte map copies its byte.
struct MARKED
{
    // Also picks the Latin-run flag: MarkerStep uses nCode - 87 as the index into anLatinRun, so
    // the range is 87 to 93.
    int nCode;
    const BYTE* lpstrNextChasban;
    const BYTE* lpstrPerChasban;
    const BYTE* lpstrErab;
    const BYTE* lpstrFourState;
    // Three entries for each letter of lpstrFourState, in the order joined before only, joined on
    // both sides, joined after only.
    const BYTE* lpstrFourState_Ch;
    size_t nFourCh;
    const BYTE* lpstrTwo;
    // One entry for each letter of lpstrTwo, at the same index: the form used when the letter
    // joins the next one.
    const BYTE* lpstrTwo_Ch;
    size_t nTwoCh;
    const BYTE* lpstrBigHarf;      // NULL: no tail check
    const BYTE* lpstrDounBigHarf;
    // Written after a tail letter's own byte: chTail for the letters of lpstrBigHarf, chDounTail
    // for those of lpstrDounBigHarf.
    BYTE chTail, chDounTail;
    const BYTE* lpstrChSet;        // NULL: the byte itself
    size_t nChSet;                 // entries of the map with its terminating 0
};

// Whether the current letter joins its neighbours. OpeningSteps fills it only when it returns -1,
// so a converter must not read it before that test.
struct JOIN
{
    BOOL bPrev, bNext;
};

inline BYTE MapOf(const MARKED& m, int b)
{
    if (m.lpstrChSet == NULL)
        return (BYTE)b;
    // A byte past the end of the map gives 0 and does not stand for itself, unlike in a member
    // without a map.
    return (size_t)b < m.nChSet ? m.lpstrChSet[b] : 0;
}

inline BYTE At(const BYTE* table, size_t nSize, int i)
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    return i >= 0 && (size_t)i < nSize ? table[i] : 0;
}

// Steps 2 and 3: the markers and the Latin run. -1 when the byte is a letter's.
int MarkerStep(int nCode, BYTE cur, BYTE next1, BYTE next2, LPSTR out)
{
    int& nFlag = anLatinRun[nCode - 87];
    // The marker is known by its first three bytes, and 5 is the length of "/Lat/" and "/Far/". It
    // is tested before the run flag, otherwise "/Far/" would be copied as Latin text and the run
    // could not end.
    if (cur == '/' && next2 == 'a' && (next1 == 'L' || next1 == 'F')) {
        nFlag = next1 == 'L';
        return WriteNothing(out, 5);
    }
    if (nFlag == 0)
        return -1;
    // Inside a run the bytes pass unshaped, but for two: 166 is dropped and 168 becomes 39, the
    // apostrophe.
    if (cur == 166)
        return WriteNothing(out);
    return Write1(out, cur == 168 ? 39 : cur);
}

JOIN JoinTest(const MARKED& m, BYTE prev3, BYTE prev2, BYTE prev1, BYTE next1, BYTE next2,
              BYTE next3)
{
    JOIN j;
    // Both sides are handed over nearest byte first, so one helper serves both directions and only
    // the joining table differs. The mark table goes along because a neighbour may be a mark and
    // not a letter.
    j.bNext = JoinsThrough(m.lpstrNextChasban, m.lpstrErab, next1, next2, next3);
    j.bPrev = JoinsThrough(m.lpstrPerChasban, m.lpstrErab, prev1, prev2, prev3);
    return j;
}

// Steps 7-9: three-form letters, two-form letters, the byte map.
int FormSteps(const MARKED& m, BYTE cur, JOIN j, LPSTR out)
{
    int k;
    // A letter that joins on neither side falls through, and gets its byte from the steps below.
    if ((k = IndexIn(m.lpstrFourState, cur)) >= 0 && (j.bPrev || j.bNext)) {
        // With k = 2 the entries are 6 to 8: joined before only gives 6, both sides 7, after only
        // 8.
        int nForm = j.bPrev && j.bNext ? 1 : j.bNext ? 2 : 0;
        return Write1(out, At(m.lpstrFourState_Ch, m.nFourCh, 3 * k + nForm));
    }
    if ((k = IndexIn(m.lpstrTwo, cur)) >= 0) {
        // Only the joining to the next letter counts here. Without it the letter ends its group
        // and may need a tail, so the tail checks come after this return.
        if (j.bNext)
            return Write1(out, At(m.lpstrTwo_Ch, m.nTwoCh, k));
        if (m.lpstrBigHarf && InTable(m.lpstrBigHarf, cur))
            return Write2(out, MapOf(m, cur), m.chTail);
        // lpstrBigHarf stands for both tail tables: where it is NULL, lpstrDounBigHarf is not
        // looked at either.
        if (m.lpstrBigHarf && InTable(m.lpstrDounBigHarf, cur))
            return Write2(out, MapOf(m, cur), m.chDounTail);
    }
    return Write1(out, MapOf(m, cur));
}

// Steps 1-5: the member's skip test, the markers, the Latin run; then the joining test. -1 when
// the byte goes on to the member's own cases.
int OpeningSteps(const MARKED& m, BOOL bSkip, BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur,
                 BYTE next1, BYTE next2, BYTE next3, LPSTR out, JOIN& j)
{
    // The skip comes first, so a byte of the member's skip test is dropped inside a Latin run too.
    if (bSkip)
        return WriteNothing(out);
    // Any result of 0 or more is final and goes back to the caller; -1 alone lets the byte go on,
    // and only then is the joining worked out.
    int n = MarkerStep(m.nCode, cur, next1, next2, out);
    if (n < 0)
        j = JoinTest(m, prev3, prev2, prev1, next1, next2, next3);
    return n;
}

// Fills MARKED in the order of its fields, so a change there must be followed here. It reads the
// caller's local "code", which has to be declared first. The form tables must be visible as
// arrays, because sizeof on a pointer would give a wrong bound to At. The map's size is an
// argument of its own since the map may be NULL, which goes with size 0.
#define SKELETON(ns, two, twoCh, big, dounBig, tail, dounTail, chset, nchset)                     \
    MARKED{code, ns::lpstrNextChasban, ns::lpstrPerChasban, ns::lpstrErab, ns::lpstrFourState,  \
           ns::lpstrFourState_Ch, sizeof ns::lpstrFourState_Ch, two, twoCh, sizeof twoCh, big,  \
           dounBig, tail, dounTail, chset, nchset}

} // namespace

int ConvertChar87(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code87;
    const int code = 87;
    static const MARKED m = SKELETON(Code87, lpstrDoubleState, lpstrDobelState_Ch, lpstrBigHarf,
                                     lpstrDounBigHarf, chK2, chK3, lpstrChSet, sizeof lpstrChSet);
    int n, k;
    BOOL bSkip = InTable(lpstrChar, cur);
    JOIN j;
    if ((n = OpeningSteps(m, bSkip, prev3, prev2, prev1, cur, next1, next2, next3, out, j)) >= 0)
        return n;
    if (cur == chK4 && next1 == chK1 && (k = IndexIn(lpstrErb, next2)) >= 0)
        return Write1(out, EntryAt(lpstrLa, k));
    if ((k = IndexIn(lpstrYe, cur)) >= 0 && next1 == chK1)
        return Write1(out, EntryAt(lpstrWithHamzeh, k));
    // Only the joined form is special; an unjoined letter of lpstrA goes on to FormSteps.
    if ((k = IndexIn(lpstrA, cur)) >= 0 && j.bPrev)
        return Write1(out, EntryAt(lpstrA_Ch, k));
    return FormSteps(m, cur, j, out);
}

int ConvertChar88(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code88;
    const int code = 88;
    static const MARKED m = SKELETON(Code88, lpstrDoubleState, lpstrDobelState_Ch, NULL, NULL,
                                     0, 0, NULL, 0);
    int n;
    // Marks are left out of the output, yet lpstrErab still serves JoinTest, where they can turn
    // up as neighbours.
    BOOL bSkip = InTable(lpstrChar, cur) || InTable(lpstrErab, cur);
    JOIN j;
    if ((n = OpeningSteps(m, bSkip, prev3, prev2, prev1, cur, next1, next2, next3, out, j)) >= 0)
        return n;
    // Has to come before FormSteps, which knows nothing of chK1's joined form chK2.
    if (cur == chK1 && j.bPrev)
        return Write1(out, chK2);
    return FormSteps(m, cur, j, out);
}

int ConvertChar89(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code89;
    const int code = 89;
    static const MARKED m = SKELETON(Code89, lpstrDoubleState, lpstrDobelState_Ch, lpstrBigHarf,
                                     lpstrDounBigHarf, chK4, chK5, lpstrChSet, sizeof lpstrChSet);
    int n, k;
    BOOL bSkip = InTable(lpstrChar, cur) || InTable(lpstrErab, cur);
    JOIN j;
    if ((n = OpeningSteps(m, bSkip, prev3, prev2, prev1, cur, next1, next2, next3, out, j)) >= 0)
        return n;
    if (cur == 141 && j.bPrev)
        return Write1(out, 194);
    if ((k = IndexIn(lpstrTe, cur)) >= 0 && j.bPrev)
        return Write1(out, EntryAt(lpstrTe_Ch, k));
    // The letter and the sign after it become one byte, hence the count 2. Byte 144 alone has a
    // separate joined form, 191 here and 192 with chK3; the other letters take the table entry
    // whether joined or not.
    if ((k = IndexIn(lpstrAa, cur)) >= 0 && next1 == chK2)
        return Write1(out, cur == 144 && j.bPrev ? 191 : EntryAt(lpstrNew_Aa, k), 2);
    if ((k = IndexIn(lpstrAa, cur)) >= 0 && next1 == chK3)
        return Write1(out, cur == 144 && j.bPrev ? 192 : EntryAt(lpstrNew_E, k), 2);
    if (cur == chK6 && next1 == chK1)
        return Write1(out, chK7, 2);
    return FormSteps(m, cur, j, out);
}

int ConvertChar90(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code90;
    const int code = 90;
    static const MARKED m = SKELETON(Code90, lpstrDoubelState, lpstrDoubelState_Ch, NULL, NULL,
                                     0, 0, lpstrChSet, sizeof lpstrChSet);
    int n, k;
    // Byte 139 is dropped only after a byte of 65 or more; elsewhere it goes on to the later
    // steps.
    BOOL bSkip = InTable(lpstrChar, cur) || (cur == 139 && prev1 >= 65);
    JOIN j;
    if ((n = OpeningSteps(m, bSkip, prev3, prev2, prev1, cur, next1, next2, next3, out, j)) >= 0)
        return n;
    // Stands after the opening steps, so skipped bytes, markers and Latin text are dealt with even
    // while a run is held.
    if (nRunCount90 != 0)
        return WriteHeldRun(&nRunCount90, FALSE, out);
    if (cur == chK4 && (k = IndexIn(lpstrErb, next1)) >= 0)
        return Write1(out, EntryAt(lpstrTashdid, k), 2);
    // A doubled bracket becomes one byte: "((" gives 31 and "))" gives 30.
    if (cur == '(' && next1 == '(')
        return Write1(out, 31, 2);
    if (cur == ')' && next1 == ')')
        return Write1(out, 30, 2);
    if (cur == chK2)
        return Write2(out, chK3, EntryAt(lpstrAa_Ch, 0));
    // h stays -1 unless a letter of lpstrTwoState is followed by an entry of lpstrHamzeh, directly
    // or behind one 191.
    int h = -1;
    if ((k = IndexIn(lpstrTwoState, cur)) >= 0 && next1 != 0) {
        h = IndexIn(lpstrHamzeh, next1);
        if (h < 0 && next1 == 191)
            h = IndexIn(lpstrHamzeh, next2);
    }
    if (h >= 0) {
        // Entry 1 of lpstrHamzeh has one pair of forms shared by all the letters, so k plays no
        // part.
        if (h == 1)
            return Write1(out, EntryAt(lpstrWithHamzeh1, j.bPrev ? 1 : 0), 2);
        // A pair for each letter, unjoined form first: k = 3 joined before takes entry 7.
        return Write1(out, EntryAt(lpstrWithHamzeh2, 2 * k + (j.bPrev ? 1 : 0)), 2);
    }
    if (cur == chK1 && InTable(lpstrErbHamzeh, next1))
        return Write3(out, chK3, next1 == 195 ? 136 : 134, MapOf(m, next1), 2);
    if (cur == 144 && InTable(lpstrErbHamzeh, next1)) {
        // The mark picks the pair and the joining picks within it: 195 gives 136 joined and 135
        // unjoined, the other marks 134 and 133. The mark itself follows through the map.
        int nFirst = j.bPrev ? (next1 == 195 ? 136 : 134) : (next1 == 195 ? 135 : 133);
        return Write2(out, nFirst, MapOf(m, next1), 2);
    }
    if ((k = IndexIn(lpstrAa, cur)) >= 0 && j.bPrev)
        return Write1(out, EntryAt(lpstrAa_Ch, k));
    return FormSteps(m, cur, j, out);
}

int ConvertChar91(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code91;
    const int code = 91;
    static const MARKED m = SKELETON(Code91, lpstrDoubelState, lpstrDoubelState_Ch, NULL, NULL,
                                     0, 0, lpstrChSet, sizeof lpstrChSet);
    int n, k;
    BOOL bSkip = cur == 191;
    JOIN j;
    if ((n = OpeningSteps(m, bSkip, prev3, prev2, prev1, cur, next1, next2, next3, out, j)) >= 0)
        return n;
    // These letters always end here, with a second byte from lpstrMad. The forms lie in pairs,
    // unjoined first: k = 1 joined before takes entry 3.
    if ((k = IndexIn(lpstrTwoState, cur)) >= 0)
        return Write2(out, EntryAt(lpstrTwoState_Ch, 2 * k + (j.bPrev ? 1 : 0)),
                      EntryAt(lpstrMad, k));
    return FormSteps(m, cur, j, out);
}

int ConvertChar92(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code92;
    const int code = 92;
    static const MARKED m = SKELETON(Code92, lpstrDoubelState, lpstrDoubelState_Ch, lpstrBigHarf,
                                     lpstrDounBigHarf, chK4, chK5, lpstrChSet, sizeof lpstrChSet);
    int n;
    BOOL bSkip = InTable(lpstrChar, cur) || InTable(lpstrErab, cur);
    JOIN j;
    if ((n = OpeningSteps(m, bSkip, prev3, prev2, prev1, cur, next1, next2, next3, out, j)) >= 0)
        return n;
    // Takes every joined chK1, so the lpstrAn test below sees only the unjoined one.
    if (cur == chK1 && j.bPrev)
        return next1 == chK9 ? Write1(out, chK3, 2) : Write1(out, chK2);
    if (cur == chK1 && InTable(lpstrAn, next1))
        return Write1(out, chK7, 2);
    if (cur == chK10 && next1 == chK6)
        return Write1(out, chK8, 2);
    return FormSteps(m, cur, j, out);
}

int ConvertChar93(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code93;
    const int code = 93;
    static const MARKED m = SKELETON(Code93, lpstrDoubelState, lpstrDoubelState_Ch, NULL, NULL,
                                     0, 0, lpstrChSet, sizeof lpstrChSet);
    int n, k, h;
    BOOL bSkip = InTable(lpstrChar, cur);
    JOIN j;
    if ((n = OpeningSteps(m, bSkip, prev3, prev2, prev1, cur, next1, next2, next3, out, j)) >= 0)
        return n;
    if ((k = IndexIn(lpstrTwoState, cur)) >= 0 && (h = IndexIn(lpstrHamzeh, next1)) >= 0) {
        BOOL b144 = cur == 144;
        // For the first two entries of lpstrHamzeh the form depends only on whether the letter is
        // 144 and on the joining, not on k. The joined byte is one above the unjoined: 34 and 35
        // for 144, 140 and 141 for the rest.
        if (h == 0)
            return Write1(out, j.bPrev ? (b144 ? 35 : 141) : (b144 ? 34 : 140), 2);
        if (h == 1)
            return Write1(out, j.bPrev ? (b144 ? 37 : 143) : (b144 ? 36 : 142), 2);
        // The pairs cover the third letter on; the first two have none and keep their map entry.
        if (k < 2)
            return Write1(out, MapOf(m, cur));
        // The pairs start at k = 2, so k = 3 joined before takes entry 2 * 1 + 1 = 3.
        return Write1(out, EntryAt(lpstrWhitHamzeh, 2 * (k - 2) + (j.bPrev ? 1 : 0)), 2);
    }
    return FormSteps(m, cur, j, out);
}

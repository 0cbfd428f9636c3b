// ccmarkup.cpp - edit text back to standard text, text for Windows fonts and print markup, text
// between format codes, and the characters of MLS documents.
#include "ccconvin.h"
#include "zelk_tables.h"
#include <stdio.h>
#include <string.h>

// English text of codes 76, 78 and 79: symbols replaced, bytes 28 and 29 followed by a letter.
template <class TE, class TN>
static int EnglishText(BYTE cur, LPSTR out, const TE* lpstrEngSymbol, const TN* lpstrNewSymbol)
{
    int i = IndexIn(lpstrEngSymbol, cur);
    BYTE by = i >= 0 ? (BYTE)lpstrNewSymbol[i] : cur;
    return Write2(out, by, cur == 28 ? 85 : cur == 29 ? 117 : 0);
}

// Edit text of codes 76 and 77; code 76 keeps the lam-alef 136 and 137 whole when no mark
// follows and writes 131 for their alef when one does.
template <class TM, size_t N, class TA>
static int EditText(BYTE cur, BYTE next1, LPSTR out, const TM (&lpstrChSet)[N],
                    const TA* lpstrAlamat, BOOL bCode76)
{
    if (InTable(lpstrAlamat, cur))
        return WriteNothing(out);
    if (cur == 234)
        return WriteSeq(out, 1, {241, 241, 12, 246});
    if (cur >= 136 && cur <= 143) {
        BOOL bKeptLigature = bCode76 && cur <= 137;
        if (next1 >= 211 && next1 <= 218)
            return Write3(out, 241, MapAt(lpstrChSet, next1),
                          bKeptLigature ? 131 : MapAt(lpstrChSet, cur), 2);
        if (!bKeptLigature)
            return Write2(out, 241, MapAt(lpstrChSet, cur));
    }
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar76(BYTE cur, BYTE next1, LPSTR out, int nFlags)
{
    using namespace Code76;
    if (nFlags != 0)
        return EnglishText(cur, out, lpstrEngSymbol, lpstrNewSymbol);
    return EditText(cur, next1, out, lpstrChSet, lpstrAlamat, TRUE);
}

int ConvertChar77(BYTE cur, BYTE next1, LPSTR out, int nFlags)
{
    using namespace Code77;
    return EditText(cur, next1, out, lpstrChSet, lpstrAlamat, FALSE);
}

int ConvertChar78(BYTE prev1, BYTE cur, BYTE next1, LPSTR out, int nFlags, int nMode)
{
    using namespace Code78;
    if (nFlags != 0)
        return EnglishText(cur, out, lpstrEngSymbol, lpstrNewSymbol);
    BYTE by = MapAt(lpstrChSet, cur);
    int k;
    if (cur == 192)
        return Write2(out, by, 206);
    if (InTable(lpstrAlamat, cur))
        return WriteNothing(out);
    if (nMode != 0 && (k = IndexIn(lpstrOperator, cur)) >= 0) {
        int nFont = cur == 212 ? 5 : 14;
        BYTE byOp = EntryAt(lpstrNewOperator, k);
        if (cur == 215)
            sprintf(out, "\\fa%d@%c%c\\fa0@", nFont, byOp, 139);
        else
            sprintf(out, "\\fa%d@%c\\fa0@", nFont, byOp);
        return 1;
    }
    if (cur >= 211 && cur <= 218) {
        int kUp = IndexIn(lpstrUpErab, next1);
        if (kUp < 0 && !InTable(lpstrDounErab, next1) && prev1 != 138 && prev1 != 139)
            return Write1(out, by);
        if (kUp >= 0 && InTable(lpstrFarUp, prev1))
            return Write1(out, EntryAt(lpstrFarUpErab, kUp), 2);
        return WriteNothing(out);
    }
    if ((k = IndexIn(lpstrUpErab, cur)) >= 0 && InTable(lpstrFarUp, prev1))
        return Write1(out, EntryAt(lpstrFarUpErab, k));
    if ((k = IndexIn(lpstrDounErab, cur)) >= 0 && InTable(lpstrFarDoun, prev1))
        return Write1(out, EntryAt(lpstrFarEe, k));
    if ((k = IndexIn(lpstrTwoChar, cur)) >= 0)
        return Write2(out, by, EntryAt(lpstrNextTwoChar, k));
    return Write1(out, by);
}

int ConvertChar79(BYTE cur, LPSTR out, int nFlags)
{
    using namespace Code79;
    if (nFlags != 0)
        return EnglishText(cur, out, lpstrEngSymbol, lpstrNewSymbol);
    BYTE by = MapAt(lpstrChSet, cur);
    return cur == 38 || cur == 39 ? Write2(out, by, 225) : Write1(out, by);
}

// A pair or triple at the end of the input consumes only the bytes that are there.
static int ClampToInput(int nCount, BYTE next1, BYTE next2)
{
    if (nCount > 1 && next1 == 0)
        return 1;
    if (nCount > 2 && next2 == 0)
        return 2;
    return nCount;
}

int ConvertChar64(BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out,
                  int nLastIArg)
{
    using namespace Code64;
    if (cur == 234) {
        if (next1 == 2)
            return WriteSeq(out, ClampToInput(3, next1, next2), {135, 199, 134, 217, 157});
        return WriteSeq(out, ClampToInput(2, next1, next2), {135, 134, 217, 157});
    }
    if (nLastIArg != 0) {
        BYTE by0 = EntryAt(aachEqual[0], cur), by1 = EntryAt(aachEqual[1], cur);
        if (InTable(lpstrSpecial, cur) && (next1 == 193 || next1 == 194))
            return Write2(out, by0 == 173 ? 30 : 31, MapAt(lpstrNotChsbanV1, next2),
                          ClampToInput(3, next1, next2));
        return Write2(out, by0, by0 ? by1 : 0);
    }
    if (cur == 8 && next1 == 8 && next2 == 8)
        return Write1(out, 235);
    if (cur == 136 && next1 == 181)
        return Write1(out, 140, 2);
    if (cur == 38 || cur == 39)
        return Write1(out, cur - 8);
    if (InTable(lpstrZaed, cur))
        return WriteNothing(out);
    return Write1(out, cur);
}

// MLS units: a character byte and its attribute, 64 for Latin and copied bytes, 65 for
// right-to-left characters; a mark is 129 in the attribute place, then {1, mark code}.
static const int ATTR_LATIN = 64, ATTR_RTL = 65, MLS_MARK = 129, MLS_LINE_END = 128,
                 MLS_EXTENSION = 249;

// Each run byte takes two output bytes.
static const int MAX_MLS_RUN = (CONVOUT_STRING - 1) / 2;

static int WriteMlsRun(LPSTR out, int nLen)
{
    LPSTR q = out;
    for (int i = 0; i < nLen; i++) {
        *q++ = achRunBuf[i];
        *q++ = (char)ATTR_LATIN;
    }
    *q = 0;
    achRunBuf[0] = 0;
    return 0;
}

int ConvertChar44(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    using namespace Code44;
    BYTE cur = *p;
    int k, j;
    // A run held from the previous block comes out before anything that does not continue it.
    if (achRunBuf[0] != 0 && !IsAsciiLetter(cur))
        return WriteMlsRun(out, (int)strlen(achRunBuf));
    if (IsAsciiLetter(cur)) {
        LATINRUN r = CollectLatinRun(p, MAX_MLS_RUN);
        if (r.bHolding)
            return WriteNothing(out, r.nPos);
        while (r.nPos > 1 && !IsAsciiLetter((BYTE)achRunBuf[r.nLen - 1])) {
            r.nLen--;
            r.nPos--;
        }
        WriteMlsRun(out, r.nLen);
        return r.nPos;
    }
    BOOL bMark1 = InTable(lpstrErab, next1);
    if (InTable(lpstrErab, cur) && InTable(lpstrErab, prev1))
        return WriteNothing(out);
    if ((cur == 13 && next1 == 10) || cur == 177)
        return Write2(out, MLS_LINE_END, IsAsciiLetter(prev1) ? ATTR_LATIN : ATTR_RTL,
                      cur == 13 ? 2 : 1);
    if (cur == 47 || (cur >= 63 && cur <= 127) || (cur >= 176 && cur <= 225))
        return Write2(out, cur, ATTR_LATIN);
    BYTE by = MapAt(lpstrChSet, cur);
    if (InTable(lpstrBigHarf, cur)) {
        // The end of the input counts as a mark and as a sign here: the last letter gets no
        // extension.
        BOOL bEndMark1 = next1 == 0 || bMark1;
        BOOL bSign1 = next1 == 0 || InTable(lpstrAlamat, next1);
        BOOL bSign2 = next2 == 0 || InTable(lpstrAlamat, next2);
        if ((!bEndMark1 && !bSign1) || (bEndMark1 && !bSign2)) {
            if ((k = IndexIn(lpstrErab, next1)) >= 0)
                return WriteSeq(out, 2, {by, MLS_MARK, 1, EntryAt(lpstrMlsErab, k),
                                         MLS_EXTENSION, ATTR_RTL});
            return WriteSeq(out, 1, {by, ATTR_RTL, MLS_EXTENSION, ATTR_RTL});
        }
    }
    if (cur == 241 && (k = IndexIn(lpstrA, next1)) >= 0) {
        if ((j = IndexIn(lpstrErab, next2)) >= 0)
            return WriteSeq(out, 3, {EntryAt(lpstrLa_A, k), MLS_MARK, 1, EntryAt(lpstrMlsErab, j)});
        return Write2(out, EntryAt(lpstrLa_A, k), ATTR_RTL, 2);
    }
    if (cur == 132 && (k = IndexIn(lpstrErb, next1)) >= 0)
        return Write2(out, EntryAt(lpstrHamzeh, k), ATTR_RTL, 2);
    if ((k = IndexIn(lpstrErab, cur)) >= 0) {
        int nCode = EntryAt(lpstrMlsErab, k);
        int nCount = 1;
        if ((cur == 2 && next1 == 22) || (cur == 22 && next1 == 2))
            nCode = ATTR_LATIN, nCount = 2;
        else if (k == 15 && bMark1)
            nCode = 48, nCount = 2;
        else if (bMark1)
            nCount = 2;  // the second mark is dropped
        return Write3(out, MLS_MARK, 1, nCode, nCount);
    }
    if (by == 0)
        return WriteNothing(out);  // no character, so no attribute either
    return Write2(out, by, bMark1 ? 0 : ATTR_RTL);
}

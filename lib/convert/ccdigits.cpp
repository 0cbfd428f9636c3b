// ccdigits.cpp - digit runs kept reversed in the font encoding, the Latin flag, brackets, and
// the converters built around them.
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

static int WriteReversedRun(LPSTR out, int nLen)
{
    for (int i = 0; i < nLen; i++)
        out[i] = achRunBuf[nLen - 1 - i];
    out[nLen] = 0;
    achRunBuf[0] = 0;
    return 0;
}

int FlushHeldDigits(const BYTE* p, const int* pFlags, LPSTR out)
{
    if (achRunBuf[0] == 0 || (IsAsciiDigit(*p) && *pFlags == 0))
        return -1;
    return WriteReversedRun(out, (int)strlen(achRunBuf));
}

int DigitRunStep(const BYTE* p, int* pFlags, LPSTR out, RUNVARIANT nVariant)
{
    if (!IsAsciiDigit(*p) || *pFlags != 0)
        return -1;
    int nHeld = (int)strlen(achRunBuf);
    int nLen = nHeld;
    int nPos = 0;
    for (;;) {
        BYTE b = p[nPos];
        if (b == 0 || b == 13 || b == 10 || b >= 127)
            break;
        if (nVariant == RV_ENDS_AT_BLANK && b == ' ')
            break;
        if (IsAsciiLetter(b)) {
            // A held part is written first rather than thrown away; the Latin run then
            // starts at the next call on the same position.
            achRunBuf[nHeld] = 0;
            if (nHeld > 0)
                return WriteReversedRun(out, nHeld);
            *pFlags = 1;
            out[0] = 0;
            return 0;
        }
        if (nLen >= RUNBUF_SIZE - 1)
            break;  // a full buffer is written; the rest of the digits make the next run
        achRunBuf[nLen++] = (char)b;
        nPos++;
    }
    achRunBuf[nLen] = 0;
    if (p[nPos] == 0 && !bEndOfInput && nLen < RUNBUF_SIZE - 1) {
        out[0] = 0;
        return nPos;  // held for the next block
    }
    while (nPos > 1 && !IsAsciiDigit((BYTE)achRunBuf[nLen - 1])) {
        nLen--;
        nPos--;
    }
    WriteReversedRun(out, nLen);
    return nPos;
}

void LatinFlagStep(BYTE cur, int* pFlags, int nThreshold)
{
    if (*pFlags == 1 && (cur > 127 || cur < nThreshold))
        *pFlags = 0;
}

BOOL ScanBack(const BYTE* p, int k)
{
    return lpInputStart != NULL && p - k >= lpInputStart;
}

// What a bracket's scan finds in the bytes next() gives one by one, outward from the bracket (0
// when there are no more).
template <class NEXT>
static BOOL ScanFinds(BRACKETSCAN nScan, NEXT next)
{
    BOOL bFound = nScan == BS_NONE;
    while (nScan != BS_NONE) {
        int b = next();
        if (b == 0 || b == 13 || b == 10 || b >= 127)
            break;
        BOOL bDigit = IsAsciiDigit((BYTE)b), bLetter = IsAsciiLetter((BYTE)b);
        if (nScan == BS_DIGITS) {
            if (bDigit)
                bFound = TRUE;
            else if (bLetter)
                return FALSE;
        } else if (nScan == BS_LETTERS) {
            if (bLetter)
                return TRUE;
            if (bDigit)
                bFound = FALSE;
        } else if (bDigit || bLetter) {
            return TRUE;
        }
    }
    return bFound;
}

// The scan over the input's own bytes, after the bracket or before it.
static BOOL ScanInput(const BYTE* p, BRACKETSCAN nScan, BOOL bForward)
{
    int k = 0;
    return ScanFinds(nScan, [&]() -> int {
        k++;
        if (!bForward && !ScanBack(p, k))
            return 0;
        return bForward ? p[k] : p[-k];
    });
}

static BOOL LooksForward(int i, BOOL bEvenLooksBack)
{
    return ((i % 2) == 0) != (bEvenLooksBack != FALSE);
}

int BracketStep(const BYTE* p, LPSTR out, LPCSTR lpstrParantez, LPCSTR lpstrFarsParantez,
                LPCSTR lpstrEngParantez, BRACKETSCAN nScan, BOOL bEvenLooksBack)
{
    int i = IndexIn(lpstrParantez, *p);
    if (i < 0)
        return -1;
    BOOL bFound = ScanInput(p, nScan, LooksForward(i, bEvenLooksBack));
    return Write1(out, (BYTE)(bFound ? lpstrEngParantez : lpstrFarsParantez)[i]);
}

int RunSteps(const BYTE* p, int* pFlags, LPSTR out, RUNVARIANT nVariant, int nThreshold,
             LPCSTR lpstrParantez, LPCSTR lpstrFarsParantez, LPCSTR lpstrEngParantez,
             BRACKETSCAN nScan, BOOL bEvenLooksBack)
{
    int n = DigitRunStep(p, pFlags, out, nVariant);
    if (n >= 0)
        return n;
    LatinFlagStep(*p, pFlags, nThreshold);
    return BracketStep(p, out, lpstrParantez, lpstrFarsParantez, lpstrEngParantez, nScan,
                       bEvenLooksBack);
}

// The first steps of codes 10, 36 and 72: a held run, then the three run steps, brackets scanning
// for letters or digits the other way round.
static int DigitConverterSteps(const BYTE* p, int* pFlags, LPSTR out, const BYTE* lpstrParantez,
                               const BYTE* lpstrFarsParantez, const BYTE* lpstrEngParantez)
{
    int n = FlushHeldDigits(p, pFlags, out);
    if (n >= 0)
        return n;
    return RunSteps(p, pFlags, out, RV_STANDARD, 32, (LPCSTR)lpstrParantez,
                    (LPCSTR)lpstrFarsParantez, (LPCSTR)lpstrEngParantez, BS_LETTERS_OR_DIGITS,
                    TRUE);
}

int ConvertChar10(const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags)
{
    using namespace Code10;
    int n = DigitConverterSteps(p, pFlags, out, lpstrParantez, lpstrFarsParantez,
                                lpstrEngParantez);
    if (n >= 0)
        return n;
    BYTE cur = *p;
    int i;
    if (InTable(lpstrDom, cur)) {
        BOOL bMark = InTable(lpstrErab, next1);
        if (next1 > 123 || (bMark && next2 > 123))
            return bMark ? Write2(out, MapAt(lpstrChSet, next1), 254, 2) : Write1(out, 254);
        return WriteNothing(out);
    }
    if ((i = IndexIn(lpstrOldErab, cur)) >= 0)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrNewErab, i));
    if ((i = IndexIn(lpstrLa, cur)) >= 0)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrA, i));
    if ((i = IndexIn(lpstrLa_AEO, cur)) >= 0)
        return Write3(out, MapAt(lpstrChSet, cur), EntryAt(lpstrAE, i), EntryAt(lpstrNewErab, i));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar36(BYTE prev1, const BYTE* p, BYTE next1, LPSTR out, int* pFlags)
{
    using namespace Code36;
    int n = DigitConverterSteps(p, pFlags, out, lpstrParantez, lpstrFarsParantez,
                                lpstrEngParantez);
    if (n >= 0)
        return n;
    BYTE cur = *p;
    int i;
    if (InTable(lpstrDom, cur))
        return next1 > 127 ? Write1(out, 254) : WriteNothing(out);
    if ((i = IndexIn(lpstrLa, cur)) >= 0)
        return Write2(out, 228, EntryAt(lpstrAa, i));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar72(const BYTE* p, BYTE next1, LPSTR out, int* pFlags)
{
    using namespace Code72;
    int n = DigitConverterSteps(p, pFlags, out, lpstrParantez, lpstrFarsParantez,
                                lpstrEngParantez);
    if (n >= 0)
        return n;
    BYTE cur = *p;
    if (InTable(lpstrDom, cur))
        return next1 > 136 ? Write1(out, 254) : WriteNothing(out);
    if (cur == 240)
        return Write2(out, MapAt(lpstrChSet, 240), 194);
    if (cur == 138)
        return Write2(out, MapAt(lpstrChSet, 138), 240);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar38(const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags)
{
    using namespace Code38;
    int n = FlushHeldDigits(p, pFlags, out);
    if (n >= 0)
        return n;
    BYTE cur = *p;
    if (MapAt(lpstrChSet, cur) == 255)
        return WriteNothing(out);
    // The run and the Latin run are code 1's, so that a figure with its signs ("12.75", "1,250")
    // and the digits of a Latin word ("128kbps") come back as code 1 read them.
    if ((n = DigitRunStep(p, pFlags, out, RV_ENDS_AT_BLANK)) >= 0)
        return n;
    LatinFlagStep(cur, pFlags, 30);
    if (cur == 177)
        return Write2(out, '\r', '\n');
    if (InTable(lpstrTashdid, cur))
        return Write2(out, 248, MapAt(lpstrChSet, cur));
    if (InTable(lpstrBigHarf, cur)) {
        // The end of the input counts as a sign.
        BOOL bSign1 = next1 == 0 || InTable(lpstrAlamat, next1);
        BOOL bMark = InTable(lpstrZelkErab, next1);
        BOOL bSign2 = next2 == 0 || InTable(lpstrAlamat, next2);
        if (!(bSign1 || (bMark && bSign2))) {
            if (bMark)
                return Write3(out, MapAt(lpstrChSet, cur), MapAt(lpstrChSet, next1), 254, 2);
            return Write2(out, MapAt(lpstrChSet, cur), 254);
        }
    }
    if (cur == 240)
        return Write2(out, 225, MapAt(lpstrChSet, 240));
    return Write1(out, MapAt(lpstrChSet, cur));
}

// The brackets of a format's reader and its scan.
struct BRACKETREADER
{
    LPCSTR lpstrParantez, lpstrFarsParantez, lpstrEngParantez;
    BRACKETSCAN nScan;
    BOOL bEvenLooksBack;
};

// The bytes a writer with the map lpstrChSet writes around p, outward, as its format's reader
// scans them: a byte the map drops is not there, the end-line mark and every byte the map puts
// at 127 or above end the scan as they do in the file. The figures a writer turns round keep
// their place among the letters, so what a scan finds is the same.
static BOOL ScanWritten(const BYTE* p, const BYTE* lpstrChSet, BRACKETSCAN nScan, BOOL bForward)
{
    int k = 0;
    return ScanFinds(nScan, [&]() -> int {
        for (;;) {
            k++;
            if (!bForward && !ScanBack(p, k))
                return 0;
            BYTE b = bForward ? p[k] : p[-k];
            if (b == 0 || b == 13 || b == 10 || b == 177)
                return 13;
            if (lpstrChSet[b] != 0)
                return lpstrChSet[b];
        }
    });
}

// A writer's bracket is read back through its reader's own scan of the file: of the two bytes
// the writer may write for it, the one the reader turns back into the text's bracket. The
// writer's own choice stands when both are read back, and when neither is (a bracket the format
// cannot hold).
static int ReadableBracketStep(const BYTE* p, LPSTR out, const BYTE* lpstrChSet,
                               LPCSTR lpstrParantez, LPCSTR lpstrFarsParantez,
                               LPCSTR lpstrEngParantez, const BRACKETREADER& r)
{
    int i = IndexIn(lpstrParantez, *p);
    if (i < 0)
        return -1;
    BOOL bOwn = ScanInput(p, BS_LETTERS_OR_DIGITS, LooksForward(i, TRUE));
    BYTE aby[2] = {(BYTE)(bOwn ? lpstrEngParantez : lpstrFarsParantez)[i],
                   (BYTE)(bOwn ? lpstrFarsParantez : lpstrEngParantez)[i]};
    for (BYTE by : aby) {
        int j = IndexIn(r.lpstrParantez, by);
        if (j < 0)
            continue;
        BOOL bFound = ScanWritten(p, lpstrChSet, r.nScan, LooksForward(j, r.bEvenLooksBack));
        if ((BYTE)(bFound ? r.lpstrEngParantez : r.lpstrFarsParantez)[j] == *p)
            return Write1(out, by);
    }
    return Write1(out, aby[0]);
}

// Codes 53 and 54 differ in their tables (maps of 256), where the lpstrErb_A drop stands and in
// the byte written before the map entry of 240.
struct SAVETABLES
{
    LPCSTR lpstrChSet, lpstrParantez, lpstrFarsParantez, lpstrEngParantez, lpstrErb_A, lpstrErab,
        lpstrTErab, lpstrWordErab, lpstrBigHarf, lpstrZelkErab;
};

static int SaveEditorText(const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags,
                          const SAVETABLES& t, const BRACKETREADER& reader, BOOL bDropFirst,
                          int nLamFor240)
{
    int n = FlushHeldDigits(p, pFlags, out);
    if (n >= 0)
        return n;
    BYTE cur = *p;
    const BYTE* map = (const BYTE*)t.lpstrChSet;
    if (bDropFirst && InTable(t.lpstrErb_A, cur))
        return WriteNothing(out);
    if ((n = DigitRunStep(p, pFlags, out, RV_STANDARD)) >= 0)
        return n;
    LatinFlagStep(cur, pFlags, 30);
    if ((n = ReadableBracketStep(p, out, map, t.lpstrParantez, t.lpstrFarsParantez,
                                 t.lpstrEngParantez, reader)) >= 0)
        return n;
    int i;
    if (cur == 177)
        return Write2(out, '\r', '\n');
    if (!bDropFirst && InTable(t.lpstrErb_A, cur))
        return WriteNothing(out);
    if (InTable(t.lpstrErab, cur) && next1 == 22)
        return Write2(out, map[next1], map[cur], 2);
    if ((i = IndexIn(t.lpstrTErab, cur)) >= 0)
        return Write2(out, map[cur], (BYTE)t.lpstrWordErab[i]);
    if (InTable(t.lpstrBigHarf, cur)) {
        BOOL bMark = InTable(t.lpstrZelkErab, next1);
        if (next1 > 127 || (bMark && next2 > 127))
            return bMark ? Write3(out, map[cur], map[next1], 254, 2) : Write2(out, map[cur], 254);
    }
    if (cur == 240)
        return Write2(out, nLamFor240, map[240]);
    return Write1(out, map[cur]);
}

#define SAVE_TABLES                                                                           \
    { (LPCSTR)lpstrChSet, (LPCSTR)lpstrParantez, (LPCSTR)lpstrFarsParantez,                     \
      (LPCSTR)lpstrEngParantez, (LPCSTR)lpstrErb_A, (LPCSTR)lpstrErab, (LPCSTR)lpstrTErab,       \
      (LPCSTR)lpstrWordErab, (LPCSTR)lpstrBigHarf, (LPCSTR)lpstrZelkErab }

int ConvertChar53(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags)
{
    using namespace Code53;
    static const SAVETABLES t = SAVE_TABLES;
    static const BRACKETREADER r = {(LPCSTR)Code82::lpstrParantez, (LPCSTR)Code82::lpstrFarsParantez,
                                    (LPCSTR)Code82::lpstrEngParantez, BS_LETTERS, FALSE};
    return SaveEditorText(p, next1, next2, out, pFlags, t, r, FALSE, 228);
}

int ConvertChar54(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int* pFlags)
{
    using namespace Code54;
    static const SAVETABLES t = SAVE_TABLES;
    static const BRACKETREADER r = {(LPCSTR)Code83::lpstrParantez, (LPCSTR)Code83::lpstrFarsParantez,
                                    (LPCSTR)Code83::lpstrEngParantez, BS_DIGITS, FALSE};
    return SaveEditorText(p, next1, next2, out, pFlags, t, r, TRUE, 225);
}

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

// A bracket's scan runs outward to the nearest end (0, CR, LF, a byte of 127 or more, the start
// of the input) and what it finds depends only on whether a Latin letter and whether a digit
// lie before that end. So each scan asks for the nearest letter-or-end and the nearest
// digit-or-end, and remembers them: a later bracket of the same walk that still lies before the
// remembered byte (forward) takes it as it is, and one after it (backward) looks only at the
// bytes since. A stretch of brackets then costs one walk, not one per bracket. What is kept
// belongs to the walk the driver began (BeginInput) and goes with it.
enum SCANCLASS
{
    SC_OTHER,
    SC_LETTER,
    SC_DIGIT,
    SC_END
};

long lBracketScanSteps;

static SCANCLASS ClassOf(int b)
{
    if (b == 0 || b == 13 || b == 10 || b >= 127)
        return SC_END;
    if (IsAsciiLetter(b))
        return SC_LETTER;
    return IsAsciiDigit(b) ? SC_DIGIT : SC_OTHER;
}

// The byte at q as a scan reads it: the input's own (lpstrMap NULL), or what a writer with the
// map writes for it, as its format's reader sees the file: a byte the map drops is not there, the
// end-line mark and every byte the map puts at 127 or above end the scan as they do in the file.
// The figures a writer turns round keep their place among the letters, so what a scan finds is
// the same.
static SCANCLASS ClassAt(const BYTE* q, const BYTE* lpstrMap)
{
    lBracketScanSteps++;
    BYTE b = *q;
    if (lpstrMap == NULL)
        return ClassOf(b);
    if (b == 0 || b == 13 || b == 10 || b == 177)
        return SC_END;
    return lpstrMap[b] == 0 ? SC_OTHER : ClassOf(lpstrMap[b]);
}

// The nearest byte of one class or an end, seen from pFrom; pStop NULL is the start of the input.
struct SCANSTOP
{
    const BYTE* pFrom;
    const BYTE* pStop;
    SCANCLASS nClass;
};

// What the scans over one way of reading the bytes remember: [backward, forward][letter, digit].
struct SCANMEMO
{
    const BYTE* lpstrMap;
    SCANSTOP aStop[2][2];
};

const int SCAN_MEMOS = 4;  // the input and the maps of the writers
static SCANMEMO aScanMemo[SCAN_MEMOS];
static int nScanMemos;
static const BYTE* pMemoInput;  // the start of the walk the memos belong to

void ForgetBracketScans()
{
    nScanMemos = 0;
}

void BeginInput(const BYTE* pStart)
{
    lpInputStart = pStart;
    pMemoInput = pStart;
    ForgetBracketScans();
}

static SCANMEMO& MemoFor(const BYTE* lpstrMap)
{
    // An input start set without a walk begun keeps nothing of another's.
    if (pMemoInput != lpInputStart) {
        pMemoInput = lpInputStart;
        ForgetBracketScans();
    }
    for (int i = 0; i < nScanMemos; i++)
        if (aScanMemo[i].lpstrMap == lpstrMap)
            return aScanMemo[i];
    if (nScanMemos == SCAN_MEMOS)
        nScanMemos = 0;
    SCANMEMO& m = aScanMemo[nScanMemos++];
    memset(&m, 0, sizeof m);
    m.lpstrMap = lpstrMap;
    return m;
}

static void FindStop(SCANSTOP& s, const BYTE* p, const BYTE* lpstrMap, SCANCLASS nWant,
                     BOOL bForward)
{
    BOOL bKnown = s.pFrom != NULL && s.pFrom <= p;
    SCANCLASS c;
    if (bForward) {
        if (bKnown && s.pStop > p && ClassAt(s.pStop, lpstrMap) == s.nClass) {
            s.pFrom = p;
            return;
        }
        const BYTE* q = p;
        do
            c = ClassAt(++q, lpstrMap);
        while (c != nWant && c != SC_END);
        s = {p, q, c};
        return;
    }
    if (bKnown && s.pStop != NULL && ClassAt(s.pStop, lpstrMap) != s.nClass)
        bKnown = FALSE;
    const BYTE* pLow = bKnown ? s.pFrom : lpInputStart;
    for (const BYTE* q = p; q > pLow;) {
        c = ClassAt(--q, lpstrMap);
        if (c == nWant || c == SC_END) {
            s = {p, q, c};
            return;
        }
    }
    if (bKnown)
        s.pFrom = p;
    else
        s = {p, NULL, SC_END};
}

BOOL BracketScanFinds(const BYTE* p, const BYTE* lpstrMap, BRACKETSCAN nScan, BOOL bForward)
{
    if (nScan == BS_NONE)
        return TRUE;
    if (lpInputStart == NULL && !bForward)
        return FALSE;  // nothing before the current byte may be read
    // Without the input's start the conversion cannot be told from the next: nothing is kept.
    SCANMEMO none = {};
    SCANMEMO& m = lpInputStart != NULL ? MemoFor(lpstrMap) : none;
    SCANSTOP* aStop = m.aStop[bForward != FALSE];
    FindStop(aStop[0], p, lpstrMap, SC_LETTER, bForward);
    if (aStop[0].nClass == SC_LETTER)
        return nScan != BS_DIGITS;
    if (nScan == BS_LETTERS)
        return FALSE;
    FindStop(aStop[1], p, lpstrMap, SC_DIGIT, bForward);
    return aStop[1].nClass == SC_DIGIT;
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
    BOOL bFound = BracketScanFinds(p, NULL, nScan, LooksForward(i, bEvenLooksBack));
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
    BOOL bOwn = BracketScanFinds(p, NULL, BS_LETTERS_OR_DIGITS, LooksForward(i, TRUE));
    BYTE aby[2] = {(BYTE)(bOwn ? lpstrEngParantez : lpstrFarsParantez)[i],
                   (BYTE)(bOwn ? lpstrFarsParantez : lpstrEngParantez)[i]};
    for (BYTE by : aby) {
        int j = IndexIn(r.lpstrParantez, by);
        if (j < 0)
            continue;
        BOOL bFound = BracketScanFinds(p, lpstrChSet, r.nScan, LooksForward(j, r.bEvenLooksBack));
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

// cclatin.cpp - text for other Persian word processors, Latin runs framed by "/Lat/" and "/Far/".
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

// Converts text one byte at a time for codes 11, 37, 73, 61 and 04; the result is the number of
// input bytes used. Each converter offers the byte to LatinRunStep, which gathers Latin text in
// the shared buffer achRunBuf, and on -1 goes on to its own table steps, with the plain map last.
// Code 04 tests tabs and symbols before that. A run cut by the end of a block stays in achRunBuf
// for a later call, so the blocks of a text must be converted in order.
static const char szLatinStart[] = "/Lat/";
static const char szLatinEnd[] = "/Far/";

// A framed run and its two markers must fit the string conversion's output.
static const int MAX_LATIN_RUN = CONVOUT_STRING - 1 - (int)(sizeof szLatinStart - 1) -
                                 (int)(sizeof szLatinEnd - 1);

// Appends to what achRunBuf already holds, so nLen counts the whole run and nPos just the bytes
// taken from p. With "ab" held and "cd" at p followed by 13, nHeld is 2, nLen is 4 and nPos is 2.
LATINRUN CollectLatinRun(const BYTE* p, int nMaxLen)
{
    LATINRUN r;
    r.nHeld = (int)strlen(achRunBuf);
    r.nLen = r.nHeld;
    r.nPos = 0;
    while (r.nLen < nMaxLen) {
        BYTE b = p[r.nPos];
        // Spaces, digits and punctuation stay inside a run, so a phrase is framed once and not
        // word by word.
        if (b == 0 || b == 13 || b == 10 || b >= 127)
            break;
        achRunBuf[r.nLen++] = (char)b;
        r.nPos++;
    }
    // The next call finds the held length with strlen, so the terminator has to be in place even
    // when the run is not finished.
    achRunBuf[r.nLen] = 0;
    // A full run is written now; the bytes after it start the next one.
    r.bHolding = p[r.nPos] == 0 && !bEndOfInput && r.nLen < nMaxLen;
    return r;
}

static BOOL StartsLatinRun(BYTE b)
{
    // strchr also finds the terminating zero of its string, so without the test for 0 the end of a
    // block would start a run.
    return IsAsciiLetter(b) || IsAsciiDigit(b) || (b != 0 && strchr("[]{}", b) != NULL);
}

// Digits can start a run but do not count here: "12" goes through the map, while "[12]" is framed.
BOOL IsLatinLetter(BYTE b)
{
    return IsAsciiLetter(b) || (b != 0 && strchr("[]{}", b) != NULL);
}

LATINRUN TakeLatinRun(const BYTE* p, int nMaxLen, char chGiveBack, BOOL* pbLetter)
{
    LATINRUN r = CollectLatinRun(p, nMaxLen);
    *pbLetter = r.nHeld > 0;
    // A run that may still go on is returned untrimmed, because its last space could turn out to
    // lie between two words.
    if (r.bHolding)
        return r;
    for (int i = r.nHeld; i < r.nLen; i++)
        *pbLetter = *pbLetter || IsLatinLetter((BYTE)achRunBuf[i]);
    if (*pbLetter) {
        // Gives trailing spaces and chGiveBack characters back to the input, to be converted as
        // ordinary bytes after the frame. For "abc (" followed by 200, nLen and nPos both go from
        // 5 to 3. Stopping at nPos 1 makes sure that the call still uses a byte.
        while (r.nPos > 1 && (achRunBuf[r.nLen - 1] == ' ' || achRunBuf[r.nLen - 1] == chGiveBack)) {
            r.nLen--;
            r.nPos--;
        }
    }
    return r;
}

// Writes the run in the buffer: framed when it holds a letter, else byte by byte through the map.
template <class T, size_t N>
static void WriteLatinRun(LPSTR out, int nLen, BOOL bLetter, const T (&lpstrChSet)[N])
{
    LPSTR q = out;
    *q = 0;
    if (bLetter) {
        q = PutBytes(q, szLatinStart);
        memcpy(q, achRunBuf, nLen);
        q[nLen] = 0;
        PutBytes(q + nLen, szLatinEnd);
    } else {
        for (int i = 0; i < nLen; i++)
            q = PutByte(q, MapAt(lpstrChSet, (BYTE)achRunBuf[i]));
    }
    // Emptying the buffer marks the run as written; left as it is, the text would be taken for a
    // held run and come out again.
    achRunBuf[0] = 0;
}

// The Latin-run step of the five marker writers; -1 when the byte starts no run. A run held from
// the previous block comes out first even when this block does not continue it.
template <class T, size_t N>
static int LatinRunStep(const BYTE* p, LPSTR out, const T (&lpstrChSet)[N])
{
    if (!StartsLatinRun(*p)) {
        if (achRunBuf[0] == 0)
            return -1;
        // Only the characters were kept from the previous block, so whether they include a letter
        // is worked out again here.
        int nLen = (int)strlen(achRunBuf);
        BOOL bLetter = FALSE;
        for (int i = 0; i < nLen; i++)
            bLetter = bLetter || IsLatinLetter((BYTE)achRunBuf[i]);
        WriteLatinRun(out, nLen, bLetter, lpstrChSet);
        // 0 says that no byte of p was used. The buffer is empty now, so the same byte offered
        // again gets -1 and its own conversion.
        return 0;
    }
    BOOL bLetter;
    LATINRUN r = TakeLatinRun(p, MAX_LATIN_RUN, '(', &bLetter);
    // The bytes count as used although nothing is written, since achRunBuf has them.
    if (r.bHolding)
        return WriteNothing(out, r.nPos);
    WriteLatinRun(out, r.nLen, bLetter, lpstrChSet);
    return r.nPos;
}

// The letter steps that codes 11, 37 and 73 share; the lpstrHamzeh byte of lpstrAlef's
// position k is lpstrHamzeh[k / nAlefGroup]. -1 when none applies.
template <class TM, size_t N>
static int MarkedLetterSteps(BYTE cur, LPSTR out, const TM (&lpstrChSet)[N], BOOL bParagraph,
                             const BYTE* lpstrDom, const BYTE* lpstrBigChar,
                             const BYTE* lpstrAlef, const BYTE* lpstrHamzeh, int nAlefGroup)
{
    BYTE by = MapAt(lpstrChSet, cur);
    int k;
    if (bParagraph && cur == 177)
        return Write2(out, 13, 10);
    // Here 191 replaces the letter; for lpstrBigChar below it follows the mapped letter.
    if (InTable(lpstrDom, cur))
        return Write1(out, 191);
    if (InTable(lpstrBigChar, cur))
        return Write2(out, by, 191);
    // With nAlefGroup 2, positions 0 and 1 take lpstrHamzeh[0] and positions 2 and 3 take
    // lpstrHamzeh[1]. The order of lpstrAlef and the group size must therefore change together.
    if ((k = IndexIn(lpstrAlef, cur)) >= 0)
        return Write2(out, by, lpstrHamzeh[k / nAlefGroup]);
    return -1;
}

int ConvertChar11(const BYTE* p, BYTE next1, LPSTR out)
{
    using namespace Code11;
    int n, k;
    // 0 is a complete answer too, hence >= 0; the letter steps run only when the Latin step gave
    // -1.
    if ((n = LatinRunStep(p, out, lpstrChSet)) >= 0 ||
        (n = MarkedLetterSteps(*p, out, lpstrChSet, TRUE, lpstrDom, lpstrBigChar, lpstrAlef,
                               lpstrHamzeh, 2)) >= 0)
        return n;
    BYTE cur = *p, by = MapAt(lpstrChSet, cur);
    if ((k = IndexIn(lpstrLa, cur)) >= 0)
        return Write3(out, by, 198, EntryAt(lpstrErab, k));
    if (InTable(lpstrWithHamzeh, cur))
        return Write2(out, by, 198);
    return Write1(out, by);
}

int ConvertChar37(const BYTE* p, BYTE next1, LPSTR out)
{
    using namespace Code37;
    int n;
    if ((n = LatinRunStep(p, out, lpstrChSet)) >= 0 ||
        (n = MarkedLetterSteps(*p, out, lpstrChSet, FALSE, lpstrDom, lpstrBigChar, lpstrAlef,
                               lpstrHamzeh, 3)) >= 0)
        return n;
    BYTE by = MapAt(lpstrChSet, *p);
    return *p == 246 ? Write2(out, by, 198) : Write1(out, by);
}

int ConvertChar73(const BYTE* p, BYTE next1, LPSTR out)
{
    using namespace Code73;
    int n;
    if ((n = LatinRunStep(p, out, lpstrChSet)) >= 0 ||
        (n = MarkedLetterSteps(*p, out, lpstrChSet, TRUE, lpstrDom, lpstrBigChar, lpstrAlef,
                               lpstrHamzeh, 1)) >= 0)
        return n;
    BYTE by = MapAt(lpstrChSet, *p);
    return *p == 138 ? Write2(out, by, 199) : Write1(out, by);
}

int ConvertChar61(const BYTE* p, BYTE next1, LPSTR out)
{
    using namespace Code61;
    int n, k;
    if ((n = LatinRunStep(p, out, lpstrChSet)) >= 0)
        return n;
    BYTE cur = *p, by = MapAt(lpstrChSet, cur);  // byte 255 has no entry and writes nothing
    if (InTable(lpstrBigHarf, cur))
        return Write2(out, by, 191);
    if (InTable(lpstrGeumeh, cur))
        return Write2(out, by, by);
    if (InTable(lpstrAlamat, cur))
        return WriteNothing(out);
    // Two bytes become one; the count 2 keeps 204 from being converted again by itself.
    if (cur == 242 && next1 == 204)
        return Write1(out, 180, 2);
    if ((k = IndexIn(lpstrTashdid, cur)) >= 0)
        return Write2(out, by, EntryAt(lpstrErab, k));
    return Write1(out, by);
}

int ConvertChar04(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int nArg)
{
    using namespace Code04;
    int n, k;
    BYTE cur = *p;
    // A held run waits for nothing but its own continuation.
    if (achRunBuf[0] == 0 || StartsLatinRun(cur)) {
        // When a run is held and this byte does not continue it, these tests are skipped so that
        // LatinRunStep can write the run first. A tab would otherwise be used up ahead of it.
        if (cur == 9)
            return WriteNothing(out);
        if ((k = IndexIn(lpstrAppleSymbol, cur)) >= 0 && k < 10 && !LatinTextNear(p))
            return WriteRow(out, aachSymbol[k]);
    }
    if ((n = LatinRunStep(p, out, lpstrChSet)) >= 0)
        return n;
    BYTE by = MapAt(lpstrChSet, cur);
    if (nArg == 0) {
        if (cur == 236)
            return Write1(out, 213);
        if ((k = IndexIn(lpstrGachPaj, cur)) >= 0)
            return Write1(out, EntryAt(lpstrZarGachPaj, k));
    }
    // A CR that already has its LF goes on to the map, so no second LF is added.
    if (cur == 13 && next1 != 10)
        return Write2(out, 13, 10);
    if (cur == 252)
        return WriteSeq(out, 1, {EntryAt(lpstrAllah, 0), EntryAt(lpstrAllah, 0),
                                 EntryAt(lpstrAllah, 1), EntryAt(lpstrAllah, 2)});
    if (cur == 147)
        return Write3(out, '.', '.', '.');
    if (cur == 153 || cur == 255)
        return Write2(out, 190, by);
    if (cur == 157)
        return Write2(out, by, 178);
    if (cur == 249)
        return Write2(out, by, 203);
    // The following byte is written ahead of this one, so the pair changes places.
    if (cur == 151 && next1 == 241)
        return Write2(out, MapAt(lpstrChSet, 241), by, 2);
    if (cur == 234) {
        // The end of the input counts as a joining letter and as a mark here.
        BOOL bJoin1 = next1 == 0 || InTable(lpstrNextChasban, next1);
        BOOL bMark1 = next1 == 0 || InTable(lpstrErab, next1);
        BOOL bJoin2 = next2 == 0 || InTable(lpstrNextChasban, next2);
        BOOL bMark2 = next2 == 0 || InTable(lpstrErab, next2);
        // 176 is written when the next byte neither joins nor is a mark, or when it is a mark and
        // the byte behind it is neither. With next1 0 and next2 0 both tests fail, and 234 goes on
        // to the steps below.
        if ((!bJoin1 && !bMark1) || (bMark1 && !bJoin2 && !bMark2))
            return Write1(out, 176);
    }
    if (cur == 228) {
        // The three-byte matches are tried before the two-byte ones; the other way round, a
        // shorter match could leave the third byte to be converted alone.
        if (next1 == 222 && InTable(lpstrA, next2))
            return Write1(out, 180, 3);
        if (InTable(lpstrErab, next1) && InTable(lpstrA, next2))
            return Write2(out, 242, MapAt(lpstrChSet, next1), 3);
        if ((k = IndexIn(lpstrAa, next1)) >= 0)
            return Write2(out, 242, EntryAt(lpstrHamzeh, k), 2);
        if (next1 == 199)
            return next2 == 222 ? Write1(out, 180, 3) : Write1(out, 242, 2);
    }
    if (InTable(lpstrLA, cur))
        return Write2(out, 242, by);
    if (InTable(lpstrGeumeh, cur))
        return Write2(out, by, by);
    if ((k = IndexIn(lpstrAlef, cur)) >= 0)
        return Write2(out, by, EntryAt(lpstrHamzeh, k));
    if (cur == 199 && next1 == 222)
        return Write1(out, 141, 2);
    return Write1(out, by);
}

// cczarin.cpp - codes 87-93 for documents with the Zarnegar signature: their letters already
// stand in their forms; layout bytes become line ends, symbols their texts, and runs in fonts of
// other kinds are held and come out reversed.
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

// Held-run counts of members 87-93 (90's is shared with its plain converter).
static int anHeld[7];

// Clears the counts and leaves achRunBuf as it is, because WriteHeldRun reads no further than the
// count. Without this reset, a run left over from one text would come out in front of the next.
void ResetZarRuns()
{
    memset(anHeld, 0, sizeof anHeld);
    nRunCount90 = 0;
}

// Returns a reference, so that ZarSteps and WriteHeldRun change the stored count itself. nCode
// must lie within 87 to 93, since the index is not checked. The counts are separate but achRunBuf
// is one, so two members cannot each hold a run at the same time.
static int& HeldCount(int nCode)
{
    return nCode == 90 ? nRunCount90 : anHeld[nCode - 87];
}

// A held run that reaches this size is written before it takes more, so that the run, a line end
// and the 0 fit the run buffer.
static const int MAX_HELD = RUNBUF_SIZE - 3;

// Writes the held bytes last to first, so "abc" comes out as "cba", then CR LF if asked, and
// empties the run. It returns 0 to say that the current byte has not been taken: the same byte
// must be offered again, and it then meets an empty run.
int WriteHeldRun(int* pCount, BOOL bLineEnd, LPSTR out)
{
    // A count above MAX_HELD is cut, which leaves room in a buffer of RUNBUF_SIZE for CR, LF and
    // the 0.
    int n = *pCount < MAX_HELD ? *pCount : MAX_HELD;
    for (int i = 0; i < n; i++)
        out[i] = achRunBuf[n - 1 - i];
    if (bLineEnd) {
        out[n++] = 13;
        out[n++] = 10;
    }
    out[n] = 0;
    achRunBuf[0] = 0;
    *pCount = 0;
    return 0;
}

namespace {

// The position of a key here is its index in the symbol tables, so the order must match theirs:
// '1' is 0, ':' is 9, '(' is 14 and ')' is 15.
static const char szSymbolKeys[] = "123456789:;<=>()";

struct ZARMEMBER
{
    int nCode;
    const BYTE* lpstrAlamat;
    const BYTE (*aachSymbol)[30];  // NULL: single bytes of lpstrSymbol
    const BYTE* lpstrSymbol;
};

// Returns -1 when the byte is no symbol, which lets the caller go on with its other cases. The
// test for 0 is needed because strchr also finds the terminator of the key string.
int SymbolStep(const ZARMEMBER& z, BYTE cur, int bSymbolFont, LPSTR out)
{
    if (!bSymbolFont || cur == 0 || strchr(szSymbolKeys, cur) == NULL)
        return -1;
    int k = (int)(strchr(szSymbolKeys, cur) - szSymbolKeys);
    if (z.aachSymbol == NULL)
        return Write1(out, z.lpstrSymbol[k]);
    // The two parentheses, 14 and 15, give the first byte of their row; the keys before them give
    // the row as text. '3', for example, has k = 2 and writes row 2.
    if (k >= 14)
        return Write1(out, z.aachSymbol[k][0]);
    return WriteRow(out, z.aachSymbol[k]);
}

// Steps 1-6 of every member; -1 when the byte goes on to the member's own cases. bDrop: the
// member's own drop test holds.
int ZarSteps(const ZARMEMBER& z, BYTE cur, BOOL bDrop, int nRun, int nMode, int bSymbolFont,
             LPSTR out)
{
    const BOOL b90 = z.nCode == 90;
    int& nHeld = HeldCount(z.nCode);
    int n;
    // Member 92 looks for symbols before anything else, so a key byte becomes its symbol even
    // inside a run. In the other members the run test comes first and such a byte is held or
    // written as it stands.
    if (z.nCode == 92 && (n = SymbolStep(z, cur, bSymbolFont, out)) >= 0)
        return n;
    // Layout bytes are kept out of runs: one that arrives while a run is held falls through to the
    // flush, and gives its line end or spaces when it is offered again.
    BOOL bLayout = cur == 19 || cur == 26 || (b90 && (cur == 16 || cur == 17));
    if (cur < 32 && !bLayout)
        return WriteNothing(out);
    // Member 90 keeps these bytes while nRun is set, so there they can become part of the run.
    // Bytes dropped here or just below leave a held run untouched.
    if (InTable(z.lpstrAlamat, cur) && !(b90 && nRun))
        return WriteNothing(out);
    if (bDrop)
        return WriteNothing(out);
    // A space after 75 or more held bytes is not held, which breaks a long run into lines. With 80
    // bytes held, the space causes the reversed run and CR LF to be written; offered again with
    // the count at 0, it becomes the first byte of the next run.
    if (nRun == 1 && !bLayout && (nHeld < 75 || cur != 32)) {
        if (cur == 166 || (cur >= 200 && cur <= 205))
            return WriteNothing(out);
        // In mode 1 the run is not collected: bytes go straight out in their order, with 168
        // turned into an apostrophe (39).
        if (nMode == 1)
            return Write1(out, cur == 168 ? 39 : cur);
        if (nHeld < MAX_HELD) {
            achRunBuf[nHeld++] = (char)cur;
            achRunBuf[nHeld] = 0;
            return WriteNothing(out);
        }
        // A full buffer is written first; the byte is taken at the next call.
    }
    // Reached by a byte that ends the run, by the space that breaks a line, or by a byte that
    // finds the buffer full. A run is therefore written on the arrival of a later byte, not with
    // its own last one.
    if (nHeld != 0)
        return WriteHeldRun(&nHeld, nHeld >= 75 && cur == 32, out);
    if (cur == 19 || cur == 26)
        return Write2(out, 13, 10);
    if (b90 && (cur == 16 || cur == 17))
        return Write3(out, 32, 32, 32);
    return SymbolStep(z, cur, bSymbolFont, out);
}

// The two or three bytes of lam, lam (and heh): the "Allah" ligature. Every member's table
// holds the nParts entries it names.
int WriteLelah(LPSTR out, const BYTE* lpstrLelah, int nParts)
{
    // The first entry goes in twice. The third is read for nParts 3 alone, since the tables of 88,
    // 89 and 92 are promised to hold just two; a 0 takes its place there.
    return WriteSeq(out, 1, {lpstrLelah[0], lpstrLelah[0], lpstrLelah[1], nParts == 3 ? lpstrLelah[2] : 0});
}

} // namespace

int ConvertChar87Zar(BYTE cur, BYTE next1, BYTE next2, BYTE next3, int nRun, int nMode,
                     int bSymbolFont, LPSTR out)
{
    using namespace Code87Zar;
    static const ZARMEMBER z = {87, lpstrAlamat, aachSymbol, NULL};
    int n, k;
    // A result of 0 must be returned as well: it means a held run was written and this byte is
    // still to come.
    if ((n = ZarSteps(z, cur, FALSE, nRun, nMode, bSymbolFont, out)) >= 0)
        return n;
    // Four input bytes are matched: the letter, a mark from 210 to 224, 228 and a byte of
    // lpstrA_E. The joined form is written first and the mark after it.
    if ((cur == 191 || cur == 192) && next1 >= 210 && next1 <= 224 && next2 == 228 &&
        (k = IndexIn(lpstrA_E, next3)) >= 0)
        return Write2(out, EntryAt(lpstrLaA, k), MapAt(lpstrChSet, next1), 4);
    // IndexIn gives the position in one table, and the same position is read from its partner. The
    // paired tables must keep the same order and length.
    if ((k = IndexIn(lpstrChar, cur)) >= 0 && next1 == chK1)
        return Write1(out, EntryAt(lpstrNewChar, k), 2);
    if ((k = IndexIn(lpstrLa, cur)) >= 0 && next1 == 208)
        return Write1(out, EntryAt(lpstrLa_A, k), 2);
    if ((k = IndexIn(lpstrLa, cur)) >= 0 && next1 == chK2)
        return Write1(out, EntryAt(lpstrLa_e, k), 2);
    if ((k = IndexIn(lpstrYe, cur)) >= 0 && next1 == chK3)
        return Write1(out, EntryAt(lpstrYee, k), 2);
    BYTE by = MapAt(lpstrChSet, cur);
    // The search uses the mapped byte, not the input byte as in 89 and 92, so lpstrBigHarf holds
    // output codes here.
    if ((k = IndexIn(lpstrBigHarf, by)) >= 0)
        return Write2(out, by, EntryAt(lpstrDom, k));
    if (cur == chK0)
        return WriteLelah(out, lpstrLelah, 3);
    return Write1(out, by);
}

int ConvertChar88Zar(BYTE cur, BYTE next1, BYTE next2, int nRun, int nMode, int bSymbolFont,
                     LPSTR out)
{
    using namespace Code88Zar;
    static const ZARMEMBER z = {88, lpstrAlamat, aachSymbol, NULL};
    int n;
    // Bytes from 208 up are passed as the drop test, so they give nothing, even inside a run.
    if ((n = ZarSteps(z, cur, cur >= 208, nRun, nMode, bSymbolFont, out)) >= 0)
        return n;
    if (cur == 65 && next1 == 208)
        return Write1(out, 141);
    if (cur == chK0)
        return WriteLelah(out, lpstrLelah, 2);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar89Zar(BYTE cur, BYTE next1, BYTE next2, int nRun, int nMode, int bSymbolFont,
                     LPSTR out)
{
    using namespace Code89Zar;
    static const ZARMEMBER z = {89, lpstrAlamat, aachSymbol, NULL};
    int n, k;
    if ((n = ZarSteps(z, cur, FALSE, nRun, nMode, bSymbolFont, out)) >= 0)
        return n;
    if ((cur == 176 || cur == 177) && next1 == chK1)
        return Write1(out, 246, 2);
    if ((k = IndexIn(lpstrBigHarf, cur)) >= 0)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrDom, k));
    // The form depends on next1 alone; cur need only be in lpstrLa.
    if (InTable(lpstrLa, cur) && (k = IndexIn(lpstrNext, next1)) >= 0)
        return Write1(out, EntryAt(lpstrLa_e, k), 2);
    if (cur == 65 && (k = IndexIn(lpstrA_E, next1)) >= 0)
        return Write1(out, EntryAt(lpstrA, k), 2);
    if ((k = IndexIn(lpstrYe, cur)) >= 0 && next1 == chK2)
        return Write1(out, EntryAt(lpstrYee, k), 2);
    if (cur == chK0)
        return WriteLelah(out, lpstrLelah, 2);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar90Zar(BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, BYTE next3, int nRun,
                     int nMode, int bSymbolFont, LPSTR out)
{
    using namespace Code90Zar;
    static const ZARMEMBER z = {90, lpstrAlamat, aachSymbol, NULL};
    int n, k;
    BYTE cur = *p;
    if ((n = ZarSteps(z, cur, cur == chK4 && prev1 >= 65, nRun, nMode, bSymbolFont, out)) >= 0)
        return n;
    BYTE next4 = next3 ? p[4] : 0;  // the fifth byte, not past the end
    if (cur == 216 && (k = IndexIn(lpstrErab, next1)) >= 0)
        return Write1(out, EntryAt(lpstrZelkErb, k), 2);
    // When 255 follows, the pair is not joined here and the later cases decide.
    if (InTable(lpstrLa, cur) && (k = IndexIn(lpstrA_E, next1)) >= 0 && next2 != 255)
        return Write2(out, chK5, EntryAt(lpstrA, k), 2);
    if (InTable(lpstrLa, cur) && next1 >= 210 && next1 <= 224 && next2 == 228) {
        if ((k = IndexIn(lpstrA_E, next3)) >= 0 && next4 != 255)
            return Write3(out, chK5, MapAt(lpstrChSet, next1), EntryAt(lpstrA, k), 4);
        // Just three bytes are matched here, so next3 is left to be converted by itself.
        return Write3(out, chK5, MapAt(lpstrChSet, next1), 131, 3);
    }
    // The forms are consecutive codes: position 0 gives 128, position 1 gives 129.
    if ((k = IndexIn(lpstrAa, cur)) >= 0 && next1 == 208)
        return Write1(out, 128 + k, 2);
    if ((k = IndexIn(lpstrAa, cur)) >= 0 && next1 == chK1 && next2 != 255)
        return Write1(out, EntryAt(lpstrE, k), 2);
    if (InTable(lpstrWithAn, cur))
        return Write2(out, MapAt(lpstrChSet, cur), 6);
    if ((k = IndexIn(lpstrChar, cur)) >= 0 && next1 == chK3)
        return Write1(out, EntryAt(lpstrNewChar, k), 2);
    // The closing chK2 may follow at once or after one or two marks from 209 to 226, which are
    // written after the joined letter. If it is not found, the letter falls through to the plain
    // mapping.
    if ((k = IndexIn(lpstrYe, cur)) >= 0) {
        BOOL b1 = next1 >= 209 && next1 <= 226, b2 = next2 >= 209 && next2 <= 226;
        if (next1 == chK2)
            return Write1(out, EntryAt(lpstrYee, k), 2);
        if (b1 && next2 == chK2)
            return Write2(out, EntryAt(lpstrYee, k), MapAt(lpstrChSet, next1), 3);
        if (b1 && b2 && next3 == chK2) {
            int j;
            // 216 and a byte of lpstrErab merge into one combined mark, as they do when they stand
            // alone.
            if (next1 == 216 && (j = IndexIn(lpstrErab, next2)) >= 0)
                return Write2(out, EntryAt(lpstrYee, k), EntryAt(lpstrZelkErb, j), 4);
            return Write3(out, EntryAt(lpstrYee, k), MapAt(lpstrChSet, next1),
                          MapAt(lpstrChSet, next2), 4);
        }
    }
    if (cur == chK6)
        return WriteLelah(out, lpstrLelah, 3);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar91Zar(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, int nRun, int nMode,
                     int bSymbolFont, LPSTR out)
{
    using namespace Code91Zar;
    static const ZARMEMBER z = {91, lpstrAlamat, NULL, lpstrSymbol};
    int n, k;
    if ((n = ZarSteps(z, cur, FALSE, nRun, nMode, bSymbolFont, out)) >= 0)
        return n;
    // A mark takes another form when the byte before it is in the matching table; otherwise it
    // goes on to the cases below.
    if ((k = IndexIn(lpstrUpErb, cur)) >= 0 && InTable(lpstrFarUpChar, prev1))
        return Write1(out, EntryAt(lpstrFarUpErb, k));
    if ((k = IndexIn(lpstrDounErb, cur)) >= 0 && InTable(lpstrFarDounChar, prev1))
        return Write1(out, EntryAt(lpstrFarDounErb, k));
    if ((k = IndexIn(lpstrChar, cur)) >= 0)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrNewChar, k));
    if ((k = IndexIn(lpstrYe, cur)) >= 0 && next1 == chK0)
        return Write1(out, EntryAt(lpstrYee, k), 2);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar92Zar(BYTE cur, BYTE next1, BYTE next2, int nRun, int nMode, int bSymbolFont,
                     LPSTR out)
{
    using namespace Code92Zar;
    static const ZARMEMBER z = {92, lpstrAlamat, aachSymbol, NULL};
    int n, k;
    if ((n = ZarSteps(z, cur, FALSE, nRun, nMode, bSymbolFont, out)) >= 0)
        return n;
    if (cur == 65 && next1 == 211)
        return Write1(out, 138, 2);
    if ((cur == 176 || cur == 177) && next1 == chK1)
        return Write1(out, 143, 2);
    if (cur == 65 && next1 == 208)
        return Write1(out, 137, 2);
    if (cur == 66 && next1 == 209)
        return Write1(out, 142, 2);
    if ((k = IndexIn(lpstrBigHarf, cur)) >= 0)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrDom, k));
    if (cur == chK0)
        return WriteLelah(out, lpstrLelah, 2);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar93Zar(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, int nRun,
                     int nMode, int bSymbolFont, LPSTR out)
{
    using namespace Code93Zar;
    static const ZARMEMBER z = {93, lpstrAlamat, NULL, lpstrSymbol};
    int n, k;
    if ((n = ZarSteps(z, cur, FALSE, nRun, nMode, bSymbolFont, out)) >= 0)
        return n;
    if (InTable(lpstrLan, cur))
        return Write2(out, MapAt(lpstrChSet, cur), chK1, 3);
    if ((k = IndexIn(lpstrA, cur)) >= 0 && next1 == 208)
        return Write1(out, k == 0 ? 29 : 33, 2);
    if ((k = IndexIn(lpstrChar, cur)) >= 0 && next1 == 209)
        return Write1(out, EntryAt(lpstrNewChar, k), 2);
    if ((k = IndexIn(lpstrA, cur)) >= 0 && next1 == 225)
        return Write1(out, EntryAt(lpstrNewA, k), 2);
    // lpstrLa_A holds two groups of three: entries 0 to 2 for 191, 3 to 5 for the other letters of
    // lpstrLa. Position 1 in lpstrA_E thus gives entry 1 or 4, and lpstrA_E may not grow past
    // three entries.
    int nRow = cur == 191 ? 0 : 3;
    if (InTable(lpstrLa, cur) && (k = IndexIn(lpstrA_E, next1)) >= 0)
        return Write1(out, EntryAt(lpstrLa_A, k + nRow), 2);
    if (InTable(lpstrLa, cur) && next1 >= 210 && next1 <= 224 && next2 == 228) {
        if ((k = IndexIn(lpstrA_E, next3)) >= 0)
            return Write2(out, EntryAt(lpstrLa_A, k + nRow), MapAt(lpstrChSet, next1), 4);
        return Write2(out, cur == 191 ? 136 : 137, MapAt(lpstrChSet, next1), 3);
    }
    if ((k = IndexIn(lpstrYe, cur)) >= 0 && next1 == chK0)
        return Write1(out, EntryAt(lpstrYee, k), 2);
    return Write1(out, MapAt(lpstrChSet, cur));
}

// Codes 87-93 for documents with the Zarnegar signature: held runs, layout bytes, symbols.
#include "cctest.h"
#include "ccconvrt.h"
#include <random>

namespace zarin_test {

namespace {

// Feeds single bytes and short strings to the converters of codes 87 to 93 and checks both what a
// call writes and how many bytes it takes. ZarAt makes one call; Hold and ReadDoc walk a string
// with it, stepping by the returned count. A held run lives in global state that outlasts a call,
// so the order of calls within a test matters and ResetMarkedRuns clears what an earlier step
// left. DocText goes the other way, from text to document bytes, so that a word can be written and
// read back.
const int kZarCodes[] = {87, 88, 89, 90, 91, 92, 93};

struct ZarFlags
{
    // nRun goes in as the starting flags of the call, nMode and nSymbol's counterpart bSymbol as
    // drive arguments. With all three 0 a byte is converted at once and a run still held is
    // written first.
    int nRun = 0, nMode = 0, bSymbol = 0;
};

// One call of a member at nPos of s, as the document converter makes it.
OneCall ZarAt(const std::string& s, size_t nPos, int nCode, ZarFlags f)
{
    const BYTE* pStart = (const BYTE*)s.c_str();
    BeginInput(pStart);
    char out[CONVOUT_FILE];
    DriveArgs a;
    a.bZarInput = 1;
    a.bZarMode = f.nMode;
    a.bSymbolFont = f.bSymbol;
    OneCall r;
    r.nFlags = f.nRun;
    // The flags are passed by address, so r.nFlags holds them as the call left them, not
    // necessarily as f gave them.
    r.nCount = DrivePosition(pStart, pStart + nPos, out, sizeof out, nCode, &r.nFlags, a);
    r.out = out;
    // s is often a temporary of the caller, so the global start of input must not keep pointing
    // into it after the return.
    lpInputStart = NULL;
    return r;
}

// Feeds every byte of s with the run flag set and mode 0; gives what was written meanwhile.
std::string Hold(const std::string& s, int nCode)
{
    std::string written;
    ZarFlags run;
    run.nRun = 1;
    for (size_t i = 0; i < s.size();) {
        OneCall r = ZarAt(s, i, nCode, run);
        written += r.out;
        // A call may write held bytes and take none. i then stays where it is and the same byte is
        // offered again, which is why the loop has no increment of its own.
        i += r.nCount;
    }
    return written;
}

// The document text the Zarnegar writer makes of text-encoding text (no Latin runs).
std::string DocText(const std::string& s)
{
    std::string doc;
    // The writer is called directly here, without the drive helpers, so its run buffer and
    // end-of-input state are set by hand.
    achRunBuf[0] = 0;
    bEndOfInput = 1;
    const BYTE* p0 = (const BYTE*)s.c_str();
    for (size_t i = 0; i < s.size();) {
        const BYTE* p = p0 + i;
        char out[CONVOUT_FILE] = "";
        // Before the start of the text the previous bytes count as blanks: at i = 1 prev1 is the
        // first byte and prev2 is 32.
        BYTE prev1 = i >= 1 ? p[-1] : 32, prev2 = i >= 2 ? p[-2] : 32;
        // At the last byte p[1] is the terminating zero and p[2] would lie beyond it, so 0 is
        // passed instead.
        int n = ConvertChar55Zar(prev2, prev1, p, p[1], p[1] ? p[2] : 0, out);
        doc += out;
        i += n;
    }
    return doc;
}

// A member's reading of document text, with no flag set.
std::string ReadDoc(const std::string& doc, int nCode)
{
    std::string text;
    ResetMarkedRuns();
    for (size_t i = 0; i < doc.size();) {
        OneCall r = ZarAt(doc, i, nCode, ZarFlags());
        text += r.out;
        i += r.nCount;
    }
    return text;
}

std::string Hex(const std::string& s)
{
    // The values are decimal, as in the byte lists of the tests: bytes 65 and 208 give "65 208 ".
    // The unsigned loop variable keeps 208 from printing as a negative number.
    std::string h;
    for (unsigned char c : s)
        h += std::to_string(c) + " ";
    return h;
}

// A Latin letter that no member drops or takes into a rule of its own.
const char kRun[] = "xyz";

} // namespace

TEST(ZarnegarInput, HeldRunComesOutReversedWhenTheFlagDrops)
{
    for (int nCode : kZarCodes) {
        SCOPED_TRACE(nCode);
        ResetMarkedRuns();
        EXPECT_EQ("", Hold(kRun, nCode));
        OneCall r = ZarAt(".", 0, nCode, ZarFlags());
        // Count 0 means the call was spent on writing the held run and the full stop is still to
        // be converted.
        EXPECT_EQ(0, r.nCount);
        EXPECT_EQ("zyx", r.out);
        // The byte itself is converted by the next call, with nothing held.
        r = ZarAt(".", 0, nCode, ZarFlags());
        EXPECT_EQ(1, r.nCount);
        EXPECT_NE("zyx", r.out);
        // A layout byte writes the held run too, then its line end.
        EXPECT_EQ("", Hold(kRun, nCode));
        std::string lf = Bytes({19});
        ZarFlags run;
        run.nRun = 1;
        // The run flag is still set here, so it is the layout byte that forces the run out. The
        // same byte has to be given again to get its line end.
        EXPECT_EQ("zyx", ZarAt(lf, 0, nCode, run).out);
        EXPECT_EQ("\r\n", ZarAt(lf, 0, nCode, run).out);
    }
}

TEST(ZarnegarInput, RunBytesInModeOneAndBytesThatVanish)
{
    ZarFlags now;
    now.nRun = 1;
    now.nMode = 1;
    for (int nCode : kZarCodes) {
        SCOPED_TRACE(nCode);
        ResetMarkedRuns();
        // Mode 1 writes a run byte at once even though the run flag is set; Hold uses mode 0,
        // where the same byte would wait.
        EXPECT_EQ("x", ZarAt("x", 0, nCode, now).out);
        EXPECT_EQ("'", ZarAt(Bytes({168}), 0, nCode, now).out);
        for (int b : {166, 200, 205})
            EXPECT_EQ("", ZarAt(Bytes({b}), 0, nCode, now).out) << b;
        // Held, 168 keeps its byte; 166 is not held at all.
        EXPECT_EQ("", Hold(Bytes({'a', 168, 166, 'b'}), nCode));
        // Of the four bytes given, 166 was dropped on the way in, so a, 168, b come back as b,
        // 168, a.
        EXPECT_EQ(Bytes({'b', 168, 'a'}), ZarAt(".", 0, nCode, ZarFlags()).out);
        // Layout bytes and other control bytes.
        EXPECT_EQ("\r\n", ZarAt(Bytes({26}), 0, nCode, ZarFlags()).out);
        EXPECT_EQ(nCode == 90 ? "   " : "", ZarAt(Bytes({16}), 0, nCode, ZarFlags()).out);
        EXPECT_EQ("", ZarAt(Bytes({5}), 0, nCode, ZarFlags()).out);
    }
    EXPECT_EQ("", ZarAt(Bytes({208}), 0, 88, ZarFlags()).out);
    EXPECT_EQ("", ZarAt(Bytes({250}), 0, 88, now).out);
}

TEST(ZarnegarInput, LongRunsBreakAtABlankAndNeverPassTheBuffer)
{
    for (int nCode : kZarCodes) {
        SCOPED_TRACE(nCode);
        ResetMarkedRuns();
        // 80 bytes held: the next blank writes them with a line end and starts the next piece.
        std::string run(80, 'x');
        // A different first byte makes the reversal visible: it must come out last, after the 79
        // others.
        run[0] = 'a';
        EXPECT_EQ("", Hold(run, nCode));
        ZarFlags f;
        f.nRun = 1;
        OneCall r = ZarAt(" ", 0, nCode, f);
        EXPECT_EQ(0, r.nCount);
        EXPECT_EQ(std::string(79, 'x') + "a\r\n", r.out);
        // The blank was not taken by the call before. Now it is held as the first byte of the next
        // piece, and the call after this one, with the flag down, writes it.
        EXPECT_EQ("", ZarAt(" ", 0, nCode, f).out);
        EXPECT_EQ(" ", ZarAt(".", 0, nCode, ZarFlags()).out);
        // A run without blanks: written in pieces that fit the buffer, and nothing lost.
        std::string big(2500, 'y');
        std::string written = Hold(big, nCode);
        written += ZarAt(".", 0, nCode, ZarFlags()).out;
        // With 2500 equal bytes neither the reversal nor the piece boundaries show, so this
        // compares the total: the pieces written during Hold plus the rest that the dropped flag
        // releases.
        EXPECT_EQ(big, written);
    }
}

TEST(ZarnegarInput, EveryConversionStartsWithNothingHeld)
{
    char dest[100];
    g_Convert.bZarInput = 1;
    for (int nCode : kZarCodes) {
        SCOPED_TRACE(nCode);
        // The fifth argument sets the run flag, so abc is held and the input ends before anything
        // releases it.
        g_Convert.ConvertString("abc", dest, nCode, 0, 1, 0, sizeof dest);
        EXPECT_STREQ("", dest);  // held at the end of the input
        g_Convert.ConvertString(" ", dest, nCode, 0, 0, 0, sizeof dest);
        // If the run survived into this second conversion, its cleared flag would release it as
        // cba ahead of the blank.
        EXPECT_EQ(std::string::npos, std::string(dest).find("cba"));
    }
    // g_Convert is shared with other tests. The checks above are EXPECT, which do not leave the
    // function, so this line is reached even when one fails; an ASSERT there would skip it.
    g_Convert.bZarInput = 0;
}

TEST(ZarnegarInput, PlainCode90WritesARunHeldForIt)
{
    ResetMarkedRuns();
    EXPECT_EQ("", Hold("ab", 90));
    // The run was held through ZarAt, with Zarnegar input on; CallAt is given no such setting and
    // must still find and write it.
    OneCall r = CallAt(".", 0, 90);
    EXPECT_EQ(0, r.nCount);
    EXPECT_EQ("ba", r.out);
    EXPECT_EQ(1, CallAt(".", 0, 90).nCount);
}

TEST(ZarnegarInput, RandomBytesInEveryFlagCombination)
{
    std::mt19937 rng(7);
    std::string text(1 << 18, '\0');
    for (char& c : text)
        c = (char)(1 + rng() % 255);
    for (int nCode : kZarCodes)
        for (int v = 0; v < 8; v++) {
            DriveArgs a;
            // The three bits of v give the eight combinations: v = 5 sets the run flag and the
            // symbol font and leaves the mode 0.
            a.bZarInput = 1;
            a.nFlags = v & 1;
            a.bZarMode = (v >> 1) & 1;
            a.bSymbolFont = (v >> 2) & 1;
            ResetMarkedRuns();
            DriveStats stats;
            DriveString(text, nCode, a, &stats);
            EXPECT_LT(stats.nLongestOut, (size_t)CONVOUT_STRING) << nCode << " " << v;
            std::vector<std::string> blocks;
            // Twenty consecutive blocks of 1000 bytes, taken from the start of the same text.
            for (size_t i = 0; i < 20000; i += 1000)
                blocks.push_back(text.substr(i, 1000));
            DriveBlocks(blocks, nCode, a);
        }
    ResetMarkedRuns();
}

TEST(ZarnegarInput, SymbolFontKeysWriteTheirSymbols)
{
    ZarFlags sym;
    sym.bSymbol = 1;
    // In each row one of the two pointers is set: records points to strings in 30-byte slots,
    // single to a table with one byte for each symbol. "1" has index 0 and "(" index 14 in both.
    struct { int nCode; const BYTE (*records)[30]; const BYTE* single; } members[] = {
        {87, Code87Zar::aachSymbol, NULL}, {88, Code88Zar::aachSymbol, NULL},
        {89, Code89Zar::aachSymbol, NULL}, {90, Code90Zar::aachSymbol, NULL},
        {91, NULL, Code91Zar::lpstrSymbol}, {92, Code92Zar::aachSymbol, NULL},
        {93, NULL, Code93Zar::lpstrSymbol},
    };
    for (auto& m : members) {
        SCOPED_TRACE(m.nCode);
        ResetMarkedRuns();
        std::string first = m.records ? std::string((const char*)m.records[0]) : Out(m.single[0]);
        std::string paren = m.records ? Out(m.records[14][0]) : Out(m.single[14]);
        EXPECT_EQ(first, ZarAt("1", 0, m.nCode, sym).out);
        EXPECT_EQ(paren, ZarAt("(", 0, m.nCode, sym).out);
        if (m.records) {  // outside the symbol font "1" is a digit
            EXPECT_NE(first, ZarAt("1", 0, m.nCode, ZarFlags()).out);
        }
        // While a run is held only member 92 writes the symbol at once.
        EXPECT_EQ("", Hold("ab", m.nCode));
        // sym is shared by all rows, so the run flag set here is lowered again before the next
        // member's checks without it.
        sym.nRun = 1;
        EXPECT_EQ(m.nCode == 92 ? first : "", ZarAt("1", 0, m.nCode, sym).out);
        sym.nRun = 0;
        ResetMarkedRuns();
    }
}

TEST(ZarnegarInput, LetterAndMarkPairsOfTheRules)
{
    // The pairs whose bytes the rules fix; the others wait for the members' layouts.
    struct { int nCode; std::string in; std::string out; int nCount; } cases[] = {
        {88, Bytes({65, 208}), Out(141), 1},
        {88, Bytes({208}), "", 1},
        {92, Bytes({65, 211}), Out(138), 2},
        {92, Bytes({65, 208}), Out(137), 2},
        {92, Bytes({66, 209}), Out(142), 2},
        {92, Bytes({65, 209}), Out(MapOf(Code92Zar::lpstrChSet, 65)), 1},
    };
    for (auto& c : cases) {
        ResetMarkedRuns();
        // The count tells a joined pair from a lone letter: for 92, 65 with 211 takes 2 bytes and
        // gives 138, while 65 with 209 takes 1 and leaves the mark to the next call.
        OneCall r = ZarAt(c.in, 0, c.nCode, ZarFlags());
        EXPECT_EQ(c.out, r.out) << c.nCode << " " << (int)(BYTE)c.in[0];
        EXPECT_EQ(c.nCount, r.nCount) << c.nCode << " " << (int)(BYTE)c.in[0];
    }
}

TEST(ZarnegarInput, DocumentTextOfTheWordListReadsBack)
{
    std::vector<std::string> words;
    for (const std::string& w : PersianWords()) {
        // Words that give an empty result here are left out. The others go through code 1 first,
        // because DocText expects the text encoding.
        std::string cp = ToCp1256(w);
        if (!cp.empty())
            words.push_back(DriveString(cp, 1));
    }
    if (words.empty())
        GTEST_SKIP() << "no Persian word list";
    size_t nBad = 0;
    std::string first;
    for (const std::string& w : words) {
        std::string doc = DocText(w);
        std::string back = ReadDoc(doc, 90);
        // nBad is raised for each word that differs, as the right side of && is evaluated just
        // then; the limit of 10 cuts the report, not the count.
        if (back != w && nBad++ < 10)
            first += Hex(w) + "-> " + Hex(doc) + "-> " + Hex(back) + "\n";
    }
    EXPECT_EQ(nBad, 0u) << first;
}

TEST(ZarnegarInput, MembersJoinLettersAndMarksOfTheDocument)
{
    // The call is made at nPos; bytes before it are context that the member may look back at, and
    // they are not converted.
    struct CASE { int nCode; std::string in; size_t nPos; std::string out; int nCount; };
    std::vector<CASE> v = {
        {88, Bytes({Code88Zar::chK0}), 0, Out(Code88Zar::lpstrLelah[0]) + Out(Code88Zar::lpstrLelah[0]) + Out(Code88Zar::lpstrLelah[1]), 1},
        {88, Bytes({210}), 0, "", 1},
        {92, Bytes({Code92Zar::chK0}), 0, Out(Code92Zar::lpstrLelah[0]) + Out(Code92Zar::lpstrLelah[0]) + Out(Code92Zar::lpstrLelah[1]), 1},
    };
    auto add = [&](int nCode, std::string in, size_t nPos, std::string out, int nCount) {
        v.push_back({nCode, in, nPos, out, nCount});
    };
    {
        using namespace Code87Zar;
        add(87, Bytes({lpstrYe[1], chK3}), 0, Out(lpstrYee[1]), 2);
        add(87, Bytes({lpstrChar[0], chK1}), 0, Out(lpstrNewChar[0]), 2);
        add(87, Bytes({lpstrLa[0], 208}), 0, Out(lpstrLa_A[0]), 2);
        // A mark between the two letters does not stop the join: all 4 bytes are taken, and the
        // mark is written after the joined form.
        add(87, Bytes({lpstrLa[1], 210, 228, lpstrA_E[0]}), 0, Out(lpstrLaA[0]) + Out(MapOf(lpstrChSet, 210)), 4);
        add(87, Bytes({chK0}), 0, Out(lpstrLelah[0]) + Out(lpstrLelah[0]) + Out(lpstrLelah[1]) + Out(lpstrLelah[2]), 1);
    }
    {
        using namespace Code89Zar;
        add(89, Bytes({lpstrLa[0], lpstrNext[1]}), 0, Out(lpstrLa_e[1]), 2);
        add(89, Bytes({lpstrYe[0], chK2}), 0, Out(lpstrYee[0]), 2);
        add(89, Bytes({chK0}), 0, Out(lpstrLelah[0]) + Out(lpstrLelah[0]) + Out(lpstrLelah[1]), 1);
    }
    {
        using namespace Code90Zar;
        for (int k = 0; k < 3; k++) {
            add(90, Bytes({216, lpstrErab[k]}), 0, Out(lpstrZelkErb[k]), 2);
            // The trailing x stays unread by the count of 2; k % 2 alternates between the two
            // lam-alef entries while k walks three alef forms.
            add(90, Bytes({lpstrLa[k % 2], lpstrA_E[k], 'x'}), 0, Out(chK5) + Out(lpstrA[k]), 2);
        }
        const int mark = 210;
        add(90, Bytes({lpstrLa[1], mark, 228, lpstrA_E[1], 'x'}), 0, Out(chK5) + Out(MapOf(lpstrChSet, mark)) + Out(lpstrA[1]), 4);
        // The fifth byte decides: a control sequence's second byte leaves the alef to itself.
        add(90, Bytes({lpstrLa[1], mark, 228, lpstrA_E[1], 255}), 0, Out(chK5) + Out(MapOf(lpstrChSet, mark)) + Out(131), 3);
        add(90, Bytes({lpstrAa[1], 208}), 0, Out(129), 2);
        add(90, Bytes({lpstrAa[1], chK1, 'x'}), 0, Out(lpstrE[1]), 2);
        add(90, Bytes({lpstrChar[0], chK3}), 0, Out(lpstrNewChar[0]), 2);
        add(90, Bytes({lpstrYe[1], chK2}), 0, Out(lpstrYee[1]), 2);
        add(90, Bytes({lpstrYe[1], mark, chK2}), 0, Out(lpstrYee[1]) + Out(MapOf(lpstrChSet, mark)), 3);
        // Here the mark takes two bytes, 216 and the one after it, so the join reaches over both
        // and the count is 4, against 3 for the single-byte mark above.
        add(90, Bytes({lpstrYe[1], 216, lpstrErab[0], chK2}), 0, Out(lpstrYee[1]) + Out(lpstrZelkErb[0]), 4);
        add(90, Bytes({chK6}), 0, Out(lpstrLelah[0]) + Out(lpstrLelah[0]) + Out(lpstrLelah[1]) + Out(lpstrLelah[2]), 1);
        add(90, Bytes({'A', chK4}), 1, "", 1);
        for (int b : {200, 205, 228})
            add(90, Bytes({b}), 0, "", 1);
    }
    {
        using namespace Code91Zar;
        add(91, Bytes({lpstrYe[0], chK0}), 0, Out(lpstrYee[0]), 2);
        // The letter at position 0 decides the form of the mark at position 1: the count is 1
        // because the letter itself is not taken again.
        add(91, Bytes({lpstrFarUpChar[0], lpstrUpErb[0]}), 1, Out(lpstrFarUpErb[0]), 1);
        add(91, Bytes({lpstrFarDounChar[0], lpstrDounErb[0]}), 1, Out(lpstrFarDounErb[0]), 1);
    }
    {
        using namespace Code93Zar;
        add(93, Bytes({lpstrChar[1], 209}), 0, Out(lpstrNewChar[1]), 2);
        add(93, Bytes({191, lpstrA_E[0]}), 0, Out(lpstrLa_A[0]), 2);
        add(93, Bytes({lpstrLa[1], lpstrA_E[0]}), 0, Out(lpstrLa_A[3]), 2);
        add(93, Bytes({191, 210, 228, lpstrA_E[0]}), 0, Out(lpstrLa_A[0]) + Out(MapOf(lpstrChSet, 210)), 4);
        // x is no alef form, so nothing joins: 192, the mark and 228 are taken, and x is left for
        // the next call.
        add(93, Bytes({192, 210, 228, 'x'}), 0, Out(137) + Out(MapOf(lpstrChSet, 210)), 3);
    }
    for (auto& c : v) {
        ResetMarkedRuns();
        OneCall r = ZarAt(c.in, c.nPos, c.nCode, ZarFlags());
        EXPECT_EQ(c.out, r.out) << c.nCode << ": " << Hex(c.in);
        EXPECT_EQ(c.nCount, r.nCount) << c.nCode << ": " << Hex(c.in);
    }
}

} // namespace zarin_test

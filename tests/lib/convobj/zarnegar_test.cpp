// Zarnegar documents: the header with its font table, the control sequences turned into tags,
// the text that code 55 writes (plain and as a document), and a written document read back.
#include "convtest.h"
#include <stdio.h>
#include <algorithm>
#include <random>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace zarnegar_test {

namespace {

// The header reader's file, in memory.
class MemFile : public CFile
{
public:
    explicit MemFile(const std::string& s) : m_data(s), m_pos(0) {}
    UINT Read(void* p, UINT n) override
    {
        size_t k = m_pos < m_data.size() ? std::min<size_t>(n, m_data.size() - m_pos) : 0;
        memcpy(p, m_data.data() + m_pos, k);
        m_pos += k;
        return (UINT)k;
    }
    ULONGLONG Seek(LONGLONG off, UINT from) override
    {
        m_pos = (size_t)(off + (from == end ? (LONGLONG)m_data.size() : from == current ? (LONGLONG)m_pos : 0));
        return m_pos;
    }
    ULONGLONG GetLength() const override { return m_data.size(); }
    ULONGLONG GetPosition() const override { return m_pos; }

private:
    std::string m_data;
    size_t m_pos;
};

std::string Zeros(size_t n) { return std::string(n, '\0'); }

std::string FontRecord(const char* name, int kind, char style, int size, size_t nSize = 32)
{
    std::string r(nSize, '\0');
    memcpy(&r[0], name, 3);
    r[3] = (char)kind;
    r[4] = style;
    if (nSize > 24) {
        r[23] = (char)(size & 0xFF);
        r[24] = (char)(size >> 8);
    }
    return r;
}

// A document's header up to its font table: the signature, the version, padding.
std::string HeaderStart(bool b7500)
{
    std::string s = "ZARNEGAR" + std::string(b7500 ? "V7500" : "V6000") + Zeros(2);
    if (b7500)
        s += Zeros(1024 - s.size());
    return s;
}

// Reads the header of a whole document as the file driver does: after the signature.
int ReadHeader(CCConvert& conv, const std::string& doc)
{
    MemFile f(doc);
    f.Seek(8, CFile::begin);
    return conv.ReadZarnegarHeader(&f);
}

TEST(ZarnegarHeader, ReadsTheFontTableOfEitherLayout)
{
    // "7500": 32-byte records from 1024; sizes in twentieths.
    std::string doc = HeaderStart(true) + FontRecord("AB1", 1, 'B', 240) + FontRecord("xyz", 0, 'I', 300) +
                      FontRecord("1ab", 1, 'N', 240) + Zeros(200) + "\x05" + Zeros(60);
    CCConvert conv;
    strcpy(conv.achTaggedFonts, "\x03\x04");
    conv.nZarFont = 5;
    int nStart = ReadHeader(conv, doc);
    ASSERT_EQ(2, conv.oaZarFont.GetSize());  // "1ab" does not start with a letter
    EXPECT_STREQ("AB1", conv.oaZarFont[0].achName);
    EXPECT_EQ(1, conv.oaZarFont[0].nKind);
    EXPECT_EQ('B', conv.oaZarFont[0].chStyle);
    EXPECT_EQ(12, conv.oaZarFont[0].nSize);
    EXPECT_EQ(15, conv.oaZarFont[1].nSize);
    EXPECT_EQ(0, conv.oaZarFont[1].nKind);
    EXPECT_EQ(1024 + 96 + 200 + 54, nStart);  // 54 after the first byte past the zeros
    EXPECT_EQ(1, conv.bZarInput);
    EXPECT_EQ(0, conv.nZarFont);
    EXPECT_EQ(0, conv.achTaggedFonts[0]);
    // The version field is bytes, not a string.
    std::string zeroFirst = doc;
    zeroFirst.replace(8, 5, std::string("\0" "7500", 5));
    EXPECT_EQ(nStart, ReadHeader(conv, zeroFirst));
    EXPECT_EQ(2, conv.oaZarFont.GetSize());

    // Without it: 22-byte records from 15, whose size lies outside the record: unknown.
    std::string old = HeaderStart(false) + FontRecord("CDE", 1, 'N', 0, 22) + FontRecord("FGH", 2, 'N', 0, 22) +
                      "\x01\x02" + Zeros(160) + "\x07" + Zeros(80);
    CCConvert conv2;
    nStart = ReadHeader(conv2, old);
    ASSERT_EQ(2, conv2.oaZarFont.GetSize());
    EXPECT_STREQ("FGH", conv2.oaZarFont[1].achName);
    EXPECT_EQ(0, conv2.oaZarFont[0].nSize);
    EXPECT_EQ(15 + 44 + 2 + 160 + 54, nStart);
}

TEST(ZarnegarHeader, FindsTheTextAfterTheLastZeroRun)
{
    const std::string head = HeaderStart(true) + FontRecord("AB1", 1, 'N', 240);
    const size_t table = head.size();
    struct Case
    {
        const char* what;
        std::string tail;
        int nStart;
    } cases[] = {
        {"no run of 153 zeros", "\x01" + Zeros(152) + "\x01", 55},
        {"a longer run counts once", "\x01" + Zeros(400) + "\x02", int(table + 401 + 54)},
        {"the later of two runs", "\x01" + Zeros(153) + std::string(1000, '\x01') + Zeros(153) + "\x02",
         int(table + 1 + 153 + 1000 + 153 + 54)},
        {"a run 1500 bytes after the last is not looked for",
         "\x01" + Zeros(153) + std::string(1500, '\x01') + Zeros(153) + "\x02", int(table + 1 + 153 + 54)},
        {"zeros up to the end of the file", "\x01" + Zeros(300), int(table + 301 + 54)},
    };
    for (const Case& c : cases) {
        CCConvert conv;
        EXPECT_EQ(c.nStart, ReadHeader(conv, head + c.tail)) << c.what;
        EXPECT_EQ(1, conv.oaZarFont.GetSize()) << c.what;
    }
    // A record cut short by the end of the file ends the table; an empty table is read too.
    CCConvert conv;
    ReadHeader(conv, head + FontRecord("CD2", 1, 'N', 240).substr(0, 20));
    EXPECT_EQ(1, conv.oaZarFont.GetSize());
    ReadHeader(conv, HeaderStart(true));
    EXPECT_EQ(0, conv.oaZarFont.GetSize());
}

TEST(ZarnegarFsm, RecognisesEveryLeadByte)
{
    // Lookup: the first record with the state and byte; none gives 0x7FFF.
    EXPECT_EQ(2, CCZarFSM::Lookup(0, 28));
    EXPECT_EQ(19, CCZarFSM::Lookup(2, 126));
    EXPECT_EQ(0x7FFF, CCZarFSM::Lookup(0, 65));
    EXPECT_EQ(0x7FFF, CCZarFSM::Lookup(18, 9));
    // The sequence code after the lead byte and 255.
    const std::pair<int, int> leads[] = {
        {215, 26}, {222, 6}, {241, 6}, {218, 8}, {223, 8}, {225, 62}, {214, 43}, {224, 43}, {230, 43},
        {231, 43}, {234, 11}, {235, 101}, {236, 101}, {244, 101}, {243, 68}, {228, 16}, {245, 14},
        {254, 14}, {246, 19}, {233, 4}, {250, 4}, {252, 4}, {255, 4}, {220, 5}, {253, 5}, {247, 32},
        {248, 41}, {242, 10}, {229, 56}, {219, 501}, {226, 601}, {216, 770}, {213, 248}};
    for (auto& l : leads) {
        CCZarFSM fsm;
        ASSERT_EQ(1, fsm.Feed((BYTE)l.first)) << l.first;
        EXPECT_EQ(l.second, fsm.Feed(255)) << l.first;
        EXPECT_EQ(0, fsm.nState);
        CCZarFSM other;
        other.Feed((BYTE)l.first);
        EXPECT_EQ(l.first == 229 ? 99 : 0, other.Feed(7)) << l.first;
    }
    for (int lead : {1, 2, 5}) {
        CCZarFSM fsm;
        fsm.Feed((BYTE)lead);
        EXPECT_EQ(3, fsm.Feed(0));
    }
    CCZarFSM none;
    EXPECT_EQ(0, none.Feed(65));
    EXPECT_EQ(0, none.nState);
    // Lead byte 28: the second byte always goes on; the third decides.
    struct Three
    {
        int second, third, result;
    } threes[] = {{125, 15, 202}, {127, 7, 205}, {125, 8, 205}, {125, 26, 1}, {125, 19, 1}, {125, 16, 1},
                  {125, 40, 203}, {126, 99, 10}, {3, 7, 205}, {3, 16, 1}, {3, 26, 1}, {3, 8, 203}, {3, 65, 203}};
    for (const Three& t : threes) {
        CCZarFSM fsm;
        fsm.Feed(28);
        EXPECT_EQ(201, fsm.Feed((BYTE)t.second));
        EXPECT_EQ(t.result, fsm.Feed((BYTE)t.third)) << t.second << " " << t.third;
        EXPECT_EQ(0, fsm.nState);
    }
    CCZarFSM high;
    high.nState = 40;
    EXPECT_EQ(0, high.Feed(28));
    EXPECT_EQ(40, high.nState);
}

// A converter with four fonts read: two alike, a left-to-right one and the symbol font.
struct ZarTagTest : ::testing::Test
{
    CCConvert conv;
    int nFlags = 0;
    void SetUp() override
    {
        std::string doc = HeaderStart(true) + FontRecord("AB1", 1, 'B', 240) + FontRecord("AB1", 1, 'B', 240) +
                          FontRecord("XYZ", 0, 'I', 300) + FontRecord("smb", 1, 'N', 200) + "\x01" + Zeros(160) + "\x01";
        ReadHeader(conv, doc);
        for (int& n : conv.anNoteCounter)
            n = 1;
    }
    // Tag text and consumed count at the start of s.
    std::pair<std::string, int> Tag(const std::string& s, int bTags = 1)
    {
        std::string in = s + Zeros(8);
        char out[CONVOUT_FILE];
        strcpy(out, "stale");
        int n = conv.WriteZarnegarTag((BYTE*)&in[0], out, &nFlags, bTags, (int)s.size());
        return {out, n};
    }
};

TEST_F(ZarTagTest, SequencesGiveTheirTagsAndLengths)
{
    struct Case
    {
        std::string in;
        int bTags;
        const char* out;
        int n;
    } cases[] = {
        {Bytes({28, 3, 7}), 1, "<align = Center>", 3},
        {Bytes({28, 3, 7}), 0, "   ", 3},
        {Bytes({28, 125, 8}), 1, "<align = left>", 3},
        {Bytes({28, 125, 15}), 1, "", 302},
        {Bytes({28, 127, 40}), 1, "", 2},
        {Bytes({28, 126, 1, 2}), 1, "", 11},
        {Bytes({225, 255, 6, 0, 0, 1, 7, 0, 0, 0}), 1, "\r\n<Page = 7>\r\n", 10},
        {Bytes({225, 255, 6, 0, 0, 1, 7, 0, 0, 0}), 0, "", 10},
        {Bytes({225, 255, 6, 0, 255, 1, 7, 0, 0, 0}), 1, "", 10},
        {Bytes({219, 255, 3, 0, 0, 0x2C, 0x01}), 1, "\r\n<Page = 300>\r\n", 7},
        {Bytes({219, 255, 4, 0, 0, 0x2C, 0x01, 0}), 1, "", 8},
        {Bytes({252, 255, 3, 0, 0, 0, 0}), 1, "</Pome>\r\n", 7},
        {Bytes({252, 255, 3, 0, 1, 0, 0}), 1, "<Pome>\r\n", 7},
        {Bytes({250, 255, 3, 0, 1, 0, 0}), 1, "", 7},
        {Bytes({233, 255, 1, 217, 1, 0, 0}), 1, "", 7},
        {Bytes({226, 255, 5, 0, 3, 'a', 'b', 'c', 0}), 1, "<Image = cba >", 9},
        {Bytes({226, 255, 5, 0, 3, 'a', 'b', 'c', 0}), 0, "", 9},
        {Bytes({245, 255, 1, 0}), 1, "", 15},
        {Bytes({213, 255, 1, 0}), 1, "", 37},
        {Bytes({218, 255, 5, 0, 1, 4, 0, 0, 0}), 1, "", 9},
        {Bytes({215, 255, 0xE5, 0x03}), 1, "", 4 + 997},
        {Bytes({215, 255, 0xE6, 0x03}), 1, "", 4},  // longer than a sequence may be
        {Bytes({216, 255, 2, 0, 9, 9}), 1, "", 6},
        {Bytes({229, 255, 2, 0, 9, 9}), 1, "", 6},
        {Bytes({247, 255, 2, 0, 9, 9}), 1, "", 6},
        {Bytes({247, 255, 29, 0}), 1, "", 33},
        {Bytes({1, 0, 9, 0}), 1, " ", 4},
        {Bytes({1, 7}), 1, "", 0},
        {Bytes({215, 7}), 1, "", 0},
        {Bytes({65, 66}), 1, "", 0},
    };
    for (const Case& c : cases) {
        auto r = Tag(c.in, c.bTags);
        EXPECT_EQ(c.out, r.first) << (int)(BYTE)c.in[0] << "," << (int)(BYTE)c.in[1];
        EXPECT_EQ(c.n, r.second) << (int)(BYTE)c.in[0] << "," << (int)(BYTE)c.in[1];
    }
}

TEST_F(ZarTagTest, DigitZeroReadsAsItsCharacter)
{
    std::string in = Bytes({229, 65, 0});
    char out[16];
    EXPECT_EQ(0, conv.WriteZarnegarTag((BYTE*)&in[0], out, &nFlags, 1));
    EXPECT_EQ('0', in[0]);
}

TEST_F(ZarTagTest, AlignmentOpensAndTheNextModeClosesIt)
{
    EXPECT_EQ("<align = Center>", Tag(Bytes({28, 3, 7})).first);
    EXPECT_EQ(1, conv.bAlignOpen);
    EXPECT_EQ(" ", Tag(Bytes({2, 0, 4, 0})).first);  // no close asked yet
    EXPECT_EQ(1, conv.bZarMode);
    EXPECT_EQ(2, Tag(Bytes({28, 125, 26})).second);
    EXPECT_EQ(1, conv.bCloseAlign);
    EXPECT_EQ(" </align>", Tag(Bytes({1, 0, 4, 0})).first);
    EXPECT_EQ(0, conv.bZarMode);
    EXPECT_EQ(0, conv.bAlignOpen);
    EXPECT_EQ(0, conv.bCloseAlign);
    // Inside a note the alignment is three blanks, and nothing closes.
    conv.bInNote = 1;
    EXPECT_EQ("   ", Tag(Bytes({28, 3, 7})).first);
    EXPECT_EQ(0, conv.bAlignOpen);
}

TEST_F(ZarTagTest, FontTagsChangeOnlyForAnotherFont)
{
    // The current font is the first: the second has its name, size and style.
    EXPECT_EQ("", Tag(Bytes({28, 2, 65})).first);
    EXPECT_EQ(1, conv.nZarFont);
    EXPECT_EQ(std::make_pair(std::string("<F = xyz15 St='I'>"), 2), Tag(Bytes({28, 3, 65})));
    EXPECT_EQ(1, nFlags);  // left to right
    EXPECT_STREQ("xyz", conv.oaZarFont[2].achName);
    EXPECT_EQ("</F><F = ab112 St='B'>", Tag(Bytes({28, 1, 65})).first);
    EXPECT_EQ(0, nFlags);
    EXPECT_EQ("", Tag(Bytes({28, 2, 65})).first);
    EXPECT_EQ("</F><F = xyz15 St='I'>", Tag(Bytes({28, 3, 65})).first);
    EXPECT_EQ(Bytes({3, 1}), std::string(conv.achTaggedFonts));
    EXPECT_EQ(0, conv.bSymbolFont);
    EXPECT_EQ("</F><F = smb10 St='N'>", Tag(Bytes({28, 4, 65})).first);
    EXPECT_EQ(1, conv.bSymbolFont);
    // No such font, or font 0: nothing changes.
    for (int f : {0, 5, 99}) {
        EXPECT_EQ(std::make_pair(std::string(""), 2), Tag(Bytes({28, f, 65})));
        EXPECT_EQ(3, conv.nZarFont);
    }
    // Without tags the state still follows the fonts.
    EXPECT_EQ("", Tag(Bytes({28, 3, 65}), 0).first);
    EXPECT_EQ(2, conv.nZarFont);
    EXPECT_EQ(1, nFlags);
    EXPECT_EQ(0, conv.bSymbolFont);
}

TEST_F(ZarTagTest, ManyTaggedFontsStayWithinTheirSet)
{
    conv.oaZarFont.RemoveAll();
    for (int i = 0; i < 250; i++) {
        CCZarFontData f = {"F00", 1, 'N', 10 + i};
        conv.oaZarFont.Add(f);
    }
    // 125-127 are no font bytes; font 1 is the current one at first.
    for (int f = 2; f <= 250; f++) {
        if (f >= 125 && f <= 127)
            continue;
        std::string tag = Tag(Bytes({28, f, 65})).first;
        EXPECT_EQ(f > 2, tag.rfind("</F>", 0) == 0) << f;
        EXPECT_NE(std::string::npos, tag.find("<F = f00")) << f;
    }
    EXPECT_EQ(199u, strlen(conv.achTaggedFonts));
    EXPECT_EQ(0, conv.achTaggedFonts[199]);
}

TEST_F(ZarTagTest, NotesCountAndLabelsStayWithinTheirBuffers)
{
    // Counters: all ten, or one group; a group beyond the ten is ignored.
    Tag(Bytes({223, 255, 5, 0, 249, 12, 0, 0, 0}));
    EXPECT_EQ(12, conv.anNoteCounter[9]);
    Tag(Bytes({218, 255, 5, 0, 17, 40, 0, 0, 0}));
    EXPECT_EQ(40, conv.anNoteCounter[2]);
    Tag(Bytes({218, 255, 5, 0, 200, 7, 0, 0, 0}));
    for (int n : conv.anNoteCounter)
        EXPECT_NE(7, n);
    // Note numbers: the group's counter, digits reversed, then counted up.
    EXPECT_EQ(std::make_pair(std::string("04"), 4), Tag(Bytes({25, 28, 125, '2'})));
    EXPECT_EQ(41, conv.anNoteCounter[2]);
    EXPECT_EQ(std::make_pair(std::string("21"), 1), Tag(Bytes({25, 28, 125, 'x'})));
    EXPECT_EQ(13, conv.anNoteCounter[0]);

    // A label needs a pending reference.
    EXPECT_EQ("", Tag(Bytes({248, 255, 4, 0, 3, 'n', 'o', 't'})).first);
    EXPECT_EQ(0, conv.bInNote);
    EXPECT_EQ(11, Tag(Bytes({28, 126, 0, 0})).second);
    EXPECT_EQ(1, conv.bNoteRef);
    conv.nNoteRefCount = 1;
    EXPECT_EQ(std::make_pair(std::string("not"), 8), Tag(Bytes({248, 255, 4, 0, 3, 'n', 'o', 't'})));
    EXPECT_EQ(1, conv.bInNote);
    EXPECT_EQ(1, conv.bNoteStart);
    // A count beyond the sequence, beyond the input, or beyond the label buffer is cut.
    EXPECT_EQ("ab", Tag(Bytes({248, 255, 3, 0, 200, 'a', 'b', 'c', 'd'})).first);
    EXPECT_EQ("abc", Tag(Bytes({248, 255, 200, 0, 200, 'a', 'b', 'c'})).first);
    std::string longLabel = Bytes({248, 255, 201, 0, 200}) + std::string(200, 'q');
    EXPECT_EQ(std::string(49, 'q'), Tag(longLabel).first);
    // The end of a note.
    EXPECT_EQ(33, Tag(Bytes({247, 255, 29, 0})).second);
    EXPECT_EQ(1, conv.bNoteEnd);
}

TEST_F(ZarTagTest, AnImageCancelsTheOpenReference)
{
    conv.bNoteRefOpen = 1;
    conv.nNoteRefCount = 2;
    conv.dnNoteRefPos[0] = 10;
    conv.dnNoteRefPos[1] = 20;
    Tag(Bytes({226, 255, 2, 0, 1, 'x'}));
    EXPECT_EQ(0, conv.bNoteRefOpen);
    EXPECT_EQ(1, conv.nNoteRefCount);
    EXPECT_EQ(20, conv.dnNoteRefPos[0]);
    // Without a pending reference the count cannot go below zero.
    conv.bNoteRefOpen = 1;
    conv.nNoteRefCount = 0;
    EXPECT_EQ("<Image = x >", Tag(Bytes({226, 255, 2, 0, 1, 'x'})).first);
    EXPECT_EQ(0, conv.nNoteRefCount);
}

} // namespace

// ---- code 55 -----------------------------------------------------------------------------------

namespace {

// Code 55 over a file; the bytes written.
std::string Doc55(const std::string& in, bool bZar, BOOL* pbOk = nullptr)
{
    FILE* fin = tmpfile();
    FILE* fout = tmpfile();
    fwrite(in.data(), 1, in.size(), fin);
    rewind(fin);
    int bOption = bZar;
    BOOL bOk = ConvertDoc55File(fin, fout, &bOption, NULL);
    if (pbOk)
        *pbOk = bOk;
    fseek(fout, 0, SEEK_END);
    std::string out(ftell(fout), '\0');
    rewind(fout);
    out.resize(fread(&out[0], 1, out.size(), fout));
    fclose(fin);
    fclose(fout);
    return out;
}

std::string rep(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; i++)
        r += s;
    return r;
}

std::string Template() { return std::string((const char*)Doc55::abyTemplate, ZAR_TEMPLATE_SIZE); }
std::string Trailer() { return std::string((const char*)Doc55::lpstrEndZarFormat, 9); }

// A letter that both forms write through their maps alone, and that ends no line.
int PlainLetter()
{
    using namespace Code55Zar;
    return Pick(lpstrPerChasban,
                {{lpstrErab, lpstrTaZa, lpstrDoubleState, lpstrWithHamzeh, lpstrLa, lpstrAa_E, Doc55::lpstrEndChar,
                  Code55::lpstrBigHarf, Code55::lpstrAlef, Code55::lpstrWithHamzeh, Code55::lpstrGeumeh},
                 {chLam, Code55::chLam, 0xB1}});
}
std::string ZarOf(int b) { return Out(MapOf(Code55Zar::lpstrChSet, b)); }

// The lines of a written document, from its records; "!" when the records do not parse.
std::vector<std::string> Lines(const std::string& doc)
{
    std::vector<std::string> lines;
    size_t pos = ZAR_TEMPLATE_SIZE, end = doc.size() - 9;
    while (pos < end) {
        if (doc[pos] != 1 || doc[pos + 1] != 0)
            return {"!"};
        size_t nLen = (BYTE)doc[pos + 2] | ((BYTE)doc[pos + 3] << 8);
        pos += 4;
        if (doc.compare(pos, 2, Bytes({28, 23})) != 0) {
            if (doc.compare(pos, 2, Bytes({28, 18})) != 0 || nLen < 2)
                return {"!"};
            pos += 2;
            nLen -= 2;
        }
        lines.push_back(doc.substr(pos, nLen));
        pos += nLen;
    }
    return pos == end && doc.substr(end) == Trailer() ? lines : std::vector<std::string>{"!"};
}

TEST(ZarnegarOutput, DocumentIsTemplateRecordsAndTrailer)
{
    ASSERT_EQ(Template() + Trailer(), Doc55("", true));
    const int L = PlainLetter();
    ASSERT_GT(L, 0);
    std::string doc = Doc55(Bytes({L, L, L}), true);
    EXPECT_EQ(Template() + Bytes({1, 0, 5, 0, 28, 18}) + ZarOf(L) + ZarOf(L) + ZarOf(L) + Trailer(), doc);

    // The reader finds the template's fonts and the text right after it.
    CCConvert conv;
    EXPECT_EQ(ZAR_TEMPLATE_SIZE, ReadHeader(conv, doc));
    ASSERT_EQ(30, conv.oaZarFont.GetSize());
    EXPECT_EQ(1, conv.oaZarFont[17].nKind);
    EXPECT_NE(1, conv.oaZarFont[22].nKind);
    EXPECT_STREQ("SMB", conv.oaZarFont[29].achName);
    EXPECT_EQ(12, conv.oaZarFont[17].nSize);
}

TEST(ZarnegarOutput, LinesEndAtBreaksAndAtLongLines)
{
    const int L = PlainLetter();
    const std::string l = Bytes({L}), z = ZarOf(L), lineEnd = Bytes({28, 125, 26});
    struct Case
    {
        const char* what;
        std::string in;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", l + "\r\n" + l, {z + lineEnd, z}},
        {"paragraph mark", l + "\xB1" + l, {z + lineEnd, z}},
        {"200 letters, no break byte", rep(l, 200), {rep(z, 200)}},
        {"a blank before 150 bytes", rep(l, 100) + " " + rep(l, 100), {rep(z, 100) + " " + rep(z, 100)}},
        {"cut after the first blank past 150", rep(l, 160) + " " + rep(l, 50) + " " + l,
         {rep(z, 160) + " ", rep(z, 50) + " " + z}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lines, Lines(Doc55(c.in, true))) << c.what;

    // The length field holds the whole length.
    std::string doc = Doc55(rep(l, 300), true);
    EXPECT_EQ(Bytes({1, 0, 302 & 0xFF, 302 >> 8, 28, 18}), doc.substr(ZAR_TEMPLATE_SIZE, 6));
}

TEST(ZarnegarOutput, LatinTextGoesReversedToTheLeftToRightFont)
{
    const int L = PlainLetter();
    const std::string l = Bytes({L}), z = ZarOf(L);
    const std::string ltr = Bytes({28, 23}), rtl = Bytes({28, 18}), lineEnd = Bytes({28, 125, 26});
    EXPECT_EQ(std::vector<std::string>{z + ltr + "cba" + rtl + z}, Lines(Doc55(l + "abc" + l, true)));
    // Before a line end the right-to-left font comes back with the next record.
    EXPECT_EQ((std::vector<std::string>{z + ltr + "cba" + lineEnd, z}), Lines(Doc55(l + "abc\r\n" + l, true)));
    // A line that opens with Latin text has no font of its own in its record head.
    std::string doc = Doc55("ab" + l, true);
    EXPECT_EQ(Bytes({1, 0, 7, 0}) + ltr + "ba" + rtl + z, doc.substr(ZAR_TEMPLATE_SIZE, 11));

    // A run that crosses a block of the file comes out once, whole.
    const std::string run = "the quick brown fox jumps over the lazy dog";
    std::string in = std::string(970, (char)L) + run + std::string(30, (char)L);
    std::string reversed(run.rbegin(), run.rend());
    doc = Doc55(in, true);
    size_t at = doc.find(ltr + reversed + rtl);
    ASSERT_NE(std::string::npos, at);
    EXPECT_EQ(std::string::npos, doc.find(ltr, at + 1));
    std::string all;
    for (const std::string& line : Lines(doc))
        all += line;
    EXPECT_EQ(rep(z, 970) + ltr + reversed + rtl + rep(z, 30), all);
}

TEST(ZarnegarOutput, AllahGlyphTakesTheLamBeforeIt)
{
    using namespace Code55Zar;
    const int L = PlainLetter();
    std::string in = Bytes({L, chLam, chLam, 18, chHeh, L});
    EXPECT_EQ(std::vector<std::string>{ZarOf(L) + Out(chAllah) + ZarOf(L)}, Lines(Doc55(in, true)));
}

TEST(ZarnegarOutput, PlainFormFramesLatinRuns)
{
    const int L = PlainLetter();
    const std::string m = Out(MapOf(Code55::lpstrChSet, L));
    EXPECT_EQ("/Far/" + m + "/Lat/word/Far/" + m, Doc55(Bytes({L}) + "word" + Bytes({L}), false));
    EXPECT_EQ("/Far/", Doc55("", false));
    // A run across a block boundary is framed once.
    std::string in = std::string(975, (char)L) + "some english words here" + std::string(10, (char)L);
    std::string out = Doc55(in, false);
    EXPECT_NE(std::string::npos, out.find("/Lat/some english words here/Far/"));
    EXPECT_EQ(out.find("/Lat/"), out.rfind("/Lat/"));
}

TEST(ZarnegarOutput, WrittenDocumentReadsBack)
{
    const int L = PlainLetter();
    const int T = Code55Zar::lpstrTaZa[0];
    std::string in = Bytes({L, T, L}) + "abc" + Bytes({L, 13, 10, L, 0xB1}) + "xy";
    std::string doc = Doc55(in, true);
    CCConvert conv;
    for (int& n : conv.anNoteCounter)
        n = 1;
    ASSERT_EQ(ZAR_TEMPLATE_SIZE, ReadHeader(conv, doc));
    // Walk the text as the file driver does: control sequences, else one text byte.
    std::string text, tags, latin;
    int nFlags = 0;
    size_t pos = ZAR_TEMPLATE_SIZE;
    while (pos < doc.size()) {
        char out[CONVOUT_FILE];
        int n = conv.WriteZarnegarTag((BYTE*)&doc[pos], out, &nFlags, 1, int(doc.size() - pos));
        tags += out;
        if (n == 0) {
            (nFlags ? latin : text) += doc[pos];
            n = 1;
        }
        ASSERT_NE(302, n);
        pos += n;
    }
    EXPECT_EQ(doc.size(), pos);
    const std::string tz = Out(Code55Zar::lpstrChasbanTaZa[1]);
    EXPECT_EQ(ZarOf(L) + tz + ZarOf(L) + ZarOf(L) + "\x1A" + ZarOf(L) + "\x1A", text);
    EXPECT_EQ("cbayx", latin);
    // Every record switches fonts; the right-to-left font is tagged, then the Latin one.
    size_t rtl = tags.find("<F = r1812 St='N'>");
    ASSERT_NE(std::string::npos, rtl);
    EXPECT_EQ(std::string::npos, tags.rfind("</F>", rtl));
    EXPECT_NE(std::string::npos, tags.find("</F><F = l2312 St='N'>", rtl));
    // The trailer sets the first note counter.
    EXPECT_EQ(0, conv.anNoteCounter[0]);
}

TEST(ZarnegarOutput, DocumentFormRules)
{
    using namespace Code55Zar;
    const int L = PlainLetter();
    const int alef = lpstrAa_E[0], mark = Pick(lpstrErab, {{}, {14, 18, 20}});
    const int T = lpstrTaZa[0], D = lpstrDoubleState[0], H = lpstrWithHamzeh[0];
    struct Case
    {
        const char* what;
        int prev2, prev1;
        std::string at;
        std::string out;
        int n;
    } cases[] = {
        {"lam-alef, unjoined", 0, 0, Bytes({chLam, alef}), Bytes({0xBF, lpstrChar[0]}), 2},
        {"lam-alef, joined", 0, L, Bytes({chLam, alef}), Bytes({0xC0, lpstrChar[0]}), 2},
        {"lam, a mark, alef", 0, 0, Bytes({chLam, mark, alef}),
         Bytes({0xBF, MapOf(lpstrChSet, mark), 0xE4, lpstrChar[0]}), 3},
        {"joined through a mark", L, mark, Bytes({chLam, alef}), Bytes({0xC0, lpstrChar[0]}), 2},
        {"three-form letter, medial", 0, L, Bytes({T, L}), Out(lpstrChasbanTaZa[1]), 1},
        {"three-form letter, initial", 0, 0, Bytes({T, L}), Out(lpstrChasbanTaZa[2]), 1},
        {"three-form letter, final", 0, L, Bytes({T, ' '}), Out(lpstrChasbanTaZa[0]), 1},
        {"three-form letter, alone", 0, ' ', Bytes({T, ' '}), ZarOf(T), 1},
        {"two-form letter, joined", 0, L, Bytes({D}), Out(lpstrDoubleState_Ch[0]), 1},
        {"two-form letter, alone", 0, 0, Bytes({D}), ZarOf(D), 1},
        {"letter with hamza", 0, 0, Bytes({H}), ZarOf(H) + Out(lpstrHamzeh[0]), 1},
        {"mark pair 14", 0, L, Bytes({14}), Bytes({0xD8}) + ZarOf(14), 1},
        {"mark pair 20", 0, L, Bytes({20}), Bytes({0xD8}) + ZarOf(20), 1},
        {"hamza above", 0, L, Bytes({18}), Bytes({0xD8, 0xD7}), 1},
        {"paragraph mark", 0, L, Bytes({0xB1}), "\r\n", 1},
        {"CR LF", 0, L, "\r\n", "\r\n", 2},
    };
    for (const Case& c : cases) {
        std::string s = c.at + Zeros(3);
        const BYTE* p = (const BYTE*)s.data();
        char out[CONVOUT_FILE] = "";
        achRunBuf[0] = 0;
        bEndOfInput = 1;
        int n = ConvertChar55Zar((BYTE)c.prev2, (BYTE)c.prev1, p, p[1], p[1] ? p[2] : 0, out);
        EXPECT_EQ(c.out, std::string(out)) << c.what;
        EXPECT_EQ(c.n, n) << c.what;
    }
}

TEST(ZarnegarOutput, PlainFormRules)
{
    using namespace Code55;
    const int big = lpstrBigHarf[0], g = lpstrGeumeh[0], h = lpstrWithHamzeh[0];
    auto map = [](int b) { return Out(MapOf(lpstrChSet, b)); };
    struct Case
    {
        const char* what;
        std::string in, out;
        int n;
    } cases[] = {
        {"guillemet doubled", Bytes({g}), map(g) + map(g), 1},
        {"shadda pair", Bytes({20}), "\xBE" + map(20), 1},
        {"end form and its tail", Bytes({big}), map(big) + "\xBF", 1},
        {"letter with hamza", Bytes({h}), map(h) + Out(lpstrHamzeh[0]) + "\xBF", 1},
        {"lam-alef", Bytes({chLam, chAlef}), "\xB4", 2},
        {"lam, a mark, alef", Bytes({chLam, 1, chAlef}), "\xB4" + map(1), 3},
        {"lam and alef with hamza below", Bytes({chLam, lpstrAlef[2]}), Out(chLamHamza) + Out(chHamzaBelow), 2},
        {"alef with hamza above", Bytes({lpstrAlef[0]}), map(lpstrAlef[0]) + Out(lpstrHamzeh[0]), 1},
        {"paragraph mark", Bytes({0xB1}), "\r\n", 1},
    };
    for (const Case& c : cases) {
        OneCall r = Call(c.in, 55);
        EXPECT_EQ(c.out, r.out) << c.what;
        EXPECT_EQ(c.n, r.nCount) << c.what;
    }
}

// A read that fails after some bytes.
struct FailingInput
{
    long pos, nSize, nGood;
};
ssize_t FailingRead(void* cookie, char* buf, size_t n)
{
    FailingInput& f = *(FailingInput*)cookie;
    if (f.pos >= f.nGood)
        return -1;
    size_t k = std::min<size_t>(n, (size_t)(f.nGood - f.pos));
    memset(buf, 'a', k);
    f.pos += (long)k;
    return (ssize_t)k;
}
int FailingSeek(void* cookie, off64_t* pos, int whence)
{
    FailingInput& f = *(FailingInput*)cookie;
    f.pos = (long)((whence == SEEK_END ? f.nSize : whence == SEEK_CUR ? f.pos : 0) + *pos);
    *pos = f.pos;
    return 0;
}

TEST(ZarnegarOutput, ReadAndWriteErrorsFailAndTheProcessGoesOn)
{
    for (int bZar = 0; bZar < 2; bZar++) {
        FailingInput file = {0, 5000, 1500};
        cookie_io_functions_t io = {FailingRead, NULL, FailingSeek, NULL};
        FILE* fin = fopencookie(&file, "r", io);
        FILE* fout = tmpfile();
        EXPECT_FALSE(ConvertDoc55File(fin, fout, &bZar, NULL));
        // What was written before the error stays.
        EXPECT_GT(ftell(fout), bZar ? ZAR_TEMPLATE_SIZE : 5);
        fclose(fin);
        fclose(fout);
    }
    FILE* full = fopen("/dev/full", "wb");
    ASSERT_NE(nullptr, full);
    FILE* fin = tmpfile();
    fputs("some text", fin);
    rewind(fin);
    int bZar = 1;
    EXPECT_FALSE(ConvertDoc55File(fin, full, &bZar, NULL));
    fclose(full);
    fclose(fin);
}

} // namespace

namespace {

// Random bytes as documents and as text: no fault and no read past the input (the sanitizer
// build checks), every step moves on.
TEST(ZarnegarRobustness, RandomDocumentsAndText)
{
    std::mt19937 rng(55);
    for (int nRound = 0; nRound < 40; nRound++) {
        std::string doc = (nRound % 2 ? HeaderStart(true) : HeaderStart(false));
        size_t n = 2000 + rng() % 6000;
        for (size_t i = 0; i < n; i++) {
            unsigned r = rng();
            // Many zeros and control leads, so that records, runs and sequences occur.
            doc += (char)(r % 5 == 0 ? 0 : r % 7 == 0 ? 28 : r % 11 == 0 ? 255 : (r >> 8) % 256);
        }
        CCConvert conv;
        int nStart = ReadHeader(conv, doc);
        EXPECT_GT(nStart, 0);
        conv.nNoteRefCount = nRound % 3;
        int nFlags = 0;
        for (size_t pos = std::min<size_t>(nStart, doc.size()); pos < doc.size();) {
            std::string rest = doc.substr(pos);
            char out[CONVOUT_FILE];
            int k = conv.WriteZarnegarTag((BYTE*)&rest[0], out, &nFlags, nRound % 2, int(rest.size()));
            ASSERT_LT(strlen(out), (size_t)CONVOUT_FILE);
            pos += k == 0 || k == 302 ? 1 : k;
        }
        EXPECT_LT(strlen(conv.achTaggedFonts), sizeof conv.achTaggedFonts);
        BOOL bOk = FALSE;
        std::string text = doc.substr(0, 3000);
        Doc55(text, nRound % 2 == 0, &bOk);
        EXPECT_TRUE(bOk);
    }
}

} // namespace

namespace {

// Real Persian text written as a document: the reader finds every record, and every text byte
// between them reads as text (no byte of a word starts a control sequence or a note number).
TEST(ZarnegarOutput, PersianTextReadsBackAsTextBytes)
{
    std::vector<std::string> words = PersianWords();
    ASSERT_FALSE(words.empty()) << "the word list of myspell-fa is missing";
    std::string cp;
    for (size_t i = 0; i < words.size() && i < 20000; i++)
        cp += ToCp1256(words[i * 13 % words.size()]) + (i % 12 == 11 ? "\r\n" : " ");
    std::string text = Conv(cp, 1);
    std::string doc = Doc55(text, true);
    std::vector<std::string> lines = Lines(doc);
    ASSERT_TRUE(lines.size() > 1000 && lines[0] != "!");

    CCConvert conv;
    ASSERT_EQ(ZAR_TEMPLATE_SIZE, ReadHeader(conv, doc));
    std::string read;
    int nFlags = 0;
    for (size_t pos = ZAR_TEMPLATE_SIZE; pos < doc.size();) {
        char out[CONVOUT_FILE];
        int n = conv.WriteZarnegarTag((BYTE*)&doc[pos], out, &nFlags, 1, int(doc.size() - pos));
        ASSERT_NE(302, n);
        if (n == 0) {
            read += doc[pos];
            n = 1;
        }
        pos += n;
    }
    // What the records hold, less the line ends' sequence heads (their 26 stays as text).
    std::string expected;
    for (const std::string& line : lines) {
        std::string s = line;
        for (size_t at; (at = s.find(Bytes({28, 125, 26}))) != std::string::npos;)
            s.erase(at, 2);
        expected += s;
    }
    EXPECT_EQ(expected, read);
    EXPECT_EQ(std::string::npos, read.find_first_of(Bytes({1, 2, 5, 25, 28, 255})));
}

} // namespace

} // namespace zarnegar_test

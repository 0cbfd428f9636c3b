// Whole files by conversion code: the plain copy, the document converters, line mode, block mode
// against the string conversion, the MLS header and signature, Zarnegar documents with their
// tags, hidden blocks and notes, and files that cannot be read.
#include "convtest.h"
#include "ccconvch.h"
#include "ccdocdrv.h"
#include "ccdocprn.h"
#include "host_files.h"
#include "../../support/faults.h"
#include <afxcmn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace {

struct FileTest : ::testing::Test
{
    host::TemporaryRoot root;
    CCConvert conv;

    std::string HostPath(const char* name) { return root.Path() + "/c/" + name; }
    void Put(const char* name, const std::string& data)
    {
        std::ofstream(HostPath(name), std::ios::binary) << data;
    }
    std::string Get(const char* name)
    {
        std::ifstream in(HostPath(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The source through ConvertFile; the destination's bytes. Every conversion that succeeds
    // is made in memory too, where the code allows it, and must give the same bytes.
    std::string Run(const std::string& in, int nCode, int bLines = 0, int nParagOpt = 0, int nArg = 0,
                    int nFlags = 0, int bZarnegar = 0, int bAnnotations = 0, int* pnResult = nullptr)
    {
        Put("in.bin", in);
        int n = conv.ConvertFile("C:\\in.bin", "C:\\out.bin", nCode, bLines, nParagOpt, nArg, nFlags, bZarnegar,
                                 bAnnotations, NULL);
        if (pnResult)
            *pnResult = n;
        else
            EXPECT_EQ(1, n) << "code " << nCode;
        std::string out = Get("out.bin");
        if (!bLines && n == 1) {
            std::string mem = "what was there";
            int m = conv.ConvertFileToMemory("C:\\in.bin", &mem, nCode, nArg, nFlags, bZarnegar,
                                             bAnnotations);
            bool bFileOnly = nCode == 56 || (nCode >= 46 && nCode <= 50) || nCode == 52 || nCode == 55;
            EXPECT_EQ(bFileOnly ? -1 : 1, m) << "code " << nCode;
            if (!bFileOnly)
                EXPECT_EQ(out, mem) << "code " << nCode << " in memory";
        }
        return out;
    }
};

std::string Rev(std::string s)
{
    std::reverse(s.begin(), s.end());
    return s;
}

// Seeded text of every kind the run converters meet: words in code page 1256 and in the text
// encoding, digit runs with separators, Latin words, brackets next to letters, line ends.
std::string MixedText(size_t nSize, unsigned nSeed, bool bLongDigits = true)
{
    static std::vector<std::string> words;
    if (words.empty()) {
        std::vector<std::string> all = PersianWords();
        for (size_t i = 0; i < all.size() && words.size() < 400; i += 97) {
            std::string w = ToCp1256(all[i]);
            if (!w.empty())
                words.push_back(w);
        }
        if (words.empty())
            words = {"\xD3\xE1\xC7\xE3", "\xC8\xD1\xC7\xED", "\xE3\xE4"};
        size_t n = words.size();
        for (size_t i = 0; i < n; i++)
            words.push_back(Conv(words[i], 1));
    }
    std::mt19937 rng(nSeed);
    std::string s;
    while (s.size() < nSize) {
        switch (rng() % 10) {
        case 8:
            if (!bLongDigits)
                break;
            // Longer than what is held back; the converters continue a held run only at a
            // digit, so this one holds nothing else.
            s += words[rng() % words.size()] + Repeated("0123456789", 90 + rng() % 300) + words[rng() % words.size()];
            break;
        case 9:
            s += Repeated("long latin text ", 90 + rng() % 300);
            break;
        case 0:
            s += std::to_string(rng() % 100000000) + (rng() % 2 ? "." + std::to_string(rng() % 1000) : "");
            break;
        case 1:
            s += "some latin words" + std::string(rng() % 2 ? " and more of them" : "");
            break;
        case 2:
            s += words[rng() % words.size()] + "(" + std::to_string(rng() % 100) + ")" + words[rng() % words.size()];
            break;
        case 3:
            s += "\r\n";
            break;
        default:
            s += words[rng() % words.size()];
            break;
        }
        s += ' ';
    }
    s.resize(nSize);
    return s;
}

const size_t kSizes[] = {0, 1, 2, 919, 920, 921, 999, 1000, 1001, 1079, 1080, 1081, 1830, 1911, 2750, 6007};

TEST_F(FileTest, Code56CopiesTheFile)
{
    std::string in = Bytes({0, 1, 0xFF, 13, 10, 0}) + MixedText(3000, 1);
    EXPECT_EQ(in, Run(in, 56));
    EXPECT_EQ(0, conv.ConvertFile("C:\\missing.bin", "C:\\out2.bin", 56, 0, 0, 0, 0, 0, 0, NULL));
}

TEST_F(FileTest, DocumentCodesGoToTheirDrivers)
{
    const std::string text = Conv(MixedText(2600, 2), 52) + MixedText(900, 3);
    struct Case
    {
        int nCode, nParagOpt, nArg, nFlags, bZar;
        std::function<BOOL(FILE*, FILE*)> drive;
    } cases[] = {
        {46, 0, 1, 0, 0, [](FILE* i, FILE* o) { return ConvertDoc46File(i, o, 0, 1); }},
        {46, 0, 0, 1, 0, [](FILE* i, FILE* o) { return ConvertDoc46File(i, o, 1, 0); }},
        {47, 0, 0, 0, 0, [](FILE* i, FILE* o) { return ConvertDoc47File(i, o); }},
        {48, 0, 0, 0, 0, [](FILE* i, FILE* o) { return ConvertDoc48File(i, o, NULL); }},
        {49, 0, 0, 0, 0, [](FILE* i, FILE* o) { return ConvertDoc49File(i, o); }},
        {50, 0, 0, 0, 0, [](FILE* i, FILE* o) { return ConvertDoc50File(i, o, 0, NULL); }},
        {50, 1, 0, 0, 0, [](FILE* i, FILE* o) { return ConvertDoc50File(i, o, 1, NULL); }},
        {52, 1, 1, 1, 0, [](FILE* i, FILE* o) {
             int a = 1, f = 1, p = 1;
             return ConvertDoc52File(i, o, &a, &f, &p, NULL);
         }},
        {55, 0, 0, 0, 0, [](FILE* i, FILE* o) {
             int z = 0;
             return ConvertDoc55File(i, o, &z, NULL);
         }},
        {55, 0, 0, 0, 1, [](FILE* i, FILE* o) {
             int z = 1;
             return ConvertDoc55File(i, o, &z, NULL);
         }},
    };
    for (const Case& c : cases) {
        std::string direct = DriveFile(text, c.drive);
        ASSERT_FALSE(direct.empty()) << c.nCode;
        EXPECT_EQ(direct, Run(text, c.nCode, 0, c.nParagOpt, c.nArg, c.nFlags, c.bZar))
            << c.nCode << " " << c.nParagOpt << c.nArg << c.nFlags << c.bZar;
    }
}

// The prefix a code writes before its text.
std::string PrefixOf(int nCode)
{
    if (nCode == 44) {
        std::string h = "MLS 2.00  Languages:  1 0" + std::string(13, ' ') + "\r\n " + std::string(11, '\x01') + " " +
                        std::string(11, '\x01');
        return h + std::string(400 - h.size(), ' ');
    }
    if (nCode == 4 || nCode == 11 || nCode == 37 || nCode == 61 || nCode == 73)
        return "/Far/";
    return "";
}

TEST_F(FileTest, BlocksConvertAsTheWholeString)
{
    // Runs crossing block ends come out as one run: 80 bytes are held back and the end of the
    // input is not announced before the last block.
    const int codes[] = {1, 38, 0, 10, 36, 53, 54, 72, 82, 83, 85, 4, 11, 37, 61, 73, 44, 19, 25, 32, 8, 70, 90, 93, 99};
    for (int nCode : codes) {
        for (size_t nSize : kSizes) {
            // A held run of digits alone comes out framed from the Latin-run writers.
            std::string text = MixedText(nSize, (unsigned)(nCode * 131 + nSize), PrefixOf(nCode) != "/Far/");
            std::string expected = PrefixOf(nCode) + Conv(text, nCode);
            ASSERT_EQ(expected, Run(text, nCode)) << "code " << nCode << ", " << nSize << " bytes";
        }
    }
}

// Codes 1 and 83 take runs of plain bytes in one loop: the string and the file conversion write
// what the position-by-position walk writes, with the Latin flag set or not, with a held digit
// run before a run, the pairs (lam-alef, shadda and mark) inside one, and a destination that is
// too small.
TEST_F(FileTest, PlainRunsWriteWhatEachPositionWrites)
{
    DriveArgs stepwise;
    stepwise.pfnBeforeEach = [] {};  // every position called alone
    std::ifstream aff("/usr/share/hunspell/fa.aff", std::ios::binary);  // a seed of the fuzzer
    std::stringstream foreign;
    foreign << aff.rdbuf();
    const std::string aTexts[] = {
        MixedText(6007, 7), MixedText(3000, 8, false),
        Repeated("\xE1\xC7\xE1\xD3 \xF8\xF3\xD3\xF8\xE1 ", 2500) + "12" + Repeated("\xC8\xE1", 1500),
        "1234\xC8\xD3", "x\xC8", "\xE1", "\xF8", foreign.str().c_str(),
    };
    for (int nCode : {1, 83})
        for (int nFlags : {0, 1, 84})
            for (const std::string& text : aTexts) {
                stepwise.nFlags = nFlags;
                std::string expected = DriveString(text, nCode, stepwise);
                EXPECT_EQ(expected, Conv(text, nCode, 0, nFlags)) << nCode << " " << text.size();
                EXPECT_EQ(expected, Run(text, nCode, 0, 0, 0, nFlags)) << nCode << " " << text.size();
                char achSmall[40];
                g_Convert.ConvertString(text.c_str(), achSmall, nCode, 0, nFlags, 0, sizeof achSmall);
                EXPECT_EQ(expected.substr(0, sizeof achSmall - 1), achSmall) << nCode << " " << text.size();
            }
}

// A figure whose digits have brackets or signs between them makes one run across block ends and
// past the 999 bytes of the run buffer, so it is split where the string conversion splits it.
TEST_F(FileTest, LongFiguresWithBracketsSplitAsInTheString)
{
    const int codes[] = {0, 1, 10, 36, 53, 54, 72, 81, 82, 83};
    const struct { const char* unit; int nRepeat; } texts[] = {
        {"7(", 1024}, {"(7", 1024}, {"1[2]", 700}, {"7 (", 900}, {"12)", 1200}, {"3.", 2500},
    };
    for (int nCode : codes)
        for (const auto& t : texts) {
            std::string text = Repeated(t.unit, t.nRepeat * strlen(t.unit));
            std::string expected = Conv(text, nCode), got = Run(text, nCode);
            size_t nAt = std::mismatch(expected.begin(), expected.end(), got.begin(), got.end()).first - expected.begin();
            EXPECT_TRUE(expected == got) << "code " << nCode << ", \"" << t.unit << "\" x " << t.nRepeat
                                         << ": first difference at byte " << nAt;
        }
}

TEST_F(FileTest, MlsHeaderAndSignature)
{
    // Code 44: exactly the header's layout, then the text.
    std::string out = Run("", 44);
    ASSERT_EQ(400u, out.size());
    EXPECT_EQ(PrefixOf(44), out);

    // Code 28: without the signature, the error text alone, also for an empty source.
    for (const std::string& in : {std::string(), std::string("MLS 2.0"), std::string("mls 2.00") + std::string(500, 'A')}) {
        std::string err = Run(in, 28);
        ASSERT_EQ(89u, err.size());
        EXPECT_EQ("Error!!! Input file is not MLS font. \r\n", err.substr(0, 39));
        // The notice after it is text of the font encoding.
        EXPECT_TRUE(std::any_of(err.begin() + 39, err.end(), [](char c) { return (BYTE)c >= 0x80; }));
        EXPECT_EQ(Run("x", 28), err);
    }
}

TEST_F(FileTest, MlsDocumentReadsAsItsText)
{
    using namespace Code28;
    const int letters[] = {Pick(lpstrDoubelState), PickByte(0xC1, 0xFE, {{lpstrDoubelState}, {}}), lpstrLa[0], lpstrHamzeh[0]};
    std::mt19937 rng(5);
    std::string units;
    while (units.size() < 4000) {
        switch (rng() % 6) {
        case 0: units += Bytes({'a' + (int)(rng() % 26), 0x40}); break;
        case 1: units += Bytes({0x80, 0x41}); break;
        case 2: units += Bytes({letters[rng() % 4], 0x81, 1, lpstrErab[rng() % 3]}); break;
        default: units += Bytes({letters[rng() % 4], 0x41}); break;
        }
    }
    std::string header = "MLS 2.00" + std::string(392, ' ');
    for (size_t nSize : {0, 2, 998, 1000, 1002, 1080, 2001, 3998}) {
        std::string u = units.substr(0, nSize);
        std::string expected(u.size() * 13 + 1, '\0');
        ConvertDoc28String(u.c_str(), &expected[0], (int)expected.size());
        expected.resize(strlen(expected.c_str()));
        EXPECT_EQ(expected, Run(header + u, 28)) << nSize;
    }
    // The header of a document written by code 44 is skipped too.
    std::string text = Run(Bytes({lpstrLa[0], lpstrHamzeh[0]}) + "abc", 44);
    EXPECT_EQ(Run(text, 28), Run(PrefixOf(44) + text.substr(400), 28));
}

TEST_F(FileTest, LineModeReversesEachLine)
{
    // Each line is reversed, converted, reversed back; line ends come out as CR LF after the
    // header written before.
    std::string text = MixedText(3000, 9);
    for (int nCode : {1, 44, 4, 38}) {
        std::string expected = PrefixOf(nCode);
        std::string lf = text;
        for (size_t k; (k = lf.find("\r\n")) != std::string::npos;)
            lf.erase(k, 1);
        std::istringstream lines(lf);
        std::string line;
        while (std::getline(lines, line)) {
            if (!lines.eof())
                line += '\n';
            for (std::string part : {line.substr(0, 999), line.size() > 999 ? line.substr(999) : std::string()}) {
                if (part.empty())
                    continue;
                std::string c = Rev(Conv(Rev(part), nCode));
                for (size_t k = 0; (k = c.find('\n', k)) != std::string::npos; k += 2)
                    c.insert(k, "\r");
                expected += c;
            }
        }
        EXPECT_EQ(expected, Run(text, nCode, 1)) << nCode;
    }
    // A line longer than 999 characters is read in pieces of 999.
    std::string longLine(2500, 'q');
    EXPECT_EQ(longLine, Run(longLine, 1, 1));
}

// ---- Zarnegar documents -----------------------------------------------------------------------

std::string Template() { return std::string((const char*)Doc55::abyTemplate, ZAR_TEMPLATE_SIZE); }
std::string Doc55Of(const std::string& text)
{
    return DriveFile(text, [](FILE* i, FILE* o) {
        int z = 1;
        return ConvertDoc55File(i, o, &z, NULL);
    });
}

const std::string kMode1 = Bytes({2, 0, 0, 0});   // letters as they stand: written as they come
const std::string kRtl = Bytes({28, 18});         // the template's right-to-left font
const std::string kLtr = Bytes({28, 23});         // and its left-to-right one

TEST_F(FileTest, ZarnegarDocumentReadsBackWithTags)
{
    const std::string latin = "latin words";
    std::string doc = Doc55Of(Conv("\xD3\xE1\xC7\xE3 ", 1) + latin + Conv(" \xD3\xE1\xC7\xE3\r\n\xE3\xE4", 1));
    for (int nCode = 87; nCode <= 93; nCode++) {
        std::string tagged = Run(doc, nCode, 0, 0, 0, 0, 1);
        EXPECT_EQ(std::string::npos, tagged.find("ZARNEGAR")) << nCode;
        size_t rtl = tagged.find("<F = r1812 St='N'>");
        ASSERT_NE(std::string::npos, rtl) << nCode;
        EXPECT_EQ(std::string::npos, tagged.rfind("</F>", rtl)) << nCode;
        // The run, held while its font lasts, goes right after the tag that opened it.
        const std::string ltr = "</F><F = l2312 St='N'>";
        size_t at = tagged.find(ltr);
        ASSERT_NE(std::string::npos, at) << nCode;
        size_t end = tagged.find("</F><F = r1812 St='N'>", at + 4);
        ASSERT_NE(std::string::npos, end) << nCode;
        std::string run = tagged.substr(at + ltr.size(), end - at - ltr.size());
        EXPECT_EQ(latin, run.substr(run.find_first_not_of(' '), latin.size())) << nCode;
        EXPECT_EQ(0, conv.bZarInput);
        std::string plain = Run(doc, nCode);
        EXPECT_EQ(std::string::npos, plain.find("<F")) << nCode;
        EXPECT_NE(std::string::npos, plain.find(latin)) << nCode;
        EXPECT_NE(std::string::npos, plain.find("\r\n")) << nCode;
        EXPECT_LT(plain.size(), 200u) << nCode;
    }
    // Line mode reads the header as text.
    EXPECT_GT(Run(doc, 90, 1).size(), 1000u);
}

TEST_F(FileTest, ZarnegarSequencesAndHiddenBlocksAcrossBlockEnds)
{
    // Text bytes pass as they are in mode 1 of a left-to-right font.
    for (size_t nAt : {0, 850, 915, 919, 990, 1005}) {
        std::string filler(nAt, 'x');
        std::string seq = Bytes({215, 255, 200, 0}) + std::string(200, 'Q');    // 204 bytes, nothing shown
        std::string hidden = Bytes({28, 125, 15}) + std::string(300, 'H') + Bytes({14, 26});
        std::string doc = Template() + kMode1 + filler + seq + "after" + hidden + "end" + std::string(1200, 'y');
        std::string out = Run(doc, 90, 0, 0, 0, 1, 1);
        EXPECT_EQ(" " + filler + "afterend" + std::string(1200, 'y'), out) << nAt;
    }
}

// Two references, then their notes: label, text, end.
std::string NoteRef() { return Bytes({28, 126}) + std::string(9, 'r'); }
std::string NoteLabel(const std::string& label)
{
    return Bytes({248, 255, (int)label.size() + 1, 0, (int)label.size()}) + label;
}
std::string NoteEnd() { return Bytes({247, 255, 29, 0}) + std::string(29, 'e'); }

TEST_F(FileTest, ZarnegarNotesAtTheEndOrInline)
{
    std::string doc = Template() + kMode1 + "ab" + NoteRef() + "cd" + NoteRef() + "ef" + NoteLabel("lab1") +
                      "\x05!note one" + NoteEnd() + NoteLabel("lab2") + "note two" + NoteEnd() + "gh";
    EXPECT_EQ(" ab)1(cd)2(efgh\r\n...................( Anotates ).................\r\n1 note one\r\n2 note two\r\n",
              Run(doc, 90, 0, 0, 0, 1, 1, 1));
    EXPECT_EQ(" ab*** lab1 note one ***cd*** lab2 note two ***efgh", Run(doc, 90, 0, 0, 0, 1, 1, 0));

    // A note whose text crosses blocks waits in the note file.
    std::string longNote(2500, 'n');
    doc = Template() + kMode1 + "ab" + NoteRef() + "cd" + NoteLabel("L") + longNote + NoteEnd() + "ef";
    EXPECT_EQ(" ab)1(cdef\r\n...................( Anotates ).................\r\n1 " + longNote + "\r\n",
              Run(doc, 90, 0, 0, 0, 1, 1, 1));
    EXPECT_EQ(" ab*** L " + longNote + " ***cdef", Run(doc, 90, 0, 0, 0, 1, 1, 0));
}

TEST_F(FileTest, ManyNotesStayWithinTheirBuffers)
{
    // Nineteen references wait at most; the notes of the first nineteen stand at theirs. A label
    // is cut to 49 bytes.
    std::string doc = Template() + kMode1;
    for (int i = 0; i < 25; i++)
        doc += "t" + NoteRef();
    for (int i = 0; i < 25; i++)
        doc += NoteLabel(std::string(60, 'a' + i % 26)) + "n" + NoteEnd();
    std::string inl = Run(doc, 90, 0, 0, 0, 1, 1, 0);
    for (int i = 0; i < 19; i++)
        EXPECT_NE(std::string::npos, inl.find("t*** " + std::string(49, 'a' + i) + " n ***t")) << i;
    EXPECT_EQ(std::string::npos, inl.find(std::string(50, 'a')));
    std::string ann = Run(doc, 90, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(0u, ann.find(" t)1(t)2(t)3("));
    EXPECT_EQ(ann.size() - 12, ann.find("81 n\r\n91 n\r\n"));
}

TEST_F(FileTest, HeldRunGoesAfterItsFontTagAcrossBlocks)
{
    // The left-to-right font starts the second block's output and its run is still held when
    // the block ends: the run must land after that tag, not inside the next one.
    std::string doc = Template() + Bytes({1, 0, 0, 0}) + kRtl + std::string(914, 'z') + kLtr +
                      std::string(950, 'w') + "cba" + kRtl + std::string(2000, 'z');
    std::string out = Run(doc, 90, 0, 0, 0, 0, 1);
    size_t at = out.find("</F><F = l2312 St='N'>");
    ASSERT_NE(std::string::npos, at);
    EXPECT_EQ("</F><F = l2312 St='N'>abc" + std::string(950, 'w') + "</F><F = r1812 St='N'>",
              out.substr(at, 22 + 953 + 22));
}

TEST_F(FileTest, ProgressAdvancesPerBlockOrLine)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 300, 100, NULL, NULL));
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, CRect(0, 0, 200, 20), &parent, 1));
    progress.SetRange(0, 100);
    struct Case
    {
        std::string in;
        int nCode, bLines, nSteps;
    } cases[] = {
        {std::string(2500, 'a'), 1, 0, 3},   // 1000 bytes, 910 after the 90 kept, the rest
        {std::string(1000, 'a'), 1, 0, 1},
        {"a\r\nb\r\nc", 1, 1, 3},
    };
    for (const Case& c : cases) {
        progress.SetPos(0);
        Put("in.bin", c.in);
        EXPECT_EQ(1, conv.ConvertFile("C:\\in.bin", "C:\\out.bin", c.nCode, c.bLines, 0, 0, 0, 0, 0, &progress));
        EXPECT_EQ(c.nSteps, progress.GetPos()) << c.nCode << " " << c.bLines;
    }
    progress.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(FileTest, FilesThatCannotBeReadGiveZero)
{
    Put("in.bin", "abc");
    for (int nCode : {1, 28, 44, 52, 55, 90}) {
        for (int bLines : {0, 1}) {
            EXPECT_EQ(0, conv.ConvertFile("C:\\none.bin", "C:\\out.bin", nCode, bLines, 0, 0, 0, 0, 0, NULL)) << nCode;
            std::string mem;
            EXPECT_EQ(nCode == 52 || nCode == 55 ? -1 : 0,
                      conv.ConvertFileToMemory("C:\\none.bin", &mem, nCode, 0, 0, 0, 0))
                << nCode;
            EXPECT_EQ(0, conv.ConvertFile("C:\\in.bin", "C:\\no\\such\\out.bin", nCode, bLines, 0, 0, 0, 0, 0, NULL))
                << nCode;
        }
    }
    // A file that claims more than it gives: what was read is converted, and 0 says so.
    const char* shortFile = "Z:\\sys\\devices\\system\\cpu\\online";
    std::ifstream probe("/sys/devices/system/cpu/online");
    if (!probe)
        GTEST_SKIP() << "no file that reads short";
    std::string content((std::istreambuf_iterator<char>(probe)), std::istreambuf_iterator<char>());
    EXPECT_EQ(0, conv.ConvertFile(shortFile, "C:\\out.bin", 1, 0, 0, 0, 0, 0, 0, NULL));
    EXPECT_EQ(Conv(content, 1), Get("out.bin"));
    std::string mem;
    EXPECT_EQ(0, conv.ConvertFileToMemory(shortFile, &mem, 1, 0, 0, 0, 0));
    EXPECT_EQ(Conv(content, 1), mem);
    EXPECT_EQ(0, conv.ConvertFile(shortFile, "C:\\out.bin", 52, 0, 0, 0, 0, 0, 0, NULL));
    EXPECT_EQ(1, conv.ConvertFile(shortFile, "C:\\out.bin", 56, 0, 0, 0, 0, 0, 0, NULL));
}

// The document codes' formats count positions in 32 bits: a source of 2 GB or more is no such
// document and is refused with ERROR_FILE_TOO_LARGE before anything is read (a 32-bit reader
// takes it as empty, or as its last few bytes past 4 GB). The sparse files would take minutes.
TEST_F(FileTest, ADocumentSourcePastTwoGigabytesIsRefused)
{
    const std::string host = HostPath("huge.doc");
    Put("huge.doc", "");
    for (off_t cb : {(off_t)2 << 30, ((off_t)4 << 30) + 100}) {
        ASSERT_EQ(0, truncate(host.c_str(), 0));
        ASSERT_EQ(0, truncate(host.c_str(), cb));
        for (int nCode : {46, 47, 48, 49, 50, 52, 55}) {
            SetLastError(0);
            EXPECT_EQ(0, conv.ConvertFile("C:\\huge.doc", "C:\\out.bin", nCode, 0, 0, 0, 0, 0, 0, NULL)) << nCode;
            EXPECT_EQ((DWORD)ERROR_FILE_TOO_LARGE, GetLastError()) << nCode;
        }
    }
    unlink(host.c_str());
}

// A write that fails, for the string and for the file conversions of every kind of output (the
// converters in blocks, in lines, with a header, the document drivers, the plain copy): the call
// answers failure with the error a Windows caller reads, ERROR_DISK_FULL on a disk that fills
// part-way and ERROR_ACCESS_DENIED in a folder the user may not write.
TEST_F(FileTest, AFailedWriteIsReportedWithItsCause)
{
    const std::string text = MixedText(70000, 7);
    Put("in.bin", text);
    struct Case {
        const char* pszWhat;
        std::function<BOOL(const char*)> convert;   // into the file named
    } cases[] = {
        {"string, code 1", [&](const char* d) { return conv.ConvertToFile(text.c_str(), d, 1, 0, 0); }},
        {"string, code 44", [&](const char* d) { return conv.ConvertToFile(text.c_str(), d, 44, 0, 0); }},
        {"string, code 52", [&](const char* d) { return conv.ConvertToFile(text.c_str(), d, 52, 0, 0); }},
        {"string, code 56", [&](const char* d) { return conv.ConvertToFile(text.c_str(), d, 56, 0, 0); }},
        {"file, code 1", [&](const char* d) { return (BOOL)conv.ConvertFile("C:\\in.bin", d, 1, 0, 0, 0, 0, 0, 0, NULL); }},
        {"file, lines", [&](const char* d) { return (BOOL)conv.ConvertFile("C:\\in.bin", d, 1, 1, 0, 0, 0, 0, 0, NULL); }},
        {"file, code 44", [&](const char* d) { return (BOOL)conv.ConvertFile("C:\\in.bin", d, 44, 0, 0, 0, 0, 0, 0, NULL); }},
        {"file, code 52", [&](const char* d) { return (BOOL)conv.ConvertFile("C:\\in.bin", d, 52, 0, 0, 0, 0, 0, 0, NULL); }},
        {"file, code 56", [&](const char* d) { return (BOOL)conv.ConvertFile("C:\\in.bin", d, 56, 0, 0, 0, 0, 0, 0, NULL); }},
    };
    ASSERT_TRUE(CreateDirectoryA("C:\\Out", NULL));
    for (const std::string& folder : {root.Path(), root.Path() + "/c", HostPath("Out")})
        faults::Share(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        auto status = [&] {
            SetLastError(0);
            BOOL b = c.convert("C:\\Out\\out.bin");
            DWORD e = GetLastError();
            return b ? 0 : e == ERROR_DISK_FULL ? 1 : e == ERROR_ACCESS_DENIED ? 2 : 3;
        };
        EXPECT_EQ(0, status());
        EXPECT_EQ(1, faults::WithFileSizeLimit(4096, status)) << "1: ERROR_DISK_FULL";
        chmod(HostPath("Out").c_str(), 0555);
        DeleteFileA("C:\\Out\\out.bin");
        EXPECT_EQ(2, faults::AsOrdinaryUser(status)) << "2: ERROR_ACCESS_DENIED";
        chmod(HostPath("Out").c_str(), 0777);
        // A destination marked read-only is refused to every user, root too, and stays as it was.
        Put("Out/out.bin", "kept");
        ASSERT_TRUE(SetFileAttributesA("C:\\Out\\out.bin", FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(2, faults::InChild(status)) << "2: ERROR_ACCESS_DENIED, as " << (geteuid() ? "this user" : "root");
        EXPECT_EQ(2, faults::AsOrdinaryUser(status)) << "2: ERROR_ACCESS_DENIED, as an ordinary user";
        EXPECT_TRUE(Get("Out/out.bin") == "kept") << "the destination is as it was";
        ASSERT_TRUE(SetFileAttributesA("C:\\Out\\out.bin", FILE_ATTRIBUTE_NORMAL));
    }
}

// Block mode reads the file and writes the outputs in pieces of 64 KB under its blocks: files of
// several pieces, with runs, held runs and figures at every place against a piece's end, come out
// as the whole string does. (Code 44 writes a Latin run held over a block's end otherwise than
// the string does, with blocks read one by one as well.)
TEST_F(FileTest, BlocksConvertAsTheWholeStringPastTheReadPieces)
{
    for (int nCode : {1, 38, 83, 0, 11, 85}) {
        for (size_t nSize : {65535, 65536, 65537, 66536, 200003}) {
            std::string text = MixedText(nSize, (unsigned)(nCode * 17 + nSize), PrefixOf(nCode) != "/Far/");
            std::string expected = PrefixOf(nCode) + Conv(text, nCode), got = Run(text, nCode);
            size_t nAt = std::mismatch(expected.begin(), expected.end(), got.begin(), got.end()).first - expected.begin();
            EXPECT_TRUE(expected == got) << "code " << nCode << ", " << nSize << " bytes: first difference at byte "
                                         << nAt << " of " << expected.size() << " and " << got.size();
        }
    }
}

// The notes' references, placements and texts, and sequences whose rest is passed over, where
// the source's pieces end and after outputs of more than a piece.
TEST_F(FileTest, ZarnegarNotesAndSequencesPastTheReadPieces)
{
    const std::string lead(70000, 'x');
    const std::string longNote(140000, 'n');
    std::string doc = Template() + kMode1 + lead + NoteRef() + "cd" + NoteRef() + "ef" + NoteLabel("lab1") +
                      "note one" + NoteEnd() + NoteLabel("L") + longNote + NoteEnd() + "gh";
    EXPECT_EQ(" " + lead + ")1(cd)2(efgh\r\n...................( Anotates ).................\r\n1 note one\r\n2 " +
                  longNote + "\r\n",
              Run(doc, 90, 0, 0, 0, 1, 1, 1));
    EXPECT_EQ(" " + lead + "*** lab1 note one ***cd*** L " + longNote + " ***efgh", Run(doc, 90, 0, 0, 0, 1, 1, 0));

    std::string seq = Bytes({215, 255, 200, 0}) + std::string(200, 'Q');    // 204 bytes, nothing shown
    std::string hidden = Bytes({28, 125, 15}) + std::string(300, 'H') + Bytes({14, 26});
    for (size_t nAt = 65536 - 1200; nAt < 65536 + 300; nAt += 19) {
        std::string filler(nAt, 'x');
        doc = Template() + kMode1 + filler + seq + "after" + hidden + "end" + std::string(1200, 'y');
        ASSERT_EQ(" " + filler + "afterend" + std::string(1200, 'y'), Run(doc, 90, 0, 0, 0, 1, 1)) << nAt;
    }
}

// A destination that cannot grow past a size (a full disk): 0, and the file holds the output up
// to where it stopped, as written block by block.
TEST_F(FileTest, AFullDiskGivesZeroAndTheOutputUpToIt)
{
    std::string text = MixedText(300000, 11);
    std::string whole = Run(text, 1);
    ASSERT_GT(whole.size(), 200000u);
    for (rlim_t nLimit : {5000, 65536, 100001}) {
        std::remove(HostPath("out.bin").c_str());
        int nResult = faults::WithFileSizeLimit(nLimit, [this] {
            return conv.ConvertFile("C:\\in.bin", "C:\\out.bin", 1, 0, 0, 0, 0, 0, 0, NULL);
        });
        EXPECT_EQ(0, nResult) << nLimit;
        EXPECT_EQ(whole.substr(0, nLimit), Get("out.bin")) << nLimit;
    }
}

} // namespace

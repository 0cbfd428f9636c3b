// Persian sentences with Latin words and figures in them, through the editor's real input paths
// (a code page 1256 file loaded, keys typed) and its painting: what is drawn reads as the
// sentence does.
#include "edtest.h"
#include "../../support/persian.h"
#include "cceditwn.h"
#include "ccprint.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

class OrderTest : public EditorTest {};

// A token without Persian letters: Latin words, figures, signs.
bool IsLatin(const std::string& strToken)
{
    return std::all_of(strToken.begin(), strToken.end(), [](char c) { return (unsigned char)c < 0x80; });
}

std::vector<std::string> Tokens(const std::string& s)
{
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string t; in >> t;)
        v.push_back(t);
    return v;
}

// The sentence's runs in reading order: each Persian word or figure alone, and Latin words
// together with the blanks between them.
std::vector<std::pair<bool, std::string>> Runs(const char* pszUtf8)
{
    std::vector<std::string> v = Tokens(pszUtf8);
    std::vector<std::pair<bool, std::string>> runs;
    for (size_t i = 0; i < v.size(); i++) {
        bool bLatin = IsLatin(v[i]) && std::any_of(v[i].begin(), v[i].end(), [](char c) { return isalpha((unsigned char)c); });
        if (bLatin && i > 0 && runs.back().first)
            runs.back().second += " " + v[i];
        else
            runs.push_back({bLatin, v[i]});
    }
    return runs;
}

// The sentence as a person reads it off a right-to-left line, left to right on the screen: the
// runs in reverse order, each Persian word's letters (the converter's forms) from its last to its
// first, Latin runs and figures as they are written.
std::string Shown(const char* pszUtf8)
{
    std::string s;
    std::vector<std::pair<bool, std::string>> runs = Runs(pszUtf8);
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        std::string w = IsLatin(it->second) ? it->second : persian::Text(it->second.c_str());
        if (!IsLatin(it->second))
            std::reverse(w.begin(), w.end());
        s += (s.empty() ? "" : " ") + w;
    }
    return s;
}

// The keys that type a Persian word in keyboard language 1 (lam and alef as the lam-alef key).
std::vector<int> Keys(const std::string& strUtf8)
{
    const chart::Chart& chart = typing::Chart();
    std::map<uint32_t, const chart::Row*> rowOf;
    for (const chart::Row& r : chart.Rows())
        if (r.ucs.size() == 1 && !r.keys1.empty())
            rowOf[r.ucs[0]] = &r;
    std::vector<int> keys;
    const chart::Row* pLast = nullptr;
    for (uint32_t u : typing::Utf8(strUtf8)) {
        if (u < 0x80) {   // signs: the key of the sign seen, a bracket's partner in reading order
            keys.push_back(CCEdMirrorBracket((BYTE)u));
            pLast = nullptr;
            continue;
        }
        auto it = rowOf.find(u);
        if (it == rowOf.end())
            it = rowOf.find(u == 0x06CC ? 0x064A : u);
        EXPECT_NE(rowOf.end(), it) << std::hex << u;
        if (it == rowOf.end())
            continue;
        const chart::Row* p = it->second;
        if (p->name == "alef" && pLast && pLast->name == "lam")
            keys.back() = chart.Get("lam_alef").keys1[0];
        else
            keys.push_back(p->keys1[0]);
        pLast = p;
    }
    return keys;
}

// What the editor paints of its first line, left to right by the glyphs' places.
std::string Painted(TestEditor& t)
{
    host::StartTextLog();
    t->Invalidate();
    t->UpdateWindow();
    host::StopTextLog();
    std::vector<host::TextRecord> log = host::TextLog();
    std::stable_sort(log.begin(), log.end(),
                     [](const host::TextRecord& a, const host::TextRecord& b) { return a.x < b.x; });
    std::string s;
    for (const host::TextRecord& r : log)
        if (r.y < 10)
            s += r.text;
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    return s;
}

const char* const kSentences[] = {
    "سلام Zelk دنیا",
    "نسخه Zelk Setup از سایت",
    "سال 1385 بود",
    "نسخه 2.5 را نصب کنید",
    "کتاب Persian Grammar را در 1998 خواندم",
    "نام (کتاب) است",
    "نام (Zelk) است",
};

TEST_F(OrderTest, ALoadedFileReadsAsTheSentence)
{
    for (const char* pszUtf8 : kSentences) {
        WriteFile(Path("mixed.txt"), persian::Cp1256(pszUtf8));
        TestEditor t(FALSE, TRUE, 600, 30);
        ASSERT_TRUE(t->LoadFile(Path("mixed.txt").c_str(), 1, FALSE)) << pszUtf8;
        EXPECT_EQ(Shown(pszUtf8), Painted(t)) << pszUtf8;
    }
}

TEST_F(OrderTest, ALeftToRightEditorShowsPersianWordsAsRead)
{
    // English text with Persian words: loaded, typed (the Persian word ended by a Persian blank)
    // and saved, the Persian run is painted last letter first and the file holds reading order.
    const char* apszUtf8[] = {"The word سلام means hello", "Read کتاب فارسی today", "A ZWNJ: نیم‌فاصله and the Persian comma: یک، دو"};
    for (const char* pszUtf8 : apszUtf8) {
        // Persian words next to each other make one run, read from the right.
        std::string strFile = persian::Cp1256(pszUtf8), strWant, strRun;
        for (const std::string& t : Tokens(pszUtf8)) {
            if (!IsLatin(t)) {
                strRun += (strRun.empty() ? "" : " ") + persian::Text(t.c_str());
                continue;
            }
            if (!strRun.empty())
                strWant += (strWant.empty() ? "" : " ") + std::string(strRun.rbegin(), strRun.rend());
            strRun.clear();
            strWant += (strWant.empty() ? "" : " ") + t;
        }
        if (!strRun.empty())
            strWant += " " + std::string(strRun.rbegin(), strRun.rend());
        WriteFile(Path("ltr.txt"), strFile);
        TestEditor t(TRUE, TRUE, 600, 30);
        ASSERT_TRUE(t->LoadFile(Path("ltr.txt").c_str(), 1, FALSE));
        EXPECT_EQ(strWant, Painted(t)) << pszUtf8;
        ASSERT_TRUE(t->SaveFile(Path("back.txt").c_str(), 38, FALSE));
        EXPECT_EQ(strFile, ReadFile(Path("back.txt"))) << pszUtf8;
    }
}

TEST_F(OrderTest, PersianTypedIntoLeftToRightTextSavesInReadingOrder)
{
    // The Persian word goes in last letter first, its run growing to the left; the file gets it
    // first letter first.
    TestEditor t(TRUE, TRUE, 600, 30);
    t->SetEnglishInput();
    for (char ch : std::string("The word "))
        t.Char((BYTE)ch);
    t->SetFarsiInput();
    for (int k : Keys("سلام"))
        t.Char((BYTE)k);
    t->SetEnglishInput();
    for (char ch : std::string(" means hello"))
        t.Char((BYTE)ch);
    ASSERT_TRUE(t->SaveFile(Path("typed.txt").c_str(), 38, FALSE));
    EXPECT_EQ(persian::Cp1256("The word سلام means hello"), ReadFile(Path("typed.txt")));
}

TEST_F(OrderTest, APersianWordEndedByLatinTypingInLeftToRightTextTakesItsEndForm)
{
    // Words of Debian's Persian word list whose last letter joins forward while typed: a Latin
    // blank or letter after the word gives that letter its end form, so the word is drawn as
    // the converter spells the whole word (it kept the open form).
    for (const char* pszWord : {"کتاب", "سلام", "نامه"}) {
        for (const char* pszAfter : {" means", "x"}) {
            TestEditor t(TRUE, TRUE, 600, 30);
            t->SetEnglishInput();
            for (char ch : std::string("The word "))
                t.Char((BYTE)ch);
            t->SetFarsiInput();
            for (int k : Keys(pszWord))
                t.Char((BYTE)k);
            t->SetEnglishInput();
            for (char ch : std::string(pszAfter))
                t.Char((BYTE)ch);
            std::string strWord = persian::Text(pszWord);
            EXPECT_EQ("The word " + std::string(strWord.rbegin(), strWord.rend()) + pszAfter, Painted(t))
                << pszWord << " then \"" << pszAfter << "\"";
        }
    }
}

TEST_F(OrderTest, APersianWordEndedByLatinTypingInRightToLeftTextTakesItsEndForm)
{
    // The same in right-to-left text, where the word lies before the caret.
    for (const char* pszWord : {"کتاب", "سلام", "نامه"}) {
        TestEditor t(FALSE, TRUE, 600, 30);
        t->SetFarsiInput();
        for (int k : Keys(pszWord))
            t.Char((BYTE)k);
        t->SetEnglishInput();
        t.Char('x');
        std::string strWord = persian::Text(pszWord);
        EXPECT_EQ("x" + std::string(strWord.rbegin(), strWord.rend()), Painted(t)) << pszWord;
    }
}

TEST_F(OrderTest, TypedKeysReadAsTheSentence)
{
    for (const char* pszUtf8 : kSentences) {
        TestEditor t(FALSE, TRUE, 600, 30);
        std::vector<std::string> v = Tokens(pszUtf8);
        for (size_t i = 0; i < v.size(); i++) {
            // A blank between two Latin words belongs to their run; any other is the Persian
            // sentence's, typed in Persian.
            if (i > 0) {
                if (!IsLatin(v[i]) || !IsLatin(v[i - 1]))
                    t->SetFarsiInput();
                t.Char(' ');
            }
            if (IsLatin(v[i])) {
                t->SetEnglishInput();
                for (char ch : v[i])
                    t.Char((BYTE)ch);
            } else {
                t->SetFarsiInput();
                for (int k : Keys(v[i]))
                    t.Char((BYTE)k);
            }
        }
        t->SetFarsiInput();
        t.Char(' ');
        EXPECT_EQ(Shown(pszUtf8), Painted(t)) << pszUtf8;
        // Saved as code page 1256 text, it is the sentence in reading order.
        ASSERT_TRUE(t->SaveFile(Path("typed.txt").c_str(), 38, FALSE));
        EXPECT_EQ(persian::Cp1256(pszUtf8) + " ", ReadFile(Path("typed.txt"))) << pszUtf8;
    }
}

TEST_F(OrderTest, AFileWithFiguresBracketsAndLatinTextSavesAsItWasLoaded)
{
    // Right-to-left and left-to-right editors alike.
    std::string strFile;
    for (const char* pszUtf8 : persian::kMixedLines)
        strFile += persian::Cp1256(pszUtf8) + "\r\n";
    for (const std::string& s : persian::WordLines(997))
        strFile += s + "\r\n";
    WriteFile(Path("mixed.txt"), strFile);
    for (BOOL bLtr : {FALSE, TRUE}) {
        TestEditor t(bLtr, TRUE, 600, 30);
        ASSERT_TRUE(t->LoadFile(Path("mixed.txt").c_str(), 1, FALSE));
        ASSERT_TRUE(t->SaveFile(Path("back.txt").c_str(), 38, FALSE));
        EXPECT_TRUE(strFile == ReadFile(Path("back.txt"))) << (bLtr ? "left to right" : "right to left");
    }
}

// The sentence as the printer's glyphs read right to left: Persian words and figures as the
// converter prints them, a Latin run from its last letter to its first.
std::string PrintedRightToLeft(const char* pszUtf8)
{
    std::string s;
    for (const auto& run : Runs(pszUtf8)) {
        s += s.empty() ? "" : " ";
        s += run.first ? std::string(run.second.rbegin(), run.second.rend()) : persian::PrintGlyphs(run.second.c_str());
    }
    return s;
}

// The markup printed, each line's glyphs read from its left end or its right end.
std::string PrintedLines(const std::string& markup, bool bFromLeft)
{
    CCPrint job(7001, NULL, 0, CString((std::string("Z:") + ZELK_BUILD_DIR + "/fonts/").c_str()));
    job.Init();
    host::StartTextLog();
    EXPECT_EQ(PR_PRINTED, job.Print(markup.c_str(), (int)markup.size(), 0, 0));
    host::StopTextLog();
    job.RemoveFonts();
    std::map<int, std::vector<host::TextRecord>> lines;
    for (const host::TextRecord& r : host::TextLog())
        lines[-r.y].push_back(r);
    std::string strRead;
    for (auto& line : lines) {
        std::stable_sort(line.second.begin(), line.second.end(),
                         [&](const host::TextRecord& a, const host::TextRecord& b) { return bFromLeft ? a.x < b.x : a.x > b.x; });
        std::string s;
        for (const host::TextRecord& r : line.second)
            s += r.text;
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        strRead += s + "\n";
    }
    return strRead;
}

// The print markup of a frame's whole text, once the frame has painted (its painting is not
// the print's).
std::string Markup(CCEditWin& frame)
{
    std::string markup(frame.GetMarkup(nullptr, 0, FALSE) + 1, '\0');
    frame.GetMarkup(&markup[0], (int)markup.size(), FALSE);
    markup.pop_back();
    frame.UpdateWindow();
    frame.GetEditor()->UpdateWindow();
    Pump();
    return markup;
}

// A code page 1256 file loaded into a frame of either direction and printed through its markup:
// the lines read from their start (the left end in left-to-right text).
std::string PrintedFile(const std::string& strPath, BOOL bLeftToRight)
{
    HostWindow parent(400, 300);
    CCEditWin frame(FALSE, nullptr, nullptr, bLeftToRight ? 1 : 2, FALSE, bLeftToRight, nullptr);
    EXPECT_TRUE(frame.Create(0, CRect(10, 10, 310, 170), &parent, 7));
    frame.SetFont(72);
    EXPECT_TRUE(frame.LoadFile(strPath.c_str(), 1, FALSE));
    return PrintedLines(Markup(frame), bLeftToRight);
}

TEST_F(OrderTest, PrintedMarkupReadsAsTheSentence)
{
    // A loaded file through the frame's plain text to markup conversion and the print engine:
    // each printed line, read from its right end, is the sentence.
    std::string strFile, strWant;
    for (const char* pszUtf8 : kSentences) {
        strFile += persian::Cp1256(pszUtf8) + "\r\n";
        strWant += PrintedRightToLeft(pszUtf8) + "\n";
    }
    WriteFile(Path("mixed.txt"), strFile);
    EXPECT_EQ(strWant, PrintedFile(Path("mixed.txt"), FALSE));
}

TEST_F(OrderTest, ALeftToRightEditorPrintsFromTheLeft)
{
    // The markup says the paragraph runs left to right, so each line reads from its left end
    // (the print engine lays paragraphs from the right by default: this printed "olleH").
    HostWindow parent(400, 300);
    CCEditWin frame(FALSE, nullptr, nullptr, 1, FALSE, TRUE, nullptr);
    ASSERT_TRUE(frame.Create(0, CRect(10, 10, 310, 170), &parent, 7));
    frame.SetFont(72);
    frame.InsertText("Hello world\r\nPrinted from the left", FALSE);
    EXPECT_EQ("Hello world\nPrinted from the left\n", PrintedLines(Markup(frame), true));
}

TEST_F(OrderTest, BackslashesPrintAsTyped)
{
    // A lone backslash in the markup starts a command: "\fs99@" changed the font and was lost.
    // Each text prints as the same text with slashes for its backslashes would, backslashes put
    // back, in both directions and beside Persian words.
    std::vector<std::string> w = PersianWords(2, 3);
    const std::string texts[] = {
        "C:\\fs99@dir", "Two \\\\ and \\", "\\", "End\\\r\n\\LR" + w[0],
        w[0] + "\\" + w[1] + " \\fa3@",
    };
    for (BOOL bLeftToRight : {TRUE, FALSE})
        for (const std::string& text : texts) {
            SCOPED_TRACE(testing::Message() << bLeftToRight << " " << testing::PrintToString(text));
            auto Printed = [&](const std::string& s) {
                HostWindow parent(400, 300);
                CCEditWin frame(FALSE, nullptr, nullptr, 1, FALSE, bLeftToRight, nullptr);
                EXPECT_TRUE(frame.Create(0, CRect(10, 10, 310, 170), &parent, 7));
                frame.SetFont(72);
                frame.InsertText(s.c_str(), FALSE);
                return PrintedLines(Markup(frame), bLeftToRight);
            };
            std::string slashed = text;
            std::replace(slashed.begin(), slashed.end(), '\\', '/');
            std::string want = Printed(slashed);
            std::replace(want.begin(), want.end(), '/', '\\');
            EXPECT_EQ(want, Printed(text));
        }
}

TEST_F(OrderTest, PersianWordsInLeftToRightTextPrintWithTheirLetterForms)
{
    // Words of Debian's Persian word list between English words, loaded from a code page 1256
    // file: read from the left, each printed line has the Persian run as the print code shapes it
    // first letter first, laid last glyph first (it printed its letters' forms turned round).
    const char* apszUtf8[][3] = {{"Read", "کتاب", "today"},
                                 {"The word", "سلام", "means hello"},
                                 {"A", "نامه فارسی", "here"}};
    std::string strFile, strWant;
    for (const auto& line : apszUtf8) {
        strFile += persian::Cp1256((std::string(line[0]) + " " + line[1] + " " + line[2]).c_str()) + "\r\n";
        std::string strGlyphs = persian::PrintGlyphs(line[1]);
        strWant += std::string(line[0]) + " " + std::string(strGlyphs.rbegin(), strGlyphs.rend()) + " " + line[2] + "\n";
    }
    WriteFile(Path("ltr.txt"), strFile);
    EXPECT_EQ(strWant, PrintedFile(Path("ltr.txt"), TRUE));
}

} // namespace

// Editing: typing in both directions, deleting across line ends, limits, search and replace,
// the clipboard's Unicode text, and saving and loading in every file format.
#include "edtest.h"
#include "ccedtbuf.h"
#include "../../support/persian.h"
#include "ccutils.h"

#include <algorithm>

namespace {

class EditTest : public EditorTest {};

TEST_F(EditTest, LatinTypedIntoRightToLeftTextRunsLeftToRight)
{
    TestEditor t(FALSE, TRUE);
    t.SetText("");
    t->SetEnglishInput();
    for (char c : std::string("abc"))
        t.Char(c);
    EXPECT_EQ("cba", Text(*t));
    EXPECT_EQ(0, t->osCaret.nBufPtr);   // in front of the run, where the next letter belongs
    EXPECT_EQ(100, t->osCaret.nPosX);
    // A right-to-left letter typed next goes after the whole run.
    t->SetFarsiInput();
    t.Char(0xA0);
    EXPECT_EQ("cba\xA0", Text(*t));
    EXPECT_EQ(4, t->osCaret.nBufPtr);
    EXPECT_EQ(60, t->osCaret.nPosX);
    // Digits run left to right in either language.
    t.SetText("");
    t.Char('1');
    t.Char('2');
    EXPECT_EQ("21", Text(*t));
    // Right-to-left letters typed into left-to-right text grow to the left of the caret.
    TestEditor l(TRUE, TRUE);
    l.SetText("ab");
    l->SetSel(2, 2);
    l->SetFarsiInput();
    l.Char(0xA0);
    l.Char(0xA1);
    EXPECT_EQ("ab\xA1\xA0", Text(*l));
    EXPECT_EQ(2, l->osCaret.nBufPtr);
}

TEST_F(EditTest, BackspaceJoinsLinesAndTakesTheEndLineMarkSeparately)
{
    TestEditor t(TRUE, TRUE);
    t.SetText("ab\r\ncd");
    t->SetSel(4, 4);
    t.Char(8);
    EXPECT_EQ("abcd", Text(*t));
    EXPECT_EQ(2, t->osCaret.nBufPtr);
    EXPECT_EQ(0, t->osCaret.nLineNo);
    EXPECT_EQ(20, t->osCaret.nPosX);
    EXPECT_EQ(1, t->nLineCount);
    // With the mark, Enter stores 0xB1 CR LF; Backspace leaves the mark, a second takes it.
    t->SetEndLineChar(TRUE);
    t.Char(13);
    EXPECT_EQ("ab\xB1\r\ncd", Text(*t));
    EXPECT_EQ(5, t->osCaret.nBufPtr);
    t.Char(8);
    EXPECT_EQ("ab\xB1" "cd", Text(*t));
    t.Char(8);
    EXPECT_EQ("abcd", Text(*t));
    // A lone line feed (a file read as it stands) goes alone.
    t.SetText("ab\ncd");
    t->SetSel(3, 3);
    t.Char(8);
    EXPECT_EQ("abcd", Text(*t));
    // Delete at a CR LF joins too; at the end and Backspace at the start do nothing.
    t.SetText("ab\r\ncd");
    t->SetSel(2, 2);
    t.Key(VK_DELETE);
    EXPECT_EQ("abcd", Text(*t));
    t->SetSel(4, 4);
    t.Key(VK_DELETE);
    t->SetSel(0, 0);
    t.Char(8);
    EXPECT_EQ("abcd", Text(*t));
}

// A CR LF pair is one line end: a selection set inside it starts and ends before the CR, so
// what is typed or pasted there never splits the pair into a lone CR and a lone LF.
TEST_F(EditTest, ASelectionSetInsideACrLfPairKeepsThePairWhole)
{
    for (BOOL bLeftToRight : {TRUE, FALSE}) {
        SCOPED_TRACE(bLeftToRight);
        TestEditor t(bLeftToRight, TRUE);
        t.SetText("ab\r\ncd");
        t->SetSel(3, 3);
        EXPECT_EQ(2, t->nStartSelPtr);
        EXPECT_EQ(2, t->nEndSelPtr);
        EXPECT_EQ(2, t->osCaret.nBufPtr);
        EXPECT_EQ(0, t->osCaret.nLineNo);
        t->SetEnglishInput();
        t.Char('X');
        EXPECT_EQ("abX\r\ncd", Text(*t));
        // A range ending inside the pair stops before it; one starting there starts before it.
        t.SetText("ab\r\ncd");
        t->SetSel(1, 3);
        EXPECT_EQ(1, t->nStartSelPtr);
        EXPECT_EQ(2, t->nEndSelPtr);
        t->SetSel(3, 5);
        EXPECT_EQ(2, t->nStartSelPtr);
        EXPECT_EQ(5, t->nEndSelPtr);
        EXPECT_EQ(0, t->osCaret.nLineNo);
    }
}

TEST_F(EditTest, EnterEscAndTab)
{
    TestEditor single(TRUE, FALSE, 100, 20, TRUE);
    single.SetText("ab");
    EventLog log;
    single->AddInformWnd(&log);
    single.Char(13);
    single.Char(9);
    EXPECT_EQ("ab", Text(*single));
    single.Char(27);
    EXPECT_EQ(std::vector<WPARAM>({CCEditor::kEventChanged, CCEditor::kEventEnter, CCEditor::kEventChar,
                                   CCEditor::kEventChar, CCEditor::kEventEscape}),
              log.events);
}

TEST_F(EditTest, InsertionKeepsToTheLengthLimit)
{
    TestEditor t(TRUE, TRUE);
    struct Case { int nText; int nInserted; } cases[] = {{15, 3}, {18, 0}, {5, 10}};
    for (const Case& c : cases) {
        t.SetText(std::string(c.nText, 'x'));
        t->SetBufferScope(20);
        t->osCaret.nBufPtr = c.nText;
        t->LocateCaret();
        EXPECT_EQ(c.nInserted > 0, t->InsertText("0123456789", FALSE) != 0);
        EXPECT_EQ(c.nText + c.nInserted, t->nBufLen - 1) << c.nText;
        t->bHasScope = 0;
    }
    EXPECT_FALSE(t->SetBufferScope(0));
    // Typed characters stop at the limit (the text is still marked changed); Backspace works.
    t.SetText("0123456789");
    t->SetBufferScope(10);
    EventLog log;
    t->AddInformWnd(&log);
    t.Char('x');
    EXPECT_EQ("0123456789", Text(*t));
    EXPECT_EQ(std::vector<WPARAM>({CCEditor::kEventChanged}), log.events);
    t->SetSel(10, 10);
    t.Char(8);
    EXPECT_EQ("012345678", Text(*t));
}

TEST_F(EditTest, FindAndReplace)
{
    TestEditor t(TRUE, TRUE);
    t.SetText("one two one\r\nthree");
    t->SetSel(5, 5);
    EXPECT_TRUE(t->Find("one", FALSE));
    EXPECT_EQ(8, t->nStartSelPtr);
    EXPECT_EQ(11, t->nEndSelPtr);
    EXPECT_EQ(11, t->osCaret.nBufPtr);
    EXPECT_FALSE(t->Find("two", FALSE));   // only before the caret
    EXPECT_TRUE(t->Find("two", TRUE));
    EXPECT_FALSE(t->Replace("Two", "2"));   // the selection differs by case
    EXPECT_FALSE(t->Replace("tw", "2"));    // or by a byte
    EXPECT_TRUE(t->Replace("two", "2"));
    EXPECT_EQ("one 2 one\r\nthree", Text(*t));
    EXPECT_EQ(5, t->osCaret.nBufPtr);
    EXPECT_FALSE(t->HasSelection());
    t.SetText("aaaa");
    EXPECT_EQ(2, t->ReplaceAll("aa", "a"));
    EXPECT_EQ("aa", Text(*t));
    t.SetText("xay\r\nay");
    t->SetSel(7, 7);
    EXPECT_EQ(2, t->ReplaceAll("a", "bbb"));
    EXPECT_EQ("xbbby\r\nbbby", Text(*t));
    EXPECT_EQ(11, t->osCaret.nBufPtr);
    EXPECT_EQ(0, t->ReplaceAll("", "x"));
}

// The text keeps a gap where it was last edited. Edits at the start, at the end, on either side
// of the gap and far from it, in a text of three blocks that grows past a fourth, each checked
// against a plain string: the text, the caret, its line and the line count as a fresh scan
// finds them.
TEST_F(EditTest, EditsAnywhereAgreeWithAPlainTextAcrossTheGap)
{
    // Wide enough that no line wraps: a line is a paragraph. Without wrapping the lines are
    // counted by their line feeds, across the gap.
    for (BOOL bWrap : {TRUE, FALSE}) {
        SCOPED_TRACE(bWrap ? "wrapped" : "not wrapped");
        TestEditor t(TRUE, bWrap, 1000, 100);
        std::string model;
        for (int i = 0; model.size() < 3 * CCED_STEP - 100; i++)
            model += "line " + std::to_string(i) + " of the text\r\n";
        t.SetText(model);
        t->SetEnglishInput();
        int nLast = 0;   // where the last edit left the gap
        struct Step {
            const char* pszWhere;
            int (*pfnAt)(int nLen, int nLast);
            const char* pszTyped;
            int nBack, nDelete;
        };
        const Step steps[] = {
            {"at the start", [](int, int) { return 0; }, "ab", 1, 1},
            {"at the end", [](int n, int) { return n; }, "end", 2, 0},
            {"in the middle", [](int n, int) { return n / 2 + 3; }, "mid", 0, 2},
            {"just before the gap", [](int, int l) { return l - 1; }, "<", 0, 0},
            {"just after the gap", [](int, int l) { return l + 1; }, ">", 1, 0},
            {"at the gap", [](int, int l) { return l; }, "gap", 0, 1},
            {"far after it", [](int n, int) { return n * 7 / 8 + 1; }, "far", 0, 0},
            {"far before it", [](int n, int) { return n / 8 + 2; }, "back", 3, 3},
            {"growing past the block", [](int n, int) { return n / 3 + 5; }, nullptr, 0, 0},
            {"then near the start", [](int, int) { return 7; }, "s", 0, 0},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.pszWhere);
            int nAt = step.pfnAt((int)model.size(), nLast);
            // Never between a CR and its LF.
            while (nAt > 0 && model[nAt - 1] == '\r')
                nAt--;
            t->SetSel(nAt, nAt);
            // Typed key by key, or a text of more than a block inserted whole.
            std::string typed = step.pszTyped ? step.pszTyped : "";
            for (char c : typed)
                t.Char((BYTE)c);
            if (!step.pszTyped) {
                while (typed.size() < CCED_STEP + 500)
                    typed += "more words\r\n";
                ASSERT_TRUE(t->InsertText(typed.c_str(), FALSE));
            }
            model.insert(nAt, typed);
            nAt += (int)typed.size();
            // A line end goes whole.
            for (int i = 0; i < step.nBack; i++) {
                t.Char(8);
                int n = nAt >= 2 && model.compare(nAt - 2, 2, "\r\n") == 0 ? 2 : 1;
                model.erase(nAt -= n, n);
            }
            for (int i = 0; i < step.nDelete; i++) {
                t.Key(VK_DELETE);
                model.erase(nAt, model.compare(nAt, 2, "\r\n") == 0 ? 2 : 1);
            }
            nLast = nAt;
            std::string text = Text(*t);
            ASSERT_EQ(model.size(), text.size());
            ASSERT_EQ(std::mismatch(model.begin(), model.end(), text.begin()).first - model.begin(),
                      (long)model.size()) << "the first byte that differs";
            EXPECT_EQ(nAt, t->osCaret.nBufPtr);
            EXPECT_EQ((int)std::count(model.begin(), model.begin() + nAt, '\n'), t->osCaret.nLineNo);
            int nKnown = t->CountLines();
            t->ForgetLines();
            EXPECT_EQ(t->CountLines(), nKnown);
            EXPECT_LE(t->nBufLen, t->nBufSize);
            EXPECT_GT(t->nBufLen, t->nBufSize - CCED_STEP) << "the block keeps within a step of the text";
        }
    }
}

// Reading, searching and replacing while the gap lies inside what is read: a selection, a find
// text and a replaced text each straddle it.
TEST_F(EditTest, SearchAndReplaceSeeTheTextAcrossTheGap)
{
    TestEditor t(TRUE, TRUE, 300, 100);
    std::string model(2 * CCED_STEP, '.');
    for (size_t i = 0; i < model.size(); i += 50)
        model.replace(i, 2, "\r\n");
    t.SetText(model);
    t->SetEnglishInput();
    const int nAt = CCED_STEP + 7;
    t->SetSel(nAt, nAt);
    for (char c : std::string("needle"))
        t.Char((BYTE)c);
    model.insert(nAt, "needle");
    // The gap is after "needle": "dle.." lies across it.
    t->SetSel(nAt + 2, nAt + 9);
    char ach[16] = {};
    ASSERT_EQ(8, t->GetSelText(ach, sizeof(ach)));
    EXPECT_STREQ(model.substr(nAt + 2, 7).c_str(), ach);
    t->SetSel(0, 0);
    t.Char('x');
    model.insert(0, "x");
    t->SetSel(nAt + 1 + 6, nAt + 1 + 6);
    t.Char('y');
    model.insert(nAt + 7, "y");
    t->SetSel(0, 0);
    ASSERT_TRUE(t->Find("dley.", FALSE));
    EXPECT_EQ(nAt + 1 + 3, t->nStartSelPtr);
    EXPECT_TRUE(t->Replace("dley.", "DLEY"));
    model.replace(nAt + 4, 5, "DLEY");
    EXPECT_EQ(model, Text(*t));
    // ReplaceAll with the gap after a typed letter in the middle of a found text.
    t->SetSel(nAt + 4, nAt + 4);
    t.Char('z');
    model.insert(nAt + 4, "z");
    EXPECT_EQ(1, t->ReplaceAll("eezDLEY", "-"));
    model.replace(nAt + 2, 7, "-");
    EXPECT_EQ(model, Text(*t));
}

// Replacements that shrink or grow the text by many blocks, at the sizes that matter: the block
// shrinks only once the text has moved (it was made smaller first and the old text copied into
// it), and the spent temporary files leave the list.
TEST_F(EditTest, ReplacementsThatShrinkOrGrowTheTextByManyBlocks)
{
    std::string doc;
    for (int i = 0; doc.size() < 70000; i++)
        doc += "word" + std::to_string(i) + (i % 3 ? "  " : "\r\n");
    std::string single = doc;
    for (size_t p = 0; (p = single.find("  ", p)) != std::string::npos;)
        single.erase(p, 1);
    struct Case { std::string text, find, with, want; int nCount; } cases[] = {
        {"", "a", "b", "", 0},
        {"a", "a", "", "", 1},
        {"one  two", "  ", " ", "one two", 1},
        {std::string(40000, 'a'), "aaaa", "a", std::string(10000, 'a'), 10000},
        {std::string(40000, 'a'), "a", "aaaa", std::string(160000, 'a'), 40000},
        {doc, "  ", " ", single, (int)(doc.size() - single.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.size() << " " << c.find << "->" << c.with);
        TestEditor t(FALSE, TRUE);
        t.SetText(c.text);
        t->SetSel((int)c.text.size(), (int)c.text.size());
        EXPECT_EQ(c.nCount, t->ReplaceAll(c.find.c_str(), c.with.c_str()));
        EXPECT_TRUE(Text(*t) == c.want);
        EXPECT_EQ(CCEdStepSize((int)c.want.size() + 1), t->nBufSize);
        EXPECT_EQ(t->nBufLen - 1, t->osCaret.nBufPtr);
        EXPECT_EQ(0, pTemps->GetCount()) << "spent temporary files stay counted";
    }
    // A whole selection of 20,000 bytes replaced by one letter, and back.
    TestEditor t(FALSE, TRUE);
    t.SetText(std::string(20000, 'x'));
    t->SetSel(0, 20000);
    ASSERT_TRUE(t->Replace(std::string(20000, 'x').c_str(), "b"));
    EXPECT_EQ("b", Text(*t));
    EXPECT_EQ(CCED_STEP, t->nBufSize);
    t->SetSel(0, 1);
    ASSERT_TRUE(t->Replace("b", std::string(20000, 'y').c_str()));
    EXPECT_TRUE(Text(*t) == std::string(20000, 'y'));
    EXPECT_EQ(2 * CCED_STEP, t->nBufSize);
    EXPECT_EQ(0, pTemps->GetCount());
}

std::u16string ClipboardText()
{
    std::u16string s;
    if (!OpenClipboard(NULL))
        return u"(not opened)";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        s = (const char16_t*)GlobalLock(h);
        GlobalUnlock(h);
    }
    CloseClipboard();
    return s;
}

TEST_F(EditTest, PersianTextGoesThroughTheClipboardsUnicodeText)
{
    std::vector<typing::Word> all = typing::TypableWords(false);
    ASSERT_FALSE(all.empty());
    std::vector<std::string> w = PersianWords(20);
    std::string text;
    std::u16string unicode;
    for (size_t i = 0; i < w.size(); i++) {
        const typing::Word& word = all[(i * 7919) % all.size()];
        text += (i ? " " : "") + w[i];
        if (i)
            unicode += u' ';
        std::string cp;
        for (int r : word.rows)
            cp += (char)typing::Chart().Rows()[r].cp1256;
        WCHAR awc[256];
        int n = MultiByteToWideChar(1256, 0, cp.c_str(), (int)cp.size(), awc, 256);
        unicode += std::u16string((const char16_t*)awc, n);
    }
    TestEditor t(FALSE, TRUE);
    t.SetText(text);
    t->SelectAll();
    ASSERT_TRUE(t->Copy());
    EXPECT_TRUE(ClipboardText() == unicode);
    t.SetText("");
    ASSERT_TRUE(t->Paste());
    EXPECT_EQ(text, Text(*t));
    EXPECT_EQ((int)text.size(), t->osCaret.nBufPtr);
    // Ctrl+Insert copies, Shift+Insert pastes, Shift+Delete cuts.
    t->SetSel(0, (int)w[0].size());
    host::InjectKeyDown(VK_CONTROL), Pump();
    t.Key(VK_INSERT);
    host::InjectKeyUp(VK_CONTROL), Pump();
    host::InjectKeyDown(VK_SHIFT), Pump();
    t.Key(VK_DELETE);
    EXPECT_EQ(text.substr(w[0].size()), Text(*t));
    t->SetSel(t->nBufLen - 1, t->nBufLen - 1);
    t.Key(VK_INSERT);
    host::InjectKeyUp(VK_SHIFT), Pump();
    EXPECT_EQ(text.substr(w[0].size()) + w[0], Text(*t));
    // The clipboard's text is cut to 20000 bytes.
    CopyTextToClipboard(&t.parent, std::string(30000, 'q').c_str());
    t.SetText("");
    ASSERT_TRUE(t->Paste());
    EXPECT_EQ(20000, t->nBufLen - 1);
}

// Other programs read the clipboard in reading order: Latin words in right-to-left text and
// Persian words in left-to-right text are turned round, as saving turns them; pasting turns them
// back.
TEST_F(EditTest, TheClipboardHoldsReadingOrder)
{
    const char* const apszUtf8[] = {
        "نسخه Zelk Setup (v2) از سایت",
        "نسخه [2.5] از {Zelk} و <Setup>\r\nفایل MP3 با 128kbps (نسخه 2nd) را نصب کنید",
        "Windows 95 [beta] <test> {x} costs $3/4",
    };
    for (BOOL bLtr : {FALSE, TRUE})
        for (const char* pszUtf8 : apszUtf8) {
            SCOPED_TRACE(testing::Message() << bLtr << " " << pszUtf8);
            std::string cp = persian::Cp1256(pszUtf8);
            std::string screen = persian::Text(pszUtf8);
            ASSERT_TRUE(CCEdSwapRunOrder(&screen[0], (int)screen.size(), bLtr));
            TestEditor t(bLtr, TRUE);
            t.SetText(screen);
            t->SelectAll();
            ASSERT_TRUE(t->Copy());
            WCHAR awc[512];
            int n = MultiByteToWideChar(1256, 0, cp.c_str(), (int)cp.size(), awc, 512);
            EXPECT_TRUE(ClipboardText() == std::u16string((const char16_t*)awc, n));
            t.SetText("");
            ASSERT_TRUE(t->Paste());
            EXPECT_EQ(screen, Text(*t));
        }
}

// Mixed text in reading order: Persian words, a Latin word and digits, several lines.
std::string MixedText()
{
    std::vector<std::string> w = PersianWords(12);
    std::string s;
    for (size_t i = 0; i < w.size(); i++) {
        s += w[i];
        s += i % 4 == 3 ? "\r\n" : " ";
        if (i == 5)
            s += "Zelk 2024 ";
    }
    return s;
}

TEST_F(EditTest, PlainFilesRoundTripByteForByte)
{
    std::string strPath = Path("plain.txt");
    struct Case { BOOL bLtr, bReverse, bMark; } cases[] = {
        {FALSE, FALSE, FALSE}, {FALSE, TRUE, FALSE}, {TRUE, FALSE, FALSE}, {FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bLtr << c.bReverse << c.bMark);
        TestEditor t(c.bLtr, TRUE);
        t->SetEndLineChar(c.bMark);
        std::string reading = MixedText();
        if (c.bMark)
            for (size_t p = 0; (p = reading.find("\r\n", p)) != std::string::npos; p += 3)
                reading.insert(p, "\xB1");
        // The editor holds screen order: in right-to-left text its Latin runs are reversed, in
        // left-to-right text its Persian runs.
        std::string s = reading;
        if (!c.bLtr)
            ASSERT_TRUE(CCEdReverseLatinRuns(&s[0], (int)s.size()));
        else
            CCEdReverseFarsiRuns(&s[0], (int)s.size());
        t.SetText(s);
        t->bChanged = 1;
        ASSERT_TRUE(t->SaveFile(strPath.c_str(), 56, c.bReverse));
        EXPECT_FALSE(t->IsChanged());
        EXPECT_EQ(s, Text(*t)) << "the editor's text stays in screen order";
        std::string file = ReadFile(strPath);
        if (c.bMark)
            EXPECT_EQ(std::string::npos, file.find("\xB1\r\n")) << "the mark alone ends a line in the file";
        if (!c.bReverse && !c.bMark)
            EXPECT_TRUE(file == reading) << "the file holds reading order";
        t.SetText("");
        ASSERT_TRUE(t->LoadFile(strPath.c_str(), 56, c.bReverse));
        EXPECT_TRUE(s == Text(*t));
        EXPECT_EQ(0, t->osCaret.nBufPtr);
        EXPECT_FALSE(t->HasSelection());
    }
}

// Every converted format of the format table, saved and loaded back byte for byte, with the
// end-line mark off and on.
TEST_F(EditTest, ConvertedFormatsRoundTrip)
{
    std::string strPath = Path("conv.doc");
    std::vector<std::string> w = PersianWords(40, 11);
    std::vector<int> passedPlain, passedMark;
    for (BOOL bMark : {FALSE, TRUE}) {
        std::string s;
        for (size_t i = 0; i < w.size(); i++)
            s += w[i] + (i % 8 == 7 ? (bMark ? "\xB1\r\n" : "\r\n") : " ");
        s += w[0];
        for (int nFormat = 4098; nFormat <= 4109; nFormat++) {
            int nLoad = CCEditBuffer::GetConvertCode(nFormat, TRUE);
            int nSave = CCEditBuffer::GetConvertCode(nFormat, FALSE);
            if (nLoad == 56)
                continue;
            TestEditor t(FALSE, TRUE);
            t->SetEndLineChar(bMark);
            t.SetText(s);
            ASSERT_TRUE(t->SaveFile(strPath.c_str(), nSave, FALSE)) << nFormat;
            t.SetText("");
            ASSERT_TRUE(t->LoadFile(strPath.c_str(), nLoad, FALSE)) << nFormat;
            if (Text(*t) == s)
                (bMark ? passedMark : passedPlain).push_back(nFormat);
        }
    }
    // Code page 1256 text, Zarnegar, MLS and two more keep a line end as CR LF, the formats of
    // the word processors with tails as the mark alone: either comes back in both modes.
    const std::vector<int> all = {4098, 4099, 4100, 4101, 4102, 4103, 4104, 4105, 4108, 4109};
    EXPECT_EQ(all, passedPlain);
    EXPECT_EQ(all, passedMark);
}

TEST_F(EditTest, AFailingSaveKeepsTheFileAndTheText)
{
    std::string strPath = Path("old.txt");
    WriteFile(strPath, "old content");
    TestEditor t(FALSE, TRUE);
    t.SetText("\xA0\xA1 new");
    t->bChanged = 1;
    g_pTempFileList = nullptr;
    EXPECT_FALSE(t->SaveFile(strPath.c_str(), 56, FALSE));
    EXPECT_FALSE(t->LoadFile(strPath.c_str(), 56, FALSE));
    g_pTempFileList = pTemps;
    EXPECT_EQ("old content", ReadFile(strPath));
    EXPECT_EQ("\xA0\xA1 new", Text(*t));
    EXPECT_TRUE(t->IsChanged());
    EXPECT_FALSE(t->LoadFile(Path("missing.txt").c_str(), 56, FALSE));
    EXPECT_EQ("\xA0\xA1 new", Text(*t));
}

} // namespace

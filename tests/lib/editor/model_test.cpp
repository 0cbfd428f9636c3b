// The editor's text model: line rules, growth of the block, selection and caret checks, events.
#include "edtest.h"
#include "ccfntman.h"

namespace {

class ModelTest : public EditorTest {};

std::vector<int> LineStarts(CCEditor& e)
{
    e.nLineCount = e.CountLines();
    std::vector<int> v;
    for (int i = 0; i < e.nLineCount; i++)
        v.push_back(e.GetLineStart(i));
    return v;
}

TEST_F(ModelTest, AnEmptyEditorHasOneLineAndNoSelection)
{
    TestEditor t(FALSE, TRUE);
    EXPECT_EQ(1, t->nBufLen);
    EXPECT_EQ(1, t->CountLines());
    EXPECT_EQ(0, t->osCaret.nBufPtr);
    EXPECT_FALSE(t->HasSelection());
    EXPECT_EQ(16384, t->nBufSize);
    TestEditor single(FALSE, FALSE, 100, 20, TRUE);
    EXPECT_EQ(4096, single->nBufSize);
}

// Every code is 10 pixels wide (control codes 0) in a client 100 pixels wide.
TEST_F(ModelTest, WrappedLinesBreakAfterTheLastBreakByteThatFits)
{
    struct Case { const char* psz; std::vector<int> starts; std::vector<int> letters; } cases[] = {
        {"abc\r\n", {0, 5}, {3, 0}},
        {"aaaaaaaaaa", {0}, {10}},                       // exactly the client's width
        {"aaaa bbbbbb", {0, 5}, {5, 6}},                  // one more: the word moves
        {"aaaaaaaaaaaa", {0, 10}, {10, 2}},              // a word wider than the line is cut
        {"aaaa\xC0" "bbbbbb", {0, 5}, {5, 6}},            // 176-225 end a word
        {"aaaa1bbbbbb", {0, 5}, {5, 6}},                  // so does a digit
        {"aaaaa\x01\x02\x03" "aaaaa", {0}, {13}},         // control codes take no width
        {"aaaaa\x01\x02\x03" "aaaaab", {0, 13}, {13, 1}}, // and do not end a word
        {"ab\r\n\r\ncd", {0, 4, 6}, {2, 0, 2}},
        {"aa aa\xB5" "bbbbb", {0, 3}, {3, 8}},           // noon (181) is a letter, not a sign
        {"", {0}, {0}},
    };
    TestEditor t(FALSE, TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.psz)));
        t.SetText(c.psz);
        EXPECT_EQ(c.starts, LineStarts(*t));
        std::vector<int> letters;
        for (size_t i = 0; i < c.starts.size(); i++)
            letters.push_back(t->GetLineLetterCount((int)i));
        EXPECT_EQ(c.letters, letters);
        EXPECT_EQ(-1, t->GetLineStart((int)c.starts.size()));
    }
}

TEST_F(ModelTest, AClientNarrowerThanALetterTakesALetterALine)
{
    TestEditor t(FALSE, TRUE);
    t->OnSize(0, 5, 50);
    t.SetText("abc");
    EXPECT_EQ(std::vector<int>({0, 1, 2}), LineStarts(*t));
}

TEST_F(ModelTest, WithoutWrapALineEndsOnlyAtItsLineFeed)
{
    TestEditor t(FALSE, FALSE);
    t.SetText("aaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb\r\ncc\ndd");
    EXPECT_EQ(std::vector<int>({0, 39, 42}), LineStarts(*t));
    EXPECT_EQ(37, t->GetLineLetterCount(0));
}

// The generated font 72: a line whose glyphs add up exactly to the client width keeps them all;
// a pixel less moves its last word.
TEST_F(ModelTest, WrapWithTheLibrarysFont)
{
    TestEditor t(FALSE, TRUE);
    t->SetFont(72);
    ASSERT_GT(t->nLineHeight, 1);
    std::vector<std::string> w = PersianWords(3);
    std::string s = w[0] + " " + w[1] + " " + w[2];
    int nWidth = 0;
    for (char c : s)
        nWidth += t->GetLetterWidth((BYTE)c);
    t->OnSize(0, nWidth, 100);
    t.SetText(s);
    EXPECT_EQ(1, t->CountLines());
    t->OnSize(0, nWidth - 1, 100);
    // The last byte no longer fits. A word byte takes its word to the next line, back to the
    // last break byte: the blank, or a letter code the wrapping counts among the signs
    // (176-225); a break byte goes alone.
    int nBreak = (int)s.size() - 1;
    while (!CCEdIsBreakByte((BYTE)s[nBreak]) && nBreak > 0 && !CCEdIsBreakByte((BYTE)s[nBreak - 1]))
        nBreak--;
    ASSERT_GT(nBreak, (int)w[0].size());

    EXPECT_EQ(std::vector<int>({0, nBreak}), LineStarts(*t));
}

TEST_F(ModelTest, TheBlockGrowsThroughATemporaryFileAndShrinksBack)
{
    TestEditor t(TRUE, FALSE);
    std::string s(16383, 'x');
    t.SetText(s);
    EXPECT_EQ(16384, t->nBufSize);
    int nFiles = pTemps->GetCount();
    t->osCaret.nBufPtr = 16383;
    t->LocateCaret();
    t.Char('y');
    EXPECT_EQ(32768, t->nBufSize);
    EXPECT_EQ(nFiles, pTemps->GetCount()) << "the spent file left the list";
    EXPECT_EQ(s + "y", Text(*t));
    t.Char(8);
    EXPECT_EQ(16384, t->nBufSize);
    EXPECT_EQ(s, Text(*t));
}

TEST_F(ModelTest, WithoutTheTemporaryListAnInsertionThatNeedsRoomIsRefused)
{
    TestEditor t(TRUE, FALSE);
    std::string s(16383, 'x');
    t.SetText(s);
    g_pTempFileList = nullptr;
    t->osCaret.nBufPtr = 100;
    t->LocateCaret();
    t.Char('y');
    EXPECT_FALSE(t->InsertText("more", FALSE));
    EXPECT_EQ(s, Text(*t));
    EXPECT_EQ(16384, t->nBufSize);
    g_pTempFileList = pTemps;
}

TEST_F(ModelTest, SelectionsOutsideTheTextAreRefused)
{
    TestEditor t(TRUE, TRUE);
    t.SetText("abc\r\ndef");
    int nLen = t->nBufLen;
    for (auto r : {std::pair<int, int>{5, 2}, {0, nLen + 1}, {-1, 2}, {0, nLen}}) {
        t->SetSel(r.first, r.second);
        EXPECT_FALSE(t->HasSelection()) << r.first << "," << r.second;
    }
    t->SetSel(6, 8);
    EXPECT_EQ(6, t->nStartSelPtr);
    EXPECT_EQ(8, t->nEndSelPtr);
    EXPECT_EQ(6, t->osCaret.nBufPtr);
    EXPECT_EQ(1, t->osCaret.nLineNo);
    EXPECT_EQ(5, t->osCaret.nLinePtr);
    EXPECT_EQ(10, t->osCaret.nPosX);
    t->SetSel(1, 2);   // before the caret: from the top again
    EXPECT_EQ(0, t->osCaret.nLineNo);
    EXPECT_EQ(1, t->osCaret.nLetterNo);
    t.SetText("");
    t->SelectAll();
    EXPECT_FALSE(t->HasSelection());
    t.SetText("abc");
    t->SelectAll();
    EXPECT_EQ(0, t->nStartSelPtr);
    EXPECT_EQ(3, t->nEndSelPtr);
}

TEST_F(ModelTest, ARestoredCaretIsKeptInsideTheText)
{
    TestEditor t(TRUE, TRUE);
    t.SetText("abc\r\ndef");
    struct Case { int nBufPtr, nLineNo, nLetterNo; int nPtr, nLine, nX; } cases[] = {
        {6, 1, 1, 6, 1, 10},     // good: kept
        {60, 1, 55, 8, 1, 30},   // past the text: to its end
        {-4, 0, 0, 8, 1, 30},    // negative
        {2, 7, 0, 8, 1, 30},     // a line that is not there
    };
    EventLog log;
    t->AddInformWnd(&log);
    for (const Case& c : cases) {
        t->osCaret.nBufPtr = c.nBufPtr;
        t->osCaret.nLineNo = c.nLineNo;
        t->osCaret.nLetterNo = c.nLetterNo;
        t->ValidateCaret();
        EXPECT_EQ(c.nPtr, t->osCaret.nBufPtr) << c.nBufPtr;
        EXPECT_EQ(c.nLine, t->osCaret.nLineNo) << c.nBufPtr;
        EXPECT_EQ(c.nX, t->osCaret.nPosX) << c.nBufPtr;
    }
    EXPECT_EQ(std::vector<WPARAM>(4, CCEditor::kEventCaret), log.events);
}

TEST_F(ModelTest, ListenersHearEveryEventInTheOrderTheyWereAdded)
{
    TestEditor t(TRUE, TRUE);
    std::vector<std::string> order;
    EventLog a, b;
    a.strName = "a";
    b.strName = "b";
    a.pShared = b.pShared = &order;
    t->AddInformWnd(&a);
    t->AddInformWnd(&b);
    t.Char('x');
    EXPECT_EQ(std::vector<WPARAM>({CCEditor::kEventChanged, CCEditor::kEventChar, CCEditor::kEventCaret}),
              a.events);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(std::vector<std::string>({"a", "b", "a", "b", "a", "b"}), order);
    EXPECT_EQ((LPARAM)&*t, a.senders[0]);
}

TEST_F(ModelTest, TheCaretAtALineStartStandsAtTheLinesStartEdge)
{
    struct Case { BOOL bLtr, bWrap; int nX; } cases[] = {
        {FALSE, FALSE, 100 + 500}, {FALSE, TRUE, 100}, {TRUE, FALSE, 0}, {TRUE, TRUE, 0},
    };
    for (const Case& c : cases) {
        TestEditor t(c.bLtr, c.bWrap);
        t.SetText("abc\r\ndef");
        t->SetSel(5, 5);
        EXPECT_EQ(c.nX, t->osCaret.nPosX) << c.bLtr << c.bWrap;
        t->SetSel(7, 7);
        EXPECT_EQ(c.nX + (c.bLtr ? 20 : -20), t->osCaret.nPosX);
    }
}

} // namespace

namespace {

// What an editor knows of its lines after edits equals what a scan from the top finds.
// bChain: what the editor knows of its lines is kept from key to key (typing on reads the lines
// the last key made), and checked against an editor given the same text afresh.
TEST_F(ModelTest, KnownLinesAgreeWithAFreshScanAfterRandomEdits)
{
    for (BOOL bChain : {FALSE, TRUE})
    for (BOOL bWrap : {TRUE, FALSE}) {
        SCOPED_TRACE(bChain ? "kept from key to key" : "forgotten after each key");
        TestEditor t(FALSE, bWrap, 100, 50);
        t->SetFont(72);
        t->OnSize(0, 100, 50);
        std::vector<std::string> w = PersianWords(200);
        std::string s;
        for (size_t i = 0; i < w.size(); i++)
            s += w[i] + (i % 7 == 6 ? "\r\n" : " ");
        t.SetText(s);
        unsigned nSeed = 1;
        auto Rand = [&](unsigned n) { nSeed = nSeed * 1103515245 + 12345; return (nSeed >> 8) % n; };
        const char* pszKeys = "asdfghjkl qwertyuiop zxcvbnm";
        for (int nStep = 0; nStep < 400; nStep++) {
            if (nStep % 20 == 0) {
                int nAt = (int)Rand(t->nBufLen - 1);
                while (nAt > 0 && t->At(nAt - 1) == '\r')
                    nAt--;
                t->SetSel(nAt, nAt);
            }
            int r = (int)Rand(10);
            if (r < 6)
                t.Char((BYTE)pszKeys[Rand(28)]);
            else if (r == 6)
                t.Char(13);
            else if (r == 7)
                t.Char(8);
            else
                t.Key(VK_DELETE);
            int nKnown = t->CountLines();
            if (bChain) {
                std::string text(t->nBufLen, '\0');
                t->GetText(&text[0], t->nBufLen);
                text.resize(t->nBufLen - 1);
                TestEditor f(FALSE, bWrap, 100, 50);
                f->SetFont(72);
                f->OnSize(0, 100, 50);
                f.SetText(text);
                ASSERT_EQ(nKnown, f->CountLines()) << "step " << nStep;
                ASSERT_EQ(nKnown, t->nLineCount) << "step " << nStep;
                for (int nLine : {t->nStartLine, t->osCaret.nLineNo - 3, t->osCaret.nLineNo, t->osCaret.nLineNo + 2})
                    ASSERT_EQ(f->GetLineStart(nLine), t->GetLineStart(nLine)) << "step " << nStep << " line " << nLine;
                ASSERT_EQ(t->osCaret.nLinePtr, f->GetLineStart(t->osCaret.nLineNo)) << "step " << nStep;
                continue;
            }
            std::vector<int> starts;
            for (int nLine : {0, t->nStartLine, t->osCaret.nLineNo, t->osCaret.nLineNo - 3, t->nLineCount - 1})
                starts.push_back(t->GetLineStart(nLine));
            t->ForgetLines();
            ASSERT_EQ(t->CountLines(), nKnown) << "step " << nStep;
            ASSERT_EQ(nKnown, t->nLineCount) << "step " << nStep;
            std::vector<int> fresh;
            for (int nLine : {0, t->nStartLine, t->osCaret.nLineNo, t->osCaret.nLineNo - 3, t->nLineCount - 1}) {
                t->ForgetLines();
                fresh.push_back(t->GetLineStart(nLine));
            }
            ASSERT_EQ(fresh, starts) << "step " << nStep;
            // The caret record holds its invariants.
            ASSERT_EQ(t->osCaret.nBufPtr - t->osCaret.nLinePtr, t->osCaret.nLetterNo);
            t->ForgetLines();
            ASSERT_EQ(t->osCaret.nLinePtr, t->GetLineStart(t->osCaret.nLineNo)) << "step " << nStep;
        }
    }
}

} // namespace

// Caret movement by keys and clicks, and the scroll bars: own bars and form bar items.
#include "edtest.h"
#include "cctabedw.h"
#include "cctabbtn.h"
#include "ccitmbnk.h"
#include "ccscrbar.h"

namespace {

class MoveTest : public EditorTest {};

// Keys pressed with the modifiers held, from a caret offset: where the caret goes.
struct MoveCase {
    BOOL bLtr;
    const char* pszText;
    int nFrom;
    UINT nKey;
    bool bCtrl;
    int nTo, nLine, nX;
};

TEST_F(MoveTest, CaretKeysInBothDirections)
{
    const char* pszLines = "abc\r\ndef";
    const char* pszWords = "ab cd ef";
    const MoveCase cases[] = {
        // Right-to-left: Left moves forward in the buffer, Right backward; across CR LF.
        {FALSE, pszLines, 3, VK_LEFT, false, 5, 1, 100},
        {FALSE, pszLines, 5, VK_RIGHT, false, 3, 0, 70},
        {FALSE, pszLines, 1, VK_LEFT, false, 2, 0, 80},
        {FALSE, pszLines, 0, VK_RIGHT, false, 0, 0, 100},
        {TRUE, pszLines, 3, VK_RIGHT, false, 5, 1, 0},
        {TRUE, pszLines, 5, VK_LEFT, false, 3, 0, 30},
        {TRUE, pszLines, 8, VK_RIGHT, false, 8, 1, 30},
        // Home and End stay on the line; with Ctrl they go to the ends of the text.
        {TRUE, pszLines, 6, VK_HOME, false, 5, 1, 0},
        {TRUE, pszLines, 1, VK_END, false, 3, 0, 30},
        {TRUE, pszLines, 6, VK_HOME, true, 0, 0, 0},
        {TRUE, pszLines, 1, VK_END, true, 8, 1, 30},
        {FALSE, pszLines, 1, VK_END, true, 8, 1, 70},
        // Up and Down: the first line's Up goes to the start, the last line's Down to the end.
        {TRUE, pszLines, 2, VK_UP, false, 0, 0, 0},
        {TRUE, pszLines, 6, VK_DOWN, false, 8, 1, 30},
        {TRUE, pszLines, 2, VK_DOWN, false, 7, 1, 20},
        {FALSE, pszLines, 7, VK_UP, false, 2, 0, 80},
        // Word moves: Ctrl+Left in left-to-right text stops in front of the space before the
        // word; Ctrl+Right in right-to-left text after it; forward moves pass one space.
        {TRUE, pszWords, 7, VK_LEFT, true, 5, 0, 50},
        {FALSE, pszWords, 7, VK_RIGHT, true, 6, 0, 40},
        {TRUE, pszWords, 0, VK_RIGHT, true, 3, 0, 30},
        {FALSE, pszWords, 0, VK_LEFT, true, 3, 0, 70},
        {TRUE, pszLines, 7, VK_LEFT, true, 5, 1, 0},   // never back across the line's start
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bLtr ? "ltr " : "rtl ") << c.pszText << " from "
                                        << c.nFrom << " key " << c.nKey << (c.bCtrl ? " ctrl" : ""));
        TestEditor t(c.bLtr, TRUE);
        t.SetText(c.pszText);
        t->SetSel(c.nFrom, c.nFrom);
        if (c.bCtrl)
            host::InjectKeyDown(VK_CONTROL), Pump();
        t.Key(c.nKey);
        if (c.bCtrl)
            host::InjectKeyUp(VK_CONTROL), Pump();
        EXPECT_EQ(c.nTo, t->osCaret.nBufPtr);
        EXPECT_EQ(c.nLine, t->osCaret.nLineNo);
        EXPECT_EQ(c.nX, t->osCaret.nPosX);
        EXPECT_EQ(c.nTo - t->osCaret.nLinePtr, t->osCaret.nLetterNo);
    }
}

TEST_F(MoveTest, UpAndDownKeepTheCaretsX)
{
    TestEditor t(TRUE, TRUE);
    t->anCharWidth['w'] = 30;
    t.SetText("abcdef\r\nab\r\nwwww");
    t->SetSel(5, 5);   // x 50
    t.Key(VK_DOWN);    // a shorter line: its end
    EXPECT_EQ(10, t->osCaret.nBufPtr);
    EXPECT_EQ(20, t->osCaret.nPosX);
    t->SetSel(4, 4);   // x 40: between 30 and 60, nearer 30
    t.Key(VK_DOWN);
    t.Key(VK_DOWN);
    EXPECT_EQ(2, t->osCaret.nLineNo);
    EXPECT_EQ(13, t->osCaret.nBufPtr);
    EXPECT_EQ(30, t->osCaret.nPosX);
}

// Lines break after each LF; a lone CR is a letter of its line. Where every kind of line end
// puts the caret, in both directions, with and without wrapping (every line fits the client).
struct LineEndCase {
    const char* pszText;
    int nFrom;
    UINT nKey;   // in left-to-right terms: VK_LEFT moves backward, VK_RIGHT forward
    int nTo, nLine;
};

TEST_F(MoveTest, LoneLineFeedsAndCarriageReturnsKeepTheCaretOnItsLine)
{
    const LineEndCase cases[] = {
        {"ab\ncdefghij", 9, VK_UP, 2, 0},    // the shorter line above: its end, before the LF
        {"ab\ncdefghij", 2, VK_DOWN, 5, 1},
        {"ab\ncd", 2, VK_RIGHT, 3, 1},
        {"ab\ncd", 3, VK_LEFT, 2, 0},
        {"ab\ncd", 0, VK_END, 2, 0},
        {"ab\n\ncd", 3, VK_RIGHT, 4, 2},      // an empty line between two LFs
        {"ab\rcdef\rgh", 2, VK_RIGHT, 3, 0},  // one line: a lone CR is passed as a letter
        {"ab\rcdef\rgh", 9, VK_UP, 0, 0},
        {"ab\rcdef\rgh", 0, VK_DOWN, 10, 0},
        {"ab\rcdef\rgh", 0, VK_END, 10, 0},
        {"a\r\nb\nc\rd", 1, VK_DOWN, 4, 1},   // mixed: CR LF, a lone LF and a lone CR
        {"a\r\nb\nc\rd", 4, VK_DOWN, 6, 2},
        {"a\r\nb\nc\rd", 7, VK_UP, 4, 1},
        {"a\r\nb\nc\rd", 4, VK_RIGHT, 5, 2},
        {"a\r\nb\nc\rd", 5, VK_LEFT, 4, 1},
        {"a\r\nb\nc\rd", 3, VK_LEFT, 1, 0},
    };
    for (BOOL bLtr : {TRUE, FALSE})
        for (BOOL bWrap : {TRUE, FALSE})
            for (const LineEndCase& c : cases) {
                SCOPED_TRACE(testing::Message() << (bLtr ? "ltr " : "rtl ") << (bWrap ? "wrap " : "")
                                                << testing::PrintToString(std::string(c.pszText))
                                                << " from " << c.nFrom << " key " << c.nKey);
                TestEditor t(bLtr, bWrap);
                t.SetText(c.pszText);
                t->SetSel(c.nFrom, c.nFrom);
                UINT nKey = c.nKey;
                if (!bLtr && (nKey == VK_LEFT || nKey == VK_RIGHT))
                    nKey = nKey == VK_LEFT ? VK_RIGHT : VK_LEFT;
                t.Key(nKey);
                EXPECT_EQ(c.nTo, t->osCaret.nBufPtr);
                EXPECT_EQ(c.nLine, t->osCaret.nLineNo);
                EXPECT_EQ(t->GetLineStart(c.nLine), t->osCaret.nLinePtr);
            }
    // What is typed there lands on the line the caret reports.
    TestEditor t(TRUE, FALSE);
    t.SetText("ab\ncdefghij");
    t->SetSel(9, 9);
    t.Key(VK_UP);
    t.Char('X');
    EXPECT_EQ("abX\ncdefghij", Text(*t));
}

// The caret walked through texts with every kind of line end stops at each letter boundary of
// each line once, in order, and reports that line; End and Home from each stop go to its
// line's ends, Up and Down to the line before and after.
TEST_F(MoveTest, TheCaretWalksEveryKindOfLineEndAsTheLinesBreak)
{
    const char* texts[] = {"ab\r\ncd\r\n\r\nef\r\n", "ab\ncd\n\nef\n", "ab\rcd\r\ref\r",
                           "a\r\nb\nc\rd\n\r\ne\r\r\nf\n\r", "\n\r\n\r"};
    for (const char* psz : texts) {
        // The model: a line starts after each LF; its letters end before its CR LF or LF.
        std::string s = psz;
        std::vector<int> starts{0}, ends;
        for (int i = 0; i < (int)s.size(); i++)
            if (s[i] == '\n') {
                ends.push_back(i > starts.back() && s[i - 1] == '\r' ? i - 1 : i);
                starts.push_back(i + 1);
            }
        ends.push_back((int)s.size());
        std::vector<int> stops, lines;
        for (size_t k = 0; k < starts.size(); k++)
            for (int p = starts[k]; p <= ends[k]; p++)
                stops.push_back(p), lines.push_back((int)k);
        for (BOOL bLtr : {TRUE, FALSE})
            for (BOOL bWrap : {TRUE, FALSE}) {
                SCOPED_TRACE(testing::Message() << (bLtr ? "ltr " : "rtl ") << (bWrap ? "wrap " : "")
                                                << testing::PrintToString(s));
                TestEditor t(bLtr, bWrap, 100, 200);
                t.SetText(s);
                ASSERT_EQ((int)starts.size(), t->nLineCount);
                UINT nForward = bLtr ? VK_RIGHT : VK_LEFT, nBackward = bLtr ? VK_LEFT : VK_RIGHT;
                auto Expect = [&](size_t i, const char* pszWhat) {
                    EXPECT_EQ(stops[i], t->osCaret.nBufPtr) << pszWhat << " at stop " << i;
                    EXPECT_EQ(lines[i], t->osCaret.nLineNo) << pszWhat << " at stop " << i;
                    EXPECT_EQ(starts[lines[i]], t->osCaret.nLinePtr) << pszWhat << " at stop " << i;
                    EXPECT_EQ(stops[i] - starts[lines[i]], t->osCaret.nLetterNo) << pszWhat;
                };
                for (size_t i = 0; i < stops.size(); i++) {
                    Expect(i, "forward");
                    t.Key(nForward);
                }
                Expect(stops.size() - 1, "forward at the end");
                for (size_t i = stops.size(); i-- > 0;) {
                    Expect(i, "backward");
                    t.Key(nBackward);
                }
                Expect(0, "backward at the start");
                for (size_t i = 0; i < stops.size(); i++) {
                    int k = lines[i];
                    t->SetSel(stops[i], stops[i]);
                    t.Key(VK_END);
                    EXPECT_EQ(ends[k], t->osCaret.nBufPtr) << "End from " << stops[i];
                    t.Key(VK_HOME);
                    EXPECT_EQ(starts[k], t->osCaret.nBufPtr) << "Home from " << stops[i];
                    for (UINT nKey : {VK_UP, VK_DOWN}) {
                        t->SetSel(stops[i], stops[i]);
                        t.Key(nKey);
                        int nWant = nKey == VK_UP ? max(k - 1, 0) : min(k + 1, (int)starts.size() - 1);
                        EXPECT_EQ(nWant, t->osCaret.nLineNo) << "Up/Down from " << stops[i];
                        EXPECT_EQ(starts[nWant], t->osCaret.nLinePtr) << "Up/Down from " << stops[i];
                        EXPECT_GE(t->osCaret.nBufPtr, starts[nWant]) << "Up/Down from " << stops[i];
                        EXPECT_LE(t->osCaret.nBufPtr, ends[nWant]) << "Up/Down from " << stops[i];
                    }
                }
            }
    }
}

TEST_F(MoveTest, ControlHomeAndEndScrollTheView)
{
    TestEditor t(TRUE, TRUE);   // five lines a page
    std::string s;
    for (int i = 0; i < 12; i++)
        s += "line\r\n";
    t.SetText(s);
    host::InjectKeyDown(VK_CONTROL), Pump();
    t.Key(VK_END);
    EXPECT_EQ(12, t->osCaret.nLineNo);
    EXPECT_EQ(13 - 5, t->nStartLine);
    t.Key(VK_HOME);
    EXPECT_EQ(0, t->osCaret.nBufPtr);
    EXPECT_EQ(0, t->nStartLine);
    host::InjectKeyUp(VK_CONTROL), Pump();
    // Down past the page scrolls one line.
    for (int i = 0; i < 5; i++)
        t.Key(VK_DOWN);
    EXPECT_EQ(5, t->osCaret.nLineNo);
    EXPECT_EQ(1, t->nStartLine);
}

TEST_F(MoveTest, AClickBelowTheLastLineLandsOnTheLastVisibleLine)
{
    for (BOOL bLtr : {FALSE, TRUE}) {
        TestEditor t(bLtr, TRUE);
        t.SetText("abc\r\ndef");
        t->MoveCaretToPoint(bLtr ? 15 : 85, 45);
        EXPECT_EQ(1, t->osCaret.nLineNo);
        EXPECT_EQ(7, t->osCaret.nBufPtr) << bLtr;   // nearest boundary to x 15 or 85
        t->MoveCaretToPoint(bLtr ? 99 : 1, 3);
        EXPECT_EQ(3, t->osCaret.nBufPtr);
    }
}

// Thirty-one lines (the last one empty), five a page. Each row: the first visible line before, the scroll code, the first
// visible line after and the bar's position after (the bar starting at the first line).
struct ScrollCase { int nStart; UINT nCode; int nAfter; int nPosOwn; int nPosItem; };

TEST_F(MoveTest, ScrollCodesWithOwnBarsAndWithBarItems)
{
    const ScrollCase cases[] = {
        {0, SB_LINEUP, 0, 0, 0},           // nothing at the top
        {3, SB_LINEUP, 2, 2, 3},
        {27, SB_LINEUP, 26, 26, 26},       // past the last page: the bar stays at its maximum
        {0, SB_LINEDOWN, 1, 1, 0},
        {30, SB_LINEDOWN, 30, 26, 26},     // the last line is first: nothing
        {8, SB_PAGEDOWN, 12, 12, 12},
        {8, SB_PAGEUP, 4, 4, 4},
        {2, SB_PAGEUP, 0, 0, 0},
        {8, SB_THUMBPOSITION, 8, 8, 8},
    };
    std::string s;
    for (int i = 0; i < 30; i++)
        s += "x\r\n";
    HostWindow parent(400, 300);
    CCScrollBar vbar(0, 0, 10), hbar(0, 0, 10);
    vbar.Create(SBS_VERT, CRect(200, 0, 216, 50), &parent, 443);
    hbar.Create(SBS_HORZ, CRect(0, 60, 100, 76), &parent, 440);
    CCItemBank bank;
    CCTabScrollBar vitem(&bank, "V", CCRect(0, 0, 15, 49), FALSE, 0, 0, 0, 1, NULL);
    CCTabScrollBar hitem(&bank, "H", CCRect(0, 0, 99, 15), TRUE, 0, 0, 0, 2, NULL);
    CCTabEditWin item(&bank, CCRect(0, 0, 99, 49), "Scroll", &vitem, &hitem, 0, 0, 0, 3, clrWhite, clrBlack);
    for (int nBars = 0; nBars < 2; nBars++) {
        CCEditor e(&vbar, &hbar, FALSE, TRUE, nullptr);
        e.Create(CRect(0, 0, 100, 50), &parent, 100);
        for (int& w : e.anCharWidth)
            w = 10;
        e.nLineHeight = 10;
        e.OnSize(0, 100, 50);
        if (nBars == 1)
            e.pTabEditWin = &item;
        e.InsertText(s.c_str(), FALSE);
        for (const ScrollCase& c : cases) {
            SCOPED_TRACE(testing::Message() << (nBars ? "items " : "own ") << c.nStart << " code " << c.nCode);
            e.nStartLine = c.nStart;
            e.UpdateVertBar();
            e.ScrollVert(c.nCode);
            EXPECT_EQ(c.nAfter, e.nStartLine);
            EXPECT_EQ(nBars ? c.nPosItem : c.nPosOwn, e.GetVertPos());
        }
        e.pTabEditWin = nullptr;
        e.DestroyWindow();
    }
}

TEST_F(MoveTest, ASingleLineEditorIgnoresVerticalScrolling)
{
    HostWindow parent(400, 300);
    CCScrollBar vbar(0, 0, 10), hbar(0, 0, 10);
    vbar.Create(SBS_VERT, CRect(200, 0, 216, 50), &parent, 443);
    hbar.Create(SBS_HORZ, CRect(0, 60, 100, 76), &parent, 440);
    CCEditor e(&vbar, &hbar, TRUE, TRUE, nullptr);
    e.Create(CRect(0, 0, 100, 50), &parent, 100);
    e.InsertText("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh", FALSE);
    e.nStartLine = 2;
    e.OnScroll(SB_LINEDOWN, (LPARAM) static_cast<CCSuperScrollBar*>(&vbar));
    e.ScrollVert(SB_PAGEUP);
    EXPECT_EQ(2, e.nStartLine);
    EXPECT_EQ(0, e.GetVertPos());
    // The horizontal bar still serves it; left-to-right lines start at its left end.
    hbar.SetPos(300, FALSE, FALSE);
    e.SetWordWrap(FALSE);
    EXPECT_EQ(0, e.GetHorzPos());
}

} // namespace

namespace {

TEST_F(MoveTest, PageKeysMoveTheViewAndTheCaretByAPageLessALine)
{
    TestEditor t(TRUE, TRUE);   // five lines a page
    std::string s;
    for (int i = 0; i < 30; i++)
        s += "abcd\r\n";
    t.SetText(s);
    t->SetSel(2 * 6 + 3, 2 * 6 + 3);
    t->nStartLine = 0;
    t.Key(VK_NEXT);
    EXPECT_EQ(4, t->nStartLine);
    EXPECT_EQ(6, t->osCaret.nLineNo);
    EXPECT_EQ(6 * 6 + 3, t->osCaret.nBufPtr) << "at the x it had";
    t.Key(VK_PRIOR);
    EXPECT_EQ(0, t->nStartLine);
    EXPECT_EQ(2, t->osCaret.nLineNo);
    t.Key(VK_PRIOR);   // the view is at the top already: the caret goes up a page
    EXPECT_EQ(0, t->osCaret.nLineNo);
}

TEST_F(MoveTest, FindKeepsTheFoundLineOutOfTheAvoidedRectangle)
{
    TestEditor t(TRUE, TRUE, 100, 50);
    std::string s;
    for (int i = 0; i < 30; i++)
        s += i == 17 ? "needle\r\n" : "hay\r\n";
    t.SetText(s);
    EXPECT_FALSE(t->SetAvoidRect(CRect(0, 0, 100, 10))) << "as wide as the client";
    ASSERT_TRUE(t->SetAvoidRect(CRect(0, 20, 90, 35)));
    t->nStartLine = 15;   // the needle's line would stand at y 20, under the rectangle
    t->SetSel(15 * 5, 15 * 5);
    t->nStartLine = 15;
    ASSERT_TRUE(t->Find("needle", FALSE));
    EXPECT_EQ(17, t->osCaret.nLineNo);
    EXPECT_EQ(17, t->nStartLine) << "a rectangle below the first line: the line goes to the top";
    EXPECT_EQ(17 * 5, t->nStartSelPtr);
}

} // namespace

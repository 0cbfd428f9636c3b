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

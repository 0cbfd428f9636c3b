// The editor frame: its bars and layout, word wrap, and the editor's text as print markup.
#include "edtest.h"
#include "cceditwn.h"
#include "../../support/persian.h"

namespace {

class FrameTest : public EditorTest {};

// Traces one 200 by 100 frame through its layouts: bars made by the frame itself, wrapping off,
// margins set, margins refused, wrapping on again. Each step starts from the state the last one
// left, so their order matters.
TEST_F(FrameTest, AStandAloneFrameMakesItsBarsAndLaysOutInsideBorderAndMargins)
{
    HostWindow parent(400, 300);
    CCEditWin frame(FALSE, nullptr, nullptr, 2, FALSE, FALSE, nullptr);
    ASSERT_TRUE(frame.Create(0, CRect(10, 10, 210, 110), &parent, 7));
    ASSERT_TRUE(frame.bOwnVertBar && frame.bOwnHorzBar);
    CWnd* pV = frame.GetDlgItem(CCEditWin::kVertBarId);
    CWnd* pH = frame.GetDlgItem(CCEditWin::kHorzBarId);
    ASSERT_TRUE(pV && pH);
    EXPECT_FALSE(pH->IsWindowVisible()) << "hidden while the text wraps";
    EXPECT_EQ(500, frame.pHorzBar->GetPos());
    frame.SetWordWrap(FALSE);
    EXPECT_TRUE(pH->IsWindowVisible());
    // The same place and size as at creation, so the rectangles below all count inside 200 by 100.
    frame.MoveWindow(10, 10, 200, 100);
    // The 2 pixel border and a 16 pixel bar on the right and at the bottom leave 200 - 2 - 16 =
    // 182 and 100 - 2 - 16 = 82.
    EXPECT_EQ(CRect(2, 2, 182, 82), frame.GetTextRect());
    // The margins go left, right, top, bottom: the text rectangle (2, 2, 182, 82) shrinks to (2 +
    // 4, 2 + 3, 182 - 4, 82 - 3), which is 172 by 74 for the editor.
    ASSERT_TRUE(frame.SetMargins(4, 4, 3, 3));
    CRect rc;
    // GetWindowRect answers in screen coordinates; without ScreenToClient the frame's own place on
    // the screen would be in the numbers.
    frame.GetEditor()->GetWindowRect(&rc);
    frame.ScreenToClient(&rc);
    EXPECT_EQ(CRect(6, 5, 178, 79), rc);
    EXPECT_EQ(CSize(172, 74), frame.GetEditor()->szClient);
    CRect rcBar;
    pV->GetWindowRect(&rcBar);
    frame.ScreenToClient(&rcBar);
    EXPECT_EQ(CRect(182, 2, 198, 82), rcBar);
    pH->GetWindowRect(&rcBar);
    frame.ScreenToClient(&rcBar);
    EXPECT_EQ(CRect(2, 82, 182, 98), rcBar);
    // Margins of 100 + 100 do not fit a text rectangle 180 wide, so the call is refused.
    EXPECT_FALSE(frame.SetMargins(100, 100, 0, 0));
    // Word wrap on takes the horizontal bar's strip, without margins until the next size.
    frame.SetWordWrap(TRUE);
    EXPECT_FALSE(pH->IsWindowVisible());
    frame.GetEditor()->GetWindowRect(&rc);
    frame.ScreenToClient(&rc);
    EXPECT_EQ(CRect(2, 2, 177, 98), rc);
}

// The constructor's flags decide what a frame makes: with the first one TRUE it has neither bars
// nor a text buffer; with the fifth TRUE it has a buffer and no vertical bar.
TEST_F(FrameTest, HostedAndSingleLineFrames)
{
    HostWindow parent(400, 300);
    CCEditWin hosted(TRUE, nullptr, nullptr, 0, FALSE, FALSE, nullptr);
    ASSERT_TRUE(hosted.Create(0, CRect(-100, -100, 10, 10), &parent, 200));
    EXPECT_EQ(nullptr, hosted.GetDlgItem(CCEditWin::kVertBarId));
    EXPECT_EQ(nullptr, hosted.GetDlgItem(CCEditWin::kHorzBarId));
    EXPECT_EQ(nullptr, hosted.GetEditor()->lpBuffer);
    CCEditWin single(FALSE, nullptr, nullptr, 1, TRUE, TRUE, nullptr);
    ASSERT_TRUE(single.Create(0, CRect(0, 0, 100, 20), &parent, 8));
    EXPECT_EQ(nullptr, single.GetDlgItem(CCEditWin::kVertBarId));
    // The horizontal bar is still made here, only hidden, so code that looks it up finds a window.
    CWnd* pH = single.GetDlgItem(CCEditWin::kHorzBarId);
    ASSERT_TRUE(pH);
    EXPECT_FALSE(pH->IsWindowVisible());
    EXPECT_NE(nullptr, single.GetEditor()->lpBuffer);
}

TEST_F(FrameTest, PlainTextToPrintMarkup)
{
    HostWindow parent(400, 300);
    CCEditWin frame(FALSE, nullptr, nullptr, 0, FALSE, FALSE, nullptr);
    ASSERT_TRUE(frame.Create(0, CRect(0, 0, 200, 100), &parent, 7));
    const std::string rtl72 = "\\fa0@\\fs12@\\gs70@", ltr72 = "\\fa14@\\fs12@\\gs70@";
    // A preset is written where the kind of byte changes, not for every byte; blanks go with the
    // right-to-left letters, so "Ab " needs a second preset for its blank. A CR LF after
    // left-to-right text gets a preset of its own, and the letter after it gets one again.
    struct Case { int nFont; std::string in, out; } cases[] = {
        {72, "Ab ", ltr72 + "Ab" + rtl72 + " "},
        {72, "\xA0 x\xA1", rtl72 + "\xA0 " + ltr72 + "x" + rtl72 + "\xA1"},
        {74, "\xA0", "\\fa0@\\fs20@\\gs100@\xA0"},
        {80, "\xA0", "\\fa0@\\fs20@\\gs100@\xA0"},
        {76, "b", "\\fa13@\\fs18@\\gs80@b"},
        {72, "\xA0\xC4\xA1", rtl72 + "\xA0\xA1"},                       // 0xC4 is left out
        {72, "\xA0\r\nab\n", rtl72 + "\xA0\r\n" + ltr72 + "ab" + rtl72 + "\n"},   // a final LF as any byte
        {72, "ab\r\n\xA0", ltr72 + "ab" + rtl72 + "\r\n" + rtl72 + "\xA0"},
        {10, "\xA0", rtl72 + "\xA0"},   // a font without presets takes font 72's
        {72, "", rtl72},
    };
    for (const Case& c : cases) {
        frame.nFont = c.nFont;
        char* p = frame.ToMarkup(c.in.c_str());
        ASSERT_TRUE(p);
        EXPECT_EQ(c.out, std::string(p)) << c.nFont << " " << testing::PrintToString(c.in);
        // ToMarkup hands over a block the caller must free with delete[].
        delete[] p;
    }
    // A long text goes through the growing block whole.
    std::string big;
    for (int i = 0; i < 3000; i++)
        big += "ab \xA0\xA1 ";
    frame.nFont = 72;
    char* p = frame.ToMarkup(big.c_str());
    ASSERT_TRUE(p);
    // Each round writes the left-to-right preset (18 bytes), "ab", the right-to-left preset (17)
    // and the four bytes " \xA0\xA1 ": 41 bytes, 123000 in all.
    EXPECT_EQ(3000 * (ltr72.size() + 2 + rtl72.size() + 4), strlen(p));
    delete[] p;
}

TEST_F(FrameTest, MarkupOfTheTextOrTheSelectionConvertedForPrinting)
{
    HostWindow parent(400, 300);
    CCEditWin frame(FALSE, nullptr, nullptr, 0, FALSE, FALSE, nullptr);
    ASSERT_TRUE(frame.Create(0, CRect(0, 0, 200, 100), &parent, 7));
    std::vector<std::string> w = PersianWords(3);
    std::string text = w[0] + " Zelk " + w[1] + "\r\n" + w[2];
    frame.InsertText(text.c_str(), FALSE);
    // With no block the call only measures; the length it returns leaves out the closing NUL.
    int n = frame.GetMarkup(nullptr, 0, FALSE);
    ASSERT_GT(n, (int)text.size());
    // The filler shows whether a call wrote anything into the block.
    std::vector<char> buf(n + 1, 'x');
    // A size of n is one byte short: the length still comes back, but nothing is copied, not even
    // a cut text.
    EXPECT_EQ(n, frame.GetMarkup(buf.data(), n, FALSE));
    EXPECT_EQ('x', buf[0]) << "a block without room for the NUL gets nothing";
    EXPECT_EQ(n, frame.GetMarkup(buf.data(), n + 1, FALSE));
    EXPECT_EQ(n, (int)strlen(buf.data()));
    // The same as converting the markup with code 46 directly.
    char* pMarkup = frame.ToMarkup(text.c_str());
    // The converted text is a second block beside the markup, so both are freed below.
    char* pWant = CCEdConvert(&g_Convert, pMarkup, 46, 1, 0, 0);
    EXPECT_STREQ(pWant, buf.data());
    delete[] pMarkup;
    delete[] pWant;
    // Without a selection the source is empty: only the leading preset is left.
    int nEmpty = frame.GetMarkup(nullptr, 0, TRUE);
    frame.SetSel(0, (int)w[0].size());
    // The selected word is all right-to-left letters, so it needs no further preset and adds just
    // its own bytes to the length measured before the selection was made.
    EXPECT_EQ(nEmpty + (int)w[0].size(), frame.GetMarkup(nullptr, 0, TRUE));
}

} // namespace

namespace {

// The framed editor as a person sees it: a Persian file with Latin words, figures and brackets,
// loaded from code page 1256 and wrapped from the right, with a selection; and left-to-right
// text without wrapping under its horizontal bar.
TEST_F(FrameTest, GoldenPictures)
{
    HostWindow parent(400, 300);
    std::string s;
    for (const char* psz : {"برنامه Zelk Setup را نصب کنید.", "نسخه 2.5 از سال 1385", "در پوشه (Files) است.",
                            "کتاب دستور زبان فارسی را دوباره خواندم."})
        s += persian::Cp1256(psz) + "\r\n";
    // The text is written as code page 1256 bytes, so the picture covers the conversion on loading
    // as well as the drawing.
    WriteFile(Path("golden.txt"), s);
    {
        CCEditWin frame(FALSE, nullptr, nullptr, 2, FALSE, FALSE, nullptr);
        ASSERT_TRUE(frame.Create(0, CRect(10, 10, 310, 170), &parent, 7));
        frame.SetFont(72);
        frame.SetMargins(4, 4, 2, 2);
        ASSERT_TRUE(frame.LoadFile(Path("golden.txt").c_str(), 1, FALSE));
        frame.SetSel(5, 9);
        frame.UpdateWindow();
        // UpdateWindow paints only the window it is called for, so the editor inside the frame
        // needs its own call before the screen is compared.
        frame.GetEditor()->UpdateWindow();
        Pump();
        ExpectScreenGolden(&frame, "editor_rtl");
    }
    {
        CCEditWin frame(FALSE, nullptr, nullptr, 1, FALSE, TRUE, nullptr);
        ASSERT_TRUE(frame.Create(0, CRect(10, 10, 310, 110), &parent, 8));
        // Wrapping would hide the horizontal bar, which this picture is to show.
        frame.SetWordWrap(FALSE);
        frame.SetFont(72);
        frame.SetColors(RGB(20, 20, 90), RGB(250, 248, 240));
        frame.InsertText("The editor keeps its text in one block.\r\nLines end with CR LF;\r\n"
                         "long lines scroll sideways under the horizontal bar below.", FALSE);
        // SendKey is given Home alone, so Ctrl is held down by injected input; the Pump after each
        // injection lets the key state change before the next step.
        host::InjectKeyDown(VK_CONTROL), Pump();
        frame.SendKey(0x80000000 | VK_HOME);
        host::InjectKeyUp(VK_CONTROL), Pump();
        // Bytes 4 to 9, the word "editor"; the end position is not part of the selection.
        frame.SetSel(4, 10);
        frame.UpdateWindow();
        frame.GetEditor()->UpdateWindow();
        Pump();
        ExpectScreenGolden(&frame, "editor_ltr");
    }
}

} // namespace

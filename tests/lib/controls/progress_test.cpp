// The progress bar's scale, drawing and label, and the media interface's state checks.
#include "ctltest.h"
#include "ccprogrs.h"
#include "ccprgitm.h"
#include "ccmsg.h"

#include <functional>

namespace {

// The tests classify pixels by exact equality with these three, so they must stay distinct: a
// shade between kBack and kBar reads as '?' in a row string and fails the comparison.
const COLORREF kBack = RGB(250, 240, 200);
const COLORREF kBar = RGB(30, 90, 160);
const COLORREF kText = RGB(120, 0, 0);

// Row reads the window's own pixels and does not pump messages. Tests that call it straight after
// SetPos therefore also rely on SetPos having painted before it returns.
class ProgressTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        TestFonts();
        Pump();
    }
    // Pixels of the bar's middle row along its length, as 'B' (bar), '.' (back) or '?'.
    static std::string Row(CCProgress& bar)
    {
        const CCRect& rc = bar.GetBarRect();
        HDC hdc = ::GetDC(bar.m_hWnd);
        std::string s;
        int y = (rc.top + rc.bottom) / 2;
        // The right edge is exclusive, so the string has one character per pixel of the bar's
        // length and its length checks the layout too.
        for (int x = rc.left; x < rc.right; x++) {
            COLORREF c = GetPixel(hdc, x, y);
            s += c == kBar ? 'B' : c == kBack ? '.' : '?';
        }
        ::ReleaseDC(bar.m_hWnd, hdc);
        return s;
    }
    HostWindow parent;
};

TEST_F(ProgressTest, PositionRangeAndStepInTheCallersUnits)
{
    // The last three arguments are solid, reversed and horizontal. The second is the bar's
    // thickness across its length.
    CCProgress bar(CCProgress::kNoLabel, 10, 1, kText, kBack, kBar, NULL, 0, TRUE, FALSE, TRUE);
    // Create's rectangle counts its right and bottom pixels in: 10 to 109 makes 100 pixels. One
    // pixel is then one percent, or 10 of the 1000 position units.
    ASSERT_TRUE(bar.Create(0, CRect(10, 10, 109, 29), &parent, 1));   // 100 x 20
    Pump();
    bar.SetRange(0, 100);
    // Positions go in as caller's units and come out in thousandths of the range: 50 of 100 is
    // stored as 500. The return value is the position before the call, here the initial 0.
    EXPECT_EQ(0, bar.SetPos(50));
    EXPECT_EQ(500, bar.GetPos());
    EXPECT_EQ(std::string(50, 'B') + std::string(50, '.'), Row(bar));
    EXPECT_EQ(500, bar.SetPos(25));             // the previous position, scaled
    EXPECT_EQ(10, bar.SetStep(20));             // the previous step, in units
    // StepIt also returns the old position, 250. The step of 20 units adds 20 * 1000 / 100 = 200,
    // which gives 450.
    EXPECT_EQ(250, bar.StepIt());
    EXPECT_EQ(450, bar.GetPos());
    EXPECT_EQ(450, bar.OffsetPos(10));
    EXPECT_EQ(550, bar.GetPos());

    bar.SetRange(0, 400);                       // another scale: 2.5 per unit
    bar.SetPos(100);
    EXPECT_EQ(250, bar.GetPos());
    // An empty or reversed range leaves the previous one in force, so 200 is still measured
    // against 0 to 400 and gives 500.
    bar.SetRange(50, 50);                       // no scale: ignored
    bar.SetRange(60, 10);
    bar.SetPos(200);
    EXPECT_EQ(500, bar.GetPos());
    // With a lower bound of 100 the offset counts, not the value: (150 - 100) * 1000 / 100 = 500.
    bar.SetRange(100, 200);                     // a lower bound is counted from
    bar.SetPos(150);
    EXPECT_EQ(500, bar.GetPos());

    // Past the end is clamped for the picture and the position; a step at the end wraps.
    bar.SetRange(0, 100);
    bar.SetPos(250);
    EXPECT_EQ(1000, bar.GetPos());
    EXPECT_EQ(std::string(100, 'B'), Row(bar));
    bar.SetPos(-20);
    EXPECT_EQ(0, bar.GetPos());
    bar.SetPos(95);
    bar.SetStep(10);
    // 950 plus a step of 100 would be 1050, so this step stops at 1000. Only the next one,
    // starting from the end itself, goes back to 0.
    bar.StepIt();
    EXPECT_EQ(1000, bar.GetPos());
    EXPECT_EQ(1000, bar.StepIt());
    EXPECT_EQ(0, bar.GetPos());
}

TEST_F(ProgressTest, FillsFromEitherEndSolidOrInBlocks)
{
    struct Case { const char* pszWhat; BOOL bSolid, bReverse, bHorizontal; std::string want; };
    // 20 pixels long, 5 thick (blocks of 3 with 2-pixel gaps), at 60 percent: 12 filled.
    const Case cases[] = {
        {"solid", TRUE, FALSE, TRUE, "BBBBBBBBBBBB........"},
        {"solid reversed", TRUE, TRUE, TRUE, "........BBBBBBBBBBBB"},
        {"blocks", FALSE, FALSE, TRUE, "..BBB..BBB..BBB....."},
        {"blocks reversed", FALSE, TRUE, TRUE, ".....BBB..BBB..BBB.."},
        {"vertical solid", TRUE, FALSE, FALSE, "BBBBBBBBBBBB........"},
        {"vertical from the bottom", TRUE, TRUE, FALSE, "........BBBBBBBBBBBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CCProgress bar(CCProgress::kNoLabel, 5, 1, kText, kBack, kBar, NULL, 0, c.bSolid, c.bReverse,
                       c.bHorizontal);
        bar.Create(0, c.bHorizontal ? CRect(0, 0, 19, 9) : CRect(0, 0, 9, 19), &parent, 1);
        Pump();
        // No range is set here: the bar's initial scale already makes 60 mean 60 percent.
        bar.SetPos(60);
        std::string s;
        HDC hdc = ::GetDC(bar.m_hWnd);
        // The probe runs along the length at offset 4, which lies inside the 5-pixel bar of a
        // control 10 pixels across.
        for (int i = 0; i < 20; i++) {
            COLORREF clr = c.bHorizontal ? GetPixel(hdc, i, 4) : GetPixel(hdc, 4, i);
            s += clr == kBar ? 'B' : clr == kBack ? '.' : '?';
        }
        ::ReleaseDC(bar.m_hWnd, hdc);
        EXPECT_EQ(c.want, s);
    }
}

// The label takes 30 pixels at its own end and the bar keeps a margin of 4 at the other: for a
// left label on 200 pixels the bar runs from 30 to 196. A side that does not suit the orientation,
// such as top on a horizontal bar, gets an empty label and a margin at both ends. Across, the bar
// is centred: (20 - 10) / 2 = 5.
TEST_F(ProgressTest, LabelAreaByItsSide)
{
    struct Case { int nSide; BOOL bHorizontal; CRect bar, label; };
    const Case cases[] = {
        {CCProgress::kLabelLeft, TRUE, CRect(30, 5, 196, 15), CRect(0, 0, 30, 20)},
        {CCProgress::kLabelRight, TRUE, CRect(4, 5, 170, 15), CRect(170, 0, 200, 20)},
        {CCProgress::kLabelTop, TRUE, CRect(4, 5, 196, 15), CRect(0, 0, 0, 0)},
        {CCProgress::kLabelTop, FALSE, CRect(5, 30, 15, 196), CRect(0, 0, 20, 30)},
        {CCProgress::kLabelBottom, FALSE, CRect(5, 4, 15, 170), CRect(0, 170, 20, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.nSide);
        CCProgress bar(c.nSide, 10, 1, kText, kBack, kBar, NULL, 0, TRUE, FALSE, c.bHorizontal);
        bar.SetLabelSize(30, 4);
        bar.Create(0, c.bHorizontal ? CRect(0, 0, 199, 19) : CRect(0, 0, 19, 199), &parent, 1);
        EXPECT_EQ(c.bar, CRect(bar.GetBarRect()));
        EXPECT_EQ(c.label, CRect(bar.GetLabelRect()));
    }
}

TEST_F(ProgressTest, LabelShowsThePercentInTheFontsDigits)
{
    CCProgress bar(CCProgress::kLabelRight, 10, 1, kText, kBack, kBar, NULL, 0, TRUE, FALSE, TRUE);
    bar.SetLabelSize(40, 0);
    bar.Create(0, CRect(0, 0, 139, 19), &parent, 1);
    Pump();
    bar.SetPos(50);
    // The same bytes drawn by hand: digit d is code 15 + d, then the percent sign, code 1.
    CCFontInfo fi;
    TestFonts()->GetFont(1, &fi, false, 0);
    CWindowDC screen(NULL);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bm;
    // The bitmap is made from the screen DC because a fresh memory DC holds a monochrome bitmap,
    // and one compatible with that would lose the colours.
    bm.CreateCompatibleBitmap(&screen, 40, 20);
    CBitmap* pOldBm = mem.SelectObject(&bm);
    mem.FillSolidRect(0, 0, 40, 20, kBack);
    CFont* pOld = mem.SelectObject(fi.pFont);
    mem.SetTextColor(kText);
    mem.SetBkMode(TRANSPARENT);
    // For 50 percent the digit 5 is 15 + 5 = 0x14 and the digit 0 is 0x0F.
    mem.TextOut(0, 0, "\x14\x0F\x01", 3);
    HDC hdc = ::GetDC(bar.m_hWnd);
    int nDiffer = 0, nInk = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++) {
            COLORREF want = mem.GetPixel(x, y);
            nInk += want == kText;
            // The label occupies the last 40 of the control's 140 pixels, hence the offset of 100.
            nDiffer += GetPixel(hdc, 100 + x, y) != want;
        }
    ::ReleaseDC(bar.m_hWnd, hdc);
    // Both objects must be out of the DC before the locals go: bm is destroyed before mem, and GDI
    // does not delete a bitmap that is still selected.
    mem.SelectObject(pOld);
    mem.SelectObject(pOldBm);
    // Guards the comparison below, which two blank labels would also pass.
    EXPECT_GT(nInk, 10);
    EXPECT_EQ(0, nDiffer);
}

class TestItem : public CCProgressItemData {};

TEST_F(ProgressTest, AttachedBarTakesTheItemsScaleAndGivesItsPositionBack)
{
    CCProgress bar;
    bar.Create(0, CRect(0, 0, 9, 9), &parent, 1);
    TestItem item;
    item.rc = CCRect(10, 10, 110, 30);
    item.nLower = 0;
    item.nUpper = 200;
    item.nStep = 20;
    // Unlike the bounds and the step, the item's position is already in thousandths: 300 fills 30
    // of the 100 pixels, whatever the range.
    item.nPos = 300;
    item.clrBack = kBack;
    item.clrBar = kBar;
    bar.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    EXPECT_EQ(std::string(30, 'B') + std::string(70, '.'), Row(bar));
    bar.StepIt();                     // 20 units of 200: 100 more
    // The item's position is read only after the detach, which must have handed back 300 + 100 =
    // 400.
    bar.SendMessage(CCM_DETACH, 0, 0);
    EXPECT_EQ(400, item.nPos);
}

TEST(MediaInterface, RequestsInTheWrongStateAreRefusedWithTheirCodes)
{
    TestPlayer mm;
    struct Case { const char* pszWhat; std::function<BOOL()> request; DWORD dwCode; const char* pszText; };
    const Case cases[] = {
        {"play without input", [&] { return mm.Play(0); }, 0x70000004, "The Input should attach but not in playing mode"},
        {"value without input", [&] { return mm.SetValue1(3); }, 0x70000000, "No playing input is availbale"},
        {"pause when stopped", [&] { return mm.Pause(); }, 0x70000002, "No playing input is availbale"},
        {"stop without input", [&] { return mm.Stop(); }, 0x70000005, "No input availbale in playing or pause mode"},
        {"position without input", [&] { return mm.SetPosition(5); }, 0x70000003, "The Input should attach but not in playing mode"},
    };
    // One player serves the whole table: a refused request leaves it without input, so no case
    // depends on the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_FALSE(c.request());
        EXPECT_EQ(c.dwCode, mm.GetLastError());
        EXPECT_STREQ(c.pszText, mm.GetLastErrorText());
    }
    // This is the first code past the interface's own, which end at 0x70000005. Codes below that
    // block, like 7, get their text from the implementation.
    EXPECT_STREQ("Invalid Error ID", mm.GetErrorText(0x70000006));
    EXPECT_STREQ("Invalid Error ID", mm.GetErrorText(0xFFFFFFFF));
    EXPECT_STREQ("device error", mm.GetErrorText(7));
    mm.ClearError();
    EXPECT_EQ(42u, mm.GetLastError());     // no base error: the implementation's

    ASSERT_TRUE(mm.Attach("a", 1));
    EXPECT_FALSE(mm.Attach("b", 2));       // the first input stays
    EXPECT_EQ(0x70000001u, mm.GetLastError());
    EXPECT_EQ(CCSuperMM::kStopped, mm.GetState());
    EXPECT_TRUE(mm.Play(0));
    EXPECT_EQ(CCSuperMM::kPlaying, mm.GetState());
    EXPECT_TRUE(mm.SetPosition(9));        // playing: seek, then play from there
    EXPECT_TRUE(mm.Pause());
    EXPECT_EQ(CCSuperMM::kPaused, mm.GetState());
    EXPECT_TRUE(mm.Play(0));               // paused: resume
    // The refused second Attach has no entry because it never reached the implementation. Seeking
    // while playing shows as two calls, "seek" and "play9".
    EXPECT_EQ("attach play0 seek play9 resume ", mm.calls);

    TestPlayer failing;
    // With bOk at 0 the implementation itself fails, so the error reported is its own 42 and not
    // one of the 0x7000000x codes.
    failing.bOk = 0;
    EXPECT_FALSE(failing.Attach("x", 0));  // refused by the implementation: no input
    EXPECT_EQ(CCSuperMM::kNoInput, failing.GetState());
    EXPECT_EQ(42u, failing.GetLastError());
}

// The pair covers opposite settings in one picture: blocks filling from the right with the label
// on the left, and a solid bar filling from the left with the label on the right.
TEST_F(ProgressTest, LooksBothWays)
{
    Board board(220, 60);
    CCProgress rtl(CCProgress::kLabelLeft, 10, 1, kText, kBack, kBar, NULL, 0, FALSE, TRUE, TRUE);
    CCProgress ltr(CCProgress::kLabelRight, 10, 1, kText, kBack, kBar, NULL, 0, TRUE, FALSE, TRUE);
    rtl.SetLabelSize(40, 3);
    ltr.SetLabelSize(40, 3);
    rtl.Create(0, CRect(5, 5, 214, 24), &board, 1);
    ltr.Create(0, CRect(5, 32, 214, 51), &board, 2);
    Pump();
    rtl.SetPos(37);
    ltr.SetPos(64);
    ExpectGolden(&board, "progress");
}

} // namespace

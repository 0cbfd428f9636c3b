// The tooltip on the virtual clock: when a resting pointer shows it and where, what hides it,
// once per tool, placement at the screen's edges and the two fonts of a two-part text.
#include "ctltest.h"
#include "cctoltip.h"

namespace {

class ToolTipTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        TestFonts();
        owner.MoveWindow(0, 0, host::ScreenWidth(), host::ScreenHeight());
        ASSERT_TRUE(tip.Create(&owner));
        tip.AddTool(NULL, "first", CRect(0, 0, 100, 100), 1);
        tip.AddTool(NULL, "second", CRect(100, 0, 200, 100), 2);
        tip.SetDelayTime(1, 500);
        tip.SetDelayTime(2, 3000);
        Pump();
    }
    void Relay(UINT nMsg, int x, int y, HWND hWnd = NULL)
    {
        MSG msg = {};
        msg.hwnd = hWnd ? hWnd : owner.m_hWnd;
        msg.message = nMsg;
        msg.pt = OnScreen(&owner, x, y);
        msg.lParam = MAKELPARAM(x, y);
        tip.RelayEvent(&msg);
    }
    void Move(int x, int y) { Relay(WM_MOUSEMOVE, x, y); }
    CRect TipRect() { CRect rc; tip.GetWindowRect(&rc); return rc; }
    bool Visible() { return tip.IsWindowVisible() != FALSE; }

    HostWindow owner;
    CCToolTip tip {94, 0, 2, FALSE};
};

TEST_F(ToolTipTest, RestingShowsTheTipBesideThePointerAfterTheDelay)
{
    Move(40, 50);
    Tick(499);
    EXPECT_FALSE(Visible());
    Tick(1);
    ASSERT_TRUE(Visible());
    CPoint pt = OnScreen(&owner, 40, 50);
    EXPECT_EQ(pt.x - 1, TipRect().left);
    EXPECT_EQ(pt.y + 17, TipRect().top);
    // It stays for the show delay, then goes.
    Tick(2990);
    EXPECT_TRUE(Visible());
    Tick(10);
    EXPECT_FALSE(Visible());
}

TEST_F(ToolTipTest, MovingPointerNeverShowsIt)
{
    for (int i = 0; i < 50; i++) {
        Move(10 + i, 50);
        Tick(400);
        EXPECT_FALSE(Visible()) << "move " << i;
    }
    Tick(100);
    EXPECT_TRUE(Visible());
}

TEST_F(ToolTipTest, EachToolShowsOnceUntilThePointerLeavesIt)
{
    Move(40, 50);
    Tick(500);
    EXPECT_TRUE(Visible());
    Tick(3000);
    EXPECT_FALSE(Visible());
    Move(41, 50);                 // resting again on the same tool
    Tick(1000);
    EXPECT_FALSE(Visible());
    Move(150, 50);                // another tool
    Tick(500);
    EXPECT_TRUE(Visible());
    Move(40, 50);                 // going back hides it; the next move starts the first's wait
    EXPECT_FALSE(Visible());
    Tick(500);
    EXPECT_FALSE(Visible());
    Move(41, 50);
    Tick(500);
    EXPECT_TRUE(Visible());
    Move(300, 300);               // off every tool
    EXPECT_FALSE(Visible());
    Tick(1000);
    EXPECT_FALSE(Visible());
}

TEST_F(ToolTipTest, KeysAndButtonsHideItAndAHeldButtonStopsIt)
{
    Move(40, 50);
    Tick(500);
    ASSERT_TRUE(Visible());
    Relay(WM_KEYDOWN, 40, 50);
    EXPECT_FALSE(Visible());

    Relay(WM_LBUTTONDOWN, 300, 300);
    Move(150, 50);                // the button is held while the pointer comes to a tool
    Tick(2000);
    EXPECT_FALSE(Visible());
    Relay(WM_LBUTTONUP, 150, 50);
    Tick(2000);
    EXPECT_FALSE(Visible());      // only a move after the release starts the wait
    Move(151, 50);
    Tick(500);
    EXPECT_TRUE(Visible());

    tip.SetActive(FALSE);
    Move(40, 50);
    Tick(2000);
    EXPECT_FALSE(Visible());
}

TEST_F(ToolTipTest, PlacementKeepsTheTipOnTheScreen)
{
    int cx = host::ScreenWidth(), cy = host::ScreenHeight();
    tip.AddTool(NULL, "corner", NULL, 3);    // the whole owner: the screen
    struct Case { const char* pszWhat; int x, y; BOOL bAbove; };
    const Case cases[] = {
        {"right edge", cx - 5, 300, FALSE},
        {"bottom edge", 300, cy - 5, FALSE},
        {"above flag", 300, 300, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CCToolTip edge(94, 0, 2, c.bAbove);
        edge.Create(&owner);
        edge.AddTool(NULL, "a tip near the edge", NULL, 1);
        MSG msg = {};
        msg.hwnd = owner.m_hWnd;
        msg.message = WM_MOUSEMOVE;
        msg.pt = CPoint(c.x, c.y);
        edge.RelayEvent(&msg);
        Tick(50);
        CRect rc;
        edge.GetWindowRect(&rc);
        ASSERT_TRUE(edge.IsWindowVisible());
        if (c.x > cx / 2) {
            EXPECT_EQ(cx - 20, rc.right);
        } else {
            EXPECT_EQ(c.x - 1, rc.left);
        }
        if (c.y > cy / 2 || c.bAbove)
            EXPECT_EQ(c.y - (rc.Height() - 8) - 9, rc.top);
        else
            EXPECT_EQ(c.y + 17, rc.top);
    }
}

int Width(LPCSTR psz, int nFont, int nLang)
{
    CCFontInfo fi;
    TestFonts()->GetFont(nFont, &fi, false, nLang);
    CClientDC dc(NULL);
    CFont* pOld = dc.SelectObject(fi.pFont);
    int cx = dc.GetTextExtent(psz, (int)strlen(psz)).cx;
    dc.SelectObject(pOld);
    return cx;
}

TEST_F(ToolTipTest, PiecesAlternateBetweenTheTwoFonts)
{
    int nEnglish = Width("Setup", 0, 2), nRtl = Width("\xC7\xE4\xCA", 94, 0);
    struct Case { const char* pszText; int cxWant; };
    const Case cases[] = {
        {"Setup", nEnglish + 8},
        {"Setup\\\xC7\xE4\xCA", nEnglish + nRtl + 8},
        {"Setup\\\xC7\xE4\xCA\\Setup", 2 * nEnglish + nRtl + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        tip.ShowText(c.pszText, 100, 100);
        EXPECT_EQ(c.cxWant, TipRect().Width());
        tip.Reset();
    }
    // An English tip with a right-to-left part, and the other way round, away from the owner.
    owner.MoveWindow(0, 0, 300, 300);
    Pump();
    tip.ShowText("Setup\\" RTL_INSTALL_LTR, 600, 400);
    CCToolTip rtl(94, 0, 0, FALSE);
    rtl.Create(&owner);
    rtl.ShowText(RTL_INSTALL_LTR "\\Setup", 600, 450);
    ExpectGolden(&tip, "tooltip_ltr");
    ExpectGolden(&rtl, "tooltip_rtl");
}

// The fonts are made when the tip shows: a language or fonts set after Create (as a tab's window
// sets them when it attaches) are the ones the next text is measured in.
TEST_F(ToolTipTest, TheLastFontsAskedForAreTheOnesShown)
{
    int nEnglish = Width("Setup", 0, 2), nRtl = Width("\xC7\xE4\xCA", 94, 0);
    tip.ShowText("Setup\\\xC7\xE4\xCA", 100, 100);
    EXPECT_EQ(nEnglish + nRtl + 8, TipRect().Width());
    tip.Reset();
    // Language 0: the first piece in the right-to-left font, the second in the English one.
    tip.SetLanguage(0);
    tip.ShowText("\xC7\xE4\xCA\\Setup", 100, 100);
    EXPECT_EQ(nRtl + nEnglish + 8, TipRect().Width());
    tip.Reset();
    // Both numbers the English font's: the right-to-left piece is measured in font 0 too.
    tip.SetFonts(0, 0);
    tip.ShowText("Setup\\Setup", 100, 100);
    EXPECT_EQ(Width("Setup", 0, 0) + nEnglish + 8, TipRect().Width());
    EXPECT_NE(Width("Setup", 94, 0), Width("Setup", 0, 0));
}

// A tip with no text is never shown: not for a tool added without one (a key pad's key), nor
// for an empty text shown at once. The next tool with a text shows as usual.
TEST_F(ToolTipTest, ATipWithoutTextIsNeverShown)
{
    tip.AddTool(NULL, NULL, CRect(0, 100, 100, 200), 3);
    tip.AddTool(NULL, "", CRect(100, 100, 200, 200), 4);
    for (CPoint pt : {CPoint(50, 150), CPoint(150, 150)}) {
        Move(pt.x, pt.y);
        Tick(600);
        EXPECT_FALSE(Visible()) << pt.x;
    }
    Move(50, 50);
    Tick(500);
    EXPECT_TRUE(Visible());
    tip.Reset();
    for (const char* psz : {"", (const char*)NULL}) {
        tip.ShowText("first", 100, 100);
        tip.ShowText(psz, 100, 100);
        EXPECT_FALSE(Visible());
        EXPECT_FALSE(tip.IsShown());
    }
}

TEST_F(ToolTipTest, LongAndManyPieceTextsAreCut)
{
    int nOne = Width("x", 0, 2), nOneRtl = Width("x", 94, 0);
    std::string strLong(2000, 'x');
    tip.ShowText(strLong.c_str(), 0, 0);
    EXPECT_EQ(499 * nOne + 8, TipRect().Width());
    tip.Reset();
    // Twelve pieces: the last two are dropped.
    std::string strMany;
    for (int i = 0; i < 12; i++)
        strMany += i ? "\\x" : "x";
    tip.ShowText(strMany.c_str(), 0, 0);
    EXPECT_EQ(5 * nOne + 5 * nOneRtl + 8, TipRect().Width());
    tip.Reset();
}

TEST_F(ToolTipTest, ToolRecordsAreFoundByWindowAndIdFirstMatchWinning)
{
    EXPECT_EQ(2, tip.GetToolCount());
    tip.AddTool(NULL, "again", CRect(0, 0, 100, 100), 1);
    tip.UpdateTipText("changed", NULL, 1);    // the first record with id 1
    tip.SetToolRect(CRect(0, 0, 10, 10), NULL, 1);
    Move(50, 50);                              // outside the first record, inside the third
    Tick(500);
    ASSERT_TRUE(Visible());
    int cxAgain = TipRect().Width();
    Move(300, 300);
    Move(5, 5);
    Tick(500);
    EXPECT_EQ(Width("changed", 0, 2) + 8, TipRect().Width());
    EXPECT_EQ(Width("again", 0, 2) + 8, cxAgain);
    tip.DelTool(NULL, 1);                      // the first goes; the text it pointed at too
    EXPECT_EQ(2, tip.GetToolCount());
    tip.DelTool(&owner, 9);                    // no such tool
    EXPECT_EQ(2, tip.GetToolCount());
    Move(300, 300);
    Move(5, 5);
    Tick(500);
    EXPECT_EQ(Width("again", 0, 2) + 8, TipRect().Width());
    EXPECT_EQ(-1, tip.GetDelayTime(4));
    EXPECT_EQ(500, tip.GetDelayTime(1));
}

// A tool's text changed, or its tool removed, while the pointer rests on it: the waiting show
// takes the new text, or shows nothing, never an empty frame for the text that was freed.
TEST_F(ToolTipTest, ATextChangedWhileTheShowWaitsIsTheOneShown)
{
    Move(40, 50);
    Tick(200);
    tip.UpdateTipText("first, changed", NULL, 1);
    Tick(300);
    ASSERT_TRUE(Visible());
    EXPECT_EQ(Width("first, changed", 0, 2) + 8, TipRect().Width());
    Move(150, 50);                // hides it
    Move(151, 50);                // the second tool's wait starts
    Tick(200);
    tip.DelTool(NULL, 2);
    Tick(300);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(tip.IsShown());
}

} // namespace

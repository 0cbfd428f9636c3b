// The tab panel's help mode, the radio strip's grid, changes and animation, and the fader's
// steps to its own end.
#include "ctltest.h"
#include "cctabwin.h"
#include "ccradbtn.h"
#include "ccraditm.h"
#include "ccfadwnd.h"
#include "cctoltip.h"
#include "ccmsg.h"
#include "cchelp.h"
#include "cchptpar.h"
#include "../../support/helpfile.h"

#include <cstdio>
#include <unistd.h>
#include <functional>
#include <memory>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace panel_test {

namespace {

// A tab container with two captions (20 pixels high, 50 wide, from the left) over a page with
// one element of help id -7 and one of id 12.
class TestTab : public CCTabPanelData {
public:
    void Draw(CDC* pDC) override { nDraws++; pDC->FillSolidRect(0, 0, rc.Width(), rc.Height(), RGB(200, 210, 230)); }
    int HitTest(int x, int y) override
    {
        x -= rc.left;
        y -= rc.top;
        if (y < 20)
            return x < 100 ? 1000 + x / 50 : kNoElement;
        if (x < 50)
            return -7;
        if (x < 100)
            return 12;
        return kNoElement;
    }
    BOOL SelectPageAt(int x, int y) override
    {
        if (y >= 20 || x >= 100 || x / 50 == nPage)
            return FALSE;
        nPage = x / 50;
        return TRUE;
    }
    void Inform(UINT nCode) override { codes.push_back(nCode); }
    BOOL IsEnabled() override { return TRUE; }
    BOOL IsVisible() override { return TRUE; }
    int nPage = 0;
    int nDraws = 0;
    std::vector<UINT> codes;
};

class PanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        TestFonts();
        g_pToolTip = &tip;
        tip.Create(&parent);
        tab.rc = CCRect(10, 10, 210, 110);
        pPanel.reset(new CCTabWin);             // made after the global tip, as it must be
        Panel().Create(0, CRect(0, 0, 5, 5), &parent, 1);
        Panel().SendMessage(CCM_ATTACH, 0, (LPARAM)&tab);
        Pump();
    }
    void TearDown() override
    {
        pPanel.reset();
        g_pHelp = NULL;
        g_pToolTip = NULL;
        ReleaseCapture();
        Pump();
    }
    void Press(int x, int y) { Tick(1000); CPoint p = OnScreen(&Panel(), x, y); host::InjectMouseMove(p.x, p.y); host::InjectMouseDown(p.x, p.y); Pump(); }
    void Release(int x, int y) { CPoint p = OnScreen(&Panel(), x, y); host::InjectMouseUp(p.x, p.y); Pump(); }

    HostWindow parent;
    CCToolTip tip {94, 0, 2, FALSE};
    TestTab tab;
    std::unique_ptr<CCTabWin> pPanel;
    CCTabWin& Panel() { return *pPanel; }
};

TEST_F(PanelTest, AttachGivesTheGlobalTipItsDelays)
{
    CCTabWin::SetToolTipDelays(300, 4000, 900);
    Panel().SendMessage(CCM_ATTACH, 0, (LPARAM)&tab);
    EXPECT_EQ(300, tip.GetDelayTime(1));
    EXPECT_EQ(4000, tip.GetDelayTime(2));
    EXPECT_EQ(900, tip.GetDelayTime(3));
    CRect rc;
    Panel().GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    EXPECT_EQ(CRect(10, 10, 210, 110), rc);
    CCTabWin::SetToolTipDelays(700, 8000, 1000);
}

TEST_F(PanelTest, CaptionClicksRepaintOnlyWhenThePageChanges)
{
    tab.nDraws = 0;
    Press(20, 5);                      // the current page's caption
    Release(20, 5);
    EXPECT_EQ(0, tab.nDraws);
    Press(70, 5);
    Release(70, 5);
    EXPECT_EQ(1, tab.nPage);
    EXPECT_EQ(1, tab.nDraws);
    EXPECT_EQ(nullptr, GetCapture());
}

// The help file of the panel's page: the start topic, topic 7 and popup topic 12.
std::string PanelHelpFile()
{
    std::string strHost = std::string(testing::TempDir()) + "panel_" + std::to_string(getpid()) + ".hlp";
    std::string bytes = helpfile::HelpFile(
        {"\\G\\002Start", "\\G\\002About the element", "\\G\\002A popup about the other one"},
        {{1000, 1000, 1000, 0, 1}, {7, 7, 7, 1, 1}, {12, 12, 12, 2, 1}});
    FILE* f = fopen(strHost.c_str(), "wb");
    EXPECT_NE(nullptr, f);
    if (f) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return strHost;
}

// The topic of the popup's view, which holds the mouse capture while the popup runs.
long PopupTopicShown()
{
    CCView* pView = dynamic_cast<CCView*>(CWnd::FromHandlePermanent(GetCapture()));
    CCHprTxtParag* pReader = pView ? dynamic_cast<CCHprTxtParag*>(pView->GetSource()) : NULL;
    return pReader ? pReader->GetCurTopic() : -1;
}

TEST_F(PanelTest, HelpModeOpensTheApplicationsHelpOnTheElementClicked)
{
    std::string strHost = PanelHelpFile();
    std::string strFile = "Z:" + strHost;
    for (char& ch : strFile)
        if (ch == '/')
            ch = '\\';
    CCHelp help(102, strFile.c_str(), CRect(0, 0, 300, 200), NULL, HB_NEXT | HB_EXIT, 2, "Help", 0);
    g_pHelp = &help;
    // A press in help mode that opens a modal window, which the script's steps see and end.
    auto PressInHelpMode = [&](host::Script& s, int x, int y) {
        s.End();
        host::StartScript(s);
        Panel().BeginHelpMode();
        Press(x, y);
        helpfile::EndScript();
    };

    // An element of help id -7: the help window opens (modally) on topic 7.
    long nShown = -1;
    host::Script s;
    s.Do([&] {
        nShown = help.m_hWnd ? help.GetReader()->GetCurTopic() : -1;
        help.EndDialog(IDCANCEL);
    });
    PressInHelpMode(s, 20, 50);
    EXPECT_EQ(7, nShown);
    EXPECT_EQ(0, Panel().GetHelpMode());
    Release(20, 50);

    // An element of help id 12: a popup on topic 12 under the cursor, closed by a click away.
    nShown = -1;
    CPoint ptCursor = OnScreen(&Panel(), 70, 50);
    CRect rcPopup;
    host::Script p;
    p.Do([&] {
        nShown = PopupTopicShown();
        if (CWnd* pCapture = CWnd::GetCapture())
            pCapture->GetParent()->GetWindowRect(&rcPopup);
    });
    p.Click(1000, 740);
    PressInHelpMode(p, 70, 50);
    EXPECT_EQ(12, nShown);
    EXPECT_EQ(ptCursor.y, rcPopup.top) << "under the cursor (line height 0)";
    EXPECT_TRUE(rcPopup.left < ptCursor.x && ptCursor.x < rcPopup.right);
    EXPECT_EQ(7, help.GetReader()->GetCurTopic()) << "a popup leaves the help's own topic";
    Release(70, 50);

    // Empty space: the container hears event 1 and help mode lasts until the button comes up.
    tab.codes.clear();
    Panel().BeginHelpMode();
    Press(150, 50);
    EXPECT_EQ(std::vector<UINT>{1}, tab.codes);
    EXPECT_EQ(1, Panel().GetHelpMode());
    Release(150, 50);
    EXPECT_EQ(0, Panel().GetHelpMode());
    EXPECT_EQ(0, tab.nPage);       // nothing acted on

    // Without a help window a click on an element only ends help mode.
    g_pHelp = NULL;
    Panel().BeginHelpMode();
    Press(20, 50);
    EXPECT_EQ(0, Panel().GetHelpMode());
    Release(20, 50);
    remove(strHost.c_str());
}

class Listener : public HostWindow {
public:
    std::vector<int> changes;
    std::function<void()> onChange;

protected:
    afx_msg LRESULT OnRadio(WPARAM, LPARAM lParam)
    {
        changes.push_back(((CCRadioBtn*)lParam)->GetCurItem());
        if (onChange)
            onChange();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Listener, HostWindow)
    ON_MESSAGE(CCM_RADIOCHANGE, OnRadio)
END_MESSAGE_MAP()

// An image whose frames are distinct colours, selected by SetFrame.
class FramedImage : public CCImage {
public:
    FramedImage(int cx, int cy, int nFrames) : cx(cx), cy(cy), nFrames(nFrames) { SetFrame(0); }
    short GetFrameCount() override { return (short)nFrames; }
    void SetFrame(int n) override
    {
        nShown = n;
        frames.push_back(n);
        FillImage(*this, cx, cy, RGB(250, 200 - 20 * n, 100));
    }
    int cx, cy, nFrames, nShown = 0;
    std::vector<int> frames;
};

class RadioTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        TestFonts();
    }
    void Click(CWnd* pWnd, int x, int y) { Tick(1000); CPoint p = OnScreen(pWnd, x, y); host::InjectClick(p.x, p.y); Pump(); }
    Listener parent;
};

TEST_F(RadioTest, ClicksSelectByColumnMirroredRightToLeft)
{
    FramedImage strip(120, 40, 6);
    struct Case { BOOL bRtl; int x, y; int nWant; };
    const Case cases[] = {
        {TRUE, 5, 5, 2},       // the leftmost column is the last option of the row
        {TRUE, 115, 5, 0},
        {TRUE, 5, 30, 5},
        {FALSE, 5, 5, 0},
        {FALSE, 115, 30, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bRtl ? "rtl" : "ltr") << " at " << c.x << "," << c.y);
        CCRadioBtn radio(&strip, &strip, 6, 2, 3, c.bRtl, 1, FALSE, FALSE);
        radio.Create(0, CRect(10, 10, 130, 50), &parent, 1);
        radio.AddInformWnd(&parent);
        radio.SetCurItem(c.nWant == 1 ? 3 : 1, FALSE);
        parent.changes.clear();
        Click(&radio, c.x, c.y);
        EXPECT_EQ(c.nWant, radio.GetCurItem());
        EXPECT_EQ(std::vector<int>{c.nWant}, parent.changes);
        EXPECT_EQ(c.nWant, strip.nShown);            // the strip shows the option's frame
        if (c.bRtl && c.nWant == 0)
            EXPECT_EQ(CRect(83, -1, 123, 19), radio.GetOptionRect(0));
    }
}

// A quick second click selects as the first did: in cycle mode it goes on to the next option.
TEST_F(RadioTest, AQuickSecondClickSelectsAgain)
{
    FramedImage strip(120, 40, 3);
    CCRadioBtn radio(&strip, &strip, 3, 1, 3, FALSE, 1, TRUE, FALSE);
    radio.Create(0, CRect(10, 10, 130, 50), &parent, 1);
    radio.AddInformWnd(&parent);
    parent.changes.clear();
    Click(&radio, 20, 20);
    Tick(100);
    CPoint p = OnScreen(&radio, 20, 20);
    host::InjectClick(p.x, p.y);
    Pump();
    EXPECT_EQ(std::vector<int>({1, 2}), parent.changes);
    EXPECT_EQ(2, radio.GetCurItem());
}

TEST_F(RadioTest, RefusedAndQuietChangesRaiseNothing)
{
    CCRadioBtn radio(NULL, NULL, 4, 1, 4, TRUE, 1, FALSE, FALSE);
    radio.Create(0, CRect(0, 0, 120, 20), &parent, 1);
    radio.AddInformWnd(&parent);
    for (int n : {-1, 0, 4, 100})
        radio.SetCurItem(n, TRUE);
    EXPECT_TRUE(parent.changes.empty());
    EXPECT_EQ(0, radio.GetCurItem());
    radio.SetCurItem(2, FALSE);
    EXPECT_TRUE(parent.changes.empty());
    EXPECT_EQ(2, radio.GetCurItem());
    // A change made by a listener is made but told to nobody.
    parent.onChange = [&] { radio.SetCurItem(3, TRUE); };
    radio.SetCurItem(1, TRUE);
    EXPECT_EQ(std::vector<int>{1}, parent.changes);
    EXPECT_EQ(3, radio.GetCurItem());

    // Cycle mode takes the next option, round to the first.
    CCRadioBtn cycle(NULL, NULL, 3, 1, 3, FALSE, 1, TRUE, FALSE);
    cycle.Create(0, CRect(0, 30, 120, 50), &parent, 2);
    std::vector<int> seen;
    for (int i = 0; i < 4; i++) {
        Click(&cycle, 5, 5);
        seen.push_back(cycle.GetCurItem());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0, 1}), seen);

    // No grid: nothing to lay out or hit, and no division by zero.
    CCRadioBtn flat(NULL, NULL, 3, 0, 0, FALSE, 1, FALSE, FALSE);
    flat.Create(0, CRect(0, 60, 120, 80), &parent, 3);
    flat.AddOption("a");
    flat.Invalidate();
    Pump();
    Click(&flat, 5, 5);
    EXPECT_EQ(0, flat.GetCurItem());
}

TEST_F(RadioTest, AnimatedSwitchStepsItsFramesUpAndBackDown)
{
    FramedImage strip(60, 20, 5);
    CCRadioBtn radio(&strip, &strip, 7, 1, 1, FALSE, 1, TRUE, TRUE);
    radio.Create(0, CRect(0, 0, 60, 20), &parent, 1);
    strip.frames.clear();
    radio.SetCurItem(1, FALSE);
    for (int i = 0; i < 10; i++)
        Tick(40);
    radio.SetCurItem(0, FALSE);
    for (int i = 0; i < 10; i++)
        Tick(40);
    // Each image of the pair gets each frame: the strip is both of them here.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0}), strip.frames);
    EXPECT_EQ(0, radio.GetFrame());
}

class RadioItem : public CCRadioItemData {
public:
    void Inform() override { nInforms++; }
    int nInforms = 0;
};

TEST_F(RadioTest, AttachedStripWritesEveryChangeIntoItsItem)
{
    RadioItem item;
    item.nOptionCount = 3;
    item.nColumns = 3;
    item.nRows = 1;
    item.bRtl = FALSE;
    item.nCurItem = 2;
    item.bNotify = TRUE;
    item.rc = CCRect(0, 0, 90, 20);
    CCRadioBtn radio;
    radio.Create(0, CRect(0, 0, 5, 5), &parent, 1);
    radio.AddInformWnd(&parent);
    radio.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    EXPECT_EQ(2, radio.GetCurItem());
    EXPECT_EQ(1, item.nInforms);      // the item's notify setting
    Click(&radio, 5, 5);
    EXPECT_EQ(0, item.nCurItem);
    EXPECT_EQ(2, item.nInforms);
    EXPECT_TRUE(parent.changes.empty());
}

TEST_F(RadioTest, LooksBothWays)
{
    Board board(250, 60);
    CCImage strip, focus;
    BevelImage(strip, 240, 24, RGB(210, 215, 225));
    BevelImage(focus, 240, 24, RGB(190, 205, 235));
    CCRadioBtn ltr(&strip, &focus, 3, 1, 3, FALSE, 13, FALSE, FALSE);
    ScopedLanguage farsi(0);                     // the strip takes its font in the language
    CCRadioBtn rtl(&strip, &focus, 3, 1, 3, TRUE, 1, FALSE, FALSE);
    ltr.Create(0, CRect(5, 5, 245, 29), &board, 1);
    rtl.Create(0, CRect(5, 32, 245, 56), &board, 2);
    for (LPCSTR psz : {"Typical", "Custom", "Minimal"})
        ltr.AddOption(psz);
    for (LPCSTR psz : {RTL_YES_LTR, RTL_NO_LTR, RTL_HELP_LTR})   // from the right
        rtl.AddOption(psz);
    ltr.SetColors(clrBlack, clrGray);
    rtl.SetColors(clrBlack, clrGray);
    ltr.SetCurItem(1, FALSE);
    rtl.SetCurItem(2, FALSE);
    rtl.SetFocus();
    Pump();
    ExpectGolden(&board, "radio");
}

// Every UpdateLayeredWindow call, by its alpha.
std::vector<int>& Alphas()
{
    static std::vector<int> v;
    return v;
}
BOOL WINAPI RecordLayered(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION* pBlend, DWORD)
{
    Alphas().push_back(pBlend->SourceConstantAlpha);
    return TRUE;
}

int g_nLiveFaders = 0;
class CountedFader : public CCFaderWnd {
public:
    CountedFader(CWnd* p, int nMs, BYTE by) : CCFaderWnd(p, nMs, by) {}
    static CountedFader* Make(CWnd* p, int nMs, BYTE by)
    {
        g_nLiveFaders++;
        return new CountedFader(p, nMs, by);
    }
protected:
    ~CountedFader() override { g_nLiveFaders--; }
};

class FaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        pfnReal = host::FindExport(host::FindExportModule("USER32.DLL"), "UpdateLayeredWindow");
        host::RegisterExport("USER32.DLL", "UpdateLayeredWindow", (FARPROC)(void (*)())RecordLayered);
        Alphas().clear();
        g_nLiveFaders = 0;
    }
    void TearDown() override
    {
        host::RegisterExport("USER32.DLL", "UpdateLayeredWindow", pfnReal);
        host::UnhideAllExports();
    }
    FARPROC pfnReal = nullptr;
    HostWindow source;
};

TEST_F(FaderTest, AlphaFallsByFiveEachTickThenTheFaderIsGone)
{
    CountedFader::Make(&source, 510, 255);      // 51 steps of 10 ms
    EXPECT_EQ(1, g_nLiveFaders);
    ASSERT_EQ(std::vector<int>{255}, Alphas());
    Tick(9);
    EXPECT_EQ(1u, Alphas().size());
    for (int i = 1; i <= 51; i++) {
        Tick(1);
        Tick(9);
        ASSERT_EQ((size_t)i + 1, Alphas().size());
        EXPECT_EQ(255 - 5 * i, Alphas().back());
    }
    EXPECT_EQ(1, g_nLiveFaders);                // at 0: one more tick to go
    Tick(10);
    EXPECT_EQ(0, g_nLiveFaders);
    EXPECT_EQ(52u, Alphas().size());
}

TEST_F(FaderTest, CoversTheSourceAndTakesACopyOfItsRegion)
{
    source.MoveWindow(40, 30, 120, 80);
    HRGN hRound = CreateEllipticRgn(0, 0, 120, 80);
    source.SetWindowRgn(hRound, TRUE);               // the source owns it now
    CountedFader::Make(&source, 100, 50);
    HWND hFader = FindWindow("STATIC", "");
    ASSERT_NE(nullptr, hFader);
    CRect rc;
    ::GetWindowRect(hFader, &rc);
    EXPECT_EQ(CRect(40, 30, 160, 110), rc);
    EXPECT_EQ(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
              (DWORD)GetWindowLong(hFader, GWL_EXSTYLE) & 0x800A8);
    HRGN hCopy = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(COMPLEXREGION, GetWindowRgn(hFader, hCopy));
    EXPECT_FALSE(PtInRegion(hCopy, 1, 1));           // a corner outside the ellipse
    EXPECT_TRUE(PtInRegion(hCopy, 60, 40));
    DeleteObject(hCopy);
    for (int i = 0; i < 11; i++)                     // ten steps of 10 ms, then gone
        Tick(10);
    EXPECT_EQ(0, g_nLiveFaders);
    EXPECT_FALSE(::IsWindow(hFader));
    HRGN hSource = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, GetWindowRgn(source.m_hWnd, hSource));   // the source keeps its own
    DeleteObject(hSource);
}

TEST_F(FaderTest, NothingToFadeOrNoLayeredWindowsEndsAtOnce)
{
    for (BYTE by : {0, 1, 4}) {
        CountedFader::Make(&source, 100, by);   // no steps: no timer, no division
        Pump();
        EXPECT_EQ(0, g_nLiveFaders) << int(by);
    }
    host::HideExport("USER32.DLL", "UpdateLayeredWindow");
    CountedFader::Make(&source, 100, 255);
    Pump();
    EXPECT_EQ(0, g_nLiveFaders);
    EXPECT_TRUE(Alphas().empty());
}

} // namespace

} // namespace panel_test

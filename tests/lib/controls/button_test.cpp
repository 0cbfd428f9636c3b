// The button: which press and release give which events, the keys, the looks with their
// transitions on the timer, the mask drawing, form items and the player.
#include "ctltest.h"
#include "ccbutton.h"
#include "ccbtnitm.h"
#include "ccstatic.h"
#include "ccmsg.h"

#include <algorithm>

namespace {

const COLORREF kNormal = RGB(200, 40, 40);
const COLORREF kFocus = RGB(40, 200, 40);
const COLORREF kPressed = RGB(40, 40, 200);

struct Heard {
    WPARAM nEvent;
    LPARAM lParam;
};

// A window that notes every CCM_BUTTONCOMMAND.
class Listener : public HostWindow {
public:
    std::vector<WPARAM> Events()
    {
        std::vector<WPARAM> v;
        for (const Heard& h : heard)
            v.push_back(h.nEvent);
        heard.clear();
        return v;
    }
    std::vector<Heard> heard;

protected:
    afx_msg LRESULT OnButton(WPARAM wParam, LPARAM lParam)
    {
        heard.push_back({wParam, lParam});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Listener, HostWindow)
    ON_MESSAGE(CCM_BUTTONCOMMAND, OnButton)
END_MESSAGE_MAP()

struct Faces {
    Faces()
    {
        FillImage(normal, 60, 24, kNormal);
        FillImage(focus, 60, 24, kFocus);
        FillImage(pressed, 60, 24, kPressed);
    }
    CCImage normal, focus, pressed;
};

typedef std::vector<WPARAM> Events;

class ButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        TestFonts();
        button.Create(0, CRect(20, 20, 80, 44), &parent, 201);
        button.AddInformWnd(&parent, 0xFFFF);
        Pump();
    }
    void TearDown() override
    {
        ReleaseCapture();
        button.DestroyWindow();
        Pump();
    }
    CPoint At(int x, int y) { return OnScreen(&button, x, y); }
    // Presses are a second apart, so none is taken for a double click.
    void Down(int x, int y) { Tick(1000); CPoint p = At(x, y); host::InjectMouseMove(p.x, p.y); host::InjectMouseDown(p.x, p.y); Pump(); }
    void Up(int x, int y) { CPoint p = At(x, y); host::InjectMouseMove(p.x, p.y); host::InjectMouseUp(p.x, p.y); Pump(); }
    COLORREF Face() { HDC h = ::GetDC(button.m_hWnd); COLORREF c = GetPixel(h, 30, 12); ::ReleaseDC(button.m_hWnd, h); return c; }

    Listener parent;
    Faces faces;
    CCButton button {&faces.normal, &faces.focus, &faces.pressed, NULL, -1, clrBlack, clrWhite, 1, 1, 0, FALSE, 2};
};

TEST_F(ButtonTest, PressAndReleaseInsideClickReleaseOutsideOnlyPresses)
{
    CRgn rgnLeftHalf;
    rgnLeftHalf.CreateRectRgn(0, 0, 30, 24);
    struct Case { const char* pszWhat; int xUp, yUp; bool bRegion; Events want; };
    const Case cases[] = {
        {"inside", 10, 10, false, {1, 2}},
        {"outside the client area", 70, 10, false, {1}},
        {"above the client area", 10, -3, false, {1}},
        {"inside the hit region", 10, 10, true, {1, 2}},
        {"in the client area, outside the hit region", 40, 10, true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        button.SetHitRegion(c.bRegion ? &rgnLeftHalf : NULL);
        Down(10, 10);
        EXPECT_EQ(Events{1}, parent.Events());   // the press is told at once
        EXPECT_EQ(kPressed, Face());
        Up(c.xUp, c.yUp);
        EXPECT_EQ(Events(c.want.begin() + 1, c.want.end()), parent.Events());
        EXPECT_EQ(kFocus, Face());               // released, focused
        EXPECT_EQ(nullptr, GetCapture());
    }
    // The event carries the button itself.
    Down(10, 10);
    ASSERT_EQ(1u, parent.heard.size());
    EXPECT_EQ((LPARAM)&button, parent.heard[0].lParam);
    Up(10, 10);
}

// A second click within the double-click time, at or near the first one's place, is a press and
// a click like the first (the window class sends it as a double click).
TEST_F(ButtonTest, AQuickSecondClickIsAClickToo)
{
    const struct { DWORD dwApart; int dx; } cases[] = {{50, 0}, {150, 1}, {400, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dwApart << " ms apart, " << c.dx << " px");
        Down(10, 10);
        Up(10, 10);
        Tick(c.dwApart);
        CPoint p = At(10 + c.dx, 10);
        host::InjectMouseMove(p.x, p.y);
        host::InjectMouseDown(p.x, p.y);
        Pump();
        EXPECT_EQ(kPressed, Face());
        host::InjectMouseUp(p.x, p.y);
        Pump();
        EXPECT_EQ((Events{1, 2, 1, 2}), parent.Events());
        EXPECT_EQ(kFocus, Face());
        EXPECT_EQ(nullptr, GetCapture());
    }
}

TEST_F(ButtonTest, KeysPressClickAndReportArrowsWithoutModifiers)
{
    button.SetFocus();
    Pump();
    struct Case { const char* pszWhat; std::vector<UINT> held; UINT vk; Events want; };
    const Case cases[] = {
        {"Space", {}, VK_SPACE, {1, 2}},
        {"Return", {}, VK_RETURN, {1, 2}},
        {"Left", {}, VK_LEFT, {8}},
        {"Right", {}, VK_RIGHT, {16}},
        {"Up", {}, VK_UP, {32}},
        {"Down", {}, VK_DOWN, {4}},
        {"Ctrl+Left", {VK_CONTROL}, VK_LEFT, {}},
        {"Shift+Down", {VK_SHIFT}, VK_DOWN, {}},
        {"Alt+Up", {VK_MENU}, VK_UP, {}},
        {"a letter", {}, 'A', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        for (UINT vk : c.held)
            host::InjectKeyDown(vk);
        host::InjectKeyDown(c.vk);
        Pump();
        if (c.vk == VK_SPACE || c.vk == VK_RETURN) {
            EXPECT_EQ(Events{1}, parent.Events());   // down presses, up clicks
            EXPECT_EQ(kPressed, Face());
        }
        host::InjectKeyUp(c.vk);
        for (UINT vk : c.held)
            host::InjectKeyUp(vk);
        Pump();
        Events got = parent.Events();
        Events want = c.want;
        if (c.vk == VK_SPACE || c.vk == VK_RETURN)
            want = {2};
        EXPECT_EQ(want, got);
        EXPECT_EQ(kFocus, Face());
    }
}

TEST_F(ButtonTest, HoverTakesTheFocusOnlyWhenAsked)
{
    CButton other;
    other.Create("other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(100, 20, 160, 44), &parent, 202);
    for (BOOL bHover : {FALSE, TRUE}) {
        SCOPED_TRACE(bHover ? "focus on hover" : "no focus on hover");
        other.SetFocus();
        Pump();
        EXPECT_EQ(kNormal, Face());
        button.SetFocusOnHover(bHover);
        CPoint p = At(10, 10);
        host::InjectMouseMove(p.x, p.y);
        Pump();
        EXPECT_EQ(bHover ? kFocus : kNormal, Face());
        EXPECT_EQ(bHover ? (CWnd*)&button : (CWnd*)&other, CWnd::GetFocus());
    }
    other.SetFocus();
    Pump();
    EXPECT_EQ(kNormal, Face());
    EXPECT_TRUE(parent.Events().empty());
}

TEST_F(ButtonTest, TransitionsStepThroughTheirFramesAndEndInTheirStillLook)
{
    const COLORREF r1 = RGB(1, 0, 0), r2 = RGB(2, 0, 0), r3 = RGB(3, 0, 0);
    AnimImage toFocus(60, 24, {RGB(10, 0, 0), RGB(11, 0, 0), RGB(12, 0, 0)});
    AnimImage toNormal(60, 24, {RGB(20, 0, 0), RGB(21, 0, 0)});
    AnimImage toPressed(60, 24, {RGB(30, 0, 0), RGB(31, 0, 0)});
    AnimImage release(60, 24, {r1, r2, r3});
    CButton other;
    other.Create("other", WS_CHILD | WS_VISIBLE, CRect(100, 20, 160, 44), &parent, 202);
    other.SetFocus();
    Pump();
    button.SetTransitionImages(&toFocus, &toNormal, &toPressed, &release);

    struct Step { const char* pszWhat; int nLook; std::vector<COLORREF> frames; int nStill; COLORREF still; };
    const Step steps[] = {
        {"focus", CCButton::kToFocus, {RGB(10, 0, 0), RGB(11, 0, 0), RGB(12, 0, 0)}, CCButton::kFocus, kFocus},
        {"press", CCButton::kToPressed, {RGB(30, 0, 0), RGB(31, 0, 0)}, CCButton::kPressed, kPressed},
        {"release", CCButton::kRelease, {r1, r2, r3}, CCButton::kFocus, kFocus},
        {"blur", CCButton::kToNormal, {RGB(20, 0, 0), RGB(21, 0, 0)}, CCButton::kNormal, kNormal},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pszWhat);
        if (s.nLook == CCButton::kToFocus)
            button.SetFocus();
        else if (s.nLook == CCButton::kToPressed)
            Down(10, 10);
        else if (s.nLook == CCButton::kRelease)
            Up(10, 10);
        else
            other.SetFocus();
        Pump();
        EXPECT_EQ(s.nLook, button.GetState());
        EXPECT_EQ(s.frames[0], Face());      // rewound to its first frame
        for (size_t i = 1; i < s.frames.size(); i++) {
            Tick(10);
            EXPECT_EQ(s.frames[i], Face()) << "frame " << i;
        }
        EXPECT_EQ(s.nLook, button.GetState());   // the last frame shows once
        Tick(10);
        EXPECT_EQ(s.nStill, button.GetState());
        EXPECT_EQ(s.still, Face());
        Tick(50);                                // a still look stops the timer
        EXPECT_EQ(s.nStill, button.GetState());
    }
    EXPECT_EQ((Events{1, 2}), parent.Events());
}

TEST_F(ButtonTest, MaskIsAndedAndTheFaceOrredOverIt)
{
    // The mask is black on the left half and magenta on the right; the face is dark green.
    CCImage mask, face;
    mask.Create(60, 24, 24, 0);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 60; x++)
            mask.SetPixelColor(x, y, x < 30 ? RGB(0, 0, 0) : RGB(255, 0, 255));
    mask.bLoaded = TRUE;
    FillImage(face, 60, 24, RGB(0, 128, 0));
    button.SetBackImage(&mask);
    HDC hdc = ::GetDC(button.m_hWnd);
    CDC::FromHandle(hdc)->FillSolidRect(0, 0, 60, 24, RGB(255, 255, 255));
    button.SetImages(&face, &face, &face);
    EXPECT_EQ(RGB(0, 128, 0), GetPixel(hdc, 10, 10));      // (white AND black) OR green
    EXPECT_EQ(RGB(255, 128, 255), GetPixel(hdc, 40, 10));  // (white AND magenta) OR green
    ::ReleaseDC(button.m_hWnd, hdc);
}

TEST_F(ButtonTest, BackgroundColoursFillOnlyWhenTheNormalOneIsNotWhite)
{
    CCButton plain;
    plain.Create(0, CRect(100, 20, 160, 44), &parent, 203);
    HDC hdc = ::GetDC(plain.m_hWnd);
    // No images and a white normal background: the 3-D face of the system.
    plain.SetBackColors(clrWhite, clrRed);
    plain.SetImages(NULL, NULL, NULL);
    EXPECT_EQ(GetSysColor(COLOR_3DLIGHT), GetPixel(hdc, 30, 12));
    EXPECT_EQ(RGB(192, 192, 192), GetPixel(hdc, 0, 0));    // raised: light outside top-left
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(hdc, 59, 23));        // and black outside bottom-right
    // Focused: a frame in the active text colour and the dotted rectangle inside.
    plain.SetFocus();
    Pump();
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(hdc, 0, 0));          // active text colour (black)
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(hdc, 5, 4));          // odd: active text
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 6, 4));        // even: active background
    // A coloured normal background fills in every look and hides the 3-D face.
    plain.SetBackColors(clrYellow, clrRed);
    button.SetFocus();
    Pump();
    EXPECT_EQ((COLORREF)clrYellow, GetPixel(hdc, 30, 12));
    plain.SetFocus();
    Pump();
    EXPECT_EQ((COLORREF)clrRed, GetPixel(hdc, 30, 12));
    ::ReleaseDC(plain.m_hWnd, hdc);
}

class TestButtonItem : public CCButtonItemData {
public:
    void Inform(WORD nEvent) override { events.push_back(nEvent); }
    Events events;
};

TEST_F(ButtonTest, AttachedButtonTellsItsItemAndForgetsItsFacesOnDetach)
{
    Faces other;
    FillImage(other.normal, 60, 24, RGB(7, 7, 7));
    TestButtonItem item;
    item.rc = CCRect(200, 100, 260, 124);
    item.pNormalImage = &other.normal;
    item.pFocusImage = &faces.focus;
    item.pPressedImage = &faces.pressed;
    item.clrNormalBack = clrWhite;
    button.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    Pump();
    CRect rc;
    button.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    EXPECT_EQ(CRect(200, 100, 260, 124), rc);
    EXPECT_EQ(RGB(7, 7, 7), Face());
    Down(10, 10);
    Up(10, 10);
    EXPECT_EQ((Events{1, 2}), item.events);
    EXPECT_TRUE(parent.Events().empty());     // its own listeners hear nothing while attached
    button.SendMessage(CCM_DETACH, 0, 0);
    parent.SetFocus();
    button.SetFocus();
    Pump();
    EXPECT_EQ(GetSysColor(COLOR_3DLIGHT), Face());   // no image left: the plain face
}

TEST_F(ButtonTest, PlayerRestartsOnPressOrOnRelease)
{
    for (BOOL bOnPress : {TRUE, FALSE}) {
        SCOPED_TRACE(bOnPress ? "on press" : "on release");
        TestPlayer player("sound");
        player.Attach();
        button.SetPlayer(&player, bOnPress);
        Down(10, 10);
        // The first restart plays from the stopped state; the refused stop is ignored.
        EXPECT_EQ(bOnPress ? "attach play0 " : "attach ", player.calls);
        Up(10, 10);
        EXPECT_EQ("attach play0 ", player.calls);
        Down(10, 10);
        Up(10, 10);
        EXPECT_EQ("attach play0 stop play0 ", player.calls);
        button.SetPlayer(NULL, TRUE);
    }
}

TEST_F(ButtonTest, ARightToLeftCaptionShowsWhatALabelShowsOfTheWordsReadingOrder)
{
    // The button draws its caption left to right in one run, so it takes display order; the
    // label lays a right-to-left text from its right end, so it takes reading order. The same
    // words given each way show the same glyphs; either given the other way does not.
    const CCColor clrBack(250, 240, 200);
    for (std::string strReading : {std::string(RTL_NEXT), std::string(RTL_INSTALL " " RTL_NEXT)}) {
        std::string strDisplay(strReading.rbegin(), strReading.rend());
        CCStatic label(strReading.c_str(), 1, 0, clrBack, clrBlack, CCStatic::kCentre, NULL,
                       CPoint(0, 0), 13);
        CCButton shown(NULL, NULL, NULL, strDisplay.c_str(), 1, clrBlack, clrBlack, 0, 0, 0, FALSE, 0);
        CCButton stored(NULL, NULL, NULL, strReading.c_str(), 1, clrBlack, clrBlack, 0, 0, 0, FALSE, 0);
        shown.SetBackColors(clrBack, clrBack);
        stored.SetBackColors(clrBack, clrBack);
        ASSERT_TRUE(label.Create(0, CRect(10, 100, 130, 126), &parent, 11));
        ASSERT_TRUE(shown.Create(0, CRect(140, 100, 260, 126), &parent, 12));
        ASSERT_TRUE(stored.Create(0, CRect(270, 100, 390, 126), &parent, 13));
        Pump();
        std::vector<std::string> ink = Ink(&label, clrBlack);
        ASSERT_FALSE(ink.empty());
        EXPECT_EQ(ink, Ink(&shown, clrBlack));
        EXPECT_NE(ink, Ink(&stored, clrBlack));
    }
}

TEST_F(ButtonTest, LooksBothWays)
{
    // Plain buttons and skinned ones, each with an English and a right-to-left caption; the
    // right-to-left ones have the focus.
    Board board(250, 70);
    CCImage normal, focus, pressed;
    BevelImage(normal, 100, 26, RGB(70, 110, 170));
    BevelImage(focus, 100, 26, RGB(60, 140, 210));
    BevelImage(pressed, 100, 26, RGB(40, 80, 140));
    CCButton ltr(NULL, NULL, NULL, "Install", 13, clrBlack, clrBlue, 1, 1, 0, FALSE, 2);
    CCButton rtl(NULL, NULL, NULL, RTL_INSTALL_LTR, 1, clrBlack, clrBlue, 1, 1, 0, FALSE, 0);
    CCButton skinLtr(&normal, &focus, &pressed, "Next", 13, clrWhite, clrYellow, 1, 1, 0, FALSE, 2);
    CCButton skinRtl(&normal, &focus, &pressed, RTL_NEXT_LTR, 1, clrWhite, clrYellow, 1, 1, 0, FALSE, 0);
    ltr.Create(0, CRect(10, 8, 120, 34), &board, 1);
    rtl.Create(0, CRect(130, 8, 240, 34), &board, 2);
    skinLtr.Create(0, CRect(10, 38, 110, 64), &board, 3);
    skinRtl.Create(0, CRect(130, 38, 230, 64), &board, 4);
    Pump();
    rtl.SetFocus();
    skinRtl.SetState(CCButton::kFocus);
    Pump();
    ExpectGolden(&board, "button");
}

} // namespace

// Buttons, statics and the progress bar.
#include "ctl_fixture.h"

#include <commctrl.h>

namespace {

// Fixture shared by the button, static and progress bar tests. It adds only a decoder for the
// WM_COMMAND messages that the base fixture recorded at the parent.
struct Buttons : ControlTest {
    // Splits each WM_COMMAND's wParam into control ID (low word) and notification code (high
    // word), so a click on button 1000 gives {1000, BN_CLICKED}. The code is not filtered: other
    // notifications would appear in the list too. Reading consumes the record, so a second call
    // tells only of what came since.
    std::vector<std::pair<int, UINT>> Clicks()
    {
        std::vector<std::pair<int, UINT>> v;
        for (const Sent& s : Take({WM_COMMAND}))
            v.push_back({LOWORD(s.wParam), HIWORD(s.wParam)});
        return v;
    }
};

TEST_F(Buttons, APushButtonReportsAClickReleasedOverIt)
{
    HWND hwnd = Make("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, 1000);
    EXPECT_EQ(SendMessageA(hwnd, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    Click(hwnd, 40, 12);
    EXPECT_EQ(Clicks(), (std::vector<std::pair<int, UINT>>{{1000, BN_CLICKED}}));
    EXPECT_EQ(GetFocus(), hwnd);
    // Pressed, then released outside: no click.
    POINT pt = At(hwnd, 40, 12);
    // Press and release are injected apart, with a Pump between, so that the button has handled
    // the press when its pushed state is read.
    host::InjectMouseDown(pt.x, pt.y);
    Pump();
    EXPECT_TRUE(SendMessageA(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The press was at x 40 of a button 80 wide, so 200 further right is well outside it.
    host::InjectMouseMove(pt.x + 200, pt.y);
    host::InjectMouseUp(pt.x + 200, pt.y);
    Pump();
    EXPECT_TRUE(Clicks().empty());
    EXPECT_FALSE(SendMessageA(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The space bar clicks, and so does BM_CLICK.
    host::InjectKey(VK_SPACE);
    // The key goes to the window with the focus, which the first click gave to this button.
    // BM_CLICK below is sent, not posted, and needs no pump.
    Pump();
    SendMessageA(hwnd, BM_CLICK, 0, 0);
    // One click from the space bar and one from BM_CLICK; the cancelled press added none.
    EXPECT_EQ(Clicks().size(), 2u);
    // The dialog manager switches the default look with BM_SETSTYLE.
    SendMessageA(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(hwnd, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(Buttons, AutomaticBoxesAndRadioGroupsKeepTheirChecks)
{
    HWND hwndCheck = Make("BUTTON", "Check", BS_AUTOCHECKBOX, 10, 10, 100, 20, 1);
    HWND hwndTri = Make("BUTTON", "Three", BS_AUTO3STATE, 10, 35, 100, 20, 2);
    // WS_GROUP opens a group that runs until the next control with WS_GROUP. "One" and "Two"
    // therefore form one group, and "Other group" starts its own.
    HWND hwndR1 = Make("BUTTON", "One", BS_AUTORADIOBUTTON | WS_GROUP, 10, 60, 100, 20, 3);
    HWND hwndR2 = Make("BUTTON", "Two", BS_AUTORADIOBUTTON, 10, 85, 100, 20, 4);
    HWND hwndR3 = Make("BUTTON", "Other group", BS_AUTORADIOBUTTON | WS_GROUP, 10, 110, 100, 20, 5);
    Click(hwndCheck, 5, 10);
    EXPECT_EQ(SendMessageA(hwndCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    Click(hwndCheck, 5, 10);
    EXPECT_EQ(SendMessageA(hwndCheck, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Each click moves the three-state box one step on, so the third one brings it back to
    // unchecked.
    for (LRESULT want : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        Click(hwndTri, 5, 10);
        EXPECT_EQ(SendMessageA(hwndTri, BM_GETCHECK, 0, 0), want);
    }
    // The check is set by message, not by a click, so it must survive the clicks in the first
    // group and adds nothing to the count of clicks below.
    SendMessageA(hwndR3, BM_SETCHECK, BST_CHECKED, 0);
    Click(hwndR1, 5, 10);
    Click(hwndR2, 5, 10);
    EXPECT_EQ(SendMessageA(hwndR1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(hwndR2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(hwndR3, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
    EXPECT_EQ(SendMessageA(hwndR2, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
    // Two clicks on the check box, three on the three-state box and one on each of two radio
    // buttons: 2 + 3 + 2 = 7.
    EXPECT_EQ(Clicks().size(), 7u);
    // Any radio button of the group loses its check, also one that is not automatic.
    HWND hwndPlain = Make("BUTTON", "Plain", BS_RADIOBUTTON | WS_GROUP, 150, 60, 100, 20, 7);
    // Without WS_GROUP this button joins the group that the plain radio button opened.
    HWND hwndAuto = Make("BUTTON", "Auto", BS_AUTORADIOBUTTON, 150, 85, 100, 20, 8);
    SendMessageA(hwndPlain, BM_SETCHECK, BST_CHECKED, 0);
    Click(hwndAuto, 5, 10);
    EXPECT_EQ(SendMessageA(hwndPlain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(hwndAuto, BM_GETCHECK, 0, 0), BST_CHECKED);
    Take();
    // A push button has no check.
    HWND hwndPush = Make("BUTTON", "Push", BS_PUSHBUTTON, 150, 10, 80, 20, 6);
    SendMessageA(hwndPush, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(hwndPush, BM_GETCHECK, 0, 0), 0);
}

TEST_F(Buttons, OwnerDrawnButtonsAskTheParentToDraw)
{
    // Holds copies of the structures, because the one lParam points to is good only while the
    // message is being handled.
    std::vector<DRAWITEMSTRUCT> draws;
    Answer() = [&](UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
        if (msg == WM_DRAWITEM)
            draws.push_back(*(DRAWITEMSTRUCT*)lParam);
        return false;
    };
    HWND hwnd = Make("BUTTON", "", BS_OWNERDRAW, 10, 10, 50, 20, 9);
    UpdateWindow(hwnd);
    // An assertion that stops the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(draws.back().itemAction, (UINT)ODA_DRAWENTIRE);
    draws.clear();
    POINT pt = At(hwnd, 5, 5);
    host::InjectMouseDown(pt.x, pt.y);
    Pump();
    // One press may cause several draws, for instance for the focus as well, so any one that
    // reports the selection will do. The action is compared whole, while the state is a set of
    // flags of which only ODS_SELECTED matters.
    bool bSelected = false;
    for (const DRAWITEMSTRUCT& d : draws)
        bSelected |= d.itemAction == ODA_SELECT && (d.itemState & ODS_SELECTED);
    EXPECT_TRUE(bSelected);
    host::InjectMouseUp(pt.x, pt.y);
    Pump();
}

// A change of a button's state is drawn before the message returns: the parent hears the colour
// question (and WM_DRAWITEM, a user button's old notification) at once, not at the next paint.
TEST_F(Buttons, StateChangesAreDrawnAtOnce)
{
    struct Case {
        const char* pszWhat;
        DWORD dwStyle;
        UINT msg;
        WPARAM wParam;
        std::vector<UINT> heard;   // WM_COMMAND as 0x10000 | its code
    };
    // Lies above every 16-bit notification code and above the message numbers used here, so a
    // command cannot be taken for a message: BN_SETFOCUS becomes 0x10006.
    const UINT kCommand = 0x10000;
    // The lists are compared whole, so order and repetition count. The last case expects silence:
    // setting the check a box already has must not draw it again.
    const Case cases[] = {
        {"pressed push button", BS_PUSHBUTTON, BM_SETSTATE, TRUE, {WM_CTLCOLORBTN}},
        {"checked box", BS_AUTOCHECKBOX, BM_SETCHECK, BST_CHECKED, {WM_CTLCOLORSTATIC}},
        {"check box given the focus", BS_CHECKBOX | BS_NOTIFY, WM_SETFOCUS, 0, {WM_CTLCOLORSTATIC, kCommand | BN_SETFOCUS}},
        {"pressed owner-drawn button", BS_OWNERDRAW, BM_SETSTATE, TRUE, {WM_CTLCOLORBTN, WM_DRAWITEM}},
        {"pressed user button", BS_USERBUTTON, BM_SETSTATE, TRUE, {WM_CTLCOLORBTN, kCommand | 2 /* its press */}},
        {"text of a radio button", BS_RADIOBUTTON, WM_SETTEXT, 0, {WM_CTLCOLORSTATIC, WM_CTLCOLORSTATIC}},
        {"unchanged check", BS_AUTOCHECKBOX, BM_SETCHECK, BST_UNCHECKED, {}},
    };
    for (const Case& c : cases) {
        HWND hwnd = Make("BUTTON", "text", c.dwStyle, 10, 10, 80, 20, 7);
        // Creation turns BS_USERBUTTON into a push button, so the type has to be set again
        // afterwards to test a real user button.
        if ((c.dwStyle & BS_TYPEMASK) == BS_USERBUTTON)
            SendMessageA(hwnd, BM_SETSTYLE, BS_USERBUTTON, FALSE);
        // Finishes the paint left from creation and then empties the record, so that only what the
        // tested message causes is compared.
        UpdateWindow(hwnd);
        Take();
        // WM_SETTEXT reads lParam as a string pointer; the other messages get 0.
        SendMessageA(hwnd, c.msg, c.wParam, c.msg == WM_SETTEXT ? (LPARAM) "other" : 0);
        std::vector<UINT> heard;
        for (const Sent& s : Take())
            heard.push_back(s.msg == WM_COMMAND ? kCommand | HIWORD(s.wParam) : s.msg);
        EXPECT_EQ(heard, c.heard) << c.pszWhat;
        // Hidden, it draws nothing.
        ShowWindow(hwnd, SW_HIDE);
        // With wParam 0 the state and check messages undo what was set above, and the focus case
        // loses its focus instead, so there is a change that a visible button would draw.
        // Notifications may still arrive; questions about colour or drawing may not.
        SendMessageA(hwnd, c.msg == WM_SETFOCUS ? WM_KILLFOCUS : c.msg, 0, c.msg == WM_SETTEXT ? (LPARAM) "x" : 0);
        for (const Sent& s : Take())
            EXPECT_EQ(s.msg, (UINT)WM_COMMAND) << c.pszWhat << ": hidden, heard " << s.msg;
        DestroyWindow(hwnd);
    }
}

TEST_F(Buttons, SetStyleChangesTheTypeAlone)
{
    HWND hwnd = Make("BUTTON", "OK", BS_PUSHBUTTON | BS_MULTILINE | BS_NOTIFY, 10, 10, 80, 24, 1);
    // BS_BOTTOM is passed to show that style bits outside the type are ignored, while the button's
    // own BS_MULTILINE and BS_NOTIFY stay.
    SendMessageA(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON | BS_BOTTOM, TRUE);
    // The low word holds the styles that belong to the control class; the WS_ styles above it are
    // masked off.
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & 0xFFFF, BS_DEFPUSHBUTTON | BS_MULTILINE | BS_NOTIFY);
    // A user button is made a push button.
    HWND hwndUser = Make("BUTTON", "User", BS_USERBUTTON, 10, 40, 80, 24, 2);
    EXPECT_EQ(GetWindowLongA(hwndUser, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(Buttons, TheSpaceBarHoldsTheMouseUntilItIsReleased)
{
    HWND hwnd = Make("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 3);
    SetFocus(hwnd);
    // The key is sent straight to the button, so its effects can be checked without pumping.
    SendMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_TRUE(SendMessageA(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // Drops whatever the key press sent, so that the click found below must come from the release.
    Take();
    SendMessageA(hwnd, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Clicks(), (std::vector<std::pair<int, UINT>>{{3, BN_CLICKED}}));
}

// WM_PRINTCLIENT and WM_PAINT with a DC draw into it and leave the button's font selected there.
TEST_F(Buttons, DrawingIntoAGivenDCLeavesTheButtonsFontInIt)
{
    // A different stock font from the ANSI_VAR_FONT selected before each message, so the check can
    // tell whether the button selected its own.
    HFONT hFont = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    for (DWORD dwStyle : {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_GROUPBOX, BS_OWNERDRAW}) {
        HWND hwnd = Make("BUTTON", "text", dwStyle, 10, 10, 80, 24, 4);
        SendMessageA(hwnd, WM_SETFONT, (WPARAM)hFont, FALSE);
        HDC hdc = CreateCompatibleDC(nullptr);
        for (UINT msg : {WM_PRINTCLIENT, WM_PAINT}) {
            // Selected anew for each message; otherwise WM_PAINT could pass on the font that
            // WM_PRINTCLIENT left behind.
            HGDIOBJ hOld = SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
            SendMessageA(hwnd, msg, (WPARAM)hdc, 0);
            EXPECT_EQ(GetCurrentObject(hdc, OBJ_FONT), (HGDIOBJ)hFont) << dwStyle << " " << msg;
            // Puts the DC's first font back before the next round and before the DC is deleted.
            SelectObject(hdc, hOld);
        }
        DeleteDC(hdc);
        DestroyWindow(hwnd);
    }
}

// BM_GETIMAGE tells of an image only on a button of its kind.
TEST_F(Buttons, OnlyAButtonOfTheImagesKindTellsOfIt)
{
    HBITMAP hbm = CreateBitmap(1, 1, 1, 1, nullptr);
    struct Case {
        DWORD dwStyle;
        WPARAM nType;
        bool bTold;
    } cases[] = {
        {BS_BITMAP, IMAGE_BITMAP, true},
        {0, IMAGE_BITMAP, false},
        {BS_ICON, IMAGE_BITMAP, false},
        {BS_BITMAP, IMAGE_ICON, false},
    };
    for (const Case& c : cases) {
        HWND hwnd = Make("BUTTON", "image", BS_PUSHBUTTON | c.dwStyle, 10, 10, 80, 24, 5);
        // The result is the previous image, which is 0 on a new button, whether or not the kinds
        // match.
        EXPECT_EQ(SendMessageA(hwnd, BM_SETIMAGE, c.nType, (LPARAM)hbm), 0);
        EXPECT_EQ(SendMessageA(hwnd, BM_GETIMAGE, c.nType, 0), c.bTold ? (LRESULT)hbm : 0) << c.dwStyle << " " << c.nType;
        DestroyWindow(hwnd);
    }
    // One bitmap serves all the cases, so it is deleted only after the last button that was given
    // it is destroyed.
    DeleteObject(hbm);
}

// A button with no parent asks itself for its colours.
TEST_F(Buttons, AButtonWithoutParentAsksItselfForItsColours)
{
    // Static because the window procedure below must be a lambda without captures to convert to
    // WNDPROC.
    static int s_nAsked;
    static WNDPROC s_pfnButton;
    // Statics outlive the test, so a repeated run in the same process has to start from zero.
    s_nAsked = 0;
    HWND hwnd = CreateWindowExA(0, "BUTTON", "top", BS_PUSHBUTTON | WS_POPUP | WS_VISIBLE, 0, 0, 60, 20, nullptr,
                                nullptr, nullptr, nullptr);
    // Subclasses the button: the replacement counts the colour question and hands every message on
    // to the original procedure, so the button still behaves as one.
    s_pfnButton = (WNDPROC)SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)(WNDPROC)[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CTLCOLORBTN)
            s_nAsked++;
        return CallWindowProcA(s_pfnButton, h, m, w, l);
    });
    // The state change is drawn within this call, so the question has been counted when it
    // returns.
    SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(s_nAsked, 1);
    DestroyWindow(hwnd);
}

TEST_F(Buttons, StaticsPassClicksThroughUnlessTheyNotify)
{
    HWND hwndPlain = Make("STATIC", "label", SS_LEFT, 10, 10, 100, 20, 50);
    HWND hwndNotify = Make("STATIC", "link", SS_LEFT | SS_NOTIFY, 10, 40, 100, 20, 51);
    EXPECT_EQ(SendMessageA(hwndPlain, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    POINT pt = At(hwndPlain, 5, 5);
    // A static without SS_NOTIFY answers the hit test as transparent, so the search goes on to the
    // parent beneath it.
    EXPECT_EQ(WindowFromPoint(pt), m_hwndParent);
    pt = At(hwndNotify, 5, 5);
    EXPECT_EQ(WindowFromPoint(pt), hwndNotify);
    Take();
    Click(hwndNotify, 5, 5);
    EXPECT_EQ(Clicks(), (std::vector<std::pair<int, UINT>>{{51, STN_CLICKED}}));
    SetWindowTextA(hwndPlain, "changed");
    char sz[16];
    GetWindowTextA(hwndPlain, sz, sizeof(sz));
    EXPECT_STREQ(sz, "changed");
    UpdateWindow(hwndPlain);
    std::vector<Sent> v = Take({WM_CTLCOLORSTATIC});
    ASSERT_EQ(v.size(), 1u);
    // For the colour messages lParam is the control that asks and wParam its DC.
    EXPECT_EQ((HWND)v[0].lParam, hwndPlain);
}

// Every kind of static asks its parent for its colours when it paints; a bitmap static without a
// bitmap does not paint the parent's brush over its place.
TEST_F(Buttons, EveryStaticAsksForItsColours)
{
    int nUnclipped = 0;
    Answer() = [&](UINT msg, WPARAM wParam, LPARAM, LRESULT* pResult) {
        if (msg != WM_CTLCOLORSTATIC)
            return false;
        // The static paints clipped to its client area, and the parent sees that clip.
        HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn gives 1 only when the DC has a clip region, 0 for none and -1 for an error,
        // so both of the latter count as unclipped. It copies into a region that must already
        // exist, which is why an empty one is made first.
        nUnclipped += GetClipRgn((HDC)wParam, hrgn) != 1;
        DeleteObject(hrgn);
        *pResult = (LRESULT)GetStockObject(BLACK_BRUSH);
        return true;
    };
    const DWORD kinds[] = {SS_LEFT, SS_BLACKRECT, SS_GRAYRECT, SS_WHITEFRAME, SS_ETCHEDFRAME, SS_OWNERDRAW, SS_BITMAP};
    for (DWORD dwKind : kinds) {
        SCOPED_TRACE(dwKind);
        HWND hwnd = Make("STATIC", "", dwKind, 10, 10, 100, 100, 53);
        Take();
        // The paint from creation has been dropped from the record; this asks for exactly one
        // more, which UpdateWindow carries out at once.
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        std::vector<Sent> v = Take({WM_CTLCOLORSTATIC});
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ((HWND)v[0].lParam, hwnd);
        if (dwKind == SS_BITMAP) {
            HDC hdc = GetDC(hwnd);
            // The handler answers with a black brush, so a black pixel here would mean that the
            // empty bitmap static had filled its place with it.
            EXPECT_NE(GetPixel(hdc, 10, 10), RGB(0, 0, 0));
            ReleaseDC(hwnd, hdc);
        }
        DestroyWindow(hwnd);
    }
    EXPECT_EQ(0, nUnclipped);
    // The handler refers to a local counter of this test and must not be called once that is gone.
    Answer() = nullptr;
}

// An etched line is a static edge round an empty client area that keeps the length asked for;
// with nothing inside, its own invalidation paints nothing. A sunken static has the edge too.
TEST_F(Buttons, EtchedLinesAreTheirEdgeAlone)
{
    // Each control is asked for at 100 by 100. The edge takes one pixel on every side: a
    // horizontal line keeps a client length of 100 and is 100 + 2 wide and 0 + 2 high, while the
    // sunken static keeps its window size and has 100 - 2 = 98 inside.
    struct Case {
        DWORD dwStyle;
        SIZE window, client;
        bool bEdge;
    } cases[] = {
        {SS_ETCHEDHORZ, {102, 2}, {100, 0}, true},
        {SS_ETCHEDVERT, {2, 102}, {0, 100}, true},
        {SS_ETCHEDFRAME, {100, 100}, {100, 100}, false},
        {SS_LEFT | SS_SUNKEN, {100, 100}, {98, 98}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwStyle);
        HWND hwnd = Make("STATIC", "", c.dwStyle, 10, 10, 100, 100, 54);
        RECT rcWin, rcCli;
        GetWindowRect(hwnd, &rcWin);
        GetClientRect(hwnd, &rcCli);
        EXPECT_EQ(c.window.cx, rcWin.right - rcWin.left);
        EXPECT_EQ(c.window.cy, rcWin.bottom - rcWin.top);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        EXPECT_EQ(c.client.cx, rcCli.right);
        EXPECT_EQ(c.client.cy, rcCli.bottom);
        EXPECT_EQ(c.bEdge, (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0);
        Pump();
        Take();
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        // Either side being 0 leaves no client area to invalidate, so no question is expected;
        // otherwise there is one.
        EXPECT_EQ(c.client.cx && c.client.cy ? 1u : 0u, Take({WM_CTLCOLORSTATIC}).size());
        // The parent's invalidation over it reaches its edge, which is painted: it asks then.
        RedrawWindow(m_hwndParent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_EQ(1u, Take({WM_CTLCOLORSTATIC}).size());
        DestroyWindow(hwnd);
    }
}

// An image of a static's own kind is shown at once (so its colours are asked for there); an
// image of another kind waits for the next paint.
TEST_F(Buttons, AnImageOfTheStaticsKindShowsAtOnce)
{
    // A shared system icon, which is not destroyed by its user; the bitmap is the test's own and
    // is deleted at the end.
    HICON hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    HBITMAP hbm = CreateBitmap(8, 8, 1, 1, nullptr);
    struct Case {
        DWORD dwKind;
        UINT uImage;
        HANDLE h;
        size_t nAsked;
    } cases[] = {{SS_ICON, IMAGE_ICON, hIcon, 1}, {SS_BITMAP, IMAGE_BITMAP, hbm, 1},
                 {SS_LEFT, IMAGE_ICON, hIcon, 0}, {SS_BITMAP, IMAGE_ICON, hIcon, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwKind);
        HWND hwnd = Make("STATIC", "", c.dwKind | SS_CENTERIMAGE, 10, 10, 40, 40, 54);
        Pump();
        Take();
        // Nothing is pumped or updated between this and the count, so only drawing done inside the
        // message is seen.
        SendMessageA(hwnd, STM_SETIMAGE, c.uImage, (LPARAM)c.h);
        EXPECT_EQ(c.nAsked, Take({WM_CTLCOLORSTATIC}).size()) << c.uImage;
        DestroyWindow(hwnd);
    }
    DeleteObject(hbm);
}

TEST_F(Buttons, AnIconStaticTakesItsIconsSize)
{
    // Asked for at 5 by 5, so that the icon size found below can only come from setting the icon.
    HWND hwnd = Make("STATIC", "", SS_ICON, 10, 10, 5, 5, 52);
    HICON hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(hIcon, nullptr);
    EXPECT_EQ(SendMessageA(hwnd, STM_SETICON, (WPARAM)hIcon, 0), 0);
    EXPECT_EQ((HICON)SendMessageA(hwnd, STM_GETICON, 0, 0), hIcon);
    RECT rc;
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(rc.bottom, GetSystemMetrics(SM_CYICON));
}

TEST_F(Buttons, TheProgressBarKeepsItsPositionInRange)
{
    // Registers the progress bar's window class, so it has to come before Make.
    InitCommonControls();
    HWND hwnd = Make(PROGRESS_CLASS, "", 0, 10, 10, 200, 16, 60);
    // The old range comes back with its low limit in the low word and its high limit in the high
    // word; a new bar has 0 to 100.
    EXPECT_EQ(SendMessageA(hwnd, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELONG(0, 100)) << "the old range";
    EXPECT_EQ(SendMessageA(hwnd, PBM_SETPOS, 20, 0), 0);
    EXPECT_EQ(SendMessageA(hwnd, PBM_SETPOS, 80, 0), 20);
    EXPECT_EQ(SendMessageA(hwnd, PBM_GETPOS, 0, 0), 50) << "clamped";
    // Setting or shifting the position returns the one before. From the clamped 50, a shift of -45
    // leaves 5, and the step of 10 then gives the 15 checked below.
    EXPECT_EQ(SendMessageA(hwnd, PBM_DELTAPOS, (WPARAM)-45, 0), 50);
    SendMessageA(hwnd, PBM_SETSTEP, 10, 0);
    SendMessageA(hwnd, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageA(hwnd, PBM_GETPOS, 0, 0), 15);
    PBRANGE r = {};
    // TRUE asks for the low limit as the result, here 0; the structure receives both limits.
    EXPECT_EQ(SendMessageA(hwnd, PBM_GETRANGE, TRUE, (LPARAM)&r), 0);
    EXPECT_EQ(r.iHigh, 50);
}

} // namespace

// Dialogs from the resource script: sizes in dialog units, the items, modal runs and the dialog
// manager's keyboard navigation.
#include "resource.h"

#include <gtest/gtest.h>
#include <host.h>
#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

HINSTANCE Module() { return GetModuleHandleA(NULL); }

std::string ClassOf(HWND h)
{
    char sz[64] = {};
    GetClassNameA(h, sz, sizeof sz);
    for (char* p = sz; *p; p++)
        *p = (char)toupper((unsigned char)*p);
    return sz;
}

std::string TextOf(HWND h)
{
    char sz[256] = {};
    GetWindowTextA(h, sz, sizeof sz);
    return sz;
}

RECT RectInParent(HWND h)
{
    RECT rc;
    GetWindowRect(h, &rc);
    MapWindowPoints(NULL, GetParent(h), (LPPOINT)&rc, 2);
    return rc;
}

// What the dialog procedure saw, in order.
std::vector<UINT>& Seen()
{
    static std::vector<UINT> v;
    return v;
}

INT_PTR CALLBACK RecordingProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE || msg == WM_CREATE || msg == WM_INITDIALOG || msg == WM_SETFONT)
        Seen().push_back(msg);
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class Dialogs : public testing::Test {
protected:
    void SetUp() override
    {
        Seen().clear();
    }
};

TEST_F(Dialogs, SizeComesFromDialogUnitsOfTheTemplateFont)
{
    HWND hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_MAIN), NULL, RecordingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    // "MS Sans Serif" 8 has the base units 6 x 13: 320 x 201 units are 480 x 327 pixels.
    RECT rc;
    GetWindowRect(hDlg, &rc);
    EXPECT_EQ(480, rc.right - rc.left);
    EXPECT_EQ(327, rc.bottom - rc.top);
    RECT rcUnits = {0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(hDlg, &rcUnits));
    EXPECT_EQ(6, rcUnits.right);
    EXPECT_EQ(13, rcUnits.bottom);
    EXPECT_TRUE(IsWindowVisible(hDlg)) << "WS_VISIBLE in the template shows a modeless dialog";
    EXPECT_TRUE(GetWindowLongA(hDlg, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    HFONT hFont = (HFONT)SendMessageA(hDlg, WM_GETFONT, 0, 0);
    LOGFONTA lf = {};
    ASSERT_TRUE(GetObjectA(hFont, sizeof lf, &lf));
    EXPECT_STREQ("MS Sans Serif", lf.lfFaceName);
    EXPECT_EQ((HFONT)SendMessageA(GetDlgItem(hDlg, IDC_NAME), WM_GETFONT, 0, 0), hFont) << "items get the dialog's font";
    DestroyWindow(hDlg);

    // The older template form, with a border round the client area.
    hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_CLASSIC), NULL, RecordingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    RECT rcClient;
    GetClientRect(hDlg, &rcClient);
    EXPECT_EQ(150, rcClient.right);
    EXPECT_EQ(65, rcClient.bottom);
    EXPECT_EQ("Go", TextOf(GetDlgItem(hDlg, IDOK)));
    DestroyWindow(hDlg);
}

TEST_F(Dialogs, ItemsHaveTheirIdsClassesStylesTextsAndPlaces)
{
    HWND hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_MAIN), NULL, RecordingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    const DWORD kChild = WS_CHILD | WS_VISIBLE;
    struct Case {
        int id;
        const char* cls;
        const char* text;
        DWORD style;
        RECT rc;   // pixels in the dialog's client area
    } cases[] = {
        {IDC_LABEL, "STATIC", "&Name:", kChild | WS_GROUP | SS_LEFT, {11, 15, 71, 28}},
        // WS_BORDER of the template becomes WS_EX_CLIENTEDGE.
        {IDC_NAME, "EDIT", "", kChild | WS_TABSTOP | ES_AUTOHSCROLL, {75, 11, 255, 34}},
        {IDC_REMEMBER, "BUTTON", "Remember", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, {75, 42, 195, 58}},
        // Empty, the list box hides its bar (WS_VSCROLL goes), as Windows does.
        {IDC_LIST, "LISTBOX", "", kChild | LBS_NOTIFY | LBS_SORT | WS_TABSTOP, {11, 65, 256, 163}},
        {IDC_SCROLL, "SCROLLBAR", "", kChild | SBS_HORZ, {11, 171, 256, 187}},
        {IDC_PICTURE, "STATIC", nullptr, kChild | SS_ICON, {}},   // the control sizes itself to the icon
        {IDOK, "BUTTON", "OK", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, {308, 293, 383, 316}},
        {IDCANCEL, "BUTTON", "Cancel", kChild | BS_PUSHBUTTON, {395, 293, 470, 316}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HWND h = GetDlgItem(hDlg, c.id);
        ASSERT_TRUE(h != NULL);
        EXPECT_EQ(c.cls, ClassOf(h));
        if (c.text) {
            EXPECT_EQ(c.text, TextOf(h));
        }
        EXPECT_EQ(c.style, (DWORD)GetWindowLongA(h, GWL_STYLE));
        EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
        RECT rc = RectInParent(h);
        if (IsRectEmpty(&c.rc))
            continue;
        EXPECT_EQ(c.rc.left, rc.left);
        EXPECT_EQ(c.rc.top, rc.top);
        EXPECT_EQ(c.rc.right, rc.right);
        EXPECT_EQ(c.rc.bottom, rc.bottom);
    }
    EXPECT_EQ(-1, GetDlgCtrlID(GetNextWindow(GetDlgItem(hDlg, IDC_LIST), GW_HWNDNEXT))) << "the group box's IDC_STATIC";
    EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), (LONG)SendMessageA(hDlg, DM_GETDEFID, 0, 0))
        << "the DEFPUSHBUTTON is the default";
    DestroyWindow(hDlg);
}

TEST_F(Dialogs, TheDialogProcedureGetsTheFontThenInitDialogButNoCreation)
{
    HWND hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_MAIN), NULL, RecordingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    std::vector<UINT> expected = {WM_SETFONT, WM_INITDIALOG};
    EXPECT_EQ(expected, Seen());
    EXPECT_EQ(GetDlgItem(hDlg, IDC_NAME), GetFocus()) << "TRUE from WM_INITDIALOG focuses the first tab stop";
    DestroyWindow(hDlg);
}

TEST_F(Dialogs, AProcedureAnsweringTrueToEveryMessageStillGetsItsDialog)
{
    DLGPROC pfnAll = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return TRUE; };
    HWND hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_MAIN), NULL, pfnAll, 0);
    ASSERT_TRUE(hDlg != NULL);
    EXPECT_TRUE(GetDlgItem(hDlg, IDC_NAME) != NULL);
    DestroyWindow(hDlg);
}

// WM_SETFOCUS sent to a dialog whose edit has the focus selects the edit's text anew; an ended
// dialog has no default button any more.
TEST_F(Dialogs, FocusSentByHandSelectsAnewAndAnEndedDialogHasNoDefault)
{
    HWND hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_MAIN), NULL, RecordingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    HWND hwndName = GetDlgItem(hDlg, IDC_NAME);
    SetWindowTextA(hwndName, "abcdef");
    SetFocus(hwndName);
    SendMessageA(hwndName, EM_SETSEL, 2, 2);
    DefDlgProcA(hDlg, WM_SETFOCUS, 0, 0);
    DWORD dwStart = 9, dwEnd = 9;
    SendMessageA(hwndName, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    EXPECT_EQ(dwStart, 0u);
    EXPECT_EQ(dwEnd, 6u);
    EXPECT_EQ(GetFocus(), hwndName);
    EXPECT_NE(SendMessageA(hDlg, DM_GETDEFID, 0, 0), 0);
    EndDialog(hDlg, IDOK);
    EXPECT_EQ(SendMessageA(hDlg, DM_GETDEFID, 0, 0), 0);
    DestroyWindow(hDlg);
}

TEST_F(Dialogs, ItemHelpersSetAndReadTextAndNumbers)
{
    HWND hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), NULL, RecordingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    EXPECT_TRUE(SetDlgItemTextA(hDlg, IDC_NAME, "abc"));
    char sz[8];
    EXPECT_EQ(3u, GetDlgItemTextA(hDlg, IDC_NAME, sz, sizeof sz));
    EXPECT_STREQ("abc", sz);
    EXPECT_FALSE(SetDlgItemTextA(hDlg, 4242, "x")) << "no such item";
    EXPECT_EQ(0u, GetDlgItemTextA(hDlg, 4242, sz, sizeof sz));
    EXPECT_STREQ("", sz);

    struct Case {
        const char* text;
        BOOL bSigned;
        BOOL bOk;
        UINT value;
    } cases[] = {
        {"42", FALSE, TRUE, 42},           {"  -17 ", TRUE, TRUE, (UINT)-17}, {"-17", FALSE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 0xFFFFFFFFu}, {"4294967296", FALSE, FALSE, 0}, {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, 0x80000000u}, {"12a", FALSE, FALSE, 0}, {"", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemTextA(hDlg, IDC_NAME, c.text);
        BOOL bOk = 2;
        EXPECT_EQ(c.value, GetDlgItemInt(hDlg, IDC_NAME, &bOk, c.bSigned));
        EXPECT_EQ(c.bOk, bOk);
    }
    SetDlgItemInt(hDlg, IDC_NAME, (UINT)-5, TRUE);
    EXPECT_EQ("-5", TextOf(GetDlgItem(hDlg, IDC_NAME)));
    SetDlgItemInt(hDlg, IDC_NAME, (UINT)-5, FALSE);
    EXPECT_EQ("4294967291", TextOf(GetDlgItem(hDlg, IDC_NAME)));

    EXPECT_TRUE(CheckDlgButton(hDlg, IDC_REMEMBER, BST_CHECKED));
    EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_REMEMBER));
    CheckRadioButton(hDlg, IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
    EXPECT_EQ((UINT)BST_UNCHECKED, IsDlgButtonChecked(hDlg, IDC_RADIO1));
    EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_RADIO2));
    EXPECT_EQ(BST_CHECKED, SendDlgItemMessageA(hDlg, IDC_RADIO2, BM_GETCHECK, 0, 0));
    DestroyWindow(hDlg);
}

TEST_F(Dialogs, NextDlgCtlMovesTheFocusInBothForms)
{
    HWND hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), NULL, RecordingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    ShowWindow(hDlg, SW_SHOW);
    HWND hName = GetDlgItem(hDlg, IDC_NAME), hOk = GetDlgItem(hDlg, IDOK), hCancel = GetDlgItem(hDlg, IDCANCEL);
    EXPECT_EQ(hName, GetFocus());
    SendMessageA(hDlg, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetDlgItem(hDlg, IDC_REMEMBER), GetFocus()) << "flag form, next";
    SendMessageA(hDlg, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(hName, GetFocus()) << "flag form, previous";
    SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)hCancel, TRUE);
    EXPECT_EQ(hCancel, GetFocus()) << "window form";
    // A focused push button is drawn as the default; the default id stays.
    EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongA(hCancel, GWL_STYLE) & BS_TYPEMASK);
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(hOk, GWL_STYLE) & BS_TYPEMASK);
    EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), (LONG)SendMessageA(hDlg, DM_GETDEFID, 0, 0));
    SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)hName, TRUE);
    EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongA(hOk, GWL_STYLE) & BS_TYPEMASK) << "back to OK away from buttons";
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(hCancel, GWL_STYLE) & BS_TYPEMASK);
    EXPECT_TRUE(SendMessageA(hDlg, DM_SETDEFID, IDCANCEL, 0));
    EXPECT_EQ(MAKELONG(IDCANCEL, DC_HASDEFID), (LONG)SendMessageA(hDlg, DM_GETDEFID, 0, 0));
    EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongA(hCancel, GWL_STYLE) & BS_TYPEMASK);

    // Tab order and groups, without the keyboard.
    EXPECT_EQ(hName, GetNextDlgTabItem(hDlg, NULL, FALSE));
    EXPECT_EQ(NULL, GetNextDlgTabItem(hDlg, NULL, TRUE)) << "no previous one without a control";
    EXPECT_EQ(hName, GetNextDlgTabItem(hDlg, hCancel, FALSE)) << "wraps";
    HWND hRadio1 = GetDlgItem(hDlg, IDC_RADIO1), hRadio3 = GetDlgItem(hDlg, IDC_RADIO3);
    EXPECT_EQ(hRadio1, GetNextDlgGroupItem(hDlg, hRadio3, FALSE)) << "wraps inside the group";
    EXPECT_EQ(hRadio3, GetNextDlgGroupItem(hDlg, hRadio1, TRUE));
    EXPECT_EQ(hCancel, GetNextDlgGroupItem(hDlg, hOk, FALSE)) << "OK starts the next group";
    DestroyWindow(hDlg);
}

// Windows nested in a plain top-level window, each a "static" with the styles given.
struct Nested {
    std::map<int, HWND> w;
    explicit Nested(const std::vector<std::array<DWORD, 4>>& rows)   // id, parent, style, ex style
    {
        w[1] = CreateWindowExA(0, "static", "top", WS_OVERLAPPED, 0, 0, 200, 200, NULL, NULL, NULL, NULL);
        for (const auto& r : rows)
            w[(int)r[0]] = CreateWindowExA(r[3], "static", "c", WS_CHILD | r[2], 0, 0, 10, 10, w[(int)r[1]],
                                           (HMENU)(UINT_PTR)r[0], NULL, NULL);
    }
    ~Nested() { DestroyWindow(w[1]); }
    int Id(HWND h) const
    {
        for (const auto& kv : w)
            if (kv.second == h)
                return kv.first;
        return h ? -1 : 0;
    }
};

TEST_F(Dialogs, NextItemsWalkIntoControlParentsAndRoundGroupsAsWindowsDoes)
{
    const DWORD V = WS_VISIBLE, T = WS_TABSTOP, G = WS_GROUP, D = WS_DISABLED, CP = WS_EX_CONTROLPARENT;
    // 1 > 10 (G), 2 (CP) > {20 T, 21 G, 22 T}, 3 (no CP) > {30 T, 4 (CP) > {40 T, 41}, 31}, 11 T,
    // 5 (CP, disabled) > 50 T, 6 (CP, hidden) > 60 T, 12 D T, 13 hidden T, 14.
    Nested n({{10, 1, V | G, 0},    {2, 1, V, CP},      {20, 2, V | T, 0},   {21, 2, V | G, 0},
              {22, 2, V | T, 0},    {3, 1, V, 0},       {30, 3, V | T, 0},   {4, 3, V, CP},
              {40, 4, V | T, 0},    {41, 4, V, 0},      {31, 3, V, 0},       {11, 1, V | T, 0},
              {5, 1, V | D, CP},    {50, 5, V | T, 0},  {6, 1, 0, CP},       {60, 6, V | T, 0},
              {12, 1, V | D | T, 0}, {13, 1, T, 0},     {14, 1, V, 0}});
    struct Case {
        bool bTab;
        int nDlg, nCtl;
        BOOL bPrev;
        int nWant;
    };
    const Case cases[] = {
        {true, 1, 0, FALSE, 20},   // the first tab stop, inside the control parent
        {true, 1, 0, TRUE, 0},     // no previous one without a control
        {true, 1, 1, TRUE, 0},     // the dialog itself stands for no control
        {true, 1, 20, FALSE, 22},
        {true, 1, 22, FALSE, 11},  // out of the control parent; 3 is not one, so 30 is passed over
        {true, 1, 11, FALSE, 20},  // round the end: disabled, hidden and disabled parents skipped
        {true, 1, 20, TRUE, 11},
        {true, 1, 30, FALSE, 40},  // from inside 3, its windows are walked, then on in 1
        {true, 1, 40, FALSE, 11},
        {true, 3, 40, FALSE, 30},  // round the end of 3, the dialog asked about
        {true, 3, 30, TRUE, 40},
        {true, 4, 41, FALSE, 40},
        {true, 4, 40, FALSE, 40},  // the only tab stop: itself
        {true, 1, 99, FALSE, 0},   // a window outside the dialog
        {false, 1, 0, FALSE, 10},  // the first visible, enabled control
        {false, 1, 0, TRUE, 0},
        {false, 1, 20, FALSE, 10}, // 21 starts another group: round to the start of 20's
        {false, 1, 10, FALSE, 20},
        {false, 1, 10, TRUE, 20},  // round the group backwards: 20 is its last control
        {false, 1, 21, FALSE, 22},
        {false, 1, 22, FALSE, 3},  // 3 is no control parent: a control of its own
        {false, 1, 14, FALSE, 21}, // 21's group runs to the end, where 10 starts the next one
        {false, 1, 31, FALSE, 11}, // from inside 3, as if it could be reached
        {false, 1, 22, TRUE, 21},
        {false, 1, 21, TRUE, 14},  // backwards from a group's first control: its last one
    };
    for (const Case& c : cases) {
        HWND hCtl = c.nCtl == 99 ? GetDesktopWindow() : n.w[c.nCtl];
        HWND h = (c.bTab ? GetNextDlgTabItem : GetNextDlgGroupItem)(n.w[c.nDlg], c.nCtl ? hCtl : NULL, c.bPrev);
        EXPECT_EQ(c.nWant, n.Id(h)) << (c.bTab ? "tab" : "group") << (c.bPrev ? " before " : " after ") << c.nCtl
                                    << " in " << c.nDlg;
    }
}

HWND g_hwndFiltered;
LRESULT CALLBACK FilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* pm = (const MSG*)lParam;
    if (nCode == 0 /* MSGF_DIALOGBOX */)
        g_hwndFiltered = pm->hwnd;
    return pm->wParam == VK_F1 ? 1 : CallNextHookEx(NULL, nCode, wParam, lParam);
}

// A window of any class can be walked as a dialog: Tab moves the focus itself (the window does
// not know WM_NEXTDLGCTL) and the focused push button becomes the default one; Enter presses the
// default button that has the focus, whatever window the key was sent to. A message filter sees
// each message first and can take it.
TEST_F(Dialogs, IsDialogMessageWalksAWindowThatIsNoDialog)
{
    static std::vector<WPARAM> commands;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_COMMAND)
            commands.push_back(wParam);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    };
    wc.lpszClassName = "PlainKeysHost";
    RegisterClassA(&wc);
    HWND hMain = CreateWindowA("PlainKeysHost", "plain", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
    HWND hDef = CreateWindowA("button", "&1", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 10, 80, 20,
                              hMain, (HMENU)100, NULL, NULL);
    CreateWindowA("button", "&2", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 10, 80, 20, hMain, (HMENU)200, NULL, NULL);
    HWND hCancel = CreateWindowA("button", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 190, 10,
                                 80, 20, hMain, (HMENU)IDCANCEL, NULL, NULL);
    auto key = [](HWND hwnd, WPARAM vk) {
        MSG m = {};
        m.hwnd = hwnd;
        m.message = WM_KEYDOWN;
        m.wParam = vk;
        return m;
    };
    HHOOK hHook = SetWindowsHookExA(WH_MSGFILTER, FilterHook, NULL, GetCurrentThreadId());
    MSG m = key((HWND)(ULONG_PTR)0xbeef0, VK_TAB);
    g_hwndFiltered = NULL;
    EXPECT_FALSE(IsDialogMessageA(hMain, &m)) << "a message of no window of it";
    EXPECT_EQ(m.hwnd, g_hwndFiltered) << "the filter saw it all the same";
    g_hwndFiltered = NULL;
    EXPECT_FALSE(IsDialogMessageA(NULL, &m));
    EXPECT_EQ(NULL, g_hwndFiltered) << "no dialog, no filter";
    m = key(hMain, VK_F1);
    EXPECT_TRUE(IsDialogMessageA(hMain, &m)) << "the filter took it";

    m = key(hMain, VK_TAB);
    EXPECT_TRUE(IsDialogMessageA(hMain, &m));
    EXPECT_EQ(hDef, GetFocus()) << "from nowhere, the first tab stop";
    m = key(hDef, VK_TAB);
    EXPECT_TRUE(IsDialogMessageA(hMain, &m));
    EXPECT_EQ(hCancel, GetFocus()) << "past the button without WS_TABSTOP";
    EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongA(hCancel, GWL_STYLE) & BS_TYPEMASK);
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(hDef, GWL_STYLE) & BS_TYPEMASK);
    m = key(hCancel, VK_RETURN);
    EXPECT_TRUE(IsDialogMessageA(hMain, &m));
    EXPECT_EQ(std::vector<WPARAM>{IDCANCEL}, commands);
    UnhookWindowsHookEx(hHook);

    // Enter sent to the window or another control presses the focused default button.
    SendMessageA(hCancel, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
    SendMessageA(hDef, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    SetFocus(hDef);
    SetWindowLongPtrA(hDef, GWLP_ID, 0x1FFFF);
    for (HWND hTo : {hDef, hMain, hCancel}) {
        commands.clear();
        m = key(hTo, VK_RETURN);
        EXPECT_TRUE(IsDialogMessageA(hMain, &m));
        EXPECT_EQ(std::vector<WPARAM>{0xFFFF}, commands) << "the id's low word";
    }
    DestroyWindow(hMain);
}

// One key, then the control that should have the focus (0: the dialog has ended).
struct KeyStep {
    UINT vk;
    bool bShift;
    int idFocus;
};

int RunKeys(const std::vector<KeyStep>& steps, int idFirst)
{
    host::Script s;
    s.Do([=] {
        EXPECT_EQ(idFirst, GetDlgCtrlID(GetFocus())) << "initial focus";
    });
    for (const KeyStep& k : steps) {
        if (k.bShift)
            s.KeyDown(VK_SHIFT);
        s.Key(k.vk);
        if (k.bShift)
            s.KeyUp(VK_SHIFT);
        if (k.idFocus)
            s.Do([k] {
                EXPECT_EQ(k.idFocus, GetDlgCtrlID(GetFocus())) << "after key " << k.vk << (k.bShift ? " with Shift" : "");
            });
    }
    host::StartScript(s);
    INT_PTR r = DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), NULL, RecordingProc, 0);
    return (int)r;
}

TEST_F(Dialogs, TabAndShiftTabMoveOnceOverTabStopsAndEnterEndsWithOk)
{
    std::vector<KeyStep> steps = {
        {VK_TAB, false, IDC_REMEMBER}, {VK_TAB, false, IDC_RADIO1}, {VK_TAB, false, IDOK},
        {VK_TAB, false, IDCANCEL},     {VK_TAB, false, IDC_NAME},   {VK_TAB, true, IDCANCEL},
        {VK_TAB, true, IDOK},          {VK_TAB, true, IDC_RADIO1},  {VK_DOWN, false, IDC_RADIO2},
        {VK_DOWN, false, IDC_RADIO3},  {VK_RIGHT, false, IDC_RADIO1}, {VK_UP, false, IDC_RADIO3},
        {VK_TAB, true, IDC_REMEMBER},  // the arrows checked Three: the group's tab stop went with it
        {VK_TAB, false, IDC_RADIO3},   // into the group at its checked button
        {VK_TAB, true, IDC_REMEMBER},  {VK_TAB, true, IDC_NAME},
        {VK_DOWN, false, IDC_NAME},    // the edit wants the arrows
        {VK_RETURN, false, 0},
    };
    EXPECT_EQ(IDOK, RunKeys(steps, IDC_NAME));
}

// The arrows walk a group round: a radio button gets the focus and, when automatic, the check
// by a click; any other control the focus only.
TEST_F(Dialogs, ArrowsInARadioGroupMoveTheCheckWithTheFocus)
{
    HWND hDlg = CreateDialogParamA(Module(), MAKEINTRESOURCEA(IDD_EMPTY), NULL, RecordingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    enum { kAuto1 = 11, kPlain, kPush, kAuto2, kOk };
    const struct {
        int id;
        DWORD dwStyle;
    } items[] = {
        {kAuto1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP}, {kPlain, BS_RADIOBUTTON},
        {kPush, BS_PUSHBUTTON}, {kAuto2, BS_AUTORADIOBUTTON}, {kOk, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
    };
    int y = 5;
    for (const auto& it : items)
        CreateWindowA("button", "item", WS_CHILD | WS_VISIBLE | it.dwStyle, 5, y += 20, 80, 18, hDlg,
                      (HMENU)(INT_PTR)it.id, NULL, NULL);
    SetFocus(GetDlgItem(hDlg, kAuto1));

    struct Step {
        int idTo;   // the control the key comes to; 0: the dialog itself
        UINT vk;
        int idFocus, idChecked;   // 0: none checked
    };
    const Step steps[] = {
        {kAuto1, VK_DOWN, kPlain, 0},        // a plain radio button: the focus only
        {kPlain, VK_RIGHT, kPush, 0},        // a push button of the group: the focus only
        {kPush, VK_DOWN, kAuto2, kAuto2},    // an automatic one is clicked
        {kAuto2, VK_DOWN, kAuto1, kAuto1},   // round the group, not on to OK
        {kAuto1, VK_UP, kAuto2, kAuto2},
        {kAuto2, VK_LEFT, kPush, kAuto2},
        {kPush, VK_DOWN, kAuto2, kAuto2},
        {0, VK_UP, kAuto2, kAuto2},          // from the dialog: no control before the first
        {0, VK_DOWN, kAuto1, kAuto1},        // from the dialog: its first control
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << "key " << st.vk << " to " << st.idTo);
        MSG m = {};
        m.hwnd = st.idTo ? GetDlgItem(hDlg, st.idTo) : hDlg;
        m.message = WM_KEYDOWN;
        m.wParam = st.vk;
        EXPECT_TRUE(IsDialogMessageA(hDlg, &m));
        EXPECT_EQ(st.idFocus, GetDlgCtrlID(GetFocus()));
        for (int id : {kAuto1, kPlain, kAuto2})
            EXPECT_EQ(UINT(id == st.idChecked ? BST_CHECKED : BST_UNCHECKED), IsDlgButtonChecked(hDlg, id)) << id;
        // The push button is drawn as the default one only while it has the focus.
        EXPECT_EQ(st.idFocus == kPush ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                  GetWindowLongA(GetDlgItem(hDlg, kPush), GWL_STYLE) & BS_TYPEMASK);
    }
    DestroyWindow(hDlg);
}

TEST_F(Dialogs, EscapeEndsWithCancelAndEnterOnAButtonPressesIt)
{
    EXPECT_EQ(IDCANCEL, RunKeys({{VK_ESCAPE, false, 0}}, IDC_NAME));
    EXPECT_EQ(IDCANCEL, RunKeys({{VK_TAB, true, IDCANCEL}, {VK_RETURN, false, 0}}, IDC_NAME))
        << "Enter on the focused Cancel button";
}

INT_PTR CALLBACK KeysProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_GO)
        Seen().push_back(IDC_GO);
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

TEST_F(Dialogs, MnemonicsAndTheMultiLineEditsKeys)
{
    std::string notes;
    host::Script s;
    auto focus = [&](int id, const char* what) {
        s.Do([=] { EXPECT_EQ(id, GetDlgCtrlID(GetFocus())) << what; });
    };
    auto alt = [&](UINT vk) { s.KeyDown(VK_MENU).Key(vk).KeyUp(VK_MENU); };
    focus(IDC_NAME, "the first tab stop");
    alt('O');
    focus(IDC_NOTES, "Alt+O: the label leads to the notes");
    s.Key('A').Key(VK_RETURN).Key('B');   // ES_WANTRETURN: Enter types a line break
    s.Do([&] {
        char sz[32];
        GetWindowTextA(GetFocus(), sz, sizeof sz);
        notes = sz;
    });
    s.Key(VK_TAB);
    focus(IDC_REMEMBER, "Tab leaves the multi-line edit");
    s.Key('R');   // a check box takes no characters: its own mnemonic clicks it
    s.Do([] { EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(GetActiveWindow(), IDC_REMEMBER)); });
    s.Key('G');
    s.Do([] { EXPECT_EQ(std::vector<UINT>{IDC_GO}, Seen()) << "G pressed the Go button"; });
    alt('N');
    focus(IDC_NAME, "Alt+N");
    s.Key('R');   // typed into the edit, no mnemonic
    focus(IDC_NAME, "an edit takes its characters");
    s.Do([] { EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(GetActiveWindow(), IDC_REMEMBER)); });
    s.Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(IDCANCEL, DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_KEYS), NULL, KeysProc, 0));
    EXPECT_EQ("a\r\nb", notes);
}

INT_PTR CALLBACK EndAtOnceProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        EndDialog(hDlg, (INT_PTR)lParam);
        return TRUE;
    }
    if (msg == WM_SHOWWINDOW && wParam)
        Seen().push_back(msg);
    if (msg == WM_WINDOWPOSCHANGED && (((WINDOWPOS*)lParam)->flags & SWP_SHOWWINDOW))
        Seen().push_back(msg);
    return FALSE;
}

TEST_F(Dialogs, EndDialogInInitDialogEndsBeforeTheDialogShows)
{
    host::StartScript(host::Script());   // a loop that waits fails the test
    for (INT_PTR code : {0, 1, 2, 7, 1000, 1001}) {
        Seen().clear();
        EXPECT_EQ(code, DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), NULL, EndAtOnceProc, (LPARAM)code));
        EXPECT_TRUE(Seen().empty()) << "shown although ended, code " << code;
    }
}

INT_PTR CALLBACK DestroyOnCloseProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG)
        PostMessageA(hDlg, WM_CLOSE, 0, 0);
    else if (msg == WM_CLOSE)
        DestroyWindow(hDlg);
    return msg == WM_INITDIALOG || msg == WM_CLOSE;
}

TEST_F(Dialogs, AModalDialogDestroyedWithoutEndDialogAnswersZero)
{
    host::StartScript(host::Script());   // a loop that waits fails the test
    EXPECT_EQ(0, DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), NULL, DestroyOnCloseProc, 0));
}

INT_PTR CALLBACK QuitFirstProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        PostMessageA(hDlg, WM_QUIT, 0x1234, 0x5678);
        PostMessageA(hDlg, WM_USER, 0, 0);
    } else if (msg == WM_USER)
        EndDialog(hDlg, 9);
    return msg == WM_INITDIALOG;
}

// WM_QUIT ends a modal dialog before its EndDialog: the run answers IDOK, the quit is posted again
// (with its exit code, lParam 0) for the loop outside and the messages after it stay unread.
TEST_F(Dialogs, WmQuitEndsAModalDialogWithIdOkAndStaysForTheOuterLoop)
{
    host::StartScript(host::Script());   // a loop that waits fails the test
    EXPECT_EQ(IDOK, DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), NULL, QuitFirstProc, 0));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_QUIT, m.message);
    EXPECT_EQ(0x1234u, m.wParam);
    EXPECT_EQ(0, m.lParam);
}

// The outer dialog opens the inner one when asked; the inner one checks its owner and ends.
HWND g_hOuter = NULL;
std::vector<std::string> g_events;

INT_PTR CALLBACK InnerProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        g_events.push_back(std::string("inner init, outer ") + (IsWindowEnabled(g_hOuter) ? "enabled" : "disabled"));
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, 77);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK OuterProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        g_hOuter = hDlg;
        return TRUE;
    }
    if (msg == WM_APP) {
        INT_PTR r = DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_TABS), hDlg, InnerProc, 0);
        g_events.push_back("inner returned " + std::to_string(r) + ", outer " +
                           (IsWindowEnabled(hDlg) ? "enabled" : "disabled"));
        EndDialog(hDlg, 55);
        return TRUE;
    }
    return FALSE;
}

TEST_F(Dialogs, AModalDialogInsideAModalDialogDisablesItsOwnerAndGivesItBack)
{
    HWND hMain = CreateWindowExA(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL, Module(), NULL);
    ASSERT_TRUE(hMain != NULL);
    g_events.clear();
    bool bMainDisabled = false;
    host::Script s;
    s.Do([&] {
        bMainDisabled = !IsWindowEnabled(hMain);
        PostMessageA(g_hOuter, WM_APP, 0, 0);
    })
        .Do([&] { g_events.push_back(std::string("in inner, outer ") + (IsWindowEnabled(g_hOuter) ? "enabled" : "disabled")); })
        .Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(55, DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), hMain, OuterProc, 0));
    EXPECT_TRUE(bMainDisabled) << "the outer dialog disables its owner";
    std::vector<std::string> expected = {"inner init, outer disabled", "in inner, outer disabled",
                                         "inner returned 77, outer enabled"};
    EXPECT_EQ(expected, g_events);
    EXPECT_TRUE(IsWindowEnabled(hMain));
    EXPECT_FALSE(IsWindow(g_hOuter)) << "the modal run destroys the dialog";
    DestroyWindow(hMain);
}

INT_PTR CALLBACK DestroyAtOnceProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG)
        DestroyWindow(hDlg);
    return msg == WM_INITDIALOG;
}

TEST_F(Dialogs, BadTemplatesAndHandlesFailAsWindowsDoes)
{
    EXPECT_EQ(-1, DialogBoxParamA(Module(), MAKEINTRESOURCEA(4711), NULL, RecordingProc, 0));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(-1, DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), NULL, DestroyAtOnceProc, 0));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError()) << "destroyed by its own procedure";
    SetLastError(0xdeadbeef);
    EXPECT_EQ(0, DefDlgProcA(NULL, WM_ERASEBKGND, 0, 0));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    EXPECT_EQ(NULL, CreateDialogParamA(Module(), "NOSUCH", NULL, RecordingProc, 0));
    EXPECT_FALSE(EndDialog((HWND)(ULONG_PTR)0x1234, 1));
    RECT rc = {0, 0, 4, 8};
    EXPECT_FALSE(MapDialogRect(NULL, &rc));
    EXPECT_EQ(NULL, GetNextDlgTabItem(NULL, NULL, FALSE));
    LONG units = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(units), 0);
    EXPECT_GT(HIWORD(units), LOWORD(units));
}

// A template from resources is read within its size: cut anywhere before its end, it makes no
// dialog (and reads nothing past the cut, which the sanitizer build sees); whole, it works.
TEST_F(Dialogs, ResourceTemplatesCutShortMakeNoDialog)
{
    HRSRC hrsrc = FindResourceA(Module(), MAKEINTRESOURCEA(IDD_TABS), RT_DIALOG);
    ASSERT_NE(nullptr, hrsrc);
    const BYTE* p = (const BYTE*)LockResource(LoadResource(Module(), hrsrc));
    DWORD cb = SizeofResource(Module(), hrsrc);
    for (DWORD n = 0; n <= cb; ++n) {
        SCOPED_TRACE(n);
        std::vector<BYTE> cut(p, p + n);
        host::RegisterResource(RT_DIALOG, "CUT", cut.empty() ? nullptr : cut.data(), n);
        HWND hDlg = CreateDialogParamA(Module(), "CUT", NULL, RecordingProc, 0);
        EXPECT_EQ(n == cb, hDlg != NULL);
        if (hDlg)
            DestroyWindow(hDlg);
    }
    host::RegisterResource(RT_DIALOG, "CUT", nullptr, 0);
}

// A classic template in memory: the dialog's style and its items (class atom, style, id, text).
struct ItemSpec {
    WORD atom;
    DWORD style;
    WORD id;
    const char* text;
};

std::vector<WORD> Template(DWORD style, const std::vector<ItemSpec>& items)
{
    std::vector<WORD> v;
    auto dword = [&](DWORD d) {
        v.push_back(LOWORD(d));
        v.push_back(HIWORD(d));
    };
    auto text = [&](const char* psz) {
        for (; *psz; psz++)
            v.push_back((WORD)(BYTE)*psz);
        v.push_back(0);
    };
    dword(style);
    dword(0);
    v.insert(v.end(), {(WORD)items.size(), 0, 0, 100, 60, 0, 0, 0});   // count, place, no menu, class, title
    for (const ItemSpec& it : items) {
        if (v.size() % 2)
            v.push_back(0);   // items start on a DWORD
        dword(it.style);
        dword(0);
        v.insert(v.end(), {4, 4, 50, 14, it.id, 0xFFFF, it.atom});
        text(it.text);
        v.push_back(0);   // no creation data
    }
    return v;
}

const WORD kEditAtom = 0x81, kStaticAtom = 0x82;

INT_PTR CALLBACK FocusDefaultProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Where a dialog puts the focus: the first tab stop, else its first control; a hidden page
// (DS_CONTROL) leaves it alone; the dialog's own focus selects an edit's text, activation does not.
TEST_F(Dialogs, TheFocusAtCreationAndWhenTheDialogGetsIt)
{
    std::vector<WORD> labelOnly = Template(WS_POPUP | WS_CAPTION, {{kStaticAtom, WS_CHILD | WS_VISIBLE, 200, "Hello"}});
    HWND hDlg = CreateDialogIndirectParamA(Module(), (LPCDLGTEMPLATEA)labelOnly.data(), NULL, FocusDefaultProc, 0);
    ASSERT_NE(nullptr, hDlg);
    HWND hLabel = GetDlgItem(hDlg, 200);
    EXPECT_EQ(hLabel, GetFocus()) << "no tab stop: the first control";
    SetFocus(NULL);
    SendMessageA(hDlg, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(hLabel, GetFocus());
    DestroyWindow(hDlg);

    std::vector<WORD> page = Template(WS_POPUP | WS_CAPTION | DS_CONTROL,
                                      {{kEditAtom, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 200, ""}});
    SetFocus(NULL);
    hDlg = CreateDialogIndirectParamA(Module(), (LPCDLGTEMPLATEA)page.data(), NULL, FocusDefaultProc, 0);
    ASSERT_NE(nullptr, hDlg) << "a page need not be a child";
    EXPECT_FALSE(GetWindowLongA(hDlg, GWL_STYLE) & (WS_CHILD | WS_CAPTION));
    HWND hEdit = GetDlgItem(hDlg, 200);
    EXPECT_NE(hEdit, GetFocus()) << "a hidden page takes no focus";
    SetWindowTextA(hEdit, "Hello world");
    SendMessageA(hDlg, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(hEdit, GetFocus());
    DWORD a = 99, b = 99;
    SendMessageA(hEdit, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    EXPECT_EQ(0u, a);
    EXPECT_EQ(11u, b);
    SendMessageA(hEdit, EM_SETSEL, 0, 0);
    SendMessageA(hDlg, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageA(hEdit, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    EXPECT_EQ(0u, b) << "activation keeps the selection";
    DestroyWindow(hDlg);
}

TEST_F(Dialogs, AnOwnerThatIsNoWindowAnswersZero)
{
    // Not -1 as the other failures: Windows documents 0 for this one.
    HWND hNoWindow = (HWND)(ULONG_PTR)0x4444;
    SetLastError(0xdeadbeef);
    EXPECT_EQ(0, DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), hNoWindow, RecordingProc, 0));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    std::vector<WORD> empty = Template(WS_POPUP | WS_CAPTION, {});
    SetLastError(0xdeadbeef);
    EXPECT_EQ(0, DialogBoxIndirectParamA(Module(), (LPCDLGTEMPLATEA)empty.data(), hNoWindow, RecordingProc, 0));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

TEST_F(Dialogs, ReactivationUsesTheSavedFocusOnce)
{
    // Deactivation saves the control with the focus and activation gives it back; after that the
    // dialog's own focus goes to the first tab stop again, not to the control saved before.
    const DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    std::vector<WORD> edits = Template(WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                       {{kEditAtom, kEdit, 1000, ""}, {kEditAtom, kEdit, 1001, ""}});
    HWND hDlg = CreateDialogIndirectParamA(Module(), (LPCDLGTEMPLATEA)edits.data(), NULL, FocusDefaultProc, 0);
    ASSERT_NE(nullptr, hDlg);
    HWND hFirst = GetDlgItem(hDlg, 1000), hSecond = GetDlgItem(hDlg, 1001);
    ASSERT_EQ(hFirst, GetFocus());
    SetFocus(hSecond);
    SendMessageA(hDlg, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    SendMessageA(hDlg, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_EQ(hSecond, GetFocus());
    SetFocus(hDlg);
    EXPECT_EQ(hFirst, GetFocus()) << "the saved focus was used up";
    // Moved away from the dialog while inactive, the focus comes back to the control saved.
    SetFocus(hSecond);
    SendMessageA(hDlg, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    SetFocus(NULL);
    SendMessageA(hDlg, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_EQ(hSecond, GetFocus());
    // With nothing saved (the focused control was disabled and lost the focus), activation gives
    // the focus to no control.
    EnableWindow(hSecond, FALSE);
    ASSERT_EQ(nullptr, GetFocus());
    SendMessageA(hDlg, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    SendMessageA(hDlg, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_EQ(nullptr, GetFocus());
    DestroyWindow(hDlg);
}

// A control of a template is a child even if marked a popup; without a default push button the
// dialog's default command is IDOK.
TEST_F(Dialogs, TemplateControlsAreChildrenAndOkIsTheDefaultCommand)
{
    std::vector<WORD> t = Template(WS_POPUP, {{kStaticAtom, WS_POPUP | WS_VISIBLE, 8, "bump"}});
    HWND hDlg = CreateDialogIndirectParamA(Module(), (LPCDLGTEMPLATEA)t.data(), NULL, FocusDefaultProc, 0);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ((LONG)(WS_CHILD | WS_VISIBLE), GetWindowLongA(GetDlgItem(hDlg, 8), GWL_STYLE));
    EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), (LONG)SendMessageA(hDlg, DM_GETDEFID, 0, 0));
    DestroyWindow(hDlg);
}

HWND g_hCaptured = NULL;

INT_PTR CALLBACK CaptureProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        g_hCaptured = GetCapture();
        PostMessageA(hDlg, WM_APP, 0, 0);
        return TRUE;
    }
    if (msg == WM_APP) {
        EndDialog(hDlg, GetCapture() ? 2 : 1);
        return TRUE;
    }
    return FALSE;
}

// A modal dialog takes the mouse from whatever window held it when its loop starts.
TEST_F(Dialogs, AModalDialogReleasesTheCapture)
{
    host::StartScript(host::Script());   // a loop that waits fails the test
    HWND hMain = CreateWindowExA(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL, Module(), NULL);
    HWND hChild = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hMain, NULL, Module(), NULL);
    SetCapture(hChild);
    EXPECT_EQ(1, DialogBoxParamA(Module(), MAKEINTRESOURCEA(IDD_TABS), NULL, CaptureProc, 0));
    EXPECT_EQ(hChild, g_hCaptured) << "still held during WM_INITDIALOG";
    EXPECT_EQ(nullptr, GetCapture());
    DestroyWindow(hMain);
}

} // namespace

// The window a modal dialog was made for hears WM_ENTERIDLE whenever the dialog's queue runs dry,
// even when the dialog is a child window or its procedure moved it under another parent.
struct Idle {
    HWND hDialog = NULL;
    WPARAM wParam = 99;
    int nCount = 0;
};
Idle g_idle;

LRESULT CALLBACK IdleOwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE) {
        g_idle.hDialog = (HWND)lParam;
        g_idle.wParam = wParam;
        g_idle.nCount++;
        EndDialog((HWND)lParam, 9);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND g_hNewParent = NULL;
HWND g_hModal = NULL;

INT_PTR CALLBACK ReparentingProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        g_hModal = hDlg;
        if (g_hNewParent) {
            SetWindowLongA(hDlg, GWL_STYLE, (GetWindowLongA(hDlg, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
            SetParent(hDlg, g_hNewParent);
        }
    }
    return FALSE;
}

TEST_F(Dialogs, TheOwnerAModalDialogWasMadeForHearsEnterIdle)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = IdleOwnerProc;
    wc.hInstance = Module();
    wc.lpszClassName = "IdleOwner";
    RegisterClassA(&wc);
    // top is a top-level window made the child of another without WS_CHILD; inner is its child.
    HWND hOther = CreateWindowExA(0, "STATIC", NULL, WS_POPUP, 0, 0, 50, 50, NULL, NULL, Module(), NULL);
    HWND hTop = CreateWindowExA(0, "IdleOwner", NULL, WS_POPUP, 0, 0, 200, 200, NULL, NULL, Module(), NULL);
    HWND hFrame = CreateWindowExA(0, "STATIC", NULL, WS_POPUP, 0, 0, 300, 300, NULL, NULL, Module(), NULL);
    SetParent(hTop, hFrame);
    HWND hInner = CreateWindowExA(0, "STATIC", NULL, WS_CHILD, 0, 0, 20, 20, hTop, NULL, Module(), NULL);

    struct {
        DWORD style;
        HWND hNewParent;
    } cases[] = {{WS_CHILD, NULL}, {WS_POPUP, NULL}, {WS_POPUP, hOther}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style == WS_CHILD ? "child template" : c.hNewParent ? "reparented popup" : "popup");
        struct {
            DLGTEMPLATE dt;
            WORD wMenu, wClass, wTitle;
        } tmpl = {};
        tmpl.dt.style = c.style;
        tmpl.dt.cx = tmpl.dt.cy = 50;
        g_idle = Idle();
        g_hNewParent = c.hNewParent;
        host::StartScript(host::Script());   // a loop that waits fails the test
        EXPECT_EQ(9, DialogBoxIndirectParamA(Module(), &tmpl.dt, hInner, ReparentingProc, 0));
        EXPECT_EQ(1, g_idle.nCount);
        EXPECT_EQ(g_hModal, g_idle.hDialog);
        EXPECT_EQ(0u, g_idle.wParam);   // MSGF_DIALOGBOX
    }
    DestroyWindow(hFrame);
    DestroyWindow(hOther);
}

TEST_F(Dialogs, EndDialogGivesBackTheWindowTheDialogHangsFrom)
{
    HWND hParent = CreateWindowExA(0, "STATIC", NULL, WS_POPUP, 0, 0, 200, 200, NULL, NULL, Module(), NULL);
    struct {
        DLGTEMPLATE dt;
        WORD wMenu, wClass, wTitle;
    } tmpl = {};
    tmpl.dt.style = WS_CHILD;
    tmpl.dt.cx = tmpl.dt.cy = 50;
    g_hNewParent = NULL;
    HWND hDlg = CreateDialogIndirectParamA(Module(), &tmpl.dt, hParent, ReparentingProc, 0);
    ASSERT_TRUE(hDlg != NULL);
    EnableWindow(hParent, FALSE);
    EXPECT_TRUE(EndDialog(hDlg, 0));
    EXPECT_TRUE(IsWindowEnabled(hParent)) << "a child dialog's parent is enabled as an owner is";
    DestroyWindow(hDlg);
    DestroyWindow(hParent);
}

// A template of the given style with no items, menu, class or title.
struct EmptyTemplate {
    DLGTEMPLATE dt = {};
    WORD wMenu = 0, wClass = 0, wTitle = 0;
    explicit EmptyTemplate(DWORD style)
    {
        dt.style = style;
        dt.cx = dt.cy = 50;
    }
};

// A modal dialog disables the first window up from the one it was made for that is no child
// window; a window with WS_CHILD and WS_POPUP is such a window (an owned top-level window), and so
// is a dialog of that style, owned and not inside the window it was made for.
struct ModalSeen {
    HWND hOwner = NULL, hParent = NULL;
    bool bMadeForEnabled = false, bAboveEnabled = false;
    HWND hMadeFor = NULL, hAbove = NULL;
};
ModalSeen g_modalSeen;

INT_PTR CALLBACK ModalSeenProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        g_modalSeen.hOwner = GetWindow(hDlg, GW_OWNER);
        g_modalSeen.hParent = GetAncestor(hDlg, GA_PARENT);
        g_modalSeen.bMadeForEnabled = IsWindowEnabled(g_modalSeen.hMadeFor) != FALSE;
        g_modalSeen.bAboveEnabled = IsWindowEnabled(g_modalSeen.hAbove) != FALSE;
        EndDialog(hDlg, 3);
    }
    return FALSE;
}

TEST_F(Dialogs, AModalDialogDisablesTheFirstWindowUpThatIsNoChild)
{
    HWND hAbove = CreateWindowExA(0, "STATIC", NULL, WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, NULL, NULL, Module(), NULL);
    struct {
        const char* name;
        DWORD madeForStyle, dialogStyle;
        bool bMadeForDisabled, bOwnedByMadeFor;
    } cases[] = {
        {"popup for a child and popup", WS_CHILD | WS_POPUP, WS_POPUP, true, true},
        {"child and popup for a child and popup", WS_CHILD | WS_POPUP, WS_CHILD | WS_POPUP, true, true},
        {"child and popup for a child", WS_CHILD, WS_CHILD | WS_POPUP, false, false},
        {"popup for a child", WS_CHILD, WS_POPUP, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hMadeFor = CreateWindowExA(0, "STATIC", NULL, c.madeForStyle, 0, 0, 50, 50, hAbove, NULL, Module(), NULL);
        ASSERT_TRUE(hMadeFor != NULL);
        EmptyTemplate tmpl(c.dialogStyle);
        g_modalSeen = ModalSeen();
        g_modalSeen.hMadeFor = hMadeFor;
        g_modalSeen.hAbove = hAbove;
        host::StartScript(host::Script());   // a loop that waits fails the test
        EXPECT_EQ(3, DialogBoxIndirectParamA(Module(), &tmpl.dt, hMadeFor, ModalSeenProc, 0));
        EXPECT_EQ(!c.bMadeForDisabled, g_modalSeen.bMadeForEnabled);
        EXPECT_EQ(c.bMadeForDisabled, g_modalSeen.bAboveEnabled);
        EXPECT_EQ(c.bOwnedByMadeFor ? hMadeFor : hAbove, g_modalSeen.hOwner);
        EXPECT_EQ(GetDesktopWindow(), g_modalSeen.hParent);
        EXPECT_TRUE(IsWindowEnabled(hMadeFor));
        EXPECT_TRUE(IsWindowEnabled(hAbove));
        DestroyWindow(hMadeFor);
    }
    DestroyWindow(hAbove);
}

INT_PTR CALLBACK NoFocusAskedProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// With no control to take it, a dialog that asks for the default focus takes it itself, and the
// activation with it; a child dialog or a hidden page leaves both where they are. A dialog shown
// active takes the focus though it asked for none.
TEST_F(Dialogs, ADialogWithoutControlsTakesTheFocusItself)
{
    HWND hOther = CreateWindowExA(0, "STATIC", NULL, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, NULL, NULL, Module(), NULL);
    struct {
        DWORD style;
        DLGPROC pfn;
        bool bTakes;
    } cases[] = {
        {WS_POPUP | WS_CAPTION, FocusDefaultProc, true},
        {WS_POPUP | WS_CAPTION, NoFocusAskedProc, false},
        {WS_POPUP | WS_CAPTION | WS_VISIBLE, NoFocusAskedProc, true},
        {WS_CHILD, FocusDefaultProc, false},
        {WS_POPUP | DS_CONTROL, FocusDefaultProc, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << (c.pfn == FocusDefaultProc ? " asks" : ""));
        SetForegroundWindow(hOther);
        SetFocus(hOther);
        EmptyTemplate tmpl(c.style);
        HWND hDlg = CreateDialogIndirectParamA(Module(), &tmpl.dt, (c.style & WS_CHILD) ? hOther : NULL, c.pfn, 0);
        ASSERT_NE(nullptr, hDlg);
        EXPECT_EQ(c.bTakes ? hDlg : hOther, GetFocus());
        EXPECT_EQ(c.bTakes ? hDlg : hOther, GetActiveWindow());
        DestroyWindow(hDlg);
    }
    DestroyWindow(hOther);
}

// A dialog procedure that takes WM_SETTEXT leaves DWLP_MSGRESULT at 0, the dialog's answer; Windows
// tells SetWindowText's caller that the text was set all the same.
INT_PTR CALLBACK TextTakingProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETTEXT)
        return DefWindowProcA(hDlg, msg, wParam, lParam);
    return FALSE;
}

TEST_F(Dialogs, ADialogWhoseProcedureTakesItsTextIsSaidToHaveIt)
{
    EmptyTemplate tmpl(WS_POPUP | WS_CAPTION);
    HWND hDlg = CreateDialogIndirectParamA(Module(), &tmpl.dt, NULL, TextTakingProc, 0);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ(0, SendMessageA(hDlg, WM_SETTEXT, 0, (LPARAM) "first"));
    EXPECT_EQ("first", TextOf(hDlg));
    EXPECT_TRUE(SetWindowTextA(hDlg, "second"));
    EXPECT_EQ("second", TextOf(hDlg));
    DestroyWindow(hDlg);
}

// WM_QUIT ends a modal dialog with IDOK and stays in the queue for the outer loop; the owner the
// dialog disabled stays disabled.
INT_PTR CALLBACK QuitProc(HWND hDlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG)
        PostQuitMessage(6);
    return FALSE;
}

TEST_F(Dialogs, AModalDialogLeftByQuitAnswersOkAndLeavesItsOwnerDisabled)
{
    HWND hOwner = CreateWindowExA(0, "STATIC", NULL, WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, NULL, NULL, Module(), NULL);
    EmptyTemplate tmpl(WS_POPUP);
    host::StartScript(host::Script());   // a loop that waits fails the test
    EXPECT_EQ(IDOK, DialogBoxIndirectParamA(Module(), &tmpl.dt, hOwner, QuitProc, 0));
    EXPECT_FALSE(IsWindowEnabled(hOwner));
    MSG msg = {};
    EXPECT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(6u, msg.wParam);
    DestroyWindow(hOwner);
}

// A modal dialog shows once, when its queue first runs dry; one its program hides afterwards stays
// hidden (checked with a Windows program under Wine), whether or not its template says WS_VISIBLE.
TEST_F(Dialogs, AModalDialogShowsAtItsFirstIdleOnly)
{
    for (DWORD dwVisible : {DWORD(0), DWORD(WS_VISIBLE)}) {
        SCOPED_TRACE(dwVisible ? "template with WS_VISIBLE" : "template without WS_VISIBLE");
        EmptyTemplate tmpl(WS_POPUP | WS_CAPTION | dwVisible);
        BOOL bShownAtFirstIdle = FALSE, bShownLater = TRUE;
        HWND hDlg = NULL;
        host::Script s;
        s.Do([&] {
             hDlg = GetActiveWindow();
             bShownAtFirstIdle = IsWindowVisible(hDlg);
             ShowWindow(hDlg, SW_HIDE);
             PostMessageA(hDlg, WM_NULL, 0, 0);   // once more round the loop, to its next idle
         }).Do([&] {
            bShownLater = IsWindowVisible(hDlg);
            EndDialog(hDlg, 4);
        });
        host::StartScript(s);
        EXPECT_EQ(4, DialogBoxIndirectParamA(Module(), &tmpl.dt, NULL, RecordingProc, 0));
        EXPECT_TRUE(bShownAtFirstIdle) << "shown when the queue first ran dry";
        EXPECT_FALSE(bShownLater) << "hidden by its program, it stays hidden";
    }
}

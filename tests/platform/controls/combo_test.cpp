// The drop-down list combo box and the extended combo box: a folder chain with indents and
// icons, dropped and chosen with the mouse and the keys, with the notifications in Windows' order.
#include "ctl_fixture.h"

#include <afxcmn.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Folder {
    const char* text;
    int nIndent, nImage;
};

// "C:\a\b" as a folder combo shows it, with the drives beside it.
const Folder kChain[] = {{"Desktop", 0, 0}, {"My Computer", 1, 1}, {"(C:)", 2, 2}, {"a", 3, 3},
                         {"b", 4, 3},       {"(D:)", 2, 2},        {"My Documents", 1, 3}};
const int kChainCount = 7;

struct ComboEx : ControlTest {
    HWND hwndCombo = nullptr;
    HIMAGELIST himl = nullptr;
    void SetUp() override
    {
        ControlTest::SetUp();
        himl = MakeImageList(16, 16, {RGB(40, 110, 190), RGB(120, 120, 130), RGB(150, 150, 150), RGB(235, 200, 80)});
        hwndCombo = Make(WC_COMBOBOXEX, "", CBS_DROPDOWNLIST | WS_TABSTOP, 20, 20, 200, 200, 70);
        SendMessageA(hwndCombo, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
        SendMessageA(hwndCombo, CBEM_SETIMAGELIST, 0, (LPARAM)himl);
        for (int i = 0; i < kChainCount; i++) {
            COMBOBOXEXITEMA item = {};
            item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
            item.iItem = i;
            item.pszText = (LPSTR)kChain[i].text;
            item.iImage = item.iSelectedImage = kChain[i].nImage;
            item.iIndent = kChain[i].nIndent;
            item.lParam = 1000 + i;
            EXPECT_EQ(i, SendMessageA(hwndCombo, CBEM_INSERTITEMA, 0, (LPARAM)&item));
        }
        SendMessageA(hwndCombo, CB_SETCURSEL, 4, 0);
        Take();
    }
    void TearDown() override
    {
        ControlTest::TearDown();
        ImageList_Destroy(himl);
    }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(hwndCombo, msg, w, l); }
    // The CBN_* codes the parent got, all from the extended combo under its own id.
    std::vector<UINT> Codes()
    {
        std::vector<UINT> v;
        for (const Sent& s : Take({WM_COMMAND})) {
            EXPECT_EQ((HWND)s.lParam, hwndCombo);
            EXPECT_EQ(70, LOWORD(s.wParam));
            v.push_back(HIWORD(s.wParam));
        }
        return v;
    }
    // The screen point of row i of the dropped list.
    POINT Row(int i)
    {
        RECT rc;
        GetWindowRect(hwndCombo, &rc);
        int h = (int)Send(CB_GETITEMHEIGHT, 0);
        return POINT{rc.left + 40, rc.bottom + 1 + i * h + h / 2};
    }
    void Keys(std::initializer_list<UINT> vks)
    {
        for (UINT vk : vks)
            host::InjectKey(vk);
        Pump();
    }
};

TEST_F(ComboEx, ItemsKeepTheirImagesIndentsAndValues)
{
    EXPECT_EQ(kChainCount, Send(CB_GETCOUNT));
    char sz[32];
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    item.iItem = 3;
    item.pszText = sz;
    item.cchTextMax = sizeof sz;
    ASSERT_TRUE(Send(CBEM_GETITEMA, 0, (LPARAM)&item));
    EXPECT_STREQ("a", sz);
    EXPECT_EQ(3, item.iIndent);
    EXPECT_EQ(3, item.iImage);
    EXPECT_EQ(1003, item.lParam);
    item.iItem = -1;   // the selection
    ASSERT_TRUE(Send(CBEM_GETITEMA, 0, (LPARAM)&item));
    EXPECT_STREQ("b", sz);
    EXPECT_EQ(1004, Send(CB_GETITEMDATA, 4));
    // The window keeps the selection field's height; the height it was given is the drop-down's
    // (the GUI font set is the one it had from the start: nothing changes).
    RECT rc, rcDrop;
    GetWindowRect(hwndCombo, &rc);
    Send(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&rcDrop);
    EXPECT_LT(rc.bottom - rc.top, 30);
    EXPECT_GE(rc.bottom - rc.top, 16 + 2) << "room for the images";
    EXPECT_EQ(200, rcDrop.bottom - rcDrop.top);
    HWND hwndInner = (HWND)Send(CBEM_GETCOMBOCONTROL);
    ASSERT_TRUE(hwndInner != nullptr);
    EXPECT_EQ(hwndCombo, GetParent(hwndInner));
    EXPECT_EQ(kChainCount, SendMessageA(hwndInner, CB_GETCOUNT, 0, 0));
    // Deleting tells the parent.
    Send(CB_DELETESTRING, 6);
    EXPECT_EQ(kChainCount - 1, Send(CB_GETCOUNT));
}

TEST_F(ComboEx, TheMouseDropsAndChooses)
{
    Click(hwndCombo, 100, 5);
    EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
    EXPECT_EQ((std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}), Codes());
    std::string shot = std::string(ZELK_BUILD_DIR) + "/comboex_dropped.png";
    EXPECT_TRUE(host::CaptureScreen(shot.c_str()));
    POINT pt = Row(2);
    host::InjectClick(pt.x, pt.y);
    Pump();
    EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
    EXPECT_EQ(2, Send(CB_GETCURSEL));
    EXPECT_EQ((std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}), Codes());

    // Choosing the row that was selected is a choice, but no change.
    Click(hwndCombo, 100, 5);
    pt = Row(2);
    host::InjectClick(pt.x, pt.y);
    Pump();
    EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}), Codes());

    // A click outside, or on the field again, closes it without a choice.
    for (POINT ptAway : {POINT{5, 5}, At(hwndCombo, 100, 5)}) {
        Click(hwndCombo, 100, 5);
        pt = Row(5);
        host::InjectMouseMove(pt.x, pt.y);
        host::InjectClick(ptAway.x, ptAway.y);
        Pump();
        EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
        EXPECT_EQ(2, Send(CB_GETCURSEL)) << "hovering chose nothing";
        EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}), Codes());
    }
}

TEST_F(ComboEx, TheKeysDropAndChoose)
{
    SetFocus(hwndCombo);
    Take();
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        std::vector<UINT> codes;
        int nSel;
    } cases[] = {
        {"F4 drops, arrows move, Enter chooses", {VK_F4, VK_UP, VK_UP, VK_RETURN},
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 2},
        {"Esc cancels and gives the selection back", {VK_F4, VK_DOWN, VK_ESCAPE},
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}, 2},
        {"an arrow on the closed list chooses at once", {VK_DOWN}, {CBN_SELENDOK, CBN_SELCHANGE}, 3},
        {"nothing below the last row", {VK_END, VK_DOWN}, {CBN_SELENDOK, CBN_SELCHANGE}, 6},
        {"a letter finds the next row starting with it", {'M'}, {CBN_SELENDOK, CBN_SELCHANGE}, 1},
    };
    for (const Case& c : cases) {
        for (UINT vk : c.keys)
            host::InjectKey(vk);
        Pump();
        EXPECT_EQ(c.codes, Codes()) << c.what;
        EXPECT_EQ(c.nSel, Send(CB_GETCURSEL)) << c.what;
        EXPECT_FALSE(Send(CB_GETDROPPEDSTATE)) << c.what;
    }
    // Alt+Down drops too; the program's CB_SHOWDROPDOWN closes without a choice.
    host::InjectKeyDown(VK_MENU);
    host::InjectKey(VK_DOWN);
    host::InjectKeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
    Send(CB_SHOWDROPDOWN, FALSE);
    EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}), Codes());
    // Setting the selection from the program tells nobody.
    Send(CB_SETCURSEL, 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ComboEx, CComboBoxExWrapsTheControl)
{
    CComboBoxEx combo;
    CWnd* pParent = CWnd::FromHandle(m_hwndParent);
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(20, 100, 220, 300), pParent, 71));
    CImageList* pList = CImageList::FromHandle(himl);
    combo.SetImageList(pList);
    EXPECT_EQ(pList, combo.GetImageList());
    COMBOBOXEXITEM item = {};
    item.mask = CBEIF_TEXT | CBEIF_INDENT;
    item.iItem = 0;
    item.pszText = (LPSTR) "Desktop";
    EXPECT_EQ(0, combo.InsertItem(&item));
    item.iItem = 1;
    item.pszText = (LPSTR) "(C:)";
    item.iIndent = 2;
    EXPECT_EQ(1, combo.InsertItem(&item));
    EXPECT_EQ(2, combo.GetCount());
    EXPECT_EQ(1, combo.SetCurSel(1));
    CString s;
    combo.GetWindowText(s);
    EXPECT_EQ(CString("(C:)"), s);
    ASSERT_TRUE(combo.GetComboBoxCtrl() != nullptr);
    EXPECT_EQ(2, combo.GetComboBoxCtrl()->GetCount());
    combo.ShowDropDown(TRUE);
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
    combo.DestroyWindow();
}

// The extended combo answers its inner combo's colour questions itself: its parent hears none and
// can colour nothing of it, closed or dropped (checked with a Windows program under Wine).
TEST_F(ComboEx, ItsParentHearsNoColourQuestionsAndItsRowsKeepTheirColours)
{
    Answer() = [](UINT msg, WPARAM wParam, LPARAM, LRESULT* pResult) {
        if (msg < WM_CTLCOLORMSGBOX || msg > WM_CTLCOLORSTATIC)
            return false;
        SetTextColor((HDC)wParam, RGB(255, 0, 0));
        SetBkMode((HDC)wParam, TRANSPARENT);
        *pResult = (LRESULT)GetStockObject(WHITE_BRUSH);
        return true;
    };
    auto InkOf = [&](COLORREF cr) {
        RECT rc;
        GetWindowRect(hwndCombo, &rc);
        RECT rcList = {};
        Send(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&rcList);
        rc.bottom = std::max(rc.bottom, rcList.bottom);
        HDC hdc = GetDC(nullptr);
        int n = 0;
        for (int y = rc.top; y < rc.bottom; y++)
            for (int x = rc.left; x < rc.right; x++)
                n += GetPixel(hdc, x, y) == cr;
        ReleaseDC(nullptr, hdc);
        return n;
    };
    InvalidateRect(hwndCombo, nullptr, TRUE);
    Pump();
    EXPECT_EQ(0, InkOf(RGB(255, 0, 0))) << "closed";
    EXPECT_LT(0, InkOf(GetSysColor(COLOR_WINDOWTEXT))) << "closed";
    Send(CB_SHOWDROPDOWN, TRUE);
    Pump();
    EXPECT_EQ(0, InkOf(RGB(255, 0, 0))) << "dropped";
    Send(CB_SHOWDROPDOWN, FALSE);
    Pump();
    EXPECT_TRUE(Take({WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC})
                    .empty());
}

// Given no font, an extended combo and its inner combo have the GUI font (Windows' answer, seen
// under Wine: "MS Shell Dlg", 11 pixels, regular).
TEST_F(ControlTest, ComboBoxExNotGivenAFontHasTheGuiFont)
{
    HWND h = Make(WC_COMBOBOXEX, "", CBS_DROPDOWNLIST, 10, 10, 200, 150, 84);
    HWND hwndInner = (HWND)SendMessageA(h, CBEM_GETCOMBOCONTROL, 0, 0);
    for (HWND hwnd : {h, hwndInner}) {
        HFONT hFont = (HFONT)SendMessageA(hwnd, WM_GETFONT, 0, 0);
        ASSERT_NE(nullptr, hFont) << (hwnd == h ? "the extended combo" : "the inner combo");
        LOGFONTA lf = {};
        GetObjectA(hFont, sizeof lf, &lf);
        EXPECT_STREQ("MS Shell Dlg", lf.lfFaceName);
        EXPECT_EQ(-11, lf.lfHeight);
        EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    }
    DestroyWindow(h);
}

// A plain drop-down list with strings, sorted.
TEST_F(ControlTest, ComboBoxSortsItsStrings)
{
    HWND h = Make("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT, 10, 10, 120, 100, 80);
    for (const char* psz : {"pear", "Apple", "fig"})
        SendMessageA(h, CB_ADDSTRING, 0, (LPARAM)psz);
    char sz[16];
    SendMessageA(h, CB_GETLBTEXT, 1, (LPARAM)sz);
    EXPECT_STREQ("fig", sz);
    EXPECT_EQ(2, SendMessageA(h, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "PEAR"));
    EXPECT_EQ(0, SendMessageA(h, CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "ap"));
    EXPECT_EQ(5, GetWindowTextLengthA(h));
    EXPECT_EQ(CB_ERR, SendMessageA(h, CB_SETCURSEL, 7, 0));
    EXPECT_EQ(CB_ERR, SendMessageA(h, CB_GETCURSEL, 0, 0));
}

// The dropped size: a width set is kept (0 or less keeps the one before) but never narrower than
// the combo; sizing the combo lower than its field leaves the dropped height, higher sets it; a
// font changes the dropped height by as much as it changes the field.
TEST_F(ControlTest, ComboBoxDroppedSizeAsSetAndSized)
{
    HWND h = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 100, 100, 82);
    struct Case { int nSet, nWant; } cases[] = {{-1, 100}, {0, 100}, {99, 100}, {200, 200}, {0, 200}, {1, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.nWant, SendMessageA(h, CB_SETDROPPEDWIDTH, (WPARAM)c.nSet, 0)) << c.nSet;
        EXPECT_EQ(c.nWant, SendMessageA(h, CB_GETDROPPEDWIDTH, 0, 0)) << c.nSet;
    }
    auto dropped = [&] {
        RECT rc;
        SendMessageA(h, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&rc);
        return rc.bottom - rc.top;
    };
    RECT rc;
    GetWindowRect(h, &rc);
    int nField = rc.bottom - rc.top;
    MoveWindow(h, 10, 10, 100, nField - 2, TRUE);
    EXPECT_EQ(100, dropped());
    MoveWindow(h, 10, 10, 100, nField + 2, TRUE);
    EXPECT_EQ(nField + 2, dropped());
    MoveWindow(h, 10, 10, 100, 100, TRUE);
    HFONT hFont = CreateFontA(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessageA(h, WM_SETFONT, (WPARAM)hFont, FALSE);
    GetWindowRect(h, &rc);
    EXPECT_GT(rc.bottom - rc.top, nField);
    EXPECT_EQ(100 + (rc.bottom - rc.top) - nField, dropped());
    DestroyWindow(h);
    DeleteObject(hFont);
}

// Sized taller, the combo box first takes the size given and then, from its WM_SIZE, sets itself
// back to its field's height with a second move, as Windows' does (its parent sees both).
namespace {
std::vector<int> g_comboSizes;
WNDPROC g_pfnComboProc = nullptr;
LRESULT CALLBACK ComboSizeLogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
        g_comboSizes.push_back(HIWORD(lParam));
    return CallWindowProcA(g_pfnComboProc, hwnd, msg, wParam, lParam);
}
} // namespace

TEST_F(ControlTest, ComboBoxSizedTallerSetsItsFieldHeightFromItsSize)
{
    HWND h = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 100, 100, 84);
    RECT rc;
    GetClientRect(h, &rc);
    int nField = rc.bottom;
    g_pfnComboProc = (WNDPROC)SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)ComboSizeLogProc);
    g_comboSizes.clear();
    SetWindowPos(h, nullptr, 10, 10, 120, 130, SWP_NOZORDER);
    EXPECT_EQ((std::vector<int>{130, nField}), g_comboSizes);
    GetClientRect(h, &rc);
    EXPECT_EQ(nField, rc.bottom);
    SendMessageA(h, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&rc);
    EXPECT_EQ(130, rc.bottom - rc.top);
    DestroyWindow(h);
}

// A field set lower than the font keeps that height until the combo is sized; then it comes back
// to the font's height.
TEST_F(ControlTest, ComboBoxFieldBelowItsFontGrowsBackWhenSized)
{
    HWND h = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 150, 100, 83);
    int nFont = (int)SendMessageA(h, CB_GETITEMHEIGHT, (WPARAM)-1, 0) - 2;
    ASSERT_GT(nFont, 4);
    SendMessageA(h, CB_SETITEMHEIGHT, (WPARAM)-1, nFont / 2);
    EXPECT_EQ(nFont / 2, SendMessageA(h, CB_GETITEMHEIGHT, (WPARAM)-1, 0));
    SetWindowPos(h, nullptr, 10, 10, 150, 5 * nFont, SWP_NOZORDER);
    EXPECT_GT(SendMessageA(h, CB_GETITEMHEIGHT, (WPARAM)-1, 0), nFont);
    SendMessageA(h, CB_SETITEMHEIGHT, (WPARAM)-1, nFont + 5);
    SetWindowPos(h, nullptr, 10, 10, 150, 5 * nFont, SWP_NOZORDER);
    EXPECT_EQ(nFont + 5, SendMessageA(h, CB_GETITEMHEIGHT, (WPARAM)-1, 0)) << "a taller field stays";
    DestroyWindow(h);
}

// Colour questions sent to the combo are answered by its parent, a null brush included.
TEST_F(ControlTest, ComboBoxPassesColourQuestionsToItsParent)
{
    HWND h = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 100, 100, 83);
    HBRUSH hbrRed = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH hbrAnswer = hbrRed;
    Answer() = [&](UINT msg, WPARAM, LPARAM, LRESULT* pResult) {
        if (msg < WM_CTLCOLOREDIT || msg > WM_CTLCOLORSTATIC)
            return false;
        *pResult = (LRESULT)hbrAnswer;
        return true;
    };
    for (UINT msg : {WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC}) {
        EXPECT_EQ((LRESULT)hbrRed, SendMessageA(h, msg, 0, (LPARAM)h)) << msg;
        hbrAnswer = nullptr;
        EXPECT_EQ(0, SendMessageA(h, msg, 0, (LPARAM)h)) << msg;
        hbrAnswer = hbrRed;
    }
    Answer() = nullptr;
    DestroyWindow(h);
    DeleteObject(hbrRed);
}

// Mouse messages sent to the dropped list itself choose as a click through the combo does.
TEST_F(ControlTest, ComboBoxListTakesTheMouseSentToItself)
{
    HWND h = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 120, 150, 82);
    for (const char* psz : {"a", "b", "c", "d", "e", "f"})
        SendMessageA(h, CB_ADDSTRING, 0, (LPARAM)psz);
    COMBOBOXINFO cbi = {};
    cbi.cbSize = sizeof(cbi);
    ASSERT_TRUE(GetComboBoxInfo(h, &cbi));
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((cbi.rcButton.left + cbi.rcButton.right) / 2,
                                                           (cbi.rcButton.top + cbi.rcButton.bottom) / 2));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM((cbi.rcButton.left + cbi.rcButton.right) / 2,
                                                (cbi.rcButton.top + cbi.rcButton.bottom) / 2));
    ASSERT_TRUE(SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0));
    int cy = (int)SendMessageA(h, CB_GETITEMHEIGHT, 0, 0);
    LPARAM at = MAKELPARAM(10, cy * 4 + cy / 2);
    EXPECT_EQ(0, SendMessageA(cbi.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at));
    EXPECT_EQ(0, SendMessageA(cbi.hwndList, WM_MOUSEMOVE, MK_LBUTTON, at));
    EXPECT_TRUE(SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0)) << "still dropped while the button is down";
    EXPECT_EQ(0, SendMessageA(cbi.hwndList, WM_LBUTTONUP, 0, at));
    EXPECT_FALSE(SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(4, SendMessageA(h, CB_GETCURSEL, 0, 0));
    DestroyWindow(h);
}

// What GetComboBoxInfo tells: the field's item and button, the list made with the combo (hidden
// until dropped, and asked for its rows), the pressed button while dropped; a short size or a
// window that is no combo is refused.
TEST_F(ControlTest, ComboBoxInfoNamesItsPartsAndList)
{
    HWND h = Make("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 120, 100, 81);
    for (const char* psz : {"one", "two"})
        SendMessageA(h, CB_ADDSTRING, 0, (LPARAM)psz);
    COMBOBOXINFO cbi = {};
    cbi.cbSize = sizeof(cbi);
    ASSERT_TRUE(GetComboBoxInfo(h, &cbi));
    EXPECT_EQ(h, cbi.hwndCombo);
    EXPECT_EQ(nullptr, cbi.hwndItem);
    ASSERT_TRUE(IsWindow(cbi.hwndList));
    EXPECT_FALSE(IsWindowVisible(cbi.hwndList));
    EXPECT_EQ(0u, cbi.stateButton);
    RECT rc;
    GetClientRect(h, &rc);
    EXPECT_LT(cbi.rcItem.left, cbi.rcItem.right);
    EXPECT_LE(cbi.rcItem.right, cbi.rcButton.left);
    EXPECT_LE(cbi.rcButton.right, rc.right);
    EXPECT_LE(cbi.rcButton.bottom, rc.bottom);
    EXPECT_EQ(SendMessageA(h, CB_GETITEMHEIGHT, 0, 0), SendMessageA(cbi.hwndList, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(2, SendMessageA(cbi.hwndList, LB_GETCOUNT, 0, 0));

    // Dropped by a click on the button: the same list, shown; closed again: hidden, not gone.
    EXPECT_EQ(TRUE, SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((cbi.rcButton.left + cbi.rcButton.right) / 2,
                                                                           (cbi.rcButton.top + cbi.rcButton.bottom) / 2)));
    EXPECT_TRUE(SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0));
    COMBOBOXINFO dropped = {};
    dropped.cbSize = sizeof(dropped);
    ASSERT_TRUE(GetComboBoxInfo(h, &dropped));
    EXPECT_EQ(cbi.hwndList, dropped.hwndList);
    EXPECT_TRUE(IsWindowVisible(dropped.hwndList));
    EXPECT_EQ((DWORD)STATE_SYSTEM_PRESSED, dropped.stateButton);
    SendMessageA(h, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_TRUE(IsWindow(cbi.hwndList));
    EXPECT_FALSE(IsWindowVisible(cbi.hwndList));

    cbi.cbSize = 0;
    EXPECT_FALSE(GetComboBoxInfo(h, &cbi));
    cbi.cbSize = sizeof(cbi);
    EXPECT_FALSE(GetComboBoxInfo(m_hwndParent, &cbi));
    SetLastError(0);
    EXPECT_FALSE(GetComboBoxInfo((HWND)(UINT_PTR)0x7FFF1234, &cbi));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());

    // The list goes with its combo.
    HWND hwndList = cbi.hwndList;
    DestroyWindow(h);
    EXPECT_FALSE(IsWindow(hwndList));
}

} // namespace

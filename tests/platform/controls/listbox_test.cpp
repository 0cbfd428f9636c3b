// The LISTBOX control: owner-drawn variable rows without strings (measure, draw, delete), the
// selection by mouse and keys, scrolling, and sorted string lists.
#include "ctl_fixture.h"

#include <afxwin.h>

#include <algorithm>

namespace {

const DWORD kOwnerStyle = LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;

struct ListBox : ControlTest {
    HWND hwndList = nullptr;
    void SetUp() override
    {
        ControlTest::SetUp();
        // Each row is 10 pixels plus its item data high.
        Answer() = [](UINT msg, WPARAM, LPARAM lParam, LRESULT* pResult) {
            if (msg == WM_MEASUREITEM) {
                MEASUREITEMSTRUCT* mis = (MEASUREITEMSTRUCT*)lParam;
                mis->itemHeight = 10 + (UINT)mis->itemData;
                *pResult = TRUE;
                return true;
            }
            return false;
        };
        hwndList = Make("LISTBOX", "", kOwnerStyle, 10, 10, 150, 100, 40);
        Take();
    }
    // A press and release on the row's top left corner, sent to the list.
    static void ClickRow(HWND hwnd, int i)
    {
        RECT rc;
        SendMessageA(hwnd, LB_GETITEMRECT, i, (LPARAM)&rc);
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 1, rc.top + 1));
        SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 1, rc.top + 1));
    }
    std::vector<UINT> Notes()
    {
        std::vector<UINT> v;
        for (const Sent& s : Take({WM_COMMAND}))
            v.push_back(HIWORD(s.wParam));
        return v;
    }
};

// The parent records the draw structures by value as they come (the pointers die with the call).
std::vector<DRAWITEMSTRUCT> g_draws;

TEST_F(ListBox, RowsAreMeasuredWithTheirDataAndLaidOutByHeight)
{
    std::vector<MEASUREITEMSTRUCT> measured;
    auto measure = Answer();
    Answer() = [&](UINT msg, WPARAM w, LPARAM lParam, LRESULT* pResult) {
        if (msg == WM_MEASUREITEM)
            measured.push_back(*(MEASUREITEMSTRUCT*)lParam);
        return measure(msg, w, lParam, pResult);
    };
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(SendMessageA(hwndList, LB_ADDSTRING, 0, (LPARAM)(i * 2)), i);
    EXPECT_EQ(SendMessageA(hwndList, LB_INSERTSTRING, 1, (LPARAM)7), 1);
    ASSERT_EQ(measured.size(), 5u);
    EXPECT_EQ(measured[0].CtlType, (UINT)ODT_LISTBOX);
    EXPECT_EQ(measured[0].CtlID, 40u);
    EXPECT_EQ(measured[2].itemID, 2u);
    EXPECT_EQ(measured[2].itemData, 4u);
    EXPECT_EQ(measured[4].itemID, 1u);
    EXPECT_EQ(measured[4].itemData, 7u);
    // Data now 0, 7, 2, 4, 6: heights 10, 17, 12, 14, 16.
    const int tops[] = {0, 10, 27, 39, 53};
    for (int i = 0; i < 5; i++) {
        RECT rc = {};
        SendMessageA(hwndList, LB_GETITEMRECT, i, (LPARAM)&rc);
        EXPECT_EQ(rc.top, tops[i]) << i;
        EXPECT_EQ(SendMessageA(hwndList, LB_GETITEMHEIGHT, i, 0), 10 + (LRESULT)SendMessageA(hwndList, LB_GETITEMDATA, i, 0));
    }
    EXPECT_EQ(SendMessageA(hwndList, LB_GETITEMDATA, 1, 0), 7);
    EXPECT_EQ(SendMessageA(hwndList, LB_GETITEMDATA, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(hwndList, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(LOWORD(SendMessageA(hwndList, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 30))), 2);
    // Deleting tells the owner the row's data.
    Take();
    EXPECT_EQ(SendMessageA(hwndList, LB_DELETESTRING, 1, 0), 4);
    std::vector<Sent> v = Take({WM_DELETEITEM});
    ASSERT_EQ(v.size(), 1u);
    SendMessageA(hwndList, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(Take({WM_DELETEITEM}).size(), 4u);
    EXPECT_EQ(SendMessageA(hwndList, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBox, ClicksAndKeysSelectAndDrawOnlyTheChangedRows)
{
    for (int i = 0; i < 5; i++)
        SendMessageA(hwndList, LB_ADDSTRING, 0, (LPARAM)i);   // rows at 0, 10, 21, 33, 46
    auto measure = Answer();
    int nVKeyAnswer = -1;
    Answer() = [&](UINT msg, WPARAM w, LPARAM lParam, LRESULT* pResult) {
        if (msg == WM_DRAWITEM)
            g_draws.push_back(*(DRAWITEMSTRUCT*)lParam);
        if (msg == WM_VKEYTOITEM) {
            *pResult = nVKeyAnswer;
            return true;
        }
        return measure(msg, w, lParam, pResult);
    };
    UpdateWindow(hwndList);
    EXPECT_EQ(g_draws.size(), 5u) << "a full paint draws every row";
    for (const DRAWITEMSTRUCT& d : g_draws)
        EXPECT_EQ(d.itemAction, (UINT)ODA_DRAWENTIRE);
    g_draws.clear();
    Take();

    Click(hwndList, 5, 25);   // row 2
    EXPECT_EQ(SendMessageA(hwndList, LB_GETCURSEL, 0, 0), 2);
    bool bSelDrawn = false;
    for (const DRAWITEMSTRUCT& d : g_draws) {
        EXPECT_TRUE(d.itemID == 0 || d.itemID == 2) << "only the focus row and the new row: " << d.itemID;
        if (d.itemID == 2 && d.itemAction == ODA_SELECT) {
            bSelDrawn = true;
            EXPECT_TRUE(d.itemState & ODS_SELECTED);
            EXPECT_EQ(d.itemData, 2u);
            EXPECT_EQ(d.rcItem.top, 21);
            EXPECT_EQ(d.rcItem.bottom, 33);
        }
    }
    EXPECT_TRUE(bSelDrawn);
    std::vector<UINT> notes = Notes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), (UINT)LBN_SETFOCUS);
    EXPECT_EQ(notes.back(), (UINT)LBN_SELCHANGE);

    // The keyboard goes by the owner first: -1 lets the list move, -2 keeps it.
    g_draws.clear();
    host::InjectKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessageA(hwndList, LB_GETCURSEL, 0, 0), 3);
    std::vector<Sent> vk = Take({WM_VKEYTOITEM});
    ASSERT_EQ(vk.size(), 1u) << "asked on key down only";
    EXPECT_EQ(LOWORD(vk[0].wParam), VK_DOWN);
    EXPECT_EQ(HIWORD(vk[0].wParam), 2);
    nVKeyAnswer = -2;
    host::InjectKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessageA(hwndList, LB_GETCURSEL, 0, 0), 3);
    // Double clicks are reported.
    Take();
    host::AdvanceClock(1000);
    Click(hwndList, 5, 5);
    Click(hwndList, 5, 5);
    notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), (UINT)LBN_DBLCLK), notes.end());

    // LB_SETCURSEL draws the old and the new row, nothing else: their selection, then the focus.
    g_draws.clear();
    SendMessageA(hwndList, LB_SETCURSEL, 4, 0);
    ASSERT_EQ(g_draws.size(), 4u);
    EXPECT_EQ(g_draws[2].itemAction, (UINT)ODA_FOCUS);
    EXPECT_EQ(g_draws[2].itemID, 0u);
    EXPECT_FALSE(g_draws[2].itemState & ODS_FOCUS);
    EXPECT_EQ(g_draws[3].itemID, 4u);
    EXPECT_TRUE(g_draws[3].itemState & ODS_FOCUS);
    EXPECT_EQ(g_draws[0].itemID, 0u);
    EXPECT_FALSE(g_draws[0].itemState & ODS_SELECTED);
    EXPECT_EQ(g_draws[1].itemID, 4u);
    EXPECT_TRUE(g_draws[1].itemState & ODS_SELECTED);
    g_draws.clear();
}

TEST_F(ListBox, ScrollsToKeepTheCaretRowInView)
{
    HWND hwndStr = Make("LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 200, 10, 100, 100, 41);
    char sz[8];
    for (int i = 0; i < 30; i++) {
        wsprintfA(sz, "i%02d", i);
        SendMessageA(hwndStr, LB_ADDSTRING, 0, (LPARAM)sz);
    }
    int h = (int)SendMessageA(hwndStr, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(h, 0);
    EXPECT_NE(GetWindowLongA(hwndStr, GWL_STYLE) & WS_VSCROLL, 0) << "more rows than fit: the bar shows";
    SendMessageA(hwndStr, LB_SETCURSEL, 29, 0);
    int nTop = (int)SendMessageA(hwndStr, LB_GETTOPINDEX, 0, 0);
    RECT rc;
    GetClientRect(hwndStr, &rc);
    EXPECT_EQ(nTop, 30 - rc.bottom / h);
    EXPECT_EQ(GetScrollPos(hwndStr, SB_VERT), nTop);
    // The bar's messages scroll it.
    SendMessageA(hwndStr, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(SendMessageA(hwndStr, LB_GETTOPINDEX, 0, 0), 0);
    SendMessageA(hwndStr, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(SendMessageA(hwndStr, LB_GETTOPINDEX, 0, 0), 1);
    SendMessageA(hwndStr, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(SendMessageA(hwndStr, LB_GETTOPINDEX, 0, 0), 7);
    SendMessageA(hwndStr, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(GetWindowLongA(hwndStr, GWL_STYLE) & WS_VSCROLL, 0) << "nothing to scroll: the bar goes";
}

TEST_F(ListBox, SortedStringsAreFoundByPrefix)
{
    HWND hwndStr = Make("LISTBOX", "", LBS_SORT | LBS_NOTIFY, 200, 10, 100, 100, 42);
    for (const char* psz : {"pear", "apple", "Banana", "apricot"})
        SendMessageA(hwndStr, LB_ADDSTRING, 0, (LPARAM)psz);
    const char* order[] = {"apple", "apricot", "Banana", "pear"};
    char sz[32];
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(SendMessageA(hwndStr, LB_GETTEXT, i, (LPARAM)sz), (LRESULT)strlen(order[i]));
        EXPECT_STREQ(sz, order[i]);
    }
    EXPECT_EQ(SendMessageA(hwndStr, LB_FINDSTRING, -1, (LPARAM)"AP"), 0);
    EXPECT_EQ(SendMessageA(hwndStr, LB_FINDSTRING, 0, (LPARAM)"ap"), 1) << "after the start";
    EXPECT_EQ(SendMessageA(hwndStr, LB_FINDSTRINGEXACT, -1, (LPARAM)"banana"), 2);
    EXPECT_EQ(SendMessageA(hwndStr, LB_FINDSTRING, -1, (LPARAM)"x"), LB_ERR);
    EXPECT_EQ(SendMessageA(hwndStr, LB_SELECTSTRING, -1, (LPARAM)"p"), 3);
    EXPECT_EQ(SendMessageA(hwndStr, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessageA(hwndStr, LB_SETCURSEL, (WPARAM)-1, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(hwndStr, LB_GETCURSEL, 0, 0), LB_ERR);
    // Typing a letter moves to the next row that starts with it.
    SetFocus(hwndStr);
    host::InjectKey('A');
    Pump();
    EXPECT_EQ(SendMessageA(hwndStr, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(hwndStr, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// The selection styles count as given at creation (a later SetWindowLong does not change how the
// list selects); the anchor is unset until a range selection or LB_SETSEL makes one.
TEST_F(ListBox, SelectionStyleAndAnchorAreKeptFromCreation)
{
    struct Case { DWORD dwStyle; bool bMulti; } cases[] = {{0, false}, {LBS_MULTIPLESEL, true}, {LBS_EXTENDEDSEL, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwStyle);
        HWND hwnd = Make("LISTBOX", "", c.dwStyle | LBS_NOINTEGRALHEIGHT, 200, 10, 100, 100, 43);
        for (int i = 0; i < 4; i++)
            SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)"x");
        EXPECT_EQ(SendMessageA(hwnd, LB_GETANCHORINDEX, 0, 0), -1);
        EXPECT_EQ(SendMessageA(hwnd, LB_GETCARETINDEX, 0, 0), 0);
        EXPECT_EQ(SendMessageA(hwnd, LB_SETCURSEL, 2, 0), c.bMulti ? LB_ERR : 2);
        EXPECT_EQ(SendMessageA(hwnd, LB_GETANCHORINDEX, 0, 0), -1) << "a plain selection sets no anchor";
        EXPECT_EQ(SendMessageA(hwnd, LB_SETSEL, TRUE, 1), c.bMulti ? 0 : LB_ERR);
        if (c.bMulti) {
            EXPECT_EQ(SendMessageA(hwnd, LB_GETANCHORINDEX, 0, 0), 1);
            EXPECT_EQ(SendMessageA(hwnd, LB_GETCARETINDEX, 0, 0), 1);
            EXPECT_EQ(SendMessageA(hwnd, LB_SETSEL, FALSE, 3), 0);
            EXPECT_EQ(SendMessageA(hwnd, LB_GETANCHORINDEX, 0, 0), 3);
        }
        LONG lStyle = GetWindowLongA(hwnd, GWL_STYLE);
        SetWindowLongA(hwnd, GWL_STYLE, c.bMulti ? lStyle & ~(LBS_MULTIPLESEL | LBS_EXTENDEDSEL)
                                                 : lStyle | LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
        EXPECT_EQ(SendMessageA(hwnd, LB_GETSELCOUNT, 0, 0), c.bMulti ? 1 : LB_ERR);
        EXPECT_EQ(SendMessageA(hwnd, LB_SETSEL, TRUE, 0), c.bMulti ? 0 : LB_ERR);
        EXPECT_EQ(SendMessageA(hwnd, LB_SETCURSEL, 0, 0), c.bMulti ? LB_ERR : 0);
        EXPECT_EQ(SendMessageA(hwnd, LB_GETSEL, 0, 0), 1);
        DestroyWindow(hwnd);
    }
}

// LB_ITEMFROMPOINT: the row in the low word, 1 in the high word when the point is outside the client
// area or below the last row; an empty list answers 0x1FFFF.
TEST_F(ListBox, ItemFromPointFlagsPointsOutsideTheRows)
{
    HWND hwnd = Make("LISTBOX", "", LBS_NOINTEGRALHEIGHT, 200, 10, 300, 90, 43);
    SendMessageA(hwnd, LB_SETITEMHEIGHT, 0, 20);
    auto at = [&](int x, int y) { return (DWORD)SendMessageA(hwnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y)); };
    for (POINT pt : {POINT{30, 30}, POINT{700, 30}, POINT{30, 300}})
        EXPECT_EQ(at(pt.x, pt.y), 0x1FFFFu) << pt.x << "," << pt.y;
    SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)"a");
    SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)"b");
    EXPECT_EQ(at(30, 30), 1u);
    EXPECT_EQ(at(30, 60), 0x10001u) << "below the last row";
    EXPECT_EQ(at(30, 601), 0x10001u) << "below the window";
    for (const char* psz : {"c", "d", "e", "f", "g", "h"})
        SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)psz);
    SendMessageA(hwnd, LB_SETTOPINDEX, 1, 0);   // rows 1-4 shown whole, 5 in part
    struct Case { int x, y; DWORD dwWant; } cases[] = {
        {10, 10, 1}, {1000, 10, 0x10001}, {10, -10, 0x10001}, {10, 85, 5}, {10, 100, 0x10005}, {10, 200, 0x10005},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.dwWant) << c.x << "," << c.y;
}

// A single selection, and a list that shows none (LBS_NOSEL, whatever selection style is beside
// it), follow the clicks and keys with the selection and the anchor; they count no selected rows
// and take no range.
TEST_F(ListBox, SingleSelectionMovesTheAnchorWithIt)
{
    for (DWORD dwStyle : std::initializer_list<DWORD>{0, LBS_NOSEL, LBS_NOSEL | LBS_MULTIPLESEL, LBS_NOSEL | LBS_EXTENDEDSEL}) {
        SCOPED_TRACE(dwStyle);
        HWND hwnd = Make("LISTBOX", "", dwStyle | LBS_NOINTEGRALHEIGHT, 200, 10, 100, 100, 44);
        for (int i = 0; i < 4; i++)
            SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)"x");
        EXPECT_EQ(LB_ERR, SendMessageA(hwnd, LB_GETCURSEL, 0, 0));
        EXPECT_EQ(LB_ERR, SendMessageA(hwnd, LB_GETSELCOUNT, 0, 0));
        ClickRow(hwnd, 1);
        EXPECT_EQ(1, SendMessageA(hwnd, LB_GETCURSEL, 0, 0));
        EXPECT_EQ(1, SendMessageA(hwnd, LB_GETANCHORINDEX, 0, 0));
        SendMessageA(hwnd, WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(2, SendMessageA(hwnd, LB_GETCURSEL, 0, 0));
        EXPECT_EQ(2, SendMessageA(hwnd, LB_GETANCHORINDEX, 0, 0));
        EXPECT_EQ(2, SendMessageA(hwnd, LB_GETCARETINDEX, 0, 0));
        EXPECT_EQ(LB_ERR, SendMessageA(hwnd, LB_GETSELCOUNT, 0, 0));
        EXPECT_EQ(LB_ERR, SendMessageA(hwnd, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1)));
        DestroyWindow(hwnd);
    }
}

// A click in a multiple-selection list sets the anchor there; keys move only the caret. With both
// selection styles the list selects as an extended one.
TEST_F(ListBox, MultipleSelectionClicksSetTheAnchor)
{
    struct Case { DWORD dwStyle; int nAnchorAfterKey; } cases[] = {{LBS_MULTIPLESEL, 1}, {LBS_MULTIPLESEL | LBS_EXTENDEDSEL, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwStyle);
        HWND hwnd = Make("LISTBOX", "", c.dwStyle | LBS_NOINTEGRALHEIGHT, 200, 10, 100, 100, 44);
        for (int i = 0; i < 4; i++)
            SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)"x");
        ClickRow(hwnd, 1);
        EXPECT_EQ(1, SendMessageA(hwnd, LB_GETANCHORINDEX, 0, 0));
        EXPECT_EQ(1, SendMessageA(hwnd, LB_GETSELCOUNT, 0, 0));
        SendMessageA(hwnd, WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(c.nAnchorAfterKey, SendMessageA(hwnd, LB_GETANCHORINDEX, 0, 0));
        EXPECT_EQ(2, SendMessageA(hwnd, LB_GETCARETINDEX, 0, 0));
        EXPECT_EQ(1, SendMessageA(hwnd, LB_GETSELCOUNT, 0, 0));
        DestroyWindow(hwnd);
    }
}

// LB_SELITEMRANGE takes its bounds as unsigned words in either order and leaves out the rows past
// the end; LB_SELITEMRANGEEX selects from the first to the last, or clears when they are reversed.
TEST_F(ListBox, SelectedRangesStopAtTheLastRow)
{
    HWND hwnd = Make("LISTBOX", "", LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT, 200, 10, 100, 100, 45);
    for (int i = 0; i < 4; i++)
        SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)"x");
    struct Case { UINT msg; WPARAM w; LPARAM l; int nSelected; } cases[] = {
        {LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 2), 2},   {LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 4), 4},
        {LB_SELITEMRANGE, TRUE, MAKELPARAM(-5, 5), 0},  {LB_SELITEMRANGE, TRUE, MAKELPARAM(2, 10), 2},
        {LB_SELITEMRANGE, TRUE, MAKELPARAM(4, 10), 0},  {LB_SELITEMRANGE, TRUE, MAKELPARAM(10, 1), 3},
        {LB_SELITEMRANGE, TRUE, MAKELPARAM(1, -1), 3},  {LB_SELITEMRANGEEX, 3, 10, 1},
        {LB_SELITEMRANGEEX, 4, 10, 0},                  {LB_SELITEMRANGEEX, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SendMessageA(hwnd, LB_SETSEL, FALSE, -1);
        EXPECT_EQ(LB_OKAY, SendMessageA(hwnd, c.msg, c.w, c.l));
        EXPECT_EQ(c.nSelected, SendMessageA(hwnd, LB_GETSELCOUNT, 0, 0)) << c.msg << " " << c.w << " " << std::hex << c.l;
    }
    SendMessageA(hwnd, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 3));
    SendMessageA(hwnd, LB_SELITEMRANGEEX, 10, 2);   // reversed: rows 2 to 10 cleared
    EXPECT_EQ(2, SendMessageA(hwnd, LB_GETSELCOUNT, 0, 0));
}

// Adding or inserting rows moves the selection with its row but leaves the caret where it was, in
// every selection style (as Windows keeps it).
TEST_F(ListBox, InsertedRowsMoveTheSelectionButNotTheCaret)
{
    struct Case { DWORD dwStyle; int nSelAfter; } cases[] = {
        {0, 3}, {LBS_SORT, 3}, {LBS_EXTENDEDSEL, 2}, {LBS_MULTIPLESEL, 2}};   // the multiple ones answer the caret
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwStyle);
        HWND hwnd = Make("LISTBOX", "", c.dwStyle | LBS_NOINTEGRALHEIGHT, 200, 10, 100, 100, 44);
        // Sorted adds that land before the caret row.
        for (const char* psz : {"item 2", "item 0", "item 1"})
            SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)psz);
        EXPECT_EQ(0, SendMessageA(hwnd, LB_GETCARETINDEX, 0, 0));
        SendMessageA(hwnd, LB_SETCARETINDEX, 1, 0);
        SendMessageA(hwnd, LB_INSERTSTRING, 0, (LPARAM)"a");
        EXPECT_EQ(1, SendMessageA(hwnd, LB_GETCARETINDEX, 0, 0));
        if (c.dwStyle & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL))
            SendMessageA(hwnd, LB_SETSEL, TRUE, 2);
        else
            SendMessageA(hwnd, LB_SETCURSEL, 2, 0);
        SendMessageA(hwnd, LB_INSERTSTRING, 0, (LPARAM)"b");
        EXPECT_EQ(2, SendMessageA(hwnd, LB_GETCARETINDEX, 0, 0));
        EXPECT_EQ(c.nSelAfter, SendMessageA(hwnd, LB_GETCURSEL, 0, 0));
        EXPECT_EQ(1, SendMessageA(hwnd, LB_GETSEL, 3, 0)) << "the selected row moved down";
        DestroyWindow(hwnd);
    }
}

// A selection drawn by LB_SETCURSEL asks the parent for the colours before each row it draws.
TEST_F(ListBox, EachRowDrawnForTheSelectionAsksForItsColours)
{
    for (int i = 0; i < 3; i++)
        SendMessageA(hwndList, LB_ADDSTRING, 0, (LPARAM)i);
    ASSERT_NE(GetFocus(), hwndList);
    struct Case { int nSel; std::vector<int> drawn; } cases[] = {{0, {0}}, {1, {0, 1}}, {2, {1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSel);
        Take();
        SendMessageA(hwndList, LB_SETCURSEL, c.nSel, 0);
        std::vector<Sent> v = Take({WM_CTLCOLORLISTBOX, WM_DRAWITEM});
        ASSERT_EQ(v.size(), 2 * c.drawn.size());
        for (size_t k = 0; k < c.drawn.size(); k++) {
            EXPECT_EQ(v[2 * k].msg, (UINT)WM_CTLCOLORLISTBOX) << k;
            EXPECT_EQ(v[2 * k + 1].msg, (UINT)WM_DRAWITEM) << k;
        }
    }
}

// A variable list with strings measures each row with its text (in UTF-16) as the item data.
TEST_F(ListBox, RowsWithStringsAreMeasuredWithTheirText)
{
    std::vector<std::u16string> texts;
    Answer() = [&](UINT msg, WPARAM, LPARAM lParam, LRESULT* pResult) {
        if (msg != WM_MEASUREITEM)
            return false;
        MEASUREITEMSTRUCT* mis = (MEASUREITEMSTRUCT*)lParam;
        texts.push_back(mis->itemData ? std::u16string((const char16_t*)mis->itemData) : u"(none)");
        mis->itemHeight = 12;
        *pResult = TRUE;
        return true;
    };
    HWND hwnd = Make("LISTBOX", "", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_SORT, 200, 10, 100, 100, 45);
    for (const char* psz : {"item 1", "", "item 0"})
        SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)psz);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"item 1", u"", u"item 0"}));
    DestroyWindow(hwnd);
}

// Owner-drawn heights: a fixed height wins over a variable one when both styles are given; a row a
// variable list does not have answers the list's height. A count is only for lists without data.
TEST_F(ListBox, HeightsOfOwnerDrawnStyles)
{
    HWND hwndFixed = Make("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE, 200, 10, 100, 100, 46);
    EXPECT_EQ(0, SendMessageA(hwndFixed, LB_INSERTSTRING, -1, 0));
    EXPECT_EQ(1, SendMessageA(hwndFixed, LB_INSERTSTRING, -1, 0));
    EXPECT_EQ(LB_OKAY, SendMessageA(hwndFixed, LB_SETITEMHEIGHT, 0, 13));
    EXPECT_EQ(LB_OKAY, SendMessageA(hwndFixed, LB_SETITEMHEIGHT, 1, 42));
    EXPECT_EQ(42, SendMessageA(hwndFixed, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(42, SendMessageA(hwndFixed, LB_GETITEMHEIGHT, 1, 0));

    HWND hwndPlain = Make("LISTBOX", "", 0, 200, 10, 100, 100, 47);
    LRESULT nHeight = SendMessageA(hwndPlain, LB_GETITEMHEIGHT, 0, 0);
    HWND hwndVariable = Make("LISTBOX", "", LBS_OWNERDRAWVARIABLE, 200, 10, 100, 100, 48);
    for (int i : {0, 5, -5})
        EXPECT_EQ(nHeight, SendMessageA(hwndVariable, LB_GETITEMHEIGHT, (WPARAM)i, 0)) << i;

    SetLastError(0);
    EXPECT_EQ(LB_ERR, SendMessageA(hwndPlain, LB_SETCOUNT, 100, 0));
    EXPECT_EQ((DWORD)ERROR_SETCOUNT_ON_BAD_LB, GetLastError());
}

// LB_GETITEMRECT fills the rectangle of any row and answers whether it shows in the window.
TEST_F(ListBox, ItemRectTellsWhetherTheRowShows)
{
    HWND hwnd = Make("LISTBOX", "", LBS_NOINTEGRALHEIGHT, 200, 10, 300, 90, 49);
    SendMessageA(hwnd, LB_SETITEMHEIGHT, 0, 20);
    for (int i = 0; i < 8; i++)
        SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)"x");
    SendMessageA(hwnd, LB_SETTOPINDEX, 1, 0);   // rows 1-4 whole, 5 in part, 6 and 7 below
    RECT rc = {};
    EXPECT_EQ(1, SendMessageA(hwnd, LB_GETITEMRECT, 5, (LPARAM)&rc));
    EXPECT_EQ(80, rc.top);
    EXPECT_EQ(0, SendMessageA(hwnd, LB_GETITEMRECT, 6, (LPARAM)&rc));
    EXPECT_EQ(100, rc.top);
    EXPECT_EQ(120, rc.bottom);
    EXPECT_EQ(0, SendMessageA(hwnd, LB_GETITEMRECT, 0, (LPARAM)&rc));
    EXPECT_EQ(-20, rc.top);
    EXPECT_EQ(LB_ERR, SendMessageA(hwnd, LB_GETITEMRECT, 8, (LPARAM)&rc));
}

// With redrawing off the list paints nothing, and when it is back on it draws again only when
// something changed meanwhile.
TEST_F(ListBox, RedrawingResumesOnlyWhenSomethingChanged)
{
    HWND hwnd = Make("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VISIBLE, 200, 10, 100, 100, 50);
    for (int i = 0; i < 4; i++)
        SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)(i + 1));
    UpdateWindow(hwnd);
    auto draws = [&] {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
        return Take({WM_DRAWITEM}).size();
    };
    draws();
    SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    EXPECT_EQ(0u, draws());
    SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(0u, draws()) << "nothing changed";
    SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageA(hwnd, LB_ADDSTRING, 0, 5);
    EXPECT_EQ(0u, draws());
    SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(5u, draws());
}

TEST_F(ListBox, RowsAreDrawnClippedToTheListItself)
{
    HWND hwnd = Make("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VISIBLE, 200, 10, 100, 100, 51);
    for (int i = 0; i < 3; i++)
        SendMessageA(hwnd, LB_ADDSTRING, 0, (LPARAM)(i + 1));
    std::vector<RECT> clips;
    Answer() = [&](UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
        RECT rc;
        if (msg == WM_DRAWITEM && GetClipBox(((DRAWITEMSTRUCT*)lParam)->hDC, &rc) != ERROR)
            clips.push_back(rc);
        return false;
    };
    // Invalid wholly, the list's paint DC reaches into the parent; the rows are drawn within it.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    Answer() = nullptr;
    RECT rcClient;
    GetClientRect(hwnd, &rcClient);
    ASSERT_EQ(3u, clips.size());
    for (const RECT& rc : clips)
        EXPECT_TRUE(EqualRect(&rcClient, &rc));
}

// ---- the framework's list box: the parent's measure and draw messages reach the control -------

// A framework parent whose defaults pass the owner messages on.
struct ListBoxMfc : testing::Test {
    CWnd parent;
    void SetUp() override
    {
        host::UseVirtualClock();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, NULL, NULL));
    }
    void TearDown() override { parent.DestroyWindow(); }
};

class CRowList : public CListBox {
public:
    std::vector<UINT> measured, drawn;
    void MeasureItem(LPMEASUREITEMSTRUCT lpmis) override
    {
        measured.push_back(lpmis->itemID);
        lpmis->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpdis) override { drawn.push_back(lpdis->itemID); }
};

TEST_F(ListBoxMfc, MeasureAndDrawAreReflectedToTheControl)
{
    CRowList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                            CRect(0, 0, 150, 100), &parent, 77));
    list.AddString((LPCTSTR)(DWORD_PTR)0x1234);
    list.AddString((LPCTSTR)(DWORD_PTR)0x5678);
    EXPECT_EQ(list.measured, (std::vector<UINT>{0, 1}));
    EXPECT_EQ(list.GetItemData(1), (DWORD_PTR)0x5678);
    EXPECT_EQ(list.GetItemHeight(1), 20);
    list.UpdateWindow();
    EXPECT_EQ(list.drawn, (std::vector<UINT>{0, 1}));
    CRect rc;
    list.GetItemRect(1, &rc);
    EXPECT_EQ(rc.top, 20);
    list.DestroyWindow();
}


// The owner's compare, delete and key callbacks reach the control through the parent's defaults.
class CSortedList : public CListBox {
public:
    std::vector<DWORD_PTR> deleted;
    std::vector<UINT> keys;
    std::vector<std::pair<UINT, UINT>> compared;   // the item ids compared
    int CompareItem(LPCOMPAREITEMSTRUCT lpcis) override
    {
        compared.push_back({lpcis->itemID1, lpcis->itemID2});
        return lpcis->itemData1 < lpcis->itemData2 ? -1 : lpcis->itemData1 > lpcis->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT lpdis) override { deleted.push_back(lpdis->itemData); }
    int VKeyToItem(UINT nKey, UINT) override
    {
        keys.push_back(nKey);
        return nKey == VK_DOWN ? 0 : -1; // Down wraps to the first item
    }
};

TEST_F(ListBoxMfc, CompareDeleteAndKeysAreReflectedToTheControl)
{
    CSortedList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT | LBS_WANTKEYBOARDINPUT,
                            CRect(0, 0, 150, 100), &parent, 78));
    for (DWORD_PTR d : {30, 10, 20})
        list.AddString((LPCTSTR)d);
    std::vector<DWORD_PTR> order;
    for (int i = 0; i < list.GetCount(); i++)
        order.push_back(list.GetItemData(i));
    EXPECT_EQ(order, (std::vector<DWORD_PTR>{10, 20, 30}));
    // The listed item is the first of a comparison, the new one (no index yet) the second.
    ASSERT_FALSE(list.compared.empty());
    for (const auto& c : list.compared) {
        EXPECT_NE(c.first, (UINT)-1);
        EXPECT_EQ(c.second, (UINT)-1);
    }
    list.DeleteString(1);
    EXPECT_EQ(list.deleted, (std::vector<DWORD_PTR>{20}));
    list.SetCurSel(1);
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.keys, (std::vector<UINT>{VK_DOWN}));
    EXPECT_EQ(list.GetCurSel(), 0);
    list.DestroyWindow();
}

} // namespace

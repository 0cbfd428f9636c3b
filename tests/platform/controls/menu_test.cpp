// Popup menus: building them, the host's answers, and choosing with the mouse and the keys.
#include "ctl_fixture.h"
#include "../kernel/child.h"

#include <afxwin.h>

#include <cstddef>
#include <iterator>
#include <string>

namespace {

// Records the menu notifications and commands the owner gets.
std::vector<Sent> g_owner;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ENTERMENULOOP: case WM_EXITMENULOOP: case WM_INITMENUPOPUP: case WM_UNINITMENUPOPUP:
    case WM_COMMAND: case WM_MENUSELECT:
        g_owner.push_back(Sent{msg, wParam, lParam});
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Puts a bitmap item first in the menu, its bitmap given through MIIM_TYPE as dwTypeData.
bool InsertBitmapItem(HMENU hMenu, HBITMAP hbm)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_TYPE;
    mii.fType = MFT_BITMAP;
    mii.dwTypeData = (LPSTR)hbm;
    return InsertMenuItemA(hMenu, 0, TRUE, &mii) != FALSE;
}

struct Menus : ControlTest {
    HWND hwndOwner = nullptr;
    HMENU hMenu = nullptr;
    std::string failure;
    void SetUp() override
    {
        ControlTest::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "MenuOwner";
        RegisterClassA(&wc);
        hwndOwner = CreateWindowExA(0, "MenuOwner", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, m_hwndParent, nullptr,
                                    nullptr, nullptr);
        hMenu = CreatePopupMenu();
        AppendMenuA(hMenu, MF_STRING, 101, "&Open");
        AppendMenuA(hMenu, MF_STRING | MF_GRAYED, 102, "&Print");
        AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(hMenu, MF_STRING | MF_CHECKED, 103, "Re&name");
        AppendMenuA(hMenu, MF_STRING, 104, "&Delete");
        host::ClearMenuRecords();
        host::ClearMenuAnswers();
        host::SetFailureHandler([this](const std::string& text) { failure = text; });
        g_owner.clear();
    }
    void TearDown() override
    {
        host::SetFailureHandler(nullptr);
        DestroyMenu(hMenu);
        ControlTest::TearDown();
    }
    std::vector<UINT> OwnerMessages()
    {
        std::vector<UINT> v;
        for (const Sent& s : g_owner)
            if (s.msg != WM_MENUSELECT)
                v.push_back(s.msg);
        return v;
    }
    // Runs the script while the menu is shown at (200, 150) and gives TrackPopupMenu's result.
    UINT Track(host::Script s, UINT uFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON)
    {
        host::StartScript(s.End());
        UINT n = (UINT)TrackPopupMenu(hMenu, uFlags, 200, 150, 0, hwndOwner, nullptr);
        Pump();
        return n;
    }
};

TEST_F(Menus, ItemsAreFoundByPositionOrCommandAndSubmenusGoWithDeleteOnly)
{
    EXPECT_EQ(5, GetMenuItemCount(hMenu));
    EXPECT_EQ(104u, GetMenuItemID(hMenu, 4));
    EXPECT_EQ(0u, GetMenuItemID(hMenu, 2)) << "a separator";
    EXPECT_TRUE(InsertMenuA(hMenu, 104, MF_BYCOMMAND | MF_STRING, 105, "&Copy")) << "before the command";
    EXPECT_TRUE(InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, 100, "First"));
    char sz[32];
    EXPECT_EQ(5, GetMenuStringA(hMenu, 5, sz, sizeof(sz), MF_BYPOSITION));
    EXPECT_STREQ("&Copy", sz);
    EXPECT_EQ(3, GetMenuStringA(hMenu, 100, sz, 4, MF_BYCOMMAND)) << "cut to the buffer";
    EXPECT_STREQ("Fir", sz);
    EXPECT_EQ((UINT)(MF_GRAYED), GetMenuState(hMenu, 102, MF_BYCOMMAND));
    EXPECT_EQ((UINT)MF_GRAYED, EnableMenuItem(hMenu, 102, MF_ENABLED)) << "gives the previous state";
    EXPECT_EQ((DWORD)MF_CHECKED, CheckMenuItem(hMenu, 103, MF_UNCHECKED));
    EXPECT_EQ(0u, GetMenuState(hMenu, 103, MF_BYCOMMAND));
    EXPECT_EQ((UINT)-1, GetMenuState(hMenu, 999, MF_BYCOMMAND));

    // A submenu: its count in the high byte of the state, its commands found from the top.
    HMENU hSub = CreatePopupMenu();
    AppendMenuA(hSub, MF_STRING, 201, "A");
    AppendMenuA(hSub, MF_STRING, 202, "B");
    ASSERT_TRUE(AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hSub, "Send &To"));
    int nSub = GetMenuItemCount(hMenu) - 1;
    EXPECT_EQ(hSub, GetSubMenu(hMenu, nSub));
    EXPECT_EQ((UINT)-1, GetMenuItemID(hMenu, nSub));
    EXPECT_EQ((UINT)(MF_POPUP | (2 << 8)), GetMenuState(hMenu, nSub, MF_BYPOSITION));
    EXPECT_EQ(0u, EnableMenuItem(hMenu, 202, MF_GRAYED)) << "found inside the submenu";
    EXPECT_EQ((UINT)MF_GRAYED, GetMenuState(hSub, 202, MF_BYCOMMAND));
    EXPECT_TRUE(RemoveMenu(hMenu, nSub, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(hSub)) << "RemoveMenu leaves the submenu";
    AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hSub, "Send &To");
    EXPECT_TRUE(DeleteMenu(hMenu, nSub, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(hSub)) << "DeleteMenu destroys it";

    // Stale and wrong handles fail as on Windows.
    SetLastError(0);
    EXPECT_FALSE(AppendMenuA(hSub, MF_STRING, 1, "x"));
    EXPECT_EQ((DWORD)ERROR_INVALID_MENU_HANDLE, GetLastError());
    EXPECT_FALSE(DestroyMenu(hSub));
    EXPECT_EQ(-1, GetMenuItemCount(hSub));
}

TEST_F(Menus, MenuItemInfoAndDefaultItem)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_DATA;
    mii.wID = 110;
    mii.dwTypeData = (LPSTR) "&Properties";
    mii.fState = MFS_DEFAULT;
    mii.dwItemData = 77;
    ASSERT_TRUE(InsertMenuItemA(hMenu, 1, TRUE, &mii));
    EXPECT_EQ(110u, GetMenuDefaultItem(hMenu, FALSE, 0));
    EXPECT_EQ(1u, GetMenuDefaultItem(hMenu, TRUE, 0));
    EXPECT_TRUE(SetMenuDefaultItem(hMenu, 104, FALSE));
    EXPECT_EQ(104u, GetMenuDefaultItem(hMenu, FALSE, 0));

    char sz[8];
    MENUITEMINFOA got = {};
    got.cbSize = sizeof(got);
    got.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA;
    got.dwTypeData = sz;
    got.cch = sizeof(sz);
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 1, TRUE, &got));
    EXPECT_EQ(110u, got.wID);
    EXPECT_EQ(77u, got.dwItemData);
    EXPECT_STREQ("&Proper", sz) << "cut to the buffer";
    EXPECT_EQ(7u, got.cch) << "the characters copied";
}

// What AppendMenu, InsertMenu and ModifyMenu make of their flags, as Windows makes it.
TEST_F(Menus, ItemsFromFlagsAsWindowsMakesThem)
{
    HMENU hSub = CreatePopupMenu();
    HMENU hBad = (HMENU)(UINT_PTR)0x7654;   // no menu
    ASSERT_FALSE(IsMenu(hBad));
    HMENU h = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(h, MF_STRING | MF_HILITE | MF_DEFAULT, 1, "a"));
    ASSERT_TRUE(InsertMenuA(h, 1, MF_BYPOSITION | MF_STRING | MF_DEFAULT, 2, "b"));
    ASSERT_TRUE(AppendMenuA(h, MF_STRING, 3, "c"));
    ASSERT_TRUE(ModifyMenuA(h, 2, MF_BYPOSITION | MF_STRING | MF_DEFAULT, 3, "c"));
    ASSERT_TRUE(AppendMenuA(h, MF_POPUP, (UINT_PTR)hSub, "sub"));
    SetLastError(0);
    EXPECT_TRUE(AppendMenuA(h, MF_POPUP, (UINT_PTR)hBad, "bad")) << "a popup of no menu is a command";
    EXPECT_EQ((DWORD)ERROR_INVALID_MENU_HANDLE, GetLastError());
    ASSERT_TRUE(AppendMenuA(h, MF_STRING, 6, nullptr));
    ASSERT_TRUE(AppendMenuA(h, MF_STRING, 7, "keeps"));
    ASSERT_TRUE(ModifyMenuA(h, 7, MF_BYCOMMAND | MF_OWNERDRAW, 7, (LPCSTR)(UINT_PTR)0x55));
    struct {
        UINT fType, fState, wID;
        HMENU hSubMenu;
        const char* text;
    } expected[] = {
        {MFT_STRING, MFS_HILITE, 1, nullptr, "a"},   // MF_DEFAULT is not taken from flags
        {MFT_STRING, 0, 2, nullptr, "b"},
        {MFT_STRING, 0, 3, nullptr, "c"},
        {MFT_STRING, 0, (UINT)(UINT_PTR)hSub, hSub, "sub"},   // a submenu's command is its handle
        {MFT_STRING, 0, 0x7654, nullptr, "bad"},
        {MFT_SEPARATOR, 0, 6, nullptr, ""},                  // no string: a separator
        {MFT_OWNERDRAW, 0, 7, nullptr, "keeps"},             // owner-drawn, its string kept
    };
    ASSERT_EQ((int)std::size(expected), GetMenuItemCount(h));
    for (UINT i = 0; i < std::size(expected); i++) {
        char sz[16] = "";
        MENUITEMINFOA got = {};
        got.cbSize = sizeof(got);
        got.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        got.dwTypeData = sz;
        got.cch = sizeof(sz);
        ASSERT_TRUE(GetMenuItemInfoA(h, i, TRUE, &got)) << i;
        EXPECT_EQ(expected[i].fType, got.fType) << i;
        EXPECT_EQ(expected[i].fState, got.fState) << i;
        EXPECT_EQ(expected[i].wID, got.wID) << i;
        EXPECT_EQ(expected[i].hSubMenu, got.hSubMenu) << i;
        EXPECT_STREQ(expected[i].text, sz) << i;
    }
    DestroyMenu(h);
}

// By command, each submenu is searched where it stands; a submenu's own item (whose command is
// its handle unless set otherwise) answers only when nothing after it in its menu has the command.
TEST_F(Menus, ACommandIsSearchedInEachSubmenuWhereItStands)
{
    HMENU hTop = CreateMenu(), hSub = CreatePopupMenu(), hSub2 = CreatePopupMenu();
    UINT idSub = (UINT)(UINT_PTR)hSub, idSub2 = (UINT)(UINT_PTR)hSub2;
    AppendMenuA(hTop, MF_STRING, idSub, "before");
    AppendMenuA(hTop, MF_POPUP, (UINT_PTR)hSub, "Sub");
    AppendMenuA(hTop, MF_POPUP, (UINT_PTR)hSub2, "Sub2");
    AppendMenuA(hTop, MF_STRING, idSub2, "after");
    AppendMenuA(hSub, MF_STRING, 102, "inner");
    AppendMenuA(hSub2, MF_STRING, 101, "in two");
    MENUITEMINFOA set = {};
    set.cbSize = sizeof(set);
    set.fMask = MIIM_ID;
    set.wID = 101;
    ASSERT_TRUE(SetMenuItemInfoA(hTop, 1, TRUE, &set));   // Sub's own command becomes 101
    struct {
        UINT id;
        const char* found;
    } cases[] = {
        {idSub, "before"},     // the first item with it
        {idSub2, "after"},     // an item after the submenu's own
        {101, "in two"},       // inside a later submenu, before Sub's own item
        {102, "inner"},
    };
    for (const auto& c : cases) {
        char sz[16] = "";
        EXPECT_LT(0, GetMenuStringA(hTop, c.id, sz, sizeof(sz), MF_BYCOMMAND)) << c.found;
        EXPECT_STREQ(c.found, sz);
    }
    // Without the later items, the submenus' own items answer.
    DeleteMenu(hTop, 3, MF_BYPOSITION);
    DeleteMenu(hSub2, 0, MF_BYPOSITION);
    char sz[16] = "";
    GetMenuStringA(hTop, idSub2, sz, sizeof(sz), MF_BYCOMMAND);
    EXPECT_STREQ("Sub2", sz);
    GetMenuStringA(hTop, 101, sz, sizeof(sz), MF_BYCOMMAND);
    EXPECT_STREQ("Sub", sz);
    DestroyMenu(hTop);
}

// A menu cannot hold itself, directly or below, and a tree has at most 31 levels.
TEST_F(Menus, SubmenusNeitherLoopNorGoDeeperThan31Levels)
{
    std::vector<HMENU> chain(40);
    for (HMENU& h : chain)
        h = CreatePopupMenu();
    SetLastError(12345);
    size_t n = 1;
    while (n < chain.size() && AppendMenuA(chain[n], MF_POPUP, (UINT_PTR)chain[n - 1], "down"))
        n++;
    EXPECT_EQ(31u, n) << "the menu 31 holds 30 levels below it";
    EXPECT_EQ(12345u, GetLastError()) << "refused without an error";
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_SUBMENU;
    mii.hSubMenu = chain[30];
    EXPECT_FALSE(InsertMenuItemA(chain[35], 0, TRUE, &mii));

    HMENU hA = CreatePopupMenu(), hB = CreatePopupMenu();
    AppendMenuA(hA, MF_POPUP, (UINT_PTR)hB, "B");
    AppendMenuA(hA, MF_STRING | MF_HILITE, 123, "x");
    AppendMenuA(hB, MF_STRING, (UINT_PTR)hB, "clash");   // a command equal to its own menu
    EXPECT_FALSE(ModifyMenuA(hA, (UINT)(UINT_PTR)hB, MF_POPUP, (UINT_PTR)hB, "loop"));
    EXPECT_FALSE(AppendMenuA(hB, MF_POPUP, (UINT_PTR)hA, "loop"));
    mii.hSubMenu = hA;
    EXPECT_FALSE(SetMenuItemInfoA(hB, 0, TRUE, &mii));
    mii.hSubMenu = hB;
    EXPECT_FALSE(InsertMenuItemA(hB, 0, TRUE, &mii));
    EXPECT_EQ((UINT)MF_HILITE, GetMenuState(hA, 123, MF_BYCOMMAND));
    DestroyMenu(hA);
    for (size_t i = n - 1; i < chain.size(); i++)   // the chain's top and the menus left alone
        DestroyMenu(chain[i]);
}

// MENUITEMINFO arguments Windows refuses with ERROR_INVALID_PARAMETER, and SC_TASKLIST, which
// Windows lets one modify by command on any menu.
TEST_F(Menus, ItemInfoArgumentsWindowsRefuses)
{
    const UINT cbOld = UINT(offsetof(MENUITEMINFOA, hbmpItem));
    struct {
        const char* what;
        UINT cbSize, fMask, fType;
        bool bGet;
    } cases[] = {
        {"a size of neither form", 1000, MIIM_ID, 0, false},
        {"size 0", 0, MIIM_ID, 0, true},
        {"MIIM_TYPE with MIIM_STRING", sizeof(MENUITEMINFOA), MIIM_TYPE | MIIM_STRING, 0, false},
        {"MIIM_TYPE with MIIM_FTYPE", sizeof(MENUITEMINFOA), MIIM_TYPE | MIIM_FTYPE, 0, true},
        {"MIIM_TYPE with MIIM_BITMAP", cbOld, MIIM_TYPE | MIIM_BITMAP, MFT_BITMAP, false},
        {"MFT_BITMAP through MIIM_FTYPE", sizeof(MENUITEMINFOA), MIIM_FTYPE, MFT_BITMAP, false},
    };
    char sz[8] = "x";
    for (const auto& c : cases) {
        MENUITEMINFOA mii = {};
        mii.cbSize = c.cbSize;
        mii.fMask = c.fMask;
        mii.fType = c.fType;
        mii.dwTypeData = sz;
        mii.cch = sizeof(sz);
        SetLastError(0);
        EXPECT_FALSE(InsertMenuItemA(hMenu, 0, TRUE, &mii)) << c.what;
        EXPECT_FALSE(SetMenuItemInfoA(hMenu, 0, TRUE, &mii)) << c.what;
        EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError()) << c.what;
        if (c.bGet)
            EXPECT_FALSE(GetMenuItemInfoA(hMenu, 0, TRUE, &mii)) << c.what;
    }
    SetLastError(0);
    EXPECT_FALSE(SetMenuItemInfoA(hMenu, 0, TRUE, nullptr));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
    EXPECT_EQ(5, GetMenuItemCount(hMenu));

    EXPECT_TRUE(ModifyMenuA(hMenu, SC_TASKLIST, MF_BYCOMMAND, SC_TASKLIST, "Tasks"));
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID;
    mii.wID = SC_TASKLIST;
    EXPECT_TRUE(SetMenuItemInfoA(hMenu, SC_TASKLIST, FALSE, &mii));
    EXPECT_FALSE(SetMenuItemInfoA(hMenu, SC_TASKLIST + 1, FALSE, &mii));
    EXPECT_FALSE(ModifyMenuA(hMenu, SC_TASKLIST, MF_BYPOSITION, SC_TASKLIST, "Tasks"));
    EXPECT_EQ((UINT)-1, GetMenuState(hMenu, SC_TASKLIST, MF_BYCOMMAND)) << "and no item was made";
}

// GetMenuItemInfo writes only what its mask asks; MIIM_TYPE also gives the item bitmap and no
// submenu, and takes a system-drawn bitmap (HBMMENU_*) for no bitmap of the item's own.
TEST_F(Menus, ItemInfoWritesWhatTheMaskAsks)
{
    HMENU hSub = CreatePopupMenu();
    HBITMAP hbm = CreateBitmap(1, 1, 1, 1, nullptr);
    AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hSub, "Sub");
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING | MIIM_BITMAP;
    mii.dwTypeData = (LPSTR) "Restore";
    mii.hbmpItem = hbm;
    ASSERT_TRUE(InsertMenuItemA(hMenu, 0, TRUE, &mii));
    mii.hbmpItem = (HBITMAP)(UINT_PTR)3;   // HBMMENU_POPUP_RESTORE's number
    ASSERT_TRUE(InsertMenuItemA(hMenu, 0, TRUE, &mii));
    const UINT nSub = (UINT)GetMenuItemCount(hMenu) - 1;
    char sz[16];
    struct {
        UINT pos, fMask;
        UINT fType, cch;
        LPSTR pszData;
        HBITMAP hbmpItem;
        HMENU hSubMenu;
    } cases[] = {
        {0, MIIM_TYPE, MFT_STRING, 7, sz, (HBITMAP)(UINT_PTR)3, nullptr},
        {1, MIIM_TYPE, MFT_BITMAP, 7, (LPSTR)hbm, hbm, nullptr},
        {nSub, MIIM_TYPE, MFT_STRING, 3, sz, nullptr, nullptr},
        {nSub, MIIM_TYPE | MIIM_SUBMENU, MFT_STRING, 3, sz, nullptr, hSub},
        {0, MIIM_FTYPE | MIIM_BITMAP, MFT_STRING, 80, sz, (HBITMAP)(UINT_PTR)3, (HMENU)(UINT_PTR)0x81},
        {0, 0, 0x81, 80, sz, (HBITMAP)(UINT_PTR)0x81, (HMENU)(UINT_PTR)0x81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << " " << c.fMask);
        MENUITEMINFOA got = {};
        got.cbSize = sizeof(got);
        got.fMask = c.fMask;
        got.fType = 0x81;
        got.hbmpItem = (HBITMAP)(UINT_PTR)0x81;
        got.hSubMenu = (HMENU)(UINT_PTR)0x81;
        got.dwTypeData = sz;
        got.cch = 80;
        ASSERT_TRUE(GetMenuItemInfoA(hMenu, c.pos, TRUE, &got));
        EXPECT_EQ(c.fType, got.fType);
        EXPECT_EQ(c.cch, got.cch);
        EXPECT_EQ(c.pszData, got.dwTypeData);
        EXPECT_EQ(c.hbmpItem, got.hbmpItem);
        EXPECT_EQ(c.hSubMenu, got.hSubMenu);
    }
    DeleteObject(hbm);
}

TEST_F(Menus, TypeOfAnItemWithoutTextLeavesTheCallersPointer)
{
    // Through MIIM_TYPE, dwTypeData of a separator or an owner-drawn item is no buffer at all,
    // and of a bitmap item (given as MFT_BITMAP or by its bitmap, with a text or none) its
    // bitmap: nothing may be written through it; the text's length is still given.
    HBITMAP hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    LPSTR pUntouched = (LPSTR)(UINT_PTR)0x1234;   // a handle's value, not writable
    struct Case {
        UINT fMask, fType;
        LPSTR pszData;
        UINT fTypeGot;
        LPSTR pszGot;
        UINT cchGot;
    } cases[] = {
        {MIIM_TYPE, MFT_SEPARATOR, nullptr, MFT_SEPARATOR, pUntouched, 0},
        {MIIM_TYPE, MFT_OWNERDRAW, nullptr, MFT_OWNERDRAW, pUntouched, 0},
        {MIIM_TYPE, MFT_BITMAP, (LPSTR)hbm, MFT_BITMAP, (LPSTR)hbm, 0},
        {MIIM_BITMAP, 0, nullptr, MFT_BITMAP, (LPSTR)hbm, 0},
        {MIIM_BITMAP | MIIM_STRING, 0, (LPSTR) "Open", MFT_BITMAP, (LPSTR)hbm, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fMask << " " << c.fType);
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = c.fMask;
        mii.fType = c.fType;
        mii.dwTypeData = c.pszData;
        mii.hbmpItem = hbm;
        ASSERT_TRUE(InsertMenuItemA(hMenu, 0, TRUE, &mii));

        MENUITEMINFOA got = {};
        got.cbSize = sizeof(got);
        got.fMask = MIIM_TYPE;
        got.dwTypeData = pUntouched;
        got.cch = 80;
        ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &got));
        EXPECT_EQ(c.fTypeGot, got.fType);
        EXPECT_EQ(c.pszGot, got.dwTypeData);
        EXPECT_EQ(c.cchGot, got.cch);
        ASSERT_TRUE(DeleteMenu(hMenu, 0, MF_BYPOSITION));
    }
    DeleteObject(hbm);
}

// A bitmap item made owner-drawn through MIIM_FTYPE is still a bitmap item to MIIM_TYPE (its
// bitmap in dwTypeData and hbmpItem) while it keeps its bitmap; with the bitmap taken away
// through MIIM_BITMAP it is owner-drawn alone.
TEST_F(Menus, ABitmapItemMadeOwnerDrawnStaysABitmapItemWhileItHasItsBitmap)
{
    HBITMAP hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    ASSERT_TRUE(InsertBitmapItem(hMenu, hbm));
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    mii.fType = MFT_OWNERDRAW;
    mii.dwTypeData = (LPSTR)(UINT_PTR)0x1234;
    ASSERT_TRUE(SetMenuItemInfoA(hMenu, 0, TRUE, &mii));
    struct {
        UINT fSetMask;   // applied before the look; 0 for none
        UINT fMask;
        UINT fType;
        HBITMAP hbmpItem;
        LPSTR pszData;
    } cases[] = {
        {0, MIIM_FTYPE, MFT_OWNERDRAW, (HBITMAP)(UINT_PTR)0x81, (LPSTR)(UINT_PTR)0x81},
        {0, MIIM_TYPE, MFT_BITMAP | MFT_OWNERDRAW, hbm, (LPSTR)hbm},
        {0, MIIM_FTYPE | MIIM_BITMAP, MFT_OWNERDRAW, hbm, (LPSTR)(UINT_PTR)0x81},
        {MIIM_BITMAP, MIIM_TYPE, MFT_OWNERDRAW, nullptr, (LPSTR)(UINT_PTR)0x81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.fMask << ", after " << c.fSetMask);
        if (c.fSetMask) {
            mii.fMask = c.fSetMask;
            mii.hbmpItem = nullptr;
            ASSERT_TRUE(SetMenuItemInfoA(hMenu, 0, TRUE, &mii));
        }
        MENUITEMINFOA got = {};
        got.cbSize = sizeof(got);
        got.fMask = c.fMask;
        got.hbmpItem = (HBITMAP)(UINT_PTR)0x81;
        got.dwTypeData = (LPSTR)(UINT_PTR)0x81;
        ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &got));
        EXPECT_EQ(c.fType, got.fType);
        EXPECT_EQ(c.hbmpItem, got.hbmpItem);
        EXPECT_EQ(c.pszData, got.dwTypeData);
    }
    DeleteMenu(hMenu, 0, MF_BYPOSITION);
    DeleteObject(hbm);
}

// The first bitmaps a program makes have handles whose low word is as small as the numbers of the
// bitmaps the system draws (HBMMENU_SYSTEM is 1): given to a bitmap item through MIIM_TYPE, such
// a bitmap stays the program's. The test runs itself again in a fresh process, where the bitmap
// it makes first is the process's first.
TEST(MenuBitmaps, AProgramsFirstBitmapIsNoBitmapOfTheSystem)
{
    if (!getenv("ZELK_MENU_CHILD")) {
        host::TemporaryRoot root;
        EXPECT_EQ(0, RunChildTest("ZELK_MENU_CHILD=1", root.Path(), "MenuBitmaps.AProgramsFirstBitmapIsNoBitmapOfTheSystem"));
        return;
    }
    HBITMAP hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    ASSERT_LE(LOWORD((UINT_PTR)hbm), 11) << "made first, the bitmap has a low word like the system's";
    HMENU hMenu = CreatePopupMenu();
    ASSERT_TRUE(InsertBitmapItem(hMenu, hbm));
    MENUITEMINFOA got = {};
    got.cbSize = sizeof(got);
    got.fMask = MIIM_TYPE;
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &got));
    EXPECT_EQ(UINT(MFT_BITMAP), got.fType);
    EXPECT_EQ(hbm, got.hbmpItem);
    EXPECT_EQ((LPSTR)hbm, got.dwTypeData);
    DestroyMenu(hMenu);
    DeleteObject(hbm);
}

// A MENUITEMINFO of the size before hbmpItem has no item bitmap: MIIM_BITMAP neither takes one
// from the field past its end nor writes one there.
TEST_F(Menus, AnOlderStructureHasNoItemBitmap)
{
    const UINT cbOld = UINT(offsetof(MENUITEMINFOA, hbmpItem));
    HBITMAP hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    MENUITEMINFOA mii = {};
    mii.cbSize = cbOld;
    mii.fMask = MIIM_BITMAP | MIIM_STRING;
    mii.dwTypeData = (LPSTR) "Open";
    mii.hbmpItem = (HBITMAP)(UINT_PTR)0xdeadbeef;
    ASSERT_TRUE(InsertMenuItemA(hMenu, 0, TRUE, &mii));
    char buf[80] = "";
    MENUITEMINFOA got = {};
    got.cbSize = sizeof(got);
    got.fMask = MIIM_TYPE;
    got.dwTypeData = buf;
    got.cch = sizeof(buf);
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &got));
    EXPECT_EQ(UINT(MFT_STRING), got.fType);
    EXPECT_EQ(buf, got.dwTypeData);
    EXPECT_STREQ("Open", buf);
    // Read back into an older structure, the word past its end stays as it was.
    mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_BITMAP;
    mii.hbmpItem = hbm;
    ASSERT_TRUE(SetMenuItemInfoA(hMenu, 0, TRUE, &mii));
    got = {};
    got.cbSize = cbOld;
    got.fMask = MIIM_BITMAP;
    got.hbmpItem = (HBITMAP)(UINT_PTR)0x5678;
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &got));
    EXPECT_EQ((HBITMAP)(UINT_PTR)0x5678, got.hbmpItem);
    got.cbSize = sizeof(got);
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &got));
    EXPECT_EQ(hbm, got.hbmpItem);
    DeleteMenu(hMenu, 0, MF_BYPOSITION);
    DeleteObject(hbm);
}

// AppendMenu's pointer is an owner-drawn item's data and a bitmap item's bitmap.
TEST_F(Menus, ABitmapItemsPointerIsItsBitmapAnOwnerDrawnItemsItsData)
{
    HBITMAP hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    ASSERT_TRUE(InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_BITMAP, 7, (LPCSTR)hbm));
    ASSERT_TRUE(InsertMenuA(hMenu, 1, MF_BYPOSITION | MF_OWNERDRAW, 8, (LPCSTR)(UINT_PTR)0x4321));
    struct {
        UINT pos;
        HBITMAP hbmpItem;
        ULONG_PTR data;
    } expected[] = {{0, hbm, 0}, {1, nullptr, 0x4321}};
    for (const auto& e : expected) {
        MENUITEMINFOA got = {};
        got.cbSize = sizeof(got);
        got.fMask = MIIM_BITMAP | MIIM_DATA | MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfoA(hMenu, e.pos, TRUE, &got));
        EXPECT_EQ(e.hbmpItem, got.hbmpItem) << e.pos;
        EXPECT_EQ(e.data, got.dwItemData) << e.pos;
    }
    DeleteMenu(hMenu, 1, MF_BYPOSITION);
    DeleteMenu(hMenu, 0, MF_BYPOSITION);
    DeleteObject(hbm);
}

TEST_F(Menus, TypeChangesKeepTheStringAndCheckmarksComeBack)
{
    // A string item made owner-drawn through MIIM_TYPE keeps its string.
    char szText[] = "Open";
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_TYPE;
    mii.fType = MFT_STRING;
    mii.dwTypeData = szText;
    ASSERT_TRUE(InsertMenuItemA(hMenu, 0, TRUE, &mii));
    mii.fType = MFT_OWNERDRAW;
    mii.dwTypeData = nullptr;
    ASSERT_TRUE(SetMenuItemInfoA(hMenu, 0, TRUE, &mii));
    char buf[16] = {};
    MENUITEMINFOA got = {};
    got.cbSize = sizeof(got);
    got.fMask = MIIM_STRING | MIIM_FTYPE;
    got.dwTypeData = buf;
    got.cch = sizeof(buf);
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &got));
    EXPECT_EQ(UINT(MFT_OWNERDRAW), got.fType);
    EXPECT_STREQ("Open", buf);
    EXPECT_EQ(4u, got.cch);

    // Of one of the bitmaps the system draws, given with MFT_BITMAP, only the low word counts; a
    // bitmap of the program's own is kept whole.
    HBITMAP hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    const struct { HBITMAP hbmGiven, hbmKept; } kBitmaps[] = {
        {(HBITMAP)(UINT_PTR)MAKELPARAM(5, 0x1234), (HBITMAP)(UINT_PTR)5},   // HBMMENU_MBAR_CLOSE
        {hbm, hbm},
    };
    for (const auto& b : kBitmaps) {
        SCOPED_TRACE(testing::Message() << "bitmap " << b.hbmGiven);
        mii.fMask = MIIM_TYPE;
        mii.fType = MFT_BITMAP | MFT_RIGHTJUSTIFY;
        mii.dwTypeData = (LPSTR)b.hbmGiven;
        ASSERT_TRUE(InsertMenuItemA(hMenu, 1, TRUE, &mii));
        got = {};
        got.cbSize = sizeof(got);
        got.fMask = MIIM_TYPE;
        ASSERT_TRUE(GetMenuItemInfoA(hMenu, 1, TRUE, &got));
        EXPECT_EQ(UINT(MFT_BITMAP | MFT_RIGHTJUSTIFY), got.fType);
        EXPECT_EQ((LPSTR)b.hbmKept, got.dwTypeData);
        EXPECT_EQ(b.hbmKept, got.hbmpItem);
        DeleteMenu(hMenu, 1, MF_BYPOSITION);
    }

    // The check mark bitmaps come back as they were set.
    mii.fMask = MIIM_CHECKMARKS;
    mii.hbmpChecked = hbm;
    mii.hbmpUnchecked = hbm;
    ASSERT_TRUE(SetMenuItemInfoA(hMenu, 0, TRUE, &mii));
    got = {};
    got.cbSize = sizeof(got);
    got.fMask = MIIM_CHECKMARKS;
    got.hbmpChecked = got.hbmpUnchecked = (HBITMAP)(UINT_PTR)0xdead;
    ASSERT_TRUE(GetMenuItemInfoA(hMenu, 0, TRUE, &got));
    EXPECT_EQ(hbm, got.hbmpChecked);
    EXPECT_EQ(hbm, got.hbmpUnchecked);
    DeleteMenu(hMenu, 0, MF_BYPOSITION);
    DeleteObject(hbm);
}

// The bitmaps 1 to 6 of a menu bar are the buttons of a maximised MDI child: they stay at the end,
// whatever is appended or inserted after them; other bitmaps are items like any other.
TEST_F(Menus, ItemsGoBeforeTheMdiButtonsAtTheEnd)
{
    HBITMAP hbm = CreateBitmap(1, 1, 1, 1, nullptr);
    struct Case {
        const char* what;
        HBITMAP hbmButton;
        bool bByItemInfo;
        std::vector<UINT> ids;
    } cases[] = {
        {"a button appended", (HBITMAP)1, false, {1, 3, 2}},
        {"the last button", (HBITMAP)6, false, {1, 3, 2}},
        {"a button's bitmap through MIIM_BITMAP", (HBITMAP)2, true, {1, 3, 2}},
        {"bitmap 7 is no button", (HBITMAP)7, false, {1, 2, 3}},
        {"a bitmap of its own", hbm, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HMENU hBar = CreateMenu();
        ASSERT_TRUE(AppendMenuA(hBar, MF_STRING, 1, "File"));
        if (c.bByItemInfo) {
            MENUITEMINFOA mii = {};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_ID | MIIM_BITMAP | MIIM_FTYPE;
            mii.fType = MFT_RIGHTJUSTIFY;
            mii.wID = 2;
            mii.hbmpItem = c.hbmButton;
            ASSERT_TRUE(InsertMenuItemA(hBar, (UINT)-1, TRUE, &mii));
        } else
            ASSERT_TRUE(AppendMenuA(hBar, MF_BITMAP | MF_RIGHTJUSTIFY, 2, (LPCSTR)c.hbmButton));
        ASSERT_TRUE(AppendMenuA(hBar, MF_STRING | MF_RIGHTJUSTIFY, 3, "Help"));
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(hBar); i++)
            ids.push_back(GetMenuItemID(hBar, i));
        EXPECT_EQ(c.ids, ids);
        DestroyMenu(hBar);
    }
    // Several buttons: each new one goes before those already there, as any item does; by
    // position or command past them, too.
    HMENU hBar = CreateMenu();
    AppendMenuA(hBar, MF_STRING, 1, "File");
    AppendMenuA(hBar, MF_BITMAP, 10, (LPCSTR)5);
    AppendMenuA(hBar, MF_BITMAP, 11, (LPCSTR)2);
    InsertMenuA(hBar, 5, MF_BYPOSITION | MF_STRING, 4, "Pos5");
    InsertMenuA(hBar, 10, MF_BYCOMMAND | MF_STRING, 3, "Cmd");
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(hBar); i++)
        ids.push_back(GetMenuItemID(hBar, i));
    EXPECT_EQ((std::vector<UINT>{1, 4, 3, 11, 10}), ids);
    DestroyMenu(hBar);
    DeleteObject(hbm);
}

TEST_F(Menus, AnsweredMenuReturnsTheCommandOrPostsIt)
{
    host::QueueMenuAnswer(103);
    EXPECT_EQ(103, TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 200, 150, 0, hwndOwner, nullptr));
    Pump();
    std::vector<UINT> expected = {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP};
    EXPECT_EQ(expected, OwnerMessages()) << "no WM_COMMAND with TPM_RETURNCMD";
    EXPECT_EQ((WPARAM)hMenu, g_owner[1].wParam);

    g_owner.clear();
    host::QueueMenuAnswer(104);
    EXPECT_TRUE(TrackPopupMenu(hMenu, TPM_RIGHTBUTTON, 200, 150, 0, hwndOwner, nullptr));
    EXPECT_EQ(4u, OwnerMessages().size()) << "the command is posted, not sent";
    Pump();
    expected.push_back(WM_COMMAND);
    EXPECT_EQ(expected, OwnerMessages());
    EXPECT_EQ(MAKEWPARAM(104, 0), g_owner.back().wParam);
    EXPECT_EQ(0, g_owner.back().lParam);

    // Dismissed by the answer 0: no command either way.
    g_owner.clear();
    host::QueueMenuAnswer(0);
    EXPECT_TRUE(TrackPopupMenu(hMenu, 0, 200, 150, 0, hwndOwner, nullptr));
    Pump();
    EXPECT_EQ(4u, OwnerMessages().size());
    EXPECT_EQ("", failure);

    std::vector<host::MenuRecord> records = host::MenuRecords();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(200, records[0].x);
    EXPECT_EQ(150, records[0].y);
    ASSERT_EQ(5u, records[0].items.size());
    EXPECT_EQ("Re&name", records[0].items[3].text);
    EXPECT_EQ((UINT)MF_CHECKED, records[0].items[3].uState);
    EXPECT_EQ((UINT)MF_SEPARATOR, records[0].items[2].uState);
    EXPECT_EQ(103u, records[0].nAnswer);
}

// The owner gets WM_INITMENU before WM_INITMENUPOPUP; a second menu while one is tracked is
// refused; a menu still empty once prepared is not shown and answers FALSE, whatever the flags.
TEST_F(Menus, TrackingNotifiesRefusesASecondMenuAndSkipsAnEmptyOne)
{
    struct Owner {
        static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
        {
            if (msg == WM_INITMENU || msg == WM_INITMENUPOPUP || msg == WM_MENUSELECT || msg == WM_EXITMENULOOP)
                g_owner.push_back(Sent{msg, wParam, lParam});
            if (msg == WM_ENTERMENULOOP) {
                SetLastError(0);
                BOOL b = TrackPopupMenu((HMENU)GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0, 1, 1, 0, hwnd, nullptr);
                g_owner.push_back(Sent{WM_NULL, (WPARAM)b, (LPARAM)GetLastError()});
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
    };
    SetWindowLongPtrA(hwndOwner, GWLP_WNDPROC, (LONG_PTR)Owner::Proc);
    SetWindowLongPtrA(hwndOwner, GWLP_USERDATA, (LONG_PTR)hMenu);
    host::QueueMenuAnswer(0);
    SetLastError(12345);
    EXPECT_EQ(0, TrackPopupMenu(hMenu, TPM_RETURNCMD, 1, 1, 0, hwndOwner, nullptr));
    EXPECT_EQ((DWORD)NO_ERROR, GetLastError());
    ASSERT_LE(3u, g_owner.size());
    EXPECT_EQ((UINT)WM_NULL, g_owner[0].msg);
    EXPECT_EQ(0u, g_owner[0].wParam) << "the nested call fails";
    EXPECT_EQ((LPARAM)ERROR_POPUP_ALREADY_ACTIVE, g_owner[0].lParam);
    EXPECT_EQ((UINT)WM_INITMENU, g_owner[1].msg);
    EXPECT_EQ((WPARAM)hMenu, g_owner[1].wParam);
    EXPECT_EQ((UINT)WM_INITMENUPOPUP, g_owner[2].msg);

    HMENU hEmpty = CreatePopupMenu();
    SetWindowLongPtrA(hwndOwner, GWLP_USERDATA, 0);
    for (UINT uFlags : {(UINT)TPM_RETURNCMD, 0u}) {
        g_owner.clear();
        EXPECT_FALSE(TrackPopupMenu(hEmpty, uFlags, 1, 1, 0, hwndOwner, nullptr)) << uFlags;
        for (const Sent& s : g_owner)
            EXPECT_NE((UINT)WM_MENUSELECT, s.msg) << "nothing was selected";
        EXPECT_EQ((UINT)WM_EXITMENULOOP, g_owner.back().msg);
    }
    EXPECT_EQ("", failure) << "an empty menu asks the host nothing";
    DestroyMenu(hEmpty);
}

// A menu empty on entry gets its menu window, never shown, before WM_ENTERMENULOOP; the owner
// holds the capture while the menu is prepared and loses it before WM_EXITMENULOOP; the window
// goes before WM_UNINITMENUPOPUP. Filled by its owner while prepared, the menu is tracked as
// usual and the hidden window does not outlive the call.
TEST_F(Menus, EmptyMenuGetsAHiddenWindowAndTheCapture)
{
    static std::vector<UINT> s_log;   // messages to the owner; hook codes with kHook set
    static HHOOK s_hhk;
    const UINT kHook = 0x10000;
    struct H {
        static LRESULT CALLBACK Cbt(int nCode, WPARAM wParam, LPARAM lParam)
        {
            char cls[16] = "";
            if ((nCode == HCBT_CREATEWND || nCode == HCBT_DESTROYWND) && GetClassNameA((HWND)wParam, cls, sizeof cls) &&
                std::string(cls) == "#32768") {
                s_log.push_back(0x10000 | (UINT)nCode);
                if (nCode == HCBT_DESTROYWND && IsWindowVisible((HWND)wParam))
                    s_log.push_back(WM_SHOWWINDOW);
            }
            return CallNextHookEx(s_hhk, nCode, wParam, lParam);
        }
        static LRESULT CALLBACK Owner(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
        {
            switch (msg) {
            case WM_ENTERMENULOOP: case WM_EXITMENULOOP: case WM_INITMENU: case WM_INITMENUPOPUP:
            case WM_UNINITMENUPOPUP: case WM_MENUSELECT: case WM_CAPTURECHANGED: case WM_ENTERIDLE:
                s_log.push_back(msg);
                if (msg == WM_CAPTURECHANGED && lParam)
                    s_log.push_back(WM_NULL);   // the capture went to another window
                if (msg == WM_INITMENUPOPUP && GetWindowLongPtrA(hwnd, GWLP_USERDATA))
                    AppendMenuA((HMENU)wParam, MF_STRING, 7, "Added");
                break;
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
    };
    SetWindowLongPtrA(hwndOwner, GWLP_WNDPROC, (LONG_PTR)H::Owner);
    s_hhk = SetWindowsHookExA(WH_CBT, H::Cbt, nullptr, GetCurrentThreadId());
    struct Case {
        bool bFill;
        UINT nExpected;
        std::vector<UINT> log;
    } cases[] = {
        {false, 0,
         {kHook | HCBT_CREATEWND, WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_CAPTURECHANGED, WM_EXITMENULOOP,
          kHook | HCBT_DESTROYWND, WM_UNINITMENUPOPUP}},
        {true, 7,
         {kHook | HCBT_CREATEWND, WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_CAPTURECHANGED,
          kHook | HCBT_DESTROYWND, WM_MENUSELECT, WM_UNINITMENUPOPUP, WM_EXITMENULOOP}},
    };
    for (const Case& c : cases) {
        HMENU hEmpty = CreatePopupMenu();
        SetWindowLongPtrA(hwndOwner, GWLP_USERDATA, c.bFill);
        if (c.bFill)
            host::QueueMenuAnswer(7);
        s_log.clear();
        EXPECT_EQ((BOOL)c.nExpected, TrackPopupMenu(hEmpty, TPM_RETURNCMD, 10, 10, 0, hwndOwner, nullptr)) << c.bFill;
        EXPECT_EQ(c.log, s_log) << c.bFill;
        EXPECT_EQ(nullptr, GetCapture()) << c.bFill;
        EXPECT_EQ(nullptr, FindWindowA("#32768", nullptr)) << c.bFill;
        DestroyMenu(hEmpty);
    }
    UnhookWindowsHookEx(s_hhk);
    EXPECT_EQ("", failure);
}

TEST_F(Menus, MissingOrWrongAnswersFailInsteadOfHanging)
{
    EXPECT_EQ(0, TrackPopupMenu(hMenu, TPM_RETURNCMD, 10, 10, 0, hwndOwner, nullptr));
    EXPECT_NE(std::string::npos, failure.find("no answer queued")) << failure;
    EXPECT_NE(std::string::npos, failure.find("\"&Open\" 101")) << "the failure lists the items: " << failure;

    for (UINT nWrong : {102u, 999u}) {   // grayed, and not in the menu
        failure.clear();
        host::QueueMenuAnswer(nWrong);
        EXPECT_EQ(0, TrackPopupMenu(hMenu, TPM_RETURNCMD, 10, 10, 0, hwndOwner, nullptr)) << nWrong;
        EXPECT_NE(std::string::npos, failure.find("not an item that can be chosen")) << nWrong << ": " << failure;
    }
    SetLastError(0);
    host::QueueMenuAnswer(101);
    EXPECT_FALSE(TrackPopupMenu(hMenu, TPM_RETURNCMD, 10, 10, 0, (HWND)0x1234, nullptr));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    host::ClearMenuAnswers();
}

TEST_F(Menus, MouseAndKeysChoose)
{
    // Items are laid out from the top left of the client area, 3 pixels in from the window.
    const int x = 200 + 3 + 30;
    int cyItem = 0;
    {
        HDC hdc = GetDC(nullptr);
        SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICA tm;
        GetTextMetricsA(hdc, &tm);
        cyItem = tm.tmHeight + 6;
        ReleaseDC(nullptr, hdc);
    }
    auto itemY = [&](int i) { return 150 + 3 + i * cyItem + cyItem / 2 + (i > 2 ? 9 - cyItem : 0); };

    struct Case {
        const char* what;
        std::function<void(host::Script&)> steps;
        UINT nExpected;
    };
    const std::string shot = std::string(ZELK_BUILD_DIR) + "/menu_shown.png";
    std::vector<Case> cases = {
        {"right click on the fourth item", [&](host::Script& s) { s.Click(x, itemY(3), 1); }, 103},
        {"left click on the first", [&](host::Script& s) { s.Click(x, itemY(0)); }, 101},
        {"click on a grayed item does nothing; Esc then dismisses",
         [&](host::Script& s) { s.Click(x, itemY(1)).Key(VK_ESCAPE); }, 0},
        {"click outside dismisses", [&](host::Script& s) { s.Click(20, 20); }, 0},
        {"Down three times skips the separator and lands on Rename",
         [&](host::Script& s) {
             s.Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Screenshot(shot).Key(VK_RETURN);
         },
         103},
        {"Up from nothing goes to the last", [&](host::Script& s) { s.Key(VK_UP).Key(VK_RETURN); }, 104},
        {"a mnemonic chooses at once", [&](host::Script& s) { s.Key('N'); }, 103},
        {"Enter on a grayed item does nothing", [&](host::Script& s) { s.Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN).Key(VK_ESCAPE); }, 0},
    };
    for (const Case& c : cases) {
        host::Script s;
        c.steps(s);
        EXPECT_EQ(c.nExpected, Track(s)) << c.what;
        EXPECT_EQ("", failure) << c.what;
    }
    // Without TPM_RIGHTBUTTON the right button does not choose.
    host::Script s;
    s.Click(x, itemY(0), 1).Key(VK_ESCAPE);
    EXPECT_EQ(0u, Track(s, TPM_RETURNCMD));
    // Chosen with the mouse and no TPM_RETURNCMD: the command arrives as WM_COMMAND.
    g_owner.clear();
    host::Script s2;
    s2.Click(x, itemY(4));
    EXPECT_EQ(1u, Track(s2, 0));
    ASSERT_FALSE(g_owner.empty());
    EXPECT_EQ((UINT)WM_COMMAND, g_owner.back().msg);
    EXPECT_EQ(104u, LOWORD(g_owner.back().wParam));
}

TEST_F(Menus, CMenuWrapsTheHandle)
{
    HMENU hKept = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        hKept = menu.m_hMenu;
        menu.AppendMenu(MF_STRING, 7, "Seven");
        EXPECT_EQ(&menu, CMenu::FromHandle(hKept)) << "the attached object";
        CString s;
        EXPECT_EQ(5, menu.GetMenuString(7, s, MF_BYCOMMAND));
        EXPECT_EQ(CString("Seven"), s);
        host::QueueMenuAnswer(7);
        CWnd* pOwner = CWnd::FromHandle(hwndOwner);
        EXPECT_EQ(7, menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 5, 5, pOwner));
    }
    EXPECT_FALSE(IsMenu(hKept)) << "the object destroyed its menu";

    // A stand-in for a handle nobody attached never destroys the menu.
    CMenu* pTemp = CMenu::FromHandle(hMenu);
    ASSERT_TRUE(pTemp != nullptr);
    EXPECT_EQ(5u, pTemp->GetMenuItemCount());
    EXPECT_EQ(pTemp, CMenu::FromHandle(hMenu));
    CMenu attached;
    attached.Attach(hMenu);
    EXPECT_EQ(hMenu, attached.Detach());
    EXPECT_TRUE(IsMenu(hMenu));
}

} // namespace

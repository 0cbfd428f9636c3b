// Context menus of items: what they offer and what their commands do.
#include "shell_fixture.h"

namespace {

// Flattens a menu into one string per entry, in menu order, so a test can compare identifiers,
// texts and separators in a single check. An entry with identifier 17 and text "&Delete" becomes
// "17:&Delete".
std::vector<std::string> MenuItems(HMENU hmenu)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(hmenu); i++) {
        char text[64] = "";
        GetMenuStringA(hmenu, (UINT)i, text, sizeof(text), MF_BYPOSITION);
        UINT uId = GetMenuItemID(hmenu, i);
        // A separator has no text, so the buffer stays empty and the entry becomes "-", whatever
        // its identifier is.
        items.push_back(*text ? std::to_string(uId) + ":" + text : "-");
    }
    return items;
}

} // namespace

// A file gets no Explore, and a drive gets neither Create Shortcut nor Delete, nor the separator
// before them.
TEST_F(ShellTest, ContextMenusOfferWhatTheItemsAllow)
{
    MakeTree();
    struct Case {
        const char* path;
        std::vector<std::string> items;
    } cases[] = {
        {"C:\\tree\\alpha.txt", {"1:&Open", "-", "18:Create &Shortcut", "17:&Delete"}},
        {"C:\\tree\\Zeta", {"1:&Open", "2:E&xplore", "-", "18:Create &Shortcut", "17:&Delete"}},
        {"C:\\", {"1:&Open", "2:E&xplore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LPITEMIDLIST pidl = Parse(c.path);
        IShellFolder* pParent = nullptr;
        LPCITEMIDLIST pLast = nullptr;
        // pLast points into pidl's own memory, so pidl is freed only after the menu has been built
        // and checked.
        ASSERT_EQ(S_OK, SHBindToParent(pidl, IID_IShellFolder, (void**)&pParent, &pLast));
        IContextMenu* pMenu = nullptr;
        ASSERT_EQ(S_OK, pParent->GetUIObjectOf(nullptr, 1, &pLast, IID_IContextMenu, nullptr, (void**)&pMenu));
        HMENU hmenu = CreatePopupMenu();
        // Identifiers start at 1 here, so each one is its command's offset plus 1: Delete, offset
        // 16, shows as 17.
        HRESULT hr = pMenu->QueryContextMenu(hmenu, 0, 1, 0x7FFF, CMF_EXPLORE);
        EXPECT_TRUE(SUCCEEDED(hr));
        EXPECT_EQ(c.items, MenuItems(hmenu));
        EXPECT_EQ(1u, GetMenuDefaultItem(hmenu, FALSE, 0)) << "Open is the default";
        DestroyMenu(hmenu);
        pMenu->Release();
        pParent->Release();
        m_pMalloc->Free(pidl);
    }
}

// The steps build on each other: the shortcuts need alpha.txt on disk, and the delete then removes
// it. One CMINVOKECOMMANDINFO serves them all, with just lpVerb changing.
TEST_F(ShellTest, ContextMenuCommandsAct)
{
    MakeTree();
    LPITEMIDLIST pTree = Parse("C:\\tree");
    IShellFolder* pFolder = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pTree, nullptr, IID_IShellFolder, (void**)&pFolder));
    char16_t name[] = u"alpha.txt";
    LPITEMIDLIST pItem = nullptr;
    ASSERT_EQ(S_OK, pFolder->ParseDisplayName(nullptr, nullptr, name, nullptr, &pItem, nullptr));
    LPCITEMIDLIST apidl[] = {pItem};
    IContextMenu* pMenu = nullptr;
    ASSERT_EQ(S_OK, pFolder->GetUIObjectOf(nullptr, 1, apidl, IID_IContextMenu, nullptr, (void**)&pMenu));

    // As the file list invokes them: the command chosen less the first identifier.
    CMINVOKECOMMANDINFO ici = {};
    ici.cbSize = sizeof(ici);
    ici.nShow = SW_SHOWNORMAL;
    // Offset 0 is identifier 1, Open.
    ici.lpVerb = MAKEINTRESOURCEA(0);
    ASSERT_EQ(S_OK, pMenu->InvokeCommand(&ici));
    ASSERT_EQ(1u, host::ShellRecords().size());
    EXPECT_EQ("open", host::ShellRecords()[0].operation);
    EXPECT_EQ("C:\\tree\\alpha.txt", host::ShellRecords()[0].file);

    // Identifier 18 less 1. The second call finds the first shortcut's name taken and has to
    // number its own.
    ici.lpVerb = MAKEINTRESOURCEA(17);   // Create Shortcut
    ASSERT_EQ(S_OK, pMenu->InvokeCommand(&ici));
    ASSERT_EQ(S_OK, pMenu->InvokeCommand(&ici));
    // Names come sorted, so "Shortcut (2)" precedes "Shortcut to" because '(' sorts before 't'.
    const std::vector<std::string> expected = {"alpha.txt", "Gamma.DOC", "Shortcut (2) to alpha.txt.lnk",
                                               "Shortcut to alpha.txt.lnk"};
    EXPECT_EQ(expected, Names(pFolder, SHCONTF_NONFOLDERS));

    // lpVerb may also be a verb's name instead of an offset.
    ici.lpVerb = "delete";
    ASSERT_EQ(S_OK, pMenu->InvokeCommand(&ici));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\tree\\alpha.txt"));
    ASSERT_EQ(1u, host::TrashItems().size());
    EXPECT_EQ("C:\\tree\\alpha.txt", host::TrashItems()[0].originalPath);
    std::vector<host::ShellChange> changes = host::ShellChanges();
    ASSERT_FALSE(changes.empty());
    // Only the newest record is checked, as the earlier commands may have added their own.
    EXPECT_EQ(SHCNE_DELETE, changes.back().lEvent);

    char verb[32];
    EXPECT_EQ(S_OK, pMenu->GetCommandString(16, GCS_VERBA, nullptr, verb, sizeof(verb)));
    EXPECT_STREQ("delete", verb);
    // Offset 5 would be identifier 6, which lies in the gap between Explore's 2 and Delete's 17.
    ici.lpVerb = MAKEINTRESOURCEA(5);
    EXPECT_EQ(E_INVALIDARG, pMenu->InvokeCommand(&ici)) << "no such command";
    pMenu->Release();

    // My Computer offers no Delete.
    LPITEMIDLIST pComputer = nullptr;
    SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pComputer);
    LPCITEMIDLIST computer[] = {pComputer};
    ASSERT_EQ(S_OK, m_pDesktop->GetUIObjectOf(nullptr, 1, computer, IID_IContextMenu, nullptr, (void**)&pMenu));
    ici.lpVerb = "delete";
    EXPECT_EQ(E_INVALIDARG, pMenu->InvokeCommand(&ici));
    pMenu->Release();
    // Starting from a non-null value shows that the failed call itself clears the pointer.
    IUnknown* pUnk = (IUnknown*)1;
    EXPECT_EQ(E_NOINTERFACE, m_pDesktop->GetUIObjectOf(nullptr, 1, computer, IID_IShellLinkA, nullptr, (void**)&pUnk));
    EXPECT_EQ(nullptr, pUnk);

    m_pMalloc->Free(pComputer);
    m_pMalloc->Free(pItem);
    pFolder->Release();
    m_pMalloc->Free(pTree);
}

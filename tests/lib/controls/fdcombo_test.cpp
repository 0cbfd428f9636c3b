// The folder combo: the entries it makes for a folder, the desktop and a top-level folder, the
// lists it keeps, its failure, its layout and the choice of an entry.
#include "shelltest.h"
#include "ccfdcomb.h"
#include "ccfdlist.h"
#include "ccbutton.h"

#include <sstream>

namespace {

struct Entry {
    std::string text;
    int nIndent;
};

// Reads the entries back from the control itself, so the tests compare what the combo really holds
// and not what FillPath meant to add.
std::vector<Entry> Entries(CCFDCombo& combo)
{
    std::vector<Entry> entries;
    CComboBoxEx* pCombo = combo.GetComboBoxEx();
    for (int i = 0; i < pCombo->GetCount(); i++) {
        char ach[MAX_PATH];
        COMBOBOXEXITEM cbei = {};
        cbei.mask = CBEIF_TEXT | CBEIF_INDENT;
        cbei.iItem = i;
        cbei.pszText = ach;
        cbei.cchTextMax = MAX_PATH;
        pCombo->GetItem(&cbei);
        entries.push_back({ach, cbei.iIndent});
    }
    return entries;
}

// Puts order, depth and text into one string, such as "0:Desktop|1:My Computer|", so a single
// comparison checks all three.
std::string Show(const std::vector<Entry>& entries)
{
    std::ostringstream out;
    for (const Entry& e : entries)
        out << e.nIndent << ":" << e.text << "|";
    return out.str();
}

class FDComboTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so its root folder is there for as long as
        // the combo is.
        ShellFixture::SetUp();
        // Drives before and after C:, a tree on C: and a folder and a file on the desktop.
        std::string strA = m_root.Path() + "/a", strE = m_root.Path() + "/e";
        // The folders are created through drive Z:, which shows the host's files, while MapDrive
        // takes the same path without the drive.
        CreateDirectoryA(("Z:" + strA).c_str(), nullptr);
        CreateDirectoryA(("Z:" + strE).c_str(), nullptr);
        host::MapDrive('A', strA, DRIVE_REMOVABLE);
        host::MapDrive('E', strE, DRIVE_CDROM);
        // Each parent comes before its children. Beta is there to be left out: only the chain down
        // to the chosen folder is listed, not its siblings.
        MakeDirs({"C:\\tree", "C:\\tree\\Zeta", "C:\\tree\\Beta"});
        char achDesktop[MAX_PATH];
        SHGetSpecialFolderPathA(nullptr, achDesktop, CSIDL_DESKTOPDIRECTORY, TRUE);
        strDesktop = achDesktop;
        MakeDirs({(strDesktop + "\\Projects").c_str()});
        // A file on the desktop, which must not turn up among the entries; the folder Projects
        // must.
        MakeFiles({(strDesktop + "\\note.txt").c_str()});
        pCombo = new CCFDCombo(nullptr, CRect(0, 0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0));
        // A failure here skips the test body, but TearDown still runs and deletes the combo.
        ASSERT_TRUE(pCombo->Create(WS_CHILD | WS_VISIBLE, CRect(58, 5, 279, 26), &host, 116));
    }
    void TearDown() override
    {
        // Deleted before the base's TearDown, so that the entries' lists are already freed when
        // the fixture checks for them.
        delete pCombo;
        ShellFixture::TearDown();
    }

    ShellHostWindow host;
    CCFDCombo* pCombo = nullptr;
    std::string strDesktop;
};

} // namespace

TEST_F(FDComboTest, NestedFolderShowsItsChainAmongTheDrives)
{
    // The caller keeps this list: it serves both fills below and is freed at the end.
    LPITEMIDLIST pidl = Parse("C:\\tree\\Zeta");
    int nSel = -1;
    ASSERT_TRUE(pCombo->FillPath(pidl, nSel));
    EXPECT_EQ("0:Desktop|1:My Computer|2:Removable Disk (A:)|2:SYSTEM (C:)|3:tree|4:Zeta|"
              "2:CD Drive (E:)|2:HOST (Z:)|1:Projects|",
              Show(Entries(*pCombo)));
    // Counted from 0: Desktop, My Computer, A:, C:, tree, Zeta. The open branch stands directly
    // under its drive and pushes E: to 6.
    EXPECT_EQ(5, nSel) << "the deepest folder is selected";

    // Each entry carries its absolute list: the selected one is the folder's own.
    CComboBoxEx* pBox = pCombo->GetComboBoxEx();
    CCShellExt shell;
    EXPECT_EQ(0, shell.CompareItemID(pidl, (ITEMIDLIST*)pBox->GetItemData(nSel)));
    LPITEMIDLIST pidlE = Parse("E:\\");
    EXPECT_EQ(0, shell.CompareItemID(pidlE, (ITEMIDLIST*)pBox->GetItemData(6)));
    // An empty item list is just its two-byte closing zero, hence a size of 2.
    EXPECT_EQ(2u, CCShellExt::GetSize((ITEMIDLIST*)pBox->GetItemData(0))) << "the desktop's empty list";
    Free(pidlE);

    // Filling again replaces the entries (the fixture checks their lists were freed).
    ASSERT_TRUE(pCombo->FillPath(pidl, nSel));
    // Nine again and not eighteen: the old entries are gone before the new ones go in.
    EXPECT_EQ(9, pBox->GetCount());
    Free(pidl);
}

TEST_F(FDComboTest, DesktopAndTopLevelFolder)
{
    LPITEMIDLIST pidl = nullptr;
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl));
    int nSel = -1;
    ASSERT_TRUE(pCombo->FillPath(pidl, nSel));
    // The drives appear only when the path leads through My Computer, so the desktop alone gives
    // three entries.
    EXPECT_EQ("0:Desktop|1:My Computer|1:Projects|", Show(Entries(*pCombo)));
    EXPECT_EQ(0, nSel);
    Free(pidl);

    // This is the shell's name for My Computer, which has no file-system path to parse.
    pidl = Parse("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    ASSERT_TRUE(pCombo->FillPath(pidl, nSel));
    EXPECT_EQ("0:Desktop|1:My Computer|2:Removable Disk (A:)|2:SYSTEM (C:)|2:CD Drive (E:)|"
              "2:HOST (Z:)|1:Projects|",
              Show(Entries(*pCombo)));
    EXPECT_EQ(1, nSel);
    Free(pidl);
}

TEST_F(FDComboTest, FolderGoneLeavesTheComboEmpty)
{
    LPITEMIDLIST pidl = Parse("C:\\tree\\Zeta");
    int nSel = -1;
    // Filled once with success, so the failure below has entries to clear and a selection of 5 to
    // reset to 0.
    ASSERT_TRUE(pCombo->FillPath(pidl, nSel));
    // Innermost first, because RemoveDirectory takes only empty folders. The item list still names
    // the folder after it is gone.
    ASSERT_TRUE(RemoveDirectoryA("C:\\tree\\Zeta"));
    ASSERT_TRUE(RemoveDirectoryA("C:\\tree\\Beta"));
    ASSERT_TRUE(RemoveDirectoryA("C:\\tree"));
    EXPECT_FALSE(pCombo->FillPath(pidl, nSel));
    EXPECT_EQ(0, pCombo->GetComboBoxEx()->GetCount());
    EXPECT_EQ(0, nSel);
    Free(pidl);
}

TEST_F(FDComboTest, InnerComboLeavesRoomForTheButton)
{
    CRect rcCombo, rcInner;
    pCombo->GetClientRect(&rcCombo);
    pCombo->GetComboBoxEx()->GetParent()->GetWindowRect(&rcInner);
    EXPECT_EQ(rcCombo.Width() - GetSystemMetrics(SM_CXVSCROLL), rcInner.Width())
        << "without a button and its rectangle the inner combo still leaves a bar's width";
    // 279 - 58 = 221, the width the combo was created with.
    EXPECT_EQ(221, rcCombo.Width());
    EXPECT_EQ(rcInner.Height(), rcCombo.Height()) << "the combo is as high as the field";

    // A drop button at the given place, in the parent's coordinates; its click drops the list.
    CCButton button;
    CCFDCombo withButton(&button, CRect(250, 45, 270, 66), RGB(255, 255, 255), RGB(0, 0, 0));
    ASSERT_TRUE(withButton.Create(WS_CHILD | WS_VISIBLE, CRect(58, 45, 279, 66), &host, 117));
    CRect rcButton;
    button.GetWindowRect(&rcButton);
    host.ScreenToClient(&rcButton);
    EXPECT_EQ(CRect(250, 45, 270, 66), rcButton);
    withButton.GetComboBoxEx()->GetParent()->GetWindowRect(&rcInner);
    // The inner combo ends where the button begins: from 58 to 250, which is 192 wide.
    EXPECT_EQ(250 - 58, rcInner.Width());
    // Read again because the click needs screen coordinates and the first rectangle was converted
    // to the parent's.
    button.GetWindowRect(&rcButton);
    host::InjectClick(rcButton.CenterPoint().x, rcButton.CenterPoint().y);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_TRUE(withButton.GetComboBoxEx()->GetDroppedState());
    withButton.GetComboBoxEx()->ShowDropDown(FALSE);
}

TEST_F(FDComboTest, ChoosingADriveOpensItInTheList)
{
    CCFDList list(TRUE, 0, nullptr, nullptr, RGB(255, 255, 255), RGB(0, 0, 0));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(10, 33, 417, 170), &host, 113));
    list.AddInformWnd(&host);
    // The two are linked both ways: the list refills the combo when its folder changes, and the
    // combo sends its choices to the list.
    list.SetCombo(pCombo);
    pCombo->SetList(&list);
    ASSERT_TRUE(list.SetFolderPath("C:\\tree\\Zeta", TRUE));
    CComboBoxEx* pBox = pCombo->GetComboBoxEx();
    ASSERT_EQ(5, pBox->GetCurSel());
    // Opening the first folder has already told events; clearing them leaves only those of the
    // choice.
    host.anEvents.clear();

    // The inner combo tells of the choice as the combo box control does.
    pBox->SetCurSel(6);
    pCombo->GetComboBoxEx()->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(100, CBN_SELENDOK),
                                                      (LPARAM)pBox->m_hWnd);
    char achFolder[MAX_PATH];
    list.GetFolder(achFolder);
    EXPECT_STREQ("E:\\", achFolder);
    EXPECT_EQ("0:Desktop|1:My Computer|2:Removable Disk (A:)|2:SYSTEM (C:)|2:CD Drive (E:)|"
              "2:HOST (Z:)|1:Projects|",
              Show(Entries(*pCombo)));
    // E: was entry 6; with tree and Zeta gone from above it, it is entry 4.
    EXPECT_EQ(4, pBox->GetCurSel()) << "the drive is selected in the refilled combo";
    EXPECT_EQ((std::vector<int>{2, 4}), host.anEvents) << "pushed on the history, then filled";

    // Choosing the desktop: the list shows the desktop's file-system ancestors only.
    pBox->SetCurSel(0);
    pCombo->GetComboBoxEx()->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(100, CBN_SELENDOK),
                                                      (LPARAM)pBox->m_hWnd);
    EXPECT_TRUE(list.IsAtDesktop());
    list.DestroyWindow();
}

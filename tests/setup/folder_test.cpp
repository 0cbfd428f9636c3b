// The folder browse of the folders page: the library's file dialog over the wizard's area in
// the installer's skin, with its folder combo and list and an OK and a Cancel button only.
#include "wizard.h"

#include "ccbutton.h"
#include "ccmsg.h"
#include "setupfold.h"

namespace {

CSetupFolderDlg* ShownFolderDlg()
{
    CWnd* pWnd = CWnd::GetActiveWindow();
    return dynamic_cast<CSetupFolderDlg*>(pWnd);
}

// The folders page with the install field at C:\WINDOWS, browsed from there with the real
// folder browse.
void BrowseFromWindows(TestedDlg* pDlg)
{
    pDlg->SelectPage(CSetupDlg::kFolders);
    pDlg->SetFieldText(CSetupDlg::kInstallField, "C:\\WINDOWS");
    pDlg->SendMessage(CCM_BUTTONCOMMAND, 2, 102);
}

} // namespace

TEST_F(Wizard, TheFolderBrowseCoversTheWizardAndHandsBackTheFolderShown)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    pDlg->bRealBrowse = true;
    host::Script script;
    script.Do([=] {
        BrowseFromWindows(pDlg);
        EXPECT_EQ("C:\\WINDOWS\\Pirod1.3", Field(CSetupDlg::kInstallField));
    });
    // Inside the browse: its place, its controls, and a move that is undone.
    script.Wait(100).Do([] {
        CSetupFolderDlg* pFolder = ShownFolderDlg();
        ASSERT_NE(nullptr, pFolder);
        CRect rc;
        pFolder->GetWindowRect(&rc);
        EXPECT_EQ(CRect(112, 84, 912, 684), rc);
        for (int nId : {110, 111, 112, 117, 118})
            EXPECT_EQ(nullptr, pFolder->GetDlgItem(nId)) << nId;
        for (int nId : {CSetupFolderDlg::kOkId, CSetupFolderDlg::kCancelId, CSetupFolderDlg::kListId,
                        CSetupFolderDlg::kComboId})
            EXPECT_NE(nullptr, pFolder->GetDlgItem(nId)) << nId;
        CRect rcOk;
        pFolder->GetOkButton()->GetWindowRect(&rcOk);
        EXPECT_EQ(CRect(522, 624, 614, 657), rcOk);
        pFolder->MoveWindow(0, 0, 800, 600, TRUE);
        pFolder->GetWindowRect(&rc);
        EXPECT_EQ(CRect(112, 84, 912, 684), rc);
    });
    script.Screenshot(ZELK_BUILD_DIR "/setup-shots/folder-english.png");
    // OK on the list's folder.
    script.Click(568, 640).Wait(600);
    // Cancel leaves the field as it is.
    script.Do([=] { pDlg->SendMessage(CCM_BUTTONCOMMAND, 2, 104); });
    script.Wait(100).Click(456, 640).Wait(600).Do([=] {
        EXPECT_EQ("C:\\Program Files\\Zelk\\Research", Field(CSetupDlg::kResearchField));
        pDlg->EndDialog(0);
    });
    Run(script);
}

// The right-to-left skin of the browse, to look at.
TEST_F(Wizard, TheFolderBrowseWearsTheRightToLeftSkin)
{
    TestedDlg* pDlg = Make("\"0\"\"1\"");
    pDlg->bRealBrowse = true;
    host::Script script;
    script.Do([=] {
        BrowseFromWindows(pDlg);
        pDlg->EndDialog(0);
    });
    script.Wait(100).Screenshot(ZELK_BUILD_DIR "/setup-shots/folder-lang0.png").Click(456, 640).Wait(600);
    Run(script);
    EXPECT_EQ("C:\\WINDOWS", Field(CSetupDlg::kInstallField));
}

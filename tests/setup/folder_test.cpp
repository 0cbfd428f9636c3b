// The folder browse of the folders page: the library's file dialog over the wizard's area in
// the installer's skin, with its folder combo and list and an OK and a Cancel button only.
#include "wizard.h"

#include "../lib/controls/ctltest.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ccbutton.h"
#include "ccedit.h"
#include "ccfdlist.h"
#include "ccsedit.h"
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

namespace {

// "برنامه‌های من" (my programs) as a Persian keyboard types it, with a non-joiner and the
// Persian yeh, which no ANSI code page holds; and a Latin name that code page 1256 lacks.
const char16_t kMine[] = u"\u0628\u0631\u0646\u0627\u0645\u0647\u200C\u0647\u0627\u06CC \u0645\u0646";
const char16_t kApfel[] = u"\u00C4pfel \u00D6l";
// The Persian name with the Arabic yeh: what code page 1256 reads the first as.
const char16_t kTwin[] = u"\u0628\u0631\u0646\u0627\u0645\u0647\u200C\u0647\u0627\u064A \u0645\u0646";

// A folder or file under C:\ of the machine, named in UTF-8 as the disk keeps names.
void HostEntry(const std::string& strRoot, const std::u16string& strPath, bool bFolder)
{
    std::string strHost = strRoot + "/c/" + host::Utf8OfWide(strPath);
    for (char& ch : strHost)
        if (ch == '\\')
            ch = '/';
    if (bFolder)
        ASSERT_EQ(0, mkdir(strHost.c_str(), 0755)) << strHost;
    else
        ASSERT_TRUE(std::ofstream(strHost).good()) << strHost;
}

} // namespace

// A folder whose name the ANSI code page cannot spell, chosen with the browse (a double click on
// its row, OK), in each language and at code pages 1252 and 1256: the
// install field shows it name by name, the Persian one in the right-to-left font (one golden
// picture for every code page), and the commit hands the engine the folder chosen, wide, after
// probing that very folder. At 1256 its ANSI text names the twin beside it with the Arabic yeh,
// here a file, on which the probe would fail; at 1252 it is '?'s, which name nothing.
TEST_F(Wizard, AFolderTheCodePageCannotSpellReachesTheEngineWhole)
{
    const struct {
        const char16_t* pszName;
        int nLang;
        const char* pszField;   // golden picture of the field after the browse
    } cases[] = {
        {kMine, 2, "folder-field-persian-english"}, {kMine, 0, "folder-field-persian-rtl"},
        {kMine, 1, "folder-field-persian-rtl"},     {kApfel, 2, nullptr},
    };
    for (UINT nCodePage : {1256u, 1252u}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << nCodePage << " language " << c.nLang);
            Fresh();
            CodePage cp(nCodePage);
            HostEntry(m_root->Path(), u"Apps", true);
            HostEntry(m_root->Path(), u"Apps\\Data", true);
            HostEntry(m_root->Path(), std::u16string(u"Apps\\") + c.pszName, true);
            HostEntry(m_root->Path(), std::u16string(u"Apps\\") + kTwin, false);
            const std::u16string strChosen = std::u16string(u"C:\\Apps\\") + c.pszName + u"\\Pirod1.3";
            TestedDlg* pDlg = Make("\"" + std::to_string(c.nLang) + "\"\"1\"");
            pDlg->bRealBrowse = true;
            host::Script script;
            script.MouseMove(0, 0).Do([=] {
                pDlg->SelectPage(CSetupDlg::kFolders);
                pDlg->SetFieldText(CSetupDlg::kInstallField, "C:\\Apps");
                pDlg->SendMessage(CCM_BUTTONCOMMAND, 2, 102);
            });
            // In C:\Apps: "Data" and the chosen folder's rows (the twin is a file). A double
            // click on the second, then OK.
            const CPoint ptRow(420, 405);
            script.Wait(100).Do([=] {
                CSetupFolderDlg* pFolder = ShownFolderDlg();
                ASSERT_NE(nullptr, pFolder);
                CCFDList* pList = dynamic_cast<CCFDList*>(pFolder->GetDlgItem(CSetupFolderDlg::kListId));
                ASSERT_NE(nullptr, pList);
                EXPECT_EQ(2, pList->GetListCtrl()->GetItemCount());
                CRect rcRow;
                pList->GetListCtrl()->GetItemRect(1, &rcRow, LVIR_LABEL);
                pList->GetListCtrl()->ClientToScreen(&rcRow);
                EXPECT_TRUE(rcRow.PtInRect(ptRow)) << rcRow.left << "," << rcRow.top;
                if (c.pszName == kMine && nCodePage == 1252 && c.nLang == 2) {
                    host::Pixels screen;
                    ASSERT_TRUE(host::ReadScreen(&screen));
                    host::WritePng(ZELK_BUILD_DIR "/setup-shots/folder-list-persian.png", screen);
                    CRect rc;
                    pList->GetWindowRect(&rc);
                    ExpectGoldenPixels(ScreenPart(screen, rc), "folder-list-persian");
                }
            });
            script.Click(ptRow.x, ptRow.y).Wait(50).Click(ptRow.x, ptRow.y).Wait(100).Click(568, 640).Wait(600).Do([=] {
                // Shown whole where its text would lose letters; Latin-1 at 1252 is plain text.
                bool bShown = c.pszName == kMine || nCodePage == 1256;
                const WCHAR* pwszShown = pDlg->ShownName(CSetupDlg::kInstallField);
                EXPECT_EQ(bShown, pwszShown != nullptr);
                EXPECT_EQ(strChosen, pwszShown ? Wide(pwszShown) : host::WideOfAnsi(Field(CSetupDlg::kInstallField)));
                if (c.pszField) {
                    host::Pixels screen;
                    ASSERT_TRUE(host::ReadScreen(&screen));
                    if (nCodePage == 1256)
                        host::WritePng((std::string(ZELK_BUILD_DIR) + "/setup-shots/folder-persian-lang" +
                                        std::to_string(c.nLang) + ".png").c_str(), screen);
                    ExpectGoldenPixels(FieldPixels(screen, pDlg->m_apFields[CSetupDlg::kInstallField]), c.pszField);
                }
            });
            script.Key(VK_RETURN).Wait(100);
            EXPECT_EQ(2, Run(script));
            EXPECT_TRUE(pDlg->asked.empty()) << pDlg->asked.front();
            EXPECT_EQ(strChosen, SetupWideValue("InstallPath"));
            EXPECT_EQ(strChosen + u"\\Utility", SetupWideValue("ToolsInstallPath"));
            EXPECT_EQ(u"C:\\Program Files\\Zelk\\Research", SetupWideValue("ResearchPath"));
            EXPECT_EQ("DWORD 1", Value("ProgramStatus"));
            // The probe's folder went again; nothing was made beside it.
            std::string strHostApps = m_root->Path() + "/c/Apps";
            EXPECT_FALSE(std::filesystem::exists(strHostApps + "/" + host::Utf8OfWide(c.pszName) + "/Pirod1.3"));
            EXPECT_EQ(3, std::distance(std::filesystem::directory_iterator(strHostApps), {}));
        }
    }
}

// The focus after the browse ends: the wizard gives it back to the control that had it as the
// browse came up (the dialog's rule on activation), and a button the pointer rests on then takes
// it, as its focus on hover has it. OK clicked over the page's confirm button: Enter, a moment
// later, confirms the page. The browse closed by the keyboard with the pointer elsewhere: the
// browse button has the focus again, and Enter opens the browse once more.
TEST_F(Wizard, AfterTheBrowseTheFocusIsTheDialogsAndThePointers)
{
    for (bool bClick : {true, false}) {
        SCOPED_TRACE(bClick ? "OK clicked" : "closed by Enter");
        Fresh();
        TestedDlg* pDlg = Make("\"2\"\"1\"");
        pDlg->bRealBrowse = true;
        host::Script script;
        auto FocusIs = [=](int nCommand) {
            CCTabButton* pButton = ButtonOf(pDlg, CSetupDlg::kFolders, nCommand);
            return pButton && pButton->GetWnd() && CWnd::GetFocus() == pButton->GetWnd();
        };
        script.MouseMove(0, 0).Do([=] { pDlg->SelectPage(CSetupDlg::kFolders); });
        // A person goes to the browse button and clicks it.
        const CPoint ptBrowse = Tab(28 + 30, 43 + 8);
        script.MouseMove(ptBrowse.x, ptBrowse.y).Wait(50).Click(ptBrowse.x, ptBrowse.y).Wait(100);
        script.Do([=] { ASSERT_NE(nullptr, ShownFolderDlg()); });
        if (bClick) {
            script.Click(568, 640).Wait(50).Do([=] { EXPECT_TRUE(FocusIs(99)); });
            script.Key(VK_RETURN).Wait(100);
            EXPECT_EQ(2, Run(script));
            EXPECT_EQ("DWORD 1", Value("ProgramStatus"));
        } else {
            script.MouseMove(0, 0).Key(VK_RETURN).Wait(50).Do([=] {
                EXPECT_EQ(nullptr, ShownFolderDlg());
                EXPECT_TRUE(FocusIs(102));
            });
            script.Key(VK_RETURN).Wait(100).Do([=] { EXPECT_NE(nullptr, ShownFolderDlg()); });
            script.Key(VK_ESCAPE).Wait(100).Do([=] { pDlg->EndDialog(0); });
            Run(script);
            EXPECT_EQ("", Value("ProgramStatus")) << "nothing was confirmed";
        }
    }
}

// Typed into, a shown path changes where it was typed: a letter typed or deleted in its Latin
// part changes that part, the Persian name staying whole; a deletion that reaches into the
// Persian name takes all of it, the Latin keyboard cannot spell part of it. Plain again, the
// path is plain text.
TEST_F(Wizard, TypingIntoAShownPathChangesThePathThere)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    const std::u16string strFolder = std::u16string(u"C:\\Apps\\") + kMine + u"\\";
    host::Script script;
    auto Engine = [=] {
        CCEdit* pEdit = static_cast<CCEdit*>(pDlg->m_apFields[CSetupDlg::kInstallField]->GetWnd());
        return pEdit ? pEdit->GetEngine() : nullptr;
    };
    script.MouseMove(0, 0).Do([=] {
        pDlg->SelectPage(CSetupDlg::kFolders);
        pDlg->strBrowseAnswer = host::AnsiOfWide(strFolder);
        pDlg->wstrBrowseAnswer = strFolder;
        pDlg->SendMessage(CCM_BUTTONCOMMAND, 2, 102);
        EXPECT_EQ(strFolder + u"Pirod1.3", Wide(pDlg->ShownName(CSetupDlg::kInstallField)));
    });
    // The last letter deleted and another typed, at the end.
    const CPoint ptEnd = Tab(330, 51);
    script.Click(ptEnd.x, ptEnd.y).Wait(50).Key(VK_BACK).Type("x").Wait(50).Do([=] {
        EXPECT_EQ(strFolder + u"Pirod1.x", Wide(pDlg->ShownName(CSetupDlg::kInstallField)));
        ASSERT_NE(nullptr, Engine());
        EXPECT_EQ(Field(CSetupDlg::kInstallField).size(), (size_t)Engine()->GetCaretPos());
        // The caret after the Persian name's glyphs: a deletion there takes the whole name.
        CString strText, strRuns;
        pDlg->FolderShownForm((const WCHAR*)pDlg->ShownName(CSetupDlg::kInstallField), &strText, &strRuns);
        int nAfter = strRuns.ReverseFind('1') + 1;
        Engine()->SetSelRange(nAfter, nAfter, FALSE);
    });
    script.Key(VK_BACK).Wait(50).Do([=] {
        EXPECT_EQ(nullptr, pDlg->ShownName(CSetupDlg::kInstallField));
        EXPECT_EQ("C:\\Apps\\\\Pirod1.x", Field(CSetupDlg::kInstallField));
        EXPECT_EQ(8, Engine()->GetCaretPos());
        pDlg->EndDialog(0);
    });
    Run(script);
}

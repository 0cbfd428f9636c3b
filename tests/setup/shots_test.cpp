// Every page of the wizard in the three languages, as the screen shows it: pictures written into
// the build tree (setup-shots/), and the welcome and folders pages held against golden pictures
// of the wizard's 800x600 area. ZELK_UPDATE_GOLDEN=1 writes the golden pictures instead; look at
// them before committing them.
#include "wizard.h"

#include <sys/stat.h>

#include "../lib/controls/ctltest.h"

namespace {

const char* const kLangNames[] = {"lang0", "lang1", "english"};

host::Pixels WizardArea(const host::Pixels& screen)
{
    host::Pixels out;
    out.cx = 800;
    out.cy = 600;
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++)
            out.aPixels.push_back(screen.aPixels[size_t((84 + y) * screen.cx + 112 + x)]);
    return out;
}

} // namespace

TEST_F(Wizard, EveryPageInEveryLanguageIsPhotographedAndTwoAreHeldToGoldenPictures)
{
    const std::string strFolder = std::string(ZELK_BUILD_DIR) + "/setup-shots";
    mkdir(strFolder.c_str(), 0777);
    for (int nLang = 0; nLang < 3; nLang++) {
        SCOPED_TRACE(kLangNames[nLang]);
        TestedDlg* pDlg = Make(std::string("\"") + char('0' + nLang) + "\"\"1\"");
        host::Script script;
        // The mouse away from the buttons and the focus on none of them, whatever the mouse
        // passed over before (a button takes the focus under the pointer).
        script.MouseMove(0, 0).Do([=] { pDlg->SetFocus(); });
        // The figure the folders page shows once the licence is accepted.
        script.Do([=] {
            pDlg->ReadChoices();
            pDlg->UpdateRequiredSpace();
            pDlg->ShowRequiredSpace();
        });
        for (int nPage = 0; nPage < CSetupDlg::kPages; nPage++) {
            script.Do([=] { pDlg->GetBaseTab()->SelectPage(nPage); }).Wait(100);
            script.Do([=] {
                ASSERT_EQ(nPage, pDlg->Page());
                host::Pixels screen;
                ASSERT_TRUE(host::ReadScreen(&screen));
                std::string strName = "page" + std::to_string(nPage) + "-" + kLangNames[nLang];
                EXPECT_TRUE(host::WritePng((strFolder + "/" + strName + ".png").c_str(), screen));
                if ((nPage == CSetupDlg::kWelcome || nPage == CSetupDlg::kFolders) && nLang != 1)
                    ExpectGoldenPixels(WizardArea(screen), strName.c_str());
            });
        }
        script.Do([=] { pDlg->EndDialog(0); });
        Run(script);
    }
}

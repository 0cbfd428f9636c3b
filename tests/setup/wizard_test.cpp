// The main dialog run modally: where each mode starts, the pages' commands and keys, the key
// pads the dialog follows, the language switch, the browse buttons and the backdrop.
#include "wizard.h"

#include "../lib/controls/ctltest.h"

#include <algorithm>

#include <sys/stat.h>

#include "ccimage.h"
#include "ccimgprt.h"
#include "cctabbtn.h"
#include "cctabkyp.h"
#include "cctablbx.h"
#include "cctabviw.h"
#include "cctoltip.h"
#include "ccmsg.h"
#include "ccviwpar.h"
#include "setupmsgbox.h"

namespace {

// The folder that the machine's Program Files and the dialog's defaults lead to.
const char kInstall[] = "C:\\Program Files\\Zelk\\Pirod1.3";
const char kResearch[] = "C:\\Program Files\\Zelk\\Research";
const char kUtility[] = "C:\\Program Files\\Zelk\\Utility";

// A button command as a click raises it.
void Command(CSetupDlg* pDlg, int nCommand)
{
    pDlg->SendMessage(CCM_BUTTONCOMMAND, 2, (LPARAM)nCommand);
}

CCTabKeyPad* PadOf(TestedDlg* pDlg, int nPage)
{
    for (int i = 0; CCTabItem* p = pDlg->Item(nPage, i); i++)
        if (p->GetKind() == CCTabKeyPad::kKind)
            return static_cast<CCTabKeyPad*>(p);
    return nullptr;
}

// Another program's window that stays above the installer in a corner of the screen (the
// taskbar, say). The pointer at rest over it is over no wizard that comes up: no mouse move tells
// the wizard of it, as one that comes up under the pointer is told.
class WindowAbove {
public:
    WindowAbove()
        : m_hwnd(CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP | WS_VISIBLE, 1016, 760, 8,
                                 8, NULL, NULL, NULL, NULL))
    {
    }
    ~WindowAbove() { DestroyWindow(m_hwnd); }
    void RestPointerOver() { RestPointer(1020, 764); }

private:
    HWND m_hwnd;
};

} // namespace

TEST_F(Wizard, EachModeStartsOnItsPage)
{
    const struct {
        const char* pszArgs;
        int nPage;
        int nLang;
    } cases[] = {
        {"\"2\"\"1\"", CSetupDlg::kWelcome, 2},    {"\"5\"\"1\"", CSetupDlg::kLanguage, 2},
        {"\"3\"\"1\"", CSetupDlg::kLanguage, 0},   {"\"1\"\"2\"", CSetupDlg::kMaintenance, 1},
        {"\"2\"\"3\"", CSetupDlg::kFinish, 2},     {"\"2\"\"4\"", CSetupDlg::kStatusB, 2},
        {"\"2\"\"5\"", CSetupDlg::kStatusA, 2},    {"\"2\"\"7\"", CSetupDlg::kStatusC, 2},
        {"\"2\"\"8\"", CSetupDlg::kStatusD, 2},    {"\"x\"\"1\"", CSetupDlg::kWelcome, 0},
        // No page of its own: the base tab shows the page it kept (none yet: the first).
        {"\"2\"\"9\"", CSetupDlg::kWelcome, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszArgs);
        TestedDlg* pDlg = Make(c.pszArgs);
        host::Script script;
        script.Do([&] {
            EXPECT_EQ(c.nPage, pDlg->Page());
            EXPECT_EQ(c.nPage, pDlg->GetCurPage());
            EXPECT_EQ(c.nLang, g_setupLang.GetLang());
            EXPECT_EQ(std::string("Zelk Al-Pirod Setup"), [&] {
                CString s;
                pDlg->GetWindowText(s);
                return std::string(s);
            }());
            // Over the whole screen, caption and system menu gone.
            CRect rc;
            pDlg->GetWindowRect(&rc);
            EXPECT_EQ(CRect(0, 0, 1024, 768), rc);
            EXPECT_EQ(0u, pDlg->GetStyle() & (WS_CAPTION | WS_SYSMENU));
        });
        script.Do([=] { pDlg->EndDialog(0); });
        Run(script);
    }
}

// What the first frame does not show comes after it: the message box, the tip's window, the start
// menu's groups and the other pages, when the pages' timer fires or at the first input, whichever
// comes first. (A message that comes sooner makes its box: the engine's message mode, run as a
// program in program_test.) A pointer at rest is no input: a wizard that comes up under it is
// told of it by a mouse move, which builds nothing before the first frame; the pointer moved
// by one pixel is input.
TEST_F(Wizard, TheRestOfTheStartComesAfterTheFirstFrame)
{
    WindowAbove above;
    enum { kTimer, kKey, kClick, kUnderThePointer, kMoved };
    for (int nHow : {kTimer, kKey, kClick, kUnderThePointer, kMoved}) {
        SCOPED_TRACE(nHow);
        TestedDlg* pDlg = Make("\"2\"\"1\"");
        host::Script script;
        if (nHow == kUnderThePointer || nHow == kMoved)
            RestPointer(512, 100);
        else
            above.RestPointerOver();
        script.Do([&] {
            EXPECT_EQ(CSetupDlg::kWelcome, pDlg->Page());
            EXPECT_EQ(nullptr, g_pSetupMsgBox);
            EXPECT_FALSE(::IsWindow(g_pToolTip->m_hWnd));
            EXPECT_EQ(0, pDlg->GroupCount());
            EXPECT_EQ(nullptr, pDlg->Item(CSetupDlg::kFolders, 0));
        });
        if (nHow == kTimer || nHow == kUnderThePointer)
            script.Wait(USER_TIMER_MINIMUM);
        else if (nHow == kKey)
            script.Key(VK_SHIFT);
        else if (nHow == kMoved)
            script.MouseMove(513, 100);
        else
            script.Click(5, 5);
        script.Do([&] {
            EXPECT_NE(nullptr, g_pSetupMsgBox);
            EXPECT_TRUE(::IsWindow(g_pToolTip->m_hWnd));
            EXPECT_LT(0, pDlg->GroupCount());
            EXPECT_NE(nullptr, pDlg->Item(CSetupDlg::kFolders, 0));
            EXPECT_NE(nullptr, pDlg->Item(CSetupDlg::kGroup, 0));
            EXPECT_EQ(CSetupDlg::kWelcome, pDlg->Page());
        });
        script.Do([=] { pDlg->EndDialog(0); });
        Run(script);
    }
}

// The welcome page has the language button only when the engine asked for the language page.
TEST_F(Wizard, TheWelcomePageShowsTheLanguageButtonOnlyWhenAsked)
{
    const struct {
        const char* pszArgs;
        std::vector<int> commands;
        std::vector<CRect> rects;   // in the base tab, right and bottom exclusive
    } cases[] = {
        {"\"2\"\"1\"", {110, 100}, {CRect(191, 302, 284, 336), CRect(79, 302, 172, 336)}},
        {"\"5\"\"1\"", {109, 110, 100}, {CRect(135, 302, 228, 336), CRect(237, 302, 330, 336), CRect(33, 302, 126, 336)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszArgs);
        TestedDlg* pDlg = Make(c.pszArgs);
        // The language page is the first built there; the welcome page comes after it.
        pDlg->FinishPages();
        CCTabPage* pPage = pDlg->GetBaseTab()->GetPage(CSetupDlg::kWelcome);
        ASSERT_EQ((int)c.commands.size(), pPage->GetCount());
        for (int i = 0; i < pPage->GetCount(); i++) {
            EXPECT_EQ(c.commands[i], static_cast<CCTabButton*>(pPage->GetItem(i))->GetCommand());
            EXPECT_EQ(c.rects[i], CRect(pPage->GetItem(i)->GetRect()));
        }
    }
}

// Enter is the page's main action: nothing on the welcome page, the end on a status page, the
// commit on the folders page. Escape does nothing but on the group page.
TEST_F(Wizard, EnterActsByPageAndEscapeIsSwallowed)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    host::Script script;
    script.Key(VK_RETURN).Key(VK_ESCAPE).Do([=] { EXPECT_EQ(CSetupDlg::kWelcome, pDlg->Page()); });
    script.Do([=] { pDlg->EndDialog(7); });
    EXPECT_EQ(7, Run(script));

    pDlg = Make("\"2\"\"3\"");
    script = host::Script();
    script.Key(VK_ESCAPE).Key(VK_RETURN);
    EXPECT_EQ(1, Run(script));

    pDlg = Make("\"2\"\"1\"");
    script = host::Script();
    script.Do([=] { pDlg->SelectPage(CSetupDlg::kFolders); }).Key(VK_RETURN);
    EXPECT_EQ(2, Run(script));
    EXPECT_EQ("DWORD 1", Value("ProgramStatus"));
    EXPECT_EQ("SZ " + std::string(kInstall), Value("InstallPath"));
}

// The start page is built before the first frame and the other pages after it. Input that comes
// at once, before the others are built, still reaches them: Next clicked, Tab and Enter pressed,
// a language chosen on the language page. Without input a timer builds them.
TEST_F(Wizard, InputAtOnceAfterTheFirstFrameFindsEveryPage)
{
    const struct {
        const char* pszArgs;
        int nFirst;
        std::function<void(host::Script&)> input;
        int nPage;   // after the input, 20 ms later
    } cases[] = {
        {"\"2\"\"1\"", CSetupDlg::kWelcome, [](host::Script& s) { s.Click(Two(1).x, Two(1).y); }, CSetupDlg::kLicence},
        {"\"2\"\"1\"", CSetupDlg::kWelcome, [](host::Script& s) { s.Key(VK_TAB).Wait(20).Key(VK_RETURN); },
         CSetupDlg::kLicence},
        {"\"0\"\"1\"", CSetupDlg::kWelcome, [](host::Script& s) { s.Click(Two(1).x, Two(1).y); }, CSetupDlg::kLicence},
        // A language: the wizard is rebuilt in it and shows the welcome page.
        {"\"5\"\"1\"", CSetupDlg::kLanguage, [](host::Script& s) {
             const CPoint pt = Tab(180, 118);
             s.Click(pt.x, pt.y).Wait(150);
         }, CSetupDlg::kWelcome},
    };
    WindowAbove above;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszArgs);
        TestedDlg* pDlg = Make(c.pszArgs);
        above.RestPointerOver();
        host::Script script;
        script.Do([=] {
            for (int nPage = 0; nPage < CSetupDlg::kPages; nPage++)
                EXPECT_EQ(nPage == c.nFirst, pDlg->GetBaseTab()->GetPage(nPage)->GetCount() > 0) << "page " << nPage;
        });
        c.input(script);
        script.Wait(20).Do([=] {
            EXPECT_EQ(c.nPage, pDlg->Page());
            for (int nPage = 0; nPage < CSetupDlg::kPages; nPage++)
                EXPECT_GT(pDlg->GetBaseTab()->GetPage(nPage)->GetCount(), 0) << "page " << nPage;
        });
        script.Do([=] { pDlg->EndDialog(0); });
        Run(script);
    }

    TestedDlg* pDlg = Make("\"2\"\"1\"");
    above.RestPointerOver();
    host::Script script;
    script.Wait(30).Do([=] {
        for (int nPage = 0; nPage < CSetupDlg::kPages; nPage++)
            EXPECT_GT(pDlg->GetBaseTab()->GetPage(nPage)->GetCount(), 0) << "page " << nPage;
        EXPECT_EQ(CSetupDlg::kWelcome, pDlg->Page());
    });
    script.Do([=] { pDlg->EndDialog(0); });
    Run(script);
}

// The first installation by clicks: the licence's next button follows the pad, the folders page
// shows the required space and follows the "Tools" key with the utility row it never shows.
TEST_F(Wizard, AFirstInstallationFollowsTheLicenceAndTheUtilityKey)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    host::Script script;
    script.Click(Two(1).x, Two(1).y).Wait(600).Do([=] {
        EXPECT_EQ(CSetupDlg::kLicence, pDlg->Page());
        CCTabButton* pNext = ButtonOf(pDlg, CSetupDlg::kLicence, 120);
        EXPECT_FALSE(pNext->IsEnabled());
        EXPECT_FALSE(pNext->HasFocus());
    });
    // Refused: the next button is off and does nothing.
    script.Click(Three(2).x, Three(2).y).Wait(600).Do([=] { EXPECT_EQ(CSetupDlg::kLicence, pDlg->Page()); });
    // Accept (key 0 of the English pad), refuse again, accept.
    const CPoint ptAccept = Tab(36 + 150, 236 + 15), ptRefuse = Tab(36 + 150, 236 + 40);
    script.Click(ptAccept.x, ptAccept.y).Wait(600).Do([=] {
        CCTabButton* pNext = ButtonOf(pDlg, CSetupDlg::kLicence, 120);
        EXPECT_TRUE(pNext->IsEnabled());
        EXPECT_EQ(pDlg->m_skin.apParts[8], pNext->pNormalImage);
        EXPECT_EQ(780, pDlg->m_llRequiredSpace);
    });
    script.Click(ptRefuse.x, ptRefuse.y).Wait(600).Do([=] {
        CCTabButton* pNext = ButtonOf(pDlg, CSetupDlg::kLicence, 120);
        EXPECT_FALSE(pNext->IsEnabled());
        EXPECT_EQ(pDlg->m_skin.apParts[140], pNext->pNormalImage);
    });
    script.Click(ptAccept.x, ptAccept.y).Wait(600).Click(Three(2).x, Three(2).y).Wait(600);
    script.Do([=] { EXPECT_EQ(CSetupDlg::kInformation, pDlg->Page()); });
    script.Click(Three(2).x, Three(2).y).Wait(600).Do([=] {
        EXPECT_EQ(CSetupDlg::kFolders, pDlg->Page());
        EXPECT_EQ(kInstall, Field(CSetupDlg::kInstallField));
        EXPECT_EQ("Zelk", Field(CSetupDlg::kGroupField));
        EXPECT_EQ(kResearch, Field(CSetupDlg::kResearchField));
        EXPECT_EQ("", Field(CSetupDlg::kToolsField));
        EXPECT_STREQ("780", pDlg->m_pRequiredSpace->GetText());
    });
    // The "Tools" key: English pad (28,202)-(148,220).
    const CPoint ptTools = Tab(60, 210);
    script.Click(ptTools.x, ptTools.y).Wait(600).Do([=] {
        EXPECT_STREQ("795", pDlg->m_pRequiredSpace->GetText());
        EXPECT_EQ(kUtility, Field(CSetupDlg::kToolsField));
        EXPECT_TRUE(pDlg->m_apFields[CSetupDlg::kToolsField]->IsEnabled());
        EXPECT_TRUE(pDlg->m_pToolsBrowse->IsEnabled());
        EXPECT_EQ(pDlg->m_skin.apParts[21], pDlg->m_pUtilityLabel->pImage);
        pDlg->SetFieldText(CSetupDlg::kToolsField, "D:\\Elsewhere");
    });
    script.Click(ptTools.x, ptTools.y).Wait(600).Do([=] {
        EXPECT_STREQ("780", pDlg->m_pRequiredSpace->GetText());
        EXPECT_EQ("", Field(CSetupDlg::kToolsField));
        EXPECT_FALSE(pDlg->m_apFields[CSetupDlg::kToolsField]->IsEnabled());
        EXPECT_FALSE(pDlg->m_pToolsBrowse->IsEnabled());
        EXPECT_EQ(pDlg->m_skin.apParts[58], pDlg->m_pUtilityLabel->pImage);
    });
    // Chosen again: the default comes back, not what was there before.
    script.Click(ptTools.x, ptTools.y).Wait(600).Do([=] { EXPECT_EQ(kUtility, Field(CSetupDlg::kToolsField)); });
    script.Click(Three(2).x, Three(2).y);
    EXPECT_EQ(2, Run(script));
    EXPECT_TRUE(pDlg->asked.empty());
    EXPECT_EQ("DWORD 1", Value("Tools"));
    EXPECT_EQ("SZ " + std::string(kInstall) + "\\Utility", Value("ToolsInstallPath"));
    EXPECT_EQ("DWORD 1", Value("ProgramStatus"));
}

// The group page takes the group field's text, gives back what the list or the typing chose on
// OK, and nothing on Escape or its back button.
TEST_F(Wizard, TheGroupPageGivesItsChoiceBackOnlyOnOk)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    host::Script script;
    script.Do([=] { pDlg->SelectPage(CSetupDlg::kFolders); });
    script.Do([=] { Command(pDlg, 103); }).Wait(100).Do([=] {
        EXPECT_EQ(CSetupDlg::kGroup, pDlg->Page());
        EXPECT_EQ("Zelk", Field(CSetupDlg::kGroupPageField));
        // And the screen shows it: the page painted after the field must not cover its text.
        host::Pixels screen;
        ASSERT_TRUE(host::ReadScreen(&screen));
        int nInk = 0;
        for (int y = Tab(0, 24).y; y < Tab(0, 40).y; y++)
            for (int x = Tab(34, 0).x; x < Tab(80, 0).x; x++)
                nInk += (screen.aPixels[size_t(y * screen.cx + x)] & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(nInk, 40);
        pDlg->SetFieldText(CSetupDlg::kGroupPageField, "Mine");
    });
    script.Key(VK_ESCAPE).Do([=] {
        EXPECT_EQ(CSetupDlg::kFolders, pDlg->Page());
        EXPECT_EQ("Zelk", Field(CSetupDlg::kGroupField));
    });
    script.Do([=] { Command(pDlg, 103); }).Do([=] { Command(pDlg, 100); }).Do([=] {
        EXPECT_EQ(CSetupDlg::kFolders, pDlg->Page());
        EXPECT_TRUE(pDlg->asked.empty());
    });
    // A click on the list's third row ("Games", after "Accessories" and "Administrative Tools").
    const CPoint ptGames = Tab(100, 66 + 40);
    script.Do([=] { Command(pDlg, 103); }).Click(ptGames.x, ptGames.y).Wait(600).Do([=] {
        EXPECT_EQ("Games", Field(CSetupDlg::kGroupPageField));
    });
    script.Key(VK_RETURN).Do([=] {
        EXPECT_EQ(CSetupDlg::kFolders, pDlg->Page());
        EXPECT_EQ("Games", Field(CSetupDlg::kGroupField));
    });
    script.Do([=] { pDlg->EndDialog(0); });
    Run(script);
}

namespace {

// "برنامهاي من" (code page 1256 holds it: 0xC8 0xD1 0xE4 0xC7 0xE3 0xE5 0xC7 0xED 0x20 0xE3 0xE4).
const WCHAR kPersianGroup[] = {0x0628, 0x0631, 0x0646, 0x0627, 0x0645, 0x0647, 0x0627, 0x064A, ' ', 0x0645, 0x0646, 0};
// Its profile form, and the glyphs the field shows for it, from its left end.
const char kPersianStored[] = "<utf-8>%D8%A8%D8%B1%D9%86%D8%A7%D9%85%D9%87%D8%A7%D9%8A%20%D9%85%D9%86";

// The first column inside a field's one-pixel frame that holds a pixel other than its
// background, the commonest one (-1: none).
int InkLeft(const host::Pixels& px)
{
    std::map<uint32_t, int> counts;
    for (uint32_t u : px.aPixels)
        counts[u]++;
    auto back = std::max_element(counts.begin(), counts.end(),
                                 [](const std::pair<const uint32_t, int>& a, const std::pair<const uint32_t, int>& b) {
                                     return a.second < b.second;
                                 });
    for (int x = 1; x + 1 < px.cx; x++)
        for (int y = 1; y + 1 < px.cy; y++)
            if (px.aPixels[size_t(y * px.cx + x)] != back->first)
                return x;
    return -1;
}

} // namespace

// A group named in Persian, chosen from the list, at code page 1256 (its folder on this disk,
// whose names are ANSI text) and at 1252 (which cannot spell it: the list is given the name as
// Windows' wide listing gives it). The list draws it in the right-to-left font; the two group
// fields show it so too, both held to one golden picture each whatever the code page, not as
// the Latin letters of its bytes or as '?'s; the engine gets it as on the disk, and the profile
// keeps a form that the next run shows and commits again exactly. The page is photographed
// (setup-shots/group-persian.png, group-persian-field-CP.png).
TEST_F(Wizard, AGroupNamedInPersianIsShownInItsScriptKeptAndHandedOverAsOnDisk)
{
    for (UINT nCodePage : {1256u, 1252u}) {
        SCOPED_TRACE(nCodePage);
        Fresh();
        CodePage cp(nCodePage);
        if (nCodePage == 1256)
            ASSERT_TRUE(CreateDirectoryA("C:\\WINDOWS\\Start Menu\\Programs\\\xC8\xD1\xE4\xC7\xE3\xE5\xC7\xED \xE3\xE4", NULL));
        TestedDlg* pDlg = Make("\"2\"\"1\"");
        host::Script script;
        const std::string strShots = std::string(ZELK_BUILD_DIR) + "/setup-shots";
        mkdir(strShots.c_str(), 0777);
        // The install field as the folders page first shows it: the field that shows the group
        // in its font on the group page is the one the install field borrows after it, and the
        // path must come back where it was, not where the group's text had left the caret.
        auto installBefore = std::make_shared<host::Pixels>();
        script.MouseMove(0, 0).Do([=] {
            pDlg->SelectPage(CSetupDlg::kFolders);
            if (nCodePage == 1252)
                pDlg->AddGroup(kPersianGroup);
        });
        script.Wait(100).Do([=] {
            host::Pixels screen;
            ASSERT_TRUE(host::ReadScreen(&screen));
            *installBefore = FieldPixels(screen, pDlg->m_apFields[CSetupDlg::kInstallField]);
        });
        script.Do([=] { Command(pDlg, 103); }).Wait(100).Do([=] {
            // With a non-joiner ("برنامه‌هاي"): its glyph, which takes no room in the list, is
            // left out of the field's text, where the system would give it a width.
            const WCHAR awszJoined[] = {0x0628, 0x0631, 0x0646, 0x0627, 0x0645, 0x0647, 0x200C, 0x0647, 0x0627, 0x064A, 0};
            EXPECT_STREQ("\xA4!\xA3\xA1\x9B!\x9F\xAD" "3", CProgramGroupList::ShownForm(awszJoined));
            host::Pixels screen;
            ASSERT_TRUE(host::ReadScreen(&screen));
            if (nCodePage == 1256) {
                EXPECT_TRUE(host::WritePng((strShots + "/group-persian.png").c_str(), screen));
                ExpectGoldenPixels(ItemPixels(screen, CRect(31, 66, 321, 278)), "group-list-persian");
            }
        });
        // Its row is the fifth, after Accessories, Administrative Tools, Games and Zelk.
        const CPoint ptRow = Tab(100, 66 + 4 * 16 + 8);
        script.Click(ptRow.x, ptRow.y).Wait(600).Do([=] {
            EXPECT_EQ(Wide(kPersianGroup), Wide(pDlg->ShownName(CSetupDlg::kGroupPageField)));
            EXPECT_EQ(std::string(pDlg->m_pGroups->GetItemRaw(4, 0)), Field(CSetupDlg::kGroupPageField));
            host::Pixels screen;
            ASSERT_TRUE(host::ReadScreen(&screen));
            ExpectGoldenPixels(FieldPixels(screen, pDlg->m_apFields[CSetupDlg::kGroupPageField]), "group-field-persian");
        });
        script.Key(VK_RETURN).Wait(100).Do([=] {
            EXPECT_EQ(Wide(kPersianGroup), Wide(pDlg->ShownName(CSetupDlg::kGroupField)));
            host::Pixels screen;
            ASSERT_TRUE(host::ReadScreen(&screen));
            EXPECT_TRUE(host::WritePng((strShots + "/group-persian-field-" + std::to_string(nCodePage) + ".png").c_str(),
                                       screen));
            ExpectGoldenPixels(FieldPixels(screen, pDlg->m_apFields[CSetupDlg::kGroupField]),
                               "group-field-persian-folders");
            host::Pixels install = FieldPixels(screen, pDlg->m_apFields[CSetupDlg::kInstallField]);
            ASSERT_GT(installBefore->cx, 0);
            EXPECT_TRUE(install.aPixels == installBefore->aPixels) << "the install path moved: it starts at x "
                << InkLeft(install) << ", before the group page at " << InkLeft(*installBefore);
        });
        script.Click(Three(2).x, Three(2).y);
        EXPECT_EQ(2, Run(script));
        // Written wide; this platform's registry reads it back through the code page.
        EXPECT_EQ(nCodePage == 1256 ? "SZ \xC8\xD1\xE4\xC7\xE3\xE5\xC7\xED \xE3\xE4" : "SZ ???????? ??", Value("GroupName"));
        m_pDlg.reset();
        for (const char* pszField : {"GroupEdt", "StpGrpEdt"})
            EXPECT_EQ(kPersianStored, HandedOver()[std::string("profile ") + pszField + "\\Text"]) << pszField;

        // The next run: the fields read it back as that group, shown in its font.
        pDlg = Make("\"2\"\"1\"");
        host::Script again;
        again.MouseMove(0, 0).Do([=] {
            pDlg->SelectPage(CSetupDlg::kFolders);
            EXPECT_EQ(Wide(kPersianGroup), Wide(pDlg->ShownName(CSetupDlg::kGroupPageField)));
            EXPECT_EQ("Zelk", Field(CSetupDlg::kGroupField)) << "the defaults replace what the profile keeps";
            pDlg->EndDialog(1);
        });
        EXPECT_EQ(1, Run(again));
    }
}

// Typing over a group shown in the right-to-left font: what is typed is the new text, in the
// Latin font, and goes to the engine as typed; the name before it is gone whole.
TEST_F(Wizard, TypingOverAGroupShownInItsScriptTypesANewName)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    host::Script script;
    script.MouseMove(0, 0).Do([=] {
        pDlg->SelectPage(CSetupDlg::kFolders);
        pDlg->ShowGroup(CSetupDlg::kGroupField, kPersianGroup);
    });
    script.Do([=] { Command(pDlg, 103); }).Wait(100).Do([=] {
        EXPECT_EQ(Wide(kPersianGroup), Wide(pDlg->ShownName(CSetupDlg::kGroupPageField)));
    });
    // Into the field, at its left end, among the glyphs.
    const CPoint ptField = Tab(40, 31);
    script.Click(ptField.x, ptField.y).Wait(100).Type("New Tools").Wait(100).Do([=] {
        EXPECT_EQ("New Tools", Field(CSetupDlg::kGroupPageField));
        EXPECT_EQ(nullptr, pDlg->ShownName(CSetupDlg::kGroupPageField));
        EXPECT_EQ(1, pDlg->m_apFields[CSetupDlg::kGroupPageField]->nFontNumber);
        EXPECT_EQ(2, pDlg->m_apFields[CSetupDlg::kGroupPageField]->nDisplayLang);
    });
    script.Key(VK_BACK).Key(VK_BACK).Type("ys").Do([=] { EXPECT_EQ("New Tooys", Field(CSetupDlg::kGroupPageField)); });
    script.Key(VK_RETURN).Wait(100).Do([=] { EXPECT_EQ("New Tooys", Field(CSetupDlg::kGroupField)); });
    script.Click(Three(2).x, Three(2).y);
    EXPECT_EQ(2, Run(script));
    EXPECT_EQ("SZ New Tooys", Value("GroupName"));
    m_pDlg.reset();
    EXPECT_EQ("New Tooys", HandedOver()["profile StpGrpEdt\\Text"]);
}

// Leaving: the cancel buttons ask yes or no, Alt+X OK or cancel; only the positive answer ends,
// on the language page, with the status left as it was.
TEST_F(Wizard, LeavingIsAskedAndOnlyAPositiveAnswerEnds)
{
    const struct {
        bool bAltX;
        int nAnswer;
        int nSet;
        bool bEnds;
    } cases[] = {
        {false, IDNO, 1, false}, {false, IDYES, 1, true}, {true, IDCANCEL, 2, false}, {true, IDOK, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bAltX << " " << c.nAnswer);
        TestedDlg* pDlg = Make("\"2\"\"1\"");
        pDlg->answers = {c.nAnswer};
        host::Script script;
        if (c.bAltX)
            script.KeyDown(VK_MENU).Key('X').KeyUp(VK_MENU);
        else
            script.Click(Two(0).x, Two(0).y);
        script.Wait(600).Do([=] { pDlg->EndDialog(9); });
        EXPECT_EQ(c.bEnds ? 2 : 9, Run(script));
        // The dialog ended while Alt was down: the next loop lets it go.
        if (c.bAltX && c.bEnds)
            host::InjectKeyUp(VK_MENU);
        ASSERT_EQ(1u, pDlg->asked.size());
        EXPECT_EQ("Do you want to exit setup?", pDlg->asked[0]);
        EXPECT_EQ(c.nSet, pDlg->sets[0]);
        EXPECT_EQ(c.bEnds ? CSetupDlg::kLanguage : CSetupDlg::kWelcome, pDlg->Page());
        EXPECT_EQ("", Value("ProgramStatus"));
    }
}

// The key pads' keys have no tips: resting the pointer on the licence choice or the utility key
// shows no window beside the wizard (it once showed an empty framed square).
TEST_F(Wizard, RestingOnAKeyPadShowsNoTip)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    auto Others = [=] {
        std::vector<HWND> shown;
        EnumWindows([](HWND h, LPARAM l) {
            if (::IsWindowVisible(h))
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        }, (LPARAM)&shown);
        return std::count_if(shown.begin(), shown.end(), [=](HWND h) { return h != pDlg->m_hWnd; });
    };
    host::Script script;
    script.Do([=] { pDlg->SelectPage(CSetupDlg::kLicence); })
        .MouseMove(500, 300)
        .MouseMove(517, 573)
        .Wait(1500)
        .Do([&] { EXPECT_EQ(0, Others()); })
        .Do([=] { pDlg->SelectPage(CSetupDlg::kFolders); })
        .MouseMove(500, 300)
        .MouseMove(391, 533)
        .Wait(1500)
        .Do([&] { EXPECT_EQ(0, Others()); })
        .Do([=] { pDlg->EndDialog(9); });
    EXPECT_EQ(9, Run(script));
}

// Closing the wizard's window from outside (WM_CLOSE: the taskbar, the task manager; SC_CLOSE:
// the window menu; Alt+F4) is the page's own way out: where the page has a cancel button, the
// exit question, and only Yes ends; the group page goes back to the folders page, as its back
// button does; the finish and status pages end as their one button does.
TEST_F(Wizard, ClosingTheWindowIsThePagesOwnWayOut)
{
    enum Way { kAltF4, kWmClose, kScClose };
    auto Close = [](host::Script& script, TestedDlg* pDlg, Way w) {
        script.Do([=] {
            if (w == kAltF4) {
                // At once: the dialog may end before the keys are up, leaving none in the script.
                host::InjectKeyDown(VK_MENU);
                host::InjectKey(VK_F4);
                host::InjectKeyUp(VK_MENU);
            } else if (w == kWmClose) {
                pDlg->PostMessage(WM_CLOSE);
            } else {
                pDlg->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
            }
        });
    };
    const std::string strExit = "Do you want to exit setup?";
    for (int nPage : {CSetupDlg::kWelcome, CSetupDlg::kLicence, CSetupDlg::kInformation, CSetupDlg::kFolders,
                      CSetupDlg::kMaintenance, CSetupDlg::kLanguage, CSetupDlg::kSetupType}) {
        SCOPED_TRACE(nPage);
        TestedDlg* pDlg = Make("\"2\"\"1\"");
        pDlg->answers = {IDNO, IDNO, IDYES};
        host::Script script;
        script.Do([=] { pDlg->SelectPage(nPage); });
        for (Way w : {kAltF4, kWmClose, kScClose}) {
            Close(script, pDlg, w);
            if (w != kScClose)
                script.Do([=] { EXPECT_EQ(nPage, pDlg->Page()); });
        }
        EXPECT_EQ(2, Run(script));
        EXPECT_EQ(CSetupDlg::kLanguage, pDlg->Page());
        EXPECT_EQ(std::vector<std::string>(3, strExit), pDlg->asked);
        EXPECT_EQ(std::vector<int>(3, CSetupMsgBox::kYesNo), pDlg->sets);
        EXPECT_EQ("", Value("ProgramStatus"));
    }

    TestedDlg* pDlg = Make("\"2\"\"1\"");
    host::Script script;
    for (Way w : {kAltF4, kWmClose, kScClose}) {
        script.Do([=] { pDlg->SelectPage(CSetupDlg::kGroup); });
        Close(script, pDlg, w);
        script.Do([=] { EXPECT_EQ(CSetupDlg::kFolders, pDlg->Page()) << w; });
    }
    script.Do([=] { pDlg->EndDialog(9); });
    EXPECT_EQ(9, Run(script));
    EXPECT_TRUE(pDlg->asked.empty());

    for (int nPage : {CSetupDlg::kFinish, CSetupDlg::kStatusA, CSetupDlg::kStatusB, CSetupDlg::kStatusC,
                      CSetupDlg::kStatusD}) {
        for (Way w : {kAltF4, kWmClose, kScClose}) {
            SCOPED_TRACE(testing::Message() << nPage << " " << w);
            pDlg = Make("\"2\"\"1\"");
            script = host::Script();
            script.Do([=] { pDlg->SelectPage(nPage); });
            Close(script, pDlg, w);
            EXPECT_EQ(1, Run(script));
            EXPECT_TRUE(pDlg->asked.empty());
            host::InjectKeyUp(VK_MENU);
        }
    }
}

// While the exit question is up, closing the wizard behind it does nothing: the box is the
// window that answers.
TEST_F(Wizard, ClosingTheWizardBehindABoxWaitsForTheBox)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    pDlg->bRealBox = true;
    host::Script script;
    script.Click(Two(0).x, Two(0).y)
        .Do([=] {
            ASSERT_TRUE(g_pSetupMsgBox->IsShowing());
            pDlg->PostMessage(WM_CLOSE);
            pDlg->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        })
        .Wait(100)
        .Do([=] { EXPECT_TRUE(g_pSetupMsgBox->IsShowing()); })
        .Key(VK_ESCAPE)
        .Wait(100)
        .Do([=] { pDlg->EndDialog(9); });
    EXPECT_EQ(9, Run(script));
    EXPECT_EQ(1u, pDlg->asked.size());
    EXPECT_EQ(CSetupDlg::kWelcome, pDlg->Page());
}

// The language page: the choice is written at once as text, the wizard is built again in the
// new language a tenth of a second later, and the commit hands the language over as a number.
TEST_F(Wizard, ALanguageChosenOnTheLanguagePageRebuildsTheWizard)
{
    TestedDlg* pDlg = Make("\"5\"\"1\"");
    host::Script script;
    const CPoint ptPersian = Tab(180, 118);
    script.Click(ptPersian.x, ptPersian.y).Do([=] {
        EXPECT_EQ("SZ 0", Value("InstallLang"));
        EXPECT_EQ(0, g_setupLang.GetLang());
        EXPECT_EQ(CSetupDlg::kLanguage, pDlg->Page());
    });
    script.Wait(100).Do([=] {
        EXPECT_EQ(CSetupDlg::kWelcome, pDlg->Page());
        EXPECT_EQ('0', g_setupArgs.chLang);
        EXPECT_NE(nullptr, strstr(pDlg->m_skin.apParts[0]->lpstrFileName, "Er00316.cdf"));
        // Right-to-left places: the folder fields sit left of their buttons.
        CCTabItem* pField = pDlg->m_apFields[CSetupDlg::kInstallField];
        EXPECT_EQ(CRect(29, 43, 245, 61), CRect(pField->GetRect()));
        pDlg->SelectPage(CSetupDlg::kFolders);
    });
    script.Key(VK_RETURN);
    EXPECT_EQ(2, Run(script));
    EXPECT_EQ("DWORD 0", Value("InstallLang"));
}

// A language chosen and, before the wizard is rebuilt in it, Cancel or Alt+X: the question comes
// up in the old language, the rebuild waits for its end, and after a refusal the wizard goes on
// in the new language; after a yes the language is handed over.
TEST_F(Wizard, ALanguageChosenJustBeforeAQuestionIsBuiltAfterTheQuestion)
{
    const struct {
        bool bAltX;
        UINT vkAnswer;
        int nResult;
    } cases[] = {{false, VK_ESCAPE, 9}, {true, VK_ESCAPE, 9}, {false, VK_RETURN, 2}, {true, VK_RETURN, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bAltX ? "Alt+X, " : "Cancel, ") << c.vkAnswer);
        Fresh();
        TestedDlg* pDlg = Make("\"5\"\"1\"");
        pDlg->bRealBox = true;
        host::Script script;
        const CPoint ptPersian = Tab(180, 118);
        script.Click(ptPersian.x, ptPersian.y).Wait(70);
        if (c.bAltX)
            script.KeyDown(VK_MENU).Key('X').KeyUp(VK_MENU);
        else
            script.Click(Three(1).x, Three(1).y);
        // The language's timer comes due while the question is up.
        script.Wait(90).Wait(150).Do([=] {
            ASSERT_NE(nullptr, g_pSetupMsgBox);
            EXPECT_TRUE(g_pSetupMsgBox->IsShowing());
            EXPECT_EQ(CSetupDlg::kLanguage, pDlg->Page());
        });
        script.Key(c.vkAnswer);
        if (c.nResult == 9)
            script.Wait(110).Do([=] {
                EXPECT_EQ(CSetupDlg::kWelcome, pDlg->Page());
                EXPECT_EQ(0, g_setupLang.GetLang());
                EXPECT_NE(nullptr, strstr(pDlg->m_skin.apParts[0]->lpstrFileName, "Er00316.cdf"));
                EXPECT_FALSE(g_pSetupMsgBox->IsShowing());
                pDlg->EndDialog(9);
            });
        EXPECT_EQ(c.nResult, Run(script));
        ASSERT_EQ(1u, pDlg->asked.size());
        EXPECT_EQ(c.bAltX ? 2 : 1, pDlg->sets[0]);
        EXPECT_EQ("SZ 0", Value("InstallLang"));
        EXPECT_EQ("", Value("ProgramStatus"));
    }
}

// The box that is up is not shown a second time: the showing is refused and its text stays.
TEST_F(Wizard, TheBoxThatIsUpIsNotShownAgain)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    pDlg->bRealBox = true;
    host::Script script;
    script.Click(Two(0).x, Two(0).y).Wait(120).Do([=] {
        ASSERT_TRUE(g_pSetupMsgBox->IsShowing());
        CStringArray lines;
        lines.Add("\\G\\002Another");
        EXPECT_EQ(-1, pDlg->ShowMessage(lines, CSetupMsgBox::kOk, FALSE));
        EXPECT_EQ(-1, g_pSetupMsgBox->Show("\\G\\002Another", CSetupMsgBox::kOk, FALSE));
        EXPECT_EQ(CSetupMsgBox::kYesNo, g_pSetupMsgBox->GetSet());
    });
    script.Key(VK_ESCAPE).Wait(90).Do([=] { pDlg->EndDialog(9); });
    EXPECT_EQ(9, Run(script));
}

// The browse buttons put the chosen folder and the leaf name together, nothing between them;
// a cancelled browse changes nothing.
TEST_F(Wizard, ABrowseReplacesTheFieldWithTheChosenFolderAndItsLeaf)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    host::Script script;
    script.Do([=] {
        pDlg->SelectPage(CSetupDlg::kFolders);
        pDlg->strBrowseAnswer = "D:\\Apps\\";
        Command(pDlg, 102);
        EXPECT_EQ("D:\\Apps\\Pirod1.3", Field(CSetupDlg::kInstallField));
        EXPECT_EQ(kInstall, pDlg->browsedFrom.back());
        pDlg->strBrowseAnswer = "D:\\Work";
        Command(pDlg, 104);
        EXPECT_EQ("D:\\WorkResearch", Field(CSetupDlg::kResearchField));
        pDlg->strBrowseAnswer.clear();
        Command(pDlg, 102);
        EXPECT_EQ("D:\\Apps\\Pirod1.3", Field(CSetupDlg::kInstallField));

        // Folders up to what the field holds go in whole; one longer is refused with the
        // installer's message and the field keeps its folder, never a cut one.
        for (int nLen : {118, 119, 250}) {
            SCOPED_TRACE(nLen);
            std::string strFolder = "C:\\" + std::string(nLen - 3, 'x') + "\\";   // nLen + 1 characters
            pDlg->strBrowseAnswer = strFolder;
            pDlg->asked.clear();
            Command(pDlg, 102);
            if (nLen == 118) {
                EXPECT_EQ(strFolder + "Pirod1.3", Field(CSetupDlg::kInstallField));
                EXPECT_TRUE(pDlg->asked.empty());
            } else {
                EXPECT_EQ(std::string(118 - 3, 'x'), Field(CSetupDlg::kInstallField).substr(3, 115));
                EXPECT_EQ(127u, Field(CSetupDlg::kInstallField).size());
                ASSERT_EQ(1u, pDlg->asked.size());
                EXPECT_NE(std::string::npos, pDlg->asked[0].find("too long")) << pDlg->asked[0];
                EXPECT_NE(std::string::npos, pDlg->asked[0].find("Pirod1.3")) << pDlg->asked[0];
            }
        }
        pDlg->EndDialog(0);
    });
    Run(script);
}

// A folder that cannot be written is told, the page stays and its field takes the focus.
TEST_F(Wizard, AnUnusableFolderKeepsTheFoldersPageWithItsFieldFocused)
{
    host::SetReadOnlyFolder("C:\\Program Files\\Zelk", true);
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    host::Script script;
    script.Do([=] {
        pDlg->SelectPage(CSetupDlg::kFolders);
        pDlg->SetFieldText(CSetupDlg::kInstallField, "C:\\Apps\\Pirod1.3");
    });
    script.Key(VK_RETURN).Do([=] {
        EXPECT_EQ(CSetupDlg::kFolders, pDlg->Page());
        ASSERT_EQ(1u, pDlg->asked.size());
        EXPECT_EQ("Distination path for saving personal researches is not accessible!", pDlg->asked[0]);
        EXPECT_TRUE(pDlg->m_apFields[CSetupDlg::kResearchField]->HasFocus());
        pDlg->EndDialog(0);
    });
    Run(script);
    host::SetReadOnlyFolder("C:\\Program Files\\Zelk", false);
    EXPECT_EQ("", Value("InstallPath"));
    EXPECT_EQ("", Value("ProgramStatus"));
}

// Maintenance: the first option hands over 2 at once, the removal asks first.
TEST_F(Wizard, TheMaintenanceChoiceIsHandedOverAndTheRemovalAskedFirst)
{
    const struct {
        int nKey;
        int nAnswer;
        const char* pszOption;
        int nAsked;
    } cases[] = {{0, 0, "DWORD 2", 0}, {1, IDYES, "DWORD 3", 1}, {1, IDNO, "", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKey);
        Fresh();
        TestedDlg* pDlg = Make("\"2\"\"2\"");
        pDlg->answers = {c.nAnswer};
        host::Script script;
        // Keys in English (39,49)-(327,134) and (39,175)-(327,240).
        CPoint pt = Tab(150, c.nKey ? 200 : 90);
        script.Click(pt.x, pt.y).Wait(600).Click(Two(1).x, Two(1).y).Wait(600).Do([=] { pDlg->EndDialog(9); });
        EXPECT_EQ(c.pszOption[0] ? 2 : 9, Run(script));
        EXPECT_EQ(c.pszOption, Value("UnInstallOpt", "Setup\\UnInstall"));
        EXPECT_EQ(c.pszOption[0] ? "DWORD 1" : "", Value("ProgramStatus"));
        ASSERT_EQ((size_t)c.nAsked, pDlg->asked.size());
        if (c.nAsked)
            EXPECT_EQ("Are you sure you want to remove the program completely?", pDlg->asked[0]);
    }
}

// The backdrop: nothing on a screen 800 wide, green bands and the four strips beyond.
TEST_F(Wizard, TheBackdropFillsTheScreenAroundTheWizard)
{
    for (CSize screen : {CSize(800, 600), CSize(1024, 768), CSize(1280, 1024)}) {
        SCOPED_TRACE(screen.cx);
        host::SetScreenSize(screen.cx, screen.cy);
        TestedDlg* pDlg = Make("\"2\"\"1\"");
        CClientDC screenDC(NULL);
        CDC dc;
        dc.CreateCompatibleDC(&screenDC);
        CBitmap bm;
        bm.CreateCompatibleBitmap(&screenDC, screen.cx, screen.cy);
        CBitmap* pOld = dc.SelectObject(&bm);
        dc.FillSolidRect(0, 0, screen.cx, screen.cy, RGB(255, 255, 255));
        pDlg->PaintBackdrop(&dc);
        int x0 = (screen.cx - 800) / 2, y0 = (screen.cy - 600) / 2;
        if (screen.cx == 800) {
            EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(0, 0));
        } else {
            EXPECT_EQ(RGB(0, 62, 40), dc.GetPixel(0, 0));
            EXPECT_EQ(RGB(0, 62, 40), dc.GetPixel(screen.cx - 1, screen.cy - 1));
            // The strips' corners, as the strip bitmaps have them.
            CDC stripDC;
            stripDC.CreateCompatibleDC(&screenDC);
            CBitmap strips;
            strips.CreateCompatibleBitmap(&screenDC, 224, 768);
            CBitmap* pOldStrip = stripDC.SelectObject(&strips);
            pDlg->m_skin.apParts[110]->Draw(stripDC.m_hDC, 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
            EXPECT_EQ(stripDC.GetPixel(5, 5), dc.GetPixel(x0 - 112 + 5, y0 - 84 + 5));
            EXPECT_EQ(stripDC.GetPixel(100, 700), dc.GetPixel(x0 - 112 + 100, y0 - 84 + 700));
            stripDC.SelectObject(pOldStrip);
            // Inside the wizard's area the backdrop paints nothing.
            EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(x0 + 400, y0 + 300));
        }
        dc.SelectObject(pOld);
    }
}

// The web button opens the maker's site.
TEST_F(Wizard, TheWebButtonOpensTheMakersSite)
{
    host::ClearShellRecords();
    TestedDlg* pDlg = Make("\"2\"\"3\"");
    host::Script script;
    script.Do([=] { Command(pDlg, 12); }).Do([=] { pDlg->EndDialog(0); });
    Run(script);
    ASSERT_EQ(1u, host::ShellRecords().size());
    EXPECT_EQ("navigate", host::ShellRecords()[0].operation);
}

// Every item's rectangle on every page, by language: buttons never move, the pads, the
// required-space figure and the folder rows take their right-to-left places. Rectangles as the
// pages are written, inclusive.
TEST_F(Wizard, EveryItemSitsWhereItsPageSaysInEveryLanguage)
{
    const CRect L3(33, 302, 125, 335), M3(135, 302, 227, 335), R3(237, 302, 329, 335);
    const CRect L2(79, 302, 171, 335), R2(191, 302, 283, 335);
    for (int nLang = 0; nLang < 3; nLang++) {
        SCOPED_TRACE(nLang);
        const bool bEn = nLang == 2;
        auto Row = [&](int nTop) {
            return bEn ? std::vector<CRect>{CRect(118, nTop, 335, nTop + 17), CRect(28, nTop, 91, nTop + 16)}
                       : std::vector<CRect>{CRect(29, nTop, 244, nTop + 17), CRect(271, nTop, 334, nTop + 16)};
        };
        const CRect rcTools[3] = {CRect(256, 202, 336, 221), CRect(216, 202, 336, 221), CRect(28, 202, 148, 220)};
        const CRect rcSpace[3] = {CRect(107, 243, 146, 265), CRect(121, 242, 170, 267), CRect(211, 242, 248, 263)};
        std::vector<CRect> folders = {rcTools[nLang], rcSpace[nLang], R3, M3, L3};
        for (int nTop : {43, 99, 156})
            for (const CRect& rc : Row(nTop))
                folders.push_back(rc);
        const std::vector<std::vector<CRect>> pages = {
            {R2, L2},
            {R3, M3, L3, bEn ? CRect(36, 236, 334, 294) : CRect(144, 239, 338, 288), CRect(324, 61, 333, 236),
             CRect(32, 63, 319, 233)},
            {R3, M3, L3},
            folders,
            {CRect(31, 22, 332, 41), CRect(31, 66, 321, 278), CRect(322, 64, 333, 280), R2, L2},
            {M3, CRect(100, 240, 263, 268)},
            {R2, L2, CRect(0, 0, 362, 294)},
            {M3}, {M3}, {M3}, {M3},
            {CRect(123, 106, 240, 130), CRect(123, 136, 240, 160), CRect(123, 166, 240, 190), M3},
            {R3, M3, L3, bEn ? CRect(39, 108, 334, 135) : CRect(76, 109, 330, 136), CRect(324, 154, 334, 237),
             CRect(29, 154, 323, 236)},
        };
        TestedDlg* pDlg = Make(std::string("\"") + char('0' + nLang) + "\"\"1\"");
        // Only the first page is built before the first frame.
        pDlg->FinishPages();
        ASSERT_EQ(CSetupDlg::kPages, pDlg->GetBaseTab()->GetPageCount());
        EXPECT_EQ(CRect(219, 238, 583, 574), CRect(pDlg->GetBaseTab()->GetRect()));
        EXPECT_EQ(CRect(112, 84, 912, 684), CRect(pDlg->GetMainTab()->GetRect()));
        for (int nPage = 0; nPage < CSetupDlg::kPages; nPage++) {
            CCTabPage* pPage = pDlg->GetBaseTab()->GetPage(nPage);
            ASSERT_EQ((int)pages[nPage].size(), pPage->GetCount()) << "page " << nPage;
            for (int i = 0; i < pPage->GetCount(); i++) {
                CRect rc = pPage->GetItem(i)->GetRect();
                rc.right--;
                rc.bottom--;
                EXPECT_EQ(pages[nPage][i], rc) << "page " << nPage << " item " << i;
            }
        }
    }
}

// Without its licence file the licence page shows an empty view, and the licence can still be
// accepted.
TEST_F(Wizard, AMissingLicenceFileGivesAnEmptyViewAndTheWizardGoesOn)
{
    ASSERT_EQ(0, remove((m_root->Path() + "/c/Setup/Er00325.cdf").c_str()));
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    pDlg->FinishPages();
    ASSERT_NE(nullptr, pDlg->m_pLicenceSource);
    EXPECT_EQ(0, pDlg->m_pLicenceSource->GetParagCount());
    host::Script script;
    const CPoint ptAccept = Tab(36 + 150, 236 + 15);
    script.Click(Two(1).x, Two(1).y).Wait(600).Click(ptAccept.x, ptAccept.y).Wait(600);
    script.Click(Three(2).x, Three(2).y).Wait(600).Do([=] {
        EXPECT_EQ(CSetupDlg::kInformation, pDlg->Page());
        pDlg->EndDialog(0);
    });
    Run(script);
}

// Tab and Shift+Tab walk the page's items in their order, round and round.
TEST_F(Wizard, TabWalksThePageRoundAndShiftTabBack)
{
    TestedDlg* pDlg = Make("\"2\"\"1\"");
    host::Script script;
    auto Focused = [=](int nIndex) { return [=] { EXPECT_TRUE(pDlg->Item(CSetupDlg::kWelcome, nIndex)->HasFocus()) << nIndex; }; };
    script.MouseMove(0, 0).Key(VK_TAB).Do(Focused(0)).Key(VK_TAB).Do(Focused(1)).Key(VK_TAB).Do(Focused(0));
    script.KeyDown(VK_SHIFT).Key(VK_TAB).KeyUp(VK_SHIFT).Do(Focused(1));
    // Enter on a focused button is the button's own: Cancel asks.
    script.Key(VK_RETURN).Do([=] {
        EXPECT_EQ(1u, pDlg->asked.size());
        pDlg->EndDialog(0);
    });
    pDlg->answers = {IDNO};
    Run(script);
}

// A maintenance choice the registry does not take is told, and the page stays: the engine must
// not read a finished maintenance.
TEST_F(Wizard, AMaintenanceChoiceTheRegistryRefusesIsToldAndNotTakenAsDone)
{
    TestedDlg* pDlg = Make("\"2\"\"2\"");
    host::Script script;
    script.Do([=] {
        host::SetRegistryWriteFails(host::Hive::LocalMachine, true);
        Command(pDlg, 117);
        host::SetRegistryWriteFails(host::Hive::LocalMachine, false);
        EXPECT_EQ(CSetupDlg::kMaintenance, pDlg->Page());
        ASSERT_EQ(1u, pDlg->asked.size());
        EXPECT_NE(std::string::npos, pDlg->asked[0].find("could not record your choices"));
        pDlg->EndDialog(9);
    });
    EXPECT_EQ(9, Run(script));
    EXPECT_EQ("", Value("UnInstallOpt", "Setup\\UnInstall"));
    EXPECT_EQ("", Value("ProgramStatus"));
}

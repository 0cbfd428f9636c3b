// The skinned message box, as the installer sets it up: every button set's buttons, where they
// are, what each answers, and the keys.
#include "setup_test.h"

#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "ccbutton.h"
#include "ccimage.h"
#include "ccparag.h"
#include "ccvdata.h"
#include "ccview.h"
#include "setupdlg.h"
#include "setuplang.h"
#include "setupmsgbox.h"

namespace {

std::string DataFolder()
{
    std::string s = "Z:" ZELK_BUILD_DIR "/setup-data";
    for (char& ch : s)
        if (ch == '/')
            ch = '\\';
    return s;
}

// The box is 420x252, centred on the 1024x768 screen.
const CPoint kBox(302, 258);

// Client rectangles of the buttons by set, first to last.
const CRect kOne(175, 198, 244, 219), kTwoFirst(220, 198, 289, 219), kTwoSecond(131, 198, 200, 219),
    kThreeFirst(96, 198, 165, 219), kThreeSecond(175, 198, 244, 219), kThreeThird(255, 198, 324, 219);

struct SetCase {
    int nSet;
    std::vector<CRect> rects;
    std::vector<int> results;
    int nEscape;
    int nClose;   // the answer to closing the window, 0: it stays
};

const SetCase kCases[] = {
    {0, {kThreeFirst, kThreeSecond, kThreeThird}, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
    {1, {kTwoFirst, kTwoSecond}, {IDYES, IDNO}, IDNO, 0},
    {2, {kTwoFirst, kTwoSecond}, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
    {3, {kOne}, {IDOK}, IDOK, IDOK},
    {4, {kOne}, {IDCANCEL}, IDCANCEL, IDCANCEL},
    {5, {kThreeFirst, kThreeSecond, kThreeThird}, {IDABORT, IDRETRY, IDIGNORE}, IDCANCEL, 0},
    {6, {kTwoFirst, kTwoSecond}, {IDRETRY, IDCANCEL}, IDCANCEL, IDCANCEL},
    {7, {kThreeFirst, kThreeSecond, kThreeThird}, {IDCANCEL, 10, 11}, IDCANCEL, IDCANCEL},
};

class SkinnedBox : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        host::SetScreenSize(1024, 768);
        SetLibFolder(DataFolder().c_str());
        host::SetCommandLine("\"C:\\Setup\\Setup.exe\"\"2\"\"1\"");
        g_nMsgBoxTemplate = 102;
        m_pDlg.reset(new CSetupDlg());
        m_pDlg->CreateMsgBox(FALSE);
        ASSERT_NE(nullptr, g_pSetupMsgBox);
    }
    void TearDown() override { m_pDlg.reset(); }

    // Shows the box with a set and runs the script's steps while it is up.
    int Show(int nSet, host::Script script)
    {
        host::StartScript(script);
        g_pSetupMsgBox->SetText("\\G\\002First", FALSE);
        return g_pSetupMsgBox->Show("", nSet, TRUE);
    }
    static CPoint ScreenCentre(const CRect& rc) { return kBox + rc.CenterPoint(); }

    std::unique_ptr<CSetupDlg> m_pDlg;
};

} // namespace

TEST_F(SkinnedBox, EachSetShowsItsButtonsWhereTheyBelongAndAnswersWithTheirIds)
{
    for (const SetCase& c : kCases) {
        for (size_t nClick = 0; nClick < c.results.size(); nClick++) {
            SCOPED_TRACE(testing::Message() << "set " << c.nSet << " button " << nClick);
            host::Script script;
            script.Do([&] {
                CRect rc;
                g_pSetupMsgBox->GetWindowRect(&rc);
                EXPECT_EQ(CRect(kBox, CSize(420, 252)), rc);
                for (int i = 0; i < 3; i++) {
                    CCButton* pButton = g_pSetupMsgBox->GetButton(i);
                    if (i >= (int)c.rects.size()) {
                        EXPECT_EQ(nullptr, pButton);
                        continue;
                    }
                    ASSERT_NE(nullptr, pButton);
                    CRect rcButton;
                    pButton->GetWindowRect(&rcButton);
                    EXPECT_EQ(c.rects[i] + kBox, rcButton) << i;
                    EXPECT_EQ(c.results[i], pButton->GetDlgCtrlID()) << i;
                }
            });
            CPoint pt = ScreenCentre(c.rects[nClick]);
            script.Click(pt.x, pt.y);
            EXPECT_EQ(c.results[nClick], Show(c.nSet, script));
            EXPECT_EQ(nullptr, g_pSetupMsgBox->GetButton(0));
        }
    }
}

TEST_F(SkinnedBox, EscapeAnswersBySetAndAltF4IsIgnored)
{
    for (const SetCase& c : kCases) {
        SCOPED_TRACE(c.nSet);
        host::Script script;
        script.KeyDown(VK_MENU).Key(VK_F4).KeyUp(VK_MENU);
        script.Do([] { EXPECT_TRUE(::IsWindow(g_pSetupMsgBox->m_hWnd)); });
        script.Key(VK_ESCAPE);
        EXPECT_EQ(c.nEscape, Show(c.nSet, script));
    }
}

// Closing the window from outside (WM_CLOSE: the taskbar, the task manager; SC_CLOSE: the window
// menu) answers only with a button of the set: Cancel, or OK where it stands alone; a box
// without either stays up, as Windows' own does. Alt+F4 never closes it.
TEST_F(SkinnedBox, ClosingAnswersOnlyWithAButtonOfTheSet)
{
    enum Way { kWmClose, kScClose, kAltF4 };
    for (const SetCase& c : kCases) {
        for (Way w : {kWmClose, kScClose, kAltF4}) {
            SCOPED_TRACE(testing::Message() << "set " << c.nSet << " way " << w);
            bool bCloses = w != kAltF4 && c.nClose;
            host::Script script;
            if (w == kAltF4)
                script.KeyDown(VK_MENU).Key(VK_F4).KeyUp(VK_MENU);
            else
                script.Do([w] {
                    if (w == kWmClose)
                        g_pSetupMsgBox->PostMessage(WM_CLOSE);
                    else
                        g_pSetupMsgBox->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
                });
            if (!bCloses) {
                // Still up: its first button ends it.
                CPoint pt = ScreenCentre(c.rects[0]);
                script.Do([] { EXPECT_TRUE(::IsWindow(g_pSetupMsgBox->m_hWnd)); }).Click(pt.x, pt.y);
            }
            EXPECT_EQ(bCloses ? c.nClose : c.results[0], Show(c.nSet, script));
        }
    }
}

TEST_F(SkinnedBox, TabMovesTheFocusRoundTheButtons)
{
    auto Focus = [] {
        for (int i = 0; i < 3; i++)
            if (g_pSetupMsgBox->GetButton(i) && ::GetFocus() == g_pSetupMsgBox->GetButton(i)->m_hWnd)
                return i;
        return -1;
    };
    host::Script script;
    script.Do([&] { g_pSetupMsgBox->GetButton(2)->SetFocus(); })
        .Key(VK_TAB)
        .Do([&] { EXPECT_EQ(0, Focus()); })
        .KeyDown(VK_SHIFT)
        .Key(VK_TAB)
        .KeyUp(VK_SHIFT)
        .Do([&] { EXPECT_EQ(2, Focus()); })
        .Key(VK_TAB)
        .Key(VK_TAB)
        .Do([&] { EXPECT_EQ(1, Focus()); })
        .Key(VK_ESCAPE);
    EXPECT_EQ(IDCANCEL, Show(0, script));

    host::Script one;
    one.Do([&] { g_pSetupMsgBox->GetButton(0)->SetFocus(); })
        .Key(VK_TAB)
        .Do([&] { EXPECT_EQ(0, Focus()); })
        .Key(VK_ESCAPE);
    EXPECT_EQ(IDOK, Show(3, one));
}

// A box that opens under a pointer at rest: the button it comes to rest on takes the hover and the
// focus, as under Windows, so Enter answers that button; elsewhere Enter answers the default.
TEST_F(SkinnedBox, EnterAnswersTheButtonTheBoxOpensUnderThePointer)
{
    struct Case {
        CPoint pt;
        int nAnswer;
    } cases[] = {{ScreenCentre(kTwoSecond), IDNO}, {ScreenCentre(kTwoFirst), IDYES}, {CPoint(20, 20), IDYES}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.pt.x << "," << c.pt.y);
        RestPointer(c.pt.x, c.pt.y);
        EXPECT_EQ(c.nAnswer, Show(1, host::Script().Wait(30).Key(VK_RETURN)));
    }
}

TEST(MessageBoxSetup, ABoxNotSetUpShowsNothing)
{
    g_nMsgBoxTemplate = 102;
    CSetupMsgBox box(nullptr);
    for (int nSet = 0; nSet < 8; nSet++)
        EXPECT_EQ(-1, box.Show("", nSet, FALSE)) << nSet;
    // Text before any layout makes the view on demand.
    EXPECT_TRUE(box.SetText("\\G\\002text", FALSE));
    EXPECT_NE(nullptr, box.GetView());
    EXPECT_EQ(-1, box.Show("", 3, TRUE));
    CCImage* const apNone[9] = {};
    EXPECT_FALSE(box.SetOkImages(apNone, nullptr));
    EXPECT_FALSE(box.SetIcon(nullptr, 0, 0, 1, 1));
}

// The dialog's checks tell the user through the box: paragraphs in order, an empty last one when
// the box appends; a single text replaces what the box held.
TEST_F(SkinnedBox, TheChecksSpeakThroughTheBox)
{
    std::vector<std::string> paragraphs;
    auto Keep = [&] {
        CCParagraph* pSource = g_pSetupMsgBox->GetView()->GetSource();
        paragraphs.clear();
        for (int i = 0; i < pSource->GetParagCount(); i++)
            paragraphs.push_back(pSource->GetParagraph(i));
    };
    host::SetDiskFreeSpace('C', 779ull * 1048576);
    m_pDlg->m_choices.strInstallPath = "C:\\Program Files\\Zelk\\Pirod1.3";
    m_pDlg->UpdateRequiredSpace();
    host::StartScript(host::Script().Do(Keep).Key(VK_RETURN));
    EXPECT_EQ(1, m_pDlg->CheckDiskSpace());
    ASSERT_EQ(4u, paragraphs.size());
    EXPECT_EQ("available space: 779 MB", paragraphs[1]);
    EXPECT_EQ("required space: 780 MB", paragraphs[2]);
    EXPECT_EQ("", paragraphs[3]);

    CStringArray one;
    one.Add("\\G\\002Only this");
    host::StartScript(host::Script().Do(Keep).Key(VK_RETURN));
    EXPECT_EQ(IDOK, m_pDlg->ShowMessage(one, 3, FALSE));
    EXPECT_EQ(std::vector<std::string>{"\\G\\002Only this"}, paragraphs);
}

// After a language switch the box is made again from the new language's skin.
TEST_F(SkinnedBox, ARebuiltBoxWearsTheNewLanguagesSkin)
{
    g_setupArgs.chLang = '0';
    g_setupLang.SetLang(0);
    m_pDlg->LoadSkin(TRUE);
    m_pDlg->CreateMsgBox(TRUE);
    EXPECT_EQ(0, g_pSetupMsgBox->GetView()->GetSource()->GetParagCount());
    CPoint pt = ScreenCentre(kTwoFirst);
    EXPECT_EQ(IDYES, Show(1, host::Script().Click(pt.x, pt.y)));
    EXPECT_NE(nullptr, strstr(m_pDlg->m_skin.apParts[CSetupSkin::kMessageBoxBitmap]->lpstrFileName,
                              "Er00314.cdf"));
    g_setupLang.SetLang(2);
}

// The box is centred on the screen wherever its template places it.
TEST_F(SkinnedBox, TheBoxIsCentredWhereverItsTemplatePlacesIt)
{
    HRSRC hRes = FindResourceA(NULL, MAKEINTRESOURCEA(102), MAKEINTRESOURCEA(5));
    ASSERT_NE(nullptr, hRes);
    const BYTE* pb = (const BYTE*)LockResource(LoadResource(NULL, hRes));
    static std::vector<BYTE> s_moved(pb, pb + SizeofResource(NULL, hRes));
    // x and y follow the item count: at 10 in a plain template, at 18 in an extended one.
    bool bEx = s_moved[2] == 0xFF && s_moved[3] == 0xFF;
    size_t nAt = bEx ? 18 : 10;
    for (size_t i : {nAt, nAt + 2})
        s_moved[i] = 60, s_moved[i + 1] = 0;
    host::RegisterResource(MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(4102), s_moved.data(), DWORD(s_moved.size()));
    g_nMsgBoxTemplate = 4102;
    m_pDlg->CreateMsgBox(TRUE);
    g_nMsgBoxTemplate = 102;
    host::Script script;
    script.Do([] {
        CRect rc;
        g_pSetupMsgBox->GetWindowRect(&rc);
        EXPECT_EQ(CRect(kBox, CSize(420, 252)), rc);
    });
    script.Key(VK_ESCAPE);
    EXPECT_EQ(IDOK, Show(3, script));
}

// The no-space message shows both figures without scrolling, in every language.
TEST_F(SkinnedBox, TheNoSpaceMessageShowsBothFiguresAtOnce)
{
    const std::string strFolder = std::string(ZELK_BUILD_DIR) + "/setup-shots";
    mkdir(strFolder.c_str(), 0777);
    for (int nLang = 0; nLang < 3; nLang++) {
        SCOPED_TRACE(nLang);
        g_setupArgs.chLang = char('0' + nLang);
        g_setupLang.SetLang(nLang);
        m_pDlg->LoadSkin(TRUE);
        m_pDlg->CreateMsgBox(TRUE);
        host::SetDiskFreeSpace('C', 779ull * 1048576);
        m_pDlg->m_choices.strInstallPath = "C:\\Program Files\\Zelk\\Pirod1.3";
        m_pDlg->UpdateRequiredSpace();
        host::Script script;
        script.Wait(50).Do([=] {
            host::Pixels screen;
            ASSERT_TRUE(host::ReadScreen(&screen));
            EXPECT_TRUE(host::WritePng((strFolder + "/nospace-" + std::to_string(nLang) + ".png").c_str(), screen));
            // Only what shows is laid out: the required figure is among the shown lines.
            CCView* pView = g_pSetupMsgBox->GetView();
            CCVDataManager& dm = pView->GetDataManager();
            CCParagraph* pSource = pView->GetSource();
            int nFigureParag = -1;
            for (int i = 0; i < pSource->GetParagCount(); i++)
                if (strstr(pSource->GetParagraph(i), nLang == 2 ? "780 MB" : "BM 087"))
                    nFigureParag = i;
            ASSERT_GE(nFigureParag, 0);
            int nRequiredFigure = -1;
            for (int i = 0; i < dm.GetLineCount(); i++)
                if (dm.GetLineInfo(i).nParagNo == nFigureParag)
                    nRequiredFigure = i;
            ASSERT_GE(nRequiredFigure, 0);
            EXPECT_EQ(0, pView->GetTopLine());
            EXPECT_GE(pView->GetBottomLine(), nRequiredFigure);
        });
        script.Key(VK_RETURN);
        host::StartScript(script);
        EXPECT_EQ(1, m_pDlg->CheckDiskSpace());
    }
    g_setupLang.SetLang(2);
}

// The wizard at a person's pace: clicks and keys 50 to 150 ms apart on the virtual clock, the
// installer's own message box answered with the mouse, Enter and Escape and followed at once by
// the keyboard alone, clicks on the wizard while a box is up, quick second clicks, and Tab round
// every page. Each run ends with what the installer handed over compared value by value.
#include "wizard.h"

#include "cctabbtn.h"
#include "setupmsgbox.h"

namespace {

// A person's steps: every action followed by a pause of 50 to 150 ms, never the same twice
// running. Slow, the same steps are 600 ms apart, as the wizard's first tests clicked: the
// reference a quick run must end as.
class Person {
public:
    Person(host::Script& s, bool bSlow) : m_s(s), m_bSlow(bSlow) {}
    Person& Click(CPoint pt)
    {
        m_s.Click(pt.x, pt.y);
        return Pause();
    }
    // Two clicks at one place, the second within the double-click time.
    Person& DoubleClick(CPoint pt)
    {
        m_s.Click(pt.x, pt.y).Wait(m_bSlow ? 600 : 70).Click(pt.x, pt.y);
        return Pause();
    }
    // The pointer moved to a place and left there.
    Person& MoveTo(CPoint pt)
    {
        m_s.MouseMove(pt.x, pt.y);
        return Pause();
    }
    Person& Key(UINT vk)
    {
        m_s.Key(vk);
        return Pause();
    }
    Person& ShiftTab()
    {
        m_s.KeyDown(VK_SHIFT).Key(VK_TAB).KeyUp(VK_SHIFT);
        return Pause();
    }
    Person& AltX()
    {
        m_s.KeyDown(VK_MENU).Key('X').KeyUp(VK_MENU);
        return Pause();
    }
    // What a person waits for: the new language's pages.
    Person& Wait(DWORD dwMs)
    {
        m_s.Wait(dwMs);
        return *this;
    }
    Person& Check(std::function<void()> fn)
    {
        m_s.Do(std::move(fn));
        return *this;
    }
    Person& Pause()
    {
        static const DWORD kPauses[] = {60, 110, 75, 140, 50, 95, 130, 85, 150};
        m_s.Wait(m_bSlow ? 600 : kPauses[m_n++ % 9]);
        return *this;
    }

private:
    host::Script& m_s;
    bool m_bSlow;
    int m_n = 0;
};

// The box, 420x252 centred on the 1024x768 screen: its buttons by the set's button count.
CPoint BoxButton(int nButtons, int i)
{
    static const int axOne[] = {511}, axTwo[] = {556, 467}, axThree[] = {432, 511, 591};
    const int* ax = nButtons == 1 ? axOne : nButtons == 2 ? axTwo : axThree;
    return CPoint(ax[i], 466);
}

bool BoxUp()
{
    return g_pSetupMsgBox && g_pSetupMsgBox->IsShowing();
}

using Steps = std::function<void(Person&, TestedDlg*)>;

// A place of the wizard with no control under it.
const CPoint kRest(5, 5);

class Pace : public Wizard {
protected:
    struct Outcome {
        int nResult;
        std::vector<int> sets;   // the questions' button sets, in order
        Values values;
    };
    // A run on a fresh machine, the questions shown in the real box; what it handed over is read
    // once the dialog is gone, as the program deletes it. The pointer rests in the screen's corner,
    // over no control of the wizard, whatever the run before left under it.
    Outcome RunFlow(const std::string& strArgs, const Steps& steps, bool bSlow,
                    const std::function<void()>& machine = nullptr)
    {
        Fresh();
        RestPointer(kRest.x, kRest.y);
        if (machine)
            machine();
        TestedDlg* pDlg = Make(strArgs);
        pDlg->bRealBox = true;
        host::Script script;
        Person person(script, bSlow);
        steps(person, pDlg);
        Outcome o;
        o.nResult = Run(script);
        o.sets = pDlg->sets;
        m_pDlg.reset();
        o.values = HandedOver();
        return o;
    }
    // The flow at a person's pace and slowly: the same end, value by value; the quick one is
    // returned.
    Outcome Compare(const std::string& strArgs, const Steps& steps, const std::function<void()>& machine = nullptr)
    {
        Outcome slow = RunFlow(strArgs, steps, true, machine);
        Outcome quick = RunFlow(strArgs, steps, false, machine);
        EXPECT_EQ(slow.nResult, quick.nResult);
        EXPECT_EQ(slow.sets, quick.sets);
        EXPECT_EQ(slow.values, quick.values);
        return quick;
    }
    // The engine's key as a run must leave it (the profile is compared with the slow run).
    static Values Key(const Values& v)
    {
        Values key;
        for (const auto& kv : v)
            if (kv.first.compare(0, 5, "HKLM ") == 0)
                key.insert(kv);
        return key;
    }
    static Values Committed(int nLang)
    {
        return {{"HKLM Setup\\Install\\GroupName", "SZ Zelk"},
                {"HKLM Setup\\Install\\InstallLang", "DWORD " + std::to_string(nLang)},
                {"HKLM Setup\\Install\\InstallPath", "SZ C:\\Program Files\\Zelk\\Pirod1.3"},
                {"HKLM Setup\\Install\\ProgramStatus", "DWORD 1"},
                {"HKLM Setup\\Install\\ResearchPath", "SZ C:\\Program Files\\Zelk\\Research"},
                {"HKLM Setup\\Install\\SetupType", "DWORD 2"},
                {"HKLM Setup\\Install\\Tools", "DWORD 0"},
                {"HKLM Setup\\Install\\ToolsInstallPath", "SZ C:\\Program Files\\Zelk\\Pirod1.3\\Utility"}};
    }
    // The licence's accept key, by language.
    static CPoint Accept(int nLang) { return nLang == 2 ? Tab(36 + 150, 236 + 15) : Tab(144 + 97, 239 + 12); }
    // The language page's buttons.
    static CPoint LanguageButton(int nLang) { return Tab(181, 118 + 30 * nLang); }
};

std::string Args(int nLang, char chMode)
{
    return std::string("\"") + char('0' + nLang) + "\"\"" + chMode + "\"";
}

} // namespace

// Every mode in every language, run to its end at a person's pace; "Next" double-clicked where
// the next page has its "Next" in the same place goes on a page a click, and a disabled "Next"
// there takes nothing.
TEST_F(Pace, EveryModeInEveryLanguageRunsToItsEnd)
{
    for (int nLang = 0; nLang < 3; nLang++) {
        SCOPED_TRACE(nLang);
        const int nOther = (nLang + 1) % 3;
        // First installation: licence, information and folders pages by a double click.
        Outcome o = Compare(Args(nLang, '1'), [=](Person& p, TestedDlg* pDlg) {
            p.Click(Two(1)).Click(Accept(nLang)).DoubleClick(Three(2));
            p.Check([=] { EXPECT_EQ(CSetupDlg::kFolders, pDlg->Page()); });
            p.Click(Three(2));
        });
        EXPECT_EQ(2, o.nResult);
        EXPECT_EQ(Committed(nLang), Key(o.values));
        // Started on the language page: another language, then the welcome page's "Next"
        // double-clicked onto the licence's disabled one, and Enter on the folders page.
        o = Compare(Args(nLang + 3, '1'), [=](Person& p, TestedDlg* pDlg) {
            p.Click(LanguageButton(nOther)).Wait(100).DoubleClick(Three(2));
            p.Check([=] { EXPECT_EQ(CSetupDlg::kLicence, pDlg->Page()); });
            p.Click(Accept(nOther)).DoubleClick(Three(2)).Key(VK_RETURN);
        });
        EXPECT_EQ(2, o.nResult);
        Values want = Committed(nOther);
        EXPECT_EQ(want, Key(o.values));
        // By the keyboard alone: Tab and Space to the licence, its accept key and back to its
        // "Next", Space through the information page, Enter on the folders page.
        o = Compare(Args(nLang, '1'), [=](Person& p, TestedDlg* pDlg) {
            p.Key(VK_TAB).Key(VK_SPACE).Key(VK_TAB).Key(VK_TAB).Key(VK_SPACE);
            p.ShiftTab().ShiftTab().ShiftTab().Key(VK_SPACE).Key(VK_SPACE);
            p.Check([=] { EXPECT_EQ(CSetupDlg::kFolders, pDlg->Page()); });
            p.Key(VK_RETURN);
        });
        EXPECT_EQ(2, o.nResult);
        EXPECT_EQ(Committed(nLang), Key(o.values));
        // Maintenance: keep, or remove after a yes by Enter.
        for (int nKey : {0, 1}) {
            o = Compare(Args(nLang, '2'), [=](Person& p, TestedDlg*) {
                p.Click(Tab(150, nKey ? 200 : 90)).Click(Two(1));
                if (nKey)
                    p.Key(VK_RETURN);
            });
            EXPECT_EQ(2, o.nResult);
            EXPECT_EQ((Values{{"HKLM Setup\\Install\\ProgramStatus", "DWORD 1"},
                              {"HKLM Setup\\UnInstall\\UnInstallOpt", nKey ? "DWORD 3" : "DWORD 2"}}),
                      Key(o.values));
        }
        // The status pages end with Enter and decide nothing.
        for (char chMode : {'3', '4', '5', '7', '8'}) {
            o = Compare(Args(nLang, chMode), [](Person& p, TestedDlg*) { p.Key(VK_RETURN); });
            EXPECT_EQ(1, o.nResult);
            EXPECT_EQ(Values(), Key(o.values));
        }
        // One engine message, refused by Escape.
        o = Compare(Args(nLang, '6') + "\"4\"\"IDS_CANCEL\"$$$", [](Person& p, TestedDlg*) { p.Key(VK_ESCAPE); });
        EXPECT_EQ(0, o.nResult);
        EXPECT_EQ((Values{{"HKLM Setup\\Install\\MsgBoxFeadBack", "SZ 7"},
                          {"HKLM Setup\\Install\\ProgramStatus", "DWORD 1"}}),
                  Key(o.values));
    }
}

// Tab walks every page round and Shift+Tab back, one item a key, in every language: the items
// that can take the focus, in the page's order.
TEST_F(Pace, TabGoesRoundEveryPageOneItemAKeyBothWays)
{
    // By page, the items Tab stops at (the licence accepted: its "Next" is on).
    const std::vector<std::vector<int>> stops = {
        {0, 1}, {0, 1, 2, 3, 5}, {0, 1, 2}, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 3, 4}, {0, 1}, {0, 1, 2},
        {0}, {0}, {0}, {0}, {0, 1, 2, 3}, {0, 1, 2, 3, 5},
    };
    for (int nLang = 0; nLang < 3; nLang++) {
        SCOPED_TRACE(nLang);
        Outcome o = Compare(Args(nLang, '1'), [&](Person& p, TestedDlg* pDlg) {
            p.Click(Two(1)).Click(Accept(nLang));
            for (int nPage = 0; nPage < CSetupDlg::kPages; nPage++) {
                const std::vector<int>& v = stops[nPage];
                p.Check([=] { pDlg->SelectPage(nPage, v[0]); });
                auto Focused = [=](size_t k) {
                    return [=] {
                        int nFocus = -1;
                        for (int i = 0; pDlg->Item(nPage, i); i++)
                            if (pDlg->Item(nPage, i)->HasFocus())
                                nFocus = i;
                        EXPECT_EQ(v[k % v.size()], nFocus) << "page " << nPage << ", Tab " << k;
                    };
                };
                for (size_t k = 1; k <= v.size(); k++)
                    p.Key(VK_TAB).Check(Focused(k));
                for (size_t k = v.size(); k-- > 0;)
                    p.ShiftTab().Check(Focused(k));
            }
            p.Check([=] { pDlg->SelectPage(CSetupDlg::kInformation); }).AltX().Key(VK_RETURN);
        });
        EXPECT_EQ(2, o.nResult);
        EXPECT_EQ(std::vector<int>{CSetupMsgBox::kOkCancel}, o.sets);
        EXPECT_EQ(Values(), Key(o.values));
    }
}


namespace {

// A box of the wizard: how a person brings it up, its buttons, the one that keeps the wizard
// going, and what Enter does.
struct BoxCase {
    const char* pszName;
    char chMode;
    std::function<void()> machine;
    std::function<void(Person&, TestedDlg*)> open;
    int nSet;
    int nPage;          // the page under it
    int nStay;          // the button that keeps the wizard going
    bool bEnterEnds;    // Enter answers yes and ends
    std::map<std::string, std::string> enterKey;   // the engine's key after Enter ended it
};

// ptAccept: the licence's accept key in the run's language.
std::vector<BoxCase> Boxes(CPoint ptAccept)
{
    auto ToFolders = [](Person& p, TestedDlg* pDlg) {
        p.Check([=] { pDlg->SelectPage(CSetupDlg::kFolders, 0); }).Key(VK_RETURN);
    };
    return {
        {"exit question", '1', nullptr, [](Person& p, TestedDlg*) { p.Click(Wizard::Two(0)); }, CSetupMsgBox::kYesNo,
         CSetupDlg::kWelcome, 1, true, {}},
        {"Alt+X", '1', nullptr, [](Person& p, TestedDlg*) { p.Click(Wizard::Two(1)).AltX(); }, CSetupMsgBox::kOkCancel,
         CSetupDlg::kLicence, 1, true, {}},
        {"removal question", '2', nullptr,
         [](Person& p, TestedDlg*) { p.Click(Wizard::Tab(150, 200)).Click(Wizard::Two(1)); }, CSetupMsgBox::kYesNo,
         CSetupDlg::kMaintenance, 1, true,
         {{"HKLM Setup\\Install\\ProgramStatus", "DWORD 1"}, {"HKLM Setup\\UnInstall\\UnInstallOpt", "DWORD 3"}}},
        {"unusable folder", '1', [] { host::SetReadOnlyFolder("C:\\Program Files\\Zelk", true); }, ToFolders,
         CSetupMsgBox::kOk, CSetupDlg::kFolders, 0, false, {}},
        // The licence accepted, the pages make the space needed known.
        {"no space", '1', [] { host::SetDiskFreeSpace('C', 1000000, 0); },
         [=](Person& p, TestedDlg*) {
             p.Click(Wizard::Two(1)).Click(ptAccept).DoubleClick(Wizard::Three(2)).Key(VK_RETURN);
         },
         CSetupMsgBox::kOk,
         CSetupDlg::kFolders, 0, false, {}},
        {"registry refused", '1', [] { host::SetRegistryWriteFails(host::Hive::LocalMachine, true); }, ToFolders,
         CSetupMsgBox::kOk, CSetupDlg::kFolders, 0, false, {}},
    };
}

} // namespace

// Every box answered with the mouse, Escape and Enter; when the wizard goes on, the keyboard alone
// works at once: Tab and Shift+Tab move the focus on the page, and Alt+X with Enter ends it.
TEST_F(Pace, EveryBoxAnsweredLeavesTheKeyboardWorking)
{
    enum { kMouse, kEscape, kEnter };
    for (int nLang = 0; nLang < 3; nLang++)
        for (const BoxCase& c : Boxes(Accept(nLang)))
            for (int nHow : {kMouse, kEscape, kEnter}) {
                SCOPED_TRACE(testing::Message() << c.pszName << ", language " << nLang << ", answer " << nHow);
                const bool bEnds = nHow == kEnter && c.bEnterEnds;
                Outcome o = Compare(Args(nLang, c.chMode), [&](Person& p, TestedDlg* pDlg) {
                    c.open(p, pDlg);
                    p.Check([=] { EXPECT_TRUE(BoxUp()); });
                    // Answered with the mouse, the pointer is moved off the box's buttons: the
                    // next box would come up under it and give Enter to the button there.
                    if (nHow == kMouse)
                        p.Click(BoxButton(CSetupMsgBox::SetButtons(c.nSet), c.nStay)).MoveTo(kRest);
                    else
                        p.Key(nHow == kEscape ? VK_ESCAPE : VK_RETURN);
                    if (bEnds)
                        return;
                    auto Focused = [=] {
                        EXPECT_FALSE(BoxUp());
                        EXPECT_EQ(c.nPage, pDlg->Page());
                        bool bAny = false;
                        for (int i = 0; pDlg->Item(c.nPage, i); i++)
                            bAny = bAny || pDlg->Item(c.nPage, i)->HasFocus();
                        EXPECT_TRUE(bAny) << "no item of the page has the focus";
                    };
                    p.Key(VK_TAB).Check(Focused).ShiftTab().Check(Focused).AltX().Key(VK_RETURN);
                }, c.machine);
                EXPECT_EQ(2, o.nResult);
                std::vector<int> sets = {c.nSet};
                if (!bEnds)
                    sets.push_back(CSetupMsgBox::kOkCancel);
                EXPECT_EQ(sets, o.sets);
                EXPECT_EQ(bEnds ? c.enterKey : Values(), Key(o.values));
            }
}

// While a box is up, a click on each of the wizard's buttons does nothing: no second box, the page
// stays; the box answered, the wizard goes on by the keyboard.
TEST_F(Pace, ClicksOnTheWizardWhileABoxIsUpDoNothing)
{
    for (int nLang = 0; nLang < 3; nLang++)
        for (const BoxCase& c : Boxes(Accept(nLang))) {
            SCOPED_TRACE(testing::Message() << c.pszName << ", language " << nLang);
            Outcome o = Compare(Args(nLang, c.chMode), [&](Person& p, TestedDlg* pDlg) {
                c.open(p, pDlg);
                for (CPoint pt : {Three(0), Three(1), Three(2), Two(0), Two(1)})
                    p.Click(pt).Check([=] {
                        EXPECT_TRUE(BoxUp());
                        EXPECT_EQ(1u, pDlg->asked.size());
                        EXPECT_EQ(c.nPage, pDlg->Page());
                    });
                p.Key(VK_ESCAPE).Check([=] {
                    EXPECT_FALSE(BoxUp());
                    EXPECT_EQ(c.nPage, pDlg->Page());
                });
                p.AltX().Key(VK_RETURN);
            }, c.machine);
            EXPECT_EQ(2, o.nResult);
            EXPECT_EQ((std::vector<int>{c.nSet, CSetupMsgBox::kOkCancel}), o.sets);
            EXPECT_EQ(Values(), Key(o.values));
        }
}

// A language chosen and, within 100 ms, Cancel or Alt+X: the question is answered, then the wizard
// is in the new language, and ends as a slow run that waited for the new pages before asking.
TEST_F(Pace, ALanguageThenAQuestionAtOnceGoesOnInTheNewLanguage)
{
    for (int nLang = 0; nLang < 3; nLang++)
        for (bool bAltX : {false, true}) {
            SCOPED_TRACE(testing::Message() << "language " << nLang << (bAltX ? ", Alt+X" : ", Cancel"));
            const int nOther = (nLang + 2) % 3;
            auto Steps = [=](bool bAtOnce) {
                return [=](Person& p, TestedDlg* pDlg) {
                    p.Click(LanguageButton(nOther)).Wait(bAtOnce ? 0 : 200);
                    if (bAltX || !bAtOnce)
                        p.AltX();
                    else
                        p.Click(Three(1));
                    p.Wait(120).Check([=] { EXPECT_TRUE(BoxUp()); }).Key(VK_ESCAPE).Wait(100).Check([=] {
                        EXPECT_EQ(CSetupDlg::kWelcome, pDlg->Page());
                        EXPECT_EQ(nOther, g_setupLang.GetLang());
                    });
                    p.Key(VK_TAB).AltX().Key(VK_RETURN);
                };
            };
            Outcome slow = RunFlow(Args(nLang + 3, '1'), Steps(false), true);
            Outcome quick = RunFlow(Args(nLang + 3, '1'), Steps(true), false);
            EXPECT_EQ(2, quick.nResult);
            EXPECT_EQ(slow.values, quick.values);
            EXPECT_EQ((Values{{"HKLM Setup\\Install\\InstallLang", "SZ " + std::to_string(nOther)}}), Key(quick.values));
        }
}


// Help files, the hypertext view and the help window: topics and their history, links and popup
// links, the button bar both ways, popups kept on the screen and closed by a click, and a help
// file that cannot be opened.
#include "viewtest.h"
#include "cchptpar.h"
#include "cchyptxt.h"
#include "cchelp.h"
#include "ccfstrm.h"
#include "ccbutton.h"
#include "golden.h"
#include "../../support/helpfile.h"

#include <string>
#include <vector>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace help_test {

namespace {

using helpfile::HelpFile;
using helpfile::Topic;
using helpfile::EndScript;

// Topics 1000 -> 1001 -> 1002 in a chain, and a popup topic 5 that stands alone.
std::string ChainFile()
{
    return HelpFile({"\\G\\002Start page with a \\k\\233\\003\\000\\000link\\E to the next",
                     "\\G\\002and a \\k\\005\\000\\000\\128popup\\E word",
                     "\\G\\002Second topic", "\\G\\002Third topic", "\\G\\002Popup text"},
                    {{1000, 1001, 1000, 0, 2}, {1001, 1002, 1000, 2, 1}, {1002, 1002, 1001, 3, 1},
                     {5, 5, 5, 4, 1}});
}

class HelpTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        TestFonts();
        TakeReports();
    }
    void TearDown() override
    {
        for (const std::string& s : files)
            remove(s.c_str());
    }
    // A file of the given bytes, by its Windows name.
    std::string File(const std::string& bytes)
    {
        std::string strHost = HostTemp("help" + std::to_string(files.size()) + ".hlp");
        WriteHostFile(strHost, bytes);
        files.push_back(strHost);
        return WinPath(strHost);
    }
    std::vector<std::string> files;
};

TEST_F(HelpTest, TheTopicSourceOpensAtItsStartAndKeepsAHistory)
{
    CCFileStream f(File(ChainFile()).c_str(), FSTRM_READ | FSTRM_ABSOLUTE);
    CCHprTxtParag r(&f);
    EXPECT_EQ(1000, r.GetCurTopic());
    EXPECT_EQ(2, r.GetParagCount());
    EXPECT_FALSE(r.bCanBack);
    EXPECT_FALSE(r.bCanForward);
    EXPECT_TRUE(r.bHasNext);
    EXPECT_FALSE(r.bHasPrev);
    EXPECT_STREQ("", r.GetParagraph(2)) << "past the topic";
    // Next, Next, Back, Back, Forward: the topic the first Next reached.
    EXPECT_TRUE(r.Next());
    EXPECT_STREQ("\\G\\002Second topic", r.GetParagraph(0));
    EXPECT_TRUE(r.Next());
    EXPECT_EQ(1002, r.GetCurTopic());
    EXPECT_FALSE(r.bHasNext);
    EXPECT_TRUE(r.Back());
    EXPECT_TRUE(r.Back());
    EXPECT_EQ(1000, r.GetCurTopic());
    EXPECT_FALSE(r.Back()) << "nothing further back";
    EXPECT_TRUE(r.bCanForward);
    EXPECT_TRUE(r.Forward());
    EXPECT_EQ(1001, r.GetCurTopic());
    EXPECT_TRUE(r.bCanForward);
    // A new move forgets the way forward.
    EXPECT_TRUE(r.Previous());
    EXPECT_FALSE(r.bCanForward);
    EXPECT_FALSE(r.GoToTopic(4711, TRUE));
    EXPECT_EQ(1000, r.GetCurTopic());
    EXPECT_TRUE(r.Home());
}

TEST_F(HelpTest, DamagedFilesGiveNoTopicAndNoOverrun)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        int nTopic, nParags;
    };
    const std::string strLong(2500, 'y');
    const Case cases[] = {
        {"without topic 1000", HelpFile({"a", "b"}, {{7, 7, 7, 0, 2}}), -1, 0},
        {"partial record at the end", HelpFile({"a"}, {{1000, 1000, 1000, 0, 1}}, "12345678"), 1000, 1},
        {"topic past the paragraphs", HelpFile({"a"}, {{1000, 1000, 1000, 3, 4}}), 1000, 4},
        {"paragraph longer than the buffer", HelpFile({strLong}, {{1000, 1000, 1000, 0, 1}}), 1000, 1},
        {"no paragraphs", HelpFile({}, {}), -1, 0},
        // Lengths and the count are unsigned: a paragraph of 32,768 bytes or more is cut to the
        // buffer, not shown empty, and a file of more than 32,767 paragraphs still finds its table.
        {"paragraph of 40,000 bytes", HelpFile({std::string(40000, 'z')}, {{1000, 1000, 1000, 0, 1}}), 1000, 1},
        {"40,000 paragraphs", HelpFile(std::vector<std::string>(40000, "p"), {{1000, 1000, 1000, 32000, 3}}),
         1000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CCFileStream f(File(c.bytes).c_str(), FSTRM_READ | FSTRM_ABSOLUTE);
        CCHprTxtParag r(&f);
        EXPECT_EQ(c.nTopic, r.GetCurTopic());
        EXPECT_EQ(c.nParags, r.GetParagCount());
        for (int i = 0; i < r.GetParagCount(); i++)
            EXPECT_LT(strlen(r.GetParagraph(i)), 2000u);
        if (c.bytes.size() > 40000) {
            std::string strFirst = r.GetParagraph(0);
            EXPECT_EQ(c.nParags == 1 ? std::string(1999, 'z') : std::string("p"), strFirst);
        }
        EXPECT_EQ(c.nTopic == 1000 ? 1 : (c.bytes.size() > 12 ? 1 : 0), r.GetTopicCount());
        // A recorded jump from no topic records -1; going back there fails and changes nothing.
        if (c.nTopic == -1 && r.GetTopicCount() > 0) {
            EXPECT_TRUE(r.GoToTopic(7, TRUE));
            EXPECT_TRUE(r.bCanBack);
            EXPECT_FALSE(r.Back());
            EXPECT_EQ(7, r.GetCurTopic());
            EXPECT_TRUE(r.bCanBack);
        }
    }
    TakeReports();
}

// A parent that hears hypertext events.
class Listener : public CWnd {
public:
    Listener() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL); }
    ~Listener() override { DestroyWindow(); }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == CCM_HYPERTEXTEVENT) {
            anEvents.push_back((int)wParam);
            return 1;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<int> anEvents;
};

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The point of the first sensitive rectangle of a kind and id, in the view's client area.
bool FindLink(CCView& v, int nWantedId, CPoint* pt)
{
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 400; x++) {
            int nKind, nId;
            if (v.GetDataManager().HitTestSense(x, y, &nKind, &nId) && nKind == 0 && nId == nWantedId) {
                *pt = CPoint(x + 2, y + 2 + v.GetState().GetTopMargin());
                return true;
            }
        }
    return false;
}


void ClickIn(CWnd& w, CPoint pt)
{
    w.ClientToScreen(&pt);
    host::InjectClick(pt.x, pt.y);
    Pump();
}

TEST_F(HelpTest, LinksShowTheirTopicPopupLinksOnlyAskForAPopup)
{
    CCFileStream f(File(ChainFile()).c_str(), FSTRM_READ | FSTRM_ABSOLUTE);
    CCHprTxtParag r(&f);
    Listener parent;
    CCHyperText view(&r, NULL);
    view.AddInformWnd(&parent, 0xFFFF);
    ASSERT_TRUE(view.Create(CRect(0, 0, 400, 200), &parent, 1));
    view.UpdateWindow();
    Pump();
    CPoint pt;
    ASSERT_TRUE(FindLink(view, (int)0x80000005, &pt));
    ClickIn(view, pt);
    EXPECT_EQ(std::vector<int>({HE_LINKENTER, HE_POPUP, HE_BUTTONUP}), parent.anEvents);
    EXPECT_EQ(5, view.GetPopupTopic());
    EXPECT_EQ(-1, view.GetTopic());
    EXPECT_EQ(1000, r.GetCurTopic());
    parent.anEvents.clear();
    ASSERT_TRUE(FindLink(view, 1001, &pt));
    ClickIn(view, pt);
    EXPECT_EQ(std::vector<int>({HE_LINKENTER, HE_TOPIC, HE_BUTTONUP}), parent.anEvents);
    EXPECT_EQ(1001, view.GetTopic());
    EXPECT_EQ(1001, r.GetCurTopic());
    EXPECT_TRUE(r.bCanBack);
    EXPECT_EQ(1, view.GetLineCount());
    // Alt with the arrows asks for the history and sequence moves.
    parent.anEvents.clear();
    view.SetFocus();
    for (UINT vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
        MSG msg = {view.m_hWnd, WM_SYSKEYDOWN, vk, 0};
        host::InjectKeyDown(VK_MENU);
        Pump();
        EXPECT_TRUE(view.PreTranslateMessage(&msg));
        host::InjectKeyUp(VK_MENU);
        Pump();
    }
    EXPECT_EQ(std::vector<int>({HE_BACK, HE_FORWARD, HE_PREVIOUS, HE_NEXT}), parent.anEvents);
}

// A hypertext form item: the topics it keeps reach the view it lends.
class TestHyperTextItem : public CCHyperTextItemData {
public:
    TestHyperTextItem()
    {
        info.SetFontManager(TestFonts());
        state.SetFontManager(TestFonts());
    }
    void Inform(WORD) override {}
    CCScrollItemData* GetScrollItem() override { return NULL; }
    CWnd* GetProgressWnd() override { return NULL; }
    CWnd* GetSenderWnd(LPARAM lParam) override { return (CWnd*)lParam; }
};

TEST_F(HelpTest, AnAttachedHypertextViewTakesTheItemsTopics)
{
    CCFileStream f(File(ChainFile()).c_str(), FSTRM_READ | FSTRM_ABSOLUTE);
    CCHprTxtParag r(&f);
    Listener parent;
    CCHyperText view;
    ASSERT_TRUE(view.Create(CRect(0, 0, 200, 100), &parent, 1));
    TestHyperTextItem item;
    item.rc = CCRect(0, 0, 300, 120);
    item.pSource = &r;
    item.nTopic = 1002;
    item.nPopupTopic = 5;
    view.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCViewItemData*)&item);
    EXPECT_EQ(1002, view.GetTopic());
    EXPECT_EQ(5, view.GetPopupTopic());
    EXPECT_EQ(&r, view.GetSource());
    view.SendMessage(CCM_DETACH, 0, (LPARAM)(CCViewItemData*)&item);
}

// A click on a window by its place on the screen, a second after the last, so that it is never
// taken for a double click.
void ClickOn(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    host::AdvanceClock(1000);
    host::InjectClick(rc.CenterPoint().x, rc.CenterPoint().y);
    Pump();
}

// The screen's pixels inside a rectangle.
host::Pixels ScreenPart(const CRect& rc)
{
    host::Pixels all, part;
    EXPECT_TRUE(host::ReadScreen(&all));
    part.cx = rc.Width();
    part.cy = rc.Height();
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            part.aPixels.push_back(all.aPixels[(size_t)y * all.cx + x]);
    return part;
}

TEST_F(HelpTest, TheButtonBarRunsFromTheStartSideInRows)
{
    struct Case { int nLanguage; CRect rc[3]; const char* pszPicture; };
    const Case cases[] = {
        {2, {CRect(6, 3, 66, 26), CRect(69, 3, 129, 26), CRect(132, 3, 192, 26)}, "help_bar_en"},
        {0, {CRect(328, 3, 388, 26), CRect(265, 3, 325, 26), CRect(202, 3, 262, 26)}, "help_bar_rtl"},
    };
    std::string strFile = File(ChainFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLanguage);
        CCHelp help(200, strFile.c_str(), CRect(0, 0, 400, 300), NULL,
                    HB_NEXT | HB_HOME | HB_EXIT, c.nLanguage, "Help", 0);
        ASSERT_TRUE(help.Create(200, NULL));
        const int anIndex[3] = {0, 4, 7};
        for (int k = 0; k < 3; k++) {
            CCButton* p = help.GetButton(anIndex[k]);
            ASSERT_NE(nullptr, p);
            CRect rc;
            p->GetWindowRect(&rc);
            help.ScreenToClient(&rc);
            EXPECT_EQ(c.rc[k], rc) << k;
        }
        if (c.nLanguage == 2)
            EXPECT_STREQ("Next", help.GetCaption(0));
        else
            EXPECT_GE(strlen(help.GetCaption(0)), 3u);
        EXPECT_EQ(help.GetViewRect().top, 28);
        help.ShowWindow(SW_SHOW);
        help.UpdateWindow();
        Pump();
        CRect rcBar(0, 0, 400, 30);
        help.ClientToScreen(&rcBar);
        ExpectGoldenPixels(ScreenPart(rcBar), c.pszPicture);
        // Next follows the topic's next key, Home goes back to the start.
        EXPECT_TRUE(help.GetButton(0)->IsWindowEnabled());
        ClickOn(help.GetButton(0));
        EXPECT_EQ(1001, help.GetReader()->GetCurTopic());
        ClickOn(help.GetButton(4));
        EXPECT_EQ(1000, help.GetReader()->GetCurTopic());
        help.DestroyWindow();
    }
    // Rows wrap at the window's width.
    EXPECT_EQ(CRect(6, 29, 66, 52), CCHelp::NextButtonRect(140, CRect(69, 3, 129, 26), 2));
    EXPECT_EQ(CRect(68, 29, 128, 52), CCHelp::NextButtonRect(140, CRect(65, 3, 125, 26), 0));
}

TEST_F(HelpTest, ShowTopicAndTheHistoryMovesOfTheWindow)
{
    CCHelp help(200, File(ChainFile()).c_str(), CRect(0, 0, 400, 300), NULL,
                0xFF, 2, "Help", 0);
    ASSERT_TRUE(help.Create(200, NULL));
    EXPECT_FALSE(help.ShowTopic(4711));
    EXPECT_EQ(1000, help.GetReader()->GetCurTopic());
    EXPECT_TRUE(help.ShowTopic(1002));
    EXPECT_EQ(1, help.GetView()->GetLineCount());
    EXPECT_FALSE(help.CanGoBack()) << "shown without history";
    EXPECT_TRUE(help.GetButton(1)->IsWindowEnabled());
    EXPECT_FALSE(help.GetButton(0)->IsWindowEnabled());
    help.Previous();
    EXPECT_EQ(1001, help.GetReader()->GetCurTopic());
    EXPECT_TRUE(help.CanGoBack());
    help.Back();
    EXPECT_EQ(1002, help.GetReader()->GetCurTopic());
    EXPECT_TRUE(help.CanGoForward());
    help.Forward();
    EXPECT_EQ(1001, help.GetReader()->GetCurTopic());
    EXPECT_TRUE(help.Home());
    EXPECT_EQ(1000, help.GetReader()->GetCurTopic());
    // Another file: the same readers start at its topic 1000, with no history.
    help.Next();
    CCHprTxtParag* pReader = help.GetReader();
    ASSERT_TRUE(help.SetHelpFile(File(HelpFile({"\\G\\002Other"}, {{1000, 1000, 1000, 0, 1}})).c_str()));
    EXPECT_EQ(pReader, help.GetReader());
    EXPECT_EQ(1000, help.GetReader()->GetCurTopic());
    EXPECT_FALSE(help.CanGoBack());
    EXPECT_FALSE(help.HasNext());
    EXPECT_FALSE(help.SetHelpFile("Z:\\no\\such\\file.hlp"));
    EXPECT_EQ(-1, help.GetReader()->GetCurTopic());
    EXPECT_EQ(0, help.GetView()->GetLineCount());
    EXPECT_FALSE(help.ShowTopic(1000));
    TakeReports();
    ASSERT_TRUE(help.SetHelpFile(File(ChainFile()).c_str()));
    EXPECT_EQ(1000, help.GetReader()->GetCurTopic());
    // Print and Search show disabled and stay so.
    help.UpdateButtons();
    EXPECT_FALSE(help.GetButton(5)->IsWindowEnabled());
    EXPECT_FALSE(help.GetButton(6)->IsWindowEnabled());
    help.DestroyWindow();
}

TEST_F(HelpTest, AFileThatCannotBeOpenedGivesAnEmptyHelp)
{
    CCHelp help(200, "Z:\\no\\such\\help.hlp", CRect(0, 0, 300, 200), NULL, HB_NEXT | HB_EXIT, 2,
                "Help", 0);
    EXPECT_FALSE(help.ShowTopic(1000));
    EXPECT_EQ(-1, help.GetReader()->GetCurTopic());
    ASSERT_TRUE(help.Create(200, NULL));
    EXPECT_EQ(0, help.GetView()->GetLineCount());
    EXPECT_FALSE(help.ShowTopic(1000));
    EXPECT_FALSE(help.Next());
    EXPECT_EQ(1, help.PopupTopic(5, CPoint(10, 10), 12));
    help.DestroyWindow();
    TakeReports();
}

TEST_F(HelpTest, PopupsStayOnTheScreen)
{
    struct Case { int x, y, nLine, w, h; CRect rc; };
    const Case cases[] = {
        {500, 300, 10, 300, 100, CRect(350, 315, 658, 421)},
        {1010, 300, 10, 300, 100, CRect(706, 315, 1014, 421)},   // right edge 10 inside
        {20, 300, 10, 300, 100, CRect(10, 315, 318, 421)},
        {500, 740, 10, 300, 100, CRect(350, 652, 658, 758)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rc, CCHelpPopup::PlaceRect(c.x, c.y, c.nLine, c.w, c.h, 1024, 768));
}

TEST_F(HelpTest, APopupClosesOnAClickOutsideItsLinksAndFollowsATopicLink)
{
    std::string strFile = File(HelpFile(
        {"\\G\\002Start", "\\G\\002Popup with a \\k\\233\\003\\000\\000link\\E here", "\\G\\002Next"},
        {{1000, 1001, 1000, 0, 1}, {5, 5, 5, 1, 1}, {1001, 1001, 1000, 2, 1}}));
    CCHelp help(200, strFile.c_str(), CRect(0, 0, 400, 300), NULL, HB_NEXT | HB_EXIT, 2, "Help", 0);
    ASSERT_TRUE(help.Create(200, NULL));
    // A click far from the popup closes it with nothing followed.
    host::StartScript(host::Script().Click(1000, 700).End());
    EXPECT_EQ(1, help.PopupTopic(5, CPoint(200, 100), 12));
    EndScript();
    EXPECT_EQ(1000, help.GetReader()->GetCurTopic());
    // A click on the popup's topic link closes it and the help shows that topic.
    host::Script s;
    s.Do([] {
        CCView* pView = dynamic_cast<CCView*>(CWnd::FromHandlePermanent(GetCapture()));
        ASSERT_NE(nullptr, pView);
        CPoint pt;
        ASSERT_TRUE(FindLink(*pView, 1001, &pt));
        pView->ClientToScreen(&pt);
        host::InjectClick(pt.x, pt.y);
    });
    s.End();
    host::StartScript(s);
    EXPECT_EQ(0, help.PopupTopic(5, CPoint(200, 100), 12));
    EndScript();
    EXPECT_EQ(1001, help.GetReader()->GetCurTopic());
    help.DestroyWindow();
}

// A popup is as tall as its text: every line of a long repeat shows.
TEST_F(HelpTest, APopupShowsEveryLineOfALongRepeat)
{
    std::string strFile = File(HelpFile({"\\G\\002Start", "\\G\\002\\mx\\232\\003", "\\G\\002end"},
                                        {{1000, 1000, 1000, 0, 1}, {5, 5, 5, 1, 2}}));
    CCHelp help(200, strFile.c_str(), CRect(0, 0, 400, 300), NULL, HB_NEXT | HB_EXIT, 2, "Help", 0);
    ASSERT_TRUE(help.Create(200, NULL));
    host::Script s;
    s.Do([] {
        CCView* pView = dynamic_cast<CCView*>(CWnd::FromHandlePermanent(GetCapture()));
        ASSERT_NE(nullptr, pView);
        EXPECT_FALSE(pView->IsPageFull());
        int nLines = pView->GetLineCount();
        ASSERT_GT(nLines, 0);
        EXPECT_EQ(nLines - 1, pView->GetBottomLine());
        EXPECT_EQ(1, pView->GetDataManager().GetLineInfo(nLines - 1).nParagNo);
        int nChars = 0;
        for (int i = 0; i < nLines; i++)
            if (pView->GetDataManager().GetLineInfo(i).nParagNo == 0)
                nChars += pView->GetDataManager().GetLineInfo(i).nCharCount;
        EXPECT_EQ(1000, nChars);
        // Each line of the repeat is a line of the font's height, as the first is.
        for (int i = 1; i < nLines; i++)
            EXPECT_EQ(pView->GetDataManager().GetLineInfo(0).nHeight, pView->GetDataManager().GetLineInfo(i).nHeight)
                << "line " << i;
    });
    s.Click(1000, 700).End();
    host::StartScript(s);
    EXPECT_EQ(1, help.PopupTopic(5, CPoint(200, 100), 12));
    EndScript();
    help.DestroyWindow();
}

} // namespace

} // namespace help_test

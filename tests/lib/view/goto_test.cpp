// Showing a place in the view: lines, positions, words and anchors with and without scrolling,
// and the fill of a view over a list that loads in steps.
#include "viewtest.h"
#include "ccview.h"
#include "ccstrpar.h"
#include "ccsprlst.h"
#include "cclstpar.h"
#include "ccedit.h"

#include <string>
#include <vector>

namespace {

// A parent window that records the wParam of each CCM_VIEWEVENT in order of arrival, so tests can
// compare whole event sequences. Other messages go on to CWnd.
class Listener : public CWnd {
public:
    Listener() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL); }
    // Destroyed here, while this class's WindowProc and anEvents still exist to receive the
    // closing messages.
    ~Listener() override { DestroyWindow(); }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == CCM_VIEWEVENT) {
            anEvents.push_back((int)wParam);
            return 0;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    // Hands over the recorded events and leaves the list empty, so a check sees just what was
    // raised since the previous Take.
    std::vector<int> Take()
    {
        std::vector<int> v;
        v.swap(anEvents);
        return v;
    }
    std::vector<int> anEvents;
};

// Dispatches messages until the queue is empty. Timer messages arrive through this queue, so a
// timer-driven fill makes no progress without it.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class GoToTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        // Drops reports left from earlier, so that a test which expects none is not misled by
        // them.
        TakeReports();
    }
    // Fills the source before the view is created over it. The last Take discards events raised
    // while setting up, so a test starts with an empty record.
    void Show(std::vector<std::string> texts, int nHeight = 100)
    {
        for (const std::string& s : texts)
            src.AddParagraph(s.c_str());
        view.SetHorzMargins(0, 0);
        view.SetVertMargins(0, 0);
        ASSERT_TRUE(view.Create(CRect(0, 0, 316, nHeight), &parent, 5));
        view.AddInformWnd(&parent, 0xFFFF);
        parent.Take();
    }
    // GetTopLine gives a line index, not a paragraph number, and a wrapped paragraph has several
    // lines, so the line is looked up first.
    int TopParag() { return view.GetDataManager().GetLineInfo(view.GetTopLine()).nParagNo; }

    CCFontManager* pFonts = TestFonts();
    Listener   parent;
    CCStrParag src;
    // Declared after parent and src because members are destroyed in reverse order: the view goes
    // before the source and the parent it was given.
    CCView     view {&src, NULL, NULL, 0};
};

// Paragraphs short enough to take one line each in the test window. The leading code does not
// count as characters, so "line" starts at 0 and the number at 5.
std::vector<std::string> Short(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; i++)
        v.push_back("\\G\\002line " + std::to_string(i) + " of it");
    return v;
}

TEST_F(GoToTest, AVisibleParagraphDoesNotScrollTheTopFlagDoes)
{
    Show(Short(40), 200);
    // Makes sure paragraph 5 is in sight; otherwise the call below would have to scroll and the
    // check on the top line would mean nothing.
    ASSERT_GT(view.GetBottomLine(), 5);
    EXPECT_TRUE(view.GoToParag(5, 0, FALSE));
    EXPECT_EQ(0, view.GetTopLine());
    EXPECT_EQ(5, view.GetCaret().nParagNo);
    EXPECT_EQ(std::vector<int>({VE_CARETPARAG}), parent.Take());
    // Already there: nothing changed, nothing raised.
    EXPECT_TRUE(view.GoToParag(5, 0, FALSE));
    EXPECT_TRUE(parent.Take().empty());
    // To the top: both events, even where the caret already stood.
    EXPECT_TRUE(view.GoToParag(5, 0, TRUE));
    EXPECT_EQ(5, TopParag());
    EXPECT_EQ(std::vector<int>({VE_CARETPARAG, VE_CARETWORD}), parent.Take());
    // Positions and words go by absolute character.
    EXPECT_TRUE(view.GoToPos(7, 5, FALSE));
    EXPECT_EQ(5, view.GetCaret().nAbsChNo);
    EXPECT_TRUE(view.GoToWord(9, 2, TRUE));
    EXPECT_EQ(9, TopParag());
    EXPECT_EQ(7, view.GetCaret().nAbsChNo);   // just after the second space of "line 9 of it"
}

TEST_F(GoToTest, ParagraphsOutOfRangeFail)
{
    Show(Short(10));
    int nTop = view.GetTopLine();
    EXPECT_FALSE(view.GoToParag(-1, 0, TRUE));
    EXPECT_TRUE(TakeReports().empty());
    // Ten paragraphs are numbered 0 to 9, so 10 is the first past the end. It leaves a report,
    // while -1 above fails silently.
    EXPECT_FALSE(view.GoToParag(10, 0, TRUE));
    EXPECT_TRUE(Reported(TakeReports(), "Paragraph number is out of range"));
    EXPECT_FALSE(view.GoToPos(12, 0, FALSE));
    EXPECT_EQ(nTop, view.GetTopLine());
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(GoToTest, AnAnchorLandsThirdFromTheTop)
{
    std::string s = "\\G\\002";
    // Sixty words wrap over several lines. The 31st carries anchor 9, written low byte first in
    // the code's first argument.
    for (int i = 0; i < 60; i++)
        s += i == 30 ? "\\x\\009\\000\\000\\000here " : "word ";
    std::vector<std::string> texts = Short(3);
    texts.push_back(s);
    Show(texts);
    ASSERT_TRUE(view.GoToAnchor(3, 9, TRUE, 2));
    CCVDataManager& dm = view.GetDataManager();
    int nAnchorLine = -1;
    CCVPos pos;
    ASSERT_TRUE(dm.FindAnchor(3, 9, &pos));
    // pos.nLineNo counts within paragraph 3; FindLine turns it into a line of the whole view,
    // comparable with GetTopLine.
    nAnchorLine = dm.FindLine(3, pos.nLineNo);
    EXPECT_EQ(view.GetTopLine() + 2, nAnchorLine);
    EXPECT_EQ(nAnchorLine, dm.FindLine(view.GetCaret()));
    EXPECT_EQ(0, view.GetCaret().nChNo);
    // Thirty words of five characters each, spaces included, come before the anchor: 30 * 5 = 150.
    // The codes are not counted.
    EXPECT_EQ(150, view.GetAnchorCh(3, 9));
    int nTop = view.GetTopLine();
    EXPECT_EQ(-1, view.GetAnchorCh(3, 8));
    EXPECT_EQ(nTop, view.GetTopLine()) << "the page stays where it was";
    EXPECT_FALSE(view.GoToAnchor(3, 8, TRUE, 2));
}

// A list that fills itself in steps.
class StepList : public CCSuperList {
public:
    explicit StepList(int nSteps) : nLeft(nSteps) {}
    LPCSTR GetItem(int i) override { return i < (int)items.size() ? items[i].c_str() : ""; }
    LPCSTR GetItemText(int i) override { return GetItem(i); }
    LPCSTR GetItemRaw(int i, int) override { return GetItem(i); }
    int    GetCount() override { return (int)items.size(); }
    // Empties the items but leaves nLeft alone, so the steps given to the constructor serve for
    // one fill.
    void   StartFillByValue(int n) override { items.clear(); nValue = n; }
    // Loads one item a step; FALSE once none is left.
    BOOL   FillStep() override
    {
        if (nLeft > 0) {
            items.push_back("\\G\\002item " + std::to_string(items.size()));
            nLeft--;
        }
        // Tells whether more is left after this step, so the call that loads the last item already
        // returns FALSE.
        return nLeft > 0;
    }
    WORD   GetFillProgress() override { return (WORD)(items.size() * 10); }
    std::vector<std::string> items;
    int nLeft;
    int nValue = -1;
};

// Keeps the fill events and drops others, such as caret events. This relies on VE_FILLEND lying
// between VE_FILLSTART and VE_FILLSTEP in value.
std::vector<int> FillEvents(std::vector<int> v)
{
    std::vector<int> r;
    for (int n : v)
        if (n >= VE_FILLSTART && n <= VE_FILLSTEP)
            r.push_back(n);
    return r;
}

TEST_F(GoToTest, TheListFillRaisesItsEventsInOrder)
{
    for (int nSteps : {1, 3}) {
        SCOPED_TRACE(nSteps);
        StepList list(nSteps);
        CCView v(&list, NULL, NULL, 0);
        ASSERT_TRUE(v.Create(CRect(0, 0, 316, 100), &parent, 6));
        v.AddInformWnd(&parent, 0xFFFF);
        parent.Take();
        v.StartFillByValue(5);
        EXPECT_EQ(5, list.nValue);
        EXPECT_EQ(std::vector<int>({VE_FILLSTART}), FillEvents(parent.Take()));
        // The start loads the first item; each tick the next, the last tick ends the fill.
        std::vector<int> expected;
        // For 3 steps the start loads item one, the first tick item two (VE_FILLSTEP) and the
        // second item three (VE_FILLEND, VE_FILLSTEP). For 1 step the loop adds nothing, and the
        // pair alone is expected.
        for (int i = 2; i < nSteps; i++)
            expected.push_back(VE_FILLSTEP);
        expected.push_back(VE_FILLEND);
        expected.push_back(VE_FILLSTEP);
        // Runs more ticks than the fill needs, so a timer still going after the end would add
        // events and fail the comparison.
        for (int i = 0; i < nSteps + 3; i++) {
            host::AdvanceClock(10);
            Pump();
        }
        EXPECT_EQ(expected, FillEvents(parent.Take())) << "the timer stops at the end";
        EXPECT_EQ(nSteps, (int)list.items.size());
        v.DestroyWindow();
    }
}


// Sorted keys, one paragraph each.
class Keys : public CCSuperList {
public:
    explicit Keys(int n)
    {
        for (int i = 0; i < n; i++) {
            char ach[16];
            // Zero padding makes text order agree with number order: key009 sorts before key010.
            sprintf(ach, "key%03d", i);
            items.push_back(ach);
        }
        nCount = n;
    }
    LPCSTR GetItem(int i) override { return items[i].c_str(); }
    LPCSTR GetItemText(int i) override { return i >= 0 && i < nCount ? items[i].c_str() : ""; }
    LPCSTR GetItemRaw(int i, int) override { return GetItemText(i); }
    std::vector<std::string> items;
};

TEST_F(GoToTest, ALinkedFieldFindsItsParagraph)
{
    Keys keys(60);
    CCListParag list(&keys);
    CCView v(&list, NULL, NULL, 0);
    v.SetHorzMargins(0, 0);
    v.SetVertMargins(0, 0);
    ASSERT_TRUE(v.Create(CRect(0, 0, 316, 200), &parent, 6));
    v.AddInformWnd(&parent, 0xFFFF);
    // The two fields differ in their third argument alone; the first is searched as text, the
    // second as a paragraph number.
    CCEdit text(0, 100, 0, 0, 1, 0, 2), number(0, 100, 3, 0, 1, 0, 2);
    ASSERT_TRUE(text.Create(0, CRect(0, 110, 200, 132), &parent, 7));
    ASSERT_TRUE(number.Create(0, CRect(0, 140, 200, 162), &parent, 8));
    // Makes the view the receiver of the fields' changes, which is how SetText below moves the
    // caret in v.
    text.AddInformWnd(&v, 1);
    number.AddInformWnd(&v, 1);
    auto Parag = [&] { return v.GetCaret().nParagNo; };
    // Hides the fixture's TopParag, which reads the member view and not this test's v.
    auto TopParag = [&] { return v.GetDataManager().GetLineInfo(v.GetTopLine()).nParagNo; };

    // Text: the first key that starts with the field's text comes to the top.
    struct Case { const char* pszText; int nParag; int nTop; };
    const Case texts[] = {
        {"key04", 40, 40},
        {"key0", 0, 0},
        {"key059", 59, 59},
        {"nothing", 59, 59},   // no key starts so: nothing moves
    };
    // Rows run in sequence without a reset, so "nothing" expects the place where "key059" left the
    // view.
    for (const Case& c : texts) {
        text.SetText(c.pszText);
        EXPECT_EQ(c.nParag, Parag()) << c.pszText;
        EXPECT_EQ(c.nTop, TopParag()) << c.pszText;
    }
    // A number counts from 1 (0 and 1 both the first); a visible paragraph is reached without
    // scrolling, one past the end not at all.
    v.GoToParag(10, 0, TRUE);
    // From top 10, "12" means paragraph 11, which is in sight, so the top stays. "30" means 29,
    // which is not, so it comes to the top. "61" would be paragraph 60 of 0 to 59, and the view
    // stays at 0.
    const Case numbers[] = {
        {"12", 11, 10},
        {"30", 29, 29},
        {"0", 0, 0},
        {"1", 0, 0},
        {"61", 0, 0},
    };
    for (const Case& c : numbers) {
        number.SetText(c.pszText);
        EXPECT_EQ(c.nParag, Parag()) << c.pszText;
        EXPECT_EQ(c.nTop, TopParag()) << c.pszText;
    }
    // While the view has the focus, the field's changes are not searched.
    v.SetFocus();
    // Without the focus this would go to paragraph 50; the caret stays at 0, where the last number
    // left it.
    text.SetText("key05");
    EXPECT_EQ(0, Parag());
    v.DestroyWindow();
}

} // namespace

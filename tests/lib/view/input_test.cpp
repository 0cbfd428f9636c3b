// The caret, the keys, the wheel and the mouse: where each key and click leaves the caret and the
// page, and the events they raise.
#include "viewtest.h"
#include "../../support/faults.h"
#include "../../support/helpfile.h"
#include "ccview.h"
#include "ccsprlst.h"
#include "ccstrpar.h"
#include "ccimage.h"
#include "ccsprscr.h"

#include <vector>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace input_test {

namespace {

// Hears the view's events.
class Listener : public CWnd {
public:
    Listener() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL); }
    ~Listener() override { DestroyWindow(); }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == CCM_VIEWEVENT) {
            anEvents.push_back((int)wParam);
            return 0;
        }
        if (msg == WM_NEXTDLGCTL)
            anNextCtl.push_back((int)wParam);
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<int> Take()
    {
        std::vector<int> v;
        v.swap(anEvents);
        return v;
    }
    std::vector<int> anEvents;
    std::vector<int> anNextCtl;
};

class InputTest : public testing::Test {
protected:
    void SetUp() override { host::UseVirtualClock(); }
    void TearDown() override
    {
        ReleaseCapture();
        for (UINT vk : {VK_CONTROL, VK_SHIFT, VK_MENU})
            if (GetKeyState(vk) < 0)
                host::InjectKeyUp(vk);
        Pump();
    }
    // A view 316 x nHeight at the parent's top-left; lines of the generated English font.
    void Show(std::vector<std::string> texts, int nHeight = 100)
    {
        for (const std::string& s : texts)
            src.AddParagraph(s.c_str());
        view.SetHorzMargins(0, 0);
        view.SetVertMargins(0, 0);
        ASSERT_TRUE(view.Create(CRect(0, 0, 316, nHeight), &parent, 5));
        view.AddInformWnd(&parent, 0xFFFF);
        view.SetFocus();
        Pump();
        parent.Take();
    }
    void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (view.m_hWnd && (msg.hwnd == view.m_hWnd || ::IsChild(view.m_hWnd, msg.hwnd))
                && view.PreTranslateMessage(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Keys pressed with the modifiers held.
    void Press(UINT vk, std::initializer_list<UINT> mods = {})
    {
        for (UINT m : mods)
            host::InjectKeyDown(m);
        host::InjectKey(vk);
        for (UINT m : mods)
            host::InjectKeyUp(m);
        Pump();
    }
    const CCViewCaret& Caret() { return view.GetCaret(); }
    const CCLineInfo& Line(int i) { return view.GetDataManager().GetLineInfo(i); }
    int CaretLine() { return view.GetDataManager().FindLine(Caret()); }
    // Puts the caret on a cached line and character.
    void PlaceCaret(int nLineIdx, int nCh)
    {
        const CCLineInfo& li = Line(nLineIdx);
        CCVPos pos(li.nParagNo, li.nLineNo, nCh);
        view.GetDataManager().LineToAbsPos(&pos);
        ASSERT_TRUE(view.GoToCaretPos(pos, FALSE));
        parent.Take();
    }

    CCFontManager* pFonts = TestFonts();
    Listener   parent;
    CCStrParag src;
    CCView     view {&src, NULL, NULL, 0};
};

std::string Words(int n)
{
    std::string s = "\\G\\002";
    for (int i = 0; i < n; i++)
        s += i % 2 ? "alpha " : "be ";
    return s;
}

TEST_F(InputTest, CharacterStepsAtLineEndsAndTextEnds)
{
    Show({Words(30), "\\G\\002last line"});
    ASSERT_GE(view.GetLineCount(), 2);
    // Before the trailing space of a wrapped line, Right goes to the next line's start.
    int n0 = Line(0).nCharCount;
    ASSERT_EQ(' ', Line(0).pCharInfo[n0 - 1].chCode);
    PlaceCaret(0, n0 - 1);
    Press(VK_RIGHT);
    EXPECT_EQ(1, CaretLine());
    EXPECT_EQ(0, Caret().nChNo);
    // Left at the very start of the text moves nothing and raises nothing.
    PlaceCaret(0, 0);
    Press(VK_LEFT);
    EXPECT_EQ(0, CaretLine());
    EXPECT_EQ(0, Caret().nChNo);
    EXPECT_TRUE(parent.Take().empty());
    // At the end of the last line Right stays.
    Press(VK_END, {VK_CONTROL});
    CCViewCaret end = Caret();
    parent.Take();
    Press(VK_RIGHT);
    EXPECT_EQ(end.nParagNo, Caret().nParagNo);
    EXPECT_EQ(end.nAbsChNo, Caret().nAbsChNo);
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(InputTest, RightToLeftArrowsRunTheOtherWay)
{
    Show({"abc def"});
    PlaceCaret(0, 0);
    Press(VK_RIGHT);
    EXPECT_EQ(0, Caret().nChNo) << "Right is back in right-to-left text";
    Press(VK_LEFT);
    EXPECT_EQ(1, Caret().nChNo);
    // The caret stands left of the first glyph's right edge.
    EXPECT_LT(Caret().ptCaret.x, 300);
    Press(VK_LEFT, {VK_CONTROL});
    EXPECT_EQ(4, Caret().nChNo) << "Ctrl+Left is a word forward";
    EXPECT_EQ(std::vector<int>({VE_CARETWORD}), parent.Take());
}

TEST_F(InputTest, WordStepsStopAtWordStarts)
{
    Show({"\\G\\002one two three", "\\G\\002next"});
    PlaceCaret(0, 1);
    Press(VK_RIGHT, {VK_CONTROL});
    EXPECT_EQ(4, Caret().nChNo);
    EXPECT_EQ(std::vector<int>({VE_CARETWORD}), parent.Take());
    Press(VK_RIGHT, {VK_CONTROL});
    EXPECT_EQ(8, Caret().nChNo);
    Press(VK_RIGHT, {VK_CONTROL});
    EXPECT_EQ(13, Caret().nChNo) << "the last word ends at the line end";
    Press(VK_LEFT, {VK_CONTROL});
    EXPECT_EQ(8, Caret().nChNo);
    Press(VK_LEFT, {VK_CONTROL});
    EXPECT_EQ(4, Caret().nChNo);
}

// Records of one size from a list, each a paragraph, as a list of fixed-size records gives them.
class Records : public CCSuperList {
public:
    Records(const std::string& bytes, size_t cbRecord)
    {
        for (size_t i = 0; i < bytes.size(); i += cbRecord)
            items.push_back(bytes.substr(i, cbRecord));
        nCount = (int)items.size();
    }
    LPCSTR GetItem(int i) override { return GetItemText(i); }
    LPCSTR GetItemText(int i) override { return i >= 0 && i < nCount ? items[size_t(i)].c_str() : ""; }
    LPCSTR GetItemRaw(int i, int) override { return GetItemText(i); }
    std::vector<std::string> items;
};

// A word step over the last character of a line, a space, goes on in the next line: on the last
// line of the text, shorter than the one it came from and without a space, it once went on
// stepping at that line's end for ever (right to left, Ctrl+Left: the view hung). Over lists of
// fixed-size records (77-201 bytes in all), every word step from every place of every line,
// both ways, ends, where the word ends; run in a child that a hang would not outlive.
TEST_F(InputTest, WordStepsEndOnAShorterLastLine)
{
    // Records that end with a space, then a last, shorter one without: 77 to 201 bytes.
    auto records = [](size_t cbRecord, int nRecords, const char* pszLast) {
        const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu ";
        std::string text;
        for (int i = 0; i < nRecords; i++)
            text += words.substr(size_t(i) % 7, cbRecord - 1) + " ";
        return text + pszLast;
    };
    struct Case {
        std::string text;
        size_t cbRecord;
    } cases[] = {
        {records(38, 2, "x"), 38},
        {records(40, 3, "xyz"), 40},
        {records(24, 5, "omega"), 24},
        {records(48, 4, "ab"), 48},
        {records(63, 3, "psi"), 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int r = faults::InChild(
            [&] {
                Records list_records(c.text, c.cbRecord);
                CCView list(&list_records, NULL, NULL, 0);
                list.SetHorzMargins(0, 0);
                list.SetVertMargins(0, 0);
                if (!list.Create(CRect(0, 0, 316, 100), &parent, 9))
                    return 2;
                // Every place of the lines laid out first; the steps lay the view out anew.
                CCVDataManager& dm = list.GetDataManager();
                std::vector<CCVPos> places;
                for (int nLine = 0; nLine < dm.GetLineCount(); nLine++)
                    for (int nCh = 0; nCh <= dm.GetLineInfo(nLine).nCharCount; nCh++) {
                        CCVPos pos(dm.GetLineInfo(nLine).nParagNo, dm.GetLineInfo(nLine).nLineNo, nCh);
                        dm.LineToAbsPos(&pos);
                        places.push_back(pos);
                    }
                for (const CCVPos& pos : places)
                    for (BOOL bLeft : {TRUE, FALSE}) {
                        if (!list.GoToCaretPos(pos, FALSE))
                            continue;
                        bLeft ? list.WordLeft() : list.WordRight();
                        // A step ends on a laid-out line, within it.
                        const CCViewCaret& caret = list.GetCaret();
                        int i = dm.FindLine(caret);
                        if (i < 0 || caret.nChNo < 0 || caret.nChNo > dm.GetLineInfo(i).nCharCount)
                            return 1;
                    }
                return 0;
            },
            [] {
                alarm(30);
                return true;
            });
        EXPECT_EQ(0, r) << "1: a step left the caret off its line; 2: no view; 142: the steps hung";
    }
    // Where it ends: the word of the shorter line is stepped over to that line's end.
    Show({"abc ", "xy"});
    PlaceCaret(0, 3);
    int r = faults::InChild([&] {
        Press(VK_LEFT, {VK_CONTROL});
        return CaretLine() == 1 && Caret().nChNo == 2 ? 0 : 1;
    }, [] {
        alarm(30);
        return true;
    });
    EXPECT_EQ(0, r) << "1: elsewhere than the end of \"xy\"; 142: the step hung";
}

TEST_F(InputTest, LinesAndPagesMoveThePageWhereTheTableSays)
{
    Show({Words(120), "\\G\\002end"}, 60);
    int nTop = view.GetTopLine(), nBottom = view.GetBottomLine();
    ASSERT_LT(nBottom, view.GetLineCount() - 1);
    // Down on the last visible line moves the page by one line and keeps the column.
    PlaceCaret(nBottom, 3);
    int x = Caret().ptCaret.x;
    Press(VK_DOWN);
    EXPECT_EQ(nBottom + 1, CaretLine());
    EXPECT_EQ(nBottom + 1, view.GetBottomLine());
    EXPECT_EQ(nTop + 1, view.GetTopLine());
    EXPECT_LE(abs(Caret().ptCaret.x - x), 6);
    // Up on the first visible line moves it back.
    PlaceCaret(view.GetTopLine(), 0);
    Press(VK_UP);
    EXPECT_EQ(nTop, view.GetTopLine());
    // Ctrl+End shows the last line with the caret at its end; PgDn there moves nothing.
    Press(VK_END, {VK_CONTROL});
    int nLast = view.GetLineCount() - 1;
    EXPECT_EQ(nLast, view.GetBottomLine());
    EXPECT_EQ(1, Caret().nParagNo);
    EXPECT_EQ(3, Caret().nChNo);
    int nTopAtEnd = view.GetTopLine();
    PlaceCaret(view.GetTopLine(), 2);
    Press(VK_NEXT);
    EXPECT_EQ(nTopAtEnd, view.GetTopLine());
    EXPECT_EQ(view.GetBottomLine(), CaretLine());
    // Ctrl+Home goes back to the top with the caret at the start.
    parent.Take();
    Press(VK_HOME, {VK_CONTROL});
    EXPECT_EQ(0, view.GetTopLine());
    EXPECT_EQ(0, Caret().nParagNo);
    EXPECT_EQ(0, Caret().nAbsChNo);
    EXPECT_EQ(std::vector<int>({VE_CARETPARAG, VE_CARETWORD}), parent.Take());
    // PgDn keeps one line of overlap.
    int nOldBottom = view.GetBottomLine();
    Press(VK_NEXT);
    EXPECT_EQ(nOldBottom, view.GetTopLine());
}

TEST_F(InputTest, CtrlArrowsStepTheBarByAParagraphAndPgUpStopsAtTheTop)
{
    Show(std::vector<std::string>(20, "\\G\\002a short paragraph"), 100);
    struct Case { UINT vk; int nParag; };
    const Case cases[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_UP, 0}, {VK_UP, 0}};
    for (const Case& c : cases) {
        Press(c.vk, {VK_CONTROL});
        EXPECT_EQ(c.nParag, view.GetScrollPos());
        EXPECT_EQ(c.nParag, Line(view.GetTopLine()).nParagNo);
        EXPECT_EQ(c.nParag, Caret().nParagNo);
        EXPECT_EQ(0, Caret().nAbsChNo);
    }
    // PgUp at the top of the text: the caret goes to the first line at its column.
    PlaceCaret(1, 4);
    int x = Caret().ptCaret.x;
    Press(VK_PRIOR);
    EXPECT_EQ(0, view.GetTopLine());
    EXPECT_EQ(0, CaretLine());
    EXPECT_EQ(x, Caret().ptCaret.x);
    Press(VK_NEXT);
    int nBottomParag = Line(view.GetBottomLine()).nParagNo;
    EXPECT_GT(Line(view.GetTopLine()).nParagNo, 0);
    Press(VK_PRIOR);
    EXPECT_EQ(0, Line(view.GetTopLine()).nParagNo);
    EXPECT_LT(Line(view.GetBottomLine()).nParagNo, nBottomParag);
}

TEST_F(InputTest, AltArrowsAndTheWheelScrollByLines)
{
    Show({Words(120), "\\G\\002end"}, 60);
    int nTop = view.GetTopLine();
    // Alt+Down comes as a system key: one line, the caret at the new last line's start.
    Press(VK_DOWN, {VK_MENU});
    EXPECT_EQ(nTop + 1, view.GetTopLine());
    Press(VK_UP, {VK_MENU});
    EXPECT_EQ(nTop, view.GetTopLine());
    EXPECT_EQ(view.GetTopLine(), CaretLine());
    EXPECT_EQ(0, Caret().nChNo);
    struct Case { int nDelta, nMoved; };
    const Case cases[] = {{-240, 2}, {60, 0}, {-119, 0}, {120, -1}, {-120, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDelta);
        int nBefore = view.GetTopLine();
        view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)c.nDelta), 0);
        EXPECT_EQ(nBefore + c.nMoved, view.GetTopLine());
    }
}

TEST_F(InputTest, ShiftExtendsTheSelectionAndFocusRaisesEvents)
{
    Show({"\\G\\002one two three", "\\G\\002next"});
    PlaceCaret(0, 0);
    Press(VK_RIGHT, {VK_SHIFT});
    Press(VK_RIGHT, {VK_SHIFT});
    int pf, cf, pt, ct;
    ASSERT_TRUE(view.GetSel(&pf, &cf, &pt, &ct));
    EXPECT_EQ(0, cf);
    EXPECT_EQ(2, ct);
    Press(VK_LEFT, {VK_SHIFT});
    ASSERT_TRUE(view.GetSel(&pf, &cf, &pt, &ct));
    EXPECT_EQ(1, ct);
    // A plain key ends the extension but keeps the selection shown.
    Press(VK_RIGHT);
    EXPECT_TRUE(view.GetSel(&pf, &cf, &pt, &ct));
    parent.Take();
    parent.SetFocus();
    view.SetFocus();
    Pump();
    EXPECT_EQ(std::vector<int>({VE_KILLFOCUS, VE_SETFOCUS}), parent.Take());
    // Tab asks the parent for the next control.
    Press(VK_TAB);
    EXPECT_EQ(std::vector<int>({0}), parent.anNextCtl);
}

TEST_F(InputTest, ReturnActivatesTheLinkAtTheCaret)
{
    Show({"\\G\\002\\k\\003\\000\\000\\000link\\E text"});
    view.UpdateWindow();
    PlaceCaret(0, 1);
    Press(VK_RETURN);
    EXPECT_EQ(std::vector<int>({VE_LINKDOWN, VE_LINKUP}), parent.Take());
    EXPECT_EQ(3, view.GetCurSense());
    PlaceCaret(0, 6);
    Press(VK_RETURN);
    EXPECT_TRUE(parent.Take().empty());
    view.EnableEnterSense(FALSE);
    PlaceCaret(0, 1);
    Press(VK_RETURN);
    EXPECT_TRUE(parent.Take().empty());
    // The caret's band in view coordinates.
    CPoint pt;
    int nHeight = 0;
    view.GetCaretPos(&pt, &nHeight);
    EXPECT_EQ(view.GetCaret().nHeight + 4, nHeight);
    EXPECT_EQ(view.GetCaret().ptCaret.y - 2, pt.y);
}

TEST_F(InputTest, ScrollBarCodes)
{
    Show(std::vector<std::string>(30, "\\G\\002a line"), 100);
    CCSuperScrollBar* pBar = view.GetScrollBar();
    ASSERT_NE(nullptr, pBar);
    parent.SetFocus();
    Pump();
    parent.Take();
    // End of scrolling changes nothing and raises nothing; a thumb position leaves the focus.
    view.SendMessage(CCM_SCROLL, SB_ENDSCROLL, (LPARAM)pBar);
    EXPECT_TRUE(parent.Take().empty());
    pBar->SetPos(6, TRUE, FALSE);
    view.SendMessage(CCM_SCROLL, SB_THUMBPOSITION, (LPARAM)pBar);
    EXPECT_EQ(6, Line(view.GetTopLine()).nParagNo);
    EXPECT_EQ(6, Caret().nParagNo);
    EXPECT_NE(view.m_hWnd, GetFocus());
    // The word number of a caret whose paragraph is no longer laid out is -1: a new word too.
    EXPECT_EQ(std::vector<int>({VE_CARETPARAG, VE_CARETWORD}), parent.Take());
    // A line step of the bar is a paragraph; it takes the focus.
    pBar->SetPos(7, TRUE, FALSE);
    view.SendMessage(CCM_SCROLL, SB_LINEDOWN, (LPARAM)pBar);
    Pump();
    EXPECT_EQ(7, Line(view.GetTopLine()).nParagNo);
    EXPECT_EQ(view.m_hWnd, GetFocus());
    // Another sender is not heard.
    view.SendMessage(CCM_SCROLL, SB_PAGEDOWN, (LPARAM)&parent);
    EXPECT_EQ(7, Line(view.GetTopLine()).nParagNo);
    view.SendMessage(CCM_SCROLL, SB_PAGEDOWN, (LPARAM)pBar);
    EXPECT_EQ(Caret().nParagNo, view.GetScrollPos());
    EXPECT_GT(Line(view.GetTopLine()).nParagNo, 7);
}

TEST_F(InputTest, APaintWithTransitionsEndsOnThePage)
{
    Show({"\\G\\002one page of text", "\\G\\002and a second line"});
    view.UpdateWindow();
    view.EnableTransition(TRUE);
    view.SetSel(0, 0, 0, 3);   // a change to show
    parent.SetFocus();         // no caret over the picture
    Pump();
    view.Invalidate(FALSE);
    DWORD dwStart = GetTickCount();
    view.UpdateWindow();
    EXPECT_GE(GetTickCount() - dwStart, 900u) << "a moving effect of one second";
    // What the inner window shows is the page as drawn directly.
    CWnd* pText = view.GetTextWnd();
    CRect rc;
    pText->GetClientRect(&rc);
    DibSurface mem(rc.Width(), rc.Height());
    view.DrawPage(&mem.dc);
    CClientDC dc(pText);
    host::Pixels shown;
    ASSERT_TRUE(host::ReadDC(dc.m_hDC, &shown));
    int nDiffer = 0;
    for (int y = 0; y < rc.Height(); y++)
        for (int x = 0; x < rc.Width(); x++)
            nDiffer += mem.At(x, y) != shown.At(x, y);
    EXPECT_EQ(0, nDiffer);
}

} // namespace

namespace {

// Mouse: a view over a link, an icon button and plain text.
class MouseTest : public InputTest {
protected:
    void ShowMouse(int nHeight = 100)
    {
        Solid(&icon, 16, 12, RGB(250, 150, 0));
        Solid(&iconDown, 16, 12, RGB(120, 60, 0));
        view.AddIcon(&icon, &iconDown);
        view.SetSense0Cursor(hLink);
        view.SetSense1Cursor(hIcon);
        Show({"\\G\\002go \\k\\004\\000\\000\\000here\\E \\W\\000\\000\\000\\000\\006\\000\\000 plain text"
              " that runs on and on over the lines of the view",
              Words(80)},
             nHeight);
        view.UpdateWindow();
        // The page on show registered its sensitive rectangles.
        Pump();
        ASSERT_TRUE(FindSense(0, &ptLink));
        ASSERT_TRUE(FindSense(1, &ptIcon));
        ptPlain = CPoint(250, ptLink.y);
    }
    static void Solid(CCImage* p, int cx, int cy, COLORREF clr)
    {
        p->Create(cx, cy, 24, 0);
        for (int y = 0; y < cy; y++)
            for (int x = 0; x < cx; x++)
                p->SetPixelColor(x, y, clr);
    }
    bool FindSense(int nWanted, CPoint* pt)
    {
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 300; x++) {
                int nKind, nId;
                if (view.GetDataManager().HitTestSense(x, y, &nKind, &nId) && nKind == nWanted) {
                    *pt = CPoint(x + 2, y + 2);
                    return true;
                }
            }
        return false;
    }
    // Mouse points in the view's client area (the view stands at the screen's top-left).
    void Move(CPoint pt) { host::InjectMouseMove(pt.x, pt.y); Pump(); }
    void Down(CPoint pt) { host::InjectMouseMove(pt.x, pt.y); host::InjectMouseDown(pt.x, pt.y); Pump(); }
    void Up(CPoint pt) { host::InjectMouseMove(pt.x, pt.y); host::InjectMouseUp(pt.x, pt.y); Pump(); }
    COLORREF ScreenAt(CPoint pt)
    {
        host::Pixels px;
        host::ReadScreen(&px);
        return px.At(pt.x, pt.y);
    }

    CCImage icon, iconDown;
    HCURSOR hLink = LoadCursor(NULL, IDC_HAND), hIcon = LoadCursor(NULL, IDC_IBEAM);
    CPoint ptLink, ptIcon, ptPlain;
};

// Only the events of the mouse, not those of the caret moving.
std::vector<int> MouseEvents(std::vector<int> v)
{
    std::vector<int> r;
    for (int n : v)
        if (n != VE_CARETPARAG && n != VE_CARETWORD)
            r.push_back(n);
    return r;
}

TEST_F(MouseTest, PressOnALinkAndReleaseElsewhere)
{
    ShowMouse();
    Move(ptLink);
    EXPECT_EQ(std::vector<int>({VE_LINKENTER}), parent.Take());
    Down(ptLink);
    EXPECT_EQ(std::vector<int>({VE_LINKDOWN, VE_LBUTTONDOWN}), MouseEvents(parent.Take()));
    EXPECT_EQ(4, view.GetCurSense());
    // Dragged off the link while the button is down: no hover events.
    Up(ptPlain);
    EXPECT_EQ(std::vector<int>({VE_LBUTTONUP}), MouseEvents(parent.Take()));
    EXPECT_EQ(4, view.GetCurSense());
    // Released over the link it was pressed on: the up event of the link too. (A second press
    // within the double-click time would be a double click.)
    host::AdvanceClock(1000);
    Down(ptLink);
    parent.Take();
    Up(ptLink);
    EXPECT_EQ(std::vector<int>({VE_LINKUP, VE_LBUTTONUP}), MouseEvents(parent.Take()));
    EXPECT_EQ(4, view.GetHitSense());
}

TEST_F(MouseTest, IconButtonsShowTheirPressedImage)
{
    ShowMouse();
    Move(ptIcon);
    parent.Take();
    Down(ptIcon);
    EXPECT_EQ(std::vector<int>({VE_ICONDOWN, VE_LBUTTONDOWN}), MouseEvents(parent.Take()));
    EXPECT_EQ(RGB(120, 60, 0), ScreenAt(ptIcon));
    Up(ptIcon);
    EXPECT_EQ(std::vector<int>({VE_ICONUP, VE_LBUTTONUP}), MouseEvents(parent.Take()));
    EXPECT_EQ(RGB(250, 150, 0), ScreenAt(ptIcon));
}

TEST_F(MouseTest, HoverEntersAndLeavesWithTheKindsCursor)
{
    ShowMouse();
    // The cursor a move chose shows from the next cursor request, which comes before the next
    // move: each point is visited twice, one pixel apart.
    auto hover = [&](CPoint pt) {
        Move(pt);
        Move(CPoint(pt.x + 1, pt.y));
    };
    hover(ptPlain);
    parent.Take();
    hover(ptLink);
    EXPECT_EQ(std::vector<int>({VE_LINKENTER}), parent.Take());
    EXPECT_EQ(hLink, GetCursor());
    // Straight from the link onto the icon button: only the button's enter event.
    hover(ptIcon);
    EXPECT_EQ(std::vector<int>({VE_ICONENTER}), parent.Take());
    EXPECT_EQ(hIcon, GetCursor());
    hover(ptPlain);
    EXPECT_EQ(std::vector<int>({VE_ICONLEAVE}), parent.Take());
    EXPECT_EQ(LoadCursor(NULL, IDC_ARROW), GetCursor());
    hover(CPoint(ptPlain.x + 5, ptPlain.y));
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(MouseTest, DraggingAboveScrollsALineATickAndExtendsTheSelection)
{
    ShowMouse(60);
    // Show the middle of the long paragraph, then drag from its first visible line upward.
    for (int i = 0; i < 6; i++)
        view.ScrollLineDown();
    view.UpdateWindow();
    int nTop = view.GetTopLine();
    ASSERT_GE(nTop, 3);
    Down(CPoint(100, 5));
    CCViewCaret start = Caret();
    Move(CPoint(100, -10));
    for (int i = 1; i <= 3; i++) {
        host::AdvanceClock(10);
        Pump();
        EXPECT_EQ(nTop - i, view.GetTopLine()) << "tick " << i;
    }
    CCVPos from, to;
    view.GetSel(&from, &to);
    EXPECT_EQ(start.nAbsChNo, to.nAbsChNo);
    EXPECT_LT(from, to);
    // Back inside, the timer stops.
    Move(CPoint(100, 20));
    int nNow = view.GetTopLine();
    host::AdvanceClock(50);
    Pump();
    EXPECT_EQ(nNow, view.GetTopLine());
    Up(CPoint(100, 20));
}

TEST_F(MouseTest, DoubleClicksSelectAWordThenTheLineWithinASecond)
{
    Show({"\\G\\002first second third", "\\G\\002next line"});
    view.EnableWordSelect(TRUE);
    PlaceCaret(0, 8);   // inside "second"
    struct Case { DWORD dwAfter; int nFrom, nTo; };
    const Case cases[] = {{5000, 6, 12}, {800, 0, 18}, {1200, 6, 12}, {999, 0, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwAfter);
        host::AdvanceClock(c.dwAfter);
        view.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 5));
        PlaceCaret(0, 8);
        CCVPos from, to;
        view.GetSel(&from, &to);
        EXPECT_EQ(c.nFrom, from.nAbsChNo);
        EXPECT_EQ(c.nTo, to.nAbsChNo);
    }
    // Without word selection a double click only raises its event.
    view.EnableWordSelect(FALSE);
    view.SelectAll(FALSE);
    parent.Take();
    view.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 5));
    EXPECT_EQ(std::vector<int>({VE_DBLCLK}), parent.Take());
    int pf, cf, pt, ct;
    EXPECT_FALSE(view.GetSel(&pf, &cf, &pt, &ct));
}

TEST_F(MouseTest, SelectAllKeepsPageAndCaretAndSetSelKeepsTheOrderGiven)
{
    Show({Words(120), "\\G\\002end of it"}, 60);
    for (int i = 0; i < 5; i++)
        view.ScrollLineDown();
    PlaceCaret(view.GetTopLine() + 1, 2);
    int nTop = view.GetTopLine();
    CCViewCaret caret = Caret();
    view.SelectAll(TRUE);
    EXPECT_EQ(nTop, view.GetTopLine());
    EXPECT_EQ(caret.nParagNo, Caret().nParagNo);
    EXPECT_EQ(caret.nAbsChNo, Caret().nAbsChNo);
    EXPECT_EQ(caret.ptCaret, Caret().ptCaret);
    int pf, cf, pt, ct;
    ASSERT_TRUE(view.GetSel(&pf, &cf, &pt, &ct));
    EXPECT_EQ(0, pf);
    EXPECT_EQ(0, cf);
    EXPECT_EQ(1, pt);
    EXPECT_EQ(9, ct);
    view.SelectAll(FALSE);
    EXPECT_FALSE(view.GetSel(&pf, &cf, &pt, &ct));
    // The earlier position is the caller's to give first.
    EXPECT_TRUE(view.SetSel(1, 6, 0, 10));
    ASSERT_TRUE(view.GetSel(&pf, &cf, &pt, &ct));
    EXPECT_EQ(1, pf);
    EXPECT_EQ(6, cf);
    EXPECT_EQ(0, pt);
    EXPECT_FALSE(view.SetSel(5, 0, 1, 0)) << "no paragraph 5";
    ASSERT_TRUE(view.GetSel(&pf, &cf, &pt, &ct));
    EXPECT_EQ(1, pf);
}

// A dialog with a button, the view and a button, in that tab order.
class ViewInDialog : public CDialog {
public:
    explicit ViewInDialog(CCParagraph* pSource) : CDialog(201), view(pSource, NULL, NULL, 0) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        view.Create(CRect(10, 40, 300, 150), this, 5);
        view.SetWindowPos(GetDlgItem(1001), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return TRUE;
    }
    CCView view;
};

// Tab leaves the view for the next control and Shift+Tab for the one before, one control a
// key, whether the view holds text or none: the view asks for the move itself, and the dialog
// manager must not make another.
TEST(ViewTab, TabMovesTheFocusOneControlInADialog)
{
    host::UseVirtualClock();
    TestFonts();
    for (bool bEmpty : {false, true}) {
        SCOPED_TRACE(bEmpty ? "empty" : "text");
        CCStrParag src;
        if (!bEmpty)
            src.AddParagraph("\\G\\002some words");
        ViewInDialog dlg(&src);
        std::vector<int> focused;
        auto Note = [&] { focused.push_back(::GetDlgCtrlID(::GetFocus())); };
        host::Script script;
        script.Do([&] { dlg.GetDlgItem(1001)->SetFocus(); });
        for (int i = 0; i < 4; i++)
            script.Key(VK_TAB).Wait(60).Do(Note);
        script.KeyDown(VK_SHIFT);
        for (int i = 0; i < 4; i++)
            script.Key(VK_TAB).Wait(60).Do(Note);
        script.KeyUp(VK_SHIFT).Do([&] { dlg.EndDialog(IDOK); }).End();
        host::StartScript(script);
        EXPECT_EQ(IDOK, dlg.DoModal());
        // The script must not outlive the test: a later loop would run out of its steps.
        helpfile::EndScript();
        EXPECT_EQ(std::vector<int>({5, 1002, 1001, 5, 1001, 1002, 5, 1001}), focused);
    }
}

} // namespace

} // namespace input_test

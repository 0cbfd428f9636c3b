// The caret, the keys, the wheel and the mouse: where each key and click leaves the caret and the
// page, and the events they raise.
#include "viewtest.h"
#include "ccview.h"
#include "ccstrpar.h"
#include "ccimage.h"

#include <vector>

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

} // namespace

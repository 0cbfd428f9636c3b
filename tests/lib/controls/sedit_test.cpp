// The edit engine: limit, undo, selection, clipboard, focus, numeric mode, scrolling, and typing
// right-to-left words key by key against the converter's shaping of the whole word.
#include <gtest/gtest.h>
#include <host.h>
#include "ccsedit.h"
#include "ccconvrt.h"
#include "ccfarsi.h"
#include "ccfntman.h"
#include "ccutils.h"
#include "zelk_tables.h"
#include "ctltest.h"
#include "../../support/persian.h"
#include "../../support/typing.h"
#include "../../support/window.h"

#include <memory>
#include <string>
#include <vector>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace sedit_test {

namespace {

// Backspace and Delete are tried on every fourth word typed.
const size_t kDeleteStep = 4;

// One keystroke as the keyboard gives it: the key's own virtual key, the US layout's character,
// the key going up.
void Type(CCSuperEdit& ed, UINT ch)
{
    UINT vk = (UINT)(VkKeyScanA((CHAR)ch) & 0xFF);
    ed.OnKeyDown(vk, 1, 0);
    ed.OnChar(ch, 1, 0);
    ed.OnKeyUp(vk, 1, 0);
}

void TypeString(CCSuperEdit& ed, const char* psz)
{
    for (; *psz; psz++)
        Type(ed, (BYTE)*psz);
}

// The engine's text in reading order without the blank that ended the word.
std::string Word(CCSuperEdit& ed)
{
    std::string s = ed.GetText(TRUE);
    if (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string Codes(const std::string& s)
{
    std::string out;
    for (unsigned char c : s)
        out += std::to_string(c) + " ";
    return out;
}

void PressKey(CCSuperEdit& ed, UINT vk)
{
    ed.OnKeyDown(vk, 1, 0);
    ed.OnKeyUp(vk, 1, 0);
}

// A key-down message as the message loop would hand it to PreTranslateMessage.
MSG KeyDown(HWND hwnd, WPARAM vk)
{
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return msg;
}

// A modifier held down for the life of the object, as the window manager sees it.
struct Held {
    explicit Held(UINT vk) : m_vk(vk) { host::InjectKeyDown(vk); Pump(); }
    ~Held() { host::InjectKeyUp(m_vk); Pump(); }
    UINT m_vk;
};

// Counts the engine's events by code.
class Listener : public CWnd {
public:
    Listener() { CreateEx(0, NULL, "", WS_POPUP, 0, 0, 1, 1, NULL, NULL); }
    ~Listener() override { DestroyWindow(); }
    std::vector<UINT> codes;

protected:
    afx_msg LRESULT OnEvent(WPARAM wParam, LPARAM)
    {
        codes.push_back((UINT)wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Listener, CWnd)
    ON_MESSAGE(CCM_SUPEREDITEVENT, OnEvent)
END_MESSAGE_MAP()

class SuperEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        parent.reset(new CWnd);
        parent->CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 60, NULL, NULL);
    }
    void TearDown() override
    {
        ed.reset();
        parent->DestroyWindow();
        parent.reset();
    }
    // An engine 100 pixels wide in the font of the keyboard language's display language.
    CCSuperEdit& Make(int nEncoding, int nKeyboard, int nMaxLength = 200, int nWidth = 100)
    {
        CCFontInfo fi;
        EXPECT_TRUE(g_pFontManager->GetFont(0, &fi, TRUE, nKeyboard == 0 || nKeyboard == 3 ? 2 : 0));
        ed.reset(new CCSuperEdit(fi.pFont, nMaxLength, nEncoding, nKeyboard, FALSE, TRUE));
        EXPECT_TRUE(ed->Create(0, CRect(0, 0, nWidth, 20), parent.get(), 300));
        return *ed;
    }
    std::string Text() { return ed->GetText(FALSE); }
    std::pair<int, int> Sel()
    {
        int s, e;
        ed->GetSel(s, e);
        return {s, e};
    }

    std::unique_ptr<CWnd> parent;
    std::unique_ptr<CCSuperEdit> ed;
};

// Runs of the text in a second font (a right-to-left name in a path): measured and drawn each in
// its font, on the line of the field's own (golden/sedit-runs.png), the caret placed by those
// widths; a change to the text ends them.
TEST_F(SuperEditTest, RunsInASecondFontUntilTheTextChanges)
{
    CCSuperEdit& e = Make(0, 0, 200, 160);
    CCFontInfo fiRun;
    ASSERT_TRUE(g_pFontManager->GetFont(0, &fiRun, TRUE, 0));
    char achGlyphs[64];
    const WCHAR awszName[] = {0x0628, 0x0631, 0x0646, 0x0627, 0x0645, 0x0647};   // "برنامه"
    ASSERT_TRUE(WideToGlyphs(awszName, 6, achGlyphs, sizeof(achGlyphs), 0, 0));
    const std::string strLatin = "C:\\", strTail = "\\Pirod";
    const std::string strText = strLatin + achGlyphs + strTail;
    const std::string strRuns = std::string(strLatin.size(), '0') + std::string(strlen(achGlyphs), '1') +
                                std::string(strTail.size(), '0');
    e.SetText(strText.c_str(), FALSE);
    int nPlain = e.PosX((int)strText.size()) - e.PosX(0);
    e.SetRuns(fiRun.pFont, strRuns.c_str());
    ASSERT_TRUE(e.HasRuns());
    CClientDC dc(&e);
    CCFontInfo fiField;
    ASSERT_TRUE(g_pFontManager->GetFont(0, &fiField, TRUE, 2));
    CFont* pOld = dc.SelectObject(fiField.pFont);
    int nLatin = dc.GetTextExtent(strLatin.c_str(), (int)strLatin.size()).cx;
    int nTail = dc.GetTextExtent(strTail.c_str(), (int)strTail.size()).cx;
    dc.SelectObject(fiRun.pFont);
    int nRun = dc.GetTextExtent(achGlyphs, (int)strlen(achGlyphs)).cx;
    dc.SelectObject(pOld);
    EXPECT_EQ(nLatin + nRun + nTail, e.PosX((int)strText.size()) - e.PosX(0));
    EXPECT_NE(nPlain, nLatin + nRun + nTail) << "the glyphs measure otherwise in the field's font";
    EXPECT_EQ(nLatin + nRun, e.PosX((int)(strLatin.size() + strlen(achGlyphs))) - e.PosX(0));
    e.SetSel(MAKELONG(0, 0), FALSE);
    Pump();
    ExpectGolden(&e, "sedit-runs");
    e.SetSelRange((int)strText.size(), (int)strText.size(), FALSE);
    Type(e, 'x');
    EXPECT_FALSE(e.HasRuns());
    EXPECT_EQ(strText + "x", Text());
    e.SetRuns(fiRun.pFont, "01");
    EXPECT_FALSE(e.HasRuns()) << "runs for another length of text are refused";
}

TEST_F(SuperEditTest, LimitCutsInsertionsWithAndWithoutSelection)
{
    CCSuperEdit& e = Make(0, 0, 6);   // five characters and the terminator
    e.SetText("abc", FALSE);
    e.ReplaceSel("xyz", FALSE);
    EXPECT_EQ("abcxy", Text());
    Type(e, 'q');
    EXPECT_EQ("abcxy", Text()) << "a full text takes no key";
    e.SetSelRange(1, 3, FALSE);
    Type(e, 'Q');
    EXPECT_EQ("aQxy", Text()) << "typing over a selection still replaces it";
    // An insertion cut to nothing changes nothing, not even the selection.
    e.SetText("abcde", FALSE);
    e.SetSelRange(1, 2, FALSE);
    e.ReplaceSel("XYZ", FALSE);
    EXPECT_EQ("abcde", Text());
    EXPECT_EQ(std::make_pair(1, 2), Sel());
}

TEST_F(SuperEditTest, UndoRestoresDeletionsAndRemovesTypedWord)
{
    CCSuperEdit& e = Make(0, 0);
    e.SetText("abcdef", FALSE);
    e.SetSelRange(2, 2, FALSE);
    for (int i = 0; i < 3; i++)
        PressKey(e, VK_DELETE);
    EXPECT_EQ("abf", Text());
    e.SendMessage(WM_SYSKEYDOWN, VK_BACK, 0);
    EXPECT_EQ("abcdef", Text());
    EXPECT_EQ(std::make_pair(2, 5), Sel());
    e.SendMessage(WM_SYSKEYDOWN, VK_BACK, 0);
    EXPECT_EQ("abf", Text()) << "a second undo deletes them again";

    // Backspaces run backwards: the removed text comes back in order.
    e.SetText("hello", FALSE);
    e.SetSelRange(5, 5, FALSE);
    Type(e, VK_BACK);
    Type(e, VK_BACK);
    EXPECT_EQ("hel", Text());
    e.SendMessage(WM_SYSKEYDOWN, VK_BACK, 0);
    EXPECT_EQ("hello", Text());

    CCSuperEdit& f = Make(0, 0);
    TypeString(f, "word");
    f.SendMessage(WM_SYSKEYDOWN, VK_BACK, 0);
    EXPECT_EQ("", Text());
}

TEST_F(SuperEditTest, TextIsReversedOnlyForRightToLeftKeyboards)
{
    for (int nKeyboard : {0, 1, 2, 3}) {
        SCOPED_TRACE(nKeyboard);
        CCSuperEdit& e = Make(0, nKeyboard);
        e.SetText("abc", FALSE);
        EXPECT_EQ("abc", std::string(e.GetText(FALSE)));
        EXPECT_EQ(nKeyboard == 1 || nKeyboard == 2 ? "cba" : "abc", std::string(e.GetText(TRUE)));
    }
}

TEST_F(SuperEditTest, SetSelOfEverythingAndOfTheEmptyEnd)
{
    CCSuperEdit& e = Make(0, 0);
    e.SetText("abcd", FALSE);
    e.SetSel(MAKELONG(0, 0xFFFF), FALSE);
    EXPECT_EQ(std::make_pair(0, 4), Sel());
    EXPECT_EQ(4, e.GetCaretPos());
    e.SetSel(MAKELONG(0xFFFF, 0xFFFF), FALSE);
    EXPECT_EQ(std::make_pair(4, 4), Sel());
    // The caret flag puts the caret at the other end.
    e.SetSel(MAKELONG(3, 1), TRUE);
    EXPECT_EQ(std::make_pair(1, 3), Sel());
    EXPECT_EQ(1, e.GetCaretPos());
}

TEST_F(SuperEditTest, PasteTrimsBlanksAndLeavesCaretBeforeTheText)
{
    CCSuperEdit& e = Make(0, 0);
    e.SetText("[]", FALSE);
    ASSERT_TRUE(CopyTextToClipboard(parent.get(), "  pasted  "));
    e.SetSelRange(1, 1, FALSE);
    e.Paste();
    EXPECT_EQ("[pasted]", Text());
    EXPECT_EQ(std::make_pair(1, 1), Sel());
    // Ctrl+V through the message loop's pre-translation.
    e.SetText("", FALSE);
    Held ctrl(VK_CONTROL);
    MSG msg = KeyDown(e.m_hWnd, 'V');
    EXPECT_TRUE(e.PreTranslateMessage(&msg));
    EXPECT_EQ("pasted", Text());
}

TEST_F(SuperEditTest, CopyGivesReadingOrderOfRightToLeftText)
{
    CCSuperEdit& e = Make(0, 1);
    e.SetText("cba", FALSE);
    e.SetSelRange(0, 3, FALSE);
    e.Copy();
    char* psz = nullptr;
    ASSERT_TRUE(PasteTextFromClipboard(parent.get(), &psz, 100, 0, TRUE));
    EXPECT_STREQ("abc", psz);
    delete[] psz;
}

TEST_F(SuperEditTest, FocusByTabSelectsAllByMouseKeepsCaret)
{
    CCSuperEdit& e = Make(0, 0);
    e.SetText("abcd", FALSE);
    e.SetSelRange(2, 2, FALSE);
    {
        Held tab(VK_TAB);
        e.SetFocus();
    }
    EXPECT_EQ(std::make_pair(0, 4), Sel());
    parent->SetFocus();
    e.SetSelRange(2, 2, FALSE);
    e.SetFocus();
    EXPECT_EQ(std::make_pair(2, 2), Sel());
    // A click puts the caret at the nearest boundary.
    parent->SetFocus();
    CRect rc;
    e.GetWindowRect(&rc);
    host::InjectClick(rc.left + e.PosX(1), rc.top + 5);
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), &e);
    EXPECT_EQ(std::make_pair(1, 1), Sel());
}

TEST_F(SuperEditTest, DoubleClickSelectsAWordAndDragPastTheEdgeStepsTen)
{
    CCSuperEdit& e = Make(0, 0, 200, 100);
    e.SetText("ab cd", FALSE);
    struct Case { int nCaret, nStart, nEnd; };
    for (const Case& c : {Case{4, 3, 5}, Case{3, 0, 3}, Case{1, 0, 3}}) {
        SCOPED_TRACE(c.nCaret);
        e.SetSelRange(c.nCaret, c.nCaret, FALSE);
        e.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(e.GetCaretX(), 5));
        EXPECT_EQ(std::make_pair(c.nStart, c.nEnd), Sel());
    }
    e.SetText(std::string(60, 'x').c_str(), FALSE);
    e.SetSelRange(45, 45, FALSE);
    e.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((WORD)(short)-5, 5));
    EXPECT_EQ(std::make_pair(35, 45), Sel());
    e.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((WORD)(short)-5, 5));
    EXPECT_EQ(std::make_pair(25, 45), Sel());
    EXPECT_EQ(25, e.GetCaretPos());
    // An empty text: a click puts the caret at 0 and a drag does nothing.
    e.SetText("", FALSE);
    EXPECT_EQ(0, e.CharFromPos(50));
    e.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    EXPECT_EQ(std::make_pair(0, 0), Sel());
}

TEST_F(SuperEditTest, NumericModeTakesDigitsAndItsSigns)
{
    CCSuperEdit& e = Make(0, 3);
    TypeString(e, "1a#$%'.b2Z");
    EXPECT_EQ("1#$%'.2", Text());
    CCSuperEdit& g = Make(1, 3);
    TypeString(g, "40x");
    std::string want = {(char)EditTables::abyDigits[4], (char)EditTables::abyDigits[0]};
    EXPECT_EQ(want, Text());
    Type(g, VK_BACK);
    EXPECT_EQ(want.substr(0, 1), Text());

    // Keyboard state 3: its digit keys give the shifted symbols, and those are the digits; the
    // plain figures are not.
    CCSuperEdit& h = Make(1, 3);
    int nOldState = g_Farsi.GetKeyState();
    g_Farsi.SetKeyState(3);
    TypeString(h, "!)(12x");
    g_Farsi.SetKeyState(nOldState);
    EXPECT_EQ(std::string({(char)EditTables::abyDigits[1], (char)EditTables::abyDigits[0],
                           (char)EditTables::abyDigits[9]}), Text());
}

TEST_F(SuperEditTest, ControlWithALetterTypesNothing)
{
    CCSuperEdit& e = Make(0, 0);
    {
        Held ctrl(VK_CONTROL);
        Type(e, 'a');
    }
    Type(e, 'b');
    EXPECT_EQ("b", Text());
}

TEST_F(SuperEditTest, ChangeEventComesAtKeyUpOnlyWhenTextDiffers)
{
    Listener l;
    CCSuperEdit& e = Make(0, 0);
    e.AddInformWnd(&l, 0xFFFF);
    Type(e, 'a');
    PressKey(e, VK_LEFT);
    EXPECT_EQ(std::vector<UINT>{1}, l.codes);
}

TEST_F(SuperEditTest, CaretPastTheEdgeScrollsAThirdOfTheWidth)
{
    CCSuperEdit& e = Make(0, 0, 200, 100);
    e.SetText("the quick brown fox jumps over the lazy dog", FALSE);
    PressKey(e, VK_HOME);
    EXPECT_EQ(0, e.GetCaretX());
    int nAve;
    {
        CClientDC dc(&e);
        CCFontInfo fi;
        g_pFontManager->GetFont(0, &fi, FALSE, 2);
        CFont* pOld = dc.SelectObject(fi.pFont);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        nAve = tm.tmAveCharWidth;
        dc.SelectObject(pOld);
    }
    const int nThird = ((100 / nAve) / 3) * nAve;
    int nSteps = 0;
    while (e.GetCaretX() + e.PosX(e.GetCaretPos() + 1) - e.GetCaretX() <= 100) {
        PressKey(e, VK_RIGHT);
        ASSERT_LT(++nSteps, 100);
    }
    PressKey(e, VK_RIGHT);
    EXPECT_EQ(100 - nThird, e.GetCaretX()) << "the caret lands a third of the width from the edge";
    PressKey(e, VK_END);
    EXPECT_EQ(100, e.GetCaretX()) << "the end of the text meets the right edge";
    PressKey(e, VK_HOME);
    EXPECT_EQ(0, e.GetCaretX());
    EXPECT_EQ(0, e.PosX(0));
}

TEST_F(SuperEditTest, RightToLeftLettersGrowLeftwardDigitsRunLeftToRight)
{
    const chart::Chart& chart = typing::Chart();
    CCSuperEdit& e = Make(1, 1);
    BYTE byBeh = (BYTE)chart.Get("beh").keys1[0], byMeem = (BYTE)chart.Get("meem").keys1[0];
    Type(e, byBeh);
    Type(e, byMeem);
    EXPECT_EQ(0, e.GetCaretPos());
    Type(e, ' ');   // the blank ends the word and gives its last letter its end form
    std::string s = Word(e);
    ASSERT_EQ(2u, s.size());
    EXPECT_EQ(chart.Get("beh").E1Form(chart::Ini), (BYTE)s[0]);
    EXPECT_EQ(chart.Get("meem").E1Form(chart::Fin), (BYTE)s[1]) << "the second letter left of the first";
    e.SetText("", FALSE);
    Type(e, '1');
    Type(e, '2');
    EXPECT_EQ(std::string({(char)EditTables::abyDigits[1], (char)EditTables::abyDigits[2]}), Text());
}

// Every typable word of the list, typed key by key into engines of both encodings in keyboard
// language 1, reads back (reading order) as the converter's text of the word, and its glyphs as
// the converter's display shaping (code 52) of that text and as the chart's shaping of the whole
// word. Then Backspace and Delete take one letter off each side of the middle, and what is left
// is shaped as the whole shorter word.
// The parameter is the shard of the word list (typing::kWordShards).
class SuperEditEveryWord : public SuperEditTest, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Shards, SuperEditEveryWord, testing::Range(0, typing::kWordShards));

TEST_P(SuperEditEveryWord, TypingGivesTheTextAndGlyphsOfTheWholeWord)
{
    size_t nAll = 0;
    std::vector<typing::Word> words = typing::TypableWords(false, GetParam(), typing::kWordStride, &nAll);
    ASSERT_GT(nAll, 300000u) << "the word list is " << typing::kWordList;
    const chart::Chart& chart = typing::Chart();
    CCFontInfo fi;
    ASSERT_TRUE(g_pFontManager->GetFont(0, &fi, TRUE, 0));
    CCSuperEdit glyphs(fi.pFont, 200, 1, 1, FALSE, TRUE), text(fi.pFont, 200, 0, 1, FALSE, TRUE);
    // A hidden parent: nothing is painted while the words are typed.
    TestWindow hidden;
    ASSERT_TRUE(glyphs.Create(0, CRect(0, 0, 2000, 20), &hidden, 301));
    ASSERT_TRUE(text.Create(0, CRect(0, 0, 2000, 20), &hidden, 302));
    auto Shaped = [&](const std::vector<int>& rows) {
        std::string s;
        for (int g : chart::ShapeRows(chart, rows))
            s += (char)g;
        return s;
    };
    // The rows' code page 1256 text through the converter: the text encoding (code 1), and its
    // glyphs for display (code 52).
    auto Converted = [&](const std::vector<int>& rows, std::string* pGlyphs) {
        std::string cp;
        for (int r : rows)
            cp += (char)chart.Rows()[r].cp1256;
        char achText[256], achGlyphs[256];
        g_Convert.Convert(cp.c_str(), achText, 1, 0, 0, 0, sizeof(achText));
        g_Convert.Convert(achText, achGlyphs, 52, 0, 0, 0, sizeof(achGlyphs));
        *pGlyphs = achGlyphs;
        return std::string(achText);
    };
    int nWrong = 0, nWrongChart = 0, nWrongText = 0, nWrongDelete = 0;
    size_t nTyped = 0;
    for (size_t k = 0; k < words.size(); k++) {
        const typing::Word& w = words[k];
        const size_t n = GetParam() + k * typing::kWordStride;   // the word's place in the list
        nTyped++;
        glyphs.SetText("", FALSE);
        text.SetText("", FALSE);
        for (int k : w.keys)
            Type(glyphs, (BYTE)k);
        for (int k : w.letterKeys)
            Type(text, (BYTE)k);
        // The blank that ends the word gives its last letter the end form.
        Type(glyphs, ' ');
        Type(text, ' ');
        std::string strGlyphs, strText = Converted(w.rows, &strGlyphs);
        if (Word(text) != strText && ++nWrongText <= 10)
            ADD_FAILURE() << w.strUtf8 << ": text " << Codes(Word(text)) << "want " << Codes(strText);
        if (Word(glyphs) != strGlyphs && ++nWrong <= 10)
            ADD_FAILURE() << w.strUtf8 << ": glyphs " << Codes(Word(glyphs)) << "converter " << Codes(strGlyphs);
        if (Word(glyphs) != Shaped(w.rows) && ++nWrongChart <= 10)
            ADD_FAILURE() << w.strUtf8 << ": glyphs " << Codes(Word(glyphs)) << "chart " << Codes(Shaped(w.rows));
        // Backspace at the caret (left of the word) takes the word's last letter, which stands
        // right of it; Delete with the caret right of the last letter takes it from the left. The
        // letter before it takes its end form either way. A lam-alef glyph stands for two rows.
        if (w.keys.size() != w.rows.size() || w.rows.size() < 2 || n % kDeleteStep != 0)
            continue;
        std::vector<int> rest(w.rows.begin(), w.rows.end() - 1);
        std::string strRest;
        Converted(rest, &strRest);
        for (UINT vk : {(UINT)VK_BACK, (UINT)VK_DELETE}) {
            glyphs.SetText("", FALSE);
            for (int k : w.keys)
                Type(glyphs, (BYTE)k);
            glyphs.SetSelRange(vk == VK_BACK ? 0 : 1, vk == VK_BACK ? 0 : 1, FALSE);
            if (vk == VK_BACK)
                Type(glyphs, VK_BACK);
            else
                PressKey(glyphs, VK_DELETE);
            Type(glyphs, ' ');
            if (Word(glyphs) != strRest && ++nWrongDelete <= 10)
                ADD_FAILURE() << w.strUtf8 << (vk == VK_BACK ? ": Backspace " : ": Delete ")
                              << Codes(Word(glyphs)) << "want " << Codes(strRest);
        }
    }
    EXPECT_EQ(0, nWrongText) << "of " << nTyped;
    EXPECT_EQ(0, nWrong) << "of " << nTyped;
    EXPECT_EQ(0, nWrongChart) << "of " << nTyped;
    EXPECT_EQ(0, nWrongDelete);
}

} // namespace

// A right-to-left engine made again for the Latin keyboard lays a short text from its left edge,
// not from where the right-to-left caret stood.
TEST_F(SuperEditTest, AnEngineTurnedToLeftToRightStartsItsTextAtTheLeft)
{
    CCSuperEdit& e = Make(0, 1, 200, 110);
    EXPECT_EQ(110, e.GetCaretX());
    e.SetKeyboardLanguage(0);
    e.SetText("Zelk", FALSE);
    e.SetSel(MAKELONG(0, 0), FALSE);
    EXPECT_EQ(0, e.GetCaretX());
    e.SetSel(MAKELONG(4, 4), FALSE);
    EXPECT_GT(e.GetCaretX(), 0);
    EXPECT_LT(e.GetCaretX(), 60);
}

// New widths (another font, a password character) lay the text out again from its edge: a
// text shorter than the field starts at its left edge, or ends at its right edge in right-to-left
// layout, with the caret at the same character; not where the caret's x under the old widths
// would put it. A pooled field goes so from one item's font to the next's.
TEST_F(SuperEditTest, NewWidthsLayTheTextFromItsEdgeAgain)
{
    struct Case { const char* name; int nKeyboard; bool bFont; };
    const Case cases[] = {
        {"another font, left to right", 0, true},
        {"another font, right to left", 1, true},
        {"a password character, left to right", 0, false},
        {"a password character, right to left", 1, false},
    };
    CCFontInfo fiOther;
    ASSERT_TRUE(g_pFontManager->GetFont(1, &fiOther, TRUE, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCSuperEdit& e = Make(c.nKeyboard == 0 ? 0 : 1, c.nKeyboard, 200, 200);
        auto ExpectAtTheEdge = [&] {
            if (c.nKeyboard == 0)
                EXPECT_EQ(0, e.PosX(0));
            else
                EXPECT_EQ(200, e.PosX(e.GetTextLength()));
        };
        e.SetText("Zelk Al-Pirod", FALSE);
        e.SetSel(MAKELONG(4, 4), FALSE);
        ExpectAtTheEdge();
        if (c.bFont)
            e.SetFont(fiOther.pFont, TRUE);
        else
            e.SetPasswordChar('*');
        EXPECT_EQ(4, e.GetCaretPos());
        ExpectAtTheEdge();
        e.SetText("1.3", FALSE);
        ExpectAtTheEdge();
    }
}

// A field taller than its font shows its line in the middle, caret and selection alike, in the
// Latin and the right-to-left fonts: the same ink as in a field exactly the font's height,
// moved down by half the room left over. A field no taller than its font starts at its top.
TEST_F(SuperEditTest, TheLineStandsInTheMiddleOfATallField)
{
    struct Case { const char* name; int nFont, nLang, nEncoding, nKeyboard; std::string text; };
    const Case cases[] = {
        {"Latin", 0, 2, 0, 0, "Zelk Setup"},
        {"right to left", 1, 0, 1, 1, persian::ScreenGlyphs("محل نصب برنامه")},
    };
    for (const Case& c : cases) {
        CCFontInfo fi;
        ASSERT_TRUE(g_pFontManager->GetFont(c.nFont, &fi, TRUE, c.nLang));
        int nCell = 0;
        {
            CClientDC dc(parent.get());
            CFont* pOld = dc.SelectObject(fi.pFont);
            TEXTMETRIC tm;
            dc.GetTextMetrics(&tm);
            nCell = tm.tmHeight;
            dc.SelectObject(pOld);
        }
        ASSERT_GT(nCell, 4);
        // The ink of the text in an engine of the given height: its first and last rows.
        auto InkRowsAt = [&](int nHeight, bool bFocus) {
            ed.reset(new CCSuperEdit(fi.pFont, 200, c.nEncoding, c.nKeyboard, FALSE, TRUE));
            EXPECT_TRUE(ed->Create(0, CRect(0, 0, 200, nHeight), parent.get(), 300));
            ed->SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
            ed->SetText(c.text.c_str(), FALSE);
            if (bFocus)
                ed->SetFocus();
            ed->Invalidate();
            ed->UpdateWindow();
            Pump();
            host::Pixels px = ReadClient(ed.get());
            int nFirst = -1, nLast = -1;
            for (int y = 0; y < px.cy; y++)
                for (int x = 0; x < px.cx; x++)
                    if (px.At(x, y) != 0xFFFFFF) {
                        if (nFirst < 0)
                            nFirst = y;
                        nLast = y;
                        break;
                    }
            return std::make_pair(nFirst, nLast);
        };
        auto base = InkRowsAt(nCell, false);
        ASSERT_GE(base.first, 0) << c.name;
        for (int nExtra : {-3, 0, 1, 2, 9, 30}) {
            SCOPED_TRACE(std::string(c.name) + ", field " + std::to_string(nExtra) + " taller than the font");
            int nShift = nExtra > 0 ? nExtra / 2 : 0;
            auto ink = InkRowsAt(nCell + nExtra, false);
            if (nExtra >= 0) {
                EXPECT_EQ(base.first + nShift, ink.first);
                EXPECT_EQ(base.second + nShift, ink.second);
            } else {
                EXPECT_EQ(base.first, ink.first) << "a short field keeps the line's top";
            }
            InkRowsAt(nCell + nExtra, true);
            POINT pt;
            ASSERT_TRUE(::GetCaretPos(&pt));
            EXPECT_EQ(nShift, pt.y) << "the caret stands beside the text";
        }
    }
}

} // namespace sedit_test

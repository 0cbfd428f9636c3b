// The EDIT control: typing, selection, limits, the clipboard, undo and notifications.
#include "ctl_fixture.h"

namespace {

struct Edit : ControlTest {
    HWND hwndEdit = nullptr;
    void SetUp() override
    {
        // The base must run first: Make needs the parent window it creates.
        ControlTest::SetUp();
        hwndEdit = Make("EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, 10, 10, 150, 20, 20);
        // Drops what creation sent, so Codes starts from nothing in each test.
        Take();
    }
    std::string Text()
    {
        char sz[256];
        GetWindowTextA(hwndEdit, sz, sizeof(sz));
        return sz;
    }
    std::pair<DWORD, DWORD> Sel()
    {
        // 99 is no position these tests expect, so an EM_GETSEL that writes nothing shows up as a
        // failure.
        DWORD a = 99, b = 99;
        SendMessageA(hwndEdit, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
        return {a, b};
    }
    // Queues the modifier, the key and the release in that order and pumps once, so the key is
    // handled with the modifier down. A further modifier can be held around the call, as Shift is
    // for Shift+Ctrl+Left.
    void Chord(UINT vkMod, UINT vk)
    {
        host::InjectKeyDown(vkMod);
        host::InjectKey(vk);
        host::InjectKeyUp(vkMod);
        Pump();
    }
    // The EN_* codes the parent got from the edit.
    std::vector<UINT> Codes()
    {
        // Empties the parent's whole record, so each call returns only the codes since the last
        // Take or Codes; other controls' messages are dropped as well.
        std::vector<UINT> v;
        for (const Sent& s : Take({WM_COMMAND}))
            if ((HWND)s.lParam == hwndEdit) {
                // 20 is the id SetUp gives the edit; WM_COMMAND has it in the low word and the
                // code in the high word.
                EXPECT_EQ(LOWORD(s.wParam), 20);
                v.push_back(HIWORD(s.wParam));
            }
        return v;
    }
};

TEST_F(Edit, TypingChangesTextAndNotifiesUpdateThenChange)
{
    EXPECT_EQ(SendMessageA(hwndEdit, WM_GETDLGCODE, 0, 0), 0x89) << "chars, arrows, has-set-sel";
    Click(hwndEdit, 5, 5);
    EXPECT_EQ(GetFocus(), hwndEdit);
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_SETFOCUS}));
    Type("Hi there");
    EXPECT_EQ(Text(), "Hi there");
    std::vector<UINT> v = Codes();
    // Eight characters with two notifications each, EN_UPDATE before EN_CHANGE.
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[0], (UINT)EN_UPDATE);
    EXPECT_EQ(v[1], (UINT)EN_CHANGE);
    EXPECT_EQ(Sel(), std::make_pair(8u, 8u));
    // Back over the word with Shift+Ctrl+Left, then type over the selection.
    host::InjectKeyDown(VK_SHIFT);
    // Ctrl+Left goes from 8 to the start of "there" at 3, and the Shift still held makes that a
    // selection.
    Chord(VK_CONTROL, VK_LEFT);
    host::InjectKeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(Sel(), std::make_pair(3u, 8u));
    Type("you");
    EXPECT_EQ(Text(), "Hi you");
    // Backspace takes the "u" at the end, Home goes to the front and Delete takes the "H", so "Hi
    // you" becomes "i yo".
    host::InjectKey(VK_BACK);
    host::InjectKey(VK_HOME);
    host::InjectKey(VK_DELETE);
    Pump();
    EXPECT_EQ(Text(), "i yo");
    // Taking the focus away sends EN_KILLFOCUS after the notifications of the edits above, so it
    // has to be the last code.
    SetFocus(m_hwndParent);
    v = Codes();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), (UINT)EN_KILLFOCUS);
    EXPECT_TRUE(SendMessageA(hwndEdit, EM_GETMODIFY, 0, 0));
}

TEST_F(Edit, SelectionMessages)
{
    SetWindowTextA(hwndEdit, "abcdef");
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE})) << "a single-line edit reports WM_SETTEXT";
    EXPECT_EQ(Sel(), std::make_pair(0u, 0u));
    // The text is 6 long. Reversed ends come back in order (4, 2 gives 2, 4), an end of -1 or past
    // the text becomes 6, and a start of -1 leaves an empty selection, here at 6 after the 2 to 6
    // of the case before.
    struct Case {
        int nStart, nEnd;
        DWORD dwStart, dwEnd;
    } cases[] = {{1, 3, 1, 3}, {4, 2, 2, 4}, {0, -1, 0, 6}, {2, 100, 2, 6}, {-1, 0, 6, 6}};
    for (const Case& c : cases) {
        SendMessageA(hwndEdit, EM_SETSEL, (WPARAM)c.nStart, (LPARAM)c.nEnd);
        EXPECT_EQ(Sel(), std::make_pair(c.dwStart, c.dwEnd)) << c.nStart << "," << c.nEnd;
    }
    // With null pointers the result still comes back packed, start in the low word and end in the
    // high word.
    EXPECT_EQ(SendMessageA(hwndEdit, EM_GETSEL, 0, 0), MAKELONG(6, 6));
    EXPECT_EQ(Codes().size(), 0u) << "selection alone is not a change";
    SendMessageA(hwndEdit, EM_SETSEL, 2, 4);
    // "XYZ" replaces "cd" at 2, which leaves the caret at 2 + 3 = 5. TRUE makes the replacement
    // one that EM_UNDO can take back.
    SendMessageA(hwndEdit, EM_REPLACESEL, TRUE, (LPARAM)"XYZ");
    EXPECT_EQ(Text(), "abXYZef");
    EXPECT_EQ(Sel(), std::make_pair(5u, 5u));
    EXPECT_TRUE(SendMessageA(hwndEdit, EM_CANUNDO, 0, 0));
    SendMessageA(hwndEdit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(), "abcdef");
    // There is one level of undo, and undoing swaps the states, so a second EM_UNDO brings the
    // replacement back.
    SendMessageA(hwndEdit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(), "abXYZef") << "undoing the undo";
}

TEST_F(Edit, TheLimitCutsInputAndReportsIt)
{
    SendMessageA(hwndEdit, EM_LIMITTEXT, 3, 0);
    SetFocus(hwndEdit);
    // Forgets the EN_SETFOCUS that SetFocus has just caused.
    Take();
    // The first three characters go in; the fourth is refused and reported with EN_MAXTEXT.
    Type("abcd");
    EXPECT_EQ(Text(), "abc");
    std::vector<UINT> v = Codes();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), (UINT)EN_MAXTEXT);
    SendMessageA(hwndEdit, EM_SETSEL, 1, 1);
    // The text already has its 3 characters, so nothing goes in and the caret stays at 1. That is
    // why the same insertion gives "axyzbc" once the limit is lifted.
    SendMessageA(hwndEdit, EM_REPLACESEL, FALSE, (LPARAM)"xyz");
    EXPECT_EQ(Text(), "abc");
    SendMessageA(hwndEdit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(hwndEdit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << "0 lifts the limit";
    SendMessageA(hwndEdit, EM_LIMITTEXT, (WPARAM)-1, 0);
    SendMessageA(hwndEdit, EM_REPLACESEL, FALSE, (LPARAM)"xyz");
    EXPECT_EQ(Text(), "axyzbc");
    // Without ES_AUTOHSCROLL the text must fit the width.
    HWND hwndNarrow = Make("EDIT", "", 0, 10, 40, 30, 20, 21);
    // A single-line edit takes as much as fits, where a multi-line one refuses the whole
    // insertion. The bounds are loose because the exact count depends on the font.
    SendMessageA(hwndNarrow, EM_REPLACESEL, FALSE, (LPARAM)"a long text that does not fit");
    char sz[64];
    GetWindowTextA(hwndNarrow, sz, sizeof(sz));
    EXPECT_LT(strlen(sz), 10u);
    EXPECT_GT(strlen(sz), 0u);
}

// The limit holds for what is typed or replaced, not for WM_SETTEXT.
TEST_F(Edit, SetTextIsNotCutToTheLimit)
{
    SendMessageA(hwndEdit, EM_LIMITTEXT, 3, 0);
    SetWindowTextA(hwndEdit, "abcdef");
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(SendMessageA(hwndEdit, WM_GETTEXTLENGTH, 0, 0), 6);
    // Puts the caret at the end, so that EM_REPLACESEL would append if the limit let it.
    SendMessageA(hwndEdit, EM_SETSEL, 6, 6);
    SendMessageA(hwndEdit, EM_REPLACESEL, FALSE, (LPARAM)"x");
    EXPECT_EQ(Text(), "abcdef") << "over the limit already: nothing more goes in";
}

// EC_USEFONTINFO takes the margins from the font (half its average character width) where the
// text keeps room for two characters, and never stores the marker itself.
TEST_F(Edit, MarginsFromTheFont)
{
    HFONT hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    SendMessageA(hwndEdit, WM_SETFONT, (WPARAM)hFont, TRUE);
    HDC hdc = GetDC(hwndEdit);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SIZE sz;
    GetTextExtentPoint32A(hdc, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 52, &sz);
    SelectObject(hdc, hOld);
    ReleaseDC(hwndEdit, hdc);
    // The width of all 52 letters over 26 is twice the average, and adding 1 before halving rounds
    // it. For 286 pixels: 286 / 26 = 11, (11 + 1) / 2 = 6, and the margin is 6 / 2 = 3.
    int nAverage = (sz.cx / 26 + 1) / 2, nWant = nAverage / 2;
    ASSERT_GT(nWant, 0);
    const LPARAM kFromFont = MAKELONG(EC_USEFONTINFO, EC_USEFONTINFO);
    // Starts from known margins, so that the next message has something to replace.
    SendMessageA(hwndEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 5));
    SendMessageA(hwndEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, kFromFont);
    EXPECT_EQ(SendMessageA(hwndEdit, EM_GETMARGINS, 0, 0), MAKELONG(nWant, nWant));
    // Only the right side is flagged, so the 7 in the low word is ignored and the 3 in the high
    // word is used.
    SendMessageA(hwndEdit, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(7, 3));
    EXPECT_EQ(SendMessageA(hwndEdit, EM_GETMARGINS, 0, 0), MAKELONG(nWant, 3)) << "only the side asked for";
    // Too narrow for two characters between the font's margins: the margins stay.
    HWND hwndNarrow = Make("EDIT", "", 0, 10, 40, 2 * nWant + 2 * nAverage - 1, 20, 21);
    SendMessageA(hwndNarrow, WM_SETFONT, (WPARAM)hFont, TRUE);
    // Set after WM_SETFONT, which can change margins itself. The edit is one pixel short of two
    // margins and two characters: with an average of 6 and margins of 3 it is 17 wide, not 18.
    SendMessageA(hwndNarrow, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 5));
    SendMessageA(hwndNarrow, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, kFromFont);
    EXPECT_EQ(SendMessageA(hwndNarrow, EM_GETMARGINS, 0, 0), MAKELONG(1, 5));
    // WM_SETFONT doesn't hand the font over: the test still owns it and deletes it only when no
    // edit uses it.
    DestroyWindow(hwndNarrow);
    DestroyWindow(hwndEdit);
    DeleteObject(hFont);
}

// A new font brings its margins with it where the edit is wide enough; a narrow edit keeps its own.
TEST_F(Edit, AFontChangeSetsTheFontsMargins)
{
    HFONT hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    SendMessageA(hwndEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(EC_USEFONTINFO, EC_USEFONTINFO));
    SendMessageA(hwndEdit, WM_SETFONT, (WPARAM)hFont, FALSE);
    // The font's own margins, kept as the reference for the second WM_SETFONT.
    LRESULT fromFont = SendMessageA(hwndEdit, EM_GETMARGINS, 0, 0);
    ASSERT_GT(LOWORD(fromFont), 0);
    // Moves the margins away first, so that they can match fromFont again only if WM_SETFONT
    // itself brings them back.
    SendMessageA(hwndEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 0));
    SendMessageA(hwndEdit, WM_SETFONT, (WPARAM)hFont, FALSE);
    EXPECT_EQ(fromFont, SendMessageA(hwndEdit, EM_GETMARGINS, 0, 0));
    // Eight pixels leave no room for two characters beside the font's margins, so 1 and 0 have to
    // survive the font change.
    HWND hwndNarrow = Make("EDIT", "", 0, 10, 40, 8, 20, 21);
    SendMessageA(hwndNarrow, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 0));
    SendMessageA(hwndNarrow, WM_SETFONT, (WPARAM)hFont, FALSE);
    EXPECT_EQ(MAKELONG(1, 0), SendMessageA(hwndNarrow, EM_GETMARGINS, 0, 0));
    DestroyWindow(hwndNarrow);
    DestroyWindow(hwndEdit);
    DeleteObject(hFont);
}

// The format rectangle is one line high (whole lines in a multi-line edit) inside the border the
// edit draws itself: two pixels for WS_BORDER, one for the sunken edge, at the top only where a
// line still fits. A WS_BORDER edit's border is inside its client area.
TEST_F(Edit, TheFormatRectangleIsLinesInsideTheEditsOwnBorder)
{
    HFONT hFont = (HFONT)GetStockObject(SYSTEM_FONT);
    HDC hdc = GetDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    TEXTMETRICA tm;
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, hOld);
    ReleaseDC(NULL, hdc);
    // With a one-pixel system border b is 2, the inset a WS_BORDER edit keeps on its sides.
    const int h = tm.tmHeight, b = GetSystemMetrics(SM_CYBORDER) + 1;
    struct Case {
        DWORD dwStyle, dwExStyle;
        int nClient;            // client height
        int nTop, nHeight, nLeft;
    };
    // With h = 16 and b = 2, a bordered single line moves down by 2 only from a client height of
    // 16 + 4 = 20; at 19 it stays at the top. Several lines round down: 3 * 16 + 4 - 1 = 51 less 4
    // is 47, which holds two lines, 32 pixels. Given both borders, the sunken edge's one pixel
    // counts.
    const Case cases[] = {
        {0, 0, h - 1, 0, h - 1, 0},
        {0, 0, h + 10, 0, h, 0},
        {WS_BORDER, 0, h - 1, 0, h - 1, b},
        {WS_BORDER, 0, h + 2 * b - 1, 0, h, b},
        {WS_BORDER, 0, h + 2 * b, b, h, b},
        {0, WS_EX_CLIENTEDGE, h + 1, 0, h, 1},
        {0, WS_EX_CLIENTEDGE, h + 2, 1, h, 1},
        {WS_BORDER, WS_EX_CLIENTEDGE, h + 10, 1, h, 1},
        {ES_MULTILINE, 0, h, 0, h, 0},
        {ES_MULTILINE, 0, 2 * h + 3, 0, 2 * h, 0},
        {ES_MULTILINE | WS_BORDER, 0, 3 * h + 2 * b - 1, b, 2 * h, b},
        {ES_MULTILINE, WS_EX_CLIENTEDGE, 3 * h + 1, 1, 2 * h, 1},
    };
    for (const Case& c : cases) {
        HWND hwnd = Make("EDIT", "text", c.dwStyle, 10, 40, 100, 30, 21, c.dwExStyle);
        // Set before the size, because the rectangle's height is counted in lines of this font.
        SendMessageA(hwnd, WM_SETFONT, (WPARAM)hFont, FALSE);
        RECT rcWin, rcCli;
        GetWindowRect(hwnd, &rcWin);
        GetClientRect(hwnd, &rcCli);
        int cyFrame = (rcWin.bottom - rcWin.top) - rcCli.bottom;
        // The sunken edge takes two pixels at the top and two at the bottom outside the client
        // area.
        EXPECT_EQ(c.dwExStyle ? 4 : 0, cyFrame) << "a plain border is drawn inside the client area";
        // Adds the frame back, so that the client area is exactly nClient high.
        SetWindowPos(hwnd, NULL, 0, 0, 100, c.nClient + cyFrame, SWP_NOMOVE | SWP_NOZORDER);
        RECT rc;
        SendMessageA(hwnd, EM_GETRECT, 0, (LPARAM)&rc);
        int nMargin = LOWORD(SendMessageA(hwnd, EM_GETMARGINS, 0, 0));
        EXPECT_EQ(c.nTop, rc.top) << c.dwStyle << " " << c.dwExStyle << " client " << c.nClient;
        EXPECT_EQ(c.nHeight, rc.bottom - rc.top) << c.dwStyle << " " << c.dwExStyle << " client " << c.nClient;
        // rc.left includes the left margin; without it only the border's inset is left.
        EXPECT_EQ(c.nLeft, rc.left - nMargin) << c.dwStyle << " " << c.dwExStyle << " client " << c.nClient;
        // The edit takes WS_BORDER out of its style, even where it was created with it, because it
        // draws that border itself.
        EXPECT_EQ(0, GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER);
        DestroyWindow(hwnd);
    }
}

// An edit that is not a child still reports to the window given as its parent at creation.
TEST_F(Edit, APopupEditNotifiesTheWindowItWasMadeFor)
{
    HWND hwndPopup = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 300, 300, 100, 20,
                                     m_hwndParent, nullptr, nullptr, nullptr);
    ASSERT_NE(hwndPopup, nullptr);
    Take();
    SendMessageA(hwndPopup, EM_LIMITTEXT, 2, 0);
    SendMessageA(hwndPopup, EM_REPLACESEL, FALSE, (LPARAM)"abc");
    std::vector<UINT> v;
    // Picked out by window handle: Codes looks only at hwndEdit, and this popup was created
    // without an id.
    for (const Sent& s : Take({WM_COMMAND}))
        if ((HWND)s.lParam == hwndPopup)
            v.push_back(HIWORD(s.wParam));
    // "abc" is cut to "ab", so the change is reported first and the cut after it.
    EXPECT_EQ(v, (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    DestroyWindow(hwndPopup);
}

TEST_F(Edit, CutCopyAndPasteGoThroughTheClipboard)
{
    SetWindowTextA(hwndEdit, "copy me");
    SetFocus(hwndEdit);
    SendMessageA(hwndEdit, EM_SETSEL, 0, 4);
    Chord(VK_CONTROL, 'C');
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle still belongs to the clipboard: it is locked for reading and unlocked, not freed.
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ((const char*)GlobalLock(h), "copy");
    GlobalUnlock(h);
    CloseClipboard();
    // End drops the selection and puts the caret behind the text, so the paste appends instead of
    // replacing "copy".
    host::InjectKey(VK_END);
    Pump();
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(Text(), "copy mecopy");
    // Five characters take the blank too. The cut leaves the caret at 0, so Shift+Insert restores
    // the text.
    SendMessageA(hwndEdit, EM_SETSEL, 0, 5);
    SendMessageA(hwndEdit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(), "mecopy");
    Chord(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(Text(), "copy mecopy") << "Shift+Insert pastes at the caret";
    // A single-line edit pastes the first line only.
    OpenClipboard(nullptr);
    EmptyClipboard();
    // SetClipboardData needs movable memory and takes it over, so it isn't freed here. The text
    // needs 9 bytes with its terminator.
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, 16);
    strcpy((char*)GlobalLock(hText), "one\r\ntwo");
    GlobalUnlock(hText);
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
    SetWindowTextA(hwndEdit, "");
    SendMessageA(hwndEdit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "one");
    // A password edit gives nothing away.
    HWND hwndPass = Make("EDIT", "secret", ES_PASSWORD | ES_AUTOHSCROLL, 10, 40, 100, 20, 22);
    EXPECT_EQ(SendMessageA(hwndPass, EM_GETPASSWORDCHAR, 0, 0), '*');
    SendMessageA(hwndPass, EM_SETSEL, 0, -1);
    SendMessageA(hwndPass, WM_COPY, 0, 0);
    OpenClipboard(nullptr);
    // WM_COPY on the password edit must leave the clipboard as it was, still with the two lines
    // put there above.
    EXPECT_STREQ((const char*)GlobalLock(GetClipboardData(CF_TEXT)), "one\r\ntwo");
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();
}

// Only a paste stops at a single-line edit's first line break; EM_REPLACESEL takes the text as it
// is. Pasting an empty clipboard takes the selection away.
TEST_F(Edit, ReplaceSelKeepsLineBreaksAndAnEmptyPasteClearsTheSelection)
{
    SendMessageA(hwndEdit, EM_REPLACESEL, FALSE, (LPARAM) "one\r\ntwo");
    EXPECT_EQ(Text(), "one\r\ntwo");
    ASSERT_TRUE(OpenClipboard(hwndEdit));
    EmptyClipboard();
    CloseClipboard();
    // Selects "one" and its two-character break, so that taking the selection away leaves "two".
    SendMessageA(hwndEdit, EM_SETSEL, 0, 5);
    SendMessageA(hwndEdit, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "two");
}

TEST_F(Edit, TheMouseSelects)
{
    SetWindowTextA(hwndEdit, "word another");
    POINT a = At(hwndEdit, 1, 8);
    host::InjectMouseDown(a.x, a.y);
    // 140 pixels to the right is past the end of the text, so the selection stops at its length,
    // 12.
    host::InjectMouseMove(a.x + 140, a.y);
    host::InjectMouseUp(a.x + 140, a.y);
    Pump();
    EXPECT_EQ(Sel(), std::make_pair(0u, 12u));
    EXPECT_EQ(GetCapture(), nullptr);
    // A double click takes the word and the spaces after it.
    host::AdvanceClock(1000);
    host::InjectClick(a.x + 3, a.y);
    host::InjectClick(a.x + 3, a.y);
    Pump();
    EXPECT_EQ(Sel(), std::make_pair(0u, 5u));
}

TEST_F(Edit, ReadOnlyTakesNoTypingAndPaintsAsStatic)
{
    HWND hwndRo = Make("EDIT", "fixed", ES_READONLY | ES_AUTOHSCROLL, 10, 40, 100, 20, 23);
    SetFocus(hwndRo);
    // Drops what creation and the focus change sent, before the input and painting that are
    // checked.
    Take();
    Type("x");
    host::InjectKey(VK_BACK);
    Pump();
    char sz[16];
    GetWindowTextA(hwndRo, sz, sizeof(sz));
    EXPECT_STREQ(sz, "fixed");
    InvalidateRect(hwndRo, nullptr, TRUE);
    InvalidateRect(hwndEdit, nullptr, TRUE);
    Pump();
    std::vector<Sent> v = Take({WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT});
    bool bRoStatic = false, bEditEdit = false;
    // lParam is the handle of the control being painted. The flags gather over the list, since a
    // control may ask for its colours more than once.
    for (const Sent& s : v) {
        bRoStatic |= s.msg == WM_CTLCOLORSTATIC && (HWND)s.lParam == hwndRo;
        bEditEdit |= s.msg == WM_CTLCOLOREDIT && (HWND)s.lParam == hwndEdit;
    }
    EXPECT_TRUE(bRoStatic);
    EXPECT_TRUE(bEditEdit);
}

// What the edit answers to messages a program sends it, as Windows' edit answers them.
TEST_F(Edit, AnswersToSentMessages)
{
    HWND hwndMulti = Make("EDIT", "one", ES_MULTILINE | WS_VSCROLL, 10, 40, 100, 100, 21);
    // The cases run in order and share hwndEdit. "ab" is set with the caret at 0, 'c' goes in
    // front to give "cab", and Ctrl+A adds no text, so position 3 is past the last character.
    struct Case {
        HWND hwnd;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT want;
        const char* what;
    } cases[] = {
        {hwndEdit, WM_SETTEXT, 0, (LPARAM) "ab", TRUE, "set text"},
        {hwndEdit, WM_CHAR, 'c', 1, 1, "a character"},
        {hwndEdit, WM_CHAR, 1, 1, 1, "Ctrl+A"},
        {hwndEdit, WM_KEYDOWN, VK_LEFT, 1, 1, "an arrow"},
        {hwndEdit, WM_KEYDOWN, VK_RETURN, 1, 1, "Enter"},
        {hwndEdit, EM_SETSEL, 0, -1, 1, "a selection"},
        {hwndEdit, WM_SIZE, 0, MAKELPARAM(150, 20), 1, "a size"},
        {hwndEdit, EM_POSFROMCHAR, 3, 0, -1, "past the last character"},
        {hwndMulti, EM_SCROLL, SB_PAGEDOWN, 0, 0, "nothing to scroll down"},
        {hwndMulti, EM_SCROLL, SB_LINEUP, 0, 0, "nothing to scroll up"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(c.hwnd, c.msg, c.wParam, c.lParam), c.want) << c.what;
    EXPECT_EQ(Text(), "cab");
    EXPECT_NE(SendMessageA(hwndEdit, EM_POSFROMCHAR, 2, 0), -1) << "the last character has its place";
    // 0 lifts the limit: as far as an int goes on one line, all the way on several.
    SendMessageA(hwndEdit, EM_LIMITTEXT, 0, 0);
    SendMessageA(hwndMulti, EM_LIMITTEXT, 0, 0);
    // The cast to DWORD compares 32 bits only, so a limit with the top bit set matches however it
    // is widened to LRESULT.
    EXPECT_EQ((DWORD)SendMessageA(hwndEdit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFEu);
    EXPECT_EQ((DWORD)SendMessageA(hwndMulti, EM_GETLIMITTEXT, 0, 0), 0xFFFFFFFFu);
    // The edit already has "one", so 3 + 3 = 6 characters show that the whole insertion went in.
    SendMessageA(hwndMulti, EM_REPLACESEL, FALSE, (LPARAM) "two");
    EXPECT_EQ(SendMessageA(hwndMulti, WM_GETTEXTLENGTH, 0, 0), 6) << "the lifted limit takes input";
    DestroyWindow(hwndMulti);
}

} // namespace

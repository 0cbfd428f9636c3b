// The multi-line EDIT control: word wrap on a fixed-pitch font, the line queries, typing and
// moving across lines, and scrolling by lines.
#include "ctl_fixture.h"

#include <string>

namespace {

struct MultiLine : ControlTest {
    HWND hwndEdit = nullptr;
    // Measured by MakeEdit and zero until then; the tests use them to state positions in
    // characters and lines.
    int cxChar = 0, cyLine = 0;
    // An edit whose format rectangle is exactly nChars characters wide and nLines lines high.
    HWND MakeEdit(DWORD dwStyle, int nChars, int nLines)
    {
        HDC hdc = GetDC(nullptr);
        SelectObject(hdc, GetStockObject(ANSI_FIXED_FONT));
        TEXTMETRICA tm;
        GetTextMetricsA(hdc, &tm);
        SIZE i1, w1;
        // Narrow and wide letters must measure the same, or a width in characters would mean
        // nothing in the tests below.
        GetTextExtentPoint32A(hdc, "iiii", 4, &i1);
        GetTextExtentPoint32A(hdc, "WWWW", 4, &w1);
        ReleaseDC(nullptr, hdc);
        EXPECT_EQ(i1.cx, w1.cx) << "the font is of fixed pitch";
        cxChar = i1.cx / 4;
        cyLine = tm.tmHeight;
        // The 2 is for the one-pixel margins set below: with 8-pixel characters, 10 of them need
        // 10 * 8 + 2 = 82 pixels.
        hwndEdit = Make("EDIT", "", ES_MULTILINE | dwStyle, 10, 10, nChars * cxChar + 2, nLines * cyLine, 30);
        SendMessageA(hwndEdit, WM_SETFONT, (WPARAM)GetStockObject(ANSI_FIXED_FONT), TRUE);
        // One pixel each side, whatever the font brought: nChars characters fill a line.
        SendMessageA(hwndEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
        // Forgets what creation and the font change sent, so a test counts only its own
        // notifications.
        Take();
        return hwndEdit;
    }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(hwndEdit, msg, w, l); }
    std::string Line(int n)
    {
        // EM_GETLINE reads the buffer's size from its first WORD and doesn't terminate the text,
        // so the string is built from the returned length.
        char sz[64];
        *(WORD*)sz = (WORD)sizeof(sz);
        LRESULT k = Send(EM_GETLINE, (WPARAM)n, (LPARAM)sz);
        return std::string(sz, (size_t)k);
    }
    std::string Text()
    {
        char sz[256];
        GetWindowTextA(hwndEdit, sz, sizeof sz);
        return sz;
    }
    int Caret()
    {
        // Returns the end of the selection, which is the caret's place whenever nothing is
        // selected.
        DWORD a = 0, b = 0;
        Send(EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
        return (int)b;
    }
    void Keys(std::initializer_list<UINT> vks)
    {
        for (UINT vk : vks)
            host::InjectKey(vk);
        Pump();
    }
};

TEST_F(MultiLine, WordsWrapAtTheWidthAndLinesAreQueried)
{
    MakeEdit(ES_AUTOVSCROLL, 10, 8);
    SetWindowTextA(hwndEdit, "The quick brown fox jumps\r\nover\r\n\r\nabcdefghijklmnopqrstu");
    // Blanks stay at the end of the line they end; a word longer than a line is cut.
    struct {
        const char* text;
        // Line breaks count as two characters: "jumps" covers 20 to 24 and its break 25 and 26, so
        // "over" starts at 27. The empty line at 33 has only its break, which puts the long word
        // at 35.
        int nIndex;
    } lines[] = {{"The quick ", 0}, {"brown fox ", 10}, {"jumps", 20}, {"over", 27}, {"", 33},
                 {"abcdefghij", 35}, {"klmnopqrst", 45}, {"u", 55}};
    ASSERT_EQ(8, Send(EM_GETLINECOUNT));
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(lines[i].text, Line(i)) << "line " << i;
        EXPECT_EQ(lines[i].nIndex, Send(EM_LINEINDEX, (WPARAM)i)) << "line " << i;
        EXPECT_EQ((LRESULT)strlen(lines[i].text), Send(EM_LINELENGTH, (WPARAM)lines[i].nIndex)) << "line " << i;
    }
    EXPECT_EQ(-1, Send(EM_LINEINDEX, 8)) << "past the last line";
    // Characters to lines: the line break belongs to its line, a wrapped line's end to the next.
    struct {
        int c, line;
    } chars[] = {{0, 0}, {9, 0}, {10, 1}, {25, 2}, {26, 2}, {27, 3}, {33, 4}, {56, 7}, {999, 7}};
    for (auto c : chars)
        EXPECT_EQ(c.line, Send(EM_LINEFROMCHAR, (WPARAM)c.c)) << "char " << c.c;
    // The caret's line, and what of its lines a selection leaves.
    Send(EM_SETSEL, 12, 22);
    EXPECT_EQ(1, Send(EM_LINEFROMCHAR, (WPARAM)-1));
    EXPECT_EQ(20, Send(EM_LINEINDEX, (WPARAM)-1)) << "the line of the caret, 22";
    // Counts the unselected characters on the lines the selection touches: 10 and 11 before it, 22
    // to 24 after it.
    EXPECT_EQ(2 + 3, Send(EM_LINELENGTH, (WPARAM)-1));
    // Positions on the fixed-pitch grid.
    LRESULT pos = Send(EM_POSFROMCHAR, 13);
    // Character 13 is column 3 of the line that starts at 10; the leading 1 is the left margin.
    EXPECT_EQ(1 + 3 * cxChar, (short)LOWORD(pos));
    EXPECT_EQ(cyLine, (short)HIWORD(pos));
    LRESULT hit = Send(EM_CHARFROMPOS, 0, MAKELPARAM(1 + 2 * cxChar + 1, 3 * cyLine + 2));
    EXPECT_EQ(29, LOWORD(hit));
    EXPECT_EQ(3, HIWORD(hit));
}

TEST_F(MultiLine, EnterArrowsAndDeletionAcrossLines)
{
    // ES_AUTOHSCROLL turns word wrap off, so the only line breaks are those Enter makes.
    MakeEdit(ES_AUTOVSCROLL | ES_AUTOHSCROLL, 20, 5);
    SetFocus(hwndEdit);
    Type("ab");
    Keys({VK_RETURN});
    Type("cdef");
    EXPECT_EQ("ab\r\ncdef", Text());
    EXPECT_EQ(2, Send(EM_GETLINECOUNT));
    // Up keeps the column as far as the line allows; Down comes back to it.
    struct Step {
        // The steps run in sequence from the caret at 8, the end of "cdef". The second line starts
        // at 4 because the break takes 2 and 3; Left and Right cross it in one step, between 4 and
        // 2.
        UINT vk;
        int nCaret;
    } steps[] = {{VK_UP, 2}, {VK_DOWN, 8}, {VK_HOME, 4}, {VK_LEFT, 2}, {VK_RIGHT, 4}, {VK_END, 8},
                 {VK_PRIOR, 2}, {VK_NEXT, 8}};
    for (const Step& s : steps) {
        Keys({s.vk});
        EXPECT_EQ(s.nCaret, Caret()) << "key " << s.vk;
    }
    Keys({VK_HOME, VK_BACK});
    EXPECT_EQ("abcdef", Text()) << "Backspace at a line's start takes the whole break";
    EXPECT_EQ(2, Caret());
    // Enter at 2 puts the caret at 4, Left takes it back to 2 in front of the break, and Delete
    // removes both characters.
    Keys({VK_RETURN, VK_LEFT, VK_DELETE});
    EXPECT_EQ("abcdef", Text()) << "Delete before a break takes it whole";
    EXPECT_EQ(1, Send(EM_GETLINECOUNT));
}

TEST_F(MultiLine, ScrollingByLines)
{
    MakeEdit(ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL, 20, 3);
    // Ten lines with three shown: the first visible line can be at most 10 - 3 = 7.
    SetWindowTextA(hwndEdit, "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");
    EXPECT_EQ(0, Send(EM_GETFIRSTVISIBLELINE));
    SetFocus(hwndEdit);
    // Control stays down while Keys pumps, so End is handled as Ctrl+End and goes to the end of
    // the text.
    host::InjectKeyDown(VK_CONTROL);
    Keys({VK_END});
    host::InjectKeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(7, Send(EM_GETFIRSTVISIBLELINE)) << "the caret's line comes to the bottom";
    // The low word is the number of lines moved, negative for up, and the high word says that it
    // scrolled: one page of 3 goes from 7 to 4.
    EXPECT_EQ(MAKELONG((WORD)-3, TRUE), Send(EM_SCROLL, SB_PAGEUP));
    EXPECT_EQ(4, Send(EM_GETFIRSTVISIBLELINE));
    EXPECT_TRUE(Send(EM_LINESCROLL, 0, -10));
    EXPECT_EQ(0, Send(EM_GETFIRSTVISIBLELINE)) << "not before the first line";
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
    EXPECT_EQ(5, Send(EM_GETFIRSTVISIBLELINE));
    Send(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(7, Send(EM_GETFIRSTVISIBLELINE)) << "no further than the last page";
    SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwndEdit, SB_VERT, &si);
    // nMax is the last line's index, not the count, so the highest position is 9 - 3 + 1 = 7.
    EXPECT_EQ(9, si.nMax);
    EXPECT_EQ(3u, si.nPage);
    EXPECT_EQ(7, si.nPos);
    std::vector<UINT> codes;
    // Covers everything since MakeEdit: only the two WM_VSCROLL messages give EN_VSCROLL, while
    // Ctrl+End, EM_SCROLL and EM_LINESCROLL add none.
    for (const Sent& s : Take({WM_COMMAND}))
        codes.push_back(HIWORD(s.wParam));
    EXPECT_EQ(2, std::count(codes.begin(), codes.end(), (UINT)EN_VSCROLL)) << "one per bar message";
}

TEST_F(MultiLine, WithoutAutoVScrollTheTextMustFitTheLines)
{
    MakeEdit(ES_AUTOHSCROLL, 10, 2);
    SetFocus(hwndEdit);
    Type("ab");
    Keys({VK_RETURN});
    Type("cd");
    Keys({VK_RETURN});
    EXPECT_EQ("ab\r\ncd", Text()) << "a third line does not fit";
    std::vector<UINT> codes;
    for (const Sent& s : Take({WM_COMMAND}))
        codes.push_back(HIWORD(s.wParam));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), (UINT)EN_MAXTEXT));
    // An insertion that needs more lines than are shown is refused whole, as on Windows; one
    // that fits goes in.
    Send(EM_SETSEL, 0, -1);
    Send(EM_REPLACESEL, FALSE, (LPARAM) "1\r\n2\r\n3\r\n4");
    EXPECT_EQ("ab\r\ncd", Text());
    // The refused text left the whole selection in place, so this replaces all of "ab" and "cd"
    // instead of adding to it.
    Send(EM_REPLACESEL, FALSE, (LPARAM) "1\r\n2");
    EXPECT_EQ("1\r\n2", Text());
}

TEST_F(MultiLine, DialogKeysStillWorkTheDialog)
{
    MakeEdit(ES_AUTOVSCROLL, 10, 3);
    HWND hwndWant = Make("EDIT", "", ES_MULTILINE | ES_WANTRETURN, 10, 100, 100, 40, 31);
    struct Case {
        HWND hwnd;
        UINT msg;
        WPARAM key;
        bool bAll;
    } cases[] = {{hwndEdit, WM_KEYDOWN, VK_TAB, false},     {hwndEdit, WM_KEYDOWN, VK_ESCAPE, false},
                 {hwndEdit, WM_KEYDOWN, VK_RETURN, false},  {hwndWant, WM_KEYDOWN, VK_RETURN, true},
                 {hwndEdit, WM_KEYDOWN, VK_DOWN, true},     {hwndEdit, WM_CHAR, 'x', true},
                 {hwndEdit, WM_CHAR, '\t', false}};
    for (const Case& c : cases) {
        MSG msg = {};
        msg.hwnd = c.hwnd;
        msg.message = c.msg;
        msg.wParam = c.key;
        // Asks as a dialog's message loop does, with the key in wParam and the message in lParam,
        // so the answer can differ by message. Without the flag the dialog keeps the key: Enter
        // stays with it unless the edit has ES_WANTRETURN.
        LRESULT code = SendMessageA(c.hwnd, WM_GETDLGCODE, c.key, (LPARAM)&msg);
        EXPECT_EQ(c.bAll, (code & DLGC_WANTALLKEYS) != 0) << "message " << c.msg << " key " << c.key;
    }
}

} // namespace

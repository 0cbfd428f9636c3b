// Keys, mouse and painting: the key table, selecting with the mouse and its automatic scrolling,
// dragging a selection to a new place, the wheel, and pixels of the drawn lines.
#include "edtest.h"
#include "ccfntman.h"

#include <map>
#include <set>

namespace {

class InputTest : public EditorTest {};

TEST_F(InputTest, EscapeRaisesItsEventFromTheKeyAndFromTheCharacter)
{
    TestEditor t(TRUE, TRUE);
    t.SetText("abc");
    t->SetFocus();
    Pump();
    EventLog log;
    t->AddInformWnd(&log);
    host::InjectKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(std::vector<WPARAM>({CCEditor::kEventKeyDown, CCEditor::kEventEscape, CCEditor::kEventEscape}),
              log.events);
    EXPECT_EQ("abc", Text(*t));
    EXPECT_FALSE(t->IsChanged());
}

TEST_F(InputTest, ShiftExtendsTheSelectionAndOtherKeysEndIt)
{
    TestEditor t(TRUE, TRUE);
    t.SetText("abcdef");
    t->SetSel(1, 1);
    host::InjectKeyDown(VK_SHIFT), Pump();
    t.Key(VK_RIGHT);
    t.Key(VK_RIGHT);
    host::InjectKeyUp(VK_SHIFT), Pump();
    EXPECT_EQ(1, t->nStartSelPtr);
    EXPECT_EQ(3, t->nEndSelPtr);
    host::InjectKeyDown(VK_CONTROL), Pump();
    t.Key(VK_CONTROL);   // Ctrl alone keeps it
    EXPECT_TRUE(t->HasSelection());
    for (UINT c : {3u, 22u, 24u})   // Ctrl+C, Ctrl+V, Ctrl+X type nothing
        t.Char(c);
    host::InjectKeyUp(VK_CONTROL), Pump();
    EXPECT_EQ("abcdef", Text(*t));
    t.Key(VK_RIGHT);
    EXPECT_FALSE(t->HasSelection());
    EXPECT_EQ(4, t->osCaret.nBufPtr);
    // Delete on an unchanged text raises the change event even with nothing to delete.
    t->bChanged = 0;
    t->SetSel(6, 6);
    EventLog log;
    t->AddInformWnd(&log);
    t.Key(VK_DELETE);
    EXPECT_EQ(std::vector<WPARAM>({CCEditor::kEventKeyDown, CCEditor::kEventChanged}), log.events);
    t->SetSel(0, 0);
    t.Key(VK_DELETE);
    EXPECT_EQ("bcdef", Text(*t));
}

TEST_F(InputTest, SingleLineEditorsKeepOnlyTheirLinesKeys)
{
    TestEditor t(TRUE, FALSE, 100, 20, TRUE);
    t.SetText("abcdef");
    t->SetSel(3, 3);
    for (UINT vk : {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT})
        t.Key(vk);
    EXPECT_EQ(3, t->osCaret.nBufPtr);
    t.Key(VK_LEFT);
    EXPECT_EQ(2, t->osCaret.nBufPtr);
    t.Key(VK_END);
    EXPECT_EQ(6, t->osCaret.nBufPtr);
    t.Key(VK_HOME);
    EXPECT_EQ(0, t->osCaret.nBufPtr);
}

std::string Lines(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += "line" + std::to_string(i % 10) + "\r\n";
    return s;
}

TEST_F(InputTest, DraggingAboveTheEditorScrollsALineEveryTenthOfASecond)
{
    TestEditor t(TRUE, TRUE, 100, 50);   // five lines a page, at (0, 0) of the screen
    t.SetText(Lines(30));
    t->SetSel(12 * 7 + 2, 12 * 7 + 2);   // seven bytes a line
    t->nStartLine = 10;
    ASSERT_EQ(12, t->osCaret.nLineNo);
    host::InjectMouseDown(22, 25);   // line 12, after "li"
    Pump();

    EXPECT_EQ(12, t->osCaret.nLineNo);
    host::InjectMouseMove(22, -10);
    Pump();
    for (int i = 1; i <= 3; i++) {
        Tick(100);
        EXPECT_EQ(12 - i, t->osCaret.nLineNo);
    }
    EXPECT_EQ(9, t->nStartLine);   // the third step went above the view
    EXPECT_EQ(9 * 7 + 2, t->nStartSelPtr);
    EXPECT_EQ(12 * 7 + 2, t->nEndSelPtr);
    // Back inside, the scrolling stops.
    host::InjectMouseMove(25, 5);
    Pump();
    int nLine = t->osCaret.nLineNo;
    Tick(300);
    EXPECT_EQ(nLine, t->osCaret.nLineNo);
    host::InjectMouseUp(25, 5);
    Pump();
    EXPECT_FALSE(t->bScrollTimer);
}

TEST_F(InputTest, ASelectionHeldHalfASecondIsDraggedToANewPlace)
{
    TestEditor t(TRUE, TRUE, 200, 50);
    t.SetText("one two three");
    t->SetSel(4, 7);   // "two"
    // Released early, a press inside the selection only removes it.
    host::InjectMouseDown(52, 5);
    Pump();
    Tick(200);
    host::InjectMouseUp(52, 5);
    Pump();
    EXPECT_FALSE(t->HasSelection());
    EXPECT_EQ(5, t->osCaret.nBufPtr);
    EXPECT_EQ("one two three", Text(*t));
    // Held, the drag begins; the drop after "three" moves the word there.
    Tick(1000);   // no double click
    t->SetSel(4, 7);
    host::InjectMouseDown(52, 5);
    Pump();
    Tick(500);
    EXPECT_TRUE(t->bDragMove);
    host::InjectMouseMove(135, 5);
    Pump();
    EXPECT_EQ(4, t->nStartSelPtr);   // the selection stays while the caret shows the drop point
    EXPECT_EQ(7, t->nEndSelPtr);
    host::InjectMouseUp(135, 5);
    Pump();
    EXPECT_FALSE(t->bDragMove);
    EXPECT_EQ("one  threetwo", Text(*t));
    EXPECT_EQ(13, t->osCaret.nBufPtr);
    EXPECT_TRUE(t->IsChanged());
    // A drop inside the selection removes it and moves nothing.
    Tick(1000);
    t.SetText("one two three");
    t->SetSel(4, 7);
    host::InjectMouseDown(45, 5);
    Pump();
    Tick(500);
    host::InjectMouseMove(62, 5);
    Pump();
    host::InjectMouseUp(62, 5);
    Pump();
    EXPECT_EQ("one two three", Text(*t));
    EXPECT_FALSE(t->HasSelection());
}

TEST_F(InputTest, DoubleClickSelectsTheWordWithItsPunctuation)
{
    TestEditor t(TRUE, TRUE, 200, 50);
    t.SetText("say (hello), world");
    host::InjectClick(75, 5);
    host::InjectClick(75, 5);
    Pump();
    EXPECT_EQ(4, t->nStartSelPtr);
    EXPECT_EQ(12, t->nEndSelPtr);
    EXPECT_EQ(12, t->osCaret.nBufPtr);
    Tick(1000);
    host::InjectClick(32, 5);   // on the blank: nothing
    host::InjectClick(32, 5);
    Pump();
    EXPECT_FALSE(t->HasSelection());
}

TEST_F(InputTest, TheWheelScrollsOneLinePerWholeNotch)
{
    TestEditor t(TRUE, TRUE);
    t.SetText(Lines(30));
    t->nStartLine = 5;
    t->OnMouseWheel(0, -120, CPoint(0, 0));
    EXPECT_EQ(6, t->nStartLine);
    t->OnMouseWheel(0, 120, CPoint(0, 0));
    EXPECT_EQ(5, t->nStartLine);
    // Half a notch down waits for the other half, and never scrolls up.
    t->OnMouseWheel(0, -60, CPoint(0, 0));
    EXPECT_EQ(5, t->nStartLine);
    t->OnMouseWheel(0, -60, CPoint(0, 0));
    EXPECT_EQ(6, t->nStartLine);
    t->OnMouseWheel(0, -360, CPoint(0, 0));   // one line a message
    EXPECT_EQ(7, t->nStartLine);
}

// Pixels of the drawn editor: white background, black text, selection black on white.
class PaintTest : public InputTest {
protected:
    void Paint(CCEditor& e)
    {
        e.Invalidate(TRUE);
        e.UpdateWindow();
        Pump();
        px = ReadClient(&e);
    }
    // Keys typed at a place: the caret nInto bytes after the start of line nLine (-1: the last
    // line; a negative nInto before that start), never between a CR and its LF.
    struct Keys {
        const char* pszWhere;
        int nLine, nInto;
        const char* pszKeys;   // 8 Backspace, 16 Delete
    };
    static int PlaceOf(CCEditor& e, const Keys& k)
    {
        int nAt = e.GetLineStart(k.nLine < 0 ? e.nLineCount - 1 : k.nLine) + k.nInto;
        if (nAt > 0 && e.At(nAt - 1) == '\r')
            nAt--;
        return nAt;
    }
    // One key (16: Delete) and the paint it asks for.
    static void Press(TestEditor& t, char c)
    {
        if (c == 16)
            t.Key(VK_DELETE);
        else
            t.Char((BYTE)c);
        t->UpdateWindow();
        Pump();
    }
    // Keys typed at nAt, the window after each the same as after a repaint of the whole window.
    void TypeLikeARepaint(TestEditor& t, int nAt, const char* pszKeys)
    {
        t->SetSel(nAt, nAt);
        Paint(*t);
        for (const char* p = pszKeys; *p; p++) {
            Press(t, *p);
            host::Pixels typed = ReadClient(&*t);
            Paint(*t);
            ASSERT_EQ(typed.aPixels, px.aPixels) << "after key " << (int)*p;
        }
    }
    // n words, a line end after every nPerLine of them.
    static std::string WordLines(int n, int nPerLine)
    {
        std::vector<std::string> w = PersianWords(n);
        std::string s;
        for (size_t i = 0; i < w.size(); i++)
            s += w[i] + ((int)i % nPerLine == nPerLine - 1 ? "\r\n" : " ");
        return s;
    }
    // The rows (h high) whose letters the text log holds.
    static std::set<int> RowsDrawn(int h)
    {
        std::set<int> rows;
        for (const host::TextRecord& r : host::TextLog())
            if (!r.text.empty())
                rows.insert(r.y / h);
        return rows;
    }
    uint32_t At(int x, int y) const { return px.aPixels[y * px.cx + x]; }
    int Count(uint32_t c, int x1, int x2, int y1, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++)
                n += At(x, y) == c;
        return n;
    }
    host::Pixels px;
};

const uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000;

TEST_F(PaintTest, SelectedLettersFillTheirCellsAndRightToLeftLinesEndAtTheRightEdge)
{
    TestEditor t(FALSE, TRUE, 200, 60);
    t->SetFont(72);
    std::vector<std::string> w = PersianWords(2);
    std::string s = w[0] + " " + w[1];
    t.SetText(s);
    int h = t->nLineHeight;
    int w0 = t->GetLetterWidth((BYTE)s[0]);
    ASSERT_GT(w0, 2);
    Paint(*t);
    EXPECT_EQ(kWhite, At(199, h + 2)) << "below the line";
    t->SetSel(0, 1);
    Paint(*t);
    // The first byte of a right-to-left line ends at the right edge.
    EXPECT_EQ(kBlack, At(199 - 1, 1));
    EXPECT_EQ(kBlack, At(200 - w0, h / 2));
    EXPECT_GT(Count(kWhite, 200 - w0, 200, 0, h), 0) << "the glyph in the selection's text colour";
    // Without wrapping, the line's start is the horizontal position's right end.
    TestEditor n(FALSE, FALSE, 200, 60, FALSE, TRUE);
    n->SetFont(72);
    n.SetText(s);
    n->SetSel(0, 1);
    n->SetHorzPos(500, FALSE, FALSE);
    Paint(*n);
    EXPECT_EQ(kBlack, At(199 - 1, 1));
    n->SetHorzPos(0, FALSE, FALSE);
    Paint(*n);
    EXPECT_EQ(0, Count(kBlack, 0, 200, 0, h)) << "the whole line lies beyond the right edge";
}

// Typing repaints only the lines it changed: after every key the window shows what a repaint of
// the whole window shows, where a word grows past the line's end and wraps, a blank lets a word's
// start go back up, Backspace and Delete take letters and a line end, and Enter parts a line.
// Focused, the editor draws every key's rows with the one DC it keeps from key to key.
TEST_F(PaintTest, AfterEveryKeyTheWindowShowsWhatAWholeRepaintShows)
{
    for (bool bFocused : {false, true}) {
        SCOPED_TRACE(bFocused ? "focused" : "not focused");
        TestEditor t(FALSE, TRUE, 160, 120);
        t->SetFont(72);
        t.SetText(WordLines(30, 9));
        ASSERT_GT(t->nLineCount, 5);
        if (bFocused) {
            t->SetFocus();
            Pump();
        }
        const Keys steps[] = {
            {"the end of the first line", 1, -1, "sdfgh"},
            {"inside the first word of a wrapped line", 2, 2, " "},
            {"the same place again", 2, 2, "\x08\x08"},
            {"a line's start", 3, 0, "\x08\x08\x10\x10"},
            {"a line end", 4, -1, "\x10\x10\x10"},
            {"the middle of a line", 2, 3, "\r"},
            {"the last line", -1, 0, "jkl"},
        };
        for (const Keys& step : steps) {
            SCOPED_TRACE(step.pszWhere);
            int nAt = PlaceOf(*t, step);
            ASSERT_GE(nAt, 0);
            ASSERT_NO_FATAL_FAILURE(TypeLikeARepaint(t, nAt, step.pszKeys));
        }
    }
}

// Focused, the editor keeps the DC its keys draw with from key to key, and what happens to the
// window between two keys is followed all the same: a window put over the rows typed in is left
// as it is, the editor moved draws where it is now, and with the focus the DC goes.
TEST_F(PaintTest, AFocusedEditorsKeysFollowWhatHappensToTheWindowBetweenThem)
{
    TestEditor t(FALSE, TRUE, 300, 120);
    t->SetFont(72);
    t.SetText(WordLines(12, 3));
    int h = t->nLineHeight;
    ASSERT_GE(t->nPageLines, 3);
    // A window of another colour, away from the editor until it is moved over its rows.
    CRect rcCover(0, 0, 300, 2 * h);
    t->ClientToScreen(&rcCover);
    CWnd cover;
    cover.CreateEx(WS_EX_TOPMOST, NULL, "", WS_POPUP | WS_VISIBLE, CRect(CPoint(600, 500), rcCover.Size()), NULL, 0);
    t->SetFocus();
    Pump();
    ASSERT_NO_FATAL_FAILURE(TypeLikeARepaint(t, t->GetLineStart(2) + 2, "sd"));
    HDC hdcKept = t->dcKeys.m_hDC;
    ASSERT_TRUE(hdcKept) << "the keys' DC is kept";
    {
        SCOPED_TRACE("a window moved over the rows");
        cover.SetWindowPos(NULL, rcCover.left, rcCover.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        CClientDC(&cover).FillSolidRect(0, 0, rcCover.Width(), rcCover.Height(), RGB(0, 0, 255));
        ASSERT_NO_FATAL_FAILURE(TypeLikeARepaint(t, t->GetLineStart(0) + 2, "fg"));
        host::Pixels over = ReadClient(&cover);
        EXPECT_EQ(std::vector<uint32_t>(over.aPixels.size(), 0x0000FF), over.aPixels) << "drawn over the window";
        cover.DestroyWindow();
        Pump();
    }
    {
        SCOPED_TRACE("the editor moved");
        t->SetWindowPos(NULL, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        ASSERT_NO_FATAL_FAILURE(TypeLikeARepaint(t, t->GetLineStart(1) + 2, "hj"));
    }
    ASSERT_EQ(hdcKept, t->dcKeys.m_hDC) << "one DC for all the keys";
    t.parent.SetFocus();
    Pump();
    EXPECT_EQ(nullptr, t->dcKeys.m_hDC);
    EXPECT_EQ(0u, GetObjectType(hdcKept)) << "the DC let go with the focus";
}

// A key that changes one band of rows draws them at once, without a paint: its own row, also
// where the bytes whose forms it may change reach into the next or the last line, and the rows
// from it on where a word wraps on or Enter parts the line. One that changes the whole window (a
// selection typed over, a view scrolled back to the caret) or meets another part of the window
// still waiting for its paint goes through the paint as before. Either way the window then shows
// what a whole repaint shows; drawn at once, before any paint.
TEST_F(PaintTest, AKeyDrawsItsRowsAtOnceOnlyWhenNothingElseChanges)
{
    enum Before { kNothing, kOtherRowPending, kSelection, kScrolledAway, kPageAway, kUntilItWraps };
    struct Case {
        const char* pszWhat;
        int nLine, nInto;   // the caret nInto bytes after the start of line nLine (< 0: before the next)
        Before before;
        BYTE key;           // 16: Delete
        bool bAtOnce;
    };
    const Case cases[] = {
        {"a letter inside a line", 1, 8, kNothing, 's', true},
        {"Backspace inside a line", 1, 10, kNothing, 8, true},
        {"a letter at a line's end, the next line's bytes near", 1, -2, kNothing, 's', true},
        {"a letter at a line's start, the last line's bytes near", 1, 0, kNothing, 's', true},
        {"Delete at a line's start", 1, 0, kNothing, 16, true},
        {"another row waiting for its paint", 1, 8, kOtherRowPending, 's', false},
        {"a selection typed over", 1, 4, kSelection, 's', false},
        {"Enter", 1, 8, kNothing, '\r', true},
        {"a word wrapping on to the next row", 3, -4, kUntilItWraps, 's', true},
        {"the view two rows from the caret: its rows moved, those uncovered drawn with the key's",
         1, 8, kScrolledAway, 's', true},
        {"the view a page from the caret", 1, 8, kPageAway, 's', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        TestEditor t(FALSE, TRUE, 300, 120);
        t->SetFont(72);
        std::vector<std::string> w = PersianWords(20);
        // Three lines of a word each, then a paragraph that wraps.
        std::string s = w[0] + "\r\n" + w[1] + "\r\n" + w[2] + "\r\n";
        for (size_t i = 3; i < w.size(); i++)
            s += w[i] + " ";
        t.SetText(s);
        ASSERT_GT(t->nLineCount, 5);
        ASSERT_EQ(t->GetLineStart(3), (int)(w[0].size() + w[1].size() + w[2].size() + 6));
        ASSERT_GE(w[1].size(), 14u) << "the line typed in holds the edit's bytes either side";
        int h = t->nLineHeight;
        int nAt = c.nInto >= 0 ? t->GetLineStart(c.nLine) + c.nInto : t->GetLineStart(c.nLine + 1) + c.nInto;
        t->SetSel(nAt, c.before == kSelection ? nAt + 2 : nAt);
        Paint(*t);
        if (c.before == kOtherRowPending) {
            CRect rc(0, 3 * h, 300, 4 * h);
            t->InvalidateRect(&rc, FALSE);
        }
        if (c.before == kScrolledAway || c.before == kPageAway) {
            t->nStartLine = c.before == kScrolledAway ? 3 : 5;
            Paint(*t);
        }
        // Until it wraps: the letters that keep the row's break and the one that moves it all
        // draw at once.
        for (int nKey = 0; nKey < 40; nKey++) {
            int nBreak = t->GetLineStart(c.nLine + 1);
            if (c.key == 16)
                t.Key(VK_DELETE);
            else
                t.Char(c.key);
            BOOL bWrapped = t->GetLineStart(c.nLine + 1) != nBreak + 1;
            int nRow = t->osCaret.nLineNo - t->nStartLine;
            CRgn rgn;
            rgn.CreateRectRgn(0, 0, 0, 0);
            t->GetUpdateRgn(&rgn, FALSE);
            bool bRowWaits = rgn.RectInRegion(CRect(0, nRow * h, 300, (nRow + 1) * h)) != FALSE;
            CRect rcWaits;
            bool bNothingWaits = rgn.GetRgnBox(&rcWaits) == NULLREGION;
            EXPECT_EQ(!c.bAtOnce, bRowWaits) << "the caret's row waits for a paint, key " << nKey;
            if (c.bAtOnce)
                EXPECT_TRUE(bNothingWaits) << "a row waits for a paint, key " << nKey;
            if (!bRowWaits) {
                host::Pixels now = ReadClient(&*t);
                Paint(*t);
                EXPECT_EQ(now.aPixels, px.aPixels) << "drawn at once, key " << nKey;
            }
            t->UpdateWindow();
            Pump();
            host::Pixels typed = ReadClient(&*t);
            Paint(*t);
            ASSERT_EQ(typed.aPixels, px.aPixels) << "after the paint, key " << nKey;
            if (c.before != kUntilItWraps)
                break;
            if (bWrapped)
                break;
            ASSERT_LT(nKey, 39) << "the word never wrapped";
        }
    }
}

// A key that re-wraps its paragraph draws the rows whose text changed and no others: while the
// paragraph keeps its number of rows, a word moving to the next row leaves the rows below where
// the lines meet again as they are; when it gains or loses a row, every row below has moved and
// is drawn again. Either way the window then shows what a whole repaint shows.
TEST_F(PaintTest, AKeyThatReWrapsDrawsOnlyTheRowsItChanged)
{
    const Keys cases[] = {
        {"letters at the first row's end", 1, -1, "sdfgsdfgsdfgsdfgsdfgsdfg"},
        {"letters at a middle row's start", 2, 0, "sdfgsdfgsdfgsdfgsdfgsdfg"},
        {"blanks inside a word", 1, 3, "     "},
        {"Backspace at a row's start", 2, 0, "\x08\x08\x08\x08\x08\x08\x08\x08\x08\x08\x08\x08"},
        {"Delete inside a row", 1, 2, "\x10\x10\x10\x10\x10\x10\x10\x10\x10\x10\x10\x10"},
    };
    int nKeptRows = 0, nMovedRows = 0;   // re-wrapping keys seen: the row count kept, changed
    for (const Keys& c : cases) {
        SCOPED_TRACE(c.pszWhere);
        TestEditor t(FALSE, TRUE, 600, 600);
        t->SetFont(72);
        std::vector<std::string> w = PersianWords(36);
        // A long paragraph, where a word moved on moves others after it, and a short one below
        // it, all on the page.
        std::string s;
        for (size_t i = 0; i < w.size(); i++)
            s += w[i] + (i == 29 || i == 35 ? "\r\n" : " ");
        t.SetText(s);
        int h = t->nLineHeight;
        ASSERT_GT(t->nLineCount, 8);
        ASSERT_LT(t->nLineCount + 3, t->nPageLines) << "the text fits the page";
        auto Rows = [&] {
            // The bytes of every row of the page; "-" past the text.
            std::vector<std::string> rows;
            for (int n = 0; n < t->nPageLines; n++) {
                int a = t->GetLineStart(n), b = t->GetLineStart(n + 1);
                if (b < 0)
                    b = t->nBufLen - 1;
                std::string r = "-";
                if (a >= 0)
                    for (r.clear(); a < b; a++)
                        r += (char)t->At(a);
                rows.push_back(r);
            }
            return rows;
        };
        int nAt = PlaceOf(*t, c);
        t->SetSel(nAt, nAt);
        t->nStartLine = 0;   // the whole text in view
        Paint(*t);
        for (const char* p = c.pszKeys; *p; p++) {
            SCOPED_TRACE(p - c.pszKeys);
            std::vector<std::string> before = Rows();
            int nLines = t->nLineCount;
            host::StartTextLog();
            Press(t, *p);
            host::StopTextLog();
            ASSERT_EQ(0, t->nStartLine);
            std::vector<std::string> after = Rows();
            std::set<int> drawn = RowsDrawn(h);
            int nChanged = 0;
            for (int n = 0; n < t->nPageLines; n++) {
                if (after[n].find_first_not_of("\r\n-") == std::string::npos)
                    continue;   // no letters to draw there now
                bool bChanged = before[n] != after[n];
                nChanged += bChanged;
                EXPECT_EQ(bChanged, drawn.count(n) == 1) << "row " << n;
            }
            if (nChanged > 1)
                (t->nLineCount == nLines ? nKeptRows : nMovedRows)++;
            host::Pixels typed = ReadClient(&*t);
            Paint(*t);
            ASSERT_EQ(typed.aPixels, px.aPixels) << "after the paint";
        }
    }
    EXPECT_GT(nKeptRows, 0) << "no key re-wrapped rows and kept the row count";
    EXPECT_GT(nMovedRows, 0) << "no key changed the row count";
}

// A key that makes the view follow the caret by less than a page moves the rows that stay in
// view with their pixels, down or up, and draws only the rows it uncovered and the caret's; by a
// page or more it draws the whole window again. Either way the window then shows what a whole
// repaint shows, also where another window lay over rows that moved into sight.
TEST_F(PaintTest, AKeyThatMovesTheViewDrawsOnlyTheRowsItUncovered)
{
    struct Case {
        const char* pszWhat;
        int nRows;    // the view's move: down (> 0, the caret below the page) or up (< 0)
        bool bPage;   // by a page more than nRows
        bool bCover;  // a window of another colour over rows 2 and 3, left there
    };
    const Case cases[] = {
        {"the caret a row below the page", 1, false, false},
        {"the caret two rows below the page", 2, false, false},
        {"the caret a row above the page", -1, false, false},
        {"the caret two rows above the page", -2, false, false},
        {"the caret a page below it", 0, true, false},
        {"the caret a page above it", -1, true, false},
        {"the caret a row below the page, a window over the rows", 1, false, true},
        {"the caret a row above the page, a window over the rows", -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        TestEditor t(FALSE, TRUE, 300, 200);
        t->SetFont(72);
        // A word a line: every row of the page is another.
        std::vector<std::string> w = PersianWords(30);
        std::string s;
        for (const std::string& word : w)
            s += word + "\r\n";
        t.SetText(s);
        int h = t->nLineHeight, cy = 200, nPage = t->nPageLines;
        ASSERT_GT(cy % h, 0) << "a part of a row shows below the page";
        ASSERT_GE(nPage, 4);
        const int nCaretLine = 14;
        t->SetSel(t->GetLineStart(nCaretLine) + 2, t->GetLineStart(nCaretLine) + 2);
        int nRows = c.nRows + (c.bPage ? (c.nRows < 0 ? -nPage : nPage) : 0);
        // The view where following the caret moves it by nRows.
        t->nStartLine = nRows > 0 ? nCaretLine - (nPage - 1) - nRows : nCaretLine - nRows;
        Paint(*t);
        CWnd cover;
        if (c.bCover) {
            CRect rc(0, 2 * h, 300, 4 * h);
            t->ClientToScreen(&rc);
            cover.CreateEx(WS_EX_TOPMOST, NULL, "", WS_POPUP | WS_VISIBLE, rc, NULL, 0);
            CClientDC(&cover).FillSolidRect(0, 0, rc.Width(), rc.Height(), RGB(0, 0, 255));
            Pump();
        }
        host::StartTextLog();
        Press(t, 's');
        host::StopTextLog();
        ASSERT_EQ(nRows > 0 ? nCaretLine - (nPage - 1) : nCaretLine, t->nStartLine);
        if (c.bCover) {
            // The rows that came from under the window are drawn too; the rest as below.
            host::Pixels typed = ReadClient(&*t);
            Paint(*t);
            ASSERT_EQ(typed.aPixels, px.aPixels);
            cover.DestroyWindow();
            continue;
        }
        std::set<int> expected;
        // What the move uncovered, and the caret's row.
        int nTop = nRows > 0 ? cy - nRows * h : 0, nBottom = nRows > 0 ? cy : -nRows * h;
        for (int n = 0; n * h < cy; n++)
            if (abs(nRows) >= nPage || n == nCaretLine - t->nStartLine || ((n + 1) * h > nTop && n * h < nBottom))
                expected.insert(n);
        EXPECT_EQ(expected, RowsDrawn(h));
        host::Pixels typed = ReadClient(&*t);
        Paint(*t);
        ASSERT_EQ(typed.aPixels, px.aPixels);
    }
}

// A letter typed inside a line of a long wrapped text draws that line again (and the next, when
// a word moves there), each in one call of its letters, not the page below it a letter a call.
TEST_F(PaintTest, AKeyDrawsOnlyTheLinesItChangedEachInOneCall)
{
    TestEditor t(FALSE, TRUE, 200, 200);
    t->SetFont(72);
    std::vector<std::string> w = PersianWords(60);
    std::string s;
    for (size_t i = 0; i < w.size(); i++)
        s += w[i] + (i % 20 == 19 ? "\r\n" : " ");
    t.SetText(s);
    int h = t->nLineHeight;
    ASSERT_GT(t->nLineCount, t->nPageLines);
    for (int nLine : {1, 4}) {
        SCOPED_TRACE(nLine);
        int nStart = t->GetLineStart(nLine);
        t->SetSel(nStart + 2, nStart + 2);
        Paint(*t);
        host::StartTextLog();
        t.Char('s');
        t->UpdateWindow();
        host::StopTextLog();
        std::map<int, int> calls;   // a line's top: the calls that drew its letters
        for (const host::TextRecord& r : host::TextLog())
            if (!r.text.empty())   // not a row's background filled
                calls[r.y]++;
        int y = (nLine - t->nStartLine) * h;
        EXPECT_EQ(1, calls[y]) << "the line typed in";
        for (const auto& c : calls) {
            EXPECT_TRUE(c.first == y || c.first == y + h) << "a line at " << c.first;
            EXPECT_EQ(1, c.second) << "the line at " << c.first;
        }
    }
}

// A key hides the caret while it changes the text; the paint it asks for shows it again, or the
// key itself when nothing is to be painted (Tab). After every key the caret shows on the screen,
// where the caret record puts it.
TEST_F(PaintTest, TheCaretShowsAtItsPlaceAfterEveryKey)
{
    TestEditor t(FALSE, TRUE, 200, 60);
    t->SetFont(72);
    std::vector<std::string> w = PersianWords(6);
    t.SetText(w[0] + " " + w[1] + " " + w[2]);
    t->SetFocus();
    t->SetSel(3, 3);
    Paint(*t);
    for (BYTE c : std::vector<BYTE>{'s', 'd', ' ', 9, 8, 'a', '\r', 'f'}) {
        SCOPED_TRACE((int)c);
        t.Char(c);
        t->UpdateWindow();
        Pump();
        POINT pt;
        ASSERT_TRUE(GetCaretPos(&pt));
        EXPECT_EQ(t->osCaret.nPosX - 2, pt.x);
        EXPECT_EQ((t->osCaret.nLineNo - t->nStartLine) * t->nLineHeight, pt.y);
        // Shown: hiding it changes the screen under it.
        CPoint ptScreen(pt.x, pt.y + t->nLineHeight / 2);
        t->ClientToScreen(&ptScreen);
        COLORREF crShown = host::DisplayPixel(ptScreen.x, ptScreen.y);
        t->HideCaret();
        EXPECT_NE(crShown, host::DisplayPixel(ptScreen.x, ptScreen.y)) << "the caret was not shown";
        t->ShowCaret();
        EXPECT_EQ(crShown, host::DisplayPixel(ptScreen.x, ptScreen.y));
    }
}

TEST_F(PaintTest, ControlCodesAreDrawnRedOrInTheTextColour)
{
    TestEditor t(FALSE, TRUE, 200, 60);
    t->SetFont(72);
    std::string s = "\xA0\x01\xA0\x02\xA0\x03\xA0\x04";
    t.SetText(s);
    int h = t->nLineHeight;
    Paint(*t);
    EXPECT_GT(Count(kRed, 0, 200, 0, h), 0);
    t->SetColors(RGB(0, 0, 255), RGB(255, 0, 0));
    Paint(*t);
    EXPECT_EQ(0, Count(kRed, 0, 200, 0, h) == 200 * h ? 1 : 0) << "glyphs drawn on the red";
    EXPECT_GT(Count(0x0000FF, 0, 200, 0, h), 0) << "the control codes in the text colour";
    t->SetColors(RGB(0, 0, 0), RGB(255, 255, 255));
    t->SelectAll();
    Paint(*t);
    EXPECT_EQ(0, Count(kRed, 0, 200, 0, h)) << "selected control codes take the selection's colour";
}

} // namespace

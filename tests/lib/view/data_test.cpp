// Positions, the layout cache, marks, highlights, sensitive rectangles and text taken out of a
// paragraph.
#include "viewtest.h"
#include "ccvdata.h"
#include "ccstrpar.h"

namespace {

// Lines of paragraph nParag with the given character counts, their characters taken in turn
// from pszCodes ('a' without it).
void AddLines(CCVDataManager& dm, int nParag, std::initializer_list<int> counts,
              const char* pszCodes = nullptr)
{
    // nLine restarts at 0 on each call, so a second call for the same paragraph would number its
    // lines from 0 again. nPos counts characters over all the lines of the call.
    int nLine = 0, nPos = 0;
    for (int n : counts) {
        CCLineInfo li(nParag, nLine++);
        li.nCharCount = n;
        li.nHeight = 10;
        // One entry more than the line has characters: entry n is the place after the last one. It
        // gets the code 'a' and nX = n * 5, the line's far edge, so a position at the line's end
        // has a coordinate too.
        li.pCharInfo = new CCCharInfo[n + 1];
        for (int i = 0; i <= n; i++) {
            li.pCharInfo[i] = CCCharInfo();
            li.pCharInfo[i].chCode = pszCodes && i < n ? (BYTE)pszCodes[nPos + i] : 'a';
            li.pCharInfo[i].nX = (short)(i * 5);
        }
        // The next line goes on where this one stopped: counts {4, 5} over "ab cd efgh" give "ab
        // c" from index 0 and "d efg" from index 4, and the h is left over.
        nPos += n;
        dm.AddLineInfo(&li);
    }
}

// Positions compare by paragraph first and then by absolute character, which is why (3, 0) comes
// after (2, 50).
TEST(ViewPositions, OrderAndValidity)
{
    struct Case { CCVPos a, b; bool bLess, bEqual; };
    const Case cases[] = {
        {CCVPos(0, 5), CCVPos(0, 6), true, false},
        {CCVPos(0, 9), CCVPos(1, 0), true, false},
        {CCVPos(2, 3), CCVPos(2, 3), false, true},
        // Line fields do not take part in the order.
        {CCVPos(2, 0, 0, 3), CCVPos(2, 1, 7, 3), false, true},
        {CCVPos(3, 0), CCVPos(2, 50), false, false},
    };
    // Two flags settle all four operators: > must hold just when neither flag does, and <= when
    // either does.
    for (const Case& c : cases) {
        EXPECT_EQ(c.bLess, c.a < c.b);
        EXPECT_EQ(c.bEqual, c.a == c.b);
        EXPECT_EQ(!c.bLess && !c.bEqual, c.a > c.b);
        EXPECT_EQ(c.bLess || c.bEqual, c.a <= c.b);
    }
    // A paragraph number alone does not make a position valid. An absolute character does, and so
    // does a line number, even with character -1; a negative paragraph fails.
    CCVPos p;
    p.nParagNo = 0;
    EXPECT_FALSE(p.IsValid());
    EXPECT_TRUE(CCVPos(0, 0).IsValid());
    EXPECT_TRUE(CCVPos(0, 1, -1).IsValid());
    EXPECT_FALSE(CCVPos(-1, 0).IsValid());
    // A caret built from a position takes over the absolute character, 9, but not the paragraph
    // address: 30 becomes -1.
    CCVPos q(4, 1, 2, 9);
    q.nParagAddr = 30;
    CCViewCaret caret(q);
    EXPECT_EQ(-1, caret.nParagAddr);
    EXPECT_EQ(9, caret.nAbsChNo);
    q.Reset();
    EXPECT_EQ(-1, q.nParagNo);
}

// Paragraph 2 is added before paragraph 1, yet the cache keeps lines in paragraph order: index 0
// is paragraph 1's line, indexes 1 and 2 are those of paragraph 2. An empty list adds nothing.
TEST(ViewLayoutCache, LinesInOrderAndPositionsBetweenCoordinates)
{
    CCVDataManager dm;
    AddLines(dm, 2, {4, 6});
    AddLines(dm, 1, {3});
    AddLines(dm, 2, {});
    ASSERT_EQ(3, dm.GetLineCount());
    EXPECT_EQ(1, dm.GetLineInfo(0).nParagNo);
    EXPECT_EQ(2, dm.FindLine(2, 1));
    EXPECT_EQ(-1, dm.FindLine(2, 2));
    // TRUE asks for the paragraph's first line, FALSE for its last; both answers are indexes into
    // the whole cache.
    EXPECT_EQ(1, dm.FindParagLine(2, TRUE));
    EXPECT_EQ(2, dm.FindParagLine(2, FALSE));
    EXPECT_EQ(2, dm.GetParagLineCount(2));
    EXPECT_EQ(0, dm.GetParagLineCount(7));

    struct Case { int nAbs, nLine, nCh; };
    const Case cases[] = {
        {0, 0, 0}, {3, 0, 3},
        {4, 1, 0},    // the end of a line that has a follower is the start of the next
        {5, 1, 1}, {10, 1, 6},   // the end of the last line stays on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAbs);
        CCVPos p(2, c.nAbs);
        dm.AbsToLinePos(&p);
        EXPECT_EQ(c.nLine, p.nLineNo);
        EXPECT_EQ(c.nCh, p.nChNo);
        // The way back starts from line and character only, so the absolute number has to be
        // summed from the lengths of the lines before it.
        CCVPos back(2, c.nLine, c.nCh);
        dm.LineToAbsPos(&back);
        EXPECT_EQ(c.nAbs, back.nAbsChNo);
    }

    CCParagInfo pi;
    pi.nParagNo = 2;
    pi.nLanguage = 2;
    pi.nLeftMargin = 7;
    dm.AddParagInfo(pi);
    EXPECT_EQ(2, dm.GetParagLanguage(CCVPos(2, 0)));
    EXPECT_EQ(7, dm.GetParagLeftMargin(CCVPos(2, 0)));
    // No record: defaults rather than a stray index.
    EXPECT_EQ(0, dm.GetParagLanguage(CCVPos(5, 0)));
    EXPECT_EQ(0, dm.GetParagRightMargin(CCVPos(5, 0)));

    // Clearing the layout drops the paragraph records along with the lines.
    dm.ClearLayout();
    EXPECT_EQ(0, dm.GetLineCount());
    EXPECT_EQ(-1, dm.FindParagInfo(CCVPos(2, 0)));
}

TEST(ViewLayoutCache, WordsCountSpaces)
{
    CCVDataManager dm;
    AddLines(dm, 0, {4, 5}, "ab cd efgh");
    // "ab c" and "d efg": two spaces before the e.
    CCVPos p(0, 1, 2);
    EXPECT_EQ(2, dm.GetWordIndex(&p));
    CCVPos start(0, 0, 0);
    EXPECT_EQ(0, dm.GetWordIndex(&start));
    CCVPos none(3, 0, 0);
    EXPECT_EQ(-1, dm.GetWordIndex(&none));
    CCVPos w = dm.GetWordPos(0, 1);
    EXPECT_EQ(0, w.nLineNo);
    EXPECT_EQ(3, w.nChNo);
    EXPECT_EQ(3, w.nAbsChNo);
    w = dm.GetWordPos(0, 2);
    EXPECT_EQ(1, w.nLineNo);
    EXPECT_EQ(2, w.nChNo);
    EXPECT_EQ(6, w.nAbsChNo);
}

// Marks are kept by position, not by order of adding, so the ids read 11, 10, 12. A second mark at
// a taken place is refused even under a new id.
TEST(ViewMarks, OrderedWithoutDuplicatesAndSteppedBothWays)
{
    CCVDataManager dm;
    CCStrParag src;
    dm.SetSource(&src);
    EXPECT_TRUE(dm.AddMark1(CCViewCaret(CCVPos(1, 4)), 10));
    EXPECT_TRUE(dm.AddMark1(CCViewCaret(CCVPos(0, 9)), 11));
    EXPECT_TRUE(dm.AddMark1(CCViewCaret(CCVPos(3, 0)), 12));
    EXPECT_FALSE(dm.AddMark1(CCViewCaret(CCVPos(1, 4)), 13));
    CCVPosIdArray& ar = dm.GetMarks(ANN_MARK1);
    ASSERT_EQ(3, ar.GetSize());
    EXPECT_EQ(11, ar[0].nId);
    EXPECT_EQ(12, ar[2].nId);
    EXPECT_EQ(1, dm.FindMark1(CCVPos(1, 4)));

    struct Case { CCVPos from; BOOL bNext; BOOL bOk; int nId; CCVPos to; };
    const Case cases[] = {
        {CCVPos(1, 4), TRUE, TRUE, 12, CCVPos(3, 0)},    // from a mark: the next, not itself
        {CCVPos(0, 0), TRUE, TRUE, 11, CCVPos(0, 9)},
        {CCVPos(1, 4), FALSE, TRUE, 11, CCVPos(0, 9)},
        {CCVPos(2, 0), FALSE, TRUE, 10, CCVPos(1, 4)},
        {CCVPos(3, 0), TRUE, FALSE, 0, CCVPos(3, 0)},    // at or past the last
        {CCVPos(0, 9), FALSE, FALSE, 0, CCVPos(0, 9)},   // at or before the first
        {CCVPos(0, 2), FALSE, FALSE, 0, CCVPos(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.nParagNo << "," << c.from.nAbsChNo << (c.bNext ? " next" : " back"));
        CCViewCaret caret(c.from);
        // A pixel point is set beforehand to show that a step changes the text position only. A
        // step that fails changes neither the caret nor nId, which stays 0.
        caret.ptCaret = CPoint(5, 6);
        int nId = 0;
        EXPECT_EQ(c.bOk, dm.StepMark1(&nId, &caret, c.bNext));
        EXPECT_EQ(c.nId, nId);
        EXPECT_TRUE(caret == c.to);
        EXPECT_EQ(CPoint(5, 6), caret.ptCaret);
    }
    CCVDataManager empty;
    int nId = 0;
    CCViewCaret caret(CCVPos(0, 0));
    EXPECT_FALSE(empty.StepMark1(&nId, &caret, TRUE));

    // Removing by place answers the id of the mark removed, or 0 when none stands there.
    EXPECT_EQ(10, dm.RemoveMark1At(CCViewCaret(CCVPos(1, 4))));
    EXPECT_EQ(0, dm.RemoveMark1At(CCViewCaret(CCVPos(1, 4))));
    dm.AddMark2(CCViewCaret(CCVPos(5, 5)), 40);
    EXPECT_TRUE(dm.GetMark2Pos(40, &caret));
    EXPECT_EQ(5, caret.nParagNo);
    EXPECT_TRUE(dm.RemoveMark2(40));
    EXPECT_FALSE(dm.GetMark2Pos(40, &caret));
}

// Highlight 1 covers characters 5 to 8 of paragraph 0; highlight 2 runs from character 8 there up
// to, but not including, character 2 of paragraph 1. Only character 8 lies in both.
TEST(ViewHighlights, MembershipOverlapAndColours)
{
    CCVDataManager dm;
    const CCColor red(255, 0, 0), blue(0, 0, 255);
    dm.AddHilit(CCVPos(0, 5), CCVPos(0, 9), red, 1);
    dm.AddHilit(CCVPos(0, 8), CCVPos(1, 2), blue, 2);
    dm.AddHilit(CCVPos(0, 1), CCVPos(), red, 3);   // an invalid end: not added
    ASSERT_EQ(2, dm.GetHilits().GetSize());

    struct Case { CCVPos p; int nCount; COLORREF clr; };
    const Case cases[] = {
        {CCVPos(0, 4), 0, 0}, {CCVPos(0, 5), 1, RGB(255, 0, 0)},
        {CCVPos(0, 8), 2, RGB(255, 255, 255)},   // two at once: white
        {CCVPos(0, 9), 1, RGB(0, 0, 255)},       // the end is not inside
        {CCVPos(1, 1), 1, RGB(0, 0, 255)}, {CCVPos(1, 2), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.nParagNo << "," << c.p.nAbsChNo);
        CCColor clr(1, 1, 1);
        // Where no highlight lies, the caller's colour is left as it was, here (1, 1, 1).
        EXPECT_EQ(c.nCount > 0, dm.GetHilitColorAt(c.p, &clr));
        EXPECT_EQ(c.nCount > 0 ? c.clr : RGB(1, 1, 1), (COLORREF)clr);
        CCColor aclr[1] = {CCColor(7, 7, 7)};
        // A caller's array of one colour takes one, however many there are.
        EXPECT_EQ(c.nCount, dm.GetHilitColorsAt(c.p, aclr, 1));
        // With two highlights the count is still 2, but the single slot holds red, the first one;
        // with none the slot keeps its old colour.
        EXPECT_EQ(c.nCount ? (COLORREF)(c.nCount == 2 ? red : CCColor(c.clr)) : RGB(7, 7, 7), (COLORREF)aclr[0]);
    }
    EXPECT_TRUE(CCVDataManager::IsInRange(CCVPos(0, 5), CCVPos(0, 5), CCVPos(0, 9)));
    EXPECT_FALSE(CCVDataManager::IsInRange(CCVPos(0, 9), CCVPos(0, 5), CCVPos(0, 9)));

    // Stepping by colour skips the others.
    dm.AddHilit(CCVPos(2, 0), CCVPos(2, 4), red, 4);
    // The caret starts inside highlight 1. The next red one is 4, since 2 is blue, and stepping
    // back gives 1. No blue one lies before that, as the only blue one starts at character 8.
    CCViewCaret caret(CCVPos(0, 6));
    int nId = 0;
    EXPECT_TRUE(dm.StepHilit(&nId, red, &caret, TRUE));
    EXPECT_EQ(4, nId);
    EXPECT_TRUE(dm.StepHilit(&nId, red, &caret, FALSE));
    EXPECT_EQ(1, nId);
    EXPECT_FALSE(dm.StepHilit(&nId, blue, &caret, FALSE));

    dm.ReplaceHilitColor(red, blue);
    CCColor clr;
    dm.GetHilitColorAt(CCVPos(2, 1), &clr);
    EXPECT_EQ((COLORREF)blue, (COLORREF)clr);
    // Character 8 lies in highlights 1 and 2, so both go and only 4 is left. It was red until the
    // replacement above, which is why removing by blue then empties the list.
    EXPECT_TRUE(dm.RemoveHilitsAt(CCVPos(0, 8)));
    EXPECT_EQ(1, dm.GetHilits().GetSize());
    dm.RemoveHilitsByColor(blue);
    EXPECT_EQ(0, dm.GetHilits().GetSize());
}

// The two rectangles share the square from 15 to 19, so (16, 16) hits both and the one added first
// answers. (20, 20) is outside the first and falls to the second.
TEST(ViewSensitiveRects, FirstRectangleInListOrderWins)
{
    CCVDataManager dm;
    dm.AddRectSense(CCRectSense(0, CRect(10, 10, 20, 20), 7));
    dm.AddRectSense(CCRectSense(1, CRect(15, 15, 30, 30), 8));
    int nKind = -1, nId = -1;
    EXPECT_TRUE(dm.HitTestSense(16, 16, &nKind, &nId));
    EXPECT_EQ(0, nKind);
    EXPECT_EQ(7, nId);
    EXPECT_TRUE(dm.HitTestSense(20, 20, &nKind, &nId));   // right and bottom edges excluded
    EXPECT_EQ(8, nId);
    nId = 99;
    EXPECT_FALSE(dm.HitTestSense(40, 40, &nKind, &nId));
    // A miss still writes the kind, 4, but leaves the caller's id alone.
    EXPECT_EQ(4, nKind);
    EXPECT_EQ(99, nId);
    dm.ClearRectSense();
    EXPECT_EQ(0, dm.GetRectSenseCount());
}

TEST(ViewText, BreakTokensGiveCrLfAndSmallBuffersAreNeverOverrun)
{
    TestFonts();
    CCStrParag src;
    src.AddParagraph("abc\\n\\001def\\Jghi\\Ej");
    src.AddParagraph("second");
    CCVDataManager dm;
    dm.SetSource(&src);
    CCVPos from(0, 0), to(1, 0);
    from.nParagAddr = 0;
    to.nParagAddr = 3;
    char ach[200];
    // Without codes only the line break stays a break.
    EXPECT_EQ(std::string("abc\r\ndefghij\r\n"),
              std::string(ach, dm.GetText(0, ach, sizeof(ach), &src, from, to, TRUE, FALSE)));
    // With codes kept, \n and \J each get a CR LF in front and stay in the text; without them \J
    // vanishes and gives no break. GetText returns the length, and the call has filled ach before
    // the string is built from it.
    EXPECT_EQ(std::string("abc\r\n\\n\\001def\r\n\\Jghi\\Ej\r\n"),
              std::string(ach, dm.GetText(0, ach, sizeof(ach), &src, from, to, TRUE, TRUE)));
    // Paragraph 1 is the last of the range, so it is cut at address 3, and the CR LF still
    // follows. Paragraph 2 lies beyond the range and gives 0.
    EXPECT_EQ(std::string("sec\r\n"), std::string(ach, dm.GetText(1, ach, sizeof(ach), &src, from, to, TRUE, FALSE)));
    EXPECT_EQ(0, dm.GetText(2, ach, sizeof(ach), &src, from, to, TRUE, FALSE));

    // A code that stands at the end of the range is kept when it closes something.
    CCVPos mid(0, 0);
    mid.nParagAddr = 17;   // at "\E"
    // \J stands at address 12, inside the range, so the \E at 17 that closes it comes along, while
    // the j at 19 does not.
    EXPECT_EQ(std::string("abc\r\n\\n\\001def\r\n\\Jghi\\E\r\n"),
              std::string(ach, dm.GetText(0, ach, sizeof(ach), &src, from, mid, TRUE, TRUE)));

    // The whole text is 26 characters, so sizes up to 26 are too small and 27 is the first that
    // holds it with its terminating zero. Eight '#' bytes behind each buffer show a write past its
    // end.
    for (int nSize = 0; nSize <= 30; nSize++) {
        SCOPED_TRACE(nSize);
        std::vector<char> buf(nSize + 8, '#');
        int n = dm.GetText(0, buf.data(), nSize, &src, from, to, TRUE, TRUE);
        for (int i = nSize; i < nSize + 8; i++)
            ASSERT_EQ('#', buf[i]) << "written past the buffer";
        // Size 0 has no room even for the terminating zero, so only the guard bytes are checked
        // there.
        if (nSize > 0) {
            EXPECT_LT(n, nSize);
            EXPECT_EQ(0, buf[n]);
        }
        // A text that does not fit in 20 bytes is not cut to its first 19 characters: the line end
        // alone comes back.
        if (nSize == 20)
            EXPECT_EQ(std::string("\r\n"), std::string(buf.data(), n));
    }
}

} // namespace

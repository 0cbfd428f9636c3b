// Paragraph layout: alignment both ways, justification, long words, verse, page fill and
// hostile paragraphs.
#include "viewtest.h"
#include "ccview.h"
#include "ccstrpar.h"
#include "ccimage.h"
#include "ccfntman.h"
#include "../../support/persian.h"
#include <numeric>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace layout_test {

namespace {

class Parent : public CWnd {
public:
    Parent() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL); }
    ~Parent() override { DestroyWindow(); }
};

class LayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts()->GetFont(3, &fiEng, false, 2);
        TestFonts()->GetFont(3, &fiFar, false, 0);
        TakeReports();
    }
    // A view 316 wide (300 of text width after the bar and margins of 0) and 140 high.
    void Show(std::initializer_list<const char*> texts, int nHeight = 140)
    {
        for (const char* psz : texts)
            src.AddParagraph(psz);
        view.SetHorzMargins(0, 0);
        view.SetVertMargins(0, 0);
        ASSERT_TRUE(view.Create(CRect(0, 0, 316, nHeight), &parent, 5));
        ASSERT_EQ(300, view.GetTextWidth());
    }
    int Advance(const CCFontInfo& fi, const char* psz)
    {
        int n = 0;
        for (; *psz; psz++)
            n += fi.pCharWidths[(BYTE)*psz] - fi.nOverhangA - fi.nOverhangB;
        return n;
    }
    std::vector<const CCLineInfo*> Lines(int nParag)
    {
        std::vector<const CCLineInfo*> v;
        CCVDataManager& dm = view.GetDataManager();
        for (int i = 0; i < dm.GetLineCount(); i++)
            if (dm.GetLineInfo(i).nParagNo == nParag)
                v.push_back(&dm.GetLineInfo(i));
        return v;
    }
    static int End(const CCLineInfo* p) { return p->pCharInfo[p->nCharCount].nX; }
    std::string Text(const CCLineInfo* p)
    {
        std::string s;
        for (int i = 0; i < p->nCharCount; i++)
            s += (char)p->pCharInfo[i].chCode;
        return s;
    }

    CCFontManager* pFonts = TestFonts();   // before the view, which takes the global manager
    Parent     parent;
    CCStrParag src;
    CCView     view {&src, NULL, NULL, 0};
    CCFontInfo fiEng, fiFar;
};

TEST_F(LayoutTest, EveryAlignmentBothWays)
{
    // x runs from the line's start edge: the right edge for right-to-left paragraphs.
    Show({"\\G\\002\\Lab cd", "\\G\\002\\Rab cd", "\\G\\002\\Cab cd", "\\G\\002\\Fab cd",
          "\\Lab cd", "\\Rab cd", "\\Cab cd", "\\Fab cd"}, 400);
    struct Case { int nParag; int nShift; };   // shift of the whole line: 0, spare or half
    const int nEng = Advance(fiEng, "ab cd"), nFar = Advance(fiFar, "ab cd");
    const Case cases[] = {
        {0, 0}, {1, 300 - nEng}, {2, (300 - nEng) / 2}, {3, 0},
        {4, 300 - nFar}, {5, 0}, {6, (300 - nFar) / 2}, {7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nParag);
        std::vector<const CCLineInfo*> lines = Lines(c.nParag);
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ("ab cd", Text(lines[0]));
        EXPECT_EQ(c.nShift, lines[0]->pCharInfo[0].nX);
        EXPECT_EQ(c.nShift + (c.nParag < 4 ? nEng : nFar), End(lines[0]));
    }
    EXPECT_EQ(2, view.GetDataManager().GetParagLanguage(CCVPos(0, 0)));
    EXPECT_EQ(0, view.GetDataManager().GetParagLanguage(CCVPos(5, 0)));
}

TEST_F(LayoutTest, JustifiedLinesSpreadTheirSparePixels)
{
    std::string strWords;
    for (int i = 0; i < 40; i++)
        strWords += i % 3 ? "word " : "is ";
    std::string strEng = "\\G\\002\\F" + strWords;
    Show({strEng.c_str(), "\\Ftext with a line\\n\\000that ends early and more text to fill"});
    std::vector<const CCLineInfo*> lines = Lines(0);
    ASSERT_GE(lines.size(), 3u);
    for (size_t l = 0; l < lines.size(); l++) {
        SCOPED_TRACE(l);
        const CCLineInfo* p = lines[l];
        int nPoints = 0, nSum = 0, nFirstLess = -1;
        std::vector<int> an;
        for (int i = 0; i < p->nCharCount; i++) {
            const CCCharInfo& ci = p->pCharInfo[i];
            if (ci.nStretch >= 0) {
                an.push_back(ci.nStretch);
                nSum += ci.nStretch;
                nPoints++;
            }
            // Every glyph advances by its width and the pixels its stretch point took.
            if (i + 1 < p->nCharCount)
                EXPECT_EQ(p->pCharInfo[i + 1].nX - ci.nX,
                          fiEng.pCharWidths[ci.chCode] - fiEng.nOverhangA - fiEng.nOverhangB
                              + (ci.nStretch > 0 ? ci.nStretch : 0)) << "entry " << i;
        }
        ASSERT_GT(nPoints, 0);
        if (l + 1 < lines.size()) {
            // All spare pixels dealt: n div k each, the first n mod k one more.
            EXPECT_EQ(300, End(p));
            int nSpare = nSum, q = nSpare / nPoints, r = nSpare % nPoints;
            for (int k = 0; k < nPoints; k++)
                EXPECT_EQ(q + (k < r ? 1 : 0), an[k]) << "point " << k;
            (void)nFirstLess;
        } else {
            // The last line keeps its natural spacing.
            EXPECT_EQ(0, nSum);
            EXPECT_LT(End(p), 300);
        }
    }
    // A line ended by \n with 0 is not aligned, though the paragraph is justified.
    view.SetTopLine(0, CCLineInfo(1, 0));
    std::vector<const CCLineInfo*> far = Lines(1);
    ASSERT_GE(far.size(), 2u);
    EXPECT_EQ(Advance(fiFar, "text with a line"), End(far[0]));
}

TEST_F(LayoutTest, OverLongWordStandsOnItsOwnLine)
{
    std::string strLong(60, 'm');
    std::string strText = "\\G\\002a " + strLong + " b";
    Show({strText.c_str(), ""});
    std::vector<const CCLineInfo*> lines = Lines(0);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("a ", Text(lines[0]));
    EXPECT_EQ(strLong + " ", Text(lines[1]));
    EXPECT_GT(End(lines[1]), 300);   // it overflows rather than break inside the word
    EXPECT_EQ("b", Text(lines[2]));
    // The trailing space does not count in a broken line's width.
    EXPECT_EQ(Advance(fiEng, "a"), End(lines[0]));
    EXPECT_EQ(lines[1]->nTop, lines[0]->nHeight);
    // An empty paragraph has one empty line of the font's height.
    std::vector<const CCLineInfo*> empty = Lines(1);
    ASSERT_EQ(1u, empty.size());
    EXPECT_EQ(0, empty[0]->nCharCount);
    EXPECT_EQ(fiFar.nHeight, empty[0]->nHeight);
}

TEST_F(LayoutTest, VerseInTwoColumnsOrOne)
{
    // A hemistich wider than (300 - 40) / 2 but within the line.
    std::string strWide(200 / Advance(fiFar, "w"), 'w');
    ASSERT_GT(Advance(fiFar, strWide.c_str()), 130);
    std::string strNarrow = "\\sab\\zcd\\zef\\zgh\\z\\E";
    std::string strBroad = "\\sab\\z" + strWide + "\\zef\\zgh\\z\\E";
    Show({strNarrow.c_str(), strBroad.c_str(), "\\G\\002\\sab\\zcd\\z\\E"}, 400);
    // Two hemistichs a row while the widest fits twice into the width less 40.
    std::vector<const CCLineInfo*> two = Lines(0);
    ASSERT_EQ(2u, two.size());
    EXPECT_EQ("ab cd", Text(two[0]));   // the gap between the hemistichs is an entry
    int nCol = std::max(std::max(Advance(fiFar, "ab"), Advance(fiFar, "cd")),
                        std::max(Advance(fiFar, "ef"), Advance(fiFar, "gh")));
    EXPECT_EQ((300 - 2 * nCol) / 4, two[0]->pCharInfo[0].nX);
    EXPECT_EQ(300 - nCol - (300 - 2 * nCol) / 4, two[0]->pCharInfo[3].nX);
    // Too wide: one hemistich a line, stepping in alternately.
    std::vector<const CCLineInfo*> one = Lines(1);
    ASSERT_EQ(4u, one.size());
    int nWide = Advance(fiFar, strWide.c_str());
    EXPECT_EQ(std::max(0, (300 - nWide) / 3), one[0]->pCharInfo[0].nX);
    EXPECT_EQ(std::max(0, 2 * (300 - nWide) / 3), one[1]->pCharInfo[0].nX);
    // Verse in English is reported, and laid out all the same.
    EXPECT_TRUE(Reported(TakeReports(), "Format Error : Can not use POEM format at english language \nParagraph number : 2"));
    EXPECT_FALSE(Lines(2).empty());
}

TEST_F(LayoutTest, PageFillsDownAndUp)
{
    view.EnableStaticLineSpace(TRUE);
    view.SetStaticLineSpace(20);
    std::vector<std::string> texts;
    for (int i = 0; i < 12; i++)
        texts.push_back("line " + std::to_string(i));
    for (const std::string& s : texts)
        src.AddParagraph(s.c_str());
    view.SetHorzMargins(0, 0);
    view.SetVertMargins(0, 0);
    ASSERT_TRUE(view.Create(CRect(0, 0, 316, 100), &parent, 5));
    // Five lines of 20 fill 100 exactly: the fifth touches the bottom and is not counted.
    EXPECT_TRUE(view.IsPageFull());
    EXPECT_EQ(0, view.GetTopLine());
    EXPECT_EQ(3, view.GetBottomLine());
    // Upward from paragraph 8: it ends the page.
    view.SetTopLine(1, CCLineInfo(8, -1));
    CCVDataManager& dm = view.GetDataManager();
    EXPECT_EQ(8, dm.GetLineInfo(view.GetBottomLine()).nParagNo);
    // The line that reaches the top edge is not counted either.
    EXPECT_EQ(5, dm.GetLineInfo(view.GetTopLine()).nParagNo);
    // Upward from near the top with room left starts again from the first line.
    view.SetTopLine(1, CCLineInfo(1, 0));
    EXPECT_EQ(0, dm.GetLineInfo(view.GetTopLine()).nParagNo);
    EXPECT_EQ(0, dm.GetLineInfo(0).nParagNo);
    EXPECT_TRUE(view.IsPageFull());
    // Near the end the page is not full.
    view.SetTopLine(0, CCLineInfo(10, 0));
    EXPECT_FALSE(view.IsPageFull());
    EXPECT_EQ(11, dm.GetLineInfo(view.GetBottomLine()).nParagNo);
    EXPECT_EQ(20, view.GetParagOffsetY(11));
}

TEST_F(LayoutTest, HostileParagraphsStayInsideTheTable)
{
    std::string strLetters(400, 'x');
    // A character of no width in the paragraph's font.
    BYTE chZero = 0;
    for (int c = 1; c < 256 && !chZero; c++)
        if (c != '\\' && fiFar.pCharWidths[c] - fiFar.nOverhangA - fiFar.nOverhangB <= 0)
            chZero = (BYTE)c;
    ASSERT_NE(0, chZero);
    char achFill[40];
    snprintf(achFill, sizeof(achFill), "a\\p\\%03d\\200\\000b", chZero);
    Show({strLetters.c_str(), "\\m\\120\\255\\255", achFill, "\\j\\255\\255c\\x\\001\\000\\000\\000"});
    CCVDataManager& dm = view.GetDataManager();
    // 400 letters without a space: lines end before the table is full, no letter is lost.
    int nTotal = 0;
    for (const CCLineInfo* p : Lines(0)) {
        EXPECT_LT(p->nCharCount, CCView::kMaxChars);
        nTotal += p->nCharCount;
    }
    EXPECT_EQ(400, nTotal);
    // A repeat count of 65535 runs over as many lines as it needs.
    view.SetTopLine(0, CCLineInfo(1, 0));
    nTotal = 0;
    for (const CCLineInfo* p : Lines(1)) {
        EXPECT_LT(p->nCharCount, CCView::kMaxChars);
        for (int i = 0; i < p->nCharCount; i++)
            ASSERT_EQ('x', p->pCharInfo[i].chCode);
        nTotal += p->nCharCount;
    }
    EXPECT_EQ(65535, nTotal);
    // A fill with a character that takes no width places nothing.
    view.SetTopLine(0, CCLineInfo(2, 0));
    std::vector<const CCLineInfo*> fill = Lines(2);
    ASSERT_EQ(1u, fill.size());
    EXPECT_EQ("ab", Text(fill[0]));
    // A jump outside the width is ignored; an anchor is kept where it stands.
    view.SetTopLine(0, CCLineInfo(3, 0));
    ASSERT_EQ("c", Text(Lines(3)[0]));
    CCVPos anchor;
    EXPECT_TRUE(dm.FindAnchor(3, 1, &anchor));
    EXPECT_EQ(1, anchor.nChNo);
    TakeReports();
}

TEST_F(LayoutTest, RunsOfPlainCharactersLayOutAsCharacterByCharacter)
{
    // Lines of Debian's Persian word list in the view's glyphs (Latin runs switch the language
    // inside them), joined into paragraphs that wrap, under every alignment.
    std::vector<std::string> words = persian::WordLines(3989);
    ASSERT_GE(words.size(), 40u) << "Debian's Persian word list (myspell-fa) is not installed";
    BYTE chMark = 0;
    for (int c = 1; c < 256 && !chMark; c++)
        if (pFonts->IsNonSpacingCode((BYTE)c, 3, 0))
            chMark = (BYTE)c;
    ASSERT_NE(0, chMark);
    BYTE chZero = 0;
    for (int c = 33; c < 256 && !chZero; c++)
        if (c != '\\' && !pFonts->IsNonSpacingCode((BYTE)c, 3, 0)
            && fiFar.pCharWidths[c] - fiFar.nOverhangA - fiFar.nOverhangB <= 0)
            chZero = (BYTE)c;
    ASSERT_NE(0, chZero);
    const std::string strMark(1, (char)chMark), strZero(1, (char)chZero);
    const char* const apszAlign[] = {"", "\\F", "\\C", "\\L", "\\R"};
    std::vector<std::string> texts;
    for (size_t i = 0; i + 4 < words.size() && texts.size() < 30; i += 4) {
        std::string strParag = apszAlign[texts.size() % 5];
        for (size_t k = i; k < i + 4; k++)
            strParag += persian::Convert(persian::Convert(words[k], 1), 52) + " ";
        texts.push_back(strParag);
    }
    std::string strWords;
    for (int i = 0; i < 30; i++)
        strWords += i % 4 ? "words " : "at ";
    texts.push_back("\\G\\002\\F" + strWords);                         // English, justified
    texts.push_back("\\Fab\\T\\010cd ef\\T\\003gh ij " + strWords);        // fonts change mid-line
    texts.push_back("\\F\\G\\002ab \\G\\000cd ef\\G\\002 gh " + strWords); // directions mix
    texts.push_back("ab\\m\\120\\007\\000cd \\m\\032\\003\\000ef");       // repeats
    texts.push_back("ab \\k\\001\\000\\002\\000link text\\E cd \\f\\200\\000\\000red\\E " + strWords);
    texts.push_back("\\Fab" + strMark + " " + strMark + "cd" + strMark + strMark + " ef "
                    + std::string(3, (char)238) + "gh " + strWords);         // marks, kashida
    texts.push_back("\\Fab " + std::string(320, (char)chZero) + "cd " + strWords);  // a full table
    texts.push_back(std::string(310, (char)chZero) + " " + strZero + "ab");
    for (const std::string& t : texts) {
        src.AddParagraph(t.c_str());
        src.AddParagraph(Escaped(t).c_str());
    }
    Show({}, 200);
    TakeReports();
    // The lines of a paragraph, copied: the next layout frees them.
    struct Line {
        CCLineInfo info;
        std::vector<CCCharInfo> chars;
    };
    auto layOut = [&](int nParag) {
        view.SetTopLine(0, CCLineInfo(nParag, 0));
        std::vector<Line> v;
        for (const CCLineInfo* p : Lines(nParag))
            v.push_back({*p, std::vector<CCCharInfo>(p->pCharInfo, p->pCharInfo + p->nCharCount + 1)});
        return v;
    };
    for (int p = 0; p < (int)texts.size(); p++) {
        SCOPED_TRACE(texts[p]);
        std::vector<Line> plain = layOut(2 * p), escaped = layOut(2 * p + 1);
        ASSERT_FALSE(plain.empty());
        ASSERT_EQ(plain.size(), escaped.size());
        for (size_t l = 0; l < plain.size(); l++) {
            SCOPED_TRACE(l);
            const CCLineInfo& a = plain[l].info;
            const CCLineInfo& b = escaped[l].info;
            ASSERT_EQ(a.nCharCount, b.nCharCount);
            EXPECT_EQ(a.nAscent, b.nAscent);
            EXPECT_EQ(a.nDescent, b.nDescent);
            EXPECT_EQ(a.nHeight, b.nHeight);
            EXPECT_EQ(a.nTop, b.nTop);
            for (int i = 0; i <= a.nCharCount; i++) {
                const CCCharInfo& x = plain[l].chars[i];
                const CCCharInfo& y = escaped[l].chars[i];
                EXPECT_TRUE(x.chCode == y.chCode && x.nX == y.nX && x.nStretch == y.nStretch
                            && x.bFlags == y.bFlags && x.chErab1 == y.chErab1
                            && x.chErab2 == y.chErab2)
                    << "entry " << i << ": " << (int)x.chCode << " at " << x.nX << " stretch "
                    << x.nStretch << " marks " << (int)x.chErab1 << "," << (int)x.chErab2
                    << " against " << (int)y.chCode << " at " << y.nX << " stretch "
                    << y.nStretch << " marks " << (int)y.chErab1 << "," << (int)y.chErab2;
            }
        }
    }
    // The full-table paragraphs did fill a line's table.
    view.SetTopLine(0, CCLineInfo(2 * ((int)texts.size() - 1), 0));
    EXPECT_EQ(CCView::kMaxChars - 2, Lines(2 * ((int)texts.size() - 1))[0]->nCharCount);
    TakeReports();
}

// English fonts share one class table: a plain run in another English font that now holds the
// cache slot of the font laid out before is placed with its own widths, not that font's.
TEST_F(LayoutTest, PlainRunsTakeTheWidthsOfTheFontNowInTheirCacheSlot)
{
    Show({"\\G\\002abcd efgh"}, 200);
    CCFontInfo fiFirst;
    ASSERT_TRUE(pFonts->GetFont(3, &fiFirst, false, 2));
    const int nFirst = Advance(fiFirst, "abcd efgh");
    // Other English fonts until one takes that slot.
    int nOther = -1;
    CCFontInfo fiOther;
    for (int f = 0; f < CCFontManager::kEnglishFonts && nOther < 0; f++)
        if (f != 3 && CCFontManager::IsValidFont(f, 2) && pFonts->GetFont(f, &fiOther, false, 2)
            && fiOther.pCharWidths == fiFirst.pCharWidths)
            nOther = f;
    ASSERT_GE(nOther, 0);
    const int nOwn = Advance(fiOther, "abcd efgh");
    ASSERT_NE(nFirst, nOwn);
    char achText[40];
    snprintf(achText, sizeof(achText), "\\G\\002\\T\\%03dabcd efgh", nOther);
    src.AddParagraph(achText);
    view.SetTopLine(0, CCLineInfo(1, 0));
    std::vector<const CCLineInfo*> lines = Lines(1);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("abcd efgh", Text(lines[0]));
    EXPECT_EQ(nOwn, End(lines[0]));
    TakeReports();
}

// A line broken at a space takes up the font that space left, also when a font code came
// after the previous line's last space or just before a space.
TEST_F(LayoutTest, NextLineStartsInTheFontOfItsBreak)
{
    std::string strX, strY;
    for (int i = 0; i < 40; i++) {
        strX += "x ";
        strY += "y ";
    }
    // The code after the first line's last space, then just before a space; then the y in
    // font 10 and in the paragraph's own font alone.
    Show({("xxxxxxxxxx " + strX + "\\T\\010" + strY).c_str(),
          ("xxxxxxxxxx x\\T\\010 " + strY).c_str(), ("\\T\\010" + strY).c_str(),
          strY.c_str()});
    auto pitch = [&](int nParag, bool bLast) {
        view.SetTopLine(0, CCLineInfo(nParag, 0));
        std::vector<const CCLineInfo*> lines = Lines(nParag);
        const CCLineInfo* p = bLast ? lines.back() : lines.front();
        EXPECT_GE(lines.size(), bLast ? 3u : 1u);
        EXPECT_EQ('y', p->pCharInfo[0].chCode);
        return p->pCharInfo[2].nX - p->pCharInfo[0].nX;
    };
    int nFont10 = pitch(2, false);
    ASSERT_NE(pitch(3, false), nFont10);
    // The last line is all y, laid out after the line that holds the code.
    EXPECT_EQ(nFont10, pitch(0, true));
    EXPECT_EQ(nFont10, pitch(1, true));
}

TEST_F(LayoutTest, MarksTakeRoomBeforeTheirCharacter)
{
    CCImage mark;
    mark.Create(6, 4, 24, 0);
    view.SetMarkImages(&mark, NULL, NULL);
    view.GetDataManager().AddMark1(CCViewCaret(CCVPos(0, 1)), 1);
    Show({"\\G\\002abc"});
    const CCLineInfo* p = Lines(0)[0];
    EXPECT_EQ(CHF_MARK1, p->pCharInfo[1].bFlags);
    EXPECT_EQ(Advance(fiEng, "a") + 6, p->pCharInfo[1].nX);
    EXPECT_EQ(Advance(fiEng, "abc") + 6, End(p));
    // The line fields of stored positions are completed from the layout.
    view.GetDataManager().AddMark1(CCViewCaret(CCVPos(0, 3)), 2);
    view.UpdateMarkPositions(ANN_MARK1);
    EXPECT_EQ(0, view.GetDataManager().GetMarks(ANN_MARK1)[1].nLineNo);
    EXPECT_EQ(3, view.GetDataManager().GetMarks(ANN_MARK1)[1].nChNo);
}

} // namespace

} // namespace layout_test

// Marks, highlights and text taken out of a view: where marks go and what ids they take, the
// highlight iteration, the caret word and range texts within their buffers, the clipboard copy
// and annotations carried from one view to another.
#include "viewtest.h"
#include "ccview.h"
#include "ccstrpar.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace marks_test {

namespace {

class Parent : public CWnd {
public:
    Parent() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL); }
    ~Parent() override { DestroyWindow(); }
};

class MarkTest : public testing::Test {
protected:
    void Show(CCView& v, CCStrParag& s, std::vector<std::string> texts)
    {
        for (const std::string& t : texts)
            s.AddParagraph(t.c_str());
        v.SetHorzMargins(0, 0);
        v.SetVertMargins(0, 0);
        ASSERT_TRUE(v.Create(CRect(0, 0, 316, 200), &parent, 5));
    }
    void Show(std::vector<std::string> texts) { Show(view, src, texts); }
    void Caret(int nParag, int nAbsCh) { ASSERT_TRUE(view.GoToPos(nParag, nAbsCh, FALSE)); }

    CCFontManager* pFonts = TestFonts();
    Parent     parent;
    CCStrParag src;
    CCView     view {&src, NULL, NULL, 0};
};

const char kThree[][40] = {"\\G\\002alpha beta gamma", "\\G\\002second line here",
                           "\\G\\002third one"};

TEST_F(MarkTest, MarksGoToTheirWordBoundsAndTakeIdsOnce)
{
    Show({kThree[0], kThree[1], kThree[2]});
    CCVDataManager& dm = view.GetDataManager();
    Caret(0, 8);   // inside "beta"
    EXPECT_EQ(1, view.AddMark1AtCaret());
    EXPECT_EQ(0, view.AddMark1AtCaret()) << "one kind-1 mark a word";
    EXPECT_EQ(2, view.GetNextIds()[0]);
    EXPECT_EQ(6, dm.GetMarks(ANN_MARK1)[0].nAbsChNo);
    EXPECT_EQ(1, view.AddMark16AtCaret());
    EXPECT_EQ(6, dm.GetMarks(ANN_MARK16)[0].nAbsChNo);
    // A kind-2 mark stands just after the word, not after the space.
    EXPECT_EQ(1, view.AddMark2AtCaret());
    EXPECT_EQ(10, dm.GetMarks(ANN_MARK2)[0].nAbsChNo);
    // Found exactly at the caret; a highlight is no mark.
    EXPECT_EQ(0, view.GetMarkAtCaret(ANN_MARK1));
    Caret(0, 6);
    EXPECT_EQ(1, view.GetMarkAtCaret(ANN_MARK1));
    EXPECT_EQ(1, view.GetMarkAtCaret(ANN_MARK16));
    view.SetSel(0, 0, 0, 12);
    view.HilitSelection(clrYellow);
    EXPECT_EQ(0, view.GetMarkAtCaret(ANN_HILIT));
    // Stepping and going to marks move the caret there.
    Caret(2, 0);
    EXPECT_EQ(1, view.PrevMark2());
    EXPECT_EQ(10, view.GetCaret().nAbsChNo);
    EXPECT_EQ(0, view.NextMark2());
    EXPECT_TRUE(view.GoToMark16(1));
    EXPECT_EQ(6, view.GetCaret().nAbsChNo);
    EXPECT_FALSE(view.GoToMark16(7));
    // Removed by word and by id.
    Caret(0, 8);
    EXPECT_EQ(1, view.RemoveMark1AtCaret());
    EXPECT_EQ(0, view.RemoveMark1AtCaret());
    EXPECT_TRUE(view.RemoveMark16(1));
    EXPECT_FALSE(view.RemoveMark2(5));
    EXPECT_EQ(1, view.RemoveMark2AtCaret());
    EXPECT_EQ(2, view.AddMark1AtCaret()) << "ids are never reused";
}

TEST_F(MarkTest, AKindTwoMarkOnALinesLastWordStandsBeforeTheLineEnd)
{
    std::string s = "\\G\\002";
    for (int i = 0; i < 20; i++)
        s += "word ";
    Show({s});
    const CCLineInfo& li = view.GetDataManager().GetLineInfo(0);
    ASSERT_EQ(' ', li.pCharInfo[li.nCharCount - 1].chCode);
    Caret(0, li.nCharCount - 3);
    ASSERT_EQ(1, view.AddMark2AtCaret());
    EXPECT_EQ(li.nCharCount - 1, view.GetDataManager().GetMarks(ANN_MARK2)[0].nAbsChNo);
}

TEST_F(MarkTest, HighlightsByColourAndTheirTexts)
{
    Show({kThree[0], kThree[1], kThree[2]});
    EXPECT_EQ(0, view.HilitSelection(clrRed)) << "no selection";
    EXPECT_EQ(1, view.GetNextIds()[2]);
    view.SetSel(0, 0, 0, 5);
    EXPECT_EQ(1, view.HilitSelection(clrRed));
    int a, b, c, d;
    EXPECT_FALSE(view.GetSel(&a, &b, &c, &d)) << "the selection is taken";
    view.SetSel(0, 6, 2, 5);
    EXPECT_EQ(2, view.HilitSelection(clrBlue));
    view.SetSel(1, 7, 1, 11);
    EXPECT_EQ(3, view.HilitSelection(clrRed));

    char buf[200];
    ASSERT_TRUE(view.FindHilitByColor(clrRed));
    ASSERT_TRUE(view.GetNextHilitText(buf, sizeof(buf), FALSE, FALSE));
    EXPECT_STREQ("alpha\\n\\000", buf);
    ASSERT_TRUE(view.GetNextHilitText(buf, sizeof(buf), FALSE, FALSE));
    EXPECT_STREQ("line\\n\\000", buf);
    EXPECT_FALSE(view.GetNextHilitText(buf, sizeof(buf), FALSE, FALSE));
    EXPECT_FALSE(view.FindHilitByColor(clrGreen));
    EXPECT_FALSE(view.GetNextHilitText(buf, sizeof(buf), FALSE, FALSE));
    // Over three paragraphs: each part followed by the new-line code, no CR LF.
    ASSERT_TRUE(view.GetHilitText(2, buf, sizeof(buf), FALSE, FALSE, FALSE));
    EXPECT_STREQ("beta gamma\\n\\000second line here\\n\\000third\\n\\000", buf);
    EXPECT_FALSE(view.GetHilitText(9, buf, sizeof(buf), FALSE, FALSE, FALSE));
    // Highlights at the caret, stepping by colour, removal.
    Caret(1, 8);
    CCColor aclr[3];
    EXPECT_EQ(2, view.GetHilitColorsAtCaret(aclr));
    Caret(0, 0);
    EXPECT_EQ(2, view.NextHilit(clrBlue));
    EXPECT_EQ(0, view.GetCaret().nParagNo);
    EXPECT_EQ(6, view.GetCaret().nAbsChNo);
    EXPECT_TRUE(view.GoToHilit(3));
    EXPECT_EQ(1, view.GetCaret().nParagNo);
    EXPECT_FALSE(view.GoToHilit(8));
    view.RemoveHilitAtCaret();
    EXPECT_EQ(1, view.GetDataManager().GetHilits().GetSize());
    EXPECT_TRUE(view.RemoveHilit(1));
    EXPECT_FALSE(view.RemoveHilit(1));
}

TEST_F(MarkTest, TextsStayInsideTheirBuffers)
{
    std::string strWords = "\\G\\002";
    for (int i = 0; i < 24; i++)
        strWords += "xxxx ";
    Show({"\\G\\002short abcdefghijklmnopqrstuvwxy end", strWords});
    // The caret word keeps its first 19 bytes.
    Caret(0, 10);
    EXPECT_STREQ("abcdefghijklmnopqrs", view.GetCaretWord(FALSE, FALSE));
    Caret(0, 2);
    EXPECT_STREQ("short", view.GetCaretWord(FALSE, FALSE));
    // A range text keeps 20 bytes in reserve and never writes past the size.
    char buf[64];
    memset(buf, '#', sizeof(buf));
    int n = view.GetRangeText(1, buf, 40, CCVPos(1, 0), CCVPos(1, 120), FALSE, FALSE, FALSE);
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 20);
    EXPECT_EQ('#', buf[40]);
    EXPECT_EQ(0, view.GetRangeText(0, buf, 40, CCVPos(1, 0), CCVPos(1, 10), FALSE, FALSE, FALSE));
    // By lines, as laid out, stopped short of the end of the buffer.
    memset(buf, '#', sizeof(buf));
    n = view.GetRangeTextByLines(1, buf, 50, CCVPos(1, 0), CCVPos(1, 120), FALSE, TRUE, FALSE);
    EXPECT_GE(n, 40);
    EXPECT_LE(n, 42) << "copying stops 8 bytes short of the size";
    EXPECT_EQ(n, (int)strlen(buf));
    EXPECT_NE(nullptr, strstr(buf, "\r\n")) << "the lines as laid out";
    EXPECT_EQ('#', buf[50]);
    n = view.GetRangeTextByLines(0, buf, 64, CCVPos(0, 0), CCVPos(0, 5), FALSE, TRUE, FALSE);
    EXPECT_EQ(5, n);
    EXPECT_STREQ("short", buf);
}

// The clipboard's Unicode text, one code unit an element.
std::vector<unsigned> ClipboardText()
{
    std::vector<unsigned> v;
    if (!OpenClipboard(NULL))
        return v;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        const WCHAR* p = (const WCHAR*)GlobalLock(h);
        for (; p && *p; p++)
            v.push_back(*p);
        GlobalUnlock(h);
    }
    CloseClipboard();
    return v;
}

std::vector<unsigned> Units(const char* psz)
{
    std::vector<unsigned> v;
    for (; *psz; psz++)
        v.push_back((unsigned char)*psz);
    return v;
}

TEST_F(MarkTest, CopyJoinsTheParagraphsByOneLineEnd)
{
    Show({kThree[0], kThree[1], kThree[2]});
    view.SetLanguage(2);
    view.CopyToClipboard();   // nothing selected: nothing copied
    view.SetSel(0, 6, 1, 6);
    view.CopyToClipboard();
    EXPECT_EQ(Units("beta gamma\r\nsecond"), ClipboardText());
    // Right-to-left text goes through the converters into code page 1256.
    CCStrParag src2;
    CCView view2(&src2, NULL, NULL, 0);
    Show(view2, src2, {"abc", "de"});
    view2.SetSel(0, 0, 1, 2);
    view2.CopyToClipboard();
    std::vector<unsigned> s = ClipboardText();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(1, std::count(s.begin(), s.end(), 10u));
    EXPECT_NE(10u, s.back());
    for (unsigned ch : s)
        EXPECT_TRUE(ch == 13 || ch == 10 || ch >= 0x600) << ch;
}

TEST_F(MarkTest, AnnotationsSavedAndLoadedIntoANewViewMergeOnce)
{
    Show({kThree[0], kThree[1], kThree[2]});
    Caret(0, 7);
    view.AddMark1AtCaret();
    view.AddMark2AtCaret();
    view.SetSel(1, 0, 1, 6);
    view.HilitSelection(clrRed);
    std::string strFile = HostTemp("annot.dat");
    std::string strWin = WinPath(strFile);
    ASSERT_TRUE(view.SaveAnnotations(7, strWin.c_str(), 0xFF, FALSE));

    CCStrParag src2;
    CCView view2(&src2, NULL, NULL, 0);
    Show(view2, src2, {kThree[0], kThree[1], kThree[2]});
    ASSERT_TRUE(view2.GoToPos(0, 7, FALSE));
    ASSERT_EQ(1, view2.AddMark1AtCaret());   // the same place as the file's
    ASSERT_TRUE(view2.GoToPos(2, 0, FALSE));
    ASSERT_EQ(2, view2.AddMark1AtCaret());
    ASSERT_TRUE(view2.LoadAnnotations(7, strWin.c_str(), 0xFF, TRUE));
    CCVDataManager& dm = view2.GetDataManager();
    EXPECT_EQ(2, dm.GetMarks(ANN_MARK1).GetSize());
    EXPECT_EQ(1, dm.GetMarks(ANN_MARK2).GetSize());
    EXPECT_EQ(1, dm.GetHilits().GetSize());
    // The counters are the file's.
    EXPECT_EQ(2, view2.GetNextIds()[0]);
    EXPECT_EQ(2, view2.GetNextIds()[2]);
    // The loaded marks know their lines.
    EXPECT_EQ(0, dm.GetMarks(ANN_MARK2)[0].nLineNo);
    EXPECT_FALSE(view2.LoadAnnotations(7, (strWin + "x").c_str(), 0xFF, TRUE));
    EXPECT_EQ(2, view2.GetNextIds()[0]);
    remove(strFile.c_str());
}

} // namespace

} // namespace marks_test

// The label's fitting, alignment and language switches, and the framed edit's lengths, events
// and list link.
#include "ctltest.h"
#include "ccstatic.h"
#include "ccfredit.h"
#include "ccstcitm.h"
#include "ccmsg.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace static_test {

namespace {

const char kRtlDots[] = "\x20\xB8\xB8\xB8\x20";

int Advances(LPCSTR psz, int nFont, int nLang)
{
    CCFontInfo fi;
    TestFonts()->GetFont(nFont, &fi, false, nLang);
    int n = 0;
    for (const BYTE* p = (const BYTE*)psz; *p; p++)
        n += fi.pCharWidths[*p] - fi.nOverhangA - fi.nOverhangB;
    return n;
}

class StaticTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        TestFonts();
    }
    HostWindow parent;
};

TEST_F(StaticTest, TextIsCutToTheLongestHeadThatLeavesRoomForTheEllipsis)
{
    const std::string strEnglish = "Destination folder";
    const std::string strRtl = "\xC7\xE4\xCA\xB1\xC8\xDA\xCF\xED\xC7\xE4";
    struct Case { std::string text; int nLang; int cx; };
    const Case cases[] = {
        {strEnglish, 2, 1}, {strEnglish, 2, 40}, {strEnglish, 2, 70}, {strEnglish, 2, 400},
        {strRtl, 0, 1}, {strRtl, 0, 30}, {strRtl, 1, 45}, {strRtl, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.nLang << ", width " << c.cx);
        // Only language 0 takes its right-to-left font first.
        int nFont = c.nLang == 2 ? 13 : 1;
        CCStatic label(c.text.c_str(), c.nLang == 0 ? 1 : 13, c.nLang, clrWhite, clrBlack,
                       CCStatic::kRight, NULL, CPoint(0, 0), c.nLang == 0 ? 13 : 1);
        label.Create(0, CRect(0, 0, c.cx, 20), &parent, 1);
        std::string strDots = c.nLang == 2 ? " ... " : kRtlDots;
        int nDots = Advances(strDots.c_str(), nFont, c.nLang);
        std::string want = c.text;
        int cxWant = Advances(c.text.c_str(), nFont, c.nLang);
        if (cxWant + 2 > c.cx) {
            // Cut: the longest head whose width and the ellipsis's leave 2 pixels.
            size_t n = 0;
            while (n < c.text.size()
                   && Advances(c.text.substr(0, n + 1).c_str(), nFont, c.nLang) + nDots + 2 <= c.cx)
                n++;
            want = c.text.substr(0, n) + strDots;
            cxWant = Advances(want.c_str(), nFont, c.nLang);
        }
        EXPECT_EQ(want, label.GetText());
        EXPECT_EQ(cxWant, label.GetTextWidth());
    }
}

TEST_F(StaticTest, BackslashSwitchesLanguageAndFontForWidthAndNeverDraws)
{
    // Language 1 goes to English and back to 0; each segment is measured in its own font.
    CCStatic label("\xC7\xE4\\Setup\\\xC8\xDA", 13, 1, clrWhite, clrBlack, CCStatic::kRight, NULL,
                   CPoint(0, 0), 1);
    label.Create(0, CRect(0, 0, 300, 20), &parent, 1);
    EXPECT_EQ(Advances("\xC7\xE4", 1, 1) + Advances("Setup", 13, 2) + Advances("\xC8\xDA", 1, 0),
              label.GetTextWidth());
    EXPECT_STREQ("\xC7\xE4\\Setup\\\xC8\xDA", label.GetText());
}

// The leftmost and rightmost columns with ink.
std::pair<int, int> InkColumns(CWnd* pWnd)
{
    host::Pixels px = ReadClient(pWnd);
    int nLeft = px.cx, nRight = -1;
    for (int y = 0; y < px.cy; y++)
        for (int x = 0; x < px.cx; x++)
            if (px.At(x, y) == RGB(0, 0, 0)) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
            }
    return {nLeft, nRight};
}

TEST_F(StaticTest, AlignmentPlacesTheTextWithThreePixelMargins)
{
    for (int nLang : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "language " << nLang);
        LPCSTR psz = nLang == 2 ? "Folder" : "\xC7\xE4\xCA\xB1";
        CCStatic label(psz, nLang == 2 ? 13 : 1, nLang, clrWhite, clrBlack, CCStatic::kLeft, NULL,
                       CPoint(0, 0), nLang == 2 ? 1 : 13);
        label.Create(0, CRect(0, 0, 101, 24), &parent, 1);
        Pump();
        std::pair<int, int> left = InkColumns(&label);
        ASSERT_GE(left.first, 0);
        int nSpare = 101 - label.GetTextWidth();
        struct Case { int nAlign; int nShift; };
        const Case cases[] = {
            {CCStatic::kRight, nSpare - 6},       // 3 pixels from the right edge
            {CCStatic::kCentre, nSpare / 2 - 3},  // an odd spare pixel stays on the right
        };
        for (const Case& c : cases) {
            label.SetAlign(c.nAlign);
            std::pair<int, int> ink = InkColumns(&label);
            EXPECT_EQ(left.first + c.nShift, ink.first) << "alignment " << c.nAlign;
            EXPECT_EQ(left.second + c.nShift, ink.second) << "alignment " << c.nAlign;
        }
    }
}

TEST_F(StaticTest, SetTextNeedsATextAndAttachCopiesTheItems)
{
    CCStatic empty;
    empty.Create(0, CRect(0, 0, 100, 20), &parent, 1);
    empty.SetText("ignored");
    EXPECT_EQ(nullptr, empty.GetText());

    CCStaticItemData item;
    char achText[] = "Program group";
    item.lpszText = achText;
    item.nLang = 2;
    item.nFontRtl = 1;
    item.nFontEng = 13;
    item.rc = CCRect(10, 10, 70, 30);
    empty.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    EXPECT_STREQ("Program group", achText);     // the item keeps its own text whole
    std::string strCut = empty.GetText();
    EXPECT_EQ('P', strCut[0]);
    EXPECT_LT(strCut.size(), strlen(achText));
    EXPECT_EQ(" ... ", strCut.substr(strCut.size() - 5));
    empty.SetText("Group");
    EXPECT_STREQ("Group", empty.GetText());
    empty.SendMessage(CCM_DETACH, 0, 0);
    EXPECT_EQ(nullptr, empty.GetText());
}

TEST_F(StaticTest, LooksBothWays)
{
    // A right-to-left label with an English part, an English one with a right-to-left part, and
    // an English label cut to its width. A part in the other language is laid in its stored
    // order toward the label's direction, so it is stored the other way round.
    Board board(240, 80);
    CCStatic rtl(RTL_INSTALL " " RTL_NEXT " \\puteS", 1, 0, CCColor(255, 255, 255), clrBlack,
                 CCStatic::kRight, NULL, CPoint(0, 0), 13);
    CCStatic ltr("Destination \\" RTL_NEXT_LTR, 13, 2, CCColor(255, 255, 255), clrBlue,
                 CCStatic::kLeft, NULL, CPoint(0, 0), 1);
    CCStatic cut("A label much longer than its window", 13, 2, CCColor(255, 250, 230), clrBlack,
                 CCStatic::kCentre, NULL, CPoint(0, 0), 1);
    rtl.Create(0, CRect(5, 5, 235, 25), &board, 1);
    ltr.Create(0, CRect(5, 30, 235, 50), &board, 2);
    cut.Create(0, CRect(5, 55, 125, 75), &board, 3);
    Pump();
    ExpectGolden(&board, "static");
}

class Listener : public HostWindow {
public:
    std::vector<WPARAM> events;

protected:
    afx_msg LRESULT OnItemEvent(WPARAM wParam, LPARAM) { events.push_back(wParam); return 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Listener, HostWindow)
    ON_MESSAGE(CCM_ITEMEVENT, OnItemEvent)
END_MESSAGE_MAP()

class ListItem : public CCItemWndLink, public CCListTextLink {
public:
    CWnd*  GetWnd() override { return NULL; }
    LPCSTR GetLinkedListText() override { return text.c_str(); }
    std::string text;
};

TEST_F(StaticTest, FramedEditRefusesWhatWouldReachItsMaximum)
{
    CCFrEdit edit(0, 10, clrWhite, clrBlack);
    edit.Create(0, CRect(0, 0, 100, 20), &parent, 1);
    edit.SetText("abcde");
    EXPECT_TRUE(edit.AppendText("1234"));
    char ach[32];
    EXPECT_EQ(9, edit.GetText(ach));
    EXPECT_STREQ("abcde1234", ach);
    EXPECT_FALSE(edit.AppendText("x"));         // ten would leave no room for the terminator
    edit.GetText(ach);
    EXPECT_STREQ("abcde1234", ach);
    EXPECT_EQ(9u, edit.GetLimitText());
}

TEST_F(StaticTest, FramedEditWithNoMaximumNeverWritesPastIt)
{
    CCFrEdit edit;                               // the pool's: maximum length 0
    edit.Create(0, CRect(0, 0, 100, 20), &parent, 1);
    edit.SetText("kept");
    char ach[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(0, edit.GetText(ach));
    EXPECT_EQ('#', ach[0]);
    EXPECT_FALSE(edit.AppendText("more"));
    // A long list text arrives whole in a window without a limit.
    ListItem list;
    list.text = std::string(1000, 'q');
    edit.SendMessage(CCM_LISTEVENT, CCFrEdit::kListGotFocus, (LPARAM)static_cast<CCItemWndLink*>(&list));
    EXPECT_EQ(1000, edit.GetWindowTextLength());
}

TEST_F(StaticTest, FramedEditTellsEveryListenerAndFollowsItsListWhenNotTyping)
{
    Listener one, two;
    CCFrEdit edit(0, 8, clrWhite, clrBlack);
    edit.Create(0, CRect(0, 0, 100, 20), &one, 1);
    edit.AddInformWnd(&one, 0);                  // a mask of 0 still hears
    edit.AddInformWnd(&two, 0x0004);
    edit.SetFocus();
    host::InjectKey('A');
    Pump();
    EXPECT_EQ(std::vector<WPARAM>{1}, one.events);
    EXPECT_EQ(std::vector<WPARAM>{1}, two.events);

    ListItem list;
    list.text = "a long list entry";
    edit.SendMessage(CCM_LISTEVENT, CCFrEdit::kListGotFocus, (LPARAM)static_cast<CCItemWndLink*>(&list));
    char ach[16];
    edit.GetText(ach);
    EXPECT_STRNE("a long", ach);                 // focused: the typing stays
    one.SetFocus();
    edit.SendMessage(CCM_LISTEVENT, 3, (LPARAM)static_cast<CCItemWndLink*>(&list));
    edit.GetText(ach);
    EXPECT_STRNE("a long", ach);                 // only the list's focus event copies
    edit.SendMessage(CCM_LISTEVENT, CCFrEdit::kListGotFocus, (LPARAM)static_cast<CCItemWndLink*>(&list));
    edit.GetText(ach);
    EXPECT_STREQ("a long ", ach);                // cut to what the window takes
}

TEST_F(StaticTest, FramedEditLooks)
{
    // The framed edit is English only: two of them in their colours, one given the focus.
    Board board(240, 56);
    CCFrEdit name(13, 40, CCColor(255, 255, 240), clrBlack);
    CCFrEdit folder(13, 40, CCColor(230, 240, 255), CCColor(0, 0, 128));
    name.Create(WS_BORDER, CRect(5, 5, 235, 25), &board, 1);
    folder.Create(WS_BORDER, CRect(5, 30, 235, 50), &board, 2);
    name.SetFontNumber(13);
    folder.SetFontNumber(13);
    name.SetText("Pirod Setup");
    folder.SetText("C:\\Program Files\\Pirod");
    Pump();
    ExpectGolden(&board, "fredit");
}

} // namespace

} // namespace static_test

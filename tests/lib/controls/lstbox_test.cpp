// The list window: scrolling modes, selection and checks, joined item texts, the rows the
// Windows list box holds while scrolling, the incremental fill, fitted and drawn cells, keys,
// drag, wheel, the hover tip, copying, and the search a linked window starts.
#include <gtest/gtest.h>
#include <host.h>
#include "cclbitem.h"
#include "cclstbox.h"
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccprogrs.h"
#include "ccsprlst.h"
#include "ccutils.h"
#include "ctltest.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace lstbox_test {

namespace {

// Timers fire only on an empty queue: advance the virtual clock a tick at a time.
void Ticks(int nTicks)
{
    for (int i = 0; i < nTicks; i++)
        Tick(10);
}

// Whether a debug report with the text was written since the records were last cleared.
bool Reported(const std::string& strText)
{
    for (const host::DebugRecord& r : host::DebugRecords())
        if (r.text.find(strText) != std::string::npos)
            return true;
    return false;
}

// A sorted list of strings; a fill adds nStep items per step until nTarget.
class Items : public CCSuperList {
public:
    explicit Items(std::vector<std::string> v = {}) : items(std::move(v)) { nCount = (int)items.size(); }
    LPCSTR GetItem(int i) override { return items[i].c_str(); }
    LPCSTR GetItemText(int i) override { return i >= 0 && i < nCount ? items[i].c_str() : NULL; }
    LPCSTR GetItemRaw(int i, int) override { return GetItemText(i); }
    void   StartFillByValue(int n) override { nTarget = n; }
    BOOL   FillStep() override
    {
        for (int k = 0; k < 3 && (int)items.size() < nTarget; k++)
            items.push_back("item" + std::to_string(items.size()));
        nCount = (int)items.size();
        return (int)items.size() < nTarget;
    }
    WORD   GetFillProgress() override { return nTarget ? (WORD)(items.size() * 100 / nTarget) : 100; }
    void Add(const std::string& s) { items.push_back(s); nCount = (int)items.size(); }
    std::vector<std::string> items;
    int nTarget = 0;
};

std::vector<std::string> Numbered(int n)
{
    std::vector<std::string> v;
    char ach[16];
    for (int i = 0; i < n; i++) {
        sprintf(ach, "%05d", i);
        v.push_back(ach);
    }
    return v;
}

// Counts what the list asks of the Windows list box underneath.
class CountingList : public CCListBox {
public:
    using CCListBox::CCListBox;
    int nAdded = 0, nInserted = 0, nDeleted = 0, nReset = 0;
    void Clear() { nAdded = nInserted = nDeleted = nReset = 0; }
    bool TipShown() const { return pTipWnd && pTipWnd->IsWindowVisible(); }
    // The item of each entry, top to bottom.
    std::vector<int> Entries()
    {
        std::vector<int> v;
        for (int i = 0; i < CListBox::GetCount(); i++)
            v.push_back((int)GetItemData(i));
        return v;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        nAdded += message == LB_ADDSTRING;
        nInserted += message == LB_INSERTSTRING;
        nDeleted += message == LB_DELETESTRING;
        nReset += message == LB_RESETCONTENT;
        return CCListBox::WindowProc(message, wParam, lParam);
    }
};

class Listener : public CWnd {
public:
    Listener() { CreateEx(0, NULL, "", WS_POPUP, 0, 0, 1, 1, NULL, NULL); }
    ~Listener() override { DestroyWindow(); }
    std::vector<UINT> events;
    std::function<void(UINT)> onEvent;
    int Count(UINT e) const { return (int)std::count(events.begin(), events.end(), e); }

protected:
    afx_msg LRESULT OnEvent(WPARAM wParam, LPARAM)
    {
        events.push_back((UINT)wParam);
        if (onEvent)
            onEvent((UINT)wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Listener, CWnd)
    ON_MESSAGE(CCM_LISTEVENT, OnEvent)
END_MESSAGE_MAP()

const int kRow = 16;
const int kRows = 10;

class ListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        host::UseVirtualClock();
        parent.reset(new CWnd);
        parent->CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL);
        // The parent comes up under the pointer at rest: the mouse move that tells it so comes
        // now, not in the middle of a test's drag.
        Pump();
    }
    void TearDown() override
    {
        ReleaseCapture();
        list.reset();
        parent->DestroyWindow();
        parent.reset();
        Pump();
        host::TakeBeeps();
    }
    // A list of ten rows, 200 pixels wide, in language nLang.
    // Columns are added before the window is made; without them the list makes one of its own.
    CountingList& Make(std::vector<std::string> v, int nLang = 2, int nWidth = 200,
                       std::function<void(CountingList&)> setUp = nullptr)
    {
        source.reset(new Items(std::move(v)));
        list.reset(new CountingList(source.get(), 0, nullptr, FALSE, nLang, 0, 0));
        list->SetItemHeight(kRow);
        if (setUp)
            setUp(*list);
        EXPECT_TRUE(list->Create(0, CRect(10, 10, 10 + nWidth, 10 + kRows * kRow), parent.get(), 350));
        list->AddInformWnd(&heard, 0xFFFF);
        EXPECT_EQ(kRows, list->GetVisibleRows());
        return *list;
    }
    CPoint RowPoint(int nRow, int x = 20) { return CPoint(x, nRow * kRow + kRow / 2); }
    void Click(CPoint pt, UINT nFlags = 0)
    {
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | nFlags, MAKELPARAM(pt.x, pt.y));
        list->SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(pt.x, pt.y));
    }
    COLORREF Pixel(int x, int y)
    {
        CClientDC dc(list.get());
        return dc.GetPixel(x, y);
    }

    std::unique_ptr<CWnd> parent;
    std::unique_ptr<Items> source;
    std::unique_ptr<CountingList> list;
    Listener heard;
};

// ---- model ----------------------------------------------------------------------------------

TEST_F(ListBoxTest, ScrollModesKeepTheTopInRange)
{
    struct Case { int nCount, nTop, i, nMode, nTop2; };
    const Case cases[] = {
        // Fewer items than rows: the top stays 0 in every mode.
        {4, 0, 3, 0, 0}, {4, 0, 3, 1, 0}, {4, 0, 3, 2, 0}, {4, 0, 3, 3, 0}, {4, 0, 3, 4, 0},
        {4, 0, 3, 5, 0}, {4, 0, 0, 6, 0},
        {100, 20, 25, 0, 20}, {100, 20, 50, 0, 50}, {100, 20, 99, 0, 90},
        {100, 20, 35, 1, 26}, {100, 20, 5, 1, 5}, {100, 20, 25, 1, 20},
        {100, 20, 50, 2, 50}, {100, 20, 95, 2, 90},
        {100, 20, 50, 3, 45}, {100, 20, 2, 3, 0}, {100, 20, 98, 3, 90},
        {100, 20, 50, 4, 41}, {100, 20, 3, 4, 0},
        {100, 20, 0, 5, 21}, {100, 90, 0, 5, 90}, {100, 20, 0, 6, 19}, {100, 0, 0, 6, 0},
        {100, 20, 50, 7, 50},   // an unknown mode scrolls as mode 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCount << " items, top " << c.nTop << ", item " << c.i
                                        << ", mode " << c.nMode);
        CountingList& l = Make(Numbered(c.nCount));
        l.SetTopIndex(c.nTop);
        l.SetCurItem(c.i, c.nMode, 1, FALSE, FALSE);
        EXPECT_EQ(c.nTop2, l.GetTopIndex());
        EXPECT_EQ(c.i, l.GetCurIndex());
    }
    // Centring whatever the mode.
    source.reset(new Items(Numbered(3)));
    CountingList centred(source.get(), 0, nullptr, TRUE, 2, 0, 0);
    centred.SetItemHeight(kRow);
    centred.Create(0, CRect(0, 0, 100, kRows * kRow), parent.get(), 351);
    centred.SetCurItem(2, 2, 1, FALSE, FALSE);
    EXPECT_EQ(0, centred.GetTopIndex());
}

TEST_F(ListBoxTest, ShiftExtendsFromTheAnchorAndCrossesIt)
{
    CountingList& l = Make(Numbered(20));
    l.SetSelectStyle(1, FALSE);
    auto Selected = [&]() {
        std::string s;
        for (int i = 0; i < 12; i++)
            s += l.IsSelected(i) ? '1' : '0';
        return s;
    };
    l.SetCurItem(5, 0, 1, FALSE, FALSE);
    EXPECT_EQ("000001000000", Selected());
    l.SetCurItem(8, 1, 1, FALSE, TRUE);
    EXPECT_EQ("000001111000", Selected());
    l.SetCurItem(7, 1, 1, FALSE, TRUE);
    EXPECT_EQ("000001110000", Selected()) << "moving back towards the anchor shrinks the run";
    l.SetCurItem(3, 1, 1, FALSE, TRUE);
    EXPECT_EQ("000111000000", Selected()) << "crossing the anchor moves the run to the other side";
    l.SelectRange(3, 4, 9);
    EXPECT_EQ("000100111100", Selected()) << "inverts exactly the range";
    l.SelectRange(0, -1, -1);
    EXPECT_EQ(0, l.GetSelCount());
    // Reloading a multi-selection without empty selections selects the first item.
    l.SetSource(source.get());
    EXPECT_EQ("100000000000", Selected());
    host::ClearDebugRecords();
    l.SetAutoSelect(TRUE);
    EXPECT_FALSE(l.GetAutoSelect());
    EXPECT_TRUE(Reported("AutoSelect when Select Style is not ssSingle"));
}

TEST_F(ListBoxTest, ChecksStartSetAndTellEveryChange)
{
    CountingList& l = Make(Numbered(5));
    l.SetCheck(1, 1);
    EXPECT_EQ(1, heard.Count(0x2000)) << "told even without check boxes";
    EXPECT_EQ(0, l.GetCheckedCount());
    l.SetCheckBoxes(TRUE, nullptr);
    EXPECT_EQ(5, l.GetCheckedCount());
    l.CheckAll(0);
    EXPECT_EQ(0, l.GetCheckedCount());
    l.SetCheck(2, 3);
    EXPECT_TRUE(l.IsChecked(2));
    l.SetSelectStyle(2, TRUE);
    l.SelectRange(1, 0, 1);
    l.CheckSelected(1);
    EXPECT_EQ(3, l.GetCheckedCount());
    EXPECT_EQ(4, heard.Count(0x2000));
}

// Two quick clicks on a row's check box tick it and untick it; two on its text keep the row and
// tell the double click at the release.
TEST_F(ListBoxTest, AQuickSecondClickTicksTheBoxAgainOrChoosesTheRow)
{
    CountingList& l = Make(Numbered(5));
    l.SetCheckBoxImages(nullptr, nullptr, 2, 0, 0, 0, 0);
    l.SetCheckBoxes(TRUE, nullptr);
    l.CheckAll(0);
    l.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    CRect rc;
    l.GetClientRect(&rc);
    // Clicks at a row's point, the first a second after anything before, the next 100 ms apart.
    auto Clicks = [&](int x, int y, std::function<void(int)> after) {
        CPoint p(x, y);
        l.ClientToScreen(&p);
        host::AdvanceClock(1000);
        for (int i = 0; i < 2; i++) {
            host::AdvanceClock(100);
            host::InjectMouseMove(p.x, p.y);
            host::InjectClick(p.x, p.y);
            Pump();
            after(i);
        }
    };
    heard.events.clear();
    Clicks(rc.right - 8, kRow + kRow / 2, [&](int i) { EXPECT_EQ(i == 0, l.IsChecked(1)) << i; });
    EXPECT_EQ(0, heard.Count(0x1));
    EXPECT_EQ(2, heard.Count(0x20));
    heard.events.clear();
    Clicks(20, 2 * kRow + kRow / 2, [&](int) { EXPECT_EQ(2, l.GetCurIndex()); });
    EXPECT_EQ(1, heard.Count(0x1));
    EXPECT_EQ(1, heard.Count(0x20));
    EXPECT_EQ(0, l.GetCheckedCount());
}

TEST_F(ListBoxTest, ItemTextJoinsColumnsAndCutsIntoSmallBuffers)
{
    CCListColors acs[4];
    auto TwoColumns = [&](int nLang) {
        return [&, nLang](CountingList& l) {
            l.AddColumn(1, 100, 0, nLang, acs, 0);
            l.AddColumn(1, 100, 0, nLang, acs, 0);
        };
    };
    CountingList& l = Make({"left\\Cright"}, 2, 200, TwoColumns(2));
    char ach[64];
    l.GetItemText(0, ach, sizeof(ach), "|");
    EXPECT_STREQ("left|right", ach) << "English joins left to right";

    CountingList& r = Make({"left\\Cright"}, 0, 200, TwoColumns(0));
    r.GetItemText(0, ach, sizeof(ach), "|");
    EXPECT_STREQ("right|left", ach) << "right to left joins from the last column";

    CountingList& c = Make({"abcdefghijklmnopqrst"}, 2);
    c.GetItemText(0, ach, 10, "|");
    EXPECT_STREQ("abcdef...", ach);
    for (int nSize = 1; nSize <= 5; nSize++) {
        SCOPED_TRACE(nSize);
        std::vector<char> buf(nSize + 8, '#');
        c.GetItemText(0, buf.data(), nSize, "|");
        EXPECT_EQ(nSize - 1, (int)strlen(buf.data()));
        for (int k = nSize; k < nSize + 8; k++)
            EXPECT_EQ('#', buf[k]) << "written past the buffer";
    }
}

TEST_F(ListBoxTest, ScrollingLessThanAPageMovesOnlyTheRowsThatChange)
{
    CountingList& l = Make(Numbered(100000));
    l.SetTopIndex(500);
    l.Clear();
    l.SetTopIndex(503);
    EXPECT_EQ(3, l.nDeleted);
    EXPECT_EQ(3, l.nAdded);
    EXPECT_EQ(0, l.nInserted + l.nReset);
    std::vector<int> want;
    for (int i = 503; i < 513; i++)
        want.push_back(i);
    EXPECT_EQ(want, l.Entries());
    l.Clear();
    l.SetTopIndex(501);
    EXPECT_EQ(2, l.nDeleted);
    EXPECT_EQ(2, l.nInserted);
    EXPECT_EQ(0, l.nAdded + l.nReset);
    EXPECT_EQ(501, l.Entries().front());
    EXPECT_EQ(510, l.Entries().back());
    // A jump of a page or more reloads.
    l.Clear();
    l.SetTopIndex(600);
    EXPECT_EQ(1, l.nReset);
    EXPECT_EQ(10, l.nAdded);
    // The cursor keys scroll a row at a time.
    l.SetCurItem(609, 0, 1, FALSE, FALSE);
    l.Clear();
    l.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(601, l.GetTopIndex());
    EXPECT_EQ(1, l.nDeleted);
    EXPECT_EQ(1, l.nAdded);
}

TEST_F(ListBoxTest, IncrementalFillTicksUntilTheSourceIsFull)
{
    CountingList& l = Make({});
    CCProgress bar;
    ASSERT_TRUE(bar.Create(0, CRect(10, 200, 209, 219), parent.get(), 360));
    l.SetProgress(7, &bar);
    heard.events.clear();
    l.StartFillByValue(10);
    EXPECT_EQ(0, bar.GetPos()) << "the linked bar starts at 0";
    EXPECT_EQ(0x80u, heard.events.front());
    EXPECT_EQ(3, l.GetCount()) << "the first step comes at once";
    Ticks(1);
    EXPECT_EQ(600, bar.GetPos()) << "six of ten items, on the bar's scale of 1000";
    Ticks(4);
    EXPECT_EQ(10, l.GetCount());
    EXPECT_EQ(3, heard.Count(0x100)) << "one tick per step, the last included";
    EXPECT_EQ(1, heard.Count(0x40));
    Ticks(3);
    EXPECT_EQ(3, heard.Count(0x100)) << "the timer stopped";
}

TEST_F(ListBoxTest, EventRaisedWhileInformingIsDropped)
{
    CountingList& l = Make(Numbered(5));
    heard.onEvent = [&](UINT e) {
        if (e == 0x4000)
            l.SetCheck(0, 1);
    };
    l.SetCurItem(2, 0, 1, FALSE, FALSE);
    heard.onEvent = nullptr;
    EXPECT_EQ(0, heard.Count(0x2000));
    l.SetCheck(0, 1);
    EXPECT_EQ(1, heard.Count(0x2000)) << "the guard was kept and cleared by the outer event";
}

// ---- drawing --------------------------------------------------------------------------------

TEST_F(ListBoxTest, FittingCutsWithTheEllipsisOfEachLanguage)
{
    CCFontInfo fiE, fiR;
    g_pFontManager->GetFont(0, &fiE, FALSE, 2);
    g_pFontManager->GetFont(0, &fiR, FALSE, 0);
    auto Width = [](const CCFontInfo& fi, const std::string& s) {
        int w = 0;
        for (unsigned char c : s)
            w += fi.pCharWidths[c] - fi.nOverhangA - fi.nOverhangB;
        return w;
    };
    CCTruncText tt = {nullptr, 0, FALSE};
    // One character too wide: the leading characters that leave room for the ellipsis.
    int W = Width(fiE, "abcdef") - 1;
    CCListBox::FitCellText("abcdef", W, 0, 0, 2, 0, 0, &tt);
    ASSERT_NE(nullptr, tt.lpszText);
    std::string s = tt.lpszText;
    EXPECT_TRUE(tt.bTruncated);
    ASSERT_GE(s.size(), 5u);
    EXPECT_EQ(" ... ", s.substr(s.size() - 5));
    std::string kept = s.substr(0, s.size() - 5);
    EXPECT_EQ(0u, std::string("abcdef").find(kept));
    EXPECT_LE(Width(fiE, kept + " ... "), W);
    EXPECT_GT(Width(fiE, std::string("abcdef").substr(0, kept.size() + 1) + " ... "), W);
    EXPECT_EQ(Width(fiE, s), tt.nWidth);
    delete[] tt.lpszText;

    // Right to left: the five glyph-encoded bytes.
    std::string rtl(12, '\x9A');
    CCListBox::FitCellText(rtl.c_str(), Width(fiR, rtl) / 2, 0, 0, 0, 0, 0, &tt);
    s = tt.lpszText;
    EXPECT_EQ("\x20\xB8\xB8\xB8\x20", s.substr(s.size() - 5));
    delete[] tt.lpszText;

    // Fits only without the ellipsis: whole.
    CCListBox::FitCellText("abcdef", Width(fiE, "abcdef"), 0, 0, 2, 0, 0, &tt);
    EXPECT_STREQ("abcdef", tt.lpszText);
    EXPECT_FALSE(tt.bTruncated);
    EXPECT_EQ(Width(fiE, "abcdef"), tt.nWidth);
    delete[] tt.lpszText;

    // The tip's output keeps font and language codes in their written form.
    CCListBox::FitCellText("\\T\\005ab\\E\\G\\002cd", 1000, 0, 1, 2, 0, 0, &tt);
    EXPECT_STREQ("\\T\\005ab\\E\\G\\002cd", tt.lpszText);
    delete[] tt.lpszText;
}

TEST_F(ListBoxTest, RowsShowColourRunsChecksAndTheFocusFrame)
{
    CCListColors acs[4] = {CCListColors(RGB(255, 255, 255), RGB(0, 0, 255), clrRed),
                           CCListColors(RGB(200, 200, 200), RGB(0, 0, 0), clrRed),
                           CCListColors(RGB(0, 0, 128), RGB(255, 255, 255), clrRed), CCListColors()};
    CountingList& l = Make({"\\f\\255\\000\\000WWWW\\E  WWWW", "plain"}, 2, 300,
                           [&](CountingList& c) { c.AddColumn(1, 300, 0, 2, acs, 0); });
    l.SetCheckBoxImages(nullptr, nullptr, 2, 0, 0, 0, 0);
    l.SetCheckBoxes(TRUE, nullptr);
    l.SetCheck(1, 0);
    l.SetCurItem(1, 0, 1, FALSE, FALSE);
    l.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    // Count the colours along the middle of row 0.
    CRect rc;
    l.GetClientRect(&rc);
    int nRed = 0, nBlue = 0;
    int y = kRow / 2;
    for (int x = 0; x < 150; x++)
        for (int dy = -4; dy <= 4; dy++) {
            COLORREF c = Pixel(x, y + dy);
            nRed += c == RGB(255, 0, 0);
            nBlue += c == RGB(0, 0, 255);
        }
    EXPECT_GT(nRed, 0) << "the run between the colour code and its end is red";
    EXPECT_GT(nBlue, 0) << "the text after it has the column's colour";
    // The check cell at the right end: 13 + 2 margins wide, checked and unchecked differ.
    std::vector<COLORREF> checked, unchecked;
    for (int x = rc.right - 17; x < rc.right; x++) {
        checked.push_back(Pixel(x, kRow / 2));
        unchecked.push_back(Pixel(x, kRow + kRow / 2));
    }
    EXPECT_NE(checked, unchecked);
    // The focus frame of the current row alternates by the coordinate's parity.
    COLORREF a = Pixel(40, kRow), b = Pixel(41, kRow);
    EXPECT_TRUE((a == RGB(80, 80, 80) && b == RGB(250, 250, 250)) ||
                (a == RGB(250, 250, 250) && b == RGB(80, 80, 80)))
        << std::hex << a << " " << b;
}

// The rows are drawn through a canvas the list keeps between paints: after the list is resized
// and scrolled, and with items of other lengths drawn before, it shows what a list made at that
// size shows.
TEST_F(ListBoxTest, RepaintsAfterAResizeMatchAListMadeAtThatSize)
{
    std::vector<std::string> v;
    for (int i = 0; i < 30; i++)
        v.push_back(std::string(size_t(1 + i % 7), char('A' + i % 26)) + " " + std::to_string(i));
    CountingList& l = Make(v);
    l.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    const int cx = 260, cy = 7 * kRow;
    l.SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    l.SetTopIndex(3);
    l.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    host::Pixels resized = ReadClient(&l);

    Items other(v);
    CountingList fresh(&other, 0, nullptr, FALSE, 2, 0, 0);
    fresh.SetItemHeight(kRow);
    ASSERT_TRUE(fresh.Create(0, CRect(10, 10, 10 + cx, 10 + cy), parent.get(), 351));
    fresh.SetTopIndex(3);
    fresh.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    host::Pixels made = ReadClient(&fresh);
    ASSERT_EQ(made.cx, resized.cx);
    ASSERT_EQ(made.cy, resized.cy);
    EXPECT_TRUE(made.aPixels == resized.aPixels);
    fresh.DestroyWindow();
}

TEST_F(ListBoxTest, CutCellsRunFromTheirAlignedEdge)
{
    // An English cell is drawn from its left edge, a right-to-left one from its right edge,
    // each three pixels in and each cut before the other edge.
    std::string rtl(40, '\x9A');
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        CountingList& l = Make({nLang == 2 ? std::string(40, 'W') : rtl, "x"}, nLang, 200);
        l.SetCurItem(1, 0, 1, FALSE, FALSE);
        l.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        CRect rc;
        l.GetClientRect(&rc);
        COLORREF clrBack = Pixel(nLang == 2 ? 1 : rc.right - 2, kRow / 2);
        int nMin = rc.right, nMax = -1;
        for (int y = 0; y < kRow; y++)
            for (int x = 0; x < rc.right; x++)
                if (Pixel(x, y) != clrBack) {
                    nMin = std::min(nMin, x);
                    nMax = std::max(nMax, x);
                }
        ASSERT_GE(nMax, 0) << "nothing drawn";
        if (nLang == 2) {
            EXPECT_GE(nMin, 3);
            EXPECT_LE(nMin, 8);
            EXPECT_LE(nMax, rc.right - 3);
        } else {
            EXPECT_LE(nMax, rc.right - 3);
            EXPECT_GE(nMax, rc.right - 9);
            EXPECT_GE(nMin, 3);
        }
    }
}

// ---- input ----------------------------------------------------------------------------------

TEST_F(ListBoxTest, KeysMoveTheCurrentItem)
{
    CountingList& l = Make(Numbered(50));
    struct Case { UINT vk; int nFrom, nTo; };
    const Case cases[] = {
        {VK_DOWN, 3, 4}, {VK_UP, 3, 2}, {VK_UP, 0, 0}, {VK_END, 3, 49}, {VK_HOME, 30, 0},
        {VK_NEXT, 3, 12}, {VK_NEXT, 45, 49}, {VK_PRIOR, 20, 11}, {VK_PRIOR, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.vk << " from " << c.nFrom);
        l.SetCurItem(c.nFrom, 0, 1, FALSE, FALSE);
        l.SendMessage(WM_KEYDOWN, c.vk, 0);
        EXPECT_EQ(c.nTo, l.GetCurIndex());
    }
    heard.events.clear();
    l.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    l.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ((std::vector<UINT>{0x2, 0x4}), heard.events);
    // Space does nothing in single style without check boxes.
    l.SetCurItem(3, 0, 1, FALSE, FALSE);
    heard.events.clear();
    l.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(3, l.GetCurIndex());
}

TEST_F(ListBoxTest, DragBelowTheListScrollsOneItemPerTick)
{
    CountingList& l = Make(Numbered(50));
    CPoint pt = RowPoint(2);
    l.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(2, l.GetCurIndex());
    l.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, kRows * kRow + 5));
    int nFrom = l.GetCurIndex();
    Ticks(4);
    EXPECT_EQ(nFrom + 4, l.GetCurIndex());
    l.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, 3 * kRow + 2));
    int nStop = l.GetCurIndex();
    Ticks(3);
    EXPECT_EQ(nStop, l.GetCurIndex()) << "back inside the list the auto-scroll stops";
    l.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

TEST_F(ListBoxTest, WheelScrollsWithoutMovingTheCurrentItem)
{
    CountingList& l = Make(Numbered(50));
    l.SetCurItem(1, 0, 1, FALSE, FALSE);
    CRect rc;
    l.GetWindowRect(&rc);
    l.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), MAKELPARAM(rc.left + 5, rc.top + 5));
    Pump();
    EXPECT_EQ(2, l.GetTopIndex());
    EXPECT_EQ(1, l.GetCurIndex());
    // With the current item following the mouse, the wheel moves it with the view.
    l.SetAutoSelect(TRUE);
    l.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(rc.left + 5, rc.top + 5));
    EXPECT_EQ(3, l.GetTopIndex());
    EXPECT_EQ(2, l.GetCurIndex());
}

TEST_F(ListBoxTest, HoverTipIsCancelledWhenTheMouseLeavesBeforeItsDelay)
{
    CountingList& l = Make({"a text far too long to fit into the narrow cell of this list", "short"}, 2, 80);
    l.SetHoverTip(TRUE, nullptr);
    l.SetFocus();
    Pump();
    CPoint pt = RowPoint(0);
    l.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));   // the reload after focus starts none
    l.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    CPoint other = RowPoint(1);
    host::AdvanceClock(100);
    l.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(other.x, other.y));
    Ticks(30);
    EXPECT_FALSE(l.TipShown());
    // Staying on the cut cell shows it after the delay.
    l.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    Ticks(25);
    EXPECT_TRUE(l.TipShown());
}

TEST_F(ListBoxTest, CopyOfATwoColumnRightToLeftItem)
{
    // Glyph-encoded columns: each is converted back to text and then to the code page.
    std::string first = "\x9A\x99", second = "\x1F\x20";
    CCListColors acs[4];
    CountingList& l = Make({first + "\\C" + second}, 0, 200, [&](CountingList& c) {
        c.AddColumn(2, 100, 0, 0, acs, 0);
        c.AddColumn(2, 100, 0, 0, acs, 0);
    });
    l.SetClipboardCopy(TRUE, "\r\n", "       ");
    l.SetCurItem(0, 0, 1, FALSE, FALSE);
    {
        host::InjectKeyDown(VK_CONTROL);
        Pump();
        l.SendMessage(WM_KEYDOWN, 'C', 0);
        host::InjectKeyUp(VK_CONTROL);
        Pump();
    }
    auto Code76 = [](const std::string& s) {
        char a[64];
        g_Convert.Convert(s.c_str(), a, 76, 0, 0, 0, sizeof(a));
        return std::string(a);
    };
    std::string joined = Code76(second + "       " + first);
    char ach[128];
    g_Convert.Convert(joined.c_str(), ach, 38, 1, 0, 0, sizeof(ach));
    char* psz = nullptr;
    ASSERT_TRUE(PasteTextFromClipboard(parent.get(), &psz, 200, 0, TRUE));
    // What the clipboard gives back goes through code 1 again: compare in code page terms.
    char achBack[128];
    g_Convert.Convert(ach, achBack, 1, 0, 0, 0, sizeof(achBack));
    EXPECT_STREQ(achBack, psz);
    delete[] psz;
}

TEST_F(ListBoxTest, LinkedWindowSearchMovesOrBeepsOnce)
{
    CountingList& l = Make({"apple", "banana", "cherry", "date"});
    CWnd edit;
    edit.CreateEx(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, parent->m_hWnd, NULL);
    edit.SetWindowText("ch");
    l.SendMessage(CCM_ITEMEVENT, 1, (LPARAM)&edit);
    EXPECT_EQ(2, l.GetCurIndex());
    EXPECT_TRUE(host::TakeBeeps().empty());
    edit.SetWindowText("x");
    l.SendMessage(CCM_ITEMEVENT, 1, (LPARAM)&edit);
    EXPECT_EQ(2, l.GetCurIndex());
    EXPECT_EQ(1u, host::TakeBeeps().size());
    // Only the change event counts, and nothing while the list has the focus.
    edit.SetWindowText("a");
    l.SendMessage(CCM_ITEMEVENT, 2, (LPARAM)&edit);
    EXPECT_EQ(2, l.GetCurIndex());
    l.SetFocus();
    l.SendMessage(CCM_ITEMEVENT, 1, (LPARAM)&edit);
    EXPECT_EQ(2, l.GetCurIndex());
    edit.DestroyWindow();
}

} // namespace

namespace {

// A list-box form item as the forms library makes one: it hears the list's events.
class ListItem : public CCListItemData {
public:
    void  Inform(WORD wEvent) override { events.push_back(wEvent); }
    CWnd* GetSenderWnd(LPARAM lParam) override { return (CWnd*)lParam; }
    std::vector<WORD> events;
};

TEST_F(ListBoxTest, AttachTakesTheItemsStateAndDetachWritesItBack)
{
    Items items(Numbered(40));
    CountingList pooled;
    ASSERT_TRUE(pooled.Create(0, CRect(0, 0, 10, 10), parent.get(), 352));
    ListItem item;
    item.pSource = &items;
    item.nTopIdx = 12;
    item.nCrtIdx = 15;
    item.nItemHeight = kRow;
    item.nColumns = 1;
    item.rc = CCRect(20, 20, 220, 20 + kRows * kRow);
    CCBitSet* pSel = new CCBitSet(40);
    item.pSelection = pSel;
    item.nSelectStyle = 2;
    pooled.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    EXPECT_EQ(kRows, pooled.GetVisibleRows());
    EXPECT_EQ(12, pooled.GetTopIndex());
    EXPECT_EQ(15, pooled.GetCurIndex());
    EXPECT_EQ(12, (int)pooled.GetItemData(0)) << "the rows are loaded from the item's top";
    ASSERT_FALSE(item.events.empty());
    EXPECT_EQ(0x4000, item.events.back()) << "events go to the item";
    pooled.SetCurItem(30, 0, 1, FALSE, FALSE);
    EXPECT_TRUE(pSel->IsSet(30)) << "the list works on the item's selection";
    pooled.SendMessage(CCM_DETACH);
    EXPECT_EQ(30, item.nCrtIdx);
    EXPECT_EQ(30, item.nTopIdx);
    EXPECT_EQ(pSel, item.pSelection) << "the set stays with the item";
    delete pSel;
}

} // namespace

} // namespace lstbox_test

// The list view: items, finding and sorting, the selection by keys and mouse with its
// notifications, scrolling, and in-place label editing.
#include "ctl_fixture.h"

#include <afxcmn.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

// A notification as the parent saw it (copied while the pointer lives).
struct Note {
    // Notification codes of the common controls are negative numbers held in a UINT, so they are
    // compared as UINT and printed as int.
    UINT code;
    // Carries the virtual key for LVN_KEYDOWN, and stays -1 for codes the recorder has no case
    // for, such as LVN_DELETEALLITEMS.
    int iItem;
    UINT uNew, uOld, uChanged;
    std::string text;   // label-edit texts; "(null)" for a cancelled edit
    bool operator==(const Note& o) const
    {
        return code == o.code && iItem == o.iItem && uNew == o.uNew && uOld == o.uOld && uChanged == o.uChanged &&
               text == o.text;
    }
};

// Lets a failed comparison of notes print readable values instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << "{code " << (int)n.code << ", item " << n.iItem << ", new " << n.uNew << ", old " << n.uOld
              << ", changed " << n.uChanged << ", \"" << n.text << "\"}";
}

const UINT kFS = LVIS_FOCUSED | LVIS_SELECTED;

// Records what the list tells its parent. SetUp installs a handler that turns WM_NOTIFY messages
// into notes; a test acts on the list through the helpers and then reads the notes back with Only.
// The helpers address hwndList, so MakeList must run before them.
struct ListView : ControlTest {
    HWND hwndList = nullptr;
    std::vector<Note> notes;
    // The parent's replies to the two label-edit notes. A nonzero answerBegin refuses the edit and
    // a zero answerEnd refuses the new text, so the defaults let edits start and succeed. A test
    // may change them between edits, as the handler reads them when the note arrives.
    LRESULT answerBegin = 0, answerEnd = TRUE;

    void SetUp() override
    {
        ControlTest::SetUp();
        // Label-edit notes put a reply in *pResult and return true; the other notes are recorded
        // and return false, giving no reply from here. A test that needs a different reply wraps
        // or replaces this handler.
        Answer() = [this](UINT msg, WPARAM, LPARAM lParam, LRESULT* pResult) {
            if (msg != WM_NOTIFY)
                return false;
            const NMHDR* hdr = (const NMHDR*)lParam;
            // Starts with no item and no states, so a code without a case below is still recorded,
            // with -1 as its item.
            Note n = {hdr->code, -1, 0, 0, 0, ""};
            switch (hdr->code) {
            case LVN_ITEMCHANGING: case LVN_ITEMCHANGED: case LVN_INSERTITEM: case LVN_DELETEITEM: {
                const NMLISTVIEW* p = (const NMLISTVIEW*)lParam;
                n = {hdr->code, p->iItem, p->uNewState, p->uOldState, p->uChanged, ""};
                break;
            }
            case NM_CLICK: case NM_DBLCLK: case NM_RCLICK:
                n.iItem = ((const NMITEMACTIVATE*)lParam)->iItem;
                break;
            case LVN_BEGINLABELEDIT: case LVN_ENDLABELEDIT: {
                const NMLVDISPINFOA* p = (const NMLVDISPINFOA*)lParam;
                n.iItem = p->item.iItem;
                // A cancelled edit comes with a null pszText, from which a std::string must not be
                // built, so a marker text stands for it.
                n.text = p->item.pszText ? p->item.pszText : "(null)";
                *pResult = hdr->code == LVN_BEGINLABELEDIT ? answerBegin : answerEnd;
                notes.push_back(n);
                return true;
            }
            case LVN_KEYDOWN:
                n.iItem = ((const NMLVKEYDOWN*)lParam)->wVKey;
                break;
            // Returns before the push at the end, so focus changes of the window never show up in
            // the notes.
            case NM_SETFOCUS: case NM_KILLFOCUS:
                return false;
            }
            notes.push_back(n);
            return false;
        };
    }
    // Overwrites hwndList, so a test that makes several lists in turn must destroy each one before
    // making the next.
    HWND MakeList(DWORD dwStyle, int cx = 200, int cy = 170)
    {
        hwndList = Make(WC_LISTVIEW, "", dwStyle, 10, 10, cx, cy, 50);
        return hwndList;
    }
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(hwndList, msg, w, l); }
    // Returns the index the control chose, which can differ from i: an index past the end appends,
    // and a sorted list ignores it.
    int Insert(int i, const char* psz, LPARAM lParam = 0)
    {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = (LPSTR)psz;
        item.lParam = lParam;
        return (int)Send(LVM_INSERTITEMA, 0, (LPARAM)&item);
    }
    std::string Text(int i)
    {
        // Labels longer than 63 characters would come back cut short, so test labels stay below
        // that.
        char sz[64] = {};
        LVITEMA item = {};
        item.pszText = sz;
        item.cchTextMax = sizeof sz;
        Send(LVM_GETITEMTEXTA, (WPARAM)i, (LPARAM)&item);
        return sz;
    }
    // Starting from -1 puts item 0 within the search. The result is -1 when no item has the focus.
    int Focus() { return (int)Send(LVM_GETNEXTITEM, (WPARAM)-1, LVNI_FOCUSED); }
    // Returns the notes with the given codes in the order they arrived, then empties the whole
    // record, including notes of other codes. A second call therefore sees just what happened
    // after the first, and two sets of codes from one action must be asked for together.
    std::vector<Note> Only(std::vector<UINT> codes)
    {
        std::vector<Note> v;
        for (const Note& n : notes)
            if (std::find(codes.begin(), codes.end(), n.code) != codes.end())
                v.push_back(n);
        notes.clear();
        return v;
    }
    // Puts the keys in the queue first and then lets them be handled in one pass, so they arrive
    // with no pause between them.
    void Keys(std::initializer_list<UINT> vks)
    {
        for (UINT vk : vks)
            host::InjectKey(vk);
        Pump();
    }
    // Measures the distance between the tops of items 0 and 1. It needs two items, the second
    // right below the first; an offset above the rows, such as a header's, cancels out in the
    // difference.
    int RowHeight()
    {
        // The message reads the wanted part of the item from the left field before it overwrites
        // the rectangle, so each one is set to LVIR_BOUNDS first.
        RECT a = {LVIR_BOUNDS, 0, 0, 0}, b = {LVIR_BOUNDS, 0, 0, 0};
        Send(LVM_GETITEMRECT, 0, (LPARAM)&a);
        Send(LVM_GETITEMRECT, 1, (LPARAM)&b);
        return b.top - a.top;
    }
};

// The one capital letter matters: compared by character code, "Banana" would come before "apple",
// so the tests show that case is ignored.
const char* const kNames[] = {"apple", "Banana", "cherry", "blueberry", "avocado", "date"};

TEST_F(ListView, ItemsAreInsertedFoundSortedAndDeleted)
{
    MakeList(LVS_LIST | LVS_SINGLESEL);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(i, Insert(100, kNames[i], i)) << "past the end appends";
    // Moves the others down by one: zero 0, apple 1, Banana 2, cherry 3, blueberry 4, avocado 5,
    // date 6. The searches below expect these places.
    EXPECT_EQ(0, Insert(-5, "zero", 99)) << "before the start inserts first";
    EXPECT_EQ(7, Send(LVM_GETITEMCOUNT));
    EXPECT_EQ(7u, Only({LVN_INSERTITEM}).size());

    struct Find {
        UINT flags;
        const char* psz;
        LPARAM lParam;
        // The search begins with the item after nStart, and -1 begins at item 0. With "b" and a
        // start of 2, Banana at 2 is passed over and blueberry at 4 is found. With "a" and a start
        // of 5, avocado itself is passed over, so apple at 1 is reached only by wrapping.
        int nStart, nExpected;
    } finds[] = {
        {LVFI_STRING, "BANANA", 0, -1, 2},            // whole text, any case
        {LVFI_STRING, "ban", 0, -1, -1},              // not a prefix
        {LVFI_PARTIAL | LVFI_STRING, "b", 0, -1, 2},
        {LVFI_PARTIAL | LVFI_STRING, "b", 0, 2, 4},   // after the start
        {LVFI_PARTIAL | LVFI_STRING, "a", 0, 5, -1},  // no wrap
        {LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, "a", 0, 5, 1},
        {LVFI_PARAM, nullptr, 3, -1, 4},
    };
    for (const Find& f : finds) {
        LVFINDINFOA fi = {};
        fi.flags = f.flags;
        fi.psz = f.psz;
        fi.lParam = f.lParam;
        EXPECT_EQ(f.nExpected, Send(LVM_FINDITEMA, (WPARAM)f.nStart, (LPARAM)&fi)) << (f.psz ? f.psz : "param");
    }

    // Sorting by the callback on the values; the focus follows its item.
    ListView_SetItemState(hwndList, 2, kFS, kFS);
    // The callback gets the lParam values of two items, not their indexes. Larger values go first,
    // so the order is 99, 5, 4, 3, 2, 1, 0. The lambda captures nothing, which lets it turn into
    // the plain function pointer the message needs.
    auto byParamDown = [](LPARAM a, LPARAM b, LPARAM) -> int { return (int)(b - a); };
    EXPECT_TRUE(Send(LVM_SORTITEMS, 0, (LPARAM)(PFNLVCOMPARE)byParamDown));
    std::vector<std::string> sorted;
    for (int i = 0; i < 7; i++)
        sorted.push_back(Text(i));
    std::vector<std::string> expected = {"zero", "date", "avocado", "blueberry", "cherry", "Banana", "apple"};
    EXPECT_EQ(expected, sorted);
    EXPECT_EQ(5, Focus()) << "Banana kept the focus";
    EXPECT_EQ(5, Send(LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED));
    // The search goes on from item 6, so this shows that no second item below Banana is selected.
    EXPECT_EQ(-1, Send(LVM_GETNEXTITEM, 5, LVNI_SELECTED));

    notes.clear();
    // The focused item is deleted, and the focus does not pass to a neighbour.
    EXPECT_TRUE(Send(LVM_DELETEITEM, 5));
    EXPECT_EQ(-1, Focus());
    // Six items are left, with indexes 0 to 5, so 6 is out of range: the call fails and adds no
    // note to the one counted next.
    EXPECT_FALSE(Send(LVM_DELETEITEM, 6));
    EXPECT_EQ(1u, Only({LVN_DELETEITEM}).size());
    EXPECT_TRUE(Send(LVM_DELETEALLITEMS));
    EXPECT_EQ(0, Send(LVM_GETITEMCOUNT));
    // The recorder gives no reply to LVN_DELETEALLITEMS, so the notes for the single items follow:
    // 1 + 6 = 7.
    std::vector<Note> v = Only({LVN_DELETEALLITEMS, LVN_DELETEITEM});
    ASSERT_EQ(7u, v.size()) << "the note for all, then one per item";
    EXPECT_EQ((UINT)LVN_DELETEALLITEMS, v[0].code);
}

// Sorting keeps items of equal keys in their order, whatever runs the list holds; a list in order
// already (a folder listed by name, then sorted by name) costs one comparison per item.
TEST_F(ListView, SortingIsStableAndAListInOrderIsReadOnce)
{
    // Values are key * 100 + the item's first place; the callback compares the keys alone.
    const struct {
        const char* pszName;
        std::vector<int> keys;
    } kCases[] = {
        {"in order, with equal keys", {1, 2, 2, 3, 5, 5, 5, 8, 9}},
        {"reversed", {9, 8, 7, 5, 4, 3, 2, 1}},
        {"one out of place at the end", {1, 2, 3, 4, 5, 6, 0}},
        {"three runs", {4, 5, 6, 1, 2, 3, 0, 2, 4}},
        {"five runs, equal keys across them", {3, 7, 2, 2, 6, 1, 5, 3, 3, 0, 2}},
        {"no order", {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4, 6, 2, 6}},
        {"one item", {4}},
    };
    // Static, because the callback must stay free of captures to be passed as a function pointer
    // and so cannot count in an ordinary local variable.
    static int s_nCompared;
    auto byKey = [](LPARAM a, LPARAM b, LPARAM) -> int {
        s_nCompared++;
        // The division drops the place: 201 and 202 both have the key 2 and compare as equal,
        // which leaves their order to the sort itself.
        return (int)(a / 100 - b / 100);
    };
    MakeList(LVS_LIST);
    // One list serves the cases in turn, emptied at the start of each.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        Send(LVM_DELETEALLITEMS);
        std::vector<LPARAM> expected;
        for (size_t i = 0; i < c.keys.size(); i++) {
            // The place must stay below 100 or it would spill into the key; the longest case has
            // 23 items. A key of 2 in place 7 gives 207.
            LPARAM l = c.keys[i] * 100 + (LPARAM)i;
            Insert((int)i, std::to_string(l).c_str(), l);
            expected.push_back(l);
        }
        // The standard library's stable sort gives the order to match. For "three runs" it is 6,
        // 103, 204, 207, 305, 400, 408, 501, 602: the two items of key 2 and the two of key 4 keep
        // their first order.
        std::stable_sort(expected.begin(), expected.end(), [](LPARAM a, LPARAM b) { return a / 100 < b / 100; });
        // The single item counts as in order too, and must then cost no comparison.
        const bool bInOrder = std::is_sorted(c.keys.begin(), c.keys.end());
        // Reset right before the sort, so the count belongs to this case alone.
        s_nCompared = 0;
        EXPECT_TRUE(Send(LVM_SORTITEMS, 0, (LPARAM)(PFNLVCOMPARE)byKey));
        std::vector<LPARAM> got;
        for (int i = 0; i < (int)Send(LVM_GETITEMCOUNT); i++) {
            LVITEMA item = {};
            item.mask = LVIF_PARAM;
            item.iItem = i;
            Send(LVM_GETITEMA, 0, (LPARAM)&item);
            got.push_back(item.lParam);
            // The label was made from the value at insertion, so a sort that moved one without the
            // other shows here.
            EXPECT_EQ(std::to_string(item.lParam), Text(i)) << "the label moved with its value";
        }
        EXPECT_EQ(expected, got);
        if (bInOrder)
            EXPECT_EQ((int)c.keys.size() - 1, s_nCompared);
    }
}

TEST_F(ListView, SortedStylesInsertInOrder)
{
    MakeList(LVS_REPORT | LVS_SORTASCENDING);
    // Each label is inserted at index 0, which without the sorted style would leave the names in
    // reverse. The style overrides the index asked for.
    for (const char* psz : kNames)
        Insert(0, psz);
    std::vector<std::string> got;
    for (int i = 0; i < 6; i++)
        got.push_back(Text(i));
    std::vector<std::string> expected = {"apple", "avocado", "Banana", "blueberry", "cherry", "date"};
    EXPECT_EQ(expected, got);
}

TEST_F(ListView, SelectingTellsTheParentInWindowsOrder)
{
    // Without a header, row n starts at n * h in the client area, which the click positions below
    // rely on.
    MakeList(LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER);
    LVCOLUMNA col = {};
    col.mask = LVCF_WIDTH;
    col.cx = 180;
    Send(LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
    for (int i = 0; i < 6; i++)
        Insert(i, kNames[i]);
    // Gives row 1 the focus and the selection before the click; the notes of this change are
    // dropped, so the record starts with the click.
    ListView_SetItemState(hwndList, 1, kFS, kFS);
    notes.clear();
    // Clicking row 3: the old row loses its selection, then its focus, inside the new row's change.
    int h = RowHeight();
    // The middle of row 3, away from the borders with its neighbours.
    Click(hwndList, 20, 3 * h + h / 2);
    // Each entry gives the new state before the old one. Row 1 goes from focused and selected to
    // focused, then to nothing, while the change of row 3 is announced first and reported done
    // after that.
    std::vector<Note> expected = {
        {LVN_ITEMCHANGING, 1, LVIS_FOCUSED, kFS, LVIF_STATE, ""},
        {LVN_ITEMCHANGED, 1, LVIS_FOCUSED, kFS, LVIF_STATE, ""},
        {LVN_ITEMCHANGING, 3, kFS, 0, LVIF_STATE, ""},
        {LVN_ITEMCHANGING, 1, 0, LVIS_FOCUSED, LVIF_STATE, ""},
        {LVN_ITEMCHANGED, 1, 0, LVIS_FOCUSED, LVIF_STATE, ""},
        {LVN_ITEMCHANGED, 3, kFS, 0, LVIF_STATE, ""},
        {NM_CLICK, 3, 0, 0, 0, ""},
    };
    EXPECT_EQ(expected, Only({LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));

    // A parent may refuse a row its selection.
    Answer() = [prev = Answer()](UINT msg, WPARAM w, LPARAM lParam, LRESULT* pResult) {
        // Answers for row 4 before the recorder sees the note and passes the rest on to it. The
        // TRUE in *pResult is what forbids the change. This handler stays in place for the rest of
        // the test, so later clicks avoid row 4.
        if (msg == WM_NOTIFY && ((NMHDR*)lParam)->code == LVN_ITEMCHANGING && ((NMLISTVIEW*)lParam)->iItem == 4) {
            *pResult = TRUE;
            return true;
        }
        return prev(msg, w, lParam, pResult);
    };
    Click(hwndList, 20, 4 * h + h / 2);
    EXPECT_EQ(0, Send(LVM_GETITEMSTATE, 4, LVIS_SELECTED)) << "the refused row is not selected";
    EXPECT_EQ(3, Focus()) << "and the focus stays (the others were deselected first, as Windows does)";

    // Double and right clicks; a click off the rows clears the selection.
    notes.clear();
    // Both clicks are queued at the same point with no pause between them, so the second counts as
    // a double click and not as another NM_CLICK.
    POINT pt = At(hwndList, 20, 2 * h + h / 2);
    host::InjectClick(pt.x, pt.y);
    host::InjectClick(pt.x, pt.y);
    Pump();
    std::vector<UINT> codes;
    for (const Note& n : Only({NM_CLICK, NM_DBLCLK}))
        codes.push_back(n.code);
    EXPECT_EQ((std::vector<UINT>{NM_CLICK, NM_DBLCLK}), codes);
    Take();
    pt = At(hwndList, 20, 5 * h + h / 2);
    host::InjectClick(pt.x, pt.y, host::kRightButton);
    Pump();
    std::vector<Note> r = Only({NM_RCLICK});
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(5, r[0].iItem);
    EXPECT_EQ(5, Send(LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED)) << "the right button selects too";
    EXPECT_EQ(1u, Take({WM_CONTEXTMENU}).size()) << "then the context menu is asked for";
    // The point must lie below the sixth row, so this holds while a row is at most 25 pixels high:
    // 6 * 25 = 150.
    Click(hwndList, 20, 150);
    EXPECT_EQ(-1, Send(LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED));
    EXPECT_EQ(5, Focus()) << "the focus stays";
}

TEST_F(ListView, KeysMoveAsOnWindows)
{
    // The height is 0 for now, as the height of a row can be measured only once there are rows;
    // MoveWindow below sets the real size.
    MakeList(LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER, 200, 0);
    LVCOLUMNA col = {};
    col.mask = LVCF_WIDTH;
    col.cx = 180;
    Send(LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
    // 100 rows, 10 shown: "item 00" .. "item 99", with a few others for the type-ahead.
    for (int i = 0; i < 100; i++) {
        char sz[32];
        // The odd rows are "beta 40", "bravo 41" and "beta 60": two share a longer prefix, and one
        // differs from them in its second letter.
        snprintf(sz, sizeof sz, i == 40 ? "beta %02d" : i == 41 ? "bravo %02d" : i == 60 ? "beta %02d" : "item %02d", i);
        Insert(i, sz);
    }
    int h = RowHeight();
    // Exactly ten row heights, so the page is ten whole rows and the expected top rows can be
    // worked out from it.
    MoveWindow(hwndList, 10, 10, 200, 10 * h, TRUE);
    EXPECT_EQ(10, Send(LVM_GETCOUNTPERPAGE));
    SetFocus(hwndList);
    struct Step {
        UINT vk;
        // nTop is the first row shown after the key. With ten rows shown, Page Down from 9 puts
        // row 9 on top and goes to 9 + 9 = 18, and End shows rows 90 to 99.
        int nFocus, nTop;
    } steps[] = {
        {VK_DOWN, 0, 0},       // no focus yet: the first row
        {VK_DOWN, 1, 0},   {VK_NEXT, 9, 0},  // to the last row shown
        {VK_NEXT, 18, 9},                    // then a page further, the old last row on top
        {VK_UP, 17, 9},    {VK_PRIOR, 9, 9}, // to the first row shown
        {VK_PRIOR, 0, 0},  {VK_END, 99, 90}, {VK_HOME, 0, 0},
        {VK_UP, 0, 0},                       // nothing above the first
    };
    for (const Step& s : steps) {
        Keys({s.vk});
        EXPECT_EQ(s.nFocus, Focus()) << "key " << s.vk;
        // In a list with single selection the keys carry the selection along with the focus.
        EXPECT_EQ(s.nFocus, Send(LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED)) << "key " << s.vk;
        EXPECT_EQ(s.nTop, Send(LVM_GETTOPINDEX)) << "key " << s.vk;
    }
    std::vector<Note> keys = Only({LVN_KEYDOWN});
    // One note for each of the ten steps, including the last Up, which moves nothing.
    EXPECT_EQ(10u, keys.size()) << "every key is told first";

    // Type-ahead: a prefix from the focus; the same letter again steps to the next such row;
    // after a pause the search starts again.
    struct Typed {
        const char* keys;
        DWORD dwPauseAfter;
        int nFocus;
    } typed[] = {{"b", 0, 40}, {"b", 0, 41}, {"b", 0, 60}, {"b", 2000, 40}, {"br", 2000, 41}, {"i", 0, 42}};
    // The focus starts at row 0, where Home left it. Three times "b" visits 40, 41 and 60, and the
    // fourth wraps round to 40. After the pause "br" is taken as a prefix and finds 41, and after
    // another pause "i" finds the next item row, 42.
    for (const Typed& t : typed) {
        // The virtual key of a letter is its capital, so the text is raised first. The cast keeps
        // toupper from getting a negative value.
        for (const char* p = t.keys; *p; p++)
            host::InjectKey((UINT)toupper((unsigned char)*p));
        Pump();
        EXPECT_EQ(t.nFocus, Focus()) << t.keys;
        // Moves the host's clock on instead of waiting, and does so after the check, so the pause
        // affects the next entry.
        host::AdvanceClock(t.dwPauseAfter);
    }
}

TEST_F(ListView, ListViewColumnsScrollAndApproximateTheirSize)
{
    MakeList(LVS_LIST | LVS_SINGLESEL, 200, 300);
    for (int i = 0; i < 25; i++) {
        char sz[16];
        snprintf(sz, sizeof sz, "n%02d", i);
        Insert(i, sz);
    }
    int h = RowHeight();
    // Four rows over the horizontal bar the columns need.
    MoveWindow(hwndList, 10, 10, 200, 4 * h + GetSystemMetrics(SM_CYHSCROLL), TRUE);
    int cxCol = (int)Send(LVM_GETCOLUMNWIDTH, 0);
    ASSERT_GT(cxCol, 0);
    // A fixed width makes the positions below independent of the font.
    Send(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(60, 0));
    EXPECT_EQ(60, Send(LVM_GETCOLUMNWIDTH, 0));
    // 25 items, 4 a column: 7 columns of 60 pixels.
    LRESULT sz = Send(LVM_APPROXIMATEVIEWRECT, (WPARAM)-1, MAKELPARAM(-1, -1));
    // The size comes packed in one value, the width in the low word and the height in the high
    // word. 25 items at 4 a column fill six columns and put one item in a seventh.
    EXPECT_EQ(7 * 60, LOWORD(sz));
    EXPECT_EQ(4 * h, HIWORD(sz));
    RECT rc = {LVIR_BOUNDS, 0, 0, 0};
    // Items run down the columns: 9 / 4 = 2 gives the third column and 9 % 4 = 1 the second row.
    Send(LVM_GETITEMRECT, 9, (LPARAM)&rc);
    EXPECT_EQ(2 * 60, rc.left) << "item 9 is in the third column";
    EXPECT_EQ(1 * h, rc.top);
    // Scrolling counts columns.
    EXPECT_TRUE(Send(LVM_SCROLL, 2, 0));
    // Two columns of four items are scrolled out on the left, so the first item shown is 2 * 4 =
    // 8.
    EXPECT_EQ(8, Send(LVM_GETTOPINDEX));
    Send(LVM_GETITEMRECT, 9, (LPARAM)&rc);
    EXPECT_EQ(0, rc.left);
    SetFocus(hwndList);
    ListView_SetItemState(hwndList, 8, kFS, kFS);
    struct Step {
        UINT vk;
        // Left and Right move by a column of 4, so 8 goes to 12 and 16 back to 12. Down runs on
        // from the foot of a column into the next, from 15 to 16. From 23, Right would reach 27,
        // past the end, and stops at the last item, 24.
        int nFocus;
    } steps[] = {{VK_RIGHT, 12}, {VK_DOWN, 13}, {VK_DOWN, 14}, {VK_DOWN, 15}, {VK_DOWN, 16}, {VK_LEFT, 12},
                 {VK_END, 24},   {VK_UP, 23},   {VK_RIGHT, 24}, {VK_HOME, 0}};   // Right into the short last column
    for (const Step& s : steps) {
        Keys({s.vk});
        EXPECT_EQ(s.nFocus, Focus()) << "key " << s.vk;
    }
    // Scrolling to the last item brings its column in.
    EXPECT_TRUE(Send(LVM_ENSUREVISIBLE, 24, FALSE));
    Send(LVM_GETITEMRECT, 24, (LPARAM)&rc);
    RECT rcClient;
    GetClientRect(hwndList, &rcClient);
    // Both edges are checked, so a column shown in part would fail.
    EXPECT_GE(rc.left, 0);
    EXPECT_LE(rc.right, rcClient.right);
}

// A bar that comes takes room from the other, in one change: the column widened past the
// width the vertical bar leaves brings the horizontal bar, which shortens the vertical's page.
TEST_F(ListView, ABarThatComesMakesRoomForTheOther)
{
    MakeList(LVS_REPORT | LVS_NOCOLUMNHEADER, 200, 170);
    LVCOLUMNA col = {};
    col.mask = LVCF_WIDTH;
    col.cx = 50;
    Send(LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
    // Forty rows are far more than 170 pixels can hold, so the vertical bar is there before the
    // column is widened.
    for (int i = 0; i < 40; i++)
        Insert(i, "row");
    int h = RowHeight();
    SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(hwndList, SB_VERT, &si));
    // The vertical range counts rows from 0, so its maximum is the index of the last row.
    EXPECT_EQ(39, si.nMax);
    EXPECT_FALSE(GetWindowLongA(hwndList, GWL_STYLE) & WS_HSCROLL);
    RECT rc;
    GetClientRect(hwndList, &rc);
    // The client width already leaves out the vertical bar, so four pixels more are enough to need
    // the horizontal one.
    Send(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(rc.right + 4, 0));
    EXPECT_TRUE(GetWindowLongA(hwndList, GWL_STYLE) & WS_HSCROLL);
    GetClientRect(hwndList, &rc);
    ASSERT_TRUE(GetScrollInfo(hwndList, SB_HORZ, &si));
    // The horizontal bar counts pixels, unlike the vertical one, whose page counts whole rows.
    EXPECT_EQ((UINT)rc.right, si.nPage);
    ASSERT_TRUE(GetScrollInfo(hwndList, SB_VERT, &si));
    // The client height is read after the horizontal bar has come, and the division drops a row
    // shown in part.
    EXPECT_EQ((UINT)(rc.bottom / h), si.nPage) << "the page the horizontal bar left";
}

// With redrawing off, rows inserted leave the bars as they were; turning it on sets them.
TEST_F(ListView, BarsWaitForRedrawingToComeBack)
{
    struct Case {
        DWORD dwView;
        int nBar;
        DWORD dwBarStyle;
    };
    // Report view overflows downwards and list view sideways, so each case watches a different
    // bar.
    for (const Case& c : {Case{LVS_REPORT | LVS_NOCOLUMNHEADER, SB_VERT, WS_VSCROLL}, Case{LVS_LIST, SB_HORZ, WS_HSCROLL}}) {
        MakeList(c.dwView, 200, 170);
        LVCOLUMNA col = {};
        col.mask = LVCF_WIDTH;
        col.cx = 50;
        Send(LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
        // Must come before the insertions, which are what would otherwise bring the bar and
        // invalidate the window.
        Send(WM_SETREDRAW, FALSE);
        for (int i = 0; i < 300; i++)
            Insert(i, "file0000.txt");
        RECT rcUpdate;
        EXPECT_FALSE(GetUpdateRect(hwndList, &rcUpdate, FALSE)) << c.dwView << ": nothing invalid while off";
        SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        // The result is not checked, as the call may fail for a window that has no bar yet; nMax
        // then keeps the 0 it was given above.
        GetScrollInfo(hwndList, c.nBar, &si);
        EXPECT_EQ(0, si.nMax) << c.dwView;
        EXPECT_FALSE(GetWindowLongA(hwndList, GWL_STYLE) & c.dwBarStyle) << c.dwView;
        Send(WM_SETREDRAW, TRUE);
        RECT rcClient;
        GetClientRect(hwndList, &rcClient);
        ASSERT_TRUE(GetUpdateRect(hwndList, &rcUpdate, FALSE)) << c.dwView << ": the rows are drawn when it is on";
        RECT rcBoth;
        // The union equals the update rectangle just when that rectangle covers the whole client
        // area, so an update area larger than the client area passes too.
        UnionRect(&rcBoth, &rcClient, &rcUpdate);
        EXPECT_TRUE(EqualRect(&rcBoth, &rcUpdate)) << c.dwView << ": the whole list";
        EXPECT_TRUE(GetWindowLongA(hwndList, GWL_STYLE) & c.dwBarStyle) << c.dwView;
        ASSERT_TRUE(GetScrollInfo(hwndList, c.nBar, &si));
        EXPECT_GT(si.nMax, 0) << c.dwView;
        // A row more, the bars staying as they are: the list is still drawn whole.
        ValidateRect(hwndList, nullptr);
        Send(WM_SETREDRAW, FALSE);
        Insert(300, "file0300.txt");
        EXPECT_FALSE(GetUpdateRect(hwndList, &rcUpdate, FALSE)) << c.dwView;
        Send(WM_SETREDRAW, TRUE);
        ASSERT_TRUE(GetUpdateRect(hwndList, &rcUpdate, FALSE)) << c.dwView << ": a row more";
        // rcClient from the first round still holds, because the bar is already there and the
        // client area keeps its size.
        EXPECT_TRUE(EqualRect(&rcClient, &rcUpdate)) << c.dwView << ": a row more";
        // The next round makes its list with the same id and in the same place.
        DestroyWindow(hwndList);
    }
}

TEST_F(ListView, LabelEditsCommitOnEnterAndCancelOnEscape)
{
    MakeList(LVS_LIST | LVS_SINGLESEL | LVS_EDITLABELS);
    for (int i = 0; i < 3; i++)
        Insert(i, kNames[i]);
    notes.clear();
    // Serves as a filter; the order of the codes here has no effect on the order of the notes
    // returned.
    std::vector<UINT> kEditNotes = {LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT, LVN_ITEMCHANGING, LVN_ITEMCHANGED};

    // Enter: the new text goes to the parent, which takes it; then the item changes.
    HWND hwndEdit = (HWND)Send(LVM_EDITLABELA, 1);
    ASSERT_TRUE(hwndEdit != nullptr);
    EXPECT_EQ(hwndEdit, (HWND)Send(LVM_GETEDITCONTROL));
    EXPECT_EQ(hwndEdit, GetFocus());
    DWORD a = 0, b = 0;
    SendMessageA(hwndEdit, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    EXPECT_EQ(0u, a);
    // "Banana" has six characters, so the selection runs from 0 to 6 and the first key typed
    // replaces the old label.
    EXPECT_EQ(6u, b) << "the whole label selected";
    // Letters are injected by their virtual keys, which are the capitals. With Shift up they
    // arrive as lower case, hence "kiwi" below.
    for (char ch : std::string("KIWI"))
        host::InjectKey((UINT)ch);
    host::InjectKey(VK_RETURN);
    Pump();
    std::vector<Note> expected = {
        {LVN_BEGINLABELEDIT, 1, 0, 0, 0, "Banana"},
        {LVN_ENDLABELEDIT, 1, 0, 0, 0, "kiwi"},
        {LVN_ITEMCHANGING, 1, 0, 0, LVIF_TEXT, ""},
        {LVN_ITEMCHANGED, 1, 0, 0, LVIF_TEXT, ""},
    };
    EXPECT_EQ(expected, Only(kEditNotes));
    EXPECT_EQ("kiwi", Text(1));
    // The edit control lives for one edit; its handle must not be used after the commit.
    EXPECT_FALSE(IsWindow(hwndEdit));
    EXPECT_EQ(hwndList, GetFocus()) << "the focus comes back to the list";

    // Escape: the parent hears of no text, and nothing changes.
    Send(LVM_EDITLABELA, 2);
    host::InjectKey('X');
    host::InjectKey(VK_ESCAPE);
    Pump();
    // The begin note still carries the old label, and no item change follows, since the text
    // stayed the same.
    expected = {{LVN_BEGINLABELEDIT, 2, 0, 0, 0, "cherry"}, {LVN_ENDLABELEDIT, 2, 0, 0, 0, "(null)"}};
    EXPECT_EQ(expected, Only(kEditNotes));
    EXPECT_EQ("cherry", Text(2));

    // A parent that refuses the new text keeps the old; one that refuses the edit gets none.
    answerEnd = FALSE;
    Send(LVM_EDITLABELA, 0);
    host::InjectKey('X');
    host::InjectKey(VK_RETURN);
    Pump();
    EXPECT_EQ("apple", Text(0));
    // The begin and end notes alone: a refused text brings no item change.
    EXPECT_EQ(2u, Only(kEditNotes).size());
    answerBegin = TRUE;
    EXPECT_EQ(0, Send(LVM_EDITLABELA, 0));
    EXPECT_EQ(0, Send(LVM_GETEDITCONTROL));
    // The edit never started, so there is no end note.
    EXPECT_EQ(1u, Only(kEditNotes).size());

    // The focus going elsewhere commits the edit.
    answerBegin = 0;
    // Both replies go back to accepting, or this edit would be refused like the ones before.
    answerEnd = TRUE;
    Send(LVM_EDITLABELA, 0);
    host::InjectKey('Z');
    Pump();
    // The commit happens within this call, so the label can be read without another Pump.
    SetFocus(m_hwndParent);
    EXPECT_EQ("z", Text(0));
    EXPECT_EQ(0, Send(LVM_GETEDITCONTROL));
}

TEST_F(ListView, CListCtrlWrapsTheMessages)
{
    // The list is made through the class and not by MakeList, so hwndList stays null and the
    // fixture's helpers cannot be used here. Its parent is the same, so the recorder still replies
    // to the notes of the label edit.
    CListCtrl list;
    CWnd* pParent = CWnd::FromHandle(m_hwndParent);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(10, 10, 300, 200), pParent, 60));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Size", LVCFMT_RIGHT, 60);
    EXPECT_EQ(0, list.InsertItem(0, "readme.txt"));
    EXPECT_EQ(1, list.InsertItem(LVIF_TEXT | LVIF_PARAM, 1, "setup.exe", 0, 0, 0, 77));
    EXPECT_TRUE(list.SetItemText(0, 1, "2 KB"));
    EXPECT_EQ(CString("2 KB"), list.GetItemText(0, 1));
    EXPECT_EQ(77u, list.GetItemData(1));
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    POSITION pos = list.GetFirstSelectedItemPosition();
    // Moves pos on to the next selected item, which is why it is null after the only one.
    EXPECT_EQ(1, list.GetNextSelectedItem(pos));
    EXPECT_TRUE(pos == NULL);
    EXPECT_EQ(120, list.GetColumnWidth(0));
    LVFINDINFO fi = {};
    fi.flags = LVFI_STRING;
    fi.psz = "SETUP.EXE";
    EXPECT_EQ(1, list.FindItem(&fi));
    CEdit* pEdit = list.EditLabel(0);
    ASSERT_TRUE(pEdit != nullptr);
    // Compares pointers: both calls must give the same CEdit object for the control.
    EXPECT_EQ(pEdit, list.GetEditControl());
    CString s;
    pEdit->GetWindowText(s);
    EXPECT_EQ(CString("readme.txt"), s);
    // Ends the edit without a change; pEdit must not be used from here on, as its window is gone.
    host::InjectKey(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(list.GetEditControl() == nullptr);
    list.DestroyWindow();
}

// The four views drawn with images, for a person to look at.
TEST_F(ListView, ViewsAreDrawnWithTheSystemLook)
{
    // The four lists use the same two image lists. LVS_SHAREIMAGELISTS keeps a list from
    // destroying them with itself, so the test does that at the end.
    HIMAGELIST hSmall = MakeImageList(16, 16, {RGB(230, 190, 60), RGB(60, 120, 200)});
    HIMAGELIST hLarge = MakeImageList(32, 32, {RGB(230, 190, 60), RGB(60, 120, 200)});
    DWORD views[] = {LVS_REPORT, LVS_LIST, LVS_ICON, LVS_SMALLICON};
    int x = 0;   // two by two
    for (DWORD view : views) {
        // The counter x gives the column as x % 2 and the row as x / 2, so the fourth list lands
        // at 200, 150. The id is 70 plus the view's style value, which differs for each view and
        // lets the report list be found again below.
        HWND h = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_SHOWSELALWAYS |
                                                                        LVS_SHAREIMAGELISTS | view,
                                 5 + (x % 2) * 195, 5 + (x / 2) * 145, 190, 140, m_hwndParent,
                                 (HMENU)(INT_PTR)(70 + view), nullptr, nullptr);
        SendMessageA(h, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
        SendMessageA(h, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)hSmall);
        SendMessageA(h, LVM_SETIMAGELIST, LVSIL_NORMAL, (LPARAM)hLarge);
        LVCOLUMNA col = {};
        col.mask = LVCF_WIDTH | LVCF_TEXT;
        col.cx = 80;
        col.pszText = (LPSTR) "Name";
        SendMessageA(h, LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
        const char* names[] = {"Windows", "Program Files", "readme.txt", "setup.exe", "notes", "data", "temp"};
        for (int i = 0; i < 7; i++) {
            LVITEMA item = {};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = i;
            item.pszText = (LPSTR)names[i];
            // Items 2 and 3, the two with file extensions, get the second image and the rest the
            // first.
            item.iImage = i < 2 || i > 3 ? 0 : 1;
            SendMessageA(h, LVM_INSERTITEMA, 0, (LPARAM)&item);
        }
        ListView_SetItemState(h, 2, kFS, kFS);
        x++;
    }
    // One list has the focus and the others do not, so the picture shows the selection in both
    // states; LVS_SHOWSELALWAYS keeps it visible without the focus.
    SetFocus(GetDlgItem(m_hwndParent, 70 + LVS_REPORT));
    UpdateWindow(m_hwndParent);
    Pump();
    std::string path = std::string(ZELK_BUILD_DIR) + "/listview_views.png";
    // The test checks that the picture could be written, not what it shows.
    EXPECT_TRUE(host::CaptureScreen(path.c_str()));
    ImageList_Destroy(hSmall);
    ImageList_Destroy(hLarge);
}

// Custom draw: the parent is asked before the paint and, since it asks for them, before each
// item, with the item's index, state and lParam; an item it draws itself (CDRF_SKIPDEFAULT) is
// left to it, the others the list draws.
TEST_F(ListView, CustomDrawLeavesTheItemsTheParentDrawsToIt)
{
    MakeList(LVS_LIST | LVS_SHOWSELALWAYS);
    Insert(0, "first", 11);
    Insert(1, "second", 22);
    ListView_SetItemState(hwndList, 1, LVIS_SELECTED, LVIS_SELECTED);
    struct Stage {
        DWORD dwStage;
        DWORD_PTR nItem;
        UINT uState;
        LPARAM lParam;
    };
    std::vector<Stage> stages;
    const COLORREF crDrawn = RGB(200, 0, 0);
    // Takes the place of the recorder, so notes stays unused here. The handler refers to local
    // variables of this test and must be removed before they go.
    Answer() = [&](UINT msg, WPARAM, LPARAM lParam, LRESULT* pResult) {
        // Other messages are left unanswered, so only the drawing stages are collected.
        if (msg != WM_NOTIFY || ((const NMHDR*)lParam)->code != NM_CUSTOMDRAW)
            return false;
        NMLVCUSTOMDRAW* p = (NMLVCUSTOMDRAW*)lParam;
        stages.push_back({p->nmcd.dwDrawStage, p->nmcd.dwItemSpec, p->nmcd.uItemState, p->nmcd.lItemlParam});
        if (p->nmcd.dwDrawStage == CDDS_PREPAINT)
            *pResult = CDRF_NOTIFYITEMDRAW;
        else if (p->nmcd.dwItemSpec == 1) {
            // Fills the item's whole rectangle, so a single pixel drawn over it by the list would
            // show in the count below.
            HBRUSH hbr = CreateSolidBrush(crDrawn);
            FillRect(p->nmcd.hdc, &p->nmcd.rc, hbr);
            DeleteObject(hbr);
            *pResult = CDRF_SKIPDEFAULT;
        } else
            *pResult = CDRF_DODEFAULT;
        return true;
    };
    InvalidateRect(hwndList, NULL, TRUE);
    // Paints before it returns, so the stages are complete by the next line.
    UpdateWindow(hwndList);
    Answer() = nullptr;
    // One stage for the whole list and one for each of the two items; the stage after the paint
    // was not asked for.
    ASSERT_EQ(3u, stages.size());
    EXPECT_EQ((DWORD)CDDS_PREPAINT, stages[0].dwStage);
    EXPECT_EQ((DWORD)CDDS_ITEMPREPAINT, stages[1].dwStage);
    EXPECT_EQ(0u, stages[1].nItem);
    EXPECT_EQ(11, stages[1].lParam);
    EXPECT_EQ(0u, stages[1].uState);
    EXPECT_EQ(1u, stages[2].nItem);
    EXPECT_EQ(22, stages[2].lParam);
    // Masked, as other state bits may be set along with the selection.
    EXPECT_EQ((UINT)CDIS_SELECTED, stages[2].uState & CDIS_SELECTED);
    // The second item as the parent drew it, the first with the list's text.
    RECT rcFirst = {LVIR_BOUNDS, 0, 0, 0}, rcSecond = {LVIR_BOUNDS, 0, 0, 0};
    Send(LVM_GETITEMRECT, 0, (LPARAM)&rcFirst);
    Send(LVM_GETITEMRECT, 1, (LPARAM)&rcSecond);
    HDC hdc = GetDC(hwndList);
    int nDrawn = 0, nInk = 0;
    COLORREF crText = (COLORREF)Send(LVM_GETTEXTCOLOR);
    // Counts by adding the comparison, which is 1 for a matching pixel and 0 for another.
    for (int y = rcSecond.top; y < rcSecond.bottom; y++)
        for (int x = rcSecond.left; x < rcSecond.right; x++)
            nDrawn += GetPixel(hdc, x, y) == crDrawn;
    for (int y = rcFirst.top; y < rcFirst.bottom; y++)
        for (int x = rcFirst.left; x < rcFirst.right; x++)
            nInk += GetPixel(hdc, x, y) == crText;
    ReleaseDC(hwndList, hdc);
    // Each pixel of the second item must have the parent's colour, so the count equals the area of
    // its rectangle.
    EXPECT_EQ((rcSecond.right - rcSecond.left) * (rcSecond.bottom - rcSecond.top), nDrawn);
    // The exact number of text pixels depends on the font, so a low bound is enough to show that
    // the label was drawn.
    EXPECT_GT(nInk, 20);
}

} // namespace

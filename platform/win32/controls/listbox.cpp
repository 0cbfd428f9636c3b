// The LISTBOX control: strings or owner-drawn items (fixed or variable height, with or without
// strings), single, multiple and extended selection, the caret item, keyboard and mouse, scrolling
// by its own vertical bar, and the LBN_* notifications. Changed rows are drawn alone.
#include "ctl_common.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace ctl {
namespace {

// One row. At insertion lParam goes into text for a list with strings and into data for one
// without; LB_SETITEMDATA can set data in both. height counts in variable-height lists and bSel in
// multi-selection ones, while a single selection lives in List::nSel.
struct Item {
    std::string text;
    ULONG_PTR data = 0;
    UINT height = 0;
    bool bSel = false;
};

// The state of one window, which ListBoxProc looks up and hands to the helpers. Input handlers
// change nTop, nCaret and nSel through SetTop, SetCaret and SelectSingle, which also draw the
// change. Insert, Delete and Reset write the fields directly, then update the scroll bar and
// repaint everything.
struct List {
    std::vector<Item> items;
    int nTop = 0;                    // first row shown
    int nCaret = 0;                  // the focus row (may be 0 with no items)
    int nAnchor = -1;                // where a range selection starts (none until one is made)
    int nSel = -1;                   // single selection
    UINT uItemHeight = 16;           // fixed height (all but LBS_OWNERDRAWVARIABLE)
    HFONT hFont = nullptr;
    bool bFocus = false;
    // Set by a button press and cleared by the release or by losing the capture or the focus.
    // Mouse moves and the scroll timer do nothing without it.
    bool bCaptured = false;
    bool bRedraw = true;
    bool bRedrawPending = false;     // changed while not redrawn: drawn again when redrawing resumes
    int nHorzExtent = 0;
    bool bVScroll = false;           // created with WS_VSCROLL: the bar comes and goes with the rows
    DWORD dwListStyle = 0;           // the LBS_ bits given at creation
};

// An entry is made in WM_NCCREATE and dropped in WM_NCDESTROY. Messages outside that span find no
// state and go to DefWindowProcA.
StateMap<List> g_lists;

// LbOnTimer uses this id to tell the drag-scroll timer from other timers on the window.
const UINT_PTR kScrollTimer = 0xFFFC;

// A list box keeps the LBS_ styles it was created with (as Windows does: changing them later with
// SetWindowLong does not change how it selects, draws or notifies); the window styles are live.
DWORD StyleOf(HWND hwnd)
{
    DWORD dwStyle = (DWORD)GetWindowLongA(hwnd, GWL_STYLE);
    const List* l = g_lists.Get(hwnd);
    // The high word holds the window styles, read live, and the low word the LBS_ bits stored at
    // creation. A window without state gets its live style unchanged.
    return l ? (dwStyle & 0xFFFF0000) | l->dwListStyle : dwStyle;
}
bool IsOwnerDraw(DWORD s) { return (s & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// A list that draws its own rows has strings whatever its flags say; an owner-drawn one needs
// LBS_HASSTRINGS.
bool HasStrings(DWORD s) { return !IsOwnerDraw(s) || (s & LBS_HASSTRINGS); }
// Fixed height wins when both owner-draw styles are given.
bool IsVariable(DWORD s) { return (s & (LBS_OWNERDRAWVARIABLE | LBS_OWNERDRAWFIXED)) == LBS_OWNERDRAWVARIABLE; }
// A list that shows no selection (LBS_NOSEL) keeps a single one, whatever else its style says.
bool IsMulti(DWORD s) { return (s & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0 && !(s & LBS_NOSEL); }
// Extended selection wins when both selection styles are given.
bool IsExtended(DWORD s) { return IsMulti(s) && (s & LBS_EXTENDEDSEL); }
// In this mode a click or the space bar toggles a row, and the arrow keys move the caret without
// selecting.
bool IsMultiple(DWORD s) { return IsMulti(s) && !IsExtended(s); }

int Count(const List& l) { return (int)l.items.size(); }

// A row that does not exist gets the list's own height, so ItemRect works for row 0 of an empty
// list.
UINT HeightOf(HWND hwnd, const List& l, int i)
{
    return IsVariable(StyleOf(hwnd)) && i >= 0 && i < Count(l) ? l.items[i].height : l.uItemHeight;
}

int ClientHeight(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.bottom;
}

// The row's rectangle relative to the top row (may be outside the client area).
RECT ItemRect(HWND hwnd, const List& l, int i)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    int y = 0;
    // Heights are summed from the top row to row i, downwards or upwards. With 16-pixel rows and
    // nTop 5, row 7 starts at 32 and row 3 at -32.
    if (i >= l.nTop)
        for (int k = l.nTop; k < i; k++)
            y += HeightOf(hwnd, l, k);
    else
        for (int k = i; k < l.nTop; k++)
            y -= HeightOf(hwnd, l, k);
    return RECT{0, y, rc.right, y + (int)HeightOf(hwnd, l, i)};
}

// How many rows fit from row nFrom down (at least one).
int RowsFrom(HWND hwnd, const List& l, int nFrom)
{
    // A row cut off at the bottom does not count: in 100 pixels, 16-pixel rows give 6 (96 pixels),
    // since the seventh would end at 112.
    int h = ClientHeight(hwnd), y = 0, n = 0;
    for (int i = nFrom; i < Count(l); i++) {
        y += HeightOf(hwnd, l, i);
        if (y > h)
            break;
        n++;
    }
    return std::max(n, 1);
}

// The greatest top row that still fills the window.
int MaxTop(HWND hwnd, const List& l)
{
    int h = ClientHeight(hwnd), y = 0;
    // Adds heights from the last row upwards until they overflow. With 10 rows of 16 pixels in
    // 100, rows 9 to 4 take 96 and row 3 makes 112, so the result is 4.
    for (int i = Count(l) - 1; i >= 0; i--) {
        y += HeightOf(hwnd, l, i);
        // If the last row alone is taller than the window, i + 1 would be one past the end; the
        // minimum keeps it on a real row.
        if (y > h)
            return std::min(i + 1, Count(l) - 1);
    }
    return 0;
}

// The row at a client point, as LB_ITEMFROMPOINT gives it: above the window the top row, below
// the rows or the window the last row shown; *pbOutside when the point is outside the client area
// or below the last row. An empty list has no row (-1).
int ItemFromPoint(HWND hwnd, const List& l, POINT pt, bool* pbOutside = nullptr)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool bOutside = pt.x < 0 || pt.x >= rc.right || pt.y < 0 || pt.y >= rc.bottom;
    int nHit = -1;
    if (!Count(l)) {
        bOutside = true;
    } else if (pt.y < 0) {
        nHit = l.nTop;
    } else {
        // y is the bottom edge of row i once the loop has tested it. For a point at 40 and
        // 16-pixel rows the bottoms are 16, 32 and 48, so the hit is the third row shown.
        int yAt = std::min<int>(pt.y, rc.bottom - 1), y = 0, i = l.nTop;
        while (i < Count(l) && yAt >= (y += HeightOf(hwnd, l, i)))
            i++;
        if (i == Count(l))
            bOutside = true;   // below the last row
        nHit = std::min(i, Count(l) - 1);
    }
    if (pbOutside)
        *pbOutside = bOutside;
    return nHit;
}

bool IsSelected(HWND hwnd, const List& l, int i)
{
    if (i < 0 || i >= Count(l))
        return false;
    return IsMulti(StyleOf(hwnd)) ? l.items[i].bSel : l.nSel == i;
}

void UpdateScrollBar(HWND hwnd, List& l)
{
    DWORD s = StyleOf(hwnd);
    if (!l.bVScroll)
        return;
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (s & LBS_DISABLENOSCROLL)
        si.fMask |= SIF_DISABLENOSCROLL;
    // The greatest position a bar can reach is nMax - nPage + 1, which has to equal nMaxTop. With
    // 10 rows and nMaxTop 4, nMax is 9 and nPage 6, giving 9 - 6 + 1 = 4. If everything fits, the
    // range is empty and the bar disappears, or is disabled with LBS_DISABLENOSCROLL.
    int nMaxTop = MaxTop(hwnd, l);
    si.nMax = nMaxTop > 0 ? Count(l) - 1 : 0;
    si.nPage = nMaxTop > 0 ? (UINT)(Count(l) - nMaxTop) : 0;
    si.nPos = l.nTop;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Draws one row into hdc. Owner-drawn rows are passed to the parent as WM_DRAWITEM with the state
// worked out here, and the others are painted below. Row -1 stands for the focus of an empty list,
// which has an effect just in owner-drawn lists.
void DrawItem(HWND hwnd, List& l, HDC hdc, int i, UINT uAction)
{
    DWORD s = StyleOf(hwnd);
    RECT rc = ItemRect(hwnd, l, i);
    bool bSel = !(s & LBS_NOSEL) && IsSelected(hwnd, l, i);
    bool bFocus = l.bFocus && l.nCaret == i;
    if (IsOwnerDraw(s)) {
        UINT uState = 0;
        if (bSel)
            uState |= ODS_SELECTED;
        if (bFocus)
            uState |= ODS_FOCUS;
        if (!IsWindowEnabled(hwnd))
            uState |= ODS_DISABLED;
        DRAWITEMSTRUCT dis = {ODT_LISTBOX, (UINT)GetDlgCtrlID(hwnd), (UINT)i, uAction, uState, hwnd, hdc, rc,
                              i >= 0 && i < Count(l) ? l.items[i].data : 0};
        if (i < 0) {   // the focus of an empty list
            // ItemRect puts row -1 above the window, so the rectangle is replaced by that of a
            // first row.
            dis.rcItem = RECT{rc.left, 0, rc.right, (int)l.uItemHeight};
        }
        HWND hwndParent = GetParent(hwnd);
        if (hwndParent)
            SendMessageA(hwndParent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        return;
    }
    if (i < 0 || i >= Count(l))
        return;
    // DrawFocusRect inverts pixels, so the same call puts the rectangle on and takes it off again.
    // SetCaret relies on this when it passes the old and the new row.
    if (uAction == ODA_FOCUS) {
        DrawFocusRect(hdc, &rc);
        return;
    }
    HGDIOBJ hOld = SelectObject(hdc, ControlFont(l.hFont));
    if (bSel) {
        SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    const std::string& t = l.items[i].text;
    // ETO_OPAQUE fills the row beyond the end of the text, and ETO_CLIPPED keeps a long text
    // inside the row.
    ExtTextOutA(hdc, rc.left + 2, rc.top, ETO_OPAQUE | ETO_CLIPPED, &rc, t.c_str(), (UINT)t.size(), nullptr);
    // Painting the row has wiped out its focus rectangle, so it is drawn anew.
    if (bFocus)
        DrawFocusRect(hdc, &rc);
    SelectObject(hdc, hOld);
}

// Draws rows at once (a selection or focus change), as Windows does, through a DC of our own.
void RedrawRows(HWND hwnd, List& l, const std::vector<int>& rows, UINT uAction)
{
    // The change is remembered even for a hidden window, and LbOnSetRedraw repaints everything
    // once drawing is on again.
    if (!l.bRedraw)
        l.bRedrawPending = true;
    if (!l.bRedraw || !IsWindowVisible(hwnd))
        return;
    HDC hdc = GetDC(hwnd);
    if (!hdc)
        return;
    int h = ClientHeight(hwnd);
    for (int i : rows) {
        // SelectSingle passes -1 for "no row", which is skipped here. In an empty list -1 is let
        // through as the place of the focus.
        if (i >= Count(l) || (i < 0 && Count(l)))
            continue;
        RECT rc = ItemRect(hwnd, l, i);
        if (i >= 0 && (rc.bottom <= 0 || rc.top >= h))
            continue;
        // Each row drawn for its selection asks the parent for its colours first, as on Windows;
        // a focus rectangle alone does not.
        if (uAction != ODA_FOCUS) {
            HBRUSH hbr = ControlColor(hwnd, hdc, WM_CTLCOLORLISTBOX);
            if (!IsOwnerDraw(StyleOf(hwnd)))
                FillRect(hdc, &rc, hbr);
        }
        DrawItem(hwnd, l, hdc, i, uAction);
    }
    ReleaseDC(hwnd, hdc);
}

void Invalidate(HWND hwnd, List& l)
{
    if (l.bRedraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    else
        l.bRedrawPending = true;
}

void SetTop(HWND hwnd, List& l, int nTop)
{
    nTop = std::max(0, std::min(nTop, MaxTop(hwnd, l)));
    if (nTop == l.nTop)
        return;
    l.nTop = nTop;
    UpdateScrollBar(hwnd, l);
    Invalidate(hwnd, l);
}

void MakeVisible(HWND hwnd, List& l, int i)
{
    if (i < 0 || i >= Count(l))
        return;
    if (i < l.nTop) {
        SetTop(hwnd, l, i);
        return;
    }
    // Move the top down until row i ends inside the window.
    int nTop = l.nTop;
    // With 16-pixel rows, 100 pixels of height and nTop 0, showing row 8 moves the top to 3: rows
    // 3 to 8 take 96 pixels, while 2 to 8 would take 112.
    for (;;) {
        int y = 0;
        for (int k = nTop; k <= i; k++)
            y += HeightOf(hwnd, l, k);
        // The first test ends the loop for a row taller than the window, which is then shown from
        // its top edge.
        if (nTop >= i || y <= ClientHeight(hwnd))
            break;
        nTop++;
    }
    SetTop(hwnd, l, nTop);
}

void SetCaret(HWND hwnd, List& l, int i)
{
    if (i == l.nCaret)
        return;
    int nOld = l.nCaret;
    // Stored before drawing, because DrawItem compares nCaret with the row to set ODS_FOCUS. An
    // owner-drawn old row is thus drawn without the focus and the new one with it.
    l.nCaret = i;
    if (l.bFocus)
        RedrawRows(hwnd, l, {nOld, i}, ODA_FOCUS);
}

// Single selection: selects row i (-1 none); draws the two changed rows.
void SelectSingle(HWND hwnd, List& l, int i)
{
    if (i == l.nSel)
        return;
    int nOld = l.nSel;
    // Stored before drawing, because DrawItem asks IsSelected, which reads nSel.
    l.nSel = i;
    RedrawRows(hwnd, l, {nOld, i}, ODA_SELECT);
}

void SetItemSel(HWND hwnd, List& l, int i, bool bSel)
{
    // A row already in the wanted state is not drawn again, so changing a long range costs just
    // the rows that differ.
    if (i < 0 || i >= Count(l) || l.items[i].bSel == bSel)
        return;
    l.items[i].bSel = bSel;
    RedrawRows(hwnd, l, {i}, ODA_SELECT);
}

void SelectRange(HWND hwnd, List& l, int a, int b, bool bSel, bool bOthersOff)
{
    if (a > b)
        std::swap(a, b);
    // The whole list is walked because rows outside the range may have to be cleared as well.
    for (int i = 0; i < Count(l); i++) {
        if (i >= a && i <= b)
            SetItemSel(hwnd, l, i, bSel);
        else if (bOthersOff)
            SetItemSel(hwnd, l, i, false);
    }
}

// LB_SELITEMRANGE(EX): the rows from a to b (in either order, as unsigned numbers), those past the
// last row left out.
void SelectClipped(HWND hwnd, List& l, UINT a, UINT b, bool bSel)
{
    if (a > b)
        std::swap(a, b);
    // a is the lower end by now. In a list of 5 rows, 2 and 0xFFFF become 2 to 4, while 7 and 9
    // change nothing.
    if (a >= (UINT)Count(l))
        return;
    SelectRange(hwnd, l, (int)a, (int)std::min<UINT>(b, (UINT)Count(l) - 1), bSel, false);
}

void Notify(HWND hwnd, UINT uCode)
{
    if (StyleOf(hwnd) & LBS_NOTIFY)
        NotifyParent(hwnd, uCode);
}

// Compares the new row a with the listed row b at index ib. A positive result means that a belongs
// after b. Lists with strings ignore case, and those without ask the parent.
int Compare(HWND hwnd, const List& l, const Item& a, int ib, const Item& b)
{
    if (HasStrings(StyleOf(hwnd)))
        return lstrcmpiA(a.text.c_str(), b.text.c_str());
    // The listed item comes first and the new one (no index) second, as on Windows; the answer is
    // turned round for the new one.
    COMPAREITEMSTRUCT cis = {ODT_LISTBOX, (UINT)GetDlgCtrlID(hwnd), hwnd, (UINT)ib, b.data, (UINT)-1, a.data, 0};
    HWND hwndParent = GetParent(hwnd);
    // If the parent answers -1, the listed row comes first; this turns it into 1 and Insert moves
    // on. Without a parent the rows count as equal.
    return hwndParent ? -(int)SendMessageA(hwndParent, WM_COMPAREITEM, cis.CtlID, (LPARAM)&cis) : 0;
}

// Adds a row and returns its index. The place is settled first, then the parent may measure the
// row, and after that it enters the list, so layout code does not meet a row whose height is still
// unknown.
int Insert(HWND hwnd, List& l, int nIndex, LPARAM lParam, bool bSorted)
{
    DWORD s = StyleOf(hwnd);
    Item item;
    // Without strings lParam is the row's data itself and must not be read as a pointer.
    if (HasStrings(s))
        item.text = lParam ? (LPCSTR)lParam : "";
    else
        item.data = (ULONG_PTR)lParam;
    if (bSorted && (s & LBS_SORT)) {
        nIndex = 0;
        // Equal rows are passed over, so a new row goes after its equals: "Pear" added to "apple"
        // and "pear" gets index 2.
        while (nIndex < Count(l) && Compare(hwnd, l, item, nIndex, l.items[nIndex]) >= 0)
            nIndex++;
    } else if (nIndex < 0 || nIndex > Count(l)) {
        // -1 asks for the end of the list; other indexes outside it are refused.
        if (nIndex != -1)
            return LB_ERR;
        nIndex = Count(l);
    }
    item.height = l.uItemHeight;
    if (IsVariable(s)) {
        // A row with a string is measured with its text in UTF-16, as Windows' list keeps it.
        std::u16string text;
        if (HasStrings(s)) {
            // The buffer has one unit per byte and one for the terminator. The second resize cuts
            // it to the length returned, which includes the terminator, and leaves one zero unit
            // if the conversion fails.
            text.resize(item.text.size() + 1);
            text.resize((size_t)std::max(1, MultiByteToWideChar(CP_ACP, 0, item.text.c_str(), -1, (LPWSTR)&text[0],
                                                                (int)text.size())));
        }
        // itemHeight starts as the list's own height, so a parent that does not answer leaves that
        // value in place.
        MEASUREITEMSTRUCT mis = {ODT_LISTBOX, (UINT)GetDlgCtrlID(hwnd), (UINT)nIndex, 0, l.uItemHeight,
                                 HasStrings(s) ? (ULONG_PTR)text.c_str() : item.data};
        RECT rc;
        GetClientRect(hwnd, &rc);
        mis.itemWidth = (UINT)rc.right;
        HWND hwndParent = GetParent(hwnd);
        if (hwndParent)
            SendMessageA(hwndParent, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis);
        item.height = std::min<UINT>(mis.itemHeight, 255);   // a row is at most 255 pixels, as on Windows
    }
    l.items.insert(l.items.begin() + nIndex, item);
    // The selection moves with its row; the caret stays where it was, as on Windows.
    if (l.nSel >= nIndex)
        l.nSel++;
    UpdateScrollBar(hwnd, l);
    Invalidate(hwnd, l);
    return nIndex;
}

// Lets the parent release what a row's data refers to. Plain string lists send the message just
// for rows whose data is not 0.
void SendDelete(HWND hwnd, const List& l, int i)
{
    DWORD s = StyleOf(hwnd);
    const Item& it = l.items[i];
    if (!IsOwnerDraw(s) && !it.data)
        return;
    DELETEITEMSTRUCT dis = {ODT_LISTBOX, (UINT)GetDlgCtrlID(hwnd), (UINT)i, hwnd, it.data};
    HWND hwndParent = GetParent(hwnd);
    if (hwndParent)
        SendMessageA(hwndParent, WM_DELETEITEM, dis.CtlID, (LPARAM)&dis);
}

int Delete(HWND hwnd, List& l, int i)
{
    if (i < 0 || i >= Count(l))
        return LB_ERR;
    // Comes before the erase, because SendDelete reads the row from the list.
    SendDelete(hwnd, l, i);
    l.items.erase(l.items.begin() + i);
    // Deleting the selected row leaves no selection. If row 2 goes while row 5 is selected, nSel
    // becomes 4 and still names the same row.
    if (l.nSel == i)
        l.nSel = -1;
    else if (l.nSel > i)
        l.nSel--;
    // Count is already the new one. With 5 rows and the caret on row 4, deleting row 4 moves the
    // caret to 3. Deleting a caret row in the middle leaves the index alone, so the caret lands on
    // the row that moved up.
    if (l.nCaret > i || (l.nCaret == i && l.nCaret >= Count(l)))
        l.nCaret = std::max(0, l.nCaret - 1);
    // With fewer rows the old top might leave a gap at the bottom of the window.
    l.nTop = std::min(l.nTop, MaxTop(hwnd, l));
    UpdateScrollBar(hwnd, l);
    Invalidate(hwnd, l);
    return Count(l);
}

// Reports the rows to the parent from first to last before clearing them. WM_DESTROY runs this
// too, so a destroyed list also gives its rows back.
void Reset(HWND hwnd, List& l)
{
    for (int i = 0; i < Count(l); i++)
        SendDelete(hwnd, l, i);
    l.items.clear();
    l.nTop = l.nCaret = 0;
    l.nAnchor = -1;
    l.nSel = -1;
    UpdateScrollBar(hwnd, l);
    Invalidate(hwnd, l);
}

int Find(HWND hwnd, const List& l, int nAfter, LPCSTR psz, bool bExact)
{
    int n = Count(l);
    if (!n)
        return LB_ERR;
    DWORD s = StyleOf(hwnd);
    // The search starts after nAfter and wraps, trying nAfter itself last. With 10 rows and nAfter
    // 7 the order is 8, 9, 0 up to 7. With -1 or an index outside the list it starts at row 0.
    int nStart = (nAfter < -1 || nAfter >= n) ? 0 : nAfter + 1;
    for (int k = 0; k < n; k++) {
        int i = (nStart + k) % n;
        // Here psz is a data value to compare and not a pointer to text, and bExact makes no
        // difference.
        if (!HasStrings(s)) {
            if (l.items[i].data == (ULONG_PTR)psz)
                return i;
            continue;
        }
        const std::string& t = l.items[i].text;
        size_t len = strlen(psz ? psz : "");
        // Without bExact the start of the text is enough, ignoring case: "ap" finds "Apple". An
        // empty string then matches the first row tried.
        if (bExact ? lstrcmpiA(t.c_str(), psz ? psz : "") == 0
                   : t.size() >= len && strncasecmp(t.c_str(), psz ? psz : "", len) == 0)
            return i;
    }
    return LB_ERR;
}

// Moves the caret by keyboard or mouse, selecting as the style says.
void MoveTo(HWND hwnd, List& l, int i, bool bShift, bool bCtrl, bool bNotify)
{
    if (!Count(l))
        return;
    // Callers can pass the caret plus or minus a page, or a row number from the parent, without
    // checking it.
    i = std::max(0, std::min(i, Count(l) - 1));
    DWORD s = StyleOf(hwnd);
    bool bChanged = false;
    if (IsExtended(s)) {
        // Without Shift a new range starts here. With Shift the old anchor stays, so repeated
        // moves stretch or shrink the same range.
        if (!bShift || l.nAnchor < 0)
            l.nAnchor = i;
        // Ctrl alone moves the caret and leaves the selection as it is. Ctrl with Shift adds the
        // range to what is selected; otherwise the rows outside the range are cleared.
        if (!bCtrl || bShift) {
            // SelectRange does not say whether it changed something, so the state before is kept
            // and compared for LBN_SELCHANGE.
            std::vector<bool> before;
            for (auto& it : l.items)
                before.push_back(it.bSel);
            SelectRange(hwnd, l, l.nAnchor, i, true, !bCtrl);
            for (int k = 0; k < Count(l); k++)
                bChanged |= before[k] != l.items[k].bSel;
        }
    } else if (!IsMulti(s)) {
        // The anchor follows a single selection.
        bChanged = l.nSel != i;
        SelectSingle(hwnd, l, i);
        l.nAnchor = i;
    }
    SetCaret(hwnd, l, i);
    MakeVisible(hwnd, l, i);
    if (bNotify && bChanged)
        Notify(hwnd, LBN_SELCHANGE);
}

void OnKey(HWND hwnd, List& l, UINT vk)
{
    DWORD s = StyleOf(hwnd);
    int nCaret = l.nCaret;
    if (s & LBS_WANTKEYBOARDINPUT) {
        HWND hwndParent = GetParent(hwnd);
        // The parent may take over the key: -2 means that it has dealt with it, 0 or more names
        // the row to go to, and -1 leaves the key to the code below.
        LRESULT r = hwndParent ? SendMessageA(hwndParent, WM_VKEYTOITEM, MAKEWPARAM(vk, nCaret), (LPARAM)hwnd) : -1;
        // The parent may have destroyed the list while handling the message, and l must not be
        // used after that.
        if (!IsWindow(hwnd) || r == -2)
            return;
        if (r >= 0) {
            MoveTo(hwnd, l, (int)r, false, false, true);
            return;
        }
    }
    bool bShift = GetKeyState(VK_SHIFT) < 0, bCtrl = GetKeyState(VK_CONTROL) < 0;
    int n = -1;
    int nPage = RowsFrom(hwnd, l, l.nTop);
    switch (vk) {
    case VK_UP: case VK_LEFT: n = nCaret - 1; break;
    case VK_DOWN: case VK_RIGHT: n = nCaret + 1; break;
    // A page step keeps one row in view: if 6 rows fit, the caret moves by 5. It moves by at least
    // 1 even when a single row fits.
    case VK_PRIOR: n = nCaret - std::max(nPage - 1, 1); break;
    case VK_NEXT: n = nCaret + std::max(nPage - 1, 1); break;
    case VK_HOME: n = 0; break;
    case VK_END: n = Count(l) - 1; break;
    case VK_SPACE:
        // The caret may be 0 with no rows, so it is checked before it is used as an index.
        if (IsMultiple(s) && nCaret < Count(l)) {
            SetItemSel(hwnd, l, nCaret, !l.items[nCaret].bSel);
            Notify(hwnd, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    if (IsMultiple(s)) {
        // Multiple selection moves the focus only.
        n = std::max(0, std::min(n, Count(l) - 1));
        // In an empty list the minimum is -1 and the maximum brings it back to 0, so the caret
        // does not turn negative.
        SetCaret(hwnd, l, n);
        MakeVisible(hwnd, l, n);
        return;
    }
    MoveTo(hwnd, l, n, bShift, bCtrl, true);
}

void OnChar(HWND hwnd, List& l, UINT ch)
{
    DWORD s = StyleOf(hwnd);
    if (s & LBS_WANTKEYBOARDINPUT) {
        // Lists without strings ask the owner what a character means.
        HWND hwndParent = GetParent(hwnd);
        // A list with strings does not ask; it goes on to the search below.
        if (!HasStrings(s)) {
            LRESULT r = hwndParent ? SendMessageA(hwndParent, WM_CHARTOITEM, MAKEWPARAM(ch, l.nCaret), (LPARAM)hwnd) : -1;
            if (IsWindow(hwnd) && r >= 0)
                MoveTo(hwnd, l, (int)r, false, false, true);
            return;
        }
    }
    if (!HasStrings(s) || ch < 0x20)
        return;
    // The character is looked up as a prefix from the row after the caret. Typing the same letter
    // again therefore steps through the rows that begin with it and wraps at the end.
    char sz[2] = {(char)ch, 0};
    int i = Find(hwnd, l, l.nCaret, sz, false);
    if (i != LB_ERR)
        MoveTo(hwnd, l, i, false, false, true);
}

void OnButtonDown(HWND hwnd, List& l, POINT pt, UINT uKeys, bool bDouble)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // Taking the focus sends notifications, and their receiver may destroy or empty the list, so
    // both are checked afterwards.
    if (!IsWindow(hwnd) || !Count(l))
        return;
    bool bOutside;
    int i = ItemFromPoint(hwnd, l, pt, &bOutside);
    if (bOutside && !bDouble) {
        // Below the last row: nothing is picked, but the press is still tracked.
    }
    DWORD s = StyleOf(hwnd);
    // Returns before the capture is set, so the button release after a double click sends no
    // LBN_SELCHANGE.
    if (bDouble) {
        if (!bOutside)
            Notify(hwnd, LBN_DBLCLK);
        return;
    }
    if (!bOutside) {
        if (IsMultiple(s)) {
            SetItemSel(hwnd, l, i, !l.items[i].bSel);
            l.nAnchor = i;
            SetCaret(hwnd, l, i);
        } else {
            // Does not notify here: LBN_SELCHANGE waits until the button is released.
            MoveTo(hwnd, l, i, (uKeys & MK_SHIFT) != 0, (uKeys & MK_CONTROL) != 0, false);
            // For Ctrl without Shift, MoveTo sets the anchor and the caret but leaves the
            // selection alone, so the row is toggled here.
            if (IsExtended(s) && (uKeys & MK_CONTROL) && !(uKeys & MK_SHIFT))
                SetItemSel(hwnd, l, i, !l.items[i].bSel);
        }
    }
    l.bCaptured = true;
    SetCapture(hwnd);
}

void OnMouseMove(HWND hwnd, List& l, POINT pt)
{
    if (!l.bCaptured || !Count(l))
        return;
    DWORD s = StyleOf(hwnd);
    if (IsMultiple(s))
        return;
    int h = ClientHeight(hwnd);
    if (pt.y < 0 || pt.y >= h) {
        // Above or below the window the timer takes over, so the list keeps scrolling while the
        // mouse rests. Moving back inside stops it.
        SetTimer(hwnd, kScrollTimer, 100, nullptr);
        return;
    }
    KillTimer(hwnd, kScrollTimer);
    bool bOutside;
    int i = ItemFromPoint(hwnd, l, pt, &bOutside);
    // In an extended list this acts as if Shift were held: the range runs from the row pressed
    // first to the row under the pointer. A single selection just follows the pointer.
    MoveTo(hwnd, l, i, IsExtended(s), false, false);
}

void OnButtonUp(HWND hwnd, List& l)
{
    KillTimer(hwnd, kScrollTimer);
    if (!l.bCaptured)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; LbOnCaptureChanged then finds
    // no drag left to end.
    l.bCaptured = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // Sent once at the end of a click or drag, even if the selection ended up as it was before.
    if (Count(l))
        Notify(hwnd, LBN_SELCHANGE);
}

void Paint(HWND hwnd, List& l)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginControlPaint(hwnd, &ps);
    if (!hdc)
        return;
    if (!l.bRedraw) {   // not drawn while redrawing is off; what changes is drawn when it resumes
        EndPaint(hwnd, &ps);
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH hbr = ControlColor(hwnd, hdc, WM_CTLCOLORLISTBOX);
    FillRect(hdc, &rc, hbr);
    int y = 0;
    // y is the bottom of the last row handled, so the loop ends at the first row that would start
    // below the window.
    for (int i = l.nTop; i < Count(l) && y < rc.bottom; i++) {
        RECT rcItem = ItemRect(hwnd, l, i);
        y = rcItem.bottom;
        RECT rcHit;
        // Rows outside the area to be repainted are skipped, which spares the parent needless
        // WM_DRAWITEM messages.
        if (!IntersectRect(&rcHit, &rcItem, &ps.rcPaint))
            continue;
        DrawItem(hwnd, l, hdc, i, ODA_DRAWENTIRE);
    }
    // An empty owner-drawn list has no row to show the focus on, so the parent is asked to draw it
    // with item -1.
    if (!Count(l) && l.bFocus && IsOwnerDraw(StyleOf(hwnd)))
        DrawItem(hwnd, l, hdc, -1, ODA_FOCUS);
    EndPaint(hwnd, &ps);
}

// The targets are not checked here because SetTop clamps them. SB_BOTTOM can therefore pass the
// row count, and SB_LINEUP may ask for row -1.
void OnScroll(HWND hwnd, List& l, UINT uCode, int nThumb)
{
    int nPage = RowsFrom(hwnd, l, l.nTop);
    switch (uCode) {
    case SB_LINEUP: SetTop(hwnd, l, l.nTop - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, l, l.nTop + 1); break;
    case SB_PAGEUP: SetTop(hwnd, l, l.nTop - std::max(nPage - 1, 1)); break;
    case SB_PAGEDOWN: SetTop(hwnd, l, l.nTop + std::max(nPage - 1, 1)); break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: SetTop(hwnd, l, nThumb); break;
    case SB_TOP: SetTop(hwnd, l, 0); break;
    case SB_BOTTOM: SetTop(hwnd, l, Count(l)); break;
    }
}

// Whether an index names an item of the list as the message found it.
struct InRange {
    // The row count when the message arrived. A handler that changes the list must not go on using
    // it.
    int n;
    bool operator()(WPARAM i) const { return (int)i >= 0 && (int)i < n; }
};

// Takes the row height from the default control font. An owner-drawn list of fixed height then
// lets the parent change it, while variable rows are measured one by one in Insert.
LRESULT LbOnCreate(HWND hwnd, List* l, DWORD s)
{
    HDC hdc = GetDC(hwnd);
    HGDIOBJ hOld = SelectObject(hdc, ControlFont(nullptr));
    TEXTMETRICA tm;
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, hOld);
    ReleaseDC(hwnd, hdc);
    l->uItemHeight = (UINT)tm.tmHeight;
    if (s & LBS_OWNERDRAWFIXED) {
        // A fixed-height owner-drawn list asks its height once, at creation.
        MEASUREITEMSTRUCT mis = {ODT_LISTBOX, (UINT)GetDlgCtrlID(hwnd), 0, 0, l->uItemHeight, 0};
        RECT rc;
        GetClientRect(hwnd, &rc);
        mis.itemWidth = (UINT)rc.right;
        HWND hwndParent = GetParent(hwnd);
        if (hwndParent)
            SendMessageA(hwndParent, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis);
        // An answer of 0 becomes 1 and one of 300 becomes 255, so a row has some height whatever
        // the parent says.
        l->uItemHeight = std::max<UINT>(1, std::min<UINT>(mis.itemHeight, 255));
    }
    UpdateScrollBar(hwnd, *l);
    return 0;
}

void LbOnSize(HWND hwnd, List* l)
{
    // A taller window lowers MaxTop. With 10 rows of 16 pixels, growing from 100 to 160 pixels
    // takes it from 4 to 0, and the top follows so that no gap opens below the last row.
    l->nTop = std::min(l->nTop, MaxTop(hwnd, *l));
    UpdateScrollBar(hwnd, *l);
    Invalidate(hwnd, *l);
}

LRESULT LbOnSetRedraw(HWND hwnd, List* l, WPARAM wParam)
{
    l->bRedraw = wParam != 0;
    // Repaints just when something changed in the meantime, so switching drawing off and on again
    // by itself costs nothing.
    if (l->bRedraw && l->bRedrawPending) {
        l->bRedrawPending = false;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return 0;
}

LRESULT LbOnSetFont(HWND hwnd, List* l, DWORD s, WPARAM wParam, LPARAM lParam)
{
    l->hFont = (HFONT)wParam;
    // Owner-drawn lists keep the height that was measured or set for them; the others follow the
    // new font.
    if (!IsOwnerDraw(s)) {
        HDC hdc = GetDC(hwnd);
        HGDIOBJ hOld = SelectObject(hdc, ControlFont(l->hFont));
        TEXTMETRICA tm;
        GetTextMetricsA(hdc, &tm);
        SelectObject(hdc, hOld);
        ReleaseDC(hwnd, hdc);
        l->uItemHeight = (UINT)tm.tmHeight;
    }
    if (LOWORD(lParam))
        Invalidate(hwnd, *l);
    return 0;
}

LRESULT LbOnSetFocus(HWND hwnd, List* l, int n)
{
    // Set before drawing, so that an owner-drawn row is reported with ODS_FOCUS. With no rows, -1
    // is passed in place of the caret.
    l->bFocus = true;
    RedrawRows(hwnd, *l, {n ? l->nCaret : -1}, ODA_FOCUS);
    Notify(hwnd, LBN_SETFOCUS);
    return 0;
}

LRESULT LbOnKillFocus(HWND hwnd, List* l, int n)
{
    l->bFocus = false;
    RedrawRows(hwnd, *l, {n ? l->nCaret : -1}, ODA_FOCUS);
    // Losing the focus ends a drag as a button release would, so LBN_SELCHANGE reaches the parent
    // before LBN_KILLFOCUS.
    if (l->bCaptured)
        OnButtonUp(hwnd, *l);
    Notify(hwnd, LBN_KILLFOCUS);
    return 0;
}

// Ends the drag when the capture goes elsewhere, without LBN_SELCHANGE. After an ordinary release
// bCaptured is already false and nothing happens here.
LRESULT LbOnCaptureChanged(HWND hwnd, List* l, LPARAM lParam)
{
    if ((HWND)lParam != hwnd && l->bCaptured) {
        l->bCaptured = false;
        KillTimer(hwnd, kScrollTimer);
    }
    return 0;
}

LRESULT LbOnTimer(HWND hwnd, List* l, DWORD s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (wParam == kScrollTimer && l->bCaptured) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        // One step per tick, up if the pointer is above the window and down otherwise. MoveTo
        // clamps the row at both ends and scrolls it into view.
        int i = pt.y < 0 ? l->nCaret - 1 : l->nCaret + 1;
        MoveTo(hwnd, *l, i, IsExtended(s), false, false);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT LbOnMouseWheel(HWND hwnd, List* l, WPARAM wParam)
{
    // Turning the wheel one notch away from the user gives 120, so -120 / 120 * 3 = -3 and the
    // list moves up three rows.
    int nLines = -(short)HIWORD(wParam) / WHEEL_DELTA * 3;
    SetTop(hwnd, *l, l->nTop + nLines);
    return 0;
}

LRESULT LbOnGetItemData(List* l, InRange valid, WPARAM wParam)
{
    if (!valid(wParam))
        return LB_ERR;
    return (LRESULT)l->items[wParam].data;
}

LRESULT LbOnSetItemData(List* l, InRange valid, WPARAM wParam, LPARAM lParam)
{
    if (!valid(wParam))
        return LB_ERR;
    l->items[wParam].data = (ULONG_PTR)lParam;
    return TRUE;
}

// The length leaves out the terminator. Without strings it is the size of the data value that
// LB_GETTEXT copies.
LRESULT LbOnGetTextLen(List* l, DWORD s, InRange valid, WPARAM wParam)
{
    if (!valid(wParam))
        return LB_ERR;
    return HasStrings(s) ? (LRESULT)l->items[wParam].text.size() : (LRESULT)sizeof(ULONG_PTR);
}

LRESULT LbOnGetText(List* l, DWORD s, InRange valid, WPARAM wParam, LPARAM lParam)
{
    if (!valid(wParam) || !lParam)
        return LB_ERR;
    if (!HasStrings(s)) {
        *(ULONG_PTR*)lParam = l->items[wParam].data;
        return sizeof(ULONG_PTR);
    }
    // The caller's buffer must have room for the LB_GETTEXTLEN result plus one byte for the
    // terminator.
    strcpy((char*)lParam, l->items[wParam].text.c_str());
    return (LRESULT)l->items[wParam].text.size();
}

LRESULT LbOnSetCurSel(HWND hwnd, List* l, DWORD s, InRange valid, WPARAM wParam)
{
    if (IsMulti(s))
        return LB_ERR;
    // Passing -1 is the way to clear the selection, and LB_ERR comes back even though that worked.
    if (!valid(wParam)) {
        SelectSingle(hwnd, *l, -1);
        return LB_ERR;
    }
    SelectSingle(hwnd, *l, (int)wParam);
    SetCaret(hwnd, *l, (int)wParam);
    MakeVisible(hwnd, *l, (int)wParam);
    return (int)wParam;
}

LRESULT LbOnGetCurSel(List* l, DWORD s, int n)
{
    // A multi-selection list has no single selected row, so it answers with the caret, or with
    // LB_ERR if it is empty.
    if (IsMulti(s))
        return n ? l->nCaret : LB_ERR;
    return l->nSel >= 0 ? l->nSel : LB_ERR;
}

LRESULT LbOnSetSel(HWND hwnd, List* l, DWORD s, int n, InRange valid, WPARAM wParam, LPARAM lParam)
{
    if (!IsMulti(s))
        return LB_ERR;
    // -1 applies the state to the whole list and leaves the anchor and the caret where they are. A
    // single row takes both along.
    if ((int)lParam == -1) {
        for (int i = 0; i < n; i++)
            SetItemSel(hwnd, *l, i, wParam != 0);
        return 0;
    }
    if (!valid((WPARAM)lParam))
        return LB_ERR;
    SetItemSel(hwnd, *l, (int)lParam, wParam != 0);
    l->nAnchor = (int)lParam;
    SetCaret(hwnd, *l, (int)lParam);
    return 0;
}

LRESULT LbOnGetSel(HWND hwnd, List* l, InRange valid, WPARAM wParam)
{
    if (!valid(wParam))
        return LB_ERR;
    return IsSelected(hwnd, *l, (int)wParam) ? 1 : 0;
}

LRESULT LbOnGetSelCount(List* l, DWORD s)
{
    if (!IsMulti(s))
        return LB_ERR;
    int c = 0;
    for (auto& it : l->items)
        c += it.bSel;
    return c;
}

LRESULT LbOnGetSelItems(List* l, DWORD s, int n, WPARAM wParam, LPARAM lParam)
{
    if (!IsMulti(s))
        return LB_ERR;
    int c = 0;
    // wParam is the number of ints that fit in the caller's array, and filling stops there. The
    // rows come in rising order, and the number stored is returned.
    for (int i = 0; i < n && c < (int)wParam; i++)
        if (l->items[i].bSel)
            ((int*)lParam)[c++] = i;
    return c;
}

LRESULT LbOnSelItemRange(HWND hwnd, List* l, DWORD s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsMulti(s))
        return LB_ERR;
    // LB_SELITEMRANGE has both ends in lParam and the new state in wParam. The EX message gives
    // the state by the order of its ends: 2 and 5 select rows 2 to 5, while 5 and 2 clear them.
    if (msg == LB_SELITEMRANGE)
        SelectClipped(hwnd, *l, LOWORD(lParam), HIWORD(lParam), wParam != 0);
    else if ((int)wParam <= (int)lParam)
        SelectClipped(hwnd, *l, (UINT)wParam, (UINT)lParam, true);
    else
        SelectClipped(hwnd, *l, (UINT)lParam, (UINT)wParam, false);
    return 0;
}

LRESULT LbOnSetTopIndex(HWND hwnd, List* l, int n, InRange valid, WPARAM wParam)
{
    // An empty list accepts whatever index is given, and SetTop brings it back to 0.
    if (n && !valid(wParam))
        return LB_ERR;
    SetTop(hwnd, *l, (int)wParam);
    return 0;
}

LRESULT LbOnSetCaretIndex(HWND hwnd, List* l, InRange valid, WPARAM wParam)
{
    if (!valid(wParam))
        return LB_ERR;
    SetCaret(hwnd, *l, (int)wParam);
    MakeVisible(hwnd, *l, (int)wParam);
    return 0;
}

LRESULT LbOnSetAnchorIndex(List* l, InRange valid, WPARAM wParam)
{
    if (!valid(wParam))
        return LB_ERR;
    l->nAnchor = (int)wParam;
    return 0;
}

LRESULT LbOnGetItemRect(HWND hwnd, List* l, InRange valid, WPARAM wParam, LPARAM lParam)
{
    // Row 0 is accepted even when the list is empty; its rectangle then has the list's own height.
    if (!lParam || ((int)wParam != 0 && !valid(wParam)))
        return LB_ERR;
    // Filled for any row; 1 when it shows in the window.
    RECT rc = ItemRect(hwnd, *l, (int)wParam), rcClient;
    *(RECT*)lParam = rc;
    GetClientRect(hwnd, &rcClient);
    return rc.top < rcClient.bottom && rc.bottom > 0 && rc.left < rcClient.right && rc.right > 0;
}

LRESULT LbOnSetItemHeight(HWND hwnd, List* l, DWORD s, InRange valid, WPARAM wParam, LPARAM lParam)
{
    UINT h = LOWORD(lParam);
    if (h == 0 || h > 255)
        return LB_ERR;
    // A variable-height list changes the one row named by wParam. In other lists the height holds
    // for all rows and wParam is ignored.
    if (IsVariable(s)) {
        if (!valid(wParam))
            return LB_ERR;
        l->items[wParam].height = h;
    } else {
        l->uItemHeight = h;
    }
    UpdateScrollBar(hwnd, *l);
    Invalidate(hwnd, *l);
    return 0;
}

LRESULT LbOnItemFromPoint(HWND hwnd, List* l, LPARAM lParam)
{
    bool bOutside;
    int i = ItemFromPoint(hwnd, *l, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}, &bOutside);
    // The low word is the row and the high word is 1 for a point outside. An empty list gives row
    // -1, so the low word is 0xFFFF.
    return MAKELONG(i, bOutside ? 1 : 0);
}

LRESULT LbOnSelectString(HWND hwnd, List* l, DWORD s, WPARAM wParam, LPARAM lParam)
{
    int i = Find(hwnd, *l, (int)wParam, (LPCSTR)lParam, !HasStrings(s));
    // A multi-selection list just reports the row found; its selection and caret stay as they are.
    if (i == LB_ERR || IsMulti(s))
        return i == LB_ERR ? LB_ERR : i;
    SelectSingle(hwnd, *l, i);
    SetCaret(hwnd, *l, i);
    MakeVisible(hwnd, *l, i);
    return i;
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // State is made here, before WM_CREATE, because StyleOf and the handlers need it by then. The
    // LBS_ bits are saved now, and later calls of StyleOf take them from this copy.
    if (msg == WM_NCCREATE) {
        List* l = g_lists.Make(hwnd);
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        if (cs && (cs->style & LBS_NOREDRAW))
            l->bRedraw = false;
        if (cs && (cs->style & WS_VSCROLL))
            l->bVScroll = true;
        if (cs)
            l->dwListStyle = cs->style & 0xFFFF;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    List* l = g_lists.Get(hwnd);
    if (!l)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    DWORD s = StyleOf(hwnd);
    // Counted once on entry; valid checks the indexes in this message against it.
    int n = Count(*l);
    InRange valid{n};
    switch (msg) {
    case WM_CREATE:
        return LbOnCreate(hwnd, l, s);
    case WM_DESTROY:
        // Runs while the state and the window still exist, since SendDelete needs both. The state
        // itself goes in WM_NCDESTROY.
        Reset(hwnd, *l);
        break;
    case WM_NCDESTROY:
        g_lists.Drop(hwnd);
        break;
    case WM_PAINT:
        Paint(hwnd, *l);
        return 0;
    case WM_ERASEBKGND:
        // Reported as done, because Paint fills the whole client area itself.
        return 1;
    case WM_SIZE:
        LbOnSize(hwnd, l);
        break;
    case WM_SETREDRAW:
        return LbOnSetRedraw(hwnd, l, wParam);
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between its controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        return LbOnSetFont(hwnd, l, s, wParam, lParam);
    case WM_GETFONT:
        return (LRESULT)l->hFont;
    case WM_SETFOCUS:
        return LbOnSetFocus(hwnd, l, n);
    case WM_KILLFOCUS:
        return LbOnKillFocus(hwnd, l, n);
    case WM_KEYDOWN:
        OnKey(hwnd, *l, (UINT)wParam);
        return 0;
    case WM_CHAR:
        OnChar(hwnd, *l, (UINT)(BYTE)wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(hwnd, *l, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}, (UINT)wParam, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(hwnd, *l, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(hwnd, *l);
        return 0;
    case WM_CAPTURECHANGED:
        return LbOnCaptureChanged(hwnd, l, lParam);
    case WM_TIMER:
        return LbOnTimer(hwnd, l, s, msg, wParam, lParam);
    case WM_VSCROLL:
        OnScroll(hwnd, *l, LOWORD(wParam), (short)HIWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        return LbOnMouseWheel(hwnd, l, wParam);
    case WM_ENABLE:
        Invalidate(hwnd, *l);
        break;
    case LB_ADDSTRING:
        return Insert(hwnd, *l, -1, lParam, true);
    case LB_INSERTSTRING:
        return Insert(hwnd, *l, (int)wParam, lParam, false);
    case LB_DELETESTRING:
        return Delete(hwnd, *l, (int)wParam);
    case LB_RESETCONTENT:
        Reset(hwnd, *l);
        return 0;
    case LB_GETCOUNT:
        return n;
    case LB_GETITEMDATA:
        return LbOnGetItemData(l, valid, wParam);
    case LB_SETITEMDATA:
        return LbOnSetItemData(l, valid, wParam, lParam);
    case LB_GETTEXTLEN:
        return LbOnGetTextLen(l, s, valid, wParam);
    case LB_GETTEXT:
        return LbOnGetText(l, s, valid, wParam, lParam);
    case LB_SETCURSEL:
        return LbOnSetCurSel(hwnd, l, s, valid, wParam);
    case LB_GETCURSEL:
        return LbOnGetCurSel(l, s, n);
    case LB_SETSEL:
        return LbOnSetSel(hwnd, l, s, n, valid, wParam, lParam);
    case LB_GETSEL:
        return LbOnGetSel(hwnd, l, valid, wParam);
    case LB_GETSELCOUNT:
        return LbOnGetSelCount(l, s);
    case LB_GETSELITEMS:
        return LbOnGetSelItems(l, s, n, wParam, lParam);
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
        return LbOnSelItemRange(hwnd, l, s, msg, wParam, lParam);
    case LB_GETTOPINDEX:
        return l->nTop;
    case LB_SETTOPINDEX:
        return LbOnSetTopIndex(hwnd, l, n, valid, wParam);
    case LB_GETCARETINDEX:
        return l->nCaret;
    case LB_SETCARETINDEX:
        return LbOnSetCaretIndex(hwnd, l, valid, wParam);
    case LB_GETANCHORINDEX:
        return l->nAnchor;
    case LB_SETANCHORINDEX:
        return LbOnSetAnchorIndex(l, valid, wParam);
    case LB_GETITEMRECT:
        return LbOnGetItemRect(hwnd, l, valid, wParam, lParam);
    case LB_GETITEMHEIGHT:   // a row that is not there has the list's own height
        return HeightOf(hwnd, *l, (int)wParam);
    case LB_SETITEMHEIGHT:
        return LbOnSetItemHeight(hwnd, l, s, valid, wParam, lParam);
    case LB_ITEMFROMPOINT:
        return LbOnItemFromPoint(hwnd, l, lParam);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        // Lists without strings look for an equal data value, so both messages do the same there.
        return Find(hwnd, *l, (int)wParam, (LPCSTR)lParam, msg == LB_FINDSTRINGEXACT || !HasStrings(s));
    case LB_SELECTSTRING:
        return LbOnSelectString(hwnd, l, s, wParam, lParam);
    case LB_INITSTORAGE:
        // wParam is the number of rows to come, on top of those present. The result is the number
        // of rows that fit before the vector has to grow.
        l->items.reserve(l->items.size() + wParam);
        return (LRESULT)l->items.capacity();
    case LB_SETCOUNT:   // only for LBS_NODATA lists, which are not offered
        SetLastError(ERROR_SETCOUNT_ON_BAD_LB);
        return LB_ERR;
    case LB_GETHORIZONTALEXTENT:
        return l->nHorzExtent;
    case LB_SETHORIZONTALEXTENT:
        l->nHorzExtent = (int)wParam;
        return 0;
    case LB_SETCOLUMNWIDTH:
    case LB_SETTABSTOPS:
        return TRUE;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterListBoxClass()
{
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, and LBN_DBLCLK depends on that message.
    RegisterControlClass("ListBox", ListBoxProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC);
}

} // namespace ctl

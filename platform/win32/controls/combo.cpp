// The COMBOBOX control as a drop-down list (CBS_DROPDOWNLIST): a selection field with a drop
// button, and a list that drops below it in a popup window ("ComboLBox", made with the combo and
// hidden while closed) while the combo holds the mouse. Strings or owner-drawn fixed rows
// (ODT_COMBOBOX to the parent), sorted or not, the CB_* messages and the CBN_* notifications in
// Windows' order.
#include "ctl_common.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace ctl {
namespace {

// In a combo with strings, text is the row and data is a free value for the application. Without
// strings, text stays empty and data holds the lParam given to CB_ADDSTRING or CB_INSERTSTRING.
struct Item {
    std::string text;
    ULONG_PTR data = 0;
};

// One per window, made at WM_NCCREATE and dropped at WM_NCDESTROY. ComboProc and ListProc both
// work on it, the list reaching it through its combo's handle.
struct Combo {
    std::vector<Item> items;
    // -1 when nothing is selected. AddItem and DeleteItem shift it so that it stays with its row.
    int nSel = -1;
    int nSelAtDrop = -1;             // given back when the drop-down is cancelled
    int nTop = 0;                    // first row shown in the drop-down
    int nHot = -1;                   // row under the pointer (or the keys) while dropped
    UINT uItemHeight = 0;            // list rows
    UINT uFieldHeight = 0;           // the selection field's item
    int nDroppedHeight = 100;        // of the whole control when dropped (the height it was given)
    // 0 until CB_SETDROPPEDWIDTH; where it is used, the larger of this and the combo's own width
    // counts.
    int nDroppedWidth = 0;
    HFONT hFont = nullptr;
    HWND hwndList = nullptr;         // the drop-down's popup, shown while dropped
    bool bFocus = false;
    bool bDropped = false;
    bool bArmed = false;             // the pointer has been in the list: a release there chooses
    // When set, a plain Down key opens a closed list instead of moving the selection.
    bool bExtendedUI = false;
    // Set while FitHeight resizes the window, so that the WM_SIZE this causes does not resize
    // again and the field's height is not taken for a new dropped height.
    bool bSizing = false;
};

StateMap<Combo> g_combos;
const char kListClass[] = "ComboLBox";
const int kEdge = 3;                 // the field's sunken edge and inner margin

DWORD StyleOf(HWND hwnd) { return (DWORD)GetWindowLongA(hwnd, GWL_STYLE); }
bool IsOwnerDraw(DWORD s) { return (s & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// A combo that is not owner-drawn has strings whatever its style says; an owner-drawn one has them
// only with CBS_HASSTRINGS.
bool HasStrings(DWORD s) { return !IsOwnerDraw(s) || (s & CBS_HASSTRINGS); }
int Count(const Combo& c) { return (int)c.items.size(); }

// The metrics are those of the font selected in the DC, so the control's font goes in first and
// the old one is put back before the DC is released.
int FontHeight(HWND hwnd, HFONT hFont)
{
    HDC hdc = GetDC(hwnd);
    HGDIOBJ hOld = SelectObject(hdc, ControlFont(hFont));
    TEXTMETRICA tm = {};
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, hOld);
    ReleaseDC(hwnd, hdc);
    return tm.tmHeight;
}

// Owner-drawn combos ask their parent for the heights: the field with itemID -1, the rows with 0.
void MeasureHeights(HWND hwnd, Combo& c)
{
    // One pixel of space above and below the text: a 16-pixel font gives rows and field of 18.
    UINT h = (UINT)FontHeight(hwnd, c.hFont) + 2;
    c.uItemHeight = c.uFieldHeight = h;
    if (!IsOwnerDraw(StyleOf(hwnd)))
        return;
    HWND hwndParent = GetParent(hwnd);
    for (int id : {-1, 0}) {
        // itemHeight starts as the font's height, so a parent that does not answer leaves a usable
        // value. An answer of 0 is raised to 1.
        MEASUREITEMSTRUCT mis = {ODT_COMBOBOX, (UINT)GetDlgCtrlID(hwnd), (UINT)id, 0, h, 0};
        if (hwndParent)
            SendMessageA(hwndParent, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis);
        (id < 0 ? c.uFieldHeight : c.uItemHeight) = std::max<UINT>(mis.itemHeight, 1);
    }
}

// An item of 18 gives a window of 18 + 2 * 3 = 24 pixels.
int FieldWindowHeight(const Combo& c) { return (int)c.uFieldHeight + 2 * kEdge; }

// Keeps the window as high as the field; the height it is given is the dropped height.
void FitHeight(HWND hwnd, Combo& c)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // Stops when the height is already right, and when the call comes from the resize below
    // through WM_SIZE.
    if (rc.bottom - rc.top == FieldWindowHeight(c) || c.bSizing)
        return;
    c.bSizing = true;
    SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, FieldWindowHeight(c),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    c.bSizing = false;
}

void Notify(HWND hwnd, UINT uCode) { NotifyParent(hwnd, uCode); }

RECT ButtonRect(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    // With a client area 100 wide and 30 high and a scroll bar width of 16, the button spans 82 to
    // 98 across and 2 to 28 down. The max keeps its left edge inside a very narrow control.
    return RECT{std::max(rc.left + 2, rc.right - 2 - cx), rc.top + 2, rc.right - 2, rc.bottom - 2};
}

RECT FieldItemRect(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    RECT rcButton = ButtonRect(hwnd);
    // Ends one pixel short of the button: with the button's left edge at 82, the item's right edge
    // is 81.
    return RECT{rc.left + kEdge, rc.top + kEdge, rcButton.left - 1, rc.bottom - kEdge};
}

// One row (or the field, nIndex being the selection) drawn by the parent or with the strings.
void DrawRow(HWND hwnd, Combo& c, HDC hdc, int nIndex, RECT rc, UINT uState, UINT uAction)
{
    DWORD s = StyleOf(hwnd);
    if (IsOwnerDraw(s)) {
        // With no selection nIndex is -1: itemID becomes the largest UINT, the mark of an empty
        // item, and itemData is 0.
        DRAWITEMSTRUCT dis = {ODT_COMBOBOX, (UINT)GetDlgCtrlID(hwnd), (UINT)nIndex, uAction, uState, hwnd, hdc, rc,
                              nIndex >= 0 && nIndex < Count(c) ? c.items[(size_t)nIndex].data : 0};
        if (!IsWindowEnabled(hwnd))
            dis.itemState |= ODS_DISABLED;
        if (HWND hwndParent = GetParent(hwnd))
            SendMessageA(hwndParent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        return;
    }
    bool bSel = (uState & ODS_SELECTED) != 0;
    // An unselected row takes the background and text colours already set in the DC, so
    // ControlColor has to run on it before this, as both paint paths do.
    COLORREF crBack = bSel ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(hdc);
    FillSolid(hdc, rc, crBack);
    // An index of -1 leaves just the background, and the focus rectangle if asked for, which is
    // how an empty field is shown.
    if (nIndex >= 0 && nIndex < Count(c)) {
        HGDIOBJ hOld = SelectObject(hdc, ControlFont(c.hFont));
        COLORREF crOld = SetTextColor(hdc, bSel ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                : IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT));
        int nOldMode = SetBkMode(hdc, TRANSPARENT);
        const std::string& t = c.items[(size_t)nIndex].text;
        RECT rcText = {rc.left + 2, rc.top, rc.right, rc.bottom};
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
        DrawTextA(hdc, t.c_str(), (int)t.size(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SetBkMode(hdc, nOldMode);
        SetTextColor(hdc, crOld);
        SelectObject(hdc, hOld);
    }
    if (uState & ODS_FOCUS)
        DrawFocusRect(hdc, &rc);
}

void PaintField(HWND hwnd, Combo& c, HDC hdc)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH hbr = ControlColor(hwnd, hdc, WM_CTLCOLORLISTBOX);
    FillRect(hdc, &rc, hbr);
    DrawSunkenEdge(hdc, rc);
    RECT rcItem = FieldItemRect(hwnd);
    UINT uState = ODS_COMBOBOXEDIT;
    // While the list is dropped the highlight belongs to its hot row, so the field is drawn plain
    // until it closes.
    if (c.bFocus && !c.bDropped)
        uState |= ODS_SELECTED | ODS_FOCUS;
    DrawRow(hwnd, c, hdc, c.nSel, rcItem, uState, ODA_DRAWENTIRE);
    DrawArrowButton(hdc, ButtonRect(hwnd), Arrow::Down, c.bDropped, IsWindowEnabled(hwnd) != FALSE);
}

// ---- the drop-down list -------------------------------------------------------------------------

// The list keeps its combo in its user data (its owner is the combo's top-level window).
HWND OwnerOf(HWND hwndList) { return (HWND)GetWindowLongPtrA(hwndList, GWLP_USERDATA); }

// Counts whole rows only: a client height of 100 with rows of 18 gives 5. The result is at least
// 1, so paging always moves.
int RowsShown(HWND hwndList, const Combo& c)
{
    RECT rc;
    GetClientRect(hwndList, &rc);
    return std::max(1, (int)(rc.bottom / std::max<UINT>(c.uItemHeight, 1)));
}

void SetTop(HWND hwndList, Combo& c, int nTop)
{
    // The last allowed top row is the one that fills the page: with 20 rows and 5 shown, nTop
    // stops at 15. When all rows fit it is 0.
    nTop = std::min(std::max(nTop, 0), std::max(0, Count(c) - RowsShown(hwndList, c)));
    if (nTop != c.nTop) {
        c.nTop = nTop;
        InvalidateRect(hwndList, nullptr, TRUE);
    }
    // Set even when the top row stays, because the callers also come here after rows were added or
    // removed. Windows hides the bar when the page covers the whole range.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, Count(c) - 1, (UINT)RowsShown(hwndList, c), c.nTop, 0};
    SetScrollInfo(hwndList, SB_VERT, &si, TRUE);
}

// Scrolls as little as needed. With top row 0 and 5 rows shown, row 7 gives a top of 7 - 5 + 1 =
// 3, which puts it last; a row above the top becomes the top.
void ShowRow(HWND hwndList, Combo& c, int i)
{
    if (i < 0)
        return;
    if (i < c.nTop)
        SetTop(hwndList, c, i);
    else if (i >= c.nTop + RowsShown(hwndList, c))
        SetTop(hwndList, c, i - RowsShown(hwndList, c) + 1);
}

int RowAt(HWND hwndList, const Combo& c, POINT pt)
{
    RECT rc;
    GetClientRect(hwndList, &rc);
    if (!PtInRect(&rc, pt))
        return -1;
    // With top row 3 and rows of 18, y = 40 gives 3 + 40 / 18 = row 5. The space below the last
    // row gives -1.
    int i = c.nTop + pt.y / (int)std::max<UINT>(c.uItemHeight, 1);
    return i < Count(c) ? i : -1;
}

void OnMouse(HWND hwnd, Combo& c, UINT msg, POINT pt);

LRESULT CALLBACK ListProc(HWND hwndList, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The user data is set only after CreateWindowExA returns, so the messages sent during
    // creation find no combo and take the default path.
    HWND hwndCombo = OwnerOf(hwndList);
    Combo* c = hwndCombo ? g_combos.Get(hwndCombo) : nullptr;
    if (!c)
        return DefWindowProcA(hwndList, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        // When the combo itself destroys the list, CbOnNcDestroy has already cleared hwndList and
        // this test fails.
        if (c->hwndList == hwndList) {   // its owner went first
            c->hwndList = nullptr;
            c->bDropped = false;
        }
        break;
    case LB_GETCOUNT:
        return Count(*c);
    case LB_GETITEMHEIGHT:
        return c->uItemHeight;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwndList, &ps);
        RECT rc;
        GetClientRect(hwndList, &rc);
        // Asked in the combo's name, so that the list and the field are coloured by the same
        // answer.
        HBRUSH hbr = ControlColor(hwndCombo, hdc, WM_CTLCOLORLISTBOX);
        FillRect(hdc, &rc, hbr);
        int h = (int)std::max<UINT>(c->uItemHeight, 1);
        // Ends at the first row that starts below the client area; a row that fits only in part is
        // still drawn.
        for (int i = c->nTop; i < Count(*c) && (i - c->nTop) * h < rc.bottom; i++) {
            RECT rcRow = {0, (i - c->nTop) * h, rc.right, (i - c->nTop + 1) * h};
            // The highlight follows nHot, not nSel: moving the mouse over the list marks a row
            // without selecting it.
            UINT uState = i == c->nHot ? (ODS_SELECTED | ODS_FOCUS) : 0;
            DrawRow(hwndCombo, *c, hdc, i, rcRow, uState, ODA_DRAWENTIRE);
        }
        EndPaint(hwndList, &ps);
        return 0;
    }
    // WM_PAINT fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    // A click must not activate the popup: the combo would lose the focus, and CbOnKillFocus
    // closes the list.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: case WM_MOUSEMOVE: {
        // The mouse on the list itself (not through the combo's capture) works as over the list.
        POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        // OnMouse expects points in the combo's client coordinates and maps them back to the list
        // itself.
        MapWindowPoints(hwndList, hwndCombo, &pt, 1);
        OnMouse(hwndCombo, *c, msg, pt);
        return 0;
    }
    case WM_VSCROLL: {
        int nTop = c->nTop, nPage = RowsShown(hwndList, *c);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: nTop--; break;
        case SB_LINEDOWN: nTop++; break;
        case SB_PAGEUP: nTop -= nPage; break;
        case SB_PAGEDOWN: nTop += nPage; break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: nTop = (short)HIWORD(wParam); break;
        }
        // The steps above may run past either end; SetTop brings them back into range.
        SetTop(hwndList, *c, nTop);
        return 0;
    }
    }
    return DefWindowProcA(hwndList, msg, wParam, lParam);
}

void RegisterListClass()
{
    WNDCLASSA wc = {};
    // The class is registered at start-up and asked for again with each combo; once it exists
    // there is nothing to do.
    if (GetClassInfoA(nullptr, kListClass, &wc))
        return;
    // CS_DBLCLKS makes the second press of a quick pair arrive as WM_LBUTTONDBLCLK, which ListProc
    // treats like a single press.
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = ListProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kListClass;
    RegisterClassA(&wc);
}

void SetHot(Combo& c, int i)
{
    // Mouse moves within one row end here, without repainting the list each time.
    if (i == c.nHot)
        return;
    c.nHot = i;
    if (c.hwndList)
        InvalidateRect(c.hwndList, nullptr, TRUE);
}

void CreateList(HWND hwnd, Combo& c)
{
    RegisterListClass();
    // The popup starts hidden and without a size; DropDown gives it both place and size every time
    // it opens.
    c.hwndList = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kListClass, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                                 hwnd, nullptr, nullptr, nullptr);
    if (c.hwndList)
        SetWindowLongPtrA(c.hwndList, GWLP_USERDATA, (LONG_PTR)hwnd);
}

void DropDown(HWND hwnd, Combo& c)
{
    if (c.bDropped || !c.hwndList)
        return;
    // Sent before any row is counted, so a parent that fills the combo in its handler gets a list
    // sized for the new rows.
    Notify(hwnd, CBN_DROPDOWN);
    // The handler may have destroyed the combo or opened the list itself. IsWindow comes first
    // because c must not be read once the window is gone.
    if (!IsWindow(hwnd) || c.bDropped)
        return;
    RECT rc;
    GetWindowRect(hwnd, &rc);
    int cx = std::max<int>(rc.right - rc.left, c.nDroppedWidth);
    // With a dropped height of 200, a field window of 24 and rows of 18, (200 - 24 - 2) / 18 gives
    // 9 rows. The 2 is the popup's border, one pixel at top and bottom.
    int nRows = std::max(1, (c.nDroppedHeight - (rc.bottom - rc.top) - 2) / (int)std::max<UINT>(c.uItemHeight, 1));
    // Never more rows than there are items, but one row's height even for an empty list: 4 items
    // of 18 make cy = 4 * 18 + 2 = 74.
    nRows = std::max(1, std::min(nRows, Count(c)));
    int cy = nRows * (int)c.uItemHeight + 2;
    int y = rc.bottom;
    // On a screen 600 high, a field from 556 to 580 with a list of 74 would end at 654, so the
    // list goes to 556 - 74 = 482. If there is no room above either, it stays below.
    if (y + cy > GetSystemMetrics(SM_CYSCREEN) && rc.top - cy >= 0)
        y = rc.top - cy;   // above the field when it does not fit below
    // The bar comes with the rows that do not fit (SetTop gives the list its range).
    SetWindowPos(c.hwndList, HWND_TOPMOST, rc.left, y, cx, cy, SWP_NOACTIVATE);
    c.bDropped = true;
    // Letting go of the click that opened the list must not choose a row; a move or press inside
    // the list arms it first.
    c.bArmed = false;
    c.nSelAtDrop = c.nSel;
    c.nHot = c.nSel;
    c.nTop = 0;
    // Has to follow SetWindowPos, since the number of rows shown is read from the list's client
    // area. ShowRow then brings the selected row into view.
    SetTop(c.hwndList, c, 0);
    ShowRow(c.hwndList, c, c.nSel);
    // Shown without being activated, so the keyboard stays with the combo.
    ShowWindow(c.hwndList, SW_SHOWNA);
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // With the capture, a click anywhere else in the application's windows comes to OnMouse too,
    // which closes the list.
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes the drop-down: CBN_SELENDOK for a choice (CBN_SELENDCANCEL otherwise), then CBN_CLOSEUP.
// The notifications come even when the list is not dropped, as Windows sends them.
void RollUp(HWND hwnd, Combo& c, bool bOk)
{
    // nSel is not touched here: a caller that wants another row, or the old one back, calls Select
    // first, so the parent already reads the final selection in this notification.
    Notify(hwnd, bOk ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(hwnd) || !c.bDropped)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to the combo at once;
    // CbOnCaptureChanged would otherwise close the list a second time, as a cancel.
    c.bDropped = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (c.hwndList)
        ShowWindow(c.hwndList, SW_HIDE);
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, CBN_CLOSEUP);
}

// Sends no notification, so that messages such as CB_SETCURSEL stay silent. Callers acting for the
// user send theirs afterwards.
void Select(HWND hwnd, Combo& c, int i)
{
    c.nSel = i;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The keys that move the selection: in the list when it is dropped, else in the field at once
// (CBN_SELENDOK then CBN_SELCHANGE, as Windows sends for a closed list).
void MoveSelection(HWND hwnd, Combo& c, int i)
{
    if (Count(c) == 0)
        return;
    // Callers pass the row they would reach without looking at the ends: with 10 rows, 12 becomes
    // 9 and -3 becomes 0.
    i = std::min(std::max(i, 0), Count(c) - 1);
    if (c.bDropped) {
        SetHot(c, i);
        ShowRow(c.hwndList, c, i);
        // The hot row may have been moved by the mouse alone, so reaching the row that is already
        // selected changes the highlight but notifies nobody.
        if (i != c.nSel) {
            Select(hwnd, c, i);
            Notify(hwnd, CBN_SELCHANGE);
        }
        return;
    }
    if (i == c.nSel)
        return;
    Select(hwnd, c, i);
    Notify(hwnd, CBN_SELENDOK);
    Notify(hwnd, CBN_SELCHANGE);
}

int FindPrefix(const Combo& c, int nAfter, const char* psz, bool bExact)
{
    int n = Count(c);
    size_t nLen = strlen(psz);
    for (int k = 1; k <= n; k++) {
        // Starts after nAfter, wraps round and tests nAfter itself last. With 5 rows and nAfter 3
        // the order is 4, 0, 1, 2, 3; adding n keeps -1 valid, which starts at row 0.
        int i = (nAfter + k + n) % n;
        const std::string& t = c.items[(size_t)i].text;
        // Case is ignored in both kinds of search; the exact one also needs the lengths to agree.
        if (bExact ? strcasecmp(t.c_str(), psz) == 0 : strncasecmp(t.c_str(), psz, nLen) == 0)
            return i;
    }
    return CB_ERR;
}

void OnKeyDown(HWND hwnd, Combo& c, UINT vk)
{
    bool bAlt = GetKeyState(VK_MENU) < 0;
    // While dropped, the keys go on from the highlighted row, which the mouse may have moved away
    // from the selection.
    int nCur = c.bDropped ? c.nHot : c.nSel;
    // In a closed combo a page is a single row, so Page Up and Page Down act like the arrows
    // there.
    int nPage = c.bDropped && c.hwndList ? RowsShown(c.hwndList, c) : 1;
    switch (vk) {
    case VK_F4:
        if (c.bDropped)
            RollUp(hwnd, c, true);
        else
            DropDown(hwnd, c);
        return;
    case VK_UP: case VK_DOWN:
        if (bAlt) {   // Alt+arrows open and close the list
            if (c.bDropped)
                RollUp(hwnd, c, true);
            else
                DropDown(hwnd, c);
            return;
        }
        if (c.bExtendedUI && !c.bDropped && vk == VK_DOWN) {
            DropDown(hwnd, c);
            return;
        }
        // With no current row, either arrow goes to the first one.
        MoveSelection(hwnd, c, nCur < 0 ? 0 : nCur + (vk == VK_UP ? -1 : 1));
        return;
    case VK_PRIOR: MoveSelection(hwnd, c, nCur - nPage); return;
    case VK_NEXT: MoveSelection(hwnd, c, nCur + nPage); return;
    case VK_HOME: MoveSelection(hwnd, c, 0); return;
    case VK_END: MoveSelection(hwnd, c, Count(c) - 1); return;
    case VK_RETURN:
        if (c.bDropped)
            RollUp(hwnd, c, true);
        return;
    case VK_ESCAPE:
        if (c.bDropped) {
            // Keys pressed in the open list have already changed nSel, so the selection from
            // before is put back before the parent hears of the cancel.
            Select(hwnd, c, c.nSelAtDrop);
            RollUp(hwnd, c, false);
        }
        return;
    }
}

// pt is in the combo's client coordinates, whether the message came through the capture or was
// passed on by ListProc.
void OnMouse(HWND hwnd, Combo& c, UINT msg, POINT pt)
{
    if (!c.bDropped) {
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            if (GetFocus() != hwnd)
                SetFocus(hwnd);
            DropDown(hwnd, c);
        }
        return;
    }
    // Dropped: the combo holds the mouse; points in the list choose.
    POINT ptList = pt;
    MapWindowPoints(hwnd, c.hwndList, &ptList, 1);
    RECT rcList;
    GetClientRect(c.hwndList, &rcList);
    bool bInList = PtInRect(&rcList, ptList) != FALSE;
    RECT rcWindow;
    GetWindowRect(c.hwndList, &rcWindow);
    POINT ptScreen = pt;
    ClientToScreen(hwnd, &ptScreen);
    // Inside the popup's window rectangle but outside its client area. Such a press must scroll
    // rather than close the list.
    bool bOnListFrame = PtInRect(&rcWindow, ptScreen) && !bInList;   // its border or its own scroll bar
    RECT rcField;
    GetClientRect(hwnd, &rcField);
    bool bInField = PtInRect(&rcField, pt) != FALSE;
    int nRow = bInList ? RowAt(c.hwndList, c, ptList) : -1;
    switch (msg) {
    case WM_MOUSEMOVE:
        if (bInList) {
            c.bArmed = true;
            // Over the empty space below the rows, the last highlighted row stays marked.
            if (nRow >= 0)
                SetHot(c, nRow);
        }
        break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        if (bInList)
            c.bArmed = true;
        else if (bOnListFrame) {
            // The list's own bar: handed to the list as a non-client click.
            LPARAM lp = MAKELPARAM(ptScreen.x, ptScreen.y);
            // The hit test tells which non-client part was pressed, and the list's default
            // handling needs that code to work its scroll bar.
            UINT ht = (UINT)SendMessageA(c.hwndList, WM_NCHITTEST, 0, lp);
            SendMessageA(c.hwndList, WM_NCLBUTTONDOWN, ht, lp);
        } else {
            Select(hwnd, c, c.nSelAtDrop);
            RollUp(hwnd, c, false);   // outside, or on the field again: closed without a choice
        }
        (void)bInField;
        break;
    case WM_LBUTTONUP:
        if (bInList && c.bArmed && nRow >= 0) {
            // Compared with the row selected when the list opened, and kept in a local because the
            // notification follows the closing: CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE.
            bool bChanged = nRow != c.nSelAtDrop;
            Select(hwnd, c, nRow);
            RollUp(hwnd, c, true);
            if (bChanged)
                Notify(hwnd, CBN_SELCHANGE);
        }
        break;
    }
}

int AddItem(HWND hwnd, Combo& c, int nAt, LPARAM lParam, bool bSortable)
{
    DWORD s = StyleOf(hwnd);
    Item it;
    // The text is copied into the item, with a null pointer giving an empty string. Without
    // strings, the lParam is itself the row's value.
    if (HasStrings(s))
        it.text = lParam ? (LPCSTR)lParam : "";
    else
        it.data = (ULONG_PTR)lParam;
    // CB_INSERTSTRING passes bSortable as false, so its position is kept even in a sorted combo.
    if (bSortable && (s & CBS_SORT) && HasStrings(s)) {
        nAt = 0;
        // Passes over equal strings too, so a new row lands after its equals: "b" added to "a",
        // "B", "c" goes to index 2.
        while (nAt < Count(c) && strcasecmp(c.items[(size_t)nAt].text.c_str(), it.text.c_str()) <= 0)
            nAt++;
    }
    // -1, the position CB_ADDSTRING passes, and positions past the end both append.
    if (nAt < 0 || nAt > Count(c))
        nAt = Count(c);
    c.items.insert(c.items.begin() + nAt, it);
    // The selection follows its row: with row 2 selected, an insert at 1 makes it 3. With nothing
    // selected, -1 is below every position and stays.
    if (c.nSel >= nAt)
        c.nSel++;
    if (c.hwndList)
        SetTop(c.hwndList, c, c.nTop);
    return nAt;
}

// i must be a valid row; the callers check it or count down from the last one.
void DeleteItem(HWND hwnd, Combo& c, int i)
{
    if (IsOwnerDraw(StyleOf(hwnd)) || !HasStrings(StyleOf(hwnd))) {
        // Sent while the item still exists, so that the parent gets its data and can free what it
        // points to.
        DELETEITEMSTRUCT dis = {ODT_COMBOBOX, (UINT)GetDlgCtrlID(hwnd), (UINT)i, hwnd, c.items[(size_t)i].data};
        if (HWND hwndParent = GetParent(hwnd))
            SendMessageA(hwndParent, WM_DELETEITEM, dis.CtlID, (LPARAM)&dis);
    }
    c.items.erase(c.items.begin() + i);
    if (c.nSel == i)
        c.nSel = -1;
    else if (c.nSel > i)
        c.nSel--;
}

LRESULT CbOnCreate(HWND hwnd, Combo& c, LPARAM lParam)
{
    const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
    // Read before FitHeight shrinks the window: the height passed at creation is the only source
    // of the dropped height. The item heights must also be measured first, since FitHeight uses
    // them.
    c.nDroppedHeight = cs->cy;
    MeasureHeights(hwnd, c);
    FitHeight(hwnd, c);
    CreateList(hwnd, c);
    // -1 makes the creation of the combo fail, so a combo that was created has its list.
    return c.hwndList ? 0 : -1;
}

void CbOnNcDestroy(HWND hwnd, Combo& c)
{
    if (HWND hwndList = c.hwndList) {
        // Cleared before the list is destroyed, so that the list's own WM_NCDESTROY leaves the
        // combo's state alone.
        c.hwndList = nullptr;
        DestroyWindow(hwndList);
    }
    // From the last row down, so that removing one does not move those still to go.
    for (int i = Count(c) - 1; i >= 0; i--)
        DeleteItem(hwnd, c, i);
    // Comes last, since c is the state held in this map and the parent still had to hear of each
    // deleted row.
    g_combos.Drop(hwnd);
}

void CbOnWindowPosChanging(HWND hwnd, Combo& c, LPARAM lParam)
{
    WINDOWPOS* wp = (WINDOWPOS*)lParam;
    // A height above the field's is the new dropped height; a lower one leaves it.
    // Sized, a field set lower than its font comes back to the font's height, as on Windows.
    if (!(wp->flags & SWP_NOSIZE) && !c.bSizing && !IsOwnerDraw(StyleOf(hwnd)) &&
        (int)c.uFieldHeight < FontHeight(hwnd, c.hFont))
        c.uFieldHeight = (UINT)FontHeight(hwnd, c.hFont) + 2;
    // With a field window of 24, a resize to 200 stores 200 here, and the WM_SIZE that follows
    // brings the window back to 24.
    if (!(wp->flags & SWP_NOSIZE) && !c.bSizing && wp->cy > FieldWindowHeight(c))
        c.nDroppedHeight = wp->cy;
}

LRESULT CbOnPaint(HWND hwnd, Combo& c)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginControlPaint(hwnd, &ps);
    PaintField(hwnd, c, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT CbOnSetFont(HWND hwnd, Combo& c, WPARAM wParam, LPARAM lParam)
{
    // The dropped height changes by as much as the field does.
    int nOldField = FieldWindowHeight(c);
    c.hFont = (HFONT)wParam;
    MeasureHeights(hwnd, c);
    // If the field window grows from 24 to 30, a dropped height of 200 becomes 206 and the list
    // keeps its 176 pixels.
    c.nDroppedHeight += FieldWindowHeight(c) - nOldField;
    FitHeight(hwnd, c);
    if (LOWORD(lParam))
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT CbOnSetFocus(HWND hwnd, Combo& c)
{
    c.bFocus = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, CBN_SETFOCUS);
    return 0;
}

LRESULT CbOnKillFocus(HWND hwnd, Combo& c)
{
    // Closed before the focus is given up, so the parent gets CBN_SELENDCANCEL and CBN_CLOSEUP
    // ahead of CBN_KILLFOCUS.
    if (c.bDropped)
        RollUp(hwnd, c, false);
    c.bFocus = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, CBN_KILLFOCUS);
    return 0;
}

LRESULT CbOnCaptureChanged(HWND hwnd, Combo& c, LPARAM lParam)
{
    // lParam is the window that gains the capture. The list may take it, as when its scroll bar is
    // dragged, without being closed.
    if (c.bDropped && (HWND)lParam != hwnd && (HWND)lParam != c.hwndList)
        RollUp(hwnd, c, false);
    return 0;
}

LRESULT CbOnChar(HWND hwnd, Combo& c, WPARAM wParam)
{
    // Type-ahead: the next row starting with the letter.
    if (wParam > ' ' && HasStrings(StyleOf(hwnd))) {
        char sz[2] = {(char)wParam, 0};
        // Searching from after the current row makes a repeated letter go round its matches: in
        // Apple, Avocado, Banana with Apple selected, "a" gives Avocado and a second "a" gives
        // Apple again.
        int i = FindPrefix(c, c.bDropped ? c.nHot : c.nSel, sz, false);
        if (i != CB_ERR)
            MoveSelection(hwnd, c, i);
    }
    return 0;
}

LRESULT CbOnCtlColor(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Colour questions sent to the combo are the parent's to answer.
    if (HWND hwndParent = GetParent(hwnd))
        return SendMessageA(hwndParent, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CbOnMouseWheel(HWND hwnd, Combo& c, WPARAM wParam)
{
    // Wheel up goes to the row before. A closed combo changes its selection by one row; an open
    // list scrolls by three and leaves the selection alone.
    if (!c.bDropped)
        MoveSelection(hwnd, c, (c.nSel < 0 ? 0 : c.nSel) + ((short)HIWORD(wParam) > 0 ? -1 : 1));
    else if (c.hwndList)
        SetTop(c.hwndList, c, c.nTop + ((short)HIWORD(wParam) > 0 ? -3 : 3));
    return 0;
}

LRESULT CbOnGetText(HWND hwnd, Combo& c, WPARAM wParam, LPARAM lParam)
{
    if (!wParam || !lParam)
        return 0;
    std::string t = c.nSel >= 0 && HasStrings(StyleOf(hwnd)) ? c.items[(size_t)c.nSel].text : "";
    // wParam counts the terminating zero: "Green" into a buffer of 4 gives "Gre" and returns 3. A
    // size of 0 was turned away above, as the subtraction would wrap.
    size_t n = std::min<size_t>(t.size(), wParam - 1);
    memcpy((char*)lParam, t.data(), n);
    ((char*)lParam)[n] = 0;
    return (LRESULT)n;
}

LRESULT CbOnDeleteString(HWND hwnd, Combo& c, WPARAM wParam)
{
    if ((int)wParam < 0 || (int)wParam >= Count(c))
        return CB_ERR;
    DeleteItem(hwnd, c, (int)wParam);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Fewer rows may leave the top row too far down; SetTop pulls it back and renews the scroll
    // range.
    if (c.hwndList)
        SetTop(c.hwndList, c, c.nTop);
    return Count(c);
}

LRESULT CbOnResetContent(HWND hwnd, Combo& c)
{
    for (int i = Count(c) - 1; i >= 0; i--)
        DeleteItem(hwnd, c, i);
    c.nSel = c.nHot = -1;
    c.nTop = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (c.hwndList)
        InvalidateRect(c.hwndList, nullptr, TRUE);
    return CB_OKAY;
}

LRESULT CbOnSetCurSel(HWND hwnd, Combo& c, WPARAM wParam)
{
    if ((int)wParam < 0 || (int)wParam >= Count(c)) {
        // -1 is the usual way to clear the selection, so CB_ERR here does not mean that nothing
        // was done.
        Select(hwnd, c, -1);
        return CB_ERR;
    }
    Select(hwnd, c, (int)wParam);
    if (c.bDropped) {
        SetHot(c, c.nSel);
        ShowRow(c.hwndList, c, c.nSel);
    }
    return c.nSel;
}

LRESULT CbOnGetLbText(HWND hwnd, Combo& c, WPARAM wParam, LPARAM lParam)
{
    if ((int)wParam < 0 || (int)wParam >= Count(c) || !lParam)
        return CB_ERR;
    const Item& it = c.items[(size_t)wParam];
    // A combo without strings hands back the row's value itself, so the buffer must hold a
    // ULONG_PTR.
    if (!HasStrings(StyleOf(hwnd))) {
        memcpy((void*)lParam, &it.data, sizeof(it.data));
        return sizeof(it.data);
    }
    // The message carries no buffer size: the caller needs room for the length from
    // CB_GETLBTEXTLEN plus the terminating zero.
    memcpy((char*)lParam, it.text.c_str(), it.text.size() + 1);
    return (LRESULT)it.text.size();
}

LRESULT CbOnGetLbTextLen(HWND hwnd, Combo& c, WPARAM wParam)
{
    if ((int)wParam < 0 || (int)wParam >= Count(c))
        return CB_ERR;
    return HasStrings(StyleOf(hwnd)) ? (LRESULT)c.items[(size_t)wParam].text.size() : (LRESULT)sizeof(ULONG_PTR);
}

LRESULT CbOnGetItemData(Combo& c, WPARAM wParam)
{
    if ((int)wParam < 0 || (int)wParam >= Count(c))
        return CB_ERR;
    // A stored value of -1 looks the same as CB_ERR to the caller.
    return (LRESULT)c.items[(size_t)wParam].data;
}

LRESULT CbOnSetItemData(Combo& c, WPARAM wParam, LPARAM lParam)
{
    if ((int)wParam < 0 || (int)wParam >= Count(c))
        return CB_ERR;
    c.items[(size_t)wParam].data = (ULONG_PTR)lParam;
    return TRUE;
}

LRESULT CbOnFindString(HWND hwnd, Combo& c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!lParam || !HasStrings(StyleOf(hwnd)))
        return CB_ERR;
    // wParam is the row before the first one tested, so -1 searches from the top.
    return FindPrefix(c, (int)wParam, (LPCSTR)lParam, msg == CB_FINDSTRINGEXACT);
}

LRESULT CbOnSelectString(HWND hwnd, Combo& c, WPARAM wParam, LPARAM lParam)
{
    if (!lParam || !HasStrings(StyleOf(hwnd)))
        return CB_ERR;
    int i = FindPrefix(c, (int)wParam, (LPCSTR)lParam, false);
    // When nothing matches, the selection stays as it was.
    if (i != CB_ERR)
        Select(hwnd, c, i);
    return i;
}

LRESULT CbOnShowDropDown(HWND hwnd, Combo& c, WPARAM wParam)
{
    if (wParam)
        DropDown(hwnd, c);
    else if (c.bDropped)
        RollUp(hwnd, c, false);
    return TRUE;
}

LRESULT CbOnGetDroppedControlRect(HWND hwnd, Combo& c, LPARAM lParam)
{
    if (!lParam)
        return CB_ERR;
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // The rectangle starts at the field's top and covers field and list together, using the height
    // set for the control rather than the list's present size.
    rc.bottom = rc.top + c.nDroppedHeight;
    rc.right = rc.left + std::max<int>(rc.right - rc.left, c.nDroppedWidth);
    *(RECT*)lParam = rc;
    return TRUE;
}

LRESULT CbOnSetItemHeight(HWND hwnd, Combo& c, WPARAM wParam, LPARAM lParam)
{
    // -1 means the field; any other index sets the one height that all rows share.
    if ((int)wParam == -1)
        c.uFieldHeight = (UINT)std::max<LPARAM>(lParam, 1);
    else
        c.uItemHeight = (UINT)std::max<LPARAM>(lParam, 1);
    FitHeight(hwnd, c);
    InvalidateRect(hwnd, nullptr, TRUE);
    return CB_OKAY;
}

LRESULT CbOnSetTopIndex(Combo& c, WPARAM wParam)
{
    if ((int)wParam < 0 || (int)wParam >= Count(c))
        return CB_ERR;
    c.nTop = (int)wParam;
    if (c.hwndList)
        SetTop(c.hwndList, c, c.nTop);
    return CB_OKAY;
}

LRESULT CbOnGetComboBoxInfo(HWND hwnd, Combo& c, LPARAM lParam)
{
    COMBOBOXINFO* pcbi = (COMBOBOXINFO*)lParam;
    // The caller must fill in cbSize beforehand; a smaller structure is refused and left
    // unwritten.
    if (!pcbi || pcbi->cbSize < sizeof(COMBOBOXINFO))
        return FALSE;
    pcbi->rcItem = FieldItemRect(hwnd);
    pcbi->rcButton = ButtonRect(hwnd);
    pcbi->stateButton = c.bDropped ? STATE_SYSTEM_PRESSED : 0;
    pcbi->hwndCombo = hwnd;
    pcbi->hwndItem = nullptr;   // a drop-down list has no edit box
    pcbi->hwndList = c.hwndList;
    return TRUE;
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // State exists from here until WM_NCDESTROY. Messages outside that span find none below
        // and get the default handling.
        g_combos.Make(hwnd);
        // The bars of the style are the drop-down list's; the field has none.
        LONG lStyle = GetWindowLongA(hwnd, GWL_STYLE);
        if (lStyle & (WS_VSCROLL | WS_HSCROLL))
            SetWindowLongA(hwnd, GWL_STYLE, lStyle & ~(WS_VSCROLL | WS_HSCROLL));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    Combo* pc = g_combos.Get(hwnd);
    if (!pc)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    Combo& c = *pc;
    switch (msg) {
    case WM_CREATE:
        return CbOnCreate(hwnd, c, lParam);
    case WM_NCDESTROY:
        CbOnNcDestroy(hwnd, c);
        // Goes on to DefWindowProcA, which still has its own clean-up; c must not be used after
        // this point.
        break;
    case WM_WINDOWPOSCHANGING:
        CbOnWindowPosChanging(hwnd, c, lParam);
        break;
    case WM_SIZE:   // sized otherwise, the control takes its field's height again, as on Windows
        FitHeight(hwnd, c);
        break;
    case WM_PAINT:
        return CbOnPaint(hwnd, c);
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys and characters to the combo instead of using them
        // to move between controls.
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFONT:
        return CbOnSetFont(hwnd, c, wParam, lParam);
    case WM_GETFONT:
        return (LRESULT)c.hFont;
    case WM_SETFOCUS:
        return CbOnSetFocus(hwnd, c);
    case WM_KILLFOCUS:
        return CbOnKillFocus(hwnd, c);
    case WM_CAPTURECHANGED:
        return CbOnCaptureChanged(hwnd, c, lParam);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
        // Only Alt+Up and Alt+Down are the combo's; other Alt keys, such as Alt+F4, must reach the
        // default handling.
        if (msg == WM_SYSKEYDOWN && wParam != VK_UP && wParam != VK_DOWN)
            break;
        OnKeyDown(hwnd, c, (UINT)wParam);
        return 0;
    case WM_CHAR:
        return CbOnChar(hwnd, c, wParam);
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: case WM_MOUSEMOVE:
        OnMouse(hwnd, c, msg, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
        return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP;   // the button's messages answer TRUE
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
        return CbOnCtlColor(hwnd, msg, wParam, lParam);
    case WM_MOUSEWHEEL:
        return CbOnMouseWheel(hwnd, c, wParam);
    case WM_GETTEXT:
        return CbOnGetText(hwnd, c, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return c.nSel >= 0 && HasStrings(StyleOf(hwnd)) ? (LRESULT)c.items[(size_t)c.nSel].text.size() : 0;
    case CB_ADDSTRING:
        // -1 appends, unless the combo is sorted and AddItem finds the place itself.
        return AddItem(hwnd, c, -1, lParam, true);
    case CB_INSERTSTRING:
        return AddItem(hwnd, c, (int)wParam, lParam, false);
    case CB_DELETESTRING:
        return CbOnDeleteString(hwnd, c, wParam);
    case CB_RESETCONTENT:
        return CbOnResetContent(hwnd, c);
    case CB_GETCOUNT:
        return Count(c);
    case CB_GETCURSEL:
        return c.nSel;
    case CB_SETCURSEL:
        return CbOnSetCurSel(hwnd, c, wParam);
    case CB_GETLBTEXT:
        return CbOnGetLbText(hwnd, c, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return CbOnGetLbTextLen(hwnd, c, wParam);
    case CB_GETITEMDATA:
        return CbOnGetItemData(c, wParam);
    case CB_SETITEMDATA:
        return CbOnSetItemData(c, wParam, lParam);
    case CB_FINDSTRING: case CB_FINDSTRINGEXACT:
        return CbOnFindString(hwnd, c, msg, wParam, lParam);
    case CB_SELECTSTRING:
        return CbOnSelectString(hwnd, c, wParam, lParam);
    case CB_SHOWDROPDOWN:
        return CbOnShowDropDown(hwnd, c, wParam);
    case CB_GETDROPPEDSTATE:
        return c.bDropped;
    case CB_GETDROPPEDCONTROLRECT:
        return CbOnGetDroppedControlRect(hwnd, c, lParam);
    case CB_SETITEMHEIGHT:
        return CbOnSetItemHeight(hwnd, c, wParam, lParam);
    case CB_GETITEMHEIGHT:
        return (int)wParam == -1 ? c.uFieldHeight : c.uItemHeight;
    case CB_SETEXTENDEDUI:
        c.bExtendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return c.bExtendedUI;
    case CB_GETTOPINDEX:
        return c.nTop;
    case CB_SETTOPINDEX:
        return CbOnSetTopIndex(c, wParam);
    case CB_SETDROPPEDWIDTH:   // a width of 0 or less keeps the one set before
        if ((int)wParam > 0)
            c.nDroppedWidth = (int)wParam;
        // Setting the width answers with the width now in force, so it shares the code of the
        // query.
        [[fallthrough]];
    case CB_GETDROPPEDWIDTH: {   // never narrower than the combo
        RECT rc;
        GetWindowRect(hwnd, &rc);
        return std::max<int>(rc.right - rc.left, c.nDroppedWidth);
    }
    case CB_GETCOMBOBOXINFO:
        return CbOnGetComboBoxInfo(hwnd, c, lParam);
    // These concern an edit box, which this kind of combo does not have; they are accepted without
    // effect.
    case CB_LIMITTEXT: case CB_SETEDITSEL:
        return TRUE;
    case CB_GETEDITSEL:
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterComboBoxClass()
{
    RegisterControlClass("ComboBox", ComboProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC);
    // Registered here as well, so the list's class exists before the first combo is created.
    RegisterListClass();
}

} // namespace ctl

BOOL WINAPI GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi)
{
    if (!IsWindow(hwndCombo)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The combo fills the structure in its own window procedure, where its state is at hand; an
    // answer of 0 becomes FALSE.
    return SendMessageA(hwndCombo, CB_GETCOMBOBOXINFO, 0, (LPARAM)pcbi) != 0;
}

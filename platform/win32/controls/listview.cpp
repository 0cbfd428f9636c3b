// SysListView32: items with a label, an image and a value, shown as large icons, small icons, a
// list in columns or a report with sub-item columns. Selection and focus states with
// LVN_ITEMCHANGING/LVN_ITEMCHANGED, the keys and the mouse, type-ahead, sorting by a callback,
// scrolling by the window's own bars, and in-place label editing through an EDIT child.
#include "ctl_common.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace ctl {
namespace {

// One row of the list. The label lives in text unless bTextCallback is set; then text stays empty
// and TextOf asks the parent each time. Sorting moves whole LvItem values, so whatever must stay
// with an item, such as its state, its measured width and nId, belongs here and not in an array
// beside the items.
struct LvItem {
    std::string text;
    bool bTextCallback = false;
    int nImage = 0;
    LPARAM lParam = 0;
    UINT state = 0;
    int nIndent = 0;
    std::vector<std::string> sub;    // sub-item texts (column 1 on)
    int cxLabel = -1;                // measured when first needed
    unsigned nId = 0;                // follows the item through sorting
};

// The setters keep cx at zero or more, by clamping a given width or measuring one, so the running
// x in ColumnsWidth, PaintItem and PaintHeader does not step backwards from one column to the
// next.
struct Column {
    std::string text;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    int iSubItem = 0;
};

// State of one control, looked up by window handle through g_lists. Part of it is cache: cyFont
// and hdcMeasure depend on hFont, nMaxLabel and bWidthsKnown on the labels. Code that changes a
// source has to reset its cache and then call Relaid, which clamps the origin, sets the bars and
// repaints.
struct ListView {
    std::vector<LvItem> items;
    std::vector<Column> cols;
    // Owned by the control unless the window has LVS_SHAREIMAGELISTS; LvOnDestroy reads that style
    // to decide whether to destroy them.
    HIMAGELIST himlNormal = nullptr, himlSmall = nullptr, himlState = nullptr;
    // crBk and crTextBk may hold CLR_NONE, which means that no background is filled.
    COLORREF crBk = 0, crText = 0, crTextBk = 0;
    HFONT hFont = nullptr;
    int cyFont = -1;                 // the font's height, measured when first needed
    // Created by the first TextDC with hFont already selected into it, so a font change has to
    // drop it through DropMeasureDC or the old font would go on being measured.
    HDC hdcMeasure = nullptr;
    // Index of the focused item, -1 for none. It doubles the LVIS_FOCUSED bit in the items, so
    // inserting, deleting and sorting have to adjust it together with them.
    int nFocus = -1;
    unsigned nMarkId = 0;            // the selection mark, by item id (0: none)
    unsigned nNextId = 1;
    int xOrigin = 0, yOrigin = 0;    // scrolled content, in pixels
    int cxListColumn = 0;            // list view's column width; 0 follows the widest label
    // Widest label in pixels, valid while bWidthsKnown is true. An insertion can only raise it; a
    // deletion or a changed text clears bWidthsKnown, because the widest label may be the one that
    // went.
    int nMaxLabel = 0;
    bool bWidthsKnown = true;
    bool bFocus = false;
    bool bLButtonDown = false, bRButtonDown = false;
    // Set while UpdateBars runs. Showing or hiding a bar resizes the client area and sends
    // WM_SIZE, which comes back through Relaid to UpdateBars; the flag stops that recursion.
    bool bInBars = false;
    bool bRedraw = true;             // off (WM_SETREDRAW): the bars wait until it is on again
    HWND hwndEdit = nullptr;         // the label being edited
    // Item whose label is being edited, -1 when there is none. It is set and cleared together with
    // hwndEdit, and DeleteItem moves it down when an earlier item goes.
    int nEditItem = -1;
    // Outlives hwndEdit: EndEdit clears hwndEdit first, while this stays set until DestroyEdit has
    // given the window its own procedure back, so messages arriving in between still find
    // pfnEditProc.
    HWND hwndEditSub = nullptr;      // the edit subclassed, and its own procedure
    WNDPROC pfnEditProc = nullptr;
    std::string search;
    DWORD dwSearchTime = 0;
    UINT uCallbackMask = 0;
    DWORD dwExStyle = 0;
    // Zero means the computed default; IconSpacing chooses for each direction separately.
    int cxIconSpacing = 0, cyIconSpacing = 0;
};

StateMap<ListView> g_lists;
const int kLabelMargin = 2;
const int kIconSpacing = 75;         // Windows' default width of a large-icon cell

DWORD StyleOf(HWND hwnd) { return (DWORD)GetWindowLongA(hwnd, GWL_STYLE); }
// The view is read from the window style on each call and not stored, so a style change takes
// effect at once; WM_STYLECHANGED then only has to call Relaid.
DWORD ViewOf(HWND hwnd) { return StyleOf(hwnd) & LVS_TYPEMASK; }
int Count(const ListView& lv) { return (int)lv.items.size(); }

RECT Client(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc;
}

// ---- measures ---------------------------------------------------------------------------------------

// Measures with the control's font, through a memory DC the control keeps for it.
class TextDC {
public:
    TextDC(HWND, const ListView& lv)
    {
        // The DC is a cache and measuring does not change the list in a visible way, hence the
        // const_cast: it lets functions that take a const ListView measure too.
        ListView& l = const_cast<ListView&>(lv);
        if (!l.hdcMeasure) {
            l.hdcMeasure = CreateCompatibleDC(nullptr);
            SelectObject(l.hdcMeasure, ControlFont(l.hFont));
        }
        m_hdc = l.hdcMeasure;
    }
    int Width(const std::string& s) const
    {
        SIZE sz = {0, 0};
        GetTextExtentPoint32A(m_hdc, s.c_str(), (int)s.size(), &sz);
        return sz.cx;
    }
    int Height() const
    {
        TEXTMETRICA tm = {};
        GetTextMetricsA(m_hdc, &tm);
        return tm.tmHeight;
    }

private:
    HDC m_hdc;
};

// The next TextDC makes a new DC with the font that is current then. No TextDC may still be in use
// when this runs, since it holds the same handle.
void DropMeasureDC(ListView& lv)
{
    if (lv.hdcMeasure)
        DeleteDC(lv.hdcMeasure);
    lv.hdcMeasure = nullptr;
}

SIZE IconSize(HIMAGELIST himl, int cxDefault)
{
    int cx = 0, cy = 0;
    // Without an image list the size is 0 x 0. The callers count on this: rows shrink to the
    // font's height, and labels start at the left edge with no gap for an icon.
    if (!himl || !ImageList_GetIconSize(himl, &cx, &cy))
        return SIZE{0, 0};
    (void)cxDefault;
    return SIZE{cx, cy};
}

int FontHeight(HWND hwnd, const ListView& lv)
{
    if (lv.cyFont < 0)
        const_cast<ListView&>(lv).cyFont = TextDC(hwnd, lv).Height();
    return lv.cyFont;
}

// Rows of the report, list and small-icon views.
int RowHeight(HWND hwnd, const ListView& lv)
{
    // Room for the font with 2 pixels added or for the small icon with 1, whichever is taller. A
    // 13 pixel font with 16 pixel icons gives max(15, 17) = 17. Since the font adds at least 2,
    // the row height does not fall to zero for a font of sane height.
    return std::max(FontHeight(hwnd, lv) + 2, (int)IconSize(lv.himlSmall, 16).cy + 1);
}

int HeaderHeight(HWND hwnd, const ListView& lv)
{
    // Zero outside the report and with LVS_NOCOLUMNHEADER, so callers can subtract it from the
    // client height or add it to y without asking for the view.
    if (ViewOf(hwnd) != LVS_REPORT || (StyleOf(hwnd) & LVS_NOCOLUMNHEADER))
        return 0;
    return FontHeight(hwnd, lv) + 8;
}

// The text of an item, from the parent when it is a callback.
std::string TextOf(HWND hwnd, ListView& lv, int i, int iSub = 0);

// Measures the labels not measured yet and finds the widest. Labels of callback items are asked
// from the parent and measured again on each pass, as their text can change without the control
// being told. Other items keep cxLabel, so after a deletion the pass mostly compares numbers
// already known.
void EnsureWidths(HWND hwnd, ListView& lv)
{
    if (lv.bWidthsKnown)
        return;
    TextDC dc(hwnd, lv);
    lv.nMaxLabel = 0;
    for (int i = 0; i < Count(lv); i++) {
        LvItem& it = lv.items[(size_t)i];
        if (it.cxLabel < 0 || it.bTextCallback)
            it.cxLabel = dc.Width(it.bTextCallback ? TextOf(hwnd, lv, i) : it.text);
        lv.nMaxLabel = std::max(lv.nMaxLabel, it.cxLabel);
    }
    lv.bWidthsKnown = true;
}

int LabelWidth(HWND hwnd, ListView& lv, int i)
{
    EnsureWidths(hwnd, lv);
    return lv.items[(size_t)i].cxLabel;
}

// The width of one cell of the list and small-icon views.
int CellWidth(HWND hwnd, ListView& lv)
{
    if (lv.cxListColumn > 0)
        return lv.cxListColumn;
    EnsureWidths(hwnd, lv);
    SIZE ic = IconSize(lv.himlSmall, 16);
    // The icon with a gap of 2, the widest label, margins and 2 pixels more. With 16 pixel icons
    // and a widest label of 60 this is 18 + 60 + 8 + 2 = 88. All cells share this width, so one
    // longer label moves the other columns too.
    return (ic.cx ? ic.cx + 2 : 0) + lv.nMaxLabel + 4 * kLabelMargin + 2;
}

// A width or height set by LVM_SETICONSPACING wins. Otherwise the cell holds the icon, 8 pixels
// and two lines of text: a 32 pixel icon with a 13 pixel font gives 75 wide, the minimum, and 32 +
// 8 + 26 = 66 high.
SIZE IconSpacing(HWND hwnd, const ListView& lv)
{
    SIZE ic = IconSize(lv.himlNormal, 32);
    int cx = lv.cxIconSpacing ? lv.cxIconSpacing : std::max<int>(kIconSpacing, ic.cx + 8);
    int cy = lv.cyIconSpacing ? lv.cyIconSpacing : std::max<int>(ic.cy + 8 + 2 * FontHeight(hwnd, lv), 32);
    return SIZE{cx, cy};
}

int ColumnsWidth(const ListView& lv)
{
    int cx = 0;
    for (const Column& c : lv.cols)
        cx += c.cx;
    return cx;
}

// Items per column of the list view.
int PerColumn(HWND hwnd, const ListView& lv)
{
    // At least 1, because the result is used as a divisor; a window lower than one row would
    // otherwise give 0.
    return std::max(1, (int)Client(hwnd).bottom / RowHeight(hwnd, lv));
}

// Items per row of the icon views.
int PerRow(HWND hwnd, ListView& lv)
{
    int cx = ViewOf(hwnd) == LVS_ICON ? IconSpacing(hwnd, lv).cx : CellWidth(hwnd, lv);
    return std::max(1, (int)Client(hwnd).right / std::max(cx, 1));
}

// The one place that decides the cell of a view. Layout, hit testing, scrolling and painting all
// start from it, so a change here moves them together. In the report a cell is a whole row across
// the columns.
SIZE CellSize(HWND hwnd, ListView& lv)
{
    switch (ViewOf(hwnd)) {
    case LVS_ICON: return IconSpacing(hwnd, lv);
    case LVS_REPORT: return SIZE{ColumnsWidth(lv), RowHeight(hwnd, lv)};
    default: return SIZE{CellWidth(hwnd, lv), RowHeight(hwnd, lv)};
    }
}

// Where an item's cell lies in the content (before scrolling).
POINT CellOrigin(HWND hwnd, ListView& lv, int i)
{
    SIZE cell = CellSize(hwnd, lv);
    switch (ViewOf(hwnd)) {
    case LVS_REPORT: return POINT{0, i * cell.cy};
    case LVS_LIST: {
        int n = PerColumn(hwnd, lv);
        return POINT{(i / n) * cell.cx, (i % n) * cell.cy};
    }
    default: {
        int n = PerRow(hwnd, lv);
        return POINT{(i % n) * cell.cx, (i / n) * cell.cy};
    }
    }
}

// The size of all the content for nItems items in a client area of cx x cy.
SIZE ContentSize(HWND hwnd, ListView& lv, int nItems, int cx, int cy)
{
    // Takes the area as parameters and not from the window, so LVM_APPROXIMATEVIEWRECT can ask
    // about a size the window does not have.
    SIZE cell = CellSize(hwnd, lv);
    if (nItems <= 0)
        return SIZE{ViewOf(hwnd) == LVS_REPORT ? cell.cx : 0, 0};
    switch (ViewOf(hwnd)) {
    case LVS_REPORT: return SIZE{cell.cx, nItems * cell.cy};
    case LVS_LIST: {
        int n = std::max(1, cy / std::max<int>(cell.cy, 1));
        // Rounds up, so a partly filled last column counts whole: 23 items at 10 to a column give
        // (23 + 9) / 10 = 3 columns.
        int nCols = (nItems + n - 1) / n;
        return SIZE{nCols * cell.cx, std::min(n, nItems) * cell.cy};
    }
    default: {
        int n = std::max(1, cx / std::max<int>(cell.cx, 1));
        int nRows = (nItems + n - 1) / n;
        return SIZE{std::min(n, nItems) * cell.cx, nRows * cell.cy};
    }
    }
}

// The item's whole cell in client coordinates.
RECT Bounds(HWND hwnd, ListView& lv, int i)
{
    POINT pt = CellOrigin(hwnd, lv, i);
    SIZE cell = CellSize(hwnd, lv);
    // Content to client coordinates: the origin is subtracted for scrolling, and the header height
    // added because content row 0 starts below the header.
    int x = pt.x - lv.xOrigin, y = pt.y - lv.yOrigin + HeaderHeight(hwnd, lv);
    return RECT{x, y, x + cell.cx, y + cell.cy};
}

RECT IconRect(HWND hwnd, ListView& lv, int i)
{
    RECT rc = Bounds(hwnd, lv, i);
    if (ViewOf(hwnd) == LVS_ICON) {
        SIZE ic = IconSize(lv.himlNormal, 32);
        int x = rc.left + (rc.right - rc.left - ic.cx) / 2;
        return RECT{x, rc.top + 2, x + ic.cx, rc.top + 2 + ic.cy};
    }
    SIZE ic = IconSize(lv.himlSmall, 16);
    // An indent is counted in icon widths, so nIndent 2 with 16 pixel icons shifts by 32. Without
    // a small image list the icon width is 0 and the indent has no effect.
    int x = rc.left + lv.items[(size_t)i].nIndent * ic.cx;
    int y = rc.top + (rc.bottom - rc.top - ic.cy) / 2;
    return RECT{x, y, x + ic.cx, y + ic.cy};
}

// Placed relative to IconRect: below the icon in the large-icon view, to its right in the others.
// PaintItem draws into this rectangle, HitItem tests it and EditLabel puts the edit over it, so
// the three stay in line.
RECT LabelRect(HWND hwnd, ListView& lv, int i)
{
    RECT rc = Bounds(hwnd, lv, i);
    RECT ri = IconRect(hwnd, lv, i);
    int cx = LabelWidth(hwnd, lv, i) + 2 * kLabelMargin;
    if (ViewOf(hwnd) == LVS_ICON) {
        int h = FontHeight(hwnd, lv) + 2;
        // A label wider than its cell is cut to the cell, and the drawing then ends it with an
        // ellipsis.
        cx = std::min<int>(cx, rc.right - rc.left);
        int x = rc.left + (rc.right - rc.left - cx) / 2;
        return RECT{x, ri.bottom + 2, x + cx, ri.bottom + 2 + h};
    }
    int x = ri.right + (ri.right > ri.left ? 2 : 0);
    // In the report the label may not run past column 0. The inner max keeps the rectangle from
    // turning inside out when an indent or icon already reaches beyond that column: with x = 40
    // and xEnd = 30 the label becomes empty at 40.
    int xEnd = ViewOf(hwnd) == LVS_REPORT ? rc.left + (lv.cols.empty() ? 0 : lv.cols[0].cx) : rc.right;
    return RECT{x, rc.top, std::min(x + cx, std::max(x, xEnd)), rc.bottom};
}

// Finds the cell by dividing the content coordinates, then checks whether the point is on the icon
// or the label. Returns -1 for no item; pFlags, when given, is filled in either case.
int HitItem(HWND hwnd, ListView& lv, POINT pt, UINT* pFlags = nullptr)
{
    RECT rcClient = Client(hwnd);
    if (pFlags)
        *pFlags = LVHT_NOWHERE;
    if (!PtInRect(&rcClient, pt) || pt.y < HeaderHeight(hwnd, lv)) {
        if (pFlags)
            *pFlags = pt.y < 0 ? LVHT_ABOVE : pt.y >= rcClient.bottom ? LVHT_BELOW : pt.x < 0 ? LVHT_TOLEFT
                                                                                            : LVHT_NOWHERE;
        return -1;
    }
    SIZE cell = CellSize(hwnd, lv);
    int x = pt.x + lv.xOrigin, y = pt.y + lv.yOrigin - HeaderHeight(hwnd, lv);
    int i = -1;
    switch (ViewOf(hwnd)) {
    case LVS_REPORT:
        // In the report the whole row across the columns belongs to the item, but the space right
        // of the last column does not. With no columns at all the full width counts.
        if (x < cell.cx || lv.cols.empty())
            i = y / std::max<int>(cell.cy, 1);
        break;
    case LVS_LIST: {
        int n = PerColumn(hwnd, lv), row = y / std::max<int>(cell.cy, 1);
        // Below the last full row there can be a strip lower than one cell. Without this test a
        // click there would land on the first item of the next column. The icon views need the
        // same test for the strip at the right.
        if (row < n)
            i = (x / std::max<int>(cell.cx, 1)) * n + row;
        break;
    }
    default: {
        int n = PerRow(hwnd, lv), col = x / std::max<int>(cell.cx, 1);
        if (col < n)
            i = (y / std::max<int>(cell.cy, 1)) * n + col;
        break;
    }
    }
    if (i < 0 || i >= Count(lv))
        return -1;
    RECT ri = IconRect(hwnd, lv, i), rl = LabelRect(hwnd, lv, i);
    UINT flags = PtInRect(&ri, pt) ? LVHT_ONITEMICON : PtInRect(&rl, pt) ? LVHT_ONITEMLABEL : 0;
    if (!flags && ViewOf(hwnd) != LVS_REPORT)
        return -1;   // the empty part of a cell is nowhere
    if (pFlags)
        *pFlags = flags ? flags : LVHT_ONITEMLABEL;
    return i;
}

// ---- scrolling ----------------------------------------------------------------------------------------

// The greatest origin that still shows content.
POINT MaxOrigin(HWND hwnd, ListView& lv)
{
    RECT rc = Client(hwnd);
    int cyView = rc.bottom - HeaderHeight(hwnd, lv);
    SIZE content = ContentSize(hwnd, lv, Count(lv), rc.right, cyView);
    SIZE cell = CellSize(hwnd, lv);
    // Content that fits gives 0, so a view with room for everything cannot be scrolled.
    POINT pt = {std::max(0, (int)content.cx - (int)rc.right), std::max(0, (int)content.cy - cyView)};
    // Rounded up, so the last column can be shown in full with its left edge on the border. Three
    // columns of 100 in a client width of 250 leave 50 over, which becomes 100.
    if (ViewOf(hwnd) == LVS_LIST && cell.cx > 0)   // whole columns
        pt.x = ((pt.x + cell.cx - 1) / cell.cx) * cell.cx;
    if (ViewOf(hwnd) == LVS_REPORT && cell.cy > 0)   // whole rows
        pt.y = ((pt.y + cell.cy - 1) / cell.cy) * cell.cy;
    return pt;
}

// Works out range, page and position from the layout. A bar that appears narrows the client area,
// which can change how many cells fit and so make the other bar necessary; the loop therefore runs
// a second time when the client rectangle has changed, and no more than that.
void UpdateBars(HWND hwnd, ListView& lv)
{
    if ((StyleOf(hwnd) & LVS_NOSCROLL) || lv.bInBars || !lv.bRedraw)
        return;
    lv.bInBars = true;
    // Again when a bar came or went: that changes the other's page.
    RECT rc = Client(hwnd);
    for (int k = 0; k < 2; k++) {
        int cyView = rc.bottom - HeaderHeight(hwnd, lv);
        SIZE content = ContentSize(hwnd, lv, Count(lv), rc.right, cyView);
        SIZE cell = CellSize(hwnd, lv);
        SCROLLINFO h = {sizeof(h), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        SCROLLINFO v = h;
        if (ViewOf(hwnd) == LVS_LIST) {   // the horizontal bar counts columns
            int nCols = cell.cx ? (int)((content.cx + cell.cx - 1) / cell.cx) : 0;
            h.nMax = nCols - 1;
            h.nPage = (UINT)std::max(1, (int)rc.right / std::max<int>(cell.cx, 1));
            h.nPos = cell.cx ? lv.xOrigin / cell.cx : 0;
        } else {
            h.nMax = content.cx - 1;
            h.nPage = (UINT)rc.right;
            h.nPos = lv.xOrigin;
        }
        if (ViewOf(hwnd) == LVS_REPORT) {   // the vertical bar counts rows
            v.nMax = Count(lv) - 1;
            v.nPage = (UINT)std::max(1, cyView / std::max<int>(cell.cy, 1));
            v.nPos = cell.cy ? lv.yOrigin / cell.cy : 0;
        } else if (ViewOf(hwnd) != LVS_LIST) {
            v.nMax = content.cy - 1;
            v.nPage = (UINT)std::max(cyView, 0);
            v.nPos = lv.yOrigin;
        }
        // A page that covers the whole range means all is visible, and an empty range hides the
        // bar. Content of 200 pixels in 200 gives nMax 199 and nPage 200, so there is no bar; 201
        // pixels give nMax 200 and the bar shows.
        if (h.nMax < 0 || (int)h.nPage > h.nMax)
            h.nMax = 0, h.nPage = 0, h.nPos = 0;
        if (v.nMax < 0 || (int)v.nPage > v.nMax)
            v.nMax = 0, v.nPage = 0, v.nPos = 0;
        SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
        SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
        RECT rcNow = Client(hwnd);
        if (EqualRect(&rcNow, &rc))
            break;
        rc = rcNow;
    }
    lv.bInBars = false;
}

// The common end of scrolling: it clamps to the range 0 to MaxOrigin, so callers may pass values
// far outside it. An unchanged origin returns early, without a repaint.
void SetOrigin(HWND hwnd, ListView& lv, int x, int y)
{
    POINT ptMax = MaxOrigin(hwnd, lv);
    x = std::min(std::max(x, 0), (int)ptMax.x);
    y = std::min(std::max(y, 0), (int)ptMax.y);
    if (x == lv.xOrigin && y == lv.yOrigin)
        return;
    lv.xOrigin = x;
    lv.yOrigin = y;
    // The edit was placed at the label's client position when it was created and does not follow
    // the content, so it is hidden when the content moves under it.
    if (lv.hwndEdit)
        ShowWindow(lv.hwndEdit, SW_HIDE);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateBars(hwnd, lv);
}

// LVM_SCROLL: whole columns in the list view, whole rows (nearest) in the report, pixels otherwise.
void ScrollBy(HWND hwnd, ListView& lv, int dx, int dy)
{
    SIZE cell = CellSize(hwnd, lv);
    switch (ViewOf(hwnd)) {
    case LVS_LIST:
        SetOrigin(hwnd, lv, lv.xOrigin + dx * cell.cx, lv.yOrigin);
        return;
    case LVS_REPORT: {
        // Rounded to the nearest row, with the sign handled apart because integer division cuts
        // towards zero. With rows of 17, dy = 10 gives (10 + 8) / 17 = 1 row and dy = -20 gives
        // -(28 / 17) = -1.
        int h = std::max<int>(cell.cy, 1);
        int rows = dy >= 0 ? (dy + h / 2) / h : -((-dy + h / 2) / h);
        SetOrigin(hwnd, lv, lv.xOrigin + dx, lv.yOrigin + rows * h);
        return;
    }
    default:
        SetOrigin(hwnd, lv, lv.xOrigin + dx, lv.yOrigin + dy);
    }
}

// Moves the origin by the least that brings the item into view. With bPartialOk an item showing
// even in part is left where it is. The view area starts below the header, so a row hidden behind
// the header counts as out of view.
void EnsureVisible(HWND hwnd, ListView& lv, int i, bool bPartialOk)
{
    if (i < 0 || i >= Count(lv))
        return;
    RECT rc = Bounds(hwnd, lv, i), rcClient = Client(hwnd);
    rcClient.top = HeaderHeight(hwnd, lv);
    if (bPartialOk && rc.right > rcClient.left && rc.left < rcClient.right && rc.bottom > rcClient.top &&
        rc.top < rcClient.bottom)
        return;
    int x = lv.xOrigin, y = lv.yOrigin;
    if (rc.left < rcClient.left)
        x += rc.left - rcClient.left;
    else if (rc.right > rcClient.right && ViewOf(hwnd) != LVS_REPORT)
        x += std::min(rc.right - rcClient.right, rc.left - rcClient.left);
    if (rc.top < rcClient.top)
        y += rc.top - rcClient.top;
    else if (rc.bottom > rcClient.bottom)
        y += std::min(rc.bottom - rcClient.bottom, rc.top - rcClient.top);
    SIZE cell = CellSize(hwnd, lv);
    // Back onto a column boundary: rounded up when moving right, as rounding down would leave the
    // item cut off, and down when moving left.
    if (ViewOf(hwnd) == LVS_LIST && cell.cx > 0)
        x = ((x + (x > lv.xOrigin ? cell.cx - 1 : 0)) / cell.cx) * cell.cx;
    SetOrigin(hwnd, lv, x, y);
}

// In the report and the list view this is the first item at the scrolled origin. The icon views
// give 0, so Paint starts from the first item there.
int TopIndex(HWND hwnd, ListView& lv)
{
    SIZE cell = CellSize(hwnd, lv);
    switch (ViewOf(hwnd)) {
    case LVS_REPORT: return cell.cy ? lv.yOrigin / cell.cy : 0;
    case LVS_LIST: return cell.cx ? (lv.xOrigin / cell.cx) * PerColumn(hwnd, lv) : 0;
    default: return 0;
    }
}

int CountPerPage(HWND hwnd, ListView& lv)
{
    RECT rc = Client(hwnd);
    SIZE cell = CellSize(hwnd, lv);
    switch (ViewOf(hwnd)) {
    // Whole rows only, but at least 1, so that paging still moves in a window lower than one row.
    case LVS_REPORT: return std::max(1, (int)(rc.bottom - HeaderHeight(hwnd, lv)) / std::max<int>(cell.cy, 1));
    case LVS_LIST: return std::max(1, (int)rc.right / std::max<int>(cell.cx, 1)) * PerColumn(hwnd, lv);
    default: return Count(lv);
    }
}

// ---- notifications -------------------------------------------------------------------------------------

LRESULT Notify(HWND hwnd, UINT uCode, NMHDR* p)
{
    p->hwndFrom = hwnd;
    p->idFrom = (UINT_PTR)GetDlgCtrlID(hwnd);
    p->code = uCode;
    HWND hwndParent = GetParent(hwnd);
    return hwndParent ? SendMessageA(hwndParent, WM_NOTIFY, p->idFrom, (LPARAM)p) : 0;
}

LRESULT NotifyItem(HWND hwnd, ListView& lv, UINT uCode, int i, UINT uNew = 0, UINT uOld = 0, UINT uChanged = 0)
{
    NMLISTVIEW nm = {};
    nm.iItem = i;
    nm.uNewState = uNew;
    nm.uOldState = uOld;
    nm.uChanged = uChanged;
    nm.ptAction = POINT{0, 0};
    // The item's own value is sent along, so the parent can recognise the item without asking
    // back. DeleteAll passes -1 for no item, and lParam is then 0.
    nm.lParam = i >= 0 && i < Count(lv) ? lv.items[(size_t)i].lParam : 0;
    return Notify(hwnd, uCode, &nm.hdr);
}

void NotifyClick(HWND hwnd, ListView& lv, UINT uCode, POINT pt, int i)
{
    NMITEMACTIVATE nm = {};
    nm.iItem = i;
    nm.ptAction = pt;
    nm.lParam = i >= 0 && i < Count(lv) ? lv.items[(size_t)i].lParam : 0;
    // The LVKF bits: 1 for Alt, 2 for Ctrl, 4 for Shift. Ctrl and Shift held together give 6.
    if (GetKeyState(VK_MENU) < 0)
        nm.uKeyFlags |= 1;
    if (GetKeyState(VK_CONTROL) < 0)
        nm.uKeyFlags |= 2;
    if (GetKeyState(VK_SHIFT) < 0)
        nm.uKeyFlags |= 4;
    Notify(hwnd, uCode, &nm.hdr);
}

std::string TextOf(HWND hwnd, ListView& lv, int i, int iSub)
{
    if (i < 0 || i >= Count(lv))
        return "";
    LvItem& it = lv.items[(size_t)i];
    // sub holds the texts from column 1 on, so sub-item 1 is at index 0. The vector grows only as
    // far as a text was set; columns beyond its end read as empty.
    if (iSub > 0)
        return (size_t)iSub - 1 < it.sub.size() ? it.sub[(size_t)iSub - 1] : "";
    if (!it.bTextCallback)
        return it.text;
    char sz[264] = {};
    NMLVDISPINFOA di = {};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.pszText = sz;
    di.item.cchTextMax = (int)sizeof(sz);
    di.item.lParam = it.lParam;
    Notify(hwnd, LVN_GETDISPINFOA, &di.hdr);
    // Reads the pointer back from the structure and not from sz, because the parent may either
    // fill the buffer or point pszText at a string of its own. The copy is made at once, as sz
    // ends with this call.
    return di.item.pszText ? std::string(di.item.pszText) : std::string();
}

// The index is fetched from the parent on each call when the item has I_IMAGECALLBACK. The
// structure starts zeroed, so a parent that does not answer gets image 0.
int ImageOf(HWND hwnd, ListView& lv, int i)
{
    LvItem& it = lv.items[(size_t)i];
    if (it.nImage != I_IMAGECALLBACK)
        return it.nImage;
    NMLVDISPINFOA di = {};
    di.item.mask = LVIF_IMAGE;
    di.item.iItem = i;
    di.item.lParam = it.lParam;
    Notify(hwnd, LVN_GETDISPINFOA, &di.hdr);
    return di.item.iImage;
}

void RedrawItem(HWND hwnd, ListView& lv, int i)
{
    if (i < 0 || i >= Count(lv))
        return;
    RECT rc = Bounds(hwnd, lv, i);
    InvalidateRect(hwnd, &rc, TRUE);
}

// ---- states ---------------------------------------------------------------------------------------------

bool SetState(HWND hwnd, ListView& lv, int i, UINT state, UINT mask);

// Goes through SetState so that the parent hears of each item that loses its selection; pass -1 to
// skip none. Items already unselected are passed over without a notification.
void DeselectAllSkip(HWND hwnd, ListView& lv, int nSkip)
{
    for (int i = 0; i < Count(lv); i++)
        if (i != nSkip && (lv.items[(size_t)i].state & LVIS_SELECTED))
            SetState(hwnd, lv, i, 0, LVIS_SELECTED);
}

// One item's states, told to the parent before (it may refuse) and after. Focusing an item first
// takes the focus from the one that had it; selecting one in a single-selection list first
// deselects the others.
bool SetState(HWND hwnd, ListView& lv, int i, UINT state, UINT mask)
{
    if (i < 0 || i >= Count(lv))
        return false;
    UINT uOld = lv.items[(size_t)i].state;
    // Bits outside mask keep their value. An item that is focused (1) and gets state 2 with mask 2
    // becomes (1 & ~2) | 2 = 3, focused and selected.
    UINT uNew = (uOld & ~mask) | (state & mask);
    // No change means no notification, and it counts as success.
    if (uNew == uOld)
        return true;
    if (NotifyItem(hwnd, lv, LVN_ITEMCHANGING, i, uNew, uOld, LVIF_STATE))
        return false;
    if ((uNew & ~uOld & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL))
        DeselectAllSkip(hwnd, lv, i);
    if (uNew & ~uOld & LVIS_FOCUSED) {
        // The nested call clears the other item's bit, sets nFocus to -1 and sends that item's own
        // notifications. nFocus must therefore be assigned after it, not before.
        if (lv.nFocus >= 0 && lv.nFocus != i)
            SetState(hwnd, lv, lv.nFocus, 0, LVIS_FOCUSED);
        lv.nFocus = i;
    } else if (uOld & ~uNew & LVIS_FOCUSED)
        lv.nFocus = -1;
    // The notifications above gave control to the parent, which may have deleted items, so the
    // index is checked again. The old state is read again for the same reason, so that the last
    // notification reports what is really being replaced.
    if (i >= Count(lv))
        return false;
    uOld = lv.items[(size_t)i].state;
    lv.items[(size_t)i].state = uNew;
    // Selecting an item makes it the anchor of a later Shift+click. Code that must not move the
    // anchor has to save nMarkId and put it back, as OnButtonDown does.
    if (uNew & ~uOld & LVIS_SELECTED)
        lv.nMarkId = lv.items[(size_t)i].nId;
    RedrawItem(hwnd, lv, i);
    NotifyItem(hwnd, lv, LVN_ITEMCHANGED, i, uNew, uOld, LVIF_STATE);
    return true;
}

// The keys' and the mouse's choice: this item alone selected, and focused.
void SetSelection(HWND hwnd, ListView& lv, int i)
{
    // The others are deselected first, so the parent does not see two selected items in between.
    DeselectAllSkip(hwnd, lv, i);
    SetState(hwnd, lv, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int MarkIndex(const ListView& lv)
{
    // A search by id, so the mark needs no care when items are inserted, deleted or sorted. When
    // the marked item has been deleted no id matches and the result is -1; id 0 ends the loop
    // before it starts.
    for (int i = 0; lv.nMarkId && i < Count(lv); i++)
        if (lv.items[(size_t)i].nId == lv.nMarkId)
            return i;
    return -1;
}

// ---- items ----------------------------------------------------------------------------------------------

// bGrown: the content only grew (an item more), so the origin is still inside it.
void Relaid(HWND hwnd, ListView& lv, bool bGrown = false)
{
    // Deletions, resizing and new measures can leave the origin past the end of the content.
    // Finding the greatest origin may mean measuring labels, so an insertion skips that step.
    if (!bGrown) {
        POINT ptMax = MaxOrigin(hwnd, lv);
        lv.xOrigin = std::min(lv.xOrigin, (int)ptMax.x);
        lv.yOrigin = std::min(lv.yOrigin, (int)ptMax.y);
    }
    UpdateBars(hwnd, lv);
    // With redrawing off the window is invalidated whole when it is turned on again.
    if (lv.bRedraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

// Ignores case, and is what places new items when the window has a sort style.
int CompareLabels(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }

// A stable merge of the runs already in order: a list that is in order (a folder listed by
// name, sorted by name) costs one comparison per item, a list in no order what a merge sort
// costs.
template <class T, class Less>
void SortRuns(std::vector<T>& v, Less less)
{
    if (v.size() < 2)
        return;
    std::vector<size_t> runs{0};   // where each run starts, then the end
    // A new run starts where an element is strictly less than the one before. Equal neighbours
    // stay in one run, which keeps their order. For 1 3 2 5 4 the boundaries are 0, 2, 4 and the
    // end 5.
    for (size_t i = 1; i < v.size(); i++)
        if (less(v[i], v[i - 1]))
            runs.push_back(i);
    runs.push_back(v.size());
    if (runs.size() <= 2)
        return;   // one run: in order already
    std::vector<T> merged(v.size());
    // Each pass merges neighbouring runs and so about halves their number. The runs 1 3 | 2 5 | 4
    // become 1 2 3 5 | 4 and then 1 2 3 4 5. std::merge takes from the left run on a tie, which
    // makes the sort stable. The boundary list holds one entry more than there are runs, so 2
    // entries mean finished.
    while (runs.size() > 2) {
        std::vector<size_t> next{0};
        size_t r = 0;
        for (; r + 2 < runs.size(); r += 2) {
            std::merge(v.begin() + runs[r], v.begin() + runs[r + 1], v.begin() + runs[r + 1],
                       v.begin() + runs[r + 2], merged.begin() + runs[r], less);
            next.push_back(runs[r + 2]);
        }
        if (r + 1 < runs.size()) {   // an odd run left over goes on as it is
            std::copy(v.begin() + runs[r], v.begin() + runs[r + 1], merged.begin() + runs[r]);
            next.push_back(runs[r + 1]);
        }
        // The pass wrote its result to merged; after the swap v holds it again, and the old
        // storage serves as the target of the next pass.
        v.swap(merged);
        runs.swap(next);
    }
}

int InsertItem(HWND hwnd, ListView& lv, const LVITEMA* p)
{
    if (!p || p->iSubItem != 0)
        return -1;
    LvItem it;
    // Taken from a counter that starts at 1, because 0 in nMarkId stands for no mark.
    it.nId = lv.nNextId++;
    if (p->mask & LVIF_TEXT) {
        if (p->pszText == LPSTR_TEXTCALLBACKA)
            it.bTextCallback = true;
        else if (p->pszText)
            it.text = p->pszText;
    }
    if (p->mask & LVIF_IMAGE)
        it.nImage = p->iImage;
    if (p->mask & LVIF_PARAM)
        it.lParam = p->lParam;
    if (p->mask & LVIF_INDENT)
        it.nIndent = p->iIndent;
    // An index past the end appends and a negative one inserts at the front. With a sort style and
    // a label of its own, the item is placed by the search below instead.
    int nAt = std::min(std::max(p->iItem, 0), Count(lv));
    DWORD s = StyleOf(hwnd);
    if ((s & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !it.bTextCallback) {
        bool bDown = (s & LVS_SORTDESCENDING) != 0;
        int lo = 0, hi = Count(lv);
        // Finds the place after the equal labels, so items with the same text keep the order they
        // came in. With a, b, b, d and a new b: mid 2 compares equal and lo becomes 3, mid 3 is
        // greater and hi becomes 3, so the new item goes to 3. It relies on the existing items
        // being in order.
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            int c = CompareLabels(lv.items[(size_t)mid].text, it.text);
            if (bDown ? c >= 0 : c <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        nAt = lo;
    }
    // While the widths are known, measuring the one new label is enough. This keeps filling a long
    // list from measuring all labels again for each insertion. A callback label would need the
    // parent, so it is left to EnsureWidths.
    if (lv.bWidthsKnown && !it.bTextCallback) {   // the widest label grows with this one
        it.cxLabel = TextDC(hwnd, lv).Width(it.text);
        lv.nMaxLabel = std::max(lv.nMaxLabel, it.cxLabel);
    } else
        lv.bWidthsKnown = false;
    lv.items.insert(lv.items.begin() + nAt, std::move(it));
    // The focused item moved down by one. This has to come before the state handling below, which
    // uses nFocus to clear the old focus bit.
    if (lv.nFocus >= nAt)
        lv.nFocus++;
    if (p->mask & LVIF_STATE) {   // a new item's states are taken without notifications
        UINT st = p->state & p->stateMask;
        if ((st & LVIS_SELECTED) && (s & LVS_SINGLESEL))
            for (LvItem& o : lv.items)
                o.state &= ~LVIS_SELECTED;
        if (st & LVIS_FOCUSED) {
            if (lv.nFocus >= 0)
                lv.items[(size_t)lv.nFocus].state &= ~LVIS_FOCUSED;
            lv.nFocus = nAt;
        }
        lv.items[(size_t)nAt].state = st;
    }
    NotifyItem(hwnd, lv, LVN_INSERTITEM, nAt);
    Relaid(hwnd, lv, true);
    return nAt;
}

void EndEdit(HWND hwnd, ListView& lv, bool bCommit);

bool DeleteItem(HWND hwnd, ListView& lv, int i)
{
    // An edit on this item is cancelled first, since its text would have nowhere to go. The parent
    // is told while the item still exists, so it gets the lParam and can free what belongs to it.
    // After that the index is checked again, as the parent may have removed items itself.
    if (i < 0 || i >= Count(lv))
        return false;
    if (lv.nEditItem == i)
        EndEdit(hwnd, lv, false);
    NotifyItem(hwnd, lv, LVN_DELETEITEM, i);
    if (i >= Count(lv))
        return false;
    lv.items.erase(lv.items.begin() + i);
    if (lv.nFocus == i)
        lv.nFocus = -1;
    else if (lv.nFocus > i)
        lv.nFocus--;
    if (lv.nEditItem > i)
        lv.nEditItem--;
    lv.bWidthsKnown = false;
    Relaid(hwnd, lv);
    return true;
}

bool DeleteAll(HWND hwnd, ListView& lv)
{
    if (lv.hwndEdit)
        EndEdit(hwnd, lv, false);
    // A parent that answers TRUE to the first note does not want one per item.
    if (!NotifyItem(hwnd, lv, LVN_DELETEALLITEMS, -1))
        for (int i = 0; i < Count(lv); i++)
            NotifyItem(hwnd, lv, LVN_DELETEITEM, i);
    lv.items.clear();
    lv.nFocus = -1;
    lv.nMarkId = 0;
    lv.xOrigin = lv.yOrigin = 0;
    // With no items the widest label is known to be 0, so the next insertion can again measure
    // just its own label.
    lv.bWidthsKnown = true;
    lv.nMaxLabel = 0;
    Relaid(hwnd, lv);
    return true;
}

bool SetItem(HWND hwnd, ListView& lv, const LVITEMA* p)
{
    if (!p || p->iItem < 0 || p->iItem >= Count(lv))
        return false;
    int i = p->iItem;
    // Sub-items hold text only. The vector is grown to reach the column: setting column 3 on an
    // item with none makes three entries, the first two empty. The parent gets no notifications
    // for this, and a callback text is stored as empty.
    if (p->iSubItem > 0) {
        if (!(p->mask & LVIF_TEXT))
            return false;
        LvItem& it = lv.items[(size_t)i];
        if (it.sub.size() < (size_t)p->iSubItem)
            it.sub.resize((size_t)p->iSubItem);
        it.sub[(size_t)p->iSubItem - 1] = p->pszText && p->pszText != LPSTR_TEXTCALLBACKA ? p->pszText : "";
        RedrawItem(hwnd, lv, i);
        return true;
    }
    UINT uChanged = p->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
    if (uChanged) {
        LvItem& it = lv.items[(size_t)i];
        // Old and new state are passed as equal, since uChanged names what changes here. A refusal
        // ends the whole call, so a state given in the same structure is not applied either.
        if (NotifyItem(hwnd, lv, LVN_ITEMCHANGING, i, it.state, it.state, uChanged))
            return false;
        if (i >= Count(lv))
            return false;
        // Looked up afresh after the notification: if the parent added or removed items, the
        // earlier reference could point into storage the vector has given up.
        LvItem& cur = lv.items[(size_t)i];
        if (p->mask & LVIF_TEXT) {
            cur.bTextCallback = p->pszText == LPSTR_TEXTCALLBACKA;
            cur.text = !cur.bTextCallback && p->pszText ? p->pszText : "";
            cur.cxLabel = -1;
            lv.bWidthsKnown = false;
        }
        if (p->mask & LVIF_IMAGE)
            cur.nImage = p->iImage;
        if (p->mask & LVIF_PARAM)
            cur.lParam = p->lParam;
        if (p->mask & LVIF_INDENT)
            cur.nIndent = p->iIndent;
        NotifyItem(hwnd, lv, LVN_ITEMCHANGED, i, cur.state, cur.state, uChanged);
        // A new text can change the width of all cells and with it the scroll range; the other
        // fields need just this item repainted.
        if (p->mask & LVIF_TEXT)
            Relaid(hwnd, lv);
        else
            RedrawItem(hwnd, lv, i);
    }
    // States come last and through SetState, which sends its own pair of notifications for them.
    if (p->mask & LVIF_STATE)
        return SetState(hwnd, lv, i, p->state, p->stateMask);
    return true;
}

bool GetItem(HWND hwnd, ListView& lv, LVITEMA* p)
{
    if (!p || p->iItem < 0 || p->iItem >= Count(lv))
        return false;
    int i = p->iItem;
    LvItem& it = lv.items[(size_t)i];
    if (p->mask & LVIF_TEXT) {
        std::string t = TextOf(hwnd, lv, i, p->iSubItem);
        if (p->pszText && p->cchTextMax > 0) {
            // One place is kept for the ending zero: with cchTextMax 10 at most 9 characters are
            // copied and the rest is cut off.
            size_t n = std::min(t.size(), (size_t)p->cchTextMax - 1);
            memcpy(p->pszText, t.data(), n);
            p->pszText[n] = 0;
        }
    }
    // For a sub-item just the text is filled in; image, value, state and indent are those of the
    // item itself.
    if (p->iSubItem > 0)
        return true;
    if (p->mask & LVIF_IMAGE)
        p->iImage = ImageOf(hwnd, lv, i);
    if (p->mask & LVIF_PARAM)
        p->lParam = it.lParam;
    if (p->mask & LVIF_STATE)
        p->state = it.state & p->stateMask;
    if (p->mask & LVIF_INDENT)
        p->iIndent = it.nIndent;
    return true;
}

int FindItem(HWND hwnd, ListView& lv, int nStart, const LVFINDINFOA* p)
{
    if (!p)
        return -1;
    int n = Count(lv);
    // The search begins after nStart, and -1 begins at the first item. With LVFI_WRAP all n items
    // are visited and nStart comes last: 5 items from nStart 3 are tried as 4, 0, 1, 2, 3. Without
    // it the search ends at the last item.
    int nFrom = nStart < 0 ? 0 : nStart + 1;
    int nSteps = (p->flags & LVFI_WRAP) ? n : n - nFrom;
    for (int k = 0; k < nSteps; k++) {
        int i = (nFrom + k) % std::max(n, 1);
        // A search by value takes precedence: with LVFI_PARAM set the texts are not looked at.
        if (p->flags & LVFI_PARAM) {
            if (lv.items[(size_t)i].lParam == p->lParam)
                return i;
            continue;
        }
        if (!(p->flags & (LVFI_STRING | LVFI_PARTIAL)) || !p->psz)
            continue;
        std::string t = TextOf(hwnd, lv, i);
        bool bHit = (p->flags & LVFI_PARTIAL) ? strncasecmp(t.c_str(), p->psz, strlen(p->psz)) == 0
                                              : strcasecmp(t.c_str(), p->psz) == 0;
        if (bHit)
            return i;
    }
    return -1;
}

// The next item in a direction, or with states, as LVM_GETNEXTITEM gives it.
int NextItem(HWND hwnd, ListView& lv, int i, UINT flags)
{
    int n = Count(lv);
    UINT uDir = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    UINT uStates = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    // Works because the LVNI state flags have the same values as the matching LVIS bits. With no
    // state asked for, uStates is 0 and each item matches.
    auto matches = [&](int k) { return (lv.items[(size_t)k].state & uStates) == uStates; };
    // Without a direction the search goes by index from the item after i, and -1 starts at the
    // first item. This is how a caller walks through the selected items.
    if (!uDir) {
        for (int k = i < 0 ? 0 : i + 1; k < n; k++)
            if (matches(k))
                return k;
        return -1;
    }
    if (i < 0 || i >= n)
        return -1;
    int step;
    DWORD view = ViewOf(hwnd);
    // A report has one item to a row, so left and right leave step at 0 and find nothing.
    if (view == LVS_REPORT)
        step = uDir & LVNI_ABOVE ? -1 : uDir & LVNI_BELOW ? 1 : 0;
    else if (view == LVS_LIST) {
        int per = PerColumn(hwnd, lv);
        // Up and down go by index, into the next column too.
        step = uDir & LVNI_ABOVE ? -1 : uDir & LVNI_BELOW ? 1 : uDir & LVNI_TOLEFT ? -per : per;
    } else {
        int per = PerRow(hwnd, lv);
        step = uDir & LVNI_TOLEFT ? -1 : uDir & LVNI_TORIGHT ? 1 : uDir & LVNI_ABOVE ? -per : per;
        // At the edge of a row there is no neighbour. Without these two tests a step of one would
        // go on into the row above or below.
        if ((uDir & LVNI_TOLEFT) && i % per == 0)
            return -1;
        if ((uDir & LVNI_TORIGHT) && i % per == per - 1)
            return -1;
    }
    if (!step)
        return -1;
    for (int k = i + step; k >= 0 && k < n; k += step)
        if (matches(k))
            return k;
    return -1;
}

// ---- label editing -----------------------------------------------------------------------------------

LRESULT CALLBACK EditLabelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Subclass procedure of the label edit. The list's state is found through the parent window,
    // and while the edit runs it adds Enter, Escape and the loss of focus as ways to end it; the
    // rest goes to the edit's own procedure.
    HWND hwndList = GetParent(hwnd);
    ListView* lv = hwndList ? g_lists.Get(hwndList) : nullptr;
    WNDPROC pfn = lv && lv->hwndEditSub == hwnd ? lv->pfnEditProc : nullptr;
    if (!pfn)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (lv->hwndEdit != hwnd)   // the edit is ending: everything goes to its own procedure
        return CallWindowProcA(pfn, hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_GETDLGCODE:
        // In a dialog this makes Enter and Escape reach the edit, where they end it, and not the
        // dialog's default and cancel buttons.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            // Enter commits and Escape cancels. EndEdit destroys this window, so the procedure
            // returns at once and passes nothing more to it.
            EndEdit(hwndList, *lv, wParam == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters that follow those two keys are swallowed, as a single-line edit answers
        // them with a beep.
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS: {
        LRESULT r = CallWindowProcA(pfn, hwnd, msg, wParam, lParam);
        // The edit handles the message first, while it still exists. The test is repeated because
        // the edit may have ended during that call.
        if (lv->hwndEdit == hwnd)
            EndEdit(hwndList, *lv, true);
        return r;
    }
    }
    return CallWindowProcA(pfn, hwnd, msg, wParam, lParam);
}

// The edit gets its own procedure back before it goes.
void DestroyEdit(ListView& lv, HWND hwndEdit)
{
    // The window may already be gone by the time the parent has been asked, so the handle is
    // checked before it is used.
    if (!IsWindow(hwndEdit))
        return;
    if (lv.hwndEditSub == hwndEdit) {
        SetWindowLongPtrA(hwndEdit, GWLP_WNDPROC, (LONG_PTR)lv.pfnEditProc);
        lv.hwndEditSub = nullptr;
    }
    DestroyWindow(hwndEdit);
}

HWND EditLabel(HWND hwnd, ListView& lv, int i)
{
    // There is one edit at a time: starting a new one commits the one before.
    if (lv.hwndEdit)
        EndEdit(hwnd, lv, true);
    if (i < 0 || i >= Count(lv))
        return nullptr;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // Scrolling has to be done before the label's rectangle is taken, since the edit is placed in
    // client coordinates and does not move afterwards.
    EnsureVisible(hwnd, lv, i, false);
    RECT rc = LabelRect(hwnd, lv, i);
    // Gives room to type: at least 16 pixels more than the label and not under 40, even when the
    // label itself was cut to its column.
    int cxMin = std::max(LabelWidth(hwnd, lv, i) + 16, 40);
    rc.right = std::max<LONG>(rc.right, rc.left + cxMin);
    InflateRect(&rc, 1, 1);
    std::string text = TextOf(hwnd, lv, i);
    // Created without WS_VISIBLE, so nothing flashes up when the parent refuses the edit below.
    HWND hwndEdit = CreateWindowExA(0, "Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT,
                                    rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hwnd, nullptr, nullptr,
                                    nullptr);
    if (!hwndEdit)
        return nullptr;
    SendMessageA(hwndEdit, WM_SETFONT, (WPARAM)lv.hFont, 0);
    // Together with the ending zero this fills the 260 byte buffer that EndEdit reads the text
    // into; the two sizes belong together.
    SendMessageA(hwndEdit, EM_LIMITTEXT, 259, 0);
    lv.pfnEditProc = (WNDPROC)SetWindowLongPtrA(hwndEdit, GWLP_WNDPROC, (LONG_PTR)EditLabelProc);
    lv.hwndEditSub = hwndEdit;
    lv.hwndEdit = hwndEdit;
    lv.nEditItem = i;
    // The edit exists while the parent is asked: it may limit it, or refuse the edit.
    NMLVDISPINFOA di = {};
    di.item.mask = LVIF_PARAM | LVIF_STATE | LVIF_TEXT;
    di.item.iItem = i;
    di.item.state = lv.items[(size_t)i].state;
    di.item.lParam = lv.items[(size_t)i].lParam;
    di.item.pszText = (LPSTR)text.c_str();
    di.item.cchTextMax = (int)text.size() + 1;
    // A nonzero answer refuses the edit. The second condition covers a parent that ended the edit
    // itself during the notification; then there is nothing left to take down here.
    if (Notify(hwnd, LVN_BEGINLABELEDITA, &di.hdr) || lv.hwndEdit != hwndEdit) {
        if (lv.hwndEdit == hwndEdit) {
            lv.hwndEdit = nullptr;
            lv.nEditItem = -1;
            DestroyEdit(lv, hwndEdit);
        }
        return nullptr;
    }
    ShowWindow(hwndEdit, SW_SHOW);
    SetFocus(hwndEdit);
    SendMessageA(hwndEdit, EM_SETSEL, 0, -1);
    return hwndEdit;
}

// Ends the label edit: the parent gets the new text (NULL when cancelled) and answers whether
// the item takes it.
void EndEdit(HWND hwnd, ListView& lv, bool bCommit)
{
    HWND hwndEdit = lv.hwndEdit;
    int i = lv.nEditItem;
    if (!hwndEdit)
        return;
    lv.hwndEdit = nullptr;   // ends any second call while the parent is asked
    lv.nEditItem = -1;
    // The text is copied out before the parent is asked, because the edit window may not outlast
    // that call.
    char sz[260] = {};
    GetWindowTextA(hwndEdit, sz, sizeof sz);
    // Read before the edit is hidden, as hiding can take the focus from it. The focus goes back to
    // the list only if the edit had it, so a click into another window is not undone.
    bool bHadFocus = GetFocus() == hwndEdit;
    ShowWindow(hwndEdit, SW_HIDE);
    if (i >= 0 && i < Count(lv)) {
        NMLVDISPINFOA di = {};
        di.item.mask = LVIF_PARAM | LVIF_STATE | LVIF_TEXT;
        di.item.iItem = i;
        di.item.state = lv.items[(size_t)i].state;
        di.item.lParam = lv.items[(size_t)i].lParam;
        di.item.pszText = bCommit ? sz : nullptr;
        di.item.cchTextMax = bCommit ? (int)sizeof sz : 0;
        bool bTake = Notify(hwnd, LVN_ENDLABELEDITA, &di.hdr) != 0;
        // A cancelled edit is reported but changes nothing, whatever the parent answers. The
        // window and the index are checked again because the parent has just had control.
        if (bTake && bCommit && IsWindow(hwnd) && i < Count(lv)) {
            // A callback item's text belongs to the parent, so it is handed there to be stored.
            // Otherwise SetItem stores it, which also sends the change notifications and measures
            // the label again.
            if (lv.items[(size_t)i].bTextCallback) {
                Notify(hwnd, LVN_SETDISPINFOA, &di.hdr);
            } else {
                LVITEMA item = {};
                item.mask = LVIF_TEXT;
                item.iItem = i;
                item.pszText = sz;
                SetItem(hwnd, lv, &item);
            }
        }
    }
    if (bHadFocus && IsWindow(hwnd))
        SetFocus(hwnd);
    DestroyEdit(lv, hwndEdit);
}

// ---- keys and mouse ------------------------------------------------------------------------------------

void KeySelect(HWND hwnd, ListView& lv, int i)
{
    // An index outside the list is ignored. The key handling relies on this: NextItem's -1 at an
    // edge leaves the selection as it is, and End on an empty list passes -1.
    if (i < 0 || i >= Count(lv))
        return;
    SetSelection(hwnd, lv, i);
    EnsureVisible(hwnd, lv, i, false);
}

void OnKeyDown(HWND hwnd, ListView& lv, UINT vk)
{
    NMLVKEYDOWN nm = {};
    nm.wVKey = (WORD)vk;
    // The parent hears of the key before the control acts on it and may close the window in
    // response, hence the IsWindow test. The count and the focus are read after it.
    Notify(hwnd, LVN_KEYDOWN, &nm.hdr);
    if (!IsWindow(hwnd))
        return;
    int n = Count(lv), f = lv.nFocus;
    SIZE cell = CellSize(hwnd, lv);
    switch (vk) {
    case VK_HOME: KeySelect(hwnd, lv, 0); return;
    case VK_END: KeySelect(hwnd, lv, n - 1); return;
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: {
        if (f < 0) {
            KeySelect(hwnd, lv, 0);
            return;
        }
        if (ViewOf(hwnd) == LVS_REPORT && (vk == VK_LEFT || vk == VK_RIGHT)) {   // the report scrolls sideways
            // One row height serves as the horizontal step; SetOrigin stops it at either end.
            SetOrigin(hwnd, lv, lv.xOrigin + (vk == VK_LEFT ? -cell.cy : cell.cy), lv.yOrigin);
            return;
        }
        UINT flags = vk == VK_UP ? LVNI_ABOVE : vk == VK_DOWN ? LVNI_BELOW : vk == VK_LEFT ? LVNI_TOLEFT : LVNI_TORIGHT;
        int k = NextItem(hwnd, lv, f, flags);
        // Right adds one column to the index, which can miss a shorter last column. With 10 to a
        // column, 23 items and the focus on 15, item 25 does not exist, but 15 / 10 = 1 is less
        // than 22 / 10 = 2, so the focus goes to 22.
        if (k < 0 && ViewOf(hwnd) == LVS_LIST && vk == VK_RIGHT && f / PerColumn(hwnd, lv) < (n - 1) / PerColumn(hwnd, lv))
            k = n - 1;   // the last column is shorter: Right ends on the last item
        KeySelect(hwnd, lv, k);
        return;
    }
    case VK_PRIOR: case VK_NEXT: {
        if (f < 0) {
            KeySelect(hwnd, lv, 0);
            return;
        }
        // To the first (last) item shown; from there, a page further.
        int nPage = std::max(1, CountPerPage(hwnd, lv));
        if (ViewOf(hwnd) == LVS_REPORT || ViewOf(hwnd) == LVS_LIST) {
            // With 10 rows shown from item 0 and the focus on 3, Page Down goes to 9, the last one
            // shown. Pressed again it goes to 9 + 9 = 18, so the old last row stays visible as the
            // first.
            int nTop = TopIndex(hwnd, lv), nLast = std::min(n - 1, nTop + nPage - 1);
            if (vk == VK_NEXT)
                KeySelect(hwnd, lv, f != nLast ? nLast : std::min(n - 1, f + nPage - 1));
            else
                KeySelect(hwnd, lv, f != nTop ? nTop : std::max(0, f - nPage + 1));
        } else {
            int nRows = std::max(1, (int)(Client(hwnd).bottom / std::max<int>(cell.cy, 1)));
            // A screenful of cells, whole rows times items to a row, so the focus keeps its column
            // unless the list's end cuts the step short.
            int d = nRows * PerRow(hwnd, lv);
            KeySelect(hwnd, lv, std::min(std::max(f + (vk == VK_NEXT ? d : -d), 0), n - 1));
        }
        return;
    }
    case VK_RETURN:
        if (f >= 0) {
            // Enter is reported twice: as the general NM_RETURN and then as the activation of the
            // focused item, which a double click sends too.
            NMHDR hdr = {};
            Notify(hwnd, NM_RETURN, &hdr);
            if (IsWindow(hwnd))
                NotifyClick(hwnd, lv, LVN_ITEMACTIVATE, POINT{0, 0}, f);
        }
        return;
    case VK_SPACE:
        if (f >= 0 && !(lv.items[(size_t)f].state & LVIS_SELECTED))
            SetSelection(hwnd, lv, f);
        return;
    }
}

// Type-ahead: letters typed within a second make a prefix searched from the focus; the same
// letter again steps to the next item that starts with it.
void OnChar(HWND hwnd, ListView& lv, char ch)
{
    // Control characters and the space are not searched for. The cast keeps characters above 127
    // from counting as negative and being dropped here.
    if ((unsigned char)ch <= ' ' || Count(lv) == 0)
        return;
    DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick counter wraps round to zero.
    if (now - lv.dwSearchTime > 1000)
        lv.search.clear();
    lv.dwSearchTime = now;
    lv.search += ch;
    // True for one letter and for repeats of it. Then the search starts behind the focus, so s, s,
    // s steps through the items beginning with s. With s, t the prefix is st and the search starts
    // on the focus itself, so an item that still matches is kept.
    bool bSame = lv.search.find_first_not_of(lv.search[0]) == std::string::npos;
    std::string prefix = bSame ? lv.search.substr(0, 1) : lv.search;
    int n = Count(lv), nStart = lv.nFocus < 0 ? 0 : lv.nFocus + (bSame ? 1 : 0);
    // Visits all items once, wrapping at the end. With a repeated letter the focused item comes
    // last, so when it is the only match it stays selected.
    for (int k = 0; k < n; k++) {
        int i = (nStart + k) % n;
        if (strncasecmp(TextOf(hwnd, lv, i).c_str(), prefix.c_str(), prefix.size()) == 0) {
            KeySelect(hwnd, lv, i);
            return;
        }
    }
}

void OnButtonDown(HWND hwnd, ListView& lv, POINT pt, bool bRight)
{
    // A click elsewhere in the list commits the edit. This comes before the hit test, since the
    // new text can change the layout.
    if (lv.hwndEdit)
        EndEdit(hwnd, lv, true);
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    int i = HitItem(hwnd, lv, pt);
    bool bCtrl = GetKeyState(VK_CONTROL) < 0, bShift = GetKeyState(VK_SHIFT) < 0;
    bool bMulti = !(StyleOf(hwnd) & LVS_SINGLESEL);
    if (i < 0) {
        // A click on empty space clears the selection, except with Ctrl in a multiple-selection
        // list, where the user is adding to it.
        if (!bCtrl || !bMulti)
            DeselectAllSkip(hwnd, lv, -1);
    } else if (bMulti && bCtrl && !bRight) {
        // The exclusive or toggles the selection of this one item and the others stay as they are;
        // the focus moves here either way.
        SetState(hwnd, lv, i, (lv.items[(size_t)i].state ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else if (bMulti && bShift && !bRight) {
        // The range runs from the mark to the clicked item in either direction, and what lies
        // outside is deselected. With the mark on 2 a Shift+click on 5 selects 2 to 5, and a
        // following one on 0 selects 0 to 2. Without a mark the range starts at item 0.
        int a = MarkIndex(lv) < 0 ? 0 : MarkIndex(lv);
        unsigned nMark = lv.nMarkId;
        for (int k = 0; k < Count(lv); k++)
            SetState(hwnd, lv, k, (k >= std::min(a, i) && k <= std::max(a, i)) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        SetState(hwnd, lv, i, LVIS_FOCUSED, LVIS_FOCUSED);
        // Selecting the range moved the mark along with each newly selected item. Putting it back
        // lets the next Shift+click start from the same anchor.
        lv.nMarkId = nMark;
    } else if (!(lv.items[(size_t)i].state & LVIS_SELECTED) || !bRight)
        SetSelection(hwnd, lv, i);
    if (bRight)
        lv.bRButtonDown = true;
    else
        lv.bLButtonDown = true;
}

void OnButtonUp(HWND hwnd, ListView& lv, POINT pt, bool bRight)
{
    bool& bDown = bRight ? lv.bRButtonDown : lv.bLButtonDown;
    // A click counts only if the button also went down in this list. The second press of a double
    // click arrives as a different message and does not set the flag, so its release sends no
    // further click.
    if (!bDown)
        return;
    bDown = false;
    int i = HitItem(hwnd, lv, pt);
    NotifyClick(hwnd, lv, bRight ? NM_RCLICK : NM_CLICK, pt, i);
    // The procedure returns 0 for the button message and does not pass it to DefWindowProc, which
    // would normally produce WM_CONTEXTMENU, so it is sent from here, in screen coordinates.
    if (bRight && IsWindow(hwnd)) {
        POINT ptScreen = pt;
        ClientToScreen(hwnd, &ptScreen);
        SendMessageA(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
}

// Turns a scroll code into a new position in the bar's unit and then back into pixels. The units
// have to match those UpdateBars gave the bar, because the thumb position comes in them.
void OnScroll(HWND hwnd, ListView& lv, bool bVert, UINT code, int nPos)
{
    SIZE cell = CellSize(hwnd, lv);
    RECT rc = Client(hwnd);
    DWORD view = ViewOf(hwnd);
    // The bar's unit: columns (list, across), rows (report, down), pixels otherwise.
    int unit = !bVert && view == LVS_LIST ? cell.cx : bVert && view == LVS_REPORT ? cell.cy : 1;
    // Where the bar counts cells a line is one cell. Where it counts pixels a line is one cell
    // height, in the horizontal direction at least 8.
    int line = unit > 1 ? 1 : bVert ? cell.cy : std::max<int>(cell.cy, 8);
    int page = bVert ? (view == LVS_REPORT ? CountPerPage(hwnd, lv) : (int)rc.bottom)
                     : (view == LVS_LIST ? std::max(1, (int)rc.right / std::max<int>(cell.cx, 1)) : (int)rc.right);
    int cur = (bVert ? lv.yOrigin : lv.xOrigin) / std::max(unit, 1);
    int to = cur;
    switch (code) {
    case SB_LINEUP: to = cur - line; break;
    case SB_LINEDOWN: to = cur + line; break;
    case SB_PAGEUP: to = cur - page; break;
    case SB_PAGEDOWN: to = cur + page; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: to = nPos; break;
    case SB_TOP: to = 0; break;
    // A number beyond the end that SetOrigin clamps. Dividing by the unit first keeps the
    // multiplication below from overflowing.
    case SB_BOTTOM: to = 0x3FFFFFFF / std::max(unit, 1); break;
    default: return;
    }
    if (bVert)
        SetOrigin(hwnd, lv, lv.xOrigin, to * unit);
    else
        SetOrigin(hwnd, lv, to * unit, lv.yOrigin);
}

// ---- painting ----------------------------------------------------------------------------------------

void PaintItem(HWND hwnd, ListView& lv, HDC hdc, int i)
{
    LvItem& it = lv.items[(size_t)i];
    DWORD view = ViewOf(hwnd);
    bool bSel = (it.state & LVIS_SELECTED) != 0;
    // Without the focus the selection shows only with LVS_SHOWSELALWAYS, and then in the grey
    // button colours instead of the highlight.
    bool bShowSel = bSel && (lv.bFocus || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
    HIMAGELIST himl = view == LVS_ICON ? lv.himlNormal : lv.himlSmall;
    RECT ri = IconRect(hwnd, lv, i), rl = LabelRect(hwnd, lv, i);
    if (himl) {
        int nImage = ImageOf(hwnd, lv, i);
        // A negative index, which the parent may also return for a callback image, draws no image
        // but keeps its space.
        if (nImage >= 0)
            ImageList_Draw(himl, nImage, hdc, ri.left, ri.top, ILD_TRANSPARENT | (bShowSel && lv.bFocus ? ILD_SELECTED : 0));
    }
    std::string text = TextOf(hwnd, lv, i);
    COLORREF crText = lv.crText, crBack = lv.crTextBk;
    if (bShowSel) {
        crBack = lv.bFocus ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
        crText = lv.bFocus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT);
    }
    if (crBack != CLR_NONE)
        FillSolid(hdc, rl, crBack);
    SetTextColor(hdc, crText);
    SetBkMode(hdc, TRANSPARENT);
    RECT rt = {rl.left + kLabelMargin, rl.top, rl.right - kLabelMargin, rl.bottom};
    UINT uFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (view == LVS_ICON ? DT_CENTER : 0);
    DrawTextA(hdc, text.c_str(), (int)text.size(), &rt, uFormat);
    if (view == LVS_REPORT) {   // the sub-items, column by column
        RECT rc = Bounds(hwnd, lv, i);
        int x = rc.left;
        // Sub-items go back to the plain text colour: the highlight covers the label alone, so
        // highlighted text would lie on the normal background.
        SetTextColor(hdc, lv.crText);
        for (size_t c = 0; c < lv.cols.size(); c++) {
            int cx = lv.cols[c].cx;
            if (c > 0) {
                std::string s = TextOf(hwnd, lv, i, (int)c);
                // Text starts 6 pixels into the column and ends 2 before its right edge, so
                // neighbouring columns do not touch.
                RECT rs = {x + 6, rc.top, x + cx - 2, rc.bottom};
                UINT f = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                         ((lv.cols[c].fmt & LVCFMT_RIGHT) ? DT_RIGHT : (lv.cols[c].fmt & LVCFMT_CENTER) ? DT_CENTER : 0);
                DrawTextA(hdc, s.c_str(), (int)s.size(), &rs, f);
            }
            x += cx;
        }
    }
    // The focus frame is left out during a label edit, which lies over the same rectangle.
    if (lv.bFocus && i == lv.nFocus && !lv.hwndEdit)
        DrawFocusRect(hdc, &rl);
}

void PaintHeader(HWND hwnd, ListView& lv, HDC hdc)
{
    int h = HeaderHeight(hwnd, lv);
    if (!h)
        return;
    RECT rc = Client(hwnd);
    // The header is drawn by the list itself and not by a child window. It scrolls sideways with
    // the content but stays in place vertically.
    int x = -lv.xOrigin;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    for (const Column& c : lv.cols) {
        RECT rb = {x, 0, x + c.cx, h};
        DrawButtonFace(hdc, rb, false);
        RECT rt = {x + 6, 0, x + c.cx - 4, h};
        DrawTextA(hdc, c.text.c_str(), (int)c.text.size(), &rt, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        x += c.cx;
    }
    // Fills the strip to the right of the last column with an empty button face, so the header
    // spans the window.
    if (x < rc.right)
        DrawButtonFace(hdc, RECT{x, 0, rc.right, h}, false);
}

void Paint(HWND hwnd, ListView& lv)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT rc = Client(hwnd);
    if (ps.fErase && lv.crBk != CLR_NONE)
        FillSolid(hdc, ps.rcPaint, lv.crBk);
    HGDIOBJ hOld = SelectObject(hdc, ControlFont(lv.hFont));
    int h = HeaderHeight(hwnd, lv);
    int nSave = SaveDC(hdc);
    // Keeps rows scrolled partly out of view from being drawn over the header. The clip is undone
    // by RestoreDC before the header itself is painted. The font was selected before SaveDC, so it
    // is still in place for the header.
    IntersectClipRect(hdc, 0, h, rc.right, rc.bottom);
    // Custom draw: the parent is asked before the paint, and before each item when it wants to be;
    // an item it draws itself (CDRF_SKIPDEFAULT) is left to it.
    NMLVCUSTOMDRAW cd;
    memset(&cd, 0, sizeof(cd));
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = hdc;
    cd.nmcd.rc = ps.rcPaint;
    bool bItemDraw = (Notify(hwnd, NM_CUSTOMDRAW, &cd.nmcd.hdr) & CDRF_NOTIFYITEMDRAW) != 0 && IsWindow(hwnd);
    // Only the items whose cells meet the area to paint.
    int n = Count(lv);
    // Starts one item before the top one. The loop ends at the first cell past the visible edge,
    // which is right because cell positions grow with the index: downwards in the report and icon
    // views, across in the list view.
    for (int i = std::max(0, TopIndex(hwnd, lv) - 1); i < n; i++) {
        RECT rb = Bounds(hwnd, lv, i), rx;
        if (ViewOf(hwnd) == LVS_REPORT && rb.top >= rc.bottom)
            break;
        if (ViewOf(hwnd) == LVS_LIST && rb.left >= rc.right)
            break;
        if (ViewOf(hwnd) != LVS_REPORT && ViewOf(hwnd) != LVS_LIST && rb.top >= rc.bottom)
            break;
        if (!IntersectRect(&rx, &rb, &ps.rcPaint))
            continue;
        if (bItemDraw) {
            const LvItem& it = lv.items[(size_t)i];
            memset(&cd, 0, sizeof(cd));
            cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            cd.nmcd.hdc = hdc;
            cd.nmcd.rc = rb;
            cd.nmcd.dwItemSpec = (DWORD_PTR)i;
            cd.nmcd.uItemState = ((it.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                                 (lv.bFocus && i == lv.nFocus ? CDIS_FOCUS : 0);
            cd.nmcd.lItemlParam = it.lParam;
            cd.clrText = lv.crText;
            cd.clrTextBk = lv.crTextBk;
            // The parent may select its own font or colours into the DC; saving and restoring
            // around the call keeps them from leaking into the next item.
            int nSaveItem = SaveDC(hdc);
            LRESULT r = Notify(hwnd, NM_CUSTOMDRAW, &cd.nmcd.hdr);
            RestoreDC(hdc, nSaveItem);
            // The parent had control, so the item may be gone. The break still leads through
            // RestoreDC and EndPaint.
            if (!IsWindow(hwnd) || i >= Count(lv))
                break;
            if (r & CDRF_SKIPDEFAULT)
                continue;
        }
        PaintItem(hwnd, lv, hdc, i);
    }
    RestoreDC(hdc, nSave);
    PaintHeader(hwnd, lv, hdc);
    SelectObject(hdc, hOld);
    EndPaint(hwnd, &ps);
}

void LvOnDestroy(HWND hwnd, ListView& lv)
{
    if (lv.hwndEdit)
        EndEdit(hwnd, lv, false);
    // Deleting the items here, while the window still exists, gives the parent its LVN_DELETEITEM
    // notifications and with them the chance to free what the lParams refer to.
    DeleteAll(hwnd, lv);
    if (!(StyleOf(hwnd) & LVS_SHAREIMAGELISTS)) {   // the lists are the control's own
        for (HIMAGELIST h : {lv.himlNormal, lv.himlSmall, lv.himlState})
            if (h)
                ImageList_Destroy(h);
    }
    lv.himlNormal = lv.himlSmall = lv.himlState = nullptr;
}

void LvOnNcDestroy(HWND hwnd, ListView& lv)
{
    DropMeasureDC(lv);
    // Comes last, as the measuring DC is reached through lv. After this call ListViewProc uses
    // just the window handle.
    g_lists.Drop(hwnd);
}

LRESULT LvOnSetRedraw(HWND hwnd, ListView& lv, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // While redrawing is off Relaid neither sets the bars nor invalidates, which keeps filling a
    // long list cheap. The flag is set before Relaid below, so that the one call makes up for what
    // was left out.
    lv.bRedraw = wParam != 0;
    LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
    if (lv.bRedraw)
        Relaid(hwnd, lv);
    return r;
}

LRESULT LvOnSetFont(HWND hwnd, ListView& lv, WPARAM wParam)
{
    lv.hFont = (HFONT)wParam;
    // Height, DC and label widths all belong to the old font and have to go together before Relaid
    // measures again.
    lv.cyFont = -1;
    DropMeasureDC(lv);
    for (LvItem& it : lv.items)
        it.cxLabel = -1;
    lv.bWidthsKnown = lv.items.empty();
    Relaid(hwnd, lv);
    return 0;
}

// WM_SETFOCUS and WM_KILLFOCUS: the list redraws its focus and tells its parent.
LRESULT LvOnFocus(HWND hwnd, ListView& lv, bool bFocus)
{
    lv.bFocus = bFocus;
    InvalidateRect(hwnd, nullptr, TRUE);
    NMHDR hdr = {};
    Notify(hwnd, bFocus ? NM_SETFOCUS : NM_KILLFOCUS, &hdr);
    return 0;
}

LRESULT LvOnButtonDblClk(HWND hwnd, ListView& lv, UINT msg, LPARAM lParam)
{
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    int i = HitItem(hwnd, lv, pt);
    NotifyClick(hwnd, lv, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, pt, i);
    // The first press of the double click has already selected the item, so here it is only
    // reported, and as an activation when it was the left button and hit an item.
    if (msg == WM_LBUTTONDBLCLK && i >= 0 && IsWindow(hwnd))
        NotifyClick(hwnd, lv, LVN_ITEMACTIVATE, pt, i);
    return 0;
}

LRESULT LvOnMouseWheel(HWND hwnd, ListView& lv, WPARAM wParam)
{
    // Only the direction of the wheel is used: away from the user scrolls up by three cell
    // heights. The list view, which scrolls sideways, moves by one column instead.
    int nLines = (short)HIWORD(wParam) > 0 ? -3 : 3;
    SIZE cell = CellSize(hwnd, lv);
    if (ViewOf(hwnd) == LVS_LIST)
        ScrollBy(hwnd, lv, nLines > 0 ? 1 : -1, 0);
    else
        SetOrigin(hwnd, lv, lv.xOrigin, lv.yOrigin + nLines * cell.cy);
    return 0;
}

LRESULT LvOnScroll(HWND hwnd, ListView& lv, UINT msg, WPARAM wParam)
{
    // The edit would be left standing while the content moves, so scrolling commits it first.
    if (lv.hwndEdit)
        EndEdit(hwnd, lv, true);
    OnScroll(hwnd, lv, msg == WM_VSCROLL, LOWORD(wParam), (short)HIWORD(wParam));
    return 0;
}

LRESULT LvOnSetImageList(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    HIMAGELIST* ph = wParam == LVSIL_NORMAL ? &lv.himlNormal : wParam == LVSIL_SMALL ? &lv.himlSmall
                                                             : wParam == LVSIL_STATE ? &lv.himlState : nullptr;
    if (!ph)
        return 0;
    HIMAGELIST hOld = *ph;
    *ph = (HIMAGELIST)lParam;
    // Icon size enters into the row height and cell width, so the layout changes with the list.
    // The old list is returned and not destroyed; it passes to the caller.
    Relaid(hwnd, lv);
    return (LRESULT)hOld;
}

LRESULT LvOnGetItemRect(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    RECT* prc = (RECT*)lParam;
    if (!prc || (int)wParam < 0 || (int)wParam >= Count(lv))
        return FALSE;
    int i = (int)wParam;
    // The caller puts the wanted part into left, so it has to be read before the rectangle is
    // overwritten.
    switch (prc->left) {
    case LVIR_ICON: *prc = IconRect(hwnd, lv, i); break;
    case LVIR_LABEL: *prc = LabelRect(hwnd, lv, i); break;
    case LVIR_SELECTBOUNDS: {
        RECT a = IconRect(hwnd, lv, i), b = LabelRect(hwnd, lv, i);
        UnionRect(prc, &a, &b);
        break;
    }
    default: {
        RECT rb = Bounds(hwnd, lv, i);
        if (ViewOf(hwnd) != LVS_REPORT) {   // the icon and the label, not the empty rest of the cell
            RECT a = IconRect(hwnd, lv, i), b = LabelRect(hwnd, lv, i);
            UnionRect(&rb, &a, &b);
        }
        *prc = rb;
    }
    }
    return TRUE;
}

LRESULT LvOnGetItemPosition(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    if (!lParam || (int)wParam < 0 || (int)wParam >= Count(lv))
        return FALSE;
    RECT rb = Bounds(hwnd, lv, (int)wParam);
    *(POINT*)lParam = POINT{rb.left, rb.top};
    return TRUE;
}

LRESULT LvOnHitTest(HWND hwnd, ListView& lv, LPARAM lParam)
{
    LVHITTESTINFO* pht = (LVHITTESTINFO*)lParam;
    if (!pht)
        return -1;
    pht->iItem = HitItem(hwnd, lv, pht->pt, &pht->flags);
    pht->iSubItem = 0;
    return pht->iItem;
}

LRESULT LvOnRedrawItems(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    for (int i = std::max(0, (int)wParam); i <= (int)lParam && i < Count(lv); i++)
        RedrawItem(hwnd, lv, i);
    return TRUE;
}

LRESULT LvOnInsertColumn(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    const LVCOLUMNA* pc = (const LVCOLUMNA*)lParam;
    if (!pc)
        return -1;
    Column c;
    if (pc->mask & LVCF_TEXT && pc->pszText)
        c.text = pc->pszText;
    if (pc->mask & LVCF_FMT)
        c.fmt = pc->fmt;
    if (pc->mask & LVCF_WIDTH)
        c.cx = std::max(pc->cx, 0);
    // Without an explicit sub-item number the requested index is used, before it is clamped to the
    // columns present.
    c.iSubItem = (pc->mask & LVCF_SUBITEM) ? pc->iSubItem : (int)wParam;
    int nAt = std::min(std::max((int)wParam, 0), (int)lv.cols.size());
    lv.cols.insert(lv.cols.begin() + nAt, c);
    Relaid(hwnd, lv);
    return nAt;
}

LRESULT LvOnDeleteColumn(HWND hwnd, ListView& lv, WPARAM wParam)
{
    if ((int)wParam < 0 || (size_t)wParam >= lv.cols.size())
        return FALSE;
    lv.cols.erase(lv.cols.begin() + (int)wParam);
    Relaid(hwnd, lv);
    return TRUE;
}

LRESULT LvOnGetSetColumn(HWND hwnd, ListView& lv, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LVCOLUMNA* pc = (LVCOLUMNA*)lParam;
    if (!pc || (int)wParam < 0 || (size_t)wParam >= lv.cols.size())
        return FALSE;
    Column& c = lv.cols[(size_t)wParam];
    if (msg == LVM_SETCOLUMNA) {
        if ((pc->mask & LVCF_TEXT) && pc->pszText)
            c.text = pc->pszText;
        if (pc->mask & LVCF_FMT)
            c.fmt = pc->fmt;
        if (pc->mask & LVCF_WIDTH)
            c.cx = std::max(pc->cx, 0);
        Relaid(hwnd, lv);
        return TRUE;
    }
    if ((pc->mask & LVCF_TEXT) && pc->pszText && pc->cchTextMax > 0) {
        size_t n = std::min(c.text.size(), (size_t)pc->cchTextMax - 1);
        memcpy(pc->pszText, c.text.data(), n);
        pc->pszText[n] = 0;
    }
    if (pc->mask & LVCF_FMT)
        pc->fmt = c.fmt;
    if (pc->mask & LVCF_WIDTH)
        pc->cx = c.cx;
    if (pc->mask & LVCF_SUBITEM)
        pc->iSubItem = c.iSubItem;
    return TRUE;
}

LRESULT LvOnGetColumnWidth(HWND hwnd, ListView& lv, WPARAM wParam)
{
    // The list view has no columns of its own, so the shared cell width is the answer.
    if (ViewOf(hwnd) == LVS_LIST)
        return CellWidth(hwnd, lv);
    if (ViewOf(hwnd) != LVS_REPORT || (int)wParam < 0 || (size_t)wParam >= lv.cols.size())
        return 0;
    return lv.cols[(size_t)wParam].cx;
}

LRESULT LvOnSetColumnWidth(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    int cx = (int)(short)LOWORD(lParam);
    if (ViewOf(hwnd) == LVS_LIST) {
        if (wParam != 0)
            return FALSE;
        // A negative width, as the autosize codes are, returns to following the widest label.
        lv.cxListColumn = cx < 0 ? 0 : cx;
    } else if (ViewOf(hwnd) == LVS_REPORT && (size_t)wParam < lv.cols.size()) {
        if (cx < 0) {   // as wide as the widest text of the column
            TextDC dc(hwnd, lv);
            // With LVSCW_AUTOSIZE_USEHEADER the title takes part in the comparison; otherwise the
            // item texts alone decide.
            int w = cx == LVSCW_AUTOSIZE_USEHEADER ? dc.Width(lv.cols[(size_t)wParam].text) : 0;
            for (int i = 0; i < Count(lv); i++)
                w = std::max(w, dc.Width(TextOf(hwnd, lv, i, (int)wParam)));
            SIZE ic = IconSize(lv.himlSmall, 16);
            // The 12 pixels cover the margins of both kinds of text: a header title gives up 6 + 4
            // and a sub-item 6 + 2. Column 0 also needs the icon and its gap.
            cx = w + 12 + (wParam == 0 && ic.cx ? ic.cx + 2 : 0);
        }
        lv.cols[(size_t)wParam].cx = cx;
    } else
        return FALSE;
    Relaid(hwnd, lv);
    return TRUE;
}

LRESULT LvOnGetViewRect(HWND hwnd, ListView& lv, LPARAM lParam)
{
    RECT* prc = (RECT*)lParam;
    if (!prc)
        return FALSE;
    RECT rc = Client(hwnd);
    SIZE sz = ContentSize(hwnd, lv, Count(lv), rc.right, rc.bottom - HeaderHeight(hwnd, lv));
    *prc = RECT{-lv.xOrigin, -lv.yOrigin, (LONG)sz.cx - lv.xOrigin, (LONG)sz.cy - lv.yOrigin};
    return TRUE;
}

LRESULT LvOnGetOrigin(HWND hwnd, ListView& lv, LPARAM lParam)
{
    if (!lParam)
        return FALSE;
    *(POINT*)lParam = (ViewOf(hwnd) == LVS_ICON || ViewOf(hwnd) == LVS_SMALLICON) ? POINT{lv.xOrigin, lv.yOrigin}
                                                                                  : POINT{0, 0};
    // Only the two icon views have an origin to report; in the others the point is set to 0, 0 and
    // the result is FALSE.
    return ViewOf(hwnd) == LVS_ICON || ViewOf(hwnd) == LVS_SMALLICON;
}

LRESULT LvOnSetItemState(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    const LVITEMA* pi = (const LVITEMA*)lParam;
    if (!pi)
        return FALSE;
    // For all items the result is TRUE even when the parent refused some of them; for a single
    // item SetState's answer is passed on.
    if ((int)wParam == -1) {   // every item
        for (int i = 0; i < Count(lv); i++)
            SetState(hwnd, lv, i, pi->state, pi->stateMask);
        return TRUE;
    }
    return SetState(hwnd, lv, (int)wParam, pi->state, pi->stateMask);
}

LRESULT LvOnGetItemState(ListView& lv, WPARAM wParam, LPARAM lParam)
{
    if ((int)wParam < 0 || (int)wParam >= Count(lv))
        return 0;
    return lv.items[(size_t)wParam].state & (UINT)lParam;
}

LRESULT LvOnGetItemText(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    LVITEMA* pi = (LVITEMA*)lParam;
    if (!pi || !pi->pszText || pi->cchTextMax <= 0 || (int)wParam < 0 || (int)wParam >= Count(lv))
        return 0;
    std::string t = TextOf(hwnd, lv, (int)wParam, pi->iSubItem);
    size_t n = std::min(t.size(), (size_t)pi->cchTextMax - 1);
    memcpy(pi->pszText, t.data(), n);
    pi->pszText[n] = 0;
    return (LRESULT)n;
}

LRESULT LvOnSetItemText(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    const LVITEMA* pi = (const LVITEMA*)lParam;
    if (!pi)
        return FALSE;
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = (int)wParam;
    item.iSubItem = pi->iSubItem;
    item.pszText = pi->pszText;
    return SetItem(hwnd, lv, &item);
}

LRESULT LvOnSortItems(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    PFNLVCOMPARE pfn = (PFNLVCOMPARE)lParam;
    if (!pfn)
        return FALSE;
    // The edit remembers its item by index, which the sort would make wrong, so it is cancelled
    // first.
    if (lv.hwndEdit)
        EndEdit(hwnd, lv, false);
    LPARAM lSort = (LPARAM)wParam;
    // The values are sorted with the places they came from, then the items are moved in
    // place along the cycles of that order, each once: an item already in its place is not
    // touched, and no second list is made.
    std::vector<std::pair<LPARAM, size_t>> order;
    order.reserve(lv.items.size());
    for (size_t i = 0; i < lv.items.size(); i++)
        order.emplace_back(lv.items[i].lParam, i);
    // The callback compares the items' lParam values, not their indexes. Items it calls equal keep
    // their order, as SortRuns is stable.
    SortRuns(order, [&](const auto& a, const auto& b) { return pfn(a.first, b.first, lSort) < 0; });
    for (size_t i = 0; i < order.size(); i++) {
        if (order[i].second == i)
            continue;
        LvItem moved = std::move(lv.items[i]);
        size_t j = i;
        // order[j].second names the item that belongs at j. With the sources 2, 0, 1: item 0 is
        // set aside, item 2 moves to 0, item 1 moves to 2, and at place 1 the source is 0, the
        // start of the cycle, so the item set aside goes there. Places done are marked with their
        // own index, which the outer loop skips.
        while (order[j].second != i) {
            size_t k = order[j].second;
            lv.items[j] = std::move(lv.items[k]);
            order[j].second = j;
            j = k;
        }
        lv.items[j] = std::move(moved);
        order[j].second = j;
    }
    // The focus bit moved with its item, so the index is found again from it. The mark is kept by
    // id and needs nothing, and the measured widths stay valid because no label changed.
    lv.nFocus = -1;
    for (int i = 0; i < Count(lv); i++)
        if (lv.items[(size_t)i].state & LVIS_FOCUSED)
            lv.nFocus = i;
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT LvOnGetSelectedCount(ListView& lv)
{
    int n = 0;
    for (const LvItem& it : lv.items)
        n += (it.state & LVIS_SELECTED) ? 1 : 0;
    return n;
}

LRESULT LvOnSetIconSpacing(HWND hwnd, ListView& lv, LPARAM lParam)
{
    SIZE old = IconSpacing(hwnd, lv);
    // Zero or a negative number, such as -1, returns that direction to the default.
    lv.cxIconSpacing = (short)LOWORD(lParam) > 0 ? (short)LOWORD(lParam) : 0;
    lv.cyIconSpacing = (short)HIWORD(lParam) > 0 ? (short)HIWORD(lParam) : 0;
    Relaid(hwnd, lv);
    return MAKELONG(old.cx, old.cy);
}

LRESULT LvOnSetExtendedStyle(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    // A mask of 0 means all bits, so the value is replaced whole. With a mask of 0x20, an old 0x01
    // and a new 0x20 the result is 0x21.
    DWORD dwOld = lv.dwExStyle, mask = wParam ? (DWORD)wParam : 0xFFFFFFFF;
    lv.dwExStyle = (lv.dwExStyle & ~mask) | ((DWORD)lParam & mask);
    InvalidateRect(hwnd, nullptr, TRUE);
    return dwOld;
}

LRESULT LvOnApproximateViewRect(HWND hwnd, ListView& lv, WPARAM wParam, LPARAM lParam)
{
    RECT rc = Client(hwnd);
    // A count of -1 stands for the items present, and -1 for a width or height for the current
    // client size. The header is taken off before the layout and added to the result again.
    int n = (int)wParam == -1 ? Count(lv) : (int)wParam;
    int cx = (short)LOWORD(lParam) == -1 ? (int)rc.right : (short)LOWORD(lParam);
    int cy = (short)HIWORD(lParam) == -1 ? (int)rc.bottom : (short)HIWORD(lParam);
    SIZE sz = ContentSize(hwnd, lv, n, cx, cy - HeaderHeight(hwnd, lv));
    return MAKELONG(sz.cx, sz.cy + HeaderHeight(hwnd, lv));
}

LRESULT LvOnSetSelectionMark(ListView& lv, LPARAM lParam)
{
    int nOld = MarkIndex(lv);
    // An index outside the list clears the mark. The return value is the old index, found before
    // the change, or -1.
    lv.nMarkId = (int)lParam >= 0 && (int)lParam < Count(lv) ? lv.items[(size_t)lParam].nId : 0;
    return nOld;
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The state is made with the first message handled here. Messages that find no state, before
    // this or after WM_NCDESTROY, go to the default procedure.
    if (msg == WM_NCCREATE) {
        ListView* p = g_lists.Make(hwnd);
        p->crBk = GetSysColor(COLOR_WINDOW);
        p->crText = GetSysColor(COLOR_WINDOWTEXT);
        p->crTextBk = GetSysColor(COLOR_WINDOW);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListView* p = g_lists.Get(hwnd);
    if (!p)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    ListView& lv = *p;
    switch (msg) {
    case WM_DESTROY:
        LvOnDestroy(hwnd, lv);
        break;
    case WM_NCDESTROY:
        LvOnNcDestroy(hwnd, lv);
        break;
    case WM_PAINT:
        Paint(hwnd, lv);
        return 0;
    case WM_ERASEBKGND: {
        if (lv.crBk == CLR_NONE)
            break;
        RECT rc = Client(hwnd);
        FillSolid((HDC)wParam, rc, lv.crBk);
        return 1;
    }
    case WM_SIZE:
    case WM_STYLECHANGED:
        Relaid(hwnd, lv);
        break;
    case WM_SETREDRAW:   // rows added meanwhile get their bars at once when it is on again
        return LvOnSetRedraw(hwnd, lv, msg, wParam, lParam);
    case WM_GETDLGCODE:
        // In a dialog this leaves the arrow keys and the letters for type-ahead to the list; the
        // dialog would otherwise use them to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        return LvOnSetFont(hwnd, lv, wParam);
    case WM_GETFONT:
        return (LRESULT)lv.hFont;
    case WM_SETFOCUS:
        return LvOnFocus(hwnd, lv, true);
    case WM_KILLFOCUS:
        return LvOnFocus(hwnd, lv, false);
    case WM_KEYDOWN:
        OnKeyDown(hwnd, lv, (UINT)wParam);
        return 0;
    case WM_CHAR:
        OnChar(hwnd, lv, (char)wParam);
        return 0;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN:
        OnButtonDown(hwnd, lv, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}, msg == WM_RBUTTONDOWN);
        return 0;
    case WM_LBUTTONUP: case WM_RBUTTONUP:
        OnButtonUp(hwnd, lv, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}, msg == WM_RBUTTONUP);
        return 0;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK:
        return LvOnButtonDblClk(hwnd, lv, msg, lParam);
    case WM_MOUSEWHEEL:
        return LvOnMouseWheel(hwnd, lv, wParam);
    case WM_HSCROLL: case WM_VSCROLL:
        return LvOnScroll(hwnd, lv, msg, wParam);
    case WM_COMMAND:
        return 0;   // the label editor's notifications
    case LVM_GETBKCOLOR: return lv.crBk;
    case LVM_SETBKCOLOR: lv.crBk = (COLORREF)lParam; InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return lv.crText;
    case LVM_SETTEXTCOLOR: lv.crText = (COLORREF)lParam; InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTBKCOLOR: return lv.crTextBk;
    case LVM_SETTEXTBKCOLOR: lv.crTextBk = (COLORREF)lParam; InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETIMAGELIST:
        return (LRESULT)(wParam == LVSIL_NORMAL ? lv.himlNormal : wParam == LVSIL_SMALL ? lv.himlSmall
                                                                                        : wParam == LVSIL_STATE ? lv.himlState : nullptr);
    case LVM_SETIMAGELIST:
        return LvOnSetImageList(hwnd, lv, wParam, lParam);
    case LVM_GETITEMCOUNT: return Count(lv);
    // Only reserves memory for the expected number; the list does not get longer by it.
    case LVM_SETITEMCOUNT: lv.items.reserve((size_t)wParam); return TRUE;
    case LVM_INSERTITEMA: return InsertItem(hwnd, lv, (const LVITEMA*)lParam);
    case LVM_SETITEMA: return SetItem(hwnd, lv, (const LVITEMA*)lParam);
    case LVM_GETITEMA: return GetItem(hwnd, lv, (LVITEMA*)lParam);
    case LVM_DELETEITEM: return DeleteItem(hwnd, lv, (int)wParam);
    case LVM_DELETEALLITEMS: return DeleteAll(hwnd, lv);
    case LVM_GETCALLBACKMASK: return lv.uCallbackMask;
    case LVM_SETCALLBACKMASK: lv.uCallbackMask = (UINT)wParam; return TRUE;
    case LVM_GETNEXTITEM: return NextItem(hwnd, lv, (int)wParam, (UINT)lParam);
    case LVM_FINDITEMA: return FindItem(hwnd, lv, (int)wParam, (const LVFINDINFOA*)lParam);
    case LVM_GETITEMRECT:
        return LvOnGetItemRect(hwnd, lv, wParam, lParam);
    case LVM_GETITEMPOSITION:
        return LvOnGetItemPosition(hwnd, lv, wParam, lParam);
    case LVM_GETSTRINGWIDTHA:
        return lParam ? TextDC(hwnd, lv).Width((LPCSTR)lParam) : 0;
    case LVM_HITTEST:
        return LvOnHitTest(hwnd, lv, lParam);
    case LVM_ENSUREVISIBLE: EnsureVisible(hwnd, lv, (int)wParam, lParam != 0); return (int)wParam >= 0 && (int)wParam < Count(lv);
    case LVM_SCROLL: ScrollBy(hwnd, lv, (int)wParam, (int)lParam); return TRUE;
    case LVM_REDRAWITEMS:
        return LvOnRedrawItems(hwnd, lv, wParam, lParam);
    case LVM_UPDATE: RedrawItem(hwnd, lv, (int)wParam); return TRUE;
    case LVM_ARRANGE: Relaid(hwnd, lv); return TRUE;
    case LVM_EDITLABELA: return (LRESULT)EditLabel(hwnd, lv, (int)wParam);
    case LVM_GETEDITCONTROL: return (LRESULT)lv.hwndEdit;
    case LVM_INSERTCOLUMNA:
        return LvOnInsertColumn(hwnd, lv, wParam, lParam);
    case LVM_DELETECOLUMN:
        return LvOnDeleteColumn(hwnd, lv, wParam);
    case LVM_GETCOLUMNA: case LVM_SETCOLUMNA:
        return LvOnGetSetColumn(hwnd, lv, msg, wParam, lParam);
    case LVM_GETCOLUMNWIDTH:
        return LvOnGetColumnWidth(hwnd, lv, wParam);
    case LVM_SETCOLUMNWIDTH:
        return LvOnSetColumnWidth(hwnd, lv, wParam, lParam);
    // There is no header window to return, since PaintHeader draws the titles.
    case LVM_GETHEADER: return 0;
    case LVM_GETVIEWRECT:
        return LvOnGetViewRect(hwnd, lv, lParam);
    case LVM_GETORIGIN:
        return LvOnGetOrigin(hwnd, lv, lParam);
    case LVM_GETTOPINDEX: return TopIndex(hwnd, lv);
    case LVM_GETCOUNTPERPAGE: return CountPerPage(hwnd, lv);
    case LVM_SETITEMSTATE:
        return LvOnSetItemState(hwnd, lv, wParam, lParam);
    case LVM_GETITEMSTATE:
        return LvOnGetItemState(lv, wParam, lParam);
    case LVM_GETITEMTEXTA:
        return LvOnGetItemText(hwnd, lv, wParam, lParam);
    case LVM_SETITEMTEXTA:
        return LvOnSetItemText(hwnd, lv, wParam, lParam);
    case LVM_SORTITEMS:
        return LvOnSortItems(hwnd, lv, wParam, lParam);
    case LVM_GETSELECTEDCOUNT:
        return LvOnGetSelectedCount(lv);
    case LVM_GETITEMSPACING: {
        SIZE s = wParam ? CellSize(hwnd, lv) : IconSpacing(hwnd, lv);
        return MAKELONG(s.cx, s.cy);
    }
    case LVM_SETICONSPACING:
        return LvOnSetIconSpacing(hwnd, lv, lParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return LvOnSetExtendedStyle(hwnd, lv, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return lv.dwExStyle;
    case LVM_APPROXIMATEVIEWRECT:
        return LvOnApproximateViewRect(hwnd, lv, wParam, lParam);
    case LVM_GETSELECTIONMARK: return MarkIndex(lv);
    case LVM_SETSELECTIONMARK:
        return LvOnSetSelectionMark(lv, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterListViewClass()
{
    // CS_DBLCLKS is needed for the double-click messages; without it the second press would arrive
    // as an ordinary one and no item would be activated by the mouse. CS_GLOBALCLASS makes the
    // class available to other modules of the process.
    RegisterControlClass(WC_LISTVIEWA, ListViewProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

} // namespace ctl

// ComboBoxEx32: a drop-down list whose rows carry an image, a selected image, an indent (10
// pixels each) and a value. It holds an owner-drawn COMBOBOX child (with the texts as strings,
// for its type-ahead) over its whole client area, draws that child's rows itself, and passes the
// child's WM_COMMAND notifications on to its own parent under its own id. The child's colour
// questions it answers itself (DefWindowProc's colours), as Windows' does: the parent colours
// nothing of it.
#include "ctl_common.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace ctl {
namespace {

// Implements a combo control as a thin outer window around an owner-drawn ComboBox child. The rows
// live in a per-window ComboEx, and the child holds the same texts at the same indexes, so an
// index from the child can be used directly in items. ComboExProc looks up that state, changes
// items and the child together, and notifies the parent of inserted and deleted rows. Sizing runs
// the other way: the outer window takes its height from the child's field, with bSizing breaking
// the loop between them.
struct ExItem {
    std::string text;
    int nImage = -1, nSelImage = -1, nOverlay = 0, nIndent = 0;
    LPARAM lParam = 0;
};

struct ComboEx {
    // Kept in step with the child's strings, index for index; CB_GETCURSEL results are looked up
    // here.
    std::vector<ExItem> items;
    // Belongs to the caller: CBEM_SETIMAGELIST swaps it and hands the previous one back without
    // destroying it.
    HIMAGELIST himl = nullptr;
    HWND hwndCombo = nullptr;
    HFONT hFont = nullptr;
    // True while the control itself is resizing, so that WM_WINDOWPOSCHANGING lets the given size
    // through unchanged.
    bool bSizing = false;
};

// The map holds each state by unique_ptr, so the reference ComboExProc keeps stays valid when a
// nested message creates or destroys another such window.
StateMap<ComboEx> g_comboexes;
const int kIndentPixels = 10;
// Seen only between the child and this window; WM_COMMAND swaps it for the control's own id before
// passing a notification on.
const UINT kChildId = 1001;

int Count(const ComboEx& x) { return (int)x.items.size(); }

// Takes the taller of font and image plus two pixels: a 13-pixel font with 16-pixel images gives
// 18. It needs only hFont and himl, so it can answer before the child's handle is known.
UINT RowHeight(HWND hwnd, const ComboEx& x)
{
    HDC hdc = GetDC(hwnd);
    HGDIOBJ hOld = SelectObject(hdc, ControlFont(x.hFont));
    TEXTMETRICA tm = {};
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, hOld);
    ReleaseDC(hwnd, hdc);
    int cx = 0, cy = 0;
    if (x.himl)
        ImageList_GetIconSize(x.himl, &cx, &cy);
    return (UINT)std::max<int>(tm.tmHeight, cy) + 2;
}

// The window keeps the child's height (the field); the height given goes to the child, whose
// drop-down it becomes.
void FitToChild(HWND hwnd, ComboEx& x, int cx, int cy)
{
    if (!x.hwndCombo)
        return;
    // Resizing the outer window below sends it WM_WINDOWPOSCHANGING. Without the flag, that
    // handler would give the child the field's height and so lose the drop-down height just set.
    x.bSizing = true;
    SetWindowPos(x.hwndCombo, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc;
    GetWindowRect(x.hwndCombo, &rc);
    RECT rcSelf;
    GetWindowRect(hwnd, &rcSelf);
    // The child decides its own field height whatever cy it was given, so the outer height is read
    // back from it and corrected only when it differs.
    if (rcSelf.bottom - rcSelf.top != rc.bottom - rc.top)
        SetWindowPos(hwnd, nullptr, 0, 0, rcSelf.right - rcSelf.left, rc.bottom - rc.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    x.bSizing = false;
}

// Must run after every change of font or image list, since both feed RowHeight. It sets the new
// heights first and refits afterwards, because the refit reads back the field height that results.
void Remeasure(HWND hwnd, ComboEx& x)
{
    if (!x.hwndCombo)
        return;
    UINT h = RowHeight(hwnd, x);
    // Index -1 addresses the selection field; index 0 covers all rows of the list, as the child is
    // of the fixed-height owner-drawn kind.
    SendMessageA(x.hwndCombo, CB_SETITEMHEIGHT, (WPARAM)-1, h);
    SendMessageA(x.hwndCombo, CB_SETITEMHEIGHT, 0, h);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    RECT rcDrop = {};
    // The present drop-down height is handed back as the child's height, so that remeasuring does
    // not shrink the list to the field.
    SendMessageA(x.hwndCombo, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&rcDrop);
    FitToChild(hwnd, x, rc.right - rc.left, rcDrop.bottom - rcDrop.top);
}

void DrawRow(HWND hwnd, ComboEx& x, const DRAWITEMSTRUCT& dis)
{
    HDC hdc = dis.hDC;
    // An empty field is drawn with itemID -1, which the test below rejects. The test also covers
    // moments when the child has more rows than items, as during a deletion.
    int i = (int)dis.itemID;
    if (i < 0 || i >= Count(x))
        return;
    const ExItem& it = x.items[(size_t)i];
    bool bField = (dis.itemState & ODS_COMBOBOXEDIT) != 0;
    bool bSel = (dis.itemState & ODS_SELECTED) != 0;
    RECT rc = dis.rcItem;
    // With rc.left 0 and an indent of 2, a list row starts at 0 + 2 + 20 = 22; the field ignores
    // the indent and starts at 2.
    int xPos = rc.left + 2 + (bField ? 0 : it.nIndent * kIndentPixels);
    int cxImage = 0, cyImage = 0;
    if (x.himl) {
        ImageList_GetIconSize(x.himl, &cxImage, &cyImage);
        // A selected row without a selected image falls back to its normal one.
        int nImage = bSel && it.nSelImage >= 0 ? it.nSelImage : it.nImage;
        if (nImage >= 0)
            ImageList_Draw(x.himl, nImage, hdc, xPos, rc.top + (rc.bottom - rc.top - cyImage) / 2, ILD_TRANSPARENT);
        // The image's width is skipped even when the row has none, so that all texts at one indent
        // line up. From 22, a 16-pixel image puts the text at 42.
        xPos += cxImage + 4;
    }
    HGDIOBJ hOld = SelectObject(hdc, ControlFont(x.hFont));
    SIZE sz = {0, 0};
    GetTextExtentPoint32A(hdc, it.text.c_str(), (int)it.text.size(), &sz);
    // Wraps the text alone, with two spare pixels on each side, and stops at the row's right edge.
    // Highlight and focus frame use it, so the image stays outside both.
    RECT rcText = {xPos, rc.top + 1, std::min<LONG>(xPos + sz.cx + 4, rc.right), rc.bottom - 1};
    // The DC is the child's, so mode, colour and font are put back before returning.
    int nOldMode = GetBkMode(hdc);
    COLORREF crOld = GetTextColor(hdc);
    if (bSel) {
        FillSolid(hdc, rcText, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    RECT rcDraw = {rcText.left + 2, rcText.top, rcText.right, rcText.bottom};
    DrawTextA(hdc, it.text.c_str(), (int)it.text.size(), &rcDraw, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (dis.itemState & ODS_FOCUS)
        DrawFocusRect(hdc, &rcText);
    SetBkMode(hdc, nOldMode);
    SetTextColor(hdc, crOld);
    SelectObject(hdc, hOld);
}

// Sends synchronously, as pszText points into the row's own string and holds only during the call.
// The caller passes a copy of the row, which stays good if the parent changes the list meanwhile.
// Nothing is read back from nm.
void NotifyItem(HWND hwnd, UINT uCode, const ExItem& it, int i)
{
    HWND hwndParent = GetParent(hwnd);
    if (!hwndParent)
        return;
    NMCOMBOBOXEXA nm = {};
    nm.hdr.hwndFrom = hwnd;
    nm.hdr.idFrom = (UINT_PTR)GetDlgCtrlID(hwnd);
    nm.hdr.code = uCode;
    nm.ceItem.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT | CBEIF_LPARAM;
    nm.ceItem.iItem = i;
    nm.ceItem.pszText = (LPSTR)it.text.c_str();
    nm.ceItem.iImage = it.nImage;
    nm.ceItem.iSelectedImage = it.nSelImage;
    nm.ceItem.iOverlay = it.nOverlay;
    nm.ceItem.iIndent = it.nIndent;
    nm.ceItem.lParam = it.lParam;
    SendMessageA(hwndParent, WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
}

// Copies only the fields named in the mask, so a new item keeps its defaults and an existing one
// its other values. A null text or the callback marker (-1) is stored as an empty string.
void Apply(ExItem& it, const COMBOBOXEXITEMA& cbei)
{
    if (cbei.mask & CBEIF_TEXT)
        it.text = cbei.pszText && cbei.pszText != (LPSTR)-1 ? cbei.pszText : "";
    if (cbei.mask & CBEIF_IMAGE)
        it.nImage = cbei.iImage;
    if (cbei.mask & CBEIF_SELECTEDIMAGE)
        it.nSelImage = cbei.iSelectedImage;
    if (cbei.mask & CBEIF_OVERLAY)
        it.nOverlay = cbei.iOverlay;
    if (cbei.mask & CBEIF_INDENT)
        it.nIndent = cbei.iIndent;
    if (cbei.mask & CBEIF_LPARAM)
        it.lParam = cbei.lParam;
}

LRESULT CALLBACK ComboExProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // The state has to exist before WM_CREATE; messages arriving earlier find none and go to
        // DefWindowProc.
        g_comboexes.Make(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ComboEx* px = g_comboexes.Get(hwnd);
    if (!px)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    ComboEx& x = *px;
    switch (msg) {
    case WM_CREATE: {
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        // Only these two combo styles are taken from the caller. CBS_SORT in particular does not
        // get through, as sorting would break the shared indexes.
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                        (cs->style & (CBS_NOINTEGRALHEIGHT | CBS_DISABLENOSCROLL));
        // Until given another, the control and its inner combo have the GUI font.
        x.hFont = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        // The child may ask for WM_MEASUREITEM during this call, while hwndCombo is still null;
        // the font is therefore set first.
        x.hwndCombo = CreateWindowExA(0, "ComboBox", "", dwStyle, 0, 0, cs->cx, cs->cy, hwnd,
                                      (HMENU)(UINT_PTR)kChildId, cs->hInstance, nullptr);
        if (!x.hwndCombo)
            return -1;
        SendMessageA(x.hwndCombo, WM_SETFONT, (WPARAM)x.hFont, FALSE);
        Remeasure(hwnd, x);
        // Applies the creation height again as the drop-down height, now that the row heights are
        // settled.
        FitToChild(hwnd, x, cs->cx, cs->cy);
        return 0;
    }
    case WM_NCDESTROY:
        // From here x refers to freed memory. The range test after the switch fails on the message
        // number before it would read x.
        g_comboexes.Drop(hwnd);
        break;
    case WM_WINDOWPOSCHANGING: {
        WINDOWPOS* wp = (WINDOWPOS*)lParam;
        // The requested height becomes the child's drop-down height, and the window gets the
        // field's. For a request of 200 with a 24-pixel field, the child is given 200 and wp->cy
        // becomes 24.
        if (!(wp->flags & SWP_NOSIZE) && !x.bSizing && x.hwndCombo) {
            x.bSizing = true;
            SetWindowPos(x.hwndCombo, nullptr, 0, 0, wp->cx, wp->cy, SWP_NOZORDER | SWP_NOACTIVATE);
            x.bSizing = false;
            RECT rc;
            GetWindowRect(x.hwndCombo, &rc);
            wp->cy = rc.bottom - rc.top;
        }
        break;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // Draws nothing, but the pair validates the window; without it WM_PAINT would keep coming.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        if (x.hwndCombo)
            SetFocus(x.hwndCombo);
        return 0;
    case WM_ENABLE:
        if (x.hwndCombo)
            EnableWindow(x.hwndCombo, (BOOL)wParam);
        return 0;
    case WM_SETFONT:
        // Stored before Remeasure, which measures with it. A null font is kept as null and drawn
        // as the system font.
        x.hFont = (HFONT)wParam;
        if (x.hwndCombo)
            SendMessageA(x.hwndCombo, WM_SETFONT, wParam, lParam);
        Remeasure(hwnd, x);
        return 0;
    case WM_GETFONT:
        return (LRESULT)x.hFont;
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* mis = (MEASUREITEMSTRUCT*)lParam;
        mis->itemHeight = RowHeight(hwnd, x);
        return TRUE;
    }
    case WM_DRAWITEM:
        DrawRow(hwnd, x, *(const DRAWITEMSTRUCT*)lParam);
        return TRUE;
    case WM_DELETEITEM:
        return TRUE;
    case WM_COMMAND:
        // The notification code in the high word is kept, while id and window handle become this
        // control's, so the parent never sees the inner combo.
        if ((HWND)lParam == x.hwndCombo && GetParent(hwnd))
            return SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), HIWORD(wParam)),
                                (LPARAM)hwnd);
        return 0;
    case WM_GETTEXT: {
        int nSel = x.hwndCombo ? (int)SendMessageA(x.hwndCombo, CB_GETCURSEL, 0, 0) : -1;
        if (!wParam || !lParam)
            return 0;
        std::string t = nSel >= 0 && nSel < Count(x) ? x.items[(size_t)nSel].text : "";
        // wParam counts the terminator: with wParam 4, "abcdef" is cut to "abc" and 3 is returned.
        size_t n = std::min<size_t>(t.size(), wParam - 1);
        memcpy((char*)lParam, t.data(), n);
        ((char*)lParam)[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH: {
        int nSel = x.hwndCombo ? (int)SendMessageA(x.hwndCombo, CB_GETCURSEL, 0, 0) : -1;
        return nSel >= 0 && nSel < Count(x) ? (LRESULT)x.items[(size_t)nSel].text.size() : 0;
    }
    case CBEM_INSERTITEMA: {
        const COMBOBOXEXITEMA* p = (const COMBOBOXEXITEMA*)lParam;
        if (!p || !x.hwndCombo)
            return -1;
        int i = (int)p->iItem;
        // Any index outside the list appends: with three rows, -1 and 7 both become 3.
        if (i < 0 || i > Count(x))
            i = Count(x);
        ExItem it;
        Apply(it, *p);
        // Goes in before the child's string, so that the row can already be drawn if the child
        // repaints at once.
        x.items.insert(x.items.begin() + i, it);
        SendMessageA(x.hwndCombo, CB_INSERTSTRING, (WPARAM)i, (LPARAM)it.text.c_str());
        NotifyItem(hwnd, CBEN_INSERTITEM, it, i);
        return i;
    }
    case CBEM_SETITEMA: case CBEM_GETITEMA: {
        COMBOBOXEXITEMA* p = (COMBOBOXEXITEMA*)lParam;
        if (!p)
            return FALSE;
        int i = (int)p->iItem;
        if (i == -1 && x.hwndCombo)   // the item in the field
            i = (int)SendMessageA(x.hwndCombo, CB_GETCURSEL, 0, 0);
        if (i < 0 || i >= Count(x))
            return FALSE;
        ExItem& it = x.items[(size_t)i];
        if (msg == CBEM_SETITEMA) {
            Apply(it, *p);
            if (p->mask & CBEIF_TEXT) {   // the child keeps the texts for its type-ahead
                // The string can only be replaced by deleting and reinserting it, and deleting the
                // selected row clears the selection. It is saved here and set again afterwards; -1
                // restores "none".
                int nSel = (int)SendMessageA(x.hwndCombo, CB_GETCURSEL, 0, 0);
                SendMessageA(x.hwndCombo, CB_DELETESTRING, (WPARAM)i, 0);
                SendMessageA(x.hwndCombo, CB_INSERTSTRING, (WPARAM)i, (LPARAM)it.text.c_str());
                SendMessageA(x.hwndCombo, CB_SETCURSEL, (WPARAM)nSel, 0);
            }
            InvalidateRect(x.hwndCombo, nullptr, TRUE);
            return TRUE;
        }
        if ((p->mask & CBEIF_TEXT) && p->pszText && p->cchTextMax > 0) {
            // cchTextMax includes the terminator, so 5 gives at most four characters.
            size_t n = std::min(it.text.size(), (size_t)p->cchTextMax - 1);
            memcpy(p->pszText, it.text.data(), n);
            p->pszText[n] = 0;
        }
        if (p->mask & CBEIF_IMAGE)
            p->iImage = it.nImage;
        if (p->mask & CBEIF_SELECTEDIMAGE)
            p->iSelectedImage = it.nSelImage;
        if (p->mask & CBEIF_OVERLAY)
            p->iOverlay = it.nOverlay;
        if (p->mask & CBEIF_INDENT)
            p->iIndent = it.nIndent;
        if (p->mask & CBEIF_LPARAM)
            p->lParam = it.lParam;
        return TRUE;
    }
    case CBEM_SETIMAGELIST: {
        HIMAGELIST hOld = x.himl;
        x.himl = (HIMAGELIST)lParam;
        Remeasure(hwnd, x);
        InvalidateRect(x.hwndCombo, nullptr, TRUE);
        return (LRESULT)hOld;
    }
    case CBEM_GETIMAGELIST:
        return (LRESULT)x.himl;
    case CBEM_GETCOMBOCONTROL:
        return (LRESULT)x.hwndCombo;
    case CBEM_GETEDITCONTROL:
        return 0;   // a drop-down list has no edit
    case CBEM_SETEXTENDEDSTYLE: case CBEM_SETEXSTYLE: case CBEM_GETEXTENDEDSTYLE: case CBEM_HASEDITCHANGED:
        return 0;
    case CB_DELETESTRING: {
        int i = (int)wParam;
        if (i < 0 || i >= Count(x))
            return CB_ERR;
        // Copied because the parent is told only after the row has gone from both lists.
        ExItem it = x.items[(size_t)i];
        x.items.erase(x.items.begin() + i);
        LRESULT r = SendMessageA(x.hwndCombo, CB_DELETESTRING, wParam, 0);
        NotifyItem(hwnd, CBEN_DELETEITEM, it, i);
        return r;
    }
    case CB_RESETCONTENT:
        // Removes from the end, so Count after the pop is the index of the removed row: three rows
        // report 2, 1, 0. The child is cleared last; until then it may name a selection past the
        // end, for which WM_GETTEXT gives an empty text.
        while (!x.items.empty()) {
            ExItem it = x.items.back();
            x.items.pop_back();
            NotifyItem(hwnd, CBEN_DELETEITEM, it, Count(x));
        }
        return SendMessageA(x.hwndCombo, CB_RESETCONTENT, 0, 0);
    case CB_GETLBTEXT:
        if ((int)wParam < 0 || (int)wParam >= Count(x) || !lParam)
            return CB_ERR;
        // No buffer size comes with this message: the caller must provide CB_GETLBTEXTLEN plus one
        // bytes.
        memcpy((char*)lParam, x.items[(size_t)wParam].text.c_str(), x.items[(size_t)wParam].text.size() + 1);
        return (LRESULT)x.items[(size_t)wParam].text.size();
    case CB_GETLBTEXTLEN:
        if ((int)wParam < 0 || (int)wParam >= Count(x))
            return CB_ERR;
        return (LRESULT)x.items[(size_t)wParam].text.size();
    case CB_GETITEMDATA:
        if ((int)wParam < 0 || (int)wParam >= Count(x))
            return CB_ERR;
        // The row's value serves as its item data, so a stored -1 looks the same as CB_ERR.
        return x.items[(size_t)wParam].lParam;
    case CB_SETITEMDATA:
        if ((int)wParam < 0 || (int)wParam >= Count(x))
            return CB_ERR;
        x.items[(size_t)wParam].lParam = lParam;
        return TRUE;
    case CB_FINDSTRINGEXACT: case CB_FINDSTRING: {
        if (!lParam)
            return CB_ERR;
        int n = Count(x);
        for (int k = 1; k <= n; k++) {
            // Starts after wParam and wraps round, testing wParam itself last. With three rows, -1
            // gives 0, 1, 2 and 1 gives 2, 0, 1. An empty list never enters the loop, so there is
            // no division by zero.
            int i = ((int)wParam + k + n) % n;
            const std::string& t = x.items[(size_t)i].text;
            if (msg == CB_FINDSTRINGEXACT ? strcasecmp(t.c_str(), (LPCSTR)lParam) == 0
                                          : strncasecmp(t.c_str(), (LPCSTR)lParam, strlen((LPCSTR)lParam)) == 0)
                return i;
        }
        return CB_ERR;
    }
    case CB_ADDSTRING: case CB_INSERTSTRING: {
        COMBOBOXEXITEMA cbei = {};
        cbei.mask = CBEIF_TEXT;
        cbei.iItem = msg == CB_ADDSTRING ? -1 : (INT_PTR)wParam;
        cbei.pszText = (LPSTR)lParam;
        // Goes through the insert message, so that items, child and parent notification are all
        // handled in one place.
        return SendMessageA(hwnd, CBEM_INSERTITEMA, 0, (LPARAM)&cbei);
    }
    }
    // Passes the remaining combo messages, such as CB_SETCURSEL and CB_SHOWDROPDOWN, to the child.
    // Those answered in the switch have already returned.
    if (msg >= CB_GETEDITSEL && msg <= CB_SETDROPPEDWIDTH && x.hwndCombo)
        return SendMessageA(x.hwndCombo, msg, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterComboBoxExClass()
{
    RegisterControlClass(WC_COMBOBOXEXA, ComboExProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

} // namespace ctl

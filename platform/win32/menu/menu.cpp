// Menus: the items of popup menus, and TrackPopupMenu. The host answers a menu a test queued an
// answer for; otherwise the menu is shown in a popup window of its own ("#32768") and a modal
// loop takes the mouse and the keys until an item is chosen or the menu is dismissed.
#include "../controls/ctl_common.h"

#include <host.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct MenuItem {
    UINT fType = MFT_STRING;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    std::string text;
    bool bText = false;             // a string was given (an empty one counts, a null pointer not)
    ULONG_PTR dwItemData = 0;
    HBITMAP hbmpItem = nullptr;
    HBITMAP hbmpChecked = nullptr;     // MIIM_CHECKMARKS: kept and given back, not drawn
    HBITMAP hbmpUnchecked = nullptr;
};

struct Menu {
    std::vector<MenuItem> items;
};

struct Menus {
    std::map<HMENU, std::unique_ptr<Menu>> menus;
    uintptr_t nNext = 0x30010;      // never reused, so a stale handle is found out
};

Menus& All()
{
    static Menus* p = new Menus;
    return *p;
}

Menu* Lookup(HMENU h)
{
    auto it = All().menus.find(h);
    return it == All().menus.end() ? nullptr : it->second.get();
}

Menu* Find(HMENU h)
{
    Menu* m = Lookup(h);
    if (!m)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

HMENU NewMenu()
{
    HMENU h = (HMENU)All().nNext;
    All().nNext += 4;
    All().menus[h] = std::make_unique<Menu>();
    return h;
}

// A menu tree holds at most this many levels: a menu and 30 levels of submenus below it.
const int kMaxLevels = 31;

// The items of the menu in order, each submenu searched where it stands: the first command item
// with the id wins; a submenu's own item with the id (its handle, unless set otherwise) only when
// nothing after it in its menu has the id.
bool FindCommand(HMENU hMenu, UINT uId, Menu** ppMenu, int* pnIndex, int nDepth)
{
    Menu* m = Lookup(hMenu);
    if (!m || nDepth >= kMaxLevels)
        return false;
    int nPopup = -1;
    for (size_t i = 0; i < m->items.size(); i++) {
        const MenuItem& it = m->items[i];
        if (it.hSubMenu) {
            if (FindCommand(it.hSubMenu, uId, ppMenu, pnIndex, nDepth + 1))
                return true;
            if (it.wID == uId && nPopup < 0)
                nPopup = (int)i;
        } else if (!(it.fType & MFT_SEPARATOR) && it.wID == uId) {
            *ppMenu = m;
            *pnIndex = (int)i;
            return true;
        }
    }
    if (nPopup < 0)
        return false;
    *ppMenu = m;
    *pnIndex = nPopup;
    return true;
}

// The menu and index of an item, by position or by command (searching submenus too).
bool Locate(HMENU hMenu, UINT uItem, bool bByPos, Menu** ppMenu, int* pnIndex)
{
    Menu* m = Find(hMenu);
    if (!m)
        return false;
    if (!bByPos)
        return FindCommand(hMenu, uItem, ppMenu, pnIndex, 0);
    if (uItem >= m->items.size())
        return false;
    *ppMenu = m;
    *pnIndex = (int)uItem;
    return true;
}

// The levels of a menu tree (1 for a menu without submenus).
int Levels(HMENU h, int nDepth)
{
    Menu* m = Lookup(h);
    int n = 0;
    for (size_t i = 0; m && nDepth < kMaxLevels && i < m->items.size(); i++)
        if (m->items[i].hSubMenu)
            n = std::max(n, Levels(m->items[i].hSubMenu, nDepth + 1));
    return m ? n + 1 : 0;
}

bool Holds(HMENU hTree, const Menu* pMenu, int nDepth)
{
    Menu* m = Lookup(hTree);
    if (!m || m == pMenu)
        return m != nullptr;
    for (size_t i = 0; nDepth < kMaxLevels && i < m->items.size(); i++)
        if (m->items[i].hSubMenu && Holds(m->items[i].hSubMenu, pMenu, nDepth + 1))
            return true;
    return false;
}

// A menu may not hold itself, directly or below, nor grow a tree deeper than the limit.
bool CanHold(const Menu* pHolder, HMENU hSub)
{
    return !Holds(hSub, pHolder, 0) && Levels(hSub, 0) < kMaxLevels;
}

void SetText(MenuItem& it, LPCSTR psz)
{
    it.bText = psz != nullptr;
    it.text = psz ? psz : "";
}

// An item with neither a string nor a bitmap, and not drawn by its owner, is a separator.
void Settle(MenuItem& it)
{
    if (!it.bText && !it.hbmpItem && !(it.fType & (MFT_OWNERDRAW | MFT_BITMAP)))
        it.fType |= MFT_SEPARATOR;
}

// An item from the flags of AppendMenu/InsertMenu/ModifyMenu (MF_DEFAULT is not taken: only
// SetMenuDefaultItem and MFS_DEFAULT make the default item). A submenu item's command is its
// handle. A popup whose handle is no menu is a plain command item with that number, as on
// Windows, which reports the bad handle but succeeds.
void MakeItem(UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem, MenuItem* pItem)
{
    MenuItem it;
    it.fType = uFlags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    it.fState = uFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
    it.wID = (UINT)uIDNewItem;
    if (uFlags & MF_POPUP) {
        if (Lookup((HMENU)uIDNewItem))
            it.hSubMenu = (HMENU)uIDNewItem;
        else
            SetLastError(ERROR_INVALID_MENU_HANDLE);
    }
    // An owner-drawn item's pointer is its data; a bitmap item's is its bitmap.
    if (uFlags & MF_OWNERDRAW)
        it.dwItemData = (ULONG_PTR)lpNewItem;
    else if (uFlags & MF_BITMAP)
        it.hbmpItem = (HBITMAP)lpNewItem;
    else if (!(uFlags & MF_SEPARATOR))
        SetText(it, lpNewItem);
    Settle(it);
    *pItem = it;
}

bool IsEnabledCommand(const MenuItem& it)
{
    return !it.hSubMenu && !(it.fType & MFT_SEPARATOR) && !(it.fState & (MF_GRAYED | MF_DISABLED));
}

// The command's item, anywhere in the menu or its submenus, when it can be chosen.
bool CanChoose(HMENU hMenu, UINT nId)
{
    Menu* m;
    int i;
    return Locate(hMenu, nId, false, &m, &i) && IsEnabledCommand(m->items[(size_t)i]);
}

UINT StateOf(const MenuItem& it)
{
    return it.fType | it.fState | (it.hSubMenu ? MF_POPUP : 0);
}

void Destroy(HMENU h, int nDepth)
{
    auto node = All().menus.find(h);
    if (node == All().menus.end() || nDepth >= kMaxLevels)
        return;
    std::unique_ptr<Menu> m = std::move(node->second);
    All().menus.erase(node);
    for (const MenuItem& it : m->items)
        if (it.hSubMenu)
            Destroy(it.hSubMenu, nDepth + 1);
}

// ---- the popup window ------------------------------------------------------------------------------

const char kPopupClass[] = "#32768";
const int kBorder = 3, kCheckMargin = 18, kRightMargin = 20, kSeparatorHeight = 9;

struct Tracker {
    HMENU hMenu = nullptr;
    HWND hwndOwner = nullptr;
    HWND hwndPopup = nullptr;
    UINT uFlags = 0;
    int nHot = -1;
    bool bDone = false;
    UINT nResult = 0;
    std::vector<RECT> rects;         // the items, in the popup's client coordinates
};

Tracker* g_pTracker = nullptr;

HFONT MenuFont() { return (HFONT)GetStockObject(DEFAULT_GUI_FONT); }

// Lays the items out one under the other; gives the client size.
SIZE Layout(const Menu& m, std::vector<RECT>* pRects)
{
    HDC hdc = GetDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, MenuFont());
    TEXTMETRICA tm = {};
    GetTextMetricsA(hdc, &tm);
    int cyItem = tm.tmHeight + 6, cxText = 0;
    for (const MenuItem& it : m.items) {
        RECT rc = {0, 0, 0, 0};
        DrawTextA(hdc, it.text.c_str(), (int)it.text.size(), &rc, DT_SINGLELINE | DT_CALCRECT);
        cxText = std::max(cxText, (int)(rc.right - rc.left));
    }
    SelectObject(hdc, hOld);
    ReleaseDC(nullptr, hdc);
    int cx = kCheckMargin + cxText + kRightMargin, y = 0;
    pRects->clear();
    for (const MenuItem& it : m.items) {
        int cy = (it.fType & MFT_SEPARATOR) ? kSeparatorHeight : cyItem;
        pRects->push_back(RECT{0, y, cx, y + cy});
        y += cy;
    }
    return SIZE{cx, y};
}

void DrawCheck(HDC hdc, int x, int y, COLORREF cr)
{
    for (int i = 0; i < 7; i++) {
        int y0 = i <= 2 ? i + 2 : 6 - i;
        RECT rc = {x + i, y + y0, x + i + 1, y + y0 + 3};
        ctl::FillSolid(hdc, rc, cr);
    }
}

void PaintPopup(HWND hwnd, HDC hdc, const Tracker& t)
{
    Menu* m = Find(t.hMenu);
    RECT rcClient;
    GetClientRect(hwnd, &rcClient);
    ctl::FillSolid(hdc, rcClient, GetSysColor(COLOR_MENU));
    if (!m)
        return;
    HGDIOBJ hOld = SelectObject(hdc, MenuFont());
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < m->items.size() && i < t.rects.size(); i++) {
        const MenuItem& it = m->items[i];
        RECT rc = t.rects[i];
        if (it.fType & MFT_SEPARATOR) {
            int y = (rc.top + rc.bottom) / 2 - 1;
            ctl::FillSolid(hdc, RECT{rc.left + 1, y, rc.right - 1, y + 1}, GetSysColor(COLOR_BTNSHADOW));
            ctl::FillSolid(hdc, RECT{rc.left + 1, y + 1, rc.right - 1, y + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool bHot = (int)i == t.nHot, bGray = (it.fState & (MF_GRAYED | MF_DISABLED)) != 0;
        if (bHot)
            ctl::FillSolid(hdc, rc, GetSysColor(COLOR_HIGHLIGHT));
        COLORREF cr = bGray ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(bHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        SetTextColor(hdc, cr);
        if (it.fState & MF_CHECKED)
            DrawCheck(hdc, rc.left + 6, (rc.top + rc.bottom) / 2 - 4, cr);
        RECT rcText = {rc.left + kCheckMargin, rc.top, rc.right - kRightMargin, rc.bottom};
        DrawTextA(hdc, it.text.c_str(), (int)it.text.size(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (it.hSubMenu) {   // a small solid arrow to the right
            int x = rc.right - 12, yc = (rc.top + rc.bottom) / 2;
            for (int k = 0; k < 4; k++)
                ctl::FillSolid(hdc, RECT{x + k, yc - 3 + k, x + k + 1, yc + 4 - k}, cr);
        }
    }
    SelectObject(hdc, hOld);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (g_pTracker && g_pTracker->hwndPopup == hwnd)
            PaintPopup(hwnd, hdc, *g_pTracker);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT: {
        HDC hdc = GetWindowDC(hwnd);
        RECT rc;
        GetWindowRect(hwnd, &rc);
        OffsetRect(&rc, -rc.left, -rc.top);
        ctl::DrawButtonFace(hdc, rc, false);
        ReleaseDC(hwnd, hdc);
        return 0;
    }
    case WM_NCCALCSIZE: {
        RECT* prc = (RECT*)lParam;
        InflateRect(prc, -kBorder, -kBorder);
        if (prc->right < prc->left)   // not sized yet: no client area rather than an inverted one
            prc->right = prc->left;
        if (prc->bottom < prc->top)
            prc->bottom = prc->top;
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterPopupClass()
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(nullptr, kPopupClass, &wc))
        return;
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = PopupProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    RegisterClassA(&wc);
}

void Notify(const Tracker& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!(t.uFlags & TPM_NONOTIFY) && IsWindow(t.hwndOwner))
        SendMessageA(t.hwndOwner, msg, wParam, lParam);
}

void SetHot(Tracker& t, int nHot)
{
    if (nHot == t.nHot)
        return;
    t.nHot = nHot;
    InvalidateRect(t.hwndPopup, nullptr, FALSE);
    Menu* m = Find(t.hMenu);
    if (m && nHot >= 0) {
        const MenuItem& it = m->items[(size_t)nHot];
        UINT id = it.hSubMenu ? (UINT)nHot : it.wID;
        Notify(t, WM_MENUSELECT, MAKEWPARAM(id, StateOf(it) | MF_HILITE), (LPARAM)t.hMenu);
    }
}

int ItemAt(const Tracker& t, POINT ptClient)
{
    Menu* m = Find(t.hMenu);
    for (size_t i = 0; m && i < t.rects.size(); i++)
        if (PtInRect(&t.rects[i], ptClient))
            return (m->items[i].fType & MFT_SEPARATOR) ? -1 : (int)i;
    return -1;
}

void Choose(Tracker& t, int nItem)
{
    Menu* m = Find(t.hMenu);
    if (!m || nItem < 0 || !IsEnabledCommand(m->items[(size_t)nItem]))
        return;
    t.nResult = m->items[(size_t)nItem].wID;
    t.bDone = true;
}

// Up or down to the next item that is not a separator, round the end.
void Step(Tracker& t, int nDir)
{
    Menu* m = Find(t.hMenu);
    int n = m ? (int)m->items.size() : 0;
    int i = t.nHot;
    for (int k = 0; k < n; k++) {
        i = i < 0 ? (nDir > 0 ? 0 : n - 1) : (i + nDir + n) % n;
        if (!(m->items[(size_t)i].fType & MFT_SEPARATOR)) {
            SetHot(t, i);
            return;
        }
    }
}

// A mnemonic: the one item with it is chosen; with several, the next of them becomes hot.
void Mnemonic(Tracker& t, char ch)
{
    Menu* m = Find(t.hMenu);
    if (!m)
        return;
    std::vector<int> hits;
    for (size_t i = 0; i < m->items.size(); i++) {
        const std::string& s = m->items[i].text;
        for (size_t k = 0; k + 1 < s.size(); k++) {
            if (s[k] != '&')
                continue;
            if (s[k + 1] == '&') {
                k++;
                continue;
            }
            if (std::toupper((unsigned char)s[k + 1]) == std::toupper((unsigned char)ch))
                hits.push_back((int)i);
            break;
        }
    }
    if (hits.size() == 1) {
        SetHot(t, hits[0]);
        Choose(t, hits[0]);
    } else if (!hits.empty()) {
        int next = hits[0];
        for (int h : hits)
            if (h > t.nHot) {
                next = h;
                break;
            }
        SetHot(t, next);
    }
}

bool IsMouseMessage(UINT msg)
{
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

// The menu loop: input goes to the menu, everything else is dispatched.
void RunMenuLoop(Tracker& t)
{
    SetCapture(t.hwndPopup);
    MSG msg;
    while (!t.bDone) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (IsMouseMessage(msg.message)) {
            POINT pt = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)
                ScreenToClient(t.hwndPopup, &pt);
            else if (msg.hwnd != t.hwndPopup) {
                ClientToScreen(msg.hwnd, &pt);
                ScreenToClient(t.hwndPopup, &pt);
            }
            RECT rcClient;
            GetClientRect(t.hwndPopup, &rcClient);
            bool bInside = PtInRect(&rcClient, pt) != FALSE;
            int nItem = bInside ? ItemAt(t, pt) : -1;
            bool bRight = (t.uFlags & TPM_RIGHTBUTTON) != 0;
            switch (msg.message) {
            case WM_MOUSEMOVE: case WM_NCMOUSEMOVE:
                if (bInside)
                    SetHot(t, nItem);
                break;
            case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
            case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
            case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN:
                if (!bInside)
                    t.bDone = true;   // a click outside dismisses the menu, and is used up
                else
                    SetHot(t, nItem);
                break;
            case WM_LBUTTONUP: case WM_RBUTTONUP:
                if (bInside && (msg.message == WM_LBUTTONUP || bRight))
                    Choose(t, nItem);
                break;
            }
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
            case VK_UP: Step(t, -1); break;
            case VK_DOWN: Step(t, 1); break;
            case VK_HOME: t.nHot = -1; Step(t, 1); break;
            case VK_END: t.nHot = -1; Step(t, -1); break;
            case VK_RETURN: Choose(t, t.nHot); break;
            case VK_ESCAPE: case VK_MENU: case VK_F10: t.bDone = true; break;
            default: TranslateMessage(&msg); break;
            }
            continue;
        }
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            if (msg.wParam > ' ')
                Mnemonic(t, (char)msg.wParam);
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (GetCapture() == t.hwndPopup)
        ReleaseCapture();
}

// Where the popup goes for the alignment flags, kept on the screen.
POINT Place(UINT uFlags, int x, int y, SIZE size)
{
    if (uFlags & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (uFlags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    if (uFlags & TPM_BOTTOMALIGN)
        y -= size.cy;
    else if (uFlags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    if (x + size.cx > cxScreen)
        x = cxScreen - size.cx;
    if (y + size.cy > cyScreen)
        y = cyScreen - size.cy;
    return POINT{std::max(x, 0), std::max(y, 0)};
}

void ShowAndTrack(Tracker& t, int x, int y)
{
    RegisterPopupClass();
    Menu* m = Find(t.hMenu);
    SIZE size = Layout(*m, &t.rects);
    size.cx += 2 * kBorder;
    size.cy += 2 * kBorder;
    POINT pt = Place(t.uFlags, x, y, size);
    // WS_BORDER asks for WM_NCPAINT; the popup draws its own raised frame there.
    t.hwndPopup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP | WS_BORDER, pt.x, pt.y, size.cx,
                                  size.cy, t.hwndOwner, nullptr, nullptr, nullptr);
    if (!t.hwndPopup)
        return;
    ShowWindow(t.hwndPopup, SW_SHOWNA);
    UpdateWindow(t.hwndPopup);
    RunMenuLoop(t);
    DestroyWindow(t.hwndPopup);
    t.hwndPopup = nullptr;
}

host::MenuRecord RecordOf(const Menu& m, int x, int y, UINT uFlags)
{
    host::MenuRecord r;
    r.x = x;
    r.y = y;
    r.uFlags = uFlags;
    r.nAnswer = 0;
    for (const MenuItem& it : m.items)
        r.items.push_back(host::MenuItemRecord{it.hSubMenu ? 0u : it.wID, it.text, StateOf(it)});
    return r;
}

std::string Describe(const Menu& m)
{
    std::string s;
    for (const MenuItem& it : m.items) {
        if (it.fType & MFT_SEPARATOR)
            continue;
        s += (s.empty() ? "" : ", ") + ("\"" + it.text + "\"") + (it.hSubMenu ? "" : " " + std::to_string(it.wID));
    }
    return s;
}

} // namespace

HMENU WINAPI CreateMenu(void) { return NewMenu(); }
HMENU WINAPI CreatePopupMenu(void) { return NewMenu(); }

BOOL WINAPI DestroyMenu(HMENU hMenu)
{
    if (!Find(hMenu))
        return FALSE;
    Destroy(hMenu, 0);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu)
{
    if (All().menus.count(hMenu))
        return TRUE;
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
}

namespace {

// The bitmaps 1 to 6 stand for the buttons of a maximised MDI child in its frame's menu bar (its
// system menu, restore, minimise and close, enabled or greyed): they stay at the bar's end.
bool IsMdiButton(const MenuItem& it)
{
    return (UINT_PTR)it.hbmpItem >= 1 && (UINT_PTR)it.hbmpItem <= 6;
}

// Puts an item before a position (past the end, or -1, appends) or before a command's item, in
// whichever menu holds it (an unknown command appends); never after the MDI buttons at the end.
// A submenu that would hold its own menu or go too deep is refused.
bool InsertItem(HMENU hMenu, Menu* m, UINT uItem, bool bByPos, const MenuItem& it)
{
    size_t nAt = m->items.size();
    if (bByPos) {
        if (uItem < nAt)
            nAt = uItem;
    } else {
        Menu* pIn;
        int i;
        if (FindCommand(hMenu, uItem, &pIn, &i, 0)) {
            m = pIn;
            nAt = (size_t)i;
        }
    }
    if (it.hSubMenu && !CanHold(m, it.hSubMenu))
        return false;
    while (nAt > 0 && IsMdiButton(m->items[nAt - 1]))
        nAt--;
    m->items.insert(m->items.begin() + (ptrdiff_t)nAt, it);
    return true;
}

// Windows answers TRUE for SC_TASKLIST by command on any menu, though no item has it.
bool IsTaskList(HMENU hMenu, UINT uItem, bool bByPos)
{
    return !bByPos && uItem == SC_TASKLIST && Lookup(hMenu);
}

} // namespace

BOOL WINAPI InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    Menu* m = Find(hMenu);
    if (!m)
        return FALSE;
    MenuItem it;
    MakeItem(uFlags, uIDNewItem, lpNewItem, &it);
    return InsertItem(hMenu, m, uPosition, (uFlags & MF_BYPOSITION) != 0, it);
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return InsertMenuA(hMenu, (UINT)-1, (uFlags & ~MF_BYCOMMAND) | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL WINAPI ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    Menu* m;
    int i;
    bool bByPos = (uFlags & MF_BYPOSITION) != 0;
    if (!Locate(hMnu, uPosition, bByPos, &m, &i))
        return IsTaskList(hMnu, uPosition, bByPos) ? TRUE : FALSE;
    MenuItem it;
    MakeItem(uFlags, uIDNewItem, lpNewItem, &it);
    if (it.hSubMenu && !CanHold(m, it.hSubMenu))
        return FALSE;
    MenuItem& old = m->items[(size_t)i];
    if (uFlags & MF_OWNERDRAW) {   // an owner-drawn item keeps its string and bitmap
        it.text = old.text;
        it.bText = old.bText;
        it.hbmpItem = old.hbmpItem;
    }
    if (old.hSubMenu && old.hSubMenu != it.hSubMenu)
        Destroy(old.hSubMenu, 0);
    old = it;
    return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    Menu* m;
    int i;
    if (!Locate(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &m, &i))
        return FALSE;
    m->items.erase(m->items.begin() + i);
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    Menu* m;
    int i;
    if (!Locate(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &m, &i))
        return FALSE;
    HMENU hSub = m->items[(size_t)i].hSubMenu;
    m->items.erase(m->items.begin() + i);
    if (hSub)
        Destroy(hSub, 0);
    return TRUE;
}

int WINAPI GetMenuItemCount(HMENU hMenu)
{
    Menu* m = Find(hMenu);
    return m ? (int)m->items.size() : -1;
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos)
{
    Menu* m = Find(hMenu);
    if (!m || nPos < 0 || (size_t)nPos >= m->items.size() || m->items[(size_t)nPos].hSubMenu)
        return (UINT)-1;
    return m->items[(size_t)nPos].wID;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    Menu* m;
    int i;
    if (!Locate(hMenu, uId, (uFlags & MF_BYPOSITION) != 0, &m, &i))
        return (UINT)-1;
    const MenuItem& it = m->items[(size_t)i];
    UINT u = StateOf(it) & 0xFF;
    if (it.hSubMenu) {   // a submenu gives its item count in the high byte
        Menu* sub = Find(it.hSubMenu);
        u |= (UINT)(sub ? sub->items.size() : 0) << 8;
    } else
        u = StateOf(it);
    return u;
}

int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags)
{
    Menu* m;
    int i;
    if (!Locate(hMenu, uIDItem, (flags & MF_BYPOSITION) != 0, &m, &i))
        return 0;
    const std::string& s = m->items[(size_t)i].text;
    if (!lpString || cchMax <= 0)
        return (int)s.size();
    int n = std::min((int)s.size(), cchMax - 1);
    memcpy(lpString, s.data(), (size_t)n);
    lpString[n] = 0;
    return n;
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos)
{
    Menu* m = Find(hMenu);
    if (!m || nPos < 0 || (size_t)nPos >= m->items.size())
        return nullptr;
    return m->items[(size_t)nPos].hSubMenu;
}

UINT WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    Menu* m;
    int i;
    if (!Locate(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0, &m, &i))
        return (UINT)-1;
    MenuItem& it = m->items[(size_t)i];
    UINT uOld = it.fState & (MF_GRAYED | MF_DISABLED);
    it.fState = (it.fState & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return uOld;
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    Menu* m;
    int i;
    if (!Locate(hMenu, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0, &m, &i))
        return (DWORD)-1;
    MenuItem& it = m->items[(size_t)i];
    DWORD dwOld = it.fState & MF_CHECKED;
    it.fState = (it.fState & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return dwOld;
}

BOOL WINAPI SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos)
{
    Menu* m = Find(hMenu);
    if (!m)
        return FALSE;
    Menu* pIn = nullptr;
    int nAt = -1;
    if (uItem != (UINT)-1 && (!Locate(hMenu, uItem, fByPos != 0, &pIn, &nAt) || pIn != m))
        return FALSE;
    for (size_t i = 0; i < m->items.size(); i++)
        m->items[i].fState = ((int)i == nAt) ? (m->items[i].fState | MF_DEFAULT) : (m->items[i].fState & ~MF_DEFAULT);
    return TRUE;
}

UINT WINAPI GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags)
{
    Menu* m = Find(hMenu);
    for (size_t i = 0; m && i < m->items.size(); i++) {
        const MenuItem& it = m->items[i];
        if (!(it.fState & MF_DEFAULT))
            continue;
        if ((it.fState & (MF_GRAYED | MF_DISABLED)) && !(gmdiFlags & GMDI_USEDISABLED))
            return (UINT)-1;
        if (it.hSubMenu && (gmdiFlags & GMDI_GOINTOPOPUPS)) {
            UINT u = GetMenuDefaultItem(it.hSubMenu, fByPos, gmdiFlags);
            if (u != (UINT)-1)
                return u;
        }
        return fByPos ? (UINT)i : it.wID;
    }
    return (UINT)-1;
}

namespace {

// A structure of the size before hbmpItem was added (Windows 95 and NT 4's) has no item bitmap:
// MIIM_BITMAP is neither read from it nor written into it.
bool HasItemBitmap(UINT cbSize) { return cbSize >= sizeof(MENUITEMINFOA); }

// What Windows refuses in a MENUITEMINFO before it looks at the menu: no structure, a size of
// neither form, MIIM_TYPE together with the masks that replace it, and (when setting) MFT_BITMAP
// through MIIM_FTYPE.
bool IsValidInfo(LPCMENUITEMINFOA lpmi, bool bSetting)
{
    const UINT kReplacesType = MIIM_STRING | MIIM_FTYPE | MIIM_BITMAP;
    if (lpmi && (lpmi->cbSize == sizeof(MENUITEMINFOA) || lpmi->cbSize == offsetof(MENUITEMINFOA, hbmpItem)) &&
        !((lpmi->fMask & MIIM_TYPE) && (lpmi->fMask & kReplacesType)) &&
        !(bSetting && (lpmi->fMask & MIIM_FTYPE) && (lpmi->fType & MFT_BITMAP)))
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// HBMMENU_CALLBACK (-1) and HBMMENU_SYSTEM to HBMMENU_POPUP_MINIMIZE (1 to 11) stand for bitmaps
// the system draws; an item with one of them stays a string item to MIIM_TYPE.
bool IsOwnBitmap(HBITMAP hbm)
{
    return (UINT_PTR)hbm > 11 && hbm != (HBITMAP)(INT_PTR)-1;
}

// Applies the fields a MENUITEMINFO's mask names, to an item of the menu pHolder.
bool ApplyInfo(const Menu* pHolder, MenuItem& it, LPCMENUITEMINFOA lpmi)
{
    UINT f = lpmi->fMask;
    if (f & MIIM_SUBMENU) {
        if (lpmi->hSubMenu && !Lookup(lpmi->hSubMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        if (lpmi->hSubMenu && !CanHold(pHolder, lpmi->hSubMenu))
            return false;
        it.hSubMenu = lpmi->hSubMenu;
    }
    if (f & MIIM_TYPE) {
        it.fType = lpmi->fType;
        // An item made owner-drawn keeps its string (dwTypeData is the owner's then); a separator
        // and a bitmap item have none.
        if (!(lpmi->fType & MFT_OWNERDRAW)) {
            bool bString = !(lpmi->fType & (MFT_SEPARATOR | MFT_BITMAP));
            SetText(it, bString ? lpmi->dwTypeData : nullptr);
        }
        // A bitmap item's dwTypeData is its bitmap; of one of the bitmaps the system draws only
        // the low word counts, as Windows reads it. Windows finds a bitmap of its own by the low
        // word alone; a handle here needs its high word too (the first bitmaps a program makes
        // have low words of 1 and up), so a bitmap's handle is kept whole.
        if (lpmi->fType & MFT_BITMAP) {
            UINT_PTR u = (UINT_PTR)lpmi->dwTypeData;
            DWORD dwError = GetLastError();
            bool bWhole = GetObjectType((HGDIOBJ)u) == OBJ_BITMAP || IsOwnBitmap((HBITMAP)(UINT_PTR)LOWORD(u));
            SetLastError(dwError);
            it.hbmpItem = (HBITMAP)(bWhole ? u : (UINT_PTR)LOWORD(u));
        }
    }
    if (f & MIIM_CHECKMARKS) {
        it.hbmpChecked = lpmi->hbmpChecked;
        it.hbmpUnchecked = lpmi->hbmpUnchecked;
    }
    if ((f & MIIM_BITMAP) && HasItemBitmap(lpmi->cbSize))
        it.hbmpItem = lpmi->hbmpItem;
    if (f & MIIM_FTYPE)
        it.fType = lpmi->fType;
    if (f & MIIM_STRING)
        SetText(it, lpmi->dwTypeData);
    if (f & MIIM_STATE)
        it.fState = lpmi->fState;
    if (f & MIIM_ID)
        it.wID = lpmi->wID;
    if (f & MIIM_DATA)
        it.dwItemData = lpmi->dwItemData;
    Settle(it);
    return true;
}

} // namespace

BOOL WINAPI InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi)
{
    Menu* m = Find(hmenu);
    MenuItem it;
    if (!m || !IsValidInfo(lpmi, true) || !ApplyInfo(m, it, lpmi))
        return FALSE;
    return InsertItem(hmenu, m, item, fByPosition != 0, it);
}

BOOL WINAPI GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii)
{
    Menu* m;
    int i;
    if (!IsValidInfo(lpmii, false) || !Locate(hmenu, item, fByPosition != 0, &m, &i))
        return FALSE;
    const MenuItem& it = m->items[(size_t)i];
    UINT f = lpmii->fMask;
    if (f & (MIIM_TYPE | MIIM_FTYPE))
        lpmii->fType = it.fType;
    if (f & MIIM_TYPE) {   // as Windows does, MIIM_TYPE also gives the item bitmap and no submenu
        if (HasItemBitmap(lpmii->cbSize))
            lpmii->hbmpItem = it.hbmpItem;
        lpmii->hSubMenu = nullptr;
    }
    if (f & MIIM_STATE)
        lpmii->fState = it.fState;
    if (f & MIIM_ID)
        lpmii->wID = it.wID;
    if (f & MIIM_SUBMENU)
        lpmii->hSubMenu = it.hSubMenu;
    if (f & MIIM_DATA)
        lpmii->dwItemData = it.dwItemData;
    if (f & MIIM_CHECKMARKS) {
        lpmii->hbmpChecked = it.hbmpChecked;
        lpmii->hbmpUnchecked = it.hbmpUnchecked;
    }
    // Asked through MIIM_TYPE, an item that is no string (a bitmap, a separator, owner-drawn) has
    // no text: dwTypeData is no buffer then and stays as it is.
    // An item with a bitmap is a bitmap item to MIIM_TYPE, its bitmap in dwTypeData (the length
    // of its text still given).
    // A string cut to the buffer gives the characters copied in cch; without a buffer, the length.
    bool bBitmap = (it.fType & MFT_BITMAP) || IsOwnBitmap(it.hbmpItem);
    bool bNoText = !(f & MIIM_STRING) && (bBitmap || (it.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)));
    if ((f & MIIM_BITMAP) && HasItemBitmap(lpmii->cbSize))
        lpmii->hbmpItem = it.hbmpItem;
    if ((f & MIIM_TYPE) && bBitmap) {
        lpmii->fType |= MFT_BITMAP;
        lpmii->dwTypeData = (LPSTR)it.hbmpItem;
    }
    if (!(f & (MIIM_TYPE | MIIM_STRING)))
        return TRUE;
    if (bNoText || !lpmii->dwTypeData || lpmii->cch == 0) {
        lpmii->cch = (UINT)it.text.size();
        return TRUE;
    }
    size_t n = std::min(it.text.size(), (size_t)lpmii->cch - 1);
    memcpy(lpmii->dwTypeData, it.text.data(), n);
    lpmii->dwTypeData[n] = 0;
    lpmii->cch = (UINT)n;
    return TRUE;
}

BOOL WINAPI SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii)
{
    Menu* m;
    int i;
    if (!IsValidInfo(lpmii, true))
        return FALSE;
    if (!Locate(hmenu, item, fByPositon != 0, &m, &i))
        return IsTaskList(hmenu, item, fByPositon != 0) ? TRUE : FALSE;
    return ApplyInfo(m, m->items[(size_t)i], lpmii) ? TRUE : FALSE;
}

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    Menu* m = Find(hMenu);
    if (!m)
        return FALSE;
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (g_pTracker) {   // one menu at a time
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    Tracker t;
    t.hMenu = hMenu;
    t.hwndOwner = hWnd;
    t.uFlags = uFlags;
    g_pTracker = &t;
    // A menu empty on entry still gets its (hidden) menu window before the loop is entered, and
    // the owner holds the capture while the menu is prepared, as on Windows.
    HWND hwndHidden = nullptr;
    if (m->items.empty()) {
        RegisterPopupClass();
        hwndHidden = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP | WS_BORDER, x, y, 0, 0,
                                     hWnd, nullptr, nullptr, nullptr);
    }
    Notify(t, WM_ENTERMENULOOP, TRUE, 0);
    if (hwndHidden && IsWindow(hWnd))
        SetCapture(hWnd);
    Notify(t, WM_INITMENU, (WPARAM)hMenu, 0);
    Notify(t, WM_INITMENUPOPUP, (WPARAM)hMenu, MAKELPARAM(0, FALSE));
    if (hwndHidden && GetCapture() == hWnd)
        ReleaseCapture();
    // A menu still empty (or destroyed by its owner) once prepared is not shown: nothing is
    // selected or chosen, and the call answers FALSE with or without TPM_RETURNCMD. Its window
    // goes after WM_EXITMENULOOP, and only then does the owner get WM_UNINITMENUPOPUP.
    if (!(m = Lookup(hMenu)) || m->items.empty()) {
        Notify(t, WM_EXITMENULOOP, TRUE, 0);
        if (hwndHidden)
            DestroyWindow(hwndHidden);
        if (m)
            Notify(t, WM_UNINITMENUPOPUP, (WPARAM)hMenu, 0);
        g_pTracker = nullptr;
        SetLastError(NO_ERROR);
        return FALSE;
    }
    if (hwndHidden)   // filled while prepared: it is shown in a window of its own
        DestroyWindow(hwndHidden);
    host::MenuRecord record = {};
    UINT nAnswer = 0;
    if (host::TakeMenuAnswer(&nAnswer)) {
        record = RecordOf(*m, x, y, uFlags);
        if (nAnswer && !CanChoose(hMenu, nAnswer)) {
            host::ReportFailure("menu answer " + std::to_string(nAnswer) + " is not an item that can be chosen: " +
                                Describe(*m));
            nAnswer = 0;
        }
        t.nResult = nAnswer;
    } else if (host::ScriptActive() || host::CurrentDisplay() != host::DisplayKind::Headless) {
        record = RecordOf(*m, x, y, uFlags);
        ShowAndTrack(t, x, y);
    } else {
        record = RecordOf(*m, x, y, uFlags);
        host::ReportFailure("popup menu with no answer queued: " + Describe(*m));
    }
    record.nAnswer = t.nResult;
    host::RecordMenu(record);
    Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(t, WM_UNINITMENUPOPUP, (WPARAM)hMenu, 0);
    Notify(t, WM_EXITMENULOOP, TRUE, 0);
    g_pTracker = nullptr;
    SetLastError(NO_ERROR);
    if (uFlags & TPM_RETURNCMD)
        return (BOOL)t.nResult;
    if (t.nResult)
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(t.nResult, 0), 0);
    return TRUE;
}

BOOL WINAPI EndMenu(void)
{
    if (!g_pTracker)
        return FALSE;
    g_pTracker->bDone = true;
    g_pTracker->nResult = 0;
    return TRUE;
}

/* answers_probe.c - what a real Win32 answers where the platform's answers were in doubt: a
 * measured single line's rectangle (drawtext), a child style window on the desktop (childdesk),
 * the messages the asynchronous calls refuse (posting), SetWindowText's answer (settext), a bitmap
 * menu item made owner-drawn (menu), what a new frame repaints (framechanged, framepaint,
 * createpaint), a held DC's clip region (helddc), region edges and shapes (regions, rgns), buffer
 * answers and file positions (buffers), drawing modes and offsets (modes), frame widths (adjust,
 * adjust2, minmax), system metrics (metrics), image lists and palettes (imagelists), and wild
 * pointers (getobject KIND WHERE, scrollwindowex WHICH: each may end the process, so each is a run
 * of its own). Not part of any comparison; run by hand, one part a run:
 *   x86_64-w64-mingw32-gcc -o answers_probe.exe tests/wine/answers_probe.c -lgdi32 -luser32 -lcomctl32
 *   xvfb-run -a -s "-screen 0 1024x768x24" wine answers_probe.exe posting
 * The answers are recorded in docs/decisions/ beside the rules they decided. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <stdlib.h>

// Runs small experiments on Win32 calls and prints their return values, last errors and resulting
// state as text; nothing is asserted. main picks an experiment by the first argument, and each one
// builds its own windows, device contexts or GDI objects. Where an experiment needs to see or
// steer messages, its window procedure shares file-level variables with it, set before a call and
// read after it, which works because the windows and the calls belong to one thread. A class must
// be registered through reg before a window of it is created, and pump empties the queue so that
// earlier painting does not blur the next measurement.
static LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
// The value settext_proc gives back for WM_SETTEXT; settext changes it before each SetWindowTextA.
static LRESULT settext_answer;
static LRESULT CALLBACK settext_proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // Returns without DefWindowProcA, so the caller's result depends on the chosen answer alone
    // and the text is not stored.
    if (m == WM_SETTEXT) return settext_answer;
    return DefWindowProcA(h, m, w, l);
}

// Registers a class under this module's instance. The result is not looked at, and a name already
// registered in the process is refused, so within one run a name has to stand for one procedure
// and style. The white brush gives the default WM_ERASEBKGND handling something to erase with.
static void reg(const char* name, UINT style, WNDPROC proc)
{
    WNDCLASSA c = {0};
    c.style = style; c.lpfnWndProc = proc; c.hInstance = GetModuleHandleA(0);
    c.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH); c.lpszClassName = name;
    c.hCursor = LoadCursorA(0, IDC_ARROW);
    RegisterClassA(&c);
}

// Dispatches until the queue is empty and does not wait for more. WM_PAINT keeps coming while a
// window has an update region, so the loop ends only because the window procedures here validate
// it, by BeginPaint or through DefWindowProcA.
static void pump(void) { MSG m; while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m); }

static void drawtext(void)
{
    HDC hdc = CreateCompatibleDC(0);
    // A negative height asks for a 16-pixel em, not a 16-pixel line, so the real line height is
    // printed below for reading the rectangles against.
    HFONT f = CreateFontA(-16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(hdc, f);
    TEXTMETRICA tm; GetTextMetricsA(hdc, &tm);
    printf("drawtext: line %ld\n", tm.tmHeight);
    UINT fl[3] = {DT_VCENTER, DT_BOTTOM, DT_TOP};
    const char* nm[3] = {"VCENTER", "BOTTOM", "TOP"};
    int tops[2] = {0, 10};
    for (int k = 0; k < 3; k++)
        for (int t = 0; t < 2; t++)
            for (int b = -2; b <= 6; b += 4) {
                // Built afresh in each pass because DT_CALCRECT makes DrawTextA write its result
                // into the rectangle.
                RECT rc = {0, tops[t], 0, tops[t] + b};
                int r = DrawTextA(hdc, "abc", -1, &rc, DT_CALCRECT | DT_SINGLELINE | fl[k]);
                printf("  %s top %d bottom %d -> ret %d rc %ld,%ld,%ld,%ld\n", nm[k], tops[t], tops[t] + b, r, rc.left, rc.top, rc.right, rc.bottom);
            }
    // The ordinary case for comparison: 90 units high, with room for the line.
    RECT rc = {10, 10, 100, 100};
    int r = DrawTextA(hdc, "abc", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    printf("  VCENTER 10,10,100,100 -> ret %d rc %ld,%ld,%ld,%ld\n", r, rc.left, rc.top, rc.right, rc.bottom);
    SetRect(&rc, 10, 10, 100, 100);
    r = DrawTextA(hdc, "", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    printf("  empty VCENTER 10,10,100,100 -> ret %d rc %ld,%ld,%ld,%ld\n", r, rc.left, rc.top, rc.right, rc.bottom);
    SetRect(&rc, 10, 10, 100, 100);
    r = DrawTextA(hdc, "abc", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_BOTTOM);
    printf("  BOTTOM 10,10,100,100 -> ret %d rc %ld,%ld,%ld,%ld\n", r, rc.left, rc.top, rc.right, rc.bottom);
    // Extents count only in a mode such as MM_ANISOTROPIC, so the mode is set first. Two logical
    // units then make one pixel vertically, and the rectangle from 10 to 100 covers 45 pixels
    // instead of 90.
    SetMapMode(hdc, MM_ANISOTROPIC); SetWindowExtEx(hdc, 1, 2, 0); SetViewportExtEx(hdc, 1, 1, 0);
    SetRect(&rc, 10, 10, 100, 100);
    r = DrawTextA(hdc, "abc", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    printf("  scaled y2 VCENTER 10,10,100,100 -> ret %d rc %ld,%ld,%ld,%ld\n", r, rc.left, rc.top, rc.right, rc.bottom);
}

static void childdesk(void)
{
    reg("p", 0, plain_proc);
    HWND d = GetDesktopWindow();
    DWORD styles[] = {WS_CHILD, WS_CHILD | WS_VISIBLE, WS_CHILD | WS_BORDER, WS_CHILD | WS_CLIPSIBLINGS};
    for (int i = 0; i < 4; i++) {
        HWND h = CreateWindowExA(0, "p", 0, styles[i], 0, 0, 10, 10, d, 0, 0, 0);
        // Prints the requested style beside the one the window ended up with, so bits added or
        // dropped at creation show. The parent is asked for in two ways because GetAncestor and
        // GetParent can answer differently for the same window.
        printf("childdesk: asked %08lx got %08lx parent==desk %d GetParent %p\n", styles[i], GetWindowLongA(h, GWL_STYLE), GetAncestor(h, GA_PARENT) == d, GetParent(h));
        // Replaces the whole style word, so a bit other than WS_CHILD in the next line is one the
        // system put back or kept.
        SetWindowLongA(h, GWL_STYLE, WS_CHILD);
        printf("   after SetWindowLong(WS_CHILD) %08lx\n", GetWindowLongA(h, GWL_STYLE));
        DestroyWindow(h);
    }
    // SetParent of a child onto the desktop
    HWND top = CreateWindowExA(0, "p", 0, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, 0);
    // A normal child of a popup comes first, so its style can be compared before and after
    // SetParent moves it onto the desktop.
    HWND ch = CreateWindowExA(0, "p", 0, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 0, 0, 0);
    printf("   child of popup %08lx\n", GetWindowLongA(ch, GWL_STYLE));
    SetParent(ch, d);
    printf("   after SetParent(desktop) %08lx\n", GetWindowLongA(ch, GWL_STYLE));
    DestroyWindow(ch); DestroyWindow(top);
    // Clipping: a WS_CHILD desktop window under a popup that overlaps it
    HWND low = CreateWindowExA(0, "p", 0, WS_CHILD | WS_VISIBLE, 100, 100, 100, 100, d, 0, 0, 0);
    // The popup spans 150 to 250 and the child window 100 to 200, so they share the square from
    // 150 to 200. In the child's coordinates that is 50 to 100: point 75,75 lies under the popup
    // and 25,25 is clear of it.
    HWND high = CreateWindowExA(WS_EX_TOPMOST, "p", 0, WS_POPUP | WS_VISIBLE, 150, 150, 100, 100, 0, 0, 0, 0);
    SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    pump();
    // The clip box is a bounding rectangle: with one corner covered, the visible L shape still has
    // the box 0,0,100,100. That is why the region type, the system region and two single points
    // are printed as well.
    HDC hdc = GetDC(low); RECT rc; int t = GetClipBox(hdc, &rc);
    printf("   low (WS_CHILD on desktop) under a popup: clip type %d box %ld,%ld,%ld,%ld\n", t, rc.left, rc.top, rc.right, rc.bottom);
    // SYSRGN asks for the visible region the system keeps for the DC, as opposed to a clip region
    // set by the program; r must exist beforehand, since the call fills it.
    HRGN r = CreateRectRgn(0,0,0,0); int n = GetRandomRgn(hdc, r, SYSRGN); int ty = GetRgnBox(r, &rc);
    printf("   sysrgn %d type %d box %ld,%ld,%ld,%ld\n", n, ty, rc.left, rc.top, rc.right, rc.bottom);
    printf("   PtVisible(75,75) %d PtVisible(25,25) %d\n", PtVisible(hdc, 75, 75), PtVisible(hdc, 25, 25));
    ReleaseDC(low, hdc);
    // and the other way: the popup under the child window
    SetWindowPos(low, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The popup was created topmost, and topmost windows stay above the others, so it gives up
    // that rank before it is sent to the bottom.
    SetWindowPos(high, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(high, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pump();
    hdc = GetDC(high);
    // The label 75,75 is in the child window's coordinates: 25,25 in the popup at 150,150 is
    // 175,175 on the screen, which is 75,75 in the window at 100,100. The point 0,0 is the popup's
    // own corner.
    printf("   popup under it: PtVisible(75,75) %d (0,0) %d, z: first top-level %s\n", PtVisible(hdc, 25, 25), PtVisible(hdc, 0, 0),
           GetTopWindow(0) == low ? "low" : "other");
    ReleaseDC(high, hdc);
    hdc = GetDC(low);
    printf("   low now: PtVisible(75,75) %d\n", PtVisible(hdc, 75, 75));
    ReleaseDC(low, hdc);
    DestroyWindow(low); DestroyWindow(high);
}

static void posting(void)
{
    reg("p", 0, plain_proc);
    HWND h = CreateWindowExA(0, "p", 0, WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, 0);
    char buf[16] = "x";
    printf("posting: refused messages (PostMessageA, lParam a pointer; then lParam 0; then thread; then notify)\n");
    // Goes through the message numbers below WM_USER (0x400), trying the same number in four ways.
    for (UINT m = 0; m < 0x400; m++) {
        // Cleared before each call, so a zero in the output means that the call itself set no
        // error.
        SetLastError(0);
        BOOL a = PostMessageA(h, m, 0, (LPARAM)buf);
        DWORD ea = GetLastError();
        SetLastError(0);
        BOOL z = PostMessageA(h, m, 0, 0);
        DWORD ez = GetLastError();
        SetLastError(0);
        // Posting to the thread involves no window, which separates refusals caused by the message
        // from those that depend on the target.
        BOOL t = PostThreadMessageA(GetCurrentThreadId(), m, 0, (LPARAM)buf);
        DWORD et = GetLastError();
        SetLastError(0);
        BOOL w1 = PostMessageA(h, m, (WPARAM)buf, 0);
        DWORD ew = GetLastError();
        // A line appears when at least one of the four calls refused; a number missing from the
        // output was accepted by all four.
        if (!a || !z || !t || !w1)
            printf("  %04x: ptr %d/%lu zero %d/%lu thread %d/%lu wptr %d/%lu\n", m, a, ea, z, ez, t, et, w1, ew);
        // The messages are taken off the queue but not dispatched: the range includes WM_DESTROY
        // and WM_CLOSE, whose handling could disturb the window the loop still uses. Emptying the
        // queue in each pass also keeps it from filling up.
        MSG msg; while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) ;
    }
    // The same call is made with WM_SETTEXT and then WM_USER, so a system message with a pointer
    // stands beside one the system attaches no meaning to.
    SetLastError(0);
    BOOL n = SendNotifyMessageA(h, WM_SETTEXT, 0, (LPARAM)buf);
    printf("  SendNotifyMessageA WM_SETTEXT %d err %lu\n", n, GetLastError());
    SetLastError(0);
    n = SendNotifyMessageA(h, WM_USER, 0, (LPARAM)buf);
    printf("  SendNotifyMessageA WM_USER %d err %lu\n", n, GetLastError());
    SetLastError(0);
    // Three posts that vary one parameter at a time: wParam 0x8000 with a pointer, the same wParam
    // with a zero lParam, then wParam 0x7 with the pointer again.
    n = PostMessageA(h, WM_DEVICECHANGE, 0x8000, (LPARAM)buf);
    printf("  WM_DEVICECHANGE 0x8000 %d err %lu\n", n, GetLastError());
    SetLastError(0);
    n = PostMessageA(h, WM_DEVICECHANGE, 0x8000, 0);
    printf("  WM_DEVICECHANGE 0x8000 lparam 0 %d err %lu\n", n, GetLastError());
    SetLastError(0);
    n = PostMessageA(h, WM_DEVICECHANGE, 0x7, (LPARAM)buf);
    printf("  WM_DEVICECHANGE 0x7 %d err %lu\n", n, GetLastError());
    SetLastError(0);
    // A null window makes PostMessageA post to the calling thread, while 0xdead below stands for a
    // handle that names no window.
    n = PostMessageA(0, WM_SETTEXT, 0, (LPARAM)buf);
    printf("  PostMessageA(NULL, WM_SETTEXT) %d err %lu\n", n, GetLastError());
    SetLastError(0);
    n = PostMessageA((HWND)0xdead, WM_SETTEXT, 0, (LPARAM)buf);
    printf("  PostMessageA(bad hwnd, WM_SETTEXT) %d err %lu\n", n, GetLastError());
    DestroyWindow(h);
}

static void settext(void)
{
    reg("s", 0, settext_proc);
    HWND h = CreateWindowExA(0, "s", 0, WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, 0);
    // Covers zero, the usual success value 1, negative answers and a positive value other than 1,
    // to show whether SetWindowTextA passes the answer on or reduces it to true or false.
    LRESULT answers[] = {0, 1, -1, -2, 2};
    for (int i = 0; i < 5; i++) {
        settext_answer = answers[i];
        // A marker instead of zero, so a call that leaves the last error alone can be told from
        // one that sets it to 0.
        SetLastError(0xdeadbeef);
        BOOL r = SetWindowTextA(h, "abc");
        printf("settext: proc answers %ld -> SetWindowTextA %d err %lx\n", (long)answers[i], r, GetLastError());
    }
    DestroyWindow(h);
}

static void menu(void)
{
    HMENU m = CreatePopupMenu();
    HBITMAP hbm = CreateBitmap(8, 8, 1, 1, 0);
    MENUITEMINFOA mi = {sizeof(mi)};
    // Under MIIM_TYPE a bitmap item carries its handle in dwTypeData, in the place where a string
    // item has its text pointer.
    mi.fMask = MIIM_TYPE; mi.fType = MFT_BITMAP; mi.dwTypeData = (LPSTR)hbm;
    InsertMenuItemA(m, 0, TRUE, &mi);
    MENUITEMINFOA s = {sizeof(s)};
    // The mask covers the type alone. The 0x1234 in dwTypeData is outside it, so finding that
    // value later would mean that the field was taken regardless of the mask.
    s.fMask = MIIM_FTYPE; s.fType = MFT_OWNERDRAW; s.dwTypeData = (LPSTR)0x1234;
    printf("menu: SetMenuItemInfoA(FTYPE ownerdraw) %d\n", SetMenuItemInfoA(m, 0, TRUE, &s));
    UINT masks[] = {MIIM_FTYPE, MIIM_TYPE, MIIM_BITMAP, MIIM_FTYPE | MIIM_BITMAP};
    for (int i = 0; i < 4; i++) {
        MENUITEMINFOA g = {sizeof(g)}; char b[80] = "zz";
        // The output fields start with known markers. After the call "buffer" means dwTypeData
        // still points at b, "hbm" that the bitmap handle replaced it, and "left" that hbmpItem
        // still holds 0x77.
        g.fMask = masks[i]; g.dwTypeData = b; g.cch = 80; g.hbmpItem = (HBITMAP)0x77;
        BOOL r = GetMenuItemInfoA(m, 0, TRUE, &g);
        printf("   mask %x: %d type %x data %s hbmp %s cch %u\n", masks[i], r, g.fType,
               g.dwTypeData == b ? "buffer" : g.dwTypeData == (LPSTR)hbm ? "hbm" : "other",
               g.hbmpItem == hbm ? "hbm" : g.hbmpItem == (HBITMAP)0x77 ? "left" : "other", g.cch);
    }
    // an item made owner-drawn from a string item with MIIM_TYPE + bitmap via MIIM_BITMAP
    MENUITEMINFOA a = {sizeof(a)};
    // These two flags let one item have both a text and a bitmap, which the older MIIM_TYPE cannot
    // express; the query below uses MIIM_TYPE to see which of the two it reports.
    a.fMask = MIIM_STRING | MIIM_BITMAP; a.dwTypeData = "text"; a.hbmpItem = hbm;
    InsertMenuItemA(m, 1, TRUE, &a);
    s.fMask = MIIM_FTYPE; s.fType = MFT_OWNERDRAW;
    SetMenuItemInfoA(m, 1, TRUE, &s);
    MENUITEMINFOA g = {sizeof(g)}; char b[80] = "zz";
    g.fMask = MIIM_TYPE; g.dwTypeData = b; g.cch = 80;
    GetMenuItemInfoA(m, 1, TRUE, &g);
    printf("   string+bitmap made owner-drawn, MIIM_TYPE: type %x data %s cch %u\n", g.fType,
           g.dwTypeData == b ? "buffer" : g.dwTypeData == (LPSTR)hbm ? "hbm" : "other", g.cch);
    // HBMMENU_CALLBACK item owner-drawn
    a.fMask = MIIM_BITMAP | MIIM_FTYPE; a.fType = MFT_OWNERDRAW; a.hbmpItem = HBMMENU_CALLBACK;
    InsertMenuItemA(m, 2, TRUE, &a);
    // The previous query wrote into g, so the structure is cleared and its size, mask and buffer
    // are set again.
    memset(&g, 0, sizeof g); g.cbSize = sizeof g; g.fMask = MIIM_TYPE; g.dwTypeData = b; g.cch = 80;
    GetMenuItemInfoA(m, 2, TRUE, &g);
    // The pointer is printed raw because HBMMENU_CALLBACK is the value -1 cast to a handle, which
    // must not be read as a string.
    printf("   callback bitmap owner-drawn, MIIM_TYPE: type %x data %p\n", g.fType, g.dwTypeData);
}

static int paints;
static RECT last_paint;
// BeginPaint and EndPaint validate the window, so pump can finish and an update region found later
// comes from the call under test.
static LRESULT CALLBACK count_proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PAINT) { PAINTSTRUCT ps; BeginPaint(h, &ps); last_paint = ps.rcPaint; paints++; EndPaint(h, &ps); return 0; }
    return DefWindowProcA(h, m, w, l);
}

static void framechanged(void)
{
    reg("c0", 0, count_proc);
    // The classes differ in their redraw style alone. A vertical bar changes the client width,
    // which concerns CS_HREDRAW; a horizontal one changes the height, which concerns CS_VREDRAW;
    // c0 has neither.
    reg("ch", CS_HREDRAW, count_proc);
    reg("cv", CS_VREDRAW, count_proc);
    const char* cls[] = {"c0", "ch", "cv"};
    for (int i = 0; i < 3; i++) {
        for (int add = 0; add < 2; add++) {
          for (int bar = 0; bar < 2; bar++) {
            DWORD sb = bar ? WS_HSCROLL : WS_VSCROLL;
            // When the bar is to be removed the window starts with it, and when it is to be added
            // the window starts without it.
            HWND h = CreateWindowExA(0, cls[i], 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE | (add ? 0 : sb), 50, 50, 200, 150, 0, 0, 0, 0);
            // Clears the painting that creation caused, so the region read below belongs to the
            // frame change.
            UpdateWindow(h); pump();
            RECT before; GetClientRect(h, &before);
            // Changing the style bits does not recompute the client area by itself;
            // SWP_FRAMECHANGED in the next call does that, and its other flags hold size, place,
            // order and activation still.
            SetWindowLongA(h, GWL_STYLE, add ? GetWindowLongA(h, GWL_STYLE) | sb : GetWindowLongA(h, GWL_STYLE) & ~sb);
            SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
            RECT after; GetClientRect(h, &after);
            // Read before messages are pumped, since painting would empty the region. FALSE keeps
            // the query from erasing the window.
            HRGN r = CreateRectRgn(0, 0, 0, 0); int t = GetUpdateRgn(h, r, FALSE); RECT box; GetRgnBox(r, &box);
            printf("framechanged: class %s %s %s: client %ldx%ld -> %ldx%ld update type %d box %ld,%ld,%ld,%ld\n", cls[i], add ? "add" : "remove", bar ? "HSCROLL" : "VSCROLL",
                   before.right, before.bottom, after.right, after.bottom, t, box.left, box.top, box.right, box.bottom);
            DeleteObject(r);
            // and through ShowScrollBar
            DestroyWindow(h);
          }
        }
        // A fresh window without bars, to get the same change through the scroll bar functions in
        // place of the style bits.
        HWND h = CreateWindowExA(0, cls[i], 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150, 0, 0, 0, 0);
        UpdateWindow(h); pump();
        ShowScrollBar(h, SB_VERT, TRUE);
        HRGN r = CreateRectRgn(0, 0, 0, 0); int t = GetUpdateRgn(h, r, FALSE); RECT box; GetRgnBox(r, &box);
        printf("framechanged: class %s ShowScrollBar(SB_VERT, TRUE): update type %d box %ld,%ld,%ld,%ld\n", cls[i], t, box.left, box.top, box.right, box.bottom);
        // Painting between the calls keeps the region of one from being added to that of the next.
        pump();
        ShowScrollBar(h, SB_VERT, FALSE);
        t = GetUpdateRgn(h, r, FALSE); GetRgnBox(r, &box);
        printf("framechanged: class %s ShowScrollBar(SB_VERT, FALSE): update type %d box %ld,%ld,%ld,%ld\n", cls[i], t, box.left, box.top, box.right, box.bottom);
        pump();
        // A range of 0 to 100 with a page of 10 does not fit in one page, so the horizontal bar is
        // needed and setting the range makes it appear.
        SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
        t = GetUpdateRgn(h, r, FALSE); GetRgnBox(r, &box);
        printf("framechanged: class %s SetScrollInfo(SB_HORZ range): update type %d box %ld,%ld,%ld,%ld\n", cls[i], t, box.left, box.top, box.right, box.bottom);
        DeleteObject(r);
        DestroyWindow(h);
    }
}

static void getobject(const char* what, const char* where)
{
    // Both stay zero if the kind matches no name below, and GetObjectA then gets a null handle.
    HGDIOBJ o = 0; int size = 0;
    if (!strcmp(what, "pen")) { o = CreatePen(PS_SOLID, 1, 0); size = sizeof(LOGPEN); }
    if (!strcmp(what, "brush")) { o = CreateSolidBrush(0); size = sizeof(LOGBRUSH); }
    if (!strcmp(what, "bitmap")) { o = CreateBitmap(4, 4, 1, 1, 0); size = sizeof(BITMAP); }
    if (!strcmp(what, "font")) { o = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"); size = sizeof(LOGFONTA); }
    // For a palette GetObjectA delivers just the number of entries as a WORD, hence 2 bytes.
    if (!strcmp(what, "palette")) { LOGPALETTE lp = {0x300, 1}; o = CreatePalette(&lp); size = 2; }
    // Remains null when the place matches no name below; GetObjectA then has no buffer to fill and
    // answers with the size it would need.
    void* p = 0;
    if (!strcmp(where, "wild")) p = (void*)(ULONG_PTR)0x7ff0deadb000ull;
    if (!strcmp(where, "one")) p = (void*)1;
    if (!strcmp(where, "readonly")) { p = VirtualAlloc(0, 4096, MEM_COMMIT, PAGE_READONLY); }
    if (!strcmp(where, "noaccess")) { p = VirtualAlloc(0, 4096, MEM_COMMIT, PAGE_NOACCESS); }
    // Two pages are committed and the second is closed, and p starts 4 bytes before the border. A
    // 16-byte LOGPEN would thus have 4 bytes in the writable page and 12 in the closed one, while
    // the 2 bytes of a palette fit in front of it.
    if (!strcmp(where, "straddle")) { char* q = VirtualAlloc(0, 8192, MEM_COMMIT, PAGE_READWRITE); DWORD old; VirtualProtect(q + 4096, 4096, PAGE_NOACCESS, &old); p = q + 4096 - 4; }
    // The call can end the process, and text still in the stdio buffer would be lost with it.
    fflush(stdout);
    SetLastError(0xdeadbeef);
    int r = GetObjectA(o, size, p);
    printf("getobject %s %s: %d err %lu\n", what, where, r, GetLastError());
}

static void scrollwindowex(const char* which)
{
    reg("p", 0, plain_proc);
    HWND h = CreateWindowExA(0, "p", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, 0);
    UpdateWindow(h); pump();
    // The default bad address is 1; "wild" swaps in another one.
    RECT* bad = (RECT*)1;
    if (!strcmp(which, "wild")) bad = (RECT*)(ULONG_PTR)0x7ff0deadb000ull;
    fflush(stdout);
    SetLastError(0xdeadbeef);
    int r = 0;
    // The bad pointer goes in as the scroll rectangle for "scroll" and as the clip rectangle for
    // "clip". Another word, "wild" included, reaches the last branch, where it is the rectangle
    // the function should write the update area to.
    if (!strcmp(which, "scroll")) r = ScrollWindowEx(h, 0, 5, bad, 0, 0, 0, SW_INVALIDATE);
    else if (!strcmp(which, "clip")) r = ScrollWindowEx(h, 0, 5, 0, bad, 0, 0, SW_INVALIDATE);
    else r = ScrollWindowEx(h, 0, 5, 0, 0, 0, bad, SW_INVALIDATE);
    // The update region shows whether the window was scrolled even if the call reported a failure.
    HRGN u = CreateRectRgn(0,0,0,0); int t = GetUpdateRgn(h, u, FALSE); RECT box; GetRgnBox(u, &box);
    printf("scrollwindowex %s: %d err %lu; update type %d box %ld,%ld,%ld,%ld\n", which, r, GetLastError(), t, box.left, box.top, box.right, box.bottom);
}


static void dumprgn(const char* what, HRGN r)
{
    // With a null buffer GetRegionData returns the bytes needed: a header followed by nCount
    // rectangles. An empty region therefore prints its name with no rectangles after it.
    DWORD n = GetRegionData(r, 0, 0);
    RGNDATA* d = malloc(n);
    GetRegionData(r, n, d);
    RECT* rc = (RECT*)d->Buffer;
    printf("    %s:", what);
    for (DWORD i = 0; i < d->rdh.nCount; i++) printf(" (%ld,%ld,%ld,%ld)", rc[i].left, rc[i].top, rc[i].right, rc[i].bottom);
    printf("\n");
    free(d);
}

static void helddc(void)
{
    reg("p", 0, plain_proc);
    HWND a = CreateWindowExA(0, "p", 0, WS_POPUP | WS_VISIBLE, 100, 100, 100, 100, 0, 0, 0, 0);
    // Window a spans 100 to 200 both ways and b lies on its left half, so in a's coordinates x
    // from 0 to 50 is covered and 50 to 100 is visible.
    HWND b = CreateWindowExA(0, "p", 0, WS_POPUP | WS_VISIBLE, 100, 100, 50, 100, 0, 0, 0, 0);
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    UpdateWindow(a); UpdateWindow(b); pump();
    RECT wr; GetWindowRect(a, &wr); printf("helddc: a at %ld,%ld,%ld,%ld\n", wr.left, wr.top, wr.right, wr.bottom);
    // Taken while b covers the window and held until after b has moved, which is the point of the
    // experiment: does the DC's visible area follow?
    HDC hdc = GetDC(a);
    RECT rc; GetClipBox(hdc, &rc);
    HRGN sys = CreateRectRgn(0,0,0,0); GetRandomRgn(hdc, sys, SYSRGN); dumprgn("sysrgn covered", sys);
    printf("  clip box covered %ld,%ld,%ld,%ld\n", rc.left, rc.top, rc.right, rc.bottom);
    // What is both visible and inside this rectangle is 50,10 to 90,90, since the left half is
    // covered. The box printed next shows that combination, while cliprgn below shows the
    // program's own clip region.
    int t = IntersectClipRect(hdc, 10, 10, 90, 90);
    GetClipBox(hdc, &rc);
    printf("  IntersectClipRect -> %d box %ld,%ld,%ld,%ld\n", t, rc.left, rc.top, rc.right, rc.bottom);
    HRGN cr = CreateRectRgn(0,0,0,0); int g = GetClipRgn(hdc, cr); dumprgn("cliprgn", cr);
    SetWindowPos(b, 0, 500, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ValidateRect(a, 0);
    GetRandomRgn(hdc, sys, SYSRGN); dumprgn("sysrgn after", sys);
    GetClipBox(hdc, &rc);
    printf("  after the cover moved: box %ld,%ld,%ld,%ld\n", rc.left, rc.top, rc.right, rc.bottom);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Fills the whole window through the held DC. Of the three pixels read back, 20,20 was covered
    // but is inside the clip, 70,20 was visible throughout, and 5,5 lies outside the clip, where
    // GetPixel answers CLR_INVALID.
    RECT all = {0, 0, 100, 100}; FillRect(hdc, &all, red);
    printf("  held DC reads 20,20 %06lx (was covered), 70,20 %06lx, 5,5 %06lx (outside the clip)\n",
           GetPixel(hdc, 20, 20), GetPixel(hdc, 70, 20), GetPixel(hdc, 5, 5));
    // A new DC has no clip set by the program, so it can also read the pixel at 5,5 that the held
    // DC's clip shuts out.
    HDC f = GetDC(a);
    printf("  fresh DC reads 20,20 %06lx (was covered), 70,20 %06lx, 5,5 %06lx (outside the clip)\n",
           GetPixel(f, 20, 20), GetPixel(f, 70, 20), GetPixel(f, 5, 5));
    ReleaseDC(a, f);
    ReleaseDC(a, hdc);
    // ExcludeClipRect base on a window partly off screen and covered
    SetWindowPos(a, 0, -50, -50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Both windows now start at -50,-50. The screen edge cuts off the part of window a below 50 in
    // either direction, and b covers its left half, so just the square from 50 to 100 stays
    // visible.
    SetWindowPos(b, HWND_TOP, -50, -50, 0, 0, SWP_NOSIZE);
    pump();
    GetWindowRect(a, &wr); printf("  a at %ld,%ld,%ld,%ld\n", wr.left, wr.top, wr.right, wr.bottom);
    hdc = GetDC(a);
    GetRandomRgn(hdc, sys, SYSRGN); dumprgn("sysrgn", sys);
    // The excluded corner lies in the invisible part. The resulting region therefore tells whether
    // the clip is built from the whole window, from its on-screen part or from the visible square.
    t = ExcludeClipRect(hdc, 0, 0, 10, 10);
    // GetClipRgn returns 1 with the region copied into cr and 0 when no clip is set, in which case
    // cr keeps its earlier contents; the dump has to be read together with this number.
    g = GetClipRgn(hdc, cr);
    printf("  ExcludeClipRect on a window off screen and covered: %d, clip rgn %d\n", t, g); dumprgn("cliprgn", cr);
    ReleaseDC(a, hdc);
    hdc = GetDC(a);
    // Reaches past the window on all four sides, to show whether the stored clip keeps the
    // rectangle as given or is cut down.
    t = IntersectClipRect(hdc, -20, -20, 500, 500);
    g = GetClipRgn(hdc, cr);
    printf("  IntersectClipRect(-20,-20,500,500): %d\n", t); dumprgn("cliprgn", cr);
    ReleaseDC(a, hdc);
    HDC mem = CreateCompatibleDC(0);
    // The DC's area comes from the selected bitmap, so the 30x20 size should be recognisable in
    // the region left after the exclusion.
    HBITMAP bm = CreateCompatibleBitmap(GetDC(0), 30, 20); SelectObject(mem, bm);
    ExcludeClipRect(mem, 0, 0, 10, 10); GetClipRgn(mem, cr); dumprgn("memory DC 30x20 excl", cr);
    HDC scr = GetDC(0);
    ExcludeClipRect(scr, 0, 0, 10, 10); GetClipRgn(scr, cr); GetRgnBox(cr, &rc);
    printf("  screen DC: box %ld,%ld,%ld,%ld\n", rc.left, rc.top, rc.right, rc.bottom);
    ReleaseDC(0, scr);
    hdc = GetDC(a);
    HRGN small = CreateRectRgn(0, 0, 5, 5);
    // The DC is new and has no clip, so the combination has to start from some default area; the
    // result shows which one.
    t = ExtSelectClipRgn(hdc, small, RGN_OR); g = GetClipRgn(hdc, cr);
    printf("  ExtSelectClipRgn(RGN_OR) with no clip: %d\n", t); dumprgn("cliprgn", cr);
    // Drops the clip left by the RGN_OR step, so RGN_DIFF starts from none as well.
    SelectClipRgn(hdc, 0);
    t = ExtSelectClipRgn(hdc, small, RGN_DIFF); g = GetClipRgn(hdc, cr);
    printf("  ExtSelectClipRgn(RGN_DIFF) with no clip: %d\n", t); dumprgn("cliprgn", cr);
    ReleaseDC(a, hdc);
    hdc = GetWindowDC(a);
    ExcludeClipRect(hdc, 0, 0, 10, 10); GetClipRgn(hdc, cr); dumprgn("window DC excl", cr);
    ReleaseDC(a, hdc);
}

static void regions(void)
{
    HRGN r = CreateRectRgn(10, 10, 20, 20);
    // The region holds pixels 10 to 19 each way, because right and bottom edges are exclusive. A
    // rectangle starting at 20 merely touches it, and one starting at 19 shares a column. The last
    // three are inverted, empty, and one wide but zero high.
    RECT cases[] = {{20, 10, 30, 20}, {19, 10, 30, 20}, {10, 20, 20, 30}, {10, 19, 20, 30}, {0, 0, 10, 10}, {0, 0, 11, 11}, {20,20,10,10}, {15,15,15,15}, {15,15,16,15}};
    for (int i = 0; i < 9; i++)
        printf("regions: RectInRegion %ld,%ld,%ld,%ld -> %d\n", cases[i].left, cases[i].top, cases[i].right, cases[i].bottom, RectInRegion(r, &cases[i]));
    // The header states three rectangles, with its byte size and bounds left at zero. Together
    // they span 0,0,20,21, and the point 5,20 tested below belongs to the one-pixel third
    // rectangle alone.
    struct { RGNDATAHEADER h; RECT r[3]; } d = {{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 3, 0, {0, 0, 0, 0}}, {{0, 0, 10, 10}, {0, 10, 20, 20}, {5, 20, 6, 21}}};
    HRGN e = ExtCreateRegion(0, sizeof d, (RGNDATA*)&d);
    RECT box; int t = GetRgnBox(e, &box);
    printf("regions: ExtCreateRegion 3 rects: type %d box %ld,%ld,%ld,%ld pt(5,20) %d size %lu\n", t, box.left, box.top, box.right, box.bottom, PtInRegion(e, 5, 20), GetRegionData(e, 0, 0));
}


// logged names the two windows to watch, and trail collects their messages at the same index. A
// probe sets the handles after creation and empties the strings before a step.
static HWND logged[2];
static char trail[2][256];
// Appends one mark per message in order of arrival: "N1" for a WM_NCPAINT whose wParam is 1,
// meaning the whole frame, "Nr" for one with another value such as a region, "E" for erase and "P"
// for paint. A full repaint would read "N1 E P". The default handling still runs, so recording
// does not change the behaviour.
static LRESULT CALLBACK trail_proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    int i = h == logged[0] ? 0 : h == logged[1] ? 1 : -1;
    if (i >= 0) {
        char* t = trail[i] + strlen(trail[i]);
        if (m == WM_NCPAINT) sprintf(t, "N%s ", w == 1 ? "1" : "r");
        if (m == WM_ERASEBKGND) strcpy(t, "E ");
        if (m == WM_PAINT) strcpy(t, "P ");
    }
    return DefWindowProcA(h, m, w, l);
}

static void framepaint(void)
{
    reg("t", 0, trail_proc);
    for (int painted = 0; painted < 2; painted++)
      for (int border = 0; border < 2; border++) {
        HWND p = CreateWindowExA(0, "t", 0, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | (border ? WS_BORDER : 0), 100, 100, 200, 200, 0, 0, 0, 0);
        HWND c = CreateWindowExA(0, "t", 0, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p, 0, 0, 0);
        logged[0] = p; logged[1] = c;
        // In the unpainted rounds the update region from creation is still pending when the frame
        // changes; in the painted ones the windows start with nothing to repaint.
        if (painted) { UpdateWindow(p); pump(); }
        // Drops what was recorded while the windows were being painted, so the next line shows
        // what SetWindowPos itself sent.
        trail[0][0] = trail[1][0] = 0;
        SetWindowPos(p, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The region is taken before pump, which then shows separately what was left to be painted
        // through the queue.
        HRGN r = CreateRectRgn(0,0,0,0); int t = GetUpdateRgn(p, r, FALSE); RECT box; GetRgnBox(r, &box);
        printf("framepaint painted %d border %d: parent '%s' child '%s' update %d %ld,%ld,%ld,%ld\n", painted, border, trail[0], trail[1], t, box.left, box.top, box.right, box.bottom);
        trail[0][0] = trail[1][0] = 0;
        pump();
        printf("   then: parent '%s' child '%s'\n", trail[0], trail[1]);
        DestroyWindow(p);
      }
}


static void createpaint(void)
{
    reg("t", 0, trail_proc);
    // The value 1 is a placeholder that the new window will not match, so messages sent during
    // creation are not recorded; the real handle goes in before the window is shown.
    logged[0] = (HWND)1; trail[0][0] = 0;
    HWND p = CreateWindowExA(0, "t", 0, WS_POPUP | WS_CLIPCHILDREN, 100, 100, 200, 200, 0, 0, 0, 0);
    logged[0] = p;
    ShowWindow(p, SW_SHOW);
    printf("createpaint: after show '%s'\n", trail[0]); trail[0][0] = 0;
    // The same frame change is made twice with no painting between, to see whether the second
    // repaints as the first did. The trail is emptied after each line, so a line covers a single
    // step.
    SetWindowPos(p, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    printf("   frame change '%s'\n", trail[0]); trail[0][0] = 0;
    SetWindowPos(p, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    printf("   frame change again '%s'\n", trail[0]); trail[0][0] = 0;
    pump();
    printf("   pump '%s'\n", trail[0]); trail[0][0] = 0;
    // FALSE leaves a pending update without an erase request, so an "E" after the next frame
    // change shows that erasing was asked for anew.
    InvalidateRect(p, 0, FALSE);
    SetWindowPos(p, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    printf("   invalidated without erase, frame change '%s'\n", trail[0]); trail[0][0] = 0;
    pump();
    // Grows the window from 200 to 250 once its painting is done, so the marks come from the newly
    // exposed area.
    SetWindowPos(p, 0, 0, 0, 250, 250, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    printf("   painted, grown '%s'\n", trail[0]); trail[0][0] = 0;
    pump();
    printf("   pump '%s'\n", trail[0]); trail[0][0] = 0;
}


static void buffers(void)
{
    char b[300]; DWORD n;
    SetCurrentDirectoryA("C:\\windows");
    // The pattern for these functions: a large buffer gives len, the length without the
    // terminator; then len + 1 is an exact fit, len is one too short, and 0 asks for the size.
    n = GetCurrentDirectoryA(300, b); printf("buffers: GetCurrentDirectoryA big %lu '%s'\n", n, b);
    DWORD len = n;
    // The buffer is filled with 'x' first so that untouched bytes can be recognised. The byte at
    // index len shows whether the terminator was written, and the print is limited to len
    // characters so as not to depend on it.
    memset(b, 'x', sizeof b); n = GetCurrentDirectoryA(len + 1, b); printf("  exact %lu '%.*s' byte after %d\n", n, (int)len, b, b[len]);
    // An 'x' as first character means the function left a buffer that was too small alone.
    memset(b, 'x', sizeof b); n = GetCurrentDirectoryA(len, b); printf("  one short %lu first %c\n", n, b[0]);
    n = GetCurrentDirectoryA(0, NULL); printf("  zero %lu\n", n);
    n = GetTempPathA(300, b); len = n; printf("GetTempPathA big %lu '%s'\n", n, b);
    memset(b, 'x', sizeof b); n = GetTempPathA(len + 1, b); printf("  exact %lu\n", n);
    memset(b, 'x', sizeof b); n = GetTempPathA(len, b); printf("  one short %lu first %c\n", n, b[0]);
    n = GetTempPathA(0, NULL); printf("  zero %lu\n", n);
    n = GetFullPathNameA("abc.txt", 300, b, NULL); len = n; printf("GetFullPathNameA big %lu '%s'\n", n, b);
    memset(b, 'x', sizeof b); n = GetFullPathNameA("abc.txt", len + 1, b, NULL); printf("  exact %lu\n", n);
    memset(b, 'x', sizeof b); n = GetFullPathNameA("abc.txt", len, b, NULL); printf("  one short %lu first %c\n", n, b[0]);
    n = GetFullPathNameA("abc.txt", 0, NULL, NULL); printf("  zero %lu\n", n);
    n = GetModuleFileNameA(NULL, b, 300); len = n; printf("GetModuleFileNameA big %lu '%s'\n", n, b);
    memset(b, 'x', sizeof b); SetLastError(0); n = GetModuleFileNameA(NULL, b, len + 1); printf("  exact %lu err %lu\n", n, GetLastError());
    // The last character is printed as a number because a terminator in that place would not show
    // as text.
    memset(b, 'x', sizeof b); SetLastError(0); n = GetModuleFileNameA(NULL, b, len); printf("  one short %lu err %lu last char %d '%s'\n", n, GetLastError(), b[len-1], b);
    memset(b, 'x', sizeof b); SetLastError(0); n = GetModuleFileNameA(NULL, b, 5); printf("  five %lu err %lu '%s'\n", n, GetLastError(), b);
    // The result is a row of zero-terminated strings with one more zero at its end, so just its
    // length is printed; %s would stop after the first drive.
    n = GetLogicalDriveStringsA(300, b); len = n; printf("GetLogicalDriveStringsA big %lu\n", n);
    memset(b, 'x', sizeof b); n = GetLogicalDriveStringsA(len + 1, b); printf("  exact %lu\n", n);
    memset(b, 'x', sizeof b); n = GetLogicalDriveStringsA(len, b); printf("  one short %lu first %c\n", n, b[0]);
    n = GetLogicalDriveStringsA(0, NULL); printf("  zero %lu\n", n);
    // The count includes the terminator, so 4 turns "abcdef" into "abc".
    memset(b, 'x', sizeof b); char* r = lstrcpynA(b, "abcdef", 4); printf("lstrcpynA 4: '%s' ret==b %d\n", b, r == b);
    memset(b, 'x', sizeof b); r = lstrcpynA(b, "abc", 4); printf("lstrcpynA fits: '%s' byte5 %c\n", b, b[5]);
    memset(b, 'x', sizeof b); r = lstrcpynA(b, "abc", 1); printf("lstrcpynA 1: '%s'\n", b);
    memset(b, 'x', sizeof b); r = lstrcpynA(b, "abc", 0); printf("lstrcpynA 0: ret %p first %c\n", r, b[0]);
    // Pairs that tell word sorting from byte comparison: case differences, hyphens and
    // apostrophes, which word sorting gives little weight, and characters such as '_' and '['
    // whose codes lie between the upper and lower case letters.
    const char* pairs[][2] = {{"abc","ABC"},{"abc","abd"},{"b","A"},{"_a","a"},{"a-b","ab"},{"Z","a"},{"a","B"},{"",""},{"ab","abc"},{"1","a"},{"[","a"}, {"co-op","coop"}, {"a'b","ab"}};
    for (int i = 0; i < 13; i++) printf("lstrcmpiA '%s' '%s' %d\n", pairs[i][0], pairs[i][1], lstrcmpiA(pairs[i][0], pairs[i][1]));
    HANDLE f = CreateFileA("C:\\windows\\temp\\probe.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD w; WriteFile(f, "0123456789", 10, &w, NULL);
    LARGE_INTEGER sz; GetFileSizeEx(f, &sz); printf("GetFileSizeEx %lld\n", sz.QuadPart);
    // The file has 10 bytes: 3 before the end is position 7, and 2 further on from there is 9.
    LARGE_INTEGER to, at; to.QuadPart = -3; BOOL ok = SetFilePointerEx(f, to, &at, FILE_END); printf("SetFilePointerEx end-3 %d at %lld\n", ok, at.QuadPart);
    to.QuadPart = 2; ok = SetFilePointerEx(f, to, &at, FILE_CURRENT); printf("  current+2 %d at %lld\n", ok, at.QuadPart);
    // A target before the start of the file is an error, so the last error is cleared to make the
    // reason visible.
    to.QuadPart = -1; SetLastError(0); ok = SetFilePointerEx(f, to, &at, FILE_BEGIN); printf("  begin-1 %d at %lld err %lu\n", ok, at.QuadPart, GetLastError());
    // Position 20 is past the end of the 10 bytes. Moving the pointer does not extend the file by
    // itself, so the size is read again.
    to.QuadPart = 20; ok = SetFilePointerEx(f, to, &at, FILE_BEGIN); printf("  begin+20 %d at %lld; size still ", ok, at.QuadPart); GetFileSizeEx(f, &sz); printf("%lld\n", sz.QuadPart);
    printf("FlushFileBuffers %d\n", FlushFileBuffers(f));
    CloseHandle(f);
    SetLastError(0); printf("FlushFileBuffers closed %d err %lu\n", FlushFileBuffers(f), GetLastError());
}


static void modes(void)
{
    HDC hdc = CreateCompatibleDC(0);
    int r, n; UINT u, un; DWORD e; POINT pt;
    printf("modes defaults: rop2 %d bk %d poly %d stretch %d map %d align %u\n", GetROP2(hdc), GetBkMode(hdc), GetPolyFillMode(hdc), GetStretchBltMode(hdc), GetMapMode(hdc), GetTextAlign(hdc));
// Stores the setter's last error before the getter or printf can change it, then reads the mode
// back to show whether a refused value had an effect. It expands to several statements and relies
// on hdc, r, e and n in the function around it.
#define TRY(setter, getter, v) SetLastError(0); r = setter(hdc, v); e = GetLastError(); n = getter(hdc); printf("  %s(%d) %d err %lu now %d\n", #setter, (int)(v), r, e, n);
    // The R2_ codes run from 1 to 16, so 0, -1 and 17 lie outside the range while 1 and 16 are its
    // ends.
    TRY(SetROP2, GetROP2, 0) TRY(SetROP2, GetROP2, -1) TRY(SetROP2, GetROP2, 17) TRY(SetROP2, GetROP2, R2_XORPEN) TRY(SetROP2, GetROP2, 16) TRY(SetROP2, GetROP2, 1)
    TRY(SetBkMode, GetBkMode, 0) TRY(SetBkMode, GetBkMode, 3) TRY(SetBkMode, GetBkMode, TRANSPARENT) TRY(SetBkMode, GetBkMode, OPAQUE)
    TRY(SetPolyFillMode, GetPolyFillMode, 0) TRY(SetPolyFillMode, GetPolyFillMode, 3) TRY(SetPolyFillMode, GetPolyFillMode, WINDING)
    TRY(SetStretchBltMode, GetStretchBltMode, 0) TRY(SetStretchBltMode, GetStretchBltMode, 5) TRY(SetStretchBltMode, GetStretchBltMode, HALFTONE) TRY(SetStretchBltMode, GetStretchBltMode, COLORONCOLOR)
    TRY(SetMapMode, GetMapMode, 0) TRY(SetMapMode, GetMapMode, 9) TRY(SetMapMode, GetMapMode, MM_LOMETRIC) TRY(SetMapMode, GetMapMode, MM_TEXT)
#define TRYU(v) SetLastError(0); u = SetTextAlign(hdc, v); e = GetLastError(); un = GetTextAlign(hdc); printf("  SetTextAlign(%x) %x err %lu now %x\n", (UINT)(v), u, e, un);
    TRYU(TA_BOTTOM | TA_RIGHT) TRYU(0xFFFF) TRYU(0x7FFFFFFF) TRYU(TA_BASELINE | TA_CENTER | TA_UPDATECP) TRYU(0)
    HDC bad = (HDC)0x1234;
    SetLastError(0); r = GetROP2(bad); printf("  bad DC: GetROP2 %d err %lu\n", r, GetLastError());
    SetLastError(0); r = SetROP2(bad, 1); printf("  bad DC: SetROP2 %d err %lu\n", r, GetLastError());
    SetLastError(0); u = SetTextAlign(bad, 0); printf("  bad DC: SetTextAlign %x err %lu\n", u, GetLastError());
    SetLastError(0); u = GetTextAlign(bad); printf("  bad DC: GetTextAlign %x err %lu\n", u, GetLastError());
    // pt starts as 7,7, so a call that does not fill it can be seen.
    pt.x = pt.y = 7; r = GetBrushOrgEx(hdc, &pt); printf("  GetBrushOrgEx %d %ld,%ld\n", r, pt.x, pt.y);
    r = SetBrushOrgEx(hdc, 3, 4, &pt); printf("  SetBrushOrgEx(3,4) %d prev %ld,%ld\n", r, pt.x, pt.y);
    // The previous origin reported here should be the 3,4 set by the call before.
    r = SetBrushOrgEx(hdc, -2, 9, &pt); printf("  SetBrushOrgEx(-2,9) %d prev %ld,%ld\n", r, pt.x, pt.y);
    r = GetBrushOrgEx(hdc, &pt); printf("  now %ld,%ld\n", pt.x, pt.y);
    r = OffsetViewportOrgEx(hdc, 5, 6, &pt); printf("  OffsetViewportOrgEx(5,6) %d prev %ld,%ld\n", r, pt.x, pt.y);
    // The offsets add up: 5,6 and then -2,1 leave the viewport origin at 3,7.
    r = OffsetViewportOrgEx(hdc, -2, 1, &pt); printf("  OffsetViewportOrgEx(-2,1) %d prev %ld,%ld\n", r, pt.x, pt.y);
    GetViewportOrgEx(hdc, &pt); printf("  viewport now %ld,%ld\n", pt.x, pt.y);
    r = OffsetWindowOrgEx(hdc, 10, 20, &pt); printf("  OffsetWindowOrgEx(10,20) %d prev %ld,%ld\n", r, pt.x, pt.y);
    // Likewise 10,20 and then 1,-1 leave the window origin at 11,19.
    r = OffsetWindowOrgEx(hdc, 1, -1, &pt); printf("  OffsetWindowOrgEx(1,-1) %d prev %ld,%ld\n", r, pt.x, pt.y);
    GetWindowOrgEx(hdc, &pt); printf("  window now %ld,%ld\n", pt.x, pt.y);
    // In MM_TEXT a device point is the logical point minus the window origin plus the viewport
    // origin: 0 - 11 + 3 = -8 and 0 - 19 + 7 = -12.
    POINT p2 = {0, 0}; LPtoDP(hdc, &p2, 1); printf("  LPtoDP(0,0) %ld,%ld\n", p2.x, p2.y);
    r = OffsetWindowOrgEx(bad, 1, 1, &pt); printf("  bad %d\n", r);
    // Back to zero origins, so the clip rectangles below are not shifted as well.
    SetViewportOrgEx(hdc, 0, 0, 0); SetWindowOrgEx(hdc, 0, 0, 0);
    // A new memory DC holds a 1x1 bitmap; selecting one of 40x30 gives the clip experiments an
    // area to work in.
    HBITMAP bm = CreateCompatibleBitmap(GetDC(0), 40, 30); SelectObject(hdc, bm);
    HRGN rg = CreateRectRgn(0,0,0,0); RECT box;
    SetLastError(0); int t = OffsetClipRgn(hdc, 3, 4); printf("  OffsetClipRgn without a clip %d err %lu clip %d\n", t, GetLastError(), GetClipRgn(hdc, rg));
    IntersectClipRect(hdc, 2, 2, 10, 10);
    // The clip 2,2,10,10 moved by 3,4 becomes 5,6,13,14.
    t = OffsetClipRgn(hdc, 3, 4); GetClipRgn(hdc, rg); GetRgnBox(rg, &box);
    printf("  OffsetClipRgn(3,4) %d box %ld,%ld,%ld,%ld\n", t, box.left, box.top, box.right, box.bottom);
    // A further 100,100 puts it at 105,106, outside the 40x30 bitmap, to show whether the region
    // is kept or cut away there.
    t = OffsetClipRgn(hdc, 100, 100); GetClipRgn(hdc, rg); GetRgnBox(rg, &box);
    printf("  OffsetClipRgn(100,100) %d box %ld,%ld,%ld,%ld\n", t, box.left, box.top, box.right, box.bottom);
    // One logical unit becomes 2 pixels across and 3 down. GetClipRgn works in device units, so a
    // logical offset of 1,1 should show there as 2,3.
    SetMapMode(hdc, MM_ANISOTROPIC); SetWindowExtEx(hdc, 1, 1, 0); SetViewportExtEx(hdc, 2, 3, 0);
    SelectClipRgn(hdc, 0); IntersectClipRect(hdc, 0, 0, 10, 10);
    t = OffsetClipRgn(hdc, 1, 1); GetClipRgn(hdc, rg); GetRgnBox(rg, &box);
    printf("  scaled 2x3 OffsetClipRgn(1,1) %d box %ld,%ld,%ld,%ld\n", t, box.left, box.top, box.right, box.bottom);
    printf("  OffsetClipRgn bad %d\n", OffsetClipRgn(bad, 1, 1));
    printf("  UnrealizeObject brush %d pen %d bad %d palette %d\n", UnrealizeObject(GetStockObject(BLACK_BRUSH)), UnrealizeObject(GetStockObject(BLACK_PEN)), UnrealizeObject((HGDIOBJ)0x1234), UnrealizeObject(GetStockObject(DEFAULT_PALETTE)));
    // Reads the pen back to see what became of the width's y part, 9, since a pen's width is taken
    // from x.
    LOGPEN lp = {PS_DASH, {3, 9}, RGB(1,2,3)}; HPEN hp = CreatePenIndirect(&lp); LOGPEN g; GetObjectA(hp, sizeof g, &g);
    printf("  CreatePenIndirect style %u width %ld,%ld colour %06lx\n", g.lopnStyle, g.lopnWidth.x, g.lopnWidth.y, g.lopnColor);
    LOGPEN lp2 = {PS_SOLID, {-4, 0}, RGB(1,2,3)}; hp = CreatePenIndirect(&lp2); GetObjectA(hp, sizeof g, &g); printf("  negative width %ld\n", g.lopnWidth.x);
    // Compares handles, to learn whether asking for a null pen makes a new object or returns the
    // stock one.
    LOGPEN lp3 = {PS_NULL, {4, 0}, RGB(1,2,3)}; hp = CreatePenIndirect(&lp3); printf("  null pen is stock %d\n", hp == GetStockObject(NULL_PEN));
    fflush(stdout);
    HBITMAP db = CreateDiscardableBitmap(GetDC(0), 7, 5); BITMAP b; GetObjectA(db, sizeof b, &b); printf("  discardable %ldx%ld bpp %d\n", b.bmWidth, b.bmHeight, b.bmBitsPixel);
    HDC plain = CreateCompatibleDC(0);
    // A plain memory DC still has its monochrome default bitmap, so the bit depth here can differ
    // from the one obtained through the screen DC.
    db = CreateDiscardableBitmap(plain, 7, 5); GetObjectA(db, sizeof b, &b); printf("  discardable on a plain memory dc %ldx%ld bpp %d\n", b.bmWidth, b.bmHeight, b.bmBitsPixel);
    RECT rr = {1, 2, 11, 7}; HRGN e1 = CreateEllipticRgnIndirect(&rr); HRGN e2 = CreateEllipticRgn(1, 2, 11, 7); printf("  elliptic indirect equal %d\n", EqualRgn(e1, e2));
    HRGN rrg = CreateRoundRectRgn(0, 0, 10, 8, 4, 4); GetRgnBox(rrg, &box); printf("  roundrect box %ld,%ld,%ld,%ld\n", box.left, box.top, box.right, box.bottom);
    // The grid goes one row and one column past the 10x8 box, so the exclusive right and bottom
    // edges can be seen.
    for (int y = 0; y < 9; y++) { printf("    "); for (int x = 0; x < 11; x++) printf("%c", PtInRegion(rrg, x, y) ? '#' : '.'); printf("\n"); }
    rrg = CreateRoundRectRgn(0, 0, 12, 12, 12, 12); printf("   round 12: \n");
    for (int y = 0; y < 13; y++) { printf("    "); for (int x = 0; x < 13; x++) printf("%c", PtInRegion(rrg, x, y) ? '#' : '.'); printf("\n"); }
    // The same 12x12 box as the round rectangle above, whose corners were as large as the box;
    // printed one below the other, the two shapes can be compared pixel by pixel.
    rrg = CreateEllipticRgn(0, 0, 12, 12); printf("   elliptic 12: \n");
    for (int y = 0; y < 13; y++) { printf("    "); for (int x = 0; x < 13; x++) printf("%c", PtInRegion(rrg, x, y) ? '#' : '.'); printf("\n"); }
}


static void adjust(void)
{
    DWORD styles[] = {WS_OVERLAPPEDWINDOW, WS_POPUP | WS_BORDER, WS_POPUP | WS_DLGFRAME, WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_POPUP, WS_CHILD | WS_BORDER, WS_POPUP | WS_VSCROLL};
    DWORD exs[] = {0, WS_EX_CLIENTEDGE, WS_EX_DLGMODALFRAME, WS_EX_TOOLWINDOW | WS_CAPTION, WS_EX_STATICEDGE};
    // The metrics come first because the frame widths listed below are sums of values like these.
    printf("adjust: SM_CYMENU %d SM_CYCAPTION %d SM_CXBORDER %d SM_CXDLGFRAME %d SM_CXFRAME %d SM_CXEDGE %d SM_CYSMCAPTION %d\n", GetSystemMetrics(SM_CYMENU), GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYSMCAPTION));
    for (int i = 0; i < 7; i++) for (int j = 0; j < 5; j++) for (int m = 0; m < 2; m++) {
        // Starting from an empty rectangle, the result is the frame itself: left and top come out
        // as zero or negative, right and bottom as zero or positive.
        RECT r = {0, 0, 0, 0};
        // One entry of exs has the WS_CAPTION bits mixed in; the mask removes them, so that entry
        // counts as WS_EX_TOOLWINDOW alone, here and in the printed line.
        AdjustWindowRectEx(&r, styles[i], m, exs[j] & ~WS_CAPTION);
        printf("  style %08lx ex %08lx menu %d: %ld,%ld,%ld,%ld\n", styles[i], exs[j] & ~WS_CAPTION, m, r.left, r.top, r.right, r.bottom);
    }
}


static void metrics(void)
{
    struct { int i; const char* n; } m[] = {
#define M(x) {x, #x}
        M(SM_CXSCREEN), M(SM_CYSCREEN), M(SM_CXFULLSCREEN), M(SM_CYFULLSCREEN), M(SM_CXMAXIMIZED), M(SM_CYMAXIMIZED),
        M(SM_CXVSCROLL), M(SM_CYHSCROLL), M(SM_CYVSCROLL), M(SM_CXHSCROLL), M(SM_CYVTHUMB), M(SM_CXHTHUMB),
        M(SM_CYCAPTION), M(SM_CYMENU), M(SM_CXBORDER), M(SM_CYBORDER), M(SM_CXDLGFRAME), M(SM_CYDLGFRAME),
        M(SM_CXFRAME), M(SM_CYFRAME), M(SM_CXEDGE), M(SM_CYEDGE), M(SM_CXICON), M(SM_CYICON), M(SM_CXCURSOR), M(SM_CYCURSOR),
        M(SM_CXSMICON), M(SM_CYSMICON), M(SM_CYSMCAPTION), M(SM_CXSIZE), M(SM_CYSIZE), M(SM_CXMINIMIZED), M(SM_CYMINIMIZED),
        M(SM_CXMIN), M(SM_CYMIN), M(SM_CXMINTRACK), M(SM_CYMINTRACK), M(SM_CXMAXTRACK), M(SM_CYMAXTRACK),
        M(SM_CXDOUBLECLK), M(SM_CYDOUBLECLK), M(SM_CXDRAG), M(SM_CYDRAG), M(SM_MOUSEPRESENT), M(SM_MOUSEWHEELPRESENT),
        M(SM_CMONITORS), M(SM_CMOUSEBUTTONS), M(SM_SWAPBUTTON), M(SM_CXSMSIZE), M(SM_CYSMSIZE), M(SM_CXMENUSIZE), M(SM_CYMENUSIZE),
        M(SM_CXMENUCHECK), M(SM_CYMENUCHECK), M(SM_CYKANJIWINDOW), M(SM_CXICONSPACING), M(SM_CYICONSPACING), M(SM_CXMINSPACING), M(SM_CYMINSPACING),
        M(SM_CXFOCUSBORDER), M(SM_CYFOCUSBORDER), M(SM_CXFIXEDFRAME), M(SM_CXSIZEFRAME),
    };
    // The length is taken from the table, so a metric added through M needs no other change; M
    // makes the label from the constant's own name.
    for (unsigned k = 0; k < sizeof m / sizeof m[0]; k++) printf("metrics %-22s %d\n", m[k].n, GetSystemMetrics(m[k].i));
}


static void adjust2(void)
{
    DWORD styles[] = {WS_POPUP | WS_DLGFRAME, WS_POPUP | WS_THICKFRAME, WS_POPUP | WS_THICKFRAME | WS_BORDER, WS_POPUP | WS_CAPTION, WS_POPUP | WS_BORDER, WS_POPUP, WS_POPUP | WS_THICKFRAME | WS_DLGFRAME};
    // Single edge styles and pairs of them, crossed with seven frame styles into 42 lines, to show
    // whether the widths add up or one style hides another. No menu is involved here.
    DWORD exs[] = {0, WS_EX_STATICEDGE, WS_EX_DLGMODALFRAME, WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, WS_EX_WINDOWEDGE};
    for (int i = 0; i < 7; i++) for (int j = 0; j < 6; j++) {
        RECT r = {0, 0, 0, 0};
        AdjustWindowRectEx(&r, styles[i], 0, exs[j]);
        printf("adjust2 style %08lx ex %08lx: %ld,%ld,%ld,%ld\n", styles[i], exs[j], r.left, r.top, r.right, r.bottom);
    }
}


static MINMAXINFO seen_mmi;
static LRESULT CALLBACK mmi_proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // The default handling runs first because the copy is meant to hold the structure as the
    // system leaves it. A later message overwrites the copy.
    if (m == WM_GETMINMAXINFO) { LRESULT r = DefWindowProcA(h, m, w, l); seen_mmi = *(MINMAXINFO*)l; return r; }
    return DefWindowProcA(h, m, w, l);
}
static void minmax(void)
{
    reg("mm", 0, mmi_proc);
    HWND p = CreateWindowExA(0, "mm", 0, WS_POPUP, 0, 0, 300, 200, 0, 0, 0, 0);
    DWORD styles[] = {WS_CHILD | WS_THICKFRAME, WS_CHILD | WS_THICKFRAME | WS_BORDER, WS_CHILD | WS_DLGFRAME | WS_THICKFRAME};
    for (int i = 0; i < 3; i++) {
        // Created with zero size, so a window rectangle larger than that shows a minimum size
        // being applied at creation.
        HWND c = CreateWindowExA(0, "mm", 0, styles[i], 0, 0, 0, 0, p, 0, 0, 0);
        RECT r; GetWindowRect(c, &r); RECT cl; GetClientRect(c, &cl);
        printf("minmax style %08lx ex %08lx: rect %ld,%ld,%ld,%ld client %ldx%ld maxsize %ld,%ld maxpos %ld,%ld mintrack %ld,%ld\n", styles[i], GetWindowLongA(c, GWL_EXSTYLE), r.left, r.top, r.right, r.bottom, cl.right, cl.bottom,
               seen_mmi.ptMaxSize.x, seen_mmi.ptMaxSize.y, seen_mmi.ptMaxPosition.x, seen_mmi.ptMaxPosition.y, seen_mmi.ptMinTrackSize.x, seen_mmi.ptMinTrackSize.y);
        // With a fixed outer size of 50x50, the client size printed next gives the frame: 50 minus
        // the client width is the left and right frame together.
        SetWindowPos(c, 0, 0, 0, 50, 50, SWP_NOZORDER | SWP_NOMOVE);
        GetClientRect(c, &cl); printf("   at 50x50 client %ldx%ld\n", cl.right, cl.bottom);
        DestroyWindow(c);
    }
}


static void dumpbox(const char* what, HRGN r)
{
    RECT b; int t = GetRgnBox(r, &b);
    printf("rgn %s: type %d box %ld,%ld,%ld,%ld\n", what, t, b.left, b.top, b.right, b.bottom);
    // A simple region is fully described by its box, so the pixel picture is kept for complex
    // ones, and for those of at most 12 by 12 so that the output stays readable.
    if (t == COMPLEXREGION && b.right - b.left <= 12 && b.bottom - b.top <= 12)
        for (int y = b.top; y < b.bottom; y++) { printf("      "); for (int x = b.left; x < b.right; x++) putchar(PtInRegion(r, x, y) ? '#' : '.'); putchar('\n'); }
}
static void rgns(void)
{
    // The corner size grows from nothing to 40, well beyond the 10x8 box, to find where rounding
    // begins and how an oversized corner is limited. The last of the series gives the box with its
    // corners swapped.
    dumpbox("roundrect 0,0,10,8 corner 0,0", CreateRoundRectRgn(0, 0, 10, 8, 0, 0));
    dumpbox("roundrect 0,0,10,8 corner 1,1", CreateRoundRectRgn(0, 0, 10, 8, 1, 1));
    dumpbox("roundrect 0,0,10,8 corner 2,2", CreateRoundRectRgn(0, 0, 10, 8, 2, 2));
    dumpbox("roundrect 0,0,10,8 corner 3,3", CreateRoundRectRgn(0, 0, 10, 8, 3, 3));
    dumpbox("roundrect 0,0,10,8 corner 4,6", CreateRoundRectRgn(0, 0, 10, 8, 4, 6));
    dumpbox("roundrect 0,0,10,8 corner 40,40", CreateRoundRectRgn(0, 0, 10, 8, 40, 40));
    dumpbox("roundrect inverted 10,8,0,0 corner 4,4", CreateRoundRectRgn(10, 8, 0, 0, 4, 4));
    dumpbox("elliptic 0,0,1,1", CreateEllipticRgn(0, 0, 1, 1));
    dumpbox("elliptic 0,0,2,2", CreateEllipticRgn(0, 0, 2, 2));
    dumpbox("elliptic 0,0,3,3", CreateEllipticRgn(0, 0, 3, 3));
    // Left equals right, so this ellipse has no width and tests the degenerate case.
    dumpbox("elliptic 5,5,5,9", CreateEllipticRgn(5, 5, 5, 9));
    dumpbox("elliptic 0,0,7,4", CreateEllipticRgn(0, 0, 7, 4));
    dumpbox("elliptic inverted 12,12,0,0", CreateEllipticRgn(12, 12, 0, 0));
    dumpbox("elliptic -5,-5,5,5", CreateEllipticRgn(-5, -5, 5, 5));
    HDC dc = CreateCompatibleDC(0); HBITMAP bm = CreateBitmap(20, 20, 1, 32, 0); SelectObject(dc, bm);
    // White ground, black brush and no outline, so a black pixel belongs to the fill. The picture
    // can then be held against the 12x12 elliptic regions.
    PatBlt(dc, 0, 0, 20, 20, WHITENESS); SelectObject(dc, GetStockObject(BLACK_BRUSH)); SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 0, 0, 12, 12);
    printf("Ellipse 0,0,12,12 null pen:\n"); for (int y = 0; y < 13; y++) { printf("      "); for (int x = 0; x < 13; x++) putchar(GetPixel(dc, x, y) == 0 ? '#' : '.'); putchar('\n'); }
    // Whitened again, since black left from the first ellipse would hide the difference the
    // outline makes.
    PatBlt(dc, 0, 0, 20, 20, WHITENESS); SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, 0, 0, 12, 12);
    printf("Ellipse 0,0,12,12 pen:\n"); for (int y = 0; y < 13; y++) { printf("      "); for (int x = 0; x < 13; x++) putchar(GetPixel(dc, x, y) == 0 ? '#' : '.'); putchar('\n'); }
}


static void imagelists(void)
{
    HIMAGELIST h = ImageList_Create(4, 3, ILC_COLOR32 | ILC_MASK, 1, 2);
    printf("imagelist count %d bk %08lx\n", ImageList_GetImageCount(h), ImageList_GetBkColor(h));
    HDC s = GetDC(0);
    // The list holds 4x3 images, so a strip 12 wide adds three at once: the first call should
    // return index 0 and the second 3, for a count of 6.
    HBITMAP strip = CreateCompatibleBitmap(s, 12, 3);
    printf("  add %d\n", ImageList_Add(h, strip, NULL));
    // Called ahead of the printf because C does not fix the order in which arguments are
    // evaluated, and the count has to be read after the addition.
    int nAdded = ImageList_Add(h, strip, NULL);
    printf("  add %d count %d\n", nAdded, ImageList_GetImageCount(h));
    // With six images, index 4 exists and index 6, tried next, is the first one past the end.
    IMAGEINFO ii; BOOL ok = ImageList_GetImageInfo(h, 4, &ii); printf("  info 4 %d rc %ld,%ld,%ld,%ld bm %p\n", ok, ii.rcImage.left, ii.rcImage.top, ii.rcImage.right, ii.rcImage.bottom, ii.hbmImage);
    ok = ImageList_GetImageInfo(h, 6, &ii); printf("  info 6 %d\n", ok);
    COLORREF c = ImageList_SetBkColor(h, RGB(1,2,3)); printf("  setbk prev %08lx now %08lx\n", c, ImageList_GetBkColor(h));
    c = ImageList_SetBkColor(h, CLR_NONE); printf("  setbk prev %08lx now %08lx\n", c, ImageList_GetBkColor(h));
    HICON icon = LoadIcon(NULL, IDI_APPLICATION);
    // Index -1 appends the icon, 0 replaces an existing image, and 50 is out of range; the count
    // after each call shows what happened.
    int r = ImageList_ReplaceIcon(h, -1, icon); printf("  replaceicon -1 %d count %d\n", r, ImageList_GetImageCount(h));
    r = ImageList_ReplaceIcon(h, 0, icon); printf("  replaceicon 0 %d count %d\n", r, ImageList_GetImageCount(h));
    r = ImageList_ReplaceIcon(h, 50, icon); printf("  replaceicon 50 %d count %d\n", r, ImageList_GetImageCount(h));
    // Shrinks the list to 2 and then enlarges it to 5, so the removals below start from a known
    // count.
    ok = ImageList_SetImageCount(h, 2); printf("  setcount 2 %d count %d\n", ok, ImageList_GetImageCount(h));
    ok = ImageList_SetImageCount(h, 5); printf("  setcount 5 %d count %d\n", ok, ImageList_GetImageCount(h));
    ok = ImageList_Remove(h, 1); printf("  remove 1 %d count %d\n", ok, ImageList_GetImageCount(h));
    ok = ImageList_Remove(h, 99); printf("  remove 99 %d count %d\n", ok, ImageList_GetImageCount(h));
    // Index -1 asks for the removal of all images, unlike 99, which is simply out of range.
    ok = ImageList_Remove(h, -1); printf("  remove -1 %d count %d\n", ok, ImageList_GetImageCount(h));
    printf("  destroy %d\n", ImageList_Destroy(h));
    printf("GetVersion %08lx\n", GetVersion());
    printf("GdiFlush %d\n", GdiFlush());
    // LOGPALETTE declares room for one entry, so a local struct with the same layout holds four.
    HPALETTE hp; { struct { WORD v, n; PALETTEENTRY e[4]; } lp = {0x300, 4, {{1,2,3,0},{4,5,6,0},{7,8,9,0},{10,11,12,0}}}; hp = CreatePalette((LOGPALETTE*)&lp); }
    PALETTEENTRY in[3] = {{20,21,22,0},{23,24,25,0},{26,27,28,0}}, out[4];
    printf("SetPaletteEntries 1,3 -> %u\n", SetPaletteEntries(hp, 1, 3, in));
    // Starting at entry 3 of 4, one of the three new colours has a place. Together with the call
    // below, which starts past the end, this shows whether the count is cut or the call refused;
    // the entries printed afterwards show what was stored.
    printf("SetPaletteEntries 3,3 -> %u\n", SetPaletteEntries(hp, 3, 3, in));
    printf("SetPaletteEntries 4,1 -> %u\n", SetPaletteEntries(hp, 4, 1, in));
    GetPaletteEntries(hp, 0, 4, out); for (int i = 0; i < 4; i++) printf("  entry %d %d,%d,%d\n", i, out[i].peRed, out[i].peGreen, out[i].peBlue);
    printf("SetPaletteEntries stock -> %u\n", SetPaletteEntries((HPALETTE)GetStockObject(DEFAULT_PALETTE), 0, 1, in));
}

// Compares the first argument with the name of each part; an unknown or missing name runs nothing
// and still returns 0. getobject needs two more arguments and scrollwindowex one.
int main(int argc, char** argv)
{
    const char* w = argc > 1 ? argv[1] : "";
    if (!strcmp(w, "drawtext")) drawtext();
    if (!strcmp(w, "childdesk")) childdesk();
    if (!strcmp(w, "posting")) posting();
    if (!strcmp(w, "settext")) settext();
    if (!strcmp(w, "menu")) menu();
    if (!strcmp(w, "framechanged")) framechanged();
    if (!strcmp(w, "getobject")) getobject(argv[2], argv[3]);
    if (!strcmp(w, "scrollwindowex")) scrollwindowex(argv[2]);
    if (!strcmp(w, "helddc")) helddc();
    if (!strcmp(w, "regions")) regions();
    if (!strcmp(w, "framepaint")) framepaint();
    if (!strcmp(w, "createpaint")) createpaint();
    if (!strcmp(w, "buffers")) buffers();
    if (!strcmp(w, "modes")) modes();
    if (!strcmp(w, "adjust")) adjust();
    if (!strcmp(w, "metrics")) metrics();
    if (!strcmp(w, "adjust2")) adjust2();
    if (!strcmp(w, "minmax")) minmax();
    if (!strcmp(w, "rgns")) rgns();
    if (!strcmp(w, "imagelists")) imagelists();
    fflush(stdout);
    return 0;
}

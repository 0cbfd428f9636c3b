/* pointer_probe.c - what a real Win32 does (1) with a modal dialog its program hides after it first
 * showed, (2) when windows change under a mouse pointer that does not move, and (3) with the colour
 * questions of an extended combo box's inner combo. Not part of the comparison; run by hand:
 *   x86_64-w64-mingw32-gcc -o pointer_probe.exe tests/wine/pointer_probe.c -lcomctl32 -lgdi32
 *   xvfb-run -a -s "-screen 0 1024x768x24" wine pointer_probe.exe
 * Every line says what a window heard; "during" marks what came inside the call that changed the
 * windows, "after" what came from the queue afterwards. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>

/* Registers three window classes and runs three experiments in turn, each making its own windows,
   letting messages flow for a fixed time and destroying the windows again. Window procedures do
   the reporting: they print what they hear and mostly pass it on to the default handling. The
   globals tie the parts together, since Name turns a handle into a label by comparing it with
   them, so a handle must be stored before its window can be named. In the pointer experiment a
   flag raised around each change tells messages sent inside the call from those dispatched later. */
static HWND g_main, g_popup, g_far, g_child, g_dlg, g_owner, g_parent, g_comboex;
/* g_nIdle counts the idle notices of one dialog and must be back at 0 before the next dialog runs. */
static int g_during, g_nIdle;
static WNDPROC g_oldComboExProc;

/* A window that speaks while CreateWindowExA is still running reads as "other", because its global
   is assigned only when that call returns. */
static const char* Name(HWND h)
{
    if (h == g_main) return "main";
    if (h == g_popup) return "popup";
    if (h == g_far) return "far";
    if (h == g_child) return "child";
    if (h == g_parent) return "parent";
    if (h == g_comboex) return "comboex";
    return "other";
}

static LRESULT CALLBACK LogProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    /* The casts to short keep the sign: client coordinates can be negative, and so can hit-test
       codes. DefWindowProc offers a child's WM_SETCURSOR to its parent first, so the test of w
       against h keeps main from logging a question that is about its child. */
    if (m == WM_MOUSEMOVE)
        printf("  %s: WM_MOUSEMOVE (%d,%d) %s\n", Name(h), (short)LOWORD(l), (short)HIWORD(l),
               g_during ? "during" : "after");
    else if (m == WM_SETCURSOR && (HWND)w == h)
        printf("  %s: WM_SETCURSOR ht %d msg %04x %s\n", Name(h), (short)LOWORD(l), HIWORD(l),
               g_during ? "during" : "after");
    return DefWindowProcA(h, m, w, l);
}

/* Dispatches what the queue holds for a while. */
static void Pump(int ms)
{
    DWORD end = GetTickCount() + ms;
    MSG msg;
    /* The signed difference survives the tick counter's wrap: from 0xFFFFFFF0, 300 ms later is
       284, and 284 - 0xFFFFFFF0 is still 300. */
    while ((int)(end - GetTickCount()) > 0) {
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

static void Step(const char* what)
{
    printf("%s\n", what);
    fflush(stdout);
}

/* The changes, in order, each followed by what the queue brings: main at (100,100) 200x200 under
 * the pointer at (200,200); tests/platform/windows/input_test.cpp makes the same ones. */
static void Change(int i)
{
    HINSTANCE hi = GetModuleHandleA(NULL);
    switch (i) {
    case 0: ShowWindow(g_popup, SW_SHOWNOACTIVATE); break;
    /* The popup now spans 160 to 260, so the still pointer's place in it goes from (50,50) to
       (40,40). */
    case 1: SetWindowPos(g_popup, NULL, 160, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); break;
    case 2: ShowWindow(g_far, SW_SHOWNOACTIVATE); break;
    case 3: ShowWindow(g_popup, SW_HIDE); break;
    /* The child spans 150 to 250 on the screen, putting the pointer at its (50,50); the popup has
       to be hidden by now or it could cover the child. */
    case 4: g_child = CreateWindowExA(0, "ProbeLog", "", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, g_main, NULL, hi, NULL); break;
    /* Main now starts at x 160 and its child at 210, so the pointer at 200 is left of the child,
       at x 40 of main. */
    case 5: SetWindowPos(g_main, NULL, 160, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); break;
    case 6: SetWindowPos(g_main, NULL, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); break;
    case 7: DestroyWindow(g_child); g_child = NULL; break;
    case 8: ShowWindow(g_popup, SW_SHOWNOACTIVATE); break;
    case 9: SetWindowPos(g_main, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE); break;
    /* Main shrinks to 100 to 150, while the popup, still at 160 from case 1, contains the pointer. */
    case 10: SetWindowPos(g_main, NULL, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); break;
    case 11: SetWindowPos(g_main, NULL, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); break;
    case 12: SetWindowPos(g_popup, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE); break;
    case 13: DestroyWindow(g_popup); g_popup = NULL; break;
    case 14:
        g_popup = CreateWindowExA(0, "ProbeLog", "", WS_POPUP, 150, 150, 100, 100, NULL, NULL, hi, NULL);
        /* The child has WS_VISIBLE but stays unseen until its popup is shown, so one ShowWindow
           uncovers both. It spans 175 to 225, around the pointer. */
        g_child = CreateWindowExA(0, "ProbeLog", "", WS_CHILD | WS_VISIBLE, 25, 25, 50, 50, g_popup, NULL, hi, NULL);
        ShowWindow(g_popup, SW_SHOWNOACTIVATE);
        break;
    /* Destroying the popup destroys its child too, so both handles are cleared. */
    case 15: DestroyWindow(g_popup); g_popup = g_child = NULL; break;
    }
}

/* The length of this table sets the number of steps. The last entry, index 16, has no case in
   Change and serves as the control: whatever is logged there was not caused by a change. */
static const char* const kChanges[] = {
    "a popup shown under the pointer (ShowWindow SW_SHOWNOACTIVATE)",
    "the popup moved by 10 pixels, still under the pointer",
    "a window shown away from the pointer",
    "the popup hidden",
    "a child of main made visible under the pointer",
    "main moved so that the pointer leaves the child for main itself",
    "main moved back",
    "the child destroyed",
    "the popup shown again",
    "main put above the popup",
    "main sized so the pointer is outside it (the popup below is uncovered)",
    "main sized back over the popup",
    "the popup put above main",
    "the popup destroyed",
    "a popup shown whose child lies under the pointer",
    "that popup destroyed",
    "nothing changed",
};

static void PointerChanges(void)
{
    HINSTANCE hi = GetModuleHandleA(NULL);
    g_main = CreateWindowExA(0, "ProbeLog", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, NULL, NULL, hi, NULL);
    g_popup = CreateWindowExA(0, "ProbeLog", "", WS_POPUP, 150, 150, 100, 100, NULL, NULL, hi, NULL);
    g_far = CreateWindowExA(0, "ProbeLog", "", WS_POPUP, 600, 500, 100, 100, NULL, NULL, hi, NULL);
    SetForegroundWindow(g_main);
    SetCursorPos(200, 200);
    /* Drains what creation and the cursor move brought, so that it is not logged under the first
       change. */
    Pump(300);
    for (int i = 0; i < (int)(sizeof kChanges / sizeof kChanges[0]); i++) {
        printf("== %s\n", kChanges[i]);
        g_during = 1;
        Change(i);
        g_during = 0;
        Pump(300);
    }
    /* The popups and children are already gone, destroyed by steps 7, 13 and 15. */
    DestroyWindow(g_far);
    DestroyWindow(g_main);
    g_far = g_main = NULL;
    Pump(100);
}

/* ---- a modal dialog hidden at its first idle ---- */
static INT_PTR CALLBACK DlgProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    (void)w, (void)l;
    if (m == WM_INITDIALOG) {
        /* OwnerProc recognises the dialog by this handle, so it has to be set before the first
           idle notice. */
        g_dlg = h;
        printf("  WM_INITDIALOG: visible %d\n", IsWindowVisible(h) ? 1 : 0);
        return TRUE;
    }
    return FALSE;
}

static LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_ENTERIDLE && (HWND)l == g_dlg) {
        g_nIdle++;
        printf("  idle %d: dialog visible %d\n", g_nIdle, IsWindowVisible(g_dlg) ? 1 : 0);
        if (g_nIdle == 1)
            ShowWindow(g_dlg, SW_HIDE);
        /* Idle 1 reports the dialog and then hides it, idles 2 and 3 report it afterwards, and
           idle 4 ends it with answer 1. Without the posted message the dialog's loop would wait
           for input and the count could stop short of 4. */
        if (g_nIdle == 4)
            EndDialog(g_dlg, 1);
        else
            PostMessageA(g_dlg, WM_NULL, 0, 0);   /* the queue runs dry once more */
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

static void HiddenModal(DWORD dwStyle)
{
    WORD tmpl[64];
    /* The zeroed words after the header mean no menu, the standard dialog class and no title; a
       cdit of 0 means no controls. */
    memset(tmpl, 0, sizeof tmpl);
    DLGTEMPLATE* d = (DLGTEMPLATE*)tmpl;
    d->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | dwStyle;
    d->x = 10, d->y = 10, d->cx = 100, d->cy = 50;
    printf("== a modal dialog %s WS_VISIBLE hidden by its program at the first idle\n",
           dwStyle & WS_VISIBLE ? "with" : "without");
    g_owner = CreateWindowExA(0, "ProbeOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, NULL, NULL,
                              GetModuleHandleA(NULL), NULL);
    g_nIdle = 0;
    INT_PTR r = DialogBoxIndirectParamA(GetModuleHandleA(NULL), d, g_owner, DlgProc, 0);
    printf("  answered %d\n", (int)r);
    DestroyWindow(g_owner);
}

/* ---- the extended combo box's colour questions ---- */
static LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    /* The WM_CTLCOLOR messages are consecutive numbers, so a range test catches them all. Red is
       the marker that ComboExSub and the pixel count look for. The brush is a stock object, so
       nobody has to free it. */
    if (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) {
        printf("  parent: WM_CTLCOLOR %04x from %s\n", m, Name((HWND)l));
        SetTextColor((HDC)w, RGB(255, 0, 0));
        SetBkMode((HDC)w, TRANSPARENT);
        return (LRESULT)GetStockObject(WHITE_BRUSH);
    }
    return DefWindowProcA(h, m, w, l);
}

static LRESULT CALLBACK ComboExSub(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) {
        /* The old procedure runs first, so the colour read next is the one its handling left in
           the DC. The parent's red prints as 0000ff, since a COLORREF keeps red in the low byte. */
        LRESULT r = CallWindowProcA(g_oldComboExProc, h, m, w, l);
        printf("  comboex: WM_CTLCOLOR %04x from %s, text colour after %06lx\n", m, Name((HWND)l),
               (unsigned long)GetTextColor((HDC)w));
        return r;
    }
    return CallWindowProcA(g_oldComboExProc, h, m, w, l);
}

static void ComboExColours(void)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_USEREX_CLASSES};
    InitCommonControlsEx(&icc);
    HINSTANCE hi = GetModuleHandleA(NULL);
    g_parent = CreateWindowExA(0, "ProbeParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, NULL, NULL, hi, NULL);
    /* For a drop-down list the height of 150 takes in the dropped list, not just the field. */
    g_comboex = CreateWindowExA(0, WC_COMBOBOXEXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 200, 150,
                                g_parent, (HMENU)116, hi, NULL);
    /* Subclassing comes after creation, so questions asked during creation are not logged here. */
    g_oldComboExProc = (WNDPROC)SetWindowLongPtrA(g_comboex, GWLP_WNDPROC, (LONG_PTR)ComboExSub);
    COMBOBOXEXITEMA it;
    memset(&it, 0, sizeof it);
    it.mask = CBEIF_TEXT;
    it.iItem = 0;
    it.pszText = (LPSTR) "WWWWWWWW";
    SendMessageA(g_comboex, CBEM_INSERTITEMA, 0, (LPARAM)&it);
    SendMessageA(g_comboex, CB_SETCURSEL, 0, 0);
    Step("== an extended combo box painted");
    InvalidateRect(g_comboex, NULL, TRUE);
    UpdateWindow(g_parent);
    Pump(200);
    RECT rc;
    GetWindowRect(g_comboex, &rc);
    /* Reads the screen itself, so the painting must be done by now. Only exact red and black
       count; blended edge pixels fall in neither. */
    HDC hdc = GetDC(NULL);
    int nRed = 0, nBlack = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++) {
            COLORREF c = GetPixel(hdc, x, y);
            nRed += c == RGB(255, 0, 0);
            nBlack += c == RGB(0, 0, 0);
        }
    ReleaseDC(NULL, hdc);
    printf("  field pixels: red %d, black %d\n", nRed, nBlack);
    HWND hwndInner = (HWND)SendMessageA(g_comboex, CBEM_GETCOMBOCONTROL, 0, 0);
    HWND ahwnd[2] = {g_comboex, hwndInner};
    for (int i = 0; i < 2; i++) {
        HFONT hf = (HFONT)SendMessageA(ahwnd[i], WM_GETFONT, 0, 0);
        LOGFONTA lf;
        memset(&lf, 0, sizeof lf);
        /* A null font means the control uses the system font; lf then stays zeroed and prints an
           empty face with height and weight 0. */
        if (hf)
            GetObjectA(hf, sizeof lf, &lf);
        printf("  %s font: %s, face \"%s\" height %ld weight %ld\n", i ? "inner combo's" : "comboex's",
               hf ? "set" : "none", lf.lfFaceName, (long)lf.lfHeight, (long)lf.lfWeight);
    }
    Step("== dropped");
    SendMessageA(g_comboex, CB_SHOWDROPDOWN, TRUE, 0);
    Pump(200);
    SendMessageA(g_comboex, CB_SHOWDROPDOWN, FALSE, 0);
    Pump(100);
    DestroyWindow(g_parent);
}

int main(void)
{
    /* One structure serves all three classes, since RegisterClassA copies what it needs; only the
       procedure and the name change between calls. */
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = "ProbeLog";
    RegisterClassA(&wc);
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "ProbeOwner";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ProbeParent";
    RegisterClassA(&wc);
    PointerChanges();
    HiddenModal(WS_VISIBLE);
    HiddenModal(0);
    ComboExColours();
    return 0;
}

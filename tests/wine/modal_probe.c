/* modal_probe.c - what a real Win32 does when a child control that holds the mouse capture opens
 * a modal box from its button-up: where the box's click or Escape goes, which windows get
 * WM_CANCELMODE, and who holds the capture at each step. Not part of the comparison; run by hand:
 *   x86_64-w64-mingw32-gcc -o modal_probe.exe tests/wine/modal_probe.c -lgdi32
 *   xvfb-run -a -s "-screen 0 1024x768x24" wine modal_probe.exe [keep] [key]
 * "keep": the child keeps its capture while the box runs (otherwise it releases it first, as a
 * push button does); "key": the box is answered with Escape instead of a click on No.
 * The box answers IDNO (7) to the click and IDCANCEL (2) to Escape in both modes. */
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include "input.h"

static HWND g_main, g_child, g_box;
static int g_keep, g_key, g_step;
static WORD g_tmpl[256];

static void Show(const char* what)
{
    printf("%-26s capture=%s focus=%s active=%s\n", what,
           GetCapture() == g_child ? "child" : GetCapture() ? "other" : "none",
           GetFocus() == g_child ? "child" : GetFocus() && GetParent(GetFocus()) == g_box ? "box's button" : "other",
           GetActiveWindow() == g_box ? "box" : GetActiveWindow() == g_main ? "main" : "other");
    fflush(stdout);
}

static void ClickOn(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Input(INPUT_MOUSE, MOUSEEVENTF_LEFTDOWN, 0);
    Input(INPUT_MOUSE, MOUSEEVENTF_LEFTUP, 0);
}

static INT_PTR CALLBACK BoxProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    (void)l;
    switch (m) {
    case WM_INITDIALOG:
        g_box = h;
        Show("box: WM_INITDIALOG");
        SetTimer(h, 1, 300, NULL);
        return TRUE;
    case WM_TIMER:
        if (++g_step == 1) {
            Show("box: shown");
            if (g_key) {
                Input(INPUT_KEYBOARD, 0, VK_ESCAPE);
                Input(INPUT_KEYBOARD, KEYEVENTF_KEYUP, VK_ESCAPE);
            } else
                ClickOn(GetDlgItem(h, IDNO));
        } else {
            Show("box: input not taken");
            EndDialog(h, 0);
        }
        return TRUE;
    case WM_COMMAND:
        Show("box: WM_COMMAND");
        EndDialog(h, LOWORD(w));
        return TRUE;
    }
    return FALSE;
}

static void BuildBox(void)
{
    DLGTEMPLATE* d = (DLGTEMPLATE*)g_tmpl;
    d->style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    d->cdit = 2;
    d->x = 10, d->y = 10, d->cx = 200, d->cy = 80;
    WORD* p = (WORD*)(d + 1);
    *p++ = 0, *p++ = 0, *p++ = 0;   // no menu, the dialog class, no title
    for (int i = 0; i < 2; i++) {
        if ((ULONG_PTR)p & 3)
            p++;
        DLGITEMTEMPLATE* it = (DLGITEMTEMPLATE*)p;
        it->style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        it->x = i ? 120 : 20, it->y = 40, it->cx = 60, it->cy = 16;
        it->id = i ? IDYES : IDNO;
        p = (WORD*)(it + 1);
        *p++ = 0xFFFF, *p++ = 0x80;   // a button
        for (const char* t = i ? "Yes" : "No"; *t; t++)
            *p++ = (WORD)*t;
        *p++ = 0, *p++ = 0;
    }
}

static LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_LBUTTONDOWN:
        SetFocus(h);
        SetCapture(h);
        Show("child: button down");
        return 0;
    case WM_LBUTTONUP: {
        if (!g_keep && GetCapture() == h)
            ReleaseCapture();
        Show("child: button up, box");
        INT_PTR r = DialogBoxIndirectParamA(GetModuleHandleA(NULL), (DLGTEMPLATE*)g_tmpl, g_main, BoxProc, 0);
        printf("the box answered %d\n", (int)r);
        Show("child: after the box");
        PostQuitMessage(0);
        return 0;
    }
    case WM_CANCELMODE:
        Show("child: WM_CANCELMODE");
        break;
    case WM_CAPTURECHANGED:
        printf("child: WM_CAPTURECHANGED\n");
        break;
    }
    return DefWindowProcA(h, m, w, l);
}

static LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_CANCELMODE)
        Show("main: WM_CANCELMODE");
    if (m == WM_TIMER) {
        KillTimer(h, 1);
        ClickOn(g_child);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        g_keep |= !strcmp(argv[i], "keep");
        g_key |= !strcmp(argv[i], "key");
    }
    BuildBox();
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = "ProbeMain";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = "ProbeChild";
    RegisterClassA(&wc);
    g_main = CreateWindowA("ProbeMain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, NULL, NULL,
                           wc.hInstance, NULL);
    g_child = CreateWindowA("ProbeChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 450, 300, 80, 30, g_main, NULL,
                            wc.hInstance, NULL);
    SetForegroundWindow(g_main);
    SetTimer(g_main, 1, 500, NULL);
    printf("the child %s its capture; the box is answered by %s\n", g_keep ? "keeps" : "releases",
           g_key ? "Escape" : "a click on No");
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

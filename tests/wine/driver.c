/* driver.c - drives Windows programs under Wine as a person would, from a script on standard
 * input, one command a line (screen coordinates, as the Linux build's scripts give them):
 *   Case <name>            a new case: prints "== name", removes the installer's registry key
 *                          and profile, lays out the Start menu, puts the mouse at (0,0)
 *   Profile <line>         appends a line to the installer's profile (before Start)
 *   Folder <name>          copies the files of C:\Setup to C:\<name> (before Start), a name in
 *                          any letters: the script is UTF-8
 *   Group <name>           one more Start-menu group of the user's (before Start), in any
 *                          letters
 *   Start <command line>   starts the program with exactly that command line (UTF-8, cwd
 *                          C:\Setup) and waits until its window is shown (60 s at most) and
 *                          drawn (20 s); if not, it says what the screen shows, the case's other
 *                          steps are passed over and the next case runs
 *   Wait <ms>              waits
 *   Click <x> <y>          moves the mouse there and clicks the left button
 *   MouseMove <x> <y>      moves the mouse there
 *   Close [menu]           WM_CLOSE to the program's topmost shown window (the taskbar's Close);
 *                          with "menu" WM_SYSCOMMAND SC_CLOSE (the window menu's Close)
 *   Key <key>, KeyDown <key>, KeyUp <key>
 *                          a key pressed and released, pressed, released: a VK_ name of the
 *                          table below, a letter or digit, or a decimal code
 *   Screenshot <file.bmp>  waits until the program and the screen are still, then writes the
 *                          screen as a 24-bit BMP
 *   End <seconds>          waits for the program to end (ends it after that), prints "exit N"
 *                          and the time the case took
 *   Dump                   prints the installer's two registry keys and its profile, in the
 *                          stand-in engine's words (tools/setupengine); string values read
 *                          wide, in UTF-8
 * Before the first case it prints "code page N", the ANSI code page the programs get.
 * Built with MinGW-w64 by tests/wine/run.sh; a console program, so that it prints. */
#include <windows.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "input.h"

static PROCESS_INFORMATION g_pi;
static int g_running;

static const char kProfile[] = "Setup.INI";
static const char* const kKeys[] = {"Software\\Zelk\\Pirod Setup\\Setup\\Install",
                                    "Software\\Zelk\\Pirod Setup\\Setup\\UnInstall"};

static WORD KeyCode(const char* name)
{
    static const struct {
        const char* name;
        WORD vk;
    } keys[] = {{"VK_RETURN", VK_RETURN}, {"VK_ESCAPE", VK_ESCAPE}, {"VK_TAB", VK_TAB},
                {"VK_SPACE", VK_SPACE},   {"VK_MENU", VK_MENU},     {"VK_SHIFT", VK_SHIFT},
                {"VK_UP", VK_UP},         {"VK_DOWN", VK_DOWN},     {"VK_LEFT", VK_LEFT},
                {"VK_RIGHT", VK_RIGHT},   {"VK_F4", VK_F4},         {"VK_BACK", VK_BACK}};
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; i++)
        if (!_stricmp(name, keys[i].name))
            return keys[i].vk;
    if (name[0] && !name[1])
        return (WORD)(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 'a' + 'A' : name[0]);
    return (WORD)atoi(name);
}

/* The whole screen, top row first, 3 bytes a pixel (blue, green, red); rows padded to 4. */
static BYTE* Grab(int* pw, int* ph, DWORD* psize)
{
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(NULL), mem = CreateCompatibleDC(screen);
    BITMAPINFO bi;
    memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;   /* bottom-up, as BMP files are */
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    DWORD stride = ((DWORD)w * 3 + 3) & ~3u, size = stride * (DWORD)h;
    BYTE* out = (BYTE*)malloc(size);
    if (out)
        memcpy(out, bits, size);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(NULL, screen);
    *pw = w;
    *ph = h;
    *psize = size;
    return out;
}

static int AllBlack(const BYTE* p, DWORD size)
{
    for (DWORD i = 0; i < size; i++)
        if (p[i])
            return 0;
    return 1;
}

/* Waits until the screen has stayed the same for 300 ms (and is not black, when bDrawn); 0 when
 * that does not come within ms. The program's processor time cannot tell: the installer under
 * Wine uses some even while it waits. */
static int Settle(DWORD ms, int bDrawn)
{
    int w, h;
    DWORD size, start = GetTickCount();
    BYTE* last = Grab(&w, &h, &size);
    for (;;) {
        Sleep(300);
        BYTE* now = Grab(&w, &h, &size);
        int still = last && now && !memcmp(last, now, size) && !(bDrawn && AllBlack(now, size));
        free(last);
        last = now;
        if (still) {
            free(last);
            return 1;
        }
        if (GetTickCount() - start > ms) {
            free(last);
            return 0;
        }
    }
}

static int Screenshot(const char* path)
{
    int w, h;
    DWORD size;
    BYTE* bits = Grab(&w, &h, &size);
    BITMAPINFOHEADER bh;
    memset(&bh, 0, sizeof bh);
    bh.biSize = sizeof bh;
    bh.biWidth = w;
    bh.biHeight = h;
    bh.biPlanes = 1;
    bh.biBitCount = 24;
    bh.biCompression = BI_RGB;
    BITMAPFILEHEADER fh;
    memset(&fh, 0, sizeof fh);
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bh;
    fh.bfSize = fh.bfOffBits + size;
    FILE* f = fopen(path, "wb");
    int ok = bits && f && fwrite(&fh, sizeof fh, 1, f) == 1 && fwrite(&bh, sizeof bh, 1, f) == 1 &&
             fwrite(bits, size, 1, f) == 1;
    if (f)
        fclose(f);
    free(bits);
    return ok;
}

/* A shown top-level window of the started program. */
static BOOL CALLBACK FindShown(HWND hwnd, LPARAM lParam)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == g_pi.dwProcessId && IsWindowVisible(hwnd)) {
        *(HWND*)lParam = hwnd;
        return FALSE;
    }
    return TRUE;
}

/* Without a window manager on the virtual screen, Wine holds the program's thread for 2 s each
 * time it hides a top-level window (a box that ends); input given meanwhile piles up and lands
 * at once later, and the screen keeps the hidden window's picture. So every step first waits
 * until the program's thread answers a message again.
 * That answer comes before input still waiting in the program's queue (a sent message goes
 * first), and Wine gives a click to the window under the pointer when the click is made: a click
 * made while the one before it still waits (a button that turns the page when released) lands
 * on the page being left. A thread is given WM_PAINT only when no posted message and no input
 * waits for it, so the step then makes one pixel of the window invalid and waits until the
 * program has painted it: the input made before has been taken and handled. A modal dialog that
 * input opened is shown only when its loop first finds the queue empty, just after that paint:
 * the step goes on once the program's topmost window has stayed the same over a round. */
static HWND TopShown(void)
{
    HWND hwnd = NULL;
    EnumWindows(FindShown, (LPARAM)&hwnd);
    return hwnd;
}

static void AwaitIdle(void)
{
    HWND before = NULL;
    int round;
    if (!g_running)
        return;
    for (round = 0; round < 10; round++) {
        HWND hwnd = TopShown();
        DWORD_PTR r;
        RECT pixel = {0, 0, 1, 1};
        DWORD start;
        if (!hwnd)
            return;
        SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r);
        InvalidateRect(hwnd, &pixel, FALSE);
        for (start = GetTickCount(); GetUpdateRect(hwnd, NULL, FALSE) && GetTickCount() - start < 5000;)
            Sleep(5);
        hwnd = TopShown();
        if (round > 0 && hwnd == before)
            return;
        before = hwnd;
        Sleep(40);
    }
}

/* Prints a shown top-level window: whose it is and what. */
static BOOL CALLBACK PrintShown(HWND hwnd, LPARAM lParam)
{
    DWORD pid = 0;
    char title[256], cls[128];
    RECT rc;
    (void)lParam;
    if (!IsWindowVisible(hwnd))
        return TRUE;
    GetWindowThreadProcessId(hwnd, &pid);
    GetWindowTextA(hwnd, title, sizeof title);
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowRect(hwnd, &rc);
    printf("driver:   window of process %lu%s, class \"%s\", title \"%s\", at %ld,%ld %ldx%ld\n",
           (unsigned long)pid, pid == g_pi.dwProcessId ? " (the program)" : "", cls, title,
           rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    return TRUE;
}

/* What a start that failed left: whether the program still runs, and what the screen shows. */
static void ReportStart(void)
{
    DWORD code = 0;
    GetExitCodeProcess(g_pi.hProcess, &code);
    if (code == STILL_ACTIVE)
        printf("driver:   the program (process %lu) still runs\n", (unsigned long)g_pi.dwProcessId);
    else
        printf("driver:   the program ended with %lu (0x%lx)\n", (unsigned long)code, (unsigned long)code);
    EnumWindows(PrintShown, 0);
}

/* Waits for the program's window to be shown and drawn: a fixed wait gave black pictures
 * whenever a start took longer than usual. A failure says what the screen showed instead. */
static int AwaitWindow(const char* cmdline)
{
    DWORD start = GetTickCount();
    HWND hwnd = NULL;
    while (!hwnd) {
        EnumWindows(FindShown, (LPARAM)&hwnd);
        if (hwnd)
            break;
        if (WaitForSingleObject(g_pi.hProcess, 0) == WAIT_OBJECT_0) {
            printf("driver: %s ended before showing a window\n", cmdline);
            ReportStart();
            return 0;
        }
        if (GetTickCount() - start > 60000) {
            printf("driver: no window of %s within 60 s\n", cmdline);
            ReportStart();
            return 0;
        }
        Sleep(50);
    }
    if (!Settle(20000, 1)) {
        printf("driver: the window of %s was not drawn within 20 s\n", cmdline);
        ReportStart();
        return 0;
    }
    return 1;
}

/* Wide: a name the ANSI code page cannot hold (a group a case made) goes too. */
static void RemoveTreeW(const WCHAR* dir)
{
    WCHAR pattern[MAX_PATH + 4];
    _snwprintf(pattern, MAX_PATH + 4, L"%ls\\*", dir);
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(pattern, &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            WCHAR path[MAX_PATH];
            if (!wcscmp(fd.cFileName, L".") || !wcscmp(fd.cFileName, L".."))
                continue;
            _snwprintf(path, MAX_PATH, L"%ls\\%ls", dir, fd.cFileName);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTreeW(path);
                RemoveDirectoryW(path);
            } else
                DeleteFileW(path);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
}

static void RemoveTree(const char* dir)
{
    WCHAR wdir[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, dir, -1, wdir, MAX_PATH))
        RemoveTreeW(wdir);
}

static void WriteText(const char* path, const char* text)
{
    FILE* f = fopen(path, "wb");
    if (f) {
        fputs(text, f);
        fclose(f);
    }
}

/* The Start menu as the stand-in engine lays it out: these groups and shortcut files, and a
 * plain file that is no group. */
static void LayOutStartMenu(void)
{
    static const struct {
        int all;
        const char* group;
        const char* shortcuts[3];
    } groups[] = {
        {0, "Accessories", {"Calculator.lnk", "Notepad.lnk", "Paint.lnk"}},
        {0, "Games", {"Solitaire.lnk", "Minesweeper.lnk", NULL}},
        {0, "Zelk", {"Zelk Reader.lnk", NULL, NULL}},
        {1, "Accessories", {"Address Book.lnk", NULL, NULL}},
        {1, "Administrative Tools", {"Computer Management.lnk", "Services.lnk", NULL}},
        {1, "Zelk", {"Zelk Tools.lnk", NULL, NULL}},
    };
    char programs[2][MAX_PATH];
    SHGetFolderPathA(NULL, CSIDL_PROGRAMS | CSIDL_FLAG_CREATE, NULL, 0, programs[0]);
    SHGetFolderPathA(NULL, CSIDL_COMMON_PROGRAMS | CSIDL_FLAG_CREATE, NULL, 0, programs[1]);
    RemoveTree(programs[0]);
    RemoveTree(programs[1]);
    for (size_t i = 0; i < sizeof groups / sizeof groups[0]; i++) {
        char path[MAX_PATH];
        snprintf(path, sizeof path, "%s\\%s", programs[groups[i].all], groups[i].group);
        CreateDirectoryA(path, NULL);
        for (int j = 0; j < 3 && groups[i].shortcuts[j]; j++) {
            char file[MAX_PATH];
            snprintf(file, sizeof file, "%s\\%s", path, groups[i].shortcuts[j]);
            WriteText(file, "[InternetShortcut]\r\n");
        }
    }
    char file[MAX_PATH];
    snprintf(file, sizeof file, "%s\\Internet Explorer.lnk", programs[0]);
    WriteText(file, "\r\n");
}

/* A UTF-8 text of the script as a wide string (of at most n - 1 characters). */
static void Wide(const char* utf8, WCHAR* out, int n)
{
    if (!MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out, n))
        out[0] = 0;
}

/* C:\Setup's files copied to C:\<name>: the installer started from a folder of that name. */
static void CopySetupTo(const char* name)
{
    WCHAR dir[MAX_PATH], from[MAX_PATH], to[MAX_PATH], wname[MAX_PATH];
    Wide(name, wname, MAX_PATH);
    _snwprintf(dir, MAX_PATH, L"C:\\%ls", wname);
    CreateDirectoryW(dir, NULL);
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(L"C:\\Setup\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        _snwprintf(from, MAX_PATH, L"C:\\Setup\\%ls", fd.cFileName);
        _snwprintf(to, MAX_PATH, L"%ls\\%ls", dir, fd.cFileName);
        if (!CopyFileW(from, to, FALSE))
            printf("driver: cannot copy to C:\\%s (%lu)\n", name, GetLastError());
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

static void ProfilePath(char* path, size_t size)
{
    char dir[MAX_PATH];
    GetWindowsDirectoryA(dir, sizeof dir);
    snprintf(path, size, "%s\\%s", dir, kProfile);
}

static void Dump(void)
{
    for (int k = 0; k < 2; k++) {
        printf("[HKEY_LOCAL_MACHINE\\%s]\n", kKeys[k]);
        HKEY hk;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKeys[k], 0, KEY_READ, &hk) != ERROR_SUCCESS) {
            printf("(no key)\n");
            continue;
        }
        for (DWORD i = 0;; i++) {
            char name[256];
            BYTE data[4096];
            DWORD cchName = sizeof name, cbData = sizeof data - 1, type = 0;
            if (RegEnumValueA(hk, i, name, &cchName, NULL, &type, data, &cbData) != ERROR_SUCCESS)
                break;
            data[cbData] = 0;
            if (type == REG_DWORD && cbData == 4)
                printf("%s REG_DWORD %lu\n", name, (unsigned long)*(DWORD*)data);
            else if (type == REG_SZ) {
                /* Wide: the value as the registry keeps it, whatever the ANSI code page holds. */
                WCHAR wname[256], wdata[2048];
                DWORD cbWide = sizeof wdata - sizeof(WCHAR);
                char utf8[4 * 2048];
                MultiByteToWideChar(CP_ACP, 0, name, -1, wname, 256);
                if (RegQueryValueExW(hk, wname, NULL, NULL, (BYTE*)wdata, &cbWide) != ERROR_SUCCESS)
                    cbWide = 0;
                wdata[cbWide / sizeof(WCHAR)] = 0;
                WideCharToMultiByte(CP_UTF8, 0, wdata, -1, utf8, sizeof utf8, NULL, NULL);
                printf("%s REG_SZ \"%s\"\n", name, utf8);
            }
            else
                printf("%s type %lu, %lu bytes\n", name, (unsigned long)type, (unsigned long)cbData);
        }
        RegCloseKey(hk);
    }
    char path[MAX_PATH];
    ProfilePath(path, sizeof path);
    printf("[profile C:\\WINDOWS\\Setup.INI]\n");
    FILE* f = fopen(path, "rb");
    if (!f) {
        printf("(no file)\n");
        return;
    }
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        line[strcspn(line, "\r\n")] = 0;
        printf("%s\n", line);
    }
    fclose(f);
}

/* Ends the started program, if it still runs: a case that failed must not leave it on the screen
 * for the next one. */
static void EndProgram(void)
{
    if (!g_running)
        return;
    if (WaitForSingleObject(g_pi.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(g_pi.hProcess, 259);
        WaitForSingleObject(g_pi.hProcess, 5000);
    }
    CloseHandle(g_pi.hProcess);
    CloseHandle(g_pi.hThread);
    g_running = 0;
}

int main(void)
{
    char line[4096];
    DWORD caseStart = GetTickCount();
    int skipping = 0; /* the case's program did not start: its other steps are passed over */
    setvbuf(stdout, NULL, _IONBF, 0);
    printf("code page %u\n", GetACP());
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = 0;
        char* arg = strchr(line, ' ');
        if (arg)
            *arg++ = 0;
        else
            arg = line + strlen(line);
        if (skipping && strcmp(line, "Case"))
            continue;
        if (!strcmp(line, "Case")) {
            EndProgram();
            skipping = 0;
            printf("== %s\n", arg);
            caseStart = GetTickCount();
            for (int k = 0; k < 2; k++)
                RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKeys[k]);
            char path[MAX_PATH];
            ProfilePath(path, sizeof path);
            DeleteFileA(path);
            LayOutStartMenu();
            SetCursorPos(0, 0);
        } else if (!strcmp(line, "Profile")) {
            char path[MAX_PATH];
            ProfilePath(path, sizeof path);
            FILE* f = fopen(path, "ab");
            if (f) {
                fprintf(f, "%s\r\n", arg);
                fclose(f);
            }
        } else if (!strcmp(line, "Folder")) {
            CopySetupTo(arg);
        } else if (!strcmp(line, "Group")) {
            WCHAR programs[MAX_PATH], wname[MAX_PATH], path[MAX_PATH];
            Wide(arg, wname, MAX_PATH);
            SHGetFolderPathW(NULL, CSIDL_PROGRAMS | CSIDL_FLAG_CREATE, NULL, 0, programs);
            _snwprintf(path, MAX_PATH, L"%ls\\%ls", programs, wname);
            if (!CreateDirectoryW(path, NULL))
                printf("driver: cannot make the group %s (%lu)\n", arg, GetLastError());
        } else if (!strcmp(line, "Start")) {
            /* Wide: a folder name the ANSI code page cannot hold reaches the program whole. */
            STARTUPINFOW si;
            WCHAR wcmd[4096];
            memset(&si, 0, sizeof si);
            si.cb = sizeof si;
            Wide(arg, wcmd, 4096);
            if (!CreateProcessW(NULL, wcmd, NULL, NULL, FALSE, 0, NULL, L"C:\\Setup", &si, &g_pi)) {
                printf("driver: cannot start %s (%lu)\n", arg, GetLastError());
                skipping = 1;
                continue;
            }
            g_running = 1;
            if (!AwaitWindow(arg)) {
                EndProgram();
                skipping = 1;
            }
        } else if (!strcmp(line, "Close")) {
            HWND hwnd = NULL;
            AwaitIdle();
            EnumWindows(FindShown, (LPARAM)&hwnd);
            if (hwnd && !strcmp(arg, "menu"))
                PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            else if (hwnd)
                PostMessageA(hwnd, WM_CLOSE, 0, 0);
        } else if (!strcmp(line, "Wait")) {
            Sleep((DWORD)atoi(arg));
        } else if (!strcmp(line, "Click") || !strcmp(line, "MouseMove")) {
            AwaitIdle();
            int x = 0, y = 0;
            sscanf(arg, "%d %d", &x, &y);
            SetCursorPos(x, y);
            if (!strcmp(line, "Click")) {
                Sleep(30);
                Input(INPUT_MOUSE, MOUSEEVENTF_LEFTDOWN, 0);
                Sleep(30);
                Input(INPUT_MOUSE, MOUSEEVENTF_LEFTUP, 0);
            }
        } else if (!strcmp(line, "Key") || !strcmp(line, "KeyDown") || !strcmp(line, "KeyUp")) {
            WORD vk = KeyCode(arg);
            AwaitIdle();
            if (strcmp(line, "KeyUp"))
                Input(INPUT_KEYBOARD, 0, vk);
            if (!strcmp(line, "Key"))
                Sleep(30);
            if (strcmp(line, "KeyDown"))
                Input(INPUT_KEYBOARD, KEYEVENTF_KEYUP, vk);
        } else if (!strcmp(line, "Screenshot")) {
            AwaitIdle();
            if (!Settle(5000, 0))
                printf("note: the screen did not keep still for %s\n", arg);
            if (!Screenshot(arg)) {
                printf("driver: cannot write %s\n", arg);
                skipping = 1;
            }
        } else if (!strcmp(line, "End")) {
            DWORD code = 0;
            if (g_running) {
                WaitForSingleObject(g_pi.hProcess, (DWORD)atoi(arg) * 1000);
                GetExitCodeProcess(g_pi.hProcess, &code);
                if (code == STILL_ACTIVE)
                    code = 259;
                EndProgram();
            }
            printf("exit %lu\ntook %lu ms\n", (unsigned long)code, (unsigned long)(GetTickCount() - caseStart));
        } else if (!strcmp(line, "Dump")) {
            Dump();
        } else if (line[0] && line[0] != '#') {
            printf("driver: unknown command %s\n", line);
            return 1;
        }
    }
    return 0;
}

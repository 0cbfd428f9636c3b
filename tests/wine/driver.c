/* driver.c - drives a Windows program under Wine as a person would, from a script on standard
 * input, one command a line (screen coordinates, as the Linux build's scripts give them):
 *   Start <command line>   starts the program with exactly that command line (cwd C:\Setup)
 *   Wait <ms>              waits
 *   Click <x> <y>          moves the mouse there and clicks the left button
 *   Key <virtual key>      presses and releases a key (decimal code)
 *   Screenshot <file.bmp>  the whole screen, as a 24-bit BMP
 *   End <seconds>          waits for the program to end (ends it after that), prints "exit N"
 * Built with MinGW-w64 by tests/wine/run.sh; a console program, so that it prints. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static PROCESS_INFORMATION g_pi;

static void Input(DWORD type, DWORD flags, WORD vk)
{
    INPUT in;
    memset(&in, 0, sizeof in);
    in.type = type;
    if (type == INPUT_MOUSE)
        in.mi.dwFlags = flags;
    else {
        in.ki.wVk = vk;
        in.ki.dwFlags = flags;
    }
    SendInput(1, &in, sizeof in);
}

static int Screenshot(const char* path)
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
    BITMAPFILEHEADER fh;
    memset(&fh, 0, sizeof fh);
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + size;
    FILE* f = fopen(path, "wb");
    int ok = f && fwrite(&fh, sizeof fh, 1, f) == 1 && fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f) == 1 &&
             fwrite(bits, size, 1, f) == 1;
    if (f)
        fclose(f);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(NULL, screen);
    return ok;
}

int main(void)
{
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = 0;
        char* arg = strchr(line, ' ');
        if (arg)
            *arg++ = 0;
        else
            arg = line + strlen(line);
        if (!strcmp(line, "Start")) {
            STARTUPINFOA si;
            memset(&si, 0, sizeof si);
            si.cb = sizeof si;
            if (!CreateProcessA(NULL, arg, NULL, NULL, FALSE, 0, NULL, "C:\\Setup", &si, &g_pi)) {
                printf("driver: cannot start %s (%lu)\n", arg, GetLastError());
                return 1;
            }
            WaitForInputIdle(g_pi.hProcess, 10000);
        } else if (!strcmp(line, "Wait")) {
            Sleep((DWORD)atoi(arg));
        } else if (!strcmp(line, "Click")) {
            int x = 0, y = 0;
            sscanf(arg, "%d %d", &x, &y);
            SetCursorPos(x, y);
            Sleep(30);
            Input(INPUT_MOUSE, MOUSEEVENTF_LEFTDOWN, 0);
            Sleep(30);
            Input(INPUT_MOUSE, MOUSEEVENTF_LEFTUP, 0);
        } else if (!strcmp(line, "Key")) {
            WORD vk = (WORD)atoi(arg);
            Input(INPUT_KEYBOARD, 0, vk);
            Sleep(30);
            Input(INPUT_KEYBOARD, KEYEVENTF_KEYUP, vk);
        } else if (!strcmp(line, "Screenshot")) {
            if (!Screenshot(arg)) {
                printf("driver: cannot write %s\n", arg);
                return 1;
            }
        } else if (!strcmp(line, "End")) {
            DWORD code = 0;
            if (WaitForSingleObject(g_pi.hProcess, (DWORD)atoi(arg) * 1000) != WAIT_OBJECT_0) {
                TerminateProcess(g_pi.hProcess, 259);
                WaitForSingleObject(g_pi.hProcess, 5000);
            }
            GetExitCodeProcess(g_pi.hProcess, &code);
            printf("exit %lu\n", code);
            fflush(stdout);
        } else if (line[0] && line[0] != '#') {
            printf("driver: unknown command %s\n", line);
            return 1;
        }
    }
    return 0;
}

// main() for programs written for Windows: the command line after the program's name goes to
// WinMain (the program's own, or the MFC subset's, which runs the application object).
#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

int main()
{
    char* p = GetCommandLineA();
    if (*p == '"') {
        for (p++; *p && *p != '"'; p++) {
        }
        if (*p == '"')
            p++;
    } else {
        while ((unsigned char)*p > ' ')
            p++;
    }
    while (*p == ' ' || *p == '\t')
        p++;
    return WinMain(GetModuleHandleA(NULL), NULL, p, SW_SHOWDEFAULT);
}

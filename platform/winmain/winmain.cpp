// main() for programs written for Windows: the command line after the program's name goes to
// WinMain (the program's own, or the MFC subset's, which runs the application object).
#include <afxwin.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

int main()
{
    return WinMain(GetModuleHandleA(NULL), NULL, AfxGetCommandLineArguments(), SW_SHOWDEFAULT);
}

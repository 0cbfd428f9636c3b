// winuser.h - the window manager's library: rectangle helpers, message boxes, string resources,
// wsprintf. Windows, messages, show commands and metrics are in winuser_wnd.h.
#pragma once
#include "windef.h"
#include "winerror.h"
#include <stdarg.h>

// ---- rectangles (half-open: right and bottom are outside) -----------------------------------
BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL WINAPI SetRectEmpty(LPRECT lprc);
BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
// Moves both sides out, so the width grows by 2 * dx: (10, 10, 20, 20) by 2 and 2 becomes (8, 8,
// 22, 22). Negative values shrink it.
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy);
BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy);
// Returns FALSE and empties the result when nothing overlaps. (0, 0, 10, 10) and (10, 0, 20, 10)
// touch but share no point.
BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The smallest rectangle around both sources; an empty source is ignored.
BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// Cuts a part away when the rest is still a rectangle: (0, 0, 10, 10) less (0, 0, 4, 10) gives (4,
// 0, 10, 10). Otherwise the result is the first source unchanged.
BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2);
// Empty means a width or height of zero or less, whatever the coordinates.
BOOL WINAPI IsRectEmpty(const RECT* lprc);
// A rectangle from 0 to 10 holds x = 0 to 9.
BOOL WINAPI PtInRect(const RECT* lprc, POINT pt);

// ---- message boxes ----------------------------------------------------------------------------
#define MB_OK                       0x00000000L
// The button sets are numbers, not bits; read them through MB_TYPEMASK. One set, one icon and one
// default button join up: MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124.
#define MB_OKCANCEL                 0x00000001L
#define MB_ABORTRETRYIGNORE         0x00000002L
#define MB_YESNOCANCEL              0x00000003L
#define MB_YESNO                    0x00000004L
#define MB_RETRYCANCEL              0x00000005L
#define MB_CANCELTRYCONTINUE        0x00000006L
#define MB_ICONHAND                 0x00000010L
#define MB_ICONQUESTION             0x00000020L
#define MB_ICONEXCLAMATION          0x00000030L
#define MB_ICONASTERISK             0x00000040L
#define MB_ICONWARNING              MB_ICONEXCLAMATION
#define MB_ICONERROR                MB_ICONHAND
#define MB_ICONINFORMATION          MB_ICONASTERISK
#define MB_ICONSTOP                 MB_ICONHAND
#define MB_DEFBUTTON1               0x00000000L
#define MB_DEFBUTTON2               0x00000100L
#define MB_DEFBUTTON3               0x00000200L
#define MB_APPLMODAL                0x00000000L
#define MB_SYSTEMMODAL              0x00001000L
#define MB_TASKMODAL                0x00002000L
#define MB_SETFOREGROUND            0x00010000L
#define MB_TOPMOST                  0x00040000L
#define MB_RIGHT                    0x00080000L
#define MB_RTLREADING               0x00100000L
#define MB_TYPEMASK                 0x0000000FL
#define MB_ICONMASK                 0x000000F0L

// What MessageBox returns for the button chosen; 0 is left for failure.
#define IDOK                1
#define IDCANCEL            2
#define IDABORT             3
#define IDRETRY             4
#define IDIGNORE            5
#define IDYES               6
#define IDNO                7
#define IDCLOSE             8
#define IDHELP              9
#define IDTRYAGAIN          10
#define IDCONTINUE          11

// The host answers message boxes (queued answers in tests); see host_messagebox.h.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
#define MessageBox MessageBoxA

// ---- resources ----------------------------------------------------------------------------------
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
// cchBufferMax includes the terminating null, and a longer string is cut to fit. The result is the
// length copied, 0 if there is no such string.
#define LoadString LoadStringA

// ---- formatting (wsprintf has no floating-point conversions; output stops at 1024 bytes) ------
int WINAPIV wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
// Takes arguments already gathered with va_start, so that a variadic wrapper can pass its own on;
// the wrapper still calls va_end.
int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA

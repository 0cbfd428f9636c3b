// winuser_draw.h - the drawing calls of the window manager's library: rectangles, frames, edges,
// system colours, icons.
#pragma once
#include "windef.h"
#include "wingdi.h"

// ---- system colours (fixed classic values so pictures are stable) ---------------------------
#define COLOR_SCROLLBAR                 0
// As a class background, a colour index is passed plus one, cast to HBRUSH: COLOR_WINDOW becomes
// 6. The offset keeps index 0 apart from a NULL brush, which means no background erase.
#define COLOR_BACKGROUND                1
#define COLOR_ACTIVECAPTION             2
#define COLOR_INACTIVECAPTION           3
#define COLOR_MENU                      4
#define COLOR_WINDOW                    5
#define COLOR_WINDOWFRAME               6
#define COLOR_MENUTEXT                  7
#define COLOR_WINDOWTEXT                8
#define COLOR_CAPTIONTEXT               9
#define COLOR_ACTIVEBORDER              10
#define COLOR_INACTIVEBORDER            11
#define COLOR_APPWORKSPACE              12
#define COLOR_HIGHLIGHT                 13
#define COLOR_HIGHLIGHTTEXT             14
#define COLOR_BTNFACE                   15
#define COLOR_BTNSHADOW                 16
#define COLOR_GRAYTEXT                  17
#define COLOR_BTNTEXT                   18
#define COLOR_INACTIVECAPTIONTEXT       19
#define COLOR_BTNHIGHLIGHT              20
#define COLOR_3DDKSHADOW                21
#define COLOR_3DLIGHT                   22
#define COLOR_INFOTEXT                  23
#define COLOR_INFOBK                    24
// The numbering skips 25, so a table indexed by these values needs 31 entries to reach
// COLOR_MENUBAR at 30.
#define COLOR_HOTLIGHT                  26
#define COLOR_GRADIENTACTIVECAPTION     27
#define COLOR_GRADIENTINACTIVECAPTION   28
#define COLOR_MENUHILIGHT               29
#define COLOR_MENUBAR                   30
#define COLOR_DESKTOP                   COLOR_BACKGROUND
#define COLOR_3DFACE                    COLOR_BTNFACE
#define COLOR_3DSHADOW                  COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT               COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT                 COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT                COLOR_BTNHIGHLIGHT

// Returns a COLORREF, 0x00BBGGRR. An unknown index gives 0, which is also black, so the result
// can't be used to detect errors.
DWORD  WINAPI GetSysColor(int nIndex);
// The brush belongs to the system and must not be passed to DeleteObject.
HBRUSH WINAPI GetSysColorBrush(int nIndex);

// ---- device contexts of windows ------------------------------------------------------------
// GetDC(NULL) and GetWindowDC(NULL) give the screen.
HDC  WINAPI GetDC(HWND hWnd);
HDC  WINAPI GetWindowDC(HWND hWnd);
// Pass the same window the DC was obtained for. This pairs with GetDC and GetWindowDC; a DC from
// BeginPaint is given back with EndPaint.
int  WINAPI ReleaseDC(HWND hWnd, HDC hDC);

// ---- rectangles ----------------------------------------------------------------------------
int  WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// Draws a border one logical unit wide with the brush. Like the other rectangle calls, it leaves
// out the right and bottom coordinates.
int  WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc);
// Draws by XOR, so a second call with the same rectangle removes the focus mark. An unbalanced
// call leaves the opposite state on screen.
BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc);

// ---- icons and cursors ---------------------------------------------------------------------
typedef struct _ICONINFO {
    // TRUE describes an icon, whose hot spot is its centre whatever the two fields below say;
    // FALSE describes a cursor, which uses them.
    BOOL    fIcon;
    DWORD   xHotspot;
    DWORD   yHotspot;
    // With hbmColor NULL this bitmap is twice the image's height, the AND mask above the XOR mask:
    // a 32 by 32 image needs 32 by 64.
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

#define LR_DEFAULTCOLOR     0x00000000
#define LR_MONOCHROME       0x00000001
// Applies when a requested size is 0: the system metric for icons or cursors is used in place of
// the resource's own size.
#define LR_DEFAULTSIZE      0x00000040
#define LR_SHARED           0x00008000

#define DI_MASK             0x0001
#define DI_IMAGE            0x0002
#define DI_NORMAL           0x0003
#define DI_COMPAT           0x0004
#define DI_DEFAULTSIZE      0x0008

// Copies both bitmaps, so the caller still owns the ones in the struct and deletes them.
HICON   WINAPI CreateIconIndirect(PICONINFO piconinfo);
HICON   WINAPI CreateIcon(HINSTANCE hInstance, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel,
                          const BYTE* lpbANDbits, const BYTE* lpbXORbits);
HICON   WINAPI CreateIconFromResource(PBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer);
HICON   WINAPI CreateIconFromResourceEx(PBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer, int cxDesired,
                                        int cyDesired, UINT Flags);
HCURSOR WINAPI CreateCursor(HINSTANCE hInst, int xHotSpot, int yHotSpot, int nWidth, int nHeight,
                            const void* pvANDPlane, const void* pvXORPlane);
// Creates new bitmaps for hbmMask and hbmColor; the caller has to delete both or each call leaks
// them.
BOOL    WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo);
HICON   WINAPI CopyIcon(HICON hIcon);
// For icons made by the Create calls or CopyIcon. Shared icons, such as those from LoadIcon, are
// not destroyed by the caller.
BOOL    WINAPI DestroyIcon(HICON hIcon);
BOOL    WINAPI DestroyCursor(HCURSOR hCursor);
BOOL    WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
// With cxWidth or cyWidth 0, DI_DEFAULTSIZE picks the system metric; without that flag the image's
// real size is used.
BOOL    WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                          UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// ---- bitmaps from resources and files --------------------------------------------------------
#define IMAGE_BITMAP        0
#define IMAGE_ICON          1
#define IMAGE_CURSOR        2
#define LR_LOADFROMFILE     0x00000010
// Makes LoadImage return a DIB section that keeps the file's or resource's colours, not a bitmap
// converted to the display format.
#define LR_CREATEDIBSECTION 0x00002000

// The system bitmaps' numbers, for a program that defines OEMRESOURCE before windows.h.
#ifdef OEMRESOURCE
#define OBM_CHECKBOXES      32759
#endif

// A resource bitmap of the module, or with hInstance NULL a system bitmap (OBM_*).
HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
#define LoadBitmap LoadBitmapA
// IMAGE_BITMAP from a resource or, with LR_LOADFROMFILE, a .BMP file; cx/cy 0 keep the size.
HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
#define LoadImage LoadImageA

// commctrl.h - the common controls used here: the progress bar (msctls_progress32) and image lists.
#pragma once
#include <windows.h>

typedef struct tagINITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES    0x00000001
#define ICC_TREEVIEW_CLASSES    0x00000002
#define ICC_BAR_CLASSES         0x00000004
#define ICC_TAB_CLASSES         0x00000008
#define ICC_UPDOWN_CLASS        0x00000010
#define ICC_PROGRESS_CLASS      0x00000020
#define ICC_WIN95_CLASSES       0x000000FF
#define ICC_STANDARD_CLASSES    0x00004000

// The classes are there from start-up; these only say so.
void    WINAPI InitCommonControls(void);
BOOL    WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

// ---- progress bar -----------------------------------------------------------------------------
#define PROGRESS_CLASSA         "msctls_progress32"
#define PROGRESS_CLASS          PROGRESS_CLASSA

#define PBS_SMOOTH              0x01
#define PBS_VERTICAL            0x04

#define PBM_SETRANGE            (WM_USER + 1)
#define PBM_SETPOS              (WM_USER + 2)
#define PBM_DELTAPOS            (WM_USER + 3)
#define PBM_SETSTEP             (WM_USER + 4)
#define PBM_STEPIT              (WM_USER + 5)
#define PBM_SETRANGE32          (WM_USER + 6)
#define PBM_GETRANGE            (WM_USER + 7)
#define PBM_GETPOS              (WM_USER + 8)
#define PBM_SETBARCOLOR         (WM_USER + 9)
#define PBM_SETBKCOLOR          0x2001
#define CLR_DEFAULT             0xFF000000L
#define CLR_NONE                0xFFFFFFFFL

typedef struct {
    int iLow;
    int iHigh;
} PBRANGE, *PPBRANGE;

// ---- image lists ----------------------------------------------------------------------------------
struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK                0x00000001
#define ILC_COLOR               0x00000000
#define ILC_COLORDDB            0x000000FE
#define ILC_COLOR4              0x00000004
#define ILC_COLOR8              0x00000008
#define ILC_COLOR16             0x00000010
#define ILC_COLOR24             0x00000018
#define ILC_COLOR32             0x00000020

#define ILD_NORMAL              0x00000000
#define ILD_TRANSPARENT         0x00000001
#define ILD_MASK                0x00000010
#define ILD_IMAGE               0x00000020
#define ILD_BLEND25             0x00000002
#define ILD_BLEND50             0x00000004
#define ILD_SELECTED            ILD_BLEND50
#define ILD_FOCUS               ILD_BLEND25

typedef struct _IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int     Unused1;
    int     Unused2;
    RECT    rcImage;
} IMAGEINFO, *LPIMAGEINFO;

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL       WINAPI ImageList_Destroy(HIMAGELIST himl);
int        WINAPI ImageList_GetImageCount(HIMAGELIST himl);
BOOL       WINAPI ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
// The bitmaps are copied; the caller keeps and frees its own.
int        WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
int        WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
int        WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
BOOL       WINAPI ImageList_Remove(HIMAGELIST himl, int i);
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
BOOL       WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
BOOL       WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL       WINAPI ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
BOOL       WINAPI ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
COLORREF   WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF   WINAPI ImageList_GetBkColor(HIMAGELIST himl);

// wingdi_print.h - printer devices and print jobs: DEVMODE, DOCINFO, the document and page calls
// and the abort procedure.
#pragma once
#include "windef.h"
#include "wingdi.h"

// ---- device modes ----------------------------------------------------------------------------
#define CCHDEVICENAME   32
#define CCHFORMNAME     32
#define DM_SPECVERSION  0x0401

// A DM_ bit in dmFields says that the matching member holds a value, so test the bit before
// reading the member and set it after writing one. Filling in dmOrientation and dmCopies adds 0x1
// | 0x100 = 0x101 to dmFields.
#define DM_ORIENTATION   0x00000001L
#define DM_PAPERSIZE     0x00000002L
#define DM_PAPERLENGTH   0x00000004L
#define DM_PAPERWIDTH    0x00000008L
#define DM_SCALE         0x00000010L
#define DM_COPIES        0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY  0x00000400L
#define DM_COLOR         0x00000800L
#define DM_DUPLEX        0x00001000L
#define DM_YRESOLUTION   0x00002000L
#define DM_TTOPTION      0x00004000L
#define DM_COLLATE       0x00008000L
#define DM_FORMNAME      0x00010000L

#define DMORIENT_PORTRAIT   1
#define DMORIENT_LANDSCAPE  2
#define DMCOLOR_MONOCHROME  1
#define DMCOLOR_COLOR       2
#define DMPAPER_LETTER      1
#define DMPAPER_LEGAL       5
#define DMPAPER_A4          9
#define DMPAPER_A5          11
#define DMPAPER_USER        256
// Negative, so that these can share dmPrintQuality with a resolution, which is positive.
#define DMRES_DRAFT         (-1)
#define DMRES_LOW           (-2)
#define DMRES_MEDIUM        (-3)
#define DMRES_HIGH          (-4)

typedef struct _devicemodeA {
    BYTE  dmDeviceName[CCHDEVICENAME];
    WORD  dmSpecVersion;
    WORD  dmDriverVersion;
    // The size of the public structure. dmDriverExtra counts the driver's private bytes that
    // follow it, so a copy must span dmSize + dmDriverExtra bytes or it cuts off the driver's own
    // settings.
    WORD  dmSize;
    WORD  dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;      // tenths of a millimetre
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;     // dots per inch, or a DMRES_ value
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE  dmFormName[CCHFORMNAME];
    WORD  dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
} DEVMODEA, *PDEVMODEA, *LPDEVMODEA;
typedef DEVMODEA DEVMODE;
typedef PDEVMODEA PDEVMODE;
typedef LPDEVMODEA LPDEVMODE;
// dmFields starts at 32 + 4 * 2 = 40; the 13 shorts run from 44 to 70, the form name ends at 102,
// dmLogPixels at 104, and 13 DWORDs bring the total to 156.
static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA layout");

// ---- documents -------------------------------------------------------------------------------
typedef struct _DOCINFOA {
    // Set to sizeof(DOCINFOA) by the caller before StartDoc.
    int    cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;        // a file to print to, or NULL for the printer
    LPCSTR lpszDatatype;
    DWORD  fwType;
} DOCINFOA, *LPDOCINFOA;
typedef DOCINFOA DOCINFO;
typedef LPDOCINFOA LPDOCINFO;

// Returns nonzero to go on printing, zero to cancel the job.
typedef BOOL (CALLBACK* ABORTPROC)(HDC, int);

#define SP_NOTREPORTED  0x4000
#define SP_ERROR        (-1)
#define SP_APPABORT     (-2)
#define SP_USERABORT    (-3)
#define SP_OUTOFDISK    (-4)
#define SP_OUTOFMEMORY  (-5)

// StartDoc gives the job's id (> 0); it and StartPage/EndPage/EndDoc/AbortDoc give SP_ERROR or
// another value <= 0 on failure.
int WINAPI StartDocA(HDC hdc, const DOCINFOA* lpdi);
// A job runs in this order: StartDoc, then StartPage, the drawing and EndPage for a page, repeated
// as needed, then EndDoc.
int WINAPI StartPage(HDC hdc);
int WINAPI EndPage(HDC hdc);
int WINAPI EndDoc(HDC hdc);
// Cancels the job and takes the place of EndDoc.
int WINAPI AbortDoc(HDC hdc);
int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc);
#define StartDoc StartDocA


// commdlg.h - the common print dialog: PrintDlg with its PRINTDLG record and DEVNAMES. The host
// answers the dialog (host_printers.h); PD_RETURNDEFAULT needs no answer.
#pragma once
#include "windef.h"
#include "wingdi_print.h"

// A caller fills a PRINTDLG, passes it to PrintDlg and reads the choices back from the same
// record. Flags works both ways, giving options going in and the user's choices coming out. The
// printer and its settings travel as two movable memory blocks, a DEVMODE and a DEVNAMES. A FALSE
// result covers both cancelling and failure, so CommDlgExtendedError has to be asked next, before
// another dialog call replaces its answer.
typedef UINT_PTR (CALLBACK* LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (CALLBACK* LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// Zero the record and set lStructSize to its size first. Blocks left in hDevMode and hDevNames
// after the call are the caller's to GlobalFree, and lock them to read them; an hDC that was asked
// for is ended with DeleteDC.
typedef struct tagPDA {
    DWORD           lStructSize;
    HWND            hwndOwner;
    HGLOBAL         hDevMode;     // a DEVMODE in movable memory, or NULL
    HGLOBAL         hDevNames;    // a DEVNAMES in movable memory, or NULL
    HDC             hDC;
    DWORD           Flags;
    WORD            nFromPage;
    WORD            nToPage;
    WORD            nMinPage;
    WORD            nMaxPage;
    WORD            nCopies;
    HINSTANCE       hInstance;
    LPARAM          lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR          lpPrintTemplateName;
    LPCSTR          lpSetupTemplateName;
    HGLOBAL         hPrintTemplate;
    HGLOBAL         hSetupTemplate;
} PRINTDLGA, *LPPRINTDLGA;
typedef PRINTDLGA PRINTDLG;
typedef LPPRINTDLGA LPPRINTDLG;

// Zero, so it is recognised by the absence of PD_SELECTION and PD_PAGENUMS. nFromPage and nToPage
// matter only with PD_PAGENUMS.
#define PD_ALLPAGES                   0x00000000
#define PD_SELECTION                  0x00000001
#define PD_PAGENUMS                   0x00000002
#define PD_NOSELECTION                0x00000004
#define PD_NOPAGENUMS                 0x00000008
#define PD_COLLATE                    0x00000010
#define PD_PRINTTOFILE                0x00000020
#define PD_PRINTSETUP                 0x00000040
#define PD_NOWARNING                  0x00000080
#define PD_RETURNDC                   0x00000100
#define PD_RETURNIC                   0x00000200
// Asks for the default printer without showing a dialog; hDevMode and hDevNames must both be NULL
// on entry.
#define PD_RETURNDEFAULT              0x00000400
#define PD_SHOWHELP                   0x00000800
#define PD_ENABLEPRINTHOOK            0x00001000
#define PD_ENABLESETUPHOOK            0x00002000
#define PD_ENABLEPRINTTEMPLATE        0x00004000
#define PD_ENABLESETUPTEMPLATE        0x00008000
#define PD_ENABLEPRINTTEMPLATEHANDLE  0x00010000
#define PD_ENABLESETUPTEMPLATEHANDLE  0x00020000
#define PD_USEDEVMODECOPIES           0x00040000
// Another name for PD_USEDEVMODECOPIES, with the same bit.
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE         0x00080000
#define PD_HIDEPRINTTOFILE            0x00100000
#define PD_NONETWORKBUTTON            0x00200000

// Offsets, in characters from the record's start, of three NUL-terminated strings behind it.
typedef struct tagDEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
} DEVNAMES, *LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// CommDlgExtendedError: 0 when the user cancelled.
#define CDERR_DIALOGFAILURE   0xFFFF
#define CDERR_STRUCTSIZE      0x0001
#define CDERR_INITIALIZATION  0x0002
// Print dialog errors start at 0x1001, clear of the general CDERR codes.
#define PDERR_SETUPFAILURE    0x1001
#define PDERR_PARSEFAILURE    0x1002
#define PDERR_RETDEFFAILURE   0x1003
#define PDERR_LOADDRVFAILURE  0x1004
#define PDERR_GETDEVMODEFAIL  0x1005
#define PDERR_INITFAILURE     0x1006
#define PDERR_NODEVICES       0x1007
#define PDERR_NODEFAULTPRN    0x1008
#define PDERR_DNDMMISMATCH    0x1009
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B
#define PDERR_DEFAULTDIFFERENT 0x100C

BOOL WINAPI PrintDlgA(LPPRINTDLGA lppd);
#define PrintDlg PrintDlgA
DWORD WINAPI CommDlgExtendedError(void);

// winuser_dlg.h - dialog boxes and the dialog manager: templates, creation, modal loops,
// keyboard navigation, dialog-item helpers, and icons from resources.
#pragma once
#include "windef.h"
#include "winuser_wnd.h"

// ---- dialog styles ------------------------------------------------------------------------------
#define DS_ABSALIGN             0x0001L
#define DS_SYSMODAL             0x0002L
#define DS_3DLOOK               0x0004L
#define DS_FIXEDSYS             0x0008L
#define DS_NOFAILCREATE         0x0010L
#define DS_LOCALEDIT            0x0020L
#define DS_SETFONT              0x0040L
#define DS_MODALFRAME           0x0080L
#define DS_NOIDLEMSG            0x0100L
#define DS_SETFOREGROUND        0x0200L
#define DS_CONTROL              0x0400L
#define DS_CENTER               0x0800L
#define DS_CENTERMOUSE          0x1000L
#define DS_CONTEXTHELP          0x2000L
// Both bits together make 0x48, so a test for the shell font has to compare the whole value;
// DS_SETFONT alone (0x40) already gives a non-zero AND.
#define DS_SHELLFONT            (DS_SETFONT | DS_FIXEDSYS)

// ---- dialog messages and codes ------------------------------------------------------------------
#define DM_GETDEFID             (WM_USER + 0)
#define DM_SETDEFID             (WM_USER + 1)
#define DM_REPOSITION           (WM_USER + 2)
// DM_GETDEFID answers with this in the high word and the button's id in the low word, or 0 when
// there is no default. Id 1 gives 0x534B0001, so check the high word before using the low one.
#define DC_HASDEFID             0x534B

// WM_GETDLGCODE's answers (DLGC_*) are with the controls (winuser_ctl.h).

// The dialog's window extra bytes: the message result, the dialog procedure, the user's value.
#define DLGWINDOWEXTRA          30
// The offsets are built from sizes and follow the pointer width. With 8-byte pointers the result
// is at 0, the procedure at 8 and the user's value at 16, ending at 24, within the 30 extra bytes;
// with 4-byte pointers they are 0, 4 and 8.
#define DWLP_DLGPROC            (DWLP_MSGRESULT + (int)sizeof(LRESULT))
#define DWLP_USER               (DWLP_DLGPROC + (int)sizeof(void*))
#define DWL_MSGRESULT           DWLP_MSGRESULT
#define DWL_DLGPROC             DWLP_DLGPROC
#define DWL_USER                DWLP_USER

// The dialog class's atom, as a class name.
#define WC_DIALOG               ((LPCSTR)(ULONG_PTR)0x8002)

// ---- templates (as the resource compiler writes them: 16-bit packed, WCHAR strings) ------------
#pragma pack(push, 2)
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    // Number of DLGITEMTEMPLATE records that follow the header and its variable-length menu,
    // class, title and font data.
    WORD  cdit;
    // Position and size are in dialog units, which scale with the dialog's font, not in pixels.
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE;
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD  id;
} DLGITEMTEMPLATE;
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef LPDLGTEMPLATEA LPDLGTEMPLATE;
typedef LPCDLGTEMPLATEA LPCDLGTEMPLATE;
typedef DLGITEMTEMPLATE* PDLGITEMTEMPLATEA;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATEA;
// Two DWORDs and five 16-bit fields make 18. Default 4-byte alignment would pad this to 20 and
// misplace the data read right after the struct, so the 2-byte packing must stay.
static_assert(sizeof(DLGTEMPLATE) == 18, "DLGTEMPLATE is 18 bytes");
static_assert(sizeof(DLGITEMTEMPLATE) == 18, "DLGITEMTEMPLATE is 18 bytes");

// Returns TRUE when it handled the message and FALSE to leave it to the dialog manager, unlike a
// WNDPROC. The message's own result normally goes through DWLP_MSGRESULT.
typedef INT_PTR (CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// ---- creation and modal runs ----------------------------------------------------------------------
HWND    WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                  DLGPROC lpDialogFunc, LPARAM dwInitParam);
HWND    WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                          DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Runs its own message loop and returns after EndDialog, whose nResult becomes the return value.
// -1 reports a failed creation, so avoid it as an ordinary answer.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define CreateDialogParam           CreateDialogParamA
#define CreateDialogIndirectParam   CreateDialogIndirectParamA
#define DialogBoxParam              DialogBoxParamA
#define DialogBoxIndirectParam      DialogBoxIndirectParamA
#define CreateDialogA(i, t, p, f)           CreateDialogParamA(i, t, p, f, 0L)
#define CreateDialogIndirectA(i, t, p, f)   CreateDialogIndirectParamA(i, t, p, f, 0L)
#define DialogBoxA(i, t, p, f)              DialogBoxParamA(i, t, p, f, 0L)
#define DialogBoxIndirectA(i, t, p, f)      DialogBoxIndirectParamA(i, t, p, f, 0L)
#define CreateDialog                CreateDialogA
#define CreateDialogIndirect        CreateDialogIndirectA
#define DialogBox                   DialogBoxA
#define DialogBoxIndirect           DialogBoxIndirectA

// Ends the modal loop; the dialog is destroyed after its procedure returns, not inside this call.
// A modeless dialog is closed with DestroyWindow instead.
BOOL    WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
// TRUE means the message was already processed, so the caller's loop must then skip
// TranslateMessage and DispatchMessage.
BOOL    WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
#define DefDlgProc                  DefDlgProcA
#define IsDialogMessage             IsDialogMessageA

// ---- dialog units -----------------------------------------------------------------------------
LONG    WINAPI GetDialogBaseUnits();
// Converts in place, x by base width / 4 and y by base height / 8. With a base of 8 by 16, the
// rectangle 0,0,40,20 becomes 0,0,80,40.
BOOL    WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);

// ---- items ------------------------------------------------------------------------------------
HWND    WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND    WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
BOOL    WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
UINT    WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
BOOL    WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// A result of 0 may be a real zero or a failed conversion; lpTranslated tells them apart.
UINT    WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL    WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT    WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Checks one button and clears the others whose ids lie between first and last, so a radio group
// needs consecutive ids.
BOOL    WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
#define SetDlgItemText              SetDlgItemTextA
#define GetDlgItemText              GetDlgItemTextA

// ---- icons from resources ---------------------------------------------------------------------
#define IDI_APPLICATION         ((LPSTR)(ULONG_PTR)32512)
// Integer ids carried in a string pointer. The cursor ids reuse these numbers (32513 is also
// IDC_IBEAM), so the loading call decides which image is meant.
#define IDI_HAND                ((LPSTR)(ULONG_PTR)32513)
#define IDI_QUESTION            ((LPSTR)(ULONG_PTR)32514)
#define IDI_EXCLAMATION         ((LPSTR)(ULONG_PTR)32515)
#define IDI_ASTERISK            ((LPSTR)(ULONG_PTR)32516)
#define IDI_WINLOGO             ((LPSTR)(ULONG_PTR)32517)
#define IDI_WARNING             IDI_EXCLAMATION
#define IDI_ERROR               IDI_HAND
#define IDI_INFORMATION         IDI_ASTERISK

// A module's icon resource (RT_GROUP_ICON) at the standard size, or with hInstance NULL a system icon.
HICON   WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
#define LoadIcon                    LoadIconA
// The id of the image in an icon or cursor directory resource that best fits the size.
int     WINAPI LookupIconIdFromDirectoryEx(PBYTE presbits, BOOL fIcon, int cxDesired, int cyDesired, UINT Flags);
int     WINAPI LookupIconIdFromDirectory(PBYTE presbits, BOOL fIcon);

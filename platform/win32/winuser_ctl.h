// winuser_ctl.h - the standard controls (scroll bar, edit, list box, static, button), scroll bars
// of windows, and the clipboard.
#pragma once
#include "windef.h"
#include "winuser_wnd.h"

// ---- what controls answer to WM_GETDLGCODE ------------------------------------------------------
#define DLGC_WANTARROWS         0x0001
#define DLGC_WANTTAB            0x0002
#define DLGC_WANTALLKEYS        0x0004
// The same bit as DLGC_WANTALLKEYS: the control asks for the message that is being processed.
#define DLGC_WANTMESSAGE        0x0004
#define DLGC_HASSETSEL          0x0008
// With DLGC_UNDEFPUSHBUTTON, lets the dialog manager find which push button is the default as the
// focus moves.
#define DLGC_DEFPUSHBUTTON      0x0010
#define DLGC_UNDEFPUSHBUTTON    0x0020
#define DLGC_RADIOBUTTON        0x0040
#define DLGC_WANTCHARS          0x0080
#define DLGC_STATIC             0x0100
#define DLGC_BUTTON             0x2000

// ---- scroll bars --------------------------------------------------------------------------------
#define SB_HORZ                 0
#define SB_VERT                 1
#define SB_CTL                  2
#define SB_BOTH                 3

#define SB_LINEUP               0
// The horizontal names share the numbers of the vertical ones, so one switch can serve both
// WM_HSCROLL and WM_VSCROLL, but can't list both names.
#define SB_LINELEFT             0
#define SB_LINEDOWN             1
#define SB_LINERIGHT            1
#define SB_PAGEUP               2
#define SB_PAGELEFT             2
#define SB_PAGEDOWN             3
#define SB_PAGERIGHT            3
// Sent when the thumb is released, where SB_THUMBTRACK comes repeatedly during the drag. The
// message carries 16 bits of position; read nTrackPos through GetScrollInfo for larger ranges.
#define SB_THUMBPOSITION        4
#define SB_THUMBTRACK           5
#define SB_TOP                  6
#define SB_LEFT                 6
#define SB_BOTTOM               7
#define SB_RIGHT                7
// Marks the end of a scroll action; it asks for no movement.
#define SB_ENDSCROLL            8

#define SBS_HORZ                0x0000L
#define SBS_VERT                0x0001L
#define SBS_TOPALIGN            0x0002L
// Shares its bit with SBS_TOPALIGN, because SBS_VERT decides which of the two applies.
#define SBS_LEFTALIGN           0x0002L
#define SBS_BOTTOMALIGN         0x0004L
#define SBS_RIGHTALIGN          0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX             0x0008L
#define SBS_SIZEGRIP            0x0010L

#define SIF_RANGE               0x0001
#define SIF_PAGE                0x0002
#define SIF_POS                 0x0004
// Greys the bar out, rather than hiding it, when the new range and page leave nothing to scroll.
#define SIF_DISABLENOSCROLL     0x0008
#define SIF_TRACKPOS            0x0010
// 0x1 | 0x2 | 0x4 | 0x10 = 0x17. SIF_DISABLENOSCROLL is left out, as it is an option and not a
// member to transfer.
#define SIF_ALL                 (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define ESB_ENABLE_BOTH         0x0000
#define ESB_DISABLE_BOTH        0x0003
#define ESB_DISABLE_LEFT        0x0001
#define ESB_DISABLE_RIGHT       0x0002
#define ESB_DISABLE_UP          0x0001
#define ESB_DISABLE_DOWN        0x0002
#define ESB_DISABLE_LTUP        ESB_DISABLE_LEFT
#define ESB_DISABLE_RTDN        ESB_DISABLE_RIGHT

#define SBM_SETPOS              0x00E0
#define SBM_GETPOS              0x00E1
#define SBM_SETRANGE            0x00E2
#define SBM_SETRANGEREDRAW      0x00E6
#define SBM_GETRANGE            0x00E3
#define SBM_ENABLE_ARROWS       0x00E4
#define SBM_SETSCROLLINFO       0x00E9
#define SBM_GETSCROLLINFO       0x00EA

typedef struct tagSCROLLINFO {
    // Set to sizeof(SCROLLINFO) before either call.
    UINT cbSize;
    // Selects the members to set or fetch, so it must be filled in even for GetScrollInfo; members
    // not named are left alone.
    UINT fMask;
    int  nMin;
    int  nMax;
    // The visible amount, in the units of the range. It lowers the highest position to nMax -
    // nPage + 1: a range of 0 to 99 with a page of 10 stops at 90.
    UINT nPage;
    int  nPos;
    // The thumb's position during a drag. It is for reading; SetScrollInfo ignores it.
    int  nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;
// Seven members of 4 bytes.
static_assert(sizeof(SCROLLINFO) == 28, "SCROLLINFO is 28 bytes");

// nBar: SB_HORZ/SB_VERT for a window's own bars, SB_CTL for a scroll-bar control.
int     WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
BOOL    WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
// Returns the previous position, so 0 can be a valid answer as well as a failure.
int     WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int     WINAPI GetScrollPos(HWND hWnd, int nBar);
// Equal minimum and maximum positions hide a standard scroll bar.
BOOL    WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL    WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
BOOL    WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
// wSBflags takes an SB_ bar and wArrows an ESB_ value that names what to disable, so 0 enables
// both arrows.
BOOL    WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

// ---- edit controls ------------------------------------------------------------------------------
#define ES_LEFT                 0x0000L
#define ES_CENTER               0x0001L
#define ES_RIGHT                0x0002L
#define ES_MULTILINE            0x0004L
#define ES_UPPERCASE            0x0008L
#define ES_LOWERCASE            0x0010L
#define ES_PASSWORD             0x0020L
#define ES_AUTOVSCROLL          0x0040L
// Without it a single-line edit accepts no more text than fits its width, and a multiline one
// wraps its lines.
#define ES_AUTOHSCROLL          0x0080L
#define ES_NOHIDESEL            0x0100L
#define ES_OEMCONVERT           0x0400L
#define ES_READONLY             0x0800L
// In a dialog box, lets Enter start a new line in a multiline edit instead of pressing the default
// button.
#define ES_WANTRETURN           0x1000L
// Filters typed characters; pasted text can still hold something other than digits.
#define ES_NUMBER               0x2000L

#define EN_SETFOCUS             0x0100
#define EN_KILLFOCUS            0x0200
// Sent after the changed text is drawn; EN_UPDATE comes before the drawing, in time to resize the
// control.
#define EN_CHANGE               0x0300
#define EN_UPDATE               0x0400
#define EN_ERRSPACE             0x0500
// The text inserted was cut off, by the text limit or for lack of automatic scrolling.
#define EN_MAXTEXT              0x0501
#define EN_HSCROLL              0x0601
#define EN_VSCROLL              0x0602

// The end is the position after the last selected character, so equal start and end mean a bare
// caret. The return value packs both into 16 bits apiece; use the pointer arguments for longer
// text.
#define EM_GETSEL               0x00B0
// A start of 0 with an end of -1 selects the whole text; a start of -1 removes the selection.
#define EM_SETSEL               0x00B1
#define EM_GETRECT              0x00B2
#define EM_SETRECT              0x00B3
// The same as EM_SETRECT, without the repaint.
#define EM_SETRECTNP            0x00B4
#define EM_SCROLL               0x00B5
#define EM_LINESCROLL           0x00B6
#define EM_SCROLLCARET          0x00B7
#define EM_GETMODIFY            0x00B8
#define EM_SETMODIFY            0x00B9
#define EM_GETLINECOUNT         0x00BA
// Gives the index of a line's first character; -1 asks for the line that holds the caret.
#define EM_LINEINDEX            0x00BB
#define EM_LINELENGTH           0x00C1
// wParam says whether the replacement can be undone. With nothing selected, the text goes in at
// the caret.
#define EM_REPLACESEL           0x00C2
// The first WORD of the buffer must hold its size before the message is sent, and the copied line
// gets no terminating null.
#define EM_GETLINE              0x00C4
// Limits what the user can enter; text set by the program with WM_SETTEXT may be longer.
#define EM_LIMITTEXT            0x00C5
#define EM_CANUNDO              0x00C6
#define EM_UNDO                 0x00C7
#define EM_LINEFROMCHAR         0x00C9
#define EM_EMPTYUNDOBUFFER      0x00CD
#define EM_SETPASSWORDCHAR      0x00CC
#define EM_GETFIRSTVISIBLELINE  0x00CE
#define EM_SETREADONLY          0x00CF
#define EM_GETPASSWORDCHAR      0x00D2
#define EM_SETMARGINS           0x00D3
#define EM_GETMARGINS           0x00D4
// EM_SETMARGINS: which margins wParam sets; a margin of EC_USEFONTINFO is taken from the font.
#define EC_LEFTMARGIN           0x0001
// The left margin goes in the low word of lParam and the right one in the high word; EC_LEFTMARGIN
// | EC_RIGHTMARGIN = 3 sets both at once.
#define EC_RIGHTMARGIN          0x0002
#define EC_USEFONTINFO          0xFFFF
// A second name for EM_LIMITTEXT, so the two can't be separate cases of one switch.
#define EM_SETLIMITTEXT         EM_LIMITTEXT
#define EM_GETLIMITTEXT         0x00D5
// Packs the character index in the low word and the line index in the high word.
#define EM_POSFROMCHAR          0x00D6
#define EM_CHARFROMPOS          0x00D7

// ---- list boxes ---------------------------------------------------------------------------------
#define LBS_NOTIFY              0x0001L
#define LBS_SORT                0x0002L
#define LBS_NOREDRAW            0x0004L
#define LBS_MULTIPLESEL         0x0008L
#define LBS_OWNERDRAWFIXED      0x0010L
#define LBS_OWNERDRAWVARIABLE   0x0020L
// Makes an owner-drawn list keep the strings itself; without it LB_GETTEXT gives back the item's
// data value.
#define LBS_HASSTRINGS          0x0040L
#define LBS_USETABSTOPS         0x0080L
#define LBS_NOINTEGRALHEIGHT    0x0100L
#define LBS_MULTICOLUMN         0x0200L
#define LBS_WANTKEYBOARDINPUT   0x0400L
#define LBS_EXTENDEDSEL         0x0800L
#define LBS_DISABLENOSCROLL     0x1000L
// The list stores no items at all: it needs LBS_OWNERDRAWFIXED, goes without LBS_SORT and
// LBS_HASSTRINGS, and gets its length from LB_SETCOUNT.
#define LBS_NODATA              0x2000L
#define LBS_NOSEL               0x4000L
// Draws on the WS_ window styles too, which come from winuser_wnd.h.
#define LBS_STANDARD            (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_OKAY                 0
// Item indices start at 0, so test for this value before using a result as an index.
#define LB_ERR                  (-1)
#define LB_ERRSPACE             (-2)

// Not the same number as CBN_ERRSPACE, which is -1.
#define LBN_ERRSPACE            (-2)
// Sent for the user's changes if the list has LBS_NOTIFY; LB_SETCURSEL doesn't cause it.
#define LBN_SELCHANGE           1
#define LBN_DBLCLK              2
#define LBN_SELCANCEL           3
#define LBN_SETFOCUS            4
#define LBN_KILLFOCUS           5

#define LB_ADDSTRING            0x0180
// Inserts at the given index, or at the end for -1, and doesn't sort even with LBS_SORT.
// LB_ADDSTRING does sort, so use the index it returns rather than assuming the last one.
#define LB_INSERTSTRING         0x0181
// Later items move down by one. When removing several, go from the highest index to the lowest:
// deleting 2 first would turn item 5 into item 4.
#define LB_DELETESTRING         0x0182
#define LB_SELITEMRANGEEX       0x0183
#define LB_RESETCONTENT         0x0184
// For multiple-selection lists; LB_SETCURSEL is for single-selection ones.
#define LB_SETSEL               0x0185
// An index of -1 clears the selection and returns LB_ERR though nothing went wrong.
#define LB_SETCURSEL            0x0186
#define LB_GETSEL               0x0187
#define LB_GETCURSEL            0x0188
// The buffer must hold the length from LB_GETTEXTLEN plus a terminating null.
#define LB_GETTEXT              0x0189
#define LB_GETTEXTLEN           0x018A
#define LB_GETCOUNT             0x018B
#define LB_SELECTSTRING         0x018C
#define LB_DIR                  0x018D
#define LB_GETTOPINDEX          0x018E
// Matches the start of an item, ignoring case, where LB_FINDSTRINGEXACT compares the whole item.
// The search begins after the index in wParam and wraps round; -1 starts at the top.
#define LB_FINDSTRING           0x018F
#define LB_GETSELCOUNT          0x0190
#define LB_GETSELITEMS          0x0191
// Needs LBS_USETABSTOPS; the stops are in dialog units, not pixels.
#define LB_SETTABSTOPS          0x0192
#define LB_GETHORIZONTALEXTENT  0x0193
// In pixels. The list doesn't work it out from its strings, so the program must measure the widest
// one for a horizontal bar to appear.
#define LB_SETHORIZONTALEXTENT  0x0194
#define LB_SETCOLUMNWIDTH       0x0195
#define LB_ADDFILE              0x0196
#define LB_SETTOPINDEX          0x0197
#define LB_GETITEMRECT          0x0198
#define LB_GETITEMDATA          0x0199
#define LB_SETITEMDATA          0x019A
#define LB_SELITEMRANGE         0x019B
#define LB_SETANCHORINDEX       0x019C
#define LB_GETANCHORINDEX       0x019D
#define LB_SETCARETINDEX        0x019E
#define LB_GETCARETINDEX        0x019F
#define LB_SETITEMHEIGHT        0x01A0
#define LB_GETITEMHEIGHT        0x01A1
#define LB_FINDSTRINGEXACT      0x01A2
#define LB_SETLOCALE            0x01A5
#define LB_GETLOCALE            0x01A6
#define LB_SETCOUNT             0x01A7
#define LB_INITSTORAGE          0x01A8
// The low word is the nearest item; the high word is 1 when the point lies outside the client
// area.
#define LB_ITEMFROMPOINT        0x01A9

// ---- statics ------------------------------------------------------------------------------------
#define SS_LEFT                 0x00000000L
#define SS_CENTER               0x00000001L
#define SS_RIGHT                0x00000002L
// The types are numbers, not bits: 3 is also SS_CENTER | SS_RIGHT, so compare the style after
// masking it with SS_TYPEMASK.
#define SS_ICON                 0x00000003L
#define SS_BLACKRECT            0x00000004L
#define SS_GRAYRECT             0x00000005L
#define SS_WHITERECT            0x00000006L
#define SS_BLACKFRAME           0x00000007L
#define SS_GRAYFRAME            0x00000008L
#define SS_WHITEFRAME           0x00000009L
#define SS_SIMPLE               0x0000000BL
#define SS_LEFTNOWORDWRAP       0x0000000CL
#define SS_OWNERDRAW            0x0000000DL
#define SS_BITMAP               0x0000000EL
#define SS_ETCHEDHORZ           0x00000010L
#define SS_ETCHEDVERT           0x00000011L
#define SS_ETCHEDFRAME          0x00000012L
#define SS_TYPEMASK             0x0000001FL
// Shows an ampersand as it is, which matters for file names.
#define SS_NOPREFIX             0x00000080L
// Without it the control sends none of the STN_ notifications below.
#define SS_NOTIFY               0x00000100L
#define SS_CENTERIMAGE          0x00000200L
#define SS_RIGHTJUST            0x00000400L
#define SS_SUNKEN               0x00001000L
#define SS_ENDELLIPSIS          0x00004000L

#define STM_SETICON             0x0170
#define STM_GETICON             0x0171
// Returns the previous image, which the program must still dispose of if it made it.
#define STM_SETIMAGE            0x0172
#define STM_GETIMAGE            0x0173
#define STN_CLICKED             0
#define STN_DBLCLK              1
#define STN_ENABLE              2
#define STN_DISABLE             3

// ---- buttons ------------------------------------------------------------------------------------
#define BS_PUSHBUTTON           0x00000000L
#define BS_DEFPUSHBUTTON        0x00000001L
#define BS_CHECKBOX             0x00000002L
// The AUTO types change their own check state when clicked. With BS_CHECKBOX the program has to
// send BM_SETCHECK itself.
#define BS_AUTOCHECKBOX         0x00000003L
#define BS_RADIOBUTTON          0x00000004L
#define BS_3STATE               0x00000005L
#define BS_AUTO3STATE           0x00000006L
#define BS_GROUPBOX             0x00000007L
#define BS_USERBUTTON           0x00000008L
// Also clears the other automatic radio buttons of the same group.
#define BS_AUTORADIOBUTTON      0x00000009L
#define BS_PUSHBOX              0x0000000AL
#define BS_OWNERDRAW            0x0000000BL
// Covers the type number in the low four bits; the higher bits are options.
#define BS_TYPEMASK             0x0000000FL
#define BS_LEFTTEXT             0x00000020L
// Zero, so text is what a button shows when neither BS_ICON nor BS_BITMAP is set.
#define BS_TEXT                 0x00000000L
#define BS_ICON                 0x00000040L
#define BS_BITMAP               0x00000080L
#define BS_LEFT                 0x00000100L
#define BS_RIGHT                0x00000200L
// BS_LEFT and BS_RIGHT together (0x100 | 0x200), so test both bits before deciding that a button
// is left-aligned. BS_VCENTER joins BS_TOP and BS_BOTTOM in the same way.
#define BS_CENTER               0x00000300L
#define BS_TOP                  0x00000400L
#define BS_BOTTOM               0x00000800L
#define BS_VCENTER              0x00000C00L
#define BS_PUSHLIKE             0x00001000L
#define BS_MULTILINE            0x00002000L
#define BS_NOTIFY               0x00004000L
#define BS_FLAT                 0x00008000L

#define BM_GETCHECK             0x00F0
#define BM_SETCHECK             0x00F1
// Returns BST_ bits joined together: a checked button with the focus gives 0x1 | 0x8 = 0x9. Mask
// with 0x3 for the check state.
#define BM_GETSTATE             0x00F2
#define BM_SETSTATE             0x00F3
#define BM_SETSTYLE             0x00F4
// Acts as a user's click, so the parent gets BN_CLICKED.
#define BM_CLICK                0x00F5
#define BM_GETIMAGE             0x00F6
#define BM_SETIMAGE             0x00F7

#define BST_UNCHECKED           0x0000
#define BST_CHECKED             0x0001
#define BST_INDETERMINATE       0x0002
#define BST_PUSHED              0x0004
#define BST_FOCUS               0x0008

// Zero is also what a menu command has in the same place of WM_COMMAND; a control's message
// differs by its window handle in lParam.
#define BN_CLICKED              0
#define BN_PAINT                1
#define BN_DISABLE              4
#define BN_DOUBLECLICKED        5
// The focus notifications need BS_NOTIFY.
#define BN_SETFOCUS             6
#define BN_KILLFOCUS            7

// ---- the clipboard ------------------------------------------------------------------------------
#define CF_TEXT                 1
// The data is a bitmap handle, not a block of global memory as for CF_TEXT.
#define CF_BITMAP               2
#define CF_METAFILEPICT         3
#define CF_SYLK                 4
#define CF_DIF                  5
#define CF_TIFF                 6
#define CF_OEMTEXT              7
// A memory block with a BITMAPINFO followed by the pixel bits.
#define CF_DIB                  8
#define CF_PALETTE              9
#define CF_UNICODETEXT          13
#define CF_LOCALE               16
#define CF_DIBV5                17
#define CF_DSPBITMAP            0x0082

// To copy, call OpenClipboard, EmptyClipboard, SetClipboardData and CloseClipboard in that order.
// It fails while another window has the clipboard open, so check the result.
BOOL    WINAPI OpenClipboard(HWND hWndNewOwner);
BOOL    WINAPI CloseClipboard();
// Frees the old contents and makes the window that opened the clipboard its owner.
BOOL    WINAPI EmptyClipboard();
// The clipboard owns hMem from a successful call on; the caller must not free it.
HANDLE  WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);
// The handle stays the clipboard's: don't free it, and copy the data before CloseClipboard.
HANDLE  WINAPI GetClipboardData(UINT uFormat);
// Works without opening the clipboard, which suits enabling a Paste command.
BOOL    WINAPI IsClipboardFormatAvailable(UINT format);
int     WINAPI CountClipboardFormats();
// Start with 0 and pass back the last result until it returns 0; the clipboard must be open.
UINT    WINAPI EnumClipboardFormats(UINT format);
HWND    WINAPI GetClipboardOwner();
HWND    WINAPI GetOpenClipboardWindow();
// The same name gives the same number in different programs, which is how they agree on a private
// format.
UINT    WINAPI RegisterClipboardFormatA(LPCSTR lpszFormat);
#define RegisterClipboardFormat RegisterClipboardFormatA

// ---- combo boxes --------------------------------------------------------------------------------
#define CBS_SIMPLE              0x0001L
#define CBS_DROPDOWN            0x0002L
// Equals CBS_SIMPLE | CBS_DROPDOWN, so compare the low two bits as a number rather than testing a
// single one.
#define CBS_DROPDOWNLIST        0x0003L
#define CBS_OWNERDRAWFIXED      0x0010L
#define CBS_OWNERDRAWVARIABLE   0x0020L
#define CBS_AUTOHSCROLL         0x0040L
#define CBS_OEMCONVERT          0x0080L
#define CBS_SORT                0x0100L
#define CBS_HASSTRINGS          0x0200L
#define CBS_NOINTEGRALHEIGHT    0x0400L
#define CBS_DISABLENOSCROLL     0x0800L
#define CBS_UPPERCASE           0x2000L
#define CBS_LOWERCASE           0x4000L

#define CB_OKAY                 0
// Negative like LB_ERR, and likewise to be ruled out before a result is used as an index.
#define CB_ERR                  (-1)
#define CB_ERRSPACE             (-2)

#define CBN_ERRSPACE            (-1)
#define CBN_SELCHANGE           1
#define CBN_DBLCLK              2
#define CBN_SETFOCUS            3
#define CBN_KILLFOCUS           4
// Comes after the edited text is drawn and CBN_EDITUPDATE before. A CBS_DROPDOWNLIST box has no
// edit control and sends neither.
#define CBN_EDITCHANGE          5
#define CBN_EDITUPDATE          6
#define CBN_DROPDOWN            7
#define CBN_CLOSEUP             8
// The user accepted a choice; CBN_SELENDCANCEL means the selection should be disregarded.
#define CBN_SELENDOK            9
#define CBN_SELENDCANCEL        10

#define CB_GETEDITSEL           0x0140
#define CB_LIMITTEXT            0x0141
#define CB_SETEDITSEL           0x0142
// With CBS_SORT the new item may land anywhere, so keep the returned index.
#define CB_ADDSTRING            0x0143
#define CB_DELETESTRING         0x0144
#define CB_DIR                  0x0145
#define CB_GETCOUNT             0x0146
#define CB_GETCURSEL            0x0147
// Size the buffer with CB_GETLBTEXTLEN plus one for the terminating null.
#define CB_GETLBTEXT            0x0148
#define CB_GETLBTEXTLEN         0x0149
#define CB_INSERTSTRING         0x014A
#define CB_RESETCONTENT         0x014B
#define CB_FINDSTRING           0x014C
#define CB_SELECTSTRING         0x014D
// Sends no CBN_SELCHANGE, so the program must update what depends on the selection; -1 clears it.
#define CB_SETCURSEL            0x014E
#define CB_SHOWDROPDOWN         0x014F
#define CB_GETITEMDATA          0x0150
#define CB_SETITEMDATA          0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
// wParam picks the part: -1 for the selection field, 0 for the list items.
#define CB_SETITEMHEIGHT        0x0153
#define CB_GETITEMHEIGHT        0x0154
#define CB_SETEXTENDEDUI        0x0155
#define CB_GETEXTENDEDUI        0x0156
#define CB_GETDROPPEDSTATE      0x0157
#define CB_FINDSTRINGEXACT      0x0158
#define CB_GETTOPINDEX          0x015B
#define CB_SETTOPINDEX          0x015C
#define CB_GETDROPPEDWIDTH      0x015F
#define CB_SETDROPPEDWIDTH      0x0160
#define CB_GETCOMBOBOXINFO      0x0164

// A value of stateButton, set while the drop-down button is held down.
#define STATE_SYSTEM_PRESSED    0x00000008L

typedef struct tagCOMBOBOXINFO {
    // Set to sizeof(COMBOBOXINFO) before GetComboBoxInfo, or the call fails.
    DWORD cbSize;
    RECT rcItem;
    RECT rcButton;
    DWORD stateButton;
    HWND hwndCombo;
    HWND hwndItem;
    // The drop-down list is a window of its own, reached through this handle.
    HWND hwndList;
} COMBOBOXINFO, *PCOMBOBOXINFO, *LPCOMBOBOXINFO;

BOOL    WINAPI GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi);

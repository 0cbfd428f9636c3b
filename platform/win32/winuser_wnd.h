// winuser_wnd.h - the window manager: classes, windows, messages, painting, input, focus, timers.
#pragma once
#include "windef.h"
#include "wingdi.h"

// The C runtime as on Windows: RAND_MAX is 32767 wherever windows.h is included.
#include <stdlib.h>

// ---- window messages --------------------------------------------------------------------------
#define WM_NULL                 0x0000
// Sent before CreateWindowEx returns, so the caller's window variable is not set yet. Answering -1
// destroys the window and makes creation return NULL.
#define WM_CREATE               0x0001
// Reaches the parent before its children, so the child windows still exist while it is handled;
// WM_NCDESTROY comes last.
#define WM_DESTROY              0x0002
#define WM_MOVE                 0x0003
#define WM_SIZE                 0x0005
#define WM_ACTIVATE             0x0006
#define WM_SETFOCUS             0x0007
#define WM_KILLFOCUS            0x0008
#define WM_ENABLE               0x000A
// With wParam FALSE, changes to the window aren't drawn. After turning it back on, the caller
// invalidates the window to show them.
#define WM_SETREDRAW            0x000B
#define WM_SETTEXT              0x000C
#define WM_GETTEXT              0x000D
#define WM_GETTEXTLENGTH        0x000E
// Made on demand when the queue has nothing else and the window has an update region. The handler
// must validate that region, normally through BeginPaint, or the message keeps coming.
#define WM_PAINT                0x000F
// A request, not the destruction itself: DefWindowProc answers it by calling DestroyWindow, so a
// handler that returns without passing it on keeps the window open.
#define WM_CLOSE                0x0010
#define WM_QUERYENDSESSION      0x0011
// Makes GetMessage return 0 and so ends the message loop. It is requested with PostQuitMessage and
// is not dispatched to a window.
#define WM_QUIT                 0x0012
#define WM_QUERYOPEN            0x0013
// A non-zero answer says the background was erased. A zero answer leaves fErase set in the
// PAINTSTRUCT for the paint handler.
#define WM_ERASEBKGND           0x0014
#define WM_SYSCOLORCHANGE       0x0015
#define WM_ENDSESSION           0x0016
#define WM_SHOWWINDOW           0x0018
#define WM_SETTINGCHANGE        0x001A
#define WM_ACTIVATEAPP          0x001C
#define WM_FONTCHANGE           0x001D
#define WM_CANCELMODE           0x001F
#define WM_SETCURSOR            0x0020
#define WM_MOUSEACTIVATE        0x0021
#define WM_CHILDACTIVATE        0x0022
#define WM_GETMINMAXINFO        0x0024
#define WM_ICONERASEBKGND       0x0027
#define WM_NEXTDLGCTL           0x0028
#define WM_DRAWITEM             0x002B
#define WM_MEASUREITEM          0x002C
#define WM_DELETEITEM           0x002D
#define WM_VKEYTOITEM           0x002E
#define WM_CHARTOITEM           0x002F
#define WM_SETFONT              0x0030
#define WM_GETFONT              0x0031
#define WM_QUERYDRAGICON        0x0037
#define WM_COMPAREITEM          0x0039
#define WM_WINDOWPOSCHANGING    0x0046
// DefWindowProc derives WM_SIZE and WM_MOVE from this message, so a handler that doesn't pass it
// on stops both.
#define WM_WINDOWPOSCHANGED     0x0047
#define WM_NOTIFY               0x004E
#define WM_INPUTLANGCHANGEREQUEST 0x0050
#define WM_INPUTLANGCHANGE      0x0051
#define WM_HELP                 0x0053
#define WM_CONTEXTMENU          0x007B
#define WM_STYLECHANGING        0x007C
#define WM_STYLECHANGED         0x007D
#define WM_GETICON              0x007F
#define WM_SETICON              0x0080
// The first chance to store lpCreateParams with the window. Returning FALSE here makes creation
// fail.
#define WM_NCCREATE             0x0081
// The last message a window gets, which makes it the place to free data attached to the window.
#define WM_NCDESTROY            0x0082
#define WM_NCCALCSIZE           0x0083
#define WM_NCHITTEST            0x0084
#define WM_NCPAINT              0x0085
#define WM_NCACTIVATE           0x0086
#define WM_GETDLGCODE           0x0087
#define WM_NCMOUSEMOVE          0x00A0
#define WM_NCLBUTTONDOWN        0x00A1
#define WM_NCLBUTTONUP          0x00A2
#define WM_NCLBUTTONDBLCLK      0x00A3
#define WM_NCRBUTTONDOWN        0x00A4
#define WM_NCRBUTTONUP          0x00A5
#define WM_NCRBUTTONDBLCLK      0x00A6
#define WM_NCMBUTTONDOWN        0x00A7
#define WM_NCMBUTTONUP          0x00A8
#define WM_NCMBUTTONDBLCLK      0x00A9
// KEYFIRST and KEYLAST bound the range used as a GetMessage or PeekMessage filter; this one shares
// its value with WM_KEYDOWN.
#define WM_KEYFIRST             0x0100
#define WM_KEYDOWN              0x0100
#define WM_KEYUP                0x0101
// Posted by TranslateMessage from a key-down message, so a loop that leaves out that call produces
// no characters.
#define WM_CHAR                 0x0102
#define WM_DEADCHAR             0x0103
#define WM_SYSKEYDOWN           0x0104
#define WM_SYSKEYUP             0x0105
#define WM_SYSCHAR              0x0106
#define WM_SYSDEADCHAR          0x0107
#define WM_KEYLAST              0x0108
#define WM_INITDIALOG           0x0110
// For a control, lParam is its window, the low word of wParam its id and the high word the
// notification code. For menus and accelerators lParam is 0.
#define WM_COMMAND              0x0111
#define WM_SYSCOMMAND           0x0112
#define WM_TIMER                0x0113
#define WM_HSCROLL              0x0114
#define WM_VSCROLL              0x0115
#define WM_INITMENU             0x0116
#define WM_INITMENUPOPUP        0x0117
#define WM_MENUSELECT           0x011F
#define WM_MENUCHAR             0x0120
#define WM_ENTERIDLE            0x0121
// The seven messages run in the order of the CTLCOLOR_ kinds: this value plus the kind gives the
// message, so CTLCOLOR_STATIC, 6, gives 0x0138.
#define WM_CTLCOLORMSGBOX       0x0132
#define WM_CTLCOLOREDIT         0x0133
#define WM_CTLCOLORLISTBOX      0x0134
#define WM_CTLCOLORBTN          0x0135
#define WM_CTLCOLORDLG          0x0136
#define WM_CTLCOLORSCROLLBAR    0x0137
#define WM_CTLCOLORSTATIC       0x0138
#define WM_MOUSEFIRST           0x0200
#define WM_MOUSEMOVE            0x0200
#define WM_LBUTTONDOWN          0x0201
#define WM_LBUTTONUP            0x0202
#define WM_LBUTTONDBLCLK        0x0203
#define WM_RBUTTONDOWN          0x0204
#define WM_RBUTTONUP            0x0205
#define WM_RBUTTONDBLCLK        0x0206
#define WM_MBUTTONDOWN          0x0207
#define WM_MBUTTONUP            0x0208
#define WM_MBUTTONDBLCLK        0x0209
// lParam holds screen coordinates, unlike the client coordinates of the button and move messages.
// GET_WHEEL_DELTA_WPARAM reads the distance.
#define WM_MOUSEWHEEL           0x020A
#define WM_XBUTTONDOWN          0x020B
#define WM_XBUTTONUP            0x020C
#define WM_XBUTTONDBLCLK        0x020D
#define WM_MOUSELAST            0x020D
#define WM_PARENTNOTIFY         0x0210
#define WM_ENTERMENULOOP        0x0211
#define WM_EXITMENULOOP         0x0212
// Tells a window that it lost the capture, including when its own ReleaseCapture caused it. Drag
// state is best ended here so that both routes are covered.
#define WM_CAPTURECHANGED       0x0215
#define WM_MOVING               0x0216
#define WM_DEVICECHANGE         0x0219   // wParam 0x8000 and up: lParam points to data
#define WM_ENTERSIZEMOVE        0x0231
#define WM_EXITSIZEMOVE         0x0232
#define WM_DROPFILES            0x0233
#define WM_MOUSEHOVER           0x02A1
#define WM_MOUSELEAVE           0x02A3
#define WM_CUT                  0x0300
#define WM_COPY                 0x0301
#define WM_PASTE                0x0302
#define WM_CLEAR                0x0303
#define WM_UNDO                 0x0304
#define WM_DESTROYCLIPBOARD     0x0307
#define WM_QUERYNEWPALETTE      0x030F
#define WM_PALETTEISCHANGING    0x0310
#define WM_PALETTECHANGED       0x0311
#define WM_HOTKEY               0x0312
#define WM_PRINT                0x0317
#define WM_PRINTCLIENT          0x0318
#define WM_APP                  0x8000
// WM_USER up to 0x7FFF is private to a window class, so a number there means different things to
// different controls. An application's own messages start at WM_APP.
#define WM_USER                 0x0400

// WM_ACTIVATE
#define WA_INACTIVE             0
#define WA_ACTIVE               1
#define WA_CLICKACTIVE          2

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE             1
#define MA_ACTIVATEANDEAT       2
#define MA_NOACTIVATE           3
#define MA_NOACTIVATEANDEAT     4

// WM_SIZE
#define SIZE_RESTORED           0
#define SIZE_MINIMIZED          1
#define SIZE_MAXIMIZED          2
#define SIZE_MAXSHOW            3
#define SIZE_MAXHIDE            4

// WM_SHOWWINDOW lParam
#define SW_PARENTCLOSING        1
#define SW_OTHERZOOM            2
#define SW_PARENTOPENING        3
#define SW_OTHERUNZOOM          4

// WM_NCHITTEST results
#define HTERROR                 (-2)
// Tells the system to try the windows beneath this one in the same thread, so a child can let
// mouse input through to its parent.
#define HTTRANSPARENT           (-1)
#define HTNOWHERE               0
#define HTCLIENT                1
// Answering this for a point in the client area lets the user drag the window from there, as if by
// its title bar.
#define HTCAPTION               2
#define HTSYSMENU               3
#define HTGROWBOX               4
#define HTSIZE                  HTGROWBOX
#define HTMENU                  5
#define HTHSCROLL               6
#define HTVSCROLL               7
#define HTMINBUTTON             8
#define HTMAXBUTTON             9
#define HTLEFT                  10
#define HTRIGHT                 11
#define HTTOP                   12
#define HTTOPLEFT               13
#define HTTOPRIGHT              14
#define HTBOTTOM                15
#define HTBOTTOMLEFT            16
#define HTBOTTOMRIGHT           17
#define HTBORDER                18
#define HTCLOSE                 20
#define HTHELP                  21

// mouse key flags in wParam
#define MK_LBUTTON              0x0001
#define MK_RBUTTON              0x0002
#define MK_SHIFT                0x0004
#define MK_CONTROL              0x0008
#define MK_MBUTTON              0x0010
#define MK_XBUTTON1             0x0020
#define MK_XBUTTON2             0x0040
#define WHEEL_DELTA             120
// The cast to short keeps the sign. A high word of 0xFF88 becomes -120, one notch towards the
// user; without the cast it would read as 65416.
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define GET_KEYSTATE_WPARAM(wParam)    (LOWORD(wParam))

// WM_SYSCOMMAND
#define SC_SIZE                 0xF000
// The system uses the low four bits of wParam itself, so mask with 0xFFF0 before comparing: 0xF012
// is still SC_MOVE.
#define SC_MOVE                 0xF010
#define SC_MINIMIZE             0xF020
#define SC_MAXIMIZE             0xF030
#define SC_CLOSE                0xF060
#define SC_KEYMENU              0xF100
#define SC_RESTORE              0xF120
#define SC_TASKLIST             0xF130

// key flags in the lParam of key messages (high word)
#define KF_EXTENDED             0x0100
// These apply to the high word of lParam. Against the full value they shift left by 16: KF_REPEAT
// is bit 30, the key's previous state, and KF_UP is bit 31.
#define KF_ALTDOWN              0x2000
#define KF_REPEAT               0x4000
#define KF_UP                   0x8000

// ---- window styles ------------------------------------------------------------------------------
#define WS_OVERLAPPED           0x00000000L
#define WS_POPUP                0x80000000L
#define WS_CHILD                0x40000000L
#define WS_MINIMIZE             0x20000000L
#define WS_VISIBLE              0x10000000L
#define WS_DISABLED             0x08000000L
#define WS_CLIPSIBLINGS         0x04000000L
#define WS_CLIPCHILDREN         0x02000000L
#define WS_MAXIMIZE             0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. A window with a plain border passes a non-zero test, so
// compare (style & WS_CAPTION) with WS_CAPTION.
#define WS_CAPTION              0x00C00000L
#define WS_BORDER               0x00800000L
#define WS_DLGFRAME             0x00400000L
#define WS_VSCROLL              0x00200000L
#define WS_HSCROLL              0x00100000L
#define WS_SYSMENU              0x00080000L
#define WS_THICKFRAME           0x00040000L
#define WS_GROUP                0x00020000L
#define WS_TABSTOP              0x00010000L
// Same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same bit as WS_TABSTOP. The group and tab
// meanings apply to controls in a dialog, the box meanings to windows with a caption.
#define WS_MINIMIZEBOX          0x00020000L
#define WS_MAXIMIZEBOX          0x00010000L
#define WS_TILED                WS_OVERLAPPED
#define WS_ICONIC               WS_MINIMIZE
#define WS_SIZEBOX              WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW     (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW          WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW          (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW          WS_CHILD

#define WS_EX_DLGMODALFRAME     0x00000001L
#define WS_EX_NOPARENTNOTIFY    0x00000004L
#define WS_EX_TOPMOST           0x00000008L
#define WS_EX_ACCEPTFILES       0x00000010L
#define WS_EX_TRANSPARENT       0x00000020L
#define WS_EX_MDICHILD          0x00000040L
#define WS_EX_TOOLWINDOW        0x00000080L
#define WS_EX_WINDOWEDGE        0x00000100L
#define WS_EX_CLIENTEDGE        0x00000200L
#define WS_EX_CONTEXTHELP       0x00000400L
#define WS_EX_RIGHT             0x00001000L
// Zero, like WS_EX_LTRREADING and WS_EX_RIGHTSCROLLBAR: these name the default and can be
// recognised only by the absence of the opposite bit.
#define WS_EX_LEFT              0x00000000L
#define WS_EX_RTLREADING        0x00002000L
#define WS_EX_LTRREADING        0x00000000L
#define WS_EX_LEFTSCROLLBAR     0x00004000L
#define WS_EX_RIGHTSCROLLBAR    0x00000000L
// Lets dialog keyboard navigation go into this window's children; without it the window counts as
// a single item.
#define WS_EX_CONTROLPARENT     0x00010000L
#define WS_EX_STATICEDGE        0x00020000L
#define WS_EX_APPWINDOW         0x00040000L
// The window stays invisible until SetLayeredWindowAttributes or UpdateLayeredWindow has supplied
// its attributes or picture.
#define WS_EX_LAYERED           0x00080000L
#define WS_EX_NOINHERITLAYOUT   0x00100000L
#define WS_EX_LAYOUTRTL         0x00400000L
#define WS_EX_COMPOSITED        0x02000000L
#define WS_EX_NOACTIVATE        0x08000000L
#define WS_EX_OVERLAPPEDWINDOW  (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
#define WS_EX_PALETTEWINDOW     (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST)

// class styles
#define CS_VREDRAW              0x0001
#define CS_HREDRAW              0x0002
// Without this style a second quick click arrives as another button-down message, not as a double
// click.
#define CS_DBLCLKS              0x0008
// Gives each window of the class a DC of its own, so selected objects and other settings survive
// between GetDC calls.
#define CS_OWNDC                0x0020
#define CS_CLASSDC              0x0040
#define CS_PARENTDC             0x0080
#define CS_NOCLOSE              0x0200
#define CS_SAVEBITS             0x0800
#define CS_BYTEALIGNCLIENT      0x1000
#define CS_BYTEALIGNWINDOW      0x2000
#define CS_GLOBALCLASS          0x4000
#define CS_DROPSHADOW           0x00020000

// The value is INT_MIN. Given as x or as the width of an overlapped window it lets the system
// choose the position or size; it is not a real coordinate.
#define CW_USEDEFAULT           ((int)0x80000000)

// ---- ShowWindow, SetWindowPos, GetWindow, window longs -----------------------------------------
#define SW_HIDE                 0
#define SW_SHOWNORMAL           1
#define SW_NORMAL               1
#define SW_SHOWMINIMIZED        2
#define SW_SHOWMAXIMIZED        3
#define SW_MAXIMIZE             3
// Shows the window without taking activation from the current one, as SW_SHOWNA does; this one
// also restores the size and position.
#define SW_SHOWNOACTIVATE       4
#define SW_SHOW                 5
#define SW_MINIMIZE             6
#define SW_SHOWMINNOACTIVE      7
#define SW_SHOWNA               8
#define SW_RESTORE              9
#define SW_SHOWDEFAULT          10
#define SW_FORCEMINIMIZE        11

// The SWP_NO flags switch off parts of the call, so the matching arguments are ignored. Passing 0
// for uFlags moves, sizes, reorders and activates.
#define SWP_NOSIZE              0x0001
#define SWP_NOMOVE              0x0002
#define SWP_NOZORDER            0x0004
#define SWP_NOREDRAW            0x0008
#define SWP_NOACTIVATE          0x0010
// Makes the window recompute its frame through WM_NCCALCSIZE even when its size is unchanged. It
// is needed after a frame style is changed with SetWindowLong.
#define SWP_FRAMECHANGED        0x0020
#define SWP_SHOWWINDOW          0x0040
#define SWP_HIDEWINDOW          0x0080
#define SWP_NOCOPYBITS          0x0100
#define SWP_NOOWNERZORDER       0x0200
#define SWP_NOSENDCHANGING      0x0400
#define SWP_DRAWFRAME           SWP_FRAMECHANGED
#define SWP_NOREPOSITION        SWP_NOOWNERZORDER
#define SWP_DEFERERASE          0x2000
#define SWP_ASYNCWINDOWPOS      0x4000

// Same value as NULL. A NULL hWndInsertAfter therefore means the top of the order, and
// SWP_NOZORDER is what leaves the order alone.
#define HWND_TOP                ((HWND)0)
#define HWND_BOTTOM             ((HWND)1)
// Special negative handles, formed through LONG_PTR so the sign extends to the full pointer width.
// They are positions for SetWindowPos, not windows.
#define HWND_TOPMOST            ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST          ((HWND)(LONG_PTR)-2)
#define HWND_DESKTOP            ((HWND)0)
#define HWND_BROADCAST          ((HWND)0xffff)
// Given as the parent at creation, makes a message-only window, which is not shown and receives no
// broadcasts.
#define HWND_MESSAGE            ((HWND)(LONG_PTR)-3)

#define GW_HWNDFIRST            0
#define GW_HWNDLAST             1
#define GW_HWNDNEXT             2
#define GW_HWNDPREV             3
#define GW_OWNER                4
#define GW_CHILD                5
#define GW_ENABLEDPOPUP         6

// Unlike GetParent, this doesn't return the owner of a popup window.
#define GA_PARENT               1
#define GA_ROOT                 2
#define GA_ROOTOWNER            3

// Negative indexes name the window's built-in values; zero and up are byte offsets into the
// class's cbWndExtra bytes. The GWLP_ names below share the numbers and go with the Ptr functions,
// which carry a full pointer.
#define GWL_WNDPROC             (-4)
#define GWL_HINSTANCE           (-6)
#define GWL_HWNDPARENT          (-8)
#define GWL_STYLE               (-16)
#define GWL_EXSTYLE             (-20)
#define GWL_USERDATA            (-21)
#define GWL_ID                  (-12)
#define GWLP_WNDPROC            (-4)
#define GWLP_HINSTANCE          (-6)
#define GWLP_HWNDPARENT         (-8)
#define GWLP_USERDATA           (-21)
#define GWLP_ID                 (-12)
// Defined here as the starting point for the other dialog offsets, DWLP_DLGPROC and DWLP_USER,
// which winuser_dlg.h adds.
#define DWLP_MSGRESULT          0

#define GCL_MENUNAME            (-8)
#define GCL_HBRBACKGROUND       (-10)
#define GCL_HCURSOR             (-12)
#define GCL_HICON               (-14)
#define GCL_HMODULE             (-16)
#define GCL_CBWNDEXTRA          (-18)
#define GCL_CBCLSEXTRA          (-20)
#define GCL_WNDPROC             (-24)
#define GCL_STYLE               (-26)
#define GCLP_HBRBACKGROUND      GCL_HBRBACKGROUND
#define GCLP_HCURSOR            GCL_HCURSOR
#define GCLP_HICON              GCL_HICON
#define GCW_ATOM                (-32)

// These skip flags combine by OR; zero considers the children whatever their state.
#define CWP_ALL                 0x0000
#define CWP_SKIPINVISIBLE       0x0001
#define CWP_SKIPDISABLED        0x0002
#define CWP_SKIPTRANSPARENT     0x0004

// ---- painting -----------------------------------------------------------------------------------
#define RDW_INVALIDATE          0x0001
#define RDW_INTERNALPAINT       0x0002
#define RDW_ERASE               0x0004
#define RDW_VALIDATE            0x0008
#define RDW_NOINTERNALPAINT     0x0010
#define RDW_NOERASE             0x0020
// RDW_NOCHILDREN and RDW_ALLCHILDREN override the default, under which WS_CLIPCHILDREN decides
// whether the children are included.
#define RDW_NOCHILDREN          0x0040
#define RDW_ALLCHILDREN         0x0080
// Sends WM_PAINT before RedrawWindow returns, instead of leaving it for the message loop.
#define RDW_UPDATENOW           0x0100
#define RDW_ERASENOW            0x0200
#define RDW_FRAME               0x0400
#define RDW_NOFRAME             0x0800

#define DCX_WINDOW              0x00000001L
#define DCX_CACHE               0x00000002L
#define DCX_NORESETATTRS        0x00000004L
#define DCX_CLIPCHILDREN        0x00000008L
#define DCX_CLIPSIBLINGS        0x00000010L
#define DCX_PARENTCLIP          0x00000020L
// With DCX_EXCLUDERGN or DCX_INTERSECTRGN the system takes over the region given to GetDCEx, so
// the caller must not use or delete it afterwards.
#define DCX_EXCLUDERGN          0x00000040L
#define DCX_INTERSECTRGN        0x00000080L
#define DCX_EXCLUDEUPDATE       0x00000100L
#define DCX_INTERSECTUPDATE     0x00000200L
#define DCX_LOCKWINDOWUPDATE    0x00000400L
#define DCX_VALIDATE            0x00200000L

// Flags for ScrollWindowEx, despite sharing the prefix of the ShowWindow commands; 1 is also
// SW_SHOWNORMAL.
#define SW_SCROLLCHILDREN       0x0001
#define SW_INVALIDATE           0x0002
#define SW_ERASE                0x0004

typedef struct tagPAINTSTRUCT {
    HDC  hdc;
    // Non-zero means the background still has to be erased by the paint handler, because
    // WM_ERASEBKGND wasn't answered with non-zero.
    BOOL fErase;
    // Bounds of the area to paint, in client coordinates. The DC is clipped to the update region,
    // which may be smaller than this rectangle.
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

// ---- layered windows ----------------------------------------------------------------------------
#ifndef AC_SRC_OVER
#define AC_SRC_OVER             0x00
// Says the source has its own alpha channel, with colours already multiplied by it:
// half-transparent pure red is stored as about 128, not 255.
#define AC_SRC_ALPHA            0x01
// Under the same guard as AC_SRC_OVER, so a header that defines that macro first must also supply
// BLENDFUNCTION, which UpdateLayeredWindow's declaration needs.
typedef struct _BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    // Multiplies the alpha of the whole picture; 255 leaves per-pixel alpha as it is and 0 makes
    // the picture invisible.
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;
#endif
// The ULW_ flags are for UpdateLayeredWindow and the LWA_ flags for SetLayeredWindowAttributes.
// Colour key and alpha have the same numbers in both sets, but LWA_ has no opaque choice.
#define ULW_COLORKEY            0x00000001
#define ULW_ALPHA               0x00000002
#define ULW_OPAQUE              0x00000004
#define LWA_COLORKEY            0x00000001
#define LWA_ALPHA               0x00000002

// ---- system metrics -----------------------------------------------------------------------------
#define SM_CXSCREEN             0
#define SM_CYSCREEN             1
#define SM_CXVSCROLL            2
#define SM_CYHSCROLL            3
#define SM_CYCAPTION            4
#define SM_CXBORDER             5
#define SM_CYBORDER             6
#define SM_CXDLGFRAME           7
#define SM_CYDLGFRAME           8
#define SM_CYVTHUMB             9
#define SM_CXHTHUMB             10
#define SM_CXICON               11
#define SM_CYICON               12
#define SM_CXCURSOR             13
#define SM_CYCURSOR             14
#define SM_CYMENU               15
// The client area of a maximised window on the primary display, not the full screen size, which
// SM_CXSCREEN gives.
#define SM_CXFULLSCREEN         16
#define SM_CYFULLSCREEN         17
#define SM_CYVSCROLL            20
#define SM_CXHSCROLL            21
#define SM_SWAPBUTTON           23
#define SM_CXMIN                28
#define SM_CYMIN                29
#define SM_CXSIZE               30
#define SM_CYSIZE               31
#define SM_CXFRAME              32
#define SM_CYFRAME              33
#define SM_CXMINTRACK           34
#define SM_CYMINTRACK           35
#define SM_CXDOUBLECLK          36
#define SM_CYDOUBLECLK          37
#define SM_CXFIXEDFRAME         SM_CXDLGFRAME
#define SM_CYFIXEDFRAME         SM_CYDLGFRAME
#define SM_CXSIZEFRAME          SM_CXFRAME
#define SM_CYSIZEFRAME          SM_CYFRAME
#define SM_CXEDGE               45
#define SM_CYEDGE               46
#define SM_CXSMICON             49
#define SM_CYSMICON             50
#define SM_CYSMCAPTION          51
#define SM_CXMINIMIZED          57
#define SM_CYMINIMIZED          58
#define SM_CXMAXTRACK           59
#define SM_CYMAXTRACK           60
#define SM_CXMAXIMIZED          61
#define SM_CYMAXIMIZED          62
#define SM_MOUSEPRESENT         19
#define SM_CMOUSEBUTTONS        43
#define SM_MOUSEWHEELPRESENT    75
// Covers the bounding box of the monitors together, whereas SM_CXSCREEN describes the primary one.
#define SM_CXVIRTUALSCREEN      78
#define SM_CYVIRTUALSCREEN      79
#define SM_CMONITORS            80
#define SM_CXDRAG               68
#define SM_CYDRAG               69

// ---- virtual keys -------------------------------------------------------------------------------
#define VK_LBUTTON              0x01
#define VK_RBUTTON              0x02
#define VK_CANCEL               0x03
#define VK_MBUTTON              0x04
#define VK_XBUTTON1             0x05
#define VK_XBUTTON2             0x06
#define VK_BACK                 0x08
#define VK_TAB                  0x09
#define VK_CLEAR                0x0C
#define VK_RETURN               0x0D
#define VK_SHIFT                0x10
#define VK_CONTROL              0x11
// The Alt key. Pressed with another key it produces WM_SYSKEYDOWN in place of WM_KEYDOWN.
#define VK_MENU                 0x12
#define VK_PAUSE                0x13
#define VK_CAPITAL              0x14
#define VK_ESCAPE               0x1B
#define VK_SPACE                0x20
#define VK_PRIOR                0x21
#define VK_NEXT                 0x22
#define VK_END                  0x23
#define VK_HOME                 0x24
#define VK_LEFT                 0x25
#define VK_UP                   0x26
#define VK_RIGHT                0x27
#define VK_DOWN                 0x28
#define VK_SELECT               0x29
#define VK_PRINT                0x2A
#define VK_EXECUTE              0x2B
#define VK_SNAPSHOT             0x2C
#define VK_INSERT               0x2D
#define VK_DELETE               0x2E
#define VK_HELP                 0x2F
#define VK_LWIN                 0x5B
#define VK_RWIN                 0x5C
#define VK_APPS                 0x5D
// Reported while Num Lock is on; with it off the same keys arrive as navigation keys such as
// VK_HOME. The top-row digits and the letters have no names here because their codes are the ASCII
// '0' to '9' and 'A' to 'Z'.
#define VK_NUMPAD0              0x60
#define VK_NUMPAD1              0x61
#define VK_NUMPAD2              0x62
#define VK_NUMPAD3              0x63
#define VK_NUMPAD4              0x64
#define VK_NUMPAD5              0x65
#define VK_NUMPAD6              0x66
#define VK_NUMPAD7              0x67
#define VK_NUMPAD8              0x68
#define VK_NUMPAD9              0x69
#define VK_MULTIPLY             0x6A
#define VK_ADD                  0x6B
#define VK_SEPARATOR            0x6C
#define VK_SUBTRACT             0x6D
#define VK_DECIMAL              0x6E
#define VK_DIVIDE               0x6F
#define VK_F1                   0x70
#define VK_F2                   0x71
#define VK_F3                   0x72
#define VK_F4                   0x73
#define VK_F5                   0x74
#define VK_F6                   0x75
#define VK_F7                   0x76
#define VK_F8                   0x77
#define VK_F9                   0x78
#define VK_F10                  0x79
#define VK_F11                  0x7A
#define VK_F12                  0x7B
#define VK_NUMLOCK              0x90
#define VK_SCROLL               0x91
// The left and right codes are for GetKeyState and GetAsyncKeyState. Key messages carry the
// side-neutral VK_SHIFT, VK_CONTROL and VK_MENU.
#define VK_LSHIFT               0xA0
#define VK_RSHIFT               0xA1
#define VK_LCONTROL             0xA2
#define VK_RCONTROL             0xA3
#define VK_LMENU                0xA4
#define VK_RMENU                0xA5
// The character on these keys depends on the keyboard layout, except for plus, comma, minus and
// period; text input should use WM_CHAR.
#define VK_OEM_1                0xBA
#define VK_OEM_PLUS             0xBB
#define VK_OEM_COMMA            0xBC
#define VK_OEM_MINUS            0xBD
#define VK_OEM_PERIOD           0xBE
#define VK_OEM_2                0xBF
#define VK_OEM_3                0xC0
#define VK_OEM_4                0xDB
#define VK_OEM_5                0xDC
#define VK_OEM_6                0xDD
#define VK_OEM_7                0xDE

#define MAPVK_VK_TO_VSC         0
#define MAPVK_VSC_TO_VK         1
#define MAPVK_VK_TO_CHAR        2

#define KLF_ACTIVATE            0x00000001
#define KLF_REORDER             0x00000008
#define KLF_SETFORPROCESS       0x00000100
#define HKL_PREV                0
#define HKL_NEXT                1

// ---- messages: structures and retrieval ---------------------------------------------------------
typedef LRESULT (CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Called from DispatchMessage when the loop handles WM_TIMER, so it runs on the loop's thread and
// waits while that thread is busy.
typedef VOID (CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef LRESULT (CALLBACK* HOOKPROC)(int, WPARAM, LPARAM);
// Returning FALSE stops the enumeration; TRUE goes on to the next window.
typedef BOOL (CALLBACK* WNDENUMPROC)(HWND, LPARAM);

typedef struct tagMSG {
    // NULL for a message posted to the thread and not to a window. DispatchMessage has no
    // procedure to call for it, so the loop must handle it itself.
    HWND   hwnd;
    UINT   message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD  time;
    // Cursor position in screen coordinates when the message was posted, which may differ from
    // where the cursor is now.
    POINT  pt;
} MSG, *PMSG, *NPMSG, *LPMSG;

#define PM_NOREMOVE             0x0000
#define PM_REMOVE               0x0001
#define PM_NOYIELD              0x0002

#define QS_KEY                  0x0001
#define QS_MOUSEMOVE            0x0002
#define QS_MOUSEBUTTON          0x0004
#define QS_POSTMESSAGE          0x0008
#define QS_TIMER                0x0010
#define QS_PAINT                0x0020
#define QS_SENDMESSAGE          0x0040
#define QS_HOTKEY               0x0080
#define QS_MOUSE                (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT                (QS_MOUSE | QS_KEY)
// Adds up to 0xBF; QS_ALLINPUT adds QS_SENDMESSAGE, 0x40, to make 0xFF. The difference matters to
// a wait that must also wake for messages sent from other threads.
#define QS_ALLEVENTS            (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT             (QS_ALLEVENTS | QS_SENDMESSAGE)

// Bounds in milliseconds for SetTimer: a shorter interval, such as 1, is raised to 10.
#define USER_TIMER_MINIMUM      0x0000000A
#define USER_TIMER_MAXIMUM      0x7FFFFFFF

// ---- classes and creation -----------------------------------------------------------------------
typedef struct tagWNDCLASSA {
    UINT      style;
    WNDPROC   lpfnWndProc;
    int       cbClsExtra;
    // Extra bytes for each window, reached by non-negative indexes in GetWindowLong. A class that
    // uses DefDlgProc must reserve at least DLGWINDOWEXTRA here.
    int       cbWndExtra;
    HINSTANCE hInstance;
    HICON     hIcon;
    HCURSOR   hCursor;
    // Either a brush or a COLOR_ index plus one. NULL means the window paints its own background
    // when WM_ERASEBKGND arrives.
    HBRUSH    hbrBackground;
    LPCSTR    lpszMenuName;
    LPCSTR    lpszClassName;
} WNDCLASSA, *PWNDCLASSA, *LPWNDCLASSA;
typedef WNDCLASSA WNDCLASS;
typedef LPWNDCLASSA LPWNDCLASS;

typedef struct tagWNDCLASSEXA {
    // Set to sizeof(WNDCLASSEX) by the caller. Together with hIconSm it is what this struct adds
    // to WNDCLASS.
    UINT      cbSize;
    UINT      style;
    WNDPROC   lpfnWndProc;
    int       cbClsExtra;
    int       cbWndExtra;
    HINSTANCE hInstance;
    HICON     hIcon;
    HCURSOR   hCursor;
    HBRUSH    hbrBackground;
    LPCSTR    lpszMenuName;
    LPCSTR    lpszClassName;
    HICON     hIconSm;
} WNDCLASSEXA, *PWNDCLASSEXA, *LPWNDCLASSEXA;
typedef WNDCLASSEXA WNDCLASSEX;
typedef LPWNDCLASSEXA LPWNDCLASSEX;

typedef struct tagCREATESTRUCTA {
    // The lpParam given to CreateWindowEx, the usual way to hand an object to the window procedure
    // during WM_NCCREATE or WM_CREATE.
    LPVOID    lpCreateParams;
    HINSTANCE hInstance;
    HMENU     hMenu;
    HWND      hwndParent;
    // The geometry is stored in reverse of the argument order, cy, cx, y, x, so an initialiser
    // written as x, y, cx, cy would fill the wrong fields.
    int       cy;
    int       cx;
    int       y;
    int       x;
    LONG      style;
    LPCSTR    lpszName;
    LPCSTR    lpszClass;
    DWORD     dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;
typedef CREATESTRUCTA CREATESTRUCT;
typedef LPCREATESTRUCTA LPCREATESTRUCT;

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int  x;
    int  y;
    int  cx;
    int  cy;
    // The SWP_ flags. A WM_WINDOWPOSCHANGING handler may change them and the geometry before they
    // take effect; fields switched off by a flag carry no meaningful values.
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
    // On entry to WM_NCCALCSIZE with wParam TRUE: the new window rectangle, the old window
    // rectangle and the old client rectangle. The handler turns the first into the new client
    // rectangle.
    RECT       rgrc[3];
    PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    // A handler of WM_GETMINMAXINFO changes only the fields it cares about, since the system has
    // already filled in the defaults.
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

typedef struct tagSTYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

typedef struct tagWINDOWPLACEMENT {
    // The caller sets this to sizeof(WINDOWPLACEMENT) before calling GetWindowPlacement.
    UINT  length;
    UINT  flags;
    UINT  showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    // The restored rectangle, kept even while the window is minimised or maximised. For ordinary
    // top-level windows it is in workspace coordinates, which can differ from the screen's when a
    // taskbar is at the top or left.
    RECT  rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;
#define WPF_RESTORETOMAXIMIZED  0x0002   // flags: restoring the minimised window maximises it

typedef struct tagNMHDR {
    // Stands first in larger notification structs, so lParam of WM_NOTIFY can be read as an NMHDR
    // and cast to the full type once code is known.
    HWND     hwndFrom;
    UINT_PTR idFrom;
    UINT     code;
} NMHDR, *LPNMHDR;

// owner-drawn controls
#define ODT_MENU                1
#define ODT_LISTBOX             2
#define ODT_COMBOBOX            3
#define ODT_BUTTON              4
#define ODT_STATIC              5
#define ODA_DRAWENTIRE          0x0001
#define ODA_SELECT              0x0002
#define ODA_FOCUS               0x0004
#define ODS_SELECTED            0x0001
#define ODS_GRAYED              0x0002
#define ODS_DISABLED            0x0004
#define ODS_CHECKED             0x0008
#define ODS_FOCUS               0x0010
#define ODS_DEFAULT             0x0020
#define ODS_COMBOBOXEDIT        0x1000

typedef struct tagDRAWITEMSTRUCT {
    UINT      CtlType;
    UINT      CtlID;
    // The item's index in a list or combo box, or its command id in a menu. (UINT)-1 stands for an
    // empty list box, where just the focus mark is drawn.
    UINT      itemID;
    UINT      itemAction;
    UINT      itemState;
    HWND      hwndItem;
    // The handler must restore the objects it selects into this DC before returning.
    HDC       hDC;
    RECT      rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

typedef struct tagMEASUREITEMSTRUCT {
    UINT      CtlType;
    UINT      CtlID;
    UINT      itemID;
    UINT      itemWidth;
    // The handler of WM_MEASUREITEM writes the height here, and for menu items the width too. The
    // message can come before WM_INITDIALOG, when the dialog's own data isn't ready.
    UINT      itemHeight;
    ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *PMEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

typedef struct tagDELETEITEMSTRUCT {
    UINT      CtlType;
    UINT      CtlID;
    UINT      itemID;
    HWND      hwndItem;
    ULONG_PTR itemData;
} DELETEITEMSTRUCT, *PDELETEITEMSTRUCT, *LPDELETEITEMSTRUCT;

typedef struct tagCOMPAREITEMSTRUCT {
    UINT      CtlType;
    UINT      CtlID;
    HWND      hwndItem;
    // The owner compares this item with itemID2 and answers -1, 0 or 1 for before, equal or after.
    // An index of -1 marks an item not yet in the list, so its data field must be used.
    UINT      itemID1;
    ULONG_PTR itemData1;
    UINT      itemID2;
    ULONG_PTR itemData2;
    DWORD     dwLocaleId;
} COMPAREITEMSTRUCT, *PCOMPAREITEMSTRUCT, *LPCOMPAREITEMSTRUCT;

// WM_CTLCOLOR's kinds (the nCtlColor of MFC's OnCtlColor)
#define CTLCOLOR_MSGBOX         0
#define CTLCOLOR_EDIT           1
#define CTLCOLOR_LISTBOX        2
#define CTLCOLOR_BTN            3
#define CTLCOLOR_DLG            4
#define CTLCOLOR_SCROLLBAR      5
#define CTLCOLOR_STATIC         6

typedef struct tagTRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND  hwndTrack;
    DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;
// One request gives one message: after WM_MOUSEHOVER or WM_MOUSELEAVE arrives the tracking is
// over, and TrackMouseEvent must be called again.
#define TME_HOVER               0x00000001
#define TME_LEAVE               0x00000002
#define TME_CANCEL              0x80000000
#define HOVER_DEFAULT           0xFFFFFFFF

// ---- hooks --------------------------------------------------------------------------------------
#define WH_MSGFILTER            (-1)
#define WH_KEYBOARD             2
#define WH_GETMESSAGE           3
// Sees sent messages before the window procedure does; posted ones pass through WH_GETMESSAGE when
// they are retrieved.
#define WH_CALLWNDPROC          4
#define WH_CBT                  5
#define WH_MOUSE                7
// The low-level hooks run in the thread that installed them, which must keep a message loop going
// for them to be called.
#define WH_KEYBOARD_LL          13
#define WH_MOUSE_LL             14
#define HC_ACTION               0
// The message was looked at with PM_NOREMOVE and will be seen again, so a hook that counts input
// should skip it.
#define HC_NOREMOVE             3
#define HCBT_MINMAX             1
#define HCBT_CREATEWND          3
#define HCBT_DESTROYWND         4
#define HCBT_ACTIVATE           5
#define HCBT_SYSCOMMAND         8
#define HCBT_SETFOCUS           9

// WH_CBT with HCBT_ACTIVATE: wParam the window to activate, lParam this; non-zero stops it.
typedef struct tagCBTACTIVATESTRUCT {
    BOOL fMouse;
    HWND hWndActive;
} CBTACTIVATESTRUCT, *LPCBTACTIVATESTRUCT;

// WH_CBT with HCBT_CREATEWND: the window exists, WM_NCCREATE has not been sent; non-zero fails it.
typedef struct tagCBT_CREATEWNDA {
    struct tagCREATESTRUCTA* lpcs;
    // The hook may change this, and the position and size in lpcs, before the window goes on being
    // created.
    HWND hwndInsertAfter;
} CBT_CREATEWNDA, *LPCBT_CREATEWNDA;
typedef CBT_CREATEWNDA CBT_CREATEWND;
typedef LPCBT_CREATEWNDA LPCBT_CREATEWND;

typedef struct tagMOUSEHOOKSTRUCT {
    POINT     pt;
    HWND      hwnd;
    UINT      wHitTestCode;
    ULONG_PTR dwExtraInfo;
} MOUSEHOOKSTRUCT, *LPMOUSEHOOKSTRUCT, *PMOUSEHOOKSTRUCT;

// ---- cursors ------------------------------------------------------------------------------------
#define IDC_ARROW               ((LPSTR)(ULONG_PTR)32512)
// Passed to LoadCursor with a NULL instance. The values are ids cast to pointers, not strings, and
// must not be read as text.
#define IDC_IBEAM               ((LPSTR)(ULONG_PTR)32513)
#define IDC_WAIT                ((LPSTR)(ULONG_PTR)32514)
#define IDC_CROSS               ((LPSTR)(ULONG_PTR)32515)
#define IDC_UPARROW             ((LPSTR)(ULONG_PTR)32516)
#define IDC_SIZE                ((LPSTR)(ULONG_PTR)32640)
#define IDC_ICON                ((LPSTR)(ULONG_PTR)32641)
#define IDC_SIZENWSE            ((LPSTR)(ULONG_PTR)32642)
#define IDC_SIZENESW            ((LPSTR)(ULONG_PTR)32643)
#define IDC_SIZEWE              ((LPSTR)(ULONG_PTR)32644)
#define IDC_SIZENS              ((LPSTR)(ULONG_PTR)32645)
#define IDC_SIZEALL             ((LPSTR)(ULONG_PTR)32646)
#define IDC_NO                  ((LPSTR)(ULONG_PTR)32648)
#define IDC_HAND                ((LPSTR)(ULONG_PTR)32649)
#define IDC_APPSTARTING         ((LPSTR)(ULONG_PTR)32650)
#define IDC_HELP                ((LPSTR)(ULONG_PTR)32651)

// ---- classes ------------------------------------------------------------------------------------
ATOM    WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
ATOM    WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass);
// Fails while a window of the class still exists, so destroy the windows first.
BOOL    WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL    WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
BOOL    WINAPI GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSEXA lpWndClass);
int     WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
DWORD   WINAPI GetClassLongA(HWND hWnd, int nIndex);
// Affects the whole class, including windows that already exist, not just hWnd; use SetWindowLong
// to change one window.
DWORD   WINAPI SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong);
ULONG_PTR WINAPI GetClassLongPtrA(HWND hWnd, int nIndex);
ULONG_PTR WINAPI SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
#define RegisterClass     RegisterClassA
#define RegisterClassEx   RegisterClassExA
#define UnregisterClass   UnregisterClassA
#define GetClassInfo      GetClassInfoA
#define GetClassInfoEx    GetClassInfoExA
#define GetClassName      GetClassNameA
#define GetClassLong      GetClassLongA
#define SetClassLong      SetClassLongA
#define GetClassLongPtr   GetClassLongPtrA
#define SetClassLongPtr   SetClassLongPtrA

// ---- windows ------------------------------------------------------------------------------------
HWND    WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                               int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                               HINSTANCE hInstance, LPVOID lpParam);
#define CreateWindowEx    CreateWindowExA
// Fills in 0 as the extended style. Being a function-like macro, it takes part only where the name
// is followed by parentheses, so the address of CreateWindowA can't be taken through it.
#define CreateWindowA(cls, name, style, x, y, w, h, parent, menu, inst, param) \
    CreateWindowExA(0L, cls, name, style, x, y, w, h, parent, menu, inst, param)
#define CreateWindow      CreateWindowA
// Must be called from the thread that created the window. Child windows and owned windows go with
// it.
BOOL    WINAPI DestroyWindow(HWND hWnd);
BOOL    WINAPI IsWindow(HWND hWnd);
// Tests WS_VISIBLE on the window and its parents, so a child of a hidden parent isn't visible. A
// window covered by others still counts as visible.
BOOL    WINAPI IsWindowVisible(HWND hWnd);
BOOL    WINAPI IsWindowEnabled(HWND hWnd);
BOOL    WINAPI IsChild(HWND hWndParent, HWND hWnd);
BOOL    WINAPI IsIconic(HWND hWnd);
BOOL    WINAPI IsZoomed(HWND hWnd);
// Returns whether the window was disabled before, not whether the call worked.
BOOL    WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
// Returns whether the window was visible before, so FALSE is no sign of failure.
BOOL    WINAPI ShowWindow(HWND hWnd, int nCmdShow);
BOOL    WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL    WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL    WINAPI BringWindowToTop(HWND hWnd);
// Gives screen coordinates, while GetClientRect gives client ones with left and top at 0. Convert
// before comparing the two.
BOOL    WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL    WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL    WINAPI GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
// Grows a client rectangle to the window size it needs. It doesn't allow for a menu bar that wraps
// or for scroll bars, which have to be added.
BOOL    WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
BOOL    WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL    WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL    WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// Treats the points as one array, so a RECT can be converted by passing it as two points. The
// result packs the offsets, and 0 is also valid when the two windows share an origin.
int     WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
HWND    WINAPI WindowFromPoint(POINT Point);
HWND    WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point);
HWND    WINAPI ChildWindowFromPointEx(HWND hWndParent, POINT Point, UINT uFlags);
// Returns the owner for a popup window, so it isn't strictly a parent; GetAncestor with GA_PARENT
// avoids that.
HWND    WINAPI GetParent(HWND hWnd);
// Does not change WS_CHILD or WS_POPUP. Turning a top-level window into a child needs the styles
// changed as well, before this call.
HWND    WINAPI SetParent(HWND hWndChild, HWND hWndNewParent);
HWND    WINAPI GetAncestor(HWND hWnd, UINT gaFlags);
HWND    WINAPI GetWindow(HWND hWnd, UINT uCmd);
HWND    WINAPI GetTopWindow(HWND hWnd);
HWND    WINAPI GetDesktopWindow();
// Looks through direct children only, so a control nested inside another child has to be looked up
// from that child.
HWND    WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem);
int     WINAPI GetDlgCtrlID(HWND hWnd);
BOOL    WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL    WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
HWND    WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);
// Returns the thread id; the process id goes to lpdwProcessId, which may be NULL when it isn't
// wanted.
DWORD   WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);
// An inline function, not a macro, that forwards to GetWindow; wCmd is meant to be GW_HWNDNEXT or
// GW_HWNDPREV.
inline HWND GetNextWindow(HWND hWnd, UINT wCmd) { return GetWindow(hWnd, wCmd); }
#define FindWindow        FindWindowA

LONG    WINAPI GetWindowLongA(HWND hWnd, int nIndex);
LONG    WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex);
// Returns the previous value, which may be 0. To tell that from an error, call SetLastError(0)
// first and check GetLastError afterwards. Replacing GWLP_WNDPROC means keeping this value for
// CallWindowProc.
LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
#define GetWindowLong     GetWindowLongA
#define SetWindowLong     SetWindowLongA
#define GetWindowLongPtr  GetWindowLongPtrA
#define SetWindowLongPtr  SetWindowLongPtrA

// nMaxCount counts the terminating zero and longer text is cut: a buffer of 4 receives "abc" from
// "abcdef" and the result is 3.
int     WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int     WINAPI GetWindowTextLengthA(HWND hWnd);
BOOL    WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString);
#define GetWindowText       GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define SetWindowText       SetWindowTextA

BOOL    WINAPI SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE  WINAPI GetPropA(HWND hWnd, LPCSTR lpString);
// Returns the stored handle without freeing it. Remove a window's properties before it is
// destroyed and free what they refer to.
HANDLE  WINAPI RemovePropA(HWND hWnd, LPCSTR lpString);
#define SetProp           SetPropA
#define GetProp           GetPropA
#define RemoveProp        RemovePropA

BOOL    WINAPI SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId);
DWORD   WINAPI GetWindowContextHelpId(HWND hWnd);

// The window takes the region over; NULL removes (and frees) the current one.
int     WINAPI SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
// Copies into a region the caller has already created; the window keeps its own.
int     WINAPI GetWindowRgn(HWND hWnd, HRGN hRgn);
BOOL    WINAPI SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags);
BOOL    WINAPI GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags);
// Also reachable as GetProcAddress(GetModuleHandle("USER32.DLL"), "UpdateLayeredWindow").
BOOL    WINAPI UpdateLayeredWindow(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc,
                                   POINT* pptSrc, COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags);

int     WINAPI GetSystemMetrics(int nIndex);

// ---- messages -----------------------------------------------------------------------------------
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled, so pointers to local variables must not be passed in it.
// SendMessage waits for the result.
BOOL    WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL    WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL    WINAPI SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
// Returns -1 on error, 0 for WM_QUIT and another value otherwise, so a loop testing only for
// non-zero would go on with an unfilled MSG after an error.
BOOL    WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Doesn't wait. PM_REMOVE does not take WM_PAINT off the queue; that message goes away when the
// update region is validated.
BOOL    WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL    WINAPI TranslateMessage(const MSG* lpMsg);
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg);
VOID    WINAPI PostQuitMessage(int nExitCode);
// Waits for new input, so messages already examined by PeekMessage and left in the queue don't
// wake it. Empty the queue before calling.
BOOL    WINAPI WaitMessage();
DWORD   WINAPI GetQueueStatus(UINT flags);
BOOL    WINAPI InSendMessage();
LONG    WINAPI GetMessageTime();
DWORD   WINAPI GetMessagePos();
LPARAM  WINAPI GetMessageExtraInfo();
// The same string gives the same number for the whole session, from 0xC000 up. It is known at run
// time, so it can't be a case label.
UINT    WINAPI RegisterWindowMessageA(LPCSTR lpString);
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The way to call a procedure saved when subclassing. The saved value may be a special handle and
// not a plain address, so it shouldn't be called directly.
LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
#define SendMessage         SendMessageA
#define PostMessage         PostMessageA
#define PostThreadMessage   PostThreadMessageA
#define SendNotifyMessage   SendNotifyMessageA
#define SendDlgItemMessage  SendDlgItemMessageA
#define GetMessage          GetMessageA
#define PeekMessage         PeekMessageA
#define DispatchMessage     DispatchMessageA
#define RegisterWindowMessage RegisterWindowMessageA
#define DefWindowProc       DefWindowProcA
#define CallWindowProc      CallWindowProcA

// ---- painting -----------------------------------------------------------------------------------
HDC     WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL    WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A NULL rectangle adds the whole client area. Painting happens later through WM_PAINT, and
// repeated calls merge into one update region.
BOOL    WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL    WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL    WINAPI ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL    WINAPI ValidateRgn(HWND hWnd, HRGN hRgn);
// Sends WM_PAINT straight to the window procedure, past the queue, and does nothing when the
// update region is empty.
BOOL    WINAPI UpdateWindow(HWND hWnd);
BOOL    WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
BOOL    WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
int     WINAPI GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
// GetDC, GetWindowDC and ReleaseDC are with the drawing calls (winuser_draw.h).
HDC     WINAPI GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
HWND    WINAPI WindowFromDC(HDC hDC);
BOOL    WINAPI ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
int     WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                              HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags);
BOOL    WINAPI ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip,
                        HRGN hrgnUpdate, LPRECT lprcUpdate);
// One window can be locked at a time; NULL unlocks it.
BOOL    WINAPI LockWindowUpdate(HWND hWndLock);

// ---- timers -------------------------------------------------------------------------------------
UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// Doesn't remove WM_TIMER messages already posted, so a handler can still see one after this call.
BOOL    WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---- input, focus, activation, capture ----------------------------------------------------------
HWND    WINAPI SetFocus(HWND hWnd);
HWND    WINAPI GetFocus();
HWND    WINAPI SetActiveWindow(HWND hWnd);
HWND    WINAPI GetActiveWindow();
BOOL    WINAPI SetForegroundWindow(HWND hWnd);
HWND    WINAPI GetForegroundWindow();
// Sends mouse input to the window even outside its bounds. Returns the window that had the capture
// before, or NULL.
HWND    WINAPI SetCapture(HWND hWnd);
BOOL    WINAPI ReleaseCapture();
HWND    WINAPI GetCapture();
// The state as of the last message read from the queue; the sign bit means down and the low bit
// toggled. GetAsyncKeyState tells the state at the moment of the call.
SHORT   WINAPI GetKeyState(int nVirtKey);
SHORT   WINAPI GetAsyncKeyState(int vKey);
BOOL    WINAPI GetKeyboardState(PBYTE lpKeyState);
BOOL    WINAPI SetKeyboardState(LPBYTE lpKeyState);
UINT    WINAPI MapVirtualKeyA(UINT uCode, UINT uMapType);
int     WINAPI ToAscii(UINT uVirtKey, UINT uScanCode, const BYTE* lpKeyState, LPWORD lpChar, UINT uFlags);
SHORT   WINAPI VkKeyScanA(CHAR ch);
HKL     WINAPI LoadKeyboardLayoutA(LPCSTR pwszKLID, UINT Flags);
HKL     WINAPI ActivateKeyboardLayout(HKL hkl, UINT Flags);
HKL     WINAPI GetKeyboardLayout(DWORD idThread);
UINT    WINAPI GetDoubleClickTime();
BOOL    WINAPI SetDoubleClickTime(UINT uInterval);
BOOL    WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
BOOL    WINAPI GetCursorPos(LPPOINT lpPoint);
BOOL    WINAPI SetCursorPos(int X, int Y);
HCURSOR WINAPI SetCursor(HCURSOR hCursor);
HCURSOR WINAPI GetCursor();
// Keeps a counter, not a switch: the cursor shows while the count is 0 or more, so two hides need
// two shows.
int     WINAPI ShowCursor(BOOL bShow);
// NULL frees the cursor again. The limit is in screen coordinates and is shared, so release it
// when it's no longer needed.
BOOL    WINAPI ClipCursor(const RECT* lpRect);
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
BOOL    WINAPI MessageBeep(UINT uType);
BOOL    WINAPI FlashWindow(HWND hWnd, BOOL bInvert);
#define MapVirtualKey       MapVirtualKeyA
#define VkKeyScan           VkKeyScanA
#define LoadKeyboardLayout  LoadKeyboardLayoutA
#define LoadCursor          LoadCursorA

// ---- hooks --------------------------------------------------------------------------------------
HHOOK   WINAPI SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
BOOL    WINAPI UnhookWindowsHookEx(HHOOK hhk);
// Passes the event to the next hook. A hook procedure normally returns this result, and must pass
// on calls with a negative nCode without acting on them.
LRESULT WINAPI CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
#define SetWindowsHookEx    SetWindowsHookExA

// ---- carets -------------------------------------------------------------------------------------
// hBitmap NULL: solid caret; (HBITMAP)1: grey caret; otherwise the bitmap's shape.
BOOL    WINAPI CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL    WINAPI DestroyCaret();
// Undoes one HideCaret. Hides add up, so the caret reappears after as many shows as hides, and a
// new caret starts hidden.
BOOL    WINAPI ShowCaret(HWND hWnd);
BOOL    WINAPI HideCaret(HWND hWnd);
BOOL    WINAPI SetCaretPos(int X, int Y);
BOOL    WINAPI GetCaretPos(LPPOINT lpPoint);
UINT    WINAPI GetCaretBlinkTime();
// The setting belongs to the system, not to one window, so a program that changes it should put
// back the value from GetCaretBlinkTime.
BOOL    WINAPI SetCaretBlinkTime(UINT uMSeconds);


// winuser_menu.h - menus: popup menus built in code and shown with TrackPopupMenu. The host
// answers a menu a test has queued an answer for (host_menu.h); otherwise it is shown and chosen
// with the mouse or the keys.
#pragma once
#include "windef.h"
#include "winuser_wnd.h"

// Flag values are reused, and the call gives them their meaning: 0x80 is MF_CHANGE or MF_HILITE,
// 0x100 MF_APPEND or MF_OWNERDRAW, 0x200 MF_DELETE or MF_USECHECKBITMAPS, 0x1000 MF_REMOVE or
// MF_DEFAULT.
#define MF_INSERT           0x00000000L
#define MF_CHANGE           0x00000080L
#define MF_APPEND           0x00000100L
#define MF_DELETE           0x00000200L
#define MF_REMOVE           0x00001000L
// Zero, like MF_ENABLED, MF_UNCHECKED and MF_STRING, so it can't be tested with AND. Test for the
// absence of the opposite bit instead.
#define MF_BYCOMMAND        0x00000000L
#define MF_BYPOSITION       0x00000400L
#define MF_SEPARATOR        0x00000800L
#define MF_ENABLED          0x00000000L
#define MF_GRAYED           0x00000001L
#define MF_DISABLED         0x00000002L
#define MF_UNCHECKED        0x00000000L
#define MF_CHECKED          0x00000008L
#define MF_USECHECKBITMAPS  0x00000200L
#define MF_STRING           0x00000000L
#define MF_BITMAP           0x00000004L
#define MF_OWNERDRAW        0x00000100L
#define MF_POPUP            0x00000010L
#define MF_MENUBARBREAK     0x00000020L
#define MF_MENUBREAK        0x00000040L
#define MF_UNHILITE         0x00000000L
#define MF_HILITE           0x00000080L
#define MF_DEFAULT          0x00001000L
#define MF_RIGHTJUSTIFY     0x00004000L

#define MFT_STRING          MF_STRING
#define MFT_BITMAP          MF_BITMAP
#define MFT_MENUBARBREAK    MF_MENUBARBREAK
#define MFT_MENUBREAK       MF_MENUBREAK
#define MFT_OWNERDRAW       MF_OWNERDRAW
#define MFT_RADIOCHECK      0x00000200L
#define MFT_SEPARATOR       MF_SEPARATOR
#define MFT_RIGHTORDER      0x00002000L
#define MFT_RIGHTJUSTIFY    MF_RIGHTJUSTIFY

// Equals MF_GRAYED | MF_DISABLED (1 | 2), so code testing either MF bit sees the item as
// unavailable.
#define MFS_GRAYED          0x00000003L
#define MFS_DISABLED        MFS_GRAYED
#define MFS_CHECKED         MF_CHECKED
#define MFS_HILITE          MF_HILITE
#define MFS_ENABLED         MF_ENABLED
#define MFS_UNCHECKED       MF_UNCHECKED
#define MFS_UNHILITE        MF_UNHILITE
#define MFS_DEFAULT         MF_DEFAULT

// The MIIM bits choose which fields of MENUITEMINFO are read or filled; the rest are ignored.
// MIIM_TYPE is the older combined form of MIIM_FTYPE, MIIM_STRING and MIIM_BITMAP and is not mixed
// with them.
#define MIIM_STATE          0x00000001
#define MIIM_ID             0x00000002
#define MIIM_SUBMENU        0x00000004
#define MIIM_CHECKMARKS     0x00000008
#define MIIM_TYPE           0x00000010
#define MIIM_DATA           0x00000020
#define MIIM_STRING         0x00000040
#define MIIM_BITMAP         0x00000080
#define MIIM_FTYPE          0x00000100

typedef struct tagMENUITEMINFOA {
    // The caller sets this to sizeof(MENUITEMINFO) before the struct is passed in.
    UINT      cbSize;
    UINT      fMask;
    UINT      fType;
    UINT      fState;
    UINT      wID;
    HMENU     hSubMenu;
    HBITMAP   hbmpChecked;
    HBITMAP   hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR     dwTypeData;
    // When reading text, holds the buffer size on entry and the text length on return, so it has
    // to be set again before the struct is reused for another item.
    UINT      cch;
    HBITMAP   hbmpItem;
} MENUITEMINFOA, *LPMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;
typedef MENUITEMINFOA MENUITEMINFO;
typedef LPMENUITEMINFOA LPMENUITEMINFO;
typedef LPCMENUITEMINFOA LPCMENUITEMINFO;

#define TPM_LEFTBUTTON      0x0000L
#define TPM_RIGHTBUTTON     0x0002L
#define TPM_LEFTALIGN       0x0000L
#define TPM_CENTERALIGN     0x0004L
#define TPM_RIGHTALIGN      0x0008L
#define TPM_TOPALIGN        0x0000L
#define TPM_VCENTERALIGN    0x0010L
#define TPM_BOTTOMALIGN     0x0020L
#define TPM_HORIZONTAL      0x0000L
#define TPM_VERTICAL        0x0040L
#define TPM_NONOTIFY        0x0080L
// Together with TPM_NONOTIFY this lets a caller run a menu purely for its return value, with no
// WM_COMMAND to handle.
#define TPM_RETURNCMD       0x0100L

#define WM_UNINITMENUPOPUP  0x0125

#define GMDI_USEDISABLED    0x0001L
#define GMDI_GOINTOPOPUPS   0x0002L

HMENU WINAPI CreateMenu(void);
HMENU WINAPI CreatePopupMenu(void);
// Destroys the menu and the submenus it holds.
BOOL  WINAPI DestroyMenu(HMENU hMenu);
BOOL  WINAPI IsMenu(HMENU hMenu);
// With MF_POPUP, uIDNewItem carries the submenu's HMENU instead of a command id, and the menu then
// owns that submenu.
BOOL  WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// The new item goes before the one named by uPosition, which is a command id unless MF_BYPOSITION
// is set. Position -1 appends.
BOOL  WINAPI InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// Replaces the whole item. A submenu the old item held is destroyed, so its handle must not be
// used afterwards.
BOOL  WINAPI ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// RemoveMenu leaves a submenu alive; DeleteMenu destroys it.
BOOL  WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL  WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
int   WINAPI GetMenuItemCount(HMENU hMenu);
// Returns (UINT)-1 for an item that opens a submenu, as such an item has no command id.
UINT  WINAPI GetMenuItemID(HMENU hMenu, int nPos);
// Returns (UINT)-1 for a missing item, so check that before testing bits. For a submenu the low
// byte holds flags and the high byte its item count: 0x0310 is MF_POPUP with three items.
UINT  WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
int   WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos);
// Returns the previous state, or -1 when the item doesn't exist, although the declared type is
// UINT.
UINT  WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// uItem of -1 clears the default. fByPos chooses between a command id and a zero-based position.
BOOL  WINAPI SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
UINT  WINAPI GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
BOOL  WINAPI InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi);
BOOL  WINAPI GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii);
BOOL  WINAPI SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii);
// With TPM_RETURNCMD: the chosen command, 0 when dismissed. Without: TRUE, and a chosen command
// is posted to hWnd as WM_COMMAND.
BOOL  WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
// Closes the menu being shown, as a dismissal.
BOOL  WINAPI EndMenu(void);

#define AppendMenu          AppendMenuA
#define InsertMenu          InsertMenuA
#define ModifyMenu          ModifyMenuA
#define GetMenuString       GetMenuStringA
#define InsertMenuItem      InsertMenuItemA
#define GetMenuItemInfo     GetMenuItemInfoA
#define SetMenuItemInfo     SetMenuItemInfoA

// ccmsg.h - the library's own window messages and the listener record of its controls, views
// and form items.
#pragma once
#include <afxwin.h>

#define CCM_LISTEVENT        (WM_USER + 0x002)
#define CCM_SCROLL           (WM_USER + 0x003)   // wParam scroll code, lParam the bar or item
#define CCM_DROPDOWN         (WM_USER + 0x004)
#define CCM_ITEMEVENT        (WM_USER + 0x006)
#define CCM_SUPEREDITEVENT   (WM_USER + 0x007)
#define CCM_ATTACH           (WM_USER + 0x008)   // lParam the form item's record
#define CCM_DETACH           (WM_USER + 0x009)
#define CCM_BUTTONCOMMAND    (WM_USER + 0x00A)
#define CCM_RADIOCHANGE      (WM_USER + 0x00B)
#define CCM_TREEEVENT        (WM_USER + 0x00D)
#define CCM_TABPAGE          (WM_USER + 0x00E)
#define CCM_GETCURDATA       (WM_USER + 0x00F)
#define CCM_VIEWEVENT        (WM_USER + 0x010)
#define CCM_EDITOREVENT      (WM_USER + 0x011)
#define CCM_FLATBOXEVENT     (WM_USER + 0x012)
#define CCM_KEYPADEVENT      (WM_USER + 0x013)
#define CCM_HYPERTEXTEVENT   (WM_USER + 0x014)
#define CCM_CHARTEVENT       (WM_USER + 0x017)
#define CCM_MAPEVENT         (WM_USER + 0x01A)
#define CCM_HISTDLGEVENT     (WM_USER + 0x01D)
#define CCM_AUTOCOMPLETE     (WM_USER + 0x01E)
#define CCM_FDLISTEVENT      0x297
#define CCM_FDCOMBOSELECT    0x900

// One listener: a window, or (mask bit 15 set) a form item reached through the window it
// currently borrows.
struct CCInformData {
    void* pTarget;
    WORD  wMask;
};

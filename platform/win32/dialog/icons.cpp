// Icons and cursors from resources: the group directory picks the image, the image becomes a handle.
#include "group_images.h"

#include <stdlib.h>
#include <string.h>

namespace {

#pragma pack(push, 2)
// Turns an icon or cursor name into a handle by two resource lookups: the group directory gives
// the id of the best-fitting image, and that id names the RT_ICON or RT_CURSOR resource the handle
// is built from. LoadIconA takes that path when it has a module; without one it draws the system
// icon in memory and keeps it for later calls. Directory records are copied out of the resource
// with memcpy, so the packed structs must match its byte layout exactly.
struct GroupHeader {
    WORD idReserved;
    WORD idType;
    WORD idCount;
};
struct GroupIconEntry {   // RT_GROUP_ICON
    BYTE  bWidth;
    BYTE  bHeight;
    BYTE  bColorCount;
    BYTE  bReserved;
    WORD  wPlanes;
    WORD  wBitCount;
    DWORD dwBytesInRes;
    WORD  nId;
};
struct GroupCursorEntry {   // RT_GROUP_CURSOR
    WORD  wWidth;
    WORD  wHeight;    // twice the height: the mask's rows too
    WORD  wPlanes;
    WORD  wBitCount;
    DWORD dwBytesInRes;
    WORD  nId;
};
#pragma pack(pop)
// Default alignment would pad both structs to 16 bytes because of the DWORD member, while the
// directory walk steps by a literal 14.
static_assert(sizeof(GroupIconEntry) == 14 && sizeof(GroupCursorEntry) == 14, "directory entries are 14 bytes");

// Returns memory that belongs to the module and is not to be freed. *pcb is written only once the
// resource has been found.
const void* LockNamed(HINSTANCE hInst, LPCSTR pszName, LPCSTR pszType, DWORD* pcb)
{
    HRSRC hrsrc = FindResourceA(hInst, pszName, pszType);
    if (!hrsrc)
        return NULL;
    *pcb = SizeofResource(hInst, hrsrc);
    HGLOBAL h = LoadResource(hInst, hrsrc);
    return h ? LockResource(h) : NULL;
}

// The system icons: a framed square in a colour per kind, drawn once.
HICON SystemIcon(UINT id)
{
    static HICON s_icons[6];
    if (id < 32512 || id > 32517)
        return NULL;
    // A reference into the cache, so storing the new handle below also fills the slot. If creation
    // fails the slot stays NULL and the next call draws again. Callers share one handle per id.
    HICON& hIcon = s_icons[id - 32512];
    if (hIcon)
        return hIcon;
    static const COLORREF kColours[6] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255),
                                         RGB(255, 255, 0), RGB(0, 0, 255), RGB(0, 128, 0)};
    HDC hdcScreen = GetDC(NULL);
    HBITMAP hbmColor = CreateCompatibleBitmap(hdcScreen, 32, 32);
    ReleaseDC(NULL, hdcScreen);
    HBITMAP hbmMask = CreateBitmap(32, 32, 1, 1, NULL);
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, hbmMask);
    RECT rc = {0, 0, 32, 32};
    // In the mask, white bits let the screen through and black bits are opaque, so only the square
    // from 2 to 30 shows.
    FillRect(hdc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    RECT rcBody = {2, 2, 30, 30};
    FillRect(hdc, &rcBody, (HBRUSH)GetStockObject(BLACK_BRUSH));
    SelectObject(hdc, hbmColor);
    // Black outside the body leaves the screen unchanged there; between 2 and 4 it becomes the
    // two-pixel frame around the coloured square.
    FillRect(hdc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
    HBRUSH hbr = CreateSolidBrush(kColours[id - 32512]);
    RECT rcInner = {4, 4, 28, 28};
    FillRect(hdc, &rcInner, hbr);
    DeleteObject(hbr);
    // Takes the colour bitmap out of the DC before it is handed on and deleted.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    ICONINFO ii = {TRUE, 16, 16, hbmMask, hbmColor};
    hIcon = CreateIconIndirect(&ii);
    // CreateIconIndirect copies both bitmaps, so these are still ours to delete.
    DeleteObject(hbmMask);
    DeleteObject(hbmColor);
    return hIcon;
}

} // namespace

int WINAPI LookupIconIdFromDirectoryEx(PBYTE presbits, BOOL fIcon, int cxDesired, int cyDesired, UINT Flags)
{
    if (!presbits)
        return 0;
    GroupHeader h;
    memcpy(&h, presbits, sizeof h);
    if (h.idReserved != 0 || h.idType != (fIcon ? 1 : 2) || h.idCount == 0)
        return 0;
    if (!cxDesired)
        cxDesired = GetSystemMetrics(fIcon ? SM_CXICON : SM_CXCURSOR);
    if (!cyDesired)
        cyDesired = GetSystemMetrics(fIcon ? SM_CYICON : SM_CYCURSOR);
    // The closest size wins; among equal sizes the deepest colour.
    int best = 0, bestDist = 0x7FFFFFFF, bestBits = -1;
    const BYTE* p = presbits + sizeof h;
    for (WORD i = 0; i < h.idCount; i++, p += 14) {
        int cx, cy, bits, id;
        if (fIcon) {
            GroupIconEntry e;
            memcpy(&e, p, sizeof e);
            // A size of 256 does not fit in a byte and is stored as 0.
            cx = e.bWidth ? e.bWidth : 256;
            cy = e.bHeight ? e.bHeight : 256;
            bits = e.wBitCount;
            id = e.nId;
        } else {
            GroupCursorEntry e;
            memcpy(&e, p, sizeof e);
            cx = e.wWidth;
            cy = e.wHeight / 2;
            bits = e.wBitCount;
            id = e.nId;
        }
        // Wanting 32x32, a 16x16 entry and a 48x48 one both score 32, so the greater bit count
        // decides; on a full tie the earlier entry stays.
        int dist = abs(cx - cxDesired) + abs(cy - cyDesired);
        if (dist < bestDist || (dist == bestDist && bits > bestBits)) {
            best = id;
            bestDist = dist;
            bestBits = bits;
        }
    }
    return best;
}

int WINAPI LookupIconIdFromDirectory(PBYTE presbits, BOOL fIcon)
{
    return LookupIconIdFromDirectoryEx(presbits, fIcon, 0, 0, 0);
}

HICON dlg::LoadGroupImage(HINSTANCE hInst, LPCSTR pszName, bool bIcon, int cx, int cy)
{
    DWORD cb = 0;
    const void* pGroup = LockNamed(hInst, pszName, bIcon ? RT_GROUP_ICON : RT_GROUP_CURSOR, &cb);
    if (!pGroup)
        return NULL;
    int id = LookupIconIdFromDirectoryEx((PBYTE)pGroup, bIcon, cx, cy, 0);
    // This call replaces cb, the directory's size until now, with the image's size, which the
    // create call below needs.
    const void* pImage = id ? LockNamed(hInst, MAKEINTRESOURCEA(id), bIcon ? RT_ICON : RT_CURSOR, &cb) : NULL;
    if (!pImage) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return NULL;
    }
    return CreateIconFromResourceEx((PBYTE)pImage, cb, bIcon, 0x00030000, cx, cy, 0);
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (!hInstance) {
        // Only integer names 32512 to 32517 have a system icon; a string name or another number
        // ends in the error below.
        if (HICON h = IS_INTRESOURCE(lpIconName) ? SystemIcon(LOWORD(lpIconName)) : NULL)
            return h;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return NULL;
    }
    return dlg::LoadGroupImage(hInstance, lpIconName, true, 0, 0);
}

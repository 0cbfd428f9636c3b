// ccrgn.cpp - regions from pictures and text.
#include "ccrgn.h"
#include "ccutils.h"
#include <string.h>

// Builds GDI regions from the pixels outside a key colour range and measures single rows of them.
// The CreateFrom methods lead to CreateFromBitmap; text gets there by being drawn black on white
// in a monochrome bitmap. BitmapToRegion copies the picture into a 32-bit DIB, ScanBits collects
// rectangles one pixel high, and FlushBatch merges them into the result batch by batch. The row
// queries probe with PtInRegion and treat an object without a region as empty.
static const int   RECTS_GROWTH = 100;
// No rectangle list handed to ExtCreateRegion holds more than this.
static const DWORD RECTS_PER_BATCH = 2000;
// With the key at 255 per channel, the cap in ScanBits cuts 255 + 16 back to 255, so only pure
// white counts as background.
static const COLORREF TEXT_KEY = 0xFFFFFF;
static const COLORREF TEXT_TOLERANCE = 0x101010;

// The bounds start inside out so that the first rectangle replaces them through min and max: a run
// from x 3 to 7 on row 2 gives 3, 2, 7, 3.
static void ResetBatch(RGNDATAHEADER* pHeader)
{
    pHeader->nCount = 0;
    SetRect(&pHeader->rcBound, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0);
}

// Turns the collected rectangles into a region and ORs it into *phRgn.
static void FlushBatch(RGNDATA* pData, DWORD dwCapacity, HRGN* phRgn)
{
    HRGN hNew = ExtCreateRegion(NULL, sizeof(RGNDATAHEADER) + sizeof(RECT) * dwCapacity, pData);
    if (*phRgn) {
        if (hNew) {
            CombineRgn(*phRgn, *phRgn, hNew, RGN_OR);
            DeleteObject(hNew);
        }
    } else {
        *phRgn = hNew;
    }
    ResetBatch(&pData->rdh);
}

// Expects 32-bit, bottom-up pixels and adds one rectangle per run of non-key pixels. The caller
// owns the returned region.
static HRGN ScanBits(const BYTE* pBits, int nWidth, int nHeight, int nStride, COLORREF clrKey,
                     COLORREF clrTolerance)
{
    DWORD dwCapacity = RECTS_GROWTH;
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, sizeof(RGNDATAHEADER) + sizeof(RECT) * dwCapacity);
    if (!hData)
        return NULL;
    RGNDATA* pData = (RGNDATA*)GlobalLock(hData);
    if (!pData) {
        GlobalFree(hData);
        return NULL;
    }
    pData->rdh.dwSize = sizeof(RGNDATAHEADER);
    pData->rdh.iType = RDH_RECTANGLES;
    pData->rdh.nRgnSize = 0;
    ResetBatch(&pData->rdh);

    BYTE lr = GetRValue(clrKey), lg = GetGValue(clrKey), lb = GetBValue(clrKey);
    // Without the cap the cast would wrap: 250 + 16 is 266, or 10 as a BYTE, and the range 250 to
    // 10 matches nothing.
    BYTE hr = (BYTE)min(0xFF, lr + GetRValue(clrTolerance));
    BYTE hg = (BYTE)min(0xFF, lg + GetGValue(clrTolerance));
    BYTE hb = (BYTE)min(0xFF, lb + GetBValue(clrTolerance));

    HRGN hRgn = NULL;
    BOOL bFailed = FALSE;
    // The DIB is bottom-up: the picture's top row is the last one in memory.
    const BYTE* pRow = pBits + (size_t)(nHeight - 1) * nStride;
    for (int y = 0; y < nHeight && !bFailed; y++, pRow -= nStride) {
        const DWORD* pPixels = (const DWORD*)pRow;
        for (int x = 0; x < nWidth; x++) {
            // Runs are half-open, from x0 up to x. With key pixels at 0 and 4 in a row of 6, x
            // stops at 0 (no run), 4 (run 1 to 4) and 6 (run 5 to 6); the outer x++ steps over the
            // key pixel.
            int x0 = x;
            for (; x < nWidth; x++) {
                // Bytes in memory are blue, green, red.
                DWORD px = pPixels[x];
                BYTE b = (BYTE)px, g = (BYTE)(px >> 8), r = (BYTE)(px >> 16);
                if (r >= lr && r <= hr && g >= lg && g <= hg && b >= lb && b <= hb)
                    break;
            }
            if (x > x0) {
                if (pData->rdh.nCount >= dwCapacity) {
                    // A movable block may change its address as it grows, so it is unlocked first
                    // and pData is fetched again; no pointer into the block may be kept across
                    // this step.
                    GlobalUnlock(hData);
                    HGLOBAL hBigger = GlobalReAlloc(hData, sizeof(RGNDATAHEADER) +
                                                    sizeof(RECT) * (dwCapacity + RECTS_GROWTH),
                                                    GMEM_MOVEABLE);
                    pData = hBigger ? (RGNDATA*)GlobalLock(hBigger) : NULL;
                    if (!pData) {
                        // Stop with no region rather than a part of one.
                        if (hBigger)
                            hData = hBigger;
                        bFailed = TRUE;
                        // Leaves the pixel loop only; bFailed then ends the row loop. The block is
                        // unlocked at this point, so the cleanup unlocks on success alone.
                        break;
                    }
                    hData = hBigger;
                    dwCapacity += RECTS_GROWTH;
                }
                RECT* pRects = (RECT*)pData->Buffer;
                RECT& rc = pRects[pData->rdh.nCount];
                SetRect(&rc, x0, y, x, y + 1);
                RECT& rcBound = pData->rdh.rcBound;
                rcBound.left = min(rcBound.left, (LONG)x0);
                rcBound.top = min(rcBound.top, (LONG)y);
                rcBound.right = max(rcBound.right, (LONG)x);
                rcBound.bottom = max(rcBound.bottom, (LONG)(y + 1));
                // A flush empties the list, so the capacity, growing from 100 in steps of 100,
                // stops at 2000.
                if (++pData->rdh.nCount == RECTS_PER_BATCH)
                    FlushBatch(pData, dwCapacity, &hRgn);
            }
        }
    }
    if (!bFailed) {
        FlushBatch(pData, dwCapacity, &hRgn);
        GlobalUnlock(hData);
    } else if (hRgn) {
        DeleteObject(hRgn);
        hRgn = NULL;
    }
    GlobalFree(hData);
    return hRgn;
}

// Works on a 32-bit copy so that ScanBits meets one pixel layout whatever the bitmap's depth. GDI
// lets a bitmap be selected into one device context at a time, so hBitmap must not be selected
// elsewhere.
HRGN BitmapToRegion(HBITMAP hBitmap, COLORREF clrKey, COLORREF clrTolerance)
{
    if (!hBitmap)
        return NULL;
    HDC hMemDC = CreateCompatibleDC(NULL);
    if (!hMemDC)
        return NULL;

    BITMAP bm;
    if (!GetObject(hBitmap, sizeof(bm), &bm)) {
        DeleteDC(hMemDC);
        return NULL;
    }
    BITMAPINFO bmi;
    memset(&bmi, 0, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = bm.bmWidth;
    // A positive height makes the DIB bottom-up, the order ScanBits walks.
    bmi.bmiHeader.biHeight = bm.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    HBITMAP hDib = CreateDIBSection(hMemDC, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (!hDib) {
        DeleteDC(hMemDC);
        return NULL;
    }
    HGDIOBJ hOldDib = SelectObject(hMemDC, hDib);

    HRGN hRgn = NULL;
    HDC hSrcDC = CreateCompatibleDC(hMemDC);
    if (hSrcDC) {
        BITMAP bmDib;
        GetObject(hDib, sizeof(bmDib), &bmDib);
        int nStride = (bmDib.bmWidthBytes + 3) & ~3;
        HGDIOBJ hOldSrc = SelectObject(hSrcDC, hBitmap);
        BitBlt(hMemDC, 0, 0, bm.bmWidth, bm.bmHeight, hSrcDC, 0, 0, SRCCOPY);
        hRgn = ScanBits((const BYTE*)pBits, bm.bmWidth, bm.bmHeight, nStride, clrKey,
                        clrTolerance);
        SelectObject(hSrcDC, hOldSrc);
        DeleteDC(hSrcDC);
    }
    SelectObject(hMemDC, hOldDib);
    DeleteObject(hDib);
    DeleteDC(hMemDC);
    return hRgn;
}

CCRgn::CCRgn()
    : nRunCount(0), nRowOffset(0)
{
}

CCRgn::~CCRgn()
{
}

BOOL CCRgn::CreateFromBitmap(HBITMAP hBitmap, COLORREF clrKey, COLORREF clrTolerance)
{
    HRGN hRgn = BitmapToRegion(hBitmap, clrKey, clrTolerance);
    if (!hRgn)
        return FALSE;
    // The old region goes only once the new one exists. Attach needs an object without a handle
    // and makes this one the owner of hRgn.
    DeleteObject();
    return Attach(hRgn);
}

BOOL CCRgn::CreateFromBitmapFile(LPCSTR lpszPath, COLORREF clrKey, COLORREF clrTolerance)
{
    HBITMAP hBitmap = (HBITMAP)LoadImage(AfxGetInstanceHandle(), lpszPath, IMAGE_BITMAP, 0, 0,
                                         LR_LOADFROMFILE);
    if (!hBitmap)
        return FALSE;
    // The region no longer needs the bitmap once scanned. The global DeleteObject frees the
    // bitmap; the member of that name would drop the region just made.
    BOOL bOk = CreateFromBitmap(hBitmap, clrKey, clrTolerance);
    ::DeleteObject(hBitmap);
    return bOk;
}

BOOL CCRgn::CreateFromBitmapResource(UINT nID, COLORREF clrKey, COLORREF clrTolerance)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nID))
        return FALSE;
    return CreateFromBitmap((HBITMAP)bitmap.GetSafeHandle(), clrKey, clrTolerance);
}

BOOL CCRgn::CreateFromBitmapResource(LPCSTR lpszName, COLORREF clrKey, COLORREF clrTolerance)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(lpszName))
        return FALSE;
    return CreateFromBitmap((HBITMAP)bitmap.GetSafeHandle(), clrKey, clrTolerance);
}

BOOL CCRgn::CreateFromText(LPCSTR lpszText, LPRECT lpRect, UINT nFormat, CFont* pFont,
                           LPDRAWTEXTPARAMS lpParams)
{
    ASSERT(lpRect != NULL);
    if (!lpRect)
        return FALSE;
    CDC dc;
    if (!dc.CreateCompatibleDC(NULL))
        return FALSE;
    CFont* pOldFont = pFont ? dc.SelectObject(pFont) : NULL;
    // DrawTextEx may change the text it is given.
    char* pszText = DupString(lpszText ? lpszText : "");
    // This pass only measures and writes the size into the caller's rectangle. The flag must then
    // be cleared, or the second call would measure again and draw nothing.
    if (nFormat & DT_CALCRECT) {
        ::DrawTextEx(dc.GetSafeHdc(), pszText, -1, lpRect, nFormat, lpParams);
        nFormat &= ~DT_CALCRECT;
    }

    BOOL bOk = FALSE;
    CBitmap bitmap;
    CBitmap* pOldBitmap = NULL;
    if (bitmap.CreateBitmap(lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, 1, 1,
                            NULL))
        pOldBitmap = dc.SelectObject(&bitmap);
    ASSERT(pOldBitmap != NULL);
    if (pOldBitmap) {
        dc.SetTextColor(0);
        dc.SetBkColor(0xFFFFFF);
        dc.FillSolidRect(lpRect, 0xFFFFFF);
        ::DrawTextEx(dc.GetSafeHdc(), pszText, -1, lpRect, nFormat, lpParams);
        // The bitmap must leave this device context before BitmapToRegion can select it into its
        // own.
        dc.SelectObject(pOldBitmap);
    }
    if (pOldFont)
        dc.SelectObject(pOldFont);
    delete[] pszText;
    if (pOldBitmap)
        bOk = CreateFromBitmap((HBITMAP)bitmap.GetSafeHandle(), TEXT_KEY, TEXT_TOLERANCE);
    return bOk;
}

BOOL CCRgn::CreateFromString(UINT nID, LPRECT lpRect, UINT nFormat, CFont* pFont,
                             LPDRAWTEXTPARAMS lpParams)
{
    CString str;
    str.LoadString(nID);
    return CreateFromText(str, lpRect, nFormat, pFont, lpParams);
}

// The return value does not tell an empty row from a filled one: a row with a single pixel returns
// 0. Callers must check for *pnFirst greater than *pnLast instead.
int CCRgn::GetRowSpan(int y, int* pnFirst, int* pnLast)
{
    int nRow = y + nRowOffset;
    RECT rcBox;
    HRGN hRgn = (HRGN)GetSafeHandle();
    if (!hRgn || ::GetRgnBox(hRgn, &rcBox) == ERROR) {
        // Without a usable region the results come from this stand-by box: first 401, last -1,
        // return value 402.
        rcBox.left = 0;
        rcBox.right = 400;
    }
    int nFirst = rcBox.right + 1;
    for (int x = rcBox.left; x <= rcBox.right; x++)
        if (hRgn && ::PtInRegion(hRgn, x, nRow)) {
            nFirst = x;
            break;
        }
    int nLast = rcBox.left - 1;
    for (int x = rcBox.right; x >= rcBox.left; x--)
        if (hRgn && ::PtInRegion(hRgn, x, nRow)) {
            nLast = x;
            break;
        }
    *pnFirst = nFirst;
    *pnLast = nLast;
    return nLast > nFirst ? nLast - nFirst : nFirst - nLast;
}

// A run is counted at its first pixel and stored at the first pixel after it. From 0 to 9 with 2-4
// and 8-9 inside, 3 is stored at x = 5, while 2 is stored after the loop because its run reaches
// xTo.
int CCRgn::GetRowRuns(int y, int xFrom, int xTo, int* pnRuns, int nMaxRuns)
{
    HRGN hRgn = (HRGN)GetSafeHandle();
    int nCount = 0, nRun = 0;
    for (int x = xFrom; x <= xTo; x++) {
        if (hRgn && ::PtInRegion(hRgn, x, y)) {
            if (nRun == 0)
                nCount++;
            nRun++;
        } else if (nRun > 0) {
            if (nCount <= nMaxRuns)
                pnRuns[nCount - 1] = nRun;
            nRun = 0;
        }
    }
    if (nRun > 0 && nCount <= nMaxRuns)
        pnRuns[nCount - 1] = nRun;
    nRunCount = nCount;
    return nCount;
}

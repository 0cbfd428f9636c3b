// ccrgn.h - the library's region: made from the non-key pixels of a picture or from the pixels
// of a drawn text, with queries for where a row of the region begins and ends.
#pragma once
#include <afxwin.h>

// The region of every pixel of the bitmap whose colour lies outside the key range: per channel
// from the key to key + tolerance (at most 255), both ends included. Null on failure.
HRGN BitmapToRegion(HBITMAP hBitmap, COLORREF clrKey, COLORREF clrTolerance);

class CCRgn : public CRgn
{
public:
    CCRgn();
    virtual ~CCRgn();

    // Each replaces the region on success and keeps it on failure.
    BOOL CreateFromBitmap(HBITMAP hBitmap, COLORREF clrKey, COLORREF clrTolerance);
    BOOL CreateFromBitmapFile(LPCSTR lpszPath, COLORREF clrKey, COLORREF clrTolerance);
    BOOL CreateFromBitmapResource(UINT nID, COLORREF clrKey, COLORREF clrTolerance);
    BOOL CreateFromBitmapResource(LPCSTR lpszName, COLORREF clrKey, COLORREF clrTolerance);
    // With DT_CALCRECT in the format the rectangle is first sized to the text.
    BOOL CreateFromText(LPCSTR lpszText, LPRECT lpRect, UINT nFormat, CFont* pFont,
                        LPDRAWTEXTPARAMS lpParams);
    BOOL CreateFromString(UINT nID, LPRECT lpRect, UINT nFormat, CFont* pFont,
                          LPDRAWTEXTPARAMS lpParams);

    // First and last x of the region on row y + the row offset; an empty row gives
    // first = box right + 1 and last = box left - 1. Returns |last - first|.
    int  GetRowSpan(int y, int* pnFirst, int* pnLast);
    // Lengths of the runs on row y from xFrom to xTo inclusive; at most nMaxRuns are stored,
    // all are counted.
    int  GetRowRuns(int y, int xFrom, int xTo, int* pnRuns, int nMaxRuns);
    void SetRowOffset(int nOffset) { nRowOffset = nOffset; }
    int  GetRunCount() const { return nRunCount; }

private:
    int nRunCount;
    int nRowOffset;
};

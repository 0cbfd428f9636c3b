// The Win32 font calls: font resources, HFONT objects, stock fonts and the metric queries.
#include "font_calls.h"

#include <host_files.h>
#include <host_gdi.h>

#include <cstdlib>
#include <cstring>

namespace font {
namespace {

// Stock fonts as Windows describes them: index -> face, height, weight, charset.
struct StockFont {
    int nIndex;
    const char* pszFace;
    // A positive height is matched against the whole character cell, a negative one against the
    // cell less its internal leading, so -11 asks for characters of 11 pixels and 16 for a cell of
    // 16.
    LONG lHeight;
    LONG lWeight;
    BYTE byCharSet;
};
// A name here need not belong to a loaded font: when no face is called "MS Shell Dlg", the
// engine's substitutes are tried, "MS Sans Serif" first, and the font still answers to the name
// asked for.
const StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, "Terminal", 12, FW_NORMAL, OEM_CHARSET},
    {ANSI_FIXED_FONT, "Courier", 12, FW_NORMAL, ANSI_CHARSET},
    {ANSI_VAR_FONT, "MS Sans Serif", 12, FW_NORMAL, ANSI_CHARSET},
    {SYSTEM_FONT, "System", 16, FW_BOLD, ANSI_CHARSET},
    {DEVICE_DEFAULT_FONT, "System", 16, FW_BOLD, ANSI_CHARSET},
    {SYSTEM_FIXED_FONT, "Fixedsys", 15, FW_NORMAL, ANSI_CHARSET},
    {DEFAULT_GUI_FONT, "MS Shell Dlg", -11, FW_NORMAL, DEFAULT_CHARSET},
};

// Each call makes a new HFONT, though the realised font behind it may come from the engine's
// cache. An index outside the table gives null.
HFONT CreateStockFont(int nIndex)
{
    for (const StockFont& s : kStockFonts) {
        if (s.nIndex != nIndex)
            continue;
        LOGFONTA lf = {};
        lf.lfHeight = s.lHeight;
        lf.lfWeight = s.lWeight;
        lf.lfCharSet = s.byCharSet;
        // The copy has no bound, so a name added to the table must fit in 31 characters and its
        // null.
        strcpy(lf.lfFaceName, s.pszFace);
        return CreateFontIndirectA(&lf);
    }
    return nullptr;
}

// Hooks are set before main, so the first DC already gets the system font.
struct HookSetter {
    HookSetter()
    {
        gdi::FontHooks hooks;
        hooks.pfnCreateStockFont = CreateStockFont;
        gdi::SetFontHooks(hooks);
    }
} g_hookSetter;

// Takes a length in device pixels, such as an advance, back to the DC's logical units. The
// absolute value keeps widths positive when the mapping flips the axis.
int LogicalX(const DcFont& dc, int n)
{
    return dc.bScaled ? std::abs(gdi::ScaleLengthToLogicalX(dc.hdc, n)) : n;
}

int LogicalY(const DcFont& dc, int n)
{
    return dc.bScaled ? std::abs(gdi::ScaleLengthToLogicalY(dc.hdc, n)) : n;
}

} // namespace

// Without a buffer this answers the size needed; a short buffer gets only the leading bytes of the
// LOGFONTA, and the count returned says how many.
int FontObject::GetObjectData(int cb, void* pv) const
{
    if (!pv)
        return int(sizeof(LOGFONTA));
    int n = std::min<int>(cb, int(sizeof(LOGFONTA)));
    if (n <= 0)
        return 0;
    memcpy(pv, &m_pFont->LogFont(), size_t(n));
    return n;
}

// Callers use *p only when this returns true, since a failure can leave it partly filled. The
// shared pointer in it keeps the font alive even if the engine's cache drops it meanwhile.
bool GetDcFont(HDC hdc, DcFont* p)
{
    if (!gdi::GetTextState(hdc, &p->state))
        return false;
    p->hdc = hdc;
    FontObject* pObject = static_cast<FontObject*>(p->state.pFont);
    if (!pObject) {
        // A DC made before the stock fonts existed: the system font, as Windows' default.
        static HFONT s_hSystem = CreateStockFont(SYSTEM_FONT);
        pObject = gdi::LookupAs<FontObject>(s_hSystem, OBJ_FONT);
        if (!pObject)
            return false;
    }
    p->pFont = pObject->Font();
    p->bScaled = false;
    // In MM_TEXT a logical unit is a pixel, so the font made with the handle already has the right
    // size.
    if (p->state.nMapMode != MM_TEXT) {
        // Heights are logical units of the DC: realise the font at its device size.
        LOGFONTA lf = p->pFont->LogFont();
        int nDev = std::abs(gdi::ScaleLengthToDeviceY(hdc, lf.lfHeight));
        if (nDev != std::abs(lf.lfHeight)) {
            // The sign must survive, because it chooses between cell and character height: at two
            // pixels a unit, -12 gives nDev 24 and a request for -24. If that font cannot be
            // realised, the one from the handle is used.
            lf.lfHeight = lf.lfHeight < 0 ? -nDev : nDev;
            if (auto pDev = Engine::Get().Realize(lf))
                p->pFont = pDev;
        }
        // Set even when the height came out unchanged, since the horizontal scale may differ from
        // the vertical one.
        p->bScaled = true;
    }
    return true;
}

} // namespace font

using font::DcFont;

// Returns the number of faces added, so a .FON with three sizes gives 3. Adding the same file
// again adds its faces again, and each addition needs its own removal.
int WINAPI AddFontResourceExA(LPCSTR lpszFilename, DWORD fl, PVOID pdv)
{
    std::string strHost;
    // A null or empty name never reaches ResolvePath, so this initial value is the error reported
    // for it.
    DWORD dwError = ERROR_INVALID_PARAMETER;
    if (!lpszFilename || !*lpszFilename || !host::ResolvePath(lpszFilename, &strHost, &dwError)) {
        SetLastError(dwError);
        return 0;
    }
    int n = font::Engine::Get().AddResource(strHost);
    if (n == 0)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return n;
}

int WINAPI AddFontResourceA(LPCSTR lpszFilename)
{
    return AddFontResourceExA(lpszFilename, 0, nullptr);
}

// Takes away the earliest addition whose resolved path equals this one. Fonts already realised
// share ownership of their face and go on drawing after it leaves the table.
BOOL WINAPI RemoveFontResourceExA(LPCSTR lpszFilename, DWORD fl, PVOID pdv)
{
    std::string strHost;
    DWORD dwError = 0;
    if (!lpszFilename || !host::ResolvePath(lpszFilename, &strHost, &dwError) ||
        !font::Engine::Get().RemoveResource(strHost)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI RemoveFontResourceA(LPCSTR lpszFilename)
{
    return RemoveFontResourceExA(lpszFilename, 0, nullptr);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf)
{
    if (!lplf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A face name fills at most 31 characters and its null, whatever the caller left in the last.
    LOGFONTA lf = *lplf;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    std::shared_ptr<font::Font> pFont = font::Engine::Get().Realize(lf);
    // An unknown face name alone does not lead here, as the engine falls back on substitutes and
    // default faces; null means none of those could be loaded either.
    if (!pFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (host::TextLogOn()) {
        host::FontRecord rec;
        // The caller's own array may lack a terminator, so the length is bounded here.
        rec.face.assign(lplf->lfFaceName, strnlen(lplf->lfFaceName, LF_FACESIZE));
        rec.faceUsed = pFont->FaceName();
        rec.nHeight = lplf->lfHeight;
        host::LogFont(rec);
    }
    return HFONT(gdi::Register(std::unique_ptr<gdi::Object>(new font::FontObject(pFont))));
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONTA lf = {};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = BYTE(bItalic);
    lf.lfUnderline = BYTE(bUnderline);
    lf.lfStrikeOut = BYTE(bStrikeOut);
    lf.lfCharSet = BYTE(iCharSet);
    lf.lfOutPrecision = BYTE(iOutPrecision);
    lf.lfClipPrecision = BYTE(iClipPrecision);
    lf.lfQuality = BYTE(iQuality);
    lf.lfPitchAndFamily = BYTE(iPitchAndFamily);
    // The zeroed structure supplies the terminator after at most 31 characters. A null name leaves
    // the face empty, which sends the engine to its default faces.
    if (pszFaceName)
        strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    DcFont dc;
    if (!lptm || !font::GetDcFont(hdc, &dc))
        return FALSE;
    // A copy, because the realised font is shared by other handles and DCs and must keep its
    // metrics in device pixels.
    TEXTMETRICA tm = dc.pFont->Metrics();
    if (dc.bScaled) {
        for (LONG* p : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading,
                        &tm.tmExternalLeading})
            *p = font::LogicalY(dc, *p);
        for (LONG* p : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang})
            *p = font::LogicalX(dc, *p);
    }
    *lptm = tm;
    return TRUE;
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    DcFont dc;
    if (!lpBuffer || iFirst > iLast || iLast > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!font::GetDcFont(hdc, &dc))
        return FALSE;
    // The buffer needs iLast - iFirst + 1 entries: 65 to 67 fills three, with the width of 65 at
    // index 0.
    for (UINT c = iFirst; c <= iLast; c++)
        lpBuffer[c - iFirst] = font::LogicalX(dc, dc.pFont->Advance(BYTE(c)));
    return TRUE;
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    return GetCharWidth32A(hdc, iFirst, iLast, lpBuffer);
}

BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent,
                                  LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize)
{
    DcFont dc;
    // A width of -1 is no limit; below it the ANSI form refuses, as Windows' does.
    if (!lpSize || cchString < 0 || (cchString > 0 && !lpszString) || nMaxExtent < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!font::GetDcFont(hdc, &dc))
        return FALSE;
    // Read as unsigned, so that bytes from 0x80 up index the advance table at 128 to 255 and not
    // below it.
    const BYTE* pby = reinterpret_cast<const BYTE*>(lpszString);
    int nDev = 0, nFit = 0;
    for (int i = 0; i < cchString; i++) {
        nDev += dc.pFont->Advance(pby[i]);
        // The running device total is converted, not each advance, so rounding does not add up
        // along the string. Unscaled advances of 5, 6 and 7 with a limit of 11 give positions 5,
        // 11 and 18 and a fit of 2; the size still covers all 18, and lpnDx needs room for
        // cchString entries.
        int nLog = font::LogicalX(dc, nDev);
        if (lpnDx)
            lpnDx[i] = nLog;
        if (nMaxExtent < 0 || nLog <= nMaxExtent)
            nFit = i + 1;
    }
    if (lpnFit)
        *lpnFit = nFit;
    // No characters measure nothing, not even the font's height.
    lpSize->cx = font::LogicalX(dc, nDev);
    lpSize->cy = cchString == 0 ? 0 : font::LogicalY(dc, dc.pFont->Metrics().tmHeight);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    return GetTextExtentExPointA(hdc, lpString, c, -1, nullptr, nullptr, psizl);
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz)
{
    return GetTextExtentExPointA(hdc, lpString, c, -1, nullptr, nullptr, lpsz);
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName)
{
    DcFont dc;
    if (!font::GetDcFont(hdc, &dc))
        return 0;
    // Without a buffer the size it needs, null included; else the characters copied before the
    // null that ends them.
    const char* psz = dc.pFont->FaceName();
    int n = int(strlen(psz));
    if (!lpName)
        return n + 1;
    if (c <= 0)
        return 0;
    // One place is kept for the null: "System" with c = 4 copies "Sys" and returns 3, while a null
    // buffer would have returned 7.
    n = std::min(n, c - 1);
    memcpy(lpName, psz, size_t(n));
    lpName[n] = 0;
    return n;
}

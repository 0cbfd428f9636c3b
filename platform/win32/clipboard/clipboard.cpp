// The clipboard: one store for the process. The formats are listed in the order they were set;
// when the clipboard is closed after a change, the formats Windows makes from others are added
// after them (CF_LOCALE and the other text formats for a text, the other bitmap formats for a
// bitmap) and made when first asked for.
#include "clipboard_state.h"
#include "gdi/gdi_internal.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Entry {
    UINT uFormat = 0;
    HANDLE hData = nullptr;
    bool bSynthesised = false;   // made from another format when asked for; dropped when it changes
};

struct Clipboard {
    std::recursive_mutex m;
    bool bOpen = false;
    bool bChanged = false;       // emptied or set since it was opened
    HWND hwndOpener = nullptr;
    HWND hwndOwner = nullptr;
    std::vector<Entry> formats;  // in the order set, the synthesised ones after
    std::map<std::string, UINT> registered;   // by the name in upper case
    UINT nNextFormat = 0xC000;
};

Clipboard& C()
{
    static Clipboard c;
    return c;
}

// Each group: a format of it present makes the others available.
const UINT kTextGroup[] = {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT};
const UINT kBitmapGroup[] = {CF_BITMAP, CF_DIB, CF_DIBV5};

template <size_t N>
bool InGroup(const UINT (&group)[N], UINT uFormat)
{
    for (UINT f : group)
        if (f == uFormat)
            return true;
    return false;
}

// Formats whose data is a GDI object, not a memory block (the bitmap shown for a private format
// is a bitmap too).
bool IsGdiFormat(UINT uFormat) { return uFormat == CF_BITMAP || uFormat == CF_PALETTE || uFormat == CF_DSPBITMAP; }

Entry* Find(Clipboard& c, UINT uFormat)
{
    for (Entry& e : c.formats)
        if (e.uFormat == uFormat)
            return &e;
    return nullptr;
}

void FreeData(const Entry& e)
{
    if (!e.hData)
        return;
    if (IsGdiFormat(e.uFormat))
        DeleteObject(e.hData);
    else
        GlobalFree(e.hData);
}

void DropSynthesised(Clipboard& c)
{
    for (auto it = c.formats.begin(); it != c.formats.end();) {
        if (it->bSynthesised) {
            FreeData(*it);
            it = c.formats.erase(it);
        } else {
            ++it;
        }
    }
}

// The first format of a group that was set, not made.
template <size_t N>
const Entry* Source(Clipboard& c, const UINT (&group)[N])
{
    for (const Entry& e : c.formats)
        if (!e.bSynthesised && e.hData && InGroup(group, e.uFormat))
            return &e;
    return nullptr;
}

// What the clipboard makes itself is a fixed block, as Windows gives it.
HGLOBAL BlockOf(const void* p, size_t cb)
{
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, cb);
    if (h) {
        std::memcpy(GlobalLock(h), p, cb);
        GlobalUnlock(h);
    }
    return h;
}

UINT CodePageOf(UINT uFormat) { return uFormat == CF_OEMTEXT ? CP_OEMCP : CP_ACP; }

// The whole block is converted, as Windows does (a 10-byte text gives 10 characters), with a
// terminator added when the converted text does not end in one.
HGLOBAL RenderText(const Entry& from, UINT uFormat)
{
    SIZE_T cb = GlobalSize(from.hData);
    const void* p = GlobalLock(from.hData);
    if (!p)
        return nullptr;
    std::u16string wide;
    if (from.uFormat == CF_UNICODETEXT) {
        wide.assign(static_cast<const WCHAR*>(p), cb / sizeof(WCHAR));
    } else if (cb) {
        const char* pa = static_cast<const char*>(p);
        int cw = MultiByteToWideChar(CodePageOf(from.uFormat), 0, pa, int(cb), nullptr, 0);
        wide.resize(size_t(cw));
        if (cw)
            MultiByteToWideChar(CodePageOf(from.uFormat), 0, pa, int(cb), &wide[0], cw);
    }
    GlobalUnlock(from.hData);
    if (wide.empty() || wide.back() != 0)
        wide.push_back(0);
    if (uFormat == CF_UNICODETEXT)
        return BlockOf(wide.data(), wide.size() * sizeof(WCHAR));
    UINT cp = CodePageOf(uFormat);
    int ca = WideCharToMultiByte(cp, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(size_t(ca), '\0');
    if (ca)
        WideCharToMultiByte(cp, 0, wide.data(), int(wide.size()), &ansi[0], ca, nullptr, nullptr);
    if (ansi.empty() || ansi.back() != 0)
        ansi.push_back(0);
    return BlockOf(ansi.data(), ansi.size());
}

HBITMAP BitmapFromDib(const Entry& from)
{
    SIZE_T cb = GlobalSize(from.hData);
    const auto* pbmi = static_cast<const BITMAPINFO*>(GlobalLock(from.hData));
    if (!pbmi)
        return nullptr;
    HBITMAP h = nullptr;
    // A block shorter than the header and bits it claims is refused.
    gdi::PackedDibSizes dib;
    if (cb >= sizeof(BITMAPINFOHEADER) && pbmi->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER))
        dib = gdi::PackedDibLayout(pbmi->bmiHeader);
    if (dib.cbHeader && dib.cbHeader <= cb && dib.cbBits <= cb - dib.cbHeader) {
        HDC hdc = GetDC(nullptr);
        const BYTE* pBits = reinterpret_cast<const BYTE*>(pbmi) + dib.cbHeader;
        h = CreateDIBitmap(hdc, &pbmi->bmiHeader, CBM_INIT, pBits, pbmi, DIB_RGB_COLORS);
        ReleaseDC(nullptr, hdc);
    }
    GlobalUnlock(from.hData);
    return h;
}

// A packed DIB of a bitmap, with a BITMAPINFOHEADER (CF_DIB) or a BITMAPV5HEADER (CF_DIBV5).
HGLOBAL DibFromBitmap(HBITMAP hbm, bool bV5)
{
    BITMAP bm;
    if (!GetObject(hbm, sizeof(bm), &bm))
        return nullptr;
    BITMAPV5HEADER v5 = {};
    v5.bV5Size = bV5 ? sizeof(BITMAPV5HEADER) : sizeof(BITMAPINFOHEADER);
    v5.bV5Width = bm.bmWidth;
    v5.bV5Height = bm.bmHeight;
    v5.bV5Planes = 1;
    v5.bV5BitCount = bm.bmBitsPixel;
    v5.bV5Compression = BI_RGB;
    if (bV5)
        v5.bV5CSType = 0x73524742;   // 'sRGB'
    BITMAPINFOHEADER bih;   // the V5 header begins with it
    std::memcpy(&bih, &v5, sizeof(bih));
    const gdi::PackedDibSizes dib = gdi::PackedDibLayout(bih);
    const size_t cbHead = dib.cbHeader, cbBits = dib.cbBits;
    HGLOBAL h = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, cbHead + cbBits);
    if (!h)
        return nullptr;
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    std::memcpy(p, &v5, v5.bV5Size);
    HDC hdc = GetDC(nullptr);
    int n = GetDIBits(hdc, hbm, 0, UINT(bm.bmHeight), p + cbHead, reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS);
    ReleaseDC(nullptr, hdc);
    GlobalUnlock(h);
    if (!n) {
        GlobalFree(h);
        return nullptr;
    }
    return h;
}

HANDLE Render(Clipboard& c, UINT uFormat)
{
    if (InGroup(kTextGroup, uFormat)) {
        // A Unicode text set beside another is the one that loses nothing.
        const Entry* from = Find(c, CF_UNICODETEXT);
        if (!from || from->bSynthesised || !from->hData)
            from = Source(c, kTextGroup);
        return from ? RenderText(*from, uFormat) : nullptr;
    }
    const Entry* from = Source(c, kBitmapGroup);
    if (!from)
        return nullptr;
    if (uFormat == CF_BITMAP)
        return BitmapFromDib(*from);
    if (from->uFormat == CF_BITMAP)
        return DibFromBitmap(static_cast<HBITMAP>(from->hData), uFormat == CF_DIBV5);
    // One packed DIB from the other: through a bitmap, which keeps the pixels.
    HBITMAP hbm = BitmapFromDib(*from);
    HGLOBAL h = hbm ? DibFromBitmap(hbm, uFormat == CF_DIBV5) : nullptr;
    DeleteObject(hbm);
    return h;
}

// The input language of the text, as Windows adds it to a text that comes without one.
HGLOBAL LocaleBlock()
{
    DWORD lcid = LOWORD(reinterpret_cast<UINT_PTR>(GetKeyboardLayout(0)));
    return BlockOf(&lcid, sizeof(lcid));
}

template <size_t N>
void AddMissing(Clipboard& c, const UINT (&group)[N])
{
    for (UINT f : group)
        if (!Find(c, f))
            c.formats.push_back(Entry{f, nullptr, true});
}

void AddSynthesised(Clipboard& c)
{
    DropSynthesised(c);
    if (Source(c, kTextGroup)) {
        if (!Find(c, CF_LOCALE))
            if (HGLOBAL h = LocaleBlock())
                c.formats.push_back(Entry{CF_LOCALE, h, false});
        AddMissing(c, kTextGroup);
    }
    if (Source(c, kBitmapGroup))
        AddMissing(c, kBitmapGroup);
}

void Close(Clipboard& c)
{
    if (c.bChanged)
        AddSynthesised(c);
    c.bOpen = false;
    c.bChanged = false;
    c.hwndOpener = nullptr;
}

// Windows ends a text block set on the clipboard with a zero in its last character, written into
// the caller's block: a text whose count left the zero out still reads as a string.
void EndTextWithZero(UINT uFormat, HANDLE hMem)
{
    SIZE_T cb = GlobalSize((HGLOBAL)hMem);
    auto* p = static_cast<BYTE*>(GlobalLock((HGLOBAL)hMem));
    if (!p)
        return;
    // A character is one byte, or two of a wide text, the last of an odd size cut short.
    SIZE_T nAt = uFormat == CF_UNICODETEXT ? ((cb + 1) / 2 - 1) * 2 : cb - 1;
    for (SIZE_T i = nAt; i < cb; ++i)
        p[i] = 0;
    GlobalUnlock((HGLOBAL)hMem);
}

// Calls that need the clipboard open fail with ERROR_CLIPBOARD_NOT_OPEN otherwise.
bool CheckOpen(const Clipboard& c)
{
    if (!c.bOpen)
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return c.bOpen;
}

} // namespace

namespace clip {

void WindowDestroyed(HWND hwnd)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (c.hwndOwner == hwnd)
        c.hwndOwner = nullptr;
    if (c.bOpen && c.hwndOpener == hwnd)
        Close(c);
}

} // namespace clip

BOOL WINAPI OpenClipboard(HWND hWndNewOwner)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (hWndNewOwner && !IsWindow(hWndNewOwner))
        return FALSE;
    if (c.bOpen && c.hwndOpener != hWndNewOwner) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.bOpen = true;
    c.hwndOpener = hWndNewOwner;
    return TRUE;
}

BOOL WINAPI CloseClipboard()
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!CheckOpen(c))
        return FALSE;
    Close(c);
    return TRUE;
}

BOOL WINAPI EmptyClipboard()
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!CheckOpen(c))
        return FALSE;
    // The owner (even the window emptying it) hears of it first, while its data is still there.
    if (c.hwndOwner && IsWindow(c.hwndOwner))
        SendMessageA(c.hwndOwner, WM_DESTROYCLIPBOARD, 0, 0);
    for (const Entry& e : c.formats)
        FreeData(e);
    c.formats.clear();
    c.hwndOwner = c.hwndOpener;
    c.bChanged = true;
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!CheckOpen(c))
        return nullptr;
    // Format 0 is refused with the error of a closed clipboard, as Windows does.
    if (!uFormat) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // Rendering on request (a NULL block) is not offered: nobody would be asked to render.
    // A live block, an empty fixed one too; an empty moveable block is a discarded one on Windows.
    HGLOBAL hBlock = (HGLOBAL)hMem;
    bool bValid = IsGdiFormat(uFormat) ? GetObjectType(hMem) != 0
                                       : hMem && GlobalFlags(hBlock) != GMEM_INVALID_HANDLE
                                             && (GlobalSize(hBlock) || GlobalHandle(hBlock) == hBlock);
    if (!bValid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (uFormat == CF_TEXT || uFormat == CF_UNICODETEXT)
        EndTextWithZero(uFormat, hMem);
    c.bChanged = true;
    // What was made from the formats before is stale; it is made again at the close.
    if (InGroup(kTextGroup, uFormat) || InGroup(kBitmapGroup, uFormat))
        DropSynthesised(c);
    if (Entry* e = Find(c, uFormat)) {
        if (e->hData != hMem)
            FreeData(*e);
        e->hData = hMem;
        e->bSynthesised = false;
    } else {
        c.formats.push_back(Entry{uFormat, hMem, false});
    }
    return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!CheckOpen(c))
        return nullptr;
    Entry* e = Find(c, uFormat);
    if (!e)
        return nullptr;
    if (!e->hData && e->bSynthesised)
        e->hData = Render(c, uFormat);
    return e->hData;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    return format && Find(c, format) != nullptr;
}

int WINAPI CountClipboardFormats()
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    return int(c.formats.size());
}

UINT WINAPI EnumClipboardFormats(UINT format)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!CheckOpen(c))
        return 0;
    SetLastError(ERROR_SUCCESS);
    size_t i = 0;
    if (format) {
        while (i < c.formats.size() && c.formats[i].uFormat != format)
            i++;
        i++;   // past the format given; a format not listed ends the enumeration
    }
    return i < c.formats.size() ? c.formats[i].uFormat : 0;
}

HWND WINAPI GetClipboardOwner()
{
    std::lock_guard<std::recursive_mutex> lock(C().m);
    return C().hwndOwner;
}

HWND WINAPI GetOpenClipboardWindow()
{
    std::lock_guard<std::recursive_mutex> lock(C().m);
    return C().bOpen ? C().hwndOpener : nullptr;
}

UINT WINAPI RegisterClipboardFormatA(LPCSTR lpszFormat)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!lpszFormat || !*lpszFormat) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // "#1234" names the integer atom 1234, as in an atom table.
    if (lpszFormat[0] == '#' && lpszFormat[1]) {
        UINT n = 0;
        const char* p = lpszFormat + 1;
        while (*p >= '0' && *p <= '9' && n < 0x10000)
            n = n * 10 + UINT(*p++ - '0');
        if (!*p) {
            if (n && n < 0xC000)
                return n;
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    std::string s(lpszFormat);
    for (char& ch : s)
        ch = (char)toupper((unsigned char)ch);
    auto it = c.registered.find(s);
    if (it != c.registered.end())
        return it->second;
    if (c.nNextFormat > 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return c.registered[s] = c.nNextFormat++;
}

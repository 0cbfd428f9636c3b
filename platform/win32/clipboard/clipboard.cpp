// The clipboard: one store for the process. Text formats are synthesised from each other through
// the ANSI code page when asked for, as Windows does.
#include <windows.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct Entry {
    HGLOBAL hMem = nullptr;
    bool bSynthesised = false;   // made from another format; dropped when that one changes
};

struct Clipboard {
    std::recursive_mutex m;
    bool bOpen = false;
    HWND hwndOpener = nullptr;
    HWND hwndOwner = nullptr;
    std::map<UINT, Entry> formats;   // in the order of their numbers, as EnumClipboardFormats gives
    std::map<std::string, UINT> registered;
    UINT nNextFormat = 0xC000;
};

Clipboard& C()
{
    static Clipboard c;
    return c;
}

bool IsText(UINT uFormat) { return uFormat == CF_TEXT || uFormat == CF_UNICODETEXT || uFormat == CF_OEMTEXT; }

UINT CodePageOf(UINT uFormat) { return uFormat == CF_OEMTEXT ? CP_OEMCP : CP_ACP; }

void DropSynthesised(Clipboard& c)
{
    for (auto it = c.formats.begin(); it != c.formats.end();) {
        if (it->second.bSynthesised) {
            GlobalFree(it->second.hMem);
            it = c.formats.erase(it);
        } else {
            ++it;
        }
    }
}

// A text block converted from the first real text format present, or NULL.
HGLOBAL Synthesise(Clipboard& c, UINT uFormat)
{
    for (UINT uFrom : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
        auto it = c.formats.find(uFrom);
        if (uFrom == uFormat || it == c.formats.end() || it->second.bSynthesised || !it->second.hMem)
            continue;
        SIZE_T cb = GlobalSize(it->second.hMem);
        const void* p = GlobalLock(it->second.hMem);
        if (!p)
            return nullptr;
        std::u16string wide;
        if (uFrom == CF_UNICODETEXT) {
            const WCHAR* pw = (const WCHAR*)p;
            size_t n = 0;
            while (n < cb / sizeof(WCHAR) && pw[n])
                n++;
            wide.assign(pw, n);
        } else {
            const char* pa = (const char*)p;
            size_t n = strnlen(pa, cb);
            int cw = MultiByteToWideChar(CodePageOf(uFrom), 0, pa, (int)n, nullptr, 0);
            wide.resize(cw);
            if (cw)
                MultiByteToWideChar(CodePageOf(uFrom), 0, pa, (int)n, &wide[0], cw);
        }
        GlobalUnlock(it->second.hMem);
        HGLOBAL h;
        if (uFormat == CF_UNICODETEXT) {
            h = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(WCHAR));
            if (!h)
                return nullptr;
            WCHAR* pw = (WCHAR*)GlobalLock(h);
            std::memcpy(pw, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
        } else {
            int ca = WideCharToMultiByte(CodePageOf(uFormat), 0, wide.c_str(), (int)wide.size(), nullptr, 0, nullptr,
                                         nullptr);
            h = GlobalAlloc(GMEM_MOVEABLE, ca + 1);
            if (!h)
                return nullptr;
            char* pa = (char*)GlobalLock(h);
            if (ca)
                WideCharToMultiByte(CodePageOf(uFormat), 0, wide.c_str(), (int)wide.size(), pa, ca, nullptr, nullptr);
            pa[ca] = 0;
        }
        GlobalUnlock(h);
        return h;
    }
    return nullptr;
}

bool HasRealText(const Clipboard& c)
{
    for (auto& e : c.formats)
        if (IsText(e.first) && !e.second.bSynthesised)
            return true;
    return false;
}

// Calls that need the clipboard open fail with ERROR_CLIPBOARD_NOT_OPEN otherwise.
bool CheckOpen(const Clipboard& c)
{
    if (!c.bOpen)
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return c.bOpen;
}

} // namespace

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
    c.bOpen = false;
    c.hwndOpener = nullptr;
    return TRUE;
}

BOOL WINAPI EmptyClipboard()
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!CheckOpen(c))
        return FALSE;
    for (auto& e : c.formats)
        GlobalFree(e.second.hMem);
    c.formats.clear();
    c.hwndOwner = c.hwndOpener;
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!CheckOpen(c))
        return nullptr;
    // Rendering on request (a NULL block) is not offered: nobody would be asked to render.
    if (!hMem || !GlobalSize((HGLOBAL)hMem)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (IsText(uFormat))
        DropSynthesised(c);
    auto it = c.formats.find(uFormat);
    if (it != c.formats.end() && it->second.hMem != hMem)
        GlobalFree(it->second.hMem);
    c.formats[uFormat] = Entry{(HGLOBAL)hMem, false};
    return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (!CheckOpen(c))
        return nullptr;
    auto it = c.formats.find(uFormat);
    if (it != c.formats.end())
        return it->second.hMem;
    if (IsText(uFormat)) {
        if (HGLOBAL h = Synthesise(c, uFormat)) {
            c.formats[uFormat] = Entry{h, true};
            return h;
        }
    }
    return nullptr;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    if (c.formats.count(format))
        return TRUE;
    return IsText(format) && HasRealText(c);
}

int WINAPI CountClipboardFormats()
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    int n = 0;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        n++;
    return n;
}

UINT WINAPI EnumClipboardFormats(UINT format)
{
    Clipboard& c = C();
    std::lock_guard<std::recursive_mutex> lock(c.m);
    std::map<UINT, bool> all;
    for (auto& e : c.formats)
        all[e.first] = true;
    if (HasRealText(c))
        for (UINT f : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT})
            all[f] = true;
    auto it = format ? all.upper_bound(format) : all.begin();
    SetLastError(ERROR_SUCCESS);
    return it == all.end() ? 0 : it->first;
}

HWND WINAPI GetClipboardOwner()
{
    std::lock_guard<std::recursive_mutex> lock(C().m);
    return IsWindow(C().hwndOwner) ? C().hwndOwner : nullptr;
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
    if (!lpszFormat || !*lpszFormat)
        return 0;
    std::string s(lpszFormat);
    for (char& ch : s)
        ch = (char)toupper((unsigned char)ch);
    auto it = c.registered.find(s);
    if (it != c.registered.end())
        return it->second;
    return c.registered[s] = c.nNextFormat++;
}

// The text of a STRRET, whichever form it came in.
#include "shell_internal.h"

#include <shlwapi.h>

#include <string.h>

namespace {

// Reading a STRRET_WSTR uses it up: the wide text is freed here, so that form gives its text only
// once. The other forms are left as they were.
HRESULT TextOf(STRRET* pstr, LPCITEMIDLIST pidl, std::string* pText)
{
    if (!pstr)
        return E_INVALIDARG;
    switch (pstr->uType) {
    case STRRET_WSTR:
        *pText = shell::WideToAnsi(pstr->pOleStr);
        shell::Free(pstr->pOleStr);
        // Cleared so that the caller's STRRET does not keep a pointer to the freed block.
        pstr->pOleStr = nullptr;
        return S_OK;
    case STRRET_OFFSET:
        // The offset counts bytes from the start of the list, so this form cannot be read without
        // it.
        if (!pidl)
            return E_INVALIDARG;
        *pText = (const char*)pidl + pstr->uOffset;
        return S_OK;
    // The length is bounded by the array, so a name that fills it without a terminator still ends
    // there.
    case STRRET_CSTR:
        *pText = std::string(pstr->cStr, strnlen(pstr->cStr, MAX_PATH));
        return S_OK;
    }
    return E_FAIL;
}

} // namespace

HRESULT WINAPI StrRetToBufA(STRRET* pstr, LPCITEMIDLIST pidl, LPSTR pszBuf, UINT cchBuf)
{
    if (!pszBuf || !cchBuf)
        return E_INVALIDARG;
    pszBuf[0] = '\0';
    std::string text;
    HRESULT hr = TextOf(pstr, pidl, &text);
    if (FAILED(hr))
        return hr;
    // A longer text is cut and still answers S_OK: with cchBuf 4, "Folder" becomes "Fol" and the
    // terminator.
    size_t n = text.size() < cchBuf - 1 ? text.size() : cchBuf - 1;
    memcpy(pszBuf, text.data(), n);
    pszBuf[n] = '\0';
    return S_OK;
}

HRESULT WINAPI StrRetToBufW(STRRET* pstr, LPCITEMIDLIST pidl, LPWSTR pszBuf, UINT cchBuf)
{
    if (!pszBuf || !cchBuf)
        return E_INVALIDARG;
    pszBuf[0] = 0;
    // A null pstr skips this branch and gets its E_INVALIDARG from TextOf.
    if (pstr && pstr->uType == STRRET_WSTR) {
        // The shell's own wide text, whole: it may hold what the ANSI code page cannot.
        UINT n = 0;
        // A null pOleStr gives an empty string; the limit of cchBuf - 1 keeps a place for the
        // terminator.
        for (LPCWSTR p = pstr->pOleStr; p && *p && n < cchBuf - 1; p++)
            pszBuf[n++] = *p;
        pszBuf[n] = 0;
        shell::Free(pstr->pOleStr);
        pstr->pOleStr = nullptr;
        return S_OK;
    }
    std::string text;
    HRESULT hr = TextOf(pstr, pidl, &text);
    if (FAILED(hr))
        return hr;
    std::u16string wide = shell::AnsiToWide(text);
    size_t n = wide.size() < cchBuf - 1 ? wide.size() : cchBuf - 1;   // cut to the buffer
    memcpy(pszBuf, wide.data(), n * sizeof(WCHAR));
    pszBuf[n] = 0;
    return S_OK;
}

// On success the caller owns *ppsz, a block from the task allocator; on failure it is null.
HRESULT WINAPI StrRetToStrA(STRRET* pstr, LPCITEMIDLIST pidl, LPSTR* ppsz)
{
    if (!ppsz)
        return E_INVALIDARG;
    *ppsz = nullptr;
    std::string text;
    HRESULT hr = TextOf(pstr, pidl, &text);
    if (FAILED(hr))
        return hr;
    *ppsz = (LPSTR)shell::Alloc(text.size() + 1);
    if (!*ppsz)
        return E_OUTOFMEMORY;
    memcpy(*ppsz, text.c_str(), text.size() + 1);
    return S_OK;
}

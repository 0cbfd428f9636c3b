// shlwapi.h - the shell's light helpers used with the name space: the text of a STRRET.
#pragma once
#include "shlobj.h"

// Copies the name into the buffer (cut to it) and frees a STRRET_WSTR's text; pidl is the list
// the name was asked for (STRRET_OFFSET points into it).
HRESULT WINAPI StrRetToBufA(STRRET* pstr, LPCITEMIDLIST pidl, LPSTR pszBuf, UINT cchBuf);
// The name as wide text: a STRRET_WSTR's whole, the ANSI forms through the ANSI code page.
HRESULT WINAPI StrRetToBufW(STRRET* pstr, LPCITEMIDLIST pidl, LPWSTR pszBuf, UINT cchBuf);
// The same into a new string from the task allocator.
HRESULT WINAPI StrRetToStrA(STRRET* pstr, LPCITEMIDLIST pidl, LPSTR* ppsz);
#define StrRetToBuf StrRetToBufA
#define StrRetToStr StrRetToStrA

// winnls.h - languages and code pages.
#pragma once
#include "windef.h"
#include "winerror.h"

#define CP_ACP              0
#define CP_OEMCP            1
#define CP_MACCP            2
#define CP_THREAD_ACP       3
#define CP_SYMBOL           42
#define CP_UTF7             65000
#define CP_UTF8             65001

#define MB_PRECOMPOSED          0x00000001
#define MB_COMPOSITE            0x00000002
#define MB_USEGLYPHCHARS        0x00000004
// Makes the conversion fail on input that is not valid in the code page; without it bad input is
// dropped or replaced.
#define MB_ERR_INVALID_CHARS    0x00000008

#define WC_COMPOSITECHECK       0x00000200
#define WC_DISCARDNS            0x00000010
#define WC_SEPCHARS             0x00000020
#define WC_DEFAULTCHAR          0x00000040
#define WC_NO_BEST_FIT_CHARS    0x00000400

#define LANG_NEUTRAL        0x00
#define LANG_ARABIC         0x01
#define LANG_ENGLISH        0x09
#define LANG_FARSI          0x29
// The same language as LANG_FARSI under a second name.
#define LANG_PERSIAN        0x29
#define LANG_URDU           0x20
#define SUBLANG_NEUTRAL     0x00
#define SUBLANG_DEFAULT     0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US  0x01

// The sublanguage sits above ten bits of primary language: MAKELANGID(LANG_ENGLISH,
// SUBLANG_ENGLISH_US) is (1 << 10) | 9 = 0x0409.
#define MAKELANGID(p, s)    ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid)     ((WORD)(lgid) >> 10)
// The sort id goes above the 16-bit language id, so with a sort id of 0 the LCID equals the
// LANGID.
#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))

LANGID WINAPI GetSystemDefaultLangID(void);
LANGID WINAPI GetUserDefaultLangID(void);
LCID WINAPI GetSystemDefaultLCID(void);
LCID WINAPI GetUserDefaultLCID(void);
UINT WINAPI GetACP(void);
UINT WINAPI GetOEMCP(void);
BOOL WINAPI IsValidCodePage(UINT CodePage);

// Code pages 1256 and 1252 (CP_ACP is the host's ANSI code page, 1256 by default).
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
// An input count of -1 converts through the terminating null; an explicit count adds no null of
// its own. An output size of 0 returns the size needed.
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);
// Code pages 1252 and 1256 are single-byte and so have no lead bytes.
BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);

// windef.h - base types of the Win32 subset: widths and layouts as on 32-bit Windows,
// except that pointer-sized types follow the host's pointer size.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifndef WINAPI
#define WINAPI
#define CALLBACK
#define APIENTRY
#define WINAPIV
#define PASCAL
#define FAR
#define NEAR
#define CONST const
#define IN
#define OUT
#define OPTIONAL
#endif

#ifndef VOID
#define VOID void
#endif

// This is a 32-bit integer, not bool: any nonzero value means true, so test against zero rather
// than compare with TRUE, which is just 1.
typedef int32_t             BOOL;
typedef uint8_t             BYTE;
typedef uint16_t            WORD;
typedef uint32_t            DWORD;
// int32_t rather than long, because long is 64 bits wide on many 64-bit hosts and would change the
// size of each structure that holds one.
typedef int32_t             LONG;
typedef uint32_t            ULONG;
typedef int16_t             SHORT;
typedef uint16_t            USHORT;
typedef int32_t             INT;
typedef uint32_t            UINT;
typedef int32_t             INT32;
typedef uint32_t            UINT32;
typedef int64_t             INT64;
typedef uint64_t            UINT64;
typedef int64_t             LONGLONG;
typedef uint64_t            ULONGLONG;
typedef uint64_t            DWORD64;
typedef float               FLOAT;
typedef char                CHAR;
typedef unsigned char       UCHAR;
// Two bytes on the usual hosts, where wchar_t may be four. Wide literals are therefore written
// u"..." and not L"...", and the wchar_t functions of the C library don't take this text.
typedef char16_t            WCHAR;
typedef CHAR                TCHAR;
typedef BYTE                BOOLEAN;
typedef uint8_t             UINT8;
typedef int8_t              INT8;
typedef uint16_t            UINT16;
typedef int16_t             INT16;
typedef DWORD               COLORREF;
typedef DWORD               LCID;
typedef WORD                LANGID;
typedef WORD                ATOM;

// From here to LRESULT the types are as wide as a pointer or size_t, so an address kept in an
// LPARAM survives; in a LONG or DWORD a 64-bit one would lose its upper half.
typedef intptr_t            INT_PTR;
typedef uintptr_t           UINT_PTR;
typedef intptr_t            LONG_PTR;
typedef uintptr_t           ULONG_PTR;
typedef uintptr_t           DWORD_PTR;
typedef size_t              SIZE_T;
typedef intptr_t            SSIZE_T;
typedef UINT_PTR            WPARAM;
typedef LONG_PTR            LPARAM;
typedef LONG_PTR            LRESULT;

typedef void*               PVOID;
typedef void*               LPVOID;
typedef const void*         LPCVOID;
typedef BOOL*               PBOOL;
typedef BOOL*               LPBOOL;
typedef BYTE*               PBYTE;
typedef BYTE*               LPBYTE;
typedef WORD*               PWORD;
typedef WORD*               LPWORD;
typedef DWORD*              PDWORD;
typedef DWORD*              LPDWORD;
typedef LONG*               PLONG;
typedef LONG*               LPLONG;
typedef INT*                PINT;
typedef INT*                LPINT;
typedef UINT*               PUINT;
typedef UINT*               LPUINT;
typedef COLORREF*           LPCOLORREF;
typedef ULONG_PTR*          PULONG_PTR;
typedef DWORD_PTR*          PDWORD_PTR;

typedef CHAR*               PSTR;
typedef CHAR*               LPSTR;
typedef const CHAR*         PCSTR;
typedef const CHAR*         LPCSTR;
typedef WCHAR*              PWSTR;
typedef WCHAR*              LPWSTR;
typedef const WCHAR*        PCWSTR;
typedef const WCHAR*        LPCWSTR;
typedef TCHAR*              LPTSTR;
typedef const TCHAR*        LPCTSTR;
typedef CHAR*               PCHAR;
typedef WCHAR*              PWCHAR;

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef NULL
// A fallback only: stddef.h, included above, already defines NULL.
#define NULL 0
#endif

#define TEXT(x)     x

// The terminator is included, so a path in such a buffer has at most 259 characters.
#define MAX_PATH    260

// Handles are distinct pointer types, as with STRICT.
#define DECLARE_HANDLE(name) struct name##__ { int unused; }; typedef struct name##__* name

typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
// HMODULE and HINSTANCE are one type and need no cast between them.
typedef HINSTANCE HMODULE;
DECLARE_HANDLE(HKEY);
typedef HKEY* PHKEY;
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGDIOBJ_);
// As void* this takes a bitmap, brush, pen or font handle without a cast; going back to the
// specific type needs one in C++.
typedef void* HGDIOBJ;
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HICON);
typedef HICON HCURSOR;
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HHOOK);
DECLARE_HANDLE(HKL);
DECLARE_HANDLE(HMETAFILE);
DECLARE_HANDLE(HENHMETAFILE);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HDROP);
DECLARE_HANDLE(HGLRC);
DECLARE_HANDLE(HIMAGELIST_);
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
typedef HANDLE HFILE_HANDLE;
typedef int HFILE;
typedef HANDLE HDWP;
typedef HANDLE HTASK;
typedef HINSTANCE HINTERNET_INSTANCE;
// Signed, so the failure bit at the top makes a failed result negative; success can be 0 or any
// positive value.
typedef LONG HRESULT;

// Going through LONG_PTR widens -1 to pointer size first, so all bits of the handle are set on
// 32-bit and 64-bit hosts alike.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define HFILE_ERROR ((HFILE)-1)

typedef int (WINAPI* FARPROC)();
typedef int (WINAPI* NEARPROC)();
typedef int (WINAPI* PROC)();

typedef struct tagPOINT { LONG x; LONG y; } POINT, *PPOINT, *LPPOINT;
typedef struct tagPOINTS { SHORT x; SHORT y; } POINTS, *PPOINTS, *LPPOINTS;
typedef struct tagSIZE { LONG cx; LONG cy; } SIZE, *PSIZE, *LPSIZE;
typedef SIZE SIZEL;
// The right and bottom edges lie outside the rectangle: left 10 and right 30 are a width of 20,
// pixels 10 to 29.
typedef struct tagRECT { LONG left; LONG top; LONG right; LONG bottom; } RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;
typedef RECT RECTL;
typedef POINT POINTL;
// Two DWORDs need only 4-byte alignment, so copy the halves into a ULARGE_INTEGER for arithmetic
// instead of casting the pointer to a 64-bit one.
typedef struct _FILETIME { DWORD dwLowDateTime; DWORD dwHighDateTime; } FILETIME, *PFILETIME, *LPFILETIME;

typedef union _LARGE_INTEGER {
    // LowPart comes first, which matches QuadPart on a little-endian host. HighPart carries the
    // sign: a QuadPart of -1 reads as LowPart 0xFFFFFFFF and HighPart -1.
    struct { DWORD LowPart; LONG HighPart; };
    struct { DWORD LowPart; LONG HighPart; } u;
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;
typedef union _ULARGE_INTEGER {
    struct { DWORD LowPart; DWORD HighPart; };
    struct { DWORD LowPart; DWORD HighPart; } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

#define MAKEWORD(a, b)      ((WORD)(((BYTE)((DWORD_PTR)(a) & 0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b) & 0xff))) << 8))
// The low half comes first: MAKELONG(0x5678, 0x1234) is 0x12345678. The high half is widened to
// DWORD before the shift, so 0x8000 and above don't overflow an int.
#define MAKELONG(a, b)      ((LONG)(((WORD)((DWORD_PTR)(a) & 0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b) & 0xffff))) << 16))
#define LOWORD(l)           ((WORD)((DWORD_PTR)(l) & 0xffff))
// The result is unsigned, so a packed coordinate that may be negative needs a cast to SHORT: -5 is
// packed as 0xFFFB and reads back as 65531 without it.
#define HIWORD(l)           ((WORD)(((DWORD_PTR)(l) >> 16) & 0xffff))
#define LOBYTE(w)           ((BYTE)((DWORD_PTR)(w) & 0xff))
#define HIBYTE(w)           ((BYTE)(((DWORD_PTR)(w) >> 8) & 0xff))
// The DWORD step stops sign extension on a 64-bit host: MAKELONG(0, 0x8000) is a negative LONG,
// yet the parameter becomes 0x80000000 with its upper half clear.
#define MAKEWPARAM(l, h)    ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h)    ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h)   ((LRESULT)(DWORD)MAKELONG(l, h))

// min and max are functions here rather than Windows' macros, so that the C++ standard library
// can be included after this header; mixed operand types resolve as the macros' ?: would.
#ifdef __cplusplus
#include <type_traits>
// Each argument is evaluated once, and the result is returned by value in the common type. Mixed
// signs follow the usual conversions: max(-1, 1u) compares as unsigned and gives 4294967295.
template <class A, class B>
constexpr typename std::common_type<A, B>::type max(A a, B b) { return (a > b) ? a : b; }
template <class A, class B>
constexpr typename std::common_type<A, B>::type min(A a, B b) { return (a < b) ? a : b; }
#endif

#define UNREFERENCED_PARAMETER(p) ((void)(p))

static_assert(sizeof(BOOL) == 4 && sizeof(WORD) == 2 && sizeof(DWORD) == 4 && sizeof(LONG) == 4,
              "Win32 integer widths");
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8, "Win32 geometry layouts");
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*), "pointer-sized parameters");

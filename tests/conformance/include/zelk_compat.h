// What the conformance files need beyond the subset's headers: the generated declarations of the
// names the subset lacks (zelk_missing.h, from prepare.py) and the value their stubs return.
#pragma once
#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

// Microsoft's 64-bit integer keyword, which the files' types are written with.
#ifndef __int64
#define __int64 long long
#endif
#define RESTRICTED_POINTER
// Older files reach into the nameless unions and structures through these.
#define U(x) (x)
#define U1(x) (x)
#define U2(x) (x)
#define U3(x) (x)
#define S(x) (x)
#define S1(x) (x)
#define S2(x) (x)
// The unions and structures inside Windows' types are nameless.
#define DUMMYUNIONNAME
#define DUMMYUNIONNAME1
#define DUMMYUNIONNAME2
#define DUMMYUNIONNAME3
#define DUMMYUNIONNAME4
#define DUMMYUNIONNAME5
#define DUMMYSTRUCTNAME
#define DUMMYSTRUCTNAME1
#define DUMMYSTRUCTNAME2
#define __MSABI_LONG(x) x

// A stub's answer converts to whatever the caller keeps it in, as zero or a null pointer.
struct zelk_stubret {
    template <class T> operator T() const { return T(); }
    bool operator!() const { return true; }
};
template <class T> T operator&(zelk_stubret, const T &b) { return T() & b; }
template <class T> T operator|(zelk_stubret, const T &b) { return T() | b; }
template <class T> T operator+(zelk_stubret, const T &b) { return T() + b; }
template <class T> bool operator==(zelk_stubret, const T &b) { return T() == b; }
template <class T> bool operator!=(zelk_stubret, const T &b) { return T() != b; }
template <class T> bool operator<(zelk_stubret, const T &b) { return T() < b; }
template <class T> bool operator>(zelk_stubret, const T &b) { return T() > b; }
template <class T> bool operator<=(zelk_stubret, const T &b) { return T() <= b; }
template <class T> bool operator>=(zelk_stubret, const T &b) { return T() >= b; }
template <class T> bool operator==(const T &a, zelk_stubret) { return a == T(); }
template <class T> bool operator!=(const T &a, zelk_stubret) { return a != T(); }

// The C library's wide-string functions on the subset's WCHAR (UTF-16, where the host's wchar_t
// has 32 bits): what the files use of them.
inline size_t wcslen(const WCHAR *s) { size_t n = 0; while (s[n]) ++n; return n; }
inline int wcsncmp(const WCHAR *a, const WCHAR *b, size_t n)
{
    for (; n; --n, ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (!*a)
            break;
    }
    return 0;
}
inline int wcscmp(const WCHAR *a, const WCHAR *b) { return wcsncmp(a, b, (size_t)-1); }
inline WCHAR wcs_lower(WCHAR c) { return c >= 'A' && c <= 'Z' ? (WCHAR)(c + 32) : c; }
inline int _wcsnicmp(const WCHAR *a, const WCHAR *b, size_t n)
{
    for (; n; --n, ++a, ++b) {
        if (wcs_lower(*a) != wcs_lower(*b))
            return wcs_lower(*a) < wcs_lower(*b) ? -1 : 1;
        if (!*a)
            break;
    }
    return 0;
}
inline int _wcsicmp(const WCHAR *a, const WCHAR *b) { return _wcsnicmp(a, b, (size_t)-1); }
inline int wcsicmp(const WCHAR *a, const WCHAR *b) { return _wcsnicmp(a, b, (size_t)-1); }
inline WCHAR *wcscpy(WCHAR *d, const WCHAR *s) { WCHAR *r = d; while ((*d++ = *s++)) {} return r; }
// C passes an untyped buffer where a string is meant.
inline WCHAR *wcscpy(void *d, const void *s) { return wcscpy((WCHAR *)d, (const WCHAR *)s); }
inline WCHAR *wcsncpy(WCHAR *d, const WCHAR *s, size_t n)
{
    size_t i = 0;
    for (; i < n && s[i]; ++i)
        d[i] = s[i];
    for (; i < n; ++i)
        d[i] = 0;
    return d;
}
// The number at the start of a wide string, and a wide string formatted from a wide format of
// narrow characters, through the C library's narrow functions.
inline unsigned long wcstoul(const WCHAR *s, WCHAR **end, int base)
{
    char narrow[64];
    size_t n = 0;
    for (; n + 1 < sizeof(narrow) && s[n] && s[n] < 0x80; ++n)
        narrow[n] = (char)s[n];
    narrow[n] = 0;
    char *e;
    unsigned long v = strtoul(narrow, &e, base);
    if (end)
        *end = (WCHAR *)s + (e - narrow);
    return v;
}
inline int swprintf(WCHAR *d, size_t size, const WCHAR *format, ...)
{
    char fmt[256], out[1024];
    size_t n = 0;
    for (; n + 1 < sizeof(fmt) && format[n]; ++n)
        fmt[n] = (char)format[n];
    fmt[n] = 0;
    va_list args;
    va_start(args, format);
    int r = vsnprintf(out, sizeof(out), fmt, args);
    va_end(args);
    if (!size)
        return -1;
    size_t i = 0;
    for (; i + 1 < size && out[i]; ++i)
        d[i] = (unsigned char)out[i];
    d[i] = 0;
    return r < 0 || (size_t)r >= size ? -1 : r;
}
inline WCHAR *wcscat(WCHAR *d, const WCHAR *s) { wcscpy(d + wcslen(d), s); return d; }
inline WCHAR *wcschr(const WCHAR *s, WCHAR c)
{
    for (;; ++s) {
        if (*s == c)
            return (WCHAR *)s;
        if (!*s)
            return nullptr;
    }
}
inline WCHAR *wcsrchr(const WCHAR *s, WCHAR c)
{
    const WCHAR *found = nullptr;
    for (;; ++s) {
        if (*s == c)
            found = s;
        if (!*s)
            return (WCHAR *)found;
    }
}

#if __has_include(<objbase.h>)
#include <objbase.h>
#define GUID_DEFINED
#endif
#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;
#endif

// A method of a COM interface the subset lacks: reports the call as a stub does and answers zero.
zelk_stubret zelk_stub_method(const char *name);

// The shell's file-operation object, which the subset does not serve (CoCreateInstance refuses its
// class): what a file names of it compiles, and its methods are stubs.
struct IFileOperation : public IUnknown {};
extern "C" const GUID CLSID_FileOperation;
extern "C" const GUID IID_IFileOperation;
#define IFileOperation_QueryInterface(p, ...) zelk_stub_method("IFileOperation_QueryInterface")
#define IFileOperation_Release(p) zelk_stub_method("IFileOperation_Release")
// C's form of a call on an interface the subset has, and of CoCreateInstance with the ids by address.
#define IUnknown_Release(p) ((p)->Release())
inline HRESULT CoCreateInstance(const CLSID *clsid, LPUNKNOWN outer, DWORD context, const IID *iid, LPVOID *object)
{
    return CoCreateInstance(*clsid, outer, context, *iid, object);
}

// The files take their own buffers from the process heap, which the subset lacks (the system never
// calls it): here it is the C library's, so that the files run on.
HANDLE WINAPI GetProcessHeap(void);
LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID mem, SIZE_T bytes);
BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID mem);

// A wait for the thread's messages alone. The subset has one thread and nothing that posts from
// outside it, so no message can come while the wait would last but a timer falling due: the wait
// answers at once, input when the queue holds some of the kinds asked for, else its time out. A
// wait on handles is the subset's lack, reported as the other stubs are.
DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL all, DWORD ms, DWORD mask);
DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE *handles, DWORD ms, DWORD mask, DWORD flags);

// A lock of the files' own with one thread: taking and leaving it is nothing to do (as stubs, a
// check after them was counted against the lock).
struct _RTL_CRITICAL_SECTION;
void WINAPI InitializeCriticalSection(struct _RTL_CRITICAL_SECTION *cs);
void WINAPI DeleteCriticalSection(struct _RTL_CRITICAL_SECTION *cs);
void WINAPI EnterCriticalSection(struct _RTL_CRITICAL_SECTION *cs);
void WINAPI LeaveCriticalSection(struct _RTL_CRITICAL_SECTION *cs);

#include "zelk_missing.h"

// The wide forms of functions whose ANSI forms the subset has. The system is an ANSI build and
// never calls them, but the files check what they share with the ANSI forms through them (an
// object's description, a window's longs, a class of their own): here they are the ANSI forms,
// with the strings made narrow (a window or class made so is an ANSI one).
int WINAPI GetObjectW(HANDLE object, int size, LPVOID buffer);
LONG WINAPI GetWindowLongW(HWND hwnd, int index);
LONG WINAPI SetWindowLongW(HWND hwnd, int index, LONG value);
LONG_PTR WINAPI GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR WINAPI SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
ATOM WINAPI RegisterClassW(const WNDCLASSW *wc);
BOOL WINAPI UnregisterClassW(LPCWSTR name, HINSTANCE instance);
BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR name, WNDCLASSW *wc);
HWND WINAPI CreateWindowExW(DWORD exstyle, LPCWSTR class_name, LPCWSTR title, DWORD style, int x, int y, int cx,
                            int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

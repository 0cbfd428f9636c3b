// Calls handed NULL pointers, buffers too small for what they write, or addresses no program can
// own: each refuses with the answer and error Windows gives, writes nothing past what it may, and
// the process goes on.
#include "wnd_log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The objects the calls are made on, made afresh for each case.
struct Objects {
    HPEN hpen = nullptr;       // a cosmetic LOGPEN pen
    HPEN hpenDashes = nullptr; // an EXTLOGPEN pen with two dash lengths
    HBITMAP hbm = nullptr;     // a device bitmap
    HBITMAP hdib = nullptr;    // a DIB section
    HFONT hfont = nullptr;
    HBRUSH hbr = nullptr;
    HPALETTE hpal = nullptr;
    HDC hdc = nullptr;         // a memory DC holding a 32-bit bitmap
    HBITMAP hbmTarget = nullptr;
    HWND hwnd = nullptr;
    BITMAPINFO bmi = {};       // a 2 x 2 bottom-up 32-bit DIB
    DWORD adwBits[4] = {};
};

constexpr DWORD kUnset = 0xdeadbeef;   // the last error as the test left it
constexpr int kAny = INT_MIN;          // an answer not looked at: the call only has to return
constexpr size_t kGuarded = 256;       // the buffer each call is given (or not)
BYTE* const kUnmapped = reinterpret_cast<BYTE*>(uintptr_t(16));
// An address no program can own (the last page of the address space) and a buffer it cannot
// write (its constants).
BYTE* const kWild = reinterpret_cast<BYTE*>(~uintptr_t(0) - 0xFFF);
const BYTE kConstants[kGuarded] = {1};
BYTE* const kReadOnly = const_cast<BYTE*>(kConstants);

struct Case {
    const char* pszName;
    int nAnswer;
    DWORD dwError;
    size_t cbWritten;   // the bytes of the buffer the call may change; the rest must stay
    std::function<int(Objects&, BYTE*)> call;
};

const Case kCases[] = {
    // GetObjectA: a NULL buffer asks for the size; a short one gets nothing where the structure
    // is given whole (pens, bitmaps) and what fits of the others.
    {"GetObjectA pen, NULL buffer", int(sizeof(LOGPEN)), kUnset, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hpen, 0, nullptr); }},
    {"GetObjectA pen, one byte short", 0, kUnset, 0,
     [](Objects& o, BYTE* p) { return GetObjectA(o.hpen, sizeof(LOGPEN) - 1, p); }},
    {"GetObjectA pen, no bytes", 0, kUnset, 0, [](Objects& o, BYTE* p) { return GetObjectA(o.hpen, 0, p); }},
    {"GetObjectA pen, a negative size", 0, kUnset, 0, [](Objects& o, BYTE* p) { return GetObjectA(o.hpen, -1, p); }},
    {"GetObjectA pen, unmapped buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hpen, sizeof(LOGPEN), kUnmapped); }},
    {"GetObjectA dashed pen, room for one dash of two", 0, kUnset, 0,
     [](Objects& o, BYTE* p) { return GetObjectA(o.hpenDashes, offsetof(EXTLOGPEN, elpStyleEntry[1]), p); }},
    {"GetObjectA bitmap, one byte short", 0, kUnset, 0,
     [](Objects& o, BYTE* p) { return GetObjectA(o.hbm, sizeof(BITMAP) - 1, p); }},
    {"GetObjectA bitmap, unmapped buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hbm, sizeof(BITMAP), kUnmapped); }},
    {"GetObjectA DIB section, short of a DIBSECTION", int(sizeof(BITMAP)), kUnset, sizeof(BITMAP),
     [](Objects& o, BYTE* p) { return GetObjectA(o.hdib, sizeof(DIBSECTION) - 1, p); }},
    {"GetObjectA DIB section, unmapped buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hdib, sizeof(DIBSECTION), kUnmapped); }},
    {"GetObjectA font, ten bytes", 10, kUnset, 10, [](Objects& o, BYTE* p) { return GetObjectA(o.hfont, 10, p); }},
    {"GetObjectA font, a negative size", 0, kUnset, 0, [](Objects& o, BYTE* p) { return GetObjectA(o.hfont, -1, p); }},
    {"GetObjectA font, unmapped buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hfont, sizeof(LOGFONTA), kUnmapped); }},
    {"GetObjectA brush, four bytes", 4, kUnset, 4, [](Objects& o, BYTE* p) { return GetObjectA(o.hbr, 4, p); }},
    {"GetObjectA brush, unmapped buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hbr, sizeof(LOGBRUSH), kUnmapped); }},
    {"GetObjectA palette, three bytes", 2, kUnset, 2, [](Objects& o, BYTE* p) { return GetObjectA(o.hpal, 3, p); }},
    {"GetObjectA no object", 0, kUnset, 0, [](Objects&, BYTE* p) { return GetObjectA(nullptr, 4, p); }},
    // A wild buffer or a read-only one is refused too, whatever the object, and nothing written.
    {"GetObjectA pen, wild buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hpen, sizeof(LOGPEN), kWild); }},
    {"GetObjectA dashed pen, wild buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hpenDashes, kGuarded, kWild); }},
    {"GetObjectA bitmap, wild buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hbm, sizeof(BITMAP), kWild); }},
    {"GetObjectA DIB section, wild buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hdib, sizeof(DIBSECTION), kWild); }},
    {"GetObjectA font, wild buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hfont, sizeof(LOGFONTA), kWild); }},
    {"GetObjectA brush, wild buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hbr, sizeof(LOGBRUSH), kWild); }},
    {"GetObjectA palette, wild buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hpal, sizeof(WORD), kWild); }},
    {"GetObjectA font, read-only buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hfont, sizeof(LOGFONTA), kReadOnly); }},
    {"GetObjectA pen, read-only buffer", 0, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hpen, sizeof(LOGPEN), kReadOnly); }},
    {"GetObjectA font, wild buffer given no room", 0, kUnset, 0,
     [](Objects& o, BYTE*) { return GetObjectA(o.hfont, 0, kWild); }},
    // SetDIBitsToDevice: no DC, no header or one too short to be any, no bits, no lines.
    {"SetDIBitsToDevice NULL DC", 0, ERROR_INVALID_HANDLE, 0,
     [](Objects& o, BYTE*) { return SetDIBitsToDevice(nullptr, 0, 0, 2, 2, 0, 0, 0, 2, o.adwBits, &o.bmi, 0); }},
    {"SetDIBitsToDevice NULL header", 0, ERROR_INVALID_PARAMETER, 0,
     [](Objects& o, BYTE*) { return SetDIBitsToDevice(o.hdc, 0, 0, 2, 2, 0, 0, 0, 2, o.adwBits, nullptr, 0); }},
    {"SetDIBitsToDevice header size 0", 0, ERROR_INVALID_PARAMETER, 0,
     [](Objects& o, BYTE*) {
         o.bmi.bmiHeader.biSize = 0;
         return SetDIBitsToDevice(o.hdc, 0, 0, 2, 2, 0, 0, 0, 2, o.adwBits, &o.bmi, 0);
     }},
    {"SetDIBitsToDevice header size 11", 0, ERROR_INVALID_PARAMETER, 0,
     [](Objects& o, BYTE*) {
         o.bmi.bmiHeader.biSize = 11;
         return SetDIBitsToDevice(o.hdc, 0, 0, 2, 2, 0, 0, 0, 2, o.adwBits, &o.bmi, 0);
     }},
    {"SetDIBitsToDevice header size 39", 0, ERROR_INVALID_PARAMETER, 0,
     [](Objects& o, BYTE*) {
         o.bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER) - 1;
         return SetDIBitsToDevice(o.hdc, 0, 0, 2, 2, 0, 0, 0, 2, o.adwBits, &o.bmi, 0);
     }},
    {"SetDIBitsToDevice NULL bits", 0, kUnset, 0,
     [](Objects& o, BYTE*) { return SetDIBitsToDevice(o.hdc, 0, 0, 2, 2, 0, 0, 0, 2, nullptr, &o.bmi, 0); }},
    {"SetDIBitsToDevice no lines", 0, kUnset, 0,
     [](Objects& o, BYTE*) { return SetDIBitsToDevice(o.hdc, 0, 0, 2, 2, 0, 0, 0, 0, o.adwBits, &o.bmi, 0); }},
    {"SetDIBitsToDevice at the far ends of the coordinates", kAny, kUnset, 0,
     [](Objects& o, BYTE*) {
         return SetDIBitsToDevice(o.hdc, INT_MAX, INT_MAX, ~0u, ~0u, INT_MIN, INT_MIN, 0, 2, o.adwBits, &o.bmi, 0);
     }},
    {"SetDIBitsToDevice source far past the DIB", kAny, kUnset, 0,
     [](Objects& o, BYTE*) {
         return SetDIBitsToDevice(o.hdc, 0, 0, 2, 2, INT_MAX, INT_MAX, 0, 2, o.adwBits, &o.bmi, 0);
     }},
    // ScrollWindowEx: every pointer may be NULL; the update region must be one to be written.
    {"ScrollWindowEx NULL window", ERROR, ERROR_INVALID_WINDOW_HANDLE, 0,
     [](Objects&, BYTE*) { return ScrollWindowEx(nullptr, 1, 1, nullptr, nullptr, nullptr, nullptr, 0); }},
    {"ScrollWindowEx every pointer NULL", kAny, kUnset, 0,
     [](Objects& o, BYTE*) {
         return ScrollWindowEx(o.hwnd, 1, 1, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
     }},
    {"ScrollWindowEx a pen for the update region", kAny, kUnset, sizeof(RECT),
     [](Objects& o, BYTE* p) {
         return ScrollWindowEx(o.hwnd, 1, 1, nullptr, nullptr, reinterpret_cast<HRGN>(o.hpen), reinterpret_cast<RECT*>(p), 0);
     }},
    {"ScrollWindowEx at the far ends of the offsets", kAny, kUnset, sizeof(RECT),
     [](Objects& o, BYTE* p) {
         return ScrollWindowEx(o.hwnd, INT_MAX, INT_MIN, nullptr, nullptr, nullptr, reinterpret_cast<RECT*>(p), SW_INVALIDATE);
     }},
    // A rectangle it cannot read, or one it cannot write for the answer: ERROR before anything
    // scrolls.
    {"ScrollWindowEx update rectangle at 1", ERROR, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) {
         ValidateRect(o.hwnd, nullptr);
         int n = ScrollWindowEx(o.hwnd, 1, 1, nullptr, nullptr, nullptr, reinterpret_cast<RECT*>(1), SW_INVALIDATE);
         EXPECT_FALSE(GetUpdateRect(o.hwnd, nullptr, FALSE)) << "nothing scrolled, nothing invalidated";
         return n;
     }},
    {"ScrollWindowEx wild update rectangle", ERROR, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) {
         return ScrollWindowEx(o.hwnd, 1, 1, nullptr, nullptr, nullptr, reinterpret_cast<RECT*>(kWild), SW_INVALIDATE);
     }},
    {"ScrollWindowEx read-only update rectangle", ERROR, ERROR_NOACCESS, 0,
     [](Objects& o, BYTE*) {
         return ScrollWindowEx(o.hwnd, 1, 1, nullptr, nullptr, nullptr, reinterpret_cast<RECT*>(kReadOnly), 0);
     }},
    {"ScrollWindowEx wild scroll rectangle", ERROR, ERROR_NOACCESS, sizeof(RECT),
     [](Objects& o, BYTE* p) {
         return ScrollWindowEx(o.hwnd, 1, 1, reinterpret_cast<RECT*>(kWild), nullptr, nullptr, reinterpret_cast<RECT*>(p), 0);
     }},
    {"ScrollWindowEx clip rectangle at 1", ERROR, ERROR_NOACCESS, sizeof(RECT),
     [](Objects& o, BYTE* p) {
         return ScrollWindowEx(o.hwnd, 1, 1, nullptr, reinterpret_cast<RECT*>(1), nullptr, reinterpret_cast<RECT*>(p), 0);
     }},
    {"ScrollWindowEx read-only scroll and clip rectangles", kAny, kUnset, sizeof(RECT),
     [](Objects& o, BYTE* p) {
         return ScrollWindowEx(o.hwnd, 1, 1, reinterpret_cast<const RECT*>(kReadOnly), reinterpret_cast<const RECT*>(kReadOnly),
                               nullptr, reinterpret_cast<RECT*>(p), 0);
     }},
    {"ScrollWindowEx an inverted rectangle", NULLREGION, kUnset, sizeof(RECT),
     [](Objects& o, BYTE* p) {
         const RECT rc = {30, 30, 0, 0};
         return ScrollWindowEx(o.hwnd, 1, 1, &rc, &rc, nullptr, reinterpret_cast<RECT*>(p), 0);
     }},
};

Objects MakeObjects()
{
    Objects o;
    o.hpen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    const LOGBRUSH lb = {BS_SOLID, RGB(1, 2, 3), 0};
    const DWORD adwDashes[2] = {3, 4};
    o.hpenDashes = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &lb, 2, adwDashes);
    o.hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    o.bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pv = nullptr;
    o.hdib = CreateDIBSection(nullptr, &o.bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
    LOGFONTA lf = {};
    lf.lfHeight = -12;
    o.hfont = CreateFontIndirectA(&lf);
    o.hbr = CreateSolidBrush(RGB(1, 2, 3));
    o.hpal = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    o.hdc = CreateCompatibleDC(nullptr);
    o.hbmTarget = CreateBitmap(8, 8, 1, 32, nullptr);
    SelectObject(o.hdc, o.hbmTarget);
    o.hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    return o;
}

void FreeObjects(const Objects& o)
{
    DestroyWindow(o.hwnd);
    DeleteDC(o.hdc);
    for (HGDIOBJ h : {HGDIOBJ(o.hbmTarget), HGDIOBJ(o.hpen), HGDIOBJ(o.hpenDashes), HGDIOBJ(o.hbm), HGDIOBJ(o.hdib),
                      HGDIOBJ(o.hfont), HGDIOBJ(o.hbr)})
        DeleteObject(h);
}

TEST(Refusals, BadPointersAndShortBuffersAreRefusedAsWindowsRefusesThem)
{
    RegisterLogClass();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        Objects o = MakeObjects();
        ASSERT_NE(nullptr, o.hpenDashes);
        ASSERT_NE(nullptr, o.hdib);
        ASSERT_NE(nullptr, o.hwnd);
        std::vector<BYTE> buf(kGuarded, 0xA5);
        SetLastError(kUnset);
        const int nAnswer = c.call(o, buf.data());
        const DWORD dwError = GetLastError();
        if (c.nAnswer != kAny) {
            EXPECT_EQ(c.nAnswer, nAnswer);
        }
        EXPECT_EQ(c.dwError, dwError);
        size_t nChanged = 0;
        for (size_t i = c.cbWritten; i < buf.size(); ++i)
            nChanged += buf[i] != 0xA5;
        EXPECT_EQ(0u, nChanged) << "bytes written past the " << c.cbWritten << " the call may write";
        FreeObjects(o);
    }
}

} // namespace

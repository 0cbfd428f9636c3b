// ctltest.h - shared by the control tests: the generated fonts behind the global font manager,
// a message pump that goes through PreTranslateMessage as the framework's loop does, solid and
// animated skin images, and the comparison of drawn controls with golden pictures.
//
// The golden pictures live in golden/ beside the tests. To make them again on purpose, run the
// tests with ZELK_UPDATE_GOLDEN=1: each comparison then writes its picture instead of reading
// it. Look at the new files before committing them.
#pragma once
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <png.h>
#include "ccfntman.h"
#include "ccimage.h"
#include "ccsprlng.h"
#include "ccsprmm.h"
#include "../../support/ink.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

inline CCFontManager* TestFonts()
{
    static CCFontManager* pManager = nullptr;
    if (!pManager) {
        std::string str = std::string("Z:") + ZELK_BUILD_DIR + "/fonts";
        for (char& ch : str)
            if (ch == '/')
                ch = '\\';
        pManager = new CCFontManager(str.c_str(), str.c_str());
        g_pFontManager = pManager;
    }
    return pManager;
}

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxPreTranslateMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

inline void Tick(DWORD dwMs)
{
    host::AdvanceClock(dwMs);
    Pump();
}

// One colour over the whole image.
inline void FillImage(CCImage& img, int cx, int cy, COLORREF clr)
{
    if (!img.IsValid())
        img.Create(cx, cy, 24, 0);
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            img.SetPixelColor(x, y, clr);
    img.bLoaded = TRUE;
}

// A skin face: a rounded bevel of one colour, lighter at the top, with a darker edge.
inline void BevelImage(CCImage& img, int cx, int cy, COLORREF clr)
{
    img.Create(cx, cy, 24, 0);
    auto Shade = [&](int d) {
        auto c = [&](int v) { v += d; return (BYTE)(v < 0 ? 0 : v > 255 ? 255 : v); };
        return RGB(c(GetRValue(clr)), c(GetGValue(clr)), c(GetBValue(clr)));
    };
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++) {
            bool bEdge = x == 0 || y == 0 || x == cx - 1 || y == cy - 1;
            bool bCorner = (x == 0 || x == cx - 1) && (y == 0 || y == cy - 1);
            COLORREF c = bCorner ? RGB(236, 233, 216)
                       : bEdge ? Shade(-70) : y < cy / 2 ? Shade(35 - y) : Shade(-y / 2);
            img.SetPixelColor(x, cy - 1 - y, c);   // the image's rows run bottom up
        }
    img.bLoaded = TRUE;
}

// An image that animates through frames of distinct colours. Frames count from 1, so a
// rewound image answers a non-zero current frame as animating images do; it is done when asked
// to go past its last frame, which has then been shown for one step.
class AnimImage : public CCImage {
public:
    AnimImage(int cx, int cy, std::vector<COLORREF> frames) : cx(cx), cy(cy), aFrames(frames)
    {
        Rewind();
    }
    short GetFrameCount() override { return (short)aFrames.size(); }
    int   GetCurrentFrame() override { return nFrame; }
    BOOL  IsAnimationDone() override { return bDone; }
    void  Rewind() override { bDone = FALSE; Show(1); }
    int   Animate(DWORD) override
    {
        if (nFrame < (int)aFrames.size())
            Show(nFrame + 1);
        else
            bDone = TRUE;
        return nFrame;
    }
    COLORREF Colour() const { return aFrames[nFrame - 1]; }

private:
    void Show(int n)
    {
        nFrame = n;
        FillImage(*this, cx, cy, aFrames[n - 1]);
    }
    int cx, cy;
    std::vector<COLORREF> aFrames;
    int nFrame = 1;
    BOOL bDone = FALSE;
};

// The client area of a window as pixels.
inline host::Pixels ReadClient(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetClientRect(&rc);
    host::Pixels px;
    px.cx = rc.Width();
    px.cy = rc.Height();
    HDC hdc = ::GetDC(pWnd->m_hWnd);
    for (int y = 0; y < px.cy; y++)
        for (int x = 0; x < px.cx; x++) {
            COLORREF cr = GetPixel(hdc, x, y);
            px.aPixels.push_back((uint32_t(GetRValue(cr)) << 16) | (uint32_t(GetGValue(cr)) << 8)
                                 | GetBValue(cr));
        }
    ::ReleaseDC(pWnd->m_hWnd, hdc);
    return px;
}

// The pixels of one colour in a window, cut to their bounding box: one string per row.
inline std::vector<std::string> Ink(CWnd* pWnd, COLORREF clr)
{
    host::Pixels px = ReadClient(pWnd);
    return InkRows(px.cx, px.cy, [&](int x, int y) { return px.At(x, y) == clr; });
}

inline bool ReadPng(const std::string& strPath, host::Pixels* pOut)
{
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, strPath.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buf(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr))
        return false;
    pOut->cx = (int)image.width;
    pOut->cy = (int)image.height;
    pOut->aPixels.clear();
    for (size_t i = 0; i + 2 < buf.size(); i += 3)
        pOut->aPixels.push_back((uint32_t(buf[i]) << 16) | (uint32_t(buf[i + 1]) << 8) | buf[i + 2]);
    return true;
}

// Pixels against golden/<name>.png beside the test, pixel for pixel.
inline void ExpectGoldenPixels(const host::Pixels& now, const char* pszName)
{
    std::string strPath = std::string(ZELK_TEST_DIR) + "/golden/" + pszName + ".png";
    if (getenv("ZELK_UPDATE_GOLDEN")) {
        ASSERT_TRUE(host::WritePng(strPath.c_str(), now)) << strPath;
        return;
    }
    host::Pixels want;
    ASSERT_TRUE(ReadPng(strPath, &want)) << "no golden picture " << strPath;
    ASSERT_EQ(want.cx, now.cx);
    ASSERT_EQ(want.cy, now.cy);
    int nDiffer = 0, nFirst = -1;
    for (size_t i = 0; i < now.aPixels.size(); i++)
        if (now.aPixels[i] != want.aPixels[i] && nDiffer++ == 0)
            nFirst = (int)i;
    EXPECT_EQ(0, nDiffer) << pszName << ": first difference at (" << nFirst % now.cx << ", "
                          << nFirst / now.cx << ")";
}

// The window's client area against golden/<name>.png.
inline void ExpectGolden(CWnd* pWnd, const char* pszName)
{
    ExpectGoldenPixels(ReadClient(pWnd), pszName);
}

// A visible top-level window to hold the controls under test.
class HostWindow : public CWnd {
public:
    HostWindow(int cx = 400, int cy = 300)
    {
        CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, NULL, NULL);
    }
    ~HostWindow() override { DestroyWindow(); }
};

// The window that golden pictures are taken of: a plain face, filled once (its class erases
// nothing), away from the other windows of the tests.
class Board : public CWnd {
public:
    Board(int cx, int cy)
    {
        CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 560, 420, cx, cy, NULL, NULL);
        Fill();
    }
    ~Board() override { DestroyWindow(); }
    void Fill()
    {
        CClientDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(236, 233, 216));
    }
};

// Texts of the library's font encoding, as labels store them (reading order) and as buttons
// and key labels draw them (left to right).
#define RTL_INSTALL     "\x9F\x64\x31"           // noon, sad, beh
#define RTL_INSTALL_LTR "\x31\x64\x9F"
#define RTL_NEXT        "\x33\x74\xA9\xA4"       // beh, ain, dal, yeh
#define RTL_NEXT_LTR    "\xA4\xA9\x74\x33"
#define RTL_YES_LTR     "\xA1\x86\x33"           // beh, lam, heh
#define RTL_NO_LTR      "\xAD\xA6\x58"           // khah, yeh, reh
#define RTL_HELP_LTR    "\x7E\x9A\x7F"           // kaf, meem, kaf

// The process's language for the controls that draw in it, for one scope.
class ScopedLanguage : public CCSuperLang {
public:
    explicit ScopedLanguage(int nLanguage) : CCSuperLang(NULL), pOld(g_pSuperLang)
    {
        SetLang(nLanguage);
        g_pSuperLang = this;
    }
    ~ScopedLanguage() override { g_pSuperLang = pOld; }
    void OnLang0() override {}
    void OnLang1() override {}
    void OnLang2() override {}

private:
    CCSuperLang* pOld;
};

// A media player that notes the requests made of it; bOk = 0 makes them all fail.
class TestPlayer : public CCSuperMM {
public:
    explicit TestPlayer(LPCSTR lpszInput = NULL) : CCSuperMM(lpszInput, 0) {}
    char* ErrorText(DWORD) override { return (char*)"device error"; }
    DWORD LastError() override { return 42; }
    DWORD DoValue1(int) override { return bOk; }
    DWORD DoValue2(int) override { return bOk; }
    BOOL  CheckResult(DWORD dw) override { return dw != 0; }
    DWORD DoAttach() override { calls += "attach "; return bOk; }
    DWORD DoPause() override { return bOk; }
    DWORD DoSpare1(int) override { return 0; }
    DWORD DoResume() override { calls += "resume "; return bOk; }
    DWORD DoSeek(int) override { calls += "seek "; return bOk; }
    DWORD DoPlay(int n) override { calls += "play" + std::to_string(n) + " "; return bOk; }
    // As the button needs it: a stopped input is ready to play again.
    DWORD DoStop() override
    {
        calls += "stop ";
        if (bOk)
            nState = kStopped;
        return bOk;
    }
    DWORD DoSpare2(int) override { return 0; }
    DWORD DoSpare3(int) override { return 0; }
    DWORD DoSpare4(int) override { return 0; }
    DWORD DoSpare5(int) override { return 0; }
    DWORD DoSpare6(int) override { return 0; }
    DWORD DoSpare7(int) override { return 0; }
    DWORD bOk = 1;
    std::string calls;
};

// Screen point of a client point of a window.
inline CPoint OnScreen(CWnd* pWnd, int x, int y)
{
    CPoint pt(x, y);
    pWnd->ClientToScreen(&pt);
    return pt;
}

// The demonstration of what is built: one dialog showing a Persian sentence in the library's
// bitmap fonts (code page 1256 -> text encoding -> display glyphs, drawn right to left), an
// English line, an image decoded by the image library, and standard controls. It shows in an
// SDL2 window when a display is present and ends when the window is closed; headless it writes a
// screenshot of its client area beside the program and ends, unless a script drives the run.
#include <afxwin.h>
#include <afxcmn.h>
// The headless run and its screenshot belong to the platform this is built on; on Windows there
// is always a screen.
#if defined(__has_include)
#if __has_include(<host.h>)
#include <host.h>
#define ZELK_HOST 1
#endif
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ccbmp.h"
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccsprlng.h"
#include "resource.h"

namespace {

// "Welcome to the demonstration program", in code page 1256.
const char kSentence1256[] = "\xC8\xE5 \xC8\xD1\xE4\xC7\xE3\xE5 \xE4\xE3\xC7\xED\xD4\xED "
                             "\xCE\xE6\xD4 \xC2\xE3\xCF\xED\xCF";
const char kEnglish[] = "Welcome to the demonstration program";

// Fonts of the library's tables: a large right-to-left face and an English one.
const int kRtlFont = 8;
const int kEnglishFont = 16;
const int kEnglishLang = 2;

// Where the painted things go, in client coordinates (the test looks there too).
const COLORREF kTextColor = RGB(20, 40, 140);
const COLORREF kBackColor = RGB(250, 248, 240);
const CRect kPaintArea(0, 0, 784, 450);
const int kRtlTop = 24;
const int kEnglishTop = 100;
const CPoint kImageAt(24, 170);
const CRect kStretchArea(260, 170, 260 + 384, 170 + 256);

const COLORREF kQuadrants[4] = {RGB(230, 60, 50), RGB(40, 150, 80), RGB(40, 90, 210), RGB(250, 190, 30)};
const int kImageCx = 192, kImageCy = 128;
const UINT_PTR kCaptureTimer = 1;

// The language switch: language 1 shapes the digits and picks the fonts the Persian way.
class CDemoLang : public CCSuperLang {
public:
    CDemoLang() : CCSuperLang(NULL), m_nRtlLang(1) {}
    void OnLang0() override { m_nRtlLang = 0; }
    void OnLang1() override { m_nRtlLang = 1; }
    void OnLang2() override {}   // the English line is always drawn in English
    int m_nRtlLang;              // language of the right-to-left line
};

int RtlLang() { return static_cast<CDemoLang*>(g_pSuperLang)->m_nRtlLang; }

// A 24-bit BMP of four coloured quadrants with a grey diagonal, for the image library to read.
// Every run writes it beside the program, and runs may overlap: it is written whole into a file of
// its own in that folder and then moved over the old one, so a run reading it never sees another
// run's half-written file.
BOOL WriteDemoBmp(LPCSTR lpszPath)
{
    int nStride = (kImageCx * 3 + 3) & ~3;
    BITMAPFILEHEADER bf = {};
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof(bi);
    bi.biWidth = kImageCx;
    bi.biHeight = kImageCy;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    bi.biSizeImage = nStride * kImageCy;
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof(bf) + sizeof(bi);
    bf.bfSize = bf.bfOffBits + bi.biSizeImage;
    CString strDir = lpszPath;
    strDir = strDir.Left(strDir.ReverseFind('\\') + 1);
    char achSide[MAX_PATH];
    if (!GetTempFileName(strDir, "zdm", 0, achSide))
        return FALSE;
    FILE* f = fopen(achSide, "wb");
    if (!f) {
        DeleteFile(achSide);
        return FALSE;
    }
    bool bWritten = fwrite(&bf, sizeof(bf), 1, f) == 1 && fwrite(&bi, sizeof(bi), 1, f) == 1;
    BYTE* pRow = new BYTE[nStride];
    memset(pRow, 0, nStride);
    for (int y = kImageCy - 1; y >= 0 && bWritten; y--) {   // bottom row first
        for (int x = 0; x < kImageCx; x++) {
            COLORREF cr = kQuadrants[(y >= kImageCy / 2) * 2 + (x >= kImageCx / 2)];
            if (abs(x * kImageCy - y * kImageCx) < 2 * kImageCx)
                cr = RGB(90, 90, 90);
            pRow[x * 3] = GetBValue(cr);
            pRow[x * 3 + 1] = GetGValue(cr);
            pRow[x * 3 + 2] = GetRValue(cr);
        }
        bWritten = fwrite(pRow, nStride, 1, f) == 1;
    }
    delete[] pRow;
    bWritten = fclose(f) == 0 && bWritten;
    if (!bWritten || !MoveFileEx(achSide, lpszPath, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(achSide);
        return FALSE;
    }
    return TRUE;
}

class CDemoDlg : public CDialog {
public:
    CDemoDlg(LPCSTR lpszImage, LPCSTR lpszShot)
        : CDialog(IDD_DEMO), m_image(lpszImage, 0, 0, TRUE), m_strShot(lpszShot) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_scroll.SubclassDlgItem(IDC_SCROLL, this);
        m_scroll.SetScrollRange(0, 100, FALSE);
        m_scroll.SetScrollPos(60);
        m_progress.SubclassDlgItem(IDC_PROGRESS, this);
        m_progress.SetRange(0, 100);
        m_progress.SetPos(60);
        // The Persian sentence: code page 1256 to the library text encoding, then to glyphs.
        char achText[256];
        g_Convert.Convert(kSentence1256, achText, 1, 0, 0, 0, sizeof(achText));
        g_Convert.Convert(achText, m_achGlyphs, 52, RtlLang(), 0, 0, sizeof(m_achGlyphs));
        if (!m_strShot.IsEmpty())
            SetTimer(kCaptureTimer, 200, NULL);
        return TRUE;
    }

    // Glyphs in reading order, the first at the right edge, each placed left of the one before.
    void DrawRightToLeft(CDC& dc, int xRight, int y, int nFont, int nLang)
    {
        CCFontInfo info;
        if (!g_pFontManager->GetFont(nFont, &info, false, nLang))
            return;
        CFont* pOld = dc.SelectObject(info.pFont);
        int x = xRight;
        for (const char* p = m_achGlyphs; *p; p++) {
            BYTE by = (BYTE)*p;
            int nAdvance = g_pFontManager->IsNonSpacingCode(by, nFont, nLang)
                               ? 0
                               : info.pCharWidths[by] - info.nOverhangA - info.nOverhangB;
            x -= nAdvance;
            dc.TextOut(x, y, (LPCSTR)p, 1);
        }
        dc.SelectObject(pOld);
    }

    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        dc.FillSolidRect(&kPaintArea, kBackColor);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kTextColor);
        int nLang = RtlLang();
        int nWidth = g_pFontManager->GetTextWidth(m_achGlyphs, kRtlFont, nLang);
        DrawRightToLeft(dc, (kPaintArea.Width() + nWidth) / 2, kRtlTop, kRtlFont, nLang);

        CCFontInfo info;
        if (g_pFontManager->GetFont(kEnglishFont, &info, false, kEnglishLang)) {
            CFont* pOld = dc.SelectObject(info.pFont);
            int nEnglish = g_pFontManager->GetTextWidth(kEnglish, kEnglishFont, kEnglishLang);
            dc.TextOut((kPaintArea.Width() - nEnglish) / 2, kEnglishTop, kEnglish);
            dc.SelectObject(pOld);
        }
        m_image.Draw(dc.GetSafeHdc(), (short)kImageAt.x, (short)kImageAt.y, 0, 0, 0, 0, SRCCOPY, 0);
        m_image.StretchDraw(dc.GetSafeHdc(), (short)kStretchArea.left, (short)kStretchArea.top,
                            (short)kStretchArea.Width(), (short)kStretchArea.Height(), 0, 0,
                            (short)m_image.GetWidth(), (short)m_image.GetHeight(), SRCCOPY, 0);
    }

    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        int n = m_scroll.GetScrollPos();
        switch (nSBCode) {
        case SB_LINELEFT: n -= 1; break;
        case SB_LINERIGHT: n += 1; break;
        case SB_PAGELEFT: n -= 10; break;
        case SB_PAGERIGHT: n += 10; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: n = (int)nPos; break;
        default: return;
        }
        n = n < 0 ? 0 : n > 100 ? 100 : n;
        m_scroll.SetScrollPos(n);
        m_progress.SetPos(n);
    }

    // Headless: everything is painted before a timer comes due; keep the client area and end.
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != kCaptureTimer)
            return;
#ifdef ZELK_HOST
        KillTimer(kCaptureTimer);
        UpdateWindow();
        CRect rc;
        GetClientRect(&rc);
        ClientToScreen(&rc);
        host::Pixels screen, shot;
        if (host::ReadDisplay(&screen)) {
            shot.cx = rc.Width();
            shot.cy = rc.Height();
            for (int y = rc.top; y < rc.bottom; y++)
                for (int x = rc.left; x < rc.right; x++)
                    shot.aPixels.push_back(screen.aPixels[(size_t)y * screen.cx + x]);
        }
        m_bShotWritten = !shot.aPixels.empty() && host::WritePng(m_strShot, shot);
#endif
        EndDialog(m_bShotWritten ? IDOK : IDABORT);
    }

    DECLARE_MESSAGE_MAP()

public:
    BOOL m_bShotWritten = FALSE;

private:
    CCBmp m_image;
    CString m_strShot;
    CScrollBar m_scroll;
    CProgressCtrl m_progress;
    char m_achGlyphs[1024] = {};
};

BEGIN_MESSAGE_MAP(CDemoDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("Zelk demonstration") {}

    BOOL InitInstance() override
    {
        // Files beside the program: the fonts are in the build's "fonts" folder next to "demo".
        char achModule[MAX_PATH];
        GetModuleFileName(NULL, achModule, MAX_PATH);
        CString strBase = achModule;
        CString strDir = strBase.Left(strBase.ReverseFind('\\'));
        CString strFonts = strDir.Left(strDir.ReverseFind('\\')) + "\\fonts";
        if (strBase.Right(4).CompareNoCase(".exe") == 0)
            strBase = strBase.Left(strBase.GetLength() - 4);
        CString strImage = strBase + ".bmp", strShot = strBase + ".png";
        if (!WriteDemoBmp(strImage)) {
            fprintf(stderr, "zelk-demo: cannot write %s\n", (LPCSTR)strImage);
            m_nExit = 1;
            return FALSE;
        }

        // A launcher's choice, not the program's: show on the host's display when there is one.
#ifdef ZELK_HOST
        bool bShown = getenv("DISPLAY") && host::OpenDisplay(host::DisplayKind::Sdl);
#else
        bool bShown = true;
#endif
        // A scripted run takes its own screenshots and ends when the script says.
#ifdef ZELK_HOST
        bool bScripted = host::ScriptActive();
#else
        bool bScripted = false;
#endif
        CDemoLang lang;
        g_pSuperLang = &lang;
        lang.SetLang(1);
        CCFontManager fonts(strFonts, strFonts);
        g_pFontManager = &fonts;

        CDemoDlg dlg(strImage, bShown || bScripted ? "" : (LPCSTR)strShot);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = NULL;
        fonts.FreeAllFonts();
        fonts.RemoveFontFiles();
        g_pFontManager = NULL;
        g_pSuperLang = NULL;
        if (!bShown && !bScripted) {
            // The host's own path, as the person who ran the program typed it.
            CString strPath = strShot;
            if (strPath.Left(2) == "Z:")
                strPath = strPath.Mid(2);
            strPath.Replace('\\', '/');
            printf(dlg.m_bShotWritten ? "zelk-demo: headless, screenshot %s\n"
                                      : "zelk-demo: headless, no screenshot written to %s\n",
                   (LPCSTR)strPath);
            m_nExit = dlg.m_bShotWritten ? 0 : 1;
        }
        return FALSE;
    }

    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_nExit;
    }

private:
    int m_nExit = 0;
};

CDemoApp theApp;

} // namespace

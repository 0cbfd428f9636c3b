// viewtest.h - shared by the view's tests: the generated fonts behind the global font manager,
// host files under Windows names, and a hidden parent window.
#pragma once
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include "ccfntman.h"
#include "ccfsm.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// A host path as the emulated Windows sees it (drive Z: is the host's root).
inline std::string WinPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

// A host file name for a test's temporary file.
inline std::string HostTemp(const std::string& strName)
{
    return std::string(testing::TempDir()) + "zelkview_" + std::to_string(getpid()) + "_" + strName;
}

inline void WriteHostFile(const std::string& strPath, const std::string& bytes)
{
    FILE* f = fopen(strPath.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

inline std::string ReadHostFile(const std::string& strPath)
{
    std::string s;
    FILE* f = fopen(strPath.c_str(), "rb");
    if (!f)
        return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

// The one font manager of the test program, over the fonts the build generated.
inline CCFontManager* TestFonts()
{
    static CCFontManager* pManager = nullptr;
    if (!pManager) {
        std::string strFolder = WinPath(std::string(ZELK_BUILD_DIR) + "/fonts");
        pManager = new CCFontManager(strFolder.c_str(), strFolder.c_str());
        // The diacritics' placement data, as a program opens it before its first text.
        pManager->OpenErabFiles();
        g_pFontManager = pManager;
    }
    return pManager;
}

// The texts of the debug reports written since the last call.
inline std::vector<std::string> TakeReports()
{
    std::vector<std::string> v;
    for (const host::DebugRecord& r : host::DebugRecords())
        if (r.kind == host::DebugKind::Report || r.kind == host::DebugKind::Assert)
            v.push_back(r.text);
    host::ClearDebugRecords();
    return v;
}

inline bool Reported(const std::vector<std::string>& v, const std::string& strText)
{
    for (const std::string& s : v)
        if (s.find(strText) != std::string::npos)
            return true;
    return false;
}

inline std::string Bytes(std::initializer_list<int> l)
{
    std::string s;
    for (int n : l)
        s += (char)n;
    return s;
}

// A 32-bit picture in a memory device context, read pixel by pixel.
struct DibSurface {
    DibSurface(int cx, int cy) : nWidth(cx), nHeight(cy)
    {
        dc.CreateCompatibleDC(NULL);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        hbm = CreateDIBSection(dc.m_hDC, &bmi, DIB_RGB_COLORS, (void**)&pBits, NULL, 0);
        hOld = SelectObject(dc.m_hDC, hbm);
    }
    ~DibSurface()
    {
        SelectObject(dc.m_hDC, hOld);
        DeleteObject(hbm);
    }
    COLORREF At(int x, int y) const
    {
        DWORD d = pBits[y * nWidth + x];
        return RGB((d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF);
    }
    std::vector<DWORD> Pixels() const { return std::vector<DWORD>(pBits, pBits + nWidth * nHeight); }
    CDC      dc;
    HBITMAP  hbm;
    HGDIOBJ  hOld;
    DWORD*   pBits = nullptr;
    int      nWidth, nHeight;
};

// The same text with every plain character written as its three-digit escape: layout and
// drawing then take each character as a token of its own, the way they take characters after
// any code.
inline std::string Escaped(const std::string& s)
{
    CCFSM fsm;
    fsm.SetCurPtr(s.c_str());
    std::string out;
    for (;;) {
        const char* pStart = fsm.GetCurPtr();
        CCFSMToken tk;
        fsm.NextToken(&tk);
        if (*pStart == 0)
            return out;
        if (*pStart == '\\') {
            out.append(pStart, fsm.GetCurPtr());
        } else {
            char ach[8];
            snprintf(ach, sizeof(ach), "\\%03d", (BYTE)*pStart);
            out += ach;
        }
    }
}

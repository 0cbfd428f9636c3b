// benchwin.h - shared by the benchmarks that draw windows: host paths as Windows paths, the
// generated fonts behind the global font manager on the virtual clock, a parent window and a
// pump of the queued messages.
#pragma once
#include <afxwin.h>
#include <host.h>

#include "ccfntman.h"

#include <string>

inline std::string WinPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

inline void SetUpFonts()
{
    static bool bDone = false;
    if (bDone)
        return;
    bDone = true;
    host::UseVirtualClock();
    std::string strFolder = WinPath(std::string(ZELK_BUILD_DIR) + "/fonts");
    g_pFontManager = new CCFontManager(strFolder.c_str(), strFolder.c_str());
}

inline CWnd* Parent()
{
    static CWnd* pWnd = [] {
        CWnd* p = new CWnd;
        p->CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL);
        return p;
    }();
    return pWnd;
}

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

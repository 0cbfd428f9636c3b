// shelltest.h - a fresh machine per test with a small tree on C:, and the check at the end that
// every shell object was released once and the shell allocator has nothing outstanding.
#pragma once
#include <gtest/gtest.h>
#include <host.h>
#include <afxwin.h>
#include <shlobj.h>

#include <string>
#include <vector>

class ShellFixture : public testing::Test {
protected:
    void SetUp() override
    {
        host::SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
        host::UseVirtualClock();
    }
    void TearDown() override
    {
        host::ShellCounts counts = host::ShellObjectCounts();
        EXPECT_EQ(0, counts.nObjects) << "shell objects still held";
        EXPECT_EQ(0, counts.nAllocatorRefs) << "allocator references still held";
        EXPECT_EQ(0, counts.nBlocks) << "allocator blocks not freed";
        host::SetFailureHandler(nullptr);
    }

    static void MakeFile(const char* pszPath, const char* pszText = "x")
    {
        HANDLE h = CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << pszPath;
        DWORD dw = 0;
        WriteFile(h, pszText, (DWORD)strlen(pszText), &dw, nullptr);
        CloseHandle(h);
    }
    static void MakeDirs(std::initializer_list<const char*> dirs)
    {
        for (const char* d : dirs)
            ASSERT_TRUE(CreateDirectoryA(d, nullptr)) << d;
    }
    static void MakeFiles(std::initializer_list<const char*> files)
    {
        for (const char* f : files)
            MakeFile(f);
    }
    static bool Exists(const char* pszPath) { return GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES; }

    // An absolute list from the desktop's parsing, from the shell allocator.
    static LPITEMIDLIST Parse(const char* pszPath)
    {
        IShellFolder* pDesktop = nullptr;
        SHGetDesktopFolder(&pDesktop);
        WCHAR wsz[MAX_PATH * 2];
        MultiByteToWideChar(CP_ACP, 0, pszPath, -1, wsz, MAX_PATH * 2);
        LPITEMIDLIST pidl = nullptr;
        HRESULT hr = pDesktop->ParseDisplayName(nullptr, nullptr, wsz, nullptr, &pidl, nullptr);
        pDesktop->Release();
        EXPECT_EQ(S_OK, hr) << "parsing " << pszPath;
        return pidl;
    }
    static void Free(void* pv) { CoTaskMemFree(pv); }

    host::TemporaryRoot m_root;
};

// A top-level window that hosts the controls under test and notes the file list's events.
class ShellHostWindow : public CWnd {
public:
    ShellHostWindow()
    {
        CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL);
    }
    ~ShellHostWindow() override { DestroyWindow(); }
    std::vector<int> anEvents;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x297)   // the file list's event message
            anEvents.push_back((int)wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

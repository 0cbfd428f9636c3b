// setup_test.h - what the installer's tests share: a fresh emulated machine per test, with the
// program folder C:\Setup\ as the engine lays it out.
#pragma once
#include <afxwin.h>
#include <host.h>

#include <gtest/gtest.h>

#include <string>

#include "ccfstrm.h"

// A value of the installer's key in a section: "" when it is missing, else "SZ text" or
// "DWORD n".
inline std::string SetupValue(const char* pszName, const char* pszSection = "Setup\\Install")
{
    HKEY hKey = NULL;
    std::string strKey = std::string("Software\\Zelk\\Pirod Setup\\") + pszSection;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return "";
    BYTE ab[1024];
    DWORD cb = sizeof(ab), dwType = 0;
    LONG l = RegQueryValueExA(hKey, pszName, NULL, &dwType, ab, &cb);
    RegCloseKey(hKey);
    if (l != ERROR_SUCCESS)
        return "";
    if (dwType == REG_DWORD)
        return "DWORD " + std::to_string(ab[0] | ab[1] << 8 | ab[2] << 16 | (DWORD)ab[3] << 24);
    return (dwType == REG_SZ ? "SZ " : "?? ") + std::string((const char*)ab, cb);
}

// A string value of the installer's key read wide, as an engine reading it wide gets it; u"" when
// it is missing.
inline std::u16string SetupWideValue(const char* pszName, const char* pszSection = "Setup\\Install")
{
    HKEY hKey = NULL;
    std::string strKey = std::string("Software\\Zelk\\Pirod Setup\\") + pszSection;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return u"";
    std::u16string strName = host::WideOfAnsi(pszName), strValue(1024, u'\0');
    DWORD cb = (DWORD)(strValue.size() * sizeof(char16_t)), dwType = 0;
    LONG l = RegQueryValueExW(hKey, (LPCWSTR)strName.c_str(), NULL, &dwType, (LPBYTE)&strValue[0], &cb);
    RegCloseKey(hKey);
    if (l != ERROR_SUCCESS || dwType != REG_SZ)
        return u"";
    strValue.resize(cb / sizeof(char16_t));
    return strValue;
}

// The pointer comes to rest at a screen point before the next window comes up: the move is taken
// now, so whatever comes up under it learns of it only as Windows tells a window that comes under
// a pointer at rest.
inline void RestPointer(int x, int y)
{
    host::InjectMouseMove(x, y);
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::ResetRegistry();
        host::SetModuleFileName("C:\\Setup\\Setup.exe");
        SetLibFolder("C:\\Setup");
    }

    static std::string Value(const char* pszName) { return SetupValue(pszName); }

    host::TemporaryRoot m_root;
};

// setup_test.h - what the installer's tests share: a fresh emulated machine per test, with the
// program folder C:\Setup\ as the engine lays it out.
#pragma once
#include <afxwin.h>
#include <host.h>

#include <gtest/gtest.h>

#include <string>

#include "ccfstrm.h"

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::ResetRegistry();
        host::SetModuleFileName("C:\\Setup\\Setup.exe");
        SetLibFolder("C:\\Setup");
    }

    // A value of the installer's key: "" when it is missing, else "SZ text" or "DWORD n".
    static std::string Value(const char* pszName)
    {
        HKEY hKey = NULL;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Zelk\\Pirod Setup\\Setup\\Install", 0,
                          KEY_READ, &hKey) != ERROR_SUCCESS)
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

    host::TemporaryRoot m_root;
};

// The application profile: the private profile file m_pszProfileName while no registry key is
// set, HKEY_CURRENT_USER\Software\<key>\<application> afterwards.
#include "afxwin.h"

#include <stdio.h>
#include <string.h>
#include <string>

#ifdef _WIN32
#include <vector>

namespace zelk {
// The entry's value in the private profile file; false when the entry is missing. Windows gives a
// missing entry the default, so its presence is read from the section's list of entry names.
static bool ReadProfileValue(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpFileName, std::string* pValue)
{
    // Both reads return the buffer's size less 2 (the list) or 1 (a value) when they were cut.
    auto read = [&](LPCSTR lpKey) {
        std::vector<char> buf(1024);
        for (;;) {
            DWORD n = ::GetPrivateProfileStringA(lpAppName, lpKey, "", buf.data(), (DWORD)buf.size(), lpFileName);
            // With 1024 bytes, a cut list returns 1022 and a cut value 1023; neither passes this
            // test, so the buffer doubles and the read repeats. A result of 1021 or less is
            // complete.
            if (n + 2 < buf.size())
                return std::string(buf.data(), lpKey ? n : n + 1);
            buf.resize(buf.size() * 2);
        }
    };
    std::string names = read(NULL);
    bool found = false;
    // Each step jumps past the next null to the following name. The list was copied with its
    // closing null, so find succeeds for the last name too; without it, npos + 1 would wrap to 0
    // and restart the scan. Names match without regard to case.
    for (size_t pos = 0; pos < names.size() && !found; pos = names.find('\0', pos) + 1)
        found = lstrcmpiA(names.c_str() + pos, lpKeyName) == 0;
    if (found)
        *pValue = read(lpKeyName);
    return found;
}
} // namespace zelk
#else
#include "../win32/kernel/files.h"
#endif

// Returns an open key that the caller must close, or NULL when a level can be neither opened nor
// created.
HKEY CWinApp::GetAppRegistryKey()
{
    InitNames();
    ASSERT(m_pszRegistryKey != NULL);
    HKEY hSoftware = NULL, hCompany = NULL, hApp = NULL;
    DWORD dw;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE | KEY_READ, &hSoftware) != ERROR_SUCCESS &&
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, NULL,
                        &hSoftware, &dw) != ERROR_SUCCESS)
        return NULL;
    if (RegCreateKeyExA(hSoftware, m_pszRegistryKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, NULL,
                        &hCompany, &dw) == ERROR_SUCCESS) {
        // hApp starts as NULL, so a failure here reaches the caller as a NULL result.
        RegCreateKeyExA(hCompany, m_pszProfileName, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, NULL,
                        &hApp, &dw);
    }
    // The parent keys can be closed now, because hApp stays valid without them.
    if (hSoftware)
        RegCloseKey(hSoftware);
    if (hCompany)
        RegCloseKey(hCompany);
    return hApp;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY hApp = GetAppRegistryKey();
    if (!hApp)
        return NULL;
    HKEY hSection = NULL;
    DWORD dw;
    // A missing section is created, even when the caller only wants to read. The caller closes the
    // returned key.
    RegCreateKeyExA(hApp, lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, NULL, &hSection, &dw);
    RegCloseKey(hApp);
    return hSection;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    InitNames();
    if (m_pszRegistryKey) {
        HKEY hSection = GetSectionKey(lpszSection);
        if (!hSection)
            return (UINT)nDefault;
        DWORD dwValue, dwType, dwCount = sizeof(DWORD);
        LONG l = RegQueryValueExA(hSection, lpszEntry, NULL, &dwType, (LPBYTE)&dwValue, &dwCount);
        RegCloseKey(hSection);
        // Type and size must both fit: a number stored as text, or a longer value, gives the
        // default.
        if (l == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(dwValue))
            return (UINT)dwValue;
        return (UINT)nDefault;
    }
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    InitNames();
    if (m_pszRegistryKey) {
        HKEY hSection = GetSectionKey(lpszSection);
        if (!hSection)
            return FALSE;
        // -1 is stored as 0xFFFFFFFF; GetProfileInt returns the same bits, and a cast to int
        // restores -1.
        DWORD dw = (DWORD)nValue;
        LONG l = RegSetValueExA(hSection, lpszEntry, 0, REG_DWORD, (const BYTE*)&dw, sizeof(dw));
        RegCloseKey(hSection);
        return l == ERROR_SUCCESS;
    }
    // The longest int, -2147483648, takes 11 characters plus the null.
    char sz[16];
    snprintf(sz, sizeof(sz), "%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, sz, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    InitNames();
    if (m_pszRegistryKey) {
        HKEY hSection = GetSectionKey(lpszSection);
        if (!hSection)
            return CString(lpszDefault);
        DWORD dwType, dwCount = 0;
        CString str;
        // Asks for type and size only; dwCount then sizes the buffer for the second query.
        LONG l = RegQueryValueExA(hSection, lpszEntry, NULL, &dwType, NULL, &dwCount);
        if (l == ERROR_SUCCESS && dwType == REG_SZ) {
            l = RegQueryValueExA(hSection, lpszEntry, NULL, &dwType, (LPBYTE)str.GetBuffer((int)dwCount), &dwCount);
            str.ReleaseBuffer((int)dwCount);
            // The stored size normally counts the terminator: "abc" is 4 bytes, so the string
            // holds a null at index 3 and is cut back to 3 characters. Data stored without a null
            // is kept whole.
            int nul = str.Find('\0');
            if (nul >= 0)
                str = str.Left(nul);
        }
        RegCloseKey(hSection);
        return (l == ERROR_SUCCESS && dwType == REG_SZ) ? str : CString(lpszDefault);
    }
    std::string value;
    // A NULL entry would make the Windows call list names instead of reading a value, so it gets
    // the default here. An entry that exists but is empty returns an empty string, not the
    // default.
    if (!lpszEntry || !zelk::ReadProfileValue(lpszSection, lpszEntry, m_pszProfileName, &value))
        return CString(lpszDefault);
    return CString(value.data(), (int)value.size());
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    InitNames();
    if (m_pszRegistryKey) {
        LONG l;
        if (!lpszEntry) {
            // A NULL entry removes the whole section.
            HKEY hApp = GetAppRegistryKey();
            if (!hApp)
                return FALSE;
            // Deletes through the application key, since GetSectionKey would create a missing
            // section first. RegDeleteKey fails if the section has subkeys.
            l = RegDeleteKeyA(hApp, lpszSection);
            RegCloseKey(hApp);
            return l == ERROR_SUCCESS;
        }
        HKEY hSection = GetSectionKey(lpszSection);
        if (!hSection)
            return FALSE;
        // A NULL value removes just this entry; otherwise the size includes the terminating null.
        if (!lpszValue)
            l = RegDeleteValueA(hSection, lpszEntry);
        else
            l = RegSetValueExA(hSection, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue, (DWORD)strlen(lpszValue) + 1);
        RegCloseKey(hSection);
        return l == ERROR_SUCCESS;
    }
    // The Windows call treats NULL the same way: a NULL entry removes the section, a NULL value
    // the entry.
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

// In the private profile a binary value is two letters a byte, 'A' plus the low nibble, then
// 'A' plus the high nibble.
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    // Both outputs are cleared first, so a FALSE result leaves NULL and zero. After TRUE the
    // caller owns the array and must free it with delete[], even when the count is 0, because at
    // least one byte is allocated.
    ASSERT(ppData != NULL && pBytes != NULL);
    *ppData = NULL;
    *pBytes = 0;
    InitNames();
    if (m_pszRegistryKey) {
        HKEY hSection = GetSectionKey(lpszSection);
        if (!hSection)
            return FALSE;
        DWORD dwType, dwCount = 0;
        LONG l = RegQueryValueExA(hSection, lpszEntry, NULL, &dwType, NULL, &dwCount);
        if (l == ERROR_SUCCESS && dwType == REG_BINARY) {
            *ppData = new BYTE[dwCount ? dwCount : 1];
            l = RegQueryValueExA(hSection, lpszEntry, NULL, &dwType, *ppData, &dwCount);
            *pBytes = dwCount;
        }
        RegCloseKey(hSection);
        if (l == ERROR_SUCCESS && dwType == REG_BINARY)
            return TRUE;
        // The second query can fail after the array was allocated, so it is released here; if
        // nothing was allocated, deleting NULL does nothing.
        delete[] *ppData;
        *ppData = NULL;
        *pBytes = 0;
        return FALSE;
    }
    std::string value;
    if (!lpszEntry || !zelk::ReadProfileValue(lpszSection, lpszEntry, m_pszProfileName, &value))
        return FALSE;
    ASSERT(value.size() % 2 == 0);
    UINT n = (UINT)(value.size() / 2);
    *ppData = new BYTE[n ? n : 1];
    // Letters come in pairs, low nibble first: "LE" gives 11 and 4, which combine to 0x4B.
    for (UINT i = 0; i < n; i++)
        (*ppData)[i] = (BYTE)(((BYTE)(value[2 * i + 1] - 'A') << 4) | (BYTE)((value[2 * i] - 'A') & 0x0F));
    *pBytes = n;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    InitNames();
    if (m_pszRegistryKey) {
        HKEY hSection = GetSectionKey(lpszSection);
        if (!hSection)
            return FALSE;
        // The registry holds the raw bytes; the letter coding is for the profile file alone.
        LONG l = RegSetValueExA(hSection, lpszEntry, 0, REG_BINARY, pData, nBytes);
        RegCloseKey(hSection);
        return l == ERROR_SUCCESS;
    }
    std::string s;
    s.reserve(nBytes * 2);
    for (UINT i = 0; i < nBytes; i++) {
        // 0x4B becomes 'A' + 11 = 'L', then 'A' + 4 = 'E'. GetProfileBinary depends on this order.
        s += (char)('A' + (pData[i] & 0x0F));
        s += (char)('A' + ((pData[i] >> 4) & 0x0F));
    }
    // Zero bytes write an empty value, which GetProfileBinary reads back as TRUE with a count of
    // 0.
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, s.c_str(), m_pszProfileName);
}

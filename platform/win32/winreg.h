// winreg.h - the registry: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, kept by the host in files.
#pragma once
#include "windef.h"
#include "winerror.h"
#include "winbase.h"

typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
typedef LONG LSTATUS;

// The predefined keys can be passed as hKey without being opened first. The cast through LONG
// sign-extends the value where ULONG_PTR is 64 bits wide: 0x80000000 becomes 0xFFFFFFFF80000000.
#define HKEY_CLASSES_ROOT       ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER       ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE      ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS              ((HKEY)(ULONG_PTR)((LONG)0x80000003))

#define REG_NONE                0
// Data sizes of string values include the terminating null, so "abc" is set with 4 bytes in the
// ANSI form.
#define REG_SZ                  1
#define REG_EXPAND_SZ           2
#define REG_BINARY              3
#define REG_DWORD               4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN    5
#define REG_LINK                6
// Strings that end with a null, then one more null to end the list: "a" and "b" take 5 bytes in
// the ANSI form.
#define REG_MULTI_SZ            7
#define REG_QWORD               11

#define REG_OPTION_RESERVED     0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE     0x00000001L

// What lpdwDisposition receives, which tells a caller whether the key still needs its default
// values.
#define REG_CREATED_NEW_KEY     0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define KEY_QUERY_VALUE         0x0001
#define KEY_SET_VALUE           0x0002
#define KEY_CREATE_SUB_KEY      0x0004
#define KEY_ENUMERATE_SUB_KEYS  0x0008
#define KEY_NOTIFY              0x0010
#define KEY_CREATE_LINK         0x0020
#define KEY_WOW64_64KEY         0x0100
#define KEY_WOW64_32KEY         0x0200
// The standard read right 0x20000 with query (0x1), enumerate (0x8) and notify (0x10).
#define KEY_READ                0x20019
// The standard write right 0x20000 with set value (0x2) and create subkey (0x4); it doesn't
// include reading values.
#define KEY_WRITE               0x20006
#define KEY_EXECUTE             0x20019
#define KEY_ALL_ACCESS          0xF003F

// Opens the key if it exists and creates it if not. Like the other Reg calls, it returns the error
// code itself, ERROR_SUCCESS being 0, so a plain truth test reads backwards.
LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                            LPDWORD lpdwDisposition);
// Fails when the key is missing, where RegCreateKeyExA would make it.
LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// Pairs with a successful open or create; the handle is invalid afterwards.
LONG WINAPI RegCloseKey(HKEY hKey);
LONG WINAPI RegFlushKey(HKEY hKey);
LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData);
// lpcbData holds the buffer size on entry and the data size on return. A null lpData asks for the
// size; too small a buffer gives ERROR_MORE_DATA. Stored strings may lack a terminating null.
LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData);
LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData);
// The wide form. The hives keep text in the ANSI code page, as the disk does: a string value
// (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) and the name are stored through it, so the ANSI form
// reads back what an ANSI program would read on Windows.
LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData);
// Sets the unnamed default value of the subkey, as a REG_SZ.
LONG WINAPI RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData);
LONG WINAPI RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData);
LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
// Count dwIndex up from 0 until ERROR_NO_MORE_ITEMS. lpcchName is overwritten with the name's
// length, so reset it to the buffer size before the next call. Deleting keys during the loop
// shifts the indices.
LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                          LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

#define RegCreateKeyEx RegCreateKeyExA
#define RegOpenKeyEx RegOpenKeyExA
#define RegCreateKey RegCreateKeyA
#define RegOpenKey RegOpenKeyA
#define RegSetValueEx RegSetValueExA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValue RegSetValueA
#define RegQueryValue RegQueryValueA
#define RegDeleteKey RegDeleteKeyA
#define RegDeleteValue RegDeleteValueA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumKey RegEnumKeyA
#define RegEnumValue RegEnumValueA

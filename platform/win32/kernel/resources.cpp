// Resources from the table that generated code registers with the host.
#include <windows.h>
#include <host.h>

#include <string.h>

// Looks up resources and strings in the host's table and hands them out through the Win32 calls.
// The handle from the find step is the table entry's own pointer, and loading returns it unchanged
// for locking to turn into data. The module handle plays no part in any lookup. Strings take a
// separate path, by number.
HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    const host::ResourceEntry* p = host::FindResourceEntry(lpType, lpName);
    if (!p) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return NULL;
    }
    return (HRSRC)p;
}

// A loaded resource is the entry itself: resources are never moved or freed.
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    if (!hResInfo || !host::IsResourceEntry(hResInfo)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    return (HGLOBAL)hResInfo;
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
    if (!hResData || !host::IsResourceEntry(hResData))
        return NULL;
    return (LPVOID)host::ResourceData((const host::ResourceEntry*)hResData);
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    if (!hResInfo || !host::IsResourceEntry(hResInfo)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return host::ResourceSize((const host::ResourceEntry*)hResInfo);
}

// FALSE is the Win32 success value for this call; the handle is the table entry, so there is
// nothing to release.
BOOL WINAPI FreeResource(HGLOBAL hResData) { return FALSE; }

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int cch = 0;
    const char* psz = host::FindString(uID, &cch);
    if (!psz) {
        lpBuffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // Truncated to the buffer, always terminated.
    if (cch > cchBufferMax - 1)
        cch = cchBufferMax - 1;
    // A buffer of 4 and the string "Hello" give cch 3, so "Hel" and a terminator are stored.
    memcpy(lpBuffer, psz, (size_t)cch);
    lpBuffer[cch] = '\0';
    return cch;
}

// Special folders: paths from the host's map; the defaults exist as on a Windows machine, so
// they are made when first asked for.
#include "shell_internal.h"

#include <host.h>

#include <string.h>

namespace shell {

namespace {

// A missing path and a plain file both give false, so callers cannot tell the two apart.
bool IsDirectory(const std::string& path)
{
    DWORD dw = GetFileAttributesA(path.c_str());
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
}

// Every missing folder along the path.
bool MakeFolders(const std::string& path)
{
    // Starting at 3 steps over "C:\", and the pass with i equal to the size handles the last
    // folder, which no backslash follows. "C:\A\B" gives "C:\A" at i = 4 and the whole path at i =
    // 6.
    for (size_t i = 3; i <= path.size(); i++) {
        if (i < path.size() && path[i] != '\\')
            continue;
        std::string part = path.substr(0, i);
        // The test comes first because CreateDirectoryA also fails for a folder that already
        // exists.
        if (!IsDirectory(part) && !CreateDirectoryA(part.c_str(), nullptr))
            return false;
    }
    return true;
}

} // namespace

// *pPath is filled even when the answer is false. Callers rely on that: an empty path means the
// machine has no such folder, any other that the folder is not there.
bool SpecialFolderPath(int nCsidl, bool bCreate, std::string* pPath)
{
    bool bDefault = false;
    std::string path = host::SpecialFolder(nCsidl & ~CSIDL_FLAG_MASK, &bDefault);
    // The limit of 3 keeps the backslash of a drive root: "C:\Temp\" becomes "C:\Temp", but "C:\"
    // stays.
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    *pPath = path;
    if (path.empty())
        return false;
    if (IsDirectory(path))
        return true;
    // A default folder is made even when bCreate is false; any other only on request.
    return (bDefault || bCreate) && MakeFolders(path);
}

std::string DesktopDirectory()
{
    std::string path;
    // The result is ignored on purpose of the return value: the path comes back even if the folder
    // could not be made.
    SpecialFolderPath(CSIDL_DESKTOPDIRECTORY, false, &path);
    return path;
}

} // namespace shell

// The window, token and flags are not used, so SHGFP_TYPE_DEFAULT gets the same path as
// SHGFP_TYPE_CURRENT.
HRESULT WINAPI SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath)
{
    if (!pszPath)
        return E_INVALIDARG;
    pszPath[0] = '\0';
    int nFolder = csidl & ~CSIDL_FLAG_MASK;
    if (nFolder == CSIDL_DESKTOP)
        nFolder = CSIDL_DESKTOPDIRECTORY;   // the desktop's file-system folder
    std::string path;
    bool bThere = shell::SpecialFolderPath(nFolder, (csidl & CSIDL_FLAG_CREATE) != 0, &path);
    // A path of MAX_PATH characters is refused too, since the terminator needs the last place. The
    // buffer is already empty here.
    if (path.empty() || path.size() >= MAX_PATH)
        return E_INVALIDARG;
    strcpy(pszPath, path.c_str());
    // S_FALSE: the path is given, but the folder is not there.
    return bThere || (csidl & CSIDL_FLAG_DONT_VERIFY) ? S_OK : S_FALSE;
}

BOOL WINAPI SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate)
{
    if (!pszPath)
        return FALSE;
    HRESULT hr = SHGetFolderPathA(hwnd, csidl | (fCreate ? CSIDL_FLAG_CREATE : 0), nullptr, SHGFP_TYPE_CURRENT, pszPath);
    // S_FALSE counts as success for FAILED, so the test is against S_OK. The path is already in
    // the buffer then and has to be cleared.
    if (hr != S_OK) {
        pszPath[0] = '\0';
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate)
{
    if (!pszPath)
        return FALSE;
    char achPath[MAX_PATH];
    if (!SHGetSpecialFolderPathA(hwnd, achPath, csidl, fCreate) ||
        !MultiByteToWideChar(CP_ACP, 0, achPath, -1, pszPath, MAX_PATH)) {
        pszPath[0] = 0;
        return FALSE;
    }
    return TRUE;
}

HRESULT WINAPI SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath)
{
    if (!pszPath)
        return E_INVALIDARG;
    pszPath[0] = 0;
    char achPath[MAX_PATH];
    HRESULT hr = SHGetFolderPathA(hwnd, csidl, hToken, dwFlags, achPath);
    if (FAILED(hr))
        return hr;
    // The wide call fails for a folder that is not there, where the ANSI one answers S_FALSE.
    if (hr != S_OK || !MultiByteToWideChar(CP_ACP, 0, achPath, -1, pszPath, MAX_PATH)) {
        pszPath[0] = 0;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* ppidl)
{
    if (!ppidl)
        return E_INVALIDARG;
    *ppidl = nullptr;
    // For CSIDL_DESKTOP this stays empty, and the list made from it is the name space's root.
    std::vector<shell::ItemBytes> items;
    int nFolder = csidl & ~CSIDL_FLAG_MASK;
    if (nFolder == CSIDL_DRIVES) {
        items.push_back(shell::ComputerItem());
    } else if (nFolder != CSIDL_DESKTOP) {
        std::string path;
        if (!shell::SpecialFolderPath(nFolder, (csidl & CSIDL_FLAG_CREATE) != 0, &path))
            return path.empty() ? E_INVALIDARG : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        shell::Location to;
        // The path is in the ANSI code page while Parse takes UTF-8, hence the conversion.
        HRESULT hr = shell::Parse(shell::Location{shell::Kind::Desktop, shell::DesktopDirectory(), ""},
                                  shell::Utf8OfAnsi(path), &items, &to);
        if (FAILED(hr))
            return hr;
    }
    *ppidl = shell::NewList(items);
    return *ppidl ? S_OK : E_OUTOFMEMORY;
}

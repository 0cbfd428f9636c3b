// Deleting to the host's trash, and change notifications recorded by the host.
#include "shell_internal.h"

#include <host.h>

#include "../kernel/files.h"

#include <string.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

// The parsing name of an absolute list, for the record.
std::string NameOfList(LPCITEMIDLIST pidl)
{
    if (!pidl)
        return "";
    shell::Location to;
    if (!shell::Walk(shell::Location{shell::Kind::Desktop, shell::DesktopDirectory(), ""}, pidl, &to))
        return "";
    return shell::ParsingPath(to);
}

} // namespace

void WINAPI SHChangeNotify(LONG wEventId, UINT uFlags, LPCVOID dwItem1, LPCVOID dwItem2)
{
    host::ShellChange change;
    change.lEvent = wEventId;
    change.uFlags = uFlags;
    switch (uFlags & SHCNF_TYPE) {
    case SHCNF_IDLIST:
        change.item1 = NameOfList((LPCITEMIDLIST)dwItem1);
        change.item2 = NameOfList((LPCITEMIDLIST)dwItem2);
        break;
    case SHCNF_PATHA:
    case SHCNF_PRINTERA:
        change.item1 = dwItem1 ? (const char*)dwItem1 : "";
        change.item2 = dwItem2 ? (const char*)dwItem2 : "";
        break;
    case SHCNF_PATHW:
    case SHCNF_PRINTERW:
        change.item1 = shell::WideToAnsi((LPCWSTR)dwItem1);
        change.item2 = shell::WideToAnsi((LPCWSTR)dwItem2);
        break;
    default:
        break;
    }
    host::RecordShellChange(change);
}

namespace {

// What FO_DELETE answers for a name whose folder does not exist (DE_INVALIDFILES).
const int kInvalidFiles = 0x7C;

struct DeleteItem {
    std::string full, hostPath;
};

// The items one name of FO_DELETE's list stands for, checked: the name itself, or when its last
// part has wildcards, what they match in its folder (none is no error; with FOF_FILESONLY folders
// do not match), as on Windows, where no name holds them. 0 or the error the whole operation
// fails with.
int ItemsOfName(LPCSTR pszName, FILEOP_FLAGS fFlags, std::vector<DeleteItem>* pItems)
{
    std::vector<std::string> names;
    std::string name = pszName;
    size_t cut = name.find_last_of("\\/:");
    std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
    std::string folder = name.substr(0, cut == std::string::npos ? 0 : cut + 1);
    if (last.find_first_of("*?") != std::string::npos) {
        std::vector<zelk::FolderName> found;
        if (!zelk::ListNames(pszName, &found))
            return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : kInvalidFiles;
        for (const zelk::FolderName& f : found) {
            if (f.name == "." || f.name == "..")
                continue;
            if ((fFlags & FOF_FILESONLY) && (f.dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            if (f.name.find_first_of("*?") != std::string::npos)
                continue;   // a host name no Windows path can reach
            names.push_back(folder + host::NamingFormOf(host::NameOfHostEntry(f.name)));
        }
    } else {
        names.push_back(name);
    }
    for (const std::string& n : names) {
        DeleteItem item;
        DWORD dwError = 0;
        if (!host::ResolvePath(n.c_str(), &item.hostPath, &dwError, &item.full))
            return (int)dwError;
        if (item.full.size() <= 3)
            return ERROR_ACCESS_DENIED;   // a drive's root stays
        struct stat st;
        if (lstat(item.hostPath.c_str(), &st) != 0)   // a link that leads nowhere is there
            return GetFileAttributesA(item.full.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_PATH_NOT_FOUND
                       ? kInvalidFiles
                       : ERROR_FILE_NOT_FOUND;
        if (host::IsReadOnlyPath(item.full))
            return ERROR_ACCESS_DENIED;
        bool bNamedTwice = false;
        for (const DeleteItem& other : *pItems)
            bNamedTwice = bNamedTwice || strcasecmp(other.full.c_str(), item.full.c_str()) == 0;
        if (!bNamedTwice)
            pItems->push_back(item);
    }
    return 0;
}

} // namespace

namespace {

int DeleteNames(const std::vector<std::string>& names, FILEOP_FLAGS fFlags, BOOL* pbAborted)
{
    // Every name is checked before anything moves.
    std::vector<DeleteItem> items;
    for (const std::string& name : names) {
        if (int nError = ItemsOfName(name.c_str(), fFlags, &items))
            return nError;
    }
    for (const DeleteItem& item : items) {
        DWORD dwError = 0;
        if (!host::MoveToTrash(item.full, item.hostPath, (fFlags & FOF_ALLOWUNDO) != 0, &dwError)) {
            *pbAborted = TRUE;
            return (int)dwError;
        }
    }
    return 0;
}

// Both forms: the operation checked, its names read (0 or the error that ends it), deleted.
template <typename Op, typename ReadNames>
int FileOperation(Op* lpFileOp, ReadNames readNames)
{
    if (!lpFileOp || !lpFileOp->pFrom)
        return ERROR_INVALID_PARAMETER;
    lpFileOp->fAnyOperationsAborted = FALSE;
    if (lpFileOp->wFunc < FO_MOVE || lpFileOp->wFunc > FO_RENAME)
        return ERROR_INVALID_PARAMETER;
    if (lpFileOp->wFunc != FO_DELETE)
        return ERROR_CALL_NOT_IMPLEMENTED;
    if (!*lpFileOp->pFrom)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> names;
    if (int nError = readNames(lpFileOp->pFrom, &names))
        return nError;
    return DeleteNames(names, lpFileOp->fFlags, &lpFileOp->fAnyOperationsAborted);
}

} // namespace

int WINAPI SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp)
{
    return FileOperation(lpFileOp, [](LPCSTR pFrom, std::vector<std::string>* pNames) {
        for (LPCSTR p = pFrom; *p; p += strlen(p) + 1)
            pNames->push_back(p);
        return 0;
    });
}

int WINAPI SHFileOperationW(LPSHFILEOPSTRUCTW lpFileOp)
{
    return FileOperation(lpFileOp, [](LPCWSTR pFrom, std::vector<std::string>* pNames) {
        for (LPCWSTR p = pFrom; *p;) {
            int cch = 0;
            while (p[cch])
                cch++;
            pNames->push_back(zelk::NamingPath(p, (size_t)cch));
            p += cch + 1;
        }
        return 0;
    });
}

// Deleting to the host's trash, and change notifications recorded by the host.
#include "shell_internal.h"

#include <host.h>

namespace {

// The parsing name of an absolute list, for the record.
std::string NameOfList(LPCITEMIDLIST pidl)
{
    if (!pidl)
        return "";
    shell::Location to;
    if (!shell::Walk(shell::Location{shell::Kind::Desktop, shell::DesktopDirectory(), ""}, pidl, &to))
        return "";
    return shell::DisplayName(to, SHGDN_FORPARSING);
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

int WINAPI SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp)
{
    if (!lpFileOp || !lpFileOp->pFrom)
        return ERROR_INVALID_PARAMETER;
    lpFileOp->fAnyOperationsAborted = FALSE;
    if (lpFileOp->wFunc != FO_DELETE)
        return ERROR_CALL_NOT_IMPLEMENTED;
    // Every name is checked before anything moves.
    struct Item {
        std::string full, hostPath;
    };
    std::vector<Item> items;
    for (LPCSTR p = lpFileOp->pFrom; *p; p += strlen(p) + 1) {
        Item item;
        DWORD dwError = 0;
        if (!host::ResolvePath(p, &item.hostPath, &dwError, &item.full))
            return (int)dwError;
        if (item.full.size() <= 3)
            return ERROR_ACCESS_DENIED;   // a drive's root stays
        if (GetFileAttributesA(item.full.c_str()) == INVALID_FILE_ATTRIBUTES)
            return ERROR_FILE_NOT_FOUND;
        if (host::IsReadOnlyPath(item.full))
            return ERROR_ACCESS_DENIED;
        items.push_back(item);
    }
    if (items.empty())
        return ERROR_INVALID_PARAMETER;
    for (const Item& item : items) {
        DWORD dwError = 0;
        if (!host::MoveToTrash(item.full, item.hostPath, (lpFileOp->fFlags & FOF_ALLOWUNDO) != 0, &dwError)) {
            lpFileOp->fAnyOperationsAborted = TRUE;
            return (int)dwError;
        }
    }
    return 0;
}

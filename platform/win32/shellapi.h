// shellapi.h - opening documents and addresses through the shell. The host records every request
// (host_shell.h) and hands it to the desktop only when told to.
#pragma once
#include "windef.h"
#include "winerror.h"

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);
#define ShellExecute ShellExecuteA

#define SE_ERR_FNF              2
#define SE_ERR_PNF              3
#define SE_ERR_ACCESSDENIED     5
#define SE_ERR_OOM              8
#define SE_ERR_NOASSOC          31

// ---- file information and system image lists ---------------------------------------------------
typedef struct _SHFILEINFOA {
    HICON hIcon;
    int   iIcon;
    DWORD dwAttributes;
    CHAR  szDisplayName[MAX_PATH];
    CHAR  szTypeName[80];
} SHFILEINFOA, *LPSHFILEINFOA;
typedef SHFILEINFOA SHFILEINFO;

#define SHGFI_ICON              0x000000100
#define SHGFI_DISPLAYNAME       0x000000200
#define SHGFI_TYPENAME          0x000000400
#define SHGFI_ATTRIBUTES        0x000000800
#define SHGFI_ICONLOCATION      0x000001000
#define SHGFI_EXETYPE           0x000002000
#define SHGFI_SYSICONINDEX      0x000004000
#define SHGFI_LINKOVERLAY       0x000008000
#define SHGFI_SELECTED          0x000010000
#define SHGFI_ATTR_SPECIFIED    0x000020000
#define SHGFI_LARGEICON         0x000000000
#define SHGFI_SMALLICON         0x000000001
#define SHGFI_OPENICON          0x000000002
#define SHGFI_SHELLICONSIZE     0x000000004
#define SHGFI_PIDL              0x000000008   // pszPath is an absolute item-ID list
#define SHGFI_USEFILEATTRIBUTES 0x000000010   // the path need not exist: dwFileAttributes tells

// With SHGFI_SYSICONINDEX the answer is the system image list (small with SHGFI_SMALLICON,
// else large), one list per size for the whole process, never to be destroyed by the caller.
// Otherwise non-zero on success. An HICON from SHGFI_ICON is the caller's (DestroyIcon).
DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFOA* psfi, UINT cbFileInfo, UINT uFlags);
#define SHGetFileInfo SHGetFileInfoA

// ---- file operations --------------------------------------------------------------------------
#define FO_MOVE                 0x0001
#define FO_COPY                 0x0002
#define FO_DELETE               0x0003
#define FO_RENAME               0x0004

#define FOF_MULTIDESTFILES      0x0001
#define FOF_CONFIRMMOUSE        0x0002
#define FOF_SILENT              0x0004
#define FOF_RENAMEONCOLLISION   0x0008
#define FOF_NOCONFIRMATION      0x0010
#define FOF_WANTMAPPINGHANDLE   0x0020
#define FOF_ALLOWUNDO           0x0040
#define FOF_FILESONLY           0x0080
#define FOF_SIMPLEPROGRESS      0x0100
#define FOF_NOCONFIRMMKDIR      0x0200
#define FOF_NOERRORUI           0x0400
typedef WORD FILEOP_FLAGS;

typedef struct _SHFILEOPSTRUCTA {
    HWND         hwnd;
    UINT         wFunc;
    LPCSTR       pFrom;   // one or more paths, each ended by a zero, the list by a second zero
    LPCSTR       pTo;
    FILEOP_FLAGS fFlags;
    BOOL         fAnyOperationsAborted;
    LPVOID       hNameMappings;
    LPCSTR       lpszProgressTitle;
} SHFILEOPSTRUCTA, *LPSHFILEOPSTRUCTA;
typedef SHFILEOPSTRUCTA SHFILEOPSTRUCT;

typedef struct _SHFILEOPSTRUCTW {
    HWND         hwnd;
    UINT         wFunc;
    LPCWSTR      pFrom;
    LPCWSTR      pTo;
    FILEOP_FLAGS fFlags;
    BOOL         fAnyOperationsAborted;
    LPVOID       hNameMappings;
    LPCWSTR      lpszProgressTitle;
} SHFILEOPSTRUCTW, *LPSHFILEOPSTRUCTW;

// FO_DELETE moves the items to the host's trash, where they can be restored; 0 on success.
// The other operations answer ERROR_CALL_NOT_IMPLEMENTED.
int WINAPI SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp);
// The same with wide names. The host's disk keeps names in the ANSI code page, so a name with a
// character the code page cannot hold names nothing there (ERROR_FILE_NOT_FOUND).
int WINAPI SHFileOperationW(LPSHFILEOPSTRUCTW lpFileOp);
#define SHFileOperation SHFileOperationA

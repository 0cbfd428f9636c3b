// shlobj.h - the shell name space: item-ID lists, IShellFolder and its enumerator, context menus,
// shell links, special folders and change notification.
//
// The name space is the desktop, "My Computer" under it with one item per mapped drive, and the
// drives' folders and files; the desktop also holds the items of the desktop folder
// (CSIDL_DESKTOPDIRECTORY). Item-ID lists have Windows' layout: items that start with their
// 16-bit byte size, ended by a zero size word. Items hold no pointers, handles or times, so one
// item always has the same bytes.
#pragma once
#include "windows.h"
#include "objbase.h"

#pragma pack(push, 1)
typedef struct _SHITEMID {
    USHORT cb;        // size of the item, cb included
    BYTE   abID[1];
} SHITEMID, *LPSHITEMID;
typedef const SHITEMID* LPCSHITEMID;

typedef struct _ITEMIDLIST {
    SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
#pragma pack(pop)
static_assert(sizeof(USHORT) == 2 && offsetof(SHITEMID, abID) == 2, "an item starts with its 16-bit size");
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef ITEMIDLIST* PIDLIST_RELATIVE;
typedef const ITEMIDLIST* PCUIDLIST_RELATIVE;
typedef ITEMIDLIST* PITEMID_CHILD;
typedef const ITEMIDLIST* PCUITEMID_CHILD;
typedef const ITEMIDLIST** PCUITEMID_CHILD_ARRAY;

// ---- names --------------------------------------------------------------------------------------
#define STRRET_WSTR     0x0000   // pOleStr, allocated with the shell allocator; the caller frees it
#define STRRET_OFFSET   0x0001   // uOffset: the name is inside the item-ID list, at that byte
#define STRRET_CSTR     0x0002   // cStr: the name in the ANSI code page

typedef struct _STRRET {
    UINT uType;
    union {
        LPWSTR pOleStr;
        UINT   uOffset;
        char   cStr[MAX_PATH];
    };
} STRRET, *LPSTRRET;

#define SHGDN_NORMAL            0x0000
#define SHGDN_INFOLDER          0x0001
#define SHGDN_FOREDITING        0x1000
#define SHGDN_FORADDRESSBAR     0x4000
#define SHGDN_FORPARSING        0x8000

// ---- enumeration ------------------------------------------------------------------------------
#define SHCONTF_FOLDERS             0x0020
#define SHCONTF_NONFOLDERS          0x0040
#define SHCONTF_INCLUDEHIDDEN       0x0080
#define SHCONTF_INIT_ON_FIRST_NEXT  0x0100
#define SHCONTF_NETPRINTERSRCH      0x0200
#define SHCONTF_SHAREABLE           0x0400
#define SHCONTF_STORAGE             0x0800

// ---- attributes -------------------------------------------------------------------------------
#define SFGAO_CANCOPY           0x00000001L
#define SFGAO_CANMOVE           0x00000002L
#define SFGAO_CANLINK           0x00000004L
#define SFGAO_STORAGE           0x00000008L
#define SFGAO_CANRENAME         0x00000010L
#define SFGAO_CANDELETE         0x00000020L
#define SFGAO_HASPROPSHEET      0x00000040L
#define SFGAO_DROPTARGET        0x00000100L
#define SFGAO_CAPABILITYMASK    0x00000177L
#define SFGAO_ENCRYPTED         0x00002000L
#define SFGAO_ISSLOW            0x00004000L
#define SFGAO_GHOSTED           0x00008000L
#define SFGAO_LINK              0x00010000L
#define SFGAO_SHARE             0x00020000L
#define SFGAO_READONLY          0x00040000L
#define SFGAO_HIDDEN            0x00080000L
#define SFGAO_DISPLAYATTRMASK   0x000FC000L
#define SFGAO_NONENUMERATED     0x00100000L
#define SFGAO_NEWCONTENT        0x00200000L
#define SFGAO_STREAM            0x00400000L
#define SFGAO_STORAGEANCESTOR   0x00800000L
#define SFGAO_VALIDATE          0x01000000L   // asked: the items must still exist
#define SFGAO_REMOVABLE         0x02000000L
#define SFGAO_COMPRESSED        0x04000000L
#define SFGAO_BROWSABLE         0x08000000L
#define SFGAO_FILESYSANCESTOR   0x10000000L
#define SFGAO_FOLDER            0x20000000L
#define SFGAO_FILESYSTEM        0x40000000L
#define SFGAO_HASSUBFOLDER      0x80000000L
#define SFGAO_CONTENTSMASK      0x80000000L
typedef ULONG SFGAOF;

// CompareIDs: the low 16 bits of lParam name the column (0 = the name).
#define SHCIDS_COLUMNMASK       0x0000FFFFL
#define SHCIDS_ALLFIELDS        0x80000000L
#define SHCIDS_CANONICALONLY    0x10000000L

struct IEnumIDList : public IUnknown {
    STDMETHOD(Next)(ULONG celt, LPITEMIDLIST* rgelt, ULONG* pceltFetched) PURE;
    STDMETHOD(Skip)(ULONG celt) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumIDList** ppenum) PURE;
};
typedef IEnumIDList* LPENUMIDLIST;

struct IShellFolder : public IUnknown {
    STDMETHOD(ParseDisplayName)(HWND hwnd, LPBC pbc, LPOLESTR pszDisplayName, ULONG* pchEaten,
                                LPITEMIDLIST* ppidl, ULONG* pdwAttributes) PURE;
    STDMETHOD(EnumObjects)(HWND hwnd, DWORD grfFlags, IEnumIDList** ppenumIDList) PURE;
    STDMETHOD(BindToObject)(LPCITEMIDLIST pidl, LPBC pbc, REFIID riid, void** ppv) PURE;
    STDMETHOD(BindToStorage)(LPCITEMIDLIST pidl, LPBC pbc, REFIID riid, void** ppv) PURE;
    STDMETHOD(CompareIDs)(LPARAM lParam, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) PURE;
    STDMETHOD(CreateViewObject)(HWND hwndOwner, REFIID riid, void** ppv) PURE;
    STDMETHOD(GetAttributesOf)(UINT cidl, LPCITEMIDLIST* apidl, ULONG* rgfInOut) PURE;
    STDMETHOD(GetUIObjectOf)(HWND hwndOwner, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid,
                             UINT* rgfReserved, void** ppv) PURE;
    STDMETHOD(GetDisplayNameOf)(LPCITEMIDLIST pidl, DWORD uFlags, STRRET* pName) PURE;
    STDMETHOD(SetNameOf)(HWND hwnd, LPCITEMIDLIST pidl, LPCOLESTR pszName, DWORD uFlags,
                         LPITEMIDLIST* ppidlOut) PURE;
};
typedef IShellFolder* LPSHELLFOLDER;

// ---- context menus ----------------------------------------------------------------------------
#define CMF_NORMAL              0x00000000
#define CMF_DEFAULTONLY         0x00000001
#define CMF_VERBSONLY           0x00000002
#define CMF_EXPLORE             0x00000004
#define CMF_NOVERBS             0x00000008
#define CMF_CANRENAME           0x00000010
#define CMF_NODEFAULT           0x00000020
#define CMF_INCLUDESTATIC       0x00000040
#define CMF_RESERVED            0xFFFF0000

#define GCS_VERBA               0x00000000
#define GCS_HELPTEXTA           0x00000001
#define GCS_VALIDATEA           0x00000002

#define CMIC_MASK_HOTKEY        0x00000020
#define CMIC_MASK_ICON          0x00000010
#define CMIC_MASK_FLAG_NO_UI    0x00000400
#define CMIC_MASK_NO_CONSOLE    0x00008000
#define CMIC_MASK_ASYNCOK       0x00100000

typedef struct _CMInvokeCommandInfo {
    DWORD  cbSize;
    DWORD  fMask;
    HWND   hwnd;
    LPCSTR lpVerb;        // a verb ("open", "delete", "link") or MAKEINTRESOURCE(command offset)
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int    nShow;
    DWORD  dwHotKey;
    HANDLE hIcon;
} CMINVOKECOMMANDINFO, *LPCMINVOKECOMMANDINFO;

struct IContextMenu : public IUnknown {
    STDMETHOD(QueryContextMenu)(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) PURE;
    STDMETHOD(InvokeCommand)(LPCMINVOKECOMMANDINFO pici) PURE;
    STDMETHOD(GetCommandString)(UINT_PTR idCmd, UINT uType, UINT* pReserved, LPSTR pszName, UINT cchMax) PURE;
};
typedef IContextMenu* LPCONTEXTMENU;

// ---- shell links ------------------------------------------------------------------------------
#define SLR_NO_UI               0x0001
#define SLR_ANY_MATCH           0x0002
#define SLR_UPDATE              0x0004
#define SLR_NOUPDATE            0x0008
#define SLR_NOSEARCH            0x0010
#define SLR_NOTRACK             0x0020

#define SLGP_SHORTPATH          0x0001
#define SLGP_UNCPRIORITY        0x0002
#define SLGP_RAWPATH            0x0004

struct IShellLinkA : public IUnknown {
    STDMETHOD(GetPath)(LPSTR pszFile, int cch, WIN32_FIND_DATAA* pfd, DWORD fFlags) PURE;
    STDMETHOD(GetIDList)(LPITEMIDLIST* ppidl) PURE;
    STDMETHOD(SetIDList)(LPCITEMIDLIST pidl) PURE;
    STDMETHOD(GetDescription)(LPSTR pszName, int cch) PURE;
    STDMETHOD(SetDescription)(LPCSTR pszName) PURE;
    STDMETHOD(GetWorkingDirectory)(LPSTR pszDir, int cch) PURE;
    STDMETHOD(SetWorkingDirectory)(LPCSTR pszDir) PURE;
    STDMETHOD(GetArguments)(LPSTR pszArgs, int cch) PURE;
    STDMETHOD(SetArguments)(LPCSTR pszArgs) PURE;
    STDMETHOD(GetHotkey)(WORD* pwHotkey) PURE;
    STDMETHOD(SetHotkey)(WORD wHotkey) PURE;
    STDMETHOD(GetShowCmd)(int* piShowCmd) PURE;
    STDMETHOD(SetShowCmd)(int iShowCmd) PURE;
    STDMETHOD(GetIconLocation)(LPSTR pszIconPath, int cch, int* piIcon) PURE;
    STDMETHOD(SetIconLocation)(LPCSTR pszIconPath, int iIcon) PURE;
    STDMETHOD(SetRelativePath)(LPCSTR pszPathRel, DWORD dwReserved) PURE;
    STDMETHOD(Resolve)(HWND hwnd, DWORD fFlags) PURE;
    STDMETHOD(SetPath)(LPCSTR pszFile) PURE;
};
typedef IShellLinkA IShellLink;
typedef IShellLinkA* LPSHELLLINKA;
typedef IShellLinkA* LPSHELLLINK;

DEFINE_GUID(IID_IShellFolder, 0x000214E6, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(IID_IEnumIDList, 0x000214F2, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(IID_IContextMenu, 0x000214E4, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(IID_IShellLinkA, 0x000214EE, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(CLSID_ShellLink, 0x00021401, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(CLSID_ShellDesktop, 0x00021400, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(CLSID_MyComputer, 0x20D04FE0, 0x3AEA, 0x1069, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D);
#define IID_IShellLink IID_IShellLinkA

// ---- special folders --------------------------------------------------------------------------
#define CSIDL_DESKTOP                   0x0000   // the name space's root (the empty list)
#define CSIDL_PROGRAMS                  0x0002
#define CSIDL_PERSONAL                  0x0005
#define CSIDL_STARTUP                   0x0007
#define CSIDL_STARTMENU                 0x000B
#define CSIDL_DESKTOPDIRECTORY          0x0010
#define CSIDL_DRIVES                    0x0011   // "My Computer"
#define CSIDL_FONTS                     0x0014
#define CSIDL_COMMON_STARTMENU          0x0016
#define CSIDL_COMMON_PROGRAMS           0x0017
#define CSIDL_COMMON_STARTUP            0x0018
#define CSIDL_COMMON_DESKTOPDIRECTORY   0x0019
#define CSIDL_APPDATA                   0x001A
#define CSIDL_LOCAL_APPDATA             0x001C
#define CSIDL_COMMON_APPDATA            0x0023
#define CSIDL_WINDOWS                   0x0024
#define CSIDL_SYSTEM                    0x0025
#define CSIDL_PROGRAM_FILES             0x0026
#define CSIDL_PROGRAM_FILES_COMMON      0x002B
#define CSIDL_COMMON_DOCUMENTS          0x002E
#define CSIDL_FLAG_DONT_VERIFY          0x4000
#define CSIDL_FLAG_CREATE               0x8000
#define CSIDL_FLAG_MASK                 0xFF00

#define SHGFP_TYPE_CURRENT  0
#define SHGFP_TYPE_DEFAULT  1

// The path has no trailing backslash (except a drive root). S_FALSE: the folder does not exist
// (and CSIDL_FLAG_CREATE was not given); E_INVALIDARG: no such folder on this machine. The wide
// call (MAX_PATH characters) answers E_FAIL, and no path, for a folder that does not exist.
HRESULT WINAPI SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
HRESULT WINAPI SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);
BOOL    WINAPI SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate);
BOOL    WINAPI SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate);   // MAX_PATH
HRESULT WINAPI SHGetSpecialFolderLocation(HWND hwnd, int csidl, LPITEMIDLIST* ppidl);
#define SHGetFolderPath SHGetFolderPathA
#define SHGetSpecialFolderPath SHGetSpecialFolderPathA

// ---- the name space ---------------------------------------------------------------------------
HRESULT WINAPI SHGetMalloc(LPMALLOC* ppMalloc);
HRESULT WINAPI SHGetDesktopFolder(IShellFolder** ppshf);
// FALSE (and an empty buffer) for an item with no file-system path, such as "My Computer".
BOOL    WINAPI SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath);
BOOL    WINAPI SHGetPathFromIDListW(LPCITEMIDLIST pidl, LPWSTR pszPath);
#define SHGetPathFromIDList SHGetPathFromIDListA
HRESULT WINAPI SHBindToParent(LPCITEMIDLIST pidl, REFIID riid, void** ppv, LPCITEMIDLIST* ppidlLast);

// Item-ID lists; the copies come from the shell allocator.
UINT         WINAPI ILGetSize(LPCITEMIDLIST pidl);   // bytes, the terminator included; 0 for NULL
LPITEMIDLIST WINAPI ILGetNext(LPCITEMIDLIST pidl);   // NULL at the terminator
LPITEMIDLIST WINAPI ILFindLastID(LPCITEMIDLIST pidl);
BOOL         WINAPI ILRemoveLastID(LPITEMIDLIST pidl);
LPITEMIDLIST WINAPI ILClone(LPCITEMIDLIST pidl);
LPITEMIDLIST WINAPI ILCombine(LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2);
BOOL         WINAPI ILIsEqual(LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2);
void         WINAPI ILFree(LPITEMIDLIST pidl);

// ---- change notification (recorded by the host) ----------------------------------------------
#define SHCNE_RENAMEITEM        0x00000001L
#define SHCNE_CREATE            0x00000002L
#define SHCNE_DELETE            0x00000004L
#define SHCNE_MKDIR             0x00000008L
#define SHCNE_RMDIR             0x00000010L
#define SHCNE_MEDIAINSERTED     0x00000020L
#define SHCNE_MEDIAREMOVED      0x00000040L
#define SHCNE_DRIVEREMOVED      0x00000080L
#define SHCNE_DRIVEADD          0x00000100L
#define SHCNE_ATTRIBUTES        0x00000800L
#define SHCNE_UPDATEDIR         0x00001000L
#define SHCNE_UPDATEITEM        0x00002000L
#define SHCNE_RENAMEFOLDER      0x00020000L
#define SHCNE_ASSOCCHANGED      0x08000000L
#define SHCNE_ALLEVENTS         0x7FFFFFFFL

#define SHCNF_IDLIST            0x0000
#define SHCNF_PATHA             0x0001
#define SHCNF_PRINTERA          0x0002
#define SHCNF_DWORD             0x0003
#define SHCNF_PATHW             0x0005
#define SHCNF_PRINTERW          0x0006
#define SHCNF_TYPE              0x00FF
#define SHCNF_FLUSH             0x1000
#define SHCNF_FLUSHNOWAIT       0x2000
#define SHCNF_PATH              SHCNF_PATHA

void WINAPI SHChangeNotify(LONG wEventId, UINT uFlags, LPCVOID dwItem1, LPCVOID dwItem2);

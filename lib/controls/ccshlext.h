// ccshlext.h - the shell name space as the file dialog uses it: the shell allocator, the desktop
// folder, and the byte arithmetic on item-ID lists (a run of items, each starting with its 16-bit
// size, ended by a zero size word). Every list it makes comes from the shell allocator and goes
// back to it through the caller.
#pragma once
#include <afxwin.h>
#include <shlobj.h>

// The one class the executable offers to other modules by name.
#ifdef _WIN32
#define CC_EXPORT_CLASS __declspec(dllexport)
#else
#define CC_EXPORT_CLASS __attribute__((visibility("default")))
#endif

enum CCIconTypes { CCIconSmall = 0, CCIconNormal = 1, CCIconOpen = 2 };

class CC_EXPORT_CLASS CCShellExt
{
public:
    CCShellExt();
    // Copies share the allocator and the desktop folder; each holds its own reference to them.
    CCShellExt(const CCShellExt& other);
    CCShellExt& operator=(const CCShellExt& other);
    virtual ~CCShellExt();

    static UINT GetSize(const ITEMIDLIST* pidl);   // bytes with the terminator; 0 for null

    ITEMIDLIST* MakeCopy(const ITEMIDLIST* pidl);
    ITEMIDLIST* MakeRelativeCopy(const ITEMIDLIST* pidl);   // the last item alone
    // first + second in a new list; first itself when second is null, null when first is.
    ITEMIDLIST* Append(const ITEMIDLIST* pidlFirst, const ITEMIDLIST* pidlSecond);
    int CompareItemID(const ITEMIDLIST* pidl1, const ITEMIDLIST* pidl2);

    // Binds to the folder holding the list's last item and cuts that item off the caller's list
    // in place (the list then names the parent). A failure leaves the list as it was.
    long SHBindToParent(const ITEMIDLIST* pidl, const GUID& riid, void** ppv,
                        const ITEMIDLIST** ppidlLast);
    // Points pszOut at the STRRET's text. A wide text is converted into a block of the shell
    // allocator, which the caller frees (its uType stays STRRET_WSTR to say so); the other kinds
    // point into the list or the STRRET and are not freed.
    void StrRetToBufA(ITEMIDLIST* pidl, STRRET* pStr, char*& pszOut);
    int  GetIconIndex(ITEMIDLIST* pidl, unsigned long ulFlags, char* pszName, CCIconTypes nType);   // pszName may be NULL
    int  GetIconIndex(CString strPath);   // a folder's small icon; the path need not exist
    long GetLinkInfo(HWND hWnd, const char* pszLink, char* pszPath, char* pszDescription);
    int  IsRoot(const char* pszPath);
    int  IsCorrectPath(const char* pszPath);   // -1 missing, 0 a file, 1 a folder

protected:
    long InitializeEnvironment();
    long IsInitialized() const;

    int            GetItemIDSize(const ITEMIDLIST* pidl);
    int            GetItemIDCount(const ITEMIDLIST* pidl);
    unsigned char* GetItemIDPos(const ITEMIDLIST* pidl, int n);
    static ITEMIDLIST* GetNextItemID(const ITEMIDLIST* pidl);
    int            GetParentID(ITEMIDLIST* pidl);
    ITEMIDLIST*    CopyItemID(const ITEMIDLIST* pidl, int cb);

    int           bInitialized;
    IMalloc*      pMalloc;
    IShellFolder* pDesktop;
};

// ccshlext.cpp - the shell item-ID-list class.
#include "ccshlext.h"
#include "ccutils.h"
#include <objbase.h>
#include <shellapi.h>

// The result of InitializeEnvironment is dropped here, so an object can exist without its
// allocator or desktop folder. Methods that need them test the pointers or call IsInitialized
// first; the pure list walkers need neither.
CCShellExt::CCShellExt()
    : bInitialized(0), pMalloc(NULL), pDesktop(NULL)
{
    InitializeEnvironment();
}

CCShellExt::CCShellExt(const CCShellExt& other)
    : bInitialized(other.bInitialized), pMalloc(other.pMalloc), pDesktop(other.pDesktop)
{
    // The destructor releases both, so a copy takes references of its own.
    if (pMalloc)
        pMalloc->AddRef();
    if (pDesktop)
        pDesktop->AddRef();
}

// References on the incoming interfaces are taken before the old ones are released, so an
// interface that both objects share cannot drop to zero in between.
CCShellExt& CCShellExt::operator=(const CCShellExt& other)
{
    if (this == &other)
        return *this;
    if (other.pMalloc)
        other.pMalloc->AddRef();
    if (other.pDesktop)
        other.pDesktop->AddRef();
    if (pMalloc)
        pMalloc->Release();
    if (pDesktop)
        pDesktop->Release();
    bInitialized = other.bInitialized;
    pMalloc = other.pMalloc;
    pDesktop = other.pDesktop;
    return *this;
}

CCShellExt::~CCShellExt()
{
    if (pDesktop)
        pDesktop->Release();
    if (pMalloc)
        pMalloc->Release();
}

// Returns 1 when this call completed the setup, 0 when it was already done, or the failing
// HRESULT. A partial setup is kept: if only the desktop folder fails, the allocator stays and a
// later call retries just the desktop.
long CCShellExt::InitializeEnvironment()
{
    if (IsInitialized() == S_OK)
        return 0;
    HRESULT hr;
    if (!pMalloc && FAILED(hr = SHGetMalloc(&pMalloc))) {
        pMalloc = NULL;
        return hr;
    }
    if (!pDesktop && FAILED(hr = SHGetDesktopFolder(&pDesktop))) {
        pDesktop = NULL;
        return hr;
    }
    bInitialized = 1;
    return 1;
}

// The answer is an HRESULT, so "yes" is S_OK, which is zero. Compare it with S_OK; a plain truth
// test would read it backwards.
long CCShellExt::IsInitialized() const
{
    return (bInitialized && pMalloc && pDesktop) ? S_OK : E_FAIL;
}

// ---- item-ID-list arithmetic ------------------------------------------------------------------

static inline USHORT ItemSize(const BYTE* p)
{
    // Items are packed by byte count and may start at an odd address, so the size is copied out
    // rather than read through a USHORT pointer.
    USHORT cb;
    memcpy(&cb, p, sizeof(cb));
    return cb;
}

// Walks the list by adding each item's size, which counts its own two-byte size field, until a
// zero size ends it. Items of 20 and 30 bytes give 50, plus 2 for the terminator, so 52. NULL
// gives 0, while an empty list gives 2.
UINT CCShellExt::GetSize(const ITEMIDLIST* pidl)
{
    if (!pidl)
        return 0;
    const BYTE* p = (const BYTE*)pidl;
    UINT cb = 0;
    while (USHORT cbItem = ItemSize(p + cb))
        cb += cbItem;
    return cb + sizeof(USHORT);
}

// The size without the terminator: 50 for a list that GetSize measures as 52. NULL and an empty
// list both give 0.
int CCShellExt::GetItemIDSize(const ITEMIDLIST* pidl)
{
    return pidl ? (int)GetSize(pidl) - (int)sizeof(USHORT) : 0;
}

int CCShellExt::GetItemIDCount(const ITEMIDLIST* pidl)
{
    if (!pidl)
        return 0;
    int n = 0;
    for (const BYTE* p = (const BYTE*)pidl; USHORT cb = ItemSize(p); p += cb)
        n++;
    return n;
}

// Returns a pointer into the caller's list, not a copy. With two items, n = 2 yields the
// terminator itself and n = 3 yields NULL.
unsigned char* CCShellExt::GetItemIDPos(const ITEMIDLIST* pidl, int n)
{
    if (!pidl || n < 0)
        return NULL;
    BYTE* p = (BYTE*)pidl;
    for (int i = 0; i < n; i++) {
        USHORT cb = ItemSize(p);
        if (!cb)
            return NULL;   // n is past the terminator
        p += cb;
    }
    return p;
}

// Gives NULL when the current item is the last one, so a loop over the results never lands on the
// terminator.
ITEMIDLIST* CCShellExt::GetNextItemID(const ITEMIDLIST* pidl)
{
    if (!pidl)
        return NULL;
    USHORT cb = ItemSize((const BYTE*)pidl);
    if (!cb)
        return NULL;
    BYTE* pNext = (BYTE*)pidl + cb;
    return ItemSize(pNext) ? (ITEMIDLIST*)pNext : NULL;
}

// Shortens the list in place by writing a terminator over the size of its last item; the memory
// block keeps its length. Returns 0 if there was nothing to remove, and a one-item list becomes
// empty.
int CCShellExt::GetParentID(ITEMIDLIST* pidl)
{
    int nCount = GetItemIDCount(pidl);
    if (!nCount)
        return 0;
    BYTE* pLast = GetItemIDPos(pidl, nCount - 1);
    memset(pLast, 0, sizeof(USHORT));
    return 1;
}

// Copies the first cb bytes and adds a terminator, so a cut at an item boundary makes a valid
// shorter list. With -1 the whole list is taken, and NULL then produces an empty list. The result
// comes from the shell allocator and belongs to the caller.
ITEMIDLIST* CCShellExt::CopyItemID(const ITEMIDLIST* pidl, int cb)
{
    if (!pMalloc)
        return NULL;
    if (cb == -1)
        cb = GetItemIDSize(pidl);
    if (cb < 0)
        return NULL;
    BYTE* pNew = (BYTE*)pMalloc->Alloc(cb + sizeof(USHORT));
    if (!pNew)
        return NULL;
    if (cb)
        memcpy(pNew, pidl, cb);
    memset(pNew + cb, 0, sizeof(USHORT));
    return (ITEMIDLIST*)pNew;
}

ITEMIDLIST* CCShellExt::MakeCopy(const ITEMIDLIST* pidl)
{
    UINT cb = GetSize(pidl);
    if (!pMalloc || !cb)
        return NULL;
    void* pNew = pMalloc->Alloc(cb);
    if (pNew)
        memcpy(pNew, pidl, cb);
    return (ITEMIDLIST*)pNew;
}

// The last item alone, as a list of its own. For NULL or an empty list the result is a new empty
// list rather than NULL.
ITEMIDLIST* CCShellExt::MakeRelativeCopy(const ITEMIDLIST* pidl)
{
    int nCount = GetItemIDCount(pidl);
    if (!nCount)
        return CopyItemID(pidl, 0);
    return CopyItemID((const ITEMIDLIST*)GetItemIDPos(pidl, nCount - 1), -1);
}

// Joins the two into a new list, dropping the first one's terminator and keeping the second's:
// sizes 52 and 22 give 50 + 22 = 72 bytes. When pidlSecond is NULL no copy is made and the caller
// gets pidlFirst itself back, so compare the pointers before freeing both.
ITEMIDLIST* CCShellExt::Append(const ITEMIDLIST* pidlFirst, const ITEMIDLIST* pidlSecond)
{
    if (!pidlFirst)
        return NULL;
    if (!pidlSecond)
        return (ITEMIDLIST*)pidlFirst;
    if (!pMalloc)
        return NULL;
    UINT cbFirst = GetSize(pidlFirst) - sizeof(USHORT);
    UINT cbSecond = GetSize(pidlSecond);
    BYTE* pNew = (BYTE*)pMalloc->Alloc(cbFirst + cbSecond);
    if (!pNew)
        return NULL;
    memcpy(pNew, pidlFirst, cbFirst);
    memcpy(pNew + cbFirst, pidlSecond, cbSecond);
    return (ITEMIDLIST*)pNew;
}

// A byte comparison, useful for equality only: differing lengths or a single NULL give -1
// whichever way round the arguments are.
int CCShellExt::CompareItemID(const ITEMIDLIST* pidl1, const ITEMIDLIST* pidl2)
{
    if (pidl1 == pidl2)
        return 0;
    if (!pidl1 || !pidl2)
        return -1;
    int cb = GetItemIDSize(pidl1);
    if (cb != GetItemIDSize(pidl2))
        return -1;
    return memcmp(pidl1, pidl2, cb);
}

// ---- shell operations ---------------------------------------------------------------------------

long CCShellExt::SHBindToParent(const ITEMIDLIST* pidl, const GUID& riid, void** ppv,
                                const ITEMIDLIST** ppidlLast)
{
    if (!pidl || !ppv || !ItemSize((const BYTE*)pidl))
        return E_POINTER;
    if (IsInitialized() != S_OK)
        return E_FAIL;
    int nCount = GetItemIDCount(pidl);
    BYTE* pLast = GetItemIDPos(pidl, nCount - 1);
    HRESULT hr;
    // A single item sits directly under the desktop, so the desktop folder is itself the parent
    // and there is no prefix to bind to.
    if (nCount == 1) {
        hr = pDesktop->QueryInterface(riid, ppv);
    } else {
        // The bytes before the last item form the parent's list. With items of 20 and 30 bytes,
        // pLast is 20 bytes in and those 20 are copied.
        ITEMIDLIST* pidlParent = CopyItemID(pidl, (int)(pLast - (const BYTE*)pidl));
        if (!pidlParent)
            return E_OUTOFMEMORY;
        IShellFolder* pParent = NULL;
        hr = pDesktop->BindToObject(pidlParent, NULL, IID_IShellFolder, (void**)&pParent);
        pMalloc->Free(pidlParent);
        if (FAILED(hr))
            return hr;
        hr = pParent->QueryInterface(riid, ppv);
        pParent->Release();
    }
    if (FAILED(hr))
        return hr;
    // The last item must be copied before the memset below overwrites its size. The copy is the
    // caller's to free, and if it fails the interface is released so that the caller holds
    // nothing.
    if (ppidlLast) {
        ITEMIDLIST* pidlLast = CopyItemID((const ITEMIDLIST*)pLast, -1);
        if (!pidlLast) {
            ((IUnknown*)*ppv)->Release();
            *ppv = NULL;
            return E_OUTOFMEMORY;
        }
        *ppidlLast = pidlLast;
    }
    memset(pLast, 0, sizeof(USHORT));   // the caller's list now names the parent
    return hr;
}

// Who owns the result depends on uType. For STRRET_WSTR it is a new block from the shell
// allocator; for the other two it points into pidl or pStr and lasts only as long as they do. Any
// other type leaves NULL.
void CCShellExt::StrRetToBufA(ITEMIDLIST* pidl, STRRET* pStr, char*& pszOut)
{
    pszOut = NULL;
    switch (pStr->uType) {
    case STRRET_WSTR: {
        // Names go back into the shell through the ANSI code page, so they come out through it
        // too: anything else would not parse again. The wide text is the shell's, freed here.
        LPWSTR pwsz = pStr->pOleStr;
        if (!pwsz || !pMalloc)
            return;
        int cb = WideCharToMultiByte(CP_ACP, 0, pwsz, -1, NULL, 0, NULL, NULL);
        // The length from the sizing call includes the terminator. If that call fails, one byte is
        // still allocated to hold an empty string.
        pszOut = (char*)pMalloc->Alloc(cb > 0 ? cb : 1);
        if (pszOut) {
            pszOut[0] = 0;
            if (cb > 0)
                WideCharToMultiByte(CP_ACP, 0, pwsz, -1, pszOut, cb, NULL, NULL);
        }
        pMalloc->Free(pwsz);
        pStr->pOleStr = NULL;
        break;
    }
    case STRRET_OFFSET:
        pszOut = (char*)pidl + pStr->uOffset;
        break;
    case STRRET_CSTR:
        pszOut = pStr->cStr;
        break;
    }
}

// A non-NULL pszName also receives the display name and needs room for MAX_PATH characters, the
// size of szDisplayName.
int CCShellExt::GetIconIndex(ITEMIDLIST* pidl, unsigned long /*ulFlags*/, char* pszName,
                             CCIconTypes nType)
{
    UINT uFlags = SHGFI_PIDL | SHGFI_SYSICONINDEX | (pszName ? SHGFI_DISPLAYNAME : 0);
    if (nType == CCIconSmall)
        uFlags |= SHGFI_SMALLICON;
    else if (nType == CCIconOpen)
        uFlags |= SHGFI_OPENICON;
    SHFILEINFOA sfi;
    memset(&sfi, 0, sizeof(sfi));
    SHGetFileInfoA((LPCSTR)pidl, FILE_ATTRIBUTE_NORMAL, &sfi, sizeof(sfi), uFlags);
    if (pszName)
        strcpy(pszName, sfi.szDisplayName);
    return sfi.iIcon;
}

int CCShellExt::GetIconIndex(CString strPath)
{
    SHFILEINFOA sfi;
    memset(&sfi, 0, sizeof(sfi));
    // SHGFI_USEFILEATTRIBUTES makes the shell treat the path as a directory without touching the
    // disk, so it need not exist.
    SHGetFileInfoA(strPath, FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof(sfi),
                   SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    return sfi.iIcon;
}

// Both output buffers must hold MAX_PATH characters and are emptied first, so they are valid
// strings on an early failure. Each step runs only if the one before it succeeded, and all paths
// reach the cleanup at the end.
long CCShellExt::GetLinkInfo(HWND hWnd, const char* pszLink, char* pszPath, char* pszDescription)
{
    *pszPath = 0;
    *pszDescription = 0;
    HRESULT hr = CoInitialize(NULL);
    BOOL bCom = SUCCEEDED(hr);
    IShellLinkA* pLink = NULL;
    IPersistFile* pFile = NULL;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&pLink);
    if (SUCCEEDED(hr))
        hr = pLink->QueryInterface(IID_IPersistFile, (void**)&pFile);
    if (SUCCEEDED(hr)) {
        WCHAR awsz[MAX_PATH];
        if (!MultiByteToWideChar(CP_ACP, 0, pszLink, -1, awsz, MAX_PATH))
            hr = E_INVALIDARG;
        if (SUCCEEDED(hr))
            hr = pFile->Load(awsz, STGM_READ);
    }
    if (SUCCEEDED(hr))
        hr = pLink->Resolve(hWnd, SLR_NO_UI | SLR_ANY_MATCH);
    if (SUCCEEDED(hr))
        hr = pLink->GetPath(pszPath, MAX_PATH, NULL, SLGP_RAWPATH);
    if (SUCCEEDED(hr))
        hr = pLink->GetDescription(pszDescription, MAX_PATH);
    if (pFile)
        pFile->Release();
    if (pLink)
        pLink->Release();
    // Every successful CoInitialize, including S_FALSE for an already initialised thread, needs
    // its own CoUninitialize, and the interfaces must be released before it.
    if (bCom)
        CoUninitialize();
    return hr;
}

// Accepts just the forms "C:" and "C:\"; the letter itself is not checked.
int CCShellExt::IsRoot(const char* pszPath)
{
    size_t n = strlen(pszPath);
    if (n == 2)
        return pszPath[1] == ':';
    if (n == 3)
        return pszPath[1] == ':' && pszPath[2] == '\\';
    return 0;
}

// Returns 1 for a folder, 0 for an item that exists but cannot be opened as one, and -1 if the
// path cannot be found or checked.
int CCShellExt::IsCorrectPath(const char* pszPath)
{
    if (GetWindowsVersion() == 6 && !IsRoot(pszPath)) {
        CString strPath(pszPath);
        // FindFile does not match a name that ends in a backslash. Drive roots cannot be searched
        // for this way either, so they take the shell route below.
        if (strPath.Right(1) == "\\")
            strPath = strPath.Left(strPath.GetLength() - 1);
        CFileFind find;
        if (!find.FindFile(strPath))
            return -1;
        // CFileFind fills in the attributes of the found entry only after FindNextFile, so this
        // must precede IsDirectory.
        find.FindNextFile();
        return find.IsDirectory() ? 1 : 0;
    }
    if (IsInitialized() != S_OK)
        return -1;
    int cch = MultiByteToWideChar(CP_ACP, 0, pszPath, -1, NULL, 0);
    if (cch <= 0)
        return -1;
    WCHAR* pwsz = new WCHAR[cch];
    MultiByteToWideChar(CP_ACP, 0, pszPath, -1, pwsz, cch);
    ITEMIDLIST* pidl = NULL;
    ULONG cchEaten = 0;
    HRESULT hr = pDesktop->ParseDisplayName(NULL, NULL, pwsz, &cchEaten, &pidl, NULL);
    delete[] pwsz;
    if (FAILED(hr))
        return -1;
    IShellFolder* pFolder = NULL;
    hr = pDesktop->BindToObject(pidl, NULL, IID_IShellFolder, (void**)&pFolder);
    pMalloc->Free(pidl);
    if (FAILED(hr))
        return 0;   // the item is there but is no folder
    IEnumIDList* pEnum = NULL;
    hr = pFolder->EnumObjects(NULL, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum);
    pFolder->Release();
    if (FAILED(hr))
        return 0;
    // EnumObjects can succeed with no enumerator when there is nothing to list, so success alone
    // does not make pEnum usable.
    if (pEnum)
        pEnum->Release();
    return 1;
}

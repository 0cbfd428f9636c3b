// IShellFolder and IEnumIDList over the name space model, the desktop, paths of lists and the
// item-ID-list helpers.
#include "shell_internal.h"

#include <host.h>

#include <string.h>

namespace shell {

namespace {

Location DesktopLocation() { return Location{Kind::Desktop, DesktopDirectory(), ""}; }

// An empty name passes. GetDisplayNameOf relies on this test before it points at bytes inside an
// item, since ASCII reads the same in UTF-8 and in ANSI.
bool IsAscii(const char* p, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if ((unsigned char)p[i] >= 0x80)
            return false;
    return true;
}

// Hands out items gathered beforehand, so a folder that changes during the enumeration does not
// disturb it. Each enumerator owns its copy of the items and its own position.
class EnumIDList : public IEnumIDList, public ObjectBase {
public:
    explicit EnumIDList(std::vector<ItemBytes> items, size_t next = 0) : m_items(std::move(items)), m_next(next) {}
    SHELL_IUNKNOWN()

    STDMETHODIMP Next(ULONG celt, LPITEMIDLIST* rgelt, ULONG* pceltFetched) override
    {
        if (!rgelt || (celt > 1 && !pceltFetched))
            return E_POINTER;
        ULONG n = 0;
        while (n < celt && m_next < m_items.size()) {
            const ItemBytes& item = m_items[m_next];
            rgelt[n] = NewList((LPCITEMIDLIST)item.data(), (UINT)item.size());   // no copy made first
            // An item that could not be allocated is not counted and m_next stays on it, so the
            // following call tries the same item again.
            if (!rgelt[n])
                break;
            n++;
            m_next++;
        }
        if (pceltFetched)
            *pceltFetched = n;
        return n == celt ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG celt) override
    {
        // The step is held to what is left, so m_next cannot pass the end and this subtraction
        // cannot wrap. With 5 items and m_next at 3, Skip(4) moves to 5 and returns S_FALSE.
        size_t left = m_items.size() - m_next;
        m_next += celt < left ? celt : left;
        return celt <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumIDList** ppenum) override
    {
        if (!ppenum)
            return E_POINTER;
        *ppenum = new EnumIDList(m_items, m_next);
        return S_OK;
    }

private:
    // A released enumerator is kept a while, dead: the items of a folder of thousands go now.
    void Final() override { std::vector<ItemBytes>().swap(m_items); }

    std::vector<ItemBytes> m_items;
    size_t m_next;
};

STDMETHODIMP EnumIDList::QueryInterface(REFIID riid, void** ppv)
{
    return Answer(riid, ppv, {{&IID_IEnumIDList, static_cast<IEnumIDList*>(this)}});
}

// One class serves the desktop, the computer and directories alike; m_loc says which, and lists
// passed in are relative to it. Work that needs a real path turns the list into a Location with
// Walk, while work on names and kinds can read the item bytes in place.
class Folder : public IShellFolder, public ObjectBase {
public:
    explicit Folder(const Location& loc) : m_loc(loc) {}
    SHELL_IUNKNOWN()

    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR pszDisplayName, ULONG* pchEaten, LPITEMIDLIST* ppidl,
                                  ULONG* pdwAttributes) override
    {
        if (!ppidl)
            return E_INVALIDARG;
        *ppidl = nullptr;
        if (!pszDisplayName)
            return E_INVALIDARG;
        std::vector<ItemBytes> items;
        Location to;
        HRESULT hr = Parse(Here(), host::Utf8OfWide((const char16_t*)pszDisplayName), &items, &to);
        if (FAILED(hr))
            return hr;
        *ppidl = NewList(items);
        if (!*ppidl)
            return E_OUTOFMEMORY;
        // The whole name counts as eaten, in UTF-16 units without the terminator, since a name
        // that Parse refuses has already returned.
        if (pchEaten) {
            ULONG n = 0;
            while (pszDisplayName[n])
                n++;
            *pchEaten = n;
        }
        // In and out: the caller sets the bits it asks about, and those the item lacks are
        // cleared. Zero asks nothing and saves the lookup.
        if (pdwAttributes && *pdwAttributes)
            *pdwAttributes &= Attributes(to, *pdwAttributes);
        return S_OK;
    }

    STDMETHODIMP EnumObjects(HWND, DWORD grfFlags, IEnumIDList** ppenum) override
    {
        if (!ppenum)
            return E_POINTER;
        *ppenum = nullptr;
        // The items are gathered before the enumerator exists, so a failure to read the folder is
        // reported here and not from Next.
        std::vector<ItemBytes> items;
        HRESULT hr = Enumerate(Here(), grfFlags, &items);
        if (FAILED(hr))
            return hr;
        *ppenum = new EnumIDList(std::move(items));
        return S_OK;
    }

    STDMETHODIMP BindToObject(LPCITEMIDLIST pidl, LPBC, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // A size of 2 is the terminator alone. Such a list would name this folder itself and is
        // refused; SHBindToParent deals with that case on its own.
        if (!pidl || ListSize(pidl) <= 2)
            return E_INVALIDARG;
        Location to;
        if (!Walk(Here(), pidl, &to))
            return E_INVALIDARG;
        if (!IsFolderKind(to.kind))
            return E_INVALIDARG;   // a file is no folder
        // A list can outlive what it names, so the directory is looked up before a folder object
        // is given out. The computer has no directory of its own and skips this.
        if (to.kind != Kind::Computer) {
            DWORD dw = GetFileAttributesA(to.path.c_str());
            if (dw == INVALID_FILE_ATTRIBUTES || !(dw & FILE_ATTRIBUTE_DIRECTORY))
                return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
        }
        // The new object starts with one reference, which Release gives back: after a successful
        // QueryInterface the caller holds the only one, after a failed one nobody does.
        Folder* p = new Folder(to);
        HRESULT hr = p->QueryInterface(riid, ppv);
        p->Release();
        return hr;
    }

    STDMETHODIMP BindToStorage(LPCITEMIDLIST, LPBC, REFIID, void** ppv) override
    {
        if (ppv)
            *ppv = nullptr;
        return E_NOTIMPL;
    }

    // Item by item: the computer first, then drives, folders, files, each in name order
    // without case; a list that ends first comes first.
    STDMETHODIMP CompareIDs(LPARAM, LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2) override
    {
        if (!pidl1 || !pidl2)
            return E_INVALIDARG;
        // Kinds and names decide, read where they lie in the items (a folder sorts its rows
        // this way).
        ItemRef a, b;
        // Both walks start from this folder's kind, because what an item may be depends on its
        // parent. ParseChild then stores the item's own kind, which serves as the parent kind in
        // the next round.
        a.kind = b.kind = m_loc.kind;
        const BYTE* p1 = (const BYTE*)pidl1;
        const BYTE* p2 = (const BYTE*)pidl2;
        int n = 0;
        for (;;) {
            USHORT cb1 = (USHORT)(p1[0] | (p1[1] << 8)), cb2 = (USHORT)(p2[0] | (p2[1] << 8));
            if (!cb1 || !cb2) {
                // Both ended: equal. One ended: the shorter list sorts first, so a folder comes
                // before what lies in it.
                n = !cb1 && !cb2 ? 0 : !cb1 ? -1 : 1;
                break;
            }
            if (!ParseChild(a.kind, p1, &a) || !ParseChild(b.kind, p2, &b))
                return E_INVALIDARG;
            n = CompareItems(a, b);
            if (n)
                break;
            p1 += cb1;
            p2 += cb2;
        }
        // The order travels in the low 16 bits of a success code: -1 becomes 0x0000FFFF, which the
        // caller casts back to a short. Returned plainly, -1 would read as a failure.
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, (USHORT)(SHORT)n);
    }

    STDMETHODIMP CreateViewObject(HWND, REFIID, void** ppv) override
    {
        if (ppv)
            *ppv = nullptr;
        return E_NOTIMPL;
    }

    STDMETHODIMP GetAttributesOf(UINT cidl, LPCITEMIDLIST* apidl, ULONG* rgfInOut) override
    {
        if (!rgfInOut || (cidl && !apidl))
            return E_INVALIDARG;
        ULONG ulAsked = *rgfInOut;
        // Starts with every bit set and loses those an item lacks, so the answer is what the items
        // have in common: if one of them is no folder, SFGAO_FOLDER drops out for the whole
        // selection.
        ULONG a = 0xFFFFFFFF;
        if (cidl == 0)
            a = Attributes(Here(), ulAsked);
        for (UINT i = 0; i < cidl; i++) {
            ItemRef ref;
            // Questions about hidden, read-only or validation are not answered from the item
            // bytes. Without them a single folder or file needs no Walk, which counts when a large
            // folder asks for each row.
            if (!(ulAsked & (SFGAO_HIDDEN | SFGAO_READONLY | SFGAO_VALIDATE)) && apidl[i] &&
                OneFileSystemItem(apidl[i], &ref)) {
                a &= FileSystemAttributes(ref);   // what its bytes say is all that was asked
                continue;
            }
            Location to;
            if (!apidl[i] || !Walk(Here(), apidl[i], &to))
                return E_INVALIDARG;
            // One item that is gone fails the whole call, and the caller's flags stay as they
            // were. The computer and the desktop are exempt from this check.
            if ((ulAsked & SFGAO_VALIDATE) && to.kind != Kind::Computer && to.kind != Kind::Desktop &&
                GetFileAttributesA(to.path.c_str()) == INVALID_FILE_ATTRIBUTES)
                return E_FAIL;
            a &= Attributes(to, ulAsked);
        }
        *rgfInOut = ulAsked & a & ~SFGAO_VALIDATE;
        return S_OK;
    }

    STDMETHODIMP GetUIObjectOf(HWND hwnd, UINT cidl, LPCITEMIDLIST* apidl, REFIID riid, UINT*, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (!cidl || !apidl)
            return E_INVALIDARG;
        // The items are resolved before riid is looked at, so one bad item gives E_INVALIDARG
        // whatever the interface, and the menu does not get half a selection.
        std::vector<Location> items;
        for (UINT i = 0; i < cidl; i++) {
            Location to;
            if (!apidl[i] || !Walk(Here(), apidl[i], &to))
                return E_INVALIDARG;
            items.push_back(to);
        }
        if (IsEqualIID(riid, IID_IContextMenu))
            return CreateContextMenu(hwnd, items, riid, ppv);
        return E_NOINTERFACE;
    }

    // Names inside an item come back as an offset into the caller's list (names of ASCII alone:
    // an offset is ANSI text), other names and full paths as wide text from the allocator, and
    // names of the computer and the drives as ANSI text.
    STDMETHODIMP GetDisplayNameOf(LPCITEMIDLIST pidl, DWORD uFlags, STRRET* pName) override
    {
        if (!pidl || !pName)
            return E_INVALIDARG;
        // An item of this folder by its own name: the name lies in the item, no path is made.
        ItemRef ref;
        // SHGDN_FORPARSING alone asks for a full path, which the item does not hold. Together with
        // SHGDN_INFOLDER it asks for the name within this folder, which it does.
        if ((!(uFlags & SHGDN_FORPARSING) || (uFlags & SHGDN_INFOLDER)) && OneFileSystemItem(pidl, &ref) &&
            IsAscii(ref.pszName, ref.nName)) {
            pName->uType = STRRET_OFFSET;
            pName->uOffset = (UINT)(ref.pszName - (const char*)pidl);
            return S_OK;
        }
        Location to;
        UINT cbLast = 0;
        if (!Walk(Here(), pidl, &to, &cbLast))
            return E_INVALIDARG;
        std::string name = DisplayName(to, uFlags);
        bool bFileSystemItem = to.kind == Kind::Folder || to.kind == Kind::File;
        // An offset can only show what stands in the item, so the display name must equal the real
        // name.
        if (bFileSystemItem && name == UnicodeName(to) && IsAscii(name.data(), name.size())) {
            pName->uType = STRRET_OFFSET;
            // cbLast is where the last item starts, and its name lies 14 bytes in: after a first
            // item of 30 bytes the offset is 44.
            pName->uOffset = cbLast + 14;
        } else if (bFileSystemItem || (to.kind == Kind::Desktop && (uFlags & SHGDN_FORPARSING))) {
            pName->uType = STRRET_WSTR;
            pName->pOleStr = NewWideOfUtf8(name);
            if (!pName->pOleStr)
                return E_OUTOFMEMORY;
        } else {
            pName->uType = STRRET_CSTR;
            strncpy(pName->cStr, name.c_str(), MAX_PATH - 1);
            // strncpy writes no terminator when the name fills the space, so the last byte is set
            // by hand.
            pName->cStr[MAX_PATH - 1] = '\0';
        }
        return S_OK;
    }

    STDMETHODIMP SetNameOf(HWND, LPCITEMIDLIST pidl, LPCOLESTR pszName, DWORD, LPITEMIDLIST* ppidlOut) override
    {
        if (ppidlOut)
            *ppidlOut = nullptr;
        Location to;
        if (!pidl || !pszName || !Walk(Here(), pidl, &to) || (to.kind != Kind::Folder && to.kind != Kind::File))
            return E_INVALIDARG;
        std::string newName = WideToAnsi(pszName);
        while (!newName.empty() && (newName.back() == ' ' || newName.back() == '.'))
            newName.pop_back();   // as Windows drops them
        // Checked after the trimming, so a name of dots and spaces alone is empty by now and
        // refused. A backslash let through would turn the rename into a move.
        if (newName.empty() || newName.find_first_of("\\/:*?\"<>|") != std::string::npos)
            return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
        // The name is the tail of the path, so cutting its length leaves the folder with its
        // backslash: C:\Docs\a.txt less 5 characters gives C:\Docs\.
        std::string folder = to.path.substr(0, to.path.size() - to.name.size());
        std::string newPath = folder + newName;
        if (newPath.size() >= MAX_PATH)
            return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        if (newName != to.name) {
            if (strcasecmp(newName.c_str(), to.name.c_str()) == 0) {
                // Only the case changes: through a passing name, so the lookup without case
                // does not find the old name again.
                std::string passing = folder + "~zelk-rename.tmp";
                if (!MoveFileA(to.path.c_str(), passing.c_str()))
                    return HRESULT_FROM_WIN32(GetLastError());
                if (!MoveFileA(passing.c_str(), newPath.c_str())) {
                    // Saved first, since moving the file back to its old name may overwrite the
                    // last error.
                    DWORD dw = GetLastError();
                    MoveFileA(passing.c_str(), to.path.c_str());
                    return HRESULT_FROM_WIN32(dw);
                }
            } else if (!MoveFileA(to.path.c_str(), newPath.c_str())) {
                return HRESULT_FROM_WIN32(GetLastError());
            }
        }
        if (ppidlOut) {
            *ppidlOut = NewList({FileItem(Utf8OfAnsi(newName), to.kind == Kind::Folder)});
            if (!*ppidlOut)
                return E_OUTOFMEMORY;
        }
        return S_OK;
    }

private:
    // The desktop's own path follows the special folder as it is now.
    Location Here() const { return m_loc.kind == Kind::Desktop ? DesktopLocation() : m_loc; }

    // A list of one folder or file of this folder, read in place.
    bool OneFileSystemItem(LPCITEMIDLIST pidl, ItemRef* pRef) const
    {
        const BYTE* p = (const BYTE*)pidl;
        if (!ParseChild(m_loc.kind, p, pRef) || (pRef->kind != Kind::Folder && pRef->kind != Kind::File))
            return false;
        // ParseChild has accepted the item, so its size can be used to find what follows. Two zero
        // bytes there end the list after one item; longer lists are left to Walk.
        const BYTE* pNext = p + (p[0] | (p[1] << 8));
        return !pNext[0] && !pNext[1];
    }

    // Fixed at construction. For the desktop only the kind counts, so a path must be taken from
    // Here() and not from this field.
    Location m_loc;
};

STDMETHODIMP Folder::QueryInterface(REFIID riid, void** ppv)
{
    return Answer(riid, ppv, {{&IID_IShellFolder, static_cast<IShellFolder*>(this)}});
}

// The desktop is one object while anyone holds it, as on Windows.
Folder* g_pDesktop = nullptr;

class DesktopFolder : public Folder {
public:
    DesktopFolder() : Folder(Location{Kind::Desktop, "", ""}) {}

protected:
    // g_pDesktop holds no reference of its own. Without this reset after the last release,
    // SHGetDesktopFolder would hand out a dead object.
    void Final() override { g_pDesktop = nullptr; }
};

} // namespace

} // namespace shell

HRESULT WINAPI SHGetDesktopFolder(IShellFolder** ppshf)
{
    if (!ppshf)
        return E_INVALIDARG;
    if (shell::g_pDesktop)
        shell::g_pDesktop->AddRef();
    else
        shell::g_pDesktop = new shell::DesktopFolder;
    *ppshf = shell::g_pDesktop;
    return S_OK;
}

// The path as shown: the ANSI code page's text of it (a letter it lacks as its best fit or '?',
// as Windows gives it), or wide.
BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath)
{
    if (!pszPath)
        return FALSE;
    pszPath[0] = '\0';
    shell::Location to;
    if (!pidl || !shell::Walk(shell::DesktopLocation(), pidl, &to) || to.kind == shell::Kind::Computer ||
        to.path.empty())
        return FALSE;
    std::string path = host::AnsiOfWide(host::WideOfUtf8(shell::UnicodePath(to)));
    // Measured after the conversion, as the ANSI text is what must fit: up to 259 bytes and the
    // terminator. A longer path gives FALSE and not a cut one.
    if (path.size() >= MAX_PATH)
        return FALSE;
    strcpy(pszPath, path.c_str());
    return TRUE;
}

BOOL WINAPI SHGetPathFromIDListW(LPCITEMIDLIST pidl, LPWSTR pszPath)
{
    if (!pszPath)
        return FALSE;
    pszPath[0] = 0;
    shell::Location to;
    if (!pidl || !shell::Walk(shell::DesktopLocation(), pidl, &to) || to.kind == shell::Kind::Computer ||
        to.path.empty())
        return FALSE;
    std::u16string path = host::WideOfUtf8(shell::UnicodePath(to));
    if (path.size() >= MAX_PATH)
        return FALSE;
    memcpy(pszPath, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
    return TRUE;
}

HRESULT WINAPI SHBindToParent(LPCITEMIDLIST pidl, REFIID riid, void** ppv, LPCITEMIDLIST* ppidlLast)
{
    if (ppidlLast)
        *ppidlLast = nullptr;
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!pidl)
        return E_INVALIDARG;
    LPITEMIDLIST pLast = ILFindLastID(pidl);
    IShellFolder* pDesktop = nullptr;
    SHGetDesktopFolder(&pDesktop);
    HRESULT hr;
    // The bytes before the last item are the parent's list. With items of 20 and 30 bytes the last
    // one starts at 20, and the first 20 bytes are the parent.
    UINT cbParent = (UINT)((const BYTE*)pLast - (const BYTE*)pidl);
    // A list of one item, or an empty one, has the desktop as its parent. BindToObject refuses an
    // empty list, so the desktop is asked directly.
    if (cbParent == 0) {
        hr = pDesktop->QueryInterface(riid, ppv);
    } else {
        LPITEMIDLIST pParent = shell::NewList(pidl, cbParent);
        hr = pParent ? pDesktop->BindToObject(pParent, nullptr, riid, ppv) : E_OUTOFMEMORY;
        shell::Free(pParent);
    }
    pDesktop->Release();
    // This points into the caller's own list: it must not be freed, and it is good only as long as
    // pidl is.
    if (SUCCEEDED(hr) && ppidlLast)
        *ppidlLast = pLast;
    return hr;
}

UINT WINAPI ILGetSize(LPCITEMIDLIST pidl) { return shell::ListSize(pidl); }

LPITEMIDLIST WINAPI ILGetNext(LPCITEMIDLIST pidl)
{
    if (!pidl || !pidl->mkid.cb)
        return nullptr;
    LPITEMIDLIST pNext = (LPITEMIDLIST)((const BYTE*)pidl + pidl->mkid.cb);
    return pNext->mkid.cb ? pNext : nullptr;
}

LPITEMIDLIST WINAPI ILFindLastID(LPCITEMIDLIST pidl)
{
    if (!pidl)
        return nullptr;
    const BYTE* p = (const BYTE*)pidl;
    const BYTE* pLast = p;
    // pLast stays one item behind p, so it is on the last item when p meets the terminator. For an
    // empty list it remains at the start.
    while (USHORT cb = (USHORT)(p[0] | (p[1] << 8))) {
        pLast = p;
        p += cb;
    }
    return (LPITEMIDLIST)pLast;
}

BOOL WINAPI ILRemoveLastID(LPITEMIDLIST pidl)
{
    if (!pidl || !pidl->mkid.cb)
        return FALSE;
    BYTE* p = (BYTE*)ILFindLastID(pidl);
    // A zero size over the start of the last item ends the list there; the memory is not shrunk.
    // Items of 20 and 30 bytes leave a list of 22 bytes, and a single item leaves an empty list.
    p[0] = p[1] = 0;
    return TRUE;
}

LPITEMIDLIST WINAPI ILClone(LPCITEMIDLIST pidl)
{
    // ListSize counts the two terminator bytes while NewList takes the length without them, hence
    // the 2.
    return pidl ? shell::NewList(pidl, shell::ListSize(pidl) - 2) : nullptr;
}

LPITEMIDLIST WINAPI ILCombine(LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2)
{
    if (!pidl1 && !pidl2)
        return nullptr;
    if (!pidl1)
        return ILClone(pidl2);
    if (!pidl2)
        return ILClone(pidl1);
    UINT cb1 = shell::ListSize(pidl1) - 2, cb2 = shell::ListSize(pidl2) - 2;
    // Lengths are given because items can contain zero bytes. The first list's terminator is left
    // out, as it would end the joined list early.
    std::string all((const char*)pidl1, cb1);
    all.append((const char*)pidl2, cb2);
    return shell::NewList((LPCITEMIDLIST)all.data(), cb1 + cb2);
}

BOOL WINAPI ILIsEqual(LPCITEMIDLIST pidl1, LPCITEMIDLIST pidl2)
{
    if (!pidl1 || !pidl2)
        return FALSE;
    // Bytes are compared, so names that differ only in case make the lists unequal here, unlike in
    // CompareIDs.
    UINT cb = shell::ListSize(pidl1);
    return cb == shell::ListSize(pidl2) && memcmp(pidl1, pidl2, cb) == 0;
}

void WINAPI ILFree(LPITEMIDLIST pidl) { shell::Free(pidl); }

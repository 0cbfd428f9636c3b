// shell_internal.h - what the shell's parts share: the base of its COM objects, the task
// allocator, and the name-space model (items, locations, names, attributes).
#pragma once
#include <shlobj.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace shell {

// ---- COM objects --------------------------------------------------------------------------------
// Counts itself in the host's object count. At the last Release it lets go of what it holds
// (Final) and is kept, dead, for a while, so a Release too many is reported instead of touching
// freed memory.
class ObjectBase {
public:
    ULONG AddRefObject();
    ULONG ReleaseObject();

protected:
    ObjectBase();
    virtual ~ObjectBase();
    virtual void Final() {}

    // QueryInterface from the object's interfaces; IID_IUnknown gives the first.
    struct Interface {
        const IID* piid;
        IUnknown* p;
    };
    static HRESULT Answer(REFIID riid, void** ppv, std::initializer_list<Interface> interfaces);

private:
    LONG m_cRef = 1;
    bool m_bDead = false;
};

// IUnknown of an object with the interfaces I..., answered by QueryInterface for their IIDs.
#define SHELL_IUNKNOWN()                                                      \
    STDMETHODIMP_(ULONG) AddRef() override { return AddRefObject(); }        \
    STDMETHODIMP_(ULONG) Release() override { return ReleaseObject(); }      \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;

// The task allocator (SHGetMalloc, CoTaskMemAlloc): every block is counted.
void* Alloc(size_t cb);
void Free(void* pv);

// ---- item-ID lists ----------------------------------------------------------------------------
// One item's bytes, the size word included.
using ItemBytes = std::string;

UINT ListSize(LPCITEMIDLIST pidl);                            // terminator included
LPITEMIDLIST NewList(const std::vector<ItemBytes>& items);   // from the allocator
LPITEMIDLIST NewList(LPCITEMIDLIST pidl, UINT cbItems);      // the first cbItems bytes + terminator
std::vector<ItemBytes> SplitList(LPCITEMIDLIST pidl);

// ---- the name space -----------------------------------------------------------------------------
enum class Kind { Desktop, Computer, Drive, Folder, File };

// The disk keeps names in Unicode (host_names.h): an item holds its name as UTF-8, and a location
// has two paths, the one an ANSI program names it by (each name the ANSI code page cannot hold
// by its short alias), which the file calls take, and the one it shows, in UTF-8.
struct Location {
    Location(Kind k = Kind::Desktop, std::string p = "", std::string n = "", std::string up = "", std::string un = "")
        : kind(k), path(std::move(p)), name(std::move(n)), upath(std::move(up)), uname(std::move(un)) {}
    Kind kind;
    std::string path;   // Windows path as the ANSI code page names it: the desktop folder for the
                        // desktop, "C:\" for a drive, empty for the computer
    std::string name;   // file-system items: the last name of path
    std::string upath;  // the path as shown, UTF-8; empty: path's own text
    std::string uname;  // file-system items: the name as on disk, UTF-8; empty: name's own text
};
std::string UnicodePath(const Location& loc);
std::string UnicodeName(const Location& loc);

// The desktop folder's path (made when it is a default that is missing).
std::string DesktopDirectory();
// A special folder's path; bCreate makes it when missing. False when the machine has none or
// it is missing (and not made).
bool SpecialFolderPath(int nCsidl, bool bCreate, std::string* pPath);

ItemBytes ComputerItem();
ItemBytes DriveItem(char chLetter);
ItemBytes FileItem(const std::string& name, bool bFolder);   // the name as on disk, UTF-8

// An item as its bytes name it, read in place: what comparing items needs, with no string made.
struct ItemRef {
    Kind kind = Kind::Desktop;
    const char* pszName = "";   // a file-system item's name, in the item's bytes
    size_t nName = 0;
    char achDrive[4] = {};      // a drive's path
    const char* Name() const { return kind == Kind::Drive ? achDrive : pszName; }
};
// The item at pItem under a folder of that kind; false for bytes that are no item
// of that folder.
bool ParseChild(Kind parentKind, const BYTE* pItem, ItemRef* pRef);
// The location an item (or a list of items) names, seen from a folder. False for bytes that
// are no item of that folder. *pcbLast: the offset of the last item in the list.
bool ChildOf(const Location& parent, const BYTE* pItem, Location* pChild);
bool Walk(const Location& from, LPCITEMIDLIST pidl, Location* pTo, UINT* pcbLast = nullptr);
// The items under a parsing name (UTF-8), seen from a folder; an HRESULT error when it does not
// parse.
HRESULT Parse(const Location& from, const std::string& name, std::vector<ItemBytes>* pItems, Location* pTo);
// The folder's items, folders first, each group in name order.
HRESULT Enumerate(const Location& folder, DWORD grfFlags, std::vector<ItemBytes>* pItems);
ULONG Attributes(const Location& loc, ULONG ulAsked);
// What a folder's or a file's kind and name decide of its attributes (not the file's own state).
ULONG FileSystemAttributes(const ItemRef& item);
// The name for SHGDN flags, as UTF-8; AnsiDisplayName as the ANSI code page shows it.
std::string DisplayName(const Location& loc, DWORD uFlags);
std::string AnsiDisplayName(const Location& loc, DWORD uFlags);
// The parsing name as an ANSI program names it: a file-system location's path, the computer's
// parsing name.
std::string ParsingPath(const Location& loc);
// Order of two items of one folder: negative, 0 or positive.
int CompareItems(const ItemRef& a, const ItemRef& b);
const char* DriveTypeName(UINT uType);   // "Local Disk", "CD Drive", ...
bool IsFolderKind(Kind kind);

std::string WideToAnsi(LPCWSTR psz);
std::u16string AnsiToWide(const std::string& s);
LPWSTR NewWide(const std::string& s);             // from the allocator
LPWSTR NewWideOfUtf8(const std::string& s);       // from the allocator
std::string Utf8OfAnsi(const std::string& s);

// The objects of the other parts, asked for an interface.
HRESULT CreateShellLink(REFIID riid, void** ppv);
HRESULT CreateContextMenu(HWND hwnd, const std::vector<Location>& items, REFIID riid, void** ppv);

} // namespace shell

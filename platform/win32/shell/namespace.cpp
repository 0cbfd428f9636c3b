// The name space over the drive map: what each item's bytes mean, where a list leads, parsing,
// enumeration, attributes and names. Files are reached through the kernel's own file calls, so
// the drive map, names without case, read-only folders and hidden files hold here as elsewhere.
//
// Item layouts (after the 16-bit size):
//   computer     0x1F, 0x50, the class id (16 bytes)                       20 bytes in all
//   drive        0x2F, "C:\", zeros                                        26 bytes in all
//   folder/file  0x31 (folder) or 0x32 (file), 0, size 0 (4), time 0 (4),
//                attributes (2: FILE_ATTRIBUTE_DIRECTORY or 0), the name as on disk (UTF-8), 0,
//                padding to an even size
// Sizes and times are left at zero so that an item never changes while its file does.
#include "shell_internal.h"
#include "../kernel/files.h"

#include <host.h>

#include <algorithm>
#include <utility>
#include <string.h>
#include <strings.h>

namespace shell {
namespace {

// Converts between packed item bytes, text paths and Locations. Walk follows a list by giving one
// item after another to ChildOf, which lets ParseChild check the bytes against the parent's kind
// and then extends the path. Parse goes the other way: it looks typed names up on disk, makes
// items from them and passes those through the same ChildOf, so a parsed path and a walked list
// end in Locations built alike. Enumerate makes its items with the same builders. A Location keeps
// ANSI text, and UTF-8 text beside it just where the two differ, which the naming functions near
// the end rely on.
constexpr BYTE kComputer = 0x1F;
constexpr BYTE kDrive = 0x2F;
constexpr BYTE kFolder = 0x31;
constexpr BYTE kFile = 0x32;
// The sum of the fields before the name: size 2, type 1, zero 1, file size 4, time 4, attributes
// 2.
constexpr size_t kNameOffset = 14;   // of the name in a folder or file item, size word included
constexpr size_t kDriveItemSize = 26;   // even, so the next size word stays aligned

const char kComputerParsing[] = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// Reads the low byte first and one byte at a time, so an item may start at an odd address. Bytes
// 0x14, 0x00 give 20; a result of 0 marks the end of a list.
USHORT SizeOf(const BYTE* p) { return (USHORT)(p[0] | (p[1] << 8)); }

void PutSize(ItemBytes& item)
{
    // The size counts its own two bytes, so this has to run after the last change to the item's
    // length. It holds lengths up to 65535.
    item[0] = (char)(item.size() & 0xFF);
    item[1] = (char)((item.size() >> 8) & 0xFF);
}

// A name after a folder's path, with a backslash between unless the path ends in one.
void AppendName(std::string& path, const char* pszName, size_t n)
{
    path.reserve(path.size() + 1 + n);
    // A drive root already ends in a backslash, so "C:\" and "a" give "C:\a", while "C:\docs" and
    // "a" give "C:\docs\a".
    if (path.empty() || path.back() != '\\')
        path += '\\';
    path.append(pszName, n);
}

std::string Join(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    AppendName(path, name.data(), name.size());
    return path;
}

bool DriveMapped(char chLetter)
{
    // The cast matters because toupper is undefined for negative char values.
    return host::DrivesPresent().find((char)toupper((unsigned char)chLetter)) != std::string::npos;
}

// strchr also matches the terminator of its list, so a zero byte counts as bad. The cast keeps
// UTF-8 bytes from 0x80 up from looking negative and so less than 32.
bool BadNameChar(char c) { return strchr("\\/:*?\"<>|", c) != nullptr || (unsigned char)c < 32; }

// The ANSI text that names an item: its own where the code page holds it, else its alias.
std::string NamingName(const char* pszName, size_t n)
{
    // Plain ASCII names without forbidden characters are returned as they are; one other byte is
    // enough to send the whole name through the host's conversion.
    for (size_t i = 0; i < n; i++)
        if ((unsigned char)pszName[i] >= 0x80 || BadNameChar(pszName[i]))
            return host::NamingFormOf(host::WideOfUtf8(std::string(pszName, n)));
    return std::string(pszName, n);
}

// The entry of a folder with this name (UTF-8, without case): its name as the folder holds it
// (UTF-8) and its attributes.
HRESULT FindEntry(const std::string& folder, const std::string& name, std::string* pName, DWORD* pdwAttributes)
{
    if (name.empty() || name == "." || name == "..")
        return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    // The search below would treat * and ? as wildcards and a backslash as a step into another
    // folder, so such names are refused before it.
    for (char c : name)
        if (BadNameChar(c))
            return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    std::u16string wide = host::WideOfAnsi(folder);
    if (wide.empty() || wide.back() != u'\\')
        wide += u'\\';
    wide += host::WideOfUtf8(name);
    // MAX_PATH is 260 and includes the terminator, so 259 characters is the longest path that
    // passes.
    if (wide.size() >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((LPCWSTR)wide.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // The first match is the entry wanted, and its data is already in fd, so the search can be
    // closed before the data is read.
    FindClose(h);
    *pName = host::Utf8OfWide(std::u16string((const char16_t*)fd.cFileName));
    *pdwAttributes = fd.dwFileAttributes;
    return S_OK;
}

bool IsHidden(DWORD dwAttributes) { return (dwAttributes & FILE_ATTRIBUTE_HIDDEN) != 0; }

bool EndsWithNoCase(const std::string& s, const char* suffix)
{
    size_t n = strlen(suffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

} // namespace

const char* DriveTypeName(UINT uType)
{
    switch (uType) {
    case DRIVE_REMOVABLE:
        return "Removable Disk";
    case DRIVE_REMOTE:
        return "Network Drive";
    case DRIVE_CDROM:
        return "CD Drive";
    case DRIVE_RAMDISK:
        return "RAM Disk";
    default:
        return "Local Disk";
    }
}

// ---- item-ID lists ------------------------------------------------------------------------------

UINT ListSize(LPCITEMIDLIST pidl)
{
    if (!pidl)
        return 0;
    const BYTE* p = (const BYTE*)pidl;
    UINT cb = 0;
    // Adds up the sizes until the zero size word. A computer item and a drive item give 20 + 26,
    // and the terminator makes the result 48. An empty list gives 2, a null one 0.
    while (USHORT n = SizeOf(p + cb))
        cb += n;
    return cb + 2;
}

// Copies the first cbItems bytes and closes them with a zero size word. The count leaves out the
// terminator, so a smaller count that ends between two items cuts the list short there. With a
// count of 0 the source is not read and may be null. The result is null when memory runs out.
LPITEMIDLIST NewList(LPCITEMIDLIST pidl, UINT cbItems)
{
    BYTE* p = (BYTE*)Alloc(cbItems + 2);
    if (!p)
        return nullptr;
    if (cbItems)
        memcpy(p, pidl, cbItems);
    p[cbItems] = p[cbItems + 1] = 0;
    return (LPITEMIDLIST)p;
}

LPITEMIDLIST NewList(const std::vector<ItemBytes>& items)
{
    std::string all;
    for (const ItemBytes& item : items)
        all += item;
    return NewList((LPCITEMIDLIST)all.data(), (UINT)all.size());
}

std::vector<ItemBytes> SplitList(LPCITEMIDLIST pidl)
{
    std::vector<ItemBytes> items;
    const BYTE* p = (const BYTE*)pidl;
    // A null list and an empty one both give no items. The pieces keep their size words, so
    // joining them again restores the list without its terminator.
    while (p && SizeOf(p)) {
        items.emplace_back((const char*)p, SizeOf(p));
        p += SizeOf(p);
    }
    return items;
}

// ---- items --------------------------------------------------------------------------------------

ItemBytes ComputerItem()
{
    // The first two bytes hold the place of the size, which PutSize fills in at the end: 2 + 1 + 1
    // + 16 = 20.
    ItemBytes item(2, '\0');
    item += (char)kComputer;
    item += (char)0x50;
    item.append((const char*)&CLSID_MyComputer, sizeof(GUID));
    PutSize(item);
    return item;
}

ItemBytes DriveItem(char chLetter)
{
    ItemBytes item(2, '\0');
    item += (char)kDrive;
    // Upper case makes "c" and "C" give identical bytes.
    item += (char)toupper((unsigned char)chLetter);
    item += ":\\";
    // Six bytes are set so far; the zeros that fill the item up also end the text.
    item.resize(kDriveItemSize, '\0');
    PutSize(item);
    return item;
}

ItemBytes FileItem(const std::string& name, bool bFolder)
{
    // Made at its whole size at once: a folder of thousands makes thousands.
    size_t cb = kNameOffset + name.size() + 1;
    // The odd bit rounds up to an even size: "a.txt" needs 14 + 5 + 1 = 20 and stays, "ab.txt"
    // needs 21 and gets 22. The zero fill also supplies the size, the time and the name's
    // terminator.
    ItemBytes item(cb + (cb & 1), '\0');
    item[2] = (char)(bFolder ? kFolder : kFile);
    // The directory flag is 0x10, so the low byte of the two-byte field is enough.
    item[12] = (char)(bFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    memcpy(&item[kNameOffset], name.data(), name.size());
    PutSize(item);
    return item;
}

bool IsFolderKind(Kind kind) { return kind != Kind::File; }

// Checks one item against the kind of its parent and describes it in pRef, which is written just
// when the item is accepted. For folders and files pszName points into the item's own bytes, so
// the reference must not outlive them.
bool ParseChild(Kind parentKind, const BYTE* p, ItemRef* pRef)
{
    USHORT cb = SizeOf(p);
    // Two bytes of size and one of type are the least an item can have; the type is read next.
    if (cb < 3)
        return false;
    BYTE type = p[2];
    switch (parentKind) {
    case Kind::Desktop:
        if (type == kComputer) {
            if (cb != 20 || memcmp(p + 4, &CLSID_MyComputer, sizeof(GUID)) != 0)
                return false;
            pRef->kind = Kind::Computer;
            return true;
        }
        // Other types on the desktop may be its own folders and files, so they go on to the check
        // after the switch.
        break;
    case Kind::Computer:
        if (type != kDrive || cb < 7 || p[4] != ':' || !isalpha(p[3]))
            return false;
        pRef->kind = Kind::Drive;
        pRef->achDrive[0] = (char)p[3];
        pRef->achDrive[1] = ':';
        pRef->achDrive[2] = '\\';
        pRef->achDrive[3] = 0;
        return true;
    case Kind::File:
        return false;
    default:
        break;
    }
    if ((type != kFolder && type != kFile) || cb <= kNameOffset)
        return false;
    const char* pszName = (const char*)p + kNameOffset;
    // The search stops at the item's end. If n reaches that limit there is no terminator inside
    // the item, and the name would run into whatever follows.
    size_t n = strnlen(pszName, cb - kNameOffset);
    if (n == 0 || n == cb - kNameOffset)
        return false;
    pRef->kind = type == kFolder ? Kind::Folder : Kind::File;
    pRef->pszName = pszName;
    pRef->nName = n;
    return true;
}

// Moves from a parent to the child that one item names, or returns false and leaves pChild as it
// was. pChild may be the parent itself, which is how Walk and the parser use it.
bool ChildOf(const Location& parent, const BYTE* p, Location* pChild)
{
    ItemRef ref;
    if (!ParseChild(parent.kind, p, &ref))
        return false;
    if (ref.kind == Kind::Computer || ref.kind == Kind::Drive) {
        // Computers and drives start a fresh path, so nothing of the parent's is carried over; a
        // drive's path is its root, such as "C:\".
        Location child;
        child.kind = ref.kind;
        if (ref.kind == Kind::Drive)
            child.path = ref.achDrive;
        *pChild = std::move(child);
        return true;
    }
    // Written in place, so that a walk reuses its strings; the parent may be the child itself,
    // and its paths are read before they are replaced.
    std::string naming = NamingName(ref.pszName, ref.nName);
    bool bOwnText = naming.size() == ref.nName && memcmp(naming.data(), ref.pszName, ref.nName) == 0;
    // The UTF-8 path stays empty while the ANSI path says the same. Once a name on the way
    // differs, the folders and files further down need a UTF-8 path too, even when their own names
    // are plain.
    if (bOwnText && parent.upath.empty()) {
        pChild->upath.clear();
    } else {
        std::string upath = UnicodePath(parent);
        AppendName(upath, ref.pszName, ref.nName);
        pChild->upath = std::move(upath);
    }
    // When parent and child are one object the path is already in place, and the name is simply
    // added to it.
    if (pChild != &parent)
        pChild->path = parent.path;
    AppendName(pChild->path, naming.data(), naming.size());
    pChild->kind = ref.kind;
    pChild->name = std::move(naming);
    // An empty uname means that name serves for both forms; UnicodeName depends on this.
    if (bOwnText)
        pChild->uname.clear();
    else
        pChild->uname.assign(ref.pszName, ref.nName);
    return true;
}

// Follows a whole list from a starting place. pTo is written just on success, and an empty list
// gives the starting place itself. pcbLast receives the offset of the last item: for computer,
// drive and folder that is 20 + 26 = 46, the byte count NewList needs to copy the parent's list.
bool Walk(const Location& from, LPCITEMIDLIST pidl, Location* pTo, UINT* pcbLast)
{
    if (!pidl)
        return false;
    Location loc = from;
    const BYTE* p = (const BYTE*)pidl;
    UINT cb = 0, cbLast = 0;
    while (USHORT n = SizeOf(p + cb)) {
        // The same Location is parent and child here, which ChildOf allows.
        if (!ChildOf(loc, p + cb, &loc))
            return false;
        cbLast = cb;
        cb += n;
    }
    *pTo = std::move(loc);
    if (pcbLast)
        *pcbLast = cbLast;
    return true;
}

// ---- parsing ------------------------------------------------------------------------------------

namespace {

// Names (UTF-8) separated by backslashes (or slashes) under a file-system folder; empty parts (a
// trailing backslash) are skipped.
HRESULT ParseFileSystem(Location loc, const std::string& rest, std::vector<ItemBytes>* pItems, Location* pTo)
{
    size_t i = 0;
    // The test lets i equal the size so that an empty rest still makes one pass and leaves loc
    // unchanged. With "docs\a.txt" the parts end at 4 and 10, i becomes 5 and then 11, and the
    // loop stops.
    while (i <= rest.size()) {
        size_t j = rest.find_first_of("\\/", i);
        if (j == std::string::npos)
            j = rest.size();
        std::string part = rest.substr(i, j - i);
        i = j + 1;
        if (part.empty())
            continue;
        // This comes after the test for empty parts, so "a.txt\" still names the file while
        // "a.txt\b" fails.
        if (loc.kind == Kind::File)
            return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
        std::string name;
        DWORD dwAttributes = 0;
        // The name comes back as the disk spells it, so the item does not depend on the case the
        // user typed. On failure pItems keeps the items found up to this point.
        HRESULT hr = FindEntry(loc.path, part, &name, &dwAttributes);
        if (FAILED(hr))
            return hr;
        bool bFolder = (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        ItemBytes item = FileItem(name, bFolder);
        pItems->push_back(item);
        ChildOf(loc, (const BYTE*)item.data(), &loc);
    }
    *pTo = loc;
    return S_OK;
}

HRESULT ParseDrive(const std::string& name, std::vector<ItemBytes>* pItems, Location* pTo)
{
    // "C:", "C:\" and "C:\rest"
    if (name.size() < 2 || name[1] != ':' || !isalpha((unsigned char)name[0]))
        return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    if (name.size() > 2 && name[2] != '\\' && name[2] != '/')
        return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    if (!DriveMapped(name[0]))
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    if (name.size() >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    ItemBytes drive = DriveItem(name[0]);
    pItems->push_back(drive);
    Location loc;
    // Builds the drive's Location from the item just made, as walking a list would.
    ChildOf(Location{Kind::Computer, "", ""}, (const BYTE*)drive.data(), &loc);
    // Skips the three characters of "C:\", so "C:\docs" leaves "docs"; "C:" and "C:\" leave
    // nothing and name the drive itself.
    return ParseFileSystem(loc, name.size() > 3 ? name.substr(3) : "", pItems, pTo);
}

} // namespace

// Turns text into the items that lead from a starting place to what it names. What counts as valid
// depends on the starting kind: the desktop takes full paths, the computer's class id and its own
// names; the computer takes drive paths; drives and folders take relative names. pItems is emptied
// first, and pTo is set just on success.
HRESULT Parse(const Location& from, const std::string& name, std::vector<ItemBytes>* pItems, Location* pTo)
{
    pItems->clear();
    if (name.empty())
        return E_INVALIDARG;
    switch (from.kind) {
    case Kind::Desktop: {
        if (name.compare(0, 3, "::{") == 0) {
            size_t n = strlen(kComputerParsing);
            if (strncasecmp(name.c_str(), kComputerParsing, n) != 0)
                return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            pItems->push_back(ComputerItem());
            Location computer{Kind::Computer, "", ""};
            if (name.size() == n) {
                *pTo = computer;
                return S_OK;
            }
            // The prefix matched and the text is longer than it, so this character exists.
            if (name[n] != '\\')
                return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
            // The inner call empties the vector it is given, so handing it pItems would lose the
            // computer item added above.
            std::vector<ItemBytes> rest;
            HRESULT hr = Parse(computer, name.substr(n + 1), &rest, pTo);
            pItems->insert(pItems->end(), rest.begin(), rest.end());
            return hr;
        }
        if (name.size() >= 2 && name[1] == ':') {
            // Drives are children of the computer, so a list from the desktop has to pass through
            // it: "C:\docs" becomes three items, computer, drive and folder.
            pItems->push_back(ComputerItem());
            std::vector<ItemBytes> rest;
            HRESULT hr = ParseDrive(name, &rest, pTo);
            pItems->insert(pItems->end(), rest.begin(), rest.end());
            return hr;
        }
        // Covers network paths and also a single leading backslash, since neither names a drive.
        if (name[0] == '\\')
            return HRESULT_FROM_WIN32(ERROR_BAD_NETPATH);
        // A name of the desktop folder's own (none when the machine has no desktop folder).
        if (from.path.empty())
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        return ParseFileSystem(from, name, pItems, pTo);
    }
    case Kind::Computer:
        return ParseDrive(name, pItems, pTo);
    case Kind::Drive:
    case Kind::Folder:
        if (name.find(':') != std::string::npos)
            return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
        // Checks the whole joined length before any lookup on disk.
        if (Join(from.path, name).size() >= MAX_PATH)
            return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        return ParseFileSystem(from, name, pItems, pTo);
    default:
        return E_INVALIDARG;
    }
}

// ---- enumeration --------------------------------------------------------------------------------

HRESULT Enumerate(const Location& folder, DWORD grfFlags, std::vector<ItemBytes>* pItems)
{
    pItems->clear();
    bool bFolders = (grfFlags & SHCONTF_FOLDERS) != 0;
    bool bFiles = (grfFlags & SHCONTF_NONFOLDERS) != 0;
    if (folder.kind == Kind::Computer) {
        if (bFolders)
            for (char c : host::DrivesPresent())
                pItems->push_back(DriveItem(c));
        return S_OK;
    }
    if (folder.kind == Kind::File)
        return E_INVALIDARG;
    // The computer comes before the desktop folder's own entries, and is listed even when that
    // folder does not exist.
    if (folder.kind == Kind::Desktop && bFolders)
        pItems->push_back(ComputerItem());
    DWORD dwAttr = GetFileAttributesA(folder.path.c_str());
    // A desktop without a folder on disk is still a valid place, so it succeeds with what has been
    // listed; elsewhere a missing folder is an error.
    if (dwAttr == INVALID_FILE_ATTRIBUTES || !(dwAttr & FILE_ATTRIBUTE_DIRECTORY))
        return folder.kind == Kind::Desktop ? S_OK : HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    // The names and kinds alone: a stat of every file would cost more than the rest of a
    // folder list's filling.
    std::vector<zelk::FolderName> names;
    if (!zelk::ListNames(Join(folder.path, "*").c_str(), &names))
        return S_OK;   // an empty folder (a drive's root lists no dots)
    // Files are collected apart and appended at the end, so folders come first in one pass while
    // both groups keep the order of the listing.
    std::vector<ItemBytes> files;
    for (const zelk::FolderName& n : names) {
        if (n.name == "." || n.name == "..")
            continue;
        if (IsHidden(n.dwAttributes) && !(grfFlags & SHCONTF_INCLUDEHIDDEN))
            continue;
        bool bFolder = (n.dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Picks the flag that matches the entry's kind, so a caller can ask for folders, files or
        // both.
        if (!(bFolder ? bFolders : bFiles))
            continue;
        // A host name that is no UTF-8 is the item of the name it stands for.
        if (Utf8OfAnsi(n.name) != n.name) {
            // ASCII names are the same in both encodings and never get here. For the others the
            // decoder decides: valid UTF-8 is used unchanged further down, and a name that is not
            // valid is written anew from its decoded form.
            bool bValid = true;
            std::u16string w = host::WideOfUtf8(n.name, &bValid);
            if (!bValid) {
                (bFolder ? *pItems : files).push_back(FileItem(host::Utf8OfWide(w), bFolder));
                continue;
            }
        }
        (bFolder ? *pItems : files).push_back(FileItem(n.name, bFolder));
    }
    pItems->insert(pItems->end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return S_OK;
}

// ---- attributes and names -----------------------------------------------------------------------

ULONG Attributes(const Location& loc, ULONG ulAsked)
{
    // The result is not cut down to ulAsked, which just decides whether the disk is read; a caller
    // that wants the asked bits alone has to mask them.
    ULONG a = 0;
    switch (loc.kind) {
    case Kind::Desktop:
        a = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_STORAGE;
        break;
    case Kind::Computer:
        a = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_HASPROPSHEET | SFGAO_CANLINK;
        break;
    case Kind::Drive: {
        a = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_HASPROPSHEET |
            SFGAO_CANLINK | SFGAO_DROPTARGET | SFGAO_STORAGE | SFGAO_STORAGEANCESTOR;
        host::DriveSetup setup;
        if (host::GetDrive(loc.path[0], &setup) && (setup.uType == DRIVE_REMOVABLE || setup.uType == DRIVE_CDROM))
            a |= SFGAO_REMOVABLE;
        break;
    }
    case Kind::Folder:
    case Kind::File: {
        // Borrows the text of loc.name for the call, so the list code and this one share one rule
        // for folders and files.
        ItemRef item;
        item.kind = loc.kind;
        item.pszName = loc.name.c_str();
        item.nName = loc.name.size();
        a = FileSystemAttributes(item);
        // The file's own state is read only when asked for.
        if (ulAsked & (SFGAO_HIDDEN | SFGAO_READONLY | SFGAO_VALIDATE)) {
            DWORD dw = GetFileAttributesA(loc.path.c_str());
            // When the attributes cannot be read, the hidden and read-only bits stay off.
            if (dw != INVALID_FILE_ATTRIBUTES) {
                if (dw & FILE_ATTRIBUTE_HIDDEN)
                    a |= SFGAO_HIDDEN | SFGAO_GHOSTED;
                if (dw & FILE_ATTRIBUTE_READONLY)
                    a |= SFGAO_READONLY;
            }
        }
        break;
    }
    }
    return a;
}

ULONG FileSystemAttributes(const ItemRef& item)
{
    ULONG a = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK | SFGAO_CANRENAME | SFGAO_CANDELETE |
              SFGAO_HASPROPSHEET;
    // Subfolders are claimed without looking on disk, so the flag does not prove that there are
    // any.
    if (item.kind == Kind::Folder)
        return a | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET | SFGAO_STORAGE |
               SFGAO_STORAGEANCESTOR;
    // The length test keeps the pointer inside the name: "a.lnk" has 5 characters and is compared
    // from index 1. The count also means that no terminator is needed.
    bool bLink = item.nName >= 4 && strncasecmp(item.pszName + item.nName - 4, ".lnk", 4) == 0;
    return a | SFGAO_STREAM | (bLink ? SFGAO_LINK : 0);
}

// An empty upath says the ANSI path holds the same text, so the UTF-8 form is made from it when
// needed.
std::string UnicodePath(const Location& loc) { return loc.upath.empty() ? Utf8OfAnsi(loc.path) : loc.upath; }

std::string UnicodeName(const Location& loc) { return loc.uname.empty() ? Utf8OfAnsi(loc.name) : loc.uname; }

std::string DisplayName(const Location& loc, DWORD uFlags)
{
    bool bParsing = (uFlags & SHGDN_FORPARSING) != 0;
    bool bInFolder = (uFlags & SHGDN_INFOLDER) != 0;
    switch (loc.kind) {
    case Kind::Desktop:
        return bParsing ? UnicodePath(loc) : "Desktop";
    case Kind::Computer:
        return bParsing ? kComputerParsing : "My Computer";
    case Kind::Drive: {
        if (bParsing)
            return loc.path;
        host::DriveSetup setup;
        std::string label;
        if (host::GetDrive(loc.path[0], &setup))
            label = setup.volumeLabel.empty() ? DriveTypeName(setup.uType) : Utf8OfAnsi(setup.volumeLabel);
        // The first two characters of "C:\" give the suffix, as in "Local Disk (C:)" for a fixed
        // drive without a label.
        return label + " (" + loc.path.substr(0, 2) + ")";
    }
    default:
        // The full path is given for parsing alone; with the in-folder flag as well, the result is
        // the bare name.
        return bParsing && !bInFolder ? UnicodePath(loc) : UnicodeName(loc);
    }
}

std::string ParsingPath(const Location& loc)
{
    // The computer has no path of its own, so its class id text stands in, which Parse accepts
    // from the desktop.
    return loc.kind == Kind::Computer ? kComputerParsing : loc.path;
}

std::string AnsiDisplayName(const Location& loc, DWORD uFlags)
{
    return host::AnsiOfWide(host::WideOfUtf8(DisplayName(loc, uFlags)));
}

// Orders by kind first, computer, drives, folders, then files, and by name without case within a
// kind. Names that differ just in case compare as 0. The result is brought to -1, 0 or 1 because
// strcasecmp promises no more than a sign.
int CompareItems(const ItemRef& a, const ItemRef& b)
{
    auto rank = [](Kind kind) {
        switch (kind) {
        case Kind::Computer:
            return 0;
        case Kind::Drive:
            return 1;
        case Kind::Folder:
            return 2;
        default:
            return 3;
        }
    };
    if (rank(a.kind) != rank(b.kind))
        return rank(a.kind) < rank(b.kind) ? -1 : 1;
    int n = strcasecmp(a.Name(), b.Name());
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// ---- text ---------------------------------------------------------------------------------------

std::string WideToAnsi(LPCWSTR psz)
{
    if (!psz)
        return "";
    // The length -1 makes the count include the terminator: "abc" gives 4, and the string is cut
    // back to 3 after the conversion. A count of 0 means failure and gives an empty string.
    int n = WideCharToMultiByte(CP_ACP, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return "";
    std::string s((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, psz, -1, &s[0], n, nullptr, nullptr);
    s.resize((size_t)n - 1);
    return s;
}

std::u16string AnsiToWide(const std::string& s)
{
    // Counts the terminator as WideToAnsi does. The text is read up to its first zero byte, so
    // anything after one is dropped.
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return u"";
    std::u16string w((size_t)n, u'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    w.resize((size_t)n - 1);
    return w;
}

std::string Utf8OfAnsi(const std::string& s)
{
    // ASCII reads the same in both encodings, so the two conversions are made just when a byte
    // from 0x80 up turns up.
    for (char c : s)
        if ((unsigned char)c >= 0x80)
            return host::Utf8OfWide(host::WideOfAnsi(s));
    return s;
}

LPWSTR NewWideOfUtf8(const std::string& s)
{
    std::u16string w = host::WideOfUtf8(s);
    // One extra unit leaves room for the terminator. The caller owns the block, and gets null when
    // the allocation fails.
    LPWSTR p = (LPWSTR)Alloc((w.size() + 1) * sizeof(WCHAR));
    if (p) {
        memcpy(p, w.c_str(), w.size() * sizeof(WCHAR));
        p[w.size()] = 0;
    }
    return p;
}

LPWSTR NewWide(const std::string& s)
{
    // Differs from NewWideOfUtf8 in its source alone: the text here is in the ANSI code page, and
    // passing UTF-8 would garble names beyond ASCII.
    std::u16string w = AnsiToWide(s);
    LPWSTR p = (LPWSTR)Alloc((w.size() + 1) * sizeof(WCHAR));
    if (p) {
        memcpy(p, w.c_str(), w.size() * sizeof(WCHAR));
        p[w.size()] = 0;
    }
    return p;
}

} // namespace shell

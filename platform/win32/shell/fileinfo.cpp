// SHGetFileInfo: names, type names, attributes and icons of items given by path or by list.
#include "shell_internal.h"
#include "sysicons.h"

#include <host.h>

#include <string.h>
#include <strings.h>

namespace shell {
namespace {

// The extension is stored without its dot, and the icon is an index into the system image lists.
struct TypeOfExtension {
    const char* ext;
    const char* type;
    SysIcon icon;
};
const TypeOfExtension kTypes[] = {
    {"txt", "Text Document", kIconText},
    {"log", "Text Document", kIconText},
    {"ini", "Configuration Settings", kIconText},
    {"exe", "Application", kIconApplication},
    {"com", "MS-DOS Application", kIconApplication},
    {"bat", "MS-DOS Batch File", kIconApplication},
    {"lnk", "Shortcut", kIconShortcut},
    {"dll", "Application Extension", kIconDocument},
    {"bmp", "Bitmap Image", kIconDocument},
};

// Only the last dot counts: "a.tar.gz" gives "gz". A name whose only dot comes first, such as
// ".profile", has no extension, and neither has "name.".
std::string ExtensionOf(const std::string& name)
{
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
}

const TypeOfExtension* Known(const std::string& name)
{
    std::string ext = ExtensionOf(name);
    // Case is ignored, so "README.TXT" finds "txt". An empty extension matches no row and ends in
    // null.
    for (const TypeOfExtension& t : kTypes)
        if (strcasecmp(t.ext, ext.c_str()) == 0)
            return &t;
    return nullptr;
}

// The index is the same for the small and the large list; bOpen changes the answer for folders
// only.
int IconOf(const Location& loc, bool bOpen)
{
    switch (loc.kind) {
    case Kind::Desktop:
        return kIconDesktop;
    case Kind::Computer:
        return kIconComputer;
    case Kind::Drive: {
        host::DriveSetup setup;
        // A drive's path starts with its letter, which is what the host looks it up by.
        host::GetDrive(loc.path[0], &setup);
        switch (setup.uType) {
        case DRIVE_REMOVABLE:
            return kIconRemovable;
        case DRIVE_REMOTE:
            return kIconNetwork;
        case DRIVE_CDROM:
            return kIconCdrom;
        case DRIVE_RAMDISK:
            return kIconRamDisk;
        default:
            return kIconHardDisk;
        }
    }
    case Kind::Folder:
        return bOpen ? kIconFolderOpen : kIconFolder;
    case Kind::File: {
        const TypeOfExtension* t = Known(loc.name);
        return t ? t->icon : kIconDocument;
    }
    }
    return kIconDocument;
}

std::string TypeName(const Location& loc)
{
    switch (loc.kind) {
    case Kind::Desktop:
    case Kind::Computer:
        return "System Folder";
    case Kind::Drive: {
        host::DriveSetup setup;
        host::GetDrive(loc.path[0], &setup);
        return DriveTypeName(setup.uType);
    }
    case Kind::Folder:
        return "File Folder";
    case Kind::File: {
        if (const TypeOfExtension* t = Known(loc.name))
            return t->type;
        std::string ext = ExtensionOf(loc.name);
        // An extension outside the table makes its own type name: "notes.xyz" is an "XYZ File",
        // while a name without extension is just "File". The cast keeps toupper from getting a
        // negative value.
        for (char& c : ext)
            c = (char)toupper((unsigned char)c);
        return ext.empty() ? "File" : ext + " File";
    }
    }
    return "";
}

// The item a path names, from the disk or, with SHGFI_USEFILEATTRIBUTES, from the attributes.
bool LocationOfPath(LPCSTR pszPath, DWORD dwFileAttributes, UINT uFlags, Location* pLoc)
{
    // Slashes are turned first because the tests below look for backslashes only.
    std::string path = pszPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    // "c:" and "c:/" both become "C:\", so the bare form means the root here, not the drive's
    // current folder. The name stays empty for a drive.
    bool bRoot = path.size() >= 2 && path.size() <= 3 && path[1] == ':' && (path.size() == 2 || path[2] == '\\');
    if (bRoot) {
        pLoc->kind = Kind::Drive;
        pLoc->path = std::string(1, (char)toupper((unsigned char)path[0])) + ":\\";
        return (uFlags & SHGFI_USEFILEATTRIBUTES) || GetFileAttributesA(pLoc->path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // "C:\Games\" has to lose its last backslash, or the name cut off below would be empty. The
    // size test keeps a lone "\" from vanishing.
    while (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    // The colon also ends the folder part, so "C:a.txt" gives "a.txt".
    size_t cut = path.find_last_of("\\:");
    pLoc->name = cut == std::string::npos ? path : path.substr(cut + 1);
    pLoc->path = path;
    // The disk is not consulted: the directory bit alone decides between folder and file, and the
    // path need not exist. A path without a name, such as "\", is refused.
    if (uFlags & SHGFI_USEFILEATTRIBUTES) {
        pLoc->kind = (dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
        return !pLoc->name.empty();
    }
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path.c_str(), &fd);
    // A pattern can find a file, but it names no single item, so it is refused even on a match and
    // the open search handle is closed first.
    if (h == INVALID_HANDLE_VALUE || strpbrk(path.c_str(), "*?")) {
        if (h != INVALID_HANDLE_VALUE)
            FindClose(h);
        return false;
    }
    FindClose(h);
    pLoc->name = fd.cFileName;   // as the disk has it
    pLoc->kind = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
    return true;
}

// Builds a new icon from the image's two bitmaps; the caller owns the result. An index the list
// cannot describe gives null.
HICON IconFromList(HIMAGELIST himl, int i)
{
    IMAGEINFO info;
    if (!ImageList_GetImageInfo(himl, i, &info))
        return nullptr;
    ICONINFO ii = {};
    ii.fIcon = TRUE;
    ii.hbmMask = info.hbmMask;
    ii.hbmColor = info.hbmImage;
    return CreateIconIndirect(&ii);
}

} // namespace
} // namespace shell

DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFOA* psfi, UINT cbFileInfo, UINT uFlags)
{
    using namespace shell;
    if (!pszPath)
        return 0;
    bool bNeedsInfo = (uFlags & (SHGFI_ICON | SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES)) != 0;
    // A missing or short structure is accepted only when SHGFI_SYSICONINDEX is asked for and none
    // of the four flags above is; the image list is then the whole answer.
    if ((bNeedsInfo || !(uFlags & SHGFI_SYSICONINDEX)) && (!psfi || cbFileInfo < sizeof(SHFILEINFOA)))
        return 0;
    bool bSmall = (uFlags & SHGFI_SMALLICON) != 0;
    // From here on a null psfi means nothing may be written, so a short structure is left
    // untouched.
    if (cbFileInfo < sizeof(SHFILEINFOA))
        psfi = nullptr;
    // The names and the icon handle are always cleared; the icon index and the attributes are
    // written only when asked for.
    if (psfi) {
        psfi->hIcon = nullptr;
        psfi->szDisplayName[0] = 0;
        psfi->szTypeName[0] = 0;
    }
    Location loc;
    char szCurrent[MAX_PATH];
    // With SHGFI_PIDL the pointer leads to a binary item list that may begin with a zero byte, so
    // it must not be taken for an empty string.
    if (!(uFlags & SHGFI_PIDL) && !*pszPath) {
        // An empty path is the current folder.
        DWORD cch = GetCurrentDirectoryA(sizeof szCurrent, szCurrent);
        // When the buffer is too small the call returns the size it needs, hence the upper check.
        if (cch == 0 || cch >= sizeof szCurrent)
            return 0;
        pszPath = szCurrent;
    }
    if (uFlags & SHGFI_PIDL) {
        // Finding the desktop folder looks at the disk; items under My Computer never need it,
        // and a folder list asks for every row.
        Location desktop{Kind::Desktop, "", ""};
        Location first;
        // The desktop's path is left empty only if the first item is My Computer; when ChildOf
        // finds no first item the path is looked up as well.
        if (!ChildOf(desktop, (const BYTE*)pszPath, &first) || first.kind != Kind::Computer)
            desktop.path = DesktopDirectory();
        if (!Walk(desktop, (LPCITEMIDLIST)pszPath, &loc))
            return 0;
    } else if (!LocationOfPath(pszPath, dwFileAttributes, uFlags, &loc)) {
        return 0;
    }
    int nIcon = IconOf(loc, (uFlags & SHGFI_OPENICON) != 0);
    if (psfi) {
        // dwAttributes is both question and answer, so the caller's mask is read before it is
        // overwritten. Without SHGFI_ATTR_SPECIFIED every bit is asked for.
        ULONG ulAsked = (uFlags & SHGFI_ATTR_SPECIFIED) ? psfi->dwAttributes : 0xFFFFFFFF;
        // Clearing the whole arrays supplies the terminator, as strncpy below adds none when it
        // cuts a name at one less than the array's size.
        memset(psfi->szDisplayName, 0, sizeof(psfi->szDisplayName));
        memset(psfi->szTypeName, 0, sizeof(psfi->szTypeName));
        if (uFlags & (SHGFI_ICON | SHGFI_SYSICONINDEX | SHGFI_ICONLOCATION))
            psfi->iIcon = nIcon;
        if (uFlags & SHGFI_DISPLAYNAME) {
            std::string name = AnsiDisplayName(loc, SHGDN_NORMAL);
            strncpy(psfi->szDisplayName, name.c_str(), MAX_PATH - 1);
        }
        if (uFlags & SHGFI_TYPENAME)
            strncpy(psfi->szTypeName, TypeName(loc).c_str(), sizeof(psfi->szTypeName) - 1);
        // SFGAO_VALIDATE is a request, not an attribute, so it is taken out of both the question
        // and the answer. Masking with ulAsked drops bits the caller did not want.
        if (uFlags & SHGFI_ATTRIBUTES)
            psfi->dwAttributes = ulAsked & Attributes(loc, ulAsked & ~SFGAO_VALIDATE) & ~SFGAO_VALIDATE;
        // The handle is a new icon, which the caller has to destroy.
        if (uFlags & SHGFI_ICON)
            psfi->hIcon = IconFromList(SystemImageList(bSmall), nIcon);
    }
    // Here the return value is the image list that iIcon indexes, small or large by
    // SHGFI_SMALLICON, instead of a plain TRUE.
    if (uFlags & SHGFI_SYSICONINDEX)
        return (DWORD_PTR)SystemImageList(bSmall);
    return TRUE;
}

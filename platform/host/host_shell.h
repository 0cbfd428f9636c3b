// host_shell.h - the shell's side of the machine: what the program asked the shell to open
// (ShellExecute of "mailto:" and web addresses, hyperlink navigation; recorded for tests, handed
// to the desktop (xdg-open) only when the host says so), the special folders, the trash that
// deleted files go to, the change notifications sent, and the count of shell objects and
// allocator blocks still held.
#pragma once
#include <windef.h>

#include <string>
#include <vector>

namespace host {

struct ShellRecord {
    std::string operation;   // "open", or "navigate" for hyperlink navigation
    std::string file;
    std::string parameters;
    std::string directory;
    int nShowCmd;
};

std::vector<ShellRecord> ShellRecords();
void ClearShellRecords();
void SetShellLaunchesDesktop(bool bLaunch);   // default: off

// Called by the shell calls; true when the request was handed on (or recorded only).
bool ShellLaunch(const ShellRecord& record);

// Special folders by CSIDL number, as Windows paths without a trailing backslash. Defaults:
// CSIDL_PROGRAM_FILES "C:\Program Files", CSIDL_PROGRAMS "<Windows>\Start Menu\Programs",
// CSIDL_COMMON_PROGRAMS "<Windows>\All Users\Start Menu\Programs", CSIDL_DESKTOPDIRECTORY
// "<Windows>\Desktop", ... (<Windows> = WindowsDirectory()); a default folder is made when it is
// first asked for, as a Windows machine has them. A folder set here is taken as it is (it may
// be missing); an empty path means the machine has no such folder.
void SetSpecialFolder(int nCsidl, const std::string& windowsPath);
// "" when the machine has none; *pbDefault tells a default from a set folder.
std::string SpecialFolder(int nCsidl, bool* pbDefault = nullptr);

// SHChangeNotify calls. Items given as item-ID lists are recorded as their parsing names.
struct ShellChange {
    LONG lEvent;
    UINT uFlags;
    std::string item1;
    std::string item2;
};
void RecordShellChange(const ShellChange& change);
std::vector<ShellChange> ShellChanges();

// The trash (<root>/trash): SHFileOperation(FO_DELETE) moves items here; nothing is lost.
struct TrashItem {
    std::string originalPath;   // the Windows path the item had
    std::string hostPath;       // where it is kept now
    bool bAllowUndo;            // FOF_ALLOWUNDO was given
};
std::vector<TrashItem> TrashItems();   // oldest first
// Moves the host file or folder into the trash; false with *pdwError when it cannot.
bool MoveToTrash(const std::string& fullWindowsPath, const std::string& hostPath, bool bAllowUndo,
                 DWORD* pdwError);
// Puts the item back at its original path; false when something is there now.
bool RestoreFromTrash(size_t nIndex);

// Shell objects (folders, enumerators, menus, links) alive, references to the shell allocator
// held by the program, and allocator blocks not freed. A test that released everything sees
// zeros. The platform counts; a release past the last reference is reported as a failure.
struct ShellCounts {
    int nObjects = 0;
    int nAllocatorRefs = 0;
    int nBlocks = 0;
};
ShellCounts ShellObjectCounts();
void CountShellObjects(int nDelta);
void CountAllocatorRefs(int nDelta);
void CountShellBlocks(int nDelta);

// Records, changes, special folders and counts back to their defaults (a fresh machine).
void ResetShell();

} // namespace host

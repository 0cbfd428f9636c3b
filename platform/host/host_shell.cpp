// Shell launch records, special folders, change records, the trash and the object counts.
#include "host_shell.h"
#include "host_debug.h"
#include "host_files.h"
#include "host_store.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <spawn.h>
#include <errno.h>
#include <sys/stat.h>
#include <sys/wait.h>

// Keeps the shell-side state of the emulated machine in one process-wide object behind a mutex:
// launch requests, special folder overrides and change notifications. Callers append to these
// lists and read them back as copies. The trash is different: it lives on disk, and each listing,
// move or restore rereads its folder, so items outlast the process. The object counts are atomics
// changed without the mutex. A launch is recorded first and reaches the desktop only if that was
// switched on.
extern char** environ;

namespace host {
namespace {

// The mutex guards every member but the atomics. It is not recursive, so code that holds it must
// not call a function here that locks it again.
struct ShellState {
    std::mutex lock;
    std::vector<ShellRecord> records;
    bool bDesktop = false;
    std::map<int, std::string> folders;   // set by the host; the rest are defaults
    std::vector<ShellChange> changes;
    // Atomic so that the counting functions can add their deltas without taking the lock.
    std::atomic<int> nObjects{0}, nAllocatorRefs{0}, nBlocks{0};
};

// The object is made on first use and never deleted, so calls made while other statics are being
// destroyed at exit still find it.
ShellState& State()
{
    static ShellState* s = new ShellState;
    return *s;
}

// Defaults by CSIDL; "W" stands for the Windows folder.
struct DefaultFolder {
    int nCsidl;
    const char* pszPath;
};
const DefaultFolder kDefaults[] = {
    {0x0002, "W\\Start Menu\\Programs"},               // CSIDL_PROGRAMS
    {0x0005, "C:\\My Documents"},                         // CSIDL_PERSONAL
    {0x0007, "W\\Start Menu\\Programs\\StartUp"},      // CSIDL_STARTUP
    {0x000B, "W\\Start Menu"},                            // CSIDL_STARTMENU
    {0x0010, "W\\Desktop"},                               // CSIDL_DESKTOPDIRECTORY
    {0x0014, "W\\Fonts"},                                 // CSIDL_FONTS
    {0x0016, "W\\All Users\\Start Menu"},                // CSIDL_COMMON_STARTMENU
    {0x0017, "W\\All Users\\Start Menu\\Programs"},     // CSIDL_COMMON_PROGRAMS
    {0x0018, "W\\All Users\\Start Menu\\Programs\\StartUp"},
    {0x0019, "W\\All Users\\Desktop"},                   // CSIDL_COMMON_DESKTOPDIRECTORY
    {0x001A, "W\\Application Data"},                      // CSIDL_APPDATA
    {0x001C, "W\\Local Settings\\Application Data"},     // CSIDL_LOCAL_APPDATA
    {0x0023, "W\\All Users\\Application Data"},          // CSIDL_COMMON_APPDATA
    {0x0024, "W"},                                         // CSIDL_WINDOWS
    {0x0025, "W\\SYSTEM"},                                // CSIDL_SYSTEM
    {0x0026, "C:\\Program Files"},                        // CSIDL_PROGRAM_FILES
    {0x002B, "C:\\Program Files\\Common Files"},         // CSIDL_PROGRAM_FILES_COMMON
    {0x002E, "W\\All Users\\Documents"},                 // CSIDL_COMMON_DOCUMENTS
};

const DWORD kAccessDenied = 5;   // ERROR_ACCESS_DENIED
const DWORD kDiskFull = 112;     // ERROR_DISK_FULL

std::filesystem::path TrashFolder() { return std::filesystem::path(Root()) / "trash"; }

// The trash keeps item n as the folder "<n>" holding the item under its own name, and "<n>.txt"
// with the original path and the undo flag.
std::vector<std::pair<long, TrashItem>> ReadTrash()
{
    std::vector<std::pair<long, TrashItem>> items;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(TrashFolder(), ec)) {
        if (e.path().extension() != ".txt")
            continue;
        std::string stem = e.path().stem().string();
        // Only all-digit names are records, which also keeps std::stol below from throwing on
        // text.
        if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(e.path());
        TrashItem item;
        std::string flag;
        // Both lines must be there, so a record cut short is passed over.
        if (!std::getline(in, item.originalPath) || !std::getline(in, flag))
            continue;
        item.bAllowUndo = flag == "1";
        std::filesystem::path dir = TrashFolder() / stem;
        // The folder normally holds one entry, the item itself. If the folder is missing or empty,
        // hostPath stays empty and the item is not listed.
        for (const auto& f : std::filesystem::directory_iterator(dir, ec))
            item.hostPath = f.path().string();
        if (!item.hostPath.empty())
            items.push_back({std::stol(stem), item});
    }
    // Directory order is unspecified. Sorting by number, not by text, puts 10 after 9, gives
    // oldest first, and lets MoveToTrash read the highest number from the back.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return items;
}

} // namespace

void SetSpecialFolder(int nCsidl, const std::string& windowsPath)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().folders[nCsidl] = windowsPath;
}

// A folder set by the host wins over the table, even when its path is empty. An unknown number
// also gives "", and *pbDefault is true only for a path from the table.
std::string SpecialFolder(int nCsidl, bool* pbDefault)
{
    if (pbDefault)
        *pbDefault = false;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        auto it = State().folders.find(nCsidl);
        if (it != State().folders.end())
            return it->second;
    }
    for (const DefaultFolder& d : kDefaults) {
        if (d.nCsidl != nCsidl)
            continue;
        if (pbDefault)
            *pbDefault = true;
        std::string path = d.pszPath;
        // Only the first letter is tested, so another default must not begin with "W" unless it
        // means the Windows folder. With a Windows directory of "C:\WINDOWS", "W\Fonts" becomes
        // "C:\WINDOWS\Fonts", and "W" alone becomes the directory itself.
        if (path[0] == 'W')
            path = WindowsDirectory() + path.substr(1);
        return path;
    }
    return "";
}

void RecordShellChange(const ShellChange& change)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().changes.push_back(change);
}

std::vector<ShellChange> ShellChanges()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().changes;
}

std::vector<TrashItem> TrashItems()
{
    std::lock_guard<std::mutex> guard(State().lock);
    std::vector<TrashItem> items;
    for (auto& p : ReadTrash())
        items.push_back(p.second);
    return items;
}

// Works in three steps: claim a number, write the record, move the item. A failure before the item
// has reached its folder undoes the earlier steps, so no listed entry is left behind.
bool MoveToTrash(const std::string& fullWindowsPath, const std::string& hostPath, bool bAllowUndo, DWORD* pdwError)
{
    std::lock_guard<std::mutex> guard(State().lock);
    auto fail = [pdwError](DWORD dwError) {
        if (pdwError)
            *pdwError = dwError;
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(TrashFolder(), ec);
    // The number is taken by making its folder, so a process deleting at the same time takes
    // another.
    auto items = ReadTrash();
    // Counts on from the highest listed item: with 1 and 4 listed it tries 5. If a folder "5"
    // exists but is not listed, mkdir reports EEXIST and the loop goes on to 6.
    long n = items.empty() ? 1 : items.back().first + 1;
    std::filesystem::path dir = TrashFolder() / std::to_string(n);
    while (mkdir(dir.c_str(), 0777) != 0) {
        if (errno != EEXIST)
            return fail(errno == ENOSPC || errno == EDQUOT ? kDiskFull : kAccessDenied);
        dir = TrashFolder() / std::to_string(++n);
    }
    // The record is written whole before the item moves: stopped at any point, the item is in
    // its folder or listed here (a record whose folder holds nothing lists nothing).
    std::filesystem::path record = TrashFolder() / (std::to_string(n) + ".txt");
    // The drive of the Windows path is asked first, so a drive reported as full refuses the delete
    // before any record is written.
    if (IsDiskFull(DriveOf(fullWindowsPath)) ||
        !WriteFileAtomic(record.string(), fullWindowsPath + "\n" + (bAllowUndo ? "1" : "0") + "\n")) {
        bool bFull = IsDiskFull(DriveOf(fullWindowsPath)) || errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
        rmdir(dir.c_str());
        return fail(bFull ? kDiskFull : kAccessDenied);
    }
    std::filesystem::path src(hostPath);
    std::filesystem::path dst = dir / src.filename();
    std::filesystem::rename(src, dst, ec);
    // EXDEV means that the trash is on another file system, where rename cannot work; that case
    // goes on to the copy below. Other errors give up here.
    if (ec && ec.value() != EXDEV) {
        std::error_code ec2;
        std::filesystem::remove(record, ec2);
        rmdir(dir.c_str());
        return fail(kAccessDenied);
    }
    if (ec) {
        // Another file system: a whole copy is put in place by a rename, then the original goes.
        std::filesystem::path part = TrashFolder() / (std::to_string(n) + ".part");
        std::error_code ec2;
        ec.clear();
        // Clears what an interrupted copy under the same number may have left.
        std::filesystem::remove_all(part, ec2);
        std::filesystem::create_directory(part, ec);
        if (!ec)
            std::filesystem::copy(src, part / src.filename(), std::filesystem::copy_options::recursive, ec);
        // The copy is already inside the trash, so this rename shows the item in its folder all at
        // once. Until then the folder is empty and ReadTrash does not list a half-made copy.
        if (!ec)
            std::filesystem::rename(part / src.filename(), dst, ec);
        std::filesystem::remove_all(part, ec2);
        if (ec) {
            bool bFull = ec.value() == ENOSPC || ec.value() == EFBIG || ec.value() == EDQUOT;
            std::filesystem::remove(record, ec2);
            std::filesystem::remove_all(dir, ec2);
            return fail(bFull ? kDiskFull : kAccessDenied);
        }
        // What cannot be removed stays where it was; the whole copy stays listed.
        std::filesystem::remove_all(src, ec);
        if (ec)
            return fail(kAccessDenied);
    }
    return true;
}

// nIndex is a position in the current listing, not the item's number: once index 0 is restored,
// the former index 1 becomes 0.
bool RestoreFromTrash(size_t nIndex)
{
    std::lock_guard<std::mutex> guard(State().lock);
    auto items = ReadTrash();
    if (nIndex >= items.size())
        return false;
    const TrashItem& item = items[nIndex].second;
    std::string target;
    DWORD dwError = 0;
    std::error_code ec;
    // The existence check matters because rename would silently replace a file already at the
    // target.
    if (!ResolvePath(item.originalPath.c_str(), &target, &dwError) || std::filesystem::exists(target, ec))
        return false;
    std::filesystem::rename(item.hostPath, target, ec);
    if (ec.value() == EXDEV) {
        // Back to another file system: a copy, then the trash's one goes.
        ec.clear();
        std::filesystem::copy(item.hostPath, target, std::filesystem::copy_options::recursive, ec);
    }
    // On failure the record and its folder stay, so the item is still listed.
    if (ec)
        return false;
    std::string n = std::to_string(items[nIndex].first);
    // The item is already back, so errors in this tidying are ignored and the result is still
    // true.
    std::filesystem::remove_all(TrashFolder() / n, ec);
    std::filesystem::remove(TrashFolder() / (n + ".txt"), ec);
    return true;
}

ShellCounts ShellObjectCounts()
{
    // The three counts are read one after another, so they are not one snapshot if other threads
    // are counting.
    ShellCounts c;
    c.nObjects = State().nObjects;
    c.nAllocatorRefs = State().nAllocatorRefs;
    c.nBlocks = State().nBlocks;
    return c;
}

void CountShellObjects(int nDelta) { State().nObjects += nDelta; }
void CountAllocatorRefs(int nDelta) { State().nAllocatorRefs += nDelta; }
void CountShellBlocks(int nDelta) { State().nBlocks += nDelta; }

// Leaves the desktop switch and the trash on disk as they are.
void ResetShell()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().records.clear();
    State().folders.clear();
    State().changes.clear();
    State().nObjects = 0;
    State().nAllocatorRefs = 0;
    State().nBlocks = 0;
}

std::vector<ShellRecord> ShellRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().records;
}

void ClearShellRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().records.clear();
}

void SetShellLaunchesDesktop(bool bLaunch)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().bDesktop = bLaunch;
}

// With the desktop switch off, recording is all that happens and the result is true. Otherwise the
// result tells whether xdg-open started and exited with 0.
bool ShellLaunch(const ShellRecord& record)
{
    bool bDesktop;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        State().records.push_back(record);
        bDesktop = State().bDesktop;
    }
    if (!bDesktop)
        return true;
    // The address goes as one argument, never through a shell.
    std::string target = record.file;
    char arg0[] = "xdg-open";
    char* argv[] = {arg0, &target[0], nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    // Blocks until xdg-open ends, which also reaps the child so that no zombie is left.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace host

// The drive map and Windows path translation.
#include "host_files.h"
#include "host_printers.h"
#include "host_debug.h"
#include "host_exports.h"
#include "host_messagebox.h"
#include "host_registry.h"
#include "host_shell.h"
#include "host_system.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

struct DiskState {
    std::recursive_mutex lock;
    std::string root;
    bool bDrivesReady = false;
    std::map<char, DriveSetup> drives;
    std::map<char, std::pair<ULONGLONG, ULONGLONG>> freeSpace;
    std::set<char> full;
    std::vector<std::string> readOnly;   // full Windows paths, upper case
    std::string windowsDir = "C:\\WINDOWS";
    std::string tempDir = "C:\\TEMP\\";
    bool bCwdReady = false;
    char chCurrentDrive = 'C';
    std::map<char, std::string> driveCwd;
};

DiskState& State()
{
    static DiskState* s = new DiskState;   // alive through static destructors at exit
    return *s;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

std::string UpperString(std::string s)
{
    for (char& c : s)
        c = Upper(c);
    return s;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
        if (Upper(*a) != Upper(*b))
            return false;
    return *a == *b;
}

void MakeFolders(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

std::string DefaultRoot()
{
    if (const char* env = getenv("ZELK_ROOT"))
        if (*env)
            return env;
    if (const char* xdg = getenv("XDG_DATA_HOME"))
        if (*xdg)
            return std::string(xdg) + "/zelk";
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/zelk";
}

// With the lock held.
void EnsureDrives()
{
    DiskState& s = State();
    if (s.bDrivesReady)
        return;
    if (s.root.empty())
        s.root = DefaultRoot();
    DriveSetup c;
    c.hostFolder = s.root + "/c";
    c.volumeLabel = "SYSTEM";
    s.drives['C'] = c;
    DriveSetup z;
    z.hostFolder = "/";
    z.volumeLabel = "HOST";
    z.dwSerial = 0x5A5A0001;
    s.drives['Z'] = z;
    MakeFolders(c.hostFolder + "/WINDOWS");
    MakeFolders(c.hostFolder + "/TEMP");
    s.bDrivesReady = true;
}

void EnsureCwd()
{
    DiskState& s = State();
    if (s.bCwdReady)
        return;
    char buf[4096];
    std::string cwd = "Z:\\";
    if (getcwd(buf, sizeof(buf)) && buf[0] == '/') {
        for (const char* p = buf + 1; *p; p++)
            cwd += *p == '/' ? '\\' : *p;
        if (cwd.size() > 3 && cwd.back() == '\\')
            cwd.pop_back();
    }
    s.chCurrentDrive = 'Z';
    s.driveCwd['Z'] = cwd;
    s.bCwdReady = true;
}

bool IsBadNameChar(char c) { return (unsigned char)c < 32 || strchr("<>:\"|?*", c) != nullptr; }

} // namespace

void SetRoot(const std::string& hostFolder)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().root = hostFolder;
    while (State().root.size() > 1 && State().root.back() == '/')
        State().root.pop_back();
    State().bDrivesReady = false;
    State().drives.clear();
    EnsureDrives();
}

std::string Root()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    EnsureDrives();
    return State().root;
}

void MapDrive(char chLetter, const DriveSetup& setup)
{
    chLetter = Upper(chLetter);
    if (chLetter < 'A' || chLetter > 'Z')
        return;
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    EnsureDrives();
    DriveSetup d = setup;
    while (d.hostFolder.size() > 1 && d.hostFolder.back() == '/')
        d.hostFolder.pop_back();
    State().drives[chLetter] = d;
}

void MapDrive(char chLetter, const std::string& hostFolder, UINT uType)
{
    DriveSetup d;
    d.hostFolder = hostFolder;
    d.uType = uType;
    MapDrive(chLetter, d);
}

void UnmapDrive(char chLetter)
{
    chLetter = Upper(chLetter);
    if (chLetter == 'C')
        return;
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    EnsureDrives();
    State().drives.erase(chLetter);
}

bool GetDrive(char chLetter, DriveSetup* pSetup)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    EnsureDrives();
    auto it = State().drives.find(Upper(chLetter));
    if (it == State().drives.end())
        return false;
    if (pSetup)
        *pSetup = it->second;
    return true;
}

std::string DrivesPresent()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    EnsureDrives();
    std::string s;
    for (auto& d : State().drives)
        s += d.first;
    return s;
}

void SetDiskFreeSpace(char chLetter, ULONGLONG ullFreeBytes, ULONGLONG ullTotalBytes)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    if (ullTotalBytes < ullFreeBytes)
        ullTotalBytes = ullFreeBytes;
    State().freeSpace[Upper(chLetter)] = {ullFreeBytes, ullTotalBytes};
}

void ClearDiskFreeSpace(char chLetter)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().freeSpace.erase(Upper(chLetter));
}

bool DiskFreeSpaceOverride(char chLetter, ULONGLONG* pFree, ULONGLONG* pTotal)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    auto it = State().freeSpace.find(Upper(chLetter));
    if (it == State().freeSpace.end())
        return false;
    *pFree = it->second.first;
    *pTotal = it->second.second;
    return true;
}

void SetDiskFull(char chLetter, bool bFull)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    if (bFull)
        State().full.insert(Upper(chLetter));
    else
        State().full.erase(Upper(chLetter));
}

bool IsDiskFull(char chLetter)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().full.count(Upper(chLetter)) != 0;
}

void SetReadOnlyFolder(const std::string& windowsPath, bool bReadOnly)
{
    std::string full;
    DWORD dwError;
    if (!FullWindowsPath(windowsPath, &full, &dwError))
        return;
    full = UpperString(full);
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    auto& v = State().readOnly;
    for (auto it = v.begin(); it != v.end();)
        it = (*it == full) ? v.erase(it) : it + 1;
    if (bReadOnly)
        v.push_back(full);
}

bool IsReadOnlyPath(const std::string& fullWindowsPath)
{
    std::string up = UpperString(fullWindowsPath);
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    for (const std::string& ro : State().readOnly) {
        if (up.compare(0, ro.size(), ro) != 0)
            continue;
        if (up.size() == ro.size() || up[ro.size()] == '\\' || ro.back() == '\\')
            return true;
    }
    return false;
}

void SetWindowsDirectory(const std::string& windowsPath)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().windowsDir = windowsPath;
}

std::string WindowsDirectory()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().windowsDir;
}

void SetTempDirectory(const std::string& windowsPath)
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().tempDir = windowsPath;
}

std::string TempDirectory()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().tempDir;
}

std::string CurrentDirectory()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    EnsureCwd();
    return DriveCurrentDirectory(State().chCurrentDrive);
}

std::string DriveCurrentDirectory(char chLetter)
{
    chLetter = Upper(chLetter);
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    EnsureCwd();
    auto it = State().driveCwd.find(chLetter);
    if (it != State().driveCwd.end())
        return it->second;
    return std::string(1, chLetter) + ":\\";
}

void SetCurrentDirectoryRaw(const std::string& fullWindowsPath)
{
    if (fullWindowsPath.size() < 2 || fullWindowsPath[1] != ':')
        return;
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    EnsureCwd();
    char chDrive = Upper(fullWindowsPath[0]);
    State().chCurrentDrive = chDrive;
    State().driveCwd[chDrive] = fullWindowsPath;
}

bool FullWindowsPath(const std::string& pathIn, std::string* pFull, DWORD* pdwError)
{
    std::string path = pathIn;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (path.empty()) {
        *pdwError = 3;   // ERROR_PATH_NOT_FOUND
        return false;
    }
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        *pdwError = 53;  // ERROR_BAD_NETPATH: no network here
        return false;
    }
    std::string base, rest;
    if (path.size() >= 2 && path[1] == ':' && isalpha((unsigned char)path[0])) {
        char chDrive = Upper(path[0]);
        rest = path.substr(2);
        if (!rest.empty() && rest[0] == '\\')
            base = std::string(1, chDrive) + ":";
        else
            base = DriveCurrentDirectory(chDrive);
    } else if (path[0] == '\\') {
        base = CurrentDirectory().substr(0, 2);
        rest = path;
    } else {
        base = CurrentDirectory();
        rest = path;
    }
    std::vector<std::string> parts;
    auto split = [&parts](const std::string& s, bool bSkipDrive) {
        size_t i = bSkipDrive ? 2 : 0;
        while (i <= s.size()) {
            size_t j = s.find('\\', i);
            if (j == std::string::npos)
                j = s.size();
            std::string comp = s.substr(i, j - i);
            i = j + 1;
            if (comp.empty() || comp == ".")
                continue;
            if (comp == "..") {
                if (!parts.empty())
                    parts.pop_back();
                continue;
            }
            // Windows drops trailing dots and spaces of a name.
            while (!comp.empty() && (comp.back() == '.' || comp.back() == ' '))
                comp.pop_back();
            if (!comp.empty())
                parts.push_back(comp);
        }
    };
    split(base, true);
    split(rest, false);
    std::string full = base.substr(0, 2) + "\\";
    for (size_t i = 0; i < parts.size(); i++) {
        if (i)
            full += '\\';
        full += parts[i];
    }
    *pFull = full;
    return true;
}

bool HostPathOf(const std::string& full, std::string* pHostPath, DWORD* pdwError)
{
    DriveSetup drive;
    if (full.size() < 3 || full[1] != ':' || !GetDrive(full[0], &drive)) {
        *pdwError = 3;   // ERROR_PATH_NOT_FOUND
        return false;
    }
    std::string host = drive.hostFolder == "/" ? "" : drive.hostFolder;
    bool bMissing = false;
    size_t i = 3;
    while (i < full.size()) {
        size_t j = full.find('\\', i);
        if (j == std::string::npos)
            j = full.size();
        std::string comp = full.substr(i, j - i);
        i = j + 1;
        for (char c : comp)
            if (IsBadNameChar(c)) {
                *pdwError = 123;   // ERROR_INVALID_NAME
                return false;
            }
        std::string candidate = host + "/" + comp;
        struct stat st;
        if (!bMissing && lstat(candidate.c_str(), &st) != 0) {
            // Not there with this spelling: look for it without case.
            bool bFound = false;
            if (DIR* d = opendir(host.empty() ? "/" : host.c_str())) {
                while (struct dirent* e = readdir(d))
                    if (EqualNoCase(e->d_name, comp.c_str())) {
                        candidate = host + "/" + e->d_name;
                        bFound = true;
                        break;
                    }
                closedir(d);
            }
            bMissing = !bFound;
        }
        host = candidate;
    }
    *pHostPath = host.empty() ? "/" : host;
    return true;
}

bool ResolvePath(const char* pszWindowsPath, std::string* pHostPath, DWORD* pdwError, std::string* pFull)
{
    std::string full;
    if (!pszWindowsPath) {
        *pdwError = 87;   // ERROR_INVALID_PARAMETER
        return false;
    }
    if (!FullWindowsPath(pszWindowsPath, &full, pdwError))
        return false;
    if (pFull)
        *pFull = full;
    return HostPathOf(full, pHostPath, pdwError);
}

char DriveOf(const std::string& fullWindowsPath) { return fullWindowsPath.empty() ? 0 : Upper(fullWindowsPath[0]); }

void ResetDisks()
{
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    DiskState& s = State();
    s.bDrivesReady = false;
    s.drives.clear();
    EnsureDrives();
    s.freeSpace.clear();
    s.full.clear();
    s.readOnly.clear();
    s.windowsDir = "C:\\WINDOWS";
    s.tempDir = "C:\\TEMP\\";
    s.bCwdReady = false;
    s.driveCwd.clear();
    EnsureCwd();
}

TemporaryRoot::TemporaryRoot()
{
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelk-root-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        ReportFailure("cannot make a temporary root under " + templ);
    m_path = buf.data();
    SetRoot(m_path);
    ResetDisks();
    SetCurrentDirectoryRaw("C:\\");
    ResetSystemFacts();
    ResetRegistry();
    UnhideAllExports();
    ClearDebugRecords();
    ClearMessageBoxAnswers();
    ClearMessageBoxRecords();
    ResetShell();
    ResetPrinters();
}

TemporaryRoot::~TemporaryRoot()
{
    std::error_code ec;
    const char* keep = getenv("ZELK_KEEP_ROOT");
    if (!(keep && *keep))
        std::filesystem::remove_all(m_path, ec);
}

} // namespace host

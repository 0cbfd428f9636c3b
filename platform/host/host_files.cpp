// The drive map and Windows path translation.
#include "host_files.h"
#include "host_printers.h"
#include "host_debug.h"
#include "host_exports.h"
#include "host_messagebox.h"
#include "host_names.h"
#include "host_registry.h"
#include "host_shell.h"
#include "host_system.h"

#include <algorithm>
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdlib.h>
#include <string.h>
#include <unordered_map>
#include <vector>
#include <sys/inotify.h>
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
        // Each name as an ANSI program names it.
        std::string host = buf + 1;
        for (size_t i = 0; i < host.size();) {
            size_t j = std::min(host.find('/', i), host.size());
            if (j > i)
                cwd += NamingFormOf(NameOfHostEntry(host.substr(i, j - i))) + "\\";
            i = j + 1;
        }
        if (cwd.size() > 3 && cwd.back() == '\\')
            cwd.pop_back();
    }
    s.chCurrentDrive = 'Z';
    s.driveCwd['Z'] = cwd;
    s.bCwdReady = true;
}

// Names found without case. A folder is read once; inotify then tells every change made to it
// by any process (created, deleted, renamed in or out), so a lookup costs a stat and a hash
// probe however large the folder is. A folder that cannot be watched is read at each lookup.
// The names are Unicode (host_names.h): a Windows name is found by its characters without case,
// or by the short alias of an entry.
//
// A large folder is not read for a name of ASCII characters (a profile written for the first
// time in a Windows folder of 20,000 files, say): no other character folds to an ASCII one, so
// the entries equal to it without case are among its spellings with each letter in either case,
// and those are asked of the host one by one when they are far fewer than the folder's entries.
// The answer is kept, and kept up to date by the folder's watch, as a listing's would be; a
// name that needs the folder's other entries (one with other letters, a short alias) reads it.
class FolderNames {
public:
    // The entry of hostFolder whose name equals name (ANSI) without case, or whose short alias
    // it is (the lowest in byte order when several do); false when there is none.
    bool Find(const std::string& hostFolder, const std::string& name, std::string* pActual)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_nCodePage != AnsiCodePage()) {
            // A host name that is no UTF-8 reads through the code page: its key has changed.
            ForgetAll();
            m_nCodePage = AnsiCodePage();
        }
        std::u16string key = FoldedName(WideOfAnsi(name));
        bool bAlias = LooksLikeShortName(name);
        size_t nSpellings = bAlias ? 0 : SpellingsOf(name);
        Listing* p = ListingOf(hostFolder, nSpellings);
        if (!p)
            return Scan(hostFolder, key, bAlias ? UpperString(name) : std::string(), pActual);
        if (!p->bWhole && !p->asked.count(key)) {
            std::set<std::string> found;
            Spelt(hostFolder, name, &found);
            p->asked.insert(key);
            if (!found.empty())
                p->byFolded[key].insert(found.begin(), found.end());
        }
        auto it = p->byFolded.find(key);
        if (it != p->byFolded.end() && !it->second.empty()) {
            *pActual = *it->second.begin();
            return true;
        }
        if (!bAlias)
            return false;
        if (!p->bAliases) {
            for (auto& e : p->byFolded)
                for (const std::string& h : e.second)
                    p->AddAlias(h);
            p->bAliases = true;
        }
        auto a = p->byAlias.find(UpperString(name));
        if (a == p->byAlias.end() || a->second.empty())
            return false;
        *pActual = *a->second.begin();
        return true;
    }

private:
    static constexpr size_t kMaxFolders = 64;   // watches are a per-user resource
    // Spellings asked at most, and how many fewer than the folder's entries they must be: a
    // stat of a missing name costs about what reading and keeping a few entries does.
    static constexpr size_t kMaxSpellings = 1u << 14;
    static constexpr size_t kEntriesPerSpelling = 4;
    static constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

    struct Listing {
        int wd = -1;
        unsigned long long lastUse = 0;
        // Every entry was read; else only the names in asked were, by their spellings.
        bool bWhole = true;
        std::set<std::u16string> asked;
        std::map<std::u16string, std::set<std::string>> byFolded;
        // The short aliases, made when a look-up first asks for one.
        bool bAliases = false;
        std::unordered_map<std::string, std::set<std::string>> byAlias;
        void AddAlias(const std::string& h)
        {
            std::string alias = ShortNameOf(NameOfHostEntry(h));
            if (!alias.empty())
                byAlias[alias].insert(h);
        }
        void Add(const char* psz)
        {
            std::u16string key = FoldedName(NameOfHostEntry(psz));
            if (!bWhole && !asked.count(key))
                return;
            byFolded[key].insert(psz);
            if (bAliases)
                AddAlias(psz);
        }
        void Remove(const char* psz)
        {
            auto it = byFolded.find(FoldedName(NameOfHostEntry(psz)));
            if (it != byFolded.end() && it->second.erase(psz) && it->second.empty())
                byFolded.erase(it);
            if (!bAliases)
                return;
            auto a = byAlias.find(ShortNameOf(NameOfHostEntry(psz)));
            if (a != byAlias.end() && a->second.erase(psz) && a->second.empty())
                byAlias.erase(a);
        }
    };

    // The number of spellings of an ASCII name, its letters in either case; 0 for a name with
    // other characters, or more letters than are ever asked.
    static size_t SpellingsOf(const std::string& name)
    {
        size_t nLetters = 0;
        for (char c : name) {
            if ((unsigned char)c >= 0x80)
                return 0;
            nLetters += isalpha((unsigned char)c) ? 1 : 0;
        }
        return nLetters > 20 ? 0 : (size_t)1 << nLetters;
    }

    // Asks the host for each spelling of an ASCII name in hostFolder; the entries found go to
    // *pFound. Each is asked of the folder opened once, not by its whole path: a folder of many
    // entries is asked hundreds of times, and each whole path would be walked again.
    static void Spelt(const std::string& hostFolder, const std::string& name, std::set<std::string>* pFound)
    {
        int fd = open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        std::vector<size_t> letters;
        for (size_t i = 0; i < name.size(); i++)
            if (isalpha((unsigned char)name[i]))
                letters.push_back(i);
        std::string spelling = name;
        for (size_t bits = 0; bits < ((size_t)1 << letters.size()); bits++) {
            for (size_t k = 0; k < letters.size(); k++) {
                char c = name[letters[k]];
                spelling[letters[k]] = (char)((bits >> k) & 1 ? toupper((unsigned char)c) : tolower((unsigned char)c));
            }
            struct stat st;
            if (fstatat(fd, spelling.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                pFound->insert(spelling);
        }
        close(fd);
    }

    static bool Scan(const std::string& hostFolder, const std::u16string& key, const std::string& alias,
                     std::string* pActual)
    {
        DIR* d = opendir(hostFolder.c_str());
        if (!d)
            return false;
        bool bFound = false, bByName = false;
        while (struct dirent* e = readdir(d)) {
            std::u16string name = NameOfHostEntry(e->d_name);
            bool bName = FoldedName(name) == key;
            if (!bName && (alias.empty() || ShortNameOf(name) != alias))
                continue;
            // A name of its own goes before an alias; the lowest in byte order among equals.
            if (!bFound || (bName && !bByName) || (bName == bByName && strcmp(e->d_name, pActual->c_str()) < 0)) {
                *pActual = e->d_name;
                bFound = true;
                bByName = bName;
            }
        }
        closedir(d);
        return bFound;
    }

    void Forget(std::map<std::pair<dev_t, ino_t>, Listing>::iterator it, bool bUnwatch)
    {
        if (bUnwatch)
            inotify_rm_watch(m_fd, it->second.wd);
        m_byWatch.erase(it->second.wd);
        m_listings.erase(it);
    }

    void ForgetAll()
    {
        while (!m_listings.empty())
            Forget(m_listings.begin(), true);
    }

    // Applies every change queued since the last lookup.
    void Drain()
    {
        alignas(struct inotify_event) char buf[4096];   // room for events of the longest names
        for (;;) {
            ssize_t n = read(m_fd, buf, sizeof(buf));
            if (n <= 0)
                return;
            for (char* p = buf; p < buf + n;) {
                const struct inotify_event* e = (const struct inotify_event*)p;
                p += sizeof(struct inotify_event) + e->len;
                if (e->mask & IN_Q_OVERFLOW) {
                    ForgetAll();   // changes were lost: read every folder again
                    continue;
                }
                auto w = m_byWatch.find(e->wd);
                if (w == m_byWatch.end())
                    continue;
                auto it = m_listings.find(w->second);
                if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT))
                    Forget(it, !(e->mask & IN_IGNORED));
                else if (e->len && (e->mask & (IN_CREATE | IN_MOVED_TO)))
                    it->second.Add(e->name);
                else if (e->len && (e->mask & (IN_DELETE | IN_MOVED_FROM)))
                    it->second.Remove(e->name);
            }
        }
    }

    // The folder's listing, read now when it is not kept; null when it cannot be watched. A name
    // of nSpellings spellings (0: a name that needs the whole folder) leaves a large folder
    // unread: the listing then holds what its spellings find.
    Listing* ListingOf(const std::string& hostFolder, size_t nSpellings)
    {
        if (m_pid != getpid()) {
            // A forked child shares the parent's queue: it takes one of its own.
            if (m_fd >= 0 && m_pid != 0)
                close(m_fd);
            m_listings.clear();
            m_byWatch.clear();
            m_pid = getpid();
            m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        }
        if (m_fd < 0)
            return nullptr;
        Drain();
        struct stat st;
        if (stat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return nullptr;
        auto key = std::make_pair(st.st_dev, st.st_ino);
        // Directories report a size that grows with their entries, some 20-40 bytes each.
        const bool bSpell = nSpellings && nSpellings <= kMaxSpellings &&
                            nSpellings * kEntriesPerSpelling <= (size_t)st.st_size / 32;
        auto it = m_listings.find(key);
        if (it != m_listings.end()) {
            it->second.lastUse = ++m_uses;
            if (!it->second.bWhole && !bSpell && !ReadWhole(hostFolder, st, &it->second))
                return nullptr;
            return &it->second;
        }
        if (m_listings.size() >= kMaxFolders) {
            auto oldest = m_listings.begin();
            for (auto i = m_listings.begin(); i != m_listings.end(); ++i)
                if (i->second.lastUse < oldest->second.lastUse)
                    oldest = i;
            Forget(oldest, true);
        }
        // Watched before it is read, so that no change falls between the two.
        int wd = inotify_add_watch(m_fd, hostFolder.c_str(), kEvents);
        if (wd < 0)
            return nullptr;
        Listing& l = m_listings[key];
        l.wd = wd;
        l.lastUse = ++m_uses;
        m_byWatch[wd] = key;
        if (bSpell) {
            l.bWhole = false;
            return &l;
        }
        if (!ReadWhole(hostFolder, st, &l)) {
            Forget(m_listings.find(key), true);
            return nullptr;
        }
        return &l;
    }

    // Reads every entry of a watched folder into its listing; false when the folder is no
    // longer the one watched (st).
    static bool ReadWhole(const std::string& hostFolder, const struct stat& st, Listing* pListing)
    {
        DIR* d = opendir(hostFolder.c_str());
        struct stat stRead;
        if (!d || fstat(dirfd(d), &stRead) != 0 || stRead.st_dev != st.st_dev || stRead.st_ino != st.st_ino) {
            if (d)
                closedir(d);
            return false;
        }
        pListing->bWhole = true;
        pListing->asked.clear();
        pListing->byFolded.clear();
        pListing->byAlias.clear();
        pListing->bAliases = false;
        while (struct dirent* e = readdir(d))
            pListing->Add(e->d_name);
        closedir(d);
        return true;
    }

    std::mutex m_lock;
    UINT m_nCodePage = 0;
    pid_t m_pid = 0;
    int m_fd = -1;
    unsigned long long m_uses = 0;
    std::map<std::pair<dev_t, ino_t>, Listing> m_listings;
    std::unordered_map<int, std::pair<dev_t, ino_t>> m_byWatch;
};

FolderNames& TheFolderNames()
{
    static FolderNames* p = new FolderNames;   // alive through static destructors at exit
    return *p;
}

// The disk keeps names in UTF-8: ANSI text as the host spells it.
std::string HostSpelling(const std::string& ansi)
{
    for (char c : ansi)
        if ((unsigned char)c >= 0x80)
            return Utf8OfWide(WideOfAnsi(ansi));
    return ansi;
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

bool HostPathOf(const std::string& full, std::string* pHostPath, DWORD* pdwError, struct stat* pstFound)
{
    struct stat stSpelt;
    if (!pstFound)
        pstFound = &stSpelt;
    pstFound->st_mode = 0;
    DriveSetup drive;
    if (full.size() < 3 || full[1] != ':' || !GetDrive(full[0], &drive)) {
        *pdwError = 3;   // ERROR_PATH_NOT_FOUND
        return false;
    }
    std::string host = drive.hostFolder == "/" ? "" : drive.hostFolder;
    for (size_t k = 3; k < full.size(); k++)
        if (full[k] != '\\' && IsBadNameChar(full[k])) {
            *pdwError = 123;   // ERROR_INVALID_NAME
            return false;
        }
    // The path as the host spells it.
    std::string rest;
    for (size_t k = 2; k < full.size(); k++)
        rest += full[k] == '\\' ? '/' : full[k];
    std::string spelt = host + HostSpelling(rest);
    // A path there as spelt is every name of it there as spelt: one look-up instead of one a name.
    if (full.size() > 3 && lstat(spelt.c_str(), pstFound) == 0) {
        *pHostPath = spelt;
        return true;
    }
    pstFound->st_mode = 0;
    bool bMissing = false;
    size_t i = 3;
    while (i < full.size()) {
        size_t j = full.find('\\', i);
        if (j == std::string::npos)
            j = full.size();
        std::string comp = full.substr(i, j - i);
        i = j + 1;
        std::string candidate = host + "/" + HostSpelling(comp);
        struct stat st;
        // The whole path as spelt is known to be missing already.
        bool bKnownMissing = i >= full.size() && candidate == spelt;
        if (!bMissing && (bKnownMissing || lstat(candidate.c_str(), &st) != 0)) {
            // Not there with this spelling: look for it without case, or by its short alias.
            std::string actual;
            bool bFound = TheFolderNames().Find(host.empty() ? "/" : host, comp, &actual);
            if (bFound)
                candidate = host + "/" + actual;
            bMissing = !bFound;
        }
        host = candidate;
    }
    *pHostPath = host.empty() ? "/" : host;
    return true;
}

bool ResolvePath(const char* pszWindowsPath, std::string* pHostPath, DWORD* pdwError, std::string* pFull,
                 struct stat* pstFound)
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
    return HostPathOf(full, pHostPath, pdwError, pstFound);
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

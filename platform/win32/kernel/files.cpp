// Files and folders over the drive map.
#include "files.h"
#include "handles.h"
#include "host_store.h"
#include <host.h>
#include <host_names.h>

#include <algorithm>
#include <atomic>
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zelk {

bool Resolve(LPCSTR lpPath, ResolvedPath* p)
{
    DWORD dwError = 0;
    if (!host::ResolvePath(lpPath, &p->host, &dwError, &p->full, &p->found)) {
        SetLastError(dwError);
        return false;
    }
    p->drive = host::DriveOf(p->full);
    return true;
}

bool StatPath(const ResolvedPath& p, struct stat* pst)
{
    if (p.found.st_mode && !S_ISLNK(p.found.st_mode)) {
        *pst = p.found;
        return true;
    }
    return stat(p.host.c_str(), pst) == 0;
}

bool CheckWritable(const ResolvedPath& p)
{
    if (host::IsReadOnlyPath(p.full)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

bool SaveWholeFile(const ResolvedPath& p, const std::string& data)
{
    if (!CheckWritable(p))
        return false;
    if (host::IsDiskFull(p.drive)) {
        SetLastError(ERROR_DISK_FULL);
        return false;
    }
    if (!host::WriteFileAtomic(p.host, data)) {
        SetLastError(ErrorFromErrno(errno, p.host));
        return false;
    }
    return true;
}

bool MatchWildcard(const char* pattern, const char* name)
{
    if (strcmp(pattern, "*.*") == 0 || strcmp(pattern, "*") == 0)
        return true;
    // One character of a UTF-8 name: its lead byte and the bytes that continue it.
    auto Next = [](const char* p) {
        p++;
        while (((unsigned char)*p & 0xC0) == 0x80)
            p++;
        return p;
    };
    // Iterative match with backtracking to the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?') {
            pattern++;
            name = Next(name);
        } else if (toupper((unsigned char)*pattern) == toupper((unsigned char)*name)) {
            pattern++;
            name++;
        } else if (star) {
            pattern = star + 1;
            name = resume = Next(resume);
        } else
            return false;
    }
    // A trailing ".*" or "." also matches a name without an extension, as on Windows.
    while (*pattern == '*' || (pattern[0] == '.' && (pattern[1] == '*' || pattern[1] == '\0')))
        pattern++;
    return *pattern == '\0';
}

FILETIME FileTimeFromUnix(long long sec, long nsec)
{
    unsigned long long ticks = (unsigned long long)(sec + 11644473600LL) * 10000000ULL + (unsigned long long)nsec / 100;
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)ticks;
    ft.dwHighDateTime = (DWORD)(ticks >> 32);
    return ft;
}

namespace {

// An open descriptor shared by a file handle, its mappings and their views, as Windows' objects
// share the file they were made from; closed with its last holder.
struct Descriptor {
    mutable int fd;
    explicit Descriptor(int n) : fd(n) {}
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    // Closes it now: 0, or the errno of a close that failed (the descriptor is gone either way,
    // so it is not tried again).
    int Close() const
    {
        int n = fd;
        fd = -1;
        return close(n) == 0 ? 0 : errno;
    }
};

struct FileObject : KernelObject {
    std::shared_ptr<const Descriptor> file;
    int Fd() const { return file->fd; }
    ResolvedPath path;
    DWORD dwAccess = 0;
    DWORD dwShare = 0;
    dev_t dev = 0;
    ino_t ino = 0;
    bool bDeleteOnClose = false;
    ~FileObject() override
    {
        file.reset();
        if (bDeleteOnClose)
            unlink(path.host.c_str());
    }
};

DWORD AttributesOf(mode_t mode, const char* name);
DWORD AttributesOf(const struct stat& st, const char* name);

// A search's matches, read (and stated, for FindFirstFile) when it starts. Kept small (the
// names in one pool) and sorted through an index, since a search may list tens of thousands of
// files. A listing of names and kinds alone keeps no times or sizes.
struct FindObject : KernelObject {
    struct Entry {
        size_t nName;   // offset in names
        unsigned cchName;
        DWORD dwAttributes;
    };
    struct Details {
        FILETIME ftCreation, ftAccess, ftWrite;
        ULONGLONG ullSize;
    };
    std::vector<Entry> entries;
    std::vector<Details> details;   // one per entry when the search states them, else none
    std::string names;
    std::vector<unsigned> order;   // entries in name order
    size_t next = 0;

    void Add(const char* pszName, size_t cchName, DWORD dwAttributes)
    {
        entries.push_back({names.size(), (unsigned)cchName, dwAttributes});
        names.append(pszName, cchName + 1);
    }

    void Add(const char* pszName, size_t cchName, const struct stat& st)
    {
        Add(pszName, cchName, AttributesOf(st, pszName));
        details.push_back({FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec),
                           FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec),
                           FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec),
                           S_ISDIR(st.st_mode) ? 0 : (ULONGLONG)st.st_size});
    }

    // The next match; its name and short alias as the ANSI code page shows them, or wide.
    template <class FindData, class Char>
    void Give(FindData* pfd, std::basic_string<Char> (*Text)(const std::u16string&))
    {
        unsigned i = order[next++];
        const Entry& e = entries[i];
        memset(pfd, 0, sizeof(*pfd));
        pfd->dwFileAttributes = e.dwAttributes;
        if (i < details.size()) {
            const Details& d = details[i];
            pfd->ftCreationTime = d.ftCreation;
            pfd->ftLastAccessTime = d.ftAccess;
            pfd->ftLastWriteTime = d.ftWrite;
            pfd->nFileSizeHigh = (DWORD)(d.ullSize >> 32);
            pfd->nFileSizeLow = (DWORD)d.ullSize;
        }
        std::u16string name = host::NameOfHostEntry(std::string(names.c_str() + e.nName, e.cchName));
        std::basic_string<Char> text = Text(name), alias = Text(host::WideOfAnsi(host::ShortNameOf(name)));
        memcpy(pfd->cFileName, text.c_str(), std::min<size_t>(text.size(), MAX_PATH - 1) * sizeof(Char));
        memcpy(pfd->cAlternateFileName, alias.c_str(), std::min<size_t>(alias.size(), 13) * sizeof(Char));
    }
    void Give(WIN32_FIND_DATAA* pfd) { Give<WIN32_FIND_DATAA, char>(pfd, AnsiText); }
    void Give(WIN32_FIND_DATAW* pfd) { Give<WIN32_FIND_DATAW, WCHAR>(pfd, WideText); }
    static std::string AnsiText(const std::u16string& s) { return host::AnsiOfWide(s); }
    static std::basic_string<WCHAR> WideText(const std::u16string& s)
    {
        return std::basic_string<WCHAR>((const WCHAR*)s.data(), s.size());
    }
};

// Open files, for sharing checks (within this process). Never destroyed: static destructors
// of the program may still use files at exit.
std::mutex g_openLock;
std::vector<std::weak_ptr<FileObject>>& g_open = *new std::vector<std::weak_ptr<FileObject>>;

bool ShareConflict(dev_t dev, ino_t ino, DWORD dwAccess, DWORD dwShare, bool bDelete)
{
    std::lock_guard<std::mutex> guard(g_openLock);
    for (auto it = g_open.begin(); it != g_open.end();) {
        std::shared_ptr<FileObject> f = it->lock();
        if (!f) {
            it = g_open.erase(it);
            continue;
        }
        ++it;
        if (f->dev != dev || f->ino != ino)
            continue;
        if (bDelete) {
            if (!(f->dwShare & FILE_SHARE_DELETE))
                return true;
            continue;
        }
        bool bRead = dwAccess & (GENERIC_READ | GENERIC_ALL);
        bool bWrite = dwAccess & (GENERIC_WRITE | GENERIC_ALL);
        bool bTheirRead = f->dwAccess & (GENERIC_READ | GENERIC_ALL);
        bool bTheirWrite = f->dwAccess & (GENERIC_WRITE | GENERIC_ALL);
        if ((bRead && !(f->dwShare & FILE_SHARE_READ)) || (bWrite && !(f->dwShare & FILE_SHARE_WRITE)) ||
            (bTheirRead && !(dwShare & FILE_SHARE_READ)) || (bTheirWrite && !(dwShare & FILE_SHARE_WRITE)))
            return true;
    }
    return false;
}

// Files with a mapping or a view, by device and inode, and how many mappings and views hold each.
// Such a file may be grown and rewritten but not cut, emptied or deleted, as on Windows.
std::mutex g_viewLock;
std::map<std::pair<dev_t, ino_t>, int>& g_mapped = *new std::map<std::pair<dev_t, ino_t>, int>;

void Hold(dev_t dev, ino_t ino)
{
    std::lock_guard<std::mutex> guard(g_viewLock);
    g_mapped[{dev, ino}]++;
}

void UnholdLocked(dev_t dev, ino_t ino)
{
    auto it = g_mapped.find({dev, ino});
    if (it != g_mapped.end() && --it->second == 0)
        g_mapped.erase(it);
}

void Unhold(dev_t dev, ino_t ino)
{
    std::lock_guard<std::mutex> guard(g_viewLock);
    UnholdLocked(dev, ino);
}

bool Mapped(dev_t dev, ino_t ino)
{
    std::lock_guard<std::mutex> guard(g_viewLock);
    return g_mapped.count({dev, ino}) != 0;
}

bool FileInUse(const std::string& hostPath)
{
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0)
        return false;
    return ShareConflict(st.st_dev, st.st_ino, 0, 0, true);
}

std::shared_ptr<FileObject> GetFile(HANDLE h)
{
    std::shared_ptr<FileObject> f = GetHandleAs<FileObject>(h);
    if (!f)
        SetLastError(ERROR_INVALID_HANDLE);
    return f;
}

// The file behind a handle, when it was opened with the access the call needs.
std::shared_ptr<FileObject> GetFile(HANDLE h, DWORD dwNeed)
{
    std::shared_ptr<FileObject> f = GetFile(h);
    if (f && !(f->dwAccess & dwNeed)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return f;
}

bool SetErrno(int nErrno, const std::string& hostPath)
{
    SetLastError(ErrorFromErrno(nErrno, hostPath));
    return false;
}

// The status of the file behind a handle.
bool StatHandle(HANDLE h, struct stat* pst)
{
    std::shared_ptr<FileObject> f = GetFile(h);
    if (!f)
        return false;
    if (fstat(f->Fd(), pst) != 0)
        return SetErrno(errno, f->path.host);
    return true;
}

// A name starting with a dot is hidden, as the host's own tools treat it.
DWORD AttributesOf(mode_t mode, const char* name)
{
    DWORD a = S_ISDIR(mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    const char* base = strrchr(name, '/');
    base = base ? base + 1 : name;
    if (base[0] == '.' && strcmp(base, ".") != 0 && strcmp(base, "..") != 0)
        a |= FILE_ATTRIBUTE_HIDDEN;
    return a;
}

DWORD AttributesOf(const struct stat& st, const char* name)
{
    return AttributesOf(st.st_mode, name);
}

bool CopyContents(int in, int out, char chDestDrive)
{
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof(buf));
        if (n < 0)
            return SetErrno(errno, "");
        if (n == 0)
            return true;
        if (host::IsDiskFull(chDestDrive)) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, (size_t)(n - done));
            if (w < 0)
                return SetErrno(errno, "");
            done += w;
        }
    }
}

} // namespace

bool ReadOnlyRefuses(const ResolvedPath& p)
{
    struct stat st;
    if (!StatPath(p, &st) || S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR))
        return false;
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
}

bool OpenRefusedByHandles(const ResolvedPath& p, DWORD dwAccess)
{
    struct stat st;
    if (!StatPath(p, &st))
        return false;
    return ShareConflict(st.st_dev, st.st_ino, dwAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, false);
}

} // namespace zelk

using namespace zelk;

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile)
{
    ResolvedPath path;
    if (!Resolve(lpFileName, &path))
        return INVALID_HANDLE_VALUE;
    if (dwDesiredAccess & GENERIC_ALL)
        dwDesiredAccess |= GENERIC_READ | GENERIC_WRITE;
    bool bRead = dwDesiredAccess & GENERIC_READ;
    bool bWrite = dwDesiredAccess & GENERIC_WRITE;
    int flags = O_CLOEXEC | (bWrite ? (bRead ? O_RDWR : O_WRONLY) : O_RDONLY);
    switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
        if (!bWrite) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        flags |= O_TRUNC;
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    bool bExisted = StatPath(path, &st);
    if (bExisted && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (bExisted && dwCreationDisposition == CREATE_NEW) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    if ((bWrite || (flags & O_CREAT)) && !CheckWritable(path))
        return INVALID_HANDLE_VALUE;
    // The read-only attribute refuses writing and overwriting to everyone, root included, whom
    // the host's permissions let through. Overwriting without write access is let through when
    // the new file is to be read-only too (as Windows lets it).
    bool bOverwrite = flags & O_TRUNC;
    bool bKeepsReadOnly = dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY;
    if (bExisted && !(st.st_mode & S_IWUSR) && (bWrite || (bOverwrite && !bKeepsReadOnly))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Sharing is checked before anything is truncated.
    if (bExisted && ShareConflict(st.st_dev, st.st_ino, dwDesiredAccess, dwShareMode, false)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (bExisted && (flags & O_TRUNC) && Mapped(st.st_dev, st.st_ino)) {
        SetLastError(ERROR_USER_MAPPED_FILE);
        return INVALID_HANDLE_VALUE;
    }
    mode_t mode = bKeepsReadOnly ? 0444 : 0666;
    int fd = open(path.host.c_str(), flags, mode);
    if (fd < 0) {
        SetErrno(errno, path.host);
        return INVALID_HANDLE_VALUE;
    }
    // An overwritten file takes the attribute asked for.
    if (bExisted && bOverwrite && bKeepsReadOnly && (st.st_mode & 0222))
        fchmod(fd, st.st_mode & 07555);
    auto f = std::make_shared<FileObject>();
    f->file = std::make_shared<const Descriptor>(fd);
    f->path = path;
    f->path.found = {};   // the look-up's status is of its moment; the handle keeps the names
    f->dwAccess = dwDesiredAccess;
    f->dwShare = dwShareMode;
    f->bDeleteOnClose = dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
    fstat(fd, &st);
    f->dev = st.st_dev;
    f->ino = st.st_ino;
    {
        std::lock_guard<std::mutex> guard(g_openLock);
        g_open.push_back(f);
    }
    HANDLE h = AddHandle(f);
    bool bReportExisting = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    SetLastError(bExisted && bReportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    std::shared_ptr<FileObject> f = GetFile(hFile, GENERIC_READ);
    if (!f)
        return FALSE;
    if (!lpBuffer && nNumberOfBytesToRead) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    DWORD done = 0;
    while (done < nNumberOfBytesToRead) {
        ssize_t n = read(f->Fd(), (char*)lpBuffer + done, nNumberOfBytesToRead - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SetErrno(errno, f->path.host);
        }
        if (n == 0)
            break;   // end of file: success with fewer bytes
        done += (DWORD)n;
    }
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = done;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    std::shared_ptr<FileObject> f = GetFile(hFile, GENERIC_WRITE);
    if (!f)
        return FALSE;
    if (nNumberOfBytesToWrite && host::IsDiskFull(f->path.drive)) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        ssize_t n = write(f->Fd(), (const char*)lpBuffer + done, nNumberOfBytesToWrite - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = done;
            return SetErrno(errno, f->path.host);
        }
        done += (DWORD)n;
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = done;
    return TRUE;
}

BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod)
{
    std::shared_ptr<FileObject> f = GetFile(hFile);
    if (!f)
        return FALSE;
    off_t base;
    switch (dwMoveMethod) {
    case FILE_BEGIN: base = 0; break;
    case FILE_CURRENT: base = lseek(f->Fd(), 0, SEEK_CUR); break;
    case FILE_END: {
        struct stat st;
        fstat(f->Fd(), &st);
        base = st.st_size;
        break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    long long pos = (long long)base + liDistanceToMove.QuadPart;
    if (pos < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return FALSE;
    }
    if (lseek(f->Fd(), (off_t)pos, SEEK_SET) < 0)
        return SetErrno(errno, f->path.host);
    if (lpNewFilePointer)
        lpNewFilePointer->QuadPart = pos;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    LARGE_INTEGER dist, now;
    if (lpDistanceToMoveHigh)
        dist.QuadPart = (LONGLONG)(((ULONGLONG)(DWORD)*lpDistanceToMoveHigh << 32) | (DWORD)lDistanceToMove);
    else
        dist.QuadPart = lDistanceToMove;
    if (!SetFilePointerEx(hFile, dist, &now, dwMoveMethod))
        return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = now.HighPart;
    // A position whose low part looks like the error value is told apart by the last error.
    SetLastError(ERROR_SUCCESS);
    return now.LowPart;
}

BOOL WINAPI SetEndOfFile(HANDLE hFile)
{
    std::shared_ptr<FileObject> f = GetFile(hFile, GENERIC_WRITE);
    if (!f)
        return FALSE;
    off_t pos = lseek(f->Fd(), 0, SEEK_CUR);
    struct stat st;
    fstat(f->Fd(), &st);
    if (pos > st.st_size && host::IsDiskFull(f->path.drive)) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    // A mapped file may grow but not shrink, whether or not the cut reaches a view.
    if (pos < st.st_size && Mapped(f->dev, f->ino)) {
        SetLastError(ERROR_USER_MAPPED_FILE);
        return FALSE;
    }
    if (ftruncate(f->Fd(), pos) != 0)
        return SetErrno(errno, f->path.host);
    return TRUE;
}

BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    struct stat st;
    if (!StatHandle(hFile, &st))
        return FALSE;
    if (lpFileSize)
        lpFileSize->QuadPart = st.st_size;
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size))
        return INVALID_FILE_SIZE;
    if (lpFileSizeHigh)
        *lpFileSizeHigh = (DWORD)size.HighPart;
    SetLastError(ERROR_SUCCESS);
    return size.LowPart;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile)
{
    std::shared_ptr<FileObject> f = GetFile(hFile, GENERIC_WRITE);
    if (!f)
        return FALSE;
    // A write the system could not bring to the disk shows here; a file that cannot be synced
    // (a device, a pipe) has nothing held back.
    if (fdatasync(f->Fd()) != 0 && errno != EINVAL && errno != EROFS)
        return SetErrno(errno, f->path.host);
    return TRUE;
}

BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime)
{
    struct stat st;
    if (!StatHandle(hFile, &st))
        return FALSE;
    if (lpCreationTime)
        *lpCreationTime = FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
    if (lpLastAccessTime)
        *lpLastAccessTime = FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    if (lpLastWriteTime)
        *lpLastWriteTime = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    std::shared_ptr<FileObject> f = GetHandleAs<FileObject>(hObject);
    if (!RemoveHandle(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The file's last holder closes it here, so that what the system tells only at the close (a
    // write a full or lost volume did not take) is the caller's to read, as a write's failure is.
    if (f && f.use_count() == 1 && f->file.use_count() == 1)
        if (int n = f->file->Close())
            return SetErrno(n, f->path.host);
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    ResolvedPath path;
    if (!Resolve(lpFileName, &path))
        return FALSE;
    struct stat st;
    if (lstat(path.host.c_str(), &st) != 0)
        return SetErrno(errno, path.host);
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!CheckWritable(path))
        return FALSE;
    if (!(st.st_mode & S_IWUSR)) {
        SetLastError(ERROR_ACCESS_DENIED);   // read-only attribute
        return FALSE;
    }
    if (FileInUse(path.host)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (Mapped(st.st_dev, st.st_ino)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(path.host.c_str()) != 0)
        return SetErrno(errno, path.host);
    return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    ResolvedPath from, to;
    if (!Resolve(lpExistingFileName, &from) || !Resolve(lpNewFileName, &to))
        return FALSE;
    struct stat st, stTo;
    if (lstat(from.host.c_str(), &st) != 0)
        return SetErrno(errno, from.host);
    if (!CheckWritable(from) || !CheckWritable(to))
        return FALSE;
    bool bTargetExists = lstat(to.host.c_str(), &stTo) == 0;
    bool bSameFile = bTargetExists && st.st_ino == stTo.st_ino && st.st_dev == stTo.st_dev;
    if (bTargetExists && !bSameFile) {
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // Windows replaces neither a mapped file nor one marked read-only, nor a device, nor
        // anything by a folder or a folder by anything.
        if (Mapped(stTo.st_dev, stTo.st_ino) || !(stTo.st_mode & S_IWUSR) || S_ISDIR(st.st_mode) ||
            !(S_ISREG(stTo.st_mode) || S_ISLNK(stTo.st_mode))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    if (!S_ISDIR(st.st_mode) && FileInUse(from.host)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (renameat(AT_FDCWD, from.host.c_str(), AT_FDCWD, to.host.c_str()) == 0)
        return TRUE;
    if (errno != EXDEV)
        return SetErrno(errno, to.host);
    // Another host file system: copy a file, then remove the original (folders do not move).
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_NOT_SAME_DEVICE);
        return FALSE;
    }
    if (!CopyFileA(lpExistingFileName, lpNewFileName, FALSE))
        return FALSE;
    unlink(from.host.c_str());
    return TRUE;
}

BOOL WINAPI ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                         DWORD, LPVOID, LPVOID)
{
    if (lpBackupFileName) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    ResolvedPath to, from;
    if (!Resolve(lpReplacedFileName, &to) || !Resolve(lpReplacementFileName, &from))
        return FALSE;
    struct stat stTo, st;
    if (lstat(to.host.c_str(), &stTo) != 0)
        return SetErrno(errno, to.host);
    if (lstat(from.host.c_str(), &st) != 0)
        return SetErrno(errno, from.host);
    if (!CheckWritable(from) || !CheckWritable(to))
        return FALSE;
    // As the move: no file marked read-only, mapped, a folder or a device is replaced, and a
    // file another handle holds is not moved.
    if (Mapped(stTo.st_dev, stTo.st_ino) || !(stTo.st_mode & S_IWUSR) || !S_ISREG(stTo.st_mode) ||
        !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (FileInUse(from.host) || FileInUse(to.host)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    // The replaced file's owner and group where this process may give them (root always), then
    // its permissions, which a change of owner clears.
    bool bOwner = st.st_uid != stTo.st_uid, bGroup = st.st_gid != stTo.st_gid;
    if ((bOwner || bGroup) && chown(from.host.c_str(), stTo.st_uid, stTo.st_gid) != 0 && bGroup)
        (void)chown(from.host.c_str(), (uid_t)-1, stTo.st_gid);
    if (chmod(from.host.c_str(), stTo.st_mode & 07777) != 0)
        return SetErrno(errno, from.host);
    if (renameat(AT_FDCWD, from.host.c_str(), AT_FDCWD, to.host.c_str()) != 0)
        return SetErrno(errno, to.host);
    return TRUE;
}

BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    ResolvedPath from, to;
    if (!Resolve(lpExistingFileName, &from) || !Resolve(lpNewFileName, &to))
        return FALSE;
    struct stat st, stTo;
    if (stat(from.host.c_str(), &st) != 0)
        return SetErrno(errno, from.host);
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    bool bTargetExists = stat(to.host.c_str(), &stTo) == 0;
    if (bTargetExists && bFailIfExists) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    if (bTargetExists && (S_ISDIR(stTo.st_mode) || !(stTo.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (bTargetExists && st.st_ino == stTo.st_ino && st.st_dev == stTo.st_dev) {
        SetLastError(ERROR_SHARING_VIOLATION);   // a file over itself
        return FALSE;
    }
    if (!CheckWritable(to))
        return FALSE;
    if (bTargetExists && ShareConflict(stTo.st_dev, stTo.st_ino, GENERIC_WRITE, 0, false)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (bTargetExists && Mapped(stTo.st_dev, stTo.st_ino)) {
        SetLastError(ERROR_USER_MAPPED_FILE);
        return FALSE;
    }
    int in = open(from.host.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return SetErrno(errno, from.host);
    int out = open(to.host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        int e = errno;
        close(in);
        return SetErrno(e, to.host);
    }
    bool bOk = CopyContents(in, out, to.drive);
    close(in);
    close(out);
    if (!bOk) {
        DWORD dwError = GetLastError();
        unlink(to.host.c_str());
        SetLastError(dwError);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes)
{
    ResolvedPath path;
    if (!Resolve(lpPathName, &path))
        return FALSE;
    struct stat st;
    if (lstat(path.host.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (!CheckWritable(path))
        return FALSE;
    if (mkdir(path.host.c_str(), 0777) != 0) {
        if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else if (errno == EEXIST)
            SetLastError(ERROR_ALREADY_EXISTS);
        else
            SetErrno(errno, path.host);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName)
{
    ResolvedPath path;
    if (!Resolve(lpPathName, &path))
        return FALSE;
    struct stat st;
    if (lstat(path.host.c_str(), &st) != 0)
        return SetErrno(errno, path.host);
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (!CheckWritable(path))
        return FALSE;
    // A folder that is some drive's current directory is in use.
    std::string up = path.full;
    for (char& c : up)
        c = (char)toupper((unsigned char)c);
    std::string cwd = host::DriveCurrentDirectory(path.drive);
    for (char& c : cwd)
        c = (char)toupper((unsigned char)c);
    if (cwd == up || (cwd.size() > up.size() && cwd.compare(0, up.size(), up) == 0 && cwd[up.size()] == '\\')) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (rmdir(path.host.c_str()) != 0)
        return SetErrno(errno, path.host);
    return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    ResolvedPath path;
    if (!Resolve(lpFileName, &path))
        return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (!StatPath(path, &st)) {
        SetErrno(errno, path.host);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st, path.host.c_str());
}

BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes)
{
    ResolvedPath path;
    if (!Resolve(lpFileName, &path))
        return FALSE;
    struct stat st;
    if (stat(path.host.c_str(), &st) != 0)
        return SetErrno(errno, path.host);
    if (!CheckWritable(path))
        return FALSE;
    if (S_ISDIR(st.st_mode))
        return TRUE;
    mode_t mode = st.st_mode & 07777;
    mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | 0200);
    if (chmod(path.host.c_str(), mode) != 0)
        return SetErrno(errno, path.host);
    return TRUE;
}

namespace zelk {
namespace {

// Puts the entries' indices in the order of strcasecmp on their names (ties as std::sort leaves
// them), the C library's own tolower folding each byte, as its comparison does, without a call
// and a locale look-up per comparison. The names' first 16 folded bytes are sorted as two
// numbers beside the index, so most comparisons read no name (an index alone sent each one to
// two distant places in memory); the rest of a name is read when those are equal. That holds
// while tolower gives a byte and gives 0 for the NUL alone; else the names are compared whole.
void SortByName(const char* pszNames, const std::vector<FindObject::Entry>& entries, std::vector<unsigned>* pOrder)
{
    int fold[256];
    bool bBytes = true;
    for (int c = 0; c < 256; c++) {
        fold[c] = tolower(c);
        bBytes &= fold[c] >= (c ? 1 : 0) && fold[c] <= 255;
    }
    auto before = [&](const char* pszA, const char* pszB) {
        const unsigned char* p = (const unsigned char*)pszA;
        const unsigned char* q = (const unsigned char*)pszB;
        while (fold[*p] == fold[*q] && *p) {
            p++;
            q++;
        }
        return fold[*p] < fold[*q];
    };
    std::vector<unsigned>& order = *pOrder;
    order.resize(entries.size());
    if (!bBytes) {
        for (unsigned i = 0; i < order.size(); i++)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
            return before(pszNames + entries[a].nName, pszNames + entries[b].nName);
        });
        return;
    }
    constexpr unsigned kKeyBytes = 16;
    struct Key {
        uint64_t high, low;   // the first 16 folded bytes, the first the highest, NULs after the end
        unsigned i;
    };
    std::vector<Key> keys(entries.size());
    for (unsigned i = 0; i < keys.size(); i++) {
        const unsigned char* p = (const unsigned char*)pszNames + entries[i].nName;
        unsigned cch = std::min(entries[i].cchName, kKeyBytes);
        uint64_t half[2] = {0, 0};
        for (unsigned k = 0; k < cch; k++)
            half[k / 8] |= (uint64_t)fold[p[k]] << (56 - 8 * (k % 8));
        keys[i] = {half[0], half[1], i};
    }
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        // Equal so far: both end within the key (then alike) or both go on.
        if (entries[a.i].cchName < kKeyBytes)
            return false;
        return before(pszNames + entries[a.i].nName + kKeyBytes, pszNames + entries[b.i].nName + kKeyBytes);
    });
    for (unsigned k = 0; k < keys.size(); k++)
        order[k] = keys[k].i;
}

// A search for one name without wildcards: the name is found as every path is (without case,
// exact spelling first), without reading the whole folder.
std::shared_ptr<FindObject> FindOneName(const std::string& strSearch)
{
    ResolvedPath path;
    if (!Resolve(strSearch.c_str(), &path))
        return nullptr;
    size_t cut = path.host.find_last_of('/');
    std::string name = path.host.substr(cut + 1), folder = path.host.substr(0, cut ? cut : 1);
    struct stat st;
    if (path.full.size() <= 3 || host::NameOfHostEntry(name).size() >= MAX_PATH || !StatPath(path, &st)) {
        struct stat stFolder;
        bool bFolder = stat(folder.c_str(), &stFolder) == 0 && S_ISDIR(stFolder.st_mode);
        SetLastError(bFolder ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    auto find = std::make_shared<FindObject>();
    find->Add(name.c_str(), name.size(), st);
    find->order.push_back(0);
    return find;
}

// The matches of a search, in name order without case; null (and the error set) for none.
// Without bStat only what the folder's entries tell is read: the kind (a stat only where the
// entry does not say) and the hidden flag. The search is ANSI text; pPattern, when given, is the
// last name's pattern as the disk spells names (UTF-8) in place of its ANSI text.
std::shared_ptr<FindObject> Search(LPCSTR lpFileName, bool bStat, const std::string* pPattern = nullptr)
{
    if (!lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string strSearch = lpFileName;
    for (char& c : strSearch)
        if (c == '/')
            c = '\\';
    size_t cut = strSearch.find_last_of('\\');
    std::string folder, pattern;
    if (cut == std::string::npos) {
        if (strSearch.size() >= 2 && strSearch[1] == ':') {
            folder = strSearch.substr(0, 2);
            pattern = strSearch.substr(2);
        } else {
            folder = ".";
            pattern = strSearch;
        }
    } else {
        folder = strSearch.substr(0, cut + 1);
        pattern = strSearch.substr(cut + 1);
    }
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (pattern.find_first_of("*?") == std::string::npos && pattern != "." && pattern != "..")
        return FindOneName(strSearch);
    pattern = pPattern ? *pPattern : host::Utf8OfWide(host::WideOfAnsi(pattern));
    ResolvedPath dir;
    if (!Resolve(folder.c_str(), &dir))
        return nullptr;
    DIR* d = opendir(dir.host.c_str());
    if (!d) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, dir.host));
        return nullptr;
    }
    bool bRoot = dir.full.size() == 3;
    bool bAll = pattern == "*" || pattern == "*.*";
    auto find = std::make_shared<FindObject>();
    find->entries.reserve(256);
    find->names.reserve(4096);
    if (bStat)
        find->details.reserve(256);
    while (struct dirent* e = readdir(d)) {
        const char* pszName = e->d_name;
        bool bDots = pszName[0] == '.' && (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0'));
        if (bDots && bRoot)
            continue;   // a drive's root has no "." and ".."
        size_t cchName = strlen(pszName);
        if ((cchName >= MAX_PATH && host::NameOfHostEntry(pszName).size() >= MAX_PATH) ||
            (!bAll && !MatchWildcard(pattern.c_str(), pszName)))
            continue;
        if (!bStat && (e->d_type == DT_DIR || e->d_type == DT_REG)) {
            // The kind as the entry tells it, no stat: read-only unknown (callers ask kind and hidden).
            find->Add(pszName, cchName, AttributesOf((e->d_type == DT_DIR ? S_IFDIR : S_IFREG) | S_IWUSR, pszName));
            continue;
        }
        struct stat st;
        if (fstatat(dirfd(d), pszName, &st, 0) != 0)
            continue;   // relative to the open folder: the kernel looks up one name, not the path
        if (bStat)
            find->Add(pszName, cchName, st);
        else
            find->Add(pszName, cchName, AttributesOf(st, pszName));
    }
    closedir(d);
    if (find->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // In name order without case, as NTFS lists a folder.
    SortByName(find->names.c_str(), find->entries, &find->order);
    return find;
}

} // namespace

// A wide path as an ANSI program names it: each name the code page holds as it is stays, any
// other is named by its short alias (host_names.h), which leads to it where it exists; a
// pattern with wildcards stays a pattern.
std::string NamingPath(LPCWSTR pwsz, size_t cch)
{
    std::string out;
    size_t i = 0;
    while (i < cch) {
        size_t j = i;
        while (j < cch && pwsz[j] != '\\' && pwsz[j] != '/')
            j++;
        std::u16string name((const char16_t*)pwsz + i, j - i);
        bool bDrive = i == 0 && name.size() == 2 && name[1] == u':';
        bool bPattern = name.find_first_of(u"*?") != std::u16string::npos;
        if (bDrive || bPattern || name.empty() || name == u"." || name == u"..")
            out += host::AnsiOfWide(name);
        else
            out += host::NamingFormOf(name);
        if (j < cch)
            out += '\\';
        i = j + 1;
    }
    return out;
}

bool ListNames(LPCSTR lpSearch, std::vector<FolderName>* pNames)
{
    pNames->clear();
    std::shared_ptr<FindObject> find = Search(lpSearch, false);
    if (!find)
        return false;
    pNames->resize(find->order.size());
    const char* pszNames = find->names.c_str();
    for (size_t k = 0; k < find->order.size(); k++) {
        const FindObject::Entry& e = find->entries[find->order[k]];
        (*pNames)[k].name.assign(pszNames + e.nName, e.cchName);
        (*pNames)[k].dwAttributes = e.dwAttributes;
    }
    return true;
}

} // namespace zelk

using namespace zelk;

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (!lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::shared_ptr<FindObject> find = Search(lpFileName, true);
    if (!find)
        return INVALID_HANDLE_VALUE;
    find->Give(lpFindFileData);
    return AddHandle(find);
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    std::shared_ptr<FindObject> find = GetHandleAs<FindObject>(hFindFile);
    if (!find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    find->Give(lpFindFileData);
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile)
{
    if (!GetHandleAs<FindObject>(hFindFile) || !RemoveHandle(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace {

// Copies a result string the Windows way: the length without the NUL on success, the size
// needed (with the NUL) when the buffer is too small.
DWORD ReturnString(const std::string& s, LPSTR lpBuffer, DWORD nBufferLength)
{
    if (!lpBuffer || nBufferLength <= s.size())
        return (DWORD)s.size() + 1;
    memcpy(lpBuffer, s.c_str(), s.size() + 1);
    return (DWORD)s.size();
}

} // namespace

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    return ReturnString(host::CurrentDirectory(), lpBuffer, nBufferLength);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    ResolvedPath path;
    if (!Resolve(lpPathName, &path))
        return FALSE;
    struct stat st;
    if (stat(path.host.c_str(), &st) != 0)
        return SetErrno(errno, path.host);
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    host::SetCurrentDirectoryRaw(path.full);
    return TRUE;
}

DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    std::string full;
    DWORD dwError = 0;
    if (!lpFileName || !host::FullWindowsPath(lpFileName, &full, &dwError)) {
        SetLastError(lpFileName ? dwError : ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t len = strlen(lpFileName);
    bool bTrailing = len && (lpFileName[len - 1] == '\\' || lpFileName[len - 1] == '/');
    if (bTrailing && full.back() != '\\')
        full += '\\';
    DWORD n = ReturnString(full, lpBuffer, nBufferLength);
    if (lpFilePart && n < nBufferLength) {
        size_t slash = full.find_last_of('\\');
        *lpFilePart = (slash + 1 < full.size()) ? lpBuffer + slash + 1 : NULL;
    }
    return n;
}

namespace {

size_t WideLength(LPCWSTR pwsz)
{
    size_t n = 0;
    while (pwsz[n])
        n++;
    return n;
}

} // namespace

DWORD WINAPI GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer)
{
    if (!lpszLongPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ResolvedPath path;
    struct stat st;
    if (!Resolve(NamingPath(lpszLongPath, WideLength(lpszLongPath)).c_str(), &path))
        return 0;
    if (!StatPath(path, &st)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // The full path, each name that is no 8.3 name by its alias, the others as the disk has them.
    host::DriveSetup drive;
    host::GetDrive(path.drive, &drive);
    std::string root = drive.hostFolder == "/" ? "" : drive.hostFolder;
    std::u16string out = host::WideOfAnsi(path.full.substr(0, 2));
    std::string rest = path.host.substr(std::min(root.size(), path.host.size()));
    for (size_t i = 0; i < rest.size();) {
        size_t j = std::min(rest.find('/', i), rest.size());
        if (j > i) {
            std::u16string name = host::NameOfHostEntry(rest.substr(i, j - i));
            std::string alias = host::ShortNameOf(name);
            out += u"\\" + (alias.empty() ? name : host::WideOfAnsi(alias));
        }
        i = j + 1;
    }
    if (out.size() == 2)
        out += u"\\";
    if (!lpszShortPath || cchBuffer <= out.size())
        return (DWORD)out.size() + 1;
    memcpy(lpszShortPath, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
    return (DWORD)out.size();
}

HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // The folder as an ANSI program names it; a pattern in the last name is kept whole.
    size_t cch = WideLength(lpFileName), cut = cch;
    while (cut > 0 && lpFileName[cut - 1] != '\\' && lpFileName[cut - 1] != '/')
        cut--;
    std::u16string last((const char16_t*)lpFileName + cut, cch - cut);
    std::shared_ptr<FindObject> find;
    if (last.find_first_of(u"*?") == std::u16string::npos) {
        find = Search(NamingPath(lpFileName, cch).c_str(), true);
    } else {
        std::string strPattern = host::Utf8OfWide(last);
        find = Search((NamingPath(lpFileName, cut) + "*").c_str(), true, &strPattern);
    }
    if (!find)
        return INVALID_HANDLE_VALUE;
    find->Give(lpFindFileData);
    return AddHandle(find);
}

BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData)
{
    std::shared_ptr<FindObject> find = GetHandleAs<FindObject>(hFindFile);
    if (!find || !lpFindFileData) {
        SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    find->Give(lpFindFileData);
    return TRUE;
}

DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string path = host::TempDirectory();
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return ReturnString(path, lpBuffer, nBufferLength);
}

UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = lpPathName;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    std::string prefix = lpPrefixString ? std::string(lpPrefixString).substr(0, 3) : "";
    auto name = [&](UINT u) {
        char hex[16];
        snprintf(hex, sizeof(hex), "%04X", u & 0xFFFF);
        return folder + prefix + hex + ".TMP";
    };
    if (uUnique) {
        std::string s = name(uUnique);
        if (s.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        strcpy(lpTempFileName, s.c_str());
        return uUnique & 0xFFFF;
    }
    DWORD attrs = GetFileAttributesA(folder.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    // Try numbers from the clock onwards until a new file can be created.
    UINT start = (GetTickCount() & 0xFFFF) ? (GetTickCount() & 0xFFFF) : 1;
    UINT u = start;
    do {
        std::string s = name(u);
        if (s.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        HANDLE h = CreateFileA(s.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            strcpy(lpTempFileName, s.c_str());
            SetLastError(ERROR_SUCCESS);
            return u;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return 0;
        u = (u & 0xFFFF) == 0xFFFF ? 1 : u + 1;
    } while (u != start);
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize)
{
    return ReturnString(host::WindowsDirectory(), lpBuffer, uSize);
}

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize)
{
    return ReturnString(host::WindowsDirectory() + "\\SYSTEM32", lpBuffer, uSize);
}

// ---- file mappings -----------------------------------------------------------------------------

namespace {

// A mapping holds its own descriptor, so views can be made after the file's handle is closed.
struct MappingObject : KernelObject {
    std::shared_ptr<const Descriptor> file;
    DWORD dwProtect = 0;
    unsigned long long ullSize = 0;
    dev_t dev = 0;
    ino_t ino = 0;
    ~MappingObject() override
    {
        if (file)
            Unhold(dev, ino);
    }
};

// Views by base address, with their lengths for munmap, the file they hold and, for a view
// with a slot (below), the file's descriptor (shared with its mapping) and the offset it starts
// at, from which ReadViewed reads what the view's pages show.
struct View {
    size_t cb;
    dev_t dev;
    ino_t ino;
    std::shared_ptr<const Descriptor> file;   // null: no descriptor kept
    off_t offset;
    int nSlot;
};
std::map<const void*, View>& g_views = *new std::map<const void*, View>;
constexpr int kViewFds = 64;
int g_nViewFds = 0;   // views holding a descriptor open; g_viewLock held

// Another process can cut or rewrite a file under a view, and Linux has no way to refuse it:
// reading a page past the new end raises SIGBUS, and a cut takes even the pages a copy view had
// copied. So a view's pages are made the process's own, anonymous pages that no change to the
// file reaches: a copy view is mapped read-only and, at a first write (SIGSEGV), the 64 KB block
// around the page is copied into anonymous pages; a page past the file's end becomes anonymous
// zeros up to the end of its block (SIGBUS). Blocks, not single pages, keep the number of
// mappings a written picture splits into small. A write in the view's first page copies that
// page alone: that is where a file's header is written (a picture's, as it loads), and fresh
// pages cost far more than the copying on some virtual machines. The handlers read this table
// without a lock: a slot's end and protection are written before its start, and its start is
// cleared before the view is unmapped.
struct ViewSlot {
    std::atomic<uintptr_t> begin {0};
    std::atomic<uintptr_t> end {0};
    std::atomic<int> prot {0};   // as the program uses the view: a copy view is writable
    // The span of the pages made anonymous so far (empty while ownedBegin >= ownedEnd): these
    // no longer show the file.
    std::atomic<uintptr_t> ownedBegin {UINTPTR_MAX};
    std::atomic<uintptr_t> ownedEnd {0};
};
constexpr size_t kViewSlots = 4096;   // views beyond these are plain private mappings
constexpr uintptr_t kOwnBlock = 65536;
ViewSlot g_viewSlots[kViewSlots];
struct sigaction g_busBefore, g_segvBefore;
uintptr_t g_cbPage = 4096;

// Puts anonymous pages in place of the view's pages around address a: a copy of its block for a
// first write to a copy view, zeros from a page past the file's end to the end of its block.
// False when a is no view's, or not such a fault. The new pages are filled aside and moved in
// whole, so another thread reading them sees the old pages or the new ones.
bool OwnViewPages(uintptr_t a, bool bWrite)
{
    for (ViewSlot& slot : g_viewSlots) {
        uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (!begin || a < begin || a >= slot.end.load(std::memory_order_relaxed))
            continue;
        int prot = slot.prot.load(std::memory_order_relaxed);
        if (bWrite && !(prot & PROT_WRITE))
            return false;
        uintptr_t block = a & ~(kOwnBlock - 1);
        uintptr_t viewEnd = (slot.end.load(std::memory_order_relaxed) + g_cbPage - 1) & ~(g_cbPage - 1);
        uintptr_t from = bWrite ? (block > begin ? block : begin) : a & ~(g_cbPage - 1);
        uintptr_t to = block + kOwnBlock < viewEnd ? block + kOwnBlock : viewEnd;
        if (bWrite && a < begin + g_cbPage)
            to = begin + g_cbPage < viewEnd ? begin + g_cbPage : viewEnd;
        size_t cb = to - from;
        // Marked before the pages change, so that ReadViewed reads the file no more for them.
        for (uintptr_t u = slot.ownedBegin.load(); from < u && !slot.ownedBegin.compare_exchange_weak(u, from);) {
        }
        for (uintptr_t u = slot.ownedEnd.load(); to > u && !slot.ownedEnd.compare_exchange_weak(u, to);) {
        }
        // A copy fills every page: made in one call rather than a fault a page.
        void* fresh = mmap(nullptr, cb, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | (bWrite ? MAP_POPULATE : 0), -1, 0);
        if (fresh == MAP_FAILED)
            return false;
        if (bWrite)
            memcpy(fresh, (const void*)from, cb);   // a page cut meanwhile faults here and reads as zeros
        if (prot != (PROT_READ | PROT_WRITE))
            mprotect(fresh, cb, prot);
        return mremap(fresh, cb, cb, MREMAP_MAYMOVE | MREMAP_FIXED, (void*)from) != MAP_FAILED;
    }
    return false;
}

// A fault not for a view goes to what was there before, or ends the program as it would have.
void PassOn(const struct sigaction& before, int nSignal, siginfo_t* pInfo, void* pContext)
{
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction)
        before.sa_sigaction(nSignal, pInfo, pContext);
    else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
        before.sa_handler(nSignal);
    else
        signal(nSignal, SIG_DFL);   // the access is made again, and faults as before
}

void OnViewFault(int nSignal, siginfo_t* pInfo, void* pContext)
{
    bool bSegv = nSignal == SIGSEGV;
    if (bSegv && pInfo->si_code != SEGV_ACCERR)
        return PassOn(g_segvBefore, nSignal, pInfo, pContext);
    if (!OwnViewPages((uintptr_t)pInfo->si_addr, bSegv))
        PassOn(bSegv ? g_segvBefore : g_busBefore, nSignal, pInfo, pContext);
}

// The slot given to the view, -1 when every slot is taken.
int CoverView(void* p, size_t cb, int prot)
{
    static std::once_flag s_installed;
    std::call_once(s_installed, [] {
        g_cbPage = (uintptr_t)sysconf(_SC_PAGESIZE);
        struct sigaction sa;
        memset(&sa, 0, sizeof(sa));
        sa.sa_sigaction = OnViewFault;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;   // a copy may meet a cut page: SIGBUS inside SIGSEGV
        sigemptyset(&sa.sa_mask);
        sigaction(SIGBUS, &sa, &g_busBefore);
        sigaction(SIGSEGV, &sa, &g_segvBefore);
    });
    for (size_t i = 0; i < kViewSlots; ++i) {
        ViewSlot& slot = g_viewSlots[i];
        if (slot.begin.load(std::memory_order_relaxed))
            continue;
        slot.end.store((uintptr_t)p + cb, std::memory_order_relaxed);
        slot.prot.store(prot, std::memory_order_relaxed);
        slot.ownedBegin.store(UINTPTR_MAX, std::memory_order_relaxed);
        slot.ownedEnd.store(0, std::memory_order_relaxed);
        slot.begin.store((uintptr_t)p, std::memory_order_release);
        return int(i);
    }
    return -1;
}

void UncoverView(const void* p)
{
    for (ViewSlot& slot : g_viewSlots)
        if (slot.begin.load(std::memory_order_relaxed) == (uintptr_t)p) {
            slot.begin.store(0, std::memory_order_release);
            return;
        }
}

// Unmapping pages that were read costs some virtual machines a third of a millisecond and more
// a call (the page tables and the TLB go through the host), where the end of the process drops
// every mapping at once. So a released view stops being a view at once (its file is let go, the
// address is no view's) while its pages stay mapped until the next view is made, which takes
// their place and their page tables as it would have, or until the released views together pass
// kReleasedBound. The pages of a file deleted meanwhile, and its disk space, wait with them.
constexpr size_t kReleasedBound = 32u << 20;
struct Released {
    void* p;
    size_t cb;
};
std::vector<Released>& g_released = *new std::vector<Released>;
size_t g_cbReleased = 0;

// Unmaps the oldest released views until no more than cbKeep bytes of them are left.
void DropReleased(size_t cbKeep)
{
    std::vector<Released> drop;
    {
        std::lock_guard<std::mutex> guard(g_viewLock);
        size_t n = 0;
        while (g_cbReleased > cbKeep) {
            g_cbReleased -= g_released[n].cb;
            drop.push_back(g_released[n++]);
        }
        g_released.erase(g_released.begin(), g_released.begin() + n);
    }
    for (const Released& r : drop)
        munmap(r.p, r.cb);
}

// A private view of cb bytes of a file from ullOffset, holding the file, used with prot (a
// writable one is mapped read-only until each page's first write); null when mmap fails.
void* MakeView(const std::shared_ptr<const Descriptor>& file, unsigned long long ullOffset, size_t cb, int prot,
               dev_t dev, ino_t ino)
{
    DropReleased(0);
    void* p = mmap(nullptr, cb, PROT_READ, MAP_PRIVATE, file->fd, off_t(ullOffset));
    if (p == MAP_FAILED)
        return nullptr;
    std::lock_guard<std::mutex> guard(g_viewLock);
    g_mapped[{dev, ino}]++;
    int nSlot = CoverView(p, cb, prot);
    if (nSlot < 0 && prot != PROT_READ)
        mprotect(p, cb, prot);
    // The descriptor stays open for the first views only: a program may hold more views than it
    // may open files.
    View view {cb, dev, ino, nullptr, off_t(ullOffset), nSlot};
    if (nSlot >= 0 && g_nViewFds < kViewFds) {
        view.file = file;
        ++g_nViewFds;
    }
    g_views[p] = std::move(view);
    return p;
}

} // namespace

bool zelk::HostFileMapped(const std::string& hostPath)
{
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && Mapped(st.st_dev, st.st_ino);
}

const void* zelk::ViewHostFile(const std::string& hostPath, size_t* pcbSize)
{
    *pcbSize = 0;
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto file = std::make_shared<const Descriptor>(fd);
    struct stat st;
    void* p = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        p = MakeView(file, 0, size_t(st.st_size), PROT_READ, st.st_dev, st.st_ino);
        if (p)
            *pcbSize = size_t(st.st_size);
    }
    return p;
}

namespace {

// The view whose pages hold [p, p + cb) and that ReadViewed can read; null for none.
// g_viewLock held.
const std::pair<const void* const, View>* ReadableView(const void* p, size_t cb)
{
    auto it = g_views.upper_bound(p);
    if (it == g_views.begin())
        return nullptr;
    --it;
    uintptr_t base = (uintptr_t)it->first, a = (uintptr_t)p;
    if (!it->second.file || a - base >= it->second.cb || cb > it->second.cb - (a - base))
        return nullptr;
    return &*it;
}

} // namespace

bool zelk::InReadableView(const void* p, size_t cb)
{
    std::lock_guard<std::mutex> guard(g_viewLock);
    return ReadableView(p, cb) != nullptr;
}

bool zelk::ViewAllows(const void* p, size_t cb, bool bWrite)
{
    std::lock_guard<std::mutex> guard(g_viewLock);
    auto it = g_views.upper_bound(p);
    if (it == g_views.begin())
        return false;
    --it;
    uintptr_t base = (uintptr_t)it->first, a = (uintptr_t)p;
    const View& view = it->second;
    if (a - base >= view.cb || cb > view.cb - (a - base) || view.nSlot < 0)
        return false;
    return !bWrite || (g_viewSlots[view.nSlot].prot.load() & PROT_WRITE);
}

bool zelk::ReadViewed(const void* p, size_t cb, void* pOut)
{
    std::lock_guard<std::mutex> guard(g_viewLock);
    auto* entry = ReadableView(p, cb);
    if (!entry)
        return false;
    const View& view = entry->second;
    uintptr_t base = (uintptr_t)entry->first, a = (uintptr_t)p;
    const ViewSlot& slot = g_viewSlots[view.nSlot];
    if (a < slot.ownedEnd.load() && a + cb > slot.ownedBegin.load())
        return false;
    // Read under the lock: the descriptor is closed with the view.
    size_t cbDone = 0;
    while (cbDone < cb) {
        ssize_t n = pread(view.file->fd, (char*)pOut + cbDone, cb - cbDone, view.offset + off_t(a - base + cbDone));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;   // past the file's end: the view's pages decide what is read there
        cbDone += size_t(n);
    }
    return true;
}

HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                                 DWORD dwMaximumSizeLow, LPCSTR lpName)
{
    if ((flProtect != PAGE_READONLY && flProtect != PAGE_WRITECOPY) || lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    std::shared_ptr<FileObject> f = GetFile(hFile, GENERIC_READ);
    struct stat st;
    if (!f || !StatHandle(hFile, &st))
        return NULL;
    unsigned long long ullSize = ((unsigned long long)dwMaximumSizeHigh << 32) | dwMaximumSizeLow;
    if (ullSize == 0)
        ullSize = (unsigned long long)st.st_size;
    // Neither kind may grow the file; an empty file has nothing to map.
    if (ullSize == 0) {
        SetLastError(ERROR_FILE_INVALID);
        return NULL;
    }
    if (ullSize > (unsigned long long)st.st_size) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    auto m = std::make_shared<MappingObject>();
    m->file = f->file;
    m->dwProtect = flProtect;
    m->ullSize = ullSize;
    m->dev = st.st_dev;
    m->ino = st.st_ino;
    Hold(m->dev, m->ino);
    return AddHandle(m);
}

LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                            DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap)
{
    std::shared_ptr<MappingObject> m = GetHandleAs<MappingObject>(hFileMappingObject);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    if (dwDesiredAccess != FILE_MAP_READ && dwDesiredAccess != FILE_MAP_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    unsigned long long ullOffset = ((unsigned long long)dwFileOffsetHigh << 32) | dwFileOffsetLow;
    if (ullOffset % 65536) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return NULL;
    }
    if (ullOffset >= m->ullSize || dwNumberOfBytesToMap > m->ullSize - ullOffset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return NULL;
    }
    size_t cb = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : size_t(m->ullSize - ullOffset);
    // A copy view is writable: its pages are copied when first written, the file stays as it is.
    int prot = dwDesiredAccess == FILE_MAP_COPY ? PROT_READ | PROT_WRITE : PROT_READ;
    void* p = MakeView(m->file, ullOffset, cb, prot, m->dev, m->ino);
    if (!p)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress)
{
    {
        std::lock_guard<std::mutex> guard(g_viewLock);
        auto it = g_views.find(lpBaseAddress);
        if (it == g_views.end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        View view = std::move(it->second);
        g_views.erase(it);
        UncoverView(lpBaseAddress);
        g_nViewFds -= view.file != nullptr;
        UnholdLocked(view.dev, view.ino);
        g_released.push_back({const_cast<void*>(lpBaseAddress), view.cb});
        g_cbReleased += view.cb;
    }
    DropReleased(kReleasedBound);
    return TRUE;
}

// The C runtime calls that take Windows paths. fopen, remove and rename are the host's own
// names, so the link wraps them (-Wl,--wrap, see CMakeLists.txt): our __wrap_ versions map the
// path and call the host's. An absolute host path ("/...") passes through unchanged, so host
// libraries linked into the program keep working. fopen on a Windows path without "b" opens in
// the Windows C runtime's text mode. time() and clock() are wrapped to read the
// host clock, and rand() and srand() give the Windows C runtime's sequence. The underscore calls of <io.h> and <direct.h> do not exist on the host and are
// defined here directly.
#include "files.h"
#include "handles.h"
#include <host.h>
#include <io.h>
#include <direct.h>
#include <crtdbg.h>
#include "winformat.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <string>

using namespace zelk;

extern "C" {
FILE* __real_fopen(const char* path, const char* mode);
int __real_remove(const char* path);
int __real_rename(const char* from, const char* to);
}

namespace {

int ErrnoFromLastError()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_NAME: return EINVAL;
    default: return EINVAL;
    }
}

bool IsHostPath(const char* path) { return path && path[0] == '/'; }

// Maps a path for a host call; false with errno set.
bool MapPath(const char* path, ResolvedPath* p)
{
    if (!path) {
        errno = EINVAL;
        return false;
    }
    if (IsHostPath(path)) {
        p->host = path;
        p->full.clear();
        p->drive = 'Z';
        return true;
    }
    if (!Resolve(path, p)) {
        errno = ErrnoFromLastError();
        return false;
    }
    return true;
}

// A file with a mapped view cannot be emptied: the Windows C runtime then leaves the system's
// error in the last error and EINVAL in errno. True when refused.
bool MappedFileCut(const ResolvedPath& p)
{
    if (!HostFileMapped(p.host))
        return false;
    SetLastError(ERROR_USER_MAPPED_FILE);
    errno = EINVAL;
    return true;
}

bool Fail()
{
    errno = ErrnoFromLastError();
    return false;
}

// Text mode of the Windows C runtime over a binary host stream: CR LF reads as LF, a Ctrl-Z
// ends the text, LF writes as CR LF.
struct TextStream {
    FILE* raw;
    bool bEnded;
};

ssize_t TextRead(void* cookie, char* buf, size_t size)
{
    TextStream* t = (TextStream*)cookie;
    size_t n = 0;
    while (n < size && !t->bEnded) {
        int ch = getc(t->raw);
        if (ch == EOF)
            break;
        if (ch == 0x1A) {
            t->bEnded = true;
            break;
        }
        if (ch == '\r') {
            int next = getc(t->raw);
            if (next == '\n')
                ch = '\n';
            else if (next != EOF)
                ungetc(next, t->raw);
        }
        buf[n++] = (char)ch;
    }
    return (ssize_t)n;
}

ssize_t TextWrite(void* cookie, const char* buf, size_t size)
{
    TextStream* t = (TextStream*)cookie;
    for (size_t i = 0; i < size; i++) {
        if (buf[i] == '\n' && putc('\r', t->raw) == EOF)
            return i ? (ssize_t)i : -1;
        if (putc(buf[i], t->raw) == EOF)
            return i ? (ssize_t)i : -1;
    }
    return (ssize_t)size;
}

// Positions are those of the file's bytes, as ftell reports them in Windows text mode.
int TextSeek(void* cookie, off64_t* offset, int whence)
{
    TextStream* t = (TextStream*)cookie;
    if (fseeko(t->raw, (off_t)*offset, whence) != 0)
        return -1;
    t->bEnded = false;
    *offset = (off64_t)ftello(t->raw);
    return 0;
}

int TextClose(void* cookie)
{
    TextStream* t = (TextStream*)cookie;
    int rc = fclose(t->raw);
    delete t;
    return rc;
}

} // namespace

extern "C" {

FILE* __wrap_fopen(const char* path, const char* mode)
{
    ResolvedPath p;
    if (!MapPath(path, &p))
        return NULL;
    bool bWrites = mode && (strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+'));
    if (bWrites && !p.full.empty() && (host::IsReadOnlyPath(p.full) || ReadOnlyRefuses(p))) {
        SetLastError(ERROR_ACCESS_DENIED);
        errno = EACCES;
        return NULL;
    }
    if (mode && strchr(mode, 'w') && MappedFileCut(p))
        return NULL;
    // Without "b" a stream is in text mode, as the Windows C runtime's default is; "t" says so
    // explicitly. Host paths stay binary, as on the host.
    std::string hostMode;
    bool bText = !p.full.empty() && mode && !strchr(mode, 'b');
    for (const char* m = mode ? mode : "r"; *m; m++)
        if (*m != 't' && *m != 'b')
            hostMode += *m;
    FILE* raw = __real_fopen(p.host.c_str(), (hostMode + "b").c_str());
    if (!raw || !bText)
        return raw;
    TextStream* t = new TextStream{raw, false};
    cookie_io_functions_t io = {TextRead, TextWrite, TextSeek, TextClose};
    FILE* f = fopencookie(t, hostMode.c_str(), io);
    if (!f) {
        fclose(raw);
        delete t;
    }
    return f;
}

int __wrap_remove(const char* path)
{
    if (IsHostPath(path))
        return __real_remove(path);
    if (DeleteFileA(path))
        return 0;
    if (GetLastError() == ERROR_ACCESS_DENIED) {
        // remove() also takes an empty folder.
        DWORD a = GetFileAttributesA(path);
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && RemoveDirectoryA(path))
            return 0;
    }
    Fail();
    return -1;
}

int __wrap_rename(const char* from, const char* to)
{
    if (IsHostPath(from) && IsHostPath(to))
        return __real_rename(from, to);
    // As in the Windows C runtime, an existing target is not replaced.
    if (MoveFileExA(from, to, MOVEFILE_COPY_ALLOWED))
        return 0;
    Fail();
    return -1;
}

// time() counts seconds of the host clock's time of day, so a virtual clock moves it too.
time_t __wrap_time(time_t* t)
{
    time_t now = (time_t)host::ClockUnixTime();
    if (t)
        *t = now;
    return now;
}

// clock() counts from the clock's start, in the host's CLOCKS_PER_SEC.
clock_t __wrap_clock(void) { return (clock_t)host::ClockMs() * (CLOCKS_PER_SEC / 1000); }

// rand() of the Windows C runtime: the classic linear congruential generator, 15-bit results
// (RAND_MAX 32767, see crtext.h), seed 1 until srand, one state per thread.
namespace {
thread_local unsigned int t_randSeed = 1;
}

int __wrap_rand(void)
{
    t_randSeed = t_randSeed * 214013u + 2531011u;
    return (int)((t_randSeed >> 16) & 0x7FFF);
}

void __wrap_srand(unsigned int seed) { t_randSeed = seed; }

int _open(const char* filename, int oflag, ...)
{
    int pmode = _S_IREAD | _S_IWRITE;
    if (oflag & _O_CREAT) {
        va_list args;
        va_start(args, oflag);
        pmode = va_arg(args, int);
        va_end(args);
    }
    ResolvedPath p;
    if (!MapPath(filename, &p))
        return -1;
    int flags = O_CLOEXEC;
    switch (oflag & 3) {
    case _O_WRONLY: flags |= O_WRONLY; break;
    case _O_RDWR: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (oflag & _O_APPEND) flags |= O_APPEND;
    if (oflag & _O_CREAT) flags |= O_CREAT;
    if (oflag & _O_TRUNC) flags |= O_TRUNC;
    if (oflag & _O_EXCL) flags |= O_EXCL;
    bool bWrites = (oflag & 3) != _O_RDONLY || (oflag & _O_CREAT);
    if (bWrites && !p.full.empty() && host::IsReadOnlyPath(p.full)) {
        errno = EACCES;
        return -1;
    }
    // As the Windows C runtime opens through CreateFile: the read-only attribute refuses writing
    // and cutting, whoever runs the program.
    if (((oflag & 3) != _O_RDONLY || (oflag & _O_TRUNC)) && !p.full.empty() && ReadOnlyRefuses(p)) {
        errno = EACCES;
        return -1;
    }
    if ((oflag & _O_TRUNC) && MappedFileCut(p))
        return -1;
    return open(p.host.c_str(), flags, (pmode & _S_IWRITE) ? 0666 : 0444);
}

int _close(int fd) { return close(fd); }
int _read(int fd, void* buffer, unsigned int count) { return (int)read(fd, buffer, count); }
int _write(int fd, const void* buffer, unsigned int count) { return (int)write(fd, buffer, count); }
long _lseek(int fd, long offset, int origin) { return (long)lseek(fd, offset, origin); }
long _tell(int fd) { return (long)lseek(fd, 0, SEEK_CUR); }

long _filelength(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 ? (long)st.st_size : -1L;
}

int _eof(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    return lseek(fd, 0, SEEK_CUR) >= st.st_size ? 1 : 0;
}

int _access(const char* path, int mode)
{
    DWORD a = GetFileAttributesA(path);
    if (a == INVALID_FILE_ATTRIBUTES) {
        Fail();
        return -1;
    }
    if ((mode & 2) && (a & FILE_ATTRIBUTE_READONLY)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

int _unlink(const char* filename)
{
    if (DeleteFileA(filename))
        return 0;
    Fail();
    return -1;
}

int _chmod(const char* filename, int pmode)
{
    DWORD a = GetFileAttributesA(filename);
    if (a == INVALID_FILE_ATTRIBUTES) {
        Fail();
        return -1;
    }
    a = (pmode & _S_IWRITE) ? (a & ~FILE_ATTRIBUTE_READONLY) : (a | FILE_ATTRIBUTE_READONLY);
    if (!SetFileAttributesA(filename, a)) {
        Fail();
        return -1;
    }
    return 0;
}

namespace {

long long UnixFromFileTime(const FILETIME& ft)
{
    unsigned long long ticks = ((unsigned long long)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    return (long long)(ticks / 10000000ULL) - 11644473600LL;
}

void FillFindData(const WIN32_FIND_DATAA& fd, struct _finddata_t* info)
{
    info->attrib = fd.dwFileAttributes & 0x37;
    info->time_create = (time_t)UnixFromFileTime(fd.ftCreationTime);
    info->time_access = (time_t)UnixFromFileTime(fd.ftLastAccessTime);
    info->time_write = (time_t)UnixFromFileTime(fd.ftLastWriteTime);
    info->size = fd.nFileSizeLow;
    strcpy(info->name, fd.cFileName);
}

} // namespace

intptr_t _findfirst(const char* filespec, struct _finddata_t* fileinfo)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(filespec, &fd);
    if (h == INVALID_HANDLE_VALUE) {
        Fail();
        return -1;
    }
    FillFindData(fd, fileinfo);
    return (intptr_t)h;
}

int _findnext(intptr_t handle, struct _finddata_t* fileinfo)
{
    WIN32_FIND_DATAA fd;
    if (!FindNextFileA((HANDLE)handle, &fd)) {
        errno = GetLastError() == ERROR_NO_MORE_FILES ? ENOENT : EINVAL;
        return -1;
    }
    FillFindData(fd, fileinfo);
    return 0;
}

int _findclose(intptr_t handle)
{
    if (!FindClose((HANDLE)handle)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

int _mkdir(const char* dirname)
{
    if (CreateDirectoryA(dirname, NULL))
        return 0;
    Fail();
    return -1;
}

int _rmdir(const char* dirname)
{
    if (RemoveDirectoryA(dirname))
        return 0;
    Fail();
    return -1;
}

int _chdir(const char* dirname)
{
    if (!dirname) {
        errno = EINVAL;
        return -1;
    }
    // "C:" alone: that drive becomes current, at its own current folder.
    if (isalpha((unsigned char)dirname[0]) && dirname[1] == ':' && dirname[2] == '\0') {
        std::string cwd = host::DriveCurrentDirectory(dirname[0]);
        if (!SetCurrentDirectoryA(cwd.c_str())) {
            Fail();
            return -1;
        }
        return 0;
    }
    if (SetCurrentDirectoryA(dirname))
        return 0;
    Fail();
    return -1;
}

char* _getcwd(char* buffer, int maxlen)
{
    std::string cwd = host::CurrentDirectory();
    if (!buffer) {
        size_t n = maxlen > (int)cwd.size() ? (size_t)maxlen : cwd.size() + 1;
        buffer = (char*)malloc(n);
        if (!buffer) {
            errno = ENOMEM;
            return NULL;
        }
        memcpy(buffer, cwd.c_str(), cwd.size() + 1);
        return buffer;
    }
    if ((int)cwd.size() + 1 > maxlen) {
        errno = ERANGE;
        return NULL;
    }
    memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return buffer;
}

char* _getdcwd(int drive, char* buffer, int maxlen)
{
    std::string cwd = drive == 0 ? host::CurrentDirectory() : host::DriveCurrentDirectory((char)('A' + drive - 1));
    if ((int)cwd.size() + 1 > maxlen || !buffer) {
        errno = ERANGE;
        return NULL;
    }
    memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return buffer;
}

int _getdrive(void) { return toupper((unsigned char)host::CurrentDirectory()[0]) - 'A' + 1; }

int _chdrive(int drive)
{
    if (drive < 1 || drive > 26) {
        errno = EACCES;
        return -1;
    }
    char szDrive[3] = {(char)('A' + drive - 1), ':', '\0'};
    return _chdir(szDrive);
}

int _CrtDbgReport(int reportType, const char* filename, int linenumber, const char* moduleName,
                  const char* format, ...)
{
    std::string text;
    if (format) {
        va_list args;
        va_start(args, format);
        text = FormatToString(format, args);
        va_end(args);
    }
    host::DebugKind kind = reportType == _CRT_ASSERT ? host::DebugKind::Assert : host::DebugKind::Report;
    host::RecordDebug(kind, filename, linenumber, text);
    return 0;
}

int _stricmp(const char* s1, const char* s2) { return strcasecmp(s1, s2); }
int _strcmpi(const char* s1, const char* s2) { return strcasecmp(s1, s2); }
int _strnicmp(const char* s1, const char* s2, size_t n) { return strncasecmp(s1, s2, n); }

char* _strrev(char* s)
{
    for (size_t i = 0, j = strlen(s); i + 1 < j; i++, j--) {
        char t = s[i];
        s[i] = s[j - 1];
        s[j - 1] = t;
    }
    return s;
}

char* _strupr(char* s)
{
    for (char* p = s; *p; p++)
        if (*p >= 'a' && *p <= 'z')
            *p = (char)(*p - 'a' + 'A');
    return s;
}

char* _strlwr(char* s)
{
    for (char* p = s; *p; p++)
        if (*p >= 'A' && *p <= 'Z')
            *p = (char)(*p - 'A' + 'a');
    return s;
}

char* _ultoa(unsigned long value, char* buffer, int radix)
{
    char tmp[72];
    int n = 0;
    if (radix < 2 || radix > 36)
        radix = 10;
    do {
        int d = (int)(value % (unsigned)radix);
        tmp[n++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
        value /= (unsigned)radix;
    } while (value);
    for (int i = 0; i < n; i++)
        buffer[i] = tmp[n - 1 - i];
    buffer[n] = '\0';
    return buffer;
}

// Windows long is 32 bits: values are taken as such.
char* _ltoa(long value, char* buffer, int radix)
{
    int v = (int)value;
    if (radix == 10 && v < 0) {
        buffer[0] = '-';
        _ultoa((unsigned long)(-(long long)v), buffer + 1, 10);
        return buffer;
    }
    return _ultoa((unsigned long)(unsigned)v, buffer, radix);
}

char* _itoa(int value, char* buffer, int radix) { return _ltoa(value, buffer, radix); }

} // extern "C"

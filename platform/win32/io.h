// io.h - the C runtime's low-level file calls, on Windows paths (the drive map applies).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

// The access mode is the value of the low two bits, compared as oflag & 3; _O_RDONLY is 0, so no
// bit test finds it.
#define _O_RDONLY   0x0000
#define _O_WRONLY   0x0001
#define _O_RDWR     0x0002
#define _O_APPEND   0x0008
#define _O_CREAT    0x0100
#define _O_TRUNC    0x0200
#define _O_EXCL     0x0400
#define _O_TEXT     0x4000
#define _O_BINARY   0x8000
#define _S_IREAD    0x0100
#define _S_IWRITE   0x0080

#define _A_NORMAL   0x00
#define _A_RDONLY   0x01
#define _A_HIDDEN   0x02
#define _A_SYSTEM   0x04
#define _A_SUBDIR   0x10
#define _A_ARCH     0x20

typedef unsigned long _fsize_t;

struct _finddata_t {
    unsigned attrib;
    // Whole seconds since 1970, from FILETIME's 100 ns ticks: ticks / 10000000 - 11644473600.
    time_t time_create;
    time_t time_access;
    time_t time_write;
    _fsize_t size;
    char name[260];
};

#ifdef __cplusplus
extern "C" {
#endif

// Binary only: _O_TEXT is accepted and treated as _O_BINARY.
int _open(const char* filename, int oflag, ...);
int _close(int fd);
int _read(int fd, void* buffer, unsigned int count);
int _write(int fd, const void* buffer, unsigned int count);
long _lseek(int fd, long offset, int origin);
long _tell(int fd);
long _filelength(int fd);
int _eof(int fd);
// Existence is checked for any mode; beyond that only bit 2 counts, failing with EACCES on the
// read-only attribute.
int _access(const char* path, int mode);
int _unlink(const char* filename);
int _chmod(const char* filename, int pmode);
// Fills in the first match at once; the handle returned, unless -1, stays open until _findclose.
intptr_t _findfirst(const char* filespec, struct _finddata_t* fileinfo);
// At -1, errno ENOENT means the matches ran out, EINVAL another failure.
int _findnext(intptr_t handle, struct _finddata_t* fileinfo);
int _findclose(intptr_t handle);

#ifdef __cplusplus
}
#endif

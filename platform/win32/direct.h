// direct.h - the C runtime's folder calls, on Windows paths with drive semantics:
// _chdir("C:") makes C: the current drive, at that drive's own current folder.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

int _mkdir(const char* dirname);
int _rmdir(const char* dirname);
int _chdir(const char* dirname);
char* _getcwd(char* buffer, int maxlen);
char* _getdcwd(int drive, char* buffer, int maxlen);
int _getdrive(void);
int _chdrive(int drive);

#ifdef __cplusplus
}
#endif

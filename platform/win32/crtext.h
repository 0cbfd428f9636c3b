// crtext.h - C runtime string calls that Windows' <string.h> and <stdlib.h> declare and the
// host's do not. Included by windows.h.
#pragma once
#include <stdlib.h>

// rand() is the Windows C runtime's generator (15 bits); see kernel/crt.cpp.
#undef RAND_MAX
#define RAND_MAX 0x7FFF

#ifdef __cplusplus
extern "C" {
#endif
int _stricmp(const char* s1, const char* s2);
int _strnicmp(const char* s1, const char* s2, size_t n);
int _strcmpi(const char* s1, const char* s2);
char* _strrev(char* s);
char* _strupr(char* s);
char* _strlwr(char* s);
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(long value, char* buffer, int radix);
char* _ultoa(unsigned long value, char* buffer, int radix);
#ifdef __cplusplus
}
#endif
#define stricmp _stricmp
#define strcmpi _strcmpi
#define strnicmp _strnicmp
#define strrev _strrev
#define strupr _strupr
#define strlwr _strlwr
#define itoa _itoa
#define ltoa _ltoa

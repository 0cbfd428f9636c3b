// mbstring.h - the C runtime's multibyte string calls. The ANSI code pages in use are single-byte,
// so every byte is one character; case changes touch ASCII letters only, as in code page 1256.
#pragma once
#include <stddef.h>
#include <string.h>
#include <strings.h>

inline unsigned char* _mbsupr(unsigned char* s)
{
    // The pointer is unsigned, so bytes from 0x80 up compare above 'z' and stay as they are; the
    // string is changed in place.
    for (unsigned char* p = s; *p; p++)
        if (*p >= 'a' && *p <= 'z')
            *p = (unsigned char)(*p - 'a' + 'A');
    return s;
}

inline unsigned char* _mbslwr(unsigned char* s)
{
    for (unsigned char* p = s; *p; p++)
        if (*p >= 'A' && *p <= 'Z')
            *p = (unsigned char)(*p - 'A' + 'a');
    return s;
}

inline unsigned char* _mbsrev(unsigned char* s)
{
    // j is one past the right-hand byte to swap, so an empty string (j = 0) fails the test at once
    // without wrapping below zero. "abcd" swaps 0 with 3, then 1 with 2, and stops at i = 2, j =
    // 2.
    for (size_t i = 0, j = strlen((const char*)s); i + 1 < j; i++, j--) {
        unsigned char t = s[i];
        s[i] = s[j - 1];
        s[j - 1] = t;
    }
    return s;
}

inline int _mbscmp(const unsigned char* a, const unsigned char* b) { return strcmp((const char*)a, (const char*)b); }
inline int _mbsicmp(const unsigned char* a, const unsigned char* b) { return strcasecmp((const char*)a, (const char*)b); }
inline int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t n)
{
    // At most n bytes are compared, fewer if both strings end sooner; n = 0 compares equal.
    return strncasecmp((const char*)a, (const char*)b, n);
}
inline size_t _mbslen(const unsigned char* s) { return strlen((const char*)s); }
inline const unsigned char* _mbschr(const unsigned char* s, unsigned int c)
{
    // Only the low byte of c counts, and 0 finds the terminator rather than giving NULL.
    return (const unsigned char*)strchr((const char*)s, (int)c);
}
inline const unsigned char* _mbsrchr(const unsigned char* s, unsigned int c)
{
    return (const unsigned char*)strrchr((const char*)s, (int)c);
}
inline const unsigned char* _mbsstr(const unsigned char* s, const unsigned char* sub)
{
    return (const unsigned char*)strstr((const char*)s, (const char*)sub);
}
inline unsigned char* _mbsinc(const unsigned char* p) { return (unsigned char*)p + 1; }
inline unsigned char* _mbsdec(const unsigned char* start, const unsigned char* p)
{
    // At the start there is no earlier character, so NULL ends a backward walk.
    return p > start ? (unsigned char*)p - 1 : NULL;
}

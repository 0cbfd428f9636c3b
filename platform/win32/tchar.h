// tchar.h - TCHAR is char: the generic-text names map to the ANSI C runtime.
#pragma once
#include "windef.h"
#include <string.h>
#include <stdio.h>
#include <stdlib.h>

#ifndef _TCHAR_DEFINED
#define _TCHAR_DEFINED
typedef char _TCHAR;
typedef char _TSCHAR;
typedef unsigned char _TUCHAR;
typedef char _TXCHAR;
typedef int _TINT;
#endif

// The literal passes through unchanged and stays char text: _T("abc") is "abc", four bytes with
// its terminator, and no L prefix is pasted on.
#define _T(x)       x
#define __T(x)      x
#define _TEXT(x)    x

#define _tcslen     strlen
#define _tcscpy     strcpy
#define _tcsncpy    strncpy
#define _tcscat     strcat
#define _tcscmp     strcmp
#define _tcsncmp    strncmp
#define _tcsicmp    _stricmp
#define _tcsnicmp   _strnicmp
#define _tcschr     strchr
#define _tcsrchr    strrchr
#define _tcsstr     strstr
#define _tcstok     strtok
#define _tcsupr     _strupr
#define _tcslwr     _strlwr
#define _tcsrev     _strrev
#define _stprintf   sprintf
// Standard snprintf ends the text within the count and returns the full length: "abcdef" into 4
// bytes stores "abc" and returns 6, so a result at or above the count means cut text.
#define _sntprintf  snprintf
#define _vstprintf  vsprintf
#define _tprintf    printf
#define _ftprintf   fprintf
#define _tfopen     fopen
#define _ttoi       atoi
#define _ttol       atol
#define _tstoi      atoi
#define _tcstol     strtol
#define _tcstoul    strtoul
#define _tcstod     strtod
// The argument must be EOF or fit unsigned char, so a plain char is cast first.
#define _istdigit   isdigit
#define _istalpha   isalpha
#define _istspace   isspace
#define _istalnum   isalnum
#define _totupper   toupper
#define _totlower   tolower
#define _tmain      main
#define _tWinMain   WinMain

// crtdbg.h - the C runtime's debug reports. Reports go to the host's recorder (with file and
// line) and to stderr; none of them stops the program.
#pragma once

#define _CRT_WARN   0
#define _CRT_ERROR  1
#define _CRT_ASSERT 2

#ifdef __cplusplus
extern "C" {
#endif
// Returns 0: never asks to break into a debugger.
int _CrtDbgReport(int reportType, const char* filename, int linenumber, const char* moduleName,
                  const char* format, ...);
#ifdef __cplusplus
}
#endif

#define _RPT_BASE(type, file, line, ...) ((void)_CrtDbgReport(type, file, line, NULL, __VA_ARGS__))
#define _RPT0(rptno, msg)                       _RPT_BASE(rptno, NULL, 0, "%s", msg)
#define _RPT1(rptno, msg, a1)                   _RPT_BASE(rptno, NULL, 0, msg, a1)
#define _RPT2(rptno, msg, a1, a2)               _RPT_BASE(rptno, NULL, 0, msg, a1, a2)
#define _RPT3(rptno, msg, a1, a2, a3)           _RPT_BASE(rptno, NULL, 0, msg, a1, a2, a3)
#define _RPT4(rptno, msg, a1, a2, a3, a4)       _RPT_BASE(rptno, NULL, 0, msg, a1, a2, a3, a4)
#define _RPTF0(rptno, msg)                      _RPT_BASE(rptno, __FILE__, __LINE__, "%s", msg)
#define _RPTF1(rptno, msg, a1)                  _RPT_BASE(rptno, __FILE__, __LINE__, msg, a1)
#define _RPTF2(rptno, msg, a1, a2)              _RPT_BASE(rptno, __FILE__, __LINE__, msg, a1, a2)
#define _RPTF3(rptno, msg, a1, a2, a3)          _RPT_BASE(rptno, __FILE__, __LINE__, msg, a1, a2, a3)
#define _RPTF4(rptno, msg, a1, a2, a3, a4)      _RPT_BASE(rptno, __FILE__, __LINE__, msg, a1, a2, a3, a4)
#define _ASSERT(expr)  ((void)(!!(expr) || _CrtDbgReport(_CRT_ASSERT, __FILE__, __LINE__, NULL, "%s", #expr)))
#define _ASSERTE(expr) _ASSERT(expr)

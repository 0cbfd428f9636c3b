// The test interface Windows' conformance files are written against, for the platform subset.
// Every check is counted per source line (a loop runs one line many times); failures are printed
// with the line and counted, and at the end the counts go to the file named by WINETEST_RESULTS
// for tests/conformance/run.py to compare with the expectations.
//
// The platform is held to Windows' behaviour: a check marked as failing on another implementation
// (todo_wine) counts like any other, and an answer of an old Windows version (broken) is not taken.
#pragma once
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include "zelk_compat.h"

extern int winetest_debug;
extern int winetest_interactive;
extern const char *winetest_platform;
extern int winetest_report_success;

void winetest_set_location(const char *file, int line, const char *func);
int winetest_ok(int condition, const char *msg, ...);
// A check's condition is taken before its message's arguments are: a call of the subset made only
// to print the message (the type of the DC it names) has no part in the check.
void winetest_note_condition(int condition);
int winetest_noted_condition(void);
void winetest_trace(const char *msg, ...);
void winetest_skip(const char *msg, ...);
void winetest_win_skip(const char *msg, ...);
void winetest_push_context(const char *fmt, ...);
void winetest_pop_context(void);
int winetest_get_mainargs(char ***pargv);
void winetest_wait_child_process(HANDLE process);
LONG winetest_get_failures(void);
void winetest_add_failures(LONG failures);
int winetest_start_todo(int is_todo);
int winetest_loop_todo(void);
void winetest_end_todo(void);
int winetest_start_nocount(unsigned int flags);
int winetest_loop_nocount(void);
void winetest_end_nocount(void);
// Whether a test function START_TEST calls runs: no for one the expectations list as not run
// (WINETEST_SKIP), whose reason the runner gives.
int winetest_run_function(const char *name);
// The end of a test function START_TEST called: its checks are counted apart from the next one's.
void winetest_end_function(void);
// The files' own sprintf takes Microsoft's conversions (%Ix, %I64d, %ld of a LONG) as the checks do.
int winetest_sprintf(char *buffer, const char *format, ...);
#define sprintf winetest_sprintf
// Buffers that live until a few more calls (the debug-string helpers hand them out).
char *winetest_get_buffer(size_t size);

const char *wine_dbg_sprintf(const char *format, ...);
const char *wine_dbgstr_an(const char *s, int n);
const char *wine_dbgstr_wn(const WCHAR *s, int n);
const char *wine_dbgstr_guid(const GUID *guid);
const char *wine_dbgstr_point(const POINT *pt);
const char *wine_dbgstr_rect(const RECT *rect);
const char *wine_dbgstr_longlong(ULONGLONG ll);
static inline const char *wine_dbgstr_a(const char *s) { return wine_dbgstr_an(s, -1); }
static inline const char *wine_dbgstr_w(const WCHAR *s) { return wine_dbgstr_wn(s, -1); }
static inline const char *debugstr_a(const char *s) { return wine_dbgstr_an(s, -1); }
static inline const char *debugstr_an(const char *s, int n) { return wine_dbgstr_an(s, n); }
static inline const char *debugstr_w(const WCHAR *s) { return wine_dbgstr_wn(s, -1); }
static inline const char *debugstr_wn(const WCHAR *s, int n) { return wine_dbgstr_wn(s, n); }

#ifndef ARRAY_SIZE
#define ARRAY_SIZE(a) (sizeof(a) / sizeof((a)[0]))
#endif

#define ok_(file, line) (winetest_set_location(file, line, __func__), 0) ? (void)0 : (void)winetest_ok_noted
#define winetest_ok_noted(condition, ...) \
    (winetest_note_condition(condition), winetest_ok(winetest_noted_condition(), __VA_ARGS__))
#define ok ok_(__FILE__, __LINE__)
#define trace_(file, line) (winetest_set_location(file, line, __func__), 0) ? (void)0 : winetest_trace
#define trace trace_(__FILE__, __LINE__)
#define skip_(file, line) (winetest_set_location(file, line, __func__), 0) ? (void)0 : winetest_skip
#define skip skip_(__FILE__, __LINE__)
#define win_skip_(file, line) (winetest_set_location(file, line, __func__), 0) ? (void)0 : winetest_win_skip
#define win_skip win_skip_(__FILE__, __LINE__)
#define wait_child_process winetest_wait_child_process

#define broken(x) 0
// a variable, as a file may name one of its own so
static const int is_wine = 0;
#define todo_if(is_todo) for (winetest_start_todo(is_todo); winetest_loop_todo(); winetest_end_todo())
#define todo_wine todo_if(0)
#define todo_wine_if(is_todo) todo_if(0)
#define flaky if (1)
#define flaky_wine if (1)
#define flaky_wine_if(x) if (1)
#define flaky_if(x) if (1)

// START_TEST(name) defines the file's entry; the adapter's main() calls it.
#define START_TEST(name) \
    extern "C" void winetest_run(void); \
    static void func_##name(void); \
    extern "C" void winetest_run(void) { func_##name(); } \
    static void func_##name(void)

// The adapter's side of the test interface (include/wine/test.h): counts each check per source
// line, prints failures (the first few of each line: a loop may fail a line thousands of times),
// and writes the counts for tests/conformance/run.py.
// The C++ library first: the adapter adds wide-string functions of the subset's WCHAR beside
// the C library's, which the C++ library takes the address of.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <signal.h>

#include "wine/test.h"

// Set by the wrappers of the subset's functions at each call (zelk_calls.cpp).
extern "C" unsigned char zelk_subset_called = 0;

int winetest_debug = 1;
int winetest_interactive = 0;
const char *winetest_platform = "zelk";
int winetest_report_success = 0;

namespace {

struct Location {
    const char *file = "";
    int line = 0;
    const char *func = "";
};

struct Count {
    long passed = 0;
    long failed = 0;
    long skipped = 0;
    long unexplained = 0;                // failures within the reach of no stub
    std::map<std::string, long> stubs;   // the other failures, by the stub whose reach they are in
};

// The checks of one test function of START_TEST (or of START_TEST's own body).
struct FunctionCount {
    long run = 0;
    long passed = 0;
    long skipped = 0;
};

Location current;
// Keyed by file, line and the calling function, which tells apart a helper's checks made for
// different callers when the file passes its caller's line.
std::map<std::tuple<std::string, int, std::string>, Count> counts;
std::vector<std::string> contexts;
std::map<std::string, long> stubsCalled;
std::map<std::string, FunctionCount> functionCounts;
const char *const startBody = "START_TEST";
const char *functionRunning = startBody;
// The reach of a function the subset lacks: from its call to the next call of a function of the
// subset (zelk_calls.cpp notes each). A check that fails in the reach went through the last stub
// called: it reads what that call left, or what the file's own code made of it, and nothing of the
// subset had a part in it. A check, failing or passing, does not end the reach (the checks of one
// call's answers follow each other); the subset's next call does, whatever the file calls it for.
std::string reachStub;
// Whether the subset ran between the last check (or stub) and the condition of the check being
// made, and that condition.
bool subsetBeforeCondition = false;
int notedCondition = 0;
// With WINETEST_ONLY, only the checks of the test function named count: START_TEST's own are
// counted by the file's run.
bool onlyMode = false;
int nocount = 0;
char **mainArgv;
int mainArgc;
const int printedPerLine = 3;

const char *baseName(const char *file)
{
    const char *slash = strrchr(file, '/');
    return slash ? slash + 1 : file;
}

// The files print Windows' types with Microsoft's conversions: I64 and I mean 64-bit and
// pointer-sized, and l is 32 bits (LONG and DWORD) on Windows.
std::string hostFormat(const char *fmt)
{
    std::string out;
    for (const char *p = fmt; *p; ++p) {
        out += *p;
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            out += *++p;
            continue;
        }
        ++p;
        while (*p && strchr("-+ #0123456789.*", *p))
            out += *p++;
        if (strncmp(p, "I64", 3) == 0) {
            out += "ll";
            p += 3;
        } else if (strncmp(p, "I32", 3) == 0) {
            p += 3;
        } else if (*p == 'I') {
            out += "z";
            ++p;
        } else if (p[0] == 'l' && p[1] != 'l') {
            ++p;
            if (*p == 's' || *p == 'c')
                out += 'l';
        }
        if (!*p)
            break;
        out += *p;
    }
    return out;
}

std::string vformat(const char *fmt, va_list args)
{
    std::string f = hostFormat(fmt);
    char buf[2048];
    vsnprintf(buf, sizeof buf, f.c_str(), args);
    return buf;
}

}  // namespace

int winetest_sprintf(char *buffer, const char *format, ...)
{
    std::string f = hostFormat(format);
    va_list args;
    va_start(args, format);
    int n = vsprintf(buffer, f.c_str(), args);
    va_end(args);
    return n;
}

namespace {

std::string contextPrefix()
{
    std::string s;
    for (const auto &c : contexts)
        s += c + ": ";
    return s;
}

Count &here()
{
    return counts[{baseName(current.file), current.line, current.func}];
}

}  // namespace

void winetest_set_location(const char *file, int line, const char *func)
{
    current = {file, line, func};
}

int winetest_ok(int condition, const char *msg, ...)
{
    if (nocount || (onlyMode && functionRunning == startBody))
        return condition;
    Count &c = here();
    FunctionCount &f = functionCounts[functionRunning];
    ++f.run;
    if (subsetBeforeCondition)
        reachStub.clear();
    subsetBeforeCondition = false;
    if (condition) {
        ++c.passed;
        ++f.passed;
        return 1;
    }
    const std::string &stub = reachStub;
    if (stub.empty())
        ++c.unexplained;
    else
        ++c.stubs[stub];
    if (++c.failed <= printedPerLine) {
        va_list args;
        va_start(args, msg);
        printf("%s:%d: Test failed: %s%s", baseName(current.file), current.line, contextPrefix().c_str(),
               vformat(msg, args).c_str());
        va_end(args);
        if (!stub.empty())
            printf("%s:%d: (after a call of %s, which the subset lacks)\n", baseName(current.file), current.line,
                   stub.c_str());
    }
    return 0;
}

void winetest_note_condition(int condition)
{
    notedCondition = condition;
    // What ran before a check not counted (nocount) stays for the next one.
    subsetBeforeCondition = subsetBeforeCondition || zelk_subset_called;
    zelk_subset_called = 0;
}

int winetest_noted_condition(void)
{
    return notedCondition;
}

void winetest_trace(const char *msg, ...)
{
    if (winetest_debug <= 1)
        return;
    va_list args;
    va_start(args, msg);
    printf("%s:%d: %s%s", baseName(current.file), current.line, contextPrefix().c_str(), vformat(msg, args).c_str());
    va_end(args);
}

static void vskip(const char *msg, va_list args)
{
    if (onlyMode && functionRunning == startBody)
        return;
    ++here().skipped;
    ++functionCounts[functionRunning].skipped;
    printf("%s:%d: Tests skipped: %s", baseName(current.file), current.line, vformat(msg, args).c_str());
}

void winetest_skip(const char *msg, ...)
{
    va_list args;
    va_start(args, msg);
    vskip(msg, args);
    va_end(args);
}

// Windows' own skips (a function a version lacks) are skips here too.
void winetest_win_skip(const char *msg, ...)
{
    va_list args;
    va_start(args, msg);
    vskip(msg, args);
    va_end(args);
}

void winetest_push_context(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    contexts.push_back(vformat(fmt, args));
    va_end(args);
}

void winetest_pop_context(void)
{
    if (!contexts.empty())
        contexts.pop_back();
}

int winetest_get_mainargs(char ***pargv)
{
    *pargv = mainArgv;
    return mainArgc;
}

void winetest_wait_child_process(HANDLE)
{
    // No child processes here: the files' child modes are never started.
}

LONG winetest_get_failures(void)
{
    long n = 0;
    for (const auto &[key, c] : counts)
        n += c.failed;
    return (LONG)n;
}

void winetest_add_failures(LONG failures)
{
    here().failed += failures;
}

static int todoLoop;
int winetest_start_todo(int)
{
    todoLoop = 1;
    return 0;
}

int winetest_loop_todo(void)
{
    return todoLoop-- > 0;
}

void winetest_end_todo(void) {}

static int nocountLoop;
int winetest_start_nocount(unsigned int)
{
    ++nocount;
    nocountLoop = 1;
    return 0;
}

int winetest_loop_nocount(void)
{
    return nocountLoop-- > 0;
}

void winetest_end_nocount(void)
{
    --nocount;
}

char *winetest_get_buffer(size_t size)
{
    static std::vector<std::string> ring(64);
    static size_t next;
    std::string &s = ring[next++ % ring.size()];
    s.assign(size, '\0');
    return s.data();
}

const char *wine_dbg_sprintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    char *buf = winetest_get_buffer(s.size() + 1);
    memcpy(buf, s.c_str(), s.size() + 1);
    return buf;
}

// A string as a C literal: control and non-ASCII characters escaped in hexadecimal (two digits for
// bytes, four for UTF-16 units); a small integer in place of a pointer is a resource or atom number.
template <class C> static const char *quoted(const C *s, int n, const char *open, int digits)
{
    if (!s)
        return "(null)";
    if ((uintptr_t)s < 0x10000)
        return wine_dbg_sprintf("#%04x", (unsigned)(uintptr_t)s);
    std::string out = open;
    for (int i = 0; n < 0 ? s[i] != 0 : i < n; ++i) {
        unsigned c = (std::make_unsigned_t<C>)s[i];
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '"' || c == '\\') { out += '\\'; out += (char)c; }
        else if (c < 32 || c >= 127) { char b[8]; snprintf(b, sizeof b, "\\x%0*x", digits, c); out += b; }
        else out += (char)c;
    }
    out += '"';
    return wine_dbg_sprintf("%s", out.c_str());
}

const char *wine_dbgstr_an(const char *s, int n)
{
    return quoted(s, n, "\"", 2);
}

const char *wine_dbgstr_wn(const WCHAR *s, int n)
{
    return quoted(s, n, "L\"", 4);
}

const char *wine_dbgstr_guid(const GUID *id)
{
    if (!id)
        return "(null)";
    return wine_dbg_sprintf("{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", (unsigned)id->Data1, id->Data2,
                            id->Data3, id->Data4[0], id->Data4[1], id->Data4[2], id->Data4[3], id->Data4[4],
                            id->Data4[5], id->Data4[6], id->Data4[7]);
}

const char *wine_dbgstr_point(const POINT *pt)
{
    return pt ? wine_dbg_sprintf("(%d,%d)", (int)pt->x, (int)pt->y) : "(null)";
}

const char *wine_dbgstr_rect(const RECT *r)
{
    return r ? wine_dbg_sprintf("(%d,%d)-(%d,%d)", (int)r->left, (int)r->top, (int)r->right, (int)r->bottom)
             : "(null)";
}

const char *wine_dbgstr_longlong(ULONGLONG ll)
{
    return wine_dbg_sprintf("%llx", (unsigned long long)ll);
}

HANDLE WINAPI GetProcessHeap(void)
{
    return (HANDLE)1;
}

// A block of no bytes is a file's buffer sized by a stub's answer of 0: it is a page of zeros, so
// that the structure the file then reads from it reads as the failed call left it, whatever the
// heap held before.
const SIZE_T emptyBlock = 4096;

LPVOID WINAPI HeapAlloc(HANDLE, DWORD flags, SIZE_T bytes)
{
    if (!bytes)
        return calloc(1, emptyBlock);
    return (flags & 0x8) ? calloc(1, bytes) : malloc(bytes);  // HEAP_ZERO_MEMORY
}

LPVOID WINAPI HeapReAlloc(HANDLE, DWORD, LPVOID mem, SIZE_T bytes)
{
    return realloc(mem, bytes ? bytes : 1);
}

BOOL WINAPI HeapFree(HANDLE, DWORD, LPVOID mem)
{
    free(mem);
    return TRUE;
}

// The test functions of START_TEST not run: WINETEST_SKIP names them, separated by spaces. With
// WINETEST_ONLY, only the functions it names run (the runner's look at whether a function listed
// as not run still needs its line).
static std::vector<std::string> functionsSkipped;

static bool listed(const char *variable, const char *name)
{
    const char *list = getenv(variable);
    std::string padded = " " + std::string(list ? list : "") + " ";
    return padded.find(" " + std::string(name) + " ") != std::string::npos;
}

int winetest_run_function(const char *name)
{
    if (getenv("WINETEST_ONLY"))
        return listed("WINETEST_ONLY", name) ? (functionRunning = name, 1) : 0;
    if (!listed("WINETEST_SKIP", name)) {
        functionRunning = name;
        return 1;
    }
    printf("%s: not run, as the expectations list\n", name);
    functionsSkipped.push_back(name);
    return 0;
}

// The test functions that returned: a function run alone has run to its end only if it is here.
static std::vector<std::string> functionsEnded;

void winetest_end_function(void)
{
    functionsEnded.push_back(functionRunning);
    functionRunning = startBody;
}

// Called by the generated stubs of the functions the subset lacks.
void zelk_stub_called(const char *name)
{
    if (stubsCalled[name]++ == 0)
        printf("%s:%d: %s is outside the subset\n", baseName(current.file), current.line, name);
    // Its reach starts here: what the subset did before has no part in it.
    reachStub = name;
    subsetBeforeCondition = false;
    zelk_subset_called = 0;
}

zelk_stubret zelk_stub_method(const char *name)
{
    zelk_stub_called(name);
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return zelk_stubret();
}

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE *, DWORD, DWORD mask, DWORD flags)
{
    if (count) {
        zelk_stub_called("MsgWaitForMultipleObjects");
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    // What came since the queue was last looked at; with MWMO_INPUTAVAILABLE (4) all it holds.
    DWORD status = GetQueueStatus(mask);
    return ((flags & 0x0004) ? HIWORD(status) : LOWORD(status)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL, DWORD ms, DWORD mask)
{
    return MsgWaitForMultipleObjectsEx(count, handles, ms, mask, 0);
}

// A wide string or a resource number (an atom), narrow.
namespace {
struct Narrow {
    explicit Narrow(LPCWSTR s)
    {
        if (!IS_INTRESOURCE(s)) {
            int n = WideCharToMultiByte(CP_ACP, 0, s, -1, nullptr, 0, nullptr, nullptr);
            text.resize(n > 0 ? n : 1);
            WideCharToMultiByte(CP_ACP, 0, s, -1, text.data(), (int)text.size(), nullptr, nullptr);
        }
        ptr = IS_INTRESOURCE(s) ? (LPCSTR)s : text.data();
    }
    std::vector<char> text;
    LPCSTR ptr;
};
}  // namespace

int WINAPI GetObjectW(HANDLE object, int size, LPVOID buffer)
{
    if (GetObjectType(object) != OBJ_FONT)
        return GetObjectA(object, size, buffer);
    // A font's face name is wide.
    if (!buffer)
        return sizeof(LOGFONTW);
    LOGFONTA a;
    if (!GetObjectA(object, sizeof a, &a))
        return 0;
    LOGFONTW w;
    memcpy(&w, &a, offsetof(LOGFONTA, lfFaceName));
    MultiByteToWideChar(CP_ACP, 0, a.lfFaceName, -1, w.lfFaceName, LF_FACESIZE);
    int n = size < (int)sizeof w ? size : (int)sizeof w;
    if (n <= 0)
        return 0;
    memcpy(buffer, &w, n);
    return n;
}

LONG WINAPI GetWindowLongW(HWND hwnd, int index) { return GetWindowLongA(hwnd, index); }
LONG WINAPI SetWindowLongW(HWND hwnd, int index, LONG value) { return SetWindowLongA(hwnd, index, value); }
LONG_PTR WINAPI GetWindowLongPtrW(HWND hwnd, int index) { return GetWindowLongPtrA(hwnd, index); }
LONG_PTR WINAPI SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) { return SetWindowLongPtrA(hwnd, index, value); }

ATOM WINAPI RegisterClassW(const WNDCLASSW *wc)
{
    if (!wc)
        return RegisterClassA(nullptr);
    Narrow name(wc->lpszClassName), menu(wc->lpszMenuName);
    WNDCLASSA a = {wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance, wc->hIcon,
                   wc->hCursor, wc->hbrBackground, menu.ptr, name.ptr};
    return RegisterClassA(&a);
}

BOOL WINAPI UnregisterClassW(LPCWSTR name, HINSTANCE instance)
{
    return UnregisterClassA(Narrow(name).ptr, instance);
}

BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR name, WNDCLASSW *wc)
{
    if (!wc)
        return GetClassInfoA(instance, Narrow(name).ptr, nullptr);
    WNDCLASSA a;
    if (!GetClassInfoA(instance, Narrow(name).ptr, &a))
        return FALSE;
    // The names given back are the caller's own and a copy of the menu's that lives on.
    static WCHAR menu[256];
    if (!IS_INTRESOURCE(a.lpszMenuName))
        MultiByteToWideChar(CP_ACP, 0, a.lpszMenuName, -1, menu, 256);
    *wc = {a.style, a.lpfnWndProc, a.cbClsExtra, a.cbWndExtra, a.hInstance, a.hIcon, a.hCursor, a.hbrBackground,
           IS_INTRESOURCE(a.lpszMenuName) ? (LPCWSTR)a.lpszMenuName : menu, name};
    return TRUE;
}

HWND WINAPI CreateWindowExW(DWORD exstyle, LPCWSTR class_name, LPCWSTR title, DWORD style, int x, int y, int cx,
                            int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowExA(exstyle, Narrow(class_name).ptr, title ? Narrow(title).ptr : nullptr, style, x, y, cx, cy,
                           parent, menu, instance, param);
}

LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return CallWindowProcA(proc, hwnd, msg, wparam, lparam);
}

void WINAPI InitializeCriticalSection(struct _RTL_CRITICAL_SECTION *) {}
void WINAPI DeleteCriticalSection(struct _RTL_CRITICAL_SECTION *) {}
void WINAPI EnterCriticalSection(struct _RTL_CRITICAL_SECTION *) {}
void WINAPI LeaveCriticalSection(struct _RTL_CRITICAL_SECTION *) {}

// The ids of the COM interfaces and classes the subset lacks that the files name (Windows' values).
extern "C" const GUID IID_IImageList = {0x46eb5926, 0x582e, 0x4017, {0x9f, 0xdf, 0xe8, 0x99, 0x8d, 0xaa, 0x09, 0x50}};
extern "C" const GUID CLSID_FileOperation = {0x3ad05575, 0x8857, 0x4850, {0x92, 0x77, 0x11, 0xb8, 0x5b, 0xdb, 0x8e, 0x09}};
extern "C" const GUID IID_IFileOperation = {0x947aab5f, 0x0a5c, 0x4c13, {0xb4, 0xd6, 0x4b, 0xf7, 0x83, 0x6f, 0xc9, 0xf8}};

extern "C" void winetest_run(void);

// The counts so far, and how the run ended: "done", or the signal that ended it.
static void writeResults(const char *end)
{
    const char *path = getenv("WINETEST_RESULTS");
    FILE *out = path ? fopen(path, "w") : stdout;
    if (!out)
        return;
    for (const auto &[key, c] : counts) {
        std::string stubs;
        for (const auto &[name, n] : c.stubs)
            stubs += (stubs.empty() ? "" : ",") + name + "=" + std::to_string(n);
        fprintf(out, "check\t%s\t%d\t%s\t%ld\t%ld\t%ld\t%s\t%ld\n", std::get<0>(key).c_str(), std::get<1>(key),
                std::get<2>(key).c_str(), c.passed, c.failed, c.skipped, stubs.c_str(), c.unexplained);
    }
    for (const auto &[name, f] : functionCounts)
        fprintf(out, "function\t%s\t%ld\t%ld\t%ld\n", name.c_str(), f.run, f.passed, f.skipped);
    for (const auto &[name, n] : stubsCalled)
        fprintf(out, "stub\t%s\t%ld\n", name.c_str(), n);
    for (const auto &name : functionsSkipped)
        fprintf(out, "skipped\t%s\n", name.c_str());
    for (const auto &name : functionsEnded)
        fprintf(out, "returned\t%s\n", name.c_str());
    fprintf(out, "%s\n", end);
    if (out != stdout)
        fclose(out);
}

// A crash, an abort or the runner's end of a hang still leaves the counts of what ran before it;
// the signal then ends the process as it would have.
static void onFatalSignal(int sig)
{
    printf("%s:%d: the process ends with signal %d in %s\n", baseName(current.file), current.line, sig,
           functionRunning);
    writeResults("ended");
    signal(sig, SIG_DFL);
    raise(sig);
}

int main(int argc, char **argv)
{
    mainArgc = argc;
    mainArgv = argv;
    onlyMode = getenv("WINETEST_ONLY") != nullptr;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM})
        signal(sig, onFatalSignal);
    winetest_run();
    writeResults("done");
    long run = 0, failed = 0;
    for (const auto &[key, c] : counts) {
        run += c.passed + c.failed;
        failed += c.failed;
    }
    printf("%ld tests executed, %ld failures\n", run, failed);
    fflush(stdout);
    // The file's windows and objects are left as they are: the process ends here, as a test
    // process on Windows does, without the platform's own clean-up at exit.
    _Exit(0);
}

// A helper the files of one library share (one file defines it, the others call it): here, for a
// file built alone, the region's bounding box.
__attribute__((weak)) void dump_region(HRGN hrgn)
{
    RECT rc;
    GetRgnBox(hrgn, &rc);
    trace("region box (%ld,%ld)-(%ld,%ld)\n", (long)rc.left, (long)rc.top, (long)rc.right, (long)rc.bottom);
}

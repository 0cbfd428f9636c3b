// Script files and ZELK_SETTINGS: the host API's steps and settings read from text, so that a
// built program can be driven and set up from outside.
#include "host_script.h"

#include "host_clock.h"
#include "host_files.h"
#include "host_input.h"
#include "host_menu.h"
#include "host_messagebox.h"
#include "host_printers.h"
#include "host_registry.h"
#include "host_screen.h"
#include "host_shell.h"
#include "host_system.h"

#include <windows.h>   // the virtual-key and message-box answer names

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {
namespace {

using Args = std::vector<std::string>;

// What separates the words of a line.
const char kBlanks[] = " \t\r";

// One line's call: appends its steps (a setting appends one call) or says what is wrong.
struct Context {
    std::string base;   // folder for relative host paths
};
using Build = bool (*)(const Args& a, const Context& ctx, Script& out, std::string* pWhy);

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (std::toupper((unsigned char)a[i]) != std::toupper((unsigned char)b[i]))
            return false;
    return true;
}

bool Number(const std::string& s, long long nMin, long long nMax, long long* pOut, std::string* pWhy)
{
    const char* p = s.c_str();
    char* pEnd = nullptr;
    errno = 0;
    long long n = std::strtoll(p, &pEnd, 0);
    if (s.empty() || *pEnd || errno == ERANGE || std::isspace((unsigned char)s[0])) {
        *pWhy = "\"" + s + "\" is not a number";
        return false;
    }
    if (n < nMin || n > nMax) {
        *pWhy = "\"" + s + "\" is out of range (" + std::to_string(nMin) + " to " + std::to_string(nMax) + ")";
        return false;
    }
    *pOut = n;
    return true;
}

bool Int(const std::string& s, int* pOut, std::string* pWhy, int nMin = -0x7FFFFFFF, int nMax = 0x7FFFFFFF)
{
    long long n;
    if (!Number(s, nMin, nMax, &n, pWhy))
        return false;
    *pOut = (int)n;
    return true;
}

bool Bytes(const std::string& s, ULONGLONG* pOut, std::string* pWhy)
{
    if (!s.empty() && std::isdigit((unsigned char)s[0])) {
        char* pEnd = nullptr;
        errno = 0;
        unsigned long long n = std::strtoull(s.c_str(), &pEnd, 0);
        if (!*pEnd && errno != ERANGE) {
            *pOut = n;
            return true;
        }
    }
    *pWhy = "\"" + s + "\" is not a number of bytes";
    return false;
}

bool Flag(const Args& a, size_t i, bool* pOut, std::string* pWhy)
{
    *pOut = true;
    if (i >= a.size())
        return true;
    if (a[i] == "0" || a[i] == "1") {
        *pOut = a[i] == "1";
        return true;
    }
    *pWhy = "\"" + a[i] + "\" is neither 1 nor 0";
    return false;
}

bool Milliseconds(const std::string& s, DWORD* pOut, std::string* pWhy)
{
    long long n;
    if (!Number(s, 0, 0xFFFFFFFFLL, &n, pWhy))
        return false;
    *pOut = (DWORD)n;
    return true;
}

bool Button(const Args& a, size_t i, int* pOut, std::string* pWhy)
{
    static const char* const kNames[] = {"left", "right", "middle", "x1", "x2"};
    *pOut = kLeftButton;
    if (i >= a.size())
        return true;
    for (int n = 0; n < 5; n++)
        if (EqualNoCase(a[i], kNames[n])) {
            *pOut = n;
            return true;
        }
    *pWhy = "unknown button \"" + a[i] + "\" (left, right, middle, x1, x2)";
    return false;
}

#define ZELK_NAME(n) {#n, n}
const struct {
    const char* pszName;
    UINT vk;
} kKeys[] = {
    ZELK_NAME(VK_LBUTTON), ZELK_NAME(VK_RBUTTON), ZELK_NAME(VK_CANCEL), ZELK_NAME(VK_MBUTTON),
    ZELK_NAME(VK_BACK), ZELK_NAME(VK_TAB), ZELK_NAME(VK_CLEAR), ZELK_NAME(VK_RETURN),
    ZELK_NAME(VK_SHIFT), ZELK_NAME(VK_CONTROL), ZELK_NAME(VK_MENU), ZELK_NAME(VK_PAUSE),
    ZELK_NAME(VK_CAPITAL), ZELK_NAME(VK_ESCAPE), ZELK_NAME(VK_SPACE), ZELK_NAME(VK_PRIOR),
    ZELK_NAME(VK_NEXT), ZELK_NAME(VK_END), ZELK_NAME(VK_HOME), ZELK_NAME(VK_LEFT), ZELK_NAME(VK_UP),
    ZELK_NAME(VK_RIGHT), ZELK_NAME(VK_DOWN), ZELK_NAME(VK_SNAPSHOT), ZELK_NAME(VK_INSERT),
    ZELK_NAME(VK_DELETE), ZELK_NAME(VK_LWIN), ZELK_NAME(VK_RWIN), ZELK_NAME(VK_APPS),
    ZELK_NAME(VK_NUMPAD0), ZELK_NAME(VK_NUMPAD1), ZELK_NAME(VK_NUMPAD2), ZELK_NAME(VK_NUMPAD3),
    ZELK_NAME(VK_NUMPAD4), ZELK_NAME(VK_NUMPAD5), ZELK_NAME(VK_NUMPAD6), ZELK_NAME(VK_NUMPAD7),
    ZELK_NAME(VK_NUMPAD8), ZELK_NAME(VK_NUMPAD9), ZELK_NAME(VK_MULTIPLY), ZELK_NAME(VK_ADD),
    ZELK_NAME(VK_SUBTRACT), ZELK_NAME(VK_DECIMAL), ZELK_NAME(VK_DIVIDE), ZELK_NAME(VK_F1),
    ZELK_NAME(VK_F2), ZELK_NAME(VK_F3), ZELK_NAME(VK_F4), ZELK_NAME(VK_F5), ZELK_NAME(VK_F6),
    ZELK_NAME(VK_F7), ZELK_NAME(VK_F8), ZELK_NAME(VK_F9), ZELK_NAME(VK_F10), ZELK_NAME(VK_F11),
    ZELK_NAME(VK_F12), ZELK_NAME(VK_NUMLOCK), ZELK_NAME(VK_SCROLL), ZELK_NAME(VK_LSHIFT),
    ZELK_NAME(VK_RSHIFT), ZELK_NAME(VK_LCONTROL), ZELK_NAME(VK_RCONTROL), ZELK_NAME(VK_LMENU),
    ZELK_NAME(VK_RMENU), ZELK_NAME(VK_OEM_1), ZELK_NAME(VK_OEM_PLUS), ZELK_NAME(VK_OEM_COMMA),
    ZELK_NAME(VK_OEM_MINUS), ZELK_NAME(VK_OEM_PERIOD), ZELK_NAME(VK_OEM_2), ZELK_NAME(VK_OEM_3),
    ZELK_NAME(VK_OEM_4), ZELK_NAME(VK_OEM_5), ZELK_NAME(VK_OEM_6), ZELK_NAME(VK_OEM_7),
};

const struct {
    const char* pszName;
    int nAnswer;
} kAnswers[] = {
    ZELK_NAME(IDOK), ZELK_NAME(IDCANCEL), ZELK_NAME(IDABORT), ZELK_NAME(IDRETRY),
    ZELK_NAME(IDIGNORE), ZELK_NAME(IDYES), ZELK_NAME(IDNO),
};
#undef ZELK_NAME

// A key: its VK_ name, a letter or digit (the key that types it), or a number.
bool Key(const std::string& s, UINT* pOut, std::string* pWhy)
{
    for (const auto& k : kKeys)
        if (EqualNoCase(s, k.pszName)) {
            *pOut = k.vk;
            return true;
        }
    if (s.size() == 1 && std::isalnum((unsigned char)s[0])) {
        *pOut = (UINT)std::toupper((unsigned char)s[0]);
        return true;
    }
    long long n;
    if (!s.empty() && std::isdigit((unsigned char)s[0]) && Number(s, 1, 254, &n, pWhy)) {
        *pOut = (UINT)n;
        return true;
    }
    *pWhy = "unknown key \"" + s + "\"";
    return false;
}

bool Drive(const std::string& s, char* pOut, std::string* pWhy)
{
    if ((s.size() == 1 || (s.size() == 2 && s[1] == ':')) && std::isalpha((unsigned char)s[0])) {
        *pOut = (char)std::toupper((unsigned char)s[0]);
        return true;
    }
    *pWhy = "\"" + s + "\" is not a drive letter";
    return false;
}

std::string HostPath(const Context& ctx, const std::string& s)
{
    return s.empty() || s[0] == '/' ? s : ctx.base + "/" + s;
}

// ---- steps ----------------------------------------------------------------------------------------
bool BuildMouse(const Args& a, Script& out, std::string* pWhy,
                Script& (Script::*pfn)(int, int, int))
{
    int x, y, nButton;
    if (!Int(a[0], &x, pWhy) || !Int(a[1], &y, pWhy) || !Button(a, 2, &nButton, pWhy))
        return false;
    (out.*pfn)(x, y, nButton);
    return true;
}

bool BuildClick(const Args& a, const Context&, Script& out, std::string* pWhy) { return BuildMouse(a, out, pWhy, &Script::Click); }
bool BuildMouseDown(const Args& a, const Context&, Script& out, std::string* pWhy) { return BuildMouse(a, out, pWhy, &Script::MouseDown); }
bool BuildMouseUp(const Args& a, const Context&, Script& out, std::string* pWhy) { return BuildMouse(a, out, pWhy, &Script::MouseUp); }

bool BuildMouseMove(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int x, y;
    if (!Int(a[0], &x, pWhy) || !Int(a[1], &y, pWhy))
        return false;
    out.MouseMove(x, y);
    return true;
}

bool BuildWheel(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int x, y, nDelta;
    if (!Int(a[0], &x, pWhy) || !Int(a[1], &y, pWhy) || !Int(a[2], &nDelta, pWhy))
        return false;
    out.Wheel(x, y, nDelta);
    return true;
}

bool BuildKeyStep(const Args& a, Script& out, std::string* pWhy, Script& (Script::*pfn)(UINT))
{
    UINT vk;
    if (!Key(a[0], &vk, pWhy))
        return false;
    (out.*pfn)(vk);
    return true;
}

bool BuildKey(const Args& a, const Context&, Script& out, std::string* pWhy) { return BuildKeyStep(a, out, pWhy, &Script::Key); }
bool BuildKeyDown(const Args& a, const Context&, Script& out, std::string* pWhy) { return BuildKeyStep(a, out, pWhy, &Script::KeyDown); }
bool BuildKeyUp(const Args& a, const Context&, Script& out, std::string* pWhy) { return BuildKeyStep(a, out, pWhy, &Script::KeyUp); }

bool BuildType(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    for (char ch : a[0])
        if ((unsigned char)ch < 0x20 || (unsigned char)ch > 0x7E) {
            char achHex[8];
            std::snprintf(achHex, sizeof(achHex), "0x%02X", (unsigned char)ch);
            *pWhy = std::string("the character ") + achHex + " has no key on the US layout";
            return false;
        }
    out.Type(a[0]);
    return true;
}

bool BuildTimeStep(const Args& a, Script& out, std::string* pWhy, Script& (Script::*pfn)(DWORD))
{
    DWORD dwMs;
    if (!Milliseconds(a[0], &dwMs, pWhy))
        return false;
    (out.*pfn)(dwMs);
    return true;
}

bool BuildAdvance(const Args& a, const Context&, Script& out, std::string* pWhy) { return BuildTimeStep(a, out, pWhy, &Script::Advance); }
bool BuildWait(const Args& a, const Context&, Script& out, std::string* pWhy) { return BuildTimeStep(a, out, pWhy, &Script::Wait); }

bool BuildScreenshot(const Args& a, const Context& ctx, Script& out, std::string*)
{
    out.Screenshot(HostPath(ctx, a[0]));
    return true;
}

bool BuildClose(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    if (!a.empty() && a[0] != "menu") {
        *pWhy = "Close takes nothing or \"menu\"";
        return false;
    }
    out.Close(!a.empty());
    return true;
}

bool BuildEnd(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int nCode = 0;
    if (!a.empty() && !Int(a[0], &nCode, pWhy))
        return false;
    out.End(nCode);
    return true;
}

// ---- settings -------------------------------------------------------------------------------------
bool BuildAnswerMessageBox(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int nAnswer = 0;
    bool bFound = false;
    for (const auto& k : kAnswers)
        if (EqualNoCase(a[0], k.pszName)) {
            nAnswer = k.nAnswer;
            bFound = true;
        }
    if (!bFound && !Int(a[0], &nAnswer, pWhy, 0)) {
        *pWhy = "unknown answer \"" + a[0] + "\" (IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO)";
        return false;
    }
    out.Do([=] { QueueMessageBoxAnswer(nAnswer); });
    return true;
}

bool BuildAnswerMenu(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int nCommand;
    if (!Int(a[0], &nCommand, pWhy, 0, 0xFFFF))
        return false;
    out.Do([=] { QueueMenuAnswer((UINT)nCommand); });
    return true;
}

bool BuildScreenSize(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int cx, cy;
    if (!Int(a[0], &cx, pWhy, 1, 16384) || !Int(a[1], &cy, pWhy, 1, 16384))
        return false;
    out.Do([=] { SetScreenSize(cx, cy); });
    return true;
}

bool BuildDiskFreeSpace(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    char ch;
    ULONGLONG ullFree, ullTotal = 0;
    if (!Drive(a[0], &ch, pWhy) || !Bytes(a[1], &ullFree, pWhy) || (a.size() > 2 && !Bytes(a[2], &ullTotal, pWhy)))
        return false;
    out.Do([=] { SetDiskFreeSpace(ch, ullFree, ullTotal); });
    return true;
}

bool BuildDiskFull(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    char ch;
    bool bFull;
    if (!Drive(a[0], &ch, pWhy) || !Flag(a, 1, &bFull, pWhy))
        return false;
    out.Do([=] { SetDiskFull(ch, bFull); });
    return true;
}

bool BuildReadOnlyFolder(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    bool bReadOnly;
    if (!Flag(a, 1, &bReadOnly, pWhy))
        return false;
    std::string path = a[0];
    out.Do([=] { SetReadOnlyFolder(path, bReadOnly); });
    return true;
}

bool BuildRegistryWriteFails(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    Hive hive;
    if (EqualNoCase(a[0], "HKLM") || EqualNoCase(a[0], "HKEY_LOCAL_MACHINE"))
        hive = Hive::LocalMachine;
    else if (EqualNoCase(a[0], "HKCU") || EqualNoCase(a[0], "HKEY_CURRENT_USER"))
        hive = Hive::CurrentUser;
    else {
        *pWhy = "unknown hive \"" + a[0] + "\" (HKLM, HKCU)";
        return false;
    }
    bool bFail;
    if (!Flag(a, 1, &bFail, pWhy))
        return false;
    out.Do([=] { SetRegistryWriteFails(hive, bFail); });
    return true;
}

bool BuildMapDrive(const Args& a, const Context& ctx, Script& out, std::string* pWhy)
{
    static const struct {
        const char* pszName;
        UINT uType;
    } kTypes[] = {{"removable", DRIVE_REMOVABLE}, {"fixed", DRIVE_FIXED}, {"remote", DRIVE_REMOTE},
                  {"cdrom", DRIVE_CDROM}, {"ramdisk", DRIVE_RAMDISK}};
    char ch;
    if (!Drive(a[0], &ch, pWhy))
        return false;
    UINT uType = DRIVE_FIXED;
    if (a.size() > 2) {
        uType = 0;
        for (const auto& t : kTypes)
            if (EqualNoCase(a[2], t.pszName))
                uType = t.uType;
        if (!uType) {
            *pWhy = "unknown drive type \"" + a[2] + "\" (fixed, removable, cdrom, remote, ramdisk)";
            return false;
        }
    }
    std::string folder = HostPath(ctx, a[1]);
    out.Do([=] { MapDrive(ch, folder, uType); });
    return true;
}

bool BuildUnmapDrive(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    char ch;
    if (!Drive(a[0], &ch, pWhy))
        return false;
    if (ch == 'C') {
        *pWhy = "C: cannot be unmapped";
        return false;
    }
    out.Do([=] { UnmapDrive(ch); });
    return true;
}

bool BuildWindowsVersion(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    WindowsVersion v;
    int nMajor, nMinor, nBuild, nPlatform = 2;
    if (!Int(a[0], &nMajor, pWhy, 0) || !Int(a[1], &nMinor, pWhy, 0) || !Int(a[2], &nBuild, pWhy, 0) ||
        (a.size() > 3 && !Int(a[3], &nPlatform, pWhy, 0, 2)))
        return false;
    v.dwMajor = (DWORD)nMajor;
    v.dwMinor = (DWORD)nMinor;
    v.dwBuild = (DWORD)nBuild;
    v.dwPlatformId = (DWORD)nPlatform;
    v.csdVersion = a.size() > 4 ? a[4] : "";
    if (v.csdVersion.size() > 127) {
        *pWhy = "the service pack text is longer than 127 characters";
        return false;
    }
    out.Do([=] { SetWindowsVersion(v); });
    return true;
}

bool BuildSystemLangID(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int nLang;
    if (!Int(a[0], &nLang, pWhy, 0, 0xFFFF))
        return false;
    out.Do([=] { SetSystemLangID((LANGID)nLang); });
    return true;
}

bool BuildModuleFileName(const Args& a, const Context&, Script& out, std::string*)
{
    std::string strPath = a[0];
    out.Do([=] { SetModuleFileName(strPath); });
    return true;
}

bool BuildSpecialFolder(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int nCsidl;
    if (!Int(a[0], &nCsidl, pWhy, 0, 0xFF))
        return false;
    std::string strPath = a[1];
    out.Do([=] { SetSpecialFolder(nCsidl, strPath); });
    return true;
}

bool BuildCommandLine(const Args& a, const Context&, Script& out, std::string*)
{
    std::string strLine = a[0];
    out.Do([=] { SetCommandLine(strLine); });
    return true;
}

bool BuildVirtualClock(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    bool bVirtual;
    if (!Flag(a, 0, &bVirtual, pWhy))
        return false;
    out.Do([=] { UseVirtualClock(bVirtual); });
    return true;
}

// AddPrinter name [dpi] [paper] [color|mono] [margin-mm]; paper A4, A5, Letter, Legal or WxH in mm.
bool BuildAddPrinter(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    static const struct {
        const char* pszName;
        int cx, cy;
    } kPapers[] = {{"A4", 2100, 2970}, {"A5", 1480, 2100}, {"Letter", 2159, 2794}, {"Legal", 2159, 3556}};
    PrinterSetup p;
    p.name = a[0];
    if (p.name.empty()) {
        *pWhy = "a printer needs a name";
        return false;
    }
    if (a.size() > 1) {
        if (!Int(a[1], &p.nDpiX, pWhy, 50, 2400))
            return false;
        p.nDpiY = p.nDpiX;
    }
    if (a.size() > 2) {
        bool bKnown = false;
        for (const auto& k : kPapers)
            if (EqualNoCase(a[2], k.pszName))
                p.nPaperWidth = k.cx, p.nPaperHeight = k.cy, bKnown = true;
        int cx, cy;
        char chX, chEnd;
        if (!bKnown && std::sscanf(a[2].c_str(), "%d%c%d%c", &cx, &chX, &cy, &chEnd) == 3 && (chX == 'x' || chX == 'X') &&
            cx >= 10 && cy >= 10 && cx <= 2000 && cy <= 2000)
            p.nPaperWidth = cx * 10, p.nPaperHeight = cy * 10, bKnown = true;
        if (!bKnown) {
            *pWhy = "unknown paper \"" + a[2] + "\" (A4, A5, Letter, Legal or WxH in mm)";
            return false;
        }
    }
    if (a.size() > 3) {
        if (!EqualNoCase(a[3], "color") && !EqualNoCase(a[3], "mono")) {
            *pWhy = "\"" + a[3] + "\" is neither color nor mono";
            return false;
        }
        p.bColor = EqualNoCase(a[3], "color");
    }
    int nMargin = 0;
    if (a.size() > 4 && !Int(a[4], &nMargin, pWhy, 0, 50))
        return false;
    p.nMargin = nMargin * 10;
    out.Do([=] { AddPrinter(p); });
    return true;
}

bool BuildRemovePrinter(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    std::string name = a[0];
    if (EqualNoCase(name, "all"))
        out.Do([] { RemoveAllPrinters(); });
    else
        out.Do([=] { RemovePrinter(name); });
    return true;
}

bool BuildDefaultPrinter(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    std::string name = EqualNoCase(a[0], "none") ? std::string() : a[0];
    out.Do([=] {
        if (!SetDefaultPrinter(name))
            FailRun(("SetDefaultPrinter: no printer named \"" + name + "\"").c_str());
    });
    return true;
}

bool BuildStartDocFails(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    bool bFail;
    if (!Flag(a, 0, &bFail, pWhy))
        return false;
    out.Do([=] { SetStartDocFails(bFail); });
    return true;
}

// QueuePrintDialogAnswer OK|Cancel [printer|default] [from to] [copies]
bool BuildAnswerPrintDialog(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    PrintDialogAnswer answer;
    if (EqualNoCase(a[0], "Cancel"))
        answer.bOk = false;
    else if (!EqualNoCase(a[0], "OK")) {
        *pWhy = "unknown answer \"" + a[0] + "\" (OK, Cancel)";
        return false;
    }
    if (a.size() > 1 && !EqualNoCase(a[1], "default"))
        answer.printer = a[1];
    if (a.size() == 3) {
        *pWhy = "a page range needs its first and its last page";
        return false;
    }
    if (a.size() > 3 && (!Int(a[2], &answer.nFromPage, pWhy, 1) || !Int(a[3], &answer.nToPage, pWhy, 1)))
        return false;
    if (a.size() > 4 && !Int(a[4], &answer.nCopies, pWhy, 1))
        return false;
    out.Do([=] { QueuePrintDialogAnswer(answer); });
    return true;
}

bool BuildStartPageFails(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int nPage;
    if (!Int(a[0], &nPage, pWhy, 0))
        return false;
    out.Do([=] { SetStartPageFails(nPage); });
    return true;
}

bool BuildEndPageFails(const Args& a, const Context&, Script& out, std::string* pWhy)
{
    int nPage;
    if (!Int(a[0], &nPage, pWhy, 0))
        return false;
    out.Do([=] { SetEndPageFails(nPage); });
    return true;
}

bool BuildSpoolFolder(const Args& a, const Context& ctx, Script& out, std::string* pWhy)
{
    std::string folder = HostPath(ctx, a[0]);
    out.Do([=] { SetSpoolFolder(folder); });
    return true;
}

// Every name a line may start with, and what it takes ("[...]" may be left out).
const struct Verb {
    const char* pszName;
    const char* pszArgs;
    bool bStep;
    Build build;
    // The rest of the line is one argument, as it stands: quotes and all.
    bool bWholeLine = false;
} kVerbs[] = {
    {"Click", "x y [button]", true, BuildClick},
    {"MouseDown", "x y [button]", true, BuildMouseDown},
    {"MouseUp", "x y [button]", true, BuildMouseUp},
    {"MouseMove", "x y", true, BuildMouseMove},
    {"Wheel", "x y delta", true, BuildWheel},
    {"Key", "key", true, BuildKey},
    {"KeyDown", "key", true, BuildKeyDown},
    {"KeyUp", "key", true, BuildKeyUp},
    {"Type", "text", true, BuildType},
    {"Advance", "ms", true, BuildAdvance},
    {"Wait", "ms", true, BuildWait},
    {"Screenshot", "png-path", true, BuildScreenshot},
    {"Close", "[menu]", true, BuildClose},
    {"End", "[exit-code]", true, BuildEnd},
    {"QueueMessageBoxAnswer", "answer", false, BuildAnswerMessageBox},
    {"QueueMenuAnswer", "command-id", false, BuildAnswerMenu},
    {"SetScreenSize", "width height", false, BuildScreenSize},
    {"SetDiskFreeSpace", "drive free-bytes [total-bytes]", false, BuildDiskFreeSpace},
    {"SetDiskFull", "drive [1|0]", false, BuildDiskFull},
    {"SetReadOnlyFolder", "windows-path [1|0]", false, BuildReadOnlyFolder},
    {"SetRegistryWriteFails", "HKLM|HKCU [1|0]", false, BuildRegistryWriteFails},
    {"MapDrive", "drive host-folder [type]", false, BuildMapDrive},
    {"UnmapDrive", "drive", false, BuildUnmapDrive},
    {"SetWindowsVersion", "major minor build [platform-id] [service-pack]", false, BuildWindowsVersion},
    {"SetSystemLangID", "langid", false, BuildSystemLangID},
    {"SetModuleFileName", "windows-path", false, BuildModuleFileName},
    {"SetSpecialFolder", "csidl windows-path", false, BuildSpecialFolder},
    {"SetCommandLine", "text", false, BuildCommandLine, true},
    {"UseVirtualClock", "[1|0]", false, BuildVirtualClock},
    {"AddPrinter", "name [dpi] [paper] [color|mono] [margin-mm]", false, BuildAddPrinter},
    {"RemovePrinter", "name|all", false, BuildRemovePrinter},
    {"SetDefaultPrinter", "name|none", false, BuildDefaultPrinter},
    {"SetStartDocFails", "[1|0]", false, BuildStartDocFails},
    {"SetStartPageFails", "page", false, BuildStartPageFails},
    {"SetEndPageFails", "page", false, BuildEndPageFails},
    {"SetSpoolFolder", "host-folder", false, BuildSpoolFolder},
    {"QueuePrintDialogAnswer", "answer [printer] [from] [to] [copies]", false, BuildAnswerPrintDialog},
};

const Verb* FindVerb(const std::string& strName)
{
    for (const Verb& v : kVerbs)
        if (EqualNoCase(strName, v.pszName))
            return &v;
    return nullptr;
}

void CountArgs(const char* pszArgs, size_t* pMin, size_t* pMax)
{
    *pMin = *pMax = 0;
    std::istringstream in(pszArgs);
    std::string word;
    while (in >> word) {
        ++*pMax;
        if (word[0] != '[')
            ++*pMin;
    }
}

// Words separated by blanks; "..." holds blanks, and "" inside it is one quote. Backslashes are
// plain characters, for Windows paths.
bool SplitWords(const std::string& line, Args* pOut, std::string* pWhy)
{
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            i++;
        if (i == line.size())
            return true;
        std::string word;
        if (line[i] == '"') {
            for (i++;; i++) {
                if (i == line.size()) {
                    *pWhy = "a quote is not closed";
                    return false;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"')
                        i++;
                    else
                        break;
                }
                word += line[i];
            }
            i++;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                *pWhy = "no blank after a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        pOut->push_back(word);
    }
}

// The lines of a file or of ZELK_SETTINGS, numbered from 1.
bool ReadLines(const std::vector<std::string>& lines, const std::string& strName, const Context& ctx,
               bool bSettingsOnly, ScriptFile* pOut, std::string* pError)
{
    *pOut = ScriptFile();
    int nRealClockLine = 0;
    for (size_t n = 0; n < lines.size(); n++) {
        std::string why;
        Args words;
        auto fail = [&](const std::string& strWhy) {
            *pError = strName + ":" + std::to_string(n + 1) + ": " + strWhy;
            return false;
        };
        // A comment is skipped before it is split: its quotes need not pair.
        const std::string& line = lines[n];
        size_t nStart = line.find_first_not_of(kBlanks);
        if (nStart == std::string::npos || line[nStart] == '#')
            continue;
        // A verb that takes its line whole is known by its first word before the line is split.
        size_t nNameEnd = std::min(line.find_first_of(kBlanks, nStart), line.size());
        const Verb* pVerb = FindVerb(line.substr(nStart, nNameEnd - nStart));
        Args args;
        if (pVerb && pVerb->bWholeLine) {
            size_t b = line.find_first_not_of(kBlanks, nNameEnd), e = line.find_last_not_of(kBlanks);
            if (b != std::string::npos)
                args.push_back(line.substr(b, e + 1 - b));
        } else {
            if (!SplitWords(line, &words, &why))
                return fail(why);
            if (!(pVerb = FindVerb(words[0])))
                return fail("unknown step or setting \"" + words[0] + "\"");
            args.assign(words.begin() + 1, words.end());
        }
        if (pVerb->bStep && bSettingsOnly)
            return fail(std::string(pVerb->pszName) + " is a step; only settings go here");
        size_t nMin, nMax;
        CountArgs(pVerb->pszArgs, &nMin, &nMax);
        if (args.size() < nMin || args.size() > nMax)
            return fail(std::string("expected ") + pVerb->pszName + " " + pVerb->pszArgs);
        Script one;
        if (!pVerb->build(args, ctx, one, &why))
            return fail(std::string(pVerb->pszName) + ": " + why);
        if (pVerb->build == BuildVirtualClock && !(args.empty() || args[0] == "1"))
            nRealClockLine = (int)n + 1;
        pOut->nLastLine = (int)n + 1;
        if (pVerb->bStep)
            pOut->bHasSteps = true;
        if (!pOut->bHasSteps) {
            pOut->startSettings.push_back(std::move(one.m_steps[0].fn));
            continue;
        }
        for (Script::Step& step : one.m_steps)
            pOut->script.m_steps.push_back(std::move(step));
    }
    if (pOut->bHasSteps && nRealClockLine) {
        *pError = strName + ":" + std::to_string(nRealClockLine) + ": steps run on the virtual clock; "
                  "a script with steps cannot use the real one";
        return false;
    }
    return true;
}

std::vector<std::string> SplitLines(const std::string& text, bool bSemicolons)
{
    std::vector<std::string> lines(1);
    bool bQuoted = false, bBlankSoFar = true, bComment = false;
    for (char ch : text) {
        if (ch == '\n' || (bSemicolons && ch == ';' && !bQuoted)) {
            lines.emplace_back();
            bQuoted = bComment = false;
            bBlankSoFar = true;
            continue;
        }
        lines.back() += ch;
        // The quotes of a comment pair with nothing.
        if (bBlankSoFar && !std::strchr(kBlanks, ch)) {
            bBlankSoFar = false;
            bComment = ch == '#';
        }
        if (ch == '"' && !bComment)
            bQuoted = !bQuoted;
    }
    return lines;
}

[[noreturn]] void FailStart(const std::string& strWhy)
{
    std::fprintf(stderr, "zelk: %s\n", strWhy.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

} // namespace

bool ReadScriptFile(const std::string& strText, const std::string& strName,
                    const std::string& strBaseFolder, ScriptFile* pOut, std::string* pError)
{
    Context ctx;
    ctx.base = strBaseFolder.empty() ? "." : strBaseFolder;
    return ReadLines(SplitLines(strText, false), strName, ctx, false, pOut, pError);
}

void StartFromEnvironment()
{
    static bool bDone = false;
    if (bDone)
        return;
    bDone = true;
    std::string error;
    if (const char* psz = std::getenv("ZELK_SETTINGS")) {
        Context ctx;
        std::error_code ec;
        ctx.base = std::filesystem::current_path(ec).string();
        ScriptFile settings;
        if (!ReadLines(SplitLines(psz, true), "ZELK_SETTINGS", ctx, true, &settings, &error))
            FailStart(error);
        for (auto& fn : settings.startSettings)
            fn();
    }
    const char* pszScript = std::getenv("ZELK_SCRIPT");
    if (!pszScript || !*pszScript)
        return;
    std::ifstream in(pszScript, std::ios::binary);
    std::stringstream text;
    if (in.is_open())
        text << in.rdbuf();
    if (!in.is_open() || in.bad() || std::filesystem::is_directory(pszScript))
        FailStart(std::string("cannot read the script ") + pszScript);
    std::error_code ec;
    std::filesystem::path base = std::filesystem::absolute(pszScript, ec).parent_path();
    ScriptFile file;
    if (!ReadScriptFile(text.str(), pszScript, base.string(), &file, &error))
        FailStart(error);
    for (auto& fn : file.startSettings)
        fn();
    if (file.bHasSteps) {
        file.script.m_strSource = std::string("the script ") + pszScript + " has no step after line " +
                                  std::to_string(file.nLastLine);
        StartScript(std::move(file.script));
    }
}

} // namespace host

// Every program that links the host runs this before main; the build keeps this object linked
// (--undefined=zelk_host_start_up) even in programs that call nothing else of it.
extern "C" {
extern int zelk_host_start_up;
int zelk_host_start_up = (host::StartFromEnvironment(), 1);
}

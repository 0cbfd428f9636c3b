// host_system.h - facts about the emulated machine that programs read: the command line, the
// program's own path, the Windows version, the system language and the ANSI code page.
#pragma once
#include <windef.h>

#include <string>

namespace host {

// The raw command line, byte for byte, as GetCommandLineA returns it. Default: the environment
// variable ZELK_CMDLINE when set, otherwise the module file name in quotes followed by the host
// arguments (quoted where they hold spaces).
void SetCommandLine(const std::string& line);
std::string CommandLine();

// The program's Windows path, e.g. "C:\Setup\Setup.exe". Default: the host executable's path
// seen through drive Z:.
void SetModuleFileName(const std::string& windowsPath);
std::string ModuleFileName();

struct WindowsVersion {
    DWORD dwMajor = 5;
    DWORD dwMinor = 1;
    DWORD dwBuild = 2600;
    DWORD dwPlatformId = 2;   // VER_PLATFORM_WIN32_NT
    std::string csdVersion = "Service Pack 3";
};
void SetWindowsVersion(const WindowsVersion& version);
WindowsVersion GetWindowsVersion();

void SetSystemLangID(LANGID langId);     // default 0x0409 (English, United States)
LANGID SystemLangID();
void SetAnsiCodePage(UINT nCodePage);    // default 1256
UINT AnsiCodePage();

// Puts every setting of this header back to its default.
void ResetSystemFacts();

} // namespace host

// setupengine - a stand-in for the install engine that starts the installer: it lays out an
// emulated machine, writes the installer's program folder, starts a program there with a raw
// command line (and a script), and afterwards prints what the installer handed back: the
// engine's two registry keys (the answers and the removal choice) and the installer's profile.
//
//   zelk_setup_engine --root <folder> [options] [-- program arguments]
//     --program <path>        the program to start (default: the installer of this build)
//     --cmdline <text>        its raw command line (default "C:\Setup\Setup.exe""2""1")
//     --script <file>         a script of steps and settings for it (ZELK_SCRIPT)
//     --maintenance <type>,<tools>,<install path>,<tools path>
//                             writes the profile's "Setup\Install" section, as after an
//                             installation
//     --free <drive>=<bytes>  free space the drive reports
//     --read-only <path>      a folder where nothing can be created
//     --registry-fails        writes to HKEY_LOCAL_MACHINE fail
//     --screen <w>x<h>        the screen size
//     --drive <letter>=<host folder>[,<type>]   one more drive (type fixed, removable, cdrom ...)
//     --data <folder>         a folder whose Er*.cdf files go into the program folder
//                             (default: the fonts and installer data of this build)
//     --group <name>          one more Start-menu group of the user's, named in UTF-8
//     --folder <path>         one more folder, C:\<path> (UTF-8, backslashes between names)
//
// String values are printed in UTF-8, read wide, as a Windows engine reading them wide gets
// them: a name the ANSI code page cannot hold comes whole.
//
// The machine: C:\Program Files, C:\WINDOWS, the user's and all users' Start-menu Programs
// folders with a few groups of shortcut files, and C:\Setup\ with the data files. The program
// believes it is C:\Setup\Setup.exe.
#include <windows.h>

#include <host.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char kModule[] = "C:\\Setup\\Setup.exe";
const char kProfile[] = "c/WINDOWS/Setup.INI";
const char kEngineKey[] = "Software\\Zelk\\Pirod Setup\\Setup\\Install";
const char kRemovalKey[] = "Software\\Zelk\\Pirod Setup\\Setup\\UnInstall";

struct Options {
    std::string strRoot, strProgram = ZELK_DEFAULT_INSTALLER, strCmdLine, strScript, strMaintenance;
    std::vector<std::string> aSettings, aData, aArgs, aGroups, aFolders;
};

// A word of a settings line: quoted, with quotes doubled.
std::string Quoted(const std::string& str)
{
    std::string out = "\"";
    for (char ch : str)
        out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return out + "\"";
}

bool Split(const std::string& str, char ch, std::string* pLeft, std::string* pRight)
{
    size_t i = str.find(ch);
    if (i == std::string::npos)
        return false;
    *pLeft = str.substr(0, i);
    *pRight = str.substr(i + 1);
    return true;
}

int Usage(const std::string& strWhy)
{
    std::cerr << "zelk_setup_engine: " << strWhy << "\n"
              << "usage: zelk_setup_engine --root <folder> [--program <path>] [--cmdline <text>]\n"
                 "       [--script <file>] [--maintenance <type>,<tools>,<path>,<tools path>]\n"
                 "       [--free <drive>=<bytes>] [--read-only <path>] [--registry-fails]\n"
                 "       [--screen <w>x<h>] [--drive <letter>=<folder>[,<type>]] [--data <folder>]\n"
                 "       [--group <name>] [--folder <path>]\n"
                 "       [-- program arguments]\n";
    return 2;
}

bool ParseOptions(int argc, char** argv, Options* p, std::string* pWhy)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            p->aArgs.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--registry-fails") {
            p->aSettings.push_back("SetRegistryWriteFails HKLM");
            continue;
        }
        if (i + 1 >= argc) {
            *pWhy = a + " needs a value";
            return false;
        }
        std::string v = argv[++i], l, r;
        if (a == "--root")
            p->strRoot = v;
        else if (a == "--program")
            p->strProgram = v;
        else if (a == "--cmdline")
            p->strCmdLine = v;
        else if (a == "--script")
            p->strScript = fs::absolute(v).string();
        else if (a == "--maintenance")
            p->strMaintenance = v;
        else if (a == "--data")
            p->aData.push_back(v);
        else if (a == "--group")
            p->aGroups.push_back(v);
        else if (a == "--folder")
            p->aFolders.push_back(v);
        else if (a == "--read-only")
            p->aSettings.push_back("SetReadOnlyFolder " + Quoted(v));
        else if (a == "--free" && Split(v, '=', &l, &r))
            p->aSettings.push_back("SetDiskFreeSpace " + l + " " + r);
        else if (a == "--screen" && Split(v, 'x', &l, &r))
            p->aSettings.push_back("SetScreenSize " + l + " " + r);
        else if (a == "--drive" && Split(v, '=', &l, &r)) {
            std::string strFolder = r, strType;
            Split(r, ',', &strFolder, &strType);
            p->aSettings.push_back("MapDrive " + l + " " + Quoted(fs::absolute(strFolder).string()) + " " + strType);
        } else {
            *pWhy = "cannot read " + a + " " + v;
            return false;
        }
    }
    if (p->strRoot.empty()) {
        *pWhy = "--root is needed";
        return false;
    }
    if (p->strCmdLine.empty())
        p->strCmdLine = std::string("\"") + kModule + "\"\"2\"\"1\"";
    if (p->aData.empty())
        p->aData = {ZELK_DEFAULT_FONTS, ZELK_DEFAULT_SETUP_DATA};
    return true;
}

// The Start-menu groups: (group, shortcut files) for the user and for all users. "Zelk" is in
// both, so a program-group list has to show it once.
const struct Group {
    bool bAllUsers;
    const char* pszGroup;
    const char* apszShortcuts[3];
} kGroups[] = {
    {false, "Accessories", {"Calculator.lnk", "Notepad.lnk", "Paint.lnk"}},
    {false, "Games", {"Solitaire.lnk", "Minesweeper.lnk", nullptr}},
    {false, "Zelk", {"Zelk Reader.lnk", nullptr, nullptr}},
    {true, "Accessories", {"Address Book.lnk", nullptr, nullptr}},
    {true, "Administrative Tools", {"Computer Management.lnk", "Services.lnk", nullptr}},
    {true, "Zelk", {"Zelk Tools.lnk", nullptr, nullptr}},
};

bool LayOut(const Options& o, std::string* pWhy)
{
    const fs::path c = fs::path(o.strRoot) / "c";
    std::error_code ec;
    for (const char* pszFolder : {"Program Files", "WINDOWS", "Setup", "TEMP"})
        fs::create_directories(c / pszFolder, ec);
    for (const Group& g : kGroups) {
        fs::path folder = c / "WINDOWS" / (g.bAllUsers ? "All Users/Start Menu/Programs" : "Start Menu/Programs") / g.pszGroup;
        fs::create_directories(folder, ec);
        for (const char* psz : g.apszShortcuts)
            if (psz)
                std::ofstream(folder / psz, std::ios::binary) << "[InternetShortcut]\r\n";
    }
    for (const std::string& strGroup : o.aGroups)
        fs::create_directories(c / "WINDOWS/Start Menu/Programs" / strGroup, ec);
    // The disk keeps names in UTF-8, as the host does.
    for (std::string strFolder : o.aFolders) {
        for (char& ch : strFolder)
            if (ch == '\\')
                ch = '/';
        fs::create_directories(c / strFolder, ec);
    }
    // A plain file directly in the Programs folder is no group.
    std::ofstream(c / "WINDOWS/Start Menu/Programs/Internet Explorer.lnk", std::ios::binary) << "\r\n";

    int nCopied = 0;
    for (const std::string& strFolder : o.aData)
        for (const auto& e : fs::directory_iterator(strFolder, ec)) {
            std::string name = e.path().filename().string();
            if (name.size() == 11 && name.compare(0, 2, "Er") == 0 && name.compare(7, 4, ".cdf") == 0) {
                fs::copy_file(e.path(), c / "Setup" / name, fs::copy_options::overwrite_existing, ec);
                if (ec) {
                    *pWhy = "cannot copy " + e.path().string() + ": " + ec.message();
                    return false;
                }
                ++nCopied;
            }
        }
    if (!nCopied) {
        *pWhy = "no data files (Er*.cdf) in the data folders";
        return false;
    }

    if (!o.strMaintenance.empty()) {
        std::vector<std::string> f;
        std::istringstream in(o.strMaintenance);
        for (std::string s; std::getline(in, s, ',');)
            f.push_back(s);
        if (f.size() != 4) {
            *pWhy = "--maintenance takes four values";
            return false;
        }
        std::ofstream ini(c / "WINDOWS/Setup.INI", std::ios::binary);
        ini << "[Setup\\Install]\r\nSetupType=" << f[0] << "\r\nTools=" << f[1] << "\r\nInstallPath=" << f[2]
            << "\r\nToolsInstallPath=" << f[3] << "\r\n";
    }
    return true;
}

int Start(const Options& o)
{
    std::string strSettings = std::string("SetModuleFileName ") + kModule;
    for (const std::string& s : o.aSettings)
        strSettings += "\n" + s;
    std::vector<std::string> env;
    for (char** pp = environ; *pp; ++pp) {
        std::string e = *pp;
        for (const char* pszOurs : {"ZELK_ROOT=", "ZELK_CMDLINE=", "ZELK_SETTINGS=", "ZELK_SCRIPT="})
            if (e.compare(0, strlen(pszOurs), pszOurs) == 0)
                e.clear();
        if (!e.empty())
            env.push_back(e);
    }
    env.push_back("ZELK_ROOT=" + fs::absolute(o.strRoot).string());
    env.push_back("ZELK_CMDLINE=" + o.strCmdLine);
    env.push_back("ZELK_SETTINGS=" + strSettings);
    if (!o.strScript.empty())
        env.push_back("ZELK_SCRIPT=" + o.strScript);
    std::vector<char*> envp, argvp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<std::string> args = {o.strProgram};
    args.insert(args.end(), o.aArgs.begin(), o.aArgs.end());
    for (std::string& a : args)
        argvp.push_back(&a[0]);
    argvp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, o.strProgram.c_str(), nullptr, nullptr, argvp.data(), envp.data()) != 0) {
        std::cerr << "zelk_setup_engine: cannot start " << o.strProgram << "\n";
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A string value read wide, in UTF-8.
std::string WideString(HKEY hk, const char* pszName)
{
    std::u16string name = host::WideOfAnsi(pszName), text(4096, u'\0');
    DWORD cb = (DWORD)(text.size() * sizeof(char16_t)), dwType = 0;
    if (RegQueryValueExW(hk, (LPCWSTR)name.c_str(), NULL, &dwType, (LPBYTE)&text[0], &cb) != ERROR_SUCCESS)
        return "";
    text.resize(cb / sizeof(char16_t));
    return host::Utf8OfWide(text);
}

// A key as the engine reads it: one value a line, "name REG_SZ "text"" or "name REG_DWORD n".
void PrintEngineKey(const char* pszKey)
{
    std::cout << "[HKEY_LOCAL_MACHINE\\" << pszKey << "]\n";
    HKEY hk;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, pszKey, 0, KEY_READ, &hk) != ERROR_SUCCESS) {
        std::cout << "(no key)\n";
        return;
    }
    for (DWORD i = 0;; ++i) {
        char achName[256];
        BYTE abData[4096];
        DWORD cchName = sizeof(achName), cbData = sizeof(abData), dwType = 0;
        if (RegEnumValueA(hk, i, achName, &cchName, NULL, &dwType, abData, &cbData) != ERROR_SUCCESS)
            break;
        if (dwType == REG_DWORD && cbData == 4)
            std::cout << achName << " REG_DWORD " << (abData[0] | abData[1] << 8 | abData[2] << 16 | DWORD(abData[3]) << 24)
                      << "\n";
        else if (dwType == REG_SZ)
            std::cout << achName << " REG_SZ \"" << WideString(hk, achName) << "\"\n";
        else
            std::cout << achName << " type " << dwType << ", " << cbData << " bytes\n";
    }
    RegCloseKey(hk);
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string strWhy;
    if (!ParseOptions(argc, argv, &o, &strWhy))
        return Usage(strWhy);
    if (!LayOut(o, &strWhy)) {
        std::cerr << "zelk_setup_engine: " << strWhy << "\n";
        return 1;
    }
    int nExit = Start(o);
    std::cout << "exit " << nExit << "\n";
    host::SetRoot(fs::absolute(o.strRoot).string());
    PrintEngineKey(kEngineKey);
    PrintEngineKey(kRemovalKey);
    std::ifstream ini(fs::path(o.strRoot) / kProfile, std::ios::binary);
    std::cout << "[profile C:\\WINDOWS\\Setup.INI]\n";
    if (ini)
        for (std::string line; std::getline(ini, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::cout << line << "\n";
        }
    else
        std::cout << "(no file)\n";
    return nExit < 0 ? 1 : 0;
}

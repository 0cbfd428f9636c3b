// Loads, changes and saves a picture under the name it was loaded from, in every format that
// writes, and reads the file back: prints "case FORMAT ok" or what went wrong, and exits 1 on any
// failure; and saves over a file marked read-only and over a folder, which must be refused, and
// beside files of the user's named as side files once were, which must stay. Built for Windows by
// tests/wine/images.sh and run under Wine, where a file that has a mapped view cannot be
// replaced, and whose move replaces a read-only file and whose replace a folder. Not a .cpp:
// every .cpp under tests/ is taken into a test program.
#include <windows.h>

#include "raster.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>

namespace {

struct Format {
    const char* pszName;
    DWORD dwType;
    WORD wBpp;
    int nTolerance;   // summed over red, green and blue
};

const Format kFormats[] = {
    {"bmp24", ImageTypeBmp, 24, 0}, {"bmp8", ImageTypeBmp, 8, 0},   {"gif", ImageTypeGif, 8, 0},
    {"jpeg", ImageTypeJpg, 24, 48}, {"png", ImageTypePng, 24, 0},   {"ico", ImageTypeIco, 24, 0},
    {"tiff", ImageTypeTif, 24, 6},  {"tga", ImageTypeTga, 24, 0},   {"pcx", ImageTypePcx, 24, 0},
    {"wbmp", ImageTypeWbmp, 1, 0},  {"jp2", ImageTypeJp2, 24, 0},   {"jpc", ImageTypeJpc, 24, 0},
    {"pgx", ImageTypePgx, 8, 0},    {"pnm", ImageTypePnm, 24, 0},   {"ras", ImageTypeRas, 24, 0},
};

int Distance(RGBQUAD a, RGBQUAD b)
{
    return abs(a.rgbRed - b.rgbRed) + abs(a.rgbGreen - b.rgbGreen) + abs(a.rgbBlue - b.rgbBlue);
}

// Empty when the picture went through load, change, save in place and load again unchanged.
const char* Run(const Format& f, const char* pszPath)
{
    CRaster made(32, 32, f.wBpp, f.dwType);
    if (f.wBpp == 8)
        made.SetGrayPalette();
    made.Clear(f.wBpp == 24 ? 0x30 : 0);
    if (!made.Save(pszPath, f.dwType))
        return "the first save failed";
    CRaster image;
    if (!image.Load(pszPath, f.dwType))
        return "the first load failed";
    RGBQUAD before = image.GetPixelColor(0, 0, false);
    if (f.wBpp == 24) {
        RGBQUAD white = {250, 250, 250, 0};
        image.SetPixelColor(5, 7, white);
    } else {
        image.SetPixelIndex(5, 7, f.wBpp == 1 ? 1 : 255);
    }
    RGBQUAD changed = image.GetPixelColor(5, 7, false);
    if (!image.Save(pszPath, f.dwType))
        return "the save over its own file failed";
    CRaster again;
    if (!again.Load(pszPath, f.dwType))
        return "the file saved does not load";
    if (again.GetWidth() != 32 || again.GetHeight() != 32)
        return "the file saved has another size";
    if (Distance(again.GetPixelColor(5, 7, false), changed) > f.nTolerance ||
        Distance(again.GetPixelColor(0, 0, false), before) > f.nTolerance)
        return "the file saved has other pixels";
    return "";
}

// The bytes of a file; empty when it cannot be read.
std::string FileBytes(const char* pszPath)
{
    std::string bytes;
    if (FILE* f = fopen(pszPath, "rb")) {
        char ach[4096];
        for (size_t n; (n = fread(ach, 1, sizeof ach, f)) > 0;)
            bytes.append(ach, n);
        fclose(f);
    }
    return bytes;
}

// Whether a save of pszPath left a file of its own beside it ("<name>$" and eight digits).
bool SideFileLeft(const char* pszPath)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((std::string(pszPath) + "$????????").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

// A file marked read-only is not replaced: the save answers access denied and leaves the file
// and nothing beside it.
const char* ReadOnly(const char* pszPath)
{
    CRaster old(16, 16, 24, ImageTypeBmp);
    old.Clear(0x30);
    if (!old.Save(pszPath, ImageTypeBmp) || !SetFileAttributesA(pszPath, FILE_ATTRIBUTE_READONLY))
        return "the read-only file could not be made";
    const std::string before = FileBytes(pszPath);
    CRaster image(16, 16, 24, ImageTypeBmp);
    image.Clear(0x90);
    bool saved = image.Save(pszPath, ImageTypeBmp);
    DWORD error = GetLastError();
    SetFileAttributesA(pszPath, FILE_ATTRIBUTE_NORMAL);
    if (saved)
        return "the read-only file was replaced";
    if (error != ERROR_ACCESS_DENIED)
        return "the refusal is not access denied";
    if (FileBytes(pszPath) != before)
        return "the read-only file changed";
    return SideFileLeft(pszPath) ? "the file written beside it was left" : "";
}

// A folder at the name is not replaced: access denied, the folder stays.
const char* Folder(const char* pszPath)
{
    if (!CreateDirectoryA(pszPath, NULL))
        return "the folder could not be made";
    CRaster image(16, 16, 24, ImageTypeBmp);
    bool saved = image.Save(pszPath, ImageTypeBmp);
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesA(pszPath);
    bool left = SideFileLeft(pszPath);
    RemoveDirectoryA(pszPath);
    if (saved)
        return "the folder was replaced";
    if (error != ERROR_ACCESS_DENIED)
        return "the refusal is not access denied";
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "the folder is gone";
    return left ? "the file written beside it was left" : "";
}

// Files of the user's named as side files once were stay as they are, and the save leaves no
// file of its own.
const char* UsersFiles(const char* pszPath)
{
    const char* const apszSuffix[] = {"$", ".tmp2024"};
    for (const char* pszSuffix : apszSuffix)
        if (FILE* f = fopen((std::string(pszPath) + pszSuffix).c_str(), "wb")) {
            fputs(pszSuffix, f);
            fclose(f);
        }
    CRaster image(16, 16, 24, ImageTypeBmp);
    bool saved = image.Save(pszPath, ImageTypeBmp) && image.Save(pszPath, ImageTypeBmp);
    bool kept = true;
    for (const char* pszSuffix : apszSuffix) {
        std::string name = std::string(pszPath) + pszSuffix;
        kept = kept && FileBytes(name.c_str()) == pszSuffix;
        DeleteFileA(name.c_str());
    }
    bool left = SideFileLeft(pszPath);
    DeleteFileA(pszPath);
    if (!saved)
        return "the save failed";
    if (!kept)
        return "a file of the user's changed";
    return left ? "the file written beside it was left" : "";
}

} // namespace

int main()
{
    int nFailed = 0;
    for (const Format& f : kFormats) {
        char szPath[MAX_PATH];
        snprintf(szPath, sizeof szPath, "held-%s.img", f.pszName);
        const char* pszFault = Run(f, szPath);
        printf("case %s %s\n", f.pszName, *pszFault ? pszFault : "ok");
        nFailed += *pszFault != 0;
        DeleteFileA(szPath);
    }
    const char* pszFault = ReadOnly("held-read-only.bmp");
    printf("case read-only %s\n", *pszFault ? pszFault : "ok");
    nFailed += *pszFault != 0;
    DeleteFileA("held-read-only.bmp");
    pszFault = Folder("held-folder.bmp");
    printf("case folder %s\n", *pszFault ? pszFault : "ok");
    nFailed += *pszFault != 0;
    pszFault = UsersFiles("held-users.bmp");
    printf("case users-files %s\n", *pszFault ? pszFault : "ok");
    nFailed += *pszFault != 0;
    return nFailed ? 1 : 0;
}

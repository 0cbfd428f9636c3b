// The fuzzing entry points. Inputs that need a file are written under one temporary root made
// for the process; every entry point leaves no state behind that the next input could see.
#include "fuzz_targets.h"

#include <windows.h>
#include <host.h>
#include <host_files.h>
#include <host_registry.h>

#include "ccconvrt.h"
#include "ccfsm.h"
#include "raster.h"
#include "font/fnt_file.h"

#include <fstream>
#include <memory>
#include <string.h>

namespace fuzz {

// The root is made on the first call and never deleted, so its destructor does not run at exit and
// the reference stays valid for the whole process. Some entry points call this only to have the
// root in place before they touch the host.
host::TemporaryRoot& Root()
{
    static host::TemporaryRoot* s_pRoot = new host::TemporaryRoot;
    return *s_pRoot;
}

std::string PutFile(const char* pszName, const uint8_t* pData, size_t nSize)
{
    // Truncation keeps the tail of a longer earlier input out of a shorter one. The stream is a
    // temporary, closed at the end of this statement, so the file is complete before its path is
    // handed out.
    std::ofstream(Root().Path() + "/c/" + pszName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pData), std::streamsize(nSize));
    return std::string("C:\\") + pszName;
}

// Failed decodes may report through message boxes and debug output: keep none of it.
void ForgetReports()
{
    host::ClearMessageBoxRecords();
    host::ClearDebugRecords();
}

namespace {

// The type is a template parameter, not an argument, so that each instance is a plain function
// whose address fits Target::pfnRun.
template <DWORD kType>
void Image(const uint8_t* pData, size_t nSize)
{
    std::vector<BYTE> buffer(pData, pData + nSize);
    CRaster image;
    // An empty input goes in as a null pointer with size 0.
    image.Decode(buffer.empty() ? nullptr : buffer.data(), DWORD(nSize), kType);
    ForgetReports();
}

void ConvertString(const uint8_t* pData, size_t nSize)
{
    Reader s{pData, nSize};
    // The declarators are initialised left to right, so the order here is the input's byte order,
    // and changing it changes what kept inputs mean. Bytes 205, 1, 2, 7, 130 give code 5, argument
    // 1, flags 2, mode 3 and, below, a 4096-byte destination; bytes missing from a short input
    // read as 0.
    int nCode = s.Next() % 100, nArg = s.Next(), nFlags = s.Next(), nMode = s.Next() % 4;
    int nDestSize = s.Next() < 128 ? 64 : 4096;
    std::string text = s.Rest();
    std::vector<char> dest(size_t(nDestSize), '\0');
    CCConvert conv;
    conv.ConvertString(text.c_str(), dest.data(), nCode, nArg, nFlags, nMode, nDestSize);
    ForgetReports();
}

void ConvertFile(const uint8_t* pData, size_t nSize)
{
    Reader s{pData, nSize};
    int nCode = s.Next() % 100, nOptions = s.Next(), nArg = s.Next(), nFlags = s.Next();
    std::string in = PutFile("in.bin", s.p, s.n);
    CCConvert conv;
    // One byte carries four settings: bit 0, bits 1-2, bit 3 and bit 4. For example 29 (binary
    // 11101) passes 1, 2, 1 and 1.
    conv.ConvertFile(in.c_str(), "C:\\out.bin", nCode, nOptions & 1, (nOptions >> 1) & 3, nArg, nFlags,
                     (nOptions >> 3) & 1, (nOptions >> 4) & 1, NULL);
    remove("C:\\out.bin");
    ForgetReports();
}

void Tokenizer(const uint8_t* pData, size_t nSize)
{
    // The copy adds the terminating NUL that the raw input lacks, and it must outlive the loop
    // because the tokenizer reads through the pointer set below.
    std::string text(reinterpret_cast<const char*>(pData), nSize);
    CCFSM fsm;
    fsm.SetCurPtr(text.c_str());
    // Every token consumes at least one byte until the end, which reads as character 0.
    for (size_t i = 0; i <= nSize + 1; ++i) {
        CCFSMToken t;
        int nLen = 0;
        fsm.NextTokenRaw(&t, &nLen);
        // The end needs both fields to be 0. Should it never come, the loop bound stops after
        // nSize + 2 calls, which is 5 for a 3-byte input.
        if (t.nId == 0 && t.nArg1 == 0)
            break;
    }
    ForgetReports();
}

void FontFile(const uint8_t* pData, size_t nSize)
{
    std::string path = PutFile("fuzz.fon", pData, nSize);
    if (AddFontResourceA(path.c_str()) > 0) {
        // Draw with every face the file holds, at its own size, so its glyphs are read too.
        HDC hdc = CreateCompatibleDC(NULL);
        // A new memory DC holds only a 1 by 1 bitmap, so without this one there would be almost
        // nothing to draw on.
        HBITMAP hbm = CreateCompatibleBitmap(hdc, 64, 32);
        HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
        for (const font::FntFace& face : font::ReadBitmapFontFile(std::vector<uint8_t>(pData, pData + nSize))) {
            LOGFONTA lf = {};
            lf.lfHeight = face.wPixHeight;
            lf.lfCharSet = face.byCharSet;
            // Copies at most LF_FACESIZE - 1 characters and a NUL, so a long face name from the
            // file is cut to fit.
            lstrcpynA(lf.lfFaceName, face.strFace.c_str(), LF_FACESIZE);
            HFONT hFont = CreateFontIndirectA(&lf);
            HGDIOBJ hOld = SelectObject(hdc, hFont);
            static const char kText[] = "Ag\xC7\xE1\x80\xFF";
            TextOutA(hdc, 0, 0, kText, int(sizeof(kText) - 1));
            SIZE sz;
            GetTextExtentPoint32A(hdc, kText, int(sizeof(kText) - 1), &sz);
            // The font must be out of the DC before it is deleted; the bitmap below follows the
            // same rule.
            SelectObject(hdc, hOld);
            DeleteObject(hFont);
        }
        SelectObject(hdc, hOldBitmap);
        DeleteObject(hbm);
        DeleteDC(hdc);
        // Undoes AddFontResourceA, so that this input's faces are not there for the next one.
        RemoveFontResourceA(path.c_str());
    }
    ForgetReports();
}

// Walks a key: its values read with a buffer too small and one large enough, then its subkeys.
void WalkKey(HKEY hKey, int nDepth)
{
    char achName[300];
    BYTE abData[64];
    for (DWORD i = 0; i < 1000; ++i) {
        // The name and data sizes are both input and output, so they are set again for each value.
        // With 4 bytes offered, longer data takes the too-small path; the query below then offers
        // 64.
        DWORD cchName = sizeof(achName), dwType = 0, cbData = 4;
        LONG l = RegEnumValueA(hKey, i, achName, &cchName, NULL, &dwType, abData, &cbData);
        // Only the end of the list stops the loop: an error such as too little room is expected
        // here and the walk goes on.
        if (l == ERROR_NO_MORE_ITEMS)
            break;
        cbData = sizeof(abData);
        RegQueryValueExA(hKey, achName, NULL, &dwType, abData, &cbData);
    }
    // The root is depth 0, so keys down to depth 9 have their values read, but those at depth 9
    // are not descended into. This bounds the recursion however deep the hive nests.
    if (nDepth > 8)
        return;
    for (DWORD i = 0; i < 1000; ++i) {
        if (RegEnumKeyA(hKey, i, achName, sizeof(achName)) != ERROR_SUCCESS)
            break;
        HKEY hSub;
        if (RegOpenKeyExA(hKey, achName, 0, KEY_READ, &hSub) == ERROR_SUCCESS) {
            WalkKey(hSub, nDepth + 1);
            RegCloseKey(hSub);
        }
    }
}

void RegistryHive(const uint8_t* pData, size_t nSize)
{
    // Called for its effect alone: the temporary root must exist before the hive's path is used.
    Root();
    std::ofstream(host::HiveFile(host::Hive::CurrentUser), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pData), std::streamsize(nSize));
    WalkKey(HKEY_CURRENT_USER, 0);
    // A change rewrites the whole hive from what was read.
    HKEY hKey;
    if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Zelk", &hKey) == ERROR_SUCCESS) {
        // The size of 2 counts the terminating NUL, as REG_SZ data does.
        RegSetValueExA(hKey, "Fuzz", 0, REG_SZ, (const BYTE*)"x", 2);
        RegCloseKey(hKey);
    }
    WalkKey(HKEY_CURRENT_USER, 0);
    remove(host::HiveFile(host::Hive::CurrentUser).c_str());
}

void ProfileFile(const uint8_t* pData, size_t nSize)
{
    std::string path = PutFile("fuzz.ini", pData, nSize);
    std::vector<char> names(4096), section(4096), value(64);
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), DWORD(names.size()), path.c_str());
    for (const char* p = names.data(); p < names.data() + n && *p; p += strlen(p) + 1) {
        GetPrivateProfileSectionA(p, section.data(), DWORD(section.size()), path.c_str());
        // A null key asks for the section's key names, which overwrite the section text just read.
        // Seven bytes leave room for five characters and the two closing NULs, so long lists are
        // cut and the loop below walks what is left.
        GetPrivateProfileStringA(p, NULL, "", section.data(), 7, path.c_str());
        for (const char* k = section.data(); *k; k += strlen(k) + 1) {
            GetPrivateProfileStringA(p, k, "", value.data(), DWORD(value.size()), path.c_str());
            GetPrivateProfileIntA(p, k, 0, path.c_str());
        }
    }
    WritePrivateProfileStringA("Fuzz", "Key", "value", path.c_str());
    GetPrivateProfileSectionNamesA(names.data(), 5, path.c_str());
}

// Despite its name it ends nothing: it answers TRUE to WM_INITDIALOG and FALSE to the rest, and
// DialogTemplate destroys the window itself.
INT_PTR CALLBACK EndAtOnce(HWND hDlg, UINT uMsg, WPARAM, LPARAM)
{
    return uMsg == WM_INITDIALOG;
}

// A dialog template from a module's resources, where its size is known.
void DialogTemplate(const uint8_t* pData, size_t nSize)
{
    Root();
    std::vector<BYTE> resource(pData, pData + nSize);
    host::RegisterResource(RT_DIALOG, "FUZZ", resource.data(), DWORD(nSize));
    HWND hDlg = CreateDialogParamA(GetModuleHandleA(NULL), "FUZZ", NULL, EndAtOnce, 0);
    if (hDlg)
        DestroyWindow(hDlg);
    // Replaces the entry with a null one while the buffer it was given is still alive.
    host::RegisterResource(RT_DIALOG, "FUZZ", nullptr, 0);
    ForgetReports();
}

} // namespace


const std::vector<Target>& Targets()
{
    // Built once and constant from then on, so the pointers FindTarget returns stay valid. A new
    // entry point needs a line here to be found by name and to appear in the program's usage list.
    static const std::vector<Target> s_targets = {
        {"image_bmp", Image<ImageTypeBmp>},
        {"image_gif", Image<ImageTypeGif>},
        {"image_jpg", Image<ImageTypeJpg>},
        {"image_png", Image<ImageTypePng>},
        {"image_ico", Image<ImageTypeIco>},
        {"image_tif", Image<ImageTypeTif>},
        {"image_tga", Image<ImageTypeTga>},
        {"image_pcx", Image<ImageTypePcx>},
        {"image_wbmp", Image<ImageTypeWbmp>},
        {"image_wmf", Image<ImageTypeWmf>},
        {"image_jp2", Image<ImageTypeJp2>},
        {"image_jpc", Image<ImageTypeJpc>},
        {"image_pgx", Image<ImageTypePgx>},
        {"image_pnm", Image<ImageTypePnm>},
        {"image_ras", Image<ImageTypeRas>},
        {"image_any", Image<ImageTypeUnknown>},
        {"convert_string", ConvertString},
        {"convert_file", ConvertFile},
        {"tokenizer", Tokenizer},
        {"font_file", FontFile},
        {"registry_hive", RegistryHive},
        {"profile_file", ProfileFile},
        {"dialog_template", DialogTemplate},
        {"editor_load", EditorLoad},
        {"editor_edit", EditorEdit},
        {"editor_replace", EditorReplace},
        {"editor_save", EditorSave},
        {"editor_caret", EditorCaret},
        {"chart_data", ChartData},
        {"chart_print", ChartPrint},
        {"image_encoders", ImageEncoders},
        {"image_save", ImageSave},
        {"print_markup", PrintMarkup},
        {"paragraph_file", ParagraphFile},
        {"help_file", HelpFile},
        {"annotation_file", AnnotationFile},
        {"view_source", ViewSource},
        {"tree_source", TreeSource},
        {"setup_command_line", SetupCommandLine},
        {"setup_data_file", SetupDataFile},
        {"held_files", HeldFiles},
        {"file_names", FileNames},
    };
    return s_targets;
}

// The match is exact, case included. An unknown name gives null, which the caller must check
// before running the target.
const Target* FindTarget(const std::string& name)
{
    for (const Target& t : Targets())
        if (name == t.pszName)
            return &t;
    return nullptr;
}

} // namespace fuzz

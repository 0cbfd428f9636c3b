// Files longer than the editor can hold, read by the Windows build (tests/wine/large.sh makes them
// sparse on the Wine prefix's C: drive and runs it under Wine): C:\huge3.doc of 3 GB, where a
// 32-bit length turns negative, and C:\huge4.doc of 4 GB + 100 bytes, where it wraps to 100. The
// editor's load in every format, reversed or not, must answer FALSE with ERROR_FILE_TOO_LARGE and
// keep what it holds; the document codes refuse the files the same way; a 32-bit program's conversion
// into memory refuses them too. Prints "ok ..." or "FAIL ..." per check and exits 1 on any
// failure. The Linux side: test_lib_editor's
// FormatsTest.AFileLongerThanTheEditorHoldsIsRefusedInEveryFormat and test_lib_convobj's
// FileTest.ADocumentSourcePastTwoGigabytesIsRefused. Not a .cpp: every .cpp under tests/ is taken
// into a test program.
#include <afxwin.h>

#include "ccconvrt.h"
#include "cceditor.h"
#include "ccedtext.h"
#include "cctmpfil.h"

#include <stdio.h>

#include <string>

namespace {

int g_nFailed = 0;

void Check(bool bOk, const std::string& what)
{
    printf("%s %s\n", bOk ? "ok" : "FAIL", what.c_str());
    g_nFailed += !bOk;
}

const int kFormats[] = {4097, 4098, 4099, 4100, 4101, 4102, 4103, 4104, 4105, 4108, 4109};

} // namespace

int main()
{
    printf("%d-bit program\n", (int)sizeof(void*) * 8);
    CCTempFileList temps("Lg");
    g_pTempFileList = &temps;
    CCEditor editor;
    char* pText = editor.lpBuffer;   // what the editor holds stays
    for (const char* pszFile : {"C:\\huge3.doc", "C:\\huge4.doc"}) {
        std::string file = pszFile;
        for (int nFormat : kFormats) {
            for (BOOL bReverse : {FALSE, TRUE}) {
                SetLastError(0);
                BOOL bLoaded = editor.LoadFile(pszFile, CCEdConvertCode(nFormat, TRUE), bReverse);
                DWORD dwError = GetLastError();
                Check(!bLoaded && dwError == ERROR_FILE_TOO_LARGE && editor.lpBuffer == pText,
                      file + " format " + std::to_string(nFormat) + (bReverse ? " reversed" : "") +
                          ": refused, error " + std::to_string(dwError));
            }
        }
        CCConvert conv;
        for (int nCode : {46, 47, 48, 49, 50, 52, 55}) {
            SetLastError(0);
            int nResult = conv.ConvertFile(pszFile, "C:\\out.bin", nCode, 0, 0, 0, 0, 0, 0, NULL);
            DWORD dwError = GetLastError();
            Check(nResult == 0 && dwError == ERROR_FILE_TOO_LARGE,
                  file + " document code " + std::to_string(nCode) + ": refused, error " + std::to_string(dwError));
        }
        // A 32-bit program cannot hold the text; a 64-bit one could, and would convert it all.
        if (sizeof(void*) == 4) {
            std::string text;
            SetLastError(0);
            int nResult = conv.ConvertFileToMemory(pszFile, &text, 1, 0, 0, 0, 0);
            DWORD dwError = GetLastError();
            Check(nResult == 0 && dwError == ERROR_FILE_TOO_LARGE,
                  file + " into memory: refused, error " + std::to_string(dwError));
        }
    }
    Check(temps.GetCount() == 0, "no temporary file left");
    g_pTempFileList = NULL;
    return g_nFailed ? 1 : 0;
}

// The fuzzing entry points of the installer: its command line as the install engine writes it,
// with the engine message it names, and its numbered data files read the way the installer reads
// them (the licence, the diacritic tables, the skin bitmaps).
#include "fuzz_targets.h"

#include <windows.h>
#include <host.h>

#include "ccbmp.h"
#include "ccfstrm.h"
#include "ccviwpar.h"
#include "setupargs.h"
#include "setupdlg.h"
#include "setuplang.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>

// The installer's process-wide objects, which its program makes beside the application.
CSetupArgs g_setupArgs;
CSetupLang g_setupLang;

namespace fuzz {

namespace {

void Forget()
{
    host::ClearMessageBoxRecords();
    host::ClearDebugRecords();
}

} // namespace

void SetupCommandLine(const uint8_t* pData, size_t nSize)
{
    std::string line = std::string(reinterpret_cast<const char*>(pData), nSize).c_str();
    CSetupArgs args;
    args.Parse(line.c_str());
    args.DataFileName(312);
    // The engine message it names, in its language, as the relay builds it. The dialog is made
    // once: its font manager and item pool are the process's.
    static CSetupDlg* s_pDlg = new CSetupDlg();
    CStringArray lines;
    s_pDlg->BuildEngineMessage(args.chLang, args.s1, args.s2, args.s3, args.s4, &lines);
    CSetupDlg::MapEngineButtons(atoi(args.s0));
    Forget();
}

void SetupDataFile(const uint8_t* pData, size_t nSize)
{
    int nKind = nSize ? pData[0] % 3 : 0;
    const uint8_t* p = nSize ? pData + 1 : pData;
    size_t n = nSize ? nSize - 1 : 0;
    SetLibFolder("C:\\");
    static const int anFiles[] = {325, 310, 314};
    char achName[16];
    snprintf(achName, sizeof(achName), "Er%05d.cdf", anFiles[nKind]);
    std::string path = PutFile(achName, p, n);
    switch (nKind) {
    case 0: {   // the licence
        CCViewParag licence(path.c_str());
        for (int i = 0; i < licence.GetParagCount() && i < 200; i++)
            licence.GetParagLength(i);
        break;
    }
    case 1: {   // the first diacritic table, asked for each font and mark
        CSetupFontManager fonts;
        fonts.OpenErabFiles();
        for (int nFont = 0; nFont < 24; nFont++) {
            int nIndex = -1;
            fonts.GetErabRecordIndex(nFont, 0, &nIndex);
            fonts.GetErabClass(0xF0, nFont);
            int w, h, c, x, y;
            fonts.GetErabPlacement(nFont, nFont, (BYTE)(0xE8 + nFont % 8), (BYTE)(0x80 + nFont), &w, &h, &c,
                                   &x, &y);
        }
        break;
    }
    default: {   // a skin bitmap
        CCBmp skin(path.c_str(), 0, 0, TRUE);
        break;
    }
    }
    Forget();
}

} // namespace fuzz

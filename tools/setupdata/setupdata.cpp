// setupdata - writes the installer's data files that the font generator does not: licences,
// skins and backdrop strips, the generated text tables, and PNG pictures of every skin.
//   setupdata <chart.tsv> <font folder> <data folder> <table folder>
// Data files go under the installer's names (Er00312.cdf ...) into the data folder, with
// manifest.tsv listing them; pictures into <data folder>/screens.
#include "icons.h"
#include "skin.h"
#include "textdata.h"
#include "texts.h"
#include "unitext.h"

#include "ccfntman.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>

using namespace setupdata;

namespace {

// Builds the installer's data folder in one run: text tables first, then licences, then skins,
// strips and preview pictures, and last the icons. Each licence, skin and strip file gets its path
// from its number and a line in the manifest. A failed chart, table or licence ends the run at
// once, whereas picture failures are gathered in one flag and reported after the fonts are cleaned
// up. A final pass checks the numbered files on disk.
std::string DataFile(const std::string& strFolder, int nNumber)
{
    char ach[32];
    // Zero-padded to five digits: 312 gives /Er00312.cdf.
    snprintf(ach, sizeof(ach), "/Er%05d.cdf", nNumber);
    return strFolder + ach;
}

// The host folder as the emulated Windows sees it.
std::string WindowsPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    // The path must be absolute: /a/fonts becomes Z:\a\fonts, but a relative one would depend on
    // the current folder of drive Z.
    return "Z:" + str;
}

// -1 stands for a file that cannot be examined, so the check for <= 0 in main catches missing and
// empty files alike.
long FileSize(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

} // namespace

// Returns 2 for a wrong argument count, 1 for any failure it reports and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: setupdata <chart.tsv> <font folder> <data folder> <table folder>\n";
        return 2;
    }
    std::string strErrors;
    if (!LoadChart(argv[1], &strErrors)) {
        std::cerr << "setupdata: " << strErrors;
        return 1;
    }
    const std::string strFonts = argv[2], strData = argv[3], strTables = argv[4];
    // mkdir makes one level only, so the parent comes before screens; an existing folder just
    // makes the call fail, which is ignored.
    mkdir(strData.c_str(), 0777);
    mkdir((strData + "/screens").c_str(), 0777);
    mkdir(strTables.c_str(), 0777);

    std::string strError;
    if (!WriteTextTables(strTables, &strError)) {
        std::cerr << "setupdata: " << strError << "\n";
        return 1;
    }
    std::ofstream manifest(strData + "/manifest.tsv");
    manifest << "# number\trole\tlanguage\n";
    for (int nLang = 0; nLang < kLanguages; ++nLang) {
        int n = LicenceFileNumber(nLang);
        if (!WriteLicence(nLang, DataFile(strData, n), &strError)) {
            std::cerr << "setupdata: licence " << nLang << ": " << strError << "\n";
            return 1;
        }
        manifest << n << "\tlicence\t" << nLang << "\n";
    }

    CCFontManager fonts(WindowsPath(strFonts).c_str(), WindowsPath(strFonts).c_str());
    // The global points at a local object, so it is cleared before main returns.
    g_pFontManager = &fonts;
    bool bOk = true;
    auto save = [&](const Canvas& c, int nNumber, const std::string& strRole, const std::string& strShot) {
        // The save stands left of && so that it still runs after an earlier failure.
        bOk = c.SaveBmp(DataFile(strData, nNumber)) && bOk;
        bOk = c.SavePng(strData + "/screens/" + strShot + ".png") && bOk;
        manifest << nNumber << "\t" << strRole << "\n";
    };
    std::unique_ptr<Canvas> side = DrawSideStrips(), edge = DrawEdgeStrips();
    save(*side, kSideStripsFile, "side strips\t-", "strips-side");
    save(*edge, kEdgeStripsFile, "top and bottom strips\t-", "strips-edge");
    static const char* const apszLang[] = {"lang0", "lang1", "english"};
    for (int nLang = 0; nLang < kLanguages; ++nLang) {
        std::unique_ptr<Canvas> main = DrawMainSkin(nLang), box = DrawMessageSkin(nLang);
        save(*main, MainSkinFileNumber(nLang), "main skin\t" + std::to_string(nLang),
             std::string("skin-") + apszLang[nLang]);
        save(*box, MessageSkinFileNumber(nLang), "message-box skin\t" + std::to_string(nLang),
             std::string("msgbox-") + apszLang[nLang]);
        // The engine's cancel question, as the box shows it.
        for (const MessageText& m : EngineMessages())
            if (std::string(m.pszKey) == "IDS_CANCEL") {
                std::unique_ptr<Canvas> shot = DrawMessagePreview(*box, nLang, m.aLines[nLang][0].pszBefore);
                bOk = shot->SavePng(strData + "/screens/msgbox-shown-" + apszLang[nLang] + ".png") && bOk;
            }
        // Pages 0 to 12 only; body 13 is the folder dialog, which gets no preview.
        for (int nPage = 0; nPage < 13; ++nPage) {
            std::unique_ptr<Canvas> shot = DrawPreview(*main, *side, *edge, nPage, nLang);
            bOk = shot->SavePng(strData + "/screens/page" + std::to_string(nPage) + "-" + apszLang[nLang] + ".png") && bOk;
        }
    }
    bOk = WriteIconFiles(strData) && bOk;
    fonts.FreeAllFonts();
    fonts.RemoveFontFiles();
    g_pFontManager = nullptr;
    if (!bOk) {
        std::cerr << "setupdata: a picture could not be written\n";
        return 1;
    }
    manifest.close();
    // Repeats the file numbers by hand: 316, 323 and 324 are the main skins, 314, 327 and 328 the
    // message boxes. A changed number must be changed here too.
    for (int n : {312, 314, 316, 317, 320, 321, 323, 324, 325, 327, 328})
        if (FileSize(DataFile(strData, n)) <= 0) {
            std::cerr << "setupdata: Er" << n << " is missing\n";
            return 1;
        }
    return 0;
}

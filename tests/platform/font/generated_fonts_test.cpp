// The library's own bitmap fonts, as the build generates them: each file loads through
// AddFontResource and every face of the table is created at exactly its cell height and ascent.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

// Walks the table of fonts the build writes and creates a font for each data row. A row's
// tab-separated fields supply the file to load, the face, its height and its ascent, which are
// compared with what the device context reports. Files stay loaded while the loop runs, and one
// memory DC serves the rows in turn.
TEST(GeneratedFonts, EveryTableFaceIsCreatedAtItsCellHeight)
{
    const std::string strDir = std::string(ZELK_BUILD_DIR) + "/fonts/";
    std::ifstream in(strDir + "faces.tsv");
    ASSERT_TRUE(in) << "the build writes " << strDir << "faces.tsv";
    std::string strLine;
    std::set<std::string> added;
    HDC hdc = CreateCompatibleDC(nullptr);
    int nRows = 0;
    while (std::getline(in, strLine)) {
        if (strLine.empty() || strLine[0] == '#')
            continue;
        std::istringstream row(strLine);
        std::string strLanguage, strNumber, strFace, strFile, strHeight, strAscent;
        std::getline(row, strLanguage, '\t');
        std::getline(row, strNumber, '\t');
        std::getline(row, strFace, '\t');
        std::getline(row, strFile, '\t');
        std::getline(row, strHeight, '\t');
        std::getline(row, strAscent, '\t');
        SCOPED_TRACE("font " + strNumber + " \"" + strFace + "\" " + strHeight + " in " + strFile);
        std::string strPath = "Z:" + strDir + strFile;
        // Several rows may name the same file; insert reports true just for the first, so the file
        // is added once.
        if (added.insert(strFile).second) {
            ASSERT_GT(AddFontResourceA(strPath.c_str()), 0);
        }

        LOGFONTA lf = {};
        lf.lfHeight = std::stoi(strHeight);
        lf.lfCharSet = DEFAULT_CHARSET;
        // The structure was zeroed, so copying one character less than the array holds keeps the
        // terminator.
        strncpy(lf.lfFaceName, strFace.c_str(), LF_FACESIZE - 1);
        HFONT hFont = CreateFontIndirectA(&lf);
        ASSERT_NE(nullptr, hFont);
        HGDIOBJ hOld = SelectObject(hdc, hFont);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(hdc, &tm));
        // Height 0 asks for the face's default size, so there is no requested height to compare.
        if (lf.lfHeight > 0) {
            EXPECT_EQ(lf.lfHeight, tm.tmHeight);
        }
        EXPECT_EQ(std::stoi(strAscent), tm.tmAscent);
        char szFace[LF_FACESIZE];
        GetTextFaceA(hdc, sizeof szFace, szFace);
        // Shows that the named face itself was selected and not another one under its own name.
        EXPECT_EQ(strFace, szFace);
        SelectObject(hdc, hOld);
        DeleteObject(hFont);
        nRows++;
    }
    // An empty or cut-off table would otherwise pass without testing much.
    EXPECT_GT(nRows, 150);
    DeleteDC(hdc);
}

// Printer fonts: the generated TrueType faces, the font cache and its widths, and the colours.
#include "ccclrmng.h"
#include "ccpfnmng.h"
#include "print_test.h"
#include "zelk_tables.h"

#include <string>

using printtest::PrinterPage;

namespace {

// PrinterFonts walks this one list both to add and to remove, so the two loops cannot drift apart.
const char* const kFiles[7] = {"ZelkLotus.Ttf", "ZelkTraffic.Ttf", "ZelkKoodak.Ttf", "ZelkYaghut.Ttf",
                               "ZelkBadr.Ttf", "ZelkSymbol.Ttf", "ZelkTitr.Ttf"};

// The Z: prefix turns the Unix path of the build folder into one the Windows font calls can open.
std::string FontPath(const char* pszFile) { return std::string("Z:") + ZELK_BUILD_DIR + "/fonts/" + pszFile; }

// The printer fonts added for the test's time, as a print job adds them.
struct PrinterFonts {
    // AddFontResourceA returns the number of fonts it added, so 0 means the file was not loaded. A
    // failure is noted with the file's name and the loop goes on, because a constructor cannot use
    // the returning ASSERT macros.
    PrinterFonts()
    {
        for (const char* f : kFiles)
            EXPECT_GT(AddFontResourceA(FontPath(f).c_str()), 0) << f;
    }
    // The font table outlives a test, so every add is balanced here. The tests declare this object
    // before the PrinterPage, which is therefore destroyed first, while the faces are still
    // installed.
    ~PrinterFonts()
    {
        for (const char* f : kFiles)
            RemoveFontResourceA(FontPath(f).c_str());
    }
};

// A cache hit leaves the log as it was and a miss adds one entry, so the tests tell hits from
// misses by how this number moves.
int Creations() { return int(host::FontLog().size()); }

} // namespace

// Asks GDI for each table name and checks what the DC really realised, then uses character widths
// as proof that a glyph exists behind a code.
TEST(PrinterFontFiles, NameTheFacesOfTheTableAndDrawTheGlyphEncoding)
{
    host::TemporaryRoot root;
    PrinterFonts fonts;
    PrinterPage page(300);
    for (int nFace = 0; nFace <= 6; nFace++) {
        SCOPED_TRACE(aPrintFaces[nFace].lpszName);
        CFont font;
        LOGFONT lf = {};
        // CreatePointFontIndirect reads the height in tenths of a point, so this is 12 points, or
        // 50 pixels on the 300 dpi page.
        lf.lfHeight = 120;
        // The request leaves the character set open, so the SYMBOL_CHARSET found below comes from
        // the font file and not from this field.
        lf.lfCharSet = DEFAULT_CHARSET;
        strcpy(lf.lfFaceName, aPrintFaces[nFace].lpszName);
        ASSERT_TRUE(font.CreatePointFontIndirect(&lf, &page.dc));
        CFont* pOld = page.dc.SelectObject(&font);
        // GDI silently substitutes another face when a name is not installed; only reading the
        // selected face back shows that.
        char achFace[LF_FACESIZE] = "";
        page.dc.GetTextFace(LF_FACESIZE, achFace);
        EXPECT_STREQ(aPrintFaces[nFace].lpszName, achFace);
        int anWidth[256];
        ASSERT_TRUE(page.dc.GetCharWidth(0, 255, anWidth));
        TEXTMETRIC tm;
        page.dc.GetTextMetrics(&tm);
        EXPECT_EQ(SYMBOL_CHARSET, tm.tmCharSet) << "a symbol character map: bytes are glyphs";
        EXPECT_GT(anWidth[' '], 0);
        // Face 5 is the symbol face, which is not held to the letter, digit and elongation codes.
        // The width test further down likewise expects it not to be stretchable.
        if (nFace != 5) {
            EXPECT_GT(anWidth[253], 0) << "the elongation";
            // Every stretchable letter and every digit of the glyph encoding has a glyph.
            for (const BYTE* p = PrintTables::abyStretchLetters; *p; p++)
                EXPECT_GT(anWidth[*p], 0) << int(*p);
            for (const BYTE* p = EditTables::abyDigits; *p; p++)
                EXPECT_GT(anWidth[*p], 0) << int(*p);
            // Contextual forms differ: an initial beh is narrower than its isolated form.
            EXPECT_LT(anWidth[51], anWidth[48]);
        }
        // The old font goes back before the CFont of this turn is destroyed, since a GDI object
        // must not be deleted while a DC has it selected.
        page.dc.SelectObject(pOld);
    }
}

// Follows the number of fonts created while keys are selected in a planned order: ten fill the
// cache, and each later step shows by a rise or no rise which key was still held.
TEST(PrintFontManager, KeepsTenFontsAndReplacesTheLeastRecentlyUsed)
{
    host::TemporaryRoot root;
    PrinterFonts fonts;
    PrinterPage page(100);
    host::StartTextLog();
    {
        CCPrintFontManager fm;
        fm.Attach(&page.dc);
        CCFontKey a = {0, 12, 0};
        EXPECT_TRUE(fm.SelectFont(a));
        EXPECT_TRUE(fm.SelectFont(a));
        EXPECT_EQ(1, Creations()) << "the second selection is a hit";
        EXPECT_EQ(MM_LOMETRIC, page.dc.GetMapMode());

        for (int i = 1; i < 10; i++) {
            // The sizes 11 to 19 are all different, so these nine keys are distinct from each
            // other and, with face 0 used only at 17 points, from a as well.
            CCFontKey k = {i % 7, 10 + i, 0};
            fm.SelectFont(k);
        }
        EXPECT_EQ(10, Creations());
        // Without this use a would be the oldest entry, and the eleventh key would replace it
        // instead of {1, 11, 0}.
        fm.SelectFont(a);   // used again: now the youngest
        EXPECT_EQ(10, Creations());
        CCFontKey eleventh = {1, 30, FK_BOLD};
        fm.SelectFont(eleventh);
        EXPECT_EQ(11, Creations());
        fm.SelectFont(a);
        EXPECT_EQ(11, Creations()) << "a stayed";
        CCFontKey second = {1, 11, 0};   // the oldest, replaced by the eleventh
        fm.SelectFont(second);
        EXPECT_EQ(12, Creations());

        // Another scale makes a cached key a miss with a font of its own height.
        fm.SetDefaultScale(50);
        fm.ResetScale();
        fm.SelectFont(a);
        ASSERT_EQ(13, Creations());
        EXPECT_EQ("ZelkLotus", host::FontLog().back().faceUsed);
        CFont* pFont = nullptr;
        (void)pFont;
        // The refused key must also leave the current key alone, which the next check confirms.
        CCFontKey none = {-1, -1, -1};
        EXPECT_FALSE(fm.SelectFont(none)) << "an empty stack's key selects nothing";
        EXPECT_TRUE(fm.GetFontKey() == a);
        fm.PopFont(1);
        EXPECT_TRUE(fm.GetFontKey() == a) << "OF with nothing saved keeps the font";
        fm.PushFont(1);
        fm.SelectFont(eleventh);
        fm.PopFont(1);
        EXPECT_TRUE(fm.GetFontKey() == a);
    }
    host::StopTextLog();
}

// Reads back the LOGFONT that was asked for, not the face GDI realised, so the printer font files
// need not be installed here.
TEST(PrintFontManager, CreatesTheFaceSizeStyleAndCharsetOfAKey)
{
    host::TemporaryRoot root;
    PrinterPage page(300);
    CCPrintFontManager fm;
    fm.Attach(&page.dc);
    const struct {
        CCFontKey key;
        const char* pszFace;
        int nCharSet, nHeight, nWeight, bItalic, bUnderline, bStrike;
    } kCases[] = {
        {{0, 12, 0}, "ZelkLotus", DEFAULT_CHARSET, 120, 0, 0, 0, 0},
        {{5, 9, FK_UNDERLINE}, "ZelkSymbol_2", DEFAULT_CHARSET, 90, 0, 0, 1, 0},
        {{13, 10, 0x1011}, "PrnTimes", ANSI_CHARSET, 100, 700, 1, 0, 1},
        {{14, 8, 0}, "Courier New", ANSI_CHARSET, 80, 0, 0, 0, 0},
        {{15, 20, FK_BOLD}, "Times New Roman", ANSI_CHARSET, 200, 700, 0, 0, 0},
        {{42, 12, 0}, "ZelkLotus", DEFAULT_CHARSET, 120, 0, 0, 0, 0},   // no such face: face 0
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszFace);
        CFont* pFont = fm.CreateFont(c.key);
        // The font was made from tenths of a point for this DC: read back through the DC's mapping.
        LOGFONT lf;
        pFont->GetLogFont(&lf);
        EXPECT_STREQ(c.pszFace, lf.lfFaceName);
        EXPECT_EQ(c.nCharSet, lf.lfCharSet);
        EXPECT_EQ(c.nWeight, lf.lfWeight);
        EXPECT_EQ(c.bItalic, lf.lfItalic);
        EXPECT_EQ(c.bUnderline, lf.lfUnderline);
        // For 12 points this is 120 * 0.3528 = 42.3 units. The sign is turned because a negative
        // lfHeight means character height. The tolerance covers rounding to pixels, each about
        // 0.85 units at 300 dpi.
        EXPECT_EQ(c.bStrike, lf.lfStrikeOut);
        // c.nHeight tenths of a point, in MM_LOMETRIC units: a point is 0.3528 mm.
        EXPECT_NEAR(c.nHeight * 0.3528, -lf.lfHeight, 1.5);
        // CreateFont hands the font over to its caller, outside the manager's cache.
        delete pFont;
    }
}

TEST(PrintFontManager, WidthsAreTheDevicesUnderLoMetric)
{
    host::TemporaryRoot root;
    PrinterFonts fonts;
    for (int nDpi : {300, 600}) {
        PrinterPage page(nDpi);
        CCPrintFontManager fm;
        fm.Attach(&page.dc);
        for (CCFontKey key : {CCFontKey{0, 14, 0}, CCFontKey{4, 9, FK_BOLD}, CCFontKey{6, 24, 0}}) {
            SCOPED_TRACE(testing::Message() << nDpi << " dpi, face " << key.nFace << " " << key.nSize << " pt");
            // GetCharWidth and GetTextMetrics describe the font selected in the DC, so the
            // manager's selection has to reach the DC for both sides to speak of the same font.
            fm.SetSelectMode(TRUE);
            ASSERT_TRUE(fm.SelectFont(key));
            int anWidth[256];
            ASSERT_TRUE(page.dc.GetCharWidth(0, 255, anWidth));
            for (int c = 32; c < 256; c++)
                ASSERT_EQ(anWidth[c], fm.GetWidth(c)) << "code " << c;
            TEXTMETRIC tm;
            page.dc.GetTextMetrics(&tm);
            EXPECT_EQ(tm.tmAscent, fm.GetAscent());
            EXPECT_EQ(tm.tmDescent, fm.GetDescent());
            EXPECT_EQ(key.nFace != 5, fm.IsStretchable() != 0);
        }
    }
}

// Palette 1 ends at number 29 and palette 2 gives black from 21. The saved text colours form a
// stack of ten: pushes 0 to 9 are kept, 10 and 11 are dropped, so the first pop gives 9.
TEST(ColorManager, PalettesAndSavedColours)
{
    CCColorManager cm;
    EXPECT_EQ(RGB(0, 0, 0), cm.GetColor(0));
    EXPECT_EQ(RGB(255, 255, 255), cm.GetColor(1));
    for (int n = 2; n < 30; n++)
        EXPECT_EQ(RGB(0, 0, 0), cm.GetColor(n)) << "two-colour devices print every other number black";
    cm.SetPalette(1);
    EXPECT_EQ(RGB(255, 29, 0), cm.GetColor(8));
    EXPECT_EQ(RGB(208, 0, 255), cm.GetColor(29));
    EXPECT_FALSE(cm.IsColor(30));
    cm.SetPalette(2);
    EXPECT_EQ(RGB(0, 0, 159), cm.GetColor(20));
    EXPECT_EQ(RGB(0, 0, 0), cm.GetColor(21));

    host::TemporaryRoot root;
    PrinterPage page(100);
    page.dc.SetTextColor(RGB(1, 2, 3));
    cm.PopTextColor(&page.dc);
    EXPECT_EQ(RGB(1, 2, 3), page.dc.GetTextColor()) << "nothing saved: the colour stays";
    for (int i = 0; i < 12; i++) {
        page.dc.SetTextColor(RGB(i, 0, 0));
        cm.PushTextColor(&page.dc);
    }
    cm.PopTextColor(&page.dc);
    EXPECT_EQ(RGB(9, 0, 0), page.dc.GetTextColor()) << "the eleventh and twelfth were not saved";
}

// The generated font files and diacritic data: every font of both tables is in its group's file
// with the table's height and ascent, the diacritic files have their record layout, real Persian
// words render with glyphs that exist, and the generators give the same bytes every run.
#include <windows.h>

#include "chart.h"
#include <font/fnt_file.h>
#include <font/font_engine.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace fonts_test {

namespace {

const std::string kFontDir = std::string(ZELK_BUILD_DIR) + "/fonts/";

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A face as the platform's reader of bitmap font files sees it.
struct Face {
    std::string name;
    int height = 0, ascent = 0;
    int widths[256] {};
    font::FntFace fnt;
    bool Pixel(int c, int x, int y) const { return fnt.Pixel(BYTE(c), x, y); }
    bool Ink(int c) const
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < widths[c]; ++x)
                if (Pixel(c, x, y))
                    return true;
        return false;
    }
};

std::vector<Face> ReadFon(const std::vector<uint8_t>& d)
{
    std::vector<Face> faces;
    for (const font::FntFace& f : font::ReadBitmapFontFile(d)) {
        Face face;
        face.name = f.strFace;
        face.height = f.wPixHeight;
        face.ascent = f.wAscent;
        EXPECT_EQ(0x300, f.wVersion);
        EXPECT_EQ(0, f.byFirstChar);
        EXPECT_EQ(255, f.byLastChar);
        for (int c = 0; c < 256; ++c)
            face.widths[c] = f.aWidth[size_t(c)];
        face.fnt = f;
        faces.push_back(face);
    }
    return faces;
}

struct FontRow {
    int lang, number;
    std::string face, file;
    int height, ascent, overhangA, overhangB;
};

std::vector<FontRow> Manifest()
{
    std::vector<FontRow> rows;
    std::ifstream in(kFontDir + "faces.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream ss(line);
        FontRow r;
        std::string field;
        std::getline(ss, field, '\t');
        r.lang = std::stoi(field);
        std::getline(ss, field, '\t');
        r.number = std::stoi(field);
        std::getline(ss, r.face, '\t');
        std::getline(ss, r.file, '\t');
        ss >> r.height >> r.ascent >> r.overhangA >> r.overhangB;
        rows.push_back(r);
    }
    return rows;
}

const Face* FindFace(const std::vector<Face>& faces, const FontRow& r)
{
    for (const Face& f : faces)
        if (f.name == r.face && (r.height == 0 || f.height == r.height))
            return &f;
    return nullptr;
}

std::map<std::string, std::vector<Face>>& Files()
{
    static std::map<std::string, std::vector<Face>> files;
    return files;
}

const std::vector<Face>& FacesOf(const std::string& file)
{
    auto& files = Files();
    auto it = files.find(file);
    if (it == files.end())
        it = files.emplace(file, ReadFon(ReadAll(kFontDir + file))).first;
    return it->second;
}

const chart::Chart& TheChart()
{
    static chart::Chart c;
    static bool bLoaded = false;
    if (!bLoaded) {
        std::string strErrors;
        bLoaded = c.Load(ZELK_CHART_FILE, &strErrors);
        EXPECT_TRUE(bLoaded) << strErrors;
    }
    return c;
}

} // namespace

TEST(FontFiles, EveryFontOfBothTablesIsInItsGroupFile)
{
    std::vector<FontRow> rows = Manifest();
    int nEnglish = 0, nRtl = 0;
    for (const FontRow& r : rows) {
        SCOPED_TRACE(r.face + " " + std::to_string(r.number));
        const Face* f = FindFace(FacesOf(r.file), r);
        ASSERT_NE(nullptr, f);
        if (r.height) {
            EXPECT_EQ(r.height, f->height);
        }
        EXPECT_EQ(r.ascent, f->ascent);
        // Widths carry both overhangs, which the library takes off again.
        EXPECT_GE(f->widths['A'], r.overhangA + r.overhangB + 1);
        (r.lang == 2 ? nEnglish : nRtl)++;
    }
    EXPECT_EQ(82, nEnglish);
    EXPECT_EQ(96, nRtl);
}

TEST(FontFiles, VariantAndInstallerNamesHoldTheSameBytes)
{
    struct Same { const char* a; const char* b; };
    const Same same[] = {
        { "0100XX01.Fon", "1100XX01.Fon" }, { "0100XX16.Fon", "1100XX16.Fon" }, { "0102XX01.Fon", "Er00296.cdf" },
        { "0102XX05.Fon", "Er00300.cdf" },  { "0100XX01.Fon", "Er00301.cdf" },  { "0100XX04.Fon", "Er00304.cdf" },
        { "0100XX12.Fon", "Er00305.cdf" },  { "0100XX16.Fon", "Er00309.cdf" },  { "Erab1.Dat", "Er00310.cdf" },
        { "Erab2.Dat", "Er00311.cdf" },
    };
    for (const Same& s : same) {
        std::vector<uint8_t> a = ReadAll(kFontDir + s.a);
        EXPECT_FALSE(a.empty()) << s.a;
        EXPECT_EQ(a, ReadAll(kFontDir + s.b)) << s.a << " " << s.b;
    }
}

TEST(DiacriticFiles, RecordsHaveTheirLayout)
{
    std::vector<uint8_t> erab1 = ReadAll(kFontDir + "Erab1.Dat");
    std::vector<uint8_t> erab2 = ReadAll(kFontDir + "Erab2.Dat");
    EXPECT_EQ(128466u, erab1.size());   // 61 records of 2 * 29 + 2048 bytes
    EXPECT_EQ(19062u, erab2.size());    // 9 records of 2 * 35 + 2048 bytes
    // Font 0: each mark's size is its glyph's ink, and every anchor lies inside its base glyph.
    const Face* naske = FindFace(FacesOf("0100XX01.Fon"), { 0, 0, "Zelk Naske 2", "", 18, 13, 0, 0 });
    ASSERT_NE(nullptr, naske);
    for (int c = 190; c <= 218; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(naske->widths[c], erab1[size_t(c - 190)]);
        EXPECT_GT(erab1[size_t(29 + c - 190)], 0);
    }
    const int alef = 29;
    for (int k = 0; k < 4; ++k) {
        int ax = erab1[size_t(58 + k * 512 + alef)], ay = erab1[size_t(58 + k * 512 + 256 + alef)];
        EXPECT_LT(ax, naske->widths[alef]);
        if (k == 0 || k == 2)   // above: over the alef's top
            EXPECT_GT(ay, naske->ascent / 2);
        else
            EXPECT_LE(ay, naske->height - naske->ascent + 1);
    }
    // Font 69 is the last record of file 2.
    EXPECT_GT(erab2[8 * 2118 + 35], 0) << "height of mark 174 in font 69";
}

// Words of the Persian spelling dictionary, through code page 1256 into the glyph encoding: every
// glyph they need exists, with ink, in every text face, and the words come out joined.
TEST(FontFiles, PersianWordsRenderJoinedInEveryTextFace)
{
    const chart::Chart& chart = TheChart();
    std::ifstream in("/usr/share/hunspell/fa_IR.dic");
    ASSERT_TRUE(in) << "myspell-fa is not installed";
    // Unicode to code page 1256, for the characters of the chart; Persian yeh is 0xED there.
    std::map<uint32_t, int> toCp;
    for (const chart::Row& r : chart.Rows())
        if (r.cp1256 >= 0 && r.ucs.size() == 1)
            toCp[r.ucs[0]] = r.cp1256;
    toCp[0x064A] = toCp[0x06CC];
    std::set<int> glyphs;
    int nWords = 0, nJoined = 0, nSkipped = 0;
    std::string line;
    std::getline(in, line);   // the word count
    while (std::getline(in, line)) {
        std::string word = line.substr(0, line.find('/'));
        std::vector<int> rows;
        bool bOk = true;
        for (size_t i = 0; i < word.size() && bOk;) {
            uint32_t u = uint8_t(word[i]);
            int n = u < 0x80 ? 1 : u < 0xE0 ? 2 : u < 0xF0 ? 3 : 4;
            u = n == 1 ? u : n == 2 ? u & 0x1F : n == 3 ? u & 0x0F : u & 0x07;
            for (int k = 1; k < n && i + size_t(k) < word.size(); ++k)
                u = (u << 6) | (uint8_t(word[i + size_t(k)]) & 0x3F);
            i += size_t(n);
            auto it = toCp.find(u);
            int r = it == toCp.end() ? -1 : chart.RowOfCp1256(it->second);
            if (r < 0 || u < 0x80)
                bOk = false;
            else
                rows.push_back(r);
        }
        if (!bOk || rows.empty()) {
            ++nSkipped;
            continue;
        }
        std::vector<int> codes = chart::ShapeRows(chart, rows);
        for (int c : codes) {
            ASSERT_GT(c, 0) << line;
            glyphs.insert(c);
        }
        ++nWords;
        if (codes.size() > 1 && codes[0] != chart.Rows()[size_t(rows[0])].E1Form(chart::Iso))
            ++nJoined;
    }
    EXPECT_GT(nWords, 300000);
    EXPECT_LT(nSkipped, nWords / 100);
    EXPECT_GT(nJoined, nWords / 2) << "most words start with a joined form";
    for (const FontRow& r : Manifest()) {
        if (r.lang == 2 || r.number > 60)
            continue;
        const Face* f = FindFace(FacesOf(r.file), r);
        ASSERT_NE(nullptr, f);
        for (int c : glyphs) {
            if (chart.Rows()[size_t(chart.RowOfE1(c))].kind == 'Z')
                continue;   // the zero-width non-joiner has no ink
            EXPECT_TRUE(f->widths[c] > 0 && f->Ink(c)) << r.face << " " << r.height << " code " << c;
        }
    }
}

// A glyph that a kashida may follow reaches the left edge of its cell, on the joining line.
TEST(FontFiles, FillCharactersJoinAtTheLeftEdge)
{
    const Face* f = FindFace(FacesOf("0100XX01.Fon"), { 0, 6, "Zelk Naske 2", "", 38, 25, 0, 0 });
    ASSERT_NE(nullptr, f);
    const chart::Chart& chart = TheChart();
    for (const chart::Row& r : chart.Rows()) {
        if (r.shape != "4")
            continue;
        for (chart::Form form : { chart::Med, chart::Ini }) {
            int c = r.E1Form(form);
            bool bEdge = false;
            for (int y = f->ascent - 4; y <= f->ascent + 1; ++y)
                bEdge |= f->Pixel(c, 0, y);
            EXPECT_TRUE(bEdge) << r.name << " form " << form;
        }
    }
}

TEST(Generators, TwoRunsGiveTheSameBytes)
{
    const std::string build = ZELK_BUILD_DIR;
    // Other builds run this test at the same time: each process writes into folders of its own.
    const std::string tmp = testing::TempDir() + "zelk_gen_" + std::to_string(getpid()) + "_";
    for (int run = 0; run < 2; ++run) {
        std::string dir = tmp + std::to_string(run);
        std::string cmd = "mkdir -p " + dir + " && " + build + "/tools/encoding/zelk_encgen " + ZELK_CHART_FILE + " " + ZELK_TABLES_FILE + " " +
                          dir + "/t.h " + dir + "/t.cpp && " + build + "/tools/fontgen/zelk_fontgen " + ZELK_CHART_FILE +
                          " " + dir;
        ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
    }
    for (const char* name : { "t.h", "t.cpp", "0100XX01.Fon", "0102XX03.Fon", "Erab1.Dat", "Erab2.Dat", "sample.png", "ZelkLotus.Ttf", "ZelkSymbol.Ttf" }) {
        std::vector<uint8_t> a = ReadAll(tmp + "0/" + name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, ReadAll(tmp + "1/" + name)) << name;
    }
    EXPECT_EQ(ReadAll(tmp + "0/t.cpp"), ReadAll(build + "/generated/zelk_data/zelk_tables.cpp"));
    EXPECT_EQ(ReadAll(tmp + "0/0100XX01.Fon"), ReadAll(kFontDir + "0100XX01.Fon"));
    std::system(("rm -rf " + tmp + "0 " + tmp + "1").c_str());
}

// Through the platform's font engine (the GDI text calls are not there yet): every file adds its
// faces, and every font number of both tables, asked for as the font manager asks (face name, cell
// height, DEFAULT_CHARSET), realises on its own face with the table's metrics.
TEST(FontFiles, EveryFontRealisesWithTheTablesMetrics)
{
    font::Engine& engine = font::Engine::Get();
    std::vector<FontRow> rows = Manifest();
    std::set<std::string> files;
    for (const FontRow& r : rows)
        files.insert(r.file);
    for (const std::string& f : files)
        EXPECT_GT(engine.AddResource(kFontDir + f), 0) << f;
    for (const FontRow& r : rows) {
        SCOPED_TRACE(r.face + " " + std::to_string(r.number));
        LOGFONTA lf = {};
        lf.lfHeight = r.height;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strncpy(lf.lfFaceName, r.face.c_str(), LF_FACESIZE - 1);
        std::shared_ptr<font::Font> pFont = engine.Realize(lf);
        ASSERT_NE(nullptr, pFont);
        EXPECT_EQ(r.face, pFont->FaceName());
        EXPECT_FALSE(pFont->IsTrueType());
        if (r.height) {
            EXPECT_EQ(r.height, pFont->Metrics().tmHeight);
        }
        EXPECT_EQ(r.ascent, pFont->Metrics().tmAscent);
        EXPECT_GT(pFont->Advance('A'), r.overhangA + r.overhangB);
    }
    for (const std::string& f : files)
        EXPECT_TRUE(engine.RemoveResource(kFontDir + f)) << f;
}

// The English faces keep the widths of the faces they stand for, measured against other people's
// fonts: the sizes of the screen sans-serif face that Wine's bitmap face has are that face, its
// other sizes are as narrow for their height as those, and the Arial, Times and Courier families
// (and the serif screen face) advance as the metric-compatible Liberation faces do when the
// platform realises them at the row's cell height.
TEST(FontFiles, EnglishFacesKeepTheWidthsOfTheFacesTheyStandFor)
{
    auto Latin1 = [](int c) { return (c >= 32 && c < 127) || c >= 160; };
    std::vector<FontRow> rows = Manifest();
    auto Row = [&](const std::string& face, int nHeight) {
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const FontRow& r) { return r.lang == 2 && r.face == face && r.height == nHeight; });
        return it == rows.end() ? nullptr : &*it;
    };

    // Wine's "MS Sans Serif" at 13, 16 and 20 pixels; the other sizes stay within the widths per
    // pixel of height of these, over a line of text.
    const std::string text = "The quick brown fox jumps over the lazy dog. PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS 0123456789";
    auto TextWidth = [&](const Face& f) {
        int n = 0;
        for (char ch : text)
            n += f.widths[uint8_t(ch)];
        return double(n) / f.height;
    };
    std::vector<font::FntFace> wine = font::ReadBitmapFontFile(ReadAll("/usr/share/wine/fonts/sserife.fon"));
    ASSERT_EQ(3u, wine.size());
    double dNarrowest = 1e9, dWidest = 0;
    for (const font::FntFace& w : wine) {
        SCOPED_TRACE(w.wPixHeight);
        const FontRow* r = Row("4L MS Sans Serif", w.wPixHeight);
        ASSERT_NE(nullptr, r);
        const Face* f = FindFace(FacesOf(r->file), *r);
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(w.wAscent, f->ascent);
        for (int c = 0; c < 256; ++c) {
            if (Latin1(c)) {
                EXPECT_EQ(w.aWidth[size_t(c - w.byFirstChar)], f->widths[c]) << "code " << c;
            }
        }
        dNarrowest = std::min(dNarrowest, TextWidth(*f));
        dWidest = std::max(dWidest, TextWidth(*f));
    }
    for (int nHeight : { 24, 29, 37 }) {
        SCOPED_TRACE(nHeight);
        const FontRow* r = Row("4L MS Sans Serif", nHeight);
        ASSERT_NE(nullptr, r);
        const Face* f = FindFace(FacesOf(r->file), *r);
        ASSERT_NE(nullptr, f);
        EXPECT_GE(TextWidth(*f), dNarrowest * 0.97);
        EXPECT_LE(TextWidth(*f), dWidest * 1.03);
    }

    struct Reference { const char* pszFace; const char* pszFamily; const char* pszFile; };
    const Reference refs[] = {
        { "MS Serif", "Liberation Serif", "Serif-Regular" },
        { "Zelk Arial", "Liberation Sans", "Sans-Regular" },
        { "Zelk Arial Bold", "Liberation Sans", "Sans-Bold" },
        { "Zelk Arial Italic", "Liberation Sans", "Sans-Italic" },
        { "Zelk Arial Bold Italic", "Liberation Sans", "Sans-BoldItalic" },
        { "Zelk Times", "Liberation Serif", "Serif-Regular" },
        { "Zelk Times Bold", "Liberation Serif", "Serif-Bold" },
        { "Zelk Times Italic", "Liberation Serif", "Serif-Italic" },
        { "Zelk Times Bold Italic", "Liberation Serif", "Serif-BoldItalic" },
        { "Zelk Courier", "Liberation Mono", "Mono-Regular" },
        { "Zelk Courier Bold", "Liberation Mono", "Mono-Bold" },
        { "Zelk Courier Italic", "Liberation Mono", "Mono-Italic" },
        { "Zelk Courier Bold Italic", "Liberation Mono", "Mono-BoldItalic" },
    };
    font::Engine& engine = font::Engine::Get();
    std::set<std::string> files;
    for (const Reference& ref : refs)
        files.insert(std::string("/usr/share/fonts/truetype/liberation2/Liberation") + ref.pszFile + ".ttf");
    for (const std::string& file : files)
        ASSERT_EQ(1, engine.AddResource(file)) << file;
    int nChecked = 0;
    for (const Reference& ref : refs)
        for (const FontRow& r : rows) {
            if (r.lang != 2 || r.face != ref.pszFace)
                continue;
            SCOPED_TRACE(r.face + " " + std::to_string(r.height));
            const Face* f = FindFace(FacesOf(r.file), r);
            ASSERT_NE(nullptr, f);
            LOGFONTA lf = {};
            lf.lfHeight = r.height;
            lf.lfWeight = std::strstr(ref.pszFile, "Bold") ? FW_BOLD : FW_NORMAL;
            lf.lfItalic = std::strstr(ref.pszFile, "Italic") != nullptr;
            std::strncpy(lf.lfFaceName, ref.pszFamily, LF_FACESIZE - 1);
            std::shared_ptr<font::Font> pRef = engine.Realize(lf);
            ASSERT_NE(nullptr, pRef);
            ASSERT_STREQ(ref.pszFamily, pRef->FaceName());
            for (int c = 0; c < 256; ++c) {
                if (Latin1(c)) {
                    EXPECT_EQ(pRef->Advance(BYTE(c)), f->widths[c] - r.overhangA - r.overhangB) << "code " << c;
                }
            }
            ++nChecked;
        }
    EXPECT_EQ(82 - 6, nChecked) << "every other English row has its reference";
    for (const std::string& file : files)
        EXPECT_TRUE(engine.RemoveResource(file)) << file;
}

} // namespace fonts_test

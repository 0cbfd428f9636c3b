// fontgen - builds the library's bitmap font files, the diacritic data files and a sample sheet.
//   fontgen <chart.tsv> <output folder>
// Output: the font files under the library's names (both right-to-left variants) and under the
// installer's numbered names, Erab1.Dat and Erab2.Dat (and their installer names), faces.tsv
// listing every font number with its file, sample.png, and the seven printer TrueType fonts.
#include "chart.h"
#include "faces.h"
#include "fon.h"
#include "printfonts.h"
#include "render.h"

#include <font/fnt_file.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

using namespace fontgen;
using chart::Chart;
using chart::Form;
using chart::Row;

namespace {

const Chart* g_pChart;

// A font of one table row, drawn.
struct Drawn {
    const Family* pFamily;
    int nNumber;
    Size size;
    int nCellHeight;            // the row's height, or the size chosen for a height of 0
    FntFont fnt;
};

const Row* RowOf(Layout layout, int c, Form* pForm)
{
    int r = -1;
    switch (layout) {
    case Layout::Text: r = g_pChart->RowOfE1(c); break;
    case Layout::Quran: r = g_pChart->RowOfE1Q(c); break;
    case Layout::Editor: r = g_pChart->RowOfE0(c); break;
    case Layout::Ascii: return nullptr;
    }
    if (r < 0)
        return nullptr;
    const Row& row = g_pChart->Rows()[r];
    // The text encoding draws a code in the first form it stands for, unjoined first.
    const Form order[] = { chart::Iso, chart::Ini, chart::Fin, chart::Med };
    for (Form f : order) {
        int code = layout == Layout::Text    ? row.E1Form(f)
                   : layout == Layout::Quran ? row.E1QForm(f)
                                             : row.e0[f];
        if (code == c) {
            *pForm = f;
            return &row;
        }
    }
    return nullptr;
}

// Places ink in a cell of the row's height: spacing glyphs on the baseline after overhang A,
// marks at the top left so that the diacritic data can place them.
Cell MakeCell(const Ink& ink, bool bMark, const Size& s, int nHeight, const Family& fam, bool bSlant)
{
    Cell c;
    if (bMark) {
        c.nWidth = std::max(1, ink.width);
        c.px.assign(size_t(c.nWidth) * nHeight, 0);
        for (int y = 0; y < std::min(ink.height, nHeight); ++y)
            for (int x = 0; x < ink.width; ++x)
                c.px[size_t(y) * c.nWidth + x] = ink.At(x, y);
        return c;
    }
    c.nWidth = std::max(0, ink.advance) + s.nOverhangA + s.nOverhangB;
    c.px.assign(size_t(c.nWidth) * nHeight, 0);
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            if (!ink.At(x, y))
                continue;
            int cy = s.nAscent - ink.top + y;
            int cx = s.nOverhangA + ink.left + x;
            if (bSlant && nHeight > 1)   // slant: the top row moves right by overhang B
                cx += (s.nOverhangB * (nHeight - 1 - cy) + (nHeight - 1) / 2) / (nHeight - 1);
            if (cx >= 0 && cx < c.nWidth && cy >= 0 && cy < nHeight)
                c.px[size_t(cy) * c.nWidth + cx] = 1;
        }
    if (fam.bHollow) {
        std::vector<uint8_t> edge(c.px.size(), 0);
        auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < c.nWidth && y < nHeight && c.px[size_t(y) * c.nWidth + x]; };
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < c.nWidth; ++x)
                edge[size_t(y) * c.nWidth + x] = at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1));
        c.px = edge;
    }
    return c;
}

// The face of a Debian bitmap font file with the given cell height, or null.
const font::FntFace* BitmapFace(const char* pszFile, int nHeight)
{
    static std::map<std::string, std::vector<font::FntFace>> files;
    if (!pszFile)
        return nullptr;
    auto it = files.find(pszFile);
    if (it == files.end()) {
        std::ifstream in(pszFile, std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<font::FntFace> faces = font::ReadBitmapFontFile(data);
        if (faces.empty())
            throw std::runtime_error(std::string("cannot read bitmap font ") + pszFile);
        it = files.emplace(pszFile, std::move(faces)).first;
    }
    for (const font::FntFace& f : it->second)
        if (f.wPixHeight == nHeight)
            return &f;
    return nullptr;
}

// A code of a bitmap face as ink on its baseline; codes outside the face have none.
Ink BitmapInk(const font::FntFace& src, int c)
{
    Ink ink;
    if (c < src.byFirstChar || c > src.byLastChar)
        return ink;
    ink.advance = ink.width = src.aWidth[size_t(c - src.byFirstChar)];
    ink.height = src.wPixHeight;
    ink.top = src.wAscent;
    ink.px.assign(size_t(ink.width) * ink.height, 0);
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            ink.px[size_t(y) * ink.width + x] = src.Pixel(BYTE(c), x, y);
    return ink;
}

// How wide a family's bitmap faces are against its outline font drawn at their cell heights: the
// advances of the printable ASCII codes, summed over every bitmap face.
double BitmapWidthRatio(Renderer& rnd, const Family& fam)
{
    int nBitmap = 0, nOutline = 0;
    for (const Size& s : fam.sizes)
        if (const font::FntFace* pFace = BitmapFace(fam.pszBitmap, s.nHeight)) {
            rnd.SetSize(rnd.CellSize(s.nHeight));
            for (int c = 33; c < 127; ++c) {
                nBitmap += BitmapInk(*pFace, c).advance;
                nOutline += rnd.Render({ { uint32_t(c) }, false, false, false, true }).advance;
            }
        }
    return nOutline ? double(nBitmap) / nOutline : 1.0;
}

Drawn DrawFont(Renderer& rnd, const Family& fam, int nIndex)
{
    Drawn d { &fam, fam.nFirst + nIndex, fam.sizes[nIndex], fam.sizes[nIndex].nHeight, {} };
    const Size& s = d.size;
    if (d.nCellHeight == 0)
        d.nCellHeight = s.nAscent * 7 / 5;
    const int H = d.nCellHeight;
    const bool bRtl = fam.layout != Layout::Ascii;
    const font::FntFace* pBitmap = BitmapFace(fam.pszBitmap, H);
    int nPixels = H, nWidth = 0;   // pixels per em down and across (0: as many as down)
    if (bRtl) {
        // Rows with (almost) no room below the baseline cut the descenders instead of shrinking.
        const int nDescent = std::max(H - s.nAscent, s.nAscent / 3);
        nPixels = rnd.FitSize(s.nAscent, nDescent, true, (s.nAscent + nDescent) * 3 / 2);
    } else if (!pBitmap) {
        // English faces keep the widths of the face they stand for: as wide as that face at the
        // row's cell height (or as its family's bitmap faces, where it has some), and no taller
        // than the row's ascent and descent hold.
        const int nCell = rnd.CellSize(H);
        nPixels = rnd.FitSize(s.nAscent, H - s.nAscent, false, nCell);
        nWidth = int(nCell * (fam.pszBitmap ? BitmapWidthRatio(rnd, fam) : 1.0) + 0.5);
    }
    rnd.SetSize(nPixels, nWidth);
    const bool bSlant = fam.bItalic && !(pBitmap ? pBitmap->byItalic : rnd.Italic());

    FntFont& f = d.fnt;
    f.strFace = fam.pszFace;
    f.nHeight = H;
    f.nAscent = s.nAscent;
    f.nInternalLeading = pBitmap ? pBitmap->wInternalLeading : std::max(0, H - nPixels);
    f.nWeight = fam.bBold ? 700 : 400;
    f.bItalic = fam.bItalic;
    f.nCharSet = bRtl ? 2 : 0;   // right-to-left faces hold glyph codes, not a code page
    bool bMono = std::string(fam.pszSource).find("Mono") != std::string::npos;
    f.nPitchAndFamily = bMono ? 0x30 : (std::string(fam.pszSource).find("Serif") != std::string::npos ? 0x11 : 0x21);
    f.cells.resize(256);
    for (int c = 0; c < 256; ++c) {
        Request req;
        bool bMark = false;
        Form form = chart::Iso;
        if (const Row* r = RowOf(fam.layout, c, &form)) {
            if (r->kind == 'Z')
                continue;   // zero width, no ink
            const Row& g = r->fold.empty() ? *r : g_pChart->Get(r->fold);
            req.ucs = g.ucs;
            bMark = r->kind == 'M';
            bool bLetter = r->kind == 'L' || r->kind == 'G' || r->join == 'C';
            req.bJoinPrev = bLetter && (form == chart::Fin || form == chart::Med);
            req.bJoinNext = bLetter && (form == chart::Med || form == chart::Ini);
            req.bRtl = r->kind != 'A';
        } else if ((fam.layout == Layout::Ascii || fam.layout == Layout::Editor) && ((c >= 32 && c < 127) || c >= 160)) {
            req.ucs = { uint32_t(c) };   // English faces: Latin-1; editor faces: the ASCII half
            req.bAsGdi = fam.layout == Layout::Ascii;
        } else {
            continue;
        }
        // The ayah numbers of the Quran faces stand small inside their carrier.
        bool bSmall = fam.layout == Layout::Quran && c >= 239 && c <= 248;
        if (bSmall)
            rnd.SetSize(std::max(4, nPixels * 3 / 5));
        f.cells[c] = MakeCell(pBitmap ? BitmapInk(*pBitmap, c) : rnd.Render(req), bMark, s, H, fam, bSlant);
        if (bSmall)
            rnd.SetSize(nPixels, nWidth);
    }
    if (f.cells[32].nWidth == 0)
        f.cells[32].nWidth = std::max(2, nPixels / 4);
    f.cells[32].px.assign(size_t(f.cells[32].nWidth) * H, 0);
    for (Cell& c : f.cells)
        if (c.px.empty())
            c.px.assign(size_t(c.nWidth) * H, 0);
    return d;
}

// Diacritic record: mark sizes of the first range, then per class the anchors of every code.
std::vector<uint8_t> ErabRecord(const Drawn& d, int nFirst, int nLast)
{
    const FntFont& f = d.fnt;
    const int n = nLast - nFirst + 1;
    std::vector<uint8_t> rec(size_t(2 * n + 2048), 0);
    auto clamp = [](int v) { return uint8_t(std::max(0, std::min(255, v))); };
    for (int c = nFirst; c <= nLast; ++c) {
        const Cell& cell = f.cells[c];
        int h = 0;
        for (int y = 0; y < f.nHeight; ++y)
            for (int x = 0; x < cell.nWidth; ++x)
                if (cell.px[size_t(y) * cell.nWidth + x])
                    h = y + 1;
        rec[c - nFirst] = clamp(h ? cell.nWidth : 0);
        rec[n + c - nFirst] = clamp(h);
    }
    for (int b = 0; b < 256; ++b) {
        const Cell& cell = f.cells[b];
        int minX = cell.nWidth, maxX = -1, minY = f.nHeight, maxY = -1;
        for (int y = 0; y < f.nHeight; ++y)
            for (int x = 0; x < cell.nWidth; ++x)
                if (cell.px[size_t(y) * cell.nWidth + x]) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        int cx = maxX < 0 ? cell.nWidth / 2 : (minX + maxX + 1) / 2;
        int above = maxY < 0 ? 1 : f.nAscent - minY + 1;           // ink above the baseline, plus a gap
        int below = maxY < 0 ? 1 : std::max(0, maxY - f.nAscent + 1) + 1;
        for (int k = 1; k <= 4; ++k) {
            bool bAbove = k == 1 || k == 3;
            size_t at = size_t(2 * n + (k - 1) * 512);
            rec[at + b] = clamp(cx);
            rec[at + 256 + b] = clamp(bAbove ? above : below);
        }
    }
    return rec;
}

bool WriteFile(const std::string& strPath, const std::vector<uint8_t>& data)
{
    std::ofstream out(strPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(out);
}

// ---- sample sheet ----------------------------------------------------------------------------

struct Sheet {
    int w, h;
    std::vector<uint8_t> px;   // grey levels
    Sheet(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_, 255) {}
    void Put(const Cell& c, int nHeight, int x, int y)
    {
        for (int yy = 0; yy < nHeight; ++yy)
            for (int xx = 0; xx < c.nWidth; ++xx)
                if (c.px[size_t(yy) * c.nWidth + xx] && x + xx >= 0 && x + xx < w && y + yy >= 0 && y + yy < h)
                    px[size_t(y + yy) * w + x + xx] = 0;
    }
    // Draws a text left to right from x, each character advancing by its width less the
    // overhangs; a code with a diacritic class (classOf) is placed over or under the glyph before
    // it in the text, as the library's views place marks.
    void Draw(const Drawn& d, const std::vector<int>& codes, int x, int y, int (*classOf)(int), bool bRtl)
    {
        const FntFont& f = d.fnt;
        std::vector<std::vector<int>> groups;
        for (int c : codes) {
            if (classOf && classOf(c) && !groups.empty())
                groups.back().push_back(c);
            else
                groups.push_back({ c });
        }
        if (bRtl)
            std::reverse(groups.begin(), groups.end());
        int pen = x;
        for (const auto& g : groups) {
            const Cell& base = f.cells[g[0]];
            Put(base, f.nHeight, pen, y);
            int minX = base.nWidth, maxX = -1, minY = f.nHeight, maxY = -1;
            for (int yy = 0; yy < f.nHeight; ++yy)
                for (int xx = 0; xx < base.nWidth; ++xx)
                    if (base.px[size_t(yy) * base.nWidth + xx]) {
                        minX = std::min(minX, xx);
                        maxX = std::max(maxX, xx);
                        minY = std::min(minY, yy);
                        maxY = std::max(maxY, yy);
                    }
            for (size_t i = 1; i < g.size(); ++i) {
                const Cell& m = f.cells[g[i]];
                int k = classOf(g[i]);
                int ax = maxX < 0 ? base.nWidth / 2 : (minX + maxX + 1) / 2;
                int above = maxY < 0 ? 1 : f.nAscent - minY + 1;
                int below = maxY < 0 ? 1 : std::max(0, maxY - f.nAscent + 1) + 1;
                int mh = 0;
                for (int yy = 0; yy < f.nHeight; ++yy)
                    for (int xx = 0; xx < m.nWidth; ++xx)
                        if (m.px[size_t(yy) * m.nWidth + xx])
                            mh = yy + 1;
                int my = (k == 1 || k == 3) ? y + f.nAscent - above - mh : y + f.nAscent + below;
                Put(m, f.nHeight, pen + ax - m.nWidth / 2, my);
            }
            pen += base.nWidth - d.size.nOverhangA - d.size.nOverhangB;
        }
    }
    bool Save(const std::string& strPath) const
    {
        FILE* fp = std::fopen(strPath.c_str(), "wb");
        if (!fp)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, fp);
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y)
            png_write_row(png, &px[size_t(y) * w]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return true;
    }
};

// Editor faces draw the text encoding, whose marks are control codes.
int EditorMarkClass(int c)
{
    int r = g_pChart->RowOfE0(c);
    return r >= 0 && g_pChart->Rows()[r].kind == 'M' ? g_pChart->Rows()[r].markClass : 0;
}

std::vector<int> RowsOfText(const std::u32string& text)
{
    std::vector<int> rows;
    for (char32_t u : text)
        for (size_t i = 0; i < g_pChart->Rows().size(); ++i) {
            const Row& r = g_pChart->Rows()[i];
            if (r.ucs.size() == 1 && r.ucs[0] == uint32_t(u) && (r.HasE0() || r.e1 >= 0) && r.kind != 'A') {
                rows.push_back(int(i));
                break;
            }
            if (u == U' ' && r.name == "ascii_20") {
                rows.push_back(int(i));
                break;
            }
        }
    return rows;
}

void SampleSheet(const std::vector<Drawn>& fonts, const std::string& strPath)
{
    // "Persian writing is beautiful, 1404." in the glyph encoding, drawn right to left.
    const std::u32string persian = U"\u0646\u0650\u0648\u0650\u0634\u062A\u0646\u0650 \u0641\u0627\u0631\u0633\u06CC "
                                   U"\u0632\u06CC\u0628\u0627\u0633\u062A\u060C \u06F1\u06F4\u06F0\u06F4\u061F";
    const std::string english = "The quick brown fox jumps over the lazy dog 0123456789.";
    std::vector<int> rows = RowsOfText(persian);
    std::vector<int> e1 = chart::ShapeRows(*g_pChart, rows);
    std::vector<int> e1q, e0;
    for (int c : e1) {
        int r = g_pChart->RowOfE1(c);
        Form f = chart::Iso;
        const Row& row = g_pChart->Rows()[r];
        for (int k = 0; k < 4; ++k)
            if (row.E1Form(Form(k)) == c) {
                f = Form(k);
                break;
            }
        e1q.push_back(row.E1QForm(f) > 0 ? row.E1QForm(f) : 32);
        e0.push_back(row.HasE0() ? row.e0[f] : 32);
    }
    // Digit runs are stored reversed, so that drawing right to left shows them left to right.
    std::vector<bool> digit;
    for (int c : e1)
        digit.push_back(c >= 15 && c <= 28);
    for (std::vector<int>* text : { &e1, &e1q, &e0 })
        for (size_t i = 0; i < text->size();) {
            size_t j = i;
            while (j < text->size() && digit[j])
                ++j;
            std::reverse(text->begin() + long(i), text->begin() + long(j));
            i = j > i ? j : i + 1;
        }
    int nTotal = 8;
    for (const Drawn& d : fonts)
        nTotal += d.nCellHeight + 4;
    Sheet sheet(1400, nTotal);
    const Drawn* label = nullptr;
    for (const Drawn& d : fonts)
        if (d.pFamily->nLang == 2 && d.nNumber == 1)
            label = &d;
    int y = 4;
    for (const Drawn& d : fonts) {
        std::ostringstream name;
        name << (d.pFamily->nLang == 2 ? "E" : "R") << d.nNumber << " " << d.pFamily->pszFace << " " << d.nCellHeight;
        std::vector<int> codes;
        for (char ch : name.str())
            codes.push_back(uint8_t(ch));
        sheet.Draw(*label, codes, 4, y, nullptr, false);
        if (d.pFamily->layout == Layout::Ascii) {
            codes.clear();
            for (char ch : english)
                codes.push_back(uint8_t(ch));
            sheet.Draw(d, codes, 330, y, nullptr, false);
        } else {
            const std::vector<int>& text = d.pFamily->layout == Layout::Quran ? e1q : d.pFamily->layout == Layout::Editor ? e0 : e1;
            int (*classOf)(int) = d.pFamily->layout == Layout::Quran ? chart::MarkClassE1Q
                                  : d.pFamily->layout == Layout::Editor ? EditorMarkClass
                                                                          : chart::MarkClassE1;
            sheet.Draw(d, text, 330, y, classOf, true);
        }
        y += d.nCellHeight + 4;
    }
    sheet.Save(strPath);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: fontgen chart.tsv output-folder\n";
        return 2;
    }
    Chart chart;
    std::string strErrors;
    if (!chart.Load(argv[1], &strErrors)) {
        std::cerr << strErrors;
        return 1;
    }
    g_pChart = &chart;
    const std::string dir = std::string(argv[2]) + "/";

    std::map<std::string, std::unique_ptr<Renderer>> renderers;
    std::vector<Drawn> fonts;
    try {
        for (const Family& fam : Families()) {
            auto& rnd = renderers[fam.pszSource];
            if (!rnd)
                rnd.reset(new Renderer(fam.pszSource));
            for (size_t i = 0; i < fam.sizes.size(); ++i)
                fonts.push_back(DrawFont(*rnd, fam, int(i)));
        }
    } catch (const std::exception& e) {
        std::cerr << "fontgen: " << e.what() << "\n";
        return 1;
    }

    // One file per group; right-to-left groups under both variant names.
    std::map<std::pair<int, int>, std::vector<FntFont>> groups;
    for (const Drawn& d : fonts)
        groups[{ d.pFamily->nLang, d.pFamily->nGroup }].push_back(d.fnt);
    std::ofstream manifest(dir + "faces.tsv");
    manifest << "# language\tnumber\tface\tfile\theight\tascent\toverhangA\toverhangB\n";
    bool bOk = true;
    for (const auto& [key, list] : groups) {
        auto [nLang, nGroup] = key;
        std::vector<uint8_t> fon = WriteFon(list, nLang == 2 ? "ZELKENG" : "ZELKRTL");
        std::vector<std::string> names;
        if (nLang == 2)
            names.push_back(EnglishFontFile(nGroup));
        else {
            names.push_back(RtlFontFile(0, nGroup));
            names.push_back(RtlFontFile(1, nGroup));
        }
        if (!InstallerFontFile(nLang, nGroup).empty())
            names.push_back(InstallerFontFile(nLang, nGroup));
        for (const std::string& n : names)
            bOk &= WriteFile(dir + n, fon);
    }
    for (const Drawn& d : fonts) {
        const std::string file = d.pFamily->nLang == 2 ? EnglishFontFile(d.pFamily->nGroup) : RtlFontFile(0, d.pFamily->nGroup);
        manifest << d.pFamily->nLang << "\t" << d.nNumber << "\t" << d.pFamily->pszFace << "\t" << file << "\t"
                 << d.size.nHeight << "\t" << d.size.nAscent << "\t" << d.size.nOverhangA << "\t" << d.size.nOverhangB << "\n";
    }

    // Diacritic data: file 1 for the text faces 0-60, file 2 for the Quran faces 61-69.
    std::vector<uint8_t> erab1, erab2;
    for (const Drawn& d : fonts) {
        if (d.pFamily->nLang == 2)
            continue;
        if (d.nNumber <= 60) {
            auto rec = ErabRecord(d, 190, 218);
            erab1.insert(erab1.end(), rec.begin(), rec.end());
        } else if (d.nNumber <= 69) {
            auto rec = ErabRecord(d, 174, 208);
            erab2.insert(erab2.end(), rec.begin(), rec.end());
        }
    }
    bOk &= WriteFile(dir + "Erab1.Dat", erab1) && WriteFile(dir + "Er00310.cdf", erab1);
    bOk &= WriteFile(dir + "Erab2.Dat", erab2) && WriteFile(dir + "Er00311.cdf", erab2);
    SampleSheet(fonts, dir + "sample.png");
    bOk &= WritePrinterFonts(chart, dir);
    if (!bOk) {
        std::cerr << "fontgen: cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}

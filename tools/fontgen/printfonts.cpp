// Printer fonts: every code of the glyph encoding shaped with HarfBuzz in font units and its
// outline taken from FreeType unscaled, so the TrueType files keep the source's curves. The
// print engine draws a mark as a character of its own, right after its letter and to its left,
// so marks get a small advance and stand over the letter they follow; 253 is the elongation
// that justified lines insert.
#include "printfonts.h"
#include "chart.h"
#include "render.h"
#include "ttf.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

namespace fontgen {

namespace {

const char* const kNoto = "/usr/share/fonts/truetype/noto/";
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const int kEm = 2048;
const int kStretchCode = 253;
const uint32_t kZwj = 0x200D;

struct PrinterFace {
    const char* pszFile;      // the file the print job adds
    const char* pszFamily;    // the face name the printer face table asks for
    const char* pszSource;    // Noto Arabic font under kNoto, or empty for the symbol face
    const char* pszLatin;     // DejaVu font for what the source lacks
    bool bBold;
};

const PrinterFace kFaces[] = {
    { "ZelkLotus.Ttf", "ZelkLotus", "NotoNaskhArabic-Regular.ttf", kDejaVuSans, false },
    { "ZelkTraffic.Ttf", "ZelkTraffic", "NotoSansArabic-Bold.ttf", kDejaVuSansBold, true },
    { "ZelkKoodak.Ttf", "ZelkKoodak", "NotoKufiArabic-Bold.ttf", kDejaVuSansBold, true },
    { "ZelkYaghut.Ttf", "ZelkYaghout", "NotoSansArabic-Regular.ttf", kDejaVuSans, false },
    { "ZelkBadr.Ttf", "ZelkBadr", "NotoNaskhArabic-Bold.ttf", kDejaVuSansBold, true },
    { "ZelkSymbol.Ttf", "ZelkSymbol_2", "", kDejaVuSans, false },
    { "ZelkTitr.Ttf", "ZelkTitr", "NotoKufiArabic-Bold.ttf", kDejaVuSansBold, true },
};

// One source font, for shaping in its own units and reading outlines unscaled.
struct Source {
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    double fScale = 1;        // source units to kEm
    bool Has(uint32_t u) const { return u == kZwj || FT_Get_Char_Index(face, u) != 0; }
};

class Outliner {
public:
    Outliner() { FT_Init_FreeType(&m_lib); }
    ~Outliner()
    {
        for (Source& s : m_sources) {
            hb_font_destroy(s.hb);
            FT_Done_Face(s.face);
        }
        FT_Done_FreeType(m_lib);
    }
    bool Open(const std::string& path)
    {
        Source s;
        if (FT_New_Face(m_lib, path.c_str(), 0, &s.face))
            return false;
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        hb_face_t* face = hb_face_create(blob, 0);
        s.hb = hb_font_create(face);   // OpenType functions, units of the font
        hb_face_destroy(face);
        hb_blob_destroy(blob);
        s.fScale = double(kEm) / s.face->units_per_EM;
        m_sources.push_back(s);
        return true;
    }
    const Source& Main() const { return m_sources[0]; }

    // The glyphs of a sequence in its joined forms, between joiners as needed, pen from 0.
    TtfGlyph Shape(const std::vector<uint32_t>& ucs, bool bJoinPrev, bool bJoinNext, bool bRtl)
    {
        const Source* pSrc = &m_sources.back();
        for (const Source& s : m_sources)
            if (std::all_of(ucs.begin(), ucs.end(), [&](uint32_t u) { return s.Has(u); })) {
                pSrc = &s;
                break;
            }
        hb_buffer_t* buf = ShapeRequest(pSrc->hb, { ucs, bJoinPrev, bJoinNext, bRtl });
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);

        TtfGlyph g;
        int pen = 0, origin = INT32_MIN, advance = 0;
        for (unsigned i = 0; i < n; ++i) {
            if (info[i].cluster == 1) {
                if (origin == INT32_MIN)
                    origin = pen;
                advance += pos[i].x_advance;
                Append(*pSrc, info[i].codepoint, pen + pos[i].x_offset, pos[i].y_offset, &g);
            }
            pen += pos[i].x_advance;
        }
        hb_buffer_destroy(buf);
        if (origin == INT32_MIN)
            origin = 0;
        for (auto& c : g.contours)
            for (TtfPoint& p : c)
                p.x -= int(std::lround(origin * pSrc->fScale));
        g.nAdvance = int(std::lround(advance * pSrc->fScale));
        return g;
    }

private:
    void Append(const Source& s, unsigned gid, int dx, int dy, TtfGlyph* pOut)
    {
        if (FT_Load_Glyph(s.face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
            return;
        const FT_Outline& o = s.face->glyph->outline;
        int first = 0;
        for (int c = 0; c < o.n_contours; ++c) {
            std::vector<TtfPoint> contour;
            for (int i = first; i <= o.contours[c]; ++i) {
                bool bOn = FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON;
                contour.push_back({ int(std::lround((o.points[i].x + dx) * s.fScale)),
                                    int(std::lround((o.points[i].y + dy) * s.fScale)), bOn });
            }
            first = o.contours[c] + 1;
            if (contour.size() >= 2)
                pOut->contours.push_back(contour);
        }
    }

    FT_Library m_lib = nullptr;
    std::vector<Source> m_sources;
};

TtfGlyph Shifted(TtfGlyph g, int dx)
{
    for (auto& c : g.contours)
        for (TtfPoint& p : c)
            p.x += dx;
    return g;
}

// The row and contextual form a code of the glyph encoding stands for.
const chart::Row* RowOfCode(const chart::Chart& chart, int c, chart::Form* pForm)
{
    int r = chart.RowOfE1(c);
    if (r < 0)
        return nullptr;
    const chart::Row& row = chart.Rows()[r];
    for (chart::Form f : { chart::Iso, chart::Ini, chart::Fin, chart::Med })
        if (row.E1Form(f) == c) {
            *pForm = f;
            return &row;
        }
    return nullptr;
}

TtfFont BuildFace(const chart::Chart& chart, const PrinterFace& face)
{
    Outliner out;
    bool bSymbol = face.pszSource[0] == 0;
    if (!bSymbol && !out.Open(std::string(kNoto) + face.pszSource))
        throw std::runtime_error(std::string("cannot open ") + face.pszSource);
    if (!out.Open(face.pszLatin))
        throw std::runtime_error(std::string("cannot open ") + face.pszLatin);

    TtfFont f;
    f.family = face.pszFamily;
    f.bBold = face.bBold;
    f.style = face.bBold ? "Bold" : "Regular";
    f.copyright = std::string("Outlines from ") + (bSymbol ? "DejaVu Sans (Bitstream Vera licence)" : face.pszSource) +
                  (bSymbol ? "" : " (SIL Open Font License 1.1) and DejaVu Sans");
    f.nAscent = kEm * 95 / 100;
    f.nDescent = kEm * 45 / 100;
    TtfGlyph missing;   // an empty box
    const int w = kEm / 2, t = kEm / 20;
    missing.contours.push_back({ { t, 0, true }, { t, kEm * 7 / 10, true }, { w - t, kEm * 7 / 10, true }, { w - t, 0, true } });
    missing.contours.push_back({ { 2 * t, t, true }, { w - 2 * t, t, true }, { w - 2 * t, kEm * 7 / 10 - t, true }, { 2 * t, kEm * 7 / 10 - t, true } });
    // No advance: the print engine shows a code without width as a missing glyph, coloured.
    missing.nAdvance = 0;
    f.glyphs.push_back(missing);

    const int nMarkAdvance = kEm / 16;
    const int nLetter = kEm / 4;   // a mark stands over the middle of a letter this wide
    for (int c = 1; c < 256; ++c) {
        TtfGlyph g;
        if (bSymbol) {
            if (c < 32)
                continue;
            g = out.Shape({ uint32_t(0x2500 + c - 32) }, false, false, false);
        } else if (c == kStretchCode) {
            g = out.Shape({ 0x0640 }, true, true, true);
        } else {
            chart::Form form = chart::Iso;
            const chart::Row* r = RowOfCode(chart, c, &form);
            if (!r)
                continue;
            if (r->kind == 'Z') {
                // Joiners print as a thin space: the engine would show a glyph without width
                // as a missing one.
                g.nAdvance = kEm / 12;
                f.anGlyphOfByte[c] = int(f.glyphs.size());
                f.glyphs.push_back(g);
                continue;
            }
            const chart::Row& src = r->fold.empty() ? *r : chart.Get(r->fold);
            bool bLetter = r->kind == 'L' || r->kind == 'G' || r->join == 'C';
            g = out.Shape(src.ucs, bLetter && (form == chart::Fin || form == chart::Med),
                          bLetter && (form == chart::Med || form == chart::Ini), r->kind != 'A');
            if (r->kind == 'M') {
                // Centre the mark's ink over the letter drawn before it, to its right.
                int xMin = INT32_MAX, xMax = INT32_MIN;
                for (auto& ct : g.contours)
                    for (auto& p : ct) {
                        xMin = std::min(xMin, p.x);
                        xMax = std::max(xMax, p.x);
                    }
                if (xMin <= xMax)
                    g = Shifted(g, nMarkAdvance + nLetter / 2 - (xMin + xMax) / 2);
                g.nAdvance = nMarkAdvance;
            }
        }
        if (g.nAdvance <= 0 && g.contours.empty())
            continue;
        if (g.nAdvance <= 0)
            g.nAdvance = nMarkAdvance;
        f.anGlyphOfByte[c] = int(f.glyphs.size());
        f.glyphs.push_back(g);
    }
    if (!f.anGlyphOfByte[32]) {
        TtfGlyph space;
        space.nAdvance = kEm / 4;
        f.anGlyphOfByte[32] = int(f.glyphs.size());
        f.glyphs.push_back(space);
    }
    return f;
}

} // namespace

bool WritePrinterFonts(const chart::Chart& chart, const std::string& dir)
{
    try {
        for (const PrinterFace& face : kFaces) {
            std::vector<uint8_t> data = WriteTtf(BuildFace(chart, face));
            std::ofstream file(dir + face.pszFile, std::ios::binary);
            file.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            if (!file) {
                std::cerr << "fontgen: cannot write " << dir << face.pszFile << "\n";
                return false;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "fontgen: " << e.what() << "\n";
        return false;
    }
    return true;
}

} // namespace fontgen

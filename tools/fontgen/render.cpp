// Renders shaped text without antialiasing. Right-to-left forms come from shaping the letter
// between zero-width joiners, so fonts without presentation forms serve as well.
#include "render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace fontgen {

namespace {

// Turns a short run of code points into a cropped bitmap with one array element per pixel.
// HarfBuzz shapes the run, FreeType draws each resulting glyph in monochrome, and the set pixels
// are gathered as dots before their bounding box is cut out. Two faces are kept at the same pixel
// size, and one of them serves a whole request. The size is state shared by later renders, and a
// fitting search changes it too.
const char* const kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const uint32_t kZwj = 0x200D;

struct Font {
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    // Joiners count as present because they only steer shaping; a font without glyphs for them can
    // still serve the request.
    bool Has(uint32_t u) const { return u == kZwj || u == 0x200C || FT_Get_Char_Index(face, u) != 0; }
};

} // namespace

struct Renderer::Impl {
    FT_Library lib = nullptr;
    Font fonts[2];   // the face's own font, then the fallback

    void Open(Font& f, const std::string& strFile)
    {
        if (FT_New_Face(lib, strFile.c_str(), 0, &f.face))
            throw std::runtime_error("cannot open font " + strFile);
        FT_Set_Pixel_Sizes(f.face, 0, 16);
        // Created after the size is set, since HarfBuzz takes its scale from the face. It holds
        // its own reference to the face, so the destructor releases both.
        f.hb = hb_ft_font_create_referenced(f.face);
    }
};

Renderer::Renderer(const std::string& strFile) : m_p(new Impl)
{
    FT_Init_FreeType(&m_p->lib);
    m_p->Open(m_p->fonts[0], strFile);
    m_p->Open(m_p->fonts[1], kFallback);
}

Renderer::~Renderer()
{
    for (Font& f : m_p->fonts) {
        hb_font_destroy(f.hb);
        FT_Done_Face(f.face);
    }
    FT_Done_FreeType(m_p->lib);
}

void Renderer::SetSize(int nPixels, int nWidth)
{
    for (Font& f : m_p->fonts) {
        FT_Set_Pixel_Sizes(f.face, FT_UInt(nWidth), FT_UInt(nPixels));
        // Without this HarfBuzz would keep the old scale, and advances would no longer match the
        // bitmaps.
        hb_ft_font_changed(f.hb);
    }
}

// The caller owns the returned buffer and must destroy it. Cluster numbers let it tell the
// request's glyphs from those of the joiners.
hb_buffer_t* ShapeRequest(hb_font_t* font, const Request& req)
{
    hb_buffer_t* buf = hb_buffer_create();
    // Clusters: 0 the joiner before, 1 the request, 2 the joiner after.
    if (req.bJoinPrev)
        hb_buffer_add(buf, kZwj, 0);
    for (uint32_t u : req.ucs)
        hb_buffer_add(buf, u, 1);
    if (req.bJoinNext)
        hb_buffer_add(buf, kZwj, 2);
    hb_buffer_set_content_type(buf, HB_BUFFER_CONTENT_TYPE_UNICODE);
    hb_buffer_set_direction(buf, req.bRtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, req.bRtl ? HB_SCRIPT_ARABIC : HB_SCRIPT_LATIN);
    hb_buffer_set_language(buf, hb_language_from_string(req.bRtl ? "fa" : "en", -1));
    hb_buffer_set_flags(buf, hb_buffer_flags_t(HB_BUFFER_FLAG_DO_NOT_INSERT_DOTTED_CIRCLE |
                                               (req.bAsGdi ? HB_BUFFER_FLAG_PRESERVE_DEFAULT_IGNORABLES : 0)));
    hb_shape(font, buf, nullptr, 0);
    return buf;
}

Ink Renderer::Render(const Request& req)
{
    Font* pFont = &m_p->fonts[0];
    // The fallback is taken only when it covers the whole request; otherwise the first font stays,
    // even with gaps.
    if (!std::all_of(req.ucs.begin(), req.ucs.end(), [&](uint32_t u) { return pFont->Has(u); }) &&
        std::all_of(req.ucs.begin(), req.ucs.end(), [&](uint32_t u) { return m_p->fonts[1].Has(u); }))
        pFont = &m_p->fonts[1];

    hb_buffer_t* buf = ShapeRequest(pFont->hb, req);

    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);

    struct Dot { int x, y; };
    std::vector<Dot> dots;
    int pen = 0, origin = INT_MIN, advance = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (info[i].cluster == 1) {
            // Right-to-left glyphs arrive in visual order, so a joiner after the request can come
            // before it here and move the pen.
            if (origin == INT_MIN)
                origin = pen;
            advance += pos[i].x_advance;
            if (!FT_Load_Glyph(pFont->face, info[i].codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
                FT_GlyphSlot g = pFont->face->glyph;
                // Swaps the shaped advance for the glyph's own: 600 shaped and 640 in the slot
                // gives 640. The pen still moves by the shaped value.
                if (req.bAsGdi)
                    advance += g->advance.x - pos[i].x_advance;
                const FT_Bitmap& bm = g->bitmap;
                int x0 = (pen + pos[i].x_offset) / 64 + g->bitmap_left;
                int y0 = -(pos[i].y_offset / 64) - g->bitmap_top;   // rows below the baseline
                // Eight pixels share a byte, leftmost in the high bit: x = 10 tests mask 0x20 of
                // byte 1.
                for (unsigned y = 0; y < bm.rows; ++y)
                    for (unsigned x = 0; x < bm.width; ++x)
                        if (bm.buffer[y * bm.pitch + (x >> 3)] & (0x80 >> (x & 7)))
                            dots.push_back({ x0 + int(x), y0 + int(y) });
            }
        }
        pen += pos[i].x_advance;
    }
    hb_buffer_destroy(buf);

    Ink ink;
    if (origin == INT_MIN)
        origin = 0;
    // Positions are in 1/64 pixel, so 600 rounds to 9. A blank glyph keeps this advance with no
    // ink.
    ink.advance = (advance + 32) / 64;
    if (dots.empty())
        return ink;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const Dot& d : dots) {
        minX = std::min(minX, d.x);
        maxX = std::max(maxX, d.x);
        minY = std::min(minY, d.y);
        maxY = std::max(maxY, d.y);
    }
    ink.left = minX - origin / 64;
    // Rows count downwards from the baseline: minY -12 and maxY 3 give top 12 and height 16.
    ink.top = -minY;
    ink.width = maxX - minX + 1;
    ink.height = maxY - minY + 1;
    ink.px.assign(size_t(ink.width) * ink.height, 0);
    for (const Dot& d : dots)
        ink.px[size_t(d.y - minY) * ink.width + (d.x - minX)] = 1;
    return ink;
}

// Tries sizes downwards and stops at the first where every probe fits, leaving the renderer at
// that size; 4 is the floor, returned without a trial.
int Renderer::FitSize(int nAscent, int nDescent, bool bRtl, int nLargest)
{
    // The tallest and the deepest letters of each script.
    static const std::vector<uint32_t> rtlProbes = { 0x0622, 0x0644, 0x06A9, 0x06AF, 0x0639, 0x06CC, 0x0686, 0x0646, 0x0631 };
    static const std::vector<uint32_t> ltrProbes = { 'H', 'b', 'd', 'f', 'k', 'l', 'g', 'j', 'p', 'q', 'y' };
    const std::vector<uint32_t>& probes = bRtl ? rtlProbes : ltrProbes;
    for (int p = nLargest; p > 4; --p) {
        SetSize(p);
        bool bFits = true;
        for (uint32_t u : probes) {
            Ink ink = Render({ { u }, false, false, bRtl });
            if (!ink.Empty() && (ink.top > nAscent || ink.height - ink.top > nDescent)) {
                bFits = false;
                break;
            }
        }
        if (bFits)
            return p;
    }
    return 4;
}

// Converts a cell height to an em size, rounded to nearest: height 16 with 2048 units per em and a
// 2400-unit cell gives 14.
int Renderer::CellSize(int nHeight) const
{
    FT_Face face = m_p->fonts[0].face;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    int nCell = os2 ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
    if (nCell <= 0)
        return nHeight;
    return (nHeight * face->units_per_EM + nCell / 2) / nCell;
}

bool Renderer::Italic() const
{
    return (m_p->fonts[0].face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

} // namespace fontgen

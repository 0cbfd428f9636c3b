// render.h - one-bit glyph images from Debian's outline fonts, shaped with HarfBuzz.
#pragma once

#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fontgen {

// A one-bit image of ink around a pen position: pixel (x, y) lies at pen x + left + x and
// baseline row - top + y.
struct Ink {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> px;   // one byte per pixel, 0 or 1
    int advance = 0;           // pen advance in pixels
    bool Empty() const { return width == 0 || height == 0; }
    uint8_t At(int x, int y) const { return px[size_t(y) * width + x]; }
};

// A shaping request: a letter, ligature or mark sequence, with the joins it takes.
struct Request {
    std::vector<uint32_t> ucs;
    bool bJoinPrev = false, bJoinNext = false;
    bool bRtl = false;
    // One character as GDI draws it from an outline font: an invisible one (the soft hyphen)
    // keeps its glyph and the advance is the hinted one.
    bool bAsGdi = false;
};

// A request shaped with HarfBuzz in a font, between joiners as its joins ask. The glyphs of the
// request itself are those of cluster 1 (0 and 2 are the joiners); the caller destroys the buffer.
hb_buffer_t* ShapeRequest(hb_font_t* font, const Request& req);

class Renderer {
public:
    // Renders from a font file, falling back to DejaVu Sans for characters the font lacks.
    explicit Renderer(const std::string& strFile);
    ~Renderer();

    // Largest pixel size, up to nLargest, at which ink of the given probes fits above and below
    // the baseline.
    int FitSize(int nAscent, int nDescent, bool bRtl, int nLargest);
    // Pixel size at which the font's cell (its Windows ascent plus descent) is nHeight pixels, as
    // GDI sizes an outline font asked for by cell height.
    int CellSize(int nHeight) const;
    // The font's own glyphs lean already (an italic face).
    bool Italic() const;
    // nWidth pixels per em across (0: as many as down) draws the font condensed or widened.
    void SetSize(int nPixels, int nWidth = 0);
    Ink Render(const Request& req);

private:
    struct Impl;
    std::unique_ptr<Impl> m_p;
};

} // namespace fontgen

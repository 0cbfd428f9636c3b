// ttf.h - a small TrueType writer: quadratic outlines, one glyph per byte through a symbol
// character map (byte b at U+F000 + b), and the tables a font engine needs to load and name it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

struct TtfPoint {
    int x, y;
    bool bOn;       // on the curve, or a quadratic control point
};

struct TtfGlyph {
    std::vector<std::vector<TtfPoint>> contours;
    int nAdvance = 0;
};

struct TtfFont {
    std::string family;
    std::string style = "Regular";
    std::string copyright;
    int nUnitsPerEm = 2048;
    int nAscent = 0;         // above the baseline, font units
    int nDescent = 0;        // below the baseline, positive
    bool bBold = false;
    std::vector<TtfGlyph> glyphs;   // glyph 0 is the missing glyph
    int anGlyphOfByte[256] = {};    // 0: the byte has no glyph
};

std::vector<uint8_t> WriteTtf(const TtfFont& font);

} // namespace fontgen

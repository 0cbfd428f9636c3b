// fnt_file.h - reader of bitmap font files: FNT 2.0/3.0 resources, alone or in an NE (.FON)
// container. Every offset is checked; malformed input gives no faces, never a crash.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace font {

struct FntFace {
    std::string strFace;
    WORD  wVersion = 0;
    WORD  wPoints = 0;
    WORD  wVertRes = 0;
    WORD  wHorizRes = 0;
    WORD  wAscent = 0;
    WORD  wInternalLeading = 0;
    WORD  wExternalLeading = 0;
    BYTE  byItalic = 0;
    BYTE  byUnderline = 0;
    BYTE  byStrikeOut = 0;
    WORD  wWeight = 0;
    BYTE  byCharSet = 0;
    WORD  wPixWidth = 0;
    WORD  wPixHeight = 0;
    BYTE  byPitchAndFamily = 0;
    WORD  wAvgWidth = 0;
    WORD  wMaxWidth = 0;
    BYTE  byFirstChar = 0;
    BYTE  byLastChar = 0;
    BYTE  byDefaultChar = 0;    // relative to byFirstChar, as in the file
    BYTE  byBreakChar = 0;      // relative to byFirstChar
    std::vector<WORD> aWidth;   // byFirstChar..byLastChar
    // Glyph bitmaps in the file's layout: columns of 8 pixels, each wPixHeight bytes, MSB left;
    // glyph i from pBits + BitsAt(i), inside the nBits bytes there. pBits keeps alive the block it
    // points into: the file's data itself when the reader was given its keeper (a mapping), else a
    // copy of the glyphs.
    std::shared_ptr<const uint8_t> pBits;
    size_t nBits = 0;
    // Glyphs left in the file are found through its character table, so reading a file with many
    // sizes allocates no table of its own; copied glyphs through aCopyAt. The file may be
    // rewritten while it is used: a glyph's offset is checked when the glyph is read (GlyphBits).
    const uint8_t* pTable = nullptr;
    BYTE nEntry = 0;            // bytes a table entry: 4, or 6 in version 3.0
    std::vector<size_t> aCopyAt;
    size_t BitsAt(size_t i) const
    {
        if (!pTable)
            return aCopyAt[i];
        const uint8_t* e = pTable + i * nEntry + 2;
        size_t off = size_t(e[0]) | (size_t(e[1]) << 8);
        return nEntry == 6 ? off | (size_t(e[2]) << 16) | (size_t(e[3]) << 24) : off;
    }
    // The bitmap of a code inside first..last, null when its bytes are not all inside the block.
    const uint8_t* GlyphBits(BYTE byCode) const
    {
        size_t i = size_t(byCode - byFirstChar);
        size_t off = BitsAt(i), nBytes = size_t((aWidth[i] + 7) / 8) * wPixHeight;
        return off <= nBits && nBytes <= nBits - off ? pBits.get() + off : nullptr;
    }

    // Code a byte is drawn with: itself inside first..last, else the default character.
    BYTE CodeOf(BYTE by) const
    {
        if (by >= byFirstChar && by <= byLastChar)
            return by;
        return BYTE(byFirstChar + byDefaultChar);
    }
    bool GlyphPixel(const uint8_t* pGlyph, int x, int y) const   // pGlyph from GlyphBits
    {
        return (pGlyph[size_t(x >> 3) * wPixHeight + y] >> (7 - (x & 7))) & 1;
    }
    bool Pixel(BYTE byCode, int x, int y) const   // byCode inside first..last
    {
        const uint8_t* pGlyph = GlyphBits(byCode);
        return pGlyph && GlyphPixel(pGlyph, x, y);
    }
};

// Copies cb bytes at p of the data into pOut, false when it cannot (the bytes are then taken
// from the data as they lie).
using ReadBytes = bool (*)(const void* p, size_t cb, void* pOut);

// Faces of a bitmap font file, empty when the data is not one. With pKeep, which keeps pData
// alive, the faces' glyphs stay in the data (a mapped file's pages are touched only for the
// glyphs drawn); without, they are copied. A face's header, width table and name are read
// through pfnRead where given (a mapped file's reader, which need not map its pages in).
std::vector<FntFace> ReadBitmapFontFile(const uint8_t* pData, size_t nSize,
                                        std::shared_ptr<const void> pKeep = nullptr, ReadBytes pfnRead = nullptr);
inline std::vector<FntFace> ReadBitmapFontFile(const std::vector<uint8_t>& data)
{
    return ReadBitmapFontFile(data.data(), data.size());
}

} // namespace font

// fnt_file.h - reader of bitmap font files: FNT 2.0/3.0 resources, alone or in an NE (.FON)
// container. Every offset is checked; malformed input gives no faces, never a crash.
#pragma once
#include <windows.h>

#include <cstdint>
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
    // all in one block, glyph i from aBitsAt[i].
    std::vector<uint8_t> aBits;
    std::vector<size_t> aBitsAt;

    // Code a byte is drawn with: itself inside first..last, else the default character.
    BYTE CodeOf(BYTE by) const
    {
        if (by >= byFirstChar && by <= byLastChar)
            return by;
        return BYTE(byFirstChar + byDefaultChar);
    }
    bool Pixel(BYTE byCode, int x, int y) const   // byCode inside first..last
    {
        const uint8_t* pBits = aBits.data() + aBitsAt[byCode - byFirstChar];
        return (pBits[size_t(x >> 3) * wPixHeight + y] >> (7 - (x & 7))) & 1;
    }
};

// Faces of a bitmap font file, empty when the data is not one.
std::vector<FntFace> ReadBitmapFontFile(const uint8_t* pData, size_t nSize);
inline std::vector<FntFace> ReadBitmapFontFile(const std::vector<uint8_t>& data)
{
    return ReadBitmapFontFile(data.data(), data.size());
}

} // namespace font

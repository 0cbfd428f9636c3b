// fon.h - writes bitmap fonts: FNT 3.0 resources in an NE (.FON) container.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// One character cell: nWidth columns of the font's height, one byte (0 or 1) per pixel, rows first.
struct Cell {
    int nWidth = 0;
    std::vector<uint8_t> px;
};

struct FntFont {
    std::string strFace;
    int nHeight = 0, nAscent = 0, nInternalLeading = 0;
    int nWeight = 400;
    bool bItalic = false;
    int nCharSet = 0;
    int nPitchAndFamily = 0;   // low bit set: variable pitch
    int nDefaultChar = 32, nBreakChar = 32;
    std::vector<Cell> cells;   // codes 0-255
};

std::vector<uint8_t> WriteFnt(const FntFont& font);

// An NE file holding the fonts as RT_FONT resources 1..n and their RT_FONTDIR.
std::vector<uint8_t> WriteFon(const std::vector<FntFont>& fonts, const std::string& strModule);

} // namespace fontgen

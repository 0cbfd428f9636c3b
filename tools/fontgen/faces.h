// faces.h - every face the library's font tables name, with its sizes and how it is drawn.
#pragma once

#include <string>
#include <vector>

namespace fontgen {

enum class Layout { Ascii, Text, Editor, Quran };   // English, glyph, text, Quran glyph encodings

struct Size {
    int nAscent, nHeight, nOverhangA, nOverhangB;
};

struct Family {
    int nLang;              // 2 English, 0 right-to-left
    int nFirst;             // first font number
    const char* pszFace;
    int nGroup;
    std::vector<Size> sizes;
    Layout layout;
    const char* pszSource;  // Debian font file the glyphs are rendered from
    bool bBold, bItalic, bHollow;
    // Debian bitmap font whose faces of a row's cell height are taken as they are, in place of
    // rendering pszSource (English faces only).
    const char* pszBitmap = nullptr;
};

const std::vector<Family>& Families();

// The files of a font group: the library's name and the installer's numbered data file
// (empty when the installer has none for the group).
std::string EnglishFontFile(int nGroup);
std::string RtlFontFile(int nVariant, int nGroup);
std::string InstallerFontFile(int nLang, int nGroup);

} // namespace fontgen

// FNT 3.0 and NE layouts as Windows reads them (AddFontResource of a .FON file).
#include "fon.h"

#include <algorithm>

namespace fontgen {

namespace {

// A growing byte buffer that stores numbers low byte first. The plain methods append, while
// PutWord and PutDword overwrite bytes already there and never grow the buffer. Both writers below
// append zeros where an offset is not known yet, remember the position and patch it later.
struct Out {
    std::vector<uint8_t> b;
    void Byte(int v) { b.push_back(uint8_t(v)); }
    void Word(int v) { Byte(v & 0xFF); Byte((v >> 8) & 0xFF); }
    void Dword(uint32_t v) { Word(int(v & 0xFFFF)); Word(int(v >> 16)); }
    void Str(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    void Zeros(size_t n) { b.insert(b.end(), n, 0); }
    void PutWord(size_t at, int v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
    void PutDword(size_t at, uint32_t v) { PutWord(at, int(v & 0xFFFF)); PutWord(at + 2, int(v >> 16)); }
    void Align(size_t n) { while (b.size() % n) Byte(0); }
};

} // namespace

// Needs 256 cells, each with nWidth * nHeight pixels, since the loops index every code. The
// offsets it writes count from the start of this resource, so WriteFon can place the result
// anywhere.
std::vector<uint8_t> WriteFnt(const FntFont& f)
{
    const int nChars = 256;
    // The average is over the codes that have a glyph: the empty ones would halve it.
    int nMax = 0, nSum = 0, nDrawn = 0, nWidthBytes = 0;
    for (const Cell& c : f.cells) {
        nMax = std::max(nMax, c.nWidth);
        nSum += c.nWidth;
        nDrawn += c.nWidth > 0;
        nWidthBytes += (c.nWidth + 7) / 8;
    }
    Out o;
    o.Word(0x300);
    o.Dword(0);                      // dfSize, below
    std::string copyright = "Generated from Debian's free fonts";
    copyright.resize(60, '\0');
    o.Str(copyright);
    o.Word(0);                       // raster
    o.Word(f.nHeight * 72 / 96);     // points at 96 dpi
    o.Word(96);
    o.Word(96);
    o.Word(f.nAscent);
    o.Word(f.nInternalLeading);
    o.Word(0);                       // external leading
    o.Byte(f.bItalic);
    o.Byte(0);
    o.Byte(0);
    o.Word(f.nWeight);
    o.Byte(f.nCharSet);
    o.Word(0);                       // variable width
    o.Word(f.nHeight);
    o.Byte(f.nPitchAndFamily);
    o.Word(nDrawn ? nSum / nDrawn : 0);
    o.Word(nMax);
    o.Byte(0);                       // first code
    o.Byte(255);                     // last code
    // FNT counts the default and break characters from the first code; that is 0 here, so the
    // codes go in unchanged.
    o.Byte(f.nDefaultChar);
    o.Byte(f.nBreakChar);
    // Rounded up to an even number of bytes: 301 becomes 302.
    o.Word((nWidthBytes + 1) & ~1);
    o.Dword(0);                      // device name
    size_t atFace = o.b.size();
    o.Dword(0);
    o.Dword(0);                      // bits pointer
    size_t atBits = o.b.size();
    o.Dword(0);
    o.Byte(0);
    o.Dword((f.nPitchAndFamily & 1) ? 0x2 : 0x1);   // DFF_PROPORTIONAL or DFF_FIXED
    o.Word(0);
    o.Word(0);
    o.Word(0);
    o.Dword(0);
    o.Zeros(16);
    // Character table: width and offset of each code, then a sentinel entry.
    size_t atTable = o.b.size();
    // 257 entries of 6 bytes are 1542; after the 148-byte header the pixels start at 1690.
    o.Zeros(size_t(nChars + 1) * 6);
    size_t bits = o.b.size();
    o.PutDword(atBits, uint32_t(bits));
    for (int i = 0; i < nChars; ++i) {
        const Cell& c = f.cells[i];
        o.PutWord(atTable + i * 6, c.nWidth);
        o.PutDword(atTable + i * 6 + 2, uint32_t(o.b.size()));
        // FNT stores a glyph in strips 8 pixels wide, each from top to bottom, while Cell stores
        // whole rows. A glyph 9 wide and 13 high takes two strips, 26 bytes, and the second strip
        // uses only bit 0x80.
        for (int col = 0; col < (c.nWidth + 7) / 8; ++col)
            for (int y = 0; y < f.nHeight; ++y) {
                int byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    int x = col * 8 + bit;
                    // The width test comes first: beyond it the index would reach into the next
                    // row of pixels.
                    if (x < c.nWidth && c.px[size_t(y) * c.nWidth + x])
                        byte |= 0x80 >> bit;
                }
                o.Byte(byte);
            }
    }
    o.PutWord(atTable + nChars * 6, 0);
    o.PutDword(atTable + nChars * 6 + 2, uint32_t(o.b.size()));
    o.PutDword(atFace, uint32_t(o.b.size()));
    o.Str(f.strFace);
    o.Byte(0);
    o.PutDword(2, uint32_t(o.b.size()));
    return o.b;
}

std::vector<uint8_t> WriteFon(const std::vector<FntFont>& fonts, const std::string& strModule)
{
    std::vector<std::vector<uint8_t>> fnts;
    for (const FntFont& f : fonts)
        fnts.push_back(WriteFnt(f));

    // The font directory: per font its ordinal, the header fields up to the face offset, a
    // reserved dword, an empty device name and the face name.
    Out dir;
    dir.Word(int(fonts.size()));
    for (size_t i = 0; i < fnts.size(); ++i) {
        dir.Word(int(i + 1));
        // 109 bytes run from the version word through the face offset, so a change to the header
        // fields in WriteFnt has to be matched here.
        dir.b.insert(dir.b.end(), fnts[i].begin(), fnts[i].begin() + 109);
        dir.Dword(0);
        dir.Byte(0);
        dir.Str(fonts[i].strFace);
        dir.Byte(0);
    }

    size_t nTotal = dir.b.size() + 4096;
    for (const auto& f : fnts)
        nTotal += f.size() + 64;
    // Resource positions are 16-bit counts of units of 1 << nShift bytes. A total of 1500000 gives
    // 93750 units at shift 4, too many, and 46875 at shift 5.
    int nShift = 4;
    while ((nTotal >> nShift) >= 0xFFFF)
        ++nShift;
    const size_t nUnit = size_t(1) << nShift;

    Out o;
    o.Str("MZ");
    o.Zeros(0x3C - 2);
    // The dword at 0x3C tells the loader where the NE header starts, directly behind it at 0x40.
    o.Dword(0x40);
    const size_t ne = o.b.size();
    o.Zeros(0x40);
    // Resource table.
    const size_t rt = o.b.size();
    o.Word(nShift);
    o.Word(0x8007);
    o.Word(1);
    o.Dword(0);
    const size_t atDirInfo = o.b.size();
    o.Zeros(12);
    o.Word(0x8008);
    o.Word(int(fnts.size()));
    o.Dword(0);
    const size_t atFontInfo = o.b.size();
    o.Zeros(12 * fnts.size());
    o.Word(0);
    o.Byte(0);                       // no resource names
    const size_t resident = o.b.size();
    // Names here carry a one-byte length, so strModule can have at most 255 characters; the
    // description below has the same limit.
    o.Byte(int(strModule.size()));
    o.Str(strModule);
    o.Word(0);
    o.Byte(0);
    const size_t imported = o.b.size();
    o.Byte(0);
    const size_t entry = o.b.size();
    o.Zeros(2);
    const size_t nonresident = o.b.size();
    std::string desc = "FONTRES 100,96,96 : " + (fonts.empty() ? strModule : fonts[0].strFace);
    o.Byte(int(desc.size()));
    o.Str(desc);
    o.Word(0);
    o.Byte(0);
    const size_t nNonresident = o.b.size() - nonresident;

    auto putNe = [&](size_t off, int v) { o.PutWord(ne + off, v); };
    o.b[ne] = 'N';
    o.b[ne + 1] = 'E';
    o.b[ne + 2] = 5;
    o.b[ne + 3] = 10;
    putNe(0x04, int(entry - ne));
    putNe(0x06, 2);
    putNe(0x0C, 0x8000);             // a library module
    putNe(0x20, int(nNonresident));
    putNe(0x22, int(rt - ne));       // no segments
    putNe(0x24, int(rt - ne));
    putNe(0x26, int(resident - ne));
    putNe(0x28, int(imported - ne));
    putNe(0x2A, int(imported - ne));
    // Unlike the table offsets above, which count from the NE header, this one counts from the
    // start of the file.
    o.PutDword(ne + 0x2C, uint32_t(nonresident));
    putNe(0x32, nShift);
    o.b[ne + 0x36] = 2;              // Windows
    putNe(0x3E, 0x300);

    // Appends a resource on a unit boundary and fills its 12-byte table entry, whose last 4 bytes
    // stay zero. The length is rounded up to units: 1700 bytes in units of 16 give 107.
    auto place = [&](size_t atInfo, const std::vector<uint8_t>& data, int nId) {
        o.Align(nUnit);
        size_t off = o.b.size();
        o.b.insert(o.b.end(), data.begin(), data.end());
        o.Align(nUnit);
        o.PutWord(atInfo, int(off >> nShift));
        o.PutWord(atInfo + 2, int((data.size() + nUnit - 1) >> nShift));
        o.PutWord(atInfo + 4, 0x0C50);   // moveable, pure, preload
        // The high bit marks a numeric id. Font ids have to equal the ordinals in the directory,
        // both i + 1.
        o.PutWord(atInfo + 6, 0x8000 | nId);
    };
    place(atDirInfo, dir.b, 1);
    for (size_t i = 0; i < fnts.size(); ++i)
        place(atFontInfo + 12 * i, fnts[i], int(i + 1));
    return o.b;
}

} // namespace fontgen

// icons.cpp - the program's icon and its pointing-hand cursor as .ico and .cur files, for the
// installer's resource script.
#include "icons.h"

#include "skin.h"

#include <cstdint>
#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace setupdata {

namespace {

typedef std::vector<uint8_t> Bytes;

void U16(Bytes& b, unsigned n)
{
    b.push_back(uint8_t(n));
    b.push_back(uint8_t(n >> 8));
}

void U32(Bytes& b, unsigned long n)
{
    U16(b, unsigned(n & 0xFFFF));
    U16(b, unsigned(n >> 16));
}

// A 32x32 image: header (height doubled for the two masks), palette, colour rows, mask rows;
// rows bottom-up. bMono: one bit a pixel with black and white; else 24 bits.
Bytes Image(bool bMono, const std::vector<uint32_t>& colour, const std::vector<bool>& transparent)
{
    const int n = 32, nRow = bMono ? 4 : 96, nMaskRow = 4;
    Bytes b;
    U32(b, 40);
    U32(b, n);
    U32(b, 2 * n);
    U16(b, 1);
    U16(b, bMono ? 1 : 24);
    U32(b, 0);
    U32(b, (unsigned long)(n * (nRow + nMaskRow)));
    U32(b, 0);
    U32(b, 0);
    U32(b, bMono ? 2 : 0);
    U32(b, 0);
    if (bMono) {
        U32(b, 0x000000);
        U32(b, 0xFFFFFF);
    }
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(size_t(nRow), 0);
        for (int x = 0; x < n; ++x) {
            uint32_t c = colour[size_t(y * n + x)];
            if (bMono) {
                if (c)
                    row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            } else {
                row[size_t(3 * x)] = uint8_t(c);
                row[size_t(3 * x + 1)] = uint8_t(c >> 8);
                row[size_t(3 * x + 2)] = uint8_t(c >> 16);
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(size_t(nMaskRow), 0);
        for (int x = 0; x < n; ++x)
            if (transparent[size_t(y * n + x)])
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// One image in a file: the directory's two middle words are the planes and bit count of an
// icon, the hot spot of a cursor.
bool Save(const std::string& strPath, bool bCursor, unsigned nColors, unsigned w1, unsigned w2, const Bytes& image)
{
    Bytes f;
    U16(f, 0);
    U16(f, bCursor ? 2 : 1);
    U16(f, 1);
    f.push_back(32);
    f.push_back(32);
    f.push_back(uint8_t(nColors));
    f.push_back(0);
    U16(f, w1);
    U16(f, w2);
    U32(f, (unsigned long)image.size());
    U32(f, 22);
    f.insert(f.end(), image.begin(), image.end());
    std::ofstream out(strPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
    return bool(out);
}

// The hand: 'o' outline (black), '.' inside (white), the fingertip's top left at (6,0).
const char* const kHand[] = {
    "      oo",
    "     o..o",
    "     o..o",
    "     o..o",
    "     o..o",
    "     o..ooo",
    "     o..o..ooo",
    "     o..o..o..oo",
    "  oo o..o..o..o.o",
    " o..oo........o.o",
    " o...o..........o",
    "  o.............o",
    "   o............o",
    "   o...........o",
    "    o..........o",
    "    o.........o",
    "     o........o",
    "     o........o",
    "     oooooooooo",
};

} // namespace

bool WriteIconFiles(const std::string& strFolder)
{
    std::unique_ptr<Canvas> icon = DrawIcon();
    std::vector<uint32_t> colour(32 * 32);
    std::vector<bool> transparent(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Rgb c = icon->Get(x, y);
            colour[size_t(y * 32 + x)] = uint32_t(c.r << 16 | c.g << 8 | c.b);
            transparent[size_t(y * 32 + x)] = c.r == 0 && c.g == 0 && c.b == 0;
        }
    bool bOk = Save(strFolder + "/setup.ico", false, 0, 1, 24, Image(false, colour, transparent));

    std::fill(colour.begin(), colour.end(), 0u);
    std::fill(transparent.begin(), transparent.end(), true);
    for (size_t y = 0; y < sizeof(kHand) / sizeof(kHand[0]); ++y)
        for (size_t x = 0; kHand[y][x]; ++x) {
            char ch = kHand[y][x];
            if (ch == ' ')
                continue;
            transparent[y * 32 + x] = false;
            colour[y * 32 + x] = ch == '.' ? 1u : 0u;
        }
    return Save(strFolder + "/hand.cur", true, 2, 6, 0, Image(true, colour, transparent)) && bOk;
}

} // namespace setupdata

// Bitmap font files: NE executables holding RT_FONT resources, or a bare FNT resource.
#include "fnt_file.h"

#include <algorithm>
#include <cstring>

namespace font {
namespace {

// Reads bitmap fonts from memory into FntFace records, either each font resource of an NE
// executable or the whole data as one FNT resource. ReadBitmapFontFile walks the resource table
// and gives ReadFnt one bounded slice per font. ReadFnt checks the header, width table and glyph
// ranges before it accepts a face. With pKeep the face points into the caller's data and keeps it
// alive; without it the glyphs are copied out.
constexpr WORD kRtFont = 0x8008;

struct Reader {
    const uint8_t* p;
    size_t n;
    // Written as a subtraction so that a huge off or len cannot wrap round. Byte, Word and Dword
    // check nothing themselves, so Has has to come first.
    bool Has(size_t off, size_t len) const { return off <= n && len <= n - off; }
    BYTE Byte(size_t off) const { return p[off]; }
    WORD Word(size_t off) const { return WORD(p[off] | (p[off + 1] << 8)); }
    DWORD Dword(size_t off) const { return DWORD(Word(off)) | (DWORD(Word(off + 2)) << 16); }
};

// The n bytes of the data at p, read through pfnRead where it can.
std::vector<uint8_t> Copied(const uint8_t* p, size_t n, ReadBytes pfnRead)
{
    std::vector<uint8_t> a(n);
    // When pfnRead is absent or returns false, the bytes are copied directly; for n of 0 neither
    // is tried.
    if (n && !(pfnRead && pfnRead(p, n, a.data())))
        memcpy(a.data(), p, n);
    return a;
}

// On false, f may be partly filled and is to be discarded.
bool ReadFnt(const Reader& r, const std::shared_ptr<const void>& pKeep, ReadBytes pfnRead, FntFace& f)
{
    // The fixed fields read below end at offset 109, so this one check covers them.
    if (!r.Has(0, 118))
        return false;
    // The header and the width table (of 256 entries at most) read at once.
    const std::vector<uint8_t> aHead = Copied(r.p, std::min<size_t>(r.n, 148 + 256 * 6), pfnRead);
    // h and r use the same offsets: values come from the copy h, while r gives the bounds of the
    // whole resource.
    const Reader h {aHead.data(), aHead.size()};
    f.wVersion = h.Word(0);
    if (f.wVersion != 0x200 && f.wVersion != 0x300)
        return false;
    if (h.Word(66) & 1)   // vector font: not drawn here
        return false;
    f.wPoints = h.Word(68);
    f.wVertRes = h.Word(70);
    f.wHorizRes = h.Word(72);
    f.wAscent = h.Word(74);
    f.wInternalLeading = h.Word(76);
    f.wExternalLeading = h.Word(78);
    f.byItalic = h.Byte(80);
    f.byUnderline = h.Byte(81);
    f.byStrikeOut = h.Byte(82);
    f.wWeight = h.Word(83);
    f.byCharSet = h.Byte(85);
    f.wPixWidth = h.Word(86);
    f.wPixHeight = h.Word(88);
    f.byPitchAndFamily = h.Byte(90);
    f.wAvgWidth = h.Word(91);
    f.wMaxWidth = h.Word(93);
    f.byFirstChar = h.Byte(95);
    f.byLastChar = h.Byte(96);
    f.byDefaultChar = h.Byte(97);
    f.byBreakChar = h.Byte(98);
    DWORD dwFace = h.Dword(105);
    if (f.byLastChar < f.byFirstChar || f.wPixHeight == 0 || f.wPixHeight > 1024)
        return false;
    // The default character is stored relative to the first one. With first 32 and last 126, a
    // stored 100 means 132, which is out of range, so it becomes 0, the first character. The
    // second test catches sums that wrap in a byte: 200 + 100 would look like 44.
    if (BYTE(f.byFirstChar + f.byDefaultChar) > f.byLastChar ||
        int(f.byFirstChar) + f.byDefaultChar > 255)
        f.byDefaultChar = 0;

    const bool bV3 = f.wVersion == 0x300;
    const size_t nTable = bV3 ? 148 : 118;
    // An entry is a WORD width followed by the glyph offset, a DWORD in version 3 and a WORD in
    // version 2.
    const size_t nEntry = bV3 ? 6 : 4;
    const size_t nChars = size_t(f.byLastChar - f.byFirstChar) + 1;
    // At most 256 entries exist, so a table that passes here also lies wholly inside the copied
    // head.
    if (!r.Has(nTable, nChars * nEntry))
        return false;
    f.aWidth.resize(nChars);
    if (!pKeep)
        f.aCopyAt.resize(nChars);
    size_t nAll = 0;
    for (size_t i = 0; i < nChars; i++) {
        size_t e = nTable + i * nEntry;
        WORD wWidth = h.Word(e);
        size_t off = bV3 ? h.Dword(e + 2) : h.Word(e + 2);
        // Rows are padded to whole bytes: a glyph 10 wide and 13 high takes 2 * 13 = 26 bytes.
        size_t nBytes = size_t((wWidth + 7) / 8) * f.wPixHeight;
        if (wWidth > 4096 || !r.Has(off, nBytes))
            return false;
        f.aWidth[i] = wWidth;
        // Records where this glyph will start in the packed copy, so the copying loop below must
        // keep the same order and sizes.
        if (!pKeep)
            f.aCopyAt[i] = nAll;
        nAll += nBytes;
    }
    if (pKeep) {
        // Shares ownership with pKeep but points at this font's first byte, so glyph offsets from
        // the table apply to it unchanged.
        f.pBits = std::shared_ptr<const uint8_t>(pKeep, r.p);
        f.nBits = r.n;
        f.pTable = r.p + nTable;
        f.nEntry = BYTE(nEntry);
    } else {
        auto pCopy = std::make_shared<std::vector<uint8_t>>();
        pCopy->reserve(nAll);
        for (size_t i = 0; i < nChars; i++) {
            size_t e = nTable + i * nEntry;
            size_t off = bV3 ? h.Dword(e + 2) : h.Word(e + 2);
            size_t nBytes = size_t((f.aWidth[i] + 7) / 8) * f.wPixHeight;
            pCopy->insert(pCopy->end(), r.p + off, r.p + off + nBytes);
        }
        // Points at the bytes while owning the vector that holds them.
        f.pBits = std::shared_ptr<const uint8_t>(pCopy, pCopy->data());
        f.nBits = nAll;
    }
    if (dwFace && dwFace < r.n) {
        // The name may lack a terminator, so at most LF_FACESIZE - 1 characters are taken.
        const std::vector<uint8_t> aName =
            Copied(r.p + dwFace, std::min<size_t>(r.n - dwFace, LF_FACESIZE - 1), pfnRead);
        for (size_t i = 0; i < aName.size() && aName[i]; i++)
            f.strFace += char(aName[i]);
    }
    // A face without a name is rejected, which includes a name offset of 0 or one past the end.
    return !f.strFace.empty();
}

} // namespace

std::vector<FntFace> ReadBitmapFontFile(const uint8_t* pData, size_t nSize, std::shared_ptr<const void> pKeep,
                                        ReadBytes pfnRead)
{
    std::vector<FntFace> faces;
    Reader r {pData, nSize};
    if (r.Has(0, 2) && r.p[0] == 'M' && r.p[1] == 'Z') {
        if (!r.Has(0x3C, 4))
            return faces;
        size_t ne = r.Dword(0x3C);
        if (!r.Has(ne, 0x40) || r.p[ne] != 'N' || r.p[ne + 1] != 'E')
            return faces;
        // The resource table's offset counts from the NE header, not from the start of the file.
        size_t rt = ne + r.Word(ne + 0x24);
        if (!r.Has(rt, 2))
            return faces;
        // Resource offsets and lengths are stored in units of 1 << nShift: with a shift of 4, 0x20
        // means byte 0x200.
        unsigned nShift = r.Word(rt);
        if (nShift > 16)
            return faces;
        size_t pos = rt + 2;
        while (r.Has(pos, 8)) {
            WORD wType = r.Word(pos);
            WORD wCount = r.Word(pos + 2);
            pos += 8;
            if (wType == 0)
                break;
            // Entries of other types are stepped over too, because pos must reach the next type
            // block.
            for (WORD i = 0; i < wCount && r.Has(pos, 12); i++, pos += 12) {
                if (wType != kRtFont)
                    continue;
                size_t off = size_t(r.Word(pos)) << nShift;
                size_t len = size_t(r.Word(pos + 2)) << nShift;
                // Ensures off is not past the end, so the subtraction below cannot wrap; a length
                // running past the data is cut to fit.
                if (!r.Has(off, 0))
                    continue;
                len = std::min(len, r.n - off);
                FntFace f;
                if (ReadFnt(Reader {r.p + off, len}, pKeep, pfnRead, f))
                    faces.push_back(std::move(f));
            }
        }
        return faces;
    }
    FntFace f;
    if (ReadFnt(r, pKeep, pfnRead, f))
        faces.push_back(std::move(f));
    return faces;
}

} // namespace font

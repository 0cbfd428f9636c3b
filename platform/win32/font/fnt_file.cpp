// Bitmap font files: NE executables holding RT_FONT resources, or a bare FNT resource.
#include "fnt_file.h"

namespace font {
namespace {

constexpr WORD kRtFont = 0x8008;

struct Reader {
    const uint8_t* p;
    size_t n;
    bool Has(size_t off, size_t len) const { return off <= n && len <= n - off; }
    BYTE Byte(size_t off) const { return p[off]; }
    WORD Word(size_t off) const { return WORD(p[off] | (p[off + 1] << 8)); }
    DWORD Dword(size_t off) const { return DWORD(Word(off)) | (DWORD(Word(off + 2)) << 16); }
};

bool ReadFnt(const Reader& r, const std::shared_ptr<const void>& pKeep, FntFace& f)
{
    if (!r.Has(0, 118))
        return false;
    f.wVersion = r.Word(0);
    if (f.wVersion != 0x200 && f.wVersion != 0x300)
        return false;
    if (r.Word(66) & 1)   // vector font: not drawn here
        return false;
    f.wPoints = r.Word(68);
    f.wVertRes = r.Word(70);
    f.wHorizRes = r.Word(72);
    f.wAscent = r.Word(74);
    f.wInternalLeading = r.Word(76);
    f.wExternalLeading = r.Word(78);
    f.byItalic = r.Byte(80);
    f.byUnderline = r.Byte(81);
    f.byStrikeOut = r.Byte(82);
    f.wWeight = r.Word(83);
    f.byCharSet = r.Byte(85);
    f.wPixWidth = r.Word(86);
    f.wPixHeight = r.Word(88);
    f.byPitchAndFamily = r.Byte(90);
    f.wAvgWidth = r.Word(91);
    f.wMaxWidth = r.Word(93);
    f.byFirstChar = r.Byte(95);
    f.byLastChar = r.Byte(96);
    f.byDefaultChar = r.Byte(97);
    f.byBreakChar = r.Byte(98);
    DWORD dwFace = r.Dword(105);
    if (f.byLastChar < f.byFirstChar || f.wPixHeight == 0 || f.wPixHeight > 1024)
        return false;
    if (BYTE(f.byFirstChar + f.byDefaultChar) > f.byLastChar ||
        int(f.byFirstChar) + f.byDefaultChar > 255)
        f.byDefaultChar = 0;

    const bool bV3 = f.wVersion == 0x300;
    const size_t nTable = bV3 ? 148 : 118;
    const size_t nEntry = bV3 ? 6 : 4;
    const size_t nChars = size_t(f.byLastChar - f.byFirstChar) + 1;
    if (!r.Has(nTable, nChars * nEntry))
        return false;
    f.aWidth.resize(nChars);
    if (!pKeep)
        f.aCopyAt.resize(nChars);
    size_t nAll = 0;
    for (size_t i = 0; i < nChars; i++) {
        size_t e = nTable + i * nEntry;
        WORD wWidth = r.Word(e);
        size_t off = bV3 ? r.Dword(e + 2) : r.Word(e + 2);
        size_t nBytes = size_t((wWidth + 7) / 8) * f.wPixHeight;
        if (wWidth > 4096 || !r.Has(off, nBytes))
            return false;
        f.aWidth[i] = wWidth;
        if (!pKeep)
            f.aCopyAt[i] = nAll;
        nAll += nBytes;
    }
    if (pKeep) {
        f.pBits = std::shared_ptr<const uint8_t>(pKeep, r.p);
        f.nBits = r.n;
        f.pTable = r.p + nTable;
        f.nEntry = BYTE(nEntry);
    } else {
        auto pCopy = std::make_shared<std::vector<uint8_t>>();
        pCopy->reserve(nAll);
        for (size_t i = 0; i < nChars; i++) {
            size_t e = nTable + i * nEntry;
            size_t off = bV3 ? r.Dword(e + 2) : r.Word(e + 2);
            size_t nBytes = size_t((f.aWidth[i] + 7) / 8) * f.wPixHeight;
            pCopy->insert(pCopy->end(), r.p + off, r.p + off + nBytes);
        }
        f.pBits = std::shared_ptr<const uint8_t>(pCopy, pCopy->data());
        f.nBits = nAll;
    }
    if (dwFace && dwFace < r.n) {
        for (size_t i = dwFace; i < r.n && r.p[i] && f.strFace.size() < LF_FACESIZE - 1; i++)
            f.strFace += char(r.p[i]);
    }
    return !f.strFace.empty();
}

} // namespace

std::vector<FntFace> ReadBitmapFontFile(const uint8_t* pData, size_t nSize, std::shared_ptr<const void> pKeep)
{
    std::vector<FntFace> faces;
    Reader r {pData, nSize};
    if (r.Has(0, 2) && r.p[0] == 'M' && r.p[1] == 'Z') {
        if (!r.Has(0x3C, 4))
            return faces;
        size_t ne = r.Dword(0x3C);
        if (!r.Has(ne, 0x40) || r.p[ne] != 'N' || r.p[ne + 1] != 'E')
            return faces;
        size_t rt = ne + r.Word(ne + 0x24);
        if (!r.Has(rt, 2))
            return faces;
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
            for (WORD i = 0; i < wCount && r.Has(pos, 12); i++, pos += 12) {
                if (wType != kRtFont)
                    continue;
                size_t off = size_t(r.Word(pos)) << nShift;
                size_t len = size_t(r.Word(pos + 2)) << nShift;
                if (!r.Has(off, 0))
                    continue;
                len = std::min(len, r.n - off);
                FntFace f;
                if (ReadFnt(Reader {r.p + off, len}, pKeep, f))
                    faces.push_back(std::move(f));
            }
        }
        return faces;
    }
    FntFace f;
    if (ReadFnt(r, pKeep, f))
        faces.push_back(std::move(f));
    return faces;
}

} // namespace font

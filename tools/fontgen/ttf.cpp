// A TrueType file from outlines: head, hhea, maxp, OS/2, hmtx, cmap (symbol, format 4), loca,
// glyf, name and post, with their checksums. Nothing depends on the clock, so the same outlines
// give the same bytes.
#include "ttf.h"

#include <algorithm>
#include <climits>
#include <map>

namespace fontgen {

namespace {

// Turns glyph outlines into the bytes of a TrueType file. WriteTtf first walks the glyphs for the
// extremes that several tables report, then builds each table in its own big-endian Buf and stores
// it by tag. The directory and the table bodies are written from that same map, so offsets and
// bodies follow one order. The whole-file checksum goes into head last, because it covers
// everything else.
class Buf {
public:
    void U8(int v) { d.push_back(uint8_t(v)); }
    // High byte first. Only the low 16 bits survive, so -2 is written as FF FE and a larger value
    // is cut without notice.
    void U16(int v) { U8(v >> 8); U8(v); }
    void I16(int v) { U16(v & 0xFFFF); }
    void U32(uint32_t v) { U16(int(v >> 16)); U16(int(v & 0xFFFF)); }
    void Bytes(const std::vector<uint8_t>& v) { d.insert(d.end(), v.begin(), v.end()); }
    void Pad4() { while (d.size() % 4) d.push_back(0); }
    // Overwrites bytes already written, so at + 3 must lie inside d.
    void Set32(size_t at, uint32_t v)
    {
        d[at] = uint8_t(v >> 24); d[at + 1] = uint8_t(v >> 16); d[at + 2] = uint8_t(v >> 8); d[at + 3] = uint8_t(v);
    }
    std::vector<uint8_t> d;
};

// Sums big-endian 32-bit words modulo 2^32. Bytes missing from the last word count as zero, so
// padding a table leaves its sum unchanged: 01 02 03 04 05 gives 0x01020304 + 0x05000000 =
// 0x06020304.
uint32_t Checksum(const std::vector<uint8_t>& v, size_t from = 0, size_t n = SIZE_MAX)
{
    n = std::min(n, v.size() - from);
    uint32_t sum = 0;
    for (size_t i = 0; i < n; i += 4) {
        uint32_t w = 0;
        for (size_t k = 0; k < 4; ++k)
            w = (w << 8) | (i + k < n ? v[from + i + k] : 0);
        sum += w;
    }
    return sum;
}

// Starts inside out, so the first Add sets all four sides and Empty holds until then. A single
// point already makes it non-empty.
struct Box {
    int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
    bool Empty() const { return xMin > xMax; }
    void Add(int x, int y)
    {
        xMin = std::min(xMin, x); yMin = std::min(yMin, y); xMax = std::max(xMax, x); yMax = std::max(yMax, y);
    }
};

// Control points count too, so the box can reach past the curve itself.
Box BoxOf(const TtfGlyph& g)
{
    Box b;
    for (const auto& c : g.contours)
        for (const TtfPoint& p : c)
            b.Add(p.x, p.y);
    return b;
}

// A glyph without points yields no bytes. Its loca offset then equals the next one, which is how
// TrueType marks a glyph with no outline.
std::vector<uint8_t> GlyphData(const TtfGlyph& g)
{
    Buf b;
    Box box = BoxOf(g);
    if (box.Empty())
        return {};
    b.I16(int(g.contours.size()));
    b.I16(box.xMin); b.I16(box.yMin); b.I16(box.xMax); b.I16(box.yMax);
    // Contour ends are running point indexes, hence the start at -1: contours of 4 and 3 points
    // give 3 and 6.
    int nEnd = -1;
    for (const auto& c : g.contours) {
        nEnd += int(c.size());
        b.U16(nEnd);
    }
    b.U16(0);   // no instructions
    for (const auto& c : g.contours)
        for (const TtfPoint& p : c)
            b.U8(p.bOn ? 1 : 0);   // every coordinate a 16-bit delta
    // Deltas carry on from one contour to the next, and all x values precede all y values. Points
    // (100, 0) and (300, 50) give x 100, 200 and y 0, 50.
    int x = 0, y = 0;
    for (const auto& c : g.contours)
        for (const TtfPoint& p : c) {
            b.I16(p.x - x);
            x = p.x;
        }
    for (const auto& c : g.contours)
        for (const TtfPoint& p : c) {
            b.I16(p.y - y);
            y = p.y;
        }
    b.Pad4();
    return b.d;
}

void NameString(Buf& records, Buf& strings, int platform, int encoding, int language, int id, const std::string& s)
{
    Buf text;
    for (char ch : s) {
        if (platform == 3)
            text.U16(uint8_t(ch));
        else
            text.U8(uint8_t(ch));
    }
    // The record must be written before the text is appended, since the current size of strings is
    // this text's offset. Lengths are in bytes, so four characters count 8 on platform 3 and 4
    // elsewhere.
    records.U16(platform); records.U16(encoding); records.U16(language); records.U16(id);
    records.U16(int(text.d.size())); records.U16(int(strings.d.size()));
    strings.Bytes(text.d);
}

} // namespace

std::vector<uint8_t> WriteTtf(const TtfFont& f)
{
    const int nGlyphs = int(f.glyphs.size());
    Box all;
    int nAdvanceMax = 0, nMinLsb = INT_MAX, nMinRsb = INT_MAX, nMaxExtent = INT_MIN;
    int nMaxPoints = 0, nMaxContours = 0;
    long long nAdvanceSum = 0;
    int nAdvanceCount = 0;
    std::vector<std::vector<uint8_t>> data;
    for (const TtfGlyph& g : f.glyphs) {
        Box b = BoxOf(g);
        nAdvanceMax = std::max(nAdvanceMax, g.nAdvance);
        // Zero-width glyphs stay out of the average: advances 1000, 0 and 500 give 750.
        if (g.nAdvance > 0) {
            nAdvanceSum += g.nAdvance;
            ++nAdvanceCount;
        }
        if (!b.Empty()) {
            all.Add(b.xMin, b.yMin);
            all.Add(b.xMax, b.yMax);
            nMinLsb = std::min(nMinLsb, b.xMin);
            // Negative when ink overhangs the advance: advance 500 with xMax 520 gives -20.
            nMinRsb = std::min(nMinRsb, g.nAdvance - b.xMax);
            nMaxExtent = std::max(nMaxExtent, b.xMax);
        }
        int nPoints = 0;
        for (const auto& c : g.contours)
            nPoints += int(c.size());
        nMaxPoints = std::max(nMaxPoints, nPoints);
        nMaxContours = std::max(nMaxContours, int(g.contours.size()));
        data.push_back(GlyphData(g));
    }
    // With no ink in any glyph, the INT_MAX and INT_MIN starting values would otherwise reach the
    // tables.
    if (all.Empty())
        all.Add(0, 0);
    if (nMinLsb == INT_MAX)
        nMinLsb = nMinRsb = nMaxExtent = 0;

    // The map sorts tags by byte value, as the directory requires, so OS/2 comes before cmap.
    std::map<std::string, std::vector<uint8_t>> tables;

    Buf glyf, loca;
    for (const auto& d : data) {
        loca.U32(uint32_t(glyf.d.size()));
        glyf.Bytes(d);
    }
    // One offset more than there are glyphs, so the last glyph's length can be found too.
    loca.U32(uint32_t(glyf.d.size()));
    tables["glyf"] = glyf.d;
    tables["loca"] = loca.d;

    Buf head;
    head.U32(0x00010000); head.U32(0x00010000);
    head.U32(0);            // checksum adjustment, set last
    head.U32(0x5F0F3CF5);
    head.U16(0x000B);
    head.U16(f.nUnitsPerEm);
    head.U32(0); head.U32(0); head.U32(0); head.U32(0);   // created, modified: none
    head.I16(all.xMin); head.I16(all.yMin); head.I16(all.xMax); head.I16(all.yMax);
    head.U16(f.bBold ? 1 : 0);
    head.U16(8);
    head.I16(2);
    head.I16(1);            // long offsets
    head.I16(0);
    tables["head"] = head.d;

    Buf hhea;
    hhea.U32(0x00010000);
    hhea.I16(f.nAscent); hhea.I16(-f.nDescent); hhea.I16(0);
    hhea.U16(nAdvanceMax); hhea.I16(nMinLsb); hhea.I16(nMinRsb); hhea.I16(nMaxExtent);
    hhea.I16(1); hhea.I16(0); hhea.I16(0);
    for (int i = 0; i < 4; ++i)
        hhea.I16(0);
    hhea.I16(0);
    // Every glyph has its own advance and bearing pair in hmtx, so this count equals the glyph
    // count.
    hhea.U16(nGlyphs);
    tables["hhea"] = hhea.d;

    Buf maxp;
    maxp.U32(0x00010000);
    maxp.U16(nGlyphs); maxp.U16(nMaxPoints); maxp.U16(nMaxContours);
    maxp.U16(0); maxp.U16(0); maxp.U16(2);
    for (int i = 0; i < 8; ++i)
        maxp.U16(0);
    tables["maxp"] = maxp.d;

    Buf hmtx;
    for (const TtfGlyph& g : f.glyphs) {
        Box b = BoxOf(g);
        hmtx.U16(g.nAdvance);
        hmtx.I16(b.Empty() ? 0 : b.xMin);
    }
    tables["hmtx"] = hmtx.d;

    Buf os2;
    int em = f.nUnitsPerEm;
    os2.U16(1);
    os2.I16(nAdvanceCount ? int(nAdvanceSum / nAdvanceCount) : 0);
    os2.U16(f.bBold ? 700 : 400); os2.U16(5); os2.U16(0);
    os2.I16(em * 65 / 100); os2.I16(em * 60 / 100); os2.I16(0); os2.I16(em * 7 / 100);   // subscript
    os2.I16(em * 65 / 100); os2.I16(em * 60 / 100); os2.I16(0); os2.I16(em * 48 / 100);   // superscript
    os2.I16(em * 5 / 100); os2.I16(em * 26 / 100);                                          // strike-out
    os2.I16(0);
    for (int i = 0; i < 10; ++i)
        os2.U8(0);
    for (int i = 0; i < 4; ++i)
        os2.U32(0);
    os2.U8('Z'); os2.U8('E'); os2.U8('L'); os2.U8('K');
    os2.U16(f.bBold ? 0x20 : 0x40);
    int nFirst = 0xFFFF, nLast = 0;
    for (int b = 0; b < 256; ++b)
        if (f.anGlyphOfByte[b]) {
            nFirst = std::min(nFirst, 0xF000 + b);
            nLast = std::max(nLast, 0xF000 + b);
        }
    os2.U16(nFirst == 0xFFFF ? 0xF020 : nFirst); os2.U16(nLast ? nLast : 0xF020);
    os2.I16(f.nAscent); os2.I16(-f.nDescent); os2.I16(0);
    // Widened to take in all ink: nDescent 400 with yMin -450 gives 450.
    os2.U16(std::max(f.nAscent, all.yMax)); os2.U16(std::max(f.nDescent, -all.yMin));
    os2.U32(0x80000000u); os2.U32(0);   // the symbol code page
    tables["OS/2"] = os2.d;

    // cmap: platform 3, encoding 0 (symbol), format 4, one segment per byte.
    Buf sub;
    // Filled in ascending byte order, which the format 4 search relies on. The extra segment
    // counted below is the required 0xFFFF terminator.
    std::vector<std::pair<int, int>> segs;   // char, glyph
    for (int b = 0; b < 256; ++b)
        if (f.anGlyphOfByte[b])
            segs.push_back({ 0xF000 + b, f.anGlyphOfByte[b] });
    int nSeg = int(segs.size()) + 1;
    int nSearch = 1, nSelector = 0;
    while (nSearch * 2 <= nSeg) {
        nSearch *= 2;
        ++nSelector;
    }
    sub.U16(4); sub.U16(0); sub.U16(0);
    // Five mapped bytes make 6 segments, so nSearch is 4 and the fields are 12, 8, 2 and 4.
    sub.U16(nSeg * 2); sub.U16(nSearch * 2); sub.U16(nSelector); sub.U16(nSeg * 2 - nSearch * 2);
    for (auto& s : segs)
        sub.U16(s.first);
    sub.U16(0xFFFF);
    sub.U16(0);
    for (auto& s : segs)
        sub.U16(s.first);
    sub.U16(0xFFFF);
    // The reader adds this delta to the character modulo 65536. For 0xF041 and glyph 5 it is
    // 0x0FC4, and the sum 0x10005 wraps to 5.
    for (auto& s : segs)
        sub.U16((s.second - s.first) & 0xFFFF);
    // Takes 0xFFFF to glyph 0.
    sub.U16(1);
    for (int i = 0; i < nSeg; ++i)
        sub.U16(0);
    // The length was written as zero and is filled in now that the size is known. With all 256
    // bytes mapped it is 2072, so it fits.
    sub.d[2] = uint8_t(sub.d.size() >> 8);
    sub.d[3] = uint8_t(sub.d.size());
    Buf cmap;
    cmap.U16(0); cmap.U16(1);
    cmap.U16(3); cmap.U16(0); cmap.U32(12);
    cmap.Bytes(sub.d);
    tables["cmap"] = cmap.d;

    Buf records, strings;
    const std::string full = f.style == "Regular" ? f.family : f.family + " " + f.style;
    std::string ps = full;
    ps.erase(std::remove(ps.begin(), ps.end(), ' '), ps.end());
    const std::pair<int, std::string> names[] = {
        { 0, f.copyright }, { 1, f.family }, { 2, f.style }, { 3, "Zelk: " + full }, { 4, full }, { 6, ps },
    };
    int nRecords = 0;
    // Platform outside, id inside: name records must be sorted this way.
    for (int platform : { 1, 3 })
        for (const auto& [id, s] : names) {
            NameString(records, strings, platform, platform == 3 ? 1 : 0, platform == 3 ? 0x409 : 0, id, s);
            ++nRecords;
        }
    Buf name;
    name.U16(0); name.U16(nRecords); name.U16(6 + nRecords * 12);
    name.Bytes(records.d);
    name.Bytes(strings.d);
    tables["name"] = name.d;

    Buf post;
    post.U32(0x00030000); post.U32(0);
    post.I16(-em * 10 / 100); post.I16(em * 5 / 100);
    for (int i = 0; i < 5; ++i)
        post.U32(0);
    tables["post"] = post.d;

    // The file: directory, then the tables in tag order, each padded to four bytes.
    Buf out;
    int nTables = int(tables.size());
    int nPow = 1, nLog = 0;
    while (nPow * 2 <= nTables) {
        nPow *= 2;
        ++nLog;
    }
    out.U32(0x00010000);
    out.U16(nTables); out.U16(nPow * 16); out.U16(nLog); out.U16(nTables * 16 - nPow * 16);
    size_t nOffset = 12 + 16 * size_t(nTables);
    size_t nHeadAt = 0;
    for (const auto& [tag, t] : tables) {
        for (char ch : tag)
            out.U8(ch);
        out.U32(Checksum(t));
        out.U32(uint32_t(nOffset));
        out.U32(uint32_t(t.size()));
        if (tag == "head")
            nHeadAt = nOffset;
        // Rounds up to four just as Pad4 does below, so the offsets match: 54 bytes take 56.
        nOffset += (t.size() + 3) & ~size_t(3);
    }
    for (const auto& [tag, t] : tables) {
        out.Bytes(t);
        out.Pad4();
    }
    // The field must still be zero while the sum is taken. Afterwards the whole file sums to
    // 0xB1B0AFBA.
    out.Set32(nHeadAt + 8, 0xB1B0AFBAu - Checksum(out.d));
    return out.d;
}

} // namespace fontgen

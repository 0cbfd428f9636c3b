// metafilebuilder.h - byte builders for small metafiles: a Windows metafile (optionally behind a
// placeable header) and an enhanced metafile, record by record.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mfbuild {

using Bytes = std::vector<BYTE>;

inline void Put16(Bytes& b, uint32_t v) { b.push_back(BYTE(v)); b.push_back(BYTE(v >> 8)); }
inline void Put32(Bytes& b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }
inline void Set32(Bytes& b, size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = BYTE(v >> (8 * i)); }

// Windows metafile records: parameters are 16-bit words in the order they are stored.
struct Wmf {
    Bytes records;
    uint32_t nLargest = 3;
    int nObjects = 4;
    void Rec(uint16_t wFunc, std::initializer_list<int> words)
    {
        Put32(records, uint32_t(3 + words.size()));
        Put16(records, wFunc);
        for (int w : words) Put16(records, uint32_t(w));
        nLargest = std::max<uint32_t>(nLargest, uint32_t(3 + words.size()));
    }
    void Raw(uint16_t wFunc, const Bytes& params)   // params padded to a word by the caller
    {
        Put32(records, uint32_t(3 + params.size() / 2));
        Put16(records, wFunc);
        records.insert(records.end(), params.begin(), params.end());
    }
    // The metafile: 18-byte header, the records, the end record.
    Bytes Bits() const
    {
        Bytes b;
        Bytes body = records;
        Put32(body, 3);
        Put16(body, 0);
        Put16(b, 1);
        Put16(b, 9);
        Put16(b, 0x300);
        Put32(b, uint32_t((18 + body.size()) / 2));
        Put16(b, uint32_t(nObjects));
        Put32(b, nLargest);
        Put16(b, 0);
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }
    // With the 22-byte placeable header in front; the checksum is right unless spoilt.
    Bytes Placeable(int l, int t, int r, int bot, int nInch, uint16_t wSpoil = 0) const
    {
        Bytes b;
        Put32(b, 0x9AC6CDD7);
        Put16(b, 0);
        for (int v : {l, t, r, bot, nInch}) Put16(b, uint32_t(v));
        Put32(b, 0);
        uint16_t sum = 0;
        for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(b[i] | b[i + 1] << 8);
        Put16(b, sum ^ wSpoil);
        Bytes m = Bits();
        b.insert(b.end(), m.begin(), m.end());
        return b;
    }
};

// Enhanced metafile records: parameters are 32-bit values.
struct Emf {
    Bytes records;
    uint32_t nRecords = 0;
    void Rec(uint32_t iType, std::initializer_list<int32_t> values)
    {
        Put32(records, iType);
        Put32(records, uint32_t(8 + 4 * values.size()));
        for (int32_t v : values) Put32(records, uint32_t(v));
        ++nRecords;
    }
    void Raw(uint32_t iType, const Bytes& params)   // params a multiple of 4 bytes
    {
        Put32(records, iType);
        Put32(records, uint32_t(8 + params.size()));
        records.insert(records.end(), params.begin(), params.end());
        ++nRecords;
    }
    // Header with bounds in pixels; the frame matches them on a reference device of 4 pixels per
    // millimetre (1000 pixels on 250 mm), so playback into a rect of the bounds' size is 1:1.
    Bytes Bits(RECT rcBounds, int nHandles = 8, const std::vector<PALETTEENTRY>& palette = {}) const
    {
        Bytes b;
        Put32(b, EMR_HEADER);
        Put32(b, 108);
        for (LONG v : {rcBounds.left, rcBounds.top, rcBounds.right, rcBounds.bottom}) Put32(b, uint32_t(v));
        for (LONG v : {rcBounds.left, rcBounds.top, rcBounds.right, rcBounds.bottom}) Put32(b, uint32_t(v * 25));
        Put32(b, ENHMETA_SIGNATURE);
        Put32(b, 0x10000);
        Put32(b, 0);                      // nBytes, set below
        Put32(b, nRecords + 2);
        Put16(b, uint32_t(nHandles));
        Put16(b, 0);
        Put32(b, 0);
        Put32(b, 0);
        Put32(b, uint32_t(palette.size()));
        Put32(b, 1000); Put32(b, 1000);   // szlDevice
        Put32(b, 250); Put32(b, 250);     // szlMillimeters
        Put32(b, 0); Put32(b, 0); Put32(b, 0);
        Put32(b, 250000); Put32(b, 250000);
        b.insert(b.end(), records.begin(), records.end());
        // End record: palette count, its offset, then the entries and the record size again.
        Put32(b, EMR_EOF);
        Put32(b, uint32_t(20 + 4 * palette.size()));
        Put32(b, uint32_t(palette.size()));
        Put32(b, 16);
        for (const PALETTEENTRY& e : palette) { b.push_back(e.peRed); b.push_back(e.peGreen); b.push_back(e.peBlue); b.push_back(e.peFlags); }
        Put32(b, uint32_t(20 + 4 * palette.size()));
        Set32(b, 48, uint32_t(b.size()));
        return b;
    }
};

// Record numbers used by the tests.
enum : uint16_t {
    kMetaSetWindowOrg = 0x020B, kMetaSetWindowExt = 0x020C, kMetaSelectObject = 0x012D,
    kMetaDeleteObject = 0x01F0, kMetaCreatePen = 0x02FA, kMetaCreateBrush = 0x02FC,
    kMetaCreatePalette = 0x00F7, kMetaRectangle = 0x041B, kMetaEllipse = 0x0418, kMetaPolygon = 0x0324,
    kMetaMoveTo = 0x0214, kMetaLineTo = 0x0213, kMetaSaveDC = 0x001E, kMetaRestoreDC = 0x0127,
    kMetaStretchDIB = 0x0F43, kMetaTextOut = 0x0521,
};
enum : uint32_t {
    kEmrPolygon = 3, kEmrPolyline = 4, kEmrSetWindowExt = 9, kEmrSetWindowOrg = 10, kEmrSetViewportExt = 11,
    kEmrSetMapMode = 17, kEmrSetBkMode = 18, kEmrSetTextColor = 24, kEmrMoveTo = 27, kEmrSaveDC = 33,
    kEmrRestoreDC = 34, kEmrSelectObject = 37, kEmrCreatePen = 38, kEmrCreateBrush = 39, kEmrDeleteObject = 40,
    kEmrEllipse = 42, kEmrRectangle = 43, kEmrLineTo = 54, kEmrSetDIBitsToDevice = 80, kEmrStretchDIBits = 81, kEmrExtTextOutW = 84,
};

}  // namespace mfbuild

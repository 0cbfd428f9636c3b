// rasterjasfmt.cpp - the PGX, PNM and Sun raster readers and writers of CRasterJAS.
#include "rasterjasfmt.h"
#include <stdio.h>
#include <string.h>
#include <vector>

const char* const kJasNoImage = "error: cannot load image data";
const char* const kJasCannotEncode = "error: cannot encode image\n";

opj_image_t* CreateJasImage(int count, DWORD width, DWORD height, int precision, bool isSigned,
                            OPJ_COLOR_SPACE space)
{
    opj_image_cmptparm_t params[64];
    if (count < 1 || count > 64)
        return NULL;
    memset(params, 0, sizeof(params));
    for (int i = 0; i < count; i++) {
        params[i].dx = params[i].dy = 1;
        params[i].w = width;
        params[i].h = height;
        params[i].prec = (OPJ_UINT32)precision;
        params[i].sgnd = isSigned ? 1 : 0;
    }
    opj_image_t* image = opj_image_create((OPJ_UINT32)count, params, space);
    if (!image)
        return NULL;
    image->x0 = image->y0 = 0;
    image->x1 = width;
    image->y1 = height;
    return image;
}

namespace {

// Owns an image under construction until the reader hands it over.
struct ImageHolder
{
    opj_image_t* pImage = NULL;
    ~ImageHolder() { if (pImage) opj_image_destroy(pImage); }
    opj_image_t* Release() { opj_image_t* p = pImage; pImage = NULL; return p; }
    // Grey for one component, red, green, blue for three.
    opj_image_comp_t* Create(int count, DWORD width, DWORD height, int precision, bool isSigned = false)
    {
        pImage = CreateJasImage(count, width, height, precision, isSigned, count == 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
        if (!pImage)
            throw kJasNoImage;
        return pImage->comps;
    }
};

// Header fields read a byte at a time, with the byte after a field kept for the next one.
struct HeaderReader
{
    ImageFile* pFile;
    long nNext;
    bool bComments;     // PNM: '#' starts a comment up to the end of the line

    HeaderReader(ImageFile* file, bool comments) : pFile(file), bComments(comments) { nNext = file->GetByte(); }
    // Goes on after a header whose reader took next from the file.
    HeaderReader(ImageFile* file, bool comments, long next) : pFile(file), nNext(next), bComments(comments) {}
    long Take() { long c = nNext; nNext = pFile->GetByte(); return c; }
    static bool IsSpace(long c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    void SkipSpace()
    {
        for (;;) {
            if (IsSpace(nNext)) {
                Take();
            } else if (bComments && nNext == '#') {
                while (nNext != '\n' && nNext != '\r' && nNext != -1)
                    Take();
            } else {
                return;
            }
        }
    }
    // A decimal number of at most nine digits.
    DWORD Number()
    {
        SkipSpace();
        if (nNext < '0' || nNext > '9')
            throw kJasNoImage;
        DWORD v = 0;
        for (int digits = 0; nNext >= '0' && nNext <= '9'; digits++) {
            if (digits == 9)
                throw kJasNoImage;
            v = v * 10 + (DWORD)(Take() - '0');
        }
        return v;
    }
};

// Bytes left from the file's position; the readers refuse headers that promise more samples.
unsigned long long BytesLeft(ImageFile* file)
{
    long size = file->Size();
    long pos = file->Tell();
    return size > pos ? (unsigned long long)(size - pos) : 0;
}

void ReadExactly(ImageFile* file, std::vector<BYTE>& buffer, unsigned long long count)
{
    if (count > BytesLeft(file))
        throw kJasNoImage;
    buffer.resize((size_t)count);
    if (count && file->Read(buffer.data(), 1, (size_t)count) != count)
        throw kJasNoImage;
}

void WriteText(ImageFile* file, const char* format, DWORD a, DWORD b, DWORD c)
{
    char text[64];
    int n = snprintf(text, sizeof(text), format, (unsigned)a, (unsigned)b, (unsigned)c);
    WriteExactly(file, text, (size_t)n);
}

unsigned long long SampleCount(DWORD width, DWORD height, int components)
{
    return (unsigned long long)width * height * components;
}

int PrecisionOf(DWORD maxValue)
{
    int bits = 1;
    while ((1UL << bits) - 1 < maxValue)
        bits++;
    return bits;
}

// The bytes the samples take at least: one a sample for text, packed rows for binary bitmaps.
unsigned long long PnmDataSize(const PnmHeader& head, unsigned long long samples)
{
    if (head.nKind < 4)
        return samples;
    if (head.nKind == 4)
        return (unsigned long long)((head.dwWidth + 7) / 8) * head.dwHeight;
    return samples * (head.dwMaxValue > 255 ? 2 : 1);
}

} // namespace

// "PG", the byte order ("ML" most significant byte first, "LM" least), an optional sign, the
// precision, width and height, one separating byte, then samples of 1, 2 or 4 bytes.
opj_image_t* ReadPgx(ImageFile* file)
{
    HeaderReader in(file, false);
    if (in.Take() != 'P' || in.Take() != 'G')
        throw kJasNoImage;
    in.SkipSpace();
    long first = in.Take();
    long second = in.Take();
    bool bigEndian;
    if (first == 'M' && second == 'L')
        bigEndian = true;
    else if (first == 'L' && second == 'M')
        bigEndian = false;
    else
        throw kJasNoImage;
    in.SkipSpace();
    bool isSigned = false;
    if (in.nNext == '+' || in.nNext == '-')
        isSigned = in.Take() == '-';
    DWORD precision = in.Number();
    DWORD width = in.Number();
    DWORD height = in.Number();
    if (!HeaderReader::IsSpace(in.nNext))
        throw kJasNoImage;
    // The separator is the byte already taken: the samples start at the file's position.
    if (precision < 1 || precision > 16 || width == 0 || height == 0)
        throw kJasNoImage;
    int bytes = precision <= 8 ? 1 : 2;
    std::vector<BYTE> data;
    ReadExactly(file, data, SampleCount(width, height, bytes));

    ImageHolder holder;
    OPJ_INT32* out = holder.Create(1, width, height, (int)precision, isSigned)->data;
    size_t count = (size_t)width * height;
    const BYTE* p = data.data();
    for (size_t i = 0; i < count; i++, p += bytes) {
        if (bytes == 1) {
            out[i] = isSigned ? (OPJ_INT32)(signed char)p[0] : p[0];
        } else {
            unsigned v = bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0];
            out[i] = isSigned ? (OPJ_INT32)(short)v : (OPJ_INT32)v;
        }
    }
    return holder.Release();
}

// P1-P3 in decimal text, P4-P6 binary; bitmaps (P1, P4) have 1 = black. Samples of a maximum
// that is not all ones are stretched to the range of 8 or 16 bits.
PnmHeader ReadPnmHeader(ImageFile* file)
{
    HeaderReader in(file, true);
    if (in.Take() != 'P')
        throw kJasNoImage;
    PnmHeader head;
    head.nKind = (int)(in.Take() - '0');
    if (head.nKind < 1 || head.nKind > 6)
        throw kJasNoImage;
    bool bitmap = head.nKind == 1 || head.nKind == 4;
    bool binary = head.nKind >= 4;
    head.dwWidth = in.Number();
    head.dwHeight = in.Number();
    head.dwMaxValue = bitmap ? 1 : in.Number();
    if (head.dwWidth == 0 || head.dwHeight == 0 || head.dwMaxValue == 0 || head.dwMaxValue > 65535)
        throw kJasNoImage;
    if (binary && !HeaderReader::IsSpace(in.nNext))
        throw kJasNoImage;
    // Text samples take at least one byte each; the byte after the header is already taken.
    unsigned long long samples = SampleCount(head.dwWidth, head.dwHeight, head.Components());
    if (PnmDataSize(head, samples) > BytesLeft(file) + (binary ? 0 : 1))
        throw kJasNoImage;
    head.nNext = in.nNext;
    return head;
}

opj_image_t* ReadPnm(ImageFile* file, const PnmHeader& head)
{
    bool bitmap = head.nKind == 1 || head.nKind == 4;
    bool binary = head.nKind >= 4;
    int components = head.Components();
    DWORD width = head.dwWidth, height = head.dwHeight, maxValue = head.dwMaxValue;
    int precision = PrecisionOf(maxValue);
    if (maxValue != (1UL << precision) - 1)
        precision = maxValue <= 255 ? 8 : 16;
    DWORD fullValue = (1UL << precision) - 1;
    unsigned long long samples = SampleCount(width, height, components);
    int bytes = maxValue > 255 ? 2 : 1;
    DWORD rowBytes = (width + 7) / 8;
    unsigned long long needed = PnmDataSize(head, samples);
    HeaderReader in(file, true, head.nNext);

    ImageHolder holder;
    opj_image_comp_t* comps = holder.Create(components, width, height, precision);
    auto store = [&](size_t sample, DWORD v) {
        // A sample above the declared maximum is taken as the maximum, then scaled like the rest.
        if (bitmap)
            v = v ? 0 : 1;
        else if (maxValue != fullValue)
            v = ((v < maxValue ? v : maxValue) * fullValue + maxValue / 2) / maxValue;
        else if (v > maxValue)
            v = maxValue;
        comps[sample % components].data[sample / components] = (OPJ_INT32)v;
    };

    if (!binary) {
        for (size_t i = 0; i < samples; i++) {
            if (bitmap) {
                // Bitmap digits need no separators.
                in.SkipSpace();
                long c = in.Take();
                if (c != '0' && c != '1')
                    throw kJasNoImage;
                store(i, (DWORD)(c - '0'));
            } else {
                store(i, in.Number());
            }
        }
        return holder.Release();
    }

    std::vector<BYTE> data;
    ReadExactly(file, data, needed);
    if (bitmap) {
        for (DWORD y = 0; y < height; y++)
            for (DWORD x = 0; x < width; x++)
                store((size_t)y * width + x, (data[(size_t)y * rowBytes + x / 8] >> (7 - x % 8)) & 1);
    } else {
        const BYTE* p = data.data();
        for (size_t i = 0; i < samples; i++, p += bytes)
            store(i, bytes == 1 ? p[0] : (DWORD)((p[0] << 8) | p[1]));
    }
    return holder.Release();
}

namespace {

const DWORD kRasMagic = 0x59A66A95;
enum { RasOld = 0, RasStandard = 1, RasRgb = 3 };
enum { RasNoMap = 0, RasEqualRgb = 1, RasRawMap = 2 };

DWORD Be32(const BYTE* p) { return ((DWORD)p[0] << 24) | ((DWORD)p[1] << 16) | ((DWORD)p[2] << 8) | p[3]; }

void PutBe32(BYTE* p, DWORD v)
{
    p[0] = (BYTE)(v >> 24);
    p[1] = (BYTE)(v >> 16);
    p[2] = (BYTE)(v >> 8);
    p[3] = (BYTE)v;
}

} // namespace

// A 32-byte big-endian header, the colour map (reds, greens, blues), rows padded to 16 bits.
// Depths 1, 8, 24 and 32; 24 and 32 store blue first unless the type is the RGB one; a
// bitmap without a map has 1 = black; a map whose entries are all grey gives a grey image.
opj_image_t* ReadRas(ImageFile* file)
{
    BYTE head[32];
    if (file->Read(head, 1, 32) != 32 || Be32(head) != kRasMagic)
        throw kJasNoImage;
    DWORD width = Be32(head + 4), height = Be32(head + 8), depth = Be32(head + 12);
    DWORD type = Be32(head + 20), mapType = Be32(head + 24), mapLength = Be32(head + 28);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        throw kJasNoImage;
    if (depth != 1 && depth != 8 && depth != 24 && depth != 32)
        throw kJasNoImage;
    if (type != RasOld && type != RasStandard && type != RasRgb)
        throw kJasNoImage;
    if (mapType > RasRawMap || mapLength > 0x10000)
        throw kJasNoImage;

    std::vector<BYTE> map;
    ReadExactly(file, map, mapLength);
    DWORD entries = 0;
    bool greyMap = true;
    if (mapType == RasEqualRgb) {
        entries = mapLength / 3;
        for (DWORD i = 0; i < entries; i++)
            if (map[i] != map[entries + i] || map[i] != map[2 * entries + i])
                greyMap = false;
    }
    bool mapped = entries > 0 && depth <= 8;
    int components = (depth > 8 || (mapped && !greyMap)) ? 3 : 1;
    int precision = (depth == 1 && !mapped) ? 1 : 8;

    unsigned long long rowBytes = (((unsigned long long)width * depth + 15) / 16) * 2;
    std::vector<BYTE> data;
    ReadExactly(file, data, rowBytes * height);

    ImageHolder holder;
    opj_image_comp_t* comps = holder.Create(components, width, height, precision);
    bool rgbOrder = type == RasRgb;
    for (DWORD y = 0; y < height; y++) {
        const BYTE* row = data.data() + (size_t)(rowBytes * y);
        for (DWORD x = 0; x < width; x++) {
            size_t at = (size_t)y * width + x;
            if (depth > 8) {
                const BYTE* p = row + (size_t)x * (depth / 8) + (depth == 32 ? 1 : 0);
                comps[0].data[at] = rgbOrder ? p[0] : p[2];
                comps[1].data[at] = p[1];
                comps[2].data[at] = rgbOrder ? p[2] : p[0];
                continue;
            }
            DWORD v = depth == 1 ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x];
            if (!mapped) {
                comps[0].data[at] = (OPJ_INT32)(depth == 1 ? 1 - v : v);
                continue;
            }
            // Indices beyond the map are black.
            for (int c = 0; c < components; c++)
                comps[c].data[at] = v < entries ? map[c * entries + v] : 0;
        }
    }
    return holder.Release();
}

void WritePgx(ImageFile* file, const opj_image_t* image)
{
    const opj_image_comp_t& c = image->comps[0];
    WriteText(file, "PG ML + %u %u %u\n", c.prec, c.w, c.h);
    std::vector<BYTE> row(c.w);
    for (DWORD y = 0; y < c.h; y++) {
        for (DWORD x = 0; x < c.w; x++)
            row[x] = (BYTE)c.data[(size_t)y * c.w + x];
        WriteExactly(file, row.data(), row.size());
    }
}

void WriteExactly(ImageFile* file, const void* bytes, size_t count)
{
    if (!file->WriteAll(bytes, count))
        throw kJasCannotEncode;
}

void WritePnmHeader(ImageFile* file, int components, DWORD width, DWORD height, DWORD maxValue)
{
    WriteText(file, components == 3 ? "P6\n%u %u\n%u\n" : "P5\n%u %u\n%u\n", width, height, maxValue);
}

void WritePnm(ImageFile* file, const opj_image_t* image)
{
    int components = (int)image->numcomps;
    const opj_image_comp_t* comps = image->comps;
    WritePnmHeader(file, components, comps[0].w, comps[0].h, (1U << comps[0].prec) - 1);
    std::vector<BYTE> row((size_t)comps[0].w * components);
    for (DWORD y = 0; y < comps[0].h; y++) {
        for (DWORD x = 0; x < comps[0].w; x++)
            for (int c = 0; c < components; c++)
                row[(size_t)x * components + c] = (BYTE)comps[c].data[(size_t)y * comps[0].w + x];
        WriteExactly(file, row.data(), row.size());
    }
}

// Grey images as depth 8 without a map, colour as depth 24 in the standard (blue first) order.
void WriteRas(ImageFile* file, const opj_image_t* image)
{
    int components = (int)image->numcomps;
    const opj_image_comp_t* comps = image->comps;
    DWORD width = comps[0].w, height = comps[0].h;
    DWORD rowBytes = ((width * 8 * components + 15) / 16) * 2;
    BYTE head[32];
    PutBe32(head, kRasMagic);
    PutBe32(head + 4, width);
    PutBe32(head + 8, height);
    PutBe32(head + 12, 8 * components);
    PutBe32(head + 16, rowBytes * height);
    PutBe32(head + 20, RasStandard);
    PutBe32(head + 24, RasNoMap);
    PutBe32(head + 28, 0);
    WriteExactly(file, head, sizeof(head));
    std::vector<BYTE> row(rowBytes, 0);
    for (DWORD y = 0; y < height; y++) {
        for (DWORD x = 0; x < width; x++)
            for (int c = 0; c < components; c++)
                row[(size_t)x * components + (components - 1 - c)] = (BYTE)comps[c].data[(size_t)y * width + x];
        WriteExactly(file, row.data(), row.size());
    }
}

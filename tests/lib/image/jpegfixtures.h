// JPEG fixtures for the image tests: files written by libjpeg at test time, libjpeg's own decoding
// of them for comparison, and a writer of EXIF (TIFF-structured) segments in either byte order.
#pragma once
#include "imagefixtures.h"
#include <functional>
#include <stdio.h>
#include <stdlib.h>

#ifndef _BASETSD_H_
#define _BASETSD_H_     // windows.h has declared INT32 already
#endif
extern "C" {
#include <jpeglib.h>
}

// One file for libjpeg's compressor. The pixel procedure fills one pixel of `components` samples
// (x, y counted from the top).
struct JpegWrite
{
    int width = 16, height = 16;
    int components = 3;
    J_COLOR_SPACE input = JCS_RGB;
    J_COLOR_SPACE stored = JCS_UNKNOWN;     // JCS_UNKNOWN: libjpeg's default for the input
    int quality = 95;
    bool progressive = false;
    bool arithmetic = false;                 // arithmetic coding instead of Huffman codes
    bool jfif = true;
    int densityUnit = 1, xDensity = 72, yDensity = 72;
    std::string comment;
    Bytes app1;                              // the body of an APP1 segment, written when not empty
    std::function<void(int x, int y, BYTE* px)> pixel;
};

inline Bytes WriteJpeg(const JpegWrite& w)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w.width;
    c.image_height = w.height;
    c.input_components = w.components;
    c.in_color_space = w.input;
    jpeg_set_defaults(&c);
    if (w.stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&c, w.stored);
    jpeg_set_quality(&c, w.quality, TRUE);
    if (w.progressive)
        jpeg_simple_progression(&c);
    c.arith_code = w.arithmetic;
    c.write_JFIF_header = w.jfif;
    c.density_unit = (UINT8)w.densityUnit;
    c.X_density = (UINT16)w.xDensity;
    c.Y_density = (UINT16)w.yDensity;
    jpeg_start_compress(&c, TRUE);
    if (!w.app1.empty())
        jpeg_write_marker(&c, JPEG_APP0 + 1, w.app1.data(), (unsigned)w.app1.size());
    if (!w.comment.empty())
        jpeg_write_marker(&c, JPEG_COM, (const JOCTET*)w.comment.data(), (unsigned)w.comment.size());
    Bytes row((size_t)w.width * w.components);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w.width; x++)
            w.pixel(x, (int)c.next_scanline, &row[(size_t)x * w.components]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes file(out, out + size);
    free(out);
    return file;
}

// libjpeg's decoding of a file, rows from the top, with the settings `setup` makes.
struct JpegDecoded
{
    int width = 0, height = 0, components = 0;
    int densityUnit = 0, xDensity = 0, yDensity = 0;
    int colours = 0;                        // quantised output: the colour map's size
    Bytes pixels;
    Bytes map[3];                           // quantised output: the colour map, by component
    BYTE At(int x, int y, int c) const { return pixels[((size_t)y * width + x) * components + c]; }
};

inline JpegDecoded DecodeJpeg(const Bytes& file, std::function<void(jpeg_decompress_struct&)> setup = nullptr)
{
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), (unsigned long)file.size());
    jpeg_read_header(&d, TRUE);
    if (setup)
        setup(d);
    jpeg_start_decompress(&d);
    JpegDecoded r;
    r.width = (int)d.output_width;
    r.height = (int)d.output_height;
    r.components = d.output_components;
    r.densityUnit = d.density_unit;
    r.xDensity = d.X_density;
    r.yDensity = d.Y_density;
    r.pixels.resize((size_t)r.width * r.height * r.components);
    while (d.output_scanline < d.output_height) {
        JSAMPROW rows[1] = {&r.pixels[(size_t)d.output_scanline * r.width * r.components]};
        jpeg_read_scanlines(&d, rows, 1);
    }
    if (d.quantize_colors) {
        r.colours = d.actual_number_of_colors;
        for (int c = 0; c < d.out_color_components; c++)
            r.map[c].assign(d.colormap[c], d.colormap[c] + r.colours);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return r;
}

// A TIFF structure as EXIF holds it: directories of entries, values longer than four bytes laid
// out after the directories, links to directories by index (or raw offsets, to break the rules).
class TiffWriter
{
public:
    struct Entry
    {
        WORD tag, format;
        DWORD count;
        Bytes value;
        int linkTo;                          // >= 0: the value is that directory's offset
    };
    struct Directory
    {
        std::vector<Entry> entries;
        int next = -1;                       // index of the next directory
        long long rawNext = -1;              // >= 0: this offset as the next link instead
    };

    explicit TiffWriter(bool bigEndian) : big(bigEndian) {}

    int AddDirectory() { dirs.emplace_back(); return (int)dirs.size() - 1; }
    void Add(int dir, WORD tag, WORD format, DWORD count, const Bytes& value) { dirs[dir].entries.push_back({tag, format, count, value, -1}); }
    void AddShort(int dir, WORD tag, unsigned v) { Add(dir, tag, 3, 1, U16(v)); }
    void AddLong(int dir, WORD tag, unsigned v) { Add(dir, tag, 4, 1, U32(v)); }
    void AddRational(int dir, WORD tag, long num, long den, bool isSigned = false)
    {
        Bytes v = U32((unsigned)num), d = U32((unsigned)den);
        v.insert(v.end(), d.begin(), d.end());
        Add(dir, tag, isSigned ? 10 : 5, 1, v);
    }
    void AddText(int dir, WORD tag, const std::string& s)
    {
        Bytes v(s.begin(), s.end());
        v.push_back(0);
        Add(dir, tag, 2, (DWORD)v.size(), v);
    }
    void AddLink(int dir, WORD tag, int to) { dirs[dir].entries.push_back({tag, 4, 1, Bytes(4), to}); }
    void SetNext(int dir, int to) { dirs[dir].next = to; }
    void SetRawNext(int dir, long long offset) { dirs[dir].rawNext = offset; }
    // The offset the directory gets in the written structure.
    DWORD OffsetOf(int dir) const
    {
        DWORD at = 8;
        for (int i = 0; i < dir; i++)
            at += 2 + 12 * (DWORD)dirs[i].entries.size() + 4;
        return at;
    }

    Bytes U16(unsigned v) const
    {
        return big ? Bytes{(BYTE)(v >> 8), (BYTE)v} : Bytes{(BYTE)v, (BYTE)(v >> 8)};
    }
    Bytes U32(unsigned v) const
    {
        return big ? Bytes{(BYTE)(v >> 24), (BYTE)(v >> 16), (BYTE)(v >> 8), (BYTE)v}
                   : Bytes{(BYTE)v, (BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24)};
    }

    Bytes Build() const
    {
        Bytes out;
        Append(out, big ? Bytes{'M', 'M'} : Bytes{'I', 'I'});
        Append(out, U16(42));
        Append(out, U32(8));
        DWORD data = OffsetOf((int)dirs.size());
        Bytes area;
        for (const Directory& d : dirs) {
            Append(out, U16((unsigned)d.entries.size()));
            for (const Entry& e : d.entries) {
                Append(out, U16(e.tag));
                Append(out, U16(e.format));
                Append(out, U32(e.count));
                if (e.linkTo >= 0) {
                    Append(out, U32(OffsetOf(e.linkTo)));
                } else if (e.value.size() > 4) {
                    Append(out, U32(data + (DWORD)area.size()));
                    Append(area, e.value);
                } else {
                    Bytes v = e.value;
                    v.resize(4);
                    Append(out, v);
                }
            }
            DWORD next = d.rawNext >= 0 ? (DWORD)d.rawNext : d.next >= 0 ? OffsetOf(d.next) : 0;
            Append(out, U32(next));
        }
        Append(out, area);
        return out;
    }

    // The body of an APP1 segment: the signature and the structure.
    Bytes Segment() const
    {
        Bytes out{'E', 'x', 'i', 'f', 0, 0};
        Append(out, Build());
        return out;
    }

private:
    static void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }
    bool big;
    std::vector<Directory> dirs;
};

// A marker segment with its big-endian length.
inline Bytes JpegSegment(BYTE marker, const Bytes& body)
{
    Bytes out{0xFF, marker, (BYTE)((body.size() + 2) >> 8), (BYTE)(body.size() + 2)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Small helpers shared by the image tests: byte writers and colour comparison.
#pragma once
#include "raster.h"
#include "imagememoryfile.h"
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

typedef std::vector<BYTE> Bytes;

inline void Put16(Bytes& b, unsigned v) { b.push_back((BYTE)v); b.push_back((BYTE)(v >> 8)); }
inline void Put32(Bytes& b, unsigned v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }
inline void PutBytes(Bytes& b, std::initializer_list<int> list) { for (int v : list) b.push_back((BYTE)v); }

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A file held in memory decoded as the given type (0 probes every codec).
inline bool DecodeBytes(const Bytes& file, CRaster& image, DWORD type)
{
    ImageMemoryFile mem((BYTE*)file.data(), (DWORD)file.size());
    return image.Decode(&mem, type);
}

inline RGBQUAD Rgb(BYTE r, BYTE g, BYTE b, BYTE a = 0)
{
    RGBQUAD q;
    q.rgbRed = r;
    q.rgbGreen = g;
    q.rgbBlue = b;
    q.rgbReserved = a;
    return q;
}

inline bool SameRgb(RGBQUAD a, RGBQUAD b)
{
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

inline std::string RgbText(RGBQUAD c)
{
    return "(" + std::to_string(c.rgbRed) + "," + std::to_string(c.rgbGreen) + "," + std::to_string(c.rgbBlue) + ")";
}

// The bytes of an image encoded through the dispatch as `type`; empty when the encoding fails.
inline Bytes EncodeBytes(CRaster& image, DWORD type)
{
    BYTE* buffer = nullptr;
    long size = 0;
    if (!image.Encode(buffer, size, type))
        return Bytes();
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// Indices of the image, top row first.
inline Bytes TopDownIndices(const CRaster& image)
{
    Bytes out;
    for (long y = (long)image.GetHeight() - 1; y >= 0; y--)
        for (long x = 0; x < (long)image.GetWidth(); x++)
            out.push_back(image.GetPixelIndex(x, y));
    return out;
}

// A whole file's bytes; empty, with *pOpened false, when it cannot be opened.
inline Bytes ReadBytes(const std::string& path, bool* pOpened = nullptr)
{
    Bytes out;
    FILE* f = fopen(path.c_str(), "rb");
    if (pOpened)
        *pOpened = f != nullptr;
    if (!f)
        return out;
    BYTE buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    fclose(f);
    return out;
}

// A temporary file removed when the object goes.
struct TempFile
{
    std::string path;
    explicit TempFile(const Bytes& content, const char* name = "image")
    {
        char buffer[] = "/tmp/zelk-imageXXXXXX";
        int fd = mkstemp(buffer);
        path = buffer;
        (void)name;
        FILE* f = fdopen(fd, "wb");
        if (!content.empty())
            fwrite(content.data(), 1, content.size(), f);
        fclose(f);
    }
    ~TempFile() { remove(path.c_str()); }
};

// The bytes a memory file holds.
inline Bytes Contents(ImageMemoryFile& mem)
{
    return Bytes(mem.pBuffer, mem.pBuffer + mem.Size());
}

// A memory file that takes the first nLimit bytes and refuses the rest without keeping an error
// state, as a full device behind a caching layer would.
struct ShortFile : ImageMemoryFile
{
    long nLimit;
    explicit ShortFile(long limit) : nLimit(limit) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        if (Tell() + (long)(size * count) > nLimit)
            return 0;
        return ImageMemoryFile::Write(buffer, size, count);
    }
    bool PutByte(BYTE c) override { return Write(&c, 1, 1) == 1; }
};

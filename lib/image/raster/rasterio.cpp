// rasterio.cpp - CRaster: loading, saving and the dispatch of decoding and encoding to the codecs.
#include "raster.h"
#include "ccfstrm.h"
#include "imagememoryfile.h"
#include "imagestdiofile.h"
#include "rasterbmp.h"
#include "rastergif.h"
#include "rasterico.h"
#include "rasterjpg.h"
#include "rasterjas.h"
#include "rasterpcx.h"
#include "rasterpng.h"
#include "rastertga.h"
#include "rastertif.h"
#include "rasterwbmp.h"
#include "rasterwmf.h"
#include <string.h>

static const char kUnknownDecode[] = "Decode: Unknown or wrong format";
static const char kUnknownEncode[] = "Encode: Unknown format";
static const char kNoMultipage[]   = "Multipage Encode, Unsupported operation for this format";
static const char kSaveNoName[]    = "Save: no file name";
static const char kSaveCreate[]    = "Save: can't create the file";
static const char kSaveWrite[]     = "Save: can't write the file";
static const char kSaveReplace[]   = "Save: can't replace the file";
// A save writes the file's side file (ccfstrm.h) and then puts it in the file's place. Its name
// is always the same for one file, so the next save takes over what a killed one left.

// One codec's entry points as the dispatch sees them: decode into a target (which takes the
// codec's result by hand-over), encode a source (which the codec reads as a ghost). The type is
// the one asked for (0 when probing); only codecs of several types need it. A codec that is not
// built yet has null entries and answers as an unknown format.
typedef bool (*DecodeProc)(CRaster& target, ImageFile* file, DWORD type);
typedef bool (*EncodeProc)(CRaster& source, ImageFile* file, DWORD type);

struct CodecEntry
{
    DWORD      dwType;
    DecodeProc pfnDecode;
    EncodeProc pfnEncode;
};

// A codec's own entries; codecs whose entries take more arguments overload these.
template <class Codec>
static bool RunDecode(Codec& codec, ImageFile* file, DWORD) { return codec.Decode(file); }
template <class Codec>
static bool RunEncode(Codec& codec, ImageFile* file, DWORD) { return codec.Encode(file); }
// The JPEG-2000 family serves five types.
static bool RunDecode(CRasterJAS& codec, ImageFile* file, DWORD type) { return codec.Decode(file, type); }
static bool RunEncode(CRasterJAS& codec, ImageFile* file, DWORD type) { return codec.Encode(file, type); }

template <class Codec>
static bool DecodeWith(CRaster& target, ImageFile* file, DWORD type)
{
    Codec codec;
    // The codec's own type: CopyInfo replaces it with the caller's.
    DWORD own = codec.info.dwImageType;
    codec.CopyInfo(target);
    if (RunDecode(codec, file, type))
        return target.Transfer(codec);
    if (type != ImageTypeUnknown) {
        memcpy(target.info.szErrorText, codec.info.szErrorText, sizeof(target.info.szErrorText));
        if (own == ImageTypeGif || own == ImageTypeIco || own == ImageTypeTif)
            target.info.nFrameCount = codec.info.nFrameCount;
    }
    return false;
}

template <class Codec>
static bool EncodeWith(CRaster& source, ImageFile* file, DWORD type)
{
    Codec codec;
    codec.Ghost(&source);
    if (RunEncode(codec, file, type))
        return true;
    memcpy(source.info.szErrorText, codec.info.szErrorText, sizeof(source.info.szErrorText));
    return false;
}

// In the order in which a decode without a type probes them; BMP, the format of every skin, first.
static const CodecEntry kCodecs[] = {
    {ImageTypeBmp,  DecodeWith<CRasterBMP>, EncodeWith<CRasterBMP>},
    {ImageTypeJpg,  DecodeWith<CRasterJPG>, EncodeWith<CRasterJPG>},
    {ImageTypeIco,  DecodeWith<CRasterICO>, EncodeWith<CRasterICO>},
    {ImageTypeGif,  DecodeWith<CRasterGIF>, EncodeWith<CRasterGIF>},
    {ImageTypePng,  DecodeWith<CRasterPNG>, EncodeWith<CRasterPNG>},
    {ImageTypeTif,  DecodeWith<CRasterTIF>, EncodeWith<CRasterTIF>},
    {ImageTypeTga,  DecodeWith<CRasterTGA>, EncodeWith<CRasterTGA>},
    {ImageTypePcx,  DecodeWith<CRasterPCX>, EncodeWith<CRasterPCX>},
    {ImageTypeWbmp, DecodeWith<CRasterWBMP>, EncodeWith<CRasterWBMP>},
    {ImageTypeWmf,  DecodeWith<CRasterWMF>, EncodeWith<CRasterWMF>},
    {ImageTypeJp2,  DecodeWith<CRasterJAS>, EncodeWith<CRasterJAS>},   // its own formats, 11-15
};

static const CodecEntry* FindCodec(DWORD type)
{
    if (type >= ImageTypeJp2 && type <= ImageTypeRas)
        type = ImageTypeJp2;
    for (const CodecEntry& c : kCodecs)
        if (c.dwType == type)
            return &c;
    return NULL;
}

bool CRaster::Load(const char* path, DWORD type)
{
    if (!path)
        return false;
    if ((type == ImageTypeBmp || type == ImageTypeUnknown) && LoadMappedBmp(path))
        return true;
    if (type > 0 && type < 16) {
        FILE* stream = fopen(path, "rb");
        if (!stream)
            return false;
        bool ok = Decode(stream, type);
        fclose(stream);
        if (ok)
            return true;
    }
    char kept[sizeof(info.szErrorText)];
    memcpy(kept, info.szErrorText, sizeof(kept));
    FILE* stream = fopen(path, "rb");
    if (!stream)
        return false;
    bool ok = Decode(stream, ImageTypeUnknown);
    fclose(stream);
    if (!ok && type != 0)
        memcpy(info.szErrorText, kept, sizeof(kept));
    return ok;
}

// Writes the whole block into the side file the save made. Null when it is there whole, on the
// disk; otherwise the text of the step that failed, with the system's error as the last error.
static const char* WriteNewFile(const char* path, const BYTE* bytes, long size)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return kSaveCreate;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes, (DWORD)size, &written, NULL) != FALSE;
    if (ok && written != (DWORD)size) {
        SetLastError(ERROR_DISK_FULL);   // a short write that did not say why
        ok = false;
    }
    ok = ok && FlushFileBuffers(file);
    DWORD error = ::GetLastError();
    bool closed = CloseHandle(file) != FALSE;
    if (ok && closed)
        return NULL;
    if (!ok)
        SetLastError(error);
    return kSaveWrite;
}

bool CRaster::Save(const char* path, DWORD type)
{
    char side[MAX_PATH];
    if (!path || !*path) {
        SetError(kSaveNoName);
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // A name too long for its side file, or a file marked read-only or a folder, is refused
    // before anything is written.
    if (!CCCheckSaveTarget(path)) {
        SetError(::GetLastError() == ERROR_ACCESS_DENIED ? kSaveReplace : kSaveCreate);
        return false;
    }

    // The picture is encoded whole before the disk is touched, and the file it replaces stays
    // as it was until the new one is complete beside it.
    BYTE* bytes = NULL;
    long size = 0;
    if (!Encode(bytes, size, type))
        return false;
    if (!CCCreateSideFile(path, side)) {
        free(bytes);
        SetError(kSaveCreate);
        return false;
    }
    const char* failure = WriteNewFile(side, bytes, size);
    free(bytes);
    if (failure) {
        CCDropSideFile(side);
        SetError(failure);
        return false;
    }
    // The file replaced may be the one the picture is viewed in, which Windows does not replace
    // while it is mapped: the pixels go into memory first. Only now, so that a save that failed
    // before leaves the picture viewed as it was.
    if (!ReleaseFile()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        CCDropSideFile(side);
        return false;
    }
    if (CCReplaceWithSideFile(path, side))
        return true;
    SetError(kSaveReplace);
    return false;
}

bool CRaster::LoadFromResource(HRSRC resource, DWORD type, HMODULE module)
{
    DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    if (!loaded) {
        SetError("Unable to load resource!");
        return false;
    }
    BYTE* bytes = (BYTE*)LockResource(loaded);
    if (!bytes)
        return false;
    ImageMemoryFile file(bytes, size);
    return Decode(&file, type);
}

bool CRaster::Decode(ImageFile* file, DWORD type)
{
    if (type == ImageTypeUnknown) {
        long pos = file ? file->Tell() : 0;
        for (const CodecEntry& c : kCodecs) {
            if (!c.pfnDecode)
                continue;
            if (c.pfnDecode(*this, file, ImageTypeUnknown))
                return true;
            if (file)
                file->Seek(pos, 0);
        }
        SetError(kUnknownDecode);
        return false;
    }
    const CodecEntry* codec = FindCodec(type);
    if (!codec || !codec->pfnDecode) {
        SetError(kUnknownDecode);
        return false;
    }
    return codec->pfnDecode(*this, file, type);
}

bool CRaster::Decode(FILE* stream, DWORD type)
{
    ImageStdioFile file(stream);
    return Decode(&file, type);
}

bool CRaster::Decode(BYTE* buffer, DWORD size, DWORD type)
{
    ImageMemoryFile file(buffer, size);
    return Decode(&file, type);
}

bool CRaster::Encode(ImageFile* file, DWORD type)
{
    const CodecEntry* codec = FindCodec(type);
    if (!codec || !codec->pfnEncode) {
        SetError(kUnknownEncode);
        return false;
    }
    return codec->pfnEncode(*this, file, type);
}

bool CRaster::Encode(FILE* stream, DWORD type)
{
    ImageStdioFile file(stream);
    return Encode(&file, type);
}

bool CRaster::Encode(BYTE*& buffer, long& size, DWORD type)
{
    if (buffer)
        return false;
    ImageMemoryFile file;
    if (!file.Open())
        return false;
    if (!Encode(&file, type))
        return false;
    buffer = file.GetBuffer(true);
    size = file.Size();
    return true;
}

bool CRaster::EncodePages(ImageFile* file, CRaster** images, int count, DWORD type)
{
    if (type == ImageTypeGif) {
        CRasterGIF gif;
        gif.Ghost(this);
        if (gif.EncodePages(file, images, count, false))
            return true;
        memcpy(info.szErrorText, gif.info.szErrorText, sizeof(info.szErrorText));
        return false;
    }
    if (type == ImageTypeTif) {
        CRasterTIF tif;
        tif.Ghost(this);
        if (tif.Encode(file, images, count))
            return true;
        memcpy(info.szErrorText, tif.info.szErrorText, sizeof(info.szErrorText));
        return false;
    }
    SetError(kNoMultipage);
    return false;
}

bool CRaster::EncodePages(FILE* stream, CRaster** images, int count, DWORD type)
{
    ImageStdioFile file(stream);
    return EncodePages(&file, images, count, type);
}

bool CRaster::CheckBeforeEncode(ImageFile* file)
{
    if (!file) {
        SetError("null file handler");
        return true;
    }
    if (!pDib) {
        SetError("null image!!!");
        return true;
    }
    return false;
}

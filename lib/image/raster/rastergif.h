// rastergif.h - CRasterGIF, the GIF codec (ImageTypeGif): the state of a GIF reader and writer.
#pragma once
#include "raster.h"
#include "imagefile.h"

class CRasterIterator;

class CRasterGIF : public CRaster
{
public:
    CRasterGIF();
    virtual ~CRasterGIF() {}

    bool Decode(ImageFile* file);
    bool Encode(ImageFile* file);
    bool EncodePages(ImageFile* file, CRaster** pages, int count, bool localColorTables);

    // One block each; the writers above call them in file order.
    void EncodeHeader(ImageFile* file);
    void EncodeGraphicControl(ImageFile* file);
    void EncodeLoopExtension(ImageFile* file);
    void EncodeComment(ImageFile* file);
    void EncodeImage(ImageFile* file, bool localColorTable);
    bool EncodeTrueColor(ImageFile* file);

    // The image data; initBits is the minimum code size + 1.
    void CompressNone(int initBits, ImageFile* file);
    void CompressLzw(int initBits, ImageFile* file);
    void CompressRle(int initBits, ImageFile* file);

    void SetLoops(int loops)          { nLoops = loops; }
    int  GetLoops() const             { return nLoops; }
    void SetDisposalMethod(int method) { nDisposalMethod = method; }
    int  GetDisposalMethod() const    { return nDisposalMethod; }
    void SetComment(const char* text);
    void GetComment(char* out) const;

protected:
    // The colour table in use: entry count and red, green, blue per entry.
    struct ColorTable
    {
        WORD nCount;
        BYTE rgb[256][3];
    };

    int   CountFrames(ImageFile* file, const ColorTable& table);
    bool  DecodeExtension(ImageFile* file);
    int   GetByte(ImageFile* file);
    void  InitDecoder(short size);
    short GetNextCode(ImageFile* file);
    short DecodeLzw(ImageFile* file, CRasterIterator& writer, short lineWidth, long* badCodes);
    int   OutputLine(CRasterIterator& writer, BYTE* pixels, int length);
    void  PrepareImage(BYTE packed, DWORD height);
    void  PaintOnScreen(CRaster& screen, DWORD left, DWORD top) const;
    void  SkipImage(ImageFile* file, BYTE packed);
    int   LoadBlock(ImageFile* file);

    // State of the run-length compressor for one image.
    struct GifRleState
    {
        int   nRunPixel;
        int   nRunBaseCode;      // code of a run of 2; a run of n is nRunBaseCode + n - 2
        int   nRunCount;         // 0 = no run
        int   nTablePixel;       // pixel whose runs the decoder's table holds
        int   nTableMax;         // longest run whose code the decoder's table holds
        int   bJustCleared;
        int   nOutBits;
        int   nOutBitsInit;
        int   nOutCount;         // codes since the last clear code
        int   nOutBump;          // nOutCount at which the code width grows
        int   nOutBumpInit;
        int   nOutClear;         // nOutCount at which a clear code is forced
        int   nOutClearInit;
        int   nMaxOutCodes;      // table room of the decoder
        int   nCodeClear;
        int   nCodeEof;
        DWORD dwOutBuf;
        int   nOutBufBits;
        BYTE  byOutBlock[256];
        int   nOutBlockLen;
    };

    int  NextPixel();
    void PutWord(int value, ImageFile* file);
    void PutBytes(ImageFile* file, const void* data, size_t count);
    void PutColorTable(ImageFile* file);
    static const char* CheckPage(const CRaster* page, const CRaster& first, bool localColorTables);
    bool EndFile(ImageFile* file);
    void StartCodes(int initBits, ImageFile* file);
    void OutputCode(short code);
    void ClearHash(long count);
    void PacketByte(BYTE c);
    void FlushPacket();
    void RleClear(GifRleState& rle);
    void RleFlush(GifRleState& rle);
    void RleOutputPlain(GifRleState& rle, int c);
    void RleFlushFromClear(GifRleState& rle, int count);
    void RleResetClearLimit(GifRleState& rle);
    void RleFlushWithTable(GifRleState& rle, int count);
    static unsigned RleRunCost(unsigned count, unsigned limit);
    static unsigned IntSqrt(unsigned x);
    void RleFlushClearOrRepeat(GifRleState& rle, int count);
    void RleOutput(GifRleState& rle, int value);
    void RleBlockByte(GifRleState& rle, BYTE c);
    void RleWriteBlock(GifRleState& rle);
    void RleBlockFlush(GifRleState& rle);
    void RleOutputFlush(GifRleState& rle);

public:
    BYTE  gce[4];            // the last Graphic Control Extension's data bytes as in the file
    int   nCurX, nCurY;
    int   nPixelsLeft;
    DWORD dwAccum;
    int   nAccumBits;
    int   bInterlaced;
    int   nRowPos;           // row counted from the top that receives the next interlaced line
    int   nRowStep;
    int   nImageHeight;
    int   nPass;
    int   nBufPos;
    int   nBufLen;
    BYTE  byInput[16385];
    short nCodeSize;
    short nClearCode;
    short nEndCode;
    short nFirstFree;
    short nTopSlot;
    short nSlot;
    short nBlockLeft;
    short nBitsLeft;
    BYTE  byCurrent;
    BYTE  byBlock[257];
    BYTE* pBlockPos;
    BYTE  byStack[4096];
    BYTE  bySuffix[4096];
    WORD  wPrefix[4096];
    LONG  nHashCodes[5003];
    WORD  wHashValues[5003];
    int   nBits;
    short nMaxCode;
    short nFreeCode;
    int   bClearFlag;
    int   nInitBits;
    ImageFile* pOutFile;
    int   nOutClearCode, nOutEndCode;
    int   nPacketLen;
    BYTE  byPacket[256];
    char  szComment[256];
    int   nLoops;
    int   nDisposalMethod;
    bool  bWriteFailed;      // a write of this object's encoding came back short
};

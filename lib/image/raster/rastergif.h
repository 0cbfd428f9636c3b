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
    void  DecodeImageData(ImageFile* file, DWORD width);   // the counting pass's decode of one image
    void  SkipImage(ImageFile* file, BYTE packed);
    int   LoadBlock(ImageFile* file);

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
};

// raster.h - CRaster, the image class of the image library: one raster image held as a Windows
// device-independent bitmap in a single heap block, with its settings, an optional selection mask
// and an optional alpha channel.
#pragma once
#include <windows.h>
#include <stdio.h>

class CRaster;
class ImageFile;

// File types; the value is stored in dwImageType and passed to Load, Decode, Encode and Save.
enum ImageType
{
    ImageTypeUnknown = 0,
    ImageTypeBmp     = 1,
    ImageTypeGif     = 2,
    ImageTypeJpg     = 3,
    ImageTypePng     = 4,
    ImageTypeIco     = 5,
    ImageTypeTif     = 6,
    ImageTypeTga     = 7,
    ImageTypePcx     = 8,
    ImageTypeWbmp    = 9,
    ImageTypeWmf     = 10,
    ImageTypeJp2     = 11,
    ImageTypeJpc     = 12,
    ImageTypePgx     = 13,
    ImageTypePnm     = 14,
    ImageTypeRas     = 15
};

// Colour spaces of Combine and Repair; any other value means RGB.
enum ColorSpace
{
    ColorSpaceRGB = 0,
    ColorSpaceHSL = 1,
    ColorSpaceYUV = 2,
    ColorSpaceYIQ = 3,
    ColorSpaceXYZ = 4
};

// Pixel operations of CRaster::Mix.
enum MixOp
{
    MixAdd         = 0,
    MixAnd         = 1,
    MixXor         = 2,
    MixOr          = 3,
    MixMask        = 4,
    MixSourceCopy  = 5,
    MixDestCopy    = 6,
    MixSubtract    = 7,
    MixSourceBlend = 8
};

// The information block; always copied as one unit.
struct ImageInfo
{
    DWORD    dwRowBytes;         // bytes per pixel row, a multiple of 4
    BYTE*    pBits;              // first (bottom) pixel row inside pDib
    CRaster* pGhostSource;       // non-null: a ghost borrowing that image's blocks
    CRaster* pOwner;             // reserved
    DWORD    dwImageType;
    char     szErrorText[256];
    LONG     nProgress;
    LONG     nEscape;            // non-zero stops; -1 asks the decoders for the header only
    LONG     nTransIndex;        // -1 = none
    RGBQUAD  rgbTransColor;      // also the background of alpha flattening
    BYTE     nQuality;
    BYTE     nJpegScale;
    LONG     nFrame;
    LONG     nFrameCount;
    DWORD    dwFrameDelay;
    LONG     nXDpi;
    LONG     nYDpi;
    RECT     rcSelection;        // y counted from the bottom; top and right exclusive
    BYTE     nAlphaMax;
    bool     bPaletteAlpha;
    bool     bDrawEnabled;
    LONG     nFrameLeft;
    LONG     nFrameTop;
    DWORD    dwCodecOption;
    RGBQUAD  rgbLastNearest;
    BYTE     nLastNearestIndex;
    bool     bLastNearestValid;
    LONG     nLayerCount;
    DWORD    dwUserFlags;
};

// Text into images: the settings of a text box for CRaster::RenderTextBox, filled with its
// defaults by CRaster::InitTextStyle.
struct CRasterTextStyle
{
    char     text[4096];         // zero-terminated; a carriage return (13) starts a new line
    LOGFONTA font;
    COLORREF textColor;
    int      alignment;          // 0 left, 1 centred, 2 right; anything else is drawn centred
    BYTE     opaque;             // nonzero: a background box behind the text
    COLORREF backColor;
    float    backTransparency;   // 0..1 exclusive: weight of the picture showing through the box
    BYTE     outline;            // kept, not drawn
    BYTE     cornerPercent;      // corner radius in percent of one line's height, at most 50
};

class CRaster
{
public:
    explicit CRaster(DWORD type = ImageTypeUnknown);
    CRaster(DWORD width, DWORD height, DWORD bitDepth, DWORD type = ImageTypeUnknown);
    CRaster(const CRaster& source, BOOL copyPixels = TRUE, BOOL copySelection = TRUE, BOOL copyAlpha = TRUE);
    CRaster(const char* fileName, DWORD type);
    CRaster(FILE* stream, DWORD type);
    CRaster(ImageFile* file, DWORD type);
    CRaster(BYTE* buffer, DWORD size, DWORD type);
    virtual ~CRaster();

    CRaster& operator=(const CRaster& source);

    static const char* GetVersion();

    // Creation, copying and hand-over.
    void  Initialize(DWORD type);
    bool  Destroy();
    void* Create(DWORD width, DWORD height, DWORD bitDepth, DWORD type);
    void  Copy(const CRaster& source, BOOL copyPixels = TRUE, BOOL copySelection = TRUE, BOOL copyAlpha = TRUE);
    void  CopyInfo(const CRaster& source);
    bool  Transfer(CRaster& from);
    void  Ghost(const CRaster* from);
    bool  CreateFromArray(BYTE* pixels, DWORD width, DWORD height, DWORD bitDepth, DWORD bytesPerLine, BOOL flip);
    bool  CreateFromRowPointers(BYTE** rows, DWORD width, DWORD height, DWORD bitDepth, DWORD bytesPerLine, BOOL flip);
    void  ConvertBitfields(BYTE* source, WORD mask1, WORD mask2, WORD mask3, BYTE sourceBits);
    bool  Flip();
    bool  FlipAlpha();
    static long CompareLuminance(const void* a, const void* b);

    // Geometry and settings.
    BYTE*       GetBits(DWORD row = 0) const;
    DWORD       GetSize() const;
    DWORD       GetWidth() const  { return (DWORD)header.biWidth; }
    DWORD       GetHeight() const { return (DWORD)header.biHeight; }
    WORD        GetBpp() const    { return header.biBitCount; }
    DWORD       GetNumColors() const { return header.biClrUsed; }
    bool        IsValid() const   { return pDib != NULL; }
    bool        IsInside(long x, long y) const;
    void        Clear(BYTE value = 0);
    const char* GetLastError() const { return info.szErrorText; }
    long        GetTransparentIndex() const { return info.nTransIndex; }
    void        SetTransparentIndex(long index) { info.nTransIndex = index; }
    bool        HasTransparentIndex() const { return info.nTransIndex >= 0; }
    void        SetFramePosition(long left, long top) { info.nFrameLeft = left; info.nFrameTop = top; }
    void        SetTransparentColor(RGBQUAD colour);
    RGBQUAD     GetTransparentColor() const;
    BYTE        GetColorKind() const;
    void        SetXResolution(long dpi);
    void        SetYResolution(long dpi);
    void        SetFlags(DWORD flags, bool lowOnly = false);

    // Palette.
    DWORD    GetPaletteSize() const { return 4 * header.biClrUsed; }
    RGBQUAD* GetPalette() const;
    RGBQUAD  GetPaletteColor(BYTE index) const;
    bool     GetPaletteColor(BYTE index, BYTE* red, BYTE* green, BYTE* blue) const;
    void     SetPaletteColor(BYTE index, BYTE red, BYTE green, BYTE blue, BYTE alpha = 0);
    void     SetPaletteColor(BYTE index, RGBQUAD colour);
    void     SetPaletteColor(BYTE index, COLORREF colour);
    void     SetPalette(const RGBQUAD* entries, DWORD count = 256);
    void     SetPalette(DWORD count, const BYTE* red, const BYTE* green = NULL, const BYTE* blue = NULL);
    void     SetPalette(const RGBTRIPLE* triples, DWORD count);
    void     SetGrayPalette();
    void     SetStandardPalette();
    void     BlendPalette(COLORREF colour, long percent);
    bool     IsGrayScale() const;
    void     SetImportantColors(DWORD count);
    void     SwapIndex(BYTE a, BYTE b);
    void     SwapRedBlue(BYTE* buffer, long length) const;
    static RGBQUAD  ColorrefToQuad(COLORREF colour);
    static COLORREF QuadToColorref(RGBQUAD colour);

    // Pixels; y counts from the bottom row.
    BYTE    GetPixelIndex(long x, long y) const;
    void    SetPixelIndex(long x, long y, BYTE index);
    RGBQUAD GetPixelColor(long x, long y, bool withAlpha = true) const;
    void    SetPixelColor(long x, long y, RGBQUAD colour, bool setAlpha = false);
    void    SetPixelColor(long x, long y, COLORREF colour);
    BYTE    GetPixelGray(long x, long y) const;
    BYTE    GetNearestIndex(RGBQUAD colour);
    bool    IsTransparent(long x, long y) const;
    void    DrawLine(long startX, long endX, long startY, long endY, RGBQUAD colour, bool setAlpha = false);
    void    DrawLine(long startX, long endX, long startY, long endY, COLORREF colour);

    // Files and codec dispatch.
    bool Load(const char* path, DWORD type = ImageTypeUnknown);
    // A plain 24-bit bitmap file whose rows lie in it as a picture holds them, viewed in place:
    // pages are read when drawn and copied only when written. False leaves the picture empty.
    bool LoadMappedBmp(const char* path);
    bool Save(const char* path, DWORD type);
    bool LoadFromResource(HRSRC resource, DWORD type, HMODULE module = NULL);
    bool Decode(ImageFile* file, DWORD type);
    bool Decode(FILE* stream, DWORD type);
    bool Decode(BYTE* buffer, DWORD size, DWORD type);
    bool Encode(ImageFile* file, DWORD type);
    bool Encode(FILE* stream, DWORD type);
    bool Encode(BYTE*& buffer, long& size, DWORD type);
    bool EncodePages(ImageFile* file, CRaster** images, int count, DWORD type);
    bool EncodePages(FILE* stream, CRaster** images, int count, DWORD type);
    bool CheckBeforeEncode(ImageFile* file);

    // Alpha channel.
    bool HasAlpha() const { return pAlpha != NULL; }
    void CreateAlpha();
    void DeleteAlpha();
    void ClearAlpha();
    void FillAlpha(BYTE level);
    void InvertAlpha();
    bool MirrorAlpha();
    bool CopyAlpha(const CRaster& from);
    bool AlphaFromGrey(CRaster& from);
    void SetPixelAlpha(long x, long y, BYTE level);
    BYTE GetPixelAlpha(long x, long y) const;
    bool HasAlphaPalette() const;
    void ClearAlphaPalette();
    bool AlphaToGrey(CRaster* dest);
    bool AlphaPaletteToGrey(CRaster* dest);
    void FlattenAlpha();

    // Selection.
    bool CreateSelection();
    bool DeleteSelection();
    bool ClearSelection();
    bool IsSelected(long x, long y) const;
    bool SelectRect(RECT r);
    bool SelectEllipse(RECT r);
    bool SelectPolygon(const POINT* points, long count);
    bool SelectColor(RGBQUAD colour);
    bool SelectPixel(long x, long y);
    bool InvertSelection();
    bool CopySelection(const CRaster& from);
    bool SelectionToRegion(HRGN* region) const;

    // Colour depth and dithering.
    bool GrayScale();
    bool Negate();
    bool IncreaseDepth(DWORD bits);
    bool DecreaseDepth(DWORD bits, bool errorDiffusion, RGBQUAD* palette = NULL, DWORD importantColours = 0);
    bool Dither(long method = 0);

    // Colour and channel processing. Colours of the other spaces sit in the red, green and blue
    // bytes in the order of their names (HSL: hue, saturation, lightness, each 0..255).
    static RGBQUAD RGBtoHSL(RGBQUAD colour);
    static RGBQUAD HSLtoRGB(RGBQUAD hsl);
    static RGBQUAD HSLtoRGB(COLORREF hsl);
    static float   HueToRGB(float m1, float m2, float hue);
    static RGBQUAD RGBtoYUV(RGBQUAD colour);
    static RGBQUAD YUVtoRGB(RGBQUAD yuv);
    static RGBQUAD RGBtoYIQ(RGBQUAD colour);
    static RGBQUAD YIQtoRGB(RGBQUAD yiq);
    static RGBQUAD RGBtoXYZ(RGBQUAD colour);
    static RGBQUAD XYZtoRGB(RGBQUAD xyz);
    bool  SplitRGB(CRaster* red, CRaster* green, CRaster* blue);
    bool  SplitYUV(CRaster* y, CRaster* u, CRaster* v);
    bool  SplitYIQ(CRaster* y, CRaster* i, CRaster* q);
    bool  SplitXYZ(CRaster* x, CRaster* y, CRaster* z);
    bool  SplitHSL(CRaster* hue, CRaster* saturation, CRaster* lightness);
    bool  SplitCMYK(CRaster* cyan, CRaster* magenta, CRaster* yellow, CRaster* black);
    bool  Combine(CRaster* red, CRaster* green, CRaster* blue, CRaster* alpha, long colorSpace);
    bool  Colorize(BYTE hue, BYTE saturation);
    void  HuePalette(float correction);
    bool  Light(long brightness, long contrast);
    bool  Gamma(float gamma);
    bool  ShiftRGB(long red, long green, long blue);
    bool  Lut(const BYTE* table);
    bool  Lut(const BYTE* tableR, const BYTE* tableG, const BYTE* tableB, const BYTE* tableA = NULL);
    bool  Threshold(BYTE level);
    float Mean();
    bool  Noise(long level);
protected:
    // The box a selection-aware operation walks: the selection box, or the whole image.
    void GetProcessBox(long& x0, long& y0, long& x1, long& y1) const;
    // The unseeded generator of noise and jitter: 0..32767.
    static long RandomValue();
public:

    // Neighbourhood filters and image mixing. A window of size k spans k / 2 pixels to the left
    // and below and k - k / 2 - 1 to the right and above.
    bool Filter(const long* kernel, long k, long divisor, long offset);
    bool Erode(long k);
    bool Dilate(long k);
    bool Median(long k);
    bool Contour();
    bool Jitter(long radius);
    bool Repair(float radius, long iterations, long colorSpace);
    bool RepairChannel(CRaster* channel, float radius);
    void Mix(CRaster& second, long op, long xOffset, long yOffset);
    void MixFrom(CRaster& second, long xOffset, long yOffset);

    // Unsharp mask: a separable Gaussian blur and the push away from it.
    bool  UnsharpMask(float radius, float amount, long threshold);
    long  MakeBlurKernel(float radius, float** kernel);
    float* MakeBlurTable(const float* kernel, long length);
    void  BlurLine(const float* table, const float* kernel, long length, const BYTE* source, BYTE* destination,
                   long count, long bytesPerPixel);

    // Frame composition of the GIF decoder.
    void OverlayIndexed(const CRaster& source, long dx, long dy);

    // Exact geometric transforms; dest NULL = this image.
    bool Mirror();
    bool RotateLeft(CRaster* dest = NULL);
    bool RotateRight(CRaster* dest = NULL);
    bool Rotate180(CRaster* dest = NULL);
    // Crop rectangles count top and bottom from the top row; right and bottom are exclusive.
    bool Crop(long left, long top, long right, long bottom, CRaster* dest = NULL);
    bool Crop(const RECT& rect, CRaster* dest = NULL);
    bool CropRotatedRect(long topx, long topy, long width, long height, float angle, CRaster* dest = NULL);
    bool Expand(long left, long top, long right, long bottom, RGBQUAD canvasColor, CRaster* dest = NULL);
    bool ExpandCentered(long newWidth, long newHeight, RGBQUAD canvasColor, CRaster* dest = NULL);
    bool Thumbnail(long newWidth, long newHeight, RGBQUAD canvasColor, CRaster* dest = NULL);
    // Creates temp, cleared to 0, with this image's information block, depth, type and palette:
    // the start of the transforms that keep them.
    bool CreateKeptTemp(CRaster& temp, DWORD width, DWORD height) const;

    // Resampling and free rotation; angles in degrees, positive = clockwise on screen.
    bool  Rotate(float angle, CRaster* dest = NULL);
    // mode 1 nearest pixel, 2 cubic B-spline, else area averaging (24-bit reductions) or bilinear.
    bool  Resample(long newWidth, long newHeight, int mode = 0, CRaster* dest = NULL);
    bool  Skew(float xGain, float yGain, long xPivot, long yPivot);
    bool  CircleWarp(int type, long maxRadius, float coefficient);   // 0: radius from the box, coefficient 1
    static float BSplineWeight(float x);

    // Fourier transform of grey images (index v stands for v - 128); direction 1 = forward,
    // -1 = inverse. Any image pointer may be NULL, but not both sources.
    bool        FFT2(CRaster* srcReal, CRaster* srcImag, CRaster* dstReal, CRaster* dstImag, long direction,
                     bool forceFFT, bool magnitude);
    static bool IsPowerOf2(long n);
    static bool FFT(long direction, long m, double* x, double* y);   // 2^m values
    static bool DFT(long direction, long m, double* x1, double* y1, double* x2, double* y2);   // m values

    // Drawing onto device contexts and images from GDI handles.
    long    Draw(HDC hdc, long x, long y, long cx = -1, long cy = -1, RECT* clip = NULL);
    long    DrawMasked(HDC hdc, long x, long y, long cx = -1, long cy = -1);
    long    StretchToDevice(HDC hdc, long x, long y, long cx, long cy, DWORD rop = SRCCOPY);
    long    DrawTiled(HDC hdc, RECT* area);
    HBITMAP MakeDeviceBitmap(HDC hdc);
    bool    CreateFromBitmapHandle(HBITMAP bitmap, HPALETTE palette = NULL);
    bool    CreateFromIconHandle(HICON icon);

    // Packed DIB exchange.
    HANDLE CopyToGlobalHandle() const;
    bool   CreateFromGlobalHandle(HANDLE block);

    // Text into the pixels; y is the bottom row of the text, counted from the top. The hdc only
    // serves to make a memory DC (RenderTextBox takes the screen's when it is NULL).
    long        RenderText(HDC hdc, long x, long y, const char* text, RGBQUAD colour, const char* face, long size,
                           long weight, BYTE italic, BYTE underline, bool setAlpha);
    long        RenderTextBox(HDC hdc, long x, long y, CRasterTextStyle* style, bool setAlpha);
    static void InitTextStyle(CRasterTextStyle* style);

public:
    void*             pDib;          // header, palette and pixel rows in one block; null = empty
    BITMAPINFOHEADER  header;        // working copy of the header
    ImageInfo         info;
    BYTE*             pSelection;    // width x height bytes, bottom row first
    BYTE*             pAlpha;        // width x height bytes, bottom row first
    CRaster**         ppLayers;      // nLayerCount layers, owned
    // Where pDib's block comes from, and so how it goes back.
    enum DibBlock { DibHeap, DibPages, DibFileView };
    BYTE              nDibBlock;     // DibHeap calloc, DibPages VirtualAlloc (a large block),
                                     // DibFileView a copy-on-write view of a bitmap file

protected:
    void SetError(const char* text);
    // The header and row layout of a picture of this size and depth, without pixels; false
    // (and the error set) when the block would be too large.
    bool SetLayout(DWORD width, DWORD height, DWORD bitDepth, DWORD type);
    // A zeroed block of size bytes for pDib, nDibBlock set to how it goes back; false (and the
    // error set, pDib null) when there is no memory.
    bool AllocateDib(size_t size);
    // A picture viewed in its file takes its block into memory and lets the file go, so that the
    // file can be written (or the view lost) without the picture; false (unchanged) without memory.
    bool ReleaseFile();
    // Copies n three-byte pixels from s to d (apart) with their first and third bytes exchanged:
    // red, green, blue to the rows' blue, green, red in one pass, and back.
    static void CopyRedBlueSwapped(BYTE* d, const BYTE* s, size_t n);
    // The first two entries are black and white, in either order: a bilevel picture.
    static bool IsBlackAndWhite(const RGBQUAD* palette);
    static bool NarrowClip(HDC hdc, const RECT* clip, RECT* saved);
    static void RestoreClip(HDC hdc, const RECT& saved);
    // How PaintThroughSection finds the source pixel of a destination pixel.
    enum SectionMapping { MapDirect, MapWholeImage, MapSourceRect };
    void PaintThroughSection(HDC hdc, long x, long y, long cx, long cy, long xSrc, long ySrc, long srcW, long srcH,
                             SectionMapping mapping, bool blend);
};

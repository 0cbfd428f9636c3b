// wingdi.h - the GDI subset: colours, bitmap and palette structures, device contexts, drawing.
#pragma once
#include "windef.h"

// ---- colours -------------------------------------------------------------------------------
#define RGB(r, g, b)        ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
// The top byte marks the kind of colour and the low three bytes stay a plain RGB value.
// PALETTERGB(255, 0, 0) is 0x020000FF, so code that compares colours or takes them as numbers must
// allow for that byte.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
// The WORD cast keeps 16 bits of the index, so an oversized index wraps and cannot spill into the
// marker byte: 5 gives 0x01000005 and 65537 gives 0x01000001.
#define PALETTEINDEX(i)     ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define DIBINDEX(n)         ((COLORREF)(0x10FF0000 | (DWORD)(WORD)(n)))
// Red sits in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412, from which the three getters
// take 0x12, 0x34 and 0x56. They drop the top byte, so they also work on a PALETTERGB value, but
// on a PALETTEINDEX value they return pieces of the index.
#define GetRValue(rgb)      (LOBYTE(rgb))
#define GetGValue(rgb)      (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb)      (LOBYTE((rgb) >> 16))
#define CLR_INVALID         0xFFFFFFFF

// ---- bitmap file and DIB structures (layouts fixed by the file formats) ----------------------
#pragma pack(push, 1)
typedef struct tagBITMAPFILEHEADER {
    WORD  bfType;
    // Packing to one byte puts this DWORD at offset 2, straight after bfType. With default
    // alignment it would move to offset 4 and the struct would grow from 14 to 16 bytes, so
    // headers read directly from a file would be misread.
    DWORD bfSize;
    WORD  bfReserved1;
    WORD  bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

// Blue comes first here, while a COLORREF has red in its lowest byte. Copying one onto the other
// as a DWORD swaps red and blue, so convert field by field.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE, *LPRGBTRIPLE;

typedef struct tagBITMAPCOREHEADER {
    // The leading size tells a reader which header follows: 12 for this one, 40, 108 or 124 for
    // the others. It has to be checked before other fields are read, because width and height are
    // 16 bits here and 32 bits in the later headers.
    DWORD bcSize;
    WORD  bcWidth;
    WORD  bcHeight;
    WORD  bcPlanes;
    WORD  bcBitCount;
} BITMAPCOREHEADER, *LPBITMAPCOREHEADER, *PBITMAPCOREHEADER;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG  biWidth;
    // The sign carries the row order: a positive height means the bottom row is stored first, a
    // negative one the top row. Take the absolute value before computing sizes.
    LONG  biHeight;
    WORD  biPlanes;
    WORD  biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB, in which case the size follows from rows padded to 4 bytes, ((width *
    // bits + 31) / 32) * 4. A row of 5 pixels at 24 bits has 120 bits, which gives 16 bytes, one
    // of them padding.
    DWORD biSizeImage;
    LONG  biXPelsPerMeter;
    LONG  biYPelsPerMeter;
    // Zero means the full table for the bit depth at 8 bits or fewer, so an 8-bit image with 0
    // here has 256 entries and its pixels start 1024 bytes after the header.
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // The first entry of a table that runs on past the struct. sizeof(BITMAPINFO) is 44 and has
    // room for a single colour; 256 colours need 40 + 256 * 4 = 1064 bytes, allocated by the
    // caller.
    RGBQUAD          bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

typedef struct tagBITMAPCOREINFO {
    BITMAPCOREHEADER bmciHeader;
    RGBTRIPLE        bmciColors[1];
} BITMAPCOREINFO, *LPBITMAPCOREINFO;

// Fixed point with 30 fraction bits, so 1.0 is 0x40000000 and 0.5 is 0x20000000.
typedef LONG FXPT2DOT30;
typedef struct tagCIEXYZ { FXPT2DOT30 ciexyzX, ciexyzY, ciexyzZ; } CIEXYZ;
typedef struct tagCIEXYZTRIPLE { CIEXYZ ciexyzRed, ciexyzGreen, ciexyzBlue; } CIEXYZTRIPLE;

// The first 40 bytes match BITMAPINFOHEADER field for field, so code that needs just the basic
// fields can read this header through that type. Keep the order and widths of those fields.
typedef struct {
    DWORD        bV4Size;
    LONG         bV4Width;
    LONG         bV4Height;
    WORD         bV4Planes;
    WORD         bV4BitCount;
    DWORD        bV4V4Compression;
    DWORD        bV4SizeImage;
    LONG         bV4XPelsPerMeter;
    LONG         bV4YPelsPerMeter;
    DWORD        bV4ClrUsed;
    DWORD        bV4ClrImportant;
    // The masks start at offset 40, which is also where the three BI_BITFIELDS masks lie when they
    // follow a plain BITMAPINFOHEADER. Red, green and blue can therefore be read from the same
    // place in both layouts.
    DWORD        bV4RedMask;
    DWORD        bV4GreenMask;
    DWORD        bV4BlueMask;
    DWORD        bV4AlphaMask;
    DWORD        bV4CSType;
    CIEXYZTRIPLE bV4Endpoints;
    DWORD        bV4GammaRed;
    DWORD        bV4GammaGreen;
    DWORD        bV4GammaBlue;
} BITMAPV4HEADER, *LPBITMAPV4HEADER;

// Repeats the 108 bytes of BITMAPV4HEADER and adds four DWORDs, giving 124.
typedef struct {
    DWORD        bV5Size;
    LONG         bV5Width;
    LONG         bV5Height;
    WORD         bV5Planes;
    WORD         bV5BitCount;
    DWORD        bV5Compression;
    DWORD        bV5SizeImage;
    LONG         bV5XPelsPerMeter;
    LONG         bV5YPelsPerMeter;
    DWORD        bV5ClrUsed;
    DWORD        bV5ClrImportant;
    DWORD        bV5RedMask;
    DWORD        bV5GreenMask;
    DWORD        bV5BlueMask;
    DWORD        bV5AlphaMask;
    DWORD        bV5CSType;
    CIEXYZTRIPLE bV5Endpoints;
    DWORD        bV5GammaRed;
    DWORD        bV5GammaGreen;
    DWORD        bV5GammaBlue;
    DWORD        bV5Intent;
    // Counted in bytes from the start of this header, not from the start of the file or of the
    // pixels.
    DWORD        bV5ProfileData;
    DWORD        bV5ProfileSize;
    DWORD        bV5Reserved;
} BITMAPV5HEADER, *LPBITMAPV5HEADER;

#define BI_RGB          0L
#define BI_RLE8         1L
#define BI_RLE4         2L
// The colour table gives way to three DWORD masks. For 16-bit 5-6-5 pixels they are 0xF800, 0x07E0
// and 0x001F.
#define BI_BITFIELDS    3L
#define BI_JPEG         4L
#define BI_PNG          5L

#define DIB_RGB_COLORS  0
// The table after the header then holds 16-bit indices into the DC's palette instead of RGBQUADs,
// so 16 entries take 32 bytes and not 64. Passing the wrong usage makes the pixel start come out
// wrong for packed DIBs.
#define DIB_PAL_COLORS  1

typedef struct tagBITMAP {
    LONG   bmType;
    LONG   bmWidth;
    LONG   bmHeight;
    LONG   bmWidthBytes;
    WORD   bmPlanes;
    WORD   bmBitsPixel;
    // Pointer-sized, so the struct differs between 32-bit and 64-bit builds, as does DIBSECTION,
    // which starts with it. Neither can serve as a file layout, and no size check below covers
    // them.
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// Red comes first, the reverse of RGBQUAD. Copying between a palette and a DIB colour table needs
// red and blue exchanged and the last byte set separately.
typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD         palVersion;
    WORD         palNumEntries;
    // Runs on for palNumEntries entries, so the allocation is 4 + 4 * n bytes: 1028 for 256
    // colours.
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

#define PC_RESERVED     0x01
#define PC_EXPLICIT     0x02
#define PC_NOCOLLAPSE   0x04

// These checks stop the build if a type width or packing setting shifts a layout that files depend
// on.
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER layout");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER layout");
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER layout");
static_assert(sizeof(BITMAPV4HEADER) == 108, "BITMAPV4HEADER layout");
static_assert(sizeof(BITMAPV5HEADER) == 124, "BITMAPV5HEADER layout");
static_assert(sizeof(RGBQUAD) == 4 && sizeof(RGBTRIPLE) == 3, "colour entry layouts");

// ---- GDI objects ---------------------------------------------------------------------------
#define OBJ_PEN         1
#define OBJ_BRUSH       2
#define OBJ_DC          3
#define OBJ_METADC      4
#define OBJ_PAL         5
#define OBJ_FONT        6
#define OBJ_BITMAP      7
#define OBJ_REGION      8
#define OBJ_METAFILE    9
#define OBJ_MEMDC       10
#define OBJ_EXTPEN      11
#define OBJ_ENHMETADC   12
#define OBJ_ENHMETAFILE 13

#define WHITE_BRUSH         0
#define LTGRAY_BRUSH        1
#define GRAY_BRUSH          2
#define DKGRAY_BRUSH        3
#define BLACK_BRUSH         4
#define NULL_BRUSH          5
#define HOLLOW_BRUSH        NULL_BRUSH
#define WHITE_PEN           6
#define BLACK_PEN           7
#define NULL_PEN            8
// Index 9 is unassigned, so a loop over the stock objects from 0 to 19 has to allow for a hole.
#define OEM_FIXED_FONT      10
#define ANSI_FIXED_FONT     11
#define ANSI_VAR_FONT       12
#define SYSTEM_FONT         13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE     15
#define SYSTEM_FIXED_FONT   16
#define DEFAULT_GUI_FONT    17
#define DC_BRUSH            18
#define DC_PEN              19

#define GDI_ERROR           0xFFFFFFFFL
// Casting through LONG_PTR extends the sign, so all bits are set on 64-bit builds too. GDI_ERROR
// has just 32 bits set, so the two are not interchangeable as handle values there.
#define HGDI_ERROR          ((HANDLE)(LONG_PTR)-1)

// ---- pens and brushes ----------------------------------------------------------------------
#define PS_SOLID            0
#define PS_DASH             1
#define PS_DOT              2
#define PS_DASHDOT          3
#define PS_DASHDOTDOT       4
#define PS_NULL             5
#define PS_INSIDEFRAME      6
#define PS_USERSTYLE        7
#define PS_ALTERNATE        8
// A pen style packs four separate fields, each with its own mask. PS_GEOMETRIC | PS_JOIN_MITER |
// PS_ENDCAP_FLAT | PS_DASH is 0x00012201, and masking with PS_ENDCAP_MASK gives back 0x200. The
// solid, round and cosmetic values are 0, so mask first and compare; testing them with & alone
// cannot succeed.
#define PS_STYLE_MASK       0x0000000F
#define PS_ENDCAP_ROUND     0x00000000
#define PS_ENDCAP_SQUARE    0x00000100
#define PS_ENDCAP_FLAT      0x00000200
#define PS_ENDCAP_MASK      0x00000F00
#define PS_JOIN_ROUND       0x00000000
#define PS_JOIN_BEVEL       0x00001000
#define PS_JOIN_MITER       0x00002000
#define PS_JOIN_MASK        0x0000F000
#define PS_COSMETIC         0x00000000
#define PS_GEOMETRIC        0x00010000
#define PS_TYPE_MASK        0x000F0000

#define BS_SOLID            0
#define BS_NULL             1
#define BS_HOLLOW           BS_NULL
#define BS_HATCHED          2
#define BS_PATTERN          3
#define BS_INDEXED          4
#define BS_DIBPATTERN       5
#define BS_DIBPATTERNPT     6
#define BS_PATTERN8X8       7

#define HS_HORIZONTAL       0
#define HS_VERTICAL         1
#define HS_FDIAGONAL        2
#define HS_BDIAGONAL        3
#define HS_CROSS            4
#define HS_DIAGCROSS        5

typedef struct tagLOGPEN {
    UINT     lopnStyle;
    // A POINT although a width is one number: x holds the width and y is ignored.
    POINT    lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagEXTLOGPEN {
    DWORD     elpPenStyle;
    DWORD     elpWidth;
    UINT      elpBrushStyle;
    COLORREF  elpColor;
    ULONG_PTR elpHatch;
    DWORD     elpNumEntries;
    // Dash and gap lengths run on for elpNumEntries values, so a user-styled pen needs a buffer
    // larger than sizeof(EXTLOGPEN).
    DWORD     elpStyleEntry[1];
} EXTLOGPEN, *PEXTLOGPEN, *LPEXTLOGPEN;

typedef struct tagLOGBRUSH {
    UINT      lbStyle;
    COLORREF  lbColor;
    // What this holds depends on lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for
    // BS_PATTERN, a pointer to a packed DIB for BS_DIBPATTERNPT. It is pointer-sized for the sake
    // of the last two.
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// ---- raster operations ---------------------------------------------------------------------
#define SRCCOPY         0x00CC0020
// Bits 16 to 23 are the truth table of the operation, found by applying it to pattern 0xF0, source
// 0xCC and destination 0xAA. Here 0xCC | 0xAA = 0xEE; SRCAND gives 0x88 and PATINVERT 0xF0 ^ 0xAA
// = 0x5A. A table t ignores the source when ((t >> 2) & 0x33) == (t & 0x33), as 0xF0 and 0x5A do
// and 0xCC does not.
#define SRCPAINT        0x00EE0086
#define SRCAND          0x008800C6
#define SRCINVERT       0x00660046
#define SRCERASE        0x00440328
#define NOTSRCCOPY      0x00330008
#define NOTSRCERASE     0x001100A6
#define MERGECOPY       0x00C000CA
#define MERGEPAINT      0x00BB0226
#define PATCOPY         0x00F00021
#define PATPAINT        0x00FB0A09
#define PATINVERT       0x005A0049
#define DSTINVERT       0x00550009
#define BLACKNESS       0x00000042
#define WHITENESS       0x00FF0062
// This and CAPTUREBLT are flags added to a raster operation, so mask them off before comparing
// with SRCCOPY and the rest. They share the top byte with the background code of MAKEROP4.
#define NOMIRRORBITMAP  0x80000000
#define CAPTUREBLT      0x40000000
// Moves the truth table of back into the top byte and leaves fore as it is: MAKEROP4(SRCCOPY,
// PATCOPY) is 0xF0CC0020. fore must have an empty top byte, or its bits mix with those of back.
#define MAKEROP4(fore, back) ((DWORD)((((back) << 8) & 0xFF000000) | (fore)))

// Each mode minus 1 is a four-bit truth table whose bit number is 2 * pen + destination.
// R2_COPYPEN gives 12, binary 1100, which follows the pen; R2_XORPEN gives 6, binary 0110. The
// order of the values therefore matters.
#define R2_BLACK        1
#define R2_NOTMERGEPEN  2
#define R2_MASKNOTPEN   3
#define R2_NOTCOPYPEN   4
#define R2_MASKPENNOT   5
#define R2_NOT          6
#define R2_XORPEN       7
#define R2_NOTMASKPEN   8
#define R2_MASKPEN      9
#define R2_NOTXORPEN    10
#define R2_NOP          11
#define R2_MERGENOTPEN  12
#define R2_COPYPEN      13
#define R2_MERGEPENNOT  14
#define R2_MERGEPEN     15
#define R2_WHITE        16
#define R2_LAST         16

#define BLACKONWHITE        1
#define WHITEONBLACK        2
#define COLORONCOLOR        3
#define HALFTONE            4
#define STRETCH_ANDSCANS    BLACKONWHITE
#define STRETCH_ORSCANS     WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE    HALFTONE

// ---- device context state ------------------------------------------------------------------
#define TRANSPARENT     1
#define OPAQUE          2

#define ALTERNATE       1
#define WINDING         2

#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE        2

#define MM_TEXT         1
#define MM_LOMETRIC     2
#define MM_HIMETRIC     3
#define MM_LOENGLISH    4
#define MM_HIENGLISH    5
#define MM_TWIPS        6
#define MM_ISOTROPIC    7
#define MM_ANISOTROPIC  8

#define TA_NOUPDATECP   0
#define TA_UPDATECP     1
#define TA_LEFT         0
#define TA_RIGHT        2
// Includes the bit of TA_RIGHT, as TA_BASELINE includes that of TA_BOTTOM. Mask the whole field
// and compare: (align & TA_CENTER) == TA_RIGHT, since align & TA_RIGHT is also nonzero for centred
// text.
#define TA_CENTER       6
#define TA_TOP          0
#define TA_BOTTOM       8
#define TA_BASELINE     24
#define TA_RTLREADING   256
// The sum equals a bitwise OR because the four values share no bits: 24 + 6 + 1 + 256 = 287, or
// 0x11F.
#define TA_MASK         (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)

#define FLOODFILLBORDER  0
#define FLOODFILLSURFACE 1

#define CBM_INIT        4

// ---- device capabilities -------------------------------------------------------------------
#define DRIVERVERSION   0
#define TECHNOLOGY      2
#define HORZSIZE        4
#define VERTSIZE        6
#define HORZRES         8
#define VERTRES         10
#define BITSPIXEL       12
#define PLANES          14
#define NUMBRUSHES      16
#define NUMPENS         18
#define NUMMARKERS      20
#define NUMFONTS        22
#define NUMCOLORS       24
#define PDEVICESIZE     26
#define CURVECAPS       28
#define LINECAPS        30
#define POLYGONALCAPS   32
#define TEXTCAPS        34
#define CLIPCAPS        36
#define RASTERCAPS      38
#define ASPECTX         40
#define ASPECTY         42
#define ASPECTXY        44
#define LOGPIXELSX      88
#define LOGPIXELSY      90
#define SIZEPALETTE     104
#define NUMRESERVED     106
#define COLORRES        108
#define PHYSICALWIDTH   110
#define PHYSICALHEIGHT  111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX  114
#define SCALINGFACTORY  115
#define VREFRESH        116
#define DESKTOPVERTRES  117
#define DESKTOPHORZRES  118
#define BLTALIGNMENT    119

#define DT_PLOTTER      0
#define DT_RASDISPLAY   1
#define DT_RASPRINTER   2

// These are bits of the RASTERCAPS value, to be tested with &, unlike the DT_ values above, which
// are compared whole.
#define RC_BITBLT       1
#define RC_BANDING      2
#define RC_SCALING      4
#define RC_BITMAP64     8
#define RC_DI_BITMAP    0x0080
#define RC_PALETTE      0x0100
#define RC_DIBTODEV     0x0200
#define RC_STRETCHBLT   0x0800
#define RC_FLOODFILL    0x1000
#define RC_STRETCHDIB   0x2000

// ---- regions -------------------------------------------------------------------------------
#define ERROR           0
// An empty region is a successful result with a nonzero value; failure is ERROR, which is 0. Test
// for NULLREGION by name when emptiness matters.
#define NULLREGION      1
#define SIMPLEREGION    2
#define COMPLEXREGION   3
#define RGN_ERROR       ERROR

#define RGN_AND         1
#define RGN_OR          2
#define RGN_XOR         3
// The one mode here where the order of two sources counts: it keeps the first minus the second.
// Taking (5,0)-(10,10) from (0,0)-(10,10) leaves (0,0)-(5,10), while the reverse leaves nothing.
#define RGN_DIFF        4
#define RGN_COPY        5
#define RGN_MIN         RGN_AND
#define RGN_MAX         RGN_COPY

#define RDH_RECTANGLES  1

typedef struct _RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT  rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
    RGNDATAHEADER rdh;
    // The rectangles start here, at offset 32, and run on for rdh.nCount RECTs of 16 bytes. Three
    // of them make 32 + 48 = 80 bytes, so size the buffer from the count and not from
    // sizeof(RGNDATA).
    char          Buffer[1];
} RGNDATA, *PRGNDATA, *LPRGNDATA;

typedef struct tagXFORM {
    // A point maps to x * eM11 + y * eM21 + eDx and x * eM12 + y * eM22 + eDy. With scale 2 on
    // both axes, no shear and offsets 10 and 5, (3, 4) becomes (16, 13).
    FLOAT eM11, eM12, eM21, eM22, eDx, eDy;
} XFORM, *PXFORM, *LPXFORM;

static_assert(sizeof(RGNDATAHEADER) == 32, "RGNDATAHEADER layout");
static_assert(sizeof(LOGPEN) == 16, "LOGPEN layout");

// ---- DIB sections --------------------------------------------------------------------------
typedef struct tagDIBSECTION {
    // Comes first so that the start of a DIBSECTION can be read as a BITMAP by callers that ask
    // GetObject for that much.
    BITMAP           dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD            dsBitfields[3];
    HANDLE           dshSection;
    DWORD            dsOffset;
} DIBSECTION, *LPDIBSECTION, *PDIBSECTION;

// ---- functions -----------------------------------------------------------------------------
// Objects
HGDIOBJ  WINAPI GetStockObject(int i);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// object or the DC; a region is the exception, as the result is then a region code and not a
// handle.
HGDIOBJ  WINAPI SelectObject(HDC hdc, HGDIOBJ h);
BOOL     WINAPI DeleteObject(HGDIOBJ ho);
int      WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
// A macro knows no scope, so it also renames a class method called GetObject in code that includes
// this header. Declaration and callers must both see it, or the names will not match at link time.
#define GetObject GetObjectA
DWORD    WINAPI GetObjectType(HGDIOBJ h);
HGDIOBJ  WINAPI GetCurrentObject(HDC hdc, UINT type);
BOOL     WINAPI UnrealizeObject(HGDIOBJ h);

HPEN     WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
HPEN     WINAPI CreatePenIndirect(const LOGPEN* plpen);
HPEN     WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                             const DWORD* pstyle);
HBRUSH   WINAPI CreateSolidBrush(COLORREF color);
HBRUSH   WINAPI CreateHatchBrush(int iHatch, COLORREF color);
HBRUSH   WINAPI CreatePatternBrush(HBITMAP hbm);
HBRUSH   WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush);
// Packed means that header, colour table and pixels lie in one block without gaps; the function
// works out the pixel start from the header and iUsage.
HBRUSH   WINAPI CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage);
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color);

// Bitmaps and DIBs
HBITMAP  WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
HBITMAP  WINAPI CreateBitmapIndirect(const BITMAP* pbm);
// Takes its format from the bitmap now selected in hdc. A new memory DC holds a 1x1 monochrome
// bitmap, so pass the screen DC or the source DC to get colour.
HBITMAP  WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBITMAP  WINAPI CreateDiscardableBitmap(HDC hdc, int cx, int cy);
HBITMAP  WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                               const BITMAPINFO* pbmi, UINT iUsage);
// The pixels reached through ppvBits belong to the bitmap and go away with it, so don't free them
// separately. Call GdiFlush before touching them after GDI drawing, since drawing may still be
// batched.
HBITMAP  WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                 HANDLE hSection, DWORD offset);
// May write a colour table behind the header, so for 8 bits or fewer lpbmi needs room for the
// whole table and not just the one entry of BITMAPINFO. The bitmap must not be selected into a DC
// during the call.
int      WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                          UINT usage);
int      WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
                          const BITMAPINFO* lpbmi, UINT ColorUse);
int      WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                                  UINT StartScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                                  UINT ColorUse);
int      WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                              int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                              UINT iUsage, DWORD rop);
LONG     WINAPI GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
LONG     WINAPI SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);
UINT     WINAPI GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq);
UINT     WINAPI SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq);
BOOL     WINAPI GdiFlush();

// Palettes
HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal);
// Selecting does not map the colours yet; RealizePalette has to follow before drawing relies on
// them. Put the former palette back before deleting this one.
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
UINT     WINAPI RealizePalette(HDC hdc);
UINT     WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color);
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color);
UINT     WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
UINT     WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries);
UINT     WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
HPALETTE WINAPI CreateHalftonePalette(HDC hdc);

// Device contexts
HDC      WINAPI CreateCompatibleDC(HDC hdc);
// Naming the struct is enough for the pointer parameter of CreateDCA, so this header does not need
// its full layout.
struct _devicemodeA;
// "DISPLAY" gives a screen DC; a printer's name (driver "WINSPOOL" or NULL) a printer DC set up
// by its defaults and then by the DEVMODE, if given.
HDC      WINAPI CreateDCA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const struct _devicemodeA* pdm);
#define CreateDC CreateDCA
BOOL     WINAPI DeleteDC(HDC hdc);
int      WINAPI SaveDC(HDC hdc);
// A positive nSavedDC is a level returned by SaveDC, a negative one counts back from the newest,
// so -1 undoes the last save. States saved after the restored one are discarded: after three
// saves, restoring level 1 drops 2 and 3 as well.
BOOL     WINAPI RestoreDC(HDC hdc, int nSavedDC);
int      WINAPI GetDeviceCaps(HDC hdc, int index);

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC hdc);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC hdc);
int      WINAPI SetBkMode(HDC hdc, int mode);
int      WINAPI GetBkMode(HDC hdc);
UINT     WINAPI SetTextAlign(HDC hdc, UINT align);
UINT     WINAPI GetTextAlign(HDC hdc);
int      WINAPI SetROP2(HDC hdc, int rop2);
int      WINAPI GetROP2(HDC hdc);
int      WINAPI SetStretchBltMode(HDC hdc, int mode);
int      WINAPI GetStretchBltMode(HDC hdc);
int      WINAPI SetPolyFillMode(HDC hdc, int mode);
int      WINAPI GetPolyFillMode(HDC hdc);
int      WINAPI SetArcDirection(HDC hdc, int dir);
int      WINAPI GetArcDirection(HDC hdc);
BOOL     WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL     WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt);

// Coordinates
int      WINAPI SetMapMode(HDC hdc, int iMode);
int      WINAPI GetMapMode(HDC hdc);
BOOL     WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL     WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
BOOL     WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL     WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
BOOL     WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL     WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL     WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
BOOL     WINAPI GetWindowExtEx(HDC hdc, LPSIZE lpsize);
// With MM_ISOTROPIC set the window extent first, because setting the viewport extent is what
// adjusts the scale to keep both axes equal. The fixed modes ignore both extent calls.
BOOL     WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
BOOL     WINAPI GetViewportExtEx(HDC hdc, LPSIZE lpsize);
BOOL     WINAPI ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz);
BOOL     WINAPI ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz);
// Converts c points in place, each axis as (L - window origin) * viewport extent / window extent +
// viewport origin. With window origin 100, extents 200 and 400 and viewport origin 10, a logical
// 150 becomes 50 * 2 + 10 = 110.
BOOL     WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c);
BOOL     WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c);
BOOL     WINAPI GetDCOrgEx(HDC hdc, LPPOINT lppt);

// Blits
BOOL     WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
BOOL     WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                           int ySrc, int wSrc, int hSrc, DWORD rop);
BOOL     WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// The rop comes from MAKEROP4: its foreground part applies where the mask bit is 1, its background
// part where it is 0.
BOOL     WINAPI MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc,
                        int ySrc, HBITMAP hbmMask, int xMask, int yMask, DWORD rop);

// Pixels, lines and shapes
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL     WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
BOOL     WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
BOOL     WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
// Draws up to but not including the end point, then makes that point the current position, so
// chained calls don't draw a joint twice. That matters with R2_XORPEN, where a second pass would
// erase the pixel.
BOOL     WINAPI LineTo(HDC hdc, int x, int y);
BOOL     WINAPI Polyline(HDC hdc, const POINT* apt, int cpt);
BOOL     WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt);
BOOL     WINAPI PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz);
BOOL     WINAPI Polygon(HDC hdc, const POINT* apt, int cpt);
// apt holds the polygons one after another and asz the number of points in each: counts 4 and 3
// with csz 2 read seven points. The counts are INT here but DWORD in PolyPolyline.
BOOL     WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz);
BOOL     WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL     WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL     WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL     WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
BOOL     WINAPI ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
BOOL     WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
BOOL     WINAPI Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
BOOL     WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color);
BOOL     WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// Regions
HRGN     WINAPI CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN     WINAPI CreateRectRgnIndirect(const RECT* lprect);
HRGN     WINAPI CreateEllipticRgn(int x1, int y1, int x2, int y2);
HRGN     WINAPI CreateEllipticRgnIndirect(const RECT* lprect);
HRGN     WINAPI CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
HRGN     WINAPI CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
HRGN     WINAPI CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode);
HRGN     WINAPI ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData);
DWORD    WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData);
// hrgnDst must be an existing region, whose contents are replaced; the call does not create one.
// It may be the same handle as one of the sources.
int      WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
BOOL     WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
int      WINAPI OffsetRgn(HRGN hrgn, int x, int y);
BOOL     WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2);
BOOL     WINAPI PtInRegion(HRGN hrgn, int x, int y);
BOOL     WINAPI RectInRegion(HRGN hrgn, const RECT* lprect);
int      WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc);
BOOL     WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
BOOL     WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);
BOOL     WINAPI PaintRgn(HDC hdc, HRGN hrgn);
BOOL     WINAPI InvertRgn(HDC hdc, HRGN hrgn);

// Clipping
int      WINAPI SelectClipRgn(HDC hdc, HRGN hrgn);
// The DC works with a copy, so the caller still owns hrgn and must delete it. A null hrgn is
// accepted with RGN_COPY, which removes the clip region.
int      WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
int      WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int      WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int      WINAPI OffsetClipRgn(HDC hdc, int x, int y);
int      WINAPI GetClipBox(HDC hdc, LPRECT lprect);
// Fills an existing region and returns 1 if the DC has a clip region, 0 if it has none and -1 on
// failure, so a plain truth test would take failure for success.
int      WINAPI GetClipRgn(HDC hdc, HRGN hrgn);
BOOL     WINAPI PtVisible(HDC hdc, int x, int y);
BOOL     WINAPI RectVisible(HDC hdc, const RECT* lprect);

// ---- metafiles --------------------------------------------------------------------------------
// Enhanced metafiles are read from their bits (or converted from a Windows metafile's bits) and
// played onto a DC; recording them is not supported. Playback covers the records simple drawings
// use (docs/decisions/gdi.md lists them) and skips the others.
typedef struct tagMETAFILEPICT {
    LONG      mm;
    LONG      xExt;
    LONG      yExt;
    HMETAFILE hMF;
} METAFILEPICT, *LPMETAFILEPICT;

typedef struct tagENHMETAHEADER {
    DWORD iType;            // EMR_HEADER
    DWORD nSize;
    // Because the edges are inclusive, the width is right - left + 1: 0 to 99 is 100 units, unlike
    // a RECT, where it would be 99.
    RECTL rclBounds;        // device units, inclusive
    RECTL rclFrame;         // 0.01 mm, inclusive
    DWORD dSignature;       // ENHMETA_SIGNATURE
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD  nHandles;
    WORD  sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    // Divided by szlMillimeters this gives the pixel density needed to turn rclFrame into pixels.
    // With 1000 pixels over 250 mm, a frame 2500 units wide is 25 mm, or 100 pixels.
    SIZEL szlDevice;        // reference device, pixels
    SIZEL szlMillimeters;   // reference device, millimetres
    // Shorter headers exist that end before this field, at 88 bytes, or before szlMicrometers, at
    // 100. Check nSize before reading from here on in a metafile's bits.
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
} ENHMETAHEADER, *LPENHMETAHEADER;

#define EMR_HEADER          1
#define EMR_EOF             14
#define ENHMETA_SIGNATURE   0x464D4520
// Set in an object index to mean a stock object instead of an entry in the metafile's own handle
// table: 0x80000005 is NULL_BRUSH.
#define ENHMETA_STOCK_OBJECT 0x80000000

HENHMETAFILE WINAPI SetEnhMetaFileBits(UINT nSize, const BYTE* pb);
HENHMETAFILE WINAPI SetWinMetaFileBits(UINT nSize, const BYTE* lpMeta16Data, HDC hdcRef,
                                       const METAFILEPICT* lpMFP);
UINT     WINAPI GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader);
UINT     WINAPI GetEnhMetaFilePaletteEntries(HENHMETAFILE hemf, UINT nNumEntries, LPPALETTEENTRY lpPaletteEntries);
BOOL     WINAPI PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect);
BOOL     WINAPI DeleteEnhMetaFile(HENHMETAFILE hmf);

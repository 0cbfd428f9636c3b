// wingdi_text.h - fonts and text: logical fonts, metrics, font resources, text output, DrawText.
#pragma once
#include "windef.h"
#include "wingdi.h"

// ---- logical fonts ---------------------------------------------------------------------------
#define LF_FACESIZE     32
#define LF_FULLFACESIZE 64

typedef struct tagLOGFONTA {
    // Positive asks for a cell height, negative for a character height (the cell less its internal
    // leading), and 0 for the default size. A 12-point font at 96 dots per inch is -(12 * 96 / 72)
    // = -16.
    LONG lfHeight;
    // An average character width; 0 lets the font mapper pick one that suits the height.
    LONG lfWidth;
    // In tenths of a degree, counterclockwise from the x axis, so 900 makes text run straight up.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    // A pitch in the low two bits joined with a family in the high four: FIXED_PITCH | FF_MODERN
    // is 0x31.
    BYTE lfPitchAndFamily;
    // Room for 31 characters and the terminating null.
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;
typedef PLOGFONTA PLOGFONT;
typedef LPLOGFONTA LPLOGFONT;
// Five LONGs (20), eight BYTEs (8) and the 32-byte face name make 60, with no padding.
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA layout");

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    // tmAscent + tmDescent gives tmHeight, with the baseline between them.
    LONG tmAscent;
    LONG tmDescent;
    // Lies inside tmHeight, so tmHeight - tmInternalLeading is the character height that a
    // negative lfHeight asks for.
    LONG tmInternalLeading;
    // Lies outside tmHeight: lines of text are spaced by tmHeight + tmExternalLeading.
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;
typedef TEXTMETRICA TEXTMETRIC;
typedef PTEXTMETRICA PTEXTMETRIC;
typedef LPTEXTMETRICA LPTEXTMETRIC;
// Eleven LONGs take 44 bytes and nine BYTEs bring that to 53; alignment to 4 pads it to 56.
static_assert(sizeof(TEXTMETRICA) == 56, "TEXTMETRICA layout");

// ---- font constants --------------------------------------------------------------------------
#define FW_DONTCARE     0
#define FW_THIN         100
#define FW_EXTRALIGHT   200
// Some weights have two names for one number, so a switch that lists both names of a pair doesn't
// compile.
#define FW_ULTRALIGHT   200
#define FW_LIGHT        300
#define FW_NORMAL       400
#define FW_REGULAR      400
#define FW_MEDIUM       500
#define FW_SEMIBOLD     600
#define FW_DEMIBOLD     600
#define FW_BOLD         700
#define FW_EXTRABOLD    800
#define FW_ULTRABOLD    800
#define FW_HEAVY        900
#define FW_BLACK        900

#define ANSI_CHARSET        0
// Leaves the character set to the system's locale, so the font chosen can differ between machines;
// name a specific set where the script matters.
#define DEFAULT_CHARSET     1
#define SYMBOL_CHARSET      2
#define MAC_CHARSET         77
#define SHIFTJIS_CHARSET    128
#define HANGEUL_CHARSET     129
#define HANGUL_CHARSET      129
#define JOHAB_CHARSET       130
#define GB2312_CHARSET      134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET       161
#define TURKISH_CHARSET     162
#define VIETNAMESE_CHARSET  163
#define HEBREW_CHARSET      177
// The set that goes with code page 1256.
#define ARABIC_CHARSET      178
#define BALTIC_CHARSET      186
#define RUSSIAN_CHARSET     204
#define THAI_CHARSET        222
#define EASTEUROPE_CHARSET  238
#define OEM_CHARSET         255

#define OUT_DEFAULT_PRECIS          0
#define OUT_STRING_PRECIS           1
#define OUT_CHARACTER_PRECIS        2
#define OUT_STROKE_PRECIS           3
#define OUT_TT_PRECIS               4
#define OUT_DEVICE_PRECIS           5
#define OUT_RASTER_PRECIS           6
#define OUT_TT_ONLY_PRECIS          7
#define OUT_OUTLINE_PRECIS          8
#define OUT_SCREEN_OUTLINE_PRECIS   9
#define OUT_PS_ONLY_PRECIS          10

#define CLIP_DEFAULT_PRECIS     0
#define CLIP_CHARACTER_PRECIS   1
#define CLIP_STROKE_PRECIS      2
// Covers the low four bits, which hold one CLIP_ value; the constants after it are flags that can
// be added to that value.
#define CLIP_MASK               0x0F
#define CLIP_LH_ANGLES          0x10
#define CLIP_TT_ALWAYS          0x20
#define CLIP_EMBEDDED           0x80

#define DEFAULT_QUALITY         0
#define DRAFT_QUALITY           1
#define PROOF_QUALITY           2
#define NONANTIALIASED_QUALITY  3
#define ANTIALIASED_QUALITY     4
#define CLEARTYPE_QUALITY       5

#define DEFAULT_PITCH   0
// For asking for a font. Don't compare it with tmPitchAndFamily, where the same bit 0x01 stands
// for variable pitch.
#define FIXED_PITCH     1
#define VARIABLE_PITCH  2
#define MONO_FONT       8

#define FF_DONTCARE     0x00
#define FF_ROMAN        0x10
#define FF_SWISS        0x20
#define FF_MODERN       0x30
#define FF_SCRIPT       0x40
#define FF_DECORATIVE   0x50

// tmPitchAndFamily bits (set means the opposite of its name for TMPF_FIXED_PITCH)
#define TMPF_FIXED_PITCH    0x01
#define TMPF_VECTOR         0x02
#define TMPF_DEVICE         0x08
#define TMPF_TRUETYPE       0x04

// The font is usable by this process alone and goes away when the process ends.
#define FR_PRIVATE      0x10
#define FR_NOT_ENUM     0x20

// ---- text output options (the TA_ alignment flags are DC state, in wingdi.h) -------------

#define ETO_OPAQUE          0x0002
// ETO_CLIPPED and ETO_OPAQUE work on the lprect argument of ExtTextOut: one limits drawing to it,
// the other fills it with the background colour.
#define ETO_CLIPPED         0x0004
// The string then holds glyph indices of the selected font in place of characters.
#define ETO_GLYPH_INDEX     0x0010
#define ETO_RTLREADING      0x0080
#define ETO_IGNORELANGUAGE  0x1000


// ---- DrawText --------------------------------------------------------------------------------
#define DT_TOP                  0x00000000
// DT_TOP and DT_LEFT are zero, so they can't be tested with &; they hold when the competing bits
// are clear.
#define DT_LEFT                 0x00000000
#define DT_CENTER               0x00000001
#define DT_RIGHT                0x00000002
// DT_VCENTER and DT_BOTTOM take effect together with DT_SINGLELINE.
#define DT_VCENTER              0x00000004
#define DT_BOTTOM               0x00000008
#define DT_WORDBREAK            0x00000010
#define DT_SINGLELINE           0x00000020
#define DT_EXPANDTABS           0x00000040
// Bits 8 to 15 of the format then carry the tab size and lose their meaning as flags: a size of 4
// is 0x0400, the same bit as DT_CALCRECT.
#define DT_TABSTOP              0x00000080
#define DT_NOCLIP               0x00000100
#define DT_EXTERNALLEADING      0x00000200
// Measures without drawing: the rectangle is resized to fit the text, so its old bounds are lost.
#define DT_CALCRECT             0x00000400
// Without it an ampersand is taken as a prefix that underlines the next character, and "&&" prints
// one ampersand.
#define DT_NOPREFIX             0x00000800
#define DT_INTERNAL             0x00001000
#define DT_EDITCONTROL          0x00002000
#define DT_PATH_ELLIPSIS        0x00004000
#define DT_END_ELLIPSIS         0x00008000
// Writes the shortened text back into the caller's buffer, which may need room for four more
// characters. This is why DrawTextExA takes a non-const string.
#define DT_MODIFYSTRING         0x00010000
#define DT_RTLREADING           0x00020000
#define DT_WORD_ELLIPSIS        0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX           0x00100000
#define DT_PREFIXONLY           0x00200000

typedef struct tagDRAWTEXTPARAMS {
    // Set to sizeof(DRAWTEXTPARAMS) before the call.
    UINT cbSize;
    // Counted in average character widths, as are the two margins below.
    int  iTabLength;
    int  iLeftMargin;
    int  iRightMargin;
    // Filled in by DrawTextEx with the number of characters it processed, which shows where the
    // next page or column should start.
    UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

// ---- calls -----------------------------------------------------------------------------------
int  WINAPI AddFontResourceA(LPCSTR lpszFilename);
// Gives the number of fonts added, 0 on failure. pdv is reserved and must be null.
int  WINAPI AddFontResourceExA(LPCSTR lpszFilename, DWORD fl, PVOID pdv);
BOOL WINAPI RemoveFontResourceA(LPCSTR lpszFilename);
// Must get the same file name and flags as the matching AddFontResourceEx, or the font isn't
// found.
BOOL WINAPI RemoveFontResourceExA(LPCSTR lpszFilename, DWORD fl, PVOID pdv);
#define AddFontResource     AddFontResourceA
#define AddFontResourceEx   AddFontResourceExA
#define RemoveFontResource  RemoveFontResourceA
#define RemoveFontResourceEx RemoveFontResourceExA

// The caller owns the font: select it out of its device context before passing it to DeleteObject.
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf);
HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName);
#define CreateFontIndirect  CreateFontIndirectA
#define CreateFont          CreateFontA

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
// Both ends of the range count, so lpBuffer needs iLast - iFirst + 1 ints: 95 for 32 to 126.
BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz);
BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
// Puts in lpnFit how many characters fit in nMaxExtent, and in lpnDx the running width up to each
// character; lpSize still measures the whole string.
BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent,
                                  LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize);
int  WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName);
#define GetTextMetrics          GetTextMetricsA
#define GetCharWidth            GetCharWidthA
#define GetCharWidth32          GetCharWidth32A
#define GetTextExtentPoint      GetTextExtentPointA
#define GetTextExtentPoint32    GetTextExtentPoint32A
#define GetTextExtentExPoint    GetTextExtentExPointA
#define GetTextFace             GetTextFaceA

// The string needs no terminating null, as c gives its length.
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
// lpDx gives the distance from one character cell to the next; null uses the font's own spacing.
BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                        UINT c, const INT* lpDx);
// A cchText of -1 means the text ends with a null. The result is the height of the text, 0 on
// failure.
int  WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
int  WINAPI DrawTextExA(HDC hdc, LPSTR lpchText, int cchText, LPRECT lprc, UINT format,
                        LPDRAWTEXTPARAMS lpdtp);
#define TextOut             TextOutA
#define ExtTextOut          ExtTextOutA
#define DrawText            DrawTextA
#define DrawTextEx          DrawTextExA

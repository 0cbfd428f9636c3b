// The system image lists: one small (16x16) and one large (32x32) list per process, with the
// shell's icons at fixed indices. The icons are pixel drawings of 16x16; the large ones are
// the same drawings doubled with edge-directed scaling (each pixel becomes four, diagonals
// stay smooth), so both sizes show the same picture.
#include "shell_internal.h"
#include "sysicons.h"

#include <commctrl.h>

#include <string.h>

namespace shell {
namespace {

// One palette entry: the letter used in the drawings and the colour it stands for.
struct Paint {
    char ch;
    COLORREF cr;
};
// '.' is transparent.
const Paint kPalette[] = {
    {'k', RGB(0, 0, 0)},       {'w', RGB(255, 255, 255)}, {'g', RGB(192, 192, 192)}, {'d', RGB(128, 128, 128)},
    {'o', RGB(160, 112, 16)},  {'y', RGB(248, 208, 96)},  {'l', RGB(255, 236, 168)}, {'b', RGB(0, 0, 128)},
    {'n', RGB(48, 56, 96)},    {'c', RGB(0, 128, 128)},   {'C', RGB(0, 168, 168)},   {'G', RGB(0, 224, 0)},
    {'r', RGB(192, 0, 0)},
};

using Art = const char* [16];

// In the order of the SysIcon numbers.
const Art kArt[] = {
    {   // document
        "................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....",
        "..kwwwwwwkwwk...", "..kwwwwwwkkkkk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................"},
    {   // text document
        "................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwddddwkwk....",
        "..kwwwwwwkwwk...", "..kwddddwkkkkk..", "..kwwwwwwwwwwk..", "..kwdddddddwwk..",
        "..kwwwwwwwwwwk..", "..kwddddddddwk..", "..kwwwwwwwwwwk..", "..kwdddddddwwk..",
        "..kwwwwwwwwwwk..", "..kwddddwwwwwk..", "..kkkkkkkkkkkk..", "................"},
    {   // application
        "................", "................", "kkkkkkkkkkkkkkkk", "kbbbbbbbbbbbwgwk",
        "kbbbbbbbbbbbgdgk", "kkkkkkkkkkkkkkkk", "kwwwwwwwwwwwwwwk", "kwgggggggggggggk",
        "kwgggggggggggggk", "kwgggggggggggggk", "kwgggggggggggggk", "kwgggggggggggggk",
        "kwgggggggggggggk", "kddddddddddddddk", "................", "................"},
    {   // folder
        "................", "................", "..ooooo.........", ".olllllo........",
        "olyyyyyyoooooo..", "ollllllllllllok.", "olyyyyyyyyyyyok.", "olyyyyyyyyyyyok.",
        "olyyyyyyyyyyyok.", "olyyyyyyyyyyyok.", "olyyyyyyyyyyyok.", "olyyyyyyyyyyyok.",
        "olyyyyyyyyyyyok.", "oooooooooooooook", ".kkkkkkkkkkkkkkk", "................"},
    {   // open folder
        "................", "................", "..ooooo.........", ".olllllo........",
        "olyyyyyyoooooo..", "olyyyyyyyyyyyo..", "olyyoooooooooooo", "olyolllllllllllo",
        "oloylyyyyyyyyyo.", "oloyyyyyyyyyyyo.", "ooylyyyyyyyyyo..", "ooyyyyyyyyyyyo..",
        "oylyyyyyyyyyo...", "ooooooooooooo...", "................", "................"},
    {   // removable disk
        "................", ".kkkkkkkkkkkkkk.", ".knnndggggdnnnk.", ".knnndgkkgdnnnk.",
        ".knnndgkkgdnnnk.", ".knnndggggdnnnk.", ".knnnnnnnnnnnnk.", ".knwwwwwwwwwwnk.",
        ".knwrrrrrrrrwnk.", ".knwwwwwwwwwwnk.", ".knwddddddddwnk.", ".knwwwwwwwwwwnk.",
        ".knwddddddwwwnk.", ".knwwwwwwwwwwnk.", ".kkkkkkkkkkkkkk.", "................"},
    {   // hard disk
        "................", "................", "................", "................",
        "...wwwwwwwwwwww.", "..wggggggggggggk", ".wggggggggggggdk", "kkkkkkkkkkkkkkdk",
        "kgwwwwwwwwwwgkdk", "kgggggggggggGkdk", "kgggggggggggGkk.", "kdddddddddddddk.",
        "kkkkkkkkkkkkkk..", "................", "................", "................"},
    {   // network drive
        "................", "................", "...wwwwwwwwwwww.", "..wggggggggggggk",
        ".wggggggggggggdk", "kkkkkkkkkkkkkkdk", "kgwwwwwwwwwwgkdk", "kgggggggggggGkdk",
        "kgggggggggggGkk.", "kdddddddddddddk.", "kkkkkkkkkkkkkk..", "......kk........",
        "......kk........", "kkkkkkkkkkkkkkkk", "................", "................"},
    {   // CD drive
        "................", ".....kkkkkk.....", "...kkggwwggkk...", "..kgggwwwwgggk..",
        ".kggggwwwwggggk.", ".kgggggwwgggggk.", "kgggggkkkkgggggk", "kggggkk..kkggggk",
        "kggggkk..kkggggk", "kgggggkkkkgggggk", ".kgggggggggggdk.", ".kggggggggggddk.",
        "..kggggggggddk..", "...kkggggddkk...", ".....kkkkkk.....", "................"},
    {   // RAM disk
        "................", "................", "................", "..k.k.k.k.k.k...",
        "..k.k.k.k.k.k...", ".kkkkkkkkkkkkkk.", ".knnnnnnnnnnnnk.", ".knGnnnnnnnnnnk.",
        ".knnnnnnnnnnnnk.", ".knnnnnnnnnnnnk.", ".kkkkkkkkkkkkkk.", "..k.k.k.k.k.k...",
        "..k.k.k.k.k.k...", "................", "................", "................"},
    {   // My Computer
        "................", "..kkkkkkkkkkkk..", "..kwwwwwwwwwgk..", "..kwkkkkkkkkgk..",
        "..kwkccccccwgk..", "..kwkcCcccccgk..", "..kwkcccccccgk..", "..kwkcccccccgk..",
        "..kwkwwwwwwwgk..", "..kgggggggggdk..", "..kkkkkkkkkkkk..", ".....kgggdk.....",
        "..kkkkkkkkkkkk..", "..kwgggggggGdk..", "..kkkkkkkkkkkk..", "................"},
    {   // Desktop
        "................", "kkkkkkkkkkkkkkkk", "kCCCCCCCCCCCCCCk", "kCwwCCCCCCCCCCCk",
        "kCwwCCCCCCCCCCCk", "kCCCCCCCCCCCCCCk", "kCyyCCCCCCCCCCCk", "kCyyCCCCCCCCCCCk",
        "kCCCCCCCCCCCCCCk", "kCCCCCCCCCCCCCCk", "kCCCCCCCCCCCCCCk", "kbbbbbbbbbbbbbbk",
        "kbwwbbbbbbbbbbgk", "kkkkkkkkkkkkkkkk", "................", "................"},
    {   // shortcut
        "................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....",
        "..kwwwwwwkwwk...", "..kwwwwwwkkkkk..", "..kwwwwwwwwwwk..", "..kwwwwwwwwwwk..",
        "kkkkkkkwwwwwwk..", "kwwkkkkwwwwwwk..", "kwwwkkkwwwwwwk..", "kwwkwkkwwwwwwk..",
        "kwkwwwkwwwwwwk..", "kkwwwwkwwwwwwk..", "kkkkkkkkkkkkkk..", "................"},
};
// This checks the number of drawings, not their order. A new icon needs its drawing at the same
// position in kArt as its number in SysIcon, or the icons after it shift.
static_assert(sizeof(kArt) / sizeof(kArt[0]) == kSysIconCount, "one drawing per system icon");

// The colour of a drawing's pixel; false where it is transparent.
bool PixelOf(const Art& art, int x, int y, COLORREF* pcr)
{
    if (x < 0 || y < 0 || x >= 16 || y >= 16)
        return false;
    const char* row = art[y];
    // Guards against a row shorter than 16 characters: what lies past its end counts as
    // transparent.
    if ((int)strlen(row) <= x)
        return false;
    for (const Paint& p : kPalette)
        if (p.ch == row[x]) {
            *pcr = p.cr;
            return true;
        }
    // '.' has no palette entry and ends here, and so does a letter that the palette lacks: a
    // mistyped letter shows as a hole in the icon.
    return false;
}

// A pixel as scaling sees it: its colour, or a value no colour has for transparent.
DWORD Cell(const Art& art, int x, int y)
{
    COLORREF cr;
    // Beyond the border the nearest edge pixel is repeated, so (-1, 5) reads as (0, 5). Scaling
    // can then ask for the neighbours of a border pixel without seeing an edge that is not drawn.
    // RGB leaves the top byte zero, so 0xFF000000 never equals a palette colour.
    if (x < 0 || y < 0 || x >= 16 || y >= 16)
        return PixelOf(art, x < 0 ? 0 : x > 15 ? 15 : x, y < 0 ? 0 : y > 15 ? 15 : y, &cr) ? cr : 0xFF000000;
    return PixelOf(art, x, y, &cr) ? cr : 0xFF000000;
}

// The drawing at 16 or 32 pixels: each big pixel as edge-directed doubling picks it.
DWORD Sample(const Art& art, int nSize, int x, int y)
{
    // Any size other than 16 is taken as the doubled drawing.
    if (nSize == 16)
        return Cell(art, x, y);
    // Each drawn pixel covers a 2x2 block. x = 5 gives sx = 2, and its odd value means the right
    // half of that block.
    int sx = x / 2, sy = y / 2;
    DWORD p = Cell(art, sx, sy);
    // The neighbours are a above, b to the right, c to the left and d below.
    DWORD a = Cell(art, sx, sy - 1), b = Cell(art, sx + 1, sy), c = Cell(art, sx - 1, sy), d = Cell(art, sx, sy + 1);
    bool bRight = x & 1, bDown = y & 1;
    // This is the Scale2x rule: a quarter takes the colour of the two neighbours it touches when
    // those are equal and each differs from the neighbour opposite the other one. Transparent
    // takes part like a colour, so outlines are smoothed as well.
    if (!bRight && !bDown && c == a && c != d && a != b)
        return a;
    if (bRight && !bDown && a == b && a != c && b != d)
        return b;
    // An example is the document's folded corner: pixel (11, 2) is transparent, with black to the
    // left and below, and transparent above and to the right. Its lower left quarter, (22, 5) in
    // the large icon, turns black and fills the step in the diagonal.
    if (!bRight && bDown && d == c && d != b && c != a)
        return c;
    if (bRight && bDown && b == d && b != a && d != c)
        return d;
    return p;
}

// Draws all icons side by side into one wide colour bitmap and a mask of the same size, then hands
// both to the image list, which cuts them into icons by its image width.
HIMAGELIST MakeList(int nSize)
{
    HIMAGELIST himl = ImageList_Create(nSize, nSize, ILC_COLOR32 | ILC_MASK, kSysIconCount, 0);
    HDC hdcScreen = GetDC(nullptr);
    HDC hdc = CreateCompatibleDC(hdcScreen);
    // Made from the screen's DC, not from hdc: a new memory DC holds a monochrome bitmap, and a
    // bitmap compatible with it would have no colours.
    HBITMAP hbmColor = CreateCompatibleBitmap(hdcScreen, nSize * kSysIconCount, nSize);
    HBITMAP hbmMask = CreateBitmap(nSize * kSysIconCount, nSize, 1, 1, nullptr);
    ReleaseDC(nullptr, hdcScreen);
    // The first pass paints the colours, the second the mask. Both take their pixels from Sample,
    // so they agree on what is transparent.
    for (int pass = 0; pass < 2; pass++) {
        HGDIOBJ hOld = SelectObject(hdc, pass == 0 ? (HGDIOBJ)hbmColor : (HGDIOBJ)hbmMask);
        for (int i = 0; i < kSysIconCount; i++)
            for (int y = 0; y < nSize; y++)
                for (int x = 0; x < nSize; x++) {
                    DWORD cr = Sample(kArt[i], nSize, x, y);
                    bool bClear = cr == 0xFF000000;
                    // In the mask, white marks transparent and black opaque. A transparent pixel
                    // is also black in the colour bitmap, because masked drawing combines the
                    // colours with what is left of the background, and black adds nothing.
                    COLORREF crOut = pass == 0 ? (bClear ? RGB(0, 0, 0) : cr) : (bClear ? RGB(255, 255, 255) : RGB(0, 0, 0));
                    // Icon i starts at column i * nSize: in the large strip the folder, number 3,
                    // takes columns 96 to 127.
                    SetPixelV(hdc, i * nSize + x, y, crOut);
                }
        // The bitmap has to leave the DC before it is passed to ImageList_Add or deleted.
        SelectObject(hdc, hOld);
    }
    DeleteDC(hdc);
    // The image list copies the pixels, so both bitmaps can be deleted afterwards. The list is
    // empty before this call, so the first icon gets index 0 and the indices match SysIcon.
    ImageList_Add(himl, hbmColor, hbmMask);
    DeleteObject(hbmColor);
    DeleteObject(hbmMask);
    return himl;
}

} // namespace

// Each list is built when its size is first asked for and then kept. Callers share the handle and
// do not own it.
HIMAGELIST SystemImageList(bool bSmall)
{
    static HIMAGELIST s_lists[2];
    // A reference to the slot, so that a list made below is stored for the next call too.
    HIMAGELIST& himl = s_lists[bSmall ? 1 : 0];
    // A caller that destroyed the shared list gets a new one rather than a dead handle.
    if (!himl || ImageList_GetImageCount(himl) != kSysIconCount)
        himl = MakeList(bSmall ? 16 : 32);
    return himl;
}

} // namespace shell

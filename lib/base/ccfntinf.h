// ccfntinf.h - the font record that the font manager fills for every control and view.
#pragma once
#include <afxwin.h>

// A character advances by pCharWidths[code] - nOverhangA - nOverhangB.
struct CCFontInfo {
    int*   pCharWidths;   // 256 widths in the manager's cache slot
    int    nAscent;
    int    nFirstSkip;    // codes RightAlignText does not count
    int    nLastSkip;
    int    nFont;
    int    nHeight;       // cell height asked of GDI; the line height
    int    nOverhangA;
    int    nOverhangB;
    CFont* pFont;
};

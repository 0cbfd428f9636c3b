// ccfntrow.h - one row of the font manager's two font tables.
#pragma once
#include <afxwin.h>

struct CCFontRow {
    char  achFace[40];
    short nAscent;
    short nHeight;
    short nOverhangA;
    short nOverhangB;
    // Right-to-left rows only: the loaded diacritic record and the non-spacing ranges
    // (-1, -1: none; nFirst -2: an editor font, whose control codes take no width).
    BYTE* pErab;
    short nFirst, nLast;
    short nFirst2, nLast2;
};

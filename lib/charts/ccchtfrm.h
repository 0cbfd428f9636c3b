// ccchtfrm.h - what the three chart print operations share: printer metrics and margins, the
// title, the search for the printer font, the page footer, breaking pages with the middle
// text, and the closing pages of record labels. All figures are printer pixels.
#pragma once
#include <afxwin.h>
#include "ccrect.h"

class CCChart;

class CCChartPrintFrame {
public:
    CCChartPrintFrame(CCChart* pChart, CDC* pDC);
    ~CCChartPrintFrame();

    // The first page started, the page and margins in pixels, the title drawn, the printer
    // font found (the smallest whose two lines cover the screen font's share of nScreenExtent,
    // measured across bByWidth ? the area's width : its height), a free line under the title.
    // bReserveLine keeps one more text line free below the print area.
    void Begin(int nLength, int nLeftMargin, int nTopMargin, int nRightMargin, int nBottomMargin,
               char* lpstrTitle, char* lpstrMiddle, int nScreenFontHeight, int nScreenExtent,
               int nScreenWidth, BOOL bByWidth, BOOL bReserveLine);
    // The same for a renderer's print operation: its screen font and width, and it keeps the
    // page's size (nPrintWidth, nPrintHeight).
    template <class R>
    void Begin(R* pRenderer, int nLength, int nLeftMargin, int nTopMargin, int nRightMargin,
               int nBottomMargin, char* lpstrTitle, char* lpstrMiddle, int nScreenExtent,
               BOOL bByWidth, BOOL bReserveLine)
    {
        Begin(nLength, nLeftMargin, nTopMargin, nRightMargin, nBottomMargin, lpstrTitle,
              lpstrMiddle, pRenderer->nFontHeight, nScreenExtent, pRenderer->nScreenWidth, bByWidth,
              bReserveLine);
        pRenderer->nPrintWidth = nPageWidth;
        pRenderer->nPrintHeight = nPageHeight;
    }
    // The length the chart's row of groups takes, at least the print area's extent that way
    // (across the pages, or down them with bDown), and the pages it may fill.
    int LengthAlong(BOOL bDown, int* pnBudget) const;
    // The pen of the lines, transparent text in the chart's colour, and page 1's footer; the
    // pen is the one returned.
    CPen* StartDrawing(int nPenWidth);
    // The middle text when this page is the layout's middle one, then the next page.
    void BreakPage();
    // The last page ended, the record labels printed, the DC's font and pen back.
    void End();

    // Texts as the printer shows them: numbers with code 46 (as they stand in English), group
    // labels as the grouping stored them. A figure with letters (the exponent form of the
    // largest values, "inf", "nan") stays as it is in every language: code 46 made its letters
    // Persian glyphs, and "1e+300" read as a word. MeasureNumber and NumberOut write such a
    // figure in the Latin face.
    void NumberText(const char* pszText, char* pszOut, int nSize) const;
    CSize MeasureNumber(const char* pszText) const;
    void  NumberOut(int x, int y, const char* pszText);
    // The face a printed figure is written in when it is not the page's own, else NULL.
    CFont* NumberFont(const char* pszText) const;
    void LabelText(const char* pszText, char* pszOut, int nSize) const;
    // "Page n" in English; else the number in the library's digits and the encoding's word.
    void  FormatFooter(int nPageNumber, char* pszOut, int nSize) const;
    // A group label cut with an ellipsis to nWidth; the offset that centres it.
    int   FitLabel(char* pszLabel, int nWidth) const;
    // A group label as printed: its size, and written at x, y, cut to nWidth and centred in it
    // when nWidth >= 0. Right to left its figures with letters are in the Latin face.
    CSize MeasureLabel(const char* pszLabel) const;
    void  LabelOut(int x, int y, const char* pszLabel, int nWidth = -1);
    CSize Measure(const char* pszText) const;
    void  TextOut(int x, int y, const char* pszText);
    int   CeilDiv(int a, int b) const { return b > 0 ? (a + b - 1) / b : 1; }

    CCChart* pChart;
    CDC*     pDC;
    int      nPageWidth;
    int      nPageHeight;
    int      nLeft, nTop, nRight, nBottom;   // margins
    CCRect   rcHeader;                       // what the title covered
    CCRect   rcPage;                         // the print area
    int      nTextHeight;
    int      nHalf;
    int      nFooterGap;                     // between the print area and the footer
    int      nLengthX;                       // the wanted length across the page
    int      nLengthY;                       // and down it
    int      nScaledGap;
    int      nPages;                         // pages of the layout, set by the operation
    int      nPage;
    char*    lpstrTitle;
    char*    lpstrMiddle;

protected:
    void WriteFooter();

    CFont*   pFont;
    CFont*   pLatinFont;                     // for the figures with letters, right to left
    CFont*   pOldFont;
    CPen*    pPen;
    CPen*    pOldPen;
};

// cchbchrt.h - the horizontal bar renderer of the chart window (kinds 2 flat and 6 with 3-D
// depth): all groups drawn once into a bitmap as long as the bars need, shown and scrolled
// up and down, with the scale drawn on the window.
#pragma once
#include <afxwin.h>
#include "ccgroup.h"
#include "ccrect.h"

class CCChart;
class CCChartSuperData;
class CCChartPrintFrame;

class CCHBarChart {
public:
    explicit CCHBarChart(CCChart* pChart);
    ~CCHBarChart();

    int  Create(CCChart* pChart, const CCRect& rc);
    void Init();
    void Paint();
    void Blit(CDC* pDC);
    BOOL HitTest(int x, int y, char* pszHint);
    int  OnScrollBar(UINT nCode, LPARAM lBar);
    void Scroll(int nDelta);
    void Zoom(int nDelta);
    void SelectItem();
    int  GetFirstVisible();
    void GetViewRect(CCRect* pOut);
    int  GetMaxScroll();
    void SetScrollPos(int nPos) { nLastBarPos = nPos; }
    int  GetPrintLabelWidth(const CCChartPrintFrame& fr);
    // Prints the chart on a started document: margins in hundredths of a millimetre, the
    // length in centimetres.
    void Print(CDC* pDC, int nLength, int nLeft, int nTop, int nRight, int nBottom,
               char* lpstrTitle, char* lpstrMiddle);
    // Draws a bar with its depth faces below it (bDown, the screen's top-down bars) or above it
    // (bars stacked upwards: the screen's other direction and every print).
    void DrawBar(CDC* pDC, CCRect* pBar, CCRecordNode* pRecord, int a, int b, BOOL bNoStore,
                 BOOL bDown);


    CBitmap*          pBitmap;
    CCChart*          pChart;
    CCChartSuperData* pData;
    CCGroupNode*      pTree;
    CCRect            rPlot;     // window coordinates
    CCRect            rClient;
    CCRect            rInner;
    int               nMode;
    int               nBarDepth;
    int               nBarShift;
    int               nTotal;
    int               nDepth;
    int               nFontHeight;
    int               nScreenHeight;
    int               nDivisions;
    int               nLabelWidth;
    int               nValueWidth;
    int               nMinThickness;
    int               nPrintHeight;
    int               nPrintWidth;
    int               nDivisionPixels;
    int               nStep;
    int               nScreenWidth;
    int               nLastBarPos;

    // The layout and the cached bitmap, run by Create, Init and Zoom.
    void CalcLayout();
    int  GetLabelWidth();
    BOOL BuildBitmap(CDC* pDC);

protected:
    // The box a bar drawn by DrawBar covers with its depth faces (the bar as DrawBar left it).
    CCRect GetBarBox(const CCRect& rBar, int b, BOOL bDown) const;
    void DrawBackground(CDC* pDC);
    void DrawBars(CDC* pDC);
    void DrawScale(CDC* pDC);
};

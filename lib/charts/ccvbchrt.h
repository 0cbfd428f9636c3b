// ccvbchrt.h - the vertical bar renderer of the chart window (kinds 1 flat and 5 with 3-D
// depth): all groups drawn once into a bitmap as wide as the bars need, shown and scrolled
// sideways, with the scale drawn on the window.
#pragma once
#include <afxwin.h>
#include "ccgroup.h"
#include "ccrect.h"

class CCChart;
class CCChartSuperData;

class CCVBarChart {
public:
    explicit CCVBarChart(CCChart* pChart);
    ~CCVBarChart();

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
    // Prints the chart on a started document: margins in hundredths of a millimetre, the
    // length in centimetres.
    void Print(CDC* pDC, int nLength, int nLeft, int nTop, int nRight, int nBottom,
               char* lpstrTitle, char* lpstrMiddle);
    // Draws one bar (corners moved by (a, -a)); stores its area unless bNoStore.
    void DrawBar(CDC* pDC, CCRect rBar, CCRecordNode* pRecord, int a, int b, BOOL bNoStore);


    CBitmap*          pBitmap;
    CCChart*          pChart;
    CCChartSuperData* pData;
    CCGroupNode*      pTree;
    CCRect            rPlot;     // bitmap coordinates
    CCRect            rClient;
    CCRect            rInner;
    int               nMode;     // 1 flat, 2 with depth
    int               nBarDepth;
    int               nBarShift;
    int               nTotal;
    int               nDepth;
    int               nFontHeight;
    int               nScreenHeight;
    int               nDivisions;
    int               nLabelWidth;
    int               nMinThickness;
    int               nPrintHeight;
    int               nPrintWidth;
    int               nDivisionPixels;
    int               nStep;
    int               nScreenWidth;
    int               nLastBarPos;

    // The layout and the cached bitmap, run by Create, Init and Zoom.
    void CalcLayout();
    BOOL BuildBitmap(CDC* pDC);

protected:
    void DrawBackground(CDC* pDC);
    void DrawBars(CDC* pDC);
    void DrawScale(CDC* pDC);
};

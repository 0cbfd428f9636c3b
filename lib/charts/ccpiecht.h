// ccpiecht.h - the pie renderer of the chart window (kinds 0 flat and 4 with a side wall): one
// pie per group, side by side, drawn once into a bitmap and scrolled sideways. Only the
// percentage labels are hit areas.
#pragma once
#include <afxwin.h>
#include "ccfntinf.h"
#include "ccgroup.h"
#include "ccrect.h"

class CCChart;
class CCChartPrintFrame;
class CCChartSuperData;

class CCPieChart {
public:
    explicit CCPieChart(CCChart* pChart);
    ~CCPieChart();

    int  Create(CCChart* pChart, const CCRect& rc);
    void Init();
    void Paint();
    void Blit(CDC* pDC);
    BOOL HitTest(int x, int y, char* pszHint);
    int  OnScrollBar(UINT nCode, LPARAM lBar);
    void Scroll(int nDelta);
    void Zoom(int nDelta);
    int  GetMaxScroll();
    void SetScrollPos(int nPos) { nLastBarPos = nPos; }
    // Prints the chart on a started document: margins in hundredths of a millimetre, the
    // length in centimetres.
    void Print(CDC* pDC, int nLength, int nLeft, int nTop, int nRight, int nBottom,
               char* lpstrTitle, char* lpstrMiddle);
    static void Rotate(int x, int y, POINT* pOut, float fAngle);


    CBitmap*          pBitmap;
    CCChart*          pChart;
    CCFontInfo        osFont;
    CCGroupNode*      pTree;
    CCChartSuperData* pData;
    CCRect            rClient;
    CCRect            rInner;
    int               nLastBarPos;
    int               nTotal;
    int               nFontHeight;
    int               nLabelWidth;
    int               nScreenHeight;
    int               nGap;
    int               nThickness;
    int               nPrintHeight;
    int               nPrintWidth;
    int               nRadiusY;
    int               nScreenWidth;

    // The layout and the cached bitmap, run by Create, Init and Zoom.
    void CalcLayout();
    int  GetMaxRadius() const;
    int  GetRadiusY(int nRadius) const;
    BOOL BuildBitmap(CDC* pDC);

protected:
    void DrawPies(CDC* pDC);
    void DrawSlices(CDC* pDC, CCRect rPie, int R, int nRy, int nLabelGap, int nWall,
                    int nTextHeight, CCRecordNode* pFirst, CCChartPrintFrame* pFrame);
    static double ParamOfAngle(double t, double rx, double ry);
    static void DrawWall(CDC* pDC, const CCRect& rPie, double t0, double t1, int nWall, COLORREF clr);
};

// cclstcht.h - the list renderer of the chart window (kind 3): the records as rows of a list
// box, a column per attribute and one for the value.
#pragma once
#include <afxwin.h>
#include "ccrect.h"

class CCChart;
class CCChartSuperList;
class CCListBox;

class CCListChart {
public:
    explicit CCListChart(CCChart* pChart);
    // The chart destroys the list box window before it deletes the renderer.
    ~CCListChart();

    int  Create(CCChart* pChart, const CCRect& rect);
    int  OnScrollBar(UINT nCode, LPARAM lBar);
    CCListBox*        GetListBox() const { return pListBox; }
    CCChartSuperList* GetList() const { return pList; }

protected:
    CCChart*          pChart;
    CCChartSuperList* pList;
    CCRect            rList;
    CCListBox*        pListBox;
};

// ccchtsls.h - the rows of the list kind of chart: one item per record, built on request from
// the chart's group tree in the list box's format codes, each cell in the record's colour.
#pragma once
#include <afxwin.h>
#include "ccgroup.h"
#include "ccsprlst.h"

class CCChart;

class CCChartSuperList : public CCSuperList {
public:
    explicit CCChartSuperList(CCChart* pChart);
    ~CCChartSuperList() override;

    virtual LPCSTR GetRow(int i);
    LPCSTR GetItem(int i) override { return GetRow(i); }
    LPCSTR GetItemText(int i) override { return GetRow(i); }
    LPCSTR GetItemRaw(int i, int) override { return GetRow(i); }

    int Refill();

protected:
    void AppendRow(LPCSTR lpsz);

    CCChart*     pChart;
    CCGroupNode* pTree;
    char*        lpstrRow;   // attribute count x 255 + 255 bytes
    int          nRowSize;
};

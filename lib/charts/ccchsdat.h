// ccchsdat.h - the records a chart shows, as the application supplies them: a value, a colour
// and a fixed number of integer attributes per record, some of them texts.
#pragma once
#include <afxwin.h>
#include "ccbitset.h"

// A sum of values that does not overflow: the values over the largest finite magnitude added
// so far (two values of 1e308 overflowed a plain sum, and every share read 0). An infinite or
// NaN value makes the sum one too.
struct CCScaledSum {
    double dScale = 0.0;
    double dSum = 0.0;
    void   Add(double dValue);
    // dValue's part of the sum; 0 when the sum is 0.
    double Share(double dValue) const;
};

class CCChartSuperData {
public:
    CCChartSuperData() : nReserved(0), pTextAttribs(NULL) {}
    virtual ~CCChartSuperData() {}

    // The record's value; its colour (a COLORREF) and nAttribCount attribute values go to the
    // caller's buffers (a text attribute's value is not used).
    virtual double GetRecord(int nRecord, DWORD* pdwColor, int* pnAttribs) = 0;
    // The text of a text attribute; the library copies it at once.
    virtual const char* GetAttribText(int nRecord, int nAttrib) = 0;

    int  GetAttribCount() const { return nAttribCount; }
    int  GetRecordCount() const { return nRecordCount; }
    BOOL IsTextAttrib(int n);
    // The largest value (or base-10 logarithm), -1.0 when none is larger.
    double GetMaxValue(BOOL bLog);
    double GetSumValue(BOOL bLog);

    // The logarithm the charts plot; values that have none are plotted as 0.
    static double PlotLog(double dValue);

    int       nReserved;      // never read by the library
    CCBitSet* pTextAttribs;   // bit n: attribute n is a text; null: none is; the derived class owns it
    int       nAttribCount;
    int       nRecordCount;
};

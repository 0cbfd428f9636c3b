// ccchsdat.cpp - the figures every chart reads of its records.
#include "ccchsdat.h"

#include <math.h>
#include <cmath>
#include <vector>

BOOL CCChartSuperData::IsTextAttrib(int n)
{
    ASSERT(n < nAttribCount);
    return pTextAttribs ? pTextAttribs->IsSet(n) : FALSE;
}

double CCChartSuperData::PlotLog(double dValue)
{
    return dValue > 0.0 ? log10(dValue) : 0.0;
}

double CCChartSuperData::GetMaxValue(BOOL bLog)
{
    // One element is kept even with no attributes, so GetRecord still gets a real buffer.
    std::vector<int> anAttribs(nAttribCount > 0 ? nAttribCount : 1);
    double dMax = -1.0;
    for (int i = 0; i < nRecordCount; i++) {
        DWORD dwColor;
        double d = GetRecord(i, &dwColor, anAttribs.data());
        if (bLog)
            d = PlotLog(d);
        // A NaN compares false here, so it never becomes the maximum.
        if (d > dMax)
            dMax = d;
    }
    return dMax;
}

void CCScaledSum::Add(double dValue)
{
    if (!std::isfinite(dValue)) {
        dSum += dValue;
        return;
    }
    double dMagnitude = std::fabs(dValue);
    if (dMagnitude == 0.0)
        return;
    // dSum is held in units of dScale, so a larger value first rescales it. Adding 2 and then 8
    // gives dSum 1 at scale 2, then 0.25 + 1 = 1.25 at scale 8, and Share(2) is 0.25 / 1.25 = 0.2.
    if (dMagnitude > dScale) {
        dSum *= dScale / dMagnitude;
        dScale = dMagnitude;
    }
    dSum += dValue / dScale;
}

double CCScaledSum::Share(double dValue) const
{
    if (dSum == 0.0)
        return 0.0;
    // dScale is still 0 when no finite nonzero value was added, and dividing by it is avoided.
    return (dScale > 0.0 ? dValue / dScale : dValue) / dSum;
}

double CCChartSuperData::GetSumValue(BOOL bLog)
{
    std::vector<int> anAttribs(nAttribCount > 0 ? nAttribCount : 1);
    double dSum = 0.0;
    for (int i = 0; i < nRecordCount; i++) {
        DWORD dwColor;
        double d = GetRecord(i, &dwColor, anAttribs.data());
        // The logarithms are summed, not the values: 10 and 100 give 3.
        dSum += bLog ? PlotLog(d) : d;
    }
    return dSum;
}

// rasteriter.h - CRasterIterator, the row walker through which the codecs read and write the
// pixel rows of a CRaster (row 0 = bottom row).
#pragma once
#include "raster.h"

class CRasterIterator
{
public:
    explicit CRasterIterator(CRaster* image);
    void  SetRow(long y);
    BYTE* GetRow(long y);
    void  ToTopRow();
    bool  PrevRow();
    BYTE* CurrentRow() const { return pRow; }
    bool  IsInsideImage() const;
    void  WriteRow(const BYTE* source, long n);
    void  ReadRow(BYTE* buffer, long n) const;
    bool  GetColumn(BYTE* buffer, DWORD x) const;
    bool  SetColumn(const BYTE* buffer, DWORD x);

protected:
    CRaster* pImage;
    long     nRow;
    BYTE*    pRow;
    long     nColumn;
};

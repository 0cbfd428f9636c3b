// rasteriter.cpp - CRasterIterator.
#include "rasteriter.h"
#include <string.h>

// Walks the pixel rows of a CRaster by keeping a row number and a pointer to that row's bytes. A
// top-down pass calls ToTopRow, handles the current row, then repeats PrevRow until it returns
// false. WriteRow and ReadRow copy at the current row, while GetColumn and SetColumn ignore it and
// compute their own addresses.
CRasterIterator::CRasterIterator(CRaster* image)
{
    pImage = image;
    nRow = 0;
    nColumn = 0;
    pRow = image ? image->GetBits(0) : NULL;
}

void CRasterIterator::SetRow(long y)
{
    // Only rows inside the image: the row at the height would be written past the block.
    if (!pImage || y < 0 || y >= (long)pImage->GetHeight())
        return;
    nRow = y;
    pRow = pImage->GetBits(0) + (size_t)y * pImage->info.dwRowBytes;
}

BYTE* CRasterIterator::GetRow(long y)
{
    // A y outside the image leaves the position alone, so the row current before is returned.
    SetRow(y);
    return pRow;
}

void CRasterIterator::ToTopRow()
{
    if (!pImage)
        return;
    nRow = (long)pImage->GetHeight() - 1;
    nColumn = 0;
    BYTE* first = pImage->GetBits(0);
    pRow = (first && nRow >= 0) ? first + (size_t)nRow * pImage->info.dwRowBytes : first;
}

bool CRasterIterator::PrevRow()
{
    // Stepping down from row 0 leaves nRow at -1 but pRow still on row 0.
    if (--nRow < 0)
        return false;
    pRow -= pImage->info.dwRowBytes;
    return true;
}

bool CRasterIterator::IsInsideImage() const
{
    return pImage && pImage->IsInside(nColumn, nRow);
}

void CRasterIterator::WriteRow(const BYTE* source, long n)
{
    if (!pImage || !pRow || !source || !pImage->IsInside(0, nRow))
        return;
    DWORD rowBytes = pImage->info.dwRowBytes;
    // A negative or too large n means the whole row: with 12 row bytes, -1 and 20 both copy 12.
    if (n < 0 || (DWORD)n >= rowBytes)
        n = (long)rowBytes;
    memcpy(pRow, source, n);
}

void CRasterIterator::ReadRow(BYTE* buffer, long n) const
{
    if (!pRow || !buffer || n <= 0)
        return;
    memcpy(buffer, pRow, n);
}

bool CRasterIterator::GetColumn(BYTE* buffer, DWORD x) const
{
    if (!buffer || !pImage || !pImage->pDib || pImage->GetBpp() < 8 || x >= pImage->GetWidth())
        return false;
    // Pixels must fill whole bytes here: 24 bits give 3, so buffer needs height * 3 bytes, bottom
    // row first.
    DWORD bytes = pImage->GetBpp() / 8, height = pImage->GetHeight();
    for (DWORD y = 0; y < height; y++)
        memcpy(buffer + (size_t)y * bytes, pImage->info.pBits + (size_t)y * pImage->info.dwRowBytes + x * bytes, bytes);
    return true;
}

bool CRasterIterator::SetColumn(const BYTE* buffer, DWORD x)
{
    if (!buffer || !pImage || !pImage->pDib || pImage->GetBpp() < 8 || x >= pImage->GetWidth())
        return false;
    DWORD bytes = pImage->GetBpp() / 8, height = pImage->GetHeight();
    for (DWORD y = 0; y < height; y++)
        memcpy(pImage->info.pBits + (size_t)y * pImage->info.dwRowBytes + x * bytes, buffer + (size_t)y * bytes, bytes);
    return true;
}

// ccdocio.h - what the file drivers of codes 50 and 52 share: the little-endian numbers and the
// index of a paragraph-indexed file (not for their callers).
#pragma once
#include <afxwin.h>
#include <stdio.h>

inline void PutU16(FILE* out, unsigned n)
{
    fputc(n & 0xFF, out);
    fputc((n >> 8) & 0xFF, out);
}

inline void PutU32(FILE* out, unsigned long n)
{
    PutU16(out, n & 0xFFFF);
    PutU16(out, (n >> 16) & 0xFFFF);
}

// The index of a paragraph-indexed file as the driver writes it.
struct CCParagIndex
{
    int nRemaining;
    int dnParag;
    unsigned nMaxParagLen;
    unsigned long dnParagAddr;
    unsigned long nParagLen;
    unsigned long dnPos;   // output position
    BOOL bBad;             // a paragraph too long for the layout

    void EndParagraph(FILE* out)
    {
        if (nParagLen >= 32768)
            bBad = TRUE;
        if (nParagLen > nMaxParagLen)
            nMaxParagLen = (unsigned)nParagLen;
        dnParag++;
        fseek(out, 4 + 6 * dnParag, SEEK_SET);
        PutU32(out, dnParagAddr);
        PutU16(out, (unsigned)nParagLen);
        fseek(out, (long)dnPos, SEEK_SET);
        dnParagAddr = dnPos;
        nParagLen = 0;
        nRemaining--;
    }
};

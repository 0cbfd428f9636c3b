// ccdocio.h - what the document converters' file drivers share: the stream length, the
// little-endian numbers and the index of a paragraph-indexed file (not for their callers).
#pragma once
#include <afxwin.h>
#include <stdio.h>
#include <string.h>

inline long StreamLengthFromHere(FILE* in)
{
    long lHere = ftell(in);
    fseek(in, 0, SEEK_END);
    long lEnd = ftell(in);
    fseek(in, lHere, SEEK_SET);
    return lEnd - lHere;
}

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

// Bytes of one block: the file's data, the context kept before it and its terminating zero.
const int BLOCK_DATA = 1000;
const int BLOCK_CONTEXT = 10;
// Held back at the end of a block that is not the last, so that any item that starts before
// them ends within the block: the longest format code (34 bytes with escaped arguments) and
// the look-ahead of the core.
const int BLOCK_HOLD = 40;

// The converted text of a block, written to the stream in one piece.
struct CCOutBuf
{
    BYTE* pBuf;
    int nLen;
    FILE* out;

    void Flush()
    {
        fwrite(pBuf, 1, nLen, out);
        nLen = 0;
    }
    void Put(const BYTE* p, int n)
    {
        if (nLen + n > BLOCK_DATA + 10)
            Flush();
        memcpy(pBuf + nLen, p, n);
        nLen += n;
    }
};

// ccdocprn.h - the document converters of codes 48, 49 (print markup for the printer fonts) and
// 50 (glyphs for the text view with a second glyph set).
#pragma once
#include "ccdocdrv.h"
#include <string.h>

// The output of one step of codes 48 and 49: glyphs, text, and the template "\FA10@ \FA9@"
// whose slot (its seventh byte) draws in font 10, or in font 11.
struct CCPrnOut
{
    BYTE* p;
    int n;
    void Put(BYTE b)
    {
        if (b)
            p[n++] = b;
    }
    void Text(const char* s)
    {
        while (*s)
            p[n++] = (BYTE)*s++;
    }
    void Template(int at, BYTE chSlot, BOOL bFont11 = FALSE)
    {
        memcpy(p + at, "\\FA10@ \\FA9@", 12);
        if (bFont11)
            p[at + 4] = '1';
        p[at + 6] = chSlot ? chSlot : ' ';
        n = at + 12;
    }
    void At(int at, BYTE b) { p[at] = b; }
    // "\FA9@" at a position, ending the output there.
    void Font9(int at)
    {
        memcpy(p + at, "\\FA9@", 5);
        n = at + 5;
    }
};

// Takes the output back by a core's move (a negative count), never before the nWritten bytes
// the conversion wrote; gives the bytes taken back.
long MoveDocOutBack(CCDocOut& out, long nWritten, int nMove);
// Puts one step's output whole: into a string too short for it nothing goes, and the output
// ends there, so that no markup is cut in two.
void PutDocStep(CCDocOut& out, const BYTE* p, int n);

// Code 50: the text view's glyphs, with the extra glyphs in a "\i" 1 ... "\E" span.
extern BYTE bDoc50Flag;   // the letter converted last joins the next one
int ConvertDoc50Core(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                     BYTE next3, BYTE* out, int* rnOutAdvance);
// nDestSize as in CCConvert::Convert: the output is cut to fit it, zero included.
char* ConvertDoc50String(const char* src, char* dest, int nDestSize = -1);
// FALSE on a read error or an index the paragraph-indexed layout cannot hold; what was
// written stays.
BOOL ConvertDoc50File(FILE* in, FILE* out, int nParagOpt, CProgressCtrl* pProgress);

// Code 48: print markup with the glyphs of fonts 9 and 10.
extern int bPrevJoinsPrn;   // the letter converted last joins the next one (codes 48 and 49)
// nLen: 0 for a zero-ended output, else its length (the number markup holds zero bytes).
int ConvertDoc48Core(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                     BYTE next3, BYTE* out, int* rnOutAdvance, int* nLen);
int ConvertDoc48Char(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, BYTE* out);
void ComposeDoc48Marks(int nFirst, int nSecond, BYTE* out);
// The number of bytes written (the output may hold zero bytes); nDestSize as above.
int ConvertDoc48String(const char* src, char* dest, int nDestSize = -1);
BOOL ConvertDoc48File(FILE* in, FILE* out, CProgressCtrl* pProgress);
void ResetDoc48State();

// Code 49: print markup with fonts 9, 10 and 11 and marks of their own. The core consumes
// nothing at the first call of a conversion, which writes the switch to font 9.
int ConvertDoc49Core(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                     BYTE next3, BYTE* out, int* rnOutAdvance);
int ConvertDoc49Char(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, BYTE* out);
char* ConvertDoc49String(const char* src, char* dest, int nDestSize = -1);
BOOL ConvertDoc49File(FILE* in, FILE* out);
void ResetDoc49State();

// The conversions of codes 48 to 50 keep state between positions; each conversion starts it
// afresh, so that the same text always converts alike.
void ResetDoc50State();

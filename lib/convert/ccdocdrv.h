// ccdocdrv.h - the document converters of codes 28, 46 and 47 (MLS text in, print text out),
// and what every driver of the print codes shares: the two-letter markup keys, the bounded
// output and the block walk over files.
#pragma once
#include "ccconvrt.h"

class CProgressCtrl;

// ---- two-letter markup keys -----------------------------------------------------------------

// A markup key and the argument it takes: "" none, "#" per number group, "$" one byte.
struct CCFormatKeyData
{
    char achKey[3];
    char achPattern[10];
};
extern const CCFormatKeyData aFormatKeys[];  // ended by a record with an empty key

int FindFormatKey(const char* key);  // index of the exact key, or -1
const char* GetFormatKeyPattern(int i);
// Byte length of an argument of n number groups at s (each: digits, then the byte ending them),
// or -1 when there is none. Never reads past the zero that ends s.
int CountDigitGroups(int n, const char* s);
// Length of the markup key with its argument at p (a backslash and two key letters, in either
// case), 0 when p holds no key. Never reaches past the terminating zero.
int FormatKeyLength(const BYTE* p);

// ---- output of a driver ----------------------------------------------------------------------

// Where a driver's converted text goes: a string of known size (cut to fit, the zero included)
// or a file (collected and written in pieces).
struct CCDocOut
{
    BYTE* pBuf;
    int nLen;
    int nCap;   // string: its size, -1 unbounded; file: the buffer's size
    FILE* fp;   // null for a string

    void Put(const BYTE* p, int n);
    void Put(const BYTE* s);  // up to its zero
    void Flush();
    BOOL IsFull() const { return !fp && nCap >= 0 && nLen >= nCap - 1; }
};

// One item of a driver at p: writes its output and returns the bytes it consumed (at least 1;
// never beyond the zero after the data). pStart is where the previous bytes begin.
typedef int (*PFNDOCSTEP)(const BYTE* pStart, const BYTE* p, CCDocOut& out, void* pCtx);

// The string walk: every item from src's first byte to its end. Returns the output's length.
int WalkDocString(const char* src, char* dest, int nDestSize, PFNDOCSTEP pfnStep, void* pCtx);
// The file walk: the stream from its position to its end in blocks of at most 1000 bytes with
// 10 bytes of context kept before a block and, while more follows, the last 40 held back for the
// next one, so that every item lies whole within the data and a file converts as the same text
// as one string would. FALSE on a short read; what was written stays.
BOOL WalkDocFile(FILE* in, FILE* out, PFNDOCSTEP pfnStep, void* pCtx, CProgressCtrl* pProgress);

// Joining after a step of codes 46 and 47: the last byte consumed decides.
void UpdateJoinsAfter(BYTE c);

// ---- code 28: MLS text into the text encoding --------------------------------------------------

const int DOC28_OUT = 27;  // the longest output of one position, with its zero
int ConvertDoc28Char(BYTE prev4, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                     BYTE next3, BYTE next4, BYTE* out);
// The address of the zero ending the output; NULL (and an empty destination) for an empty source.
char* ConvertDoc28String(const char* src, char* dest, int nDestSize = -1);

// ---- codes 46 and 47: the text encoding into print glyphs --------------------------------------

const int DOC46_OUT = 22;  // the output area the code-46 core clears
int ConvertDoc46Core(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, BYTE* out,
                     int nFlags, int nArg);
int ConvertDoc47Core(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE* out);
char* ConvertDoc46String(const char* src, char* dest, int nFlags, int nArg, int nDestSize = -1);
char* ConvertDoc47String(const char* src, char* dest, int nDestSize = -1);
BOOL ConvertDoc46File(FILE* in, FILE* out, int nFlags, int nArg);
BOOL ConvertDoc47File(FILE* in, FILE* out);

// How many bytes a document code may write for one byte read, so that a buffer sized by it
// always holds the output.
int DocOutputFactor(int nCode);

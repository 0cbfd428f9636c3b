// ccconvin.h - helpers shared by the character converters (not for their callers).
#pragma once
#include "ccconvch.h"
#include <stddef.h>
#include <initializer_list>

inline BOOL IsAsciiDigit(int b) { return b >= '0' && b <= '9'; }
inline BOOL IsAsciiLetter(int b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// The position of every byte in a constant table (its first occurrence, -1 when absent), made at
// the first search: the converters search their tables at every input position, and a lookup
// costs less than a scan. The tables are few; their indexes are kept by address.
const int TABLE_SLOTS = 1024;
struct TABLESLOT
{
    const BYTE* pTable;
    short anIndex[256];
};
extern TABLESLOT aTableSlots[TABLE_SLOTS];
inline size_t TableSlotOf(const BYTE* table)
{
    return ((size_t)table >> 3) % TABLE_SLOTS;
}
const short* MakeTableIndex(const BYTE* table);  // finds or makes the slot
inline const short* TableIndex(const BYTE* table)
{
    const TABLESLOT& slot = aTableSlots[TableSlotOf(table)];
    return slot.pTable == table ? slot.anIndex : MakeTableIndex(table);
}

// Membership: the byte 0 is in no table, so the end of the input joins nothing.
template <class T>
inline int IndexIn(const T* table, int b)
{
    return b == 0 ? -1 : TableIndex((const BYTE*)table)[(BYTE)b];
}
template <class T>
inline BOOL InTable(const T* table, int b)
{
    return IndexIn(table, b) >= 0;
}

// A map covers the bytes below its length; a byte beyond it has no entry and writes nothing.
template <class T, size_t N>
inline BYTE MapAt(const T (&map)[N], int b)
{
    return b >= 0 && (size_t)b < N ? (BYTE)map[b] : 0;
}

// A byte the map has no entry for (the map's last element is its terminating 0).
template <class T, size_t N>
inline bool PastMap(const T (&)[N], int b)
{
    return b < 0 || (size_t)b + 1 >= N;
}

// Entry i of a paired list or a form table; past its end there is nothing to write.
template <class T, size_t N>
inline BYTE EntryAt(const T (&table)[N], int i)
{
    return i >= 0 && (size_t)i < N ? (BYTE)table[i] : 0;
}

// Output is built byte by byte; a 0 (an empty map entry) adds nothing, so the bytes after it
// are not cut off. The string is terminated after every byte.
inline LPSTR PutByte(LPSTR q, int b)
{
    if (b != 0)
        *q++ = (char)b;
    *q = 0;
    return q;
}
inline LPSTR PutBytes(LPSTR q, const char* s)
{
    while (*s)
        q = PutByte(q, (BYTE)*s++);
    *q = 0;
    return q;
}
inline int Write1(LPSTR out, int a, int nCount = 1)
{
    PutByte(out, a);
    return nCount;
}
inline int Write2(LPSTR out, int a, int b, int nCount = 1)
{
    PutByte(PutByte(out, a), b);
    return nCount;
}
inline int Write3(LPSTR out, int a, int b, int c, int nCount = 1)
{
    PutByte(PutByte(PutByte(out, a), b), c);
    return nCount;
}
inline int WriteSeq(LPSTR out, int nCount, std::initializer_list<int> bytes)
{
    LPSTR q = out;
    *q = 0;
    for (int b : bytes)
        q = PutByte(q, b);
    return nCount;
}
// A row of a symbol table: its string, at most the row long.
template <class T, size_t N>
inline int WriteRow(LPSTR out, const T (&row)[N])
{
    size_t n = 0;
    while (n < N && row[n])
        out[n] = (char)row[n], n++;
    out[n] = 0;
    return 1;
}
inline int WriteNothing(LPSTR out, int nCount = 1)
{
    out[0] = 0;
    return nCount;
}

// The joining test: up to two marks between the letter and its neighbour are stepped over.
template <class FJ, class FM>
inline BOOL JoinsThroughBy(FJ joins, FM isMark, int b1, int b2, int b3)
{
    if (joins(b1))
        return TRUE;
    if (!isMark(b1))
        return FALSE;
    if (joins(b2))
        return TRUE;
    return isMark(b2) && joins(b3);
}
template <class TJ, class TE>
inline BOOL JoinsThrough(const TJ* joining, const TE* marks, int b1, int b2, int b3)
{
    return JoinsThroughBy([joining](int b) { return InTable(joining, b); },
                          [marks](int b) { return InTable(marks, b); }, b1, b2, b3);
}

// Digit-run, Latin-flag and bracket steps. A step that does not apply gives -1 and the byte
// goes on to the converter's next step.
enum RUNVARIANT
{
    RV_STANDARD,       // the run ends at CR, LF, 0 and bytes of 127 or more
    RV_ENDS_AT_BLANK   // ... and at a blank
};
enum BRACKETSCAN
{
    BS_NONE,              // always the second output table
    BS_DIGITS,            // found at digits, a letter ends the scan unfound
    BS_LETTERS,           // found at a letter, digits leave it unfound
    BS_LETTERS_OR_DIGITS  // found at the first letter or digit
};

// A run held back from the previous block is written before anything else that is not its
// continuation, so it is never lost. Gives -1 when nothing waits.
int FlushHeldDigits(const BYTE* p, const int* pFlags, LPSTR out);
int DigitRunStep(const BYTE* p, int* pFlags, LPSTR out, RUNVARIANT nVariant);
void LatinFlagStep(BYTE cur, int* pFlags, int nThreshold);
int BracketStep(const BYTE* p, LPSTR out, LPCSTR lpstrParantez, LPCSTR lpstrFarsParantez,
                LPCSTR lpstrEngParantez, BRACKETSCAN nScan, BOOL bEvenLooksBack);
BOOL ScanBack(const BYTE* p, int k);
// What a bracket's scan outward from p finds, over the input's bytes (lpstrMap NULL) or over
// the bytes a writer with that map writes for them. The brackets of one walk (BeginInput) share
// their scans while the calls go forward; ForgetBracketScans drops what is kept.
BOOL BracketScanFinds(const BYTE* p, const BYTE* lpstrMap, BRACKETSCAN nScan, BOOL bForward);
void ForgetBracketScans();
extern long lBracketScanSteps;  // bytes the scans have read
// A digit or Latin letter (48-126) within nine bytes on either side, not past a byte below 32 or
// above 127: a symbol next to it stays a character of the Latin text.
BOOL LatinTextNear(const BYTE* p);
// The three steps in their order. bEvenLooksBack: an opening bracket scans the bytes before it.
int RunSteps(const BYTE* p, int* pFlags, LPSTR out, RUNVARIANT nVariant, int nThreshold,
             LPCSTR lpstrParantez, LPCSTR lpstrFarsParantez, LPCSTR lpstrEngParantez,
             BRACKETSCAN nScan, BOOL bEvenLooksBack);  // p[-k] lies inside the input

// The Latin run of the marker writers and of the MLS writer: bytes from p on up to CR, LF, 0 or
// a byte of 127 or more, continuing a run held from the previous block.
struct LATINRUN
{
    int nHeld;     // bytes that came from the previous block
    int nLen;      // bytes in achRunBuf now
    int nPos;      // input bytes appended by this call
    BOOL bHolding; // the run reaches the end of a block that is not the last: nothing written
};
// Collects at most nMaxLen bytes (held ones included), so that what is written fits the output.
LATINRUN CollectLatinRun(const BYTE* p, int nMaxLen);
// Collects the run and, when it holds a letter (or continues a held run), gives back the blanks
// and chGiveBack bytes at its end (one byte at least stays consumed).
LATINRUN TakeLatinRun(const BYTE* p, int nMaxLen, char chGiveBack, BOOL* pbLetter);
BOOL IsLatinLetter(BYTE b);  // an ASCII letter or one of []{}

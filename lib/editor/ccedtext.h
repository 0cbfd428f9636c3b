// ccedtext.h - what the editor, its buffer and its form items share about their text: the byte
// classes, the reversal of lines and of Latin runs, blocks that grow through temporary files,
// whole-file reads and conversions sized to the converter's output.
#pragma once
#include <afxwin.h>
#include "ccfarsi.h"

class CCConvert;

// The editor's texts grow and shrink in steps of this many bytes.
#define CCED_STEP 16384
// The end-line mark stored before CR LF when the end-line mark is on.
#define CCED_ENDMARK ((BYTE)0xB1)

inline BOOL CCEdIsControlCode(BYTE c)
{
    return (c >= 1 && c <= 7) || c == 11 || c == 12 || c == 14 || c == 15 || (c >= 18 && c <= 23)
        || c == 126;
}
inline BOOL CCEdIsSymbol(BYTE c)
{
    return (c >= 24 && c <= 31) || (c >= 33 && c <= 47) || (c >= 58 && c <= 64)
        || (c >= 91 && c <= 96) || (c >= 123 && c <= 127);
}
inline BOOL CCEdIsLatinLetter(BYTE c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline BOOL CCEdIsDigit(BYTE c) { return c >= '0' && c <= '9'; }
// Among the signs of 176-225 the library's encoding keeps a few letters (noon, kaf, yeh with
// hamza, tah, zah, and the kashida, which joins): they are letters here as in typing, or words
// would break and Latin runs take them in where those letters stand.
inline BOOL CCEdIsLetterAmongSigns(BYTE c)
{
    return c >= 176 && c <= 225 && CCFarsi::IsJoiningCode(c);
}
inline BOOL CCEdIsFarsiChar(BYTE c)
{
    return CCEdIsControlCode(c) || (c >= 128 && c <= 175) || (c >= 226 && c <= 254)
        || CCEdIsLetterAmongSigns(c);
}
// Word wrapping breaks after these; every other byte belongs to a word.
inline BOOL CCEdIsBreakByte(BYTE c)
{
    return (c >= 24 && c <= 64) || (c >= 123 && c <= 127)
        || (c >= 176 && c <= 225 && !CCEdIsLetterAmongSigns(c));
}

inline int CCEdCeilDiv(int a, int b) { return a / b + (a % b ? 1 : 0); }

// Reverses the characters of every line in place, each line end staying behind its line. Lines
// end at CR LF, or, with bEndMark, only at 0xB1 CR LF. FALSE (nothing done) for an empty text.
BOOL CCEdReverseLines(char* lpsz, BOOL bEndMark);

// Turns text between screen order and reading order: every run of Latin letters, with the
// symbols, digits and blanks that lead into it and trail it, is reversed in place, its brackets
// turned round (right-to-left text keeps them mirrored, a Latin run as shown). The end of
// the text closes a run like any other byte. Each run is turned where it stands, in one pass
// over the text; FALSE, with the text unchanged, without the library's temporary-file list.
BOOL CCEdReverseLatinRuns(char* lpText, int nLen);
BYTE CCEdMirrorBracket(BYTE c);   // ( ) < > [ ] { } to their partners, other bytes unchanged

// The same for left-to-right text, whose runs of right-to-left letters are kept reversed: every
// run from a right-to-left letter to the last one before a Latin letter or a line end, with the
// blanks, digits and signs between, is reversed in place (its brackets turned round).
void CCEdReverseFarsiRuns(char* lpText, int nLen);
// Where the right-to-left run starting at offset i ends (one past its last letter), by the rule
// above; i itself when no run starts there.
int CCEdFarsiRunEnd(const char* lpText, int nLen, int i);

// Text between the editor's screen order and the reading order of files, for either direction.
BOOL CCEdSwapRunOrder(char* lpText, int nLen, BOOL bLeftToRight);

// Moves the nLen bytes of *ppBlock into a block of nNewSize bytes through a temporary file, so
// the old and the new block are never held together. 1: done, *pnSize = nNewSize. 0 with the
// text untouched: no temporary-file list, name or file. 0 with the text in a block of exactly
// nLen + 1 bytes: the new size could not be allocated. The block always ends up readable: when
// not even the small block can be had, the old size is tried last.
int CCEdResizeBlock(char** ppBlock, int nLen, int* pnSize, int nNewSize);

// The size a text of nNeed bytes is kept in: whole steps.
inline int CCEdStepSize(int nNeed) { return CCEdCeilDiv(nNeed, CCED_STEP) * CCED_STEP; }

// The whole of a file: a new[] block of CCEdStepSize(length + 1) bytes with a NUL after the
// text. Null when the file cannot be opened or read whole, or is longer than the editor holds
// (ERROR_FILE_TOO_LARGE). *pnLen is the text's length.
char* CCEdReadFile(LPCSTR lpszPath, int* pnLen, int* pnSize);
// The text of a file through a load code: code 56 reads the file as it is, any other converts it
// in memory, or the document converters into a temporary file of the library's list first (bNotes:
// the converter's annotations flag).
// bReverse: the file's lines (after its header) are reversed, as CCEdSaveText writes them; they
// are turned back before the conversion. bExpandMarks gives the text's line ends back as 0xB1 CR LF: plain files
// and the formats that end paragraphs with the mark alone get CR LF after every mark, the others,
// which keep a line end as CR LF, the mark in front of it. Without it, the formats that end
// paragraphs with the mark give CR LF for it. A block as
// CCEdReadFile gives; null when the list, the conversion or the read fails, when an MLS file
// lacks its signature, or when the file or its text is longer than the editor holds
// (ERROR_FILE_TOO_LARGE, before anything is read).
char* CCEdReadConverted(CCConvert* pConvert, LPCSTR lpszPath, int nCode, BOOL bReverse,
                        BOOL bNotes, BOOL bExpandMarks, int* pnLen, int* pnSize);
// The load codes of the formats that end their paragraphs with the end-line mark alone.
BOOL  CCEdEndsParagraphsWithMark(int nLoadCode);
// The MLS files' signature, and the length of a converted file's header (the MLS header or the
// "/Far/" mark; 0 without one): its lines are not reversed.
#define CCED_MLS_SIGNATURE "MLS 2.00"
int   CCEdHeaderLength(const char* p, int n);
// A copy with CR LF after every end-line mark (new[], NUL-terminated), or null.
char* CCEdExpandMarks(const char* p, int n, int* pnOut);
// A copy with the end-line mark in front of every CR LF that has none (new[], NUL-terminated,
// in whole steps), or null.
char* CCEdMarkLineEnds(const char* p, int n, int* pnOut);
// Replaces *ppBlock by a new empty block of one step; FALSE (nothing changed) without memory.
BOOL  CCEdNewBlock(char** ppBlock, int* pnSize);

// Writes n bytes to a file, creating or emptying it; FALSE when it cannot be written whole or
// its close fails, with the Windows error set (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...).
BOOL CCEdWriteFile(LPCSTR lpszPath, const char* p, int n);
BOOL CCEdFileExists(LPCSTR lpszPath);

// The name part of a path (after its last backslash), or the whole path.
LPCSTR CCEdNamePart(LPCSTR lpszPath, BOOL bWithPath);

// A new temporary file name from the library's list (a copy the caller deletes), or null.
char* CCEdTempName();
// Deletes a temporary file made by CCEdTempName and gives its name back to the list.
void  CCEdDropTemp(LPCSTR lpszName);

// A new[] NUL-terminated conversion of lpszSrc by code, in a block as large as the converter
// needs (no output is ever cut). Null only when memory runs out.
char* CCEdConvert(CCConvert* pConvert, LPCSTR lpszSrc, int nCode, int nArg, int nFlags, int nMode);

// Saves a text in reading order to lpszPath in the format of a save code, through a side file
// that replaces it only when whole (CCCreateSideFile, ccfstrm.h): code 56 writes it as it is,
// any other through the converter; with bReverse the lines of what was written (after its
// header) are then reversed (bEndMark: lines end at 0xB1 CR LF). FALSE, with the target as it
// was and the Windows error of the failure (a read-only target: ERROR_ACCESS_DENIED), when
// anything fails.
BOOL CCEdSaveText(CCConvert* pConvert, LPCSTR lpszPath, const char* pText, int nLen, int nCode,
                  BOOL bReverse, BOOL bEndMark);

// The load and save conversion codes of the editor's file formats 4097-4109.
int CCEdConvertCode(int nFormat, BOOL bLoad);

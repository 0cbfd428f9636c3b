// ccconvrt.h - the converter object: conversion of strings and files by conversion code, and the
// document converters of code 52 (display) with the paragraph-indexed file they write.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include <stdio.h>
#include <string>

class CProgressCtrl;
class CFile;

// A font of the Zarnegar document being read.
struct CCZarFontData
{
    char achName[4];
    int nKind;      // 1 = right to left
    char chStyle;
    int nSize;
};

// One entry of the font/colour stack of codes 76 and 78.
struct CCPrnFntClrData
{
    char achSet[50];
    char achReset[50];
    int bRewrite;   // popping it also writes the enclosing entry's achSet
};

// One entry of the font/colour table that the format codes i, P and Q select from.
struct CCFontColorData
{
    signed char chKeyQ, chKeyP, chKeyI;  // -1 = no key
    signed char chFont, chFontLtr;       // -1 = none
    signed char chColor;                 // -1 = none
    BYTE bFlagB, bFlagI, bFlagU;
};

// The state machine that recognises a control sequence of a Zarnegar document, byte by byte.
class CCZarFSM
{
public:
    CCZarFSM() : nState(0) {}
    // The next state of the first record with that state and byte; 0x7FFF when none.
    static int Lookup(int nState, BYTE by);
    // 0: no control sequence; 1: go on; any other value: a sequence code.
    int Feed(BYTE by);
    int nState;
};

class CCConvert
{
public:
    CCConvert();
    ~CCConvert();

    // All code outside this file converts strings through these two. nDestSize, when given,
    // is the size of lpszDest: the output is cut to fit it.
    int Convert(LPCSTR lpszSrc, LPSTR lpszDest, int nCode, int nArg, int nFlags, int nMode,
                int nDestSize = -1)
    {
        return ConvertString(lpszSrc, lpszDest, nCode, nArg, nFlags, nMode, nDestSize);
    }
    // FALSE when the file cannot be made or a write or its close fails (a full disk), with the
    // Windows error set; what was written stays.
    BOOL ConvertToFile(LPCSTR lpszSrc, LPCSTR lpszDestFile, int nCode, int nArg, int nFlags)
    {
        return ConvertStringToFile(lpszSrc, lpszDestFile, nCode, nArg, nFlags);
    }

    int ConvertString(LPCSTR lpszSrc, LPSTR lpszDest, int nCode, int nArg, int nFlags, int nMode,
                      int nDestSize = -1);
    BOOL ConvertStringToFile(LPCSTR lpszSrc, LPCSTR lpszDestFile, int nCode, int nArg, int nFlags);
    static void ReverseString(char* lpsz);

    // A whole file into another (ccconvfile.cpp): 1 on success; 0 when a file cannot be opened,
    // memory runs out, a read comes short or a document converter fails (what was written stays).
    int ConvertFile(LPCSTR lpszSrc, LPCSTR lpszDest, int nCode, int bReverseLines, int nParagOpt,
                    int nArg, int nFlags, int bZarnegar, int bAnnotations, CProgressCtrl* pProgress);
    // The same conversion (lines not reversed) into *pOut instead of a file: 1 on success, 0 as
    // ConvertFile with what was converted in *pOut; -1, nothing done, for a plain copy (56) and
    // the document converters (46-50, 52, 55), which write only files.
    int ConvertFileToMemory(LPCSTR lpszSrc, std::string* pOut, int nCode, int nArg, int nFlags,
                            int bZarnegar, int bAnnotations);

    // Zarnegar input. The header reader takes the file after the signature and gives the offset
    // of the text. The tag writer gives 0 when no control sequence starts at p, else the bytes
    // to skip (302: up to the next byte 14) with the tag text in out; nAvail, when not -1, is
    // the count of input bytes from p on (bytes past them read as 0).
    int ReadZarnegarHeader(CFile* pFile);
    int WriteZarnegarTag(BYTE* p, char* out, int* pFlags, int bTags, int nAvail = -1);

    // The word dictionary (index and record files): see ccwords.cpp. nOutSize, when given, is
    // the size of lpszOut; the output is cut at a word that does not fit and is terminated.
    // -1 when the list cannot be allocated or the log file cannot be created or written whole
    // (the Windows error set).
    int ConvertWords(LPCSTR lpszText, LPSTR lpszOut, CFile* pRecords, CFile* pIndex, float fScale,
                     LPCSTR lpszLogFile, int nOutSize = -1);
    // Writes "NotFound.txt" in the current folder. FALSE when a file cannot be opened, a buffer
    // cannot be allocated, the input reads short or a write fails (the Windows error set); what
    // was written stays.
    BOOL ConvertWordsFile(CFile* pIn, CFile* pOut, LPCSTR lpszRecordFile, LPCSTR lpszIndexFile,
                          float fScale, CProgressCtrl* pProgress);

    int ConvertChar(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                    BYTE next3, char* out, int nCode, int* pFlags, int nArg);

    int bNoteRef;
    int bInNote;
    int bCloseAlign;
    int bNoteRefOpen;
    int bNoteEnd;
    int bZarInput;
    int bAlignOpen;
    int bZarMode;
    int bNoteStart;
    int bSymbolFont;
    char achOut[1000];
    CCZarFontData oZarFontScratch;
    CArray<CCFontColorData, const CCFontColorData&> oaFontColor;
    CArray<CCZarFontData, const CCZarFontData&> oaZarFont;
    CArray<CCPrnFntClrData, const CCPrnFntClrData&> oaPrnFntClr;
    char achTaggedFonts[200];
    int dnNoteRefPos[20];
    int anNoteCounter[10];
    int nNoteRefCount;
    int nZarFont;
    int nLastIArg;
    char* lpszTempFile;

private:
    void ChangeZarFont(int nFont, char* out, int* pFlags, int bTags);
    int ZarFontSequence(CCZarFSM& ocFSM, BYTE bySecond, BYTE byThird, char* out, int* pFlags,
                        int bTags);
    struct CODESTATE;
    int FormatCode(const BYTE* p, int nLen, int nCode, int* pFlags, CODESTATE& st);
    int ConvertAt(const BYTE* pStart, const BYTE* p, int nCode, int* pFlags, int nArg, BOOL bPrint,
                  int nMode);
    const BYTE* PassOn(const BYTE* p, int n, BOOL bFlagsChanged);
    int ConvertPlainRun(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, int nCode,
                        int* pFlags, int* pnOut);
    CCConvert(const CCConvert&);
    CCConvert& operator=(const CCConvert&);
};

// The library's one converter object, alive from static start-up to process exit.
extern CCConvert g_Convert;

// The 400-byte header of an "MLS 2.00" document.
const int MLS_HEADER_SIZE = 400;
void MakeMlsHeader(char achHeader[MLS_HEADER_SIZE]);

// Length of the one-letter format code at p (a backslash and a code letter), 0 when p holds
// none. Escaped arguments (a backslash and three digits) count four bytes; the length never
// reaches past the terminating zero.
int FormatCodeLength(const BYTE* p);

// Code 52: display conversion.
extern int bPrevJoins;    // the letter converted last joins the next one
extern int nQuoteCount;   // quotation marks converted in this process
int ConvertDoc52Core(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE* out, int* pnArg,
                     int* pnFlags);
// nDestSize as in CCConvert::Convert. The output is never longer than the source.
char* ConvertDoc52String(const char* src, char* dest, int* pnArg, int* pnFlags,
                         int nDestSize = -1);
// FALSE on a read error or an index the paragraph-indexed layout cannot hold; what was
// written stays.
BOOL ConvertDoc52File(FILE* in, FILE* out, int* pnArg, int* pnFlags, int* pnParagOpt,
                      CProgressCtrl* pProgress);
int CountDoc52Paragraphs(FILE* in);
int CountDoc50Paragraphs(FILE* in);

// Blocks of the file converters: the bytes from the stream's position to its end, and the next
// block read after nKept kept bytes (at most nBlock in all), NUL-terminated; its length, or -1
// on a short read.
long StreamLengthFromHere(FILE* in);
int ReadConvBlock(FILE* in, BYTE* pBlock, int nKept, int nBlock, long* plLeft);

// Code 55 on files: with *pbZarnegar set a Zarnegar document (the fixed header, the text as
// line records, the trailer), else plain text that starts with "/Far/". FALSE on a read or
// write error or no memory; what was written stays.
const int ZAR_TEMPLATE_SIZE = 5962;
BOOL ConvertDoc55File(FILE* in, FILE* out, int* pbZarnegar, CProgressCtrl* pProgress);

// The word dictionary. Bytes written to out (not terminated); nOutSize and nNotFoundSize bound
// out and the NUL-terminated not-found list (-1 = unbounded); pnFont carries the current font
// from one call to the next (NULL: none is current at the start).
int ConvertWordsCore(CFile* pRecords, CFile* pIndex, float fScale, const char* text, char* out,
                     char* lpszNotFound, int nOutSize = -1, int nNotFoundSize = -1,
                     int* pnFont = NULL);
int FindDictWord(const char* word, CFile* pIndex, int nRecords);
BYTE GetWordMarkGlyph(BYTE nKind);

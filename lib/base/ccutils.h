// ccutils.h - the library's free functions: string copies and the Windows version, drawing and
// placement, text searches, command line, clipboard, dates and network.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccrect.h"

// ---- string copies and Windows version ----------------------------------------------------
// Copies are made with new[]; their owner deletes them with delete[].
char* DupString(LPCSTR lpsz);
char* DupStringN(LPCSTR lpsz, UINT n);   // n = 0 or n >= length: the whole string
int   GetWindowsVersion();               // cached once a known code is found

// ---- drawing -----------------------------------------------------------------------------
// Frames draw on the rectangle's right and bottom coordinates.
void Draw3dFrame(CDC* pDC, const CCRect& rc, CCColor clrTopLeft, CCColor clrBottomRight);
void Draw3dFrame(CDC* pDC, const RECT& rc, CCColor clrTopLeft, CCColor clrBottomRight);
// Both move the caller's right and bottom edges in by one pixel.
void DrawSunkenFrame(CDC* pDC, CCRect& rc);
void DrawRaisedFrame(CDC* pDC, CCRect& rc);
void FillRectWithBkColor(CDC* pDC, CCRect rc);
void FillRectWithBkColor(CDC* pDC, int l, int t, int r, int b);
// The background colour stays set after the call.
void FillRectWithColor(CDC* pDC, CCRect rc, CCColor clr);
void FillRectWithColor(CDC* pDC, int l, int t, int r, int b, CCColor clr);
void FillDownTriangle(CDC* pDC, int x, int y, int nWidth, int nHeight, CCColor clr);
void FillDownTriangle(CDC* pDC, const CCRect& rc, CCColor clr);

// ---- placement ---------------------------------------------------------------------------
CCRect CenterRectOnScreen(short nWidth, short nHeight, CWnd* pWnd);
CCRect CenterRectInRect(CCRect rcOuter, CCRect rcInner);
CCRect CenterRectInRgn(const CRgn& rgn, CCRect rcInner);
CCRect KeepRectOnScreen(CCRect& rc);
void   FitWindowToScreen(CWnd* pWnd, int nFlag);   // non-zero: caption and frame off the screen
bool   RectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2);
int    GetDisplayColorCount();

// ---- text searches -------------------------------------------------------------------------
char*       ReplaceCharWithString(LPCSTR lpszSource, char ch, LPCSTR lpszReplace);
int         FindCharIndex(LPCSTR lpsz, char ch, int nStart);
const char* FindByte(const char* p, BYTE by, int n);       // past the n bytes when absent
const char* FindInBuffer(const char* pBuf, LPCSTR lpszPattern, int n);
const char* FindInBufferN(const char* pBuf, const char* pPattern, int n, int m);
int         MatchWildcard(LPCSTR lpszText, LPCSTR lpszPattern, BOOL bExact, const BYTE* pTable);
int         ReturnArg(int n);

// ---- command line and system ------------------------------------------------------------
// Values are new[] copies the caller deletes; apValues holds one pointer per letter.
int   ParseSwitches(char** apValues, LPCSTR lpszLetters, BOOL bCaseSensitive);
char* FindDriveByLabel(LPCSTR lpszLabel);   // a new string ("" when none); the caller deletes it

// ---- clipboard and library text ------------------------------------------------------------
bool  CopyTextToClipboard(CWnd* pWnd, LPCSTR lpszText);
bool  PasteTextFromClipboard(CWnd* pWnd, char** ppszResult, int nMax, int nMode, BOOL bRaw);
char* LibTextToStandard(char* lpszSource, char* lpszOutput);
char* LibTextToMarkup(char* lpszSource, char* lpszOutput);
// Wide text in Arabic script as the font encoding's glyphs (code page 1256, code 1, code 52), in
// reading order, or with nShownFont >= 0 as a left-to-right line shows it: the glyph at the left
// first, and without the glyphs that take no room in that font and are no marks (a non-joiner's,
// once it has chosen its neighbours' forms), to which a line drawn through the system would give
// a width. A letter code page 1256 lacks is drawn from its best fit (the Persian yeh from the
// yeh), a Persian digit from its digit. FALSE when the glyphs do not fit cbOut.
BOOL  WideToGlyphs(const WCHAR* pwsz, int cch, char* pszOut, int cbOut, short nShownFont = -1, int nLang = 0);

// ---- dates ---------------------------------------------------------------------------------
// In: a Gregorian date; out: the Persian solar date. Returns a weekday number, or -1 (and
// changes nothing) for a month outside 1-12.
int GregorianToPersian(int* pnYear, int* pnMonth, int* pnDay);

// ---- network and shell ----------------------------------------------------------------------
void      HttpGetText(LPCSTR lpszUrl, char* pBuf, int n);
void      HttpTouch(LPCSTR lpszUrl);
int       GetRelationCount(LPCSTR lpszBase, LPCSTR lpszText, long lNumber);
HINSTANCE SendMailTo(LPCSTR lpszAddress, LPCSTR lpszSubject);
HRESULT   NavigateToUrl(LPCSTR lpszUrl);

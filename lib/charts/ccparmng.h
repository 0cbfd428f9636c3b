// ccparmng.h - CCParaManager: lays out and draws one paragraph of the print markup at a time,
// in tenths of a millimetre, with the printer fonts and colours; the page manager asks it for
// paragraphs, heights and page cuts, and poem blocks span several of its paragraphs.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccclrmng.h"
#include "ccpfnmng.h"
#include "ccstream.h"
#include "ccstrtch.h"
#include "cctokenz.h"

class CCPageManager;

struct CCParaFormat
{
    BYTE bBoxSet;
    BYTE byTextColor;     // colour number
    BYTE byShading;       // 10-50 percent grey, other values none
    CCFontKey osFont;
    int  nAlign;          // 0 left, 1 right, 2 centred, 3 justified
    int  anBox[4];        // left, top, right, bottom
    int  nDirection;      // 0 left to right, 1 right to left
    int  nLineHeight;     // before the font scale
    int  nIndent;         // first line
    int  nTextWidth;
    char achImage[256];   // empty for a text paragraph
};

// The column a paragraph was laid out in; a frame width of -1 means there is no record.
struct CCParaInf
{
    int nPos;
    int nMesraNo;         // hemistich number in a poem block, 0 for an ordinary paragraph
    int nFrameWidth;
};

struct CCParaMargin
{
    int   nLine;
    char* lpszText;       // owned by the note array
};

enum { LT_FIRST = 0, LT_LAST = 1, LT_MIDDLE = 2, LT_ONLY = 3 };

// One line of the laid-out paragraph.
struct CCParaLine
{
    int nBreakPos;        // stream position where the line ends
    int nSpace;           // width left unused at the break
    int oeLineType;
};

// Break kinds: bit 1 hard break, 2 paragraph end, 4 text end, 8 PB, 16 PE.
enum { BK_FULL = 0, BK_LINEFEED = 1, BK_PARAEND = 3, BK_TEXTEND = 7, BK_POEMBEGIN = 11, BK_POEMEND = 19 };

struct CCParaClip
{
    int nLine;
    int nClipped;
};

class CCParaManager
{
public:
    enum { MAX_LINES = 1000, ALL_LINES = 65535 };

    // The layout of the last paragraph, as GetLineCount copies it.
    struct CCLayout
    {
        CCParaLine aLines[MAX_LINES];
        int  nLineCount;
        int  nParaStart;
        SIZE osSize;
    };

    CCParaManager();
    ~CCParaManager();

    void Init(CDC* pDC, CCStream* pStream, int nBottom, int nLeft, int nRight, int nTop, int nPageWidth,
              int nPageHeight, CCPageManager* pPageManager);
    void Reset();
    void ReadParagraphFormat();
    SIZE BreakParagraph(int nWidth);
    int  BreakLine(int nWidth, int* pRemain, int* pCarry, int nLineNo);
    void ApplyFontCommand(const CCFormatParam& osParam);
    void ApplyColorCommand(int nCode, int n);
    void ClearMarginNotes();
    void GetDefPara(CCParaFormat* pOut) const { *pOut = m_osDefPara; }
    void SetDefPara(const CCParaFormat& osFormat) { m_osDefPara = osFormat; }
    void GetCurPara(CCParaFormat* pOut) const { *pOut = m_osCurPara; }
    void SetFontScale(int nPercent) { m_oFonts.SetDefaultScale(nPercent); }
    SIZE MeasureImage(const char* lpszName);

    // Drawing.
    CRect* DrawParagraph(int x, int y, int nFirst, int nLast, BOOL bRelayout, int nWidth);
    BOOL   DrawLine(int x, int y, int nBreakPos, int nLineNo);
    BOOL   DrawChar(int* px, int* py, BYTE c);
    void   DrawLeader(BYTE c, int x1, int x2, int y);
    BOOL   ReplayTo(int nEndPos);
    void   ShadeParagraph(CRect r);
    void   DrawMarginNote(int y, const char* lpszText);
    void   DrawGridMark(int nKind, int x, int y);
    CRect  DrawImage(const char* lpszName, int x, int y, int nFirst, int nLast, BOOL bFit);
    void   DrawBox(CRect r);
    BOOL   IsInBox(int x, int y) const;

    // Page-level operations and poem blocks.
    SIZE   LayoutParagraph();
    short  GetBreakKind() const { return m_nLastKind; }
    CCParaInf* GetParaInf() { return m_osParaInf.nFrameWidth == -1 ? NULL : &m_osParaInf; }
    int    GetParaPos() const { return m_osParaInf.nPos; }
    BOOL   SetParaInf(int n, int nWidth);
    int    GetLinesHeight(int nFirst, int nLast, BOOL bPaginating);
    CCParaClip GetParaClip(int nHeight);
    int    HeightToLines(int nHeight);
    void   GetLineCount(CCLayout* pOut) const;
    CRect* DrawLines(int n, int x, int y, int nWidth, int nFirst, int nLast, BOOL bRelayout);
    int    PeekParagraphKind();

    // For readers of the layout (tests and the page manager's image split).
    int  GetLines() const { return m_nLineCount; }
    const CCParaLine& GetLine(int i) const { return m_aLines[i]; }
    int  GetNoteCount() const { return (int)m_aNotes.GetSize(); }
    const CCParaMargin& GetNote(int i) const { return m_aNotes[i]; }
    CCPrintFontManager& Fonts() { return m_oFonts; }
    CCColorManager& Colors() { return m_oColors; }
    BOOL IsImage() const { return m_osCurPara.achImage[0] != 0; }

private:
    double ScaledLineHeight() const;
    BOOL   JobImageFlag() const;
    void   PageCommand(const CCFormatParam& osParam, BOOL bMeasuring);

    BYTE m_bPoemEndPending;
    CArray<CCParaMargin, const CCParaMargin&> m_aNotes;
    CCStretchStore m_oStretch;
    CCColorManager m_oColors;
    CCParaInf m_osParaInf;
    CCPrintFontManager m_oFonts;
    int  m_nInPoemBlock;
    int  m_nBottom, m_nLeft, m_nRight, m_nTop;
    CCParaFormat m_osDefPara;
    CCParaFormat m_osCurPara;
    CCParaManager* m_pNoteManager;
    CCParaLine m_aLines[MAX_LINES];
    int  m_nLineCount;
    int  m_nParaStart;            // -1 until a paragraph is laid out
    SIZE m_osParaSize;
    CCPageManager* m_pPageManager;
    int  m_nPoemPass;
    CCMarkupTokenizer m_oTokenizer;
    CCStream* m_pStream;
    CDC* m_pDC;
    CRect m_rDrawn;
    int  m_nPageWidth, m_nPageHeight;
    int  m_nPoemStart, m_nMesraCount, m_nMesraTotal, m_nNarrowest;
    float m_fImageScale;
    short m_nLastKind;
};

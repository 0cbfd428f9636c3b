// ccvline.h - what the layout makes of a paragraph: placed characters, lines and paragraph
// records, and the sensitive rectangles the drawing registers.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

struct CCCharInfo {
    BYTE  bFlags;     // 1, 2, 0x10: a mark image of that kind stands before; 8: a gap entry
    BYTE  chErab1;    // first non-spacing code after the character, 0 if none
    BYTE  chErab2;
    BYTE  chCode;
    short nX;         // advance at which the character starts; the end entry's is the width
    short nStretch;   // -1 not a stretch point, else the justification pixels it takes
    int   nOffset;    // byte offset of the character's first token in the paragraph
};

enum {
    CHF_MARK1 = 0x01, CHF_MARK2 = 0x02, CHF_GAP = 0x08, CHF_MARK16 = 0x10,
};

class CCLineInfo {
public:
    CCLineInfo() : pCharInfo(NULL), nEndOffset(0), nAscent(0), nDescent(0), nHeight(0),
                   nCharCount(0), nLineNo(0), nTop(0), nParagNo(0) {}
    CCLineInfo(int nParag, int nLine)
        : pCharInfo(NULL), nEndOffset(0), nAscent(0), nDescent(0), nHeight(0), nCharCount(0),
          nLineNo(nLine), nTop(0), nParagNo(nParag) {}
    virtual ~CCLineInfo() {}

    void Clear()
    {
        pCharInfo = NULL;
        nEndOffset = nAscent = nDescent = nHeight = nCharCount = 0;
    }
    // This line comes after the other in the text.
    BOOL IsAfter(const CCLineInfo& other) const
    {
        return other.nParagNo < nParagNo
            || (other.nParagNo == nParagNo && other.nLineNo < nLineNo);
    }

    CCCharInfo* pCharInfo;   // nCharCount + 1 entries, owned by the layout cache
    int nEndOffset;          // where the next line starts in the paragraph text
    int nAscent;
    int nDescent;
    int nHeight;
    int nCharCount;
    int nLineNo;
    int nTop;                // from the top of the paragraph's first line
    int nParagNo;
};

class CCParagInfo {
public:
    CCParagInfo() { Reset(); }
    virtual ~CCParagInfo() {}
    void Reset() { nLeftMargin = nRightMargin = nHeight = 0; nParagNo = -1; nLanguage = 0; }

    int nLeftMargin;
    int nRightMargin;
    int nHeight;
    int nParagNo;
    int nLanguage;
};

enum { SENSE_LINK = 0, SENSE_ICON = 1, SENSE_MARK2 = 2, SENSE_MARK16 = 3, SENSE_NONE = 4 };

struct CCRectSense {
    CCRectSense() : nKind(SENSE_NONE), rc(0, 0, 0, 0), nId(0) {}
    CCRectSense(int nK, const CRect& r, int nI) : nKind(nK), rc(r), nId(nI) {}
    int   nKind;
    CRect rc;       // text-area coordinates
    int   nId;
};

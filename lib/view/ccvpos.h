// ccvpos.h - a place in a view's text, in several coordinates at once, and the records that
// hold places: the caret, anchors and marks, highlights.
#pragma once
#include <afxwin.h>
#include "cccolor.h"

class CCVPos {
public:
    CCVPos() : nParagAddr(-1), nAbsChNo(-1), nChNo(-1), nLineNo(-1), nParagNo(-1) {}
    CCVPos(int nParag, int nAbsCh)
        : nParagAddr(-1), nAbsChNo(nAbsCh), nChNo(-1), nLineNo(-1), nParagNo(nParag) {}
    CCVPos(int nParag, int nLine, int nCh)
        : nParagAddr(-1), nAbsChNo(-1), nChNo(nCh), nLineNo(nLine), nParagNo(nParag) {}
    CCVPos(int nParag, int nLine, int nCh, int nAbsCh)
        : nParagAddr(-1), nAbsChNo(nAbsCh), nChNo(nCh), nLineNo(nLine), nParagNo(nParag) {}
    CCVPos(const CCVPos& other) = default;
    CCVPos& operator=(const CCVPos& other) = default;
    virtual ~CCVPos() {}

    void Reset() { nParagAddr = nAbsChNo = nChNo = nLineNo = nParagNo = -1; }
    BOOL IsValid() const
    {
        return nParagNo >= 0 && (nLineNo >= 0 || nChNo >= 0 || nAbsChNo >= 0);
    }

    // Ordered by paragraph, then by character in the paragraph.
    bool operator<(const CCVPos& o) const
    {
        return nParagNo < o.nParagNo || (nParagNo == o.nParagNo && nAbsChNo < o.nAbsChNo);
    }
    bool operator>(const CCVPos& o) const { return o < *this; }
    bool operator<=(const CCVPos& o) const { return !(o < *this); }
    bool operator>=(const CCVPos& o) const { return !(*this < o); }
    bool operator==(const CCVPos& o) const
    {
        return nParagNo == o.nParagNo && nAbsChNo == o.nAbsChNo;
    }
    bool operator!=(const CCVPos& o) const { return !(*this == o); }

    int nParagAddr;   // byte offset in the paragraph text, codes counted
    int nAbsChNo;     // character in the paragraph
    int nChNo;        // character in the line
    int nLineNo;      // line in the paragraph
    int nParagNo;
};

class CCViewCaret : public CCVPos {
public:
    CCViewCaret() : nHeight(0), ptCaret(0, 0) {}
    // The byte offset is not taken: the view finds it again when it places the caret.
    CCViewCaret(const CCVPos& pos) : CCVPos(pos.nParagNo, pos.nLineNo, pos.nChNo, pos.nAbsChNo),
                                     nHeight(0), ptCaret(0, 0) {}
    CCViewCaret(const CCViewCaret& other) = default;
    CCViewCaret& operator=(const CCViewCaret& other) = default;

    int    nHeight;
    CPoint ptCaret;   // in the text area
};

class CCVPosId : public CCVPos {
public:
    CCVPosId() : nId(0) {}
    CCVPosId(const CCVPos& pos, int nIdent) : CCVPos(pos), nId(nIdent) {}
    int nId;
};

class CCHilit {
public:
    CCHilit() : clrHilit(clrBlack), nId(0) {}
    CCHilit(const CCVPos& from, const CCVPos& to, CCColor clr, int nIdent)
        : posTo(to), posFrom(from), clrHilit(clr), nId(nIdent) {}
    virtual ~CCHilit() {}

    BOOL Contains(const CCVPos& p) const { return posFrom <= p && p < posTo; }

    CCVPos  posTo;     // exclusive
    CCVPos  posFrom;   // inclusive
    CCColor clrHilit;
    int     nId;
};

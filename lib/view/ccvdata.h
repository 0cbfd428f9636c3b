// ccvdata.h - what a view computes and what its user adds: the layout cache of lines and
// paragraphs, anchors, three lists of marks, highlights and the sensitive rectangles of the
// visible page. Positions in the mark and highlight lists carry absolute paragraph numbers;
// every position taken from the view or given back to it is relative to the source's base.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccvpos.h"
#include "ccvline.h"
#include "ccfsm.h"

#include <map>
#include <string>

class CCParagraph;
class CCFontManager;

// Kinds as bits, for the annotation file and for recomputing positions.
enum { ANN_MARK1 = 0x01, ANN_MARK2 = 0x02, ANN_HILIT = 0x04, ANN_MARK16 = 0x10 };

typedef CArray<CCVPosId, const CCVPosId&> CCVPosIdArray;
typedef CArray<CCHilit, const CCHilit&> CCHilitArray;

class CCVDataManager {
public:
    CCVDataManager();
    virtual CCLineInfo& GetLineInfo(int i) { return arLineInfo[i]; }
    virtual ~CCVDataManager();

    void SetSource(CCParagraph* pParagSource) { pSource = pParagSource; }
    CCParagraph* GetSource() const { return pSource; }

    // Layout cache.
    int  AddLineInfo(CCLineInfo* pLine);
    int  AddParagInfo(const CCParagInfo& info);
    void ClearLayout();
    // The text a paragraph was laid out from, kept with its lines so that drawing them reads
    // the source no more (NULL for a paragraph not laid out).
    void KeepParagText(int nParag, const char* pText) { mapParagText[nParag] = pText; }
    const char* GetParagText(int nParag) const
    {
        auto it = mapParagText.find(nParag);
        return it == mapParagText.end() ? NULL : it->second.c_str();
    }
    int  GetLineCount() const { return (int)arLineInfo.GetSize(); }
    int  FirstLineOf(int nParag) const;   // the first cached line at or after the paragraph
    int  FindLine(int nParag, int nLine) const;
    int  FindLine(const CCLineInfo& key) const { return FindLine(key.nParagNo, key.nLineNo); }
    int  FindLine(const CCViewCaret& key) const { return FindLine(key.nParagNo, key.nLineNo); }
    int  FindParagLine(int nParag, BOOL bFirst) const;
    int  GetParagLineCount(int nParag) const;
    int  FindParagInfo(const CCVPos& pos) const;
    int  GetParagInfoCount() const { return (int)arParagInfo.GetSize(); }
    const CCParagInfo& GetParagInfo(int i) const { return arParagInfo[i]; }
    // Without a record of the paragraph: language 0 and margins 0.
    int  GetParagLanguage(const CCVPos& pos) const;
    int  GetParagLeftMargin(const CCVPos& pos) const;
    int  GetParagRightMargin(const CCVPos& pos) const;
    void AbsToLinePos(CCVPos* p) const;
    void LineToAbsPos(CCVPos* p) const;
    int  GetWordIndex(const CCVPos* p) const;
    CCVPos GetWordPos(int nParag, int nWord) const;

    // Anchors of code x, in the order the layout met them.
    void AddAnchor(const CCVPos& pos, int nId) { arAnchor.Add(CCVPosId(pos, nId)); }
    BOOL FindAnchor(int nParag, int nId, CCVPos* p) const;

    // Marks of kinds 1, 16 and 2.
    BOOL AddMark1(const CCViewCaret& caret, int nId) { return AddMark(arMark1, caret, nId); }
    BOOL AddMark16(const CCViewCaret& caret, int nId) { return AddMark(arMark16, caret, nId); }
    BOOL AddMark2(const CCViewCaret& caret, int nId) { return AddMark(arMark2, caret, nId); }
    BOOL InsertMark1(const CCVPos& pos, int nId) { return InsertMark(arMark1, pos, nId); }
    BOOL InsertMark16(const CCVPos& pos, int nId) { return InsertMark(arMark16, pos, nId); }
    BOOL InsertMark2(const CCVPos& pos, int nId) { return InsertMark(arMark2, pos, nId); }
    int  FindMark1(const CCVPos& pos) const { return FindMark(arMark1, pos); }
    int  FindMark16(const CCVPos& pos) const { return FindMark(arMark16, pos); }
    int  FindMark2(const CCVPos& pos) const { return FindMark(arMark2, pos); }
    BOOL StepMark1(int* pnId, CCViewCaret* pCaret, BOOL bNext) { return StepMark(arMark1, pnId, pCaret, bNext); }
    BOOL StepMark16(int* pnId, CCViewCaret* pCaret, BOOL bNext) { return StepMark(arMark16, pnId, pCaret, bNext); }
    BOOL StepMark2(int* pnId, CCViewCaret* pCaret, BOOL bNext) { return StepMark(arMark2, pnId, pCaret, bNext); }
    BOOL GetMark16Pos(int nId, CCViewCaret* pCaret) const { return GetMarkPos(arMark16, nId, pCaret); }
    BOOL GetMark2Pos(int nId, CCViewCaret* pCaret) const { return GetMarkPos(arMark2, nId, pCaret); }
    int  RemoveMark1At(const CCViewCaret& caret) { return RemoveMarkAt(arMark1, caret); }
    int  RemoveMark2At(const CCViewCaret& caret) { return RemoveMarkAt(arMark2, caret); }
    BOOL RemoveMark16(int nId) { return RemoveMarkId(arMark16, nId); }
    BOOL RemoveMark2(int nId) { return RemoveMarkId(arMark2, nId); }
    // The list of one kind (ANN_MARK1, ANN_MARK2 or ANN_MARK16).
    CCVPosIdArray& GetMarks(int nKind);

    // Highlights.
    void AddHilit(CCVPos from, CCVPos to, CCColor clr, int nId);
    BOOL StepHilit(int* pnId, CCColor clr, CCViewCaret* pCaret, BOOL bNext);
    BOOL GetHilitPos(int nId, CCViewCaret* pCaret) const;
    BOOL GetHilitColorAt(const CCVPos& pos, CCColor* p) const;
    // Writes at most nMax colours (all of them when nMax is -1; the caller then holds one per
    // highlight) and returns how many highlights contain the position.
    int  GetHilitColorsAt(const CCVPos& pos, CCColor* a, int nMax = -1) const;
    BOOL RemoveHilitsAt(const CCVPos& pos);
    BOOL RemoveHilit(int nId);
    void RemoveHilitsByColor(CCColor clr);
    void ReplaceHilitColor(CCColor clrOld, CCColor clrNew);
    static BOOL IsInRange(const CCVPos& p, const CCVPos& from, const CCVPos& to)
    {
        return from <= p && p < to;
    }
    CCHilitArray& GetHilits() { return arHilit; }

    // Sensitive rectangles of the page on show.
    void AddRectSense(const CCRectSense& rs) { arRectSense.Add(rs); }
    void ClearRectSense() { arRectSense.RemoveAll(); }
    int  GetRectSenseCount() const { return (int)arRectSense.GetSize(); }
    BOOL HitTestSense(int x, int y, int* pnKind, int* pnId) const;

    // The part of paragraph nParag between two positions, with CR LF at line breaks; never
    // more than nSize bytes with the NUL. Returns the bytes written without the NUL.
    int GetText(int nParag, char* pBuf, int nSize, CCParagraph* pParagSource, CCVPos from,
                CCVPos to, BOOL bWithNonSpacing, BOOL bWithCodes);
    static BOOL IsBreakToken(int nId);
    void SetFontManager(CCFontManager* pManager) { pFontManager = pManager; }

    // The annotation file: eight id counters, then records {key, kind, body}. FALSE when the
    // file cannot be opened or written; the lists are then as they were.
    BOOL SaveAnnotations(DWORD* pHeader, WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bAppend);
    BOOL LoadAnnotations(DWORD* pHeader, WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bMerge);

protected:
    CCVPos ToAbs(CCVPos pos) const;
    CCVPos ToRel(CCVPos pos) const;
    BOOL AddMark(CCVPosIdArray& ar, const CCViewCaret& caret, int nId);
    BOOL InsertMark(CCVPosIdArray& ar, const CCVPos& pos, int nId);
    int  FindMark(const CCVPosIdArray& ar, const CCVPos& pos) const;
    BOOL StepMark(CCVPosIdArray& ar, int* pnId, CCViewCaret* pCaret, BOOL bNext);
    BOOL GetMarkPos(const CCVPosIdArray& ar, int nId, CCViewCaret* pCaret) const;
    int  RemoveMarkAt(CCVPosIdArray& ar, const CCViewCaret& caret);
    BOOL RemoveMarkId(CCVPosIdArray& ar, int nId);
    void MoveCaretTo(CCViewCaret* pCaret, const CCVPos& pos) const;

    CCVPosIdArray                        arMark1;
    CCVPosIdArray                        arAnchor;
    CCVPosIdArray                        arMark16;
    CCVPosIdArray                        arMark2;
    CCHilitArray                         arHilit;
    CArray<CCParagInfo, const CCParagInfo&> arParagInfo;
    std::map<int, std::string> mapParagText;
    CArray<CCLineInfo, const CCLineInfo&>   arLineInfo;
    CArray<CCRectSense, const CCRectSense&> arRectSense;
    CCParagraph*                         pSource;
    CCFSM                                fsm;
    CCFontManager*                       pFontManager;
};

// cctabviw.h - the text-view form item. While its page is hidden it keeps everything a user or
// a caller can see or change in a view (format state, tables, marks, highlights, first line,
// selection, caret, flags, images, cursors, id counters); the view it borrows takes all of it on
// attach and writes it back on detach. The first line and the selection persist in the profile.
// The operations named as the view's act on the view while one is held and on the kept state
// otherwise (cctabvop.cpp).
#pragma once
#include "cctabitm.h"
#include "ccvitem.h"

class CCImage;
class CCItemBank;
class CCListParag;
class CCRgn;
class CCSuperList;
class CCTabScrollBar;
class CCView;

// What CopyFrom takes from the other item, one flag per part of the state.
struct CCViewCopyFlags {
    explicit CCViewCopyFlags(BYTE bAll = TRUE)
        : bCurSense(bAll), bCaretEnabled(bAll), bSelectEnabled(bAll), bBorder(bAll), bState(bAll),
          bInfo(bAll), bMark1Id(bAll), bHilitId(bAll), bMark2Id(bAll), bMark16Id(bAll),
          bSelEnd(bAll), bSelStart(bAll), bMarks1(bAll), bMarks16(bAll), bMarks2(bAll),
          bHilits(bAll), bFirstLine(bAll), bCaret(bAll) {}
    BYTE bCurSense;
    BYTE bCaretEnabled;
    BYTE bSelectEnabled;
    BYTE bBorder;
    BYTE bState;
    BYTE bInfo;
    BYTE bMark1Id;
    BYTE bHilitId;
    BYTE bMark2Id;
    BYTE bMark16Id;
    BYTE bSelEnd;
    BYTE bSelStart;
    BYTE bMarks1;
    BYTE bMarks16;
    BYTE bMarks2;
    BYTE bHilits;
    BYTE bFirstLine;   // first line and caret only when both sources have the same base
    BYTE bCaret;
};

class CCTabView : public CCTabItem, public CCViewItemData {
public:
    enum { kKind = 16 };

    CCTabView(CCItemBank* pBank, CCRect rect, LPCSTR lpszName, CCParagraph* pSource,
              CCTabScrollBar* pScrollBar, int nBorder, int nId, short nKey);
    // Over a string list: the item makes and owns a list source over it.
    CCTabView(CCItemBank* pBank, CCRect rect, LPCSTR lpszName, CCSuperList* pList,
              CCTabScrollBar* pScrollBar, int nBorder, int nId);
    ~CCTabView() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override;
    int  GetKind() override { return kKind; }
    virtual void SetUserValue(int) {}

    // ---- state (cctabviw.cpp) ----
    void LoadState();
    void SaveState();
    void CopyFrom(const CCTabView* pOther, CCViewCopyFlags flags);
    void CopyFrom(const CCTabView* pOther) { CopyFrom(pOther, cfCopy); }
    void SetCopyFlags(CCViewCopyFlags flags) { cfCopy = flags; }
    BOOL LoadAnnotations(WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bMerge);
    BOOL SaveAnnotations(WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bAppend);
    BOOL LoadItemAnnotations(LPCSTR lpszFile, WORD wKinds, BOOL bMerge)
    {
        return LoadAnnotations(nDocKey, lpszFile, wKinds, bMerge);
    }
    BOOL SaveItemAnnotations(LPCSTR lpszFile, WORD wKinds, BOOL bAppend)
    {
        return SaveAnnotations(nDocKey, lpszFile, wKinds, bAppend);
    }
    BOOL AddInformItem(CCTabItem* pItem);
    BOOL AddInformWnd(CWnd* pTarget);
    void Inform(WORD nCode) override;
    void SetSource(CCParagraph* pNewSource, BOOL bScrollBar, BOOL bClearMarks);
    void SetListSource(CCSuperList* pNewList, BOOL bScrollBar, BOOL bClearMarks);
    CCParagraph* GetSource() const { return pSource; }
    void EnableRestore(BOOL bOn) { bRestore = (BYTE)bOn; }

    CCScrollItemData* GetScrollItem() override;
    CWnd* GetProgressWnd() override;
    CWnd* GetSenderWnd(LPARAM lParam) override { return CCTabItem::SenderWnd(lParam); }

    // The kept state, as the next attach hands it over.
    const CCLineInfo&  GetFirstLine() const { return liFirst; }
    const CCViewCaret& GetKeptCaret() const { return cvCaret; }
    void GetKeptSel(CCVPos* pStart, CCVPos* pEnd) const { *pStart = posSelStart; *pEnd = posSelEnd; }
    const CCVPosIdArray& GetKeptMarks(int nKind) const;
    const CCHilitArray&  GetKeptHilits() const { return arHilit; }
    const CCVState& GetKeptState() const { return state; }
    const CCVInfo&  GetKeptInfo() const { return info; }
    int GetNextId(int i) const { return i < 4 ? anNextId[i] : anMoreIds[i - 4]; }
    BYTE IsCaretEnabled() const { return bCaretEnabled; }
    BYTE IsSelectionEnabled() const { return bSelectEnabled; }
    int GetBorder() const { return nBorder; }

    // ---- operations (cctabvop.cpp) ----
    // Content, source and appearance.
    void Reload();
    void Relayout(BOOL bErase);
    void ReloadItemInfo();
    void ClearPageFull();
    void EnableTransition(BOOL b);
    void SetBackImage(CCImage* pImage, int x, int y, BOOL bPlainCurParag, BOOL bPlainCodes);
    void SetMark1Image(CCImage* pImage);
    void SetMark16Image(CCImage* pImage);
    void SetMark2Image(CCImage* pImage);
    void SetShapeRgn(CCRgn* pRgn);
    void SetLineOffset(int n);
    // List fill.
    void StartFillByValue(int n);
    void StartFillByChar(char ch);
    void RefreshSource();
    void SetProgress(CCTabItem* pItem);
    // Scrolling, caret and selection.
    BOOL GoToParag(int nParag, int nLine, BOOL bNoScroll);
    BOOL GoToPos(int nParag, int nCh, BOOL bNoScroll);
    BOOL GoToCaretPos(CCViewCaret* pCaret, BOOL bNoScroll);
    BOOL GoToLine(int nParag, int nLine, BOOL bNoScroll);
    BOOL GoToAnchor(int nParag, int nId, BOOL bNoScroll, int nLinesAbove);
    BOOL LineDown();
    BOOL LineUp();
    void ScrollLineDown();
    void ScrollLineUp();
    int  GetCaretParag();
    void GetCaretPos(CPoint* pPoint, int* pHeight);
    const char* GetCaretWord(BOOL bKeepNonSpacing, BOOL bKeepCodes);
    int  GetCaretWordIndex();
    int  GetAnchorCh(int nParag, int nId);
    CPoint* GetMousePos(CPoint* pOut);
    DWORD GetFocusTime();
    void EnableCaret(BOOL b);
    void EnableSelection(BOOL b);
    void EnableWordSelect(BOOL b);
    BOOL IsWordSelect();
    void SelectAll(BOOL bSelect);
    BOOL SetSel(int nParagFrom, int nChFrom, int nParagTo, int nChTo);
    BOOL GetSel(int* pParagFrom, int* pChFrom, int* pParagTo, int* pChTo);
    BOOL GetSelParags(int* pParagFrom, int* pParagTo);
    // Text extraction: keep non-spacing characters, line by line as on screen, keep codes.
    int  GetRangeText(int nParag, char* pBuf, int nSize, CCVPos from, CCVPos to,
                      BOOL bKeepNonSpacing, BOOL bByLines, BOOL bKeepCodes);
    int  GetSelText(int nParag, char* pBuf, int nSize, BOOL bKeepNonSpacing, BOOL bByLines,
                    BOOL bKeepCodes);
    BOOL BeginRangeText(CCVPos from, CCVPos to);
    BOOL BeginSelText();
    int  GetRangeTextPart(char* pBuf, int nSize, CCVPos from, CCVPos to, BOOL bKeepNonSpacing,
                          BOOL bByLines, BOOL bKeepCodes);
    int  GetSelTextPart(char* pBuf, int nSize, BOOL bKeepNonSpacing, BOOL bByLines,
                        BOOL bKeepCodes);
    BOOL FindHilitByColor(CCColor clr);
    BOOL GetHilitText(int nId, char* pBuf, int nSize, BOOL bKeepNonSpacing, BOOL bByLines,
                      BOOL bKeepCodes);
    BOOL GetNextHilitText(char* pBuf, int nSize, BOOL bKeepNonSpacing, BOOL bByLines);
    // Format state.
    void SetFigureOrigin(BOOL b);
    void SetHilitCurParag(BOOL b);
    BOOL SetAlignment(int n);
    void SetUnderline(BOOL b);
    void SetUnderlinePen(CCColor clr, int nWidth, int nStyle);
    void SetFigurePen(int nWidth, int nStyle);
    BOOL SetLanguage(int n);
    BOOL SetPoemWidth(int n);
    BOOL SetPoemColumns(int n);
    void EnableStaticLineSpace(BOOL b);
    BOOL SetDynamicLineSpace(int n);
    BOOL SetFontGroup(int nGroup, int nLang);
    BOOL SetIndent(int n);
    BOOL SelectPalette(int n);
    BOOL SetParagraphSpace(int n);
    BOOL SetHorzMargins(int nRight, int nLeft);
    BOOL SetStaticLineSpace(int n);
    BOOL SetTabLength(int n);
    BOOL SetVertMargins(int nTop, int nBottom);
    // Resource tables.
    int  AddBitmap(CCImage* pImage);
    int  AddFontColor(int nGroup, int nPalette, int nLang);
    int  AddFontGroup(int nFont1, int nFont2, int nLang);
    int  AddIcon(CCImage* pImage, CCImage* pImageAlt);
    int  AddPalette(CCColor clrText, CCColor clrBack, CCColor clrSelText, CCColor clrCurText,
                    CCColor clrCurBack, CCColor clrCurSelText, CCColor clrErabText,
                    CCColor clrSelBack, CCColor clrErabSelText, CCColor clrLink,
                    CCColor clrFigure, CCColor clrActiveLink);
    void ClearFontColors(int nLang);
    void ClearFontGroups(int nLang);
    void ClearPalettes();
    BOOL SetPaletteColors(int n, CCColor clrText, CCColor clrBack, CCColor clrSelText,
                          CCColor clrCurText, CCColor clrCurBack, CCColor clrCurSelText,
                          CCColor clrErabText, CCColor clrSelBack, CCColor clrErabSelText,
                          CCColor clrLink, CCColor clrFigure, CCColor clrActiveLink);
    // Sensitive rectangles.
    BOOL ActivateSenseAtCaret();
    int  GetCurSense();
    int  GetHitSense();
    void EnableEnterSense(BOOL b);
    void SetSense0Cursor(HCURSOR h);
    void SetSense1Cursor(HCURSOR h);
    void SetSense2Cursor(HCURSOR h);
    void SetSense3Cursor(HCURSOR h);
    // Marks of kinds 1, 16 and 2.
    int  AddMark1AtCaret();
    int  AddMark16AtCaret();
    int  AddMark2AtCaret();
    int  GetMarkAtCaret(WORD nKind);
    BOOL HasMarks1();
    BOOL GoToMark16(int nId);
    BOOL GoToMark2(int nId);
    int  NextMark1();
    int  NextMark16();
    int  NextMark2();
    int  PrevMark1();
    int  PrevMark16();
    int  PrevMark2();
    int  RemoveMark1AtCaret();
    int  RemoveMark2AtCaret();
    BOOL RemoveMark16(int nId);
    BOOL RemoveMark2(int nId);
    void RemoveAllMarks1();
    void RemoveAllMarks16();
    void RemoveAllMarks2();
    // Highlights.
    int  HilitSelection(CCColor clr);
    int  GetHilitColorsAtCaret(CCColor* pColors);
    BOOL GoToHilit(int nId);
    int  NextHilit(CCColor clr);
    int  PrevHilit(CCColor clr);
    BOOL RemoveHilit(int nId);
    void RemoveHilitsByColor(CCColor clr);
    void ReplaceHilitColor(CCColor clrOld, CCColor clrNew);
    void RemoveAllHilits();
    void RemoveHilitAtCaret();

protected:
    void Init();
    void BindScrollBar();
    void SetBarRange(BOOL bReset);
    CCView* View();
    // The kept lists live in the record the view reads; the data manager works on copies.
    void KeptToManager(WORD wKinds);
    void ManagerToKept(WORD wKinds);
    void AnnotationHeader(DWORD* pHeader) const;
    void SetIdsFromHeader(const DWORD* pHeader);

    BYTE             bRestore;
    CArray<CCInformData, CCInformData&> arListeners;
    CCColor          clrIteration;
    CCVDataManager   dm;
    CCTabScrollBar*  pScrollItem;
    CCTabItem*       pProgressItem;
    CCListParag*     pOwnSource;      // made by the list constructor, owned
    int              anMoreIds[4];    // id counters that nothing assigns; the file keeps them
    int              nDocKey;
    int              nIterIdx;
    int              nExtractParag;
    CCViewCopyFlags  cfCopy;
};

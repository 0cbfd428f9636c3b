// ccview.h - the library's read-only rich-text view: paragraphs of a source laid out into
// lines with the library's fonts, right to left or left to right, in an inner child window,
// with a scroll bar of its own, one it was given, or the one its form item borrows.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include <string>
#include <vector>
#include "ccfsm.h"
#include "ccstack.h"
#include "ccvstate.h"
#include "ccvinfo.h"
#include "ccvpos.h"
#include "ccvline.h"
#include "ccvdata.h"
#include "ccmsg.h"
#include "ccfntinf.h"

class CCParagraph;
class CCSuperList;
class CCSuperScrollBar;
class CCFontManager;
class CCImage;
class CCRgn;
class CCViewItemData;

// An inline figure met while a page is drawn (codes b, c, l, a, X, B, W).
struct CCFigureInfo {
    CCColor clrFigure;     // palette entry 7, or the colour of code X
    CCColor clrPalette7;
    int     nKind;         // 2 box, 3 ellipse, 7 line, 0 arc, 4 fill, 1 bitmap, 6 icon button
    int     nLanguage;     // x values are mirrored unless it is 2
    CPoint  ptStart;
    CPoint  ptEnd;         // second point of a line
    int     nBitmap;
    int     nIcon;
    int     nArcArg2;
    int     nFillValue;
    int     nHeight;
    int     nPenWidth;
    int     nPenStyle;
    int     nArcArg1;
    int     nArcArg3;
    int     nWidth;
    int     nId;
};

struct CCPoemState {
    CCPoemState() : bPoem(FALSE), nColumns(1), nSplitIdx(0), nColWidth(0), nHemistich(0) {}
    BYTE                     bPoem;
    int                      nColumns;     // hemistichs per row, 1 or 2
    int                      nSplitIdx;    // entry where a row's second hemistich starts
    int                      nColWidth;
    int                      nHemistich;   // hemistich ends met so far
    CArray<int, int>         anWidths;     // natural width of every hemistich
};

// View events (CCM_VIEWEVENT wParam); a listener hears the codes its mask shares a bit with.
enum {
    VE_LINKENTER = 1, VE_LINKLEAVE = 2, VE_MARK2ENTER = 3, VE_MARK2LEAVE = 4, VE_ICONENTER = 5,
    VE_ICONLEAVE = 6, VE_LINKDOWN = 7, VE_LINKUP = 8, VE_MARK2DOWN = 9, VE_MARK2UP = 10,
    VE_ICONDOWN = 11, VE_ICONUP = 12, VE_LBUTTONDOWN = 13, VE_RBUTTONDOWN = 14,
    VE_LBUTTONUP = 15, VE_DBLCLK = 17, VE_CARETPARAG = 18, VE_SETFOCUS = 19, VE_KILLFOCUS = 20,
    VE_MARK16ENTER = 21, VE_MARK16LEAVE = 22, VE_MARK16DOWN = 23, VE_MARK16UP = 24,
    VE_FILLSTART = 25, VE_FILLEND = 26, VE_FILLSTEP = 27, VE_CARETWORD = 28,
};

// Caret update modes.
enum {
    CARET_LINEEND = 0, CARET_LINESTART = 1, CARET_NEXT = 2, CARET_PREV = 3, CARET_TOPLINE = 4,
    CARET_POINT = 5, CARET_KEEP = 6,
};

class CCView : public CWnd {
public:
    enum { kMaxChars = 300, kTextWndId = 101, kScrollBarId = 443 };
    // Token ids of the codes the layout and the drawing act on.
    enum {
        TK_J = 150, TK_E = 160, TK_n = 170, TK_m = 190, TK_p = 200, TK_j = 210, TK_k = 220,
        TK_i = 230, TK_Y = 240, TK_f = 250, TK_e = 260, TK_h = 270, TK_g = 280, TK_d = 290,
        TK_P = 300, TK_Q = 310, TK_B = 450, TK_W = 460, TK_s = 550, TK_z = 560, TK_r = 580,
        TK_w = 590, TK_x = 600, TK_Z = 610, TK_b = 350, TK_c = 360, TK_l = 370, TK_a = 380,
        TK_X = 400,
    };
    enum { kDragTimer = 441, kFillTimer = 444 };
    // The codes that open a run with an alignment of its own.
    static BOOL IsRunCode(int nId) { return nId == TK_J || nId == TK_Y || nId == TK_r || nId == TK_w; }

    CCView(CCParagraph* pParagSource, CCSuperScrollBar* pBar, CCFontManager* pManager,
           int nBorderStyle);
    CCView(CCSuperList* pStrList, CCSuperScrollBar* pBar, CCFontManager* pManager,
           int nBorderStyle);
    CCView();
    virtual ~CCView();

    virtual BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

    // Listeners and content.
    BOOL AddInformWnd(CWnd* pWnd, WORD wMask);
    void Inform(WORD nCode);
    void SetSource(CCParagraph* pNew, BOOL bScrollBar, BOOL bClearMarks);
    void Reload();
    CCParagraph* GetSource() const { return pSource; }
    int  GetLanguage() const { return state.GetParagLanguage(); }
    BOOL HasMarks1() { return dm.GetMarks(ANN_MARK1).GetSize() > 0; }
    void ReloadItemInfo();
    void ClearPageFull() { bPageFull = FALSE; }
    void SetProgress(CWnd* pWnd) { pProgress = pWnd; }
    void SetShapeRgn(CCRgn* pRgn) { pShapeRgn = pRgn; }
    void SetTextOffsetY(int n) { nTextOffsetY = n; }
    void SetBorder(int nBorderStyle);
    void CalcIdealSize(int* pcx, int* pcy);
    void EnableTransition(BOOL b) { bTransition = (BYTE)b; }
    void SetScrollBarColor(CCColor clr);
    void SetScrollRange(int nMin, int nMax, BOOL bRedraw);
    void SetScrollPos(int nPos, BOOL bRedraw);
    int  GetScrollPos();

    // Styles, forwarded to the format state.
    BOOL SetAlignment(int n) { return state.SetAlignment(n); }
    BOOL SetLanguage(int n) { return state.SetLanguage(n); }
    BOOL SetIndent(int n);
    BOOL SetHorzMargins(int nRight, int nLeft);
    BOOL SetVertMargins(int nTop, int nBottom);
    BOOL SetDynamicLineSpace(int n) { return state.SetDynamicLineSpace(n); }
    BOOL SetStaticLineSpace(int n) { return state.SetStaticLineSpace(n); }
    void EnableStaticLineSpace(BOOL b) { state.EnableStaticLineSpace((BYTE)b); }
    BOOL SetParagraphSpace(int n) { return state.SetParagraphSpace(n); }
    BOOL SetTabLength(int n) { return state.SetTabLength(n); }
    BOOL SetPoemColumns(int n) { return state.SetPoemColumns(n); }
    BOOL SetPoemWidth(int n) { return state.SetPoemWidth(n); }
    void SetUnderline(BOOL b) { state.SetUnderline((BYTE)b); }
    void SetUnderlinePen(CCColor clr, int nWidth, int nStyle) { state.SetUnderlinePen(clr, nWidth, nStyle); }
    void SetFigureOrigin(BOOL b) { state.SetFigureOrigin((BYTE)b); }
    void SetFigurePen(int nWidth, int nStyle) { state.SetFigurePen(nWidth, nStyle); }
    void SetHilitCurParag(BOOL b) { state.SetHilitCurParag((BYTE)b); }
    BOOL SetFontGroup(int nGroup, int nLang) { return state.SetFontGroup(nGroup, nLang); }
    BOOL SelectPalette(int n) { return state.SelectPalette(n); }
    BOOL SetPaletteColors(int n, CCColor clrText, CCColor clrBack, CCColor clrSelText,
                          CCColor clrCurText, CCColor clrCurBack, CCColor clrCurSelText,
                          CCColor clrErabText, CCColor clrSelBack, CCColor clrErabSelText,
                          CCColor clrLink, CCColor clrFigure, CCColor clrActiveLink);

    // Resource tables.
    int  AddBitmap(CCImage* p) { return info.AddBitmap(p); }
    int  AddIcon(CCImage* p, CCImage* pAlt) { return info.AddIcon(p, pAlt); }
    int  AddPalette(CCColor clrText, CCColor clrBack, CCColor clrSelText, CCColor clrCurText,
                    CCColor clrCurBack, CCColor clrCurSelText, CCColor clrErabText,
                    CCColor clrSelBack, CCColor clrErabSelText, CCColor clrLink,
                    CCColor clrFigure, CCColor clrActiveLink)
    {
        return info.AddPalette(clrText, clrBack, clrSelText, clrCurText, clrCurBack,
                               clrCurSelText, clrErabText, clrSelBack, clrErabSelText, clrLink,
                               clrFigure, clrActiveLink);
    }
    int  AddFontColor(int nGroup, int nPalette, int nLang) { return info.AddFontColor(nGroup, nPalette, nLang); }
    int  AddFontGroup(int nT, int nH, int nLang) { return info.AddFontGroup(nT, nH, nLang); }
    void ClearBitmaps() { info.ClearBitmaps(); }
    void ClearIcons() { info.ClearIcons(); }
    void ClearPalettes() { info.ClearPalettes(); }
    void ClearFontColors(int nLang) { info.ClearFontColors(nLang); }
    void ClearFontGroups(int nLang) { info.ClearFontGroups(nLang); }
    void SetBackImage(CCImage* p, int x, int y, BOOL bPlainCurParag, BOOL bPlainCodes);

    // Layout.
    void SetTopLine(int nDir, CCLineInfo line);
    void Relayout(BOOL bErase);
    void UpdateLinePos(CCVPos* pPos);
    void UpdateAbsPos(CCVPos* pPos);
    void UpdatePos(CCVPos* pPos, BOOL bToLine);
    int  ByteAddr(const CCVPos& pos);
    void UpdateMarkPositions(int nMask);
    int  GetParagOffsetY(int nParag);

    // Caret, keyboard and scrolling (ccvcaret.cpp).
    void EnableCaret(BOOL b) { bCaretEnabled = (BYTE)b; if (!b) bSelectEnabled = FALSE; }
    int  GetCaretParag() const { return cvCaret.nParagNo; }
    void GetCaretPos(CPoint* pPoint, int* pHeight) const;
    int  GetCaretWordIndex() const { return dm.GetWordIndex(&cvCaret); }
    DWORD GetFocusTime() const { return dwFocusTime; }
    BOOL UpdateCaret(int nMode, CPoint pt = CPoint(0, 0));
    void NotifyCaretMove(const CCVPos* pOld);
    BOOL CharLeft();
    BOOL CharRight();
    BOOL WordLeft();
    BOOL WordRight();
    BOOL LineUp();
    BOOL LineDown();
    BOOL PageUp();
    BOOL PageDown();
    BOOL LineHome();
    BOOL LineEnd();
    void ScrollLineUp();
    void ScrollLineDown();
    CCViewCaret GetWordBound(int nMode);
    void DoScroll(int nCode);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Mouse and selection (ccvmouse.cpp).
    BOOL SetSel(int nParagFrom, int nChFrom, int nParagTo, int nChTo);
    BOOL GetSel(int* pParagFrom, int* pChFrom, int* pParagTo, int* pChTo) const;
    BOOL GetSelParags(int* pFrom, int* pTo) const;
    BOOL HasSelection() const { return posSelStart.IsValid() && !(posSelStart == posSelEnd); }
    void SelectAll(BOOL bSelect);
    void EnableSelection(BOOL b) { bSelectEnabled = (BYTE)b; }
    void EnableWordSelect(BOOL b) { state.EnableWordSelect((BYTE)b); }
    BOOL IsWordSelect() const { return state.IsWordSelect(); }
    void ExtendSelection(const CCVPos* pOld);
    void RepaintSelection(BOOL bAll);
    void EnableEnterSense(BOOL b) { bEnterSense = (BYTE)b; }
    BOOL ActivateSenseAtCaret();
    int  GetCurSense() const { return nCurSense; }
    int  GetHitSense() const { return nHitSense; }
    void GetMousePos(CPoint* p) const { *p = ptMouse; }
    void SetSense0Cursor(HCURSOR h) { hSense0Cursor = h; }
    void SetSense1Cursor(HCURSOR h) { hSense1Cursor = h; }
    void SetSense2Cursor(HCURSOR h) { hSense2Cursor = h; }
    void SetSense3Cursor(HCURSOR h) { hSense3Cursor = h; }
    BOOL CaretFromPoint(int x, int y);
    void DrawIconButton(int nId, BOOL bDown);

    // Marks, highlights and text (ccvmark.cpp). Ids are 0 for none.
    int  AddMark1AtCaret() { return AddMarkAtCaret(ANN_MARK1); }
    int  AddMark16AtCaret() { return AddMarkAtCaret(ANN_MARK16); }
    int  AddMark2AtCaret() { return AddMarkAtCaret(ANN_MARK2); }
    int  GetMarkAtCaret(WORD nKind);
    int  RemoveMark1AtCaret();
    int  RemoveMark2AtCaret();
    BOOL RemoveMark16(int nId);
    BOOL RemoveMark2(int nId);
    void RemoveAllMarks1() { dm.GetMarks(ANN_MARK1).RemoveAll(); }
    void RemoveAllMarks16() { dm.GetMarks(ANN_MARK16).RemoveAll(); }
    void RemoveAllMarks2() { dm.GetMarks(ANN_MARK2).RemoveAll(); }
    void SetMark1Image(CCImage* p) { pMark1Image = p; }
    void SetMark16Image(CCImage* p) { pMark16Image = p; }
    void SetMark2Image(CCImage* p) { pMark2Image = p; }
    int  HilitSelection(CCColor clr);
    BOOL RemoveHilit(int nId);
    void RemoveHilitAtCaret();
    void RemoveHilitsByColor(CCColor clr);
    void RemoveAllHilits() { dm.GetHilits().RemoveAll(); }
    void ReplaceHilitColor(CCColor clrOld, CCColor clrNew);
    int  GetHilitColorsAtCaret(CCColor* pColors) { return dm.GetHilitColorsAt(cvCaret, pColors); }
    BOOL GoToHilit(int nId);
    BOOL GoToMark16(int nId);
    BOOL GoToMark2(int nId);
    int  NextMark1() { return StepTo(ANN_MARK1, TRUE, clrBlack); }
    int  PrevMark1() { return StepTo(ANN_MARK1, FALSE, clrBlack); }
    int  NextMark16() { return StepTo(ANN_MARK16, TRUE, clrBlack); }
    int  PrevMark16() { return StepTo(ANN_MARK16, FALSE, clrBlack); }
    int  NextMark2() { return StepTo(ANN_MARK2, TRUE, clrBlack); }
    int  PrevMark2() { return StepTo(ANN_MARK2, FALSE, clrBlack); }
    int  NextHilit(CCColor clr) { return StepTo(ANN_HILIT, TRUE, clr); }
    int  PrevHilit(CCColor clr) { return StepTo(ANN_HILIT, FALSE, clr); }
    int  GetAnchorCh(int nParag, int nId);
    const char* GetCaretWord(BYTE bKeepNonSpacing, BYTE bKeepCodes);
    int  GetRangeText(int nParag, char* pBuf, int nSize, CCVPos from, CCVPos to,
                      BYTE bKeepNonSpacing, BYTE bByLines, BYTE bKeepCodes);
    int  GetRangeTextByLines(int nParag, char* pBuf, int nSize, CCVPos from, CCVPos to,
                             BYTE bKeepNonSpacing, BYTE bByLines, BYTE bKeepCodes);
    int  GetSelText(int nParag, char* pBuf, int nSize, BYTE bKeepNonSpacing, BYTE bByLines,
                    BYTE bKeepCodes)
    {
        return GetRangeText(nParag, pBuf, nSize, posSelStart, posSelEnd, bKeepNonSpacing,
                            bByLines, bKeepCodes);
    }
    BOOL BeginRangeText(CCVPos from, CCVPos to);
    BOOL BeginSelText() { return BeginRangeText(posSelStart, posSelEnd); }
    int  GetRangeTextPart(char* pBuf, int nSize, CCVPos from, CCVPos to, BYTE bKeepNonSpacing,
                          BYTE bByLines, BYTE bKeepCodes);
    int  GetSelTextPart(char* pBuf, int nSize, BYTE bKeepNonSpacing, BYTE bByLines, BYTE bKeepCodes)
    {
        return GetRangeTextPart(pBuf, nSize, posSelStart, posSelEnd, bKeepNonSpacing, bByLines,
                                bKeepCodes);
    }
    BOOL GetHilitText(int nId, char* pBuf, int nSize, BYTE bKeepNonSpacing, BYTE bByLines,
                      BYTE bKeepCodes);
    BOOL FindHilitByColor(CCColor clr);
    BOOL GetNextHilitText(char* pBuf, int nSize, BYTE bKeepNonSpacing, BYTE bByLines);
    BOOL LoadAnnotations(WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bMerge);
    BOOL SaveAnnotations(WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bAppend);
    void CopyToClipboard();
    const int* GetNextIds() const { return anNextId; }

    // Go-to operations, list fill and linked search (ccvgoto.cpp).
    BOOL GoToParag(int nParag, int nLine, BOOL bToTop);
    BOOL GoToCaretPos(const CCVPos& pos, BOOL bToTop);
    BOOL GoToPos(int nParag, int nAbsCh, BOOL bToTop) { return GoToCaretPos(CCVPos(nParag, nAbsCh), bToTop); }
    BOOL GoToWord(int nParag, int nWord, BOOL bToTop);
    BOOL GoToAnchor(int nParag, int nId, BOOL bToTop, int nLinesAbove);
    void StartFillByValue(int n);
    void StartFillByChar(char c);
    void RefreshSource();

    // Draws the visible page into a device context of the inner window's client area.
    void DrawPage(CDC* pDrawDC);

    // What tests and the drawing read.
    int  GetLineCount() const { return dm.GetLineCount(); }
    int  GetTopLine() const { return nTopLine; }
    int  GetBottomLine() const { return nBottomLine; }
    BOOL IsPageFull() const { return bPageFull; }
    int  GetTextWidth() const { return nTextWidth; }
    CRect GetTextRect() const { return rcText; }
    CCVDataManager& GetDataManager() { return dm; }
    CCVState& GetState() { return state; }
    CCVInfo& GetInfo() { return info; }
    CWnd* GetTextWnd() { return &wndText; }
    CCSuperScrollBar* GetScrollBar() const { return pScrollBar; }
    const CCViewCaret& GetCaret() const { return cvCaret; }
    void GetSel(CCVPos* pStart, CCVPos* pEnd) const { *pStart = posSelStart; *pEnd = posSelEnd; }
    int  GetFigureCount() const { return (int)arFigures.GetSize(); }
    const CCFigureInfo& GetFigure(int i) const { return arFigures[i]; }
    void SetMarkImages(CCImage* p1, CCImage* p2, CCImage* p16) { pMark1Image = p1; pMark2Image = p2; pMark16Image = p16; }

protected:
    void Init();
    void InformListeners(WORD nCode);
    void CalcTextRect();
    void MoveTextWindow();
    void CreateScrollBar();
    void PaintMargins(CDC* pDC);
    int  BorderWidth() const { return nBorder == 2 ? 2 : nBorder == 1 ? 1 : 0; }

    // The visible page (ccvdraw.cpp).
    void DrawParag();
    void DrawParagLines(int nParag, CCVState* pState);
    void DrawLine(CCVState* pState, BOOL bVisible);
    void DrawChar(CCVState* pState, BOOL bVisible, int* pIdx, BYTE ch);
    void DrawPlainRun(CCVState* pState, BOOL bVisible, int* pIdx);
    void DrawCharBack(CCVState* pState, BOOL bSelected, BOOL bHilit, CCColor clrHilit, int nEnd);
    void DrawGlyph(int nIdx, BYTE ch);
    void DrawErab(CCVState* pState, BYTE ch);
    void RunGlyph(int x, int y, BYTE ch);
    void RunRoom(int n);
    void FlushRun();
    void SelectTextColor(CCVState* pState, BOOL bSelected, BOOL bNonSpacing);
    void PrepareChars(CCVState* pState);
    BOOL IsNonSpacing(BYTE ch) const;
    void SelectCurFont(CCVState* pState);
    void SetPenY(CCVState* pState);
    BOOL IsActiveParag(BOOL bStrict) const;
    BOOL IsInPlainRun() const;
    void FillBackgroundRect(int l, int t, int r, int b, BOOL bActive, CCVState* pState);
    void AddLinkRect(int nEndX);
    void DrawMarks(CCVState* pState, int nIdx, BYTE bFlags, int nMark16, int nMark2);
    void DrawMarkImage(CCImage* pImage, int nKind, int nId, int* pX);
    int  AddMarkAtCaret(int nKind);
    int  StepTo(int nKind, BOOL bNext, CCColor clr);
    BOOL ShowFound(BOOL bFound, const CCViewCaret& old);
    BOOL CheckGoToParag(int nParag);
    void NotifyVisibleGoTo(const CCViewCaret& old);
    void ShowAtTop(const CCVPos& pos, int nCaretMode);
    void SetFillRange(BOOL bReset);
    void StartFill();
    void FillStep();
    int  AppendHilitText(const CCHilit& h, char* pBuf, int nSize, BYTE bKeepNonSpacing,
                         BYTE bByLines, BYTE bKeepCodes);
    void AddFigure(CCVState* pState, CPoint ptBase);
    void DrawFigures();
    BOOL StepForward(BOOL bForward);
    BOOL CharStep(BOOL bForward);
    BOOL WordStep(BOOL bForward);
    BOOL IsEnglishCaret() const;
    BOOL IsSpaceAt(int nIdx) const;
    void PlaceSystemCaret();
    BOOL MoveToLastLine();
    void SetCaretLine(int nIdx);
    int  VisibleLineAtY(int y);

    // Paragraph layout (ccvlay.cpp).
    void ApplyFormatCode(CCVState* pState, int nMode, int nWhere);
    void PushFontSwitch(CCVState* pState, CCCurState& cs, CCStack<CCCurState>& st);
    void LayoutParagraph(int nParag);
    void LayoutLines(CCVState* pState, int nParag);
    BOOL LayoutParag(CCVState* pState, BOOL* pbNoNewLine);
    void PlaceChar(CCVState* pState, BYTE ch);
    void PlaceMarks(int i);
    void PlacePlainRun(CCVState* pState);
    const BYTE* CharClasses(int nFont, int nLang) const;
    void AlignLine(int nAlign, int nFrom, int nTo, int nExtra, int nLang);
    void GetLineStartX(CCVState* pState, int* pX);
    void ResetCharInfo();
    void MeasurePoem(CCVState* pState);
    void CenterErabRun(CCVState* pState, int nIdx, int* pX);
    BOOL FindImageRect(CRect r, CRect* pFound);
    BOOL FillPage(int nDir, CCLineInfo line);
    void EndLineHere(CCVState* pState);
    void BreakLineAtLimit(CCVState* pState);
    void EndLineAtBreak();
    void KeepBreak(CCVState* pState, int i);
    void BreakAfterSpace(CCVState* pState, int i, const BYTE* pClasses);
    // Inline: layout and drawing ask for every character.
    int  Advance(const CCFontInfo& fi, BYTE ch) const
    {
        return fi.pCharWidths ? fi.pCharWidths[ch] - fi.nOverhangA - fi.nOverhangB : 0;
    }
    int  FontLang(const CCVState* pState) const { return pState->GetCurLanguage() == 2 ? 2 : 0; }
    // The end of the text, or a zero escape; an unknown code letter comes back as the
    // backslash in the text and is skipped.
    BOOL IsEndToken(const char* pRaw) const
    {
        return tkCur.nId == 0 && tkCur.chSymbol == 0 && tkCur.nArg1 == 0 && pRaw && *pRaw == 0;
    }

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnPaint();
    afx_msg UINT    OnGetDlgCode();
    afx_msg LRESULT OnScrollMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    afx_msg void    OnSetFocus(CWnd* pOld);
    afx_msg void    OnKillFocus(CWnd* pNew);
    afx_msg LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonDblClk(UINT nFlags, CPoint pt);
    afx_msg void    OnRButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnRButtonUp(UINT nFlags, CPoint pt);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg BOOL    OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnItemEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BYTE                 bMouseSelecting;
    BYTE                 bCaretEnabled;
    BYTE                 bSelectEnabled;
    BYTE                 bEnterSense;
    BYTE                 bHasFocus;
    BYTE                 bPageFull;
    BYTE                 bIconDown;
    BYTE                 bSettingScrollPos;
    BYTE                 bOwnScrollBar;
    BYTE                 bBackPlainCurParag;
    BYTE                 bSelShown;
    BYTE                 bSelecting;
    BYTE                 bBackPlainCodes;
    BYTE                 bTransition;
    CArray<CRect, const CRect&>               arImageRects;
    CArray<CCFigureInfo, const CCFigureInfo&> arFigures;
    CArray<CCInformData, const CCInformData&> arInformData;
    int                  nBorder;
    CCCharInfo           aCharInfo[kMaxChars];
    int                  nCharsDirty = kMaxChars;   // entries a line may have changed since the last reset
    // What the layout's plain runs ask of each code (PlacePlainRun), made from a font's classes,
    // widths and overhang and the rule of which characters stretch: the pen's advance, or
    // kRunEnds for a code that ends the run, and what the entry's stretch starts as (0 for a
    // stretch point, else -1). Made again for another font, another cache slot of its widths
    // (a slot's widths change only with the font in it; English fonts share one class table)
    // or another rule.
    struct RunCode {
        int   nAdvance;
        short nStretch;
    };
    enum { kRunEnds = 1 << 30 };
    RunCode              aRunCode[256];
    const BYTE*          pRunCodeClasses = NULL;
    const int*           pRunCodeWidths = NULL;
    int                  nRunCodeFont = -1, nRunCodeLang = -1;
    int                  nRunCodeOverhang = 0;
    int                  nRunCodeRule = -1;
    CCColor              clrHilitIter;
    CCColor              clrScrollBar;
    int                  nColorMode;
    CCCurState           csCur;
    CCFontInfo           fiCur;
    CCFontManager*       pFontManager;
    CCFSMToken           tkCur;
    CCFSM                fsm;
    CCImage*             pMark1Image;
    CCImage*             pBackImage;
    CCImage*             pMark16Image;
    CCImage*             pMark2Image;
    CCLineInfo           liCur;
    int                  nDragDir;
    CCParagInfo          piCur;
    CCParagraph*         pSource;
    CCPoemState          psPoem;
    CWnd*                pProgress;
    CCRgn*               pShapeRgn;
    int                  nHitKind;
    CCSuperList*         pList;
    CCStack<CCCurState>  stState;
    CCSuperScrollBar*    pScrollBar;
    CCViewItemData*      pItem;
    CCViewCaret          cvCaret;
    CCViewCaret          cvPrevCaret;
    CCVDataManager       dm;
    CCVInfo              info;
    CCVPos               posSelEnd;
    CCVPos               posSelStart;
    CCVState             state;
    char                 achCaretWord[40];
    BYTE                 chLastBase;
    CDC*                 pDC;
    CPen*                pUnderlinePen;
    CPoint               ptBackImage;
    CPoint               ptPen;
    CPoint               ptMouse;
    CRect                rcText;
    CWnd                 wndText;
    HCURSOR              hCurCursor, hSense0Cursor, hSense1Cursor, hSense3Cursor, hSense2Cursor;
    int                  nLineStartX, nLineEndX;
    int                  nTextWidth;
    int                  nLastBaseFont;
    int                  nTopLine, nBottomLine;
    int                  nTextOffsetY;
    int                  nLineFirstCh;
    int                  nShapeOffset;
    int                  nScrollBarWidth;
    int                  nCurY;
    int                  nHilitIter;
    int                  nTextParag;
    DWORD                dwLastDblClk, dwFocusTime;
    int                  anNextId[8];
    int                  nCurSense;
    int                  nHitSense;
    int                  nLinkId;
    const char*          pchText;
    // Glyphs waiting to be drawn in one call: one font, colour and pen height, each at its
    // own x, in the order they were met. Anything else drawn on the page draws them first.
    // The first nRunLen glyphs are the run. Their places are kept as the steps the device is
    // handed: anRunX[0] is the first glyph's x, anRunX[i] the step from glyph i - 1 to glyph i,
    // and nRunLastX the last glyph's x (0 in an empty run, so that the first step written is
    // the x itself). anRunX has a slot more than the glyphs, for the last step. The buffers
    // only grow (RunRoom).
    std::vector<char>    achRun;
    std::vector<int>     anRunX;
    int                  nRunLen = 0;
    int                  nRunLastX = 0;
    int                  nRunY;
    BOOL                 bRuns;
    int                  nRunFontLines = -1;   // the selected font underlines or strikes out; -1 unknown
    CFont*               pDCFont = NULL;       // the font SelectCurFont selected last; NULL unknown
    // What drawing a character takes from the state, read once after each code of the text
    // (PrepareChars) rather than for every character.
    BOOL                 bCharsReady = FALSE;
    BOOL                 bDrawEnglish = FALSE;
    BOOL                 bDrawKashida = FALSE;
    BOOL                 bPlainBack = FALSE;    // an unselected glyph has nothing behind it to draw
    int                  nPlainColorMode = 0;   // the colour mode of an unselected spacing glyph
    // Where glyph i of the line starts (X) and where its cell ends (End): taken with the rest,
    // as plain values a run of characters can keep in registers.
    struct GlyphPlace {
        const CCCharInfo* pCharInfo = NULL;
        int  nBaseX = 0;        // the line's start moved by the shape's offset
        int  nOverhangA = 0, nOverhangB = 0;
        int  nLimitX = 0;       // the margin a glyph must start within
        int  anMarkWidth[3] = {};   // the mark images of kinds 1, 16 and 2, 0 without one
        int  nKashidaStep = -1;     // from a kashida pixel to the next, left (PutGlyph)
        BOOL bEnglish = FALSE;
        // The glyph's start and its cell's far end; FALSE where it starts past the margin.
        BOOL At(int i, int* pX, int* pEnd) const;
        // The same in one direction, given the flags of the entry after the glyph.
        template <bool bLeftToRight>
        BOOL AtIn(int i, BYTE bNext, int* pX, int* pEnd) const;
        // The common glyphs of a plain run straight into the run's buffers (DrawPlainRun).
        struct Run {
            const char* p;
            int  e, n, x, nEndX, xLast;
            BYTE chBase;
        };
        template <bool bLeftToRight, bool bKashida>
        void TakeCommon(Run* pRun, int nSteps, const BYTE* pClasses, char* pch, int* pnStep,
                        int nRoom) const;
    };
    GlyphPlace           gpCur;
    int                  nSelFrom = 0, nSelTo = 0;   // the line's selected characters, absolute
    const BYTE*          pDrawClasses = NULL;   // the current font's character classes

    // The line being laid out: its next entry and pen, the last break point, the tallest
    // font met, and whether the line and the paragraph have ended.
    int                  nLineIdx;
    int                  nLineX;
    int                  nLineCount;
    int                  nBreakCount;
    const char*          pchBreak;
    // The state's saved block holds the format state as it is now: no code was read since the
    // last save or restore, so a space need not save it again.
    BOOL                 bFontStateSaved = FALSE;
    int                  nMaxAscent;
    int                  nMaxDescent;
    BOOL                 bEndAlign;
    BOOL                 bLineEnded;
    BOOL                 bParagEnded;
    BOOL                 bOwnSource;
    // Where the link being drawn started on this line, and whether one is open.
    int                  nLinkStartX;
    BOOL                 bLinkOpen;
    int                  nDrawHemistich;
    // A repeat (code m) cut by the end of a full character table goes on in the next line.
    int                  nRepeatLeft;
    BYTE                 chRepeat;
};

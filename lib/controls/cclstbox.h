// cclstbox.h - the library's multi-column list window over a string list. The Windows list box
// underneath is owner-drawn and holds only the rows on screen, each with its item's index as
// data; the list asks its source for texts whenever it draws, so any length costs only the rows
// shown.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccbitset.h"
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccinform.h"
#include "ccmsg.h"
#include "ccrect.h"

class CCImage;
class CCImagePart;
class CCRgn;
class CCSuperList;
class CCSuperScrollBar;
class CCListItemData;
class CCProgress;

struct CCListColors {
    CCListColors();
    CCListColors(CCColor clrBackNew, CCColor clrTextNew, CCColor clrErabNew)
        : clrBack(clrBackNew), clrText(clrTextNew), clrErab(clrErabNew) {}
    CCColor clrBack;
    CCColor clrText;
    CCColor clrErab;     // diacritic glyphs
};

struct CCListColumn {
    CCListColumn();
    CCListColors csNormal;
    CCListColors csSelNoFocus;
    CCListColors csSelFocus;
    CCListColors csSelAlt;
    CCFontInfo   fiRtl;
    CCFontInfo   fiEng;
    int          nAlign;   // 0 centred, 1 left, 2 right
    short        nWidth;   // ignored for the last column, which reaches the right edge
    int          nLang;    // 2 English, else right to left
};

// The check-box settings, handed over whole by the form item.
struct CCListLayout {
    CCListLayout()
        : pCheckedImg(NULL), pUncheckedImg(NULL), dwReserved1(0), dwReserved2(0), nCheckMargin(2),
          nCheckColumn(0), nCheckSide(1) {}
    CCImage* pCheckedImg;     // not owned; NULL = the default image
    CCImage* pUncheckedImg;
    DWORD    dwReserved1;     // kept and handed over, never read
    DWORD    dwReserved2;
    WORD     nCheckMargin;    // blank pixels each side of the check image
    WORD     nCheckColumn;
    int      nCheckSide;      // 1: before the column's text, at its left edge; else at its right
};

struct CCHotkeySense {
    CCRect rcArea;
    int    nId;
};

// A fitted cell text: the caller frees lpszText with delete[].
struct CCTruncText {
    char*    lpszText;
    short    nWidth;
    BOOL     bTruncated;
};

class CCListBox : public CListBox {
public:
    CCListBox(CCSuperList* pSource, WORD nDefFontRtl, CCSuperScrollBar* pScrollBar, BOOL bAlwaysCentre,
              int nListLang, int nHelpId, WORD nDefFontEng);
    CCListBox();
    virtual ~CCListBox();

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMis);

    // Source and fill.
    void SetSource(CCSuperList* pSourceNew);
    CCSuperList* GetSource() const { return pSource; }
    void UpdateCount();
    void Refresh(BOOL bWhole);
    void StartFillByChar(char ch);
    void StartFillByValue(int n);
    void RefreshSource();
    void SetProgress(int nTag, CCProgress* pProgressNew) { nProgressTag = nTag; pProgress = pProgressNew; }
    void SetScrollBar(CCSuperScrollBar* pBar);

    // Columns and looks. Colours come as (background, text, diacritic) for the normal, the
    // selected without focus, the selected with focus and the alternative selected sets.
    BOOL AddColumn(int nAlign, short nWidth, short nFontOwn, int nLang, const CCListColors acs[4],
                   short nFontOther);
    BOOL SetColumn(int i, int nAlign, int nLang, short nWidth, short nFontOwn, const CCListColors acs[4],
                   short nFontOther);
    BOOL SetColumnWidth(int i, short nWidth);
    void SetColors(COLORREF clrBackNew, COLORREF clrTextNew);
    void SetItemHeight(short n) { nItemHeight = n; }
    void SetStyle(BOOL f1, BOOL f2, BOOL f3, BOOL f4, BOOL f5, BOOL f6, BOOL f7);
    void SetBackImage(CCImage* p) { pBackImage = p; }
    void SetShapeRgn(CCRgn* p) { pShape = p; }
    void SetHotkeyCursor(HCURSOR h) { hHotkeyCursor = h; }
    void SetLinkKind(int n) { nLinkKind = n; }
    void SetCheckBoxImages(CCImage* pChecked, CCImage* pUnchecked, WORD nMargin, WORD nColumn, int nSide,
                           DWORD dw1, DWORD dw2);
    BOOL SetCheckBoxes(BOOL bOn, CCBitSet* pInit);
    void SetClipboardCopy(BOOL bOn, LPCSTR lpszItemSep, LPCSTR lpszColSep);
    void SetHoverTip(BOOL bOn, void* pProvider) { bHoverTip = bOn; pTipProvider = pProvider; }

    // Current item, selection and checks.
    BOOL SelectItem(int i, int nSelOp, BOOL bCtrl);
    void SetCurIndex(int i);
    void SetCurItem(int i, int nScroll, int nSelOp, BOOL bCtrl, BOOL bShift);
    int  GetCurIndex() const { return nCurIndex; }
    int  GetTopIndex() const { return nTopIndex; }
    int  GetCount() const { return nCount; }
    int  GetColumnCount() const { return nColumns; }
    short GetColumnWidth(int i) const { return i >= 0 && i < nColumns ? arColumns[i].nWidth : 0; }
    int  GetVisibleRows() const { return nVisibleRows; }
    short GetItemHeight() const { return nItemHeight; }
    DWORD GetFocusTime() const { return dwFocusTick; }
    int  GetHotkeyId() const { return nHotkeyId; }
    CRect GetRowRect(int nRow);
    LPCSTR GetCurText();
    void GetItemText(int i, LPSTR lpBuf, int nSize, LPCSTR lpszSep);
    void SetTopIndex(int i);
    void SetSel(int i, int nOp);
    void SelectRange(int nOp, int nFirst, int nLast);
    int  GetSelCount() const;
    BOOL IsSelected(int i) const;
    void GetSelection(CCBitSet* pOut);
    void SetSelection(CCBitSet bs);
    void SetSelectStyle(int nStyle, BOOL bEmptyAllowed);
    void SetAutoSelect(BOOL b);
    BOOL GetAutoSelect() const { return bAutoSelect; }
    void SetCheck(int i, int nOp);
    void CheckAll(int nOp);
    void CheckSelected(int nOp);
    BOOL IsChecked(int i) const { return pChecks && pChecks->IsSet(i); }
    int  GetCheckedCount() const { return pChecks ? pChecks->GetSetCount() : 0; }
    void GetChecks(CCBitSet* pOut);

    // Events and links.
    BOOL AddInformWnd(CWnd* pWnd, WORD wMask);
    void CopyToClipboard();

    // The operation codes of selections and check marks on a bit set: 0 clear, 1 set, 3 toggle;
    // any other code changes nothing. CombineChecks puts the selected bits into the check marks
    // by the same codes (1 check, 3 toggle, 0 uncheck).
    static void ApplyOp(CCBitSet* pSet, int i, int nOp);
    static void ApplyOpToAll(CCBitSet* pSet, int nOp);
    static void CombineChecks(CCBitSet* pChecks, const CCBitSet& sel, int nOp);

    // Fits a cell text into nWidth pixels with the library's ellipsis (see cclbdraw.cpp).
    static void FitCellText(LPCSTR lpszText, int nWidth, int nMeasure, int nOutput, int nLang, int nFontRtl,
                            int nFontEng, CCTruncText* pResult);

protected:
    void Inform(WORD wEvent);
    void LoadVisibleRows(int nTop, BOOL bReload);
    void ResetProgress();
    void SyncScrollBar(int nTop);
    void SetBarRange(BOOL bReset);
    void ExtendSelection(int nAnchorIdx, int nOld, int nNew);
    void InvalidateItem(int i);
    BOOL IsOnScreen(int i) const { return i >= nTopIndex && i < nTopIndex + nVisibleRows; }
    int  LastTop() const { return max(nCount - nVisibleRows, 0); }
    void LayoutColumns();
    void MakeDefaultCheckImages();
    void SplitColumns(int i, CString* astr);
    void DrawRow(CDC* pDC, int nItem, const CRect& rcRow, BOOL bSelected);
    void DrawFocusFrame(CDC* pDC, const CRect& rc);
    void DrawCheckBox(CDC* pDC, int nItem, const CRect& rcRow);
    void DrawCellText(const CCTruncText& tt, CDC* pDC, const CRect& rcCell, int nAlign, int nLang,
                      CCFontInfo* pfiRtl, CCFontInfo* pfiEng, CCColor clrTextNew, CCColor clrErab, int nMode);
    void DrawGlyph(CDC* pDC, int nLang, CCFontInfo* pfi, CCColor clrTextNew, CCColor clrErab, BYTE by,
                   CPoint& pen);
    void PaintBelowRows(CDC* pDC, int yFrom);
    const CCListColors& GetColumnColors(int nCol, BOOL bSelected) const;
    CRect GetCellRect(int nCol, const CRect& rcRow) const;
    CCImage* CheckImage(BOOL bChecked) const;
    void TakeHoverCapture();
    void ReleaseHoverCapture();
    void HideHoverTip();
    void ShowHoverTip();
    void ScrollKey(UINT nKey);
    BOOL SelArgs(int& nSelOp, BOOL& bCtrl, BOOL& bShift, BOOL bShiftWhenAnchor) const;
    void ReplaceSelectionSet(CCBitSet* pNew);
    void ReplaceCheckSet(CCBitSet* pNew);
    BOOL OnCheckBox(CPoint pt) const;

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnPaint();
    afx_msg HBRUSH  CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void    OnDblClk();
    afx_msg void    OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonDblClk(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg BOOL    OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL    OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnItemEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnScrollMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL bAutoSelect;
    BOOL bHasColumns;
    BOOL bClipCopy;
    BOOL bCheckBoxes;
    BOOL bDblClick;
    BOOL bFocus;
    BOOL bStyle2;
    BOOL bHoverTip;
    void* pTipProvider;
    BOOL bTipShown, bTipPending;
    BOOL bHLines;
    BOOL bHotkeys;
    BOOL bOwnCapture;
    BOOL bStyle1;
    BOOL bScrollDown, bScrollUp;
    BOOL bNoScrollBar;
    BOOL bNoHover;
    BOOL bSyncingBar;
    BOOL bAlwaysCentre;
    BOOL bDragging;
    BOOL bEmptySelAllowed;
    BOOL bAltSelColors;
    BOOL bInforming;
    BOOL bTopTextSel;
    BOOL bPooled;
    BOOL bDragTimer;
    BOOL bVLines;
    BYTE chLastBase;
    CCInformArray arInformData;
    CArray<CCHotkeySense, const CCHotkeySense&> arHotkeys;
    CBrush brBack;
    CCBitSet* pChecks;
    CCBitSet* pSelection;
    CCListLayout lyCheck;
    CCListColumn arColumns[10];
    CCColor clrBack, clrText;
    CCFontInfo fiList;
    CCImage* pBackImage;
    CBitmap  bmCanvas;        // the rows are drawn here, kept at the client size between paints
    CCImage* pDefImage;
    CCImagePart* pDefChecked;
    CCImagePart* pDefUnchecked;
    int nLinkKind;
    int nListLang;
    CCProgress* pProgress;
    CCRect rcCheck;
    CCRect rcColumns[10];
    CCRect rcTip;
    CCRgn* pShape;
    int nSelectStyle;
    CCSuperList* pSource;
    CCSuperScrollBar* pScrollBar;
    CCListItemData* pItem;
    char szColSep[20];
    char szItemSep[20];
    CSize szCheck;
    int nProgressTag;
    CWnd* pTipWnd;
    CWnd* pPrevCapture;
    int nHotkeyId;
    HCURSOR hCurCursor;
    HCURSOR hHotkeyCursor;
    int nHelpId;
    short nMaxFontHeight;
    short nColumns;
    WORD nDefFontRtl, nDefFontEng;
    short nHoverColumn;
    short nAscent;
    short nInformCount;
    short nItemHeight;
    short nVisibleRows;
    int nCurIndex;
    int nCount;
    DWORD dwFocusTick;
    int nHoverItem;
    int nAnchor;
    int nTopIndex;
    char* lpszHoverText;
};

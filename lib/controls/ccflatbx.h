// ccflatbx.h - the cell grid of an edit field's drop-down: the items of a string list in equal
// cells, a column filled top to bottom before the next, picked with the mouse or the arrows.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccinform.h"
#include "ccmsg.h"

// Shows the first items of a caller's string list as a fixed grid and reports the selection to
// registered windows. Create the object with its list and bar, set colours and listeners, then
// call the four-argument Create; the index and text can be read at each event. The selection is
// held both as an index and as a column and row, and these must change together.
class CCImagePart;
class CCSuperList;
class CCSuperScrollBar;

class CCFlatBox : public CWnd {
public:
    CCFlatBox(CCSuperList* pSource, short nFontNumber, short nRows, short nCols, BOOL bRightToLeft,
              CCSuperScrollBar* pScrollBar, CCImagePart* pImgBack, int nDisplayLang);
    virtual ~CCFlatBox();

    // Hides the general CWnd form: it creates no window and returns 0.
    virtual BOOL Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext* = NULL) { return 0; }
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    void SetColors(COLORREF clrBackNew, COLORREF clrTextNew, COLORREF clrSelTextNew, COLORREF clrTopLeft,
                   COLORREF clrBottomRight);
    void AddInformWnd(CWnd* pTarget, WORD nMask);
    int  SetCurIndex(int i);
    void SelectCell(int nCol, int nRow);
    // The reverse of the split in SetCurIndex: with 4 rows, column 1, row 2 gives 6.
    int  GetCurIndex() const { return nFirst + nCurCol * nRows + nCurRow; }
    int  GetCount() const { return nCount; }
    LPCSTR GetCurText();
    CRect GetCellRect(int i);
    int  HitTest(CPoint pt);
    void Layout();

protected:
    void Inform(WORD nEvent);
    void DrawCell(CDC* pDC, int i, BOOL bCurrent);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnDestroy();
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg void    OnPaint();
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg LRESULT OnScrollMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL              bOwnBar;
    BOOL              bRightToLeft;
    CCInformArray arInformData;
    CCColor           clrSelText;
    CCColor           clrBack;
    CCColor           clrFrameBottomRight;
    CCColor           clrText;
    CCColor           clrFrameTopLeft;
    CCFontInfo        fiFont;
    CCImagePart*      pImgBack;
    int               nDisplayLang;
    // Used but never deleted here, so it must outlive the grid's use of it.
    CCSuperList*      pSource;
    CCSuperScrollBar* pScrollBar;
    // Items shown, at most nCols * nRows, which may be fewer than the list holds.
    int               nCount;
    int               nCurIndex;
    short             nCols;
    short             nCurCol, nCurRow;
    // Layout sets this to 0, so an index and a cell number are the same.
    short             nFirst;
    short              nInformCount;
    short             nCellHeight, nCellWidth;
    short             nRows;
};

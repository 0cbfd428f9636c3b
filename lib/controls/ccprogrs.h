// ccprogrs.h - the library's progress bar: a horizontal or vertical bar, solid or in blocks,
// filled from either end, with an optional label that shows the percentage in the library's
// right-to-left font. The position is kept on a fixed scale of 0..1000 whatever the caller's
// range.
#pragma once
#include <afxwin.h>
#include "ccmsg.h"
#include "cccolor.h"
#include "ccrect.h"
#include "ccfntinf.h"

class CCImage;
class CCProgressItemData;

class CCProgress : public CWnd {
public:
    enum { kLabelLeft, kLabelRight, kLabelTop, kLabelBottom, kNoLabel };
    enum { kScale = 1000 };

    CCProgress();
    // The eighth argument is not read.
    CCProgress(int nSide, int nBarThickness, int nFontNo, CCColor clrTxt, CCColor clrBackground,
               CCColor clrFill, CCImage* pBackground, int nUnused, BOOL bSolidBar,
               BOOL bReverseFill, BOOL bHorizontalBar);
    virtual ~CCProgress();

    // The framework's generic creation makes nothing: the bar is made by its own Create.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    // rect has inclusive right and bottom edges.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    void SetRange(int nLowerBound, int nUpperBound);   // ignored unless upper > lower
    int  SetPos(int nPosition);         // the previous position, on the 0..1000 scale
    int  SetStep(int nNewStep);         // the previous step, in the caller's units
    int  StepIt();
    int  OffsetPos(int nDelta);
    void SetLabelSize(int nSize, int nNewMargin);
    void SetBarImage(CCImage* pImage) { pBarImage = pImage; }
    int  GetPos() const { return nPos; }
    const CCRect& GetBarRect() const { return rcBar; }
    const CCRect& GetLabelRect() const { return rcLabel; }

protected:
    void Layout(int cx, int cy);
    void DrawBar();
    void DrawBar(CDC* pDC);
    void DrawLabel(CDC* pDC);
    void FillPart(CDC* pDC, const CCRect& rc, BOOL bFromImage);
    static int Clamp(int n) { return n < 0 ? 0 : n > kScale ? kScale : n; }

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnPaint();
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL       bHorizontal;
    BOOL       bSolid;
    BOOL       bReverse;
    CCColor    clrBack;
    CCColor    clrBar;
    CCColor    clrText;
    CCFontInfo fiLabel;
    CCImage*   pBackImage;      // not owned
    CCImage*   pBarImage;       // not owned
    int        nLabelSide;
    CCProgressItemData* pItem;
    CCRect     rcLabel;
    CCRect     rcBar;
    float      fScale;          // positions per caller unit
    int        nMargin;
    int        nThickness;
    int        nLower;          // always 0
    int        nPos;            // 0..1000
    int        nPrevPos;
    int        nStep;
    int        nUpper;          // always 1000
    int        nLabelHeight;
    int        nLabelWidth;
    int        nRangeLower;     // the caller's lower bound, subtracted before scaling
};

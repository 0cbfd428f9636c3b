// ccradbtn.h - the radio strip: a grid of options over one skin image, the option texts
// centred in their cells; a click selects the option under the point, or the next one in cycle
// mode. In animated mode it is a two-state switch whose image frames play on a timer.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccmsg.h"
#include "cccolor.h"
#include "ccfntinf.h"

class CCImage;
class CCRadioItemData;

class CCRadioBtn : public CWnd {
public:
    CCRadioBtn();
    CCRadioBtn(CCImage* pStrip, CCImage* pFocusStrip, short nOptions, short nGridRows,
               short nGridColumns, BOOL bRightToLeft, short nFontNo, BOOL bCycleMode,
               BOOL bAnimated);
    virtual ~CCRadioBtn();

    // The framework's generic creation makes nothing: the strip is made by its own Create.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    void  AddOption(LPCSTR lpszText);
    BOOL  AddInformWnd(CWnd* pWnd);
    void  SetColors(CCColor clrCur, CCColor clrOthers) { clrCurrent = clrCur; clrOther = clrOthers; }
    // Out-of-range options and the current one are ignored.
    void  SetCurItem(int nItem, BOOL bNotify);
    short GetCurItem() const { return nCurItem; }
    short GetFrame() const { return nFrame; }
    CRect GetOptionRect(int nItem);
    void  Inform();

protected:
    enum { kAnimTimer = 200, kAnimMs = 40 };

    BOOL HasGrid(const CRect& rcClient) const;
    void Paint();
    void SetFrames(int nNewFrame);

    afx_msg void    OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg void    OnPaint();
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL       bAnimate;
    BOOL       bFocus;
    BOOL       bRtl;
    BOOL       bBusy;
    BOOL       bCycle;
    CArray<CWnd*, CWnd*> arLinkWnd;
    CArray<char*, char*> arOptionText;   // own copies
    CCColor    clrCurrent;
    CCColor    clrOther;
    CCFontInfo fiFont;
    int        nFontLang;
    CCImage*   pImageFocus;              // not owned
    CCImage*   pImage;
    CCRadioItemData* pItem;
    short      nColumns;
    short      nOptionCount;
    short      nFrame;
    short      nCurItem;
    short      nStep;
    short      nLinkCount;
    short      nOptionTextCount;
    short      nRows;
};

// cchstdlg.h - the drop-down of an edit field's history: a modal popup built on the library's
// message-box dialog template, holding a scroll bar and a list box or a cell grid over the
// history. It ends with 1 when an item is chosen, 0 on a click outside, 1000 on Tab and 1001 on
// Shift+Tab.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccinform.h"
#include "ccmsg.h"
#include "ccrect.h"

class CCFlatBox;
class CCImagePart;
class CCListBox;
class CCSuperCollect;
class CCSuperScrollBar;

// The number of the library's message-box dialog template: -1 until the application sets it.
extern int g_nMsgBoxTemplate;

class CCHistDlg : public CDialog {
public:
    CCHistDlg(CWnd* pOwner, CCRect rcDropDown, CCRect rcDropList, CCRect rcDropBar, CCSuperCollect* pHistory,
              short nFontNumber, int nDisplayLang, short nFlatRows, short nFlatCols, int nDropDownBorder,
              BOOL bCloseOnRelease, CCColor clrBack, CCColor clrText, CCColor clrSelText, CCColor clrFrameTopLeft,
              CCColor clrFrameBottomRight, CCImagePart* pImgBarTrack, CCImagePart* pImgBarThumb,
              CCImagePart* pImgDropBack, BOOL bImageFlag, int nKeyboardLang);
    virtual ~CCHistDlg();

    void   AddInformWnd(CWnd* pTarget, WORD nMask);
    void   SetRgn(CRgn* pRgn) { rgnDropDown = pRgn; }
    int    StoreCurSel();
    int    GetCurIndex();
    int    GetChosenIndex() const { return nChosenIndex; }
    LPCSTR GetChosenText() const { return lpszChosenText; }
    CCListBox* GetListBox() const { return pListBox; }
    CCFlatBox* GetFlatBox() const { return pFlatBox; }

    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnInitDialog();

protected:
    void Inform(WORD nCode);
    BOOL Forward(UINT message, UINT nFlags, CPoint pt);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnDestroy();
    afx_msg void    OnPaint();
    afx_msg void    OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg LRESULT OnListEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFlatBoxEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAnswerOne(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL              bCloseOnRelease;
    int               nDropDownBorder;
    int               nKeyboardLang;
    CCFlatBox*        pFlatBox;
    BOOL              bImageFlag;
    CCImagePart*      pImgDropBack;
    CCImagePart*      pImgBarTrack;
    CCImagePart*      pImgBarThumb;
    CCListBox*        pListBox;
    CCRect            rcDropDown;
    CCRect            rcDropList;
    CCRect            rcDropBar;
    CRgn*             rgnDropDown;
    CCSuperCollect*   pHistory;
    CCSuperScrollBar* pScrollBar;
    int               nChosenIndex;
    short             nFontNumber;
    short             nFlatRows, nFlatCols;
    char*             lpszChosenText;
    CCInformArray arInformData;
};

// ccautcmp.h - the path field's drop-down: a window of its own on the desktop holding a list over
// a string collection and a scroll bar beside it. While open it holds the mouse capture and
// passes the mouse on to the list and the bar; it tells its listeners of a possible choice with
// CCM_AUTOCOMPLETE 8. Its owner gives it the geometry and the collection and opens and closes it.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccinform.h"
#include "ccrect.h"

class CCEditTree;
class CCImage;
class CCImagePart;
class CCListBox;
class CCSuperCollect;
class CCSuperScrollBar;

class CCAutoComplete : public CWnd
{
public:
    enum { kListId = 360, kBarId = 5000, kPopupId = 1000, kEventChoice = 8 };

    // The rectangles: the window in screen coordinates, the list and the bar in its client
    // coordinates. The three further colours are accepted and not used. A null track image
    // gives the plain bar. Only the child objects are made here, no window.
    CCAutoComplete(CCEditTree* pOwner, CCRect rcWindow, CCRect rcList, CCRect rcBar,
                   CCSuperCollect* pCollection, short nFontNumber, int nLanguage, int nFrameStyle,
                   BOOL bCloseOnOutsidePress, CCColor clrBack, CCColor clrText, CCColor clrOther1,
                   CCColor clrOther2, CCColor clrOther3, CCImagePart* pTrack, CCImagePart* pThumb,
                   CCImage* pBackImage, int nKeyboardLang);
    ~CCAutoComplete() override;

    // The window's class: saves what it covers, one device context, the menu colour behind.
    static LPCSTR RegisterClass();
    // Makes the window on the desktop, hidden.
    BOOL CreatePopup();
    int  CreateControls(CCListBox*& pList);
    BOOL AddInformWnd(CWnd* pTarget, WORD wMask);
    int  Inform(WORD nEvent);
    int  GetCurIndex();
    LPCSTR GetChosenText() const { return m_pszChosen ? m_pszChosen : ""; }
    void Close();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CCListBox* GetList() const { return m_pList; }
    CCSuperScrollBar* GetScrollBar() const { return m_pScrollBar; }
    const CCRect& GetListRect() const { return m_rcList; }
    const CCRect& GetBarRect() const { return m_rcBar; }

protected:
    // The child under a point of the popup's client area, and the point in the child's.
    CWnd* ChildAt(CPoint pt, CPoint& ptChild);
    BOOL  Forward(UINT nMsg, UINT nFlags, CPoint pt);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnDestroy();
    afx_msg void    OnActivateApp(BOOL bActive, DWORD dwThreadId);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void    OnPaint();
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL    OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnListEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAnswerOne(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL              m_bCloseOnOutsidePress;
    int               m_nFrameStyle;
    int               m_nKeyboardLang;
    CCImage*          m_pBackImage;
    CCImagePart*      m_pTrack;
    CCImagePart*      m_pThumb;
    CCListBox*        m_pList;
    CCRect            m_rcWindow;
    CCRect            m_rcList;
    CCRect            m_rcBar;
    CCSuperCollect*   m_pCollection;
    CCSuperScrollBar* m_pScrollBar;
    CCEditTree*       m_pOwner;
    int               m_nCurIndex;
    short             m_nFontNumber;
    char*             m_pszChosen;
    CCInformArray     m_arListeners;
    short             m_nListenerCount;
};

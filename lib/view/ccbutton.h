// ccbutton.h - the library's push button: a child window drawn from skin images (one per look,
// with animated transitions between them) or as a plain 3-D face, with an optional caption in
// one of the library's fonts. It raises its events to the form item it is attached to or to its
// own listeners with CCM_BUTTONCOMMAND.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccmsg.h"
#include "cccolor.h"
#include "ccfntinf.h"

class CCImage;
class CCSuperMM;
class CCButtonItemData;

class CCButton : public CWnd {
public:
    // Looks, each with its image.
    enum { kNormal, kFocus, kPressed, kToFocus, kToNormal, kToPressed, kRelease };
    // Events, wParam of CCM_BUTTONCOMMAND.
    enum { kEventPressed = 1, kEventClicked = 2, kEventDown = 4, kEventLeft = 8,
           kEventRight = 16, kEventUp = 32 };

    CCButton();
    // nUnused is not read.
    CCButton(CCImage* pNormal, CCImage* pFocus, CCImage* pPressed, LPCSTR lpszCaption,
             short nFontNo, CCColor clrNormalTxt, CCColor clrActiveTxt, short nDx, short nDy,
             int nUnused, BOOL bHoverFocus, int nLang);
    virtual ~CCButton();

    virtual BOOL RestartAnimation();
    // The framework's generic creation makes nothing: the button is made by its own Create.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    BOOL AddInformWnd(CWnd* pWnd, WORD wMask);
    void SetImages(CCImage* pNormal, CCImage* pFocus, CCImage* pPressed);
    void SetTransitionImages(CCImage* pToFocus, CCImage* pToNormal, CCImage* pToPressed,
                             CCImage* pRelease);
    void SetBackImage(CCImage* pImage) { pBackImage = pImage; }
    void SetBackColors(CCColor clrNormal, CCColor clrActive)
    {
        clrNormalBack = clrNormal;
        clrActiveBack = clrActive;
    }
    void SetPlayer(CCSuperMM* pMM, BOOL bOnPress) { pPlayer = pMM; bPlayOnPress = bOnPress; }
    void SetFocusOnHover(BOOL bHoverFocus) { bFocusOnHover = bHoverFocus; }
    void SetHitRegion(CRgn* pRgn) { pHitRgn = pRgn; }
    void SetCaptionOffset(short nOffset) { nCaptionOffset = nOffset; }
    void SetCaption(LPCSTR lpszText);
    void SetState(int nNewState);
    int  GetState() const { return nState; }
    void StartTimer();
    void StopTimer();
    void Inform(WORD nEvent);
    // Shared by every button; none (0) leaves WM_SETCURSOR to the default handling.
    static void SetHoverCursor(HCURSOR hCursor) { hHoverCursor = hCursor; }

    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    enum { kAnimTimer = 200, kAnimMs = 10 };

    CCImage* StateImage(int nLook) const;
    void     Paint();
    void     PaintFace(CDC* pDC);
    void     DrawDottedRect(CDC* pDC, const CRect& rc);
    void     PlaceCaption();
    void     RestartPlayer();
    void     GoToLook(int nTransition, int nStill);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL    OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg void    OnPaint();
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL       bPressed;
    BOOL       bTimer;
    BOOL       bPlayOnPress;
    BOOL       bFocusOnHover;
    CArray<CCInformData, CCInformData&> arInformWnd;
    int        nState;
    CCColor    clrActiveBack;
    CCColor    clrActiveText;
    CCColor    clrNormalBack;    // white: no background fill in any look
    CCColor    clrNormalText;
    CCFontInfo fiCaption;
    CCImage*   pBackImage;       // images, player and region are not owned
    CCImage*   pFocusImage;
    CCImage*   pPressedImage;
    CCImage*   pNormalImage;
    CCImage*   pToFocusImage;
    CCImage*   pToNormalImage;
    CCImage*   pToPressedImage;
    CCImage*   pReleaseImage;
    int        nLanguage;
    CCSuperMM* pPlayer;
    CCButtonItemData* pItem;
    CRgn*      pHitRgn;          // null: the client rectangle
    short      nPressDx;
    short      nPressDy;
    short      nFont;
    short      nInformCount;
    short      nCaptionOffset;
    short      nCaptionX;
    short      nCaptionY;
    char*      lpszCaption;

    static HCURSOR hHoverCursor;
};

// setupmsgbox.h - the installer's message box: a popup drawn from skin images, its text in a
// read-only view with an image scroll bar, and one, two or three image buttons chosen by a
// button set. Show returns the clicked button's id (IDOK ... IDCONTINUE).
#pragma once
#include <afxwin.h>

#include "cccolor.h"
#include "ccrect.h"

class CCButton;
class CCImage;
class CCImgScrollBar;
class CCScrollBar;
class CCStrParag;
class CCView;

class CSetupMsgBox : public CDialog {
public:
    // Button sets.
    enum { kYesNoCancel, kYesNo, kOkCancel, kOk, kCancel, kAbortRetryIgnore, kRetryCancel,
           kCancelTryContinue, kSets };
    // Button kinds, in the order of the hit regions.
    enum Kind { kKindCancel, kKindNo, kKindOk, kKindYes, kKindAbort, kKindRetry, kKindIgnore,
                kKindTryAgain, kKindContinue, kKinds };
    // Button positions, in the order of the rectangles kept.
    enum { kTwoFirst, kTwoSecond, kThreeFirst, kThreeSecond, kThreeThird, kOne, kPositions };

    explicit CSetupMsgBox(CCImgScrollBar* pScrollBar);
    ~CSetupMsgBox() override;

    void SetFrameImages(CCImage* pOne, CCImage* pTwo, CCImage* pThree, LPCSTR lpszRegionBitmap,
                        CCColor clrKey);
    void SetButtonCaptions(LPCSTR lpszYes, LPCSTR lpszOk, LPCSTR lpszNo, LPCSTR lpszCancel,
                           LPCSTR lpszAbort, LPCSTR lpszRetry, LPCSTR lpszIgnore,
                           LPCSTR lpszTryAgain, LPCSTR lpszContinue, CCColor clrText,
                           CCColor clrActiveText, int nFont);
    void SetButtonRects(const RECT& rcOne, const RECT& rcTwoSecond, const RECT& rcTwoFirst,
                        const RECT& rcThreeFirst, const RECT& rcThreeSecond, const RECT& rcThreeThird);
    void SetButtonRegions(CRgn* pYes, CRgn* pOk, CRgn* pNo, CRgn* pCancel, CRgn* pAbort,
                          CRgn* pRetry, CRgn* pIgnore, CRgn* pTryAgain, CRgn* pContinue);
    // Faces button by button, each as normal, focus, pressed. FALSE, and nothing kept, when one
    // is missing.
    BOOL SetOkImages(CCImage* const apOk[3], CCImage* pUnderlay);
    BOOL SetCancelImages(CCImage* const apCancel[3], CCImage* pUnderlay);
    BOOL SetOkCancelImages(CCImage* const apFaces[6], CCImage* pUnderlay);
    BOOL SetYesNoImages(CCImage* const apFaces[6], CCImage* pUnderlay);
    BOOL SetYesNoCancelImages(CCImage* const apFaces[9], CCImage* pUnderlay);
    BOOL SetAbortRetryIgnoreImages(CCImage* const apFaces[9], CCImage* pUnderlay);
    // The Cancel faces (the first three) may be missing.
    BOOL SetCancelTryContinueImages(CCImage* const apFaces[9], CCImage* pUnderlay);
    BOOL SetIcon(CCImage* pImage, int l, int t, int r, int b);
    void SetViewLayout(int l, int t, int r, int b, int nFontRtl, int nFontEng, CCColor clrA,
                       CCColor clrB, int nLang);
    void SetViewLayoutOnImage(int l, int t, int r, int b, int nFont, CCImage* pImage,
                              CCColor clrText, int nLang);
    void SetButtonsFocusOnHover(BOOL bSet) { m_bFocusOnHover = (BYTE)(bSet != FALSE); }

    CCView* GetView();
    // One more paragraph; without bAppend the earlier ones go first.
    BOOL SetText(LPCSTR lpszText, BOOL bAppend);
    // -1 when the box is not set up for the set, or is up already.
    int  Show(LPCSTR lpszText, int nSet, BOOL bAppend);
    // Between the start and the end of a showing.
    BOOL IsShowing() const { return m_hWnd != NULL; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // For the buttons' owners and tests: the button windows of the current showing.
    CCButton* GetButton(int i) const { return i >= 0 && i < 3 ? m_apButtons[i] : NULL; }
    int  GetSet() const { return m_nSet; }
    static int KindId(int nKind);
    // The kinds of a set's buttons (-1 for none), its frame (1-3 buttons) and its Esc answer
    // (0: the framework's cancel).
    static int SetKind(int nSet, int i);
    static int SetButtons(int nSet);
    static int SetEscape(int nSet);

protected:
    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnClose();
    afx_msg void    OnDestroy();
    afx_msg void    OnPaint();
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnButtonCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateView();
    BOOL StoreFaces(int nFaceSet, CCImage* const* apFaces, int nFirst, int nCount, CCImage* pUnderlay);
    CCImage* FrameOf(int nSet) const;
    int  ButtonIndexOf(HWND hWnd) const;

    BYTE            m_bFocusOnHover;
    CRgn*           m_apRegionSources[kKinds];
    CCImage*        m_pIcon;
    CCButton*       m_apButtons[3];
    CCColor         m_clrText;
    CCColor         m_clrActiveText;
    CCColor         m_clrKey;
    CCImage*        m_apFrames[3];          // one, two, three buttons
    CCImage*        m_apFaces[kSets][9];    // by face set, button by button
    CCImage*        m_pUnderlay;
    int             m_nSet;
    CCRect          m_arcButtons[kPositions];
    CCRect          m_rcIcon;
    CCRect          m_rcView;
    CRgn            m_aRegions[kKinds];
    CCScrollBar*    m_pOwnScrollBar;
    CCImgScrollBar* m_pImgScrollBar;
    CCStrParag*     m_pSource;
    CCView*         m_pView;
    int             m_nButtonFont;
    CString         m_astrCaptions[kKinds];
    CString         m_strRegionBitmap;
};

// The one message box of the installer.
extern CSetupMsgBox* g_pSetupMsgBox;

// cchelp.h - the help window: a bar of up to eight buttons above a hypertext view over a help
// file, with popups for popup links; and the popup, a borderless window with a shadow that
// shows one topic under a point and closes on a click outside its links.
#pragma once
#include <afxwin.h>
#include "cchyptxt.h"

class CCButton;
class CCFileStream;
class CCHprTxtParag;
class CCScrollBar;

// Button mask bits, in bar order; kNoBar leaves the bar out.
enum {
    HB_NEXT = 1, HB_PREVIOUS = 2, HB_BACK = 4, HB_FORWARD = 8, HB_HOME = 16, HB_PRINT = 32,
    HB_SEARCH = 64, HB_EXIT = 128, HB_NOBAR = 0x100,
};

class CCHelp : public CDialog {
public:
    enum { kFirstButtonId = 310, kButtons = 8, kViewId = 100 };

    CCHelp(UINT nTemplate, LPCSTR lpszHelpFile, CRect rcWindow, CWnd* pParent, WORD wButtons,
           int nLanguage, LPCSTR lpszTitle, DWORD dwExtraStyle);
    virtual ~CCHelp();

    BOOL SetHelpFile(LPCSTR lpszHelpFile);
    BOOL ShowTopic(long nKey);
    int  PopupTopic(long nKey, CPoint pt, int nLineHeight);
    BOOL Back();
    BOOL Forward();
    BOOL Next();
    BOOL Previous();
    BOOL Home();
    BOOL CanGoBack() const;
    BOOL CanGoForward() const;
    BOOL HasNext() const;
    BOOL HasPrevious() const;

    virtual void CreateButtons();
    virtual void UpdateButtons();
    virtual void SetViewStyle(CCView* pView);
    virtual void LoadCaptions(int nLanguage);
    virtual void SetPopupViewStyle(CCView* pView);

    // The rectangle of the button after rc in a bar of the given width.
    static CRect NextButtonRect(int nWidth, CRect rc, int nLanguage);

    CCHyperText*   GetView() const { return pView; }
    CCHprTxtParag* GetReader() const { return pReader; }
    CCButton*      GetButton(int i) const { return i >= 0 && i < kButtons ? apButtons[i] : NULL; }
    CRect          GetViewRect() const { return rcView; }
    int            GetPopupOffsetY() const { return nPopupOffsetY; }
    LPCSTR         GetCaption(int i) const { return apszCaptions[i]; }

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    afx_msg void    OnDestroy();
    afx_msg LRESULT OnButtonCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHyperTextEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL OpenFile(LPCSTR lpszHelpFile);
    void Reload();
    void ButtonClicked(int nId);

    CCHprTxtParag* pReader;
    CCHprTxtParag* pPopupReader;
    CCHyperText*   pView;
    int            nLanguage;
    CCFileStream*  pFile;
    CRect          rcWindow;
    DWORD          dwExtraStyle;
    int            nPopupOffsetY;
    UINT           nTemplate;
    WORD           wButtons;
    CRect          rcView;
    CCSuperScrollBar* pScrollBar;
    CCButton*      apButtons[kButtons];
    LPCSTR         apszCaptions[kButtons];   // in mask order
    CString        strTitle;
};

class CCHelpPopup : public CDialog {
public:
    CCHelpPopup(UINT nTemplate, long nKey, CCHprTxtParag* pReader, CCHelp* pHelp, int x, int y,
                int nLineHeight);
    virtual ~CCHelpPopup();

    // Where a popup of text size w x h opens under (x, y), kept inside the screen.
    static CRect PlaceRect(int x, int y, int nLineHeight, int w, int h, int cxScreen, int cyScreen);
    CCHyperText* GetView() const { return pView; }

protected:
    virtual BOOL OnInitDialog();
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnPaint();
    afx_msg void    OnDestroy();
    afx_msg LRESULT OnHyperTextEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void PlaceWindow();

    BOOL           bLinkUsed;
    CBitmap        bmScreen;
    CDC*           pScreenDC;
    CBitmap*       pOldScreenBitmap;
    CCHprTxtParag* pReader;
    CCHyperText*   pView;
    CCScrollBar*   pScrollBar;
    int            x, y;
    CCHelp*        pHelp;
    int            nLineHeight;
    int            cxScreen, cyScreen;
};

// The application's help window; null unless the application sets it.
extern CCHelp* g_pHelp;

// cctabwin.h - the panel window of a tab container: it paints the container, passes clicks on
// the page captions to it and runs the library's context-help mode, in which a click on an
// element opens that element's help instead of acting.
#pragma once
#include <afxwin.h>
#include "ccmsg.h"

class CCTabPanelData;

class CCTabWin : public CWnd {
public:
    CCTabWin();
    virtual ~CCTabWin();

    // The framework's generic creation makes nothing: the panel is made by its own Create.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    void BeginHelpMode();
    void EndHelpMode();
    int  GetHelpMode() const { return nHelpMode; }
    void SetFrozen(BOOL bFreeze) { bFrozen = bFreeze; }
    // Gives the global tooltip the language's tip fonts.
    void UpdateToolTipFonts();

    static void SetHelpCursors(HCURSOR hHelp, HCURSOR hLink);
    static void SetToolTipDelays(int nType1, int nType2, int nType3);

protected:
    int  HitTest(CPoint point) const;

    afx_msg void    OnPaint();
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL            bOverLink;
    int             nHelpMode;
    BOOL            bFrozen;
    CCTabPanelData* pItem;
    HCURSOR         hSavedCursor;

    static HCURSOR  hHelpCursor;
    static HCURSOR  hLinkCursor;
    static int      anToolTipDelays[3];
};

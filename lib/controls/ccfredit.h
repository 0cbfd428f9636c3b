// ccfredit.h - the framed edit: the system's edit control with a background and a text colour,
// one English library font, a maximum length, a link that copies a list box's current text into
// it, and a change event for its listeners.
#pragma once
#include <afxwin.h>
#include <afxctl.h>
#include <afxtempl.h>
#include "ccmsg.h"
#include "cccolor.h"
#include "ccfntinf.h"

class CCFrEditItemData;
class CCItemWndLink;

class CCFrEdit : public CEdit {
public:
    enum { kEventChanged = 1, kListGotFocus = 8 };

    CCFrEdit();
    CCFrEdit(short nFontNo, short nMaxLength, CCColor clrBackground, CCColor clrTextColour);
    virtual ~CCFrEdit();

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    int  GetText(LPSTR lpszBuffer);       // at most nMaxLen characters with the terminator
    void SetText(LPCSTR lpszText) { SetWindowText(lpszText); }
    BOOL AppendText(LPCSTR lpszText);     // FALSE, unchanged, when the joined text is too long
    void SetColors(CCColor clrBackground, CCColor clrTextColour);
    void SetFontNumber(short nFontNo);
    void Enable(BOOL bEnable) { EnableWindow(bEnable); }
    BOOL AddInformWnd(CWnd* pWnd, WORD wMask);
    BOOL AddItemListener(CCItemWndLink* pItemLink);
    void Inform(WORD nEvent);

protected:
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg HBRUSH  CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnListEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL       bCreated;
    CCColor    clrBack;
    CCColor    clrText;
    CCFontInfo fiFont;
    CBrush     brBack;
    short      nInformCount;
    short      nFontNo;
    short      nMaxLen;          // the window takes nMaxLen - 1 characters
    CCFrEditItemData* pItem;
    CArray<CCInformData, CCInformData&> arInformData;
    char*      lpszListText;     // the linked list's text, sized from that text
};

// ccedit.h - the edit field: a border or background image, an optional drop button, one entry
// engine inside, an input history in a string collection with its drop-down, and links that
// take the text or the 1-based number of a linked list or view.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccinform.h"
#include "cclnkedt.h"
#include "ccmsg.h"
#include "ccrect.h"

// Declares an edit control built from a frame window that holds a separate text engine,
// CCSuperEdit, by pointer. Events come back to the frame as window messages, with one handler each
// for the engine, the lists, the history drop-down and linked views. Outside code uses the public
// setters, of which the inline ones just store a field and neither repaint nor move anything. The
// same settings exist in CCEditItemData, the record a form item hands over with its attach and
// detach messages when it borrows the field.
class CCEditItemData;
class CCHistDlg;
class CCImagePart;
class CCSuperCollect;
class CCSuperEdit;

// CWnd has to stay the first base, because MFC message maps cast handlers as CWnd members.
// CCLinkedEdit supplies the virtual GetText, GetNumber and GetKeyboardLanguage overridden here, so
// linked code can read the field through that base alone.
class CCEdit : public CWnd, public CCLinkedEdit {
public:
    CCEdit(short nFontNumber, short nMaxLength, int nKeyboardLang, int nTextEncoding, int nBorderStyle,
           int nUnused, int nDisplayLang);
    CCEdit(int nHistoryMode, short nFontNumber, short nMaxLength, int nKeyboardLang, int nTextEncoding,
           int nBorderStyle, CCSuperCollect* pHistory, BOOL bOwnHistory, int nButtonPos, int nListKind,
           LPCSTR lpszSection, short nFlatRows, short nFlatCols, int nUnused, int nDisplayLang);
    CCEdit();
    virtual ~CCEdit();

    // The generic window creation makes nothing: only the class's own Create does.
    virtual BOOL Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext* = NULL) { return 0; }
    // Has a different signature from CWnd::Create and so does not override it: a call through a
    // CWnd pointer reaches the overload above and gets 0.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    virtual CRect GetDropDownListRect();
    virtual CRect GetDropDownBarRect();
    int WholeRowsHeight() const;
    virtual BOOL  PreTranslateMessage(MSG* pMsg);

    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL HasFocus();
    void AddInformWnd(CWnd* pTarget, WORD nMask);

    void   SetText(LPCSTR lpsz);
    LPCSTR GetText(int nEncoding) override;
    // Passes the field's own encoding to the virtual GetText, so an override in a derived class
    // answers here too.
    LPCSTR GetOwnText() { return GetText(nTextEncoding); }
    int    GetNumber() override;
    void   SetNumber(int n);
    void   ReplaceSel(LPCSTR lpsz, BOOL bCaretBack);
    void   TypeChar(int c);
    CCSuperEdit* GetEngine() const { return pEngine; }

    void   SetHistory(int nMode, CCSuperCollect* pList, LPCSTR lpszSection, BOOL bOwn);
    // Hands out the collection itself, not a copy: entries the caller changes are changed for the
    // field as well.
    CCSuperCollect* GetHistory() const { return pHistory; }
    int    GetHistoryMode() const { return nHistoryMode; }
    void   AddToHistory();
    void   SetCurSel(int i);
    int    GetCurSel();
    int    GetHistIdx() const { return nHistIdx; }
    LPCSTR GetDropDownText();
    void   DropDown();

    void SetColors(COLORREF clrBackNew, COLORREF clrTextNew, COLORREF clrSelTextNew, COLORREF clrTopLeft,
                   COLORREF clrBottomRight);
    void SetKeyboardLanguage(int n);
    int  GetKeyboardLanguage() const override { return nKeyboardLang; }
    void SetSelectOnFocus(BOOL b) { bSelectOnFocus = b; }
    void SetFont(int nFont, int nLang);
    // Some of the text in a second font, until the text changes (CCSuperEdit::SetRuns).
    void SetRuns(int nFont, int nLang, LPCSTR lpszRuns);
    // Stores the number and nothing else, with no font language and no font loaded by this call.
    void SetFontNumber(short n) { nFontNumber = n; }
    void SetHideSelection(BOOL b);
    void SetPasswordChar(char ch);
    void SetLinkByNumber(BOOL b) { bLinkByNumber = b; }
    BOOL GetLinkByNumber() const { return bLinkByNumber; }
    void SetCloseOnRelease(BOOL b) { bCloseOnRelease = b; }
    void SetDropDownRect(int l, int t, int r, int b, BOOL bAbsolute);
    // Keeps four plain edges; the matching rectangle in CCEditItemData starts with -1 in all of
    // them.
    void SetDropDownListRect(int l, int t, int r, int b) { rcDropList = CCRect(l, t, r, b); }
    void SetDropDownBarRect(int l, int t, int r, int b);
    void SetDropDownBorder(int n);
    void SetButtonPos(int n);
    void SetButtonWidth(short n);
    void SetBarWidth(short n) { nBarWidth = n; }
    void SetDropDownHeight(short n);
    void SetDropDownStyle(int nKind, short nRows, short nCols);
    // Keeps the caller's pointer without copying the region, so the CRgn must stay alive for as
    // long as the field may use it.
    void SetDropDownRgn(CRgn* p) { rgnDropDown = p; }
    void SetImages(CCImagePart* pBack, CCImagePart* pButtonUp, CCImagePart* pButtonDown, CCImagePart* pBarTrack,
                   CCImagePart* pBarThumb, CCImagePart* pDropBack, BOOL bFlag);
    // Styles 1 and 2 are their own width in pixels and every other value counts as no border:
    // style 3 or -1 gives 0.
    int  GetBorderWidth() const { return nBorderStyle == 2 ? 2 : nBorderStyle == 1 ? 1 : 0; }
    // Maps like GetBorderWidth but from its own setting, so a field with a border of 2 can have a
    // drop-down with a border of 1 or none.
    int  GetDropDownBorderWidth() const { return nDropDownBorder == 2 ? 2 : nDropDownBorder == 1 ? 1 : 0; }
    CRect GetButtonRect();
    CRect GetEngineRect();
    CRect GetDropDownWindowRect();
    CCHistDlg* GetOpenDropDown() const { return pDropDown; }

protected:
    void Init();
    void MakeEngine(CFont* pFont, int nLength, BOOL bReadOnly);
    void Inform(WORD nEvent);
    void LoadFont();
    void SetLinkedText(LPCSTR lpsz);
    // Takes the pointer by reference, so the call can change the caller's pointer itself and not
    // just the characters behind it.
    char* Buffer(char*& p);
    void EndPress();

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnPaint();
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg LRESULT OnDropDownMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEngineEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHistDlgEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnViewEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL            bDropDownAbsolute;
    BOOL            bCreated;
    BOOL            bSelectOnFocus;
    BOOL            bDropDown;
    BOOL            bHideSel;
    BOOL            bCloseOnRelease;
    BOOL            bButtonDown;
    BOOL            bLinkByNumber;
    BOOL            bInInform;
    BOOL            bOwnHistory;
    BOOL            bPooled;
    CCInformArray arInformData;
    int             nBorderStyle;
    int             nDropDownBorder;
    int             nTextEncoding;
    int             nHistoryMode;
    CCColor         clrSelText, clrBack, clrFrameBottomRight, clrText, clrFrameTopLeft;
    int             nKeyboardLang;
    CCFontInfo      fiFont;
    CCHistDlg*      pDropDown;
    int             nButtonPos;
    int             nListKind;
    BOOL            bImageFlag;
    CCImagePart*    pImgButtonUp;
    CCImagePart*    pImgButtonDown;
    CCImagePart*    pImgDropBack;
    CCImagePart*    pImgBack;
    CCImagePart*    pImgBarTrack;
    CCImagePart*    pImgBarThumb;
    int             nDisplayLang;
    CCRect          rcDropDown;
    CCRect          rcDropList;
    CCRect          rcDropBar;
    CRgn*           rgnDropDown;
    CCSuperCollect* pHistory;
    CCSuperEdit*    pEngine;
    // The record is a base of the form item, so it lives and dies with that item, and its lpszText
    // buffer belongs to the item.
    CCEditItemData* pItem;
    int             nHistIdx;
    short           nFlatCols, nFlatRows;
    short           nFontNumber;
    short           nDropHeight;
    short           nButtonWidth;
    short            nInformCount;
    short           nBarWidth;
    short           nMaxLength;
    char*           lpszConvBuf;
    char*           lpszLinkBuf;
};

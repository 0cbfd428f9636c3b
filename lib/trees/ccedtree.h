// ccedtree.h - the path field over an outline tree: a one-line field for the labels of a node and
// its ancestors joined by "\". After each typed change it resolves the path against the tree's
// record source and lists, in its drop-down, the children whose labels start with the part being
// typed; Enter selects the path's node in the tree, and a change of the tree's current node
// writes that node's path into the field. Its input history is its item's collection.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccinform.h"
#include "ccrect.h"
#include "cctabetr.h"

class CCAutoComplete;
class CCImage;
class CCListBox;
class CCMemCollect;
class CCSuperCollect;
class CCSuperEdit;
class CCTree;

class CCEditTree : public CWnd, public CCSuperEditTree
{
public:
    enum { kEngineId = 400, kDefaultLength = 200, kMaxItemText = 1000, kCandidates = 1000 };
    enum { kEventChanged = 1, kEventDown = 2, kEventLButtonDown = 4, kEventLButtonUp = 8,
           kEventRButtonDown = 16, kEventEnter = 64, kEventEscape = 128 };

    CCEditTree();   // for the control pool: the drop-down works only while an item is attached
    // Stand-alone: a plain field with events; it never drops down. nUnused has no effect.
    CCEditTree(CCTree* pTree, short nFontNumber, short nMaxLength, int nKeyboardLang,
               int nTextEncoding, int nFrameStyle, int nUnused, int nLanguage);
    ~CCEditTree() override;

    // The window is made only through the four-argument Create.
    BOOL Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext* = NULL) override
    {
        return 0;
    }
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual CCRect GetDropListRect();     // popup client coordinates
    virtual CCRect GetDropScrollRect();

    // The field's operations (those its item forwards first).
    LPCSTR GetText(int nEncoding) override;
    LPCSTR GetOwnText() { return GetText(m_nTextEncoding); }
    int    GetNumber() override;
    void   SetNumber(int nNumber) override;
    void   SetText(LPCSTR lpszText) override;
    void   ReplaceSel(LPCSTR lpszText, BOOL bFlag) override;
    int    SendKey(UINT nCode) override;
    BOOL   HasFocus() override;
    void   Enable(BOOL bEnable);
    CCSuperCollect* GetHistory() override { return m_pHistory; }
    int    GetHistoryIndex() override { return m_nHistIdx; }
    void   SelectHistoryItem(int nIndex) override;
    void   AddToHistory() override;
    void   AddListItem(LPCSTR lpszText);
    LPCSTR GetChosenItemText();
    void   ShowDropDown() override;
    void   CloseDropDown();
    void   UpdateDropDown();
    BOOL   FindPathRecord(LPCSTR lpszPath, int* pnFirstCandidate);
    static BOOL IsTypedSeparator(BYTE by);
    BOOL   AddInformWnd(CWnd* pTarget, WORD wMask);
    void   Inform(WORD nEvent);

    // Geometry.
    CCRect GetDropWindowRect();           // screen coordinates, kept on the screen
    CCRect GetEditRect();
    int    GetBorderWidth() const { return m_nFrameStyle == 2 ? 2 : m_nFrameStyle == 1 ? 1 : 0; }
    int    GetDropBorderWidth() const { return m_nPopupFrame == 2 ? 2 : m_nPopupFrame == 1 ? 1 : 0; }

    // Settings.
    int  GetKeyboardLanguage() const { return m_nKeyboardLang; }
    int  GetUserFlag() const { return m_nUserFlag; }
    void SetKeyboardLanguage(int nLanguage) override;
    void SetSelectOnFocus(BOOL bSelect) override { m_bSelectOnFocus = bSelect; }
    void SetUserFlag(int nFlag) override { m_nUserFlag = nFlag; }
    void SetCloseOnOutsidePress(BOOL bClose) { m_bCloseOnPress = bClose; }
    void SetFontNumber(short nFont) { m_nFontNumber = nFont; }
    void SetScrollBarWidth(short nWidth) { m_nBarWidth = nWidth; }
    void SetColors(CCColor clrBack, CCColor clrText, CCColor clrOther1, CCColor clrOther2,
                   CCColor clrOther3);
    void SetFont(short nFont);
    void SetHideSelection(BOOL bHide);
    void SetPasswordChar(char ch);
    void SetDropWindowRect(int l, int t, int r, int b, BOOL bAbsolute);
    void SetDropHeight(short nHeight);
    void SetDropListRect(int l, int t, int r, int b);
    void SetDropScrollRect(int l, int t, int r, int b);
    void SetDropBorder(int nStyle);
    void SetEditSpan(int nSpan);
    void SetImages(CCImage* pFieldBack, CCImage* pTrack, CCImage* pThumb, CCImage* pPopupBack);

    // State that tests read.
    BOOL  IsDropDownShown() const { return m_bDropDownShown; }
    CCAutoComplete* GetPopup() const { return m_pPopup; }
    CCSuperCollect* GetCandidates() const;
    CCSuperEdit* GetEngine() const { return m_pEngine; }
    CCTree* GetTree() const { return m_pTree; }
    int    GetMatchedCount() const { return m_nMatchedCount; }
    int    GetMatchedRecord() const { return m_nMatchedRecord; }
    LPCSTR GetCompletedPart() const { return m_strCompleted; }
    LPCSTR GetPartialComponent() const { return m_strPartial; }

protected:
    void Init();
    int  MaxLength() const { return m_nMaxLength > 0 ? m_nMaxLength : (int)kDefaultLength; }
    void MakeEngine(CFont* pFont);
    void MakeWorkingCopy();
    void ForwardKeyToList(MSG* pMsg);
    BOOL IsInPopup(CWnd* pWnd) const;
    void DeleteBack();
    int  ClientWidth();   // 0 before the window exists

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnPaint();
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg LRESULT OnEngineEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAutoComplete(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTreeEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDropDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BYTE            m_byTyped;
    int             m_nMatchedCount;
    int             m_nMatchedRecord;
    BOOL            m_bAbsolutePopup;
    BOOL            m_bCreated;
    BOOL            m_bSelectOnFocus;
    BOOL            m_bSkipNextChoice;
    BOOL            m_bDropDownEnabled;
    BOOL            m_bHideSelection;
    BOOL            m_bDropDownShown;
    BOOL            m_bCloseOnPress;
    BOOL            m_bPressed;
    int             m_nUserFlag;
    BOOL            m_bInforming;
    BOOL            m_bPooled;
    CCInformArray   m_arListeners;
    int             m_nFrameStyle;
    int             m_nPopupFrame;
    int             m_nTextEncoding;
    CCColor         m_clrBack, m_clrText;
    CCColor         m_clrOther1, m_clrOther2, m_clrOther3;   // handed to the popup only
    int             m_nKeyboardLang;
    CCFontInfo      m_fiFont;
    CCAutoComplete* m_pPopup;
    int             m_nEditSpan;
    CCImage*        m_pPopupBack;
    CCImage*        m_pFieldBack;
    CCImage*        m_pTrack;
    CCImage*        m_pThumb;
    int             m_nLanguage;
    CCRect          m_rcPopup, m_rcList, m_rcBar;          // all -1: computed
    CCSuperCollect* m_pHistory;                            // the item's; never emptied here
    CCMemCollect*   m_pCandidates;                         // the drop-down's own list
    CCSuperEdit*    m_pEngine;
    CCTabEditTree*  m_pItem;
    CCTree*         m_pTree;
    CCListBox*      m_pList;
    CString         m_strCompleted;
    CString         m_strPartial;
    int             m_nHistIdx;
    short           m_nFontNumber;
    short           m_nDropHeight;
    short           m_nListenerCount;
    short           m_nBarWidth;
    short           m_nMaxLength;
    char*           m_pszConvBuffer;
    char*           m_pszWorking;
    char*           m_pszPartial;                          // into the resolved path
    char            m_chPassword;
};

// cctab.h - pages of form items and the tab container that shows one page at a time in its
// panel, with the pages' captions, the page switch and the Tab order across nested containers.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccraditm.h"
#include "cctabitm.h"

class CCImage;
class CCFaderWnd;
typedef CArray<CCImage*, CCImage*> CCImageList;

class CCTabPage {
public:
    // The tab rectangle is taken as given, right and bottom exclusive.
    CCTabPage(int left, int top, int right, int bottom, CCImage* pBackground, char* lpszCaption,
              int nId, char* lpszToolText);
    CCTabPage(int left, int top, int right, int bottom, CCImageList* pBackgrounds,
              char* lpszCaption, int nId, char* lpszToolText);
    CCTabPage(CRgn* pTabRegion, CCImage* pBackground, char* lpszCaption, int nId,
              char* lpszToolText);
    CCTabPage(CRgn* pTabRegion, CCImageList* pBackgrounds, char* lpszCaption, int nId,
              char* lpszToolText);
    virtual ~CCTabPage();
    // pWnd is the parent window of the items.
    virtual BOOL Show(CWnd* pWnd);
    virtual BOOL Hide(CWnd* pWnd);

    // Appends the item, which the page owns from now on; answers its index.
    int        AddItem(CCTabItem* pItem);
    // Hands the item back to the caller, hidden.
    BOOL       RemoveItem(CCTabItem* pItem);
    CCTabItem* GetItem(int nIndex) const;
    int        GetCount() const { return nItems; }

    void Enable(BOOL bEnable);
    void SetFade(BOOL bFade, int nDurationMs, int nStartOpacity);

    int        HitTest(int x, int y);
    CCTabItem* GetFocusItem();
    BOOL       HasFocus();
    BOOL       TakeFocus(BOOL bForward);
    BOOL       MoveFocus(BOOL bForward, BOOL bWrap);

    BOOL   PtInTab(int x, int y) const;
    void   GetTabRect(CRect* pOut) const;
    int    GetId() const { return nId; }
    char*  GetCaption() const { return pszCaption; }
    char*  GetToolText() const { return pszToolText; }
    int    GetFocusMemory() const { return nFocusMemory; }

    void SetBackImage(CCImage* pImage);
    void SetBackImages(CCImageList* pImages);
    void DrawBackground(CDC* pDC);
    // Gives the tool tip every item's current text; answers the item count.
    int  UpdateItemTips(CWnd* pWnd);

protected:
    void Init(CCImage* pBackground, CCImageList* pBackgrounds);

    BOOL                               bFade;
    BYTE                               byFadeOpacity;
    CArray<CCTabItem*, CCTabItem*>     arItems;
    CCImage*                           pBackImage;
    CCFaderWnd*                        pFader;
    CCImageList*                       pBackImages;
    CCRect                             rcTab;
    CRgn*                              pTabRegion;
    int                                nId;
    short                              nFocusMemory;
    short                              nItems;
    char*                              pszToolText;
    char*                              pszCaption;
    int                                nFadeDuration;
};

// CCM_TABPAGE codes.
enum { kTabPageHelp = 1, kTabPageBeforeShow = 2, kTabPageAfterShow = 4, kTabPageBeforeHide = 8,
       kTabPageAfterHide = 32 };

class CCTab : public CCTabItem, public CCTabPanelData {
public:
    enum { kKind = 14 };

    // The rectangle is inclusive as for every item; an inactive font number of -1 takes the
    // active one.
    CCTab(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, short nActiveFont,
          short nInactiveFont, CCColor clrActive, CCColor clrInactive);
    CCTab(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, CCImage* pBackground,
          short nActiveFont, short nInactiveFont, CCColor clrActive, CCColor clrInactive);
    CCTab(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, CCImageList* pBackgrounds,
          short nActiveFont, short nInactiveFont, CCColor clrActive, CCColor clrInactive);
    ~CCTab() override;

    BOOL       Attach(CWnd* pParent) override;
    BOOL       Detach() override;
    void       Enable(BOOL bEnable) override;
    int        HitTest(int x, int y) override;
    CCTabItem* GetFocusItem() override;
    int        GetKind() override { return kKind; }
    BOOL       HasFocus() override;
    BOOL       TakeFocus(BOOL bForward) override;
    BOOL       OnTab(BOOL bForward, BOOL bWrap) override;

    BOOL       AddPage(CCTabPage* pPage);
    BOOL       RemovePage(int nIndex, BYTE bDelete);
    CCTabPage* GetPage(int nIndex) const;
    int        GetPageCount() const { return nPages; }
    int        GetCurPage() const { return nCurPage; }

    BOOL SelectPage(int nIndex);
    BOOL SelectPageAt(int x, int y) override;

    BOOL AddInformWnd(CWnd* pWnd) { return listeners.AddWnd(pWnd, 0); }
    BOOL AddInformItem(CCTabItem* pItem) { return listeners.AddItem(pItem, 0); }
    void Inform(UINT nCode) override;

    void Draw(CDC* pDC) override;
    BOOL IsEnabled() override { return !bPagesDisabled; }
    BOOL IsVisible() override { return CCTabItem::IsVisible(); }

    void ShowHelp();
    void BeginHelpMode();
    void EndHelpMode();
    void SetShadow(short dx, short dy, CCColor clrActive, CCColor clrInactive);
    // After a change of language, while attached.
    void RefreshToolTips();

protected:
    void Init(short nActiveFont, short nInactiveFont);
    CFont* CaptionFont(BOOL bActive);
    void AddTabTips();
    void DelTabTips();
    BOOL ValidPage(int nIndex) const { return nIndex >= 0 && nIndex < nPages; }

    BOOL                           bPagesDisabled;
    CCItemListeners                listeners;
    CArray<CCTabPage*, CCTabPage*> arPages;
    CCColor                        clrActiveText;
    CCColor                        clrActiveShadow;
    CCColor                        clrInactiveText;
    CCColor                        clrInactiveShadow;
    CCImage*                       pBackImage;
    CCImageList*                   pBackImages;
    CFont*                         pActiveFont;
    CFont*                         pInactiveFont;
    short                          nActiveFont;
    short                          nCurPage;
    short                          nInactiveFont;
    short                          nPages;
    short                          nShadowDx;
    short                          nShadowDy;
    short                          nFontLang;    // the language the caption fonts are fetched in
    BOOL                           bFontsDue;    // the caption fonts are not fetched yet
};

// cctrewnd.h - the window that the family chart and the outline tree are alike in: the bars
// (their own or the item's scroll-bar windows), listeners and events, focus colours, the
// background paint, the frame, the hover cursor and capture, the start and end of a right-button
// drag, middle-button panning, the timers and the type-ahead search over the visible labels.
// Each tree lays out, draws, hints and scrolls its own way through the hooks below.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccinform.h"
#include "ccrect.h"
#include "cctrmodl.h"

class CCImage;
class CCImageArray;
class CCSuperScrollBar;
class CCTabGenealogy;
class CCTabScrollBar;

class CCTreeWnd : public CWnd, public CCTreeModel
{
public:
    enum { kHintTimer = 1234, kTypeTimer = 1235, kTypeSize = 12 };
    // The events both trees raise alike; each adds its own.
    enum { kEventReturn = 1, kEventEscape = 2, kEventF1 = 4, kEventF5 = 8, kEventToggled = 256 };

    ~CCTreeWnd() override;

    // The window is made only through the four-argument Create.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL) override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId);

    // Settings of a stand-alone tree; an attached one takes them from its item. The colours
    // of the current row in use follow the focus at once.
    void SetColors(CCColor clrBack, CCColor clrSelFocused, CCColor clrSelUnfocused, CCColor clrSelText);
    void SetColors(CCColor clrBack, CCColor clrSelFocused, CCColor clrSelUnfocused,
                   CCColor clrTextFocused, CCColor clrTextUnfocused);
    void AddLevelColor(CCColor clr);
    void SetCloseLevel(short nLevels) { CCTreeModel::SetCloseLevel(nLevels); }
    void SetBackImage(CCImage* pImage) { m_pBackImage = pImage; }
    void SetBackImages(CCImageArray* pImages) { m_pBackImages = pImages; }
    void SetFrameStyle(int nStyle) { m_nFrameStyle = nStyle; }
    void SetCursors(HCURSOR hHover, HCURSOR hDrag);

    BOOL AddInformWnd(CWnd* pTarget, WORD wMask);
    // CCM_TREEEVENT (event, this window) to the listeners whose mask shares a bit with it.
    virtual void Inform(WORD nEvent);
    // The value of the current record; 0 without one rather than asking for record -1.
    int  GetCurData();
    void DrawFrame(CDC* pDC, RECT rc, CCColor clrLeftTop, CCColor clrRightBottom);
    // Takes a shown hint away and draws a pending one.
    virtual void DrawHint() = 0;
    // The next visible label that starts with the text becomes current: mode 0 searches from
    // the first row, 1 from the row after the current one, 3 keeps the current record when it
    // matches. Nothing found, the search goes round once, then gives up a code at a time.
    int  TypeAhead(const char* pszText, int nLength, int nMode);

    const CCRect& GetHintRect() const { return m_rcHint; }
    BOOL  IsHintShown() const { return m_bHintShown; }
    BOOL  IsRightDrag() const { return m_bRightDrag; }
    BOOL  IsEraseAllowed() const { return m_bEraseAllowed; }
    int   GetPaintMode() const { return m_nPaintMode; }
    // The bars in use: the item's scroll-bar windows while attached, else the window's own.
    CCSuperScrollBar* GetHorzBar();
    CCSuperScrollBar* GetVertBar();

protected:
    // The window's name, and the milliseconds between the steps of its panning window.
    CCTreeWnd(LPCSTR lpszWindowName, UINT nPanningPeriod);

    // ---- What each tree does its own way ----
    virtual CCTabGenealogy* AttachedItem() = 0;           // null while stand-alone or detached
    virtual void ScrollBy(BOOL bHorz, UINT nCode) = 0;    // a scroll code from one of the bars
    virtual BOOL CanDrag() = 0;                           // something for a right drag to scroll
    virtual void DrawContent(CDC* pDC) = 0;               // the tree, when it is shown
    virtual void OnStandAloneCreated() {}                 // after the own bars are made
    virtual void AfterPanning() {}
    // The record and depth on nRow with the ancestors on the stacks; FALSE when the rows end
    // before it. This walk starts at the start record.
    virtual BOOL WalkToRowStacked(int nRow, int& nRecord, int& nDepth, int* anStack, int* anRows);
    // What a type-ahead answers when the search found nFound only after going round.
    virtual int  WrapResult(int nFound) const { return nFound; }

    void RaiseEvent(int nEvent) override;
    // Tab moves the focus on in the dialog (back with Shift); Esc, F1 and F5 are raised as
    // events. FALSE for other keys.
    BOOL HandleDialogKey(UINT nChar);
    // After a node opened or closed at a click: the events, and the window drawn again.
    void ShowToggled();
    void RemoveHint() { if (m_bHintShown) DrawHint(); }
    // The hint on the parent window: what a shown one covers is put back, what the new
    // rectangle covers is kept, and the box is filled and framed as the hint row asks (the
    // current row's highlight in a dotted yellow frame, else the background in a black one),
    // the text colour chosen with it.
    CPoint HintAnchorOn(CWnd* pParent);   // the anchor in the parent window's coordinates
    void RestoreUnderHint(CDC* pDC, CDC* pMemDC);
    void SaveUnderHint(CDC* pDC, CDC* pMemDC);
    void DrawHintBox(CDC* pDC);

    // A stand-alone tree's bars: a missing one is made here, its window with the tree's, and
    // deleted with the tree.
    void UseBars(CCSuperScrollBar* pHorzBar, CCSuperScrollBar* pVertBar);
    BOOL HasOwnBars() const { return !m_bBarsGiven; }
    void PlaceOwnBars();                      // along the bottom and right edges, m_nBarThickness
    CCSuperScrollBar* ItemBar(CCTabScrollBar* pScrollItem);

    // What both trees take from their item at attach (every node closed, the selection colours
    // in use left to the tree) and give back to it at detach.
    void TakeItemSettings(CCTabGenealogy* pItem);
    void GiveItemState(CCTabGenealogy* pItem);

    // The hover cursor over a node, the capture held while the hint waits, and its end.
    void ShowHoverCursor(BOOL bOverNode);
    void WaitForHint();
    void ReleaseHoverCapture();
    void EndHover();                          // at detach: no hint timer, no capture
    BOOL LabelMatchesStart(int nRecord, const char* pszText, int nLength);

    // The messages each tree answers its own way.
    afx_msg virtual void    OnSize(UINT nType, int cx, int cy) = 0;
    afx_msg virtual void    OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    afx_msg virtual void    OnLButtonDown(UINT nFlags, CPoint point) = 0;
    afx_msg virtual void    OnLButtonUp(UINT nFlags, CPoint point) = 0;
    afx_msg virtual void    OnLButtonDblClk(UINT nFlags, CPoint point) = 0;
    afx_msg virtual void    OnRButtonDblClk(UINT nFlags, CPoint point) = 0;
    afx_msg virtual void    OnMouseMove(UINT nFlags, CPoint point) = 0;
    afx_msg virtual BOOL    OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) = 0;
    afx_msg virtual LRESULT OnAttach(WPARAM wParam, LPARAM lParam) = 0;
    afx_msg virtual LRESULT OnDetach(WPARAM wParam, LPARAM lParam) = 0;

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg UINT    OnGetDlgCode();
    afx_msg void    OnPaint();
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL    OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void    OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnPanningEnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnScrollBarEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCurData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL      m_bHoverCapture;          // the capture is held for a hint or a drag
    BOOL      m_bEraseAllowed;          // off while the panning window runs
    BOOL      m_bHasFocus;
    BOOL      m_bScrollAccepted;
    BOOL      m_bRightDrag;
    BOOL      m_bHoverCursorShown;
    BOOL      m_bHintShown;
    BOOL      m_bHintPending;
    BOOL      m_bBarsGiven;             // the caller's or the form's bars, not the tree's own
    BOOL      m_bShowTree;
    BOOL      m_bPooled;
    CCInformArray m_arListeners;
    short     m_nListenerCount;
    CBitmap*  m_pHintBitmap;            // what the shown hint covers
    int       m_nFrameStyle;
    CCColor   m_aclrLevel[kMaxDepth];
    short     m_nLevelColorCount;
    CCColor   m_clrBack;
    CCColor   m_clrSelBackFocused, m_clrSelBackUnfocused, m_clrSelBack;
    CCColor   m_clrSelTextFocused, m_clrSelTextUnfocused, m_clrSelText;
    int       m_nPaintMode;
    CCFontInfo m_fiFont;
    CCImage*  m_pBackImage;
    CCImageArray* m_pBackImages;
    CCRect    m_rcHint;
    CCSuperScrollBar* m_pHorzBar;       // stand-alone: given or made
    CCSuperScrollBar* m_pVertBar;
    CWnd*     m_pOwnHorzWnd;            // the bars the tree made, deleted with it
    CWnd*     m_pOwnVertWnd;
    short     m_nBarThickness;
    char      m_achLabel[kLabelSize];
    CPoint    m_ptDrag;                 // the mouse at the last step of a right drag
    char      m_achType[kTypeSize];
    int       m_nTypeLength;
    char*     m_pszHint;                // kHintSize bytes
    int       m_nHintRow;
    short     m_nHintLevel;
    short     m_nHintX, m_nHintY;
    HCURSOR   m_hHoverCursor;
    HCURSOR   m_hCursorInEffect;
    HCURSOR   m_hDragCursor;

private:
    LPCSTR    m_pszWindowName;
    UINT      m_nPanningPeriod;
};

// cckeypad.h - an on-screen key pad: keys are rectangles of one window, drawn from skin images,
// with labels and tooltips. Keys named by a code entry lock and unlock at each press (as radio
// buttons with single lock); the others go down while pressed. Arrow keys move a focus key,
// Enter or Space press it, Tab leaves the pad and Esc raises an event.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccmsg.h"
#include "cccolor.h"
#include "ccrect.h"
#include "ccfntinf.h"
#include "cckeyitm.h"

class CCBitSet;
class CCImage;
class CCSuperList;
class CCToolTip;

class CCKeyPad : public CWnd {
public:
    enum { kMaxKeys = 256 };
    // Events, wParam of CCM_KEYPADEVENT.
    enum { kEventDown = 1, kEventUp = 2, kEventFocus = 3, kEventDoubleClick = 4,
           kEventLocked = 5, kEventUnlocked = 6, kEventEscape = 7 };

    CCKeyPad();
    // spare is not read.
    CCKeyPad(CCImage* pDisabled, CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage,
             short nGridRows, short nGridColumns, CCSuperList* pLabelList, CCColor clrUp,
             CCColor clrDown, BYTE bPagingMode, int nSpare, BOOL bTipAbove);
    CCKeyPad(CCImage* pDisabled, CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage,
             CCSuperList* pLabelList, CCColor clrUp, CCColor clrDown, BYTE bPagingMode,
             int nSpare, BOOL bTipAbove);
    virtual ~CCKeyPad();

    // The framework's generic creation makes nothing: the pad is made by its own Create.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // A frame rectangle of (-1, -1, 0, 0) takes the key rectangle.
    BOOL AddKey(const CCRect& rcKey, LPCSTR lpszTip, const CCRect& rcFrame);
    BOOL AddCode(short nKey);
    void SetLabels(CCSuperList* pLabelList);
    void SetKeyImages(CCImage* pDisabled, CCImage* pUp, CCImage* pDown);
    void SetFocusImages(CCImage* pFocusUp, CCImage* pFocusDown);
    void SetKeyFaces(CCKeyFace* pFaces) { pKeyFaces = pFaces; }
    void SetKeyFrame(CCColor clr, BOOL bDotted) { clrFrame = clr; bDottedFrame = (BYTE)bDotted; }
    void SetReadOnly(BOOL bRead) { bReadOnly = (BYTE)bRead; }
    void SetKeyCursor(HCURSOR hCursor) { hKeyCursor = hCursor; }
    void SetSingleLock(BOOL bSingle);
    void SetKeepOneLocked(BOOL bKeep);
    void SetLockBytes(const BYTE* pBytes, int nCount);
    BOOL AddInformWnd(CWnd* pWnd, WORD wMask);

    short GetKeyCount() const { return nKeyCount; }
    short GetCodeCount() const { return nCodeCount; }
    const CCRect& GetKeyRect(int nKey) const { return KeyRect(nKey); }
    short GetFocusKey() const { return nFocusKey; }
    short GetPressedKey() const { return nPressedKey; }
    short GetPage() const { return nPage; }
    BOOL  IsKeyLocked(int nCode) const;
    BOOL  AreAllLocked() const;
    BOOL  AreNoneLocked() const;
    BOOL  IsKeyDown(int nKey) const;
    BOOL  IsKeyEnabled(int nKey) const;
    short GetLockedCode(BOOL bOnlyEnabled) const;
    short CountEnabledKeys(int n) const;
    short GetNthEnabledCode(int n) const;
    CCBitSet* GetLockSet() const { return pLockSet; }
    void  CopyLockSet(CCBitSet& set) const;

    void LockKey(int nCode);
    void UnlockKey(int nCode);
    void SetKeyLock(int nCode, BOOL bLock) { bLock ? LockKey(nCode) : UnlockKey(nCode); }
    void LockAllKeys();
    void EnableKey(int nKey, BOOL bEnable);
    void EnableAllKeys(BOOL bEnable);
    void ChangeFocusKey(int nKey);
    void SetFocusKey(int nKey) { ChangeFocusKey(nKey); }
    void Inform(WORD nEvent);

protected:
    void  InitOwned(CCImage* pDisabled, CCImage* pUp, CCImage* pDown, short nFontNo,
                    int nLanguage, CCSuperList* pLabelList, CCColor clrUp, CCColor clrDown,
                    BYTE bPagingMode, BOOL bTipAbove);
    const CCRect& KeyRect(int nKey) const { return (*parKeyRects)[nKey]; }
    int   CodeOfKey(int nKey) const;            // first code entry naming the key, -1 none
    short HitTest(CPoint pt) const;
    BOOL  HasFocus() const { return nState != 0; }
    void  SelectLabelFont(CDC* pDC);
    void  DrawFace(CDC* pDC, int nKey, BOOL bDown);
    void  DrawDottedFrame(CDC* pDC, const CCRect& rc);
    void  DrawKeyLabel(CDC* pDC, int nKey, CCColor clr);
    void  DrawKeyDown(CDC* pDC, int nKey, BOOL bFace);
    void  DrawKeyUp(CDC* pDC, int nKey, BOOL bFace);
    void  DrawKeyInState(CDC* pDC, int nKey);
    void  RedrawKeyPair(int nOld, int nNew);
    void  Repaint();
    void  Paint(CDC* pDC);
    void  PressKey(int nKey, int nOldFocus, BOOL bMouse);
    void  ReleaseMomentary();
    short FindNextKey(BOOL bForward) const;
    short FindNextKeyVertical(BOOL bDown) const;
    void  MoveFocusTo(short nKey);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg UINT    OnGetDlgCode();
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL    OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void    OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void    OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnPaint();
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BYTE  bKeepOneLocked;
    BYTE  bDottedFrame;
    BYTE  bPaging;
    BYTE  bCursorShown;
    BYTE  bSingleLock;
    BYTE  bBusy;
    BYTE  bReadOnly;
    CArray<CCInformData, CCInformData&> arInformData;
    CArray<short, short>*    parCodes;
    CArray<CCRect, CCRect&>* parKeyRects;
    CArray<CCRect, CCRect&>* parFrameRects;
    CCBitSet*    pEnableSet;     // by key
    CCBitSet*    pLockSet;       // by code entry
    CCColor      clrDownLabel;
    CCColor      clrUpLabel;
    CCColor      clrFrame;
    CCFontInfo   fiFont;
    CCKeyFace*   pKeyFaces;      // not owned
    CCImage*     pImageUp;       // whole-pad images, not owned
    CCImage*     pImageFocusUp;
    CCImage*     pImageDown;
    CCImage*     pImageFocusDown;
    CCImage*     pImageDisabled;
    int          nState;         // 0 no focus, 1 focus, 2 a momentary key held down
    CCSuperList* pLabels;        // not owned
    CCKeyPadItemData* pItem;
    CCToolTip*   pToolTip;
    short        nColumns;
    short        nInformCount;
    short        nPressedKey;
    short        nPage;
    short        nCodeCount;
    short        nKeyCount;
    short        nFocusKey;
    short        nRows;
    HCURSOR      hKeyCursor;
    HCURSOR      hCurCursor;
    BOOL         bOwnsData;      // built with arguments: arrays, sets and tooltip are the pad's
};

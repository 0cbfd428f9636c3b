// cctabbtn.h - the push-button, label and scroll-bar form items.
#pragma once
#include "cctabitm.h"
#include "ccbtnitm.h"
#include "ccscritm.h"
#include "ccstcitm.h"

// Declares three form items that outlive the windows they are shown in. Each pairs CCTabItem,
// which ties an item to its page and window, with a data base class that carries the settings.
// Attach takes a window for the item, and Detach gives it back through DetachWith. In between,
// some setters also reach the held window, while others only change what is stored, so a caller
// who uses a stored-only setter on a shown item sees the effect after the next Attach. Events
// leave through Inform to the listeners registered beforehand.
class CCImage;
class CCImagePart;
class CCSuperMM;
class CCSuperScrollBar;

// With two base classes, the address of the item and that of its CCButtonItemData part can differ.
// Code that sends either one through an LPARAM must cast to the base the receiver expects, since a
// plain integer cannot be adjusted later.
class CCTabButton : public CCTabItem, public CCButtonItemData {
public:
    enum { kKind = 0 };

    // This form has no caption, font or text colours; the button's look comes from its images.
    CCTabButton(CCSuperItemBank* pBank, CCRect rect, CCImage* pNormal, CCImage* pFocus,
                CCImage* pPressed, short nCommand, int nId, char* lpszToolText,
                BOOL bHoverFocus, int nLang);
    CCTabButton(CCSuperItemBank* pBank, CCRect rect, CCImage* pNormal, CCImage* pFocus,
                CCImage* pPressed, short nCommand, LPCSTR lpszCaption, short nFontNo,
                CCColor clrNormalTxt, CCColor clrActiveTxt, short nDx, short nDy, int nId,
                char* lpszToolText, BOOL bHoverFocus, int nLang);
    ~CCTabButton() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override { return DetachWith(0); }
    int  GetKind() override { return kKind; }

    // The mask is kept per listener, so two windows can register on one button for different
    // events.
    BOOL AddInformWnd(CWnd* pWnd, WORD wMask) { return listeners.AddWnd(pWnd, wMask); }
    BOOL AddInformItem(CCTabItem* pItem, WORD wMask) { return listeners.AddItem(pItem, wMask); }
    void Inform(WORD nEvent) override;

    short GetCommand() const { return nCommand; }
    // This is the item's own pointer, not a copy, so do not rely on it after a later SetCaption.
    LPCSTR GetCaption() const { return lpszCaption; }

    // Stored and, while a window is held, handed on at once.
    BOOL SetImages(CCImage* pNormal, CCImage* pFocus, CCImage* pPressed);
    void SetBackColors(CCColor clrNormal, CCColor clrActive);
    void SetTransitionImages(CCImage* pToFocus, CCImage* pToNormal, CCImage* pToPressed,
                             CCImage* pRelease);
    void SetHitRegion(CRgn* pRgn);
    void SetFocusOnHover(BOOL bHoverFocus);
    void SetCaption(LPCSTR lpszText);
    void SetCaptionOffset(short nOffset);
    // Stored only: the window takes them at the next attach.
    void SetBackImage(CCImage* pImage) { pBackImage = pImage; }
    // Both values are replaced together: to change just the flag, pass the same player again.
    void SetPlayer(CCSuperMM* pMM, BOOL bOnPress) { pPlayer = pMM; bPlayOnPress = bOnPress; }

protected:
    void CheckFaces();

    CCItemListeners listeners;
    CRgn*           pHitRgn;
    short           nCommand;
};

class CCTabStatic : public CCTabItem, public CCStaticItemData {
public:
    enum { kKind = 13 };

    // With language 0 nFont1 is the right-to-left font and nFont2 the English one; with the
    // other languages the other way round. bToolFromText: the tool tip shows the text.
    CCTabStatic(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszText, short nFont1, int nLang,
                CCColor clrBackground, CCColor clrTextColour, int nAlignment, CCImagePart* pImg,
                int x, int y, int nId, BYTE bToolFromText, short nFont2);
    ~CCTabStatic() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override { return DetachWith(0); }
    int  GetKind() override { return kKind; }

    LPCSTR GetText() const { return lpszText; }
    void SetColors(CCColor clrBackground, CCColor clrTextColour);
    void SetAlign(int nAlignment);
    void SetFonts(short nFont1, int nLanguage, short nFont2);
    void SetImage(CCImagePart* pImg);
    // Only an item that holds a text takes a new one.
    void SetText(LPCSTR lpszNewText);

protected:
    void MakeToolCopy();

    BYTE  bToolFromText;
    char* pszToolCopy;
};

class CCTabScrollBar : public CCTabItem, public CCScrollItemData {
public:
    enum { kImageKind = 6, kPlainKind = 12 };

    CCTabScrollBar(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, BOOL bHorizontal,
                   int nMinimum, int nMaximum, int nPageStep, int nId, char* lpszToolText);
    CCTabScrollBar(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, WORD nArrowLength,
                   CCImagePart* pTrackImage, CCImagePart* pThumbImage, BOOL bHorizontal,
                   int nMinimum, int nMaximum, int nPageStep, int nId, char* lpszToolText);
    ~CCTabScrollBar() override;

    BOOL  Attach(CWnd* pParent) override;
    BOOL  Detach() override { return DetachWith(0); }
    // Worked out afresh at each call: 6 with a track image, 12 without one. A thumb image alone
    // leaves the kind at 12.
    int   GetKind() override { return pTrack ? kImageKind : kPlainKind; }
    CWnd* GetWnd() override { return pWnd; }

    int  GetPos() override;
    void GetRange(int* pnMin, int* pnMax);
    BOOL IsAtMax(int nPosition);
    void SetRange(int nMinimum, int nMaximum, BOOL bReset) override;
    void SetPos(int nPosition, BOOL bRedraw) override;
    void SetLineStep(int nStep);
    void SetPageStep(int nStep) override;
    // A null image keeps the one stored; the next attach takes them.
    void SetImages(CCImagePart* pTrackImage, CCImagePart* pThumbImage);

    BOOL LineUp();
    BOOL LineDown();
    BOOL PageUp();
    BOOL PageDown();
    void HandleKey(UINT nVirtKey, UINT nRepCnt, UINT nFlags) override;
    BOOL MoveWindow(LPCRECT lpRect, BOOL bRepaint);
    BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint);
    BOOL Invalidate(BOOL bErase);
    BOOL ShowWindow(int nCmdShow);

    // The mask is fixed at 0, so a caller cannot pick events here as with CCTabButton.
    BOOL AddInformItem(CCTabItem* pItem) { return bound.AddItem(pItem, 0); }
    BOOL AddInformWnd(CWnd* pWnd) { return bound.AddWnd(pWnd, 0); }
    // Takes a UINT where CCTabButton's Inform takes a WORD, so the two override different
    // virtuals. Keep the parameter type, as override makes the compiler reject a mismatch.
    void Inform(UINT nCode) override;

    // The bar interface of the borrowed window, null while detached.
    CCSuperScrollBar* GetBar();

protected:
    void Init();
    BOOL Scroll(UINT nCode);

    BOOL            bPosPending;
    CCItemListeners bound;
    // GetKind follows pTrack and can change its answer during the item's life; a number stored
    // here does not move with it.
    int             nBorrowedKind;
};

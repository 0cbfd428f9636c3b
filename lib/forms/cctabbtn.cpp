// cctabbtn.cpp - the push-button, label and scroll-bar form items.
#include "cctabbtn.h"
#include "ccbutton.h"
#include "ccimgscr.h"
#include "ccscrbar.h"
#include "ccstatic.h"

#include <crtdbg.h>
#include <string.h>

namespace {

// Push-button, label and scroll-bar items for forms. An item keeps its settings in fields, so it
// can be set up before it has a window; Attach then hands a pointer to those fields over to the
// window. Setters such as SetAlign store the value and also tell the window if there is one.
// Captions and label texts are copied by this helper, which answers NULL for NULL, and the item
// frees its copy. A named scroll bar also keeps its position in the application profile from one
// object to the next.
char* HeapCopy(LPCSTR lpsz)
{
    if (!lpsz)
        return NULL;
    char* p = new char[strlen(lpsz) + 1];
    strcpy(p, lpsz);
    return p;
}

const char s_szPos[] = "Pos";

} // namespace

// ---- button ----

CCTabButton::CCTabButton(CCSuperItemBank* pBank, CCRect rc, CCImage* pNormal, CCImage* pFocus,
                         CCImage* pPressed, short nCmd, int nId, char* lpszToolText,
                         BOOL bHoverFocus, int nLang)
    : CCTabItem(pBank, rc, NULL, nId, lpszToolText), pHitRgn(NULL), nCommand(nCmd)
{
    pNormalImage = pNormal;
    pFocusImage = pFocus;
    pPressedImage = pPressed;
    bFocusOnHover = bHoverFocus;
    nLanguage = nLang;
    clrActiveBack = clrBlack;
    clrActiveText = clrBlack;
    clrNormalBack = clrWhite;
    clrNormalText = clrBlack;
    CheckFaces();
}

CCTabButton::CCTabButton(CCSuperItemBank* pBank, CCRect rc, CCImage* pNormal, CCImage* pFocus,
                         CCImage* pPressed, short nCmd, LPCSTR lpszText, short nFontNo,
                         CCColor clrNormalTxt, CCColor clrActiveTxt, short nDx, short nDy,
                         int nId, char* lpszToolText, BOOL bHoverFocus, int nLang)
    : CCTabItem(pBank, rc, NULL, nId, lpszToolText), pHitRgn(NULL), nCommand(nCmd)
{
    pNormalImage = pNormal;
    pFocusImage = pFocus;
    pPressedImage = pPressed;
    bFocusOnHover = bHoverFocus;
    nLanguage = nLang;
    nFont = nFontNo;
    clrActiveBack = clrBlack;
    clrNormalBack = clrBlack;
    clrNormalText = clrNormalTxt;
    clrActiveText = clrActiveTxt;
    nPressDx = nDx;
    nPressDy = nDy;
    lpszCaption = HeapCopy(lpszText);
    CheckFaces();
}

CCTabButton::~CCTabButton()
{
    delete[] lpszCaption;
}

// Counts the faces given: 0 or 3 passes, while 1 or 2 gives a warning in debug builds only and the
// button is still made.
void CCTabButton::CheckFaces()
{
    int nFaces = (pNormalImage != NULL) + (pFocusImage != NULL) + (pPressedImage != NULL);
    if (nFaces != 0 && nFaces != 3)
        _RPTF0(_CRT_WARN, "Button Error : the three faces come together or not at all\n");
}

BOOL CCTabButton::Attach(CWnd* pParent)
{
    if (!CreateWnd(pParent))
        return FALSE;
    rc = rect;
    ((CCButton*)pWnd)->SetHitRegion(pHitRgn);
    // The receiver must cast the LPARAM back to CCButtonItemData, the type chosen here, because
    // the address of that part can differ from this.
    pWnd->SendMessage(CCM_ATTACH, 0, (LPARAM)static_cast<CCButtonItemData*>(this));
    return TRUE;
}

void CCTabButton::Inform(WORD nEvent)
{
    listeners.Send(CCM_BUTTONCOMMAND, nEvent, (LPARAM)(LONG)nCommand, TRUE);
}

// FALSE does not mean the images were refused: they are stored first, and without a window they
// wait for Attach.
BOOL CCTabButton::SetImages(CCImage* pNormal, CCImage* pFocus, CCImage* pPressed)
{
    pNormalImage = pNormal;
    pFocusImage = pFocus;
    pPressedImage = pPressed;
    if (!pWnd)
        return FALSE;
    ((CCButton*)pWnd)->SetImages(pNormal, pFocus, pPressed);
    return TRUE;
}

void CCTabButton::SetBackColors(CCColor clrNormal, CCColor clrActive)
{
    clrNormalBack = clrNormal;
    clrActiveBack = clrActive;
    if (pWnd)
        ((CCButton*)pWnd)->SetBackColors(clrNormal, clrActive);
}

void CCTabButton::SetTransitionImages(CCImage* pToFocus, CCImage* pToNormal, CCImage* pToPressed,
                                      CCImage* pRelease)
{
    pToFocusImage = pToFocus;
    pToNormalImage = pToNormal;
    pToPressedImage = pToPressed;
    pReleaseImage = pRelease;
    if (pWnd)
        ((CCButton*)pWnd)->SetTransitionImages(pToFocus, pToNormal, pToPressed, pRelease);
}

void CCTabButton::SetHitRegion(CRgn* pRgn)
{
    pHitRgn = pRgn;
    if (pWnd)
        ((CCButton*)pWnd)->SetHitRegion(pRgn);
}

void CCTabButton::SetFocusOnHover(BOOL bHoverFocus)
{
    bFocusOnHover = bHoverFocus;
    if (pWnd)
        ((CCButton*)pWnd)->SetFocusOnHover(bHoverFocus);
}

void CCTabButton::SetCaption(LPCSTR lpszText)
{
    char* pszOld = lpszCaption;
    // The new copy is made before the old one is freed, so the text passed may be the button's own
    // current caption.
    lpszCaption = HeapCopy(lpszText);
    delete[] pszOld;
    if (pWnd)
        ((CCButton*)pWnd)->SetCaption(lpszCaption);
}

void CCTabButton::SetCaptionOffset(short nOffset)
{
    nCaptionOffset = nOffset;
    if (pWnd)
        ((CCButton*)pWnd)->SetCaptionOffset(nOffset);
}

// ---- label ----

CCTabStatic::CCTabStatic(CCSuperItemBank* pBank, CCRect rc, LPCSTR lpszNewText, short nFont1,
                         int nLanguage, CCColor clrBackground, CCColor clrTextColour,
                         int nAlignment, CCImagePart* pImg, int x, int y, int nId,
                         BYTE bTipFromText, short nFont2)
    : CCTabItem(pBank, rc, NULL, nId, NULL), bToolFromText(bTipFromText), pszToolCopy(NULL)
{
    bTabStop = FALSE;
    pImage = pImg;
    clrBack = clrBackground;
    clrText = clrTextColour;
    nAlign = nAlignment;
    ptOffset = CPoint(x, y);
    lpszText = HeapCopy(lpszNewText);
    nLang = nLanguage;
    // nFont1 belongs to the language given and nFont2 to the other: with language 0, nFont1 goes
    // to nFontRtl, otherwise to nFontEng. SetFonts follows the same rule.
    nFontRtl = nLanguage == 0 ? nFont1 : nFont2;
    nFontEng = nLanguage == 0 ? nFont2 : nFont1;
    MakeToolCopy();
}

CCTabStatic::~CCTabStatic()
{
    delete[] lpszText;
    delete[] pszToolCopy;
}

// The tip needs a copy of its own because it may be reversed, which must not touch lpszText. A
// label without text gives an empty string, so strlen does not meet NULL.
void CCTabStatic::MakeToolCopy()
{
    if (!bToolFromText)
        return;
    delete[] pszToolCopy;
    pszToolCopy = HeapCopy(lpszText ? lpszText : "");
    // Right-to-left texts are kept in reading order; the tip draws them left to right.
    if (nLang != 2)
        for (size_t i = 0, j = strlen(pszToolCopy); i + 1 < j; i++, j--) {
            // Swaps from both ends inwards: for abcd, j starts at 4, so a and d change places,
            // then b and c, and at i 2, j 2 the loop ends.
            char ch = pszToolCopy[i];
            pszToolCopy[i] = pszToolCopy[j - 1];
            pszToolCopy[j - 1] = ch;
        }
    // Set again after each rebuild, because the former copy has just been deleted.
    SetToolText(pszToolCopy);
}

BOOL CCTabStatic::Attach(CWnd* pParent)
{
    rc = rect;
    return AttachWith(pParent, (LPARAM)static_cast<CCStaticItemData*>(this));
}

void CCTabStatic::SetColors(CCColor clrBackground, CCColor clrTextColour)
{
    clrBack = clrBackground;
    clrText = clrTextColour;
    if (pWnd)
        ((CCStatic*)pWnd)->SetColors(clrBackground, clrTextColour);
}

void CCTabStatic::SetAlign(int nAlignment)
{
    nAlign = nAlignment;
    if (pWnd)
        ((CCStatic*)pWnd)->SetAlign(nAlignment);
}

void CCTabStatic::SetFonts(short nFont1, int nLanguage, short nFont2)
{
    nLang = nLanguage;
    nFontRtl = nLanguage == 0 ? nFont1 : nFont2;
    nFontEng = nLanguage == 0 ? nFont2 : nFont1;
    if (pWnd)
        ((CCStatic*)pWnd)->SetFonts(nFont1, nLanguage, nFont2);
}

void CCTabStatic::SetImage(CCImagePart* pImg)
{
    pImage = pImg;
    if (pWnd)
        ((CCStatic*)pWnd)->SetImage(pImg);
}

void CCTabStatic::SetText(LPCSTR lpszNewText)
{
    // A label built with NULL text stays without one. For a label that has text, NULL counts as an
    // empty string, so lpszText does not become NULL later.
    if (!lpszText)
        return;
    char* pszOld = lpszText;
    lpszText = HeapCopy(lpszNewText ? lpszNewText : "");
    delete[] pszOld;
    MakeToolCopy();
    if (pWnd)
        ((CCStatic*)pWnd)->SetText(lpszText);
}

// ---- scroll bar ----

CCTabScrollBar::CCTabScrollBar(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rc,
                               BOOL bHorizontal, int nMinimum, int nMaximum, int nPageStep,
                               int nId, char* lpszToolText)
    : CCTabItem(pBank, rc, lpszName, nId, lpszToolText)
{
    bHorz = bHorizontal;
    nMin = nMinimum;
    nMax = nMaximum;
    nPage = nPageStep;
    Init();
}

CCTabScrollBar::CCTabScrollBar(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rc,
                               WORD nArrowLength, CCImagePart* pTrackImage,
                               CCImagePart* pThumbImage, BOOL bHorizontal, int nMinimum,
                               int nMaximum, int nPageStep, int nId, char* lpszToolText)
    : CCTabItem(pBank, rc, lpszName, nId, lpszToolText)
{
    nArrowLen = nArrowLength;
    pTrack = pTrackImage;
    pThumb = pThumbImage;
    bHorz = bHorizontal;
    nMin = nMinimum;
    nMax = nMaximum;
    nPage = nPageStep;
    Init();
}

// Comes last in both constructors. The item's name serves as the profile section, so an unnamed
// bar starts at 0 and two bars with the same name share one saved position.
void CCTabScrollBar::Init()
{
    bTabStop = FALSE;
    bPosPending = FALSE;
    nBorrowedKind = -1;
    nLineStep = 1;
    nPos = 0;
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName())
        nPos = (int)pApp->GetProfileInt(GetName(), s_szPos, 0);
}

CCTabScrollBar::~CCTabScrollBar()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName())
        pApp->WriteProfileInt(GetName(), s_szPos, nPos);
}

// The class behind pWnd depends on the kind noted by Attach, and static_cast does not check it, so
// the two must match. NULL means not attached; callers then use the stored fields or answer FALSE.
CCSuperScrollBar* CCTabScrollBar::GetBar()
{
    if (!pWnd)
        return NULL;
    if (nBorrowedKind == kImageKind)
        return static_cast<CCImgScrollBar*>(pWnd);
    return static_cast<CCScrollBar*>(static_cast<CScrollBar*>(pWnd));
}

BOOL CCTabScrollBar::Attach(CWnd* pParent)
{
    // Noted before the window arrives, because GetBar needs it for the right cast as soon as pWnd
    // is set.
    nBorrowedKind = GetKind();
    rc = rect;
    if (!AttachWith(pParent, (LPARAM)static_cast<CCScrollItemData*>(this)))
        return FALSE;
    // A position set while there was no window has not been announced, so the listeners hear of it
    // now. Clearing the flag afterwards keeps a later Attach from repeating it.
    if (bPosPending)
        Inform(SB_THUMBPOSITION);
    bPosPending = FALSE;
    return TRUE;
}

void CCTabScrollBar::Inform(UINT nCode)
{
    bound.Send(CCM_SCROLL, nCode, (LPARAM)static_cast<CCScrollItemData*>(this), FALSE, TRUE);
}

int CCTabScrollBar::GetPos()
{
    CCSuperScrollBar* pBar = GetBar();
    return pBar ? pBar->GetPos() : nPos;
}

void CCTabScrollBar::GetRange(int* pnMin, int* pnMax)
{
    if (CCSuperScrollBar* pBar = GetBar()) {
        pBar->GetRange(pnMin, pnMax);
        return;
    }
    *pnMin = nMin;
    *pnMax = nMax;
}

BOOL CCTabScrollBar::IsAtMax(int nPosition)
{
    CCSuperScrollBar* pBar = GetBar();
    return pBar ? pBar->IsAtMax(nPosition) : FALSE;
}

// A maximum below the minimum is raised to it: 10 to 5 is stored as 10 to 10. A stored position
// above the maximum goes to the minimum: 80 in a new range of 0 to 50 becomes 0.
void CCTabScrollBar::SetRange(int nMinimum, int nMaximum, BOOL bReset)
{
    nMin = nMinimum;
    nMax = nMaximum > nMinimum ? nMaximum : nMinimum;
    if (bReset || nPos > nMax)
        nPos = nMin;
    if (CCSuperScrollBar* pBar = GetBar())
        pBar->SetRange(nMinimum, nMaximum, bReset);
}

// With a window the bar does the work. Without one the position is held within the range, so 120
// in 0 to 100 is stored as 100, and is marked for Attach to announce.
void CCTabScrollBar::SetPos(int nPosition, BOOL bRedraw)
{
    if (CCSuperScrollBar* pBar = GetBar()) {
        pBar->SetPos(nPosition, bRedraw, TRUE);
        return;
    }
    if (nPosition < nMin)
        nPosition = nMin;
    if (nPosition > nMax)
        nPosition = nMax;
    nPos = nPosition;
    bPosPending = TRUE;
}

void CCTabScrollBar::SetLineStep(int nStep)
{
    if (CCSuperScrollBar* pBar = GetBar())
        pBar->SetLineStep(nStep);
    else
        nLineStep = nStep;
}

void CCTabScrollBar::SetPageStep(int nStep)
{
    if (CCSuperScrollBar* pBar = GetBar())
        pBar->SetPageStep(nStep);
    else
        nPage = nStep;
}

// NULL keeps the image already held, so one of the two can be replaced alone.
void CCTabScrollBar::SetImages(CCImagePart* pTrackImage, CCImagePart* pThumbImage)
{
    if (pTrackImage)
        pTrack = pTrackImage;
    if (pThumbImage)
        pThumb = pThumbImage;
}

// The four step methods below differ only in the code they pass. FALSE means there is no window;
// TRUE does not tell whether the position moved.
BOOL CCTabScrollBar::Scroll(UINT nCode)
{
    CCSuperScrollBar* pBar = GetBar();
    if (!pBar)
        return FALSE;
    pBar->OnScroll(nCode, 0);
    return TRUE;
}

BOOL CCTabScrollBar::LineUp() { return Scroll(SB_LINEUP); }
BOOL CCTabScrollBar::LineDown() { return Scroll(SB_LINEDOWN); }
BOOL CCTabScrollBar::PageUp() { return Scroll(SB_PAGEUP); }
BOOL CCTabScrollBar::PageDown() { return Scroll(SB_PAGEDOWN); }

void CCTabScrollBar::HandleKey(UINT nVirtKey, UINT nRepCnt, UINT nFlags)
{
    if (CCSuperScrollBar* pBar = GetBar())
        pBar->PostKeyDown(nVirtKey, nRepCnt, nFlags);
}

BOOL CCTabScrollBar::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    CCSuperScrollBar* pBar = GetBar();
    if (!pBar)
        return FALSE;
    pBar->MoveWindow(lpRect, bRepaint);
    return TRUE;
}

BOOL CCTabScrollBar::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    CCSuperScrollBar* pBar = GetBar();
    if (!pBar)
        return FALSE;
    pBar->MoveWindow(x, y, nWidth, nHeight, bRepaint);
    return TRUE;
}

BOOL CCTabScrollBar::Invalidate(BOOL bErase)
{
    CCSuperScrollBar* pBar = GetBar();
    if (!pBar)
        return FALSE;
    pBar->Invalidate(bErase);
    return TRUE;
}

// MoveWindow and Invalidate answer TRUE whenever there is a bar, but this passes on the bar's own
// answer, so FALSE does not prove that the window is missing.
BOOL CCTabScrollBar::ShowWindow(int nCmdShow)
{
    CCSuperScrollBar* pBar = GetBar();
    return pBar ? pBar->ShowWindow(nCmdShow) : FALSE;
}

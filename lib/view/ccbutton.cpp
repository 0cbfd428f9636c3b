// ccbutton.cpp - the library's push button.
#include "ccbutton.h"
#include "ccbtnitm.h"
#include "ccsprmm.h"
#include "ccimage.h"
#include "ccfntman.h"
#include "ccutils.h"
#include "ccinform.h"

// Runs a push button as a small state machine over nState, which holds one of three still looks or
// one of four transitions between them. Focus, mouse and key handlers pick a look through
// GoToLook, and RestartAnimation then decides whether the timer must run. OnTimer advances the
// image and turns a finished transition into its still look, while PaintFace draws whatever nState
// says. Events leave through Inform, to the attached item or else to the button's own listeners. A
// listener may destroy the window, so the mouse handlers test the saved handle before they touch a
// member again.
HCURSOR CCButton::hHoverCursor = NULL;

BEGIN_MESSAGE_MAP(CCButton, CWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
END_MESSAGE_MAP()

CCButton::CCButton()
    : bPressed(FALSE), bTimer(FALSE), bPlayOnPress(TRUE), bFocusOnHover(FALSE), nState(kNormal),
      clrActiveBack(clrBlack), clrActiveText(clrBlack), clrNormalBack(clrBlack),
      clrNormalText(clrBlack), pBackImage(NULL), pFocusImage(NULL), pPressedImage(NULL),
      pNormalImage(NULL), pToFocusImage(NULL), pToNormalImage(NULL), pToPressedImage(NULL),
      pReleaseImage(NULL), nLanguage(2), pPlayer(NULL), pItem(NULL), pHitRgn(NULL), nPressDx(0),
      nPressDy(0), nFont(-1), nInformCount(0), nCaptionOffset(0), nCaptionX(0), nCaptionY(0),
      lpszCaption(NULL)
{
    // A zeroed record leaves fiCaption.pFont null, which PaintFace takes as a sign to keep the
    // font already in the device context.
    memset(&fiCaption, 0, sizeof(fiCaption));
    // This sets room in the array, not the number of listeners; nInformCount holds that and is
    // passed along with the array.
    arInformWnd.SetSize(3);
}

// The default constructor runs first, so the body sets only what differs. White back colours mean
// no fill. The caption cannot be centred yet, because PlaceCaption needs a window; OnSize does it
// later.
CCButton::CCButton(CCImage* pNormal, CCImage* pFocus, CCImage* pPressedImg, LPCSTR lpszText,
                   short nFontNo, CCColor clrNormalTxt, CCColor clrActiveTxt, short nDx, short nDy,
                   int, BOOL bHoverFocus, int nLang)
    : CCButton()
{
    pNormalImage = pNormal;
    pFocusImage = pFocus;
    pPressedImage = pPressedImg;
    nFont = nFontNo;
    clrNormalText = clrNormalTxt;
    clrActiveText = clrActiveTxt;
    clrNormalBack = clrWhite;
    clrActiveBack = clrWhite;
    nPressDx = nDx;
    nPressDy = nDy;
    bFocusOnHover = bHoverFocus;
    nLanguage = nLang;
    lpszCaption = lpszText ? DupString(lpszText) : NULL;
    if (nFont != -1 && g_pFontManager)
        g_pFontManager->GetFont(nFont, &fiCaption, true, nLanguage);
}

CCButton::~CCButton()
{
    // The window has to go while this is still a CCButton; in the base destructor its messages
    // would no longer reach the handlers here.
    if (m_hWnd)
        DestroyWindow();
    delete[] lpszCaption;
    arInformWnd.RemoveAll();
}

BOOL CCButton::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCButton::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // The null class name selects MFC's default window class, and "CCButton" is just the window
    // text. That class reports double clicks, so a fast second press arrives as WM_LBUTTONDBLCLK.
    return CWnd::Create(NULL, "CCButton", dwStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect,
                        pParent, nID);
}

int CCButton::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Images set before the window existed could not start the timer, since StartTimer does
    // nothing without a handle.
    RestartAnimation();
    return 0;
}

BOOL CCButton::AddInformWnd(CWnd* pWnd, WORD wMask)
{
    AddListener(arInformWnd, nInformCount, pWnd, wMask);
    return TRUE;
}

void CCButton::SetImages(CCImage* pNormal, CCImage* pFocus, CCImage* pPressedImg)
{
    pNormalImage = pNormal;
    pFocusImage = pFocus;
    pPressedImage = pPressedImg;
    Paint();
    RestartAnimation();
}

void CCButton::SetTransitionImages(CCImage* pToFocus, CCImage* pToNormal, CCImage* pToPressed,
                                   CCImage* pRelease)
{
    pToFocusImage = pToFocus;
    pToNormalImage = pToNormal;
    pToPressedImage = pToPressed;
    pReleaseImage = pRelease;
}

CCImage* CCButton::StateImage(int nLook) const
{
    switch (nLook) {
    case kNormal:    return pNormalImage;
    case kFocus:     return pFocusImage;
    case kPressed:   return pPressedImage;
    case kToFocus:   return pToFocusImage;
    case kToNormal:  return pToNormalImage;
    case kToPressed: return pToPressedImage;
    case kRelease:   return pReleaseImage;
    default:         return NULL;
    }
}

void CCButton::PlaceCaption()
{
    // The position falls back to the top left corner when there is no caption, window, font number
    // or font manager to measure with.
    nCaptionX = nCaptionY = 0;
    if (!lpszCaption || !m_hWnd || nFont < 0 || !g_pFontManager)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcText = g_pFontManager->GetTextExtent(lpszCaption, nFont, nLanguage);
    CCRect rc = CenterRectInRect(CCRect(rcClient), CCRect(rcText));
    nCaptionX = (short)rc.left;
    nCaptionY = (short)rc.top;
}

void CCButton::SetCaption(LPCSTR lpszText)
{
    // The old text is freed before the new one is copied, so lpszText must not point into the
    // button's own caption.
    delete[] lpszCaption;
    lpszCaption = lpszText ? DupString(lpszText) : NULL;
    PlaceCaption();
    if (lpszCaption)
        Paint();
}

// Enters nTransition if it has an image, and OnTimer later moves on to the still look. Without
// that image the still look is taken at once. For example, GoToLook(kToFocus, kFocus) with no
// to-focus image sets nState to kFocus directly. The image is rewound before RestartAnimation asks
// for its current frame.
void CCButton::GoToLook(int nTransition, int nStill)
{
    if (CCImage* pTransition = StateImage(nTransition)) {
        pTransition->Rewind();
        nState = nTransition;
    } else {
        nState = nStill;
        if (CCImage* pStill = StateImage(nStill))
            pStill->Rewind();
    }
    Paint();
    RestartAnimation();
}

// Only kPressed is told apart; any other value, kNormal included, ends in the focus look. The
// normal look comes from losing the focus or from attaching.
void CCButton::SetState(int nNewState)
{
    if (nNewState == kPressed)
        GoToLook(kToPressed, kPressed);
    else
        GoToLook(kRelease, kFocus);
}

BOOL CCButton::RestartAnimation()
{
    if (!pNormalImage)
        return FALSE;
    // Stopping first clears bTimer, without which StartTimer would return early, and ends the
    // ticks when the new look is a still image.
    StopTimer();
    // An image that animates answers a non-zero current frame; still images answer 0.
    CCImage* pImage = StateImage(nState);
    if (pImage && pImage->GetCurrentFrame() != 0)
        StartTimer();
    return TRUE;
}

void CCButton::StartTimer()
{
    if (bTimer || !m_hWnd)
        return;
    SetTimer(kAnimTimer, kAnimMs, NULL);
    bTimer = TRUE;
}

void CCButton::StopTimer()
{
    if (!bTimer)
        return;
    if (m_hWnd)
        KillTimer(kAnimTimer);
    // The flag is cleared even when the window is gone, so that a window created later can start
    // the timer again.
    bTimer = FALSE;
}

void CCButton::Inform(WORD nEvent)
{
    // An attached item takes the event alone; windows added with AddInformWnd are not told.
    if (pItem) {
        pItem->Inform(nEvent);
        return;
    }
    SendToMasked(arInformWnd, nInformCount, CCM_BUTTONCOMMAND, nEvent, (LPARAM)this);
}

// Callers must check pPlayer first. They also test bPlayOnPress, so one press plays either when it
// goes down or when it is released as a click, not both.
void CCButton::RestartPlayer()
{
    pPlayer->Stop();
    pPlayer->Play(0);
}

void CCButton::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    GoToLook(kToFocus, kFocus);
}

void CCButton::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    GoToLook(kToNormal, kNormal);
}

void CCButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    if (pPlayer && bPlayOnPress)
        RestartPlayer();
    // Taking the focus runs OnSetFocus before the call returns, which selects the focus look. It
    // therefore has to precede SetState(kPressed), or it would replace the pressed look. The
    // capture brings the release here even when the mouse has left the button.
    SetFocus();
    SetCapture();
    // The handle is kept in a local because the listener may destroy the button, after which
    // m_hWnd cannot be relied on.
    HWND hWnd = m_hWnd;
    Inform(kEventPressed);
    if (!::IsWindow(hWnd))
        return;
    bPressed = TRUE;
    SetState(kPressed);
}

// The second click of a quick pair is a press like the first, as a push button takes it.
void CCButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnLButtonDown(nFlags, point);
}

void CCButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (GetCapture() == this)
        ReleaseCapture();
    if (bPressed) {
        CRect rcClient;
        GetClientRect(&rcClient);
        // The point is in client coordinates, so the hit region must be too. A release outside
        // raises no click and just ends the press.
        BOOL bInside = pHitRgn ? pHitRgn->PtInRegion(point) : rcClient.PtInRect(point);
        if (bInside) {
            if (pPlayer && !bPlayOnPress)
                RestartPlayer();
            HWND hWnd = m_hWnd;
            bPressed = FALSE;
            Inform(kEventClicked);
            // The listener may have closed the page and the button with it.
            if (!::IsWindow(hWnd))
                return;
        }
    }
    bPressed = FALSE;
    // A look that is already normal, as when the focus was lost during the press, is not turned
    // back into the focus look.
    if (nState != kNormal)
        SetState(kFocus);
}

void CCButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    // Testing for the normal look keeps further moves over a focused button from setting the focus
    // again. The focus stays when the mouse leaves.
    if (bFocusOnHover && nState == kNormal)
        SetFocus();
}

BOOL CCButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (hHoverCursor) {
        ::SetCursor(hHoverCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CCButton::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (lpszCaption)
        PlaceCaption();
}

BOOL CCButton::PreTranslateMessage(MSG* pMsg)
{
    // Keys are taken here, before dispatch, and returning TRUE keeps Return and the arrows from
    // dialog navigation. Arrows held with Alt, Ctrl or Shift are passed on.
    if (pMsg->hwnd == m_hWnd && ::GetFocus() == m_hWnd) {
        UINT vk = (UINT)pMsg->wParam;
        if (pMsg->message == WM_KEYDOWN) {
            if (vk == VK_RETURN || vk == VK_SPACE) {
                if (pPlayer && bPlayOnPress)
                    RestartPlayer();
                SetState(kPressed);
                bPressed = TRUE;
                Inform(kEventPressed);
                return TRUE;
            }
            BOOL bModifier = (GetKeyState(VK_MENU) < 0) || (GetKeyState(VK_CONTROL) < 0)
                          || (GetKeyState(VK_SHIFT) < 0);
            WORD nEvent = 0;
            switch (vk) {
            case VK_LEFT:  nEvent = kEventLeft; break;
            case VK_RIGHT: nEvent = kEventRight; break;
            case VK_UP:    nEvent = kEventUp; break;
            case VK_DOWN:  nEvent = kEventDown; break;
            default:       break;
            }
            if (nEvent && !bModifier) {
                Inform(nEvent);
                return TRUE;
            }
        } else if (pMsg->message == WM_KEYUP && (vk == VK_RETURN || vk == VK_SPACE) && bPressed) {
            if (pPlayer && !bPlayOnPress)
                RestartPlayer();
            SetState(kFocus);
            bPressed = FALSE;
            Inform(kEventClicked);
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CCButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAnimTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // Indexed by nState, in the order of the looks enum, so both must change together. For
    // example, kToPressed is 5 and entry 5 is kPressed; kRelease is 6 and leads to kFocus.
    static const int kStillAfter[] = {kNormal, kFocus, kPressed, kFocus, kNormal, kPressed, kFocus};
    if (CCImage* pImage = StateImage(nState)) {
        pImage->Animate(GetTickCount());
        // Still looks may animate for as long as they are shown; only transitions, numbered from
        // kToFocus up, hand over when done.
        if (nState >= kToFocus && pImage->IsAnimationDone()) {
            StopTimer();
            int nStill = kStillAfter[nState];
            if (CCImage* pStill = StateImage(nStill))
                pStill->Rewind();
            nState = nStill;
            RestartAnimation();
        }
    }
    Paint();
}

void CCButton::OnPaint()
{
    // The default handling validates the update region. Paint draws through a client device
    // context, which does not, so without this call WM_PAINT would keep coming.
    Default();
    Paint();
}

void CCButton::Paint()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    PaintFace(&dc);
}

void CCButton::DrawDottedRect(CDC* pDC, const CRect& rc)
{
    // Right and bottom are inclusive here. Even coordinates take clrActiveBack and odd ones
    // clrActiveText, so with rc.left at 4 the top row starts with the back colour at 4 and the
    // text colour at 5.
    for (int x = rc.left; x <= rc.right; x++) {
        COLORREF clr = (x & 1) ? (COLORREF)clrActiveText : (COLORREF)clrActiveBack;
        pDC->SetPixel(x, rc.top, clr);
        pDC->SetPixel(x, rc.bottom, clr);
    }
    for (int y = rc.top; y <= rc.bottom; y++) {
        COLORREF clr = (y & 1) ? (COLORREF)clrActiveText : (COLORREF)clrActiveBack;
        pDC->SetPixel(rc.left, y, clr);
        pDC->SetPixel(rc.right, y, clr);
    }
}

void CCButton::PaintFace(CDC* pDC)
{
    HDC hdc = pDC->GetSafeHdc();
    CRect rcClient;
    GetClientRect(&rcClient);
    // With a mask the face is combined over it; without one it is copied.
    DWORD dwRop = SRCCOPY;
    if (pBackImage) {
        pBackImage->Draw(hdc, 0, 0, 0, 0, 0, 0, SRCAND, 0);
        dwRop = SRCPAINT;
    }
    BOOL bNoFill = clrNormalBack == clrWhite;
    if (!bNoFill)
        FillRectWithColor(pDC, CCRect(rcClient), nState == kNormal ? clrNormalBack : clrActiveBack);
    if (CCImage* pImage = StateImage(nState)) {
        pImage->Draw(hdc, 0, 0, 0, 0, 0, 0, dwRop, 0);
    } else if (nState <= kPressed && bNoFill) {
        FillRectWithColor(pDC, CCRect(rcClient), CCColor(GetSysColor(COLOR_3DLIGHT)));
        CCRect rcFrame(rcClient);
        CRect rcDots(rcClient.left + 4, rcClient.top + 4, rcClient.right - 5, rcClient.bottom - 4);
        if (nState == kNormal) {
            DrawRaisedFrame(pDC, rcFrame);
        } else if (nState == kFocus) {
            DrawRaisedFrame(pDC, rcFrame);
            Draw3dFrame(pDC, CCRect(0, 0, rcClient.right - 1, rcClient.bottom - 1), clrActiveText,
                        clrActiveText);
            DrawDottedRect(pDC, rcDots);
        } else {
            DrawSunkenFrame(pDC, rcFrame);
            DrawDottedRect(pDC, rcDots);
        }
    }
    if (lpszCaption) {
        // The caption shifts only in the pressed look itself, so with a to-pressed image it moves
        // when that transition ends.
        int dx = nState == kPressed ? nPressDx : 0;
        int dy = nState == kPressed ? nPressDy : 0;
        pDC->SetTextColor(nState == kNormal ? (COLORREF)clrNormalText : (COLORREF)clrActiveText);
        pDC->SetBkMode(TRANSPARENT);
        CFont* pOld = fiCaption.pFont ? pDC->SelectObject(fiCaption.pFont) : NULL;
        pDC->TextOut(nCaptionX + dx, nCaptionY + dy + nCaptionOffset, lpszCaption,
                     (int)strlen(lpszCaption));
        if (pOld)
            pDC->SelectObject(pOld);
    }
}

LRESULT CCButton::OnAttach(WPARAM, LPARAM lParam)
{
    // The pointer is kept and used for later events, so the item must outlive its attachment.
    // lParam must point to the CCButtonItemData base itself, as the cast adjusts nothing.
    pItem = (CCButtonItemData*)lParam;
    pNormalImage = pItem->pNormalImage;
    pFocusImage = pItem->pFocusImage;
    pPressedImage = pItem->pPressedImage;
    pBackImage = pItem->pBackImage;
    pToFocusImage = pItem->pToFocusImage;
    pToNormalImage = pItem->pToNormalImage;
    pToPressedImage = pItem->pToPressedImage;
    pReleaseImage = pItem->pReleaseImage;
    for (int nLook = kNormal; nLook <= kRelease; nLook++)
        if (CCImage* pImage = StateImage(nLook))
            pImage->Rewind();
    if (pBackImage)
        pBackImage->Rewind();
    nFont = pItem->nFont;
    clrNormalText = pItem->clrNormalText;
    clrActiveText = pItem->clrActiveText;
    clrNormalBack = pItem->clrNormalBack;
    clrActiveBack = pItem->clrActiveBack;
    nPressDx = pItem->nPressDx;
    nPressDy = pItem->nPressDy;
    nCaptionOffset = pItem->nCaptionOffset;
    bFocusOnHover = pItem->bFocusOnHover;
    bPlayOnPress = pItem->bPlayOnPress;
    pPlayer = pItem->pPlayer;
    nLanguage = pItem->nLanguage;
    // A press begun before the attachment must not end as a click on the new item.
    bPressed = FALSE;
    if (nFont != -1 && g_pFontManager)
        g_pFontManager->GetFont(nFont, &fiCaption, true, nLanguage);
    // The look is set directly, not through GoToLook, so that attaching plays no transition.
    nState = kNormal;
    RestartAnimation();
    delete[] lpszCaption;
    lpszCaption = NULL;
    SetCaption(pItem->lpszCaption);
    // The new size centres the caption again (WM_SIZE).
    MoveWindow(&pItem->rc, TRUE);
    return 0;
}

LRESULT CCButton::OnDetach(WPARAM, LPARAM)
{
    // The timer stops before the images are let go. They are not owned and are only forgotten,
    // while the caption is the button's own copy and is freed.
    StopTimer();
    pBackImage = pNormalImage = pFocusImage = pPressedImage = NULL;
    delete[] lpszCaption;
    lpszCaption = NULL;
    return 0;
}

// ccfadwnd.cpp - the fade-out window.
#include "ccfadwnd.h"

namespace {
const UINT_PTR kFadeTimer = 1;
}

BEGIN_MESSAGE_MAP(CCFaderWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CCFaderWnd::CCFaderWnd(CWnd* pSourceWnd, int nDurationMs, BYTE byStartAlpha)
    : pfnUpdateLayeredWindow(NULL), pSrcWnd(pSourceWnd)
{
    ASSERT(pSourceWnd && ::IsWindow(pSourceWnd->m_hWnd));
    bfBlend.BlendOp = AC_SRC_OVER;
    bfBlend.BlendFlags = 0;
    bfBlend.SourceConstantAlpha = byStartAlpha;
    bfBlend.AlphaFormat = 0;
    HMODULE hUser = GetModuleHandle("USER32.DLL");
    if (hUser)
        pfnUpdateLayeredWindow = (UpdateLayeredWindowProc)GetProcAddress(hUser, "UpdateLayeredWindow");
    CWnd* pMain = AfxGetMainWnd();
    HWND hOwner = pMain ? pMain->GetSafeHwnd() : NULL;
    // Without layered windows, or with nothing to fade (an opacity below one step would give
    // no step count to divide the duration by), nothing is shown: a hidden window is made only
    // to be closed at once, and its end deletes the object as a fade's end does. (The object
    // cannot delete itself while it is still being built.)
    if (!pfnUpdateLayeredWindow || !pSourceWnd || !::IsWindow(pSourceWnd->m_hWnd)
        || byStartAlpha < kAlphaStep) {
        if (CreateEx(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 0, 0, hOwner, NULL))
            PostMessage(WM_CLOSE);
        return;
    }
    CRect rc;
    pSrcWnd->GetWindowRect(&rc);
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST, "STATIC",
                  "", WS_POPUP | WS_VISIBLE, rc.left, rc.top, rc.Width(), rc.Height(), hOwner,
                  NULL))
        return;
    SIZE size = {rc.Width(), rc.Height()};
    POINT ptSrc = {0, 0};
    CDC* pSrcDC = pSrcWnd->GetDC();
    pfnUpdateLayeredWindow(m_hWnd, NULL, NULL, &size, pSrcDC->GetSafeHdc(), &ptSrc, 0, &bfBlend,
                           ULW_ALPHA);
    pSrcWnd->ReleaseDC(pSrcDC);
    SetTimer(kFadeTimer, nDurationMs / (byStartAlpha / kAlphaStep), NULL);
    CRgn rgnSource;
    rgnSource.CreateRectRgn(0, 0, 0, 0);
    int nKind = ::GetWindowRgn(pSrcWnd->m_hWnd, (HRGN)rgnSource.GetSafeHandle());
    if (nKind != ERROR && nKind != NULLREGION)
        SetWindowRgn((HRGN)rgnSource.Detach(), TRUE);   // the popup owns the copy now
}

CCFaderWnd::~CCFaderWnd()
{
}

void CCFaderWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFadeTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    if (bfBlend.SourceConstantAlpha < kAlphaStep) {
        KillTimer(kFadeTimer);
        DestroyWindow();
        return;
    }
    bfBlend.SourceConstantAlpha -= kAlphaStep;
    pfnUpdateLayeredWindow(m_hWnd, NULL, NULL, NULL, NULL, NULL, 0, &bfBlend, ULW_ALPHA);
}

void CCFaderWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (pOldWnd && ::IsWindow(pOldWnd->m_hWnd))
        pOldWnd->SetFocus();
}

void CCFaderWnd::PostNcDestroy()
{
    delete this;
}

// cckeypad.cpp - the on-screen key pad.
#include "cckeypad.h"
#include "cctoltip.h"
#include "ccbitset.h"
#include "ccimage.h"
#include "ccsprlst.h"
#include "ccsprlng.h"
#include "ccfntman.h"
#include "ccutils.h"
#include "ccinform.h"


BEGIN_MESSAGE_MAP(CCKeyPad, CWnd)
    ON_WM_CREATE()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_PAINT()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
END_MESSAGE_MAP()

CCKeyPad::CCKeyPad()
    : bKeepOneLocked(0), bDottedFrame(1), bPaging(0), bCursorShown(0), bSingleLock(1), bBusy(0),
      bReadOnly(0), parCodes(NULL), parKeyRects(NULL), parFrameRects(NULL), pEnableSet(NULL),
      pLockSet(NULL), clrDownLabel(clrWhite), clrUpLabel(clrBlack), clrFrame(clrBlack),
      pKeyFaces(NULL), pImageUp(NULL), pImageFocusUp(NULL), pImageDown(NULL),
      pImageFocusDown(NULL), pImageDisabled(NULL), nState(0), pLabels(NULL), pItem(NULL),
      pToolTip(NULL), nColumns(0), nInformCount(0), nPressedKey(-1), nPage(0), nCodeCount(0),
      nKeyCount(0), nFocusKey(0), nRows(0), hKeyCursor(NULL), hCurCursor(NULL), bOwnsData(FALSE)
{
    memset(&fiFont, 0, sizeof(fiFont));
    arInformData.SetSize(0, 3);
}

CCKeyPad::CCKeyPad(CCImage* pDisabled, CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage,
                   short nGridRows, short nGridColumns, CCSuperList* pLabelList, CCColor clrUp,
                   CCColor clrDown, BYTE bPagingMode, int, BOOL bTipAbove)
    : CCKeyPad()
{
    nRows = nGridRows;
    nColumns = nGridColumns;
    InitOwned(pDisabled, pUp, pDown, nFontNo, nLanguage, pLabelList, clrUp, clrDown, bPagingMode,
              bTipAbove);
}

CCKeyPad::CCKeyPad(CCImage* pDisabled, CCImage* pUp, CCImage* pDown, short nFontNo, int nLanguage,
                   CCSuperList* pLabelList, CCColor clrUp, CCColor clrDown, BYTE bPagingMode, int,
                   BOOL bTipAbove)
    : CCKeyPad()
{
    InitOwned(pDisabled, pUp, pDown, nFontNo, nLanguage, pLabelList, clrUp, clrDown, bPagingMode,
              bTipAbove);
}

void CCKeyPad::InitOwned(CCImage* pDisabled, CCImage* pUp, CCImage* pDown, short nFontNo,
                         int nLanguage, CCSuperList* pLabelList, CCColor clrUp, CCColor clrDown,
                         BYTE bPagingMode, BOOL bTipAbove)
{
    bOwnsData = TRUE;
    pImageDisabled = pDisabled;
    pImageUp = pUp;
    pImageDown = pDown;
    pLabels = pLabelList;
    clrUpLabel = clrUp;
    clrDownLabel = clrDown;
    clrFrame = clrRed;
    bPaging = bPagingMode;
    parCodes = new CArray<short, short>;
    parKeyRects = new CArray<CCRect, CCRect&>;
    parFrameRects = new CArray<CCRect, CCRect&>;
    pEnableSet = new CCBitSet(kMaxKeys);
    pEnableSet->SetAll();
    pLockSet = new CCBitSet(kMaxKeys);
    pToolTip = CCToolTip::NewControlTip(bTipAbove);
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNo, &fiFont, true, nLanguage);
}

CCKeyPad::~CCKeyPad()
{
    if (m_hWnd)
        DestroyWindow();
    if (bOwnsData) {
        delete parCodes;
        delete parKeyRects;
        delete parFrameRects;
        delete pEnableSet;
        delete pLockSet;
        delete pToolTip;
    }
}

BOOL CCKeyPad::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCKeyPad::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CWnd::CreateEx(0, NULL, "CCKeyPad", dwStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect,
                          pParent, nID);
}

int CCKeyPad::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!pToolTip)
        return 0;
    if (nRows && nColumns) {
        CRect rc;
        GetClientRect(&rc);
        int cx = (rc.Width() + 1) / nColumns, cy = (rc.Height() + 1) / nRows;
        for (int r = 0; r < nRows; r++)
            for (int c = 0; c < nColumns; c++) {
                CCRect rcKey(c * cx, r * cy, (c + 1) * cx, (r + 1) * cy);
                AddKey(rcKey, NULL, rcKey);
            }
    }
    pToolTip->Create(this);
    return 0;
}

BOOL CCKeyPad::PreTranslateMessage(MSG* pMsg)
{
    if (pToolTip)
        pToolTip->RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CCKeyPad::AddKey(const CCRect& rcKey, LPCSTR lpszTip, const CCRect& rcFrame)
{
    if (!parKeyRects || nKeyCount >= kMaxKeys)
        return FALSE;
    if (pLabels) {
        int nLabels = pLabels->GetCount();
        if (bPaging ? nLabels / (nCodeCount + 1) < nKeyCount + 1 : nLabels < nKeyCount + 1)
            return FALSE;
    }
    CCRect rcKeyCopy(rcKey);
    CCRect rcFrameCopy(rcFrame == CCRect(-1, -1, 0, 0) ? rcKey : rcFrame);
    parKeyRects->Add(rcKeyCopy);
    parFrameRects->Add(rcFrameCopy);
    nKeyCount++;
    if (pToolTip)
        pToolTip->AddTool(NULL, lpszTip, &rcKeyCopy, nKeyCount);
    return TRUE;
}

BOOL CCKeyPad::AddCode(short nKey)
{
    // The lock set has a bit for 256 entries only.
    if (!parCodes || nCodeCount >= kMaxKeys)
        return FALSE;
    parCodes->Add(nKey);
    nCodeCount++;
    return TRUE;
}

void CCKeyPad::SetLabels(CCSuperList* pLabelList)
{
    pLabels = pLabelList;
    Repaint();
}

void CCKeyPad::SetKeyImages(CCImage* pDisabled, CCImage* pUp, CCImage* pDown)
{
    pImageDisabled = pDisabled;
    pImageUp = pUp;
    pImageDown = pDown;
    Repaint();
}

void CCKeyPad::SetFocusImages(CCImage* pFocusUp, CCImage* pFocusDown)
{
    pImageFocusUp = pFocusUp;
    pImageFocusDown = pFocusDown;
}

void CCKeyPad::SetSingleLock(BOOL bSingle)
{
    if (!bPaging)
        bSingleLock = (BYTE)bSingle;
}

void CCKeyPad::SetKeepOneLocked(BOOL bKeep)
{
    bKeepOneLocked = (BYTE)bKeep;
    if (bKeep && pLockSet && AreNoneLocked())
        pLockSet->Set(0, TRUE);
}

void CCKeyPad::SetLockBytes(const BYTE* pBytes, int nCount)
{
    if (!pLockSet)
        return;
    pLockSet->SetBits(pBytes, nCount < kMaxKeys ? nCount : kMaxKeys);
    Repaint();
}

BOOL CCKeyPad::AddInformWnd(CWnd* pWnd, WORD wMask)
{
    AddListener(arInformData, nInformCount, pWnd, wMask);
    return TRUE;
}

// ---- queries ---------------------------------------------------------------------------------

int CCKeyPad::CodeOfKey(int nKey) const
{
    for (int j = 0; j < nCodeCount; j++)
        if ((*parCodes)[j] == nKey)
            return j;
    return -1;
}

BOOL CCKeyPad::IsKeyLocked(int nCode) const
{
    return pLockSet && pLockSet->IsSet(nCode);
}

BOOL CCKeyPad::IsKeyEnabled(int nKey) const
{
    return pEnableSet && pEnableSet->IsSet(nKey);
}

BOOL CCKeyPad::AreAllLocked() const
{
    for (int j = 0; j < nCodeCount; j++)
        if (!IsKeyLocked(j))
            return FALSE;
    return TRUE;
}

BOOL CCKeyPad::AreNoneLocked() const
{
    for (int j = 0; j < nCodeCount; j++)
        if (IsKeyLocked(j))
            return FALSE;
    return TRUE;
}

BOOL CCKeyPad::IsKeyDown(int nKey) const
{
    if (nState == 2 && nKey == nFocusKey)
        return TRUE;
    int j = CodeOfKey(nKey);
    return j >= 0 && IsKeyLocked(j);
}

short CCKeyPad::GetLockedCode(BOOL bOnlyEnabled) const
{
    for (int j = 0; j < nCodeCount; j++)
        if (IsKeyLocked(j) && (!bOnlyEnabled || IsKeyEnabled((*parCodes)[j])))
            return (*parCodes)[j];
    return -1;
}

short CCKeyPad::CountEnabledKeys(int n) const
{
    short nCount = 0;
    for (int k = 0; k <= n && k < nKeyCount; k++)
        if (IsKeyEnabled(k))
            nCount++;
    return nCount ? nCount : -1;
}

short CCKeyPad::GetNthEnabledCode(int n) const
{
    int nCount = 0;
    for (int k = 0; k < nKeyCount; k++)
        if (IsKeyEnabled(k) && ++nCount == n)
            return (short)k;
    return -1;
}

void CCKeyPad::CopyLockSet(CCBitSet& set) const
{
    if (pLockSet)
        set = *pLockSet;
}

short CCKeyPad::HitTest(CPoint pt) const
{
    for (int k = 0; k < nKeyCount; k++)
        if (KeyRect(k).PtInRect(pt))
            return (short)k;
    return -1;
}

// ---- drawing ---------------------------------------------------------------------------------

void CCKeyPad::SelectLabelFont(CDC* pDC)
{
    if (fiFont.pFont)
        pDC->SelectObject(fiFont.pFont);
    pDC->SetBkMode(TRANSPARENT);
}

void CCKeyPad::DrawDottedFrame(CDC* pDC, const CCRect& rc)
{
    for (int x = rc.left; x < rc.right; x += 2) {
        pDC->SetPixel(x, rc.top, clrFrame);
        pDC->SetPixel(x, rc.bottom - 1, clrFrame);
    }
    for (int y = rc.top; y < rc.bottom; y += 2) {
        pDC->SetPixel(rc.left, y, clrFrame);
        pDC->SetPixel(rc.right - 1, y, clrFrame);
    }
}

void CCKeyPad::DrawFace(CDC* pDC, int nKey, BOOL bDown)
{
    const CCRect& rc = KeyRect(nKey);
    HDC hdc = pDC->GetSafeHdc();
    if (pKeyFaces) {
        const CCKeyFace& face = pKeyFaces[nKey];
        CCImage* pImage = HasFocus() ? (bDown ? face.pFocusDown : face.pFocusUp)
                                     : (bDown ? face.pDown : face.pUp);
        if (!pImage)
            return;
        if (face.pMask) {
            face.pMask->Draw(hdc, (short)rc.left, (short)rc.top, 0, 0, 0, 0, SRCAND, 0);
            pImage->Draw(hdc, (short)rc.left, (short)rc.top, 0, 0, 0, 0, SRCPAINT, 0);
        } else {
            pImage->Draw(hdc, (short)rc.left, (short)rc.top, 0, 0, 0, 0, SRCCOPY, 0);
        }
        return;
    }
    BOOL bFocusKey = nKey == nFocusKey && nState == 1;
    CCImage* pFocusImage = bDown ? pImageFocusDown : pImageFocusUp;
    CCImage* pImage = bDown ? pImageDown : pImageUp;
    if (bFocusKey && pFocusImage)
        pImage = pFocusImage;
    if (pImage)
        pImage->Draw(hdc, (short)rc.left, (short)rc.top, (short)rc.Width(), (short)rc.Height(),
                     (short)rc.left, (short)rc.top, SRCCOPY, 0);
    if (bFocusKey && !pFocusImage) {
        const CCRect& rcFrame = (*parFrameRects)[nKey];
        if (bDottedFrame)
            DrawDottedFrame(pDC, rcFrame);
        else
            Draw3dFrame(pDC, CCRect(rcFrame.left, rcFrame.top, rcFrame.right - 1, rcFrame.bottom - 1),
                        clrFrame, clrFrame);
    }
}

void CCKeyPad::DrawKeyLabel(CDC* pDC, int nKey, CCColor clr)
{
    if (!pLabels)
        return;
    // Labels added for fewer pages than there are codes: a page past the list has no labels.
    int nIndex = bPaging ? nPage * nKeyCount + nKey : nKey;
    if (nIndex < 0 || nIndex >= pLabels->GetCount())
        return;
    LPCSTR lpszLabel = pLabels->GetItemText(nIndex);
    if (!lpszLabel)
        return;
    const CCRect& rc = KeyRect(nKey);
    int nLen = (int)strlen(lpszLabel);
    CSize sz = pDC->GetTextExtent(lpszLabel, nLen);
    int x = sz.cx < rc.Width() ? rc.left + (rc.Width() - sz.cx) / 2 : rc.left;
    int y = sz.cy < rc.Height() ? rc.top + (rc.Height() - sz.cy) / 2 : rc.top;
    pDC->SetTextColor(clr);
    pDC->TextOut(x, y, lpszLabel, nLen);
}

void CCKeyPad::DrawKeyDown(CDC* pDC, int nKey, BOOL bFace)
{
    if (bFace && IsKeyEnabled(nKey))
        DrawFace(pDC, nKey, TRUE);
    DrawKeyLabel(pDC, nKey, clrDownLabel);
}

void CCKeyPad::DrawKeyUp(CDC* pDC, int nKey, BOOL bFace)
{
    if (bFace && IsKeyEnabled(nKey))
        DrawFace(pDC, nKey, FALSE);
    DrawKeyLabel(pDC, nKey, clrUpLabel);
}

void CCKeyPad::DrawKeyInState(CDC* pDC, int nKey)
{
    int j = CodeOfKey(nKey);
    if (j >= 0 && IsKeyLocked(j))
        DrawKeyDown(pDC, nKey, TRUE);
    else
        DrawKeyUp(pDC, nKey, TRUE);
}

void CCKeyPad::RedrawKeyPair(int nOld, int nNew)
{
    if (!m_hWnd || nKeyCount == 0)
        return;
    CClientDC dc(this);
    CFont* pOld = dc.GetCurrentFont();
    SelectLabelFont(&dc);
    if (nOld >= 0 && nOld < nKeyCount)
        DrawKeyInState(&dc, nOld);
    if (nNew >= 0 && nNew < nKeyCount)
        DrawKeyInState(&dc, nNew);
    dc.SelectObject(pOld);
}

void CCKeyPad::Paint(CDC* pDC)
{
    if (!parKeyRects)
        return;
    if (pImageDisabled)
        pImageDisabled->Draw(pDC->GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    int nDrawn = 0;
    if (pKeyFaces) {
        for (int k = 0; k < nKeyCount; k++)
            if (IsKeyEnabled(k)) {
                DrawFace(pDC, k, IsKeyDown(k));
                nDrawn++;
            }
    } else {
        for (int j = 0; j < nCodeCount; j++) {
            int k = (*parCodes)[j];
            if (k >= 0 && k < nKeyCount && IsKeyEnabled(k)) {
                DrawFace(pDC, k, IsKeyLocked(j));
                nDrawn++;
            }
        }
    }
    if (HasFocus() && nDrawn && nFocusKey < nKeyCount) {
        int j = CodeOfKey(nFocusKey);
        DrawFace(pDC, nFocusKey, j >= 0 && IsKeyLocked(j));
    }
    BOOL bFocusLabel = pKeyFaces || HasFocus();
    for (int k = 0; k < nKeyCount; k++)
        DrawKeyLabel(pDC, k, k == nFocusKey && bFocusLabel ? clrDownLabel : clrUpLabel);
}

void CCKeyPad::Repaint()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CFont* pOld = dc.GetCurrentFont();
    SelectLabelFont(&dc);
    Paint(&dc);
    dc.SelectObject(pOld);
}

void CCKeyPad::OnPaint()
{
    Default();
    Repaint();
}

// ---- state changes ---------------------------------------------------------------------------

void CCKeyPad::Inform(WORD nEvent)
{
    // A listener that changes the pad from its handler raises nothing more.
    if (bBusy)
        return;
    bBusy = 1;
    if (pItem)
        pItem->Inform(nEvent);
    else
        SendToMasked(arInformData, nInformCount, CCM_KEYPADEVENT, nEvent, (LPARAM)this);
    bBusy = 0;
}

void CCKeyPad::LockKey(int nCode)
{
    if (!pLockSet || nCode < 0 || nCode >= nCodeCount || IsKeyLocked(nCode))
        return;
    int nKey = (*parCodes)[nCode];
    if (!bSingleLock) {
        pLockSet->Set(nCode, TRUE);
        nPage = 0;
        if (m_hWnd) {
            CClientDC dc(this);
            SelectLabelFont(&dc);
            DrawKeyDown(&dc, nKey, TRUE);
        }
    } else {
        int nReleased = -1;
        for (int j = 0; j < nCodeCount; j++)
            if (j != nCode && IsKeyLocked(j) && IsKeyEnabled((*parCodes)[j])) {
                pLockSet->Set(j, FALSE);
                nReleased = j;
                break;
            }
        pLockSet->Set(nCode, TRUE);
        if (bPaging) {
            nPage = (short)(nCode + 1);
            Repaint();
        } else {
            nPage = 0;
            if (m_hWnd) {
                CClientDC dc(this);
                SelectLabelFont(&dc);
                DrawKeyDown(&dc, nKey, TRUE);
                if (nReleased >= 0)
                    DrawKeyUp(&dc, (*parCodes)[nReleased], TRUE);
            }
        }
    }
    Inform(kEventFocus);
    Inform(kEventLocked);
}

void CCKeyPad::UnlockKey(int nCode)
{
    if (!pLockSet || nCode < 0 || nCode >= nCodeCount || !IsKeyLocked(nCode))
        return;
    if (bKeepOneLocked) {
        BOOL bOther = FALSE;
        for (int j = 0; j < nCodeCount && !bOther; j++)
            bOther = j != nCode && IsKeyLocked(j) && IsKeyEnabled((*parCodes)[j]);
        if (!bOther)
            return;
    }
    pLockSet->Set(nCode, FALSE);
    nPage = 0;
    if (bPaging) {
        Repaint();
    } else if (m_hWnd) {
        CClientDC dc(this);
        SelectLabelFont(&dc);
        DrawKeyUp(&dc, (*parCodes)[nCode], TRUE);
        if (nFocusKey < nKeyCount)
            DrawKeyLabel(&dc, nFocusKey, clrDownLabel);
    }
    Inform(kEventFocus);
    Inform(kEventUnlocked);
}

void CCKeyPad::LockAllKeys()
{
    if (bSingleLock || !pLockSet)
        return;
    nPage = 0;
    for (int j = 0; j < nCodeCount; j++)
        if (!IsKeyLocked(j)) {
            pLockSet->Set(j, TRUE);
            if (m_hWnd) {
                CClientDC dc(this);
                SelectLabelFont(&dc);
                DrawKeyDown(&dc, (*parCodes)[j], TRUE);
            }
        }
    Inform(kEventFocus);
    Inform(kEventLocked);
}

void CCKeyPad::EnableKey(int nKey, BOOL bEnable)
{
    if (!pEnableSet || nKey < 0 || nKey >= nKeyCount || IsKeyEnabled(nKey) == !!bEnable)
        return;
    pEnableSet->Set(nKey, bEnable);
    if (!IsKeyEnabled(nFocusKey)) {
        for (int k = 0; k < nKeyCount; k++)
            if (IsKeyEnabled(k)) {
                nFocusKey = (short)k;
                break;
            }
    }
    if (!bEnable) {
        if (m_hWnd) {
            CClientDC dc(this);
            SelectLabelFont(&dc);
            const CCRect& rc = KeyRect(nKey);
            if (pImageDisabled)
                pImageDisabled->Draw(dc.GetSafeHdc(), (short)rc.left, (short)rc.top,
                                     (short)rc.Width(), (short)rc.Height(), (short)rc.left,
                                     (short)rc.top, SRCCOPY, 0);
            DrawKeyLabel(&dc, nKey, clrUpLabel);
        }
        return;
    }
    int j = CodeOfKey(nKey);
    if (j < 0) {
        // A momentary key has no lock to go through: it comes back up.
        if (m_hWnd) {
            CClientDC dc(this);
            SelectLabelFont(&dc);
            DrawKeyUp(&dc, nKey, TRUE);
        }
        return;
    }
    // The key comes back in its lock state through the usual operations, with their rules
    // and events: the bit is turned over and turned back.
    if (IsKeyLocked(j)) {
        pLockSet->Set(j, FALSE);
        LockKey(j);
    } else {
        pLockSet->Set(j, TRUE);
        UnlockKey(j);
    }
}

void CCKeyPad::EnableAllKeys(BOOL bEnable)
{
    for (int k = 0; k < nKeyCount; k++)
        EnableKey(k, bEnable);
}

void CCKeyPad::ChangeFocusKey(int nKey)
{
    if (nKey == -1 || nKey == nFocusKey || nKey < 0 || nKey >= nKeyCount)
        return;
    Inform(kEventFocus);
    if (m_hWnd) {
        CClientDC dc(this);
        SelectLabelFont(&dc);
        if (IsKeyEnabled(nFocusKey))
            DrawKeyLabel(&dc, nFocusKey, clrUpLabel);
        if (IsKeyEnabled(nKey))
            DrawKeyLabel(&dc, nKey, clrDownLabel);
    }
    nFocusKey = (short)nKey;
}

// ---- input -----------------------------------------------------------------------------------

UINT CCKeyPad::OnGetDlgCode()
{
    return CWnd::OnGetDlgCode() | DLGC_WANTARROWS;
}

void CCKeyPad::OnSetFocus(CWnd* pOldWnd)
{
    if (pImageUp)
        pImageUp->Rewind();
    CWnd::OnSetFocus(pOldWnd);
    nState = 1;
    Repaint();
}

void CCKeyPad::OnKillFocus(CWnd* pNewWnd)
{
    if (pImageDisabled)
        pImageDisabled->Rewind();
    CWnd::OnKillFocus(pNewWnd);
    nState = 0;
    if (pLockSet)
        Repaint();
}

BOOL CCKeyPad::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (hCurCursor) {
        ::SetCursor(hCurCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CCKeyPad::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (bReadOnly)
        return;
    short nKey = HitTest(point);
    if (nKey >= 0 && IsKeyEnabled(nKey)) {
        if (!bCursorShown) {
            if (hKeyCursor) {
                ::SetCursor(hKeyCursor);
                hCurCursor = hKeyCursor;
            }
            bCursorShown = 1;
        }
    } else if (bCursorShown) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        hCurCursor = NULL;
        bCursorShown = 0;
    }
}

void CCKeyPad::PressKey(int nKey, int nOldFocus, BOOL bMouse)
{
    nPressedKey = (short)nKey;
    int j = CodeOfKey(nKey);
    if (j >= 0) {
        if (bMouse)
            RedrawKeyPair(nOldFocus, nKey);
        if (IsKeyLocked(j))
            UnlockKey(j);
        else
            LockKey(j);
        return;
    }
    Inform(kEventFocus);
    Inform(kEventDown);
    if (bMouse)
        RedrawKeyPair(nOldFocus, nKey);
    if (m_hWnd) {
        CClientDC dc(this);
        SelectLabelFont(&dc);
        DrawKeyDown(&dc, nKey, TRUE);
    }
    nState = 2;
    if (bMouse)
        SetCapture();
}

void CCKeyPad::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    short nKey = HitTest(point);
    if (nKey < 0 || !IsKeyEnabled(nKey) || bReadOnly || nState == 2)
        return;
    short nOld = nFocusKey;
    nFocusKey = nKey;
    if (GetFocus() != this)
        SetFocus();
    PressKey(nKey, nOld, TRUE);
}

void CCKeyPad::ReleaseMomentary()
{
    nState = 1;
    Inform(kEventUp);
    if (m_hWnd && nFocusKey < nKeyCount) {
        CClientDC dc(this);
        SelectLabelFont(&dc);
        DrawKeyUp(&dc, nFocusKey, TRUE);
        DrawKeyLabel(&dc, nFocusKey, clrDownLabel);
    }
}

void CCKeyPad::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (bReadOnly || nState != 2)
        return;
    ReleaseCapture();
    ReleaseMomentary();
}

void CCKeyPad::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
    if (bReadOnly || nState != 2)
        return;
    ReleaseMomentary();
}

// The second click of a quick pair presses its key too (a lockable key locks and unlocks), then
// tells the double click.
void CCKeyPad::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    HWND hWnd = m_hWnd;
    OnLButtonDown(nFlags, point);
    if (::IsWindow(hWnd) && !bReadOnly)
        Inform(kEventDoubleClick);
}

void CCKeyPad::MoveFocusTo(short nKey)
{
    if (nKey < 0)
        return;
    short nOld = nFocusKey;
    nFocusKey = nKey;
    RedrawKeyPair(nOld, nKey);
}

void CCKeyPad::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    if (nState == 2)
        return;
    switch (nChar) {
    case VK_TAB:
        GetParent()->PostMessage(WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return;
    case VK_ESCAPE:
        Inform(kEventEscape);
        return;
    default:
        break;
    }
    // A pad without keys has no focus key to work on.
    if (bReadOnly || nKeyCount == 0 || nFocusKey >= nKeyCount)
        return;
    switch (nChar) {
    case VK_RETURN:
    case VK_SPACE:
        PressKey(nFocusKey, nFocusKey, FALSE);
        break;
    case VK_LEFT:  MoveFocusTo(FindNextKey(FALSE)); break;
    case VK_RIGHT: MoveFocusTo(FindNextKey(TRUE)); break;
    case VK_UP:    MoveFocusTo(FindNextKeyVertical(FALSE)); break;
    case VK_DOWN:  MoveFocusTo(FindNextKeyVertical(TRUE)); break;
    default:       break;
    }
}

short CCKeyPad::FindNextKey(BOOL bForward) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    int W = rcClient.Width();
    const CCRect& rc = KeyRect(nFocusKey);
    short x = (short)(bForward ? rc.right : rc.left);
    int y = bForward ? rc.bottom - 1 : rc.top + 1;
    for (int nStep = 0; nStep <= W; nStep++) {
        if (bForward) {
            if (++x > W)
                x = 0;
        } else if (--x < 0) {
            x = (short)W;
        }
        short nKey = HitTest(CPoint(x, y));
        if (nKey >= 0 && IsKeyEnabled(nKey))
            return nKey;
    }
    return -1;
}

short CCKeyPad::FindNextKeyVertical(BOOL bDown) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    int H = rcClient.Height();
    const CCRect& rc = KeyRect(nFocusKey);
    short y = (short)(bDown ? rc.bottom : rc.top);
    int x = bDown ? rc.right - 1 : rc.left + 1;
    for (int nStep = 0; nStep <= H; nStep++) {
        if (bDown) {
            if (++y > H)
                y = 0;
        } else if (--y < 0) {
            y = (short)H;
        }
        short nKey = HitTest(CPoint(x, y));
        if (nKey >= 0 && IsKeyEnabled(nKey))
            return nKey;
    }
    return -1;
}

// ---- form items ------------------------------------------------------------------------------

LRESULT CCKeyPad::OnAttach(WPARAM, LPARAM lParam)
{
    pItem = (CCKeyPadItemData*)lParam;
    pImageDisabled = pItem->pImageDisabled;
    pImageUp = pItem->pImageUp;
    pImageFocusUp = pItem->pImageFocusUp;
    pImageDown = pItem->pImageDown;
    pImageFocusDown = pItem->pImageFocusDown;
    pKeyFaces = pItem->pKeyFaces;
    pLabels = pItem->pLabels;
    if (g_pFontManager)
        g_pFontManager->GetFont(pItem->nFont, &fiFont, true, pItem->nLang);
    parKeyRects = &pItem->arKeyRects;
    parFrameRects = &pItem->arFrameRects;
    parCodes = &pItem->arCodes;
    nKeyCount = pItem->nKeyCount;
    nCodeCount = pItem->nCodeCount;
    bPaging = pItem->bPaging;
    bSingleLock = pItem->bSingleLock;
    bKeepOneLocked = pItem->bKeepOneLocked;
    bDottedFrame = pItem->bDottedFrame;
    bReadOnly = pItem->bReadOnly;
    pLockSet = &pItem->setLock;
    pEnableSet = &pItem->setEnable;
    clrUpLabel = pItem->clrUpLabel;
    clrDownLabel = pItem->clrDownLabel;
    clrFrame = pItem->clrFrame;
    hKeyCursor = pItem->hKeyCursor;
    nFocusKey = pItem->nFocusKey;
    pToolTip = pItem->pToolTip;
    if (pToolTip && !pToolTip->m_hWnd)
        pToolTip->Create(this);
    nState = 0;
    bCursorShown = 0;
    nPage = 0;
    for (int j = 0; j < nCodeCount; j++)
        if (IsKeyLocked(j)) {
            nPage = (short)(j + 1);
            break;
        }
    MoveWindow(&pItem->rc, TRUE);
    return 0;
}

LRESULT CCKeyPad::OnDetach(WPARAM, LPARAM)
{
    pImageDisabled = pImageUp = pImageFocusUp = pImageDown = pImageFocusDown = NULL;
    pKeyFaces = NULL;
    pEnableSet = pLockSet = NULL;
    parCodes = NULL;
    parKeyRects = parFrameRects = NULL;
    nKeyCount = nCodeCount = 0;
    if (pToolTip && pToolTip->m_hWnd)
        pToolTip->DestroyWindow();
    pToolTip = NULL;
    if (pItem)
        pItem->nFocusKey = nFocusKey;
    return 0;
}

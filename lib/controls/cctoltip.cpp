// cctoltip.cpp - the library's tooltip.
#include "cctoltip.h"
#include "ccfntman.h"
#include "ccutils.h"
#include "ccsprlng.h"

namespace {
const COLORREF kTipBack = RGB(255, 255, 226);
const int kPointerDx = 9;    // ptShow from the pointer; the tip's left edge ends 10 further left
const int kPointerDy = 17;
}

CCToolTip* g_pToolTip = NULL;

BEGIN_MESSAGE_MAP(CCToolTip, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCToolTip::CCToolTip(short nRtl, short nEnglish, int nLang, BOOL bAboveFlag)
    : bActive(TRUE), bNewTool(TRUE), bShown(FALSE), bButtonDown(FALSE), bMustHide(FALSE),
      bMayShow(FALSE), bAbove(bAboveFlag), bFontsDue(FALSE), nLanguage(nLang), pOwner(NULL),
      nDelayInitial(50), nDelayShow(3000), nDelayOther(1000), nFontRtl(nRtl), nFontEnglish(nEnglish),
      lpszText(NULL), bOwnText(FALSE), ptShow(0, 0), nToolId(0)
{
    // Until LoadFonts fills them, the null pFont members make Show keep the device context's own
    // font.
    memset(&fiCur, 0, sizeof(fiCur));
    memset(&fiOther, 0, sizeof(fiOther));
    // Slot 0 is a blank record that matches no tool; every search starts at 1.
    arTools.SetSize(1);
    memset(&arTools[0], 0, sizeof(CCToolTipAttr));
}

CCToolTip::~CCToolTip()
{
    if (m_hWnd)
        DestroyWindow();
    // Frees lpszText only if the tip owns it. Otherwise it points into a tool record, whose text
    // the loop below frees once.
    FreeOwnText();
    for (int i = 1; i < arTools.GetSize(); i++)
        delete[] arTools[i].lpszText;
    arTools.RemoveAll();
}

// Create, SetFonts and SetLanguage ask for the fonts; they are made when the tip is shown, so a
// tip that never shows (most do not) makes none, and the last language asked for is the one
// loaded.
void CCToolTip::LoadFonts()
{
    bFontsDue = FALSE;
    if (!g_pFontManager)
        return;
    // fiCur serves the text's first piece and fiOther the piece after the first backslash, so the
    // tip's language decides which font opens the text.
    if (nLanguage == 2) {
        g_pFontManager->GetFont(nFontEnglish, &fiCur, true, 2);
        g_pFontManager->GetFont(nFontRtl, &fiOther, true, 0);
    } else {
        g_pFontManager->GetFont(nFontRtl, &fiCur, true, 0);
        g_pFontManager->GetFont(nFontEnglish, &fiOther, true, 2);
    }
}

// The object comes back without a window: the caller must still call Create, and owns the object.
CCToolTip* CCToolTip::NewControlTip(BOOL bAbove)
{
    CCToolTip* pTip = new CCToolTip(94, 0, g_pSuperLang ? g_pSuperLang->GetLang() : 2, bAbove);
    pTip->SetFonts(89, 0);
    pTip->SetDelayTime(1, 700);
    pTip->SetDelayTime(2, 2000);
    pTip->SetDelayTime(3, 1000);
    return pTip;
}

BOOL CCToolTip::Create(CWnd* pOwnerWnd, DWORD dwStyle)
{
    bFontsDue = TRUE;
    pOwner = pOwnerWnd;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS);
    BOOL bDone = CreateEx(0, lpszClass, NULL, dwStyle | WS_POPUP | WS_BORDER, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          pOwnerWnd ? pOwnerWnd->GetSafeHwnd() : NULL, NULL);
    if (bDone && pOwnerWnd)
        SetOwner(pOwnerWnd);
    return bDone;
}

BOOL CCToolTip::AddTool(CWnd* pWnd, LPCSTR lpszNew, LPCRECT lpRect, UINT nId)
{
    // Id 0 is what FindTool returns for no tool. Duplicates are not checked: with the same window,
    // id and area, the earlier record is the one found.
    ASSERT(nId != 0);
    CCToolTipAttr attr;
    attr.pWnd = pWnd;
    attr.lpszText = DupString(lpszNew ? lpszNew : "");
    // A left edge of -1 marks the tool as covering its whole window; FindTool tests just that
    // field.
    if (lpRect)
        attr.rect = *lpRect;
    else
        SetRect(&attr.rect, -1, 0, 0, 0);
    attr.nId = nId;
    arTools.Add(attr);
    return TRUE;
}

int CCToolTip::FindRecord(CWnd* pWnd, UINT nId) const
{
    for (int i = 1; i < arTools.GetSize(); i++)
        if (arTools[i].pWnd == pWnd && arTools[i].nId == nId)
            return i;
    return -1;
}

void CCToolTip::FreeRecordText(int i)
{
    // The tip may be pointing at this text: the pointer must not outlive it.
    if (!bOwnText && lpszText == arTools[i].lpszText)
        lpszText = NULL;
    delete[] arTools[i].lpszText;
    arTools[i].lpszText = NULL;
}

void CCToolTip::DelTool(CWnd* pWnd, UINT nId)
{
    int i = FindRecord(pWnd, nId);
    if (i < 0)
        return;
    FreeRecordText(i);
    arTools.RemoveAt(i);
}

void CCToolTip::UpdateTipText(LPCSTR lpszNew, CWnd* pWnd, UINT nId)
{
    int i = FindRecord(pWnd, nId);
    if (i < 0)
        return;
    // The tip points at the text of the tool under the pointer: it follows the change, so a show
    // waiting for this tool draws the new text.
    BOOL bUnderPointer = !bOwnText && lpszText && lpszText == arTools[i].lpszText;
    FreeRecordText(i);
    arTools[i].lpszText = DupString(lpszNew ? lpszNew : "");
    if (bUnderPointer)
        lpszText = arTools[i].lpszText;
}

void CCToolTip::SetToolRect(LPCRECT lpRect, CWnd* pWnd, UINT nId)
{
    int i = FindRecord(pWnd, nId);
    if (i < 0)
        return;
    if (lpRect)
        arTools[i].rect = *lpRect;
    else
        SetRect(&arTools[i].rect, -1, 0, 0, 0);
}

void CCToolTip::SetDelayTime(int nType, int nMs)
{
    switch (nType) {
    case 1: nDelayInitial = nMs; break;
    case 2: nDelayShow = nMs; break;
    case 3: nDelayOther = nMs; break;
    default: break;
    }
}

int CCToolTip::GetDelayTime(int nType) const
{
    switch (nType) {
    case 1: return nDelayInitial;
    case 2: return nDelayShow;
    case 3: return nDelayOther;
    default: return -1;
    }
}

void CCToolTip::SetFonts(short nRtl, short nEnglish)
{
    nFontRtl = nRtl;
    nFontEnglish = nEnglish;
    bFontsDue = TRUE;
}

void CCToolTip::SetLanguage(int nLang)
{
    nLanguage = nLang;
    bFontsDue = TRUE;
}

// Besides returning the id, it points lpszText at the matching tool's text, or at null when
// nothing matches. The pointer is borrowed from the record. The first match wins, so for
// overlapping areas the order of adding decides.
UINT CCToolTip::FindTool(const MSG* pMsg)
{
    for (int i = 1; i < arTools.GetSize(); i++) {
        const CCToolTipAttr& attr = arTools[i];
        CWnd* pWnd = attr.pWnd ? attr.pWnd : pOwner;
        if (!pWnd || !pWnd->m_hWnd)
            continue;
        BOOL bWhole = attr.rect.left == -1;
        // Tool areas are in the window's client coordinates while the message's point is in screen
        // coordinates, hence the conversion.
        CRect rc(attr.rect);
        if (!bWhole)
            pWnd->ClientToScreen(&rc);
        BOOL bMatch = FALSE;
        if (pMsg->hwnd == pWnd->m_hWnd) {
            bMatch = bWhole || rc.PtInRect(pMsg->pt);
        } else if (pMsg->hwnd == m_hWnd) {
            if (bWhole)
                pWnd->GetWindowRect(&rc);
            bMatch = rc.PtInRect(pMsg->pt);
        }
        if (bMatch) {
            FreeOwnText();
            lpszText = attr.lpszText;
            return attr.nId;
        }
    }
    FreeOwnText();
    lpszText = NULL;
    return 0;
}

// Needs lpszText already set by FindTool. bNewTool stops a tip that has timed out from coming back
// while the pointer stays on the same tool: after tool 5 has shown, only a change of id, such as
// to 0 and back to 5, allows another show.
void CCToolTip::UpdateHover(UINT nId)
{
    BOOL bChanged = nId != nToolId;
    if (bChanged)
        bNewTool = TRUE;
    nToolId = nId;
    // Moving from shown tool 5 to tool 7 only hides the tip, since bShown still blocks bMayShow.
    // The next move over 7 finds bShown FALSE and bNewTool still TRUE, and starts the show timer.
    bMustHide = bChanged && bShown;
    // A tool without text (a key added with no tip) shows nothing, not an empty frame.
    bMayShow = lpszText && *lpszText && !bShown && bNewTool && !bButtonDown && bActive;
}

// Sees only the messages passed to it. Each move restarts the initial delay, so a tip appears only
// once the pointer has rested that long.
void CCToolTip::RelayEvent(MSG* pMsg)
{
    if (!m_hWnd)
        return;
    switch (pMsg->message) {
    case WM_MOUSEMOVE:
        // A move over the tip itself leaves the switch and hides it, as a key or button does.
        if (pMsg->hwnd != m_hWnd) {
            KillTimer(kShowTimer);
            ptShow = CPoint(pMsg->pt.x + kPointerDx, pMsg->pt.y + kPointerDy);
            UpdateHover(FindTool(pMsg));
            if (bMustHide) {
                KillTimer(kHideTimer);
                Hide();
            }
            if (bMayShow)
                SetTimer(kShowTimer, nDelayInitial, NULL);
            return;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        break;
    default:
        return;
    }
    KillTimer(kShowTimer);
    if (bShown) {
        KillTimer(kHideTimer);
        Hide();
    }
    // While the left button is held, UpdateHover allows no show. The flag is cleared only by a
    // relayed button-up.
    if (pMsg->message == WM_LBUTTONDOWN)
        bButtonDown = TRUE;
    else if (pMsg->message == WM_LBUTTONUP)
        bButtonDown = FALSE;
}

void CCToolTip::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kShowTimer) {
        // Windows timers repeat, so each is stopped on its first tick to act once.
        KillTimer(kShowTimer);
        // The tool under the pointer was removed, or lost its text, while the show waited.
        if (!lpszText || !*lpszText)
            return;
        SetTimer(kHideTimer, nDelayShow, NULL);
        Show();
        // Show does not touch the flags, so its callers record the state themselves.
        bShown = TRUE;
        bNewTool = FALSE;
    } else if (nIDEvent == kHideTimer) {
        KillTimer(kHideTimer);
        if (bShown)
            Hide();
    }
}

void CCToolTip::OnPaint()
{
    // The text is painted when the tip is shown; the class keeps what the tip covers.
    CPaintDC dc(this);
}

// Must run before lpszText is pointed elsewhere, or an owned text would be lost. A borrowed text
// is left to its tool record.
void CCToolTip::FreeOwnText()
{
    if (bOwnText) {
        delete[] lpszText;
        lpszText = NULL;
    }
    bOwnText = FALSE;
}

// Shows a text of its own at once, for a pointer at screen position (x, y), without the show
// delay. It starts no hide timer. A null or empty text hides the tip instead.
void CCToolTip::ShowText(LPCSTR lpszNew, int x, int y)
{
    ptShow = CPoint(x + kPointerDx, y + kPointerDy);
    FreeOwnText();
    lpszText = DupString(lpszNew ? lpszNew : "");
    bOwnText = TRUE;
    if (!*lpszText) {
        Hide();
        return;
    }
    Show();
    bShown = TRUE;
}

void CCToolTip::Hide()
{
    if (!m_hWnd)
        return;
    ShowWindow(SW_HIDE);
    SetWindowPos(NULL, -100, -100, -10, -10, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    ::ShowCaret(NULL);
    bShown = FALSE;
}

void CCToolTip::Reset()
{
    Hide();
    FreeOwnText();
    lpszText = NULL;
}

void CCToolTip::Show()
{
    if (!m_hWnd)
        return;
    if (bFontsDue)
        LoadFonts();
    int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    ::HideCaret(NULL);

    // The text alternates fonts at every backslash. Pieces beyond the tenth are dropped and a
    // piece is cut at kMaxPieceLen characters, so no text can run past the tip's room.
    struct Piece { const char* p; int n; int cx; int cy; };
    Piece aPieces[kMaxPieces];
    int nPieces = 0;
    const char* p = lpszText;
    // Pieces point into lpszText and are not copied. A text that begins with a backslash gets an
    // empty piece 0, so its visible part starts at piece 1, in fiOther.
    while (p && nPieces < kMaxPieces) {
        const char* pEnd = strchr(p, '\\');
        int n = pEnd ? (int)(pEnd - p) : (int)strlen(p);
        aPieces[nPieces].p = p;
        aPieces[nPieces].n = n < kMaxPieceLen ? n : kMaxPieceLen;
        nPieces++;
        p = pEnd ? pEnd + 1 : NULL;
    }

    int cxTotal = 0, cyMax = 0;
    {
        // The inner block releases this device context before the window is moved and resized.
        CClientDC dcMeasure(this);
        CFont* pOldFont = dcMeasure.GetCurrentFont();
        for (int i = 0; i < nPieces; i++) {
            const CCFontInfo& fi = (i % 2 == 0) ? fiCur : fiOther;
            if (fi.pFont)
                dcMeasure.SelectObject(fi.pFont);
            CSize sz = dcMeasure.GetTextExtent(aPieces[i].p, aPieces[i].n);
            aPieces[i].cx = sz.cx;
            aPieces[i].cy = sz.cy;
            cxTotal += sz.cx;
            if (sz.cy > cyMax)
                cyMax = sz.cy;
        }
        dcMeasure.SelectObject(pOldFont);
    }

    int x = ptShow.x;
    // Keeps the tip off the right edge. On a screen 1920 wide, a text of 100 at x 1850 gives 1958,
    // over 1905, so x becomes 1802; after the final shift of 10 the tip spans 1792 to 1900.
    if (x + cxTotal + 8 > cxScreen - 15)
        x = cxScreen - cxTotal - 18;
    if (x < 0)
        x = 0;
    int y = ptShow.y;
    // Puts the tip above the pointer. With the pointer at y 100, ptShow.y is 117; a text 16 high
    // gives 117 - 16 - 26 = 75, and the 24-pixel tip ends at 99, just over the pointer.
    if (y + cyMax + 8 > cyScreen - 15 || bAbove)
        y = y - cyMax - 26;
    if (y < 0)
        y = 0;
    x -= 10;

    ShowWindow(SW_HIDE);
    SetWindowPos(NULL, x, y, cxTotal + 8, cyMax + 8, SWP_NOZORDER | SWP_NOACTIVATE);
    // SW_SHOWNA shows the tip without activating it, so the keyboard focus stays where it was.
    ShowWindow(SW_SHOWNA);

    // A device context of the tip where it now stands.
    CClientDC dc(this);
    CFont* pOldFont = dc.GetCurrentFont();
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.SetBkColor(kTipBack);
    int xRun = 0;
    for (int i = 0; i < nPieces; i++) {
        const CCFontInfo& fi = (i % 2 == 0) ? fiCur : fiOther;
        if (fi.pFont)
            dc.SelectObject(fi.pFont);
        int nPad = i == 0 ? 2 : 0;
        int nTail = i == nPieces - 1 ? 8 : 0;
        // The opaque cells also paint the background, so they must join without gaps. Pieces 30
        // and 20 wide give cells 0 to 32 and 32 to 60; the last one's extra 8 reaches past the
        // client edge and is clipped there.
        CRect rcCell(xRun, rcClient.top, xRun + aPieces[i].cx + nPad + nTail, rcClient.bottom);
        // Centres a lower piece in the line: with cyMax 16, a piece 12 high is drawn at y 4 and
        // one 16 high at y 2.
        dc.ExtTextOut(xRun + nPad, (cyMax - aPieces[i].cy) / 2 + 2, ETO_OPAQUE | ETO_CLIPPED,
                      &rcCell, aPieces[i].p, aPieces[i].n, NULL);
        xRun += aPieces[i].cx + nPad;
    }
    dc.SelectObject(pOldFont);
}

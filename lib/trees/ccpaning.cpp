// ccpaning.cpp - middle-button panning.
#include "ccpaning.h"
#include <stdlib.h>
#include <string.h>
#include "ccsprscr.h"

// Scrolls a target window while the pointer stands away from an anchor point, faster the farther
// away it is. The constructor does the setup: it drops directions with no range, opens a small
// round popup at the anchor, takes the capture, hooks the thread's keyboard and mouse and starts a
// timer. Pointer moves set a cursor and two steps; timer ticks add the steps to the bars and send
// the target scroll messages. Buttons, keys and the wheel end it by releasing the capture, which
// destroys the popup, posts a registered message to the target and deletes the object.
const char CCPanning::kEndMessage[] =
    "RWM_OnDestroyWindowScroller{3B89C798-5382-4b00-8668-5EB1649C6294}";

// Lets the static hook procedures find the object, since Windows passes them no pointer of ours.
// Set once the popup has the capture, cleared in OnDestroy.
CCPanning* CCPanning::s_pRunning = NULL;

namespace {

// The same string gives the same message number throughout the session, so a target recognises the
// end of panning by registering kEndMessage itself.
const UINT s_nPanningEnd = RegisterWindowMessageA(CCPanning::kEndMessage);

// 744 is 40 bytes of header, 64 of palette (16 entries of 4), 512 of pixels (32 x 32 at half a
// byte) and 128 of mask (32 rows of 4).
enum { kCursorSize = 32, kHotSpot = 15, kIconImageSize = 744 };

// The cursors in member order, as the direction each arrow points (0, 0: neutral).
const int s_anCursorDir[9][2] = {
    {0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {0, -1}, {-1, -1}, {1, -1},
};

// Ink of a cursor or icon at (x, y) around the hot spot: the centre dot and an arrow head
// for every direction given.
bool Inked(int x, int y, const int (*anDir)[2], int nDirs)
{
    int px = x - kHotSpot, py = y - kHotSpot;
    if (px * px + py * py <= 5)
        return true;
    for (int i = 0; i < nDirs; i++) {
        int dx = anDir[i][0], dy = anDir[i][1];
        if (!dx && !dy)
            continue;
        // Coordinates along the arrow (u) and across it (v), scaled by the direction's length.
        int nLen2 = dx * dx + dy * dy;
        // Dot and cross product with the direction, not normalised: for direction (1, 1) the
        // offset (4, 4) gives u = 8, v = 0, though it lies only about 5.7 pixels away.
        int u = px * dx + py * dy, v = -px * dy + py * dx;
        int nTip = 13, nBase = 6;
        if (nLen2 == 2) {   // diagonals: u and v are longer by the square root of two
            nTip = 18;
            nBase = 8;
        }
        // A triangle that narrows to its tip: a straight arrow allows |v| up to 5 at u = 6 and
        // only 0 at u = 13.
        if (u >= nBase && u <= nTip && abs(v) * 5 <= (nTip - u) * 4)
            return true;
    }
    return false;
}

// The neutral cursor shows a ring instead of an arrow.
bool InkedNeutral(int x, int y)
{
    int px = x - kHotSpot, py = y - kHotSpot, d = px * px + py * py;
    // The ring runs from radius 7 to about 8.5.
    return d <= 5 || (d >= 49 && d <= 72);
}

// AND and XOR planes of a monochrome cursor: black ink with a white rim, the rest transparent.
void MakeCursorPlanes(int nCursor, BYTE* pbyAnd, BYTE* pbyXor)
{
    // One row of the table serves as a list of one direction. Row 4 is (0, 0), which Inked skips,
    // so the neutral cursor has its own test.
    const int(*anDir)[2] = &s_anCursorDir[nCursor];
    auto Ink = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kCursorSize || y >= kCursorSize)
            return false;
        return nCursor == 4 ? InkedNeutral(x, y) : Inked(x, y, anDir, 1);
    };
    // AND 1 with XOR 0 keeps the screen pixel, so both planes start transparent. Ink clears the
    // AND bit and gives black; the rim also sets the XOR bit and gives white.
    memset(pbyAnd, 0xFF, kCursorSize * 4);
    memset(pbyXor, 0, kCursorSize * 4);
    for (int y = 0; y < kCursorSize; y++)
        for (int x = 0; x < kCursorSize; x++) {
            bool bInk = Ink(x, y);
            bool bRim = !bInk && (Ink(x - 1, y) || Ink(x + 1, y) || Ink(x, y - 1) || Ink(x, y + 1));
            // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with mask 0x20.
            BYTE byBit = (BYTE)(0x80 >> (x & 7));
            if (bInk || bRim)
                pbyAnd[y * 4 + x / 8] &= (BYTE)~byBit;
            if (bRim)
                pbyXor[y * 4 + x / 8] |= byBit;
        }
}

void PutDword(BYTE* p, DWORD dw)
{
    p[0] = (BYTE)dw;
    p[1] = (BYTE)(dw >> 8);
    p[2] = (BYTE)(dw >> 16);
    p[3] = (BYTE)(dw >> 24);
}

// The origin icon as an icon resource image of 744 bytes: header, 16-colour palette, 4-bit
// pixels and the mask, both bottom-up. Arrows for the directions that can scroll.
void MakeIconImage(int nDirections, BYTE* pby)
{
    // Zero also serves as a value below: palette entry 0 stays black and a mask bit of 0 means
    // opaque.
    memset(pby, 0, kIconImageSize);
    PutDword(pby, 40);
    PutDword(pby + 4, 32);
    PutDword(pby + 8, 64);           // colour and mask planes
    pby[12] = 1;                     // planes
    pby[14] = 4;                     // bits per pixel
    PutDword(pby + 20, 512 + 128);
    BYTE* pPalette = pby + 40;
    pPalette[1 * 4 + 0] = pPalette[1 * 4 + 1] = pPalette[1 * 4 + 2] = 128;   // 1: gray
    BYTE* pXor = pPalette + 64;
    BYTE* pAnd = pXor + 512;
    int anDir[4][2];
    int nDirs = 0;
    if (nDirections & CCPanning::kVertical) {
        anDir[nDirs][0] = 0; anDir[nDirs++][1] = -1;
        anDir[nDirs][0] = 0; anDir[nDirs++][1] = 1;
    }
    if (nDirections & CCPanning::kHorizontal) {
        anDir[nDirs][0] = -1; anDir[nDirs++][1] = 0;
        anDir[nDirs][0] = 1; anDir[nDirs++][1] = 0;
    }
    for (int y = 0; y < kCursorSize; y++) {
        // Rows are stored from the bottom: y = 0 goes to row 31.
        int nRow = kCursorSize - 1 - y;
        for (int x = 0; x < kCursorSize; x++) {
            int px = x - kHotSpot, py = y - kHotSpot, d = px * px + py * py;
            int nColour = -1;
            if (Inked(x, y, anDir, nDirs))
                nColour = 0;
            else if (d >= 196 && d <= 225)
                nColour = 1;         // the gray ring round the origin
            // A transparent pixel sets its mask bit and leaves colour 0, so the screen shows
            // through. Otherwise two pixels share a byte, the even x in the high half: x = 4 and x
            // = 5 both go to byte 2.
            if (nColour < 0)
                pAnd[nRow * 4 + x / 8] |= (BYTE)(0x80 >> (x & 7));
            else if (x & 1)
                pXor[nRow * 16 + x / 2] |= (BYTE)nColour;
            else
                pXor[nRow * 16 + x / 2] |= (BYTE)(nColour << 4);
        }
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CCPanning, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_LBUTTONDOWN()
    ON_WM_MBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_MESSAGE(WM_XBUTTONDOWN, OnXButtonDown)
    ON_MESSAGE(WM_XBUTTONUP, OnXButtonUp)
END_MESSAGE_MAP()

CCPanning::CCPanning(CWnd* pTarget, int x, int y, CCSuperScrollBar* pHorzBar,
                     CCSuperScrollBar* pVertBar, int nDivisor, int nPeriod, int nDirections,
                     BOOL bThumbPosition)
    : m_pHorzBar(pHorzBar), m_pVertBar(pVertBar)
{
    Reset();
    ASSERT(nDivisor >= 1 && nPeriod != 0 && nDirections >= 1 && nDirections <= 3 && pTarget);
    // ASSERT vanishes in release builds, so the target, the divisor and the period are tested
    // again here.
    if (!pTarget || !::IsWindow(pTarget->m_hWnd) || nDivisor < 1 || nPeriod == 0)
        return;
    m_pTarget = pTarget;
    m_nDirections = nDirections;
    int nMin, nMax;
    if (m_pVertBar)
        m_pVertBar->GetRange(&nMin, &nMax);
    // The null test comes first, so nMin and nMax are read only after GetRange was called.
    if (!m_pVertBar || (nMin == 0 && nMax == 0))
        m_nDirections &= ~kVertical;
    if (m_pHorzBar)
        m_pHorzBar->GetRange(&nMin, &nMax);
    if (!m_pHorzBar || (nMin == 0 && nMax == 0))
        m_nDirections &= ~kHorizontal;
    if (!m_nDirections) {
        TRACE0("CCPanning::CCPanning - No scrolling allowed or needed\n");
        return;
    }
    m_ptAnchor = CPoint(x, y);
    // The anchor is kept in screen coordinates because it is compared with GetCursorPos later.
    pTarget->ClientToScreen(&m_ptAnchor);
    // The class has no cursor of its own that could replace the one UpdateCursor sets.
    LPCSTR lpszClass = AfxRegisterWndClass(0, 0, 0, 0);
    if (!CreateEx(0, lpszClass, NULL, WS_POPUP | WS_VISIBLE, m_ptAnchor.x - 17, m_ptAnchor.y - 17,
                  kSize, kSize, pTarget->m_hWnd, NULL)) {
        TRACE0("CCPanning::CCPanning - Window creation failed\n");
        return;
    }
    // The focus stays with the target, which goes on receiving keys, while the capture brings the
    // mouse messages to the popup.
    pTarget->SetFocus();
    SetCapture();
    s_pRunning = this;
    m_hKeyboardHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardProc, NULL, GetCurrentThreadId());
    m_hMouseHook = SetWindowsHookExA(WH_MOUSE, MouseProc, NULL, GetCurrentThreadId());
    CreateCursors();
    m_nDivisor = nDivisor;
    m_nScrollCode = bThumbPosition ? SB_THUMBPOSITION : SB_THUMBTRACK;
    m_nWindowType = GetWindowType();
    // Needs the cursors and the divisor set above; it shows the right cursor before the first
    // mouse move.
    UpdateCursor();
    SetTimer(kTimer, (UINT)nPeriod, NULL);
}

CCPanning::~CCPanning()
{
}

void CCPanning::Reset()
{
    m_hKeyboardHook = m_hMouseHook = NULL;
    m_bMoved = FALSE;
    m_ptAnchor = CPoint(0, 0);
    m_pTarget = NULL;
    for (int i = 0; i < 9; i++)
        m_ahCursors[i] = NULL;
    m_hIcon = NULL;
    m_nDirections = m_nHorzStep = m_nVertStep = m_nScrollCode = m_nWindowType = 0;
    // Step divides by this, so it must not be 0.
    m_nDivisor = 1;
}

// MFC calls this last for a window, so the object must come from new and must not be touched once
// its window is destroyed.
void CCPanning::PostNcDestroy()
{
    delete this;
}

int CCPanning::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_rgn.CreateEllipticRgn(0, 0, kSize, kSize))
        return -1;
    // After this call the system owns the region; Detach keeps m_rgn from deleting it.
    if (!SetWindowRgn((HRGN)m_rgn.Detach(), FALSE))
        return -1;
    return 0;
}

// Runs after the constructor has narrowed m_nDirections, because the icon's arrows follow it.
void CCPanning::CreateCursors()
{
    BYTE abyAnd[kCursorSize * 4], abyXor[kCursorSize * 4];
    HINSTANCE hInstance = AfxGetInstanceHandle();
    for (int i = 0; i < 9; i++) {
        MakeCursorPlanes(i, abyAnd, abyXor);
        m_ahCursors[i] = CreateCursor(hInstance, kHotSpot, kHotSpot, kCursorSize, kCursorSize,
                                      abyAnd, abyXor);
        ASSERT(m_ahCursors[i]);
    }
    BYTE abyIcon[kIconImageSize];
    MakeIconImage(m_nDirections, abyIcon);
    m_hIcon = CreateIconFromResource(abyIcon, kIconImageSize, TRUE, 0x30000);
    ASSERT(m_hIcon);
}

// The text view scrolls by messages of its own; panning leaves it alone.
int CCPanning::GetWindowType()
{
    char achClass[257];
    achClass[0] = 0;
    ::GetClassNameA(m_pTarget->m_hWnd, achClass, 256);
    return strcmp(achClass, "CCView") == 0 ? 1 : 0;
}

// The cursor and the steps for the pointer's offset from the anchor.
void CCPanning::UpdateCursor()
{
    // These values index m_ahCursors, so their order must match s_anCursorDir.
    enum { kDown, kDownLeft, kDownRight, kLeft, kNeutral, kRight, kUp, kUpLeft, kUpRight };
    // Clearing the steps first stops the scrolling when the pointer returns to the dead zone.
    m_nHorzStep = m_nVertStep = 0;
    CPoint pt;
    ::GetCursorPos(&pt);
    int dx = pt.x - m_ptAnchor.x, dy = pt.y - m_ptAnchor.y;
    BOOL bOutX = abs(dx) > kDeadZone, bOutY = abs(dy) > kDeadZone;
    // With a divisor of 10, an offset of 45 gives 4; an offset of -7 divides to 0 and becomes -1,
    // so a pointer past the dead zone moves by at least one.
    auto Step = [&](int d) {
        int n = d / m_nDivisor;
        return n ? n : (d > 0 ? 1 : -1);
    };
    int nCursor = kNeutral;
    if (m_nDirections == kVertical) {
        // A move across the only scrolling axis scrolls nothing but still counts as movement, so
        // the next button release ends panning.
        if (bOutX)
            m_bMoved = TRUE;
        if (bOutY) {
            nCursor = dy > 0 ? kDown : kUp;
            m_nVertStep = Step(dy);
        }
    } else if (m_nDirections == kHorizontal) {
        if (bOutY)
            m_bMoved = TRUE;
        if (bOutX) {
            nCursor = dx > 0 ? kRight : kLeft;
            m_nHorzStep = Step(dx);
        }
    } else {
        if (bOutX && !bOutY)
            nCursor = dx > 0 ? kRight : kLeft;
        else if (!bOutX && bOutY)
            nCursor = dy > 0 ? kDown : kUp;
        else if (bOutX && bOutY)
            nCursor = dx > 0 ? (dy > 0 ? kDownRight : kUpRight) : (dy > 0 ? kDownLeft : kUpLeft);
        if (bOutX)
            m_nHorzStep = Step(dx);
        if (bOutY)
            m_nVertStep = Step(dy);
    }
    ::SetCursor(m_ahCursors[nCursor]);
}

void CCPanning::OnMouseMove(UINT, CPoint)
{
    UpdateCursor();
}

void CCPanning::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimer)
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    // Scrolling only while the pointer is over the program's main window (any place when the
    // program has none).
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->m_hWnd) {
        CRect rcMain;
        pMain->GetWindowRect(&rcMain);
        if (!rcMain.PtInRect(pt))
            return;
    }
    if (!m_nHorzStep && !m_nVertStep)
        return;
    // Set before the clamping below, so pushing against the end of a range counts as movement too.
    m_bMoved = TRUE;
    int nMin, nMax;
    int x0 = m_pHorzBar ? m_pHorzBar->GetPos() : 0, y0 = m_pVertBar ? m_pVertBar->GetPos() : 0;
    int x = x0 + m_nHorzStep, y = y0 + m_nVertStep;
    // Without a bar the maximum stays 0 and so does the position, so that axis never changes. With
    // a maximum of 100, position 98 and step 5 give 103, cut to 100.
    nMax = 0;
    if (m_pHorzBar)
        m_pHorzBar->GetRange(&nMin, &nMax);
    x = x < 0 ? 0 : x > nMax ? nMax : x;
    nMax = 0;
    if (m_pVertBar)
        m_pVertBar->GetRange(&nMin, &nMax);
    y = y < 0 ? 0 : y > nMax ? nMax : y;
    if (x == x0 && y == y0)
        return;
    if (m_nWindowType == 1) {
        TRACE0("CCPanning::OnTimer - Unknown window type");
        return;
    }
    if (x != x0) {
        // The bar moves before the message goes out, because a target such as the family chart
        // reads the position from its bar. The message itself carries only the low 16 bits.
        if (m_pHorzBar)
            m_pHorzBar->SetPos(x, TRUE, TRUE);
        m_pTarget->SendMessage(WM_HSCROLL, MAKEWPARAM(m_nScrollCode, x), 0);
    }
    if (y != y0) {
        if (m_pVertBar)
            m_pVertBar->SetPos(y, TRUE, TRUE);
        m_pTarget->SendMessage(WM_VSCROLL, MAKEWPARAM(m_nScrollCode, y), 0);
    }
}

// Every ending goes through the loss of the capture.
void CCPanning::OnCaptureChanged(CWnd*)
{
    // ReleaseCapture triggers this before it returns, and the object is deleted on the way, so
    // callers must not touch members after releasing.
    DestroyWindow();
}

void CCPanning::OnButtonDown(UINT, CPoint)
{
    ReleaseCapture();
}

// The release of the button that started panning arrives here as well. If nothing moved, panning
// goes on until the next press; after a drag it ends at once.
void CCPanning::OnButtonUp(UINT, CPoint)
{
    if (m_bMoved)
        ReleaseCapture();
}

LRESULT CCPanning::OnXButtonDown(WPARAM, LPARAM)
{
    ReleaseCapture();
    return TRUE;
}

LRESULT CCPanning::OnXButtonUp(WPARAM, LPARAM)
{
    if (m_bMoved)
        ReleaseCapture();
    return TRUE;
}

void CCPanning::OnDestroy()
{
    CWnd::OnDestroy();
    // Posted, not sent, so the target handles it after this teardown is over.
    if (m_pTarget && ::IsWindow(m_pTarget->m_hWnd))
        ::PostMessageA(m_pTarget->m_hWnd, s_nPanningEnd, 0, 0);
    if (m_hKeyboardHook)
        UnhookWindowsHookEx(m_hKeyboardHook);
    if (m_hMouseHook)
        UnhookWindowsHookEx(m_hMouseHook);
    m_hKeyboardHook = m_hMouseHook = NULL;
    // Cleared only when it still names this object, so another instance's entry survives.
    if (s_pRunning == this)
        s_pRunning = NULL;
    KillTimer(kTimer);
    if (m_hIcon)
        DestroyIcon(m_hIcon);
    m_hIcon = NULL;
    for (int i = 0; i < 9; i++) {
        if (m_ahCursors[i])
            DestroyCursor(m_ahCursors[i]);
        m_ahCursors[i] = NULL;
    }
}

void CCPanning::OnPaint()
{
    CPaintDC dc(this);
    CBrush brush(GetSysColor(COLOR_WINDOW));
    CBrush* pOld = dc.SelectObject(&brush);
    dc.Ellipse(1, 1, 34, 34);
    // The brush must leave the device context before its destructor deletes it.
    dc.SelectObject(pOld);
    if (m_hIcon)
        dc.DrawIcon(1, 1, m_hIcon);
}

// A key ends panning and still reaches the focused window.
LRESULT CALLBACK CCPanning::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CCPanning* pRunning = s_pRunning;
    // The chain is called first, while the hook handle can still be read: the release below
    // deletes the object. Key releases end panning as well as presses, as lParam is not tested.
    LRESULT lResult = CallNextHookEx(pRunning ? pRunning->m_hKeyboardHook : NULL, nCode, wParam, lParam);
    if (nCode >= 0 && pRunning && GetCapture() == pRunning)
        ReleaseCapture();
    return lResult;
}

// A wheel turn ends panning and is swallowed.
LRESULT CALLBACK CCPanning::MouseProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CCPanning* pRunning = s_pRunning;
    if (nCode >= 0 && wParam == WM_MOUSEWHEEL && pRunning) {
        if (GetCapture() == pRunning)
            ReleaseCapture();
        // A nonzero result keeps the wheel message from reaching a window.
        return 1;
    }
    return CallNextHookEx(pRunning ? pRunning->m_hMouseHook : NULL, nCode, wParam, lParam);
}

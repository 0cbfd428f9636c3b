// Scroll bars: the SCROLLBAR control and the bars of windows with WS_HSCROLL/WS_VSCROLL. The
// control reports to its parent, a window's own bar to the window; they move the thumb with
// SetScrollPos, except while the thumb is dragged.
#include "ctl_common.h"
#include "window/wnd_state.h"

#include <algorithm>
#include <utility>

namespace ctl {
namespace {

// Holds the values of both kinds of scroll bar as Bar records, in g_controls for controls and in
// g_windowBars for the bars in a window's frame, and turns them into pixels through LayoutCore,
// which drawing and hit testing share. A control is driven by messages to ScrollBarProc, with its
// press kept in Control. A frame bar is pressed through TrackWindowScrollBar, which runs its own
// message loop and keeps the press in g_press. The Win32 functions at the end send SB_CTL requests
// to the control as messages and work on g_windowBars for the rest. Dragging changes a separate
// track position, never nPos, which the owner has to set.
const UINT_PTR kRepeatTimer = 0xFFFE;
const UINT kFirstDelay = 200;     // before a held arrow or page area repeats
// Setting a timer again under the same id replaces its interval, so the first tick switches from
// the long delay to this one.
const UINT kRepeatDelay = 50;
// A track shorter than this gets no thumb at all, since LayoutCore refuses a thumb longer than its
// track.
const int kMinThumb = 8;

struct Bar {
    int nMin = 0, nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    UINT uArrows = ESB_ENABLE_BOTH;   // ESB_DISABLE_* bits
};

enum Part { kNone, kArrow1, kPage1, kThumb, kPage2, kArrow2 };

// State of one control. pressed is kNone between presses, and bTracking is set just while the
// thumb is held; nTrackPos has a meaning only then.
struct Control {
    Bar bar;
    Part pressed = kNone;
    bool bTracking = false;
    int nTrackPos = 0;
    int nGrab = 0;                    // pointer's offset into the thumb while dragging
    // Last pointer place in client pixels, kept because a timer tick carries none and Repeat has
    // to know what lies under the pointer.
    POINT ptLast = {};
};

StateMap<Control> g_controls;
// Keyed by window and SB_HORZ or SB_VERT. A map keeps pointers to its entries valid while others
// are added, but an entry goes away once its window is destroyed and WindowBar cleans up.
std::map<std::pair<HWND, int>, Bar> g_windowBars;

// The window bar being pressed, for its drawing and SIF_TRACKPOS.
struct WindowPress {
    // Not null while a press is running; TrackWindowScrollBar uses it to refuse a second one.
    HWND hwnd = nullptr;
    int nBar = 0;
    Part part = kNone;
    bool bTracking = false;
    int nTrackPos = 0;
} g_press;

// The last position that still shows a full page. For 0 to 100 with a page of 10 it is 91; a page
// of 0 or 1 leaves the whole range reachable. It never falls below nMin.
int MaxPos(const Bar& b) { return std::max(b.nMin, b.nMax - std::max((int)b.nPage - 1, 0)); }

void Clamp(Bar& b)
{
    // A range may span every int: the count of positions is taken wider.
    long long nCount = (long long)b.nMax - b.nMin + 1;
    // The page is cut before the position, because MaxPos depends on it. A page of 500 on 0 to 100
    // becomes 101, which makes MaxPos 0 and pulls the position there.
    if (b.nPage > nCount)
        b.nPage = (UINT)nCount;
    b.nPos = std::min(std::max(b.nPos, b.nMin), MaxPos(b));
}

bool IsVertical(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

// The bar's pieces along its length, in client pixels.
struct Layout {
    int nLength = 0, nArrow = 0;
    int nThumbStart = 0, nThumbLen = 0;   // nThumbLen 0: no thumb
};

// The pieces of a bar nLength long and nThick across.
Layout LayoutCore(int nLength, int nThick, bool bVert, const Bar& b, int nPos, bool bEnabled)
{
    Layout l;
    l.nLength = nLength;
    l.nArrow = GetSystemMetrics(bVert ? SM_CYVSCROLL : SM_CXHSCROLL);
    // A bar too short for two full arrows shares its length between them: 20 pixels with arrows of
    // 16 gives two of 10 and no track.
    if (l.nLength < 2 * l.nArrow)
        l.nArrow = l.nLength / 2;
    int nTrack = l.nLength - 2 * l.nArrow;
    // The thumb takes the page's share of the track: with 168 pixels of track, a page of 25 in 0
    // to 99 gives 42. Without a page it is about as long as the bar is thick, but no longer than
    // an arrow.
    int nThumb = b.nPage ? (int)((long long)nTrack * b.nPage / (b.nMax - b.nMin + 1)) : std::min(nThick, l.nArrow);
    nThumb = std::max(nThumb, kMinThumb);
    bEnabled = bEnabled && (b.uArrows & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH;
    // Leaving here keeps nThumbLen at 0, which the callers read as no thumb. The last test also
    // keeps the division below from dividing by zero.
    if (nThumb > nTrack || !bEnabled || b.nMin >= MaxPos(b))
        return l;
    l.nThumbLen = nThumb;
    // Positions nMin to MaxPos are spread over the pixels the thumb can travel. With arrows of 16,
    // a track of 168 and a thumb of 42, position 25 of 0 to 75 starts at 16 + 126 * 25 / 75 = 58,
    // and position 75 at 142, where the thumb touches the second arrow.
    l.nThumbStart = l.nArrow + (int)((long long)(nTrack - nThumb) * (nPos - b.nMin) / (MaxPos(b) - b.nMin));
    return l;
}

Layout LayoutOf(HWND hwnd, const Bar& b, int nPos)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool bVert = IsVertical(hwnd);
    return LayoutCore(bVert ? rc.bottom : rc.right, bVert ? rc.right : rc.bottom, bVert, b, nPos,
                      IsWindowEnabled(hwnd) != FALSE);
}

int Along(HWND hwnd, POINT pt) { return IsVertical(hwnd) ? pt.y : pt.x; }

// The part n pixels along a bar.
Part PartAlong(const Layout& l, int n)
{
    // Each piece owns its first pixel and not its last. The arrows are tested first, so they still
    // answer when there is no thumb; the track between them then belongs to no part.
    if (n < l.nArrow)
        return kArrow1;
    if (n >= l.nLength - l.nArrow)
        return kArrow2;
    if (!l.nThumbLen)
        return kNone;
    return n < l.nThumbStart ? kPage1 : n >= l.nThumbStart + l.nThumbLen ? kPage2 : kThumb;
}

Part HitTest(HWND hwnd, const Control& c, POINT pt)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // While the mouse is captured the pointer may be outside the window, and without this test a
    // point beside the bar would count as being on it.
    if (!PtInRect(&rc, pt))
        return kNone;
    return PartAlong(LayoutOf(hwnd, c.bar, c.bar.nPos), Along(hwnd, pt));
}

// The position for a thumb whose start is at nStart.
int PosFromThumb(HWND hwnd, const Bar& b, int nStart)
{
    // The thumb's length does not depend on the position, so the stored one serves for measuring
    // the travel even during a drag.
    Layout l = LayoutOf(hwnd, b, b.nPos);
    int nPixels = l.nLength - 2 * l.nArrow - l.nThumbLen;
    if (nPixels <= 0 || !l.nThumbLen)
        return b.nMin;
    // Pulling past either end holds the thumb at that end instead of leaving the range.
    int n = std::min(std::max(nStart - l.nArrow, 0), nPixels);
    long long range = MaxPos(b) - b.nMin;
    // The inverse of LayoutCore's placing, rounded to the nearest position by adding half the
    // travel. With 126 pixels for 0 to 75, a thumb 42 pixels along gives 25 and one 43 along gives
    // 26.
    return b.nMin + (int)((n * range + nPixels / 2) / nPixels);
}

void Report(HWND hwnd, UINT uCode, int nPos = 0)
{
    HWND hwndParent = GetParent(hwnd);
    // wParam has 16 bits for the position, so 70000 arrives as 4464. The receiver can read the
    // full value of a drag with SIF_TRACKPOS. The control's handle in lParam tells its messages
    // from those of the parent's own bars.
    if (hwndParent)
        SendMessageA(hwndParent, IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(uCode, (WORD)nPos),
                     (LPARAM)hwnd);
}

// Meant for arrows and page areas; callers filter out kThumb and kNone, which have no step of
// their own.
UINT CodeOf(Part part)
{
    switch (part) {
    case kArrow1: return SB_LINEUP;
    case kArrow2: return SB_LINEDOWN;
    case kPage1: return SB_PAGEUP;
    case kPage2: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

bool ArrowEnabled(const Bar& b, Part part)
{
    // The flags name the arrow that is off, so a clear bit means enabled. ESB_DISABLE_LTUP covers
    // left and up, ESB_DISABLE_RTDN right and down.
    return !(b.uArrows & (part == kArrow1 ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN));
}


// Draws a bar into rcBar of hdc: arrows, the track with its brush, the thumb.
void PaintBar(HDC hdc, const RECT& rcBar, bool bVert, const Bar& b, int nPos, Part pressed, bool bEnabled,
              HBRUSH hbrTrack)
{
    int nLength = bVert ? rcBar.bottom - rcBar.top : rcBar.right - rcBar.left;
    int nThick = bVert ? rcBar.right - rcBar.left : rcBar.bottom - rcBar.top;
    Layout l = LayoutCore(nLength, nThick, bVert, b, nPos, bEnabled);
    // Turns a stretch along the bar into a rectangle, so that the drawing below needs no separate
    // code for the two directions.
    auto piece = [&](int a, int z) {
        return bVert ? RECT{rcBar.left, rcBar.top + a, rcBar.right, rcBar.top + z}
                     : RECT{rcBar.left + a, rcBar.top, rcBar.left + z, rcBar.bottom};
    };
    DrawArrowButton(hdc, piece(0, l.nArrow), bVert ? Arrow::Up : Arrow::Left, pressed == kArrow1,
                    bEnabled && ArrowEnabled(b, kArrow1));
    DrawArrowButton(hdc, piece(l.nLength - l.nArrow, l.nLength), bVert ? Arrow::Down : Arrow::Right,
                    pressed == kArrow2, bEnabled && ArrowEnabled(b, kArrow2));
    RECT rcTrack = piece(l.nArrow, l.nLength - l.nArrow);
    // The track is filled whole first; the dark page area and then the thumb are drawn over it.
    FillRect(hdc, &rcTrack, hbrTrack);
    if (!l.nThumbLen)
        return;
    // The held page area is drawn dark, as Windows does.
    if (pressed == kPage1 || pressed == kPage2) {
        RECT rcPage = pressed == kPage1 ? piece(l.nArrow, l.nThumbStart)
                                        : piece(l.nThumbStart + l.nThumbLen, l.nLength - l.nArrow);
        FillSolid(hdc, rcPage, GetSysColor(COLOR_3DDKSHADOW));
    }
    DrawButtonFace(hdc, piece(l.nThumbStart, l.nThumbStart + l.nThumbLen), false);
}

void Paint(HWND hwnd, Control& c)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginControlPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    // A size box or grip has no arrows or thumb and is painted as a plain face; OnMouse ignores
    // presses on it for the same styles.
    if (GetWindowLongA(hwnd, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        FillSolid(hdc, rc, GetSysColor(COLOR_BTNFACE));
        EndPaint(hwnd, &ps);
        return;
    }
    HBRUSH hbrTrack = ControlColor(hwnd, hdc, WM_CTLCOLORSCROLLBAR);
    // During a drag the thumb is drawn at the track position, so it follows the pointer even when
    // the parent leaves nPos alone.
    PaintBar(hdc, rc, IsVertical(hwnd), c.bar, c.bTracking ? c.nTrackPos : c.bar.nPos, c.pressed,
             IsWindowEnabled(hwnd) != FALSE, hbrTrack);
    EndPaint(hwnd, &ps);
}

// Ends a press without reporting anything; the reports are the caller's. It also serves when the
// capture is lost, where no button release will come.
void StopPress(HWND hwnd, Control& c)
{
    KillTimer(hwnd, kRepeatTimer);
    c.pressed = kNone;
    c.bTracking = false;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// One step of a held arrow or page area: only while the pointer is still over that part.
void Repeat(HWND hwnd, Control& c)
{
    if (c.pressed == kNone || c.pressed == kThumb)
        return;
    // Holding a page area makes the thumb approach the pointer as the parent scrolls. Once the
    // thumb lies under it the hit is kThumb and the steps stop.
    if (HitTest(hwnd, c, c.ptLast) == c.pressed)
        Report(hwnd, CodeOf(c.pressed));
}

LRESULT OnMouse(HWND hwnd, Control& c, UINT msg, POINT pt)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetWindowLongA(hwnd, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP))
            return 0;
        Part part = HitTest(hwnd, c, pt);
        // A press on a disabled arrow is dropped before capture and focus are taken, so nothing
        // has to be undone.
        if (part == kNone || ((part == kArrow1 || part == kArrow2) && !ArrowEnabled(c.bar, part)))
            return 0;
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP)
            SetFocus(hwnd);
        c.pressed = part;
        c.ptLast = pt;
        // Capture brings the moves and the release here even when the pointer leaves the control.
        SetCapture(hwnd);
        if (part == kThumb) {
            c.bTracking = true;
            c.nTrackPos = c.bar.nPos;
            // Keeping the distance from the thumb's start to the pointer prevents a jump on the
            // first move: a grab at 70 on a thumb starting at 58 gives 12, which is subtracted
            // from later pointer places.
            c.nGrab = Along(hwnd, pt) - LayoutOf(hwnd, c.bar, c.bar.nPos).nThumbStart;
        } else {
            // The first step is reported at once, and the timer adds further ones if the button
            // stays down.
            Report(hwnd, CodeOf(part));
            SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (c.pressed == kNone)
            return 0;
        c.ptLast = pt;
        if (c.bTracking) {
            int nPos = PosFromThumb(hwnd, c.bar, Along(hwnd, pt) - c.nGrab);
            // Several pixels can map to one position, so a move is reported only when the position
            // differs from the last one.
            if (nPos != c.nTrackPos) {
                // Stored before the report, so that a parent asking for SIF_TRACKPOS while it
                // handles SB_THUMBTRACK reads the new position.
                c.nTrackPos = nPos;
                InvalidateRect(hwnd, nullptr, FALSE);
                Report(hwnd, SB_THUMBTRACK, nPos);
            }
        }
        return 0;
    case WM_LBUTTONUP: {
        if (c.pressed == kNone)
            return 0;
        // Both values are read before StopPress clears the tracking state. StopPress in turn comes
        // before ReleaseCapture, so the WM_CAPTURECHANGED that follows finds no press left to
        // stop.
        bool bThumb = c.bTracking;
        int nPos = c.nTrackPos;
        StopPress(hwnd, c);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (bThumb)
            Report(hwnd, SB_THUMBPOSITION, nPos);
        Report(hwnd, SB_ENDSCROLL);
        return 0;
    }
    }
    return 0;
}

// Turns a key into the same reports as a mouse step, closed by SB_ENDSCROLL. The position is not
// touched here; the parent answers by setting it. Arrow keys of both directions work on either
// kind of bar.
LRESULT OnKey(HWND hwnd, Control& c, UINT vk)
{
    bool bVert = IsVertical(hwnd);
    UINT uCode;
    switch (vk) {
    case VK_LEFT: case VK_UP: uCode = SB_LINEUP; break;
    case VK_RIGHT: case VK_DOWN: uCode = SB_LINEDOWN; break;
    case VK_PRIOR: uCode = SB_PAGEUP; break;
    case VK_NEXT: uCode = SB_PAGEDOWN; break;
    case VK_HOME: uCode = SB_TOP; break;
    case VK_END: uCode = SB_BOTTOM; break;
    default: return 0;
    }
    (void)bVert;
    if (!IsWindowEnabled(hwnd) || (c.bar.uArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH)
        return 0;
    Report(hwnd, uCode);
    Report(hwnd, SB_ENDSCROLL);
    return 0;
}

// A flag Windows takes in SCROLLINFO's mask beside the documented ones: SetScrollInfo answers
// the position the bar had before (SetScrollPos sends it so to a control).
const UINT kReturnPreviousPos = 0x1000;

// SetScrollInfo on a bar's values; true when what is drawn changed.
bool ApplyInfo(Bar& b, const SCROLLINFO& si)
{
    // The copy lets the end of the function compare values after clamping, so a position of 500
    // set on a bar already at its end counts as no change.
    Bar old = b;
    if (si.fMask & SIF_PAGE)
        b.nPage = si.nPage;
    if (si.fMask & SIF_RANGE) {
        // A reversed range becomes 0 to 0. MaxPos then equals nMin, so the bar has nothing to
        // scroll and gets no thumb.
        if (si.nMin > si.nMax || (UINT)(si.nMax - si.nMin) >= 0x80000000u) {
            b.nMin = b.nMax = 0;
        } else {
            b.nMin = si.nMin;
            b.nMax = si.nMax;
        }
    }
    if (si.fMask & SIF_POS)
        b.nPos = si.nPos;
    // Clamping waits until page, range and position are all in place. Setting range 0 to 200 and
    // position 150 in one call on a bar of 0 to 100 therefore keeps the 150.
    Clamp(b);
    return old.nMin != b.nMin || old.nMax != b.nMax || old.nPage != b.nPage || old.nPos != b.nPos;
}

// Writes just the fields named in the mask and leaves the caller's others as they were. The track
// position is passed in because it belongs to the press, not to the Bar.
void FillInfo(const Bar& b, int nTrackPos, SCROLLINFO& si)
{
    if (si.fMask & SIF_PAGE)
        si.nPage = b.nPage;
    if (si.fMask & SIF_POS)
        si.nPos = b.nPos;
    if (si.fMask & SIF_RANGE) {
        si.nMin = b.nMin;
        si.nMax = b.nMax;
    }
    if (si.fMask & SIF_TRACKPOS)
        si.nTrackPos = nTrackPos;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Control* c = g_controls.Get(hwnd);
    // The window is a scroll bar from its WM_CREATE here: a class built on this procedure is one
    // too, unless it keeps that message from it.
    if (msg == WM_CREATE) {
        g_controls.Make(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (!c)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        g_controls.Drop(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:
        Paint(hwnd, *c);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_STYLECHANGED:
        InvalidateRect(hwnd, nullptr, FALSE);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        // Without this answer a dialog would use the arrow keys to move the focus, and OnKey would
        // not see them.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // The coordinates are signed: under capture a pointer 5 pixels left of the control arrives
        // as 0xFFFB and must become -5.
        return OnMouse(hwnd, *c, msg, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
            Repeat(hwnd, *c);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture, so the press ends without a position or end
        // report.
        if ((HWND)lParam != hwnd && c->pressed != kNone)
            StopPress(hwnd, *c);
        return 0;
    case WM_KEYDOWN:
        return OnKey(hwnd, *c, (UINT)wParam);
    case SBM_SETPOS: {
        int nOld = c->bar.nPos;
        c->bar.nPos = (int)wParam;
        Clamp(c->bar);
        if (lParam && c->bar.nPos != nOld)
            InvalidateRect(hwnd, nullptr, FALSE);
        return nOld;
    }
    case SBM_GETPOS:
        return c->bar.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int nOld = c->bar.nPos;
        SCROLLINFO si = {sizeof(si), SIF_RANGE, (int)wParam, (int)lParam, 0, 0, 0};
        // ApplyInfo has to run for both messages; the message decides only whether a change is
        // redrawn.
        if (ApplyInfo(c->bar, si) && msg == SBM_SETRANGEREDRAW)
            InvalidateRect(hwnd, nullptr, FALSE);
        return nOld;
    }
    case SBM_GETRANGE:
        if (wParam)
            *(LPINT)wParam = c->bar.nMin;
        if (lParam)
            *(LPINT)lParam = c->bar.nMax;
        return 0;
    case SBM_ENABLE_ARROWS: {
        UINT uOld = c->bar.uArrows;
        // Other bits are masked off so that the comparison below sees arrow flags alone.
        c->bar.uArrows = (UINT)wParam & ESB_DISABLE_BOTH;
        if (uOld == c->bar.uArrows)
            return FALSE;
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case SBM_SETSCROLLINFO: {
        const SCROLLINFO* si = (const SCROLLINFO*)lParam;
        if (!si)
            return 0;
        // Read before ApplyInfo overwrites it, for callers that ask for the previous position.
        int nOld = c->bar.nPos;
        bool bChanged = ApplyInfo(c->bar, *si);
        if (si->fMask & SIF_DISABLENOSCROLL) {
            const bool bEmpty = c->bar.nMin >= MaxPos(c->bar);
            UINT uWant = bEmpty ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH;
            // A change of the arrows alone must also cause a redraw, even if the values stayed the
            // same.
            bChanged |= uWant != c->bar.uArrows;
            c->bar.uArrows = uWant;
            // A shown bar redrawn is disabled as a window too while it has nothing to scroll
            // (and enabled again when it has, though set with the same values).
            if (wParam && IsWindowVisible(hwnd))
                EnableWindow(hwnd, !bEmpty);
        }
        if (bChanged && wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return (si->fMask & kReturnPreviousPos) ? nOld : c->bar.nPos;
    }
    case SBM_GETSCROLLINFO: {
        SCROLLINFO* si = (SCROLLINFO*)lParam;
        // A mask that asks for no known field is a failure, not an empty success.
        if (!si || !(si->fMask & SIF_ALL))
            return FALSE;
        FillInfo(c->bar, c->bTracking ? c->nTrackPos : c->bar.nPos, *si);
        return TRUE;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool IsScrollBarControl(HWND hwnd)
{
    return g_controls.Get(hwnd) != nullptr;
}

// A window's own bar; its range starts as 0..100 when the window has the bar's style.
Bar* WindowBar(HWND hwnd, int nBar, bool bMake)
{
    auto key = std::make_pair(hwnd, nBar);
    auto it = g_windowBars.find(key);
    if (it != g_windowBars.end())
        return &it->second;
    // A window's two bars are made together, each 0 to 100: by WM_NCCREATE when the window has
    // either style, or when either is first set.
    if (!bMake)
        return nullptr;
    // Windows never reuse handles here, but a stale entry of a destroyed window is dropped anyway.
    for (auto i = g_windowBars.begin(); i != g_windowBars.end();)
        i = IsWindow(i->first.first) ? std::next(i) : g_windowBars.erase(i);
    // The index operator creates a missing entry with Bar's defaults, so just the upper limit has
    // to be set.
    for (int n : {SB_HORZ, SB_VERT})
        g_windowBars[std::make_pair(hwnd, n)].nMax = 100;
    return &g_windowBars[key];
}

// Common check of the calls that name one bar. SB_BOTH fails here with ERROR_INVALID_PARAMETER,
// which is why ShowScrollBar and EnableScrollBar do their own checking.
bool CheckBar(HWND hwnd, int nBar)
{
    if (!IsWindow(hwnd))
        return false;
    if (nBar == SB_CTL)   // asked of the window itself, whatever its class: it answers the messages
        return true;
    if (nBar != SB_HORZ && nBar != SB_VERT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

void ShowWindowBar(HWND hwnd, int nBar, bool bShow)
{
    DWORD dwBits = nBar == SB_HORZ ? WS_HSCROLL : nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL | WS_VSCROLL;
    DWORD dwStyle = GetWindowLongA(hwnd, GWL_STYLE);
    DWORD dwNew = bShow ? dwStyle | dwBits : dwStyle & ~dwBits;
    wnd::Window* w = wnd::GetQuiet(hwnd);
    // With the style already as wanted there is no frame change, which spares the window a
    // needless new layout.
    if (dwNew == dwStyle || !w)
        return;
    // The bars' bits change without WM_STYLECHANGING; the frame change tells the window.
    w->dwStyle = dwNew;
    // SWP_FRAMECHANGED has the client area worked out again, since a bar that appears or goes
    // takes or gives back room.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A window's own bars are in its frame.
void RedrawFrame(HWND hwnd)
{
    // RDW_FRAME works only together with RDW_INVALIDATE; the children are left out because the
    // bars lie outside the client area.
    if (IsWindowVisible(hwnd))
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

} // namespace

void MakeWindowBars(HWND hwnd)
{
    WindowBar(hwnd, SB_VERT, true);
}

void DrawWindowScrollBars(HWND hwnd, HDC hdcWindow, const RECT& rcClient)
{
    DWORD dwStyle = GetWindowLongA(hwnd, GWL_STYLE);
    bool bEnabled = IsWindowEnabled(hwnd) != FALSE;
    int cxV = GetSystemMetrics(SM_CXVSCROLL), cyH = GetSystemMetrics(SM_CYHSCROLL);
    HBRUSH hbr = GetSysColorBrush(COLOR_SCROLLBAR);
    for (int nBar : {SB_VERT, SB_HORZ}) {
        if (!(dwStyle & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
            continue;
        // Made on demand, so a window whose style gained a bar later still has values to draw and
        // the pointer is not null.
        Bar* b = WindowBar(hwnd, nBar, true);
        // The bars lie just outside the client rectangle, the vertical one at its right and the
        // horizontal one below. WindowBarRect uses the same places for hit testing, so the two
        // must change together.
        RECT rc = nBar == SB_VERT ? RECT{rcClient.right, rcClient.top, rcClient.right + cxV, rcClient.bottom}
                                  : RECT{rcClient.left, rcClient.bottom, rcClient.right, rcClient.bottom + cyH};
        bool bPressed = g_press.hwnd == hwnd && g_press.nBar == nBar;
        PaintBar(hdcWindow, rc, nBar == SB_VERT, *b, bPressed && g_press.bTracking ? g_press.nTrackPos : b->nPos,
                 bPressed ? g_press.part : kNone, bEnabled, hbr);
    }
    // With both bars shown, the square between their ends belongs to neither and would otherwise
    // stay unpainted.
    if ((dwStyle & WS_VSCROLL) && (dwStyle & WS_HSCROLL)) {
        RECT rcBox = {rcClient.right, rcClient.bottom, rcClient.right + cxV, rcClient.bottom + cyH};
        FillSolid(hdcWindow, rcBox, GetSysColor(COLOR_BTNFACE));
    }
}

namespace {

// The bar's rectangle on the screen.
RECT WindowBarRect(HWND hwnd, int nBar)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    MapWindowPoints(hwnd, nullptr, (LPPOINT)&rc, 2);
    if (nBar == SB_VERT)
        return RECT{rc.right, rc.top, rc.right + GetSystemMetrics(SM_CXVSCROLL), rc.bottom};
    return RECT{rc.left, rc.bottom, rc.right, rc.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

Part WindowBarPart(HWND hwnd, int nBar, const Bar& b, POINT ptScreen)
{
    RECT rc = WindowBarRect(hwnd, nBar);
    if (!PtInRect(&rc, ptScreen))
        return kNone;
    bool bVert = nBar == SB_VERT;
    Layout l = LayoutCore(bVert ? rc.bottom - rc.top : rc.right - rc.left, bVert ? rc.right - rc.left : rc.bottom - rc.top,
                          bVert, b, b.nPos, IsWindowEnabled(hwnd) != FALSE);
    return PartAlong(l, bVert ? ptScreen.y - rc.top : ptScreen.x - rc.left);
}

void SendWindowScroll(HWND hwnd, int nBar, UINT uCode, int nPos = 0)
{
    // An lParam of 0 tells the window that its own bar is meant and not a scroll bar control.
    SendMessageA(hwnd, nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(uCode, (WORD)nPos), 0);
}

} // namespace

// Runs a whole press on a frame bar and returns when it is over. Arrows and page areas report at
// once and then by timer; the thumb reports as it moves. Handlers run inside this call and may
// destroy the window, so the window and its Bar are looked up again afterwards.
void TrackWindowScrollBar(HWND hwnd, int nBar, POINT ptScreen)
{
    Bar* pb = WindowBar(hwnd, nBar, false);
    if (!pb || g_press.hwnd || !IsWindowEnabled(hwnd))
        return;
    Part part = WindowBarPart(hwnd, nBar, *pb, ptScreen);
    if (part == kNone || ((part == kArrow1 || part == kArrow2) && !ArrowEnabled(*pb, part)))
        return;
    bool bVert = nBar == SB_VERT;
    RECT rcBar = WindowBarRect(hwnd, nBar);
    Layout l = LayoutCore(bVert ? rcBar.bottom - rcBar.top : rcBar.right - rcBar.left,
                          bVert ? rcBar.right - rcBar.left : rcBar.bottom - rcBar.top, bVert, *pb, pb->nPos, true);
    // The grab is measured with the layout at the start of the press, and the drag goes on using
    // that layout's sizes, so the thumb keeps its offset to the pointer.
    int nGrab = (bVert ? ptScreen.y - rcBar.top : ptScreen.x - rcBar.left) - l.nThumbStart;
    g_press = WindowPress{hwnd, nBar, part, part == kThumb, pb->nPos};
    RedrawFrame(hwnd);
    SetCapture(hwnd);
    if (part != kThumb) {
        SendWindowScroll(hwnd, nBar, CodeOf(part));
        SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
    }
    POINT ptLast = ptScreen;
    MSG msg;
    // The press's own loop, as Windows runs it: the mouse and the repeat timer are the bar's.
    while (IsWindow(hwnd) && GetCapture() == hwnd) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The quit message has been taken from the queue here, so it is posted again for the
            // program's main loop to see.
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kRepeatTimer) {
            SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
            Bar* b = WindowBar(hwnd, nBar, false);
            // Stepping pauses while the pointer is off the pressed part and resumes when it
            // returns; the timer keeps running.
            if (b && WindowBarPart(hwnd, nBar, *b, ptLast) == part)
                SendWindowScroll(hwnd, nBar, CodeOf(part));
            continue;
        }
        bool bClientMouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
        if (bClientMouse || (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)) {
            POINT pt = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            // Client mouse messages count from their window's corner, while the non-client ones
            // and the wheel already carry screen coordinates. After this pt is in screen pixels
            // for all of them.
            if (bClientMouse && msg.message != WM_MOUSEWHEEL)
                ClientToScreen(msg.hwnd, &pt);
            ptLast = pt;
            if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
                break;
            if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && part == kThumb) {
                Bar* b = WindowBar(hwnd, nBar, false);
                if (!b)
                    break;
                int nPixels = l.nLength - 2 * l.nArrow - l.nThumbLen;
                int nStart = (bVert ? pt.y - rcBar.top : pt.x - rcBar.left) - nGrab;
                int nPos = b->nMin;
                if (nPixels > 0) {
                    // The same clamping and rounding as PosFromThumb, but with the measures taken
                    // at the start of the press.
                    int n = std::min(std::max(nStart - l.nArrow, 0), nPixels);
                    nPos = b->nMin + (int)(((long long)n * (MaxPos(*b) - b->nMin) + nPixels / 2) / nPixels);
                }
                if (nPos != g_press.nTrackPos) {
                    g_press.nTrackPos = nPos;
                    RedrawFrame(hwnd);
                    SendWindowScroll(hwnd, nBar, SB_THUMBTRACK, nPos);
                }
            }
            // Mouse messages end here and are not dispatched, so no window reacts to the pointer
            // during the press.
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The results are saved and g_press is cleared before the last reports. A handler that calls
    // SetScrollPos then sees the thumb drawn at its own position, no longer at the dragged one.
    bool bThumb = g_press.bTracking;
    int nPos = g_press.nTrackPos;
    g_press = WindowPress{};
    if (!IsWindow(hwnd))
        return;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (bThumb)
        SendWindowScroll(hwnd, nBar, SB_THUMBPOSITION, nPos);
    SendWindowScroll(hwnd, nBar, SB_ENDSCROLL);
    // If the window did not take over the dragged position, this drawing puts the thumb back to
    // the stored one.
    RedrawFrame(hwnd);
}

void RegisterScrollBarClass()
{
    // CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which OnMouse treats
    // like a first press, so fast clicking loses no step.
    RegisterControlClass("ScrollBar", ScrollBarProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC);
}

} // namespace ctl

using namespace ctl;

int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    if (!lpsi || !CheckBar(hwnd, nBar))
        return 0;
    if (nBar == SB_CTL)
        return (int)SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, (LPARAM)lpsi);
    // Asked before the bar is made. A new bar starts as 0 to 100, so setting just that range would
    // look like no change and the bar would not be shown.
    bool bNew = !WindowBar(hwnd, nBar, false);
    Bar* b = WindowBar(hwnd, nBar, true);
    int nOld = b->nPos;
    bool bChanged = ApplyInfo(*b, *lpsi) || bNew;
    if (bChanged && redraw)
        RedrawFrame(hwnd);
    // A window's bar with nothing to scroll goes away, or is disabled when asked to stay; one given
    // something to scroll comes back, unless only its page changed. Values set again change nothing.
    if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
        // With range 0 to 100 and a page of 101 the last position is 0, so the bar counts as
        // empty; a page of 100 leaves one step.
        bool bEmpty = b->nMin >= MaxPos(*b);
        if (lpsi->fMask & SIF_DISABLENOSCROLL)
            b->uArrows = bEmpty ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH;
        else if (bChanged && (bEmpty || lpsi->fMask != SIF_PAGE))
            ShowWindowBar(hwnd, nBar, !bEmpty);
    }
    return (lpsi->fMask & kReturnPreviousPos) ? nOld : b->nPos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    if (!lpsi || !CheckBar(hwnd, nBar))
        return FALSE;
    if (nBar == SB_CTL) {   // as on Windows, what the window answers is not the result
        SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, (LPARAM)lpsi);
        return TRUE;
    }
    Bar* b = WindowBar(hwnd, nBar, false);
    if (!b || !(lpsi->fMask & SIF_ALL))
        return FALSE;
    // All three must match: the press may be on another window, on this window's other bar, or on
    // an arrow.
    bool bTracking = g_press.hwnd == hwnd && g_press.nBar == nBar && g_press.bTracking;
    FillInfo(*b, bTracking ? g_press.nTrackPos : b->nPos, *lpsi);
    return TRUE;
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    if (!CheckBar(hWnd, nBar))
        return 0;
    if (nBar == SB_CTL) {   // as Windows asks a control: a subclass sees SBM_SETSCROLLINFO
        // The extra flag makes the control answer its previous position, which is this function's
        // result.
        SCROLLINFO si = {sizeof(si), SIF_POS | kReturnPreviousPos, 0, 0, 0, nPos, 0};
        return (int)SendMessageA(hWnd, SBM_SETSCROLLINFO, (WPARAM)bRedraw, (LPARAM)&si);
    }
    Bar* b = WindowBar(hWnd, nBar, true);
    int nOld = b->nPos;
    b->nPos = nPos;
    Clamp(*b);
    if (b->nPos != nOld && bRedraw)
        RedrawFrame(hWnd);
    return nOld;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar)
{
    if (nBar == SB_CTL)
        return CheckBar(hWnd, nBar) ? (int)SendMessageA(hWnd, SBM_GETPOS, 0, 0) : 0;
    SCROLLINFO si = {sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
    // A failure and a position of 0 look the same to the caller.
    return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    // A reversed range passes this test and is turned into 0 to 0 by ApplyInfo, so it does not
    // fail.
    if ((UINT)(nMaxPos - nMinPos) >= 0x80000000u && nMaxPos >= nMinPos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!CheckBar(hWnd, nBar))
        return FALSE;
    SCROLLINFO si = {sizeof(si), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    if (nBar == SB_CTL) {   // as on Windows, the window's answer fills the two
        if (!CheckBar(hWnd, nBar))
            return FALSE;
        SendMessageA(hWnd, SBM_GETRANGE, (WPARAM)lpMinPos, (LPARAM)lpMaxPos);
        return TRUE;
    }
    // A window without bars has the range 0 to 0; that is no failure.
    SCROLLINFO si = {sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
    BOOL bOk = GetScrollInfo(hWnd, nBar, &si);
    if (lpMinPos)
        *lpMinPos = bOk ? si.nMin : 0;
    if (lpMaxPos)
        *lpMaxPos = bOk ? si.nMax : 0;
    // Without bars GetScrollInfo fails, and CheckBar then separates a valid window, which succeeds
    // with zeros, from a bad handle or bar.
    return bOk || CheckBar(hWnd, nBar);
}

BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    if (!IsWindow(hWnd))
        return FALSE;
    if (wBar == SB_CTL) {
        ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    if (wBar != SB_HORZ && wBar != SB_VERT && wBar != SB_BOTH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ShowWindowBar(hWnd, wBar, bShow != FALSE);
    return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    if (!IsWindow(hWnd))
        return FALSE;
    if (wSBflags == SB_CTL) {
        if (!IsScrollBarControl(hWnd)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Both arrows enabled or disabled enable or disable the control's window as well.
        BOOL bChanged = SendMessageA(hWnd, SBM_ENABLE_ARROWS, wArrows, 0) != 0;
        // Disabling a single arrow leaves the window's enabled state alone. The result is TRUE if
        // either the arrows or the window changed.
        if (wArrows == ESB_ENABLE_BOTH || (wArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH) {
            const bool bEnable = wArrows == ESB_ENABLE_BOTH;
            if ((IsWindowEnabled(hWnd) != FALSE) != bEnable) {
                EnableWindow(hWnd, bEnable);
                bChanged = TRUE;
            }
        }
        return bChanged;
    }
    BOOL bChanged = FALSE;
    // SB_BOTH goes through both bars, and a change in one of them is enough for TRUE.
    for (int nBar : {SB_HORZ, SB_VERT}) {
        if (wSBflags != (UINT)nBar && wSBflags != SB_BOTH)
            continue;
        Bar* b = WindowBar(hWnd, nBar, true);
        UINT uNew = wArrows & ESB_DISABLE_BOTH;
        bChanged |= b->uArrows != uNew;
        b->uArrows = uNew;
    }
    return bChanged;
}

// The progress bar (msctls_progress32): a range, a position and a step, drawn as blocks or smooth.
#include "ctl_common.h"

#include <commctrl.h>

namespace ctl {
namespace {

// Keeps a range, position, step and two colours for every bar in g_bars, from WM_NCCREATE until
// WM_NCDESTROY. ProgressProc looks the record up by window and either answers from it or changes
// it. Set, delta and step messages go through SetPos, which clamps and repaints on a real
// difference, while a new range clamps the position on the spot. Paint works out the fill from the
// record and the current window style each time.
struct Progress {
    int nLow = 0, nHigh = 100;
    int nPos = 0;
    int nStep = 10;
    COLORREF crBar = CLR_DEFAULT, crBk = CLR_DEFAULT;
};

StateMap<Progress> g_bars;

int Clamp(const Progress& p, int n) { return n < p.nLow ? p.nLow : n > p.nHigh ? p.nHigh : n; }

void Paint(HWND hwnd, Progress& p)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillSolid(hdc, rc, p.crBk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : p.crBk);
    DWORD dwStyle = GetWindowLongA(hwnd, GWL_STYLE);
    bool bVert = (dwStyle & PBS_VERTICAL) != 0;
    RECT in = rc;
    InflateRect(&in, -1, -1);
    int nLen = bVert ? in.bottom - in.top : in.right - in.left;
    int nRange = p.nHigh - p.nLow;
    // The product is taken in 64 bits so that a wide range does not overflow it. With an inner
    // length of 198, position 50 in 0 to 100 fills 99 pixels; an empty range fills none and avoids
    // the division by zero.
    int nFill = nRange > 0 ? (int)((long long)nLen * (p.nPos - p.nLow) / nRange) : 0;
    COLORREF cr = p.crBar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p.crBar;
    if (dwStyle & PBS_SMOOTH) {
        RECT bar = bVert ? RECT{in.left, in.bottom - nFill, in.right, in.bottom} : RECT{in.left, in.top, in.left + nFill, in.bottom};
        FillSolid(hdc, bar, cr);
    } else {
        // Blocks two thirds of the bar's thickness long, two pixels apart; a block shows once begun.
        int nThick = bVert ? in.right - in.left : in.bottom - in.top;
        int nBlock = nThick * 2 / 3 > 2 ? nThick * 2 / 3 : 2;
        // At a thickness of 18 a block is 12 long and the stride 14, so a fill of 99 begins its
        // last block at 98 and draws it to 110. nLen cuts a block that would leave the bar.
        for (int x = 0; x < nFill; x += nBlock + 2) {
            int nEnd = x + nBlock < nLen ? x + nBlock : nLen;
            RECT bar = bVert ? RECT{in.left, in.bottom - nEnd, in.right, in.bottom - x} : RECT{in.left + x, in.top, in.left + nEnd, in.bottom};
            FillSolid(hdc, bar, cr);
        }
    }
    DrawSunkenEdge(hdc, rc);
    EndPaint(hwnd, &ps);
}

LRESULT SetPos(HWND hwnd, Progress& p, int nPos)
{
    int nOld = p.nPos;
    p.nPos = Clamp(p, nPos);
    if (p.nPos != nOld)
        InvalidateRect(hwnd, nullptr, FALSE);
    return nOld;
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The record is made before the lookup below, so WM_NCCREATE itself already finds it.
    if (msg == WM_NCCREATE)
        g_bars.Make(hwnd);
    Progress* p = g_bars.Get(hwnd);
    if (!p)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        g_bars.Drop(hwnd);
        break;
    case WM_PAINT:
        Paint(hwnd, *p);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_SIZE:
    case WM_STYLECHANGED:
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_GETDLGCODE:
        return 0;
    case PBM_SETRANGE: {
        LRESULT r = MAKELONG((WORD)p->nLow, (WORD)p->nHigh);
        p->nLow = (int)(WORD)LOWORD(lParam);
        p->nHigh = (int)(WORD)HIWORD(lParam);
        // Clamp reads the new limits, so they must be stored first: position 80 becomes 50 under a
        // range of 0 to 50.
        p->nPos = Clamp(*p, p->nPos);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case PBM_SETRANGE32: {
        // The answer has room for 16 bits of each old limit, so a high limit of 100000 comes back
        // as 34464; PBM_GETRANGE gives the full values.
        LRESULT r = MAKELONG((WORD)p->nLow, (WORD)p->nHigh);
        p->nLow = (int)wParam;
        p->nHigh = (int)lParam;
        p->nPos = Clamp(*p, p->nPos);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case PBM_GETRANGE:
        if (lParam) {
            ((PBRANGE*)lParam)->iLow = p->nLow;
            ((PBRANGE*)lParam)->iHigh = p->nHigh;
        }
        return wParam ? p->nLow : p->nHigh;
    case PBM_SETPOS:
        return SetPos(hwnd, *p, (int)wParam);
    case PBM_DELTAPOS:
        return SetPos(hwnd, *p, p->nPos + (int)wParam);
    case PBM_GETPOS:
        return p->nPos;
    case PBM_SETSTEP: {
        int nOld = p->nStep;
        p->nStep = (int)wParam;
        return nOld;
    }
    case PBM_STEPIT: {
        // Stepping past the end wraps to the start, as the common control does.
        int nOld = p->nPos;
        int nNew = p->nPos + p->nStep;
        // In 0 to 100, a step of 10 from 95 gives 105 and lands on 5, while reaching exactly 100
        // does not wrap. A step of -10 from 5 lands on 95. SetPos clamps whatever a step longer
        // than the range leaves outside.
        if (nNew > p->nHigh)
            nNew = p->nLow + (nNew - p->nHigh);
        else if (nNew < p->nLow)
            nNew = p->nHigh - (p->nLow - nNew);
        SetPos(hwnd, *p, nNew);
        return nOld;
    }
    case PBM_SETBARCOLOR: {
        COLORREF crOld = p->crBar;
        p->crBar = (COLORREF)lParam;
        InvalidateRect(hwnd, nullptr, FALSE);
        return crOld;
    }
    case PBM_SETBKCOLOR: {
        COLORREF crOld = p->crBk;
        p->crBk = (COLORREF)lParam;
        InvalidateRect(hwnd, nullptr, FALSE);
        return crOld;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterProgressClass()
{
    RegisterControlClass(PROGRESS_CLASSA, ProgressProc, CS_GLOBALCLASS | CS_VREDRAW | CS_HREDRAW);
}

} // namespace ctl

void WINAPI InitCommonControls(void) {}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    return picce && picce->dwSize == sizeof(INITCOMMONCONTROLSEX);
}

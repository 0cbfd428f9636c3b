// ccdraw.cpp - frames, fills and triangles, and placement on the screen.
#include "ccutils.h"
#include <limits.h>
#include <math.h>

// ---- drawing -----------------------------------------------------------------------------

void Draw3dFrame(CDC* pDC, const CCRect& rc, CCColor clrTopLeft, CCColor clrBottomRight)
{
    CPen penBottomRight(PS_SOLID, 1, (COLORREF)clrBottomRight);
    CPen penTopLeft(PS_SOLID, 1, (COLORREF)clrTopLeft);
    // LineTo leaves out its end point, so each corner is drawn by the line that starts there.
    // Going once round from the top right closes the frame without a gap, and the lines lie on
    // rc.right and rc.bottom themselves.
    pDC->MoveTo(rc.right, rc.top);
    CPen* pOldPen = pDC->SelectObject(&penBottomRight);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->SelectObject(&penTopLeft);
    pDC->LineTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    // The local pens are destroyed on return and must not still be selected then.
    pDC->SelectObject(pOldPen);
}

void Draw3dFrame(CDC* pDC, const RECT& rc, CCColor clrTopLeft, CCColor clrBottomRight)
{
    Draw3dFrame(pDC, CCRect(rc), clrTopLeft, clrBottomRight);
}

static void DrawDoubleFrame(CDC* pDC, CCRect& rc, CCColor clrOuterTL, CCColor clrOuterBR,
                            CCColor clrInnerTL, CCColor clrInnerBR)
{
    // Draw3dFrame draws on the right and bottom coordinates, so they are pulled in to stay inside
    // the rectangle: a right edge of 100 draws in column 99. rc is the caller's own, so it stays
    // smaller after the call, also through DrawSunkenFrame and DrawRaisedFrame.
    rc.right--;
    rc.bottom--;
    Draw3dFrame(pDC, rc, clrOuterTL, clrOuterBR);
    Draw3dFrame(pDC, rc.GetInflated(-1, -1), clrInnerTL, clrInnerBR);
}

void DrawSunkenFrame(CDC* pDC, CCRect& rc)
{
    // Dark edges at the top left and light ones at the bottom right make the area look pressed in,
    // as if lit from the top left.
    DrawDoubleFrame(pDC, rc, clrGray, clrWhite, clrBlack, clrLightGray);
}

void DrawRaisedFrame(CDC* pDC, CCRect& rc)
{
    DrawDoubleFrame(pDC, rc, clrLightGray, clrBlack, clrWhite, clrGray);
}

void FillRectWithBkColor(CDC* pDC, CCRect rc)
{
    // With ETO_OPAQUE and no characters, the call just paints the rectangle in the current
    // background colour, without a brush.
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rc, "", 0, NULL);
}

void FillRectWithBkColor(CDC* pDC, int l, int t, int r, int b)
{
    FillRectWithBkColor(pDC, CCRect(l, t, r, b));
}

void FillRectWithColor(CDC* pDC, CCRect rc, CCColor clr)
{
    // The background colour stays set on the DC after the call.
    pDC->SetBkColor(clr);
    FillRectWithBkColor(pDC, rc);
}

void FillRectWithColor(CDC* pDC, int l, int t, int r, int b, CCColor clr)
{
    FillRectWithColor(pDC, CCRect(l, t, r, b), clr);
}

void FillDownTriangle(CDC* pDC, int x, int y, int nWidth, int nHeight, CCColor clr)
{
    CPen pen(PS_SOLID, 1, (COLORREF)clr);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The left edge moves in by at most one pixel a row.
    float fSlope = nHeight > 0 ? (float)(nWidth / 2.0 / nHeight) : 0.0f;
    float fAcc = 0.0f;
    int nLeft = x;
    for (int nRow = y; nRow <= y + nHeight; nRow++) {
        // Both ends move in together. Width 10 and height 5 give a slope of 1 and row widths 10,
        // 8, 6, 4, 2 and 0.
        int nLineWidth = nWidth - 2 * (nLeft - x);
        pDC->MoveTo(nLeft, nRow);
        pDC->LineTo(nLeft + nLineWidth, nRow);
        fAcc += fSlope;
        if (fAcc >= 1.0f) {
            // Only the fraction is carried on, so a triangle wider than twice its height ends in a
            // flat edge: width 20 and height 5 still leave 10 in the last row.
            fAcc = fmodf(fAcc, 1.0f);
            nLeft++;
        }
    }
    pDC->SelectObject(pOldPen);
}

void FillDownTriangle(CDC* pDC, const CCRect& rc, CCColor clr)
{
    FillDownTriangle(pDC, rc.left, rc.top, rc.Width(), rc.Height(), clr);
}

// ---- placement ---------------------------------------------------------------------------

CCRect CenterRectOnScreen(short nWidth, short nHeight, CWnd* pWnd)
{
    short cx = (short)GetSystemMetrics(SM_CXSCREEN);
    short cy = (short)GetSystemMetrics(SM_CYSCREEN);
    int l = (cx - nWidth) / 2, t = (cy - nHeight) / 2;
    CCRect rc(l, t, l + nWidth, t + nHeight);
    if (pWnd) {
        CRect rcWnd;
        pWnd->GetWindowRect(&rcWnd);
        // Turns screen coordinates into ones relative to the window's outer top left corner,
        // borders included.
        rc.Offset(-rcWnd.left, -rcWnd.top);
    }
    return rc;
}

CCRect CenterRectInRect(CCRect rcOuter, CCRect rcInner)
{
    // The result is a position, not a distance, so rcInner should start at 0,0: an outer span of
    // 100 to 300 and a width of 50 give 175.
    short dx = (short)((rcOuter.Width() - rcInner.Width()) / 2 + rcOuter.left);
    short dy = (short)((rcOuter.Height() - rcInner.Height()) / 2 + rcOuter.top);
    rcInner.Offset(dx, dy);
    return rcInner;
}

CCRect CenterRectInRgn(const CRgn& rgn, CCRect rcInner)
{
    RECT rcBox = { 0, 0, 0, 0 };
    ::GetRgnBox((HRGN)rgn.GetSafeHandle(), &rcBox);
    return CenterRectInRect(CCRect(rcBox), rcInner);
}

CCRect KeepRectOnScreen(CCRect& rc)
{
    int cx = GetSystemMetrics(SM_CXSCREEN);
    int cy = GetSystemMetrics(SM_CYSCREEN);
    // Right and bottom are corrected before left and top, so a rectangle larger than the screen
    // ends with its top left corner at 0,0. The caller's rc is moved as well as returned.
    if (rc.right >= cx)
        rc.Offset(cx - 1 - rc.right, 0);
    if (rc.bottom >= cy)
        rc.Offset(0, cy - 1 - rc.bottom);
    if (rc.left < 0)
        rc.Offset(-rc.left, 0);
    if (rc.top < 0)
        rc.Offset(0, -rc.top);
    return rc;
}

void FitWindowToScreen(CWnd* pWnd, int nFlag)
{
    int cx = GetSystemMetrics(SM_CXSCREEN);
    int cy = GetSystemMetrics(SM_CYSCREEN);
    if (!nFlag) {
        pWnd->MoveWindow(0, 0, cx, cy, TRUE);
        return;
    }
    int nFrameX = GetSystemMetrics(SM_CXDLGFRAME);
    int nFrameY = GetSystemMetrics(SM_CYDLGFRAME);
    int nCaption = GetSystemMetrics(SM_CYCAPTION);
    // Pushes the frame and caption off the screen so that the inside covers it. With a frame of 3,
    // a caption of 19 and a 1920 x 1080 screen, the window goes to -3,-22 with size 1926 x 1105.
    pWnd->MoveWindow(-nFrameX, -(nCaption + nFrameY), cx + 2 * nFrameX,
                     cy + nCaption + 2 * nFrameY, TRUE);
}

bool RectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2)
{
    // Touching edges count as overlap: 0 to 10 meets 10 to 20. Each rectangle needs left <= right
    // and top <= bottom.
    return l1 <= r2 && l2 <= r1 && t1 <= b2 && t2 <= b1;
}

int GetDisplayColorCount()
{
    CWindowDC dc(NULL);
    // Depth is bits per pixel times planes, so 1 bit on 4 planes gives 16 colours.
    int nBits = dc.GetDeviceCaps(BITSPIXEL) * dc.GetDeviceCaps(PLANES);
    // 2^32 does not fit the result: deep displays answer the largest count there is.
    if (nBits >= 31)
        return INT_MAX;
    return 1 << nBits;
}

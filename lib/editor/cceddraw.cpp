// cceddraw.cpp - the editor's painting: the lines of the page that the update touches and one
// partial line below them, right to left or left to right, with or without wrapping. Bytes in
// the same colours go to the DC together, each at its own advance, so a line is a few calls.
// Lines are cut by the same scan the text model counts them with, so what is shown and where
// the caret goes always agree.
#include "cceditor.h"
#include "ccedtext.h"
#include "ccfntman.h"

#include <utility>

namespace {

// Adjacent visible bytes of one colour, drawn transparent in one call. Selected bytes are drawn
// opaque one at a time: each one's background is as wide as its glyph's advance in the font.
class RunOut {
public:
    RunOut(CDC* pDC, int y, BOOL bRtl) : m_pDC(pDC), m_y(y), m_bRtl(bRtl) {}
    ~RunOut()
    {
        Flush();
        FillBand();
    }
    // The row's background, filled by the first run's call when that run is drawn transparent
    // (one call less a row), or on its own before it.
    void SetBand(const RECT& rc, COLORREF clr)
    {
        m_rcBand = rc;
        m_clrBand = clr;
        m_bBand = TRUE;
    }
    // Byte c with its cell at x, w wide; bOpaque with clrBack behind it.
    void Add(int x, int w, BYTE c, COLORREF clrText, BOOL bOpaque, COLORREF clrBack)
    {
        BOOL bJoins = m_n > 0 && !bOpaque && !m_bOpaque && clrText == m_clrText && m_n < kMax
                   && (m_bRtl ? x + w == m_xNext : x == m_xNext);
        if (!bJoins)
            Flush();
        if (m_n == 0) {
            m_bOpaque = bOpaque;
            m_clrText = clrText;
            m_clrBack = clrBack;
        }
        m_ach[m_n] = (char)c;
        m_anDx[m_n] = w;
        m_ax[m_n++] = x;
        m_xNext = m_bRtl ? x : x + w;
    }
    void Flush()
    {
        if (m_n == 0)
            return;
        int nMode = m_bOpaque ? OPAQUE : TRANSPARENT;
        if (nMode != m_nMode)
            m_pDC->SetBkMode(m_nMode = nMode);
        if (m_clrText != m_clrSet)
            m_pDC->SetTextColor(m_clrSet = m_clrText);
        UINT nOptions = 0;
        if (m_bBand && !m_bOpaque) {
            m_pDC->SetBkColor(m_clrBand);
            nOptions = ETO_OPAQUE;
            m_bBand = FALSE;
        } else
            FillBand();
        if (m_bOpaque)
            m_pDC->SetBkColor(m_clrBack);
        if (m_n == 1 && !nOptions)
            m_pDC->TextOut(m_ax[0], m_y, m_ach, 1);
        else {
            // Right to left the bytes were met from the right: the call draws from the left.
            if (m_bRtl)
                for (int i = 0, j = m_n - 1; i < j; i++, j--) {
                    std::swap(m_ach[i], m_ach[j]);
                    std::swap(m_anDx[i], m_anDx[j]);
                }
            m_pDC->ExtTextOut(m_bRtl ? m_ax[m_n - 1] : m_ax[0], m_y, nOptions, nOptions ? &m_rcBand : NULL,
                              m_ach, m_n, m_anDx);
        }
        m_n = 0;
    }
    void FillBand()
    {
        if (!m_bBand)
            return;
        m_bBand = FALSE;
        m_pDC->SetBkColor(m_clrBand);
        m_pDC->ExtTextOut(0, 0, ETO_OPAQUE, &m_rcBand, "", 0, NULL);
    }

private:
    enum { kMax = 256 };
    CDC* m_pDC;
    int m_y;
    BOOL m_bRtl;
    int m_n = 0;
    int m_xNext = 0;
    BOOL m_bOpaque = FALSE;
    COLORREF m_clrText = 0, m_clrBack = 0;
    int m_nMode = -1;
    COLORREF m_clrSet = CLR_INVALID;
    BOOL m_bBand = FALSE;
    RECT m_rcBand = {0, 0, 0, 0};
    COLORREF m_clrBand = 0;
    char m_ach[kMax];
    int m_anDx[kMax];
    int m_ax[kMax];
};

// Byte c at offset p to the run, in the colours its place in the selection asks for.
void DrawByte(const CCEditor& e, RunOut& run, int x, int w, int p, BYTE c)
{
    BOOL bSelected = e.nStartSelPtr >= 0 && p >= e.nStartSelPtr && p < e.nEndSelPtr;
    COLORREF clrText;
    BOOL bOpaque = FALSE;
    if (CCEdIsControlCode(c))
        clrText = bSelected ? (COLORREF)e.clrSelFG
                : (COLORREF)e.clrBG == (COLORREF)clrRed ? (COLORREF)e.clrFG : (COLORREF)clrRed;
    else if (bSelected) {
        bOpaque = TRUE;
        clrText = e.clrSelFG;
    } else
        clrText = e.clrFG;
    run.Add(x, w, c, clrText, bOpaque, e.clrSelBG);
}

// The background of the row at y, the window's width: a plain colour goes with the row's first
// call of letters.
void StartBand(CCEditor& e, CDC* pDC, RunOut& run, int y)
{
    CRect rc(0, y, e.szClient.cx, y + e.nLineHeight);
    if (e.pBGImage)
        e.DrawBackground(pDC, rc);
    else
        run.SetBand(rc, e.clrBG);
}

} // namespace

void CCEditor::OnPaint()
{
    CPaintDC dc(this);
    if (bCaretHeld) {
        // Hidden for the key that asked for this paint: shown when the paint ends.
        bCaretHeld = FALSE;
        ShowCaret();
    }
    if (DrawRows(&dc, dc.m_ps.rcPaint))
        PlaceCaret();
}

void CCEditor::DrawRowsNow(const CRect& rc)
{
    // A window whose DC is held follows its moves and what covers it, as a window's DC taken
    // anew does: a key of the focused editor takes no DC of its own.
    CDC dcOwn;
    CDC* pDC = &dcOwn;
    if (::GetFocus() == m_hWnd) {
        if (!dcKeys.m_hDC)
            dcKeys.Attach(::GetDC(m_hWnd));
        pDC = &dcKeys;
    } else
        dcOwn.Attach(::GetDC(m_hWnd));
    if (!pDC->m_hDC) {
        InvalidateRect(&rc, FALSE);
        return;
    }
    // Clipped as the paint of those rows alone would be.
    ::SelectClipRgn(pDC->m_hDC, NULL);
    pDC->IntersectClipRect(&rc);
    // The caret stays hidden while the row is drawn, and shows at its new place after.
    if (!bCaretHeld)
        HideCaret();
    bCaretHeld = FALSE;
    if (DrawRows(pDC, rc))
        PlaceCaret();
    ShowCaret();
    if (dcOwn.m_hDC)
        ::ReleaseDC(m_hWnd, dcOwn.Detach());
}

void CCEditor::ReleaseKeysDC()
{
    if (HDC hdc = dcKeys.Detach())
        if (m_hWnd)
            ::ReleaseDC(m_hWnd, hdc);
}

BOOL CCEditor::DrawRows(CDC* pDC, const RECT& rcPaint)
{
    if (!lpBuffer)
        return FALSE;
    CCFontInfo info;
    CCFontManager* pManager = GetFontSource();
    // The font goes in and out by its handle: the paint's and the key's DCs draw and measure on
    // one handle, and the DC's own font needs no object of the framework's made for it.
    HGDIOBJ hOldFont = NULL;
    if (pManager && pManager->GetFont(nFont, &info, FALSE, 0) && info.pFont)
        hOldFont = ::SelectObject(pDC->m_hDC, info.pFont->GetSafeHandle());
    // Only the rows the update touches: typing asks for the lines it changed.
    int nLast = min(nStartLine + nPageLines + 1, nLineCount);
    int nLine = nStartLine + max(0, (int)rcPaint.top / nLineHeight);
    int nBelow = nStartLine + CCEdCeilDiv(max(0, (int)rcPaint.bottom), nLineHeight);
    int nPos = nLine < nLast ? GetLineStart(nLine) : -1;
    for (; nLine < min(nLast, nBelow) && nPos >= 0; nLine++) {
        if (bLeftToRight)
            DrawLineLTR(pDC, nLine, &nPos);
        else
            DrawLineRTL(pDC, nLine, &nPos);
    }
    // The text ended above the update's last row.
    int y = (nLine - nStartLine) * nLineHeight;
    if (nLine < nBelow && y < szClient.cy)
        DrawBackground(pDC, CRect(0, y, szClient.cx, szClient.cy));
    if (hOldFont)
        ::SelectObject(pDC->m_hDC, hOldFont);
    return TRUE;
}


void CCEditor::DrawLineLTR(CDC* pDC, int nLine, int* pPos)
{
    int y = (nLine - nStartLine) * nLineHeight;
    int nNext;
    int nStart = *pPos;
    int nEnd = LineLetterEnd(nStart, &nNext);
    int h = bWordWrap ? 0 : GetHorzPos();
    int x = 0;
    RunOut run(pDC, y, FALSE);
    StartBand(*this, pDC, run, y);
    for (int p = nStart; p < nEnd; p++) {
        BYTE c = At(p);
        int w = GetLetterWidth(c);
        // Without wrapping the visible stretch of the line starts at the horizontal position.
        if ((x < szClient.cx + h && x + w > h) || (w == 0 && x >= h && x <= szClient.cx + h))
            DrawByte(*this, run, x - h, w, p, c);
        x += w;
        if (x - h > szClient.cx && !bWordWrap)
            break;
    }
    *pPos = nNext;
}

void CCEditor::DrawLineRTL(CDC* pDC, int nLine, int* pPos)
{
    int y = (nLine - nStartLine) * nLineHeight;
    int nNext;
    int nStart = *pPos;
    int nEnd = LineLetterEnd(nStart, &nNext);
    int x = bWordWrap ? szClient.cx : szClient.cx + kHorzRange - GetHorzPos();
    RunOut run(pDC, y, TRUE);
    StartBand(*this, pDC, run, y);
    for (int p = nStart; p < nEnd; p++) {
        BYTE c = At(p);
        int w = GetLetterWidth(c);
        x -= w;
        if ((x < szClient.cx && x + w > 0) || (w == 0 && x >= 0 && x <= szClient.cx))
            DrawByte(*this, run, x, w, p, c);
        if (x + w <= 0)
            break;
    }
    *pPos = nNext;
}

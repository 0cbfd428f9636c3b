// ccpardrw.cpp - drawing laid-out paragraphs: lines, characters with their elongations, leaders,
// margin notes, shading, grid marks and image paragraphs. Layout y grows downwards from the top
// of the page; MM_LOMETRIC's grows upwards, so every output negates it there.
#include "ccparmng.h"
#include "ccpgmng.h"
#include "ccgif.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

BOOL IsUpwards(CDC* pDC)
{
    int nMode = pDC->GetMapMode();
    return nMode == MM_LOMETRIC || nMode == MM_ISOTROPIC;
}

int DeviceY(CDC* pDC, int y) { return IsUpwards(pDC) ? -y : y; }

const struct {
    int nShade;
    COLORREF cr;
} aShades[] = {
    { 10, RGB(230, 230, 230) }, { 20, RGB(204, 204, 204) }, { 30, RGB(179, 179, 179) },
    { 40, RGB(153, 153, 153) }, { 50, RGB(128, 128, 128) },
};

} // namespace

CRect* CCParaManager::DrawParagraph(int x0, int y, int nFirst, int nLast, BOOL bRelayout, int nWidth)
{
    ASSERT(m_pDC != NULL);
    m_rDrawn.SetRectEmpty();
    if (m_pDC == NULL)
        return &m_rDrawn;
    if (m_pStream->GetPos() != m_nParaStart || (nFirst == 1 && bRelayout)) {
        m_pStream->PushPos();
        Reset();
        BreakParagraph(nWidth);
        m_pStream->PopPos();
    }
    Reset();
    ReadParagraphFormat();
    m_oFonts.SetSelectMode(TRUE);

    if (m_osCurPara.achImage[0]) {
        CRect r = DrawImage(m_osCurPara.achImage, x0 + m_nLeft, y, nFirst, nLast, JobImageFlag());
        m_rDrawn.SetRect(m_nLeft, y, m_nLeft + r.Width(), y + abs(r.Height()));
        return &m_rDrawn;
    }

    double fLine = (double)m_oFonts.GetScale() * m_osCurPara.nLineHeight / 100.0;
    int nBottom = y + (int)(fLine * m_nLineCount);
    m_rDrawn.SetRect(m_nLeft, y, m_nLeft + nWidth, nBottom > 32000 ? 32000 : nBottom);
    // y is the first line's baseline: the shading covers the lines from the top of the first.
    CRect rShade = m_rDrawn;
    rShade.OffsetRect(0, -m_oFonts.GetAscent());
    ShadeParagraph(rShade);

    BOOL bRtl = m_osCurPara.nDirection == 1;
    int xStart = bRtl ? m_nLeft + nWidth + x0 : m_nLeft + x0;
    if (nFirst < 1)
        nFirst = 1;
    if (nLast > m_nLineCount)
        nLast = m_nLineCount;
    int x = xStart;
    // The first line is narrower by the indent, on the side the text starts from.
    if (nFirst == 1)
        x += bRtl ? -m_osCurPara.nIndent : m_osCurPara.nIndent;
    if (nFirst >= 2 && nFirst <= m_nLineCount)
        ReplayTo(m_aLines[nFirst - 2].nBreakPos);
    else if (nFirst > m_nLineCount) {
        if (m_nLineCount > 0)
            ReplayTo(m_aLines[m_nLineCount - 1].nBreakPos);
        return &m_rDrawn;
    }
    int nStep = (int)((double)m_oFonts.GetScale() * m_osCurPara.nLineHeight / 100.0);
    for (int i = nFirst; i <= nLast; i++) {
        int R = m_aLines[i - 1].nSpace;
        if (bRtl) {
            if (m_osCurPara.nAlign == 0)
                x -= R;
            else if (m_osCurPara.nAlign == 2)
                x -= R / 2;
        } else {
            if (m_osCurPara.nAlign == 1)
                x += R;
            else if (m_osCurPara.nAlign == 2)
                x += R / 2;
        }
        DrawLine(x, y, m_aLines[i - 1].nBreakPos, i - 1);
        x = xStart;
        y += nStep;
    }
    return &m_rDrawn;
}

BOOL CCParaManager::DrawLine(int x, int y, int nBreakPos, int nLineNo)
{
    m_oFonts.SetSelectMode(TRUE);
    // The paragraph's font was chosen while measuring; it goes into the DC now.
    m_oFonts.SelectFont(m_oFonts.GetFontKey());
    if (CCPageManager::IsFrameOn())
        DrawGridMark(0, x, y);
    int xLineStart = x;
    int nX1 = x, nX2 = x;
    BOOL bRtl = m_osCurPara.nDirection == 1;
    while (m_pStream->GetPos() < nBreakPos && !m_pStream->IsEnd()) {
        int nClass = m_oTokenizer.NextToken();
        const CCFormatParam& p = m_oTokenizer.Param();
        switch (nClass) {
        case MT_CHAR:
            if (p.nCode != 10 && p.nCode != 13 && p.nCode != 0)
                DrawChar(&x, &y, (BYTE)p.nCode);
            break;
        case MT_FONT:
            ApplyFontCommand(p);
            break;
        case MT_COLOR:
            ApplyColorCommand(p.nCode, p.anArg[0]);
            break;
        case MT_PAGE:
            PageCommand(p, FALSE);
            break;
        case MT_PARA:
            if (p.nCode == MC_PM && m_pPageManager)
                for (int i = 0; i < m_aNotes.GetSize(); i++)
                    if (m_aNotes[i].nLine == nLineNo)
                        DrawMarginNote(y, m_aNotes[i].lpszText);
            break;
        case MT_PEN:
            switch (p.nCode) {
            // The pen moves from the line's start the way the text runs.
            case MC_SH: x = bRtl ? xLineStart - p.anArg[0] : xLineStart + p.anArg[0]; break;
            case MC_LM: x = m_nLeft + p.anArg[0]; break;
            case MC_RM: x = m_nPageWidth - m_nRight - m_nLeft - p.anArg[0]; break;
            case MC_X1: nX1 = x; break;
            case MC_X2: nX2 = x; break;
            case MC_XX: DrawLeader((BYTE)p.anArg[0], nX1, nX2, y); break;
            }
            break;
        }
    }
    return TRUE;
}

BOOL CCParaManager::DrawChar(int* px, int* py, BYTE c)
{
    if (c == 0)
        return FALSE;
    int yDev = DeviceY(m_pDC, *py);
    char ach[2] = { (char)c, ' ' };
    BOOL bResult;
    if (m_osCurPara.nDirection == 1) {
        int w = m_oFonts.GetWidth(c);
        COLORREF osOldColor = m_pDC->GetTextColor();
        // A character the font has no width for is drawn visibly, in colour 6 and spaced.
        if (w <= 0)
            ApplyColorCommand(MC_CF, 6);
        *px -= w;
        bResult = m_pDC->TextOut(*px, yDev, ach, w <= 0 ? 2 : 1);
        if (m_osCurPara.nAlign == 3) {
            int n = m_oStretch.TakeCount(m_pStream->GetPos());
            static const char chStretch = (char)253;
            for (int i = 0; i < n; i++) {
                *px -= m_oFonts.GetWidth(253);
                m_pDC->TextOut(*px, yDev, &chStretch, 1);
            }
        }
        if (w <= 0)
            m_pDC->SetTextColor(osOldColor);
    } else {
        bResult = m_pDC->TextOut(*px, yDev, ach, 1);
        *px += m_oFonts.GetWidth(c);
    }
    return bResult;
}

void CCParaManager::DrawLeader(BYTE c, int x1, int x2, int y)
{
    int hi = x1 > x2 ? x1 : x2, lo = x1 > x2 ? x2 : x1;
    int w = m_oFonts.GetWidth(c);
    if (w <= 0)
        return;   // a width of 0 or less would never reach the other end
    char ch = (char)c;
    while (hi > lo) {
        hi -= w;
        m_pDC->TextOut(hi, DeviceY(m_pDC, y), &ch, 1);
    }
}

BOOL CCParaManager::ReplayTo(int nEndPos)
{
    m_nLastKind = 0;
    m_oStretch.SkipTo(nEndPos);
    while (m_pStream->GetPos() < nEndPos && !m_pStream->IsEnd()) {
        int nClass = m_oTokenizer.NextToken();
        const CCFormatParam& p = m_oTokenizer.Param();
        switch (nClass) {
        case MT_CHAR:
            if (p.nCode == 0)
                m_nLastKind = BK_TEXTEND;
            else if (p.nCode == 10)
                m_nLastKind = BK_LINEFEED;
            break;
        case MT_FONT: ApplyFontCommand(p); break;
        case MT_COLOR: ApplyColorCommand(p.nCode, p.anArg[0]); break;
        case MT_PARAEND: m_nLastKind = BK_PARAEND; break;
        case MT_TEXTEND: m_nLastKind = BK_TEXTEND; break;
        }
    }
    return m_nLastKind == 0;
}

void CCParaManager::ShadeParagraph(CRect r)
{
    for (const auto& s : aShades)
        if (s.nShade == m_osCurPara.byShading) {
            m_pDC->SetBkMode(TRANSPARENT);
            CBrush oBrush(s.cr);
            CBrush* pOld = m_pDC->SelectObject(&oBrush);
            if (IsUpwards(m_pDC)) {
                r.top = -r.top;
                r.bottom = -r.bottom;
            }
            m_pDC->FillRect(&r, &oBrush);
            if (pOld)
                m_pDC->SelectObject(pOld);
            return;
        }
}

void CCParaManager::DrawMarginNote(int y, const char* lpszText)
{
    if (lpszText == NULL || m_pPageManager == NULL)
        return;
    int nSaved = m_pDC->SaveDC();
    CCFontKey osFontKey = m_oFonts.GetFontKey();
    CCStream oStream(lpszText, (int)strlen(lpszText));
    m_pNoteManager = new CCParaManager;
    m_pNoteManager->Init(m_pDC, &oStream, m_nBottom, m_nLeft, m_nRight, m_nTop, m_nPageWidth, m_nPageHeight, NULL);
    m_pNoteManager->Reset();
    if (m_pPageManager->GetBreakIndex() % 2 != 0)
        m_pNoteManager->DrawLines(0, m_nLeft / 4 - m_nLeft, y, m_nRight / 2, 0, ALL_LINES, TRUE);
    else
        m_pNoteManager->DrawLines(0, m_osCurPara.nTextWidth, y, m_nRight / 2, 0, ALL_LINES, TRUE);
    // The body's font goes back into the DC before the note's fonts are deleted.
    m_oFonts.SelectFont(osFontKey);
    delete m_pNoteManager;
    m_pNoteManager = NULL;
    m_pDC->RestoreDC(nSaved);
}

void CCParaManager::DrawGridMark(int nKind, int x, int y)
{
    if (nKind != 0)
        return;
    int nSaved = m_pDC->SaveDC();
    m_pDC->SetBkMode(TRANSPARENT);
    CFont ocGridFont;
    ocGridFont.CreatePointFont(120, "Arial", m_pDC);
    CFont* pOld = m_pDC->SelectObject(&ocGridFont);
    m_pDC->SetTextColor(RGB(0, 0, 100));
    char ach[16];
    int n = sprintf(ach, "%d", y);
    m_pDC->TextOut(50, -y, ach, n);
    m_pDC->MoveTo(50, -y);
    m_pDC->LineTo(m_nLeft, -y);
    if (pOld)
        m_pDC->SelectObject(pOld);
    m_pDC->RestoreDC(nSaved);
    (void)x;
}

// A slice of an image paragraph, from its line nFirst (a pixel row) down to the bottom margin
// or the image's end: at its own size in units, centred, or scaled to the width between x and
// the right margin (bFit).
CRect CCParaManager::DrawImage(const char* lpszName, int x, int y, int nFirst, int nLast, BOOL bFit)
{
    CSize ocPaperSize(m_pDC->GetDeviceCaps(HORZSIZE) * 10, m_pDC->GetDeviceCaps(VERTSIZE) * 10);
    CRect rDstRect(0, 0, 0, 0);
    CCGif oImage(lpszName, 0, 0, TRUE);
    int w = oImage.GetWidth(), h = oImage.GetHeight();
    if (w <= 0 || h <= 0)
        return rDstRect;
    float fScale = bFit ? m_fImageScale : 1.0f;
    if (fScale <= 0)
        return rDstRect;
    int nSkipRows = nFirst > 1 ? nFirst - 1 : 0;           // the image's lines are its pixel rows
    int nSkip = (int)(nSkipRows * fScale);                  // units already printed
    int nRoom = ocPaperSize.cy - m_nBottom - y;
    int nLeft = bFit ? x : ocPaperSize.cx / 2 - w / 2;
    int nRight = bFit ? ocPaperSize.cx - m_nRight : nLeft + w;
    int nHeight = (int)(h * fScale) - nSkip;
    if (nHeight > nRoom)
        nHeight = nRoom;
    // A page that ends inside the image shows the rows up to its break, so the next page goes on
    // from the next row without drawing any twice.
    if (nLast > nSkipRows && nLast < h && (int)((nLast - nSkipRows) * fScale) < nHeight)
        nHeight = (int)((nLast - nSkipRows) * fScale);
    if (nHeight <= 0)
        return rDstRect;
    int nTop = DeviceY(m_pDC, y);
    int nSign = IsUpwards(m_pDC) ? -1 : 1;
    rDstRect.SetRect(nLeft, nTop, nRight, nTop + nSign * nHeight);
    // The image draws in device pixels: its sizes must be positive there, which they are not in
    // logical units under a mapping whose y grows upwards.
    CRect rDevice = rDstRect;
    m_pDC->LPtoDP(&rDevice);
    rDevice.NormalizeRect();
    int nSaved = m_pDC->SaveDC();
    m_pDC->SetMapMode(MM_TEXT);
    m_pDC->SetViewportOrg(0, 0);
    m_pDC->SetWindowOrg(0, 0);
    oImage.StretchDraw(m_pDC->m_hDC, (short)rDevice.left, (short)rDevice.top, (short)rDevice.Width(),
                       (short)rDevice.Height(), 0, (short)nSkipRows, (short)w, (short)(nHeight / fScale), SRCCOPY,
                       0);
    m_pDC->RestoreDC(nSaved);
    return rDstRect;
}

void CCParaManager::DrawBox(CRect r)
{
    r.DeflateRect(2, 2);
    if (IsUpwards(m_pDC)) {
        r.top = -r.top;
        r.bottom = -r.bottom;
    }
    m_pDC->Rectangle(&r);
}

BOOL CCParaManager::IsInBox(int x, int y) const
{
    const int* b = m_osCurPara.anBox;
    return x > b[0] && x < b[2] && y > b[1] && y < b[3];
}

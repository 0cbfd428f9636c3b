// cceddraw.cpp - the editor's painting: the page's lines and one partial line below them, each
// byte drawn alone in its colours, right to left or left to right, with or without wrapping.
// Lines are cut by the same scan the text model counts them with, so what is shown and where
// the caret goes always agree.
#include "cceditor.h"
#include "ccedtext.h"
#include "ccfntman.h"

void CCEditor::OnPaint()
{
    CPaintDC dc(this);
    if (!lpBuffer)
        return;
    CCFontInfo info;
    CCFontManager* pManager = GetFontSource();
    CFont* pOldFont = NULL;
    if (pManager && pManager->GetFont(nFont, &info, FALSE, 0) && info.pFont)
        pOldFont = dc.SelectObject(info.pFont);
    int nPos = GetLineStart(nStartLine);
    int nLine = nStartLine;
    int nLast = min(nStartLine + nPageLines + 1, nLineCount);
    for (; nLine < nLast && nPos >= 0; nLine++) {
        if (bLeftToRight)
            DrawLineLTR(&dc, nLine, &nPos);
        else
            DrawLineRTL(&dc, nLine, &nPos);
    }
    int y = (nLine - nStartLine) * nLineHeight;
    if (y < szClient.cy)
        DrawBackground(&dc, CRect(0, y, szClient.cx, szClient.cy));
    PlaceCaret();
    if (pOldFont)
        dc.SelectObject(pOldFont);
}

void CCEditor::DrawBand(CDC* pDC, int y, int x1, int x2)
{
    if (x2 > x1)
        DrawBackground(pDC, CRect(x1, y, x2, y + nLineHeight));
}

// One byte at the pen position in the colours its place in the selection asks for.
void CCEditor::DrawByte(CDC* pDC, int x, int y, int p, BYTE c, BOOL* pSelected)
{
    BOOL bSelected = nStartSelPtr >= 0 && p >= nStartSelPtr && p < nEndSelPtr;
    *pSelected = bSelected;
    char ch = (char)c;
    if (CCEdIsControlCode(c)) {
        pDC->SetBkMode(TRANSPARENT);
        if (bSelected)
            pDC->SetTextColor(clrSelFG);
        else
            pDC->SetTextColor((COLORREF)clrBG == (COLORREF)clrRed ? (COLORREF)clrFG : (COLORREF)clrRed);
    } else if (bSelected) {
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(clrSelBG);
        pDC->SetTextColor(clrSelFG);
    } else {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(clrFG);
    }
    pDC->TextOut(x, y, &ch, 1);
}

namespace {

// The letters of a line: up to its CR LF, lone LF or the end, or its wrap point.
int LetterEnd(const char* pBuf, int nStart, int nBreak)
{
    if (nBreak > nStart && pBuf[nBreak] == '\n' && pBuf[nBreak - 1] == '\r')
        return nBreak - 1;
    return nBreak;
}

} // namespace

void CCEditor::DrawLineLTR(CDC* pDC, int nLine, int* pPos)
{
    int y = (nLine - nStartLine) * nLineHeight;
    int nNext;
    int nStart = *pPos;
    int nEnd = LetterEnd(lpBuffer, nStart, ScanLine(nStart, &nNext));
    DrawBand(pDC, y, 0, szClient.cx);
    int h = bWordWrap ? 0 : GetHorzPos();
    int x = 0;
    BOOL bSel;
    for (int p = nStart; p < nEnd; p++) {
        BYTE c = (BYTE)lpBuffer[p];
        int w = GetLetterWidth(c);
        // Without wrapping the visible stretch of the line starts at the horizontal position.
        if (x < szClient.cx + h && x + w > h)
            DrawByte(pDC, x - h, y, p, c, &bSel);
        else if (w == 0 && x >= h && x <= szClient.cx + h)
            DrawByte(pDC, x - h, y, p, c, &bSel);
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
    int nEnd = LetterEnd(lpBuffer, nStart, ScanLine(nStart, &nNext));
    DrawBand(pDC, y, 0, szClient.cx);
    int x = bWordWrap ? szClient.cx : szClient.cx + kHorzRange - GetHorzPos();
    BOOL bSel;
    for (int p = nStart; p < nEnd; p++) {
        BYTE c = (BYTE)lpBuffer[p];
        int w = GetLetterWidth(c);
        x -= w;
        if ((x < szClient.cx && x + w > 0) || (w == 0 && x >= 0 && x <= szClient.cx))
            DrawByte(pDC, x, y, p, c, &bSel);
        if (x + w <= 0)
            break;
    }
    *pPos = nNext;
}

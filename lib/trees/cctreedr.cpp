// cctreedr.cpp - the outline's painting: the visible rows rendered into a canvas as wide as the
// content and copied into the window, the hit rectangles the mouse uses, the hint drawn over the
// parent window and text with format codes.
#include "cctree.h"
#include <string.h>
#include "ccfntman.h"
#include "ccfsm.h"
#include "ccimage.h"
#include "ccimgarr.h"
#include "ccmemdc.h"
#include "ccutils.h"

namespace {

// A missing picture counts as zero wide, as it does for the height below, so the centring sums in
// DrawRow need no null test of their own.
int ImageWidth(CCImage* pImage) { return pImage ? pImage->GetWidth() : 0; }
int ImageHeight(CCImage* pImage) { return pImage ? pImage->GetHeight() : 0; }

void DrawImage(CDC* pDC, CCImage* pImage, int x, int y, DWORD dwRop)
{
    if (pImage)
        pImage->Draw(pDC->GetSafeHdc(), (short)x, (short)y, 0, 0, 0, 0, dwRop, 0);
}

} // namespace

void CCTree::ComputeCanvas()
{
    // The canvas takes the wider of content and window but only one page of height: content 500 in
    // a window of 300 gives 500, content 200 gives 300. A horizontal move can therefore reuse the
    // canvas, while a vertical one has to render again. The lower bound of 1 keeps the bitmap from
    // being empty.
    CRect rc;
    GetClientRect(&rc);
    int cx = max((int)m_nContentWidth, m_rcDraw.Width());
    m_rcCanvas = CCRect(rc.left, rc.top, rc.left + max(cx, 1), rc.top + max(m_rcDraw.Height(), 1));
}

// The part of the canvas on show starts at canvas right - draw width - horizontal offset.
int CCTree::CanvasX(int xWindow) const
{
    // With the canvas right at 500, a draw area from 0 to 300 and offset 0, window x 0 is canvas x
    // 200, so offset 0 shows the right end. Offset 200 brings canvas x 0 to the window's left
    // edge.
    return m_rcCanvas.right - (m_rcDraw.right - xWindow + m_nDeltaH);
}

int CCTree::WindowX(int xCanvas) const
{
    // The exact inverse of CanvasX; the two must change together, or the hover hint no longer
    // lines up with the painted labels.
    return xCanvas - m_rcCanvas.right + m_rcDraw.right + m_nDeltaH;
}

void CCTree::DrawTree(CDC* pDC)
{
    CBrush brHighlight((COLORREF)m_clrSelBack);
    CCMemDc memDC(pDC);
    CFont* pOldFont = m_fiFont.pFont ? memDC.SelectObject(m_fiFont.pFont) : NULL;
    CFont* pOldDcFont = m_fiFont.pFont ? pDC->SelectObject(m_fiFont.pFont) : NULL;
    memDC.SetBkMode(TRANSPARENT);
    pDC->SetBkMode(TRANSPARENT);
    // With paint mode 0 the kept canvas is only copied at the new offset. A background picture
    // forces a render because it is painted at the visible part of the canvas and would otherwise
    // slide along with the rows.
    BOOL bRender = m_nPaintMode != 0 || m_pBackImage || m_pBackImages || !m_pCanvas;
    CBitmap* pOldBitmap;
    if (bRender) {
        MeasurePage();
        ComputeCanvas();
        if (!m_pCanvas)
            m_pCanvas = new CBitmap;
        int nFit = FitBitmap(m_pCanvas, pDC, m_rcCanvas.Width(), m_rcCanvas.Height());
        pOldBitmap = memDC.SelectObject(m_pCanvas);
        // A kept canvas starts black like a new one where a background picture leaves it bare.
        if (nFit == 2 && (m_pBackImages || m_pBackImage))
            memDC.PatBlt(m_rcCanvas.left, m_rcCanvas.top, m_rcCanvas.Width(), m_rcCanvas.Height(), BLACKNESS);
    } else {
        pOldBitmap = memDC.SelectObject(m_pCanvas);
    }
    // This is CanvasX of the draw area's left edge. Background picture and frame are placed from
    // it, so they stay still in the window while the content moves under them.
    int x0 = m_rcCanvas.right - m_rcDraw.Width() - m_nDeltaH;
    if (bRender) {
        if (m_pBackImages) {
            m_pBackImages->Draw(memDC.GetSafeHdc(), (short)x0, (short)m_rcCanvas.top);
        } else if (m_pBackImage) {
            DrawImage(&memDC, m_pBackImage, x0, m_rcCanvas.top, SRCCOPY);
        } else {
            CBrush brBack((COLORREF)m_clrBack);
            memDC.FillRect(&m_rcCanvas, &brBack);
        }
        CCRect rcFrame(x0, m_rcCanvas.top + 1, x0 + m_rcDraw.Width(), m_rcCanvas.top + m_rcDraw.Height());
        if (m_nFrameStyle == 1)
            DrawFrame(&memDC, rcFrame, CCColor(0, 0, 0), CCColor(0, 0, 0));
        else if (m_nFrameStyle == 2)
            DrawSunkenFrame(&memDC, rcFrame);
        // Cleared before the rows are drawn, so that with no source, or fewer rows than before,
        // the mouse finds no rectangle of an earlier paint.
        m_nHitRows = 0;
        if (m_pSource && m_nStart > 0) {
            // The seek point holds for one first row and one shape of the tree; if either has
            // changed, walking from it would give wrong records.
            if (m_nSeekRow != m_nDeltaV || m_nSeekShape != m_nShapeChanges)
                SyncTopRow();
            int anStack[kMaxDepth], anRows[kMaxDepth];
            // The walk changes its stacks as it steps, so it works on copies and leaves the seek
            // point at the first visible row for the next paint or hit test.
            memcpy(anStack, m_anSeekStack, m_nSeekDepth * sizeof(int));
            memcpy(anRows, m_anSeekRows, m_nSeekDepth * sizeof(int));
            // The seek record is the row after m_nSeekRow, hence the increment at the head of the
            // loop. With m_nDeltaV 10 and 5 rows a page, the first row drawn is 11 and the last
            // 15; 16 ends the loop.
            int nRecord = m_nSeekRecord, nDepth = m_nSeekDepth, nRow = m_nSeekRow;
            int y = m_rcCanvas.top + 5;
            for (;;) {
                nRow++;
                if (nRow > m_nDeltaV + m_nRowsPerPage)
                    break;
                if (nRow > m_nDeltaV) {
                    DrawRow(&memDC, &brHighlight, nRow, nRecord, nDepth, anStack,
                            nDepth * m_nIndent + 5, y);
                    y += m_nRowHeight;
                }
                if (!StepRow(nRow, nRecord, anStack, nDepth, FALSE, anRows))
                    break;
            }
        }
    }
    pDC->BitBlt(m_rcDraw.left, m_rcDraw.top, m_rcDraw.Width(), m_rcDraw.Height(), &memDC, x0,
                m_rcCanvas.top, SRCCOPY);
    // The canvas outlives this memory DC and is selected again at the next paint. GDI allows a
    // bitmap in one DC at a time, so it has to be taken out here.
    memDC.SelectObject(pOldBitmap);
    if (pOldFont)
        memDC.SelectObject(pOldFont);
    if (pOldDcFont)
        pDC->SelectObject(pOldDcFont);
}

// One row at canvas y: tick box, state icon, tree lines, button, label; mirrored on the right
// edge in the right-to-left languages.
void CCTree::DrawRow(CDC* pDC, CBrush* pHighlight, int nRow, int nRecord, int nDepth,
                     const int* anStack, int x, int y)
{
    LPCSTR lpszLabel = m_pSource->GetLabel(nRecord, 0, m_nLanguage, 1);
    lstrcpynA(m_achLabel, lpszLabel ? lpszLabel : "", kLabelSize);
    int nLen = (int)strlen(m_achLabel);
    int nNext = m_pSource->NextSibling(nRecord);
    BOOL bChildren = HasChildren(nRecord, nDepth);
    CSize sz = pDC->GetTextExtent(m_achLabel, nLen);
    // 1 is a row without children, 0 an open node and 2 a closed one, the numbers DrawStateIcon
    // picks its picture by.
    int nState = !bChildren ? 1 : IsRowOpen(nRow) ? 0 : 2;
    int L = m_rcCanvas.left, R = m_rcCanvas.right, Y = y, H = m_nRowHeight, I = m_nIndent;
    int T = m_nTickWidth, W = m_nIconWidth;
    BOOL bLtr = m_nLanguage == 2;
    BOOL bTicks = m_pTickedImage && m_pUntickedImage;
    CCImage* pTick = bTicks ? (IsTicked(nRecord) ? m_pTickedImage : m_pUntickedImage) : NULL;
    if (pTick)
        DrawImage(pDC, pTick, bLtr ? L + x : R - x - ImageWidth(pTick),
                  Y + (H - ImageHeight(pTick)) / 2, SRCCOPY);
    DrawStateIcon(pDC, CPoint(bLtr ? L + x + T : R - x - T - W, Y), (short)nDepth, nRecord, nState);
    // The column of the vertical line, which must agree with xt below so that the pieces of
    // successive rows join. With indent 20, depth 1 has x 25 and xv 25 - 12 - 1 = 12, and xt for i
    // = 1 is 10 + 2 = 12; depth 2 gives 32 both ways.
    int xv = bLtr ? L + x - (I + 5) / 2 - 1 : R - x + (I + 5) / 2 + 1;
    if (m_bShowLines && nDepth > 0 && I > 0) {
        CCColor clr = m_aclrLevel[nDepth];
        if (bLtr)
            DrawDottedLine(pDC, L + x - I / 2, Y + H / 2, L + x + 1, Y + H / 2, clr);
        else
            DrawDottedLine(pDC, R - x, Y + H / 2, R - x + I / 2 + 1, Y + H / 2, clr);
        DrawDottedLine(pDC, xv, Y - 4, xv, Y + H / 2 - 1, clr);
        // A next sibling not greater than the record means there is none, so the last child's line
        // stops at mid-row and forms a corner.
        if (nNext > nRecord)
            DrawDottedLine(pDC, xv, Y + H / 2 + 1, xv, Y + H, clr);
        // Each ancestor below the top level that has a later sibling gets its line carried through
        // this row, in its own level's colour. An ancestor that was the last child leaves its
        // column blank.
        for (int i = 1; i < nDepth; i++) {
            if (m_pSource->NextSibling(anStack[i]) <= anStack[i])
                continue;
            int xt = bLtr ? L + (2 * i - 1) * (I / 2) + 2 : R - 2 - (2 * i - 1) * (I / 2);
            DrawDottedLine(pDC, xt, Y, xt, Y + H, m_aclrLevel[i]);
        }
    }
    // Both pictures and an indent are required here just as in HitRow, so a button that is not
    // drawn cannot be hit.
    if (m_pExpandedButton && m_pCollapsedButton && bChildren && I > 0) {
        CCImage* pButton = IsRowOpen(nRow) ? m_pExpandedButton : m_pCollapsedButton;
        DrawImage(pDC, pButton, xv - ImageWidth(pButton) / 2, Y + (H - ImageHeight(pButton)) / 2, SRCCOPY);
    }
    CRect rcLabel;
    if (bLtr)
        rcLabel = CRect(L + x + T + W + 5, Y, L + x + T + W + 5 + sz.cx, Y + sz.cy);
    else
        rcLabel = CRect(R - x - T - W - 5 - sz.cx, Y, R - x - T - W - 5, Y + sz.cy);
    if (nRow == m_nRbn) {
        CRect rcHigh(rcLabel.left - 2, rcLabel.top, rcLabel.right + 2, rcLabel.bottom);
        pDC->FillRect(&rcHigh, pHighlight);
        pDC->SetTextColor((COLORREF)m_clrSelText);
    } else {
        pDC->SetTextColor((COLORREF)m_aclrLevel[nDepth]);
    }
    pDC->TextOut(rcLabel.left, rcLabel.top, m_achLabel, nLen);
    // The hit rectangles hold the rows of one page; a taller window has no room for more.
    int nIndex = nRow - m_nDeltaV - 1;
    if (nIndex >= 0 && nIndex < kMaxDepth) {
        // The rectangle spans icon, gap and label in canvas coordinates, so it stays valid when
        // only the horizontal offset changes. Tick box and button lie outside it; TickRect and
        // ButtonRect derive their places from its edges, so a change of this layout must be made
        // there too.
        int nLeft = bLtr ? L + x + T : R - x - T - W - 5 - sz.cx;
        m_arcHit[nIndex] = CCRect(nLeft, Y, nLeft + W + sz.cx + 5, Y + H);
        m_nHitRows = max(m_nHitRows, nIndex + 1);
    }
}

void CCTree::DrawStateIcon(CDC* pDC, POINT pt, short, int, int nState)
{
    // SRCAND keeps the background wherever the picture is white. All three pictures are centred by
    // the one common icon height.
    CCImage* pImage = nState == 0 ? m_pOpenImage : nState == 1 ? m_pLeafImage : m_pClosedImage;
    if (pImage)
        DrawImage(pDC, pImage, pt.x, pt.y + (m_nRowHeight - m_nIconHeight) / 2, SRCAND);
}

void CCTree::DrawDottedLine(CDC* pDC, int x1, int y1, int x2, int y2, CCColor clr)
{
    // Draws every second pixel with both ends included: 10 to 15 sets 10, 12 and 14. Coordinates
    // must ascend; a reversed or empty span draws nothing.
    for (int x = x1; x1 < x2 && x <= x2; x += 2)
        pDC->SetPixel(x, y1, (COLORREF)clr);
    for (int y = y1; y1 < y2 && y <= y2; y += 2)
        pDC->SetPixel(x1, y, (COLORREF)clr);
}

// ---- The hint ----

// Takes a shown hint away by restoring what it covered, then draws a pending one over the
// parent window, kept on the screen.
void CCTree::DrawHint()
{
    CWnd* pParent = GetParentOwner();
    if (!pParent || !m_hWnd)
        return;
    CWindowDC dc(pParent);
    dc.SetBkMode(TRANSPARENT);
    CCMemDc memDC(&dc);
    int sw = GetSystemMetrics(SM_CXSCREEN);
    CPoint ptAnchor = HintAnchorOn(pParent);
    int x = ptAnchor.x, y = ptAnchor.y;
    if (!m_bHasFocus)
        return;
    // The old hint has to go before SaveUnderHint runs, or its pixels would be saved as if they
    // belonged to the window beneath.
    RestoreUnderHint(&dc, &memDC);
    if (!m_bHintPending)
        return;
    CFont* pOldFont = m_fiFont.pFont ? dc.SelectObject(m_fiFont.pFont) : NULL;
    CSize sz = dc.GetTextExtent(m_pszHint, (int)strlen(m_pszHint));
    int cx = sz.cx, cy = sz.cy;
    if (x >= sw - 2)
        x = sw - 3;
    else if (x <= 2)
        x = 3;
    int nLeft, nRight;
    BOOL bCut = FALSE;
    // In language 2 the box grows rightward from the anchor and is pushed left at the screen edge:
    // on a screen 1024 wide, x 900 with text 200 wide gives 818 to 1022. Text too wide even for
    // that starts at 2 and is cut. The other languages mirror this from the right.
    if (m_nLanguage == 2) {
        if (x + cx < sw - 2) {
            nLeft = x - 2;
            nRight = x + cx + 2;
        } else {
            nRight = sw - 2;
            nLeft = sw - 2 - cx - 4;
            if (nLeft <= 1) {
                nLeft = 2;
                bCut = TRUE;
            }
        }
    } else {
        if (x - cx > 2) {
            nLeft = x - cx - 2;
            nRight = x + 2;
        } else {
            nLeft = 2;
            nRight = cx + 6;
            if (cx + 6 >= sw - 1) {
                nRight = sw - 2;
                bCut = TRUE;
            }
        }
    }
    m_rcHint = CCRect(nLeft, y - 1, nRight, y + cy + 1);
    SaveUnderHint(&dc, &memDC);
    DrawHintBox(&dc);
    CRect rcText = m_rcHint;
    if (bCut)
        rcText.right -= 10;
    rcText.DeflateRect(2, 1, 2, 1);
    int nSaved = dc.SaveDC();
    dc.IntersectClipRect(&rcText);
    if (m_nLanguage == 2) {
        DrawCodedText(&dc, rcText.left, rcText.top, m_pszHint, (short)m_fiFont.nFont, m_nLanguage);
    } else {
        // Drawn leftward from the right edge, so the text goes in from its end.
        char achReversed[kHintSize];
        lstrcpynA(achReversed, m_pszHint, kHintSize);
        _strrev(achReversed);
        DrawCodedText(&dc, rcText.right, rcText.top, achReversed, (short)m_fiFont.nFont, m_nLanguage);
    }
    dc.RestoreDC(nSaved);
    if (pOldFont)
        dc.SelectObject(pOldFont);
    m_bHintPending = FALSE;
    m_bHintShown = TRUE;
}

// ---- Text with format codes ----

CSize CCTree::DrawCodedText(CDC* pDC, int x, int y, const char* pszText, short nFontNumber, int nLanguage)
{
    // The saved state lets the loop select fonts and colours freely; the single RestoreDC at the
    // end undoes them all.
    int nSaved = pDC->SaveDC();
    CCFontInfo fiEnglish, fiOther, fiCode;
    memset(&fiEnglish, 0, sizeof(fiEnglish));
    memset(&fiOther, 0, sizeof(fiOther));
    memset(&fiCode, 0, sizeof(fiCode));
    if (g_pFontManager) {
        g_pFontManager->GetFont(nFontNumber, &fiEnglish, false, 2);
        g_pFontManager->GetFont(nFontNumber, &fiOther, false, 0);
    }
    CCFontInfo* pCur = nLanguage == 2 ? &fiEnglish : &fiOther;
    if (pCur->pFont)
        pDC->SelectObject(pCur->pFont);
    int nHeight = max(0, pCur->nHeight);
    int xStart = x, nCurLang = nLanguage;
    CCFSM fsm;
    fsm.SetCurPtr(pszText ? pszText : "");
    for (;;) {
        CCFSMToken tk;
        fsm.NextToken(&tk);
        // Symbol 0 carries a plain character in nArg1, and a zero character there ends the text.
        // The other symbols handled are codes that draw nothing.
        if (tk.chSymbol == 0) {
            if (tk.nArg1 == 0)
                break;
            char ch = (char)tk.nArg1;
            int cx = pCur->pCharWidths ? pCur->pCharWidths[(BYTE)ch] - pCur->nOverhangA - pCur->nOverhangB : 0;
            // The direction follows the nLanguage argument, not a later 'G' code. Leftward, x
            // retreats before drawing: from x 100 a character 8 wide is put at 92, and the next
            // one ends there.
            if (nLanguage == 2) {
                pDC->TextOut(x, y, &ch, 1);
                x += cx;
            } else {
                x -= cx;
                pDC->TextOut(x, y, &ch, 1);
            }
        } else if (tk.chSymbol == 'G') {
            pCur = tk.nArg1 == 2 ? &fiEnglish : &fiOther;
            if (pCur->pFont)
                pDC->SelectObject(pCur->pFont);
            nCurLang = tk.nArg1;
        } else if (tk.chSymbol == 'f') {
            pDC->SetTextColor(RGB(tk.nArg1, tk.nArg2, tk.nArg3));
        } else if (tk.chSymbol == 'T') {
            // The font is asked for in the language set by the last 'G', so the order of the two
            // codes matters. If none is found, the current font stays.
            if (g_pFontManager && g_pFontManager->GetFont(tk.nArg1, &fiCode, false, nCurLang)) {
                pCur = &fiCode;
                nHeight = max(nHeight, fiCode.nHeight);
                if (pCur->pFont)
                    pDC->SelectObject(pCur->pFont);
            }
        }
    }
    pDC->RestoreDC(nSaved);
    return CSize(x > xStart ? x - xStart : xStart - x, nHeight);
}

CSize CCTree::MeasureCodedText(CDC* pDC, const char* pszText, short nFontNumber, int nLanguage)
{
    // The text goes through the same drawing code on a memory DC, so the measured size agrees with
    // the drawn one and nothing appears on pDC.
    CCMemDc memDC(pDC);
    return DrawCodedText(&memDC, 0, 0, pszText, nFontNumber, nLanguage);
}

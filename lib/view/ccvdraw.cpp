// ccvdraw.cpp - the view's visible page: the laid-out lines drawn in runs of glyphs on the inner
// window, right to left or left to right, with the palette's roles, selection and highlight
// backgrounds, underline, kashida in justified right-to-left lines, diacritics placed over
// their base glyphs, and the rectangles of links registered for the mouse.
#include "ccview.h"
#include "ccparag.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccrgn.h"
#include "ccutils.h"
#include "cctrnstn.h"
#include <algorithm>
#include <climits>
#include <cstring>

void CCView::OnPaint()
{
    Default();
    if (!pSource || !wndText.m_hWnd)
        return;
    if (!bTransition) {
        CClientDC dc(&wndText);
        DrawPage(&dc);
        wndText.ValidateRect(NULL);
        return;
    }
    // The new page is drawn into the transition's picture, which then replaces what the inner
    // window shows.
    CRect rc;
    wndText.GetClientRect(&rc);
    CCTransition* pTransition = new CCTransition(rc.Width(), rc.Height());
    CDC* pBuffer = pTransition->CreateBuffer(&wndText);
    wndText.ValidateRect(NULL);
    if (pBuffer) {
        DrawPage(pBuffer);
        pTransition->RunRandomMove(1000, 100);
    }
    delete pTransition;
}

void CCView::DrawPage(CDC* pDrawDC)
{
    pDC = pDrawDC;
    CSize sz = state.GetViewSize();
    if (!pSource || pSource->GetParagCount() == 0) {
        FillBackgroundRect(0, 0, sz.cx, sz.cy, FALSE, &state);
        pDC = NULL;
        return;
    }
    pDC->SetBkMode(TRANSPARENT);
    // A run draws its glyphs where single calls would only while positions are pixels from the
    // left and the top.
    bRuns = pDC->GetMapMode() == MM_TEXT && pDC->GetTextAlign() == (TA_LEFT | TA_TOP | TA_NOUPDATECP);
    nRunFontLines = -1;
    arFigures.RemoveAll();
    dm.ClearRectSense();
    if (bHasFocus && wndText.m_hWnd)
        wndText.HideCaret();
    nCurY = 0;
    CGdiObject* pOldFont = pDC->SelectStockObject(SYSTEM_FONT);
    pDCFont = NULL;
    int nParags = dm.GetParagInfoCount();
    for (int k = 0; k < nParags; k++) {
        piCur = dm.GetParagInfo(k);
        pchText = dm.GetParagText(piCur.nParagNo);
        if (!pchText)
            pchText = pSource->GetParagraph(piCur.nParagNo);
        if (!pchText)
            pchText = "";
        fsm.SetCurPtr(pchText);
        DrawParag();
        int nSpace = state.GetParagraphSpace();
        if (k + 1 < nParags && nSpace > 0 && nCurY > 0) {
            FillBackgroundRect(0, nCurY, sz.cx, nCurY + nSpace, FALSE, &state);
            nCurY += nSpace;
        }
    }
    if (nCurY < sz.cy)
        FillBackgroundRect(0, nCurY, sz.cx, sz.cy, FALSE, &state);
    FlushRun();
    DrawFigures();
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    if (bHasFocus && bCaretEnabled && wndText.m_hWnd)
        wndText.ShowCaret();
    pDC = NULL;
}

void CCView::DrawParag()
{
    CCVState st(&info, state);
    for (;;) {
        const char* pRaw = fsm.NextToken(&tkCur);
        if (tkCur.chSymbol != 0 && (tkCur.nGroup == 0 || tkCur.nGroup == 1)) {
            ApplyFormatCode(&st, 1, 1);
            continue;
        }
        if (tkCur.chSymbol == 0 && tkCur.nGroup == 0 && !IsEndToken(pRaw))
            continue;
        fsm.UngetToken();
        break;
    }
    DrawParagLines(piCur.nParagNo, &st);
}

void CCView::SelectCurFont(CCVState* pState)
{
    // Each paragraph starts by selecting its font: most often the one the DC holds already.
    CFont* pFont = pState->GetCurFont().pFont;
    if (pFont && pFont != pDCFont) {
        FlushRun();
        pDC->SelectObject(pFont);
        pDCFont = pFont;
        nRunFontLines = -1;
    }
}

void CCView::SetPenY(CCVState* pState)
{
    ptPen.y = nCurY + liCur.nAscent - pState->GetCurFont().nAscent + nTextOffsetY;
}

void CCView::DrawParagLines(int nParag, CCVState* pState)
{
    CPen* pOldPen = NULL;
    if (pState->GetUnderline()) {
        CCVPen pen = pState->GetUnderlinePen();
        pUnderlinePen = new CPen(pen.nStyle, pen.nWidth, pen.clr);
        pOldPen = pDC->SelectObject(pUnderlinePen);
    }
    nLineStartX = pState->GetParagLanguage() == 2
                      ? pState->GetLeftMargin()
                      : pState->GetViewSize().cx - pState->GetRightMargin();
    nColorMode = 0;
    bLinkOpen = FALSE;
    nDrawHemistich = 0;
    pState->ActivateFont();
    SelectCurFont(pState);
    // Lines above the first visible one are read without painting, so that the format state
    // reaches the first visible line as it would by reading.
    // The cache holds the lines in the text's order; the characters of the lines before count
    // a line's first character in the paragraph.
    int nFirstCh = 0;
    for (int i = dm.FirstLineOf(nParag); i <= nBottomLine && i < dm.GetLineCount(); i++) {
        if (dm.GetLineInfo(i).nParagNo != nParag)
            break;
        liCur = dm.GetLineInfo(i);
        nLineFirstCh = nFirstCh;
        nFirstCh += liCur.nCharCount;
        BOOL bVisible = i >= nTopLine;
        DrawLine(pState, bVisible);
        if (bVisible)
            nCurY += liCur.nHeight;
    }
    liCur.pCharInfo = NULL;
    if (pUnderlinePen) {
        pDC->SelectObject(pOldPen);
        delete pUnderlinePen;
        pUnderlinePen = NULL;
    }
    stState.RemoveAll();
}

void CCView::AddLinkRect(int nEndX)
{
    CRect rc(nLinkStartX, nCurY, nEndX, nCurY + liCur.nHeight);
    rc.NormalizeRect();
    dm.AddRectSense(CCRectSense(SENSE_LINK, rc, nLinkId));
}

void CCView::DrawLine(CCVState* pState, BOOL bVisible)
{
    BOOL bEnglish = pState->GetParagLanguage() == 2;
    const CCCharInfo* ci = liCur.pCharInfo;
    int cx = pState->GetViewSize().cx;
    // A shaped view starts each line where the shape's row begins (English) or ends.
    nShapeOffset = 0;
    if (pShapeRgn) {
        int nFirst = 0, nLast = 0;
        pShapeRgn->GetRowSpan(nCurY - liCur.nHeight / 2 + pState->GetTopMargin(), &nFirst, &nLast);
        nShapeOffset = bEnglish ? nFirst : std::max(0, cx - nLast - ci[0].nX);
    }
    ptPen.x = nLineStartX;
    SetPenY(pState);
    const CCFontInfo& fi = pState->GetCurFont();
    if (bEnglish)
        nLineEndX = nLineStartX + ci[0].nX + fi.nOverhangB;
    else
        nLineEndX = nLineStartX - ci[0].nX - fi.nOverhangA;
    // The row's background is laid once; a glyph's cell is filled again only where it differs
    // (selection, highlight, a plain run over a background image).
    if (bVisible)
        FillBackgroundRect(0, nCurY, cx, nCurY + liCur.nHeight, IsActiveParag(TRUE), pState);
    if (pState->GetFontType() == 1) {
        bLinkOpen = TRUE;
        nLinkStartX = nLineEndX;
    }
    // The selection met on this line, as a range of the paragraph's character numbers.
    nSelFrom = nSelTo = 0;
    if (posSelStart.IsValid() && posSelEnd.IsValid()) {
        int nParag = liCur.nParagNo;
        nSelFrom = posSelStart.nParagNo < nParag    ? INT_MIN
                   : posSelStart.nParagNo == nParag ? posSelStart.nAbsChNo
                                                    : INT_MAX;
        nSelTo = posSelEnd.nParagNo > nParag    ? INT_MAX
                 : posSelEnd.nParagNo == nParag ? posSelEnd.nAbsChNo
                                                : INT_MIN;
    }
    bCharsReady = FALSE;
    int e = 0;
    while (fsm.GetCurPtr() - pchText < liCur.nEndOffset) {
        if (fsm.IsPlainCharNext()) {
            DrawPlainRun(pState, bVisible, &e);
            continue;
        }
        const char* pRaw = fsm.NextToken(&tkCur);
        if (IsEndToken(pRaw))
            break;
        if (tkCur.chSymbol == 0 && tkCur.nGroup == 0)
            continue;
        if (tkCur.chSymbol != 0 && tkCur.nGroup == 0) {
            bCharsReady = FALSE;
            ApplyFormatCode(pState, 1, 2);
            if (tkCur.chSymbol == 'G' || tkCur.chSymbol == 'T') {
                SetPenY(pState);
                nColorMode = 0;
            }
            continue;
        }
        if (tkCur.nGroup == 1)
            continue;
        if (e + 1 <= liCur.nCharCount && (ci[e + 1].bFlags & CHF_GAP))
            e++;
        // Any code but a character's may change what PrepareChars took from the state.
        if (tkCur.nId != 0 && tkCur.nId != TK_m && tkCur.nId != TK_p)
            bCharsReady = FALSE;
        switch (tkCur.nId) {
        case 0:
            DrawChar(pState, bVisible, &e, (BYTE)tkCur.nArg1);
            break;
        case TK_m:
            for (int n = tkCur.nArg2; n > 0 && e < liCur.nCharCount; n--)
                DrawChar(pState, bVisible, &e, (BYTE)tkCur.nArg1);
            break;
        case TK_p: {
            BYTE ch = (BYTE)tkCur.nArg1;
            int nAdv = Advance(pState->GetCurFont(), ch);
            int nDist = pState->GetFigureOrigin() ? tkCur.nArg2 - ci[e].nX : tkCur.nArg2;
            if (nAdv > 0 && nDist > 0)
                for (int n = nDist / nAdv; n > 0 && e < liCur.nCharCount; n--)
                    DrawChar(pState, bVisible, &e, ch);
            break;
        }
        case TK_j:
            e++;
            break;
        case TK_k:
            pState->SetFontType(1);
            pState->ActivateFont();
            SelectCurFont(pState);
            stState.Push(csCur);
            csCur.nCode = TK_k;
            stState[stState.GetSize() - 1].nCode = TK_k;
            SetPenY(pState);
            bLinkOpen = TRUE;
            nLinkStartX = nLineEndX;
            nLinkId = (tkCur.nArg2 << 16) | (tkCur.nArg1 & 0xFFFF);
            nColorMode = 0;
            break;
        case TK_i: case TK_Q: case TK_P: {
            CCCurState cs;
            cs.nCode = tkCur.nId;
            BOOL bOk = tkCur.nId == TK_i ? pState->SwitchFontColor(tkCur.nArg1, &cs)
                       : tkCur.nId == TK_Q ? pState->SwitchFontGroup(tkCur.nArg1, &cs)
                                           : pState->SwitchPalette(tkCur.nArg1, &cs);
            if (!bOk)
                break;
            stState.Push(cs);
            if (tkCur.nId != TK_P) {
                pState->ActivateFont();
                SelectCurFont(pState);
                SetPenY(pState);
            }
            nColorMode = 0;
            break;
        }
        case TK_f: case TK_d: case TK_e: case TK_h: case TK_g: {
            CCCurState cs;
            cs.nCode = tkCur.nId;
            int nWhich = tkCur.nId == TK_f ? 1 : tkCur.nId == TK_d ? 2 : tkCur.nId == TK_e ? 3
                         : tkCur.nId == TK_h ? 4 : 5;
            pState->SetColor((BYTE)tkCur.nArg1, (BYTE)tkCur.nArg2, (BYTE)tkCur.nArg3, nWhich, &cs);
            stState.Push(cs);
            nColorMode = 0;
            break;
        }
        case TK_J: case TK_Y: case TK_r: case TK_w: case TK_s: {
            CCCurState cs;
            cs.nCode = tkCur.nId;
            cs.nValue = pState->GetAlignment();
            stState.Push(cs);
            pState->SetAlignment(tkCur.nId == TK_J ? 1 : tkCur.nId == TK_Y ? 2
                                 : tkCur.nId == TK_r ? 0 : 3);
            if (tkCur.nId == TK_s)
                nDrawHemistich = 0;
            break;
        }
        case TK_z:
            if (nDrawHemistich % 2 == 0)
                e++;   // the split between the two hemistichs of a row
            nDrawHemistich++;
            break;
        case TK_E: {
            if (stState.IsEmpty())
                break;
            CCCurState cs = stState.Pop();
            if (IsRunCode(cs.nCode) || cs.nCode == TK_s) {
                pState->SetAlignment(cs.nValue);
            } else if (cs.nCode == TK_f || cs.nCode == TK_d || cs.nCode == TK_e
                       || cs.nCode == TK_h || cs.nCode == TK_g || cs.nCode == TK_P) {
                pState->RestorePalette(&cs);
                nColorMode = 0;
            } else if (cs.nCode == TK_Q || cs.nCode == TK_i) {
                if (cs.nCode == TK_Q)
                    pState->RestoreFonts(&cs);
                else
                    pState->RestoreCurState(&cs);
                pState->ActivateFont();
                SelectCurFont(pState);
                SetPenY(pState);
                nColorMode = 0;
            } else if (cs.nCode == TK_k) {
                pState->SetFontType(0);
                pState->ActivateFont();
                SelectCurFont(pState);
                SetPenY(pState);
                if (bVisible && bLinkOpen)
                    AddLinkRect(nLineEndX);
                bLinkOpen = FALSE;
                nColorMode = 0;
            }
            break;
        }
        case TK_b: case TK_c: case TK_l: case TK_a: case TK_X: case TK_B: case TK_W:
            if (bVisible)
                AddFigure(pState, CPoint(nLineStartX, GetParagOffsetY(liCur.nParagNo)));
            break;
        default:
            break;
        }
    }
    // A link that wraps gets one rectangle per line.
    if (bVisible && bLinkOpen)
        AddLinkRect(nLineEndX);
}

BOOL CCView::IsActiveParag(BOOL bStrict) const
{
    if (!state.GetHilitCurParag())
        return !bStrict;
    return pSource && cvCaret.nParagNo == piCur.nParagNo;
}

BOOL CCView::IsInPlainRun() const
{
    for (int i = 0; i < stState.GetSize(); i++)
        if (stState[i].nCode == TK_i || stState[i].nCode == TK_P)
            return TRUE;
    return FALSE;
}

void CCView::FillBackgroundRect(int l, int t, int r, int b, BOOL bActive, CCVState* pState)
{
    if (l >= r || t >= b || !pDC)
        return;
    FlushRun();
    if (!pBackImage || (bBackPlainCurParag && bActive) || (bBackPlainCodes && IsInPlainRun())) {
        FillRectWithColor(pDC, CCRect(l, t, r, b), pState->GetColor(bActive ? 1 : 4));
        return;
    }
    pBackImage->Draw(pDC->GetSafeHdc(), (short)l, (short)t, (short)(r - l), (short)(b - t),
                     (short)(l + ptBackImage.x), (short)(t + ptBackImage.y + pState->GetTopMargin()),
                     SRCCOPY, 0);
}

void CCView::SelectTextColor(CCVState* pState, BOOL bSelected, BOOL bNonSpacing)
{
    int nMode, nRole;
    if (bSelected) {
        // A selected mark has a colour of its own, so a mode of its own too.
        nMode = bNonSpacing ? 5 : 3;
        nRole = bNonSpacing ? 10 : IsActiveParag(FALSE) ? 2 : 5;
    } else if (bNonSpacing) {
        nMode = 6;
        nRole = 11;
    } else if (pState->GetFontType() != 1) {
        nMode = 1;
        nRole = IsActiveParag(FALSE) ? 3 : 6;
    } else {
        nMode = 4;
        nRole = nLinkId == nCurSense ? 0 : 8;
    }
    if (nMode != nColorMode) {
        FlushRun();
        pDC->SetTextColor(pState->GetColor(nRole));
        nColorMode = nMode;
    }
}

// What a character's drawing reads from the state; it stays as it is until the next code.
void CCView::PrepareChars(CCVState* pState)
{
    fiCur = pState->GetCurFont();
    pDrawClasses = CharClasses(fiCur.nFont, FontLang(pState));
    bDrawEnglish = pState->GetParagLanguage() == 2;
    bDrawKashida = pState->GetAlignment() == 3 && !bDrawEnglish;
    bPlainBack = !pUnderlinePen && !(pBackImage && bBackPlainCodes);
    nPlainColorMode = pState->GetFontType() != 1 ? 1 : 4;
    GlyphPlace& gp = gpCur;
    gp.pCharInfo = liCur.pCharInfo;
    gp.bEnglish = bDrawEnglish;
    gp.nBaseX = bDrawEnglish ? nLineStartX + nShapeOffset : nLineStartX - nShapeOffset;
    gp.nOverhangA = fiCur.nOverhangA;
    gp.nOverhangB = fiCur.nOverhangB;
    gp.nLimitX = bDrawEnglish ? pState->GetViewSize().cx - pState->GetRightMargin()
                              : pState->GetLeftMargin();
    gp.anMarkWidth[0] = pMark1Image ? pMark1Image->GetWidth() : 0;
    gp.anMarkWidth[1] = pMark16Image ? pMark16Image->GetWidth() : 0;
    gp.anMarkWidth[2] = pMark2Image ? pMark2Image->GetWidth() : 0;
    bCharsReady = TRUE;
}

// A mark over the previous glyph in the font PrepareChars took.
inline BOOL CCView::IsNonSpacing(BYTE ch) const
{
    return (pDrawClasses[ch] & CCFontManager::kNonSpacing) != 0;
}

template <bool bLeftToRight>
inline BOOL CCView::GlyphPlace::AtIn(int i, BYTE bNext, int* pX, int* pEnd) const
{
    const CCCharInfo* ci = pCharInfo;
    if (bLeftToRight) {
        int x = nBaseX + ci[i].nX - nOverhangA;
        *pEnd = nBaseX + ci[i + 1].nX + nOverhangB;
        *pX = x;
        return x <= nLimitX;
    }
    *pEnd = nBaseX - ci[i + 1].nX - nOverhangA;
    int x = *pEnd + (ci[i].nStretch > 0 ? ci[i].nStretch : 0);
    // The mark images of the next character stand between this glyph and that one.
    if (bNext & (CHF_MARK1 | CHF_MARK16 | CHF_MARK2))
        x += ((bNext & CHF_MARK1) ? anMarkWidth[0] : 0) + ((bNext & CHF_MARK16) ? anMarkWidth[1] : 0)
             + ((bNext & CHF_MARK2) ? anMarkWidth[2] : 0);
    *pX = x;
    return x + nOverhangA >= nLimitX;
}

inline BOOL CCView::GlyphPlace::At(int i, int* pX, int* pEnd) const
{
    BYTE bNext = pCharInfo[i + 1].bFlags;
    return bEnglish ? AtIn<true>(i, bNext, pX, pEnd) : AtIn<false>(i, bNext, pX, pEnd);
}

void CCView::DrawChar(CCVState* pState, BOOL bVisible, int* pIdx, BYTE ch)
{
    if (!bCharsReady)
        PrepareChars(pState);
    BOOL bNonSpacing = ch != 0 && IsNonSpacing(ch);
    int nIdx = bNonSpacing ? (*pIdx > 0 ? *pIdx - 1 : 0) : *pIdx;
    if (nIdx >= liCur.nCharCount) {
        if (!bNonSpacing)
            (*pIdx)++;
        return;
    }
    if (ch == 0)
        return;
    int nAbs = nLineFirstCh + nIdx;
    BOOL bSelected = nAbs >= nSelFrom && nAbs < nSelTo;
    CCColor clrHilit;
    BOOL bHilit = FALSE;
    int nMark16 = 0, nMark2 = 0;
    BYTE bFlags = liCur.pCharInfo[nIdx].bFlags;
    if (!bNonSpacing && (dm.GetHilits().GetSize() > 0 || (bFlags & (CHF_MARK16 | CHF_MARK2)))) {
        CCVPos pos(liCur.nParagNo, liCur.nLineNo, nIdx, nAbs);
        // Where two or more highlights meet, the library's default colour shows.
        CCColor aclr[2];
        int nHilits = dm.GetHilits().GetSize() > 0 ? dm.GetHilitColorsAt(pos, aclr, 2) : 0;
        bHilit = nHilits > 0;
        clrHilit = nHilits > 1 ? clrWhite : aclr[0];
        int i;
        if ((bFlags & CHF_MARK16) && (i = dm.FindMark16(pos)) >= 0)
            nMark16 = dm.GetMarks(ANN_MARK16)[i].nId;
        if ((bFlags & CHF_MARK2) && (i = dm.FindMark2(pos)) >= 0)
            nMark2 = dm.GetMarks(ANN_MARK2)[i].nId;
    }
    // A plain glyph keeps the colour mode the last one set.
    if (bSelected || bNonSpacing || nColorMode != nPlainColorMode)
        SelectTextColor(pState, bSelected, bNonSpacing);
    if (bNonSpacing) {
        if (bVisible)
            DrawErab(pState, ch);
        return;
    }
    chLastBase = ch;
    nLastBaseFont = fiCur.nFont;
    int nX = 0, nEnd = 0;   // a POINT's members are LONG, not int, on Windows
    BOOL bInside = gpCur.At(nIdx, &nX, &nEnd);
    ptPen.x = nX;
    if (bInside && bVisible) {
        if (bSelected || bHilit || !bPlainBack)
            DrawCharBack(pState, bSelected, bHilit, clrHilit, nEnd);
        if (bFlags & (CHF_MARK1 | CHF_MARK16 | CHF_MARK2))
            DrawMarks(pState, nIdx, bFlags, nMark16, nMark2);
        DrawGlyph(nIdx, ch);
        nLineEndX = nEnd;
    }
    (*pIdx)++;
}

// A glyph into the run's buffers at n, then its stretch pixels as kashida, one a pixel to its
// left; returns the run's new length. The places go in as steps from the glyph before, whose x
// *pxLast holds (0 for the first, whose step is then its x). nBack is the kashida's step, -1,
// taken from a field: a loop that stores only constants is made into calls of memset, which
// cost more than the loop at the few pixels a glyph stretches.
static inline int PutGlyph(char* pch, int* pnStep, int n, int* pxLast, int x, BYTE ch,
                           int nStretch, int nBack)
{
    pch[n] = (char)ch;
    pnStep[n++] = x - *pxLast;
    for (int k = 1; k <= nStretch; k++, n++) {
        pch[n] = (char)176;
        pnStep[n] = nBack;
    }
    *pxLast = x - nStretch;
    return n;
}

// At most nSteps glyphs from the run's place while each is the common kind: no mark image
// before it or the next one, no gap after it, not a mark over the previous glyph, and room in
// the run for it and its kashida. Stops at the first that is not. Only what the next glyph
// needs is kept in the loop; the pen and the last glyph are taken after it.
template <bool bLeftToRight, bool bKashida>
inline void CCView::GlyphPlace::TakeCommon(Run* pRun, int nSteps, const BYTE* pClasses, char* pch,
                                           int* pnStep, int nRoom) const
{
    const BYTE byMarks = CHF_MARK1 | CHF_MARK16 | CHF_MARK2;
    const CCCharInfo* const ci = pCharInfo;
    const char* const pFirst = pRun->p;
    int e = pRun->e;
    if (nSteps <= 0 || (ci[e].bFlags & byMarks))
        return;
    const char* p = pFirst;
    const char* const pLast = p + nSteps;
    int n = pRun->n, nEndX = pRun->nEndX, xLast = pRun->xLast;
    for (; p < pLast; p++, e++) {
        BYTE ch = (BYTE)*p;
        if ((ci[e + 1].bFlags & (byMarks | CHF_GAP)) | (pClasses[ch] & CCFontManager::kNonSpacing))
            break;
        int x, nEnd;
        if (AtIn<bLeftToRight>(e, 0, &x, &nEnd)) {
            int nStretch = bKashida && ci[e].nStretch > 0 ? ci[e].nStretch : 0;
            if (n + nStretch >= nRoom)
                break;
            n = PutGlyph(pch, pnStep, n, &xLast, x, ch, nStretch, nKashidaStep);
            nEndX = nEnd;
        }
    }
    if (p > pFirst) {
        int nEnd;
        AtIn<bLeftToRight>(e - 1, 0, &pRun->x, &nEnd);
        pRun->chBase = (BYTE)p[-1];
    }
    pRun->p = p;
    pRun->e = e;
    pRun->n = n;
    pRun->nEndX = nEndX;
    pRun->xLast = xLast;
}

// The plain characters that come next on the line, up to a code, an escape or the line's end:
// what the loop of DrawLine and DrawChar do for each, with the state read once. A mark, a
// selected, highlighted or marked character, a gap, or a colour to set again goes to DrawChar.
// A visible glyph with nothing behind it goes straight into the run. The pen, the line's end
// and the run's length are held in locals whose address nothing takes, so that they stay in
// registers; they are handed back before anything else draws and taken up again after.
void CCView::DrawPlainRun(CCVState* pState, BOOL bVisible, int* pIdx)
{
    if (!bCharsReady)
        PrepareChars(pState);
    const CCCharInfo* const ci = liCur.pCharInfo;
    const int nCount = liCur.nCharCount;
    const char* const pEnd = pchText + liCur.nEndOffset;
    const BOOL bHilits = dm.GetHilits().GetSize() > 0;
    const BYTE byMarks = CHF_MARK1 | CHF_MARK16 | CHF_MARK2;
    // The line's selection in entries of the line.
    const long long nLo = (long long)nSelFrom - nLineFirstCh, nHi = (long long)nSelTo - nLineFirstCh;
    const GlyphPlace gp = gpCur;
    const BOOL bDirect = bRuns && bPlainBack, bKashida = bDrawKashida;
    const int y = ptPen.y, nFont = fiCur.nFont;
    const char* p = fsm.GetCurPtr();
    const char* const pStart = p;
    // The run ends at the first code or escape, or at the line's end.
    const char* pStop = pEnd;
    if (p < pEnd) {
        if (const void* pCode = memchr(p, '\\', pEnd - p))
            pStop = (const char*)pCode;
        if (const void* pZero = memchr(p, 0, pStop - p))
            pStop = (const char*)pZero;
    } else {
        pStop = p;
    }
    // Glyphs that go straight into the run by the common way (below).
    const BOOL bFast = bDirect && bVisible;
    const BYTE* const pClasses = pDrawClasses;
    int e = *pIdx;
    BYTE ch = 0;
    BYTE chBase = 0;   // the last plain glyph met since the members were written
    for (;;) {
        // A run left at another height is drawn first: nothing drawn between tells the two apart.
        int x = ptPen.x, nEndX = nLineEndX;
        if (nRunLen > 0 && nRunY != y)
            FlushRun();
        nRunY = y;
        int n = nRunLen, xLast = nRunLastX;
        char* const pch = achRun.data();
        int* const pnStep = anRunX.data();
        // Glyphs the buffers take: the last step needs a slot of its own.
        const int nRoom = (int)anRunX.size() - 1;
        // Entries below eFast are neither highlighted nor selected and the colour is set.
        // Entries only grow: the selection's start ends the plain ones ahead, its end the ones
        // inside it.
        int eFast;
        if (bHilits || nColorMode != nPlainColorMode || (nLo <= e && e < nHi))
            eFast = INT_MIN;
        else if (nLo > e && nLo < nHi && nLo < nCount)
            eFast = (int)nLo;
        else
            eFast = nCount;
        enum { kEnd, kChar, kGlyph } next = kEnd;
        int nEnd = 0;
        while (p < pStop) {
            // The common glyph: below eFast, no mark image before it or the next one, no gap
            // after it, not a mark over the previous glyph, and room in the run. Whatever is
            // not goes one character at a time below, as does a run drawn otherwise.
            if (bFast) {
                GlyphPlace::Run run = {p, e, n, x, nEndX, xLast, chBase};
                int nSteps = eFast > e ? (int)std::min<ptrdiff_t>(pStop - p, eFast - e) : 0;
                if (gp.bEnglish)
                    gp.TakeCommon<true, false>(&run, nSteps, pClasses, pch, pnStep, nRoom);
                else if (bKashida)
                    gp.TakeCommon<false, true>(&run, nSteps, pClasses, pch, pnStep, nRoom);
                else
                    gp.TakeCommon<false, false>(&run, nSteps, pClasses, pch, pnStep, nRoom);
                p = run.p;
                e = run.e;
                n = run.n;
                x = run.x;
                nEndX = run.nEndX;
                xLast = run.xLast;
                chBase = run.chBase;
                if (p >= pStop)
                    break;
            }
            ch = (BYTE)*p++;
            if (e + 1 <= nCount && (ci[e + 1].bFlags & CHF_GAP))
                e++;
            if (e >= eFast || (ci[e].bFlags & byMarks) || IsNonSpacing(ch)) {
                next = kChar;
                break;
            }
            chBase = ch;
            if (gp.At(e, &x, &nEnd) && bVisible) {
                int nStretch = bKashida && ci[e].nStretch > 0 ? ci[e].nStretch : 0;
                if (!bDirect || n + 1 + nStretch > nRoom) {
                    next = kGlyph;
                    break;
                }
                n = PutGlyph(pch, pnStep, n, &xLast, x, ch, nStretch, gp.nKashidaStep);
                nEndX = nEnd;
            }
            e++;
        }
        ptPen.x = x;
        nLineEndX = nEndX;
        nRunLen = n;
        nRunLastX = xLast;
        if (chBase) {
            chLastBase = chBase;
            nLastBaseFont = nFont;
            chBase = 0;
        }
        if (next == kEnd)
            break;
        if (next == kChar) {
            int i = e;
            DrawChar(pState, bVisible, &i, ch);
            e = i;
        } else {
            if (!bPlainBack)
                DrawCharBack(pState, FALSE, FALSE, CCColor(), nEnd);
            DrawGlyph(e, ch);
            nLineEndX = nEnd;
            e++;
        }
    }
    *pIdx = e;
    // The tokenizer and the token stand after the last character, as if each had been read.
    if (p > pStart) {
        fsm.SetCurPtr(p - 1);
        fsm.NextPlainChar(&ch);
        tkCur = CCFSMToken();
        tkCur.nArg1 = ch;
        tkCur.nGroup = 2;
    }
}

void CCView::DrawMarks(CCVState* pState, int nIdx, BYTE bFlags, int nMark16, int nMark2)
{
    // The mark images stand in the room the layout reserved before the character:
    // left of the glyph in English, right of the previous glyph's far edge otherwise.
    CCImage* apImage[3] = {pMark1Image, pMark16Image, pMark2Image};
    const BYTE abyFlag[3] = {CHF_MARK1, CHF_MARK16, CHF_MARK2};
    const int anKind[3] = {SENSE_NONE, SENSE_MARK16, SENSE_MARK2};
    const int anId[3] = {0, nMark16, nMark2};
    int nWidth = 0;
    for (int k = 0; k < 3; k++)
        if ((bFlags & abyFlag[k]) && apImage[k])
            nWidth += apImage[k]->GetWidth();
    int x = pState->GetParagLanguage() == 2
                ? nLineStartX + liCur.pCharInfo[nIdx].nX + nShapeOffset - nWidth
                : nLineEndX;
    for (int k = 0; k < 3; k++)
        if ((bFlags & abyFlag[k]) && apImage[k])
            DrawMarkImage(apImage[k], anKind[k], anId[k], &x);
}

void CCView::DrawMarkImage(CCImage* pImage, int nKind, int nId, int* pX)
{
    int cx = pImage->GetWidth(), cy = pImage->GetHeight();
    int y = nCurY + (liCur.nHeight - cy) / 2;
    FlushRun();
    pImage->Draw(pDC->GetSafeHdc(), (short)*pX, (short)y, 0, 0, 0, 0, SRCCOPY, 0);
    if (nKind != SENSE_NONE)
        dm.AddRectSense(CCRectSense(nKind, CRect(*pX, y, *pX + cx, y + cy), nId));
    *pX += cx;
}

void CCView::DrawCharBack(CCVState* pState, BOOL bSelected, BOOL bHilit, CCColor clrHilit, int nEnd)
{
    // Called only where something stands behind the glyph: a plain one on the row's own
    // background has nothing (bPlainBack).
    int l = nLineEndX, r = nEnd;
    if (l > r)
        std::swap(l, r);
    int t = nCurY, b = nCurY + liCur.nHeight;
    if (bSelected || bHilit || pUnderlinePen)
        FlushRun();
    if (bSelected)
        FillRectWithColor(pDC, CCRect(l, t, r, b), pState->GetColor(9));
    else if (bHilit)
        FillRectWithColor(pDC, CCRect(l, t, r, b), clrHilit);
    else if (pBackImage && bBackPlainCodes && IsInPlainRun())
        FillBackgroundRect(l, t, r, b, IsActiveParag(TRUE), pState);
    if (pUnderlinePen) {
        pDC->MoveTo(l, nCurY + liCur.nAscent);
        pDC->LineTo(r, nCurY + liCur.nAscent);
    }
}

inline void CCView::DrawGlyph(int nIdx, BYTE ch)
{
    // Justified right-to-left lines show their stretch pixels as kashida after the glyph, one a
    // pixel: in a run they join the glyph's call, which paints such copies as one.
    int nStretch = bDrawKashida ? std::max<int>(liCur.pCharInfo[nIdx].nStretch, 0) : 0;
    if (!bRuns) {
        RunGlyph(ptPen.x, ptPen.y, ch);
        for (int k = 1; k <= nStretch; k++)
            RunGlyph(ptPen.x - k, ptPen.y, 176);
        return;
    }
    if (nRunLen > 0 && ptPen.y != nRunY)
        FlushRun();
    RunRoom(1 + nStretch);
    nRunLen = PutGlyph(achRun.data(), anRunX.data(), nRunLen, &nRunLastX, ptPen.x, ch, nStretch,
                       gpCur.nKashidaStep);
    nRunY = ptPen.y;
}

void CCView::DrawErab(CCVState* pState, BYTE ch)
{
    int x = ptPen.x, y = ptPen.y;
    if (pFontManager && pFontManager->IsErabGlyph(ch, fiCur.nFont)) {
        int dx = 0, dy = 0, nClass = 0, bx = 0, by = 0;
        pFontManager->GetErabPlacement(fiCur.nFont, nLastBaseFont, ch, chLastBase, &dx, &dy,
                                       &nClass, &bx, &by);
        x = ptPen.x + bx - dx / 2;
        if (nClass == 1 || nClass == 3)
            y = ptPen.y + fiCur.nAscent - by - dy;
        else if (nClass == 2 || nClass == 4)
            y = ptPen.y + fiCur.nAscent + by;
    }
    RunGlyph(x, y, ch);
}

inline void CCView::RunGlyph(int x, int y, BYTE ch)
{
    if (nRunLen > 0 && y != nRunY)
        FlushRun();
    RunRoom(1);
    achRun[nRunLen] = (char)ch;
    anRunX[nRunLen++] = x - nRunLastX;
    nRunLastX = x;
    nRunY = y;
    if (!bRuns)
        FlushRun();
}

// Room in the run's buffers for n more glyphs and the last step.
void CCView::RunRoom(int n)
{
    size_t nNeed = (size_t)nRunLen + (size_t)n + 1;
    if (nNeed <= anRunX.size())
        return;
    size_t nSize = std::max(nNeed, std::max<size_t>(2 * anRunX.size(), 256));
    achRun.resize(nSize);
    anRunX.resize(nSize);
}

void CCView::FlushRun()
{
    int n = nRunLen;
    if (n == 0 || !pDC)
        return;
    // A font's own underline or strike-out line runs under each glyph's advance alone.
    if (n > 1 && nRunFontLines < 0) {
        TEXTMETRIC tm;
        nRunFontLines = !pDC->GetTextMetrics(&tm) || tm.tmUnderlined || tm.tmStruckOut;
    }
    if (n > 1 && nRunFontLines) {
        int x = 0;
        for (int i = 0; i < n; i++) {
            x += anRunX[i];
            pDC->TextOut(x, nRunY, &achRun[i], 1);
        }
    } else {
        // The steps are the run's places already; the last one moves nothing.
        anRunX[n] = 0;
        pDC->ExtTextOut(anRunX[0], nRunY, 0, NULL, achRun.data(), (UINT)n, anRunX.data() + 1);
    }
    nRunLen = 0;
    nRunLastX = 0;
}

// ---- inline figures ------------------------------------------------------------------------------

void CCView::AddFigure(CCVState* pState, CPoint ptBase)
{
    CCFigureInfo fi = {};
    fi.nLanguage = pState->GetParagLanguage();
    int nSign = fi.nLanguage == 2 ? 1 : -1;
    CPoint ptOrigin = pState->GetFigureOrigin() ? ptBase : ptPen;
    fi.clrPalette7 = pState->GetColor(7);
    fi.clrFigure = fi.clrPalette7;
    CCVPen pen = pState->GetFigurePen();
    fi.nPenWidth = pen.nWidth;
    fi.nPenStyle = pen.nStyle;
    fi.ptStart = CPoint(ptOrigin.x + nSign * (short)tkCur.nArg1, ptOrigin.y + (short)tkCur.nArg2);
    switch (tkCur.nId) {
    case TK_b: case TK_c:
        fi.nKind = tkCur.nId == TK_b ? 2 : 3;
        fi.nWidth = (short)tkCur.nArg3;
        fi.nHeight = (short)tkCur.nArg4;
        break;
    case TK_l:
        fi.nKind = 7;
        fi.ptEnd = CPoint(ptOrigin.x + nSign * (short)tkCur.nArg3, ptOrigin.y + (short)tkCur.nArg4);
        break;
    case TK_a:
        fi.nKind = 0;
        fi.nArcArg1 = tkCur.nArg3;
        fi.nArcArg2 = tkCur.nArg4;
        fi.nArcArg3 = tkCur.nArg5;
        break;
    case TK_X:
        fi.nKind = 4;
        fi.clrFigure = CCColor((BYTE)tkCur.nArg3, (BYTE)tkCur.nArg4, (BYTE)tkCur.nArg5);
        fi.nFillValue = tkCur.nArg6;
        break;
    case TK_B:
        fi.nKind = 1;
        fi.nBitmap = tkCur.nArg3;
        break;
    case TK_W:
        fi.nKind = 6;
        fi.nId = tkCur.nArg3;
        fi.nIcon = tkCur.nArg4;
        break;
    default:
        return;
    }
    arFigures.Add(fi);
}

// The rectangle an image figure covers: right to left paragraphs mirror it about its point.
static CRect FigureImageRect(const CCFigureInfo& fi, CCImage* pImage)
{
    int cx = pImage->GetWidth(), cy = pImage->GetHeight();
    int x = fi.nLanguage == 2 ? fi.ptStart.x : fi.ptStart.x - cx;
    return CRect(x, fi.ptStart.y, x + cx, fi.ptStart.y + cy);
}

void CCView::DrawFigures()
{
    for (int i = 0; i < arFigures.GetSize(); i++) {
        const CCFigureInfo& fi = arFigures[i];
        int x = fi.ptStart.x, y = fi.ptStart.y;
        int x2 = fi.nLanguage == 2 ? x + fi.nWidth : x - fi.nWidth;
        CRect rc(std::min(x, x2), y, std::max(x, x2), y + fi.nHeight);
        switch (fi.nKind) {
        case 2: case 3: case 7: {
            CPen pen(fi.nPenStyle, 1, fi.clrFigure);
            CPen* pOldPen = pDC->SelectObject(&pen);
            CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
            if (fi.nKind == 2) {
                for (int w = 0; w < std::max(fi.nPenWidth, 1) && rc.Width() > 0 && rc.Height() > 0; w++) {
                    pDC->Rectangle(rc);
                    rc.DeflateRect(1, 1);
                }
            } else if (fi.nKind == 3) {
                CPen penWide(fi.nPenStyle, std::max(fi.nPenWidth, 1), fi.clrFigure);
                pDC->SelectObject(&penWide);
                pDC->Ellipse(rc);
                pDC->SelectObject(&pen);
            } else {
                CPen penWide(fi.nPenStyle, std::max(fi.nPenWidth, 1), fi.clrFigure);
                pDC->SelectObject(&penWide);
                pDC->MoveTo(fi.ptStart);
                pDC->LineTo(fi.ptEnd);
                pDC->SelectObject(&pen);
            }
            pDC->SelectObject(pOldBrush);
            pDC->SelectObject(pOldPen);
            break;
        }
        case 4: {
            // The area of one colour around the point takes the figure's colour.
            CBrush br(fi.clrFigure);
            CBrush* pOldBrush = pDC->SelectObject(&br);
            pDC->ExtFloodFill(x, y, pDC->GetPixel(x, y), FLOODFILLSURFACE);
            pDC->SelectObject(pOldBrush);
            break;
        }
        case 1: {
            CCImage* pImage = info.GetBitmap(fi.nBitmap);
            if (pImage) {
                CRect r = FigureImageRect(fi, pImage);
                pImage->Draw(pDC->GetSafeHdc(), (short)r.left, (short)r.top, 0, 0, 0, 0, SRCCOPY, 0);
            }
            break;
        }
        case 6: {
            BOOL bDown = bIconDown && nHitKind == SENSE_ICON && nHitSense == fi.nId;
            CCImage* pImage = info.GetIcon(fi.nIcon, bDown);
            if (pImage) {
                CRect r = FigureImageRect(fi, pImage);
                pImage->Draw(pDC->GetSafeHdc(), (short)r.left, (short)r.top, 0, 0, 0, 0, SRCCOPY, 0);
                dm.AddRectSense(CCRectSense(SENSE_ICON, r, fi.nId));
            }
            break;
        }
        default:
            // Arcs (code a) are kept with the page but have no drawing.
            break;
        }
    }
}

void CCView::DrawIconButton(int nId, BOOL bDown)
{
    if (!wndText.m_hWnd)
        return;
    for (int i = 0; i < arFigures.GetSize(); i++) {
        const CCFigureInfo& fi = arFigures[i];
        if (fi.nKind != 6 || fi.nId != nId)
            continue;
        CCImage* pImage = info.GetIcon(fi.nIcon, bDown);
        if (!pImage)
            return;
        CClientDC dc(&wndText);
        CRect r = FigureImageRect(fi, pImage);
        pImage->Draw(dc.GetSafeHdc(), (short)r.left, (short)r.top, 0, 0, 0, 0, SRCCOPY, 0);
        return;
    }
}

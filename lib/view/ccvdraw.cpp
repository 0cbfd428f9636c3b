// ccvdraw.cpp - the view's visible page: the laid-out lines drawn glyph by glyph on the inner
// window, right to left or left to right, with the palette's roles, selection and highlight
// backgrounds, underline, kashida in justified right-to-left lines, diacritics placed over
// their base glyphs, and the rectangles of links registered for the mouse.
#include "ccview.h"
#include "ccparag.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccutils.h"
#include <algorithm>

void CCView::OnPaint()
{
    Default();
    if (!pSource || !wndText.m_hWnd)
        return;
    CClientDC dc(&wndText);
    DrawPage(&dc);
    wndText.ValidateRect(NULL);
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
    arFigures.RemoveAll();
    dm.ClearRectSense();
    nCurY = 0;
    CGdiObject* pOldFont = pDC->SelectStockObject(SYSTEM_FONT);
    int nParags = dm.GetParagInfoCount();
    for (int k = 0; k < nParags; k++) {
        piCur = dm.GetParagInfo(k);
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
    if (pOldFont)
        pDC->SelectObject(pOldFont);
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
    if (pState->GetCurFont().pFont)
        pDC->SelectObject(pState->GetCurFont().pFont);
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
    for (int i = 0; i <= nBottomLine && i < dm.GetLineCount(); i++) {
        if (dm.GetLineInfo(i).nParagNo != nParag)
            continue;
        liCur = dm.GetLineInfo(i);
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
    nShapeOffset = 0;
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
    CCVPos first(liCur.nParagNo, liCur.nLineNo, 0);
    dm.LineToAbsPos(&first);
    nLineFirstCh = first.nAbsChNo;
    int e = 0;
    while (fsm.GetCurPtr() - pchText < liCur.nEndOffset) {
        const char* pRaw = fsm.NextToken(&tkCur);
        if (IsEndToken(pRaw))
            break;
        if (tkCur.chSymbol == 0 && tkCur.nGroup == 0)
            continue;
        if (tkCur.chSymbol != 0 && tkCur.nGroup == 0) {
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
        nMode = 3;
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
        pDC->SetTextColor(pState->GetColor(nRole));
        nColorMode = nMode;
    }
}

BOOL CCView::GetGlyphX(CCVState* pState, int i, int* pEnd)
{
    const CCCharInfo* ci = liCur.pCharInfo;
    const CCFontInfo& fi = fiCur;
    if (pState->GetParagLanguage() == 2) {
        ptPen.x = nLineStartX + ci[i].nX - fi.nOverhangA + nShapeOffset;
        *pEnd = nLineStartX + ci[i + 1].nX + fi.nOverhangB + nShapeOffset;
        return ptPen.x <= pState->GetViewSize().cx - pState->GetRightMargin();
    }
    *pEnd = nLineStartX - ci[i + 1].nX - fi.nOverhangA - nShapeOffset;
    int x = *pEnd + (ci[i].nStretch > 0 ? ci[i].nStretch : 0);
    // The mark images of the next character stand between this glyph and that one.
    if ((ci[i + 1].bFlags & CHF_MARK1) && pMark1Image)
        x += pMark1Image->GetWidth();
    if ((ci[i + 1].bFlags & CHF_MARK16) && pMark16Image)
        x += pMark16Image->GetWidth();
    if ((ci[i + 1].bFlags & CHF_MARK2) && pMark2Image)
        x += pMark2Image->GetWidth();
    ptPen.x = x;
    return x + fi.nOverhangA >= pState->GetLeftMargin();
}

void CCView::DrawChar(CCVState* pState, BOOL bVisible, int* pIdx, BYTE ch)
{
    fiCur = pState->GetCurFont();
    int nLang = FontLang(pState);
    BOOL bNonSpacing = ch != 0 && pFontManager
                       && pFontManager->IsNonSpacingCode(ch, fiCur.nFont, nLang);
    int nIdx = bNonSpacing ? (*pIdx > 0 ? *pIdx - 1 : 0) : *pIdx;
    if (nIdx >= liCur.nCharCount) {
        if (!bNonSpacing)
            (*pIdx)++;
        return;
    }
    if (ch == 0)
        return;
    CCVPos pos(liCur.nParagNo, liCur.nLineNo, nIdx, nLineFirstCh + nIdx);
    BOOL bSelected = posSelStart.IsValid() && posSelEnd.IsValid()
                     && CCVDataManager::IsInRange(pos, posSelStart, posSelEnd);
    CCColor clrHilit;
    BOOL bHilit = !bNonSpacing && dm.GetHilitColorAt(pos, &clrHilit);
    SelectTextColor(pState, bSelected, bNonSpacing);
    if (bNonSpacing) {
        if (bVisible)
            DrawErab(pState, ch);
        return;
    }
    chLastBase = ch;
    nLastBaseFont = fiCur.nFont;
    int nEnd = 0;
    if (GetGlyphX(pState, nIdx, &nEnd) && bVisible) {
        DrawCharBack(pState, bSelected, bHilit, clrHilit, nEnd);
        DrawGlyph(pState, nIdx, ch);
        nLineEndX = nEnd;
    }
    (*pIdx)++;
}

void CCView::DrawCharBack(CCVState* pState, BOOL bSelected, BOOL bHilit, CCColor clrHilit, int nEnd)
{
    int l = nLineEndX, r = nEnd;
    if (l > r)
        std::swap(l, r);
    int t = nCurY, b = nCurY + liCur.nHeight;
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

void CCView::DrawGlyph(CCVState* pState, int nIdx, BYTE ch)
{
    char chText = (char)ch;
    pDC->TextOut(ptPen.x, ptPen.y, &chText, 1);
    // Justified right-to-left lines show their stretch pixels as kashida after the glyph.
    int nStretch = liCur.pCharInfo[nIdx].nStretch;
    if (pState->GetAlignment() == 3 && pState->GetParagLanguage() != 2 && nStretch > 0) {
        char chKashida = (char)176;
        for (int k = 1; k <= nStretch; k++)
            pDC->TextOut(ptPen.x - k, ptPen.y, &chKashida, 1);
    }
}

void CCView::DrawErab(CCVState* pState, BYTE ch)
{
    char chText = (char)ch;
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
    pDC->TextOut(x, y, &chText, 1);
}

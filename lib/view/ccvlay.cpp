// ccvlay.cpp - the view's paragraph layout: format codes applied to a working state,
// characters placed with the fonts' widths, lines broken at spaces, aligned, justified and laid
// out as verse, and the visible page filled from a given line.
#include <crtdbg.h>
#include "ccview.h"
#include "ccparag.h"
#include "ccfntman.h"
#include "ccimage.h"
#include <algorithm>
#include <climits>

void CCView::ApplyFormatCode(CCVState* pState, int nMode, int nWhere)
{
    const CCFSMToken& t = tkCur;
    BOOL bActivated = FALSE;
    switch (t.chSymbol) {
    case 'L': pState->SetAlignment(1); break;
    case 'R': pState->SetAlignment(0); break;
    case 'C': pState->SetAlignment(2); break;
    case 'F': pState->SetAlignment(3); break;
    case 'M': pState->SetHorzMargins(t.nArg1, t.nArg2); break;
    case 'I': pState->SetIndent(t.nArg1); break;
    case 'D': pState->SetDynamicLineSpace(t.nArg1); break;
    case 'S': pState->SetStaticLineSpace(t.nArg1); break;
    case 'K': pState->EnableStaticLineSpace(t.nArg1 != 0); break;
    case 'A': pState->SetUnderline(t.nArg1 != 0); break;
    case 'O': pState->SetFigureOrigin(t.nArg1 != 0); break;
    case 't': pState->SetTabLength(t.nArg1); break;
    case 'N': pState->SetFigurePen(t.nArg1, t.nArg2); break;
    case 'y': pState->SetPoemColumns(t.nArg1); break;
    case 'G':
        if (nWhere == 1) {
            pState->SetLanguage(t.nArg1);
        } else {
            pState->SetCurLanguage(t.nArg1);
            pState->ActivateFont();
            bActivated = TRUE;
        }
        break;
    case 'T':
        pState->SetFontNumber(t.nArg1, 2, pState->GetCurLanguage());
        if (nWhere == 2) {
            pState->ActivateFont();
            bActivated = TRUE;
        }
        break;
    case 'H':
        pState->SetFontNumber(t.nArg1, 1, pState->GetCurLanguage());
        break;
    default:
        break;
    }
    if (bActivated && nMode == 1 && pDC && pState->GetCurFont().pFont) {
        FlushRun();
        pDC->SelectObject(pState->GetCurFont().pFont);
        // It keeps the remembered answer of the font before (nRunFontLines): the next font
        // selected by SelectCurFont is selected and asked again, whichever it is.
        pDCFont = NULL;
    }
}

void CCView::LayoutParagraph(int nParag)
{
    CCVState st(&info, state);
    piCur.Reset();
    piCur.nParagNo = nParag;
    const char* pRead = pSource->GetParagraph(nParag);
    dm.KeepParagText(nParag, pRead ? pRead : "");
    pchText = dm.GetParagText(nParag);
    fsm.SetCurPtr(pchText);
    // The codes that open a paragraph; the first character or other code starts its lines.
    for (;;) {
        const char* pRaw = fsm.NextToken(&tkCur);
        if (tkCur.chSymbol != 0 && (tkCur.nGroup == 0 || tkCur.nGroup == 1)) {
            ApplyFormatCode(&st, 0, 1);
            continue;
        }
        if (tkCur.chSymbol == 0 && tkCur.nGroup == 0 && !IsEndToken(pRaw))
            continue;   // an unknown code letter, reported by the scanner
        fsm.UngetToken();
        break;
    }
    LayoutLines(&st, nParag);
    piCur.nLeftMargin = st.GetLeftMargin();
    piCur.nRightMargin = st.GetRightMargin();
    piCur.nLanguage = st.GetParagLanguage();
}

void CCView::LayoutLines(CCVState* pState, int nParag)
{
    liCur.nParagNo = nParag;
    liCur.nLineNo = 0;
    pState->ActivateFont();
    bFontStateSaved = FALSE;
    nTextWidth = pState->GetViewSize().cx - pState->GetRightMargin() - pState->GetLeftMargin();
    psPoem.bPoem = FALSE;
    liCur.nTop = 0;
    nRepeatLeft = 0;
    stState.RemoveAll();
    // The paragraph's character numbers run on over its lines.
    nLineFirstCh = 0;
    int nStored = 0;
    BOOL bEnded = FALSE;
    while (!bEnded) {
        liCur.Clear();
        const char* pchBefore = fsm.GetCurPtr();
        BOOL bNoNewLine = TRUE;
        bEnded = LayoutParag(pState, &bNoNewLine);
        // A line that read nothing would come back for ever: the paragraph ends there.
        if (!bEnded && fsm.GetCurPtr() == pchBefore && nRepeatLeft == 0)
            bEnded = TRUE;
        if (liCur.nCharCount > 0 || !bNoNewLine || (bEnded && nStored == 0)) {
            int nHeight = pState->IsStaticLineSpace()
                              ? pState->GetStaticLineSpace()
                              : liCur.nAscent + liCur.nDescent + pState->GetDynamicLineSpace();
            // A line takes at least a pixel: lines of no height (no font, a line space of 0)
            // would never fill a page, and the whole document would be laid out for one.
            if (nHeight < 1)
                nHeight = 1;
            liCur.nHeight = nHeight;
            dm.AddLineInfo(&liCur);
            nLineFirstCh += liCur.nCharCount;
            nStored++;
            liCur.nLineNo++;
            piCur.nHeight += nHeight;
            liCur.nTop += nHeight;
        } else {
            delete[] liCur.pCharInfo;
        }
        liCur.pCharInfo = NULL;
        if (!bEnded) {
            pState->RestoreFontState(stState);
            bFontStateSaved = TRUE;
        }
    }
    stState.RemoveAll();
    arImageRects.RemoveAll();
}

void CCView::ResetCharInfo()
{
    // A line writes no entry past the one after its last character: those keep their reset.
    // Copied from a table of reset entries in one block, not an entry at a time.
    static const struct Table {
        CCCharInfo a[kMaxChars];
        Table()
        {
            for (CCCharInfo& ci : a)
                ci = CCCharInfo {0, 0, 0, ' ', -1, -1, -1};
        }
    } s_reset;
    memcpy(aCharInfo, s_reset.a, sizeof(CCCharInfo) * (size_t)nCharsDirty);
}

void CCView::GetLineStartX(CCVState* pState, int* pX)
{
    if (!psPoem.bPoem) {
        *pX = liCur.nLineNo == 0 ? pState->GetIndent() : 0;
        return;
    }
    int nW = nTextWidth, nC = psPoem.nColWidth;
    int n;
    if (psPoem.nColumns <= 1)
        n = psPoem.nHemistich % 2 == 0 ? (nW - nC) / 3 : 2 * (nW - nC) / 3;
    else
        n = (nW - 2 * nC) / 4;
    *pX = n > 0 ? n : 0;
}

void CCView::EndLineHere(CCVState* pState)
{
    aCharInfo[nLineIdx].nX = (short)nLineX;
    nLineCount = nLineIdx;
    pState->SaveFontState(stState);
    bFontStateSaved = TRUE;
    bLineEnded = TRUE;
}

void CCView::EndLineAtBreak()
{
    // The trailing space does not count in the line's width.
    aCharInfo[nBreakCount].nX = aCharInfo[nBreakCount - 1].nX;
    nLineCount = nBreakCount;
    fsm.SetCurPtr(pchBreak);
    nRepeatLeft = 0;
    bLineEnded = TRUE;
}

void CCView::BreakLineAtLimit(CCVState* pState)
{
    // The character table is full: end at the last space when there is one, else here.
    if (nBreakCount > 0) {
        EndLineAtBreak();
        return;
    }
    EndLineHere(pState);
}

BOOL CCView::LayoutParag(CCVState* pState, BOOL* pbNoNewLine)
{
    GetLineStartX(pState, &nLineX);
    ResetCharInfo();
    nLineIdx = 0;
    nLineCount = 0;
    nBreakCount = 0;
    pchBreak = NULL;
    nMaxAscent = nMaxDescent = 0;
    bEndAlign = TRUE;
    *pbNoNewLine = TRUE;
    bLineEnded = FALSE;
    bParagEnded = FALSE;

    // What a full table left of a repeat comes first, in the font it was started in: the line
    // takes that font's height even when the repeat fills it whole.
    if (nRepeatLeft > 0) {
        const CCFontInfo& fi = pState->GetCurFont();
        nMaxAscent = fi.nAscent;
        nMaxDescent = fi.nHeight - fi.nAscent;
    }
    while (nRepeatLeft > 0 && !bLineEnded) {
        if (nLineIdx >= kMaxChars - 2) {
            BreakLineAtLimit(pState);
            break;
        }
        nRepeatLeft--;
        PlaceChar(pState, chRepeat);
    }

    while (!bLineEnded) {
        if (nLineIdx >= kMaxChars - 2) {
            BreakLineAtLimit(pState);
            break;
        }
        if (fsm.IsPlainCharNext()) {
            PlacePlainRun(pState);
            continue;
        }
        const char* pRaw = fsm.NextToken(&tkCur);
        bFontStateSaved = FALSE;
        csCur.nCode = tkCur.nId;
        if (aCharInfo[nLineIdx].nOffset == -1)
            aCharInfo[nLineIdx].nOffset = (int)(fsm.GetTokenStart() - pchText);
        CCFontInfo& fi = pState->GetCurFont();
        if (fi.nAscent > nMaxAscent)
            nMaxAscent = fi.nAscent;
        if (fi.nHeight - fi.nAscent > nMaxDescent)
            nMaxDescent = fi.nHeight - fi.nAscent;

        if (tkCur.chSymbol == 0) {
            if (tkCur.nGroup == 0 && !IsEndToken(pRaw))
                continue;   // an unknown code letter
            PlaceChar(pState, (BYTE)tkCur.nArg1);
            continue;
        }
        if (tkCur.nGroup == 0) {
            ApplyFormatCode(pState, 0, 2);
            continue;
        }
        if (tkCur.nGroup == 1)
            continue;
        switch (tkCur.nId) {
        case TK_m: {
            int nCount = tkCur.nArg2;
            BYTE ch = (BYTE)tkCur.nArg1;
            int nStart = (int)(fsm.GetTokenStart() - pchText);
            while (nCount > 0 && !bLineEnded) {
                if (nLineIdx >= kMaxChars - 2) {
                    nRepeatLeft = nCount;
                    chRepeat = ch;
                    BreakLineAtLimit(pState);
                    break;
                }
                if (aCharInfo[nLineIdx].nOffset == -1)
                    aCharInfo[nLineIdx].nOffset = nStart;
                nCount--;
                PlaceChar(pState, ch);
            }
            break;
        }
        case TK_p: {
            BYTE ch = (BYTE)tkCur.nArg1;
            int nDist = pState->GetFigureOrigin() ? tkCur.nArg2 - nLineX : tkCur.nArg2;
            int nAdv = Advance(pState->GetCurFont(), ch);
            // A character that takes no width cannot fill anything.
            if (nDist > 0 && nAdv > 0) {
                int nCount = nDist / nAdv;
                while (nCount-- > 0 && !bLineEnded && nLineIdx < kMaxChars - 2)
                    PlaceChar(pState, ch);
            }
            break;
        }
        case TK_j: {
            int nNewX = pState->GetFigureOrigin() ? tkCur.nArg1 : tkCur.nArg1 + nLineX;
            if (nNewX >= 0 && nNewX <= nTextWidth) {
                aCharInfo[nLineIdx].nX = (short)nLineX;
                nLineIdx++;
                nLineX = nNewX;
            }
            break;
        }
        case TK_k: case TK_i: case TK_Q:
            PushFontSwitch(pState, csCur, stState);
            break;
        case TK_f: case TK_e: case TK_h: case TK_g: case TK_d:
            aCharInfo[nLineIdx].nX = (short)nLineX;
            stState.Push(csCur);
            break;
        case TK_P:
            stState.Push(csCur);
            break;
        case TK_J: case TK_Y: case TK_r: case TK_w:
            csCur.nValue = pState->GetAlignment();
            stState.Push(csCur);
            pState->SetAlignment(tkCur.nId == TK_J ? 1 : tkCur.nId == TK_Y ? 2
                                 : tkCur.nId == TK_r ? 0 : 3);
            if (nLineIdx > 0) {
                bEndAlign = FALSE;
                EndLineHere(pState);
            }
            break;
        case TK_E:
            if (stState.IsEmpty())
                break;
            csCur = stState.Pop();
            if (csCur.nCode == TK_Q) {
                pState->RestoreFonts(&csCur);
                pState->ActivateFont();
            } else if (csCur.nCode == TK_k) {
                pState->SetFontType(0);
                pState->ActivateFont();
            } else if (csCur.nCode == TK_i) {
                pState->RestoreCurState(&csCur);
                pState->ActivateFont();
            } else if (csCur.nCode == TK_s) {
                psPoem.bPoem = FALSE;
                nLineX = 0;
            } else if (IsRunCode(csCur.nCode)) {
                EndLineHere(pState);
                AlignLine(pState->GetAlignment(), 0, nLineCount - 1,
                          nTextWidth - aCharInfo[nLineCount].nX, pState->GetParagLanguage());
                pState->SetAlignment(csCur.nValue);
                bEndAlign = FALSE;
            }
            break;
        case TK_n:
            if (tkCur.nArg1 == 0)
                bEndAlign = FALSE;
            *pbNoNewLine = FALSE;
            EndLineHere(pState);
            break;
        case TK_B: case TK_W: {
            CCImage* pImage = tkCur.nId == TK_B ? info.GetBitmap(tkCur.nArg3)
                                                : info.GetIcon(tkCur.nArg4, FALSE);
            if (!pImage)
                break;
            int x = pState->GetFigureOrigin() ? tkCur.nArg1 : tkCur.nArg1 + nLineX;
            int y = tkCur.nArg2 + liCur.nTop;
            // Half the image's width: the text may run over its right half.
            arImageRects.Add(CRect(x, y, x + pImage->GetWidth() / 2, y + pImage->GetHeight()));
            break;
        }
        case TK_x: {
            int nAbs = pSource ? pSource->ToAbsolute(liCur.nParagNo) : liCur.nParagNo;
            dm.AddAnchor(CCVPos(nAbs, liCur.nLineNo, nLineIdx),
                         (tkCur.nArg2 << 16) | (tkCur.nArg1 & 0xFFFF));
            break;
        }
        case TK_s: {
            if (pState->GetCurLanguage() == 2)
                _RPTF1(_CRT_ERROR, "Format Error : Can not use POEM format at english language \n"
                                   "Paragraph number : %ld", (long)piCur.nParagNo);
            MeasurePoem(pState);
            if (pState->GetPoemWidth() > 0 && pState->GetPoemWidth() > psPoem.nColWidth)
                psPoem.nColWidth = pState->GetPoemWidth();
            int nColumns = pState->GetPoemColumns() >= 2 ? 2 : 1;
            psPoem.nColumns = 2 * psPoem.nColWidth <= nTextWidth - 40 ? nColumns : 1;
            psPoem.bPoem = TRUE;
            psPoem.nHemistich = 0;
            csCur.nValue = pState->GetAlignment();
            stState.Push(csCur);
            bEndAlign = FALSE;
            aCharInfo[nLineIdx].nX = (short)nLineX;
            if (nLineIdx == 0) {
                GetLineStartX(pState, &nLineX);
            } else {
                EndLineHere(pState);
            }
            break;
        }
        case TK_z: {
            int h = psPoem.nHemistich;
            int nNatural = h < psPoem.anWidths.GetSize() ? psPoem.anWidths[h] : -1;
            int nCol = psPoem.nColWidth;
            if (psPoem.nColumns <= 1) {
                int nSpare = nNatural < 0 ? 0 : (nCol < nTextWidth ? nCol : nTextWidth) - nNatural;
                EndLineHere(pState);
                AlignLine(3, 0, nLineCount - 1, nSpare, 0);
                bEndAlign = FALSE;
            } else if (h % 2 == 0) {
                aCharInfo[nLineIdx].nX = (short)nLineX;
                nLineIdx++;
                nLineX = nTextWidth - nCol - (nTextWidth - 2 * nCol) / 4;
                AlignLine(3, 0, nLineIdx - 1, nNatural < 0 ? 0 : nCol - nNatural, 0);
                psPoem.nSplitIdx = nLineIdx;
            } else {
                EndLineHere(pState);
                AlignLine(3, psPoem.nSplitIdx, nLineCount - 1,
                          nNatural < 0 ? 0 : nCol - nNatural, 0);
                bEndAlign = FALSE;
            }
            psPoem.nHemistich++;
            break;
        }
        case TK_Z:
            if (psPoem.nHemistich % 2 == 0) {
                EndLineHere(pState);
                AlignLine(2, 0, nLineCount - 1, nTextWidth - nLineX - aCharInfo[0].nX, 0);
                bEndAlign = FALSE;
            }
            break;
        default:
            break;
        }
    }

    liCur.nEndOffset = (int)(fsm.GetCurPtr() - pchText);
    if (liCur.nAscent == 0) {
        liCur.nAscent = nMaxAscent;
        liCur.nDescent = nMaxDescent;
    }
    liCur.nCharCount = nLineCount;
    nCharsDirty = nLineIdx + 2 < kMaxChars ? nLineIdx + 2 : kMaxChars;
    if (bEndAlign)
        AlignLine(pState->GetAlignment(), 0, nLineCount - 1,
                  nTextWidth - aCharInfo[nLineCount].nX, pState->GetParagLanguage());
    liCur.pCharInfo = new CCCharInfo[nLineCount + 1];
    memcpy(liCur.pCharInfo, aCharInfo, sizeof(CCCharInfo) * (nLineCount + 1));
    return bParagEnded;
}

void CCView::PlaceChar(CCVState* pState, BYTE ch)
{
    int i = nLineIdx;
    aCharInfo[i].nX = (short)nLineX;
    fiCur = pState->GetCurFont();
    int nLang = FontLang(pState);
    const BYTE* pClasses = CharClasses(fiCur.nFont, nLang);
    if (ch != 0 && (pClasses[ch] & CCFontManager::kNonSpacing)) {
        if (i > 0) {
            if (aCharInfo[i - 1].chErab1 == 0)
                aCharInfo[i - 1].chErab1 = ch;
            else if (aCharInfo[i - 1].chErab2 == 0)
                aCharInfo[i - 1].chErab2 = ch;
        }
        return;
    }
    aCharInfo[i].chCode = ch;
    if (pMark1Image || pMark16Image || pMark2Image)
        PlaceMarks(i);
    if (ch == 0) {
        nLineCount = i;
        liCur.nAscent = liCur.nDescent = 0;
        // The last line of a justified paragraph keeps its natural spacing.
        if (pState->GetAlignment() == 3)
            bEndAlign = FALSE;
        bParagEnded = TRUE;
        bLineEnded = TRUE;
        return;
    }
    nLineX += Advance(fiCur, ch);

    CRect rcFound;
    if (arImageRects.GetSize() > 0
        && FindImageRect(CRect(aCharInfo[i].nX, liCur.nTop, nLineX + 3,
                               liCur.nTop + liCur.nHeight), &rcFound)
        && i + 1 < kMaxChars - 1) {
        i++;
        nLineIdx = i;
        aCharInfo[i].chCode = ch;
        aCharInfo[i].nX = (short)(rcFound.right + 3);
        aCharInfo[i].bFlags = CHF_GAP;
        nLineX = rcFound.right + 3 + Advance(fiCur, ch);
        for (int k = 0; k < i; k++)
            aCharInfo[k].nStretch = -1;
    }

    if (ch == ' ')
        BreakAfterSpace(pState, i, pClasses);

    if (nLineX > nTextWidth && nBreakCount > 0) {
        EndLineAtBreak();
        return;
    }

    int nParagLang = pState->GetParagLanguage(), nCurLang = pState->GetCurLanguage();
    if (nParagLang == 2 && nCurLang == 2)
        aCharInfo[i].nStretch = 0;
    else if (nParagLang != 2 && nCurLang != 2 && (pClasses[ch] & CCFontManager::kFillChar))
        aCharInfo[i].nStretch = 0;

    int nErabIndex = -1;
    if (ch == 238 && pFontManager
        && pFontManager->GetErabRecordIndex(fiCur.nFont, nLang, &nErabIndex) == 2)
        CenterErabRun(pState, i, &nLineX);

    nLineIdx = i + 1;
}

// The space just placed at entry i is where the line may break: the break, the line's height
// up to it and the format state there are kept.
inline void CCView::KeepBreak(CCVState* pState, int i)
{
    nBreakCount = i + 1;
    if (!bFontStateSaved) {
        pState->SaveFontState(stState);
        bFontStateSaved = TRUE;
    }
    liCur.nDescent = nMaxDescent;
    liCur.nAscent = nMaxAscent;
    liCur.nHeight = pState->IsStaticLineSpace()
                        ? pState->GetStaticLineSpace()
                        : nMaxAscent + nMaxDescent + pState->GetDynamicLineSpace();
}

// The same, with a mark after the space that goes with it into the break; the tokenizer stands
// after the space.
void CCView::BreakAfterSpace(CCVState* pState, int i, const BYTE* pClasses)
{
    KeepBreak(pState, i);
    // A mark that follows the space goes with it into the break.
    if (pState->GetCurLanguage() != 2) {
        const char* pBefore = fsm.GetCurPtr();
        BYTE chMark = 0;
        if (fsm.IsPlainCharNext()) {
            // A plain character is a token of its own: read only when it is a mark.
            BYTE chNext = (BYTE)*pBefore;
            if ((pClasses[chNext] & CCFontManager::kNonSpacing) && fsm.NextPlainChar(&chNext))
                chMark = chNext;
        } else {
            CCFSMToken tk;
            fsm.NextToken(&tk);
            if (tk.nId == 0 && tk.chSymbol == 0 && tk.nArg1 != 0
                && (pClasses[(BYTE)tk.nArg1] & CCFontManager::kNonSpacing))
                chMark = (BYTE)tk.nArg1;
            else
                fsm.SetCurPtr(pBefore);
        }
        if (chMark && aCharInfo[i].chErab1 == 0)
            aCharInfo[i].chErab1 = chMark;
    }
    pchBreak = fsm.GetCurPtr();
}

// The plain characters that come next, up to a code, an escape, the end of the text or the end
// of the line: the loop above and PlaceChar for each, with the font's widths and classes looked
// up once. Spaces, marks, the kashida run, images, a break and a full table go to PlaceChar.
void CCView::PlacePlainRun(CCVState* pState)
{
    csCur.nCode = 0;
    const CCFontInfo& fi = pState->GetCurFont();
    if (fi.nAscent > nMaxAscent)
        nMaxAscent = fi.nAscent;
    if (fi.nHeight - fi.nAscent > nMaxDescent)
        nMaxDescent = fi.nHeight - fi.nAscent;
    // Placing characters changes no font: what PlaceChar would copy for each holds for all.
    fiCur = fi;
    const BYTE* pClasses = CharClasses(fi.nFont, FontLang(pState));
    const int* pWidths = fi.pCharWidths;
    int nOverhang = fi.nOverhangA + fi.nOverhangB;
    int nParagLang = pState->GetParagLanguage(), nCurLang = pState->GetCurLanguage();
    // Which characters stretch a justified line: all of English text, the fill characters of
    // right-to-left text, none where the two mix.
    BOOL bStretchAll = nParagLang == 2 && nCurLang == 2;
    int nStretchMask = nParagLang != 2 && nCurLang != 2 ? CCFontManager::kFillChar : 0;
    int nRule = bStretchAll ? 2 : nStretchMask ? 1 : 0;
    BOOL bPlain = pWidths && !pMark1Image && !pMark16Image && !pMark2Image
                  && arImageRects.GetSize() == 0;
    // A space in such a run needs of PlaceChar only its advance, its break and its stretch.
    const BOOL bPlainSpace = bPlain && !(pClasses[' '] & CCFontManager::kNonSpacing);
    // English text takes no mark after a space into the break.
    const BOOL bSpaceMarks = nCurLang != 2;
    // Without the widths every character goes to PlaceChar: no width is within reach.
    static const int s_anNoWidths[256] = {};
    if (!pWidths)
        pWidths = s_anNoWidths;
    const int nFontLang = FontLang(pState);
    if (pClasses != pRunCodeClasses || pWidths != pRunCodeWidths || fi.nFont != nRunCodeFont
        || nFontLang != nRunCodeLang || nOverhang != nRunCodeOverhang || nRule != nRunCodeRule) {
        for (int c = 0; c < 256; c++) {
            BOOL bEnds = (pClasses[c] & CCFontManager::kNonSpacing) || c == ' ' || c == 238
                         || c == '\\' || c == 0;
            aRunCode[c].nAdvance = bEnds ? kRunEnds : pWidths[c] - nOverhang;
            aRunCode[c].nStretch = bStretchAll || (pClasses[c] & nStretchMask) ? 0 : -1;
        }
        pRunCodeClasses = pClasses;
        pRunCodeWidths = pWidths;
        nRunCodeFont = fi.nFont;
        nRunCodeLang = nFontLang;
        nRunCodeOverhang = nOverhang;
        nRunCodeRule = nRule;
    }
    const int nSpaceAdvance = pWidths[' '] - nOverhang;
    while (!bLineEnded) {
        // The characters PlaceChar would only place, with the line's fields in locals: only
        // PlaceChar changes the break, the width and the end of the line.
        const char* const pStart = fsm.GetCurPtr();
        const char* p = pStart;
        const char* const pText = pchText;
        // Past the width the line breaks at its last space, when it has one. A code that ends
        // the run advances past any width: the pen stays far below it.
        int i = nLineIdx, x = nLineX;
        const int nBreakWidth = std::min<int>(nTextWidth, kRunEnds / 2);
        int nWidth = !bPlain || x < -kRunEnds / 4 ? INT_MIN
                     : nBreakCount > 0             ? nBreakWidth
                                                   : kRunEnds / 2;
        // Only the first entry can hold an offset already: a code's before the character.
        const int iFirst = i, nFirstOffset = aCharInfo[i].nOffset;
        BOOL bOther = FALSE;
        CCCharInfo* pci = aCharInfo + i;
        CCCharInfo* const pciEnd = aCharInfo + (kMaxChars - 2);
        int nOffset = (int)(p - pText);
        for (; pci < pciEnd; pci++, p++, nOffset++) {
            BYTE ch = (BYTE)*p;
            const RunCode rc = aRunCode[ch];
            int nNewX = x + rc.nAdvance;
            if (nNewX > nWidth) {
                // A space the line goes on after, with no mark, escape or code after it, keeps
                // its break here; any other goes to PlaceChar's part for it below.
                if (ch == ' ' && bPlainSpace && nWidth != INT_MIN
                    && x + nSpaceAdvance <= nTextWidth
                    && (!bSpaceMarks
                        || (p[1] != '\\' && p[1] != 0
                            && !(pClasses[(BYTE)p[1]] & CCFontManager::kNonSpacing)))) {
                    pci->nOffset = nOffset;
                    pci->nX = (short)x;
                    pci->chCode = ' ';
                    pci->nStretch = aRunCode[' '].nStretch;
                    x += nSpaceAdvance;
                    KeepBreak(pState, (int)(pci - aCharInfo));
                    pchBreak = p + 1;
                    nWidth = nBreakWidth;
                    continue;
                }
                if (ch == '\\' || ch == 0)
                    break;
                pci->nOffset = nOffset;
                bOther = TRUE;
                break;
            }
            pci->nOffset = nOffset;
            pci->nX = (short)x;
            pci->chCode = ch;
            // Entries past the line's last are reset: a character not stretching keeps -1.
            pci->nStretch = rc.nStretch;
            x = nNewX;
        }
        i = (int)(pci - aCharInfo);
        if (nFirstOffset != -1)
            aCharInfo[iFirst].nOffset = nFirstOffset;
        nLineIdx = i;
        nLineX = x;
        // The tokenizer stands after the last character taken, as if it had read each.
        BYTE ch = 0;
        if (p > pStart) {
            fsm.SetCurPtr(p - 1);
            fsm.NextPlainChar(&ch);
        }
        if (!bOther)
            return;
        fsm.NextPlainChar(&ch);
        if (ch != ' ' || !bPlainSpace) {
            PlaceChar(pState, ch);
            continue;
        }
        aCharInfo[i].nX = (short)x;
        aCharInfo[i].chCode = ' ';
        nLineX = x + nSpaceAdvance;
        BreakAfterSpace(pState, i, pClasses);
        if (nLineX > nTextWidth) {
            EndLineAtBreak();
            return;
        }
        aCharInfo[i].nStretch = aRunCode[' '].nStretch;
        nLineIdx = i + 1;
    }
}

// The room of the mark images before character i of the line, where marks stand.
void CCView::PlaceMarks(int i)
{
    CCImage* apImage[3] = {pMark1Image, pMark16Image, pMark2Image};
    const int anKind[3] = {ANN_MARK1, ANN_MARK16, ANN_MARK2};
    const BYTE abyFlag[3] = {CHF_MARK1, CHF_MARK16, CHF_MARK2};
    for (int k = 0; k < 3; k++) {
        if (!apImage[k])
            continue;
        CCVPos pos(liCur.nParagNo, nLineFirstCh + i);
        int nFound = anKind[k] == ANN_MARK1 ? dm.FindMark1(pos)
                     : anKind[k] == ANN_MARK16 ? dm.FindMark16(pos) : dm.FindMark2(pos);
        if (nFound >= 0) {
            nLineX += apImage[k]->GetWidth();
            aCharInfo[i].nX = (short)nLineX;
            aCharInfo[i].bFlags |= abyFlag[k];
        }
    }
}

const BYTE* CCView::CharClasses(int nFont, int nLang) const
{
    static const BYTE s_abyNone[256] = {};
    return pFontManager ? pFontManager->GetCharClasses(nFont, nLang) : s_abyNone;
}

void CCView::CenterErabRun(CCVState* pState, int nIdx, int* pX)
{
    int nStart = nIdx;
    while (nStart > 0 && CCFontManager::IsErabCode(aCharInfo[nStart - 1].chCode))
        nStart--;
    int nRun = 0;
    for (int k = nStart; k < nIdx; k++)
        nRun += Advance(fiCur, aCharInfo[k].chCode);
    int nWidth = Advance(fiCur, 238);
    int nShift = (nWidth - nRun) / 2;
    for (int k = nStart; k < nIdx; k++)
        aCharInfo[k].nX = (short)(aCharInfo[k].nX + nShift);
    *pX = aCharInfo[nStart].nX + nWidth;
}

BOOL CCView::FindImageRect(CRect r, CRect* pFound)
{
    for (int k = 0; k < arImageRects.GetSize(); k++) {
        CRect rcMeet;
        if (rcMeet.IntersectRect(&r, &arImageRects[k])) {
            *pFound = arImageRects[k];
            return TRUE;
        }
    }
    return FALSE;
}

void CCView::AlignLine(int nAlign, int nFrom, int nTo, int nExtra, int nLang)
{
    if (nExtra < 1 || nFrom < 0 || nTo + 1 >= kMaxChars || nFrom > nTo + 1)
        return;
    // x runs from the left edge in English: left and right swap.
    if (nLang == 2 && (nAlign == 0 || nAlign == 1))
        nAlign = 1 - nAlign;
    switch (nAlign) {
    case 1:
        for (int k = nFrom; k <= nTo + 1; k++)
            aCharInfo[k].nX = (short)(aCharInfo[k].nX + nExtra);
        break;
    case 2:
        for (int k = nFrom; k <= nTo + 1; k++)
            aCharInfo[k].nX = (short)(aCharInfo[k].nX + nExtra / 2);
        break;
    case 3: {
        int nPoints = 0;
        for (int k = nFrom; k <= nTo; k++)
            if (aCharInfo[k].nStretch >= 0)
                nPoints++;
        if (nPoints == 0)
            break;
        // One pixel at a time in entry order: each point takes nExtra / nPoints, and the
        // first nExtra % nPoints points one more. Each entry moves by the stretch before it.
        int nEach = nExtra / nPoints, nRest = nExtra % nPoints;
        int nSum = 0;
        for (int k = nFrom; k <= nTo; k++) {
            CCCharInfo& ci = aCharInfo[k];
            ci.nX = (short)(ci.nX + nSum);
            if (ci.nStretch < 0)
                continue;
            ci.nStretch = (short)(ci.nStretch + nEach + (nRest > 0 ? 1 : 0));
            if (nRest > 0)
                nRest--;
            if (ci.nStretch > 0)
                nSum += ci.nStretch;
        }
        aCharInfo[nTo + 1].nX = (short)(aCharInfo[nTo + 1].nX + nSum);
        break;
    }
    default:
        break;
    }
}

void CCView::MeasurePoem(CCVState* pState)
{
    psPoem.anWidths.RemoveAll();
    psPoem.nColWidth = 0;
    const char* pchKeep = fsm.GetCurPtr();
    CCVState saved(&info);
    saved.Copy(*pState);
    CCFSMToken tkKeep = tkCur;
    CCStack<CCCurState> stLocal;
    int nDepth = 0;
    int nRunning = 0;
    for (;;) {
        const char* pRaw = fsm.NextToken(&tkCur);
        if (tkCur.chSymbol == 0) {
            if (IsEndToken(pRaw))
                break;
            if (tkCur.nGroup == 0)
                continue;
            BYTE ch = (BYTE)tkCur.nArg1;
            const CCFontInfo& fi = pState->GetCurFont();
            if (!pFontManager || !pFontManager->IsNonSpacingCode(ch, fi.nFont, FontLang(pState)))
                nRunning += Advance(fi, ch);
            continue;
        }
        if (tkCur.nGroup == 0) {
            ApplyFormatCode(pState, 0, 2);
            continue;
        }
        CCCurState cs;
        cs.nCode = tkCur.nId;
        switch (tkCur.nId) {
        case TK_k: case TK_i: case TK_Q:
            PushFontSwitch(pState, cs, stLocal);
            break;
        case TK_J: case TK_Y: case TK_r: case TK_w: case TK_f: case TK_e: case TK_h:
        case TK_g: case TK_d: case TK_P: case TK_s:
            stLocal.Push(cs);
            break;
        case TK_E:
            if (stLocal.IsEmpty()) {
                nDepth = -1;   // the E that closes the poem
                break;
            }
            cs = stLocal.Pop();
            if (cs.nCode == TK_k) {
                pState->SetFontType(0);
                pState->ActivateFont();
            } else if (cs.nCode == TK_Q || cs.nCode == TK_i) {
                pState->RestoreFonts(&cs);
                pState->ActivateFont();
            }
            break;
        case TK_z:
            psPoem.anWidths.Add(nRunning);
            if (nRunning > psPoem.nColWidth)
                psPoem.nColWidth = nRunning;
            nRunning = 0;
            break;
        case TK_Z:
            nRunning = 0;
            break;
        default:
            break;
        }
        if (nDepth < 0)
            break;
    }
    fsm.SetCurPtr(pchKeep);
    tkCur = tkKeep;
    pState->Copy(saved);
    pState->ActivateFont();
}

// ---- the visible page --------------------------------------------------------------------------

void CCView::SetTopLine(int nDir, CCLineInfo line)
{
    int nCount = pSource ? pSource->GetParagCount() : 0;
    if (nCount <= 0) {
        bPageFull = FALSE;
        dm.ClearLayout();
        nTopLine = nBottomLine = -2;
        return;
    }
    dm.ClearLayout();
    int p = line.nParagNo < 0 ? 0 : line.nParagNo >= nCount ? nCount - 1 : line.nParagNo;
    line.nParagNo = p;
    LayoutParagraph(p);
    dm.AddParagInfo(piCur);
    if (line.nLineNo < 0) {
        int nLast = dm.FindParagLine(p, FALSE);
        line.nLineNo = nLast >= 0 ? dm.GetLineInfo(nLast).nLineNo : 0;
    }
    for (;;) {
        bPageFull = FillPage(nDir, line);
        if (bPageFull)
            break;
        p += nDir == 0 ? 1 : -1;
        if (p < 0 || p >= nCount)
            break;
        LayoutParagraph(p);
        dm.AddParagInfo(piCur);
    }
    if (nDir == 1 && !bPageFull && nTopLine == 0 && dm.GetLineCount() > 0
        && dm.GetLineInfo(0).nParagNo == 0)
        SetTopLine(0, CCLineInfo(0, 0));
}

BOOL CCView::FillPage(int nDir, CCLineInfo line)
{
    int n = dm.GetLineCount();
    int nStart = dm.FindLine(line.nParagNo, line.nLineNo);
    if (nStart < 0)
        nStart = dm.FindParagLine(line.nParagNo, FALSE);
    if (nStart < 0 || n == 0) {
        nTopLine = nBottomLine = -2;
        return FALSE;
    }
    int nHeight = state.GetViewSize().cy;
    int nSum = 0;
    if (nDir == 0) {
        nTopLine = nStart;
        int i = nStart;
        while (i < n && nSum < nHeight)
            nSum += dm.GetLineInfo(i++).nHeight;
        // The line that reaches or crosses the bottom edge does not count as visible.
        if (i == n && nSum < nHeight)
            nBottomLine = n - 1;
        else
            nBottomLine = i - 2 > 0 ? i - 2 : 0;
    } else {
        nBottomLine = nStart;
        int i = nStart;
        while (i >= 0 && nSum < nHeight)
            nSum += dm.GetLineInfo(i--).nHeight;
        if (i < 0 && nSum < nHeight)
            nTopLine = 0;
        else
            nTopLine = i + 2 < n - 1 ? i + 2 : n - 1;
    }
    return nSum >= nHeight;
}

void CCView::Relayout(BOOL bErase)
{
    if (nTopLine < 0 || nTopLine >= dm.GetLineCount())
        return;
    const CCLineInfo& li = dm.GetLineInfo(nTopLine);
    SetTopLine(0, CCLineInfo(li.nParagNo, li.nLineNo));
    UpdateCaret(6);
    if (m_hWnd)
        Invalidate(bErase);
}

// ---- positions ----------------------------------------------------------------------------------

// The byte address of a position on a cached line; the end of a line is where the next begins.
int CCView::ByteAddr(const CCVPos& pos)
{
    int i = dm.FindLine(pos.nParagNo, pos.nLineNo);
    if (i < 0)
        return pos.nParagAddr;
    const CCLineInfo& li = dm.GetLineInfo(i);
    if (!li.pCharInfo || pos.nChNo < 0)
        return pos.nParagAddr;
    return pos.nChNo >= li.nCharCount ? li.nEndOffset : li.pCharInfo[pos.nChNo].nOffset;
}

void CCView::UpdateLinePos(CCVPos* pPos)
{
    UpdatePos(pPos, TRUE);
}

void CCView::UpdateAbsPos(CCVPos* pPos)
{
    UpdatePos(pPos, FALSE);
}

void CCView::UpdatePos(CCVPos* pPos, BOOL bToLine)
{
    auto convert = [&]() {
        if (bToLine)
            dm.AbsToLinePos(pPos);
        else
            dm.LineToAbsPos(pPos);
        pPos->nParagAddr = ByteAddr(*pPos);
    };
    int n = dm.GetLineCount();
    if (n == 0) {
        SetTopLine(0, CCLineInfo(pPos->nParagNo, 0));
        convert();
        dm.ClearLayout();
        nTopLine = nBottomLine = -2;
        return;
    }
    if (pPos->nParagNo >= dm.GetLineInfo(0).nParagNo
        && pPos->nParagNo <= dm.GetLineInfo(n - 1).nParagNo) {
        convert();
        return;
    }
    // Lay out the position's paragraph, then the page that was on show again.
    const CCLineInfo& top = dm.GetLineInfo(nTopLine >= 0 && nTopLine < n ? nTopLine : 0);
    CCLineInfo key(top.nParagNo, top.nLineNo);
    SetTopLine(0, CCLineInfo(pPos->nParagNo, 0));
    convert();
    SetTopLine(0, key);
}

void CCView::UpdateMarkPositions(int nMask)
{
    // Stored positions carry absolute paragraph numbers; the layout works in the source's.
    auto update = [this](CCVPos& pos) {
        CCVPos rel = pos;
        if (pSource)
            rel.nParagNo = pSource->ToRelative(rel.nParagNo);
        UpdateLinePos(&rel);
        pos.nLineNo = rel.nLineNo;
        pos.nChNo = rel.nChNo;
        pos.nParagAddr = rel.nParagAddr;
    };
    const int anKinds[3] = {ANN_MARK1, ANN_MARK16, ANN_MARK2};
    for (int nKind : anKinds) {
        if (!(nMask & nKind))
            continue;
        CCVPosIdArray& ar = dm.GetMarks(nKind);
        for (int i = 0; i < ar.GetSize(); i++)
            update(ar[i]);
    }
    if (nMask & ANN_HILIT) {
        CCHilitArray& ar = dm.GetHilits();
        for (int i = 0; i < ar.GetSize(); i++) {
            update(ar[i].posFrom);
            update(ar[i].posTo);
        }
    }
}

int CCView::GetParagOffsetY(int nParag)
{
    int nFirst = dm.FindParagLine(nParag, TRUE);
    if (nFirst < 0 || nTopLine < 0)
        return 0;
    int nSum = 0;
    if (nFirst >= nTopLine) {
        for (int i = nTopLine; i < nFirst; i++)
            nSum += dm.GetLineInfo(i).nHeight;
    } else {
        for (int i = nFirst; i < nTopLine; i++)
            nSum -= dm.GetLineInfo(i).nHeight;
    }
    return nSum;
}

// A link, colour or font-group code: the font changes and the state it leaves is kept on st, so
// the closing code can restore it. A refused colour or group changes nothing.
void CCView::PushFontSwitch(CCVState* pState, CCCurState& cs, CCStack<CCCurState>& st)
{
    switch (tkCur.nId) {
    case TK_k:
        pState->SetFontType(1);
        pState->ActivateFont();
        st.Push(cs);
        break;
    case TK_i:
        if (pState->SwitchFontColor(tkCur.nArg1, &cs)) {
            st.Push(cs);
            pState->ActivateFont();
        }
        break;
    case TK_Q:
        if (pState->SwitchFontGroup(tkCur.nArg1, &cs)) {
            st.Push(cs);
            pState->ActivateFont();
        }
        break;
    }
}

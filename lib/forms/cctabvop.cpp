// cctabvop.cpp - the text-view item's operations under the view's names. With a view held each
// goes to the view; without one it stores into the kept state, applies itself to the kept
// format state, tables and lists, answers from them, or does nothing, by its kind.
#include "cctabviw.h"
#include "ccparag.h"
#include "ccview.h"

// ---- content, source and appearance ----

void CCTabView::Reload()
{
    // With no view held the call is dropped and not remembered, so a view attached later does not
    // learn of it from here. The same goes for Relayout, ReloadItemInfo and ClearPageFull.
    if (View())
        View()->Reload();
}

void CCTabView::Relayout(BOOL bErase)
{
    if (View())
        View()->Relayout(bErase);
}

void CCTabView::ReloadItemInfo()
{
    if (View())
        View()->ReloadItemInfo();
}

void CCTabView::ClearPageFull()
{
    if (View())
        View()->ClearPageFull();
}

void CCTabView::EnableTransition(BOOL b)
{
    // The flag is kept whether or not a view is held. The cast keeps just the low byte, so a BOOL
    // of 256 would be kept as 0 while the view is handed 256; pass TRUE or FALSE.
    bTransition = (BYTE)b;
    if (View())
        View()->EnableTransition(b);
}

void CCTabView::SetBackImage(CCImage* pImage, int x, int y, BOOL bPlainCurParag, BOOL bPlainCodes)
{
    // The pointer itself is stored and nothing here frees the image, so it has to stay valid for
    // as long as the item holds it. The mark images and the shape region below are held the same
    // way.
    pBackImage = pImage;
    ptBackImage = CPoint(x, y);
    bBackPlainCurParag = (BYTE)bPlainCurParag;
    bBackPlainCodes = (BYTE)bPlainCodes;
    if (View())
        View()->SetBackImage(pImage, x, y, bPlainCurParag, bPlainCodes);
}

void CCTabView::SetMark1Image(CCImage* pImage)
{
    pMark1Image = pImage;
    if (View())
        View()->SetMark1Image(pImage);
}

void CCTabView::SetMark16Image(CCImage* pImage)
{
    pMark16Image = pImage;
    if (View())
        View()->SetMark16Image(pImage);
}

void CCTabView::SetMark2Image(CCImage* pImage)
{
    pMark2Image = pImage;
    if (View())
        View()->SetMark2Image(pImage);
}

void CCTabView::SetShapeRgn(CCRgn* pRgn)
{
    pShapeRgn = pRgn;
    if (View())
        View()->SetShapeRgn(pRgn);
}

void CCTabView::SetLineOffset(int n)
{
    // Kept as nTextOffsetY and known to the view as SetTextOffsetY; the three names carry one
    // value.
    nTextOffsetY = n;
    if (View())
        View()->SetTextOffsetY(n);
}

// ---- list fill ----

void CCTabView::StartFillByValue(int n)
{
    // Fill requests are not kept: without a view both StartFillByValue and StartFillByChar have no
    // effect, then or later.
    if (View())
        View()->StartFillByValue(n);
}

void CCTabView::StartFillByChar(char ch)
{
    if (View())
        View()->StartFillByChar(ch);
}

void CCTabView::RefreshSource()
{
    if (View())
        View()->RefreshSource();
}

void CCTabView::SetProgress(CCTabItem* pItem)
{
    // The item is stored before GetProgressWnd() is called. The view receives the window which
    // that call answers, not the item.
    pProgressItem = pItem;
    if (View())
        View()->SetProgress(GetProgressWnd());
}

// ---- scrolling, caret and selection ----

BOOL CCTabView::GoToParag(int nParag, int nLine, BOOL bNoScroll)
{
    // Kept also while shown; the next detach puts the real top line here.
    liFirst = CCLineInfo(nParag, nLine);
    if (View())
        return View()->GoToParag(nParag, nLine, bNoScroll);
    // Without a view the target is taken as given: nParag and nLine are not checked against the
    // source, and bNoScroll plays no part.
    return TRUE;
}

BOOL CCTabView::GoToPos(int nParag, int nCh, BOOL bNoScroll)
{
    // Unlike GoToParag, this leaves liFirst alone while a view is held and returns the view's own
    // answer.
    if (View())
        return View()->GoToPos(nParag, nCh, bNoScroll);
    liFirst = CCLineInfo(nParag, 0);
    return TRUE;
}

BOOL CCTabView::GoToCaretPos(CCViewCaret* pCaret, BOOL bNoScroll)
{
    // pCaret is dereferenced on both paths, so it must not be NULL even when no view is held.
    if (View())
        return View()->GoToCaretPos(*pCaret, bNoScroll);
    liFirst = CCLineInfo(pCaret->nParagNo, 0);
    return TRUE;
}

// The view goes to a paragraph's line with GoToParag.
BOOL CCTabView::GoToLine(int nParag, int nLine, BOOL bNoScroll)
{
    if (View())
        return View()->GoToParag(nParag, nLine, bNoScroll);
    // Without a view nLine is not used: GoToLine(5, 3) keeps (5, 0), whereas GoToParag(5, 3) keeps
    // (5, 3).
    liFirst = CCLineInfo(nParag, 0);
    return TRUE;
}

BOOL CCTabView::GoToAnchor(int nParag, int nId, BOOL bNoScroll, int nLinesAbove)
{
    if (View())
        return View()->GoToAnchor(nParag, nId, bNoScroll, nLinesAbove);
    // nId and nLinesAbove matter to the view alone; the kept top is the start of the paragraph,
    // and the answer is TRUE whether or not the anchor exists.
    liFirst = CCLineInfo(nParag, 0);
    return TRUE;
}

BOOL CCTabView::LineDown()
{
    // Stepping by lines needs a view, so FALSE here can also mean that none is held. liFirst is
    // not moved.
    return View() ? View()->LineDown() : FALSE;
}

BOOL CCTabView::LineUp()
{
    return View() ? View()->LineUp() : FALSE;
}

void CCTabView::ScrollLineDown()
{
    if (View())
        View()->ScrollLineDown();
}

void CCTabView::ScrollLineUp()
{
    if (View())
        View()->ScrollLineUp();
}

int CCTabView::GetCaretParag()
{
    // Without a view the answer comes from the kept caret, the same one that RemoveHilitAtCaret
    // uses.
    return View() ? View()->GetCaretParag() : cvCaret.nParagNo;
}

void CCTabView::GetCaretPos(CPoint* pPoint, int* pHeight)
{
    // Neither output is written without a view and there is no return value to tell, so callers
    // should set both before the call.
    if (View())
        View()->GetCaretPos(pPoint, pHeight);
}

const char* CCTabView::GetCaretWord(BOOL bKeepNonSpacing, BOOL bKeepCodes)
{
    // NULL is the answer when no view is held, so test the result before reading the word.
    return View() ? View()->GetCaretWord((BYTE)bKeepNonSpacing, (BYTE)bKeepCodes) : NULL;
}

int CCTabView::GetCaretWordIndex()
{
    return View() ? View()->GetCaretWordIndex() : -1;
}

int CCTabView::GetAnchorCh(int nParag, int nId)
{
    return View() ? View()->GetAnchorCh(nParag, nId) : -1;
}

CPoint* CCTabView::GetMousePos(CPoint* pOut)
{
    // pOut is required. Without a view it is set to (0, 0), which cannot be told apart from a real
    // position there; the pointer is returned so the call can stand inside an expression.
    if (View())
        View()->GetMousePos(pOut);
    else
        *pOut = CPoint(0, 0);
    return pOut;
}

DWORD CCTabView::GetFocusTime()
{
    return View() ? View()->GetFocusTime() : 0;
}

void CCTabView::EnableCaret(BOOL b)
{
    bCaretEnabled = (BYTE)b;
    // Turning the caret off also clears the kept selection flag, and turning it on again does not
    // restore it. EnableSelection(TRUE) followed by EnableCaret(FALSE) leaves bSelectEnabled
    // FALSE; in the reverse order it ends TRUE.
    if (!b)
        bSelectEnabled = FALSE;
    if (View())
        View()->EnableCaret(b);
}

void CCTabView::EnableSelection(BOOL b)
{
    bSelectEnabled = (BYTE)b;
    if (View())
        View()->EnableSelection(b);
}

void CCTabView::EnableWordSelect(BOOL b)
{
    // The kept state is set in both cases because IsWordSelect reads it without asking the view.
    state.EnableWordSelect((BYTE)b);
    if (View())
        View()->EnableWordSelect(b);
}

BOOL CCTabView::IsWordSelect()
{
    // Answered from the kept state even while a view is held, so a change made on the view
    // directly, past EnableWordSelect, would not show here.
    return state.IsWordSelect();
}

void CCTabView::SelectAll(BOOL bSelect)
{
    // Without a view the kept ends posSelStart and posSelEnd stay as they were, for either value
    // of bSelect.
    if (View())
        View()->SelectAll(bSelect);
}

BOOL CCTabView::SetSel(int nParagFrom, int nChFrom, int nParagTo, int nChTo)
{
    if (View())
        return View()->SetSel(nParagFrom, nChFrom, nParagTo, nChTo);
    CCVPos from(nParagFrom, nChFrom), to(nParagTo, nChTo);
    // Both ends are tested before either is stored, so a refused call leaves the earlier selection
    // whole.
    if (!from.IsValid() || !to.IsValid())
        return FALSE;
    // The ends are stored in the order given, without swapping. Equal ends are accepted with TRUE
    // too, but GetSel then answers FALSE, since it takes equal ends as no selection.
    posSelStart = from;
    posSelEnd = to;
    return TRUE;
}

BOOL CCTabView::GetSel(int* pParagFrom, int* pChFrom, int* pParagTo, int* pChTo)
{
    if (View())
        return View()->GetSel(pParagFrom, pChFrom, pParagTo, pChTo);
    // Equal ends mean an empty selection. On FALSE the four outputs are left unwritten, so callers
    // must look at the result first.
    if (!posSelStart.IsValid() || posSelStart == posSelEnd)
        return FALSE;
    *pParagFrom = posSelStart.nParagNo;
    *pChFrom = posSelStart.nAbsChNo;
    *pParagTo = posSelEnd.nParagNo;
    *pChTo = posSelEnd.nAbsChNo;
    return TRUE;
}

BOOL CCTabView::GetSelParags(int* pParagFrom, int* pParagTo)
{
    if (View())
        return View()->GetSelParags(pParagFrom, pParagTo);
    // The test is the same as in GetSel. A selection inside one paragraph, say 7, answers 7 for
    // both outputs.
    if (!posSelStart.IsValid() || posSelStart == posSelEnd)
        return FALSE;
    *pParagFrom = posSelStart.nParagNo;
    *pParagTo = posSelEnd.nParagNo;
    return TRUE;
}

// ---- text extraction ----

int CCTabView::GetRangeText(int nParag, char* pBuf, int nSize, CCVPos from, CCVPos to,
                            BOOL bKeepNonSpacing, BOOL bByLines, BOOL bKeepCodes)
{
    if (View())
        return View()->GetRangeText(nParag, pBuf, nSize, from, to, (BYTE)bKeepNonSpacing,
                                    (BYTE)bByLines, (BYTE)bKeepCodes);
    // The text is read through dm from pSource. bByLines is not passed on, so it has an effect
    // only while a view is held.
    return dm.GetText(nParag, pBuf, nSize, pSource, from, to, bKeepNonSpacing, bKeepCodes);
}

int CCTabView::GetSelText(int nParag, char* pBuf, int nSize, BOOL bKeepNonSpacing, BOOL bByLines,
                          BOOL bKeepCodes)
{
    if (View())
        return View()->GetSelText(nParag, pBuf, nSize, (BYTE)bKeepNonSpacing, (BYTE)bByLines,
                                  (BYTE)bKeepCodes);
    // GetRangeText tests for the view again, finds none and reads from the source between the kept
    // ends.
    return GetRangeText(nParag, pBuf, nSize, posSelStart, posSelEnd, bKeepNonSpacing, bByLines,
                        bKeepCodes);
}

BOOL CCTabView::BeginRangeText(CCVPos from, CCVPos to)
{
    if (View())
        return View()->BeginRangeText(from, to);
    // Just the start is checked for validity. On FALSE nExtractParag keeps its earlier value, so
    // the caller must not go on to fetch parts.
    if (!from.IsValid() || from == to)
        return FALSE;
    // This is the cursor that GetRangeTextPart advances. There is a single one for range,
    // selection and highlight text, so without a view a GetHilitText call between two parts of a
    // selection moves it, and the selection has to be begun again.
    nExtractParag = from.nParagNo;
    return TRUE;
}

BOOL CCTabView::BeginSelText()
{
    if (View())
        return View()->BeginSelText();
    return BeginRangeText(posSelStart, posSelEnd);
}

int CCTabView::GetRangeTextPart(char* pBuf, int nSize, CCVPos from, CCVPos to,
                                BOOL bKeepNonSpacing, BOOL bByLines, BOOL bKeepCodes)
{
    if (View())
        return View()->GetRangeTextPart(pBuf, nSize, from, to, (BYTE)bKeepNonSpacing,
                                        (BYTE)bByLines, (BYTE)bKeepCodes);
    // Returning 0 ends the extraction. It also covers reversed ends: from paragraph 5 to paragraph
    // 3 the cursor starts at 5, which is above 3, so the first call already returns 0.
    if (nExtractParag < from.nParagNo || nExtractParag > to.nParagNo)
        return 0;
    // Each call takes one paragraph and moves the cursor past it before reading. For paragraphs 3
    // to 5, three calls read 3, 4 and 5. from and to must be the same on every call, since they
    // are not remembered.
    int nParag = nExtractParag++;
    int nLen = GetRangeText(nParag, pBuf, nSize, from, to, bKeepNonSpacing, bByLines, bKeepCodes);
    // After the last paragraph the cursor becomes -1, below any paragraph counted from 0, so the
    // next call returns 0 until BeginRangeText sets it again.
    if (nExtractParag > to.nParagNo)
        nExtractParag = -1;
    return nLen;
}

int CCTabView::GetSelTextPart(char* pBuf, int nSize, BOOL bKeepNonSpacing, BOOL bByLines,
                              BOOL bKeepCodes)
{
    if (View())
        return View()->GetSelTextPart(pBuf, nSize, (BYTE)bKeepNonSpacing, (BYTE)bByLines,
                                      (BYTE)bKeepCodes);
    // The kept ends are read afresh on each call, so the selection must not change between
    // BeginSelText and the last part.
    return GetRangeTextPart(pBuf, nSize, posSelStart, posSelEnd, bKeepNonSpacing, bByLines,
                            bKeepCodes);
}

BOOL CCTabView::FindHilitByColor(CCColor clr)
{
    if (View())
        return View()->FindHilitByColor(clr);
    // The loop counts with the member itself, so on a match nIterIdx is left at the first
    // highlight of that colour, ready for GetNextHilitText.
    for (nIterIdx = 0; nIterIdx < arHilit.GetSize(); nIterIdx++)
        if (arHilit[nIterIdx].clrHilit == clr) {
            // The colour is remembered because GetNextHilitText is not given one and needs it to
            // find the following match.
            clrIteration = clr;
            return TRUE;
        }
    nIterIdx = -1;
    return FALSE;
}

BOOL CCTabView::GetHilitText(int nId, char* pBuf, int nSize, BOOL bKeepNonSpacing, BOOL bByLines,
                             BOOL bKeepCodes)
{
    if (View())
        return View()->GetHilitText(nId, pBuf, nSize, (BYTE)bKeepNonSpacing, (BYTE)bByLines,
                                    (BYTE)bKeepCodes);
    int i = 0;
    while (i < arHilit.GetSize() && arHilit[i].nId != nId)
        i++;
    // FALSE means that no kept highlight has this id. With duplicate ids the first in the list is
    // used.
    if (i == arHilit.GetSize())
        return FALSE;
    CCVPos from = arHilit[i].posFrom, to = arHilit[i].posTo;
    // With an empty range or nSize of 0 or less, pBuf is not touched and the result is still TRUE,
    // so TRUE alone does not prove that the buffer was written.
    if (BeginRangeText(from, to) && nSize > 0) {
        pBuf[0] = 0;
        char* pWrite = pBuf;
        int nLeft = nSize;
        int nLen;
        // The paragraphs are joined by writing each part where the previous one ended, with
        // nothing put between them here. With nSize 100 and parts of 30 and 20, the second is
        // written at pBuf + 30 with 70 left, and 50 remain after it. The loop also stops when a
        // single byte is left.
        while (nLeft > 1 && (nLen = GetRangeTextPart(pWrite, nLeft, from, to, bKeepNonSpacing,
                                                     bByLines, bKeepCodes)) > 0) {
            pWrite += nLen;
            nLeft -= nLen;
        }
    }
    return TRUE;
}

BOOL CCTabView::GetNextHilitText(char* pBuf, int nSize, BOOL bKeepNonSpacing, BOOL bByLines)
{
    if (View())
        return View()->GetNextHilitText(pBuf, nSize, (BYTE)bKeepNonSpacing, (BYTE)bByLines);
    // FALSE before a successful FindHilitByColor and after the last match. nIterIdx is a plain
    // index into arHilit, so if the list changes in between, start over with FindHilitByColor.
    if (nIterIdx < 0 || nIterIdx >= arHilit.GetSize())
        return FALSE;
    int nIdx = nIterIdx;
    GetHilitText(arHilit[nIdx].nId, pBuf, nSize, bKeepNonSpacing, bByLines, FALSE);
    // The text belongs to the current match; this looks ahead for the next one. With matches at 1
    // and 4, the first call gives the text of 1 and moves to 4, the second gives 4 and sets -1,
    // and the third returns FALSE. TRUE therefore speaks of this call's highlight, not of whether
    // another follows.
    for (nIterIdx = nIdx + 1; nIterIdx < arHilit.GetSize(); nIterIdx++)
        if (arHilit[nIterIdx].clrHilit == clrIteration)
            return TRUE;
    nIterIdx = -1;
    return TRUE;
}

// ---- format state ----

void CCTabView::SetFigureOrigin(BOOL b)
{
    // The kept state is changed first, and also while a view is held, so it carries the setting in
    // both cases.
    state.SetFigureOrigin((BYTE)b);
    if (View())
        View()->SetFigureOrigin(b);
}

void CCTabView::SetHilitCurParag(BOOL b)
{
    state.SetHilitCurParag((BYTE)b);
    if (View())
        View()->SetHilitCurParag(b);
}

BOOL CCTabView::SetAlignment(int n)
{
    // The kept state takes the value in both cases, but its answer counts only without a view;
    // otherwise the view's answer is returned. SetLanguage, SetPoemWidth and SetPoemColumns work
    // the same way.
    BOOL bOk = state.SetAlignment(n);
    return View() ? View()->SetAlignment(n) : bOk;
}

void CCTabView::SetUnderline(BOOL b)
{
    state.SetUnderline((BYTE)b);
    if (View())
        View()->SetUnderline(b);
}

void CCTabView::SetUnderlinePen(CCColor clr, int nWidth, int nStyle)
{
    state.SetUnderlinePen(clr, nWidth, nStyle);
    if (View())
        View()->SetUnderlinePen(clr, nWidth, nStyle);
}

void CCTabView::SetFigurePen(int nWidth, int nStyle)
{
    state.SetFigurePen(nWidth, nStyle);
    if (View())
        View()->SetFigurePen(nWidth, nStyle);
}

BOOL CCTabView::SetLanguage(int n)
{
    BOOL bOk = state.SetLanguage(n);
    return View() ? View()->SetLanguage(n) : bOk;
}

BOOL CCTabView::SetPoemWidth(int n)
{
    BOOL bOk = state.SetPoemWidth(n);
    return View() ? View()->SetPoemWidth(n) : bOk;
}

BOOL CCTabView::SetPoemColumns(int n)
{
    BOOL bOk = state.SetPoemColumns(n);
    return View() ? View()->SetPoemColumns(n) : bOk;
}

void CCTabView::EnableStaticLineSpace(BOOL b)
{
    state.EnableStaticLineSpace((BYTE)b);
    if (View())
        View()->EnableStaticLineSpace(b);
}

BOOL CCTabView::SetDynamicLineSpace(int n)
{
    // One or the other, not both: with a view held the kept state is not written here. The setters
    // from this one through SetVertMargins follow this rule, unlike SetAlignment and its kind
    // above.
    return View() ? View()->SetDynamicLineSpace(n) : state.SetDynamicLineSpace(n);
}

BOOL CCTabView::SetFontGroup(int nGroup, int nLang)
{
    return View() ? View()->SetFontGroup(nGroup, nLang) : state.SetFontGroup(nGroup, nLang);
}

BOOL CCTabView::SetIndent(int n)
{
    return View() ? View()->SetIndent(n) : state.SetIndent(n);
}

BOOL CCTabView::SelectPalette(int n)
{
    return View() ? View()->SelectPalette(n) : state.SelectPalette(n);
}

BOOL CCTabView::SetParagraphSpace(int n)
{
    return View() ? View()->SetParagraphSpace(n) : state.SetParagraphSpace(n);
}

BOOL CCTabView::SetHorzMargins(int nRight, int nLeft)
{
    // The right margin comes before the left, in this call and in both calls it makes.
    return View() ? View()->SetHorzMargins(nRight, nLeft) : state.SetHorzMargins(nRight, nLeft);
}

BOOL CCTabView::SetStaticLineSpace(int n)
{
    return View() ? View()->SetStaticLineSpace(n) : state.SetStaticLineSpace(n);
}

BOOL CCTabView::SetTabLength(int n)
{
    return View() ? View()->SetTabLength(n) : state.SetTabLength(n);
}

BOOL CCTabView::SetVertMargins(int nTop, int nBottom)
{
    return View() ? View()->SetVertMargins(nTop, nBottom) : state.SetVertMargins(nTop, nBottom);
}

// ---- resource tables: the view's first, then the item's, whose index is answered ----

int CCTabView::AddBitmap(CCImage* pImage)
{
    // The view's index is dropped and the item's returned. Callers later hand such numbers to
    // SetFontGroup or SelectPalette, which may pass them to the view, so the two tables have to be
    // filled in step for one index to mean the same entry in both.
    if (View())
        View()->AddBitmap(pImage);
    return info.AddBitmap(pImage);
}

int CCTabView::AddFontColor(int nGroup, int nPalette, int nLang)
{
    if (View())
        View()->AddFontColor(nGroup, nPalette, nLang);
    return info.AddFontColor(nGroup, nPalette, nLang);
}

int CCTabView::AddFontGroup(int nFont1, int nFont2, int nLang)
{
    if (View())
        View()->AddFontGroup(nFont1, nFont2, nLang);
    return info.AddFontGroup(nFont1, nFont2, nLang);
}

int CCTabView::AddIcon(CCImage* pImage, CCImage* pImageAlt)
{
    if (View())
        View()->AddIcon(pImage, pImageAlt);
    return info.AddIcon(pImage, pImageAlt);
}

int CCTabView::AddPalette(CCColor clrText, CCColor clrBack, CCColor clrSelText,
                          CCColor clrCurText, CCColor clrCurBack, CCColor clrCurSelText,
                          CCColor clrErabText, CCColor clrSelBack, CCColor clrErabSelText,
                          CCColor clrLink, CCColor clrFigure, CCColor clrActiveLink)
{
    if (View())
        View()->AddPalette(clrText, clrBack, clrSelText, clrCurText, clrCurBack, clrCurSelText,
                           clrErabText, clrSelBack, clrErabSelText, clrLink, clrFigure,
                           clrActiveLink);
    return info.AddPalette(clrText, clrBack, clrSelText, clrCurText, clrCurBack, clrCurSelText,
                           clrErabText, clrSelBack, clrErabSelText, clrLink, clrFigure,
                           clrActiveLink);
}

void CCTabView::ClearFontColors(int nLang)
{
    // Both tables are cleared, so that entries added afterwards can be numbered alike in the item
    // and the view.
    info.ClearFontColors(nLang);
    if (View())
        View()->ClearFontColors(nLang);
}

void CCTabView::ClearFontGroups(int nLang)
{
    info.ClearFontGroups(nLang);
    if (View())
        View()->ClearFontGroups(nLang);
}

void CCTabView::ClearPalettes()
{
    info.ClearPalettes();
    if (View())
        View()->ClearPalettes();
}

BOOL CCTabView::SetPaletteColors(int n, CCColor clrText, CCColor clrBack, CCColor clrSelText,
                                 CCColor clrCurText, CCColor clrCurBack, CCColor clrCurSelText,
                                 CCColor clrErabText, CCColor clrSelBack, CCColor clrErabSelText,
                                 CCColor clrLink, CCColor clrFigure, CCColor clrActiveLink)
{
    BOOL bOk = info.SetPaletteColors(n, clrText, clrBack, clrSelText, clrCurText, clrCurBack,
                                     clrCurSelText, clrErabText, clrSelBack, clrErabSelText,
                                     clrLink, clrFigure, clrActiveLink);
    // Changing a palette's colours also selects that palette. With a view held SelectPalette goes
    // to the view, so the view selects n before it receives the new colours below. If the item's
    // table refuses n, nothing is selected, but the view is still asked and its answer is
    // returned.
    if (bOk)
        SelectPalette(n);
    if (View())
        return View()->SetPaletteColors(n, clrText, clrBack, clrSelText, clrCurText, clrCurBack,
                                        clrCurSelText, clrErabText, clrSelBack, clrErabSelText,
                                        clrLink, clrFigure, clrActiveLink);
    return bOk;
}

// ---- sensitive rectangles ----

BOOL CCTabView::ActivateSenseAtCaret()
{
    return View() ? View()->ActivateSenseAtCaret() : FALSE;
}

int CCTabView::GetCurSense()
{
    // 0 is what callers get when no view is held; GetHitSense answers alike.
    return View() ? View()->GetCurSense() : 0;
}

int CCTabView::GetHitSense()
{
    return View() ? View()->GetHitSense() : 0;
}

void CCTabView::EnableEnterSense(BOOL b)
{
    bEnterSense = (BYTE)b;
    if (View())
        View()->EnableEnterSense(b);
}

void CCTabView::SetSense0Cursor(HCURSOR h)
{
    // The handle is stored as given; it is neither loaded, copied nor destroyed here, so the
    // cursor must outlive its use. The other three setters do likewise.
    hSense0Cursor = h;
    if (View())
        View()->SetSense0Cursor(h);
}

void CCTabView::SetSense1Cursor(HCURSOR h)
{
    hSense1Cursor = h;
    if (View())
        View()->SetSense1Cursor(h);
}

void CCTabView::SetSense2Cursor(HCURSOR h)
{
    hSense2Cursor = h;
    if (View())
        View()->SetSense2Cursor(h);
}

void CCTabView::SetSense3Cursor(HCURSOR h)
{
    hSense3Cursor = h;
    if (View())
        View()->SetSense3Cursor(h);
}

// ---- marks ----

int CCTabView::AddMark1AtCaret()
{
    // Adding a mark at the caret needs a view; without one nothing is added to the kept lists and
    // 0 is returned.
    return View() ? View()->AddMark1AtCaret() : 0;
}

int CCTabView::AddMark16AtCaret()
{
    return View() ? View()->AddMark16AtCaret() : 0;
}

int CCTabView::AddMark2AtCaret()
{
    return View() ? View()->AddMark2AtCaret() : 0;
}

int CCTabView::GetMarkAtCaret(WORD nKind)
{
    return View() ? View()->GetMarkAtCaret(nKind) : 0;
}

BOOL CCTabView::HasMarks1()
{
    // The kept list answers only when no view is held; while one is, arMark1 is not consulted.
    return View() ? View()->HasMarks1() : arMark1.GetSize() > 0;
}

BOOL CCTabView::GoToMark16(int nId)
{
    return View() ? View()->GoToMark16(nId) : FALSE;
}

BOOL CCTabView::GoToMark2(int nId)
{
    return View() ? View()->GoToMark2(nId) : FALSE;
}

int CCTabView::NextMark1()
{
    // Without a view the kept marks are not searched, so 0 here does not mean that there are none;
    // HasMarks1 can tell.
    return View() ? View()->NextMark1() : 0;
}

int CCTabView::NextMark16()
{
    return View() ? View()->NextMark16() : 0;
}

int CCTabView::NextMark2()
{
    return View() ? View()->NextMark2() : 0;
}

int CCTabView::PrevMark1()
{
    return View() ? View()->PrevMark1() : 0;
}

int CCTabView::PrevMark16()
{
    return View() ? View()->PrevMark16() : 0;
}

int CCTabView::PrevMark2()
{
    return View() ? View()->PrevMark2() : 0;
}

int CCTabView::RemoveMark1AtCaret()
{
    return View() ? View()->RemoveMark1AtCaret() : 0;
}

int CCTabView::RemoveMark2AtCaret()
{
    return View() ? View()->RemoveMark2AtCaret() : 0;
}

// Removed from the kept list in both states; the answer says whether one was there.
BOOL CCTabView::RemoveMark16(int nId)
{
    // dm does the removal, so the kept list is handed to it first and taken back afterwards.
    // Leaving out the first step would have dm work on whatever list it held before; leaving out
    // the last would lose the removal from the kept list.
    KeptToManager(ANN_MARK16);
    BOOL bRemoved = dm.RemoveMark16(nId);
    ManagerToKept(ANN_MARK16);
    return View() ? View()->RemoveMark16(nId) : bRemoved;
}

BOOL CCTabView::RemoveMark2(int nId)
{
    KeptToManager(ANN_MARK2);
    BOOL bRemoved = dm.RemoveMark2(nId);
    ManagerToKept(ANN_MARK2);
    // While a view is held its answer replaces bRemoved, though the kept list has already been
    // changed.
    return View() ? View()->RemoveMark2(nId) : bRemoved;
}

void CCTabView::RemoveAllMarks1()
{
    // This clears either the view's marks or the kept ones, not both, unlike RemoveMark16 and
    // RemoveMark2, which change the kept list in both cases.
    if (View())
        View()->RemoveAllMarks1();
    else
        arMark1.RemoveAll();
}

void CCTabView::RemoveAllMarks16()
{
    if (View())
        View()->RemoveAllMarks16();
    else
        arMark16.RemoveAll();
}

void CCTabView::RemoveAllMarks2()
{
    if (View())
        View()->RemoveAllMarks2();
    else
        arMark2.RemoveAll();
}

// ---- highlights ----

int CCTabView::HilitSelection(CCColor clr)
{
    // Without a view no highlight is made from the kept selection, even if there is one, and 0 is
    // returned.
    return View() ? View()->HilitSelection(clr) : 0;
}

int CCTabView::GetHilitColorsAtCaret(CCColor* pColors)
{
    // pColors is not written without a view; the 0 returned tells the caller to read nothing from
    // it.
    return View() ? View()->GetHilitColorsAtCaret(pColors) : 0;
}

BOOL CCTabView::GoToHilit(int nId)
{
    return View() ? View()->GoToHilit(nId) : FALSE;
}

int CCTabView::NextHilit(CCColor clr)
{
    return View() ? View()->NextHilit(clr) : 0;
}

int CCTabView::PrevHilit(CCColor clr)
{
    return View() ? View()->PrevHilit(clr) : 0;
}

BOOL CCTabView::RemoveHilit(int nId)
{
    // Uses the same round trip through dm as the marks, with the kind naming the list to move.
    // Both calls must name the same kind.
    KeptToManager(ANN_HILIT);
    BOOL bRemoved = dm.RemoveHilit(nId);
    ManagerToKept(ANN_HILIT);
    return View() ? View()->RemoveHilit(nId) : bRemoved;
}

void CCTabView::RemoveHilitsByColor(CCColor clr)
{
    KeptToManager(ANN_HILIT);
    dm.RemoveHilitsByColor(clr);
    ManagerToKept(ANN_HILIT);
    if (View())
        View()->RemoveHilitsByColor(clr);
}

void CCTabView::ReplaceHilitColor(CCColor clrOld, CCColor clrNew)
{
    // The recolouring is done on the kept list and then on the view's, so both end with the same
    // colours. clrIteration is not changed, so a search begun for clrOld without a view will not
    // match the entries that now have clrNew.
    KeptToManager(ANN_HILIT);
    dm.ReplaceHilitColor(clrOld, clrNew);
    ManagerToKept(ANN_HILIT);
    if (View())
        View()->ReplaceHilitColor(clrOld, clrNew);
}

void CCTabView::RemoveAllHilits()
{
    // With a view held arHilit is not emptied here, whereas RemoveHilitsByColor changes both
    // lists.
    if (View())
        View()->RemoveAllHilits();
    else
        arHilit.RemoveAll();
}

// Only the highlights under the caret go: the view's own while shown (the next detach brings
// the list back), else the kept ones that contain the kept caret.
void CCTabView::RemoveHilitAtCaret()
{
    if (View()) {
        View()->RemoveHilitAtCaret();
        return;
    }
    KeptToManager(ANN_HILIT);
    dm.RemoveHilitsAt(cvCaret);
    ManagerToKept(ANN_HILIT);
}

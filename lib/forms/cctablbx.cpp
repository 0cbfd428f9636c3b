// cctablbx.cpp - the list-box form item.
#include "cctablbx.h"
#include "cctabbtn.h"
#include "cclstbox.h"
#include "ccfntman.h"
#include "ccprogrs.h"
#include "ccsprlst.h"

#include <crtdbg.h>
#include <string.h>

namespace {

const char s_szCrtIdx[] = "CrtIdx";
const char s_szTopIdx[] = "TopIdx";
const char s_szNoChecks[] = "Check Box is not active";
const char s_szSingle[] = "This function can not be used for single selection style";
const char s_szAutoSelect[] = "Auto Select Error: AutoSelect when Select Style is not ssSingle, not allowed";

// A font number with bit 15 set stands for the item's own.
int Resolve(int nFont, int nOwn)
{
    // Negative shorts widened to int keep bit 15, so -1 asks for the item's own font just as
    // 0x8000 does.
    return (nFont & 0x8000) ? nOwn : nFont;
}

void TakeColors(CCListColors acs[4], const CCColor aclr[12])
{
    // The twelve colours are four triples, in the order FillColumn stores them: normal, selected
    // without focus, selected with focus, and the alternative selection. The focused triple thus
    // starts at aclr[6].
    for (int i = 0; i < 4; i++)
        acs[i] = CCListColors(aclr[3 * i], aclr[3 * i + 1], aclr[3 * i + 2]);
}

// Copies at most 19 characters and ends the copy right after them.
void CopySeparator(char* pDest, LPCSTR lpsz)
{
    // NULL gives an empty separator; the 20 includes the ending zero.
    lstrcpyn(pDest, lpsz ? lpsz : "", 20);
}

} // namespace

CCTabListBox::CCTabListBox(CCSuperItemBank* pBank, CCRect rc, LPCSTR lpszName, CCSuperList* pList,
                           short nFont, CCTabScrollBar* pScrollBar, int nScrollMode, int nLang,
                           int nId, short nFontOther)
    : CCTabItem(pBank, rc, lpszName, nId, NULL), bColumnsDefined(FALSE), pScrollBarItem(pScrollBar),
      pProgressItem(NULL), nFontOtherNo(nFontOther), nVisibleRows(0)
{
    bClipCopy = TRUE;
    bAutoSelect = FALSE;
    bCheckBoxes = FALSE;
    bHoverTip = TRUE;
    pTipProvider = NULL;
    for (int i = 0; i < 7; i++)
        abStyle[i] = FALSE;
    abStyle[0] = abStyle[1] = TRUE;
    bAlwaysCentre = nScrollMode;
    bEmptySelAllowed = FALSE;
    // The sets exist only while they are needed: pChecks with check boxes on, pSelection in a
    // multiple-selection style. NULL means the feature is off.
    pChecks = pSelection = NULL;
    clrBack = CCColor(GetSysColor(COLOR_WINDOW));
    clrText = CCColor(GetSysColor(COLOR_WINDOWTEXT));
    pBackImage = NULL;
    nLinkKind = 1;
    nListLang = nLang;
    pShape = NULL;
    nSelectStyle = 0;
    pSource = pList;
    pScrollItem = pScrollBar;
    pProgress = NULL;
    nProgressTag = 0;
    hHotkeyCursor = NULL;
    // -1 means no font has been measured yet, so the first font FillColumn measures with a real
    // height replaces it.
    nMaxFontHeight = -1;
    nAscent = 0;
    nColumns = 0;
    nListFont = (WORD)nFont;
    // Not set yet: Attach replaces a height of 0 or less with one taken from the fonts.
    nItemHeight = -1;
    CopySeparator(szColSep, "       ");
    CopySeparator(szItemSep, "\r\n");
    if (pScrollBar)
        pScrollBar->AddInformItem(this);
    nCrtIdx = nTopIdx = 0;
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName()) {
        nCrtIdx = (int)pApp->GetProfileInt(GetName(), s_szCrtIdx, 0);
        nTopIdx = (int)pApp->GetProfileInt(GetName(), s_szTopIdx, 0);
    }
    // A stored index outside the list, or below 0, starts at the top.
    int nCount = pSource ? pSource->GetCount() : 0;
    if (nCrtIdx < 0 || nCrtIdx >= nCount)
        nCrtIdx = 0;
    if (nTopIdx < 0)
        nTopIdx = 0;
    // The top may not lie below the current item: a stored top of 8 with current item 5 becomes 5.
    // For an empty or missing list both end at 0.
    if (nTopIdx > nCrtIdx)
        nTopIdx = nCrtIdx;
}

CCTabListBox::~CCTabListBox()
{
    // Both bit sets belong to the item. They are not saved; only the two indexes go to the
    // profile.
    delete pChecks;
    delete pSelection;
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName()) {
        pApp->WriteProfileInt(GetName(), s_szCrtIdx, nCrtIdx);
        pApp->WriteProfileInt(GetName(), s_szTopIdx, nTopIdx);
    }
}

// ---- attach ----

int CCTabListBox::RowHeight()
{
    int nTallest = nMaxFontHeight;
    // Before any column is defined nMaxFontHeight is still -1, so the list's own font is measured
    // instead.
    if (!bColumnsDefined && g_pFontManager) {
        CCFontInfo fi;
        memset(&fi, 0, sizeof(fi));
        if (g_pFontManager->GetFont(nListFont, &fi, false, nListLang == 2 ? 2 : 0))
            nTallest = fi.nHeight;
    }
    // A row height of 0 or less is the tallest font's, and never 0.
    int nHeight = nItemHeight > 0 ? nItemHeight : nTallest;
    // LastTop and Attach divide by this height, so with no font found the result is 1 rather than
    // -1.
    return nHeight > 0 ? nHeight : 1;
}

int CCTabListBox::LastTop()
{
    // The highest top index that still fills the view: 50 items in 200 pixels at 16 each show 12
    // whole rows, giving 38. A list that fits entirely gives 0.
    int nLast = GetCount() - rect.Height() / RowHeight();
    return nLast > 0 ? nLast : 0;
}

BOOL CCTabListBox::Attach(CWnd* pParent)
{
    // Runs before the height is settled because FillColumn raises nMaxFontHeight, which RowHeight
    // then uses.
    if (!bColumnsDefined) {
        CCColor aclr[12];
        CCListColors dflt;
        // Four triples in the order TakeColors expects; the last comes from a default
        // CCListColors.
        CCColor aclrDefault[12] = {
            clrBack, clrText, clrRed,
            CCColor(GetSysColor(COLOR_MENU)), CCColor(GetSysColor(COLOR_BTNTEXT)), clrYellow,
            CCColor(GetSysColor(COLOR_HIGHLIGHT)), CCColor(GetSysColor(COLOR_HIGHLIGHTTEXT)), clrYellow,
            dflt.clrBack, dflt.clrText, dflt.clrErab,
        };
        memcpy(aclr, aclrDefault, sizeof(aclr));
        // One column over the full width, with 0x8000 for both fonts so that they resolve to the
        // item's own.
        FillColumn(arColumns[0], 0, 2, nListLang, (short)rect.Width(), 0x8000, aclr, 0x8000);
        nColumns = 1;
        // The default column is now a real one: an AddColumn made after this goes behind it as the
        // second column.
        bColumnsDefined = TRUE;
    }
    // The height found is stored, so a later attach keeps it even if a taller font has been added
    // since, unless SetItemHeight resets it. It must be above 0 for the division below.
    if (nItemHeight <= 0)
        nItemHeight = (short)RowHeight();
    nVisibleRows = (short)(rect.Height() / nItemHeight);
    // With 50 items and 12 visible rows the bar runs from 0 to 38, the same end that LastTop
    // gives.
    if (pScrollBarItem)
        pScrollBarItem->SetRange(0, GetCount() - nVisibleRows, TRUE);
    rc = rect;
    // Looked up again at each attach. The result is NULL when the progress item has no window or
    // its window is of another class.
    pProgress = pProgressItem ? dynamic_cast<CCProgress*>(pProgressItem->GetWnd()) : NULL;
    // The list receives the address of the CCListItemData base, which is why the cast comes before
    // the conversion to LPARAM.
    return AttachWith(pParent, (LPARAM) static_cast<CCListItemData*>(this));
}

void CCTabListBox::Inform(WORD wEvent)
{
    // Sent as a CCTabItem pointer, so a receiver must convert the lParam back to that type before
    // going to a derived one.
    listeners.Send(CCM_LISTEVENT, wEvent, (LPARAM) static_cast<CCTabItem*>(this), FALSE);
}

// ---- columns and looks ----

void CCTabListBox::FillColumn(CCListColumn& col, int nIndex, int nAlign, int nLang, short nWidth,
                              int nFont, const CCColor aclr[12], int nFontOther)
{
    col.nAlign = nAlign;
    col.nLang = nLang;
    // A negative width leaves the column's present width alone.
    if (nWidth >= 0)
        col.nWidth = nWidth;
    // Each column has a font for English and one for right-to-left text. The own font goes to the
    // side of the column's language and the other font to the opposite side: with nLang 2, nOwn
    // lands in anFontEng and nOther in anFontRtl.
    int nOwn = Resolve(nFont, (short)nListFont);
    int nOther = Resolve(nFontOther, nFontOtherNo);
    BOOL bEnglish = nLang == 2;
    anFontEng[nIndex] = (WORD)(bEnglish ? nOwn : nOther);
    anFontRtl[nIndex] = (WORD)(bEnglish ? nOther : nOwn);
    // The list looks the fonts up again for itself; here they only measure the rows.
    if (g_pFontManager) {
        g_pFontManager->GetFont(anFontRtl[nIndex], &col.fiRtl, false, 0);
        g_pFontManager->GetFont(anFontEng[nIndex], &col.fiEng, false, 2);
    }
    const CCFontInfo& fi = bEnglish ? col.fiEng : col.fiRtl;
    // A running maximum over the columns, which only grows: giving a column a smaller font later
    // does not lower it. The ascent is taken from the same font so that the two belong together.
    // Only the font of the column's own language is measured.
    if (fi.nHeight > nMaxFontHeight) {
        nMaxFontHeight = (short)fi.nHeight;
        nAscent = (short)fi.nAscent;
    }
    CCListColors acs[4];
    TakeColors(acs, aclr);
    col.csNormal = acs[0];
    col.csSelNoFocus = acs[1];
    col.csSelFocus = acs[2];
    col.csSelAlt = acs[3];
}

BOOL CCTabListBox::AddColumn(int nAlign, short nWidth, int nFont, int nLang,
                             const CCColor aclr[12], int nFontOther)
{
    // Set before the limit is tested; from here on Attach no longer builds its default column.
    bColumnsDefined = TRUE;
    // Room for nine columns, indexes 0 to 8.
    if (nColumns >= 9)
        return FALSE;
    FillColumn(arColumns[nColumns], nColumns, nAlign, nLang, nWidth, nFont, aclr, nFontOther);
    nColumns++;
    // The model is already filled, so a list shown later needs nothing more. A live list is told
    // as well, with the font numbers resolved first, so that bit 15 does not stand for an own font
    // there.
    if (List()) {
        CCListColors acs[4];
        TakeColors(acs, aclr);
        List()->AddColumn(nAlign, nWidth, (short)Resolve(nFont, (short)nListFont), nLang, acs,
                          (short)Resolve(nFontOther, nFontOtherNo));
    }
    return TRUE;
}

BOOL CCTabListBox::SetColumn(short nIndex, int nAlign, int nLang, short nWidth, int nFont,
                             const CCColor aclr[12], int nFontOther)
{
    // Changes existing columns only; a new one has to come from AddColumn.
    if (nIndex < 0 || nIndex >= nColumns)
        return FALSE;
    FillColumn(arColumns[nIndex], nIndex, nAlign, nLang, nWidth, nFont, aclr, nFontOther);
    if (List()) {
        CCListColors acs[4];
        TakeColors(acs, aclr);
        List()->SetColumn(nIndex, nAlign, nLang, nWidth, (short)Resolve(nFont, (short)nListFont),
                          acs, (short)Resolve(nFontOther, nFontOtherNo));
    }
    return TRUE;
}

BOOL CCTabListBox::SetColumnWidth(short nIndex, short nWidth)
{
    if (nIndex < 0 || nIndex >= nColumns)
        return FALSE;
    arColumns[nIndex].nWidth = nWidth;
    if (List())
        List()->SetColumnWidth(nIndex, nWidth);
    return TRUE;
}

void CCTabListBox::SetBackImage(CCImage* pImage)
{
    pBackImage = pImage;
    if (List())
        List()->SetBackImage(pImage);
}

void CCTabListBox::SetShapeRgn(CCRgn* pRgn)
{
    pShape = pRgn;
    if (List())
        List()->SetShapeRgn(pRgn);
}

void CCTabListBox::SetItemHeight(short nHeight)
{
    // A height of 0 or less makes the next Attach choose one from the fonts.
    nItemHeight = nHeight;
    if (List())
        List()->SetItemHeight(nHeight);
}

void CCTabListBox::SetStyle(BOOL b1, BOOL b2, BOOL b3, BOOL b4, BOOL b5, BOOL b6, BOOL b7)
{
    BOOL ab[7] = {b1, b2, b3, b4, b5, b6, b7};
    // Copied as one block, so abStyle must keep the same element type and at least these seven
    // places.
    memcpy(abStyle, ab, sizeof(ab));
    if (List())
        List()->SetStyle(b1, b2, b3, b4, b5, b6, b7);
}

void CCTabListBox::SetHotkeyCursor(HCURSOR hCursor)
{
    hHotkeyCursor = hCursor;
    if (List())
        List()->SetHotkeyCursor(hCursor);
}

void CCTabListBox::SetCheckBoxImages(CCImage* pChecked, CCImage* pUnchecked, short nMargin,
                                     short nColumn, int nSide, int n1, int n2)
{
    lyCheck.pCheckedImg = pChecked;
    lyCheck.pUncheckedImg = pUnchecked;
    lyCheck.dwReserved1 = (DWORD)n1;
    lyCheck.dwReserved2 = (DWORD)n2;
    lyCheck.nCheckMargin = (WORD)nMargin;
    lyCheck.nCheckColumn = (WORD)nColumn;
    lyCheck.nCheckSide = nSide;
    if (List())
        List()->SetCheckBoxImages(pChecked, pUnchecked, (WORD)nMargin, (WORD)nColumn, nSide,
                                  (DWORD)n1, (DWORD)n2);
}

void CCTabListBox::SetHoverTip(BOOL bOn, void* pCallback)
{
    if (List())
        List()->SetHoverTip(bOn, pCallback);
    bHoverTip = bOn;
    pTipProvider = pCallback;
}

void CCTabListBox::SetClipboardCopy(BOOL bOn, LPCSTR lpszItemSep, LPCSTR lpszColumnSep)
{
    bClipCopy = bOn;
    CopySeparator(szColSep, lpszColumnSep);
    CopySeparator(szItemSep, lpszItemSep);
    // The list gets the shortened copies rather than the caller's strings, so shown and hidden
    // state agree on the separators.
    if (List())
        List()->SetClipboardCopy(bOn, szItemSep, szColSep);
}

// ---- source and fill ----

void CCTabListBox::SetSource(CCSuperList* pList)
{
    pSource = pList;
    // A live list handles the change itself; the rest is for the hidden item.
    if (List()) {
        List()->SetSource(pList);
        return;
    }
    // Positions and marks refer to items of the old list, so the indexes return to 0 and each
    // existing bit set is replaced by one of the new size.
    nCrtIdx = nTopIdx = 0;
    int nCount = GetCount();
    if (pChecks) {
        delete pChecks;
        pChecks = new CCBitSet(nCount);
    }
    if (pSelection) {
        delete pSelection;
        pSelection = new CCBitSet(nCount);
        // Keeps one item selected unless an empty selection is allowed. For an empty list SetSel
        // refuses index 0 and nothing is marked.
        if (!bEmptySelAllowed)
            SetSel(nCrtIdx, 1);
    }
}

// The lists answer their query with 1; without a list there is nobody to ask.
BOOL CCTabListBox::QuerySource()
{
    return pSource != NULL;
}

void CCTabListBox::UpdateCount()
{
    if (List()) {
        List()->UpdateCount();
        return;
    }
    int nCount = GetCount();
    // A current item beyond the end goes back to the first, not to the last: with item 7 current,
    // shrinking to 5 items gives 0. This comes before the selection step, since SetSel refuses an
    // index outside the list.
    if (nCrtIdx >= nCount)
        nCrtIdx = 0;
    if (nTopIdx > LastTop())
        nTopIdx = LastTop();
    if (IsMulti() && pSelection) {
        // The selection moves to a set of the new size. The pointer is exchanged before SetSel is
        // called, because SetSel writes through pSelection.
        CCBitSet* pNew = new CCBitSet(nCount);
        pNew->CopyCommon(*pSelection);
        delete pSelection;
        pSelection = pNew;
        // Shrinking may have cut off every selected item; the current one is then selected in
        // their place.
        if (!bEmptySelAllowed && pSelection->IsEmpty())
            SetSel(nCrtIdx, 1);
    }
    if (bCheckBoxes && pChecks) {
        // Items that are new come checked.
        CCBitSet* pNew = new CCBitSet(nCount);
        // SetAll must come before CopyCommon or it would wipe out the old marks. Growing from 10
        // to 12 items keeps marks 0 to 9 and leaves 10 and 11 checked.
        pNew->SetAll();
        pNew->CopyCommon(*pChecks);
        delete pChecks;
        pChecks = pNew;
    }
}

void CCTabListBox::Refresh(BOOL bWhole)
{
    if (List())
        List()->Refresh(bWhole);
}

void CCTabListBox::StartFillByChar(char ch)
{
    // Needs a live list: a request made while the item is hidden is dropped, not kept for the next
    // attach. The same goes for the other fill and refresh calls here.
    if (List())
        List()->StartFillByChar(ch);
}

void CCTabListBox::StartFillByValue(int n)
{
    if (List())
        List()->StartFillByValue(n);
}

void CCTabListBox::RefreshSource()
{
    if (List())
        List()->RefreshSource();
}

// ---- current and top item ----

int CCTabListBox::GetCount()
{
    // The live list's count comes first; the source is asked only while the item is hidden.
    if (List())
        return List()->GetCount();
    return pSource ? pSource->GetCount() : 0;
}

int CCTabListBox::GetCurIndex()
{
    return List() ? List()->GetCurIndex() : nCrtIdx;
}

void CCTabListBox::SetCurIndex(int n)
{
    // An index outside the list is ignored rather than moved to the nearest valid one, so an empty
    // list accepts none.
    if (n < 0 || n >= GetCount())
        return;
    if (List())
        List()->SetCurIndex(n);
    else
        nCrtIdx = n;
}

void CCTabListBox::SetTopIndex(int n)
{
    // Refuses a top that would leave blank rows at the end; LastTop is itself a valid value.
    if (n < 0 || n > LastTop())
        return;
    if (List())
        List()->SetTopIndex(n);
    else
        nTopIdx = n;
}

LPCSTR CCTabListBox::GetLinkedListText()
{
    // Gives the same text as GetCurText, but NULL instead of an empty string while hidden, so
    // callers must test for it.
    return List() ? List()->GetCurText() : NULL;
}

LPCSTR CCTabListBox::GetCurText()
{
    return List() ? List()->GetCurText() : "";
}

void CCTabListBox::GetItemText(int n, char* pBuf, int nSize, LPCSTR lpszSep)
{
    if (List())
        List()->GetItemText(n, pBuf, nSize, lpszSep);
    else if (pBuf && nSize > 0)
        pBuf[0] = 0;
}

CRect* CCTabListBox::GetRowRect(CRect* pRect, short nRow)
{
    if (List())
        *pRect = List()->GetRowRect(nRow);
    else
        pRect->SetRect(0, 0, 0, 0);
    return pRect;
}

DWORD CCTabListBox::GetFocusTime()
{
    return List() ? List()->GetFocusTime() : 0;
}

int CCTabListBox::GetHotkeyId()
{
    return List() ? List()->GetHotkeyId() : 0;
}

// ---- selection ----

BOOL CCTabListBox::SelectItem(int n, int nOp, BOOL bExtend)
{
    if (n < 0 || n >= GetCount())
        return FALSE;
    if (List())
        return List()->SelectItem(n, nOp, bExtend);
    // In single style choosing an item just makes it current; nOp and bExtend play no part.
    if (!IsMulti()) {
        nCrtIdx = n;
        return TRUE;
    }
    // Read before the clearing below, because operations 2 and 3 depend on the state the item had.
    BOOL bOld = pSelection && pSelection->IsSet(n);
    // Without bExtend the other items lose their selection; -1, -1 means the whole list.
    if (!bExtend)
        SelectRange(0, -1, -1);
    // Operation 2 restores the old state and 3 reverses it. With item 4 selected, nOp 3 and no
    // bExtend, bOld is TRUE, everything is cleared and nOp becomes 0, so item 4 ends unselected.
    if (nOp == 2)
        nOp = bOld;
    else if (nOp == 3)
        nOp = !bOld;
    CCListBox::ApplyOp(pSelection, n, nOp);
    return TRUE;
}

void CCTabListBox::SetSelectStyle(int nStyle, BOOL bNoAutoSel)
{
    int nOld = nSelectStyle;
    bEmptySelAllowed = bNoAutoSel;
    nSelectStyle = nStyle;
    if (nStyle == 1 || nStyle == 2) {
        // Only the step from single style builds a set; changing between 1 and 2 keeps the present
        // selection.
        if (nOld == 0) {
            delete pSelection;
            pSelection = new CCBitSet(GetCount());
            // Auto select is allowed in single style only, as SetAutoSelect also enforces for a
            // hidden item.
            bAutoSelect = FALSE;
            if (!bEmptySelAllowed)
                SetSel(GetCurIndex(), 1);
        }
        if (List())
            List()->SetSelectStyle(nStyle, TRUE);
    } else if (nStyle == 0 && (nOld == 1 || nOld == 2)) {
        // The live list leaves the multiple style before the set is deleted; the other order would
        // leave it in that style with its selection gone.
        if (List())
            List()->SetSelectStyle(0, TRUE);
        delete pSelection;
        pSelection = NULL;
    }
}

void CCTabListBox::SetAutoSelect(BOOL bAuto)
{
    if (List()) {
        List()->SetAutoSelect(bAuto);
        return;
    }
    // In a multiple style a request to turn it on only traces a warning, and turning it off does
    // nothing.
    if (!IsMulti())
        bAutoSelect = bAuto;
    else if (bAuto)
        _RPTF1(_CRT_WARN, "%s\n", s_szAutoSelect);
}

void CCTabListBox::SetSel(int n, int nOp)
{
    if (n < 0 || n >= GetCount())
        return;
    if (List()) {
        List()->SetSel(n, nOp);
        return;
    }
    // In single style nOp is ignored, so even operation 0 makes n the current item.
    if (IsMulti())
        CCListBox::ApplyOp(pSelection, n, nOp);
    else
        nCrtIdx = n;
}

void CCTabListBox::SelectRange(int nOp, int nFirst, int nLast)
{
    if (!IsMulti() || !pSelection)
        return;
    int nCount = GetCount();
    // Only the pair -1, -1 means all items. Otherwise the ends are put in order before either path
    // uses them, so 7, 3 covers items 3 to 7.
    BOOL bAll = nFirst == -1 && nLast == -1;
    if (!bAll) {
        // Both ends inside the list, in either order; one end -1 alone is refused.
        if (nFirst < 0 || nLast < 0 || nFirst >= nCount || nLast >= nCount)
            return;
        if (nFirst > nLast) {
            int n = nFirst;
            nFirst = nLast;
            nLast = n;
        }
    }
    if (List()) {
        List()->SelectRange(nOp, nFirst, nLast);
        return;
    }
    if (bAll) {
        CCListBox::ApplyOpToAll(pSelection, nOp);
        return;
    }
    for (int i = nFirst; i <= nLast; i++)
        CCListBox::ApplyOp(pSelection, i, nOp);
}

BOOL CCTabListBox::IsSelected(int n)
{
    // Read from the item's own set even while the list is shown; in single style the current item
    // is the selection.
    if (IsMulti())
        return pSelection && pSelection->IsSet(n);
    return n == GetCurIndex();
}

int CCTabListBox::GetSelCount()
{
    // Single style has no set, and its one current item counts as 1.
    return pSelection ? pSelection->GetSetCount() : 1;
}

void CCTabListBox::GetSelBitSet(CCBitSet* pOut)
{
    // On refusal pOut is left untouched, so the caller cannot take its contents as an answer.
    if (!IsMulti() || !pSelection) {
        _RPTF1(_CRT_WARN, "%s\n", s_szSingle);
        return;
    }
    *pOut = *pSelection;
}

void CCTabListBox::SetSelBitSet(CCBitSet set)
{
    if (!IsMulti() || !pSelection) {
        _RPTF1(_CRT_WARN, "%s\n", s_szSingle);
        return;
    }
    // The set passed in may be of another size than the list. As the bits change without the
    // list's own methods, a shown list has to be told to repaint.
    pSelection->CopyCommon(set);
    if (List())
        List()->Invalidate(FALSE);
}

// ---- check marks ----

BOOL CCTabListBox::SetCheckBoxes(BOOL bOn, CCBitSet* pInit)
{
    // Turning off what is already off ends here. The return value is the resulting state, not
    // success, so FALSE is the normal answer to turning off.
    if (!bOn && !bCheckBoxes)
        return FALSE;
    if (List()) {
        bCheckBoxes = List()->SetCheckBoxes(bOn, pInit);
        return bCheckBoxes;
    }
    if (bOn) {
        // Asking again while the boxes are on keeps the marks and ignores pInit.
        if (!bCheckBoxes) {
            delete pChecks;
            pChecks = new CCBitSet(GetCount());
            // All items start checked and pInit then overrides those it covers: with 3 bits for 5
            // items, items 3 and 4 stay checked.
            pChecks->SetAll();
            if (pInit)
                pChecks->CopyCommon(*pInit);
        }
    } else {
        delete pChecks;
        pChecks = NULL;
    }
    bCheckBoxes = bOn;
    return bOn;
}

void CCTabListBox::SetCheck(int n, int nOp)
{
    if (!bCheckBoxes || n < 0 || n >= GetCount())
        return;
    if (List())
        List()->SetCheck(n, nOp);
    else
        CCListBox::ApplyOp(pChecks, n, nOp);
}

void CCTabListBox::CheckAll(int nOp)
{
    if (!bCheckBoxes || !pChecks)
        return;
    if (List()) {
        List()->CheckAll(nOp);
        return;
    }
    CCListBox::ApplyOpToAll(pChecks, nOp);
}

void CCTabListBox::CheckSelected(int nOp)
{
    // Needs both sets, hence a multiple-selection style and check boxes together.
    if (!IsMulti() || !bCheckBoxes || !pChecks || !pSelection)
        return;
    if (List()) {
        // The list object can be there without a window; the call is then dropped.
        if (List()->m_hWnd)
            List()->CheckSelected(nOp);
        return;
    }
    CCListBox::CombineChecks(pChecks, *pSelection, nOp);
}

// Without check boxes nothing is checked.
BOOL CCTabListBox::IsChecked(int n)
{
    return bCheckBoxes && pChecks && pChecks->IsSet(n);
}

int CCTabListBox::GetCheckedCount()
{
    return bCheckBoxes && pChecks ? pChecks->GetSetCount() : 0;
}

void CCTabListBox::GetCheckBitSet(CCBitSet* pOut)
{
    // As in GetSelBitSet, pOut keeps its old contents when the call is refused.
    if (!bCheckBoxes || !pChecks) {
        _RPTF1(_CRT_WARN, "%s\n", s_szNoChecks);
        return;
    }
    *pOut = *pChecks;
}

void CCTabListBox::CopyFrom(const CCTabListBox* pOtherItem)
{
    // GetCurIndex and IsMulti are called on the other item, and GetCurIndex is not const; the
    // other item is only read.
    CCTabListBox* pOther = const_cast<CCTabListBox*>(pOtherItem);
    if (!pOther || pOther == this)
        return;
    // The selection is copied only between two multiple-selection items. Check marks, columns and
    // source stay as they are.
    if (IsMulti() && pSelection) {
        if (!pOther->IsMulti() || !pOther->pSelection)
            _RPTF1(_CRT_WARN, "%s\n", s_szSingle);
        else
            pSelection->CopyCommon(*pOther->pSelection);
    }
    if (List()) {
        // The current index is asked of the other item through GetCurIndex, which consults its
        // list if that is shown, while its top index is read from the item's field.
        List()->SetCurIndex(pOther->GetCurIndex());
        List()->SetTopIndex(pOther->nTopIdx);
    } else {
        nTopIdx = pOther->nTopIdx;
        nCrtIdx = pOther->GetCurIndex();
    }
}

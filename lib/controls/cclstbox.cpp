// cclstbox.cpp - the list window's model: source and fill, columns, the current item, the
// selection and check sets, the rows held by the Windows list box, and the form-item protocol.
#include "cclstbox.h"
#include "cclbitem.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccimgprt.h"
#include "ccprogrs.h"
#include "ccscrbar.h"
#include "ccscritm.h"
#include "ccsprlst.h"
#include <crtdbg.h>
#include <string.h>

namespace {

// Holds the list's state and keeps it in step with the Windows list box, the scroll bar and the
// borrowed form item. The Windows list box contains just the visible page, each entry being an
// item's index, and LoadVisibleRows shifts or refills that page. Changes of the current item pass
// through SetCurItem, which picks the new top row, updates the selection set, scrolls or redraws,
// and then reports through Inform. The selection and check sets are sized to nCount, so a new
// count calls for new sets. For a pooled list, OnAttach copies the item's state in and OnDetach
// hands the changes back.
const DWORD kListStyle = 0x50010421;   // WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_WANTKEYBOARDINPUT
                                       // | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY
const UINT kOwnBarId = 5000;
const UINT kFillTimer = 5679;
// Two characters, a backslash and a capital C; SplitColumns steps over both.
const char kColumnBreak[] = "\\C";

} // namespace

CCListColors::CCListColors()
    : clrBack(GetSysColor(COLOR_WINDOW)), clrText(clrBlack), clrErab(clrRed)
{
}

CCListColumn::CCListColumn() : nAlign(0), nWidth(0), nLang(0)
{
    memset(&fiRtl, 0, sizeof(fiRtl));
    memset(&fiEng, 0, sizeof(fiEng));
}

BEGIN_MESSAGE_MAP(CCListBox, CListBox)
    ON_CONTROL_REFLECT(LBN_DBLCLK, OnDblClk)
    ON_MESSAGE(CCM_ITEMEVENT, OnItemEvent)
    ON_MESSAGE(CCM_SCROLL, OnScrollMsg)
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
    ON_WM_MOUSEWHEEL()
    ON_WM_CREATE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCListBox::CCListBox(CCSuperList* pSourceNew, WORD nFontRtl, CCSuperScrollBar* pBar, BOOL bCentre,
                     int nLang, int nHelp, WORD nFontEng)
    : CCListBox()
{
    // The default constructor made the list pooled; a list built with a source stands alone, sets
    // itself up in OnCreate and frees its own sets.
    bPooled = FALSE;
    pSource = pSourceNew;
    nDefFontRtl = nFontRtl;
    nDefFontEng = nFontEng;
    pScrollBar = pBar;
    // Without a bar from the caller, OnCreate makes one and the destructor deletes it.
    bNoScrollBar = pBar == NULL;
    bAlwaysCentre = bCentre;
    nListLang = nLang;
    nHelpId = nHelp;
    nCount = pSource ? pSource->GetCount() : 0;
}

CCListBox::CCListBox()
    : bAutoSelect(FALSE), bHasColumns(FALSE), bClipCopy(FALSE), bCheckBoxes(FALSE), bDblClick(FALSE),
      bFocus(FALSE), bStyle2(FALSE), bHoverTip(FALSE), pTipProvider(NULL), bTipShown(FALSE),
      bTipPending(FALSE), bHLines(FALSE), bHotkeys(FALSE), bOwnCapture(FALSE), bStyle1(FALSE),
      bScrollDown(FALSE), bScrollUp(FALSE), bNoScrollBar(FALSE), bNoHover(FALSE), bSyncingBar(FALSE),
      bAlwaysCentre(FALSE), bDragging(FALSE), bEmptySelAllowed(FALSE), bAltSelColors(FALSE),
      bInforming(FALSE), bTopTextSel(FALSE), bPooled(TRUE), bDragTimer(FALSE), bVLines(FALSE),
      chLastBase(0), pChecks(NULL), pSelection(NULL), clrBack(GetSysColor(COLOR_WINDOW)),
      clrText(GetSysColor(COLOR_WINDOWTEXT)), pBackImage(NULL), pDefImage(NULL), pDefChecked(NULL),
      pDefUnchecked(NULL), nLinkKind(1), nListLang(2), pProgress(NULL), pShape(NULL), nSelectStyle(0), pSource(NULL),
      pScrollBar(NULL), pItem(NULL), szCheck(0, 0), nProgressTag(0), pTipWnd(NULL), pPrevCapture(NULL),
      nHotkeyId(0), hCurCursor(NULL), hHotkeyCursor(NULL), nHelpId(0), nMaxFontHeight(-1), nColumns(0),
      nDefFontRtl(0), nDefFontEng(0), nHoverColumn(-1), nAscent(0), nInformCount(0), nItemHeight(-1),
      nVisibleRows(0), nCurIndex(0), nCount(0), dwFocusTick(0), nHoverItem(-1), nAnchor(0), nTopIndex(0),
      lpszHoverText(NULL)
{
    memset(&fiList, 0, sizeof(fiList));
    // Seven blanks and a terminator, the same column separator that a form item starts with.
    memset(szColSep, ' ', 7);
    szColSep[7] = 0;
    strcpy(szItemSep, "\r\n");
    brBack.CreateSolidBrush(clrBack);
}

CCListBox::~CCListBox()
{
    // The window goes first: losing the focus on the way reloads rows and hides the tip.
    DestroyWindow();
    // A pooled list's sets belong to the form item and must not be freed here.
    if (!bPooled) {
        delete pChecks;
        delete pSelection;
    }
    if (pTipWnd) {
        pTipWnd->DestroyWindow();
        delete pTipWnd;
    }
    if (bNoScrollBar && pScrollBar && !bPooled)
        delete (CCScrollBar*)pScrollBar;
    delete pDefChecked;
    delete pDefUnchecked;
    delete pDefImage;
    delete[] lpszHoverText;
}

BOOL CCListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // The style leaves out LBS_HASSTRINGS, so the list box stores the number passed with
    // LB_ADDSTRING instead of text. OnCreate runs inside this call, before the tip window exists.
    if (!CListBox::Create(dwStyle | kListStyle, rect, pParent, nID))
        return FALSE;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_NOCLOSE, ::LoadCursor(NULL, IDC_HAND),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    pTipWnd = new CWnd;
    // The tip is a popup owned by the list, so it needs the list's handle and is made last.
    pTipWnd->CreateEx(0, lpszClass, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, m_hWnd, NULL);
    return TRUE;
}

int CCListBox::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CListBox::OnCreate(lpcs) == -1)
        return -1;
    // A pooled window gets its fonts, columns and colours from OnAttach, each time an item borrows
    // it.
    if (bPooled)
        return 0;
    if (bNoScrollBar) {
        CCScrollBar* pBar = new CCScrollBar(0, 100, 10);
        // The position is a placeholder; OnSize moves the bar to the list's right edge.
        pBar->Create(SBS_VERT, CRect(-20, -20, 10, 10), GetParent(), kOwnBarId);
        pScrollBar = pBar;
    }
    if (pScrollBar)
        pScrollBar->AddInformWnd(this);
    SetWindowContextHelpId(nHelpId);
    if (g_pFontManager && g_pFontManager->GetFont(nDefFontRtl, &fiList, TRUE, nListLang) && fiList.pFont)
        SetFont(fiList.pFont, FALSE);
    if (!bHasColumns) {
        CCListColors acs[4] = {
            CCListColors(clrBack, clrText, clrRed),
            CCListColors(GetSysColor(COLOR_MENU), GetSysColor(COLOR_BTNTEXT), clrYellow),
            CCListColors(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT), clrYellow),
            CCListColors()};
        // 0x8000 is negative as a short, which SetColumn reads as the default font. The one column
        // takes the full width of the window.
        AddColumn(nListLang == 2 ? 1 : 2, (short)(lpcs->cx), (short)0x8000, nListLang, acs, (short)0x8000);
    }
    // A height of -1 means none was given. This must follow AddColumn, because SetColumn is what
    // raises nMaxFontHeight from the fonts.
    if (nItemHeight == -1)
        nItemHeight = nMaxFontHeight;
    return 0;
}

void CCListBox::SetScrollBar(CCSuperScrollBar* pBar)
{
    pScrollBar = pBar;
    // Before the window exists the bar is just stored, and OnCreate registers the list with it.
    if (pBar && m_hWnd)
        pBar->AddInformWnd(this);
}

// ---- events ---------------------------------------------------------------------------------

BOOL CCListBox::AddInformWnd(CWnd* pWnd, WORD wMask)
{
    AddListener(arInformData, nInformCount, pWnd, wMask);
    return TRUE;
}

void CCListBox::Inform(WORD wEvent)
{
    // An event raised while another is being sent is dropped; the outer send keeps its guard.
    if (bInforming)
        return;
    bInforming = TRUE;
    // With a form item attached, the item passes the event on, and the windows registered through
    // AddInformWnd are not told.
    if (pItem) {
        pItem->Inform(wEvent);
    } else {
        SendToMasked(arInformData, nInformCount, CCM_LISTEVENT, wEvent, (LPARAM)this);
    }
    bInforming = FALSE;
}

// ---- source and fill ------------------------------------------------------------------------

void CCListBox::ReplaceSelectionSet(CCBitSet* pNew)
{
    // The old set is freed here, so whatever is still needed from it must be copied first, as
    // UpdateCount does. The item's pointer is changed too, or it would be left pointing at freed
    // memory.
    delete pSelection;
    pSelection = pNew;
    if (pItem)
        pItem->pSelection = pNew;
}

void CCListBox::ReplaceCheckSet(CCBitSet* pNew)
{
    delete pChecks;
    pChecks = pNew;
    if (pItem)
        pItem->pChecks = pNew;
}

void CCListBox::SetBarRange(BOOL bReset)
{
    if (pItem && pItem->pScrollItem)
        pItem->pScrollItem->SetRange(0, LastTop(), bReset);
    else if (pScrollBar)
        pScrollBar->SetRange(0, LastTop(), bReset);
}

void CCListBox::SyncScrollBar(int nTop)
{
    // Notices that reach OnScrollMsg while the flag is set are ignored, so the list does not
    // answer its own change of the bar.
    bSyncingBar = TRUE;
    if (pItem && pItem->pScrollItem)
        pItem->pScrollItem->SetPos(nTop, TRUE);
    else if (pScrollBar)
        pScrollBar->SetPos(nTop, TRUE, TRUE);
    bSyncingBar = FALSE;
}

void CCListBox::SetSource(CCSuperList* pSourceNew)
{
    // Also called with the present source to start afresh after a fill or a changed count. The
    // list does not free the source it had.
    pSource = pSourceNew;
    bDragging = bScrollDown = bScrollUp = bSyncingBar = FALSE;
    if (bDragTimer && m_hWnd)
        KillTimer(5678);
    bDragTimer = FALSE;
    nCurIndex = nTopIndex = 0;
    // The count comes first, as both sets, the bar range and the rows are built from it.
    nCount = pSource ? pSource->GetCount() : 0;
    if (bHotkeys)
        arHotkeys.RemoveAll();
    if (nSelectStyle != 0) {
        ReplaceSelectionSet(new CCBitSet(nCount));
        if (!bEmptySelAllowed && nCount > 0)
            pSelection->Set(0, TRUE);
    }
    if (bCheckBoxes) {
        CCBitSet* pNew = new CCBitSet(nCount);
        // Items start out checked, while in the selection at most the first one is set.
        pNew->SetAll();
        ReplaceCheckSet(pNew);
    }
    SetBarRange(TRUE);
    LoadVisibleRows(0, TRUE);
    Inform(0x4000);
}

void CCListBox::UpdateCount()
{
    int nNew = pSource ? pSource->GetCount() : 0;
    if (nNew == nCount)
        return;
    int nOld = nCount;
    int nOldCur = nCurIndex;
    nCount = nNew;
    // An item that no longer exists cannot stay current, so the first one takes its place; the
    // 0x4000 event at the end tells the listeners.
    if (nCurIndex >= nCount)
        nCurIndex = 0;
    if (nTopIndex > LastTop())
        nTopIndex = LastTop();
    SetBarRange(FALSE);
    if (pSelection) {
        CCBitSet* pNew = new CCBitSet(nCount);
        // Growing from 10 to 12 items keeps the selection of 0 to 9 and leaves 10 and 11
        // unselected. If shrinking removed all selected items, the current one is selected when an
        // empty selection is not allowed.
        pNew->CopyCommon(*pSelection);
        ReplaceSelectionSet(pNew);
        if (!bEmptySelAllowed && pSelection->IsEmpty() && nCount > 0)
            pSelection->Set(nCurIndex, TRUE);
    }
    if (pChecks) {
        CCBitSet* pNew = new CCBitSet(nCount);
        // New items are to be checked, so the new set is filled first and the old states are
        // copied over the common part.
        pNew->SetAll();
        pNew->CopyCommon(*pChecks);
        ReplaceCheckSet(pNew);
    }
    if (nNew - nTopIndex < nVisibleRows || nOld - nTopIndex < nVisibleRows) {
        LoadVisibleRows(nTopIndex, TRUE);
        SyncScrollBar(nTopIndex);
    }
    if (nCurIndex != nOldCur)
        Inform(0x4000);
}

void CCListBox::Refresh(BOOL bWhole)
{
    // With an unchanged count the position, the selection and the check marks are kept. Any other
    // count goes through SetSource, which resets them.
    if (pSource && pSource->GetCount() == nCount) {
        if (bWhole)
            Invalidate(TRUE);
        else
            LoadVisibleRows(nTopIndex, TRUE);
        Inform(0x4000);
        return;
    }
    SetSource(pSource);
}

void CCListBox::StartFillByChar(char ch)
{
    if (!pSource)
        return;
    pSource->StartFillByChar(ch);
    SetTimer(kFillTimer, 1, NULL);
    Inform(0x80);
    ResetProgress();
    // The first step runs at once, so that SetSource can show what it brought in; OnTimer does the
    // remaining steps. The result is not looked at here, as the end of a fill is handled in
    // OnTimer.
    pSource->FillStep();
    SetSource(pSource);
}

void CCListBox::StartFillByValue(int n)
{
    if (!pSource)
        return;
    pSource->StartFillByValue(n);
    SetTimer(kFillTimer, 1, NULL);
    Inform(0x80);
    ResetProgress();
    pSource->FillStep();
    SetSource(pSource);
}

void CCListBox::ResetProgress()
{
    if (!pProgress || !pProgress->m_hWnd)
        return;
    pProgress->SetRange(0, 100);
    pProgress->SetPos(0);
}

void CCListBox::RefreshSource()
{
    if (!pSource)
        return;
    pSource->Refresh();
    nTopIndex = 0;
    SetSource(pSource);
}

// ---- columns and looks ----------------------------------------------------------------------

BOOL CCListBox::AddColumn(int nAlign, short nWidth, short nFontOwn, int nLang, const CCListColors acs[4],
                          short nFontOther)
{
    // Set before the limit is tested; it keeps OnCreate from adding the default column.
    bHasColumns = TRUE;
    // Nine columns are the limit, within the ten entries of arColumns and of the arrays that
    // callers pass to SplitColumns.
    if (nColumns >= 9)
        return FALSE;
    nColumns++;
    arColumns[nColumns - 1].nWidth = nWidth;
    return SetColumn(nColumns - 1, nAlign, nLang, nWidth, nFontOwn, acs, nFontOther);
}

BOOL CCListBox::SetColumn(int i, int nAlign, int nLang, short nWidth, short nFontOwn, const CCListColors acs[4],
                          short nFontOther)
{
    if (i < 0 || i >= nColumns)
        return FALSE;
    CCListColumn& c = arColumns[i];
    c.nAlign = nAlign;
    c.nLang = nLang;
    // A negative width keeps the present one.
    if (nWidth >= 0)
        c.nWidth = nWidth;
    // A font number with bit 15 set is the list's default.
    WORD nOwn = nFontOwn < 0 ? nDefFontRtl : (WORD)nFontOwn;
    WORD nOther = nFontOther < 0 ? nDefFontEng : (WORD)nFontOther;
    // In language 2 the column's own font is the Eng one, so the two defaults change places: a
    // column with both numbers at 0x8000 takes nDefFontEng as its own and nDefFontRtl as the
    // other.
    if (nLang == 2 && nFontOwn < 0)
        nOwn = nDefFontEng;
    if (nLang == 2 && nFontOther < 0)
        nOther = nDefFontRtl;
    CCFontInfo* pOwn = nLang == 2 ? &c.fiEng : &c.fiRtl;
    CCFontInfo* pOther = nLang == 2 ? &c.fiRtl : &c.fiEng;
    if (g_pFontManager) {
        g_pFontManager->GetFont(nOwn, pOwn, TRUE, nLang == 2 ? 2 : 0);
        g_pFontManager->GetFont(nOther, pOther, TRUE, nLang == 2 ? 0 : 2);
    }
    // The column's own font alone counts towards the row height, and the maximum can only grow.
    // The ascent comes from the same font, so the two always belong together.
    if (pOwn->nHeight > nMaxFontHeight) {
        nMaxFontHeight = (short)pOwn->nHeight;
        nAscent = (short)pOwn->nAscent;
    }
    c.csNormal = acs[0];
    c.csSelNoFocus = acs[1];
    c.csSelFocus = acs[2];
    c.csSelAlt = acs[3];
    if (m_hWnd) {
        LayoutColumns();
        Invalidate(FALSE);
    }
    return TRUE;
}

BOOL CCListBox::SetColumnWidth(int i, short nWidth)
{
    if (i < 0 || i >= nColumns)
        return FALSE;
    arColumns[i].nWidth = nWidth;
    if (m_hWnd) {
        LayoutColumns();
        Invalidate(TRUE);
    }
    return TRUE;
}

void CCListBox::SetColors(COLORREF clrBackNew, COLORREF clrTextNew)
{
    clrBack = CCColor(clrBackNew);
    clrText = CCColor(clrTextNew);
    // The old brush has to go before a new one can be created in the same object.
    brBack.DeleteObject();
    brBack.CreateSolidBrush(clrBack);
}

void CCListBox::SetStyle(BOOL f1, BOOL f2, BOOL f3, BOOL f4, BOOL f5, BOOL f6, BOOL f7)
{
    bStyle1 = f1;
    bStyle2 = f2;
    bTopTextSel = f3;
    bHLines = f4;
    bVLines = f5;
    bHotkeys = f6;
    bAltSelColors = f7;
}

void CCListBox::SetCheckBoxImages(CCImage* pChecked, CCImage* pUnchecked, WORD nMargin, WORD nColumn,
                                  int nSide, DWORD dw1, DWORD dw2)
{
    lyCheck.pCheckedImg = pChecked;
    lyCheck.pUncheckedImg = pUnchecked;
    lyCheck.nCheckMargin = nMargin;
    lyCheck.nCheckColumn = nColumn;
    lyCheck.nCheckSide = nSide;
    lyCheck.dwReserved1 = dw1;
    lyCheck.dwReserved2 = dw2;
}

BOOL CCListBox::SetCheckBoxes(BOOL bOn, CCBitSet* pInit)
{
    // Switching off what is already off changes nothing; otherwise the new state is returned.
    if (!bOn && !bCheckBoxes)
        return FALSE;
    if (bOn) {
        if (!bCheckBoxes) {
            CCBitSet* pNew = new CCBitSet(nCount);
            pNew->SetAll();
            ReplaceCheckSet(pNew);
            if ((!lyCheck.pCheckedImg || !lyCheck.pUncheckedImg) && !pDefImage)
                MakeDefaultCheckImages();
        }
        // A new set starts with everything checked, so items beyond the end of pInit stay checked.
        // If the boxes were already on, such items keep their state.
        if (pInit)
            pChecks->CopyCommon(*pInit);
    } else {
        ReplaceCheckSet(NULL);
    }
    bCheckBoxes = bOn;
    if (m_hWnd) {
        LayoutColumns();
        LoadVisibleRows(nTopIndex, TRUE);
    }
    return bOn;
}

void CCListBox::SetClipboardCopy(BOOL bOn, LPCSTR lpszItemSep, LPCSTR lpszColSep)
{
    bClipCopy = bOn;
    // The copy stops at 19 characters plus the terminator, and NULL becomes an empty separator.
    lstrcpyn(szItemSep, lpszItemSep ? lpszItemSep : "", sizeof(szItemSep));
    lstrcpyn(szColSep, lpszColSep ? lpszColSep : "", sizeof(szColSep));
}

// ---- current item, selection and checks -----------------------------------------------------

BOOL CCListBox::SelectItem(int i, int nSelOp, BOOL bCtrl)
{
    if (i < 0 || i >= nCount)
        return FALSE;
    SetCurItem(i, 0, nSelOp, bCtrl, FALSE);
    return TRUE;
}

void CCListBox::SetCurIndex(int i)
{
    if (i < 0 || i >= nCount)
        return;
    // On screen, operation 2 with bCtrl moves the current item and leaves the selection set alone.
    // Off screen just the index changes, with no scrolling and no event.
    if (IsOnScreen(i)) {
        SetCurItem(i, 0, 2, TRUE, FALSE);
        return;
    }
    int nOld = nCurIndex;
    nCurIndex = i;
    InvalidateItem(nOld);
}

// Makes item i current. nScroll chooses the new top row, nSelOp says what happens to i (0
// unselect, 1 select, 2 leave, 3 toggle), and bCtrl and bShift say what happens to the others. The
// event goes out last, when the rows and sets agree, and even if i was already current.
void CCListBox::SetCurItem(int i, int nScroll, int nSelOp, BOOL bCtrl, BOOL bShift)
{
    if (i < 0 || i >= nCount)
        return;
    int nOld = nCurIndex;
    nCurIndex = i;
    if (bAlwaysCentre)
        nScroll = 3;
    int V = nVisibleRows, L = LastTop(), top = nTopIndex, T;
    switch (nScroll) {
    // Scrolls no further than needed: with top 10 and 5 visible rows, item 8 gives top 8, item 17
    // gives top 13, and item 12 leaves the top at 10.
    case 1:  T = i < top ? i : i >= top + V ? i - V + 1 : top; break;
    case 2:  T = min(i, L); break;
    // With 10 visible rows item 20 gives top 15, as long as the last page is not passed.
    case 3:  T = max(0, min(i - V / 2, L)); break;
    case 4:  T = max(i - V + 1, 0); break;
    case 5:  T = min(top + 1, L); break;
    case 6:  T = max(top - 1, 0); break;
    // Mode 0, and any mode a caller should not pass.
    default: T = (top <= i && i < top + V) ? top : min(i, L); break;
    }
    if (pSelection) {
        if (!bCtrl && !bShift) {
            // Read before the set is cleared, since operations 2 and 3 depend on the earlier state
            // of i. The visible rows are all redrawn because any of them may lose its selection.
            BOOL bWas = pSelection->IsSet(i);
            pSelection->ClearAll();
            for (int r = 0; r < V; r++)
                InvalidateItem(nTopIndex + r);
            nAnchor = i;
            int nOp = (nSelOp == 1 || (nSelOp == 2 && bWas) || (nSelOp == 3 && !bWas)) ? 1 : 0;
            SetSel(i, nOp);
        } else if (bShift) {
            if (!bCtrl) {
                int lo = min(nAnchor, nOld), hi = max(nAnchor, nOld);
                // More set bits than the range between anchor and old item can hold means that
                // some lie outside it: anchor 2 and old item 5 span 4 rows, so with 6 set at least
                // two are cleared.
                if (pSelection->GetSetCount() > hi - lo + 1)
                    for (int k = 0; k < nCount; k++)
                        if ((k < lo || k > hi) && pSelection->IsSet(k))
                            SetSel(k, 0);
            }
            if (i != nOld)
                ExtendSelection(nAnchor, nOld, i);
        } else {
            // Operation 2 just moves the current item, so the anchor of a later range stays where
            // it was.
            if (nSelOp != 2)
                nAnchor = i;
            SetSel(i, nSelOp);
        }
    }
    if (T != nTopIndex) {
        LoadVisibleRows(T, FALSE);
        SyncScrollBar(T);
    } else {
        // LoadVisibleRows does these two steps itself when the list scrolls; without scrolling
        // they are done here.
        bNoHover = TRUE;
        HideHoverTip();
        InvalidateItem(nOld);
        InvalidateItem(i);
    }
    Inform(0x4000);
}

// Moves the free end of a range from O to N while the anchor A stays, and touches just the rows
// that differ. The caller makes sure that N is not O.
void CCListBox::ExtendSelection(int A, int O, int N)
{
    auto Range = [&](int a, int b, int nOp) {
        for (int k = a; k <= b; k++)
            SetSel(k, nOp);
    };
    // The range shrinks: A = 2, O = 8, N = 5 unselects 6 to 8.
    if ((A <= N && N < O) || (O < N && N <= A)) {
        if (N < O)
            Range(N + 1, O, 0);
        else
            Range(O, N - 1, 0);
    } else if ((N < A && A < O) || (O < A && A < N)) {
        // The free end crosses the anchor: A = 5, O = 8, N = 3 unselects 6 to 8 and selects 3 and
        // 4. Row 5 is not touched.
        if (O > A) {
            Range(A + 1, O, 0);
            Range(N, A - 1, 1);
        } else {
            Range(O, A - 1, 0);
            Range(A + 1, N, 1);
        }
    } else if (N > O) {
        // The range grows: A = 2, O = 5, N = 8 selects 6 to 8.
        Range(O + 1, N, 1);
    } else {
        Range(N, O - 1, 1);
    }
}

void CCListBox::InvalidateItem(int i)
{
    if (!m_hWnd || !IsOnScreen(i) || i >= nCount)
        return;
    CRect rc = GetRowRect(i - nTopIndex);
    InvalidateRect(&rc, FALSE);
}

CRect CCListBox::GetRowRect(int nRow)
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    int h = max((int)nItemHeight, 1);
    // nRow counts from the top visible row, not from the first item; at 16 pixels a row, row 2
    // runs from 32 to 48.
    return CRect(rc.left, nRow * h, rc.right, (nRow + 1) * h);
}

LPCSTR CCListBox::GetCurText()
{
    if (pSource && nTopIndex >= 0 && nCurIndex < nCount) {
        LPCSTR p = pSource->GetItemRaw(nCurIndex, 1000);
        return p ? p : "";
    }
    return "";
}

// astr must have ten entries. All are emptied first, so columns missing from the item's text come
// back empty.
void CCListBox::SplitColumns(int i, CString* astr)
{
    for (int k = 0; k < 10; k++)
        astr[k].Empty();
    LPCSTR p = pSource ? pSource->GetItemText(i) : NULL;
    if (!p)
        return;
    int nMax = max((int)nColumns, 1);
    for (int k = 0; k < nMax; k++) {
        LPCSTR pBreak = strstr(p, kColumnBreak);
        if (!pBreak) {
            astr[k] = p;
            return;
        }
        astr[k] = CString(p, (int)(pBreak - p));
        // With two columns the text a\Cb\Cc gives a and b; anything after the last column's break
        // is dropped.
        p = pBreak + 2;
    }
}

// Joins an item's columns into lpBuf. R is the room left, without the terminator, and three bytes
// of it are kept back for "...". With nSize 10, R is 9, so a first column of 8 characters is over
// the limit of 6 and comes out as its first 6 and the dots. An index outside the list leaves the
// buffer untouched.
void CCListBox::GetItemText(int i, LPSTR lpBuf, int nSize, LPCSTR lpszSep)
{
    if (i < 0 || i >= nCount || !lpBuf || nSize <= 0)
        return;
    lpBuf[0] = 0;
    CString astr[10];
    SplitColumns(i, astr);
    int nCols = max((int)nColumns, 1);
    int R = nSize - 1;
    CString out;
    // Writes the first R - 3 bytes of s and "...", or as much of that as the buffer holds.
    auto Cut = [&](const CString& s) {
        int nKeep = max(R - 3, 0);
        out += s.Left(nKeep);
        out += CString("...").Left(R - nKeep);
    };
    LPCSTR lpszSepText = lpszSep ? lpszSep : "";
    int nSep = (int)strlen(lpszSepText);
    for (int n = 0; n < nCols; n++) {
        // Outside language 2 the columns are written last to first.
        int k = nListLang == 2 ? n : nCols - 1 - n;
        if (n > 0) {
            if (nSep > R - 3) {
                Cut(lpszSepText);
                break;
            }
            out += lpszSepText;
            R -= nSep;
        }
        if (astr[k].GetLength() > R - 3) {
            Cut(astr[k]);
            break;
        }
        out += astr[k];
        R -= astr[k].GetLength();
    }
    lstrcpyn(lpBuf, out, nSize);
}

void CCListBox::SetTopIndex(int i)
{
    // An index out of range is ignored rather than moved to the nearest end. The current item does
    // not change, even if it scrolls out of view.
    if (i < 0 || i > LastTop())
        return;
    LoadVisibleRows(i, FALSE);
    SyncScrollBar(i);
}

void CCListBox::SetSel(int i, int nOp)
{
    if (i < 0 || i >= nCount)
        return;
    if (pSelection) {
        ApplyOp(pSelection, i, nOp);
    } else {
        // Without a set the selected item is the current one, so the index moves whatever the
        // operation is.
        nCurIndex = i;
    }
    InvalidateItem(i);
}

void CCListBox::ApplyOp(CCBitSet* pSet, int i, int nOp)
{
    if (!pSet)
        return;
    // Operation 2 has no branch on purpose of callers such as SetCurItem, which pass it to leave
    // the bit as it is.
    if (nOp == 0 || nOp == 1)
        pSet->Set(i, nOp);
    else if (nOp == 3)
        pSet->Set(i, !pSet->IsSet(i));
}

void CCListBox::ApplyOpToAll(CCBitSet* pSet, int nOp)
{
    if (!pSet)
        return;
    if (nOp == 0)
        pSet->ClearAll();
    else if (nOp == 1)
        pSet->SetAll();
    else if (nOp == 3)
        pSet->Invert();
}

void CCListBox::CombineChecks(CCBitSet* pChecks, const CCBitSet& sel, int nOp)
{
    if (nOp == 1) {
        pChecks->Or(sel);
    } else if (nOp == 3) {
        pChecks->Xor(sel);
    } else if (nOp == 0) {
        // Unchecking needs the complement of the selection: checks 1, 2, 3 with selection 2, 3
        // leave 1. The copy keeps the selection itself from being inverted.
        CCBitSet unselected(sel);
        unselected.Invert();
        pChecks->And(unselected);
    }
}

void CCListBox::SelectRange(int nOp, int nFirst, int nLast)
{
    if (!pSelection || nFirst < -1 || nLast < -1 || nFirst >= nCount || nLast >= nCount)
        return;
    // Both ends at -1 mean the whole list; -1 as the first index alone means from the start.
    if (nFirst == -1 && nLast == -1) {
        ApplyOpToAll(pSelection, nOp);
        nFirst = 0;
        nLast = nCount - 1;
    } else {
        if (nOp != 0 && nOp != 1 && nOp != 3)
            return;
        for (int k = max(nFirst, 0); k <= nLast; k++)
            ApplyOp(pSelection, k, nOp);
    }
    for (int k = max(nFirst, nTopIndex); k <= nLast && k < nTopIndex + nVisibleRows; k++)
        InvalidateItem(k);
}

int CCListBox::GetSelCount() const
{
    // Without a set the answer is 1 even for an empty list, so callers that need an item test
    // nCount as well.
    return pSelection ? pSelection->GetSetCount() : 1;
}

BOOL CCListBox::IsSelected(int i) const
{
    return pSelection ? pSelection->IsSet(i) : i == nCurIndex;
}

void CCListBox::GetSelection(CCBitSet* pOut)
{
    if (!pSelection) {
        _RPTF1(_CRT_WARN, "%s", "This function can not be used for single selection style");
        return;
    }
    *pOut = *pSelection;
}

void CCListBox::SetSelection(CCBitSet bs)
{
    if (!pSelection) {
        _RPTF1(_CRT_WARN, "%s", "This function can not be used for single selection style");
        return;
    }
    // Only the bits common to both sets are copied, so the list's set keeps its size of nCount.
    pSelection->CopyCommon(bs);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCListBox::SetSelectStyle(int nStyle, BOOL bEmptyAllowed)
{
    int nOld = nSelectStyle;
    nSelectStyle = nStyle;
    bEmptySelAllowed = bEmptyAllowed;
    if (nOld == 0 && nStyle != 0) {
        // A set that the form item already has is taken over with its contents; otherwise an empty
        // one is made and shared with the item. A change between two nonzero styles keeps the
        // present set.
        if (pItem && pItem->pSelection)
            pSelection = pItem->pSelection;
        else
            ReplaceSelectionSet(new CCBitSet(nCount));
        // Selecting by mere pointing is for the single style, and SetAutoSelect refuses it in the
        // others.
        bAutoSelect = FALSE;
        if (!bEmptySelAllowed && nCount > 0)
            pSelection->Set(nCurIndex, TRUE);
    } else if (nOld != 0 && nStyle == 0) {
        if (pItem)
            pSelection = NULL;   // the set stays with the item
        else
            ReplaceSelectionSet(NULL);
    }
    if (m_hWnd)
        LoadVisibleRows(nTopIndex, TRUE);
}

void CCListBox::SetAutoSelect(BOOL b)
{
    if (nSelectStyle == 0) {
        bAutoSelect = b;
        return;
    }
    if (b)
        _RPTF1(_CRT_WARN, "%s", "Auto Select Error: AutoSelect when Select Style is not ssSingle, not allowed");
}

void CCListBox::SetCheck(int i, int nOp)
{
    if (pChecks && i >= 0 && i < nCount) {
        ApplyOp(pChecks, i, nOp);
        InvalidateItem(i);
    }
    Inform(0x2000);
}

void CCListBox::CheckAll(int nOp)
{
    if (pChecks) {
        ApplyOpToAll(pChecks, nOp);
        if (m_hWnd)
            LoadVisibleRows(nTopIndex, TRUE);
    }
    Inform(0x2000);
}

void CCListBox::CheckSelected(int nOp)
{
    if (!pChecks || !pSelection)
        return;
    CombineChecks(pChecks, *pSelection, nOp);
    if (m_hWnd)
        Invalidate(FALSE);
    Inform(0x2000);
}

void CCListBox::GetChecks(CCBitSet* pOut)
{
    if (!pChecks) {
        _RPTF1(_CRT_WARN, "%s", "Check Box is not active");
        return;
    }
    *pOut = *pChecks;
}

// ---- rows of the Windows list box -----------------------------------------------------------

void CCListBox::LoadVisibleRows(int T, BOOL bReload)
{
    bNoHover = TRUE;
    HideHoverTip();
    // No such page exists, as with an empty list: the entries go, and nTopIndex stays as it is.
    if (T < 0 || T >= nCount) {
        if (m_hWnd)
            ResetContent();
        return;
    }
    if (!m_hWnd) {
        nTopIndex = T;
        return;
    }
    int top = nTopIndex, V = nVisibleRows;
    int nEntries = CListBox::GetCount();
    if (!bReload && T >= top && T < top + V && nEntries > 0) {
        // Scrolling down: with 5 rows, going from top 10 to 12 deletes the first two entries and
        // appends items 15 and 16.
        for (int k = 0; k < T - top && CListBox::GetCount() > 0; k++)
            DeleteString(0);
        for (int i = top + V; i < min(T + V, nCount); i++)
            SendMessage(LB_ADDSTRING, 0, (LPARAM)i);
    } else if (!bReload && T < top && top < T + V && nEntries > 0) {
        // Scrolling up: with 5 rows, going from top 10 to 8 keeps 3 entries and inserts items 8
        // and 9 above them.
        int nKeep = T + V - top;
        while (CListBox::GetCount() > nKeep)
            DeleteString(nKeep);
        for (int i = max(T, 0); i < top; i++)
            SendMessage(LB_INSERTSTRING, (WPARAM)(i - T), (LPARAM)i);
    } else {
        ResetContent();
        for (int i = T; i < min(T + V, nCount); i++)
            SendMessage(LB_ADDSTRING, 0, (LPARAM)i);
    }
    nTopIndex = T;
}

// ---- form-item protocol ---------------------------------------------------------------------

LRESULT CCListBox::OnAttach(WPARAM, LPARAM lParam)
{
    CCListItemData* p = (CCListItemData*)lParam;
    if (!p)
        return 0;
    // Set before the window is moved below, as OnSize does nothing for a pooled list without an
    // item. The sets are shared by pointer, so changes made through the list show in the item at
    // once.
    pItem = p;
    // The stored top index may not suit the new size; OnSize brings it back to LastTop if it lies
    // beyond.
    nTopIndex = p->nTopIdx;
    nCurIndex = p->nCrtIdx;
    pSource = p->pSource;
    nCount = pSource ? pSource->GetCount() : 0;
    lyCheck = p->lyCheck;
    bCheckBoxes = p->bCheckBoxes;
    pChecks = p->pChecks;
    pSelection = p->pSelection;
    nSelectStyle = p->nSelectStyle;
    bEmptySelAllowed = p->bEmptySelAllowed;
    bAlwaysCentre = p->bAlwaysCentre;
    bClipCopy = p->bClipCopy;
    memcpy(szItemSep, p->szItemSep, sizeof(szItemSep));
    memcpy(szColSep, p->szColSep, sizeof(szColSep));
    nLinkKind = p->nLinkKind;
    nProgressTag = p->nProgressTag;
    pProgress = p->pProgress;
    bAutoSelect = p->bAutoSelect;
    bHoverTip = p->bHoverTip;
    pTipProvider = p->pTipProvider;
    pShape = p->pShape;
    nListLang = p->nListLang;
    SetColors(p->clrBack, p->clrText);
    if (g_pFontManager)
        g_pFontManager->GetFont(p->nListFont, &fiList, TRUE, nListLang);
    SetStyle(p->abStyle[0], p->abStyle[1], p->abStyle[2], p->abStyle[3], p->abStyle[4], p->abStyle[5],
             p->abStyle[6]);
    pBackImage = p->pBackImage;
    nColumns = p->nColumns;
    bHasColumns = TRUE;
    nItemHeight = p->nItemHeight;
    nAscent = p->nAscent;
    nMaxFontHeight = p->nMaxFontHeight;
    hHotkeyCursor = p->hHotkeyCursor;
    for (int i = 0; i < 10; i++) {
        arColumns[i] = p->arColumns[i];
        if (i < nColumns && g_pFontManager) {
            // The fonts copied with the column are looked up again by number, as the item keeps
            // those numbers for this purpose.
            g_pFontManager->GetFont(p->anFontRtl[i], &arColumns[i].fiRtl, TRUE, 0);
            g_pFontManager->GetFont(p->anFontEng[i], &arColumns[i].fiEng, TRUE, 2);
        }
    }
    if (bCheckBoxes && (!lyCheck.pCheckedImg || !lyCheck.pUncheckedImg) && !pDefImage)
        MakeDefaultCheckImages();
    // These flags describe the window's last borrower and must not carry over to the new item.
    bDragging = bOwnCapture = bScrollDown = bScrollUp = bDragTimer = FALSE;
    if (fiList.pFont)
        SetFont(fiList.pFont, FALSE);
    // The resize loads the rows from the top index.
    MoveWindow(p->rc.left, p->rc.top, p->rc.Width(), p->rc.Height(), TRUE);
    LayoutColumns();
    if (nCount > 0)
        Inform(0x4000);
    return 0;
}

LRESULT CCListBox::OnDetach(WPARAM, LPARAM)
{
    if (!pItem)
        return 0;
    // The list worked on its own copies of these values, so they are written back while pItem is
    // still set.
    pItem->nTopIdx = nTopIndex;
    pItem->nCrtIdx = nCurIndex;
    pItem->bAutoSelect = bAutoSelect;
    // The bit sets stay with the item.
    pSelection = NULL;
    // The pointers are dropped without freeing. The style and bCheckBoxes are cleared with them,
    // because SetSource would otherwise build new sets for a list that has no item.
    pChecks = NULL;
    nSelectStyle = 0;
    bCheckBoxes = FALSE;
    pItem = NULL;
    KillTimer(kFillTimer);
    if (bHotkeys)
        arHotkeys.RemoveAll();
    return 0;
}

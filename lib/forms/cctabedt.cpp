// cctabedt.cpp - the edit-field form item.
#include "cctabedt.h"
#include "ccedit.h"
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccimgprt.h"
#include "ccmemclc.h"
#include "ccregclc.h"

#include <crtdbg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Runs an edit field's item in two states. While a window is held, the text, number and history
// calls go to that field; while none is held, they work on the item's own buffer, list and index.
// Construction goes through Init, then the history, then LoadState, which needs the buffer Init
// made. Attach hands the settings part of the item to the field and reports a text change made in
// the meantime. Destruction writes the text and index to the profile and frees what the item owns.
const char s_szText[] = "Text";
const char s_szHistIdx[] = "HistIdx";
const char s_szHist[] = "Hist";
const int  s_nHistoryCapacity = 100;

} // namespace

CCTabEdit::CCTabEdit(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rc, short nFontNumber,
                     short nMaxLen, int nKeyboard, int nEncoding, int nBorder, int nId, int nLang)
    : CCTabItem(pBank, rc, lpszName, nId, NULL)
{
    Init(lpszName, nFontNumber, nMaxLen, nKeyboard, nEncoding, nBorder, nLang);
    // Init has left pHistory null and mode 1 makes no list, so a detached SetCurSel stores the
    // index and leaves the text alone.
    nHistoryMode = 1;
    LoadState();
}

CCTabEdit::CCTabEdit(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rc, int nMode,
                     short nFontNumber, short nMaxLen, int nKeyboard, int nEncoding, int nBorder,
                     CCSuperCollect* pList, BOOL bOwnList, int nButtonSide, int nListStyle,
                     short nCellHeight, short nCellWidth, int nId, int nLang)
    : CCTabItem(pBank, rc, lpszName, nId, NULL)
{
    Init(lpszName, nFontNumber, nMaxLen, nKeyboard, nEncoding, nBorder, nLang);
    bDropDown = TRUE;
    nDropDownBorder = 1;
    nButtonPos = nButtonSide;
    nListKind = nListStyle;
    nFlatRows = nCellHeight;
    nFlatCols = nCellWidth;
    nHistoryMode = nMode;
    pHistory = pList;
    bOwnsHistory = bOwnList;
    // A list made here is owned whatever bOwnList says. Mode 3 cannot make one, so it goes on with
    // a null list after a warning in debug builds.
    if (!pList && (nMode == 0 || nMode == 2)) {
        pHistory = MakeHistory(nMode);
        bOwnsHistory = TRUE;
    } else if (!pList && nMode == 3) {
        _RPTF0(_CRT_WARN, "Edit Item Error : list mode needs a list\n");
    }
    LoadState();
}

// Meant to run once, from a constructor: it sets the buffer pointers without freeing old ones, so
// a second call would leak them.
void CCTabEdit::Init(LPCSTR lpszName, short nFontNumber, short nMaxLen, int nKeyboard,
                     int nEncoding, int nBorder, int nLang)
{
    bChangedWhileDetached = FALSE;
    bOwnsHistory = TRUE;
    lpszConvBuf = NULL;
    bDropDownAbsolute = FALSE;
    bSelectOnFocus = FALSE;
    bDropDown = FALSE;
    bHideSel = TRUE;
    bCloseOnRelease = FALSE;
    bLinkByNumber = TRUE;
    nBorderStyle = nBorder;
    nDropDownBorder = 0;
    nTextEncoding = nEncoding;
    clrSelText = clrBlack;
    clrBack = clrWhite;
    clrFrameBottomRight = clrBlack;
    clrText = clrBlack;
    clrFrameTopLeft = clrBlack;
    nKeyboardLang = nKeyboard;
    nButtonPos = 1;
    nListKind = 2;
    bImageFlag = FALSE;
    nDisplayLang = nLang;
    pHistory = NULL;
    nHistIdx = 0;
    nFlatCols = nFlatRows = -1;
    nFontNumber = nDropFontNumber = nFontNumber;
    nDropHeight = 140;
    nButtonWidth = 18;
    nBarWidth = 18;
    nMaxLength = nMaxLen;
    chPassword = 0;
    // GetMaxText reads nMaxLength, which must therefore be set first. The size includes the
    // terminator: a limit of 30 holds 29 characters, and a limit of 0 falls back to 200 bytes.
    lpszText = new char[GetMaxText()];
    lpszText[0] = 0;
    // An item named City gets the section HistCity. Nameless items all get plain Hist.
    CString strSection = CString(s_szHist) + (lpszName ? lpszName : "");
    lpszHistSection = new char[strSection.GetLength() + 1];
    strcpy(lpszHistSection, strSection);
}

CCTabEdit::~CCTabEdit()
{
    CWinApp* pApp = AfxGetApp();
    // The same test as in LoadState: an item without a name neither reads nor writes the profile.
    if (pApp && GetName()) {
        pApp->WriteProfileString(GetName(), s_szText, lpszText);
        pApp->WriteProfileInt(GetName(), s_szHistIdx, nHistIdx);
    }
    // A mode 2 history was built on lpszHistSection, so it is deleted before that string is freed.
    FreeHistory();
    delete pDropRgn;
    delete[] lpszText;
    delete[] lpszConvBuf;
    delete[] lpszHistSection;
}

// Needs the font number and the section name in place. It does not set bOwnsHistory; both callers
// do that right after.
CCSuperCollect* CCTabEdit::MakeHistory(int nMode)
{
    if (nMode == 2)
        return new CCRegCollect(lpszHistSection, s_nHistoryCapacity);
    // Without a font manager the memory list still gets the address of fiHistory, just not filled
    // in here. That address belongs to the item.
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNumber, &fiHistory, false, nDisplayLang);
    return new CCMemCollect(s_nHistoryCapacity, 0, &fiHistory);
}

void CCTabEdit::FreeHistory()
{
    // A borrowed list is merely forgotten. The pointer is cleared either way, so a second call
    // does nothing.
    if (bOwnsHistory)
        delete pHistory;
    pHistory = NULL;
}

void CCTabEdit::LoadState()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !GetName())
        return;
    nHistIdx = (int)pApp->GetProfileInt(GetName(), s_szHistIdx, 0);
    // The temporary string lives until this statement ends, by which time StoreText has copied it.
    // Saved text longer than the buffer is cut.
    StoreText(pApp->GetProfileString(GetName(), s_szText, ""));
}

// Every copy into the buffer is cut to what it holds.
void CCTabEdit::StoreText(LPCSTR lpsz)
{
    lstrcpyn(lpszText, lpsz ? lpsz : "", GetMaxText());
}

BOOL CCTabEdit::Attach(CWnd* pParent)
{
    rc = rect;
    // The receiver gets a bare integer, so the cast must already pick the CCEditItemData part,
    // whose address can differ from that of the item. On failure the change flag stays set for the
    // next try.
    if (!AttachWith(pParent, (LPARAM) static_cast<CCEditItemData*>(this)))
        return FALSE;
    // Listeners are told now, once the field is there to be asked. If the item is disabled or
    // hidden, Inform sends nothing, yet the flag is still cleared.
    if (bChangedWhileDetached)
        Inform(1);
    bChangedWhileDetached = FALSE;
    return TRUE;
}

BOOL CCTabEdit::HasFocus()
{
    return pWnd && Field()->HasFocus();
}

void CCTabEdit::Inform(WORD nEvent)
{
    if (bDisabled || bHidden)
        return;
    // Listeners get the CCTabItem address, not the settings part that Attach sends, so they must
    // cast the LPARAM back to CCTabItem.
    listeners.Send(CCM_ITEMEVENT, nEvent, (LPARAM) static_cast<CCTabItem*>(this), TRUE);
}

// ---- text ----

LPCSTR CCTabEdit::GetText(int nEncoding)
{
    if (pWnd)
        return Field()->GetText(nEncoding);
    if (nEncoding == nTextEncoding)
        return lpszText;
    // Converted text can be longer than its source, so the buffer has half as much again plus one:
    // 200 bytes give 301. It is made once and overwritten by each later conversion.
    int nSize = GetMaxText() * 15 / 10 + 1;
    if (!lpszConvBuf)
        lpszConvBuf = new char[nSize];
    g_Convert.Convert(lpszText, lpszConvBuf, nEncoding == 1 ? 52 : 76, 1, 0, 0, nSize);
    return lpszConvBuf;
}

int CCTabEdit::GetNumber()
{
    if (pWnd)
        return Field()->GetNumber();
    // Encoding 0 is asked for because atoi reads plain digits. Text such as 12ab gives 12, and an
    // empty field gives 0.
    return atoi(GetText(0));
}

void CCTabEdit::SetText(LPCSTR lpsz)
{
    if (nHistoryMode == 3)
        _RPTF0(_CRT_WARN, "Edit Item Error : SetText in list mode\n");
    // The text is cut first and the field gets the cut copy, so both hold the same. Mode 3 brings
    // a debug warning but does not stop the change.
    StoreText(lpsz);
    if (pWnd)
        Field()->SetText(lpszText);
    else
        bChangedWhileDetached = TRUE;
}

void CCTabEdit::SetNumber(int n)
{
    if (nKeyboardLang != 3)
        return;
    if (pWnd) {
        Field()->SetNumber(n);
        return;
    }
    // Zero leaves this empty, so the field is blanked rather than showing 0. The longest int,
    // -2147483648, needs 12 bytes with its terminator.
    char ach[16] = "";
    if (n != 0)
        sprintf(ach, "%d", n);
    if (nTextEncoding == 1 && n != 0) {
        char achConv[32];
        g_Convert.Convert(ach, achConv, 52, 1, 0, 0, sizeof(achConv));
        SetText(achConv);
    } else {
        SetText(ach);
    }
}

// ---- history ----

CCSuperCollect* CCTabEdit::GetHistory()
{
    return pWnd ? Field()->GetHistory() : pHistory;
}

int CCTabEdit::GetCurSel()
{
    // Detached there is no selection, hence -1, while GetHistIdx still gives the remembered index.
    return pWnd ? Field()->GetCurSel() : -1;
}

int CCTabEdit::GetHistIdx()
{
    return pWnd ? Field()->GetHistIdx() : nHistIdx;
}

void CCTabEdit::SetCurSel(int nIndex)
{
    // Indexes are cut to 16 bits: 40000 becomes -25536, which the range check below turns away
    // when detached. The index is stored before that check, so a rejected one is still remembered.
    nIndex = (short)nIndex;
    nHistIdx = nIndex;
    if (pWnd) {
        Field()->SetCurSel(nIndex);
        return;
    }
    if (nIndex < 0 || !pHistory || nIndex >= pHistory->GetCount())
        return;
    StoreText(pHistory->GetItemText(nIndex));
    // The buffer holds display order; English reads as it is stored.
    if (nDisplayLang != 2)
        CCConvert::ReverseString(lpszText);
}

void CCTabEdit::SetHistory(int nMode, CCSuperCollect* pList, BOOL bOwn)
{
    if (nMode == 3) {
        if (!pList)
            _RPTF0(_CRT_WARN, "Edit Item Error : list mode needs a list\n");
        // FreeHistory judges the old list by bOwnsHistory, so it must run before the flag changes.
        // The same list handed in again must survive, since it is stored again just below.
        if (pList != pHistory)
            FreeHistory();
        pHistory = pList;
        bOwnsHistory = bOwn;
        nHistoryMode = 3;
    } else if (nMode == nHistoryMode) {
        // Choosing the mode already in use empties the present list; pList and bOwn play no part
        // on this path.
        if (pHistory)
            pHistory->RemoveAll();
    } else {
        // Handing the item its own list back keeps it owned.
        BOOL bKeep = pList && pList == pHistory && bOwnsHistory;
        if (!bKeep)
            FreeHistory();
        nHistoryMode = nMode;
        pHistory = pList;
        // Outside mode 3 a new list from the caller stays the caller's, whatever bOwn says.
        bOwnsHistory = bKeep;
        if (!pList && (nMode == 0 || nMode == 2)) {
            pHistory = MakeHistory(nMode);
            bOwnsHistory = TRUE;
        }
    }
    if (pWnd)
        Field()->SetHistory(nHistoryMode, pHistory, lpszHistSection, FALSE);
}

void CCTabEdit::AddToHistory()
{
    if (pWnd)
        Field()->AddToHistory();
}

void CCTabEdit::DropDown()
{
    if (pWnd)
        Field()->DropDown();
}

void CCTabEdit::ReplaceSel(LPCSTR lpsz, BOOL bCaretBack)
{
    if (pWnd)
        Field()->ReplaceSel(lpsz, bCaretBack);
}

BOOL CCTabEdit::TypeChar(int nKey)
{
    if (!pWnd)
        return FALSE;
    Field()->TypeChar(nKey);
    return TRUE;
}

// ---- settings ----

void CCTabEdit::SetColors(CCColor clrBackNew, CCColor clrTextNew, CCColor clrDrop1,
                          CCColor clrDrop3, CCColor clrDrop2)
{
    clrBack = clrBackNew;
    clrText = clrTextNew;
    // Mind the parameter order: clrDrop3 comes before clrDrop2, and they go to the top-left and
    // bottom-right frame colours in turn.
    clrSelText = clrDrop1;
    clrFrameBottomRight = clrDrop2;
    clrFrameTopLeft = clrDrop3;
}

void CCTabEdit::SetKeyboardLanguage(int n)
{
    nKeyboardLang = n;
    if (pWnd)
        Field()->SetKeyboardLanguage(n);
}

void CCTabEdit::SetSelectOnFocus(BOOL b)
{
    bSelectOnFocus = b;
    if (pWnd)
        Field()->SetSelectOnFocus(b);
}

void CCTabEdit::SetLinkByNumber(BOOL b)
{
    bLinkByNumber = b;
    if (pWnd)
        Field()->SetLinkByNumber(b);
}

void CCTabEdit::SetDropDownRgn(CRgn* pRgn)
{
    // Setting the same region again must not delete it, as it is stored and handed on below.
    if (pRgn != pDropRgn)
        delete pDropRgn;
    pDropRgn = pRgn;
    if (pWnd)
        Field()->SetDropDownRgn(pRgn);
}

void CCTabEdit::SetDropDownRect(int l, int t, int r, int b, BOOL bAbsolute)
{
    rcDropDown = CCRect(l, t, r, b);
    bDropDownAbsolute = bAbsolute;
    if (pWnd)
        Field()->SetDropDownRect(l, t, r, b, bAbsolute);
}

void CCTabEdit::SetDropDownListRect(int l, int t, int r, int b)
{
    rcDropList = CCRect(l, t, r, b);
    if (pWnd)
        Field()->SetDropDownListRect(l, t, r, b);
}

void CCTabEdit::SetFont(short nFont, int nLang)
{
    // The drop-down's font follows the field's, so call SetDropDownFont after this one to keep
    // them different.
    nFontNumber = nDropFontNumber = nFont;
    nDisplayLang = nLang;
    if (pWnd)
        Field()->SetFont(nFont, nLang);
}

void CCTabEdit::SetRuns(short nFont, int nLang, LPCSTR lpszRuns)
{
    nRunFontNumber = nFont;
    nRunLang = nLang;
    strRuns = lpszRuns ? lpszRuns : "";
    strRunsText = lpszText ? lpszText : "";
    if (pWnd)
        Field()->SetRuns(nFont, nLang, lpszRuns);
}

void CCTabEdit::SetDropDownHeight(short nHeight)
{
    // With a drop-down back image in place the stored height stays as it is, though a held field
    // is still told the new one.
    if (!pImgDropBack)
        nDropHeight = nHeight;
    if (pWnd)
        Field()->SetDropDownHeight(nHeight);
}

void CCTabEdit::SetButtonWidth(short nWidth)
{
    if (!pImgButtonUp)
        nButtonWidth = nWidth;
}

void CCTabEdit::SetImages(CCImagePart* pBack, CCImagePart* pButtonUp, CCImagePart* pButtonDown,
                          CCImagePart* pBar1, CCImagePart* pBar2, CCImagePart* pDropBack,
                          BOOL bFlag)
{
    pImgBack = pBack;
    pImgButtonUp = pButtonUp;
    pImgButtonDown = pButtonDown;
    pImgBarTrack = pBar1;
    pImgBarThumb = pBar2;
    pImgDropBack = pDropBack;
    bImageFlag = bFlag;
    // A missing image keeps the size it would have given.
    if (bFlag && pDropBack)
        nDropHeight = (short)pDropBack->GetHeight();
    if (pButtonUp)
        nButtonWidth = (short)pButtonUp->GetWidth();
}

void CCTabEdit::SetDropDownStyle(int nStyle, short nCellHeight, short nCellWidth)
{
    nListKind = nStyle;
    // The cell height goes to nFlatRows and the cell width to nFlatCols, the same pairing as in
    // the second constructor.
    nFlatRows = nCellHeight;
    nFlatCols = nCellWidth;
}

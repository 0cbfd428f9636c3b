// cctabedb.cpp - the editor items' common settings, forwarding, document operations and
// listeners.
#include "cctabedb.h"
#include "cceditwn.h"
#include "cctabbtn.h"
#include "ccedtext.h"
#include "ccitmbnk.h"

#include <crtdbg.h>
#include <string.h>

namespace {

// Keeps an editor item's settings and passes its operations on to the borrowed editor window while
// the item holds one. Settings live in the item's own fields, so they last while no window is
// held; operations on the view, such as Copy or Find, then yield 0. ReadLook and WriteLook move
// the settings from and to the application profile, in a section named after the item. Document
// operations ask DocumentWindow instead, because the derived item decides whether its text is in a
// window. SendAttach lends the fields to a window and SendDetach ends the loan.
const char s_szFocuse[] = "Focuse";
const char s_szHasScope[] = "Has scope buffer";
const char s_szEndLineChar[] = "SetEndLineChar";
const char s_szWordWrap[] = "WordWrap";
const char s_szScope[] = "Buffer Scope";
const char s_szFont[] = "Font";
const char s_szKeyboard[] = "KeyBord Type";
const char s_szLeftMargin[] = "LeftMargin";
const char s_szRightMargin[] = "RightMargin";
const char s_szTopMargin[] = "TopMargin";
const char s_szBottomMargin[] = "BottomMargin";
const char s_szXSize[] = "XSize";
const char s_szYSize[] = "YSize";
const char s_szBGColor[] = "BGColor";
const char s_szFGColor[] = "FGColor";
const char s_szSelBGColor[] = "SelBGColor";
const char s_szSelFGColor[] = "SelFGColor";
const char s_szDragCursor[] = "DragCursor";
const char s_szLanguage[] = "Language";
const char s_szLastPrevLeter[] = "LastPrevLeter";

const CRect s_rcOffscreen(-100, -100, 10, 10);

CWnd* MakeEditWin(CWnd* pParent, UINT nId)
{
    CCEditWin* pWnd = new CCEditWin(1, NULL, NULL, 0, 0, 0, NULL);
    // A frame whose window could not be created is deleted here, so the caller gets either a frame
    // with a window or NULL.
    if (!pWnd->Create(0, s_rcOffscreen, pParent, nId)) {
        delete pWnd;
        return NULL;
    }
    return pWnd;
}

} // namespace

void CCRegisterEditorKinds()
{
    CCItemBank::RegisterKind(3, MakeEditWin);
    CCItemBank::RegisterKind(17, MakeEditWin);
}

CCTabEditBase::CCTabEditBase(CCSuperItemBank* pBankIn, CCRect rectIn, LPCSTR lpszName, int nIdIn,
                             CCTabScrollBar* pVert, CCTabScrollBar* pHorz, int nBorderIn,
                             BOOL bSingleLineIn, COLORREF clrBack, COLORREF clrText)
    : CCTabItem(pBankIn, rectIn, lpszName, nIdIn, NULL)
{
    // Runs for each item constructed, so both kinds are registered before an item can ask for a
    // window; later calls register the same function again.
    CCRegisterEditorKinds();
    pVertBar = pVert;
    pHorzBar = pHorz;
    nBorder = nBorderIn;
    bSingleLine = bSingleLineIn;
    clrBG = clrBack;
    clrFG = clrText;
    // A rectangle from 10 to 210 gives a width of 200. ReadLook later replaces this by the stored
    // size, if there is one.
    szClient = CSize(rectIn.right - rectIn.left, rectIn.bottom - rectIn.top);
    // The report appears in debug builds only and construction goes on, so code that uses the bars
    // still has to test the pointers.
    if (!pVert || !pHorz)
        _RPTF0(_CRT_ASSERT, "editor item : a scroll-bar item is missing\n");
}

// A key that is missing gives the default passed with it. The size and the text and back colours
// default to what the fields hold, so the constructor must have set them before this runs. Without
// an application object or a name the fields stay as they are.
void CCTabEditBase::ReadLook(BOOL bLanguageLtr)
{
    CWinApp* pApp = AfxGetApp();
    LPCSTR s = GetName();
    if (!pApp || !s)
        return;
    bFocused = pApp->GetProfileInt(s, s_szFocuse, 0);
    bHasScope = pApp->GetProfileInt(s, s_szHasScope, 0);
    bSetEndLineChar = pApp->GetProfileInt(s, s_szEndLineChar, 0);
    // Word wrap is the one flag here that defaults to on. SetupBars chooses the horizontal range
    // by it and so has to run after ReadLook.
    bWordWrap = pApp->GetProfileInt(s, s_szWordWrap, 1);
    nBufferScope = pApp->GetProfileInt(s, s_szScope, 0);
    nFont = pApp->GetProfileInt(s, s_szFont, 72);
    nKeyboardType = pApp->GetProfileInt(s, s_szKeyboard, 0);
    nLeftMargin = pApp->GetProfileInt(s, s_szLeftMargin, 0);
    nRightMargin = pApp->GetProfileInt(s, s_szRightMargin, 0);
    nTopMargin = pApp->GetProfileInt(s, s_szTopMargin, 0);
    nBottomMargin = pApp->GetProfileInt(s, s_szBottomMargin, 0);
    szClient.cx = pApp->GetProfileInt(s, s_szXSize, szClient.cx);
    szClient.cy = pApp->GetProfileInt(s, s_szYSize, szClient.cy);
    clrBG = (COLORREF)pApp->GetProfileInt(s, s_szBGColor, (COLORREF)clrBG);
    clrFG = (COLORREF)pApp->GetProfileInt(s, s_szFGColor, (COLORREF)clrFG);
    // The selection colours fall back to fixed values, white text on black, and not to what the
    // item held.
    clrSelBG = (COLORREF)pApp->GetProfileInt(s, s_szSelBGColor, 0);
    clrSelFG = (COLORREF)pApp->GetProfileInt(s, s_szSelFGColor, 0xFFFFFF);
    nDragCursor = pApp->GetProfileInt(s, s_szDragCursor, 0);
    // Language 2 goes with left-to-right text and 0 with right-to-left, the values SetEnglishInput
    // and SetFarsiInput store. A stored language wins over the text's direction.
    nLanguage = pApp->GetProfileInt(s, s_szLanguage, bLanguageLtr ? 2 : 0);
    // The offset is not kept in the profile; SetBGImage sets it together with the image.
    ptBGOffset = CPoint(0, 0);
}

void CCTabEditBase::WriteLook()
{
    CWinApp* pApp = AfxGetApp();
    LPCSTR s = GetName();
    if (!pApp || !s)
        return;
    pApp->WriteProfileInt(s, s_szFocuse, bFocused);
    pApp->WriteProfileInt(s, s_szHasScope, bHasScope);
    pApp->WriteProfileInt(s, s_szEndLineChar, bSetEndLineChar);
    pApp->WriteProfileInt(s, s_szWordWrap, bWordWrap);
    pApp->WriteProfileInt(s, s_szLastPrevLeter, chLastPrevLeter);
    pApp->WriteProfileInt(s, s_szScope, nBufferScope);
    pApp->WriteProfileInt(s, s_szFont, nFont);
    pApp->WriteProfileInt(s, s_szLeftMargin, nLeftMargin);
    pApp->WriteProfileInt(s, s_szRightMargin, nRightMargin);
    pApp->WriteProfileInt(s, s_szTopMargin, nTopMargin);
    pApp->WriteProfileInt(s, s_szBottomMargin, nBottomMargin);
    pApp->WriteProfileInt(s, s_szKeyboard, nKeyboardType);
    pApp->WriteProfileInt(s, s_szBGColor, (COLORREF)clrBG);
    pApp->WriteProfileInt(s, s_szFGColor, (COLORREF)clrFG);
    pApp->WriteProfileInt(s, s_szXSize, szClient.cx);
    pApp->WriteProfileInt(s, s_szYSize, szClient.cy);
    pApp->WriteProfileInt(s, s_szDragCursor, nDragCursor);
    pApp->WriteProfileInt(s, s_szSelBGColor, (COLORREF)clrSelBG);
    pApp->WriteProfileInt(s, s_szSelFGColor, (COLORREF)clrSelFG);
    pApp->WriteProfileInt(s, s_szLanguage, nLanguage);
}

void CCTabEditBase::SetupBars()
{
    if (pVertBar) {
        pVertBar->SetRange(0, 0, TRUE);
        pVertBar->SetPos(0, FALSE);
        pVertBar->SetLineStep(0);
        pVertBar->SetPageStep(0);
    }
    if (pHorzBar) {
        // Wrapped lines need no sideways scrolling, so the range is empty; without wrapping it is
        // 0 to 500 and the bar starts at its far end.
        if (bWordWrap)
            pHorzBar->SetRange(0, 0, TRUE);
        else {
            pHorzBar->SetRange(0, 500, TRUE);
            pHorzBar->SetPos(500, FALSE);
        }
        pHorzBar->SetLineStep(10);
        pHorzBar->SetPageStep(50);
    }
    // The item starts listening only once the ranges and positions are set, so it is not told of
    // its own first settings.
    if (pVertBar)
        pVertBar->AddInformItem(this);
    if (pHorzBar)
        pHorzBar->AddInformItem(this);
}

BOOL CCTabEditBase::InsertText(LPCSTR lpszText, BOOL bReverse)
{
    // Null or empty text returns 0 before either path is tried, so InsertDetached can rely on at
    // least one character.
    if (!lpszText || !*lpszText)
        return 0;
    if (CCEditWin* pWin = DocumentWindow())
        return pWin->InsertText(lpszText, bReverse);
    return InsertDetached(lpszText, bReverse);
}

BOOL CCTabEditBase::IsChanged()
{
    CCEditWin* pWin = DocumentWindow();
    return pWin ? pWin->IsChanged() : IsChangedDetached();
}

void CCTabEditBase::GetCaretLineCol(int* pnCol, int* pnLine)
{
    if (CCEditWin* pWin = DocumentWindow())
        pWin->GetCaretLineCol(pnCol, pnLine);
    else
        GetDetachedLineCol(pnCol, pnLine);
}

// A name the document cannot keep is refused before anything changes.
BOOL CCTabEditBase::LoadFile(LPCSTR lpszFile, short nFormatIn, BOOL bReverse)
{
    CCEditWin* pWin = DocumentWindow();
    // The limit counts the NUL: with a limit of 260, a name of 259 characters passes and one of
    // 260 is refused. The null test must stand before strlen.
    if (!pWin || !lpszFile || strlen(lpszFile) >= (size_t)GetNameLimit())
        return 0;
    // The window wants a load code, so the format number is translated for it, while TakeDocument
    // keeps the number itself. A failed load leaves the document's name, format and flag alone.
    if (!pWin->LoadFile(lpszFile, CCEdConvertCode(nFormatIn, TRUE), bReverse))
        return 0;
    TakeDocument(lpszFile, nFormatIn, bReverse);
    return 1;
}

BOOL CCTabEditBase::SaveFileAs(LPCSTR lpszFile, short nFormatIn, BOOL bReverse)
{
    CCEditWin* pWin = DocumentWindow();
    if (!pWin || !lpszFile || strlen(lpszFile) >= (size_t)GetNameLimit())
        return 0;
    // SaveInFormat gets the format number as it is, unlike the load above. Only after a successful
    // write does the document go over to the new name.
    if (!pWin->SaveInFormat(lpszFile, nFormatIn, bReverse))
        return 0;
    TakeDocument(lpszFile, nFormatIn, bReverse);
    return 1;
}

void CCTabEditBase::SetEnglishInput()
{
    nLanguage = 2;
    // Called with or without a window; it does nothing unless the derived item overrides it.
    TakeDirection(TRUE);
    if (CCEditWin* pWin = DocumentWindow())
        pWin->SetEnglishInput();
}

void CCTabEditBase::SetFarsiInput()
{
    nLanguage = 0;
    TakeDirection(FALSE);
    if (CCEditWin* pWin = DocumentWindow())
        pWin->SetFarsiInput();
}

BOOL CCTabEditBase::SendAttach(CWnd* pParent)
{
    if (!CreateWnd(pParent))
        return FALSE;
    // SendMessage returns only after the window has handled the message, so the item's fields must
    // be filled before this call. The cast matters because the item has two bases and LPARAM
    // carries no type: the receiver must cast back to the same base, CCTabItem.
    pWnd->SendMessage(CCM_ATTACH, 0, (LPARAM) static_cast<CCTabItem*>(this));
    return TRUE;
}

void CCTabEditBase::SendDetach()
{
    if (pWnd) {
        // The window is released only after the message, which is what brings its state back into
        // the item's fields.
        pWnd->SendMessage(CCM_DETACH, 0, (LPARAM) static_cast<CCTabItem*>(this));
        ReleaseWnd();
    }
}

void CCTabEditBase::Inform(WORD wEvent)
{
    listeners.Send(CCM_EDITOREVENT, wEvent, (LPARAM) static_cast<CCTabItem*>(this), TRUE);
}

BOOL CCTabEditBase::HasFocus()
{
    CCEditWin* pFrame = GetEditWin();
    return pFrame && pFrame->HasFocus();
}

BOOL CCTabEditBase::SetFocus()
{
    CCEditWin* pFrame = GetEditWin();
    if (!pFrame)
        return FALSE;
    // The result tells whether the frame had the focus before the call, so it is read before the
    // focus moves. The focus goes to the editor inside the frame.
    BOOL bHad = pFrame->HasFocus();
    pFrame->GetEditor()->SetFocus();
    return bHad;
}

BOOL CCTabEditBase::Copy() { return GetEditWin() ? GetEditWin()->Copy() : 0; }
BOOL CCTabEditBase::Cut() { return GetEditWin() ? GetEditWin()->Cut() : 0; }
BOOL CCTabEditBase::Clear() { return GetEditWin() ? GetEditWin()->Clear() : 0; }
BOOL CCTabEditBase::Paste() { return GetEditWin() ? GetEditWin()->PasteAndRepaint() : 0; }

void CCTabEditBase::SelectAll()
{
    if (GetEditWin())
        GetEditWin()->SelectAll();
}

BOOL CCTabEditBase::Find(LPCSTR lpszText, BOOL bWrap)
{
    return GetEditWin() ? GetEditWin()->Find(lpszText, bWrap) : 0;
}

int CCTabEditBase::Replace(LPCSTR lpszText, LPCSTR lpszWith)
{
    return GetEditWin() ? GetEditWin()->Replace(lpszText, lpszWith) : 0;
}

int CCTabEditBase::ReplaceAll(LPCSTR lpszText, LPCSTR lpszWith)
{
    return GetEditWin() ? GetEditWin()->ReplaceAll(lpszText, lpszWith) : 0;
}

BOOL CCTabEditBase::SendKey(int nCode) { return GetEditWin() ? GetEditWin()->SendKey(nCode) : 0; }

int CCTabEditBase::GetText(char* lpBuf, int nSize)
{
    return GetEditWin() ? GetEditWin()->GetText(lpBuf, nSize) : 0;
}

int CCTabEditBase::GetSelText(char* lpBuf, int nSize)
{
    return GetEditWin() ? GetEditWin()->GetSelText(lpBuf, nSize) : 0;
}

int CCTabEditBase::GetMarkup(char* lpBuf, int nSize, BOOL bSelection)
{
    return GetEditWin() ? GetEditWin()->GetMarkup(lpBuf, nSize, bSelection) : 0;
}

void CCTabEditBase::GetColors(COLORREF* pText, COLORREF* pBack)
{
    if (pText)
        *pText = clrFG;
    if (pBack)
        *pBack = clrBG;
}

void CCTabEditBase::SetColors(COLORREF clrText, COLORREF clrBack)
{
    clrFG = clrText;
    clrBG = clrBack;
    if (GetEditWin()) {
        GetEditWin()->SetColors(clrText, clrBack);
        // TRUE has the background erased as well, so the new back colour shows where there is no
        // text.
        GetEditWin()->GetEditor()->Invalidate(TRUE);
    }
}

void CCTabEditBase::SetSelColors(COLORREF clrText, COLORREF clrBack)
{
    clrSelFG = clrText;
    clrSelBG = clrBack;
    if (GetEditWin())
        GetEditWin()->SetSelColors(clrText, clrBack);
}

void CCTabEditBase::SetFont(int n)
{
    nFont = n;
    if (GetEditWin())
        GetEditWin()->SetFont(n);
}

void CCTabEditBase::SetDragCursor(int n)
{
    nDragCursor = n;
    if (GetEditWin())
        GetEditWin()->SetDragCursor(n);
}

void CCTabEditBase::SetEndLineChar(BOOL b)
{
    bSetEndLineChar = b;
    if (GetEditWin())
        GetEditWin()->SetEndLineChar(b);
}

void CCTabEditBase::SetKeyboardType(int n)
{
    nKeyboardType = n;
    if (GetEditWin())
        GetEditWin()->SetKeyboardType(n);
}

void CCTabEditBase::SetBGImage(CCImage* pImage, int x, int y)
{
    pBGImage = pImage;
    ptBGOffset = CPoint(x, y);
    if (GetEditWin())
        GetEditWin()->SetBGImage(pImage, x, y);
}

BOOL CCTabEditBase::SetBufferScope(int n)
{
    if (n <= 0)
        return 0;
    // With a window the item's own fields are not touched here; they are stored only when there is
    // no window to take the value.
    if (GetEditWin())
        GetEditWin()->SetBufferScope(n);
    else {
        bHasScope = 1;
        nBufferScope = n;
    }
    return 1;
}

BOOL CCTabEditBase::SetAvoidRect(int l, int t, int r, int b)
{
    return GetEditWin() ? GetEditWin()->SetAvoidRect(CRect(l, t, r, b)) : 0;
}

BOOL CCTabEditBase::SetMargins(int l, int r, int t, int b)
{
    if (GetEditWin())
        return GetEditWin()->SetMargins(l, r, t, b);
    // At least one pixel must remain each way: at a width of 200, margins of 120 and 80 are
    // refused, 119 and 80 pass. Nothing is stored unless both directions fit.
    if (l + r >= szClient.cx || t + b >= szClient.cy)
        return 0;
    nLeftMargin = l;
    nRightMargin = r;
    nTopMargin = t;
    nBottomMargin = b;
    return 1;
}

void CCTabEditBase::SetWordWrap(BOOL b)
{
    bWordWrap = b;
    // The bar's range is set here only without a window, by the same 0 or 500 as in SetupBars.
    if (GetEditWin())
        GetEditWin()->SetWordWrap(b);
    else if (pHorzBar)
        pHorzBar->SetRange(0, b ? 0 : 500, TRUE);
}

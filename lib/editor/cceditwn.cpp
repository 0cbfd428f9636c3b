// cceditwn.cpp - the editor frame: layout, border, its own bars, the hand-over of the editor
// state with the form items, and the conversion of the text to print markup.
#include "cceditwn.h"
#include "ccedtext.h"
#include "cctabedr.h"
#include "cctabedw.h"
#include "ccconvrt.h"
#include "ccscrbar.h"
#include "ccsprlng.h"
#include "ccutils.h"

#include <algorithm>
#include <new>
#include <stdio.h>
#include <string.h>
#include <string>

BEGIN_MESSAGE_MAP(CCEditWin, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_MESSAGE(CCM_SCROLL, OnScroll)
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
END_MESSAGE_MAP()

CCEditWin::CCEditWin(BOOL bHostedIn, CCSuperScrollBar* pVert, CCSuperScrollBar* pHorz,
                     int nBorderIn, BOOL bSingleLineIn, BOOL bLeftToRightIn,
                     CCFontManager* pFontManagerIn)
    : bSingleLine(bSingleLineIn), bLeftToRight(bLeftToRightIn), bOwnHorzBar(0), bOwnVertBar(0),
      bHosted(bHostedIn), bWordWrap(1), nFont(72), nHorzBarHeight(0), nLeftMargin(0),
      nRightMargin(0), nTopMargin(0), nBottomMargin(0), nVertBarWidth(0), nBorder(nBorderIn),
      clrBG(clrWhite), pFontManager(pFontManagerIn), pHorzBar(pHorz), pVertBar(pVert),
      rcText(0, 0, 0, 0), pEditor(NULL)
{
    if (!bHosted) {
        if (!pHorzBar) {
            bOwnHorzBar = 1;
            nHorzBarHeight = kBarSize;
        }
        if (!pVertBar && !bSingleLine) {
            bOwnVertBar = 1;
            nVertBarWidth = kBarSize;
        }
    }
}

CCEditWin::~CCEditWin()
{
    if (m_hWnd)
        DestroyWindow();
    delete pEditor;
}

BOOL CCEditWin::Create(DWORD dwStyle, const CRect& rect, CWnd* pParent, UINT nID)
{
    return CWnd::Create(NULL, NULL, dwStyle | WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

int CCEditWin::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (bOwnVertBar) {
        CCScrollBar* pBar = new CCScrollBar(0, 0, 10);
        pBar->Create(SBS_VERT, CRect(0, 0, 10, 10), this, kVertBarId);
        pBar->SetRange(0, 0, TRUE);
        pBar->SetPos(0, TRUE, TRUE);
        pBar->SetLineStep(0);
        pBar->SetPageStep(0);
        pVertBar = pBar;
    }
    if (bOwnHorzBar) {
        CCScrollBar* pBar = new CCScrollBar(0, 0, 10);
        pBar->Create(SBS_HORZ, CRect(0, 0, 10, 10), this, kHorzBarId);
        pBar->SetRange(0, CCEditor::kHorzRange, TRUE);
        // Where the lines start: the right end for right-to-left text, the left for Latin.
        pBar->SetPos(bLeftToRight ? 0 : CCEditor::kHorzRange, TRUE, TRUE);
        pBar->SetLineStep(10);
        pBar->SetPageStep(50);
        if (bSingleLine || bWordWrap)
            pBar->ShowWindow(SW_HIDE);
        pHorzBar = pBar;
    }
    pEditor = bHosted ? new CCEditor
                      : new CCEditor(pVertBar, pHorzBar, bSingleLine, bLeftToRight, pFontManager);
    pEditor->Create(CRect(0, 0, 10, 10), this, kEditorId);
    return 0;
}

namespace {

// The question before a save that would lose text, in the user's language. The right-to-left
// texts are the glyph encoding in reading order, as the file dialog's messages are, with the
// line number between their two parts in the language's digits.
const char kUnkeptEn[] = "This file format cannot keep the whole text: it changes from line %d on. "
                         "Save all the same?";
// "This file format cannot keep the whole text: from line N on it changes. Save all the same?"
const char* const kUnkeptRtl[2][2] = {
    {"\x1D\xA7\x9D\x20\x83\x21\x87\x31\x20\x7D\x21\xA7\x85\x20\x9F\x9A\xA5\xDB\x44\xB5\x1D\x9F\xA9"
     "\x20\xA3\x9A\xA1\x20\x9B\x43\x9D\x20\xAC\x1D\x20\x9F\x96\xA1\x20\xA8\x1D\xAC\xA8\x3A\x20\x1D\xAE"
     "\x20\x5D\x6C\xAD\x20",
     "\x20\x33\xA1\x20\x33\x74\xA9\x20\x44\x78\xA6\xA6\xAD\x20\x9B\xA5\xDB\x93\x9E\xA9\x2E\x20\x33"
     "\x21\x20\x1D\xA7\x9D\x20\x54\x21\x84\x20\xAA\x58\xA6\xAD\xA0\x20\x61\xB5\xA8\xE3"},
    {"\x8A\x20\x44\xF8\x43\x6C\xA6\x73\x20\x65\xA6\x78\xB7\x20\x1D\x87\x9A\x86\x7B\x20\xA3\xAB\xA0"
     "\x20\x54\x7C\x6F\x20\x1D\x87\x9E\x63\x20\x7F\x87\xA1\x3A\x20\xA7\x43\x78\xA6\xAD\x20\x9B\x9D"
     "\x20\x1D\x87\xF8\x6C\xAD\x20",
     "\x20\x7D\x64\x21\x75\xA9\x1D\x2E\x20\xA3\x85\x20\x44\x53\x7C\x70\xA1\x20\xAC\x79\x99\x20\xAA"
     "\x87\x7E\xE3"},
};

} // namespace

std::string CCEditWin::UnkeptTextQuestion(int nLine)
{
    int nLang = g_pSuperLang ? g_pSuperLang->GetLang() : 2;
    char ach[160];
    if (nLang != 0 && nLang != 1) {
        snprintf(ach, sizeof(ach), kUnkeptEn, nLine);
        return ach;
    }
    char achNumber[16], achDigits[64];
    snprintf(achNumber, sizeof(achNumber), "%d", nLine);
    g_Convert.Convert(achNumber, achDigits, 52, nLang, 0, 0, sizeof(achDigits));
    // Reading order holds a figure as the line shows it, last digit first.
    std::string strDigits(achDigits);
    std::reverse(strDigits.begin(), strDigits.end());
    return kUnkeptRtl[nLang][0] + strDigits + kUnkeptRtl[nLang][1];
}

BOOL CCEditWin::SaveInFormat(const char* lpszPath, int nFormat, BOOL bReverse)
{
    int nSave = CCEdConvertCode(nFormat, FALSE);
    int nAt = pEditor->FindUnkeptText(nSave, CCEdConvertCode(nFormat, TRUE), bReverse);
    if (nAt >= 0) {
        int nLine = 1;
        for (int i = 0; i < nAt && pEditor->lpBuffer[i]; i++)
            if (pEditor->lpBuffer[i] == '\n')
                nLine++;
        if (AfxMessageBox(UnkeptTextQuestion(nLine).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
    }
    return pEditor->SaveFile(lpszPath, nSave, bReverse);
}

void CCEditWin::OnDestroy()
{
    CWnd::OnDestroy();
    if (pEditor && pEditor->m_hWnd)
        pEditor->DestroyWindow();
    delete pEditor;
    pEditor = NULL;
    if (bOwnVertBar) {
        delete static_cast<CCScrollBar*>(pVertBar);
        pVertBar = NULL;
    }
    if (bOwnHorzBar) {
        delete static_cast<CCScrollBar*>(pHorzBar);
        pHorzBar = NULL;
    }
}

void CCEditWin::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED)
        return;
    int b = BorderWidth();
    rcText.SetRect(b, b, cx - b - (bOwnVertBar ? nVertBarWidth : 0),
                   cy - b - (bOwnHorzBar && !bWordWrap ? nHorzBarHeight : 0));
    if (bOwnVertBar && pVertBar)
        pVertBar->MoveWindow(rcText.right, rcText.top, nVertBarWidth, rcText.Height(), TRUE);
    if (bOwnHorzBar && !bWordWrap && pHorzBar)
        pHorzBar->MoveWindow(rcText.left, rcText.bottom, rcText.Width(), nHorzBarHeight, TRUE);
    CRect rc(rcText.left + nLeftMargin, rcText.top + nTopMargin, rcText.right - nRightMargin,
             rcText.bottom - nBottomMargin);
    if (pEditor && pEditor->m_hWnd) {
        pEditor->MoveWindow(&rc, TRUE);
        // The editor takes the size even when its window kept it.
        pEditor->OnSize(0, rc.Width(), rc.Height());
    }
}

BOOL CCEditWin::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CBrush brush((COLORREF)clrBG);
    pDC->FillRect(&rc, &brush);
    int b = BorderWidth();
    CRect rcCorner(rc.right - nVertBarWidth - b, rc.bottom - nHorzBarHeight - b, rc.right - b,
                   rc.bottom - b);
    CBrush brMenu(GetSysColor(COLOR_MENU));
    pDC->FillRect(&rcCorner, &brMenu);
    CCRect rcFrame(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
    if (nBorder == 1)
        Draw3dFrame(pDC, rcFrame, clrBlack, clrBlack);
    else if (nBorder >= 2 || nBorder < 0) {
        Draw3dFrame(pDC, rcFrame, CCColor(128, 128, 128), clrWhite);
        rcFrame.DeflateRect(1, 1);
        Draw3dFrame(pDC, rcFrame, clrBlack, CCColor(192, 192, 192));
    }
    return TRUE;
}

void CCEditWin::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (bOwnVertBar && pVertBar)
        pVertBar->ShowWindow(SW_SHOW);
    if (bOwnHorzBar && pHorzBar && !bWordWrap && !bSingleLine)
        pHorzBar->ShowWindow(SW_SHOW);
    if (pEditor && pEditor->m_hWnd)
        pEditor->SetFocus();
}

LRESULT CCEditWin::OnScroll(WPARAM wParam, LPARAM lParam)
{
    if (pEditor)
        pEditor->OnScroll(wParam, lParam);
    return 0;
}

BOOL CCEditWin::SetMargins(int nLeft, int nRight, int nTop, int nBottom)
{
    if (m_hWnd && (nLeft + nRight >= rcText.Width() || nTop + nBottom >= rcText.Height()))
        return FALSE;
    nLeftMargin = nLeft;
    nRightMargin = nRight;
    nTopMargin = nTop;
    nBottomMargin = nBottom;
    if (m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        OnSize(0, rc.Width(), rc.Height());
    }
    return TRUE;
}

void CCEditWin::SetWordWrap(BOOL b)
{
    if (b == bWordWrap)
        return;
    bWordWrap = b;
    if (bOwnHorzBar && bOwnVertBar && pHorzBar && pVertBar) {
        if (b) {
            pHorzBar->ShowWindow(SW_HIDE);
            rcText.bottom += nHorzBarHeight;
        } else {
            rcText.bottom -= nHorzBarHeight;
            pHorzBar->MoveWindow(rcText.left, rcText.bottom, rcText.Width(), nHorzBarHeight, TRUE);
            pHorzBar->ShowWindow(SW_SHOW);
        }
        pVertBar->MoveWindow(rcText.right, rcText.top, nVertBarWidth, rcText.Height(), TRUE);
    }
    if (!pEditor)
        return;
    CRect rc = rcText;
    if (bOwnVertBar)
        rc.right -= 5;
    if (pEditor->m_hWnd)
        pEditor->MoveWindow(&rc, TRUE);
    pEditor->SetWordWrap(b);
    if (pEditor->m_hWnd)
        pEditor->SetFocus();
}

void CCEditWin::SetColors(COLORREF clrFore, COLORREF clrBack)
{
    clrBG = clrBack;
    pEditor->SetColors(clrFore, clrBack);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CCEditWin::SetSelColors(COLORREF clrFore, COLORREF clrBack)
{
    pEditor->SetSelColors(clrFore, clrBack);
    if (pEditor->m_hWnd)
        pEditor->Invalidate(TRUE);
}

void CCEditWin::SetFont(int n)
{
    pEditor->SetFont(n);
    if (m_hWnd)
        Invalidate(TRUE);
    nFont = n;
}

BOOL CCEditWin::HasFocus()
{
    return pEditor && pEditor->m_hWnd && GetFocus() == pEditor;
}

BOOL CCEditWin::IsEditorFocused()
{
    return GetFocus() == pEditor;
}

// ---- the form items' state ----------------------------------------------------------------------

void CCEditWin::TakeItemState(CCEditorItemData* p, BOOL bEditor17, BOOL bLook)
{
    CCEditor& e = *pEditor;
    e.bChanged = bEditor17 ? !static_cast<CCTabEditor*>(p)->bSaved : p->bChanged;
    e.bSingleLine = p->bSingleLine;
    e.bLeftToRight = p->bLeftToRight;
    e.bFocused = p->bFocused;
    e.bHasScope = p->bHasScope;
    e.bWordWrap = p->bWordWrap;
    e.bSetEndLineChar = p->bSetEndLineChar;
    e.chLastPrevLeter = p->chLastPrevLeter;
    e.nKeyboardType = p->nKeyboardType;
    e.LoadLetterTables();
    e.osCaret = p->osCaret;
    e.clrBG = p->clrBG;
    clrBG = p->clrBG;
    e.clrFG = p->clrFG;
    e.clrSelBG = p->clrSelBG;
    e.clrSelFG = p->clrSelFG;
    nBorder = p->nBorder;
    e.nLanguage = p->nLanguage;
    if (bLook) {
        e.pBGImage = p->pBGImage;
        e.ptBGOffset = p->ptBGOffset;
    }
    e.szClient = p->szClient;
    e.nBufSize = p->nBufSize;
    e.nBufLen = p->nBufLen;
    e.nBufferScope = p->nBufferScope;
    e.nFont = p->nFont;
    nFont = p->nFont;
    e.nStartLine = p->nStartLine;
    e.nStartSelPtr = p->nStartSelPtr;
    e.nEndSelPtr = p->nEndSelPtr;
    e.lpBuffer = p->lpBuffer;
    e.nGapAt = CCEditor::kFlat;
    e.nDragCursor = p->nDragCursor;
    nLeftMargin = p->nLeftMargin;
    nRightMargin = p->nRightMargin;
    nTopMargin = p->nTopMargin;
    nBottomMargin = p->nBottomMargin;
    bWordWrap = p->bWordWrap;
    // A length that does not fit the block, or a caret outside the text, is not believed.
    if (!e.lpBuffer || e.nBufLen < 1 || e.nBufLen > e.nBufSize)
        e.nBufLen = e.lpBuffer ? (int)strnlen(e.lpBuffer, e.nBufSize > 0 ? e.nBufSize - 1 : 0) + 1 : 1;
    if (e.lpBuffer)
        e.lpBuffer[e.nBufLen - 1] = 0;
    if (e.osCaret.nBufPtr < 0 || e.osCaret.nBufPtr > e.nBufLen - 1 || e.osCaret.nLinePtr < 0
        || e.osCaret.nLinePtr > e.osCaret.nBufPtr) {
        e.osCaret.nBufPtr = e.osCaret.nLinePtr = e.osCaret.nLineNo = e.osCaret.nLetterNo = 0;
    }
    e.osCaret.nLetterNo = e.osCaret.nBufPtr - e.osCaret.nLinePtr;
    e.ForgetLines();
}

void CCEditWin::GiveItemState(CCEditorItemData* p, BOOL bEditor17, BOOL bStyle)
{
    CCEditor& e = *pEditor;
    if (bEditor17)
        static_cast<CCTabEditor*>(p)->bSaved = !e.bChanged;
    else
        p->bChanged = e.bChanged;
    p->bLeftToRight = e.bLeftToRight;
    p->bFocused = e.bFocused;
    p->bHasScope = e.bHasScope;
    p->bWordWrap = e.bWordWrap;
    p->bSetEndLineChar = e.bSetEndLineChar;
    p->chLastPrevLeter = e.chLastPrevLeter;
    p->nKeyboardType = e.nKeyboardType;
    p->osCaret = e.osCaret;
    if (bStyle) {
        p->clrBG = e.clrBG;
        p->clrFG = e.clrFG;
        p->clrSelBG = e.clrSelBG;
        p->clrSelFG = e.clrSelFG;
        p->nFont = e.nFont;
    }
    p->nLanguage = e.nLanguage;
    p->szClient = e.szClient;
    e.Flat();
    p->nBufSize = e.nBufSize;
    p->nBufLen = e.nBufLen;
    p->nBufferScope = e.nBufferScope;
    p->nStartLine = e.nStartLine;
    p->nStartSelPtr = e.nStartSelPtr;
    p->nEndSelPtr = e.nEndSelPtr;
    p->lpBuffer = e.lpBuffer;
    p->nDragCursor = e.nDragCursor;
    p->nLeftMargin = nLeftMargin;
    p->nRightMargin = nRightMargin;
    p->nTopMargin = nTopMargin;
    p->nBottomMargin = nBottomMargin;
}

// After the state: the font, the lines, and the item's rectangle laid out.
void CCEditWin::TakeItemPlace(CCTabItem* pItem)
{
    pEditor->SetFont(pEditor->nFont);
    pEditor->nLineCount = pEditor->CountLines();
    pEditor->bLButtonDown = 0;
    MoveWindow(&pItem->GetRect(), TRUE);
    if (m_hWnd) {
        CRect rcClient;
        GetClientRect(&rcClient);
        OnSize(0, rcClient.Width(), rcClient.Height());
    }
}

// The fields of an editor item of either kind; kind 17 is the item over a buffer.
static CCEditorItemData* ItemData(CCTabItem* pItem, BOOL* pb17)
{
    *pb17 = pItem->GetKind() == CCTabEditor::kKind;
    if (*pb17)
        return static_cast<CCTabEditor*>(pItem);
    return static_cast<CCTabEditWin*>(pItem);
}

LRESULT CCEditWin::OnAttach(WPARAM, LPARAM lParam)
{
    CCTabItem* pItem = (CCTabItem*)lParam;
    if (!pItem || !pEditor)
        return 0;
    pEditor->StopScrollTimer();
    BOOL b17;
    CCEditorItemData* pData = ItemData(pItem, &b17);
    pEditor->pTabEditor = b17 ? static_cast<CCTabEditor*>(pItem) : NULL;
    pEditor->pTabEditWin = b17 ? NULL : static_cast<CCTabEditWin*>(pItem);
    TakeItemState(pData, b17, TRUE);
    TakeItemPlace(pItem);
    pEditor->ValidateCaret();
    if (pEditor->osCaret.nLineNo >= pEditor->nStartLine + pEditor->nPageLines)
        pEditor->nStartLine = pEditor->osCaret.nLineNo - pEditor->nPageLines + 1;
    if (pEditor->m_hWnd)
        pEditor->Invalidate(TRUE);
    return 0;
}

LRESULT CCEditWin::OnDetach(WPARAM, LPARAM lParam)
{
    CCTabItem* pItem = (CCTabItem*)lParam;
    if (!pItem || !pEditor)
        return 0;
    pEditor->StopScrollTimer();
    BOOL b17;
    CCEditorItemData* pData = ItemData(pItem, &b17);
    GiveItemState(pData, b17, TRUE);
    // The block belongs to the item alone now; the editor keeps no pointer to it or the item.
    pEditor->lpBuffer = NULL;
    pEditor->nGapAt = CCEditor::kFlat;
    pEditor->nBufSize = 0;
    pEditor->nBufLen = 1;
    pEditor->bWordWrap = 1;
    pEditor->ForgetLines();
    pEditor->pTabEditor = NULL;
    pEditor->pTabEditWin = NULL;
    return 0;
}

void CCEditWin::LoadState(CCTabEditWin* pItem)
{
    if (!pItem || !pEditor)
        return;
    pEditor->pTabEditWin = pItem;
    pEditor->pTabEditor = NULL;
    TakeItemState(pItem, FALSE, FALSE);
    TakeItemPlace(pItem);
    if (pEditor->m_hWnd)
        pEditor->Invalidate(TRUE);
}

CCTabEditWin* CCEditWin::SaveState(CCTabEditWin* pItem, BOOL bStyle)
{
    if (!pItem || !pEditor)
        return pItem;
    pEditor->StopScrollTimer();
    GiveItemState(pItem, FALSE, bStyle);
    return pItem;
}

// ---- print markup -------------------------------------------------------------------------------

BOOL CCEditWin::IsLatinLetter(char c)
{
    return CCEdIsLatinLetter((BYTE)c);
}

namespace {

const char* const s_apszRtlPresets[6] = {
    "\\fa0@\\fs11@\\gs60@", "\\fa0@\\fs12@\\gs70@", "\\fa0@\\fs16@\\gs80@",
    "\\fa0@\\fs20@\\gs100@", "\\fa3@\\fs12@\\gs70@", "\\fa3@\\fs18@\\gs80@",
};
const char* const s_apszLatinPresets[6] = {
    "\\fa14@\\fs11@\\gs60@", "\\fa14@\\fs12@\\gs70@", "\\fa14@\\fs16@\\gs70@",
    "\\fa14@\\fs20@\\gs80@", "\\fa13@\\fs12@\\gs70@", "\\fa13@\\fs18@\\gs80@",
};

// The markup grows in steps with a reserve, so a long text is copied once a step.
class MarkupOut {
public:
    ~MarkupOut() { delete[] p; }
    bool Put(const char* s, int n)
    {
        if (n + nLen + 1 > nCap * 95 / 100 || !p) {
            int nNew = nCap + CCED_STEP;
            while (n + nLen + 1 > nNew * 95 / 100)
                nNew += CCED_STEP;
            char* q = new (std::nothrow) char[nNew];
            if (!q)
                return false;
            if (nLen)
                memcpy(q, p, nLen);
            delete[] p;
            p = q;
            nCap = nNew;
        }
        memcpy(p + nLen, s, n);
        nLen += n;
        p[nLen] = 0;
        return true;
    }
    bool Put(const char* s) { return Put(s, (int)strlen(s)); }
    char* Take()
    {
        char* q = p;
        p = NULL;
        return q;
    }

private:
    char* p = NULL;
    int nLen = 0;
    int nCap = 0;
};

} // namespace

// Markup in the printer's glyphs, a doubled backslash (a backslash of the text) kept as it is:
// the conversion copies a backslash with the two bytes after it unconverted, so the pieces
// between such pairs are converted each on its own. The markup holds nothing else with a
// backslash but presets, which run to their "@". Null without memory.
static char* ConvertPiece(CCConvert* pConvert, const char* pMarkup)
{
    MarkupOut out;
    bool bOk = out.Put("", 0);
    std::string strPiece;
    auto Flush = [&]() {
        if (strPiece.empty())
            return true;
        char* pGlyphs = CCEdConvert(pConvert, strPiece.c_str(), 46, 1, 0, 0);
        bool b = pGlyphs && out.Put(pGlyphs);
        delete[] pGlyphs;
        strPiece.clear();
        return b;
    };
    for (const char* p = pMarkup; *p && bOk; p++) {
        if (p[0] == '\\' && p[1] == '\\') {
            bOk = Flush() && out.Put(p, 2);
            p++;
        } else if (p[0] == '\\') {
            const char* pEnd = strchr(p, '@');
            size_t n = pEnd ? (size_t)(pEnd - p) + 1 : strlen(p);
            strPiece.append(p, n);
            p += n - 1;
        } else {
            strPiece += *p;
        }
    }
    bOk = bOk && Flush();
    return bOk ? out.Take() : NULL;
}

// The markup in the printer's glyphs. The print code shapes right-to-left letters in reading
// order, while left-to-right text keeps its right-to-left runs last letter first, as shown: each
// such run goes to the code first letter first, and its glyphs come back in the order shown, for
// the line is laid from the left (given as it stands, the run printed with its letter forms
// turned round). Null without memory.
static char* ConvertForPrint(CCConvert* pConvert, const char* pMarkup, BOOL bLeftToRight)
{
    if (!bLeftToRight)
        return ConvertPiece(pConvert, pMarkup);
    int nLen = (int)strlen(pMarkup);
    MarkupOut out;
    bool bOk = out.Put("", 0);
    for (int i = 0; i < nLen && bOk;) {
        int nEnd = CCEdFarsiRunEnd(pMarkup, nLen, i);
        bool bRun = nEnd > i;
        if (!bRun)
            while (nEnd < nLen && CCEdFarsiRunEnd(pMarkup, nLen, nEnd) == nEnd)
                nEnd++;
        char* pPiece = new (std::nothrow) char[nEnd - i + 1];
        if (!pPiece)
            return NULL;
        memcpy(pPiece, pMarkup + i, nEnd - i);
        pPiece[nEnd - i] = 0;
        if (bRun)
            std::reverse(pPiece, pPiece + (nEnd - i));
        char* pGlyphs = ConvertPiece(pConvert, pPiece);
        delete[] pPiece;
        if (!pGlyphs)
            return NULL;
        int n = (int)strlen(pGlyphs);
        if (bRun)
            std::reverse(pGlyphs, pGlyphs + n);
        bOk = out.Put(pGlyphs, n);
        delete[] pGlyphs;
        i = nEnd;
    }
    return bOk ? out.Take() : NULL;
}

char* CCEditWin::ToMarkup(const char* lpszText)
{
    // Fonts 71-76 and 77-82 pick the presets in order; any other font takes font 72's.
    int nFormNum = 1;
    if (nFont >= 71 && nFont <= 76)
        nFormNum = nFont - 71;
    else if (nFont >= 77 && nFont <= 82)
        nFormNum = nFont - 77;
    const char* pszRtl = s_apszRtlPresets[nFormNum];
    const char* pszLatin = s_apszLatinPresets[nFormNum];
    // The right-to-left faces have no backslash (the print code would show it as a gap): it
    // prints in the Latin face.
    auto InLatinFace = [](char c) { return IsLatinLetter(c) || c == '\\'; };
    MarkupOut out;
    if (!lpszText)
        lpszText = "";
    BOOL bLatin = InLatinFace(lpszText[0]);
    bool bOk = out.Put(bLatin ? pszLatin : pszRtl);
    for (const char* p = lpszText; *p && bOk; p++) {
        if (*p == '\n' && p[1] != 0) {
            bOk = out.Put(p, 1);
            bLatin = InLatinFace(p[1]);
            bOk = bOk && out.Put(bLatin ? pszLatin : pszRtl);
            continue;
        }
        if (InLatinFace(*p) && !bLatin) {
            bOk = out.Put(pszLatin);
            bLatin = TRUE;
        } else if (!InLatinFace(*p) && bLatin) {
            bOk = out.Put(pszRtl);
            bLatin = FALSE;
        }
        // A backslash of the text is one to the print code only when doubled; alone it would
        // start a command with the bytes after it.
        if (*p == '\\')
            bOk = bOk && out.Put("\\\\", 2);
        else if ((BYTE)*p != 0xC4)
            bOk = bOk && out.Put(p, 1);
    }
    return bOk ? out.Take() : NULL;
}

int CCEditWin::GetMarkup(char* pBuf, int nSize, BOOL bSelection)
{
    char* pSource = NULL;
    if (pEditor && pEditor->lpBuffer) {
        int n = bSelection ? pEditor->GetSelText(NULL, 0) : pEditor->GetText(NULL, 0);
        if (n > 0) {
            pSource = new (std::nothrow) char[n];
            if (pSource) {
                if (bSelection)
                    pEditor->GetSelText(pSource, n);
                else
                    pEditor->GetText(pSource, n);
            }
        }
    }
    char* pMarkup = ToMarkup(pSource ? pSource : "");
    delete[] pSource;
    if (!pMarkup)
        return 0;
    // The print engine lays a paragraph from the right unless told otherwise: left-to-right
    // text, kept in its screen order, says so (it would print backwards).
    if (pEditor && pEditor->bLeftToRight) {
        size_t n = strlen(pMarkup);
        char* pLtr = new (std::nothrow) char[n + 4];
        if (!pLtr) {
            delete[] pMarkup;
            return 0;
        }
        memcpy(pLtr, "\\LR", 3);
        memcpy(pLtr + 3, pMarkup, n + 1);
        delete[] pMarkup;
        pMarkup = pLtr;
    }
    char* pOut = ConvertForPrint(&pEditor->oConvert, pMarkup, pEditor->bLeftToRight);
    delete[] pMarkup;
    if (!pOut)
        return 0;
    int nLen = (int)strlen(pOut);
    if (pBuf && nSize > nLen)
        memcpy(pBuf, pOut, nLen + 1);
    delete[] pOut;
    return nLen;
}

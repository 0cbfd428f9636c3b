// cctabedr.cpp - the editor item over a document buffer.
#include "cctabedr.h"
#include "ccedtbuf.h"
#include "ccedtext.h"
#include "cceditwn.h"

#include <crtdbg.h>
#include <string.h>

// Lends a document buffer's text and state to an editor window and takes them back. Attach copies
// the buffer's fields into the item before the attach message; Detach sends its message first and
// then copies the fields back. Item and buffer share the text block by pointer, and pEditWin marks
// the time the text is in a window: NewText and SaveFile need it. The text's direction is taken
// from the buffer before ReadLook, which picks the default language by it.
CCTabEditor::CCTabEditor(CCSuperItemBank* pBankIn, CCRect rectIn, LPCSTR lpszName,
                         CCEditBuffer* pBuffer, CCTabScrollBar* pVert, CCTabScrollBar* pHorz,
                         int nIdIn, int nBorderIn, BOOL bSingleLineIn, COLORREF clrBack,
                         COLORREF clrText)
    : CCTabEditBase(pBankIn, rectIn, lpszName, nIdIn, pVert, pHorz, nBorderIn, bSingleLineIn,
                    clrBack, clrText),
      bSaved(1), pEditBuffer(pBuffer), pEditWin(NULL)
{
    if (!pBuffer)
        _RPTF0(_CRT_ASSERT, "cctabedr : no document buffer\n");
    bLeftToRight = pBuffer ? pBuffer->bLeftToRight : 0;
    ReadLook(bLeftToRight);
    SetupBars();
}

CCTabEditor::~CCTabEditor()
{
    // The window must not keep this item or the buffer's block.
    if (pEditWin)
        Detach();
    // Comes after Detach, so the profile gets the settings as the window handed them back.
    WriteLook();
}

BOOL CCTabEditor::Attach(CWnd* pParent)
{
    if (!pEditBuffer)
        return 0;
    CCEditBuffer& b = *pEditBuffer;
    lpBuffer = b.lpBuffer;
    bLeftToRight = b.bLeftToRight;
    bSaved = b.bSaved;
    bRevers = b.bRevers;
    chLastPrevLeter = b.chLastPrevLeter;
    // The buffer stores only the caret's byte offset, so line, column and pixel position start at
    // zero.
    memset(&osCaret, 0, sizeof(osCaret));
    osCaret.nBufPtr = b.nCaretBufPtr;
    nBufSize = b.nBufSize;
    nBufLen = b.nBufLen;
    nEndSelPtr = b.nEndSelPtr;
    nStartSelPtr = b.nStartSelPtr;
    nFormat = b.nFormat;
    nStartLine = b.nStartLine;
    if (!SendAttach(pParent))
        return 0;
    pEditWin = GetEditWin();
    return 1;
}

BOOL CCTabEditor::Detach()
{
    // Must come first, since the copies below take what the message put into the item.
    SendDetach();
    pEditWin = NULL;
    if (!pEditBuffer)
        return 1;
    CCEditBuffer& b = *pEditBuffer;
    // The window may have grown the block: the buffer takes whatever came back.
    b.lpBuffer = lpBuffer;
    b.bLeftToRight = bLeftToRight;
    b.bSaved = bSaved;
    b.bRevers = bRevers;
    b.chLastPrevLeter = chLastPrevLeter;
    b.nCaretBufPtr = osCaret.nBufPtr;
    b.nBufSize = nBufSize;
    b.nBufLen = nBufLen;
    b.nEndSelPtr = nEndSelPtr;
    b.nStartSelPtr = nStartSelPtr;
    b.nFormat = nFormat;
    b.nStartLine = nStartLine;
    // The block is the buffer's again; a pointer kept here would go stale once the buffer moved
    // it.
    lpBuffer = NULL;
    return 1;
}

// The buffer keeps no caret line of its own.
void CCTabEditor::GetDetachedLineCol(int* pnCol, int* pnLine)
{
    if (pnCol)
        *pnCol = 0;
    if (pnLine)
        *pnLine = 0;
}

int CCTabEditor::GetNameLimit()
{
    // sizeof is worked out at compile time and does not read through the pointer, so a null buffer
    // does no harm here.
    return (int)sizeof(pEditBuffer->achFileName);
}

LPSTR CCTabEditor::GetFileName(LPSTR lpszOut, BOOL bWithPath)
{
    return pEditBuffer->GetFileName(lpszOut, bWithPath);
}

void CCTabEditor::SetLanguage(int nLang)
{
    bLeftToRight = nLang == 2;
    nLanguage = nLang;
    if (pEditWin) {
        pEditWin->SetLanguage(nLang);
        // Setting a language while attached starts a new document, even when the language is the
        // same as before.
        NewText();
    }
}

void CCTabEditor::NewText()
{
    if (!pEditWin)
        return;
    pEditWin->NewText();
    pEditBuffer->SetFileName("Untitled");
    pEditBuffer->nFormat = 4097;
    pEditBuffer->bRevers = 0;
    pEditBuffer->bSaved = 1;
    // The item's copies must match, because Detach writes them over the buffer's.
    nFormat = 4097;
    bRevers = 0;
}

void CCTabEditor::TakeDocument(LPCSTR lpszFile, short nFormatIn, BOOL bReverse)
{
    pEditBuffer->SetFileName(lpszFile);
    pEditBuffer->nFormat = nFormatIn;
    pEditBuffer->bRevers = bReverse;
    pEditBuffer->bSaved = 1;
    nFormat = nFormatIn;
    bRevers = bReverse;
}

BOOL CCTabEditor::SaveFile()
{
    if (!pEditWin)
        return 0;
    // After NewText this saves as "Untitled" in format 4097.
    if (!pEditWin->SaveInFormat(pEditBuffer->achFileName, pEditBuffer->nFormat, pEditBuffer->bRevers))
        return 0;
    pEditBuffer->bSaved = 1;
    return 1;
}

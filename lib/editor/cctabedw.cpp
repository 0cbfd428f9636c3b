// cctabedw.cpp - the editor-window item and the keeping of its document while its page is
// hidden: short texts in the profile, long ones in memory and in the document's file, text
// inserted while hidden in a pending block.
#include "cctabedw.h"
#include "cceditwn.h"
#include "ccedtext.h"
#include "cctmpfil.h"
#include "ccutils.h"

#include <new>
#include <string.h>

namespace {

const char s_szUntitled[] = "Untitled";
const char s_szKept[] = "EditorBuffer";
const char s_szChanged[] = "ChangeBuffer";
const char s_szRevers[] = "Revers";
const char s_szLastPrevLeter[] = "LastPrevLeter";
const char s_szBufLen[] = "BufLen";
const char s_szEndSelPtr[] = "EndSelPtr";
const char s_szFormat[] = "Format";
const char s_szStartLine[] = "StartLine";
const char s_szStartSelPtr[] = "nStartSelPtr";
const char s_szFileName[] = "EditorFileName";
const char* const s_apszCaret[6] = {"CaretBufPtr", "CaretLetterNo", "CaretLineNo",
                                    "CaretLinePtr", "CaretPosY", "CaretPosX"};

int* CaretField(CCEditorCaret& c, int i)
{
    int* ap[6] = {&c.nBufPtr, &c.nLetterNo, &c.nLineNo, &c.nLinePtr, &c.nPosY, &c.nPosX};
    return ap[i];
}

// A profile value is one line kept as it stands, its blanks at either end and enclosing quotes
// lost on reading. The kept text is written so that all of it comes back: CR and LF as \r and
// \n, a backslash doubled only where it would read as one of these, and a text with blanks at
// either end or in quotes inside quotes. A text without line breaks or such backslashes is
// stored as it is.
CString KeptValue(LPCSTR lpszText)
{
    CString str;
    for (LPCSTR p = lpszText; *p; p++) {
        if (*p == '\r')
            str += "\\r";
        else if (*p == '\n')
            str += "\\n";
        else if (*p == '\\' && p[1] && strchr("rn\\\r\n", p[1]))
            str += "\\\\";
        else
            str += *p;
    }
    int n = str.GetLength();
    if (n > 0 && (str[0] == ' ' || str[0] == '\t' || str[n - 1] == ' ' || str[n - 1] == '\t' ||
                  (n >= 2 && str[0] == '"' && str[n - 1] == '"')))
        str = "\"" + str + "\"";
    return str;
}

CString KeptText(LPCSTR lpszValue)
{
    CString str;
    for (LPCSTR p = lpszValue; *p; p++) {
        if (*p == '\\' && (p[1] == 'r' || p[1] == 'n' || p[1] == '\\')) {
            p++;
            str += *p == 'r' ? '\r' : *p == 'n' ? '\n' : '\\';
        } else
            str += *p;
    }
    return str;
}

CString ReadKept(LPCSTR lpszSection)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && lpszSection ? KeptText(pApp->GetProfileString(lpszSection, s_szKept, "")) : CString();
}

void WriteKept(LPCSTR lpszSection, LPCSTR lpszText)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && lpszSection)
        pApp->WriteProfileString(lpszSection, s_szKept, KeptValue(lpszText));
}

} // namespace

CCTabEditWin::CCTabEditWin(CCSuperItemBank* pBankIn, CCRect rectIn, LPCSTR lpszName,
                           CCTabScrollBar* pVert, CCTabScrollBar* pHorz, int nBorderIn,
                           BOOL bSingleLineIn, BOOL bLeftToRightIn, int nIdIn, COLORREF clrBack,
                           COLORREF clrText)
    : CCTabEditBase(pBankIn, rectIn, lpszName, nIdIn, pVert, pHorz, nBorderIn, bSingleLineIn,
                    clrBack, clrText),
      bResetPending(0), nPendingLen(0), nPendingSize(0), lpPending(NULL)
{
    bLeftToRight = bLeftToRightIn;
    lpBuffer = NULL;
    lpszFileName = new char[kNameSize];
    strcpy(lpszFileName, s_szUntitled);
    ReadSettings();
    SetupBars();
}

CCTabEditWin::~CCTabEditWin()
{
    if (pWnd)
        Detach();
    WriteSettings();
    delete[] lpszFileName;
    delete[] lpPending;
    delete[] lpBuffer;
}

void CCTabEditWin::ReadSettings()
{
    ReadLook(bLeftToRight);
    CWinApp* pApp = AfxGetApp();
    LPCSTR s = GetName();
    if (!pApp || !s)
        return;
    bChanged = pApp->GetProfileInt(s, s_szChanged, 0);
    bRevers = pApp->GetProfileInt(s, s_szRevers, 0);
    chLastPrevLeter = (BYTE)pApp->GetProfileInt(s, s_szLastPrevLeter, 0);
    nBufLen = pApp->GetProfileInt(s, s_szBufLen, 1);
    if (nBufLen < 1)
        nBufLen = 1;
    nEndSelPtr = pApp->GetProfileInt(s, s_szEndSelPtr, -1);
    nFormat = pApp->GetProfileInt(s, s_szFormat, 4097);
    nStartLine = pApp->GetProfileInt(s, s_szStartLine, 0);
    nStartSelPtr = pApp->GetProfileInt(s, s_szStartSelPtr, -1);
    for (int i = 0; i < 6; i++)
        *CaretField(osCaret, i) = pApp->GetProfileInt(s, s_apszCaret[i], 0);
    CString strName = pApp->GetProfileString(s, s_szFileName, s_szUntitled);
    SetDocName(strName);
}

void CCTabEditWin::WriteSettings()
{
    WriteLook();
    CWinApp* pApp = AfxGetApp();
    LPCSTR s = GetName();
    if (!pApp || !s)
        return;
    pApp->WriteProfileInt(s, s_szChanged, bChanged);
    pApp->WriteProfileInt(s, s_szRevers, bRevers);
    pApp->WriteProfileInt(s, s_szBufLen, nBufLen);
    pApp->WriteProfileInt(s, s_szEndSelPtr, nEndSelPtr);
    pApp->WriteProfileInt(s, s_szFormat, nFormat);
    pApp->WriteProfileInt(s, s_szStartLine, nStartLine);
    pApp->WriteProfileInt(s, s_szStartSelPtr, nStartSelPtr);
    for (int i = 0; i < 6; i++)
        pApp->WriteProfileInt(s, s_apszCaret[i], *CaretField(osCaret, i));
    pApp->WriteProfileString(s, s_szFileName, lpszFileName);
}

void CCTabEditWin::SetDocName(LPCSTR lpszName)
{
    // A name that does not fit the name block is refused: the document stays as it was named.
    if (lpszName && strlen(lpszName) < kNameSize)
        strcpy(lpszFileName, lpszName);
}

// ---- hide and show ------------------------------------------------------------------------------

BOOL CCTabEditWin::IsTooLong()
{
    return GetEditWin() && GetEditWin()->GetText(NULL, 0) > kKeepLimit;
}

BOOL CCTabEditWin::Detach()
{
    BOOL bTooLong = IsTooLong();
    if (bTooLong)
        Inform(kEventTooLong);
    SendDetach();
    WriteKept(GetName(), bTooLong || !lpBuffer ? CString() : CString(lpBuffer, nBufLen - 1));
    // A long text is not kept in the profile; its block stays with the item while the page is
    // hidden, so unsaved changes survive the next show.
    if (!bTooLong) {
        delete[] lpBuffer;
        lpBuffer = NULL;
    }
    return 1;
}

void CCTabEditWin::Emptied()
{
    NewText(TRUE);
    Inform(kEventEmptied);
}

BOOL CCTabEditWin::TakeText(LPCSTR lpszText, int n)
{
    char* p = new (std::nothrow) char[n + 10];
    if (!p)
        return FALSE;
    memcpy(p, lpszText, n);
    p[n] = 0;
    delete[] lpBuffer;
    lpBuffer = p;
    nBufLen = n + 1;
    nBufSize = n + 10;
    return TRUE;
}

// The show's text: the kept profile text, or the document's file when the text was given up.
// -1: no text could be had (the caller empties the document); 0: out of memory.
int CCTabEditWin::RebuildText(LPCSTR lpszKept)
{
    int n = (int)strlen(lpszKept);
    if (strcmp(lpszFileName, s_szUntitled) == 0 || n > 0) {
        if (n == 0)
            return -1;
        return TakeText(lpszKept, n) ? 1 : 0;
    }
    if (nBufLen <= 1) {
        // An empty named document: its file only has to be there.
        if (!CCEdFileExists(lpszFileName))
            return -1;
        return TakeText("", 0) ? 1 : 0;
    }
    int nSize = nBufLen + 10;
    char* p = new (std::nothrow) char[nSize];
    if (!p)
        return 0;
    int r = ReadDocument(p, nSize);
    if (r > nSize) {
        delete[] p;
        nSize = r + 10;
        p = new (std::nothrow) char[nSize];
        if (!p)
            return 0;
        r = ReadDocument(p, nSize);
    }
    if (r < 0 || r > nSize) {
        delete[] p;
        return -1;
    }
    delete[] lpBuffer;
    lpBuffer = p;
    nBufLen = r;
    nBufSize = nSize;
    return 1;
}

BOOL CCTabEditWin::Attach(CWnd* pParent)
{
    if (!CreateWnd(pParent))
        return 0;
    if (bResetPending) {
        NewText(TRUE);
        bResetPending = 0;
    } else if (!lpBuffer) {
        int r = RebuildText(ReadKept(GetName()));
        if (r == 0) {
            ReleaseWnd();
            return 0;
        }
        if (r < 0)
            Emptied();
    }
    pWnd->SendMessage(CCM_ATTACH, 0, (LPARAM) static_cast<CCTabItem*>(this));
    if (nPendingLen) {
        GetEditWin()->InsertText(lpPending, 0);
        delete[] lpPending;
        lpPending = NULL;
        nPendingLen = nPendingSize = 0;
    }
    return 1;
}

// ---- text while hidden ----------------------------------------------------------------------------

BOOL CCTabEditWin::InsertDetached(LPCSTR lpszText, BOOL bReverse)
{
    if (nPendingLen > kPendingLimit)
        return 0;
    char* pCopy = NULL;
    if (bReverse) {
        pCopy = DupString(lpszText);
        ReverseLines(pCopy);
        lpszText = pCopy;
    }
    int n = (int)strlen(lpszText);
    if (!GrowPending(n + 3)) {
        delete[] pCopy;
        return 0;
    }
    memcpy(lpPending + nPendingLen, lpszText, n);
    nPendingLen += n;
    if (nPendingLen < 2 || lpPending[nPendingLen - 2] != '\r' || lpPending[nPendingLen - 1] != '\n') {
        lpPending[nPendingLen++] = '\r';
        lpPending[nPendingLen++] = '\n';
    }
    lpPending[nPendingLen] = 0;
    bChanged = 1;
    delete[] pCopy;
    return 1;
}

BOOL CCTabEditWin::GrowPending(int n)
{
    int nNeed = nPendingLen + n;
    if (nNeed <= nPendingSize)
        return 1;
    int nNew = CCEdStepSize(nNeed);
    if (!lpPending) {
        lpPending = new (std::nothrow) char[nNew];
        if (!lpPending)
            return 0;
        lpPending[0] = 0;
        nPendingSize = nNew;
        return 1;
    }
    return CCEdResizeBlock(&lpPending, nPendingLen, &nPendingSize, nNew);
}

void CCTabEditWin::NewText(BOOL bNow)
{
    nLanguage = bLeftToRight ? 2 : 0;
    strcpy(lpszFileName, s_szUntitled);
    if (bNow) {
        bChanged = 0;
        chLastPrevLeter = 0;
        nBufLen = 1;
        nEndSelPtr = nStartSelPtr = -1;
        nStartLine = 0;
        CCEdNewBlock(&lpBuffer, &nBufSize);
        if (lpBuffer)
            lpBuffer[0] = 0;
        osCaret.nLineNo = osCaret.nLinePtr = osCaret.nBufPtr = osCaret.nLetterNo = 0;
        osCaret.nPosX = bLeftToRight ? 0 : szClient.cx + 500;
        return;
    }
    if (GetEditWin()) {
        GetEditWin()->NewText();
        return;
    }
    nPendingLen = 0;
    if (lpPending)
        lpPending[0] = 0;
    bResetPending = 1;
}

// ---- documents --------------------------------------------------------------------------------------

int CCTabEditWin::GetConvertCode(int nFormatIn, BOOL bLoad)
{
    return CCEdConvertCode(nFormatIn, bLoad);
}

BOOL CCTabEditWin::ReverseLines(LPSTR lpsz)
{
    return CCEdReverseLines(lpsz, bSetEndLineChar);
}

int CCTabEditWin::ReadInto(LPCSTR lpszFile, int nFormatIn, BOOL bReverse, BOOL bNotes,
                           char* lpBlock, int nSize)
{
    if (!lpszFile || !g_pTempFileList)
        return -1;
    int nLen = 0;
    char* p = CCEdReadConverted(&g_Convert, lpszFile, GetConvertCode(nFormatIn, TRUE), bReverse,
                                bNotes, FALSE, &nLen, NULL);
    if (!p)
        return -1;
    // A block too small gets nothing: the caller asks again with the size answered.
    if (nSize >= nLen + 1) {
        memcpy(lpBlock, p, nLen + 1);
    }
    delete[] p;
    return nLen + 1;
}

// The document as the editor keeps it: its runs of the other direction in screen order, as the
// editor's own loading leaves them (the file holds reading order).
int CCTabEditWin::ReadDocument(char* lpBlock, int nSize)
{
    int r = ReadInto(lpszFileName, nFormat, bRevers, TRUE, lpBlock, nSize);
    if (r > 0 && r <= nSize && !CCEdSwapRunOrder(lpBlock, r - 1, bLeftToRight))
        return -1;
    return r;
}

int CCTabEditWin::ReadFileInto(LPCSTR lpszFile, short nFormatIn, char* lpBlock, int nSize)
{
    return ReadInto(lpszFile, nFormatIn, FALSE, FALSE, lpBlock, nSize);
}

// From the caret the window left.
void CCTabEditWin::GetDetachedLineCol(int* pnCol, int* pnLine)
{
    if (pnCol)
        *pnCol = osCaret.nBufPtr - osCaret.nLinePtr + 1;
    if (pnLine)
        *pnLine = osCaret.nLineNo + 1;
}

LPSTR CCTabEditWin::GetFileName(LPSTR lpszOut, BOOL bWithPath)
{
    strcpy(lpszOut, CCEdNamePart(lpszFileName, bWithPath));
    return lpszOut;
}

void CCTabEditWin::TakeDocument(LPCSTR lpszFile, short nFormatIn, BOOL bReverse)
{
    SetDocName(lpszFile);
    nFormat = nFormatIn;
    bRevers = bReverse;
}

BOOL CCTabEditWin::SaveFile()
{
    if (!GetEditWin())
        return 0;
    return GetEditWin()->SaveInFormat(lpszFileName, nFormat, bRevers);
}

// ---- taking over another item's document ------------------------------------------------------------

BOOL CCTabEditWin::CopyFrom(CCTabEditWin* pOther, BOOL bWithLook)
{
    if (!pOther || pOther == this)
        return 0;
    if (pOther->GetEditWin())
        pOther->GetEditWin()->SaveState(pOther, bWithLook);
    if (GetEditWin())
        GetEditWin()->SaveState(this, TRUE);
    if (bWithLook) {
        clrBG = pOther->clrBG;
        clrFG = pOther->clrFG;
        clrSelBG = pOther->clrSelBG;
        clrSelFG = pOther->clrSelFG;
        nFont = pOther->nFont;
    }
    bChanged = pOther->bChanged;
    bLeftToRight = pOther->bLeftToRight;
    bFocused = pOther->bFocused;
    bHasScope = pOther->bHasScope;
    bResetPending = pOther->bResetPending;
    bSetEndLineChar = pOther->bSetEndLineChar;
    bWordWrap = pOther->bWordWrap;
    chLastPrevLeter = pOther->chLastPrevLeter;
    osCaret = pOther->osCaret;
    nKeyboardType = pOther->nKeyboardType;
    nLanguage = pOther->nLanguage;
    szClient = pOther->szClient;
    nBufferScope = pOther->nBufferScope;
    nEndSelPtr = pOther->nEndSelPtr;
    nFormat = pOther->nFormat;
    bRevers = pOther->bRevers;
    nLeftMargin = pOther->nLeftMargin;
    nRightMargin = pOther->nRightMargin;
    nTopMargin = pOther->nTopMargin;
    nBottomMargin = pOther->nBottomMargin;
    nStartLine = pOther->nStartLine;
    nStartSelPtr = pOther->nStartSelPtr;
    nDragCursor = pOther->nDragCursor;
    strcpy(lpszFileName, pOther->lpszFileName);
    if (CWinApp* pApp = AfxGetApp())
        if (GetName())
            pApp->WriteProfileString(GetName(), s_szFileName, lpszFileName);
    if (!CopyBufferFrom(pOther))
        return 0;
    if (pOther->nPendingSize > 0) {
        if (!lpPending || nPendingSize < pOther->nPendingSize) {
            char* p = new (std::nothrow) char[pOther->nPendingSize];
            if (!p)
                return 0;
            delete[] lpPending;
            lpPending = p;
            nPendingSize = pOther->nPendingSize;
        }
        memcpy(lpPending, pOther->lpPending, pOther->nPendingLen + 1);
        nPendingLen = pOther->nPendingLen;
    }
    if (GetEditWin())
        GetEditWin()->LoadState(this);
    return 1;
}

BOOL CCTabEditWin::CopyBufferFrom(CCTabEditWin* pOther)
{
    if (!pOther || pOther == this)
        return 0;
    // The shown items' blocks are their windows': their current state is fetched first.
    if (pOther->GetEditWin())
        pOther->GetEditWin()->SaveState(pOther, FALSE);
    if (GetEditWin())
        GetEditWin()->SaveState(this, FALSE);
    char* pOld = lpBuffer;
    if (pOther->lpBuffer) {
        if (lpBuffer) {
            if (nBufSize < pOther->nBufSize) {
                char* p = new (std::nothrow) char[pOther->nBufSize];
                if (!p)
                    return 0;
                lpBuffer = p;
                nBufSize = pOther->nBufSize;
            }
            memcpy(lpBuffer, pOther->lpBuffer, pOther->nBufLen);
            nBufLen = pOther->nBufLen;
        } else {
            BOOL bKeep = pOther->IsChanged() && pOther->nBufLen <= kKeepLimit;
            WriteKept(GetName(), bKeep ? pOther->lpBuffer : "");
            nBufLen = pOther->nBufLen;
            nBufSize = pOther->nBufSize;
        }
    } else if (lpBuffer) {
        if (bResetPending) {
            NewText(FALSE);
            bResetPending = 0;
            Inform(kEventEmptied);
            return 1;
        }
        // The text block of this item is rebuilt from the other's kept text.
        lpBuffer = NULL;
        nBufLen = pOther->nBufLen;
        int r = RebuildText(ReadKept(pOther->GetName()));
        if (r <= 0 && strcmp(lpszFileName, s_szUntitled) == 0 && r < 0) {
            lpBuffer = pOld;
            NewText(FALSE);
            Inform(kEventEmptied);
            return 1;
        }
        if (r <= 0) {
            delete[] lpBuffer;
            lpBuffer = pOld;
            return 0;
        }
    } else {
        WriteKept(GetName(), ReadKept(pOther->GetName()));
        nBufLen = pOther->nBufLen;
        nBufSize = pOther->nBufSize;
    }
    if (lpBuffer != pOld && pOld) {
        // The window lets go of the old block before it is freed.
        if (GetEditWin())
            GetEditWin()->LoadState(this);
        delete[] pOld;
    }
    return 1;
}

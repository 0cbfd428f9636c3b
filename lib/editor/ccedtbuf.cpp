// ccedtbuf.cpp - the editor buffer: growth through temporary files, loading and saving in the
// editor's file formats, and its state in the profile.
#include "ccedtbuf.h"
#include "ccedtext.h"
#include "cctmpfil.h"
#include "ccconvrt.h"
#include "ccutils.h"

#include <new>
#include <string.h>


namespace {

// Holds one document's text as a NUL-terminated block whose length, nBufLen, counts the NUL, so an
// empty text has length 1. Construction restores the profile state and, for a named document,
// reads its file through the converter; destruction writes the state back but not the text. The
// block keeps runs of the opposite direction turned round, so loading swaps them after conversion
// and writing swaps them in a copy before it. Edits clear bSaved; a completed load or save sets
// it.
const char s_szUntitled[] = "Untitled";
const char s_szRevers[] = "Revers";
const char s_szLastPrevLeter[] = "LastPrevLeter";
const char s_szEndSelPtr[] = "EndSelPtr";
const char s_szStartSelPtr[] = "nStartSelPtr";
const char s_szStartLine[] = "StartLine";
const char s_szFormat[] = "Format";
const char s_szFileName[] = "EditorFileName";
const char s_szFileSave[] = "FileSave";

} // namespace

CCEditBuffer::CCEditBuffer(LPCSTR lpszSectionIn, BOOL bLeftToRightIn)
    : bLeftToRight(bLeftToRightIn), bSaved(1), bRevers(0), chLastPrevLeter(0), nBufSize(kFirstSize),
      nBufLen(1), nCaretBufPtr(0), nEndSelPtr(-1), nFormat(4097), nStartLine(0), nStartSelPtr(-1)
{
    strcpy(achFileName, s_szUntitled);
    // The section and a valid block must exist before ReadState, which reads by section and may
    // call Load, which deletes the block.
    lpszSection = DupString(lpszSectionIn ? lpszSectionIn : "");
    lpBuffer = new char[kFirstSize];
    lpBuffer[0] = 0;
    ReadState();
}

CCEditBuffer::~CCEditBuffer()
{
    // Needs lpszSection, so it runs before the deletes.
    WriteState();
    delete[] lpBuffer;
    delete[] lpszSection;
}

void CCEditBuffer::ReadState()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    bRevers = pApp->GetProfileInt(lpszSection, s_szRevers, 0);
    chLastPrevLeter = (BYTE)pApp->GetProfileInt(lpszSection, s_szLastPrevLeter, 0);
    nEndSelPtr = pApp->GetProfileInt(lpszSection, s_szEndSelPtr, -1);
    nStartSelPtr = pApp->GetProfileInt(lpszSection, s_szStartSelPtr, -1);
    nStartLine = pApp->GetProfileInt(lpszSection, s_szStartLine, 0);
    nFormat = pApp->GetProfileInt(lpszSection, s_szFormat, 4097);
    nCaretBufPtr = 0;
    CString strName = pApp->GetProfileString(lpszSection, s_szFileName, s_szUntitled);
    // A name longer than the field is refused: the document stays untitled.
    if (!SetFileName(strName))
        strcpy(achFileName, s_szUntitled);
    // Load depends on nFormat and bRevers, so they are read first. When it succeeds it resets the
    // selection and start line; the profile's values for these last only for an untitled document
    // or a failed load.
    if (strcmp(achFileName, s_szUntitled) != 0)
        Load();
}

void CCEditBuffer::WriteState()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    pApp->WriteProfileInt(lpszSection, s_szFileSave, bSaved);
    pApp->WriteProfileString(lpszSection, s_szFileName, achFileName);
    pApp->WriteProfileInt(lpszSection, s_szEndSelPtr, nEndSelPtr);
    pApp->WriteProfileInt(lpszSection, s_szFormat, nFormat);
    pApp->WriteProfileInt(lpszSection, s_szRevers, bRevers);
    pApp->WriteProfileInt(lpszSection, s_szLastPrevLeter, chLastPrevLeter);
    pApp->WriteProfileInt(lpszSection, s_szStartSelPtr, nStartSelPtr);
    pApp->WriteProfileInt(lpszSection, s_szStartLine, nStartLine);
}

BOOL CCEditBuffer::SetFileName(LPCSTR lpszName)
{
    // The terminator needs a byte too: with MAX_PATH 260 the field has 261 bytes, so 260
    // characters fit and 261 are refused.
    if (!lpszName || strlen(lpszName) >= sizeof(achFileName))
        return FALSE;
    strcpy(achFileName, lpszName);
    return TRUE;
}

int CCEditBuffer::Grow(int nExtra)
{
    int nNeed = nBufLen + nExtra;
    // The block is kept only while the need fits and leaves less than one CCED_STEP spare;
    // otherwise it is resized, which can also make it smaller.
    if (nNeed <= nBufSize && nNeed > nBufSize - CCED_STEP)
        return 1;
    return CCEdResizeBlock(&lpBuffer, nBufLen, &nBufSize, CCEdStepSize(nNeed));
}

int CCEditBuffer::Insert(LPCSTR lpszText, BOOL bReverse)
{
    if (!lpszText || !*lpszText)
        return 0;
    char* pCopy = NULL;
    if (bReverse) {
        // The reversal works in place, so it needs a copy of the caller's text.
        pCopy = DupString(lpszText);
        CCEdReverseLines(pCopy, FALSE);
        lpszText = pCopy;
    }
    int n = (int)strlen(lpszText);
    if (!Grow(n)) {
        delete[] pCopy;
        return 0;
    }
    // The last valid caret is on the NUL, which appends; anything outside goes there.
    if (nCaretBufPtr < 0 || nCaretBufPtr > nBufLen - 1)
        nCaretBufPtr = nBufLen - 1;
    // The tail moves with its NUL: for "Hello" (nBufLen 6), caret 2 and n 3, four bytes go from
    // offset 2 to 5.
    memmove(lpBuffer + nCaretBufPtr + n, lpBuffer + nCaretBufPtr, nBufLen - nCaretBufPtr);
    memcpy(lpBuffer + nCaretBufPtr, lpszText, n);
    nBufLen += n;
    nCaretBufPtr += n;
    nStartSelPtr = nEndSelPtr = -1;
    bSaved = 0;
    delete[] pCopy;
    return 1;
}

int CCEditBuffer::Load()
{
    // The Latin run swap below does nothing without this list, so the load is refused up front.
    if (!g_pTempFileList)
        return 0;
    int nLen = 0, nSize = 0;
    // The new block is read before the old one goes, so a failed read changes nothing.
    char* pNew = CCEdReadConverted(&g_Convert, achFileName, GetConvertCode(nFormat, TRUE), bRevers,
                                   TRUE, FALSE, &nLen, &nSize);
    if (!pNew)
        return 0;
    delete[] lpBuffer;
    lpBuffer = pNew;
    nBufLen = nLen + 1;
    nBufSize = nSize;
    CCEdSwapRunOrder(lpBuffer, nBufLen - 1, bLeftToRight);
    nStartLine = 0;
    nCaretBufPtr = 0;
    // A selection of the former text means nothing in this one.
    nStartSelPtr = nEndSelPtr = -1;
    bSaved = 1;
    return 1;
}

int CCEditBuffer::WriteFile(LPCSTR lpszFile, short nFormatIn, BOOL bReverse)
{
    if (!lpszFile || !*lpszFile)
        return 0;
    int nCode = GetConvertCode(nFormatIn, FALSE);
    char* pCopy = new (std::nothrow) char[nBufLen];
    if (!pCopy)
        return 0;
    // The swap changes the text in place, so it is done on a copy and the editor's own text stays
    // as it was. The NUL is copied because the converter gets no length.
    memcpy(pCopy, lpBuffer, nBufLen);
    if (!CCEdSwapRunOrder(pCopy, nBufLen - 1, bLeftToRight)) {
        delete[] pCopy;
        return 0;
    }
    BOOL bOk = CCEdSaveText(&g_Convert, lpszFile, pCopy, nBufLen - 1, nCode, bReverse, FALSE);
    delete[] pCopy;
    return bOk;
}

int CCEditBuffer::SaveAs(LPCSTR lpszFile, short nFormatIn, BOOL bReverse)
{
    // The name's length is tested before anything is written, and the fields below change only
    // after a successful write.
    if (!lpszFile || strlen(lpszFile) >= sizeof(achFileName) || !WriteFile(lpszFile, nFormatIn, bReverse))
        return 0;
    strcpy(achFileName, lpszFile);
    bRevers = bReverse;
    nFormat = nFormatIn;
    bSaved = 1;
    return 1;
}

int CCEditBuffer::Save()
{
    if (!WriteFile(achFileName, (short)nFormat, bRevers))
        return 0;
    bSaved = 1;
    return 1;
}

void CCEditBuffer::Reset()
{
    bSaved = 0;
    bRevers = 0;
    chLastPrevLeter = 0;
    nEndSelPtr = nStartSelPtr = -1;
    nStartLine = 0;
    nCaretBufPtr = 0;
    nFormat = 4097;
    strcpy(achFileName, s_szUntitled);
    // The block and nBufSize are kept for reuse; only the text is emptied.
    lpBuffer[0] = 0;
    nBufLen = 1;
}

int CCEditBuffer::GetConvertCode(int nFormatIn, BOOL bLoad)
{
    // Loading and saving use different codes: 4098 gives 32 to load and 45 to save. Formats not in
    // the table give 56, which means no conversion.
    return CCEdConvertCode(nFormatIn, bLoad);
}

BOOL CCEditBuffer::ReverseLines(LPSTR lpsz)
{
    // Line ends stay in place: "ab\r\ncd" becomes "ba\r\ndc". Null or empty text gives FALSE.
    return CCEdReverseLines(lpsz, FALSE);
}

BOOL CCEditBuffer::ReverseLatinRuns(LPSTR lpsz)
{
    return CCEdReverseLatinRuns(lpsz, lpsz ? (int)strlen(lpsz) : 0);
}

// The casts keep bytes above 127 from turning negative where char is signed.
BOOL CCEditBuffer::IsSymbolChar(char c) { return CCEdIsSymbol((BYTE)c); }
BOOL CCEditBuffer::IsLatinLetter(char c) { return CCEdIsLatinLetter((BYTE)c); }
BOOL CCEditBuffer::IsDigitChar(char c) { return CCEdIsDigit((BYTE)c); }
BOOL CCEditBuffer::IsControlChar(char c) { return CCEdIsControlCode((BYTE)c); }
BOOL CCEditBuffer::IsRtlChar(char c) { return CCEdIsFarsiChar((BYTE)c); }
int  CCEditBuffer::CeilDiv(int a, int b) { return CCEdCeilDiv(a, b); }

LPSTR CCEditBuffer::GetFileName(LPSTR lpszOut, BOOL bWithPath) const
{
    // The caller's buffer must hold up to kNameSize bytes. Without the path, "C:\a\b.txt" gives
    // "b.txt".
    strcpy(lpszOut, CCEdNamePart(achFileName, bWithPath));
    return lpszOut;
}

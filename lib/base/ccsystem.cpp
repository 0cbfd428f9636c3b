// ccsystem.cpp - the system around the program: drives, the clipboard, library text through
// the converter, the network and the shell.
#include "ccutils.h"
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#if __has_include(<afxinet.h>)
#include <afxinet.h>
#define CC_HAVE_INTERNET
#endif
#if __has_include(<hlink.h>)
#include <hlink.h>
#define CC_HAVE_HLINK
#endif
#if __has_include("ccconvrt.h")
#include "ccconvrt.h"
#define CC_HAVE_CONVERT
#endif

char* FindDriveByLabel(LPCSTR lpszLabel)
{
    char achDrives[256];
    memset(achDrives, 0, sizeof(achDrives));
    // A list that does not fit comes back as its needed size, with nothing written.
    if (GetLogicalDriveStrings(sizeof(achDrives) - 1, achDrives) >= sizeof(achDrives) - 1)
        achDrives[0] = 0;
    for (char* pRoot = achDrives; *pRoot; pRoot += strlen(pRoot) + 1) {
        char achName[MAX_PATH + 1];
        if (!GetVolumeInformation(pRoot, achName, sizeof(achName), NULL, NULL, NULL, NULL, 0))
            continue;
        if (strcmp(achName, lpszLabel) != 0)
            continue;
        UINT nType = GetDriveType(pRoot);
        if (nType == DRIVE_FIXED || nType == DRIVE_REMOVABLE || nType == DRIVE_REMOTE ||
            nType == DRIVE_RAMDISK)
            continue;
        UINT nLen = (UINT)strlen(pRoot);
        if (pRoot[nLen - 1] == '\\')
            nLen--;
        return DupStringN(pRoot, nLen);
    }
    return DupString("");
}

// ---- clipboard and library text ------------------------------------------------------------

// The punctuation that the piecewise conversions pass over unconverted: row 0 the characters,
// row 1 their codes in the library's font encoding, row 2 the markup output.
static const char s_aachPunct[3][12] = {
    { '&', '|', '^', ' ', '#', '!', '.' },
    { '&', '|', '^', ' ', '#', '!', '.' },
    { '&', '|', '^', ' ', '#', '!', '.' },
};

#ifdef CC_HAVE_CONVERT
static char* ConvertPieces(LPCSTR lpszSource, char* lpszOutput, int nCode, int nArg, int nRow)
{
    *lpszOutput = 0;
    // Each piece is ended in a copy, so that read-only text can be converted too.
    char* pszCopy = DupString(lpszSource);
    char* p = pszCopy;
    while (*p) {
        size_t nPiece = strcspn(p, s_aachPunct[1]);
        char* pEnd = p + nPiece;
        char chEnd = *pEnd;
        *pEnd = 0;
        g_Convert.Convert(p, lpszOutput + strlen(lpszOutput), nCode, nArg, 0, 0);
        if (!chEnd)
            break;
        size_t nOut = strlen(lpszOutput);
        lpszOutput[nOut] = s_aachPunct[nRow][strchr(s_aachPunct[1], chEnd) - s_aachPunct[1]];
        lpszOutput[nOut + 1] = 0;
        p = pEnd + 1;
    }
    delete[] pszCopy;
    return lpszOutput;
}

char* LibTextToStandard(char* lpszSource, char* lpszOutput)
{
    ConvertPieces(lpszSource, lpszOutput, 77, 1, 0);
    for (char* p = lpszOutput; *p;) {
        if (!isdigit((unsigned char)*p)) {
            p++;
            continue;
        }
        char* q = p;
        while (isdigit((unsigned char)*q))
            q++;
        for (char *a = p, *b = q - 1; a < b; a++, b--) {
            char c = *a;
            *a = *b;
            *b = c;
        }
        p = q;
    }
    return lpszOutput;
}

char* LibTextToMarkup(char* lpszSource, char* lpszOutput)
{
    return ConvertPieces(lpszSource, lpszOutput, 78, 0, 2);
}
#endif

#ifdef CF_UNICODETEXT
static const UINT CP_ARABIC = 1256;

bool CopyTextToClipboard(CWnd* pWnd, LPCSTR lpszText)
{
    if (!lpszText)
        return FALSE;
    int nLen = (int)strlen(lpszText);
    // The block is made and filled before the clipboard is emptied, so a failure keeps what
    // the user had there.
    HGLOBAL hBlock = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, 2 * nLen + 2);
    if (!hBlock)
        return FALSE;
    WCHAR* pWide = (WCHAR*)GlobalLock(hBlock);
    if (!pWide) {
        GlobalFree(hBlock);
        return FALSE;
    }
    memset(pWide, 0, 2 * nLen + 2);
    if (nLen > 0)
        MultiByteToWideChar(CP_ARABIC, MB_PRECOMPOSED, lpszText, nLen, pWide, nLen);
    GlobalUnlock(hBlock);

    if (!pWnd->OpenClipboard()) {
        GlobalFree(hBlock);
        return FALSE;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, hBlock)) {
        GlobalFree(hBlock);
        CloseClipboard();
        return FALSE;
    }
    CloseClipboard();
    return TRUE;
}

#ifdef CC_HAVE_CONVERT
bool PasteTextFromClipboard(CWnd* pWnd, char** ppszResult, int nMax, int nMode, BOOL bRaw)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !pWnd->OpenClipboard())
        return FALSE;
    HGLOBAL hBlock = GetClipboardData(CF_UNICODETEXT);
    if (!hBlock) {
        CloseClipboard();
        return FALSE;
    }
    const WCHAR* pWide = (const WCHAR*)GlobalLock(hBlock);
    if (!pWide) {
        CloseClipboard();
        return FALSE;
    }
    int nWide = 0;
    while (pWide[nWide])
        nWide++;
    if (nMax < 0)
        nMax = 0;
    // Code 1 writes up to three bytes per position and code 52 two per byte it is given.
    size_t nBuf = max((size_t)nMax + 1, (size_t)6 * (nWide + 1) + 1);
    char* pFirst = new char[nBuf];
    char* pSecond = new char[nBuf];
    memset(pFirst, 0, nBuf);
    memset(pSecond, 0, nBuf);
    WideCharToMultiByte(CP_ARABIC, 0, pWide, nWide + 1, pFirst, 2 * (nWide + 1), NULL, NULL);
    GlobalUnlock(hBlock);
    CloseClipboard();

    g_Convert.Convert(pFirst, pSecond, 1, 0, 0, 0);
    strcpy(pFirst, pSecond);
    if (nMode == 1)
        g_Convert.Convert(pFirst, pSecond, 52, 0, 0, 0);

    if (!bRaw) {
        BYTE* pOut = (BYTE*)pSecond;
        for (const BYTE* p = (const BYTE*)pSecond; *p; p++) {
            BYTE c = *p;
            BOOL bKeep = (nMode == 0 && (c > 23 || c == 13 || c == 10)) ||
                         (nMode == 1 && (c < 190 || c > 222));
            if (bKeep)
                *pOut++ = c;
        }
        *pOut = 0;
    }
    delete[] pFirst;
    char* pResult = new char[nMax + 1];
    strncpy(pResult, pSecond, nMax);
    pResult[nMax] = 0;
    delete[] pSecond;
    *ppszResult = pResult;
    return TRUE;
}
#endif
#endif

// ---- network and shell ----------------------------------------------------------------------

#ifdef CC_HAVE_INTERNET
// Sends a GET for the address and reads up to n bytes of the answer (none when pBuf is null).
// FALSE for an error status or a failed connection; the wait cursor is always taken down.
static BOOL HttpRequest(LPCSTR lpszUrl, char* pBuf, int n)
{
    CInternetSession session(NULL, 1, PRE_CONFIG_INTERNET_ACCESS, NULL, NULL, 0);
    HCURSOR hOldCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    BOOL bOk = FALSE;
    CHttpConnection* pConnection = NULL;
    CHttpFile* pFile = NULL;
    try {
        CString strServer, strObject;
        DWORD dwService;
        INTERNET_PORT nPort;
        if (AfxParseURL(lpszUrl, dwService, strServer, strObject, nPort)) {
            pConnection = session.GetHttpConnection(strServer, nPort, NULL, NULL);
            pFile = pConnection->OpenRequest(CHttpConnection::HTTP_VERB_GET, strObject, NULL, 1,
                                             NULL, NULL,
                                             INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT);
            pFile->AddRequestHeaders("Accept: text/*\r\n", HTTP_ADDREQ_FLAG_ADD_IF_NEW);
            pFile->SendRequest();
            DWORD dwStatus = 0;
            pFile->QueryInfoStatusCode(dwStatus);
            if (dwStatus >= 400 && dwStatus <= 600) {
                TRACE("Error, Status Code is : %ld\n", (long)dwStatus);
                ASSERT(FALSE);
            } else {
                bOk = TRUE;
                if (pBuf && n > 0)
                    pFile->Read(pBuf, n);
            }
        }
    } catch (CInternetException* e) {
        e->Delete();
        bOk = FALSE;
    }
    delete pFile;
    delete pConnection;
    session.Close();
    SetCursor(hOldCursor);
    return bOk;
}

void HttpGetText(LPCSTR lpszUrl, char* pBuf, int n)
{
    HttpRequest(lpszUrl, pBuf, n);
}

void HttpTouch(LPCSTR lpszUrl)
{
    HttpRequest(lpszUrl, NULL, 0);
}

int GetRelationCount(LPCSTR lpszBase, LPCSTR lpszText, long lNumber)
{
    char achQuery[100];
    int nLen = snprintf(achQuery, sizeof(achQuery), "%s?GetRelation$%s$%ld", lpszBase, lpszText,
                        lNumber);
    if (nLen < 0 || nLen >= (int)sizeof(achQuery))
        return 0;
    // One byte more than is read, so that the answer ends for atoi.
    char achAnswer[11];
    memset(achAnswer, 0, sizeof(achAnswer));
    if (!HttpRequest(achQuery, achAnswer, 10))
        return 0;
    return atoi(achAnswer);
}
#endif

#ifdef ShellExecute
HINSTANCE SendMailTo(LPCSTR lpszAddress, LPCSTR lpszSubject)
{
    char achLink[200];
    int nLen = lpszSubject
        ? snprintf(achLink, sizeof(achLink), "mailto:%s?subject=%s", lpszAddress, lpszSubject)
        : snprintf(achLink, sizeof(achLink), "mailto:%s", lpszAddress);
    // A cut link would mail the wrong address.
    if (nLen < 0 || nLen >= (int)sizeof(achLink))
        return (HINSTANCE)(INT_PTR)SE_ERR_OOM;
    return ShellExecute(NULL, "open", achLink, NULL, NULL, SW_HIDE);
}
#endif

#ifdef CC_HAVE_HLINK
HRESULT NavigateToUrl(LPCSTR lpszUrl)
{
    WCHAR awchUrl[200];
    if (strlen(lpszUrl) >= 200)
        return E_INVALIDARG;
    if (!MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, lpszUrl, -1, awchUrl, 200))
        return E_INVALIDARG;
    return HlinkSimpleNavigateToString(awchUrl, NULL, NULL, NULL, NULL, NULL, 0, 0);
}
#endif

// ccsystem.cpp - the system around the program: drives, the clipboard, the network and the
// shell. Library text through the converter is in lib/convert (cclibtxt.cpp).
#include "ccutils.h"
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <afxinet.h>
#include <hlink.h>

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

// ---- clipboard ---------------------------------------------------------------------------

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

// ---- network and shell ----------------------------------------------------------------------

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

HRESULT NavigateToUrl(LPCSTR lpszUrl)
{
    WCHAR awchUrl[200];
    if (strlen(lpszUrl) >= 200)
        return E_INVALIDARG;
    if (!MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, lpszUrl, -1, awchUrl, 200))
        return E_INVALIDARG;
    return HlinkSimpleNavigateToString(awchUrl, NULL, NULL, NULL, NULL, NULL, 0, 0);
}

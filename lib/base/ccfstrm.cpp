// ccfstrm.cpp - the library folder and the file stream.
#include "ccfstrm.h"
#include <ctype.h>
#include <stdio.h>
#include <string.h>

static char  s_achLibPath[MAX_PATH];
static short s_nLibFolderLen;

void SetLibFolder(LPCSTR lpszFolder)
{
    size_t n = lpszFolder ? strlen(lpszFolder) : 0;
    // Room is kept for the separator and the terminator; an over-long folder is refused.
    if (n + 2 > sizeof(s_achLibPath)) {
        TRACE("SetLibFolder: folder too long (%d characters)\n", (int)n);
        n = 0;
    }
    memcpy(s_achLibPath, lpszFolder, n);
    // An empty folder stays empty: names are then taken as they are.
    if (n > 0 && s_achLibPath[n - 1] != '\\')
        s_achLibPath[n++] = '\\';
    s_achLibPath[n] = 0;
    s_nLibFolderLen = (short)n;
}

LPCSTR MakeLibPath(LPCSTR lpszName)
{
    size_t n = strlen(lpszName);
    if (s_nLibFolderLen + n + 1 > sizeof(s_achLibPath)) {
        // Better no file than the wrong one or a write past the buffer.
        TRACE("MakeLibPath: path too long for %s\n", lpszName);
        s_achLibPath[s_nLibFolderLen] = 0;
        return "";
    }
    memcpy(s_achLibPath + s_nLibFolderLen, lpszName, n + 1);
    return s_achLibPath;
}

static BOOL IsNameChar(char ch)
{
    return isalnum((unsigned char)ch) || ch == '.' || ch == '_';
}

void InitLibFolder()
{
    LPCSTR lpszLine = GetCommandLineA();
    LPCSTR p = lpszLine;
    while (*p && !isalnum((unsigned char)*p))
        p++;
    LPCSTR lpszPath = p;
    LPCSTR lpszEnd = strchr(p, '"');
    if (!lpszEnd)
        lpszEnd = p + strlen(p);

    LPCSTR lpszName = lpszEnd;
    while (lpszName > lpszPath && IsNameChar(lpszName[-1]))
        lpszName--;
    char achFolder[MAX_PATH];
    size_t n = min((size_t)(lpszName - lpszPath), sizeof(achFolder) - 1);
    memcpy(achFolder, lpszPath, n);
    achFolder[n] = 0;
    SetLibFolder(achFolder);

    p = lpszEnd;
    while (*p && !isalnum((unsigned char)*p) && *p != '_')
        p++;
    if (!*p)
        return;
    LPCSTR lpszArg = p;
    while (*p && *p != '"' && *p != ' ')
        p++;
    n = min((size_t)(p - lpszArg), sizeof(achFolder) - 1);
    memcpy(achFolder, lpszArg, n);
    achFolder[n] = 0;
    SetLibFolder(achFolder);
}

CCFileStream::CCFileStream(LPCSTR lpszName, int nFlags)
    : bOk(TRUE), pFile(NULL)
{
    if (!(nFlags & FSTRM_ABSOLUTE))
        lpszName = MakeLibPath(lpszName);

    UINT nOpen;
    BOOL bExisting = (nFlags & FSTRM_EXISTING) != 0;
    switch (nFlags & 3) {
    case FSTRM_READ:
        nOpen = CFile::modeRead | CFile::shareDenyNone;
        break;
    case FSTRM_WRITE:
        nOpen = CFile::modeWrite | (bExisting ? CFile::modeNoTruncate : CFile::modeCreate);
        break;
    case FSTRM_READWRITE:
        nOpen = CFile::modeReadWrite | (bExisting ? CFile::modeNoTruncate : CFile::modeCreate);
        break;
    default:
        bOk = FALSE;
        return;
    }

    try {
        pFile = new CFile(lpszName, nOpen);
    } catch (CFileException* e) {
        Fail(e);
    }
}

CCFileStream::~CCFileStream()
{
    delete pFile;
}

void CCFileStream::Fail(CFileException* e)
{
    TRACE("CCFileStream: file error %d\n", e->m_cause);
    // After the report, which may change it: the caller reads the cause.
    if (e->m_lOsError)
        SetLastError((DWORD)e->m_lOsError);
    e->Delete();
    bOk = FALSE;
}

BOOL CCFileStream::Close()
{
    if (!pFile)
        return FALSE;
    if (bOk) {
        try {
            pFile->Close();
        } catch (CFileException* e) {
            Fail(e);
        }
    }
    delete pFile;
    pFile = NULL;
    return bOk;
}

ULONGLONG CCFileStream::Seek(LONG lOffset, int nFrom)
{
    static const UINT anFrom[3] = { CFile::begin, CFile::current, CFile::end };
    if (!bOk || nFrom < 0 || nFrom > 2)
        return 0;
    try {
        return pFile->Seek((LONGLONG)lOffset, anFrom[nFrom]);
    } catch (CFileException* e) {
        Fail(e);
    }
    return 0;
}

ULONGLONG CCFileStream::GetLength()
{
    if (!bOk)
        return 0;
    try {
        return pFile->GetLength();
    } catch (CFileException* e) {
        Fail(e);
    }
    return 0;
}

UINT CCFileStream::Read(void* lpBuf, UINT nCount)
{
    if (!bOk)
        return 0;
    try {
        return pFile->Read(lpBuf, nCount);
    } catch (CFileException* e) {
        Fail(e);
    }
    return 0;
}

void CCFileStream::Write(const void* lpBuf, UINT nCount)
{
    if (!bOk)
        return;
    try {
        pFile->Write(lpBuf, nCount);
    } catch (CFileException* e) {
        Fail(e);
    }
}

// The side file's name: the target's, "$" and eight hexadecimal digits.
static const size_t kSideSuffix = 9;

BOOL CCCheckSaveTarget(LPCSTR lpszTarget)
{
    // A name cut to fit would be another file.
    if (strlen(lpszTarget) + kSideSuffix + 1 > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    DWORD dwAttributes = GetFileAttributesA(lpszTarget);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES &&
        (dwAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL CCCreateSideFile(LPCSTR lpszTarget, char* lpszOut)
{
    if (!CCCheckSaveTarget(lpszTarget))
        return FALSE;
    // Made only where no file is (CREATE_NEW): a name another save, or a file of the user's,
    // holds is passed over. The process id and a count make the first name tried nearly always
    // free.
    static DWORD s_dwCount;
    for (int nTry = 0; nTry < 1000; nTry++) {
        DWORD dwNumber = GetCurrentProcessId() * 0x1000 + s_dwCount++;
        sprintf(lpszOut, "%s$%08lX", lpszTarget, (unsigned long)dwNumber);
        HANDLE hFile = CreateFileA(lpszOut, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile != INVALID_HANDLE_VALUE) {
            CloseHandle(hFile);   // empty; its writer opens it again and checks every step
            return TRUE;
        }
        DWORD dwError = GetLastError();
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS)
            return FALSE;
    }
    return FALSE;
}

typedef BOOL(WINAPI* ReplaceFileProc)(LPCSTR, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID);

// The full name of a file into MAX_PATH bytes; FALSE when it does not fit.
static BOOL FullName(LPCSTR lpszName, char* lpszFull)
{
    DWORD n = GetFullPathNameA(lpszName, MAX_PATH, lpszFull, NULL);
    return n > 0 && n < MAX_PATH;
}

BOOL CCReplaceWithSideFile(LPCSTR lpszTarget, LPCSTR lpszSide)
{
    // The replace keeps the target's attributes, owner and permissions, which a move would give
    // up for the side file's. Windows before 2000 has only the move.
    ReplaceFileProc pfnReplace =
        (ReplaceFileProc)(void (*)())GetProcAddress(GetModuleHandleA("kernel32.dll"), "ReplaceFileA");
    // Full names: Wine's replace answers ERROR_DIRECTORY to a name relative to the current folder.
    char achTarget[MAX_PATH], achSide[MAX_PATH];
    if (pfnReplace && GetFileAttributesA(lpszTarget) != INVALID_FILE_ATTRIBUTES &&
        FullName(lpszTarget, achTarget) && FullName(lpszSide, achSide)) {
        if (pfnReplace(achTarget, achSide, NULL, REPLACEFILE_IGNORE_MERGE_ERRORS, NULL, NULL))
            return TRUE;
        // Gone meanwhile, or taken away by the replace itself before it failed: the move puts
        // the new file there.
        DWORD dwError = GetLastError();
        if (dwError != ERROR_FILE_NOT_FOUND && dwError != ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            CCDropSideFile(lpszSide);
            return FALSE;
        }
    }
    if (MoveFileExA(lpszSide, lpszTarget, MOVEFILE_REPLACE_EXISTING))
        return TRUE;
    // The side file goes only while the target stands: otherwise it holds the only copy.
    DWORD dwError = GetLastError();
    if (GetFileAttributesA(lpszTarget) != INVALID_FILE_ATTRIBUTES)
        CCDropSideFile(lpszSide);
    SetLastError(dwError);
    return FALSE;
}

void CCDropSideFile(LPCSTR lpszSide)
{
    DWORD dwError = GetLastError();   // the caller reads why the save failed
    DeleteFileA(lpszSide);
    SetLastError(dwError);
}

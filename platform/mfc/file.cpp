// CFile, CStdioFile and CFileFind over the kernel's file calls.
#include "afxwin.h"

#include <string.h>
#include <string>

// Wraps kernel file handles and directory searches, with failures thrown as CFileException or,
// from Open, returned. CFile passes each call straight to the handle it holds. CStdioFile puts a
// read-ahead buffer and CR LF translation on top, so the kernel's file position can be ahead of
// the caller's; unread bytes are given back before a write, seek or flush. CFileFind stays one
// directory entry ahead of its caller, which lets it say whether the current entry is the last.
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// A handle passed in is not closed by the destructor, because m_bCloseOnDelete stays FALSE. An
// explicit Close or Abort does close it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    // The exception object is a local that just carries the cause out of Open; a new one is thrown
    // from its values.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();   // a destructor does not throw
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ASSERT(m_hFile == hFileNull);
    if (m_hFile != hFileNull)
        Abort();
    m_strFileName = lpszFileName;
    DWORD dwAccess;
    // The access mode is a number in the low two bits, not a set of flags. The fourth value, 3,
    // asserts and otherwise opens for reading.
    switch (nOpenFlags & 3) {
    case modeRead: dwAccess = GENERIC_READ; break;
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default: dwAccess = GENERIC_READ; ASSERT(FALSE); break;
    }
    DWORD dwShare;
    // The flags say what others are denied, while the kernel wants what they are allowed:
    // shareDenyWrite therefore becomes FILE_SHARE_READ.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: dwShare = 0; break;   // shareCompat and shareExclusive
    }
    // modeCreate truncates unless modeNoTruncate; without modeCreate the file must exist.
    DWORD dwCreate;
    // OPEN_ALWAYS keeps the contents of an existing file and creates a missing one. Without
    // modeCreate, modeNoTruncate has no effect.
    if (nOpenFlags & modeCreate)
        dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        dwCreate = OPEN_EXISTING;
    HANDLE h = ::CreateFileA(lpszFileName, dwAccess, dwShare, NULL, dwCreate, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        // The error code is fetched first, before another call can replace it. A caller that
        // passes no exception object learns only that the open failed.
        if (pError) {
            pError->m_lOsError = (LONG)::GetLastError();
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    // Set only once the handle is ours, so a failed Open leaves nothing for the destructor to
    // close.
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// The 64-bit position and size through the calls every Windows has (the ...Ex forms came with
// Windows 2000). A low part of all ones is also a valid answer: only the error code tells.
namespace {
ULONGLONG MoveFilePointer(HANDLE hFile, LONGLONG lOff, UINT nFrom, const CString& strFileName)
{
    LARGE_INTEGER pos;
    pos.QuadPart = lOff;
    ::SetLastError(NO_ERROR);
    // The high half goes in and comes back through the pointer, so negative offsets work: -1 is
    // passed as low 0xFFFFFFFF and high -1.
    pos.LowPart = ::SetFilePointer(hFile, (LONG)pos.LowPart, &pos.HighPart, nFrom);
    DWORD dwError;
    // Position 0x1FFFFFFFF has a low half of all ones and is still valid. The code was cleared
    // before the call because a successful call need not reset an old error.
    if (pos.LowPart == INVALID_SET_FILE_POINTER && (dwError = ::GetLastError()) != NO_ERROR)
        CFileException::ThrowOsError((LONG)dwError, strFileName);
    return (ULONGLONG)pos.QuadPart;
}
} // namespace

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    return MoveFilePointer(m_hFile, lOff, nFrom, m_strFileName);
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by zero from the current place changes nothing and reports where the file stands.
    return MoveFilePointer(m_hFile, 0, FILE_CURRENT, m_strFileName);
}

ULONGLONG CFile::GetLength() const
{
    ULARGE_INTEGER size;
    ::SetLastError(NO_ERROR);
    size.LowPart = ::GetFileSize(m_hFile, &size.HighPart);
    DWORD dwError;
    if (size.LowPart == INVALID_FILE_SIZE && (dwError = ::GetLastError()) != NO_ERROR)
        CFileException::ThrowOsError((LONG)dwError, m_strFileName);
    return size.QuadPart;
}

// Cuts or extends the file at the given length. The file position is left at the new end, so a
// caller that needs the old one has to save it.
void CFile::SetLength(ULONGLONG dwNewLen)
{
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD dwRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // Fewer bytes than asked for is no error, and 0 for a nonzero request means the end of the
    // file.
    return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD dwWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &dwWritten, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // The kernel can report success for a partial write; here that counts as a full disk, so a
    // normal return means that all bytes were taken.
    if (dwWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile != hFileNull && !::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Close()
{
    BOOL bError = FALSE;
    if (m_hFile != hFileNull)
        bError = !::CloseHandle(m_hFile);
    // Cleared even when closing failed, so the destructor does not try the same handle again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // Copied because the member is emptied before the exception that names the file is thrown.
    CString strName = m_strFileName;
    m_strFileName.Empty();
    if (bError)
        CFileException::ThrowOsError((LONG)::GetLastError(), strName);
}

// Does the work of Close but ignores a failure, which makes it usable from destructors and before
// a new Open.
void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    int n = m_strFileName.ReverseFind('\\');
    int m = m_strFileName.ReverseFind('/');
    int c = m_strFileName.ReverseFind(':');
    // The last separator of the three kinds wins, and a missing one counts as -1. "C:\docs\a.txt"
    // has its last at 7 and gives "a.txt" from 8; "C:a.txt" is cut after the colon; a bare name
    // starts at 0 and stays whole.
    n = max(max(n, m), c);
    return m_strFileName.Mid(n + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    // Only the last extension goes: "a.tar.gz" becomes "a.tar". The folder is removed first, so a
    // dot in a folder name cannot match.
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!::MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName)
{
    if (!::DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}

// ---- CStdioFile -------------------------------------------------------------------------------

CStdioFile::CStdioFile() : m_bText(TRUE), m_nBuf(0), m_nPos(0) {}

// Opens the file itself instead of using CFile's opening constructor, which would run CFile::Open
// and never look at the text and binary flags.
CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_bText(TRUE), m_nBuf(0), m_nPos(0)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // Has to happen here as well as in CFile: once the base destructor runs, its Abort no longer
    // reaches this class.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Text is the default: without either type flag, line ends are translated.
    m_bText = !(nOpenFlags & typeBinary);
    m_nBuf = m_nPos = 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError);
}

// Unread bytes of the read-ahead go back to the file before anything else moves it.
void CStdioFile::DropReadAhead()
{
    // With 100 bytes read ahead and 30 used, the file goes back by 70, to where the caller
    // believes it is.
    if (m_nPos < m_nBuf)
        CFile::Seek(-(LONGLONG)(m_nBuf - m_nPos), current);
    m_nBuf = m_nPos = 0;
}

// Gives the next raw byte, refilling the buffer when it is used up, or -1 at the end of the file.
// The unsigned cast keeps a 0xFF byte (255) apart from that -1.
int CStdioFile::GetByte()
{
    if (m_nPos >= m_nBuf) {
        m_nBuf = CFile::Read(m_buf, sizeof(m_buf));
        m_nPos = 0;
        if (m_nBuf == 0)
            return -1;
    }
    return (unsigned char)m_buf[m_nPos++];
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    char* out = (char*)lpBuf;
    UINT n = 0;
    while (n < nCount) {
        int c = GetByte();
        if (c < 0)
            break;
        // CR LF becomes one LF, and a CR before anything else is kept. The count is of translated
        // characters: asking for 3 from "a\r\nb" uses four bytes of the file.
        if (m_bText && c == '\r') {
            int next = GetByte();
            if (next == '\n')
                c = '\n';
            else if (next >= 0)
                m_nPos--;
        }
        out[n++] = (char)c;
    }
    return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    // The kernel's position is past the bytes read ahead, so without this the data would land too
    // far on.
    DropReadAhead();
    if (!m_bText) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    const char* p = (const char*)lpBuf;
    std::string out;
    // Room for one line end in 16 characters, to save reallocations; the string still grows if
    // there are more.
    out.reserve(nCount + nCount / 16);
    for (UINT i = 0; i < nCount; i++) {
        // Each LF gets a CR, whatever stands before it, so text is passed with bare LFs: "a\nb" is
        // written as four bytes.
        if (p[i] == '\n')
            out += '\r';
        out += p[i];
    }
    CFile::Write(out.data(), (UINT)out.size());
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    if (!lpsz || nMax == 0)
        return NULL;
    UINT n = 0;
    // nMax includes the terminating zero. With nMax 5 and "abcdef\n" in the file, this call gives
    // "abcd" and the next one goes on with "ef". The LF is stored when it fits.
    while (n + 1 < nMax) {
        char c;
        if (Read(&c, 1) != 1)
            break;
        lpsz[n++] = c;
        if (c == '\n')
            break;
    }
    lpsz[n] = '\0';
    return n ? lpsz : NULL;
}

// Reads a line of any length and drops its LF. An empty line gives an empty string and TRUE; FALSE
// comes only when nothing could be read.
BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    std::string line;
    BOOL bAny = FALSE;
    char c;
    while (Read(&c, 1) == 1) {
        bAny = TRUE;
        if (c == '\n')
            break;
        line += c;
    }
    // A lone CR before the end of the line (binary mode) is not part of the text either.
    if (!m_bText && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.data(), (int)line.size());
    return bAny;
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (lpsz)
        Write(lpsz, (UINT)strlen(lpsz));
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // The read-ahead goes first, so that an offset from the current position counts from the
    // caller's place and not from the end of the buffer.
    DropReadAhead();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const
{
    // With 500 bytes read from the start of the file and 100 of them used, this is 500 - 400 =
    // 100.
    return CFile::GetPosition() - (m_nBuf - m_nPos);
}

void CStdioFile::Flush()
{
    DropReadAhead();
    CFile::Flush();
}

void CStdioFile::Close()
{
    // Unread bytes are simply forgotten; the file position ends with the handle, so there is no
    // need to move it back.
    m_nBuf = m_nPos = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_nBuf = m_nPos = 0;
    CFile::Abort();
}

// ---- CFileFind ------------------------------------------------------------------------------------

CFileFind::CFileFind() : m_hContext(NULL), m_bHaveFound(FALSE), m_bHaveNext(FALSE)
{
    memset(&m_found, 0, sizeof(m_found));
    memset(&m_next, 0, sizeof(m_next));
}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close()
{
    if (m_hContext && m_hContext != INVALID_HANDLE_VALUE)
        ::FindClose(m_hContext);
    m_hContext = NULL;
    m_bHaveFound = m_bHaveNext = FALSE;
}

// Starts a search and fetches the first entry into m_next only. The details of a file can be asked
// for after the first FindNextFile.
BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD dwUnused)
{
    Close();
    if (!pstrName)
        pstrName = "*.*";
    m_hContext = ::FindFirstFileA(pstrName, &m_next);
    if (m_hContext == INVALID_HANDLE_VALUE) {
        m_hContext = NULL;
        return FALSE;
    }
    m_bHaveNext = TRUE;
    // The root is the folder part of the pattern, made absolute.
    char szFull[MAX_PATH];
    LPSTR pFilePart = NULL;
    if (::GetFullPathNameA(pstrName, MAX_PATH, szFull, &pFilePart) && pFilePart)
        *pFilePart = '\0';
    m_strRoot = szFull;
    // A root such as "C:\" keeps its backslash, because "C:" alone would mean the current folder
    // of that drive. "C:\src\" is longer and becomes "C:\src".
    if (m_strRoot.GetLength() > 3)
        m_strRoot.TrimRight('\\');
    return TRUE;
}

// Makes the entry fetched earlier the current one and looks for the next. FALSE on the last file
// still leaves that file's details readable: with two files the calls give TRUE, then FALSE, and
// both have to be processed. A loop therefore uses the entry before it tests the result.
BOOL CFileFind::FindNextFile()
{
    if (!m_hContext || !m_bHaveNext)
        return FALSE;
    m_found = m_next;
    m_bHaveFound = TRUE;
    m_bHaveNext = ::FindNextFileA(m_hContext, &m_next);
    return m_bHaveNext;
}

ULONGLONG CFileFind::GetLength() const
{
    // Widened before the shift, which would otherwise be done in 32 bits. High 1 and low 5 give
    // 4294967301.
    return m_bHaveFound ? (((ULONGLONG)m_found.nFileSizeHigh << 32) | m_found.nFileSizeLow) : 0;
}

CString CFileFind::GetFileName() const { return m_bHaveFound ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const
{
    if (!m_bHaveFound)
        return CString();
    CString path = m_strRoot;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path + m_found.cFileName;
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place starts no extension, so ".profile" stays whole.
    return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetRoot() const { return m_strRoot; }

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const
{
    if (!m_bHaveFound || !pTimeStamp)
        return FALSE;
    *pTimeStamp = m_found.ftLastWriteTime;
    return TRUE;
}

// One matching attribute bit is enough; the mask need not match in full.
BOOL CFileFind::MatchesMask(DWORD dwMask) const { return m_bHaveFound && (m_found.dwFileAttributes & dwMask) != 0; }

// Matches exactly "." and "..", which a folder listing contains as itself and its parent. A name
// such as ".git" does not match.
BOOL CFileFind::IsDots() const
{
    return m_bHaveFound && m_found.cFileName[0] == '.' &&
           (m_found.cFileName[1] == '\0' || (m_found.cFileName[1] == '.' && m_found.cFileName[2] == '\0'));
}

// Run-time class information and the framework's exceptions.
#include "afxwin.h"

#include <errno.h>
#include <string.h>

// Answers run-time type questions by following m_pBaseClass links from a class to its root, and
// builds the exception classes on top of that. Windows and errno codes are reduced to a
// CFileException cause, and the exception is thrown as a pointer. ReportError shows the text that
// GetErrorMessage supplies, with a string resource and then a fixed sentence as fallbacks.
// CObject's record has a null base, which is what ends the walk.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

CObject* CRuntimeClass::CreateObject()
{
    // A class without a creation function yields NULL rather than an exception, so callers have to
    // check the result.
    if (!m_pfnCreateObject) {
        TRACE("Error: cannot create an object of class %s dynamically\n", m_lpszClassName);
        return NULL;
    }
    return m_pfnCreateObject();
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    // A null object gives NULL, the same answer as a failed type test.
    return pObject && pObject->IsKindOf(pClass) ? pObject : NULL;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Records are compared by address, not by name, and the walk starts at the class itself, so a
    // class counts as derived from itself. CFileException, for example, matches itself, then
    // CException, then CObject. A null pBaseClass gives FALSE.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete()
{
    // The object may be gone after this call, so a handler must not touch the exception again.
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // The base class has no text of its own: it empties the buffer and returns FALSE, which sends
    // ReportError to its fallbacks.
    if (lpszError && nMaxError)
        *lpszError = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    char szMessage[512];
    // Text from the exception wins, and nMessageID counts only when there is none.
    if (GetErrorMessage(szMessage, sizeof(szMessage)))
        return AfxMessageBox(szMessage, nType);
    CString str;
    if (nMessageID)
        str.LoadString(nMessageID);
    if (str.IsEmpty())
        str = "No error message is available.";
    return AfxMessageBox(str, nType);
}

BOOL CSimpleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (!lpszError || !nMaxError)
        return FALSE;
    // At most nMaxError - 1 characters are copied and a null is added; a longer message is cut and
    // the result is still TRUE.
    lstrcpynA(lpszError, Message(), (int)nMaxError);
    return TRUE;
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Indexed by cause, so the order must match the cause values. Entries take three forms: a
    // format with %s, an ending that follows the file name, and a complete sentence.
    static const char* const s_causes[] = {
        "No error occurred.",
        "An unspecified error occurred.",
        "was not found.",
        "contains an incorrect path.",
        "could not be opened because there are too many open files.",
        "Access to %s was denied.",
        "An incorrect file handle was associated with %s.",
        "could not be removed because it is the current directory.",
        "could not be created because the directory is full.",
        "Seek failed on %s",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.",
        "Disk full while accessing %s.",
        "An attempt was made to access %s past its end.",
    };
    if (!lpszError || !nMaxError)
        return FALSE;
    // An out-of-range cause becomes genericException, which keeps the index inside the table.
    int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
    CString strName = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    CString str;
    // For a.txt, accessDenied gives "Access to a.txt was denied." and fileNotFound gives "a.txt
    // was not found." A new entry written as an ending must also join the list of causes below, or
    // the name is left out.
    if (strchr(s_causes[cause], '%'))
        str.Format(s_causes[cause], (LPCSTR)strName);
    else if (cause == fileNotFound || cause == badPath || cause == tooManyOpenFiles || cause == removeCurrentDir ||
             cause == directoryFull)
        str = strName + " " + s_causes[cause];
    else
        str = s_causes[cause];
    lstrcpynA(lpszError, str, (int)nMaxError);
    return TRUE;
}

int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    // Several codes share one cause, so the mapping cannot be reversed: an existing file and a
    // write-protected disk both become accessDenied. The exact code survives only in the
    // exception's m_lOsError.
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_NOT_READY: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    // Zero returns normally, so a caller can pass a result without testing it; other codes do not
    // return.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName)
{
    int cause;
    switch (nErrno) {
    // Returns before the throw below, so zero is not an error here either.
    case 0: return;
    case ENOENT: cause = fileNotFound; break;
    case ENOTDIR:
    case ENAMETOOLONG: cause = badPath; break;
    case EMFILE:
    case ENFILE: cause = tooManyOpenFiles; break;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EROFS: cause = accessDenied; break;
    case EBADF: cause = invalidFile; break;
    case ENOSPC:
    case EFBIG: cause = diskFull; break;
    case EIO: cause = hardIO; break;
    default: cause = genericException; break;
    }
    // The errno value lands in m_lOsError, where ThrowOsError puts a Windows code. The number
    // alone does not tell which kind it is.
    AfxThrowFileException(cause, nErrno, lpszFileName);
}

// These helpers throw a pointer to a heap object, so handlers must catch by pointer and end with
// Delete.
void AFXAPI AfxThrowMemoryException() { throw new CMemoryException; }

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AFXAPI AfxThrowResourceException() { throw new CResourceException; }
void AFXAPI AfxThrowUserException() { throw new CUserException; }

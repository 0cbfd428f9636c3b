// ccfstrm.h - the library folder and the file stream that opens files in it.
#pragma once
#include <afxwin.h>

// The library folder, kept in one process-wide path buffer; it ends in a backslash once set.
void   SetLibFolder(LPCSTR lpszFolder);
LPCSTR MakeLibPath(LPCSTR lpszName);    // folder + name; valid until the next call
void   InitLibFolder();                 // from the program's command line

// Open flags: access mode in bits 0-1 (1 read, 2 write, 3 read and write), 4 = open an existing
// file without creating or truncating it, 0x80 = the name is an absolute path.
#define FSTRM_READ       1
#define FSTRM_WRITE      2
#define FSTRM_READWRITE  3
#define FSTRM_EXISTING   4
#define FSTRM_ABSOLUTE   0x80

// A file that cannot be opened leaves the stream failed instead of throwing; a failed read,
// write or seek fails the stream too, so no file exception ever reaches the caller. A failure
// sets the Windows error of its cause (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...).
class CCFileStream
{
public:
    CCFileStream(LPCSTR lpszName, int nFlags);
    ~CCFileStream();

    BOOL      IsFailed() const { return !bOk; }
    ULONGLONG Seek(LONG lOffset, int nFrom);   // 0 from the start, 1 from here, 2 from the end
    ULONGLONG GetLength();
    UINT      Read(void* lpBuf, UINT nCount);  // bytes read; 0 on a failed stream
    void      Write(const void* lpBuf, UINT nCount);
    // Closes the file: TRUE when it opened and everything written reached it, the close
    // included; FALSE with the error of the first failure otherwise.
    BOOL      Close();

private:
    void Fail(CFileException* e);

    BOOL   bOk;
    CFile* pFile;
};

// Saving without ever emptying the file first: the new content goes to a side file beside the
// target (the target's name and "$"), which replaces the target only when whole. A kill leaves
// the target whole, old or new; the side file it may leave is the one the next save writes.
// CCSideFileName: FALSE (ERROR_FILENAME_EXCED_RANGE) when the side name does not fit in
// lpszOut's MAX_PATH bytes, and (ERROR_ACCESS_DENIED) when the target is marked read-only: the
// save is refused before anything is written (not every file system's move refuses it: Wine's
// replaces a read-only file). CCReplaceWithSideFile moves the side file over the target (a
// read-only target is refused with ERROR_ACCESS_DENIED); failing, it deletes the side file as
// CCDropSideFile does, keeping the error of the failure.
BOOL CCSideFileName(LPCSTR lpszTarget, char* lpszOut);
BOOL CCReplaceWithSideFile(LPCSTR lpszTarget, LPCSTR lpszSide);
void CCDropSideFile(LPCSTR lpszSide);

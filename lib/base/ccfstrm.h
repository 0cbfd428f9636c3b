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
// target, made new for the save under a name no file holds at that moment ("<target>$" and eight
// hexadecimal digits), which replaces the target only when whole, keeping the target's
// attributes, owner and permissions. Two saves of one file at once each write their own side
// file, and the file is one of them whole. A kill leaves the target whole, old or new, and may
// leave its side file, which no later save touches: a save deletes no file it did not make.
// CCCheckSaveTarget: FALSE (ERROR_FILENAME_EXCED_RANGE) when no side name fits in MAX_PATH, and
// (ERROR_ACCESS_DENIED) when the target is marked read-only or is a folder: the save is refused
// before anything is written (not every file system's replace refuses it: Wine's replaces a
// read-only file). CCCreateSideFile checks so, then makes the side file, empty, its name in
// lpszOut (MAX_PATH bytes). CCReplaceWithSideFile puts it in the target's place; failing, it
// deletes it as CCDropSideFile does, keeping the error of the failure, unless the target is gone
// (the side file then holds the only copy).
BOOL CCCheckSaveTarget(LPCSTR lpszTarget);
BOOL CCCreateSideFile(LPCSTR lpszTarget, char* lpszOut);
BOOL CCReplaceWithSideFile(LPCSTR lpszTarget, LPCSTR lpszSide);
void CCDropSideFile(LPCSTR lpszSide);

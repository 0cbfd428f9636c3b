// cctmpfil.h - names of new temporary files, all removed when the list is destroyed. The
// editor's buffers spill their text through these files when they grow or shrink, and its file
// operations convert through them.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

class CCTempFileList {
public:
    enum { kMaxNames = 32767 };

    explicit CCTempFileList(LPCSTR lpszPrefix);           // in the system's temporary folder
    CCTempFileList(LPCSTR lpszFolder, LPCSTR lpszPrefix);
    ~CCTempFileList();

    // A new, empty file with a unique name; the name stays valid until the next call. Null when
    // the platform makes no name or the list is full.
    LPSTR MakeName();
    // Deletes a file of the list and forgets its name, so that a long session's spent files do
    // not count toward the limit. A name the list does not hold is only deleted.
    void  Remove(LPCSTR lpszName);
    int   GetCount() const { return (int)aFiles.GetSize(); }
    LPCSTR GetName(int i) const { return aFiles[i]; }

private:
    void Init(LPCSTR lpszFolder, LPCSTR lpszPrefix);

    CArray<char*, char*> aFiles;
    char                 achName[260];
    char*                lpszFolder;
    char*                lpszPrefix;
};

// Set and destroyed by the application; the library only reads it.
extern CCTempFileList* g_pTempFileList;

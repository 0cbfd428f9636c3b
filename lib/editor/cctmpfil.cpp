// cctmpfil.cpp - the temporary-file list.
#include "cctmpfil.h"
#include "ccutils.h"

#include <crtdbg.h>
#include <string.h>

// Makes uniquely named files in one folder and deletes those still listed when the list is
// destroyed. Both constructors go through Init, which fixes the folder and prefix; MakeName then
// stores its own copy of the new name in aFiles, and Remove takes it out again. The returned name
// lives in achName, which the next name overwrites.
CCTempFileList* g_pTempFileList = NULL;

CCTempFileList::CCTempFileList(LPCSTR lpszPrefix)
{
    char achFolder[261];
    DWORD n = GetTempPathA(260, achFolder);
    // A result above 260 is the size the path would need; the buffer then holds no usable path.
    if (n == 0 || n > 260) {
        _RPTF0(_CRT_ASSERT, "cctmpfil : the system has no temporary folder\n");
        // The current folder serves instead, so names can still be made.
        strcpy(achFolder, ".\\");
    }
    Init(achFolder, lpszPrefix);
}

CCTempFileList::CCTempFileList(LPCSTR lpszFolder, LPCSTR lpszPrefix)
{
    Init(lpszFolder, lpszPrefix);
}

void CCTempFileList::Init(LPCSTR lpszFolderIn, LPCSTR lpszPrefixIn)
{
    achName[0] = 0;
    size_t n = lpszFolderIn ? strlen(lpszFolderIn) : 0;
    // Room for a missing backslash and the terminator: a folder name of length 6 takes 8 bytes.
    lpszFolder = new char[n + 2];
    if (n)
        memcpy(lpszFolder, lpszFolderIn, n);
    if (n == 0 || lpszFolder[n - 1] != '\\')
        lpszFolder[n++] = '\\';
    lpszFolder[n] = 0;
    lpszPrefix = DupString(lpszPrefixIn ? lpszPrefixIn : "");
}

CCTempFileList::~CCTempFileList()
{
    delete[] lpszFolder;
    delete[] lpszPrefix;
    for (int i = 0; i < aFiles.GetSize(); i++) {
        DeleteFileA(aFiles[i]);
        delete[] aFiles[i];
    }
}

LPSTR CCTempFileList::MakeName()
{
    if (aFiles.GetSize() >= kMaxNames)
        return NULL;
    // With 0 as the unique number the system picks a free name and creates the file at once.
    if (GetTempFileNameA(lpszFolder, lpszPrefix, 0, achName) == 0)
        return NULL;
    aFiles.Add(DupString(achName));
    return achName;
}

void CCTempFileList::Remove(LPCSTR lpszName)
{
    DeleteFileA(lpszName);
    // The newest names are the likeliest: a file is mostly given up soon after it is made.
    for (int i = (int)aFiles.GetSize() - 1; i >= 0; i--)
        if (lstrcmpiA(aFiles[i], lpszName) == 0) {
            delete[] aFiles[i];
            aFiles.RemoveAt(i);
            return;
        }
}

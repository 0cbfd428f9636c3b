// ccerab.cpp - the font manager's diacritic placement data: the two Erab files, one record per
// right-to-left text font, and the lookups the view and the lists draw marks with.
#include "ccfntman.h"
#include <stdio.h>
#include <string.h>

namespace {

const int kRecordSize1 = 2106;   // 29 marks
const int kRecordSize2 = 2118;   // 35 marks

// Opens one Erab file; a file that does not open is reported and gives NULL.
CFile* OpenErabFile(LPCSTR lpszName)
{
    try {
        return new CFile(lpszName, CFile::modeRead | CFile::shareDenyNone);
    } catch (CFileException* e) {
        e->Delete();
        FontManagerReport("Font Error : This erab data file can not be opened\nFilename : %s",
                          lpszName);
        return NULL;
    }
}

} // namespace

LPCSTR CCFontManager::GetErabFile(int nIndex)
{
    int n = snprintf(achPath, sizeof(achPath), "%sErab%d.Dat", achErabFolder, nIndex + 1);
    if (n >= (int)sizeof(achPath))
        achPath[0] = 0;
    if (achPath[0] == 0 || GetFileAttributesA(achPath) == INVALID_FILE_ATTRIBUTES)
        FontManagerReport("Font Error : This erab data file not found\nFilename : %s", achPath);
    return achPath;
}

void CCFontManager::OpenErabFiles()
{
    if (bErabLoaded)
        return;
    // A missing file must not end the program at start-up: marks are then drawn without
    // placement data.
    CFile* pFile1 = OpenErabFile(GetErabFile(0));
    if (!pFile1)
        return;
    CFile* pFile2 = OpenErabFile(GetErabFile(1));
    if (!pFile2) {
        pFile1->Close();
        delete pFile1;
        return;
    }
    pErabFile1 = pFile1;
    pErabFile2 = pFile2;
    bErabLoaded = true;
}

int CCFontManager::GetErabRecordIndex(int nFont, int nLang, int* pnIndex)
{
    *pnIndex = -1;
    if (nLang == 2)
        return 0;
    if (nFont >= 0 && nFont <= 60) {
        *pnIndex = nFont;
        return 1;
    }
    if (nFont >= 61 && nFont <= 69) {
        *pnIndex = nFont - 61;
        return 2;
    }
    return 0;
}

void CCFontManager::LoadErabRecord(int nFont)
{
    int nIndex;
    int nFile = GetErabRecordIndex(nFont, 0, &nIndex);
    if (nFile == 0)
        return;
    CFile* pFile = nFile == 1 ? pErabFile1 : pErabFile2;
    UINT nSize = nFile == 1 ? kRecordSize1 : kRecordSize2;
    BYTE* pRecord = new BYTE[nSize];
    // What a short file does not fill stays 0 (marks at the cell's corner), never garbage.
    memset(pRecord, 0, nSize);
    UINT nRead = 0;
    try {
        pFile->Seek((LONGLONG)nIndex * nSize, CFile::begin);
        nRead = pFile->Read(pRecord, nSize);
    } catch (CFileException* e) {
        e->Delete();
    }
    if (nRead != nSize)
        FontManagerReport("Font Error : Erab data file too short\nFont number : %d", nFont);
    aRtlRows[nFont].pErab = pRecord;
}

int CCFontManager::GetErabClass(BYTE byMark, int nFont)
{
    int nIndex;
    int nFile = GetErabRecordIndex(nFont, 0, &nIndex);
    if (nFile == 1) {
        if (byMark == 191 || byMark == 194 || byMark == 199 || byMark == 200)
            return 2;
        if ((byMark >= 210 && byMark <= 213) || (byMark >= 215 && byMark <= 218))
            return 3;
        return byMark == 214 ? 4 : 1;
    }
    if (nFile == 2) {
        if (byMark == 176 || byMark == 181 || byMark == 183 || byMark == 188 || byMark == 193)
            return 2;
        if (byMark == 184 || (byMark >= 195 && byMark <= 198) || (byMark >= 201 && byMark <= 208))
            return 3;
        if (byMark == 185 || byMark == 199 || byMark == 200)
            return 4;
        return 1;
    }
    return 0;
}

void CCFontManager::GetErabPlacement(int nMarkFont, int nBaseFont, BYTE byMark, BYTE byBase,
                                     int* pnWidth, int* pnHeight, int* pnClass, int* pnX, int* pnY)
{
    // Outside the mark font's range or without both records there is nothing to read: class 0,
    // no size, anchors as they were.
    *pnWidth = 0;
    *pnHeight = 0;
    *pnClass = 0;
    if (!IsValidFont(nMarkFont, 0) || !IsValidFont(nBaseFont, 0))
        return;
    const CCFontRow& mark = aRtlRows[nMarkFont];
    const CCFontRow& base = aRtlRows[nBaseFont];
    if (!mark.pErab || !base.pErab || mark.nFirst < 0 || byMark < mark.nFirst
        || byMark > mark.nLast || base.nFirst < 0)
        return;
    int i = byMark - mark.nFirst;
    int n = mark.nLast - mark.nFirst + 1;
    int nBase = base.nLast - base.nFirst + 1;
    *pnWidth = mark.pErab[i];
    *pnHeight = mark.pErab[n + i];
    int nClass = GetErabClass(byMark, nMarkFont);
    *pnClass = nClass;
    if (nClass >= 1 && nClass <= 4) {
        int nAt = 2 * nBase + (nClass - 1) * 512 + byBase;
        *pnX = base.pErab[nAt];
        *pnY = base.pErab[nAt + 256];
    }
}

bool CCFontManager::IsErabCode(BYTE byCode)
{
    return byCode >= 239 && byCode <= 248;
}

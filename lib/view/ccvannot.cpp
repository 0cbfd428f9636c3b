// ccvannot.cpp - the annotation file of the view's marks and highlights: eight 32-bit id
// counters, then records {16-bit document key, 16-bit kind, body}, little-endian. One file can
// hold the annotations of several documents, told apart by the key.
#include "ccvdata.h"
#include "ccparag.h"
#include "ccfstrm.h"

#include <string>

namespace {

// Writes the marks and highlights of a view to an annotation file and reads them back.
// SaveAnnotations builds the whole content in a string, with the old records first when appending,
// and puts it in place through a side file. LoadAnnotations walks the records, passes over those
// of another key or an unrequested kind and inserts the rest into the manager's arrays. Both sides
// use the same fixed offsets and body sizes, so a change to one needs the same change in the
// other.
const int kHeaderWords = 8;
const int kMarkBody = 12;
const int kHilitBody = 32;

void PutDword(BYTE* p, DWORD dw)
{
    p[0] = (BYTE)dw;
    p[1] = (BYTE)(dw >> 8);
    p[2] = (BYTE)(dw >> 16);
    p[3] = (BYTE)(dw >> 24);
}

DWORD GetDword(const BYTE* p)
{
    // The top byte is made unsigned before the shift, because from 0x80 up it would otherwise
    // reach the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24);
}

void PutHead(BYTE* p, WORD nKey, WORD nKind)
{
    p[0] = (BYTE)nKey;
    p[1] = (BYTE)(nKey >> 8);
    p[2] = (BYTE)nKind;
    p[3] = (BYTE)(nKind >> 8);
}

} // namespace

// wKinds is a set of bits choosing the kinds to write. Without bAppend the new content replaces
// the file, including records kept there under other keys. Each failure before the final
// replacement returns FALSE with the old file unchanged.
BOOL CCVDataManager::SaveAnnotations(DWORD* pHeader, WORD nKey, LPCSTR lpszFile, WORD wKinds,
                                     BOOL bAppend)
{
    // The file is made whole in memory and saved through a side file that replaces it, so a
    // failed or killed save never leaves it cut. Appending keeps the records after the old
    // header, whose counters become the view's.
    std::string strOut;
    BYTE abyHeader[kHeaderWords * 4];
    for (int i = 0; i < kHeaderWords; i++)
        PutDword(abyHeader + 4 * i, pHeader[i]);
    strOut.append((const char*)abyHeader, sizeof(abyHeader));
    // Appending to a file that does not exist becomes a plain save.
    if (bAppend && GetFileAttributesA(lpszFile) != INVALID_FILE_ATTRIBUTES) {
        CFile old;
        // Other programs may read but not write the file while its records are being copied.
        if (!old.Open(lpszFile, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite))
            return FALSE;
        try {
            ULONGLONG nLen = old.GetLength();
            // A file no longer than the 32-byte header has no records to carry over.
            if (nLen > sizeof(abyHeader)) {
                std::string strTail((size_t)(nLen - sizeof(abyHeader)), '\0');
                old.Seek(sizeof(abyHeader), CFile::begin);
                // A short read gives up here, since going on would replace the file with one that
                // lacks some of its records.
                if (old.Read(&strTail[0], (UINT)strTail.size()) != strTail.size())
                    return FALSE;
                strOut += strTail;
            }
        } catch (CFileException* e) {
            e->Delete();
            return FALSE;
        }
    }
    const WORD awKinds[3] = {ANN_MARK1, ANN_MARK16, ANN_MARK2};
    for (WORD wKind : awKinds) {
        if (!(wKinds & wKind))
            continue;
        CCVPosIdArray& ar = GetMarks(wKind);
        for (int i = 0; i < ar.GetSize(); i++) {
            // 16 bytes: the 4-byte head and three 32-bit fields.
            BYTE aby[4 + kMarkBody];
            PutHead(aby, nKey, wKind);
            PutDword(aby + 4, (DWORD)ar[i].nId);
            PutDword(aby + 8, (DWORD)ar[i].nParagNo);
            PutDword(aby + 12, (DWORD)ar[i].nAbsChNo);
            strOut.append((const char*)aby, sizeof(aby));
        }
    }
    if (wKinds & ANN_HILIT) {
        for (int i = 0; i < arHilit.GetSize(); i++) {
            const CCHilit& h = arHilit[i];
            // 36 bytes: the 4-byte head and eight 32-bit fields, the last at offset 32.
            BYTE aby[4 + kHilitBody];
            PutHead(aby, nKey, ANN_HILIT);
            PutDword(aby + 4, (DWORD)h.nId);
            PutDword(aby + 8, (COLORREF)h.clrHilit);
            PutDword(aby + 12, (DWORD)h.posFrom.nParagNo);
            PutDword(aby + 16, (DWORD)h.posFrom.nAbsChNo);
            PutDword(aby + 20, (DWORD)h.posFrom.nParagAddr);
            PutDword(aby + 24, (DWORD)h.posTo.nParagNo);
            PutDword(aby + 28, (DWORD)h.posTo.nAbsChNo);
            PutDword(aby + 32, (DWORD)h.posTo.nParagAddr);
            strOut.append((const char*)aby, sizeof(aby));
        }
    }
    char achSide[MAX_PATH];
    if (!CCCreateSideFile(lpszFile, achSide))
        return FALSE;
    CFile file;
    if (!file.Open(achSide, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        CCDropSideFile(achSide);
        return FALSE;
    }
    try {
        file.Write(strOut.data(), (UINT)strOut.size());
        // Closing belongs inside the try, because it can still write buffered data and throw.
        file.Close();
    } catch (CFileException* e) {
        if (e->m_lOsError)
            SetLastError((DWORD)e->m_lOsError);   // the caller reads why (a full disk)
        e->Delete();
        // Abort closes the file without throwing, so that the side file can then be dropped.
        file.Abort();
        CCDropSideFile(achSide);
        return FALSE;
    }
    return CCReplaceWithSideFile(lpszFile, achSide);
}

// With bMerge the loaded records join those in memory; without it the requested kinds are emptied
// first and the others stay as they are.
BOOL CCVDataManager::LoadAnnotations(DWORD* pHeader, WORD nKey, LPCSTR lpszFile, WORD wKinds,
                                     BOOL bMerge)
{
    // No file yet: nothing to load, and the counters stay.
    DWORD dwAttr = GetFileAttributesA(lpszFile);
    if (dwAttr == INVALID_FILE_ATTRIBUTES || (dwAttr & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    CFile file;
    if (!file.Open(lpszFile, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone))
        return FALSE;
    try {
        if (!bMerge) {
            if (wKinds & ANN_MARK1)
                arMark1.RemoveAll();
            if (wKinds & ANN_MARK16)
                arMark16.RemoveAll();
            if (wKinds & ANN_MARK2)
                arMark2.RemoveAll();
            if (wKinds & ANN_HILIT)
                arHilit.RemoveAll();
        }
        ULONGLONG nLength = file.GetLength();
        BYTE abyHeader[kHeaderWords * 4];
        UINT nHeader = file.Read(abyHeader, sizeof(abyHeader));
        // A file shorter than the header sets only the counters it holds completely; 10 bytes give
        // two, and the others keep the caller's values.
        for (UINT i = 0; i < kHeaderWords && 4 * i + 4 <= nHeader; i++)
            pHeader[i] = GetDword(abyHeader + 4 * i);
        while (file.GetPosition() < nLength) {
            BYTE aby[4 + kHilitBody];
            if (file.Read(aby, 4) < 4)
                break;
            WORD wRecKey = (WORD)(aby[0] | (aby[1] << 8));
            WORD wKind = (WORD)(aby[2] | (aby[3] << 8));
            int nBody = wKind == ANN_MARK1 || wKind == ANN_MARK16 || wKind == ANN_MARK2
                            ? kMarkBody : wKind == ANN_HILIT ? kHilitBody : 0;
            // A record cut off by the end of the file is left out, not filled with stale bytes.
            if (nBody > 0 && file.Read(aby + 4, nBody) < (UINT)nBody)
                break;
            // Tested only after the body has been read, so that a skipped record still moves the
            // file position to the next head.
            if (wRecKey != nKey || !(wKinds & wKind) || nBody == 0)
                continue;
            if (nBody == kMarkBody) {
                CCVPos pos((int)GetDword(aby + 8), (int)GetDword(aby + 12));
                InsertMark(GetMarks(wKind), pos, (int)GetDword(aby + 4));
            } else {
                CCVPos from((int)GetDword(aby + 12), (int)GetDword(aby + 16));
                from.nParagAddr = (int)GetDword(aby + 20);
                CCVPos to((int)GetDword(aby + 24), (int)GetDword(aby + 28));
                to.nParagAddr = (int)GetDword(aby + 32);
                // A highlight with an invalid end is dropped and loading goes on.
                if (!from.IsValid() || !to.IsValid())
                    continue;
                int i = 0;
                // Keeps the highlights ordered by their start; one that starts where another does
                // goes in front of it.
                while (i < arHilit.GetSize() && arHilit[i].posFrom < from)
                    i++;
                arHilit.InsertAt(i, CCHilit(from, to, CCColor((COLORREF)GetDword(aby + 8)),
                                            (int)GetDword(aby + 4)));
            }
        }
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

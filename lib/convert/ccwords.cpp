// ccwords.cpp - the word-dictionary converter: whole words of the text encoding replaced by the
// glyphs, fonts and positioned marks of a dictionary (an index file of sorted words and a record
// file of glyph records).
#include "ccconvrt.h"
#include <afxcmn.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include "zelk_tables.h"

namespace {

const int WORD_MAX = 19;            // bytes of one word (achBuf holds 20)
const int INDEX_RECORD = 15;
const int DICT_RECORD = 112;
const int PAIRS_AT = 8;
const int PAIRS_MAX = 15;
const int MARKS_AT = 38;
const int MARK_SIZE = 5;
const int MARKS_MAX = (DICT_RECORD - MARKS_AT) / MARK_SIZE;   // marks wholly inside the record
const int FONT_SWITCH = 6;          // "\Fa2n@"
const int MARK_OUT = 12;            // "\LM", x and y in hex, the glyph
// The most one word can write: every glyph after a font switch, then the marks.
const int WORD_OUT_MAX = PAIRS_MAX * (FONT_SWITCH + 1) + FONT_SWITCH + MARKS_MAX * MARK_OUT;
const int BLOCK = 1000;
const int NOT_FOUND_SIZE = 10000;

BOOL InSet(const BYTE* set, BYTE b)
{
    if (b == 0)
        return FALSE;
    for (; *set; set++)
        if (*set == b)
            return TRUE;
    return FALSE;
}

// Makes font nFont (one-based) current, writing its switch when it was not; the bytes written.
int SetFont(char* out, int nFont, int& nCurFont)
{
    if (nCurFont == nFont)
        return 0;
    nCurFont = nFont;
    memcpy(out, "\\Fa20@", FONT_SWITCH);
    out[4] = (char)('0' + nFont - 1);
    return FONT_SWITCH;
}

// A mark coordinate times the factor, truncated toward zero, as its low 16 bits.
unsigned ScaledCoord(const BYTE* p, float fScale)
{
    int v = p[0] | (p[1] << 8);
    if (v >= 0x8000)
        v -= 0x10000;
    float f = (float)v * fScale;
    if (!(f > -2147483648.0f))      // NaN too
        f = f < 0 ? -2147483648.0f : 0.0f;
    if (f >= 2147483647.0f)
        f = 2147483647.0f;
    return (unsigned)(long long)f & 0xFFFF;
}

int RecordCount(CFile* pIndex)
{
    if (!pIndex)
        return 0;
    ULONGLONG n = pIndex->GetLength() / INDEX_RECORD;
    return n > (ULONGLONG)INT_MAX ? INT_MAX : (int)n;
}

// A record that cannot be read whole counts as a word the dictionary lacks.
BOOL ReadRecord(CFile* pRecords, int nRecord, BYTE* rec)
{
    if (!pRecords)
        return FALSE;
    pRecords->Seek((LONGLONG)nRecord * DICT_RECORD, CFile::begin);
    return pRecords->Read(rec, DICT_RECORD) == (UINT)DICT_RECORD;
}

// The output of a dictionary word: glyphs in visual order with their font switches, then marks.
int WriteDictWord(const BYTE* rec, float fScale, char* out, int& nFont)
{
    int n = 0;
    int nPairs = 0;
    while (nPairs < PAIRS_MAX && rec[PAIRS_AT + 2 * nPairs])
        nPairs++;
    for (int i = nPairs - 1; i >= 0; i--) {
        BYTE nFontIndex = rec[PAIRS_AT + 2 * i + 1];
        // A font without a switch of its own leaves its glyph in the current font.
        if (nFontIndex <= 4)
            n += SetFont(out + n, nFontIndex + 1, nFont);
        out[n++] = (char)rec[PAIRS_AT + 2 * i];
    }
    for (int i = 0; i < MARKS_MAX; i++) {
        const BYTE* m = rec + MARKS_AT + i * MARK_SIZE;
        if (m[0] == 0)
            break;
        n += SetFont(out + n, 1, nFont);
        n += sprintf(out + n, "\\LM%04x%04x", ScaledCoord(m + 1, fScale), ScaledCoord(m + 3, fScale));
        out[n++] = (char)GetWordMarkGlyph(m[0]);
    }
    return n;
}

// Frees a buffer of malloc on every way out, exceptions of the file writes included.
struct HeapBuffer
{
    explicit HeapBuffer(size_t n) : p((char*)malloc(n)) {}
    ~HeapBuffer() { free(p); }
    char* p;
};

}  // namespace

BYTE GetWordMarkGlyph(BYTE nKind)
{
    return nKind < sizeof(DocWords::lpstrMarkGlyph) ? DocWords::lpstrMarkGlyph[nKind] : nKind;
}

// Record 0 is never compared: the search starts above it.
int FindDictWord(const char* word, CFile* pIndex, int nRecords)
{
    int lo = 0, hi = nRecords;
    while (hi > lo + 1) {
        int mid = lo + (hi - lo) / 2;
        char rec[INDEX_RECORD + 1] = {};
        pIndex->Seek((LONGLONG)mid * INDEX_RECORD, CFile::begin);
        if (pIndex->Read(rec, INDEX_RECORD) != (UINT)INDEX_RECORD)
            return -1;
        int c = strcmp(word, rec);  // compares as unsigned bytes
        if (c < 0)
            hi = mid;
        else if (c > 0)
            lo = mid;
        else
            return mid;
    }
    return -1;
}

int ConvertWordsCore(CFile* pRecords, CFile* pIndex, float fScale, const char* text, char* out,
                     char* lpszNotFound, int nOutSize, int nNotFoundSize, int* pnFont)
{
    int nFontHere = 0;
    int& nFont = pnFont ? *pnFont : nFontHere;
    const int nRecords = RecordCount(pIndex);
    size_t nList = strlen(lpszNotFound);
    int nOut = 0;
    const BYTE* p = (const BYTE*)text;
    while (*p) {
        // A word goes on over bytes that join the next one, up to a byte that ends words.
        char achBuf[WORD_MAX + 1];
        int nLen = 0;
        do
            achBuf[nLen++] = (char)*p++;
        while (nLen < WORD_MAX && InSet(DocWords::lpstrChasbanToNext, p[-1]) &&
               !InSet(DocWords::lpstrEndChar, *p) && *p);
        achBuf[nLen] = 0;

        char achWord[1000];
        int n = 0;
        BOOL bNotFound = FALSE;
        const BYTE first = (BYTE)achBuf[0];
        if ((first >= 32 && first <= 63) || first == '\r' || first == 25 || first == 0xB1) {
            // Only the LF of a CR LF pair is skipped: a byte of text after a lone CR stays.
            if (first == '\r' && *p == '\n')
                p++;
            n += SetFont(achWord, 1, nFont);
            if (first == '\r' || first == 0xB1) {
                memcpy(achWord + n, "\r\n", 2);
                n += 2;
            } else {
                if (first == 25)
                    achBuf[0] = ',';
                memcpy(achWord + n, achBuf, nLen);
                n += nLen;
            }
        } else {
            BYTE rec[DICT_RECORD];
            int nRecord = FindDictWord(achBuf, pIndex, nRecords);
            if (nRecord >= 0 && ReadRecord(pRecords, nRecord, rec)) {
                n = WriteDictWord(rec, fScale, achWord, nFont);
            } else {
                n += SetFont(achWord, 1, nFont);
                memcpy(achWord + n, "???", 3);
                n += 3;
                bNotFound = TRUE;
            }
        }
        if (nOutSize >= 0 && nOut + n > nOutSize)
            break;
        memcpy(out + nOut, achWord, n);
        nOut += n;
        // A list that is full keeps the words it holds whole.
        if (bNotFound && (nNotFoundSize < 0 || nList + nLen + 2 < (size_t)nNotFoundSize)) {
            memcpy(lpszNotFound + nList, achBuf, nLen);
            memcpy(lpszNotFound + nList + nLen, "\r\n", 3);
            nList += nLen + 2;
        }
    }
    return nOut;
}

int CCConvert::ConvertWords(LPCSTR lpszText, LPSTR lpszOut, CFile* pRecords, CFile* pIndex,
                            float fScale, LPCSTR lpszLogFile, int nOutSize)
{
    HeapBuffer list(NOT_FOUND_SIZE);
    if (!list.p)
        return -1;
    CFile log;
    if (!log.Open(lpszLogFile, CFile::modeCreate | CFile::modeWrite))
        return -1;
    list.p[0] = 0;
    int n = 0;
    if (lpszText && *lpszText)
        n = ConvertWordsCore(pRecords, pIndex, fScale, lpszText, lpszOut, list.p,
                             nOutSize < 0 ? -1 : nOutSize - 1, NOT_FOUND_SIZE);
    if (nOutSize != 0)
        lpszOut[n] = 0;
    // A list that cannot be written whole (a full disk) fails the call as a log that cannot be
    // made does, the cause kept as the Windows error; no file exception reaches the caller.
    try {
        log.Write(list.p, (UINT)strlen(list.p));
        log.Close();
    } catch (CFileException* e) {
        if (e->m_lOsError)
            SetLastError((DWORD)e->m_lOsError);
        e->Delete();
        return -1;
    }
    return n;
}

BOOL CCConvert::ConvertWordsFile(CFile* pIn, CFile* pOut, LPCSTR lpszRecordFile,
                                 LPCSTR lpszIndexFile, float fScale, CProgressCtrl* pProgress)
{
    // The output has room for the longest output of every byte of a block.
    const int nOutSize = BLOCK * WORD_OUT_MAX;
    HeapBuffer block(BLOCK + 10), out(nOutSize), list(NOT_FOUND_SIZE);
    if (!block.p || !out.p || !list.p)
        return FALSE;
    CFile records, index, notFound;
    if (!records.Open(lpszRecordFile, CFile::modeRead | CFile::shareDenyWrite) ||
        !index.Open(lpszIndexFile, CFile::modeRead | CFile::shareDenyWrite) ||
        !notFound.Open("NotFound.txt", CFile::modeCreate | CFile::modeWrite))
        return FALSE;

    const ULONGLONG nLength = pIn->GetLength();
    const ULONGLONG nStart = pIn->GetPosition();
    ULONGLONG nRemaining = nLength > nStart ? nLength - nStart : 0;
    if (pProgress) {
        ULONGLONG nRange = nLength / BLOCK;
        pProgress->SetRange32(0, nRange < 1 ? 1 : nRange > INT_MAX ? INT_MAX : (int)nRange);
    }
    // A write that fails (a full disk) fails the call, its cause kept as the Windows error;
    // what was written stays.
    try {
        int nFont = 0;
        while (nRemaining > 0) {
            UINT nWant = nRemaining < (ULONGLONG)BLOCK ? (UINT)nRemaining : (UINT)BLOCK;
            UINT nGot = pIn->Read(block.p, nWant);
            if (nGot != nWant)
                return FALSE;
            nRemaining -= nGot;
            if (nRemaining > 0) {
                // A word is never cut: the joining bytes at the end go to the next block, and so
                // does a CR whose LF may follow.
                const BYTE* b = (const BYTE*)block.p;
                UINT nBack = 0;
                while (nBack < nGot && InSet(DocWords::lpstrChasbanToNext, b[nGot - 1 - nBack]))
                    nBack++;
                if (nBack == 0 && b[nGot - 1] == '\r')
                    nBack = 1;
                if (nBack == nGot)  // a block of joining bytes alone ends where it ends
                    nBack = 0;
                if (nBack) {
                    pIn->Seek(-(LONGLONG)nBack, CFile::current);
                    nGot -= nBack;
                    nRemaining += nBack;
                }
            }
            block.p[nGot] = 0;
            list.p[0] = 0;
            int n = ConvertWordsCore(&records, &index, fScale, block.p, out.p, list.p, nOutSize,
                                     NOT_FOUND_SIZE, &nFont);
            pOut->Write(out.p, (UINT)n);
            notFound.Write(list.p, (UINT)strlen(list.p));
            if (pProgress)
                pProgress->OffsetPos(1);
        }
        notFound.Close();
    } catch (CFileException* e) {
        if (e->m_lOsError)
            SetLastError((DWORD)e->m_lOsError);
        e->Delete();
        return FALSE;
    }
    records.Close();
    index.Close();
    return TRUE;
}

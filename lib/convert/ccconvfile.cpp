// ccconvfile.cpp - conversion of a whole file by conversion code: a plain copy, the document
// converters, line by line, or in blocks position by position, with the header, tags and notes
// of Zarnegar documents.
#include "ccconvrt.h"
#include "ccconvch.h"
#include "ccdocdrv.h"
#include "ccdocprn.h"
#include <afxcmn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int FILE_BLOCK = 1000;    // bytes of the file in a block, kept bytes included
const int FILE_CONTEXT = 10;    // bytes kept before the first position of a later block
const int FILE_HOLD = 80;       // bytes held back for the next block while more follows
const int FILE_ZEROS = 8;       // zeros after the data: look-ahead past the end reads 0
const int FILE_SEEN_BACK = 40;  // of the bytes held back, the last ones may be hidden
const size_t FONT_TAG_KEEP = 22;  // a closing and an opening font tag stay with the run
const size_t ACC_KEEP_MAX = 3000; // beyond this a run's insertion point is given up
const int MAX_NOTE_REFS = 19;   // dnNoteRefPos ends with a 0
const int MAX_LINE = 1000;      // a line of line mode with its NUL
// Block mode reads the file and writes the outputs in pieces of this size: the blocks above are
// taken from and put into them, so a 5 MB file takes some 80 reads and writes, not 5,000 each.
const UINT FILE_PIECE = 64 * 1024;
const ULONGLONG MAX_DOC_FILE = 0x7FFFFFFF;   // the document codes' largest source

const char s_szMlsSignature[] = "MLS 2.00";
const char s_szZarSignature[] = "ZARNEGAR";
const char s_szMlsError[] = "Error!!! Input file is not MLS font. \r\n";
// "Error! The input file is not in the MLS font.", in code page 1256.
const char s_szMlsNotice1256[] = "\xCE\xD8\xC7! \x81\xD1\xE6\xE4\xCF\xE5 \xE6\xD1\xE6\xCF\xED "
                                 "\xC8\xC7 \xDE\xE1\xE3 \xC7\xE3 \xC7\xE1 \xC7\xD3 \xE4\xED\xD3\xCA.";
const int MLS_NOTICE_SIZE = 50;
const char s_szFar[] = "/Far/";
const char s_szNotesHeading[] = "\r\n...................( Anotates ).................\r\n";

// The document drivers write through the C runtime, which says why a write failed in errno;
// the callers of ConvertFile read the Windows error.
void SetErrorOfStream()
{
    SetLastError(errno == ENOSPC || errno == EFBIG ? ERROR_DISK_FULL
                 : errno == EACCES               ? ERROR_ACCESS_DENIED
                                                 : ERROR_WRITE_FAULT);
}

// The length of a file, 0 when it cannot be opened (the opening that follows fails on it).
ULONGLONG FileLength(LPCSTR lpszPath)
{
    HANDLE h = CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    // GetFileSize with its high word, not GetFileSizeEx, which Windows 98, ME and NT4 lack.
    DWORD dwHigh = 0;
    DWORD dwLow = GetFileSize(h, &dwHigh);
    BOOL bOk = dwLow != INVALID_FILE_SIZE || GetLastError() == NO_ERROR;
    CloseHandle(h);
    return bOk ? ((ULONGLONG)dwHigh << 32) | dwLow : 0;
}

void StepProgress(CProgressCtrl* pProgress)
{
    if (pProgress)
        pProgress->OffsetPos(1);
}

BOOL IsDocFileCode(int nCode)
{
    return (nCode >= 46 && nCode <= 50) || nCode == 52 || nCode == 55;
}

BOOL WritesFar(int nCode)
{
    return nCode == 4 || nCode == 11 || nCode == 37 || nCode == 61 || nCode == 73;
}

void WriteString(CFile& file, const std::string& s)
{
    if (!s.empty())
        file.Write(s.data(), (UINT)s.size());
}

// What follows a note's number or label: its leading signs and blanks go when text follows.
void DropLeadingSigns(std::string& text)
{
    size_t k = 0;
    while (k < text.size() && (BYTE)text[k] >= 1 && (BYTE)text[k] <= 47)
        k++;
    if (k < text.size())
        text.erase(0, k);
}

BOOL EndsWithLine(const std::string& s)
{
    return s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0;
}

std::string Reversed(std::string s)
{
    std::reverse(s.begin(), s.end());
    return s;
}

// Where the converters' view of a block that more follows ends. A run held over a block end goes
// on only at a byte that may start a run, so the view ends after a byte that ends every run, or
// else inside a word or a number, or else before a digit (a figure with signs or brackets between
// its digits goes on there as one run), within the last bytes held back.
BOOL IsDigitByte(BYTE b) { return b >= '0' && b <= '9'; }
BOOL IsLetterByte(BYTE b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

int SeenEnd(const BYTE* pBlock, int nData)
{
    const int nFrom = std::max(0, nData - FILE_SEEN_BACK);
    for (int j = nData; j > nFrom; j--)
        if (pBlock[j - 1] >= 127 || pBlock[j - 1] == 13 || pBlock[j - 1] == 10)
            return j;
    for (int j = nData - 1; j > nFrom; j--) {
        BYTE a = pBlock[j - 1], b = pBlock[j];
        if ((IsDigitByte(a) && IsDigitByte(b)) || (IsLetterByte(a) && IsLetterByte(b)))
            return j;
    }
    for (int j = nData - 1; j > nFrom; j--)
        if (IsDigitByte(pBlock[j]))
            return j;
    return nData;
}

// Where a conversion's output goes: the destination file, or memory that the caller takes as it
// is instead of reading a file back.
class CCConvOutput
{
public:
    explicit CCConvOutput(CFile* pFile) : m_pFile(pFile), m_pMem(NULL) {}
    explicit CCConvOutput(std::string* pMem) : m_pFile(NULL), m_pMem(pMem) {}

    BOOL InMemory() const { return m_pMem != NULL; }
    void Write(const char* p, size_t n)
    {
        if (n == 0)
            return;
        if (m_pMem)
            m_pMem->append(p, n);
        else
            m_pFile->Write(p, (UINT)n);
    }
    void Write(const std::string& s) { Write(s.data(), s.size()); }
    // Everything is written in order, so the length is where the next output goes.
    ULONGLONG Length() { return m_pMem ? m_pMem->size() : m_pFile->GetPosition(); }
    // The text put in at nAt (the end at most), what stood from there on moved behind it.
    void InsertAt(ULONGLONG nAt, const std::string& text)
    {
        if (m_pMem) {
            m_pMem->insert((size_t)std::min<ULONGLONG>(nAt, m_pMem->size()), text);
            return;
        }
        ULONGLONG nEnd = m_pFile->SeekToEnd();
        if (nAt > nEnd)
            nAt = nEnd;
        std::string tail((size_t)(nEnd - nAt), '\0');
        m_pFile->Seek((LONGLONG)nAt, CFile::begin);
        if (!tail.empty())
            tail.resize(m_pFile->Read(&tail[0], (UINT)tail.size()));
        m_pFile->Seek((LONGLONG)nAt, CFile::begin);
        Write(text);
        Write(tail);
    }

private:
    CFile* m_pFile;
    std::string* m_pMem;
};

// Block mode: the positions of the source, their outputs collected per block, and the notes of
// a Zarnegar document.
class CCBlockConversion
{
public:
    CCBlockConversion(CCConvert& conv, CFile& src, CCConvOutput& dest, CFile* pNotes, int nCode,
                      int nArg, int nFlags, int bTags, int bAnnotations)
        : m_conv(conv), m_src(src), m_dest(dest), m_pNotes(pNotes), m_nCode(nCode), m_nArg(nArg),
          m_nFlags(nFlags), m_bTags(bTags), m_bAnnotations(bAnnotations), m_nFontTagPos(0),
          m_bActive(TRUE), m_nNoteNo(0), m_bNoteFileOpen(FALSE), m_dnAnnotPos(0)
    {
    }

    // FALSE when a read came short; what was read is converted.
    BOOL Run(LONGLONG llRemaining, CProgressCtrl* pProgress);

private:
    BOOL Convert(LONGLONG llRemaining, CProgressCtrl* pProgress);
    UINT ReadSource(BYTE* p, UINT nCount);
    void SkipSource(LONGLONG llSkip);
    void Write(const char* p, size_t n);
    // A position's output: plain text's goes out as it comes, a Zarnegar document's waits with
    // its block for the notes and font tags.
    void Emit(const char* p, size_t n)
    {
        if (!m_conv.bZarInput && m_acc.empty())
            Write(p, n);
        else
            m_acc.append(p, n);
    }
    void WriteOut();
    void ConvertBlock(int& nPos, int nEnd, int nData);
    int ConvertPosition(BYTE* pBlock, int nPos, int nData, char* out);
    void AfterPosition(char* out);
    void EndBlock();
    void FlushAll();
    void PlaceAtReference(const std::string& text);
    void EndNote();

    CCConvert& m_conv;
    CFile& m_src;
    CCConvOutput& m_dest;
    CFile* m_pNotes;
    int m_nCode, m_nArg, m_nFlags, m_bTags, m_bAnnotations;
    std::string m_acc;          // the outputs of the block not written yet
    size_t m_nFontTagPos;       // after the font tag that opened a left-to-right run; 0 = none
    BOOL m_bActive;             // 0 while a hidden block is skipped
    int m_nNoteNo;
    BOOL m_bNoteFileOpen;
    ULONGLONG m_dnAnnotPos;
    std::string m_title;        // the label of the note being read (inline notes)
    std::vector<BYTE> m_block;
    // The source from the piece read last: what a block asks for comes from m_in; a piece that
    // came short (or failed after some bytes) ends the source there, as a short read of a block
    // would.
    std::vector<BYTE> m_in;
    size_t m_nInPos, m_nInLen;
    LONGLONG m_llUnread;        // bytes of the source not read into m_in yet
    BOOL m_bInEnd;
    std::string m_out;          // written to the destination at FILE_PIECE, before any seek or
                                // look at its position, and when the conversion ends or fails
};

UINT CCBlockConversion::ReadSource(BYTE* p, UINT nCount)
{
    UINT nGot = 0;
    while (nGot < nCount) {
        if (m_nInPos == m_nInLen) {
            if (m_bInEnd || m_llUnread <= 0)
                break;
            UINT nAsk = (UINT)std::min<LONGLONG>(m_llUnread, FILE_PIECE);
            UINT nRead = 0;
            try {
                nRead = m_src.Read(&m_in[0], nAsk);
            } catch (CFileException* e) {
                // The block's read would have come short here, with the bytes before this piece.
                if (nGot == 0)
                    throw;
                e->Delete();
            }
            m_nInPos = 0;
            m_nInLen = nRead;
            m_llUnread -= nRead;
            if (nRead < nAsk)
                m_bInEnd = TRUE;
            if (nRead == 0)
                break;
        }
        UINT n = (UINT)std::min<size_t>(nCount - nGot, m_nInLen - m_nInPos);
        memcpy(p + nGot, &m_in[m_nInPos], n);
        m_nInPos += n;
        nGot += n;
    }
    return nGot;
}

// Bytes of the source passed over without being read.
void CCBlockConversion::SkipSource(LONGLONG llSkip)
{
    size_t nHere = (size_t)std::min<LONGLONG>(llSkip, (LONGLONG)(m_nInLen - m_nInPos));
    m_nInPos += nHere;
    llSkip -= (LONGLONG)nHere;
    if (llSkip > 0) {
        m_src.Seek(llSkip, CFile::current);
        m_llUnread -= llSkip;
    }
}

void CCBlockConversion::Write(const char* p, size_t n)
{
    if (m_dest.InMemory()) {
        m_dest.Write(p, n);
        return;
    }
    m_out.append(p, n);
    if (m_out.size() >= FILE_PIECE)
        WriteOut();
}

// What waits goes out; it is let go first, so a write that fails is not made again.
void CCBlockConversion::WriteOut()
{
    std::string out;
    out.swap(m_out);
    m_dest.Write(out);
    out.clear();
    m_out.swap(out);    // its room is kept
}

BOOL CCBlockConversion::Run(LONGLONG llRemaining, CProgressCtrl* pProgress)
{
    m_in.resize(FILE_PIECE);
    m_nInPos = m_nInLen = 0;
    m_llUnread = llRemaining;
    m_bInEnd = FALSE;
    m_out.reserve(FILE_PIECE + CONVOUT_FILE + FILE_BLOCK);
    BOOL bOk;
    try {
        bOk = Convert(llRemaining, pProgress);
        WriteOut();
    } catch (...) {
        // What was converted before the failure is in the file, as block by block.
        try {
            WriteOut();
        } catch (CFileException* e) {
            e->Delete();
        }
        throw;
    }
    return bOk;
}

BOOL CCBlockConversion::Convert(LONGLONG llRemaining, CProgressCtrl* pProgress)
{
    m_block.assign(FILE_BLOCK + FILE_ZEROS, 0);
    std::vector<char> out(CONVOUT_FILE, 0);
    BYTE* pBlock = &m_block[0];
    BOOL bOk = TRUE;
    int nCarried = 0, nFirst = 0;
    while (llRemaining > 0) {
        int nAsk = (int)std::min<LONGLONG>(llRemaining, FILE_BLOCK - nCarried);
        int nGot = (int)ReadSource(pBlock + nCarried, (UINT)nAsk);
        if (nGot != nAsk) {
            // Converted as the end of the file.
            bOk = FALSE;
            llRemaining = 0;
        } else {
            llRemaining -= nAsk;
        }
        int nData = nCarried + nGot;
        // While more follows, the last bytes wait for the next block, so that a run or a
        // sequence near the end is converted whole; what the converters see ends where a run
        // cannot go on, if it can.
        int nEnd = llRemaining > 0 ? nData - FILE_HOLD : nData;
        int nSeen = llRemaining > 0 ? SeenEnd(pBlock, nData) : nData;
        BYTE abyAfter[FILE_ZEROS];
        memcpy(abyAfter, pBlock + nSeen, FILE_ZEROS);
        memset(pBlock + nSeen, 0, FILE_ZEROS);
        StepProgress(pProgress);
        bEndOfInput = llRemaining > 0 ? 0 : 1;
        BeginInput(pBlock);
        int nPos = nFirst;
        ConvertBlock(nPos, nEnd, nSeen);
        lpInputStart = NULL;
        memcpy(pBlock + nSeen, abyAfter, FILE_ZEROS);
        EndBlock();
        if (llRemaining <= 0)
            break;
        if (nPos <= nData) {
            int nKeepFrom = std::max(0, nPos - FILE_CONTEXT);
            nCarried = nData - nKeepFrom;
            nFirst = nPos - nKeepFrom;
            memmove(pBlock, pBlock + nKeepFrom, nCarried);
        } else {
            // A sequence reached past the data: its rest is skipped in the file.
            LONGLONG llSkip = std::min<LONGLONG>(nPos - nData, llRemaining);
            SkipSource(llSkip);
            llRemaining -= llSkip;
            nCarried = std::min(nData, FILE_CONTEXT);
            nFirst = nCarried;
            memmove(pBlock, pBlock + nData - nCarried, nCarried);
        }
    }
    // A run still held (a Zarnegar run at the end of the text) is written.
    if (achRunBuf[0] && m_conv.bZarInput) {
        int nHeld = (int)strlen(achRunBuf);
        WriteHeldRun(&nHeld, FALSE, &out[0]);
        m_acc += &out[0];
    }
    achRunBuf[0] = 0;
    FlushAll();
    if (m_conv.bZarInput && m_bAnnotations && m_pNotes && m_pNotes->GetLength() > 0) {
        ULONGLONG nLen = m_pNotes->GetLength();
        std::string notes((size_t)nLen, '\0');
        m_pNotes->Seek(0, CFile::begin);
        notes.resize(m_pNotes->Read(&notes[0], (UINT)nLen));
        Write(s_szNotesHeading, sizeof s_szNotesHeading - 1);
        Write(notes.data(), notes.size());
    }
    return bOk;
}

void CCBlockConversion::ConvertBlock(int& nPos, int nEnd, int nData)
{
    BYTE* pBlock = &m_block[0];
    char out[CONVOUT_FILE];
    // Plain text goes through in runs; Zarnegar input has its tags and hidden blocks to look for.
    BOOL bRuns = !m_conv.bZarInput;
    while (nPos < nEnd) {
        int nOut;
        int nRun = bRuns ? ConvertRun(pBlock, pBlock + nPos, pBlock + nEnd, out, sizeof out,
                                      m_nCode, &m_nFlags, FALSE, &nOut)
                         : 0;
        if (nRun) {
            Emit(out, nOut);
            nPos += nRun;
            continue;
        }
        out[0] = 0;
        int nBefore = m_nFlags;
        int n = m_bActive ? ConvertPosition(pBlock, nPos, nData, out) : 0;
        if (m_conv.bZarInput && (n == 302 || !m_bActive)) {
            // A hidden block: up to its byte 14 and a byte 26 right after it.
            int j = nPos;
            while (j < nEnd && pBlock[j] != 14)
                j++;
            m_bActive = j < nEnd;
            nPos = m_bActive ? j + 1 : nEnd;
            if (m_bActive && pBlock[nPos] == 26)
                nPos++;
            continue;
        }
        // A position that neither wrote, consumed nor changed the run flag passes its byte.
        if (n == 0 && out[0] == 0 && m_nFlags == nBefore) {
            out[0] = (char)pBlock[nPos];
            out[1] = 0;
            n = 1;
        }
        if (n == 0 && out[0] && m_nFontTagPos) {
            // A held run goes right after the font tag that opened it.
            m_acc.insert(m_nFontTagPos, out);
            m_nFontTagPos = 0;
            continue;
        }
        nPos += n;
        AfterPosition(out);
    }
}

int CCBlockConversion::ConvertPosition(BYTE* pBlock, int nPos, int nData, char* out)
{
    BYTE* p = pBlock + nPos;
    BYTE prev[4];
    for (int k = 1; k <= 4; k++)
        prev[k - 1] = nPos - k >= 0 ? p[-k] : ' ';
    if (m_nCode == 28) {
        // MLS units hold zeros: the bytes after the position are taken as they are.
        return ConvertDoc28Char(prev[3], prev[1], prev[0], p[0], p[1], p[2], p[3], p[4],
                                (BYTE*)out);
    }
    int n = 0;
    if (m_conv.bZarInput)
        n = m_conv.WriteZarnegarTag(p, out, &m_nFlags, m_bTags, nData - nPos);
    if (n == 0) {
        BYTE next1 = p[1];
        BYTE next2 = next1 ? p[2] : 0;
        BYTE next3 = next2 ? p[3] : 0;
        n = m_conv.ConvertChar(prev[2], prev[1], prev[0], p, next1, next2, next3, out, m_nCode,
                               &m_nFlags, m_nArg);
    }
    out[CONVOUT_FILE - 1] = 0;
    return n;
}

// The output of a position, and what the notes of a Zarnegar document ask for after it.
void CCBlockConversion::AfterPosition(char* out)
{
    CCConvert& c = m_conv;
    if (!c.bZarInput) {
        Emit(out, strlen(out));
        return;
    }
    if (c.bNoteRef) {
        FlushAll();
        WriteOut();
        if (c.nNoteRefCount < MAX_NOTE_REFS) {
            c.dnNoteRefPos[c.nNoteRefCount++] = (int)m_dest.Length();
            c.dnNoteRefPos[c.nNoteRefCount] = 0;
        }
        c.bNoteRef = 0;
    } else if (c.bInNote && c.bNoteStart) {
        c.bNoteStart = 0;
        FlushAll();
        if (m_bAnnotations) {
            char achNo[16];
            sprintf(achNo, "(%d)", ++m_nNoteNo);
            PlaceAtReference(Reversed(achNo));
        } else {
            m_title.assign(out, std::min<size_t>(strlen(out), 49));
        }
    } else if (c.bNoteEnd && c.bInNote) {
        EndNote();
    } else {
        // An end of note outside a note ends nothing; the text before it stays where it is.
        c.bNoteEnd = 0;
        m_acc += out;
        if (m_nFlags && strstr(out, "<F ="))
            m_nFontTagPos = m_acc.size();
    }
}

void CCBlockConversion::EndNote()
{
    CCConvert& c = m_conv;
    c.bNoteRefOpen = c.bNoteEnd = c.bInNote = 0;
    std::string text;
    if (m_bNoteFileOpen && m_pNotes) {
        ULONGLONG nEnd = m_pNotes->GetLength();
        if (nEnd > m_dnAnnotPos) {
            text.resize((size_t)(nEnd - m_dnAnnotPos));
            m_pNotes->Seek((LONGLONG)m_dnAnnotPos, CFile::begin);
            text.resize(m_pNotes->Read(&text[0], (UINT)text.size()));
        }
        m_pNotes->SetLength(m_dnAnnotPos);
        m_pNotes->SeekToEnd();
    }
    m_bNoteFileOpen = FALSE;
    text += m_acc;
    m_acc.clear();
    m_nFontTagPos = 0;
    if (m_bAnnotations) {
        if (!EndsWithLine(text))
            text += "\r\n";
        DropLeadingSigns(text);
        char achNo[16];
        sprintf(achNo, "%d", m_nNoteNo);
        if (m_pNotes) {
            m_pNotes->SeekToEnd();
            WriteString(*m_pNotes, Reversed(achNo) + " " + text);
        }
    } else {
        if (EndsWithLine(text))
            text.erase(text.size() - 2);
        DropLeadingSigns(text);
        PlaceAtReference("*** " + m_title + " " + text + " ***");
        m_title.clear();
    }
}

// The text goes in at the oldest reference waiting (at the end when none waits), and the
// references after it move with the text after it.
void CCBlockConversion::PlaceAtReference(const std::string& text)
{
    CCConvert& c = m_conv;
    WriteOut();
    m_dest.InsertAt(c.nNoteRefCount > 0 ? (ULONGLONG)c.dnNoteRefPos[0] : ~0ULL, text);
    if (c.nNoteRefCount > 0) {
        for (int k = 1; k < c.nNoteRefCount; k++)
            c.dnNoteRefPos[k - 1] = c.dnNoteRefPos[k] + (int)text.size();
        c.dnNoteRefPos[--c.nNoteRefCount] = 0;
    }
}

void CCBlockConversion::FlushAll()
{
    Write(m_acc.data(), m_acc.size());
    m_acc.clear();
    m_nFontTagPos = 0;
}

// The outputs of a block go out; a font tag still waiting for its run stays with what follows
// it, also when it stands at the very start.
void CCBlockConversion::EndBlock()
{
    if (m_conv.bZarInput && m_conv.bInNote) {
        // The note's text waits in the note file.
        if (m_pNotes) {
            ULONGLONG nEnd = m_pNotes->SeekToEnd();
            if (!m_bNoteFileOpen) {
                m_dnAnnotPos = nEnd;
                m_bNoteFileOpen = TRUE;
            }
            WriteString(*m_pNotes, m_acc);
        }
        m_acc.clear();
        m_nFontTagPos = 0;
        return;
    }
    size_t nWrite = m_acc.size();
    if (m_nFontTagPos) {
        nWrite = m_nFontTagPos - std::min(m_nFontTagPos, FONT_TAG_KEEP);
        if (m_acc.size() - nWrite > ACC_KEEP_MAX)
            nWrite = m_acc.size();
    }
    Write(m_acc.data(), nWrite);
    m_acc.erase(0, nWrite);
    m_nFontTagPos = m_acc.empty() ? 0 : m_nFontTagPos - nWrite;
}

// The state of one file's conversion, set afresh before it.
void StartFileConversion(CCConvert& c)
{
    c.nNoteRefCount = 0;
    c.dnNoteRefPos[0] = 0;
    c.bNoteRef = c.bZarMode = c.bSymbolFont = c.bCloseAlign = c.bAlignOpen = 0;
    c.bInNote = c.bNoteEnd = c.bNoteStart = 0;
    // Set by the header reader for this conversion only.
    c.bZarInput = 0;
    bEndOfInput = 0;
    achRunBuf[0] = 0;
    ResetMarkedRuns();
}

// The codes converted position by position (or line by line), into the file lpszDest or, when
// it is NULL, into *pMem.
int ConvertPlainFile(CCConvert& c, LPCSTR lpszSrc, LPCSTR lpszDest, std::string* pMem, int nCode,
                     int bReverseLines, int nArg, int nFlags, int bZarnegar, int bAnnotations,
                     CProgressCtrl* pProgress)
{
    CFile src, dest, notes;
    CCConvOutput output = lpszDest ? CCConvOutput(&dest) : CCConvOutput(pMem);
    int nResult = 0;
    try {
        if (!src.Open(lpszSrc, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return 0;
        if (lpszDest && !dest.Open(lpszDest, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary))
            return 0;
        for (int i = 0; i < 10; i++)
            c.anNoteCounter[i] = 1;
        // 64 bits: a file past 2 or 4 GB is converted whole, or refused whole when its text
        // cannot be held in memory.
        LONGLONG llLength = (LONGLONG)src.GetLength();
        LONGLONG llStart = 0;
        if (pMem) {
            if ((ULONGLONG)llLength > pMem->max_size() - FILE_PIECE) {
                SetLastError(ERROR_FILE_TOO_LARGE);
                return 0;
            }
            pMem->reserve((size_t)llLength + FILE_PIECE);
        }

        if (nCode == 28) {
            char achSig[8];
            if (src.Read(achSig, 8) != 8 || memcmp(achSig, s_szMlsSignature, 8) != 0) {
                char achNotice[MLS_NOTICE_SIZE * 4];
                c.ConvertString(s_szMlsNotice1256, achNotice, 1, 0, 0, 0, sizeof achNotice);
                std::string notice(achNotice);
                notice.resize(MLS_NOTICE_SIZE, ' ');
                output.Write(s_szMlsError, sizeof s_szMlsError - 1);
                output.Write(notice);
                if (lpszDest)
                    dest.Close();
                return 1;
            }
            llStart = MLS_HEADER_SIZE;
            src.Seek(llStart, CFile::begin);
        }
        if (nCode == 44) {
            char achHeader[MLS_HEADER_SIZE];
            MakeMlsHeader(achHeader);
            output.Write(achHeader, MLS_HEADER_SIZE);
        }
        if (nCode >= 87 && nCode <= 93 && llLength > 8) {
            char achSig[8];
            if (src.Read(achSig, 8) == 8 && memcmp(achSig, s_szZarSignature, 8) == 0) {
                llStart = c.ReadZarnegarHeader(&src);
                src.Seek(llStart, CFile::begin);
                if (!notes.Open(c.lpszTempFile,
                                CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary)) {
                    c.bZarInput = 0;
                    return 0;
                }
            } else {
                src.Seek(0, CFile::begin);
            }
        }
        if (WritesFar(nCode))
            output.Write(s_szFar, sizeof s_szFar - 1);

        if (bReverseLines) {
            // The header written above stays in front; the source is read from its start.
            src.Close();
            dest.Close();
            if (notes.m_hFile != CFile::hFileNull)
                notes.Close();
            CStdioFile in, out;
            if (!in.Open(lpszSrc, CFile::modeRead | CFile::shareDenyNone | CFile::typeText) ||
                !out.Open(lpszDest, CFile::modeReadWrite | CFile::modeNoTruncate | CFile::typeText)) {
                c.bZarInput = 0;
                return 0;
            }
            out.SeekToEnd();
            char achLine[MAX_LINE];
            std::vector<char> conv;
            while (in.ReadString(achLine, MAX_LINE)) {
                StepProgress(pProgress);
                size_t nSize = strlen(achLine) * 32 + CONVOUT_FILE;
                if (conv.size() < nSize)
                    conv.resize(nSize);
                CCConvert::ReverseString(achLine);
                c.ConvertString(achLine, &conv[0], nCode, nArg, nFlags, 0, (int)conv.size());
                CCConvert::ReverseString(&conv[0]);
                out.WriteString(&conv[0]);
            }
            out.Close();
            c.bZarInput = 0;
            return 1;
        }

        CCBlockConversion block(c, src, output, notes.m_hFile != CFile::hFileNull ? &notes : NULL,
                                nCode, nArg, nFlags, bZarnegar, bAnnotations);
        nResult = block.Run(llLength - llStart, pProgress) ? 1 : 0;
        if (lpszDest)
            dest.Close();
    } catch (CFileException* e) {
        // The caller reads the cause (a full disk) as the Windows error.
        if (e->m_lOsError)
            SetLastError((DWORD)e->m_lOsError);
        e->Delete();
        nResult = 0;
    } catch (std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        nResult = 0;
    } catch (std::length_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        nResult = 0;
    }
    lpInputStart = NULL;
    c.bZarInput = 0;
    return nResult;
}


} // namespace

int CCConvert::ConvertFile(LPCSTR lpszSrc, LPCSTR lpszDest, int nCode, int bReverseLines,
                           int nParagOpt, int nArg, int nFlags, int bZarnegar, int bAnnotations,
                           CProgressCtrl* pProgress)
{
    StartFileConversion(*this);
    if (nCode == 56)
        return CopyFile(lpszSrc, lpszDest, FALSE) ? 1 : 0;

    if (IsDocFileCode(nCode)) {
        // Their formats and drivers count positions in 32 bits (the C library's long on Windows):
        // a larger file is no such document, and would be read short.
        if (FileLength(lpszSrc) > MAX_DOC_FILE) {
            SetLastError(ERROR_FILE_TOO_LARGE);
            return 0;
        }
        FILE* in = fopen(lpszSrc, "rb");
        FILE* out = in ? fopen(lpszDest, "wb") : NULL;
        if (!in || !out) {
            if (in) {
                SetErrorOfStream();
                fclose(in);
            }
            return 0;
        }
        BOOL bOk = FALSE;
        switch (nCode) {
        case 46: bOk = ConvertDoc46File(in, out, nFlags, nArg); break;
        case 47: bOk = ConvertDoc47File(in, out); break;
        case 48: bOk = ConvertDoc48File(in, out, pProgress); break;
        case 49: bOk = ConvertDoc49File(in, out); break;
        case 50: bOk = ConvertDoc50File(in, out, nParagOpt, pProgress); break;
        case 52: bOk = ConvertDoc52File(in, out, &nArg, &nFlags, &nParagOpt, pProgress); break;
        case 55: bOk = ConvertDoc55File(in, out, &bZarnegar, pProgress); break;
        }
        fclose(in);
        // A write that failed part-way is told by the stream's error flag, one that failed at
        // the end by the close.
        BOOL bWritten = !ferror(out);
        if (!bWritten)
            SetErrorOfStream();
        if (fclose(out) != 0 && bWritten) {
            SetErrorOfStream();
            bWritten = FALSE;
        }
        return bOk && bWritten ? 1 : 0;
    }

    return ConvertPlainFile(*this, lpszSrc, lpszDest, NULL, nCode, bReverseLines, nArg, nFlags,
                            bZarnegar, bAnnotations, pProgress);
}

int CCConvert::ConvertFileToMemory(LPCSTR lpszSrc, std::string* pOut, int nCode, int nArg,
                                   int nFlags, int bZarnegar, int bAnnotations)
{
    if (nCode == 56 || IsDocFileCode(nCode))
        return -1;
    StartFileConversion(*this);
    pOut->clear();
    return ConvertPlainFile(*this, lpszSrc, NULL, pOut, nCode, FALSE, nArg, nFlags, bZarnegar,
                            bAnnotations, NULL);
}

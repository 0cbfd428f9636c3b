// ccviwpar.cpp - paragraphs read from a paragraph-indexed file.
#include <crtdbg.h>
#include "ccviwpar.h"
#include <cstring>

CCViewParag::CCViewParag()
    : nParagCount(0), nMaxParagLen(0), pchBuffer(NULL), nBufferSize(0), bIndexRead(FALSE),
      nFileLength(0), dwBlockStart(0), nBlockLen(0)
{
}

CCViewParag::CCViewParag(LPCSTR lpszFile)
    : nParagCount(0), nMaxParagLen(0), pchBuffer(NULL), nBufferSize(0), bIndexRead(FALSE),
      nFileLength(0), dwBlockStart(0), nBlockLen(0)
{
    OpenFile(lpszFile, 1000);
}

CCViewParag::~CCViewParag()
{
    CloseFile();
}

BOOL CCViewParag::Open(LPCSTR lpszFile)
{
    return OpenFile(lpszFile, 10);
}

void CCViewParag::CloseFile()
{
    delete[] pchBuffer;
    pchBuffer = NULL;
    nBufferSize = 0;
    nParagCount = 0;
    nMaxParagLen = 0;
    bIndexRead = FALSE;
    abyIndex.clear();
    nFileLength = 0;
    achBlock.clear();
    dwBlockStart = 0;
    nBlockLen = 0;
    if (m_hFile != hFileNull)
        CFile::Close();
}

BOOL CCViewParag::OpenFile(LPCSTR lpszFile, int nSpare)
{
    CloseFile();
    // A file that does not open leaves a source without paragraphs, not an exception in the
    // middle of the caller's page.
    if (!CFile::Open(lpszFile, modeRead | shareDenyNone | typeBinary))
        return FALSE;
    WORD awHead[2] = {0, 0};
    try {
        if (Read(awHead, 4) < 4)
            awHead[0] = awHead[1] = 0;
    } catch (CFileException* e) {
        e->Delete();
        awHead[0] = awHead[1] = 0;
    }
    nParagCount = awHead[0];
    // The longest length is taken unsigned: a signed one above 32767 would size the buffer
    // below the texts it must hold.
    nMaxParagLen = awHead[1];
    nBufferSize = nMaxParagLen + nSpare;
    pchBuffer = new char[nBufferSize];
    pchBuffer[0] = 0;
    return TRUE;
}

void CCViewParag::ReadIndex()
{
    // A file that fails here keeps no entries: every paragraph reads as "".
    bIndexRead = TRUE;
    nFileLength = GetLength();
    std::vector<BYTE> aby(6 * (size_t)nParagCount);
    Seek(4, begin);
    UINT nRead = aby.empty() ? 0 : Read(aby.data(), (UINT)aby.size());
    // An entry cut by the end of the file is one the file does not hold.
    aby.resize(nRead - nRead % 6);
    abyIndex.swap(aby);
}

// Copies up to nLen bytes at dwOffset into the paragraph buffer; returns how many the file has.
UINT CCViewParag::ReadText(DWORD dwOffset, UINT nLen)
{
    if (dwOffset < dwBlockStart || (ULONGLONG)dwOffset + nLen > (ULONGLONG)dwBlockStart + nBlockLen) {
        const UINT kBlock = 32768;
        achBlock.resize(nLen > kBlock ? nLen : kBlock);
        nBlockLen = 0;
        Seek(dwOffset, begin);
        dwBlockStart = dwOffset;
        nBlockLen = Read(achBlock.data(), (UINT)achBlock.size());
    }
    UINT nHave = nBlockLen - (dwOffset - dwBlockStart);
    if (nHave > nLen)
        nHave = nLen;
    // An empty paragraph may come before any block was read: nothing to copy from.
    if (nHave)
        memcpy(pchBuffer, achBlock.data() + (dwOffset - dwBlockStart), nHave);
    return nHave;
}

const char* CCViewParag::GetParagraph(int i)
{
    if (!pchBuffer)
        return "";
    pchBuffer[0] = 0;
    if (i < 0 || i >= nParagCount)
        return pchBuffer;
    try {
        if (!bIndexRead)
            ReadIndex();
        if (6 * (size_t)i + 6 > abyIndex.size())
            return pchBuffer;
        const BYTE* abyEntry = &abyIndex[6 * (size_t)i];
        DWORD dwOffset = abyEntry[0] | (abyEntry[1] << 8) | (abyEntry[2] << 16)
                         | ((DWORD)abyEntry[3] << 24);
        // Lengths are unsigned, as the longest one is: a paragraph may hold up to 65,535 bytes.
        int nLen = abyEntry[4] | (abyEntry[5] << 8);
        if (nLen > nMaxParagLen) {
            _RPTF1(_CRT_ASSERT, "Paragraph Error : Paragraph length is out of range\n"
                                "Paragraph number : %d", i);
            // A bad length reads as much as the index promised to be the longest, never more.
            nLen = nMaxParagLen;
        }
        if (dwOffset >= nFileLength)
            return pchBuffer;
        pchBuffer[ReadText(dwOffset, (UINT)nLen)] = 0;
    } catch (CFileException* e) {
        e->Delete();
        pchBuffer[0] = 0;
    }
    return pchBuffer;
}

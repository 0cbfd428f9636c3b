// ccviwpar.h - paragraphs read one at a time from a paragraph-indexed file: a 16-bit count, a
// 16-bit longest length, 6-byte entries {32-bit offset, 16-bit length}, then the texts.
#pragma once
#include "ccparag.h"
#include <vector>

class CCViewParag : public CCParagraph, public CFile {
public:
    CCViewParag();
    explicit CCViewParag(LPCSTR lpszFile);
    virtual ~CCViewParag();

    // FALSE, and a source with no paragraphs, when the file cannot be opened.
    BOOL Open(LPCSTR lpszFile);

    virtual int         GetParagCount() { return nParagCount; }
    // The text stays valid until the next call: every call reads into the same buffer.
    virtual const char* GetParagraph(int i);

protected:
    BOOL OpenFile(LPCSTR lpszFile, int nSpare);
    void CloseFile();
    void ReadIndex();
    UINT ReadText(DWORD dwOffset, UINT nLen);

    WORD  nParagCount;
    WORD  nMaxParagLen;
    char* pchBuffer;
    int   nBufferSize;

    // The file is read as it was at the first paragraph asked for: its entries (as many whole
    // ones as it holds), its length, and a block of texts around the last one read, so that a
    // page of neighbouring paragraphs costs one read instead of six calls a paragraph.
    BOOL              bIndexRead;
    std::vector<BYTE> abyIndex;
    ULONGLONG         nFileLength;
    std::vector<char> achBlock;
    DWORD             dwBlockStart;
    UINT              nBlockLen;
};

// ccviwpar.h - paragraphs read one at a time from a paragraph-indexed file: a 16-bit count, a
// 16-bit longest length, 6-byte entries {32-bit offset, 16-bit length}, then the texts.
#pragma once
#include "ccparag.h"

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

    WORD  nParagCount;
    WORD  nMaxParagLen;
    char* pchBuffer;
    int   nBufferSize;
};

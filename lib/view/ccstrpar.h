// ccstrpar.h - paragraphs kept as heap copies of strings.
#pragma once
#include "ccparag.h"
#include <afxtempl.h>

// The paragraphs live as raw char pointers in one growable array whose size is the paragraph
// count; CArray does not free what its pointers refer to, so this class must.
class CCStrParag : public CCParagraph {
public:
    CCStrParag() {}
    virtual ~CCStrParag();

    virtual BOOL        AddParagraph(LPCSTR lpsz);
    virtual int         GetParagCount() { return (int)arParag.GetSize(); }
    virtual void        RemoveAll();
    virtual const char* GetParagraph(int i);
    virtual void        SetParagraph(int i, LPCSTR lpsz);
    virtual void        RemoveParagraph(int i);

protected:
    CArray<char*, char*> arParag;
};

// ccstrpar.cpp - paragraphs kept as heap copies of strings.
#include <crtdbg.h>
#include "ccstrpar.h"
#include "ccutils.h"

CCStrParag::~CCStrParag()
{
    RemoveAll();
}

BOOL CCStrParag::AddParagraph(LPCSTR lpsz)
{
    try {
        arParag.Add(DupString(lpsz));
    } catch (...) {
        _RPTF0(_CRT_ERROR, "String Paragraph Error : Can not add to String Paragraph list");
        return FALSE;
    }
    return TRUE;
}

void CCStrParag::RemoveAll()
{
    for (INT_PTR i = 0; i < arParag.GetSize(); i++)
        delete[] arParag[i];
    arParag.RemoveAll();
}

const char* CCStrParag::GetParagraph(int i)
{
    // Outside the list a paragraph reads as empty text rather than a stray pointer.
    if (i < 0 || i >= arParag.GetSize())
        return "";
    return arParag[i] ? arParag[i] : "";
}

void CCStrParag::SetParagraph(int i, LPCSTR lpsz)
{
    ASSERT(i >= 0 && i < arParag.GetSize());
    if (i < 0 || i >= arParag.GetSize())
        return;
    delete[] arParag[i];
    arParag[i] = DupString(lpsz);
}

void CCStrParag::RemoveParagraph(int i)
{
    ASSERT(i >= 0 && i < arParag.GetSize());
    if (i < 0 || i >= arParag.GetSize())
        return;
    delete[] arParag[i];
    arParag.RemoveAt(i);
}

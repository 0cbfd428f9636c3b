// cclstpar.cpp - the items of a sorted string list shown as paragraphs.
#include "cclstpar.h"
#include "ccsprlst.h"

int CCListParag::GetParagCount()
{
    return pList ? pList->GetCount() : 0;
}

const char* CCListParag::GetParagraph(int i)
{
    if (!pList || i < 0 || i >= pList->GetCount())
        return "";
    LPCSTR lpsz = pList->GetItemText(i);
    return lpsz ? lpsz : "";
}

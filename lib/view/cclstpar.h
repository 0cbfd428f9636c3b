// cclstpar.h - the items of a sorted string list shown as paragraphs. The list is not owned.
#pragma once
#include "ccparag.h"

class CCListParag : public CCParagraph {
public:
    explicit CCListParag(CCSuperList* pStrList = NULL) : pList(pStrList) {}

    void SetList(CCSuperList* pStrList) { pList = pStrList; }

    virtual int          GetParagCount();
    virtual const char*  GetParagraph(int i);
    virtual CCSuperList* GetKeyList() { return pList; }

protected:
    CCSuperList* pList;
};

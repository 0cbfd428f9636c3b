// ccparag.h - the paragraph source of the text view: a count and the text of paragraph i, one
// NUL-terminated string with format codes. Views only point to a source; its user owns it.
#pragma once
#include <afxwin.h>
#include "ccfsm.h"

class CCSuperList;

class CCParagraph {
public:
    CCParagraph() : nBase(0) {}
    virtual ~CCParagraph() {}

    virtual BOOL         AddParagraph(LPCSTR lpsz) { return TRUE; }
    virtual int          GetParagCount() = 0;
    virtual void         RemoveAll() {}
    virtual int          GetBase() { return nBase; }
    virtual int          ToAbsolute(int n) { return n + nBase; }
    // Bytes of paragraph i with its NUL, codes counted whole.
    virtual int          GetParagLength(int i);
    virtual int          ToRelative(int n) { return n - nBase; }
    virtual CCSuperList* GetKeyList() { return NULL; }
    virtual int          MapParag(int n) { return n; }
    virtual const char*  GetParagraph(int i) = 0;
    virtual void         ResetBase() { nBase = 0; }

protected:
    CCFSM fsm;
    int   nBase;
};

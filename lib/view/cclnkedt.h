// cclnkedt.h - what a text view reads of an edit field linked to it, whose changes it follows
// (CCM_ITEMEVENT with the field as the sender). The edit field lies above the view and derives
// from this, so the view needs nothing of the controls library.
#pragma once
#include <afxwin.h>

class CCLinkedEdit {
public:
    virtual ~CCLinkedEdit() {}
    // 0 Latin, 1 and 2 right to left, 3 numeric.
    virtual int    GetKeyboardLanguage() const = 0;
    // The text in encoding 0 (standard text) or 1 (the library's font encoding).
    virtual LPCSTR GetText(int nEncoding) = 0;
    virtual int    GetNumber() = 0;
};

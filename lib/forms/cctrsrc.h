// cctrsrc.h - the record source behind the tree windows, implemented by the application.
#pragma once
#include <afxwin.h>

// Records are positive ids numbered in pre-order: a node's descendants follow it with
// consecutive ids, and its next sibling's id is above every id of its subtree. 0 means none.
// Texts belong to the source and stay valid only until its next call.
// The order of the operations is the order the applications were built against.
class CCTreeSource
{
public:
    virtual ~CCTreeSource() {}

    // The application's own operations; the views forward them unchanged.
    virtual int AppOperation1(int nArg) = 0;
    virtual int AppOperation2() = 0;

    virtual int GetRecordCount() = 0;
    virtual int Reserved() { return 0; }     // a slot that the views never call

    virtual int NextSibling(int nRecord) = 0;
    virtual int BackLink(int nRecord) = 0;   // previous sibling; parent of a first child
    virtual int FirstChild(int nRecord) = 0;
    virtual LPCSTR GetHint(int nRecord, int nArg1, int nArg2, int nArg3) = 0;
    // The frame of the record's icon: state 0 open, 1 leaf, 2 closed.
    virtual int GetIconFrame(short nLevel, int nRecord, int nState) = 0;
    virtual int GetValue(int nRecord) = 0;
    virtual int GetFirstRecord() = 0;
    virtual LPCSTR GetLabel(int nRecord, short nLimit, int nLanguage, int nArg) = 0;
    virtual void Reload() = 0;

    virtual int AppOperation3() = 0;
    virtual int AppOperation4() = 0;
    virtual int AppOperation5(int nArg1, int nArg2) = 0;
    virtual int AppOperation6() = 0;
    virtual int AppOperation7(int nArg1, int nArg2, BYTE byFlag) = 0;
    virtual int AppOperation8(int nArg1, int nArg2) = 0;     // called by the outline only
};

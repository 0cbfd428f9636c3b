// proggrp.h - the Start-menu program groups of the current user and of all users, sorted
// without case and without repeats: the source of the program-group list box.
#pragma once
#include <afxwin.h>
#include <afxcoll.h>

#include "ccsprlst.h"

class CProgramGroupList : public CCSuperList {
public:
    CProgramGroupList();
    ~CProgramGroupList() override;
    LPCSTR GetItem(int i) override;
    LPCSTR GetItemText(int i) override;
    LPCSTR GetItemRaw(int i, int nMax) override;

    void Fill();
    // FALSE when a name equal to it (ignoring case) is already there.
    BOOL AddSorted(CString strName);

private:
    BOOL AddFolder(int nCsidl);   // FALSE when the machine has no such folder

    CStringList* m_pNames;
    char m_achItem[MAX_PATH];
};

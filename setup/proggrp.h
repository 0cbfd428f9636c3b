// proggrp.h - the Start-menu program groups of the current user and of all users, sorted
// without case and without repeats: the source of the program-group list box. Each name is kept
// as the disk has it, wide, for the ANSI code page may not hold it; a name in Arabic script is
// drawn in the right-to-left font.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

#include "ccsprlst.h"

class CProgramGroupList : public CCSuperList {
public:
    CProgramGroupList();
    ~CProgramGroupList() override;
    LPCSTR GetItem(int i) override;       // the name's ANSI form, which the group field takes
    LPCSTR GetItemText(int i) override;   // as the list draws it
    LPCSTR GetItemRaw(int i, int nMax) override;

    void Fill();
    // FALSE when a name equal to it (ignoring case) is already there. The ANSI form takes the
    // name through the ANSI code page.
    BOOL AddSorted(CString strName);
    BOOL AddSorted(const WCHAR* pwszName);
    // The name as the disk has it; NULL outside the list.
    const WCHAR* GetName(int i);
    // The name as the disk has it of the group whose ANSI form is the text, row nPrefer first
    // (names the code page cannot hold may read alike); NULL when no group reads so.
    const WCHAR* FindName(LPCSTR lpszAnsi, int nPrefer);

private:
    struct CGroupName {
        WCHAR awszName[MAX_PATH];
    };
    BOOL AddFolder(int nCsidl);   // FALSE when the machine has no such folder

    CList<CGroupName, CGroupName&>* m_pNames;
    char m_achItem[4 * MAX_PATH];   // a name in the glyph encoding takes up to three bytes a letter
};

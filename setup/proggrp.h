// proggrp.h - the Start-menu program groups of the current user and of all users, sorted
// without case and without repeats: the source of the program-group list box. Each name is kept
// as the disk has it, wide, for the ANSI code page may not hold it; a name in Arabic script is
// drawn in the right-to-left font, in the list and in the group fields.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

#include "ccsprlst.h"

class CProgramGroupList : public CCSuperList {
public:
    CProgramGroupList();
    ~CProgramGroupList() override;
    LPCSTR GetItem(int i) override;       // the name's ANSI form
    LPCSTR GetItemText(int i) override;   // as the list draws it
    // As the group field takes it: a name in Arabic script as its glyphs in the order they
    // stand on the screen (ShownForm), any other name its ANSI form.
    LPCSTR GetItemRaw(int i, int nMax) override;
    // The first row whose field form begins with the key; the rows are in the names' order,
    // which their field forms need not keep.
    BOOL FindPrefix(LPCSTR lpszKey, int* pnPos) override;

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

    // The right-to-left font the list draws a name in Arabic script with (language 0).
    static const short kShownFont = 0;

    static BOOL InArabicScript(const WCHAR* pwszName);
    // A name in Arabic script as a left-to-right field shows it in the right-to-left font:
    // the glyphs the list draws, first the one at the left.
    static CString ShownForm(const WCHAR* pwszName);
    // The profile's form of a name in Arabic script: "<utf-8>" and its UTF-8 bytes with every
    // byte outside ASCII letters, digits and "-._~" as %XX, so plain ASCII under any code page.
    static CString StoredForm(const WCHAR* pwszName);
    // The name of a stored form; FALSE for any other text (a plain ANSI one), which is then
    // the text as it stands.
    static BOOL ReadStoredForm(LPCSTR lpszStored, WCHAR* pwszName, int cchName);

private:
    struct CGroupName {
        WCHAR awszName[MAX_PATH];
    };
    BOOL AddFolder(int nCsidl);   // FALSE when the machine has no such folder

    CList<CGroupName, CGroupName&>* m_pNames;
    char m_achItem[4 * MAX_PATH];   // a name in the glyph encoding takes up to three bytes a letter
};

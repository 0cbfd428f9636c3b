// proggrp.cpp - the program-group list.
#include "proggrp.h"

#include <shlobj.h>
#include <string.h>

CProgramGroupList::CProgramGroupList() : m_pNames(NULL)
{
    m_achItem[0] = 0;
}

CProgramGroupList::~CProgramGroupList()
{
    delete m_pNames;
}

void CProgramGroupList::Fill()
{
    delete m_pNames;
    m_pNames = new CStringList(10);
    nCount = 0;
    // A machine without a current user's Programs folder lists no groups at all.
    if (AddFolder(CSIDL_PROGRAMS))
        AddFolder(CSIDL_COMMON_PROGRAMS);
}

BOOL CProgramGroupList::AddFolder(int nCsidl)
{
    char achFolder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(NULL, achFolder, nCsidl, FALSE) || !achFolder[0])
        return FALSE;
    CString strPattern = CString(achFolder) + "\\*";
    CFileFind find;
    BOOL bMore = find.FindFile(strPattern);
    while (bMore) {
        bMore = find.FindNextFile();
        if (!find.IsDirectory() || find.IsDots())
            continue;
        if (AddSorted(find.GetFileName()))
            nCount++;
    }
    return TRUE;
}

BOOL CProgramGroupList::AddSorted(CString strName)
{
    if (!m_pNames)
        m_pNames = new CStringList(10);
    POSITION pos = m_pNames->GetHeadPosition();
    while (pos) {
        POSITION posHere = pos;
        const CString& strEntry = m_pNames->GetNext(pos);
        int nOrder = _stricmp(strEntry, strName);
        if (nOrder == 0)
            return FALSE;
        if (nOrder > 0) {
            m_pNames->InsertBefore(posHere, strName);
            return TRUE;
        }
    }
    m_pNames->AddTail(strName);
    return TRUE;
}

// An index outside the list answers an empty text.
LPCSTR CProgramGroupList::GetItem(int i)
{
    m_achItem[0] = 0;
    if (!m_pNames || i < 0 || i >= m_pNames->GetCount())
        return m_achItem;
    POSITION pos = m_pNames->FindIndex(i);
    if (pos) {
        strncpy(m_achItem, m_pNames->GetAt(pos), sizeof(m_achItem) - 1);
        m_achItem[sizeof(m_achItem) - 1] = 0;
    }
    return m_achItem;
}

LPCSTR CProgramGroupList::GetItemText(int i) { return GetItem(i); }
LPCSTR CProgramGroupList::GetItemRaw(int i, int) { return GetItem(i); }

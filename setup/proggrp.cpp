// proggrp.cpp - the program-group list.
#include "proggrp.h"

#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#include "ccconvrt.h"

namespace {

const UINT kArabicCodePage = 1256;

int NameLength(const WCHAR* pwsz)
{
    int n = 0;
    while (pwsz[n])
        n++;
    return n;
}

// Without case, as the file system compares names: Latin letters by their small forms (the
// order stricmp gives), every other letter as it is.
WCHAR Folded(WCHAR ch)
{
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7))
        return (WCHAR)(ch + 0x20);
    return ch;
}

int CompareNames(const WCHAR* a, const WCHAR* b)
{
    while (*a && Folded(*a) == Folded(*b)) {
        a++;
        b++;
    }
    return (int)Folded(*a) - (int)Folded(*b);
}

BOOL InArabicScript(const WCHAR* pwsz)
{
    for (; *pwsz; pwsz++)
        if ((*pwsz >= 0x0600 && *pwsz <= 0x06FF) || (*pwsz >= 0xFB50 && *pwsz <= 0xFEFC))
            return TRUE;
    return FALSE;
}

// Code page 1256's letter for a Persian one it lacks, for drawing only: the glyph encoding has
// one yeh, and Persian digits are shown from any digits.
WCHAR ShownLetter(WCHAR ch)
{
    if (ch == 0x06CC)
        return 0x064A;   // Persian yeh
    if (ch >= 0x06F0 && ch <= 0x06F9)
        return (WCHAR)('0' + ch - 0x06F0);
    return ch;
}

} // namespace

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
    m_pNames = new CList<CGroupName, CGroupName&>(10);
    nCount = 0;
    // A machine without a current user's Programs folder lists no groups at all.
    if (AddFolder(CSIDL_PROGRAMS))
        AddFolder(CSIDL_COMMON_PROGRAMS);
}

// Wide throughout: an ANSI listing turns a letter the code page lacks into '?', and the group
// handed to the engine would not be the one on the disk.
BOOL CProgramGroupList::AddFolder(int nCsidl)
{
    WCHAR awszPattern[MAX_PATH + 2] = {};
    if (!SHGetSpecialFolderPathW(NULL, awszPattern, nCsidl, FALSE) || !awszPattern[0])
        return FALSE;
    int n = NameLength(awszPattern);
    awszPattern[n] = '\\';
    awszPattern[n + 1] = '*';
    awszPattern[n + 2] = 0;
    WIN32_FIND_DATAW fd;
    HANDLE hFind = FindFirstFileW(awszPattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return TRUE;
    do {
        const WCHAR* p = fd.cFileName;
        BOOL bDots = p[0] == '.' && (!p[1] || (p[1] == '.' && !p[2]));
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || bDots)
            continue;
        if (AddSorted(p))
            nCount++;
    } while (FindNextFileW(hFind, &fd));
    FindClose(hFind);
    return TRUE;
}

BOOL CProgramGroupList::AddSorted(CString strName)
{
    WCHAR awsz[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, strName, -1, awsz, MAX_PATH))
        return FALSE;
    return AddSorted(awsz);
}

BOOL CProgramGroupList::AddSorted(const WCHAR* pwszName)
{
    if (!m_pNames)
        m_pNames = new CList<CGroupName, CGroupName&>(10);
    CGroupName name;
    int n = NameLength(pwszName);
    if (n >= MAX_PATH)
        return FALSE;
    memcpy(name.awszName, pwszName, (n + 1) * sizeof(WCHAR));
    POSITION pos = m_pNames->GetHeadPosition();
    while (pos) {
        POSITION posHere = pos;
        int nOrder = CompareNames(m_pNames->GetNext(pos).awszName, pwszName);
        if (nOrder == 0)
            return FALSE;
        if (nOrder > 0) {
            m_pNames->InsertBefore(posHere, name);
            return TRUE;
        }
    }
    m_pNames->AddTail(name);
    return TRUE;
}

const WCHAR* CProgramGroupList::GetName(int i)
{
    if (!m_pNames || i < 0 || i >= m_pNames->GetCount())
        return NULL;
    POSITION pos = m_pNames->FindIndex(i);
    return pos ? m_pNames->GetAt(pos).awszName : NULL;
}

const WCHAR* CProgramGroupList::FindName(LPCSTR lpszAnsi, int nPrefer)
{
    if (!m_pNames || !lpszAnsi)
        return NULL;
    if (GetName(nPrefer) && !strcmp(GetItem(nPrefer), lpszAnsi))
        return GetName(nPrefer);
    for (int i = 0; i < m_pNames->GetCount(); i++)
        if (!strcmp(GetItem(i), lpszAnsi))
            return GetName(i);
    return NULL;
}

// An index outside the list answers an empty text.
LPCSTR CProgramGroupList::GetItem(int i)
{
    m_achItem[0] = 0;
    const WCHAR* pwsz = GetName(i);
    if (pwsz && !WideCharToMultiByte(CP_ACP, 0, pwsz, -1, m_achItem, sizeof(m_achItem), NULL, NULL))
        m_achItem[0] = 0;
    return m_achItem;
}

// A name in Arabic script goes as the installer's own texts do: through code page 1256, code 1
// and code 52 into the glyph encoding in reading order, drawn as language 0 from the end of its
// width ("\G" 0, then "\j" with the word 0); a Latin name is drawn as its ANSI form.
LPCSTR CProgramGroupList::GetItemText(int i)
{
    const WCHAR* pwsz = GetName(i);
    if (!pwsz || !InArabicScript(pwsz))
        return GetItem(i);
    WCHAR awszShown[MAX_PATH];
    int n = 0;
    for (; pwsz[n]; n++)
        awszShown[n] = ShownLetter(pwsz[n]);
    awszShown[n] = 0;
    char ach1256[MAX_PATH * 2], achText[MAX_PATH * 3];
    if (!WideCharToMultiByte(kArabicCodePage, 0, awszShown, -1, ach1256, sizeof(ach1256), NULL, NULL))
        return GetItem(i);
    g_Convert.Convert(ach1256, achText, 1, 0, 0, 0, sizeof(achText));
    strcpy(m_achItem, "\\G\\000\\j\\000\\000");
    size_t nHead = strlen(m_achItem);
    g_Convert.Convert(achText, m_achItem + nHead, 52, 0, 0, 0, (int)(sizeof(m_achItem) - nHead));
    return m_achItem;
}

LPCSTR CProgramGroupList::GetItemRaw(int i, int) { return GetItem(i); }

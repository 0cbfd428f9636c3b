// proggrp.cpp - the program-group list.
#include "proggrp.h"

#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#include "ccutils.h"

namespace {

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

const char kStoredHead[] = "<utf-8>";

BOOL Unreserved(unsigned char by)
{
    return (by >= 'A' && by <= 'Z') || (by >= 'a' && by <= 'z') || (by >= '0' && by <= '9') || strchr("-._~", by);
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The code point of one UTF-8 sequence at p (shortest form, no surrogates), its length in *pn;
// -1 for any other bytes.
long DecodeUtf8(const unsigned char* p, int nLeft, int* pn)
{
    static const long alMin[4] = {0, 0x80, 0x800, 0x10000};
    int n = p[0] < 0x80 ? 1 : (p[0] & 0xE0) == 0xC0 ? 2 : (p[0] & 0xF0) == 0xE0 ? 3 : (p[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (!n || n > nLeft)
        return -1;
    long l = n == 1 ? p[0] : p[0] & (0x3F >> (n - 1));
    for (int k = 1; k < n; k++) {
        if ((p[k] & 0xC0) != 0x80)
            return -1;
        l = (l << 6) | (p[k] & 0x3F);
    }
    if (l < alMin[n - 1] || l > 0x10FFFF || (l >= 0xD800 && l <= 0xDFFF))
        return -1;
    *pn = n;
    return l;
}

} // namespace

BOOL CProgramGroupList::InArabicScript(const WCHAR* pwsz)
{
    for (; *pwsz; pwsz++)
        if ((*pwsz >= 0x0600 && *pwsz <= 0x06FF) || (*pwsz >= 0xFB50 && *pwsz <= 0xFEFC))
            return TRUE;
    return FALSE;
}

CString CProgramGroupList::ShownForm(const WCHAR* pwszName)
{
    char achText[MAX_PATH * 6];
    int n = NameLength(pwszName);
    if (n >= MAX_PATH || !WideToGlyphs(pwszName, n, achText, sizeof(achText), kShownFont, 0))
        return CString();
    return achText;
}

CString CProgramGroupList::StoredForm(const WCHAR* pwszName)
{
    CString s = kStoredHead;
    for (const WCHAR* p = pwszName; *p; p++) {
        unsigned long l = *p;
        if (l >= 0xD800 && l <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            l = 0x10000 + ((l - 0xD800) << 10) + (p[1] - 0xDC00);
            p++;
        }
        unsigned char ab[4];
        int n = 0;
        if (l < 0x80) {
            ab[n++] = (unsigned char)l;
        } else if (l < 0x800) {
            ab[n++] = (unsigned char)(0xC0 | (l >> 6));
            ab[n++] = (unsigned char)(0x80 | (l & 0x3F));
        } else if (l < 0x10000) {
            ab[n++] = (unsigned char)(0xE0 | (l >> 12));
            ab[n++] = (unsigned char)(0x80 | ((l >> 6) & 0x3F));
            ab[n++] = (unsigned char)(0x80 | (l & 0x3F));
        } else {
            ab[n++] = (unsigned char)(0xF0 | (l >> 18));
            ab[n++] = (unsigned char)(0x80 | ((l >> 12) & 0x3F));
            ab[n++] = (unsigned char)(0x80 | ((l >> 6) & 0x3F));
            ab[n++] = (unsigned char)(0x80 | (l & 0x3F));
        }
        for (int k = 0; k < n; k++) {
            char ach[4];
            if (Unreserved(ab[k]))
                s += (char)ab[k];
            else {
                sprintf(ach, "%%%02X", ab[k]);
                s += ach;
            }
        }
    }
    return s;
}

BOOL CProgramGroupList::ReadStoredForm(LPCSTR lpszStored, WCHAR* pwszName, int cchName)
{
    const size_t nHead = sizeof(kStoredHead) - 1;
    if (!lpszStored || strncmp(lpszStored, kStoredHead, nHead) != 0)
        return FALSE;
    unsigned char abUtf8[4 * MAX_PATH];
    int nBytes = 0;
    for (const char* p = lpszStored + nHead; *p; nBytes++) {
        if (nBytes >= (int)sizeof(abUtf8))
            return FALSE;
        if (*p == '%') {
            int hi = HexDigit(p[1]), lo = hi < 0 ? -1 : HexDigit(p[2]);
            if (lo < 0)
                return FALSE;
            abUtf8[nBytes] = (unsigned char)(hi * 16 + lo);
            p += 3;
        } else if (Unreserved((unsigned char)*p)) {
            abUtf8[nBytes] = (unsigned char)*p++;
        } else {
            return FALSE;
        }
    }
    int nOut = 0;
    for (int i = 0; i < nBytes;) {
        int n = 0;
        long l = DecodeUtf8(abUtf8 + i, nBytes - i, &n);
        if (l <= 0 || nOut + (l >= 0x10000 ? 2 : 1) >= cchName)
            return FALSE;
        if (l >= 0x10000) {
            pwszName[nOut++] = (WCHAR)(0xD800 + ((l - 0x10000) >> 10));
            pwszName[nOut++] = (WCHAR)(0xDC00 + ((l - 0x10000) & 0x3FF));
        } else {
            pwszName[nOut++] = (WCHAR)l;
        }
        i += n;
    }
    pwszName[nOut] = 0;
    // Only a name in Arabic script is ever stored so: any other text is the user's own.
    return InArabicScript(pwszName);
}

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
// handed to the engine would not be the one on the disk. The folder comes from SHGetFolderPath,
// which NT4 has through shfolder.dll; SHGetSpecialFolderPath came with a later shell32.dll.
BOOL CProgramGroupList::AddFolder(int nCsidl)
{
    WCHAR awszPattern[MAX_PATH + 2] = {};
    if (SHGetFolderPathW(NULL, nCsidl, NULL, SHGFP_TYPE_CURRENT, awszPattern) != S_OK || !awszPattern[0])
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
        AddSorted(p);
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
            nCount++;
            return TRUE;
        }
    }
    m_pNames->AddTail(name);
    nCount++;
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
    strcpy(m_achItem, "\\G\\000\\j\\000\\000");
    size_t nHead = strlen(m_achItem);
    if (!WideToGlyphs(pwsz, NameLength(pwsz), m_achItem + nHead, (int)(sizeof(m_achItem) - nHead)))
        return GetItem(i);
    return m_achItem;
}

LPCSTR CProgramGroupList::GetItemRaw(int i, int)
{
    const WCHAR* pwsz = GetName(i);
    if (!pwsz || !InArabicScript(pwsz))
        return GetItem(i);
    lstrcpyn(m_achItem, ShownForm(pwsz), sizeof(m_achItem));
    return m_achItem;
}

BOOL CProgramGroupList::FindPrefix(LPCSTR lpszKeyIn, int* pnPos)
{
    const CString strKey = lpszKeyIn;   // it may be a row's text, which the rows' texts overwrite
    LPCSTR lpszKey = strKey;
    if (!*lpszKey) {
        *pnPos = 0;
        return TRUE;
    }
    int nLen = (int)strlen(lpszKey);
    for (int i = 0; i < nCount; i++)
        if (CompareN(GetItemRaw(i, nLen), lpszKey, nLen) == 0) {
            *pnPos = i;
            return TRUE;
        }
    *pnPos = nCount > 0 ? nCount - 1 : 0;
    return FALSE;
}

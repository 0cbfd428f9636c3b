// CString: bytes with a length, always NUL-terminated.
#include "afxwin.h"

#include "format.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <string>

namespace {

// Stores single-byte text as a pointer, a length and a capacity. Capacity zero means that
// m_pchData points at the shared byte g_chNil, which must never be freed or written; any other
// capacity means an own malloc block of capacity + 1 bytes. New text mostly arrives through Assign
// and Append, which grow the block with Reserve and then write the terminator, while the case,
// trim and delete methods edit in place. Methods built on strlen, strcmp or strstr stop at an
// embedded NUL; those that go by m_nLength do not.
char g_chNil = '\0';

// Folds only A to Z, so the result does not depend on the locale. Bytes compare as unsigned, which
// puts those above 0x7F after all ASCII.
int AsciiFoldCompare(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned ca = (unsigned char)*a, cb = (unsigned char)*b;
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both bytes are equal here, so one zero test covers the end of both strings. A prefix has
        // already returned -1 above, its NUL being the smaller byte.
        if (!ca)
            return 0;
    }
}

bool IsSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

} // namespace

CString::CString() : m_pchData(&g_chNil), m_nLength(0), m_nCapacity(0) {}

// Delegating to the default constructor first gives Assign valid members to work on.
CString::CString(const CString& stringSrc) : CString() { Assign(stringSrc.m_pchData, stringSrc.m_nLength); }

CString::CString(CString&& stringSrc) noexcept
    : m_pchData(stringSrc.m_pchData), m_nLength(stringSrc.m_nLength), m_nCapacity(stringSrc.m_nCapacity)
{
    // With capacity back at zero, the source's destructor will not free the block that now belongs
    // to this object.
    stringSrc.m_pchData = &g_chNil;
    stringSrc.m_nLength = stringSrc.m_nCapacity = 0;
}

CString::CString(char ch, int nRepeat) : CString()
{
    if (nRepeat > 0) {
        Reserve(nRepeat);
        memset(m_pchData, (unsigned char)ch, (size_t)nRepeat);
        m_nLength = nRepeat;
        m_pchData[nRepeat] = '\0';
    }
}

CString::CString(LPCSTR lpsz) : CString()
{
    if (lpsz)
        Assign(lpsz, (int)strlen(lpsz));
}

// Takes nLength bytes without looking for a NUL, so embedded NULs are kept.
CString::CString(LPCSTR lpch, int nLength) : CString()
{
    if (lpch && nLength > 0)
        Assign(lpch, nLength);
}

CString::CString(const unsigned char* psz) : CString((LPCSTR)psz) {}

CString::~CString()
{
    if (m_nCapacity)
        free(m_pchData);
}

// Makes room for nLength characters plus the terminator and keeps the current text. It never
// shrinks the block and leaves m_nLength alone.
void CString::Reserve(int nLength)
{
    if (nLength <= m_nCapacity)
        return;
    int nNew = m_nCapacity ? m_nCapacity : 15;
    // Capacities run 15, 31, 63 and so on. Reserve(40) on an empty string steps 15, 31, 63 and
    // allocates 64 bytes.
    while (nNew < nLength)
        nNew = nNew * 2 + 1;
    char* p = (char*)malloc((size_t)nNew + 1);
    // Tested before the old block is freed, so the members still describe valid storage if the
    // exception leaves here.
    if (!p)
        AfxThrowMemoryException();
    memcpy(p, m_pchData, (size_t)m_nLength + 1);
    if (m_nCapacity)
        free(m_pchData);
    m_pchData = p;
    m_nCapacity = nNew;
}

// Replaces the whole text. A null lpch is allowed only with a length of zero or less, which
// operator=(LPCSTR) relies on. A shorter text keeps the present block; an empty one frees it.
void CString::Assign(LPCSTR lpch, int nLength)
{
    if (nLength <= 0) {
        Empty();
        return;
    }
    // Reserve could free the bytes about to be copied, and memcpy must not overlap, so such a
    // source is copied out first. The second call then gets a pointer outside the block and passes
    // this test.
    if (lpch >= m_pchData && lpch <= m_pchData + m_nLength) {
        // A part of our own text.
        std::string tmp(lpch, (size_t)nLength);
        Assign(tmp.data(), nLength);
        return;
    }
    // With the length at zero, Reserve copies one byte instead of the old text, which is about to
    // be overwritten.
    m_nLength = 0;
    Reserve(nLength);
    memcpy(m_pchData, lpch, (size_t)nLength);
    m_nLength = nLength;
    m_pchData[nLength] = '\0';
}

void CString::Append(LPCSTR lpsz, int nLength)
{
    if (nLength <= 0)
        return;
    // Covers s += s, where Reserve might free the source before the copy.
    if (lpsz >= m_pchData && lpsz <= m_pchData + m_nLength) {
        std::string tmp(lpsz, (size_t)nLength);
        Append(tmp.data(), nLength);
        return;
    }
    Reserve(m_nLength + nLength);
    memcpy(m_pchData + m_nLength, lpsz, (size_t)nLength);
    m_nLength += nLength;
    m_pchData[m_nLength] = '\0';
}

// Gives the block back rather than only setting the length, so pointers obtained from GetBuffer
// are dead afterwards.
void CString::Empty()
{
    if (m_nCapacity)
        free(m_pchData);
    m_pchData = &g_chNil;
    m_nLength = m_nCapacity = 0;
}

char CString::GetAt(int nIndex) const
{
    // The index equal to the length is allowed and reads the terminator.
    ASSERT(nIndex >= 0 && nIndex <= m_nLength);
    // A failed ASSERT is recorded but does not stop the program, so the range is tested again.
    if (nIndex < 0 || nIndex > m_nLength)
        return '\0';
    return m_pchData[nIndex];
}

void CString::SetAt(int nIndex, char ch)
{
    // Unlike GetAt, the terminator's index is refused: a write there would unterminate the text
    // or, in a string without a block, change g_chNil for every such string.
    ASSERT(nIndex >= 0 && nIndex < m_nLength);
    if (nIndex >= 0 && nIndex < m_nLength)
        m_pchData[nIndex] = ch;
}

const CString& CString::operator=(const CString& stringSrc)
{
    if (this != &stringSrc)
        Assign(stringSrc.m_pchData, stringSrc.m_nLength);
    return *this;
}

const CString& CString::operator=(CString&& stringSrc) noexcept
{
    // Without this test, self-assignment would free the block and then reset the object to empty.
    if (this != &stringSrc) {
        if (m_nCapacity)
            free(m_pchData);
        m_pchData = stringSrc.m_pchData;
        m_nLength = stringSrc.m_nLength;
        m_nCapacity = stringSrc.m_nCapacity;
        stringSrc.m_pchData = &g_chNil;
        stringSrc.m_nLength = stringSrc.m_nCapacity = 0;
    }
    return *this;
}

const CString& CString::operator=(char ch)
{
    // The length is given as 1, so assigning '\0' yields a string of length 1, not an empty one.
    Assign(&ch, 1);
    return *this;
}

const CString& CString::operator=(LPCSTR lpsz)
{
    // Null becomes length zero, which makes Assign empty the string.
    Assign(lpsz, lpsz ? (int)strlen(lpsz) : 0);
    return *this;
}

const CString& CString::operator=(const unsigned char* psz) { return *this = (LPCSTR)psz; }

const CString& CString::operator+=(const CString& string)
{
    Append(string.m_pchData, string.m_nLength);
    return *this;
}

const CString& CString::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

const CString& CString::operator+=(LPCSTR lpsz)
{
    if (lpsz)
        Append(lpsz, (int)strlen(lpsz));
    return *this;
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    CString s(string1);
    s += string2;
    return s;
}

CString AFXAPI operator+(const CString& string, char ch)
{
    CString s(string);
    s += ch;
    return s;
}

CString AFXAPI operator+(char ch, const CString& string)
{
    CString s(ch);
    s += string;
    return s;
}

CString AFXAPI operator+(const CString& string, LPCSTR lpsz)
{
    CString s(string);
    s += lpsz;
    return s;
}

CString AFXAPI operator+(LPCSTR lpsz, const CString& string)
{
    CString s(lpsz);
    s += string;
    return s;
}

// A null argument compares as an empty string, and the result is reduced to -1, 0 or 1.
int CString::Compare(LPCSTR lpsz) const
{
    int n = strcmp(m_pchData, lpsz ? lpsz : "");
    return n < 0 ? -1 : n > 0;
}

int CString::CompareNoCase(LPCSTR lpsz) const { return AsciiFoldCompare(m_pchData, lpsz ? lpsz : ""); }

// Out-of-range arguments are clamped, not reported. On "hello", Mid(3, 10) cuts the count to 2 and
// returns "lo".
CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > m_nLength)
        nFirst = m_nLength;
    // Must follow the clamping of nFirst, so that the difference cannot be negative. Subtracting
    // also avoids the overflow that nFirst + nCount could give.
    if (nCount > m_nLength - nFirst)
        nCount = m_nLength - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

// The full length is always enough as a count; the other overload cuts it to what remains.
CString CString::Mid(int nFirst) const { return Mid(nFirst, m_nLength); }

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nLength)
        nCount = m_nLength;
    return CString(m_pchData + m_nLength - nCount, nCount);
}

// Returns the leading run of characters found in the set. The set must not be null, as strspn
// reads it directly.
CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    return Left((int)strspn(m_pchData, lpszCharSet));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    return Left((int)strcspn(m_pchData, lpszCharSet));
}

// Changes ASCII letters only. An empty string never enters the loop, so g_chNil is not written.
void CString::MakeUpper()
{
    for (int i = 0; i < m_nLength; i++)
        if (m_pchData[i] >= 'a' && m_pchData[i] <= 'z')
            m_pchData[i] -= 'a' - 'A';
}

void CString::MakeLower()
{
    for (int i = 0; i < m_nLength; i++)
        if (m_pchData[i] >= 'A' && m_pchData[i] <= 'Z')
            m_pchData[i] += 'a' - 'A';
}

void CString::MakeReverse()
{
    // The ANSI code pages in use are single-byte, so bytes are characters.
    for (int i = 0, j = m_nLength - 1; i < j; i++, j--) {
        char t = m_pchData[i];
        m_pchData[i] = m_pchData[j];
        m_pchData[j] = t;
    }
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    if (chOld == chNew)
        return 0;
    for (int i = 0; i < m_nLength; i++)
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            n++;
        }
    return n;
}

// Replaces matches from left to right without overlap and does not search the inserted text again.
// In "aaa", replacing "aa" with "b" gives "ba" and returns 1. A null lpszNew deletes the matches.
int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    int nOld = lpszOld ? (int)strlen(lpszOld) : 0;
    // An empty search text would match at p without moving it, and the loop would never end.
    if (nOld == 0)
        return 0;
    int nNew = lpszNew ? (int)strlen(lpszNew) : 0;
    std::string out;
    int n = 0;
    const char* p = m_pchData;
    const char* end = m_pchData + m_nLength;
    while (p < end) {
        const char* hit = strstr(p, lpszOld);
        if (!hit) {
            out.append(p, (size_t)(end - p));
            break;
        }
        out.append(p, (size_t)(hit - p));
        out.append(lpszNew ? lpszNew : "", (size_t)nNew);
        p = hit + nOld;
        n++;
    }
    // The string is untouched until here, so both arguments may point into it.
    if (n)
        Assign(out.data(), (int)out.size());
    return n;
}

int CString::Remove(char chRemove)
{
    // j is the write position and never passes i, so the text is packed in place. Removing 'X'
    // from "aXbX" leaves j at 2 and returns 2.
    int j = 0;
    for (int i = 0; i < m_nLength; i++)
        if (m_pchData[i] != chRemove)
            m_pchData[j++] = m_pchData[i];
    int n = m_nLength - j;
    m_nLength = j;
    // Without a block the pointer is at g_chNil, which is already the terminator.
    if (m_nCapacity)
        m_pchData[j] = '\0';
    return n;
}

int CString::Insert(int nIndex, char ch) { return Insert(nIndex, CString(ch)); }

int CString::Insert(int nIndex, LPCSTR pstr)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > m_nLength)
        nIndex = m_nLength;
    // Working on a copy lets pstr point into this string.
    std::string s(m_pchData, (size_t)m_nLength);
    s.insert((size_t)nIndex, pstr ? pstr : "");
    Assign(s.data(), (int)s.size());
    return m_nLength;
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    // A count of zero does nothing; the trim methods rely on this when there is nothing to cut.
    if (nCount > 0 && nIndex < m_nLength) {
        if (nCount > m_nLength - nIndex)
            nCount = m_nLength - nIndex;
        // The extra 1 moves the terminator too. Delete(1, 2) on "abcdef" moves the 4 bytes of
        // "def" and its NUL, leaving "adef".
        memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, (size_t)(m_nLength - nIndex - nCount + 1));
        m_nLength -= nCount;
    }
    return m_nLength;
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    // The result is complete before Assign touches the text, so an argument may be this string's
    // own buffer.
    std::string s = zelk::FormatToString(lpszFormat, argList);
    Assign(s.data(), (int)s.size());
}

void AFX_CDECL CString::Format(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void AFX_CDECL CString::Format(UINT nFormatID, ...)
{
    CString strFormat;
    // VERIFY still evaluates its expression in builds where ASSERT vanishes, so the load takes
    // place there too.
    VERIFY(strFormat.LoadString(nFormatID));
    va_list args;
    va_start(args, nFormatID);
    FormatV(strFormat, args);
    va_end(args);
}

void AFX_CDECL CString::AppendFormat(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    std::string s = zelk::FormatToString(lpszFormat, args);
    va_end(args);
    Append(s.data(), (int)s.size());
}

CString& CString::TrimLeft()
{
    int i = 0;
    while (i < m_nLength && IsSpace(m_pchData[i]))
        i++;
    Delete(0, i);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    int i = 0;
    while (i < m_nLength && m_pchData[i] == chTarget)
        i++;
    Delete(0, i);
    return *this;
}

CString& CString::TrimLeft(LPCSTR lpszTargets)
{
    int i = 0;
    // The test for null makes a null set trim nothing.
    while (i < m_nLength && lpszTargets && strchr(lpszTargets, m_pchData[i]))
        i++;
    Delete(0, i);
    return *this;
}

// Finds the new length first and then cuts the tail with one Delete. For "ab" and two spaces n
// ends at 2, and Delete(2, 2) moves just the terminator.
CString& CString::TrimRight()
{
    int n = m_nLength;
    while (n > 0 && IsSpace(m_pchData[n - 1]))
        n--;
    Delete(n, m_nLength - n);
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    int n = m_nLength;
    while (n > 0 && m_pchData[n - 1] == chTarget)
        n--;
    Delete(n, m_nLength - n);
    return *this;
}

CString& CString::TrimRight(LPCSTR lpszTargets)
{
    int n = m_nLength;
    while (n > 0 && lpszTargets && strchr(lpszTargets, m_pchData[n - 1]))
        n--;
    Delete(n, m_nLength - n);
    return *this;
}

int CString::Find(char ch, int nStart) const
{
    // A start at the very end is refused here, but the substring overload accepts it because an
    // empty lpszSub matches there. Both return an index from the beginning of the string, not from
    // nStart.
    if (nStart < 0 || nStart >= m_nLength)
        return -1;
    const char* p = (const char*)memchr(m_pchData + nStart, (unsigned char)ch, (size_t)(m_nLength - nStart));
    return p ? (int)(p - m_pchData) : -1;
}

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    if (!lpszSub || nStart < 0 || nStart > m_nLength)
        return -1;
    const char* p = strstr(m_pchData + nStart, lpszSub);
    return p ? (int)(p - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const
{
    for (int i = m_nLength - 1; i >= 0; i--)
        if (m_pchData[i] == ch)
            return i;
    return -1;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const
{
    size_t n = strcspn(m_pchData, lpszCharSet ? lpszCharSet : "");
    // strcspn returns the full length when nothing matches, so reaching m_nLength means not found.
    return (int)n < m_nLength ? (int)n : -1;
}

// Returns the next token and moves iStart past it; the caller passes iStart back until it becomes
// -1. Runs of delimiters are skipped, so no empty token comes out of the middle. With "a,,b" and
// ",", the calls give "a" with iStart 2, "b" with iStart 5, then an empty string with iStart -1.
CString CString::Tokenize(LPCSTR pszTokens, int& iStart) const
{
    if (iStart >= 0 && iStart < m_nLength) {
        const char* p = m_pchData + iStart;
        p += strspn(p, pszTokens);
        if (*p) {
            size_t n = strcspn(p, pszTokens);
            CString tok(p, (int)n);
            iStart = (int)(p - m_pchData + n + 1);
            return tok;
        }
    }
    iStart = -1;
    return CString();
}

// Returns writable storage for at least the current text. The pointer holds until the block is
// replaced or freed, and after changing the length the caller must call ReleaseBuffer.
LPSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < m_nLength)
        nMinBufLength = m_nLength;
    // Always hand out our own storage, even for an empty string.
    if (!m_nCapacity || nMinBufLength > m_nCapacity) {
        int nOld = m_nLength;
        // Reserve(0) would return at once when there is no block, so at least 1 is requested.
        Reserve(nMinBufLength > 0 ? nMinBufLength : 1);
        m_nLength = nOld;
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (!m_nCapacity)
        return;
    // A negative length means measure up to the first NUL, looking no further than the capacity.
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_pchData, (size_t)m_nCapacity);
    // Index m_nCapacity is the last byte of the block, so the terminator still fits after this
    // clamp.
    if (nNewLength > m_nCapacity)
        nNewLength = m_nCapacity;
    m_nLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    // The new length counts at once. Bytes beyond the old text are undefined until the caller
    // fills them.
    m_nLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    return m_pchData;
}

void CString::FreeExtra()
{
    if (m_nCapacity > m_nLength) {
        // The copy gets the smallest step of Reserve that fits, so length 20 in a capacity of 63
        // ends at 31. An empty string ends with no block at all.
        CString s(m_pchData, m_nLength);
        *this = std::move(s);
    }
}

BOOL CString::LoadString(UINT nID)
{
    char buf[4096];
    int n = ::LoadStringA(AfxGetResourceHandle(), nID, buf, (int)sizeof(buf));
    // An empty resource string also returns zero, so it reports FALSE just like a missing one.
    if (n <= 0) {
        Empty();
        return FALSE;
    }
    Assign(buf, n);
    return TRUE;
}

bool AFXAPI operator==(const CString& s1, const CString& s2)
{
    // The length test settles most unequal pairs early and tells apart texts that differ only
    // after an embedded NUL, which Compare would not see.
    return s1.GetLength() == s2.GetLength() && s1.Compare(s2) == 0;
}
bool AFXAPI operator==(const CString& s1, LPCSTR s2) { return s1.Compare(s2) == 0; }
bool AFXAPI operator==(LPCSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
bool AFXAPI operator!=(const CString& s1, const CString& s2) { return !(s1 == s2); }
bool AFXAPI operator!=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) != 0; }
bool AFXAPI operator!=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
bool AFXAPI operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
bool AFXAPI operator<(const CString& s1, LPCSTR s2) { return s1.Compare(s2) < 0; }
// The operands are swapped to reach Compare, so the sign of the test is reversed, as in the other
// ordering operators with LPCSTR on the left.
bool AFXAPI operator<(LPCSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
bool AFXAPI operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
bool AFXAPI operator>(const CString& s1, LPCSTR s2) { return s1.Compare(s2) > 0; }
bool AFXAPI operator>(LPCSTR s1, const CString& s2) { return s2.Compare(s1) < 0; }
bool AFXAPI operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
bool AFXAPI operator<=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) <= 0; }
bool AFXAPI operator<=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) >= 0; }
bool AFXAPI operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
bool AFXAPI operator>=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) >= 0; }
bool AFXAPI operator>=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) <= 0; }

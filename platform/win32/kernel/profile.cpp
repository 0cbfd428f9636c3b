// Private profile files ("INI"), read afresh on every call and written through atomically.
// Sections and keys compare without case. Windows semantics: a NULL key deletes the section, a
// NULL value deletes the key, the default comes back when the key is absent.
//
// Values are kept as they stand, as Windows keeps them: written as given, read with the blanks
// at either end and one pair of enclosing quotes taken off. Nothing is escaped, so a backslash is
// an ordinary character and a value holding a line break is cut there when read again. Lines end
// in CR LF, LF or CR alone; a file written here ends every line in CR LF. A NULL file name is
// win.ini in the Windows folder.
#include "files.h"
#include "host_store.h"
#include "handles.h"

#include <ctype.h>
#include <host.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <stdlib.h>
#include <string.h>
#include <vector>

using namespace zelk;

namespace {

std::mutex g_lock;

bool EqualNoCase(const char* a, size_t n, const std::string& b)
{
    if (n != b.size())
        return false;
    for (size_t i = 0; i < n; i++)
        if (toupper((unsigned char)a[i]) != toupper((unsigned char)b[i]))
            return false;
    return true;
}

// Narrows [*pBegin, *pEnd) of s to leave out the blanks around it. The profile is parsed at
// every call, a hundred times in a start of the installer: spans, not copies, of each line.
void TrimSpan(const std::string& s, size_t* pBegin, size_t* pEnd)
{
    while (*pBegin < *pEnd && (s[*pBegin] == ' ' || s[*pBegin] == '\t'))
        ++*pBegin;
    while (*pEnd > *pBegin && (s[*pEnd - 1] == ' ' || s[*pEnd - 1] == '\t'))
        --*pEnd;
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    TrimSpan(s, &b, &e);
    return s.substr(b, e - b);
}

// The value of an entry as GetPrivateProfileString returns it.
std::string ValueOf(const std::string& raw)
{
    std::string v = Trim(raw);
    if (v.size() >= 2 && v[0] == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

struct Ini {
    std::vector<std::string> lines;
    bool bRead = false;         // the file was there, holding strText
    std::string strText;

    // A section header: [*pBegin, *pEnd) is its name.
    static bool SectionSpan(const std::string& line, size_t* pBegin, size_t* pEnd)
    {
        size_t b = 0, e = line.size();
        TrimSpan(line, &b, &e);
        if (e - b < 2 || line[b] != '[')
            return false;
        size_t close = line.find(']', b);
        if (close == std::string::npos)
            return false;
        *pBegin = b + 1;
        *pEnd = close;
        TrimSpan(line, pBegin, pEnd);
        return true;
    }

    static bool IsSection(const std::string& line, std::string* pName)
    {
        size_t b, e;
        if (!SectionSpan(line, &b, &e))
            return false;
        if (pName)
            pName->assign(line, b, e - b);
        return true;
    }

    // An entry: [*pBegin, *pEnd) is its key, and its value follows the '=' at *pEq.
    static bool EntrySpan(const std::string& line, size_t* pBegin, size_t* pEnd, size_t* pEq)
    {
        size_t b = 0, e = line.size();
        TrimSpan(line, &b, &e);
        if (b == e || line[b] == ';' || line[b] == '[')
            return false;
        size_t eq = line.find('=', b);
        if (eq == std::string::npos)
            return false;
        *pBegin = 0;
        *pEnd = eq;
        *pEq = eq;
        TrimSpan(line, pBegin, pEnd);
        return true;
    }

    static bool IsEntry(const std::string& line, std::string* pKey, std::string* pRaw)
    {
        size_t b, e, eq;
        if (!EntrySpan(line, &b, &e, &eq))
            return false;
        pKey->assign(line, b, e - b);
        if (pRaw)
            pRaw->assign(line, eq + 1, std::string::npos);
        return true;
    }

    // [begin, end) of a section's lines after its header; begin = -1 when absent.
    void FindSection(const std::string& name, long* pBegin, long* pEnd) const
    {
        *pBegin = *pEnd = -1;
        for (size_t i = 0; i < lines.size(); i++) {
            size_t b, e;
            if (!SectionSpan(lines[i], &b, &e))
                continue;
            if (*pBegin >= 0) {
                *pEnd = (long)i;
                return;
            }
            if (EqualNoCase(lines[i].data() + b, e - b, name))
                *pBegin = (long)i + 1;
        }
        if (*pBegin >= 0)
            *pEnd = (long)lines.size();
    }

    long FindKey(long begin, long end, const std::string& key, std::string* pRaw) const
    {
        for (long i = begin; i < end; i++) {
            const std::string& line = lines[(size_t)i];
            size_t b, e, eq;
            if (EntrySpan(line, &b, &e, &eq) && EqualNoCase(line.data() + b, e - b, key)) {
                if (pRaw)
                    pRaw->assign(line, eq + 1, std::string::npos);
                return i;
            }
        }
        return -1;
    }
};

// A bare file name goes to the Windows folder, as GetPrivateProfileString does; NULL is win.ini
// there. An empty name is no file: reads give the default, writes fail with access denied.
bool ProfilePath(LPCSTR lpFileName, ResolvedPath* p)
{
    if (lpFileName && !*lpFileName) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::string name = lpFileName ? lpFileName : "win.ini";
    if (name.find_first_of("\\/:") == std::string::npos)
        name = host::WindowsDirectory() + "\\" + name;
    return Resolve(name.c_str(), p);
}

Ini Load(const ResolvedPath& p)
{
    Ini ini;
    ini.bRead = host::ReadWholeFile(p.host, &ini.strText);
    const char* text = ini.strText.data();
    const size_t n = ini.strText.size();
    ini.lines.reserve((size_t)std::count(text, text + n, '\n') + 1);
    size_t pos = 0;
    while (pos < n) {
        // A line ends at CR LF, LF or CR alone.
        const char* lf = (const char*)memchr(text + pos, '\n', n - pos);
        size_t end = lf ? (size_t)(lf - text) : n;
        if (const char* cr = (const char*)memchr(text + pos, '\r', end - pos))
            end = (size_t)(cr - text);
        ini.lines.emplace_back(text + pos, end - pos);
        pos = end + (end + 1 < n && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    return ini;
}

// The file's entries for a reader: none when the name is no file or another handle keeps the
// file from being read (the error is set, the default comes back).
Ini LoadToRead(LPCSTR lpFileName)
{
    ResolvedPath p;
    if (!ProfilePath(lpFileName, &p))
        return Ini();
    if (OpenRefusedByHandles(p, GENERIC_READ)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return Ini();
    }
    Ini ini = Load(p);
    if (!ini.bRead)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return ini;
}

// The file for a writer; false (the error set) when it cannot be written now.
bool LoadToWrite(LPCSTR lpFileName, ResolvedPath* p, Ini* pIni)
{
    if (!ProfilePath(lpFileName, p))
        return false;
    if (OpenRefusedByHandles(*p, GENERIC_READ | GENERIC_WRITE)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    *pIni = Load(*p);
    return true;
}

std::string TextOf(const Ini& ini)
{
    size_t n = 0;
    for (const std::string& line : ini.lines)
        n += line.size() + 2;
    std::string text;
    text.reserve(n);
    for (const std::string& line : ini.lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

BOOL Save(const ResolvedPath& p, const Ini& ini, const std::string& text)
{
    if (!CheckWritable(p))
        return FALSE;
    if (host::IsDiskFull(p.drive)) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    // A value written again as it stands leaves the file as it is: programs save their whole
    // state on every exit.
    if (ini.bRead && text == ini.strText)
        return TRUE;
    return SaveWholeFile(p, text);
}

// A change of a profile file as one step among every process's: change() edits the lines and
// answers whether the file is to be saved. A change that alters the text is made again on the
// file as it is read under its folder's lock (host::StoreLock) and saved before the lock goes,
// so two processes writing keys into one file lose none of each other's. One that leaves the
// text as it stands takes no lock: the file held that text when it was read.
BOOL ChangeProfile(LPCSTR lpFileName, const std::function<bool(Ini&)>& change)
{
    ResolvedPath p;
    Ini ini;
    if (!LoadToWrite(lpFileName, &p, &ini))
        return FALSE;
    if (!change(ini))
        return TRUE;
    std::string text = TextOf(ini);
    if (ini.bRead && text == ini.strText)
        return Save(p, ini, text);
    host::StoreLock lock(p.host);
    Ini now;
    if (!LoadToWrite(lpFileName, &p, &now))
        return FALSE;
    if (!change(now))
        return TRUE;
    return Save(p, now, TextOf(now));
}

// Copies a list of NUL-terminated strings with a final NUL. A list that does not fit with a byte
// to spare is cut as Windows cuts it: the first nSize - 2 bytes of the list, then two NULs,
// returning nSize - 2 (so a list of exactly the buffer's size is cut too).
DWORD ReturnList(const std::vector<std::string>& items, LPSTR lpBuffer, DWORD nSize)
{
    if (!lpBuffer || nSize == 0)
        return 0;
    std::string list;
    for (const std::string& s : items)
        list.append(s).push_back('\0');
    if (list.size() + 1 < nSize) {
        memcpy(lpBuffer, list.data(), list.size());
        lpBuffer[list.size()] = '\0';
        return (DWORD)list.size();
    }
    if (nSize == 1) {
        lpBuffer[0] = '\0';
        return 0;
    }
    memcpy(lpBuffer, list.data(), nSize - 2);
    lpBuffer[nSize - 2] = '\0';
    lpBuffer[nSize - 1] = '\0';
    return nSize - 2;
}

} // namespace

namespace zelk {

// The whole value, without the length limit of a caller's buffer; false when absent.
bool ReadProfileValue(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpFileName, std::string* pValue)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Ini ini = LoadToRead(lpFileName);
    long b, e;
    ini.FindSection(lpAppName, &b, &e);
    std::string raw;
    if (b < 0 || ini.FindKey(b, e, lpKeyName, &raw) < 0)
        return false;
    *pValue = ValueOf(raw);
    return true;
}

} // namespace zelk

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                      DWORD nSize, LPCSTR lpFileName)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    std::lock_guard<std::mutex> guard(g_lock);
    Ini ini = LoadToRead(lpFileName);
    if (!lpAppName) {
        std::vector<std::string> names;
        for (const std::string& line : ini.lines) {
            std::string s;
            if (Ini::IsSection(line, &s))
                names.push_back(s);
        }
        return ReturnList(names, lpReturnedString, nSize);
    }
    long b, e;
    ini.FindSection(lpAppName, &b, &e);
    if (!lpKeyName) {
        std::vector<std::string> keys;
        for (long i = b; b >= 0 && i < e; i++) {
            std::string k;
            if (Ini::IsEntry(ini.lines[(size_t)i], &k, nullptr))
                keys.push_back(k);
        }
        return ReturnList(keys, lpReturnedString, nSize);
    }
    std::string raw, value;
    if (b >= 0 && ini.FindKey(b, e, lpKeyName, &raw) >= 0)
        value = ValueOf(raw);
    else {
        value = lpDefault ? lpDefault : "";
        while (!value.empty() && value.back() == ' ')
            value.pop_back();   // Windows drops trailing blanks of the default
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    DWORD n = min<DWORD, DWORD>((DWORD)value.size(), nSize - 1);
    memcpy(lpReturnedString, value.data(), n);
    lpReturnedString[n] = '\0';
    return n;
}

// The number at the start of what GetPrivateProfileString returns, as Windows reads it: an empty
// answer (no such key, an empty value) is the default; a NULL section or key reads the first
// name of the list that comes back.
UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName)
{
    char value[256];
    if (!GetPrivateProfileStringA(lpAppName, lpKeyName, "", value, sizeof(value), lpFileName))
        return (UINT)nDefault;
    // Leading digits with a sign; no digits reads as 0.
    const char* s = value;
    while (*s == ' ' || *s == '\t')
        s++;
    bool bNeg = false;
    if (*s == '-' || *s == '+')
        bNeg = *s++ == '-';
    unsigned long long v = 0;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        for (s += 2; isxdigit((unsigned char)*s); s++)
            v = v * 16 + (unsigned)(isdigit((unsigned char)*s) ? *s - '0' : (toupper((unsigned char)*s) - 'A' + 10));
    } else {
        for (; *s >= '0' && *s <= '9'; s++)
            v = v * 10 + (unsigned)(*s - '0');
    }
    UINT u = (UINT)v;
    return bNeg ? (UINT)(-(INT)u) : u;
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (!lpAppName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    return ChangeProfile(lpFileName, [&](Ini& ini) {
        long b, e;
        ini.FindSection(lpAppName, &b, &e);
        // Deleting what is not there still makes a missing file, empty.
        if (!lpKeyName) {
            if (b < 0)
                return !ini.bRead;
            ini.lines.erase(ini.lines.begin() + (b - 1), ini.lines.begin() + e);
            return true;
        }
        long k = b >= 0 ? ini.FindKey(b, e, lpKeyName, nullptr) : -1;
        if (!lpString) {
            if (k < 0)
                return !ini.bRead;
            ini.lines.erase(ini.lines.begin() + k);
            return true;
        }
        std::string line = std::string(lpKeyName) + "=" + lpString;
        if (k >= 0)
            ini.lines[(size_t)k] = line;
        else if (b >= 0) {
            // After the section's last entry, before any blank lines that end it.
            long at = e;
            while (at > b && ini.lines[(size_t)at - 1].find_first_not_of(" \t") == std::string::npos)
                at--;
            ini.lines.insert(ini.lines.begin() + at, line);
        } else {
            ini.lines.push_back(std::string("[") + lpAppName + "]");
            ini.lines.push_back(line);
        }
        return true;
    });
}

DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    if (!lpAppName || !lpReturnedString || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    Ini ini = LoadToRead(lpFileName);
    long b, e;
    ini.FindSection(lpAppName, &b, &e);
    // Every line but blanks and comments, lines without '=' too; an entry's value as it stands.
    // A line is a string: it ends at a NUL byte.
    std::vector<std::string> items;
    for (long i = b; b >= 0 && i < e; i++) {
        std::string line = ini.lines[(size_t)i].substr(0, ini.lines[(size_t)i].find('\0'));
        std::string k, raw, t = Trim(line);
        if (Ini::IsEntry(line, &k, &raw))
            items.push_back(k + "=" + Trim(raw));
        else if (!t.empty() && t[0] != ';')
            items.push_back(t);
    }
    // Found or not, an existing file is no error.
    if (ini.bRead)
        SetLastError(ERROR_SUCCESS);
    return ReturnList(items, lpReturnedString, nSize);
}

BOOL WINAPI WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (!lpAppName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::string> body;
    for (const char* s = lpString; s && *s; s += strlen(s) + 1)
        body.push_back(s);
    std::lock_guard<std::mutex> guard(g_lock);
    return ChangeProfile(lpFileName, [&](Ini& ini) {
        long b, e;
        ini.FindSection(lpAppName, &b, &e);
        if (b >= 0) {
            ini.lines.erase(ini.lines.begin() + b, ini.lines.begin() + e);
            ini.lines.insert(ini.lines.begin() + b, body.begin(), body.end());
        } else {
            ini.lines.push_back(std::string("[") + lpAppName + "]");
            ini.lines.insert(ini.lines.end(), body.begin(), body.end());
        }
        return true;
    });
}

DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName)
{
    return GetPrivateProfileStringA(NULL, NULL, NULL, lpszReturnBuffer, nSize, lpFileName);
}

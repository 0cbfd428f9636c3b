// The registry over the host's hive files. Every call reads the hive afresh and every change
// writes it through atomically, so that other processes see it at once; open keys are names,
// not cached contents.
//
// Hive file: a first line "ZELK-REGISTRY 2", then per key a line "[Key\Path]" followed by its
// values as lines "name"=type:hexbytes. Names are kept as first spelled; '%', '"', '[', ']' and
// control bytes in names are written as %XX. Strings (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are
// kept in UTF-16, as Windows keeps them: the ANSI calls write and read them through the ANSI
// code page, the wide ones as they are. A hive of version 1 kept them in the ANSI code page.
#include "handles.h"
#include "host_store.h"
#include <host.h>
#include <host_names.h>

#include <algorithm>
#include <errno.h>
#include <map>
#include <mutex>
#include <string.h>
#include <sys/stat.h>
#include <vector>

using namespace zelk;

namespace {

struct Value {
    std::string name;
    DWORD type;
    std::string data;
};

struct Key {
    std::string path;            // as first spelled
    std::vector<Value> values;   // in the order written
};

// Keys by upper-cased path; the root key is "".
struct HiveData {
    std::map<std::string, Key> keys;
    std::string text;   // the hive file as read
    bool bRead = false;
};

struct RegKeyObject : KernelObject {
    host::Hive hive;
    std::string path;
};

std::mutex g_lock;   // one read-modify-write at a time within the process

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return s;
}

std::string Escape(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == '%' || c == '"' || c == '[' || c == ']' || c == 0x7F) {
            char hex[4];
            snprintf(hex, sizeof(hex), "%%%02X", c);
            out += hex;
        } else
            out += (char)c;
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '%' && i + 2 < s.size() + 0 && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += (char)(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else
            out += s[i];
    }
    return out;
}

bool IsStringType(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ;
}

// A string's ANSI bytes as kept (UTF-16, little-endian), and back.
std::string KeptOfAnsi(const std::string& ansi)
{
    std::u16string w = host::WideOfAnsi(ansi);
    std::string out(w.size() * 2, '\0');
    for (size_t i = 0; i < w.size(); i++) {
        out[2 * i] = (char)(w[i] & 0xFF);
        out[2 * i + 1] = (char)(w[i] >> 8);
    }
    return out;
}

std::string AnsiOfKept(const std::string& kept)
{
    std::u16string w(kept.size() / 2, u'\0');
    for (size_t i = 0; i < w.size(); i++)
        w[i] = (char16_t)((unsigned char)kept[2 * i] | ((unsigned char)kept[2 * i + 1] << 8));
    return host::AnsiOfWide(w);
}

HiveData Load(host::Hive hive)
{
    HiveData h;
    h.keys[""] = Key{"", {}};
    h.bRead = host::ReadWholeFile(host::HiveFile(hive), &h.text);
    const std::string& text = h.text;
    bool bAnsiStrings = text.compare(0, 16, "ZELK-REGISTRY 1\n") == 0;
    Key* cur = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.size() >= 2 && line[0] == '[' && line.back() == ']') {
            std::string path = Unescape(line.substr(1, line.size() - 2));
            Key& k = h.keys[Upper(path)];
            k.path = path;
            cur = &k;
        } else if (cur && line.size() >= 3 && line[0] == '"') {
            size_t q = line.find('"', 1);
            if (q == std::string::npos || q + 1 >= line.size() || line[q + 1] != '=')
                continue;
            size_t colon = line.find(':', q + 2);
            if (colon == std::string::npos)
                continue;
            Value v;
            v.name = Unescape(line.substr(1, q - 1));
            v.type = (DWORD)strtoul(line.substr(q + 2, colon - q - 2).c_str(), nullptr, 10);
            for (size_t i = colon + 1; i + 1 < line.size(); i += 2)
                v.data += (char)(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
            if (bAnsiStrings && IsStringType(v.type))
                v.data = KeptOfAnsi(v.data);
            cur->values.push_back(v);
        }
    }
    return h;
}

LONG Save(host::Hive hive, const HiveData& h)
{
    std::string text = "ZELK-REGISTRY 2\n";
    static const char hex[] = "0123456789ABCDEF";
    for (const auto& entry : h.keys) {
        text += "[" + Escape(entry.second.path) + "]\n";
        for (const Value& v : entry.second.values) {
            text += "\"" + Escape(v.name) + "\"=" + std::to_string(v.type) + ":";
            for (unsigned char c : v.data) {
                text += hex[c >> 4];
                text += hex[c & 15];
            }
            text += "\n";
        }
    }
    // A value set again as it stands leaves the file as it is: the installer marks its state at
    // every start.
    if (h.bRead && text == h.text)
        return ERROR_SUCCESS;
    if (!host::WriteFileAtomic(host::HiveFile(hive), text))
        return (LONG)ErrorFromErrno(errno, host::HiveFile(hive));
    return ERROR_SUCCESS;
}

// A predefined key is known by the low 32 bits of the handle alone, as Windows knows it.
bool IsPredefined(HKEY hKey, HKEY hPredefined)
{
    return (ULONG)(ULONG_PTR)hKey == (ULONG)(ULONG_PTR)hPredefined;
}

// The hive and key path an HKEY stands for.
bool KeyOf(HKEY hKey, host::Hive* pHive, std::string* pPath)
{
    if (IsPredefined(hKey, HKEY_LOCAL_MACHINE)) {
        *pHive = host::Hive::LocalMachine;
        pPath->clear();
        return true;
    }
    if (IsPredefined(hKey, HKEY_CURRENT_USER)) {
        *pHive = host::Hive::CurrentUser;
        pPath->clear();
        return true;
    }
    std::shared_ptr<RegKeyObject> k = GetHandleAs<RegKeyObject>((HANDLE)hKey);
    if (!k)
        return false;
    *pHive = k->hive;
    *pPath = k->path;
    return true;
}

// Joins a sub-key to a key path, dropping empty components; false for a bad sub-key.
bool JoinPath(const std::string& base, LPCSTR lpSubKey, std::string* pPath)
{
    std::string path = base;
    if (lpSubKey) {
        if (lpSubKey[0] == '\\')
            return false;   // a sub-key may not start with a backslash
        std::string sub = lpSubKey;
        size_t i = 0;
        while (i <= sub.size()) {
            size_t j = sub.find('\\', i);
            if (j == std::string::npos)
                j = sub.size();
            std::string comp = sub.substr(i, j - i);
            i = j + 1;
            if (comp.empty())
                continue;
            if (!path.empty())
                path += '\\';
            path += comp;
        }
    }
    *pPath = path;
    return true;
}

HKEY NewKeyHandle(host::Hive hive, const std::string& path)
{
    auto k = std::make_shared<RegKeyObject>();
    k->hive = hive;
    k->path = path;
    return (HKEY)AddHandle(k);
}

// Keys directly below a path, sorted without case as the registry lists them.
std::vector<const Key*> Children(const HiveData& h, const std::string& path)
{
    std::string prefix = path.empty() ? "" : Upper(path) + "\\";
    std::vector<const Key*> out;
    for (const auto& entry : h.keys) {
        const std::string& up = entry.first;
        if (up.empty() || up.size() <= prefix.size() || up.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (up.find('\\', prefix.size()) != std::string::npos)
            continue;
        out.push_back(&entry.second);
    }
    return out;
}

std::string LastComponent(const std::string& path)
{
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Value* FindValue(Key& k, LPCSTR lpValueName)
{
    std::string name = Upper(lpValueName ? lpValueName : "");
    for (Value& v : k.values)
        if (Upper(v.name) == name)
            return &v;
    return nullptr;
}

// Type and data of a value into the caller's buffers; a short buffer learns the size needed.
// A string stored without its terminating zero gets one in the caller's buffer when there is room
// for it; the size returned stays the size stored. bAnsi: a string in the ANSI code page.
LONG CopyValue(const Value& v, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData, bool bAnsi = true)
{
    // The buffer's size is read before the type is written: a caller may pass one DWORD for both.
    DWORD cbBuffer = lpcbData ? *lpcbData : 0;
    if (lpType)
        *lpType = v.type;
    bool bString = IsStringType(v.type);
    std::string ansi;
    if (bString && bAnsi)
        ansi = AnsiOfKept(v.data);
    const std::string& data = bString && bAnsi ? ansi : v.data;
    DWORD cb = (DWORD)data.size();
    size_t cbZero = bString && !bAnsi ? 2 : 1;
    if (lpData) {
        if (cbBuffer < cb) {
            *lpcbData = cb;
            return ERROR_MORE_DATA;
        }
        memcpy(lpData, data.data(), cb);
        bool bEndsInZero = cb >= cbZero && data.compare(cb - cbZero, cbZero, std::string(cbZero, '\0')) == 0;
        if (bString && cbBuffer >= cb + cbZero && !bEndsInZero)
            memset(lpData + cb, 0, cbZero);
    }
    if (lpcbData)
        *lpcbData = cb;
    return ERROR_SUCCESS;
}

// The checks that open and create share: the key, the result cleared (an invalid key leaves it as
// it was) and the full sub-key path.
LONG StartOpen(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult, host::Hive* pHive, std::string* pBase,
               std::string* pPath)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    if (!KeyOf(hKey, pHive, pBase))
        return ERROR_INVALID_HANDLE;
    *phkResult = NULL;
    if (!JoinPath(*pBase, lpSubKey, pPath))
        return ERROR_BAD_PATHNAME;
    return ERROR_SUCCESS;
}

} // namespace

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                            REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                            LPDWORD lpdwDisposition)
{
    host::Hive hive;
    std::string base, path;
    LONG lStart = StartOpen(hKey, lpSubKey, phkResult, &hive, &base, &path);
    if (lStart != ERROR_SUCCESS)
        return lStart;
    std::lock_guard<std::mutex> guard(g_lock);
    // The hives' folder is made before the lock is taken on it: a machine's first key makes it,
    // and two processes making their first keys at once would otherwise save without the lock.
    mkdir(host::RegistryFolder().c_str(), 0777);
    host::StoreLock lock(host::HiveFile(hive));
    HiveData h = Load(hive);
    if (!h.keys.count(Upper(base)))
        return ERROR_KEY_DELETED;
    if (h.keys.count(Upper(path))) {
        // Asking for write access to an unwritable hive is refused, as on Windows.
        if (host::RegistryWriteFails(hive) && (samDesired & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)))
            return ERROR_ACCESS_DENIED;
        if (lpdwDisposition)
            *lpdwDisposition = REG_OPENED_EXISTING_KEY;
        *phkResult = NewKeyHandle(hive, h.keys[Upper(path)].path);
        return ERROR_SUCCESS;
    }
    if (host::RegistryWriteFails(hive))
        return ERROR_ACCESS_DENIED;
    // Missing keys on the way are made too; existing ones keep their spelling.
    std::string built;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('\\', i);
        if (j == std::string::npos)
            j = path.size();
        std::string comp = path.substr(i, j - i);
        i = j + 1;
        std::string candidate = built.empty() ? comp : built + "\\" + comp;
        auto it = h.keys.find(Upper(candidate));
        if (it == h.keys.end())
            h.keys[Upper(candidate)] = Key{candidate, {}};
        else
            candidate = it->second.path;
        built = candidate;
    }
    LONG lResult = Save(hive, h);
    if (lResult != ERROR_SUCCESS)
        return lResult;
    if (lpdwDisposition)
        *lpdwDisposition = REG_CREATED_NEW_KEY;
    *phkResult = NewKeyHandle(hive, built);
    return ERROR_SUCCESS;
}

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult)
{
    host::Hive hive;
    std::string base, path;
    LONG lStart = StartOpen(hKey, lpSubKey, phkResult, &hive, &base, &path);
    if (lStart != ERROR_SUCCESS)
        return lStart;
    std::lock_guard<std::mutex> guard(g_lock);
    HiveData h = Load(hive);
    if (!h.keys.count(Upper(base)))
        return ERROR_KEY_DELETED;
    auto it = h.keys.find(Upper(path));
    if (it == h.keys.end())
        return ERROR_FILE_NOT_FOUND;
    *phkResult = NewKeyHandle(hive, it->second.path);
    return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegCreateKeyExA(hKey, lpSubKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, phkResult, NULL);
}

// Unlike RegOpenKeyEx, no sub-key gives back the key itself, not a new handle.
LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    if (!lpSubKey || !*lpSubKey) {
        *phkResult = hKey;
        return ERROR_SUCCESS;
    }
    return RegOpenKeyExA(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LONG WINAPI RegCloseKey(HKEY hKey)
{
    if (IsPredefined(hKey, HKEY_LOCAL_MACHINE) || IsPredefined(hKey, HKEY_CURRENT_USER) ||
        IsPredefined(hKey, HKEY_CLASSES_ROOT) || IsPredefined(hKey, HKEY_USERS))
        return ERROR_SUCCESS;
    if (!GetHandleAs<RegKeyObject>((HANDLE)hKey) || !RemoveHandle((HANDLE)hKey))
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

// Everything is written through already; only a deleted key is an error.
LONG WINAPI RegFlushKey(HKEY hKey)
{
    host::Hive hive;
    std::string path;
    if (!KeyOf(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(g_lock);
    return Load(hive).keys.count(Upper(path)) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Data the caller cannot have: none where bytes are given, or an address in the first 64 KB,
// which Windows never maps; Windows answers ERROR_NOACCESS rather than read it.
static bool BadData(const BYTE* lpData, DWORD cbData)
{
    return cbData && (uintptr_t)lpData < 0x10000;
}

namespace {

// Writes one value; kept is its data as the hive keeps it (strings in UTF-16).
LONG SetKeptValue(HKEY hKey, LPCSTR lpValueName, DWORD dwType, const std::string& kept)
{
    host::Hive hive;
    std::string path;
    if (!KeyOf(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(g_lock);
    host::StoreLock lock(host::HiveFile(hive));
    HiveData h = Load(hive);
    auto it = h.keys.find(Upper(path));
    if (it == h.keys.end())
        return ERROR_KEY_DELETED;
    if (host::RegistryWriteFails(hive))
        return ERROR_ACCESS_DENIED;
    if (Value* v = FindValue(it->second, lpValueName)) {
        v->type = dwType;   // the last type written wins
        v->data = kept;
    } else
        it->second.values.push_back(Value{lpValueName ? lpValueName : "", dwType, kept});
    return Save(hive, h);
}

} // namespace

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData)
{
    if (BadData(lpData, cbData))
        return ERROR_NOACCESS;
    std::string data(lpData ? (const char*)lpData : "", lpData ? cbData : 0);
    return SetKeptValue(hKey, lpValueName, dwType, IsStringType(dwType) ? KeptOfAnsi(data) : data);
}

LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData)
{
    std::string name;
    if (lpValueName)
        name = host::AnsiOfWide((const char16_t*)lpValueName);
    if (BadData(lpData, cbData))
        return ERROR_NOACCESS;
    // Every character, zeros too: a multi-string's zeros stay where they are. An odd last byte
    // is no character.
    std::string data(lpData ? (const char*)lpData : "", lpData ? cbData : 0);
    if (IsStringType(dwType))
        data.resize(data.size() & ~(size_t)1);
    return SetKeptValue(hKey, lpValueName ? name.c_str() : NULL, dwType, data);
}

namespace {

LONG QueryValue(HKEY hKey, LPCSTR lpValueName, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData, bool bAnsi)
{
    host::Hive hive;
    std::string path;
    if (!KeyOf(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(g_lock);
    HiveData h = Load(hive);
    auto it = h.keys.find(Upper(path));
    if (it == h.keys.end())
        return ERROR_KEY_DELETED;
    Value* v = FindValue(it->second, lpValueName);
    if (!v) {
        if (lpcbData && !lpData)
            *lpcbData = 0;   // asked for the size only
        return ERROR_FILE_NOT_FOUND;
    }
    return CopyValue(*v, lpType, lpData, lpcbData, bAnsi);
}

} // namespace

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData)
{
    return QueryValue(hKey, lpValueName, lpType, lpData, lpcbData, true);
}

LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData)
{
    std::string name;
    if (lpValueName)
        name = host::AnsiOfWide((const char16_t*)lpValueName);
    return QueryValue(hKey, lpValueName ? name.c_str() : NULL, lpType, lpData, lpcbData, false);
}

// The default value of a sub-key, as a string with its NUL.
LONG WINAPI RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData)
{
    if (dwType != REG_SZ || !lpData)
        return ERROR_INVALID_PARAMETER;
    HKEY hSub;
    LONG l = RegCreateKeyA(hKey, lpSubKey, &hSub);
    if (l != ERROR_SUCCESS)
        return l;
    l = RegSetValueExA(hSub, NULL, 0, REG_SZ, (const BYTE*)lpData, (DWORD)strlen(lpData) + 1);
    RegCloseKey(hSub);
    return l;
}

LONG WINAPI RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData)
{
    HKEY hSub;
    LONG l = RegOpenKeyA(hKey, lpSubKey, &hSub);
    if (l != ERROR_SUCCESS)
        return l;
    DWORD cb = lpcbData ? (DWORD)*lpcbData : 0;
    l = RegQueryValueExA(hSub, NULL, NULL, NULL, (LPBYTE)lpData, lpcbData ? &cb : NULL);
    if (l == ERROR_FILE_NOT_FOUND) {
        // A key without a default value reads as an empty string.
        l = ERROR_SUCCESS;
        cb = 1;
        if (lpData && lpcbData && *lpcbData >= 1)
            lpData[0] = '\0';
    }
    if (lpcbData)
        *lpcbData = (LONG)cb;
    RegCloseKey(hSub);
    return l;
}

LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    host::Hive hive;
    std::string base, path;
    if (!KeyOf(hKey, &hive, &base))
        return ERROR_INVALID_HANDLE;
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    // An empty name is the key of hKey itself; a hive's root cannot go.
    if (!*lpSubKey && base.empty())
        return ERROR_ACCESS_DENIED;
    if (!JoinPath(base, lpSubKey, &path))
        return ERROR_BAD_PATHNAME;
    std::lock_guard<std::mutex> guard(g_lock);
    host::StoreLock lock(host::HiveFile(hive));
    HiveData h = Load(hive);
    auto it = h.keys.find(Upper(path));
    if (it == h.keys.end())
        return ERROR_FILE_NOT_FOUND;
    if (host::RegistryWriteFails(hive))
        return ERROR_ACCESS_DENIED;
    if (!Children(h, path).empty())
        return ERROR_ACCESS_DENIED;   // only a key without sub-keys can go
    h.keys.erase(it);
    return Save(hive, h);
}

LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    host::Hive hive;
    std::string path;
    if (!KeyOf(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> guard(g_lock);
    host::StoreLock lock(host::HiveFile(hive));
    HiveData h = Load(hive);
    auto it = h.keys.find(Upper(path));
    if (it == h.keys.end())
        return ERROR_KEY_DELETED;
    Value* v = FindValue(it->second, lpValueName);
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    if (host::RegistryWriteFails(hive))
        return ERROR_ACCESS_DENIED;
    it->second.values.erase(it->second.values.begin() + (v - it->second.values.data()));
    return Save(hive, h);
}

LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                          LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    host::Hive hive;
    std::string path;
    if (!KeyOf(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    if (!lpName || !lpcchName)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(g_lock);
    HiveData h = Load(hive);
    if (!h.keys.count(Upper(path)))
        return ERROR_KEY_DELETED;
    std::vector<const Key*> children = Children(h, path);
    if (dwIndex >= children.size())
        return ERROR_NO_MORE_ITEMS;
    std::string name = LastComponent(children[dwIndex]->path);
    if (*lpcchName <= name.size())
        return ERROR_MORE_DATA;
    memcpy(lpName, name.c_str(), name.size() + 1);
    *lpcchName = (DWORD)name.size();
    if (lpClass && lpcchClass && *lpcchClass) {
        lpClass[0] = '\0';
        *lpcchClass = 0;
    }
    if (lpftLastWriteTime)
        lpftLastWriteTime->dwLowDateTime = lpftLastWriteTime->dwHighDateTime = 0;
    return ERROR_SUCCESS;
}

LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName)
{
    return RegEnumKeyExA(hKey, dwIndex, lpName, &cchName, NULL, NULL, NULL, NULL);
}

LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                          LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    host::Hive hive;
    std::string path;
    if (!KeyOf(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    if (!lpValueName || !lpcchValueName || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(g_lock);
    HiveData h = Load(hive);
    auto it = h.keys.find(Upper(path));
    if (it == h.keys.end())
        return ERROR_KEY_DELETED;
    if (dwIndex >= it->second.values.size())
        return ERROR_NO_MORE_ITEMS;
    // A name that does not fit is not written and its length is left as it was; the type, the
    // data's size and the data where it fits come back with ERROR_MORE_DATA.
    const Value& v = it->second.values[dwIndex];
    if (*lpcchValueName <= v.name.size()) {
        CopyValue(v, lpType, lpData, lpcbData);
        return ERROR_MORE_DATA;
    }
    LONG l = CopyValue(v, lpType, lpData, lpcbData);
    if (l == ERROR_SUCCESS) {
        memcpy(lpValueName, v.name.c_str(), v.name.size() + 1);
        *lpcchValueName = (DWORD)v.name.size();
    }
    return l;
}

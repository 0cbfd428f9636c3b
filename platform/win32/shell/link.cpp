// Shell links (CLSID_ShellLink: IShellLinkA + IPersistFile) and their files.
//
// The file has the documented binary layout of Windows shortcuts, in the part this system
// writes and reads: the 76-byte header; the target's item-ID list; the link information with
// the target's local path and its volume; and the strings (description, working folder,
// arguments, icon location) as counted UTF-16. Files with parts this reader does not know
// (network targets, extra blocks) are read as far as the parts above go.
#include "shell_internal.h"
#include "../kernel/files.h"

#include <string.h>

namespace shell {
namespace {

// Also the sum of the fields that Bytes writes before the first optional part:
// 4+16+4+4+24+4+4+4+2+2+4+4 = 76. FromBytes refuses a file that states another value.
constexpr DWORD kHeaderSize = 0x4C;
// The first seven bits each announce an optional part. A part whose bit is clear takes no bytes in
// the file, so writer and reader must agree on bits and order.
constexpr DWORD kHasIdList = 0x01, kHasLinkInfo = 0x02, kHasName = 0x04, kHasRelativePath = 0x08,
                kHasWorkingDir = 0x10, kHasArguments = 0x20, kHasIconLocation = 0x40, kIsUnicode = 0x80;
constexpr DWORD kLinkInfoHeaderSize = 0x1C;
constexpr DWORD kVolumeIdAndLocalBasePath = 0x01;

void Put16(std::string& s, WORD w)
{
    s += (char)(w & 0xFF);
    s += (char)(w >> 8);
}

// Low half first, so the bytes come out little-endian: 0x4C becomes 4C 00 00 00.
void Put32(std::string& s, DWORD d)
{
    Put16(s, (WORD)(d & 0xFFFF));
    Put16(s, (WORD)(d >> 16));
}

// Bounded reading of the file's bytes.
struct Reader {
    const std::string& s;
    size_t at = 0;
    // Once false it stays false, and from then on Get returns 0 without moving. FromBytes can
    // therefore read on through several fields and check once afterwards.
    bool bOk = true;

    bool Need(size_t n)
    {
        if (at + n > s.size())
            bOk = false;
        return bOk;
    }
    DWORD Get(size_t n)
    {
        if (!Need(n))
            return 0;
        DWORD v = 0;
        // The cast to BYTE keeps a char above 0x7F from spreading its sign over the higher bytes.
        // n must be at most 4 to fit the DWORD.
        for (size_t i = 0; i < n; i++)
            v |= (DWORD)(BYTE)s[at + i] << (8 * i);
        at += n;
        return v;
    }
    // The count is in characters: 5 means 10 bytes in UTF-16 and 5 bytes otherwise. A string that
    // runs past the end comes back empty and clears bOk.
    std::string Counted(bool bUnicode)
    {
        WORD n = (WORD)Get(2);
        std::string out;
        if (bUnicode) {
            if (!Need((size_t)n * 2))
                return out;
            std::u16string w;
            for (WORD i = 0; i < n; i++)
                w += (char16_t)Get(2);
            out = WideToAnsi(w.c_str());
        } else if (Need(n)) {
            out = s.substr(at, n);
            at += n;
        }
        return out;
    }
};

// A zero-ended string at an offset inside a block.
std::string CString(const std::string& s, size_t start, size_t end)
{
    if (start >= end || end > s.size())
        return "";
    // A string whose zero lies outside the block counts as none, so a damaged offset gives an
    // empty text and not bytes of whatever follows.
    size_t nul = s.find('\0', start);
    if (nul == std::string::npos || nul >= end)
        return "";
    return s.substr(start, nul - start);
}

// cch includes the terminator: "hello" into a buffer of 4 gives "hel". Longer text is cut without
// notice to the caller.
void CopyOut(const std::string& s, LPSTR psz, int cch)
{
    if (!psz || cch <= 0)
        return;
    size_t n = s.size() < (size_t)cch - 1 ? s.size() : (size_t)cch - 1;
    memcpy(psz, s.data(), n);
    psz[n] = '\0';
}

Location DesktopHere() { return Location{Kind::Desktop, DesktopDirectory(), ""}; }

// The target is kept twice, as m_path and as the item list m_target, and SetPath and SetIDList
// renew both together. Strings are held in ANSI and written as UTF-16. Load and Save pass the
// whole file through FromBytes and Bytes.
class ShellLink : public IShellLinkA, public IPersistFile, public ObjectBase {
public:
    SHELL_IUNKNOWN()

    // ---- IShellLinkA ----
    STDMETHODIMP GetPath(LPSTR pszFile, int cch, WIN32_FIND_DATAA* pfd, DWORD) override
    {
        if (!pszFile || cch <= 0)
            return E_INVALIDARG;
        CopyOut(m_path, pszFile, cch);
        if (pfd) {
            memset(pfd, 0, sizeof(*pfd));
            HANDLE h = m_path.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA(m_path.c_str(), pfd);
            if (h != INVALID_HANDLE_VALUE)
                FindClose(h);
            else
                CopyOut(m_path.substr(m_path.find_last_of('\\') + 1), pfd->cFileName, MAX_PATH);
        }
        return m_path.empty() ? S_FALSE : S_OK;
    }
    STDMETHODIMP GetIDList(LPITEMIDLIST* ppidl) override
    {
        if (!ppidl)
            return E_INVALIDARG;
        *ppidl = nullptr;
        // A link without a list answers S_FALSE, which is no failure code, so callers must test
        // the pointer too. Otherwise they own the new list.
        if (m_target.empty())
            return S_FALSE;
        *ppidl = NewList(m_target);
        return *ppidl ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP SetIDList(LPCITEMIDLIST pidl) override
    {
        char path[MAX_PATH];
        if (!pidl)
            return E_INVALIDARG;
        m_target = SplitList(pidl);
        // A list that names no file, such as the computer, is still a valid target: m_path becomes
        // empty and the list alone carries it.
        m_path = SHGetPathFromIDListA(pidl, path) ? path : "";
        m_bDirty = true;
        return S_OK;
    }
    STDMETHODIMP GetDescription(LPSTR psz, int cch) override { return Out(m_description, psz, cch); }
    STDMETHODIMP SetDescription(LPCSTR psz) override { return In(&m_description, psz); }
    STDMETHODIMP GetWorkingDirectory(LPSTR psz, int cch) override { return Out(m_workingDir, psz, cch); }
    STDMETHODIMP SetWorkingDirectory(LPCSTR psz) override { return In(&m_workingDir, psz); }
    STDMETHODIMP GetArguments(LPSTR psz, int cch) override { return Out(m_arguments, psz, cch); }
    STDMETHODIMP SetArguments(LPCSTR psz) override { return In(&m_arguments, psz); }
    STDMETHODIMP GetHotkey(WORD* pw) override
    {
        if (!pw)
            return E_INVALIDARG;
        *pw = m_wHotkey;
        return S_OK;
    }
    STDMETHODIMP SetHotkey(WORD w) override
    {
        m_wHotkey = w;
        m_bDirty = true;
        return S_OK;
    }
    STDMETHODIMP GetShowCmd(int* pi) override
    {
        if (!pi)
            return E_INVALIDARG;
        *pi = m_nShowCmd;
        return S_OK;
    }
    STDMETHODIMP SetShowCmd(int i) override
    {
        m_nShowCmd = i;
        m_bDirty = true;
        return S_OK;
    }
    STDMETHODIMP GetIconLocation(LPSTR psz, int cch, int* piIcon) override
    {
        if (piIcon)
            *piIcon = m_nIcon;
        return Out(m_iconPath, psz, cch);
    }
    STDMETHODIMP SetIconLocation(LPCSTR psz, int iIcon) override
    {
        m_nIcon = iIcon;
        return In(&m_iconPath, psz);
    }
    STDMETHODIMP SetRelativePath(LPCSTR psz, DWORD) override { return In(&m_relativePath, psz); }
    // The target found where it was: S_OK. A target that is gone cannot be searched for here:
    // S_FALSE, the link unchanged.
    STDMETHODIMP Resolve(HWND, DWORD) override
    {
        // A target known only by its list has no path to test and counts as found.
        if (m_path.empty())
            return S_OK;
        return GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES ? S_OK : S_FALSE;
    }
    STDMETHODIMP SetPath(LPCSTR pszFile) override
    {
        if (!pszFile)
            return E_INVALIDARG;
        char full[MAX_PATH];
        if (!*pszFile || !GetFullPathNameA(pszFile, MAX_PATH, full, nullptr))
            return E_INVALIDARG;
        m_path = full;
        std::vector<ItemBytes> items;
        Location to;
        // Parsed from the desktop, so the list is absolute, as FromBytes expects when it walks
        // one. A path that cannot be parsed is kept without a list.
        if (FAILED(Parse(DesktopHere(), Utf8OfAnsi(m_path), &items, &to)))
            items.clear();
        m_target = items;
        m_bDirty = true;
        // A missing target is stored all the same; S_FALSE merely tells that it is not there now.
        return GetFileAttributesA(full) != INVALID_FILE_ATTRIBUTES ? S_OK : S_FALSE;
    }

    // ---- IPersistFile ----
    STDMETHODIMP GetClassID(CLSID* pClassID) override
    {
        if (!pClassID)
            return E_POINTER;
        *pClassID = CLSID_ShellLink;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return m_bDirty ? S_OK : S_FALSE; }
    STDMETHODIMP Load(LPCOLESTR pszFileName, DWORD) override;
    STDMETHODIMP Save(LPCOLESTR pszFileName, BOOL fRemember) override;
    STDMETHODIMP SaveCompleted(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName) override
    {
        if (!ppszFileName)
            return E_POINTER;
        *ppszFileName = NewWide(m_curFile);
        return m_curFile.empty() ? S_FALSE : S_OK;
    }

private:
    HRESULT Out(const std::string& s, LPSTR psz, int cch)
    {
        if (!psz || cch <= 0)
            return E_INVALIDARG;
        CopyOut(s, psz, cch);
        return S_OK;
    }
    // Shared by the string setters. Null is refused and leaves the old text and m_bDirty alone; an
    // empty string clears the text, and Bytes then leaves that part out.
    HRESULT In(std::string* p, LPCSTR psz)
    {
        if (!psz)
            return E_INVALIDARG;
        *p = psz;
        m_bDirty = true;
        return S_OK;
    }
    std::string Bytes() const;
    bool FromBytes(const std::string& s);

    std::string m_path, m_description, m_workingDir, m_arguments, m_iconPath, m_relativePath, m_curFile;
    std::vector<ItemBytes> m_target;
    int m_nIcon = 0;
    int m_nShowCmd = SW_SHOWNORMAL;
    WORD m_wHotkey = 0;
    bool m_bDirty = false;
};

STDMETHODIMP ShellLink::QueryInterface(REFIID riid, void** ppv)
{
    // The two interface bases lie at different addresses in the object, so each id needs the
    // pointer of its own base. IPersist is reached through IPersistFile, which derives from it.
    return Answer(riid, ppv, {{&IID_IShellLinkA, static_cast<IShellLinkA*>(this)},
                              {&IID_IPersistFile, static_cast<IPersistFile*>(this)},
                              {&IID_IPersist, static_cast<IPersistFile*>(this)}});
}

std::string ShellLink::Bytes() const
{
    DWORD dwFlags = kIsUnicode;
    if (!m_target.empty())
        dwFlags |= kHasIdList;
    if (!m_path.empty())
        dwFlags |= kHasLinkInfo;
    // This is the order in the file and must match kOrder in FromBytes; with two entries swapped,
    // one string would load as the other.
    const std::pair<DWORD, const std::string*> strings[] = {
        {kHasName, &m_description},       {kHasRelativePath, &m_relativePath}, {kHasWorkingDir, &m_workingDir},
        {kHasArguments, &m_arguments},    {kHasIconLocation, &m_iconPath},
    };
    for (const auto& s : strings)
        if (!s.second->empty())
            dwFlags |= s.first;

    std::string out;
    // Starts zeroed, so a target that is missing or has no path gives zero attributes, times and
    // size in the header.
    WIN32_FIND_DATAA data = {};
    HANDLE hFind = m_path.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA(m_path.c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);
    Put32(out, kHeaderSize);
    out.append((const char*)&CLSID_ShellLink, sizeof(GUID));
    Put32(out, dwFlags);
    Put32(out, data.dwFileAttributes);
    for (const FILETIME& ft : {data.ftCreationTime, data.ftLastAccessTime, data.ftLastWriteTime}) {
        Put32(out, ft.dwLowDateTime);
        Put32(out, ft.dwHighDateTime);
    }
    Put32(out, data.nFileSizeLow);
    Put32(out, (DWORD)m_nIcon);
    Put32(out, (DWORD)m_nShowCmd);
    Put16(out, m_wHotkey);
    Put16(out, 0);
    Put32(out, 0);
    Put32(out, 0);

    if (dwFlags & kHasIdList) {
        std::string list;
        for (const ItemBytes& item : m_target)
            list += item;
        // The terminator belongs to the list and is counted: items of 20 and 30 bytes give a size
        // of 52.
        list += std::string(2, '\0');
        Put16(out, (WORD)list.size());
        out += list;
    }
    if (dwFlags & kHasLinkInfo) {
        // The volume: drive type and serial number as the drive map has them, no label.
        DWORD dwSerial = 0;
        std::string root = m_path.substr(0, 3);
        GetVolumeInformationA(root.c_str(), nullptr, 0, &dwSerial, nullptr, nullptr, nullptr, 0);
        std::string volume;
        // The volume block is four 4-byte fields and one zero byte, 17 in all. The label starts at
        // 16, where that zero makes it empty.
        Put32(volume, 0x11);
        Put32(volume, GetDriveTypeA(root.c_str()));
        Put32(volume, dwSerial);
        Put32(volume, 0x10);
        volume += '\0';
        // Offsets count from the start of the link information. For C:\a.txt, 8 characters, dwBase
        // is 28 + 17 = 45, dwSuffix is 45 + 8 + 1 = 54, and the whole block is 55 bytes with the
        // suffix's zero.
        DWORD dwBase = kLinkInfoHeaderSize + (DWORD)volume.size();
        DWORD dwSuffix = dwBase + (DWORD)m_path.size() + 1;
        std::string info;
        Put32(info, dwSuffix + 1);
        Put32(info, kLinkInfoHeaderSize);
        Put32(info, kVolumeIdAndLocalBasePath);
        Put32(info, kLinkInfoHeaderSize);
        Put32(info, dwBase);
        Put32(info, 0);
        Put32(info, dwSuffix);
        info += volume;
        info += m_path;
        info += '\0';
        info += '\0';   // the common path suffix, empty
        out += info;
    }
    for (const auto& s : strings) {
        if (!(dwFlags & s.first))
            continue;
        std::u16string w = AnsiToWide(*s.second);
        // The count is in UTF-16 units and no terminator follows: "hi" becomes 02 00 68 00 69 00.
        Put16(out, (WORD)w.size());
        for (char16_t c : w)
            Put16(out, (WORD)c);
    }
    Put32(out, 0);   // no extra data blocks
    return out;
}

bool ShellLink::FromBytes(const std::string& s)
{
    Reader r{s};
    // Need comes before memcmp, which reads the bytes directly and would run past the end of a
    // short file.
    if (r.Get(4) != kHeaderSize || !r.Need(sizeof(GUID)) || memcmp(s.data() + 4, &CLSID_ShellLink, sizeof(GUID)) != 0)
        return false;
    r.at += sizeof(GUID);
    DWORD dwFlags = r.Get(4);
    r.Get(4);       // attributes
    r.at += 24;     // times
    r.Get(4);       // size
    int nIcon = (int)r.Get(4);
    int nShow = (int)r.Get(4);
    WORD wHotkey = (WORD)r.Get(2);
    // The last field read ends at 66, and the jump to 76 passes the ten bytes that Bytes writes as
    // zero.
    r.at = kHeaderSize;
    // Results gather in locals and reach the members only at the end, so a file refused halfway
    // leaves the link as it was.
    std::vector<ItemBytes> target;
    std::string path;
    if (dwFlags & kHasIdList) {
        WORD cb = (WORD)r.Get(2);
        if (!r.Need(cb) || cb < 2)
            return false;
        std::string list = s.substr(r.at, cb);
        r.at += cb;
        // The list must walk to its terminator inside its block.
        size_t at = 0;
        while (at + 2 <= list.size()) {
            WORD n = (WORD)((BYTE)list[at] | ((BYTE)list[at + 1] << 8));
            if (!n)
                break;
            // An item's size includes its own two bytes, so 1 is impossible, and the item must end
            // inside the block.
            if (n < 2 || at + n > list.size())
                return false;
            target.emplace_back(list.substr(at, n));
            at += n;
        }
    }
    if (dwFlags & kHasLinkInfo) {
        size_t start = r.at;
        DWORD dwSize = r.Get(4);
        if (!r.bOk || dwSize < kLinkInfoHeaderSize || start + dwSize > s.size())
            return false;
        // A copy of the block alone keeps the offsets relative to its start and stops them from
        // reaching into the rest of the file.
        std::string info = s.substr(start, dwSize);
        Reader h{info};
        h.Get(4);
        h.Get(4);
        DWORD dwInfoFlags = h.Get(4);
        h.Get(4);
        DWORD dwBase = h.Get(4);
        h.Get(4);
        DWORD dwSuffix = h.Get(4);
        // A path may be split into base and suffix, while Bytes writes it whole with an empty
        // suffix. Without the flag, path stays empty and the item list is tried further down.
        if (dwInfoFlags & kVolumeIdAndLocalBasePath)
            path = CString(info, dwBase, info.size()) + CString(info, dwSuffix, info.size());
        r.at = start + dwSize;
    }
    std::string strings[5];
    const DWORD kOrder[5] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation};
    for (int i = 0; i < 5; i++)
        if (dwFlags & kOrder[i])
            strings[i] = r.Counted((dwFlags & kIsUnicode) != 0);
    if (!r.bOk)
        return false;
    if (path.empty() && !target.empty()) {
        Location to;
        std::string all;
        for (const ItemBytes& item : target)
            all += item;
        all += std::string(2, '\0');
        // If the walk fails, the link still loads, with its list and no path.
        if (Walk(DesktopHere(), (LPCITEMIDLIST)all.data(), &to) && to.kind != Kind::Computer)
            path = to.path;
    }
    m_path = path;
    m_target = target;
    m_description = strings[0];
    m_relativePath = strings[1];
    m_workingDir = strings[2];
    m_arguments = strings[3];
    m_iconPath = strings[4];
    m_nIcon = nIcon;
    m_nShowCmd = nShow;
    m_wHotkey = wHotkey;
    return true;
}

STDMETHODIMP ShellLink::Load(LPCOLESTR pszFileName, DWORD)
{
    if (!pszFileName)
        return E_INVALIDARG;
    std::string name = WideToAnsi(pszFileName);
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    std::string bytes;
    char buf[4096];
    DWORD n = 0;
    // Reading stops at about a megabyte, so a huge file under this name does not fill the memory.
    // A read error ends the loop just as the end of the file does.
    while (ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0 && bytes.size() < (1u << 20))
        bytes.append(buf, n);
    CloseHandle(h);
    if (!FromBytes(bytes))
        return E_FAIL;
    char full[MAX_PATH];
    // Made absolute, so a later Save without a name finds the same file even if the current
    // directory has changed.
    m_curFile = GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr) ? full : name;
    m_bDirty = false;
    return S_OK;
}

STDMETHODIMP ShellLink::Save(LPCOLESTR pszFileName, BOOL fRemember)
{
    std::string name = pszFileName ? WideToAnsi(pszFileName) : m_curFile;
    if (name.empty())
        return E_INVALIDARG;
    // Made whole beside the link and put in its place: a kill leaves the old link or the new one.
    zelk::ResolvedPath p;
    if (!zelk::Resolve(name.c_str(), &p))
        return HRESULT_FROM_WIN32(GetLastError());
    // The file is replaced and not opened for writing, so the share modes of handles already open
    // on it have to be asked about separately.
    if (zelk::OpenRefusedByHandles(p, GENERIC_WRITE))
        return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    if (!zelk::SaveWholeFile(p, Bytes()))
        return HRESULT_FROM_WIN32(GetLastError());
    // A save under a given name with fRemember false is a copy: the link keeps its own file name
    // and its dirty state.
    if (fRemember || !pszFileName) {
        char full[MAX_PATH];
        m_curFile = GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr) ? full : name;
        m_bDirty = false;
    }
    return S_OK;
}

} // namespace

HRESULT CreateShellLink(REFIID riid, void** ppv)
{
    // The creation reference is dropped after QueryInterface, so on success the caller's is the
    // only one left.
    ShellLink* p = new ShellLink;
    HRESULT hr = p->QueryInterface(riid, ppv);
    p->Release();
    return hr;
}

} // namespace shell

/*
 * Gives each test a task allocator and a desktop folder, and helpers that turn paths into item
 * lists and folder contents into plain strings. Names walks an enumeration and passes each item
 * through Name to Text. Item lists come from the shell allocator, so one left unfreed can surface
 * in the counts checked at teardown.
 */
#include "shell_fixture.h"

#include <sstream>

void ShellTest::SetUp()
{
    host::SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    ASSERT_EQ(S_OK, SHGetMalloc(&m_pMalloc));
    ASSERT_EQ(S_OK, SHGetDesktopFolder(&m_pDesktop));
}

void ShellTest::TearDown()
{
    if (m_pDesktop)
        m_pDesktop->Release();
    if (m_pMalloc)
        m_pMalloc->Release();
    // Counted only after the fixture has given up its own two references.
    host::ShellCounts counts = host::ShellObjectCounts();
    EXPECT_EQ(0, counts.nObjects) << "shell objects still held";
    EXPECT_EQ(0, counts.nAllocatorRefs) << "allocator references still held";
    EXPECT_EQ(0, counts.nBlocks) << "allocator blocks not freed";
    host::SetFailureHandler(nullptr);
}

void ShellTest::MakeFile(const char* pszPath, const char* pszText)
{
    HANDLE h = CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << pszPath;
    DWORD dw = 0;
    WriteFile(h, pszText, (DWORD)strlen(pszText), &dw, nullptr);
    CloseHandle(h);
}

void ShellTest::MakeTree()
{
    // Parents precede children, since CreateDirectoryA creates just the last path component.
    for (const char* dir : {"C:\\tree", "C:\\tree\\Zeta", "C:\\tree\\Beta", "C:\\tree\\Zeta\\Inner", "C:\\tree\\.cache"})
        ASSERT_TRUE(CreateDirectoryA(dir, nullptr)) << dir;
    for (const char* file : {"C:\\tree\\alpha.txt", "C:\\tree\\Gamma.DOC", "C:\\tree\\.secret"})
        MakeFile(file);
}

LPITEMIDLIST ShellTest::Parse(const char* pszPath)
{
    std::u16string wide;
    // The unsigned char cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char* p = pszPath; *p; p++)
        wide += (char16_t)(unsigned char)*p;
    LPITEMIDLIST pidl = nullptr;
    HRESULT hr = m_pDesktop->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &pidl, nullptr);
    EXPECT_EQ(S_OK, hr) << "parsing " << pszPath;
    return pidl;
}

std::string ShellTest::Text(LPCITEMIDLIST pidl, STRRET& sr)
{
    switch (sr.uType) {
    case STRRET_CSTR:
        return sr.cStr;
    case STRRET_OFFSET:
        // The offset is in bytes from the start of the list, so pidl must be the one given to
        // GetDisplayNameOf.
        return (const char*)pidl + sr.uOffset;
    case STRRET_WSTR: {
        char buf[MAX_PATH * 2];
        WideCharToMultiByte(CP_ACP, 0, sr.pOleStr, -1, buf, sizeof(buf), nullptr, nullptr);
        CoTaskMemFree(sr.pOleStr);
        return buf;
    }
    }
    ADD_FAILURE() << "STRRET of unknown kind " << sr.uType;
    return "";
}

std::string ShellTest::Name(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD uFlags)
{
    STRRET sr;
    HRESULT hr = pFolder->GetDisplayNameOf(pidl, uFlags, &sr);
    // A failure comes back as text, so the caller's comparison decides whether it was expected.
    if (FAILED(hr))
        return "<failed>";
    return Text(pidl, sr);
}

std::vector<std::string> ShellTest::Names(IShellFolder* pFolder, DWORD grfFlags)
{
    std::vector<std::string> names;
    IEnumIDList* pEnum = nullptr;
    // S_FALSE, a success code that may come without an enumerator, is also rejected here.
    if (pFolder->EnumObjects(nullptr, grfFlags, &pEnum) != S_OK) {
        ADD_FAILURE() << "EnumObjects failed";
        return names;
    }
    LPITEMIDLIST pidl;
    ULONG n;
    while (pEnum->Next(1, &pidl, &n) == S_OK) {
        names.push_back(Name(pFolder, pidl, SHGDN_INFOLDER | SHGDN_FORPARSING));
        // Each list returned by Next belongs to the caller.
        m_pMalloc->Free(pidl);
    }
    pEnum->Release();
    return names;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    // Extraction skips runs of whitespace, so "a  b" gives two words and blank text none.
    while (in >> w)
        words.push_back(w);
    return words;
}

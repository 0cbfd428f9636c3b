// shell_fixture.h - a fresh machine per test, with a small tree on C:, and a check at the end
// that every shell object was released exactly once and the allocator has nothing left.
#pragma once
#include <shlobj.h>

#include <gtest/gtest.h>
#include <host.h>

#include <string>
#include <vector>

class ShellTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // C:\tree: folders "Beta", "Zeta", "Zeta\Inner", files "alpha.txt", "Gamma.DOC", and the
    // hidden ".secret" (file) and ".cache" (folder).
    void MakeTree();
    static void MakeFile(const char* pszPath, const char* pszText = "x");

    // An absolute list from the desktop's parsing; fails the test when it does not parse.
    LPITEMIDLIST Parse(const char* pszPath);
    // The text of a STRRET in whichever form it came; frees a wide one.
    static std::string Text(LPCITEMIDLIST pidl, STRRET& sr);
    std::string Name(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD uFlags);
    // The in-folder names an enumeration gives, in its order.
    std::vector<std::string> Names(IShellFolder* pFolder, DWORD grfFlags);

    host::TemporaryRoot m_root;
    IMalloc* m_pMalloc = nullptr;
    IShellFolder* m_pDesktop = nullptr;
};

std::vector<std::string> Split(const std::string& text);   // at blanks

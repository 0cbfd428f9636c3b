// Copying right-to-left text to the clipboard as Unicode, and failed copies that keep what the
// clipboard held.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <stdio.h>
#include <string>
#include "ccutils.h"
#include "../../support/window.h"

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    // The clipboard's Unicode text, or "(none)".
    static std::u16string Text()
    {
        if (!OpenClipboard(NULL))
            return u"(not opened)";
        std::u16string s = u"(none)";
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            s = (const char16_t*)GlobalLock(h);
            GlobalUnlock(h);
        }
        CloseClipboard();
        return s;
    }

    TestWindow m_wnd;
};

} // namespace

TEST_F(ClipboardTest, CopiesCodePage1256AsUnicodeText)
{
    // Peh, tcheh, jeh and gaf (the Persian letters), alef and lam, and ASCII.
    EXPECT_TRUE(CopyTextToClipboard(&m_wnd, "\x81\x8D\x8E\x90 \xC7\xE1 a1"));
    EXPECT_EQ(u"\u067E\u0686\u0698\u06AF \u0627\u0644 a1", Text());
    EXPECT_EQ(m_wnd.GetSafeHwnd(), GetClipboardOwner());
    EXPECT_EQ(NULL, GetOpenClipboardWindow()) << "closed again";

    EXPECT_TRUE(CopyTextToClipboard(&m_wnd, ""));
    EXPECT_EQ(u"", Text());
}

TEST_F(ClipboardTest, FailedCopyKeepsTheOldText)
{
    ASSERT_TRUE(CopyTextToClipboard(&m_wnd, "old"));

    EXPECT_FALSE(CopyTextToClipboard(&m_wnd, NULL));
    EXPECT_EQ(u"old", Text());

    // Another window holds the clipboard open.
    TestWindow other;
    ASSERT_TRUE(other.OpenClipboard());
    EXPECT_FALSE(CopyTextToClipboard(&m_wnd, "new"));
    EXPECT_EQ(other.GetSafeHwnd(), GetOpenClipboardWindow());
    CloseClipboard();
    EXPECT_EQ(u"old", Text());
}

TEST_F(ClipboardTest, CopyThatCannotGetItsMemoryKeepsTheOldText)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    ASSERT_TRUE(CopyTextToClipboard(&m_wnd, "old"));
    // A 64 MB text whose 128 MB wide block does not fit under an address space limit that
    // leaves 64 MB free.
    std::string strBig(64 << 20, 'a');
    long nPages = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(1, fscanf(f, "%ld", &nPages));
    fclose(f);
    rlimit old;
    ASSERT_EQ(0, getrlimit(RLIMIT_AS, &old));
    rlimit limit = old;
    limit.rlim_cur = (rlim_t)nPages * getpagesize() + (64 << 20);
    ASSERT_EQ(0, setrlimit(RLIMIT_AS, &limit));
    bool bCopied = CopyTextToClipboard(&m_wnd, strBig.c_str());
    setrlimit(RLIMIT_AS, &old);
    EXPECT_FALSE(bCopied);
    EXPECT_EQ(u"old", Text());
    EXPECT_EQ(NULL, GetOpenClipboardWindow()) << "closed again";
#endif
}

// Text pasted from the clipboard into library text (edit fields' encodings 0 and 1), after a copy
// of code page 1256 text.
#include "convtest.h"
#include "ccutils.h"
#include "../../support/window.h"
#include <afxwin.h>
#include <algorithm>

namespace {

class PasteTest : public ::testing::Test {
protected:
    // The pasted text, or "(failed)".
    std::string Paste(int nMax, int nMode, BOOL bRaw)
    {
        char* pszResult = NULL;
        if (!PasteTextFromClipboard(&m_wnd, &pszResult, nMax, nMode, bRaw))
            return "(failed)";
        std::string s = pszResult;
        delete[] pszResult;
        return s;
    }

    TestWindow m_wnd;
};

// Peh, tcheh, jeh and gaf, "salaam", a word with a zero-width non-joiner and one with a
// tanween mark, a line break and digits.
const char kPersian[] =
    "\x81\x8D\x8E\x90 \xD3\xE1\xC7\xE3 \xE3\xED\x9D\xD1\xE6\xE3 \xC7\xD3\xC7\xD3\xC7\xF0\r\n123";

// Encoding 0 has no marks: the library text's codes below 24 go, except the line break.
bool IsDropped0(char c) { return (BYTE)c < 24 && c != '\r' && c != '\n'; }
// Encoding 1 drops the display's mark glyphs.
bool IsDropped1(char c) { return (BYTE)c >= 190 && (BYTE)c <= 222; }

std::string Without(std::string s, bool (*pfnDropped)(char))
{
    s.erase(std::remove_if(s.begin(), s.end(), pfnDropped), s.end());
    return s;
}

} // namespace

TEST_F(PasteTest, CopiedTextComesBackAsLibraryText)
{
    ASSERT_TRUE(CopyTextToClipboard(&m_wnd, kPersian));
    std::string text = Conv(kPersian, 1);
    EXPECT_EQ(text, Paste(20000, 0, TRUE));
    EXPECT_EQ(kPersian, Conv(Paste(20000, 0, TRUE), 38)) << "and back to the code page";
    ASSERT_NE(text, Without(text, IsDropped0)) << "the text has no mark";
    EXPECT_EQ(Without(text, IsDropped0), Paste(100, 0, FALSE));

    // Encoding 1 takes the glyphs of the display.
    std::string shown = Show(text);
    ASSERT_NE(shown, Without(shown, IsDropped1)) << "the text shows no mark";
    EXPECT_EQ(shown, Paste(20000, 1, TRUE));
    EXPECT_EQ(Without(shown, IsDropped1), Paste(20000, 1, FALSE));

    // At most the maximum length; other modes drop every byte.
    EXPECT_EQ(text.substr(0, 3), Paste(3, 0, FALSE));
    EXPECT_EQ("", Paste(0, 0, FALSE));
    EXPECT_EQ("", Paste(100, 2, FALSE));
    EXPECT_EQ(NULL, GetOpenClipboardWindow()) << "closed again";

    // A long text comes back whole through both conversions.
    std::string strLong;
    for (int i = 0; i < 500; i++)
        strLong += kPersian;
    ASSERT_TRUE(CopyTextToClipboard(&m_wnd, strLong.c_str()));
    EXPECT_EQ(Show(Conv(strLong, 1)), Paste(100000, 1, TRUE));
}

TEST_F(PasteTest, ControlCharactersAreDroppedUnlessRaw)
{
    const std::string strCopied = "a\x01" "b\r\n\x17" "c\x18\t";
    ASSERT_TRUE(CopyTextToClipboard(&m_wnd, strCopied.c_str()));
    std::string text = Conv(strCopied, 1);
    ASSERT_EQ(strCopied, text) << "ASCII and control characters pass code 1 unchanged";
    EXPECT_EQ("ab\r\nc\x18", Paste(100, 0, FALSE));
    EXPECT_EQ(strCopied, Paste(100, 0, TRUE));
}

TEST_F(PasteTest, NothingToPaste)
{
    ASSERT_TRUE(OpenClipboard(NULL));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ("(failed)", Paste(100, 0, FALSE));

    // The clipboard held open by another window.
    ASSERT_TRUE(CopyTextToClipboard(&m_wnd, "abc"));
    {
        TestWindow other;
        ASSERT_TRUE(other.OpenClipboard());
        EXPECT_EQ("(failed)", Paste(100, 0, FALSE));
        CloseClipboard();
    }
    EXPECT_EQ("abc", Paste(100, 0, FALSE));
}

// Files in every format the editor offers, with every flag: what is saved comes back, or the
// editor says beforehand what the format cannot hold.
#include "edtest.h"
#include "../../support/persian.h"

#include <unistd.h>

#include <iterator>
#include <map>
#include <set>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace formats_test {

namespace {

class FormatsTest : public EditorTest {};

const int kFormats[] = {4097, 4098, 4099, 4100, 4101, 4102, 4103, 4104, 4105, 4108, 4109};

// Lines in reading order as a code page 1256 file loads, ending as the end-line mark says.
std::string Lines(const std::vector<std::string>& utf8, BOOL bMark)
{
    std::string s;
    for (const std::string& line : utf8)
        s += (s.empty() ? "" : bMark ? "\xB1\r\n" : "\r\n") + persian::Text(line.c_str());
    return s;
}

// Persian words, Latin words and figures on several lines, which every format holds.
std::vector<std::string> WordsText()
{
    return {"نسخه Zelk Setup از سایت", "سال 1385 بود", "کتاب Persian Grammar را در 1998 خواندم",
            "The installer 2024"};
}

// Figures with their signs and every bracket kind besides (the mixed lines of the support
// code), which some formats' converters change.
std::vector<std::string> MixedText()
{
    return std::vector<std::string>(std::begin(persian::kMixedLines), std::end(persian::kMixedLines));
}

TEST_F(FormatsTest, EveryFormatWithEveryFlagGivesTheTextBackOrSaysWhatItCannotHold)
{
    // The formats whose converters keep figures' signs and brackets as they are.
    const std::set<int> keepsAll = {4097, 4098, 4100, 4101, 4102, 4103, 4104, 4108};
    std::string strPath = Path("mixed.doc");
    // The sizes that matter: nothing, one letter, a few lines, more than 64 KB.
    enum { kEmpty, kOne, kWords, kLarge, kMixed };
    auto Make = [&](int nKind, BOOL bMark) {
        std::vector<std::string> lines;
        if (nKind == kOne)
            lines = {"ب"};
        else if (nKind == kWords || nKind == kMixed)
            lines = nKind == kWords ? WordsText() : MixedText();
        else if (nKind == kLarge)
            for (int i = 0; i < 1000; i++)
                for (const std::string& line : WordsText())
                    lines.push_back(line);
        return Lines(lines, bMark);
    };
    ASSERT_GT(Make(kLarge, FALSE).size(), 65536u);
    for (int nKind : {kEmpty, kOne, kWords, kLarge, kMixed})
        for (int nFormat : kFormats)
            for (BOOL bLtr : {FALSE, TRUE})
                for (BOOL bReverse : {FALSE, TRUE})
                    for (BOOL bMark : {FALSE, TRUE}) {
                        SCOPED_TRACE(testing::Message() << "text " << nKind << " format "
                                     << nFormat << " ltr " << bLtr << " reverse " << bReverse
                                     << " mark " << bMark);
                        int nSave = CCEdConvertCode(nFormat, FALSE), nLoad = CCEdConvertCode(nFormat, TRUE);
                        std::string s = Make(nKind, bMark);
                        if (!s.empty())
                            ASSERT_TRUE(CCEdSwapRunOrder(&s[0], (int)s.size(), bLtr));
                        TestEditor t(bLtr, TRUE);
                        t->SetEndLineChar(bMark);
                        t.SetText(s);
                        int nUnkept = t->FindUnkeptText(nSave, nLoad, bReverse);
                        EXPECT_EQ(s, Text(*t)) << "the trial leaves the text";
                        ASSERT_TRUE(t->SaveFile(strPath.c_str(), nSave, bReverse));
                        TestEditor u(bLtr, TRUE);
                        u->SetEndLineChar(bMark);
                        ASSERT_TRUE(u->LoadFile(strPath.c_str(), nLoad, bReverse));
                        bool bSame = Text(*u) == s;
                        if (nKind != kMixed || keepsAll.count(nFormat))
                            EXPECT_TRUE(bSame);
                        EXPECT_EQ(bSame, nUnkept == -1) << "the trial says what the save will do";
                        if (!bSame) {
                            std::string r = Text(*u);
                            int nAt = 0;
                            while (nAt < (int)r.size() && nAt < (int)s.size() && r[nAt] == s[nAt])
                                nAt++;
                            EXPECT_EQ(nAt, nUnkept);
                        }
                    }
}

// Line by line, what each format cannot hold of the mixed lines (their numbers in the support
// code's list), in both directions, with and without reversed lines and the end-line mark:
// every other line comes back byte for byte. 4099 cannot hold a bracket with a Latin word on one
// side only, the side its reader does not look at ("{Zelk}" between Persian words); 4109 the same
// with a figure; 4105 has no guillemets.
TEST_F(FormatsTest, EachFormatKeepsEveryMixedLineButThoseItIsKnownToLose)
{
    const std::map<int, std::set<size_t>> lost = {
        {4099, {5, 9, 10, 11, 13}},
        {4105, {4}},
        {4109, {6}},
    };
    std::string strPath = Path("line.doc");
    for (int nFormat : kFormats)
        for (BOOL bLtr : {FALSE, TRUE})
            for (BOOL bReverse : {FALSE, TRUE})
                for (BOOL bMark : {FALSE, TRUE})
                    for (size_t i = 0; i < std::size(persian::kMixedLines); i++) {
                        SCOPED_TRACE(testing::Message() << "format " << nFormat << " ltr " << bLtr << " reverse "
                                                        << bReverse << " mark " << bMark << ": "
                                                        << persian::kMixedLines[i]);
                        std::string s = Lines({persian::kMixedLines[i]}, bMark);
                        ASSERT_TRUE(CCEdSwapRunOrder(&s[0], (int)s.size(), bLtr));
                        TestEditor t(bLtr, TRUE);
                        t->SetEndLineChar(bMark);
                        t.SetText(s);
                        ASSERT_TRUE(t->SaveFile(strPath.c_str(), CCEdConvertCode(nFormat, FALSE), bReverse));
                        TestEditor u(bLtr, TRUE);
                        u->SetEndLineChar(bMark);
                        ASSERT_TRUE(u->LoadFile(strPath.c_str(), CCEdConvertCode(nFormat, TRUE), bReverse));
                        auto it = lost.find(nFormat);
                        bool bKnownLost = it != lost.end() && it->second.count(i);
                        EXPECT_EQ(!bKnownLost, Text(*u) == s);
                    }
}

TEST_F(FormatsTest, AFailedLoadSaysSoAndKeepsTheText)
{
    // A file that is not in the MLS format: the converter answers with a message as the text.
    WriteFile(Path("plain.txt"), "just some text\r\n");
    TestEditor t(FALSE, TRUE);
    t.SetText("\xA0\xA1 kept");
    for (BOOL bReverse : {FALSE, TRUE}) {
        EXPECT_FALSE(t->LoadFile(Path("plain.txt").c_str(), CCEdConvertCode(4108, TRUE), bReverse));
        EXPECT_EQ("\xA0\xA1 kept", Text(*t));
    }
    // An MLS file saved with reversed lines keeps its header in front.
    ASSERT_TRUE(t->SaveFile(Path("mls.doc").c_str(), CCEdConvertCode(4108, FALSE), TRUE));
    EXPECT_EQ(0u, ReadFile(Path("mls.doc")).find("MLS 2.00"));
    // The temporary files of the trials and loads are all given back.
    EXPECT_EQ(-1, t->FindUnkeptText(CCEdConvertCode(4108, FALSE), CCEdConvertCode(4108, TRUE), TRUE));
    EXPECT_EQ(0, pTemps->GetCount());
}

// A file longer than the editor can hold, past 2 GB (where a 32-bit length turns negative) or
// just past 4 GB (where it wraps to a few bytes), is refused in every format with
// ERROR_FILE_TOO_LARGE before it is read or converted (the sparse files would take minutes),
// and the editor keeps its text.
TEST_F(FormatsTest, AFileLongerThanTheEditorHoldsIsRefusedInEveryFormat)
{
    const std::string host = root.Path() + "/c/huge.doc";
    TestEditor t(FALSE, TRUE);
    t.SetText("\xA0\xA1 kept");
    WriteFile(Path("huge.doc"), "");
    for (off_t cb : {(off_t)3 << 30, ((off_t)4 << 30) + 100}) {
        ASSERT_EQ(0, truncate(host.c_str(), cb));
        for (int nFormat : kFormats)
            for (BOOL bReverse : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << cb << " bytes, format " << nFormat << ", reverse " << bReverse);
                SetLastError(0);
                EXPECT_FALSE(t->LoadFile(Path("huge.doc").c_str(), CCEdConvertCode(nFormat, TRUE), bReverse));
                EXPECT_EQ((DWORD)ERROR_FILE_TOO_LARGE, GetLastError());
                EXPECT_EQ("\xA0\xA1 kept", Text(*t));
            }
    }
    EXPECT_EQ(0, pTemps->GetCount());
    unlink(host.c_str());
}

} // namespace

} // namespace formats_test

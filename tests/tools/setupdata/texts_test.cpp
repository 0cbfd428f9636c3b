// The installer's texts as the program keeps them: the generated tables and the licence files
// convert back to the Unicode they were written in, keep the engine table's lines, and draw with
// glyphs that the generated fonts have.
#include "setupfiles.h"

#include "setuptxt.h"
#include "skintext.h"
#include "texts.h"
#include "unitext.h"

#include "ccviwpar.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace setupdata;

namespace {

std::string Shown(const char* pszProgram, int nLang)
{
    // The program adds right-to-left texts to a view reversed.
    return nLang == kEnglish ? std::string(pszProgram) : Reversed(pszProgram);
}

std::u32string Source(const char* pszUtf8)
{
    return Canonical(FromUtf8(pszUtf8));
}

class SetupTextsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadTestChart()); }
};

TEST_F(SetupTextsTest, LanguageTextsComeBackAsWritten)
{
    const RtlFaces& faces = Faces();
    for (int nLang = 0; nLang < kLanguages; ++nLang)
        for (int i = 0; i < SetupTexts::TextCount; ++i) {
            SCOPED_TRACE(testing::Message() << "language " << nLang << ", " << g_apszSetupTextNames[i]);
            const char* pszKept = SetupTexts::Text(nLang, i);
            if (nLang == kEnglish) {
                EXPECT_STREQ(g_apszSetupTexts[nLang][i], pszKept);
                continue;
            }
            std::string shown = Shown(pszKept, nLang);
            EXPECT_EQ(ToUtf8(Source(g_apszSetupTexts[nLang][i])), ToUtf8(FromGlyphs(shown)));
            // The message box writes them with the menu face.
            EXPECT_EQ("", faces.Missing(94, shown));
        }
    // The English texts the checks and the setup-type view rely on, letter for letter.
    EXPECT_STREQ("Do you want to exit setup?", SetupTexts::Text(2, SetupTexts::ExitQuestion));
    EXPECT_STREQ("Screen area must be at least \r\n 800*600 pixels",
                 SetupTexts::Text(2, SetupTexts::ScreenSize));
    EXPECT_EQ(0, strncmp("\\G\\002", SetupTexts::Text(2, SetupTexts::CdNeeded), 6));
}

TEST_F(SetupTextsTest, EngineMessagesKeepTheirLinesAndComeBack)
{
    const std::vector<MessageText>& source = EngineMessages();
    ASSERT_EQ(source.size(), size_t(SetupTexts::MessageCount));
    EXPECT_STREQ("IDS_ERROR_0", SetupTexts::aMessages[0].Key());
    EXPECT_STREQ("IDS_CHECK_SETUP_SOURCE", SetupTexts::aMessages[SetupTexts::MessageCount - 1].Key());
    const RtlFaces& faces = Faces();
    for (int m = 0; m < SetupTexts::MessageCount; ++m) {
        const SetupTexts::Message& kept = SetupTexts::aMessages[m];
        SCOPED_TRACE(kept.Key());
        EXPECT_STREQ(source[m].pszKey, kept.Key());
        EXPECT_LE(strlen(kept.Key()), 22u);
        for (int nLang = 0; nLang < kLanguages; ++nLang) {
            SCOPED_TRACE(testing::Message() << "language " << nLang);
            const std::vector<MessageLine>& lines = source[m].aLines[nLang];
            ASSERT_EQ(int(lines.size()), kept.anLines[nLang]);
            for (size_t i = 0; i < lines.size(); ++i) {
                const SetupTexts::MessageLine& k = kept.Lines(nLang)[i];
                EXPECT_EQ(lines[i].chKind, k.chKind) << "line " << i;
                EXPECT_EQ(lines[i].nArg, k.nArg) << "line " << i;
                EXPECT_STREQ(lines[i].pszAfter, k.After()) << "line " << i;
                if (k.chKind == 'E' || nLang == kEnglish) {
                    EXPECT_STREQ(lines[i].pszBefore, k.Before()) << "line " << i;
                    continue;
                }
                std::string shown = Shown(k.Before(), nLang);
                EXPECT_EQ(ToUtf8(Source(lines[i].pszBefore)), ToUtf8(FromGlyphs(shown))) << "line " << i;
                EXPECT_EQ("", faces.Missing(94, shown)) << "line " << i;
            }
        }
    }
}

// Lines of the engine table that differ by language, as the installer must show them.
TEST_F(SetupTextsTest, EngineLinePatterns)
{
    struct Case {
        const char* pszKey;
        int nLang;
        const char* pszPattern;   // T a text, A1-A3 an argument line, E a fixed left-to-right line
    };
    const Case cases[] = {
        {"IDS_ERROR_35", 0, "A1 T"},
        {"IDS_ERROR_35", 1, "A1 T"},
        {"IDS_ERROR_35", 2, "E A1 E"},
        {"IDS_ERROR_48", 0, "T A1 E A2"},
        {"IDS_ERROR_64", 0, "T A1 T A2 T A3 T"},
        {"IDS_ERROR_64", 1, "T T A1 T A2 T A3 T"},
        {"IDS_ERROR_52", 0, "T A1 T A2 T T A3 T"},
        {"IDS_ERROR_77", 1, "T A1 T E T"},
        {"IDS_ERROR_20", 2, "A1"},
        {"IDS_ERROR_59", 2, "E A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszKey << " language " << c.nLang);
        const SetupTexts::Message* pFound = nullptr;
        for (const SetupTexts::Message& m : SetupTexts::aMessages)
            if (strcmp(m.Key(), c.pszKey) == 0)
                pFound = &m;
        ASSERT_NE(nullptr, pFound);
        std::string pattern;
        for (int i = 0; i < pFound->anLines[c.nLang]; ++i) {
            const SetupTexts::MessageLine& l = pFound->Lines(c.nLang)[i];
            pattern += i ? " " : "";
            pattern += l.nArg ? "A" + std::to_string(l.nArg) : std::string(1, l.chKind);
        }
        EXPECT_EQ(c.pszPattern, pattern);
    }
    // "Volume: " stays before the volume in language 0 only; " KB" follows the sizes.
    const SetupTexts::Message& m35 = SetupTexts::aMessages[31];
    ASSERT_STREQ("IDS_ERROR_35", m35.Key());
    EXPECT_STREQ("Volume: ", m35.Lines(0)[0].Before());
    EXPECT_STREQ("", m35.Lines(1)[0].Before());
}

TEST_F(SetupTextsTest, LicencesReadBackThroughTheParagraphSource)
{
    const RtlFaces& faces = Faces();
    for (int nLang = 0; nLang < kLanguages; ++nLang) {
        SCOPED_TRACE(testing::Message() << "language " << nLang);
        const std::vector<const char*>& source = LicenceParagraphs(nLang);
        EXPECT_GE(source.size(), 30u);
        EXPECT_LE(source.size(), 60u);
        CCViewParag file(WinPath(DataFile(nLang == 0 ? 312 : nLang == 1 ? 317 : 325)).c_str());
        ASSERT_EQ(int(source.size()), file.GetParagCount());
        for (int i = 0; i < file.GetParagCount(); ++i) {
            SCOPED_TRACE(testing::Message() << "paragraph " << i);
            std::string text = file.GetParagraph(i);
            ASSERT_FALSE(text.empty());
            if (nLang == kEnglish) {
                EXPECT_EQ(std::string("\\G\\002") + source[i], text);
                EXPECT_EQ("", faces.Missing(1, text.substr(6), kEnglish));
                continue;
            }
            // Reading order, as the view lays it out from the right edge.
            EXPECT_EQ(ToUtf8(Source(source[i])), ToUtf8(FromGlyphs(text)));
            EXPECT_EQ("", faces.Missing(10, text));
        }
    }
}

// Every word drawn into the skins has glyphs in the faces that draw it: the right-to-left
// text face (Latin-1 in the English one), and the language names in their own languages.
TEST_F(SetupTextsTest, SkinWordsHaveGlyphs)
{
    const RtlFaces& faces = Faces();
    for (int id = 0; id < TxCount; ++id)
        for (int nLang = 0; nLang < kLanguages; ++nLang) {
            const char* psz = SkinWords(SkinText(id), nLang);
            SCOPED_TRACE(testing::Message() << "word " << id << ", language " << nLang << ": " << psz);
            ASSERT_NE('\0', *psz);
            if (nLang == kEnglish) {
                std::string latin;
                for (char32_t u : FromUtf8(psz)) {
                    ASSERT_LT(u, 256u);
                    latin += char(u);
                }
                EXPECT_EQ("", faces.Missing(13, latin, kEnglish));
                continue;
            }
            std::string glyphs, error;
            ASSERT_TRUE(ToGlyphs(psz, nLang, &glyphs, &error)) << error;
            EXPECT_EQ("", faces.Missing(0, glyphs));
        }
}

} // namespace

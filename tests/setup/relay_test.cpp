// One engine message: its paragraphs by language, the buttons the engine's type gives, and the
// answer handed back.
#include "setup_test.h"

#include <memory>
#include <vector>

#include "setupdlg.h"
#include "setuptxt.h"

namespace {

// Replaces the message display with a recorder: ShowMessage keeps what it was given and returns
// nAnswer at once, so a test picks the answer beforehand and reads the paragraphs, button set and
// append flag afterwards.
class AnsweringDlg : public CSetupDlg {
public:
    int ShowMessage(const CStringArray& lines, int nSet, BOOL bAppend) override
    {
        // The parameters hide the members of the same names, hence this->. Clearing first keeps a
        // second call from adding to the paragraphs of the first.
        this->lines.clear();
        for (INT_PTR i = 0; i < lines.GetSize(); i++)
            this->lines.push_back((LPCSTR)lines[i]);
        this->nSet = nSet;
        this->bAppend = bAppend;
        return nAnswer;
    }
    std::vector<std::string> lines;
    // Not a set that any test here expects, so a relay that never reaches ShowMessage fails the
    // comparison.
    int nSet = -2;
    BOOL bAppend = FALSE;
    int nAnswer = -1;
};

// Reverses byte by byte, which suits text of one byte per character; a multi-byte character would
// be broken up.
std::string Reversed(const char* psz)
{
    std::string s(psz);
    return std::string(s.rbegin(), s.rend());
}

// An exact, case-sensitive search that falls back to the last entry, so a mistyped key yields that
// message's text instead of an error.
const SetupTexts::Message& MessageOf(const char* pszKey)
{
    for (const SetupTexts::Message& m : SetupTexts::aMessages)
        if (std::string(m.Key()) == pszKey)
            return m;
    return SetupTexts::aMessages[SetupTexts::MessageCount - 1];
}

class EngineMessage : public SetupTest {
protected:
    // chLang is the digit character, not a number. The arguments go straight to
    // BuildEngineMessage, so a caller passes paths with their backslashes already doubled.
    std::vector<std::string> Lines(char chLang, const char* pszKey, const char* a1 = "",
                                   const char* a2 = "", const char* a3 = "")
    {
        host::SetCommandLine("\"C:\\Setup\\Setup.exe\"\"2\"\"6\"");
        AnsweringDlg dlg;
        CStringArray lines;
        dlg.BuildEngineMessage(chLang, pszKey, a1, a2, a3, &lines);
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < lines.GetSize(); i++)
            out.push_back((LPCSTR)lines[i]);
        return out;
    }
    // Runs the relay for a command line and answers with nAnswer.
    AnsweringDlg* Relay(const std::string& line, int nAnswer)
    {
        host::SetCommandLine(line);
        // The fixture owns the dialog, so a pointer returned by an earlier call dangles after this
        // line.
        m_pDlg.reset(new AnsweringDlg);
        // Must be set before ShowEngineMessage, because the override returns it during that call.
        m_pDlg->nAnswer = nAnswer;
        m_pDlg->FillMessageKeys();
        m_pDlg->ShowEngineMessage();
        return m_pDlg.get();
    }
    std::unique_ptr<AnsweringDlg> m_pDlg;
};

} // namespace

TEST(EngineButtons, EngineTypesGiveButtonSets)
{
    // Pairs of engine type and expected set. Type 7 shares set 3 with type 0, and values outside 0
    // to 7 give set 2. 260 would become 4 if cut to a byte and then wrongly give set 1.
    const int anSets[][2] = {{0, 3}, {1, 2}, {2, 5}, {3, 0}, {4, 1}, {5, 6}, {6, 7}, {7, 3},
                             {8, 2}, {100, 2}, {260, 2}, {-1, 2}};
    for (const auto& c : anSets)
        EXPECT_EQ(c[1], CSetupDlg::MapEngineButtons(c[0])) << c[0];
}

TEST_F(EngineMessage, KeysAreMatchedWholeWithCaseAndTheLastIsTheFallback)
{
    // The doubled backslashes put the mark in the string as literal characters, not as an octal
    // escape, so digits can follow it directly.
    const std::string kCancel = "\\G\\002Are you sure you want to cancel installation?";
    const std::string kFallback = "\\G\\002Please insert the cd labeled 'Zelk Al-Pirod' in drive.";
    EXPECT_EQ(std::vector<std::string>{kCancel}, Lines('2', "IDS_CANCEL"));
    // IDS_ERROR_3 is the beginning of IDS_ERROR_30, so a prefix match would be caught here.
    for (const char* psz : {"IDS_ERROR_3", "ids_cancel", "IDS_CANCEL ", "", "IDS_CHECK_SETUP_SOURCE"})
        EXPECT_EQ(std::vector<std::string>{kFallback}, Lines('2', psz)) << psz;
}

TEST_F(EngineMessage, EnglishLinesJoinArgumentsAndFixedPieces)
{
    EXPECT_EQ((std::vector<std::string>{"\\G\\002C:\\\\ aSetup completed successfully."}),
              Lines('2', "IDS_ERROR_20", "C:\\\\ a"));
    EXPECT_EQ((std::vector<std::string>{
                  "\\G\\002Could not increase the available registry space.",
                  "\\G\\002512 KB of free registry space is required for the installation of this application."}),
              Lines('2', "IDS_ERROR_59", "512"));
    // An absent argument is an empty English paragraph.
    EXPECT_EQ((std::vector<std::string>{"\\G\\002Error:", "\\G\\002"}), Lines('2', "IDS_ERROR_1"));
}

TEST_F(EngineMessage, RightToLeftLinesAreReversedAndArgumentsReadLeftToRight)
{
    for (char chLang : {'0', '1'}) {
        SCOPED_TRACE(chLang);
        // The digit becomes the table index: '1' - '0' is 1. The expected text comes from the
        // table itself, so only the reversal is checked, not the wording.
        const SetupTexts::MessageLine* pLines = MessageOf("IDS_ERROR_30").Lines(chLang - '0');
        std::vector<std::string> lines = Lines(chLang, "IDS_ERROR_30", "C:\\\\ a");
        ASSERT_EQ(3u, lines.size());
        EXPECT_EQ(Reversed(pLines[0].Before()), lines[0]);
        EXPECT_EQ("\\G\\002C:\\\\ a", lines[1]);
        EXPECT_EQ(Reversed(pLines[2].Before()), lines[2]);
    }
    // Language 0 names the volume; language 1 gives the name alone.
    EXPECT_EQ("\\G\\002Volume: D:", Lines('0', "IDS_ERROR_35", "D:")[0]);
    EXPECT_EQ("\\G\\002D:", Lines('1', "IDS_ERROR_35", "D:")[0]);
    // The one fixed piece kept in Latin letters follows the English mark unreversed.
    std::vector<std::string> lines = Lines('0', "IDS_ERROR_48", "f", "5");
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("\\G\\002GetLastError:", lines[2]);
    EXPECT_EQ("\\G\\0025", lines[3]);
}

TEST_F(EngineMessage, TheAnswerIsHandedBackForEveryButton)
{
    // Answers 1 to 7, 10 and 11 are stored as text; the others store no answer, yet the status
    // still becomes 1.
    const struct {
        int nAnswer;
        const char* pszStored;
    } cases[] = {{1, "SZ 1"}, {2, "SZ 2"}, {3, "SZ 3"}, {4, "SZ 4"}, {5, "SZ 5"}, {6, "SZ 6"},
                 {7, "SZ 7"}, {10, "SZ 10"}, {11, "SZ 11"}, {-1, ""}, {0, ""}, {8, ""}, {9, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        // Each case starts without the Install key, so the "SZ 11" of one case cannot linger into
        // the next, where -1 must store nothing.
        host::ResetRegistry();
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Zelk\\Pirod Setup\\Setup\\Install");
        AnsweringDlg* pDlg = Relay("\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"4\"\"IDS_CANCEL\"$$$", c.nAnswer);
        EXPECT_EQ(1, pDlg->nSet);
        EXPECT_TRUE(pDlg->bAppend);
        // The raw answer is kept in the dialog even when it is not written to the registry.
        EXPECT_EQ(c.nAnswer, pDlg->m_nLastMsgBoxResult);
        EXPECT_EQ(c.pszStored, Value("MsgBoxFeadBack"));
        EXPECT_EQ("DWORD 1", Value("ProgramStatus"));
    }
}

TEST_F(EngineMessage, TheRelayReadsTypeKeyAndArgumentsFromTheCommandLine)
{
    // Argument 1 gets a space after each backslash; arguments 2 and 3 stay as they are.
    AnsweringDlg* pDlg = Relay("\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"x\"\"IDS_ERROR_116\"\"C:\\a\\b\"\"C:\\c\"$", 1);
    // The type "x" is not a number and gives the same set as type 0; the empty type below does
    // too, while " 6" still counts as 6 and gives set 7.
    EXPECT_EQ(3, pDlg->nSet);
    ASSERT_EQ(5u, pDlg->lines.size());
    EXPECT_EQ("\\G\\002C:\\\\ a\\\\ b", pDlg->lines[1]);
    // C:\c gets its backslash doubled but no space after it, unlike the first argument, where
    // C:\a\b gains both.
    EXPECT_EQ("\\G\\002C:\\\\c", pDlg->lines[3]);
    EXPECT_EQ("SZ 1", Value("MsgBoxFeadBack"));

    pDlg = Relay("\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"\"\"IDS_CANCEL\"$$$", 1);
    EXPECT_EQ(3, pDlg->nSet);
    pDlg = Relay("\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\" 6\"\"IDS_CANCEL\"$$$", 2);
    EXPECT_EQ(7, pDlg->nSet);
}

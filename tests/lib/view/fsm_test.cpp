// The format-code tokenizer: plain characters, escapes, codes with their arguments, and the
// text's end reached in every way a text can end.
#include <windows.h>

#include "ccfsm.h"
#include <host.h>
#include <memory>
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds a copy of one token's fields, so that Scan can return them after its CCFSMToken is gone.
// Scan fills it with a brace list, so the field order here must match the order of the values
// there.
struct Tok {
    int nId, nArg1, nArg2, nArg3, nArg4, nArg5, nArg6;
    char chSymbol;
    int nGroup;
};

// Reads tokens until one has both nId and nArg1 zero and keeps that end token too, so a text of
// one code gives two entries. pLens, when given, grows in step with the result: lens[i] belongs to
// toks[i].
std::vector<Tok> Scan(const char* pszText, std::vector<int>* pLens = nullptr)
{
    CCFSM fsm;
    fsm.SetCurPtr(pszText);
    std::vector<Tok> toks;
    // The cap keeps a scan that misses its end from running forever.
    for (int i = 0; i < 50; i++) {
        CCFSMToken t;
        int nLen = -1;
        fsm.NextTokenRaw(&t, &nLen);
        toks.push_back({ t.nId, t.nArg1, t.nArg2, t.nArg3, t.nArg4, t.nArg5, t.nArg6,
                         t.chSymbol, t.nGroup });
        if (pLens)
            pLens->push_back(nLen);
        if (t.nId == 0 && t.nArg1 == 0)
            break;
    }
    return toks;
}

} // namespace

TEST(FormatTokenizer, CodesWithTheirArguments)
{
    struct Case {
        const char* pszText;
        int nId;
        char chSymbol;
        int nGroup;
        // A shorter brace list leaves zeros behind it, so arguments a code does not take are
        // checked to read 0. Escapes are decimal, and two-byte arguments come low byte first:
        // \001\002 gives 1 + 2 * 256 = 0x201.
        int anArgs[6];
    } cases[] = {
        { "\\L", 10, 'L', 1, {} },
        { "\\M\\020\\000\\030\\000", 50, 'M', 1, { 20, 30 } },
        { "\\I\\001\\002", 60, 'I', 1, { 0x201 } },
        { "\\G\\002", 110, 'G', 0, { 2 } },
        { "\\Tz", 320, 'T', 0, { 'z' } },
        { "\\k\\001\\000\\002\\000", 220, 'k', 2, { 1, 2 } },
        { "\\m-\\005\\001", 190, 'm', 2, { '-', 0x105 } },
        { "\\f\\255\\128\\001", 250, 'f', 2, { 255, 128, 1 } },
        { "\\d\\001\\002\\003", 290, 'd', 2, { 1, 2, 3 } },
        { "\\a\\001\\000\\002\\000\\003\\000\\004\\000\\005\\001", 380, 'a', 2, { 1, 2, 3, 4, 0x105 } },
        { "\\X\\001\\000\\002\\000\\003\\004\\005\\006", 400, 'X', 2, { 1, 2, 3, 4, 5, 6 } },
        { "\\W\\010\\000\\020\\000\\030\\000\\007", 460, 'W', 2, { 10, 20, 30, 7 } },
        { "\\x\\255\\255\\001\\000", 600, 'x', 2, { 0xFFFF, 1 } },
        { "\\Z", 610, 'Z', 2, {} },
        // The letter itself may be an escape: backslash, backslash-065 is code A.
        { "\\\\065\\001", 100, 'A', 1, { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        std::vector<Tok> toks = Scan(c.pszText);
        // One code and the end token. A third entry would mean that argument bytes were left over
        // and read as tokens of their own.
        ASSERT_EQ(2u, toks.size());
        EXPECT_EQ(c.nId, toks[0].nId);
        EXPECT_EQ(c.chSymbol, toks[0].chSymbol);
        EXPECT_EQ(c.nGroup, toks[0].nGroup);
        int anGot[6] = { toks[0].nArg1, toks[0].nArg2, toks[0].nArg3,
                         toks[0].nArg4, toks[0].nArg5, toks[0].nArg6 };
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(c.anArgs[i], anGot[i]) << "argument " << i + 1;
        EXPECT_EQ(0, toks[1].nId);
        EXPECT_EQ(0, toks[1].nArg1);
    }
}

TEST(FormatTokenizer, PlainCharactersEscapesAndTheDoubledBackslash)
{
    std::vector<int> lens;
    std::vector<Tok> toks = Scan("a\\065\\\\\\999\\12b", &lens);
    // a, A, backslash, 999 (kept arithmetically), then "\12b" is a code with letter '1'.
    ASSERT_GE(toks.size(), 4u);
    EXPECT_EQ('a', toks[0].nArg1);
    EXPECT_EQ(2, toks[0].nGroup);
    EXPECT_EQ(65, toks[1].nArg1);
    // The escape is four characters of text but counts as one, and so does the doubled backslash
    // below.
    EXPECT_EQ(1, lens[1]);
    EXPECT_EQ('\\', toks[2].nArg1);
    EXPECT_EQ(1, lens[2]);
    EXPECT_EQ(999, toks[3].nArg1);

    CCFSM fsm;
    const char achText[] = "ab";
    fsm.SetCurPtr(achText);
    CCFSMToken t;
    fsm.NextToken(&t);
    fsm.NextToken(&t);
    int nLen = -1;
    // The two calls above used up a and b, so this one reads the NUL at index 2 and leaves the
    // pointer at index 3.
    fsm.NextTokenRaw(&t, &nLen);
    EXPECT_EQ(0, t.nArg1);
    EXPECT_EQ(0, nLen);
    EXPECT_EQ(achText + 3, fsm.GetCurPtr()) << "one byte past the NUL";
}

TEST(FormatTokenizer, UnknownSymbolIsReportedAndReadsAsTheEnd)
{
    for (const char* pszText : { "\\1x", "\\12x", "\\%abc" }) {
        SCOPED_TRACE(pszText);
        host::ClearDebugRecords();
        CCFSM fsm;
        fsm.SetCurPtr(pszText);
        CCFSMToken t;
        // Filled with a nonzero pattern so that the zeros expected below must have been written by
        // NextToken.
        memset(&t, 0x55, sizeof(t));
        const char* pRaw = fsm.NextToken(&t);
        EXPECT_EQ(pszText, pRaw) << "the raw pointer is the backslash";
        EXPECT_EQ(0, t.nId);
        EXPECT_EQ(0, t.nArg1);
        EXPECT_EQ(0, t.chSymbol);
        EXPECT_EQ(0, t.nGroup);
        // Just the backslash and the symbol are consumed, even for \12x, where a second digit
        // follows.
        EXPECT_EQ(pszText + 2, fsm.GetCurPtr());
        std::vector<host::DebugRecord> recs = host::DebugRecords();
        // The records were cleared at the start of this round, so recs[0] belongs to this text;
        // without one, indexing would be out of range.
        ASSERT_FALSE(recs.empty());
        std::string strExpected = std::string("Format Error : Format is not correct\nFormat Symbol: \\")
            + pszText[1];
        EXPECT_NE(std::string::npos, recs[0].text.find(strExpected)) << recs[0].text;
    }
}

TEST(FormatTokenizer, TheEndOfTheTextIsNeverPassed)
{
    // A backslash before the NUL, and codes whose arguments the NUL cuts off: the scan ends on
    // the NUL. The text sits at the end of a buffer so that a read past it is caught by the
    // sanitizer build.
    for (const char* pszText : { "ab\\", "\\M\\020", "\\f\\001\\0", "\\X" }) {
        SCOPED_TRACE(pszText);
        // The buffer is exactly the text and its NUL, so buf + n is one past the NUL, the furthest
        // the pointer may go.
        size_t n = strlen(pszText) + 1;
        std::unique_ptr<char[]> buf(new char[n]);
        memcpy(buf.get(), pszText, n);
        CCFSM fsm;
        fsm.SetCurPtr(buf.get());
        CCFSMToken t;
        int nTokens = 0;
        do {
            fsm.NextToken(&t);
            // Checked after each token, the end token included.
            ASSERT_LE(fsm.GetCurPtr(), buf.get() + n);
        } while (++nTokens < 10 && !(t.nId == 0 && t.nArg1 == 0));
        // The end has to come within nine calls; a tenth leaves nTokens at 10 and fails here.
        EXPECT_LT(nTokens, 10);
    }
}

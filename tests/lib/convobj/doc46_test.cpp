// Print codes 46 and 47: markup keys passed through, the cores' rules, and the drivers over
// strings and files.
#include "convtest.h"
#include "ccdocdrv.h"

namespace {

TEST(FormatKeys, TableAndLookup)
{
    int n = 0;
    while (aFormatKeys[n].achKey[0])
        n++;
    EXPECT_EQ(50, n);
    EXPECT_EQ(2, FindFormatKey("FA"));
    EXPECT_STREQ("#####", GetFormatKeyPattern(FindFormatKey("PP")));
    EXPECT_STREQ("$", GetFormatKeyPattern(FindFormatKey("XX")));
    EXPECT_EQ(-1, FindFormatKey("fa"));   // the table holds upper case; callers fold
    EXPECT_EQ(-1, FindFormatKey("F"));
    EXPECT_EQ(-1, FindFormatKey("QQ"));
}

TEST(FormatKeys, DigitGroupsNeverPassTheEnd)
{
    struct Case { int n; const char* s; int nExpected; } cases[] = {
        { 1, "12@x", 3 }, { 1, "12@", 3 }, { 1, "@x", 1 }, { 1, "@", -1 }, { 1, "", -1 },
        { 4, "1@22@3@4@rest", 9 }, { 2, "1@2", 2 }, { 1, "12", 2 }, { 5, "1@", 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, CountDigitGroups(c.n, c.s)) << c.n << " " << c.s;
}

TEST(FormatKeys, KeyLengthWithArguments)
{
    struct Case { const char* s; int nExpected; } cases[] = {
        { "\\FA12@b", 6 }, { "\\fa12@b", 6 }, { "\\Fa@b", 4 }, { "\\FA@", 3 },
        { "\\XX\x80y", 4 }, { "\\XX", 3 }, { "\\BE12@", 3 }, { "\\PC1@2@3@4@x", 11 },
        { "\\QQ1@", 0 }, { "\\F", 0 }, { "\\", 0 }, { "FA1@", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, FormatKeyLength((const BYTE*)c.s)) << c.s;
}

} // namespace

// String copies, searches, the wildcard match, the Windows version, command-line switches and
// solar dates.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <stdlib.h>
#include <string.h>
#include <memory>
#include <string>
#include "ccutils.h"

namespace {

// NULL becomes "(null)", which keeps it apart from an empty copy. The result is built before the
// owner frees the array.
std::string Take(char* psz)   // a library copy, deleted after reading
{
    std::unique_ptr<char[]> owner(psz);
    return psz ? std::string(psz) : std::string("(null)");
}

} // namespace

TEST(Strings, CopiesOwnTheirBytes)
{
    // The count is an upper limit: 5 of "ab" stops at the terminator. A count of 0 means the whole
    // string, not an empty one.
    EXPECT_EQ("abc", Take(DupStringN("abcdef", 3)));
    EXPECT_EQ("ab", Take(DupStringN("ab", 5)));
    EXPECT_EQ("ab", Take(DupStringN("ab", 0)));
    EXPECT_EQ("ab", Take(DupStringN("ab", 2)));
    EXPECT_EQ("(null)", Take(DupStringN(NULL, 3)));
    EXPECT_EQ("(null)", Take(DupString(NULL)));
    char* pszEmpty = DupString("");
    ASSERT_NE(nullptr, pszEmpty);
    EXPECT_EQ("", Take(pszEmpty));
    char achSource[] = "text";
    char* pszCopy = DupString(achSource);
    // Changing the source afterwards shows that the copy does not share its memory.
    achSource[0] = 'n';
    EXPECT_EQ("text", Take(pszCopy));
}

TEST(Strings, ReplaceAndFind)
{
    // Just the first match is replaced, so the second dot stays. Without a match the result is
    // still a new copy the caller must delete.
    EXPECT_EQ("a::b.c", Take(ReplaceCharWithString("a.b.c", '.', "::")));
    EXPECT_EQ("abc", Take(ReplaceCharWithString("abc", '.', "::")));
    EXPECT_EQ("xbc", Take(ReplaceCharWithString("abc", 'a', "x")));
    EXPECT_EQ("ab", Take(ReplaceCharWithString("abc", 'c', "")));

    const char* psz = "a.b.c";
    EXPECT_EQ(1, FindCharIndex(psz, '.', 0));
    EXPECT_EQ(3, FindCharIndex(psz, '.', 2));   // counted from the string's start
    EXPECT_EQ(-1, FindCharIndex(psz, '.', 4));
    EXPECT_EQ(5, FindCharIndex(psz, 0, 0));      // the terminator
    EXPECT_EQ(5, FindCharIndex(psz, 0, 5));
    EXPECT_EQ(-1, FindCharIndex(psz, '.', 6));   // past the end: nothing read beyond it
    EXPECT_EQ(-1, FindCharIndex(psz, 'a', 1000));

    // The zero in the middle shows that the buffer searches go by length, and the last byte has
    // its high bit set to catch a signed comparison.
    const char abyBuf[] = { 'h', 'e', 'l', 'l', 'o', 0, 'x', '\xE1' };
    // FindByte returns the buffer's start plus n when nothing is found, not NULL, so a caller has
    // to compare with that end.
    EXPECT_EQ(abyBuf + 2, FindByte(abyBuf, 'l', 5));
    EXPECT_EQ(abyBuf + 5, FindByte(abyBuf, 'x', 5));   // past the n bytes
    EXPECT_EQ(abyBuf + 7, FindByte(abyBuf, 0xE1, 8));
    // The match takes bytes 3 and 4 and so ends exactly at the limit of 5.
    EXPECT_EQ(abyBuf + 3, FindInBuffer(abyBuf, "lo", 5));
    EXPECT_EQ(abyBuf, FindInBuffer(abyBuf, "", 5));
    EXPECT_EQ(nullptr, FindInBuffer(abyBuf, "lo", 4));   // the match would run past n
    EXPECT_EQ(nullptr, FindInBuffer(abyBuf, "a", 0));
    // The pattern's length is passed too, so its zero byte is compared like the others: the match
    // covers bytes 4 to 6.
    EXPECT_EQ(abyBuf + 4, FindInBufferN(abyBuf, "o\0x", 8, 3));
    EXPECT_EQ(abyBuf, FindInBufferN(abyBuf, "zz", 8, 0));
    EXPECT_EQ(7, ReturnArg(7));
}

TEST(Strings, WildcardMatch)
{
    // The folding table for the cases with bExact FALSE.
    BYTE abyLower[256];
    for (int c = 0; c < 256; c++)
        abyLower[c] = (BYTE)(c >= 'A' && c <= 'Z' ? c + 32 : c);
    struct Case { const char* pszText; const char* pszPattern; BOOL bExact; int nMatch; };
    // A star matches any run, also an empty one, and \x1D exactly one character. The literal is
    // split before "c" because c would be read as another hex digit. Several cases need a second
    // try after a partial match: "*aab" on "aaab" fails at offset 0 on the third character and
    // fits at offset 1. The pattern must also reach the end of the text, so "*b" does not match
    // "abcd".
    const Case kCases[] = {
        { "ababc", "*abc", TRUE, 1 },   { "abc", "ab", TRUE, 0 },     { "", "*", TRUE, 1 },
        { "anything", "*", TRUE, 1 },   { "", "", TRUE, 1 },          { "a", "", TRUE, 0 },
        { "abc", "a\x1D" "c", TRUE, 1 }, { "ac", "a\x1D" "c", TRUE, 0 },
        { "abc", "a*", TRUE, 1 },       { "abc", "*c", TRUE, 1 },     { "abc", "*b*", TRUE, 1 },
        { "abc", "*d", TRUE, 0 },       { "ABC", "abc", FALSE, 1 },   { "ABC", "abc", TRUE, 0 },
        { "ab", "abc", TRUE, 0 },       { "xaab", "*ab", TRUE, 1 },   { "file.txt", "*.txt", TRUE, 1 },
        { "FILE.TXT", "*.txt", FALSE, 1 }, { "file.txt", "*.doc", TRUE, 0 },
        { "aaa", "a**a", TRUE, 1 },     { "aaa", "*a", TRUE, 1 },     { "aab", "*a", TRUE, 0 },
        { "a.txt.txt", "*.txt", TRUE, 1 }, { "abcb", "*b", TRUE, 1 }, { "aab", "*a\x1D", TRUE, 1 },
        { "abcd", "*b", TRUE, 0 },      { "aaab", "*aab", TRUE, 1 },  { "abcabd", "*abd", TRUE, 1 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.pszText << "\" / \"" << c.pszPattern << '"');
        EXPECT_EQ(c.nMatch, MatchWildcard(c.pszText, c.pszPattern, c.bExact, abyLower));
    }
}

// The version is cached for the life of the process, so each case runs in a process of its own:
// a child started afresh ("threadsafe"), which has not inherited a version that an earlier test
// of this program cached.
TEST(WindowsVersion, CodesOfTheVersionAndPlatformPairs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case { DWORD dwPlatform, dwMajor, dwMinor; int nCode; };
    // On platform 1 the minor number tells the codes 5, 6 and 7 apart. On platform 2, from major 5
    // up, these cases give 1 for minor 0 and 8 for the others.
    const Case kCases[] = {
        { 0, 3, 1, 4 },   { 1, 4, 0, 5 },   { 1, 4, 10, 6 },  { 1, 4, 90, 7 },
        { 2, 3, 51, 2 },  { 2, 4, 0, 3 },   { 2, 5, 0, 1 },   { 2, 5, 1, 8 },
        { 2, 5, 2, 8 },   { 2, 6, 0, 1 },   { 2, 6, 1, 8 },   { 2, 10, 0, 1 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.dwPlatform << " " << c.dwMajor << "." << c.dwMinor);
        // The child sets the version and hands the code back as its exit status, so the parent's
        // cache is not touched.
        EXPECT_EXIT({
            host::WindowsVersion v;
            v.dwPlatformId = c.dwPlatform;
            v.dwMajor = c.dwMajor;
            v.dwMinor = c.dwMinor;
            host::SetWindowsVersion(v);
            exit(GetWindowsVersion());
        }, testing::ExitedWithCode(c.nCode), "");
    }
}

TEST(WindowsVersion, UnknownIsNotCachedAndKnownIs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Two unknown versions must each give 0 and leave the cache empty, so that 5.1 is then looked
    // up and gives 8. Version 4.0 would give 3 if it were looked up afresh, but the cached 8 must
    // come back. The child folds all this into one exit status.
    EXPECT_EXIT({
        host::WindowsVersion v;
        v.dwPlatformId = 1;
        v.dwMinor = 50;
        host::SetWindowsVersion(v);
        int nUnknown = GetWindowsVersion();
        v.dwPlatformId = 3;
        host::SetWindowsVersion(v);
        nUnknown += GetWindowsVersion();
        v.dwPlatformId = 2;
        v.dwMajor = 5;
        v.dwMinor = 1;
        host::SetWindowsVersion(v);
        int nKnown = GetWindowsVersion();
        v.dwMajor = 4;
        v.dwMinor = 0;
        host::SetWindowsVersion(v);
        exit(nUnknown == 0 && nKnown == 8 && GetWindowsVersion() == 8 ? 0 : 1);
    }, testing::ExitedWithCode(0), "");
}

TEST(CommandLine, SwitchesWithValues)
{
    struct Case {
        const char* pszLine;
        const char* pszLetters;
        BOOL bCase;
        // Counts the known switches met, also those without a value and repeated ones: "/ax /ay"
        // counts 2 but fills one slot.
        int nCount;
        // In the order of pszLetters, not of the command line; slots not listed are NULL.
        const char* apszValues[3];
    };
    // A value must follow its letter directly, so "/L fr" has none. Parentheses let a value hold
    // blanks, and an unclosed one runs to the end of the line. An unknown switch is skipped as a
    // whole, so the "/a" inside "/xyz/a" does not count.
    const Case kCases[] = {
        { "\"C:\\Prog\\p.exe\" /Lfr /T(two words)", "LT", TRUE, 2, { "fr", "two words" } },
        { "p.exe /L fr", "LT", TRUE, 1, { NULL } },
        { "p.exe /A1", "ab", FALSE, 1, { "1" } },
        { "p.exe /A1", "ab", TRUE, 0, { NULL } },
        { "p.exe /b2 /a3", "ab", TRUE, 2, { "3", "2" } },
        { "p.exe /x(unknown) /a3", "ab", TRUE, 1, { "3" } },
        { "p.exe /xyz/a /bq", "ab", TRUE, 1, { NULL, "q" } },
        { "p.exe /ax /ay", "ab", TRUE, 2, { "y" } },            // the later value replaces
        { "p.exe /", "ab", TRUE, 0, { NULL } },
        { "p.exe /b(open", "ab", TRUE, 1, { NULL, "open" } },
        { "p.exe", "ab", TRUE, 0, { NULL } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszLine);
        host::SetCommandLine(c.pszLine);
        char* apszValues[3] = { NULL, NULL, NULL };
        EXPECT_EQ(c.nCount, ParseSwitches(apszValues, c.pszLetters, c.bCase));
        for (size_t i = 0; i < strlen(c.pszLetters); i++) {
            if (c.apszValues[i])
                EXPECT_STREQ(c.apszValues[i], apszValues[i]) << c.pszLetters[i];
            else
                EXPECT_EQ(nullptr, apszValues[i]) << c.pszLetters[i];
            // Each value is an array the caller owns; deleting a NULL slot does nothing.
            delete[] apszValues[i];
        }
    }
}

namespace {

// An independent conversion: days counted from 1 Farvardin 1379 (20 March 2000) through
// Persian years whose leap years follow the 33-year arithmetic rule.
bool IsPersianLeap(int y) { return (25 * y + 11) % 33 < 8; }

long DaysFromCivil(int y, int m, int d)   // days since 1970-01-01, proleptic Gregorian
{
    // Years are counted from March, so that a leap day is the last day of its year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted to round down: year -1 falls
    // in era -1.
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 61
    // for May.
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make 400 years, and 719468 days lie between 1 March of year 0 and 1 January
    // 1970.
    return era * 146097 + doe - 719468;
}

void CivilToPersian(int y, int m, int d, int* py, int* pm, int* pd)
{
    // The date must not lie before 20 March 2000, as the loops below only count forwards.
    long nDays = DaysFromCivil(y, m, d) - DaysFromCivil(2000, 3, 20);
    int py0 = 1379;
    // 1379 is a leap year, since 25 * 1379 + 11 leaves 1 when divided by 33, so its 366 days are
    // taken off first.
    while (nDays >= (IsPersianLeap(py0) ? 366 : 365))
        nDays -= IsPersianLeap(py0++) ? 366 : 365;
    int nMonth = 1;
    for (;;) {
        // Six months of 31 days, five of 30, and a last one of 29 or 30. For 1 January 2001, 287
        // days remain: less 186 and 90 they leave 11, which is day 12 of month 10.
        int nLen = nMonth <= 6 ? 31 : (nMonth <= 11 ? 30 : (IsPersianLeap(py0) ? 30 : 29));
        if (nDays < nLen)
            break;
        nDays -= nLen;
        nMonth++;
    }
    *py = py0;
    *pm = nMonth;
    *pd = (int)nDays + 1;
}

// The inverse of DaysFromCivil, with the same years starting in March.
void CivilFromDays(long z, int* py, int* pm, int* pd)
{
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 becomes 145999, which gives year 399 and not 400.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    *pd = (int)(doy - (153 * mp + 2) / 5 + 1);
    *pm = (int)(mp < 10 ? mp + 3 : mp - 9);
    *py = (int)(yoe + era * 400 + (*pm <= 2));
}

} // namespace

TEST(SolarDate, ExamplesAndMonthsOutsideTheYear)
{
    struct Case { int y, m, d, py, pm, pd; };
    const Case kCases[] = {
        { 2009, 6, 23, 1388, 4, 2 },  { 2009, 3, 21, 1388, 1, 1 },  { 2008, 3, 20, 1387, 1, 1 },
        { 2010, 1, 1, 1388, 10, 11 }, { 2009, 1, 20, 1387, 11, 1 }, { 2009, 2, 19, 1387, 12, 1 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        int y = c.y, m = c.m, d = c.d;
        GregorianToPersian(&y, &m, &d);
        EXPECT_EQ(c.py, y);
        EXPECT_EQ(c.pm, m);
        EXPECT_EQ(c.pd, d);
    }
    // A month outside 1 to 12 must give -1 and leave all three values as they were.
    for (int nMonth : { 0, 13, -1 }) {
        int y = 2009, m = nMonth, d = 5;
        EXPECT_EQ(-1, GregorianToPersian(&y, &m, &d));
        EXPECT_EQ(2009, y);
        EXPECT_EQ(nMonth, m);
        EXPECT_EQ(5, d);
    }
}

// The conversion is a fixed-offset rule whose year count turns a few days before 18 August;
// over twenty years it agrees with the calendar on every month and day, and gives a year one
// too high only on some days of 11-17 August (accepted: the rule is kept as specified).
TEST(SolarDate, TwentyYearsAgainstAnIndependentCalendar)
{
    // The range starts after the day CivilToPersian counts from, and takes in five Gregorian leap
    // years.
    long nFirst = DaysFromCivil(2001, 1, 1), nLast = DaysFromCivil(2020, 12, 31);
    int nAugust = 0;
    for (long n = nFirst; n <= nLast; n++) {
        int y, m, d;
        CivilFromDays(n, &y, &m, &d);
        int ey, em, ed;
        CivilToPersian(y, m, d, &ey, &em, &ed);
        // GregorianToPersian overwrites its arguments, and the Gregorian date is still needed
        // below.
        int py = y, pm = m, pd = d;
        GregorianToPersian(&py, &pm, &pd);
        SCOPED_TRACE(testing::Message() << y << "-" << m << "-" << d);
        EXPECT_EQ(em, pm);
        EXPECT_EQ(ed, pd);
        // Month and day must agree on each day; just the year may differ, by one and within this
        // window.
        if (py != ey) {
            EXPECT_TRUE(m == 8 && d >= 11 && d <= 17 && py == ey + 1) << py << " for " << ey;
            nAugust++;
        }
    }
    // The exact total pins the rule down: a change that moved the turn of the year by a day would
    // pass the window check but alter this number.
    EXPECT_EQ(65, nAugust);
}

// Bracket scans: what they find against a plain walk from each bracket, the converters' output
// with and without the walks shared between brackets, and the work a long stretch of brackets
// costs.
#include "cctest.h"
#include "ccconvin.h"
#include "../../support/persian.h"

#include <random>

namespace {

// The plain walk outward from the bracket, one byte after the other: what the scans must find.
template <class NEXT>
BOOL PlainFinds(BRACKETSCAN nScan, NEXT next)
{
    BOOL bFound = nScan == BS_NONE;
    while (nScan != BS_NONE) {
        int b = next();
        if (b == 0 || b == 13 || b == 10 || b >= 127)
            break;
        BOOL bDigit = IsAsciiDigit((BYTE)b), bLetter = IsAsciiLetter((BYTE)b);
        if (nScan == BS_DIGITS) {
            if (bDigit)
                bFound = TRUE;
            else if (bLetter)
                return FALSE;
        } else if (nScan == BS_LETTERS) {
            if (bLetter)
                return TRUE;
            if (bDigit)
                bFound = FALSE;
        } else if (bDigit || bLetter) {
            return TRUE;
        }
    }
    return bFound;
}

// Over the input's bytes (lpstrMap NULL) or over what a writer with the map writes for them.
BOOL PlainScan(const BYTE* p, const BYTE* lpstrMap, BRACKETSCAN nScan, BOOL bForward)
{
    int k = 0;
    return PlainFinds(nScan, [&]() -> int {
        for (;;) {
            k++;
            if (!bForward && !ScanBack(p, k))
                return 0;
            BYTE b = bForward ? p[k] : p[-k];
            if (lpstrMap == NULL)
                return b;
            if (b == 0 || b == 13 || b == 10 || b == 177)
                return 13;
            if (lpstrMap[b] != 0)
                return lpstrMap[b];
        }
    });
}

// Random text in stretches of one kind, some of them long: Persian bytes, Latin letters,
// digits, blanks and signs, the brackets of every reader and writer, line ends and the end-line
// mark.
std::string RandomText(std::mt19937& rng, size_t nLen)
{
    std::string brackets;
    for (const BYTE* t : {Code01::lpstrParantez, Code82::lpstrParantez, Code83::lpstrParantez,
                          Code53::lpstrParantez, Code54::lpstrParantez})
        brackets += (const char*)t;
    const std::string kinds[] = {
        brackets, "abcXYZz", "0123456789", " .,-/:", "\r\n", Bytes({177, 127, 128, 200, 225, 255}),
    };
    std::string s;
    while (s.size() < nLen) {
        const std::string& kind = kinds[rng() % 6];
        size_t nRun = rng() % 8 == 0 ? 1 + rng() % 300 : 1 + rng() % 4;
        for (size_t i = 0; i < nRun && s.size() < nLen; i++)
            s += kind[rng() % kind.size()];
    }
    return s;
}

const BYTE* const kMaps[] = {NULL, Code53::lpstrChSet, Code54::lpstrChSet};

// Asks one scan at p, as a converter does, and compares it with the plain walk.
void ExpectPlainAt(std::mt19937& rng, const BYTE* p, const std::string& what)
{
    const BYTE* map = kMaps[rng() % 3];
    BRACKETSCAN scan = (BRACKETSCAN)(rng() % 4);
    BOOL bForward = rng() % 2;
    ASSERT_EQ(PlainScan(p, map, scan, bForward), BracketScanFinds(p, map, scan, bForward))
        << what << " at " << (p - lpInputStart) << " scan " << scan << " forward " << bForward
        << " map " << (map != NULL);
}

// A walk as the drivers make it: forward, a call at each position it stops at (steps of one to
// three bytes, a position now and then called twice), the scans asked at some of them.
void WalkAndCompare(std::mt19937& rng, const BYTE* pFrom, const BYTE* pEnd, const std::string& what)
{
    int nFlags = 0;
    char out[8];
    for (const BYTE* p = pFrom; p < pEnd;) {
        FlushHeldDigits(p, &nFlags, out);
        for (int i = rng() % 3; i > 0; i--)
            ExpectPlainAt(rng, p, what);
        if (::testing::Test::HasFatalFailure())
            return;
        int r = rng() % 10;
        p += r == 0 ? 0 : r < 8 ? 1 : r - 6;
    }
}

TEST(BracketScans, FindWhatThePlainWalkFindsOverCallsAndBlocks)
{
    achRunBuf[0] = 0;
    std::mt19937 rng(36);
    for (int nRound = 0; nRound < 200; nRound++) {
        size_t nLen = 1 + rng() % 2000;
        std::string buf = RandomText(rng, nLen);
        buf.append(16, '\0');
        BYTE* pBuf = (BYTE*)&buf[0];
        BeginInput(pBuf);
        WalkAndCompare(rng, pBuf, pBuf + nLen, "whole");

        // A block of the same buffer whose walk stops a little before the zeros the converters
        // see, then the same buffer with those bytes back and the walk going on from where it
        // stopped, as the file conversion does.
        size_t nEnd = nLen / 2, nSeen = std::min(nLen, nEnd + 1 + rng() % 60);
        std::string saved = buf.substr(nSeen, 8);
        memset(pBuf + nSeen, 0, 8);
        BeginInput(pBuf);
        WalkAndCompare(rng, pBuf, pBuf + nEnd, "first block");
        memcpy(pBuf + nSeen, saved.data(), 8);
        WalkAndCompare(rng, pBuf + nEnd, pBuf + nLen, "block kept in place");

        // New text in the same buffer, walked from its start as the next block.
        std::string other = RandomText(rng, nLen);
        memcpy(pBuf, other.data(), nLen);
        BeginInput(pBuf);
        WalkAndCompare(rng, pBuf, pBuf + nLen, "new block");

        // A walk over the first half, then new text whose walk starts past where that one
        // stopped: nothing of the old walk may be taken for the new text.
        BeginInput(pBuf);
        WalkAndCompare(rng, pBuf, pBuf + nLen / 2, "first half");
        other = RandomText(rng, nLen);
        memcpy(pBuf, other.data(), nLen);
        BeginInput(pBuf);
        WalkAndCompare(rng, pBuf + nLen / 2 + 1, pBuf + nLen, "new text after the last walk");

        // Without the input's start nothing before the byte is read.
        lpInputStart = NULL;
        for (size_t i = 0; i < nLen; i += 1 + rng() % 5)
            for (BRACKETSCAN scan : {BS_DIGITS, BS_LETTERS, BS_LETTERS_OR_DIGITS}) {
                ASSERT_EQ(PlainScan(pBuf + i, NULL, scan, TRUE), BracketScanFinds(pBuf + i, NULL, scan, TRUE));
                ASSERT_FALSE(BracketScanFinds(pBuf + i, NULL, scan, FALSE));
            }
    }
    lpInputStart = NULL;
}

// The codes whose brackets scan: the editor's writers 53 and 54 and their readers 82 and 83, and
// the readers and writers of code page 1256 text.
const int kScanCodes[] = {53, 54, 82, 83, 1, 10, 36, 38, 72, 0, 81};

std::vector<std::string> RandomBlocks(std::mt19937& rng, const std::string& s)
{
    std::vector<std::string> blocks;
    for (size_t i = 0; i < s.size();) {
        size_t n = rng() % 4 == 0 ? 1 + rng() % 3 : 1 + rng() % 700;
        blocks.push_back(s.substr(i, n));
        i += n;
    }
    return blocks;
}

TEST(BracketScans, ConvertersWriteWhatFreshScansWrite)
{
    std::mt19937 rng(3636);
    std::vector<std::string> texts;
    for (int i = 0; i < 12; i++)
        texts.push_back(RandomText(rng, 1 + rng() % 3000));
    std::string mixed;
    for (const char* pszUtf8 : persian::kMixedLines)
        mixed += persian::Cp1256(pszUtf8) + "\r\n";
    texts.push_back(mixed);
    std::string words;
    for (const std::string& s : persian::WordLines(97))
        words += s + "\r\n";
    if (!words.empty())
        texts.push_back(words);
    DriveArgs fresh;
    fresh.pfnBeforeEach = ForgetBracketScans;
    for (int nCode : kScanCodes)
        for (const std::string& raw : texts) {
            // The editor's writers take the library's text.
            std::string s = nCode == 53 || nCode == 54 || nCode == 38 ? persian::Convert(raw, 1) : raw;
            EXPECT_TRUE(DriveString(s, nCode, fresh) == DriveString(s, nCode))
                << "code " << nCode << " on " << s.size() << " bytes";
            std::vector<std::string> blocks = RandomBlocks(rng, s);
            EXPECT_TRUE(DriveBlocks(blocks, nCode, fresh) == DriveBlocks(blocks, nCode))
                << "code " << nCode << " in " << blocks.size() << " blocks";
        }
}

// Bytes the scans read for a conversion of s.
long ScanSteps(const std::string& s, int nCode)
{
    long nBefore = lBracketScanSteps;
    DriveString(s, nCode);
    return lBracketScanSteps - nBefore;
}

TEST(BracketScans, StretchOfBracketsCostsWorkInProportionToItsLength)
{
    // A plain walk from each bracket reads a 64 KB stretch about 2 billion times.
    const struct { const char* pszWhat; std::string unit, before, after; } stretches[] = {
        {"opening brackets", "(", "", ""},
        {"closing brackets", ")", "", ""},
        {"brackets and blanks before a word", "( ) [ ] ", "12 ", " Zelk"},
        {"brackets and figures after a word", "(1)", "Zelk ", ""},
        {"brackets between words", "{<>}", "a", "b"},
    };
    for (const auto& st : stretches)
        for (int nCode : {53, 54, 82, 83, 1}) {
            auto text = [&](size_t nBytes) {
                std::string s = st.before;
                while (s.size() < nBytes)
                    s += st.unit;
                return s + st.after;
            };
            long n16 = ScanSteps(text(16 << 10), nCode), n64 = ScanSteps(text(64 << 10), nCode);
            EXPECT_LE(n64, 20L * (64 << 10)) << st.pszWhat << ", code " << nCode;
            EXPECT_LE(n64, 6 * n16 + 100) << st.pszWhat << ", code " << nCode;
        }
}

}  // namespace

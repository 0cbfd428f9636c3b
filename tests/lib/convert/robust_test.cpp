// Every converter over a megabyte of seeded random bytes, as a string and as file blocks with
// bytes of 0 in them: no fault, no output past the buffers (the sanitizer build checks).
#include "cctest.h"
#include <random>

namespace {

class Robustness : public testing::TestWithParam<int>
{
};

std::string RandomBytes(size_t n, unsigned nSeed, bool bZeros)
{
    std::mt19937 rng(nSeed);
    std::string s(n, '\0');
    for (char& c : s) {
        // Mostly text-like bytes, with runs of ASCII so that digit and Latin runs occur.
        unsigned r = rng();
        int b = (r >> 8) % 4 == 0 ? 32 + (r >> 16) % 95 : (r >> 16) % 256;
        if (!bZeros && b == 0)
            b = 1;
        c = (char)b;
    }
    return s;
}

TEST_P(Robustness, MegabyteOfRandomBytes)
{
    const int nCode = GetParam();
    const size_t nSize = 1 << 20;
    for (int nVariant = 0; nVariant < 2; nVariant++) {
        DriveArgs a;
        a.nArg = nVariant;
        a.nFlags = nVariant;
        a.nLastIArg = nVariant ? 77 : 0;
        std::string text = RandomBytes(nSize, 1000 + nCode * 2 + nVariant, false);
        DriveStats stats;
        DriveString(text, nCode, a, &stats);
        EXPECT_LT(stats.nLongestOut, (size_t)CONVOUT_STRING);
        EXPECT_GE(stats.nCalls, 1);

        std::string file = RandomBytes(nSize, 5000 + nCode * 2 + nVariant, true);
        std::vector<std::string> blocks;
        for (size_t i = 0; i < file.size(); i += 1000)
            blocks.push_back(file.substr(i, 1000));
        DriveBlocks(blocks, nCode, a);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, Robustness,
                         testing::Values(0, 1, 2, 3, 4, 10, 11, 36, 37, 38, 44, 53, 54, 61, 64,
                                         72, 73, 76, 77, 78, 79, 81, 82, 83, 84, 85, 86, 87,
                                         88, 89, 90, 91, 92, 93),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Code" + std::to_string(info.param);
                         });

TEST(Robustness, PrintTextWithFontSwitchesOverRandomBytes)
{
    std::string text = RandomBytes(1 << 20, 99, false);
    const BYTE* p = (const BYTE*)text.c_str();
    char out[CONVOUT_STRING];
    size_t nLongest = 0;
    for (size_t i = 0; i < text.size();) {
        out[0] = 0;
        int n = ConvertChar78(i ? p[i - 1] : 32, p[i], p[i + 1], out, 0, 1);
        nLongest = std::max(nLongest, strlen(out));
        ASSERT_GE(n, 1);
        i += n;
    }
    EXPECT_LT(nLongest, (size_t)CONVOUT_STRING);
}

} // namespace

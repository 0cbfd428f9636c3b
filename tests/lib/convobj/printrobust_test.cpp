// Seeded random bytes through the print conversions 48 to 50, strings and files: under the
// sanitizer build nothing is read or written out of bounds, and files convert as the strings.
#include "convtest.h"
#include "ccdocprn.h"
#include <random>

namespace {

std::string RandomText(size_t nSize, unsigned nSeed)
{
    std::mt19937 gen(nSeed);
    std::string s(nSize, '\0');
    for (char& c : s) {
        // Mostly the bytes the rules look at: marks, letters, digits, "1" "2", signs, backslashes.
        int r = (int)(gen() % 100);
        c = (char)(r < 15 ? 1 + gen() % 23 : r < 70 ? 0x80 + gen() % 128 : r < 80 ? '0' + gen() % 10
                 : r < 85 ? '\\' : 32 + gen() % 96);
    }
    return s;
}

TEST(PrintRobustness, RandomBytesStayInBounds)
{
    for (unsigned nSeed = 1; nSeed <= 4; nSeed++) {
        std::string text = RandomText(50000, nSeed);
        std::vector<char> out(text.size() * 22 + 64);
        int n48 = ConvertDoc48String(text.c_str(), out.data(), (int)out.size());
        EXPECT_LT(n48, (int)out.size());
        ConvertDoc49String(text.c_str(), out.data(), (int)out.size());
        ConvertDoc50String(text.c_str(), out.data(), (int)out.size());
        std::string s50 = out.data();
        EXPECT_EQ(s50, DriveFile(text, [](FILE* fin, FILE* fout) { return ConvertDoc50File(fin, fout, 0, NULL); }));
        DriveFile(text, [](FILE* fin, FILE* fout) { return ConvertDoc50File(fin, fout, 1, NULL); });
        DriveFile(text, [](FILE* fin, FILE* fout) { return ConvertDoc48File(fin, fout, NULL); });
        DriveFile(text, [](FILE* fin, FILE* fout) { return ConvertDoc49File(fin, fout); });
        // A small destination is filled and ended, never overrun.
        char achSmall[17];
        ConvertDoc50String(text.c_str(), achSmall, sizeof achSmall);
        EXPECT_LT(strlen(achSmall), sizeof achSmall);
        ConvertDoc49String(text.c_str(), achSmall, sizeof achSmall);
        EXPECT_LT(strlen(achSmall), sizeof achSmall);
        EXPECT_LT(ConvertDoc48String(text.c_str(), achSmall, sizeof achSmall), (int)sizeof achSmall);
    }
}

} // namespace

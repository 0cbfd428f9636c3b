// The shaping converters' whole output over the word list, a text with figures, brackets and Latin
// words, and bytes of every value in every neighbourhood, as digests taken from the converters
// as they went step by step: a faster way through them must write the same bytes.
#include "cctest.h"
#include <gtest/gtest.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace {

uint64_t Digest(const std::string& s, uint64_t h = 14695981039346656037ull)
{
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// The word list in code page 1256 as blocks of a thousand bytes, with a figure, a bracketed
// Latin word and a bracketed figure now and then.
std::vector<std::string> WordBlocks()
{
    std::string text;
    size_t nWord = 0;
    for (const std::string& w : PersianWords()) {
        std::string cp = ToCp1256(w);
        if (cp.empty())
            continue;
        nWord++;
        text += cp;
        text += nWord % 12 == 0 ? "\r\n" : nWord % 50 == 7 ? " 1403 " : nWord % 70 == 9 ? " (Zelk 2) " :
                nWord % 90 == 1 ? "(12) " : " ";
    }
    std::vector<std::string> blocks;
    for (size_t i = 0; i < text.size(); i += 1000)
        blocks.push_back(text.substr(i, 1000));
    return blocks;
}

// Bytes 1-255 drawn so that every byte meets every other on both sides.
std::string MixedBytes()
{
    std::string s;
    uint32_t x = 12345;
    for (int i = 0; i < 1 << 16; i++) {
        x = x * 1103515245u + 12345u;
        s += (char)(1 + (x >> 16) % 255);
    }
    return s;
}

TEST(ConverterOutputs, AreThoseOfTheStepByStepConverters)
{
    std::vector<std::string> blocks = WordBlocks();
    if (blocks.empty())
        GTEST_SKIP() << "no Persian word list";
    std::string text = DriveBlocks(blocks, 1);
    std::vector<std::string> textBlocks;
    for (size_t i = 0; i < text.size(); i += 1000)
        textBlocks.push_back(text.substr(i, 1000));
    std::string mixed = MixedBytes();
    struct
    {
        int nCode;
        uint64_t nDigest;
    } const aCases[] = {
        {0, 0xe8047cb06415119cull},
        {1, 0x3bc2089d03528a91ull},
        {2, 0x2a79aaa4a5399996ull},
        {3, 0xa0397f4bffdb46a3ull},
        {81, 0xbd57b9500543c273ull},
        {82, 0xd98208f3ce951582ull},
        {83, 0xb24f6fbf719ee030ull},
        {84, 0x657ebe1ecf64073bull},
        {85, 0x6745a20f90b2b40cull},
        {86, 0x793ce1b68f3b2f7cull},
        {87, 0x7a9024de67805951ull},
        {88, 0x0fdf2522d23038c3ull},
        {89, 0xbf9d002acb97db99ull},
        {90, 0x62b4e6ae4fb5eaf8ull},
        {91, 0x9885f447c081427full},
        {92, 0xf1bc8a8d6df6d381ull},
        {93, 0x1c1e2582518685feull},
    };
    for (const auto& c : aCases) {
        uint64_t h = Digest(DriveBlocks(blocks, c.nCode));
        h = Digest(DriveBlocks(textBlocks, c.nCode), h);
        h = Digest(DriveString(mixed, c.nCode), h);
        DriveArgs flagged;
        flagged.nFlags = 1;
        h = Digest(DriveString(mixed, c.nCode, flagged), h);
        EXPECT_EQ(c.nDigest, h) << "code " << c.nCode;
    }
}

} // namespace

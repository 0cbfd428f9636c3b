// Large zeroed blocks: freed ones are handed out again, and must come back as zero as new ones
// whatever their last owner wrote, in any order of sizes that share a mapping's size.
#include <host_memory.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

bool AllZero(const unsigned char* p, size_t cb)
{
    for (size_t i = 0; i < cb; i++)
        if (p[i])
            return false;
    return true;
}

} // namespace

TEST(HostMemory, ReusedBlocksComeBackZeroed)
{
    const size_t kMb = size_t(1) << 20;
    // Sizes near one another share a mapping; the larger owner follows a smaller one and the
    // other way round; huge-page blocks too; and blocks below the mapped size.
    const size_t acb[] = {kMb - 100, kMb - 200, kMb, kMb - 100, 3 * kMb, 3 * kMb - 5000,
                          4 * kMb, 100000, 70000, 100000};
    for (int nRound = 0; nRound < 2; nRound++)
        for (size_t cb : acb) {
            SCOPED_TRACE(cb);
            host::PageBuffer a;
            ASSERT_TRUE(a.Allocate(cb));
            EXPECT_TRUE(AllZero(a.data(), cb));
            memset(a.data(), 0xA5, cb);
        }
    // Several held at once are distinct blocks.
    std::vector<host::PageBuffer> held(12);
    for (size_t i = 0; i < held.size(); i++) {
        ASSERT_TRUE(held[i].Allocate(kMb));
        EXPECT_TRUE(AllZero(held[i].data(), kMb));
        memset(held[i].data(), int(i + 1), kMb);
    }
    for (size_t i = 0; i < held.size(); i++)
        EXPECT_EQ(int(i + 1), held[i].data()[kMb - 1]);
}

// The tail lent from a huge-page block lies past what its owner may write and outlives the block;
// the block is not handed out again, so a new one comes back zeroed and apart from the tail. It
// is lent once: a second caller would share its borrower's memory.
TEST(HostMemory, LentTailStaysApartFromItsBlock)
{
    const size_t kMb = size_t(1) << 20, kTail = 64 * 1024;
    auto* pBlock = new host::PageBuffer(host::Pages::Huge);
    ASSERT_TRUE(pBlock->Allocate(3 * kMb - 5000));
    unsigned char* pTail = host::HugeTail(kTail);
    if (!pTail)
        GTEST_SKIP() << "no block in huge pages here (the address checker's build maps none)";
    EXPECT_EQ(nullptr, host::HugeTail(kTail));       // one block, for one borrower
    EXPECT_EQ(nullptr, host::HugeTail(kTail / 2));
    memset(pTail, 0x5A, kTail);
    memset(pBlock->data(), 0xA5, pBlock->size());
    const unsigned char* pStart = pBlock->data();
    if (pTail >= pStart && pTail < pStart + 4 * kMb) {   // lent from this block, not an earlier one
        EXPECT_GE(pTail, pStart + host::WholePages(pBlock->size()));
    }
    delete pBlock;
    for (size_t i = 0; i < kTail; i++)
        ASSERT_EQ(0x5A, pTail[i]) << i;
    memset(pTail, 0x3C, kTail);   // still its borrower's
    host::PageBuffer again(host::Pages::Huge);   // as large as the freed block's mapping allows
    ASSERT_TRUE(again.Allocate(4 * kMb - 4096));
    EXPECT_TRUE(AllZero(again.data(), again.size()));
    EXPECT_TRUE(pTail + kTail <= again.data() || pTail >= again.data() + again.size());
    EXPECT_EQ(0x3C, pTail[kTail - 1]);
}

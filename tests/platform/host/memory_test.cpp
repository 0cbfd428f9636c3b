// Large zeroed blocks: freed ones are handed out again, and must come back as zero as new ones
// whatever their last owner wrote, in any order of sizes that share a mapping's size.
#include <host_memory.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/mman.h>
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

namespace {

// Whether every page of the block is in memory: a block kept from its last owner is, a fresh
// mapping has none until it is touched.
bool AllResident(const unsigned char* p, size_t cb)
{
    const size_t cbPage = host::WholePages(1);
    std::vector<unsigned char> pages((cb + cbPage - 1) / cbPage);
    if (mincore(const_cast<unsigned char*>(p), cb, pages.data()) != 0)
        return false;
    for (unsigned char c : pages)
        if (!(c & 1))
            return false;
    return true;
}

// The process's mapped bytes.
size_t MappedBytes()
{
    FILE* f = fopen("/proc/self/statm", "r");
    unsigned long nPages = 0;
    if (f) {
        if (fscanf(f, "%lu", &nPages) != 1)
            nPages = 0;
        fclose(f);
    }
    return nPages * host::WholePages(1);
}

} // namespace

// A large block freed and asked for again (a picture's halved copy, a round at a time) comes back
// with its pages made and cleared; many such blocks freed keep no more than a bound between them.
TEST(HostMemory, LargeBlocksAreReusedWithinABound)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address checker's build takes every block from the allocator";
#endif
    const size_t kMb = size_t(1) << 20;
    const struct {
        size_t cb;
        host::Pages kind;
    } kBlocks[] = {{19 * kMb + 12345, host::Pages::Small},   // 25 Mpx halved, 24-bit
                   {30 * kMb, host::Pages::Huge},
                   {32 * kMb, host::Pages::Small}};
    for (const auto& b : kBlocks) {
        SCOPED_TRACE(b.cb);
        host::PageBuffer block(b.kind);
        ASSERT_TRUE(block.Allocate(b.cb));
        memset(block.data(), 0xA5, b.cb);
        const unsigned char* pFirst = block.data();
        block.Reset();
        ASSERT_TRUE(block.Allocate(b.cb));
        EXPECT_EQ(pFirst, block.data());
        EXPECT_TRUE(AllResident(block.data(), b.cb)) << "mapped afresh";
        EXPECT_TRUE(AllZero(block.data(), b.cb));
    }

    // Blocks of sizes no later request shares, freed one after another: the oldest go back.
    // A block is mapped whether or not its pages were written.
    const size_t cbBefore = MappedBytes();
    {
        std::vector<host::PageBuffer> held(8);
        for (size_t i = 0; i < held.size(); i++)
            ASSERT_TRUE(held[i].Allocate(24 * kMb + i * 3 * 4096));
    }
    EXPECT_LE(MappedBytes(), cbBefore + 64 * kMb) << "kept past the bound";
}

// The bit set keeps its count exact and never touches memory outside its bytes.
#include <afxwin.h>
#include <gtest/gtest.h>
#include "ccbitset.h"

namespace {

// Asks IsSet for one flag at a time, so the result does not depend on the count the set keeps for
// itself. Bits past GetSize are not visited.
int CountFlags(const CCBitSet& set)
{
    int n = 0;
    for (int i = 0; i < set.GetSize(); i++)
        n += set.IsSet(i) ? 1 : 0;
    return n;
}

// Checks the stored count against the flags, then IsEmpty and IsFull against that count. The !!
// turns a BOOL into a bool so that it compares equal to the result of the comparison.
void ExpectCountExact(const CCBitSet& set)
{
    EXPECT_EQ(CountFlags(set), set.GetSetCount());
    EXPECT_EQ(set.GetSetCount() <= 0, !!set.IsEmpty());
    EXPECT_EQ(set.GetSetCount() == set.GetSize(), !!set.IsFull());
}

} // namespace

TEST(BitSet, NewSetsHaveOneSpareByteAndAreEmpty)
{
    CCBitSet ten(10);
    EXPECT_EQ(10, ten.GetSize());
    EXPECT_EQ(0, ten.GetBits()[0]);
    // Ten flags take byte 0 and the low two bits of byte 1, so both bytes must start cleared.
    EXPECT_EQ(0, ten.GetBits()[1]);
    EXPECT_EQ(-1, ten.FindFirstSet());
    EXPECT_TRUE(ten.IsEmpty());
    EXPECT_FALSE(ten.IsFull());

    CCBitSet none(0);
    EXPECT_TRUE(none.IsEmpty());
    // With no flags the count 0 equals the size 0, so the set is empty and full at once.
    EXPECT_TRUE(none.IsFull());
    EXPECT_EQ(0, none.GetBits()[0]);

    CCBitSet negative(-5);   // clamped to no flags
    EXPECT_EQ(0, negative.GetSize());
    EXPECT_TRUE(negative.IsEmpty());
}

TEST(BitSet, CountStaysExactThroughEveryOperation)
{
    CCBitSet set(10);
    set.Set(3, TRUE);
    // Setting a flag that is already set must not count it twice. The two calls with FALSE below
    // check the same for clearing.
    set.Set(3, TRUE);
    EXPECT_EQ(1, set.GetSetCount());
    EXPECT_EQ(3, set.FindFirstSet());
    // Flag 3 is bit 3 of byte 0, counted from the lowest bit: 1 << 3 is 0x08.
    EXPECT_EQ(0x08, set.GetBits()[0]);
    set.Set(3, FALSE);
    set.Set(3, FALSE);
    EXPECT_EQ(0, set.GetSetCount());

    set.SetAll();
    EXPECT_EQ(10, set.GetSetCount());
    EXPECT_EQ(0xFF, set.GetBits()[0]);
    // SetAll fills whole bytes, so the six bits past flag 9 are set too, yet the count stays 10
    // and not 16.
    EXPECT_EQ(0xFF, set.GetBits()[1]);
    ExpectCountExact(set);
    set.Invert();
    EXPECT_EQ(0, set.GetSetCount());
    // Invert flips whole bytes as well, which brings the spare bits back to 0.
    EXPECT_EQ(0, set.GetBits()[1]);
    ExpectCountExact(set);

    set.Set(1, TRUE);
    set.Set(9, TRUE);
    // Flags 1 and 9 were set, so the inversion leaves 0 and 2 to 8, which is 10 - 2 = 8 flags.
    set.Invert();
    EXPECT_EQ(8, set.GetSetCount());
    ExpectCountExact(set);

    CCBitSet other(10);
    other.Set(0, TRUE);
    other.Set(1, TRUE);
    other.Set(9, TRUE);
    // Each operation changes its own set, so each gets a fresh copy. With 0 and 2 to 8 against 0,
    // 1 and 9, And leaves flag 0, Or gives all ten, and Xor drops only flag 0.
    CCBitSet a(set), o(set), x(set);
    a.And(other);
    o.Or(other);
    x.Xor(other);
    EXPECT_EQ(1, a.GetSetCount());   // only flag 0 is in both
    EXPECT_EQ(10, o.GetSetCount());
    EXPECT_EQ(9, x.GetSetCount());
    ExpectCountExact(a);
    ExpectCountExact(o);
    ExpectCountExact(x);

    set.ClearAll();
    EXPECT_EQ(0, set.GetSetCount());
    ExpectCountExact(set);
}

TEST(BitSet, SpareBitsAreSeenOnlyByteWise)
{
    CCBitSet all(10), oneByOne(10);
    all.SetAll();
    for (int i = 0; i < 10; i++)
        oneByOne.Set(i, TRUE);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(all.IsSet(i), oneByOne.IsSet(i));
    // Equality compares bytes: byte 1 is 0xFF after SetAll but 0x03 when flags 8 and 9 are set
    // singly.
    EXPECT_FALSE(all == oneByOne);
    EXPECT_EQ(all.GetSetCount(), oneByOne.GetSetCount());

    // Recount ignores the spare bits that SetAll set.
    all.Recount();
    EXPECT_EQ(10, all.GetSetCount());
}

TEST(BitSet, SizeChangesKeepTheCountExact)
{
    CCBitSet set(10);
    // The bytes hold 8, 2 and 4 set bits, so 20 flags give a count of 14. Flags 16 to 19 are the
    // low half of the last byte.
    BYTE abySource[3] = { 0xFF, 0x03, 0x0F };
    set.SetBits(abySource, 0);            // keeps 10 flags
    EXPECT_EQ(10, set.GetSize());
    EXPECT_EQ(10, set.GetSetCount());
    set.SetBits(abySource, 20);           // grows from 2 to 3 bytes
    EXPECT_EQ(20, set.GetSize());
    EXPECT_EQ(14, set.GetSetCount());
    EXPECT_EQ(0x0F, set.GetBits()[2]);
    ExpectCountExact(set);
    // The source is byte 1, 0x03, inside the set's own storage, so it must be read before that
    // storage is overwritten or released. Its low three bits hold two set flags.
    set.SetBits(set.GetBits() + 1, 3);    // from its own bytes, shrinking
    EXPECT_EQ(3, set.GetSize());
    EXPECT_EQ(2, set.GetSetCount());
    ExpectCountExact(set);

    CCBitSet big(100), small(10);
    big.Set(99, TRUE);
    big.Set(5, TRUE);
    // Assignment takes over the size too, so storage made for 10 flags must grow before flag 99
    // can be copied.
    small = big;
    EXPECT_EQ(100, small.GetSize());
    EXPECT_TRUE(small.IsSet(99));
    EXPECT_EQ(2, small.GetSetCount());
    EXPECT_TRUE(small == big);

    CCBitSet copy(big);
    EXPECT_EQ(100, copy.GetSize());
    EXPECT_EQ(2, copy.GetSetCount());
}

TEST(BitSet, CopyCommonCopiesOnlyTheSharedFlags)
{
    CCBitSet twenty(20), ten(10);
    for (int i = 0; i < 20; i += 3)
        twenty.Set(i, TRUE);           // 0 3 6 9 12 15 18
    EXPECT_NE(0, ten.CopyCommon(twenty));
    EXPECT_EQ(10, ten.GetSize());
    EXPECT_EQ(4, ten.GetSetCount());
    EXPECT_TRUE(ten.IsSet(9));
    ExpectCountExact(ten);

    CCBitSet target(20);
    target.Set(19, TRUE);
    target.Set(11, TRUE);
    // Flags 8 and 9 share byte 1 with flag 11, so the last common byte has to be merged. Replacing
    // it whole would lose flag 11.
    CCBitSet source(10);
    source.Set(8, TRUE);
    EXPECT_NE(0, target.CopyCommon(source));
    EXPECT_TRUE(target.IsSet(8));
    EXPECT_TRUE(target.IsSet(11));
    EXPECT_TRUE(target.IsSet(19));
    EXPECT_EQ(3, target.GetSetCount());

    // With no flag in common, CopyCommon answers 0 and leaves the target as it was.
    CCBitSet empty(0);
    EXPECT_EQ(0, target.CopyCommon(empty));
    EXPECT_EQ(3, target.GetSetCount());
}

// Run under the sanitizer build: nothing here may read or write outside a set's bytes.
TEST(BitSet, OutOfRangeAndUnequalSizesStayInside)
{
    CCBitSet set(10);
    // Index 10 would still fall into byte 1, so the check must be against the number of flags, not
    // the number of bytes.
    set.Set(10, TRUE);
    set.Set(1000, TRUE);
    set.Set(-1, TRUE);
    EXPECT_EQ(0, set.GetSetCount());
    EXPECT_FALSE(set.IsSet(16));
    EXPECT_FALSE(set.IsSet(100000));
    EXPECT_FALSE(set.IsSet(-3));

    CCBitSet big(100), small(3);
    big.SetAll();
    small.Set(0, TRUE);
    big.And(small);                  // bytes small lacks count as 0
    EXPECT_EQ(1, big.GetSetCount());
    big.SetAll();
    big.Or(small);
    EXPECT_EQ(100, big.GetSetCount());
    // Flag 0 is set in both and cancels out, which leaves 100 - 1 = 99.
    big.Xor(small);
    EXPECT_EQ(99, big.GetSetCount());
    EXPECT_FALSE(big == small);
    CCBitSet zero(100);
    CCBitSet tiny(0);
    // Bytes missing from the shorter set compare as 0, so two sets without flags are equal
    // whatever their sizes.
    EXPECT_TRUE(zero == tiny);
    ExpectCountExact(big);
}

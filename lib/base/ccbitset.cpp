// ccbitset.cpp - fixed-size set of flags.
#include "ccbitset.h"
#include <string.h>

// Stores flags as bits in a byte array the object owns, with a running count beside it so that
// asking for the count needs no scan. Set moves the count only when a flag really changes, SetAll,
// ClearAll and Invert derive it from the size, and operations that bring in other bytes end in
// Recount. Code that writes through GetBits must call Recount itself.
static const BYTE s_abyMask[8] = { 1, 2, 4, 8, 16, 32, 64, 128 };

BYTE CCBitSet::MaskOf(int i)
{
    // The lowest bit comes first: flag 10 is mask 4 in byte 1.
    return s_abyMask[i & 7];
}

CCBitSet::CCBitSet(int nSize)
    : pBits(NULL), nBits(nSize < 0 ? 0 : nSize), nSetBits(0)
{
    // GetByteCount reads nBits, so the size has to be initialised before this. A set of 0 flags
    // still gets one byte.
    pBits = new BYTE[GetByteCount()];
    memset(pBits, 0, GetByteCount());
}

CCBitSet::CCBitSet(const CCBitSet& other)
    : pBits(NULL), nBits(other.GetSize()), nSetBits(0)
{
    pBits = new BYTE[GetByteCount()];
    memcpy(pBits, other.pBits, GetByteCount());
    Recount();
}

CCBitSet::~CCBitSet()
{
    delete[] pBits;
}

BOOL CCBitSet::IsSet(int i) const
{
    if (i < 0 || i >= nBits)
        return FALSE;
    return (pBits[ByteOf(i)] & MaskOf(i)) ? TRUE : FALSE;
}

void CCBitSet::Set(int i, BOOL bSet)
{
    ASSERT(i >= 0 && i < nBits);
    if (i < 0 || i >= nBits)
        return;
    BYTE& by = pBits[ByteOf(i)];
    BOOL bWasSet = (by & MaskOf(i)) != 0;
    if (bSet) {
        by |= MaskOf(i);
        if (!bWasSet)
            nSetBits++;
    } else {
        by &= (BYTE)~MaskOf(i);
        if (bWasSet)
            nSetBits--;
    }
}

void CCBitSet::SetAll()
{
    memset(pBits, 0xFF, GetByteCount());
    nSetBits = nBits;
}

void CCBitSet::ClearAll()
{
    memset(pBits, 0, GetByteCount());
    nSetBits = 0;
}

void CCBitSet::Invert()
{
    for (int i = 0; i < GetByteCount(); i++)
        pBits[i] = (BYTE)~pBits[i];
    // The spare bits flip too, but the count uses nBits alone: 3 set out of 10 becomes 7.
    nSetBits = nBits - nSetBits;
}

int CCBitSet::FindFirstSet() const
{
    for (int i = 0; i < nBits; i++)
        if (pBits[ByteOf(i)] & MaskOf(i))
            return i;
    return -1;
}

void CCBitSet::Recount()
{
    int n = 0;
    for (int i = 0; i < nBits; i++)
        if (pBits[ByteOf(i)] & MaskOf(i))
            n++;
    nSetBits = n;
}

// Replaces the byte array when the byte count of n flags differs; the contents are dropped.
void CCBitSet::Resize(int n)
{
    if (n / 8 + 1 != GetByteCount()) {
        delete[] pBits;
        // The new bytes are uninitialised; both callers fill them at once and then recount.
        pBits = new BYTE[n / 8 + 1];
    }
    nBits = n;
}

void CCBitSet::SetBits(const BYTE* pSource, int n)
{
    if (n <= 0)
        n = nBits;
    if (pSource >= pBits && pSource < pBits + GetByteCount()) {
        // The source lies in our own bytes: keep them alive until copied.
        int nCopy = min(n / 8 + 1, GetByteCount() - (int)(pSource - pBits));
        // Copying stops at the end of the old array and the rest stays 0: with 20 flags (3 bytes)
        // and pSource one byte in, 2 bytes are copied.
        BYTE* pNew = new BYTE[n / 8 + 1];
        memset(pNew, 0, n / 8 + 1);
        memmove(pNew, pSource, nCopy);
        delete[] pBits;
        pBits = pNew;
        nBits = n;
    } else {
        // Here pSource must supply n / 8 + 1 bytes, so 16 flags read 3.
        Resize(n);
        memmove(pBits, pSource, GetByteCount());
    }
    Recount();
}

BYTE CCBitSet::OtherByte(const CCBitSet& other, int i) const
{
    return i < other.GetByteCount() ? other.pBits[i] : 0;
}

void CCBitSet::And(const CCBitSet& other)
{
    for (int i = 0; i < GetByteCount(); i++)
        pBits[i] &= OtherByte(other, i);
    Recount();
}

void CCBitSet::Or(const CCBitSet& other)
{
    for (int i = 0; i < GetByteCount(); i++)
        pBits[i] |= OtherByte(other, i);
    Recount();
}

void CCBitSet::Xor(const CCBitSet& other)
{
    for (int i = 0; i < GetByteCount(); i++)
        pBits[i] ^= OtherByte(other, i);
    Recount();
}

bool CCBitSet::operator==(const CCBitSet& other) const
{
    for (int i = 0; i < GetByteCount(); i++)
        if (pBits[i] != OtherByte(other, i))
            return false;
    return true;
}

CCBitSet& CCBitSet::operator=(const CCBitSet& other)
{
    if (this != &other) {
        Resize(other.nBits);
        memcpy(pBits, other.pBits, GetByteCount());
        Recount();
    }
    return *this;
}

int CCBitSet::CopyCommon(const CCBitSet& other)
{
    int n = min(other.GetSize(), GetSize());
    if (n == 0)
        return 0;
    // Whole bytes go first, then single flags, so this set's flags from n on survive: n = 20
    // copies 2 bytes and sets flags 16 to 19.
    memcpy(pBits, other.pBits, n / 8);
    for (int j = (n / 8) * 8; j < n; j++)
        Set(j, other.IsSet(j));
    Recount();
    return 1;
}

// ccbitset.h - fixed-size set of flags that keeps the number of set flags.
#pragma once
#include <afxwin.h>

// The bytes are nBits / 8 + 1 long; the spare bits of the last byte are seen only by the
// byte-wise operations (And, Or, Xor, ==, GetBits, SetBits).
class CCBitSet
{
public:
    explicit CCBitSet(int nSize);
    CCBitSet(const CCBitSet& other);
    ~CCBitSet();

    int   GetSize() const { return nBits; }
    int   GetSetCount() const { return nSetBits; }
    BYTE* GetBits() const { return pBits; }

    BOOL IsSet(int i) const;              // FALSE outside the set
    void Set(int i, BOOL bSet);           // ignored (with a report) outside the set
    void SetAll();
    void ClearAll();
    void Invert();
    BOOL IsEmpty() const { return nSetBits <= 0; }
    BOOL IsFull() const { return nSetBits == nBits; }
    int  FindFirstSet() const;
    void Recount();
    void SetBits(const BYTE* pSource, int n);   // n = 0 keeps the size

    // Combined over this set's bytes; bytes the other set lacks count as 0.
    void And(const CCBitSet& other);
    void Or(const CCBitSet& other);
    void Xor(const CCBitSet& other);
    bool operator==(const CCBitSet& other) const;
    CCBitSet& operator=(const CCBitSet& other);
    int  CopyCommon(const CCBitSet& other);

private:
    int  GetByteCount() const { return nBits / 8 + 1; }
    static int  ByteOf(int i) { return i >> 3; }
    static BYTE MaskOf(int i);
    BYTE OtherByte(const CCBitSet& other, int i) const;
    void Resize(int n);

    BYTE* pBits;
    int   nBits;
    int   nSetBits;
};

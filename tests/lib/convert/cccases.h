// cccases.h - tables of one-call cases for the byte-map converters: input, position, output
// and count.
#pragma once
#include "cctest.h"

struct Case
{
    std::string what;
    std::string in;
    size_t nPos;
    std::string out;
    int nCount;
};

inline void ExpectCases(int nCode, const std::vector<Case>& cases, int nArg = 0)
{
    for (const Case& c : cases) {
        OneCall r = CallAt(c.in, c.nPos, nCode, 0, nArg);
        EXPECT_EQ(c.out, r.out) << "code " << nCode << ": " << c.what;
        EXPECT_EQ(c.nCount, r.nCount) << "code " << nCode << ": " << c.what;
    }
}

inline std::string Str(std::initializer_list<int> bytes) { return Bytes(bytes); }

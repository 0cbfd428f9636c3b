// ccdrive.h - minimal drivers that walk a string or a sequence of blocks through ConvertChar the
// way the converter object does, for the tests and the benchmark.
#pragma once
#include "ccconvch.h"
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

struct DriveArgs
{
    int nArg = 0;
    int nFlags = 0;
    int nLastIArg = 0;
    int bZarInput = 0;
    int bZarMode = 0;
    int bSymbolFont = 0;
    void (*pfnBeforeEach)() = nullptr;  // called before each position (no runs then)
};

// A run of plain bytes at p, as the converter object takes it: 0 when the code has none there or
// every position must be called.
inline int DriveRun(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, std::string& result,
                    int nCode, int* pFlags, const DriveArgs& a)
{
    if (a.pfnBeforeEach)
        return 0;
    char out[CONVOUT_STRING];
    int nOut = 0;
    int n = ConvertRun(pStart, p, pEnd, out, sizeof out, nCode, pFlags, a.bZarInput, &nOut);
    result.append(out, nOut);
    return n;
}

// One position: the context of the converter object (32 before the input, 0 after its end).
inline int DrivePosition(const BYTE* pStart, const BYTE* p, char* out, int nOutSize, int nCode,
                         int* pFlags, const DriveArgs& a)
{
    BYTE prev1 = p - 1 >= pStart ? p[-1] : 32;
    BYTE prev2 = p - 2 >= pStart ? p[-2] : 32;
    BYTE prev3 = p - 3 >= pStart ? p[-3] : 32;
    BYTE next1 = p[1];
    BYTE next2 = next1 ? p[2] : 0;
    BYTE next3 = next2 ? p[3] : 0;
    if (a.pfnBeforeEach)
        a.pfnBeforeEach();
    if (nOutSize == 1)
        out[0] = 0;  // only the first byte, as in the file conversion
    else
        memset(out, 0, nOutSize);
    return ConvertChar(prev3, prev2, prev1, p, next1, next2, next3, out, nCode, pFlags, a.nArg,
                       a.nLastIArg, a.bZarInput, a.bZarMode, a.bSymbolFont);
}

struct DriveStats
{
    int nCalls = 0;
    size_t nLongestOut = 0;  // the longest output of one call
};

// Converts a string as one block that is the last. The walk ends when a call makes no progress:
// it consumed nothing, wrote nothing and left the flags word as it was (an unknown code).
inline std::string DriveString(const std::string& in, int nCode, const DriveArgs& a = DriveArgs(),
                               DriveStats* pStats = nullptr)
{
    achRunBuf[0] = 0;
    bEndOfInput = 1;
    int nFlags = a.nFlags;
    const BYTE* pStart = (const BYTE*)in.c_str();
    BeginInput(pStart);
    std::string result;
    char out[CONVOUT_STRING];
    const BYTE* p = pStart;
    DriveStats stats;
    const BYTE* pEnd = pStart + in.size();
    while (*p) {
        size_t nWritten = result.size();
        if (int nRun = DriveRun(pStart, p, pEnd, result, nCode, &nFlags, a)) {
            stats.nCalls++;
            stats.nLongestOut = std::max(stats.nLongestOut, result.size() - nWritten);
            p += nRun;
            continue;
        }
        int nBefore = nFlags;
        int n = DrivePosition(pStart, p, out, sizeof out, nCode, &nFlags, a);
        stats.nCalls++;
        stats.nLongestOut = std::max(stats.nLongestOut, strlen(out));
        result += out;
        if (n == 0 && out[0] == 0 && nFlags == nBefore)
            break;
        p += n;
    }
    lpInputStart = NULL;
    if (pStats)
        *pStats = stats;
    return result;
}

// Converts blocks as the file conversion does: each block ends in a 0 that the converters see,
// the ten bytes before it are kept as context, the last block is marked as the end of the input.
// A count that carries past a block is taken off the start of the next.
inline std::string DriveBlocks(const std::vector<std::string>& blocks, int nCode,
                               const DriveArgs& a = DriveArgs())
{
    achRunBuf[0] = 0;
    bEndOfInput = 0;
    int nFlags = a.nFlags;
    std::string result, context;
    size_t nCarry = 0;
    char out[CONVOUT_FILE];
    size_t nInput = 0;
    for (const std::string& block : blocks)
        nInput += block.size();
    result.reserve(nInput);  // most codes write about a byte for a byte
    for (size_t b = 0; b < blocks.size(); b++) {
        if (b + 1 == blocks.size())
            bEndOfInput = 1;
        std::string buf = context + blocks[b];
        const BYTE* pStart = (const BYTE*)buf.c_str();
        BeginInput(pStart);
        const BYTE* pBlock = pStart + context.size();
        const BYTE* pEnd = pBlock + blocks[b].size();
        const BYTE* p = pBlock + nCarry;
        while (p < pEnd) {
            if (int nRun = DriveRun(pStart, p, pEnd, result, nCode, &nFlags, a)) {
                p += nRun;
                continue;
            }
            int nBefore = nFlags;
            // The file conversion clears only the first byte of its output.
            int n = DrivePosition(pStart, p, out, 1, nCode, &nFlags, a);
            if (out[0] != 0 && out[1] == 0)
                result += out[0];  // most positions write one byte
            else
                result += out;
            if (n == 0 && out[0] == 0 && nFlags == nBefore)
                break;
            p += n;
        }
        nCarry = p > pEnd ? p - pEnd : 0;
        std::string all = buf.substr(0, pEnd - pStart);
        context = all.size() > 10 ? all.substr(all.size() - 10) : all;
    }
    lpInputStart = NULL;
    return result;
}

// The libFuzzer program: one program for every entry point, the one to run named by the
// environment variable ZELK_FUZZ_TARGET (see docs/decisions/fuzzing.md).
#include "fuzz_targets.h"

#include <stdio.h>
#include <stdlib.h>

namespace {
const fuzz::Target* g_pTarget = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* pszName = getenv("ZELK_FUZZ_TARGET");
    g_pTarget = pszName ? fuzz::FindTarget(pszName) : nullptr;
    if (!g_pTarget) {
        fprintf(stderr, "Set ZELK_FUZZ_TARGET to one of:");
        for (const fuzz::Target& t : fuzz::Targets())
            fprintf(stderr, " %s", t.pszName);
        fprintf(stderr, "\n");
        exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    g_pTarget->pfnRun(pData, nSize);
    return 0;
}

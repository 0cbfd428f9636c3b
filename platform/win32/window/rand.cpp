// rand and srand as the Windows C runtime has them: a per-thread linear congruential generator
// with 15-bit results (RAND_MAX 32767). Defined here, they take the place of the C library's for
// every program linking the platform, since the linker finds them before the C library.
#include <stdlib.h>

namespace {
thread_local unsigned int t_uHoldRand = 1;
}

void srand(unsigned int uSeed) noexcept { t_uHoldRand = uSeed; }

int rand() noexcept
{
    t_uHoldRand = t_uHoldRand * 214013u + 2531011u;
    return (int)((t_uHoldRand >> 16) & 0x7FFF);
}

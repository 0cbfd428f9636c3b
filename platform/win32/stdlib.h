// stdlib.h - the C library's, with the Windows C runtime's RAND_MAX: rand() gives 15-bit
// results here (__wrap_rand, platform/win32/kernel/crt.cpp).
#pragma once
#include_next <stdlib.h>
#undef RAND_MAX
#define RAND_MAX 0x7FFF

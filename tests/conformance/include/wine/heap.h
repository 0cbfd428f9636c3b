// The source package's own allocation helpers, on the C library's heap as the adapter's
// process heap is.
#pragma once
#include <stdlib.h>

static inline void *heap_alloc(size_t n) { return malloc(n); }
static inline void *heap_alloc_zero(size_t n) { return calloc(1, n ? n : 1); }
static inline void *heap_realloc(void *p, size_t n) { return realloc(p, n); }
static inline void heap_free(void *p) { free(p); }

// host_memory.h - large zeroed blocks straight from the system, for pixels and VirtualAlloc.
//
// The pages are made only when first touched, so nothing clears a block its owner is about to
// write, and rows never drawn cost nothing. Blocks of 2 MB and more are placed and advised so the
// kernel can back them with huge pages: a few faults instead of one per 4 KB page. A few freed
// blocks of up to 16 MB are kept and cleared for the next request of their size, to the end of
// the last page their owner had.
#pragma once
#include <cstddef>

namespace host {

void* AllocatePages(size_t cb);          // zeroed; nullptr when refused
void  FreePages(void* p, size_t cb);     // cb as allocated
size_t WholePages(size_t cb);            // cb rounded up to the system's page size

// An owning, move-only block of such pages.
class PageBuffer {
public:
    PageBuffer() = default;
    PageBuffer(PageBuffer&& o) noexcept : m_p(o.m_p), m_cb(o.m_cb) { o.m_p = nullptr, o.m_cb = 0; }
    PageBuffer& operator=(PageBuffer&& o) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer() { Reset(); }

    bool Allocate(size_t cb);            // replaces the block with a zeroed one of cb bytes
    void Reset();
    unsigned char* data() const { return m_p; }
    size_t size() const { return m_cb; }
    bool empty() const { return m_cb == 0; }

private:
    unsigned char* m_p = nullptr;
    size_t m_cb = 0;
};

} // namespace host

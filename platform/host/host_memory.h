// host_memory.h - large zeroed blocks straight from the system, for pixels and VirtualAlloc.
//
// The pages are made only when first touched, so nothing clears a block its owner is about to
// write, and rows never drawn cost nothing. Blocks of 2 MB and more that their owner fills whole
// (pixel surfaces) may ask for huge pages: placed and advised so the kernel can back them so, a few
// faults instead of one per 4 KB page. Other blocks (VirtualAlloc's, which Windows commits in
// small pages unless asked otherwise) keep small pages, so a block written here and there costs
// the pages written, not 2 MB each. A few freed blocks of up to 32 MB each, 64 MB in all, are
// kept and cleared for the next request of their size and kind, to the end of the last page
// their owner had.
#pragma once
#include <cstddef>

namespace host {

enum class Pages { Small, Huge };       // Huge: the owner writes the whole block

void* AllocatePages(size_t cb, Pages kind = Pages::Small);    // zeroed; nullptr when refused
void  FreePages(void* p, size_t cb, Pages kind = Pages::Small); // cb and kind as allocated
size_t WholePages(size_t cb);            // cb rounded up to the system's page size

// Lends cb bytes (whole pages, zeroed) for the life of the process from the unused end of a
// huge-page block in use, whose last huge page backs them already once its owner has written the
// block (the screen's surface): memory that costs no page faults of its own, where fresh pages
// cost a program's start more than the work done in them. Lent once, to one borrower that keeps
// it to itself: nullptr to every later call, and when no block has room for cb bytes.
unsigned char* HugeTail(size_t cb);

// An owning, move-only block of such pages.
class PageBuffer {
public:
    explicit PageBuffer(Pages kind = Pages::Small) : m_kind(kind) {}
    PageBuffer(PageBuffer&& o) noexcept : m_p(o.m_p), m_cb(o.m_cb), m_kind(o.m_kind) { o.m_p = nullptr, o.m_cb = 0; }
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
    Pages m_kind = Pages::Small;
};

} // namespace host

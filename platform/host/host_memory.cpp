// Zeroed page blocks; see host_memory.h.
#include "host_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace host {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a mapping of its own costs more than the allocator's zeroing. Under the address
// checker every block comes from the allocator, so overruns of large pictures are still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSmallBlock = SIZE_MAX;
#else
constexpr size_t kSmallBlock = size_t(64) << 10;
#endif

size_t PageSize()
{
    static const size_t s_cb = size_t(sysconf(_SC_PAGESIZE));
    return s_cb;
}

size_t Rounded(size_t cb, size_t unit) { return (cb + unit - 1) / unit * unit; }

} // namespace

size_t WholePages(size_t cb) { return Rounded(cb, PageSize()); }

namespace {

bool InHugePages(size_t cb, Pages kind) { return kind == Pages::Huge && cb >= kHugePage; }

// A block in huge pages ends on a huge-page boundary too, or its last part would be made of small
// pages, one fault each.
size_t MappedSize(size_t cb, Pages kind) { return Rounded(cb, InHugePages(cb, kind) ? kHugePage : PageSize()); }

// Freed large blocks kept for the next request of the same mapped size, so a picture made and
// dropped again and again (a canvas per paint, a page per printed page) is not mapped, faulted
// and unmapped each time. Only the pages the last owner had are cleared on reuse, to the end of
// the last one: an owner may write all of a page it was given (VirtualAlloc's memory is whole
// pages), and the rest of the mapping was never handed out and is still zero. A few blocks within a byte bound, the oldest
// going back to the kernel first. A block is kept up to half the bound, as the C library keeps
// heap blocks up to 32 MB: a picture's halved copy (19 MB for 25 Mpx) is made again and again.
constexpr int kKeptBlocks = 8;
constexpr size_t kKeptBytes = size_t(64) << 20;
constexpr size_t kKeptBlock = kKeptBytes / 2;

struct KeptBlock {
    void* p;
    size_t cbMap, cbUsed;
    Pages kind;
};

struct KeptBlocks {
    std::mutex lock;
    KeptBlock a[kKeptBlocks];
    int n = 0;
    size_t cbTotal = 0;

    void* Take(size_t cbMap, Pages kind)
    {
        void* p = nullptr;
        size_t cbUsed = 0;
        {
            std::lock_guard<std::mutex> g(lock);
            for (int i = n - 1; i >= 0; i--)
                if (a[i].cbMap == cbMap && a[i].kind == kind) {
                    p = a[i].p;
                    cbUsed = a[i].cbUsed;
                    cbTotal -= cbMap;
                    memmove(a + i, a + i + 1, (n - i - 1) * sizeof(KeptBlock));
                    n--;
                    break;
                }
        }
        if (p)
            memset(p, 0, WholePages(cbUsed) < cbMap ? WholePages(cbUsed) : cbMap);
        return p;
    }

    // FALSE when the block is too large to keep.
    bool Keep(void* p, size_t cbMap, size_t cbUsed, Pages kind)
    {
        if (cbMap > kKeptBlock)
            return false;
        KeptBlock aDrop[kKeptBlocks];
        int nDrop = 0;
        {
            std::lock_guard<std::mutex> g(lock);
            while (n > 0 && (n == kKeptBlocks || cbTotal + cbMap > kKeptBytes)) {
                aDrop[nDrop++] = a[0];
                cbTotal -= a[0].cbMap;
                memmove(a, a + 1, (n - 1) * sizeof(KeptBlock));
                n--;
            }
            a[n++] = {p, cbMap, cbUsed, kind};
            cbTotal += cbMap;
        }
        for (int i = 0; i < nDrop; i++)
            munmap(aDrop[i].p, aDrop[i].cbMap);
        return true;
    }
};

KeptBlocks& Kept()
{
    static KeptBlocks* s_p = new KeptBlocks;   // never destroyed: blocks are freed at exit too
    return *s_p;
}

// The huge-page blocks in use (the first few), and the tail lent from one of them (HugeTail).
// The block that holds the tail is never kept for reuse: freed, all of it but the tail goes.
struct HugeBlocks {
    struct Block {
        unsigned char* p;
        size_t cbUsed;   // mapped to MappedSize(cbUsed, Pages::Huge)
    };
    std::mutex lock;
    Block a[8];
    int n = 0;
    unsigned char* pTail = nullptr;
    size_t cbTail = 0;
    unsigned char* pHolder = nullptr;   // the block in use whose mapping holds the tail

    void Add(void* p, size_t cbUsed)
    {
        std::lock_guard<std::mutex> g(lock);
        if (n < int(sizeof(a) / sizeof(a[0])))
            a[n++] = {static_cast<unsigned char*>(p), cbUsed};
    }

    // TRUE when the block held the tail and is gone now, but for the tail.
    bool Remove(void* p)
    {
        std::lock_guard<std::mutex> g(lock);
        for (int i = 0; i < n; i++)
            if (a[i].p == p) {
                Block b = a[i];
                memmove(a + i, a + i + 1, (n - i - 1) * sizeof(Block));
                n--;
                if (b.p != pHolder)
                    return false;
                pHolder = nullptr;
                munmap(b.p, size_t(pTail - b.p));
                unsigned char* pEnd = b.p + MappedSize(b.cbUsed, Pages::Huge);
                if (pEnd > pTail + cbTail)
                    munmap(pTail + cbTail, size_t(pEnd - (pTail + cbTail)));
                return true;
            }
        return false;
    }

    // Lent once: a second borrower would write into the first one's memory.
    unsigned char* Tail(size_t cb)
    {
        std::lock_guard<std::mutex> g(lock);
        if (pTail)
            return nullptr;
        for (int i = 0; i < n; i++)
            if (MappedSize(a[i].cbUsed, Pages::Huge) - WholePages(a[i].cbUsed) >= WholePages(cb)) {
                pHolder = a[i].p;
                pTail = a[i].p + WholePages(a[i].cbUsed);
                cbTail = WholePages(cb);
                return pTail;
            }
        return nullptr;
    }
};

HugeBlocks& HugeInUse()
{
    static HugeBlocks* s_p = new HugeBlocks;   // never destroyed, as the tail it lends
    return *s_p;
}

} // namespace

unsigned char* HugeTail(size_t cb) { return cb ? HugeInUse().Tail(cb) : nullptr; }

void* AllocatePages(size_t cb, Pages kind)
{
    if (cb == 0)
        cb = 1;
    if (cb < kSmallBlock)
        return calloc(1, cb);
    size_t cbMap = MappedSize(cb, kind);
    if (void* p = Kept().Take(cbMap, kind)) {
        if (InHugePages(cb, kind))
            HugeInUse().Add(p, cb);
        return p;
    }
    if (!InHugePages(cb, kind)) {
        void* p = mmap(nullptr, cbMap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
    // Over-map by a huge page and trim both ends so the block starts on a huge-page boundary.
    size_t cbSpan = cbMap + kHugePage;
    void* pSpan = mmap(nullptr, cbSpan, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pSpan == MAP_FAILED)
        return nullptr;
    uintptr_t uSpan = uintptr_t(pSpan), uStart = Rounded(uSpan, kHugePage);
    if (uStart > uSpan)
        munmap(pSpan, uStart - uSpan);
    size_t cbTail = uSpan + cbSpan - (uStart + cbMap);
    if (cbTail)
        munmap(reinterpret_cast<void*>(uStart + cbMap), cbTail);
    void* p = reinterpret_cast<void*>(uStart);
#ifdef MADV_HUGEPAGE
    madvise(p, cbMap, MADV_HUGEPAGE);
#endif
    HugeInUse().Add(p, cb);
    return p;
}

void FreePages(void* p, size_t cb, Pages kind)
{
    if (!p)
        return;
    if (cb == 0)
        cb = 1;
    if (cb < kSmallBlock)
        free(p);
    else if (InHugePages(cb, kind) && HugeInUse().Remove(p))
        return;
    else if (!Kept().Keep(p, MappedSize(cb, kind), cb, kind))
        munmap(p, MappedSize(cb, kind));
}

PageBuffer& PageBuffer::operator=(PageBuffer&& o) noexcept
{
    if (this != &o) {
        Reset();
        m_p = o.m_p;
        m_cb = o.m_cb;
        m_kind = o.m_kind;
        o.m_p = nullptr;
        o.m_cb = 0;
    }
    return *this;
}

bool PageBuffer::Allocate(size_t cb)
{
    Reset();
    m_p = static_cast<unsigned char*>(AllocatePages(cb, m_kind));
    if (!m_p)
        return false;
    m_cb = cb;
    return true;
}

void PageBuffer::Reset()
{
    FreePages(m_p, m_cb, m_kind);
    m_p = nullptr;
    m_cb = 0;
}

} // namespace host

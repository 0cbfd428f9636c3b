// Global and local memory. Every block has a handle in the kernel's table, so a wrong or freed
// handle fails with ERROR_INVALID_HANDLE; a moveable block keeps its contents when resized.
#include "caller.h"
#include "files.h"
#include "handles.h"
#include "host_memory.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

using namespace zelk;

namespace {

struct MemoryObject : KernelObject {
    void* p = nullptr;
    SIZE_T size = 0;
    UINT flags = 0;
    UINT locks = 0;
    ~MemoryObject() override { free(p); }
};

// Fixed blocks are known by their address. Never destroyed, like the handle table.
std::mutex g_lock;
std::map<const void*, HANDLE>& g_fixed = *new std::map<const void*, HANDLE>;

std::shared_ptr<MemoryObject> Get(HGLOBAL hMem, HANDLE* pHandle)
{
    HANDLE h = hMem;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_fixed.find(hMem);
        if (it != g_fixed.end())
            h = it->second;
    }
    std::shared_ptr<MemoryObject> m = GetHandleAs<MemoryObject>(h);
    if (!m)
        SetLastError(ERROR_INVALID_HANDLE);
    if (pHandle)
        *pHandle = h;
    return m;
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    auto m = std::make_shared<MemoryObject>();
    m->p = (uFlags & GMEM_ZEROINIT) ? calloc(dwBytes ? dwBytes : 1, 1) : malloc(dwBytes ? dwBytes : 1);
    if (!m->p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    m->size = dwBytes;
    m->flags = uFlags;
    HANDLE h = AddHandle(m);
    if (uFlags & GMEM_MOVEABLE)
        return h;
    std::lock_guard<std::mutex> guard(g_lock);
    g_fixed[m->p] = h;
    return (HGLOBAL)m->p;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem)
{
    std::shared_ptr<MemoryObject> m = Get(hMem, NULL);
    if (!m)
        return NULL;
    if (m->flags & GMEM_MOVEABLE)
        m->locks++;
    return m->p;
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    std::shared_ptr<MemoryObject> m = Get(hMem, NULL);
    if (!m)
        return FALSE;
    if (m->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    m->locks--;
    SetLastError(ERROR_SUCCESS);
    return m->locks != 0;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem)
{
    std::shared_ptr<MemoryObject> m = Get(hMem, NULL);
    return m ? m->size : 0;
}

UINT WINAPI GlobalFlags(HGLOBAL hMem)
{
    std::shared_ptr<MemoryObject> m = Get(hMem, NULL);
    return m ? (m->locks & GMEM_LOCKCOUNT) : GMEM_INVALID_HANDLE;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID pMem)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_fixed.find(pMem);
    if (it != g_fixed.end())
        return (HGLOBAL)pMem;
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    HANDLE h;
    std::shared_ptr<MemoryObject> m = Get(hMem, &h);
    if (!m)
        return NULL;
    if (uFlags & GMEM_MODIFY) {
        m->flags = (m->flags & ~GMEM_DISCARDABLE) | (uFlags & GMEM_DISCARDABLE);
        return hMem;
    }
    // The contents are kept; a fixed block's address (its handle) may change, as with
    // GMEM_MOVEABLE on Windows.
    bool bFixed = !(m->flags & GMEM_MOVEABLE);
    void* p = realloc(m->p, dwBytes ? dwBytes : 1);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > m->size)
        memset((char*)p + m->size, 0, dwBytes - m->size);
    if (bFixed) {
        std::lock_guard<std::mutex> guard(g_lock);
        g_fixed.erase(m->p);
        g_fixed[p] = h;
    }
    m->p = p;
    m->size = dwBytes;
    return bFixed ? (HGLOBAL)p : hMem;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    if (!hMem)
        return NULL;
    HANDLE h;
    std::shared_ptr<MemoryObject> m = Get(hMem, &h);
    if (!m)
        return hMem;   // failure returns the handle
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_fixed.erase(m->p);
    }
    RemoveHandle(h);
    return NULL;
}

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) { return GlobalAlloc(uFlags, uBytes); }
HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) { return GlobalReAlloc(hMem, uBytes, uFlags); }
LPVOID WINAPI LocalLock(HLOCAL hMem) { return GlobalLock(hMem); }
BOOL WINAPI LocalUnlock(HLOCAL hMem) { return GlobalUnlock(hMem); }
SIZE_T WINAPI LocalSize(HLOCAL hMem) { return GlobalSize(hMem); }
HLOCAL WINAPI LocalFree(HLOCAL hMem) { return GlobalFree(hMem); }

// Only what a program needs for a large zeroed block: commit at a place of the system's choice,
// release as a whole. The memory is whole pages, all zero, as Windows commits it: a program may
// use every byte of its last page. The sizes are kept to give the pages back.
namespace {
std::map<const void*, SIZE_T>& g_virtual = *new std::map<const void*, SIZE_T>;
}

LPVOID WINAPI VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect)
{
    if (lpAddress || dwSize == 0 || !(flAllocationType & MEM_COMMIT) ||
        (flAllocationType & ~(MEM_COMMIT | MEM_RESERVE)) || flProtect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    SIZE_T cbPages = host::WholePages(dwSize);
    void* p = cbPages >= dwSize ? host::AllocatePages(cbPages) : nullptr;
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    g_virtual[p] = cbPages;
    return p;
}

BOOL WINAPI VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType)
{
    SIZE_T cb = 0;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_virtual.find(lpAddress);
        if (dwFreeType != MEM_RELEASE || dwSize != 0 || it == g_virtual.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        cb = it->second;
        g_virtual.erase(it);
    }
    host::FreePages(lpAddress, cb);
    return TRUE;
}

// ---- the caller's memory ----------------------------------------------------------------------

namespace {

// Copies between the caller's bytes and ours through the kernel, which answers a fault with an
// error instead of a signal. Where the calls are not allowed (a sandbox), only the first 64 KB,
// which no program owns, is refused.
bool CopyThroughKernel(void* pOurs, void* pTheirs, size_t cb, bool bWrite)
{
    static const pid_t s_pid = getpid();
    iovec ours = {pOurs, cb}, theirs = {pTheirs, cb};
    ssize_t n = bWrite ? process_vm_writev(s_pid, &ours, 1, &theirs, 1, 0)
                       : process_vm_readv(s_pid, &ours, 1, &theirs, 1, 0);
    if (n < 0 && (errno == ENOSYS || errno == EPERM))
        return (uintptr_t)pTheirs >= 0x10000;
    return n == ssize_t(cb);
}

bool Reach(const void* p, size_t cb, bool bWrite)
{
    BYTE ab[256];
    for (size_t i = 0; i < cb; i += sizeof ab) {
        void* pAt = const_cast<BYTE*>(static_cast<const BYTE*>(p)) + i;
        size_t n = std::min(cb - i, sizeof ab);
        // Written back as they were read: a write is known to work only by writing.
        if (!CopyThroughKernel(ab, pAt, n, false) || (bWrite && !CopyThroughKernel(ab, pAt, n, true)))
            return false;
    }
    return true;
}

} // namespace

// A file's view may show pages not mapped in yet, or read-only ones a copy view makes writable at
// the first write: the view knows.
bool zelk::CallerCanRead(const void* p, size_t cb) { return !cb || (p && (Reach(p, cb, false) || ViewAllows(p, cb, false))); }

bool zelk::CallerCanWrite(void* p, size_t cb) { return !cb || (p && (Reach(p, cb, true) || ViewAllows(p, cb, true))); }

// The COM base: GUIDs, the task allocator, apartment initialisation and the classes served.
#define INITGUID
#include "shell_internal.h"

#include <host.h>

#include <deque>
#include <memory>
#include <mutex>
#include <stdio.h>
#include <stdlib.h>
#include <vector>

namespace shell {

namespace {

// Dead objects are kept this long before their memory goes back.
constexpr size_t kGraveyard = 4096;

} // namespace

// The allocator's live blocks with their sizes, in an open-addressed table (linear probing,
// a freed slot closed up by moving back the ones after it): giving or freeing a block costs
// no allocation of its own (a folder's listing gives one per item).
class BlockTable {
public:
    void Insert(void* pv, size_t cb)
    {
        if ((m_nLive + 1) * 2 > m_slots.size())
            Grow();
        size_t i = Home(pv);
        while (m_slots[i].pv)
            i = Next(i);
        m_slots[i] = Slot{pv, cb};
        m_nLive++;
    }
    // False when pv is no live block.
    bool Erase(void* pv)
    {
        size_t i;
        if (!FindSlot(pv, &i))
            return false;
        // Each block after the hole up to the next empty slot moves into it unless its home
        // lies between the hole and where it is.
        for (size_t j = Next(i); m_slots[j].pv; j = Next(j)) {
            size_t k = Home(m_slots[j].pv);
            bool bStays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
            if (!bStays) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = Slot{nullptr, 0};
        m_nLive--;
        return true;
    }
    bool Find(void* pv, size_t* pcb) const
    {
        size_t i;
        if (!FindSlot(pv, &i))
            return false;
        if (pcb)
            *pcb = m_slots[i].cb;
        return true;
    }

private:
    struct Slot {
        void* pv;   // null: empty
        size_t cb;
    };
    size_t Next(size_t i) const { return (i + 1) & (m_slots.size() - 1); }
    // Blocks given one after another lie side by side in the heap, and their slots too (a
    // folder's items are given and freed in runs): the table is walked, not jumped about in.
    // The higher bits are folded in so that blocks far apart do not pile up on one slot.
    size_t Home(void* pv) const
    {
        uintptr_t x = (uintptr_t)pv >> 4;
        return (size_t)(x ^ (x >> 12) ^ (x >> 24)) & (m_slots.size() - 1);
    }
    bool FindSlot(void* pv, size_t* pi) const
    {
        if (!pv || m_slots.empty())
            return false;
        for (size_t i = Home(pv); m_slots[i].pv; i = Next(i))
            if (m_slots[i].pv == pv) {
                *pi = i;
                return true;
            }
        return false;
    }
    void Grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 1024 : m_slots.size() * 2, Slot{nullptr, 0});
        old.swap(m_slots);
        m_nLive = 0;
        for (const Slot& slot : old)
            if (slot.pv)
                Insert(slot.pv, slot.cb);
    }
    std::vector<Slot> m_slots;   // a power of two long, never more than half full
    size_t m_nLive = 0;
};

namespace {

struct ComState {
    std::mutex lock;
    BlockTable blocks;
    std::deque<ObjectBase*> dead;
};

ComState& State()
{
    static ComState* s = new ComState;
    return *s;
}

thread_local int t_nInit = 0;   // CoInitialize calls not yet matched on this thread

class TaskAllocator : public IMalloc {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMalloc)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The allocator itself lives as long as the process; the count is of the program's references.
    STDMETHODIMP_(ULONG) AddRef() override
    {
        host::CountAllocatorRefs(1);
        return 2 + host::ShellObjectCounts().nAllocatorRefs;
    }
    STDMETHODIMP_(ULONG) Release() override
    {
        if (host::ShellObjectCounts().nAllocatorRefs <= 0) {
            host::ReportFailure("the shell allocator was released more often than it was handed out");
            return 1;
        }
        host::CountAllocatorRefs(-1);
        return 1 + host::ShellObjectCounts().nAllocatorRefs;
    }
    STDMETHODIMP_(void*) Alloc(SIZE_T cb) override { return shell::Alloc(cb); }
    STDMETHODIMP_(void*) Realloc(void* pv, SIZE_T cb) override { return CoTaskMemRealloc(pv, cb); }
    STDMETHODIMP_(void) Free(void* pv) override { shell::Free(pv); }
    STDMETHODIMP_(SIZE_T) GetSize(void* pv) override
    {
        std::lock_guard<std::mutex> guard(State().lock);
        size_t cb = 0;
        return State().blocks.Find(pv, &cb) ? cb : (SIZE_T)-1;
    }
    STDMETHODIMP_(int) DidAlloc(void* pv) override
    {
        std::lock_guard<std::mutex> guard(State().lock);
        return pv ? (int)State().blocks.Find(pv, nullptr) : -1;
    }
    STDMETHODIMP_(void) HeapMinimize() override {}
};

TaskAllocator g_allocator;

} // namespace

ObjectBase::ObjectBase() { host::CountShellObjects(1); }

ObjectBase::~ObjectBase() {}

ULONG ObjectBase::AddRefObject()
{
    if (m_bDead) {
        host::ReportFailure("a shell object was used after its last Release");
        return 0;
    }
    return (ULONG)++m_cRef;
}

ULONG ObjectBase::ReleaseObject()
{
    if (m_bDead) {
        host::ReportFailure("a shell object was released after its last reference");
        return 0;
    }
    if (--m_cRef > 0)
        return (ULONG)m_cRef;
    m_bDead = true;
    Final();
    host::CountShellObjects(-1);
    ObjectBase* pOld = nullptr;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        State().dead.push_back(this);
        if (State().dead.size() > kGraveyard) {
            pOld = State().dead.front();
            State().dead.pop_front();
        }
    }
    delete pOld;
    return 0;
}

HRESULT ObjectBase::Answer(REFIID riid, void** ppv, std::initializer_list<Interface> interfaces)
{
    if (!ppv)
        return E_POINTER;
    for (const Interface& i : interfaces)
        if (IsEqualIID(riid, *i.piid) || (IsEqualIID(riid, IID_IUnknown) && &i == interfaces.begin())) {
            i.p->AddRef();
            *ppv = i.p;
            return S_OK;
        }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

void* Alloc(size_t cb)
{
    void* pv = malloc(cb ? cb : 1);
    if (!pv)
        return nullptr;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        State().blocks.Insert(pv, cb);
    }
    host::CountShellBlocks(1);
    return pv;
}

void Free(void* pv)
{
    if (!pv)
        return;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        if (!State().blocks.Erase(pv)) {
            host::ReportFailure("a block the shell allocator did not give (or gave and took back) was freed");
            return;
        }
    }
    host::CountShellBlocks(-1);
    free(pv);
}

} // namespace shell

LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) { return shell::Alloc(cb); }

void WINAPI CoTaskMemFree(LPVOID pv) { shell::Free(pv); }

LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb)
{
    if (!pv)
        return shell::Alloc(cb);
    if (!cb) {
        shell::Free(pv);
        return nullptr;
    }
    size_t cbOld;
    {
        std::lock_guard<std::mutex> guard(shell::State().lock);
        if (!shell::State().blocks.Find(pv, &cbOld))
            return nullptr;
    }
    void* pNew = shell::Alloc(cb);
    if (!pNew)
        return nullptr;
    memcpy(pNew, pv, cbOld < cb ? cbOld : cb);
    shell::Free(pv);
    return pNew;
}

HRESULT WINAPI CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc)
{
    if (!ppMalloc)
        return E_INVALIDARG;
    if (dwMemContext != MEMCTX_TASK) {
        *ppMalloc = nullptr;
        return E_INVALIDARG;
    }
    shell::g_allocator.AddRef();
    *ppMalloc = &shell::g_allocator;
    return S_OK;
}

HRESULT WINAPI SHGetMalloc(LPMALLOC* ppMalloc) { return CoGetMalloc(MEMCTX_TASK, ppMalloc); }

HRESULT WINAPI CoInitializeEx(LPVOID, DWORD) { return shell::t_nInit++ == 0 ? S_OK : S_FALSE; }

HRESULT WINAPI CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

void WINAPI CoUninitialize(void)
{
    if (shell::t_nInit > 0)
        shell::t_nInit--;
}

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (shell::t_nInit == 0)
        return CO_E_NOTINITIALIZED;
    if (IsEqualCLSID(rclsid, CLSID_ShellLink)) {
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        if (!(dwClsContext & CLSCTX_INPROC_SERVER))
            return REGDB_E_CLASSNOTREG;
        return shell::CreateShellLink(riid, ppv);
    }
    return REGDB_E_CLASSNOTREG;
}

int WINAPI StringFromGUID2(REFGUID g, LPOLESTR lpsz, int cchMax)
{
    char buf[40];
    snprintf(buf, sizeof(buf), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned)g.Data1, g.Data2,
             g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    if (!lpsz || cchMax < 39)
        return 0;
    for (int i = 0; i < 39; i++)
        lpsz[i] = (OLECHAR)buf[i];
    return 39;
}

// The COM base: GUIDs, the task allocator, apartment initialisation and the classes served.
#define INITGUID
#include "shell_internal.h"

#include <host.h>

#include <deque>
#include <memory>
#include <mutex>
#include <stdio.h>
#include <stdlib.h>
#include <unordered_map>

namespace shell {

namespace {

// Dead objects are kept this long before their memory goes back.
constexpr size_t kGraveyard = 4096;

struct ComState {
    std::mutex lock;
    std::unordered_map<void*, size_t> blocks;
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
        auto it = State().blocks.find(pv);
        return it == State().blocks.end() ? (SIZE_T)-1 : it->second;
    }
    STDMETHODIMP_(int) DidAlloc(void* pv) override
    {
        std::lock_guard<std::mutex> guard(State().lock);
        return pv ? (int)State().blocks.count(pv) : -1;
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
        State().blocks[pv] = cb;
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
        if (!State().blocks.erase(pv)) {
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
        auto it = shell::State().blocks.find(pv);
        if (it == shell::State().blocks.end())
            return nullptr;
        cbOld = it->second;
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

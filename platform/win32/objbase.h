// objbase.h - the component object model as the shell uses it: GUIDs, IUnknown, the task
// allocator, CoInitialize/CoCreateInstance for the classes the platform serves, and IPersistFile.
// Interfaces are C++ structs of pure virtual functions in the order Windows declares them.
#pragma once
#include "windef.h"
#include "winerror.h"

#include <string.h>

// The fields add up to 4 + 2 + 2 + 8 = 16 bytes with no padding, which the assertion below pins
// and the bytewise comparison in IsEqualGUID relies on.
typedef struct _GUID {
    DWORD Data1;
    WORD  Data2;
    WORD  Data3;
    BYTE  Data4[8];
} GUID, *LPGUID;
static_assert(sizeof(GUID) == 16, "GUID is 16 bytes");
typedef const GUID* LPCGUID;
typedef GUID IID;
typedef GUID CLSID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef const GUID& REFGUID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return memcmp(&a, &b, sizeof(GUID)) == 0; }
#define IsEqualIID(a, b)    IsEqualGUID(a, b)
#define IsEqualCLSID(a, b)  IsEqualGUID(a, b)
// IID and CLSID are typedefs of the same struct, so these serve them as well, and the compiler
// does not object when one is passed for the other.
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
inline bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }

// DEFINE_GUID declares; with INITGUID defined before the include it also defines.
#ifdef INITGUID
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    extern "C" const GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
#else
// One source file of the program has to define INITGUID, as com.cpp does: with none the names stay
// undefined at link time, with two they are defined twice.
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) extern "C" const GUID name
#endif

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
// The pasted u needs a literal as argument; a macro name would be glued to it unexpanded.
#define OLESTR(str) u##str

#define STDMETHODCALLTYPE
#define STDMETHOD(method)        virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP             HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type)      type STDMETHODCALLTYPE
#define PURE                     = 0
#define STDAPI                   extern "C" HRESULT WINAPI
#define STDAPI_(type)            extern "C" type WINAPI

#define SEVERITY_SUCCESS    0
#define SEVERITY_ERROR      1
#define FACILITY_NULL       0
#define FACILITY_ITF        4
#define FACILITY_WIN32      7
// The parts are ORed without masking, so a code above 0xFFFF would spill into the facility.
// Severity 1, facility 7 and code 5 give 0x80070005.
#define MAKE_HRESULT(sev, fac, code) \
    ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) | ((unsigned long)(code))))
#define HRESULT_CODE(hr)        ((hr) & 0xFFFF)
#define HRESULT_FACILITY(hr)    (((hr) >> 16) & 0x1FFF)
// The mask matters because shifting a negative HRESULT right copies the sign bit: a failure
// becomes -1, then 1.
#define HRESULT_SEVERITY(hr)    (((hr) >> 31) & 0x1)
inline HRESULT HRESULT_FROM_WIN32(unsigned long x)
{
    // Zero stays S_OK, and a value that is already a failing HRESULT passes unchanged, so
    // converting twice does no harm. Error 2 becomes 0x80070002.
    return (HRESULT)x <= 0 ? (HRESULT)x : (HRESULT)((x & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000);
}

#define CO_E_NOTINITIALIZED     ((HRESULT)0x800401F0L)
#define CLASS_E_NOAGGREGATION   ((HRESULT)0x80040110L)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define REGDB_E_CLASSNOTREG     ((HRESULT)0x80040154L)
#define STG_E_FILENOTFOUND      ((HRESULT)0x80030002L)
#define STG_E_PATHNOTFOUND      ((HRESULT)0x80030003L)
#define STG_E_ACCESSDENIED      ((HRESULT)0x80030005L)
#define STG_E_INVALIDHEADER     ((HRESULT)0x800300FBL)

// The order of the methods here and in the derived interfaces fixes the vtable slots. There is no
// virtual destructor: an object is given up through Release, not delete.
struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;
};
typedef IUnknown* LPUNKNOWN;

struct IMalloc : public IUnknown {
    STDMETHOD_(void*, Alloc)(SIZE_T cb) PURE;
    // A null pv allocates and a zero cb frees and returns null. Otherwise the contents move to a
    // new block, even when shrinking; on failure the old block stays valid.
    STDMETHOD_(void*, Realloc)(void* pv, SIZE_T cb) PURE;
    STDMETHOD_(void, Free)(void* pv) PURE;
    STDMETHOD_(SIZE_T, GetSize)(void* pv) PURE;
    STDMETHOD_(int, DidAlloc)(void* pv) PURE;
    STDMETHOD_(void, HeapMinimize)() PURE;
};
typedef IMalloc* LPMALLOC;

struct IPersist : public IUnknown {
    STDMETHOD(GetClassID)(CLSID* pClassID) PURE;
};

// Storage access modes of IPersistFile::Load.
#define STGM_READ               0x00000000L
// Access is a value, not a set of flags: STGM_READ is 0 and cannot be tested with &. The sharing
// modes are values too, since 0x30 contains the bits of both 0x10 and 0x20.
#define STGM_WRITE              0x00000001L
#define STGM_READWRITE          0x00000002L
#define STGM_SHARE_DENY_NONE    0x00000040L
#define STGM_SHARE_DENY_READ    0x00000030L
#define STGM_SHARE_DENY_WRITE   0x00000020L
#define STGM_SHARE_EXCLUSIVE    0x00000010L
#define STGM_CREATE             0x00001000L

struct IPersistFile : public IPersist {
    STDMETHOD(IsDirty)() PURE;
    STDMETHOD(Load)(LPCOLESTR pszFileName, DWORD dwMode) PURE;
    STDMETHOD(Save)(LPCOLESTR pszFileName, BOOL fRemember) PURE;
    STDMETHOD(SaveCompleted)(LPCOLESTR pszFileName) PURE;
    STDMETHOD(GetCurFile)(LPOLESTR* ppszFileName) PURE;
};
typedef IPersistFile* LPPERSISTFILE;

struct IBindCtx;
typedef IBindCtx* LPBC;

DEFINE_GUID(GUID_NULL, 0x00000000, 0x0000, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0);
DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(IID_IMalloc, 0x00000002, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(IID_IPersist, 0x0000010C, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
DEFINE_GUID(IID_IPersistFile, 0x0000010B, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
#define CLSID_NULL GUID_NULL
#define IID_NULL   GUID_NULL

// CoCreateInstance looks only for the CLSCTX_INPROC_SERVER bit, so CLSCTX_ALL serves while
// CLSCTX_LOCAL_SERVER alone gets REGDB_E_CLASSNOTREG.
#define CLSCTX_INPROC_SERVER    0x1
#define CLSCTX_INPROC_HANDLER   0x2
#define CLSCTX_LOCAL_SERVER     0x4
#define CLSCTX_REMOTE_SERVER    0x10
#define CLSCTX_INPROC           (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL              (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_SERVER           (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED     0x0

// Per thread: the first call answers S_OK, later ones S_FALSE; each needs its CoUninitialize.
HRESULT WINAPI CoInitialize(LPVOID pvReserved);
// Both arguments are ignored: either threading model raises the same per-thread count.
HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// A surplus call is ignored. Once the thread's count is back at zero, CoCreateInstance answers
// CO_E_NOTINITIALIZED there.
void    WINAPI CoUninitialize(void);
// The classes served: CLSID_ShellLink (shlobj.h). Others answer REGDB_E_CLASSNOTREG.
HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
// Adds a reference that the caller releases. A context other than MEMCTX_TASK sets the pointer to
// null and returns E_INVALIDARG.
HRESULT WINAPI CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc);
// The task allocator: the same blocks as IMalloc from SHGetMalloc/CoGetMalloc.
LPVOID  WINAPI CoTaskMemAlloc(SIZE_T cb);
LPVOID  WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
// Null is ignored; a pointer the allocator does not list as live is reported to the host and not
// freed.
void    WINAPI CoTaskMemFree(LPVOID pv);
// Needs room for 39 characters: 32 digits, 4 hyphens, 2 braces and the terminator. Returns 39, or
// 0 with nothing written when lpsz is null or cchMax is smaller.
int     WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);

#define MEMCTX_TASK 1

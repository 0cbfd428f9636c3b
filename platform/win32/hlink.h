// hlink.h - hyperlink navigation. The host records the target (host_shell.h, operation
// "navigate") and hands it to the desktop only when told to.
#pragma once
#include "windef.h"
#include "winerror.h"

struct IUnknown;
struct IBindCtx;
struct IBindStatusCallback;

#define HLNF_INTERNALJUMP       0x00000001
#define HLNF_OPENINNEWWINDOW    0x00000002
#define HLNF_NAVIGATINGBACK     0x00000004
#define HLNF_NAVIGATINGFORWARD  0x00000008

HRESULT WINAPI HlinkSimpleNavigateToString(LPCWSTR szTarget, LPCWSTR szLocation, LPCWSTR szTargetFrameName,
                                           IUnknown* pUnk, IBindCtx* pbc, IBindStatusCallback* pbsc, DWORD grfHLNF,
                                           DWORD dwReserved);

// ShellExecute: "open" of an address goes to the host's recorder.
#include <windows.h>
#include <hlink.h>
#include <host.h>
#include <host_names.h>

#include <string>

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd)
{
    if (!lpFile || !*lpFile)
        return (HINSTANCE)(INT_PTR)SE_ERR_FNF;
    host::ShellRecord r;
    r.operation = lpOperation ? lpOperation : "open";
    r.file = lpFile;
    r.parameters = lpParameters ? lpParameters : "";
    r.directory = lpDirectory ? lpDirectory : "";
    r.nShowCmd = nShowCmd;
    // Greater than 32 means success.
    return host::ShellLaunch(r) ? (HINSTANCE)(INT_PTR)33 : (HINSTANCE)(INT_PTR)SE_ERR_NOASSOC;
}

HRESULT WINAPI HlinkSimpleNavigateToString(LPCWSTR szTarget, LPCWSTR szLocation, LPCWSTR szTargetFrameName,
                                           IUnknown* pUnk, IBindCtx* pbc, IBindStatusCallback* pbsc, DWORD grfHLNF,
                                           DWORD dwReserved)
{
    if (!szTarget || !*szTarget)
        return E_INVALIDARG;
    host::ShellRecord r;
    r.operation = "navigate";
    // The target as UTF-8 for the desktop and the record; addresses are ASCII in practice.
    auto Utf8 = [](LPCWSTR w) { return w ? host::Utf8OfWide((const char16_t*)w) : std::string(); };
    r.file = Utf8(szTarget);
    r.parameters = Utf8(szLocation);
    r.nShowCmd = SW_SHOWNORMAL;
    return host::ShellLaunch(r) ? S_OK : E_FAIL;
}

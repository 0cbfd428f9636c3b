// ShellExecute: "open" of an address goes to the host's recorder.
#include <windows.h>
#include <hlink.h>
#include <host.h>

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

namespace {

// The target as UTF-8 for the desktop and the record; addresses are ASCII in practice.
std::string Utf8(LPCWSTR w)
{
    std::string s;
    for (; w && *w; w++) {
        unsigned c = *w;
        if (c >= 0xD800 && c <= 0xDBFF && w[1] >= 0xDC00 && w[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (w[1] - 0xDC00);
            w++;
        }
        if (c < 0x80)
            s += (char)c;
        else if (c < 0x800) {
            s += (char)(0xC0 | (c >> 6));
            s += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += (char)(0xE0 | (c >> 12));
            s += (char)(0x80 | ((c >> 6) & 0x3F));
            s += (char)(0x80 | (c & 0x3F));
        } else {
            s += (char)(0xF0 | (c >> 18));
            s += (char)(0x80 | ((c >> 12) & 0x3F));
            s += (char)(0x80 | ((c >> 6) & 0x3F));
            s += (char)(0x80 | (c & 0x3F));
        }
    }
    return s;
}

} // namespace

HRESULT WINAPI HlinkSimpleNavigateToString(LPCWSTR szTarget, LPCWSTR szLocation, LPCWSTR szTargetFrameName,
                                           IUnknown* pUnk, IBindCtx* pbc, IBindStatusCallback* pbsc, DWORD grfHLNF,
                                           DWORD dwReserved)
{
    if (!szTarget || !*szTarget)
        return E_INVALIDARG;
    host::ShellRecord r;
    r.operation = "navigate";
    r.file = Utf8(szTarget);
    r.parameters = Utf8(szLocation);
    r.nShowCmd = SW_SHOWNORMAL;
    return host::ShellLaunch(r) ? S_OK : E_FAIL;
}

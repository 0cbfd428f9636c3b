// ShellExecute: "open" of an address goes to the host's recorder.
#include <windows.h>
#include <host.h>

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

// shellapi.h - opening documents and addresses through the shell. The host records every request
// (host_shell.h) and hands it to the desktop only when told to.
#pragma once
#include "windef.h"
#include "winerror.h"

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);
#define ShellExecute ShellExecuteA

#define SE_ERR_FNF              2
#define SE_ERR_PNF              3
#define SE_ERR_ACCESSDENIED     5
#define SE_ERR_OOM              8
#define SE_ERR_NOASSOC          31

// host_exports.h - the entry points the platform offers by name, for GetModuleHandle,
// LoadLibrary and GetProcAddress. Each part of the platform registers its own (the kernel its
// disk calls in KERNEL32.DLL, the window manager e.g. "UpdateLayeredWindow" in USER32.DLL),
// from a start-up function it is sure to run. Tests hide an entry to drive a caller's fallback.
#pragma once
#include <windef.h>

namespace host {

// Module names compare without case, with or without ".DLL"; entry names compare exactly.
void RegisterExport(const char* pszModule, const char* pszName, FARPROC pfn);
void HideExport(const char* pszModule, const char* pszName, bool bHidden = true);
void UnhideAllExports();

// The module handle for a registered module name (NULL when none); stable for the process.
HMODULE FindExportModule(const char* pszModule);
// NULL when the module has no such entry or it is hidden.
FARPROC FindExport(HMODULE hModule, const char* pszName);
bool IsExportModule(HMODULE hModule);

} // namespace host

// host_resources.h - the program's resource table, filled by generated code (the resource
// compiler's output registers each resource from a static object in the program's own sources)
// and read by FindResource/LoadResource/LockResource/SizeofResource and LoadString.
#pragma once
#include <windef.h>

namespace host {

// lpType and lpName are integer ids (MAKEINTRESOURCE) or names; names compare without case.
// The data is not copied: it must live as long as the program (static arrays).
void RegisterResource(LPCSTR lpType, LPCSTR lpName, const void* pData, DWORD cbData);
// A string-table entry, in the ANSI code page, copied.
void RegisterString(UINT nID, const char* pszText, int cchText = -1);
void ClearResources();

struct ResourceEntry;   // what an HRSRC points at
const ResourceEntry* FindResourceEntry(LPCSTR lpType, LPCSTR lpName);
const void* ResourceData(const ResourceEntry* pEntry);
DWORD ResourceSize(const ResourceEntry* pEntry);
bool IsResourceEntry(const void* p);
// NULL when there is no such string.
const char* FindString(UINT nID, int* pcchText);

} // namespace host

// host_registry.h - where the registry hives live, and the switch that makes writes fail.
// Hives are text files "<folder>/HKLM.reg" and "<folder>/HKCU.reg", written through atomically
// on every change, so a second process reads what the first wrote.
#pragma once
#include <windef.h>

#include <string>

namespace host {

enum class Hive { LocalMachine, CurrentUser };

void SetRegistryFolder(const std::string& hostFolder);   // default: <root>/registry
std::string RegistryFolder();
std::string HiveFile(Hive hive);

// While set, every call that would change the hive fails with ERROR_ACCESS_DENIED and nothing
// stored changes (as for a user without rights to HKEY_LOCAL_MACHINE).
void SetRegistryWriteFails(Hive hive, bool bFail = true);
bool RegistryWriteFails(Hive hive);

void ResetRegistry();   // default folder, no faults (the stored hives stay)

} // namespace host

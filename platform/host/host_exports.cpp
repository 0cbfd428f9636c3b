// The named-entry table.
#include "host_exports.h"

#include <ctype.h>
#include <list>
#include <map>
#include <mutex>
#include <string>

namespace host {
namespace {

// Maps module and entry names to function pointers and hands out the address of a Module as its
// handle. Registering or hiding an entry creates the module when needed, while lookups create
// nothing. One mutex guards the whole table.
struct Module {
    std::string name;   // upper case, without ".DLL"
    std::map<std::string, FARPROC> entries;
    std::map<std::string, bool> hidden;
};

struct ExportState {
    std::mutex lock;
    // A list, because adding to it does not move existing elements; in a vector, growth would
    // invalidate handles already given out.
    std::list<Module> modules;   // an HMODULE is the address of its Module
};

ExportState& State()
{
    static ExportState* s = new ExportState;
    return *s;
}

std::string ModuleKey(const char* psz)
{
    std::string s = psz ? psz : "";
    size_t slash = s.find_last_of("\\/");
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    for (char& c : s)
        c = (char)toupper((unsigned char)c);
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".DLL") == 0)
        s.resize(s.size() - 4);
    return s;
}

// Takes no lock itself; the caller must hold it.
Module* Find(const std::string& key)
{
    for (Module& m : State().modules)
        if (m.name == key)
            return &m;
    return nullptr;
}

Module& FindOrAdd(const std::string& key)
{
    if (Module* m = Find(key))
        return *m;
    State().modules.push_back(Module{key, {}, {}});
    return State().modules.back();
}

} // namespace

void RegisterExport(const char* pszModule, const char* pszName, FARPROC pfn)
{
    std::lock_guard<std::mutex> guard(State().lock);
    FindOrAdd(ModuleKey(pszModule)).entries[pszName] = pfn;
}

void HideExport(const char* pszModule, const char* pszName, bool bHidden)
{
    std::lock_guard<std::mutex> guard(State().lock);
    // Kept apart from the entries, so unhiding needs no new registration and an entry can be
    // hidden before it is registered.
    FindOrAdd(ModuleKey(pszModule)).hidden[pszName] = bHidden;
}

void UnhideAllExports()
{
    std::lock_guard<std::mutex> guard(State().lock);
    for (Module& m : State().modules)
        m.hidden.clear();
}

HMODULE FindExportModule(const char* pszModule)
{
    std::lock_guard<std::mutex> guard(State().lock);
    return (HMODULE)Find(ModuleKey(pszModule));
}

bool IsExportModule(HMODULE hModule)
{
    std::lock_guard<std::mutex> guard(State().lock);
    // Compares addresses without dereferencing hModule, so a foreign handle simply yields false.
    for (Module& m : State().modules)
        if ((HMODULE)&m == hModule)
            return true;
    return false;
}

FARPROC FindExport(HMODULE hModule, const char* pszName)
{
    std::lock_guard<std::mutex> guard(State().lock);
    for (Module& m : State().modules) {
        if ((HMODULE)&m != hModule)
            continue;
        auto h = m.hidden.find(pszName);
        if (h != m.hidden.end() && h->second)
            return nullptr;
        auto it = m.entries.find(pszName);
        return it == m.entries.end() ? nullptr : it->second;
    }
    return nullptr;
}

} // namespace host

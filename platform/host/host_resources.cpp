// The resource table.
#include "host_resources.h"

#include <ctype.h>
#include <list>
#include <map>
#include <mutex>
#include <string>

namespace host {

struct ResourceEntry {
    std::string type;   // "#<n>" for integer ids, the upper-cased name otherwise
    std::string name;
    const void* pData;
    DWORD cbData;
};

namespace {

struct ResourceState {
    std::mutex lock;
    std::list<ResourceEntry> entries;   // stable addresses: HRSRC values point here
    std::map<UINT, std::string> strings;
};

ResourceState& State()
{
    static ResourceState* s = new ResourceState;
    return *s;
}

std::string Key(LPCSTR lpId)
{
    if (((uintptr_t)lpId >> 16) == 0)
        return "#" + std::to_string((unsigned)(uintptr_t)lpId);
    std::string s = lpId;
    // "#123" names the integer id 123, as in the resource compiler.
    if (s.size() > 1 && s[0] == '#')
        return "#" + std::to_string(std::stoul(s.substr(1)));
    for (char& c : s)
        c = (char)toupper((unsigned char)c);
    return s;
}

} // namespace

void RegisterResource(LPCSTR lpType, LPCSTR lpName, const void* pData, DWORD cbData)
{
    ResourceState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::string type = Key(lpType), name = Key(lpName);
    for (ResourceEntry& e : s.entries)
        if (e.type == type && e.name == name) {
            e.pData = pData;
            e.cbData = cbData;
            return;
        }
    s.entries.push_back({type, name, pData, cbData});
}

void RegisterString(UINT nID, const char* pszText, int cchText)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().strings[nID] = cchText < 0 ? std::string(pszText) : std::string(pszText, (size_t)cchText);
}

void ClearResources()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().entries.clear();
    State().strings.clear();
}

const ResourceEntry* FindResourceEntry(LPCSTR lpType, LPCSTR lpName)
{
    if (!lpType || !lpName)
        return nullptr;
    std::string type = Key(lpType), name = Key(lpName);
    std::lock_guard<std::mutex> guard(State().lock);
    for (const ResourceEntry& e : State().entries)
        if (e.type == type && e.name == name)
            return &e;
    return nullptr;
}

bool IsResourceEntry(const void* p)
{
    std::lock_guard<std::mutex> guard(State().lock);
    for (const ResourceEntry& e : State().entries)
        if (&e == p)
            return true;
    return false;
}

const void* ResourceData(const ResourceEntry* pEntry) { return pEntry->pData; }
DWORD ResourceSize(const ResourceEntry* pEntry) { return pEntry->cbData; }

const char* FindString(UINT nID, int* pcchText)
{
    std::lock_guard<std::mutex> guard(State().lock);
    auto it = State().strings.find(nID);
    if (it == State().strings.end())
        return nullptr;
    if (pcchText)
        *pcchText = (int)it->second.size();
    return it->second.c_str();
}

} // namespace host

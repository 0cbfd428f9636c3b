// Registry store settings.
#include "host_registry.h"
#include "host_files.h"

#include <mutex>

namespace host {
namespace {

struct RegistryState {
    std::mutex lock;
    std::string folder;
    bool bFail[2] = {false, false};
};

RegistryState& State()
{
    static RegistryState* s = new RegistryState;
    return *s;
}

} // namespace

void SetRegistryFolder(const std::string& hostFolder)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().folder = hostFolder;
}

std::string RegistryFolder()
{
    {
        std::lock_guard<std::mutex> guard(State().lock);
        if (!State().folder.empty())
            return State().folder;
    }
    return Root() + "/registry";
}

std::string HiveFile(Hive hive) { return RegistryFolder() + (hive == Hive::LocalMachine ? "/HKLM.reg" : "/HKCU.reg"); }

void SetRegistryWriteFails(Hive hive, bool bFail)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().bFail[(int)hive] = bFail;
}

bool RegistryWriteFails(Hive hive)
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().bFail[(int)hive];
}

void ResetRegistry()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().folder.clear();
    State().bFail[0] = State().bFail[1] = false;
}

} // namespace host

// The handle table.
#include "handles.h"

#include <errno.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace zelk {
namespace {

// Maps handle numbers to shared kernel objects, and errno values to Win32 errors. AddHandle stores
// an object under the next number, FindHandle gives out a further reference to it, and
// RemoveHandle drops the table's own. These three share one table and hold its lock while they use
// it; ErrorFromErrno needs none of it.
struct HandleTable {
    std::mutex lock;
    std::map<HANDLE, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 0x1000;
};

// Made at the first call and never deleted, so code that runs during static destruction can still
// use handles.
HandleTable& Table()
{
    static HandleTable* t = new HandleTable;
    return *t;
}

} // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    HANDLE h = (HANDLE)t.next;
    t.next += 4;
    t.objects[h] = std::move(object);
    return h;
}

std::shared_ptr<KernelObject> FindHandle(HANDLE h)
{
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(h);
    // The reference is copied under the lock, so the object outlives a RemoveHandle on another
    // thread.
    return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE h)
{
    // Declared before the guard, hence destroyed after it: a destructor that calls back into the
    // table would otherwise deadlock on this non-recursive mutex.
    std::shared_ptr<KernelObject> keep;   // destroyed outside the lock
    HandleTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(h);
    if (it == t.objects.end())
        return false;
    keep = std::move(it->second);
    t.objects.erase(it);
    return true;
}

DWORD ErrorFromErrno(int nErrno, const std::string& hostPath)
{
    switch (nErrno) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: {
        // A missing file in an existing folder, or a missing folder on the way.
        size_t slash = hostPath.find_last_of('/');
        // "/root/c/dir/file" gives "/root/c/dir"; for "/file" the slash is at 0, so the root
        // itself is tested.
        std::string parent = slash == std::string::npos || slash == 0 ? "/" : hostPath.substr(0, slash);
        struct stat st;
        if (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return ERROR_FILE_NOT_FOUND;
        return ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;   // a file the volume cannot grow, as a full disk
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EIO: return ERROR_GEN_FAILURE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_ACCESS_DENIED;
    }
}

} // namespace zelk

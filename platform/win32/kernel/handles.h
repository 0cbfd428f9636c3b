// handles.h - the kernel's handle table. Handles are numbers, never reused, so a stale or wrong
// handle is found out (ERROR_INVALID_HANDLE) instead of reaching freed memory. Internal.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

namespace zelk {

struct KernelObject {
    virtual ~KernelObject() {}
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE h);
bool RemoveHandle(HANDLE h);

template <class T>
std::shared_ptr<T> GetHandleAs(HANDLE h)
{
    return std::dynamic_pointer_cast<T>(FindHandle(h));
}

// Win32 error for an errno from an operation on hostPath.
DWORD ErrorFromErrno(int nErrno, const std::string& hostPath);

} // namespace zelk

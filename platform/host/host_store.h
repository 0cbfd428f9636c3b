// host_store.h - whole-file reads and replacing writes for the registry hives, the profile files
// and the print spool, with a lock file so that two processes do not lose each other's changes.
// Internal to the platform; not part of the host API (host.h).
#pragma once
#include <string>

namespace host {

// false when the file does not exist or cannot be read (*pData is then empty).
bool ReadWholeFile(const std::string& hostPath, std::string* pData);

// Writes a temporary file beside the target ("<name>.tmp<pid>") and renames it over the target,
// so the file is either wholly old or wholly new whenever the process stops. A target without
// write permission (the read-only attribute) is refused with EACCES and left as it is. A failed
// save removes its temporary file; those of saves killed part-way go with the next save of the
// same file. errno is set on failure.
bool WriteFileAtomic(const std::string& hostPath, const std::string& data);

// Holds an exclusive lock on "<path>.lock" for its lifetime (read-modify-write cycles).
class StoreLock {
public:
    explicit StoreLock(const std::string& hostPath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int m_fd;
};

} // namespace host

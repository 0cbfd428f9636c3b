// store.h - whole-file reads and atomic writes for the registry hives and profile files, with a
// lock file so that two processes do not lose each other's changes. Internal.
#pragma once
#include <string>

namespace zelk {

// false when the file does not exist or cannot be read (*pData is then empty).
bool ReadWholeFile(const std::string& hostPath, std::string* pData);
// Writes a temporary file beside the target, syncs it and renames it over the target.
// errno is set on failure.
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

} // namespace zelk

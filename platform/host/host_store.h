// host_store.h - whole-file reads and replacing writes for the registry hives, the profile files,
// the print spool and the platform's own saves, and the lock that keeps two processes' read,
// change and write cycles of one store apart.
// Internal to the platform; not part of the host API (host.h).
#pragma once
#include <string>

namespace host {

// false when the file does not exist or cannot be read (*pData is then empty).
bool ReadWholeFile(const std::string& hostPath, std::string* pData);

// Writes the data into a new file of its own beside the target and renames it over the target,
// so the file is either wholly old or wholly new whenever the process stops, and two processes
// saving the same file at once never write into one file. The new file stays unnamed until it is
// whole where the host can make such files (a save killed before then leaves nothing); else, and
// for the rename, it is named "<name>$" and eight hexadecimal digits, made only where no file of
// that name is (a kill between the two may leave it; no save removes a file it did not make). The
// new file keeps the target's permissions and, where the system lets the saver give it, its owner
// and group. A target without write permission (the read-only attribute) or that is a folder is
// refused (EACCES, EISDIR) and left as it is. A failed save removes what it made. errno is set on
// failure.
bool WriteFileAtomic(const std::string& hostPath, const std::string& data);

// Holds an exclusive lock on the folder of hostPath for its lifetime (read, change and write
// cycles of a store in it), shared by every process and leaving no file of its own. Nothing is
// locked when the folder cannot be opened (a missing folder: the write that follows fails), so a
// store that makes its folder makes it before taking the lock.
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

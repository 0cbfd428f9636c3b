// Whole-file stores written through atomically.
#include "store.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace zelk {

bool ReadWholeFile(const std::string& hostPath, std::string* pData)
{
    pData->clear();
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[4096];   // the profiles and hives are small; a larger block only deepens the stack
    for (;;) {
        ssize_t n = read(fd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pData->append(buf, (size_t)n);
    }
    close(fd);
    return true;
}

bool WriteFileAtomic(const std::string& hostPath, const std::string& data)
{
    std::string tmp = hostPath + ".tmp" + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            close(fd);
            unlink(tmp.c_str());
            errno = e;
            return false;
        }
        done += (size_t)n;
    }
    // Not flushed to the disk: Windows caches its registry and profiles too, and the rename
    // alone makes the change whole and visible to every other process at once.
    if (close(fd) != 0) {
        int e = errno;
        unlink(tmp.c_str());
        errno = e;
        return false;
    }
    if (renameat(AT_FDCWD, tmp.c_str(), AT_FDCWD, hostPath.c_str()) != 0) {
        int e = errno;
        unlink(tmp.c_str());
        errno = e;
        return false;
    }
    return true;
}

StoreLock::StoreLock(const std::string& hostPath)
{
    m_fd = open((hostPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

StoreLock::~StoreLock()
{
    if (m_fd >= 0) {
        flock(m_fd, LOCK_UN);
        close(m_fd);
    }
}

} // namespace zelk

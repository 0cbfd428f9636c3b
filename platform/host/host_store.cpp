// Whole-file stores written through atomically.
#include "host_store.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

const char kTempMark[] = ".tmp";   // "<name>.tmp<pid>"

// Removes the temporary files of earlier saves of hostPath whose process has ended: a save
// killed part-way cannot clean up after itself. A process still running may be saving now.
void RemoveLeftTemporaries(const std::string& hostPath)
{
    size_t slash = hostPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    std::string prefix = hostPath.substr(slash == std::string::npos ? 0 : slash + 1) + kTempMark;
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    while (struct dirent* e = readdir(d)) {
        if (strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const char* pDigits = e->d_name + prefix.size();
        char* pEnd = nullptr;
        long pid = isdigit((unsigned char)*pDigits) ? strtol(pDigits, &pEnd, 10) : 0;
        if (pid <= 0 || *pEnd)
            continue;
        if (kill((pid_t)pid, 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

// Removes a failed save's temporary file, keeping the error that failed it.
bool Fail(const std::string& tmp)
{
    int e = errno;
    unlink(tmp.c_str());
    errno = e;
    return false;
}

} // namespace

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
    // Windows replaces no file marked read-only; the new file keeps the old one's permissions.
    struct stat st;
    bool bExists = stat(hostPath.c_str(), &st) == 0;
    if (bExists && !(st.st_mode & S_IWUSR)) {
        errno = EACCES;
        return false;
    }
    RemoveLeftTemporaries(hostPath);
    std::string tmp = hostPath + kTempMark + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (bExists)
        fchmod(fd, st.st_mode & 0777);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            close(fd);
            errno = e;
            return Fail(tmp);
        }
        done += (size_t)n;
    }
    // Not flushed to the disk: Windows caches its registry and profiles too, and the rename
    // alone makes the change whole and visible to every other process at once.
    if (close(fd) != 0)
        return Fail(tmp);
    if (renameat(AT_FDCWD, tmp.c_str(), AT_FDCWD, hostPath.c_str()) != 0)
        return Fail(tmp);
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

} // namespace host

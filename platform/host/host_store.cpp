// Whole-file stores written through atomically.
#include "host_store.h"

#include <atomic>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

std::string FolderOf(const std::string& hostPath)
{
    size_t slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Names a save tries for its file before it fails (EEXIST), as the library's saves do.
const int kTries = 1000;

// "<name>$" and eight hexadecimal digits: the process id and a count, so that the first name a
// save tries is nearly always free; the file is made only where no file is, whatever the number.
std::string SideFileName(const std::string& hostPath)
{
    static std::atomic<unsigned> s_count{0};
    char digits[16];
    snprintf(digits, sizeof(digits), "$%08X", (unsigned)getpid() * 0x1000u + s_count++);
    return hostPath + digits;
}

// A file is named through its descriptor's entry in /proc; without /proc every save's file is
// named from the start.
bool CanNameUnnamedFiles()
{
    static const bool s_bProc = access("/proc/self/fd", X_OK) == 0;
    return s_bProc;
}

// A new file for the save in the folder of hostPath: unnamed where the host makes such files
// (*pName empty), else under a new name. Made for its owner alone until the target's permissions
// are given to it, so no other user reads a private file's new text meanwhile.
int CreateSaveFile(const std::string& hostPath, mode_t mode, std::string* pName)
{
    pName->clear();
    if (CanNameUnnamedFiles()) {
        int fd = open(FolderOf(hostPath).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // A file system without unnamed files, or an older kernel, answers one of these.
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
    for (int nTry = 0; nTry < kTries; nTry++) {
        *pName = SideFileName(hostPath);
        int fd = open(pName->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    pName->clear();
    return -1;
}

// Gives an unnamed file a name beside hostPath that no file holds.
bool NameSaveFile(int fd, const std::string& hostPath, std::string* pName)
{
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    for (int nTry = 0; nTry < kTries; nTry++) {
        *pName = SideFileName(hostPath);
        if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, pName->c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    pName->clear();
    return false;
}

// The target's owner and group where the system lets this process give them (root always; an
// ordinary user only a group of its own), then its permissions, which a change of owner clears.
bool KeepOwnerAndMode(int fd, const struct stat& target)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    bool bOwner = st.st_uid != target.st_uid, bGroup = st.st_gid != target.st_gid;
    if ((bOwner || bGroup) && fchown(fd, target.st_uid, target.st_gid) != 0 && bGroup)
        (void)fchown(fd, (uid_t)-1, target.st_gid);
    return fchmod(fd, target.st_mode & 07777) == 0;
}

// Removes what a failed save made, keeping the error that failed it.
bool Fail(int fd, const std::string& name)
{
    int e = errno;
    if (fd >= 0)
        close(fd);
    if (!name.empty())
        unlink(name.c_str());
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
    // Windows replaces no file marked read-only, nor a folder by a file.
    struct stat st;
    bool bExists = stat(hostPath.c_str(), &st) == 0;
    if (bExists && (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return false;
    }
    std::string name;
    int fd = CreateSaveFile(hostPath, bExists ? 0600 : 0666, &name);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(fd, name);
        }
        done += (size_t)n;
    }
    if (bExists && !KeepOwnerAndMode(fd, st))
        return Fail(fd, name);
    if (name.empty() && !NameSaveFile(fd, hostPath, &name))
        return Fail(fd, name);
    // Not flushed to the disk: Windows caches its registry and profiles too, and the rename
    // alone makes the change whole and visible to every other process at once. The close is
    // checked, as a volume may tell only then that it could not keep what was written.
    if (close(fd) != 0)
        return Fail(-1, name);
    if (renameat(AT_FDCWD, name.c_str(), AT_FDCWD, hostPath.c_str()) != 0)
        return Fail(-1, name);
    return true;
}

StoreLock::StoreLock(const std::string& hostPath)
{
    m_fd = open(FolderOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

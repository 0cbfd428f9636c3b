// Runs a piece of a test in a child process and stops it with SIGKILL right before one of the
// calls by which it changes a file in given folders, or only lists those calls: a kill between
// any two changes on the disk, as a power cut or a killed program leaves it. The child's calls
// are watched through the kernel's system-call filter (a supervisor in the parent is told of each
// call that may change a file and lets it go on or kills the child), so every call counts,
// whichever library makes it. Linux on x86_64 only.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace killpoints {

struct Call {
    std::string name;   // the system call
    std::string path;   // the file it changes
};

struct Run {
    std::vector<Call> calls;   // the calls in the folders, up to the one the child was killed at
    bool bKilled = false;      // killed before the last of them
    int nExit = -1;            // the child's exit code when it ended by itself
    bool bWatched = false;     // the filter was set up: false where the system does not allow it
};

namespace detail {

struct Watched {
    long nr;
    const char* name;
    int nPathArg;    // the argument holding a path, -1 for none
    int nDirArg;     // the argument holding the folder a relative path starts from, -1 for the cwd
    int nFdArg;      // the argument holding a descriptor of the file changed, -1 for none
    int nPath2Arg;   // a second path (the new name of a rename or link), -1 for none
    int nDir2Arg;
};

#if defined(__x86_64__)
inline const std::vector<Watched>& Calls()
{
    static const std::vector<Watched> calls = {
        {SYS_open, "open", 0, -1, -1, -1, -1},
        {SYS_openat, "openat", 1, 0, -1, -1, -1},
        {SYS_creat, "creat", 0, -1, -1, -1, -1},
        {SYS_mkdir, "mkdir", 0, -1, -1, -1, -1},
        {SYS_mkdirat, "mkdirat", 1, 0, -1, -1, -1},
        {SYS_rmdir, "rmdir", 0, -1, -1, -1, -1},
        {SYS_unlink, "unlink", 0, -1, -1, -1, -1},
        {SYS_unlinkat, "unlinkat", 1, 0, -1, -1, -1},
        {SYS_rename, "rename", 0, -1, -1, 1, -1},
        {SYS_renameat, "renameat", 1, 0, -1, 3, 2},
        {SYS_renameat2, "renameat2", 1, 0, -1, 3, 2},
        {SYS_link, "link", 0, -1, -1, 1, -1},
        {SYS_linkat, "linkat", 1, 0, -1, 3, 2},
        {SYS_symlink, "symlink", 1, -1, -1, -1, -1},
        {SYS_symlinkat, "symlinkat", 2, 1, -1, -1, -1},
        {SYS_truncate, "truncate", 0, -1, -1, -1, -1},
        {SYS_chmod, "chmod", 0, -1, -1, -1, -1},
        {SYS_fchmodat, "fchmodat", 1, 0, -1, -1, -1},
        {SYS_ftruncate, "ftruncate", -1, -1, 0, -1, -1},
        {SYS_fallocate, "fallocate", -1, -1, 0, -1, -1},
        {SYS_fchmod, "fchmod", -1, -1, 0, -1, -1},
        {SYS_write, "write", -1, -1, 0, -1, -1},
        {SYS_pwrite64, "pwrite64", -1, -1, 0, -1, -1},
        {SYS_writev, "writev", -1, -1, 0, -1, -1},
        {SYS_pwritev, "pwritev", -1, -1, 0, -1, -1},
        {SYS_pwritev2, "pwritev2", -1, -1, 0, -1, -1},
        {SYS_copy_file_range, "copy_file_range", -1, -1, 2, -1, -1},
        {SYS_sendfile, "sendfile", -1, -1, 0, -1, -1},
    };
    return calls;
}

// The filter: every watched call goes to the supervisor, but open and openat only when they may
// write, create or cut.
inline std::vector<sock_filter> Program()
{
    std::vector<sock_filter> code;
    auto add = [&](sock_filter f) { code.push_back(f); };
    const __u32 kWrites = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
    add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)));
    add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
    // open: flags in argument 1; openat: in argument 2.
    add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, 4));
    add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[1])));
    add(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kWrites, 0, 1));
    add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 4));
    add(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[2])));
    add(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kWrites, 0, 1));
    add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    for (const Watched& w : Calls()) {
        if (w.nr == SYS_open || w.nr == SYS_openat)
            continue;
        add(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (__u32)w.nr, 0, 1));
        add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    }
    add(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return code;
}
#endif

// A NUL-terminated string of the child's memory; empty when it cannot be read.
inline std::string ReadString(int nMem, unsigned long long address)
{
    std::string s;
    char buf[256];
    while (s.size() < PATH_MAX) {
        // Never across a page: the next page may not be mapped.
        size_t cb = sizeof(buf) - (address + s.size()) % sizeof(buf);
        ssize_t n = pread(nMem, buf, cb, (off_t)(address + s.size()));
        if (n <= 0)
            return "";
        size_t len = strnlen(buf, (size_t)n);
        s.append(buf, len);
        if (len < (size_t)n)
            break;
    }
    return s;
}

inline std::string LinkOf(const std::string& link)
{
    char buf[PATH_MAX];
    ssize_t n = readlink(link.c_str(), buf, sizeof(buf) - 1);
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

// The path a call names, made absolute from the folder it starts from.
inline std::string PathArg(pid_t pid, int nMem, const struct seccomp_data& d, int nPathArg, int nDirArg)
{
    std::string path = ReadString(nMem, d.args[nPathArg]);
    if (path.empty() || path[0] == '/')
        return path;
    int nDir = nDirArg < 0 ? AT_FDCWD : (int)d.args[nDirArg];
    std::string dir = nDir == AT_FDCWD ? LinkOf("/proc/" + std::to_string(pid) + "/cwd")
                                       : LinkOf("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(nDir));
    return dir + "/" + path;
}

inline bool Under(const std::string& path, const std::vector<std::string>& folders)
{
    for (const std::string& f : folders)
        if (path.compare(0, f.size(), f) == 0 && (path.size() == f.size() || path[f.size()] == '/'))
            return true;
    return false;
}

// A message of one byte that carries one descriptor over a local socket.
struct FdMessage {
    char data = 0;
    struct iovec iov = {&data, 1};
    char control[CMSG_SPACE(sizeof(int))] = {};
    struct msghdr msg = {};
    FdMessage()
    {
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof(control);
    }
    FdMessage(const FdMessage&) = delete;
};

inline bool SendFd(int nSocket, int fd)
{
    FdMessage m;
    struct cmsghdr* c = CMSG_FIRSTHDR(&m.msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    memcpy(CMSG_DATA(c), &fd, sizeof(int));
    return sendmsg(nSocket, &m.msg, 0) == 1;
}

inline int ReceiveFd(int nSocket)
{
    FdMessage m;
    if (recvmsg(nSocket, &m.msg, 0) != 1)
        return -1;
    struct cmsghdr* c = CMSG_FIRSTHDR(&m.msg);
    if (!c || c->cmsg_type != SCM_RIGHTS)
        return -1;
    int fd = -1;
    memcpy(&fd, CMSG_DATA(c), sizeof(int));
    return fd;
}

} // namespace detail

// Runs body in a forked child and watches its calls that change files under the host folders
// given (absolute paths; a path is under a folder when it is the folder or lies inside it). With
// nKillAt > 0 the child is killed right before its nKillAt-th such call, which is not made; with
// 0 it runs to its end and the calls are only listed.
inline Run RunWatched(const std::vector<std::string>& folders, int nKillAt, const std::function<int()>& body)
{
    Run run;
#if defined(__x86_64__)
    std::vector<std::string> watched = folders;
    for (const std::string& f : folders) {
        char real[PATH_MAX];
        if (realpath(f.c_str(), real) && f != real)
            watched.push_back(real);
    }
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return run;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(sockets[0]);
        close(sockets[1]);
        return run;
    }
    if (pid == 0) {
        close(sockets[0]);
        std::vector<sock_filter> code = detail::Program();
        struct sock_fprog program = {(unsigned short)code.size(), code.data()};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            _exit(125);
        int nListener = (int)syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
        if (nListener < 0 || !detail::SendFd(sockets[1], nListener))
            _exit(125);
        close(nListener);
        close(sockets[1]);
        int n = 124;
        try {
            n = body();
        } catch (...) {
        }
        _exit(n);
    }
    close(sockets[1]);
    int nListener = detail::ReceiveFd(sockets[0]);
    close(sockets[0]);
    int nMem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    run.bWatched = nListener >= 0 && nMem >= 0;
    struct seccomp_notif_sizes sizes = {};
    syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes);
    std::vector<char> reqBuf(std::max<size_t>(sizes.seccomp_notif, sizeof(struct seccomp_notif)));
    std::vector<char> respBuf(std::max<size_t>(sizes.seccomp_notif_resp, sizeof(struct seccomp_notif_resp)));
    int status = 0;
    bool bReaped = false;
    while (run.bWatched) {
        struct pollfd p = {nListener, POLLIN, 0};
        int r = poll(&p, 1, 200);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || !(p.revents & POLLIN)) {
            // No call waits: the child may have ended, which hangs the listener up.
            if (p.revents & (POLLHUP | POLLERR))
                break;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                bReaped = true;
                break;
            }
            continue;
        }
        memset(reqBuf.data(), 0, reqBuf.size());
        struct seccomp_notif* req = (struct seccomp_notif*)reqBuf.data();
        if (ioctl(nListener, SECCOMP_IOCTL_NOTIF_RECV, req) != 0) {
            if (errno == EINTR || errno == ENOENT)
                continue;
            break;
        }
        const detail::Watched* w = nullptr;
        for (const detail::Watched& c : detail::Calls())
            if (c.nr == req->data.nr)
                w = &c;
        std::vector<std::string> paths;
        if (w && w->nPathArg >= 0)
            paths.push_back(detail::PathArg(req->pid, nMem, req->data, w->nPathArg, w->nDirArg));
        if (w && w->nPath2Arg >= 0)
            paths.push_back(detail::PathArg(req->pid, nMem, req->data, w->nPath2Arg, w->nDir2Arg));
        if (w && w->nFdArg >= 0)
            paths.push_back(detail::LinkOf("/proc/" + std::to_string(req->pid) + "/fd/" +
                                           std::to_string((int)req->data.args[w->nFdArg])));
        // What was read is the call's only while the call still waits.
        bool bValid = ioctl(nListener, SECCOMP_IOCTL_NOTIF_ID_VALID, &req->id) == 0;
        std::string hit;
        for (const std::string& path : paths)
            if (hit.empty() && detail::Under(path, watched))
                hit = path;
        if (bValid && !hit.empty()) {
            run.calls.push_back({w->name, hit});
            if ((int)run.calls.size() == nKillAt) {
                kill(pid, SIGKILL);
                run.bKilled = true;
                continue;   // the call waits until the child is gone
            }
        }
        memset(respBuf.data(), 0, respBuf.size());
        struct seccomp_notif_resp* resp = (struct seccomp_notif_resp*)respBuf.data();
        resp->id = req->id;
        resp->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(nListener, SECCOMP_IOCTL_NOTIF_SEND, resp);
    }
    if (!run.bWatched)
        kill(pid, SIGKILL);
    if (nListener >= 0)
        close(nListener);
    if (nMem >= 0)
        close(nMem);
    while (!bReaped && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        run.nExit = WEXITSTATUS(status);
#else
    (void)folders, (void)nKillAt, (void)body;
#endif
    return run;
}

} // namespace killpoints

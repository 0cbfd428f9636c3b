// Runs a piece of a test in a child process under the conditions a user meets while saving: a
// disk that fills part-way, an ordinary user's permissions, a kill at any moment.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace faults {

// Runs body in a forked child; answers body's return (0-123), 124 when body threw, 125 when the
// set-up failed, or 128 + the signal that ended the child. The child leaves by _exit: neither
// the test framework's report nor the parent's static destructors run twice, and no exception
// goes on into the parent's test in the child.
inline int InChild(const std::function<int()>& body, const std::function<bool()>& setup = {})
{
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (setup && !setup())
            _exit(125);
        int n = 124;
        try {
            n = body();
        } catch (...) {
        }
        _exit(n);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// No file may grow past `bytes`: the write that would is refused (EFBIG), as a full disk refuses
// it (ENOSPC), and the process goes on.
inline int WithFileSizeLimit(rlim_t bytes, const std::function<int()>& body)
{
    return InChild(body, [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {bytes, bytes};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
}

// From now on, in this process (a child of InChild: it cannot be undone), the system call
// `number` (SYS_close, SYS_fdatasync, ...) fails with `error` on every descriptor from `firstFd`
// up without doing its work, as a volume that lost what was written tells it only at the sync or
// the close; other calls, and lower descriptors, go on as ever. False when it cannot be set.
inline bool FailCallFrom(long number, int firstFd, int error)
{
#if defined(__x86_64__)
    struct sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (__u32)number, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, (__u32)firstFd, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ((__u32)error & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {(unsigned short)(sizeof(code) / sizeof(code[0])), code};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    (void)number, (void)firstFd, (void)error;
    return false;
#endif
}

// The lowest descriptor free now: the next file opened gets it.
inline int NextFreeDescriptor()
{
    int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
    return fd;
}

// The ids of an ordinary user: root ignores permissions, so a test run as root drops to "nobody".
constexpr uid_t kOrdinaryUser = 65534;

inline bool BecomeOrdinaryUser()
{
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(kOrdinaryUser) == 0 && setuid(kOrdinaryUser) == 0;
}

// Runs body as an ordinary user. The folders it works in must let that user in: see Share.
inline int AsOrdinaryUser(const std::function<int()>& body)
{
    return InChild(body, BecomeOrdinaryUser);
}

// Lets every user into a folder the test made (mkdtemp makes them for their owner alone).
inline bool Share(const std::string& folder)
{
    return chmod(folder.c_str(), 0777) == 0;
}

// Starts body in a child and kills it (SIGKILL) after `micros` microseconds. True when the kill
// came before the child ended of itself; false when the child had already finished (or failed).
inline bool KilledAfter(long micros, const std::function<int()>& body)
{
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        int n = 124;
        try {
            n = body();
        } catch (...) {
        }
        _exit(n);
    }
    struct timespec delay = {micros / 1000000, (micros % 1000000) * 1000};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// How long body takes in a child, in microseconds: the span the kills are spread over.
inline long TimeInChild(const std::function<int()>& body)
{
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    InChild(body);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    return (t1.tv_sec - t0.tv_sec) * 1000000L + (t1.tv_nsec - t0.tv_nsec) / 1000;
}

// Kills body at nMoments moments spread evenly over the time it takes, calling after(i) once
// the child of moment i is gone; answers how many of the moments came while it ran. The time is
// taken again every few moments, as the machine's load changes it, and when a child ended before
// its moment (it ran faster than when timed); after four such tries the moment is halved.
inline int KilledAtMoments(int nMoments, const std::function<int()>& body,
                           const std::function<void(int)>& after)
{
    long span = 0;
    int nKilled = 0;
    for (int i = 0; i < nMoments; i++) {
        if (i % 5 == 0)
            span = TimeInChild(body);
        bool bKilled = KilledAfter(span * i / nMoments, body);
        for (int nTry = 0; !bKilled && nTry < 4; nTry++) {
            span = TimeInChild(body);
            bKilled = KilledAfter(span * i / nMoments, body);
        }
        for (long delay = span * i / nMoments / 2; !bKilled && delay > 0; delay /= 2)
            bKilled = KilledAfter(delay, body);
        nKilled += bKilled;
        after(i);
    }
    return nKilled;
}

} // namespace faults

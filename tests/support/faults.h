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
#include <utility>
#include <vector>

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

// From now on, in this process, no file may grow past `bytes`: the write that would is refused
// (EFBIG), as a full disk refuses it (ENOSPC), and the process goes on. False when it cannot be set.
inline bool LimitFileSize(rlim_t bytes)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Runs body in a child whose files may not grow past `bytes` (LimitFileSize).
inline int WithFileSizeLimit(rlim_t bytes, const std::function<int()>& body)
{
    return InChild(body, [bytes] { return LimitFileSize(bytes); });
}

namespace detail {
// From now on the system call `number` on every descriptor from `firstFd` up meets `action`
// (a seccomp answer) instead of doing its work; other calls, and lower descriptors, go on.
inline bool FilterCallFrom(long number, int firstFd, __u32 action)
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
        BPF_STMT(BPF_RET | BPF_K, action),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {(unsigned short)(sizeof(code) / sizeof(code[0])), code};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    (void)number, (void)firstFd, (void)action;
    return false;
#endif
}
} // namespace detail

// From now on, in this process (a child of InChild: it cannot be undone), the system call
// `number` (SYS_close, SYS_fdatasync, ...) fails with `error` on every descriptor from `firstFd`
// up without doing its work, as a volume that lost what was written tells it only at the sync or
// the close; other calls, and lower descriptors, go on as ever. False when it cannot be set.
inline bool FailCallFrom(long number, int firstFd, int error)
{
    return detail::FilterCallFrom(number, firstFd, SECCOMP_RET_ERRNO | ((__u32)error & SECCOMP_RET_DATA));
}

// The same, but the process is killed (SIGSYS) at the call, before it does anything: a kill at
// a known step of a save, as KilledAfter gives one at a moment.
inline bool KillAtCallFrom(long number, int firstFd)
{
    struct rlimit none = {0, 0};   // no core file of the test program for it
    return setrlimit(RLIMIT_CORE, &none) == 0 &&
           detail::FilterCallFrom(number, firstFd, SECCOMP_RET_KILL_PROCESS);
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

// Runs a here and b in a child at the same moment, as two programs saving one file at once, n
// times over, calling after(i, a's result, b's result) once both are done each time; b's result
// is a byte (0-255), -1 when the child is gone. One child for all the times: a child of a test
// program costs some tens of milliseconds to start and end, a time in it a pipe's byte each way.
inline void AtOnce(int n, const std::function<int()>& a, const std::function<int()>& b,
                   const std::function<void(int, int, int)>& after)
{
    int go[2], done[2];
    if (pipe(go) != 0)
        return;
    if (pipe(done) != 0) {
        close(go[0]);
        close(go[1]);
        return;
    }
    // A child gone early must not end this process at the next byte sent to it.
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(go[1]);
        close(done[0]);
        char c;
        while (read(go[0], &c, 1) == 1) {
            int r = 124;
            try {
                r = b();
            } catch (...) {
            }
            c = (char)r;
            if (write(done[1], &c, 1) != 1)
                break;
        }
        _exit(0);
    }
    close(go[0]);
    close(done[1]);
    for (int i = 0; i < n; i++) {
        char c = 'g';
        bool bLetGo = pid > 0 && write(go[1], &c, 1) == 1;
        int ra = a();
        int rb = bLetGo && read(done[0], &c, 1) == 1 ? (unsigned char)c : -1;
        after(i, ra, rb);
    }
    close(go[1]);
    close(done[0]);
    if (pid > 0)
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    sigaction(SIGPIPE, &before, nullptr);
}

// Two saves of one file at once (AtOnce), n times: answers how many times a save answered
// failure and how many times the file, read once both were done, was neither save whole.
template <class Content>
std::pair<int, int> SavesAtOnce(int n, const std::function<bool()>& saveA, const std::function<bool()>& saveB,
                                const std::function<Content()>& read, const Content& a, const Content& b)
{
    int nFailed = 0, nTorn = 0;
    AtOnce(
        n, [&] { return saveA() ? 0 : 1; }, [&] { return saveB() ? 0 : 1; },
        [&](int, int ra, int rb) {
            nFailed += ra != 0 || rb != 0;
            Content now = read();
            nTorn += now != a && now != b;
        });
    return {nFailed, nTorn};
}

// Files of the user's beside a file x, named as saves' own files once were ("x$", "x.tmp2024"):
// a save of x may make files of its own, but touches none of these.
class UsersFiles {
public:
    explicit UsersFiles(const std::string& hostPath)
    {
        for (const char* suffix : {"$", ".tmp2024"}) {
            std::string name = hostPath + suffix, bytes = std::string("the user's ") + suffix + "\n";
            if (FILE* f = fopen(name.c_str(), "wb")) {
                fwrite(bytes.data(), 1, bytes.size(), f);
                fclose(f);
            }
            m_files.emplace_back(name, bytes);
        }
    }
    // Every one there, byte for byte.
    bool Untouched() const
    {
        for (const auto& f : m_files) {
            std::string now;
            FILE* p = fopen(f.first.c_str(), "rb");
            if (!p)
                return false;
            char buf[256];
            for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
                now.append(buf, n);
            fclose(p);
            if (now != f.second)
                return false;
        }
        return true;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_files;
};

// Saves over the file at hostPath (which must exist, in a folder open to every user) as it is
// given each of a few permissions, and, when this process is root, as root over the file made
// another user's, then as that user. Answers what a save changed ("" when every save kept the
// file's permissions, owner and group, and each answered success).
inline std::string WhatSavesChange(const std::string& hostPath, const std::function<bool()>& save)
{
    std::string changed;
    auto check = [&](const char* pszWho, mode_t mode, uid_t uid, gid_t gid) {
        struct stat st = {};
        stat(hostPath.c_str(), &st);
        char text[160] = "";
        if ((st.st_mode & 07777) != mode || st.st_uid != uid || st.st_gid != gid)
            snprintf(text, sizeof text, "%s: mode %o owner %u group %u became %o %u %u; ", pszWho, (unsigned)mode,
                     (unsigned)uid, (unsigned)gid, (unsigned)(st.st_mode & 07777), (unsigned)st.st_uid,
                     (unsigned)st.st_gid);
        changed += text;
    };
    struct stat st = {};
    if (stat(hostPath.c_str(), &st) != 0)
        return "no file to save over";
    for (mode_t mode : {0600, 0640, 0664}) {
        chmod(hostPath.c_str(), mode);
        if (InChild([&] { return save() ? 0 : 1; }) != 0)
            changed += "a save failed; ";
        check("its owner saving", mode, st.st_uid, st.st_gid);
    }
    if (geteuid() != 0) {
        printf("[ note     ] not run as root: no save over a file of another user's\n");
        return changed;
    }
    if (chown(hostPath.c_str(), kOrdinaryUser, kOrdinaryUser) != 0 || chmod(hostPath.c_str(), 0600) != 0)
        return "cannot give the file away";
    if (InChild([&] { return save() ? 0 : 1; }) != 0)
        changed += "root's save failed; ";
    check("root saving", 0600, kOrdinaryUser, kOrdinaryUser);
    if (AsOrdinaryUser([&] { return save() ? 0 : 1; }) != 0)
        changed += "the owner's save after root's failed; ";
    check("the owner saving after root", 0600, kOrdinaryUser, kOrdinaryUser);
    return changed;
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

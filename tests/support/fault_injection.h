#pragma once
// Runs a writer in a child process under a fault a user meets: a file system
// that takes no more than a few bytes per file (RLIMIT_FSIZE, as a full disk
// does) or a folder that takes no new files. The child's status and what it
// printed come back, so a test can see the failure reported and the old file
// intact.
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor::test {

enum class Fault {
    kFileSizeLimit,  // no file may grow beyond kFaultFileBytes
    kReadOnlyFolder, // the folder of the target takes no new files
    kInThePath       // none in the child: the path itself is wrong (a folder, a missing folder)
};

inline constexpr rlim_t kFaultFileBytes = 64;

struct FaultOutcome {
    int status = -1; // exit status; -1 when the child was killed
    std::string out; // standard output and error
};

// Root's effective set without the capabilities that pass over file modes.
inline bool dropFilePermissionOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // Out of the bounding set too, so that a program the child starts
        // does not get them back as root.
        if (::prctl(PR_CAPBSET_DROP, bit, 0, 0, 0) != 0)
            return false;
        data[bit / 32].effective &= ~(1u << (bit % 32));
        data[bit / 32].permitted &= ~(1u << (bit % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Files of this process may not grow past bytes; a write past the limit fails
// with EFBIG instead of ending the process.
inline void limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// work's exit status in a child whose files may not grow past bytes, as on a
// disk that fills up part-way; -1 when the child did not end normally.
inline int runWithFileSizeLimit(rlim_t bytes, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        limitFileSize(bytes);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// work runs in the child and answers its exit status. For kReadOnlyFolder the
// folder is made read-only for the child's run; a child of root gives up the
// capabilities that let root write into any folder (it keeps its user, so a
// build tree below a private home stays reachable).
inline FaultOutcome runUnderFault(Fault fault, const std::filesystem::path& folder, const std::function<int()>& work)
{
    FaultOutcome r;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return r;
    struct stat before {};
    ::stat(folder.c_str(), &before);
    if (fault == Fault::kReadOnlyFolder)
        ::chmod(folder.c_str(), 0555);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        if (fault == Fault::kFileSizeLimit) {
            limitFileSize(kFaultFileBytes);
        } else if (fault == Fault::kReadOnlyFolder && ::geteuid() == 0 && !dropFilePermissionOverride()) {
            ::_exit(125);
        }
        ::_exit(work());
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            r.out.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    if (fault == Fault::kReadOnlyFolder)
        ::chmod(folder.c_str(), before.st_mode & 07777);
    return r;
}

} // namespace vantor::test

// rename() of the C library, with a signal raised around it. Aimed by the
// target's end (VANTOR_TERM_TARGET) or by the rename's place among the
// process's renames (VANTOR_TERM_RENAME=N, counted from 1):
// VANTOR_TERM_AT=before raises it before the rename (the old file is still
// there), "after" once the new file is in place. VANTOR_TERM_SIGNAL=KILL
// sends SIGKILL instead of SIGTERM. VANTOR_TERM_FSYNC=N and
// VANTOR_TERM_REMOVE=N aim at the process's N-th fsync() (a written file
// complete, before it takes its place) or remove() instead, with the same
// VANTOR_TERM_AT.
#include <dlfcn.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> renames{0};
std::atomic<int> syncs{0};
std::atomic<int> removes{0};

bool aimedAt(const char* target, int nth)
{
    if (const char* place = std::getenv("VANTOR_TERM_RENAME"))
        return std::atoi(place) == nth;
    const char* end = std::getenv("VANTOR_TERM_TARGET");
    if (!end || !target)
        return false;
    const size_t n = std::strlen(target), m = std::strlen(end);
    return n >= m && std::strcmp(target + n - m, end) == 0;
}

bool at(const char* moment)
{
    const char* when = std::getenv("VANTOR_TERM_AT");
    return when && std::strcmp(when, moment) == 0;
}

void signal()
{
    const char* which = std::getenv("VANTOR_TERM_SIGNAL");
    std::raise(which && std::strcmp(which, "KILL") == 0 ? SIGKILL : SIGTERM);
}

} // namespace

// Whether this call is the one the variable aims at (its place among the
// process's calls of that function, counted from 1).
// The real function's result, with the signal around it when this call is
// the one the variable aims at (its place among the process's calls of that
// function, counted from 1).
template <class Result, class... Args>
static Result around(const char* variable, std::atomic<int>& calls, Result (*real)(Args...), Args... args)
{
    const char* place = std::getenv(variable);
    const bool aimed = place && std::atoi(place) == ++calls;
    if (aimed && at("before"))
        signal();
    const Result result = real(args...);
    if (aimed && at("after"))
        signal();
    return result;
}

extern "C" int fsync(int fd)
{
    using Sync = int (*)(int);
    static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    return around("VANTOR_TERM_FSYNC", syncs, real, fd);
}

extern "C" int remove(const char* path)
{
    using Remove = int (*)(const char*);
    static const Remove real = reinterpret_cast<Remove>(dlsym(RTLD_NEXT, "remove"));
    return around("VANTOR_TERM_REMOVE", removes, real, path);
}

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const bool aimed = aimedAt(to, ++renames);
    if (aimed && at("before"))
        signal();
    const int result = real(from, to);
    if (aimed && result == 0 && at("after"))
        signal();
    return result;
}

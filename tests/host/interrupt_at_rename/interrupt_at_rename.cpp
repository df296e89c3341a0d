// rename() of the C library, with SIGTERM raised around it when the target
// ends with VANTOR_TERM_TARGET: VANTOR_TERM_AT=before raises it before the
// rename (the old file is still there), "after" once the new file is in place.
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

bool aimedAt(const char* target)
{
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

} // namespace

extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const bool aimed = aimedAt(to);
    if (aimed && at("before"))
        std::raise(SIGTERM);
    const int result = real(from, to);
    if (aimed && result == 0 && at("after"))
        std::raise(SIGTERM);
    return result;
}

#include "reb/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/paths.h"

namespace reb {

namespace {

namespace fs = std::filesystem;

// A fresh file next to target, with the mode a new file would get (umask
// applied); -1 when the folder takes none.
int CreateBeside(const fs::path& target, std::string& created)
{
    static std::atomic<int> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            target.parent_path() / ("." + target.filename().string() + "." +
                                    std::to_string(::getpid()) + "." +
                                    std::to_string(++counter) + ".tmp");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            created = candidate.string();
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool CopyInto(std::FILE* to, const std::string& from)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    char buffer[1 << 15];
    bool ok = true;
    while (ok) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > 0 && std::fwrite(buffer, 1, n, to) != n)
            ok = false;
        if (n < sizeof buffer) {
            ok = ok && !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    return ok;
}

}  // namespace

ReplacingFile::~ReplacingFile()
{
    Discard();
}

void ReplacingFile::Discard()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplacingFile::Open(const wchar_t* hostPath, bool append)
{
    Discard();
    if (!hostPath)
        return false;
    fs::path target = vantor::win::NativePath(hostPath);
    std::error_code ec;
    // A link stays a link: its target is what gets replaced.
    if (fs::is_symlink(target, ec)) {
        target = fs::weakly_canonical(target, ec);
        if (ec)
            return false;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;
    const int fd = CreateBeside(target, temporary_);
    if (fd < 0)
        return false;
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        Discard();
        return false;
    }
    target_ = target.string();
    if (append && exists && !CopyInto(file_, target_)) {
        Discard();
        return false;
    }
    return true;
}

bool ReplacingFile::Commit()
{
    if (!file_)
        return false;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_) && ::fsync(::fileno(file_)) == 0;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

}  // namespace reb

#include "win/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/codepage.h"
#include "win/paths.h"

namespace vantor::win {

namespace {

namespace fs = std::filesystem;

std::string ReasonOf(int error) { return std::generic_category().message(error); }

// Temporary names are short whatever the target's length (a name of 255
// bytes plus a suffix would not fit the folder): a hash of the name, the
// process and a counter.
std::string NamePrefix(const std::string& fileName)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : fileName)
        hash = (hash ^ c) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, ".%016llx-", static_cast<unsigned long long>(hash));
    return text;
}

constexpr std::string_view kSuffix = ".part";

bool ProcessGone(std::string_view digits)
{
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Files an earlier process left beside this target when it died while
// writing it: ours (PREFIX + pid + "-" + n + ".part") and the drawings'
// older form (NAME + ".saving-" + pid).
void RemoveLeftovers(const fs::path& folder, const std::string& fileName, const std::string& prefix)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::string older = fileName + ".saving-";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        std::string_view pid;
        if (name.starts_with(prefix) && name.ends_with(kSuffix)) {
            pid = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
            pid = pid.substr(0, pid.find('-'));
        } else if (name.starts_with(older)) {
            pid = name.substr(older.size());
        } else {
            continue;
        }
        if (ProcessGone(pid))
            ::unlink((folder / std::string(name)).c_str());
    }
    ::closedir(dir);
}

// A fresh file next to target, with the mode a new file would get (umask
// applied); -1 (errno set) when the folder takes none.
int CreateBeside(const fs::path& target, std::string& created)
{
    static std::atomic<int> counter{0};
    const std::string prefix = NamePrefix(target.filename().string());
    RemoveLeftovers(target.parent_path(), target.filename().string(), prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = target.parent_path() / (prefix + std::to_string(::getpid()) + "-" +
                                                           std::to_string(++counter) + std::string(kSuffix));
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

// The temporary files open now, for a signal handler to remove: fixed slots
// and atomics, as nothing else is safe there. A path that does not fit, or
// a slot too many, stays unlisted (and goes as a leftover of a gone process).
struct OpenTemporary {
    enum : int { kFree, kBusy, kListed };
    std::atomic<int> state{kFree};
    char path[4096];
};
OpenTemporary openTemporaries[32];
static_assert(std::atomic<int>::is_always_lock_free);

int ListTemporary(const std::string& path)
{
    if (path.size() >= sizeof OpenTemporary::path)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(openTemporaries)); ++i) {
        OpenTemporary& slot = openTemporaries[i];
        int expected = OpenTemporary::kFree;
        if (!slot.state.compare_exchange_strong(expected, OpenTemporary::kBusy))
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(OpenTemporary::kListed);
        return i;
    }
    return -1;
}

void UnlistTemporary(int& slot)
{
    if (slot >= 0)
        openTemporaries[slot].state.store(OpenTemporary::kFree);
    slot = -1;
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

} // namespace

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
    UnlistTemporary(listed_);
}

void RemoveOpenTemporaryFiles() noexcept
{
    for (OpenTemporary& slot : openTemporaries)
        if (slot.state.load() == OpenTemporary::kListed)
            ::unlink(slot.path);
}

bool ReplacingFile::Fail(const std::string& reason)
{
    reason_ = Utf8ToWide(reason);
    error_ = L"cannot write " + PathToWide(fs::path(target_)) + L": " + reason_;
    Discard();
    return false;
}

bool ReplacingFile::Open(const wchar_t* hostPath, bool append)
{
    if (!hostPath) {
        Discard();
        reason_ = L"no file name";
        error_ = L"cannot write a file without a name";
        return false;
    }
    return OpenNative(fs::path(NativePath(hostPath)), append);
}

bool ReplacingFile::OpenNative(const fs::path& path, bool append)
{
    Discard();
    error_.clear();
    reason_.clear();
    fs::path target = path;
    target_ = target.string();
    if (target.empty() || !target.has_filename())
        return Fail("no file name");
    std::error_code ec;
    // A link stays a link: its target is what gets replaced.
    if (fs::is_symlink(target, ec)) {
        target = fs::weakly_canonical(target, ec);
        if (ec)
            return Fail(ec.message());
        target_ = target.string();
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Fail("it is a folder");
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return Fail(ReasonOf(errno));
    const int fd = CreateBeside(target, temporary_);
    if (fd < 0)
        return Fail(ReasonOf(errno));
    listed_ = ListTemporary(temporary_);
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        temporary_.clear();
        UnlistTemporary(listed_);
        return Fail(ReasonOf(error));
    }
    if (append && exists && !CopyInto(file_, target_))
        return Fail("its old contents cannot be copied");
    return true;
}

bool ReplacingFile::Write(const void* data, size_t size)
{
    if (!file_)
        return false;
    if (std::fwrite(data, 1, size, file_) == size)
        return true;
    return Fail(ReasonOf(errno ? errno : EIO));
}

bool ReplacingFile::Commit()
{
    if (!file_)
        return error_.empty() ? Fail("the file is not open") : false;
    // A write that failed before left its reason in errno; flushing must not
    // replace it by the flush's own.
    int error = std::ferror(file_) ? (errno ? errno : EIO) : 0;
    errno = 0;
    if (!error && (std::fflush(file_) != 0 || std::ferror(file_)))
        error = errno ? errno : EIO;
    if (!error && ::fsync(::fileno(file_)) != 0)
        error = errno;
    if (std::fclose(file_) != 0 && !error)
        error = errno ? errno : EIO;
    file_ = nullptr;
    if (!error && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error)
        return Fail(ReasonOf(error));
    temporary_.clear();
    UnlistTemporary(listed_);
    return true;
}

} // namespace vantor::win

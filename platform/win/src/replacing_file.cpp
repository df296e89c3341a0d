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

#include <algorithm>
#include <tuple>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "win/codepage.h"
#include "win/paths.h"
#include "win/stdio.h"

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

// The process named in a file name our writers give (PREFIX + pid + "-" +
// n + ".part", PREFIX "." and 16 hex digits and "-"), or 0.
pid_t WriterNamed(std::string_view name)
{
    if (name.size() < 18 + kSuffix.size() || name[0] != '.' || name[17] != '-' || !name.ends_with(kSuffix) ||
        name.substr(1, 16).find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return 0;
    std::string_view digits = name.substr(18, name.size() - 18 - kSuffix.size());
    digits = digits.substr(0, digits.find('-'));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

// A name beside target no other run uses: the process and a counter.
fs::path NameBeside(const fs::path& target)
{
    static std::atomic<int> counter{0};
    return target.parent_path() / (NamePrefix(target.filename().string()) + std::to_string(::getpid()) + "-" +
                                   std::to_string(++counter) + std::string(kSuffix));
}

// A fresh file next to target, with the mode a new file would get (umask
// applied); -1 (errno set) when the folder takes none.
int CreateBeside(const fs::path& target, std::string& created)
{
    RemoveLeftovers(target.parent_path(), target.filename().string(), NamePrefix(target.filename().string()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = NameBeside(target);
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

// Follows the link at path, link after link, to the name at the end of the
// chain, whether a file stands there or not (weakly_canonical would stop at
// a dangling link and have it replaced by a plain file). False with the
// reason for a loop.
bool LinkTarget(fs::path& path, std::string& reason)
{
    std::error_code ec;
    for (int hops = 0; hops < 40; ++hops) {
        if (!fs::is_symlink(path, ec)) {
            fs::path folder = fs::weakly_canonical(fs::absolute(path.parent_path(), ec), ec);
            if (ec) {
                reason = ec.message();
                return false;
            }
            path = folder / path.filename();
            return true;
        }
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) {
            reason = ec.message();
            return false;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
        if (!path.has_filename()) {
            reason = "the link names no file";
            return false;
        }
    }
    reason = ReasonOf(ELOOP);
    return false;
}

// The checks every replacing write makes before it writes: the file a link
// names is the target, a folder or a file without write access is refused.
// The temporary file beside the target gets the target's mode. Its
// descriptor, or -1 with the reason.
int OpenBeside(const fs::path& given, std::string& target, std::string& temporary, std::string& reason,
               AtALink atALink = AtALink::kReplaceTarget)
{
    fs::path resolved = given;
    target = resolved.string();
    if (resolved.empty() || !resolved.has_filename()) {
        reason = "no file name";
        return -1;
    }
    std::error_code ec;
    // A link at a name the user never gave is not the user's word for a
    // file: the new file takes the link's place, whatever it points to.
    if (atALink == AtALink::kReplaceLink && fs::is_symlink(resolved, ec)) {
        const int fd = CreateBeside(resolved, temporary);
        if (fd < 0)
            reason = ReasonOf(errno);
        return fd;
    }
    // A link stays a link: its target is what gets replaced, and a dangling
    // link's target is made.
    if (fs::is_symlink(resolved, ec)) {
        if (!LinkTarget(resolved, reason))
            return -1;
        target = resolved.string();
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        reason = "it is a folder";
        return -1;
    }
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        reason = ReasonOf(errno);
        return -1;
    }
    const int fd = CreateBeside(resolved, temporary);
    if (fd < 0) {
        reason = ReasonOf(errno);
        return -1;
    }
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    return fd;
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

// Whether path is a temporary file of this process: a file staged by a set,
// which a writer fills in place.
bool ListedTemporary(const std::string& path)
{
    for (const OpenTemporary& slot : openTemporaries)
        if (slot.state.load() == OpenTemporary::kListed && path == slot.path)
            return true;
    return false;
}

void UnlistTemporary(int& slot)
{
    if (slot >= 0)
        openTemporaries[slot].state.store(OpenTemporary::kFree);
    slot = -1;
}

bool CopyInto(std::FILE* to, const std::string& from)
{
    std::FILE* in = OpenRegularFile(from.c_str());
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

// The files committed sets have put in place, for a signal handler to name:
// fixed slots and atomics, as nothing else is safe there.
struct ReplacedFile {
    char path[4096];
};
constexpr std::size_t kReplacedSlots = 32;
ReplacedFile replacedFiles[kReplacedSlots];
std::atomic<std::size_t> replacedListed{0};
std::atomic<std::size_t> replacedBeyond{0};

// An exclusive lock on each folder of the set, taken in one order (device,
// inode) by every process, so that no two commits into one folder interleave.
class FoldersLocked {
public:
    explicit FoldersLocked(const std::vector<fs::path>& folders)
    {
        std::vector<std::tuple<dev_t, ino_t, int>> opened;
        for (const fs::path& folder : folders) {
            const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st {};
            if (fd < 0)
                continue;
            if (::fstat(fd, &st) != 0) {
                ::close(fd);
                continue;
            }
            opened.emplace_back(st.st_dev, st.st_ino, fd);
        }
        std::sort(opened.begin(), opened.end());
        for (size_t i = 0; i < opened.size(); ++i) {
            const auto& [device, inode, fd] = opened[i];
            if (i > 0 && std::get<0>(opened[i - 1]) == device && std::get<1>(opened[i - 1]) == inode) {
                ::close(fd);
                continue;
            }
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            fds_.push_back(fd);
        }
    }
    ~FoldersLocked()
    {
        for (int fd : fds_)
            ::close(fd);
    }
    FoldersLocked(const FoldersLocked&) = delete;
    FoldersLocked& operator=(const FoldersLocked&) = delete;
    // The renames reach the disk before the lock goes.
    void Sync() const
    {
        for (int fd : fds_)
            ::fsync(fd);
    }

private:
    std::vector<int> fds_;
};

// A second name for the old contents of target, beside it (a hard link,
// else a copy where the file system has no links); empty when neither can
// be made.
std::string KeepBeside(const std::string& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = NameBeside(fs::path(target));
        if (::link(target.c_str(), name.c_str()) == 0)
            return name.string();
        if (errno != EEXIST)
            break;
    }
    std::string copy;
    const int fd = CreateBeside(fs::path(target), copy);
    if (fd < 0)
        return {};
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        ::close(fd);
        ::unlink(copy.c_str());
        return {};
    }
    const bool copied = CopyInto(out, target) && std::fflush(out) == 0 && ::fsync(fd) == 0;
    if (std::fclose(out) != 0 || !copied) {
        ::unlink(copy.c_str());
        return {};
    }
    return copy;
}

} // namespace

InterruptsHeld::InterruptsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
}

InterruptsHeld::~InterruptsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

void ReplacingFile::Discard()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty() && !inPlace_)
        ::unlink(temporary_.c_str());
    temporary_.clear();
    inPlace_ = false;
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

bool ReplacingFile::Open(const wchar_t* hostPath, bool append, AtALink atALink)
{
    if (!hostPath) {
        Discard();
        reason_ = L"no file name";
        error_ = L"cannot write a file without a name";
        return false;
    }
    return OpenNative(fs::path(NativePath(hostPath)), append, atALink);
}

bool ReplacingFile::OpenNative(const fs::path& path, bool append, AtALink atALink)
{
    Discard();
    error_.clear();
    reason_.clear();
    // A file staged by a set is a temporary file already: it is written in
    // place, and the set puts it where it belongs (or removes it).
    if (ListedTemporary(path.string())) {
        target_ = temporary_ = path.string();
        inPlace_ = true;
        file_ = std::fopen(temporary_.c_str(), append ? "ab" : "wb");
        return file_ ? true : Fail(ReasonOf(errno));
    }
    std::string reason;
    const int fd = OpenBeside(path, target_, temporary_, reason, atALink);
    if (fd < 0) {
        temporary_.clear();
        return Fail(reason);
    }
    listed_ = ListTemporary(temporary_);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        temporary_.clear();
        UnlistTemporary(listed_);
        return Fail(ReasonOf(error));
    }
    struct stat existing {};
    const bool readable = atALink == AtALink::kReplaceLink ? ::lstat(target_.c_str(), &existing) == 0 &&
                                                                 S_ISREG(existing.st_mode)
                                                           : ::stat(target_.c_str(), &existing) == 0;
    if (append && readable && !CopyInto(file_, target_))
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
    if (!error && !inPlace_ && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error)
        return Fail(ReasonOf(error));
    temporary_.clear();
    inPlace_ = false;
    UnlistTemporary(listed_);
    return true;
}

ReplacingFileSet::~ReplacingFileSet()
{
    Discard();
}

void ReplacingFileSet::Discard()
{
    for (Entry& e : entries_) {
        if (!e.staged.empty())
            ::unlink(e.staged.c_str());
        UnlistTemporary(e.listed);
    }
    entries_.clear();
}

bool ReplacingFileSet::Fail(const std::wstring& given, const std::string& target, const std::string& reason)
{
    failed_ = given;
    reason_ = Utf8ToWide(reason);
    error_ = L"cannot write " + PathToWide(fs::path(target)) + L": " + reason_;
    return false;
}

bool ReplacingFileSet::SameFile(const wchar_t* a, const wchar_t* b)
{
    if (!a || !b)
        return false;
    const fs::path first(NativePath(a)), second(NativePath(b));
    struct stat one {}, other {};
    if (::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0)
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
    std::error_code ec;
    fs::path x = fs::absolute(first, ec), y = fs::absolute(second, ec);
    std::string reason;
    return LinkTarget(x, reason) && LinkTarget(y, reason) && x == y;
}

int OtherLiveWriterOf(const char* fileName) noexcept
{
    const pid_t pid = fileName ? WriterNamed(fileName) : 0;
    if (pid <= 0 || pid == ::getpid())
        return 0;
    return ::kill(pid, 0) == 0 || errno == EPERM ? static_cast<int>(pid) : 0;
}

std::wstring ReplacingFileSet::Stage(const wchar_t* hostPath, AtALink atALink)
{
    error_.clear();
    reason_.clear();
    failed_.clear();
    const std::wstring given = hostPath ? hostPath : L"";
    if (given.empty()) {
        Fail(given, "", "no file name");
        return {};
    }
    // Two staged files for one target: the second would silently win. A
    // link replaced as a link is its own target, though two may point to
    // one file.
    const bool replaceLink = atALink == AtALink::kReplaceLink;
    const auto itself = [](const std::wstring& p) {
        std::error_code ec;
        const fs::path native(NativePath(p));
        return fs::weakly_canonical(fs::absolute(native.parent_path(), ec), ec) / native.filename();
    };
    for (const Entry& e : entries_)
        if (replaceLink || e.replaceLink ? itself(e.given) == itself(given) : SameFile(e.given.c_str(), hostPath)) {
            Fail(given, NativePath(given), "it is named twice for one set of files");
            return {};
        }
    Entry e;
    e.given = given;
    e.replaceLink = replaceLink;
    std::string reason;
    const int fd = OpenBeside(fs::path(NativePath(given)), e.target, e.staged, reason, atALink);
    if (fd < 0) {
        Fail(given, e.target, reason);
        return {};
    }
    ::close(fd);
    e.listed = ListTemporary(e.staged);
    entries_.push_back(e);
    return PathToWide(fs::path(e.staged));
}

bool ReplacingFileSet::Commit()
{
    error_.clear();
    reason_.clear();
    failed_.clear();
    std::vector<fs::path> folders;
    for (const Entry& e : entries_)
        folders.push_back(fs::path(e.target).parent_path());
    const FoldersLocked locked(folders);
    const InterruptsHeld held;
    struct Step {
        std::string kept;  // the old contents under a second name; empty: there was none
        bool existed = false;
        bool moved = false;
    };
    std::vector<Step> steps(entries_.size());
    auto rollBack = [&] {
        for (size_t i = steps.size(); i-- > 0;) {
            const Entry& e = entries_[i];
            Step& step = steps[i];
            if (step.moved && step.existed && !step.kept.empty())
                ::rename(step.kept.c_str(), e.target.c_str());
            else if (step.moved && !step.existed)
                ::unlink(e.target.c_str());
            else if (!step.kept.empty())
                ::unlink(step.kept.c_str());
        }
        Discard();
        return false;
    };
    // The old contents of every target stay reachable until the whole set stands.
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        struct stat st {};
        if ((e.replaceLink ? ::lstat(e.target.c_str(), &st) : ::stat(e.target.c_str(), &st)) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            Fail(e.given, e.target, "it is a folder");
            return rollBack();
        }
        steps[i].existed = true;
        errno = 0;
        steps[i].kept = KeepBeside(e.target);
        if (steps[i].kept.empty()) {
            Fail(e.given, e.target, "its old contents cannot be kept: " + ReasonOf(errno ? errno : EIO));
            return rollBack();
        }
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (::rename(e.staged.c_str(), e.target.c_str()) != 0) {
            Fail(e.given, e.target, ReasonOf(errno));
            return rollBack();
        }
        steps[i].moved = true;
    }
    locked.Sync();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!steps[i].kept.empty())
            ::unlink(steps[i].kept.c_str());
        NoteFileReplaced(fs::absolute(fs::path(entries_[i].target)).lexically_normal().string());
        UnlistTemporary(entries_[i].listed);
        entries_[i].staged.clear();
    }
    entries_.clear();
    return true;
}

void NoteFileReplaced(const std::string& path)
{
    const std::size_t listed = std::min(replacedListed.load(), kReplacedSlots);
    for (std::size_t i = 0; i < listed; ++i)
        if (path == replacedFiles[i].path)
            return;
    if (listed == kReplacedSlots || path.size() >= sizeof ReplacedFile::path) {
        ++replacedBeyond;
        return;
    }
    std::memcpy(replacedFiles[listed].path, path.c_str(), path.size() + 1);
    replacedListed.store(listed + 1);
}

bool FileReplacedAlready(const char* path) noexcept
{
    const std::size_t listed = std::min(replacedListed.load(), kReplacedSlots);
    for (std::size_t i = 0; i < listed; ++i)
        if (std::strcmp(replacedFiles[i].path, path) == 0)
            return true;
    return false;
}

std::size_t FilesReplacedSoFar(const char* paths[], std::size_t max) noexcept
{
    const std::size_t listed = std::min(replacedListed.load(), kReplacedSlots);
    for (std::size_t i = 0; i < listed && i < max; ++i)
        paths[i] = replacedFiles[i].path;
    return listed + replacedBeyond.load();
}

} // namespace vantor::win

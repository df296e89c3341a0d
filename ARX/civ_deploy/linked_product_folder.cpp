/*
 * Replaces a product folder that is a link by a real folder, without touching what the link points
 * to. Begin makes a fresh folder beside the link, the caller fills it, and TakePlace puts it under
 * the product's name; then either Finish drops the old link or PutBack restores it. Until it is in
 * place the fresh folder is listed in a fixed table, from which RemoveFreshProductFolders clears
 * it on a signal, and the destructor removes it if it never took its place.
 */
#include "linked_product_folder.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "win/codepage.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace {

std::wstring ReasonOf(int error) { return vantor::win::Utf8ToWide(std::generic_category().message(error)); }

// The fresh folders not yet in place, for a signal handler to remove: fixed
// slots and atomics, as nothing else is safe there.
struct FreshFolder {
    std::atomic<bool> listed{false};
    char path[4096];
};
FreshFolder freshFolders[8];

// Returns the slot taken, or -1 when the path does not fit with its final null or all slots are in
// use; the folder is then merely not listed.
int List(const std::string& path)
{
    if (path.size() >= sizeof FreshFolder::path)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(freshFolders)); ++i)
        if (!freshFolders[i].listed.load()) {
            // The path is written before the flag is set, so a handler that sees the flag finds a
            // whole path.
            std::memcpy(freshFolders[i].path, path.c_str(), path.size() + 1);
            freshFolders[i].listed.store(true);
            return i;
        }
    return -1;
}

void Unlist(int slot)
{
    if (slot >= 0)
        freshFolders[slot].listed.store(false);
}

// Everything in folder (the files copied there, a file being written) and
// the folder; system calls only, as a signal handler may call it. Links in
// it are removed as links.
void RemoveFolderOfFiles(const char* folder) noexcept
{
    // O_NOFOLLOW makes the open fail on a link, so nothing behind one is deleted.
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) char buffer[4096];
        long n;
        while ((n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0)
            for (long at = 0; at < n;) {
                // The record getdents64 writes. Its length covers the whole record, name and
                // padding included, and so leads to the next one.
                struct Entry {
                    unsigned long long inode;
                    long long offset;
                    unsigned short length;
                    unsigned char type;
                    char name[1];
                };
                const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
                // The flag 0 removes no sub-folder; one in here would make the final rmdir fail.
                if (std::strcmp(entry->name, ".") != 0 && std::strcmp(entry->name, "..") != 0)
                    ::unlinkat(fd, entry->name, 0);
                at += entry->length;
            }
        ::close(fd);
    }
    ::rmdir(folder);
}

// True for a name such as ".C3D_Vantor-4321-1.new" when process 4321 is gone; the folders of a
// living run are not touched.
bool IsOurs(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || !(name.ends_with(".new") || name.ends_with(".old")))
        return false;
    const std::string pid(name.substr(prefix.size(), name.find_first_of("-.", prefix.size()) - prefix.size()));
    // Nine digits at most keep the number within the range of a process id.
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Signal 0 only asks whether the process exists. ESRCH alone means it does not; a refusal for
    // lack of permission means it lives.
    return ::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH;
}

// What a run killed mid-update left beside the product folder: its fresh
// folder, or the link it had moved aside (removed as a link).
void RemoveLeftovers(const fs::path& folder, const std::string& prefix)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsOurs(it->path().filename().string(), prefix))
            fs::remove_all(it->path(), ec);
}

// Asks for the folder's entries to be written to disk; a failure is ignored.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void RemoveFreshProductFolders() noexcept
{
    for (FreshFolder& slot : freshFolders)
        if (slot.listed.load())
            RemoveFolderOfFiles(slot.path);
}

// After a swap or move fresh_ no longer names the fresh folder, so it is removed only when neither
// took place.
LinkedProductFolder::~LinkedProductFolder()
{
    Unlist(slot_);
    if (!fresh_.empty() && !swapped_ && !moved_)
        RemoveFolderOfFiles(fresh_.c_str());
}

bool LinkedProductFolder::Begin(const std::string& product, std::wstring& reason)
{
    // Tells apart the folders one run makes for several platforms.
    static int counter = 0;
    const fs::path native(vantor::win::NativePath(vantor::win::AnsiToWide(product)));
    const std::string prefix = "." + native.filename().string() + "-";
    RemoveLeftovers(native.parent_path(), prefix);
    const std::string stem = prefix + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    product_ = native.string();
    fresh_ = (native.parent_path() / (stem + ".new")).string();
    aside_ = (native.parent_path() / (stem + ".old")).string();
    // mkdir also fails on an existing name, so a folder taken here is always new. Clearing fresh_
    // on failure leaves the destructor nothing to remove.
    if (::mkdir(fresh_.c_str(), 0777) != 0) {
        reason = ReasonOf(errno);
        fresh_.clear();
        return false;
    }
    slot_ = List(fresh_);
    const std::size_t slash = product.rfind('\\');
    // The same folder in host form: D\x64\C3D_Vantor gives D\x64\.C3D_Vantor-4321-1.new.
    freshHost_ = product.substr(0, slash + 1) + stem + ".new";
    return true;
}

bool LinkedProductFolder::TakePlace(std::wstring& reason)
{
    SyncFolder(fresh_);
    // Unlisted before the renames, as the path may name the old link afterwards; listed again
    // below if they fail.
    Unlist(slot_);
    slot_ = -1;
    // The exchange is one step: the product's name leads to the link or to the fresh folder and is
    // never absent. Afterwards fresh_ names the old link.
    if (::renameat2(AT_FDCWD, fresh_.c_str(), AT_FDCWD, product_.c_str(), RENAME_EXCHANGE) == 0) {
        swapped_ = true;
    } else if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        reason = ReasonOf(errno);
    } else if (::rename(product_.c_str(), aside_.c_str()) != 0) {
        // A file system that exchanges no names: the link aside, then the
        // fresh folder in its place.
        reason = ReasonOf(errno);
    } else if (::rename(fresh_.c_str(), product_.c_str()) != 0) {
        // The reason is taken before the link is renamed back, since that call can change errno.
        reason = ReasonOf(errno);
        ::rename(aside_.c_str(), product_.c_str());
    } else {
        moved_ = true;
    }
    if (!swapped_ && !moved_) {
        slot_ = List(fresh_);
        return false;
    }
    SyncFolder(fs::path(product_).parent_path().string());
    return true;
}

// Undoes TakePlace in the way it was done. With both flags cleared, the destructor treats fresh_
// as a folder not in place and removes it.
void LinkedProductFolder::PutBack()
{
    if (swapped_)
        ::renameat2(AT_FDCWD, fresh_.c_str(), AT_FDCWD, product_.c_str(), RENAME_EXCHANGE);
    else if (moved_ && ::rename(product_.c_str(), fresh_.c_str()) == 0)
        ::rename(aside_.c_str(), product_.c_str());
    swapped_ = moved_ = false;
    slot_ = List(fresh_);
}

void LinkedProductFolder::Finish()
{
    // The old link is at fresh_ after an exchange, at aside_ after the two renames.
    if (swapped_)
        ::unlink(fresh_.c_str());
    else if (moved_)
        ::unlink(aside_.c_str());
    // Leaves the destructor nothing to remove.
    fresh_.clear();
}

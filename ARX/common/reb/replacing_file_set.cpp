#include "reb/replacing_file_set.h"

#include <cerrno>
#include <cstring>

#include "win/files.h"

namespace reb {

namespace {

bool Exists(const CString& path) { return _waccess(path, 0) == 0; }

CString SystemReason() { return CString(std::strerror(errno)); }

bool IsFolder(const CString& path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A name beside target that no file has yet, so no file of the user's is
// ever taken for a work file.
CString FreeName(const CString& target, const wchar_t* suffix, const std::vector<CString>& taken)
{
    for (int n = 0;; ++n) {
        CString name;
        if (n == 0)
            name.Format(L"%s.%s", target.GetString(), suffix);
        else
            name.Format(L"%s.%s%d", target.GetString(), suffix, n);
        bool used = Exists(name);
        for (const CString& t : taken)
            used = used || t == name;
        if (!used)
            return name;
    }
}

}  // namespace

ReplacingFileSet::~ReplacingFileSet()
{
    for (const Entry& e : entries_)
        if (!e.moved)
            _wremove(e.staged);
}

CString ReplacingFileSet::Stage(const CString& target)
{
    Entry e;
    e.target = target;
    std::vector<CString> taken;
    for (const Entry& other : entries_) {
        taken.push_back(other.staged);
        taken.push_back(other.kept);
    }
    e.staged = FreeName(target, L"part", taken);
    taken.push_back(e.staged);
    e.kept = FreeName(target, L"old", taken);
    entries_.push_back(e);
    return entries_.back().staged;
}

void ReplacingFileSet::RollBack()
{
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->moved) {
            // The new file goes back to being staged, so the destructor removes it.
            _wrename(it->target, it->staged);
            it->moved = false;
        }
        if (it->hadOld) {
            _wrename(it->kept, it->target);
            it->hadOld = false;
        }
    }
}

bool ReplacingFileSet::Commit(CString& failed, CString& reason)
{
    for (const Entry& e : entries_)
        if (Exists(e.staged) && IsFolder(e.target)) {
            failed = e.target;
            reason = CString(std::strerror(EISDIR));
            return false;
        }
    for (Entry& e : entries_) {
        if (!Exists(e.staged))
            continue;  // nothing was written for it
        if (Exists(e.target)) {
            if (_wrename(e.target, e.kept) != 0) {
                reason = SystemReason();
                failed = e.target;
                RollBack();
                return false;
            }
            e.hadOld = true;
        }
        if (_wrename(e.staged, e.target) != 0) {
            reason = SystemReason();
            failed = e.target;
            RollBack();
            return false;
        }
        e.moved = true;
    }
    for (Entry& e : entries_)
        if (e.hadOld)
            _wremove(e.kept);
    return true;
}

}  // namespace reb

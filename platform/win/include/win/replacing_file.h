// A file written beside its target and put in the target's place only once
// every byte is on disk (flushed, synced and closed), so a write that fails
// part-way (a full disk, a file-size limit, a read-only folder) leaves the
// old file as it was and no partial file; Error() then names the file and
// the reason. Every writer of the system goes through it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>

namespace vantor::win {

// What a write does where its name is a link.
enum class AtALink {
    // The linked file is replaced and the link stays: a file the user named.
    kReplaceTarget,
    // The link itself is replaced by the new file and what it points to is
    // never touched: a name the user never gave (a log, a work file beside
    // an exchange file), where a link may have come with a received folder.
    kReplaceLink,
};

class ReplacingFile {
public:
    ReplacingFile() = default;
    // Removes the temporary file when Commit was not reached.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Opens a temporary file in the folder of hostPath (a host path, see
    // NativePath); with append it starts with the target's bytes. False
    // where writing the target would fail (a folder, a file without write
    // access, a missing folder).
    bool Open(const wchar_t* hostPath, bool append, AtALink atALink = AtALink::kReplaceTarget);
    // The same for a path of this machine (named apart, so that a host path
    // held in a std::wstring never turns into a path of this machine unmapped).
    bool OpenNative(const std::filesystem::path& target, bool append,
                    AtALink atALink = AtALink::kReplaceTarget);
    std::FILE* Stream() const { return file_; }
    // Writes size bytes; on failure gives up at once, keeping the reason for
    // Error(), and Commit then fails too.
    bool Write(const void* data, size_t size);
    // Flushes, syncs and closes the temporary file and renames it over the
    // target. False, with the target untouched, when any of that fails.
    bool Commit();
    // Gives up: the target stays as it was.
    void Discard();
    // Why Open or Commit failed: "cannot write PATH: reason".
    const std::wstring& Error() const { return error_; }
    // The reason alone ("Permission denied"), for messages that name the
    // file in their own words.
    const std::wstring& Reason() const { return reason_; }
    // The temporary file, for a library that writes to a file name of its
    // own: it writes there, then Commit puts that file in place.
    const std::string& TemporaryPath() const { return temporary_; }

private:
    bool Fail(const std::string& reason);

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    int listed_ = -1;  // its slot among the open temporary files
    bool inPlace_ = false;  // a file staged by a set, written where it is
    std::wstring error_;
    std::wstring reason_;
};

// Files that belong together (a point file with its triangle and line
// files) replaced as one. Each is written completely beside its target
// first; only when every one stands do they take their targets' places, in
// one commit:
// - a target is never missing that was there before: each is replaced by a
//   rename over it, its old contents kept under a second name (a hard link)
//   until the whole set stands, so a failure puts every old file back;
// - SIGINT and SIGTERM wait for the end of the commit (a few renames), so an
//   interrupted program leaves the whole old set or the whole new one, and
//   FilesReplacedSoFar names the new files; after SIGKILL in the commit each
//   target holds a whole file, old or new, and the next write of it removes
//   what the killed process left beside it;
// - commits of sets in the same folder, by any process, take turns (an
//   exclusive flock on the folder), so two runs writing the same set leave
//   the set of the one that committed last, never a mix. Folders where no
//   lock can be taken (some network file systems) go without it.
// A link stays a link, a file without write access is refused with the
// system's reason, as ReplacingFile does.
class ReplacingFileSet {
public:
    ReplacingFileSet() = default;
    // Removes what was staged and not committed.
    ~ReplacingFileSet();
    ReplacingFileSet(const ReplacingFileSet&) = delete;
    ReplacingFileSet& operator=(const ReplacingFileSet&) = delete;

    // A fresh, empty file beside the target (a host path) for the writer to
    // put the target's whole new content in, as a host path (a ReplacingFile
    // opened on it writes it in place); empty, with
    // Error() and Failed(), where the target cannot be written (a folder, no
    // write access, a missing folder, a file already in this set). With
    // AtALink::kReplaceLink a link there is itself replaced (and is put
    // back by a failed commit); what it points to is never touched.
    std::wstring Stage(const wchar_t* hostPath, AtALink atALink = AtALink::kReplaceTarget);
    // Puts every staged file in its target's place. False, with every
    // target as it was and the reason in Error() and Failed(), when one
    // cannot be.
    bool Commit();
    // Removes what was staged; the targets stay as they were.
    void Discard();
    const std::wstring& Error() const { return error_; }
    const std::wstring& Reason() const { return reason_; }
    // The target (as given to Stage) that failed.
    const std::wstring& Failed() const { return failed_; }

    // Whether two host paths name one file (links followed), for a caller
    // that asks before anything is written.
    static bool SameFile(const wchar_t* a, const wchar_t* b);

private:
    struct Entry {
        std::wstring given;
        std::string target;  // links followed
        std::string staged;
        int listed = -1;
        bool replaceLink = false;  // the target may be a link, replaced as one
    };
    bool Fail(const std::wstring& given, const std::string& target, const std::string& reason);

    std::vector<Entry> entries_;
    std::wstring error_;
    std::wstring reason_;
    std::wstring failed_;
};

// Up to max paths (native bytes, absolute) of the files that committed
// sets and drawing saves have put in place, each once, in order; the result
// is their number, which may exceed max. Safe in a signal handler.
std::size_t FilesReplacedSoFar(const char* paths[], std::size_t max) noexcept;
// Adds a file this run has put in place (absolute) to that list, for a
// writer of its own (the drawing save). Not from a signal handler.
void NoteFileReplaced(const std::string& absolutePath);
// Whether the list names path already. Safe in a signal handler.
bool FileReplacedAlready(const char* path) noexcept;

// SIGINT and SIGTERM held back while it lives (a set's commit, and what a
// program puts in place with it), so that an interruption never ends the
// program between two renames.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t before_;
};

// The process, alive and not this one, whose writer stands at a file of
// this name (the temporary file or kept old contents beside a target it is
// replacing), or 0: a program that empties a folder leaves such a file to
// the other run and names that run.
int OtherLiveWriterOf(const char* fileName) noexcept;

// Removes the temporary file of every ReplacingFile and every staged file
// of a ReplacingFileSet still open. Safe in a signal handler: an
// interrupted program leaves no work file behind.
void RemoveOpenTemporaryFiles() noexcept;

} // namespace vantor::win

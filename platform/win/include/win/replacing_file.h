// A file written beside its target and put in the target's place only once
// every byte is on disk (flushed, synced and closed), so a write that fails
// part-way (a full disk, a file-size limit, a read-only folder) leaves the
// old file as it was and no partial file; Error() then names the file and
// the reason. Every writer of the system goes through it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace vantor::win {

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
    bool Open(const wchar_t* hostPath, bool append);
    // The same for a path of this machine (named apart, so that a host path
    // held in a std::wstring never turns into a path of this machine unmapped).
    bool OpenNative(const std::filesystem::path& target, bool append);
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

private:
    bool Fail(const std::string& reason);

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    int listed_ = -1;  // its slot among the open temporary files
    std::wstring error_;
    std::wstring reason_;
};

// Removes the temporary file of every ReplacingFile still open. Safe in a
// signal handler: an interrupted program leaves no work file behind.
void RemoveOpenTemporaryFiles() noexcept;

} // namespace vantor::win

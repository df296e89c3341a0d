#pragma once
// A file written beside its target and put in the target's place only once
// every byte is on disk, so a write that fails part-way (a full disk, a
// file-size limit) leaves the old file as it was and no partial file.

#include <cstdio>
#include <string>

namespace reb {

class ReplacingFile {
public:
    ReplacingFile() = default;
    // Removes the temporary file when Commit was not reached.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Opens a temporary file in the folder of hostPath (a host path); with
    // append it starts with the target's bytes. False where opening the
    // target for writing would fail (a folder, a file without write access,
    // a missing folder).
    bool Open(const wchar_t* hostPath, bool append);
    std::FILE* Stream() const { return file_; }
    // Flushes and closes the temporary file and renames it over the target.
    // False, with the target untouched, when any of that fails.
    bool Commit();

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};

}  // namespace reb

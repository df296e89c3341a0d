#pragma once
// The readers under test take paths: each input becomes a file of this process.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vantor::fuzz {

// The files of this process (its inputs and what targets write beside them).
inline std::string filePrefix() { return "vantor_fuzz_" + std::to_string(::getpid()); }

// The fuzzer ends a timed run with exit(): the files go with it.
inline void removeFilesAtExit()
{
    static const bool registered = [] {
        std::atexit([] {
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator("/tmp", ignored))
                if (entry.path().filename().string().rfind(filePrefix(), 0) == 0)
                    std::filesystem::remove(entry.path(), ignored);
        });
        return true;
    }();
    (void)registered;
}

inline std::string inputFile(const uint8_t* data, size_t size, const char* extension)
{
    removeFilesAtExit();
    const std::string path = "/tmp/" + filePrefix() + extension;
    // A new file each time: truncating the old one makes ext4 write it to
    // disk when it is closed, which costs more than reading it eight times.
    ::unlink(path.c_str());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// A property the reader must keep: a breach is a finding.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

inline std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

} // namespace vantor::fuzz

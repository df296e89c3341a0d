#pragma once
// The readers under test take paths: each input becomes a file of this process.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace vantor::fuzz {

inline std::string inputFile(const uint8_t* data, size_t size, const char* extension)
{
    const std::string path = "/tmp/vantor_fuzz_" + std::to_string(::getpid()) + extension;
    // A new file each time: truncating the old one makes ext4 write it to
    // disk when it is closed, which costs more than reading it eight times.
    ::unlink(path.c_str());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

inline std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

} // namespace vantor::fuzz

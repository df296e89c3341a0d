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
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

inline std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

} // namespace vantor::fuzz

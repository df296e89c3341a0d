#pragma once
// Where the tests of a folder write their files: test_output/<test folder>/
// in the build tree. A test run again as an outside reader's writer (with
// VANTOR_DXF_OUT set) may run beside its plain run, so its scratch files go
// to a folder of their own.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vantor::test {

inline std::filesystem::path outputDir()
{
    const auto dir = std::filesystem::path(VANTOR_BINARY_DIR) / "test_output" /
                     std::filesystem::path(VANTOR_TEST_DIR).filename() /
                     (std::getenv("VANTOR_DXF_OUT") ? "writer" : "");
    std::filesystem::create_directories(dir);
    return dir;
}

// The drawing that the outside reader audits is written where it looks.
inline std::string outputPath(const std::string& name)
{
    const char* audited = std::getenv("VANTOR_DXF_OUT");
    if (audited && std::filesystem::path(audited).filename() == name)
        return audited;
    return (outputDir() / name).string();
}

} // namespace vantor::test

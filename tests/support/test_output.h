#pragma once
// Where a test writes its files: test_output/<test folder>/<suite>.<test>/
// in the build tree, a folder of its own, so that no two tests (which CTest
// runs side by side) can read each other's scratch files. A test run again
// as an outside reader's writer (with VANTOR_DXF_OUT set) may run beside its
// plain run, so its scratch files go below writer/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vantor::test {

// The running test's name as a folder name ("Suite.Test"; the slashes of
// parameterised names become underscores); empty outside a test.
inline std::string currentTestFolderName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return {};
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

inline std::filesystem::path outputDir()
{
    const auto dir = std::filesystem::path(VANTOR_BINARY_DIR) / "test_output" /
                     std::filesystem::path(VANTOR_TEST_DIR).filename() /
                     (std::getenv("VANTOR_DXF_OUT") ? "writer" : "") / currentTestFolderName();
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

#pragma once
// Input files a test writes for itself: a folder of the running test below
// the build's test output, removed with the object.
#include "test_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vantor::test {

class TestFiles {
public:
    TestFiles()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "files";
        dir_ = outputDir() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TestFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TestFiles(const TestFiles&) = delete;
    TestFiles& operator=(const TestFiles&) = delete;

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }
    std::filesystem::path write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path p = path(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::filesystem::path dir_;
};

} // namespace vantor::test

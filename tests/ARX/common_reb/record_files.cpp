/*
 * Gives each test a temporary folder of its own and moves file content as raw bytes, so that a
 * test lays out exact record lines, writes them, and hands the same wide path to a reader or
 * compares what a writer left.
 */
#include "record_files.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

namespace reb_test {

ScratchFolder::ScratchFolder()
{
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one process.
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("reb_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(folder_);
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::wstring ScratchFolder::Path(const std::wstring& name) const
{
    return (folder_ / name).wstring();
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out << bytes;
}

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string CrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string Pad(const std::string& text, size_t width)
{
    // Cut first, then filled: "ABC" at width 7 gets four blanks.
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

std::wstring FixturePath(const std::string& name)
{
    return (std::filesystem::path(VANTOR_TEST_DIR) / name).wstring();
}

std::string FixtureBytes(const std::string& name)
{
    return ReadBytes(FixturePath(name));
}

}  // namespace reb_test

// A write that fails part-way leaves the old file as it was: records go to a
// file beside the target that replaces it only once complete.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fault_injection.h"
#include "record_files.h"
#include "reb/grade_records.h"
#include "reb/record_writer.h"

using namespace reb;
using namespace reb_test;

namespace {

namespace fs = std::filesystem;

// Writes enough KA21 records to pass a few kilobytes.
int WriteManyVertices(const std::wstring& path, int append)
{
    std::vector<tvert> vertices(500);
    VertexArray list;
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].station = 10.0 * static_cast<double>(i);
        list.Add(&vertices[i]);
    }
    return WriteKA21(path.c_str(), &list, append);
}

std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(InterruptedWrite, FileSizeLimitLeavesTheOldFile)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"grade.reb");
    const std::string old = CrLf({"021 1         0  1000"});
    for (int append : {0, 1}) {
        WriteBytes(path, old);
        EXPECT_EQ(vantor::test::runWithFileSizeLimit(
                      2000, [&] { return WriteManyVertices(path, append) == kWriteOpenFailed ? 0 : 1; }),
                  0)
            << "append " << append << ": the write did not fail";
        EXPECT_EQ(ReadBytes(path), old) << "append " << append;
        EXPECT_EQ(FolderEntries(fs::path(path).parent_path()), std::vector<std::string>{"grade.reb"})
            << "append " << append;
    }
    // Without the limit the same write replaces the file.
    EXPECT_EQ(WriteManyVertices(path, 0), 500);
    EXPECT_EQ(ReadBytes(path).size(), 500u * 37u);
}

// The replacement keeps what opening the target in place kept: its
// permissions, and a link stays a link to the file written.
TEST(InterruptedWrite, ReplacementKeepsModeAndLinks)
{
    ScratchFolder folder;
    const fs::path target(folder.Path(L"grade.reb"));
    const fs::path link(folder.Path(L"link.reb"));
    WriteBytes(target.wstring(), "old\r\n");
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target.filename(), link);

    EXPECT_EQ(WriteManyVertices(link.wstring(), 1), 500);
    EXPECT_TRUE(fs::is_symlink(link));
    const std::string bytes = ReadBytes(target.wstring());
    EXPECT_EQ(bytes.substr(0, 5), "old\r\n");
    EXPECT_EQ(bytes.size(), 5u + 500u * 37u);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace

// Every writer of the volume runs leaves the old file whole when the write
// fails part-way (a file-size limit stands for a full disk) or the target
// cannot be replaced (a folder), and says so.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fault_injection.h"
#include "combined_file.h"
#include "output_files.h"
#include "section_records.h"
#include "vol_listing.h"
#include "volume_test_support.h"

namespace {

namespace fs = std::filesystem;
using volume_test::AddLine;
using volume_test::AddPosition;
using volume_test::AddStation;
using volume_test::ReadBytes;
using volume_test::Scratch;
using volume_test::WriteBytes;

// Enough stations and points to pass a few kilobytes in every file.
void FillRun(VolumeContext& c)
{
    tPosition* p = AddPosition(c, L"CUT", L"Abtrag");
    std::vector<double> polygon;
    // Forty points run from x = -10.0 to 9.5 in steps of 0.5, with y switching between 99.0 and
    // 98.5, so the outline zigzags and has many corners to write.
    for (int i = 0; i < 40; ++i) {
        polygon.push_back(-10.0 + 0.5 * i);
        polygon.push_back(i % 2 == 0 ? 99.0 : 98.5);
    }
    // Repeats the first point, (-10.0, 99.0), so the outline ends where it began: 41 points, 82
    // numbers.
    polygon.push_back(-10.0);
    polygon.push_back(99.0);
    for (int s = 0; s < 40; ++s) {
        AddStation(*p, 10.0 * s, polygon);
        AddLine(c, L"1", 10.0 * s, polygon);
    }
}

// One row of the writer table. The writers signal failure in different ways, so fails turns that
// into one answer and the same test body can run over them.
struct Writer {
    const char* name;
    // True when the writer reported the failure; the reason into error
    // where the writer gives one.
    std::function<bool(const std::wstring& path, const VolumeContext& c, CString& error)> fails;
    bool namesThePath;
};

std::vector<Writer> Writers()
{
    // Static, because the lambda that uses it runs after this function has returned; a plain local
    // would be gone by then.
    static const CTypedPtrArray<CPtrArray, taxel*> noElements;
    return {
        {"VOL listing",
         [](const std::wstring& path, const VolumeContext& c, CString&) {
             return WriteVolList(path.c_str(), &c, 3) == -1;
         },
         false},
        {"13D combined file",
         [](const std::wstring& path, const VolumeContext& c, CString& error) {
             return WriteCombinedRebFile(path.c_str(), c, 3, &noElements, 0.0, &error) == kVolumeNotWritten;
         },
         true},
        {"DA54 file",
         [](const std::wstring& path, const VolumeContext& c, CString&) {
             return WriteDA54(path.c_str(), L"wb", &c) == kVolumeNotWritten;
         },
         false},
        {"DA66 file",
         [](const std::wstring& path, const VolumeContext& c, CString&) {
             return WriteDA66(path.c_str(), L"wb", &c) == kVolumeNotWritten;
         },
         false},
        {"listing and records of a run",
         [](const std::wstring& path, const VolumeContext& c, CString& error) {
             // The second file's callback holds parts by reference, so parts has to outlive
             // WriteOutputFiles; index 2 needs at least three parts from ProcedureParts.
             const std::vector<RecordPart> parts = ProcedureParts(c, 3);
             const std::vector<OutputFile> files = {
                 {path.c_str(), [&c](std::FILE* f) { return WriteVolListTo(f, c, 3); }},
                 {(path + L".054").c_str(), [&parts](std::FILE* f) { return WriteRecordParts(f, {parts[2]}); }}};
             return !WriteOutputFiles(files, error);
         },
         true},
    };
}

// Sorted, because directory_iterator gives entries in no fixed order and the test compares the
// whole list.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(InterruptedVolumeWrite, EveryWriterKeepsTheOldFileAndReportsTheFailure)
{
    VolumeContext c;
    FillRun(c);
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        // A fresh folder for each writer, so the list of entries below can't show files of the
        // writer before.
        Scratch s;
        const std::wstring path = s.Path("run.out");
        const std::string old = "the run before\r\n";
        WriteBytes(path, old);
        // Seeded for every writer, though just the last one writes it, so the same two names are
        // expected throughout.
        WriteBytes(path + L".054", old);

        // A full disk: the child may write 3000 bytes a file.
        EXPECT_EQ(vantor::test::runWithFileSizeLimit(3000,
                                                     [&] {
                                                         // This runs in the child, where a failed EXPECT
                                                         // would not reach the parent's test result; the
                                                         // verdict therefore goes back as a number, 0 for a
                                                         // proper report and 1 otherwise.
                                                         CString error;
                                                         const bool reported = w.fails(path, c, error);
                                                         // Find gives -1 for no match, so >= 0 also takes a
                                                         // match at the start. "File too large" is the
                                                         // system's text for EFBIG, the error of a write past
                                                         // the limit.
                                                         const bool named =
                                                             !w.namesThePath ||
                                                             (error.Find(fs::path(path).wstring().c_str()) >= 0 &&
                                                              error.Find(L"File too large") >= 0);
                                                         return reported && named ? 0 : 1;
                                                     }),
                  0)
            << "the failure was not reported with the path and the reason";
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(ReadBytes(path + L".054"), old);
        // A third name here would be a temporary file left behind by the failed write.
        EXPECT_EQ(Entries(s.Folder()), (std::vector<std::string>{"run.out", "run.out.054"}));

        // A folder where the file should be.
        const std::wstring folder = s.Path("folder.out");
        fs::create_directory(fs::path(folder));
        CString error;
        EXPECT_TRUE(w.fails(folder, c, error));
        if (w.namesThePath) {
            EXPECT_GE(error.Find(folder.c_str()), 0) << error.GetString();
            EXPECT_GE(error.Find(L"it is a folder"), 0) << error.GetString();
        }
        EXPECT_TRUE(fs::is_directory(fs::path(folder)));

        // Without the limit the same writer replaces the file.
        EXPECT_FALSE(w.fails(path, c, error)) << error.GetString();
        // The full output is larger than the 3000-byte limit, which shows that the limited run
        // above had to stop part-way.
        EXPECT_GT(ReadBytes(path).size(), 3000u);
    }
}

}  // namespace

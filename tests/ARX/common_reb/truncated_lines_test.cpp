// Lines cut short by their end: the digits left over are never taken as the
// field's value.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "acad/hostsession.h"
#include "record_files.h"
#include "reb/alignment_records.h"
#include "reb/grade_records.h"
#include "reb/surface_records.h"

using namespace reb;
using namespace reb_test;

namespace {

// Reduces a reader to its result. The records are released here by hand, also after a failed read,
// which can leave some in the array.
int ReadPoints(const wchar_t* path)
{
    RebSurfaceData data;
    const int result = ReadDA45(path, data.points);
    DeleteRecords(data.points);
    return result;
}

// DA58 or DA49 over the points of the same file.
int ReadReferences(const wchar_t* path, bool triangles)
{
    // The points go first, since references are looked up among them. The notes keep unknown
    // references off the command line: these files hold point 1 only, and an unknown name is no
    // syntax error.
    RebSurfaceData data;
    ReadDA45(path, data.points);
    QuietNotes quiet;
    const int result = triangles ? ReadDA58(path, data, &quiet) : ReadDA49(path, data, &quiet);
    DeleteRecords(data.points);
    DeleteRecords(data.triangles);
    DeleteRecords(data.breaklines);
    return result;
}

int ReadAxesOf(const wchar_t* path, bool ka40)
{
    AxisArray axes;
    const int result = ka40 ? ReadKA40(path, axes) : ReadDA50Elements(path, axes);
    DeleteAxes(axes);
    return result;
}

int ReadGradeLine(const wchar_t* path)
{
    VertexArray vertices;
    const int result = ReadKA21(path, vertices);
    DeleteRecords(vertices);
    return result;
}

struct Cut {
    const char* what;
    std::function<int(const wchar_t*)> read;
    std::string first;   // a whole record before the damaged one
    std::string record;  // the damaged record as written in full
    size_t keep;         // the columns left of it
};

// The strings below are used by kCuts and have to stand above it, as globals of one source file
// are initialised in order.
const std::string kPoint1 = "45" + Right("1", 7) + " " + Right("2500100000", 10) +
                           Right("5600200000", 10) + Right("312500", 10);
const std::string kPoint2 = "45" + Right("2", 7) + " " + Right("2500110000", 10) +
                           Right("5600210000", 10) + Right("313000", 10);

// A line of 80 columns: the length ends at column 23, y at 68 and the last coordinate at 80.
std::string Ka40(const std::string& station, const std::string& length, const std::string& y)
{
    return "040" + Pad("01", 2) + Right(station, 10) + Right(length, 8) + Right("0", 12) +
           Right("0", 9) + Right("1000000000", 12) + Right(y, 12) + Right("5600200000", 12);
}

// Also 80 columns, with the bearing in the last ten.
std::string Da50(const std::string& from, const std::string& to, const std::string& y)
{
    return "50" + Pad("01", 4) + Right(from, 12) + Right(to, 12) + Right("0", 10) +
           Right("0", 10) + Right(y, 10) + Right("5600200000", 10) + Right("1000000000", 10);
}

const std::string kKa40a = Ka40("0", "0", "2500100000");
const std::string kKa40b = Ka40("100000", "100000", "2500200000");
const std::string kDa50a = Da50("0", "100000", "2500100000");
const std::string kDa50b = Da50("100000", "200000", "2500200000");

// Each cut leaves digits that would pass for a value. DA45 kept to 35 columns has a Z of "3"
// instead of "313000". In DA58 and DA49 the reference "12" shrinks to "1", which even names an
// existing point.
const Cut kCuts[] = {
    {"DA45 cut inside Z", ReadPoints, kPoint1, kPoint2, 35},
    {"DA45 cut inside Y", ReadPoints, kPoint1, kPoint2, 18},
    {"DA58 cut inside the third reference", [](const wchar_t* p) { return ReadReferences(p, true); },
     kPoint1,
     "58     01          1         1         2        12", 49},
    {"DA49 cut inside the second reference",
     [](const wchar_t* p) { return ReadReferences(p, false); }, kPoint1,
     "49  1R 01  1       1        12", 29},
    {"KA40 cut inside X", [](const wchar_t* p) { return ReadAxesOf(p, true); }, kKa40a, kKa40b,
     75},
    {"KA40 cut inside the length", [](const wchar_t* p) { return ReadAxesOf(p, true); }, kKa40a,
     kKa40b, 20},
    {"DA50 cut inside the bearing", [](const wchar_t* p) { return ReadAxesOf(p, false); }, kDa50a,
     kDa50b, 77},
    {"KA21 cut inside the elevation", ReadGradeLine, "021 1      0000  100000",
     "021 1    150250  103125   300000000", 18},
    {"KA21 cut inside the vertical curve", ReadGradeLine, "021 1      0000  100000",
     "021 1    150250  103125   300000000", 30},
};

// The session and drawing are set up once for the whole suite, not for each case.
class TruncatedLine : public testing::TestWithParam<Cut> {
protected:
    static void SetUpTestSuite()
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
    }
};

TEST_P(TruncatedLine, IsASyntaxErrorOfItsLine)
{
    const Cut& c = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"cut.reb");
    // The whole record reads; cut short it is refused at its line.
    WriteBytes(path, CrLf({c.first, c.record}));
    // Shows that the full record is accepted, so the -2 below can only come from the cut.
    EXPECT_GT(c.read(path.c_str()), 0) << c.what;
    WriteBytes(path, CrLf({c.first, c.record.substr(0, c.keep)}));
    EXPECT_EQ(c.read(path.c_str()), -2) << c.what;
    // Without a line end at all.
    WriteBytes(path, CrLf({c.first}) + c.record.substr(0, c.keep));
    // Here the file itself ends inside the field, and the reader must not treat that differently
    // from a line end.
    EXPECT_EQ(c.read(path.c_str()), -2) << c.what;
}

// Makes every entry of kCuts a test of its own.
INSTANTIATE_TEST_SUITE_P(Readers, TruncatedLine, testing::ValuesIn(kCuts));

}  // namespace

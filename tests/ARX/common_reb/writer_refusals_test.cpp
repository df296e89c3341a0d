// Values that do not fit their columns, or would not read back, refuse the
// whole write: the error names the record and the field, and the file keeps
// what it held.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "record_files.h"
#include "reb/alignment_records.h"
#include "reb/grade_records.h"
#include "reb/surface_records.h"
#include "win/codepage.h"

using namespace reb;
using namespace reb_test;

namespace {

using Write = std::function<int(const wchar_t* path, int append, CString* error)>;

// Two good points and a last one with the given name and easting.
Write Points(const wchar_t* name, double easting)
{
    // The closure copies the pointer, not the text it points to, so a name handed in must outlive
    // the later call; the string literals used here do.
    return [=](const wchar_t* path, int append, CString* error) {
        PointArray points;
        tpoint p[3];
        p[0].name = L"1";
        p[1].name = L"2";
        p[2].name = name;
        // The easting goes into x, yet the error names that column Y, so the cases below expect
        // the field "Y" for a bad easting.
        p[2].x = easting;
        // The array takes addresses of locals, so the write has to run inside this closure while p
        // is still alive.
        for (tpoint& point : p)
            points.Add(&point);
        return WriteDA45(path, &points, append, error);
    };
}

// One triangle over three points named 1, 2 and corner. The corners are zero-based indexes into
// surface.points, so corner3 = 2 picks the point with the given name, while 7 lies outside the
// list of three. A corner is written by its point's name, which is why a long name is refused as
// "point 3" of the triangle.
Write Triangle(const wchar_t* code, const wchar_t* corner, int corner3 = 2)
{
    return [=](const wchar_t* path, int append, CString* error) {
        RebSurfaceData surface;
        tpoint p[3];
        p[0].name = L"1";
        p[1].name = L"2";
        p[2].name = corner;
        ttriangle t;
        t.code = code;
        t.point1 = 0;
        t.point2 = 1;
        t.point3 = corner3;
        for (tpoint& point : p)
            surface.points.Add(&point);
        surface.triangles.Add(&t);
        return WriteDA58(path, &surface, append, error);
    };
}

// One line through points 0 and 1, the second with the given name. The line holds indexes, but a
// name that is too wide is refused as the line's "point reference".
Write Breakline(const wchar_t* code, const wchar_t* name)
{
    return [=](const wchar_t* path, int append, CString* error) {
        RebSurfaceData surface;
        tpoint p[2];
        p[0].name = L"1";
        p[1].name = name;
        tbreakline line;
        line.code = code;
        line.points.Add(0);
        line.points.Add(1);
        for (tpoint& point : p)
            surface.points.Add(&point);
        surface.breaklines.Add(&line);
        return WriteDA49(path, &surface, append, error);
    };
}

// One axis with a single element of length 10 that starts at the given easting. The same axis goes
// to either of two writers, so their different limits can be compared: 32512345.678 is refused by
// WriteDA50Elements and written by WriteKA40.
Write Axis(bool ka40, const wchar_t* code, double easting)
{
    return [=](const wchar_t* path, int append, CString* error) {
        AxisArray axes;
        thalign axis;
        axis.code = code;
        taxel line;
        line.length = 10.0;
        line.startX = easting;
        axis.elements.Add(&line);
        axes.Add(&axis);
        return ka40 ? WriteKA40(path, &axes, append, error)
                    : WriteDA50Elements(path, &axes, append, error);
    };
}

Write Vertex(double elevation)
{
    return [=](const wchar_t* path, int append, CString* error) {
        VertexArray vertices;
        tvert v;
        v.elevation = elevation;
        vertices.Add(&v);
        return WriteKA21(path, &vertices, append, error);
    };
}

// The error text must contain both record and field; what only labels a failing check.
struct Refusal {
    const char* what;
    Write write;
    const wchar_t* record;
    const wchar_t* field;
};

// Records are counted from 1, so the bad last point of Points is record 3. Several cases lie one
// step past a limit that WidestValuesThatFitAreWritten accepts: a DA45 name of 8 characters
// against 7, or the easting 32512345.678 with eight integer digits against 9999999.999 with seven.
const Refusal kRefusals[] = {
    {"DA45 point number of 8 characters", Points(L"ABCDEFGH", 0.0), L"DA45 record 3",
     L"point number"},
    {"DA45 point number with a blank", Points(L"A B", 0.0), L"DA45 record 3", L"point number"},
    {"DA45 point number outside Windows-1252", Points(L"\u0141\u00f3d\u017a", 0.0),
     L"DA45 record 3", L"point number"},
    {"DA45 easting with a zone prefix", Points(L"3", 32512345.678), L"DA45 record 3", L"Y"},
    {"DA45 coordinate that is no number", Points(L"3", NAN), L"DA45 record 3", L"Y"},
    {"DA58 reference longer than read back", Triangle(L"01", L"ABCDEFGH"), L"DA58 record 1",
     L"point 3"},
    {"DA58 horizon code longer than read back", Triangle(L"012", L"3"), L"DA58 record 1",
     L"horizon code"},
    {"DA58 empty horizon code", Triangle(L"", L"3"), L"DA58 record 1", L"horizon code"},
    {"DA58 corner outside the point list", Triangle(L"01", L"3", 7), L"DA58 record 1",
     L"point 3"},
    {"DA49 reference wider than its field", Breakline(L"01", L"ABCDEFGHIJK"), L"DA49 record 1",
     L"point reference"},
    {"DA49 horizon code longer than read back", Breakline(L"ABC", L"2"), L"DA49 record 1",
     L"horizon code"},
    {"DA50 code of 5 characters", Axis(false, L"ABCDE", 0.0), L"DA50 record 1", L"axis code"},
    {"DA50 easting with a zone prefix", Axis(false, L"A", 32512345.678), L"DA50 record 1",
     L"Y"},
    {"KA40 code of 3 characters", Axis(true, L"ABC", 0.0), L"KA40 record 1", L"axis code"},
    {"KA40 easting of ten integer digits", Axis(true, L"A", 1325123456.789), L"KA40 record 1",
     L"Y"},
    {"KA21 elevation of 9 digits", Vertex(123456.789), L"KA21 record 1", L"elevation"},
};

class WriterRefusal : public testing::TestWithParam<Refusal> {};

// Each case runs over an existing file in both modes, then into a new file, then into a folder
// that does not exist. The refusal must be the result in each.
TEST_P(WriterRefusal, NamesRecordAndFieldAndWritesNothing)
{
    const Refusal& r = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"out.reb");
    // 0 replaces the file and 1 adds to it; a refusal has to leave the old bytes alone in both
    // modes.
    for (int append : {0, 1}) {
        // The file is set up anew in each round, so the append round does not depend on what the
        // round before left.
        WriteBytes(path, "old\r\n");
        CString error;
        EXPECT_EQ(r.write(path.c_str(), append, &error), kWriteRefused) << r.what;
        // Find gives -1 when the text is absent, so the check asks for the record name somewhere
        // in the message, not for its full wording.
        EXPECT_NE(error.Find(r.record), -1) << r.what << ": " << vantor::win::WideToUtf8(error.GetString());
        EXPECT_NE(error.Find(r.field), -1) << r.what;
        EXPECT_EQ(ReadBytes(path), "old\r\n") << r.what;
    }
    // A refused write into a new file leaves no file behind, nor the file
    // its records went to before the refusal.
    const std::wstring fresh = folder.Path(L"new.reb");
    // The error pointer may be null; the refusal then shows in the return value alone.
    EXPECT_EQ(r.write(fresh.c_str(), 0, nullptr), kWriteRefused);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fresh)));
    // The scratch folder may hold just out.reb from the loop above. A count of 2 would mean that
    // new.reb or a working file was left behind.
    const auto entries = std::filesystem::directory_iterator(std::filesystem::path(path).parent_path());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1) << r.what;
    // Where the file could not be opened either, the refusal is the answer.
    EXPECT_EQ(r.write(folder.Path(L"missing/out.reb").c_str(), 0, nullptr), kWriteRefused) << r.what;
}

// The prefix makes this suite run as Writers/WriterRefusal, apart from the plain test of the suite
// WriterRefusal below.
INSTANTIATE_TEST_SUITE_P(Writers, WriterRefusal, testing::ValuesIn(kRefusals));

TEST(WriterRefusal, WidestValuesThatFitAreWritten)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"out.reb");
    // A successful write returns a count: 3 for the three points here, 1 for the triangle, and for
    // the same kind of axis 1 from DA50 but 2 from KA40.
    EXPECT_EQ(Points(L"ABCDEFG", 9999999.999)(path.c_str(), 0, nullptr), 3);
    EXPECT_EQ(Triangle(L"01", L"ABCDEFG")(path.c_str(), 0, nullptr), 1);
    EXPECT_EQ(Axis(false, L"ABCD", -999999.999)(path.c_str(), 0, nullptr), 1);
    EXPECT_EQ(Axis(true, L"AB", 99999999.999)(path.c_str(), 0, nullptr), 2);
    // KA40's twelve columns hold a UTM easting with its zone prefix exactly.
    EXPECT_EQ(Axis(true, L"AB", 32512345.678)(path.c_str(), 0, nullptr), 2);
    AxisArray axes;
    // The writes above passed append 0, so the file holds just the last axis; the reader gives the
    // same count of 2 as the writer did.
    EXPECT_EQ(ReadKA40(path.c_str(), axes), 2);
    // The sizes are asserted before indexing, so a short read ends the test instead of reaching
    // past the arrays.
    ASSERT_EQ(axes.GetSize(), 1);
    ASSERT_EQ(axes[0]->elements.GetSize(), 1);
    EXPECT_DOUBLE_EQ(axes[0]->elements[0]->startX, 32512345.678);
    // These axes were made by the reader, unlike the stack objects in Axis, so they have to be
    // released here.
    DeleteAxes(axes);
}

}  // namespace

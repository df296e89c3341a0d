// KA21 grade-line vertices.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "record_files.h"
#include "reb/grade_records.h"

using namespace reb;
using namespace reb_test;

namespace {

// Checks how KA21 grade-line vertices are read and written, with each test working in a scratch
// folder of its own. The input is either lines built column by column or the output of WriteKA21,
// and ReadKA21 turns it into vertices that the test frees with DeleteRecords. A positive result is
// the number of vertices, a negative one the number of the faulty line. The tests cover the curve
// of an inner vertex, byte-exact output, curves too large for their columns and the direction of
// the stations.
std::string Ka21(const std::string& station, const std::string& elevation,
                 const std::string& curve)
{
    // The station fills columns 6 to 15 and the elevation 16 to 23. The curve is added unpadded,
    // because its own width decides how it is read.
    return "021 1" + Right(station, 10) + Right(elevation, 8) + curve;
}

struct CurveCase {
    const char* field;  // columns 24 onwards of the inner vertex
    int result;
    double curve;
};

class KA21Curve : public testing::TestWithParam<CurveCase> {};

TEST_P(KA21Curve, InnerVertexCurve)
{
    const CurveCase& c = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"grade.reb");
    // Only the middle line varies. The last one carries a curve of 9000000 on purpose, to show
    // that an outer vertex does not take it over.
    WriteBytes(path, CrLf({Ka21("0", "100500", ""), Ka21("100000", "101000", c.field),
                           Ka21("200000", "100000", Right("9000000", 10))}));
    VertexArray vertices;
    EXPECT_EQ(ReadKA21(path.c_str(), vertices), c.result) << c.field;
    if (c.result < 0) {
        // The faulty vertex itself stays in the list beside the first one, so the list must be
        // freed after a failed read too.
        EXPECT_EQ(vertices.GetSize(), 2);  // nothing after the bad line
        DeleteRecords(vertices);
        return;
    }
    ASSERT_EQ(vertices.GetSize(), 3);
    EXPECT_DOUBLE_EQ(vertices[0]->station, 0.0);
    EXPECT_DOUBLE_EQ(vertices[0]->elevation, 100.5);
    EXPECT_DOUBLE_EQ(vertices[1]->curve, c.curve) << c.field;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vertices[i]->index, i);
        // Only a vertex with a neighbour on both sides has kind 0; the two ends have -1.
        EXPECT_EQ(vertices[i]->kind, i == 1 ? 0 : -1);
    }
    EXPECT_DOUBLE_EQ(vertices[2]->curve, 0.0);  // the last vertex has none
    DeleteRecords(vertices);
}

// Ten columns carry three implied decimals and twelve carry five: 2500 is 2.5, while 3944879 in
// twelve columns is 39.44879. Eleven columns of digits fit neither width and fail the line. A
// curve of 2.499 counts as none but 2.5 stands, a minus sign is dropped, and two numbers in the
// field give no curve without failing the line.
INSTANTIATE_TEST_SUITE_P(Grade, KA21Curve,
                         testing::Values(CurveCase{"", 3, 0.0},
                                         CurveCase{"      2499", 3, 0.0},
                                         CurveCase{"      2500", 3, 2.5},
                                         CurveCase{"  -5000000", 3, 5000.0},
                                         CurveCase{"  3000.5  ", 3, 3000.5},
                                         CurveCase{"     12 34", 3, 0.0},
                                         CurveCase{"       12a", -2, 0.0},
                                         // This writer's field: twelve columns, five decimals.
                                         CurveCase{"     3944879", 3, 39.44879},
                                         CurveCase{"  3000.50000", 3, 3000.5},
                                         CurveCase{"   3000000 x", 3, 3000.0},
                                         CurveCase{"     394487", -2, 0.0}));

TEST(Grade, GoldenFileAndRoundTrip)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"grade.reb");
    // These vertices are locals that the written list only points to, so just the list that was
    // read is freed.
    tvert v[3];
    const double stations[] = {0.0, 150.25, 312.5};
    const double elevations[] = {100.0, 103.125, 99.875};
    const double curves[] = {1500.0, 3000.0, 0.0};  // the first one is not written
    VertexArray written;
    for (int i = 0; i < 3; ++i) {
        v[i].station = stations[i];
        v[i].elevation = elevations[i];
        v[i].curve = curves[i];
        written.Add(&v[i]);
    }
    EXPECT_EQ(WriteKA21(path.c_str(), &written, 0), 3);
    EXPECT_EQ(ReadBytes(path), FixtureBytes("ka21_golden.reb"));

    VertexArray read;
    EXPECT_EQ(ReadKA21(path.c_str(), read), 3);
    ASSERT_EQ(read.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(read[i]->station, stations[i]);
        EXPECT_DOUBLE_EQ(read[i]->elevation, elevations[i]);
        // The 1500 given to the first vertex comes back as 0, since only the inner vertex keeps
        // its curve.
        EXPECT_DOUBLE_EQ(read[i]->curve, i == 1 ? 3000.0 : 0.0);
    }
    DeleteRecords(read);
}

}  // namespace

namespace {

// A vertical curve too large for its 12 columns (a nearly straight grade) is
// written as none and its station handed back; the others are written as
// they are and read back whole, to the fifth decimal.
TEST(Grade, CurveTooLargeForItsColumnsIsWrittenAsNone)
{
    struct Case {
        const char* what;
        double curve;
        double read;  // as read back
        bool flattened;
    };
    // The field holds twelve digits with the point left out: 9999999.99999 becomes 999999999999
    // and just fits, while 25000000 with five decimals would need thirteen.
    const Case cases[] = {
        {"an ordinary crest", 3000.0, 3000.0, false},
        {"the widest curve that fits", 9999999.99999, 9999999.99999, false},
        {"a curve of five decimals", 39.44879, 39.44879, false},
        {"a nearly straight grade", 25000000.0, 0.0, true},
        {"a grade without change", std::numeric_limits<double>::infinity(), 0.0, true},
    };
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"grade.reb");
    for (const Case& c : cases) {
        VertexArray vertices;
        const double stations[] = {0.0, 150.25, 312.5};
        for (double station : stations) {
            auto* v = new tvert;
            v->station = station;
            v->elevation = 100.0;
            vertices.Add(v);
        }
        // The curve goes to the inner vertex, because those of the outer ones are not written at
        // all.
        vertices[1]->curve = c.curve;
        CString error;
        std::vector<double> flattened;
        EXPECT_EQ(WriteKA21(path.c_str(), &vertices, 0, &error, &flattened), 3) << c.what;
        // Dropping a curve is no failure: the result is still 3 and the error text stays empty, so
        // the list of stations is the only notice the caller gets.
        EXPECT_TRUE(error.IsEmpty()) << c.what;
        EXPECT_EQ(flattened, c.flattened ? std::vector<double>{150.25} : std::vector<double>{})
            << c.what;
        VertexArray read;
        EXPECT_EQ(ReadKA21(path.c_str(), read), 3) << c.what;
        // The tolerance is a tenth of the last written decimal, so a wrong fifth decimal would
        // show.
        EXPECT_NEAR(read[1]->curve, c.read, 1e-6) << c.what;
        DeleteRecords(vertices);
        DeleteRecords(read);
    }
}

}  // namespace

namespace {

// A grade line may run either way along its alignment; within the line the
// stations must keep moving in the direction its first two set.
TEST(Grade, StationsRiseOrFallButNeverRepeatOrTurnBack)
{
    struct Case {
        const char* what;
        std::vector<const char*> stations;  // 3 implied decimals
        int result;                         // a negative result: the faulty line
    };
    const Case cases[] = {
        {"rising", {"100000", "190000", "280000"}, 3},
        {"falling", {"280000", "190000", "100000"}, 3},
        {"falling below zero", {"50000", "-20000", "-100000"}, 3},
        {"falling by a millimetre", {"280000", "279999", "279998"}, 3},
        {"the first two equal", {"280000", "280000", "100000"}, -2},
        {"falling, then repeated", {"280000", "190000", "190000"}, -3},
        {"falling, then turning back", {"280000", "190000", "200000"}, -3},
        {"falling, then on by less than half a millimetre", {"280000", "190000", "189.9996"}, -3},
        {"rising, then turning back", {"100000", "190000", "150000"}, -3},
        {"rising, then repeated", {"100000", "190000", "190000"}, -3},
    };
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"grade.reb");
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (const char* station : c.stations)
            lines.push_back("021 1" + Right(station, 10) + Right("100000", 8));
        WriteBytes(path, CrLf(lines));
        VertexArray vertices;
        EXPECT_EQ(ReadKA21(path.c_str(), vertices), c.result) << c.what;
        // For a refused line only the result is compared; the vertices read before it are still
        // freed below.
        if (c.result > 0) {
            ASSERT_EQ(vertices.GetSize(), 3) << c.what;
            for (int i = 0; i < 3; ++i)
                EXPECT_DOUBLE_EQ(vertices[i]->station, std::stod(c.stations[i]) / 1000) << c.what;
        }
        DeleteRecords(vertices);
    }
}

}  // namespace

// KA40 and DA50: reading, classification, writing.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "record_files.h"
#include "reb/alignment_records.h"

using namespace reb;
using namespace reb_test;

namespace {

constexpr double kPi = std::numbers::pi;

// One "040" card: station, length, Y, X with 3 implied decimals, radius
// with 4, A with 3, bearing with 7.
std::string Ka40(const std::string& code, const std::string& station, const std::string& length,
                 const std::string& radius, const std::string& a, const std::string& bearing,
                 const std::string& y, const std::string& x)
{
    // The widths add up to 80 columns, so a record with CR LF takes 82 bytes, which the offsets in
    // the writer tests count on. Values are passed as the digits of the field: a station "100000"
    // is 100.000. Y comes before X, and the file's Y is the east value that ends up in startX and
    // endX.
    return "040" + Pad(code, 2) + Right(station, 10) + Right(length, 8) + Right(radius, 12) +
           Right(a, 9) + Right(bearing, 12) + Right(y, 12) + Right(x, 12);
}

std::string Da50(const std::string& code, const std::string& from, const std::string& to,
                 const std::string& radius, const std::string& a, const std::string& y,
                 const std::string& x, const std::string& bearing)
{
    // Again 80 columns, but with a code of four characters and both stations in each record, where
    // KA40 has one station and a length. Here too Y precedes X, and the bearing comes last.
    return "50" + Pad(code, 4) + Right(from, 12) + Right(to, 12) + Right(radius, 10) +
           Right(a, 10) + Right(y, 10) + Right(x, 10) + Right(bearing, 10);
}

class Axes {
public:
    // Frees what a reader or a test put into the list, also when a failed ASSERT leaves the test
    // early.
    ~Axes() { DeleteAxes(list); }
    const thalign& operator[](INT_PTR i) const { return *list[i]; }
    const taxel& Element(INT_PTR axis, INT_PTR i) const { return *list[axis]->elements[i]; }
    AxisArray list;
};

// Sets the start values only. Tests that compare end points or end directions fill those in
// afterwards. Radii follow the convention in memory, positive for a left turn and negative for a
// right turn, the reverse of the sign in the files; 0 stands for a straight.
taxel* NewElement(int type, double x, double y, double direction, double radius, double length,
                  double radius2 = 0.0)
{
    auto* e = new taxel;
    e->type = type;
    e->startX = x;
    e->startY = y;
    e->startDirection = direction;
    e->radius = radius;
    e->length = length;
    e->radius2 = radius2;
    return e;
}

TEST(KA40, InterleavedAxesKeepTheirOrderAndRecords)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"axes.reb");
    WriteBytes(path, CrLf({
                         Ka40("A1", "0", "0", "0", "0", "1000000000", "0", "0"),
                         Ka40("B2", "0", "0", "0", "0", "0", "1000000", "1000000"),
                         Ka40("A1", "100000", "100000", "0", "0", "1000000000", "100000", "0"),
                         Ka40("B2", "50000", "50000", "0", "0", "0", "1000000", "1050000"),
                     }));
    Axes axes;
    // The result counts records, not elements. Each axis has two main points, and two main points
    // bound one element.
    EXPECT_EQ(ReadKA40(path.c_str(), axes.list), 4);
    ASSERT_EQ(axes.list.GetSize(), 2);
    EXPECT_STREQ(axes[0].code, L"A1");
    EXPECT_STREQ(axes[1].code, L"B2");
    ASSERT_EQ(axes[0].elements.GetSize(), 1);
    ASSERT_EQ(axes[1].elements.GetSize(), 1);
    const taxel& a = axes.Element(0, 0);
    EXPECT_EQ(a.type, kElementLine);
    EXPECT_DOUBLE_EQ(a.length, 100.0);
    EXPECT_DOUBLE_EQ(a.startDirection, 0.0);  // 100 gon: east
    EXPECT_DOUBLE_EQ(a.endX, 100.0);
    const taxel& b = axes.Element(1, 0);
    EXPECT_DOUBLE_EQ(b.length, 50.0);
    // Bearings run clockwise from north in gon, directions counterclockwise from east in radians:
    // direction = π/2 − bearing · π/200. Bearing 0 therefore gives π/2, and 100 gon gives 0.
    EXPECT_DOUBLE_EQ(b.startDirection, kPi / 2.0);
    EXPECT_DOUBLE_EQ(b.endY, 1050.0);
}

// Each length field is rounded on its own, the stations only once: where
// the two agree to the millimetre the stations give the length, so the
// roundings do not add up along the axis; a length field that disagrees
// further is kept as written.
TEST(KA40, LengthsComeFromTheStationsWhereTheyAgreeWithTheLengthField)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"stations.reb");
    WriteBytes(path, CrLf({
                         Ka40("01", "1000000", "0", "0", "0", "1000000000", "0", "0"),
                         Ka40("01", "1033333", "33334", "0", "0", "1000000000", "33333", "0"),
                         Ka40("01", "1066667", "33333", "0", "0", "1000000000", "66667", "0"),
                         Ka40("01", "1100000", "33334", "0", "0", "1000000000", "100000", "0"),
                         Ka40("01", "1150000", "49000", "0", "0", "1000000000", "150000", "0"),
                     }));
    Axes axes;
    EXPECT_EQ(ReadKA40(path.c_str(), axes.list), 5);
    ASSERT_EQ(axes[0].elements.GetSize(), 4);
    // 1033.333 − 1000.000 is 33.333 although the field says 33.334. Taken from the fields, the
    // first three lengths would add up to 100.001, while the stations put them at exactly 100.000.
    EXPECT_NEAR(axes.Element(0, 0).length, 33.333, 1e-9);
    EXPECT_NEAR(axes.Element(0, 1).length, 33.334, 1e-9);
    EXPECT_NEAR(axes.Element(0, 2).length, 33.333, 1e-9);
    EXPECT_NEAR(axes.Element(0, 3).length, 49.0, 1e-9) << "two millimetres apart: the field stands";
}

// Records that start over (the stations turn back) are refused at their
// line, also when another axis stands between them.
TEST(KA40, StationsTurningBackAreASyntaxErrorOfTheirLine)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"again.reb");
    WriteBytes(path, CrLf({
                         Ka40("A1", "0", "0", "0", "0", "1000000000", "0", "0"),
                         Ka40("A1", "100000", "100000", "0", "0", "1000000000", "100000", "0"),
                         Ka40("B2", "0", "0", "0", "0", "0", "1000000", "1000000"),
                         Ka40("A1", "150000", "50000", "0", "0", "1000000000", "150000", "0"),
                         Ka40("A1", "0", "0", "0", "0", "1000000000", "0", "0"),
                         Ka40("A1", "100000", "100000", "0", "0", "1000000000", "100000", "0"),
                     }));
    Axes axes;
    EXPECT_EQ(ReadKA40(path.c_str(), axes.list), -5);
}

TEST(KA40, CodesRadiiAndSpiralClassification)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"main_points.reb");
    // Main points of straight - spiral - arc - spiral - straight (right turn
    // of radius 500), then a spiral from 1000 to 500 on the axis " 1".
    WriteBytes(path, CrLf({
                         Ka40("K", "0", "0", "0", "0", "1000000000", "0", "0"),
                         Ka40("K", "100000", "100000", "0", "150000", "1000000000", "100000", "0"),
                         Ka40("K", "150000", "50000", "5000000", "0", "1000000000", "150000", "0"),
                         Ka40("K", "200000", "50000", "5000000", "150000", "1000000000", "200000", "0"),
                         Ka40("K", "250000", "50000", "0", "0", "1000000000", "250000", "0"),
                         Ka40("K", "300000", "50000", "0000500", "0", "1000000000", "300000", "0"),
                         Ka40("K", "400000", "100000", "0", "0", "1000000000", "400000", "0"),
                         Ka40(" 1", "0", "0", "-10000000", "200000", "0", "0", "0"),
                         Ka40(" 1", "100000", "100000", "-5000000", "0", "0", "0", "100000"),
                         Ka40(" 1", "200000", "100000", "-5000000", "0", "0", "0", "200000"),
                     }));
    Axes axes;
    // Seven main points of K and three of the other axis make ten records, and six and two
    // elements.
    EXPECT_EQ(ReadKA40(path.c_str(), axes.list), 10);
    ASSERT_EQ(axes.list.GetSize(), 2);
    ASSERT_EQ(axes[0].elements.GetSize(), 6);
    struct Expected {
        int type;
        double radius;
        double radius2;
        double length;
    };
    // Element i runs from main point i to the next, and the two radii with A decide its type. At
    // 100.000 the radius is 0 with A 150 and the next radius is 500, a spiral in; at 200.000 it is
    // 500 with A 150 and the next is 0, a spiral out; radius 500 without A is an arc. The file's
    // positive 500 becomes −500 in memory. "0000500" is a radius of 0.05 m, which counts as a
    // straight.
    const Expected k[] = {
        {kElementLine, 0, 0, 100},           {kElementSpiralIn, -500, 0, 50},
        {kElementArc, -500, 0, 50},          {kElementSpiralOut, -500, 0, 50},
        {kElementLine, 0, 0, 50},            {kElementLine, 0, 0, 100},  // radius 0.05
    };
    for (int i = 0; i < 6; ++i) {
        const taxel& e = axes.Element(0, i);
        EXPECT_EQ(e.type, k[i].type) << i;
        EXPECT_DOUBLE_EQ(e.radius, k[i].radius) << i;
        EXPECT_DOUBLE_EQ(e.radius2, k[i].radius2) << i;
        EXPECT_DOUBLE_EQ(e.length, k[i].length) << i;
    }
    // The blank in front of the code is dropped on reading.
    EXPECT_STREQ(axes[1].code, L"1");
    ASSERT_EQ(axes[1].elements.GetSize(), 2);
    const taxel& spiral = axes.Element(1, 0);
    EXPECT_EQ(spiral.type, kElementSpiralIn);
    EXPECT_DOUBLE_EQ(spiral.radius, 500.0);
    // The spiral starts at radius 1000 and ends at 500. The tighter one goes into radius and the
    // wider one into radius2, so for a spiral in radius2 belongs to the start. The negative sign
    // in the file, a left turn, becomes positive.
    EXPECT_DOUBLE_EQ(spiral.radius2, 1000.0);
    EXPECT_EQ(axes.Element(1, 1).type, kElementArc);
}

TEST(KA40, SyntaxErrorStillHandsBackClassifiedAxes)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"bad.reb");
    WriteBytes(path, CrLf({
                         Ka40("A1", "0", "0", "0", "0", "1000000000", "0", "0"),
                         Ka40("A1", "100000", "100000", "0", "0", "1000000000", "100000", "0"),
                         Ka40("A1", "200000", "10000x", "0", "0", "1000000000", "200000", "0"),
                         Ka40("A1", "300000", "100000", "0", "0", "1000000000", "300000", "0"),
                     }));
    Axes axes;
    EXPECT_EQ(ReadKA40(path.c_str(), axes.list), -3);
    ASSERT_EQ(axes.list.GetSize(), 1);
    ASSERT_EQ(axes[0].elements.GetSize(), 1);  // the bad record ends the axis
    EXPECT_EQ(axes.Element(0, 0).type, kElementLine);
}

TEST(DA50, BearingsAndTheEndOfALastArc)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"arc.reb");
    WriteBytes(path, CrLf({
                         Da50("S", "0", "10000", "0", "0", "0", "0", "2000000000"),
                         Da50("A", "0", "157.0796", "-100000", "0", "0", "0", "1000000000"),
                     }));
    Axes axes;
    EXPECT_EQ(ReadDA50Elements(path.c_str(), axes.list), 2);
    ASSERT_EQ(axes.list.GetSize(), 2);
    // 200 gon is south: π/2 − π = −π/2, which is brought into the range from 0 to 2π as 3π/2.
    EXPECT_DOUBLE_EQ(axes.Element(0, 0).startDirection, 3.0 * kPi / 2.0);
    const taxel& arc = axes.Element(1, 0);
    EXPECT_EQ(arc.type, kElementArc);
    EXPECT_DOUBLE_EQ(arc.radius, 100.0);
    // A left arc of radius 100 heading east over 157.0796 m is a quarter circle, so it ends at
    // 100, 100 heading north. No following record supplies the end, so the reader has to compute
    // it. The station is cut after four decimals, hence the tolerance. Its written decimal point
    // also shows that a field may carry one instead of the implied decimals.
    EXPECT_NEAR(arc.endX, 100.0, 1e-4);
    EXPECT_NEAR(arc.endY, 100.0, 1e-4);
    EXPECT_NEAR(arc.endDirection, kPi / 2.0, 1e-5);
}

// DA50 has no end record: a last spiral is kept only when exactly one spiral
// fits its record, else dropped with its line named. A² = R·L is the spiral
// to the straight; above it a wider and a tighter end radius both fit.
struct LastSpiral {
    const char* what;
    const char* radius;  // file sign: right turns positive
    const char* a;
    const char* to;      // end station; the spiral starts at 10.000
    bool kept;
    int type;
    double radiusRead, radius2Read;
};

const LastSpiral kLastSpirals[] = {
    {"from the straight, A 100 over 50 m", "0", "100000", "60000", true, kElementSpiralIn, -200.0,
     0.0},
    {"from R 1000 tightening to 400 over 60 m", "1000000", "200000", "70000", true,
     kElementSpiralIn, -400.0, -1000.0},
    {"from R 200 to the straight over 50 m", "200000", "100000", "60000", true, kElementSpiralOut,
     -200.0, 0.0},
    {"from R 1000 to the straight, A rounded to the millimetre", "1000000", "244949", "70000",
     true, kElementSpiralOut, -1000.0, 0.0},
    {"from R 200 over 30 m widening to 500 or tightening to 125", "200000", "100000", "40000",
     false, 0, 0, 0},
};

TEST(DA50, LastSpiralIsKeptOnlyWhenOneReadingFits)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"spirals.reb");
    for (const LastSpiral& c : kLastSpirals) {
        WriteBytes(path, CrLf({
                             Da50("X", "0", "10000", "0", "0", "0", "0", "1000000000"),
                             Da50("X", "10000", c.to, c.radius, c.a, "10000", "0", "1000000000"),
                         }));
        Axes axes;
        EXPECT_EQ(ReadDA50Elements(path.c_str(), axes.list), c.kept ? 2 : -2) << c.what;
        ASSERT_EQ(axes.list.GetSize(), 1);
        // Dropping the spiral leaves the straight before it in place.
        ASSERT_EQ(axes[0].elements.GetSize(), c.kept ? 2 : 1) << c.what;
        EXPECT_EQ(axes.Element(0, 0).type, kElementLine);
        if (!c.kept)
            continue;
        const taxel& spiral = axes.Element(0, 1);
        EXPECT_EQ(spiral.type, c.type) << c.what;
        EXPECT_NEAR(spiral.radius, c.radiusRead, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(spiral.radius2, c.radius2Read) << c.what;
        // A right turn by the mean curvature times the length.
        const double k0 = c.radius2Read == 0.0 ? 0.0 : 1.0 / c.radius2Read;
        // The start direction is 0, so a right turn goes below zero and a full circle is added.
        // For A 100 over 50 m: 50 · (0 − 1/200) / 2 = −0.125. Which end has which radius does not
        // matter here, since only the mean of the two curvatures enters.
        EXPECT_NEAR(spiral.endDirection, 2.0 * kPi + spiral.length * (k0 + 1.0 / c.radiusRead) / 2.0,
                    1e-12)
            << c.what;
    }
}

// From a straight: the end point follows the clothoid series.
TEST(DA50, LastSpiralFromTheStraightEndsOnTheClothoid)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"spiral.reb");
    WriteBytes(path, CrLf({Da50("IN", "0", "50000", "0", "100000", "0", "0", "1000000000")}));
    Axes axes;
    EXPECT_EQ(ReadDA50Elements(path.c_str(), axes.list), 1);
    ASSERT_EQ(axes.list.GetSize(), 1);
    ASSERT_EQ(axes[0].elements.GetSize(), 1);
    const taxel& in = axes.Element(0, 0);
    // x = L - L^5/(40 A^4) + ..., y = -(L^3/(6 A^2) - L^7/(336 A^6)).
    EXPECT_NEAR(in.endX, 49.9219315, 1e-6);
    // With L 50 and A 100 the terms are 2.083333 − 0.002325, and the next one adds 0.000001. The
    // value is negative because a right turn from east leads south.
    EXPECT_NEAR(in.endY, -2.0810093, 1e-6);
    // The end radius is A²/L = 200, and the angle turned is L/(2R) = 50/400 = 0.125.
    EXPECT_NEAR(in.endDirection, 2.0 * kPi - 0.125, 1e-12);
}

// Of several dropped last spirals the earliest line is the one reported.
TEST(DA50, EarliestDroppedSpiralIsNamed)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"two.reb");
    WriteBytes(path, CrLf({
                         Da50("A", "0", "10000", "0", "0", "0", "0", "1000000000"),
                         Da50("B", "0", "10000", "0", "0", "0", "0", "1000000000"),
                         Da50("B", "10000", "40000", "200000", "100000", "0", "0", "1000000000"),
                         Da50("A", "10000", "40000", "200000", "100000", "0", "0", "1000000000"),
                     }));
    Axes axes;
    EXPECT_EQ(ReadDA50Elements(path.c_str(), axes.list), -3);
    ASSERT_EQ(axes.list.GetSize(), 2);
    EXPECT_EQ(axes[0].elements.GetSize(), 1);
    EXPECT_EQ(axes[1].elements.GetSize(), 1);
}

// An axis of straight, spiral, arc, spiral, straight turning left, and a
// second axis of one line after one without elements.
void BuildAxes(AxisArray& axes, const wchar_t* code = L"A1")
{
    auto* a = new thalign;
    a->code = code;
    a->station = 1000.0;
    a->elements.Add(NewElement(kElementLine, 4500000.0, 5600000.0, 0.3, 0, 120.0));
    a->elements.Add(NewElement(kElementSpiralIn, 4500114.6, 5600035.5, 0.3, 400, 60.0, 0));
    a->elements.Add(NewElement(kElementArc, 4500170.2, 5600058.1, 0.375, 400, 80.5));
    a->elements.Add(NewElement(kElementSpiralOut, 4500240.9, 5600096.3, 0.576, 400, 60.0, 0));
    a->elements.Add(NewElement(kElementLine, 4500290.1, 5600130.7, 0.651, 0, 75.25));
    // Each element ends exactly where the next one starts, because the start values are round
    // numbers and not computed from the geometry. Without this the ends would not agree with the
    // next record and the comparison after reading back would fail. The last element has no
    // successor and is computed below.
    for (INT_PTR i = 0; i + 1 < a->elements.GetSize(); ++i) {
        a->elements[i]->endX = a->elements[i + 1]->startX;
        a->elements[i]->endY = a->elements[i + 1]->startY;
        a->elements[i]->endDirection = a->elements[i + 1]->startDirection;
    }
    taxel& last = *a->elements[4];
    last.endDirection = last.startDirection;
    last.endX = last.startX + last.length * std::cos(last.startDirection);
    last.endY = last.startY + last.length * std::sin(last.startDirection);
    axes.Add(a);
    // Takes index 1 of the written list but is missing after reading, so the axis behind it moves
    // from index 2 to index 1.
    axes.Add(new thalign);  // no elements: writes nothing
    auto* b = new thalign;
    b->code = L"B";
    // Direction 4.5 gives π/2 − 4.5, a negative bearing, so the writer has to add a full circle:
    // about 213.52 gon.
    b->elements.Add(NewElement(kElementLine, 10.0, 20.0, 4.5, 0, 12.345));
    b->elements[0]->endDirection = 4.5;
    b->elements[0]->endX = 10.0 + 12.345 * std::cos(4.5);
    b->elements[0]->endY = 20.0 + 12.345 * std::sin(4.5);
    axes.Add(b);
}

void ExpectSameAxis(const thalign& read, const thalign& written)
{
    EXPECT_STREQ(read.code, written.code);
    EXPECT_NEAR(read.station, written.station, 5e-4);
    // The loop indexes both axes with one counter, so differing sizes must end the comparison
    // here. The ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(read.elements.GetSize(), written.elements.GetSize());
    for (INT_PTR i = 0; i < read.elements.GetSize(); ++i) {
        const taxel& r = *read.elements[i];
        const taxel& w = *written.elements[i];
        EXPECT_EQ(r.type, w.type) << i;
        // Coordinates have three decimals in the files, so rounding moves them by half a
        // millimetre at most.
        EXPECT_NEAR(r.startX, w.startX, 5e-4) << i;
        EXPECT_NEAR(r.startY, w.startY, 5e-4) << i;
        EXPECT_NEAR(r.endX, w.endX, 5e-4) << i;
        EXPECT_NEAR(r.endY, w.endY, 5e-4) << i;
        // Seven decimals of a gon round by at most 5e-8 gon, about 8e-10 radians, well within this
        // tolerance.
        EXPECT_NEAR(r.startDirection, w.startDirection, 1e-8) << i;
        EXPECT_NEAR(r.endDirection, w.endDirection, 1e-8) << i;
        EXPECT_NEAR(r.radius, w.radius, 5e-4) << i;
        EXPECT_NEAR(r.radius2, w.radius2, 5e-4) << i;
        // A length may come from the difference of two rounded stations, each off by up to half a
        // millimetre, so it gets twice the tolerance of a coordinate.
        EXPECT_NEAR(r.length, w.length, 1e-3) << i;
    }
}

struct AxisFormat {
    const char* golden;
    int (*write)(const wchar_t*, const AxisArray*, int, CString*);
    int (*read)(const wchar_t*, AxisArray&);
    // The records written, which is also the count read back. KA40 needs one main point more than
    // there are elements on each axis, 6 + 2 = 8; DA50 writes one record per element, 5 + 1 = 6.
    int lines;
};

class AxisWriting : public testing::TestWithParam<AxisFormat> {};

TEST_P(AxisWriting, GoldenFileAndRoundTrip)
{
    const AxisFormat& f = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"axes.reb");
    Axes written;
    BuildAxes(written.list);
    // Called through a pointer, the writers have no default arguments, so the error text is passed
    // explicitly as null.
    EXPECT_EQ(f.write(path.c_str(), &written.list, 0, nullptr), f.lines);
    // The stored file pins the layout byte for byte. Reading back alone would also pass if writer
    // and reader shared the same mistake.
    EXPECT_EQ(ReadBytes(path), FixtureBytes(f.golden));
    Axes read;
    EXPECT_EQ(f.read(path.c_str(), read.list), f.lines);
    ASSERT_EQ(read.list.GetSize(), 2);
    ExpectSameAxis(read[0], written[0]);
    // The axis without elements at index 1 was not written.
    ExpectSameAxis(read[1], written[2]);
}

INSTANTIATE_TEST_SUITE_P(Alignment, AxisWriting,
                         testing::Values(AxisFormat{"ka40_golden.reb", WriteKA40, ReadKA40, 8},
                                         AxisFormat{"da50_golden.reb", WriteDA50Elements,
                                                    ReadDA50Elements, 6}));

TEST(KA40, OneLineGivesTwoRecords)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"line.reb");
    Axes axes;
    auto* a = new thalign;
    a->code = L"L";
    a->elements.Add(NewElement(kElementLine, 0, 0, 0, 0, 25.5));
    a->elements[0]->endX = 25.5;
    axes.list.Add(a);
    EXPECT_EQ(WriteKA40(path.c_str(), &axes.list, 0), 2);
    const std::string bytes = ReadBytes(path);
    // Offset 5 lies behind "040" and the two characters of the code; the 18 characters are station
    // and length. Zero is written as "0000", one digit before the three implied decimals.
    EXPECT_EQ(bytes.substr(5, 18), Right("0000", 10) + Right("0000", 8));
    // The second record starts after 80 columns and CR LF. It closes the line: its station and its
    // length are both 25.500.
    EXPECT_EQ(bytes.substr(82 + 5, 18), Right("25500", 10) + Right("25500", 8));
}

// Fault mended: a spiral between two finite radii gets the clothoid's A,
// A² = L·R·R2 / (R2 − R).
TEST(KA40, SpiralParameterBetweenTwoRadiiIsTheClothoids)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"compound.reb");
    Axes axes;
    auto* a = new thalign;
    a->code = L"C";
    a->elements.Add(NewElement(kElementSpiralIn, 0, 0, 0, 500, 100, 1000));
    axes.list.Add(a);
    ASSERT_EQ(WriteKA40(path.c_str(), &axes.list, 0), 2);
    // sqrt(100 * 500 * 1000 / 500) = 316.228, negative for the left turn;
    // the radius at the start is the 1000.
    const std::string bytes = ReadBytes(path);
    // Offset 23 is the radius field, behind 3 + 2 + 10 + 8 columns, with four implied decimals;
    // the A field follows at 35 with three.
    EXPECT_EQ(bytes.substr(23, 12), Right("-10000000", 12));
    EXPECT_EQ(bytes.substr(35, 9), Right("-316228", 9));

    // Between two equal radii there is no clothoid: refused.
    a->elements[0]->radius2 = 500;
    // With R2 equal to R the divisor R2 − R is zero, so no A exists. The refusal must say in its
    // text which value is missing.
    CString error;
    EXPECT_EQ(WriteKA40(path.c_str(), &axes.list, 0, &error), kWriteRefused);
    EXPECT_NE(error.Find(L"spiral parameter A"), -1) << error.GetString();
}

// The writer refuses a last spiral its reader could not tell, naming the
// axis and the element, and writes the ones it can so that they read back.
TEST(DA50, LastSpiralIsWrittenOnlyWhenItReadsBack)
{
    struct Case {
        const char* what;
        int type;
        double radius, radius2;  // right turns: negative
        bool written;
    };
    // The element is 60 m long, and A² = L·R·R2 / (R2 − R). From 1000 to 400 that is 40000, below
    // 1000 · 60, so the reader finds one answer. From 1000 to 500 it is 60000, exactly 1000 · 60,
    // which would be read as a spiral to the straight. Widening from 500 to 1000 also gives 60000,
    // and the reader could take the end radius as 1000 or as 333.
    const Case cases[] = {
        {"entering from the straight", kElementSpiralIn, -200, 0, true},
        {"tightening from 1000 to 400", kElementSpiralIn, -400, -1000, true},
        {"tightening from 1000 to 500", kElementSpiralIn, -500, -1000, false},
        {"leaving to the straight", kElementSpiralOut, -200, 0, true},
        {"widening from 500 to 1000", kElementSpiralOut, -500, -1000, false},
    };
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"last.reb");
    for (const Case& c : cases) {
        Axes written;
        auto* a = new thalign;
        a->code = L"K7";
        a->elements.Add(NewElement(kElementLine, 0, 0, 0, 0, 10.0));
        a->elements.Add(NewElement(c.type, 10.0, 0, 0, c.radius, 60.0, c.radius2));
        a->elements[0]->endX = 10.0;
        written.list.Add(a);
        // An earlier file under the same name shows whether a refused write leaves it untouched.
        WriteBytes(path, "old\r\n");
        CString error;
        const int result = WriteDA50Elements(path.c_str(), &written.list, 0, &error);
        if (!c.written) {
            EXPECT_EQ(result, kWriteRefused) << c.what;
            // Elements are counted from 1 in the message, so the spiral at index 1 is element 2.
            EXPECT_NE(error.Find(L"axis \"K7\", element 2"), -1) << c.what;
            EXPECT_EQ(ReadBytes(path), "old\r\n") << c.what;
            continue;
        }
        ASSERT_EQ(result, 2) << c.what;
        Axes read;
        EXPECT_EQ(ReadDA50Elements(path.c_str(), read.list), 2) << c.what;
        ASSERT_EQ(read.list.GetSize(), 1);
        ASSERT_EQ(read[0].elements.GetSize(), 2) << c.what;
        const taxel& spiral = read.Element(0, 1);
        EXPECT_EQ(spiral.type, c.type) << c.what;
        // The reader derives the end radius from A rounded to the millimetre. For radius 200 over
        // 60 m, A is written as 109.545 and gives 200.0018, too far off for the half millimetre
        // used elsewhere.
        EXPECT_NEAR(spiral.radius, c.radius, 1e-2) << c.what;
        EXPECT_NEAR(spiral.radius2, c.radius2, 1e-2) << c.what;
    }
}

TEST(DA50, CodesOfFourCharactersRoundTrip)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"codes.reb");
    Axes written;
    BuildAxes(written.list, L"ABCD");
    ASSERT_EQ(WriteDA50Elements(path.c_str(), &written.list, 0), 6);
    // The code fills its field completely, with no blank of its own behind it. The blank here
    // already belongs to the start station, 1000000 set to the right in 12 columns.
    EXPECT_EQ(ReadBytes(path).substr(0, 7), "50ABCD ");
    Axes read;
    EXPECT_EQ(ReadDA50Elements(path.c_str(), read.list), 6);
    ASSERT_EQ(read.list.GetSize(), 2);
    ExpectSameAxis(read[0], written[0]);
}

}  // namespace

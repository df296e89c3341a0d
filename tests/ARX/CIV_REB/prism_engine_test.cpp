// The prism values, the zero line and the report, free of the drawing.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "prism_geometry.h"
#include "prism_labels.h"
#include "prism_report.h"
#include "prism_zero_line.h"
#include "fault_injection.h"
#include "test_output.h"
#include "win/oleauto.h"

#include <gtest/gtest.h>

namespace civreb::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Whole millimetres in 64-bit integers, so the reference sums carry no rounding. Products such as
// an x of 130125 times a y difference of about 20000 already exceed 32 bits.
struct Mm {
    std::int64_t x, y, z;
};

// A 4 x 3 grid typed in millimetres; the plane at 50.200 m crosses some
// triangles and goes through no vertex.
const Mm kGrid[12] = {{100000, 200000, 50125}, {110250, 200010, 50870}, {120500, 199995, 49310},
                      {130125, 200020, 51004}, {100010, 210300, 49777}, {110240, 210280, 51222},
                      {120510, 210310, 50505}, {130115, 210290, 49901}, {99990, 220150, 50333},
                      {110260, 220140, 49444}, {120490, 220160, 51515}, {130135, 220170, 50050}};
constexpr std::int64_t kPlaneMm = 50200;

// The record is created here and handed to data as a pointer. Each test that fills a surface ends
// with ClearSurfaceData on it.
void AddPoint(reb::RebSurfaceData& data, double x, double y, double z, const wchar_t* name = L"")
{
    auto* p = new reb::tpoint;
    p->x = x;
    p->y = y;
    p->z = z;
    p->name = name;
    data.points.Add(p);
}

// The corners are zero-based positions in data.points, so they depend on the order of the AddPoint
// calls. The default code is the horizon that the prism test asks for.
void AddTriangle(reb::RebSurfaceData& data, int a, int b, int c, const wchar_t* code = L"0",
                 int number = 0)
{
    auto* t = new reb::ttriangle;
    t->point1 = a;
    t->point2 = b;
    t->point3 = c;
    t->code = code;
    t->number = number;
    data.triangles.Add(t);
}

// Splits the 2 x 3 cells along the diagonal a-e, giving 12 counterclockwise triangles. The first
// cell has a = 0, b = 1, d = 4, e = 5 and yields 0-1-5 and 0-5-4. The order is fixed, so a second
// call matches the records added from the first.
std::vector<std::array<int, 3>> GridTriangles()
{
    std::vector<std::array<int, 3>> triangles;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const int a = r * 4 + c, b = a + 1, d = a + 4, e = a + 5;
            triangles.push_back({a, b, e});
            triangles.push_back({a, e, d});
        }
    return triangles;
}

TEST(PrismGeometry, PlanAreasAndPrismVolumesAgreeWithExactFractions)
{
    reb::RebSurfaceData data;
    for (const Mm& p : kGrid)
        AddPoint(data, p.x / 1000.0, p.y / 1000.0, p.z / 1000.0);
    for (const auto& t : GridTriangles())
        AddTriangle(data, t[0], t[1], t[2]);
    AddTriangle(data, 0, 1, 5, L"K9");  // another horizon: left alone

    // The result counts the triangles of the horizon asked for: 12 of the 13 records, since K9
    // does not match.
    ASSERT_EQ(ComputeTrianglePrisms(data, L"0", kPlaneMm / 1000.0), 12);

    // Twice the plan area in mm² and six times the volume in mm³ are integers.
    std::int64_t twiceArea = 0, sixVolume = 0;
    double area = 0.0, volume = 0.0;
    bool negative = false, positive = false;
    for (const auto& t : GridTriangles()) {
        const Mm &p1 = kGrid[t[0]], &p2 = kGrid[t[1]], &p3 = kGrid[t[2]];
        // The cross sum gives twice the plan area with a sign that depends on the turning sense,
        // hence the absolute value below. Triangle 0-1-5 gives 105267600, which is 52.6338 m².
        std::int64_t a2 = p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y);
        a2 = a2 < 0 ? -a2 : a2;
        // A prism is area times mean height, (a2 / 2) * (sum of heights / 3), so six times the
        // volume stays an integer. For triangle 0-1-5 the heights sum to 1617 mm above the plane,
        // which makes about 28.37 m³. Below the plane the value is negative.
        const std::int64_t v6 = (p1.z + p2.z + p3.z - 3 * kPlaneMm) * a2;
        twiceArea += a2;
        sixVolume += v6;
        negative = negative || v6 < 0;
        positive = positive || v6 > 0;
    }
    // Checks the test data itself: with prisms on one side only, a lost sign could go unnoticed in
    // the total.
    ASSERT_TRUE(negative && positive) << "the plane crosses the surface";
    for (INT_PTR i = 0; i < 12; ++i) {
        area += data.triangles[i]->baseArea;
        volume += data.triangles[i]->volume;
        // A sloping face is never smaller than its projection on the plan.
        EXPECT_GE(data.triangles[i]->topArea, data.triangles[i]->baseArea);
        EXPECT_EQ(data.triangles[i]->meanHeight, data.triangles[i]->centroidZ);
    }
    // 2e6 is two times the mm² in a m², and 6e9 in the next line is six times the mm³ in a m³.
    const double exactArea = static_cast<double>(twiceArea) / 2e6;
    const double exactVolume = static_cast<double>(sixVolume) / 6e9;
    EXPECT_NEAR(area, exactArea, 1e-9 * exactArea);
    EXPECT_NEAR(volume, exactVolume, 1e-9 * std::fabs(exactVolume));
    // Triangle 12 repeats the corners of triangle 0, so a nonzero area here would mean that K9 was
    // computed too.
    EXPECT_EQ(data.triangles[12]->baseArea, 0.0);

    // A horizon code no triangle carries.
    const double before = data.triangles[0]->volume;
    // Measured from height 0, the volume of triangle 0 would be about 2670 m³ instead of 28, so an
    // unwanted recalculation shows in the next check.
    EXPECT_EQ(ComputeTrianglePrisms(data, L"77", 0.0), 0);
    EXPECT_EQ(data.triangles[0]->volume, before);
    ClearSurfaceData(data);
}

TEST(PrismGeometry, CopyAppendsSetsEveryElevationAndLeavesBreaklines)
{
    reb::RebSurfaceData source, destination;
    AddPoint(source, 1, 2, 3, L"a");
    AddPoint(source, 4, 5, 6, L"b");
    AddTriangle(source, 0, 1, 0);
    source.breaklines.Add(new reb::tbreakline);
    // A point already in the destination shows that the copy appends: the source points land at
    // positions 1 and 2, and the old one must also get the new elevation.
    AddPoint(destination, 9, 9, 9, L"old");

    CopySurfaceData(source, destination, 10.0);
    ASSERT_EQ(destination.points.GetSize(), 3);
    EXPECT_EQ(destination.points[1]->name, CString(L"a"));
    for (INT_PTR i = 0; i < 3; ++i)
        EXPECT_EQ(destination.points[i]->z, 10.0);
    EXPECT_EQ(destination.triangles.GetSize(), 1);
    EXPECT_EQ(destination.breaklines.GetSize(), 0);

    reb::RebSurfaceData kept;
    // With kKeepElevations in place of a height, each copied point keeps its own z, here 6 for the
    // second one.
    CopySurfaceData(source, kept, kKeepElevations);
    EXPECT_EQ(kept.points[1]->z, 6.0);
    ClearSurfaceData(source);
    ClearSurfaceData(destination);
    ClearSurfaceData(kept);
    EXPECT_EQ(source.points.GetSize() + source.triangles.GetSize() + source.breaklines.GetSize(), 0);
}

// ---- zero line -------------------------------------------------------------

VARIANT Doubles(const std::vector<double>& values)
{
    VARIANT v;
    VariantInit(&v);
    // The array belongs to the variant from here on, so the caller's VariantClear releases both.
    // The lower bound is 0, which makes the element index equal to the position in the vector.
    v.vt = VT_ARRAY | VT_R8;
    v.parray = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(v.parray, &i, const_cast<double*>(&values[static_cast<size_t>(i)]));
    return v;
}

// Sends the values through the same two steps each time: read the variant into triangles, then cut
// them. The variant can be cleared in between because the triangles hold their own coordinates.
// Pass read to learn how many triangles were recognised.
std::vector<ZeroPiece> Cut(const std::vector<double>& values, int* read = nullptr)
{
    VARIANT v = Doubles(values);
    std::vector<ZeroTriangle> triangles;
    const int n = ReadVolumeTriangles(v, triangles);
    VariantClear(&v);
    if (read)
        *read = n;
    std::vector<ZeroPiece> lines;
    CutTrianglesAtZero(triangles, lines);
    return lines;
}

TEST(PrismZeroLine, Cases)
{
    struct Case {
        const char* what;
        // Nine values per triangle: x, y, z of each corner in turn.
        std::vector<double> values;
        size_t lines;
    };
    // Two flat triangles have six edges, but the shared one from (1,0) to (0,1) counts once, which
    // leaves 5. The crossing case changes sign on two edges and gives one piece from (0.5,0) to
    // (0,0.5). In the last case the two edges run in opposite directions and their ends differ by
    // 5e-7, so the second is dropped.
    const Case cases[] = {
        {"flat triangle: its three edges", {0, 0, 0, 1, 0, 0, 0, 1, 0}, 3},
        {"shared flat edge once, whichever way the neighbour runs",
         {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}, 5},
        {"corner at 0, the others below: no piece", {0, 0, 0, 1, 0, -1, 0, 1, -1}, 0},
        {"corner at 0, the others above: no piece", {0, 0, 0, 1, 0, 1, 0, 1, 1}, 0},
        {"crossing", {0, 0, 1, 1, 0, -1, 0, 1, -1}, 1},
        {"z apart, x and y within 1e-6: the same line",
         {0, 0, 0, 1, 0, 0, 0, 1, 5, 1, 0, 1e-13, 0.0000005, 0, 1e-13, 0, -1, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Cut(c.values).size(), c.lines);
    }
}

TEST(PrismZeroLine, CornersWithinTheFlatToleranceAndTheCrossingClass)
{
    // 5e-13 is not below, -5e-13 is: the edge in the plane, then a crossing
    // from edge 1-2 to edge 2-3.
    auto lines = Cut({0, 0, 5e-13, 1, 0, -4e-13, 0, 1, 1});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start.x, 0.0);
    EXPECT_EQ(lines[0].end.x, 1.0);
    // The heights 5e-13 and -4e-13 put the crossing at 5 / (5 + 4) of the edge from x = 0 to x =
    // 1. Being nearly flat does not stop the edge from also being cut.
    EXPECT_NEAR(lines[1].start.x, 5.0 / 9.0, 1e-9);
    EXPECT_EQ(lines[1].start.z, 0.0);
}

TEST(PrismZeroLine, TwentyValuesGiveTwoTrianglesAndClockwiseIsTurned)
{
    // Two whole triangles take 18 values and the two left over are ignored. The second triangle
    // lies entirely at height 1, so the single piece comes from the first.
    std::vector<double> values = {0, 0, 1, 0, 1, -1, 1, 0, -1,  // clockwise
                                  5, 5, 1, 6, 5, 1, 5, 6, 1, 42, 42};
    int read = 0;
    auto lines = Cut(values, &read);
    EXPECT_EQ(read, 2);
    ASSERT_EQ(lines.size(), 1u);
    // Turned to (0,0) (1,0) (0,1): from edge 1-2 to edge 1-3.
    EXPECT_NEAR(lines[0].start.x, 0.5, 1e-12);
    EXPECT_NEAR(lines[0].start.y, 0.0, 1e-12);
    EXPECT_NEAR(lines[0].end.x, 0.0, 1e-12);
    EXPECT_NEAR(lines[0].end.y, 0.5, 1e-12);

    VARIANT twoDimensions;
    // VariantInit leaves the variant empty, so the reader is given something that holds no array
    // and must report no triangles.
    VariantInit(&twoDimensions);
    std::vector<ZeroTriangle> none;
    EXPECT_EQ(ReadVolumeTriangles(twoDimensions, none), 0);
}

// The grid lookup must keep exactly the lines the plain pairwise scan keeps.
TEST(PrismZeroLine, SameLinesAsThePairwiseScan)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    // Two copies of one grid corner differ by at most 8e-7 on an axis, so edges of neighbours
    // nearly coincide without being equal, which is the situation the lookup has to recognise.
    std::uniform_real_distribution<double> jitter(-4e-7, 4e-7);
    std::uniform_int_distribution<int> level(-1, 1);
    std::vector<ZeroTriangle> triangles;
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j) {
            // Each call draws afresh, so neighbours do not share exact corners. Even columns stay
            // at height 0 and give edges in the plane, while odd ones take -0.5, 0 or 0.5 and give
            // crossings.
            auto corner = [&](int a, int b) {
                return ZeroPoint{a + jitter(random), b + jitter(random), level(random) * 0.5 * (a % 2)};
            };
            triangles.push_back({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1)});
            triangles.push_back({corner(i, j), corner(i + 1, j + 1), corner(i, j + 1)});
        }
    std::vector<ZeroPiece> fast;
    CutTrianglesAtZero(triangles, fast);

    std::vector<ZeroPiece> plain;
    for (const ZeroTriangle& t : triangles) {
        std::vector<ZeroPiece> one;
        // Cutting one triangle at a time keeps neighbours out of the call, so duplicates between
        // triangles are removed by the scan below alone.
        CutTrianglesAtZero({t}, one);
        for (const ZeroPiece& p : one) {
            bool exists = false;
            // A piece is a duplicate if its ends match in either direction. The first one found
            // stays, which also fixes the order of the list.
            for (const ZeroPiece& q : plain)
                exists = exists || (NearlyEqualXY(p.start, q.start, 1e-6) && NearlyEqualXY(p.end, q.end, 1e-6)) ||
                         (NearlyEqualXY(p.end, q.start, 1e-6) && NearlyEqualXY(p.start, q.end, 1e-6));
            if (!exists)
                plain.push_back(p);
        }
    }
    // Guards against a comparison of two nearly empty lists.
    ASSERT_GT(plain.size(), 100u);
    ASSERT_EQ(fast.size(), plain.size());
    // Exact equality is intended: the lookup must keep the same piece at the same place, not a
    // near twin from the neighbouring triangle.
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_TRUE(fast[i].start.x == plain[i].start.x && fast[i].end.y == plain[i].end.y) << i;
}

// ---- numbering helpers -----------------------------------------------------

TEST(PrismLabels, SideRotationsNeverReadUpsideDown)
{
    struct Case {
        double dx, dy, rotation;
    };
    // Opposite directions along one side share a rotation, as (1,1) and (-1,-1) do. For vertical
    // sides -pi/2 and 3pi/2 differ by a full turn, yet the check compares the plain numbers. A
    // side of 1e-10 counts as having no direction, otherwise it would give pi/4.
    const Case cases[] = {{-1, 0, 0.0},        {1, 0, 0.0},          {0, 1, -kPi / 2},
                          {0, -1, 3 * kPi / 2}, {1, 1, kPi / 4},       {-1, -1, kPi / 4},
                          {0, 0, 0.0},         {1e-10, 1e-10, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(SideRotation(c.dx, c.dy), c.rotation, 1e-12) << c.dx << " " << c.dy;
}

TEST(PrismLabels, HeightsBelowTheToleranceBecomeOne)
{
    for (const wchar_t* text : {L"0", L"", L"abc", L"1e-12"}) {
        // LabelHeight rewrites its argument, so each pass needs its own string.
        CString height = text;
        EXPECT_EQ(LabelHeight(height), 1.0);
        EXPECT_EQ(height, CString(L"1.0"));
    }
    CString height = L"2.5";
    EXPECT_EQ(LabelHeight(height), 2.5);
    EXPECT_EQ(height, CString(L"2.5"));
}

TEST(PrismLabels, EdgeListsAreSortedAndHoldEachSideOnce)
{
    reb::RebSurfaceData data;
    for (int i = 0; i < 4; ++i)
        AddPoint(data, i, i * i, 0);
    AddTriangle(data, 3, 1, 0);
    AddTriangle(data, 1, 2, 3);
    EdgeList edges;
    BuildEdgeList(data, edges);
    // The six triangle sides include 1-3 twice, which leaves five. Each is stored with the smaller
    // index first, so 3-1 and 1-3 become the same entry.
    EXPECT_EQ(edges, (EdgeList{{0, 1}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
    ClearSurfaceData(data);
}

TEST(PrismLabels, PointNamesInBothModes)
{
    reb::RebSurfaceData data;
    AddPoint(data, 0, 0, 0, L"P7");
    data.points[0]->number = 7;
    AddPoint(data, 0, 0, 0, L"");  // no name, no number: generated
    AddPoint(data, 0, 0, 0, L"");
    data.points[2]->number = 12;
    AddTriangle(data, 0, 1, 2);
    for (bool byNumbers : {false, true}) {
        PrismNaming naming;
        naming.byNumbers = byNumbers;
        naming.nextPoint = 58;
        // NamePoints overwrites the names, so the second mode must start again from the original
        // ones.
        data.points[0]->name = L"P7";
        data.points[1]->name = L"";
        // The numbers in the surface, 7 and 12, lie below 58, so the counter stays there and the
        // unnamed point becomes 58 in both modes.
        RaisePointNumber(naming, {&data});
        NamePoints(naming, data);
        EXPECT_EQ(data.points[0]->name, CString(byNumbers ? L"7" : L"P7"));
        EXPECT_EQ(data.points[0]->index, 0);
        EXPECT_EQ(data.points[1]->name, CString(L"58"));
        EXPECT_EQ(data.points[1]->index, 1);
        EXPECT_EQ(data.points[2]->name, CString(L"12"));
    }
    ClearSurfaceData(data);
}

// ---- report ----------------------------------------------------------------

TEST(PrismReport, VolumeAdjustmentLeavesAgreeingFiguresAlone)
{
    EXPECT_EQ(VolumeAdjustment(500.0, 100.0, 400.0), 0.0);
    EXPECT_EQ(VolumeAdjustment(100.0, 500.0, -400.0), 0.0);
    // Half of the disagreement: (500 - 100 - 300) / 2 = 50. Taken from the first figure and added
    // to the second it gives 450 - 150 = 300, the third.
    EXPECT_EQ(VolumeAdjustment(500.0, 100.0, 300.0), 50.0);
    // Rounding noise of agreeing figures leaves an empty fill column at 0.
    const double k = VolumeAdjustment(0.3, 0.0, 0.1 + 0.2);
    EXPECT_EQ(ReportNumber(0.0 + k), CString(L"0.000 "));
    // A difference of 4e-6 is well above rounding noise and must still be shared out.
    EXPECT_NEAR(VolumeAdjustment(0.3, 0.0, 0.300004), -2e-6, 1e-12);
}

TEST(PrismReport, NamesWiderThanTheirColumnPushTheLine)
{
    EXPECT_EQ(PadLeft(L"abc", 5), CString(L"  abc"));
    EXPECT_EQ(PadLeft(L"abcdefg", 5), CString(L"abcdefg"));
    EXPECT_EQ(PadRight(L"ab", 4), CString(L"ab  "));
    // A value that rounds to zero has no sign, as in every REB listing.
    EXPECT_EQ(ReportNumber(-0.0004), CString(L"0.000 "));
}

// A report cut short by a full disk keeps the older report whole and says so.
TEST(PrismReport, AFileCutShortKeepsTheOlderReport)
{
    const auto dir = vantor::test::outputDir() / "prism_report_cut_short";
    // Leftovers of an earlier run would spoil the count of directory entries below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "report.txt";
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before the report is written.
    std::ofstream(path, std::ios::binary) << "older report";
    const CString wide(path.wstring().c_str());
    const CString text(std::wstring(20000, L'x').c_str());
    // The text needs 20000 bytes and the limit allows 4096, so the write breaks off part way and
    // must be reported as failed.
    EXPECT_EQ(vantor::test::runWithFileSizeLimit(4096, [&] { return WriteReportFile(wide, text) ? 1 : 0; }), 0);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older report");
    // Only the report itself may remain, with no partly written file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(WriteReportFile(wide, text));
    // The same call succeeds without the limit and replaces the old text completely, at one byte
    // per character.
    EXPECT_EQ(std::filesystem::file_size(path), 20000u);
}

}  // namespace
}  // namespace civreb::test

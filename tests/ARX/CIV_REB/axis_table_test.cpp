// Axes of the shapes the exchange meets, at the start bearings where the
// conversions between bearings and directions turn, written here as KA40 and
// DA50 files, imported in both draw modes through the commands and compared
// with main points integrated here, independently of the plug-in. Every
// import is then exported as KA40 and DA50 and read back in both modes.

#include <cmath>
#include <string>
#include <vector>

#include "axis_import.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

const Shape kShapes[] = {
    {"SpiralArcSpiralRight", 0.0,
     {Line(100), Spiral(0, 300, 80), Arc(300, 120), Spiral(300, 0, 80), Line(150)}},
    {"SpiralArcSpiralLeftAfterA3mLead", 250.0,
     {Line(3), Spiral(0, -400, 60), Arc(-400, 100), Spiral(-400, 0, 60), Line(100)}},
    {"SCurve", 1000.0,
     {Line(80), Spiral(0, -250, 60), Arc(-250, 40), Spiral(-250, 0, 60), Spiral(0, 300, 50), Arc(300, 25),
      Spiral(300, 0, 50), Line(20)}},
    {"Egg500To200", 1000.0,
     {Line(100), Spiral(0, 500, 60), Arc(500, 80), Spiral(500, 200, 50), Arc(200, 60), Spiral(200, 0, 70),
      Line(110)}},
    {"ReverseArcs", 0.0, {Line(50), Arc(300, 100), Arc(-200, 100), Line(50)}},
    {"EndingInASpiral", 1000.0, {Line(130), Spiral(0, -350, 70), Arc(-350, 100), Spiral(-350, 0, 70)}},
    {"TwoStraightsAfterA2mLead", 0.0, {Line(2), Line(998)}},
    {"A5mLeadIntoR2000", 0.0, {Line(5), Arc(2000, 300), Line(100)}},
    {"StartingInASpiral", 500.0, {Spiral(0, 250, 60), Arc(250, 50), Spiral(250, 0, 60), Line(80)}},
    {"OneArc", 0.0, {Arc(-150, 200)}},
};

const double kBearings[] = {0,   0.0001, 399.9999, 100, 99.9999, 200, 200.0001,
                            300, 300.0001, 50,     150,      250, 350};

const Place kPlaces[] = {{3445000.0, 5539000.0}, {32500000.0, 5600000.0}};

const char* const kLineEnds[] = {"CR LF", "LF", "CR", "mixed"};

class AxisTable : public AxisImport, public ::testing::WithParamInterface<int> {};

TEST_P(AxisTable, MainPointsMatchAnIndependentComputationAndOwnExportsReadBackUnchanged)
{
    const Shape& shape = kShapes[GetParam()];
    const auto folder = TestFolder();
    int row = 0;
    for (size_t b = 0; b < std::size(kBearings); ++b)
        for (int mode : {kPi, kFloating}) {
            // Record types, places and line ends take turns over the rows;
            // DA50's ten columns cannot hold an easting of 32,500,000.
            const int kind = static_cast<int>((b + GetParam()) % 2);
            const Place& place = kPlaces[kind == kDA50 ? 0 : (b / 2 + GetParam()) % 2];
            const int lineEnd = static_cast<int>((b + 2 * GetParam() + mode) % 4);
            const std::vector<MainPoint> points = MainPoints(shape, kBearings[b], place);
            const std::string what = std::string(shape.name) + " at " + std::to_string(kBearings[b]) + " gon, " +
                                     (kind == kKA40 ? "KA40" : "DA50") + ", " +
                                     (place.east > 1e7 ? "32,500,000" : "3,445,000") + ", " + kLineEnds[lineEnd] +
                                     ", " + (mode == kPi ? "PI" : "floating");
            const std::wstring name = L"R" + std::to_wstring(row++);
            const auto file = WriteFile(folder / (std::string(kind == kKA40 ? "in.040" : "in.050")),
                                        kind == kKA40 ? KA40(shape, points, lineEnd) : DA50(shape, points, lineEnd));
            vantor::host::clearTranscript();
            Import(shape, kind, file, name, mode);
            ExpectMainPoints(name, shape, points, what);
            ExpectSilence(what);

            for (int out : {kKA40, kDA50}) {
                if (out == kDA50 && place.east > 1e7)
                    continue;
                const auto exported = folder / (out == kKA40 ? "out.040" : "out.050");
                Export(out, exported, name);
                const std::string back = what + ", exported as " + (out == kKA40 ? "KA40" : "DA50");
                // The export gives the main points the file gave, and
                // nothing ahead of them: no lead-in before a leading spiral.
                const std::vector<std::string> records = Records(ReadFileText(exported));
                const size_t m = shape.pieces.size();
                ASSERT_EQ(records.size(), out == kKA40 ? m + 1 : m) << back;
                for (size_t j = 0; j < records.size(); ++j) {
                    const std::string& r = records[j];
                    const bool ka40 = out == kKA40;
                    const double station = ka40 ? FieldValue(r, 5, 10, 3) : FieldValue(r, 6, 12, 3);
                    const double east = ka40 ? FieldValue(r, 56, 12, 3) : FieldValue(r, 50, 10, 3);
                    const double north = ka40 ? FieldValue(r, 68, 12, 3) : FieldValue(r, 60, 10, 3);
                    const double bearing = ka40 ? FieldValue(r, 44, 12, 7) : FieldValue(r, 70, 10, 7);
                    const std::string at = back + ", record " + std::to_string(j + 1);
                    EXPECT_NEAR(station, points[j].station, 0.5e-3 + 1e-6) << at;
                    EXPECT_LE(std::hypot(east - points[j].east, north - points[j].north), kPointTolerance) << at;
                    EXPECT_NEAR(GonDifference(bearing, points[j].bearing), 0.0, kBearingTolerance) << at;
                }
                for (int again : {kPi, kFloating}) {
                    const std::wstring copy = L"R" + std::to_wstring(row++);
                    const std::string reread = back + ", read back " + (again == kPi ? "PI" : "floating");
                    Import(shape, out, exported, copy, again);
                    ExpectMainPoints(copy, shape, points, reread);
                    ExpectSilence(reread);
                }
            }
            EXPECT_TRUE(DialogDriver::Instance().AllAnswered()) << what;
        }
}

INSTANTIATE_TEST_SUITE_P(Shapes, AxisTable, ::testing::Range(0, static_cast<int>(std::size(kShapes))),
                         [](const ::testing::TestParamInfo<int>& info) { return kShapes[info.param].name; });

// A file whose main point disagrees with its bearing: the line keeps the
// bearing, and the main point it misses is named with its station.
TEST_F(AxisImport, AMainPointOffItsBearingIsNamed)
{
    const Shape shape{"TwoStraights", 0.0, {Line(2), Line(998)}};
    std::vector<MainPoint> points = MainPoints(shape, 163.98761, kPlaces[0]);
    points[1].east += 0.004;  // 4 mm across a line running about south-east
    points[1].north += 0.004;
    const auto file = WriteFile(TestFolder() / "off.040", KA40(shape, points, 0));
    vantor::host::clearTranscript();
    ImportAlignment(kKA40, file, L"Schief", kFloating);
    const std::wstring transcript = vantor::host::transcript();
    // The line's end station lies within a millimetre of the file's.
    const std::wstring named = L"Axis 01: element 1 of 2 (line to station 0+00";
    const size_t at = transcript.find(named);
    ASSERT_NE(at, std::wstring::npos) << transcript;
    EXPECT_NEAR(std::wcstod(transcript.c_str() + at + named.size(), nullptr), 2.0, 1e-3) << transcript;
    const size_t ends = transcript.find(L") ends ", at);
    ASSERT_NE(ends, std::wstring::npos) << transcript;
    EXPECT_NEAR(std::wcstod(transcript.c_str() + ends + 7, nullptr), 5.7, 0.75) << transcript;
    EXPECT_NE(transcript.find(L" mm from its main point, as its bearings lay it out.", at), std::wstring::npos)
        << transcript;
    EXPECT_EQ(transcript.find(L"element 2 of 2"), std::wstring::npos) << "the second line ends where it should";
    // The axis itself keeps the file's bearing: its end lies where the
    // independent computation puts it.
    points = MainPoints(shape, 163.98761, kPlaces[0]);
    vantor::host::clearTranscript();
    ExpectMainPoints(L"Schief", shape, points, "off its bearing");
}

// The quadrature above agrees with the clothoid's series, so the table's
// reference stands on its own.
TEST(AxisTableReference, ClothoidQuadratureAgreesWithItsSeries)
{
    const double r = 300.0, l = 80.0, a2 = r * l;
    const MainPoint end = Follow({0, 0, 0, 100}, Spiral(0, r, l));
    // Along the first tangent (east) and to its right (south).
    const double x = l * (1 - std::pow(l, 4) / (40 * a2 * a2) + std::pow(l, 8) / (3456 * std::pow(a2, 4)) -
                          std::pow(l, 12) / (599040 * std::pow(a2, 6)));
    const double y = std::pow(l, 3) / (6 * a2) *
                     (1 - std::pow(l, 4) / (56 * a2 * a2) + std::pow(l, 8) / (7040 * std::pow(a2, 4)) -
                      std::pow(l, 12) / (1612800 * std::pow(a2, 6)));
    EXPECT_NEAR(end.east, x, 1e-9);
    EXPECT_NEAR(end.north, -y, 1e-9);
    EXPECT_NEAR(end.bearing, 100 + l / (2 * r) / kGon, 1e-12);
}

}  // namespace
}  // namespace civreb::test

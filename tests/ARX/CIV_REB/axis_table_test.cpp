// Axes of the shapes the exchange meets, at the start bearings where the
// conversions between bearings and directions turn, written here as KA40 and
// DA50 files, imported in both draw modes through the commands and compared
// with main points integrated here, independently of the plug-in. Every
// import is then exported as KA40 and DA50 and read back in both modes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "alignment_geometry.h"
#include "reb/records.h"
#include "reb_fixture.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

constexpr double kGon = M_PI / 200.0;
constexpr double kPointTolerance = 1e-3;
constexpr double kBearingTolerance = 1e-4;  // gon: 0.1 mgon
constexpr int kPi = 0;
constexpr int kFloating = 1;
constexpr int kKA40 = 0;
constexpr int kDA50 = 1;

// An element as a designer gives it: the radius at its start and at its end
// (right turns positive, 0 straight) and its length.
struct Piece {
    double r0, r1, length;
};
Piece Line(double l) { return {0, 0, l}; }
Piece Arc(double r, double l) { return {r, r, l}; }
Piece Spiral(double r0, double r1, double l) { return {r0, r1, l}; }

struct Shape {
    const char* name;
    double station;
    std::vector<Piece> pieces;
};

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

struct Place {
    double east, north;
};
const Place kPlaces[] = {{3445000.0, 5539000.0}, {32500000.0, 5600000.0}};

const char* const kLineEnds[] = {"CR LF", "LF", "CR", "mixed"};

// A main point: station, easting, northing and bearing (gon).
struct MainPoint {
    double station, east, north, bearing;
};

double Curvature(double r) { return r == 0.0 ? 0.0 : 1.0 / r; }

// The end of a piece from a main point: the bearing grows with the
// curvature, which changes linearly along the piece; easting and northing
// are the integrals of its sine and cosine, taken by five-point
// Gauss-Legendre quadrature over 64 panels.
MainPoint Follow(const MainPoint& p, const Piece& piece)
{
    const double k0 = Curvature(piece.r0), k1 = Curvature(piece.r1), l = piece.length;
    const double b0 = p.bearing * kGon;
    auto bearing = [&](double s) { return b0 + k0 * s + (k1 - k0) * s * s / (2.0 * l); };
    static const double nodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                    0.9061798459386640};
    static const double weights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                      0.2369268850561891, 0.2369268850561891};
    const int panels = 64;
    const double h = l / panels;
    double de = 0.0, dn = 0.0;
    for (int k = 0; k < panels; ++k)
        for (int q = 0; q < 5; ++q) {
            const double s = (k + 0.5) * h + 0.5 * h * nodes[q];
            de += 0.5 * h * weights[q] * std::sin(bearing(s));
            dn += 0.5 * h * weights[q] * std::cos(bearing(s));
        }
    return {p.station + l, p.east + de, p.north + dn, bearing(l) / kGon};
}

std::vector<MainPoint> MainPoints(const Shape& shape, double bearing, const Place& place)
{
    std::vector<MainPoint> points{{shape.station, place.east, place.north, bearing}};
    for (const Piece& piece : shape.pieces)
        points.push_back(Follow(points.back(), piece));
    return points;
}

// A number in its columns with implied decimals, right-aligned.
std::string Field(double value, int decimals, size_t width)
{
    const std::string digits = std::to_string(std::llround(value * std::pow(10.0, decimals)));
    EXPECT_LE(digits.size(), width) << value;
    return std::string(width - std::min(width, digits.size()), ' ') + digits;
}

std::string BearingField(double gon, size_t width)
{
    gon = std::fmod(gon, 400.0);
    if (gon < 0.0)
        gon += 400.0;
    if (std::llround(gon * 1e7) >= 4000000000LL)
        gon = 0.0;
    return Field(gon, 7, width);
}

// A as the records carry it: A² = R·L from or to a straight,
// L·R·R2 / (R2 − R) between two radii; negative for a left turn.
double SpiralA(const Piece& p)
{
    if (p.r0 == p.r1)
        return 0.0;
    const double a0 = std::fabs(p.r0), a1 = std::fabs(p.r1);
    const double a2 = a0 == 0.0 || a1 == 0.0 ? (a0 + a1) * p.length : p.length * a0 * a1 / std::fabs(a0 - a1);
    return (p.r0 + p.r1 < 0.0 ? -1.0 : 1.0) * std::sqrt(a2);
}

std::string Join(const std::vector<std::string>& records, int lineEnd)
{
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string text;
    for (size_t i = 0; i < records.size(); ++i)
        text += records[i] + (lineEnd < 3 ? ends[lineEnd] : ends[i % 3]);
    return text;
}

std::string KA40(const Shape& shape, const std::vector<MainPoint>& points, int lineEnd)
{
    std::vector<std::string> records;
    const size_t m = shape.pieces.size();
    for (size_t j = 0; j <= m; ++j) {
        const MainPoint& p = points[j];
        const double radius = j < m ? shape.pieces[j].r0 : shape.pieces[m - 1].r1;
        records.push_back("04001" + Field(p.station, 3, 10) +
                          Field(j == 0 ? 0.0 : shape.pieces[j - 1].length, 3, 8) + Field(radius, 4, 12) +
                          Field(j < m ? SpiralA(shape.pieces[j]) : 0.0, 3, 9) + BearingField(p.bearing, 12) +
                          Field(p.east, 3, 12) + Field(p.north, 3, 12));
    }
    return Join(records, lineEnd);
}

std::string DA50(const Shape& shape, const std::vector<MainPoint>& points, int lineEnd)
{
    std::vector<std::string> records;
    for (size_t j = 0; j < shape.pieces.size(); ++j) {
        const MainPoint& p = points[j];
        records.push_back("5001  " + Field(p.station, 3, 12) + Field(points[j + 1].station, 3, 12) +
                          Field(shape.pieces[j].r0, 3, 10) + Field(SpiralA(shape.pieces[j]), 3, 10) +
                          Field(p.east, 3, 10) + Field(p.north, 3, 10) + BearingField(p.bearing, 10));
    }
    return Join(records, lineEnd);
}

int ExpectedType(const Piece& p)
{
    if (p.r0 == p.r1)
        return p.r0 == 0.0 ? reb::kElementLine : reb::kElementArc;
    return std::fabs(Curvature(p.r1)) > std::fabs(Curvature(p.r0)) ? reb::kElementSpiralIn
                                                                   : reb::kElementSpiralOut;
}

double GonOf(double direction) { return (M_PI / 2.0 - direction) / kGon; }

double GonDifference(double a, double b) { return std::remainder(a - b, 400.0); }

// A field of an exported record as read by hand: with or without its point.
double FieldValue(const std::string& record, size_t from, size_t width, int decimals)
{
    const std::string text = record.substr(from, width);
    const double value = std::atof(text.c_str());
    return text.find('.') == std::string::npos ? value / std::pow(10.0, decimals) : value;
}

std::vector<std::string> Records(const std::string& text)
{
    std::vector<std::string> records;
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                records.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        records.push_back(line);
    return records;
}

class AxisImport : public RebSession {
protected:
    // A compound spiral sends PI to floating entities, saying so once.
    void Import(const Shape& shape, int kind, const std::filesystem::path& file, const std::wstring& name, int mode)
    {
        const bool compound = std::any_of(shape.pieces.begin(), shape.pieces.end(),
                                          [](const Piece& p) { return p.r0 != 0.0 && p.r1 != 0.0 && p.r0 != p.r1; });
        const size_t before = DialogDriver::Instance().Messages().size();
        if (mode == kPi && compound)
            DialogDriver::Instance().QueueMessage(IDOK);
        ImportAlignment(kind, file, name, mode);
        const auto& messages = DialogDriver::Instance().Messages();
        ASSERT_EQ(messages.size(), before + (mode == kPi && compound ? 1 : 0));
        if (messages.size() > before) {
            EXPECT_EQ(messages.back().text,
                      L"Can't draw PI with compound spirals. Floating entities will be used instead.");
        }
    }

    void Export(int kind, const std::filesystem::path& file, const std::wstring& alignment)
    {
        std::filesystem::remove(file);
        ExportAlignment(kind, file, alignment);
    }

    // The alignment's main points against the independent ones: types,
    // stations, places and bearings.
    void ExpectMainPoints(const std::wstring& name, const Shape& shape, const std::vector<MainPoint>& expected,
                          const std::string& row)
    {
        ASSERT_EQ(ConnectCivil(), 1);
        reb::ElementArray elements;
        double station = 0.0;
        readAlignmentGeometry(L"", name.c_str(), &station, elements);
        ReleaseCivil();
        const size_t m = shape.pieces.size();
        // Floating entities lead into a leading spiral by 3 mm ahead of the
        // file's first station.
        if (elements.GetSize() == static_cast<INT_PTR>(m) + 1 && elements[0]->type == reb::kElementLine &&
            std::fabs(elements[0]->length - 0.003) < 1e-6 && ExpectedType(shape.pieces[0]) > reb::kElementArc) {
            station += elements[0]->length;
            delete elements[0];
            elements.RemoveAt(0);
        }
        EXPECT_EQ(static_cast<size_t>(elements.GetSize()), m) << row;
        for (size_t j = 0; j <= m && j <= static_cast<size_t>(elements.GetSize()); ++j) {
            const bool end = j == static_cast<size_t>(elements.GetSize());
            const reb::taxel& e = *elements[end ? j - 1 : j];
            const MainPoint got{station, end ? e.endX : e.startX, end ? e.endY : e.startY,
                                GonOf(end ? e.endDirection : e.startDirection)};
            const std::string at = row + ", main point " + std::to_string(j);
            if (!end && j < m) {
                EXPECT_EQ(e.type, ExpectedType(shape.pieces[j])) << at;
            }
            EXPECT_NEAR(got.station, expected[j].station, kPointTolerance) << at;
            EXPECT_LE(std::hypot(got.east - expected[j].east, got.north - expected[j].north), kPointTolerance)
                << at << ": " << got.east - expected[j].east << ", " << got.north - expected[j].north;
            EXPECT_NEAR(GonDifference(got.bearing, expected[j].bearing), 0.0, kBearingTolerance) << at;
            if (!end)
                station += e.length;
        }
        reb::DeleteRecords(elements);
    }

    // Nothing on the command line: no shrink, no missing element, no main
    // point the construction missed.
    void ExpectSilence(const std::string& row)
    {
        EXPECT_EQ(vantor::host::transcript(), L"") << row;
        vantor::host::clearTranscript();
    }
};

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
                // The export gives the main points the file gave.
                std::vector<std::string> records = Records(ReadFileText(exported));
                const size_t m = shape.pieces.size();
                // The lead-in before a leading spiral goes out as its own
                // line, ahead of the first station.
                const bool leadIn = mode == kFloating && ExpectedType(shape.pieces[0]) > reb::kElementArc;
                if (leadIn && !records.empty()) {
                    const double first = out == kKA40 ? FieldValue(records[0], 5, 10, 3) : FieldValue(records[0], 6, 12, 3);
                    EXPECT_NEAR(first, shape.station - 0.003, 0.5e-3 + 1e-6) << back;
                    records.erase(records.begin());
                }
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
    const std::wstring named = L"Axis 01: element 1 of 2 (line to station 0+002.000) ends ";
    const size_t at = transcript.find(named);
    ASSERT_NE(at, std::wstring::npos) << transcript;
    EXPECT_NEAR(std::wcstod(transcript.c_str() + at + named.size(), nullptr), 5.7, 0.75) << transcript;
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

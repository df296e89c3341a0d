// Random axes written here as KA40 and DA50 files, imported in both draw
// modes through the commands: every main point lies where the file's own
// stations, bearings and radii put it, integrated here element by element;
// the alignment holds no element the file does not; and the export of the
// axis as it was imported gives the file back record for record, field for
// field. An axis changed after the import is written from its geometry, an
// arc split for the drawing as one record.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "axis_import.h"
#include "com_walk.h"
#include "fixed_arcs.h"
#include "profile_vertices.h"
#include "run_vantor.h"

namespace civreb::test {
namespace {

constexpr double kSameMainPoint = 1e-4;  // 0.1 mm
// Directions that differ by more than this meet at a corner.
constexpr double kCorner = 1e-4;

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(engine_); }
    double LogUniform(double from, double to) { return std::exp(Uniform(std::log(from), std::log(to))); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
    double Side() { return Chance(0.5) ? 1.0 : -1.0; }

private:
    std::mt19937_64 engine_;
};

// An axis with corners: corner[k] (gon) turns the bearing ahead of piece k.
struct CorneredAxis {
    Shape shape;
    std::vector<double> corner;
};

// A clothoid from a straight to radius r turning at most half a radian.
double SpiralLength(Random& rng, double r) { return rng.Uniform(0.05, std::min(1.0, 1500.0 / r)) * r; }

void Add(CorneredAxis& axis, const Piece& piece, double corner = 0.0)
{
    axis.shape.pieces.push_back(piece);
    axis.corner.push_back(corner);
}

// Lines, arcs of 30 to 5,000 m (now and then of 190 to 359 degrees), spirals
// from and to a straight and between two radii, turning either way; a line
// or an arc now and then after a corner. The axis ends in a line, an arc or
// a spiral to a straight: DA50 has no end record to tell another spiral by.
CorneredAxis RandomAxis(Random& rng, int index)
{
    CorneredAxis axis{{"Random", std::round(rng.Uniform(0.0, 5000.0) * 1e3) / 1e3, {}}, {}};
    const int groups = 1 + static_cast<int>(rng.Uniform(0.0, 4.0));
    if (rng.Chance(0.8))
        Add(axis, Line(rng.LogUniform(1.0, 500.0)));
    for (int g = 0; g < groups; ++g) {
        const double side = rng.Side();
        const double r = std::round(rng.LogUniform(30.0, 5000.0) * 1e3) / 1e3;
        const bool after = !axis.shape.pieces.empty() && axis.shape.pieces.back().r1 == 0.0;
        const double kind = rng.Uniform(0.0, 1.0);
        if (kind < 0.35) {
            // A loop of 190 to 359 degrees where its radius keeps it below 5 km.
            const bool loop = r < 700.0 && rng.Chance(0.5);
            const double turn = loop ? rng.Uniform(190.0, 359.0) * M_PI / 180.0 : rng.Uniform(0.02, std::min(1.5, 1500.0 / r));
            const double corner = after && rng.Chance(0.4) ? rng.Side() * rng.Uniform(5.0, 60.0) : 0.0;
            Add(axis, Arc(side * r, r * turn), corner);
        } else if (kind < 0.75) {
            const double in = SpiralLength(rng, r), out = SpiralLength(rng, r);
            Add(axis, Spiral(0, side * r, in));
            Add(axis, Arc(side * r, r * rng.Uniform(0.02, std::min(1.2, 1500.0 / r))));
            Add(axis, Spiral(side * r, 0, out));
        } else {
            // An egg: a spiral between two radii of one side.
            const double r1 = std::max(150.0, r), r2 = std::round(r1 * rng.Uniform(0.25, 0.7));
            Add(axis, Spiral(0, side * r1, SpiralLength(rng, r1)));
            Add(axis, Arc(side * r1, r1 * rng.Uniform(0.02, 0.3)));
            Add(axis, Spiral(side * r1, side * r2, rng.Uniform(20.0, 200.0)));
            Add(axis, Arc(side * r2, r2 * rng.Uniform(0.02, 0.3)));
            Add(axis, Spiral(side * r2, 0, SpiralLength(rng, r2)));
        }
        if (g + 1 < groups || rng.Chance(0.6)) {
            const double corner = rng.Chance(0.2) ? rng.Side() * rng.Uniform(5.0, 60.0) : 0.0;
            // A corner stands between two lines.
            Add(axis, Line(rng.LogUniform(1.0, 500.0)));
            if (corner != 0.0)
                Add(axis, Line(rng.LogUniform(5.0, 500.0)), corner);
        }
    }
    axis.shape.name = index % 2 ? "RandomB" : "RandomA";
    return axis;
}

// The true main points of the axis, each with the bearing of the element
// starting there (after its corner); the last with the axis's end bearing.
std::vector<MainPoint> TruePoints(const CorneredAxis& axis, double bearing, const Place& place)
{
    std::vector<MainPoint> points{{axis.shape.station, place.east, place.north, bearing + axis.corner[0]}};
    for (size_t k = 0; k < axis.shape.pieces.size(); ++k) {
        MainPoint end = Follow(points.back(), axis.shape.pieces[k]);
        if (k + 1 < axis.corner.size())
            end.bearing += axis.corner[k + 1];
        points.push_back(end);
    }
    return points;
}

// The file's values of one main point, read from its record.
struct FileMainPoint {
    double station, radius, a, bearing, east, north;
};

std::vector<FileMainPoint> FileMainPoints(const std::string& text, int kind)
{
    std::vector<FileMainPoint> points;
    for (const std::string& r : Records(text)) {
        if (kind == kKA40)
            points.push_back({FieldValue(r, 5, 10, 3), FieldValue(r, 23, 12, 4), FieldValue(r, 35, 9, 3),
                              FieldValue(r, 44, 12, 7), FieldValue(r, 56, 12, 3), FieldValue(r, 68, 12, 3)});
        else
            points.push_back({FieldValue(r, 6, 12, 3), FieldValue(r, 30, 10, 3), FieldValue(r, 40, 10, 3),
                              FieldValue(r, 70, 10, 7), FieldValue(r, 50, 10, 3), FieldValue(r, 60, 10, 3)});
    }
    if (kind == kDA50) {
        // The end point has only its station: the last record's end.
        const std::string last = Records(text).back();
        points.push_back({FieldValue(last, 18, 12, 3), 0.0, 0.0, 0.0, 0.0, 0.0});
    }
    return points;
}

// Where the file's own stations, bearings and radii put the main points:
// from its first main point, each element from the end of the one before,
// in its own bearing unless it continues a curve tangentially; a line as
// long as its stations say, a curve turning from its bearing to the next
// (the last of a DA50 file, which gives no bearing after it, as long as its
// stations say). The curvature runs linearly from the file's radius at the
// element's start to the one at its end; a spiral between a radius and a
// straight takes it from the radius beside it.
std::vector<MainPoint> IntegrateFile(const std::vector<FileMainPoint>& file, const Shape& shape, int kind,
                                     const std::string& row)
{
    const size_t m = shape.pieces.size();
    std::vector<MainPoint> points{{file[0].station, file[0].east, file[0].north, file[0].bearing}};
    for (size_t k = 0; k < m; ++k) {
        const Piece& designed = shape.pieces[k];
        // The file's radius at the element's start, and at its end where the
        // element curves there.
        const double r0 = designed.r0 == 0.0 ? 0.0 : file[k].radius;
        double r1 = designed.r1 == 0.0 ? 0.0 : k + 1 < m || kind == kKA40 ? file[k + 1].radius : r0;
        if (designed.r0 == designed.r1)
            r1 = r0;
        if (designed.r0 == 0.0 && designed.r1 != 0.0 && k + 1 == m && kind == kDA50)
            ADD_FAILURE() << "no DA50 axis here ends in a spiral from a straight";
        const double stations = file[k + 1].station - file[k].station;
        MainPoint start = points.back();
        const bool curve = designed.r0 != 0.0 || designed.r1 != 0.0;
        const bool tangent = std::fabs(GonDifference(start.bearing, file[k].bearing)) * kGon <= kCorner;
        if (!(curve && tangent))
            start.bearing = file[k].bearing;
        double length = stations;
        if (curve && (k + 1 < m || kind == kKA40)) {
            const double mean = (Curvature(r0) + Curvature(r1)) / 2.0;
            double turn = GonDifference(file[k + 1].bearing, start.bearing) * kGon;
            if (turn * mean < 0.0)
                turn += mean > 0.0 ? 2.0 * M_PI : -2.0 * M_PI;
            length = turn / mean;
            EXPECT_NEAR(length, stations, 2e-3) << row << ", element " << k + 1 << ": turn and stations disagree";
        }
        MainPoint end = Follow(start, {r0, r1, length});
        end.station = file[k + 1].station;
        points.push_back(end);
    }
    return points;
}

// The alignment's elements in station order, without the lead-in the
// import draws ahead of a leading spiral, arcs split into pieces for the
// drawing joined again; the station of the first.
void DrawnElements(const std::wstring& name, double& station, int leadingType, reb::ElementArray& elements)
{
    EXPECT_EQ(ConnectCivil(), 1);
    readAlignmentGeometry(L"", name.c_str(), &station, elements);
    ReleaseCivil();
    if (leadingType > reb::kElementArc && elements.GetSize() > 0 && elements[0]->type <= reb::kElementArc &&
        std::fabs(elements[0]->length - 0.003) < 1e-6) {
        station += elements[0]->length;
        delete elements[0];
        elements.RemoveAt(0);
    }
    fixedarcs::JoinSplitArcs(elements);
}

// The shortest part of any entity of the alignment, as the host holds it
// (the geometry reader passes over parts below half a millimetre).
double ShortestPart(const std::wstring& name)
{
    double shortest = HUGE_VAL;
    EXPECT_EQ(ConnectCivil(), 1);
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(FindAlignment(L"", name.c_str()));
    CComPtr<IAeccAlignmentEntities> entities;
    if (alignment)
        alignment->get_Entities(&entities);
    long count = 0;
    if (entities)
        entities->get_Count(&count);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccAlignmentEntity> entity;
        if (FAILED(entities->Item(comwalk::IndexVariant(i), &entity)) || !entity)
            continue;
        long parts = 0;
        entity->get_SubEntityCount(&parts);
        for (long k = 0; k < parts; ++k) {
            CComPtr<IAeccAlignmentSubEntity> part;
            double length = 0.0;
            if (SUCCEEDED(entity->SubEntity(k, &part)) && part && SUCCEEDED(part->get_Length(&length)))
                shortest = std::min(shortest, length);
        }
    }
    ReleaseCivil();
    return shortest;
}

class AxisRoundTrip : public AxisImport {
protected:
    // Every element of its kind, in order, and every main point within
    // 0.1 mm of the file's integration.
    void ExpectTheFilesAxis(const std::wstring& name, const Shape& shape, const std::vector<MainPoint>& expected,
                            const std::string& row)
    {
        double station = 0.0;
        reb::ElementArray elements;
        DrawnElements(name, station, ExpectedType(shape.pieces[0]), elements);
        EXPECT_NEAR(station, expected[0].station, 1e-6) << row;
        const size_t m = shape.pieces.size();
        EXPECT_EQ(static_cast<size_t>(elements.GetSize()), m) << row << ": no element the file does not hold";
        EXPECT_GE(ShortestPart(name), 0.5e-3) << row << ": no element the file does not hold";
        for (size_t j = 0; j < m && j < static_cast<size_t>(elements.GetSize()); ++j) {
            const reb::taxel& e = *elements[static_cast<INT_PTR>(j)];
            const std::string at = row + ", element " + std::to_string(j + 1);
            EXPECT_EQ(e.type, ExpectedType(shape.pieces[j])) << at;
            // A line is as long as its own stations say.
            if (e.type == reb::kElementLine) {
                EXPECT_NEAR(e.length, expected[j + 1].station - expected[j].station, kSameMainPoint) << at;
            }
            EXPECT_LE(std::hypot(e.startX - expected[j].east, e.startY - expected[j].north), kSameMainPoint)
                << at << " starts " << e.startX - expected[j].east << ", " << e.startY - expected[j].north;
            EXPECT_LE(std::hypot(e.endX - expected[j + 1].east, e.endY - expected[j + 1].north), kSameMainPoint)
                << at << " ends " << e.endX - expected[j + 1].east << ", " << e.endY - expected[j + 1].north;
            EXPECT_NEAR(GonDifference(GonOf(e.endDirection), expected[j + 1].bearing), 0.0, kBearingTolerance) << at;
        }
        reb::DeleteRecords(elements);
    }
};

// Every record of the export as the file gave it: the same number of
// records and each numeric field of the same value.
void ExpectSameRecords(const std::string& exported, const std::string& file, int kind, const std::string& row)
{
    const std::vector<std::string> out = Records(exported), in = Records(file);
    ASSERT_EQ(out.size(), in.size()) << row << "\n" << exported;
    const std::vector<std::pair<size_t, size_t>> fields =
        kind == kKA40 ? std::vector<std::pair<size_t, size_t>>{{5, 10}, {15, 8}, {23, 12}, {35, 9}, {44, 12}, {56, 12}, {68, 12}}
                      : std::vector<std::pair<size_t, size_t>>{{6, 12}, {18, 12}, {30, 10}, {40, 10}, {50, 10}, {60, 10}, {70, 10}};
    const int decimals[2][7] = {{3, 3, 4, 3, 7, 3, 3}, {3, 3, 3, 3, 3, 3, 7}};
    for (size_t j = 0; j < in.size(); ++j)
        for (size_t f = 0; f < fields.size(); ++f) {
            const double want = FieldValue(in[j], fields[f].first, fields[f].second, decimals[kind][f]);
            const double got = FieldValue(out[j], fields[f].first, fields[f].second, decimals[kind][f]);
            EXPECT_EQ(std::llround(got * std::pow(10.0, decimals[kind][f])),
                      std::llround(want * std::pow(10.0, decimals[kind][f])))
                << row << ", record " << j + 1 << ", field " << f + 1 << "\n  file:   " << in[j] << "\n  export: "
                << out[j];
        }
}

// An axis drawn from its file in either mode, its elements then replaced by
// the same ones through CIVALIGN (start point and direction kept by Enter):
// the export gives the file back field for field, also where the floating
// construction drew a lead-in ahead of a leading spiral.
TEST(AxisEdit, ReplacingAnImportedAxisByItsOwnElementsChangesNothing)
{
    const char* const axes[] = {
        "S 0 250 60, A 250 40, S 250 0 60, L 80",   // a spiral from a straight
        "S 250 0 60, L 80, S 0 -300 50",              // a spiral from an arc
        "L 100, S 0 -250 60, A -250 40, S -250 0 60, L 80",
        "A 300 40, S 300 0 50, L 50",
    };
    // CIVALIGN's start point and direction (36 degrees: a bearing of 60 gon,
    // which the file holds exactly); DA50's ten columns hold eastings of
    // seven digits, KA40's twelve those of eight.
    const char* const places[2][2] = {{"1000,2000\n90", "32500000,5600000\n36"},
                                      {"1000,2000\n90", "3445000,5539000\n36"}};
    const auto dir = TestFolder();
    for (const char* elements : axes)
        for (int kind : {kKA40, kDA50})
            for (const char* place : places[kind]) {
                const std::string at =
                    std::string(elements) + (kind == kKA40 ? " KA40 at " : " DA50 at ") + place;
                SCOPED_TRACE(at);
                const char* exportCommand = kind == kKA40 ? "CIV_REB040EXPORT" : "CIV_REB050EXPORT";
                const char* importCommand = kind == kKA40 ? "CIV_REB040IMPORT" : "CIV_REB050IMPORT";
                const auto file = dir / "axis.reb";
                std::filesystem::remove(file);
                std::string script = "CIVALIGN\nAchse\n\n" + std::string(place) + "\n1000\n" + elements + "\n" +
                                     ExportCommand(exportCommand, file, "Achse", "A1");
                const std::pair<const char*, const char*> modes[] = {{"P5", "PI"}, {"F5", "Floating entities"}};
                for (const auto& [name, mode] : modes) {
                    std::filesystem::remove(dir / (std::string(name) + ".reb"));
                    script += std::string(importCommand) + "\n[file " + file.string() +
                              "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 " + name + "\nselect 215 " +
                              mode + "\nclick 1\nCIVALIGN\n" + name + "\nYes\n\n\n" + elements + "\n" +
                              ExportCommand(exportCommand, dir / (std::string(name) + ".reb"), name, "A1");
                }
                const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
                ASSERT_EQ(r.status, 0) << r.out;
                for (const auto& [name, mode] : modes)
                    ExpectSameRecords(ReadFileText(dir / (std::string(name) + ".reb")), ReadFileText(file), kind,
                                      at + ", " + mode);
            }
}

TEST_F(AxisRoundTrip, RandomAxesLieWhereTheFileSaysAndComeBackAsTheFileGaveThem)
{
    const auto folder = TestFolder();
    Random rng(20261216);
    // KA40 at the origin and at an easting of eight digits; DA50's ten
    // columns hold eastings of seven.
    const Place places[2][2] = {{{0.0, 0.0}, {32512345.0, 5612345.0}}, {{0.0, 0.0}, {2512345.0, 5612345.0}}};
    int row = 0, fallbacks = 0, loops = 0, corners = 0;
    for (int i = 0; i < 24; ++i) {
        const CorneredAxis axis = RandomAxis(rng, i);
        const double bearing = rng.Uniform(0.0, 400.0);
        for (const Piece& p : axis.shape.pieces)
            loops += p.r0 == p.r1 && p.r0 != 0.0 && p.length / std::fabs(p.r0) > M_PI;
        for (double c : axis.corner)
            corners += c != 0.0;
        for (int kind : {kKA40, kDA50}) {
            const Place& place = places[kind][i % 2];
            const std::vector<MainPoint> truth = TruePoints(axis, bearing, place);
            const std::string text = kind == kKA40 ? KA40(axis.shape, truth, i % 4) : DA50(axis.shape, truth, i % 4);
            const auto file = WriteFile(folder / (kind == kKA40 ? "in.040" : "in.050"), text);
            std::string what = "axis " + std::to_string(i) + " at " + std::to_string(bearing) + " gon, " +
                               (kind == kKA40 ? "KA40" : "DA50") + (place.east > 0 ? ", national grid" : "") + ":";
            for (size_t k = 0; k < axis.shape.pieces.size(); ++k) {
                const Piece& p = axis.shape.pieces[k];
                what += (axis.corner[k] != 0.0 ? " <" + std::to_string(axis.corner[k]) + ">" : std::string()) + " (" +
                        std::to_string(p.r0) + " " + std::to_string(p.r1) + " " + std::to_string(p.length) + ")";
            }
            const std::vector<MainPoint> expected = IntegrateFile(FileMainPoints(text, kind), axis.shape, kind, what);
            for (int mode : {kPi, kFloating}) {
                const std::string at = what + (mode == kPi ? " PI" : " floating");
                const std::wstring name = L"T" + std::to_wstring(row++);
                vantor::host::clearTranscript();
                Import(axis.shape, kind, file, name, mode);
                int notes = 0;
                EXPECT_EQ(WithoutFallbackNotes(vantor::host::transcript(), notes), L"") << at;
                fallbacks += notes;
                ExpectTheFilesAxis(name, axis.shape, expected, at);

                const auto exported = folder / (kind == kKA40 ? "out.040" : "out.050");
                Export(kind, exported, name);
                ExpectSameRecords(ReadFileText(exported), text, kind, at + ", exported unchanged");
            }
        }
    }
    // The table holds what it is meant to.
    EXPECT_GE(loops, 3);
    EXPECT_GE(corners, 3);
    EXPECT_LT(fallbacks, row);
    EXPECT_TRUE(vantor::win::ui::DialogDriver::Instance().AllAnswered());
}

// The records an import keeps with the alignment are saved with the
// drawing; an axis changed after its import is written from the
// alignment's own geometry: the records the import kept are not its any more. A loop the
// floating construction drew after a corner in fixed pieces goes out as the
// one arc of the file, at its new stations.
TEST_F(AxisRoundTrip, AChangedAxisIsWrittenFromItsGeometryWithASplitArcAsOneRecord)
{
    const CorneredAxis axis{{"LoopAfterACorner", 1000.0, {Line(100), Arc(-100, 349.066), Line(80)}}, {0.0, 25.0, 0.0}};
    for (int kind : {kKA40, kDA50}) {
        const Place place{kind == kKA40 ? 32500000.0 : 2500000.0, 5600000.0};
        const std::vector<MainPoint> truth = TruePoints(axis, 37.5, place);
        const std::string text = kind == kKA40 ? KA40(axis.shape, truth, 0) : DA50(axis.shape, truth, 0);
        const auto file = WriteFile(TestFolder() / "loop.reb", text);
        const std::wstring name = kind == kKA40 ? L"LoopK" : L"LoopD";
        Import(axis.shape, kind, file, name, kFloating);
        // The records go with the drawing, saved and opened again.
        const auto saved = TestFolder() / "loop.dxf";
        ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), saved));
        ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
        const auto exported = TestFolder() / "out.reb";
        Export(kind, exported, name);
        ExpectSameRecords(ReadFileText(exported), text, kind, "unchanged, saved and opened again");

        // Moved on by 10 m of station.
        ASSERT_EQ(ConnectCivil(), 1);
        {
            CComPtr<IAeccAlignment> alignment;
            alignment.Attach(FindAlignment(L"", name.c_str()));
            ASSERT_TRUE(alignment);
            double station = 0.0;
            alignment->get_StartingStation(&station);
            alignment->put_StartingStation(station + 10.0);
        }
        ReleaseCivil();
        Export(kind, exported, name);
        const std::vector<std::string> records = Records(ReadFileText(exported));
        ASSERT_EQ(records.size(), Records(text).size()) << ReadFileText(exported);
        const std::vector<FileMainPoint> out = FileMainPoints(ReadFileText(exported), kind);
        for (size_t j = 0; j + 1 < records.size(); ++j) {
            EXPECT_NEAR(out[j].station, truth[j].station + 10.0, 1e-3) << j;
            EXPECT_LE(std::hypot(out[j].east - truth[j].east, out[j].north - truth[j].north), kPointTolerance) << j;
        }
        EXPECT_NEAR(out[1].radius, -100.0, 1e-3) << records[1];
    }
    EXPECT_TRUE(vantor::win::ui::DialogDriver::Instance().AllAnswered());
}

// A flat spiral (A 900 from a straight to R 75000 in 10.8 m, A² = R·L
// exactly) turns so little that its bearings, given to 1e-7 gon, tell its
// length no finer than a tenth of a millimetre: it keeps the file's length
// and A, is read back whole (no warning of spiral parameters), and the
// axis drawn from the file in either mode gives the file back byte for
// byte; at the origin and at Gauss-Krueger coordinates.
TEST(AxisEdit, AFlatSpiralComesBackAsTheFileGaveIt)
{
    const char* const elements = "L 100, S 0 75000 10.8, A 75000 50, S 75000 0 10.8, L 60";
    const auto dir = TestFolder();
    for (const char* place : {"1000,2000\n90", "3445000,5539000\n36"}) {
        SCOPED_TRACE(place);
        const auto file = dir / "flat.d50";
        std::filesystem::remove(file);
        std::string script = "CIVALIGN\nAchse\n\n" + std::string(place) + "\n1000\n" + elements + "\n" +
                             ExportCommand("CIV_REB050EXPORT", file, "Achse", "A1");
        const std::pair<const char*, const char*> modes[] = {{"P5", "PI"}, {"F5", "Floating entities"}};
        for (const auto& [name, mode] : modes) {
            std::filesystem::remove(dir / (std::string(name) + ".d50"));
            script += "CIV_REB050IMPORT\n[file " + file.string() + "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 " +
                      name + "\nselect 215 " + mode + "\nclick 1\n" +
                      ExportCommand("CIV_REB050EXPORT", dir / (std::string(name) + ".d50"), name, "A1");
        }
        const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_FALSE(vantor::test::has(r.out, "spiral's parameters")) << r.out;
        const std::string given = ReadFileText(file);
        ASSERT_NE(given.find("-900000"), std::string::npos) << given;  // A, written with implied decimals
        for (const auto& [name, mode] : modes)
            EXPECT_EQ(ReadFileText(dir / (std::string(name) + ".d50")), given) << mode << "\n" << r.out;
    }
}

// The same kind of flat spiral as a file gives it (its second record), and
// the axis around it: imported in either mode and exported as DA50 and as
// KA40, the DA50 file comes back byte for byte and no box or warning says
// the spiral's parameters could not be obtained.
TEST(AxisEdit, AFlatSpiralOfAFileComesBackByteForByte)
{
    const std::string given = "50A1       1352318     1452318      0000      0000344589825755410592763335836760\r\n"
                              "50A1       1452318     1463118      0000    900000344581185255411096163335836760\r\n"
                              "50A1       1463118     1513118  75000000      0000344580252055411150533335882597\r\n"
                              "50A1       1513118     1523918  75000000    900000344575932855411402413336307010\r\n"
                              "50A1       1523918     1583918      0000      0000344575000055411456853336352846\r\n";
    const auto dir = TestFolder();
    const auto file = dir / "flat_given.d50";
    std::ofstream(file, std::ios::binary) << given;
    std::string script;
    const std::pair<const char*, const char*> modes[] = {{"P5", "PI"}, {"F5", "Floating entities"}};
    for (const auto& [name, mode] : modes) {
        for (const char* ext : {".d50", ".040"})
            std::filesystem::remove(dir / (std::string(name) + ext));
        script += "CIV_REB050IMPORT\n[file " + file.string() + "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 " +
                  name + "\nselect 215 " + mode + "\nclick 1\n" +
                  ExportCommand("CIV_REB050EXPORT", dir / (std::string(name) + ".d50"), name, "A1") +
                  ExportCommand("CIV_REB040EXPORT", dir / (std::string(name) + ".040"), name, "A1");
    }
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(vantor::test::has(r.out, "spiral's parameters")) << r.out;
    for (const auto& [name, mode] : modes) {
        EXPECT_EQ(ReadFileText(dir / (std::string(name) + ".d50")), given) << mode << "\n" << r.out;
        // Its KA40 record of the spiral's end: A 900 as the file gave it.
        EXPECT_NE(ReadFileText(dir / (std::string(name) + ".040")).find("  900000"), std::string::npos) << mode;
    }
}

}  // namespace
}  // namespace civreb::test

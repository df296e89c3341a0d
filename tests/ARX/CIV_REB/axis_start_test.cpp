// Axes that start with a spiral, an arc or a straight, near the origin and
// at eastings of seven and eight digits, written here as KA40 and DA50,
// imported in both draw modes through the commands and compared with
// clothoids integrated here, independently of the plug-in; exported again,
// every record gives what the file's record gave, and nothing more: the
// lead-in the import draws ahead of a leading spiral is not the user's.

#include <cmath>
#include <string>
#include <vector>

#include "alignment_geometry.h"
#include "axis_import.h"
#include "run_vantor.h"

namespace civreb::test {
namespace {

using vantor::civil::arcSpec;
using vantor::civil::ElementSpec;
using vantor::civil::lineSpec;
using vantor::civil::spiralSpec;

struct Start {
    Shape shape;
    double bearing;  // gon
};

// Right turns positive. The first row is the axis of a reported fault: at
// E 32,500,933.961 its lead-in and spiral were turned by 0.038 mgon and
// its main points moved by up to 1.4 mm.
const Start kStarts[] = {
    {{"SpiralFromAStraight", 1200.0,
      {Spiral(0, 1026.239, 1601.959), Arc(1026.239, 2000), Spiral(1026.239, 0, 1601.959), Line(100)}},
     1.0263499},
    {{"SpiralFromAnArc", 0.0, {Spiral(-800, -300, 250), Arc(-300, 200), Spiral(-300, 0, 150), Line(300)}}, 137.5208},
    {{"SpiralIntoAStraight", 250.0,
      {Spiral(-450, 0, 180), Line(250), Spiral(0, 600, 150), Arc(600, 400), Spiral(600, 0, 150), Line(100)}},
     268.0913},
    {{"Arc", 0.0, {Arc(1500, 1200), Line(200), Spiral(0, -700, 200), Arc(-700, 300), Spiral(-700, 0, 200), Line(150)}},
     351.9377},
    {{"Straight", 500.0,
      {Line(400), Spiral(0, 1026.239, 1601.959), Arc(1026.239, 2000), Spiral(1026.239, 0, 1601.959), Line(100)}},
     1.0263499},
};

// The reported axis's start, near the origin and on two national grids.
const Place kPlaces[] = {{933.961, 1214.205}, {3445933.961, 5541214.205}, {32500933.961, 5601214.205}};

// DA50 gives eastings in ten columns: up to 9,999,999.999.
bool Fits(int kind, const Place& place) { return kind == kKA40 || place.east < 1e7; }

// A record's numbers: their columns, decimals and how far an export may
// round them apart from the file's (a millimetre, 0.1 mgon).
struct Column {
    const char* name;
    size_t from, width;
    int decimals;
    double tolerance;
};
const std::vector<Column> kKA40Columns = {{"station", 5, 10, 3, 1e-3},  {"length", 15, 8, 3, 1e-3},
                                          {"radius", 23, 12, 4, 1e-3},  {"A", 35, 9, 3, 1e-3},
                                          {"bearing", 44, 12, 7, 1e-4}};
const std::vector<Column> kDA50Columns = {{"station", 6, 12, 3, 1e-3}, {"end station", 18, 12, 3, 1e-3},
                                          {"radius", 30, 10, 3, 1e-3}, {"A", 40, 10, 3, 1e-3},
                                          {"bearing", 70, 10, 7, 1e-4}};

// The export against the axis as the file gives it, record by record: the
// same records, each number within the file's rounding, each main point
// within a millimetre.
void ExpectRecords(int kind, const std::string& exported, const std::string& file, const std::string& what)
{
    const std::vector<std::string> got = Records(exported), want = Records(file);
    ASSERT_EQ(got.size(), want.size()) << what << "\n" << exported;
    for (size_t j = 0; j < want.size(); ++j) {
        const std::string at = what + ", record " + std::to_string(j + 1) + "\n  " + got[j] + "\n  " + want[j];
        for (const Column& c : kind == kKA40 ? kKA40Columns : kDA50Columns) {
            double off =
                FieldValue(got[j], c.from, c.width, c.decimals) - FieldValue(want[j], c.from, c.width, c.decimals);
            if (c.decimals == 7)
                off = GonDifference(off, 0.0);
            EXPECT_LE(std::fabs(off), c.tolerance + 1e-9) << at << ": " << c.name;
        }
        const size_t east = kind == kKA40 ? 56 : 50, width = kind == kKA40 ? 12 : 10;
        EXPECT_LE(std::hypot(FieldValue(got[j], east, width, 3) - FieldValue(want[j], east, width, 3),
                             FieldValue(got[j], east + width, width, 3) - FieldValue(want[j], east + width, width, 3)),
                  kPointTolerance + 1e-9)
            << at << ": main point";
    }
}

std::string Written(int kind, const Shape& shape, const std::vector<MainPoint>& points)
{
    return kind == kKA40 ? KA40(shape, points, 0) : DA50(shape, points, 0);
}

class AxisStart : public AxisImport {
protected:
    // The axis starts in the file's bearing as the file gives it, to 1e-7
    // gon, whatever its easting.
    void ExpectStartBearing(const std::wstring& name, double bearing, const std::string& what)
    {
        ASSERT_EQ(ConnectCivil(), 1);
        reb::ElementArray elements;
        readAlignmentGeometry(L"", name.c_str(), nullptr, elements);
        ReleaseCivil();
        ASSERT_FALSE(elements.IsEmpty()) << what;
        const reb::taxel& first = *elements[0];
        const reb::taxel& axis = elements.GetSize() > 1 && first.length < 0.0035 ? *elements[1] : first;
        EXPECT_NEAR(GonDifference(GonOf(axis.startDirection), bearing), 0.0, 1e-7) << what;
        reb::DeleteRecords(elements);
    }
};

TEST_F(AxisStart, MainPointsHoldAtEveryEastingAndExportsGiveTheFilesRecords)
{
    const auto folder = TestFolder();
    int row = 0;
    for (const Start& start : kStarts)
        for (const Place& place : kPlaces)
            for (int kind : {kKA40, kDA50})
                for (int mode : {kPi, kFloating}) {
                    if (!Fits(kind, place))
                        continue;
                    const Shape& shape = start.shape;
                    const std::vector<MainPoint> points = MainPoints(shape, start.bearing, place);
                    const std::string what = std::string(shape.name) + " at E " + std::to_string(place.east) + ", " +
                                             (kind == kKA40 ? "KA40" : "DA50") + ", " +
                                             (mode == kPi ? "PI" : "floating");
                    const std::wstring name = L"S" + std::to_wstring(row++);
                    const auto file = WriteFile(folder / (kind == kKA40 ? "in.040" : "in.050"),
                                                Written(kind, shape, points));
                    vantor::host::clearTranscript();
                    Import(shape, kind, file, name, mode);
                    int fallbacks = 0;
                    EXPECT_EQ(WithoutFallbackNotes(vantor::host::transcript(), fallbacks), L"") << what;
                    ExpectMainPoints(name, shape, points, what);
                    ExpectStartBearing(name, points[0].bearing, what);
                    for (int out : {kKA40, kDA50}) {
                        if (!Fits(out, place))
                            continue;
                        const auto exported = folder / (out == kKA40 ? "out.040" : "out.050");
                        Export(out, exported, name);
                        ExpectRecords(out, ReadFileText(exported), Written(out, shape, points),
                                      what + ", exported as " + (out == kKA40 ? "KA40" : "DA50"));
                    }
                }
    EXPECT_TRUE(vantor::win::ui::DialogDriver::Instance().AllAnswered());
}

// Alignments that start with a short line or arc carrying a spiral: whether
// the export leaves it out as a lead-in.
class LeadInExport : public AxisImport {
protected:
    // An alignment made in the civil layer (no import, so no mark of one).
    void Make(const std::wstring& name, const std::vector<ElementSpec>& elements, const Place& place)
    {
        vantor::civil::NewAlignment spec;
        spec.name = name;
        spec.startingStation = 99.997;
        AcDbObjectId id;
        ASSERT_EQ(vantor::civil::addAlignmentFromElements(acdbHostApplicationServices()->workingDatabase(), spec,
                                                          {place.east, place.north}, 0.4, elements, id),
                  Acad::eOk);
    }
};

TEST_F(LeadInExport, AnAlignmentAsAnEarlierImportLeftItGoesOutWithoutItsLeadInAndSaysSo)
{
    // An earlier import drew the lead-in as it does now, but kept no mark:
    // the shape alone tells it. Its spiral starts at station 100.
    struct Row {
        const char* what;
        std::vector<ElementSpec> elements;
        const wchar_t* named;  // the note, empty when the first element stays
        size_t records;        // KA40 records written
    } rows[] = {
        {"a line before a spiral from a straight",
         {lineSpec(0.003), spiralSpec(0, -300, 80), arcSpec(-300, 60), spiralSpec(-300, 0, 80), lineSpec(50)},
         L"its first line of 0.003 m, ahead of its first spiral, is taken as the lead-in", 5},
        {"an arc before a spiral from its radius",
         {arcSpec(450, 0.003), spiralSpec(450, 0, 180), lineSpec(250)},
         L"its first arc of 0.003 m, ahead of its first spiral, is taken as the lead-in", 3},
        // Not what the import draws: the user's own elements stay.
        {"a line of 4 mm", {lineSpec(0.004), spiralSpec(0, -300, 80), lineSpec(50)}, L"", 4},
        {"an arc the spiral does not continue", {arcSpec(450, 0.003), spiralSpec(0, 450, 180), lineSpec(50)}, L"", 4},
        {"a line before an arc", {lineSpec(0.003), arcSpec(300, 60), lineSpec(50)}, L"", 4},
    };
    const auto folder = TestFolder();
    int n = 0;
    for (const Row& row : rows)
        for (const Place& place : {kPlaces[0], kPlaces[2]}) {
            const std::wstring name = L"Alt" + std::to_wstring(n++);
            const std::string what = std::string(row.what) + " at E " + std::to_string(place.east);
            Make(name, row.elements, place);
            vantor::host::clearTranscript();
            const auto file = folder / "out.040";
            Export(kKA40, file, name);
            const std::vector<std::string> records = Records(ReadFileText(file));
            ASSERT_EQ(records.size(), row.records) << what;
            const std::wstring transcript = vantor::host::transcript();
            if (*row.named) {
                EXPECT_NE(transcript.find(L"Alignment " + name + L": " + row.named), std::wstring::npos)
                    << what << "\n" << std::string(transcript.begin(), transcript.end());
                EXPECT_NEAR(FieldValue(records[0], 5, 10, 3), 100.0, 1e-9) << what;
            } else {
                EXPECT_EQ(transcript, L"") << what;
                EXPECT_NEAR(FieldValue(records[0], 5, 10, 3), 99.997, 1e-9) << what;
            }
        }
}

// A file's axis that itself starts with a straight of 3 mm before a spiral:
// the import marks what it drew, so the export keeps the straight.
TEST_F(LeadInExport, AnImportedAxisStartingWithA3mmStraightKeepsIt)
{
    const Shape shape{"A3mmStraight", 100.0, {Line(0.003), Spiral(0, 300, 80), Arc(300, 60), Spiral(300, 0, 80), Line(50)}};
    const auto folder = TestFolder();
    int n = 0;
    for (const Place& place : kPlaces)
        for (int mode : {kPi, kFloating}) {
            const std::vector<MainPoint> points = MainPoints(shape, 57.31, place);
            const std::string what = std::string("at E ") + std::to_string(place.east) + (mode == kPi ? ", PI" : ", floating");
            const std::wstring name = L"Kurz" + std::to_wstring(n++);
            Import(shape, kKA40, WriteFile(folder / "in.040", KA40(shape, points, 0)), name, mode);
            vantor::host::clearTranscript();
            const auto file = folder / "out.040";
            Export(kKA40, file, name);
            EXPECT_EQ(vantor::host::transcript(), L"") << what;
            ExpectRecords(kKA40, ReadFileText(file), KA40(shape, points, 0), what);
        }
}

// Through the host as users work: imported from a file, saved, opened again
// and exported; the lead-in's mark is kept in the drawing.
TEST(LeadInScript, AnAxisImportedSavedAndOpenedAgainGoesOutAsTheFileGaveIt)
{
    const auto dir = TestFolder();
    const Shape& shape = kStarts[0].shape;
    const std::vector<MainPoint> points = MainPoints(shape, kStarts[0].bearing, kPlaces[2]);
    const auto in = WriteFile(dir / "in.040", KA40(shape, points, 0));
    const auto drawing = dir / "imported.dxf";
    const auto out = dir / "out.040";
    std::filesystem::remove(drawing);
    std::filesystem::remove(out);
    const auto imported = vantor::test::runVantorWithScript(
        "--load CIV_REB --save " + drawing.string(),
        "CIV_REB040IMPORT\n[file " + in.string() +
            "]\n[dialog 200]\nclick 200\nselect 209 *None*\nset 207 Achse\nselect 215 Floating entities\nclick 1\n",
        dir);
    ASSERT_EQ(imported.status, 0) << imported.out;
    const auto exported = vantor::test::runVantorWithScript(
        "--load CIV_REB --open " + drawing.string(),
        "CIV_REB040EXPORT\n[dialog 205]\nset 201 " + out.string() + "\nselect 224 Achse\nclick 1\n", dir);
    ASSERT_EQ(exported.status, 0) << exported.out;
    EXPECT_FALSE(vantor::test::has(exported.out, "lead-in")) << exported.out;
    ExpectRecords(kKA40, ReadFileText(out), KA40(shape, points, 0), "saved and opened again");
}

}  // namespace
}  // namespace civreb::test

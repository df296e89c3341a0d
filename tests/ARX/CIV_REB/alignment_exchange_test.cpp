/*
 * Checks that alignments survive the way out to KA40 and DA50 files and back into the drawing.
 * Most tests build an alignment from element specs, export it, import the file under another name
 * in one of two draw modes, and compare the element records read from both. Others feed the
 * importer files that are cut short, hand-typed or hold several axes, or work the dialogs through
 * a driver whose answers must be queued before the action that asks for them. The last test covers
 * the tangent polygon alone, without a session.
 */
#include <cmath>

#include "alignment_construction.h"
#include "alignment_geometry.h"
#include "reb/axis_geometry.h"
#include "reb/alignment_records.h"
#include "reb_fixture.h"
#include "site_tree.h"
#include "tangent_polygon.h"

namespace civreb::test {
namespace {

using vantor::civil::arcSpec;
using vantor::civil::ElementSpec;
using vantor::civil::lineSpec;
using vantor::civil::spiralSpec;
using vantor::win::ui::DialogDriver;
using vantor::win::ui::DialogUser;

// Values for the mode argument of Import. PI mode draws the alignment from its tangent polygon and
// cannot represent compound spirals; floating mode can.
constexpr int kPiMode = 0;
constexpr int kFloatingMode = 1;

// Lines, arcs, entering, leaving and compound spirals, turning both ways.
const std::vector<ElementSpec> kMixed = {
    lineSpec(100),          spiralSpec(0, -250, 60), arcSpec(-250, 40), spiralSpec(-250, -500, 30),
    arcSpec(-500, 50),      spiralSpec(-500, 0, 40), lineSpec(80),      spiralSpec(0, 300, 50),
    arcSpec(300, 60),       spiralSpec(300, 0, 50),  lineSpec(50)};
// The same without the compound spiral, for the tangent-polygon mode.
const std::vector<ElementSpec> kSimple = {
    lineSpec(100), spiralSpec(0, -250, 60), arcSpec(-250, 40), spiralSpec(-250, 0, 60),
    lineSpec(80),  arcSpec(300, 60),        lineSpec(50)};

// Adds building, reading and comparing of alignments to the session. The argument kind selects the
// format throughout: 0 for KA40, 1 for DA50.
class AlignmentExchange : public RebSession {
protected:
    // Alignments start at station 500 with direction 0.3, so a start value lost on the way shows
    // up and does not pass as zero. The check is EXPECT because gtest's ASSERT cannot be used in a
    // function that returns a value.
    AcDbObjectId AddAlignment(const std::wstring& name, const std::vector<ElementSpec>& elements,
                              AcDbObjectId site = AcDbObjectId(), double x = 1000.0,
                              double y = 2000.0)
    {
        vantor::civil::NewAlignment spec;
        spec.name = name;
        spec.site = site;
        spec.startingStation = 500.0;
        AcDbObjectId id;
        EXPECT_EQ(vantor::civil::addAlignmentFromElements(acdbHostApplicationServices()->workingDatabase(),
                                                          spec, {x, y}, 0.3, elements, id),
                  Acad::eOk);
        return id;
    }

    // The elements of an alignment as the export reads them.
    int Read(const wchar_t* site, const wchar_t* name, reb::ElementArray& elements, double* station = nullptr)
    {
        EXPECT_EQ(ConnectCivil(), 1);
        const int n = readAlignmentGeometry(site, name, station, elements);
        ReleaseCivil();
        return n;
    }

    void Export(int kind, const std::filesystem::path& file, const std::wstring& alignment)
    {
        ExportAlignment(kind, file, alignment);
    }

    void Import(int kind, const std::filesystem::path& file, const std::wstring& name, int mode)
    {
        ImportAlignment(kind, file, name, mode);
    }

    static void ExpectSameElements(const reb::ElementArray& a, const reb::ElementArray& b, double tolerance,
                                   const std::string& what)
    {
        // Must be fatal: the loop indexes both arrays by the size of the first.
        ASSERT_EQ(a.GetSize(), b.GetSize()) << what;
        for (INT_PTR i = 0; i < a.GetSize(); ++i) {
            const reb::taxel& x = *a[i];
            const reb::taxel& y = *b[i];
            const std::string at = what + " element " + std::to_string(i);
            EXPECT_EQ(x.type, y.type) << at;
            EXPECT_NEAR(x.startX, y.startX, tolerance) << at;
            EXPECT_NEAR(x.startY, y.startY, tolerance) << at;
            EXPECT_NEAR(x.endX, y.endX, tolerance) << at;
            EXPECT_NEAR(x.endY, y.endY, tolerance) << at;
            EXPECT_NEAR(x.length, y.length, tolerance) << at;
            EXPECT_NEAR(x.radius, y.radius, tolerance) << at;
            EXPECT_NEAR(x.radius2, y.radius2, tolerance) << at;
            // Directions that differ by a full turn are the same. For 0.001 and 2 * pi - 0.001 the
            // plain difference is about -6.281, while the remainder is 0.002. The angle has its
            // own fixed tolerance, since the one passed in is a length.
            EXPECT_NEAR(std::remainder(x.startDirection - y.startDirection, 2 * M_PI), 0.0, 1e-4) << at;
        }
    }
};

TEST_F(AlignmentExchange, ReaderTurnsEveryElementIntoARecordInStationOrder)
{
    AddAlignment(L"Achse", kMixed);
    reb::ElementArray elements;
    double station = 0.0;
    EXPECT_EQ(Read(L"", L"Achse", elements, &station), 11);
    EXPECT_DOUBLE_EQ(station, 500.0);
    // Types are 0 for a line, 1 for an arc, 2 for a spiral that tightens and 3 for one that
    // flattens. The compound spiral from 250 to 500 flattens, so it is a 3 like the spirals that
    // run out to a straight.
    const int types[] = {0, 2, 1, 3, 1, 3, 0, 2, 1, 3, 0};
    ASSERT_EQ(elements.GetSize(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(elements[i]->type, types[i]) << i;
    // Right turns negative; a compound spiral keeps the smaller radius first.
    EXPECT_NEAR(elements[1]->radius, -250.0, 1e-6);
    // A second radius of 0 marks the straight end of a simple spiral.
    EXPECT_EQ(elements[1]->radius2, 0.0);
    EXPECT_NEAR(elements[3]->radius, -250.0, 1e-6);
    EXPECT_NEAR(elements[3]->radius2, -500.0, 1e-6);
    EXPECT_NEAR(elements[7]->radius, 300.0, 1e-6);
    EXPECT_NEAR(elements[0]->startDirection, 0.3, 1e-9);
    reb::DeleteRecords(elements);
    // Lookup by exact name finds nothing for the lower-case spelling; a site name in this form
    // stands for alignments without a site.
    EXPECT_EQ(Read(L"*None*", L"achse", elements), 0) << "names are compared exactly";
}

TEST_F(AlignmentExchange, ExportedAndReimportedInBothFormatsAndModesMatchTheOriginal)
{
    struct Case {
        const char* what;
        int kind;
        int mode;
        const std::vector<ElementSpec>* elements;
        double x, y;  // the start point
    } cases[] = {
        {"KA40 floating", 0, kFloatingMode, &kMixed, 1000.0, 2000.0},
        {"DA50 floating", 1, kFloatingMode, &kMixed, 1000.0, 2000.0},
        {"KA40 PI", 0, kPiMode, &kSimple, 1000.0, 2000.0},
        {"DA50 PI", 1, kPiMode, &kSimple, 1000.0, 2000.0},
        // Survey coordinates: the columns hold them, the constructions too.
        {"KA40 floating at survey coordinates", 0, kFloatingMode, &kMixed, 2500100.0, 5600200.0},
        {"DA50 floating at survey coordinates", 1, kFloatingMode, &kMixed, 2500100.0, 5600200.0},
        {"KA40 PI at survey coordinates", 0, kPiMode, &kSimple, 2500100.0, 5600200.0},
        {"DA50 PI at survey coordinates", 1, kPiMode, &kSimple, 2500100.0, 5600200.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring original = L"Original" + std::to_wstring(n);
        // The counter moves on here, so the first case uses Original0 and Kopie0 but the file
        // KA401.reb. The names differ in every round because all alignments stay in the one
        // drawing.
        const std::wstring copy = L"Kopie" + std::to_wstring(n++);
        AddAlignment(original, *c.elements, AcDbObjectId(), c.x, c.y);
        const auto file = TestFolder() / (std::string(c.what).substr(0, 4) + std::to_string(n) + ".reb");
        // Without this, a file left from an earlier run could be imported in place of a failed
        // export.
        std::filesystem::remove(file);
        Export(c.kind, file, original);
        Import(c.kind, file, copy, c.mode);
        // A scripted answer left over would mean that a dialog expected on the way never appeared.
        EXPECT_TRUE(DialogDriver::Instance().AllAnswered()) << c.what;
        reb::ElementArray before, after;
        double s0 = 0.0, s1 = 0.0;
        Read(L"", original.c_str(), before, &s0);
        Read(L"", copy.c_str(), after, &s1);
        // The station has to return within a millimetre, while the geometry below is allowed five.
        EXPECT_NEAR(s1, s0, 1e-3) << c.what;
        ExpectSameElements(before, after, 0.005, c.what);
        reb::DeleteRecords(before);
        reb::DeleteRecords(after);
    }
    // The importer may shorten curves that do not fit their tangents. None of these cases should
    // need that, so the word must not appear for any of them.
    EXPECT_EQ(vantor::host::transcript().find(L"shrunk"), std::wstring::npos);
}

// The lead-in drawn before a leading spiral lies ahead of the file's first
// station: the spiral itself starts at that station.
TEST_F(AlignmentExchange, ALeadingSpiralKeepsTheFilesStationInFloatingMode)
{
    AddAlignment(L"Spirale", {spiralSpec(0, -250, 60), arcSpec(-250, 40), lineSpec(50)});
    for (int kind : {0, 1}) {
        const auto file = TestFolder() / ("lead" + std::to_string(kind) + ".reb");
        std::filesystem::remove(file);
        Export(kind, file, L"Spirale");
        const std::wstring copy = L"Kopie" + std::to_wstring(kind);
        Import(kind, file, copy, kFloatingMode);
        reb::ElementArray elements;
        double station = 0.0;
        Read(L"", copy.c_str(), elements, &station);
        // Three elements went out and four come back: the extra one is the lead-in line at the
        // front.
        ASSERT_EQ(elements.GetSize(), 4) << kind;
        EXPECT_EQ(elements[0]->type, reb::kElementLine) << kind;
        EXPECT_EQ(elements[1]->type, reb::kElementSpiralIn) << kind;
        // The alignment itself therefore starts before 500 by the length of the lead-in; a lead-in
        // of 10 would put its start at 490.
        EXPECT_NEAR(station + elements[0]->length, 500.0, 1e-9) << kind;
        reb::DeleteRecords(elements);
    }
}

// An S-curve of two spirals back to back, 335 m long: both draw modes lay
// it out by its bearings and bring its end back within a millimetre.
TEST_F(AlignmentExchange, AnSCurveOfTwoSpiralsEndsWhereItDid)
{
    // The spiral that runs out from -250 meets the one that runs in to 300 with no line between
    // them, so the curvature passes through 0 at a single point.
    const std::vector<ElementSpec> sCurve = {lineSpec(80), spiralSpec(0, -250, 60),
                                             arcSpec(-250, 40), spiralSpec(-250, 0, 60),
                                             spiralSpec(0, 300, 50), arcSpec(300, 25),
                                             spiralSpec(300, 0, 50), lineSpec(20)};
    AddAlignment(L"S", sCurve, AcDbObjectId(), 2500100.0, 5600200.0);
    reb::ElementArray original;
    Read(L"", L"S", original);
    ASSERT_FALSE(original.IsEmpty());
    // Refers to a record inside the original array, which is why that array is freed only after
    // the loop.
    const reb::taxel& end = *original[original.GetSize() - 1];
    int n = 0;
    for (int kind : {0, 1})
        for (int mode : {kPiMode, kFloatingMode}) {
            const auto file = TestFolder() / ("s" + std::to_string(n) + ".reb");
            std::filesystem::remove(file);
            Export(kind, file, L"S");
            const std::wstring copy = L"S" + std::to_wstring(n++);
            Import(kind, file, copy, mode);
            reb::ElementArray back;
            Read(L"", copy.c_str(), back);
            ASSERT_FALSE(back.IsEmpty()) << n;
            const reb::taxel& last = *back[back.GetSize() - 1];
            // Only the end point is compared. An error made in any earlier element carries through
            // to it, so it is the strictest single place to measure.
            EXPECT_LE(std::hypot(last.endX - end.endX, last.endY - end.endY),
                      1e-3)
                << "format " << kind << " mode " << mode;
            reb::DeleteRecords(back);
        }
    reb::DeleteRecords(original);
}

// DA50 has no end record, yet an axis ending in a spiral to a straight is
// written and reads back whole.
TEST_F(AlignmentExchange, AnAxisEndingInASpiralToAStraightGoesOutAsDA50)
{
    AddAlignment(L"Ende", {lineSpec(50), spiralSpec(0, -250, 60), arcSpec(-250, 40),
                           spiralSpec(-250, 0, 60)});
    const auto file = TestFolder() / "ende.050";
    std::filesystem::remove(file);
    Export(1, file, L"Ende");
    // The export has to go through without a message, such as a refusal of this kind of ending.
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
    Import(1, file, L"Kopie", kFloatingMode);
    reb::ElementArray before, after;
    Read(L"", L"Ende", before);
    Read(L"", L"Kopie", after);
    ExpectSameElements(before, after, 0.005, "DA50 ending in a spiral");
    ASSERT_EQ(after.GetSize(), 4);
    EXPECT_EQ(after[3]->type, reb::kElementSpiralOut);
    reb::DeleteRecords(before);
    reb::DeleteRecords(after);
}

// A line cut short by the file's end is a syntax error of its line, and no
// alignment is made.
TEST_F(AlignmentExchange, TruncatedAxisFilesBuildNothing)
{
    // Right-aligns a number in its column. The text must not be longer than the width, because the
    // subtraction is unsigned and would wrap to a huge count.
    auto right = [](const std::string& text, size_t width) {
        return std::string(width - text.size(), ' ') + text;
    };
    // A straight of 100 m eastwards from (1000, 2000), as each writer lays it out.
    const std::string ka40 =
        "04001" + right("0", 10) + right("0", 8) + right("0", 12) + right("0", 9) +
        right("1000000000", 12) + right("1000000", 12) + right("2000000", 12) + "\r\n" + "04001" +
        right("100000", 10) + right("100000", 8) + right("0", 12) + right("0", 9) +
        right("1000000000", 12) + right("1100000", 12) + right("2000000", 12);
    const std::string da50 = "5001  " + right("0", 12) + right("100000", 12) + right("0", 10) +
                             right("0", 10) + right("1000000", 10) + right("2000000", 10) +
                             right("1000000000", 10);
    const struct {
        int kind;
        std::string text;
        const wchar_t* line;
    } cases[] = {{0, ka40, L"2"}, {1, da50, L"1"}};
    for (const auto& c : cases) {
        DialogDriver::Instance().Reset();
        // Dropping four characters leaves a last field that is still a number: 2000000 becomes 200
        // in the KA40 text. Only the missing columns give the cut away, so a reader that merely
        // parsed the digits would accept a wrong coordinate.
        const auto file = WriteFile(TestFolder() / (c.kind == 0 ? "cut.040" : "cut.050"),
                                    c.text.substr(0, c.text.size() - 4));
        const std::wstring name = L"Kurz" + std::to_wstring(c.kind);
        // The answer has to be waiting before the import starts, because the message box opens
        // during that call.
        DialogDriver::Instance().QueueScript("[message ok]\n");
        Import(c.kind, file, name, kPiMode);
        ASSERT_FALSE(DialogDriver::Instance().Messages().empty()) << c.kind;
        EXPECT_EQ(DialogDriver::Instance().Messages().back().text,
                  L"Syntax error in line " + std::wstring(c.line) + L" (file " + file.wstring() + L").")
            << c.kind;
        reb::ElementArray elements;
        // The name must be unknown afterwards, which shows that no partial alignment was left
        // behind.
        EXPECT_EQ(Read(L"", name.c_str(), elements), 0) << c.kind;
        reb::DeleteRecords(elements);
    }
}

// A KA40 axis of a single main point has no element: PI mode says so.
TEST_F(AlignmentExchange, AnAxisOfOneMainPointIsNamedInPiMode)
{
    const auto file = WriteFile(TestFolder() / "one.040",
                                "04001     0.000   0.000      0.0000    0.000   100.00000    1000.000    2000.000\r\n");
    // Earlier output is removed so that the message found can only come from this import.
    vantor::host::clearTranscript();
    Import(0, file, L"Punkt", kPiMode);
    EXPECT_NE(vantor::host::transcript().find(L"Axis 01 has no element (only one main point)"),
              std::wstring::npos)
        << vantor::host::transcript();
}

TEST_F(AlignmentExchange, HandTypedFilesBuildTheAxisTheyDescribe)
{
    const std::pair<const char*, int> files[] = {{"handtyped.040", 0}, {"handtyped.050", 1}};
    for (const auto& [name, kind] : files) {
        const std::wstring alignment = kind == 0 ? L"A40" : L"A50";
        Import(kind, std::filesystem::path(VANTOR_TEST_DIR) / name, alignment, kFloatingMode);
        reb::ElementArray elements;
        EXPECT_EQ(Read(L"", alignment.c_str(), elements), 3) << name;
        ASSERT_EQ(elements.GetSize(), 3) << name;
        EXPECT_EQ(elements[0]->type, 0);
        EXPECT_NEAR(elements[0]->length, 100.0, 1e-3);
        EXPECT_EQ(elements[1]->type, 1);
        // The sign is turned over on reading: the records count left turns as positive, the files
        // as negative.
        EXPECT_NEAR(elements[1]->radius, 200.0, 1e-3) << "a negative file radius turns left";
        EXPECT_NEAR(elements[2]->endX, 1300.0, 2e-3) << name;
        EXPECT_NEAR(elements[2]->endY, 2250.0, 2e-3) << name;
        reb::DeleteRecords(elements);
    }
}

TEST_F(AlignmentExchange, CompoundSpiralsInPiModeFallBackToFloatingEntitiesOnce)
{
    AddAlignment(L"Original", kMixed);
    const auto file = TestFolder() / "mixed.040";
    std::filesystem::remove(file);
    Export(0, file, L"Original");
    ASSERT_TRUE(std::filesystem::exists(file)) << "an empty code is written as two blanks";
    // The mixed axis has one compound spiral, which PI mode cannot draw. The importer warns and
    // goes on in floating mode instead of giving up, so all 11 elements must still arrive.
    Import(0, file, L"Kopie", kPiMode);
    int warnings = 0;
    for (const auto& m : DialogDriver::Instance().Messages())
        warnings += m.text == L"Can't draw PI with compound spirals. Floating entities will be used instead.";
    // The loop adds up comparisons, so this counts the messages with exactly that text; a repeated
    // warning would fail here.
    EXPECT_EQ(warnings, 1);
    reb::ElementArray elements;
    EXPECT_EQ(Read(L"", L"Kopie", elements), 11);
    reb::DeleteRecords(elements);
}

TEST_F(AlignmentExchange, SeveralAxesGetUniqueNames)
{
    // Three axes of one code read as one; three codes give three axes.
    const auto file = TestFolder() / "three.040";
    reb::AxisArray axes;
    for (const wchar_t* code : {L"K1", L"K2", L"K3"}) {
        auto* axis = new reb::thalign;
        axis->code = code;
        auto* line = new reb::taxel;
        line->startX = 0;
        // The size is taken before the axis is added, so the three lines lie at y = 0, 10 and 20.
        line->startY = axes.GetSize() * 10.0;
        line->length = 50;
        // Only the start, the length and the default direction are known so far; the end has to be
        // worked out before the record is written.
        reb::ComputeElementEnd(*line);
        axis->elements.Add(line);
        axes.Add(axis);
    }
    ASSERT_GT(reb::WriteKA40(file.wstring().c_str(), &axes, 0), 0);
    reb::DeleteAxes(axes);
    // Occupies the name K2 beforehand. The imported axis of that code must then become K2-(1),
    // while K3 is free and keeps its name.
    AddStraightAlignment(L"K2", 10.0);
    DialogDriver::Instance().QueueDialog(200, [&](DialogUser& user) {
        // Queued before the click, since the click opens the file dialog and needs its answer at
        // once.
        DialogDriver::Instance().QueueFile(file.wstring());
        user.Click(200);
        EXPECT_FALSE(user.Enabled(207)) << "several axes: the name comes from the codes";
        user.Select(209, L"*None*");
        // Two of the three axes are picked; K1 stays unselected and must not show up among the
        // alignments.
        user.Select(224, L"K2");
        user.Select(224, L"K3");
        user.Select(215, L"Floating entities");
        user.Ok();
    });
    kelua_civ_reb040import();
    ASSERT_EQ(ConnectCivil(), 1);
    SiteArray sites;
    CollectSiteTree(sites);
    std::vector<std::wstring> names;
    // The names are copied out because freeing the tree below also frees the records that hold
    // them. Index 0 is the siteless group, the target chosen in the dialog.
    for (INT_PTR i = 0; i < sites[0]->alignments.GetSize(); ++i)
        names.push_back(std::wstring(sites[0]->alignments[i]->name));
    FreeSiteTree(sites);
    ReleaseCivil();
    EXPECT_EQ(names, (std::vector<std::wstring>{L"K2", L"K2-(1)", L"K3"}));
}

// The code is typed as a user types it, a character at a time: the file
// holds the code typed (in upper case), or the code field refuses it by name
// where the record's code columns cannot hold it, and the dialog stays open.
TEST_F(AlignmentExchange, ExportWritesTheTypedCodeOrRefusesItByName)
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId nord, sued;
    ASSERT_EQ(vantor::civil::addSite(db, L"Nord", nord), Acad::eOk);
    ASSERT_EQ(vantor::civil::addSite(db, L"Sued", sued), Acad::eOk);
    AddAlignment(L"Achse N", {lineSpec(100)}, nord);
    // The two alignments differ in length, so the 200 read back at the end proves that the
    // selected one was written and not the first in the drawing.
    AddAlignment(L"Achse S", {lineSpec(200)}, sued);
    struct Case {
        int kind;
        const wchar_t* typed;
        const wchar_t* written;  // nullptr: refused
    };
    // KA40 has room for two characters, so AB12 and abc are refused there. DA50 takes both and
    // writes abc as ABC.
    const Case cases[] = {{0, L"A", L"A"},     {0, L"AB", L"AB"},    {0, L"AB12", nullptr}, {0, L"abc", nullptr},
                          {1, L"A", L"A"},     {1, L"AB", L"AB"},    {1, L"AB12", L"AB12"}, {1, L"abc", L"ABC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.typed);
        DialogDriver::Instance().Reset();
        const auto file = TestFolder() / (c.kind == 0 ? "code.040" : "code.050");
        std::filesystem::remove(file);
        bool refused = false;
        // The code dialog opens on top of the export dialog. Its handler is queued inside the
        // outer one, just before the click that opens it, and has finished when that click
        // returns; only then is refused known and the outer dialog cancelled or confirmed.
        DialogDriver::Instance().QueueDialog(205, [&](DialogUser& user) {
            user.Set(201, file.wstring());
            user.Select(224, L"Achse S");
            DialogDriver::Instance().QueueDialog(236, [&](DialogUser& code) {
                code.Set(213, L"");
                code.Type(c.typed);
                // The field still shows the text as typed; the change to upper case is seen only
                // in the file.
                EXPECT_EQ(code.Text(213), c.typed);
                code.Ok();
                // A refused code keeps the dialog open after OK, so being open is the sign of
                // refusal. It then has to be cancelled by hand.
                refused = code.IsOpen();
                if (refused)
                    code.Cancel();
            });
            user.Click(220);
            if (refused)
                user.Cancel();
            else
                user.Ok();
        });
        c.kind == 0 ? kelua_civ_reb040export() : kelua_civ_reb050export();
        EXPECT_EQ(refused, c.written == nullptr);
        if (!c.written) {
            ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
            EXPECT_EQ(DialogDriver::Instance().Messages()[0].text,
                      std::wstring(L"Kennzahl \"") + c.typed + L"\": the KA40 record holds at most 2 characters.");
            // A refusal followed by Cancel must leave no file, not even an empty one.
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        auto* axes = new reb::AxisArray;
        EXPECT_GT(c.kind == 0 ? reb::ReadKA40(file.wstring().c_str(), *axes)
                              : reb::ReadDA50Elements(file.wstring().c_str(), *axes),
                  0);
        ASSERT_EQ(axes->GetSize(), 1);
        EXPECT_EQ((*axes)[0]->code, c.written);
        EXPECT_NEAR((*axes)[0]->elements[0]->length, 200.0, 1e-3);
        // Frees the axes held in the array; the array itself was allocated separately and is
        // deleted after it.
        reb::DeleteAxes(*axes);
        delete axes;
    }
    DialogDriver::Instance().Reset();
}

TEST(TangentPolygon, IntersectionsAndPolygonsOfSimpleAxes)
{
    // Each line is given as x, y and direction. The eastward line through the origin and the
    // northward one through (10, -5) meet at (10, 0).
    const double east[3] = {0, 0, 0}, north[3] = {10, -5, M_PI / 2}, parallel[3] = {0, 1, 0};
    double p[3];
    EXPECT_EQ(IntersectLines(east, north, p), 1);
    EXPECT_NEAR(p[0], 10.0, 1e-9);
    EXPECT_NEAR(p[1], 0.0, 1e-9);
    EXPECT_EQ(IntersectLines(east, parallel, p), -1);
    // Parallel lines are marked in the third value as well as in the return value. Identical
    // lines, tested next, count as meeting.
    EXPECT_EQ(p[2], -1.0);
    EXPECT_EQ(IntersectLines(east, east, p), 1);

    reb::ElementArray elements;
    // Appends a record owned by the array and returns a pointer to it, so the next element can
    // start where this one ends.
    auto add = [&](int type, double x, double y, double direction, double radius, double length) {
        auto* e = new reb::taxel;
        e->type = type;
        e->startX = x;
        e->startY = y;
        e->startDirection = direction;
        e->radius = radius;
        e->length = length;
        reb::ComputeElementEnd(*e);
        elements.Add(e);
        return e;
    };
    reb::VertexArray polygon;
    EXPECT_EQ(BuildTangentPolygon(elements, polygon), 0);
    const reb::taxel* line = add(0, 0, 0, 0, 0, 100);
    // A quarter circle to the left: it runs from (100, 0) to (200, 100) and ends heading north, so
    // its tangents cross at (200, 0).
    const reb::taxel* arc = add(1, line->endX, line->endY, 0, 100, M_PI * 100 / 2);
    add(0, arc->endX, arc->endY, arc->endDirection, 0, 50);
    ASSERT_EQ(BuildTangentPolygon(elements, polygon), 3);
    EXPECT_NEAR(polygon[1]->station, 200.0, 1e-6);
    EXPECT_NEAR(polygon[1]->elevation, 0.0, 1e-6);
    EXPECT_EQ(polygon[1]->arcRadius, 100.0);
    // The arc's tangent is 100 long on a side of 200, hence one half. For these polygons station
    // holds x and elevation holds y.
    EXPECT_NEAR(polygon[1]->tangentInFraction, 0.5, 1e-9);
    EXPECT_NEAR(polygon[2]->elevation, 150.0, 1e-6);

    // A half circle has parallel tangents: the axis is refused, not drawn
    // through the origin.
    reb::DeleteRecords(elements);
    // The old pointer became invalid with the records just deleted, so it is set anew before the
    // arc uses it. The arc turns by pi and ends at (100, 200) heading west, parallel to its start.
    line = add(0, 0, 0, 0, 0, 100);
    add(1, line->endX, line->endY, 0, 100, M_PI * 100);
    // Clears earlier messages, so the single one counted below belongs to this refusal.
    DialogDriver::Instance().Reset();
    EXPECT_EQ(BuildTangentPolygon(elements, polygon), -1);
    ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
    reb::DeleteRecords(elements);
    reb::DeleteRecords(polygon);
    DialogDriver::Instance().Reset();
}

}  // namespace
}  // namespace civreb::test

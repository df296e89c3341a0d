// The prism pipeline, labels and zero line in a drawing.

#include <cmath>
#include <cstdio>
#include <sstream>
#include <tuple>
#include <vector>

#include "acad/acdb.h"
#include "acad/dbline.h"
#include "acad/dbtext.h"
#include "acad/dbsymtb.h"
#include "dxf_filing.h"
#include "prism_geometry.h"
#include "prism_labels.h"
#include "prism_report.h"
#include "prism_surface_volumes.h"
#include "prism_surfaces.h"
#include "prism_zero_line.h"
#include "reb_fixture.h"
#include "site_tree.h"
#include "surface_builder.h"
#include "surface_readers.h"

namespace civreb::test {
namespace {

using vantor::win::ui::DialogDriver;

// A square pyramid: base 20 x 20 at z 0, apex 6 high.
void AddPyramid(reb::RebSurfaceData& data)
{
    // The four base corners run counter-clockwise around the centre (1000, 2000) and index 4 is
    // the apex. The solid over z 0 holds 20 * 20 * 6 / 3 = 800, from which the cut and fill
    // figures below follow.
    const double xyz[5][3] = {{990, 1990, 0}, {1010, 1990, 0}, {1010, 2010, 0}, {990, 2010, 0}, {1000, 2000, 6}};
    for (const auto& p : xyz) {
        auto* point = new reb::tpoint;
        point->x = p[0];
        point->y = p[1];
        point->z = p[2];
        // The name is taken before the point is added, so size + 1 gives the names 1 to 5, one
        // above the point's index.
        point->name.Format(L"%d", static_cast<int>(data.points.GetSize()) + 1);
        data.points.Add(point);
    }
    // Each triangle joins one base side to the apex. The modulo closes the ring, so i = 3 gives
    // the points 3, 0, 4. The base itself gets no triangles, as this is a terrain surface and not
    // a closed body.
    for (int i = 0; i < 4; ++i) {
        auto* t = new reb::ttriangle;
        t->point1 = i;
        t->point2 = (i + 1) % 4;
        t->point3 = 4;
        t->code = L"0";
        t->number = i + 1;
        data.triangles.Add(t);
    }
}

// Returns the model space entities of type T in the iterator's order, still open for read. The
// caller has to close each of them, or later code cannot open them for writing to erase or change
// them.
template <class T>
std::vector<T*> ModelSpaceEntities()
{
    std::vector<T*> found;
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return found;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        // A match stays open and passes to the caller, while an entity of another type is closed
        // here because nobody else will hold its pointer.
        if (T* typed = T::cast(entity))
            found.push_back(typed);
        else
            entity->close();
    }
    delete it;
    space->close();
    return found;
}

// For tests that need just the number. Closing the entities here also lets a following run erase
// or replace them.
template <class T>
size_t CountAndClose()
{
    auto entities = ModelSpaceEntities<T>();
    for (T* e : entities)
        e->close();
    return entities.size();
}

class PrismDrawing : public RebSession {
protected:
    void SetUp() override
    {
        // The base session comes up first because ConnectCivil works inside it. A failed
        // connection is a fatal failure in SetUp, so googletest skips the test body.
        RebSession::SetUp();
        ASSERT_EQ(ConnectCivil(), 1);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the connection is released while the session still exists.
        ReleaseCivil();
        RebSession::TearDown();
    }
    // Lists the surfaces in the order CollectSurfaces reports them. The tests compare whole lists,
    // so a leftover, a missing and a renamed surface all show up.
    std::vector<std::wstring> SurfaceNames()
    {
        SurfaceArray surfaces;
        CollectSurfaces(surfaces);
        std::vector<std::wstring> names;
        // The names are copied into wstrings before the records that hold them are deleted.
        for (INT_PTR i = 0; i < surfaces.GetSize(); ++i)
            names.push_back(static_cast<const wchar_t*>(surfaces[i]->name));
        reb::DeleteRecords(surfaces);
        return names;
    }
};

// Runs the pipeline beside a user's surface. After each case the drawing must hold that surface
// and nothing else, and at the end its four triangles must still be there.
TEST_F(PrismDrawing, PipelineCutAndFillOfAPyramidAgainstPlanesAndItself)
{
    // A user's surface with the name the pipeline would like to use.
    reb::RebSurfaceData user;
    AddPyramid(user);
    const CString base = CString(TestFolder().c_str()) + L"/user";
    CreateSurfaceFromFile(L"AA", L"Standard", L"0", base, &user, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(SurfaceNames(), std::vector<std::wstring>{L"AA"});

    // Pyramid volume above half its height: a²h/6 with a = 10, h = 6.
    struct Case {
        const char* what;
        // A side flagged true gets the pyramid's points. A side without points is a plane at its
        // elevation, and for a side with points the elevation acts as a height offset.
        bool baseSurface, comparisonSurface;
        double baseElevation, comparisonElevation;
        // At height 3 the pyramid is 10 wide, so 10 * 10 * 3 / 3 = 100 lies above the plane. The
        // plane's block is 400 * 3 = 1200 against the pyramid's 800, so the other part is 1200 -
        // 800 + 100 = 500. Raising the comparison by 0.5 over 400 of ground gives 200 of fill.
        double cut, fill;
    };
    const Case cases[] = {
        {"surface over a plane at half height", true, false, 0.0, 3.0, 100.0, 500.0},
        {"plane at half height over the surface", false, true, 3.0, 0.0, 500.0, 100.0},
        {"surface against itself raised by dZ 0.5", true, true, 0.0, 0.5, 0.0, 200.0},
        {"exact copy of the raised other side", false, true, kKeepElevations, 0.5, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrismSurfaceJob job;
        job.baseHorizon = job.comparisonHorizon = L"0";
        if (c.baseSurface)
            AddPyramid(job.baseData);
        if (c.comparisonSurface)
            AddPyramid(job.comparisonData);
        job.baseElevation = c.baseElevation;
        job.comparisonElevation = c.comparisonElevation;
        // A start value that no case expects, so a run that leaves a result unwritten fails, also
        // where the expected volume is 0.
        job.cutVolume = job.fillVolume = 99.0;
        EXPECT_TRUE(RunPrismSurfaces(job));
        // The tolerance is 6e-7, scaled to the 600 that cut and fill add up to in the first two
        // cases.
        EXPECT_NEAR(job.cutVolume, c.cut, 1e-9 * 600);
        EXPECT_NEAR(job.fillVolume, c.fill, 1e-9 * 600);
        // The run empties the point data of both sides, which is why the job needs no
        // ClearSurfaceData here.
        EXPECT_EQ(job.baseData.points.GetSize() + job.comparisonData.points.GetSize(), 0);
        EXPECT_EQ(SurfaceNames(), std::vector<std::wstring>{L"AA"}) << "no temporary surface left";
    }
    reb::RebSurfaceData again;
    EXPECT_EQ(GetSurfaceTriangles(L"AA", &again, nullptr), 4) << "the user's surface is untouched";
    ClearSurfaceData(again);
    ClearSurfaceData(user);
}

// With no points on either side there is nothing to build: the run reports false, and it must
// still overwrite the caller's old volumes with zero.
TEST_F(PrismDrawing, WithoutPointsNoVolumeSurfaceAndTheResultsStartAtZero)
{
    PrismSurfaceJob job;
    job.cutVolume = job.fillVolume = 42.0;
    EXPECT_FALSE(RunPrismSurfaces(job));
    EXPECT_EQ(job.cutVolume, 0.0);
    EXPECT_EQ(job.fillVolume, 0.0);
    EXPECT_TRUE(SurfaceNames().empty());
}

// The zero line of a real volume surface, saved for the outside reader: the
// pyramid against the plane at half its height meets it on the square of half
// size, one line per triangle (checked again as ezdxf reads the file).
TEST_F(PrismDrawing, ZeroLineOfAVolumeSurfaceSavedForTheOutsideReader)
{
    PrismSurfaceJob job;
    job.baseHorizon = job.comparisonHorizon = L"0";
    AddPyramid(job.baseData);
    // The comparison side has no points, so it is the plane at 3. The pyramid's half width there
    // is 10 * (1 - 3 / 6) = 5.
    job.comparisonElevation = 3.0;
    job.zeroLineLayer = L"Nulllinie";
    job.drawZeroLine = 1;
    ASSERT_TRUE(RunPrismSurfaces(job));
    auto lines = ModelSpaceEntities<AcDbLine>();
    EXPECT_EQ(lines.size(), 4u);
    for (AcDbLine* line : lines) {
        EXPECT_EQ(std::wstring(line->layer()), L"Nulllinie");
        // The larger of the two axis distances from the centre is 5 exactly on the outline of the
        // square, so this accepts its corners and sides alike without relying on the order or
        // direction of the lines.
        for (const AcGePoint3d& p : {line->startPoint(), line->endPoint()})
            EXPECT_NEAR(std::max(std::fabs(p.x - 1000), std::fabs(p.y - 2000)), 5.0, 1e-9);
        line->close();
    }
    EXPECT_TRUE(SurfaceNames().empty()) << "the run removes its three surfaces";
    // When a target is given, the drawing goes there for the outside reader. Otherwise it goes to
    // the test's own output folder, so the export itself is exercised either way.
    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("prism_zero_line.dxf");
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    ASSERT_EQ(db->dxfOut(vantor::test::wide(path).c_str()), Acad::eOk);
}

// Covers the label cycle: find the next free number, name points and triangles, draw, then erase
// by surface name. The two labels of the surface "other" have to raise the start number and
// outlive the erasing.
TEST_F(PrismDrawing, LabelsNumberOnAboveOthersAndARerunErasesOnlyItsOwn)
{
    // The application names must be registered in the drawing before labels can carry extended
    // data under them.
    RegisterLabelApps(true, true, true);
    // One label under the point application and one under the triangle application, both with 57.
    // The two numberings are looked up separately, and each must go on at 58.
    CreateLabelAt(0, 0, 0, 0, 1, L"57", L"0", L"other", kPointNameApp, L"57");
    CreateLabelAt(0, 0, 0, 0, 1, L"57", L"0", L"other", kTriangleNameApp, L"57");
    EXPECT_EQ(NextLabelNumber(kPointNameApp), 58);
    EXPECT_EQ(NextLabelNumber(kTriangleNameApp), 58);

    reb::RebSurfaceData data;
    AddPyramid(data);
    for (INT_PTR i = 0; i < data.points.GetSize(); ++i)
        data.points[i]->name.Empty();  // all generated
    // An elevation of 0 makes the pyramid's own base the reference level for the prisms.
    ComputeTrianglePrisms(data, L"0", 0.0);
    PrismNaming naming;
    naming.nextPoint = NextLabelNumber(kPointNameApp);
    naming.nextTriangle = NextLabelNumber(kTriangleNameApp);
    NamePoints(naming, data);
    NumberTriangles(naming, data);
    // Numbering runs in array order from 58: the five points get 58 to 62 and the four triangles
    // 58 to 61, so the triangle at index 3 has 61.
    EXPECT_EQ(data.points[0]->name, CString(L"58"));
    EXPECT_EQ(data.triangles[3]->code, CString(L"61"));
    EdgeList edges;
    // Four triangles have 12 sides, but the four that rise to the apex belong to two triangles
    // each. The list holds them once, which leaves 4 + 4 = 8.
    BuildEdgeList(data, edges);

    LabelSettings on;
    // The switches stand for points, triangles and sides in this order. The height text "0" for
    // the sides is there to test the fallback height.
    on.on[0] = on.on[1] = on.on[2] = 1;
    on.height[2] = L"0";
    LabelSettings off;
    LabelledHorizon upper{true, L"Gelände", &data, &edges, &on};
    // A plane has no triangle data and no edges, so its pointers are null and its switches stay
    // off. It must add no labels to the count below.
    LabelledHorizon lower{false, L"", nullptr, nullptr, &off};
    DrawPrismLabels(upper, lower);
    // 5 points, 4 triangles, 8 sides (shared sides once), and the two others.
    auto texts = ModelSpaceEntities<AcDbText>();
    EXPECT_EQ(texts.size(), 5u + 4u + 8u + 2u);
    int sides = 0;
    int raised = 0;
    for (AcDbText* text : texts) {
        // A centred text is placed by its alignment point, at the label's height.
        EXPECT_EQ(text->alignmentPoint(), text->position());
        // Ten of the 19 texts lie at z 0: the four base corners, the four base sides and the two
        // foreign labels. The remaining nine are raised.
        raised += text->alignmentPoint().z > 0.0 ? 1 : 0;
        resbuf* xdata = text->xData(kSurfaceNameApp);
        ASSERT_NE(xdata, nullptr);
        // The first node of the list names the application, so the surface name is in the node
        // after it. A side label is recognised by having neither point nor triangle data.
        if (std::wstring(xdata->rbnext->resval.rstring) == L"Gelände" && !text->xData(kPointNameApp) &&
            !text->xData(kTriangleNameApp)) {
            ++sides;
            EXPECT_EQ(text->height(), 1.0) << "height text \"0\" draws 1.0";
        }
        acutRelRb(xdata);
        text->close();
    }
    EXPECT_EQ(sides, 8);
    EXPECT_EQ(raised, 1 + 4 + 4) << "the apex, the triangles and the sides up to it";
    // Drawing also writes the height it used back into the settings, so the caller sees "1.0" in
    // place of "0".
    EXPECT_EQ(on.height[2], CString(L"1.0"));

    EraseSurfaceLabels(L"Gelände");
    EXPECT_EQ(CountAndClose<AcDbText>(), 2u) << "the labels of another surface stay";
    ClearSurfaceData(data);
}

// A point without a name is labelled by its number, here 12, which another point already bears as
// its name. Two points would then read the same, so the check switches the naming to numbers and
// tells the user with message 224.
TEST_F(PrismDrawing, UnnamedPointWithAnotherPointsNameSwitchesToNumbers)
{
    reb::RebSurfaceData data;
    AddPyramid(data);
    data.points[0]->name = L"12";
    data.points[1]->name.Empty();
    data.points[1]->number = 12;
    PrismNaming naming;
    EXPECT_TRUE(CheckPointNames(naming, data));
    EXPECT_TRUE(naming.byNumbers);
    ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].text, std::wstring(GetMessageText(224)));
    // The clash is still in the data, but the switch has been made: the return value tells whether
    // this call changed the mode, and byNumbers stays set.
    EXPECT_FALSE(CheckPointNames(naming, data)) << "never back to names";
    ClearSurfaceData(data);
}


// ---- the surface command's report, typed by hand ---------------------------

std::string B(int n) { return std::string(static_cast<size_t>(n), ' '); }

std::string Narrow(const CString& text)
{
    // Keeps one byte per character, which is enough because the expected report texts are plain
    // ASCII.
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Triangle 1 over points 1 (0,0,10), 2 (4,0,10), 3 (0,3,10) of surface T.
void AddFlatTriangle(reb::RebSurfaceData& data)
{
    // A 3-4-5 right triangle with area 6, so the side lengths and areas in the expected report are
    // exact to three decimals.
    const double xyz[3][3] = {{0, 0, 10}, {4, 0, 10}, {0, 3, 10}};
    for (const auto& p : xyz) {
        auto* point = new reb::tpoint;
        point->x = p[0];
        point->y = p[1];
        point->z = p[2];
        point->name.Format(L"%d", static_cast<int>(data.points.GetSize()) + 1);
        data.points.Add(point);
    }
    auto* t = new reb::ttriangle;
    t->point1 = 0;
    t->point2 = 1;
    t->point3 = 2;
    t->code = L"1";
    data.triangles.Add(t);
    // The reference elevation equals the height of the points, so the prism under the triangle has
    // volume 0. The report must be given the same reference elevation.
    ComputeTrianglePrisms(data, L"1", 10.0);
}

const std::string kCrLf = "\r\n";
const std::string kHead =
    "VERWENDEN SIE BITTE EINE FESTBREITENSCHRIFT (z.B. Courier New, Lucida Console), UM DIESEN "
    "BERICHT RICHTIG ZU SEHEN\r\n\r\n";
const std::string kTable =
    "POSITION           HORIZONT(OBEN)            HORIZONT(UNTEN)   GRUNDFLAECHE   GRUNDFLAECHE"
    "       FLAECHEN    OBERFLAECHE          MASSE          DAMM      EINSCHNITT\r\n" +
    B(22) + "KZ     DZ/Z               KZ      DZ/Z           OBEN          UNTEN      DIFFERENZ\r\n\r\n";

// The section for surface T: points, triangles with their total, then side lengths under a heading
// per triangle. It is spelled out with counted blanks so that a shifted column fails the
// comparison.
std::string SectionOfT()
{
    // The surface name fills a column 16 wide. The triangle row then runs 7 for the number, 3 * 10
    // for the points and 13 for the mean height, 66 in all, and "GESAMT " after 59 blanks ends at
    // the same column, so the totals stand under their figures.
    const std::string t = "T" + B(15);
    return "MASSEN UND OBERFLAECHEN AUS PRISMEN" + B(9) + "* REB-VB 22.013 *\r\n\r\n" +
           "HORIZONT            PUNKT              Y              X              Z\r\n" +
           t + B(8) + "1 " + B(9) + "0.000 " + B(9) + "0.000 " + B(8) + "10.000 " + kCrLf +
           t + B(8) + "2 " + B(9) + "4.000 " + B(9) + "0.000 " + B(8) + "10.000 " + kCrLf +
           t + B(8) + "3 " + B(9) + "0.000 " + B(9) + "3.000 " + B(8) + "10.000 " + kCrLf + kCrLf +
           "HORIZONT            NR     PUNKT1    PUNKT2    PUNKT3 MITTL.HOEHE   GRUNDFLAECHE    "
           "DECKFLAECHE        VOLUMEN\r\n" +
           t + B(5) + "1 " + B(9) + "1" + B(9) + "2" + B(9) + "3" + B(6) + "10.000 " + B(9) + "6.000 " +
           B(9) + "6.000 " + B(9) + "0.000 " + kCrLf +
           B(59) + "GESAMT " + B(9) + "6.000 " + B(9) + "6.000 " + B(9) + "0.000 " + kCrLf + kCrLf +
           "HORIZONT            PUNKT1    PUNKT2 DREIECKSSEITENLAENGE\r\n" +
           "Dreieck 1\r\n" +
           t + B(9) + "1" + B(9) + "2" + B(7) + "4.000 " + kCrLf +
           t + B(9) + "2" + B(9) + "3" + B(7) + "5.000 " + kCrLf +
           t + B(9) + "3" + B(9) + "1" + B(7) + "3.000 " + kCrLf;
}

// Compares the whole text for three pairings of surface and plane. The volumes are handed in,
// while the mass is worked out by the report from the triangles.
TEST_F(PrismDrawing, SurfaceReportsByteForByte)
{
    reb::RebSurfaceData t, empty;
    AddFlatTriangle(t);
    struct Case {
        const char* what;
        bool upperSurface, lowerSurface;
        double upperValue, lowerValue;
        bool built;
        double cut, fill;
        // The triangle at 10 over a plane at 8 gives 6 * 2 = 12, and a plane at 12 over it gives
        // 12 again. In the third case T is raised by 0.5 over the reference elevation, 6 * 0.5 =
        // 3, and the surface without triangles takes nothing away.
        double mass;
        // A plane or an empty surface adds just a line break in place of its section. In the
        // result row a surface's offset of 0 stays blank, as do cut and fill when no volume
        // surface was built. Fill is printed before cut.
        std::string sections, result;
    };
    const Case cases[] = {
        {"surface over a plane", true, false, 0.0, 8.0, true, 12.0, 0.0, 12.0,
         SectionOfT() + kCrLf + kCrLf,
         B(9) + B(14) + "T " + B(10) + B(16) + B(4) + "8.000 " + B(9) + "6.000 " + B(30) + B(9) +
             "6.000 " + B(8) + "12.000 " + B(9) + "0.000 " + B(8) + "12.000 " + kCrLf},
        {"plane over a surface", false, true, 12.0, 0.0, true, 0.0, 12.0, 12.0,
         kCrLf + SectionOfT() + kCrLf,
         B(9) + B(16) + B(3) + "12.000 " + B(14) + "T " + B(10) + B(15) + B(9) + "6.000 " + B(15) +
             B(9) + "6.000 " + B(8) + "12.000 " + B(8) + "12.000 " + B(9) + "0.000 " + kCrLf},
        {"two surfaces, the lower without triangles, no volume surface", true, true, 0.5, 0.0, false,
         0.0, 0.0, 3.0, SectionOfT() + kCrLf + kCrLf,
         B(9) + B(14) + "T " + B(4) + "0.500 " + B(14) + "U " + B(10) + B(9) + "6.000 " + B(9) +
             "0.000 " + B(9) + "6.000 " + B(15) + B(9) + "3.000 " + B(30) + kCrLf + B(9) +
             "Surface difference is bigger than 0.0, the calculation is not valid." + kCrLf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfaceReport report;
        report.upper = {c.upperSurface, c.upperSurface ? L"T" : L"", c.upperSurface ? &t : nullptr,
                        c.upperValue};
        // The surface is called T where it stands alone. Beside an upper surface the lower one is
        // U and points to data without triangles, which differs from the null pointer that marks a
        // plane.
        report.lower = {c.lowerSurface, c.lowerSurface ? (c.upperSurface ? L"U" : L"T") : L"",
                        c.lowerSurface ? (c.upperSurface ? &empty : &t) : nullptr, c.lowerValue};
        report.referenceElevation = 10.0;
        report.volumeSurfaceBuilt = c.built;
        report.cut = c.cut;
        report.fill = c.fill;
        // Building the text also sets report.mass, so the mass may be read only after this call.
        const std::string text = Narrow(SurfaceReportText(report));
        EXPECT_EQ(report.mass, c.mass);
        EXPECT_EQ(text, kHead + c.sections + kTable + c.result);
    }
    ClearSurfaceData(t);
}

// A replaced heading with a %d in it must be treated as plain text or passed over, never as a
// format. The report has to show the usual heading with the triangle number.
TEST_F(PrismDrawing, AReplacedTriangleHeadingThatAsksForOtherArgumentsIsNotUsedAsFormat)
{
    // A resource library whose heading would read an integer from a text.
    const auto dir = TestFolder();
    std::string rc = ReadFileText(ShippedLibraryFolder() + "/CIV_REBRes.rc");
    const std::string from = "242 \"Dreieck\"", to = "242 \"Dreieck %d\"";
    // Stops the test when the resource text has changed, since replace would throw on a position
    // that was not found.
    ASSERT_NE(rc.find(from), std::string::npos);
    rc.replace(rc.find(from), from.size(), to);
    WriteFile(dir / "CIV_REBRes.rc", rc);
    // The connection goes first, then the plug-in is unloaded, and only then can it load again
    // with the library in the test folder. The session is connected once more below because
    // TearDown releases it.
    ReleaseCivil();
    UnloadPlugin();
    LoadPlugin(dir.string());
    // Proves that the altered library is the one in use. With the shipped heading the check at the
    // end would pass without testing anything.
    ASSERT_EQ(std::wstring(GetMessageText(242)), L"Dreieck %d");
    ASSERT_EQ(ConnectCivil(), 1);

    reb::RebSurfaceData t;
    AddFlatTriangle(t);
    SurfaceReport report;
    report.upper = {true, L"T", &t, 0.0};
    report.lower = {false, L"", nullptr, 8.0};
    report.referenceElevation = 10.0;
    const std::string text = Narrow(SurfaceReportText(report));
    EXPECT_NE(text.find("\r\nDreieck 1\r\n"), std::string::npos);
    ClearSurfaceData(t);
}


// ---- between two surfaces of the drawing -----------------------------------

// A 4 x 4 grid of 10 m cells over the same plan points; height(x, y).
// A grid of cells x cells of 10 m at (x0, y0) as REB data, heights taken at
// each point, the cells of the holes left without triangles (their faces
// hidden).
struct Hole {
    // The hole covers the columns from column to column + size - 1, and the rows likewise.
    int column, row, size;  // lower left cell, cells a side
};

template <class Height>
void AddGridWithHoles(const wchar_t* name, double x0, double y0, int cells, const std::vector<Hole>& holes,
                      Height height)
{
    reb::RebSurfaceData data;
    // A row of cells has one more point than cells: 3 cells a side give 16 points and 18
    // triangles.
    const int side = cells + 1;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            auto* p = new reb::tpoint;
            p->x = x0 + 10.0 * c;
            p->y = y0 + 10.0 * r;
            // The height function receives full drawing coordinates, so callers have to subtract
            // the origin themselves.
            p->z = height(p->x, p->y);
            p->name.Format(L"%d", r * side + c + 1);
            data.points.Add(p);
        }
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
            bool hidden = false;
            // Hidden cells lose their triangles but the points stay, so the row-by-row indices
            // remain valid. A hole two cells wide leaves one point in its middle that no triangle
            // uses.
            for (const Hole& h : holes)
                hidden = hidden || (c >= h.column && c < h.column + h.size && r >= h.row && r < h.row + h.size);
            if (hidden)
                continue;
            // Lower left, lower right, upper left and upper right corner of the cell. With 3 cells
            // a side the first cell has 0, 1, 4 and 5, and is split along the diagonal from 0 to 5
            // into two counter-clockwise triangles.
            const int a = r * side + c, b = a + 1, d = a + side, e = a + side + 1;
            for (auto [p, q, t] : {std::tuple{a, b, e}, std::tuple{a, e, d}}) {
                auto* tri = new reb::ttriangle;
                tri->point1 = p;
                tri->point2 = q;
                tri->point3 = t;
                tri->code = L"0";
                data.triangles.Add(tri);
            }
        }
    const CString base = CString(TestFolder().c_str()) + L"/" + name;
    CreateSurfaceFromFile(name, L"Standard", L"0", base, &data, nullptr, nullptr, nullptr, nullptr);
    ClearSurfaceData(data);
}

// 3 x 3 cells at (1000, 2000).
template <class Height>
void AddGridSurface(const wchar_t* name, Height height)
{
    AddGridWithHoles(name, 1000.0, 2000.0, 3, {}, height);
}

// The mass comes from the prisms, cut and fill from a volume surface, so their agreement checks
// one calculation against the other. The same request then runs again to show that labels and
// surfaces do not pile up.
TEST_F(PrismDrawing, BetweenTwoCrossingSurfacesTheMassAgreesWithTheVolumeSurface)
{
    AddGridSurface(L"Gelaende", [](double x, double) { return 10.0 + 0.1 * (x - 1000.0); });
    // Over the 30 m square the difference is 0.3 + 0.1x - 0.08y, from 3.3 in one corner to -2.1 in
    // the opposite one. The surfaces therefore cross, giving both cut and fill and a zero line.
    AddGridSurface(L"Planum", [](double, double y) { return 9.7 + 0.08 * (y - 2000.0); });
    // A user's surface that bears the name the pipeline would pick first. It takes no part in the
    // calculation and must still be there after both runs.
    AddGridSurface(L"AA", [](double, double) { return 0.0; });

    SurfacePrismRequest q;
    q.upperIsSurface = q.lowerIsSurface = true;
    q.upperName = L"Gelaende";
    q.lowerName = L"Planum";
    q.reportPath = CString(TestFolder().c_str()) + L"/prism.txt";
    q.drawZeroLine = 1;
    q.zeroLineLayer = L"Nulllinie";
    for (LabelSettings& l : q.labels)
        l.on[0] = l.on[1] = l.on[2] = 1;
    RunSurfacePrisms(q);
    ASSERT_TRUE(q.reportWritten);
    ASSERT_TRUE(q.volumeSurfaceBuilt);
    EXPECT_GT(q.cut, 0.0);
    EXPECT_GT(q.fill, 0.0);
    EXPECT_NEAR(q.mass, q.cut - q.fill, 1e-6 * std::fabs(q.mass));
    EXPECT_EQ(SurfaceNames(), (std::vector<std::wstring>{L"Gelaende", L"Planum", L"AA"}));
    EXPECT_GT(CountAndClose<AcDbLine>(), 0u);
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty()) << "same outline: no message 235";

    // A surface's points come without names or numbers, so each gets a
    // generated number and a label; 18 triangles and 33 sides a surface; the
    // triangle numbers run on into the lower surface.
    const size_t labels = CountAndClose<AcDbText>();
    // The 33 sides of a surface are 12 along each direction plus 9 diagonals, which makes 2 * 67 =
    // 134 labels.
    EXPECT_EQ(labels, 2u * (16u + 18u + 33u));
    const std::string report = ReadFileText(TestFolder() / "prism.txt");
    EXPECT_NE(report.find("Dreieck 36\r\n"), std::string::npos);

    RunSurfacePrisms(q);
    EXPECT_EQ(CountAndClose<AcDbText>(), labels) << "a rerun replaces its labels";
    EXPECT_EQ(SurfaceNames(), (std::vector<std::wstring>{L"Gelaende", L"Planum", L"AA"}));
}

// The failed report must not stop the rest of the command: the user gets one message with the path
// and the system's reason, and the labels and the mass still come out.
TEST_F(PrismDrawing, AReportThatCannotBeOpenedIsNamedAndTheLabelsAreStillNumbered)
{
    AddGridSurface(L"Gelaende", [](double x, double) { return 10.0 + 0.1 * (x - 1000.0); });
    SurfacePrismRequest q;
    q.upperName = L"Gelaende";
    // The lower side is the plane at 5. The upper surface rises from 10 to 13, on average 11.5, so
    // the mass is 900 * 6.5 = 5850.
    q.lowerValue = 5.0;
    q.reportPath = CString(TestFolder().c_str()) + L"/no/such/prism.txt";
    // Switches on the triangle labels of the upper side alone, hence 18 texts and no others.
    q.labels[0].on[1] = 1;
    RunSurfacePrisms(q);
    EXPECT_FALSE(q.reportWritten);
    ASSERT_EQ(DialogDriver::Instance().Messages().size(), 1u);
    EXPECT_EQ(DialogDriver::Instance().Messages()[0].text,
              std::wstring(GetMessageText(157)) + static_cast<const wchar_t*>(q.reportPath) +
                  L"\nNo such file or directory");
    auto texts = ModelSpaceEntities<AcDbText>();
    // Has to be fatal, as front and back below are undefined on an empty list.
    ASSERT_EQ(texts.size(), 18u);
    std::vector<std::wstring> numbers;
    for (AcDbText* t : texts) {
        numbers.push_back(t->textString());
        t->close();
    }
    EXPECT_EQ(numbers.front(), L"1");
    EXPECT_EQ(numbers.back(), L"18");
    // Surface over the plane at 5, all above it.
    EXPECT_NEAR(q.mass, 900.0 * (11.5 - 5.0), 1e-9 * 900.0 * 6.5);
}

TEST_F(PrismDrawing, ASurfaceAgainstItselfRaisedGivesHalfAMetreTimesItsArea)
{
    AddGridSurface(L"Gelaende", [](double x, double y) { return 10.0 + 0.1 * (x - 1000.0) + 0.01 * (y - 2000.0); });
    SurfacePrismRequest q;
    q.upperIsSurface = q.lowerIsSurface = true;
    q.upperName = q.lowerName = L"Gelaende";
    q.upperValue = 0.5;
    q.reportPath = CString(TestFolder().c_str()) + L"/prism.txt";
    RunSurfacePrisms(q);
    EXPECT_NEAR(q.mass, 0.5 * 900.0, 1e-9);
    EXPECT_NEAR(q.cut, 450.0, 1e-6);
    EXPECT_TRUE(DialogDriver::Instance().Messages().empty());
}
// Where one surface has a hole the other must not count either. Each case derives the exact mass
// by hand from the shared ground and compares it with the prisms, the volume surface and the
// printed row.
TEST_F(PrismDrawing, SurfacesWithHolesGiveTheMassOverTheGroundBothHold)
{
    // Upper minus lower is linear: its integral over a ground is the ground's
    // area times the difference at the ground's centroid.
    const auto upper = [](double x, double) { return 10.0 + 0.1 * x; };
    const auto lower = [](double, double y) { return 12.7 + 0.08 * y - 5.0; };
    struct Case {
        const char* what;
        std::vector<Hole> upperHoles, lowerHoles;
        bool noted;  // the grounds differ: the report says over which ground
    };
    // The first hole covers columns 2 to 3 and rows 3 to 4, the second columns 6 to 8 and rows 5
    // to 7, so together they take 400 + 900 from the ground.
    const Hole a{2, 3, 2}, b{6, 5, 3};
    const Case cases[] = {
        {"no hole", {}, {}, false},
        {"a hole in the upper surface", {a}, {}, true},
        {"a hole in the lower surface", {}, {a}, true},
        {"the same hole in both", {a}, {a}, false},
        {"a hole in each", {a}, {b}, true},
    };
    // The second origin repeats the cases with large coordinates, where a double resolves only
    // some nanometres and the same relative tolerance must still hold.
    for (const auto& [x0, y0] : {std::pair{1000.0, 2000.0}, std::pair{32500000.0, 5600000.0}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (x0 > 1e6 ? " at national-grid coordinates" : ""));
            // Clears away the two surfaces of the previous case so that their names are free
            // again. In the first round there are none.
            RemoveTemporarySurfaces(L"Gelaende", L"Planum");
            AddGridWithHoles(L"Gelaende", x0, y0, 10, c.upperHoles,
                             [&](double x, double y) { return upper(x - x0, y - y0); });
            AddGridWithHoles(L"Planum", x0, y0, 10, c.lowerHoles,
                             [&](double x, double y) { return lower(x - x0, y - y0); });
            // The shared ground: the square less the holes of either (b and a
            // do not overlap).
            double area = 10000.0, mx = 50.0 * 10000.0, my = 50.0 * 10000.0;
            std::vector<Hole> holes = c.upperHoles;
            // A hole in both surfaces may be taken off once only. Comparing the column is enough,
            // as the two holes used here start in different columns.
            for (const Hole& h : c.lowerHoles)
                if (c.upperHoles.empty() || c.upperHoles[0].column != h.column)
                    holes.push_back(h);
            // Takes each hole's area and first moments off the full square. For the first hole:
            // side 20, area 400, centre (30, 40), which leaves 9600 of area with the moments
            // 488000 and 484000.
            for (const Hole& h : holes) {
                const double side = 10.0 * h.size, hole = side * side;
                area -= hole;
                mx -= hole * (10.0 * h.column + side / 2);
                my -= hole * (10.0 * h.row + side / 2);
            }
            // The upper height depends on x alone and the lower on y alone, so the other argument
            // can be 0. With the first hole the centroid is about (50.83, 50.42), the difference
            // there 3.35 and the mass 9600 * 3.35 = 32160.
            const double exact = area * (upper(mx / area, 0.0) - lower(0.0, my / area));

            SurfacePrismRequest q;
            q.upperIsSurface = q.lowerIsSurface = true;
            q.upperName = L"Gelaende";
            q.lowerName = L"Planum";
            q.reportPath = CString(TestFolder().c_str()) + L"/holes.txt";
            // The driver keeps its messages across the cases, so the number before the run is what
            // to compare with.
            const size_t boxes = DialogDriver::Instance().Messages().size();
            RunSurfacePrisms(q);
            ASSERT_TRUE(q.reportWritten);
            ASSERT_TRUE(q.volumeSurfaceBuilt);
            EXPECT_NEAR(q.mass, exact, 1e-6 * std::fabs(exact));
            EXPECT_NEAR(q.cut - q.fill, exact, 1e-6 * std::fabs(exact));
            EXPECT_EQ(DialogDriver::Instance().Messages().size(), boxes) << "the figures are valid";

            // The result line: mass, fill and cut as computed; the note after it.
            const std::string report = ReadFileText(TestFolder() / "holes.txt");
            // The last "Planum" is in the result row. Its offset of 0 and the surface area column
            // are blank, so the numbers that follow are the two base areas, their difference, then
            // mass, fill and cut.
            std::istringstream results(report.substr(report.rfind("Planum") + 6));
            double base1, base2, difference, mass, fill, cut;
            ASSERT_TRUE(results >> base1 >> base2 >> difference >> mass >> fill >> cut) << report;
            // The row prints three decimals, so a value may be off by 0.0005 from rounding, and
            // the difference of cut and fill by twice that. The limits leave some room above this.
            EXPECT_NEAR(mass, exact, 0.0015);
            EXPECT_NEAR(cut - fill, exact, 0.003);
            char shared[80];
            std::snprintf(shared, sizeof shared, "DIE BEIDE HORIZONTE HALTEN: %.3f (", area);
            // Works both ways: the note with the shared area must appear when the grounds differ
            // and must be absent when they agree, also when both surfaces have the same hole.
            EXPECT_EQ(report.find(shared) != std::string::npos, c.noted) << report.substr(report.rfind("POSITION"));
        }
}
}  // namespace
}  // namespace civreb::test

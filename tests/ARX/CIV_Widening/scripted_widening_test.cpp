// The widening and bus-stop commands as a user runs them on the sample road
// after its lanes: vantor places a widening and a bus bay on a lane
// boundary, edits the widening's width, runs the lanes again with a wider
// lane, and both follow the moved boundary.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "KeluaXdata.h"
#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/dbsymtb.h"
#include "acad/acutads.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "command_steps.h"
#include "dxf_filing.h"
#include "run_vantor.h"
#include "tagged_entities.h"
#include "widening_frame.h"
#include "widening_records.h"
#include "widening_test_support.h"

namespace {

std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

class ScriptedWidening : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::civil::startCivilLayer();
    }
    void TearDown() override
    {
        vantor::civil::stopCivilLayer();
        vantor::host::resetSession();
    }

    static std::vector<AcDbObjectId> Tagged(const wchar_t* app) { return vantor::test::taggedEntities(app); }
    // Lane number to boundary handle.
    static std::map<int, CString> Boundaries()
    {
        std::map<int, CString> found;
        for (const AcDbObjectId& id : Tagged(L"C3D_LANE")) {
            KeluaXdata data(id, AcDb::kForRead);
            int lane = 0;
            data.GetValue(L"C3D_LANE", &lane, 0);
            found[lane] = HandleText(id);
        }
        return found;
    }
    static CString HandleText(AcDbObjectId id)
    {
        ACHAR text[17] = {};
        id.handle().getIntoAsciiBuffer(text, 17);
        return text;
    }
    static std::vector<AcGePoint2d> Vertices(const CString& handle)
    {
        return widening_test::PolylineVertices(ObjectOfHandleText(handle));
    }
    // The outside reader's run of a test runs beside the plain one: each
    // keeps its own files.
    static std::string Prefix() { return vantor::test::outsideReaderTarget() ? "reader_" : ""; }
    static std::string Path(const std::string& name) { return vantor::test::outputPath(Prefix() + name); }
    static vantor::test::Outcome Run(const std::string& args, const std::string& script)
    {
        return vantor::test::runVantorWithScript(args, script, vantor::test::outputDir() / (Prefix() + "scripts"));
    }
    // A new drawing holding only a polyline road through points, saved as
    // drawing; the road's pick ("#handle"), empty when it was not saved.
    static std::string RoadDrawing(const std::vector<AcGePoint2d>& points, const std::string& drawing)
    {
        vantor::host::newDrawing();
        auto* road = new AcDbPolyline();
        for (unsigned i = 0; i < points.size(); ++i)
            road->addVertexAt(i, points[i]);
        AcDbObjectId roadId;
        AcDbBlockTable* table = nullptr;
        acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
        table->close();
        space->appendAcDbEntity(roadId, road);
        road->close();
        space->close();
        if (!vantor::host::saveDrawing(acDocManager->curDocument(), drawing))
            return std::string();
        return "#" + Narrow(HandleText(roadId));
    }
    static std::string Support()
    {
        return std::string(" --support ") + VANTOR_SOURCE_DIR + "/ARX/CIV_Widening --support " + VANTOR_SOURCE_DIR +
               "/ARX/civ_lanes";
    }
};

TEST_F(ScriptedWidening, WideningAndBusBayFollowTheLanes)
{
    // The sample road with its lanes, as the main job draws them but without
    // the hatch: a second lanes run leaves the replaced hatch in the draw
    // order, which the drawing's reader then refuses.
    const std::string sample = Path("widening_sample_road.dxf");
    const std::string lanes = Path("widening_lanes.dxf");
    ASSERT_EQ(std::system((std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                           "/samples/make_sample/sample_road.txt " + sample)
                              .c_str()),
              0);
    const std::string lanesScript =
        "CIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
        "[dialog 214]\nset 217 Fahrstreifen\ncheck 290 0\nclick 1\n";
    vantor::test::Outcome outcome =
        Run("--open " + sample + " --save " + lanes, "ARXLOAD civ_lanes\n" + lanesScript);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(lanes), nullptr);
    const std::map<int, CString> boundaries = Boundaries();
    ASSERT_EQ(boundaries.count(-1), 1u);
    const std::string boundary = "#" + Narrow(boundaries.at(-1));

    const std::vector<AcGePoint2d> boundaryBefore = Vertices(boundaries.at(-1));

    // A widening placed by a start station dragged along the boundary and a
    // bus bay of the articulated bus at a typed station; then the lanes
    // again with a wider lane. (In one run: a drawing opened before the
    // plug-in loads keeps its notifier as a proxy.)
    const std::string placed = Path("widening_placed.dxf");
    outcome = Run(
        "--open " + lanes + Support() + " --save " + placed,
        "ARXLOAD civ_lanes\n"
        "ARXLOAD CIV_Widening\n"
        "CIV_Widening\n"
        "[dialog 102]\n"
        "click 181\n" +
            boundary +
            "\n"
            "[dialog 102]\n"
            "click 182\n"
            "~3446020,5541015\n"
            "~3446022,5541017\n"
            "3446024.23,5541018.03\n"
            "[dialog 102]\n"
            "set 159 2.5\n"
            "set 176 30\n"
            "set 197 40\n"
            "set 190 35\n"
            "click 1\n"
            "C3D_Busstop\n"
            "[dialog 119]\n"
            "click 121\n" +
            boundary +
            "\n"
            "[dialog 119]\n"
            "select 143 Gelenkbus\n"
            "set 105 700\n"
            "click 1\n"
            "CIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
            "[dialog 214]\nset 233 4.25\nclick 1\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(placed), nullptr);
    RefreshCivilAvailable();
    std::vector<AcDbObjectId> widenings = Tagged(L"CIV_WIDENING");
    std::vector<AcDbObjectId> bays = Tagged(L"C3D_BUSSTOP");
    ASSERT_EQ(widenings.size(), 1u) << outcome.out;
    ASSERT_EQ(bays.size(), 1u) << outcome.out;
    const CString widening = HandleText(widenings[0]), bay = HandleText(bays[0]);
    twidening record;
    CString base;
    ASSERT_TRUE(ReadWideningData(widenings[0], record, &base));
    EXPECT_EQ(base, boundaries.at(-1));
    EXPECT_NEAR(record.station0, 530.0, 0.05);
    EXPECT_DOUBLE_EQ(record.offset, 2.5);
    EXPECT_DOUBLE_EQ(record.length1, 30.0);
    EXPECT_DOUBLE_EQ(record.length2, 35.0);
    EXPECT_DOUBLE_EQ(record.midLength, 40.0);
    tbusstop bus;
    ASSERT_TRUE(ReadBusStopData(bays[0], bus, &base));
    EXPECT_EQ(base, boundaries.at(-1));
    EXPECT_DOUBLE_EQ(bus.station, 700.0);
    EXPECT_DOUBLE_EQ(bus.a, 23.0);
    EXPECT_DOUBLE_EQ(bus.t, 3.25);

    // The boundary moved with the wider lane, and both start on it again.
    EXPECT_EQ(Boundaries().at(-1), boundaries.at(-1)) << "the lanes reuse their boundaries";
    const std::vector<AcGePoint2d> boundaryAfter = Vertices(boundaries.at(-1));
    ASSERT_FALSE(boundaryAfter.empty());
    EXPECT_NEAR(boundaryAfter.front().distanceTo(boundaryBefore.front()), 0.75, 1e-6);
    for (const CString& element : {widening, bay}) {
        const std::vector<AcGePoint2d> points = Vertices(element);
        ASSERT_FALSE(points.empty());
        AcDbPolyline* p = nullptr;
        ASSERT_EQ(acdbOpenObject(p, ObjectOfHandleText(boundaries.at(-1)), AcDb::kForRead), Acad::eOk);
        for (const AcGePoint2d& end : {points.front(), points.back()}) {
            AcGePoint3d on;
            p->getClosestPointTo(AcGePoint3d(end.x, end.y, 0), on);
            EXPECT_LT(on.distanceTo(AcGePoint3d(end.x, end.y, 0)), 1e-6) << static_cast<const wchar_t*>(element);
        }
        p->close();
    }

    // A new width for the widening.
    const char* target = vantor::test::outsideReaderTarget();
    const std::string saved = target ? target : Path("widening_followed.dxf");
    outcome = Run(
        "--open " + placed + Support() + " --save " + saved,
        "ARXLOAD CIV_Widening\n"
        "CIV_Wideningedit\n#" +
            Narrow(widening) +
            "\n"
            "[dialog 102]\n"
            "set 159 3.25\n"
            "click 1\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    std::wstring error;
    ASSERT_NE(vantor::host::openDrawing(saved, &error), nullptr) << std::string(error.begin(), error.end());
    RefreshCivilAvailable();
    ASSERT_EQ(Tagged(L"CIV_WIDENING").size(), 1u);
    ASSERT_EQ(Tagged(L"C3D_BUSSTOP").size(), 1u);
    ASSERT_TRUE(ReadWideningData(ObjectOfHandleText(widening), record, &base));
    EXPECT_DOUBLE_EQ(record.offset, 3.25);
    EXPECT_EQ(base, boundaries.at(-1));
}

}  // namespace

namespace {

// C3D_Busstop with a vehicle type added through the list's context menu,
// then C3D_Busstopedit editing that type: the file and the drawing after.
TEST_F(ScriptedWidening, BusBayWithAVehicleTypeOfItsOwn)
{
    namespace fs = std::filesystem;
    const fs::path support = vantor::test::outputDir() / (Prefix() + "busbay_support");
    fs::create_directories(support);
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "ARX/CIV_Widening/c3d_busbay.xml", support / "c3d_busbay.xml",
                  fs::copy_options::overwrite_existing);
    const std::string drawing = Path("busbay_road.dxf");
    const std::string pick = RoadDrawing({{0, 0}, {200, 0}, {300, 50}}, drawing);
    ASSERT_FALSE(pick.empty());
    const std::string args = " --support " + support.string() + Support();

    const std::string built = Path("busbay_built.dxf");
    vantor::test::Outcome outcome = Run(
        "--open " + drawing + args + " --save " + built,
        "ARXLOAD CIV_Widening\n"
        "C3D_Busstop\n"
        "[dialog 119]\n"
        "click 121\n" +
            pick +
            "\n"
            "[dialog 119]\n"
            "menu 143 32772\n"
            "select 143 Kleinbus\n"
            "set 105 60\n"
            "click 1\n"
            "[dialog 205]\n"
            "set 194 Kleinbus\n"
            "set 195 10\nset 196 8\nset 197 8\nset 198 2,75\nset 199 30\nset 200 20\nset 201 15\nset 202 30\n"
            "click 1\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(built), nullptr);
    std::vector<AcDbObjectId> bays = Tagged(L"C3D_BUSSTOP");
    ASSERT_EQ(bays.size(), 1u) << outcome.out;
    const CString bay = HandleText(bays[0]);
    tbusstop bus;
    CString base;
    ASSERT_TRUE(ReadBusStopData(bays[0], bus, &base));
    EXPECT_DOUBLE_EQ(bus.a, 10.0);
    // A decimal comma is read as the point, never as far as the comma; the
    // vehicle file keeps the type as typed.
    EXPECT_DOUBLE_EQ(bus.t, 2.75);
    EXPECT_DOUBLE_EQ(bus.station, 60.0);
    const std::string kSmallBus =
        "<Vehicle category=\"Kleinbus\"><Bus erasable=\"1\"><A>10</A><L>8</L><B>8</B><T>2,75</T><R1>30</R1>"
        "<R2>20</R2><R3>15</R3><R4>30</R4></Bus></Vehicle></BusStop>";
    std::string xml = vantor::test::fileText((support / "c3d_busbay.xml").string());
    EXPECT_NE(xml.find(kSmallBus), std::string::npos) << xml;

    // The type edited from the bay it built.
    const char* target = vantor::test::outsideReaderTarget();
    const std::string edited = target ? target : Path("busbay_edited.dxf");
    outcome = Run("--open " + built + args + " --save " + edited,
                                                "ARXLOAD CIV_Widening\n"
                                                "C3D_Busstopedit\n#" +
                                                    Narrow(bay) +
                                                    "\n"
                                                    "[dialog 119]\n"
                                                    "select 143 Kleinbus\n"
                                                    "menu 143 32773\n"
                                                    "select 143 Kleinbus\n"
                                                    "click 1\n"
                                                    "[dialog 205]\n"
                                                    "set 198 3\n"
                                                    "click 1\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out.find("unanswered"), std::string::npos) << outcome.out;
    xml = vantor::test::fileText((support / "c3d_busbay.xml").string());
    EXPECT_NE(xml.find("<T>3</T><R1>30</R1><R2>20</R2><R3>15</R3><R4>30</R4></Bus></Vehicle></BusStop>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("2,75"), std::string::npos) << xml;
    ASSERT_NE(vantor::host::openDrawing(edited), nullptr);
    bays = Tagged(L"C3D_BUSSTOP");
    ASSERT_EQ(bays.size(), 1u);
    ASSERT_TRUE(ReadBusStopData(bays[0], bus, &base));
    EXPECT_DOUBLE_EQ(bus.t, 3.0);
    EXPECT_EQ(L"#" + base, CString(pick.c_str()));
}

// Without a usable vehicle type the bus bay is not built: OK names the
// vehicle file and what is wrong with it, or refuses the type's sizes. (A
// missing file is the reader's own test: through vantor the plug-in's folder
// always holds the bundled one.) Lenient, so that the box's text is
// reported.
TEST_F(ScriptedWidening, BusBayWithoutAUsableVehicleIsNotBuilt)
{
    namespace fs = std::filesystem;
    const std::string drawing = Path("busbay_no_vehicle_road.dxf");
    const std::string pick = RoadDrawing({{2500000, 5600000}, {2500200, 5600000}}, drawing);
    ASSERT_FALSE(pick.empty());
    const std::string bus = "<BusStop><Vehicle category=\"Gelenkbus\"><Bus><A>23</A><L>18</L><B>15</B><T>3.25</T>"
                            "<R1>RADIUS</R1><R2>30</R2><R3>25</R3><R4>50</R4></Bus></Vehicle></BusStop>";
    const auto withRadius = [&](const std::string& radius) {
        std::string text = bus;
        return text.replace(text.find("RADIUS"), 6, radius);
    };
    const auto withA = [&](const std::string& a) {
        std::string text = withRadius("50");
        return text.replace(text.find("<A>23</A>"), 9, "<A>" + a + "</A>");
    };
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        const char* select;
        const char* shown;
        const char* named = nullptr;  // the type and the field the message names
    };
    const Case cases[] = {
        {"empty file", "c3d_busbay.xml", "", nullptr, "The vehicle-type file is not valid XML: "},
        {"malformed file", "c3d_busbay.xml", "<BusStop><Vehicle>", nullptr, "The vehicle-type file is not valid XML: "},
        {"no types", "c3d_busbay.xml", "<BusStop/>", nullptr, "The vehicle-type file lists no vehicle type: "},
        {"radius beyond any road", "c3d_busbay.xml", withRadius("1e309"), "Gelenkbus",
         "The lengths and radii of the vehicle type must be numbers", "Gelenkbus: R1 = 1e309. The lengths"},
        {"negative radius", "c3d_busbay.xml", withRadius("-50"), "Gelenkbus",
         "The lengths and radii of the vehicle type must be numbers", "Gelenkbus: R1 = -50. The lengths"},
        {"radius not a number", "c3d_busbay.xml", withRadius("nan"), "Gelenkbus",
         "The lengths and radii of the vehicle type must be numbers", "Gelenkbus: R1 = nan. The lengths"},
        {"radius 0", "c3d_busbay.xml", withRadius("0"), "Gelenkbus",
         "The lengths and radii of the vehicle type must be numbers", "Gelenkbus: R1 = 0. The lengths"},
        {"radius too small for an outline", "c3d_busbay.xml", withRadius("1e-300"), "Gelenkbus",
         "The lengths and radii of the vehicle type must be numbers", "Gelenkbus: R1 = 1e-300. The lengths"},
        {"approach not a number", "c3d_busbay.xml", withA("nan"), "Gelenkbus",
         "The lengths and radii of the vehicle type must be numbers", "Gelenkbus: A = nan. The lengths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path support = vantor::test::outputDir() / (Prefix() + "busbay_no_vehicle_support");
        fs::remove_all(support);
        fs::create_directories(support);
        // The messages without the bundled vehicle file.
        for (const char* messages : {"c3d_busstop.txt", "civ_widening.txt"})
            fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "ARX/CIV_Widening" / messages, support / messages);
        std::ofstream(support / c.file, std::ios::binary) << c.content;
        const std::string saved = Path("busbay_no_vehicle.dxf");
        const vantor::test::Outcome outcome =
            Run("--lenient --open " + drawing + " --support " + support.string() + " --save " + saved,
                "ARXLOAD CIV_Widening\nC3D_Busstop\n[dialog 119]\nclick 121\n" + pick + "\n[dialog 119]\n" +
                    (c.select != nullptr ? std::string("select 143 ") + c.select + "\n" : std::string()) +
                    "set 105 60\nclick 1\n");
        EXPECT_EQ(outcome.status, 0) << outcome.out;
        // A refused vehicle type is named with its field before the reason.
        const std::string shown = std::string("message box \"") + (c.named != nullptr ? c.named : c.shown);
        EXPECT_NE(outcome.out.find(shown), std::string::npos) << outcome.out;
        ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
        EXPECT_TRUE(Tagged(L"C3D_BUSSTOP").empty());
    }
}

}  // namespace

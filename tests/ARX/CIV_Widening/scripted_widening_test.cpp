// The widening and bus-stop commands as a user runs them on the sample road
// after its lanes: vantor places a widening and a bus bay on a lane
// boundary, edits the widening's width, runs the lanes again with a wider
// lane, and both follow the moved boundary.

#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "KeluaXdata.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "command_steps.h"
#include "dxf_filing.h"
#include "run_vantor.h"
#include "widening_frame.h"
#include "widening_records.h"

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

    static std::vector<AcDbObjectId> Tagged(const wchar_t* app)
    {
        std::vector<AcDbObjectId> ids;
        resbuf* filter = acutBuildList(-3, 1001, app, 0);
        ads_name set;
        if (acedSSGet(L"X", nullptr, nullptr, filter, set) == RTNORM) {
            Adesk::Int32 n = 0;
            acedSSLength(set, &n);
            for (Adesk::Int32 i = 0; i < n; ++i) {
                ads_name name;
                AcDbObjectId id;
                acedSSName(set, i, name);
                acdbGetObjectId(id, name);
                ids.push_back(id);
            }
            acedSSFree(set);
        }
        acutRelRb(filter);
        return ids;
    }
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
        std::vector<AcGePoint2d> points;
        AcDbPolyline* p = nullptr;
        if (acdbOpenObject(p, ObjectOfHandleText(handle), AcDb::kForRead) != Acad::eOk)
            return points;
        for (unsigned i = 0; i < p->numVerts(); ++i) {
            AcGePoint2d v;
            p->getPointAt(i, v);
            points.push_back(v);
        }
        p->close();
        return points;
    }
    static std::string Path(const std::string& name) { return vantor::test::outputPath(name); }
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
        vantor::test::runVantorWithScript("--open " + sample + " --save " + lanes, "ARXLOAD civ_lanes\n" + lanesScript);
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
    outcome = vantor::test::runVantorWithScript(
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
            "~1020,2015\n"
            "~1022,2017\n"
            "1024.23,2018.03\n"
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
    outcome = vantor::test::runVantorWithScript(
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

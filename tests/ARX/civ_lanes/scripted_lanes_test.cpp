// CIV_LANES as a user runs it: vantor opens the sample road, the script
// answers the site and the lane dialog, and the saved drawing holds the
// lanes.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeluaXrecord.h"
#include "acad/acdocman.h"
#include "acad/dbdict.h"
#include "acad/dbpolyline.h"
#include "acad/dbsortents.h"
#include "acad/hostsession.h"
#include "civil/civil_layer.h"
#include "drawing_helpers.h"
#include "dxf_filing.h"
#include "lane_entities.h"
#include "lane_table.h"
#include "run_vantor.h"
#include "sample_road_scripts.h"
#include "widening_store.h"

namespace {

std::string SampleDrawing()
{
    const std::string path = vantor::test::outputPath("sample_road.dxf");
    const std::string command = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                "/samples/make_sample/sample_road.txt " + path;
    EXPECT_EQ(std::system(command.c_str()), 0);
    return path;
}

// CIV_LANES on the road "Achse 1" of the site "Nord", up to its lane dialog.
const char* const kLanesOfTheRoad =
    "CIV_LANES\n"
    "[dialog 236]\n"
    "select 217 Nord\n"
    "select 219 Achse 1\n"
    "click 1\n"
    "[dialog 214]\n";

class ScriptedLanes : public ::testing::Test {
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
};

TEST_F(ScriptedLanes, CivLanesOnTheSampleRoad)
{
    const char* target = vantor::test::outsideReaderTarget();
    const std::string saved = target ? target : vantor::test::outputPath("sample_lanes.dxf");
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + SampleDrawing() + " --save " + saved,
        std::string("ARXLOAD civ_lanes\n") + vantor::test::kSampleLanesScript);
    ASSERT_EQ(outcome.status, 0) << outcome.out;

    ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
    const AcDbObjectId road = ObjectIdOfHandle(L"1F");
    ASSERT_FALSE(road.isNull());
    const CString handle = L"1F";
    const auto boundaries = SelectTaggedFor(kLaneTag, handle);
    ASSERT_EQ(boundaries.size(), 4u);
    unsigned most = 0;
    for (const AcDbObjectId& id : boundaries) {
        AcDbPolyline* polyline = nullptr;
        ASSERT_EQ(acdbOpenObject(polyline, id, AcDb::kForRead), Acad::eOk);
        most = std::max(most, polyline->numVerts());
        ACHAR* layer = polyline->layer();
        EXPECT_STREQ(layer, L"Fahrstreifen");
        acutDelString(layer);
        polyline->close();
    }
    // Nine elements give ten vertices at constant offsets; the widenings in
    // the arcs add their transitions.
    EXPECT_GT(most, 10u);
    const auto hatches = SelectTaggedFor(kLaneHatchTag, handle);
    ASSERT_EQ(hatches.size(), 1u);
    AcDbEntity* hatch = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(hatch, hatches[0], AcDb::kForRead), Acad::eOk);
    AcDbSortentsTable* order = GetSortentsTable(hatch);
    hatch->close();
    ASSERT_NE(order, nullptr);
    AcDbObjectIdArray drawn;
    order->getFullDrawOrder(drawn);
    order->close();
    EXPECT_EQ(drawn[0], hatches[0]);

    CStringArray lanes[4];
    EXPECT_EQ(ReadLanes(handle, lanes), 4);
    KeluaXrecord extensions(L"C3D_HALIGN_1F", L"LANES_DRAW_EXTENSIONS", AcDb::kForRead);
    CString text;
    EXPECT_TRUE(extensions.Get(1, &text, 0));
    EXPECT_STREQ(text, L"1");
    // The road carries its reactor, the outer boundaries theirs.
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, road, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray reactors;
    object->getPersistentReactors(reactors);
    object->close();
    EXPECT_EQ(reactors.length(), 1);
}

// The road's lane boundaries in a saved drawing, each as its vertices.
std::vector<std::vector<AcGePoint2d>> Boundaries(const std::string& drawing, const CString& handle)
{
    std::vector<std::vector<AcGePoint2d>> boundaries;
    EXPECT_NE(vantor::host::openDrawing(drawing), nullptr);
    for (const AcDbObjectId& id : SelectTaggedFor(kLaneTag, handle)) {
        AcDbPolyline* polyline = nullptr;
        if (acdbOpenObject(polyline, id, AcDb::kForRead) != Acad::eOk)
            continue;
        boundaries.emplace_back();
        for (unsigned i = 0; i < polyline->numVerts(); ++i) {
            AcGePoint2d p;
            polyline->getPointAt(i, p);
            boundaries.back().push_back(p);
        }
        polyline->close();
    }
    return boundaries;
}

// How far the farthest vertex of one line lies from the other line.
double Deviation(const std::vector<AcGePoint2d>& from, const std::vector<AcGePoint2d>& to)
{
    double worst = 0.0;
    for (const AcGePoint2d& p : from) {
        double nearest = std::numeric_limits<double>::max();
        for (size_t i = 0; i + 1 < to.size(); ++i) {
            const AcGeVector2d along = to[i + 1] - to[i];
            const double squared = along.dotProduct(along);
            const double t = squared > 0.0 ? std::clamp((p - to[i]).dotProduct(along) / squared, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, p.distanceTo(to[i] + along * t));
        }
        worst = std::max(worst, nearest);
    }
    return worst;
}

// The design check writes the design speed to the road, which redraws its
// lanes silently: they keep the transition length the user asked for.
TEST_F(ScriptedLanes, RebuildAfterTheDesignCheckKeepsTheTransition)
{
    const std::string drawn = vantor::test::outputPath("lanes_transition_30.dxf");
    const std::string checked = vantor::test::outputPath("lanes_transition_30_checked.dxf");
    // An arc between two straights, whose widening runs out over the transition.
    const std::string lanes =
        std::string("ARXLOAD civ_lanes\n"
                    "CIVALIGN\nAchse 1\nNord\n32500100,5600200\n30\n0\nL 200, A 60 80, L 200\n") +
        kLanesOfTheRoad +
        "check 236 0\n"
        "set 232 30\n"
        "key tab\n"
        "click 1\n";
    vantor::test::Outcome outcome = vantor::test::runVantorWithScript("--save " + drawn, lanes);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    outcome = vantor::test::runVantorWithScript("--save " + checked, lanes +
                                                                         "C3D_CHECKSTANDARD\n"
                                                                         "[dialog 250]\n"
                                                                         "select 261 Nord\n"
                                                                         "select 263 Achse 1\n"
                                                                         "select 217 A II\n"
                                                                         "select 219 70\n"
                                                                         "click 1\n"
                                                                         "[dialog 249]\n"
                                                                         "click 1\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;

    // The rebuild may place its vertices elsewhere along the same lines.
    const auto before = Boundaries(drawn, L"1F");
    const auto after = Boundaries(checked, L"1F");
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_GT(before[k].size(), 4u) << "the arc is widened";
        EXPECT_LT(Deviation(after[k], before[k]), 0.002) << k;
        EXPECT_LT(Deviation(before[k], after[k]), 0.002) << k;
    }
    KeluaXrecord transition(L"C3D_HALIGN_1F", L"LANES_TRANSITION", AcDb::kForRead);
    CString text;
    ASSERT_TRUE(transition.Get(1, &text, 0));
    EXPECT_DOUBLE_EQ(_wtof(text), 30.0);
}

// The German standard allows two design vehicles: a third box is unticked
// again by the dialog, so the script line that asks for it fails, naming
// it, and nothing is built.
TEST_F(ScriptedLanes, AThirdDesignVehicleFailsItsLine)
{
    const std::string drawing = SampleDrawing();
    const std::string saved = vantor::test::outputPath("sample_lanes_three_vehicles.dxf");
    std::remove(saved.c_str());
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + drawing + " --save " + saved,
        std::string("ARXLOAD civ_lanes\n") + kLanesOfTheRoad + "check 239 1\ncheck 244 1\nclick 1\n");
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_NE(outcome.out.find(".scr:9: dialog 214: check 244: the box did not stay checked"), std::string::npos)
        << outcome.out;
    EXPECT_FALSE(std::filesystem::exists(saved));
}

// The name of the drawing's lane-data dictionary of the road.
CString LaneDictionaryOfTheRoad()
{
    AcDbDictionary* named = nullptr;
    CString found;
    if (acdbHostApplicationServices()->workingDatabase()->getNamedObjectsDictionary(named, AcDb::kForRead) !=
        Acad::eOk)
        return found;
    AcDbDictionaryIterator* it = named->newIterator();
    for (; it != nullptr && !it->done(); it->next())
        if (CString(it->name()).Left(11) == L"C3D_HALIGN_")
            found = it->name();
    delete it;
    named->close();
    return found;
}

// The road's lane data as a hand or another program wrote it: a number is
// read as a typed one ("0,4" is 0.4), any other text is named with its
// dictionary and key and the default used, which the run saves back; the
// drawing saves every time. An empty transition is the computed one.
TEST_F(ScriptedLanes, StoredLaneValuesAreReadAsTypedOrNamed)
{
    const std::string drawn = vantor::test::outputPath("lanes_stored_values.dxf");
    vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--open " + SampleDrawing() + " --save " + drawn,
        std::string("ARXLOAD civ_lanes\n") + kLanesOfTheRoad + "click 1\n");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    ASSERT_NE(vantor::host::openDrawing(drawn), nullptr);
    const CString dictionary = LaneDictionaryOfTheRoad();
    ASSERT_FALSE(dictionary.IsEmpty());
    CString vehicles;
    ASSERT_TRUE(KeluaXrecord(dictionary, L"LANES_VEHTYP", AcDb::kForRead).Get(1, &vehicles, 0));
    struct Case {
        const wchar_t* key;
        const wchar_t* stored;
        const wchar_t* savedBack;
        const char* named;  // the note's reason and default, or nullptr
        const wchar_t* savedKey = nullptr;  // the key read back, when another
    };
    const char* const transitionNote = "keine Zahl von 0 bis 10000 oder -1; es gilt -1 (berechnet).";
    const char* const vehicleNote = "keine ganze Zahl von 0 bis 16777215; es gilt ";
    const Case cases[] = {
        {L"LANES_TRANSITION", L"0,4", L"0.400000", nullptr},
        {L"LANES_TRANSITION", L"-1", L"-1.000000", nullptr},
        {L"LANES_TRANSITION", L"", L"-1.000000", nullptr},
        {L"LANES_TRANSITION", L"nan", L"-1.000000", transitionNote},
        {L"LANES_TRANSITION", L"1e309", L"-1.000000", transitionNote},
        {L"LANES_TRANSITION", L"-5", L"-1.000000", transitionNote},
        {L"LANES_TRANSITION", L"abc", L"-1.000000", transitionNote},
        {L"LANES_VEHTYP", L"abc", vehicles, vehicleNote},
        {L"LANES_VEHTYP", L"0,4", vehicles, vehicleNote},
        {L"LANES_VEHTYP", L"nan", vehicles, vehicleNote},
        {L"LANES_VEHTYP", L"1e309", vehicles, vehicleNote},
        {L"LANES_VEHTYP", L"-5", vehicles, vehicleNote},
        // Without stored vehicles the road's category chooses them.
        {L"ROAD_CATEGORY", L"abc", vehicles, "keine ganze Zahl von 0 bis 255; es gilt 0.", L"LANES_VEHTYP"},
        {L"ROAD_CATEGORY", L"1e309", vehicles, "keine ganze Zahl von 0 bis 255; es gilt 0.", L"LANES_VEHTYP"},
    };
    for (const Case& c : cases) {
        const std::string stored(c.stored, c.stored + std::wcslen(c.stored));
        SCOPED_TRACE(std::string(c.key, c.key + std::wcslen(c.key)) + " \"" + stored + "\"");
        ASSERT_NE(vantor::host::openDrawing(drawn), nullptr);
        KeluaXrecord(dictionary, c.key, AcDb::kForWrite).Set(1, CString(c.stored));
        if (c.savedKey != nullptr)
            KeluaXrecord(dictionary, c.savedKey, AcDb::kForWrite).Set(1, CString());
        const std::string edited = vantor::test::outputPath("lanes_stored_values_edited.dxf");
        const std::string saved = vantor::test::outputPath("lanes_stored_values_saved.dxf");
        ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), edited));
        std::remove(saved.c_str());
        outcome = vantor::test::runVantorWithScript("--open " + edited + " --save " + saved,
                                                    std::string("ARXLOAD civ_lanes\n") + kLanesOfTheRoad + "click 1\n");
        EXPECT_EQ(outcome.status, 0) << outcome.out;
        const std::string key(c.key, c.key + std::wcslen(c.key));
        const std::string name(dictionary.GetString(), dictionary.GetString() + dictionary.GetLength());
        const std::string note = "rterbuch " + name + ", " + key + " \"" + stored + "\": ";
        EXPECT_EQ(outcome.out.find(note) != std::string::npos, c.named != nullptr) << outcome.out;
        if (c.named != nullptr)
            EXPECT_NE(outcome.out.find(note + c.named), std::string::npos) << outcome.out;
        ASSERT_NE(vantor::host::openDrawing(saved), nullptr);
        CString back;
        EXPECT_TRUE(KeluaXrecord(dictionary, c.savedKey ? c.savedKey : c.key, AcDb::kForRead).Get(1, &back, 0));
        EXPECT_EQ(back, c.savedBack);
    }
}

}  // namespace

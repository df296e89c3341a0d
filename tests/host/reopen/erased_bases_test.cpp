// A road at survey coordinates (8-digit eastings) carrying lanes with their
// hatch, a widening and a bus bay on each lane boundary, a corner rounding to
// a side road and a drop island between both; then one change per session
// from the same drawing. Every dependant follows its base or is named on the
// command line, once: a base erased names what stood on it, a lane boundary
// erased is drawn anew without taking the other boundary's dependants along,
// and a bus bay the shorter road cannot carry is named once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "acad/arx.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "family_scripts.h"
#include "run_vantor.h"
#include "sample_road_scripts.h"
#include "saved_drawing_lookups.h"

namespace fs = std::filesystem;
using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

// X0, Y0 = 32500000, 5600000: the road runs east 120 m, round R 250 to the
// left for 90 m, then 200 m straight; stations from 0.
const std::string kRoad = "CIVALIGN\nAchse 1\nNord\n32500000,5600000\n0\n0\nL 120, A 250 90, L 200\n";
// The side road A crossing the road at X0 + 60, and the turning lanes' edges
// C and D of the drop island.
const std::string kSideRoads = axis("A", "32500060,5599750", 90, 310) + axis("C", "32500000,5600006", 0, 120) +
                               axis("D", "32500120,5600005", 180, 120);
// A widening from station 140 (in the curve) and a bus bay at 300 (on the
// last straight) outside each boundary: side 0 is the right, 1 the left.
std::string wideningAndBusBay(const std::string& boundary, int side)
{
    const std::string pick = "#{" + boundary + "}\n";
    const std::string sideItem = "#" + std::to_string(side) + "\n";
    return "CIV_Widening\n[dialog 102]\nclick 181\n" + pick +
           "[dialog 102]\nselect 158 " + sideItem +
           "set 168 140\nset 159 2.5\nset 176 30\nset 197 40\nset 190 35\nclick 1\n"
           "C3D_Busstop\n[dialog 119]\nclick 121\n" + pick +
           "[dialog 119]\nselect 143 Gelenkbus\nselect 114 " + sideItem + "set 105 300\nclick 1\n";
}

// The rounding of 12 m in the corner north-west of the crossing, and the drop
// island between A, the road, C and D.
const std::string kRoundingAndIsland = "C3D_TRACTRIX\n[dialog *]\ntab 0\nset 205 12\nselect 273 Polylinie\n"
                                       "check 233 1\nclick 201\n#{Achse 1} 32500040,5600000\n"
                                       "[dialog *]\nclick 261\n#{A} 32500060,5600040\n[dialog *]\nok\n"
                                       "c3d_Islands\n[dialog 101]\nclick 208\n#{A} 32500060,5599960\n"
                                       "[dialog 101]\nclick 209\n#{Achse 1} 32500070,5600000\n"
                                       "[dialog 101]\nclick 210\n#{C} 32500040,5600006\n"
                                       "[dialog 101]\nclick 225\n#{D} 32500080,5600005\n[dialog 101]\nok\n";

const std::string kModules = "--load civ_lanes --load CIV_Widening --load Tractrix --load CIV_Islands ";

Outcome session(const std::string& options, const std::string& script, const fs::path& scriptFile)
{
    std::ofstream(scriptFile, std::ios::binary) << script;
    return runVantorCommand(kModules + options + " " + shellWord(scriptFile));
}

// A widening or bus bay of a saved drawing: its main element and its base.
struct Dependant {
    bool busBay = false;
    std::string base;
    std::vector<AcGePoint2d> vertices;
};

class SavedDrawing {
public:
    explicit SavedDrawing(const fs::path& path) : m_db(false)
    {
        EXPECT_EQ(m_db.dxfIn(path.wstring().c_str()), Acad::eOk) << path;
    }
    AcDbObjectId id(const std::string& handle)
    {
        AcDbObjectId found;
        if (m_db.getAcDbObjectId(found, false, AcDbHandle(std::wstring(handle.begin(), handle.end()).c_str())) !=
            Acad::eOk)
            return AcDbObjectId();
        return found;
    }
    // Main element handle to the widening or bus bay it holds.
    std::map<std::string, Dependant> dependants()
    {
        std::map<std::string, Dependant> found;
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, m_db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
            return found;
        const std::vector<AcDbObjectId> ids = space->entityIds();
        space->close();
        for (AcDbObjectId id : ids) {
            AcDbPolyline* line = nullptr;
            if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk)
                continue;
            const std::string base = firstText(line, L"C3D_MAINHANDLE");
            if (!base.empty()) {
                Dependant d;
                d.busBay = !firstText(line, L"C3D_BUSSTOP").empty();
                d.base = base;
                for (unsigned i = 0; i < line->numVerts(); ++i) {
                    AcGePoint2d v;
                    line->getPointAt(i, v);
                    d.vertices.push_back(v);
                }
                ACHAR handle[20];
                id.handle().getIntoAsciiBuffer(handle, 20);
                found[text(handle)] = d;
            }
            line->close();
        }
        return found;
    }
    // How far a point lies from the polyline of the handle; -1 when there is none.
    double offBase(const std::string& handle, const AcGePoint2d& p)
    {
        AcDbPolyline* line = nullptr;
        if (acdbOpenObject(line, id(handle), AcDb::kForRead) != Acad::eOk)
            return -1.0;
        AcGePoint3d on;
        line->getClosestPointTo(AcGePoint3d(p.x, p.y, 0), on);
        line->close();
        return on.distanceTo(AcGePoint3d(p.x, p.y, 0));
    }

private:
    // The first value of the object's extended data of the application as
    // text (numbers written out); empty when it has none.
    static std::string firstText(const AcDbObject* object, const wchar_t* app)
    {
        resbuf* data = object->xData(app);
        const resbuf* value = data != nullptr ? data->rbnext : nullptr;
        std::string found;
        if (value != nullptr && value->restype == 1000 && value->resval.rstring != nullptr)
            found = text(value->resval.rstring);
        else if (value != nullptr && (value->restype == 1070 || value->restype == 1071))
            found = std::to_string(value->restype == 1070 ? value->resval.rint : value->resval.rlong);
        acutRelRb(data);
        return found;
    }
    AcDbDatabase m_db;
};

struct Change {
    const char* name;
    std::string script;
    // Lines the command line must say exactly once; {NAME}: a handle drawn,
    // {wideningL}, {busL}, {wideningR}, {busR}: the dependants of {left} and {right}.
    std::vector<std::string> saidOnce;
    std::vector<std::string> following;  // dependants that must end on their (new) base
    std::vector<std::string> leftAlone;  // dependants that must stay as they were
};

class ErasedBases : public ::testing::TestWithParam<Change> {};

TEST_P(ErasedBases, EveryDependantFollowsOrIsNamedOnce)
{
    const Change& c = GetParam();
    const fs::path dir = outputDir();
    std::map<std::string, std::string> handles;
    const fs::path drawn = dir / "drawn.dxf";
    {
        const fs::path bases = dir / "bases.dxf", lanes = dir / "lanes.dxf";
        Outcome r = session("--save " + shellWord(bases), kRoad + kSideRoads, dir / "bases.scr");
        ASSERT_EQ(r.status, 0) << r.out;
        alignmentsSaid(r.out, handles);
        r = session("--open " + shellWord(bases) + " --save " + shellWord(lanes), kSampleLanesScript, dir / "lanes.scr");
        ASSERT_EQ(r.status, 0) << r.out;
        lookUp(lanes, {{"left", L"C3D_LANE", L"-1"}, {"right", L"C3D_LANE", L"1"}}, handles);
        ASSERT_EQ(handles.count("left") + handles.count("right"), 2u);
        r = session("--open " + shellWord(lanes) + " --save " + shellWord(drawn),
                    substituted(wideningAndBusBay("left", 1) + wideningAndBusBay("right", 0) + kRoundingAndIsland,
                                handles),
                    dir / "drawn.scr");
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_FALSE(has(r.out, "unanswered")) << r.out;
        ASSERT_FALSE(has(r.out, "not built")) << r.out;
        lookUp(drawn, {{"drop", L"ISLAND_TYPE", L"0"}, {"rounding", L"ELEM_TYPE", L"TR;ROUND;1"}}, handles);
        ASSERT_EQ(handles.count("drop") + handles.count("rounding"), 2u) << r.out;
        SavedDrawing saved(drawn);
        for (const auto& [handle, d] : saved.dependants())
            handles[std::string(d.busBay ? "bus" : "widening") + (d.base == handles["left"] ? "L" : "R")] = handle;
        ASSERT_EQ(handles.count("wideningL") + handles.count("busL") + handles.count("wideningR") +
                      handles.count("busR"),
                  4u);
    }
    std::map<std::string, Dependant> before = SavedDrawing(drawn).dependants();

    const fs::path changed = dir / (std::string(c.name) + ".dxf");
    const Outcome r = session("--open " + shellWord(drawn) + " --save " + shellWord(changed),
                              substituted(c.script, handles), dir / (std::string(c.name) + ".scr"));
    ASSERT_EQ(r.status, 0) << r.out;
    for (const std::string& line : c.saidOnce)
        EXPECT_EQ(occurrences(r.out, substituted(line, handles)), 1u) << substituted(line, handles) << "\n" << r.out;

    SavedDrawing after(changed);
    std::map<std::string, Dependant> now = after.dependants();
    for (const std::string& name : c.following) {
        const std::string handle = handles[name];
        ASSERT_EQ(now.count(handle), 1u) << name;
        const Dependant& d = now[handle];
        ASSERT_FALSE(d.vertices.empty()) << name;
        for (const AcGePoint2d& end : {d.vertices.front(), d.vertices.back()}) {
            const double off = after.offBase(d.base, end);
            EXPECT_GE(off, 0.0) << name << ": its base " << d.base << " is gone";
            EXPECT_LT(off, 1e-6) << name << " does not end on its base " << d.base;
        }
    }
    for (const std::string& name : c.leftAlone) {
        const std::string handle = handles[name];
        ASSERT_EQ(now.count(handle), 1u) << name;
        ASSERT_EQ(now[handle].vertices.size(), before[handle].vertices.size()) << name;
        for (size_t i = 0; i < now[handle].vertices.size(); ++i)
            EXPECT_TRUE(now[handle].vertices[i].isEqualTo(before[handle].vertices[i])) << name << " moved at " << i;
    }
}

const std::string kErasedWidening = "Widening left where it was and no longer rebuilt: ";
const std::string kErasedBusBay = "Bus bay left where it was and no longer rebuilt: ";
const std::string kTighterCurve = "CIVALIGN\nAchse 1\nYes\n\n\nL 120, A 200 90, L 200\n";

const Change kChanges[] = {
    // The right boundary is kept by the road's change: what stands on it
    // follows; the left one is drawn anew and what stood on it was named.
    {"LeftBoundaryErasedThenTheRoadChanged",
     "ERASE\n#{left}\n" + kTighterCurve,
     {kErasedWidening + "{wideningL}, its base erased: {left}", kErasedBusBay + "{busL}, its base erased: {left}"},
     {"wideningR", "busR"},
     {"wideningL", "busL"}},
    // Undoing the erase names nothing more.
    {"LeftBoundaryErasedAndUndone",
     "ERASE\n#{left}\nUNDO\n",
     {kErasedWidening + "{wideningL}, its base erased: {left}", kErasedBusBay + "{busL}, its base erased: {left}"},
     {"wideningL", "busL", "wideningR", "busR"},
     {}},
    // The road's lanes go with it; each dependant says what it does.
    {"RoadErased",
     "ERASE\n#{Achse 1}\n",
     {kErasedWidening + "{wideningL}, its base erased: {left}", kErasedBusBay + "{busL}, its base erased: {left}",
      kErasedWidening + "{wideningR}, its base erased: {right}", kErasedBusBay + "{busR}, its base erased: {right}",
      "Insel bleibt, wie sie ist; eine ihrer Kurven ist gel\xC3\xB6scht: {drop}, gel\xC3\xB6schte Kurve {Achse 1}",
      "Ausrundung bleibt, wie sie ist; eine ihrer Kanten ist gel\xC3\xB6scht: {rounding}, gel\xC3\xB6schte Kante {Achse 1}"},
     {},
     {"wideningL", "busL", "wideningR", "busR"}},
    // Then the side road moves: the rounding and the island cannot follow.
    {"RoadErasedThenTheSideRoadMoved",
     "ERASE\n#{Achse 1}\nMOVE\n#{A}\n0,0\n3,0\n",
     {"Ausrundung nicht neu berechnet und belassen, wo sie war; eine ihrer Kanten fehlt: {rounding}",
      "Insel nicht neu konstruiert und belassen: {drop}"},
     {},
     {}},
    {"SideRoadErased",
     "ERASE\n#{A}\n",
     {"Insel bleibt, wie sie ist; eine ihrer Kurven ist gel\xC3\xB6scht: {drop}, gel\xC3\xB6schte Kurve {A}",
      "Ausrundung bleibt, wie sie ist; eine ihrer Kanten ist gel\xC3\xB6scht: {rounding}, gel\xC3\xB6schte Kante {A}"},
     {"wideningL", "busL", "wideningR", "busR"},
     {}},
    // The road ends 30 m after the bus bays' start: each is named once.
    {"ShorterRoad",
     "CIVALIGN\nAchse 1\nYes\n\n\nL 120, A 250 90, L 120\n",
     {"Bus bay not rebuilt on its changed base and left where it was: {busL}",
      "Bus bay not rebuilt on its changed base and left where it was: {busR}"},
     {"wideningL", "wideningR"},
     {"busL", "busR"}},
};

INSTANTIATE_TEST_SUITE_P(Changes, ErasedBases, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

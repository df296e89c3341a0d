// Islands of every type built in vantor on road curves drawn as survey and
// design drawings hold them: lightweight and old-style 2D polylines, some
// mirrored, the side road's curves at one height and the main road's at
// another (2, -2, 350.5 against 0). Each island's outline lies where its twin
// on level curves at 0 lies, in plan.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "KeluaXdata.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"
#include "island_record.h"
#include "islands_test_support.h"
#include "plan_outline.h"
#include "run_vantor.h"
#include "test_output.h"
#include "user_curves.h"

namespace {

namespace fs = std::filesystem;
using vantor::test::DrawnAs;
using vantor::test::PlanPath;
using vantor::test::UserCurve;

// How a variant draws the picked curves.
struct Variant {
    std::string name;
    UserCurve drawnAs;
    double sideRoad;  // height of A, C and AR (and of the acute junction's A)
    double mainRoad;  // height of B and D
};

// The curves a user picks: a square junction (side-road axis A, main-road
// edge B, left-turn lane edges C and D, side-road lane edge AR) and beside it
// a junction at 55 degrees for the type-2 island.
struct Picked {
    const char* handle;
    std::vector<std::pair<double, double>> points;
    bool sideRoad;
};

constexpr double kAcuteX = 1000.0;

std::vector<Picked> Curves()
{
    const double a = 55.0 * std::numbers::pi / 180.0, cx = std::cos(a), cy = std::sin(a);
    return {
        {"A0", {{0, -250}, {0, 60}}, true},
        {"B0", {{-250, 0}, {250, 0}}, false},
        {"C0", {{-250, 6}, {250, 6}}, true},
        {"D0", {{250, 5}, {-250, 5}}, false},
        {"E0", {{-10, 50}, {-10, -250}}, true},
        {"A1", {{kAcuteX - 250 * cx, -250 * cy}, {kAcuteX + 60 * cx, 60 * cy}}, true},
        {"B1", {{kAcuteX - 250, 0}, {kAcuteX + 250, 0}}, false},
        {"C1", {{kAcuteX - 250, 6}, {kAcuteX + 250, 6}}, true},
        {"D1", {{kAcuteX + 250, 5}, {kAcuteX - 250, 5}}, false},
    };
}

std::string Drawing(const Variant& v)
{
    std::vector<std::string> entities;
    for (const Picked& c : Curves()) {
        PlanPath path;
        for (const auto& [x, y] : c.points)
            path.vertices.push_back({x, y, 0.0});
        path.height = c.sideRoad ? v.sideRoad : v.mainRoad;
        entities.push_back(vantor::test::curveDxf(path, v.drawnAs, c.handle));
    }
    return vantor::test::drawingDxf(entities);
}

std::string Pick(const std::string& handle, double x, double y)
{
    return "#" + handle + " " + std::to_string(x) + "," + std::to_string(y) + "\n";
}

// Types 1 (drop island), 4 (arc side R 12) on the square junction and 2 on
// the acute one.
std::string FirstScript()
{
    const double a = 55.0 * std::numbers::pi / 180.0;
    return "ARXLOAD CIV_Islands\n"
           "c3d_Islands\n[dialog 101]\nclick 208\n" +
           Pick("A0", 0, -40) + "[dialog 101]\nclick 209\n" + Pick("B0", 10, 0) + "[dialog 101]\nclick 210\n" +
           Pick("C0", -20, 6) + "[dialog 101]\nclick 225\n" + Pick("D0", 20, 5) +
           "[dialog 101]\nok\n"
           "c3d_Islands\n[dialog 101]\ntab 3\nclick 368\n" +
           Pick("A0", 0, -20) + "[dialog 101]\nclick 369\n" + Pick("B0", 20, 0) +
           "[dialog 101]\nset 336 12\nset 389 6\nok\n"
           "c3d_Islands\n[dialog 101]\ntab 1\nclick 241\n" +
           Pick("A1", kAcuteX - 40 * std::cos(a), -40 * std::sin(a)) + "[dialog 101]\ntab 1\nclick 242\n" +
           Pick("B1", kAcuteX + 10, 0) + "[dialog 101]\ntab 1\nclick 243\n" + Pick("C1", kAcuteX - 20, 6) +
           "[dialog 101]\ntab 1\nclick 244\n" + Pick("D1", kAcuteX + 20, 5) +
           "[dialog 101]\ntab 1\nset 251 12.5\nset 260 12.5\nset 254 50\nset 257 1.2\nok\n";
}

// Type 3 placed by the drop island and the side road's lane edge AR.
std::string SecondScript(const std::string& drop)
{
    return "ARXLOAD CIV_Islands\n"
           "c3d_Islands\n[dialog 101]\ntab 2\nclick 304\n" +
           Pick(drop, 0, -20) + "[dialog 101]\nclick 305\n" + Pick("E0", -10, -40) + "[dialog 101]\nok\n";
}

std::string HandleText(AcDbObjectId id)
{
    ACHAR text[17] = {};
    id.handle().getIntoAsciiBuffer(text, 17);
    return std::string(text, text + std::char_traits<ACHAR>::length(text));
}

class RaisedCurveIslands : public islands_test::IslandDrawingTest {
protected:
    // The main element of each island of the working drawing by its type.
    static std::map<int, AcDbObjectId> Islands()
    {
        std::map<int, AcDbObjectId> found;
        AcDbBlockTableRecord* space = nullptr;
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
            return found;
        for (AcDbObjectId id : space->entityIds()) {
            KeluaXdata xdata(id, AcDb::kForRead);
            int type = -1;
            if (xdata.IsValid() && xdata.GetValue(island_key::kType, &type, 0))
                found[type] = id;
        }
        space->close();
        return found;
    }

    // Each island's outline in plan (x, y, bulge counter-clockwise seen from above) by its type.
    static std::map<int, std::vector<double>> Outlines(const Variant& v)
    {
        const fs::path dir = vantor::test::outputDir() / "raised_curve_islands";
        fs::create_directories(dir);
        std::string tag = v.name;
        for (char& c : tag)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        const fs::path start = dir / (tag + ".dxf"), first = dir / (tag + "_1.dxf"), second = dir / (tag + "_2.dxf");
        std::ofstream(start, std::ios::binary) << Drawing(v);
        const std::string support = std::string(" --support ") + VANTOR_TEST_DIR;
        vantor::test::Outcome r = vantor::test::runVantorWithScript(
            "--open " + start.string() + support + " --save " + first.string(), FirstScript(), dir / "scripts");
        EXPECT_EQ(r.status, 0) << v.name << "\n" << r.out;
        std::map<int, std::vector<double>> outlines;
        if (r.status != 0 || vantor::host::openDrawing(first) == nullptr)
            return outlines;
        std::map<int, AcDbObjectId> islands = Islands();
        if (islands.count(0) == 0) {
            ADD_FAILURE() << v.name << ": no drop island\n" << r.out;
            return outlines;
        }
        r = vantor::test::runVantorWithScript("--open " + first.string() + support + " --save " + second.string(),
                                              SecondScript(HandleText(islands[0])), dir / "scripts");
        EXPECT_EQ(r.status, 0) << v.name << "\n" << r.out;
        if (r.status != 0 || vantor::host::openDrawing(second) == nullptr)
            return outlines;
        for (const auto& [type, id] : Islands())
            vantor::test::appendPlanOutline(id, outlines[type]);
        return outlines;
    }
};

TEST_F(RaisedCurveIslands, EveryTypeOnCurvesAtOtherHeightsLiesWhereItsTwinAtZeroLies)
{
    const Variant twin{"world LWPOLYLINE at 0", {DrawnAs::kLwPolyline, false}, 0.0, 0.0};
    const std::map<int, std::vector<double>> expected = Outlines(twin);
    ASSERT_EQ(expected.size(), 4u) << "islands of types 1 to 4 on the level curves";
    for (const auto& [type, numbers] : expected)
        ASSERT_GE(numbers.size(), 9u) << "type " << type + 1;

    const UserCurve forms[] = {{DrawnAs::kLwPolyline, false}, {DrawnAs::kPolyline, false}, {DrawnAs::kLwPolyline, true}};
    for (const UserCurve& form : forms)
        for (const double height : {2.0, -2.0, 350.5})
            for (const bool sideRaised : {true, false}) {
                const Variant v{vantor::test::curveName(form) + (sideRaised ? ", side road at " : ", main road at ") +
                                    std::to_string(height),
                                form, sideRaised ? height : 0.0, sideRaised ? 0.0 : height};
                SCOPED_TRACE(v.name);
                const std::map<int, std::vector<double>> made = Outlines(v);
                ASSERT_EQ(made.size(), expected.size());
                for (const auto& [type, numbers] : expected) {
                    const std::vector<double>& got = made.at(type);
                    ASSERT_EQ(got.size(), numbers.size()) << "type " << type + 1;
                    for (size_t i = 0; i < numbers.size(); ++i)
                        EXPECT_NEAR(got[i], numbers[i], 1e-6) << "type " << type + 1 << ", number " << i;
                }
            }
}

}  // namespace

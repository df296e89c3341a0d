// Lanes along loops: roads whose arc turns more than half a turn, drawn as
// polylines and as lane alignments, near the origin and on the national
// grid, against the parallels worked out in closed form.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/dbhatch.h"
#include "acad/dbpolyline.h"
#include "civil/db_alignment.h"
#include "lane_drawing_fixture.h"
#include "lane_entities.h"
#include "offset_path.h"

namespace {

using lanes_test::LaneDrawingTest;
using vantor::test::OffsetPath;
using vantor::test::PathPiece;

constexpr double kDirection = 0.4;  // of every road the fixture lays
constexpr double kLeftWidth = 3.5;
constexpr double kRightWidth = 3.0;

struct Place {
    const char* name;
    double x, y;
};
const Place kPlaces[] = {{"near the origin", 0.0, 0.0}, {"on the national grid", 32500000.0, 5600000.0}};

// A boundary as drawn, walked by its length.
struct Drawn {
    double length = 0.0;
    std::vector<AcGePoint2d> samples;  // at length * k / kSamples
};
constexpr int kSamples = 360;

class LongArcLanes : public LaneDrawingTest {
protected:
    // A road of the pieces at the place with one lane a side, its lanes
    // drawn (as alignments when asAlignments) without widenings, hatched.
    void DrawLanesOn(const std::vector<PathPiece>& pieces, const Place& at, bool asAlignments)
    {
        std::vector<vantor::civil::ElementSpec> elements;
        for (const PathPiece& p : pieces)
            elements.push_back(p.radius == 0.0 ? vantor::civil::lineSpec(p.length)
                                               : vantor::civil::arcSpec(p.radius, p.length));
        const std::wstring name = L"Rampe " + std::to_wstring(++roads_);
        const AcDbObjectId road = AddRoad(name, AddSite(L"Knoten " + std::to_wstring(roads_)), at.x, at.y, elements);
        handle_ = HandleTextOf(road);
        LoadLaneData();
        WriteLaneRows(handle_, {{-1, L"L1", kLeftWidth}, {1, L"R1", kRightWidth}});
        const std::wstring site = L"Knoten " + std::to_wstring(roads_);
        EXPECT_EQ(RunAccepted(road,
                              [&](LaneRunData& run) {
                                  run.drawWidenings = false;
                                  if (asAlignments) {
                                      run.nameBase = name.c_str();
                                      run.laneSite = site.c_str();
                                  }
                              }),
                  2);
    }

    AcDbObjectId BoundaryOfLane(int number) const
    {
        for (const AcDbObjectId& id : SelectTaggedFor(kLaneTag, handle_)) {
            AcDbObject* object = nullptr;
            if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
                continue;
            const int found = TaggedLaneNumber(object);
            object->close();
            if (found == number)
                return id;
        }
        return AcDbObjectId();
    }

    static Drawn Walk(AcDbObjectId id)
    {
        Drawn d;
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            return d;
        if (auto* polyline = AcDbPolyline::cast(entity)) {
            double end = 0.0;
            polyline->getEndParam(end);
            polyline->getDistAtParam(end, d.length);
            for (int k = 0; k <= kSamples; ++k) {
                AcGePoint3d p;
                polyline->getPointAtDist(d.length * k / kSamples, p);
                d.samples.emplace_back(p.x, p.y);
            }
        } else if (auto* lane = AeccDbAlignment::cast(entity)) {
            d.length = lane->geometry().length();
            for (int k = 0; k <= kSamples; ++k) {
                const vantor::civil::ElementPose pose = lane->geometry().poseAtDistance(d.length * k / kSamples);
                d.samples.emplace_back(pose.point.x, pose.point.y);
            }
        }
        entity->close();
        return d;
    }

    // The boundary of the lane agrees with the road's parallel at offset.
    void ExpectParallel(int lane, const std::vector<PathPiece>& pieces, const Place& at, double offset,
                        const std::string& what)
    {
        SCOPED_TRACE(what);
        const AcDbObjectId id = BoundaryOfLane(lane);
        ASSERT_FALSE(id.isNull());
        const OffsetPath expected(at.x, at.y, kDirection, pieces, offset);
        const Drawn drawn = Walk(id);
        // Ten micrometres: a polyline holds a loop of 359 degrees by its ends,
        // under a metre apart, and its bulge; on the national grid their last
        // digits alone move its radius by some tenths of a micrometre.
        EXPECT_NEAR(drawn.length, expected.length(), 1e-5);
        ASSERT_EQ(drawn.samples.size(), static_cast<size_t>(kSamples + 1));
        double worst = 0.0;
        for (int k = 0; k <= kSamples; ++k) {
            const OffsetPath::Point p = expected.at(expected.length() * k / kSamples);
            worst = std::max(worst, std::hypot(drawn.samples[k].x - p.x, drawn.samples[k].y - p.y));
        }
        EXPECT_LT(worst, 1e-5);
    }

    CString handle_;
    int roads_ = 0;
};

TEST_F(LongArcLanes, LoopLanesFollowTheRoadAsPolylinesAndAsAlignments)
{
    constexpr double kRadius = 55.0;
    for (const double degrees : {190.0, 270.0, 359.0})
        for (const double turn : {1.0, -1.0})
            for (const Place& at : kPlaces)
                for (const bool asAlignments : {false, true}) {
                    const double sweep = degrees * std::numbers::pi / 180.0;
                    const std::vector<PathPiece> road = {{0.0, 100.0}, {turn * kRadius, sweep * kRadius}, {0.0, 50.0}};
                    const std::string what = std::to_string(static_cast<int>(degrees)) +
                                             (turn > 0 ? " left " : " right ") + at.name +
                                             (asAlignments ? " as alignments" : " as polylines");
                    DrawLanesOn(road, at, asAlignments);
                    ExpectParallel(-1, road, at, kLeftWidth, what + ", left lane");
                    ExpectParallel(1, road, at, -kRightWidth, what + ", right lane");
                }
}

TEST_F(LongArcLanes, TwoArcsTurningTogetherMoreThanHalfATurn)
{
    const std::vector<PathPiece> road = {{0.0, 100.0}, {1000.0, 100.0}, {0.0, 50.0}, {-60.0, 150.0}, {-60.0, 100.0},
                                         {0.0, 20.0}};
    for (const Place& at : kPlaces)
        for (const bool asAlignments : {false, true}) {
            DrawLanesOn(road, at, asAlignments);
            const std::string what = std::string(at.name) + (asAlignments ? " as alignments" : " as polylines");
            ExpectParallel(-1, road, at, kLeftWidth, what + ", left lane");
            ExpectParallel(1, road, at, -kRightWidth, what + ", right lane");
        }
}

}  // namespace

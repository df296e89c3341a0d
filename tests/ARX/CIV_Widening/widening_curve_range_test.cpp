// Bus bays of every vehicle type and widenings of every shape on the inner
// and the outer boundary of curves from R 60 to R 400, near the origin and
// at survey coordinates: each outline is whole (from the base out to the
// full width and back, tangent where its arcs join, never turning back), or
// the engine refuses it and names the part that does not fit.

#include <cmath>
#include <cwchar>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "KeluaXdata.h"
#include "bulge_arc.h"
#include "widening_test_support.h"

using namespace widening_test;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLane = 3.5;
const AcGeVector3d kPlaces[] = {AcGeVector3d(0, 0, 0), AcGeVector3d(32500000.0, 5600000.0, 0.0)};

class WideningCurveRange : public WideningReactorDrawingTest {
protected:
    // A lane boundary turning left: 80 m straight, 130 m round the curve of
    // the road's radius R (the boundary 3.5 m inside or outside it), 80 m
    // straight.
    AcDbObjectId Boundary(double R, bool inner, const AcGeVector3d& s)
    {
        const double r = inner ? R - kLane : R + kLane;
        const double sweep = 130.0 / R;
        const AcGePoint2d a(s.x, s.y), b(s.x + 80, s.y);
        const AcGePoint2d c(b.x + r * std::sin(sweep), b.y + r * (1 - std::cos(sweep)));
        const AcGePoint2d d(c.x + 80 * std::cos(sweep), c.y + 80 * std::sin(sweep));
        return AddPolyline({{a.x, a.y, 0}, {b.x, b.y, std::tan(sweep / 4)}, {c.x, c.y, 0}, {d.x, d.y, 0}});
    }

    static double DistanceTo(AcDbObjectId base, const AcGePoint3d& p)
    {
        AcDbPolyline* line = nullptr;
        if (acdbOpenObject(line, base, AcDb::kForRead) != Acad::eOk)
            return 1e300;
        AcGePoint3d on;
        line->getClosestPointTo(AcGePoint3d(p.x, p.y, 0), on);
        line->close();
        return on.distanceTo(AcGePoint3d(p.x, p.y, 0));
    }

    // Whole: it starts and ends on the base, reaches the width, and every
    // join where an arc meets turns by less than a hundredth of a degree
    // (but for sampled transitions);
    // no arc of half a turn, no step back against the one before.
    static void ExpectWhole(AcDbObjectId base, const AcGePoint3dArray& o, double width, bool sampled,
                            const std::string& what)
    {
        ASSERT_GE(o.length(), 3) << what;
        EXPECT_LT(DistanceTo(base, o[0]), 1e-6) << what << ": does not start on the base";
        EXPECT_LT(DistanceTo(base, o[o.length() - 1]), 1e-6) << what << ": does not end on the base";
        double widest = 0.0;
        for (int i = 0; i < o.length(); ++i)
            widest = std::max(widest, DistanceTo(base, o[i]));
        EXPECT_NEAR(widest, width, 1e-3) << what << ": the full width is not reached";
        for (int i = 0; i + 1 < o.length(); ++i)
            EXPECT_LT(std::fabs(o[i].z), 1.0) << what << ": arc of half a turn at " << i;
        for (int i = 1; i + 1 < o.length(); ++i) {
            const AcGePoint2d p0(o[i - 1].x, o[i - 1].y), p1(o[i].x, o[i].y), p2(o[i + 1].x, o[i + 1].y);
            AcGeVector2d in = bulge::EndDirection(p0, p1, o[i - 1].z);
            AcGeVector2d out = bulge::StartDirection(p1, p2, o[i].z);
            in.normalize();
            out.normalize();
            EXPECT_GT(in.dotProduct(out), 0.0) << what << ": turns back (a cusp) at " << i;
            // Sampled transitions meet the straight part in a chord's corner.
            if (!sampled && (o[i - 1].z != 0.0 || o[i].z != 0.0)) {
                EXPECT_LT((in - out).length(), 2e-4) << what << ": kink at " << i;
            }
        }
    }
};

TEST_F(WideningCurveRange, WholeOrRefusedWithThePartThatDoesNotFit)
{
    struct Shape {
        std::string name;
        twidening record;
    };
    std::vector<Shape> shapes;
    // The vehicle types of the shipped file.
    const double vehicles[][8] = {{16, 12, 12, 3, 40, 30, 20, 40},
                                  {20, 15, 15, 3, 50, 30, 20, 50},
                                  {23, 18, 15, 3.25, 50, 30, 25, 50},
                                  {20, 15, 15, 3.5, 50, 35, 25, 50}};
    for (const auto& v : vehicles) {
        tbusstop bus;
        bus.a = v[0], bus.l = v[1], bus.b = v[2], bus.t = v[3];
        bus.r1 = v[4], bus.r2 = v[5], bus.r3 = v[6], bus.r4 = v[7];
        bus.station = 100;
        Shape shape{"bus bay a " + std::to_string(v[0]) + " t " + std::to_string(v[3]), {}};
        BusStopToWideningRecord(bus, shape.record);
        shapes.push_back(shape);
    }
    for (int type : {0, 1, 2, 3}) {
        Shape shape{"widening type " + std::to_string(type), {}};
        twidening& w = shape.record;
        w.type1 = w.type2 = type;
        w.type3 = 0;
        w.offset = 3.0;
        w.length1 = w.length2 = 30;
        w.midLength = 20;
        w.r1 = w.r2 = w.r3 = w.r4 = 40;
        w.station0 = 100;
        shapes.push_back(shape);
    }
    for (double R : {60.0, 80.0, 150.0, 400.0}) {
        for (bool inner : {true, false}) {
            for (const Shape& shape : shapes) {
                const std::string what = shape.name + (inner ? " inside" : " outside") + " R " + std::to_string(R);
                int codes[2];
                for (int at = 0; at < 2; ++at) {
                    const AcDbObjectId base = Boundary(R, inner, kPlaces[at]);
                    twidening w = shape.record;
                    // Outside the carriageway: towards the centre on the inner boundary.
                    w.side = inner ? -1 : 1;
                    AcGePoint3dArray outline;
                    WideningFailure failure;
                    codes[at] = BuildWideningOutline(base, w, outline, 1, nullptr, nullptr, &failure);
                    if (codes[at] > 0) {
                        EXPECT_EQ(failure.part, WideningPart::None) << what;
                        ExpectWhole(base, outline, w.offset, w.type1 == 0 || w.type1 == 1, what);
                    } else {
                        EXPECT_EQ(codes[at], -1) << what;
                        EXPECT_TRUE(failure.part == WideningPart::Opening || failure.part == WideningPart::Closing ||
                                    failure.part == WideningPart::Straight)
                            << what;
                        EXPECT_GT(failure.station, 99.0) << what;
                    }
                }
                EXPECT_EQ(codes[0] > 0, codes[1] > 0) << what << " (" << codes[0] << ", " << codes[1] << ")";
            }
        }
    }
}

// The bus bays of the sample road at station 1000, right side: on the lane
// boundary 6.5 m inside its R 300 curve. The Standardbus's closing, two arcs
// joined by 5 m of straight on a straight road, finds its arcs overlapping
// there at its straight-road length; it ends where they just touch, a few
// decimetres further on, as the Gelenkbus is built outright.
TEST_F(WideningCurveRange, BusBaysInsideTheSampleRoadsCurveAreBuiltWhole)
{
    struct Row {
        const char* vehicle;
        double a, l, b, t, r1, r2, r3, r4;
    };
    const Row rows[] = {{"Standardbus", 16, 12, 12, 3, 40, 30, 20, 40},
                        {"Gelenkbus", 23, 18, 15, 3.25, 50, 30, 25, 50}};
    for (const Row& row : rows) {
        for (const AcGeVector3d& place : kPlaces) {
            const std::string what = std::string(row.vehicle) + (place.x > 0 ? " at survey coordinates" : "");
            const AcDbObjectId base = Boundary(300.0 - 3.0, true, place);
            tbusstop bus;
            bus.a = row.a, bus.l = row.l, bus.b = row.b, bus.t = row.t;
            bus.r1 = row.r1, bus.r2 = row.r2, bus.r3 = row.r3, bus.r4 = row.r4;
            bus.side = -1;
            bus.station = 100;
            twidening w;
            BusStopToWideningRecord(bus, w);
            AcGePoint3dArray outline;
            WideningFailure failure;
            double measured = 0.0;
            EXPECT_GT(BuildWideningOutline(base, w, outline, 1, &measured, nullptr, &failure), 0) << what;
            EXPECT_EQ(failure.part, WideningPart::None) << what;
            ExpectWhole(base, outline, w.offset, false, what);
            const double straight = w.length1 + w.midLength + w.length2;
            EXPECT_GE(measured, straight - 1e-6) << what;
            EXPECT_LT(measured, straight + 0.3) << what;
        }
    }
}

}  // namespace

namespace {

// A road tightened from R 400 to R 60: the bus bay on its inner boundary no
// longer fits; it stays as it was and the command line names it, its
// station, its side and the part.
TEST_F(WideningCurveRange, TighteningTheRoadReportsTheBayThatNoLongerFits)
{
    const AcDbObjectId base = Boundary(400.0, true, kPlaces[1]);
    tbusstop bus;
    bus.side = -1;
    bus.station = 100;
    const AcDbObjectId bay = MakeBusBay(base, bus);
    std::vector<AcGePoint2d> before;
    {
        AcDbPolyline* p = nullptr;
        ASSERT_EQ(acdbOpenObject(p, bay, AcDb::kForRead), Acad::eOk);
        for (unsigned i = 0; i < p->numVerts(); ++i) {
            AcGePoint2d v;
            p->getPointAt(i, v);
            before.push_back(v);
        }
        p->close();
    }
    // The same boundary round R 60 instead: its vertices rewritten in place.
    const AcDbObjectId tight = Boundary(60.0, true, kPlaces[1]);
    AcDbPolyline *from = nullptr, *to = nullptr;
    ASSERT_EQ(acdbOpenObject(from, tight, AcDb::kForRead), Acad::eOk);
    std::vector<AcDbPolyline::Vertex> vertices = from->vertexData();
    from->close();
    vantor::host::clearTranscript();
    ASSERT_EQ(acdbOpenObject(to, base, AcDb::kForWrite), Acad::eOk);
    for (unsigned i = 0; i < vertices.size(); ++i) {
        to->setPointAt(i, AcGePoint2d(vertices[i].x, vertices[i].y));
        to->setBulgeAt(i, vertices[i].bulge);
    }
    to->close();

    AcDbPolyline* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, bay, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(p->numVerts(), before.size());
    for (unsigned i = 0; i < p->numVerts(); ++i) {
        AcGePoint2d v;
        p->getPointAt(i, v);
        EXPECT_TRUE(v.isEqualTo(before[i])) << i;
    }
    p->close();
    ACHAR handle[17] = {};
    bay.handle().getIntoAsciiBuffer(handle, 17);
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(std::wstring(L"Bus bay not rebuilt on its changed base and left where it was: ") + handle +
                        L", 0+100.000, left side: the opening does not fit on the base."),
              std::wstring::npos)
        << std::string(said.begin(), said.end());
}

// A widening whose stored values were edited to what no widening is built
// from (a width or a part's length of 0 or below, a station beyond any
// drawing) is not rebuilt on its changed base: it stays where it was, and
// the command line names it, the key and the value.
TEST_F(WideningCurveRange, StoredValuesNoWideningIsBuiltFromAreNamedAtTheRebuild)
{
    struct Case {
        const wchar_t* key;
        double value;
        const wchar_t* said;
    };
    const Case cases[] = {
        {L"WID_OFFSET", -5.0, L"WID_OFFSET -5: keine Zahl \u00fcber 0 bis 10000"},
        {L"WID_OFFSET", 0.0, L"WID_OFFSET 0: keine Zahl \u00fcber 0 bis 10000"},
        {L"WID_LENGTH1", 0.0, L"WID_LENGTH1 0: keine Zahl \u00fcber 0 bis 10000"},
        {L"WID_MIDLENGTH", 0.0, L"WID_MIDLENGTH 0: keine Zahl \u00fcber 0 bis 1e+15"},
        {L"WID_STATION0", 1e300, L"WID_STATION0 1e+300: keine Zahl von -1e+09 bis 1e+09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key, c.key + std::wcslen(c.key)));
        const AcDbObjectId base = Boundary(400.0, true, kPlaces[1]);
        twidening record;
        record.side = -1;
        record.station0 = 20.0;
        const AcDbObjectId widening = MakeWidening(base, record);
        ASSERT_FALSE(widening.isNull());
        {
            KeluaXdata data(widening, AcDb::kForWrite);
            data.SetValue(c.key, c.value);
            data.Close();
        }
        const std::vector<AcGePoint2d> before = PolylineVertices(widening);
        ASSERT_FALSE(before.empty());
        vantor::host::clearTranscript();
        AcDbPolyline* to = nullptr;
        ASSERT_EQ(acdbOpenObject(to, base, AcDb::kForWrite), Acad::eOk);
        AcGePoint2d first;
        to->getPointAt(0, first);
        to->setPointAt(0, AcGePoint2d(first.x - 5.0, first.y));
        to->close();
        const std::vector<AcGePoint2d> after = PolylineVertices(widening);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_TRUE(after[i].isEqualTo(before[i])) << i;
        ACHAR handle[17] = {};
        widening.handle().getIntoAsciiBuffer(handle, 17);
        const std::wstring said = vantor::host::transcript();
        EXPECT_NE(said.find(std::wstring(L"Widening not rebuilt on its changed base and left where it was: ") + handle +
                            L", " + c.said),
                  std::wstring::npos)
            << std::string(said.begin(), said.end());
    }
}

// A straight part whose offset the host cannot give (round a hairpin 0.5 m
// wide, widened 3 m inwards) is refused with the station where it was to
// begin, whichever way it runs; outwards it is built.
TEST_F(WideningCurveRange, RefusedStraightPartNamesWhereItWasToBegin)
{
    struct Case {
        const char* what;
        int direction;
        int side;
        double station;
        WideningPart part;
    };
    const Case cases[] = {
        {"inwards, forwards into the bend", 0, -1, 195.0, WideningPart::Straight},
        {"inwards, backwards into the bend", 1, -1, 205.0, WideningPart::Straight},
        {"outwards, forwards round the bend", 0, 1, 195.0, WideningPart::None},
    };
    for (const Case& c : cases) {
        const AcDbObjectId base = AddPolyline({{0, 0, 0}, {200, 0, 0}, {200, 0.5, 0}, {0, 0.5, 0}});
        twidening w;
        w.type1 = w.type2 = -1;
        w.type3 = 0;
        w.offset = 3.0;
        w.side = c.side;
        w.direction = c.direction;
        w.midLength = 10.0;
        w.station0 = c.station;
        AcGePoint3dArray outline;
        WideningFailure failure;
        const int code = BuildWideningOutline(base, w, outline, 1, nullptr, nullptr, &failure);
        EXPECT_EQ(failure.part, c.part) << c.what;
        if (c.part == WideningPart::None) {
            EXPECT_GT(code, 0) << c.what;
        } else {
            EXPECT_EQ(code, -1) << c.what;
            EXPECT_DOUBLE_EQ(failure.station, c.station) << c.what;
        }
    }
}

}  // namespace

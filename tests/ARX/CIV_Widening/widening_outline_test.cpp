#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>

#include "KeluaXrecord.h"
#include "acad/hostsession.h"
#include "widening_test_support.h"

using namespace widening_test;

namespace {

// Only the opening (or only the straight part) of a widening at station d0.
twidening Opening(int type, double length, double d0 = 20.0)
{
    twidening w;
    w.type1 = type;
    w.type2 = -1;
    w.type3 = -1;
    w.length1 = length;
    w.station0 = d0;
    return w;
}

class WideningOutline : public WideningDrawingTest {};

struct WidthCase {
    int type;
    double length;
    double at;
    double width;
};

TEST_F(WideningOutline, TransitionWidthsFollowTheirProfile)
{
    const AcDbObjectId base = Straight();
    const WidthCase cases[] = {
        {0, 50, 12.5, 0.375}, {0, 50, 25, 1.5},      {0, 50, 50, 3.0},      {1, 50, 15, 9.0 / 14.0},
        {1, 50, 25, 1.5},     {1, 50, 35, 33.0 / 14},
    };
    for (const WidthCase& c : cases) {
        twidening w = Opening(c.type, c.length, 0.0);
        AcGePoint3dArray outline;
        ASSERT_GT(BuildWideningOutline(base, w, outline, 1), 0) << c.type;
        // Samples are about a metre apart; between them the curve is nearly straight.
        EXPECT_NEAR(WidthAt(outline, c.at), c.width, 2e-3) << "type " << c.type << " L " << c.length << " at " << c.at;
        EXPECT_NEAR(outline[outline.length() - 1].x, c.length, 1e-9);
    }
    // Too short for its parabolic ends, type 1 is type 0.
    twidening short0 = Opening(0, 20, 0.0), short1 = Opening(1, 20, 0.0);
    AcGePoint3dArray a, b;
    ASSERT_GT(BuildWideningOutline(base, short0, a, 1), 0);
    ASSERT_EQ(BuildWideningOutline(base, short1, b, 1), a.length());
    for (int i = 0; i < a.length(); ++i)
        EXPECT_EQ(a[i], b[i]) << i;
}

// The preview shows what fits of an opening near the base's end; the
// widening itself is refused at its start rather than drawn cut short.
TEST_F(WideningOutline, OpeningNearTheEndIsCutInThePreviewAndRefused)
{
    const AcDbObjectId base = Straight(200);
    twidening w = Opening(0, 50, 170);
    AcGePoint3dArray outline;
    ASSERT_GT(BuildWideningOutline(base, w, outline, 0), 0);
    EXPECT_NEAR(outline[outline.length() - 1].x, 200.0, 1e-9);
    EXPECT_NEAR(WidthAt(outline, 200), 3.0 - 3.0 * 20 * 20 / (2 * 25 * 25), 1e-9);

    WideningFailure failure;
    EXPECT_EQ(BuildWideningOutline(base, w, outline, 1, nullptr, nullptr, &failure), -1);
    EXPECT_EQ(failure.part, WideningPart::Opening);
    EXPECT_DOUBLE_EQ(failure.station, 170.0);
    EXPECT_TRUE(failure.atStart);
}

TEST_F(WideningOutline, ArcOpeningsOnAStraightBase)
{
    const AcDbObjectId base = Straight(300);
    twidening w = Opening(3, 50, 20);
    AcGePoint3dArray outline;
    ASSERT_EQ(BuildWideningOutline(base, w, outline, 1), 4);
    EXPECT_NEAR(outline[0].x, 20, 1e-9);
    EXPECT_NEAR(outline[0].y, 0, 1e-9);
    EXPECT_NEAR(outline[3].x, 70, 1e-6);
    EXPECT_NEAR(outline[3].y, -3, 1e-6);
    EXPECT_LT(outline[0].z, 0.0);  // turning right, away from the base
    EXPECT_GT(outline[2].z, 0.0);

    for (double R : {50.0, 30.0}) {
        twidening arcs = Opening(2, 0, 20);
        arcs.r1 = arcs.r2 = R;
        AcGePoint3dArray touching;
        ASSERT_EQ(BuildWideningOutline(base, arcs, touching, 1), 3) << R;
        const double expected = std::sqrt(4 * R * R - (2 * R - 3) * (2 * R - 3));
        EXPECT_NEAR(touching[2].x - 20, expected, 1e-6) << R;
        EXPECT_NEAR(touching[2].y, -3, 1e-6) << R;
    }
}

TEST_F(WideningOutline, BackwardWideningMirrorsTheForwardOne)
{
    const AcDbObjectId base = Straight(400);
    for (int type : {0, 3}) {
        twidening forward;
        forward.type1 = type;
        forward.type2 = type;
        forward.station0 = 200;
        twidening backward = forward;
        backward.direction = 1;
        AcGePoint3dArray a, b;
        ASSERT_GT(BuildWideningOutline(base, forward, a, 1), 0);
        ASSERT_EQ(BuildWideningOutline(base, backward, b, 1), a.length());
        for (int i = 0; i < a.length(); ++i) {
            EXPECT_NEAR(b[i].x, 400 - a[i].x, 1e-6) << type << " " << i;
            EXPECT_NEAR(b[i].y, a[i].y, 1e-6);
            EXPECT_NEAR(b[i].z, -a[i].z, 1e-9);
        }
    }
}

TEST_F(WideningOutline, StraightPartToTheEnd)
{
    const AcDbObjectId base = Straight(300);
    for (int exact : {0, 1}) {
        twidening w;
        w.type2 = -1;
        w.midLength = kToTheEnd;
        w.station0 = 10;
        AcGePoint3dArray outline;
        double measured = 0;
        ASSERT_GT(BuildWideningOutline(base, w, outline, exact, &measured), 0);
        EXPECT_NEAR(outline[outline.length() - 1].x, 300, 1e-9);
        EXPECT_NEAR(outline[outline.length() - 1].y, -3, 1e-9);
        EXPECT_NEAR(measured, 290, 1e-6);
        // Cleaning leaves the straight part as one segment.
        if (exact) {
            EXPECT_NEAR(outline[outline.length() - 2].x, 60, 1e-6);
        }
    }
}

TEST_F(WideningOutline, DefinedByStartAndEnd)
{
    const AcDbObjectId base = Straight(400);
    // Start and end either way round give the same strip from 100 to 220.
    struct Case {
        int t1, t2, t3;
        double length;
        double mid, l1;
        double from, to;
    } cases[] = {
        {0, 0, 0, 50, 20, 50, 100, 220},    // 120 apart: 50 + 20 + 50
        {0, 0, 0, 50, 20, 50, 220, 100},    // the same, the end given first
        {0, 0, 0, 70, 0, 70, 100, 220},     // parts longer than the span: no straight part
        {0, -1, -1, 50, 50, 120, 100, 220}, // an opening alone takes the span
        {0, -1, -1, 50, 50, 120, 220, 100},
        {2, -1, -1, 50, 50, 50, 100, 220},  // arc-arc keeps its lengths
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t1 << c.t2 << c.t3 << " " << c.length << " from " << c.from);
        twidening w;
        w.type1 = c.t1;
        w.type2 = c.t2;
        w.type3 = c.t3;
        w.length1 = w.length2 = c.length;
        w.definition = 1;
        w.station0 = c.from;
        w.station1 = c.to;
        AcGePoint3dArray outline;
        BuildWideningOutline(base, w, outline, 0);
        EXPECT_DOUBLE_EQ(w.midLength, c.mid);
        EXPECT_DOUBLE_EQ(w.length1, c.l1);
        if (c.t1 == 0 && c.length == 50) {
            ASSERT_GT(outline.length(), 1);
            double lowest = outline[0].x, highest = outline[0].x;
            for (int i = 0; i < outline.length(); ++i) {
                lowest = std::min(lowest, outline[i].x);
                highest = std::max(highest, outline[i].x);
            }
            EXPECT_NEAR(lowest, 100, 1e-6);
            EXPECT_NEAR(highest, 220, 1e-6);
        }
    }
}

TEST_F(WideningOutline, NothingBuiltWithoutWidthOrBase)
{
    twidening w;
    w.offset = 0;
    AcGePoint3dArray outline;
    EXPECT_EQ(BuildWideningOutline(Straight(), w, outline, 1), 0);
    EXPECT_EQ(outline.length(), 0);
    twidening v;
    EXPECT_EQ(BuildWideningOutline(AcDbObjectId(), v, outline, 1), 0);
}

TEST_F(WideningOutline, PlainPolylineStationsAreDistances)
{
    const AcDbObjectId base = AddPolyline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    twidening w = Opening(0, 20);
    w.anchor = 1;
    w.p0 = AcGePoint3d(101, 40, 0);
    AcGePoint3dArray outline;
    ASSERT_GT(BuildWideningOutline(base, w, outline, 0), 0);
    EXPECT_NEAR(w.station0, 140, 1e-9);
    w.anchor = 0;
    w.station0 = 130;
    ASSERT_GT(BuildWideningOutline(base, w, outline, 0), 0);
    EXPECT_NEAR(w.p0.x, 100, 1e-9);
    EXPECT_NEAR(w.p0.y, 30, 1e-9);
}

TEST_F(WideningOutline, AxisStationingAppliesWithoutAJig)
{
    const AcDbObjectId base = Straight(200);
    {
        KeluaXrecord axis(L"KELUA_AK_7", AcDb::kForWrite);
        axis.Set(L"NAME", 1, CString(L"Axis 1"));
        axis.Set(L"CHAINAGE_FLOW", 1, CString(L"-"));
        axis.Set(L"CHAINAGE_KM", 1, CString(L"1"));
        axis.Set(L"CHAINAGE_M", 1, CString(L"250"));
    }
    {
        KeluaXdata data(base, AcDb::kForWrite);
        data.SetValue(L"LONG_AXIS", L"Axis 1");
    }
    twidening w = Opening(0, 20);
    w.station0 = 1150;
    AcGePoint3dArray outline;
    ASSERT_GT(BuildWideningOutline(base, w, outline, 0), 0);
    EXPECT_NEAR(w.p0.x, 100, 1e-9);
    EXPECT_NEAR(outline[0].x, 100, 1e-9);

    w.anchor = 1;
    w.p0 = AcGePoint3d(30, 5, 0);
    ASSERT_GT(BuildWideningOutline(base, w, outline, 0), 0);
    EXPECT_NEAR(w.station0, 1220, 1e-9);
}

// The axis's stored start as a hand or another program wrote it: read as a
// typed number ("250,5" is 250.5); a text that is none is named with the
// record and key, and that part taken as 0.
TEST_F(WideningOutline, AxisStationingStoredTextsAreReadAsTypedOrNamed)
{
    const AcDbObjectId base = Straight(200);
    {
        KeluaXdata data(base, AcDb::kForWrite);
        data.SetValue(L"LONG_AXIS", L"Axis 1");
    }
    struct Case {
        const wchar_t* metres;
        double start;
        bool named;
    };
    const Case cases[] = {{L"250,5", 1250.5, false}, {L"abc", 1000.0, true}, {L"nan", 1000.0, true},
                          {L"1e309", 1000.0, true},  {L"12m", 1000.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.metres, c.metres + std::wcslen(c.metres)));
        {
            KeluaXrecord axis(L"KELUA_AK_7", AcDb::kForWrite);
            axis.Set(L"NAME", 1, CString(L"Axis 1"));
            axis.Set(L"CHAINAGE_KM", 1, CString(L"1"));
            axis.Set(L"CHAINAGE_M", 1, CString(c.metres));
        }
        vantor::host::clearTranscript();
        twidening w = Opening(0, 20);
        w.anchor = 1;
        w.p0 = AcGePoint3d(30, 5, 0);
        AcGePoint3dArray outline;
        ASSERT_GT(BuildWideningOutline(base, w, outline, 0), 0);
        EXPECT_NEAR(w.station0, c.start + 30, 1e-9);
        const std::wstring said = vantor::host::transcript();
        EXPECT_EQ(said.find(L"W\u00f6rterbuch KELUA_AK_7, CHAINAGE_M \"" + std::wstring(c.metres) + L"\"") !=
                      std::wstring::npos,
                  c.named)
            << std::string(said.begin(), said.end());
    }
}

TEST_F(WideningOutline, LaneBoundaryTakesItsAlignmentsStations)
{
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(300)}, 500.0);
    const AcDbObjectId boundary = AddPolyline({{0, -3.5, 0}, {300, -3.5, 0}});
    MakeLaneBoundary(boundary, road);
    twidening w = Opening(0, 20);
    w.station0 = 530;
    AcGePoint3dArray outline;
    ASSERT_GT(BuildWideningOutline(boundary, w, outline, 0), 0);
    EXPECT_NEAR(w.station0, 530, 1e-6);
    EXPECT_NEAR(w.p0.x, 30, 1e-6);
    EXPECT_NEAR(w.p0.y, -3.5, 1e-6);
}

// A start station the base does not reach, or no number at all, is refused
// as it was asked for, never moved to the nearer end of the base; the same
// for the end station of a widening defined by start and end.
TEST_F(WideningOutline, StationsOffTheBaseAreRefusedAsAsked)
{
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(300)}, 500.0);
    const AcDbObjectId boundary = AddPolyline({{0, -3.5, 0}, {300, -3.5, 0}});
    MakeLaneBoundary(boundary, road);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double start, end;  // end: NaN for a widening defined by lengths
        WideningPart part;
        double named;
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"before the start", 400, none, WideningPart::Start, 400},
        {"at 0", 0, none, WideningPart::Start, 0},
        {"negative", -5, none, WideningPart::Start, -5},
        {"past the end", 900, none, WideningPart::Start, 900},
        {"infinite", inf, none, WideningPart::Start, inf},
        {"the end's own end", 800, none, WideningPart::Opening, 800},
        {"end station past the end", 600, 2000, WideningPart::End, 2000},
        {"end station before the start", 600, 100, WideningPart::End, 100},
    };
    for (const Case& c : cases) {
        twidening w = Opening(0, 20);
        w.station0 = c.start;
        if (!std::isnan(c.end)) {
            w.definition = 1;
            w.station1 = c.end;
        }
        AcGePoint3dArray outline;
        WideningFailure failure;
        EXPECT_EQ(BuildWideningOutline(boundary, w, outline, 1, nullptr, nullptr, &failure), -1) << c.what;
        EXPECT_EQ(failure.part, c.part) << c.what;
        EXPECT_EQ(failure.station, c.named) << c.what;
    }
    twidening w = Opening(0, 20);
    w.station0 = none;
    AcGePoint3dArray outline;
    WideningFailure failure;
    EXPECT_EQ(BuildWideningOutline(boundary, w, outline, 0, nullptr, nullptr, &failure), -1) << "not a number";
    EXPECT_EQ(failure.part, WideningPart::Start);
    EXPECT_TRUE(std::isnan(failure.station));
}

// A bus bay that does not fit at the end of a lane boundary 3.5 m outside
// a left-hand curve (the boundary 4.55 m longer than its alignment, 0 to
// 480) is refused at the alignment station where its closing was to begin,
// never at a length along the boundary past the road's end; near the origin
// and at survey coordinates.
TEST_F(WideningOutline, RefusedBusBayNamesAlignmentStations)
{
    for (const AcGeVector3d& at : {AcGeVector3d(0, 0, 0), AcGeVector3d(2500100.0, 5600200.0, 0)}) {
        const double R = 100.0, sweep = 1.3, r = R + 3.5;
        const AcDbObjectId road =
            AddRoad({vantor::civil::lineSpec(200), vantor::civil::arcSpec(R, R * sweep), vantor::civil::lineSpec(150)},
                    0.0, at.x, at.y, at.x == 0.0 ? L"Road near the origin" : L"Road on the grid");
        const AcGePoint2d b(at.x + 200, at.y - 3.5), c(b.x + r * std::sin(sweep), b.y + r * (1 - std::cos(sweep)));
        const AcGePoint2d d(c.x + 150 * std::cos(sweep), c.y + 150 * std::sin(sweep));
        const AcDbObjectId boundary =
            AddPolyline({{at.x, at.y - 3.5, 0}, {b.x, b.y, std::tan(sweep / 4)}, {c.x, c.y, 0}, {d.x, d.y, 0}});
        MakeLaneBoundary(boundary, road);
        for (double station : {440.0, 450.0}) {
            tbusstop bus;
            bus.station = station;
            twidening w;
            BusStopToWideningRecord(bus, w);
            AcGePoint3dArray outline;
            WideningFailure failure;
            EXPECT_EQ(BuildWideningOutline(boundary, w, outline, 1, nullptr, nullptr, &failure), -1) << station;
            EXPECT_EQ(failure.part, WideningPart::Closing) << station;
            // Beyond the curve a station and a length along the boundary
            // differ by the same amount: the closing begins after the
            // opening and the straight part.
            EXPECT_NEAR(failure.station, station + w.length1 + w.midLength, 1e-6) << station;
            EXPECT_LE(failure.station, 480.0) << station;
        }
    }
}

}  // namespace

// The placement jig: stations along an axis, an alignment's lane boundary or
// plain distances; points; what a still mouse and a new jig do.

#include <gtest/gtest.h>

#include "KeluaXrecord.h"
#include "wid_jig.h"
#include "widening_test_support.h"

using namespace widening_test;
namespace host = vantor::host;

namespace {

class PlacementJig : public WideningDrawingTest {
protected:
    // A straight polyline of 200 along x watched by nothing.
    AcDbObjectId Base() { return Straight(200.0); }

    // Stores an axis under its id, with the direction of its stationing and the start station
    // split into kilometres and metres, all as text.
    void Axis(const wchar_t* id, const wchar_t* name, const wchar_t* flow, const wchar_t* km, const wchar_t* m)
    {
        KeluaXrecord record(CString(L"KELUA_AK_") + id, AcDb::kForWrite);
        record.Set(L"NAME", 1, CString(name));
        record.Set(L"CHAINAGE_FLOW", 1, CString(flow));
        record.Set(L"CHAINAGE_KM", 1, CString(km));
        record.Set(L"CHAINAGE_M", 1, CString(m));
    }

    // Ties a base to an axis by the axis's name, not by the id in the record's key.
    void LongAxis(AcDbObjectId id, const wchar_t* name)
    {
        KeluaXdata data(id, AcDb::kForWrite);
        data.SetValue(L"LONG_AXIS", name);
    }
};

TEST_F(PlacementJig, StationsByAxisLaneBoundaryOrDistance)
{
    // The start station is km * 1000 + m. Main starts at 1250 and counts down, so 100 along the
    // base is 1250 - 100 = 1150; Up starts at 40.5 and counts up, giving 140.5.
    Axis(L"7", L"Main", L"-", L"1", L"250");
    Axis(L"8", L"Up", L"+", L"0", L"40.5");
    // Starts at station 500 and is 300 long. A lane boundary measures on this road: x = 30 gives
    // 530, and x = 250, past the 200 long base, still gives 750.
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(300)}, 500.0, 0.0, -3.5);
    struct Case {
        const char* name;
        const wchar_t* axis;  // null: none
        bool lane;
        int mode;
        const wchar_t* point;
        double station;
    };
    const Case cases[] = {
        {"axis running backwards", L"Main", false, WidJig::kStartStation, L"100,2", 1150.0},
        {"axis running forwards", L"Up", false, WidJig::kEndStation, L"100,2", 140.5},
        {"unknown axis", L"Nope", false, WidJig::kStartStation, L"60,-1", 60.0},
        {"no axis", nullptr, false, WidJig::kEndStation, L"75,4", 75.0},
        {"lane boundary", nullptr, true, WidJig::kStartStation, L"30,5", 530.0},
        {"beyond the boundary's end", nullptr, true, WidJig::kEndStation, L"250,5", 750.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new base per case, so an axis or lane link from the case before does not carry over.
        const AcDbObjectId base = Base();
        if (c.axis != nullptr)
            LongAxis(base, c.axis);
        if (c.lane)
            MakeLaneBoundary(base, road);
        host::setInput({c.point});
        WidJig jig(base, twidening(), c.mode);
        ASSERT_EQ(jig.startJig(), AcEdJig::kNormal);
        const double station = c.mode == WidJig::kStartStation ? jig.record.station0 : jig.record.station1;
        EXPECT_NEAR(station, c.station, 1e-9);
        EXPECT_EQ(jig.entity(), nullptr) << "the preview lives only while dragging";
    }
}

TEST_F(PlacementJig, PointsAndPreviewColour)
{
    const AcDbObjectId base = Base();
    twidening record;
    record.anchor = 1;
    // An entry with "~" only moves the mouse, one without it is the pick. Each changes the point,
    // hence the two rebuilds expected below.
    host::setInput({L"~40,-3", L"50,-2"});
    WidJig start(base, record, WidJig::kStartPoint);
    ASSERT_EQ(start.startJig(), AcEdJig::kNormal);
    EXPECT_EQ(start.record.p0, AcGePoint3d(50, -2, 0));
    EXPECT_EQ(start.rebuilds, 2);

    host::setInput({L"~120,7"});
    WidJig end(base, record, WidJig::kEndPoint);
    EXPECT_EQ(end.startJig(), AcEdJig::kCancel) << "no final point: cancelled";
    EXPECT_EQ(end.record.p1, AcGePoint3d(120, 7, 0)) << "the jig's own copy followed the mouse";
}

// Records the colour the preview had after each update.
class WatchedJig : public WidJig {
public:
    using WidJig::WidJig;
    std::vector<int> colours;
    std::vector<unsigned> vertices;
    Adesk::Boolean update() override
    {
        // The base class goes first so that the preview is read in its updated state. It has to be
        // read here, as entity() is null once the drag is over.
        const Adesk::Boolean result = WidJig::update();
        auto* preview = static_cast<AcDbPolyline*>(entity());
        colours.push_back(preview->colorIndex());
        vertices.push_back(preview->numVerts());
        return result;
    }
};

TEST_F(PlacementJig, StillMouseRebuildsNothingAndFailedOutlineIsRed)
{
    const AcDbObjectId base = Base();
    twidening record;
    // The first sample builds the preview; the second is equal and the third only 1e-7 away, so
    // neither rebuilds. The sample at 250 lies past the end of the 200 long base and fails, and
    // the pick at 60 builds again: three rebuilds in all.
    host::setInput({L"~50,1", L"~50,1", L"~50.0000001,1", L"~250,1", L"60,1"});
    WatchedJig jig(base, record, WidJig::kStartStation);
    ASSERT_EQ(jig.startJig(), AcEdJig::kNormal);
    EXPECT_EQ(jig.rebuilds, 3) << "repeated samples within 1e-6 are no change";
    ASSERT_EQ(jig.colours.size(), 3u);
    EXPECT_EQ(jig.colours[0], 0);
    EXPECT_GT(jig.vertices[0], 2u);
    EXPECT_EQ(jig.colours[1], 1) << "a widening starting at the base's end cannot be built";
    EXPECT_NEAR(jig.record.station0, 60.0, 1e-9);
}

TEST_F(PlacementJig, EachJigTakesItsFirstPoint)
{
    const AcDbObjectId base = Base();
    host::setInput({L"80,1"});
    WidJig first(base, twidening(), WidJig::kStartStation);
    ASSERT_EQ(first.startJig(), AcEdJig::kNormal);
    EXPECT_NEAR(first.record.station0, 80.0, 1e-9);
    // The next pick ends where the last one did: its station is still taken.
    host::setInput({L"80,1"});
    // Given the same point as the first jig, so a last point remembered across jigs would make
    // this pick look like a still mouse and leave station1 unset.
    WidJig second(base, twidening(), WidJig::kEndStation);
    ASSERT_EQ(second.startJig(), AcEdJig::kNormal);
    EXPECT_NEAR(second.record.station1, 80.0, 1e-9);
}

TEST_F(PlacementJig, AlignmentWithoutCivilLayerMeasuresNothing)
{
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(300)}, 500.0);
    // With the civil layer marked as absent the alignment yields no station, so even the pick at
    // 50 is no result. The jig cancels and station0 keeps its 520.
    g_wideningCivilAvailable = 0;
    twidening record;
    record.station0 = 520.0;
    host::setInput({L"~40,1", L"50,1"});
    WidJig jig(road, record, WidJig::kStartStation);
    EXPECT_EQ(jig.startJig(), AcEdJig::kCancel);
    EXPECT_EQ(jig.record.station0, 520.0);
    EXPECT_EQ(host::pendingInput(), 0u) << "the picks were taken, not left for the next prompt";
}

}  // namespace

// The alignment entity answers as a curve (jigs, the polyline library):
// distance along it = station - starting station.
#include "civil/alignment_builder.h"
#include "civil/db_alignment.h"

#include "acad/dbcurve.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantor::civil;

namespace {

// Lengths of 50, 60, 40, 60 and 30 add up to 240, so the stations run from 500 to 740 and the
// joints lie at distances 50, 110, 150 and 210. A radius of 0 in a spiral spec marks its straight
// end.
std::unique_ptr<AeccDbAlignment> spiralAlignment()
{
    auto a = std::make_unique<AeccDbAlignment>();
    a->setStartingStation(500.0);
    a->setEntities(entitiesFromElements({100.0, 200.0}, 0.7,
                                        {lineSpec(50.0), spiralSpec(0.0, 250.0, 60.0), arcSpec(250.0, 40.0),
                                         spiralSpec(250.0, 0.0, 60.0), lineSpec(30.0)}));
    return a;
}

TEST(AlignmentCurve, DistancesAreStationsFromTheStart)
{
    const auto alignment = spiralAlignment();
    const AcDbCurve& curve = *alignment;
    double start = -1, end = -1;
    ASSERT_EQ(curve.getStartParam(start), Acad::eOk);
    ASSERT_EQ(curve.getEndParam(end), Acad::eOk);
    EXPECT_EQ(start, 0.0);
    EXPECT_NEAR(end, 240.0, 1e-9);
    EXPECT_NEAR(alignment->endingStation(), 740.0, 1e-9);

    // The samples touch every element, fall on the joints at 50 and 110 and just short of the one
    // at 210, and include both ends, which still count as on the curve.
    for (double d : {0.0, 25.0, 50.0, 81.5, 110.0, 130.0, 171.0, 209.99, 240.0}) {
        AcGePoint3d p;
        ASSERT_EQ(curve.getPointAtDist(d, p), Acad::eOk) << d;
        StationLocation at;
        ASSERT_TRUE(alignment->geometry().pointLocation(500.0 + d, 0.0, at));
        EXPECT_NEAR(p.x, at.easting, 1e-9) << d;
        EXPECT_NEAR(p.y, at.northing, 1e-9) << d;
        double back = -1;
        ASSERT_EQ(curve.getDistAtPoint(p, back), Acad::eOk) << d;
        EXPECT_NEAR(back, d, 1e-6) << d;
        AcGeVector3d tangent;
        ASSERT_EQ(curve.getFirstDeriv(d, tangent), Acad::eOk);
        EXPECT_NEAR(tangent.length(), 1.0, 1e-12);
        // The derivative's angle runs counter-clockwise from east, a bearing clockwise from north,
        // so it is converted before the comparison. The heading goes from 0.7 to 1.1, which keeps
        // the bearing between about 0.47 and 0.87, clear of the wrap at north.
        EXPECT_NEAR(bearingFromDirection(std::atan2(tangent.y, tangent.x)), at.bearing, 1e-9) << d;
    }
}

TEST(AlignmentCurve, PointsOffTheCurveAndOutOfRangeAreRefused)
{
    const auto alignment = spiralAlignment();
    AcGePoint3d p;
    EXPECT_EQ(alignment->getPointAtDist(240.5, p), Acad::eInvalidInput);
    EXPECT_EQ(alignment->getPointAtDist(-0.5, p), Acad::eInvalidInput);
    StationLocation side;
    // Station 600 is distance 100, inside the first spiral. The point lies 5 to the right of it,
    // so it has a station but no distance on the curve.
    ASSERT_TRUE(alignment->geometry().pointLocation(600.0, 5.0, side));
    double d = 0;
    EXPECT_EQ(alignment->getDistAtPoint(AcGePoint3d(side.easting, side.northing, 0), d), Acad::eInvalidInput);
    // The closest point of an offset point is the point at its station.
    AcGePoint3d closest;
    ASSERT_EQ(alignment->getClosestPointTo(AcGePoint3d(side.easting, side.northing, 0), closest), Acad::eOk);
    StationLocation on;
    ASSERT_TRUE(alignment->geometry().pointLocation(600.0, 0.0, on));
    EXPECT_NEAR(closest.x, on.easting, 1e-6);
    EXPECT_NEAR(closest.y, on.northing, 1e-6);

    AeccDbAlignment empty;
    double param = 0;
    EXPECT_NE(empty.getEndParam(param), Acad::eOk);
}

} // namespace

// Where the edges meet, which parts are kept, the sides, and the pieces
// around the corner the solutions work on.

#include "edge_geometry.h"
#include "rounding_test_support.h"

namespace {

using namespace tractrix_test;

class EdgeOrientation : public RoundingTest {
protected:
    void ExpectPiece(AcDbPolyline* piece, const AcGePoint3d& start, const AcGePoint3d& end, const char* which)
    {
        ASSERT_NE(piece, nullptr) << which;
        const auto v = VerticesOf(piece);
        ASSERT_GE(v.size(), 2u) << which;
        ExpectNear(Pt(v.front().x, v.front().y), start, 1e-9, which);
        ExpectNear(Pt(v.back().x, v.back().y), end, 1e-9, which);
    }
};

// Two straight edges crossing at the origin at 90 degrees, one arc of radius
// 12: R = 18 and L = 27, so each piece runs from 1 behind the corner to 27
// into the kept part, clamped to the edge.
TEST_F(EdgeOrientation, CrossingEdgesAreCutAroundTheCorner)
{
    struct Case {
        const char* name;
        AcGePoint3d pickV, pickI;
        int inputDir, outputDir, inputSide, outputSide;
        AcGePoint3d inputFrom, inputTo, outputFrom, outputTo;
    };
    const Case cases[] = {
        {"kept parts west and north", Pt(-50, 0), Pt(0, 50), -1, 1, 1, 1,  //
         Pt(-27, 0), Pt(1, 0), Pt(0, -1), Pt(0, 27)},
        {"kept parts east and south", Pt(10, 0), Pt(0, -10), 1, -1, -1, -1,  //
         Pt(-1, 0), Pt(20, 0), Pt(0, -20), Pt(0, 1)},
        {"input picked at the corner", Pt(0, 0), Pt(0, 50), -1, 1, 1, 1,  //
         Pt(-27, 0), Pt(1, 0), Pt(0, -1), Pt(0, 27)},
    };
    const AcDbObjectId in = AddLine(Pt(-100, 0), Pt(20, 0));
    const AcDbObjectId out = AddLine(Pt(0, -20), Pt(0, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keluaZaokrozitev1 r(1);
        ASSERT_EQ(PickEdges(r, in, c.pickV, out, c.pickI), 0);
        EXPECT_EQ(r.GetOrientation(1), 0);
        ExpectNear(r.m_corner, Pt(0, 0), 1e-12);
        EXPECT_EQ(r.m_inputDir, c.inputDir);
        EXPECT_EQ(r.m_outputDir, c.outputDir);
        EXPECT_EQ(r.m_inputSide, c.inputSide);
        EXPECT_EQ(r.m_outputSide, c.outputSide);
        ExpectPiece(r.m_inputPoly, c.inputFrom, c.inputTo, "input");
        ExpectPiece(r.m_outputPoly, c.outputFrom, c.outputTo, "output");
    }
}

// An edge that stops short is lengthened by 10000 along its end: a gap of
// 9990 is bridged, one of 10010 is not.
TEST_F(EdgeOrientation, ShortEdgesAreExtendedByTenThousand)
{
    struct Case {
        double inputEnd;
        bool met;
    };
    for (const Case c : {Case{-9990, true}, Case{-10010, false}}) {
        SCOPED_TRACE(c.inputEnd);
        const AcDbObjectId in = AddLine(Pt(-20000, 0), Pt(c.inputEnd, 0));
        const AcDbObjectId out = AddLine(Pt(0, 10), Pt(0, 100));
        keluaZaokrozitev1 r(1);
        ASSERT_EQ(PickEdges(r, in, Pt(c.inputEnd - 100, 0), out, Pt(0, 50)), 0);
        EXPECT_EQ(r.GetOrientation(1), 0);
        if (c.met) {
            ExpectNear(r.m_corner, Pt(0, 0), 1e-9);
            EXPECT_EQ(r.m_inputDir, -1);
            EXPECT_EQ(r.m_outputDir, 1);
            ExpectPiece(r.m_inputPoly, Pt(-27, 0), Pt(1, 0), "input");
            ExpectPiece(r.m_outputPoly, Pt(0, -1), Pt(0, 27), "output");
        } else {
            // Not cut: the extended edges stay whole.
            EXPECT_NEAR(LengthOf(r.m_inputPoly), c.inputEnd + 20000 + 10000, 1e-6);
            EXPECT_NEAR(LengthOf(r.m_outputPoly), 90 + 10000, 1e-6);
            ExpectNear(r.m_corner, Pt((c.inputEnd - 100) / 2, 25), 1e-9);
        }
    }
}

TEST_F(EdgeOrientation, ParallelEdgesFallBackToTheMidpointAndNoCut)
{
    const AcDbObjectId in = AddLine(Pt(0, 0), Pt(100, 0));
    const AcDbObjectId out = AddLine(Pt(0, 10), Pt(100, 10));
    keluaZaokrozitev1 r(1);
    ASSERT_EQ(PickEdges(r, in, Pt(50, 0), out, Pt(50, 10)), 0);
    EXPECT_EQ(r.GetOrientation(1), 0);
    ExpectNear(r.m_corner, Pt(50, 5), 1e-12);
    EXPECT_EQ(r.m_inputSide, 1);    // the output edge lies to the left
    EXPECT_EQ(r.m_outputSide, -1);  // the input edge lies to the right
    // Of the four pairs just off the picks, the first one wins a tie.
    EXPECT_EQ(r.m_inputDir, -1);
    EXPECT_EQ(r.m_outputDir, -1);
    EXPECT_NEAR(LengthOf(r.m_inputPoly), 10100, 1e-6);
    EXPECT_NEAR(LengthOf(r.m_outputPoly), 10100, 1e-6);
}

TEST_F(EdgeOrientation, FourPairTestTakesThePairThatDoesNotCrossThePicks)
{
    // The output edge runs the other way: the pairs that meet without
    // crossing the picks' link are (PV+, PI-) and (PV-, PI+), of which the
    // later one of equal length does not replace the earlier.
    const AcDbObjectId in = AddLine(Pt(0, 0), Pt(100, 0));
    const AcDbObjectId out = AddLine(Pt(100, 10), Pt(0, 10));
    keluaZaokrozitev1 r(1);
    ASSERT_EQ(PickEdges(r, in, Pt(50, 0), out, Pt(50, 10)), 0);
    EXPECT_EQ(r.GetOrientation(1), 0);
    EXPECT_EQ(r.m_inputDir, -1);
    EXPECT_EQ(r.m_outputDir, 1);
    EXPECT_EQ(r.m_inputSide, 1);
    EXPECT_EQ(r.m_outputSide, 1);
}

TEST_F(EdgeOrientation, ModeZeroKeepsTheStoredOrientationButCutsByTheFoundOne)
{
    const AcDbObjectId in = AddLine(Pt(-100, 0), Pt(20, 0));
    const AcDbObjectId out = AddLine(Pt(0, -20), Pt(0, 100));
    keluaZaokrozitev1 r(1);
    ASSERT_EQ(PickEdges(r, in, Pt(-50, 0), out, Pt(0, 50)), 0);
    r.m_inputSide = -1;
    r.m_outputSide = -1;
    r.m_inputDir = 1;
    r.m_outputDir = -1;
    EXPECT_EQ(r.GetOrientation(0), 0);
    EXPECT_EQ(r.m_inputSide, -1);
    EXPECT_EQ(r.m_outputSide, -1);
    EXPECT_EQ(r.m_inputDir, 1);
    EXPECT_EQ(r.m_outputDir, -1);
    ExpectPiece(r.m_inputPoly, Pt(-27, 0), Pt(1, 0), "input");
    ExpectPiece(r.m_outputPoly, Pt(0, -1), Pt(0, 27), "output");
}

// A stored rounding knows its directions but not its corner: the edge points
// are put 0.01 into the kept parts so that orienting again agrees.
TEST_F(EdgeOrientation, StoredDirectionsPutTheEdgePointsBesideTheCorner)
{
    const AcDbObjectId in = AddLine(Pt(-100, 0), Pt(20, 0));
    const AcDbObjectId out = AddLine(Pt(0, -20), Pt(0, 100));
    keluaZaokrozitev1 r(1);
    ads_point far = {-90, 0, 0};
    ASSERT_EQ(r.SetPolylineV(in.handle(), far), 0);
    ads_point farI = {0, -15, 0};
    ASSERT_EQ(r.SetPolylineI(out.handle(), farI), 0);
    r.m_inputDir = -1;
    r.m_outputDir = 1;
    EXPECT_EQ(r.GetOrientationPoints(1), 0);
    ExpectNear(r.m_corner, Pt(0, 0), 1e-12);
    ExpectNear(r.m_inputPoint, Pt(-0.01, 0), 1e-9);
    ExpectNear(r.m_outputPoint, Pt(0, 0.01), 1e-9);
    r.m_inputSide = r.m_outputSide = 1;
    EXPECT_EQ(r.GetOrientation(0), 0);
    ExpectPiece(r.m_inputPoly, Pt(-27, 0), Pt(1, 0), "input");
    ExpectPiece(r.m_outputPoly, Pt(0, -1), Pt(0, 27), "output");
}

TEST_F(EdgeOrientation, StoredEdgesThatNeverMeet)
{
    const AcDbObjectId in = AddLine(Pt(0, 0), Pt(100, 0));
    const AcDbObjectId out = AddLine(Pt(0, 10), Pt(100, 10));
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        keluaZaokrozitev1 r(1);
        ads_point a = {50, 0, 0};
        ads_point b = {50, 10, 0};
        ASSERT_EQ(r.SetPolylineV(in.handle(), a), 0);
        ASSERT_EQ(r.SetPolylineI(out.handle(), b), 0);
        ClearTranscript();
        EXPECT_EQ(r.GetOrientationPoints(mode), 1);
        EXPECT_EQ(Count(Transcript(), kNoMeeting), mode) << Transcript();
    }
}

}  // namespace

namespace {

// A frame is only given where the edge has a direction: off the edge (or
// without one) there is none, and the solutions fail instead of drawing
// from zero vectors.
TEST(EdgeFrame, OnlyWhereTheEdgeHasADirection)
{
    auto edge = tractrix_test::Polyline({{3445000, 5539000, 0}, {3445100, 5539000, 0}});
    const auto on = FrameAt(edge.get(), tractrix_test::Pt(3445040, 5539000), 1, -1);
    ASSERT_TRUE(on);
    EXPECT_NEAR((on->u - AcGeVector3d(1, 0, 0)).length(), 0.0, 1e-12);
    EXPECT_NEAR((on->w - AcGeVector3d(0, 1, 0)).length(), 0.0, 1e-12);
    EXPECT_FALSE(FrameAt(edge.get(), tractrix_test::Pt(3445040, 5539000.01), 1, -1));
    EXPECT_FALSE(FrameAt(nullptr, tractrix_test::Pt(0, 0), 1, -1));
}

}  // namespace

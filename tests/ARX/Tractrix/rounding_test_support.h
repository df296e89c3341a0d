/*
 * Gives the rounding tests their common ground: a struct that reaches the rounding's private
 * arithmetic, helpers that turn vertex lists into polylines and back, and a fixture that puts
 * edges into model space. A test makes its edges with the fixture, hands the ids and pick points
 * to PickEdges, solves, and checks the resulting polyline with ExpectTangentChain. Entities passed
 * to the fixture belong to the drawing afterwards and are known by id; polylines from the free
 * helper stay with the caller. The road counter is the only state the fixture keeps itself.
 */
#pragma once
// A drawing with the civil layer running, the edges a user picks (lines,
// arcs, polylines, alignments), and the way into the rounding's private
// members.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/arx.h"
#include "acad/hostsession.h"
#include "bulge_arc.h"
#include "civil/alignment_builder.h"
#include "civil_session.h"
#include "model_space.h"
#include "rounding.h"

// The private members of the rounding, as the tests call them.
struct RoundingInternals {
    // These members forward without adding anything. Pointers and points go through by reference,
    // so a polyline that a member creates, or sets to null, reaches the test.
    static void createPoly(keluaZaokrozitev& r, AcDbPolyline*& out) { r.createPoly(out); }
    static double getAngle(keluaZaokrozitev& r, AcGeVector3d v) { return r.getAngle(v); }
    static double getArcCenterRadius(keluaZaokrozitev& r, AcGePoint3d a, AcGePoint3d b, double bulge, AcGePoint3d& c)
    {
        return r.getArcCenterRadius(a, b, bulge, c);
    }
    static double getArcSubDivisionBulge(keluaZaokrozitev& r, AcGePoint3d a, AcGePoint3d b, double bulge,
                                         AcGePoint3d q, int part)
    {
        return r.getArcSubDivisionBulge(a, b, bulge, q, part);
    }
    static bool getPolylineSegment(keluaZaokrozitev& r, double from, double to, AcDbPolyline* source,
                                   AcDbPolyline*& out)
    {
        return r.getPolylineSegment(from, to, source, out);
    }
    static bool getReversedPolyline(keluaZaokrozitev& r, AcDbPolyline*& p) { return r.getReversedPolyline(p); }
    static void setPoints(keluaZaokrozitev& r, AcDbPolyline*& target, AcDbPolyline*& source, int first)
    {
        r.setPoints(target, source, first);
    }
    static int FindSolution1(keluaZaokrozitev2& r, int mode) { return r.FindSolution1(mode); }
};

namespace tractrix_test {

constexpr double kPi = std::numbers::pi;

// The bulge describes the segment from this vertex to the next: 0 is straight, 1 a half circle, a
// negative value clockwise. On the last vertex it has an effect only in a closed polyline.
struct V {
    double x, y, bulge;
};

inline std::unique_ptr<AcDbPolyline> Polyline(const std::vector<V>& vertices, bool closed = false)
{
    auto p = std::make_unique<AcDbPolyline>();
    for (const V& v : vertices)
        p->addVertexAt(p->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
    p->setClosed(closed);
    return p;
}

// A null polyline gives an empty list, so a missing result shows up as a wrong vertex count and
// not as a crash.
inline std::vector<V> VerticesOf(const AcDbPolyline* p)
{
    std::vector<V> out;
    if (p)
        for (const auto& v : p->vertexData())
            out.push_back({v.x, v.y, v.bulge});
    return out;
}

// Takes the distance along the curve at its end point. This holds for open polylines; on a closed
// one the end coincides with the start.
inline double LengthOf(AcDbPolyline* p)
{
    AcGePoint3d end;
    double length = 0.0;
    p->getEndPoint(end);
    p->getDistAtPoint(end, length);
    return length;
}

inline AcGePoint3d Pt(double x, double y, double z = 0.0) { return AcGePoint3d(x, y, z); }

// Compares x and y and leaves z out, because the roundings are worked out in plan.
inline void ExpectNear(const AcGePoint3d& actual, const AcGePoint3d& expected, double tolerance,
                       const std::string& what = {})
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

class RoundingTest : public vantor::test::CivilSessionTest {
protected:
    // Asks for the working database on every call, so after a test opens another drawing the
    // helpers act on that one.
    AcDbDatabase* db() const { return acdbHostApplicationServices()->workingDatabase(); }

    // Appends to model space and closes; the entity's id.
    AcDbObjectId Add(AcDbEntity* entity)
    {
        AcDbObjectId id;
        EXPECT_EQ(AppendToModelSpace(db(), entity, id), Acad::eOk);
        // Once appended, the entity belongs to the database: it must be closed, not deleted, and
        // reached through its id from then on.
        entity->close();
        return id;
    }

    AcDbObjectId AddLine(const AcGePoint3d& a, const AcGePoint3d& b) { return Add(new AcDbLine(a, b)); }

    // The release hands the polyline over to the drawing; without it the smart pointer would
    // delete an entity the database owns.
    AcDbObjectId AddPolyline(const std::vector<V>& vertices) { return Add(Polyline(vertices).release()); }

    AcDbObjectId AddRoad(const std::vector<vantor::civil::ElementSpec>& elements, double x, double y,
                         double direction)
    {
        vantor::civil::NewAlignment spec;
        // The counter keeps the names apart within one test: the first road is "Road 1", the
        // second "Road 2".
        spec.name = L"Road " + std::to_wstring(++roads_);
        AcDbObjectId id;
        EXPECT_EQ(vantor::civil::addAlignmentFromElements(db(), spec, {x, y}, direction, elements, id), Acad::eOk);
        return id;
    }

    // Takes both edges as the create command does, picks given as points.
    static int PickEdges(keluaZaokrozitev& r, AcDbObjectId input, AcGePoint3d pickV, AcDbObjectId output,
                         AcGePoint3d pickI)
    {
        ads_point a = {pickV.x, pickV.y, pickV.z};
        ads_point b = {pickI.x, pickI.y, pickI.z};
        // The input edge has to be taken first. If it is refused, the output edge is not tried,
        // and the caller gets the code of the edge that failed; 0 means both were taken.
        const int first = r.GetPolylineV(input, a);
        return first != 0 ? first : r.GetPolylineI(output, b);
    }

    // Two straight edges meeting at the origin: the input edge comes in along
    // +x from (-100, 0), the output edge leaves at the interior angle from the
    // corner; picks 50 from the corner on each.
    void CornerEdges(keluaZaokrozitev& r, double interiorDegrees)
    {
        // Converts the angle between the edges into the direction in which the output leaves. An
        // interior angle of 90 gives 90 degrees, so the edge ends at (0, 100); 60 gives 120
        // degrees, so it leans back over the input to (-50, 86.6).
        const double a = kPi - interiorDegrees * kPi / 180.0;
        const AcDbObjectId in = AddLine(Pt(-100, 0), Pt(0, 0));
        const AcDbObjectId out = AddLine(Pt(0, 0), Pt(100 * std::cos(a), 100 * std::sin(a)));
        ASSERT_EQ(PickEdges(r, in, Pt(-50, 0), out, Pt(50 * std::cos(a), 50 * std::sin(a))), 0);
    }

    static std::wstring Transcript() { return vantor::host::transcript(); }
    static void ClearTranscript() { vantor::host::clearTranscript(); }
    static int Count(const std::wstring& text, const std::wstring& part)
    {
        int n = 0;
        // Moves on by one character after a hit, so overlapping hits count too: "aa" occurs twice
        // in "aaa".
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    int roads_ = 0;
};

// The rounding polyline touches the input edge at its start and the output
// edge at its end, and its arcs touch each other at every joint.
inline void ExpectTangentChain(const AcDbPolyline& rounding, const AcDbCurve& input, const AcDbCurve& output,
                               double tolerance)
{
    const auto& v = rounding.vertexData();
    // Two vertices are the least that make a segment; the code below reads the vertex before the
    // last.
    ASSERT_GE(v.size(), 2u);
    auto at = [&](size_t i) { return AcGePoint2d(v[i].x, v[i].y); };
    // For unit vectors this is the sine of the angle between them, so it is 0 for the same
    // direction and for the opposite one.
    auto cross = [](const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; };
    auto touches = [&](const AcDbCurve& edge, size_t i, const AcGeVector2d& travel, const char* which) {
        const AcGePoint3d p(v[i].x, v[i].y, 0.0);
        AcGePoint3d on;
        ASSERT_EQ(edge.getClosestPointTo(p, on), Acad::eOk) << which;
        EXPECT_NEAR(on.distanceTo(p), 0.0, tolerance) << which << " edge";
        AcGeVector3d t;
        ASSERT_EQ(edge.getFirstDeriv(on, t), Acad::eOk) << which;
        // Scaled to length 1, because the derivative's length depends on the curve's parameter and
        // would distort the tolerance. An edge may be drawn either way, so its sense is not
        // tested.
        const AcGeVector2d unit = AcGeVector2d(t.x, t.y) / std::hypot(t.x, t.y);
        EXPECT_NEAR(cross(unit, travel), 0.0, tolerance) << which << " edge";
    };
    touches(input, 0, bulge::StartDirection(at(0), at(1), v[0].bulge), "input");
    const size_t last = v.size() - 1;
    // The bulge of the final arc is stored on the vertex before the last, where that arc starts.
    touches(output, last, bulge::EndDirection(at(last - 1), at(last), v[last - 1].bulge), "output");
    for (size_t i = 1; i < last; ++i) {
        const AcGeVector2d in = bulge::EndDirection(at(i - 1), at(i), v[i - 1].bulge);
        const AcGeVector2d out = bulge::StartDirection(at(i), at(i + 1), v[i].bulge);
        EXPECT_NEAR(cross(in, out), 0.0, tolerance) << "joint " << i;
        // The sine alone would also accept an arc that turns straight back at the joint. A
        // positive dot product rules that out: same direction gives 1, reversal gives -1.
        EXPECT_GT(in.x * out.x + in.y * out.y, 0.0) << "joint " << i;
    }
}

// The texts of the plug-in's message file that the tests look for.
inline const std::wstring kSameEdge = L"dasselbe Element";
inline const std::wstring kNoMeeting = L"schneiden sich nicht";
// The escape keeps this source plain ASCII, so the umlaut does not depend on the encoding the
// compiler assumes.
inline const std::wstring kNoSolutionText = L"Keine L\u00f6sung";

}  // namespace tractrix_test

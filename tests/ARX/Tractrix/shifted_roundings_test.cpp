// One-, two- and three-arc roundings built near the origin and at national-grid
// coordinates give the same arcs.

#include <functional>
#include <memory>

#include "mirrored_curves.h"
#include "rounding_test_support.h"
#include "shifted_runs.h"

namespace {

using namespace tractrix_test;
using vantor::test::ShiftedResult;

class ShiftedRoundings : public RoundingTest {
protected:
    // Two picked edges, made at a shift.
    struct Edges {
        AcDbObjectId input, output;
        AcGePoint3d pickV, pickI;
    };
    using EdgeMaker = std::function<Edges(const AcGeVector3d&)>;

    static std::unique_ptr<keluaZaokrozitev> Rounding(int arcs)
    {
        switch (arcs) {
        case 1: return std::make_unique<keluaZaokrozitev1>(1);
        case 2: return std::make_unique<keluaZaokrozitev2>(1);
        default: return std::make_unique<keluaZaokrozitev3>(1);
        }
    }

    // The rounding's code, tangent points, joints, centres and radii, and its polyline.
    ShiftedResult Solve(int arcs, const EdgeMaker& edges, const AcGeVector3d& shift)
    {
        const Edges e = edges(shift);
        auto r = Rounding(arcs);
        ShiftedResult out;
        out.code = PickEdges(*r, e.input, e.pickV, e.output, e.pickI);
        if (out.code != 0)
            return out;
        out.code = r->FindSolution(1);
        if (out.code != 0)
            return out;
        for (int i = 0; i < r->m_points.length(); ++i)
            out.add(r->m_points[i]);
        for (int i = 0; i < arcs; ++i) {
            out.add(r->m_centers[i]);
            out.radii.push_back(r->m_centers[i].distanceTo(r->m_points[i]));
            out.radii.push_back(r->m_centers[i].distanceTo(r->m_points[i + 1]));
        }
        AcDbPolyline* p = nullptr;
        RoundingInternals::createPoly(*r, p);
        std::unique_ptr<AcDbPolyline> poly(p);
        if (poly)
            out.add(*poly);
        return out;
    }
};

AcGePoint3d At(double x, double y, const AcGeVector3d& shift) { return AcGePoint3d(x, y, 0) + shift; }

TEST_F(ShiftedRoundings, EveryKindGivesTheSameArcsAtSurveyCoordinates)
{
    // Straight edges meeting at the shifted origin at an interior angle; picks 50 from the corner.
    auto straight = [this](double interiorDegrees) -> EdgeMaker {
        return [this, interiorDegrees](const AcGeVector3d& s) {
            const double a = kPi - interiorDegrees * kPi / 180.0;
            return Edges{AddLine(At(-100, 0, s), At(0, 0, s)),
                         AddLine(At(0, 0, s), At(100 * std::cos(a), 100 * std::sin(a), s)), At(-50, 0, s),
                         At(50 * std::cos(a), 50 * std::sin(a), s)};
        };
    };
    // A bent polyline (a curve, then a straight) and a line crossing its straight.
    const EdgeMaker polylineAndLine = [this](const AcGeVector3d& s) {
        const AcGePoint3d a = At(-120, -10, s), b = At(-40, 0, s), c = At(40, 10, s);
        const AcDbObjectId bent = Add(Polyline({{a.x, a.y, 0.15}, {b.x, b.y, 0}, {c.x, c.y, 0}}).release());
        return Edges{bent, AddLine(At(-10, -60, s), At(25, 90, s)), At(-60, -2.5, s), At(15, 40, s)};
    };
    // Two alignments made as users make them, crossing at 23 degrees at (-20, 0).
    const EdgeMaker alignments = [this](const AcGeVector3d& s) {
        using namespace vantor::civil;
        const double turn = 23.0 * kPi / 180.0, c = std::cos(turn), n = std::sin(turn);
        const AcDbObjectId main = AddRoad({lineSpec(150), arcSpec(600, 80)}, s.x - 150, s.y, 0.0);
        const AcDbObjectId side = AddRoad({lineSpec(200)}, s.x - 60 * c - 20, s.y - 60 * n, turn);
        return Edges{main, side, At(-80, 0, s), At(50 * c - 20, 50 * n, s)};
    };
    struct Case {
        std::string name;
        EdgeMaker edges;
    };
    const std::vector<Case> edges = {
        {"straight 30", straight(30)},   {"straight 60", straight(60)},   {"straight 90", straight(90)},
        {"straight 120", straight(120)}, {"straight 150", straight(150)}, {"straight 165", straight(165)},
        {"polyline and line", polylineAndLine}, {"alignments at 23 degrees", alignments},
    };
    for (int arcs : {1, 2, 3}) {
        for (const Case& c : edges) {
            vantor::test::ExpectSameWhenShifted(std::to_string(arcs) + " arcs, " + c.name,
                                                [&](const AcGeVector3d& shift) { return Solve(arcs, c.edges, shift); });
        }
    }
}

// Other programs file a mirrored arc in the plane seen from below (normal -Z).
// As an edge it is read where it stands in the plan: every kind of rounding
// against a line crossing it is that of its world twin, near the origin and at
// an 8-digit easting, for arcs of 90 and of 270 degrees.
TEST_F(ShiftedRoundings, MirroredArcEdgesGiveTheRoundingsOfTheirWorldTwins)
{
    using vantor::test::CurveForm;
    const double deg = kPi / 180.0;
    for (const double sweep : {90.0 * deg, 270.0 * deg}) {
        for (const AcGeVector3d& place : {AcGeVector3d(0, 0, 0), AcGeVector3d(32503200.0, 5600000.0, 0)}) {
            // A clockwise arc whose top is at the place, crossed near it by a line.
            const vantor::test::ClockwiseArc arc{At(0, -200, place), 200.0, 90.0 * deg + sweep / 2.0, sweep};
            auto edgesIn = [&](CurveForm form) -> EdgeMaker {
                return [this, arc, form, place](const AcGeVector3d&) {
                    const std::vector<AcDbObjectId> ids =
                        vantor::test::readFiledArcs(*db(), {{arc, form}}, "mirrored_rounding_edge.dxf");
                    const AcGePoint3d pick = arc.centre + 200.0 * AcGeVector3d(std::cos(110.0 * kPi / 180.0),
                                                                               std::sin(110.0 * kPi / 180.0), 0.0);
                    return Edges{ids.empty() ? AcDbObjectId() : ids[0], AddLine(At(-10, -60, place), At(25, 90, place)),
                                 pick, At(15, 40, place)};
                };
            };
            for (int arcs : {1, 2, 3}) {
                const ShiftedResult twin = Solve(arcs, edgesIn(CurveForm::kWorldTwin), place);
                ASSERT_EQ(twin.code, 0) << arcs << " arcs, sweep " << sweep / deg;
                for (CurveForm form : {CurveForm::kMirroredArc, CurveForm::kMirroredPolyline}) {
                    SCOPED_TRACE(testing::Message() << arcs << " arcs, sweep " << sweep / deg << ", at x "
                                                    << place.x << ", " << formName(form));
                    vantor::test::ExpectSameResult(twin, Solve(arcs, edgesIn(form), place));
                }
            }
        }
    }
}

}  // namespace

namespace {

// The edges are cut around the corner with the same result wherever the
// drawing lies: no shortening fault is printed, here or anywhere, for turns
// whose geometry is sound.
TEST_F(ShiftedRoundings, EdgesAreShortenedWhereverTheDrawingLies)
{
    const AcGeVector3d places[] = {AcGeVector3d(0, 0, 0),         AcGeVector3d(1000, 2000, 0),
                                   AcGeVector3d(1000, 2100, 0),   AcGeVector3d(10000, 20000, 0),
                                   AcGeVector3d(32500000, 5600000, 0)};
    // A turn of 150 degrees.
    const double interior = 30.0;
    const double a = kPi - interior * kPi / 180.0;
    for (const AcGeVector3d& s : places) {
        for (int arcs : {1, 2, 3}) {
            const std::string what = std::to_string(arcs) + " arcs, interior angle " + std::to_string(interior) +
                                     " at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
            const AcDbObjectId in = AddLine(At(-100, 0, s), At(0, 0, s));
            const AcDbObjectId out = AddLine(At(0, 0, s), At(100 * std::cos(a), 100 * std::sin(a), s));
            auto r = Rounding(arcs);
            ASSERT_EQ(PickEdges(*r, in, At(-50, 0, s), out, At(50 * std::cos(a), 50 * std::sin(a), s)), 0) << what;
            ClearTranscript();
            EXPECT_EQ(r->FindSolution(1), 0) << what;
            EXPECT_EQ(Transcript().find(L"Napaka"), std::wstring::npos) << what << ": " << Transcript();
        }
    }
}

}  // namespace

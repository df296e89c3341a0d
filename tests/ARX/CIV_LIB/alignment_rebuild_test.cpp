/*
 * Reads alignments into lists of element records, builds new alignments from them and reads those
 * back to compare record by record. One route hands the records straight to drawhelem; the other
 * turns them into a polygon of intersection points with ax2poly and lets drawhelempoly lay
 * tangents and curves from it. buildSource lays out the reference alignment that several tests
 * copy. The other tests cover lead-ins, joints, empty lists, taken names and a radius that has to
 * shrink. Polygon vertices are heap objects, so a test that fills a polygon also deletes them.
 */
#include "civil_fixture.h"
#include "drawing_builder.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The remainder lies between -pi and pi, so directions on either side of the wrap compare as
// close: 0.001 against 2 pi - 0.001 gives 0.002, not nearly 2 pi.
double angleGap(double a, double b)
{
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

// The two offsets skip leading records, so a list with a lead-in can be held against one without:
// 5 records from 1 and 4 records from 0 both leave 4. If the counts differ, the ASSERT leaves this
// helper only and the calling test goes on.
void expectSameElements(const Elements& got, int from, const Elements& want, int wantFrom, double tolerance)
{
    ASSERT_EQ(got.size() - from, want.size() - wantFrom);
    for (int i = 0; i + wantFrom < want.size(); ++i) {
        const taxel& g = got[i + from];
        const taxel& w = want[i + wantFrom];
        EXPECT_EQ(g.type, w.type) << "record " << i;
        EXPECT_NEAR(g.startX, w.startX, tolerance) << "record " << i;
        EXPECT_NEAR(g.startY, w.startY, tolerance) << "record " << i;
        EXPECT_NEAR(g.endX, w.endX, tolerance) << "record " << i;
        EXPECT_NEAR(g.endY, w.endY, tolerance) << "record " << i;
        EXPECT_LT(angleGap(g.startDirection, w.startDirection), tolerance) << "record " << i;
        EXPECT_LT(angleGap(g.endDirection, w.endDirection), tolerance) << "record " << i;
        // Radii are compared relative to their size, so 80 at a tolerance of 1e-6 may be off by
        // 0.00008. The added 1e-9 keeps some allowance where the radius is 0, as for lines.
        EXPECT_NEAR(g.radius, w.radius, tolerance * std::fabs(w.radius) + 1e-9) << "record " << i;
        EXPECT_NEAR(g.radius2, w.radius2, tolerance * std::fabs(w.radius2) + 1e-9) << "record " << i;
        EXPECT_NEAR(g.length, w.length, tolerance) << "record " << i;
    }
}

class AlignmentRebuild : public ConnectedCivilSession {
protected:
    // Tangents east, north, east; a left arc at the first corner and a right
    // spiral-arc-spiral at the second.
    void buildSource()
    {
        CComPtr<IAeccAlignment> a = addAlignment(nullptr, L"Source");
        a->put_StartingStation(500);
        Entities e(a);
        // The three tangents must exist before the curves, which are attached by the ids of the
        // lines before and after them.
        const long l1 = e.fixedLine(0, 0, 100, 0);
        const long l2 = e.fixedLine(100, 0, 100, 300);
        const long l3 = e.fixedLine(100, 300, 300, 300);
        e.freeArc(l1, l2, 30);
        e.freeSpiralArcSpiral(l2, l3, 25, 80, 35);
        // Five counts entities, while the list gets seven records, because the spiral-arc-spiral
        // is one entity with three parts. In order: 0 line, 1 arc, 2 line, 3 entering spiral, 4
        // arc, 5 leaving spiral, 6 line. The tests below pick records by these positions.
        ASSERT_EQ(kelua_c3d_gethelem(L"", L"Source", nullptr, &source.records, nullptr), 5);
        ASSERT_EQ(source.size(), 7);
    }
    static void readBack(const wchar_t* name, Elements& into, double* station = nullptr)
    {
        kelua_c3d_gethelem(L"", name, station, &into.records, nullptr);
    }
    Elements source;
};

TEST_F(AlignmentRebuild, ElementsWrittenAndReadBackAgree)
{
    buildSource();
    // The result here counts records, so it is 7 where gethelem returned 5 for the same alignment.
    EXPECT_EQ(kelua_c3d_drawhelem(L"", L"Copy", 500, &source.records, nullptr, nullptr, nullptr), 7);
    double station = 0;
    Elements copy;
    readBack(L"Copy", copy, &station);
    EXPECT_EQ(station, 500);
    expectSameElements(copy, 0, source, 0, 1e-6);
}

TEST_F(AlignmentRebuild, ListStartingWithASpiralGetsAnUncountedLeadIn)
{
    buildSource();
    Elements tail;
    // Records 3 to 6: the entering spiral, its arc, the leaving spiral and the last line.
    for (int i = 3; i < source.size(); ++i)
        tail.add(source[i]);
    EXPECT_EQ(kelua_c3d_drawhelem(L"", L"Tail", 0, &tail.records, nullptr, nullptr, nullptr), 4);
    Elements copy;
    readBack(L"Tail", copy);
    ASSERT_EQ(copy.size(), 5);
    // The lead-in is a line of 0.003 that ends where the spiral starts. It is read back as record
    // 0 but is missing from the returned 4, which is why the copy has five records and is compared
    // from 1.
    EXPECT_EQ(copy[0].type, 0);
    EXPECT_NEAR(copy[0].length, 0.003, 1e-9);
    EXPECT_NEAR(copy[0].endX, tail[0].startX, 1e-9);
    EXPECT_NEAR(copy[0].endY, tail[0].startY, 1e-9);
    expectSameElements(copy, 1, tail, 0, 1e-6);

    // A leaving spiral first: the lead-in is an arc of its radius.
    Elements leaving;
    for (int i = 5; i < source.size(); ++i)
        leaving.add(source[i]);
    EXPECT_EQ(kelua_c3d_drawhelem(L"", L"Leaving", 0, &leaving.records, nullptr, nullptr, nullptr), 2);
    Elements copy2;
    readBack(L"Leaving", copy2);
    ASSERT_EQ(copy2.size(), 3);
    EXPECT_EQ(copy2[0].type, 1);
    // The second corner turns right, from north to east, so its radius of 80 is negative in the
    // records.
    EXPECT_NEAR(copy2[0].radius, -80, 1e-6);
    expectSameElements(copy2, 1, leaving, 0, 1e-6);
}

// The direction is a separate argument and is not worked out from the points, so a test can make a
// record whose end does not lie on its own direction.
taxel straight(double x1, double y1, double x2, double y2, double direction)
{
    taxel t;
    t.startX = x1;
    t.startY = y1;
    t.endX = x2;
    t.endY = y2;
    t.startDirection = t.endDirection = direction;
    t.length = std::hypot(x2 - x1, y2 - y1);
    return t;
}

TEST_F(AlignmentRebuild, JointsThatTurnAreFixedOthersAttached)
{
    // The second record's end lies off its own direction: a fixed line goes
    // there, an attached one follows the direction for the record's length.
    struct Case {
        const char* what;
        double firstEndDirection;
        double endX, endY;
    };
    // The second record runs from (10, 0) to (20, 0.5), a length of about 10.0125. Laid as fixed
    // it ends at that very point; attached, it runs its length along direction 0 and ends at
    // (10.0125, 0). 2 pi and 0 are the same heading, yet the first case shows that their plain
    // difference is enough to make the line fixed.
    const Case cases[] = {
        {"end direction 2 pi before start direction 0: fixed", 2 * kPi, 20, 0.5},
        {"same direction: attached", 0.0, 10 + std::hypot(10, 0.5), 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        Elements el;
        el.add(straight(0, 0, 10, 0, 0));
        el.at(0).endDirection = c.firstEndDirection;
        el.add(straight(10, 0, 20, 0.5, 0));
        // Each case needs a name of its own, because creating a second alignment under a taken
        // name fails.
        const std::wstring name = L"Joint " + std::to_wstring(++n);
        EXPECT_EQ(kelua_c3d_drawhelem(L"", name.c_str(), 0, &el.records, nullptr, nullptr, nullptr), 2) << c.what;
        Elements copy;
        readBack(name.c_str(), copy);
        ASSERT_EQ(copy.size(), 2) << c.what;
        EXPECT_NEAR(copy[1].endX, c.endX, 1e-9) << c.what;
        EXPECT_NEAR(copy[1].endY, c.endY, 1e-9) << c.what;
    }
}

TEST_F(AlignmentRebuild, NothingToBuild)
{
    Elements none;
    // The 0 above counts the records laid and does not mean that nothing was created. The
    // alignment left behind is also what the last call of this test collides with.
    EXPECT_EQ(kelua_c3d_drawhelem(L"", L"Empty", 0, &none.records, nullptr, nullptr, nullptr), 0);
    CComPtr<IAeccAlignment> made;
    EXPECT_EQ(kelua_c3d_getAlignmentPtr(L"", L"Empty", &made), 1) << "the alignment stays";
    // A taken name: the host refuses the alignment.
    none.add(straight(0, 0, 10, 0, 0));
    EXPECT_EQ(kelua_c3d_drawhelem(L"", L"Empty", 0, &none.records, nullptr, nullptr, nullptr), 0);
}

TEST_F(AlignmentRebuild, PiRouteRebuildsTheAlignment)
{
    buildSource();
    CPtrArray polygon;
    // Three tangents give four vertices: the start, the two corners and the end. Vertices 1 and 2
    // are therefore the ones that carry curves.
    ASSERT_EQ(kelua_c3d_ax2poly(&source.records, &polygon), 4);
    // Both references point into the polygon's own vertices and are valid only until deleteRecords
    // runs.
    const tvert& pi1 = *static_cast<tvert*>(polygon.GetAt(1));
    const tvert& pi2 = *static_cast<tvert*>(polygon.GetAt(2));
    EXPECT_NEAR(pi1.x, 100, 1e-6);
    EXPECT_NEAR(pi1.y, 0, 1e-6);
    EXPECT_NEAR(pi2.x, 100, 1e-6);
    EXPECT_NEAR(pi2.y, 300, 1e-6);
    EXPECT_NEAR(pi2.spiralInLength, 25, 1e-9);
    EXPECT_NEAR(pi2.spiralOutLength, 35, 1e-9);
    // Counts attempts at curves, not records or tangents: two corners, each fitted at the first
    // try.
    EXPECT_EQ(kelua_c3d_drawhelempoly(L"", L"FromPI", 500, &polygon, nullptr, nullptr, nullptr), 2);
    // Vertices 0 to 2 each begin a tangent and carry its entity id. The last vertex begins none,
    // so the loop stops before it.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(static_cast<tvert*>(polygon.GetAt(i))->entityId, 0) << "tangent " << i;
    deleteRecords<tvert>(polygon);
    Elements rebuilt;
    readBack(L"FromPI", rebuilt);
    expectSameElements(rebuilt, 0, source, 0, 1e-6);
}

TEST_F(AlignmentRebuild, PiRouteKeepsACurveTheLongWayRound)
{
    CComPtr<IAeccAlignment> a = addAlignment(nullptr, L"Loop");
    Entities e(a);
    const double theta = 5 * kPi / 6;  // the tangents turn by 150 degrees
    const long l1 = e.fixedLine(0, 0, 100, 0);
    // The second tangent is 100 long and doubles back over the first, ending near (13.4, 50).
    const long l2 = e.fixedLine(100, 0, 100 + 100 * std::cos(theta), 100 * std::sin(theta));
    CComPtr<IAeccAlignmentEntity> arc;
    // Called directly because the freeArc helper passes VARIANT_FALSE where this curve needs
    // VARIANT_TRUE.
    ASSERT_EQ(e.items->AddFreeArc(l1, l2, 1, 10, VARIANT_TRUE, 1, &arc), S_OK);
    Elements loop;
    ASSERT_EQ(kelua_c3d_gethelem(L"", L"Loop", nullptr, &loop.records, nullptr), 3);
    ASSERT_EQ(loop.size(), 3);
    // Arc length over radius is the angle swept. The 150 degrees between the tangents would give
    // only about 2.62, so a value above pi shows that the arc takes the longer way.
    const double turn = loop[1].length / std::fabs(loop[1].radius);
    ASSERT_GT(turn, kPi) << "the host's arc goes the long way";

    CPtrArray polygon;
    ASSERT_EQ(kelua_c3d_ax2poly(&loop.records, &polygon), 3);
    // The corner points and the radius do not tell the two possible arcs apart; this flag carries
    // the choice through the polygon to the rebuild.
    EXPECT_EQ(static_cast<tvert*>(polygon.GetAt(1))->largeAngle, 1.0);
    EXPECT_EQ(kelua_c3d_drawhelempoly(L"", L"Loop 2", 0, &polygon, nullptr, nullptr, nullptr), 1);
    deleteRecords<tvert>(polygon);
    Elements rebuilt;
    readBack(L"Loop 2", rebuilt);
    expectSameElements(rebuilt, 0, loop, 0, 1e-6);
}

// Appends a bare PI vertex at each point.
template <size_t N>
void addVertices(CPtrArray& polygon, const double (&xy)[N][2])
{
    // The vertices are new objects that the caller has to free with deleteRecords<tvert>. Fields
    // other than x and y keep the defaults of tvert until the test sets them.
    for (const auto& p : xy) {
        auto* v = new tvert;
        v->x = p[0];
        v->y = p[1];
        polygon.Add(v);
    }
}

TEST_F(AlignmentRebuild, PiPolygonWithOneCurveTakesOneAttempt)
{
    CPtrArray polygon;
    const double xy[3][2] = {{0, 0}, {100, 0}, {100, 100}};
    addVertices(polygon, xy);
    // A quarter turn of radius 50 uses 50 of each side of 100, so a line is left before and after
    // the arc and three records come back.
    static_cast<tvert*>(polygon.GetAt(1))->curveRadius = 50;
    EXPECT_EQ(kelua_c3d_drawhelempoly(L"", L"One", 0, &polygon, nullptr, nullptr, nullptr), 1);
    Elements made;
    readBack(L"One", made);
    ASSERT_EQ(made.size(), 3);
    EXPECT_NEAR(made[1].radius, 50, 1e-9);
    // Two vertices make a tangent and no curve.
    delete static_cast<tvert*>(polygon.GetAt(2));
    // RemoveAt drops only the pointer, so the vertex has to be deleted before it. Vertex 1 keeps
    // its radius of 50 but is now the end of the polygon, with no second tangent to curve into.
    polygon.RemoveAt(2);
    EXPECT_EQ(kelua_c3d_drawhelempoly(L"", L"Two", 0, &polygon, nullptr, nullptr, nullptr), 0);
    Elements two;
    readBack(L"Two", two);
    EXPECT_EQ(two.size(), 1);
    deleteRecords<tvert>(polygon);
}

TEST_F(AlignmentRebuild, CurveThatOverrunsAUsedUpSideShrinksUntilTheHostFitsIt)
{
    // The first side is 19.99 long; a quarter turn of radius 20 needs 20 of it.
    CPtrArray polygon;
    const double xy[3][2] = {{0, 0}, {19.99, 0}, {19.99, 100}};
    addVertices(polygon, xy);
    tvert& corner = *static_cast<tvert*>(polygon.GetAt(1));
    corner.curveRadius = 20;
    // The part of the first side that the curve takes: 20 / 19.99 is about 1.0005, just over the
    // whole side.
    corner.inShare = 20 / 19.99;
    const int attempts = kelua_c3d_drawhelempoly(L"", L"Tight", 0, &polygon, nullptr, nullptr, nullptr);
    // 0.001 % of the radius per try: about 50 tries down to 19.99.
    EXPECT_GT(attempts, 40);
    EXPECT_LT(attempts, 60);
    EXPECT_LE(corner.curveRadius, 19.99);
    // One step is 0.00001 * 20 = 0.0002, so the first radius that fits lies less than a step below
    // 19.99. The vertex itself holds the reduced value after the call.
    EXPECT_GT(corner.curveRadius, 19.99 - 0.0002);
    // Copied because corner refers to a vertex that the next line deletes.
    const double shrunk = corner.curveRadius;
    deleteRecords<tvert>(polygon);
    Elements made;
    readBack(L"Tight", made);
    ASSERT_GE(made.size(), 2);
    // Counted from the end, the arc comes just before the rest of the second side. This holds
    // whether or not a sliver of the first tangent is read back as a record in front of it.
    EXPECT_NEAR(std::fabs(made[made.size() - 2].radius), shrunk, 1e-9);
}

}  // namespace

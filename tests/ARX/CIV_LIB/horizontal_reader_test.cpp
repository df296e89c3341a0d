/*
 * Reads alignments as element records, as polyline points with bulges and as a flat array of
 * doubles. Most tests use one bent alignment of line, arc, line, spiral, arc, spiral and line,
 * whose curves are made last so that station order has to be worked out. The spiral-arc-spiral
 * group is one entity but three records, so the same alignment counts 5 entities and 7 records.
 * The results are compared with each other and with positions asked from the host.
 */
#include "civil_fixture.h"
#include "drawing_builder.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

double angleGap(double a, double b)
{
    // The remainder brings the difference into -pi to pi, so directions of 0.01 and 2 pi - 0.01
    // are 0.02 apart and not 6.26.
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

class HorizontalElements : public CivilSession {
protected:
    void SetUp() override
    {
        CivilSession::SetUp();
        // A fatal failure in SetUp keeps the test body from running without the civil application.
        ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    }
    // A polygon east, north, east with a left arc at the first corner and a
    // right spiral-arc-spiral at the second. The curves are added after the
    // tangents, so the collection's order is not the station order.
    CComPtr<IAeccAlignment> bendAlignment(IAeccSite* site, const wchar_t* name, double in = 20, double out = 20)
    {
        CComPtr<IAeccAlignment> a = addAlignment(site, name);
        // A start other than 0 lets the tests tell a station from a length summed from zero.
        a->put_StartingStation(1000);
        Entities e(a);
        const long l1 = e.fixedLine(0, 0, 100, 0);
        const long l2 = e.fixedLine(100, 0, 100, 300);
        const long l3 = e.fixedLine(100, 300, 300, 300);
        e.freeArc(l1, l2, 30);
        e.freeSpiralArcSpiral(l2, l3, in, 80, out);
        return a;
    }
};

TEST_F(HorizontalElements, OutOfOrderAndGroupedEntitiesComeInStationOrder)
{
    auto a = bendAlignment(nullptr, L"Bend");
    Elements el;
    double start = 0;
    ASSERT_EQ(kelua_c3d_gethelemp(a, &start, &el.records, nullptr), 5);
    EXPECT_EQ(start, 1000);
    ASSERT_EQ(el.size(), 7);
    // 0 is a line, 1 an arc, 2 the entering and 3 the leaving spiral. The group at the second
    // corner gives the run 2, 1, 3.
    const int types[] = {0, 1, 0, 2, 1, 3, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(el[i].type, types[i]) << "record " << i;
    EXPECT_DOUBLE_EQ(el[1].radius, 30);
    // Right turns have negative radii. A spiral carries the radius of its tight end here, while
    // radius2 is 0 for the end that meets a straight.
    for (int i : {3, 4, 5})
        EXPECT_NEAR(el[i].radius, -80, 1e-9) << "record " << i;
    EXPECT_EQ(el[3].radius2, 0);
    EXPECT_EQ(el[5].radius2, 0);
    EXPECT_NEAR(el[3].length, 20, 1e-9);
    EXPECT_NEAR(el[5].length, 20, 1e-9);
    EXPECT_EQ(el[0].radius, 0);
    EXPECT_NEAR(el[0].startDirection, 0, 1e-12);
    EXPECT_NEAR(el[2].startDirection, kPi / 2, 1e-9);

    double total = 0;
    for (int i = 0; i < el.size(); ++i) {
        total += el[i].length;
        EXPECT_GE(el[i].startDirection, 0);
        EXPECT_LE(el[i].startDirection, 2 * kPi);
        if (i == 0)
            continue;
        EXPECT_NEAR(el[i].startX, el[i - 1].endX, 1e-6) << "joint " << i;
        EXPECT_NEAR(el[i].startY, el[i - 1].endY, 1e-6) << "joint " << i;
        EXPECT_LT(angleGap(el[i].startDirection, el[i - 1].endDirection), 1e-6) << "joint " << i;
    }
    double end = 0;
    a->get_EndingStation(&end);
    // The lengths must fill the whole station range, so a record that is dropped or read twice
    // shows up here.
    EXPECT_NEAR(total, end - 1000, 1e-6);
}

TEST_F(HorizontalElements, PointsOnlyCountEntitiesAndKeepNoRecords)
{
    auto a = bendAlignment(nullptr, L"Bend");
    AcGePoint3dArray points;
    points.append(AcGePoint3d(7, 7, 7));  // emptied first
    // The answer counts entities whether or not records are asked for; it is not the number of
    // points.
    EXPECT_EQ(kelua_c3d_gethelemp(a, nullptr, nullptr, &points), 5);
    // line 2, arc 1, line 1, two 20 m spirals of 10 arcs each, arc 1, line 1
    EXPECT_EQ(points.length(), 26);
    EXPECT_DOUBLE_EQ(points[0].x, 0);
    EXPECT_EQ(points.last().z, 0);
    EXPECT_GT(points[1].z, 0);  // the first arc turns left, its bulge sits on the line's end
}

// Index of the vertex at (x, y), -1 when none.
int vertexAt(const AcGePoint3dArray& points, double x, double y)
{
    // Compares by distance because record ends and chain vertices need not agree to the last bit.
    for (int i = 0; i < points.length(); ++i)
        if (std::hypot(points[i].x - x, points[i].y - y) < 1e-6)
            return i;
    return -1;
}

TEST_F(HorizontalElements, SpiralsBecomeArcChainsThatFollowTheAlignment)
{
    auto a = bendAlignment(nullptr, L"Bend", 40, 100);
    Elements el;
    AcGePoint3dArray points;
    double start = 0;
    kelua_c3d_gethelemp(a, &start, &el.records, &points);
    ASSERT_EQ(el.size(), 7);
    const taxel& in = el[3];
    const taxel& out = el[5];
    // The ends of the records mark where each chain begins and stops in the point list.
    const int inStart = vertexAt(points, in.startX, in.startY);
    const int inEnd = vertexAt(points, in.endX, in.endY);
    const int outStart = vertexAt(points, out.startX, out.startY);
    const int outEnd = vertexAt(points, out.endX, out.endY);
    ASSERT_GE(inStart, 0);
    ASSERT_GE(outStart, 0);
    EXPECT_EQ(inEnd - inStart, 10);    // a 40 m spiral: 10 arcs
    EXPECT_EQ(outEnd - outStart, 20);  // a 100 m spiral: 20 arcs

    // Each arc of a chain runs within a millimetre of the alignment halfway
    // along its step (a wrong bulge misses by centimetres).
    auto checkChain = [&](int from, int to, double s0, double step) {
        for (int i = from; i < to; ++i) {
            const AcGePoint3d& p = points[i];
            const AcGePoint3d& q = points[i + 1];
            const double chord = std::hypot(q.x - p.x, q.y - p.y);
            ASSERT_LT(p.z, 0) << "a right turn has negative bulges";
            // Bulge times half the chord is the arc's height over its chord. From (0, 0) to (4, 0)
            // with bulge -0.1 it is -0.2, which puts the arc's middle at (2, 0.2): a right turn
            // bows to the left of its chord.
            const double sagitta = p.z * chord / 2;  // positive: to the right of p->q
            const double mx = (p.x + q.x) / 2 + sagitta * (q.y - p.y) / chord;
            const double my = (p.y + q.y) / 2 - sagitta * (q.x - p.x) / chord;
            double e = 0, n = 0, b = 0;
            // Half a step is added to reach the arc's middle, where the gap to the spiral is
            // tested; the first 4 m arc is checked 2 m in.
            a->PointLocation(s0 + (i - from + 0.5) * step, 0, 0, &e, &n, &b);
            EXPECT_LT(std::hypot(mx - e, my - n), 1e-3) << "arc " << i - from;
        }
    };
    const double inStation = start + el[0].length + el[1].length + el[2].length;
    checkChain(inStart, inEnd, inStation, 4.0);
    // The second chain starts after the entering spiral and the arc between them; 100 m in 20 arcs
    // makes steps of 5 m.
    checkChain(outStart, outEnd, inStation + in.length + el[4].length, 5.0);
}

TEST_F(HorizontalElements, ByNameWithTheSitelessRule)
{
    auto site = addSite(L"West");
    bendAlignment(site, L"Sited");
    bendAlignment(nullptr, L"Free");
    struct Case {
        const wchar_t* site;
        const wchar_t* name;
        int result;
    };
    // An empty site name and * both reach alignments without a site. Neither finds a sited one,
    // and a site name does not find a free one.
    const Case cases[] = {{L"West", L"Sited", 5}, {L"", L"Free", 5}, {L"*", L"Free", 5},
                          {L"West", L"Free", 0},  {L"", L"Sited", 0}, {L"East", L"Sited", 0}};
    for (const Case& c : cases) {
        Elements el;
        // The record put in first tells the outcomes apart: it remains when nothing is found and
        // is replaced, not added to, on success.
        el.records.Add(new taxel);
        double start = -1;
        EXPECT_EQ(kelua_c3d_gethelem(c.site, c.name, &start, &el.records, nullptr), c.result);
        if (c.result == 0) {
            EXPECT_EQ(el.size(), 1) << "arrays untouched when not found";
            EXPECT_EQ(start, -1);
        } else {
            EXPECT_EQ(el.size(), 7);
        }
    }
}

TEST_F(HorizontalElements, FlatFormForOutsideCallers)
{
    auto a = addAlignment(nullptr, L"Straight");
    Entities e(a);
    const double dir = kPi / 6;
    e.fixedLine(10, 20, 10 + 100 * std::cos(dir), 20 + 100 * std::sin(dir));
    double out[12];
    for (double& v : out)
        v = -7;
    ASSERT_EQ(kelua_c3d_gethelem_dotNET(L"", L"Straight", out), 1);
    // Two leading values, the second being the start station, then eight for each element. Within
    // the eight, offset 1 is the station, 2 the length, 3 and 4 the start point, 6 the spiral
    // parameter and 7 the direction.
    const double expected[10] = {1.1, 0, 0.1, 0, 100, 10, 20, 0, 0, dir};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-9) << "value " << i;
    EXPECT_EQ(out[10], -7);

    // The sized form writes nothing into a buffer that is too small.
    for (double& v : out)
        v = -7;
    // One line needs 2 + 8 = 10 values. A short buffer gets the needed size as a negative answer,
    // so a null buffer of size 0 can be used to ask for it.
    EXPECT_EQ(kelua_c3d_gethelem_dotNET2(L"", L"Straight", out, 9), -10);
    EXPECT_EQ(out[0], -7);
    EXPECT_EQ(kelua_c3d_gethelem_dotNET2(L"", L"Straight", nullptr, 0), -10);
    EXPECT_EQ(kelua_c3d_gethelem_dotNET2(L"", L"Straight", out, 10), 1);
    EXPECT_NEAR(out[0], 1.1, 1e-12);
    EXPECT_EQ(kelua_c3d_gethelem_dotNET2(L"", L"Missing", out, 10), 0);
}

TEST_F(HorizontalElements, SpiralParameterInTheFlatForm)
{
    bendAlignment(nullptr, L"Bend");
    std::vector<double> out(2 + 8 * 7);
    // The flat form answers the number of records, 7, where the record reader answers 5 entities
    // for this alignment.
    ASSERT_EQ(kelua_c3d_gethelem_dotNET2(L"", L"Bend", out.data(), static_cast<int>(out.size())), 7);
    // With radius 80 and length 20 this is sqrt(1600) = 40.
    EXPECT_NEAR(out[2 + 8 * 3 + 6], std::sqrt(80.0 * 20.0), 1e-9);  // entering spiral: A = sqrt(R L)
    EXPECT_EQ(out[1], 1000);
    EXPECT_EQ(out[2 + 1], 1000);
    // Each element starts where the one before ends.
    EXPECT_NEAR(out[2 + 8 * 3 + 1], out[2 + 8 * 2 + 1] + out[2 + 8 * 2 + 2], 1e-9);
}

}  // namespace

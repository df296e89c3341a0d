/*
 * Traces one lane boundary along an axis as polyline vertices with bulges. Walker cuts the axis at
 * the stations of the widening rows; where the offset is constant, straight and arc elements
 * become one vertex each, while changing offsets and other element types are sampled in short
 * chords. A stretch emits its start but not its end, which the next stretch or the closing vertex
 * in Run supplies. Offsets come from LaneOffsetTable, positions and bearings from the axis query,
 * and the two output arrays grow in step.
 */
#include "lane_boundary.h"

#include <cmath>

#include "lane_offset.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Tolerance for equal stations and offsets, and also the probe distance for reading a bearing
// beside an element joint.
constexpr double kEqual = 1e-6;
// Stations this close to an element's end are moved onto it.
constexpr double kSnap = 0.001;
constexpr double kChord = 0.5;
// Larger than kEqual, so that an offset read this far on lies clearly behind a jump.
constexpr double kPastJump = 0.0001;

// Brings the angle into 0 to 2 pi, so the difference of two angles needs at most one added turn.
double Angle(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    double a = std::atan2(dy, dx);
    return a < 0.0 ? a + 2.0 * kPi : a;
}

class Walker {
public:
    Walker(LaneSide side, int laneIndex, const AxisQuery& axis, const TaxelArray* elements, double start,
           double direction, const CStringArray* laneSet, const TrazArray* widenings,
           AcGePoint3dArray* vertices, AcGeDoubleArray* bulges)
        : m_left(side == LaneSide::Left), m_lane(m_left ? -(laneIndex + 1) : laneIndex + 1), m_axis(axis),
          m_elements(elements), m_start(start), m_dir(direction), m_laneSet(laneSet), m_widenings(widenings),
          m_vertices(vertices), m_bulges(bulges),
          m_offsets(m_lane, laneSet, widenings, start, direction, elements)
    {
        // The end station is the sum of the element lengths laid off from the start in the given
        // direction.
        for (int i = 0; i < elements->GetSize(); ++i)
            m_length += elements->GetAt(i)->length;
        m_end = start + direction * m_length;
    }

    void Run();

private:
    double Dist(double t) const { return m_dir * (t - m_start); }
    double Sta(double x) const { return m_start + m_dir * x; }
    double Offset(double t) const { return m_offsets.At(t); }
    double Len(int e) const { return m_elements->GetAt(e)->length; }
    double A(int e) const { return ElementStartDistance(m_elements, e); }
    int Find(double x) const { return FindElementAtDistance(m_elements, x); }
    bool Beyond(double a, double b) const { return m_dir > 0 ? a > b : a < b; }

    AcGePoint3d Point(double t, double offset, double orientAt) const
    {
        // The position is read at t but the bearing at orientAt, because at a joint the bearing
        // may differ on the two sides.
        const AxisPoint at = m_axis(t);
        const AxisPoint orient = m_axis(orientAt);
        // A bearing runs clockwise from north, theta counterclockwise from east. Bearing 0 gives
        // theta = pi / 2, so the left normal is pi and an offset of 3 moves the point 3 to the
        // west.
        double theta = kPi / 2.0 - orient.bearing;
        if (theta < 0.0)
            theta += 2.0 * kPi;
        const double normal = m_left ? theta + kPi / 2.0 : theta - kPi / 2.0;
        return AcGePoint3d(at.easting + offset * std::cos(normal), at.northing + offset * std::sin(normal), 0.0);
    }
    void Emit(const AcGePoint3d& p, double bulge)
    {
        m_vertices->append(p);
        m_bulges->append(bulge);
    }

    void Split(double& sA, double& sB, int& eA, int& eB) const;
    void Varying(double sA, double sB);
    void Constant(double sA, double sB, double off);
    void Chords(double c, double d);
    void ArcVertex(int e, double c, double d, double off);

    // m_left, m_lane and m_offsets must stay in this order: members are initialised as declared,
    // and each is computed from the one before. Left lanes count -1, -2, right lanes 1, 2.
    bool m_left;
    int m_lane;
    const AxisQuery& m_axis;
    const TaxelArray* m_elements;
    double m_start;
    double m_dir;
    const CStringArray* m_laneSet;
    const TrazArray* m_widenings;
    AcGePoint3dArray* m_vertices;
    AcGeDoubleArray* m_bulges;
    LaneOffsetTable m_offsets;
    double m_length = 0.0;
    double m_end = 0.0;
};

void Walker::Split(double& sA, double& sB, int& eA, int& eB) const
{
    const double xA = Dist(sA);
    const double xB = Dist(sB);
    eA = Find(xA);
    eB = Find(xB);
    // The index stays negative, and the loops of Varying and Constant then emit nothing.
    if (eA < 0 || eB < 0)
        return;
    // A start on the end of an element belongs to the next one, and further down an end on the
    // start of an element belongs to the previous one. With elements 0 to 100 and 100 to 150, a
    // stretch from 100 to 150 touches only the second, so no sliver of zero length is emitted.
    if (eA < eB && std::fabs(A(eA) + Len(eA) - xA) < kSnap) {
        ++eA;
        sA = Sta(A(eA));
    }
    if (std::fabs(A(eA) - xA) < kSnap)
        sA = Sta(A(eA));
    if (eA < eB && std::fabs(A(eB) - xB) < kSnap) {
        --eB;
        sB = Sta(A(eB) + Len(eB));
    }
    if (std::fabs(A(eB) + Len(eB) - xB) < kSnap)
        sB = Sta(A(eB) + Len(eB));
}

void Walker::Chords(double c, double d)
{
    // A stretch a whole number of chords long, up to the rounding of its
    // stations, gets that number of chords.
    const int m = static_cast<int>((std::fabs(d - c) + kEqual) / kChord);
    if (m < 1) {
        Emit(Point(c, Offset(c), c + kEqual), 0.0);
        return;
    }
    // The chords are stretched to fill the length: 1.3 gives m = 2 and a step of 0.65. A stretch
    // under 0.5 has only its start vertex.
    const double step = std::fabs(d - c) / m;
    double t = c;
    for (int j = 0; j < m; ++j) {
        Emit(Point(t, Offset(t), j == 0 ? c + kEqual : t), 0.0);
        t += m_dir * step;
    }
}

void Walker::Varying(double sA, double sB)
{
    int eA = 0;
    int eB = 0;
    Split(sA, sB, eA, eB);
    for (int e = eA; e >= 0 && e <= eB; ++e) {
        const double c = e == eA ? sA : Sta(A(e));
        const double d = e == eB ? sB : Sta(A(e) + Len(e));
        Chords(c, d);
    }
}

void Walker::Constant(double sA, double sB, double off)
{
    int eA = 0;
    int eB = 0;
    Split(sA, sB, eA, eB);
    for (int e = eA; e >= 0 && e <= eB; ++e) {
        const double c = e == eA ? sA : Sta(A(e));
        const double d = e == eB ? sB : Sta(A(e) + Len(e));
        switch (m_elements->GetAt(e)->type) {
        // The parallel of a straight is straight, so its start is enough and the next vertex ends
        // it.
        case 0:
            Emit(Point(c, off, c + kEqual), 0.0);
            break;
        case 1:
            ArcVertex(e, c, d, off);
            break;
        default:
            Chords(c, d);
            break;
        }
    }
}

void Walker::ArcVertex(int e, double c, double d, double off)
{
    const taxel* arc = m_elements->GetAt(e);
    const double R = arc->radius;
    const double alpha = arc->startDirection;
    double cx = 0.0;
    double cy = 0.0;
    // The centre lies to the left of the start direction for a positive radius and to the right
    // for a negative one; subtracting the negative R gives a positive distance.
    if (R > 0.0) {
        cx = arc->startX + R * std::cos(alpha + kPi / 2.0);
        cy = arc->startY + R * std::sin(alpha + kPi / 2.0);
    } else {
        cx = arc->startX - R * std::cos(alpha - kPi / 2.0);
        cy = arc->startY - R * std::sin(alpha - kPi / 2.0);
    }
    // The ends square to the arc along its radii: a normal read a probe
    // further on is turned by the probe over the radius, and on a loop of
    // nearly a whole turn the short chord between the ends magnifies that.
    const auto radial = [&](double t) {
        const AxisPoint at = m_axis(t);
        // Fraction of the way to the centre: a left offset of 3.5 with R = 100 moves the point by
        // 0.035 of the radius, leaving rho = 96.5. On the outer side the fraction is negative and
        // the point moves away.
        const double toCentre = (m_left ? off : -off) / R;
        return AcGePoint3d(at.easting + (cx - at.easting) * toCentre, at.northing + (cy - at.northing) * toCentre,
                           0.0);
    };
    const AcGePoint3d p0 = radial(c);
    const AcGePoint3d p1 = radial(d);
    const double rho = m_left ? std::fabs(R - off) : std::fabs(R + off);
    const double phi0 = Angle(p0.x - cx, p0.y - cy);
    const double phi1 = Angle(p1.x - cx, p1.y - cy);
    // Counterclockwise for a positive radius, clockwise for a negative one. Two ends alone fit a
    // short and a long arc, and the swept angle tells which is meant.
    double swept = 0.0;
    if (R > 0.0)
        swept = phi1 < phi0 ? phi1 - phi0 + 2.0 * kPi : phi1 - phi0;
    else
        swept = phi0 < phi1 ? phi0 - phi1 + 2.0 * kPi : phi0 - phi1;
    const double h = std::hypot(p1.x - p0.x, p1.y - p0.y) / 2.0;
    double bulge = h > 0.0 ? OffsetArcBulge(R, rho, h, swept >= kPi) : 0.0;
    if (std::fabs(bulge) < kEqual)
        bulge = 0.0;
    AcGePoint3d vertex = p0;
    // z carries the signed radius of the parallel, not a height, and 0 for a straight piece. R =
    // -200 with a left offset of 3.5 gives -203.5.
    vertex.z = bulge != 0.0 ? (m_left ? R - off : R + off) : 0.0;
    Emit(vertex, bulge);
}

void Walker::Run()
{
    m_vertices->setLogicalLength(0);
    m_bulges->setLogicalLength(0);
    const int count = m_widenings != nullptr ? static_cast<int>(m_widenings->GetSize()) : 0;
    auto stationOf = [this](int r) { return m_widenings->GetAt(r)->station; };
    double sA = m_start;
    int r = 1;
    if (count > 0) {
        int p0 = 0;
        while (p0 < count && (m_dir > 0 ? stationOf(p0) < m_start : stationOf(p0) > m_start))
            ++p0;
        if (p0 < count && std::fabs(stationOf(p0) - m_start) < kEqual)
            sA = stationOf(p0);
        r = p0 + 1;
    }
    double offA = Offset(sA);
    double sB = m_start;
    double offB = offA;
    while (r < count || std::fabs(sB - m_end) > kSnap) {
        sB = r < count ? stationOf(r) : m_end;
        // Rows beyond the end are pulled back to it, so no stretch runs past the axis.
        if (Beyond(sB, m_end))
            sB = m_end;
        offB = Offset(sB);
        if (std::fabs(sB - sA) >= kEqual) {
            if (std::fabs(offB - offA) >= kEqual)
                Varying(sA, sB);
            else
                Constant(sA, sB, offA);
        } else {
            const double x = Dist(sA);
            const int e = Find(x);
            double at = sA;
            double orient = sA;
            if (e >= 0 && std::fabs(A(e) + Len(e) - x) < kSnap) {
                at = Sta(A(e) + Len(e));
                orient = at - kEqual;
            } else if (e >= 0 && std::fabs(A(e) - x) < kSnap) {
                at = Sta(A(e));
                orient = at + kEqual;
            }
            // Two rows at one station mark a jump. The old offset gets a vertex here and the next
            // stretch starts with the new one: from 3.5 to 5.0 this makes a step square across the
            // axis.
            offB = Offset(m_dir > 0 ? sB + kPastJump : sB - kPastJump);
            if (std::fabs(offB - offA) >= kEqual)
                Emit(Point(at, offA, orient), 0.0);
        }
        sA = sB;
        offA = offB;
        ++r;
    }
    double x = Dist(sB);
    const int e = Find(x);
    if (e >= 0) {
        if (std::fabs(A(e) - x) < kSnap)
            x = A(e);
        if (std::fabs(A(e) + Len(e) - x) < kSnap)
            x = A(e) + Len(e);
    }
    // Closes the line, since no stretch has emitted its own end.
    Emit(Point(Sta(x), offB, Sta(x) - kEqual), 0.0);
}

}  // namespace

// The bulge is the tangent of a quarter of the swept angle, positive for counterclockwise. With
// rho = 96.5 and a quarter turn, h and root are both 68.24: the short arc gives 28.26 / 68.24 =
// 0.414, the long one 2.414. h must not be 0, which ArcVertex checks first.
double OffsetArcBulge(double R, double rho, double h, bool large)
{
    // Rounding can make the chord a hair longer than the diameter.
    const double root = std::sqrt(std::max(0.0, rho * rho - h * h));
    const double sign = R > 0.0 ? 1.0 : -1.0;
    return sign * (large ? rho + root : rho - root) / h;
}

AxisQuery AlignmentAxisQuery(IAeccAlignment* alignment)
{
    // The query holds the bare interface pointer without adding a reference, so the alignment must
    // outlive it.
    return [alignment](double station) {
        AxisPoint p;
        alignment->PointLocation(station, 0.0, 0.0, &p.easting, &p.northing, &p.bearing);
        return p;
    };
}

void BuildLaneBoundary(LaneSide side, int laneIndex, const AxisQuery& axis, const TaxelArray* elements,
                       double startStation, double direction, const CStringArray* laneSet,
                       const TrazArray* widenings, AcGePoint3dArray* vertices, AcGeDoubleArray* bulges)
{
    Walker(side, laneIndex, axis, elements, startStation, direction, laneSet, widenings, vertices, bulges).Run();
}

#include "widening_parts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "plan_polyline.h"

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;
// Length of the parabolic ends of a type-1 transition.
constexpr double kParabolaEnd = 15.0;

using Owned = std::unique_ptr<AcDbPolyline>;

double Sign(const twidening& w) { return w.direction == 1 ? -1.0 : 1.0; }

AcGePoint3d OffsetPoint(const WideningBase& base, double d, double width, int side, double bulge)
{
    const AcGePoint2d p = base.path->pointAt(d);
    const double a = base.path->directionAt(d) - side * kHalfPi;
    return AcGePoint3d(p.x + width * std::cos(a), p.y + width * std::sin(a), bulge);
}

AcGePoint3d Flat(const AcGePoint3d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

// Width at u along a transition of length L with parabolic ends of h.
double TransitionWidth(double W, double L, double h, double u)
{
    if (u < h)
        return W * u * u / (2.0 * h * (L - h));
    if (u < L - h)
        return W * (u - h / 2.0) / (L - h);
    return W - W * (L - u) * (L - u) / (2.0 * h * (L - h));
}

// Whether length L from d0 stays on the base in the widening's direction.
bool Fits(const WideningBase& base, const twidening& w, double d0, double L)
{
    return L <= (w.direction == 1 ? d0 : base.length - d0) + 1e-6;
}

// Samples distances from d0 over length L (cut to what the base holds) and
// calls emit for each; returns the last sample's distance.
template <class Emit>
double Sample(const WideningBase& base, int direction, double d0, double L, Emit emit)
{
    const double s = direction == 1 ? -1.0 : 1.0;
    double a = L;
    a = std::min(a, direction == 1 ? d0 : base.length - d0);
    if (a <= 1e-6)
        return d0;
    const double n = std::floor(a) + 1.0;
    const double step = s * a / n;
    const double lenP = base.length;
    double last = d0;
    for (double k = 0.0;; k += 1.0) {
        double c = d0 + k * step;
        if (std::fabs(c) < std::fabs(0.1 * step))
            c = 0.0;
        if (std::fabs(c - lenP) < std::fabs(0.1 * step))
            c = lenP;
        const bool inside = direction == 1 ? (c > d0 - L - std::fabs(step) / 2.0 && c > -1e-9)
                                           : (c < d0 + L + step / 2.0 && c < lenP + 1e-9);
        if (!inside)
            break;
        emit(c);
        last = c;
    }
    return last;
}

double ArcBulge(const AcGePoint3d& x, const AcGePoint3d& y, double R, double k)
{
    const double h = std::hypot(y.x - x.x, y.y - x.y) / 2.0;
    if (h <= 0.0)
        return 0.0;
    return (R - std::sqrt(std::max(0.0, R * R - h * h))) * k / h;
}

// The arc about c from a to b turning in the sense of turn (+1
// counter-clockwise) is at most half a turn: an arc drawn from its bulge
// then runs the way the construction turns.
bool TurnsWithin(const AcGePoint3d& c, const AcGePoint3d& a, const AcGePoint3d& b, double turn)
{
    const double cross = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
    const double scale = std::hypot(a.x - c.x, a.y - c.y) * std::hypot(b.x - c.x, b.y - c.y);
    return cross * turn >= -1e-9 * scale;
}

// Travelling round the circle about c in the sense of turn, at t the way
// goes on along the line from t to u.
bool Leaves(const AcGePoint3d& c, const AcGePoint3d& t, const AcGePoint3d& u, double turn)
{
    const double along = -(t.y - c.y) * (u.x - t.x) + (t.x - c.x) * (u.y - t.y);
    return along * turn > 0.0;
}

Owned Offset(const AcDbPolyline* source, double distance, AcGePoint3dArray* corners = nullptr)
{
    AcDbPolyline* out = nullptr;
    if (source == nullptr || !OffsetPolyline(source, distance, &out, corners))
        return nullptr;
    return Owned(out);
}

// The point of curve closest to the first crossing of the perpendicular at d.
bool FootOn(const WideningBase& base, double d, double h, const AcDbPolyline& curve, AcGePoint3d& foot)
{
    AcGePoint3d hit;
    if (!PerpendicularHit(base, d, h, curve, false, hit))
        return false;
    double t = 0.0;
    return ClosestDistance(curve, hit, t, &foot);
}

bool ArcPart(const WideningBase& base, const twidening& w, PartRole role, int type, bool exact, double d0,
             AcGePoint3dArray& outline, double& end)
{
    const bool opening = role == PartRole::Opening;
    const double s = Sign(w);
    const double sigma = w.side;
    const double W = w.offset;
    const double L = opening ? w.length1 : w.length2;
    const double Ra = opening ? w.r1 : w.r3;
    const double Rb = opening ? w.r2 : w.r4;
    const double reach = type == 2 ? 2.0 * (Ra + Rb) : 2.0 * L;

    Owned Q;
    {
        AcDbPolyline* q = nullptr;
        ExtractPolylineSection(base.polyline, d0 - s * 1.0, d0 + s * reach, 1.0, &q, nullptr);
        Q.reset(q);
    }
    Owned E, A, B;
    AcGePoint3dArray corners;
    auto make = [&](const AcDbPolyline* from) {
        E = Offset(from, sigma * W);
        if (opening) {
            A = Offset(from, sigma * Ra);
            B = Offset(E.get(), -sigma * Rb, &corners);
        } else {
            A = Offset(E.get(), -sigma * Ra);
            B = Offset(from, sigma * Rb, &corners);
        }
    };
    make(Q.get());
    if (exact && (!E || !A || !B))
        make(base.polyline);
    if (!E || !A || !B)
        return false;

    AcGePoint3d Ca;
    if (!FootOn(base, d0, Ra + 0.1, *A, Ca))
        return false;

    double d1 = 0.0;
    AcGePoint3d Cb;
    if (type == 2) {
        AcDbCircle circle(Flat(Ca), AcGeVector3d::kZAxis, Ra + Rb);
        AcGePoint3dArray hits;
        PlanCrossings(B.get(), &circle, AcDb::kOnBothOperands, hits);
        const PolylinePath bPath(*B);
        bool found = false;
        double best = 0.0;
        for (int i = 0; i < hits.length(); ++i) {
            double t = 0.0;
            AcGePoint3d X;
            if (!ClosestDistance(*B, hits[i], t, &X))
                continue;
            bool inCorner = false;
            for (int c = 0; c < corners.length() && !inCorner; ++c)
                inCorner = corners[c].x <= t && t <= corners[c].y;
            if (inCorner)
                continue;
            const double dir = bPath.directionAt(t) + kHalfPi;
            const AcGeVector3d u(std::cos(dir) * (Rb + 0.1), std::sin(dir) * (Rb + 0.1), 0.0);
            AcDbLine across(Flat(X) - u, Flat(X) + u);
            AcGePoint3dArray onBase;
            PlanCrossings(base.polyline, &across, AcDb::kOnBothOperands, onBase);
            double dX = 0.0;
            if (onBase.isEmpty() || !ClosestDistance(*base.polyline, onBase[0], dX))
                continue;
            const bool ahead = w.direction == 1 ? dX - d0 < 0.0 : dX - d0 > 0.0;
            if (ahead && (!found || std::fabs(dX - d0) < best)) {
                best = std::fabs(dX - d0);
                Cb = X;
                found = true;
            }
        }
        if (!found)
            return false;
        d1 = d0 + s * best;
    } else {
        d1 = d0 + s * L;
        if (!Fits(base, w, d0, L))
            return false;
        if (!FootOn(base, d1, Rb + 0.1, *B, Cb))
            return false;
        // The length is a straight road's: there the arcs' centres lie
        // Ra + Rb - W apart across it and L along it, joined by a straight
        // piece. Where the base curves towards the widening, the centres come
        // closer, and a figure with a short straight piece finds its arcs
        // overlapping. The figure then ends a little further on, where its
        // arcs just touch, if that is no further than its straight piece is
        // long; a tighter curve refuses it.
        const double apart = Ra + Rb;
        const double piece2 = L * L + (apart - W) * (apart - W) - apart * apart;
        if (piece2 > 0.0 && Flat(Ca).distanceTo(Flat(Cb)) <= apart) {
            const double room = w.direction == 1 ? d0 : base.length - d0;
            double lo = L, hi = std::min({reach, room, L + std::sqrt(piece2)});
            AcGePoint3d far;
            if (hi <= lo || !FootOn(base, d0 + s * hi, Rb + 0.1, *B, far) ||
                Flat(Ca).distanceTo(Flat(far)) <= apart)
                return false;
            for (int k = 0; k < 60; ++k) {
                const double mid = (lo + hi) / 2.0;
                AcGePoint3d c;
                if (FootOn(base, d0 + s * mid, Rb + 0.1, *B, c) && Flat(Ca).distanceTo(Flat(c)) > apart)
                    hi = mid;
                else
                    lo = mid;
            }
            d1 = d0 + s * hi;
            if (!FootOn(base, d1, Rb + 0.1, *B, Cb))
                return false;
        }
    }

    AcGePoint3d S, T;
    auto onEdge = [&](double d) {
        AcGePoint3d p;
        if (FootOn(base, d, W + 0.1, *E, p))
            return Flat(p);
        const AcGePoint2d q = base.path->pointAt(d);
        return AcGePoint3d(q.x, q.y, 0.0);
    };
    auto onBase = [&](double d) {
        const AcGePoint2d q = base.path->pointAt(d);
        return AcGePoint3d(q.x, q.y, 0.0);
    };
    S = opening ? onBase(d0) : onEdge(d0);
    T = opening ? onEdge(d1) : onBase(d1);

    const double turn = (opening ? -sigma : sigma) * s;
    if (type == 2) {
        // Cb was found on the circle of Ra + Rb about Ca, so the arcs touch on
        // the line of centres. Whether the circles overlap by a nanometre
        // depends only on how the host rounded Cb where the drawing lies.
        const double apart = Flat(Ca).distanceTo(Flat(Cb));
        if (apart <= 0.0)
            return false;
        const AcGePoint3d t = Flat(Ca) + (Flat(Cb) - Flat(Ca)) * (Ra / apart);
        if (!TurnsWithin(Ca, S, t, turn) || !TurnsWithin(Cb, t, T, -turn))
            return false;
        outline.append(AcGePoint3d(S.x, S.y, ArcBulge(S, t, Ra, turn)));
        outline.append(AcGePoint3d(t.x, t.y, ArcBulge(t, T, Rb, -turn)));
        outline.append(T);
    } else {
        AcGePoint3d t1a, t2a, t1b, t2b;
        if (!CircleCrossTangents(Flat(Ca), Ra, Flat(Cb), Rb, &t1a, &t2a, &t1b, &t2b))
            return false;
        // The tangent that leaves the first arc in its own sense of turning:
        // on a tight curve the other one can lie nearer to S, behind it, and
        // would make a cusp.
        const bool useB = Leaves(Ca, t1b, t2b, turn);
        const AcGePoint3d t1 = useB ? t1b : t1a;
        const AcGePoint3d t2 = useB ? t2b : t2a;
        if (!TurnsWithin(Ca, S, t1, turn) || !TurnsWithin(Cb, t2, T, -turn))
            return false;
        outline.append(AcGePoint3d(S.x, S.y, ArcBulge(S, t1, Ra, turn)));
        outline.append(t1);
        outline.append(AcGePoint3d(t2.x, t2.y, ArcBulge(t2, T, Rb, -turn)));
        outline.append(T);
    }
    end = d1;
    return true;
}

}  // namespace

bool PerpendicularHit(const WideningBase& base, double d, double h, const AcDbCurve& curve, bool extendCurve,
                      AcGePoint3d& hit)
{
    const AcGePoint2d p = base.path->pointAt(d);
    const double a = base.path->directionAt(d) + kHalfPi;
    const AcGeVector3d u(h * std::cos(a), h * std::sin(a), 0.0);
    const AcGePoint3d c(p.x, p.y, 0.0);
    AcDbLine line(c - u, c + u);
    AcGePoint3dArray hits;
    PlanCrossings(&curve, &line, extendCurve ? AcDb::kExtendThis : AcDb::kOnBothOperands, hits);
    if (hits.isEmpty())
        return false;
    hit = hits[0];
    return true;
}

bool ClosestDistance(const AcDbCurve& curve, const AcGePoint3d& p, double& distance, AcGePoint3d* onCurve)
{
    AcGePoint3d c;
    if (curve.getClosestPointTo(AcGePoint3d(p.x, p.y, 0.0), c) != Acad::eOk)
        return false;
    if (curve.getDistAtPoint(c, distance) != Acad::eOk)
        return false;
    if (onCurve != nullptr)
        *onCurve = c;
    return true;
}

bool BuildTransitionPart(const WideningBase& base, const twidening& w, PartRole role, bool exact, double d0,
                         AcGePoint3dArray& outline, double& end)
{
    const int type = role == PartRole::Opening ? w.type1 : w.type2;
    end = d0;
    if (type < 0)
        return true;
    if (type == 2 || type == 3)
        return ArcPart(base, w, role, type, exact, d0, outline, end);
    const double L = role == PartRole::Opening ? w.length1 : w.length2;
    // Cut at the base's end the part would stop short of its width: only a
    // preview shows what fits.
    if (exact && !Fits(base, w, d0, L))
        return false;
    const double h = (type == 1 && 2.0 * kParabolaEnd <= L) ? kParabolaEnd : L / 2.0;
    end = Sample(base, w.direction, d0, L, [&](double c) {
        const double along = std::fabs(c - d0);
        const double u = role == PartRole::Opening ? along : std::fabs(L - along);
        outline.append(OffsetPoint(base, c, TransitionWidth(w.offset, L, h, u), w.side, 0.0));
    });
    return true;
}

bool BuildStraightPart(const WideningBase& base, const twidening& w, bool exact, double d0, AcGePoint3dArray& outline,
                       double& end)
{
    end = d0;
    if (w.type3 < 0)
        return true;
    const double s = Sign(w);
    // "To the end" runs to the base's end; a length of its own must fit.
    if (exact && w.midLength < kToTheEnd && !Fits(base, w, d0, w.midLength))
        return false;
    const double m = std::min(w.midLength, w.direction == 1 ? d0 : base.length - d0);
    if (m <= 1e-6)
        return true;
    // end stays d0 until the part is built: a failure names where it began.
    const double d1 = d0 + s * m;
    if (!exact) {
        Sample(base, w.direction, d0, m,
               [&](double c) { outline.append(OffsetPoint(base, c, w.offset, w.side, 0.0)); });
        end = d1;
        return true;
    }
    Owned edge;
    {
        AcDbPolyline* q = nullptr;
        ExtractPolylineSection(base.polyline, d0 - s * 1.0, d0 + s * 1.1 * m, 1.0, &q, nullptr);
        Owned section(q);
        edge = Offset(section.get(), w.side * w.offset);
    }
    if (!edge)
        edge = Offset(base.polyline, w.side * w.offset);
    if (!edge)
        return false;
    auto endOn = [&](double d) {
        AcGePoint3d hit;
        if (PerpendicularHit(base, d, w.offset + 0.1, *edge, true, hit))
            return hit;
        AcGePoint3d v;
        edge->getPointAt(w.direction == 1 ? edge->numVerts() - 1 : 0, v);
        return v;
    };
    double t0 = 0.0, t1 = 0.0;
    ClosestDistance(*edge, endOn(d0), t0);
    ClosestDistance(*edge, endOn(d1), t1);
    ExtractPolylineSection(edge.get(), t0, t1, w.direction == 1 ? -1.0 : 1.0, nullptr, &outline);
    end = d1;
    return true;
}

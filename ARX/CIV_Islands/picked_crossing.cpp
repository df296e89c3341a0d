#include "picked_crossing.h"

#include <algorithm>
#include <vector>

#include "acad/dbopen.h"
#include "curve_conversion.h"
#include "curve_operations.h"
#include "island_curves.h"
#include "island_pick.h"

namespace ic = island_curves;

namespace {

// A crossing of the lengthened curves lies on a drawn curve when it is this
// close to it: far above the rounding of a crossing at national-grid
// coordinates, far below anything a lengthening could be mistaken for.
constexpr double kOnDrawnCurve = 1e-5;

// The constructions keep this much of a picked curve either side of the
// crossing.
constexpr double kAbout = 300.0;

bool Lies(const AcDbPolyline* drawn, const AcGePoint3d& p)
{
    if (drawn == nullptr)
        return false;
    AcGePoint3d on;
    return drawn->getClosestPointTo(p, on, false) == Acad::eOk && ic::Flat(on).distanceTo(ic::Flat(p)) < kOnDrawnCurve;
}

}  // namespace

IslandCurve DrawnCurve(const AcDbHandle& handle)
{
    const AcDbObjectId id = ObjectOfHandle(handle);
    AcDbEntity* entity = nullptr;
    if (id.isNull() || acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    AcDbPolyline* polyline = nullptr;
    EntityToPolyline(entity, polyline);
    entity->close();
    return IslandCurve(polyline);
}

namespace {

// Cuts the curve to end halfway between the chosen crossing and each other
// one along it.
void KeepToCrossing(IslandCurve& curve, const AcGePoint3dArray& points, const AcGePoint3d& chosen)
{
    const double at = ic::Station(curve.get(), chosen);
    double end = 0.0;
    double s0 = 0.0;
    double s1 = 0.0;
    curve->getEndParam(end);
    curve->getDistAtParam(end, s1);
    for (const AcGePoint3d& p : points) {
        if (p.isEqualTo(chosen))
            continue;
        const double s = ic::Station(curve.get(), p);
        if (s < at)
            s0 = std::max(s0, (s + at) / 2.0);
        else if (s > at)
            s1 = std::min(s1, (s + at) / 2.0);
    }
    ic::CutToWindow(curve, s0, s1);
}

}  // namespace

void CutLoopsAbout(IslandCurve& curve, const AcGePoint3d& point)
{
    if (!curve)
        return;
    double at = ic::Station(curve.get(), point);
    if (!ic::CutToWindow(curve, at - kAbout, at + kAbout))
        return;
    at = ic::Station(curve.get(), point);
    double end = 0.0;
    double total = 0.0;
    curve->getEndParam(end);
    curve->getDistAtParam(end, total);
    AcDbPolyline* piece = nullptr;
    if (!ClipCurveToWindow(0.0, at, curve.get(), piece))
        return;
    const IslandCurve before(piece);
    piece = nullptr;
    if (!ClipCurveToWindow(at, total, curve.get(), piece))
        return;
    const IslandCurve after(piece);
    AcGePoint3d here;
    after->getStartPoint(here);
    double s0 = 0.0;
    double s1 = total;
    for (const AcGePoint3d& p : ic::Intersect(before.get(), after.get())) {
        // The parts share their ends at point.
        if (ic::Flat(p).distanceTo(ic::Flat(here)) < kOnDrawnCurve)
            continue;
        s0 = std::max(s0, (ic::Station(before.get(), p) + at) / 2.0);
        s1 = std::min(s1, (at + ic::Station(after.get(), p) + at) / 2.0);
    }
    if (s0 > 0.0 || s1 < total)
        ic::CutToWindow(curve, s0, s1);
}

namespace {

// The one of several crossings that lies on more of the drawn curves than any
// other; false when none does.
bool MeantCrossing(const AcGePoint3dArray& points, const AcDbHandle& handleA, const AcDbHandle& handleB,
                   AcGePoint3d& chosen)
{
    const IslandCurve drawnA = DrawnCurve(handleA);
    const IslandCurve drawnB = DrawnCurve(handleB);
    int best = 0;
    int bestCount = 0;
    for (int i = 0; i < points.length(); ++i) {
        const int on = (Lies(drawnA.get(), points[i]) ? 1 : 0) + (Lies(drawnB.get(), points[i]) ? 1 : 0);
        if (on > best) {
            best = on;
            bestCount = 1;
            chosen = points[i];
        } else if (on == best) {
            ++bestCount;
        }
    }
    return best > 0 && bestCount == 1;
}

}  // namespace

bool PickedCrossing(IslandCurve& a, const AcDbHandle& handleA, IslandCurve& b, const AcDbHandle& handleB,
                    AcGePoint3d& crossing)
{
    if (!a || !b)
        return false;
    const AcGePoint3dArray points = ic::Intersect(a.get(), b.get());
    if (points.isEmpty())
        return false;
    AcGePoint3d chosen = points[0];
    if (points.length() > 1) {
        if (!MeantCrossing(points, handleA, handleB, chosen))
            return false;
        KeepToCrossing(a, points, chosen);
        KeepToCrossing(b, points, chosen);
    }
    CutLoopsAbout(a, chosen);
    CutLoopsAbout(b, chosen);
    crossing = chosen;
    return true;
}

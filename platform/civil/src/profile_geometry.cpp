/*
 * Keeps a vertical profile as a list of PVIs sorted by station and answers elevation and grade at
 * a station. insertionIndex and curvesFit guard the list: addPvi and removePvi leave it as it was
 * when curves would overlap. The lookups rely on that order: evaluate finds the segment, asks
 * curveExtent whether a curve at either end covers the station, and then uses evaluateCurve or the
 * straight grade. clashOf looks for the pair of PVIs behind a refused insertion.
 */
#include "civil/profile_geometry.h"

#include <algorithm>
#include <cmath>

namespace vantor::civil {

namespace {

// Least gap between two stations, and also the slack for touching curves and for queries at the
// profile's ends.
constexpr double kTolerance = 1e-9;

} // namespace

// Kind 1 carries no parameter, so p1 is dropped for it. For kinds 2 and 3 p1 goes through as
// given; insertionIndex later demands that it be finite and above zero. On failure pvi is left as
// it was.
bool pviFromAddArguments(double station, double elevation, int kind, double p1, double /*p2*/, Pvi& pvi)
{
    if (kind < 1 || kind > 3 || !std::isfinite(station) || !std::isfinite(elevation))
        return false;
    pvi = {station, elevation, static_cast<VerticalCurveKind>(kind), kind == 1 ? 0.0 : p1};
    return true;
}

int ProfileGeometry::insertionIndex(const Pvi& pvi) const
{
    if (pvi.curve != VerticalCurveKind::None &&
        !(pvi.curveParameter > 0.0 && std::isfinite(pvi.curveParameter)))
        return -1;
    auto it = std::lower_bound(pvis_.begin(), pvis_.end(), pvi.station,
                               [](const Pvi& p, double s) { return p.station < s; });
    if (it != pvis_.end() && std::fabs(it->station - pvi.station) < kTolerance)
        return -1;
    // lower_bound stops at the first station not below the new one, so a PVI just before it is
    // only seen here: with 100 in the list, 100 + 1e-10 lands behind it.
    if (it != pvis_.begin() && std::fabs(std::prev(it)->station - pvi.station) < kTolerance)
        return -1;
    const int index = static_cast<int>(it - pvis_.begin());
    // A new PVI changes the grades beside it, and so the extents of its own
    // curve and its neighbours': only the curves up to two PVIs away can
    // meet a changed one, the rest fitted before. The window holds one more
    // on each side, which the grades of those curves need.
    const int first = std::max(index - 3, 0), last = std::min(index + 3, count());
    ProfileGeometry window;
    window.pvis_.reserve(static_cast<std::size_t>(last - first + 1));
    window.pvis_.assign(pvis_.begin() + first, pvis_.begin() + index);
    window.pvis_.push_back(pvi);
    window.pvis_.insert(window.pvis_.end(), pvis_.begin() + index, pvis_.begin() + last);
    // The window's own ends stand in for neighbours it does not hold: their
    // extents are not the profile's, so only pairs within are compared.
    const int from = first > 0 ? 1 : 0;
    // With 10 PVIs and index 5 the window holds the old PVIs 2 to 7 and the new one, 7 in all;
    // comparing 1 to 5 leaves out both ends.
    const int to = last < count() ? window.count() - 2 : window.count() - 1;
    return window.curvesFit(from, to) ? index : -1;
}

// False when the PVI would fit, and also when only its curve parameter is bad, since no second PVI
// is involved then. For a shared station first is the PVI already in the list and second the new
// one; for overlapping curves they come in station order.
bool ProfileGeometry::clashOf(const Pvi& pvi, Pvi& first, Pvi& second) const
{
    if (insertionIndex(pvi) >= 0)
        return false;
    auto it = std::lower_bound(pvis_.begin(), pvis_.end(), pvi.station,
                               [](const Pvi& p, double s) { return p.station < s; });
    for (auto same : {it, it != pvis_.begin() ? std::prev(it) : pvis_.end()})
        if (same != pvis_.end() && std::fabs(same->station - pvi.station) < kTolerance) {
            first = *same;
            second = pvi;
            return true;
        }
    if (pvi.curve != VerticalCurveKind::None && !(pvi.curveParameter > 0.0 && std::isfinite(pvi.curveParameter)))
        return false;
    ProfileGeometry all = *this;
    all.pvis_.insert(all.pvis_.begin() + (it - pvis_.begin()), pvi);
    double previousEnd = -INFINITY;
    for (int i = 0; i < all.count(); ++i) {
        double begin = 0.0, end = 0.0;
        all.curveExtent(i, begin, end);
        if (i > 0 && begin < previousEnd - kTolerance) {
            first = all.pvis_[i - 1];
            second = all.pvis_[i];
            return true;
        }
        previousEnd = end;
    }
    return false;
}

int ProfileGeometry::addPvi(const Pvi& pvi)
{
    const int index = insertionIndex(pvi);
    if (index >= 0)
        pvis_.insert(pvis_.begin() + index, pvi);
    return index;
}

bool ProfileGeometry::removePvi(int index)
{
    if (index < 0 || index >= count())
        return false;
    const Pvi removed = pvis_[index];
    pvis_.erase(pvis_.begin() + index);
    // Removal joins two segments and changes the grades there, which can lengthen a neighbouring
    // circular curve. If curves then overlap, the PVI goes back where it was.
    if (!curvesFit(0, count() - 1)) {
        pvis_.insert(pvis_.begin() + index, removed);
        return false;
    }
    return true;
}

// The first and last PVI lack a grade on one side, so a curve stored there has no effect until a
// PVI is added beyond it.
bool ProfileGeometry::curveApplies(int index) const
{
    return index > 0 && index + 1 < count() && pvis_[index].curve != VerticalCurveKind::None;
}

double ProfileGeometry::gradeBefore(int index) const
{
    const Pvi& a = pvis_[index - 1];
    const Pvi& b = pvis_[index];
    return (b.elevation - a.elevation) / (b.station - a.station);
}

double ProfileGeometry::gradeAfter(int index) const
{
    return gradeBefore(index + 1);
}

// Both ends are the PVI's own station where no curve applies. A parabolic curve of length 40 at
// station 100 runs from 80 to 120.
void ProfileGeometry::curveExtent(int index, double& begin, double& end) const
{
    const Pvi& p = pvis_[index];
    begin = end = p.station;
    if (!curveApplies(index))
        return;
    if (p.curve == VerticalCurveKind::Parabolic) {
        begin -= p.curveParameter / 2;
        end += p.curveParameter / 2;
        return;
    }
    // Circular: tangent length measured along each grade line.
    const double a1 = std::atan(gradeBefore(index));
    const double a2 = std::atan(gradeAfter(index));
    // Radius 100 between grades -1 and 1: the angles are 45 degrees each way, the tangent is 100
    // and the curve reaches 70.71 to each side.
    const double tangent = p.curveParameter * std::tan(std::fabs(a2 - a1) / 2);
    begin -= tangent * std::cos(a1);
    end += tangent * std::cos(a2);
}

double ProfileGeometry::curveRadius(int index) const
{
    if (index < 0 || index >= count())
        return 0.0;
    const Pvi& p = pvis_[index];
    switch (p.curve) {
    case VerticalCurveKind::None:
        return 0.0;
    case VerticalCurveKind::Circular:
        return p.curveParameter;
    case VerticalCurveKind::Parabolic:
        break;
    }
    if (!curveApplies(index))
        return 0.0;
    // Length over change of grade: 100 long from 0.02 to -0.03 gives 100 / 0.05 = 2000. Equal
    // grades have no finite radius and give 0.
    const double dg = std::fabs(gradeAfter(index) - gradeBefore(index));
    return dg == 0.0 ? 0.0 : p.curveParameter / dg;
}

// A PVI without a curve counts as a point, so a curve may not reach past a neighbouring PVI
// either. Touching curves fit, and so does an empty range.
bool ProfileGeometry::curvesFit(int first, int last) const
{
    double previousEnd = -INFINITY;
    for (int i = first; i <= last; ++i) {
        double begin = 0.0;
        double end = 0.0;
        curveExtent(i, begin, end);
        if (begin < previousEnd - kTolerance)
            return false;
        previousEnd = end;
    }
    return true;
}

ProfileGeometry::Evaluation ProfileGeometry::evaluateCurve(int index, double station) const
{
    const Pvi& p = pvis_[index];
    const double g1 = gradeBefore(index);
    const double g2 = gradeAfter(index);
    double begin = 0.0;
    double end = 0.0;
    curveExtent(index, begin, end);
    const double zBegin = p.elevation - g1 * (p.station - begin);
    const double x = station - begin;
    if (p.curve == VerticalCurveKind::Parabolic) {
        const double length = p.curveParameter;
        // PVI at 100, elevation 10, grades 0.02 and -0.02, length 40: zBegin is 9.6, and at the
        // PVI x = 20 gives 9.6 + 0.4 - 0.2 = 9.8 with grade 0.
        return {zBegin + g1 * x + (g2 - g1) * x * x / (2 * length), g1 + (g2 - g1) * x / length};
    }
    // Circular: the centre lies on the normal to the first grade at the curve
    // start, above it in a sag and below it on a crest.
    const double r = p.curveParameter;
    const double a1 = std::atan(g1);
    const double side = g2 > g1 ? 1.0 : -1.0;
    const double sc = begin - side * r * std::sin(a1);
    const double zc = zBegin + side * r * std::cos(a1);
    const double dx = station - sc;
    const double root = std::sqrt(std::max(0.0, r * r - dx * dx));
    return {zc - side * root, root == 0.0 ? 0.0 : side * dx / root};
}

bool ProfileGeometry::evaluate(double station, Evaluation& out) const
{
    if (count() < 2 || station < startStation() - kTolerance || station > endStation() + kTolerance)
        return false;
    // PVI j with station_j <= station < station_j+1 (the last segment takes the end).
    auto it = std::upper_bound(pvis_.begin() + 1, pvis_.end() - 1, station,
                               [](double s, const Pvi& p) { return s < p.station; });
    // The search skips the first and last PVI, so j + 1 is a valid index: with stations 0, 100 and
    // 200, station 200 gives j = 1.
    const int j = static_cast<int>(it - pvis_.begin()) - 1;
    double begin = 0.0;
    double end = 0.0;
    curveExtent(j, begin, end);
    // A segment can hold the tail of the curve at j and the head of the one at j + 1, with
    // straight grade between them.
    if (curveApplies(j) && station <= end) {
        out = evaluateCurve(j, station);
        return true;
    }
    curveExtent(j + 1, begin, end);
    if (curveApplies(j + 1) && station >= begin) {
        out = evaluateCurve(j + 1, station);
        return true;
    }
    const double grade = gradeAfter(j);
    out = {pvis_[j].elevation + grade * (station - pvis_[j].station), grade};
    return true;
}

bool ProfileGeometry::elevationAt(double station, double& elevation) const
{
    Evaluation e{};
    if (!evaluate(station, e))
        return false;
    elevation = e.elevation;
    return true;
}

bool ProfileGeometry::gradeAt(double station, double& grade) const
{
    Evaluation e{};
    if (!evaluate(station, e))
        return false;
    grade = e.grade;
    return true;
}

} // namespace vantor::civil

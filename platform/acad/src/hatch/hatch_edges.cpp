#include "hatch_edges.h"

#include <algorithm>
#include <cmath>

#include "acad/gegbl.h"

namespace vantor::hatch {
namespace {

constexpr double kPi = AcGe::kPi;
constexpr double kRad = kPi / 180.0;

// The part of a turn from a to b counterclockwise, in (0, period]: equal ends make a
// whole turn, as a full circle is filed 0 to 360.
double sweep(double a, double b, double period) {
  double s = std::fmod(b - a, period);
  if (s <= 1e-12 * period) s += period;
  return s;
}

void add(AcDbHatch::Loop& loop, const AcGePoint2d& p, double bulge = 0.0) {
  loop.points.push_back(p);
  loop.bulges.push_back(bulge);
}

// Circular arcs as pieces of at most a quarter turn, so that no bulge grows large.
void addArc(AcDbHatch::Loop& loop, const AcDbHatch::Edge& e) {
  const double dir = e.ccw ? 1.0 : -1.0;
  const double start = dir * e.startAngle * kRad, turn = sweep(e.startAngle, e.endAngle, 360.0) * kRad;
  const int pieces = std::max(1, int(std::ceil(turn / (kPi / 2) - 1e-9)));
  const double step = turn / pieces;
  for (int k = 0; k < pieces; ++k) {
    const double a = start + dir * k * step;
    add(loop, AcGePoint2d(e.center.x + e.radius * std::cos(a), e.center.y + e.radius * std::sin(a)),
        dir * std::tan(step / 4));
  }
}

// The ellipse's parameter of a point at the angle (radians) from its major axis.
double parameterAt(double angle, double ratio) { return std::atan2(std::sin(angle), ratio * std::cos(angle)); }

void addEllipse(AcDbHatch::Loop& loop, const AcDbHatch::Edge& e) {
  const double dir = e.ccw ? 1.0 : -1.0;
  const AcGeVector2d minor = AcGeVector2d(-e.majorAxis.y, e.majorAxis.x) * e.ratio;
  const double whole = sweep(e.startAngle, e.endAngle, 360.0);
  const double from = parameterAt(e.startAngle * kRad, e.ratio);
  const double turn = whole >= 360.0 - 1e-9 ? 2 * kPi : sweep(from, parameterAt(e.endAngle * kRad, e.ratio), 2 * kPi);
  const int chords = std::max(4, int(std::ceil(turn / (2 * kPi) * 64)));
  for (int k = 0; k < chords; ++k) {
    const double p = dir * (from + turn * k / chords);
    add(loop, e.center + e.majorAxis * std::cos(p) + minor * std::sin(p));
  }
}

// A point of the spline by de Boor's rule (weights make it rational).
AcGePoint2d splinePoint(const AcDbHatch::Edge& e, double u) {
  const int p = e.degree, n = int(e.controlPoints.size());
  int span = p;
  while (span < n - 1 && u >= e.knots[size_t(span + 1)]) ++span;
  std::vector<double> x(size_t(p + 1)), y(size_t(p + 1)), w(size_t(p + 1));
  for (int j = 0; j <= p; ++j) {
    const size_t i = size_t(j + span - p);
    w[size_t(j)] = e.rational && i < e.weights.size() ? e.weights[i] : 1.0;
    x[size_t(j)] = e.controlPoints[i].x * w[size_t(j)];
    y[size_t(j)] = e.controlPoints[i].y * w[size_t(j)];
  }
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double lo = e.knots[size_t(j + span - p)], hi = e.knots[size_t(j + 1 + span - r)];
      const double a = hi > lo ? (u - lo) / (hi - lo) : 0.0;
      for (auto* v : {&x, &y, &w}) (*v)[size_t(j)] = (1 - a) * (*v)[size_t(j - 1)] + a * (*v)[size_t(j)];
    }
  const double weight = w[size_t(p)] != 0.0 ? w[size_t(p)] : 1.0;
  return AcGePoint2d(x[size_t(p)] / weight, y[size_t(p)] / weight);
}

void addSpline(AcDbHatch::Loop& loop, const AcDbHatch::Edge& e) {
  const size_t n = e.controlPoints.size();
  const bool evaluable = e.degree >= 1 && n > size_t(e.degree) && e.knots.size() == n + size_t(e.degree) + 1;
  if (!evaluable) {
    // Without a complete definition the points given stand for the curve.
    // Its end is where the next edge starts.
    const auto& points = e.fitPoints.empty() ? e.controlPoints : e.fitPoints;
    const size_t count = points.size() > 1 ? points.size() - 1 : points.size();
    for (size_t i = 0; i < count; ++i) add(loop, points[i]);
    return;
  }
  const double u0 = e.knots[size_t(e.degree)], u1 = e.knots[n];
  const int chords = int(16 * n);
  for (int k = 0; k < chords; ++k) add(loop, splinePoint(e, u0 + (u1 - u0) * k / chords));
}

}  // namespace

void verticesOfEdges(AcDbHatch::Loop& loop) {
  loop.points.clear();
  loop.bulges.clear();
  for (const AcDbHatch::Edge& e : loop.edges) switch (e.kind) {
      case AcDbHatch::kLineEdge: add(loop, e.start); break;
      case AcDbHatch::kCircularArcEdge: addArc(loop, e); break;
      case AcDbHatch::kEllipticArcEdge: addEllipse(loop, e); break;
      case AcDbHatch::kSplineEdge: addSpline(loop, e); break;
    }
}

}  // namespace vantor::hatch

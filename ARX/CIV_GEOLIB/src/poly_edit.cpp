// Cutting, lengthening, reversing and joining lightweight polylines.
#include "TR_Geolib.h"
#include "poly_builder.h"

#include "bulge_arc.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace civ_geolib;

namespace {

// The bulge of the part of an arc segment that covers `share` of its length:
// the included angle scales with the length.
double scaledBulge(double bulge, double share) { return std::tan(share * std::atan(bulge)); }

struct HostFailure {
  int code;
};

void check(Acad::ErrorStatus es, int code) {
  if (es != Acad::eOk) throw HostFailure{code};
}

}  // namespace

int TR_ShortenPolyline(AcDbPolyline* source, double from, double to, AcDbPolyline** polyline) {
  if (polyline != nullptr) *polyline = nullptr;
  if (source == nullptr || polyline == nullptr) return 1;
  if (source->isClosed() && source->numVerts() >= 2) {
    // The closing segment is part of the way round: the same walk on an open
    // copy that ends on the first vertex again.
    AcDbPolyline open;
    open.setElevation(source->elevation());
    open.setNormal(source->normal());
    unsigned int i = 0;
    for (const AcDbPolyline::Vertex& v : source->vertexData())
      open.addVertexAt(i++, AcGePoint2d(v.x, v.y), v.bulge);
    const AcDbPolyline::Vertex& first = source->vertexData().front();
    open.addVertexAt(i, AcGePoint2d(first.x, first.y), 0.0);
    return TR_ShortenPolyline(&open, from, to, polyline);
  }
  if (from == to) to += 0.001;
  if (from > to) std::swap(from, to);
  const unsigned int n = source->numVerts();
  if (n < 2) return 1;
  // Distance of vertex i along the source, all of them in one walk: a
  // host query per vertex searches the whole polyline each time.
  std::vector<bulge::Vertex> vertices;
  vertices.reserve(n);
  double magnitude = 1.0;
  for (const AcDbPolyline::Vertex& v : source->vertexData()) {
    vertices.push_back({v.x, v.y, v.bulge});
    magnitude = std::max({magnitude, std::fabs(v.x), std::fabs(v.y)});
  }
  const std::vector<double> distances = bulge::Distances(vertices);
  // The walk's length, not the host's: the two differ in the last digits,
  // by how far from the origin the polyline lies, and a cut at the very end
  // must find that end. Distances within rounding of an end are that end.
  const double length = distances.back();
  const double slack = 1e-12 * std::max(magnitude, length);
  if (from < slack) from = 0.0;
  if (from >= length - slack) return 2;
  if (to > length - slack || to < 0.0) to = length;

  auto out = std::make_unique<AcDbPolyline>();
  try {
    auto pointAt = [&](double d) {
      AcGePoint3d p;
      if (d == 0.0) return source->getPointAt(0, p) == Acad::eOk ? p : throw HostFailure{3};
      if (d == length) return source->getPointAt(n - 1, p) == Acad::eOk ? p : throw HostFailure{3};
      check(source->getPointAtDist(d, p), 3);
      return p;
    };
    const AcGePoint3d start = pointAt(from);
    auto distOf = [&](unsigned int i) { return distances[i]; };
    auto bulgeOf = [&](unsigned int i) {
      double bulge = 0.0;
      check(source->getBulgeAt(i, bulge), 3);
      return bulge;
    };

    unsigned int i = 1;
    double sPrev = 0.0;
    double si = 0.0;
    for (; i < n; ++i) {
      si = distOf(i);
      if (si > from) break;
      sPrev = si;
    }
    if (i >= n) throw HostFailure{3};
    check(out->addVertexAt(0, xy(start), scaledBulge(bulgeOf(i - 1), (si - from) / (si - sPrev))), 4);

    double lastDist = from;
    for (; i < n; ++i) {
      si = distOf(i);
      if (si >= to) break;
      AcGePoint3d p;
      check(source->getPointAt(i, p), 3);
      check(out->addVertexAt(out->numVerts(), xy(p), bulgeOf(i)), 4);
      lastDist = si;
    }
    if (i >= n) throw HostFailure{3};
    const AcGePoint3d stop = pointAt(to);
    const unsigned int last = out->numVerts() - 1;
    double lastBulge = 0.0;
    check(out->getBulgeAt(last, lastBulge), 3);
    check(out->setBulgeAt(last, scaledBulge(lastBulge, (to - lastDist) / (si - lastDist))), 4);
    check(out->addVertexAt(out->numVerts(), xy(stop), 0.0), 4);
  } catch (const HostFailure& failure) {
    return failure.code;
  }
  *polyline = out.release();
  return 0;
}

int TR_PolyExtend(AcDbPolyline* polyline, const AcGePoint3d& point) {
  if (polyline == nullptr) return 1;
  AcGePoint3d start, end, closest;
  double length = 0.0, s = 0.0;
  if (polyline->getStartPoint(start) != Acad::eOk || polyline->getEndPoint(end) != Acad::eOk ||
      polyline->getDistAtPoint(end, length) != Acad::eOk || !(length > 0.0) ||
      polyline->getClosestPointTo(point, closest) != Acad::eOk ||
      polyline->getDistAtPoint(closest, s) != Acad::eOk)
    return 1;
  AcGeVector3d t;
  if (s < length / 2.0) {
    if (polyline->getFirstDeriv(start, t) != Acad::eOk || t.isZeroLength()) return 1;
    polyline->addVertexAt(0, xy(start - 10000.0 * t.normal()), 0.0);
  } else {
    if (polyline->getFirstDeriv(end, t) != Acad::eOk || t.isZeroLength()) return 1;
    const unsigned int last = polyline->numVerts() - 1;
    polyline->addVertexAt(last + 1, xy(end + 10000.0 * t.normal()), 0.0);
    polyline->setBulgeAt(last, 0.0);
  }
  return 0;
}

int TR_ChangePolylineDirection(AcDbPolyline** polyline) {
  if (polyline == nullptr || *polyline == nullptr || (*polyline)->numVerts() < 2) return 1;
  AcDbPolyline* source = *polyline;
  // The source is deleted, which only an object outside any drawing allows.
  if (!source->objectId().isNull()) return 2;
  const unsigned int n = source->numVerts();
  auto* reversed = new AcDbPolyline(n);
  for (unsigned int k = 0; k < n; ++k) {
    AcGePoint2d p;
    source->getPointAt(n - 1 - k, p);
    reversed->addVertexAt(k, p, 0.0);
  }
  for (unsigned int j = 0; j + 1 < n; ++j) {
    double bulge = 0.0;
    source->getBulgeAt(j, bulge);
    reversed->setBulgeAt(n - 2 - j, -bulge);
  }
  delete source;
  *polyline = reversed;
  return 0;
}

int TR_JoinPolylines(AcDbCurve* first, AcDbPolyline* second, AcDbPolyline** polyline) {
  if (polyline == nullptr) return 1;
  *polyline = nullptr;
  if (second == nullptr) return 1;
  AcDbPolyline* copy = nullptr;
  const int converted = TR_CreatePoly(first, &copy);
  if (converted != 0) return converted;
  AcGePoint3d end;
  copy->getEndPoint(end);
  for (unsigned int i = 0; i < second->numVerts(); ++i) {
    AcGePoint3d p;
    double bulge = 0.0;
    second->getPointAt(i, p);
    second->getBulgeAt(i, bulge);
    if (p.isEqualTo(end)) {
      copy->setBulgeAt(copy->numVerts() - 1, bulge);
    } else {
      copy->addVertexAt(copy->numVerts(), xy(p), bulge);
      end = p;
    }
  }
  *polyline = copy;
  return 0;
}

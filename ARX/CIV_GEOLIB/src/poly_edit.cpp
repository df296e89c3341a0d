// Cutting, lengthening, reversing and joining lightweight polylines.
#include "TR_Geolib.h"
#include "poly_builder.h"

#include "bulge_arc.h"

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
  // By param: the end point may lie on the polyline earlier as well (where it closes on itself).
  double endParam = 0.0;
  double length = 0.0;
  if (source->getEndParam(endParam) != Acad::eOk || source->getDistAtParam(endParam, length) != Acad::eOk) return 1;
  if (from < 0.0) from = 0.0;
  if (from >= length) return 2;
  if (to > length || to < 0.0) to = length;

  auto out = std::make_unique<AcDbPolyline>();
  try {
    const unsigned int n = source->numVerts();
    AcGePoint3d start;
    check(source->getPointAtDist(from, start), 3);
    // Distance of vertex i along the source, all of them in one walk: a
    // host query per vertex searches the whole polyline each time.
    std::vector<bulge::Vertex> vertices;
    vertices.reserve(n);
    for (const AcDbPolyline::Vertex& v : source->vertexData()) vertices.push_back({v.x, v.y, v.bulge});
    const std::vector<double> distances = bulge::Distances(vertices);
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
    AcGePoint3d stop;
    check(source->getPointAtDist(to, stop), 3);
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

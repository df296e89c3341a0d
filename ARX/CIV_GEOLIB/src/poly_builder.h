// Builds a new lightweight polyline vertex by vertex with the library's rule
// for repeated points: a vertex at the point of the vertex before it is not
// added; its bulge replaces the bulge of the last added vertex.
#pragma once

#include <acad/arx.h>

#include <memory>

namespace civ_geolib {

class PolyBuilder {
public:
  explicit PolyBuilder(unsigned int room = 0) : m_poly(std::make_unique<AcDbPolyline>(room)) {}

  // Appends (x, y) with the bulge; `repeat` tells whether the vertex repeats
  // the one before it (each source kind compares in its own way).
  void add(const AcGePoint2d& point, double bulge, bool repeat = false) {
    if (repeat && m_poly->numVerts() > 0) {
      m_poly->setBulgeAt(m_poly->numVerts() - 1, bulge);
      return;
    }
    m_poly->addVertexAt(m_poly->numVerts(), point, bulge, -1.0, -1.0, 0);
  }

  unsigned int count() const { return m_poly->numVerts(); }
  AcDbPolyline* release() { return m_poly.release(); }

private:
  std::unique_ptr<AcDbPolyline> m_poly;
};

inline AcGePoint2d xy(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// The alignment converter (needs the civil connection): a new polyline or null.
AcDbPolyline* polylineFromAlignment(AcDbEntity* alignment);

}  // namespace civ_geolib

/*
 * Declares a curve that holds its vertices in a separately allocated list and keeps only the type
 * and the closed flag beside it. Vertices are added through appendVertex and reached again by
 * iterator, by id through openVertex, or directly through vertices(). Closure is a flag, so it can
 * be read without looking at the vertices.
 */
#pragma once
// AcDb3dPolyline: straight segments through points in space, each vertex an object of its own.
#include <memory>

#include "acad/dbcurve.h"
#include "acad/dbvertex.h"
#include "acad/gecurveservices.h"

namespace vantor::curves {
template <class V>
class VertexList;
}

class AcDb3dPolyline : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDb3dPolyline);

 public:
  AcDb3dPolyline();
  AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, Adesk::Boolean closed = Adesk::kFalse);
  // Defined out of line because VertexList is only declared here, and unique_ptr needs the
  // complete type to delete it.
  ~AcDb3dPolyline() override;

  VANTOR_CURVE_SERVICES
  Adesk::Boolean isClosed() const override { return m_closed; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();

  AcDb::Poly3dType polyType() const { return m_type; }
  Acad::ErrorStatus setPolyType(AcDb::Poly3dType type);

  Acad::ErrorStatus appendVertex(AcDb3dPolylineVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& vertexId, AcDb3dPolylineVertex* vertex);
  AcDbObjectIterator* vertexIterator() const;
  Acad::ErrorStatus openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId vertId, AcDb::OpenMode mode,
                               bool openErasedOne = false) const;
  int numVerts() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // Hands out a modifiable list even from a const polyline, since the constness stops at the
  // pointer; the reference lasts no longer than the polyline.
  vantor::curves::VertexList<AcDb3dPolylineVertex>& vertices() const { return *m_vertices; }

 private:
  std::unique_ptr<vantor::curves::VertexList<AcDb3dPolylineVertex>> m_vertices;
  AcDb::Poly3dType m_type = AcDb::k3dSimplePoly;
  bool m_closed = false;
};

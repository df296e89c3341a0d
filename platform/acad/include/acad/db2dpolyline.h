#pragma once
// AcDb2dPolyline: the old-style planar polyline whose vertices are objects of their own.
#include <memory>

#include "acad/dbcurve.h"
#include "acad/dbvertex.h"
#include "acad/gecurveservices.h"

namespace vantor::curves {
template <class V>
class VertexList;
}

class AcDb2dPolyline : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDb2dPolyline);

 public:
  AcDb2dPolyline();
  // Vertices in plane coordinates (their z is ignored: the elevation holds).
  AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                 Adesk::Boolean closed = Adesk::kFalse, double defStartWidth = 0.0, double defEndWidth = 0.0,
                 const AcGeDoubleArray* bulges = nullptr);
  ~AcDb2dPolyline() override;

  VANTOR_CURVE_SERVICES
  Adesk::Boolean isClosed() const override { return m_closed; }
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();

  AcDb::Poly2dType polyType() const { return m_type; }
  Acad::ErrorStatus setPolyType(AcDb::Poly2dType type);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  double defaultStartWidth() const { return m_startWidth; }
  // The linetype's pattern runs on across vertices rather than starting anew at each.
  bool isLinetypeGenerationOn() const { return m_linetypeGeneration; }
  Acad::ErrorStatus setLinetypeGenerationOn();
  Acad::ErrorStatus setLinetypeGenerationOff();
  double defaultEndWidth() const { return m_endWidth; }

  // The polyline takes the vertex; the caller closes it (in a database) as for any append.
  Acad::ErrorStatus appendVertex(AcDb2dVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& vertexId, AcDb2dVertex* vertex);
  AcDbObjectIterator* vertexIterator() const;
  Acad::ErrorStatus openVertex(AcDb2dVertex*& vertex, AcDbObjectId vertId, AcDb::OpenMode mode,
                               bool openErasedOne = false) const;
  // World position of one of its vertices.
  AcGePoint3d vertexPosition(const AcDb2dVertex& vertex) const;
  int numVerts() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // Platform: the vertices as stored (read or change through it).
  vantor::curves::VertexList<AcDb2dVertex>& vertices() const { return *m_vertices; }

 private:
  std::unique_ptr<vantor::curves::VertexList<AcDb2dVertex>> m_vertices;
  AcDb::Poly2dType m_type = AcDb::k2dSimplePoly;
  double m_elevation = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
  double m_thickness = 0.0;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  bool m_closed = false;
  bool m_linetypeGeneration = false;
};

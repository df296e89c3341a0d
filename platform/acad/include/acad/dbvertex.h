#pragma once
// Vertices of the old-style polylines (AcDb2dPolyline, AcDb3dPolyline) and the iterator
// over them. Each vertex is an object owned by its polyline.
#include "acad/dbentity.h"

namespace AcDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
}  // namespace AcDb

class AcDbVertex : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbVertex);

 public:
  AcDbVertex() = default;
};

class AcDb2dVertex : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDb2dVertex);

 public:
  AcDb2dVertex() = default;
  // The position is in the polyline's plane coordinates (z is its elevation).
  explicit AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
                        double endWidth = 0.0, double tangent = 0.0, Adesk::Int32 vertexIdentifier = 0);

  AcDb::Vertex2dType vertexType() const { return m_type; }
  Acad::ErrorStatus setVertexType(AcDb::Vertex2dType type);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  double bulge() const { return m_bulge; }
  Acad::ErrorStatus setBulge(double bulge);
  double startWidth() const { return m_startWidth; }
  Acad::ErrorStatus setStartWidth(double width);
  double endWidth() const { return m_endWidth; }
  Acad::ErrorStatus setEndWidth(double width);
  double tangent() const { return m_tangent; }
  Acad::ErrorStatus setTangent(double tangent);
  Adesk::Int32 vertexIdentifier() const { return m_id; }
  Acad::ErrorStatus setVertexIdentifier(Adesk::Int32 id);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d m_position;
  double m_bulge = 0.0;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  double m_tangent = 0.0;
  Adesk::Int32 m_id = 0;
  AcDb::Vertex2dType m_type = AcDb::k2dVertex;
};

class AcDb3dPolylineVertex : public AcDbVertex {
  ACRX_DECLARE_MEMBERS(AcDb3dPolylineVertex);

 public:
  AcDb3dPolylineVertex() = default;
  explicit AcDb3dPolylineVertex(const AcGePoint3d& position) : m_position(position) {}

  AcDb::Vertex3dType vertexType() const { return m_type; }
  Acad::ErrorStatus setVertexType(AcDb::Vertex3dType type);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d m_position;
  AcDb::Vertex3dType m_type = AcDb::k3dSimpleVertex;
};

// Walks the vertices of a polyline in order. Vertices of a polyline in a database are
// reached by id (objectId, then open them); those of one outside a database by entity().
class AcDbObjectIterator {
 public:
  virtual ~AcDbObjectIterator() = default;
  virtual bool done() const = 0;
  virtual void step(bool backwards = false, bool skipErasedObjects = true) = 0;
  virtual void start(bool atEnd = false) = 0;
  virtual AcDbEntity* entity() = 0;
  virtual AcDbObjectId objectId() = 0;
};

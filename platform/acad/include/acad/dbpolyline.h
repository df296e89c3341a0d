#pragma once
// AcDbPolyline: the lightweight polyline, planar vertices with bulges (and widths).
#include <memory>
#include <vector>

#include "acad/dbcurve.h"
#include "acad/gecurveservices.h"

class AcDbPolyline : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AcDbPolyline);

 public:
  VANTOR_CURVE_SERVICES
  // Takes the vertices of an AcDb2dPolyline (simple or fit-curve kind).
  Acad::ErrorStatus convertFrom(AcDbEntity*& pPolyline, Adesk::Boolean transferId = Adesk::kTrue);
  // One vertex as stored: widths live apart and only once some width is set.
  struct Vertex {
    double x, y, bulge;
  };

  explicit AcDbPolyline(unsigned int numVerts = 0);
  ~AcDbPolyline() override;

  unsigned int numVerts() const { return unsigned(m_vertices.size()); }
  // index == numVerts appends. Widths of -1 take the constant width (0 when none).
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                double startWidth = -1.0, double endWidth = -1.0,
                                Adesk::Int32 vertexIdentifier = 0);
  // The last remaining vertex is never removed (eInvalidIndex).
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
  // In world coordinates: elevation and normal applied.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  // eInvalidInput when the widths differ between vertices.
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);

  Adesk::Boolean isClosed() const override { return m_closed; }
  void setClosed(Adesk::Boolean closed);
  bool hasPlinegen() const { return m_plinegen; }
  void setPlinegen(bool plinegen);
  double elevation() const { return m_elevation; }
  void setElevation(double elevation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  bool hasBulges() const;
  bool hasWidth() const;
  bool isOnlyLines() const { return !hasBulges(); }
  // Keeps the first numVerts vertices when reuse, else clears them all.
  Acad::ErrorStatus reset(Adesk::Boolean reuse, unsigned int numVerts);
  void minimumStorage() { m_vertices.shrink_to_fit(); }

  // The vertices as stored (geometry code reads them directly).
  const std::vector<Vertex>& vertexData() const { return m_vertices; }
  // Plane coordinates to world coordinates (elevation and normal).
  AcGePoint3d toWorld(double x, double y) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  bool validIndex(unsigned int index) const { return index < m_vertices.size(); }
  void ensureWidths();

  std::vector<Vertex> m_vertices;
  std::unique_ptr<std::vector<std::pair<double, double>>> m_widths;
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  double m_constantWidth = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
  bool m_closed = false;
  bool m_plinegen = false;
};

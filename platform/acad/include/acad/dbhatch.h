#pragma once
// AcDbHatch: a pattern or solid fill bounded by loops of points and bulges.
#include <optional>
#include <string>
#include <vector>

#include "acad/dbentity.h"
#include "acad/dbid.h"
#include "acad/gepnt2d.h"
#include "acad/gevec2d.h"

class AcDbHatch : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbHatch);

 public:
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
  enum HatchLoopType {
    kDefault = 0,
    kExternal = 1,
    kPolyline = 2,
    kDerived = 4,
    kTextbox = 8,
    kOutermost = 0x10,
  };

  AcDbHatch() = default;

  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  bool associative() const { return false; }
  // Associativity is not kept: the loops hold geometry only.
  Acad::ErrorStatus setAssociative(bool isAssociative);

  HatchPatternType patternType() const { return m_patternType; }
  const ACHAR* patternName() const { return m_patternName.c_str(); }
  // "SOLID" fills; other predefined names come from the pattern file "Acad.pat" on the
  // support path (eInvalidInput when it is missing or has no such pattern).
  Acad::ErrorStatus setPattern(HatchPatternType patType, const ACHAR* patName);
  bool isSolidFill() const;
  double patternAngle() const { return m_angle; }
  Acad::ErrorStatus setPatternAngle(double angle);
  // Line distance of a user-defined pattern.
  double patternSpace() const { return m_space; }
  Acad::ErrorStatus setPatternSpace(double space);
  double patternScale() const { return m_scale; }
  Acad::ErrorStatus setPatternScale(double scale);
  bool patternDouble() const { return m_double; }
  Acad::ErrorStatus setPatternDouble(bool isDouble);
  HatchStyle hatchStyle() const { return m_style; }
  Acad::ErrorStatus setHatchStyle(HatchStyle style);

  int numLoops() const { return int(m_loops.size()); }
  // A repeated closing vertex is dropped; bulges may be empty (all straight).
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                               const AcGeDoubleArray& bulges);
  // The loop of closed curves (polylines, circles), taken as geometry.
  Acad::ErrorStatus appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds);
  Acad::ErrorStatus getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                              AcGeDoubleArray& bulges) const;
  Acad::ErrorStatus removeLoopAt(int loopIndex);

  // Computes the pattern's lines inside the loops (none for a solid fill).
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
  int numHatchLines() const { return int(m_lines.size()); }
  Acad::ErrorStatus getHatchLineDataAt(int lineIndex, AcGePoint2d& startPt, AcGePoint2d& endPt) const;
  int numPatternDefinitions() const { return int(m_families.size()); }
  Acad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                           double& offsetX, double& offsetY, AcGeDoubleArray& dashes) const;

  // Filled area: outer loops less the islands the style leaves empty.
  Acad::ErrorStatus getArea(double& area) const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  // One line family of the pattern, in the hatch plane (angle and scale applied).
  struct Family {
    double angle = 0.0;
    AcGePoint2d base;
    AcGeVector2d offset;
    std::vector<double> dashes;
  };
  // A gradient fill as filed (450-453, 460-463, 470): drawn by readers that draw
  // gradients, kept here for them.
  struct GradientColor {
    double value = 0.0;
    Adesk::Int16 index = -1;  // none when negative, as rgb
    Adesk::Int32 rgb = -1;
  };
  struct Gradient {
    // Clang takes a nested type's member initialisers as unknown inside the class:
    // std::optional<Gradient> needs a constructor of its own.
    Gradient() {}
    Adesk::Int32 kind = 1, reserved = 0, oneColor = 0;
    double angle = 0.0, shift = 0.0, tint = 0.0;
    std::vector<GradientColor> colors;
    std::wstring name;
  };
  // One edge of a boundary given as edges (DXF group 72), kept as filed so that the
  // boundary is written back as it was read. Angles are in degrees; a clockwise
  // arc's or ellipse's angles are given negated, as filed.
  enum EdgeKind { kLineEdge = 1, kCircularArcEdge = 2, kEllipticArcEdge = 3, kSplineEdge = 4 };
  struct Edge {
    EdgeKind kind = kLineEdge;
    AcGePoint2d start, end;  // of a line
    AcGePoint2d center;
    double radius = 0.0;      // of a circular arc
    AcGeVector2d majorAxis;   // of an ellipse, with the minor axis's ratio to it
    double ratio = 1.0;
    double startAngle = 0.0, endAngle = 0.0;
    bool ccw = true;
    // A spline: degree, knots, control points with their weights when rational,
    // fit points with the tangents at their ends when given.
    int degree = 3;
    bool rational = false, periodic = false;
    std::vector<double> knots, weights;
    std::vector<AcGePoint2d> controlPoints, fitPoints;
    std::optional<AcGeVector2d> startTangent, endTangent;
  };
  struct Loop {
    Adesk::Int32 type = kDefault;
    // The boundary as vertices and bulges (a line's start, an arc's start and bulge,
    // ellipses and splines as short chords for the edges); what is drawn and measured.
    std::vector<AcGePoint2d> points;
    std::vector<double> bulges;
    // The edges the boundary was given as; empty for a polyline boundary.
    std::vector<Edge> edges;
  };

 private:
  void rebuildFamilies();

  double m_elevation = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
  HatchPatternType m_patternType = kPreDefined;
  std::wstring m_patternName;
  // Solid fill as set or filed (70): writers name a solid fill "SOLID,_O", "SOLID,_I"
  // or not at all, so the name alone does not say it.
  bool m_solid = false;
  double m_angle = 0.0;
  double m_space = 1.0;
  double m_scale = 1.0;
  bool m_double = false;
  HatchStyle m_style = kNormal;
  std::vector<Loop> m_loops;
  // The pattern's lines as the pattern file gives them (pattern units, no hatch angle).
  std::vector<Family> m_patternLines;
  std::vector<Family> m_families;
  std::vector<std::pair<AcGePoint2d, AcGePoint2d>> m_lines;
  std::optional<Gradient> m_gradient;
};

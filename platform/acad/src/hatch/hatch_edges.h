#pragma once
// Boundaries given as edges (lines, circular and elliptic arcs, splines): their
// vertices and bulges for drawing and measuring, and their moves with the hatch.
#include <string>
#include <vector>

#include "acad/dbhatch.h"

namespace vantor::hatch {

// Whether a pattern name is one of a solid fill, for hatches whose file gives no flag.
bool solidName(const std::wstring& name);

// The loop's vertices and bulges from its edges: lines and circular arcs exactly,
// ellipses and splines as chords.
void verticesOfEdges(AcDbHatch::Loop& loop);

// An edge moved by a map of the hatch plane that keeps shape (turning the x axis by
// `turnDegrees`, scaling, mirroring or not), given as its point and vector maps.
template <class PointMap, class VectorMap>
void moveEdge(AcDbHatch::Edge& e, PointMap point, VectorMap vector, double scale, double turnDegrees,
              bool mirrored) {
  e.start = point(e.start);
  e.end = point(e.end);
  e.center = point(e.center);
  e.radius *= scale;
  e.majorAxis = vector(e.majorAxis);
  for (auto& p : e.controlPoints) p = point(p);
  for (auto& p : e.fitPoints) p = point(p);
  if (e.startTangent) e.startTangent = vector(*e.startTangent);
  if (e.endTangent) e.endTangent = vector(*e.endTangent);
  if (e.kind == AcDbHatch::kCircularArcEdge) {
    // Angles from the x axis turn with it; a clockwise arc files them negated, and
    // a mirror turns the arc's sense.
    const double sign = (e.ccw ? 1.0 : -1.0) * (mirrored ? -1.0 : 1.0);
    e.startAngle += sign * turnDegrees;
    e.endAngle += sign * turnDegrees;
  }
  // An ellipse's angles are taken from its major axis, which moves with it.
  if (mirrored && (e.kind == AcDbHatch::kCircularArcEdge || e.kind == AcDbHatch::kEllipticArcEdge)) e.ccw = !e.ccw;
}

}  // namespace vantor::hatch

/*
 * Keeps a hatch as boundary loops in the coordinates of its own plane, plus a pattern, and works
 * out the lines that fill it. The pattern's definition stays unscaled in m_patternLines;
 * rebuildFamilies derives m_families from it with the current angle, spacing and scale.
 * evaluateHatch then clips those families to the loops and stores the result in m_lines.
 * Rebuilding the families or changing the loops empties m_lines, so evaluateHatch must run again
 * before lines can be read.
 */
#include "acad/dbhatch.h"

#include "acad/dbopen.h"
#include "acad/gehatch.h"
#include "acad/hostsession.h"

#include "../curves/curve_view.h"
#include "../ent/filing.h"
#include "hatch_edges.h"
#include "win/codepage.h"
#include "win/stdio.h"
#include "win/text_file.h"
#include "../runtime/text_util.h"

#include <cmath>
#include <iterator>
#include <optional>

using vantor::geom::Curve;

ACRX_DXF_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, 0, 0, 0, HATCH, ObjectDBX)

using vantor::host::detail::equalNoCase;

namespace {

// The line families of a predefined pattern, read from the pattern file on the support path.
std::optional<std::vector<AcDbHatch::Family>> predefinedPattern(const std::wstring& name) {
  // The file is found and parsed on each call. A missing file, an unreadable one and an unknown
  // name all give the same empty result.
  const auto path = vantor::host::findFile(L"Acad.pat");
  if (!path) return std::nullopt;
  std::string text;
  if (!vantor::win::ReadRegularFile(path->c_str(), text)) return std::nullopt;
  // Saved with a byte-order mark, the file is read in its encoding; names and numbers are ASCII.
  if (vantor::win::ByteOrderMarkOf(text).size > 0)
    text = vantor::win::WideToAnsi(vantor::win::MarkedTextToWide(text));
  for (const vantor::geom::Pattern& p : vantor::geom::parsePatternFile(text)) {
    // Names are plain ASCII in pattern files.
    if (!equalNoCase(std::wstring(p.name.begin(), p.name.end()), name)) continue;
    std::vector<AcDbHatch::Family> lines;
    for (const vantor::geom::PatternLine& l : p.lines) lines.push_back({l.angle, l.base, l.offset, l.dashes});
    return lines;
  }
  return std::nullopt;
}

// The last point joins back to the first, using the last bulge, so loops are stored without a
// repeated closing point.
Curve loopCurve(const AcDbHatch::Loop& loop) { return Curve::polyline(loop.points, loop.bulges, true); }

}  // namespace

// "_SOLID" is the name some writers give a solid fill (the form of a name that no
// language setting translates).
bool vantor::hatch::solidName(const std::wstring& name) {
  return equalNoCase(name, L"SOLID") || equalNoCase(name, L"_SOLID");
}

using vantor::hatch::solidName;

Acad::ErrorStatus AcDbHatch::setElevation(double elevation) { VANTOR_SET_FINITE((elevation), m_elevation = elevation); }

// A zero-length normal defines no plane; others are stored at unit length.
Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal) {
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((normal), m_normal = normal.normal());
}

// Associative hatches are not supported, so only false is accepted.
Acad::ErrorStatus AcDbHatch::setAssociative(bool isAssociative) {
  if (isAssociative) return Acad::eNotImplementedYet;
  VANTOR_SET((void)0);
}

bool AcDbHatch::isSolidFill() const { return m_solid; }

// The pattern is looked up before anything is changed, so an unknown name or an unsupported type
// leaves the hatch as it was. For solid and user-defined fills the line list stays empty.
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType patType, const ACHAR* patName) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  const std::wstring name = patName ? patName : L"";
  std::vector<Family> lines;
  if (patType == kPreDefined && !solidName(name)) {
    const auto found = predefinedPattern(name);
    if (!found) return Acad::eInvalidInput;
    lines = *found;
  } else if (patType == kCustomDefined) {
    return Acad::eNotImplementedYet;
  }
  assertWriteEnabled();
  m_gradient.reset();
  m_patternType = patType;
  m_patternName = patType == kUserDefined && name.empty() ? L"_USER" : name;
  // Only a predefined pattern can be solid; a user-defined one named SOLID still draws lines.
  m_solid = patType == kPreDefined && solidName(name);
  m_patternLines = std::move(lines);
  // Must come last, as it reads the type, the solid flag and the pattern lines set above.
  rebuildFamilies();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::setPatternAngle(double angle) { VANTOR_SET_FINITE((angle), m_angle = angle; rebuildFamilies()); }

// A spacing of zero would put the parallel lines of a user-defined pattern on top of each other.
Acad::ErrorStatus AcDbHatch::setPatternSpace(double space) {
  if (space <= 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((space), m_space = space; rebuildFamilies());
}

Acad::ErrorStatus AcDbHatch::setPatternScale(double scale) {
  if (scale <= 0.0) return Acad::eInvalidInput;
  VANTOR_SET_FINITE((scale), m_scale = scale; rebuildFamilies());
}

Acad::ErrorStatus AcDbHatch::setPatternDouble(bool isDouble) { VANTOR_SET(m_double = isDouble; rebuildFamilies()); }

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style) { VANTOR_SET(m_style = style); }

// Works from the stored definition each time, so repeated changes of angle or scale do not add up.
// Also drops the computed lines, which belong to the old families. A solid fill ends with no
// families.
void AcDbHatch::rebuildFamilies() {
  m_families.clear();
  m_lines.clear();
  if (isSolidFill()) return;
  if (m_patternType == kUserDefined) {
    // Parallel lines m_space apart; crossed by a second set when double.
    for (int k = 0; k < (m_double ? 2 : 1); ++k) {
      const double a = m_angle + k * AcGe::kHalfPi;
      // The offset is square to the lines. With angle 0 and spacing 2 it is (0,2), and the second
      // set of a double pattern runs at 90 degrees with offset (-2,0). m_scale plays no part here.
      m_families.push_back({a, AcGePoint2d(0, 0), AcGeVector2d(-std::sin(a), std::cos(a)) * m_space, {}});
    }
    return;
  }
  for (const Family& l : m_patternLines) {
    const double a = l.angle + m_angle;
    const AcGeVector2d u(std::cos(a), std::sin(a));
    Family f;
    f.angle = a;
    // The base turns by the hatch angle only, since it is given in the pattern's axes and not
    // along the line.
    const AcGeVector2d base = AcGeVector2d(l.base.x, l.base.y).rotateBy(m_angle) * m_scale;
    f.base.set(base.x, base.y);
    f.offset = (u * l.offset.x + u.perpVector() * l.offset.y) * m_scale;
    for (double d : l.dashes) f.dashes.push_back(d * m_scale);
    m_families.push_back(f);
  }
}

// Everything is checked and built in a local loop first, so a refused loop leaves the hatch
// unchanged. Each point gets one bulge, for the side that leaves it; missing bulges count as 0, a
// straight side, and surplus ones are ignored.
Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcGePoint2dArray& vertices,
                                        const AcGeDoubleArray& bulges) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  Loop loop;
  loop.type = loopType | kPolyline;
  for (int i = 0; i < vertices.length(); ++i)
    if (!vantor::db::allFinite(vertices[i]) || (i < bulges.length() && !vantor::db::allFinite(bulges[i])))
      return Acad::eInvalidInput;
  for (int i = 0; i < vertices.length(); ++i) {
    loop.points.push_back(vertices[i]);
    loop.bulges.push_back(i < bulges.length() ? bulges[i] : 0.0);
  }
  // The closing vertex repeats the first: the loop closes by itself.
  if (loop.points.size() > 1 && loop.points.back().isEqualTo(loop.points.front())) {
    // The repeated point's bulge goes with it, as no side leaves that point. (0,0), (4,0), (4,3),
    // (0,0) is stored as three points.
    loop.points.pop_back();
    loop.bulges.pop_back();
  }
  // Two points are enough because curved sides can enclose an area, as two half circles do.
  if (loop.points.size() < 2) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_loops.push_back(std::move(loop));
  m_lines.clear();
  return Acad::eOk;
}

// Takes exactly one closed curve and turns it into points and bulges for the other overload. An
// empty list skips the loop and is refused there for having too few points.
Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 loopType, const AcDbObjectIdArray& dbObjIds) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  AcGePoint2dArray points;
  AcGeDoubleArray bulges;
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
  for (const AcDbObjectId& id : dbObjIds) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk) return Acad::eInvalidInput;
    const auto view = vantor::curves::viewOf(ent);
    ent->close();
    if (!view || !view->curve.isClosed() || dbObjIds.length() != 1) return Acad::eInvalidInput;
    // The loop's own geometry: a circle as two half circles.
    for (const vantor::geom::Segment& s : view->curve.segments()) {
      // A full circle has no finite bulge, and its single start point could not form a loop. Each
      // half has a bulge of 1 or -1.
      const int parts = s.isFullCircle() ? 2 : 1;
      for (int k = 0; k < parts; ++k) {
        const vantor::geom::Segment piece = parts == 1 ? s : s.sub(k * 0.5, (k + 1) * 0.5);
        const AcGePoint3d p = toPlane * view->world(piece.start);
        points.append(AcGePoint2d(p.x, p.y));
        // Seen from the other side of the plane a counter-clockwise arc runs clockwise, so opposed
        // normals flip the sign.
        bulges.append(piece.bulge() * (view->normal.dotProduct(m_normal) < 0 ? -1.0 : 1.0));
      }
    }
  }
  return appendLoop(loopType, points, bulges);
}

// The index is checked before the arrays are emptied, so a bad index leaves the caller's data
// alone.
Acad::ErrorStatus AcDbHatch::getLoopAt(int loopIndex, Adesk::Int32& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  const Loop& loop = m_loops[size_t(loopIndex)];
  loopType = loop.type;
  vertices.removeAll();
  bulges.removeAll();
  for (size_t i = 0; i < loop.points.size(); ++i) {
    vertices.append(loop.points[i]);
    bulges.append(loop.bulges[i]);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int loopIndex) {
  if (loopIndex < 0 || loopIndex >= numLoops()) return Acad::eInvalidIndex;
  VANTOR_SET(m_loops.erase(m_loops.begin() + loopIndex); m_lines.clear());
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  // Old lines go first, so a solid fill, a hatch without loops and a failed run all end with none.
  m_lines.clear();
  if (isSolidFill() || m_loops.empty()) return Acad::eOk;
  std::vector<Curve> loops;
  for (const Loop& l : m_loops) loops.push_back(loopCurve(l));
  std::vector<vantor::geom::PatternLine> lines;
  for (const Family& f : m_families) {
    const AcGeVector2d u(std::cos(f.angle), std::sin(f.angle));
    // Families hold the offset in plane axes, while a PatternLine wants it along and across the
    // line, so the dot products undo the turn made in rebuildFamilies. Angle and scale are already
    // worked in.
    lines.push_back({f.angle, f.base, AcGeVector2d(f.offset.dotProduct(u), f.offset.dotProduct(u.perpVector())),
                     f.dashes});
  }
  const auto segments =
      vantor::geom::hatchSegments(loops, static_cast<vantor::geom::HatchStyle>(m_style), lines, 0.0, 1.0);
  if (!segments) return Acad::eInvalidInput;  // too dense to draw
  for (const auto& s : *segments) m_lines.emplace_back(s.start, s.end);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getHatchLineDataAt(int lineIndex, AcGePoint2d& startPt, AcGePoint2d& endPt) const {
  if (lineIndex < 0 || lineIndex >= numHatchLines()) return Acad::eInvalidIndex;
  startPt = m_lines[size_t(lineIndex)].first;
  endPt = m_lines[size_t(lineIndex)].second;
  return Acad::eOk;
}

// Returns the derived family, with angle, spacing and scale applied, not the definition as read
// from the pattern file.
Acad::ErrorStatus AcDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                                    double& offsetX, double& offsetY,
                                                    AcGeDoubleArray& dashes) const {
  if (index < 0 || index >= numPatternDefinitions()) return Acad::eInvalidIndex;
  const Family& f = m_families[size_t(index)];
  angle = f.angle;
  baseX = f.base.x;
  baseY = f.base.y;
  offsetX = f.offset.x;
  offsetY = f.offset.y;
  dashes.removeAll();
  for (double d : f.dashes) dashes.append(d);
  return Acad::eOk;
}

// Computed from the loops and the hatch style on each call, so it does not need evaluateHatch to
// have run.
Acad::ErrorStatus AcDbHatch::getArea(double& area) const {
  std::vector<Curve> loops;
  for (const Loop& l : m_loops) loops.push_back(loopCurve(l));
  area = vantor::geom::hatchArea(loops, static_cast<vantor::geom::HatchStyle>(m_style));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& xform) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // Other transforms, such as uneven scaling, would turn circular arcs into shapes that a bulge
  // cannot describe.
  if (!xform.isUniScaledOrtho()) return Acad::eInvalidInput;
  assertWriteEnabled();
  const AcGeVector3d normal = (xform * m_normal).normal();
  // Goes from old plane coordinates to world, through xform, and into the new plane. It needs the
  // old normal, so m_normal is replaced only further down.
  const AcGeMatrix3d m = AcGeMatrix3d::worldToPlane(normal) * xform * AcGeMatrix3d::planeToWorld(m_normal);
  // A mirror reverses the turning direction within the plane, so bulges change sign.
  const bool mirrored = xform.det() < 0.0;
  const auto point = [&](const AcGePoint2d& q) {
    const AcGePoint3d p = m * AcGePoint3d(q.x, q.y, m_elevation);
    return AcGePoint2d(p.x, p.y);
  };
  const auto vector = [&](const AcGeVector2d& v) {
    const AcGeVector3d w = m * AcGeVector3d(v.x, v.y, 0.0);
    return AcGeVector2d(w.x, w.y);
  };
  const AcGePoint3d o = m * AcGePoint3d(0, 0, m_elevation);
  // The image of the plane's X axis shows how far the hatch has turned within its plane.
  const AcGeVector3d x = m * AcGeVector3d::kXAxis;
  for (Loop& loop : m_loops) {
    for (size_t i = 0; i < loop.points.size(); ++i) {
      loop.points[i] = point(loop.points[i]);
      if (mirrored) loop.bulges[i] = -loop.bulges[i];
    }
    for (Edge& e : loop.edges)
      vantor::hatch::moveEdge(e, point, vector, xform.scale(), std::atan2(x.y, x.x) * 180.0 / AcGe::kPi, mirrored);
  }
  // Set after the loops have moved, because the point lambda still reads the old elevation.
  m_elevation = o.z;
  m_normal = normal;
  m_angle += std::atan2(x.y, x.x);
  m_scale *= xform.scale();
  // User-defined families ignore m_scale, so their spacing has to be scaled by itself.
  if (m_patternType == kUserDefined) m_space *= xform.scale();
  rebuildFamilies();
  return Acad::eOk;
}

// Adds the corners of each segment's plane box in world coordinates, so arcs are covered between
// their ends. On a tilted plane the extents can be larger than the boundary itself. Without loops
// the extents are reset and an error is returned.
Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const {
  extents = AcDbExtents();
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  for (const Loop& l : m_loops) {
    const Curve curve = loopCurve(l);
    for (const vantor::geom::Segment& s : curve.segments()) {
      const vantor::geom::Box2 b = s.box();
      for (double x : {b.minX, b.maxX})
        for (double y : {b.minY, b.maxY}) extents.addPoint(toWorld * AcGePoint3d(x, y, m_elevation));
    }
  }
  return m_loops.empty() ? Acad::eInvalidInput : Acad::eOk;
}

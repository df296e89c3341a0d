/*
 * Stores the vertices of old-style 2D and 3D polylines and files them to DWG and DXF. Setters
 * change one field at a time through the shared macros. DWG data is a bare sequence of values, so
 * each reader has to follow its writer's order exactly. DXF data is tagged by group codes, and
 * there the vertex type travels as bits of group 70, which the readers turn back into the enum.
 */
#include "acad/dbvertex.h"

#include "../ent/filing.h"

using namespace vantor::db;

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbVertex, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDb2dVertex, AcDbVertex, 0, 0, 0, VERTEX, ObjectDBX)
ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbVertex, 0, 0, 0, VERTEX, ObjectDBX)

AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth, double endWidth,
                           double tangent, Adesk::Int32 vertexIdentifier)
    : m_position(position), m_bulge(bulge), m_startWidth(startWidth), m_endWidth(endWidth), m_tangent(tangent),
      m_id(vertexIdentifier) {}

Acad::ErrorStatus AcDb2dVertex::setVertexType(AcDb::Vertex2dType type) { VANTOR_SET(m_type = type); }
Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_position = p); }
Acad::ErrorStatus AcDb2dVertex::setBulge(double b) { VANTOR_SET_FINITE((b), m_bulge = b); }
Acad::ErrorStatus AcDb2dVertex::setStartWidth(double w) { VANTOR_SET_FINITE((w), m_startWidth = w); }
Acad::ErrorStatus AcDb2dVertex::setEndWidth(double w) { VANTOR_SET_FINITE((w), m_endWidth = w); }
Acad::ErrorStatus AcDb2dVertex::setTangent(double t) { VANTOR_SET_FINITE((t), m_tangent = t); }
Acad::ErrorStatus AcDb2dVertex::setVertexIdentifier(Adesk::Int32 id) { VANTOR_SET(m_id = id); }

namespace {

// Vertex flags of the DXF VERTEX entity.
constexpr int kCurveFitExtra = 1;
// Separate bits, so that a type can be combined with the 3D mark and tested on its own when read.
constexpr int kSplineFit = 8;
constexpr int kSplineFrame = 16;
constexpr int k3dVertex = 32;

// A plain vertex has no bit of its own and gives 0. The 2D reader undoes this mapping.
int flagsOf(AcDb::Vertex2dType t) {
  switch (t) {
    case AcDb::k2dSplineCtlVertex: return kSplineFrame;
    case AcDb::k2dSplineFitVertex: return kSplineFit;
    case AcDb::k2dCurveFitVertex: return kCurveFitExtra;
    default: return 0;
  }
}

}  // namespace

// Adding or moving a value here needs the same change in dwgInFields, or the values after it are
// read into the wrong fields.
Acad::ErrorStatus AcDb2dVertex::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbVertex::dwgOutFields(f);
  f->writePoint3d(m_position);
  f->writeDouble(m_bulge);
  f->writeDouble(m_startWidth);
  f->writeDouble(m_endWidth);
  f->writeDouble(m_tangent);
  f->writeInt32(m_id);
  f->writeInt32(m_type);
  return f->filerStatus();
}

Acad::ErrorStatus AcDb2dVertex::dwgInFields(AcDbDwgFiler* f) {
  // When the base class fails to read, the fields of this class keep their values.
  if (AcDbVertex::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  // Read into a 32-bit integer first, as the filer needs that type and not the enum, then cast.
  Adesk::Int32 type = 0;
  f->readPoint3d(&m_position);
  f->readDouble(&m_bulge);
  f->readDouble(&m_startWidth);
  f->readDouble(&m_endWidth);
  f->readDouble(&m_tangent);
  f->readInt32(&m_id);
  f->readInt32(&type);
  m_type = AcDb::Vertex2dType(type);
  return f->filerStatus();
}

Acad::ErrorStatus AcDb2dVertex::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbVertex::dxfOutFields(f);
  f->writeString(100, L"AcDbVertex");
  f->writeString(100, L"AcDb2dVertex");
  f->writePoint3d(10, m_position);
  // Zero widths, bulge, tangent and identifier are left out. The reader does not reset a field
  // whose group is absent.
  if (m_startWidth != 0.0) f->writeDouble(40, m_startWidth);
  if (m_endWidth != 0.0) f->writeDouble(41, m_endWidth);
  if (m_bulge != 0.0) f->writeDouble(42, m_bulge);
  f->writeInt16(70, Adesk::Int16(flagsOf(m_type)));
  // Held in radians but filed in degrees: pi / 2 is written as 90, and the reader converts it
  // back.
  if (m_tangent != 0.0) f->writeDouble(50, m_tangent * 180.0 / AcGe::kPi);
  if (m_id != 0) f->writeInt32(91, m_id);
  return f->filerStatus();
}

Acad::ErrorStatus AcDb2dVertex::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbVertex::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  // The writer puts two subclass markers in a row. Items under the first are read and dropped so
  // that the filer arrives at the second.
  if (f->atSubclassData(L"AcDbVertex")) readItems(f, [](const resbuf&) {});
  if (!f->atSubclassData(L"AcDb2dVertex")) return f->filerStatus();
  return readItems(f, [this](const resbuf& rb) {
    switch (rb.restype) {
      case 10: m_position = pointOf(rb); break;
      case 40: m_startWidth = rb.resval.rreal; break;
      case 41: m_endWidth = rb.resval.rreal; break;
      case 42: m_bulge = rb.resval.rreal; break;
      case 50: m_tangent = radians(rb.resval.rreal); break;
      case 91: m_id = rb.resval.rlong; break;
      case 70:
        // Tested in order of precedence, as several bits may be set: 24 is 16 | 8 and gives a
        // control vertex. With none of the three bits it is a plain vertex.
        m_type = rb.resval.rint & kSplineFrame  ? AcDb::k2dSplineCtlVertex
                 : rb.resval.rint & kSplineFit  ? AcDb::k2dSplineFitVertex
                 : rb.resval.rint & kCurveFitExtra ? AcDb::k2dCurveFitVertex
                                                   : AcDb::k2dVertex;
        break;
      default: break;
    }
  });
}

Acad::ErrorStatus AcDb3dPolylineVertex::setVertexType(AcDb::Vertex3dType type) { VANTOR_SET(m_type = type); }
Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& p) { VANTOR_SET_FINITE((p), m_position = p); }

Acad::ErrorStatus AcDb3dPolylineVertex::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbVertex::dwgOutFields(f);
  f->writePoint3d(m_position);
  f->writeInt32(m_type);
  return f->filerStatus();
}

// Mirrors dwgOutFields: position, then type, after the base class's data.
Acad::ErrorStatus AcDb3dPolylineVertex::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbVertex::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::Int32 type = 0;
  f->readPoint3d(&m_position);
  f->readInt32(&type);
  m_type = AcDb::Vertex3dType(type);
  return f->filerStatus();
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbVertex::dxfOutFields(f);
  f->writeString(100, L"AcDbVertex");
  f->writeString(100, L"AcDb3dPolylineVertex");
  f->writePoint3d(10, m_position);
  // The 3D bit is set for all types: a control vertex gives 32 | 16 = 48, a fit vertex 32 | 8 = 40
  // and a simple one 32.
  const int flags = k3dVertex | (m_type == AcDb::k3dControlVertex ? kSplineFrame : 0) |
                    (m_type == AcDb::k3dFitVertex ? kSplineFit : 0);
  f->writeInt16(70, Adesk::Int16(flags));
  return f->filerStatus();
}

Acad::ErrorStatus AcDb3dPolylineVertex::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbVertex::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  // Passes over the base vertex section, as in the 2D reader.
  if (f->atSubclassData(L"AcDbVertex")) readItems(f, [](const resbuf&) {});
  if (!f->atSubclassData(L"AcDb3dPolylineVertex")) return f->filerStatus();
  return readItems(f, [this](const resbuf& rb) {
    if (rb.restype == 10) m_position = pointOf(rb);
    // The 3D bit is not examined here; the subclass marker has already settled the kind. So 48
    // gives a control vertex, 40 a fit vertex and 32 a simple one.
    if (rb.restype == 70)
      m_type = rb.resval.rint & kSplineFrame ? AcDb::k3dControlVertex
               : rb.resval.rint & kSplineFit ? AcDb::k3dFitVertex
                                             : AcDb::k3dSimpleVertex;
  });
}

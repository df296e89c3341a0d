// Conversion of an old-style 2D polyline into a lightweight one.
#include "acad/db2dpolyline.h"
#include "acad/dbpolyline.h"

#include "vertex_list.h"

Acad::ErrorStatus AcDbPolyline::convertFrom(AcDbEntity*& pPolyline, Adesk::Boolean transferId) {
  AcDb2dPolyline* source = AcDb2dPolyline::cast(pPolyline);
  if (!source) return Acad::eIllegalEntityType;
  // Spline-fit polylines have no exact lightweight form.
  if (source->polyType() != AcDb::k2dSimplePoly && source->polyType() != AcDb::k2dFitCurvePoly)
    return Acad::eIllegalEntityType;
  // Handing over the identity of a polyline in a drawing is not supported.
  if (transferId && source->objectId().isValid()) return Acad::eNotImplementedYet;
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  Acad::ErrorStatus es = reset(false, 0);
  const auto& list = source->vertices();
  unsigned n = 0;
  for (const size_t i : list.live()) {
    if (es != Acad::eOk) break;
    const AcDb2dVertex& v = list.at(i);
    es = addVertexAt(n++, AcGePoint2d(v.position().x, v.position().y), v.bulge(), v.startWidth(), v.endWidth());
  }
  if (es != Acad::eOk) return es;
  setClosed(source->isClosed());
  setElevation(source->elevation());
  setNormal(source->normal());
  setThickness(source->thickness());
  if (!source->layerId().isNull()) setLayer(source->layerId());
  setColor(source->color());
  return Acad::eOk;
}

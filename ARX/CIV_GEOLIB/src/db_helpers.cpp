// Small helpers around the working database: handles, layers, model space,
// radius labels, lines, disposal of entities, point forms, traces.
#include "TR_Geolib.h"

#include <acad/acutads.h>

#include "model_space.h"

#include <cmath>
#include <memory>

namespace {

// May be null when no drawing is current, which is why the handle, layer and text style lookups
// test it before use.
AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

AcDbObjectId TR_OIdFromHandle(AcDbHandle handle) {
  AcDbObjectId id;
  AcDbDatabase* db = workingDb();
  // The false means an unknown handle is not given a new id. Failure returns a fresh null id, not
  // whatever the query may have left in the local one.
  if (db == nullptr || db->getAcDbObjectId(id, false, handle, 0) != Acad::eOk) return AcDbObjectId();
  return id;
}

// An existing layer is thawed, unlocked and switched on but keeps its own colour; colorIndex
// applies only to a layer created here. The layer's id comes back through layerId.
int TR_createLayer(const ACHAR* name, AcDbObjectId& layerId, int colorIndex) {
  AcDbDatabase* db = workingDb();
  AcDbLayerTable* table = nullptr;
  if (db == nullptr || name == nullptr || db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return 0;
  if (table->getAt(name, layerId) == Acad::eOk) {
    // The table has done its work once the id is known, so it is closed before the record itself
    // is opened for write.
    table->close();
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForWrite) == Acad::eOk) {
      layer->setIsFrozen(false);
      layer->setIsLocked(false);
      layer->setIsOff(false);
      layer->close();
    }
    return 0;
  }
  auto* layer = new AcDbLayerTableRecord;
  AcCmColor color;
  color.setColorIndex(Adesk::UInt16(colorIndex));
  layer->setColor(color);
  // The name has to be set before add, because the table files records by name. Until add succeeds
  // the record belongs to this function, so the failure path deletes it; afterwards the database
  // owns it and it is only closed.
  if (layer->setName(name) != Acad::eOk || table->add(layerId, layer) != Acad::eOk) {
    delete layer;
    table->close();
    return 0;
  }
  layer->close();
  table->close();
  return 0;
}

int TR_createBlockRecord(void*) { return 0; }

// The caller still owns the entity when this fails; after a successful append the drawing owns it
// and the caller must close it, not delete it.
Acad::ErrorStatus TR_addToModelSpace(AcDbObjectId& id, AcDbEntity* entity) {
  if (entity == nullptr) return Acad::eNullEntityPointer;
  return AppendToModelSpace(workingDb(), entity, id);
}

AcDbObjectId TR_AddArcText(const AcGePoint3d& p1, const AcGePoint3d& p2, double radius, AcDbObjectId layer,
                           double height) {
  CString label;
  // The sign of the radius only picks the side for the label, so -12.5 reads R=12.50.
  label.Format(L"R=%.2f", std::fabs(radius));
  AcGePoint3d m((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0, 0.0);
  const double c = m.distanceTo(p1);
  // c is half the chord. A radius shorter than that spans no arc between the points, and the label
  // stays at the chord's midpoint; the test also keeps the square root below real. For a chord of
  // 8, radius 5 and height 0.5: c = 4, s = 3, and the label moves 5 - 3 - 1 = 1 off the chord.
  if (std::fabs(radius) >= c) {
    // Two text heights inside the arc's apex, on the side the sign gives.
    const double s = std::sqrt(radius * radius - c * c);
    AcGeVector3d u = p1 - p2;
    if (!u.isZeroLength()) u.normalize();
    const double sign = radius < 0.0 ? -1.0 : 1.0;
    m += sign * (std::fabs(radius) - s - 2.0 * height) * u.perpVector();
  }
  auto text = std::make_unique<AcDbText>();
  text->setPosition(m);
  text->setTextString(label);
  text->setHeight(height);
  text->setLayer(layer);
  // Colour index 256 is ByLayer, so the label follows the layer set above.
  text->setColorIndex(256);
  text->setHorizontalMode(AcDb::kTextCenter);
  text->setVerticalMode(AcDb::kTextVertMid);
  // With a justification other than the default, the host places text by its alignment point, so
  // the position alone would not centre the label on m.
  text->setAlignmentPoint(m);
  // angleTo measures counter-clockwise from the chord to the x axis, so the negated value is the
  // chord's own direction: for a chord pointing along +y it gives 270 degrees, and -270 is the
  // same as 90.
  text->setRotation(-(p2 - p1).angleTo(AcGeVector3d::kXAxis, AcGeVector3d::kZAxis));
  AcDbObjectId style;
  if (AcDbDatabase* db = workingDb()) {
    AcDbTextStyleTable* styles = nullptr;
    if (db->getTextStyleTable(styles, AcDb::kForRead) == Acad::eOk) {
      if (styles->getAt(L"STANDARD", style) != Acad::eOk) style.setNull();
      styles->close();
    }
  }
  text->setTextStyle(style);
  AcDbObjectId id;
  if (AppendToModelSpace(workingDb(), text.get(), id) != Acad::eOk) return AcDbObjectId();
  // The drawing owns the text now, so the smart pointer gives it up and the object is closed; on
  // the failure path above it is still owned here and gets deleted.
  text.release()->close();
  return id;
}

Acad::ErrorStatus TR_DrawLine(const AcGePoint3d& start, const AcGeVector3d& offset) {
  auto line = std::make_unique<AcDbLine>(start, start + offset);
  line->setColorIndex(256);
  AcDbObjectId id;
  const Acad::ErrorStatus es = AppendToModelSpace(workingDb(), line.get(), id);
  if (es == Acad::eOk) line.release()->close();
  return es;
}

AcDbObjectId TR_CloseEnt(AcDbObject*& object) {
  AcDbObjectId id;
  if (object != nullptr) {
    // The id is read first because the pointer must not be used after close or delete. A null id
    // marks an object outside any drawing.
    id = object->objectId();
    if (id.isNull()) {
      delete object;
    } else if (const Acad::ErrorStatus es = object->close(); es != Acad::eOk) {
      // Reported instead of ending the host; the object stays in its drawing,
      // so its id is still the caller's link to it.
      acutPrintf(L"\nFailed to close entity. Error: %d", int(es));
    }
  }
  object = nullptr;
  return id;
}

AcGePoint3d TR_AdsToAcGePoint(const ads_point point) { return AcGePoint3d(point[0], point[1], point[2]); }

int TR_AcGeToAdsPoint(const AcGePoint3d& point, ads_point result) {
  result[0] = point.x;
  result[1] = point.y;
  result[2] = point.z;
  return 0;
}

// The returned pointer looks into text's own buffer, so it holds only until text is changed or
// destroyed.
const ACHAR* TR_DoubleToStr(double value, CString& text, int unit, int precision) {
  ACHAR buffer[512] = {0};
  acdbRToS(value, unit, precision, buffer);
  text = buffer;
  return text.GetString();
}

void TR_printDbEvent(const AcDbObject* object, const ACHAR* event) {
  acutPrintf(L"  Event: AcDbDatabaseReactor::%s ", event != nullptr ? event : L"");
  TR_printObj(object);
}

void TR_printObj(const AcDbObject* object) {
  if (object == nullptr) {
    acutPrintf(L"(NULL)");
    return;
  }
  AcDbHandle handle;
  object->getAcDbHandle(handle);
  // Room for the 16 hex digits of a 64-bit handle and the terminator.
  ACHAR handleText[17] = {0};
  handle.getIntoAsciiBuffer(handleText, 17);
  acutPrintf(L"\n   (class==%s, handle==%s, id==%lx, db==%lx)", object->isA()->name(), handleText,
             static_cast<unsigned long>(object->objectId().asOldId()),
             reinterpret_cast<unsigned long>(object->database()));
}

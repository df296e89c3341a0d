/*
 * Gives the runtime tests an entity whose one double goes through a DWG filer, an object that logs
 * reactor calls, and helpers that create markers and read them back by id. Watchers share one
 * static list that outlives a test's session, so a test clears it before the step whose events it
 * wants to see. eventNames then turns the entries into plain strings to compare.
 */
#include "test_entities.h"

ACRX_DXF_DEFINE_MEMBERS(VTestMarker, AcDbEntity, 0, 0, 0, VTEST_MARKER, VantorTest)
ACRX_DXF_DEFINE_MEMBERS(VTestWatcher, AcDbObject, 0, 0, 0, VTEST_WATCHER, VantorTest)

Acad::ErrorStatus VTestMarker::dwgInFields(AcDbDwgFiler* filer) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  // The base class's fields come first here and in dwgOutFields. value_ must be read at the
  // position where it was written, or a restored marker gets wrong data.
  return filer->readDouble(&value_);
}

Acad::ErrorStatus VTestMarker::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  return filer->writeDouble(value_);
}

std::vector<VTestWatcher::Event>& VTestWatcher::events() {
  static std::vector<Event> e;
  return e;
}

void VTestWatcher::modified(const AcDbObject* obj) { events().push_back({L"modified", obj->isUndoing()}); }

void VTestWatcher::erased(const AcDbObject* obj, Adesk::Boolean erasing) {
  events().push_back({erasing ? L"erased" : L"unerased", obj->isUndoing()});
}

namespace testing_support {

AcDbObjectId addMarker(double value, const ACHAR* layer, const ACHAR* xdataApp) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* marker = new VTestMarker();
  marker->setDatabaseDefaults(db);
  marker->setValue(value);
  if (layer) {
    AcDbLayerTable* layers = nullptr;
    db->getLayerTable(layers, AcDb::kForWrite);
    if (!layers->has(layer)) {
      auto* rec = new AcDbLayerTableRecord();
      rec->setName(layer);
      layers->add(rec);
      rec->close();
    }
    layers->close();
    marker->setLayer(layer);
  }
  if (xdataApp) {
    // The application name must be registered before setXData can use it under group code 1001.
    acdbRegApp(xdataApp);
    resbuf* xd = acutBuildList(1001, xdataApp, 1000, L"tag", 0);
    marker->setXData(xd);
    acutRelRb(xd);
  }
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  space->appendAcDbEntity(id, marker);
  marker->close();
  space->close();
  return id;
}

std::wstring handleOf(AcDbObjectId id) {
  ACHAR buf[17];
  id.handle().getIntoAsciiBuffer(buf, 17);
  return buf;
}

double valueOf(AcDbObjectId id) {
  VTestMarker* m = nullptr;
  // The last argument admits erased markers, so a value stays readable after an erase; -1 reports
  // a failed open.
  if (acdbOpenObject(m, id, AcDb::kForRead, true) != Acad::eOk) return -1;
  const double v = m->value();
  m->close();
  return v;
}

std::vector<std::wstring> eventNames() {
  std::vector<std::wstring> out;
  for (const auto& e : VTestWatcher::events()) out.push_back(e.what + (e.undoing ? L"(undoing)" : L""));
  return out;
}

}  // namespace testing_support

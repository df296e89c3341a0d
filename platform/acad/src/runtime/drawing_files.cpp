#include <string>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "internal.h"

namespace fs = std::filesystem;

namespace vantor::host::detail {

void currentDatabaseChanged(AcDbDatabase* database) {
  acdbHostApplicationServices()->setWorkingDatabase(database);
}

}  // namespace vantor::host::detail

namespace vantor::host {

namespace {
void deleteDatabase(AcDbDatabase* db) { delete db; }
}  // namespace

AcApDocument* newDrawing() { return addDocument(new AcDbDatabase(true, false), {}, deleteDatabase); }

AcApDocument* openDrawing(const fs::path& file, std::wstring* error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    if (error) *error = L"cannot read drawing " + file.wstring();
    return nullptr;
  }
  auto* db = new AcDbDatabase(false, false);
  if (db->dxfIn(file.wstring().c_str()) != Acad::eOk) {
    if (error) *error = L"cannot read drawing " + file.wstring() + L": " + (db->lastDxfError() ? db->lastDxfError() : L"");
    delete db;
    return nullptr;
  }
  return addDocument(db, fs::absolute(file, ec), deleteDatabase);
}

bool saveDrawing(AcApDocument* doc, const fs::path& file, std::wstring* error) {
  if (!doc || !doc->database()) {
    if (error) *error = L"no drawing is open";
    return false;
  }
  const fs::path target = file.empty() ? fs::path(doc->fileName()) : file;
  if (target.empty()) {
    if (error) *error = L"the drawing has no file name";
    return false;
  }
  const Acad::ErrorStatus es = doc->database()->dxfOut(target.wstring().c_str());
  if (es != Acad::eOk) {
    if (error) *error = L"cannot write drawing " + target.wstring() + L" (" + acadErrorStatusText(es) + L")";
    return false;
  }
  std::error_code ec;
  setDocumentFileName(doc, fs::absolute(target, ec));
  return true;
}

}  // namespace vantor::host

resbuf* acedArxLoaded() {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const auto& name : vantor::host::loadedModules()) {
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = acutNewString(name.c_str());
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

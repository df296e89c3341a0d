#include <filesystem>
#include <string>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "internal.h"
#include "../dxf/dxf_io.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace vantor::host::detail {

void currentDatabaseChanged(AcDbDatabase* database) {
  acdbHostApplicationServices()->setWorkingDatabase(database);
}

}  // namespace vantor::host::detail

namespace vantor::host {

namespace {
void deleteDatabase(AcDbDatabase* db) { delete db; }

// Reading or writing a drawing of a few MB takes long enough to show the meter.
constexpr std::uintmax_t kLargeDrawingBytes = 4u << 20;
constexpr Adesk::Int32 kLargeDrawingObjects = 20000;

struct ProgressMeter {
  ProgressMeter(bool shown, const wchar_t* label) : shown(shown) {
    if (!shown) return;
    acedSetStatusBarProgressMeter(label, 0, 1);
    acedSetStatusBarProgressMeterPos(0);
  }
  ~ProgressMeter() {
    if (!shown) return;
    acedSetStatusBarProgressMeterPos(1);
    acedRestoreStatusBar();
  }
  bool shown;
};
}  // namespace

AcApDocument* newDrawing() { return addDocument(new AcDbDatabase(true, false), {}, deleteDatabase); }

AcApDocument* openDrawing(const fs::path& file, std::wstring* error) {
  using vantor::win::PathToWide;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::is_regular_file(status)) {
    const std::wstring reason = fs::is_directory(status) ? L"it is a folder"
                                : ec                     ? vantor::win::Utf8ToWide(ec.message())
                                                         : L"not a file";
    if (error) *error = L"cannot read drawing " + PathToWide(file) + L": " + reason;
    return nullptr;
  }
  auto* db = new AcDbDatabase(false, false);
  const std::uintmax_t bytes = fs::file_size(file, ec);
  const bool read = [&] {
    ProgressMeter meter(!ec && bytes > kLargeDrawingBytes, L"Reading drawing");
    const vantor::dxf::KeepRefusedAsProxies asTheHostOpens;
    return db->dxfIn(PathToWide(file).c_str()) == Acad::eOk;
  }();
  if (!read) {
    if (error) *error = L"cannot read drawing " + PathToWide(file) + L": " + (db->lastDxfError() ? db->lastDxfError() : L"");
    delete db;
    return nullptr;
  }
  // What the reader left out or put right is told, so that nobody takes the saved
  // drawing for an unchanged copy.
  for (const std::wstring& note : db->dxfInNotes()) printToCommandLine(L"\n" + PathToWide(file) + L": " + note);
  return addDocument(db, fs::absolute(file, ec), deleteDatabase);
}

bool saveDrawing(AcApDocument* doc, const fs::path& file, std::wstring* error) {
  if (!doc || !doc->database()) {
    if (error) *error = L"no drawing is open";
    return false;
  }
  using vantor::win::PathToWide;
  const fs::path target = file.empty() ? vantor::win::WideToPath(doc->fileName()) : file;
  if (target.empty()) {
    if (error) *error = L"the drawing has no file name";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    if (error) *error = L"cannot write drawing " + PathToWide(target) + L": it is a folder";
    return false;
  }
  const Acad::ErrorStatus es = [&] {
    ProgressMeter meter(doc->database()->approxNumObjects() > kLargeDrawingObjects, L"Writing drawing");
    return doc->database()->dxfOut(PathToWide(target).c_str());
  }();
  if (es != Acad::eOk) {
    const std::wstring reason = doc->database()->lastDxfError() ? doc->database()->lastDxfError() : L"";
    if (error)
      *error = L"cannot write drawing " + PathToWide(target) + L" (" + acadErrorStatusText(es) + L")" +
               (reason.empty() ? L"" : L": " + reason);
    return false;
  }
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

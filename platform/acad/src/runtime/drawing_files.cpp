#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "acad/drawing_saves.h"
#include "acad/hostsession.h"
#include "internal.h"
#include "../dxf/dxf_io.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "win/replacing_file.h"
#include "win/stdio.h"

namespace fs = std::filesystem;

namespace vantor::host::detail {

void currentDatabaseChanged(AcDbDatabase* database) {
  acdbHostApplicationServices()->setWorkingDatabase(database);
}

FileStamp fileStampOf(const fs::path& path) {
  struct stat st {};
  FileStamp stamp;
  if (::stat(path.c_str(), &st) != 0) return stamp;
  stamp.known = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modifiedSeconds = st.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace vantor::host::detail

namespace vantor::host {

namespace {
void deleteDatabase(AcDbDatabase* db) { delete db; }

// Reading or writing a drawing of a few MB takes long enough to show the meter.
constexpr std::uintmax_t kLargeDrawingBytes = 4u << 20;
constexpr Adesk::Int32 kLargeDrawingObjects = 20000;

// The save under way: its file counts as saved once its identity on disk is
// no longer the one it had before (the new file was renamed into its place).
struct SaveUnderWay {
  std::atomic<bool> active{false};
  char path[4096];
  bool existed = false;
  dev_t device = 0;
  ino_t inode = 0;
} underWay;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free);

void beginSave(const std::string& path) {
  if (path.size() >= sizeof underWay.path) return;
  std::memcpy(underWay.path, path.c_str(), path.size() + 1);
  struct stat st {};
  underWay.existed = ::stat(underWay.path, &st) == 0;
  underWay.device = st.st_dev;
  underWay.inode = st.st_ino;
  underWay.active.store(true);
}

// Listed before the save stops being under way, so that a handler sees it either way.
void endSave(bool saved) {
  if (saved && underWay.active.load()) vantor::win::NoteFileReplaced(underWay.path);
  underWay.active.store(false);
}

// Both name the same file: the same path once links and dots are resolved.
bool samePath(const fs::path& a, const fs::path& b) {
  std::error_code ec, ec2;
  const fs::path ca = fs::weakly_canonical(a, ec), cb = fs::weakly_canonical(b, ec2);
  if (ec || ec2) return a.lexically_normal() == b.lexically_normal();
  return ca == cb;
}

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
  FILE* probe = vantor::win::OpenRegularFile(file.c_str());
  if (!probe) {
    const std::wstring reason = errno == EISDIR ? L"it is a folder" : vantor::win::OpenErrorText(errno);
    if (error) *error = L"cannot read drawing " + PathToWide(file) + L": " + reason;
    return nullptr;
  }
  std::fclose(probe);
  auto* db = new AcDbDatabase(false, false);
  // Taken before the reading: a file replaced while it is read counts as changed.
  const detail::FileStamp stamp = detail::fileStampOf(file);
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
  // drawing for an unchanged copy: as every note given once per line of a
  // file, the first 20, then how many more there were.
  constexpr size_t kShownNotes = 20;
  const std::vector<std::wstring>& notes = db->dxfInNotes();
  for (size_t i = 0; i < notes.size() && i < kShownNotes; ++i)
    printToCommandLine(L"\n" + PathToWide(file) + L": " + notes[i]);
  if (notes.size() > kShownNotes)
    printToCommandLine(L"\n" + std::to_wstring(notes.size() - kShownNotes) + L" more such notes are not shown.");
  AcApDocument* doc = addDocument(db, fs::absolute(file, ec), deleteDatabase);
  detail::setDocumentFileStamp(doc, stamp);
  return doc;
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
  const fs::path absolute = fs::absolute(target, ec);
  // The file the drawing came from, replaced or rewritten by another program
  // since: its work is not overwritten without a word.
  const detail::FileStamp known = detail::documentFileStamp(doc);
  if (known.known && samePath(absolute, vantor::win::WideToPath(doc->fileName()))) {
    detail::FileStamp now = detail::fileStampOf(target);
    now.fromSave = known.fromSave;
    if (now.known && now != known) {
      if (error)
        *error = L"cannot write drawing " + PathToWide(target) + L": the file changed on disk since it was " +
                 (known.fromSave ? L"saved" : L"opened");
      return false;
    }
  }
  // The loaded applications hear of the save before the drawing is written,
  // with its document current, as the host tells them.
  detail::forEachDocumentAsCurrent([&](AcApDocument* each) {
    if (each == doc) detail::broadcast(AcRx::kSaveMsg);
  });
  beginSave(absolute.string());
  const Acad::ErrorStatus es = [&] {
    ProgressMeter meter(doc->database()->approxNumObjects() > kLargeDrawingObjects, L"Writing drawing");
    return doc->database()->dxfOut(PathToWide(target).c_str());
  }();
  endSave(es == Acad::eOk);
  if (es != Acad::eOk) {
    const std::wstring reason = doc->database()->lastDxfError() ? doc->database()->lastDxfError() : L"";
    if (error)
      *error = L"cannot write drawing " + PathToWide(target) + L" (" + acadErrorStatusText(es) + L")" +
               (reason.empty() ? L"" : L": " + reason);
    return false;
  }
  setDocumentFileName(doc, absolute);
  detail::FileStamp written = detail::fileStampOf(target);
  written.fromSave = true;
  detail::setDocumentFileStamp(doc, written);
  return true;
}

const char* drawingSaveInPlace() noexcept {
  if (!underWay.active.load() || vantor::win::FileReplacedAlready(underWay.path)) return nullptr;
  struct stat st {};
  const bool there = ::stat(underWay.path, &st) == 0;
  if (there && (!underWay.existed || st.st_dev != underWay.device || st.st_ino != underWay.inode))
    return underWay.path;
  return nullptr;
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

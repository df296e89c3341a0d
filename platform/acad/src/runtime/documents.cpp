/*
 * Holds the open documents and decides which one is current. addDocument and closeDocument take a
 * document through its life: they broadcast to the modules while it is current, and keep the
 * database watch and the current database in step. AcApDocument pointers from callers go through
 * DocManager::find, so one that is not in the list is refused or ignored. Locks are kept as a
 * stack in each document, replaced resource handles in one stack for the host.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "acad/acdocman.h"
#include "acad/hostsession.h"
#include "internal.h"
#include "win/paths.h"
#include "win/ui/resources.h"

namespace fs = std::filesystem;

namespace vantor::host::detail {

namespace {

class Document final : public AcApDocument {
 public:
  std::shared_ptr<AcDbDatabase> db;
  fs::path file;
  std::wstring fileText, title;
  // The last entry is the mode in force: after locking with A and then B, one unlockDocument
  // brings back A.
  std::vector<AcAp::DocLockMode> locks;
  FileStamp stamp;

  void setFile(const fs::path& f) {
    // Compared before the path is replaced: a stamp belongs to one file, so a new path drops it,
    // while setting the same path again keeps it.
    if (f != file) stamp = {};
    file = f;
    fileText = vantor::win::PathToWide(f);
    title = f.empty() ? L"Drawing1.dwg" : vantor::win::PathToWide(f.filename());
  }
  AcDbDatabase* database() const override { return db.get(); }
  const ACHAR* fileName() const override { return fileText.c_str(); }
  const ACHAR* docTitle() const override { return title.c_str(); }
  AcAp::DocLockMode lockMode(bool) const override { return locks.empty() ? AcAp::kNotLocked : locks.back(); }
  AcAp::DocLockMode myLockMode() const override { return lockMode(true); }
  bool isReadOnly() const override { return false; }
};

class DocManager final : public AcApDocManager {
 public:
  std::vector<std::unique_ptr<Document>> docs;
  Document* current = nullptr;
  std::vector<HINSTANCE__*> resources;  // what each push replaced
  bool documentContext = false;

  AcApDocument* curDocument() const override { return current; }
  AcApDocument* mdiActiveDocument() const override { return current; }
  int documentCount() const override { return static_cast<int>(docs.size()); }

  // Compares addresses and never follows doc, so null or an unknown pointer just gives nullptr.
  Document* find(AcApDocument* doc) const {
    for (const auto& d : docs)
      if (d.get() == doc) return d.get();
    return nullptr;
  }

  void makeCurrent(Document* d) {
    if (current == d) return;
    // Set before the notification, so that code reached from it already sees the new current
    // document.
    current = d;
    currentDatabaseChanged(d ? d->db.get() : nullptr);
  }

  Acad::ErrorStatus setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode, bool) override {
    Document* d = find(doc);
    if (!d) return Acad::eInvalidInput;
    makeCurrent(d);
    // A mode other than kNone also pushes a lock, which takes an unlockDocument of its own to
    // remove.
    if (mode != AcAp::kNone) d->locks.push_back(mode);
    return Acad::eOk;
  }

  Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode, const ACHAR*, const ACHAR*,
                                 bool) override {
    Document* d = find(doc);
    if (!d) return Acad::eInvalidInput;
    d->locks.push_back(mode);
    return Acad::eOk;
  }

  Acad::ErrorStatus unlockDocument(AcApDocument* doc) override {
    Document* d = find(doc);
    if (!d) return Acad::eInvalidInput;
    if (d->locks.empty()) return Acad::eNotApplicable;
    d->locks.pop_back();
    return Acad::eOk;
  }

  bool isApplicationContext() const override { return !documentContext; }

  // The framework's resource module is the one dialogs and strings load from.
  void pushResourceHandle(HINSTANCE__* h) override {
    resources.push_back(AfxGetResourceHandle());
    AfxSetResourceHandle(h);
  }
  void popResourceHandle() override {
    if (resources.empty()) return;
    AfxSetResourceHandle(resources.back());
    resources.pop_back();
  }
};

DocManager& manager() {
  static DocManager m;
  return m;
}

}  // namespace

fs::path currentDrawingFolder() {
  const Document* d = manager().current;
  return d && !d->file.empty() ? d->file.parent_path() : fs::path();
}

std::vector<AcApDocument*> openDocuments() {
  std::vector<AcApDocument*> out;
  for (const auto& d : manager().docs) out.push_back(d.get());
  return out;
}

void forEachDocumentAsCurrent(const std::function<void(AcApDocument*)>& fn) {
  auto& m = manager();
  Document* previous = m.current;
  for (AcApDocument* doc : openDocuments()) {
    m.makeCurrent(m.find(doc));
    fn(doc);
  }
  // Looked up again, because fn may have closed the document that was current; then none is made
  // current.
  m.makeCurrent(m.find(previous));
}

void setCommandContext(bool documentContext) { manager().documentContext = documentContext; }

void setDocumentFileStamp(AcApDocument* doc, const FileStamp& stamp) {
  if (auto* d = manager().find(doc)) d->stamp = stamp;
}

FileStamp documentFileStamp(AcApDocument* doc) {
  const auto* d = manager().find(doc);
  return d ? d->stamp : FileStamp{};
}

}  // namespace vantor::host::detail

namespace vantor::host {

AcApDocument* addDocument(AcDbDatabase* database, fs::path fileName, std::function<void(AcDbDatabase*)> deleter) {
  auto& m = detail::manager();
  auto doc = std::make_unique<detail::Document>();
  doc->db = std::shared_ptr<AcDbDatabase>(database, std::move(deleter));
  doc->setFile(fileName);
  detail::Document* d = doc.get();
  m.docs.push_back(std::move(doc));
  detail::watchDatabase(database);
  m.makeCurrent(d);
  // Sent once the new document is current, as modules built on AcRxArxApp define their LISP
  // functions on this message.
  detail::broadcast(AcRx::kLoadDwgMsg);
  return d;
}

void closeDocument(AcApDocument* doc) {
  auto& m = detail::manager();
  detail::Document* d = m.find(doc);
  if (!d) return;
  // The unload message must find the closing document current, even when it was in the background.
  m.makeCurrent(d);
  detail::broadcast(AcRx::kUnloadDwgMsg);
  m.current = nullptr;  // the database goes with the document
  detail::currentDatabaseChanged(nullptr);
  // Needs the database pointer, so it comes before the erase that destroys the document.
  detail::forgetDatabase(d->db.get());
  std::erase_if(m.docs, [&](const auto& p) { return p.get() == d; });
  // The most recently added document left becomes current, whichever was current before the call.
  m.makeCurrent(m.docs.empty() ? nullptr : m.docs.back().get());
}

void closeAllDocuments() {
  auto& m = detail::manager();
  while (!m.docs.empty()) closeDocument(m.docs.back().get());
}

void setDocumentFileName(AcApDocument* doc, const fs::path& fileName) {
  if (auto* d = detail::manager().find(doc)) d->setFile(fileName);
}

HINSTANCE__* currentResourceHandle() { return AfxGetResourceHandle(); }

}  // namespace vantor::host

AcApDocManager* acDocManagerPtr() { return &vantor::host::detail::manager(); }

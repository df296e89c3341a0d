#pragma once
// Documents of the host: each open drawing with its database, the document
// manager with locks and the resource-module stack.
//
// Headless there is one thread and no competing editor, so a lock is always
// granted; locks nest and are counted, and each unlock ends the latest one.
// A command of document context (not ACRX_CMD_SESSION) runs with the
// current document locked for write by the host itself, as the real host
// does, and the plug-in's own locks nest inside.

#include "acad/actrans.h"
#include "acad/adesk.h"
#include "acad/errorstatus.h"

class AcDbDatabase;
struct HINSTANCE__;

namespace AcAp {
enum DocLockMode {
  kNone = 0x00,
  kAutoWrite = 0x01,
  kNotLocked = 0x02,
  kWrite = 0x04,
  kProtectedAutoWrite = 0x14,
  kRead = 0x20,
  kXWrite = 0x40
};
}  // namespace AcAp

class AcApDocument {
 public:
  virtual ~AcApDocument() = default;
  virtual AcDbDatabase* database() const = 0;
  // Full path of the drawing file; empty for a new, unsaved drawing.
  virtual const ACHAR* fileName() const = 0;
  virtual const ACHAR* docTitle() const = 0;
  // The mode of the latest lock still held (kNotLocked when none).
  virtual AcAp::DocLockMode lockMode(bool includeMyLocks = false) const = 0;
  virtual AcAp::DocLockMode myLockMode() const = 0;
  virtual bool isReadOnly() const = 0;
  virtual AcTransactionManager* transactionManager() const { return acTransactionManagerPtr(); }
};

class AcApDocManager {
 public:
  virtual ~AcApDocManager() = default;
  // Null when no document is open.
  virtual AcApDocument* curDocument() const = 0;
  virtual AcApDocument* mdiActiveDocument() const = 0;
  virtual int documentCount() const = 0;
  virtual Acad::ErrorStatus setCurDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kNone,
                                           bool activate = false) = 0;
  // eInvalidInput for a null or unknown document.
  virtual Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                         const ACHAR* globalCmdName = nullptr,
                                         const ACHAR* localCmdName = nullptr, bool prompt = true) = 0;
  // eNotApplicable when the document holds no lock.
  virtual Acad::ErrorStatus unlockDocument(AcApDocument* doc) = 0;
  // True while no command of document context runs (a session command,
  // a module message, or nothing at all).
  virtual bool isApplicationContext() const = 0;
  // The current resource module for dialogs, templates and strings.
  virtual void pushResourceHandle(HINSTANCE__* hNewResourceHandle) = 0;
  virtual void popResourceHandle() = 0;
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

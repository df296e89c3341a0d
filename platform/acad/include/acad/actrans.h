#pragma once
// The transaction manager of a document, as far as plug-ins use it: graphics of
// changed entities are queued and drawn on a flush. Headless, both are recorded
// (vantor::host::displayEvents).
#include "acad/errorstatus.h"

class AcTransactionManager {
 public:
  virtual ~AcTransactionManager() = default;
  virtual Acad::ErrorStatus queueForGraphicsFlush();
  virtual Acad::ErrorStatus flushGraphics();
  // While disabled, flushGraphics draws (records) nothing.
  virtual Acad::ErrorStatus enableGraphicsFlush(bool doEnable);

 private:
  bool m_enabled = true;
};

// The current document's transaction manager.
AcTransactionManager* acTransactionManagerPtr();
#define actrTransactionManager acTransactionManagerPtr()

#pragma once
// A persistent reactor that counts the change notifications of what it watches.
#include "acad/dbdict.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"

class ChangeCounter : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(ChangeCounter);
  static int& count() {
    static int n = 0;
    return n;
  }
  void modified(const AcDbObject*) override { ++count(); }
};

// Attaches a new counter (kept in the named-objects dictionary) to the object
// and starts counting from 0.
void watch(AcDbObjectId watched);

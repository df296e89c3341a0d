#pragma once
// One stored group-code value (xrecords, extended data): the owned form of a resbuf item.
#include <string>
#include <vector>

#include "acad/dbfiler.h"
#include "acad/dbid.h"
#include "acad/resbuf.h"

struct AcDbTypedValue {
  short code = 0;
  AcDb::DwgDataType type = AcDb::kDwgNull;
  double pt[3] = {0, 0, 0};     // reals and points
  Adesk::Int64 integer = 0;     // integers; handles of ids
  std::wstring text;            // text and 1005 handles
  std::string bytes;            // binary chunks

  // From one resbuf item (the item's type must agree with its code).
  static Acad::ErrorStatus fromResbuf(const resbuf& rb, AcDbTypedValue& out);
  // A new resbuf item; ids resolve against db.
  resbuf* toResbuf(AcDbDatabase* db) const;
  void dxfOut(AcDbDxfFiler* filer) const;
  void dwgOut(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgIn(AcDbDwgFiler* filer);
  // Whether its reals and points are finite: an object keeps no other.
  bool finiteNumbers() const;
};

// A chain as owned values; stops at the first bad item (returned status).
Acad::ErrorStatus acdbTypedValuesFromChain(const resbuf* chain, std::vector<AcDbTypedValue>& out);
resbuf* acdbChainFromTypedValues(const std::vector<AcDbTypedValue>& values, AcDbDatabase* db);

#pragma once
// AcDbXrecord: a chain of typed values stored in a dictionary.
#include <vector>

#include "acad/dbobject.h"
#include "acad/typedvalue.h"

class AcDbXrecord : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbXrecord);

 public:
  // A new copy of the chain (null when empty); the caller frees it with acutRelRb.
  Acad::ErrorStatus rbChain(resbuf** chain, AcDbDatabase* auxDb = nullptr) const;
  // Replaces the data (needs write access). Group codes 1-369 except 5 and 105,
  // and 999-1071; ids (330-369) must lie in this database.
  Acad::ErrorStatus setFromRbChain(const resbuf& chain, AcDbDatabase* auxDb = nullptr);
  bool isXlateReferences() const { return true; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::vector<AcDbTypedValue> m_items;
};

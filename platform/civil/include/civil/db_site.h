// A site of the drawing: a database object in the sites dictionary (key: its
// name) of the named-objects dictionary. Alignments refer to their site by id.
#pragma once

#include "acad/dbobject.h"

#include <string>

class AeccDbSite : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AeccDbSite);

 public:
  AeccDbSite() = default;

  const std::wstring& name() const { return m_name; }
  // The dictionary key follows (vantor::civil::renameSite keeps both in step).
  Acad::ErrorStatus setName(const std::wstring& name);
  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const std::wstring& description);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_name;
  std::wstring m_description;
};

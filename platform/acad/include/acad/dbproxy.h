#pragma once
// Objects and entities of classes this session does not know (a plug-in not
// loaded): kept with their filed data and written back unchanged.
#include <string>
#include <utility>
#include <vector>

#include "acad/dbentity.h"

class AcDbProxyObject : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbProxyObject);

 public:
  // The DXF name the object was filed under.
  const ACHAR* originalDxfName() const { return m_dxfName.c_str(); }
  void setOriginalDxfName(const ACHAR* name) { m_dxfName = name; }
  // The items after the common object data, as filed.
  std::vector<std::pair<int, std::wstring>> rawItems;
  // Set once a registered class of its name could not take its data (said once).
  bool refusalReported = false;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_dxfName = L"ACAD_PROXY_OBJECT";
};

class AcDbProxyEntity : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AcDbProxyEntity);

 public:
  const ACHAR* originalDxfName() const { return m_dxfName.c_str(); }
  void setOriginalDxfName(const ACHAR* name) { m_dxfName = name; }
  std::vector<std::pair<int, std::wstring>> rawItems;
  // Set once a registered class of its name could not take its data (said once).
  bool refusalReported = false;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // Moves (translations only) the points of the kinds whose groups the format
  // defines; other kinds and other transformations answer eNotApplicable.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

 private:
  std::wstring m_dxfName = L"ACAD_PROXY_ENTITY";
};

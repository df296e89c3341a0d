// A point group of the drawing: a database object in the point-groups
// dictionary of the named-objects dictionary. Its members are the drawing's
// points whose numbers its included-numbers text names.
#pragma once

#include "acad/dbobject.h"

#include <string>

class AeccDbPointGroup : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AeccDbPointGroup);

 public:
  AeccDbPointGroup() = default;

  // Unique in the drawing (exact compare): vantor::civil::renamePointGroup.
  const std::wstring& name() const { return m_name; }
  Acad::ErrorStatus setName(const std::wstring& name);
  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const std::wstring& description);
  // As it was given ("1, 2, 5-9"); eInvalidInput for text that does not parse.
  const std::wstring& includeNumbers() const { return m_includeNumbers; }
  Acad::ErrorStatus setIncludeNumbers(const std::wstring& text);

  bool pointStyleOverridden() const { return m_pointStyleOverride; }
  Acad::ErrorStatus setPointStyleOverridden(bool on);
  bool labelStyleOverridden() const { return m_labelStyleOverride; }
  Acad::ErrorStatus setLabelStyleOverridden(bool on);
  const std::wstring& pointStyleName() const { return m_pointStyle; }
  Acad::ErrorStatus setPointStyleName(const std::wstring& style);
  const std::wstring& labelStyleName() const { return m_labelStyle; }
  Acad::ErrorStatus setLabelStyleName(const std::wstring& style);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_name;
  std::wstring m_description;
  std::wstring m_includeNumbers;
  bool m_pointStyleOverride = false;
  bool m_labelStyleOverride = false;
  std::wstring m_pointStyle;
  std::wstring m_labelStyle;
};

// What the pipe networks of a drawing draw on: the pipe settings (parts lists
// with the catalog families and sizes the drawing uses, the drawing scale),
// kept in the named-objects dictionary, and the styles and label styles of
// pipes and structures, each kind in a dictionary of its own.
#pragma once

#include "civil/pipe_catalog.h"

#include "acad/dbobject.h"

#include <string>
#include <vector>

struct PipePartsList {
  std::wstring name;
  std::vector<vantor::civil::PartFamily> families;
};

class AeccDbPipeSettings : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AeccDbPipeSettings);

 public:
  AeccDbPipeSettings() = default;

  const std::vector<PipePartsList>& partsLists() const { return m_lists; }
  Acad::ErrorStatus addPartsList(PipePartsList list);
  // The factor of label text heights and marker sizes (1:1000 draws at 1000).
  double drawingScale() const { return m_scale; }
  Acad::ErrorStatus setDrawingScale(double scale);

  // The family of that part id in the first parts list holding it.
  const vantor::civil::PartFamily* family(const std::wstring& id) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  template <class Filer>
  void fileFields(Filer& f);

 private:
  std::vector<PipePartsList> m_lists;
  double m_scale = 1000.0;
};

class AeccDbPartStyle : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AeccDbPartStyle);

 public:
  AeccDbPartStyle() = default;
  const std::wstring& name() const { return m_name; }
  Acad::ErrorStatus setName(const std::wstring& name);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_name;
};

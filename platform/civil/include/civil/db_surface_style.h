// A surface style of the drawing: an object in the dictionary
// AECC_SURFACE_STYLES of the named-objects dictionary, keyed by its name. It
// holds how the style shows a surface's triangles.
#pragma once

#include "acad/dbobject.h"

#include <string>

// Display of one view direction (plan or model).
struct AeccDisplaySetting {
  bool visible = true;
  std::wstring layer = L"0";
};

// Triangle display: mode 2 flattens to an elevation, 4 exaggerates by a
// factor, any other (1) shows the surface's own elevations.
struct AeccTriangleDisplay {
  int mode = 1;
  double flattenElevation = 0.0;
  double exaggerationFactor = 1.0;
  AeccDisplaySetting plan;
  AeccDisplaySetting model;
};

class AeccDbSurfaceStyle : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AeccDbSurfaceStyle);

 public:
  AeccDbSurfaceStyle() = default;

  const std::wstring& name() const { return m_name; }
  Acad::ErrorStatus setName(const std::wstring& name);
  const AeccTriangleDisplay& triangleDisplay() const { return m_triangles; }
  Acad::ErrorStatus setTriangleDisplay(const AeccTriangleDisplay& display);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_name;
  AeccTriangleDisplay m_triangles;
};

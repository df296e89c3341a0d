// TIN surfaces and TIN volume surfaces of the drawing: entities of model
// space. A TIN surface keeps its definition (points, given faces, breaklines,
// boundaries) and builds its triangles from it; a volume surface keeps the
// difference of its two surfaces as computed when it was made.
#pragma once

#include "acad/dbentity.h"
#include "civil/tin_surface.h"
#include "civil/volume_surface.h"

#include <string>
#include <vector>

// Surface type codes of the automation layer.
enum AeccSurfaceType {
  aeccGridSurface = 1,
  aeccTinSurface = 2,
  aeccGridVolumeSurface = 3,
  aeccTinVolumeSurface = 4,
};

// One standard breakline definition: the entities it was made from.
struct AeccBreaklineDefinition {
  int type = 1; // 1: standard
  std::wstring description;
  double midOrdinate = 0.0;
  std::vector<AcDbObjectId> entities;
};

// One range of the surface's elevation analysis: minimum < z <= maximum.
struct AeccElevationRange {
  double minimum = 0.0;
  double maximum = 0.0;
  int color = 256; // colour index
};

struct AeccPointFile {
  std::wstring path;
  std::wstring format;
};

class AeccDbSurfaceTin : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AeccDbSurfaceTin);

 public:
  AeccDbSurfaceTin();
  ~AeccDbSurfaceTin() override;

  virtual AeccSurfaceType surfaceType() const { return aeccTinSurface; }

  // Setters need the entity open for write (or not in a database).
  const std::wstring& name() const { return m_name; }
  void list() const override;  // LIST: name and key figures
  Acad::ErrorStatus setName(const std::wstring& name);
  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const std::wstring& description);
  const std::wstring& styleName() const { return m_style; }
  Acad::ErrorStatus setStyleName(const std::wstring& style);

  // Switches of the definition, by their position (1-based) among the
  // host's yes/no definition properties.
  bool definitionOption(int position) const;
  Acad::ErrorStatus setDefinitionOption(int position, bool value);

  const vantor::civil::TinSurface& surface() const { return m_surface; }
  Acad::ErrorStatus setSurface(vantor::civil::TinSurface surface);
  const std::vector<AeccPointFile>& pointFiles() const { return m_pointFiles; }
  const std::vector<AeccBreaklineDefinition>& breaklineDefinitions() const { return m_breaklineDefinitions; }
  // Point groups whose points the definition took, in order.
  const std::vector<AcDbObjectId>& pointGroups() const { return m_pointGroups; }
  Acad::ErrorStatus addPointGroup(AcDbObjectId group, const std::vector<vantor::civil::Point3>& points);
  const std::vector<AeccElevationRange>& elevationRanges() const { return m_ranges; }
  Acad::ErrorStatus setElevationRanges(std::vector<AeccElevationRange> ranges);

  // Definition operations (write access needed).
  Acad::ErrorStatus addPoints(const AeccPointFile& file, const std::vector<vantor::civil::Point3>& points);
  Acad::ErrorStatus addBreaklines(AeccBreaklineDefinition definition,
                                  std::vector<vantor::civil::Polyline> lines);
  Acad::ErrorStatus addBoundary(vantor::civil::SurfaceBoundary boundary);
  Acad::ErrorStatus setDefinition(vantor::civil::TinSurface surface);

  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::wstring m_name;
  std::wstring m_description;
  std::wstring m_style;
  Adesk::UInt32 m_options = 0;
  vantor::civil::TinSurface m_surface;
  std::vector<AeccPointFile> m_pointFiles;
  std::vector<AeccBreaklineDefinition> m_breaklineDefinitions;
  std::vector<AeccElevationRange> m_ranges;
  std::vector<AcDbObjectId> m_pointGroups;
};

class AeccDbSurfaceTinVolume : public AeccDbSurfaceTin {
  ACRX_DECLARE_MEMBERS(AeccDbSurfaceTinVolume);

 public:
  AeccSurfaceType surfaceType() const override { return aeccTinVolumeSurface; }

  AcDbObjectId baseSurfaceId() const { return m_base; }
  AcDbObjectId comparisonSurfaceId() const { return m_comparison; }
  const vantor::civil::VolumeStatistics& volumes() const { return m_volumes; }
  // Computes the difference of the two surfaces (ids kept for reference).
  Acad::ErrorStatus compute(AcDbObjectId baseId, const vantor::civil::TinSurface& base, AcDbObjectId comparisonId,
                            const vantor::civil::TinSurface& comparison);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcDbObjectId m_base;
  AcDbObjectId m_comparison;
  vantor::civil::VolumeStatistics m_volumes;
};

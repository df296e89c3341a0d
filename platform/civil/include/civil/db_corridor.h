// Corridors of the drawing: entities of model space holding their assemblies
// (coded cross-section templates) and baselines along alignments and their
// profiles, with regions and their section stations. Applied assemblies exist
// only at the section stations of the last rebuild.
#pragma once

#include "civil/corridor_model.h"

#include "acad/dbentity.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CorridorBaseline {
    AcDbObjectId alignment;
    AcDbObjectId profile; // null: elevations are relative to 0
    std::vector<vantor::civil::CorridorRegion> regions;
};

// An assembly applied at one section station; shared with the corridor, so
// reading a station copies nothing.
struct CorridorAppliedAssembly {
    double station = 0.0;
    std::shared_ptr<const vantor::civil::CorridorAssembly> assembly;
};

class AeccDbCorridor : public AcDbEntity {
  ACRX_DECLARE_MEMBERS(AeccDbCorridor);

 public:
  AeccDbCorridor() = default;

  const std::wstring& name() const { return m_name; }
  Acad::ErrorStatus setName(const std::wstring& name);
  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const std::wstring& description);

  // Replaces the definition and rebuilds. eInvalidInput for an index that
  // points at nothing, a shape that is no closed chain, or a region that does
  // not run forward with a positive frequency.
  Acad::ErrorStatus setDefinition(std::vector<vantor::civil::CorridorAssembly> assemblies,
                                  std::vector<CorridorBaseline> baselines);
  const std::vector<std::shared_ptr<const vantor::civil::CorridorAssembly>>& assemblies() const { return m_assemblies; }
  const std::vector<CorridorBaseline>& baselines() const { return m_baselines; }

  // A station joins the region (region < 0: the first region holding it) at
  // the next rebuild. eInvalidInput for a station outside the region(s) or
  // not finite, eInvalidIndex for a baseline or region that is not there.
  Acad::ErrorStatus addStation(std::size_t baseline, long region, double station);
  // Section stations of every region from its frequency and added stations.
  Acad::ErrorStatus rebuild();

  // The assembly applied at a section station of the baseline (within the
  // station tolerance), none elsewhere.
  std::optional<CorridorAppliedAssembly> appliedAt(std::size_t baseline, double station) const;
  // The region's assembly at its section station of that index; none for an
  // index, region or baseline that is not there.
  std::optional<CorridorAppliedAssembly> appliedInRegion(std::size_t baseline, std::size_t region,
                                                         std::size_t station) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

  template <class Filer>
  void fileFields(Filer& f);

 private:
  std::wstring m_name;
  std::wstring m_description;
  std::vector<std::shared_ptr<const vantor::civil::CorridorAssembly>> m_assemblies;
  std::vector<CorridorBaseline> m_baselines;
};

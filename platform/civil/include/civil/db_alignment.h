// An alignment of the drawing: a curve entity of model space whose geometry
// is derived from its alignment entities. Curve parameters and distances run
// along the alignment from 0 (distance = station - starting station).
#pragma once

#include "acad/dbcurve.h"
#include "civil/alignment_entities.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One design speed: from a station on (km/h).
struct AeccDesignSpeed {
  double station = 0.0;
  double value = 0.0;
};

// Cross slopes of the two sides of the road from a station on (per cent,
// negative falling away from the alignment).
struct AeccSuperElevation {
  double station = 0.0;
  double firstSlope = 0.0;   // left side
  double secondSlope = 0.0;  // right side
};

class AeccDbAlignment : public AcDbCurve {
  ACRX_DECLARE_MEMBERS(AeccDbAlignment);

 public:
  AeccDbAlignment();
  ~AeccDbAlignment() override;

  // Setters need the entity open for write (or not in a database).
  const std::wstring& name() const { return m_name; }
  void list() const override;  // LIST: name and key figures
  Acad::ErrorStatus setName(const std::wstring& name);
  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const std::wstring& description);
  const std::wstring& styleName() const { return m_style; }
  Acad::ErrorStatus setStyleName(const std::wstring& style);
  const std::wstring& labelSetName() const { return m_labelSet; }
  Acad::ErrorStatus setLabelSetName(const std::wstring& labelSet);
  // Null: the alignment belongs to no site.
  AcDbObjectId siteId() const { return m_site; }
  Acad::ErrorStatus setSiteId(AcDbObjectId site);

  double startingStation() const { return m_startingStation; }
  Acad::ErrorStatus setStartingStation(double station);
  double endingStation() const { return geometry().endingStation(); }

  const vantor::civil::AlignmentEntities& entities() const { return m_entities; }
  // Changes the entities through f (an adder or a removal) on a copy and
  // answers what f answers; only a true answer (an id, success) is taken, so a
  // refusal leaves the alignment unchanged and notifies nobody. Needs write
  // access like any setter.
  template <class F>
  auto editEntities(F&& f) -> decltype(f(std::declval<vantor::civil::AlignmentEntities&>())) {
    vantor::civil::AlignmentEntities copy = m_entities;
    auto result = f(copy);
    if (result && writeAllowed()) setEntities(std::move(copy));
    return result;
  }
  Acad::ErrorStatus setEntities(vantor::civil::AlignmentEntities entities);
  // Adds an entity in place through adder (a call of one adder of
  // AlignmentEntities): tried first, so a refusal leaves the alignment
  // unchanged and notifies nobody. The new entity's id; 0 when refused or
  // without write access.
  int addEntity(const std::function<int(vantor::civil::AlignmentEntities&)>& adder);

  const std::vector<AeccDesignSpeed>& designSpeeds() const { return m_designSpeeds; }
  Acad::ErrorStatus setDesignSpeeds(std::vector<AeccDesignSpeed> speeds);

  // In order of increasing station.
  const std::vector<AeccSuperElevation>& superElevations() const { return m_superElevations; }
  Acad::ErrorStatus setSuperElevations(std::vector<AeccSuperElevation> stations);

  // The horizontal geometry in station order (kept until the entities change).
  const vantor::civil::AlignmentGeometry& geometry() const;

  // Curve services.
  Adesk::Boolean isClosed() const override { return false; }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const override;
  Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(const AcGePoint3d& point, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPoint, AcGePoint3d& pointOnCurve,
                                      Adesk::Boolean extend = Adesk::kFalse) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Moves and turns the alignment in plan (MOVE, ROTATE); a transform that would
  // scale, mirror or tilt it is refused with eNotApplicable.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Appended or read: from then on its erasure takes its profiles and
  // sample-line groups along.
  void completeDefaults(AcDbDatabase* db) override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // Param of a point on (or near) the alignment; false when it lies beyond an end.
  bool paramOf(const AcGePoint3d& point, double& param) const;

  std::wstring m_name;
  std::wstring m_description;
  std::wstring m_style;
  std::wstring m_labelSet;
  AcDbObjectId m_site;
  double m_startingStation = 0.0;
  vantor::civil::AlignmentEntities m_entities;
  std::vector<AeccDesignSpeed> m_designSpeeds;
  std::vector<AeccSuperElevation> m_superElevations;
  mutable std::unique_ptr<vantor::civil::AlignmentGeometry> m_geometry;
};

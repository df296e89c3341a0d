// Feature lines: drawing entities that belong to a site.
#pragma once

#include "acad/dbentity.h"
#include "civil/feature_line_geometry.h"

#include <string>
#include <vector>

class AeccDbFeatureLine : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AeccDbFeatureLine);

public:
    AeccDbFeatureLine() = default;

    const std::wstring& name() const { return name_; }
    void list() const override;  // LIST: name and key figures
    Acad::ErrorStatus setName(const std::wstring& name);
    const std::wstring& style() const { return style_; }
    Acad::ErrorStatus setStyle(const std::wstring& style);
    AcDbObjectId siteId() const { return site_; }
    Acad::ErrorStatus setSiteId(AcDbObjectId site);

    const vantor::civil::FeatureLineGeometry& geometry() const { return geometry_; }
    // Write access to the points; the change is recorded.
    vantor::civil::FeatureLineGeometry* geometryForWrite();

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::wstring name_;
    std::wstring style_;
    AcDbObjectId site_;
    vantor::civil::FeatureLineGeometry geometry_;
};

namespace vantor::civil {

// The points of a feature line made from a user's polyline, in the world: a
// mirrored polyline (normal -Z) gives its world twin's points and bulges, z
// the height of its plane. A closed polyline's closing segment is not added.
std::vector<FeatureLinePoint> featureLinePointsOf(const AcDbEntity& polyline);

} // namespace vantor::civil

// Profiles and profile views: drawing entities that belong to an alignment.
#pragma once

#include "acad/dbentity.h"
#include "civil/profile_geometry.h"

#include <set>
#include <string>

// Host codes of a profile's type.
enum class AeccProfileType { Surface = 1, Layout = 2 };

// Keeps its alignment as an id and its PVIs by value in one ProfileGeometry. Callers read the
// geometry through a const reference and change it through addPvi or setGeometry, so edits pass
// through the entity instead of reaching the PVIs behind its back.
class AeccDbProfile : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AeccDbProfile);

public:
    AeccDbProfile() = default;

    const std::wstring& name() const { return name_; }
    void list() const override;  // LIST: name and key figures
    Acad::ErrorStatus setName(const std::wstring& name);
    const std::wstring& description() const { return description_; }
    Acad::ErrorStatus setDescription(const std::wstring& description);
    int type() const { return type_; }
    // Takes the plain host code, not the enum: 1 for Surface, 2 for Layout.
    Acad::ErrorStatus setType(int type);
    const std::wstring& style() const { return style_; }
    Acad::ErrorStatus setStyle(const std::wstring& style);
    AcDbObjectId alignmentId() const { return alignment_; }
    Acad::ErrorStatus setAlignmentId(AcDbObjectId alignment);

    const vantor::civil::ProfileGeometry& geometry() const { return geometry_; }
    // The index of the new PVI, or -1 when the profile refuses it (see ProfileGeometry).
    int addPvi(const vantor::civil::Pvi& pvi);
    // Replaces all PVIs at once. To remove one, copy geometry(), call removePvi on the copy and
    // hand it back here, as the class has no removal call of its own.
    Acad::ErrorStatus setGeometry(const vantor::civil::ProfileGeometry& geometry);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    // DWG data carries no field names, so this must write the fields in the order and with the
    // types that dwgInFields reads.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::wstring name_;
    std::wstring description_;
    int type_ = static_cast<int>(AeccProfileType::Layout);
    std::wstring style_;
    AcDbObjectId alignment_;
    vantor::civil::ProfileGeometry geometry_;
};

// A profile view shows profiles of its alignment; it lists every profile of
// the alignment and keeps which of them it draws.
class AeccDbProfileView : public AcDbEntity {
    ACRX_DECLARE_MEMBERS(AeccDbProfileView);

public:
    AeccDbProfileView() = default;

    const std::wstring& name() const { return name_; }
    Acad::ErrorStatus setName(const std::wstring& name);
    const std::wstring& description() const { return description_; }
    Acad::ErrorStatus setDescription(const std::wstring& description);
    const AcGePoint3d& location() const { return location_; }
    Acad::ErrorStatus setLocation(const AcGePoint3d& location);
    const std::wstring& style() const { return style_; }
    Acad::ErrorStatus setStyle(const std::wstring& style);
    const std::wstring& bandSet() const { return bandSet_; }
    Acad::ErrorStatus setBandSet(const std::wstring& bandSet);
    AcDbObjectId alignmentId() const { return alignment_; }
    Acad::ErrorStatus setAlignmentId(AcDbObjectId alignment);

    // Plain set membership: an id that was never switched on, a null one included, gives false,
    // and the profile's alignment is not looked at.
    bool draws(AcDbObjectId profile) const { return drawn_.count(profile) != 0; }
    Acad::ErrorStatus setDraws(AcDbObjectId profile, bool draw);

    // The view has a place in the drawing, location_, so it overrides this and getGeomExtents;
    // AeccDbProfile holds only stations and elevations and leaves both to its base.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::wstring name_;
    std::wstring description_;
    AcGePoint3d location_;
    std::wstring style_;
    std::wstring bandSet_;
    AcDbObjectId alignment_;
    // Holds the ids of drawn profiles only, each once; empty in a new view, which thus draws none.
    // Iteration follows id order, not the order of switching on.
    std::set<AcDbObjectId> drawn_;
};

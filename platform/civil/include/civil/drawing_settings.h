// The civil styles and drawing settings of a drawing: one database object of
// the named-objects dictionary, made on first use.
#pragma once

#include "acad/dbobject.h"

#include <array>
#include <string>
#include <vector>

namespace vantor::civil {

// The database's style collections, each a list of names in collection order.
// Surface styles are objects of their own (civil/db_surface_style.h); only
// their creation default is a setting here.
enum class StyleKind {
    AlignmentStyle,
    AlignmentLabelSet,
    FeatureLineStyle,
    ProfileStyle,
    ProfileViewStyle,
    ProfileViewBandSet,
    PointStyle,
    PointLabelStyle,
};
inline constexpr int kStyleKindCount = 8;

// Object layers and creation defaults of the drawing.
enum class DrawingSetting {
    AlignmentLayer,
    FeatureLineLayer,
    ProfileLayer,
    ProfileViewLayer,
    PointLayer,
    SurfaceLayer,
    AlignmentStyle,
    AlignmentLabelSet,
    ProfileStyle,
    ProfileViewStyle,
    ProfileViewBandSet,
    PointStyle,
    PointLabelStyle,
    SurfaceStyle,
};
inline constexpr int kDrawingSettingCount = 14;

inline constexpr const wchar_t* kStandardStyle = L"Standard";
// Key of the object in the named-objects dictionary.
inline constexpr const wchar_t* kDrawingSettingsKey = L"AECC_DRAWING_SETTINGS";

// The style chosen for a requested name: the entry of that name, else the one
// named "Standard", else the first; -1 for an empty collection.
int chooseStyle(const std::vector<std::wstring>& names, const std::wstring& requested);

} // namespace vantor::civil

class AeccDbDrawingSettings : public AcDbObject {
    ACRX_DECLARE_MEMBERS(AeccDbDrawingSettings);

public:
    using StyleKind = vantor::civil::StyleKind;
    using DrawingSetting = vantor::civil::DrawingSetting;

    // "Standard" in every collection and in every creation default; the object
    // layers are empty (callers fall back to their own layer names).
    AeccDbDrawingSettings();

    const std::vector<std::wstring>& styleNames(StyleKind kind) const;
    // eInvalidInput for an empty name, eDuplicateKey for a name in use.
    Acad::ErrorStatus addStyle(StyleKind kind, const std::wstring& name);
    // Position of the style of that name (exact compare), -1 when none.
    int styleIndex(StyleKind kind, const std::wstring& name) const;

    const std::wstring& setting(DrawingSetting key) const;
    Acad::ErrorStatus setSetting(DrawingSetting key, const std::wstring& value);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::array<std::vector<std::wstring>, vantor::civil::kStyleKindCount> styles_;
    std::array<std::wstring, vantor::civil::kDrawingSettingCount> settings_;
};

namespace vantor::civil {

// The settings object of a database, added to its named-objects dictionary
// when the drawing has none yet.
Acad::ErrorStatus drawingSettingsId(AcDbDatabase* database, AcDbObjectId& id);

// Read helpers: copies taken under a read open (empty when unavailable).
std::vector<std::wstring> styleNames(AcDbDatabase* database, StyleKind kind);
std::wstring drawingSetting(AcDbDatabase* database, DrawingSetting key);

} // namespace vantor::civil

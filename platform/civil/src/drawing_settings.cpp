/*
 * Keeps a drawing's style names by kind and its default layers and styles in one object in the
 * named objects dictionary. The free functions find that object, creating it on first use, open it
 * for reading, copy out the answer and close it again. Inside the object both arrays are indexed
 * by enum value. DWG filing stores them purely by position, while DXF filing writes a key before
 * each collection and setting, so a change of the enums affects the two formats differently.
 */
#include "civil/drawing_settings.h"

#include "db_change.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbopen.h"

ACRX_DXF_DEFINE_MEMBERS(AeccDbDrawingSettings, AcDbObject, 0, 0, 0, AECC_DRAWING_SETTINGS, AeccLand)

namespace vantor::civil {

namespace {

// Keys as filed; positions follow the enums. Drawings saved before surface
// styles became objects of their own carry a "SurfaceStyles" collection too;
// unknown keys are skipped on reading.
constexpr const wchar_t* kStyleKeys[kStyleKindCount] = {
    L"AlignmentStyles",   L"AlignmentLabelStyleSets", L"FeatureLineStyles",
    L"ProfileStyles",     L"ProfileViewStyles",       L"ProfileViewBandSetStyles",
    L"PointStyles",       L"PointLabelStyles"};
constexpr const wchar_t* kSettingKeys[kDrawingSettingCount] = {
    L"AlignmentLayer",   L"FeatureLineLayer",   L"ProfileLayer",      L"ProfileViewLayer",
    L"PointLayer",       L"SurfaceLayer",       L"AlignmentStyle",    L"AlignmentLabelSet",
    L"ProfileStyle",     L"ProfileViewStyle",   L"ProfileViewBandSet", L"PointStyle",
    L"PointLabelStyle",  L"SurfaceStyle"};
// Settings from this position on name styles and start as the standard style; the layer settings
// before it, positions 0 to 5, start empty.
constexpr int kFirstCreationDefault = static_cast<int>(DrawingSetting::AlignmentStyle);

// The array length is deduced, so the search follows the table when keys are added. Comparing
// through wstring_view compares characters, not pointers; -1 means the key is unknown.
template <size_t N>
int keyIndex(const wchar_t* const (&keys)[N], const wchar_t* key)
{
    for (size_t i = 0; i < N; ++i)
        if (std::wstring_view(keys[i]) == key)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Falls back in steps: the requested name, then the standard style, then the first entry, and -1
// only for an empty list. With names A and the standard style, asking for B gives 1; with A and C
// it gives 0.
int chooseStyle(const std::vector<std::wstring>& names, const std::wstring& requested)
{
    int standard = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == requested)
            return static_cast<int>(i);
        if (standard < 0 && names[i] == kStandardStyle)
            standard = static_cast<int>(i);
    }
    if (standard >= 0)
        return standard;
    return names.empty() ? -1 : 0;
}

// Even a plain query can add the settings object to the drawing, since a missing entry is created
// here. The dictionary is closed on every path once it has been opened.
Acad::ErrorStatus drawingSettingsId(AcDbDatabase* database, AcDbObjectId& id)
{
    if (!database)
        return Acad::eNoDatabase;
    AcDbDictionary* nod = nullptr;
    Acad::ErrorStatus es = database->getNamedObjectsDictionary(nod, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    if (nod->getAt(kDrawingSettingsKey, id) == Acad::eOk) {
        nod->close();
        return Acad::eOk;
    }
    // The dictionary was opened for reading, which is enough when the entry exists; setAt needs it
    // open for writing.
    if ((es = nod->upgradeOpen()) != Acad::eOk) {
        nod->close();
        return es;
    }
    auto* settings = new AeccDbDrawingSettings();
    es = nod->setAt(kDrawingSettingsKey, settings, id);
    // After a successful setAt the object belongs to the database and must be closed, not deleted.
    // After a failed one it still belongs to this function, so it is deleted here.
    if (es == Acad::eOk)
        settings->close();
    else
        delete settings;
    nod->close();
    return es;
}

// Returns an empty list when there is no database or the settings can't be opened, so callers
// can't tell failure from a kind without names.
std::vector<std::wstring> styleNames(AcDbDatabase* database, StyleKind kind)
{
    AcDbObjectId id;
    AeccDbDrawingSettings* settings = nullptr;
    if (drawingSettingsId(database, id) != Acad::eOk ||
        acdbOpenObject(settings, id, AcDb::kForRead) != Acad::eOk)
        return {};
    // Copied before close, because the member function returns a reference into the opened object.
    std::vector<std::wstring> names = settings->styleNames(kind);
    settings->close();
    return names;
}

// An empty result means either a failure or a setting that is empty, as the layer settings are in
// a newly created object.
std::wstring drawingSetting(AcDbDatabase* database, DrawingSetting key)
{
    AcDbObjectId id;
    AeccDbDrawingSettings* settings = nullptr;
    if (drawingSettingsId(database, id) != Acad::eOk ||
        acdbOpenObject(settings, id, AcDb::kForRead) != Acad::eOk)
        return {};
    std::wstring value = settings->setting(key);
    settings->close();
    return value;
}

} // namespace vantor::civil

using namespace vantor::civil;
using vantor::civil::detail::changeObject;

// Gives every kind one name, the standard style, so the style settings filled in below refer to a
// name that is in the lists.
AeccDbDrawingSettings::AeccDbDrawingSettings()
{
    for (auto& names : styles_)
        names.assign(1, kStandardStyle);
    for (int i = kFirstCreationDefault; i < kDrawingSettingCount; ++i)
        settings_[i] = kStandardStyle;
}

const std::vector<std::wstring>& AeccDbDrawingSettings::styleNames(StyleKind kind) const
{
    assertReadEnabled();
    return styles_[static_cast<int>(kind)];
}

int AeccDbDrawingSettings::styleIndex(StyleKind kind, const std::wstring& name) const
{
    const auto& names = styleNames(kind);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Keeps names non-empty and unique within their kind; the comparison is exact, so names differing
// only in case are two styles. New names go to the end, which leaves the indexes of existing ones
// unchanged.
Acad::ErrorStatus AeccDbDrawingSettings::addStyle(StyleKind kind, const std::wstring& name)
{
    if (name.empty())
        return Acad::eInvalidInput;
    if (styleIndex(kind, name) >= 0)
        return Acad::eDuplicateKey;
    return changeObject(this, [&] { styles_[static_cast<int>(kind)].push_back(name); });
}

const std::wstring& AeccDbDrawingSettings::setting(DrawingSetting key) const
{
    assertReadEnabled();
    return settings_[static_cast<int>(key)];
}

// The value is stored as given: it is not compared with the style lists, and an empty string is
// accepted.
Acad::ErrorStatus AeccDbDrawingSettings::setSetting(DrawingSetting key, const std::wstring& value)
{
    return changeObject(this, [&] { settings_[static_cast<int>(key)] = value; });
}

Acad::ErrorStatus AeccDbDrawingSettings::dwgOutFields(AcDbDwgFiler* filer) const
{
    // No keys are written here: each kind is a count followed by its names, then come the bare
    // setting values. Reordering an enum or changing an array's length changes the format.
    AcDbObject::dwgOutFields(filer);
    for (const auto& names : styles_) {
        filer->writeUInt32(static_cast<Adesk::UInt32>(names.size()));
        for (const auto& name : names)
            filer->writeString(name.c_str());
    }
    for (const auto& value : settings_)
        filer->writeString(value.c_str());
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbDrawingSettings::dwgInFields(AcDbDwgFiler* filer)
{
    if (AcDbObject::dwgInFields(filer) != Acad::eOk)
        return filer->filerStatus();
    for (auto& names : styles_) {
        Adesk::UInt32 count = 0;
        filer->readUInt32(&count);
        // Drops the standard name put in by the constructor, so the list holds just what was
        // filed.
        names.clear();
        // The status test ends the loop at the first failed read, so a damaged count can't keep
        // adding names up to its full value.
        for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
            std::wstring name;
            filer->readString(name);
            names.push_back(std::move(name));
        }
    }
    for (auto& value : settings_)
        filer->readString(value);
    return filer->filerStatus();
}

// Each collection is its key (2) followed by its names (1); each setting its
// key (3) followed by its value (300). Unknown keys are skipped, so a drawing
// keeps loading when collections are added later.
Acad::ErrorStatus AeccDbDrawingSettings::dxfOutFields(AcDbDxfFiler* filer) const
{
    AcDbObject::dxfOutFields(filer);
    filer->writeString(100, L"AeccDbDrawingSettings");
    for (int k = 0; k < kStyleKindCount; ++k) {
        filer->writeString(2, kStyleKeys[k]);
        for (const auto& name : styles_[k])
            filer->writeString(1, name.c_str());
    }
    for (int k = 0; k < kDrawingSettingCount; ++k) {
        filer->writeString(3, kSettingKeys[k]);
        filer->writeString(300, settings_[k].c_str());
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AeccDbDrawingSettings::dxfInFields(AcDbDxfFiler* filer)
{
    if (AcDbObject::dxfInFields(filer) != Acad::eOk || !filer->atSubclassData(L"AeccDbDrawingSettings"))
        return filer->filerStatus();
    // -1 stands for no known key. After a 2 with SurfaceStyles, for example, collection is -1 and
    // the names that follow are passed over.
    int collection = -1;
    int setting = -1;
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
        const wchar_t* text = rb.resval.rstring ? rb.resval.rstring : L"";
        switch (rb.restype) {
        case 2:
            collection = keyIndex(kStyleKeys, text);
            // Cleared when its key is met, so filed names replace the constructor's standard name.
            // A collection whose key is absent from the file keeps that default.
            if (collection >= 0)
                styles_[collection].clear();
            break;
        case 1:
            // Applies the same rule as addStyle, no empty and no repeated names, but skips such a
            // name instead of failing the load.
            if (collection >= 0 && *text && styleIndex(StyleKind(collection), text) < 0)
                styles_[collection].push_back(text);
            break;
        case 3:
            setting = keyIndex(kSettingKeys, text);
            break;
        case 300:
            if (setting >= 0)
                settings_[setting] = text;
            // A key covers one value, so a second 300 without a new 3 is ignored. The collection
            // is not reset this way, because many names follow one key.
            setting = -1;
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}

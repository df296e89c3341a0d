/*
 * Gives COM callers the style collections and default settings of a drawing, which live together
 * in one settings object. newStyles and newDrawingSettings find that object's id and wrap it in a
 * view, whose calls open it for read or write. styleFromVariant works the other way: it turns a
 * caller's style argument, or its absence, into the name of an existing style of the wanted kind.
 */
#include "automation_helpers.h"
#include "civil/aecc_styles.h"
#include "civil/drawing_settings.h"
#include "civil/styles_automation.h"

#include <algorithm>

namespace vantor::civil {

using namespace detail;

namespace {

// Holds its own copy of the name and no link to the drawing, so it still answers after the
// settings object is gone. Through IAeccStyleBase it can be passed back to styleFromVariant.
class Style final : public ComObject<IAeccStyle, IAeccStyleBase> {
public:
    explicit Style(std::wstring name) : name_(std::move(name)) {}
    HRESULT get_Name(BSTR* name) override { return textOut(name_, name); }

private:
    std::wstring name_;
};

// Over the settings object that holds the collection.
class Styles final : public ObjectView<IAeccStyles> {
public:
    Styles(AcDbObjectId settings, StyleKind kind) : ObjectView(settings), kind_(kind) {}
    HRESULT get_Count(long* count) override
    {
        return read<AeccDbDrawingSettings>(
            [&](const AeccDbDrawingSettings& s) { return countOut(s.styleNames(kind_).size(), count); });
    }
    HRESULT Item(VARIANT index, IAeccStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        return read<AeccDbDrawingSettings>([&](const AeccDbDrawingSettings& s) -> HRESULT {
            // A reference into the open settings object, to be used only inside this lambda; Style
            // gets a copy of the name it needs.
            const auto& names = s.styleNames(kind_);
            const int i = itemPosition(index, names.size(), [&](size_t k) { return names[k]; });
            return i < 0 ? E_INVALIDARG : handOut(new Style(names[i]), style);
        });
    }
    HRESULT Add(BSTR name, IAeccStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        const std::wstring text = textOf(name);
        return write<AeccDbDrawingSettings>([&](AeccDbDrawingSettings& s) -> HRESULT {
            // A name that addStyle refuses ends the call with the out pointer still null.
            const HRESULT hr = resultOf(s.addStyle(kind_, text));
            return FAILED(hr) ? hr : handOut(new Style(text), style);
        });
    }

private:
    StyleKind kind_;
};

class Settings final : public ObjectView<IAeccDrawingSettings> {
public:
    using ObjectView::ObjectView;

// Property and DrawingSetting enumerator share one name, so a new setting takes one line here once
// the interface and the enumeration both have it.
#define AECC_SETTING(NAME)                                                   \
    HRESULT get_##NAME(BSTR* value) override { return get(DrawingSetting::NAME, value); } \
    HRESULT put_##NAME(BSTR value) override { return put(DrawingSetting::NAME, value); }
    AECC_SETTING(AlignmentLayer)
    AECC_SETTING(FeatureLineLayer)
    AECC_SETTING(ProfileLayer)
    AECC_SETTING(ProfileViewLayer)
    AECC_SETTING(PointLayer)
    AECC_SETTING(SurfaceLayer)
    AECC_SETTING(AlignmentStyle)
    AECC_SETTING(AlignmentLabelSet)
    AECC_SETTING(ProfileStyle)
    AECC_SETTING(ProfileViewStyle)
    AECC_SETTING(ProfileViewBandSet)
    AECC_SETTING(PointStyle)
    AECC_SETTING(PointLabelStyle)
    AECC_SETTING(SurfaceStyle)
#undef AECC_SETTING

private:
    HRESULT get(DrawingSetting key, BSTR* value)
    {
        return read<AeccDbDrawingSettings>(
            [&](const AeccDbDrawingSettings& s) { return textOut(s.setting(key), value); });
    }
    HRESULT put(DrawingSetting key, BSTR value)
    {
        const std::wstring text = textOf(value);
        return write<AeccDbDrawingSettings>([&](AeccDbDrawingSettings& s) {
            // An unchanged value returns S_OK without calling setSetting.
            return s.setting(key) == text ? S_OK : resultOf(s.setSetting(key, text));
        });
    }
};

} // namespace

HRESULT newStyles(AcDbDatabase* database, StyleKind kind, IAeccStyles** styles)
{
    if (!styles)
        return E_POINTER;
    *styles = nullptr;
    AcDbObjectId id;
    const HRESULT hr = resultOf(drawingSettingsId(database, id));
    return FAILED(hr) ? hr : handOut(new Styles(id, kind), styles);
}

HRESULT newDrawingSettings(AcDbDatabase* database, IAeccDrawingSettings** settings)
{
    if (!settings)
        return E_POINTER;
    *settings = nullptr;
    AcDbObjectId id;
    const HRESULT hr = resultOf(drawingSettingsId(database, id));
    return FAILED(hr) ? hr : handOut(new Settings(id), settings);
}

HRESULT styleFromVariant(AcDbDatabase* database, StyleKind kind, const VARIANT& style, std::wstring& name)
{
    const std::vector<std::wstring> names = styleNames(database, kind);
    const VARIANT* v = &style;
    // A script variable can arrive as a reference to a variant. One level is unwrapped, so that
    // the switch sees the type of the value itself.
    if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal)
        v = v->pvarVal;
    switch (v->vt) {
    case VT_EMPTY:
    case VT_NULL:
    // VT_ERROR is how COM passes an optional argument that was left out.
    case VT_ERROR: { // not given: the creation default, chosen as callers choose
        // Indexed by the value of StyleKind, so the entries must stay in its order; one forgotten
        // at the end would compile as zero. FeatureLineStyle does not read the table but starts
        // from kStandardStyle.
        static constexpr DrawingSetting kDefaults[kStyleKindCount] = {
            DrawingSetting::AlignmentStyle,   DrawingSetting::AlignmentLabelSet, DrawingSetting::AlignmentStyle,
            DrawingSetting::ProfileStyle,     DrawingSetting::ProfileViewStyle,  DrawingSetting::ProfileViewBandSet,
            DrawingSetting::PointStyle,       DrawingSetting::PointLabelStyle};
        const std::wstring wanted = kind == StyleKind::FeatureLineStyle
                                        ? std::wstring(kStandardStyle)
                                        : drawingSetting(database, kDefaults[static_cast<int>(kind)]);
        // A negative index means that no style could be chosen, and the call fails rather than
        // return an empty name.
        const int i = chooseStyle(names, wanted);
        if (i < 0)
            return E_INVALIDARG;
        name = names[i];
        return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        IAeccStyleBase* object = nullptr;
        if (!v->punkVal || FAILED(v->punkVal->QueryInterface(__uuidof(IAeccStyleBase),
                                                              reinterpret_cast<void**>(&object))))
            return E_INVALIDARG;
        BSTR text = nullptr;
        const HRESULT hr = object->get_Name(&text);
        // Released before the result is looked at, so that both outcomes give the reference back.
        object->Release();
        if (FAILED(hr))
            return hr;
        // name is already set when the search below fails, so callers may use it only on success.
        name = textOf(text);
        SysFreeString(text);
        // A style of another collection is not one of this kind.
        return std::find(names.begin(), names.end(), name) != names.end() ? S_OK : E_INVALIDARG;
    }
    default: {
        // Other types are taken as a position or a name within the collection.
        const int i = itemPosition(*v, names.size(), [&](size_t k) { return names[k]; });
        if (i < 0)
            return E_INVALIDARG;
        name = names[i];
        return S_OK;
    }
    }
}

} // namespace vantor::civil

/*
 * Settles which layer, style or band set a new object gets when the caller's wish is missing or
 * unknown. Names fall back from argument to drawing setting to a given default; a style name is
 * then looked up in one pass over its collection.
 */
#include "style_choice.h"

#include "com_walk.h"
#include "layers.h"

namespace civlib {

using namespace comwalk;

std::wstring argumentOrSetting(const wchar_t* argument, IAeccDatabase* database, Setting key,
                               const wchar_t* fallback)
{
    // Only null counts as missing: an empty argument is returned as it is.
    if (argument)
        return argument;
    const std::wstring setting = settingOf(database, key);
    return setting.empty() ? fallback : setting;
}

ChosenStyle chooseStyle(IAeccDatabase* database, Styles kind, const std::wstring& name)
{
    CComPtr<IAeccStyles> styles;
    ChosenStyle named, standard, first;
    if (!database || FAILED(stylesOf(database, kind, &styles)))
        return first;
    long position = 0;
    ForEachItem<IAeccStyle>(styles.p, [&](IAeccStyle* style) {
        const std::wstring styleName = TextOf(style, &IAeccStyle::get_Name);
        if (first.position < 0)
            first = {style, position};
        if (standard.position < 0 && styleName == L"Standard")
            standard = {style, position};
        // An exact match ends the pass. Until then position counts up from 0, and it is this index
        // by which a new profile gets its style.
        if (styleName == name) {
            named = {style, position};
            return false;
        }
        ++position;
        return true;
    });
    if (named.position >= 0)
        return named;
    return standard.position >= 0 ? standard : first;
}

VARIANT styleVariant(const ChosenStyle& chosen)
{
    VARIANT v;
    VariantInit(&v);
    if (chosen.style) {
        v.vt = VT_DISPATCH;
        v.pdispVal = chosen.style;
        // VariantClear releases this added reference; the one held in chosen stays untouched.
        v.pdispVal->AddRef();
    }
    return v;
}

void ensureObjectLayer(const std::wstring& layer)
{
    if (layer != L"0")
        CreateLayerIfMissing(layer.c_str(), 7);
}

}  // namespace civlib

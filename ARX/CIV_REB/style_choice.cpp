/*
 * Turns names into the COM objects needed to create an alignment. AddAlignment brings the parts
 * together: ChooseStyle finds a position, StyleObject fetches the object there as a VARIANT, and
 * TargetAlignments finds or adds the site. Returned interfaces and VARIANTs belong to the caller.
 */
#include "style_choice.h"

#include "civil_connection.h"
#include "com_walk.h"
#include "drawing_entities.h"
#include "drawing_helpers.h"

namespace civreb {

using namespace comwalk;

long ChooseStyle(IAeccStyles* styles, const wchar_t* name)
{
    long standard = -1;
    long chosen = -1;
    long position = 0;
    ForEachItem<IAeccStyle>(styles, [&](IAeccStyle* style) {
        const std::wstring text = TextOf(style, &IAeccStyle::get_Name);
        // With "Basic", "Standard" and "Road" in the collection, "Road" gives 2, "Rail" or a null
        // name gives 1; without "Standard" the result is 0, even for an empty collection.
        if (name && text == name) {
            chosen = position;
            return false;
        }
        if (text == L"Standard")
            standard = position;
        ++position;
        return true;
    });
    if (chosen >= 0)
        return chosen;
    return standard >= 0 ? standard : 0;
}

VARIANT StyleObject(IAeccStyles* styles, long position)
{
    VARIANT v;
    VariantInit(&v);
    IAeccStyle* style = nullptr;
    if (styles && SUCCEEDED(styles->Item(IndexVariant(position), &style)) && style) {
        // The reference from Item passes into the VARIANT, so VariantClear releases it and no
        // Release is needed here.
        v.vt = VT_DISPATCH;
        v.pdispVal = style;
    }
    return v;
}

VARIANT PointVariant(double x, double y, double z)
{
    VARIANT v;
    VariantInit(&v);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    const double values[3] = {x, y, z};
    for (LONG i = 0; i < 3; ++i) {
        double value = values[i];
        // The element is copied into the array, so the loop's local value may go; VariantClear on
        // the result frees the array.
        SafeArrayPutElement(array, &i, &value);
    }
    v.vt = VT_ARRAY | VT_R8;
    v.parray = array;
    return v;
}

IAeccAlignments* TargetAlignments(const wchar_t* site)
{
    IAeccAlignments* alignments = nullptr;
    if (MeansNoSite(site)) {
        if (CivilDocument())
            CivilDocument()->get_AlignmentsSiteless(&alignments);
        return alignments;
    }
    CComPtr<IAeccSites> sites;
    if (!CivilDatabase() || FAILED(CivilDatabase()->get_Sites(&sites)) || !sites)
        return nullptr;
    CComPtr<IAeccSite> found;
    // Attach takes over the returned reference without adding one.
    found.Attach(FirstNamed<IAeccSite>(static_cast<IAeccSites*>(sites), site));
    if (!found) {
        CComBSTR name(site);
        // An unknown site name changes the drawing: the site is created even if the alignment is
        // refused later.
        sites->Add(name, &found);
    }
    if (found)
        found->get_Alignments(&alignments);
    return alignments;
}

IAeccAlignment* AddAlignment(const wchar_t* site, const wchar_t* name, const wchar_t* style,
                             const wchar_t* labelSet, double startStation, const wchar_t* layer)
{
    IAeccDatabase* db = CivilDatabase();
    if (!db)
        return nullptr;
    // The layer has to exist before the alignment is put on it; without a name, layer "0" is used.
    if (layer)
        EnsureLayer(layer, kNewLayerColor);
    CComPtr<IAeccStyles> styles;
    CComPtr<IAeccStyles> labelSets;
    db->get_AlignmentStyles(&styles);
    db->get_AlignmentLabelStyleSets(&labelSets);
    VARIANT styleObject = StyleObject(styles, ChooseStyle(styles, style));
    VARIANT labelObject = StyleObject(labelSets, ChooseStyle(labelSets, labelSet));
    CComPtr<IAeccAlignments> target;
    target.Attach(TargetAlignments(site));
    IAeccAlignment* alignment = nullptr;
    if (target) {
        CComBSTR alignmentName(name);
        CComBSTR layerName(layer ? layer : L"0");
        if (FAILED(target->Add(alignmentName, layerName, styleObject, labelObject, &alignment)))
            alignment = nullptr;
    }
    // Cleared on success and failure alike, once Add no longer needs the style objects.
    VariantClear(&styleObject);
    VariantClear(&labelObject);
    if (alignment)
        alignment->put_StartingStation(startStation);
    return alignment;
}

}  // namespace civreb

/*
 * Creates an alignment in a named site or among those of no site, and returns 1 when made, 0 on
 * failure and -1 when the name is taken. It needs the held document and database, so a connection
 * must be open first. Name checks come before anything is added: then follow the site if it is
 * new, the layer, the alignment and its start station.
 */
#include "alignment_creation.h"

#include "civ_lib.h"
#include "com_walk.h"
#include "lookups.h"
#include "style_choice.h"

namespace civlib {

using namespace comwalk;

namespace {

bool hasAlignmentNamed(IAeccAlignments* alignments, const wchar_t* name)
{
    CComPtr<IAeccAlignment> found;
    // Attach takes over the reference without adding one, so found releases it on return.
    found.Attach(FirstNamed<IAeccAlignment>(alignments, name));
    return found != nullptr;
}

}  // namespace

int createAlignment(const wchar_t* site, const wchar_t* name, double startStation, const wchar_t* style,
                    const wchar_t* labelSet, const wchar_t* layer, bool checkName, IAeccAlignment** out)
{
    *out = nullptr;
    if (!site || !name)
        return 0;
    IAeccDocument* document = heldDocument();
    IAeccDatabase* database = heldDatabase();
    if (!document || !database)
        return 0;
    const std::wstring layerName = argumentOrSetting(layer, database, Setting::AlignmentLayer, L"0");
    const ChosenStyle chosenStyle = chooseStyle(
        database, Styles::Alignment, argumentOrSetting(style, database, Setting::AlignmentStyle, L"Standard"));
    const ChosenStyle chosenLabels =
        chooseStyle(database, Styles::AlignmentLabelSet,
                    argumentOrSetting(labelSet, database, Setting::AlignmentLabelSet, L"Standard"));

    // Needed for an alignment of no site as well, because the name check goes through the sites.
    CComPtr<IAeccSites> sites;
    if (FAILED(database->get_Sites(&sites)) || !sites)
        return 0;
    CComPtr<IAeccSite> matched;
    bool inUse = false;
    // One pass does two jobs: it keeps the first site of the wanted name and looks for the
    // alignment name in the other sites too.
    ForEachItem<IAeccSite>(sites.p, [&](IAeccSite* s) {
        if (!matched && !MeansNoSite(site) && SameName(TextOf(s, &IAeccSite::get_Name), site))
            matched = s;
        CComPtr<IAeccAlignments> alignments;
        if (checkName && SUCCEEDED(s->get_Alignments(&alignments)) && hasAlignmentNamed(alignments, name))
            inUse = true;
        return true;
    });

    CComPtr<IAeccAlignments> target;
    if (MeansNoSite(site)) {
        if (FAILED(document->get_AlignmentsSiteless(&target)) || !target)
            return 0;
        if (checkName && hasAlignmentNamed(target, name))
            inUse = true;
        if (inUse)
            return -1;
    } else {
        // Checked before the site is made, so a refused name leaves no empty site.
        if (inUse)
            return -1;
        if (!matched && (FAILED(sites->Add(CComBSTR(site), &matched)) || !matched))
            return 0;
        if (FAILED(matched->get_Alignments(&target)) || !target)
            return 0;
    }
    ensureObjectLayer(layerName);
    VARIANT styleArg = styleVariant(chosenStyle);
    VARIANT labelArg = styleVariant(chosenLabels);
    const HRESULT hr = target->Add(CComBSTR(name), CComBSTR(layerName.c_str()), styleArg, labelArg, out);
    // A VARIANT does not free its content by itself, so both are cleared before the result is
    // tested and a failed Add leaks nothing.
    VariantClear(&styleArg);
    VariantClear(&labelArg);
    // Add takes no station, so the start station is set on the finished alignment.
    if (FAILED(hr) || !*out)
        return 0;
    (*out)->put_StartingStation(startStation);
    return 1;
}

}  // namespace civlib

extern "C" int kelua_c3d_createAlignment(const wchar_t* site, const wchar_t* name, double startStation,
                                         const wchar_t* style, const wchar_t* labelSet, const wchar_t* layer)
{
    // Only this reference is released on return; the caller gets the result code alone.
    CComPtr<IAeccAlignment> made;
    return civlib::createAlignment(site, name, startStation, style, labelSet, layer, true, &made);
}

/*
 * Draws a polygon as a profile of an existing alignment. Names of styles and layers are settled
 * first, then the profile view is found or placed at a picked point, and only then is the profile
 * made and filled with its vertices, so a cancelled pick leaves no profile behind. Shares and
 * tangent lengths computed from the vertex list decide whether a vertical curve is shrunk between
 * the tries to add it. Last, the view is told to draw the profile.
 */
#include "civ_lib.h"
#include "com_walk.h"
#include "lookups.h"
#include "profile_vertices.h"
#include "style_choice.h"
#include "variants.h"

#include "acad/acedads.h"
#include "acad/adscodes.h"

#include <cmath>
#include <vector>

namespace civlib {

using namespace comwalk;

namespace {

constexpr double kUsedUp = 0.999999;
constexpr int kMaxTries = 10001;

// Adds the interior vertex j with its vertical curve, shrinking the curve
// while it uses up a side and the host refuses it; true when a curve was added.
bool addCurvedPvi(IAeccProfilePVIs* pvis, const std::vector<tvert*>& v, int j, double& step)
{
    tvert& t = *v[j];
    for (int tries = 0; tries < kMaxTries;) {
        bool reduced = false;
        // Each crowded side takes step / 2 off the tangent length and so one step off the curve
        // length: with both sides crowded and step 1e-5, a try shortens the curve by 2e-5. The
        // guard keeps the tangent length above zero.
        if (t.inShare + v[j - 1]->outShare > kUsedUp && t.tangentLength > step / 2) {
            t.tangentLength -= step / 2;
            reduced = true;
        }
        if (t.outShare + v[j + 1]->inShare > kUsedUp && t.tangentLength > step / 2) {
            t.tangentLength -= step / 2;
            reduced = true;
        }
        // Keeps the radius in line with the new tangent length: 50 with grades 0.02 and -0.02
        // gives |100 / -0.04| = 2500.
        if (reduced)
            t.verticalRadius = std::fabs(2 * t.tangentLength / (t.gradeOut - t.gradeIn));
        CComPtr<IAeccProfilePVI> pvi;
        const double length = 2 * t.tangentLength;
        const bool added = SUCCEEDED(pvis->Add(t.x, t.y, 3, length, length, &pvi));
        ++tries;  // the step doubles after 255, 511, ... tries
        if ((tries & 0xFF) == 0xFF)
            step *= 2;
        if (added)
            return true;
        // The same length would only be offered again.
        if (!reduced)
            return false;
    }
    return false;
}

}  // namespace

}  // namespace civlib

using namespace civlib;

extern "C" int kelua_c3d_drawvelem(const wchar_t* site, const wchar_t* alignmentName, const wchar_t* viewName,
                                   const wchar_t* profileName, int kind, CPtrArray* vertices,
                                   const wchar_t* viewStyleName, const wchar_t* bandSetName,
                                   const wchar_t* profileStyleName, const wchar_t* profileLayerName,
                                   const wchar_t* viewLayerName, const wchar_t* prompt)
{
    IAeccDatabase* database = heldDatabase();
    const std::wstring profileLayer = argumentOrSetting(profileLayerName, database, Setting::ProfileLayer, L"0");
    const std::wstring viewLayer = argumentOrSetting(viewLayerName, database, Setting::ProfileViewLayer, L"0");
    const std::wstring profileStyle =
        argumentOrSetting(profileStyleName, database, Setting::ProfileStyle, L"Standard");
    const std::wstring viewStyle =
        argumentOrSetting(viewStyleName, database, Setting::ProfileViewStyle, L"Standard");
    const std::wstring bandSet =
        argumentOrSetting(bandSetName, database, Setting::ProfileViewBandSet, L"Standard");

    CComPtr<IAeccAlignment> alignment;
    // Attach takes over the reference findAlignment returns; a plain assignment would add a second
    // one that nobody releases.
    alignment.Attach(findAlignment(site, alignmentName, true));
    if (!alignment)
        return 0;

    CComPtr<IAeccProfileViews> views;
    profileViewsOf(alignment, &views);
    CComPtr<IAeccProfileView> view;
    view.Attach(FirstNamed<IAeccProfileView>(views.p, viewName));
    // A view that already has this name is used as it stands, without a prompt and without regard
    // to the view style and band set arguments.
    if (!view && views) {
        const ChosenStyle style = chooseStyle(database, Styles::ProfileView, viewStyle);
        const ChosenStyle bands = chooseStyle(database, Styles::ProfileViewBandSet, bandSet);
        ads_point at = {0, 0, 0};
        // A cancelled pick makes no view at the origin: the caller asked for a place.
        if (acedGetPoint(nullptr, prompt, at) != RTNORM)
            return 0;
        ensureObjectLayer(viewLayer);
        VARIANT location = pointVariant(at[0], at[1], at[2]);
        VARIANT styleArg = styleVariant(style);
        VARIANT bandArg = styleVariant(bands);
        views->Add(CComBSTR(viewName), CComBSTR(viewLayer.c_str()), location, styleArg, bandArg, &view);
        // Frees the point's array and the references styleVariant added.
        VariantClear(&location);
        VariantClear(&styleArg);
        VariantClear(&bandArg);
    }

    std::vector<tvert*> v;
    for (INT_PTR i = 0; vertices && i < vertices->GetSize(); ++i)
        v.push_back(static_cast<tvert*>(vertices->GetAt(i)));
    // Overwrites grades, tangent lengths and shares in the caller's records; addCurvedPvi relies
    // on them.
    prepareVerticesForProfile(v);

    const ChosenStyle style = chooseStyle(database, Styles::Profile, profileStyle);
    ensureObjectLayer(profileLayer);
    CComPtr<IAeccProfiles> profiles;
    CComPtr<IAeccProfile> profile;
    VARIANT position;
    VariantInit(&position);
    position.vt = VT_I4;
    // The profile takes its style by position in the collection, not as an object like the view.
    position.lVal = style.position;
    // Kind 1 maps to host type 2, the inverse of what kelua_c3d_getvelemp reads.
    if (FAILED(profilesOf(alignment, &profiles)) || !profiles ||
        FAILED(profiles->Add(CComBSTR(profileName), kind == 1 ? 2 : 1, position, &profile)) || !profile)
        return 0;
    profile->put_Layer(CComBSTR(profileLayer.c_str()));

    int curves = 0;
    CComPtr<IAeccProfilePVIs> pvis;
    const int n = static_cast<int>(v.size());
    if (SUCCEEDED(profile->get_PVIs(&pvis)) && pvis && n >= 1) {
        // Both ends go in first, so the interior vertices are added between existing ones. A
        // single vertex is both ends at once and must be added only once.
        for (int end : {0, n - 1}) {
            CComPtr<IAeccProfilePVI> pvi;
            pvis->Add(v[end]->x, v[end]->y, 1, 0.0, 0.0, &pvi);
            if (n == 1)
                break;
        }
        double step = 1e-5;  // kept from vertex to vertex
        for (int j = 1; j <= n - 2; ++j) {
            if (v[j]->verticalRadius < 1e-9) {
                CComPtr<IAeccProfilePVI> pvi;
                pvis->Add(v[j]->x, v[j]->y, 1, 0.0, 0.0, &pvi);
            } else if (addCurvedPvi(pvis, v, j, step)) {
                ++curves;
            }
        }
    }

    if (view) {
        CComPtr<IAeccProfileViewProfiles> entries;
        if (SUCCEEDED(view->get_ProfileViewProfiles(&entries)))
            ForEachItem<IAeccProfileViewProfile>(entries.p, [&](IAeccProfileViewProfile* entry) {
                if (SameName(TextOf(entry, &IAeccProfileViewProfile::get_Name), profileName))
                    entry->put_Draw(VARIANT_TRUE);
                return true;
            });
    }
    // Success starts at 2, so it differs from the 0 of the early returns: three curves give 5.
    return 2 + curves;
}

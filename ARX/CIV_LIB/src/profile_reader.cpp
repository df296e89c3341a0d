/*
 * Reads a profile's vertices from the host into tvert records. The PVIs are walked once for
 * station, elevation and curve radius, with the curve classes collected in a parallel list; grades
 * and tangent lengths follow in finishReadVertices, once the neighbours of each vertex are known.
 * The lookup by name clears the caller's old records first and then shares the reading code with
 * the call that takes a profile pointer.
 */
#include "civ_lib.h"
#include "civil_access.h"
#include "com_walk.h"
#include "lookups.h"
#include "profile_vertices.h"

#include "acad/acutads.h"
#include "civil/aecc_profiles.h"

#include <cmath>
#include <vector>

namespace civlib {

using namespace comwalk;

namespace {

// Radius and class of the curve a PVI reports: class -1 when it has none.
int readCurve(IAeccProfilePVI* pvi, int index, double& radius)
{
    CComPtr<IAeccProfileCurve> curve;
    // A PVI that does not offer the curve interface is taken as a vertex without a curve, not as
    // an error.
    if (FAILED(pvi->QueryInterface(__uuidof(IAeccProfileCurve), reinterpret_cast<void**>(&curve))) || !curve)
        return -1;
    long type = 0;
    if (FAILED(curve->get_Type(&type)))
        return -1;
    switch (type) {
    case 1:
        return -1;
    case 2: {
        CComQIPtr<IAeccProfileCurveCircular> circular(curve.p);
        if (!circular || FAILED(circular->get_Radius(&radius)))
            return -1;
        return 0;
    }
    case 3: {
        CComQIPtr<IAeccProfileCurveParabolic> parabolic(curve.p);
        if (!parabolic || FAILED(parabolic->get_Radius(&radius)))
            return -1;
        return 1;
    }
    default:
        acutPrintf(L"Unknown curve type in vertex %d!\n", index);
        return -1;
    }
}

// The first profile of that name of the alignment found by the siteless rule
// (in the site path only the first site of that name); a new reference or null.
IAeccProfile* findProfile(const wchar_t* site, const wchar_t* alignmentName, const wchar_t* name)
{
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(findAlignment(site, alignmentName, true));
    CComPtr<IAeccProfiles> profiles;
    if (!alignment || FAILED(profilesOf(alignment, &profiles)))
        return nullptr;
    // The alignment and the collection are released on return; the profile's own reference goes to
    // the caller.
    return FirstNamed<IAeccProfile>(profiles.p, name);
}

}  // namespace

}  // namespace civlib

using namespace civlib;

extern "C" int kelua_c3d_getvelemp(IAeccProfile* profile, int* kind, CPtrArray* vertices)
{
    long type = 0;
    profile->get_Type(&type);
    if (kind)
        *kind = type == 2 ? 1 : 0;
    CComPtr<IAeccProfilePVIs> pvis;
    long n = 0;
    if (FAILED(profile->get_PVIs(&pvis)) || !pvis || FAILED(pvis->get_Count(&n)))
        return 0;

    std::vector<tvert*> read;
    std::vector<int> classes;
    int index = 0;
    ForEachItem<IAeccProfilePVI>(pvis.p, [&](IAeccProfilePVI* pvi) {
        auto* v = new tvert;
        // The count marks the last vertex: with n = 4, indexes 0 and 3 get -1, while 1 and 2 get
        // 0.
        v->vertexType = index == 0 || index == n - 1 ? -1 : 0;
        pvi->get_Station(&v->x);
        pvi->get_Elevation(&v->y);
        classes.push_back(readCurve(pvi, index, v->verticalRadius));
        // Only the size is kept; the direction of the bend shows in the grades.
        v->verticalRadius = std::fabs(v->verticalRadius);
        read.push_back(v);
        ++index;
        return true;
    });
    finishReadVertices(read, classes);
    // Ownership passes to the caller's array. Without an array the records are deleted, and the
    // call still returns their number.
    for (tvert* v : read) {
        if (vertices)
            vertices->Add(v);
        else
            delete v;
    }
    return static_cast<int>(read.size());
}

extern "C" int kelua_c3d_getvelem(const wchar_t* site, const wchar_t* alignment, const wchar_t* profile, int* kind,
                                  CPtrArray* vertices)
{
    // The array owns its records, so they are deleted before it is refilled. This also happens
    // when the profile is not found, which leaves the array empty and returns 0.
    if (vertices) {
        for (INT_PTR i = 0; i < vertices->GetSize(); ++i)
            delete static_cast<tvert*>(vertices->GetAt(i));
        vertices->RemoveAll();
    }
    CComPtr<IAeccProfile> found;
    found.Attach(findProfile(site, alignment, profile));
    return found ? kelua_c3d_getvelemp(found, kind, vertices) : 0;
}

extern "C" int kelua_c3d_getProfilePtr(const wchar_t* site, const wchar_t* alignment, const wchar_t* profile,
                                       IAeccProfile** out)
{
    return handOut(findProfile(site, alignment, profile), out);
}

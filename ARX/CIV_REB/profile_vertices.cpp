/*
 * Finds an alignment by name through the Civil COM object model and copies a profile's vertices
 * into plain records. ReadProfileVerticals calls FindAlignment, picks the profile from that
 * alignment, then walks its PVIs and asks CurveRadius for the radius at each one. The COM pointers
 * are held in CComPtr, so an early return releases what was obtained so far.
 */
#include "profile_vertices.h"

#include "acad/acutads.h"
#include "civil/aecc_ids.h"
#include "civil_connection.h"
#include "com_walk.h"

namespace civreb {

using namespace comwalk;

namespace {

double CurveRadius(IAeccProfilePVI* pvi, int index)
{
    CComPtr<IAeccProfileCurve> curve;
    if (FAILED(pvi->get_VerticalCurve(&curve)) || !curve)
        return 0.0;
    // If get_Type fails, type stays 0 and the function ends in the message below with radius 0.
    long type = 0;
    curve->get_Type(&type);
    double radius = 0.0;
    if (type == 1)
        return 0.0;
    if (type == 2) {
        // The radius is read through the interface of the specific curve type; if the query fails,
        // radius keeps its 0.0.
        CComPtr<IAeccProfileCurveCircular> circular;
        if (SUCCEEDED(curve->QueryInterface(vantor::civil::IID_IAeccProfileCurveCircular,
                                            reinterpret_cast<void**>(&circular))) && circular)
            circular->get_Radius(&radius);
        return radius;
    }
    if (type == 3) {
        CComPtr<IAeccProfileCurveParabolic> parabolic;
        if (SUCCEEDED(curve->QueryInterface(vantor::civil::IID_IAeccProfileCurveParabolic,
                                            reinterpret_cast<void**>(&parabolic))) && parabolic)
            parabolic->get_Radius(&radius);
        return radius;
    }
    acutPrintf(L"Unknown curve type in vertex %d!\n", index);
    return 0.0;
}

}  // namespace

IAeccAlignment* FindAlignment(const wchar_t* site, const wchar_t* alignment)
{
    const std::wstring name = alignment ? alignment : L"";
    if (MeansNoSite(site)) {
        CComPtr<IAeccAlignments> siteless;
        if (!CivilDocument() || FAILED(CivilDocument()->get_AlignmentsSiteless(&siteless)))
            return nullptr;
        return FirstNamed<IAeccAlignment>(static_cast<IAeccAlignments*>(siteless), name);
    }
    CComPtr<IAeccSites> sites;
    if (!CivilDatabase() || FAILED(CivilDatabase()->get_Sites(&sites)))
        return nullptr;
    CComPtr<IAeccSite> found;
    // Attach takes over the reference that FirstNamed returns; a plain assignment would add a
    // second one and leak the object.
    found.Attach(FirstNamed<IAeccSite>(static_cast<IAeccSites*>(sites), site));
    CComPtr<IAeccAlignments> alignments;
    if (!found || FAILED(found->get_Alignments(&alignments)))
        return nullptr;
    return FirstNamed<IAeccAlignment>(static_cast<IAeccAlignments*>(alignments), name);
}

int ReadProfileVerticals(const wchar_t* site, const wchar_t* alignment, const wchar_t* profile,
                         int& isDesign, reb::VertexArray& vertices)
{
    // Emptied first, so that an early return of 0 leaves no records from an earlier read.
    reb::DeleteRecords(vertices);
    CComPtr<IAeccAlignment> found;
    found.Attach(FindAlignment(site, alignment));
    CComPtr<IAeccProfiles> profiles;
    if (!found || FAILED(found->get_Profiles(&profiles)))
        return 0;
    CComPtr<IAeccProfile> chosen;
    chosen.Attach(FirstNamed<IAeccProfile>(static_cast<IAeccProfiles*>(profiles),
                                           profile ? profile : L""));
    CComPtr<IAeccProfilePVIs> pvis;
    if (!chosen || FAILED(chosen->get_PVIs(&pvis)) || !pvis)
        return 0;
    long type = 0;
    chosen->get_Type(&type);
    isDesign = type == 2 ? 1 : 0;
    long count = 0;
    pvis->get_Count(&count);
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccProfilePVI> pvi;
        if (FAILED(pvis->Item(IndexVariant(i), &pvi)) || !pvi)
            continue;
        auto* v = new reb::tvert;
        // With four PVIs the kinds are -1, 0, 0, -1; a single PVI is both first and last and gets
        // -1.
        v->kind = (i == 0 || i == count - 1) ? -1 : 0;
        pvi->get_Station(&v->station);
        pvi->get_Elevation(&v->elevation);
        v->curve = CurveRadius(pvi, static_cast<int>(i));
        vertices.Add(v);
    }
    // Counts the records rather than the PVIs, because an item that could not be fetched was
    // skipped.
    return static_cast<int>(vertices.GetSize());
}

}  // namespace civreb

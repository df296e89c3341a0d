#include "profile_construction.h"

#include <cmath>
#include <vector>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "checked_format.h"
#include "civil_connection.h"
#include "com_walk.h"
#include "drawing_entities.h"
#include "drawing_helpers.h"
#include "message_table.h"
#include "profile_vertices.h"
#include "reb/grade_records.h"
#include "station_text.h"
#include "style_choice.h"

namespace civreb {

using namespace comwalk;

namespace {

constexpr double kEndInset = 1e-9;
// The files' own resolution: an alignment read from KA40 or DA50 may end a
// fraction of a millimetre before the grade line written for it.
constexpr double kEndSnap = 1e-3;
constexpr double kOverlap = 1e-6;
constexpr double kFirstStep = 1e-5;
constexpr int kAttemptLimit = 10000;
constexpr int kNoCurve = 1;
constexpr int kParabola = 3;

int Direction(const reb::VertexArray& v)
{
    return reb::GradeLineDirection(v[0]->station, v[1]->station);
}

double ShareOf(double vertexStation, double vertexElevation, double pointStation,
               double pointElevation, double otherStation, double otherElevation)
{
    if (std::fabs(vertexStation - otherStation) > std::fabs(vertexElevation - otherElevation))
        return (vertexStation - pointStation) / (vertexStation - otherStation);
    return (vertexElevation - pointElevation) / (vertexElevation - otherElevation);
}

IAeccProfileView* FindView(IAeccProfileViews* views, const wchar_t* name)
{
    return FirstNamed<IAeccProfileView>(views, name ? name : L"");
}

bool AddPvi(IAeccProfilePVIs* pvis, double station, double elevation, int kind, double length)
{
    CComPtr<IAeccProfilePVI> pvi;
    return SUCCEEDED(pvis->Add(station, elevation, kind, length, length, &pvi));
}

// How far the curve of inner vertex i overlaps the segment before and the
// segment after it, in stations, given what its neighbours take of them
// (the line's end vertices take nothing).
void Overlaps(const reb::VertexArray& v, INT_PTR i, double shareBefore, double shareAfter, double& before,
              double& after)
{
    const reb::tvert& vertex = *v[i];
    before = (shareBefore + vertex.tangentInFraction - 1.0) * std::fabs(vertex.station - v[i - 1]->station);
    after = (vertex.tangentOutFraction + shareAfter - 1.0) * std::fabs(v[i + 1]->station - vertex.station);
}

// The curve stays within both its segments, whatever its neighbours take:
// an overlap of no more than the file's resolution (one starting at the
// first vertex) fits.
bool FitsAlone(const reb::VertexArray& v, INT_PTR i)
{
    double before = 0.0, after = 0.0;
    Overlaps(v, i, 0.0, 0.0, before, after);
    return before <= kEndSnap && after <= kEndSnap;
}

// The curve fits as filed: alone, and beside each neighbour that fits alone
// (curves meeting end to end). A neighbour that cannot fit is shrunk into
// the room left to it, so it takes nothing from this one.
bool FitsAsFiled(const reb::VertexArray& v, INT_PTR i)
{
    if (!FitsAlone(v, i))
        return false;
    const INT_PTR last = v.GetSize() - 1;
    const double shareBefore = i - 1 > 0 && FitsAlone(v, i - 1) ? v[i - 1]->tangentOutFraction : 0.0;
    const double shareAfter = i + 1 < last && FitsAlone(v, i + 1) ? v[i + 1]->tangentInFraction : 0.0;
    double before = 0.0, after = 0.0;
    Overlaps(v, i, shareBefore, shareAfter, before, after);
    return before <= kEndSnap && after <= kEndSnap;
}

// Adds the curved PVI of an inner vertex, taking half a step off its tangent
// per overlapping side and attempt until the host accepts it. A curve that
// fits as filed is offered as filed first: the host takes it beside the
// curves added before it, which fit as filed too.
bool FitCurve(IAeccProfilePVIs* pvis, const reb::VertexArray& v, INT_PTR i, bool asFiled, double& step)
{
    const reb::tvert& before = *v[i - 1];
    reb::tvert& vertex = *v[i];
    const reb::tvert& after = *v[i + 1];
    const bool lastAfter = i + 1 == v.GetSize() - 1;
    const double shareAfter = lastAfter ? 0.0 : after.tangentInFraction;
    const double shareBefore = i - 1 == 0 ? 0.0 : before.tangentOutFraction;
    for (int attempt = 0;; ++attempt) {
        bool adjusted = false;
        const bool shrink = attempt > 0 || !asFiled;
        if (shrink && shareBefore + vertex.tangentInFraction > 1.0 - kOverlap && vertex.tangent > step / 2) {
            vertex.tangent -= step / 2;
            adjusted = true;
        }
        if (shrink && vertex.tangentOutFraction + shareAfter > 1.0 - kOverlap && vertex.tangent > step / 2) {
            vertex.tangent -= step / 2;
            adjusted = true;
        }
        // Refused as filed: shrunk from the next attempt on.
        if (!shrink)
            adjusted = true;
        if (AddPvi(pvis, vertex.station, vertex.elevation, kParabola, 2 * vertex.tangent))
            return true;
        if (attempt % 256 == 255)
            step *= 2;
        if (!adjusted || attempt + 1 > kAttemptLimit)
            return false;
    }
}

// An end vertex moved onto the alignment keeps its tangent's grade: its
// height changes with its station, so the next curve keeps the file's radius.
void MoveAlongGrade(reb::tvert& end, const reb::tvert& neighbour, double station)
{
    const double run = neighbour.station - end.station;
    if (run != 0.0)
        end.elevation += (neighbour.elevation - end.elevation) / run * (station - end.station);
    end.station = station;
}

// A vertex the profile does not take is named, never dropped in silence.
void ReportMissingPvi(INT_PTR i, double station, double start, double end)
{
    if (station < start - kEndSnap || station > end + kEndSnap)
        acutPrintf(L"\nVertex %d at station %s lies beyond the alignment (%s to %s) and was not "
                   L"added.\n",
                   static_cast<int>(i), static_cast<const wchar_t*>(FormatChainage(station)),
                   static_cast<const wchar_t*>(FormatChainage(start)),
                   static_cast<const wchar_t*>(FormatChainage(end)));
    else
        acutPrintf(L"\nVertex %d at station %s could not be added.\n", static_cast<int>(i),
                   static_cast<const wchar_t*>(FormatChainage(station)));
}

// A curve shortened to fit beside its neighbours is named with what it
// became, as the file's radius is no longer what the profile holds.
void ReportShrunkCurve(const wchar_t* profile, INT_PTR i, const reb::tvert& vertex, double tangent)
{
    if (vertex.tangent == tangent)
        return;
    const double change = std::fabs(vertex.gradeOut - vertex.gradeIn);
    acutPrintf(L"\nProfile %s: vertical curve at vertex %d (station %s) shrunk from R %.3f "
               L"(%.3f m long) to R %.3f (%.3f m long) to fit beside its neighbours.\n",
               profile ? profile : L"", static_cast<int>(i),
               static_cast<const wchar_t*>(FormatChainage(vertex.station)), vertex.curve, 2 * tangent,
               change > 0.0 ? 2 * vertex.tangent / change : 0.0, 2 * vertex.tangent);
}

void ShowInView(IAeccProfileView* view, const wchar_t* profileName)
{
    CComPtr<IAeccProfileViewProfiles> entries;
    if (!view || FAILED(view->get_ProfileViewProfiles(&entries)))
        return;
    ForEachItem<IAeccProfileViewProfile>(static_cast<IAeccProfileViewProfiles*>(entries),
                                         [&](IAeccProfileViewProfile* entry) {
                                             CComPtr<IAeccProfile> profile;
                                             if (SUCCEEDED(entry->get_Profile(&profile)) && profile &&
                                                 TextOf(static_cast<IAeccProfile*>(profile),
                                                        &IAeccProfile::get_Name) == profileName)
                                                 entry->put_Draw(VARIANT_TRUE);
                                             return true;
                                         });
}

}  // namespace

int FirstStationFault(const reb::VertexArray& v)
{
    if (v.GetSize() < 2)
        return -1;
    const int d = Direction(v);
    for (INT_PTR i = 1; i < v.GetSize(); ++i)
        if (!(d * (v[i]->station - v[i - 1]->station) > 0.0))
            return static_cast<int>(i);
    return -1;
}

void ComputeGradeLine(reb::VertexArray& v)
{
    const INT_PTR n = v.GetSize();
    if (n < 3)
        return;
    const int d = Direction(v);
    for (INT_PTR i = 1; i + 1 < n; ++i) {
        const reb::tvert& p = *v[i - 1];
        reb::tvert& c = *v[i];
        const reb::tvert& q = *v[i + 1];
        const double runIn = d * (c.station - p.station);
        const double runOut = d * (q.station - c.station);
        c.gradeIn = (c.elevation - p.elevation) / runIn;
        c.gradeOut = (q.elevation - c.elevation) / runOut;
        c.tangent = std::fabs(c.curve * (c.gradeOut - c.gradeIn)) / 2;
        const double startStation = c.station - d * c.tangent;
        const double startElevation = p.elevation + c.gradeIn * (runIn - c.tangent);
        const double endStation = c.station + d * c.tangent;
        const double endElevation = c.elevation + c.gradeOut * c.tangent;
        c.tangentInFraction =
            ShareOf(c.station, c.elevation, startStation, startElevation, p.station, p.elevation);
        c.tangentOutFraction =
            ShareOf(c.station, c.elevation, endStation, endElevation, q.station, q.elevation);
    }
}

ProfileOutcome CreateProfileWithView(const ProfileRequest& r, reb::VertexArray& v)
{
    const INT_PTR n = v.GetSize();
    if (n < 2 || FirstStationFault(v) >= 0)
        return ProfileOutcome::kRefused;
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(FindAlignment(r.site, r.alignment));
    IAeccDatabase* db = CivilDatabase();
    if (!alignment || !db)
        return ProfileOutcome::kNotFound;

    CComPtr<IAeccProfileViews> views;
    alignment->get_ProfileViews(&views);
    CComPtr<IAeccProfileView> view;
    view.Attach(FindView(views, r.profileView));
    double point[3] = {0.0, 0.0, 0.0};
    if (!view) {
        // Asked before anything is made, so a cancel leaves the drawing as it was.
        ads_point picked = {0.0, 0.0, 0.0};
        const int answer = acedGetPoint(nullptr, GetMessageText(116), picked);
        if (answer == RTCAN)
            return ProfileOutcome::kCancelled;
        if (answer == RTNORM)
            for (int k = 0; k < 3; ++k)
                point[k] = picked[k];
    }
    if (r.profileLayer)
        EnsureLayer(r.profileLayer, kNewLayerColor);
    if (!view && views) {
        if (r.profileViewLayer)
            EnsureLayer(r.profileViewLayer, kNewLayerColor);
        CComPtr<IAeccStyles> viewStyles;
        CComPtr<IAeccStyles> bandSets;
        db->get_ProfileViewStyles(&viewStyles);
        db->get_ProfileViewBandSetStyles(&bandSets);
        VARIANT style = StyleObject(viewStyles, ChooseStyle(viewStyles, r.profileViewStyle));
        VARIANT bands = StyleObject(bandSets, ChooseStyle(bandSets, r.bandSet));
        VARIANT location = PointVariant(point[0], point[1], point[2]);
        CComBSTR name(r.profileView);
        CComBSTR layer(r.profileViewLayer ? r.profileViewLayer : L"0");
        views->Add(name, layer, location, style, bands, &view);
        VariantClear(&style);
        VariantClear(&bands);
        VariantClear(&location);
    }

    CComPtr<IAeccStyles> profileStyles;
    db->get_ProfileStyles(&profileStyles);
    VARIANT stylePosition;
    VariantInit(&stylePosition);
    stylePosition.vt = VT_I4;
    stylePosition.lVal = ChooseStyle(profileStyles, r.profileStyle);

    double start = 0.0;
    double end = 0.0;
    alignment->get_StartingStation(&start);
    alignment->get_EndingStation(&end);
    // The end of the grade line at the alignment's start is its last vertex
    // when the stations fall.
    const int d = Direction(v);
    const INT_PTR lowAt = d > 0 ? 0 : n - 1;
    const INT_PTR highAt = d > 0 ? n - 1 : 0;
    if (start - v[lowAt]->station >= 0.0 && start - v[lowAt]->station <= kEndSnap)
        MoveAlongGrade(*v[lowAt], *v[d > 0 ? 1 : n - 2], start + kEndInset);
    if (v[highAt]->station - end >= 0.0 && v[highAt]->station - end <= kEndSnap)
        MoveAlongGrade(*v[highAt], *v[d > 0 ? n - 2 : 1], end - kEndInset);
    // After the ends moved: the grades, and so the curves' lengths, are
    // the file's.
    ComputeGradeLine(v);

    CComPtr<IAeccProfiles> profiles;
    alignment->get_Profiles(&profiles);
    CComPtr<IAeccProfile> profile;
    CComBSTR profileName(r.profile);
    if (!profiles ||
        FAILED(profiles->Add(profileName, r.profileKind == 1 ? 2 : 1, stylePosition, &profile)) ||
        !profile)
        return ProfileOutcome::kBuilt;
    CComBSTR layer(r.profileLayer ? r.profileLayer : L"0");
    profile->put_Layer(layer);

    CComPtr<IAeccProfilePVIs> pvis;
    if (SUCCEEDED(profile->get_PVIs(&pvis)) && pvis) {
        auto addPlain = [&](INT_PTR i) {
            if (!AddPvi(pvis, v[i]->station, v[i]->elevation, kNoCurve, 0.0))
                ReportMissingPvi(i, v[i]->station, start, end);
        };
        addPlain(0);
        addPlain(n - 1);
        double step = kFirstStep;
        const CString failed = GetMessageText(107);
        // Curves are fitted along the alignment, so that a line listed with
        // falling stations shrinks the same curves as when listed rising.
        // Those that fit as filed go in first and keep their length; those
        // that do not are shrunk after them into the room left.
        std::vector<INT_PTR> toShrink;
        const auto fit = [&](INT_PTR i, bool asFiled) {
            const double tangent = v[i]->tangent;
            if (!FitCurve(pvis, v, i, asFiled, step))
                acutPrintf(CheckedFormat(failed, L"Error creating vertex %d.\n"), static_cast<int>(i));
            else
                ReportShrunkCurve(r.profile, i, *v[i], tangent);
        };
        for (INT_PTR k = 1; k + 1 < n; ++k) {
            const INT_PTR i = d > 0 ? k : n - 1 - k;
            if (v[i]->curve == 0.0)
                addPlain(i);
            else if (FitsAsFiled(v, i))
                fit(i, true);
            else
                toShrink.push_back(i);
        }
        for (INT_PTR i : toShrink)
            fit(i, false);
    }
    ShowInView(view, r.profile);
    return ProfileOutcome::kBuilt;
}

}  // namespace civreb

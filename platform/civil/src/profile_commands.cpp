// Script commands of the host that build profiles and feature lines quickly
// (samples and scripted tests).
#include "alignment_link.h"
#include "civil_commands.h"

#include "civil/civil_automation.h"
#include "civil/civil_drawing.h"
#include "civil/civil_fixtures.h"
#include "civil/db_alignment.h"
#include "civil/feature_line_entity.h"
#include "civil/object_view.h"

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbpolyline.h"
#include "acad/edcommand.h"
#include "acad/world_curve.h"
#include "civil/profile_entities.h"

#include <cmath>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace vantor::civil {

namespace {

// A group of their own lets unregisterProfileCommands remove both commands with one call.
constexpr const wchar_t* kCommandGroup = L"VANTOR_CIVIL_PROFILES";

// Null when no document is current, which the calling command has to test.
AcDbDatabase* currentDatabase()
{
    AcApDocument* document = acDocManager->curDocument();
    return document ? document->database() : nullptr;
}

bool isAlignment(const AcDbEntity* entity) { return AeccDbAlignment::cast(entity) != nullptr; }

// "station,elevation" or "station,elevation,length of a parabola"; the
// station also as km+m. why says what is wrong when the text is none.
std::optional<Pvi> parsePvi(const std::wstring& text, std::wstring& why)
{
    const std::vector<std::wstring> fields = detail::commaFields(text);
    // A wrong number of fields leaves why empty; profileCommand then shows the expected form
    // instead of a reason.
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    static const wchar_t* const kFields[] = {L"station", L"elevation", L"parabola length"};
    // The third value stays 0 when only two fields are typed, which makes the PVI a corner without
    // a curve.
    double values[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Only the first field is a station and may be written as km+m; the other two are plain
        // numbers.
        const vantor::host::TypedNumber read =
            i == 0 ? detail::readStation(fields[i]) : vantor::host::readTypedNumber(fields[i]);
        if (!read.taken()) {
            why = std::wstring(kFields[i]) + L" \"" + fields[i] + L"\": " +
                  (read.state == vantor::host::TypedNumber::kRefused ? read.why : L"not a number");
            return std::nullopt;
        }
        values[i] = read.value;
    }
    // A parabola of negative length is none: refused, not made a corner.
    if (values[2] < 0.0) {
        why = std::wstring(kFields[2]) + L" \"" + fields[2] + L"\": not below 0";
        return std::nullopt;
    }
    // "1+250,87.5,120" gives station 1250, elevation 87.5 and a parabola of length 120, while a
    // typed length of 0 gives the same corner as no length.
    const bool curve = values[2] > 0;
    return Pvi{values[0], values[1], curve ? VerticalCurveKind::Parabolic : VerticalCurveKind::None,
               curve ? values[2] : 0.0};
}

// Names are compared exactly, so two that differ in case do not clash. A profile that cannot be
// opened is passed over.
bool profileNameInUse(AcDbObjectId alignment, const std::wstring& name)
{
    for (AcDbObjectId id : profilesOf(alignment)) {
        OpenedObject<AeccDbProfile> profile(id, AcDb::kForRead);
        if (profile && profile->name() == name)
            return true;
    }
    return false;
}

// CIVPROFILE: alignment, name, then PVIs until Enter. Each answer is checked
// as it is given, so a refusal names its line.
void profileCommand()
{
    const AcDbObjectId alignment = detail::pickOfKind(L"\nSelect alignment: ", L"alignment", isAlignment);
    if (alignment.isNull())
        return;
    std::wstring name;
    if (!detail::askRequiredText(L"\nProfile name: ", L"A name", name))
        return;
    if (profileNameInUse(alignment, name)) {
        detail::refuse(L"The alignment has a profile named \"" + name + L"\" already.");
        return;
    }
    double first = 0, last = 0;
    // When no range can be had, bounded is false and stations are accepted without the check
    // below.
    const bool bounded = detail::alignmentStationRange(alignment, first, last);
    std::vector<Pvi> pvis;
    std::vector<std::wstring> typed;  // each PVI as given, to name it
    std::vector<ACHAR> text(4096);
    for (;;) {
        // The 1 lets blanks into the answer, so only Enter ends it.
        const int result = acedGetString(1, L"\nPVI (station,elevation[,parabola length]) or Enter: ", text.data(),
                                         text.size());
        // A cancel drops all the PVIs typed so far; nothing has been added to the drawing yet.
        if (result != RTNORM)
            return;
        if (!text[0])
            break;
        std::wstring why;
        const std::optional<Pvi> pvi = parsePvi(text.data(), why);
        if (!pvi) {
            detail::refuse(L"Not a PVI: \"" + std::wstring(text.data()) + L"\" (" +
                           (why.empty() ? L"station,elevation[,parabola length]" : why) + L").");
            return;
        }
        // Allows for rounding at the ends: on an alignment from 0 to 500, a station of
        // 500.0000000005 passes and 500.001 is refused.
        constexpr double kTolerance = 1e-9;
        if (bounded && (pvi->station < first - kTolerance || pvi->station > last + kTolerance)) {
            wchar_t range[128];
            std::swprintf(range, 128, L"%.3f to %.3f", first, last);
            detail::refuse(L"PVI station " + std::wstring(text.data()).substr(0, std::wstring(text.data()).find(L',')) +
                           L" is off the alignment (stations " + range + L").");
            return;
        }
        pvis.push_back(*pvi);
        typed.emplace_back(text.data());
    }
    // The two PVIs that keep the profile from being made, named as typed.
    ProfileGeometry trial;
    // The PVIs go into a scratch profile in the order typed, and the first one refused ends the
    // command with both culprits named. If clashOf finds no pair, the loop goes on and addProfile
    // below decides.
    for (size_t i = 0; i < pvis.size(); ++i) {
        Pvi a, b;
        if (trial.addPvi(pvis[i]) >= 0 || !trial.clashOf(pvis[i], a, b))
            continue;
        // Finds the typed text of a PVI by exact comparison, looking no further than i because
        // later PVIs are not in the trial yet. other is a position to skip, so that two identical
        // PVIs are not both traced to the same answer: typed first and third, they give 0 and then
        // 2.
        const auto typedAs = [&](const Pvi& p, size_t other) {
            for (size_t j = 0; j <= i; ++j)
                if (j != other && pvis[j].station == p.station && pvis[j].elevation == p.elevation &&
                    pvis[j].curveParameter == p.curveParameter)
                    return j;
            return i;
        };
        // pvis.size() is no position in the list, so the first search skips nothing.
        const size_t first = typedAs(a, pvis.size()), second = typedAs(b, first);
        const bool sameStation = a.station == b.station || std::fabs(a.station - b.station) < 1e-9;
        detail::refuse(L"The PVIs \"" + typed[first] + L"\" and \"" + typed[second] + L"\" do not fit (" +
                       (sameStation ? L"the same station" : L"their curves overlap") + L"): no profile made.");
        return;
    }
    // A null id means that no profile was made, so the message with the count is printed only for
    // one that exists.
    if (addProfile(alignment, name, pvis).isNull())
        detail::refuse(L"The PVIs do not fit (a station twice, or curves that overlap): no profile made.");
    else
        acutPrintf(L"\nProfile %ls with %d PVIs.", name.c_str(), static_cast<int>(pvis.size()));
}

// CIVFEATURELINE: site name (made when missing), polyline, name.
void featureLineCommand()
{
    AcDbDatabase* db = currentDatabase();
    std::wstring siteName, name;
    if (!db || !detail::askRequiredText(L"\nSite name: ", L"A site name", siteName))
        return;
    // A null id here means that the name cannot serve for a site, not that the site was absent: an
    // absent one is made.
    const AcDbObjectId site = detail::siteNamed(db, siteName);
    if (site.isNull()) {
        detail::refuse(L"\"" + siteName + L"\" cannot be a site's name.");
        return;
    }
    const AcDbObjectId polylineId = detail::pickOfKind(L"\nSelect polyline: ", L"lightweight polyline",
                                                       [](const AcDbEntity* e) { return AcDbPolyline::cast(e) != nullptr; });
    if (polylineId.isNull())
        return;
    // A polyline that cannot give a feature line is refused at the pick, before its name is asked.
    std::vector<FeatureLinePoint> points;
    // These results are taken out of the block so that the polyline is closed again before the
    // next prompt and before the feature line is added.
    bool notInPlan = false;
    const wchar_t* noPath = nullptr;
    {
        OpenedObject<AcDbPolyline> polyline(polylineId, AcDb::kForRead);
        points = featureLinePointsOf(*polyline);
        notInPlan = curves::isNotInPlan(polyline.get());
        noPath = curves::noPathReason(polyline.get());
    }
    const std::wstring named = L"The polyline #" + detail::handleText(polylineId);
    if (notInPlan) {
        detail::refuse(named + L" is " + curves::kNotInPlanReason + L": no feature line made.");
        return;
    }
    // noPath carries its own reason; without one, fewer than two points is reported as a polyline
    // of one vertex.
    if (noPath || points.size() < 2) {
        detail::refuse(named + L" gives no path: " + (noPath ? noPath : L"a polyline of one vertex") +
                       L"; no feature line made.");
        return;
    }
    if (!detail::askRequiredText(L"\nFeature line name: ", L"A name", name))
        return;
    // The name is checked by addFeatureLine itself, which gives a null id when it is refused.
    if (addFeatureLine(site, name, points).isNull())
        detail::refuse(L"The name " + name + L" is in use: no feature line made.");
    else
        acutPrintf(L"\nFeature line %ls with %d points.", name.c_str(), static_cast<int>(points.size()));
}

} // namespace

void registerProfileCommands()
{
    detail::addCommand(kCommandGroup, L"CIVPROFILE", &profileCommand);
    detail::addCommand(kCommandGroup, L"CIVFEATURELINE", &featureLineCommand);
}

// Removing the group takes out every command that registerProfileCommands added under it.
void unregisterProfileCommands()
{
    acedRegCmds->removeGroup(kCommandGroup);
}

} // namespace vantor::civil

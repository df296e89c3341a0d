// Host command of the civil layer that gives an alignment its superelevation,
// for scripts and samples: CIVSUPERELEVATION asks for the alignment and then
// its superelevation stations, one a line as "station,left,right" (the cross
// slopes of the two sides in per cent, negative falling away from the
// alignment), ended by an empty line. They replace what the alignment had; no
// station at all removes it.
#include "alignment_link.h"
#include "civil_commands.h"

#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"

#include <cwchar>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantor::civil::detail {

namespace {

// Stations closer than this are one superelevation station.
constexpr double kSameStation = 1e-6;

// "station,left,right": the station also as km+m; why names the field that
// is wrong.
std::optional<AeccSuperElevation> parseSuperElevation(const std::wstring& text, std::wstring& why)
{
    const std::vector<std::wstring> fields = commaFields(text);
    if (fields.size() != 3) {
        why = L"station,left,right";
        return std::nullopt;
    }
    static const wchar_t* const kFields[] = {L"station", L"left cross slope", L"right cross slope"};
    double values[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < 3; ++i) {
        const vantor::host::TypedNumber read =
            i == 0 ? readStation(fields[i]) : vantor::host::readTypedNumber(fields[i]);
        if (!read.taken()) {
            why = std::wstring(kFields[i]) + L" \"" + fields[i] + L"\": " +
                  (read.state == vantor::host::TypedNumber::kRefused ? read.why : L"not a number");
            return std::nullopt;
        }
        values[i] = read.value;
    }
    return AeccSuperElevation{values[0], values[1], values[2]};
}

std::wstring stationRange(double first, double last)
{
    wchar_t range[128];
    std::swprintf(range, 128, L"%.3f to %.3f", first, last);
    return range;
}

// Each answer is checked as it is given, so a refusal names its line, and
// nothing changes until the list is complete.
void superElevationCommand()
{
    const AcDbObjectId id = pickOfKind(L"\nSelect alignment: ", L"alignment",
                                       [](const AcDbEntity* e) { return AeccDbAlignment::cast(e) != nullptr; });
    if (id.isNull())
        return;
    double first = 0.0, last = 0.0;
    const bool bounded = alignmentStationRange(id, first, last);
    std::vector<AeccSuperElevation> stations;
    std::set<double> given;
    for (;;) {
        std::wstring text;
        if (askLine(L"\nSuperelevation (station,left,right in %) or Enter: ", text) != RTNORM)
            return;
        if (text.empty())
            break;
        std::wstring why;
        const std::optional<AeccSuperElevation> station = parseSuperElevation(text, why);
        if (!station) {
            refuse(L"Not a superelevation station: \"" + text + L"\" (" + why + L").");
            return;
        }
        if (bounded && (station->station < first - kSameStation || station->station > last + kSameStation)) {
            refuse(L"Superelevation station " + text.substr(0, text.find(L',')) +
                   L" is off the alignment (stations " + stationRange(first, last) + L").");
            return;
        }
        const auto near = given.lower_bound(station->station - kSameStation);
        if (near != given.end() && *near <= station->station + kSameStation) {
            refuse(L"Superelevation station " + text.substr(0, text.find(L',')) + L" is given twice.");
            return;
        }
        given.insert(station->station);
        stations.push_back(*station);
    }
    OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForWrite);
    if (!alignment || alignment->setSuperElevations(stations) != Acad::eOk) {
        refuse(L"The alignment's superelevation cannot be changed.");
        return;
    }
    const std::vector<AeccSuperElevation>& kept = alignment->superElevations();
    if (kept.empty())
        acutPrintf(L"\nAlignment \"%ls\": no superelevation.", alignment->name().c_str());
    else
        acutPrintf(L"\nAlignment \"%ls\": superelevation at %d stations, %ls.", alignment->name().c_str(),
                   static_cast<int>(kept.size()), stationRange(kept.front().station, kept.back().station).c_str());
}

} // namespace

void registerSuperElevationCommand()
{
    addCommand(kCivilCommandGroup, L"CIVSUPERELEVATION", &superElevationCommand);
}

} // namespace vantor::civil::detail

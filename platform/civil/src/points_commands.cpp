// Host commands that build points and sample lines, for scripts and samples.
//
// CIVPOINTS asks for points until Enter, each added with the next free
// number, then for a point group (Enter: none; a missing group is added)
// that is to include them.
//
// CIVSAMPLELINES asks for an alignment's name, a new sample-line group's
// name, stations (km+m or numbers, separated by blanks or commas, or a range
// "FIRST to LAST every STEP", at most kMostSampleLinesPerCommand lines) and
// the swath widths left and right, and adds a sample line at each station.
#include "points_commands.h"

#include "civil_commands.h"
#include "sample_line_stations.h"

#include "civil/civil_drawing.h"
#include "civil/db_alignment.h"
#include "civil/db_point_group.h"
#include "civil/db_points.h"
#include "civil/db_sample_lines.h"
#include "civil/object_view.h"
#include "civil/point_numbers.h"
#include "civil/points_drawing.h"
#include "civil/sample_lines_drawing.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/arx.h"
#include "acad/dbdatabase.h"
#include "acad/edcommand.h"

#include <cmath>
#include <string>
#include <vector>

namespace vantor::civil::detail {

namespace {

AcDbObjectId pointGroupNamed(AcDbDatabase* db, const std::wstring& name)
{
    for (AcDbObjectId id : pointGroupsOf(db)) {
        OpenedObject<AeccDbPointGroup> group(id, AcDb::kForRead);
        if (group && group->name() == name)
            return id;
    }
    AcDbObjectId id;
    addPointGroup(db, name, id);
    return id;
}

void createPointsCommand()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    // The points are added once every answer is in: a cancel at any prompt
    // leaves the drawing as it was.
    std::vector<AcGePoint3d> given;
    ads_point at;
    int rc;
    while ((rc = acedGetPoint(nullptr, L"\nPoint <done>: ", at)) == RTNORM)
        given.emplace_back(at[0], at[1], at[2]);
    if (rc == RTCAN)
        return;
    if (given.empty()) {
        refuse(L"No point given.");
        return;
    }
    std::wstring groupName;
    if (askLine(L"\nPoint group <none>: ", groupName) != RTNORM)
        return;
    std::vector<long> numbers;
    for (const AcGePoint3d& p : given) {
        AcDbObjectId id;
        if (addPoint(db, p, id) != Acad::eOk) {
            refuse(L"No point number is left.");
            return;
        }
        OpenedObject<AeccDbCogoPoint> point(id, AcDb::kForRead);
        numbers.push_back(point->number());
    }
    const std::wstring added = formatPointNumbers(numbers);
    if (!groupName.empty()) {
        const AcDbObjectId groupId = pointGroupNamed(db, groupName);
        OpenedObject<AeccDbPointGroup> group(groupId, AcDb::kForWrite);
        if (group) {
            const std::wstring before = group->includeNumbers();
            group->setIncludeNumbers(before.empty() ? added : before + L", " + added);
        }
    }
    acutPrintf(L"\nPoints %ls added.", added.c_str());
}

void createSampleLinesCommand()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    std::wstring alignmentName;
    if (!askRequiredText(L"\nAlignment name: ", L"An alignment name", alignmentName))
        return;
    AcDbObjectId alignmentId;
    for (AcDbObjectId id : allAlignments(db)) {
        OpenedObject<AeccDbAlignment> alignment(id, AcDb::kForRead);
        if (alignment && alignment->name() == alignmentName)
            alignmentId = id;
    }
    if (alignmentId.isNull()) {
        refuse(L"No alignment is named \"" + alignmentName + L"\".");
        return;
    }
    std::wstring groupName;
    if (!askRequiredText(L"\nSample-line group name: ", L"A group name", groupName))
        return;
    for (AcDbObjectId id : sampleLineGroupsOf(alignmentId)) {
        OpenedObject<AeccDbSampleLineGroup> group(id, AcDb::kForRead);
        if (group && group->name() == groupName) {
            refuse(L"The alignment has a sample-line group named \"" + groupName + L"\" already.");
            return;
        }
    }
    double first = 0.0, last = 0.0;
    {
        OpenedObject<AeccDbAlignment> alignment(alignmentId, AcDb::kForRead);
        first = alignment->startingStation();
        last = alignment->endingStation();
    }
    std::wstring list;
    if (askLine(L"\nStations (a list, or FIRST to LAST every STEP): ", list) != RTNORM)
        return;
    const SampleLineStations read = readSampleLineStations(list, first, last);
    if (!read.refusal.empty()) {
        refuse(read.refusal);
        return;
    }
    ads_real left = 20.0, right = 20.0;
    acedInitGet(RSG_NONEG, nullptr);
    if (acedGetReal(L"\nLeft swath width <20>: ", &left) == RTCAN)
        return;
    acedInitGet(RSG_NONEG, nullptr);
    if (acedGetReal(L"\nRight swath width <20>: ", &right) == RTCAN)
        return;
    if (!std::isfinite(left) || !std::isfinite(right)) {
        refuse(L"A swath width must be a finite number.");
        return;
    }
    const AcDbObjectId groupId = addSampleLinesAtStations(alignmentId, groupName, read.stations, left, right);
    if (groupId.isNull()) {
        refuse(L"The sample lines could not be made (group name in use, a station off the alignment "
               L"or a negative width).");
        return;
    }
    acutPrintf(L"\nSample-line group \"%ls\" #%ls: %d sample lines", groupName.c_str(), handleText(groupId).c_str(),
               static_cast<int>(sampleLinesOf(groupId).size()));
}

} // namespace

void registerPointCommands()
{
    addCommand(kCivilCommandGroup, L"CIVPOINTS", &createPointsCommand);
    addCommand(kCivilCommandGroup, L"CIVSAMPLELINES", &createSampleLinesCommand);
}

} // namespace vantor::civil::detail

#include "civil/sample_lines_drawing.h"

#include "named_objects.h"
#include "rename_object.h"

#include "civil/db_alignment.h"
#include "civil/db_sample_lines.h"
#include "civil/object_view.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbsymtb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantor::civil {

namespace {

AcDbObjectId groupsDictionary(AcDbDatabase* db, bool create)
{
    return detail::namedDictionary(db, kSampleLineGroupsDictionaryKey, create);
}

bool live(AcDbObjectId id) { return id.isValid() && !id.isErased(); }

bool groupNameInUse(AcDbObjectId alignmentId, const std::wstring& name, AcDbObjectId except)
{
    return detail::nameInUse<AeccDbSampleLineGroup>(sampleLineGroupsOf(alignmentId), name, except);
}

bool lineNameInUse(AcDbObjectId groupId, const std::wstring& name, AcDbObjectId except)
{
    return detail::nameInUse<AeccDbSampleLine>(sampleLinesOf(groupId), name, except);
}

// Appends a new sample line to model space and to its group.
Acad::ErrorStatus appendLine(AeccDbSampleLineGroup& group, AeccDbSampleLine* line, AcDbObjectId& lineId)
{
    AcDbDatabase* db = group.database();
    line->setDatabaseDefaults(db);
    line->setGroupId(group.objectId());
    OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
    const Acad::ErrorStatus es = space ? space->appendAcDbEntity(lineId, line) : space.status();
    if (es != Acad::eOk) {
        delete line;
        return es;
    }
    line->close();
    return group.appendSampleLine(lineId);
}

std::vector<Point3> plainVertices(const std::vector<AcGePoint3d>& vertices)
{
    std::vector<Point3> out;
    for (const AcGePoint3d& v : vertices)
        out.push_back({v.x, v.y, v.z});
    return out;
}

} // namespace

std::vector<AcDbObjectId> sampleLineGroupsOf(AcDbObjectId alignmentId)
{
    std::vector<AcDbObjectId> ids;
    if (!live(alignmentId))
        return ids;
    for (AcDbObjectId id : detail::dictionaryEntries(groupsDictionary(alignmentId.database(), false))) {
        OpenedObject<AeccDbSampleLineGroup> group(id, AcDb::kForRead);
        if (group && group->alignmentId() == alignmentId)
            ids.push_back(id);
    }
    return ids;
}

Acad::ErrorStatus addSampleLineGroup(AcDbObjectId alignmentId, const std::wstring& name,
                                     AcDbObjectId& groupId)
{
    if (name.empty())
        return Acad::eInvalidInput;
    OpenedObject<AeccDbAlignment> alignment(alignmentId, AcDb::kForRead);
    if (!alignment)
        return alignment.status();
    if (groupNameInUse(alignmentId, name, AcDbObjectId()))
        return Acad::eDuplicateRecordName;
    OpenedObject<AcDbDictionary> dict(groupsDictionary(alignment->database(), true), AcDb::kForWrite);
    if (!dict)
        return dict.status();
    // Groups of different alignments may share a name: keys of their own.
    auto* group = new AeccDbSampleLineGroup();
    group->setName(name);
    group->setAlignmentId(alignmentId);
    return detail::addEntry(*dict, detail::freeKey(*dict, L"GROUP"), group, groupId);
}

Acad::ErrorStatus renameSampleLineGroup(AcDbObjectId groupId, const std::wstring& name)
{
    return detail::renameObject<AeccDbSampleLineGroup>(groupId, name, [&](const AeccDbSampleLineGroup& group) {
        return groupNameInUse(group.alignmentId(), name, groupId);
    });
}

std::vector<AcDbObjectId> sampleLinesOf(AcDbObjectId groupId)
{
    std::vector<std::pair<double, AcDbObjectId>> byStation;
    {
        OpenedObject<AeccDbSampleLineGroup> group(groupId, AcDb::kForRead);
        if (!group)
            return {};
        for (AcDbObjectId id : group->sampleLineIds()) {
            if (!live(id))
                continue;
            OpenedObject<AeccDbSampleLine> line(id, AcDb::kForRead);
            if (line)
                byStation.emplace_back(line->station(), id);
        }
    }
    std::stable_sort(byStation.begin(), byStation.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AcDbObjectId> ids;
    for (const auto& entry : byStation)
        ids.push_back(entry.second);
    return ids;
}

Acad::ErrorStatus addSampleLineAtStation(AcDbObjectId groupId, const std::wstring& name, double station,
                                         double leftWidth, double rightWidth, AcDbObjectId& lineId)
{
    if (name.empty() || !std::isfinite(station))
        return Acad::eInvalidInput;
    if (lineNameInUse(groupId, name, AcDbObjectId()))
        return Acad::eDuplicateRecordName;
    OpenedObject<AeccDbSampleLineGroup> group(groupId, AcDb::kForWrite);
    if (!group)
        return group.status();
    std::vector<Point3> vertices;
    {
        OpenedObject<AeccDbAlignment> alignment(group->alignmentId(), AcDb::kForRead);
        if (!alignment)
            return alignment.status();
        vertices = sampleLineVertices(alignment->geometry(), station, leftWidth, rightWidth);
    }
    if (vertices.empty())
        return Acad::eInvalidInput;
    auto* line = new AeccDbSampleLine();
    line->setName(name);
    line->setStation(station);
    line->setWidths(leftWidth, rightWidth);
    std::vector<AcGePoint3d> points;
    for (const Point3& v : vertices)
        points.emplace_back(v.x, v.y, v.z);
    line->setVertices(std::move(points));
    return appendLine(*group, line, lineId);
}

Acad::ErrorStatus addSampleLineThrough(AcDbObjectId groupId, const std::wstring& name,
                                       const std::vector<AcGePoint3d>& vertices, AcDbObjectId& lineId)
{
    if (name.empty() || vertices.size() < 2 ||
        !std::all_of(vertices.begin(), vertices.end(), [](const AcGePoint3d& v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        }))
        return Acad::eInvalidInput;
    if (lineNameInUse(groupId, name, AcDbObjectId()))
        return Acad::eDuplicateRecordName;
    OpenedObject<AeccDbSampleLineGroup> group(groupId, AcDb::kForWrite);
    if (!group)
        return group.status();
    std::optional<SampleLineReference> reference;
    double left = 0.0, right = 0.0;
    {
        OpenedObject<AeccDbAlignment> alignment(group->alignmentId(), AcDb::kForRead);
        if (!alignment)
            return alignment.status();
        const AlignmentGeometry& geometry = alignment->geometry();
        reference = sampleLineReference(geometry, plainVertices(vertices));
        if (!reference)
            return Acad::eInvalidInput;
        // Swath widths: how far the line reaches to either side.
        for (const AcGePoint3d& v : vertices) {
            double s = 0.0, o = 0.0;
            if (geometry.stationOffset(v.x, v.y, s, o)) {
                left = std::max(left, -o);
                right = std::max(right, o);
            }
        }
    }
    auto* line = new AeccDbSampleLine();
    line->setName(name);
    line->setStation(reference->station);
    line->setWidths(left, right);
    line->setVertices(vertices);
    return appendLine(*group, line, lineId);
}

Acad::ErrorStatus renameSampleLine(AcDbObjectId lineId, const std::wstring& name)
{
    return detail::renameObject<AeccDbSampleLine>(lineId, name, [&](const AeccDbSampleLine& line) {
        return lineNameInUse(line.groupId(), name, lineId);
    });
}

AcDbObjectId alignmentOfSampleLine(AcDbObjectId lineId)
{
    OpenedObject<AeccDbSampleLine> line(lineId, AcDb::kForRead);
    if (!line)
        return {};
    OpenedObject<AeccDbSampleLineGroup> group(line->groupId(), AcDb::kForRead);
    return group ? group->alignmentId() : AcDbObjectId();
}

std::vector<SectionPoint> sectionAcross(AcDbObjectId lineId, const SegmentSampler& sampler)
{
    std::vector<Point3> vertices;
    {
        OpenedObject<AeccDbSampleLine> line(lineId, AcDb::kForRead);
        if (!line)
            return {};
        vertices = plainVertices(line->vertices());
    }
    OpenedObject<AeccDbAlignment> alignment(alignmentOfSampleLine(lineId), AcDb::kForRead);
    if (!alignment)
        return {};
    const auto reference = sampleLineReference(alignment->geometry(), vertices);
    if (!reference)
        return {};
    return sampleSection(vertices, *reference, sampler);
}

AcDbObjectId addSampleLinesAtStations(AcDbObjectId alignmentId, const std::wstring& groupName,
                                      const std::vector<double>& stations, double leftWidth,
                                      double rightWidth)
{
    AcDbObjectId groupId;
    if (addSampleLineGroup(alignmentId, groupName, groupId) != Acad::eOk)
        return {};
    std::vector<AcDbObjectId> made{groupId};
    for (double station : stations) {
        // Station text as "km+metres": 1234.5 -> "1+234.50".
        const long long cm = std::llround(std::fabs(station) * 100.0);
        wchar_t name[64];
        std::swprintf(name, 64, L"%ls%lld+%03lld.%02lld", station < 0 ? L"-" : L"", cm / 100000,
                      (cm / 100) % 1000, cm % 100);
        AcDbObjectId lineId;
        if (addSampleLineAtStation(groupId, name, station, leftWidth, rightWidth, lineId) != Acad::eOk) {
            // All or nothing: what was made is taken back.
            for (AcDbObjectId id : made) {
                OpenedObject<AcDbObject> object(id, AcDb::kForWrite);
                if (object)
                    object->erase();
            }
            return {};
        }
        made.push_back(lineId);
    }
    return groupId;
}

} // namespace vantor::civil

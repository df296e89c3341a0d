#include "civil/db_sample_lines.h"
#include "civil/alignment_geometry.h"
#include "civil/db_alignment.h"
#include "civil/entity_display.h"
#include "civil/object_view.h"
#include "civil/sample_line_geometry.h"

#include "acad/dbextents.h"
#include "acad/dbopen.h"
#include "acad/gemat3d.h"
#include "db_change.h"
#include "dxf_items.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

ACRX_DXF_DEFINE_MEMBERS(AeccDbSampleLineGroup, AcDbObject, 0, 0, 0, AECC_SAMPLE_LINE_GROUP, AeccLand)
ACRX_DXF_DEFINE_MEMBERS(AeccDbSampleLine, AcDbEntity, 0, 0, 0, AECC_SAMPLE_LINE, AeccLand)

using vantor::civil::detail::changeObject;
using vantor::civil::detail::DxfCursor;
using vantor::civil::detail::readDxfItems;

namespace {

// A line whose crossing lies this near its station crosses at its station.
constexpr double kSameStation = 1e-6;

// The station where the line crosses the alignment; none when it crosses
// it nowhere.
std::optional<double> crossingStation(const vantor::civil::AlignmentGeometry& alignment,
                                      const std::vector<AcGePoint3d>& vertices)
{
    std::vector<vantor::civil::Point3> plain;
    for (const AcGePoint3d& v : vertices)
        plain.push_back({v.x, v.y, v.z});
    const auto reference = vantor::civil::sampleLineReference(alignment, plain);
    if (!reference || reference->offset != 0.0)
        return std::nullopt;
    return reference->station;
}

} // namespace

// ---- AeccDbSampleLineGroup ----

Acad::ErrorStatus AeccDbSampleLineGroup::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}
Acad::ErrorStatus AeccDbSampleLineGroup::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { m_description = description; });
}
Acad::ErrorStatus AeccDbSampleLineGroup::setAlignmentId(AcDbObjectId alignment)
{
    return changeObject(this, [&] { m_alignment = alignment; });
}
Acad::ErrorStatus AeccDbSampleLineGroup::appendSampleLine(AcDbObjectId line)
{
    return changeObject(this, [&] { m_lines.push_back(line); });
}

void AeccDbSampleLineGroup::modified(const AcDbObject* object)
{
    if (const AeccDbSampleLine* line = AeccDbSampleLine::cast(object)) {
        lineModified(*line);
        return;
    }
    const AeccDbAlignment* alignment = AeccDbAlignment::cast(object);
    // An undo restores the lines together with the alignment.
    if (!alignment || object->objectId() != m_alignment || object->isErased() || object->isUndoing())
        return;
    for (AcDbObjectId id : m_lines) {
        if (!id.isValid() || id.isErased())
            continue;
        // A line open elsewhere (moved in the same selection) moved with its frame already.
        vantor::civil::OpenedObject<AeccDbSampleLine> line(id, AcDb::kForWrite);
        if (line)
            line->follow(alignment->geometry());
    }
}

void AeccDbSampleLineGroup::lineModified(const AeccDbSampleLine& edited)
{
    // Reactors hear of an edit once the whole selection has been edited: a
    // line whose frame is where its alignment has its station went along
    // with the alignment, or only changed shape there.
    if (edited.isErased() || edited.isUndoing() || edited.groupId() != objectId() || !m_alignment.isValid() ||
        m_alignment.isErased())
        return;
    vantor::civil::OpenedObject<AeccDbAlignment> alignment(m_alignment, AcDb::kForRead);
    if (alignment && edited.isNotifying())
        const_cast<AeccDbSampleLine&>(edited).settle(alignment->geometry());
}

Acad::ErrorStatus AeccDbSampleLineGroup::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbObject::dwgOutFields(f);
    f->writeString(m_name.c_str());
    f->writeString(m_description.c_str());
    f->writeSoftPointerId(m_alignment);
    f->writeUInt32(static_cast<Adesk::UInt32>(m_lines.size()));
    for (AcDbObjectId id : m_lines)
        f->writeSoftPointerId(id);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSampleLineGroup::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbObject::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    f->readString(m_name);
    f->readString(m_description);
    f->readSoftPointerId(&m_alignment);
    Adesk::UInt32 n = 0;
    f->readUInt32(&n);
    m_lines.clear();
    for (Adesk::UInt32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
        AcDbObjectId id;
        f->readSoftPointerId(&id);
        m_lines.push_back(id);
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSampleLineGroup::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbObject::dxfOutFields(f);
    f->writeString(100, L"AeccDbSampleLineGroup");
    f->writeString(1, m_name.c_str());
    f->writeString(3, m_description.c_str());
    f->writeObjectId(340, m_alignment);
    // Erased sample lines are not in the file: neither are their references.
    std::vector<AcDbObjectId> live;
    for (AcDbObjectId id : m_lines)
        if (id.isValid() && !id.isErased())
            live.push_back(id);
    f->writeInt32(90, static_cast<Adesk::Int32>(live.size()));
    for (AcDbObjectId id : live)
        f->writeObjectId(330, id);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSampleLineGroup::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbObject::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbSampleLineGroup", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    m_name = in.text(1);
    m_description = in.text(3);
    if (const auto* id = in.take(340))
        m_alignment = id->id;
    const long n = in.integer(90);
    m_lines.clear();
    for (long i = 0; i < n && !in.failed(); ++i)
        if (const auto* id = in.take(330))
            m_lines.push_back(id->id);
    return vantor::civil::detail::dxfSectionResult(f, in);
}

// ---- AeccDbSampleLine ----

Acad::ErrorStatus AeccDbSampleLine::setGroupId(AcDbObjectId group)
{
    return changeObject(this, [&] { m_group = group; });
}
Acad::ErrorStatus AeccDbSampleLine::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}
Acad::ErrorStatus AeccDbSampleLine::setStation(double station)
{
    return changeObject(this, [&] {
        m_station = station;
        m_stationSet = true;
    });
}
Acad::ErrorStatus AeccDbSampleLine::setWidths(double left, double right)
{
    if (!(left >= 0.0) || !(right >= 0.0))
        return Acad::eInvalidInput;
    return changeObject(this, [&] {
        m_leftWidth = left;
        m_rightWidth = right;
    });
}
Acad::ErrorStatus AeccDbSampleLine::setVertices(std::vector<AcGePoint3d> vertices)
{
    return changeObject(this, [&] {
        m_vertices = std::move(vertices);
        m_placeSet = true;
    });
}

Acad::ErrorStatus AeccDbSampleLine::setAnchor(const AcGePoint3d& anchor, double bearing)
{
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(bearing))
        return Acad::eInvalidInput;
    return changeObject(this, [&] {
        m_anchor = anchor;
        m_anchorBearing = bearing;
    });
}

Acad::ErrorStatus AeccDbSampleLine::follow(const vantor::civil::AlignmentGeometry& alignment)
{
    return moveTo(alignment, m_station, false);
}

Acad::ErrorStatus AeccDbSampleLine::moveTo(const vantor::civil::AlignmentGeometry& alignment, double station,
                                           bool notifying)
{
    vantor::civil::StationLocation at;
    // Without a frame there is nothing to keep the shape in.
    if (!m_anchorFiled || !alignment.pointLocation(station, 0.0, at))
        return Acad::eInvalidInput;
    if (station == m_station && at.easting == m_anchor.x && at.northing == m_anchor.y &&
        at.bearing == m_anchorBearing)
        return Acad::eOk;
    // Bearings turn clockwise: the line turns counter-clockwise by old minus new.
    const double turn = m_anchorBearing - at.bearing;
    const double c = std::cos(turn), s = std::sin(turn);
    const auto change = [&] {
        for (AcGePoint3d& v : m_vertices) {
            const double dx = v.x - m_anchor.x, dy = v.y - m_anchor.y;
            v.x = at.easting + c * dx - s * dy;
            v.y = at.northing + s * dx + c * dy;
        }
        m_station = station;
        m_anchor = AcGePoint3d(at.easting, at.northing, m_anchor.z);
        m_anchorBearing = at.bearing;
    };
    if (!notifying)
        return changeObject(this, change);
    change();
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbSampleLine::settle(const vantor::civil::AlignmentGeometry& alignment)
{
    // Called while the edit is being told (the line closed, notifying): the
    // edit's own undo record holds the line as it was before it, and no one
    // may open the line meanwhile, so the change is made in place.
    if (!isNotifying())
        return Acad::eNotApplicable;
    // A station set alone moves the line there; a line moved takes its station.
    const bool stationSet = m_stationSet && !m_placeSet;
    m_stationSet = m_placeSet = false;
    vantor::civil::StationLocation at;
    if (!m_anchorFiled || !alignment.pointLocation(m_station, 0.0, at))
        return Acad::eInvalidInput;
    // Rounding of the frame moved with the line is no move along the alignment.
    const double magnitude = std::max({1.0, std::abs(at.easting), std::abs(at.northing)});
    if (std::hypot(at.easting - m_anchor.x, at.northing - m_anchor.y) <= 1e-12 * magnitude + 1e-9 &&
        std::abs(std::remainder(at.bearing - m_anchorBearing, 2.0 * std::numbers::pi)) <= 1e-9)
        return Acad::eOk;
    if (stationSet)
        return moveTo(alignment, m_station, true);
    // Where the line now crosses the alignment is its station; one that
    // crosses it nowhere goes back to its station.
    const std::optional<double> crossing = crossingStation(alignment, m_vertices);
    if (!crossing || !alignment.pointLocation(*crossing, 0.0, at))
        return moveTo(alignment, m_station, true);
    m_station = *crossing;
    m_anchor = AcGePoint3d(at.easting, at.northing, m_anchor.z);
    m_anchorBearing = at.bearing;
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbSampleLine::transformBy(const AcGeMatrix3d& xform)
{
    return changeObject(this, [&] {
        m_placeSet = true;
        for (AcGePoint3d& v : m_vertices)
            v.transformBy(xform);
        // The frame goes along, so a line moved with its alignment is not moved twice.
        const AcGeVector3d along(std::sin(m_anchorBearing), std::cos(m_anchorBearing), 0.0);
        AcGeVector3d turned = along;
        turned.transformBy(xform);
        if (turned != along)
            m_anchorBearing = std::atan2(turned.x, turned.y);
        m_anchor.transformBy(xform);
    });
}

void AeccDbSampleLine::completeDefaults(AcDbDatabase* db)
{
    AcDbEntity::completeDefaults(db);
    // A line being appended joins its group afterwards, which links it then.
    if (objectId().isNull() || !m_group.isValid() || m_group.isErased())
        return;
    AcDbObjectId alignmentId;
    {
        vantor::civil::OpenedObject<AeccDbSampleLineGroup> group(m_group, AcDb::kForRead);
        if (!group)
            return;
        alignmentId = group->alignmentId();
    }
    AeccDbAlignment* alignment = nullptr;
    if (!alignmentId.isValid() || alignmentId.isErased() ||
        acdbOpenObject(alignment, alignmentId, AcDb::kForWrite) != Acad::eOk)
        return;
    vantor::civil::StationLocation at;
    // A line of an older drawing may have been moved there, its station
    // staying behind (with its frame or without one, which older releases
    // did not file): it takes the station where it crosses the alignment,
    // and its frame there, as a line moved today does.
    const std::optional<double> crossing = crossingStation(alignment->geometry(), m_vertices);
    if (crossing && std::abs(*crossing - m_station) > kSameStation) {
        m_station = *crossing;
        m_anchorFiled = false;
    }
    if (!m_anchorFiled && alignment->geometry().pointLocation(m_station, 0.0, at)) {
        m_anchor.set(at.easting, at.northing, 0.0);
        m_anchorBearing = at.bearing;
        m_anchorFiled = true;
    }
    // A new follower is no change of the alignment's own data.
    alignment->addPersistentReactor(m_group);
    alignment->closeQuietlyInternal();
    // Nor is the group's hearing of this line's edits a change of the line.
    if (!hasPersistentReactor(m_group)) {
        if (writeAllowed()) {
            addPersistentReactor(m_group);
        } else if (AeccDbSampleLine* self = nullptr;
                   acdbOpenObject(self, objectId(), AcDb::kForWrite) == Acad::eOk) {
            self->addPersistentReactor(m_group);
            self->closeQuietlyInternal();
        }
    }
}

Acad::ErrorStatus AeccDbSampleLine::getGeomExtents(AcDbExtents& extents) const
{
    if (m_vertices.empty())
        return Acad::eNotApplicable;
    extents = AcDbExtents();
    for (const AcGePoint3d& v : m_vertices)
        extents.addPoint(v);
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbSampleLine::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbEntity::dwgOutFields(f);
    f->writeSoftPointerId(m_group);
    f->writeString(m_name.c_str());
    f->writeDouble(m_station);
    f->writeDouble(m_leftWidth);
    f->writeDouble(m_rightWidth);
    f->writeUInt32(static_cast<Adesk::UInt32>(m_vertices.size()));
    for (const AcGePoint3d& v : m_vertices)
        f->writePoint3d(v);
    f->writePoint3d(m_anchor);
    f->writeDouble(m_anchorBearing);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSampleLine::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbEntity::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    f->readSoftPointerId(&m_group);
    f->readString(m_name);
    f->readDouble(&m_station);
    f->readDouble(&m_leftWidth);
    f->readDouble(&m_rightWidth);
    Adesk::UInt32 n = 0;
    f->readUInt32(&n);
    m_vertices.clear();
    for (Adesk::UInt32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
        AcGePoint3d v;
        f->readPoint3d(&v);
        m_vertices.push_back(v);
    }
    f->readPoint3d(&m_anchor);
    f->readDouble(&m_anchorBearing);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSampleLine::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbEntity::dxfOutFields(f);
    vantor::civil::writeProxyGraphics(f, *this);
    f->writeString(100, L"AeccDbSampleLine");
    f->writeObjectId(340, m_group);
    f->writeString(1, m_name.c_str());
    f->writeDouble(40, m_station);
    f->writeDouble(41, m_leftWidth);
    f->writeDouble(42, m_rightWidth);
    f->writeInt32(90, static_cast<Adesk::Int32>(m_vertices.size()));
    for (const AcGePoint3d& v : m_vertices)
        f->writePoint3d(10, v);
    // A frame not known is left out, so that the next reading derives it.
    if (m_anchorFiled) {
        f->writePoint3d(11, m_anchor);
        f->writeDouble(43, m_anchorBearing);
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSampleLine::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbEntity::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbSampleLine", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    if (const auto* id = in.take(340))
        m_group = id->id;
    m_name = in.text(1);
    m_station = in.real(40);
    m_leftWidth = in.real(41);
    m_rightWidth = in.real(42);
    const long n = in.integer(90);
    m_vertices.clear();
    for (long i = 0; i < n && !in.failed(); ++i)
        if (const auto* at = in.take(10))
            m_vertices.emplace_back(at->point[0], at->point[1], at->point[2]);
    // Drawings saved before lines kept their frame have none.
    m_anchorFiled = in.at(11);
    if (m_anchorFiled) {
        const auto* at = in.take(11);
        m_anchor.set(at->point[0], at->point[1], at->point[2]);
        m_anchorBearing = in.real(43);
    } else {
        m_anchor = AcGePoint3d();
        m_anchorBearing = 0.0;
    }
    return vantor::civil::detail::dxfSectionResult(f, in);
}

/*
 * Keeps a triangulated surface as a drawing entity, together with the records of what it was built
 * from: point files, breakline definitions, point groups and elevation ranges. Edits go through
 * changeObject and alter the records and the geometry in m_surface side by side. Filing writes the
 * records first and then the definition points, faces, breaklines and boundaries, from which
 * reading builds a new TinSurface. The surface readers collect everything in locals and assign the
 * members only once the whole record has proved good. The volume surface derives from this entity,
 * holds the difference of two surfaces as its own geometry, and files its links and volumes after
 * the parent's fields.
 */
#include "civil/entity_display.h"
#include "civil/db_surface.h"

#include "db_change.h"
#include "dxf_items.h"

#include "acad/dbextents.h"

#include <algorithm>
#include <utility>

using vantor::civil::isSurfaceCoordinate;
using vantor::civil::Mesh;
using vantor::civil::Point3;
using vantor::civil::Polyline;
using vantor::civil::SurfaceBoundary;
using vantor::civil::SurfaceBoundaryKind;
using vantor::civil::TinSurface;
using vantor::civil::detail::changeObject;
using vantor::civil::detail::DxfCursor;

// The second macro names AeccDbSurfaceTin as parent, so a cast to the plain surface class accepts
// a volume surface too. The AECC_ names are the DXF names of the two classes, and drawings already
// saved depend on them.
ACRX_DXF_DEFINE_MEMBERS(AeccDbSurfaceTin, AcDbEntity, 0, 0, 0, AECC_TIN_SURFACE, AeccLand)
ACRX_DXF_DEFINE_MEMBERS(AeccDbSurfaceTinVolume, AeccDbSurfaceTin, 0, 0, 0, AECC_TIN_VOLUME_SURFACE, AeccLand)

AeccDbSurfaceTin::AeccDbSurfaceTin() = default;
AeccDbSurfaceTin::~AeccDbSurfaceTin() = default;

Acad::ErrorStatus AeccDbSurfaceTin::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}

Acad::ErrorStatus AeccDbSurfaceTin::setDescription(const std::wstring& description)
{
    return changeObject(this, [&] { m_description = description; });
}

Acad::ErrorStatus AeccDbSurfaceTin::setStyleName(const std::wstring& style)
{
    return changeObject(this, [&] { m_style = style; });
}

bool AeccDbSurfaceTin::definitionOption(int position) const
{
    // Positions count from 1, so position 1 is the lowest bit. The shift binds tighter than the &:
    // with m_options 5 (binary 101), position 3 gives 5 >> 2 = 1, which is true, and position 2
    // gives 2 & 1 = 0. A position outside 1 to 32 reads as false; the test comes first because a
    // shift by 32 or more is undefined.
    return position >= 1 && position <= 32 && (m_options >> (position - 1) & 1u);
}

Acad::ErrorStatus AeccDbSurfaceTin::setDefinitionOption(int position, bool value)
{
    // Unlike the getter, which answers false, a position out of range is reported as an error and
    // nothing is changed.
    if (position < 1 || position > 32)
        return Acad::eInvalidInput;
    return changeObject(this, [&] {
        // The one must be unsigned: position 32 shifts it by 31, into the top bit. Only this bit
        // changes; clearing position 3 of 5 masks out 4 and leaves 1.
        const Adesk::UInt32 bit = 1u << (position - 1);
        m_options = value ? (m_options | bit) : (m_options & ~bit);
    });
}

Acad::ErrorStatus AeccDbSurfaceTin::setSurface(TinSurface surface)
{
    // Replaces the geometry only. The recorded point files, breakline definitions, point groups
    // and ranges stay as they are.
    return changeObject(this, [&] { m_surface = std::move(surface); });
}

Acad::ErrorStatus AeccDbSurfaceTin::setDefinition(TinSurface surface)
{
    return setSurface(std::move(surface));
}

namespace {
bool allSurfaceCoordinates(const std::vector<Point3>& points)
{
    // An empty list passes, so a file or group without points is still recorded by the callers.
    return std::all_of(points.begin(), points.end(), isSurfaceCoordinate);
}
} // namespace

Acad::ErrorStatus AeccDbSurfaceTin::addPoints(const AeccPointFile& file, const std::vector<Point3>& points)
{
    // Checked before changeObject, so one bad coordinate refuses the whole batch and neither the
    // record nor the geometry is touched.
    if (!allSurfaceCoordinates(points))
        return Acad::eInvalidInput;
    return changeObject(this, [&] {
        // The file record and its points go in within one change. The record only tells where the
        // points came from: reading a drawing takes the points from the filed definition and does
        // not open the path again.
        m_pointFiles.push_back(file);
        m_surface.addPoints(points);
    });
}

Acad::ErrorStatus AeccDbSurfaceTin::addBreaklines(AeccBreaklineDefinition definition, std::vector<Polyline> lines)
{
    return changeObject(this, [&] {
        // One definition may bring several polylines. They join the surface's common list with no
        // link back to the definition, so which line came from which definition cannot be told
        // afterwards.
        m_breaklineDefinitions.push_back(std::move(definition));
        for (Polyline& line : lines)
            m_surface.addBreakline(std::move(line));
    });
}

Acad::ErrorStatus AeccDbSurfaceTin::addPointGroup(AcDbObjectId group, const std::vector<Point3>& points)
{
    if (!allSurfaceCoordinates(points))
        return Acad::eInvalidInput;
    return changeObject(this, [&] {
        // Only the id of the group is kept beside a copy of its points in the surface. Filing
        // writes both, so the reader needs no access to the group to rebuild the surface.
        m_pointGroups.push_back(group);
        m_surface.addPoints(points);
    });
}

Acad::ErrorStatus AeccDbSurfaceTin::setElevationRanges(std::vector<AeccElevationRange> ranges)
{
    // The whole list is replaced, not added to, and its order is the order in which it is filed.
    return changeObject(this, [&] { m_ranges = std::move(ranges); });
}

Acad::ErrorStatus AeccDbSurfaceTin::addBoundary(SurfaceBoundary boundary)
{
    return changeObject(this, [&] { m_surface.addBoundary(std::move(boundary)); });
}

// What the surface shows: points a boundary hides lie outside it.
Acad::ErrorStatus AeccDbSurfaceTin::getGeomExtents(AcDbExtents& extents) const
{
    // The statistics are taken from the surface as triangulated. With no triangle there are no
    // bounds to give, so the caller gets eNotApplicable and its extents stay untouched.
    const vantor::civil::SurfaceStatistics s = m_surface.statistics();
    if (s.triangleCount == 0)
        return Acad::eNotApplicable;
    extents = AcDbExtents(AcGePoint3d(s.minX, s.minY, s.minElevation), AcGePoint3d(s.maxX, s.maxY, s.maxElevation));
    return Acad::eOk;
}

// ---- filing: the definition, from which the triangles are built again ----

namespace {

void writePoints(AcDbDwgFiler* f, const std::vector<Point3>& points)
{
    // The count goes first because the doubles after it carry no tags; the reader has nothing else
    // to tell it where the list ends.
    f->writeInt32(static_cast<Adesk::Int32>(points.size()));
    for (const Point3& p : points) {
        f->writeDouble(p.x);
        f->writeDouble(p.y);
        f->writeDouble(p.z);
    }
}

bool readPoints(AcDbDwgFiler* f, std::vector<Point3>& points)
{
    Adesk::Int32 count = 0;
    f->readInt32(&count);
    // A negative count can only come from a damaged record. It leaves the filer's status good, so
    // the false returned here is what reports it.
    if (count < 0)
        return false;
    points.clear();
    // The status is tested on each turn, so a count larger than the data stops at the first failed
    // read instead of running on to the full count.
    for (Adesk::Int32 i = 0; i < count && f->filerStatus() == Acad::eOk; ++i) {
        Point3 p;
        f->readDouble(&p.x);
        f->readDouble(&p.y);
        f->readDouble(&p.z);
        points.push_back(p);
    }
    return f->filerStatus() == Acad::eOk;
}

void writeDefinition(AcDbDwgFiler* f, const TinSurface& s)
{
    // The order is fixed: points, faces, breaklines, boundaries. Points come before faces because
    // the reader checks each corner index against the number of points already read.
    writePoints(f, s.definitionPoints());
    f->writeInt32(static_cast<Adesk::Int32>(s.definitionFaces().size()));
    for (const auto& t : s.definitionFaces())
        for (std::uint32_t v : t)
            f->writeInt32(static_cast<Adesk::Int32>(v));
    f->writeInt32(static_cast<Adesk::Int32>(s.breaklines().size()));
    for (const Polyline& line : s.breaklines())
        writePoints(f, line);
    f->writeInt32(static_cast<Adesk::Int32>(s.boundaries().size()));
    for (const SurfaceBoundary& b : s.boundaries()) {
        f->writeString(b.name.c_str());
        f->writeInt32(static_cast<Adesk::Int32>(b.kind));
        writePoints(f, b.outline);
    }
}

bool validKind(long kind)
{
    // Tested before a filed number is cast to SurfaceBoundaryKind, by the DWG and the DXF reader
    // alike. A kind with a value above 4 would be written but refused on reading until this range
    // is widened.
    return kind >= 1 && kind <= 4;
}

bool readDefinition(AcDbDwgFiler* f, TinSurface& surface)
{
    Mesh given;
    if (!readPoints(f, given.vertices))
        return false;
    Adesk::Int32 faces = 0;
    f->readInt32(&faces);
    for (Adesk::Int32 i = 0; i < faces && f->filerStatus() == Acad::eOk; ++i) {
        vantor::civil::tin::Triangle t{};
        for (std::uint32_t& v : t) {
            Adesk::Int32 index = 0;
            f->readInt32(&index);
            // Corners are zero-based indices into the points just read: with 4 points, 3 is the
            // last one accepted and 4 is refused. The sign is tested first, since a negative
            // number cast to size_t would become a huge one.
            if (index < 0 || static_cast<std::size_t>(index) >= given.vertices.size())
                return false;
            v = static_cast<std::uint32_t>(index);
        }
        given.triangles.push_back(t);
    }
    // The mesh has to be complete before this, as it is moved into the surface. Breaklines and
    // boundaries are then added to that surface in the order they were filed.
    TinSurface s = TinSurface::fromMesh(std::move(given));
    Adesk::Int32 lines = 0;
    f->readInt32(&lines);
    for (Adesk::Int32 i = 0; i < lines && f->filerStatus() == Acad::eOk; ++i) {
        Polyline line;
        if (!readPoints(f, line))
            return false;
        s.addBreakline(std::move(line));
    }
    Adesk::Int32 boundaries = 0;
    f->readInt32(&boundaries);
    for (Adesk::Int32 i = 0; i < boundaries && f->filerStatus() == Acad::eOk; ++i) {
        SurfaceBoundary b;
        Adesk::Int32 kind = 0;
        f->readString(b.name);
        f->readInt32(&kind);
        if (!validKind(kind) || !readPoints(f, b.outline))
            return false;
        b.kind = static_cast<SurfaceBoundaryKind>(kind);
        s.addBoundary(std::move(b));
    }
    if (f->filerStatus() != Acad::eOk)
        return false;
    // Reached only when everything was read, so the caller's surface is never left half filled.
    surface = std::move(s);
    return true;
}

void writeDxfPoints(AcDbDxfFiler* f, int code, const std::vector<Point3>& points)
{
    // The count separates neighbouring lists that use the same point code. Two breaklines of 2 and
    // 3 points become 90 = 2, two 11s, 90 = 3, three 11s; without the counts they would run
    // together as five points.
    f->writeInt32(90, static_cast<Adesk::Int32>(points.size()));
    for (const Point3& p : points)
        f->writePoint3d(code, AcGePoint3d(p.x, p.y, p.z));
}

bool readDxfPoints(DxfCursor& in, int code, std::vector<Point3>& points)
{
    const long count = in.integer(90);
    // The cursor is marked as failed, so the loop is skipped and the caller gets false. The points
    // are appended without clearing first, so callers hand in an empty list.
    if (count < 0)
        in.fail();
    for (long i = 0; i < count && !in.failed(); ++i)
        if (const auto* item = in.take(code))
            points.push_back({item->point[0], item->point[1], item->point[2]});
    return !in.failed();
}

Acad::ErrorStatus failedFiler(AcDbDwgFiler* f)
{
    // Bad content, such as a corner index out of range, leaves the filer itself in good order;
    // without this the read would be reported as a success. An error the filer already has is
    // kept.
    if (f->filerStatus() == Acad::eOk)
        f->setFilerStatus(Acad::eInvalidInput);
    return f->filerStatus();
}

} // namespace

Acad::ErrorStatus AeccDbSurfaceTin::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbEntity::dwgOutFields(f);
    // These fields carry no tags, so their order and widths are the format. A field added or moved
    // here needs the same change in dwgInFields, and drawings saved before would then read
    // wrongly.
    f->writeString(m_name.c_str());
    f->writeString(m_description.c_str());
    f->writeString(m_style.c_str());
    // Filed as a signed number and cast back on reading. With position 32 alone set, the value
    // goes out as -2147483648 and returns as the same 32 bits.
    f->writeInt32(static_cast<Adesk::Int32>(m_options));
    f->writeInt32(static_cast<Adesk::Int32>(m_pointFiles.size()));
    for (const AeccPointFile& p : m_pointFiles) {
        f->writeString(p.path.c_str());
        f->writeString(p.format.c_str());
    }
    f->writeInt32(static_cast<Adesk::Int32>(m_breaklineDefinitions.size()));
    for (const AeccBreaklineDefinition& d : m_breaklineDefinitions) {
        f->writeInt32(d.type);
        f->writeString(d.description.c_str());
        f->writeDouble(d.midOrdinate);
        f->writeInt32(static_cast<Adesk::Int32>(d.entities.size()));
        for (AcDbObjectId id : d.entities)
            f->writeSoftPointerId(id);
    }
    f->writeInt32(static_cast<Adesk::Int32>(m_ranges.size()));
    for (const AeccElevationRange& r : m_ranges) {
        f->writeDouble(r.minimum);
        f->writeDouble(r.maximum);
        f->writeInt32(r.color);
    }
    f->writeInt32(static_cast<Adesk::Int32>(m_pointGroups.size()));
    for (AcDbObjectId id : m_pointGroups)
        f->writeSoftPointerId(id);
    writeDefinition(f, m_surface);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSurfaceTin::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbEntity::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    // All values go into locals first, so a record that breaks off halfway leaves this class's
    // members as they were.
    std::wstring name, description, style;
    f->readString(name);
    f->readString(description);
    f->readString(style);
    Adesk::Int32 options = 0, files = 0, definitions = 0;
    f->readInt32(&options);
    f->readInt32(&files);
    std::vector<AeccPointFile> pointFiles;
    for (Adesk::Int32 i = 0; i < files && f->filerStatus() == Acad::eOk; ++i) {
        AeccPointFile p;
        f->readString(p.path);
        f->readString(p.format);
        pointFiles.push_back(std::move(p));
    }
    f->readInt32(&definitions);
    std::vector<AeccBreaklineDefinition> breaklines;
    for (Adesk::Int32 i = 0; i < definitions && f->filerStatus() == Acad::eOk; ++i) {
        AeccBreaklineDefinition d;
        Adesk::Int32 type = 0, count = 0;
        f->readInt32(&type);
        d.type = type;
        f->readString(d.description);
        f->readDouble(&d.midOrdinate);
        f->readInt32(&count);
        for (Adesk::Int32 k = 0; k < count && f->filerStatus() == Acad::eOk; ++k) {
            AcDbObjectId id;
            f->readSoftPointerId(&id);
            d.entities.push_back(id);
        }
        breaklines.push_back(std::move(d));
    }
    Adesk::Int32 rangeCount = 0;
    f->readInt32(&rangeCount);
    std::vector<AeccElevationRange> ranges;
    for (Adesk::Int32 i = 0; i < rangeCount && f->filerStatus() == Acad::eOk; ++i) {
        AeccElevationRange r;
        Adesk::Int32 color = 0;
        f->readDouble(&r.minimum);
        f->readDouble(&r.maximum);
        f->readInt32(&color);
        r.color = color;
        ranges.push_back(r);
    }
    Adesk::Int32 groupCount = 0;
    f->readInt32(&groupCount);
    std::vector<AcDbObjectId> groups;
    for (Adesk::Int32 i = 0; i < groupCount && f->filerStatus() == Acad::eOk; ++i) {
        AcDbObjectId id;
        f->readSoftPointerId(&id);
        groups.push_back(id);
    }
    TinSurface surface;
    // The filer is asked first: after a failed read the definition is not attempted. Both cases
    // end in failedFiler, which makes sure an error status is returned.
    if (f->filerStatus() != Acad::eOk || !readDefinition(f, surface))
        return failedFiler(f);
    m_name = std::move(name);
    m_description = std::move(description);
    m_style = std::move(style);
    m_options = static_cast<Adesk::UInt32>(options);
    m_pointFiles = std::move(pointFiles);
    m_breaklineDefinitions = std::move(breaklines);
    m_ranges = std::move(ranges);
    m_pointGroups = std::move(groups);
    m_surface = std::move(surface);
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbSurfaceTin::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbEntity::dxfOutFields(f);
    vantor::civil::writeProxyGraphics(f, *this);
    f->writeString(100, L"AeccDbSurfaceTin");
    f->writeString(1, m_name.c_str());
    f->writeString(3, m_description.c_str());
    f->writeString(300, m_style.c_str());
    f->writeInt32(91, static_cast<Adesk::Int32>(m_options));
    // Code 90 serves for every count in this section, so only its place tells which list it
    // belongs to. The lists have to be written in the order dxfInFields takes them.
    f->writeInt32(90, static_cast<Adesk::Int32>(m_pointFiles.size()));
    for (const AeccPointFile& p : m_pointFiles) {
        f->writeString(301, p.path.c_str());
        f->writeString(302, p.format.c_str());
    }
    f->writeInt32(90, static_cast<Adesk::Int32>(m_breaklineDefinitions.size()));
    for (const AeccBreaklineDefinition& d : m_breaklineDefinitions) {
        f->writeInt16(71, static_cast<Adesk::Int16>(d.type));
        f->writeString(303, d.description.c_str());
        f->writeDouble(40, d.midOrdinate);
        f->writeInt32(90, static_cast<Adesk::Int32>(d.entities.size()));
        for (AcDbObjectId id : d.entities)
            f->writeObjectId(331, id);
    }
    f->writeInt32(90, static_cast<Adesk::Int32>(m_ranges.size()));
    for (const AeccElevationRange& r : m_ranges) {
        f->writeDouble(41, r.minimum);
        f->writeDouble(42, r.maximum);
        f->writeInt16(62, static_cast<Adesk::Int16>(r.color));
    }
    f->writeInt32(90, static_cast<Adesk::Int32>(m_pointGroups.size()));
    for (AcDbObjectId id : m_pointGroups)
        f->writeObjectId(334, id);
    const TinSurface& s = m_surface;
    writeDxfPoints(f, 10, s.definitionPoints());
    f->writeInt32(90, static_cast<Adesk::Int32>(s.definitionFaces().size()));
    for (const auto& t : s.definitionFaces())
        for (std::uint32_t v : t)
            f->writeInt32(92, static_cast<Adesk::Int32>(v));
    f->writeInt32(90, static_cast<Adesk::Int32>(s.breaklines().size()));
    for (const Polyline& line : s.breaklines())
        writeDxfPoints(f, 11, line);
    f->writeInt32(90, static_cast<Adesk::Int32>(s.boundaries().size()));
    for (const SurfaceBoundary& b : s.boundaries()) {
        f->writeString(304, b.name.c_str());
        f->writeInt16(70, static_cast<Adesk::Int16>(b.kind));
        writeDxfPoints(f, 12, b.outline);
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSurfaceTin::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbEntity::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbSurfaceTin", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    std::wstring name = in.text(1), description = in.text(3), style = in.text(300);
    const auto options = static_cast<Adesk::UInt32>(in.integer(91));
    std::vector<AeccPointFile> pointFiles;
    // The count is taken once, in the loop's initializer, before the first entry. The same pattern
    // reads the other lists, and each loop ends as soon as the cursor has failed.
    for (long i = 0, n = in.integer(90); i < n && !in.failed(); ++i) {
        AeccPointFile p;
        p.path = in.text(301);
        p.format = in.text(302);
        pointFiles.push_back(std::move(p));
    }
    std::vector<AeccBreaklineDefinition> definitions;
    for (long i = 0, n = in.integer(90); i < n && !in.failed(); ++i) {
        AeccBreaklineDefinition d;
        d.type = static_cast<int>(in.integer(71));
        d.description = in.text(303);
        d.midOrdinate = in.real(40);
        for (long k = 0, m = in.integer(90); k < m && !in.failed(); ++k)
            if (const auto* item = in.take(331))
                d.entities.push_back(item->id);
        definitions.push_back(std::move(d));
    }
    std::vector<AeccElevationRange> ranges;
    for (long i = 0, n = in.integer(90); i < n && !in.failed(); ++i) {
        AeccElevationRange r;
        r.minimum = in.real(41);
        r.maximum = in.real(42);
        r.color = static_cast<int>(in.integer(62));
        ranges.push_back(r);
    }
    std::vector<AcDbObjectId> groups;
    for (long i = 0, n = in.integer(90); i < n && !in.failed(); ++i)
        if (const auto* item = in.take(334))
            groups.push_back(item->id);
    Mesh given;
    readDxfPoints(in, 10, given.vertices);
    for (long i = 0, n = in.integer(90); i < n && !in.failed(); ++i) {
        vantor::civil::tin::Triangle t{};
        for (std::uint32_t& v : t) {
            const long index = in.integer(92);
            if (index < 0 || static_cast<std::size_t>(index) >= given.vertices.size())
                in.fail();
            v = static_cast<std::uint32_t>(index);
        }
        given.triangles.push_back(t);
    }
    TinSurface surface = TinSurface::fromMesh(std::move(given));
    for (long i = 0, n = in.integer(90); i < n && !in.failed(); ++i) {
        Polyline line;
        if (readDxfPoints(in, 11, line))
            surface.addBreakline(std::move(line));
    }
    for (long i = 0, n = in.integer(90); i < n && !in.failed(); ++i) {
        SurfaceBoundary b;
        b.name = in.text(304);
        const long kind = in.integer(70);
        // Once the cursor has failed, readDxfPoints returns false, so a boundary with a refused
        // kind is not added to the surface.
        if (!validKind(kind))
            in.fail();
        b.kind = static_cast<SurfaceBoundaryKind>(kind);
        if (readDxfPoints(in, 12, b.outline))
            surface.addBoundary(std::move(b));
    }
    // The members are assigned only past this test. Failures noted anywhere above are gathered
    // here, so the steps before need not return one by one.
    if (in.failed() || !in.done())
        return Acad::eInvalidResBuf;
    m_name = std::move(name);
    m_description = std::move(description);
    m_style = std::move(style);
    m_options = options;
    m_pointFiles = std::move(pointFiles);
    m_breaklineDefinitions = std::move(definitions);
    m_ranges = std::move(ranges);
    m_pointGroups = std::move(groups);
    m_surface = std::move(surface);
    return Acad::eOk;
}

// ---- volume surfaces ----

Acad::ErrorStatus AeccDbSurfaceTinVolume::compute(AcDbObjectId baseId, const TinSurface& base,
                                                  AcDbObjectId comparisonId, const TinSurface& comparison)
{
    vantor::civil::TinVolumeSurface volume(base, comparison);
    // The difference surface becomes this entity's own geometry, so the inherited extents and
    // filing work on it unchanged. The links and volumes follow only when that succeeded;
    // otherwise they keep belonging to the earlier geometry.
    const Acad::ErrorStatus es = setSurface(volume.difference());
    if (es != Acad::eOk)
        return es;
    m_base = baseId;
    m_comparison = comparisonId;
    m_volumes = volume.volumes();
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbSurfaceTinVolume::dwgOutFields(AcDbDwgFiler* f) const
{
    // The parent's fields come first, and dwgInFields relies on that. The volumes are filed as
    // results, so opening a drawing needs neither of the two source surfaces to restore them.
    AeccDbSurfaceTin::dwgOutFields(f);
    f->writeSoftPointerId(m_base);
    f->writeSoftPointerId(m_comparison);
    f->writeDouble(m_volumes.cut);
    f->writeDouble(m_volumes.fill);
    f->writeDouble(m_volumes.net);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSurfaceTinVolume::dwgInFields(AcDbDwgFiler* f)
{
    if (AeccDbSurfaceTin::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    f->readSoftPointerId(&m_base);
    f->readSoftPointerId(&m_comparison);
    f->readDouble(&m_volumes.cut);
    f->readDouble(&m_volumes.fill);
    f->readDouble(&m_volumes.net);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSurfaceTinVolume::dxfOutFields(AcDbDxfFiler* f) const
{
    AeccDbSurfaceTin::dxfOutFields(f);
    f->writeString(100, L"AeccDbSurfaceTinVolume");
    // A null link is left out altogether, and the reader takes its absence as null.
    if (!m_base.isNull())
        f->writeObjectId(332, m_base);
    if (!m_comparison.isNull())
        f->writeObjectId(333, m_comparison);
    f->writeDouble(41, m_volumes.cut);
    f->writeDouble(42, m_volumes.fill);
    f->writeDouble(43, m_volumes.net);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbSurfaceTinVolume::dxfInFields(AcDbDxfFiler* f)
{
    if (AeccDbSurfaceTin::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    // A section of its own keeps the codes apart: 41 and 42 are the limits of an elevation range
    // in the parent's section, but cut and fill in this one.
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbSurfaceTinVolume", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    // Cleared first, so that a link missing from the section does not leave an earlier id in
    // place.
    m_base.setNull();
    m_comparison.setNull();
    // Asked before taking, because the result of take is dereferenced at once and the link may be
    // absent.
    if (in.at(332))
        m_base = in.take(332)->id;
    if (in.at(333))
        m_comparison = in.take(333)->id;
    m_volumes.cut = in.real(41);
    m_volumes.fill = in.real(42);
    m_volumes.net = in.real(43);
    if (in.failed() || !in.done())
        return Acad::eInvalidResBuf;
    return Acad::eOk;
}

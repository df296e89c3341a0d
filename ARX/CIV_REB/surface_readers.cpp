/*
 * Reads the point groups and TIN surfaces of a civil drawing into records for export. A surface is
 * looked up by name, and the points of its definition's groups and its breakline entities are
 * gathered with it; both are then matched to triangle corners by position within a small
 * tolerance. One path copies the whole surface into arrays the caller owns. The other keeps the
 * surface entity open for reading and stores little more than a stable numbering over its mesh, so
 * its accessors need a successful Read first and lose their data at Close.
 */
#include "surface_readers.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <tuple>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbvertex.h"
#include "acad/world_curve.h"
#include "checked_format.h"
#include "civil/db_surface.h"
#include "civil_connection.h"
#include "com_walk.h"
#include "message_table.h"
#include "point_identifiers.h"
#include "win/atlcom.h"

namespace civreb {

using namespace comwalk;

namespace {

// Coordinates are compared with a strict less-than, so two points exactly this far apart on one
// axis count as different.
constexpr double kTolerance = 1e-9;
// A bulge is the tangent of a quarter of the arc's angle, and the arc rises bulge times half the
// chord. On a chord of 100 units this limit is a rise of 0.0001 * 50 = 0.005; anything flatter
// counts as straight.
constexpr double kArcBulge = 0.0001;
constexpr int kProgressStep = 1024;
constexpr int kNotInPlanMessage = 274;

// Serves both as a breakline vertex and as a stored point of PointIndex, which leaves the bulge at
// 0.
struct Vertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0;
};

// Points found by position within the tolerance in x, y and z, the first
// point added winning. Plan cells twice the tolerance wide: a point within
// the tolerance lies in the probe's cell or in the neighbour on its nearer
// side, so at most four cells are looked at.
class PointIndex {
public:
    // Picks the smallest power of two, from 16 up, that holds twice n slots: n = 100 gives 256.
    // The power of two matters because SlotOf masks the hash with size - 1. Adding up to n points
    // then causes no further rehash.
    void Reserve(size_t n)
    {
        size_t capacity = 16;
        while (capacity < 2 * n)
            capacity *= 2;
        Rehash(capacity);
    }

    int Find(double x, double y, double z) const
    {
        // SlotOf would compute its mask from a size of 0, so an index without slots has to answer
        // here.
        if (slots_.empty())
            return -1;
        const double cx = x / kCell, cy = y / kCell;
        const std::int64_t ix = Cell(cx), iy = Cell(cy);
        // Shows which neighbour can matter. With cells 2e-9 wide, x = 3.1e-9 gives cx = 1.55, so
        // cell 1 and, as the fraction is not below 0.5, cell 2. Points within 1e-9 of x run from
        // 1.05 to 2.05 in cell units, which those two cells cover.
        const std::int64_t nx = cx - std::floor(cx) < 0.5 ? ix - 1 : ix + 1;
        const std::int64_t ny = cy - std::floor(cy) < 0.5 ? iy - 1 : iy + 1;
        int best = -1;
        for (std::int64_t gx : {ix, nx})
            for (std::int64_t gy : {iy, ny})
                for (int p = Head(gx, gy); p >= 0; p = next_[static_cast<size_t>(p)]) {
                    const Vertex& v = points_[static_cast<size_t>(p)];
                    // Comparing with best keeps the lowest position over all chains looked at.
                    // Neither the cell order nor the chain order would give that by itself.
                    if (std::fabs(v.x - x) < kTolerance && std::fabs(v.y - y) < kTolerance &&
                        std::fabs(v.z - z) < kTolerance && (best < 0 || p < best))
                        best = p;
                }
        return best;
    }

    // Positions follow the order of adding, from 0.
    void Add(double x, double y, double z)
    {
        // The table stays at most half full, which also guarantees the empty slot that ends the
        // search in SlotOf. used_ counts occupied cells, not points, as points in one cell share a
        // slot. With 16 slots the table doubles once 8 cells are in use.
        if (2 * (used_ + 1) > slots_.size())
            Rehash(slots_.empty() ? 16 : slots_.size() * 2);
        const int position = static_cast<int>(points_.size());
        points_.push_back({x, y, z, 0.0});
        next_.push_back(-1);
        Link(position);
    }

private:
    static constexpr double kCell = 2 * kTolerance;
    // A negative head marks a free slot; x and y mean something only when head is 0 or more.
    struct Slot {
        std::int64_t x = 0;
        std::int64_t y = 0;
        int head = -1;
    };

    static std::int64_t Cell(double c)
    {
        // Far beyond any survey coordinate the cell loses its meaning; the
        // clamp only keeps the conversion defined.
        const double f = std::floor(c);
        // Half the integer range leaves room for the ix - 1 and ix + 1 that Find computes, which
        // could overflow at the very limit.
        return f > 4e18 ? INT64_MAX / 2 : f < -4e18 ? INT64_MIN / 2 : static_cast<std::int64_t>(f);
    }
    static size_t Hash(std::int64_t x, std::int64_t y)
    {
        std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(y) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        // SlotOf keeps only the low bits, so the high bits are folded into them; otherwise they
        // would have no say in the slot.
        return static_cast<size_t>(h ^ (h >> 29));
    }
    // Linear probing: gives the slot that holds the cell, or the free slot where it belongs. Slots
    // are freed only by a full Rehash, so a probe run is never broken by a gap. For an unknown
    // cell Head therefore reads -1, an empty chain.
    size_t SlotOf(std::int64_t x, std::int64_t y) const
    {
        const size_t mask = slots_.size() - 1;
        size_t k = Hash(x, y) & mask;
        while (slots_[k].head >= 0 && !(slots_[k].x == x && slots_[k].y == y))
            k = (k + 1) & mask;
        return k;
    }
    int Head(std::int64_t x, std::int64_t y) const { return slots_[SlotOf(x, y)].head; }
    void Link(int position)
    {
        const Vertex& v = points_[static_cast<size_t>(position)];
        const std::int64_t x = Cell(v.x / kCell), y = Cell(v.y / kCell);
        Slot& slot = slots_[SlotOf(x, y)];
        if (slot.head < 0) {
            slot = Slot{x, y, -1};
            ++used_;
        }
        // Chains run from the newest point; Find takes the lowest position.
        next_[static_cast<size_t>(position)] = slot.head;
        slot.head = position;
    }
    void Rehash(size_t capacity)
    {
        // Slot places depend on the table size, so every point is linked anew. Link counts the
        // cells again and overwrites each entry of next_, which is why used_ starts from 0 and
        // next_ needs no clearing.
        slots_.assign(capacity, Slot{});
        used_ = 0;
        for (size_t p = 0; p < points_.size(); ++p)
            Link(static_cast<int>(p));
    }

    // points_ and next_ run in parallel: next_[p] is the next point in the cell of points_[p], or
    // -1 at the chain's end. slots_ holds only the chain heads.
    std::vector<Slot> slots_;
    std::vector<Vertex> points_;
    std::vector<int> next_;
    size_t used_ = 0;
};

void EmptySurfaceData(reb::RebSurfaceData& data)
{
    reb::DeleteRecords(data.points);
    reb::DeleteRecords(data.triangles);
    reb::DeleteRecords(data.breaklines);
}

// Turns a one-dimensional array variant into doubles, and gives an empty vector for anything else.
// The lower bound need not be 0; results are shifted to start there. The variant stays the
// caller's to clear.
std::vector<double> Doubles(VARIANT& value)
{
    std::vector<double> numbers;
    if (!(value.vt & VT_ARRAY) || !value.parray || SafeArrayGetDim(value.parray) != 1)
        return numbers;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    if (upper < lower)
        return numbers;
    const VARTYPE element = static_cast<VARTYPE>(value.vt & ~VT_ARRAY);
    numbers.resize(static_cast<size_t>(upper - lower + 1));
    // An array of doubles is copied in one block, which matters for surfaces with nine numbers per
    // triangle. Other element types go one by one through a variant conversion.
    if (element == VT_R8) {
        void* data = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(value.parray, &data))) {
            const auto* d = static_cast<const double*>(data);
            numbers.assign(d, d + numbers.size());
            SafeArrayUnaccessData(value.parray);
            return numbers;
        }
    }
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT item;
        VariantInit(&item);
        if (element == VT_VARIANT)
            SafeArrayGetElement(value.parray, &i, &item);
        else if (element == VT_I4) {
            item.vt = VT_I4;
            SafeArrayGetElement(value.parray, &i, &item.lVal);
        } else if (element == VT_I8) {
            item.vt = VT_I8;
            SafeArrayGetElement(value.parray, &i, &item.llVal);
        }
        VARIANT number;
        VariantInit(&number);
        // An element that cannot be converted still takes its place as 0.0, so the numbers after
        // it keep their positions. Callers that read in threes or nines depend on that.
        numbers[static_cast<size_t>(i - lower)] =
            SUCCEEDED(VariantChangeType(&number, &item, 0, VT_R8)) ? number.dblVal : 0.0;
        VariantClear(&item);
        VariantClear(&number);
    }
    return numbers;
}

// The vertices of a breakline entity with their bulges; empty for any other
// kind of entity.
std::vector<Vertex> EntityVertices(AcDbObjectId id)
{
    std::vector<Vertex> vertices;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
        return vertices;
    if (AcDbLine::cast(entity) || AcDbPolyline::cast(entity) || AcDb2dPolyline::cast(entity) ||
        AcDb3dPolyline::cast(entity)) {
        // Where it lies in the world, as the host and every module read a
        // user's curve: a mirrored polyline (normal -Z) is its world twin, a
        // spline-fit one runs through its fit vertices.
        if (const std::optional<vantor::curves::WorldPath> path = vantor::curves::worldPathOf(entity))
            for (const vantor::curves::WorldVertex& v : path->vertices)
                vertices.push_back({v.point.x, v.point.y, v.point.z, v.bulge});
        // One turned out of the plan has no bulges to give: it is named
        // rather than dropped unsaid.
        if (vertices.empty() && vantor::curves::isNotInPlan(entity)) {
            // A handle has at most 16 hexadecimal digits, plus the terminator.
            ACHAR handle[17] = {};
            id.handle().getIntoAsciiBuffer(handle);
            acutPrintf(CheckedFormat(GetMessageText(kNotInPlanMessage), DefaultMessageText(kNotInPlanMessage)), handle);
        }
    } else if (CString(entity->isA()->dxfName()) == L"AECC_FEATURE_LINE") {
        // The feature line is read through its COM object, so the entity is closed first. Setting
        // the pointer to null keeps the close at the end of the function from running a second
        // time.
        entity->close();
        entity = nullptr;
        CComPtr<IDispatch> object;
        CComPtr<IAeccFeatureLine> featureLine;
        if (IAeccDocument* document = CivilDocument())
            document->ObjectIdToObject(id.asOldId(), &object);
        if (object)
            object->QueryInterface(__uuidof(IAeccFeatureLine),
                                   reinterpret_cast<void**>(&featureLine));
        VARIANT points;
        VariantInit(&points);
        if (featureLine && SUCCEEDED(featureLine->GetPoints(1, &points))) {
            const std::vector<double> xyz = Doubles(points);
            // Written as i + 2 < size so that an empty list ends the loop at once, where size - 2
            // would wrap around. An incomplete triple at the end is ignored.
            for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
                CComVariant at;
                SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
                for (LONG k = 0; k < 3; ++k)
                    SafeArrayPutElement(array, &k, const_cast<double*>(&xyz[i + static_cast<size_t>(k)]));
                // From here the variant owns the array and frees it at the end of each pass.
                at.vt = VT_ARRAY | VT_R8;
                at.parray = array;
                double bulge = 0.0;
                // The result is not checked: bulge starts at 0, which stands for a straight
                // segment.
                featureLine->GetBulgeAtPoint(at, &bulge);
                vertices.push_back({xyz[i], xyz[i + 1], xyz[i + 2], bulge});
            }
        }
        VariantClear(&points);
    }
    if (entity)
        entity->close();
    return vertices;
}

// The entities of the surface's standard breakline definitions.
std::vector<AcDbObjectId> BreaklineEntities(IAeccTinSurface* surface)
{
    std::vector<AcDbObjectId> ids;
    CComPtr<IAeccSurfaceBreaklines> breaklines;
    long count = 0;
    if (FAILED(surface->get_Breaklines(&breaklines)) || !breaklines ||
        FAILED(breaklines->get_Count(&count)))
        return ids;
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccSurfaceBreakline> breakline;
        long type = 0;
        // A breakline that cannot be read, or is of another type, is skipped without ending the
        // loop, so one bad definition does not cost the others.
        if (FAILED(breaklines->Item(i, &breakline)) || !breakline ||
            FAILED(breakline->get_Type(&type)) || type != 1)
            continue;
        VARIANT entities;
        VariantInit(&entities);
        // Ids are 64-bit: read as they are, not through doubles.
        if (SUCCEEDED(breakline->get_BreaklineEntities(&entities)) && (entities.vt & VT_ARRAY) && entities.parray && SafeArrayGetDim(entities.parray) == 1) {
            LONG lower = 0, upper = -1;
            SafeArrayGetLBound(entities.parray, 1, &lower);
            SafeArrayGetUBound(entities.parray, 1, &upper);
            for (LONG k = lower; k <= upper; ++k) {
                LONGLONG old = 0;
                // Only 64-bit integer elements are accepted, as old must match the element type
                // that SafeArrayGetElement writes. Doubles would keep just 53 bits of an id. An id
                // of 0 names no object and is dropped.
                if ((entities.vt & ~VT_ARRAY) == VT_I8 &&
                    SUCCEEDED(SafeArrayGetElement(entities.parray, &k, &old)) && old) {
                    AcDbObjectId id;
                    id.setFromOldId(static_cast<Adesk::IntPtr>(old));
                    ids.push_back(id);
                }
            }
        }
        VariantClear(&entities);
    }
    return ids;
}

// The points of every point group the surface's definition took.
void SurfaceGroupPoints(IAeccTinSurface* surface, reb::PointArray& named)
{
    CComPtr<IAeccSurfacePointGroups> groups;
    long count = 0;
    if (FAILED(surface->get_PointGroups(&groups)) || !groups || FAILED(groups->get_Count(&count)))
        return;
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccPointGroup> group;
        if (FAILED(groups->Item(i, &group)) || !group)
            continue;
        reb::PointArray points;
        GetPointGroupPoints(TextOf(static_cast<IAeccPointGroup*>(group), &IAeccPointGroup::get_Name).c_str(),
                            points);
        // Append copies the pointers, so named now owns the records and points must only forget
        // them; DeleteRecords here would leave named with dangling pointers. A point in two groups
        // appears in named twice, as two records, and the index built over named finds the first.
        named.Append(points);
        points.RemoveAll();
    }
}

// The drawing's TIN or TIN volume surface of that name, with the point
// groups and breakline entities of a TIN surface's definition.
CComPtr<IAeccSurface> FindSurface(const CString& surfaceName, reb::PointArray& named,
                                  std::vector<AcDbObjectId>& breaklineIds)
{
    IAeccDocument* document = CivilDocument();
    CComPtr<IAeccSurfaces> surfaces;
    CComPtr<IAeccSurface> surface;
    if (!document || FAILED(document->get_Surfaces(&surfaces)) || !surfaces ||
        FAILED(surfaces->Item(CComVariant(static_cast<const wchar_t*>(surfaceName)), &surface)) ||
        !surface)
        return {};
    AeccSurfaceType kind{};
    surface->get_Type(&kind);
    if (kind != aeccTinSurface && kind != aeccTinVolumeSurface)
        return {};
    // A volume surface leaves named and breaklineIds as they came in. For a TIN surface the caller
    // owns the records put into named and has to delete them.
    if (kind == aeccTinSurface) {
        CComPtr<IAeccTinSurface> tin;
        surface->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin));
        if (tin) {
            breaklineIds = BreaklineEntities(tin);
            SurfaceGroupPoints(tin, named);
        }
    }
    return surface;
}

// The vertices of each breakline entity that has some.
std::vector<std::vector<Vertex>> BreaklineVertices(const std::vector<AcDbObjectId>& ids)
{
    // Entities without vertices are left out, so an empty result also tells AddBreaklines that
    // there was nothing to judge for arcs.
    std::vector<std::vector<Vertex>> lines;
    for (AcDbObjectId id : ids) {
        std::vector<Vertex> vertices = EntityVertices(id);
        if (!vertices.empty())
            lines.push_back(std::move(vertices));
    }
    return lines;
}

// The breaklines whose vertices are all surface points (positionOf gives a
// vertex's point, < 0 for none); arcsFound as GetSurfaceTriangles gives it.
template <class PositionOf>
void AddBreaklines(const std::vector<std::vector<Vertex>>& lines, PositionOf positionOf,
                   reb::BreaklineArray& breaklines, int* arcsFound)
{
    bool arcs = false;
    for (const std::vector<Vertex>& vertices : lines) {
        auto* line = new reb::tbreakline;
        line->code = L"0";
        for (const Vertex& v : vertices) {
            // Bulges are looked at before the position test and also after the line has been given
            // up, so an arc in a dropped breakline still counts.
            arcs = arcs || std::fabs(v.bulge) > kArcBulge;
            const int p = line ? positionOf(v) : -1;
            // One vertex that is no surface point drops the whole breakline. The null pointer
            // marks it as dropped, which stops further lookups and keeps it out of the result
            // below.
            if (p < 0) {
                delete line;
                line = nullptr;
                continue;
            }
            line->points.Add(static_cast<UINT>(p));
        }
        if (line)
            breaklines.Add(line);
    }
    // With no breakline vertices at all, arcsFound is left untouched, so the caller should set it
    // beforehand.
    if (arcsFound && !lines.empty())
        *arcsFound = arcs ? 1 : 0;
}

}  // namespace

int CollectPointGroups(reb::PointGroupArray& groups)
{
    reb::DeleteRecords(groups);
    IAeccDatabase* database = CivilDatabase();
    CComPtr<IAeccPointGroups> collection;
    if (!database || FAILED(database->get_PointGroups(&collection)) || !collection)
        return 0;
    ForEachItem<IAeccPointGroup>(static_cast<IAeccPointGroups*>(collection),
                                 [&](IAeccPointGroup* group) {
                                     auto* entry = new reb::tpointgroup;
                                     entry->name = TextOf(group, &IAeccPointGroup::get_Name).c_str();
                                     entry->description =
                                         TextOf(group, &IAeccPointGroup::get_Description).c_str();
                                     // The array owns the entry from here on; the DeleteRecords at
                                     // the top frees those of an earlier call.
                                     groups.Add(entry);
                                     return true;
                                 });
    return static_cast<int>(groups.GetSize());
}

// Reads every point of the drawing into a record, then hands over those whose numbers the group
// lists, in the order the group lists them. The caller owns the records in points. The cost
// follows the size of the drawing, not of the group, and is paid again for each call.
int GetPointGroupPoints(const CString& groupName, reb::PointArray& points)
{
    reb::DeleteRecords(points);
    IAeccDatabase* database = CivilDatabase();
    CComPtr<IAeccPointGroups> groups;
    if (!database || FAILED(database->get_PointGroups(&groups)) || !groups)
        return 0;
    CComPtr<IAeccPointGroup> group;
    // Attach takes over the reference without adding one, so the smart pointer's release is the
    // only one.
    group.Attach(FirstNamed<IAeccPointGroup>(static_cast<IAeccPointGroups*>(groups),
                                             std::wstring(static_cast<const wchar_t*>(groupName))));
    CComPtr<IAeccPoints> drawingPoints;
    if (!group || FAILED(database->get_Points(&drawingPoints)) || !drawingPoints)
        return 0;
    long total = 0;
    drawingPoints->get_Count(&total);
    acedSetStatusBarProgressMeter(GetMessageText(166), 0, static_cast<int>(total));
    std::vector<reb::tpoint*> working;
    working.reserve(static_cast<size_t>(total));
    for (long i = 0; i < total; ++i) {
        // The meter moves once per 1024 points, as updating it for each would slow the loop.
        if (i % kProgressStep == 0)
            acedSetStatusBarProgressMeterPos(static_cast<int>(i));
        CComPtr<IAeccPoint> point;
        auto* record = new reb::tpoint;
        record->index = static_cast<int>(i);
        // Stored before the point is read, so a record whose point fails is still freed at the
        // end, and the place in working stays equal to the index.
        working.push_back(record);
        if (FAILED(drawingPoints->Item(IndexVariant(i), &point)) || !point)
            continue;
        long number = -1;
        point->get_Number(&number);
        record->number = static_cast<int>(number);
        record->name = TextOf(static_cast<IAeccPoint*>(point), &IAeccPoint::get_Name).c_str();
        record->description =
            TextOf(static_cast<IAeccPoint*>(point), &IAeccPoint::get_Description).c_str();
        point->get_Easting(&record->x);
        point->get_Northing(&record->y);
        point->get_Elevation(&record->z);
    }
    acedSetStatusBarProgressMeterPos(static_cast<int>(total));

    VARIANT numbers;
    VariantInit(&numbers);
    if (SUCCEEDED(group->GetPointNumbers(&numbers))) {
        // Numbers are unique in the drawing: a table from number to record.
        std::vector<std::pair<int, size_t>> byNumber;
        byNumber.reserve(working.size());
        for (size_t k = 0; k < working.size(); ++k)
            byNumber.push_back({working[k]->number, k});
        std::stable_sort(byNumber.begin(), byNumber.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (double value : Doubles(numbers)) {
            const int number = static_cast<int>(value);
            const auto found = std::lower_bound(
                byNumber.begin(), byNumber.end(), number,
                [](const auto& entry, int n) { return entry.first < n; });
            if (found == byNumber.end() || found->first != number || !working[found->second])
                continue;
            points.Add(working[found->second]);
            // The record now belongs to points. The null keeps the loop below from deleting it,
            // and makes a number the group lists twice count only once.
            working[found->second] = nullptr;
        }
    }
    VariantClear(&numbers);
    for (reb::tpoint* left : working)
        delete left;
    acedRestoreStatusBar();
    return static_cast<int>(points.GetSize());
}

// Copies the surface into surfaceData, whose old records go first, and returns the number of
// triangles, or 0 if the surface is not found. Points are numbered from 0 in the order their
// corners first appear, and triangles and breaklines refer to those numbers.
int GetSurfaceTriangles(const CString& surfaceName, reb::RebSurfaceData* surfaceData,
                        int* arcsFound)
{
    if (!surfaceData)
        return 0;
    EmptySurfaceData(*surfaceData);
    reb::PointArray named;
    std::vector<AcDbObjectId> breaklineIds;
    CComPtr<IAeccSurface> surface = FindSurface(surfaceName, named, breaklineIds);
    if (!surface)
        return 0;
    PointIndex namedIndex;
    namedIndex.Reserve(static_cast<size_t>(named.GetSize()));
    for (INT_PTR i = 0; i < named.GetSize(); ++i)
        namedIndex.Add(named[i]->x, named[i]->y, named[i]->z);

    VARIANT array;
    VariantInit(&array);
    surface->GetTriangles(&array);
    const std::vector<double> xyz = Doubles(array);
    VariantClear(&array);
    // Nine numbers make a triangle: three corners of x, y and z.
    const size_t triangles = xyz.size() / 9;
    PointIndex index;
    // A triangulation has about half as many points as triangles, so 1000 triangles reserve room
    // for 516 points. This is only an estimate; the index grows if it is too low.
    index.Reserve(triangles / 2 + 16);
    surfaceData->triangles.SetSize(0, static_cast<INT_PTR>(triangles));
    surfaceData->points.SetSize(0, static_cast<INT_PTR>(triangles / 2 + 16));
    // Gives the number of the point at c, creating it when new. Name, number, description and
    // index come from a matching group point, while the coordinates stay the corner's own.
    auto positionOf = [&](const double* c) {
        const int found = index.Find(c[0], c[1], c[2]);
        if (found >= 0)
            return found;
        auto* point = new reb::tpoint;
        point->x = c[0];
        point->y = c[1];
        point->z = c[2];
        const int match = namedIndex.Find(c[0], c[1], c[2]);
        if (match >= 0) {
            const reb::tpoint& source = *named[match];
            point->description = source.description;
            point->name = source.name;
            point->number = source.number;
            point->index = source.index;
        }
        surfaceData->points.Add(point);
        // index and surfaceData->points must grow together, because a position found in one is
        // used as a place in the other.
        index.Add(c[0], c[1], c[2]);
        return static_cast<int>(surfaceData->points.GetSize() - 1);
    };
    for (size_t t = 0; t < triangles; ++t) {
        const double* p = &xyz[t * 9];
        const double* corners[3] = {p, p + 3, p + 6};
        // A negative cross product means the corners run clockwise in plan. For (0,0), (0,1),
        // (1,0) it is 0 * 0 - 1 * 1 = -1, and swapping the last two gives (0,0), (1,0), (0,1),
        // which runs counter-clockwise.
        if ((p[3] - p[0]) * (p[7] - p[1]) - (p[6] - p[0]) * (p[4] - p[1]) < 0)
            std::swap(corners[1], corners[2]);
        auto* triangle = new reb::ttriangle;
        triangle->point1 = positionOf(corners[0]);
        triangle->point2 = positionOf(corners[1]);
        triangle->point3 = positionOf(corners[2]);
        triangle->code = L"0";
        surfaceData->triangles.Add(triangle);
    }
    // This lookup adds no points, so it has to follow the triangle loop that fills the index.
    AddBreaklines(BreaklineVertices(breaklineIds),
                  [&](const Vertex& v) { return index.Find(v.x, v.y, v.z); },
                  surfaceData->breaklines, arcsFound);
    // The new points hold copies of the texts and numbers, so the group records can go.
    reb::DeleteRecords(named);
    return static_cast<int>(triangles);
}

SurfaceForExport::~SurfaceForExport()
{
    Close();
}

// Returns the object to its unread state. It can be called repeatedly, as Read and the destructor
// both do without asking whether anything is open.
void SurfaceForExport::Close()
{
    if (entity_)
        entity_->close();
    entity_ = nullptr;
    vertexAt_.clear();
    positionOf_.clear();
    triangles_.clear();
    match_.clear();
    identifiers_.clear();
    reb::DeleteRecords(named_);
    reb::DeleteRecords(breaklines_);
}

// On success the entity stays open for reading until Close, because Point and TriangleCount go
// back to its mesh. On failure false is returned and arcsFound is not written.
bool SurfaceForExport::Read(const CString& surfaceName, int* arcsFound)
{
    Close();
    std::vector<AcDbObjectId> breaklineIds;
    CComPtr<IAeccSurface> surface = FindSurface(surfaceName, named_, breaklineIds);
    LONG_PTR oldId = 0;
    if (!surface || FAILED(surface->get_ObjectID(&oldId)))
        return false;
    AcDbObjectId id;
    id.setFromOldId(oldId);
    if (acdbOpenObject(entity_, id, AcDb::kForRead) != Acad::eOk) {
        entity_ = nullptr;
        return false;
    }
    // Points are numbered in the surface's own point order (its definition's,
    // which an import keeps as its file's), the vertices the mesh added
    // (breakline vertices, crossings) after them by place; triangles by
    // their corners' numbers. The mesh's own order follows how it was built
    // (a triangulation, a plan order for large meshes): an unchanged surface
    // must give the same file every time.
    const vantor::civil::TinSurface& tin = entity_->surface();
    const vantor::civil::Mesh& mesh = tin.mesh();
    // Until the numbers are given, 0 only marks a vertex that some triangle uses and -1 one that
    // none does. Unused vertices keep -1 and are not exported.
    positionOf_.assign(mesh.vertices.size(), -1);
    for (const auto& triangle : mesh.triangles)
        for (std::uint32_t v : triangle)
            positionOf_[v] = 0;
    {
        const std::vector<vantor::civil::Point3>& definition = tin.definitionPoints();
        PointIndex own;
        own.Reserve(definition.size());
        for (const vantor::civil::Point3& p : definition)
            own.Add(p.x, p.y, p.z);
        std::vector<std::pair<int, std::uint32_t>> ranked;  // definition position (-1 none), vertex
        for (std::uint32_t v = 0; v < mesh.vertices.size(); ++v)
            if (positionOf_[v] == 0) {
                const vantor::civil::Point3& p = mesh.vertices[v];
                ranked.push_back({own.Find(p.x, p.y, p.z), v});
            }
        // Vertices with a definition position come first, by that position, the rest after them by
        // x, y, z. Pairs (2, v7), (-1, v3), (0, v9) become v9, v7, v3, numbered 0, 1, 2. The
        // vertex index settles complete ties, so the order is total.
        std::sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
            if ((a.first < 0) != (b.first < 0))
                return b.first < 0;
            if (a.first != b.first)
                return a.first < b.first;
            const vantor::civil::Point3 &p = mesh.vertices[a.second], &q = mesh.vertices[b.second];
            return std::tie(p.x, p.y, p.z, a.second) < std::tie(q.x, q.y, q.z, b.second);
        });
        vertexAt_.reserve(ranked.size());
        for (const auto& [rank, v] : ranked) {
            // positionOf_ leads from mesh vertex to exported number and vertexAt_ back again; both
            // must be filled together.
            positionOf_[v] = static_cast<std::int32_t>(vertexAt_.size());
            vertexAt_.push_back(v);
        }
    }
    triangles_.resize(mesh.triangles.size());
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        std::uint32_t corners[3];
        Corners(t, corners);
        std::array<std::int32_t, 3>& out = triangles_[t];
        for (int k = 0; k < 3; ++k)
            out[k] = positionOf_[corners[k]];
        // The lowest number first, the turn kept.
        std::rotate(out.begin(), std::min_element(out.begin(), out.end()), out.end());
    }
    std::sort(triangles_.begin(), triangles_.end());
    if (!named_.IsEmpty()) {
        PointIndex namedIndex;
        namedIndex.Reserve(static_cast<size_t>(named_.GetSize()));
        for (INT_PTR i = 0; i < named_.GetSize(); ++i)
            namedIndex.Add(named_[i]->x, named_[i]->y, named_[i]->z);
        // match_ holds, for each exported point, its place in named_ or -1. It stays empty when
        // there are no group points, which AssignIdentifiers takes as its sign to number plainly.
        match_.resize(vertexAt_.size());
        for (size_t p = 0; p < vertexAt_.size(); ++p) {
            const vantor::civil::Point3& v = mesh.vertices[vertexAt_[p]];
            match_[p] = namedIndex.Find(v.x, v.y, v.z);
        }
    }
    // Breakline vertices find their points through an index of the few vertices.
    const std::vector<std::vector<Vertex>> lines = BreaklineVertices(breaklineIds);
    // Only the breakline vertices are indexed and the surface points are run past them once, which
    // avoids an index over a possibly huge mesh.
    PointIndex lineVertices;
    size_t distinct = 0;
    for (const std::vector<Vertex>& line : lines)
        for (const Vertex& v : line)
            if (lineVertices.Find(v.x, v.y, v.z) < 0) {
                lineVertices.Add(v.x, v.y, v.z);
                // Add numbers its points from 0, so distinct equals the size of the index and its
                // positions serve directly as places in pointOfLineVertex.
                ++distinct;
            }
    std::vector<int> pointOfLineVertex(distinct, -1);
    for (size_t p = 0; distinct > 0 && p < vertexAt_.size(); ++p) {
        const vantor::civil::Point3& v = mesh.vertices[vertexAt_[p]];
        const int k = lineVertices.Find(v.x, v.y, v.z);
        if (k >= 0 && pointOfLineVertex[static_cast<size_t>(k)] < 0)
            pointOfLineVertex[static_cast<size_t>(k)] = static_cast<int>(p);
    }
    AddBreaklines(lines,
                  [&](const Vertex& v) {
                      const int k = lineVertices.Find(v.x, v.y, v.z);
                      return k < 0 ? -1 : pointOfLineVertex[static_cast<size_t>(k)];
                  },
                  breaklines_, arcsFound);
    return true;
}

// The pointers are borrowed from named_. Callers must empty the array with RemoveAll and never
// delete its records.
void SurfaceForExport::Matched(reb::PointArray& matched) const
{
    for (std::int32_t m : match_)
        if (m >= 0)
            matched.Add(named_[m]);
}

bool SurfaceForExport::NamesConflict() const
{
    reb::PointArray matched;
    Matched(matched);
    // The qualification is needed: inside the class the plain name would find this method instead
    // of the free function.
    const bool conflict = civreb::NamesConflict(matched);
    matched.RemoveAll();  // the records stay named_'s
    return conflict;
}

// Fills identifiers_ with one number per point: 0 or more is a point number, below 0 stands for a
// kept name. It needs the matches of Read, and can be called again with another mode since it
// starts afresh.
void SurfaceForExport::AssignIdentifiers(int nameMode)
{
    identifiers_.clear();
    if (match_.empty())
        return;  // none has a name or number: position + 1, as fresh numbers from 1
    reb::PointArray matched;
    Matched(matched);
    long long next = FirstFreshNumber(matched);
    matched.RemoveAll();
    identifiers_.resize(match_.size());
    for (size_t p = 0; p < match_.size(); ++p) {
        const std::int32_t m = match_[p];
        // -1 - m keeps place 0 apart from point number 0: m = 0 is stored as -1 and m = 4 as -5,
        // which Identifier turns back with -1 - (-5) = 4.
        if (m >= 0 && KeepsName(*named_[m], nameMode))
            identifiers_[p] = -1 - m;
        else
            identifiers_[p] = m >= 0 && named_[m]->number >= 0 ? named_[m]->number : next++;
    }
}

// Reads from the open entity without a check, so p must be an exported position and Read must have
// succeeded.
void SurfaceForExport::Point(INT_PTR p, double& x, double& y, double& z) const
{
    const vantor::civil::Point3& v = entity_->surface().mesh().vertices[vertexAt_[static_cast<size_t>(p)]];
    x = v.x;
    y = v.y;
    z = v.z;
}

void SurfaceForExport::Identifier(INT_PTR p, std::wstring& text) const
{
    // Empty either because no group points were found or because AssignIdentifiers has not run;
    // position 0 then reads as 1.
    if (identifiers_.empty()) {
        reb::AssignDecimal(text, p + 1);
        return;
    }
    const std::int64_t id = identifiers_[static_cast<size_t>(p)];
    if (id >= 0) {
        reb::AssignDecimal(text, id);
        return;
    }
    const CString& name = named_[static_cast<INT_PTR>(-1 - id)]->name;
    text.assign(name.GetString(), static_cast<size_t>(name.GetLength()));
}

INT_PTR SurfaceForExport::TriangleCount() const
{
    // After Read this equals the size of triangles_, and it is 0 once closed, so a loop over it is
    // then empty.
    return entity_ ? static_cast<INT_PTR>(entity_->surface().mesh().triangles.size()) : 0;
}

// Counter-clockwise, as GetSurfaceTriangles turns them.
void SurfaceForExport::Corners(size_t t, std::uint32_t corners[3]) const
{
    // Here t counts in the mesh's order and the corners are mesh vertices. Read relies on this
    // while building triangles_, whose sorted order no longer matches t.
    const vantor::civil::Mesh& mesh = entity_->surface().mesh();
    const auto& triangle = mesh.triangles[t];
    const vantor::civil::Point3& a = mesh.vertices[triangle[0]];
    const vantor::civil::Point3& b = mesh.vertices[triangle[1]];
    const vantor::civil::Point3& c = mesh.vertices[triangle[2]];
    const bool turn = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) < 0;
    corners[0] = triangle[0];
    corners[1] = turn ? triangle[2] : triangle[1];
    corners[2] = turn ? triangle[1] : triangle[2];
}

void SurfaceForExport::Triangle(INT_PTR t, INT_PTR corners[3]) const
{
    // Here t counts in the sorted order, and the corners are exported positions as Point and
    // Identifier take them.
    const std::array<std::int32_t, 3>& triangle = triangles_[static_cast<size_t>(t)];
    for (int k = 0; k < 3; ++k)
        corners[k] = triangle[k];
}

}  // namespace civreb

/*
 * Stores survey points and the list that finds them by number. A point carries its number, name,
 * description, location and styles, and saves memory by sharing style names between points and by
 * not keeping a description that equals the name. The point list holds entries in the order of
 * appending, plus m_byNumber, the positions of those entries sorted by number. Lookups search
 * m_byNumber, so whatever changes entries or numbers must bring it up to date, as append(),
 * renumber() and the readers do.
 */
#include "civil/db_points.h"
#include "civil/entity_display.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "acad/dbextents.h"
#include "acad/gemat3d.h"
#include "db_change.h"
#include "dxf_items.h"

ACRX_DXF_DEFINE_MEMBERS(AeccDbCogoPoint, AcDbEntity, 0, 0, 0, AECC_COGO_POINT, AeccLand)
ACRX_DXF_DEFINE_MEMBERS(AeccDbPointList, AcDbObject, 0, 0, 0, AECC_POINT_LIST, AeccLand)

using vantor::civil::detail::changeObject;
using vantor::civil::detail::DxfCursor;
using vantor::civil::detail::readDxfItems;

// ---- AeccDbCogoPoint ----

Acad::ErrorStatus AeccDbCogoPoint::setNumber(long number)
{
    // Changes the point's own copy of the number. The point list keeps another one, which changes
    // through AeccDbPointList::renumber().
    return changeObject(this, [&] { m_number = number; });
}
Acad::ErrorStatus AeccDbCogoPoint::setName(const std::wstring& name)
{
    return changeObject(this, [&] {
        // Copied out before the name changes, because a description equal to the name is held in
        // m_name alone. A point with name and description "TREE" that is renamed "OAK" keeps
        // "TREE" as its description, now stored by itself.
        std::wstring description = rawDescription();
        m_name = name;
        takeDescription(std::move(description));
    });
}
Acad::ErrorStatus AeccDbCogoPoint::setRawDescription(const std::wstring& description)
{
    return changeObject(this, [&] { takeDescription(description); });
}

// Gives one shared string for each distinct style name, so a point holds a pointer instead of a
// text of its own.
const std::wstring* AeccDbCogoPoint::styleText(const std::wstring& name)
{
    // Nodes keep their place, so the pointers stay good for the process; the
    // set is never destroyed, so points that outlive static destruction are
    // still read safely.
    static auto* names = new std::unordered_set<std::wstring>;
    // insert() returns the place of the string whether it is new or was there already, so no
    // search is needed first.
    return &*names->insert(name).first;
}

void AeccDbCogoPoint::takeDescription(std::wstring description)
{
    // An empty description is not marked as the name, even if the name is empty too. m_name must
    // be up to date at this point, since the comparison decides what is stored.
    m_descriptionIsName = !description.empty() && description == m_name;
    if (m_descriptionIsName)
        std::wstring().swap(m_rawDescription);
    else
        m_rawDescription = std::move(description);
}
Acad::ErrorStatus AeccDbCogoPoint::setLocation(const AcGePoint3d& location)
{
    return changeObject(this, [&] { m_location = location; });
}
Acad::ErrorStatus AeccDbCogoPoint::setStyleName(const std::wstring& style)
{
    return changeObject(this, [&] { m_style = styleText(style); });
}
Acad::ErrorStatus AeccDbCogoPoint::setLabelStyleName(const std::wstring& style)
{
    return changeObject(this, [&] { m_labelStyle = styleText(style); });
}

Acad::ErrorStatus AeccDbCogoPoint::transformBy(const AcGeMatrix3d& xform)
{
    return changeObject(this, [&] { m_location.transformBy(xform); });
}

Acad::ErrorStatus AeccDbCogoPoint::getGeomExtents(AcDbExtents& extents) const
{
    // Starts from empty extents, so the result is the location alone, a box without size. Symbol
    // and label do not count.
    extents = AcDbExtents();
    extents.addPoint(m_location);
    return Acad::eOk;
}

Acad::ErrorStatus AeccDbCogoPoint::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbEntity::dwgOutFields(f);
    f->writeInt32(static_cast<Adesk::Int32>(m_number));
    f->writeString(m_name.c_str());
    // The full description is written even when the point shares it with its name, so the file
    // does not depend on that saving. Style names likewise go out as text, since the pointers mean
    // nothing outside this process.
    f->writeString(rawDescription().c_str());
    f->writePoint3d(m_location);
    f->writeString(m_style->c_str());
    f->writeString(m_labelStyle->c_str());
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbCogoPoint::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbEntity::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    Adesk::Int32 number = 0;
    f->readInt32(&number);
    m_number = number;
    f->readString(m_name);
    std::wstring description;
    f->readString(description);
    // Must come after m_name has been read, because takeDescription() compares the two.
    takeDescription(std::move(description));
    f->readPoint3d(&m_location);
    std::wstring style;
    f->readString(style);
    m_style = styleText(style);
    f->readString(style);
    m_labelStyle = styleText(style);
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbCogoPoint::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbEntity::dxfOutFields(f);
    // Written before the class marker, so that the graphics belong to the entity's section and not
    // to the point's own.
    vantor::civil::writeProxyGraphics(f, *this);
    f->writeString(100, L"AeccDbCogoPoint");
    f->writeInt32(90, static_cast<Adesk::Int32>(m_number));
    f->writePoint3d(10, m_location);
    f->writeString(1, m_name.c_str());
    f->writeString(3, rawDescription().c_str());
    f->writeString(6, m_style->c_str());
    f->writeString(7, m_labelStyle->c_str());
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbCogoPoint::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbEntity::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbCogoPoint", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    m_number = in.integer(90);
    // Without a code 10 the location stays as it was.
    if (const auto* at = in.take(10))
        m_location = AcGePoint3d(at->point[0], at->point[1], at->point[2]);
    m_name = in.text(1);
    // The name is set one line earlier for the same reason as in dwgInFields().
    takeDescription(in.text(3));
    m_style = styleText(in.text(6));
    m_labelStyle = styleText(in.text(7));
    return vantor::civil::detail::dxfSectionResult(f, in);
}

// ---- AeccDbPointList ----

std::vector<AcDbObjectId> AeccDbPointList::livePoints() const
{
    std::vector<AcDbObjectId> ids;
    // Room for all entries, an upper limit as erased points drop out. The ids come in entry order,
    // not by number.
    ids.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        if (e.point.isValid() && !e.point.isErased())
            ids.push_back(e.point);
    return ids;
}

// Binary search for the first entry with the number, then on through its equals: if two entries
// have number 5 and the first one's point is erased, the second is returned. A null id means that
// no live point has the number.
AcDbObjectId AeccDbPointList::find(long number) const
{
    auto it = std::lower_bound(m_byNumber.begin(), m_byNumber.end(), number,
                               [&](unsigned at, long n) { return m_entries[at].number < n; });
    for (; it != m_byNumber.end() && m_entries[*it].number == number; ++it) {
        const AcDbObjectId point = m_entries[*it].point;
        if (point.isValid() && !point.isErased())
            return point;
    }
    return {};
}

Acad::ErrorStatus AeccDbPointList::setCounter(long counter)
{
    return changeObject(this, [&] { m_counter = counter; });
}

Acad::ErrorStatus AeccDbPointList::append(AcDbObjectId point, long number)
{
    return changeObject(this, [&] {
        // Taken before push_back(), so it is the new entry's position. With numbers 1, 2 and 5 at
        // positions 0 to 2, appending 3 gives position 3 and makes m_byNumber 0, 1, 3, 2. An equal
        // number goes behind those present, the same order that reindex() produces.
        const auto at = static_cast<unsigned>(m_entries.size());
        m_entries.push_back({point, number});
        // Numbers mostly come in ascending order: then the position goes last.
        const auto after = std::upper_bound(
            m_byNumber.begin(), m_byNumber.end(), number,
            [&](long n, unsigned other) { return n < m_entries[other].number; });
        m_byNumber.insert(after, at);
    });
}

namespace {

// Exact for the first large batch; by half again for later ones, so that
// many small batches still grow the vector geometrically.
template <class T>
void reserveMore(std::vector<T>& v, size_t more)
{
    // With size and capacity 100, ten more need 110 but reserve 150, while 900 more reserve
    // exactly 1000.
    const size_t need = v.size() + more;
    if (need > v.capacity())
        v.reserve(std::max(need, v.capacity() + v.capacity() / 2));
}

} // namespace

// Makes room in both vectors, as append() adds one element to each.
void AeccDbPointList::reserve(size_t more)
{
    reserveMore(m_entries, more);
    reserveMore(m_byNumber, more);
}

Acad::ErrorStatus AeccDbPointList::renumber(AcDbObjectId point, long number)
{
    return changeObject(this, [&] {
        // Looks through all entries, since m_byNumber is sorted by number and not by point. The
        // full sort afterwards makes this much dearer than append(). An unknown point changes no
        // number.
        for (Entry& e : m_entries)
            if (e.point == point)
                e.number = number;
        reindex();
    });
}

// Builds m_byNumber anew as 0, 1, 2 and so on, then sorts those positions by the number of their
// entry. The stable sort keeps equal numbers in entry order, so find() prefers the entry appended
// first.
void AeccDbPointList::reindex()
{
    m_byNumber.resize(m_entries.size());
    std::iota(m_byNumber.begin(), m_byNumber.end(), 0u);
    std::stable_sort(m_byNumber.begin(), m_byNumber.end(), [&](unsigned a, unsigned b) {
        return m_entries[a].number < m_entries[b].number;
    });
}

Acad::ErrorStatus AeccDbPointList::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbObject::dwgOutFields(f);
    f->writeInt32(static_cast<Adesk::Int32>(m_counter));
    f->writeUInt32(static_cast<Adesk::UInt32>(m_entries.size()));
    // Entries of erased points go out too, unlike in dxfOutFields(), and the count above includes
    // them. The sorted positions are not filed, as reading builds them again.
    for (const Entry& e : m_entries) {
        f->writeSoftPointerId(e.point);
        f->writeInt32(static_cast<Adesk::Int32>(e.number));
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbPointList::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbObject::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    Adesk::Int32 counter = 1;
    Adesk::UInt32 n = 0;
    f->readInt32(&counter);
    f->readUInt32(&n);
    m_counter = counter;
    m_entries.clear();
    // The status is tested in each round, so a damaged count ends the loop at the first failed
    // read instead of filling the list with empty entries.
    for (Adesk::UInt32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
        Entry e;
        Adesk::Int32 number = 0;
        f->readSoftPointerId(&e.point);
        f->readInt32(&number);
        e.number = number;
        m_entries.push_back(e);
    }
    reindex();
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbPointList::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbObject::dxfOutFields(f);
    f->writeString(100, L"AeccDbPointList");
    f->writeInt32(90, static_cast<Adesk::Int32>(m_counter));
    // Erased points are not in the file: neither are their entries.
    std::vector<Entry> live;
    for (const Entry& e : m_entries)
        if (e.point.isValid() && !e.point.isErased())
            live.push_back(e);
    // The count has to be that of the entries really written, which is why the live ones are
    // gathered first.
    f->writeInt32(91, static_cast<Adesk::Int32>(live.size()));
    for (const Entry& e : live) {
        f->writeObjectId(330, e.point);
        f->writeInt32(92, static_cast<Adesk::Int32>(e.number));
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbPointList::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbObject::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbPointList", items);
        es != Acad::eOk)
        return es;
    DxfCursor in(items);
    // A file without a counter starts at 1, the same start value that dwgInFields() uses.
    m_counter = in.integer(90, 1);
    const long n = in.integer(91);
    m_entries.clear();
    // Stops as soon as the cursor has failed, whatever the count says; a negative count reads no
    // entries.
    for (long i = 0; i < n && !in.failed(); ++i) {
        Entry e;
        if (const auto* id = in.take(330))
            e.point = id->id;
        e.number = in.integer(92);
        m_entries.push_back(e);
    }
    // Needed before the first find(): m_byNumber still holds positions in the entries that were
    // just replaced.
    reindex();
    return vantor::civil::detail::dxfSectionResult(f, in);
}

/*
 * Holds an alignment's data and files it to DWG and DXF. The entities and the starting station are
 * the source; the station-ordered geometry is derived from them on demand, kept in m_geometry and
 * dropped by whatever replaces either. Setters go through changeObject, or through
 * changeStoredValue for values that do not shape the curve. The read and write methods mirror each
 * other field by field, and entities read from a file are taken over only after their elements and
 * links have been checked.
 */
#include "civil/entity_display.h"
#include "civil/db_alignment.h"

#include "alignment_dependants.h"
#include "db_change.h"
#include "dxf_items.h"

#include <algorithm>
#include <utility>

using vantor::civil::AlignmentElement;
using vantor::civil::AlignmentEntities;
using vantor::civil::AlignmentEntity;
using vantor::civil::AlignmentGeometry;
using vantor::civil::ElementKind;
using vantor::civil::Point2;

ACRX_DXF_DEFINE_MEMBERS(AeccDbAlignment, AcDbCurve, 0, 0, 0, AECC_ALIGNMENT, AeccLand)

using vantor::civil::detail::changeObject;
using vantor::civil::detail::changeStoredValue;

AeccDbAlignment::AeccDbAlignment() = default;

// The alignment's own database is preferred; db serves when the alignment does not belong to one
// yet.
void AeccDbAlignment::completeDefaults(AcDbDatabase* db)
{
    AcDbCurve::completeDefaults(db);
    vantor::civil::detail::followAlignmentErasures(database() ? database() : db);
}
AeccDbAlignment::~AeccDbAlignment() = default;

Acad::ErrorStatus AeccDbAlignment::setName(const std::wstring& name)
{
    return changeObject(this, [&] { m_name = name; });
}

// The description does not shape the curve, so it goes through changeStoredValue, and objects that
// rebuild from this alignment are not set to work by a new text.
Acad::ErrorStatus AeccDbAlignment::setDescription(const std::wstring& description)
{
    return changeStoredValue(this, [&] { m_description = description; });
}

Acad::ErrorStatus AeccDbAlignment::setStyleName(const std::wstring& style)
{
    return changeObject(this, [&] { m_style = style; });
}

Acad::ErrorStatus AeccDbAlignment::setLabelSetName(const std::wstring& labelSet)
{
    return changeObject(this, [&] { m_labelSet = labelSet; });
}

Acad::ErrorStatus AeccDbAlignment::setSiteId(AcDbObjectId site)
{
    return changeObject(this, [&] { m_site = site; });
}

// The cached geometry was built with the old starting station, so it is dropped within the same
// change and geometry() builds it again with the new one.
Acad::ErrorStatus AeccDbAlignment::setStartingStation(double station)
{
    return changeObject(this, [&] {
        m_startingStation = station;
        m_geometry.reset();
    });
}

Acad::ErrorStatus AeccDbAlignment::setEntities(AlignmentEntities entities)
{
    return changeObject(this, [&] {
        m_entities = std::move(entities);
        m_geometry.reset();
    });
}

// Returns the id that adder gives, or 0 when the alignment is not open for write or the entities
// do not accept the adder. Both are tested before changeObject, so a refused addition leaves no
// undo record and keeps the cached geometry.
int AeccDbAlignment::addEntity(const std::function<int(AlignmentEntities&)>& adder)
{
    if (!writeAllowed() || !m_entities.accepts(adder))
        return 0;
    int id = 0;
    changeObject(this, [&] {
        id = adder(m_entities);
        m_geometry.reset();
    });
    return id;
}

Acad::ErrorStatus AeccDbAlignment::setDesignSpeeds(std::vector<AeccDesignSpeed> speeds)
{
    return changeStoredValue(this, [&] { m_designSpeeds = std::move(speeds); });
}

// Stations are kept in ascending order whatever order the caller uses. The sort is stable: for
// stations 200, 100, 100 the two entries at 100 come first and keep their order between
// themselves.
Acad::ErrorStatus AeccDbAlignment::setSuperElevations(std::vector<AeccSuperElevation> stations)
{
    std::stable_sort(stations.begin(), stations.end(),
                     [](const AeccSuperElevation& a, const AeccSuperElevation& b) { return a.station < b.station; });
    return changeStoredValue(this, [&] { m_superElevations = std::move(stations); });
}

// Builds the geometry on first use after a change and returns the kept one after that. The
// reference lasts only until a setter or a read drops the cache, so callers should not hold it
// across a change.
const AlignmentGeometry& AeccDbAlignment::geometry() const
{
    if (!m_geometry)
        m_geometry = std::make_unique<AlignmentGeometry>(m_entities.stationOrder(m_startingStation));
    return *m_geometry;
}

// ---- filing ----

namespace {

// The order of the calls is the DWG layout, and readEntities takes the values back in the same
// order. The counts of entities and parts come before their items because the reader has nothing
// else to tell it where a list ends.
void writeEntities(AcDbDwgFiler* f, const AlignmentEntities& entities)
{
    f->writeInt32(entities.nextId());
    f->writeInt32(entities.count());
    for (int i = 0; i < entities.count(); ++i) {
        const AlignmentEntity& e = entities.at(i);
        f->writeInt32(e.id);
        f->writeInt32(e.before);
        f->writeInt32(e.after);
        f->writeInt32(e.type);
        f->writeInt32(static_cast<Adesk::Int32>(e.parts.size()));
        for (const AlignmentElement& p : e.parts) {
            f->writeInt32(static_cast<Adesk::Int32>(p.kind()));
            f->writeDouble(p.start().x);
            f->writeDouble(p.start().y);
            f->writeDouble(p.startDirection());
            f->writeDouble(p.length());
            f->writeDouble(p.startCurvature());
            f->writeDouble(p.endCurvature());
        }
    }
}

// Elements are checked as they are rebuilt: a bad one fails the filer.
bool elementFrom(int kind, Point2 start, double direction, double length, double k0, double k1,
                 std::vector<AlignmentElement>& parts)
{
    // The number comes from a file, so it is checked before the cast: 0, 1 and 2 are accepted, 3
    // or -1 is refused.
    if (kind < 0 || kind > 2)
        return false;
    try {
        // fromCurvatures throws on values it cannot use. The exception is turned into false here,
        // so the readers can report a status.
        parts.push_back(AlignmentElement::fromCurvatures(static_cast<ElementKind>(kind), start,
                                                         direction, length, k0, k1));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Reads into a local list and hands it to entities only at the end. On false, entities is as it
// was before the call.
bool readEntities(AcDbDwgFiler* f, AlignmentEntities& entities)
{
    Adesk::Int32 nextId = 0, count = 0;
    f->readInt32(&nextId);
    f->readInt32(&count);
    std::vector<AlignmentEntity> list;
    // The filer's status is tested on each round, so a count larger than the data ends the loop at
    // the first failed read.
    for (Adesk::Int32 i = 0; i < count && f->filerStatus() == Acad::eOk; ++i) {
        AlignmentEntity e;
        Adesk::Int32 parts = 0;
        f->readInt32(&e.id);
        f->readInt32(&e.before);
        f->readInt32(&e.after);
        f->readInt32(&e.type);
        f->readInt32(&parts);
        for (Adesk::Int32 k = 0; k < parts && f->filerStatus() == Acad::eOk; ++k) {
            Adesk::Int32 kind = 0;
            double x = 0, y = 0, direction = 0, length = 0, k0 = 0, k1 = 0;
            f->readInt32(&kind);
            f->readDouble(&x);
            f->readDouble(&y);
            f->readDouble(&direction);
            f->readDouble(&length);
            f->readDouble(&k0);
            f->readDouble(&k1);
            // An element is built only from values that were all read. After a failed read the
            // loop ends and the status is dealt with below.
            if (f->filerStatus() == Acad::eOk && !elementFrom(kind, {x, y}, direction, length, k0, k1, e.parts))
                return false;
        }
        list.push_back(std::move(e));
    }
    // linkFault returns an empty text when the before and after links and nextId agree with the
    // list.
    if (f->filerStatus() != Acad::eOk || !AlignmentEntities::linkFault(list, nextId).empty())
        return false;
    entities.restore(std::move(list), nextId);
    return true;
}

} // namespace

// The order of the fields is the file format: a field added or moved here needs the same step in
// dwgInFields, or all the values after it are read wrongly.
Acad::ErrorStatus AeccDbAlignment::dwgOutFields(AcDbDwgFiler* f) const
{
    AcDbCurve::dwgOutFields(f);
    f->writeString(m_name.c_str());
    f->writeString(m_description.c_str());
    f->writeString(m_style.c_str());
    f->writeString(m_labelSet.c_str());
    f->writeSoftPointerId(m_site);
    f->writeDouble(m_startingStation);
    writeEntities(f, m_entities);
    f->writeInt32(static_cast<Adesk::Int32>(m_designSpeeds.size()));
    for (const AeccDesignSpeed& s : m_designSpeeds) {
        f->writeDouble(s.station);
        f->writeDouble(s.value);
    }
    f->writeInt32(static_cast<Adesk::Int32>(m_superElevations.size()));
    for (const AeccSuperElevation& s : m_superElevations) {
        f->writeDouble(s.station);
        f->writeDouble(s.firstSlope);
        f->writeDouble(s.secondSlope);
    }
    return f->filerStatus();
}

Acad::ErrorStatus AeccDbAlignment::dwgInFields(AcDbDwgFiler* f)
{
    if (AcDbCurve::dwgInFields(f) != Acad::eOk)
        return f->filerStatus();
    f->readString(m_name);
    f->readString(m_description);
    f->readString(m_style);
    f->readString(m_labelSet);
    f->readSoftPointerId(&m_site);
    f->readDouble(&m_startingStation);
    if (!readEntities(f, m_entities)) {
        // The filer may have read every value without trouble although the entities make no sense.
        // Its status is then still eOk, so it is set here to make the failure reach the caller.
        if (f->filerStatus() == Acad::eOk)
            f->setFilerStatus(Acad::eInvalidInput);
        return f->filerStatus();
    }
    Adesk::Int32 speeds = 0;
    f->readInt32(&speeds);
    // The object may already hold values when it is read, so the list is emptied before the new
    // entries are added.
    m_designSpeeds.clear();
    for (Adesk::Int32 i = 0; i < speeds && f->filerStatus() == Acad::eOk; ++i) {
        AeccDesignSpeed s;
        f->readDouble(&s.station);
        f->readDouble(&s.value);
        m_designSpeeds.push_back(s);
    }
    Adesk::Int32 superElevations = 0;
    f->readInt32(&superElevations);
    m_superElevations.clear();
    for (Adesk::Int32 i = 0; i < superElevations && f->filerStatus() == Acad::eOk; ++i) {
        AeccSuperElevation s;
        f->readDouble(&s.station);
        f->readDouble(&s.firstSlope);
        f->readDouble(&s.secondSlope);
        m_superElevations.push_back(s);
    }
    // The starting station and the entities have both been replaced, so geometry built from the
    // earlier ones no longer applies.
    m_geometry.reset();
    return f->filerStatus();
}

// Group codes repeat from item to item, so meaning depends on order as well as on code. Each
// entity writes 92, 93, 94, 70 and 95, and each of its elements then writes 71, 10, 41, 42, 43 and
// 44. An entity with two elements therefore has 95 = 2 followed by two such runs.
Acad::ErrorStatus AeccDbAlignment::dxfOutFields(AcDbDxfFiler* f) const
{
    AcDbCurve::dxfOutFields(f);
    vantor::civil::writeProxyGraphics(f, *this);
    f->writeString(100, L"AeccDbAlignment");
    f->writeString(1, m_name.c_str());
    f->writeString(3, m_description.c_str());
    f->writeString(300, m_style.c_str());
    f->writeString(301, m_labelSet.c_str());
    // A null site is left out altogether, and dxfInFields takes a missing 340 to mean no site.
    if (!m_site.isNull())
        f->writeObjectId(340, m_site);
    f->writeDouble(40, m_startingStation);
    f->writeInt32(90, m_entities.nextId());
    f->writeInt32(91, m_entities.count());
    for (int i = 0; i < m_entities.count(); ++i) {
        const AlignmentEntity& e = m_entities.at(i);
        f->writeInt32(92, e.id);
        f->writeInt32(93, e.before);
        f->writeInt32(94, e.after);
        f->writeInt16(70, static_cast<Adesk::Int16>(e.type));
        f->writeInt32(95, static_cast<Adesk::Int32>(e.parts.size()));
        for (const AlignmentElement& p : e.parts) {
            f->writeInt16(71, static_cast<Adesk::Int16>(p.kind()));
            f->writePoint3d(10, AcGePoint3d(p.start().x, p.start().y, 0.0));
            f->writeDouble(41, p.startDirection());
            f->writeDouble(42, p.length());
            f->writeDouble(43, p.startCurvature());
            f->writeDouble(44, p.endCurvature());
        }
    }
    f->writeInt32(96, static_cast<Adesk::Int32>(m_designSpeeds.size()));
    for (const AeccDesignSpeed& s : m_designSpeeds) {
        f->writeDouble(45, s.station);
        f->writeDouble(46, s.value);
    }
    f->writeInt32(97, static_cast<Adesk::Int32>(m_superElevations.size()));
    for (const AeccSuperElevation& s : m_superElevations) {
        f->writeDouble(47, s.station);
        f->writeDouble(48, s.firstSlope);
        f->writeDouble(49, s.secondSlope);
    }
    return f->filerStatus();
}

// The section is collected into a list first and then consumed in order through a cursor. The
// cursor remembers a failure, so the code can read on and test it at the loops and at the end. The
// counts in 91, 95, 96 and 97 say how many groups follow.
Acad::ErrorStatus AeccDbAlignment::dxfInFields(AcDbDxfFiler* f)
{
    if (AcDbCurve::dxfInFields(f) != Acad::eOk)
        return f->filerStatus();
    std::vector<vantor::civil::detail::DxfItem> items;
    if (const Acad::ErrorStatus es = vantor::civil::detail::readDxfSection(f, L"AeccDbAlignment", items);
        es != Acad::eOk)
        return es;
    vantor::civil::detail::DxfCursor in(items);
    m_name = in.text(1);
    m_description = in.text(3);
    m_style = in.text(300);
    m_labelSet = in.text(301);
    m_site.setNull();
    // Code 340 is optional, so the cursor is asked whether it comes next before it is taken.
    if (in.at(340))
        m_site = in.take(340)->id;
    m_startingStation = in.real(40);
    const int nextId = static_cast<int>(in.integer(90));
    const long count = in.integer(91);
    std::vector<AlignmentEntity> list;
    for (long i = 0; i < count && !in.failed(); ++i) {
        AlignmentEntity e;
        e.id = static_cast<int>(in.integer(92));
        e.before = static_cast<int>(in.integer(93));
        e.after = static_cast<int>(in.integer(94));
        e.type = static_cast<int>(in.integer(70));
        const long parts = in.integer(95);
        for (long k = 0; k < parts && !in.failed(); ++k) {
            const int kind = static_cast<int>(in.integer(71));
            const vantor::civil::detail::DxfItem* start = in.take(10);
            const double direction = in.real(41);
            const double length = in.real(42);
            const double k0 = in.real(43);
            const double k1 = in.real(44);
            // The failure test must come first: start is dereferenced only when the take of code
            // 10 and the reals after it have succeeded.
            if (!in.failed() &&
                !elementFrom(kind, {start->point[0], start->point[1]}, direction, length, k0, k1, e.parts))
                in.fail();
        }
        list.push_back(std::move(e));
    }
    const long speeds = in.integer(96);
    m_designSpeeds.clear();
    for (long i = 0; i < speeds && !in.failed(); ++i) {
        AeccDesignSpeed s;
        s.station = in.real(45);
        s.value = in.real(46);
        m_designSpeeds.push_back(s);
    }
    const long superElevations = in.integer(97);
    m_superElevations.clear();
    for (long i = 0; i < superElevations && !in.failed(); ++i) {
        AeccSuperElevation s;
        s.station = in.real(47);
        s.firstSlope = in.real(48);
        s.secondSlope = in.real(49);
        m_superElevations.push_back(s);
    }
    // Items left over count as an error too, since they mean that the counts and the data
    // disagree.
    if (in.failed() || !in.done())
        return Acad::eInvalidResBuf;
    // Links that do not resolve would send every walk along the chain astray.
    if (const std::wstring fault = AlignmentEntities::linkFault(list, nextId); !fault.empty())
        return f->refuseData(L"\"" + m_name + L"\": " + fault);
    // The new list replaces the old entities only here, after the cursor and the links have
    // passed.
    m_entities.restore(std::move(list), nextId);
    m_geometry.reset();
    return Acad::eOk;
}

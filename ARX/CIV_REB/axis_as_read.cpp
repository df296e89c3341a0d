/*
 * Stores the records of an imported axis in an Xrecord under the alignment's extension dictionary
 * and hands them back only while the alignment's geometry still matches the copy stored beside
 * them. The writer lays out one flat chain: version, point count, seven reals per point, start
 * station, element count, then a type and nine reals per element. The reader walks the chain in
 * exactly that order and gives up with an empty result at the first value that is absent, of
 * another kind or different. The order of values in the two must therefore change together.
 */
#include "axis_as_read.h"

#include <cmath>

#include "acad/dbdict.h"
#include "acad/dbopen.h"
#include "acad/dbxrecord.h"
#include "acad/resbuf.h"

namespace civreb {

namespace {

constexpr const wchar_t* kKey = L"REB_AXIS_AS_READ";
// A chain with another number here counts as nothing kept, so raise it whenever the order or
// number of stored values changes.
constexpr int kVersion = 1;
constexpr int kIntCode = 90;
constexpr int kRealCode = 40;
// Applied to coordinates, and to stations, radii and lengths as well.
constexpr double kSamePlace = 1e-6;
constexpr double kSameDirection = 1e-9;

// Stays null when there is no alignment or its id cannot be had; opening it then fails and
// Dictionary returns null.
AcDbObjectId IdOf(IAeccAlignment* alignment)
{
    LONG_PTR old = 0;
    AcDbObjectId id;
    if (alignment && SUCCEEDED(alignment->get_ObjectID(&old)))
        id.setFromOldId(old);
    return id;
}

// A chain built front to back.
struct Chain {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    ~Chain()
    {
        // Releases the whole list from its head, so a Chain made from a head alone still frees
        // everything.
        if (head)
            acutRelRb(head);
    }
    void Append(resbuf* rb)
    {
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    void Int(long value)
    {
        resbuf* rb = acutNewRb(kIntCode);
        rb->resval.rlong = static_cast<int>(value);
        Append(rb);
    }
    void Real(double value)
    {
        resbuf* rb = acutNewRb(kRealCode);
        rb->resval.rreal = value;
        Append(rb);
    }
};

// Reads the chain back in the order it was built; false past its end or at
// a value of another kind.
struct Cursor {
    // Borrowed from the chain's owner; a failed read leaves it where it was.
    const resbuf* at;
    bool Int(long& value)
    {
        if (!at || at->restype != kIntCode)
            return false;
        value = at->resval.rlong;
        at = at->rbnext;
        return true;
    }
    bool Real(double& value)
    {
        if (!at || at->restype != kRealCode)
            return false;
        value = at->resval.rreal;
        at = at->rbnext;
        return true;
    }
};

// The order of these nine reals is the index order v[0] to v[8] in Matches.
void PutElement(Chain& chain, const reb::taxel& e)
{
    chain.Int(e.type);
    for (double v : {e.startX, e.startY, e.endX, e.endY, e.startDirection, e.endDirection, e.radius, e.radius2,
                     e.length})
        chain.Real(v);
}

bool SameDirection(double a, double b)
{
    // The remainder takes out full turns: 0 and 2 pi - 1e-10 come out 1e-10 apart and count as the
    // same direction.
    return std::fabs(std::remainder(a - b, 2.0 * 3.14159265358979323846)) <= kSameDirection;
}

// The element kept next in the chain equals e.
bool Matches(Cursor& cursor, const reb::taxel& e)
{
    long type = 0;
    double v[9];
    if (!cursor.Int(type))
        return false;
    for (double& value : v)
        if (!cursor.Real(value))
            return false;
    return type == e.type && std::fabs(v[0] - e.startX) <= kSamePlace && std::fabs(v[1] - e.startY) <= kSamePlace &&
           std::fabs(v[2] - e.endX) <= kSamePlace && std::fabs(v[3] - e.endY) <= kSamePlace &&
           SameDirection(v[4], e.startDirection) && SameDirection(v[5], e.endDirection) &&
           std::fabs(v[6] - e.radius) <= kSamePlace && std::fabs(v[7] - e.radius2) <= kSamePlace &&
           std::fabs(v[8] - e.length) <= kSamePlace;
}

// The alignment's extension dictionary, opened as asked; made when missing
// and writing.
AcDbDictionary* Dictionary(IAeccAlignment* alignment, AcDb::OpenMode mode)
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, IdOf(alignment), mode) != Acad::eOk || !object)
        return nullptr;
    AcDbObjectId id = object->extensionDictionary();
    // Creating the dictionary needs the object open for write, and its id has to be fetched again
    // afterwards.
    if (id.isNull() && mode == AcDb::kForWrite) {
        object->createExtensionDictionary();
        id = object->extensionDictionary();
    }
    // The dictionary is a database object of its own, so the alignment can be closed first; the
    // caller closes the dictionary.
    object->close();
    AcDbDictionary* dictionary = nullptr;
    if (id.isNull() || acdbOpenObject(dictionary, id, mode) != Acad::eOk)
        return nullptr;
    return dictionary;
}

}  // namespace

void KeepAxisAsRead(IAeccAlignment* alignment, const reb::thalign& axis, double station,
                    const reb::ElementArray& drawn)
{
    AcDbDictionary* dictionary = Dictionary(alignment, AcDb::kForWrite);
    if (!dictionary)
        return;
    AcDbObjectId old;
    // Removing the entry only detaches the old record from the dictionary; the record itself is
    // erased separately.
    if (dictionary->remove(kKey, old) == Acad::eOk) {
        AcDbObject* kept = nullptr;
        if (acdbOpenObject(kept, old, AcDb::kForWrite) == Acad::eOk && kept) {
            kept->erase();
            kept->close();
        }
    }
    // Tested after the removal, so an axis without records also loses those of an earlier call.
    if (axis.asRead.empty() || drawn.IsEmpty()) {
        dictionary->close();
        return;
    }
    // Three points and two elements give 1 + 1 + 21 + 1 + 1 + 20 = 45 values.
    Chain chain;
    chain.Int(kVersion);
    chain.Int(static_cast<long>(axis.asRead.size()));
    for (const reb::MainPointRecord& p : axis.asRead)
        for (double v : {p.station, p.length, p.radius, p.a, p.bearing, p.east, p.north})
            chain.Real(v);
    chain.Real(station);
    chain.Int(static_cast<long>(drawn.GetSize()));
    for (INT_PTR i = 0; i < drawn.GetSize(); ++i)
        PutElement(chain, *drawn[i]);
    auto* xrecord = new AcDbXrecord;
    AcDbObjectId id;
    // Until setAt succeeds the record belongs to this function and is deleted; afterwards the
    // database owns it and it is only closed.
    if (xrecord->setFromRbChain(*chain.head) != Acad::eOk || dictionary->setAt(kKey, xrecord, id) != Acad::eOk)
        delete xrecord;
    else
        xrecord->close();
    dictionary->close();
}

std::vector<reb::MainPointRecord> AxisAsRead(IAeccAlignment* alignment, double station,
                                             const reb::ElementArray& drawn)
{
    AcDbDictionary* dictionary = Dictionary(alignment, AcDb::kForRead);
    if (!dictionary)
        return {};
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus found = dictionary->getAt(kKey, object, AcDb::kForRead);
    dictionary->close();
    if (found != Acad::eOk || !object)
        return {};
    AcDbXrecord* xrecord = AcDbXrecord::cast(object);
    resbuf* data = nullptr;
    if (xrecord)
        xrecord->rbChain(&data);
    object->close();
    // The list from rbChain belongs to the caller; this frees it on every return below.
    Chain owned{data, nullptr};
    Cursor cursor{data};
    long version = 0, points = 0, elements = 0;
    double keptStation = 0.0;
    // The lower bound also keeps a zero or negative count from the size_t cast below.
    if (!cursor.Int(version) || version != kVersion || !cursor.Int(points) || points < 2)
        return {};
    std::vector<reb::MainPointRecord> records(static_cast<size_t>(points));
    for (reb::MainPointRecord& p : records)
        for (double* v : {&p.station, &p.length, &p.radius, &p.a, &p.bearing, &p.east, &p.north})
            if (!cursor.Real(*v))
                return {};
    // A kept station of 100.0 against 100.000002 now differs by 2e-6, above the tolerance, and
    // gives an empty result. Equal element counts let the loop below compare index by index.
    if (!cursor.Real(keptStation) || std::fabs(keptStation - station) > kSamePlace || !cursor.Int(elements) ||
        elements != drawn.GetSize())
        return {};
    for (INT_PTR i = 0; i < drawn.GetSize(); ++i)
        if (!Matches(cursor, *drawn[i]))
            return {};
    return records;
}

}  // namespace civreb

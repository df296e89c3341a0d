/*
 * Reads an existing alignment back into a flat list of lines, arcs and spirals in station order.
 * readAlignmentGeometry orders the entities by their predecessor ids, looks up which members each
 * group type holds, and sends each member to the reader for its kind. The readers turn the host's
 * bearings and unsigned radii into mathematical angles and signed radii, and append records
 * through Keep, which drops the very short ones. After each group MendGroup repairs the records
 * just appended, so it has to run before the next group is read. A last pass over the finished
 * list looks for spirals that were read wrong.
 */
#include "alignment_geometry.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "civil/aecc_ids.h"
#include "com_walk.h"
#include "profile_vertices.h"

namespace civreb {

using namespace comwalk;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Serves twice: a record shorter than this is dropped, and a spiral's second radius below it
// counts as a straight end.
constexpr double kMinLength = 0.0005;
constexpr double kSamePoint = 0.0005;
constexpr double kSpiralCheck = 0.001;

enum Kind { kLine, kArc, kOwnSpiral, kEntering, kLeaving };

// The members of each group type, in the order the group declares them.
const std::vector<Kind> kGroups[14] = {
    {kLine},
    {kArc},
    {kOwnSpiral},
    {kEntering, kArc, kLeaving},
    {kLeaving, kLine, kEntering},
    {kLeaving, kLine},
    {kLine, kEntering},
    {kEntering, kArc},
    {kArc, kLeaving},
    {kLeaving, kEntering, kArc},
    {kArc, kLeaving, kEntering},
    {kEntering, kArc, kOwnSpiral, kArc, kLeaving},
    {kEntering, kArc, kLeaving, kEntering, kArc, kLeaving},
    {kOwnSpiral, kOwnSpiral},
};

// Turns a bearing, clockwise from north, into an angle counterclockwise from east. South, a
// bearing of pi, gives pi/2 - pi = -pi/2 and comes out as 3pi/2. One full turn at most is added or
// taken off, so the bearing must itself lie within about one turn.
double DirectionOf(double bearing)
{
    double theta = kPi / 2 - bearing;
    if (theta < 0)
        theta += 2 * kPi;
    else if (theta > 2 * kPi)
        theta -= 2 * kPi;
    return theta;
}

// A straight end may come as an infinite or huge radius; the records write it as 0, which also
// keeps it out of the size comparisons as a giant value.
double Finite(double radius) { return std::fabs(radius) > 1e308 ? 0.0 : radius; }

// The getter's result code is not looked at: a property that writes nothing reads as 0.
double Get(IAeccAlignmentSubEntity* e, HRESULT (IAeccAlignmentSubEntity::*getter)(double*))
{
    double value = 0.0;
    (e->*getter)(&value);
    return value;
}

void ReadEnds(IAeccAlignmentSubEntity* e, reb::taxel& x)
{
    x.startX = Get(e, &IAeccAlignmentSubEntity::get_StartEasting);
    x.startY = Get(e, &IAeccAlignmentSubEntity::get_StartNorthing);
    x.endX = Get(e, &IAeccAlignmentSubEntity::get_EndEasting);
    x.endY = Get(e, &IAeccAlignmentSubEntity::get_EndNorthing);
}

void ReadCurve(IAeccAlignmentSubEntity* e, reb::taxel& x)
{
    x.startDirection = DirectionOf(Get(e, &IAeccAlignmentSubEntity::get_StartDirection));
    x.endDirection = DirectionOf(Get(e, &IAeccAlignmentSubEntity::get_EndDirection));
    x.length = Get(e, &IAeccAlignmentSubEntity::get_Length);
    ReadEnds(e, x);
}

// Takes ownership of x: it goes into the list, or is deleted when too short. The caller must not
// touch x afterwards. The result, 1 or 0, is the number of records appended.
int Keep(reb::taxel* x, reb::ElementArray& elements)
{
    if (x->length < kMinLength) {
        delete x;
        return 0;
    }
    elements.Add(x);
    return 1;
}

bool Compound(IAeccAlignmentSubEntity* e)
{
    VARIANT_BOOL compound = VARIANT_FALSE;
    e->get_Compound(&compound);
    return compound != VARIANT_FALSE;
}

// Radii and points of a spiral once its kind is known; a right turn gives
// negative radii.
int FinishSpiral(IAeccAlignmentSubEntity* e, reb::taxel* x, reb::ElementArray& elements)
{
    ReadCurve(e, *x);
    long turn = 0;
    e->get_Direction(&turn);
    // The signs go on last because the readers compare the radii as plain sizes. A straight end's
    // 0 may become -0.0, which still compares equal to 0.
    if (turn == 2) {
        x->radius = -x->radius;
        x->radius2 = -x->radius2;
    }
    return Keep(x, elements);
}

// A spiral that turns less than the check looks for, by just the turn its
// length and radii give (a clothoid turns by its length times its mean
// curvature): a flat spiral read whole, not one read wrong.
bool FlatSpiral(const reb::taxel& x)
{
    // A radius2 of 0 stands for a straight end and adds no curvature. radius itself must not be 0;
    // the caller tests that first. For length 10, radius 20000 and a straight end the turn is 10 *
    // 0.5 / 20000 = 0.00025, under kSpiralCheck but accepted when the directions differ by the
    // same amount.
    const double curvature = 0.5 * (1.0 / std::fabs(x.radius) + (x.radius2 != 0.0 ? 1.0 / std::fabs(x.radius2) : 0.0));
    const double turn = std::fabs(std::remainder(x.endDirection - x.startDirection, 2 * kPi));
    const double own = x.length * curvature;
    return own > 0.0 && std::fabs(turn - own) <= 1e-3 * own + 1e-12;
}

double Angle(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    double a = std::atan2(dy, dx);
    if (a < 0)
        a += 2 * kPi;
    return a;
}

bool Coincide(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) < kSamePoint && std::fabs(y1 - y2) < kSamePoint;
}

// The list holds plain pointers, so the record is deleted before its slot goes.
void RemoveAt(reb::ElementArray& elements, INT_PTR i)
{
    delete elements[i];
    elements.RemoveAt(i);
}

// Works on the tail of the whole alignment's list, where the group's records were just appended.
// The types are checked as well as the count, since Keep may have dropped a member and the tail
// would then reach into an earlier group.
void MendGroup(long type, reb::ElementArray& list, bool sixthRead)
{
    const INT_PTR n = list.GetSize();
    // Spiral, arc, spiral: when the two spirals already meet, the arc between them is a leftover
    // and goes.
    if (type == 4 && n >= 3 && list[n - 3]->type == 2 && list[n - 2]->type == 1 &&
        list[n - 1]->type == 3 &&
        Coincide(list[n - 3]->endX, list[n - 3]->endY, list[n - 1]->startX, list[n - 1]->startY))
        RemoveAt(list, n - 2);
    if (type == 5 && n >= 3 && list[n - 3]->type == 3 && list[n - 2]->type == 0 &&
        list[n - 1]->type == 2) {
        const reb::taxel& out = *list[n - 3];
        const reb::taxel& in = *list[n - 1];
        if (Coincide(out.endX, out.endY, in.startX, in.startY)) {
            RemoveAt(list, n - 2);
        } else {
            // The line is stretched to join the spirals exactly, and its length and direction
            // follow from the new ends. Since the spirals are at least kSamePoint apart in x or y,
            // the line cannot fall below kMinLength here.
            reb::taxel& line = *list[n - 2];
            line.startX = out.endX;
            line.startY = out.endY;
            line.endX = in.startX;
            line.endY = in.startY;
            line.length = std::hypot(line.endX - line.startX, line.endY - line.startY);
            line.startDirection = line.endDirection = Angle(line.endX - line.startX, line.endY - line.startY);
        }
    }
    // If the sixth member was dropped or not read, the last record is a different one and must
    // stay as it is. Otherwise a leaving spiral whose radius sits in radius2 gets it moved to
    // radius, with radius2 as the straight end.
    if (type == 13 && sixthRead && n >= 1) {
        reb::taxel& last = *list[n - 1];
        if (std::fabs(last.radius) < kSpiralCheck && std::fabs(last.radius2) > kSpiralCheck) {
            last.radius = last.radius2;
            last.radius2 = 0.0;
        }
    }
}

int ReadMember(Kind kind, IAeccAlignmentSubEntity* e, reb::ElementArray& elements)
{
    switch (kind) {
    case kLine: return readTangentElement(e, elements);
    case kArc: return readArcElement(e, elements);
    case kOwnSpiral: return readSpiralElement(e, elements);
    case kEntering: return readEnteringSpiral(e, elements);
    case kLeaving: return readLeavingSpiral(e, elements);
    }
    return 0;
}

// Entity positions in station order: each entity follows the first one that
// names the last taken as its predecessor, starting from the first that names
// none; an entity that cannot be fetched spoils the whole order. One look at
// each entity, so long alignments cost no more per entity than short ones.
std::vector<long> StationOrder(IAeccAlignmentEntities* entities)
{
    long n = 0;
    entities->get_Count(&n);
    std::unordered_map<long, long> firstAfter;  // predecessor id -> position
    std::vector<long> ids(static_cast<size_t>(n > 0 ? n : 0), 0);
    for (long i = 0; i < n; ++i) {
        CComPtr<IAeccAlignmentEntity> entity;
        if (FAILED(entities->Item(IndexVariant(i), &entity)) || !entity)
            return {};
        long before = 0;
        entity->get_EntityBefore(&before);
        entity->get_Id(&ids[static_cast<size_t>(i)]);
        // emplace keeps the first position when several entities name the same predecessor. With
        // ids 7, 5, 9 and predecessors 5, 0, 7 the map holds 5 to 0, 0 to 1 and 7 to 2, and the
        // walk below gives positions 1, 0, 2.
        firstAfter.emplace(before, i);
    }
    std::vector<long> order;
    long lastId = -1;
    // The size limit also ends the walk when the predecessor ids form a loop.
    while (static_cast<long>(order.size()) < n) {
        const auto next = firstAfter.find(order.empty() ? 0 : lastId);
        if (next == firstAfter.end())
            break;
        order.push_back(next->second);
        lastId = ids[static_cast<size_t>(next->second)];
        // An id of 0 would find the starting entity again.
        if (lastId == 0)
            break;
    }
    return order;
}

}  // namespace

// Length and direction are worked out from the end points, not asked of the host, so they agree
// with the stored coordinates.
int readTangentElement(IAeccAlignmentSubEntity* e, reb::ElementArray& elements)
{
    auto* x = new reb::taxel;
    x->type = reb::kElementLine;
    ReadEnds(e, *x);
    const double dx = x->endX - x->startX;
    const double dy = x->endY - x->startY;
    x->length = std::sqrt(dx * dx + dy * dy);
    x->startDirection = x->endDirection = Angle(dx, dy);
    return Keep(x, elements);
}

int readArcElement(IAeccAlignmentSubEntity* e, reb::ElementArray& elements)
{
    auto* x = new reb::taxel;
    x->type = reb::kElementArc;
    ReadCurve(e, *x);
    x->radius = Get(e, &IAeccAlignmentSubEntity::get_Radius);
    VARIANT_BOOL clockwise = VARIANT_FALSE;
    e->get_Clockwise(&clockwise);
    if (clockwise != VARIANT_FALSE)
        x->radius = -x->radius;
    return Keep(x, elements);
}

int readSpiralElement(IAeccAlignmentSubEntity* e, reb::ElementArray& elements)
{
    auto* x = new reb::taxel;
    const double in = Finite(Get(e, &IAeccAlignmentSubEntity::get_RadiusIn));
    const double out = Finite(Get(e, &IAeccAlignmentSubEntity::get_RadiusOut));
    long curve = 0;
    e->get_SpiralDirection(&curve);
    // For a compound spiral the larger radius ends up in radius2, and the type says which way it
    // runs. In 500, out 200 stays an entering spiral with radius 200; in 200, out 500 is swapped
    // to the same radii as a leaving one.
    if (Compound(e)) {
        x->radius2 = in;
        x->radius = out;
        x->type = reb::kElementSpiralIn;
        if (!(x->radius2 > x->radius)) {
            std::swap(x->radius, x->radius2);
            x->type = reb::kElementSpiralOut;
        }
    } else if (curve == 1 || curve == 2) {
        x->type = curve == 1 ? reb::kElementSpiralIn : reb::kElementSpiralOut;
        x->radius = curve == 1 ? out : in;
        x->radius2 = curve == 1 ? in : out;
        // Curved at both ends though not marked compound: the same order of radii is enforced, and
        // a swap flips the type with it.
        if (x->radius2 >= kMinLength) {
            if (!(x->radius2 > x->radius)) {
                std::swap(x->radius, x->radius2);
                x->type = x->type == reb::kElementSpiralIn ? reb::kElementSpiralOut : reb::kElementSpiralIn;
            }
        } else {
            x->radius2 = 0.0;
        }
    } else {
        x->type = reb::kElementLine;
    }
    return FinishSpiral(e, x, elements);
}

// The member's place in its group settles the type, so the radii are taken as they come, without a
// swap: the start goes to radius2, the end to radius. readLeavingSpiral mirrors this.
int readEnteringSpiral(IAeccAlignmentSubEntity* e, reb::ElementArray& elements)
{
    auto* x = new reb::taxel;
    x->type = reb::kElementSpiralIn;
    x->radius2 = Finite(Get(e, &IAeccAlignmentSubEntity::get_RadiusIn));
    x->radius = Finite(Get(e, &IAeccAlignmentSubEntity::get_RadiusOut));
    if (!Compound(e) && x->radius2 < kMinLength)
        x->radius2 = 0.0;
    return FinishSpiral(e, x, elements);
}

int readLeavingSpiral(IAeccAlignmentSubEntity* e, reb::ElementArray& elements)
{
    auto* x = new reb::taxel;
    x->type = reb::kElementSpiralOut;
    x->radius = Finite(Get(e, &IAeccAlignmentSubEntity::get_RadiusIn));
    x->radius2 = Finite(Get(e, &IAeccAlignmentSubEntity::get_RadiusOut));
    if (!Compound(e) && x->radius2 < kMinLength)
        x->radius2 = 0.0;
    return FinishSpiral(e, x, elements);
}

// Returns 0 when nothing can be read, the number of entities walked, or minus the one-based
// position of the first doubtful spiral. The list is emptied first, and on a negative result it
// still holds all records read.
int readAlignmentGeometry(const wchar_t* site, const wchar_t* alignmentName, double* station,
                          reb::ElementArray& elements)
{
    reb::DeleteRecords(elements);
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(FindAlignment(site, alignmentName));
    if (!alignment)
        return 0;
    if (station)
        alignment->get_StartingStation(station);
    CComPtr<IAeccAlignmentEntities> entities;
    if (FAILED(alignment->get_Entities(&entities)) || !entities)
        return 0;
    int result = 0;
    for (long position : StationOrder(entities)) {
        // Counted before anything can be skipped, so the result may include entities that gave no
        // records.
        ++result;
        CComPtr<IAeccAlignmentEntity> entity;
        if (FAILED(entities->Item(IndexVariant(position), &entity)) || !entity)
            continue;
        long type = 0;
        entity->get_Type(&type);
        // The type indexes both the interface table and kGroups, each 14 long and counted from 0.
        if (type < 1 || type > 14)
            continue;
        CComPtr<IAeccAlignmentEntity> group;
        if (FAILED(entity->QueryInterface(vantor::civil::kAlignmentEntityGroupIids[type - 1],
                                          reinterpret_cast<void**>(&group))) || !group)
            continue;
        bool sixthRead = false;
        const std::vector<Kind>& members = kGroups[type - 1];
        for (size_t m = 0; m < members.size(); ++m) {
            CComPtr<IAeccAlignmentSubEntity> sub;
            if (FAILED(group->SubEntity(static_cast<long>(m), &sub)) || !sub)
                continue;
            const int appended = ReadMember(members[m], sub, elements);
            if (m == 5)
                sixthRead = appended == 1;
        }
        MendGroup(type, elements, sixthRead);
    }
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        const reb::taxel& x = *elements[i];
        // The radius test comes first and keeps FlatSpiral from dividing by zero. A fault at index
        // 4 returns -5.
        if ((x.type == reb::kElementSpiralIn || x.type == reb::kElementSpiralOut) &&
            (std::fabs(x.radius) < kSpiralCheck ||
             (std::fabs(x.endDirection - x.startDirection) < kSpiralCheck && !FlatSpiral(x))))
            return -static_cast<int>(i + 1);
    }
    return result;
}

}  // namespace civreb

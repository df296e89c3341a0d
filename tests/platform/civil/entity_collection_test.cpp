// The entity collection of an alignment through automation: adders, their
// refusals, sub-entities, creation order apart from station order.
#include "civil_fixture.h"

#include "civil/object_view.h"

#include "acad/dbdatabase.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace vantor::civil;

namespace {

// Packs x, y and a z of 0 into the array of three doubles that the adders take as a point.
CComVariant point(double x, double y)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    const double xyz[3] = {x, y, 0.0};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&xyz[i]));
    CComVariant v;
    // Type and array are set by hand, which hands the array to the variant: its destructor frees
    // it, so it must not be destroyed here.
    v.vt = VT_ARRAY | VT_R8;
    v.parray = array;
    return v;
}

// Counts modifying closes of one object.
struct ModifiedCounter : AcDbDatabaseReactor {
    void objectModified(const AcDbDatabase*, const AcDbObject* object) override
    {
        // The reactor hears of every object in the database, so changes to others are filtered out
        // by id.
        if (object->objectId() == watched)
            ++count;
    }
    AcDbObjectId watched;
    int count = 0;
};

// Gives each test a new siteless alignment named Achse, its empty entity collection and a counter
// of its modifications.
class EntityCollection : public CivilSession {
protected:
    void SetUp() override
    {
        CivilSession::SetUp();
        CComPtr<IAeccDocument> doc = document();
        CComPtr<IAeccAlignments> siteless;
        ASSERT_EQ(doc->get_AlignmentsSiteless(&siteless), S_OK);
        ASSERT_EQ(siteless->Add(CComBSTR(L"Achse"), CComBSTR(L"0"), CComVariant(), CComVariant(), &axis), S_OK);
        ASSERT_EQ(axis->get_Entities(&entities), S_OK);
        LONG_PTR id = 0;
        axis->get_ObjectID(&id);
        // The watched id is set before the reactor is attached, and both follow the creation of
        // the alignment, so creating it is not counted.
        counter.watched.setFromOldId(id);
        db()->addReactor(&counter);
    }
    void TearDown() override
    {
        // The database holds a plain pointer to a member of this fixture, so the reactor is
        // detached while the drawing still exists. The two interfaces are released before the base
        // ends the session, which checks that automation references balance.
        db()->removeReactor(&counter);
        entities.Release();
        axis.Release();
        CivilSession::TearDown();
    }

    // The helpers that return a value use EXPECT, since ASSERT can only leave a void function. A
    // failed call gives id 0, which also means no neighbour.
    long idOf(IAeccAlignmentEntity* e)
    {
        long id = 0;
        EXPECT_EQ(e->get_Id(&id), S_OK);
        return id;
    }
    long count()
    {
        // Starts at -1, so a call that fails without writing cannot pass for an empty collection.
        long n = -1;
        EXPECT_EQ(entities->get_Count(&n), S_OK);
        return n;
    }
    // The index counts entities in the order they were created, not by station; the part counts
    // inside one entity. Both start at 0.
    CComPtr<IAeccAlignmentSubEntity> sub(long index, long part)
    {
        CComPtr<IAeccAlignmentEntity> e;
        EXPECT_EQ(entities->Item(CComVariant(index), &e), S_OK);
        CComPtr<IAeccAlignmentSubEntity> s;
        EXPECT_EQ(e->SubEntity(part, &s), S_OK);
        return s;
    }
    // Reads one double through a pointer to the getter. NAN as the starting value makes any
    // comparison fail if the getter writes nothing.
    double value(IAeccAlignmentSubEntity* s, HRESULT (STDMETHODCALLTYPE IAeccAlignmentSubEntity::*get)(double*))
    {
        double v = NAN;
        EXPECT_EQ((s->*get)(&v), S_OK);
        return v;
    }

    CComPtr<IAeccAlignment> axis;
    CComPtr<IAeccAlignmentEntities> entities;
    ModifiedCounter counter;
};

// A right-hand bend: line, entering spiral, arc, leaving spiral, line, each
// attached to the one before; every adder is one change of the alignment.
TEST_F(EntityCollection, AttachedEntitiesReadBackAsTheHostReportsThem)
{
    CComPtr<IAeccAlignmentEntity> line, in, arc, out, tail;
    ASSERT_EQ(entities->AddFixedLine(point(0, 0), point(0, 100), &line), S_OK); // due north
    // Radius 200 and length 50, bending clockwise; the 1 after the length marks an entering
    // spiral, where the leaving one below passes 2.
    ASSERT_EQ(entities->AddFloatingSpiral(idOf(line), point(0, 100), point(0, 150), 200, 50, 1, VARIANT_TRUE, 1, &in), S_OK);
    // The 2 says that 80 is the arc's length, so it turns by 80/200 = 0.4 rad.
    ASSERT_EQ(entities->AddFloatingArc(idOf(in), 200, 2, 80, VARIANT_TRUE, &arc), S_OK);
    ASSERT_EQ(entities->AddFloatingSpiral(idOf(arc), CComVariant(), CComVariant(), 200, 50, 2, VARIANT_TRUE, 1, &out), S_OK);
    ASSERT_EQ(entities->AddFloatingLine(idOf(out), 40, &tail), S_OK);
    // One notification per adder: an adder that closed the alignment twice after changes would
    // raise the count above 5.
    EXPECT_EQ(counter.count, 5);
    EXPECT_EQ(count(), 5);

    long type = 0, before = -1, after = -1;
    ASSERT_EQ(in->get_Type(&type), S_OK);
    EXPECT_EQ(type, 3);
    ASSERT_EQ(in->get_EntityBefore(&before), S_OK);
    ASSERT_EQ(in->get_EntityAfter(&after), S_OK);
    EXPECT_EQ(before, idOf(line));
    EXPECT_EQ(after, idOf(arc));
    ASSERT_EQ(line->get_EntityBefore(&before), S_OK);
    ASSERT_EQ(tail->get_EntityAfter(&after), S_OK);
    // Entity id 0 means there is no neighbour. The variables began at -1 or held a real id from
    // above, so the 0 was really written.
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 0);
    // The group interface of the entity's type answers; another does not.
    CComPtr<IUnknown> group;
    EXPECT_EQ(arc->QueryInterface(kAlignmentEntityGroupIids[1], reinterpret_cast<void**>(&group)), S_OK);
    CComPtr<IUnknown> wrong;
    EXPECT_EQ(arc->QueryInterface(kAlignmentEntityGroupIids[0], reinterpret_cast<void**>(&wrong)), E_NOINTERFACE);

    // Line: its points.
    auto l = sub(0, 0);
    EXPECT_NEAR(value(l, &IAeccAlignmentSubEntity::get_EndNorthing), 100.0, 1e-12);
    // Entering spiral to the right: infinite radius in, 200 out, turn code 2.
    auto s = sub(1, 0);
    // A straight end is reported as a huge number, not as 0 as in the element classes.
    EXPECT_GT(value(s, &IAeccAlignmentSubEntity::get_RadiusIn), 1e308);
    EXPECT_NEAR(value(s, &IAeccAlignmentSubEntity::get_RadiusOut), 200.0, 1e-9);
    long turn = 0, direction = 0;
    VARIANT_BOOL compound = VARIANT_TRUE;
    ASSERT_EQ(s->get_Direction(&turn), S_OK);
    ASSERT_EQ(s->get_SpiralDirection(&direction), S_OK);
    ASSERT_EQ(s->get_Compound(&compound), S_OK);
    EXPECT_EQ(turn, 2);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(compound, VARIANT_FALSE);
    EXPECT_NEAR(value(s, &IAeccAlignmentSubEntity::get_StartingStation), 100.0, 1e-12);
    // Bearings run clockwise from north in radians. The line points north, at 0, and the spiral
    // turns by L/2R = 50/400 = 0.125.
    EXPECT_NEAR(value(s, &IAeccAlignmentSubEntity::get_EndDirection), 50.0 / 400, 1e-12);
    // Arc: bearings, radius, clockwise; it starts where the spiral ends.
    auto a = sub(2, 0);
    EXPECT_NEAR(value(a, &IAeccAlignmentSubEntity::get_StartDirection), 50.0 / 400, 1e-12);
    // The spiral's 0.125 and the arc's own 0.4 make 0.525.
    EXPECT_NEAR(value(a, &IAeccAlignmentSubEntity::get_EndDirection), 50.0 / 400 + 80.0 / 200, 1e-12);
    EXPECT_NEAR(value(a, &IAeccAlignmentSubEntity::get_Radius), 200.0, 1e-9);
    EXPECT_NEAR(value(a, &IAeccAlignmentSubEntity::get_StartEasting), value(s, &IAeccAlignmentSubEntity::get_EndEasting), 1e-9);
    VARIANT_BOOL clockwise = VARIANT_FALSE;
    ASSERT_EQ(a->get_Clockwise(&clockwise), S_OK);
    EXPECT_EQ(clockwise, VARIANT_TRUE);
    double radius = 0;
    // Called directly, because value() expects S_OK: a spiral has a radius in and a radius out,
    // but no single one.
    EXPECT_EQ(s->get_Radius(&radius), E_NOTIMPL);
    // Leaving spiral: from 200 to infinite.
    auto o = sub(3, 0);
    EXPECT_NEAR(value(o, &IAeccAlignmentSubEntity::get_RadiusIn), 200.0, 1e-9);
    EXPECT_GT(value(o, &IAeccAlignmentSubEntity::get_RadiusOut), 1e308);
    double end = 0;
    ASSERT_EQ(axis->get_EndingStation(&end), S_OK);
    // The lengths add up: 100 + 50 + 80 + 50 + 40.
    EXPECT_NEAR(end, 320.0, 1e-9);
}

// One adder call that must fail. It receives the collection, the id of an entity that nothing
// follows yet, and the pointer that has to stay null.
struct Refusal {
    const char* what;
    std::function<HRESULT(IAeccAlignmentEntities*, long line, CComPtr<IAeccAlignmentEntity>&)> add;
};

// What does not fit is refused, nothing changes and nobody is notified.
TEST_F(EntityCollection, RefusalsChangeNothing)
{
    CComPtr<IAeccAlignmentEntity> first, second;
    ASSERT_EQ(entities->AddFixedLine(point(0, 0), point(100, 0), &first), S_OK);
    ASSERT_EQ(entities->AddFloatingLine(idOf(first), 50, &second), S_OK);
    // The last entity has a free end, so a call that attaches to it can only be refused for the
    // fault under test and not because the place is taken.
    const long attached = idOf(second);
    // The literal ids 1 and 2 count on the new alignment numbering its first two entities that
    // way. The chord of 100 just exceeds twice the radius, 99.8. The point (500, 0) lies straight
    // ahead of lines along the x axis, so no arc of finite radius leads there.
    const std::vector<Refusal> refusals = {
        {"chord over the diameter",
         [](auto* e, long, auto& out) { return e->AddFixedArc(point(0, 0), point(100, 0), 49.9, VARIANT_FALSE, &out); }},
        {"zero-length line", [](auto* e, long, auto& out) { return e->AddFixedLine(point(5, 5), point(5, 5), &out); }},
        {"not a point", [](auto* e, long, auto& out) { return e->AddFixedLine(CComVariant(3.0), point(5, 5), &out); }},
        {"predecessor has a successor", [](auto* e, long, auto& out) { return e->AddFloatingLine(1, 10, &out); }},
        {"unknown predecessor", [](auto* e, long, auto& out) { return e->AddFloatingLine(99, 10, &out); }},
        {"arc of a full turn",
         [](auto* e, long l, auto& out) { return e->AddFloatingArc(l, 10, 2, 2 * std::numbers::pi * 10, VARIANT_FALSE, &out); }},
        {"arc parameter kind", [](auto* e, long l, auto& out) { return e->AddFloatingArc(l, 10, 1, 5, VARIANT_FALSE, &out); }},
        {"spiral kind",
         [](auto* e, long l, auto& out) {
             return e->AddFloatingSpiral(l, CComVariant(), CComVariant(), 100, 20, 1, VARIANT_FALSE, 2, &out);
         }},
        {"compound of equal radii",
         [](auto* e, long l, auto& out) {
             return e->AddFloatingSpiralCompound(l, CComVariant(), CComVariant(), 100, 100, 20, VARIANT_FALSE, 1, &out);
         }},
        {"arc to a point on the tangent",
         [](auto* e, long l, auto& out) { return e->AddFloatingArcToPoint(l, point(500, 0), &out); }},
        {"free arc between one line's ends", [](auto* e, long, auto& out) { return e->AddFreeArc(1, 2, 1, 10, VARIANT_FALSE, 1, &out); }},
    };
    const int notified = counter.count;
    for (const Refusal& r : refusals) {
        // A new pointer for each case, so that one adder's result cannot hide in the next check.
        CComPtr<IAeccAlignmentEntity> out;
        EXPECT_EQ(r.add(entities, attached, out), E_INVALIDARG) << r.what;
        EXPECT_TRUE(!out) << r.what;
        EXPECT_EQ(count(), 2) << r.what;
    }
    // Compared once after the loop, which covers every refusal together.
    EXPECT_EQ(counter.count, notified);
    // Two entities have the indices 0 and 1, so 2 is just past the end.
    EXPECT_EQ(entities->Remove(CComVariant(2)), E_INVALIDARG);
}

// A PI polygon of fixed lines with curves fitted at the PIs, as the
// shrink-and-retry loop does: too large a curve is refused, a smaller fits
// and is tangent to both lines.
TEST_F(EntityCollection, FreeCurvesFitBetweenLinesOrAreRefused)
{
    CComPtr<IAeccAlignmentEntity> a, b, c;
    // The lines run east, north and east again, each 300 long, with a quarter turn left at (300,
    // 0) and one right at (300, 300).
    ASSERT_EQ(entities->AddFixedLine(point(0, 0), point(300, 0), &a), S_OK);
    ASSERT_EQ(entities->AddFixedLine(point(300, 0), point(300, 300), &b), S_OK);
    ASSERT_EQ(entities->AddFixedLine(point(300, 300), point(600, 300), &c), S_OK);
    // A quarter turn left: tangent length R + spiral share; 300 m per side.
    CComPtr<IAeccAlignmentEntity> tooLarge, arc, group, tooLong;
    // For a quarter turn the tangent length is R·tan 45° = R, so 300.001 overshoots the 300 of
    // each line by a millimetre's worth. The refusal must leave both lines fit for the next try
    // with 100.
    EXPECT_EQ(entities->AddFreeArc(idOf(a), idOf(b), 1, 300.001, VARIANT_FALSE, 1, &tooLarge), E_INVALIDARG);
    ASSERT_EQ(entities->AddFreeArc(idOf(a), idOf(b), 1, 100, VARIANT_FALSE, 1, &arc), S_OK);
    // Spirals turning further than the PI's deflection.
    EXPECT_EQ(entities->AddFreeSpiralArcSpiral(idOf(b), idOf(c), 200, 100, 200, VARIANT_FALSE, 1, &tooLong), E_INVALIDARG);
    // The spirals turn 40/200 = 0.2 and 60/200 = 0.3 rad, which leaves about 1.071 rad, or 107 of
    // length, to the arc. Line b has 200 left after the first curve.
    ASSERT_EQ(entities->AddFreeSpiralArcSpiral(idOf(b), idOf(c), 40, 120, 60, VARIANT_FALSE, 1, &group), S_OK);
    long type = 0;
    ASSERT_EQ(group->get_Type(&type), S_OK);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(count(), 5);

    // Station order: a, arc, b, group, c; everything tangent-continuous.
    std::vector<long> order;
    long next = idOf(a);
    // The limit of 10 ends the loop if the chain should ever run in a circle; normally the id 0
    // after the last entity does.
    while (next != 0 && order.size() < 10) {
        order.push_back(next);
        CComPtr<IAeccAlignmentEntity> e;
        ASSERT_EQ(entities->EntityAtId(next, &e), S_OK);
        e->get_EntityAfter(&next);
    }
    // The entities were created as a, b, c, arc, group, so this holds only if the curves were
    // linked in between the lines.
    EXPECT_EQ(order, (std::vector<long>{idOf(a), idOf(arc), idOf(b), idOf(group), idOf(c)}));
    double length = 0;
    axis->get_EndingStation(&length);
    for (double station = 0.5; station < length; station += 0.5) {
        double e1, n1, b1, e2, n2, b2;
        ASSERT_EQ(axis->PointLocation(station - 1e-7, 0, 0, &e1, &n1, &b1), S_OK);
        ASSERT_EQ(axis->PointLocation(station + 1e-7, 0, 0, &e2, &n2, &b2), S_OK);
        // The two points are 2e-7 of station apart, so a gap or overlap shows as a different
        // distance.
        EXPECT_NEAR(std::hypot(e2 - e1, n2 - n1), 2e-7, 1e-9) << station;
        // The remainder brings a jump of a whole turn down to 0. On the sharpest curve, radius
        // 100, the bearing changes by just 2e-9 between the points, well inside the tolerance.
        EXPECT_NEAR(std::remainder(b2 - b1, 2 * std::numbers::pi), 0.0, 1e-8) << station;
    }
    // The second bend is a right-hand bend of a quarter turn.
    double e, n, bearing;
    ASSERT_EQ(axis->PointLocation(length, 0, 0, &e, &n, &bearing), S_OK);
    EXPECT_NEAR(e, 600, 1e-9);
    EXPECT_NEAR(n, 300, 1e-9);
    // North is 0 and bearings run clockwise, so pi/2 is due east, along the last line.
    EXPECT_NEAR(bearing, std::numbers::pi / 2, 1e-12);
}

// A spiral-arc-spiral group whose spirals take the whole deflection keeps an
// arc of length 0 (readers drop it).
TEST_F(EntityCollection, GroupWithoutArcKeepsAnEmptyArc)
{
    CComPtr<IAeccAlignmentEntity> a, b, group;
    ASSERT_EQ(entities->AddFixedLine(point(0, 0), point(300, 0), &a), S_OK);
    ASSERT_EQ(entities->AddFixedLine(point(300, 0), point(300, 300), &b), S_OK);
    const double spiral = 100 * std::numbers::pi / 2; // L / 2R each: a quarter turn together
    ASSERT_EQ(entities->AddFreeSpiralArcSpiral(idOf(a), idOf(b), spiral, 100, spiral, VARIANT_FALSE, 1, &group), S_OK);
    long parts = 0;
    ASSERT_EQ(group->get_SubEntityCount(&parts), S_OK);
    // The group still reports three parts although the middle one is empty, so the arc stays at
    // index 1.
    ASSERT_EQ(parts, 3);
    CComPtr<IAeccAlignmentSubEntity> arc;
    ASSERT_EQ(group->SubEntity(1, &arc), S_OK);
    long kind = 0;
    ASSERT_EQ(arc->get_Type(&kind), S_OK);
    EXPECT_EQ(kind, 2);
    // Compared exactly: a tiny leftover from subtracting the spirals' turn from the deflection
    // would not do.
    EXPECT_EQ(value(arc, &IAeccAlignmentSubEntity::get_Length), 0.0);
}

// Rebuilding as the writers do: add the new entities, then remove the old
// ones from the last index down; the chain is the new one.
TEST_F(EntityCollection, RebuildByAddingThenRemovingTheOldOnes)
{
    CComPtr<IAeccAlignmentEntity> old1, old2;
    ASSERT_EQ(entities->AddFixedLine(point(0, 0), point(50, 0), &old1), S_OK);
    ASSERT_EQ(entities->AddFloatingLine(idOf(old1), 50, &old2), S_OK);
    // Taken before the new entities are added, so the old ones are the indices 0 and 1 and the new
    // ones 2 and 3.
    const long n = count();
    CComPtr<IAeccAlignmentEntity> line, arc;
    ASSERT_EQ(entities->AddFixedLine(point(0, 10), point(80, 10), &line), S_OK);
    ASSERT_EQ(entities->AddFloatingArcToPoint(idOf(line), point(130, 30), &arc), S_OK);
    // Going down keeps the remaining indices valid. Going up, removing 0 would move old2 to 0, and
    // index 1 would then hit the new line.
    for (long i = n - 1; i >= 0; --i)
        ASSERT_EQ(entities->Remove(CComVariant(i)), S_OK);
    EXPECT_EQ(count(), 2);
    CComPtr<IAeccAlignmentEntity> firstNow;
    ASSERT_EQ(entities->Item(CComVariant(0), &firstNow), S_OK);
    EXPECT_EQ(idOf(firstNow), idOf(line));
    double e, north, bearing;
    double end = 0;
    ASSERT_EQ(axis->get_EndingStation(&end), S_OK);
    ASSERT_EQ(axis->PointLocation(end, 0, 0, &e, &north, &bearing), S_OK);
    // The end point is the one given to the arc, so stations now run along the new chain alone.
    EXPECT_NEAR(e, 130, 1e-9);
    EXPECT_NEAR(north, 30, 1e-9);
    // A view of a removed entity fails.
    long type = 0;
    // The pointer is still held and may be called, but its entity is gone from the alignment, so
    // the call reports that instead of old data.
    EXPECT_EQ(old2->get_Type(&type), E_OBJECT_ERASED);
    ASSERT_EQ(entities->RemoveAll(), S_OK);
    EXPECT_EQ(count(), 0);
}

// Entries are sorted by station whatever the order of adding. After the three additions the list
// is 80 at 0, 70 at 0 and 60 at 500; removing index 0 drops the 80, which proves that the 70 stood
// behind it.
TEST_F(EntityCollection, DesignSpeedsKeepStationOrder)
{
    CComPtr<IAeccDesignSpeeds> speeds;
    ASSERT_EQ(axis->get_DesignSpeeds(&speeds), S_OK);
    CComPtr<IAeccDesignSpeed> first, later, same;
    ASSERT_EQ(speeds->Add(0.0, &first), S_OK);
    ASSERT_EQ(first->put_Value(80), S_OK);
    ASSERT_EQ(speeds->Add(500.0, &later), S_OK);
    ASSERT_EQ(later->put_Value(60), S_OK);
    // A second entry at the same station comes after the first.
    ASSERT_EQ(speeds->Add(0.0, &same), S_OK);
    // Set after the new entry went in between the others, so the value has to reach that entry and
    // not the first or the one at 500.
    ASSERT_EQ(same->put_Value(70), S_OK);
    ASSERT_EQ(speeds->Remove(CComVariant(0)), S_OK);
    std::vector<std::pair<double, double>> seen;
    long n = 0;
    ASSERT_EQ(speeds->get_Count(&n), S_OK);
    for (long i = 0; i < n; ++i) {
        CComPtr<IAeccDesignSpeed> s;
        ASSERT_EQ(speeds->Item(CComVariant(i), &s), S_OK);
        double station = 0, v = 0;
        s->get_Station(&station);
        s->get_Value(&v);
        seen.emplace_back(station, v);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{0.0, 70.0}, {500.0, 60.0}}));
    // Two entries remain, so index 2 is one past the end and is refused.
    EXPECT_EQ(speeds->Remove(CComVariant(2)), E_INVALIDARG);
}

} // namespace

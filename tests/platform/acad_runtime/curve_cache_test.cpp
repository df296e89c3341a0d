// Curve queries on a lightweight polyline answer from geometry kept with the entity: every way of
// changing the polyline must reach the next query, however many changes one open makes, and
// whether the polyline is in a drawing, outside one, or put back by undo.
#include "test_entities.h"

#include "acad/dbpolyline.h"

#include <functional>
#include <memory>

namespace host = vantor::host;

namespace {

// The results compared between two polylines, or between two states of one.
struct Answers {
    double endParam = 0;
    double length = 0;
    double area = 0;
    AcGePoint3d end;
    AcGePoint3d closest;
};

Answers answersOf(const AcDbPolyline& pl)
{
    Answers a;
    // Must come first: the next query takes this end param, and the distance at the end is the
    // whole length. Running these queries also makes the polyline keep its geometry, which the
    // tests use as preparation.
    EXPECT_EQ(pl.getEndParam(a.endParam), Acad::eOk);
    EXPECT_EQ(pl.getDistAtParam(a.endParam, a.length), Acad::eOk);
    EXPECT_EQ(pl.getEndPoint(a.end), Acad::eOk);
    EXPECT_EQ(pl.getClosestPointTo(AcGePoint3d(3, 7, 0), a.closest), Acad::eOk);
    EXPECT_EQ(pl.getArea(a.area), Acad::eOk);
    return a;
}

// The answers of a new polyline of the same content, which has nothing kept yet.
void expectCurrent(const AcDbPolyline& pl)
{
    // Everything the queries depend on has to be copied here: vertices with bulges, closure,
    // normal and elevation. A property left out would make the two differ although the kept
    // geometry is up to date.
    AcDbPolyline fresh;
    for (unsigned i = 0; i < pl.numVerts(); ++i) {
        const auto& v = pl.vertexData()[i];
        fresh.addVertexAt(i, AcGePoint2d(v.x, v.y), v.bulge);
    }
    fresh.setClosed(pl.isClosed());
    fresh.setNormal(pl.normal());
    fresh.setElevation(pl.elevation());
    const Answers got = answersOf(pl), want = answersOf(fresh);
    EXPECT_NEAR(got.endParam, want.endParam, 1e-12);
    EXPECT_NEAR(got.length, want.length, 1e-9);
    EXPECT_NEAR(got.area, want.area, 1e-9);
    EXPECT_TRUE(got.end.isEqualTo(want.end)) << got.end.x << "," << got.end.y << "," << got.end.z;
    EXPECT_TRUE(got.closest.isEqualTo(want.closest)) << got.closest.x << "," << got.closest.y;
}

// Adds three corners and leaves the path open: length 20 and end param 2.
void square(AcDbPolyline& pl)
{
    const AcGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 10}};
    for (unsigned i = 0; i < 3; ++i)
        pl.addVertexAt(i, corners[i]);
}

struct Change {
    const char* name;
    std::function<void(AcDbPolyline&)> apply;
};

// Each changes what the queries of answersOf see.
const std::vector<Change>& changes()
{
    // The order counts where all changes go to one polyline. Adding at index 3 needs the three
    // corners to be there, and the removal after it takes the second of four, leaving three.
    static const std::vector<Change> all = {
        {"vertex moved", [](AcDbPolyline& p) { p.setPointAt(2, AcGePoint2d(10, 20)); }},
        {"bulge set", [](AcDbPolyline& p) { p.setBulgeAt(0, 1.0); }},
        {"vertex added", [](AcDbPolyline& p) { p.addVertexAt(3, AcGePoint2d(0, 12)); }},
        {"vertex removed", [](AcDbPolyline& p) { p.removeVertexAt(1); }},
        {"closed", [](AcDbPolyline& p) { p.setClosed(true); }},
        {"elevation", [](AcDbPolyline& p) { p.setElevation(5.0); }},
        {"normal", [](AcDbPolyline& p) { p.setNormal(AcGeVector3d(0, 0, -1)); }},
        {"reversed", [](AcDbPolyline& p) { p.reverseCurve(); }},
        {"moved", [](AcDbPolyline& p) {
             AcGeMatrix3d m;
             m.setToTranslation(AcGeVector3d(1, 2, 0));
             p.transformBy(m);
         }},
        {"extended", [](AcDbPolyline& p) {
             // The end is read at the time of the change, since earlier changes may have moved it;
             // on the plain three corners the call asks for 2.5.
             double end = 0;
             p.getEndParam(end);
             p.extend(end + 0.5);
         }},
    };
    return all;
}

class CurveCache : public RuntimeSession {
protected:
    static AcDbObjectId addSquare()
    {
        auto* pl = new AcDbPolyline(3);
        square(*pl);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        space->appendAcDbEntity(id, pl);
        space->close();
        // Once appended, the polyline belongs to the database and is closed, not deleted. Closing
        // it and the space also lets the tests open them again.
        pl->close();
        return id;
    }
};

} // namespace

TEST_F(CurveCache, EachChangeOfOneOpenReachesTheNextQuery)
{
    const AcDbObjectId id = addSquare();
    AcDbPolyline* pl = nullptr;
    ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForWrite), Acad::eOk);
    // The changes pile up on one polyline that stays open, so geometry renewed only on closing, or
    // only for the first change, would show up as a difference.
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        answersOf(*pl); // kept before the change
        c.apply(*pl);
        expectCurrent(*pl);
    }
    pl->close();
}

TEST_F(CurveCache, PolylinesOutsideADrawingToo)
{
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        // Each change gets its own polyline here and so starts from the three corners, without an
        // open or close around it.
        AcDbPolyline pl;
        square(pl);
        answersOf(pl);
        c.apply(pl);
        expectCurrent(pl);
    }
}

TEST_F(CurveCache, UndoReachesTheNextQuery)
{
    // The command is a function without captures, so it can reach the id only if that is static.
    // It is assigned separately because a static initializer would run just once, leaving an old
    // id if the test is repeated.
    static AcDbObjectId id;
    id = addSquare();
    acedRegCmds->addCommand(L"G_CURVE_CACHE", L"ChangeAll", L"ChangeAll", ACRX_CMD_MODAL, [] {
        AcDbPolyline* pl = nullptr;
        ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForWrite), Acad::eOk);
        for (const Change& c : changes())
            c.apply(*pl);
        pl->close();
    });
    // Returns a value, so it uses EXPECT: the ASSERT macros work only in functions returning void.
    const auto readAnswers = [] {
        AcDbPolyline* pl = nullptr;
        EXPECT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
        expectCurrent(*pl);
        const Answers a = answersOf(*pl);
        pl->close();
        return a;
    };
    // This read also leaves geometry kept, which the command and later the undo have to replace.
    const Answers before = readAnswers();
    host::runCommand(L"ChangeAll");
    // Shows that the command really changed the polyline; otherwise the comparison after undo
    // would prove nothing.
    EXPECT_NE(readAnswers().length, before.length);
    // All changes of the command form one undo step.
    EXPECT_EQ(host::undo(1), 1);
    const Answers after = readAnswers();
    EXPECT_EQ(after.length, before.length);
    EXPECT_TRUE(after.end.isEqualTo(before.end));
    acedRegCmds->removeGroup(L"G_CURVE_CACHE");
}

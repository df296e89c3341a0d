// A number that is not finite never reaches an object: every setter of a point,
// a size, an angle or an elevation refuses it, the object keeps its value, and
// the drawing still saves.
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "acad/db2dpolyline.h"
#include "acad/dbhatch.h"
#include "db_fixture.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One setter: what it sets from a bad number, and how the kept value reads.
struct Setter {
  const char* name;
  // Returns a new object that the caller owns; the test hands it over to model space.
  std::function<AcDbEntity*()> make;
  // Puts the bad number in one argument and keeps the others finite, so a refusal can only come
  // from that one.
  std::function<Acad::ErrorStatus(AcDbEntity*, double)> set;
  // Must read the same part that set writes, or a changed value would go unnoticed.
  std::function<double(AcDbEntity*)> read;
};

// The cast is unchecked, so the lambdas of one row must name the class that its make builds.
template <class T>
T* as(AcDbEntity* e) {
  return static_cast<T*>(e);
}

// Three vertices at indexes 0 to 2, which makes index 3 the append position used by the added
// vertex row. The caller owns the result.
AcDbPolyline* square() {
  auto* p = new AcDbPolyline();
  p->addVertexAt(0, AcGePoint2d(2500000, 5600000));
  p->addVertexAt(1, AcGePoint2d(2500010, 5600000));
  p->addVertexAt(2, AcGePoint2d(2500010, 5600010));
  p->setElevation(3.5);
  return p;
}

// Each row stands alone: make builds an object with known finite values, set tries the bad number
// and read fetches what must survive. A new setter needs only a new row, as the loop below runs
// through the whole array.
const Setter kSetters[] = {
    {"line start", [] { return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)); },
     [](AcDbEntity* e, double v) { return as<AcDbLine>(e)->setStartPoint(AcGePoint3d(v, 2, 3)); },
     [](AcDbEntity* e) { return as<AcDbLine>(e)->startPoint().x; }},
    {"line end", [] { return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)); },
     [](AcDbEntity* e, double v) { return as<AcDbLine>(e)->setEndPoint(AcGePoint3d(4, 5, v)); },
     [](AcDbEntity* e) { return as<AcDbLine>(e)->endPoint().z; }},
    {"circle centre", [] { return new AcDbCircle(AcGePoint3d(7, 8, 0), AcGeVector3d::kZAxis, 2.5); },
     [](AcDbEntity* e, double v) { return as<AcDbCircle>(e)->setCenter(AcGePoint3d(7, v, 0)); },
     [](AcDbEntity* e) { return as<AcDbCircle>(e)->center().y; }},
    {"circle radius", [] { return new AcDbCircle(AcGePoint3d(7, 8, 0), AcGeVector3d::kZAxis, 2.5); },
     [](AcDbEntity* e, double v) { return as<AcDbCircle>(e)->setRadius(v); },
     [](AcDbEntity* e) { return as<AcDbCircle>(e)->radius(); }},
    {"arc radius", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 12.0, 0.0, 1.0); },
     [](AcDbEntity* e, double v) { return as<AcDbArc>(e)->setRadius(v); },
     [](AcDbEntity* e) { return as<AcDbArc>(e)->radius(); }},
    {"arc end angle", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 12.0, 0.0, 1.0); },
     [](AcDbEntity* e, double v) { return as<AcDbArc>(e)->setEndAngle(v); },
     [](AcDbEntity* e) { return as<AcDbArc>(e)->endAngle(); }},
    {"polyline vertex", [] { return square(); },
     [](AcDbEntity* e, double v) { return as<AcDbPolyline>(e)->setPointAt(1, AcGePoint2d(v, 5600000)); },
     [](AcDbEntity* e) {
       // The getter fills an argument, so the vertex is fetched whole and only x, the coordinate
       // that set changes, is compared.
       AcGePoint2d p;
       as<AcDbPolyline>(e)->getPointAt(1, p);
       return p.x;
     }},
    {"polyline added vertex", [] { return square(); },
     [](AcDbEntity* e, double v) { return as<AcDbPolyline>(e)->addVertexAt(3, AcGePoint2d(v, 0)); },
     [](AcDbEntity* e) { return double(as<AcDbPolyline>(e)->numVerts()); }},
    {"polyline bulge", [] { return square(); },
     [](AcDbEntity* e, double v) { return as<AcDbPolyline>(e)->setBulgeAt(0, v); },
     [](AcDbEntity* e) {
       double b = -1;
       as<AcDbPolyline>(e)->getBulgeAt(0, b);
       return b;
     }},
    {"polyline width", [] { return square(); },
     [](AcDbEntity* e, double v) { return as<AcDbPolyline>(e)->setWidthsAt(0, v, 1.0); },
     [](AcDbEntity* e) {
       // Only the start width is returned, because the bad number goes there; the end width passed
       // with it is a finite 1.0.
       double s = -1, w = -1;
       as<AcDbPolyline>(e)->getWidthsAt(0, s, w);
       return s;
     }},
    {"polyline constant width", [] { return square(); },
     [](AcDbEntity* e, double v) { return as<AcDbPolyline>(e)->setConstantWidth(v); },
     [](AcDbEntity* e) {
       double w = -1;
       as<AcDbPolyline>(e)->getConstantWidth(w);
       return w;
     }},
    {"polyline elevation", [] { return square(); },
     [](AcDbEntity* e, double v) {
       // With no status to pass on, the lambda supplies the expected one itself. For this row the
       // refusal therefore shows only in the elevation, which must still read 3.5.
       as<AcDbPolyline>(e)->setElevation(v);
       return Acad::eInvalidInput;  // returns nothing, as the host's
     },
     [](AcDbEntity* e) { return as<AcDbPolyline>(e)->elevation(); }},
    {"text height", [] { return new AcDbText(AcGePoint3d(1, 1, 0), L"T", AcDbObjectId(), 0.4); },
     [](AcDbEntity* e, double v) { return as<AcDbText>(e)->setHeight(v); },
     [](AcDbEntity* e) { return as<AcDbText>(e)->height(); }},
    {"text rotation", [] { return new AcDbText(AcGePoint3d(1, 1, 0), L"T", AcDbObjectId(), 0.4, 0.5); },
     [](AcDbEntity* e, double v) { return as<AcDbText>(e)->setRotation(v); },
     [](AcDbEntity* e) { return as<AcDbText>(e)->rotation(); }},
    {"point position", [] { return new AcDbPoint(AcGePoint3d(3, 4, 5)); },
     [](AcDbEntity* e, double v) { return as<AcDbPoint>(e)->setPosition(AcGePoint3d(3, 4, v)); },
     [](AcDbEntity* e) { return as<AcDbPoint>(e)->position().z; }},
    {"hatch elevation", [] { return new AcDbHatch(); },
     [](AcDbEntity* e, double v) { return as<AcDbHatch>(e)->setElevation(v); },
     [](AcDbEntity* e) { return as<AcDbHatch>(e)->elevation(); }},
    {"old polyline elevation", [] { return new AcDb2dPolyline(); },
     [](AcDbEntity* e, double v) { return as<AcDb2dPolyline>(e)->setElevation(v); },
     [](AcDbEntity* e) { return as<AcDb2dPolyline>(e)->elevation(); }},
    {"line moved", [] { return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)); },
     [](AcDbEntity* e, double v) { return e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(v, 0, 0))); },
     [](AcDbEntity* e) { return as<AcDbLine>(e)->startPoint().x; }},
    {"linetype scale", [] { return new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)); },
     [](AcDbEntity* e, double v) { return e->setLinetypeScale(v); },
     [](AcDbEntity* e) { return e->linetypeScale(); }},
};

class FiniteNumbersTest : public DbTest {};

TEST_F(FiniteNumbersTest, SettersRefuseNumbersThatAreNotFiniteAndKeepTheValue) {
  for (const Setter& s : kSetters) {
    // A fresh object is made for each bad number, so one refusal can't influence the next. The 19
    // rows with three numbers each put 57 objects in the drawing.
    for (const double bad : {kNaN, kInf, -kInf}) {
      SCOPED_TRACE(testing::Message() << s.name << " " << bad);
      AcDbEntity* e = s.make();
      // Read from the same object instead of written in the table, so defaults such as the hatch
      // elevation need no expected number.
      const double before = s.read(e);
      EXPECT_EQ(s.set(e, bad), Acad::eInvalidInput);
      // Exact comparison is right here, since a kept value goes through no arithmetic. A stored
      // NaN would fail too, as NaN equals nothing, not even itself.
      EXPECT_EQ(s.read(e), before);
      // Added after the refused call, so the save at the end covers objects that have each been
      // offered a bad number. This also passes on the ownership taken from make.
      addToModelSpace(e);
    }
  }
  // Every object kept its finite value: the drawing saves.
  const std::string path = (std::filesystem::path(testing::TempDir()) / "finite_numbers.dxf").string();
  // Widens char by char, which keeps an ASCII path intact.
  const std::wstring wide(path.begin(), path.end());
  EXPECT_EQ(db->dxfOut(wide.c_str()), Acad::eOk) << db->lastDxfError();
}

// A finite number is still taken, however large.
TEST_F(FiniteNumbersTest, LargeFiniteNumbersAreTaken) {
  // Lives on the stack and never enters the database, so it needs no open or close.
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
  EXPECT_EQ(circle.setRadius(1e300), Acad::eOk);
  EXPECT_EQ(circle.radius(), 1e300);
  AcDbPolyline* p = square();
  // The setter gives no status, so reading the elevation back is the only check.
  p->setElevation(-1e300);
  EXPECT_EQ(p->elevation(), -1e300);
  // The polyline was never added to a database, so the test still owns it.
  delete p;
}

// Covers the two places where reals are stored as lists of group codes and values: the data of a
// record and the extended data of an entity.
TEST_F(FiniteNumbersTest, StoredRealsThatAreNotFiniteAreRefused) {
  auto* rec = new AcDbXrecord();
  // Each group code is followed by its value, and the final 0 ends the list.
  RbChain good(acutBuildList(40, 2.5, 70, 3, 0));
  ASSERT_EQ(rec->setFromRbChain(*good.rb), Acad::eOk);
  // Only the first value is bad and the integer after it is valid, yet the whole chain must be
  // refused. The record then still answers with 2.5 from the good chain.
  RbChain bad(acutBuildList(40, kInf, 70, 4, 0));
  EXPECT_EQ(rec->setFromRbChain(*bad.rb), Acad::eInvalidInput);
  resbuf* kept = nullptr;
  ASSERT_EQ(rec->rbChain(&kept), Acad::eOk);
  RbChain keptChain(kept);
  EXPECT_EQ(kept->resval.rreal, 2.5);
  addToNod(L"FINITE", rec);

  // Registered first, so that the refusal below is due to the NaN and not to an unknown
  // application name.
  acdbRegApp(L"FINITE_APP");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  RbChain xdata(acutBuildList(1001, L"FINITE_APP", 1040, kNaN, 0));
  EXPECT_EQ(line->setXData(xdata.rb), Acad::eInvalidInput);
  // The line had no extended data before the refused call, so null means that not even the
  // application name was stored.
  resbuf* none = line->xData(L"FINITE_APP");
  EXPECT_EQ(none, nullptr);
  // An EXPECT that fails does not end the test, so a chain returned against expectation is still
  // released here.
  acutRelRb(none);
  addToModelSpace(line);
}

}  // namespace

// DXF filing of every kind of entity: old-style polylines with their vertices, block
// references with attributes, attribute definitions, named and anonymous blocks,
// multiline text and hatches, read back as they were written.
#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbblockref.h"
#include "acad/dbhatch.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "entity_drawing_fixture.h"
#include "every_entity_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

class DxfComplexTest : public EntityDrawingTest {
 protected:
  static std::string text(const fs::path& p) { return vantor::test::fileText(p.string()); }
};

// Turns each wide character into one char, so text beyond ASCII may come out garbled. The result
// goes into failure messages; no check compares it.
std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// Keeps an object open for reading until the end of the scope. ASSERT cannot be used in a
// constructor, so a failed open is reported and leaves p null; the destructor then skips the
// close, and the ASSERT_TRUE lines on p stop a test before it goes through the pointer.
template <class T>
struct Opened {
  explicit Opened(AcDbObjectId id) { EXPECT_EQ(acdbOpenObject(p, id, AcDb::kForRead), Acad::eOk); }
  ~Opened() {
    if (p) p->close();
  }
  T* operator->() const { return p; }
  T* p = nullptr;
};

// Same handles in the reloaded drawing: ids are found by handle.
AcDbObjectId same(AcDbDatabase& db, AcDbObjectId original) {
  AcDbObjectId id;
  // The false keeps the lookup from making a new id for a handle the drawing does not have, so a
  // lost entity shows here as a failed lookup.
  EXPECT_EQ(db.getAcDbObjectId(id, false, original.handle()), Acad::eOk);
  return id;
}

TEST_F(DxfComplexTest, EveryEntityReloadsAsWritten) {
  const EveryEntityIds ids = buildEveryEntityDrawing(*db);
  const fs::path first = output("every_entity.dxf"), second = output("every_entity_again.dxf");
  ASSERT_EQ(db->dxfOut(first.wstring().c_str()), Acad::eOk);

  // Built without the default drawing, because a whole DXF file brings its own tables and handles.
  // The lookups by same() below rely on those handles being kept.
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.dxfIn(first.wstring().c_str()), Acad::eOk) << narrow(back.lastDxfError());
  // Written again, the reloaded drawing gives the same file: nothing was lost or changed.
  ASSERT_EQ(back.dxfOut(second.wstring().c_str()), Acad::eOk);
  const std::string a = text(first), b = text(second);
  // The form with four iterators stops at the shorter text, so diff.first may be a.end(). substr
  // may start at a.size() and then gives an empty string, which keeps the message valid when the
  // second file merely goes on longer.
  const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  EXPECT_TRUE(a == b) << "the files differ at byte " << (diff.first - a.begin()) << ": \""
                      << a.substr(diff.first - a.begin(), 40) << "\"";

  {
    Opened<AcDb2dPolyline> pl(same(back, ids.polyline2d));
    ASSERT_TRUE(pl.p);
    EXPECT_EQ(pl->numVerts(), 4);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_DOUBLE_EQ(pl->elevation(), 1.5);
    double length = 0;
    // A closed polyline of four vertices has four segments counted from 0, so parameter 4 is the
    // end of the closing one and the distance there is the whole perimeter.
    ASSERT_EQ(pl->getDistAtParam(4.0, length), Acad::eOk);
    // 10, a half circle over 6, the bulge -0.25 arc over 10, and the closing 6.
    const double theta = 4 * std::atan(0.25);
    // A bulge is the tangent of a quarter of the arc's angle: 4 atan(0.25) is about 0.980, the
    // radius over the chord of 10 is 10.625 and the arc about 10.412. The sign tells the side and
    // not the length, so 0.25 serves for -0.25. The perimeter comes to about 35.836.
    const double arc = 10.0 / (2 * std::sin(theta / 2)) * theta;
    EXPECT_NEAR(length, 10 + 3 * kPi + arc + 6, 1e-9);
    std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
    double bulges[4] = {};
    int n = 0;
    for (it->start(); !it->done(); it->step(), ++n) {
      AcDb2dVertex* v = nullptr;
      ASSERT_EQ(pl->openVertex(v, it->objectId(), AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(v->ownerId(), pl->objectId());
      // A bulge belongs to the segment that starts at its vertex: index 1 is the half circle,
      // index 2 the flat arc over 10.
      bulges[n] = v->bulge();
      v->close();
    }
    EXPECT_EQ(n, 4);
    EXPECT_DOUBLE_EQ(bulges[1], 1.0);
    EXPECT_DOUBLE_EQ(bulges[2], -0.25);
  }
  {
    Opened<AcDb3dPolyline> pl(same(back, ids.polyline3d));
    ASSERT_TRUE(pl.p);
    EXPECT_EQ(pl->numVerts(), 3);
    AcGePoint3d end;
    ASSERT_EQ(pl->getEndPoint(end), Acad::eOk);
    EXPECT_TRUE(end.isEqualTo(AcGePoint3d(5, 5, 2.5)));
  }
  {
    Opened<AcDbBlockReference> ref(same(back, ids.reference));
    ASSERT_TRUE(ref.p);
    EXPECT_EQ(ref->blockTableRecord(), blockNamed(back, L"MARK"));
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    it->start();
    ASSERT_FALSE(it->done());
    Opened<AcDbAttribute> attr(it->objectId());
    EXPECT_EQ(std::wstring(attr->tagConst()), L"NAME");
    EXPECT_EQ(std::wstring(attr->textStringConst()), L"K-12");
    // An attribute is placed in drawing coordinates, not in those of the block, so the expected
    // point is the block's (1, 1, 0) carried through the transform of the reference.
    EXPECT_TRUE(attr->position().isEqualTo(ref->blockTransform() * AcGePoint3d(1, 1, 0)));
    it->step();
    EXPECT_TRUE(it->done());
  }
  {
    Opened<AcDbBlockTableRecord> mark(blockNamed(back, L"MARK"));
    EXPECT_TRUE(mark->hasAttributeDefinitions());
    EXPECT_FALSE(mark->isAnonymous());
    EXPECT_EQ(mark->entityIds().size(), 3u);  // the vertices belong to their polyline
    Opened<AcDbBlockReference> anon(same(back, ids.anonymousReference));
    Opened<AcDbBlockTableRecord> block(anon->blockTableRecord());
    EXPECT_TRUE(block->isAnonymous());
    // Only the prefix is compared, so the check does not depend on the number given to the
    // anonymous block.
    EXPECT_EQ(block->nameText().substr(0, 2), L"*U");
  }
  {
    AcDbViewTable* views = nullptr;
    ASSERT_EQ(acdbOpenObject(views, back.viewTableId(), AcDb::kForRead), Acad::eOk);
    AcDbObjectId viewId = views->findRecord(L"KREUZUNG");
    // The id outlives the open table, so the table can be closed before the record is opened by
    // it.
    views->close();
    Opened<AcDbViewTableRecord> view(viewId);
    ASSERT_TRUE(view.p);
    EXPECT_TRUE(view->centerPoint().isEqualTo(AcGePoint2d(25, 10)));
    EXPECT_DOUBLE_EQ(view->width(), 30);
    EXPECT_DOUBLE_EQ(view->viewTwist(), 0.25);
    EXPECT_TRUE(view->frontClipEnabled());
    EXPECT_FALSE(view->frontClipAtEye());
    EXPECT_DOUBLE_EQ(view->frontClipDistance(), 5);
  }
  {
    Opened<AcDbHatch> hatch(same(back, ids.hatch));
    double area = 0;
    ASSERT_EQ(hatch->getArea(area), Acad::eOk);
    EXPECT_NEAR(area, 40 + 4 * kPi, 1e-9);
    EXPECT_TRUE(hatch->isSolidFill());
  }
}

// Lists that do not fit their owner are refused with the line, and nothing is loaded.
TEST_F(DxfComplexTest, MismatchedSubEntitiesAreRefused) {
  buildEveryEntityDrawing(*db);
  const fs::path good = output("complex_good.dxf");
  ASSERT_EQ(db->dxfOut(good.wstring().c_str()), Acad::eOk);
  const std::string file = text(good);
  struct Case {
    const char* name;
    std::string from, to;
    const wchar_t* message;
  };
  const Case cases[] = {
      {"3D vertex under a 2D polyline", "AcDb2dVertex", "AcDb3dPolylineVertex", L"does not belong to the AcDb2dPolyline"},
      {"vertex under a block reference", "AcDbAttribute\n", "AcDbVertex\n", L"does not belong to the AcDbBlockReference"},
  };
  // Each case spoils a single place in a good file, since find takes the first match. The newline
  // in "AcDbAttribute\n" keeps the search from stopping at a longer class name such as
  // AcDbAttributeDefinition.
  for (const Case& c : cases) {
    std::string bad = file;
    const size_t at = bad.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    bad.replace(at, c.from.size(), c.to);
    if (std::string(c.name).find("block reference") != std::string::npos) {
      // Make the attribute a vertex: the entity name too.
      const size_t head = bad.rfind("ATTRIB\n", at);
      ASSERT_NE(head, std::string::npos);
      // rfind went back from the class marker to the nearest ATTRIB before it, the head of the
      // same entity. Six characters replace six, and the newline after them stays.
      bad.replace(head, 6, "VERTEX");
    }
    const fs::path p = output(std::string("complex_bad_") + std::to_string(&c - cases) + ".dxf");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // dxfIn reads it. Binary mode keeps the line ends as they are in the string.
    std::ofstream(p, std::ios::binary) << bad;
    AcDbDatabase target;
    // The target starts with the default drawing, so the count is not zero; a refused file has to
    // leave it exactly as it was.
    const Adesk::Int32 before = target.approxNumObjects();
    EXPECT_EQ(target.dxfIn(p.wstring().c_str()), Acad::eDxfReadAborted) << c.name;
    const std::wstring error = target.lastDxfError();
    EXPECT_NE(error.find(c.message), std::wstring::npos) << c.name << ": " << narrow(error);
    EXPECT_NE(error.find(L"line "), std::wstring::npos) << c.name;
    EXPECT_EQ(target.approxNumObjects(), before) << c.name;
  }
}

// Some writers name the block as the owner of vertices and attributes: they still
// belong to the entity before them.
TEST_F(DxfComplexTest, SubEntitiesFollowTheirEntityWhateverOwnerTheFileNames) {
  const EveryEntityIds ids = buildEveryEntityDrawing(*db);
  const fs::path good = output("complex_owner.dxf");
  ASSERT_EQ(db->dxfOut(good.wstring().c_str()), Acad::eOk);
  std::string file = text(good);
  auto hex = [](AcDbObjectId id) {
    char buf[20];
    id.handle().getIntoAsciiBuffer(buf, sizeof buf);
    return std::string(buf);
  };
  for (AcDbObjectId owner : {ids.polyline2d, ids.reference}) {
    // The newlines on both sides make the whole value match: handle 2A is not found inside 2A1.
    // Every group 330 naming this owner is turned to model space, and the search goes on from the
    // place just replaced, where the old text no longer matches.
    const std::string from = "\n330\n" + hex(owner) + "\n", to = "\n330\n" + hex(db->modelSpaceId()) + "\n";
    for (size_t at = file.find(from); at != std::string::npos; at = file.find(from, at)) file.replace(at, from.size(), to);
  }
  const fs::path p = output("complex_owner_block.dxf");
  std::ofstream(p, std::ios::binary) << file;
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.dxfIn(p.wstring().c_str()), Acad::eOk) << narrow(back.lastDxfError());
  Opened<AcDb2dPolyline> pl(same(back, ids.polyline2d));
  EXPECT_EQ(pl->numVerts(), 4);
  Opened<AcDbBlockReference> ref(same(back, ids.reference));
  std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
  it->start();
  EXPECT_FALSE(it->done());
  Opened<AcDbBlockTableRecord> ms(back.modelSpaceId());
  // Vertices or attributes taken for entities of model space, as the file now claims, would raise
  // this count.
  EXPECT_EQ(ms->entityIds().size(), 13u);
}

TEST_F(DxfComplexTest, WriteEveryEntityForOutsideReader) {
  const char* target = vantor::test::outsideReaderTarget();
  if (!target) GTEST_SKIP() << "run by ezdxf_audit.py";
  buildEveryEntityDrawing(*db);
  // Widens the path byte by byte, which holds for ASCII paths.
  const std::wstring wide(target, target + std::strlen(target));
  ASSERT_EQ(db->dxfOut(wide.c_str()), Acad::eOk);
}

}  // namespace

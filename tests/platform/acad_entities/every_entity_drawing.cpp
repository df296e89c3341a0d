/*
 * Fills a database with a range of entities through the object API: curves, texts, hatches,
 * blocks, references and a named view. Two helpers do the database work: addBlock puts an empty
 * block in the block table, and append gives a new entity to a block and closes it. Order matters,
 * since a block needs its id before it can be filled or referenced, and a reference must be in the
 * drawing before it is reopened for its attribute. The ids a caller needs later are gathered in
 * the returned struct.
 */
#include "every_entity_drawing.h"

#include <gtest/gtest.h>

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbblockref.h"
#include "acad/dbhatch.h"
#include "acad/dbmtext.h"

namespace {

// Hands ent over to the block and closes it, so the caller must not use the pointer afterwards and
// reopens the entity by the returned id.
AcDbObjectId append(AcDbObjectId blockId, AcDbEntity* ent) {
  AcDbBlockTableRecord* block = nullptr;
  EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(block->appendAcDbEntity(id, ent), Acad::eOk);
  ent->close();
  block->close();
  return id;
}

// Both the new record and the table are closed on return, which lets append open the block for
// write by its id.
AcDbObjectId addBlock(AcDbDatabase& db, const ACHAR* name, const AcGePoint3d& origin) {
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord();
  EXPECT_EQ(rec->setName(name), Acad::eOk);
  EXPECT_EQ(rec->setOrigin(origin), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(bt->add(id, rec), Acad::eOk);
  rec->close();
  bt->close();
  return id;
}

// A bulge belongs to the segment that starts at its vertex: 1.0 makes a half circle from (10, 0)
// to (10, 6), and -0.25 a flatter clockwise arc on to (0, 6). The outline is closed and lies at
// elevation 1.5. Each call builds a new object, because an entity can belong to one block at a
// time.
AcDb2dPolyline* bulgePolyline2d() {
  AcGePoint3dArray pts;
  AcGeDoubleArray bulges;
  for (auto [x, y, b] : {std::tuple{0.0, 0.0, 0.0}, {10.0, 0.0, 1.0}, {10.0, 6.0, -0.25}, {0.0, 6.0, 0.0}}) {
    pts.append(AcGePoint3d(x, y, 0));
    bulges.append(b);
  }
  auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 1.5, Adesk::kTrue, 0.0, 0.0, &bulges);
  return pl;
}

}  // namespace

EveryEntityIds buildEveryEntityDrawing(AcDbDatabase& db) {
  EveryEntityIds ids;
  const AcDbObjectId ms = db.modelSpaceId();
  append(ms, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0)));
  append(ms, new AcDbArc(AcGePoint3d(5, 5, 0), 2.5, 0.25, 4.0));
  append(ms, new AcDbCircle(AcGePoint3d(-1, -2, 0), AcGeVector3d(0, 0, 1), 0.75));
  auto* lw = new AcDbPolyline();
  lw->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  lw->addVertexAt(1, AcGePoint2d(8, 0), -1.0);
  lw->addVertexAt(2, AcGePoint2d(8, 4));
  append(ms, lw);
  ids.polyline2d = append(ms, bulgePolyline2d());
  AcGePoint3dArray pts3;
  for (auto p : {AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 1), AcGePoint3d(5, 5, 2.5)}) pts3.append(p);
  ids.polyline3d = append(ms, new AcDb3dPolyline(AcDb::k3dSimplePoly, pts3));
  append(ms, new AcDbText(AcGePoint3d(3, 4, 0), L"Km 0+100", AcDbObjectId(), 2.5, 0.25));
  auto* mtext = new AcDbMText();
  mtext->setLocation(AcGePoint3d(20, 20, 0));
  // The escaped \P is the MText code for a new paragraph, so this text has two lines.
  mtext->setContents(L"Zeile 1\\PZeile 2");
  mtext->setTextHeight(1.8);
  append(ms, mtext);
  append(ms, new AcDbPoint(AcGePoint3d(7, 8, 9)));

  // A solid hatch of a loop with arcs and a pattern hatch of a plain square.
  auto* solid = new AcDbHatch();
  solid->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  AcGePoint2dArray loop;
  AcGeDoubleArray loopBulges;
  // The first vertex is not repeated at the end; the last bulge belongs to the segment back to it.
  // Both short sides are half circles of radius 2, which makes a slot.
  for (auto [x, y, b] : {std::tuple{0.0, 0.0, 0.0}, {10.0, 0.0, 1.0}, {10.0, 4.0, 0.0}, {0.0, 4.0, 1.0}}) {
    loop.append(AcGePoint2d(x, y));
    loopBulges.append(b);
  }
  EXPECT_EQ(solid->appendLoop(AcDbHatch::kExternal, loop, loopBulges), Acad::eOk);
  EXPECT_EQ(solid->evaluateHatch(), Acad::eOk);
  ids.hatch = append(ms, solid);
  auto* pattern = new AcDbHatch();
  EXPECT_EQ(pattern->setPattern(AcDbHatch::kPreDefined, L"ANSI31"), Acad::eOk);
  pattern->setPatternAngle(0.5);
  pattern->setPatternScale(4.0);
  AcGePoint2dArray square;
  AcGeDoubleArray flat;
  for (auto p : {AcGePoint2d(30, 0), AcGePoint2d(40, 0), AcGePoint2d(40, 10), AcGePoint2d(30, 10)}) {
    square.append(p);
    flat.append(0.0);
  }
  EXPECT_EQ(pattern->appendLoop(AcDbHatch::kExternal, square, flat), Acad::eOk);
  append(ms, pattern);

  // A named block with an attribute definition and an old-style polyline, referenced
  // with its attribute filled in.
  ids.markBlock = addBlock(db, L"MARK", AcGePoint3d(1, 0, 0));
  // The line starts at the block's base point, so its start lands exactly on the reference's
  // position (50, 50, 0).
  append(ids.markBlock, new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0)));
  append(ids.markBlock, bulgePolyline2d());
  auto* tagDef = new AcDbAttributeDefinition(AcGePoint3d(1, 1, 0), L"?", L"NAME", L"Name of the mark");
  tagDef->setHeight(0.5);
  append(ids.markBlock, tagDef);
  auto* ref = new AcDbBlockReference(AcGePoint3d(50, 50, 0), ids.markBlock);
  ref->setRotation(0.5);
  ref->setScaleFactors(AcGeScale3d(2.0));
  ids.reference = append(ms, ref);
  AcDbBlockReference* open = nullptr;
  // append has closed the reference, so it is opened again by id to take the attribute.
  EXPECT_EQ(acdbOpenObject(open, ids.reference, AcDb::kForWrite), Acad::eOk);
  AcDbAttributeDefinition* def = nullptr;
  AcDbBlockTableRecord* mark = nullptr;
  EXPECT_EQ(acdbOpenObject(mark, ids.markBlock, AcDb::kForRead), Acad::eOk);
  // Opening the line or the polyline as an attribute definition fails for the wrong class, so the
  // loop goes on to the third entity and leaves it open in def.
  for (AcDbObjectId id : mark->entityIds())
    if (acdbOpenObject(def, id, AcDb::kForRead) == Acad::eOk) break;
  mark->close();
  auto* attr = new AcDbAttribute();
  // An attribute is stored where it appears in the drawing, not in block coordinates, so the
  // reference's transform is applied: (1, 1, 0) lands near (49.04, 51.76, 0).
  EXPECT_EQ(attr->setAttributeFromBlock(def, open->blockTransform()), Acad::eOk);
  EXPECT_EQ(attr->setTextString(L"K-12"), Acad::eOk);
  def->close();
  EXPECT_EQ(open->appendAttribute(attr), Acad::eOk);
  attr->close();
  open->close();

  // An anonymous block, referenced too.
  ids.anonymousBlock = addBlock(db, L"*U", AcGePoint3d(0, 0, 0));
  // The database picks the final name of an anonymous block, so the block is reached by its id.
  append(ids.anonymousBlock, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 3.0));
  ids.anonymousReference = append(ms, new AcDbBlockReference(AcGePoint3d(-20, 5, 0), ids.anonymousBlock));

  // A named view.
  AcDbViewTable* views = nullptr;
  EXPECT_EQ(acdbOpenObject(views, db.viewTableId(), AcDb::kForWrite), Acad::eOk);
  auto* view = new AcDbViewTableRecord();
  view->setName(L"KREUZUNG");
  view->setCenterPoint(AcGePoint2d(25, 10));
  view->setHeight(20);
  view->setWidth(30);
  view->setTarget(AcGePoint3d(1, 2, 0));
  view->setViewTwist(0.25);
  view->setFrontClipEnabled(true);
  // With the clip plane not at the eye, the distance 5 set below counts from the target.
  view->setFrontClipAtEye(false);
  view->setFrontClipDistance(5);
  EXPECT_EQ(views->add(view), Acad::eOk);
  view->close();
  views->close();
  return ids;
}

// Side drawings: a template read from file and inserted as a block, copies of
// entities within a drawing, entities written out as a new drawing.
#include "acad/db2dpolyline.h"
#include "acad/dbblockref.h"
#include "acad/dbproxy.h"
#include "acad/hostsession.h"
#include "entity_drawing_fixture.h"
#include "every_entity_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Adds a template writer and a block counter to the base fixture, whose drawing db is the
// destination or the source in most of the tests below.
class SideDrawingTest : public EntityDrawingTest {
 protected:
  // A template drawing file: every kind of entity, a layer KERB, insertion base (1, 2, 0).
  fs::path writeTemplate(const std::string& name) {
    AcDbDatabase side(true, true);
    // Entities and records made from here on belong to the side drawing, so it stands in as the
    // working database while it is filled.
    acdbHostApplicationServices()->setWorkingDatabase(&side);
    buildEveryEntityDrawing(side);
    AcDbLayerTable* lt = nullptr;
    // This helper returns a value, and the ASSERT macros of GoogleTest compile only in functions
    // returning void, so failures here are recorded with EXPECT and the code runs on.
    EXPECT_EQ(side.getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
    auto* kerb = new AcDbLayerTableRecord();
    kerb->setName(L"KERB");
    AcCmColor green;
    green.setColorIndex(3);
    kerb->setColor(green);
    AcDbObjectId kerbId;
    // Once added, the record belongs to the table: it is closed and not deleted. The id filled in
    // here is what puts the line on the layer further down.
    EXPECT_EQ(lt->add(kerbId, kerb), Acad::eOk);
    kerb->close();
    lt->close();
    // The line is appended after everything buildEveryEntityDrawing made, so it comes last in
    // model space; the template test finds it by that position.
    auto* line = new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(5, 2, 0));
    line->setLayer(kerbId);
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, side.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
    line->close();
    ms->close();
    // The insertion base is what an insert turns into the origin of the new block, as the template
    // test checks.
    side.setInsbase(AcGePoint3d(1, 2, 0));
    const fs::path p = output(name);
    EXPECT_EQ(side.dxfOut(p.wstring().c_str()), Acad::eOk);
    // The side drawing is destroyed on return, so the fixture's drawing has to become the working
    // one again first, or the host would be left with a dangling pointer.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    return p;
  }
  // Counts the records of the block table, so a test can tell whether a refused insert left a
  // block behind.
  size_t blockCount(AcDbDatabase& d) {
    return peekTable(d)->recordIds().size();
  }
  // Reaches the table through the id's stub without opening it, so there is nothing to close
  // afterwards.
  static AcDbSymbolTable* peekTable(AcDbDatabase& d) {
    return AcDbSymbolTable::cast(d.blockTableId().stub()->object);
  }
};

// Gives the class names in the order the block files its entities, so tests can compare content
// and order in one step. The class is read from the id, and the entities themselves stay closed.
std::vector<std::wstring> classesIn(AcDbObjectId blockId) {
  std::vector<std::wstring> out;
  AcDbBlockTableRecord* b = nullptr;
  EXPECT_EQ(acdbOpenObject(b, blockId, AcDb::kForRead), Acad::eOk);
  for (AcDbObjectId id : b->entityIds()) out.push_back(id.objectClass()->name());
  b->close();
  return out;
}

// The host's template insertion: read the file into a side drawing without defaults,
// insert it as a block, reference the block at the origin; then save and reload.
TEST_F(SideDrawingTest, TemplateInsertedAsBlockIsSavedAndReloaded) {
  const fs::path file = writeTemplate("template.dxf");
  // A layer of the same name in the drawing keeps its own colour.
  addLayer(L"KERB", 5);

  AcDbObjectId blockId;
  {
    // The first argument is false because the file is to supply the symbol tables; a database
    // built with defaults is not meant to be read into.
    auto side = std::make_unique<AcDbDatabase>(false, true);
    ASSERT_EQ(side->readDwgFile(file.wstring().c_str(), _SH_DENYWR, false, nullptr), Acad::eOk);
    // The side drawing dies at the end of this scope, before the save. Whatever the block needs
    // must by then be in db, or the reloaded drawing below would lack it.
    ASSERT_EQ(db->insert(blockId, L"template.dwt", side.get(), true), Acad::eOk);
  }
  addToModelSpace(new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId));
  const fs::path saved = output("with_template.dxf");
  ASSERT_EQ(db->dxfOut(saved.wstring().c_str()), Acad::eOk);

  // The checks run on a drawing read back from the file, so they cover the insert, the save and
  // the load together.
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.dxfIn(saved.wstring().c_str()), Acad::eOk);
  const AcDbObjectId tpl = blockNamed(back, L"template.dwt");
  ASSERT_FALSE(tpl.isNull());
  // The order matters beyond this comparison: the code below picks entries 4 (the 2D polyline), 11
  // (the reference with an attribute) and 13 (the kerb line) by position.
  const std::vector<std::wstring> expected = {
      L"AcDbLine",  L"AcDbArc",  L"AcDbCircle", L"AcDbPolyline", L"AcDb2dPolyline", L"AcDb3dPolyline",
      L"AcDbText",  L"AcDbMText", L"AcDbPoint", L"AcDbHatch",    L"AcDbHatch",      L"AcDbBlockReference",
      L"AcDbBlockReference", L"AcDbLine"};
  EXPECT_EQ(classesIn(tpl), expected);
  {
    AcDbBlockTableRecord* b = nullptr;
    ASSERT_EQ(acdbOpenObject(b, tpl, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(b->origin().isEqualTo(AcGePoint3d(1, 2, 0)));
    AcDb2dPolyline* pl = nullptr;
    ASSERT_EQ(acdbOpenObject(pl, b->entityIds()[4], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(pl->numVerts(), 4);
    pl->close();
    // The nested reference still carries its attribute and points at the copied block.
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, b->entityIds()[11], AcDb::kForRead), Acad::eOk);
    // Ids belong to one database, so the block is looked up by name in the reloaded drawing
    // instead of being compared with an id from db.
    EXPECT_EQ(ref->blockTableRecord(), blockNamed(back, L"MARK"));
    // The iterator is handed over to the caller, hence the smart pointer, and it has to be started
    // before it is asked for anything.
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    it->start();
    ASSERT_FALSE(it->done());
    AcDbAttribute* attr = nullptr;
    ASSERT_EQ(acdbOpenObject(attr, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(std::wstring(attr->textStringConst()), L"K-12");
    attr->close();
    ref->close();
    // The kerb line is on the drawing's own KERB layer.
    AcDbEntity* kerbLine = nullptr;
    ASSERT_EQ(acdbOpenObject(kerbLine, b->entityIds()[13], AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, kerbLine->layerId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->nameText(), L"KERB");
    // The template's KERB has colour 3 and the drawing's own has 5. Reading 5 shows that the
    // existing layer won and that the copied line was redirected to it by name.
    EXPECT_EQ(layer->color().colorIndex(), 5);
    layer->close();
    kerbLine->close();
    b->close();
  }
  // The nested block definition came along too, in full, although the insert named just the outer
  // block.
  EXPECT_EQ(classesIn(blockNamed(back, L"MARK")), (std::vector<std::wstring>{L"AcDbLine", L"AcDb2dPolyline",
                                                                          L"AcDbAttributeDefinition"}));
  // Model space: the reference at the origin.
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // A single entity proves that the template's contents went into the block and did not also spill
  // into model space.
  ASSERT_EQ(ms->entityIds().size(), 1u);
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, ms->entityIds()[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ref->blockTableRecord(), tpl);
  EXPECT_TRUE(ref->position().isEqualTo(AcGePoint3d(0, 0, 0)));
  ref->close();
  ms->close();
}

// A link kept as a handle in extended data names the copy of its target after an insert.
TEST_F(SideDrawingTest, ExtendedDataHandlesFollowTheCopies) {
  AcDbDatabase side(true, true);
  // acdbRegApp registers the name in the working database, so the switch has to come before it.
  acdbHostApplicationServices()->setWorkingDatabase(&side);
  ASSERT_EQ(acdbRegApp(L"C3D_LINK"), RTNORM);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, side.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* target = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId targetId, sourceId;
  // An entity gets its handle when it joins a database, so the target is appended before its
  // handle can be written into the circle's extended data.
  ASSERT_EQ(ms->appendAcDbEntity(targetId, target), Acad::eOk);
  target->close();
  auto* source = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0);
  ACHAR handle[20];
  targetId.handle().getIntoAsciiBuffer(handle, 20);
  // Builds the application name followed by two handle entries, the target's and one that names no
  // object here; the closing 0 ends the argument list and is not stored.
  RbChain xdata(acutBuildList(1001, L"C3D_LINK", 1005, handle, 1005, L"FFFF", 0));
  ASSERT_EQ(source->setXData(xdata.rb), Acad::eOk);
  ASSERT_EQ(ms->appendAcDbEntity(sourceId, source), Acad::eOk);
  source->close();
  ms->close();
  // The side drawing stays alive for the insert below, but db has to be the working database again
  // before this local is destroyed.
  acdbHostApplicationServices()->setWorkingDatabase(db.get());

  AcDbObjectId blockId;
  ASSERT_EQ(db->insert(blockId, L"LINKED", &side), Acad::eOk);
  AcDbBlockTableRecord* b = nullptr;
  ASSERT_EQ(acdbOpenObject(b, blockId, AcDb::kForRead), Acad::eOk);
  // Copies keep the order of the originals, so the line comes first and the circle second.
  const AcDbObjectId lineCopy = b->entityIds()[0], circleCopy = b->entityIds()[1];
  b->close();
  AcDbObject* copy = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(copy, circleCopy, AcDb::kForRead), Acad::eOk);
  RbChain got(copy->xData(L"C3D_LINK"));
  copy->close();
  // The checks below read the second and third nodes of the chain, so all three must exist before
  // they are followed.
  ASSERT_TRUE(got.rb && got.rb->rbnext && got.rb->rbnext->rbnext);
  ACHAR expected[20];
  lineCopy.handle().getIntoAsciiBuffer(expected, 20);
  // The expected handle is taken from the copied line, not from the original target, because the
  // copy may get another handle in its new drawing.
  EXPECT_EQ(std::wstring(got.rb->rbnext->resval.rstring), expected);
  EXPECT_EQ(std::wstring(got.rb->rbnext->rbnext->resval.rstring), L"FFFF");  // names nothing copied: kept
  // The regapp came along.
  AcDbRegAppTable* apps = nullptr;
  ASSERT_EQ(db->getRegAppTable(apps, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(apps->has(L"C3D_LINK"));
  apps->close();
}

// Refused inserts add nothing; the source drawing stays as it was.
TEST_F(SideDrawingTest, RefusedInsertsLeaveTheDrawingUnchanged) {
  const fs::path file = writeTemplate("template_refused.dxf");
  AcDbDatabase side(false, true);
  ASSERT_EQ(side.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId first;
  // This insert succeeds and sets up the table below: with TPL present, inserting "tpl" must fail
  // as a duplicate, which also shows that names are compared without regard to case.
  ASSERT_EQ(db->insert(first, L"TPL", &side), Acad::eOk);
  AcDbDatabase empty(false, true);
  struct Case {
    const ACHAR* name;
    AcDbDatabase* source;
    Acad::ErrorStatus expected;
  };
  // In order: a path with characters a symbol name may not hold, a name already taken, no source,
  // the drawing inserted into itself, and a source that was never read.
  const Case cases[] = {
      {L"C:\\Vorlagen\\tpl.dwt", &side, Acad::eInvalidSymbolTableName},
      {L"tpl", &side, Acad::eDuplicateRecordName},
      {L"OTHER", nullptr, Acad::eInvalidInput},
      {L"OTHER", db.get(), Acad::eSelfReference},
      {L"OTHER", &empty, Acad::eNoDatabase},
  };
  const size_t blocks = blockCount(*db);
  const Adesk::Int32 sourceObjects = side.approxNumObjects();
  for (const Case& c : cases) {
    // The id starts out valid, so finding it null after the call shows that a refused insert
    // clears it and does not merely leave it alone.
    AcDbObjectId id = first;
    EXPECT_EQ(db->insert(id, c.name, c.source), c.expected) << "case " << (&c - cases);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(blockCount(*db), blocks);
  }
  EXPECT_EQ(side.approxNumObjects(), sourceObjects);
}

// Tells a file that does not exist from one that breaks off. The broken file opens its ENTITIES
// section and ends with neither ENDSEC nor EOF, so the read aborts. After both failures the side
// drawing still counts as having no content, and inserting it gives the same error as a database
// that was never filled.
TEST_F(SideDrawingTest, ReadingAMissingOrBrokenFileFails) {
  AcDbDatabase side(false, true);
  EXPECT_EQ(side.readDwgFile(output("no_such_template.dxf").wstring().c_str()), Acad::eFileNotFound);
  const fs::path broken = output("broken_template.dxf");
  std::ofstream(broken) << "  0\nSECTION\n  2\nENTITIES\n";
  EXPECT_EQ(side.readDwgFile(broken.wstring().c_str()), Acad::eDxfReadAborted);
  AcDbObjectId id;
  EXPECT_EQ(db->insert(id, L"TPL", &side), Acad::eNoDatabase);
}

// Copies within the drawing: the polyline's vertices and the reference's attribute
// are copied with them; the map names each copy.
TEST_F(SideDrawingTest, DeepCloneCopiesEntitiesWithTheirSubEntities) {
  const EveryEntityIds ids = buildEveryEntityDrawing(*db);
  AcDbObjectIdArray originals;
  // Just the polyline and the reference are listed; their vertices and attribute have to follow
  // because they are owned by them.
  originals.append(ids.polyline2d);
  originals.append(ids.reference);
  AcDbIdMapping map;
  ASSERT_EQ(db->deepCloneObjects(originals, db->modelSpaceId(), map), Acad::eOk);
  AcDbDatabase* dest = nullptr;
  ASSERT_EQ(map.destDb(dest), Acad::eOk);
  EXPECT_EQ(dest, db.get());

  // The pair goes in with the original as its key and no value; compute looks the key up and fills
  // in the copy's id. Being primary marks an object that was asked for directly and not pulled in
  // by its owner.
  AcDbIdPair pair(ids.polyline2d, AcDbObjectId(), false);
  ASSERT_TRUE(map.compute(pair));
  EXPECT_TRUE(pair.isPrimary());
  AcDb2dPolyline* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, pair.value(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(copy->ownerId(), db->modelSpaceId());
  EXPECT_EQ(copy->numVerts(), 4);
  double length = 0, originalLength = 0;
  // A polyline of four vertices reaches parameter 4.0 only when it is closed, so this distance is
  // the whole loop with its closing segment. Equal lengths show that the shape and the closed
  // state were both copied.
  ASSERT_EQ(copy->getDistAtParam(4.0, length), Acad::eOk);
  std::unique_ptr<AcDbObjectIterator> it(copy->vertexIterator());
  for (it->start(); !it->done(); it->step()) {
    bool mapped = false;
    // Searches the pairs by their copies, because the iterator yields ids of copied vertices while
    // the map is keyed by originals.
    for (const AcDbIdPair& p : map.pairs()) mapped = mapped || p.value() == it->objectId();
    EXPECT_TRUE(mapped);
    AcDb2dVertex* v = nullptr;
    ASSERT_EQ(copy->openVertex(v, it->objectId(), AcDb::kForRead), Acad::eOk);
    // Each copied vertex has to name the new polyline as its owner, or it would still hang on the
    // original.
    EXPECT_EQ(v->ownerId(), copy->objectId());
    v->close();
  }
  copy->close();
  AcDb2dPolyline* original = nullptr;
  ASSERT_EQ(acdbOpenObject(original, ids.polyline2d, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(original->getDistAtParam(4.0, originalLength), Acad::eOk);
  original->close();
  EXPECT_DOUBLE_EQ(length, originalLength);

  AcDbIdPair refPair(ids.reference, AcDbObjectId(), false);
  ASSERT_TRUE(map.compute(refPair));
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, refPair.value(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ref->blockTableRecord(), ids.markBlock);  // same drawing: the same block
  std::unique_ptr<AcDbObjectIterator> attrs(ref->attributeIterator());
  attrs->start();
  // The reference must have an attribute of its own before the iterator's id is read for its
  // class.
  ASSERT_FALSE(attrs->done());
  EXPECT_EQ(attrs->objectId().objectClass(), AcDbAttribute::desc());
  ref->close();

  // A layer record is a valid object of the drawing but not an entity, so cloning it into model
  // space is refused.
  AcDbObjectIdArray notEntities;
  notEntities.append(db->layerZero());
  EXPECT_EQ(db->deepCloneObjects(notEntities, db->modelSpaceId(), map), Acad::eInvalidInput);
}

// The kinds of a block's live entities as filed, marked "<" where an entity owns them
// (the vertices of a mesh).
std::vector<std::wstring> filedKinds(AcDbObjectId blockId) {
  std::vector<std::wstring> out;
  auto* block = AcDbBlockTableRecord::cast(blockId.stub()->object);
  for (AcDbObjectId id : block->entityIds()) {
    // Erased entities keep their place in the block's id list, so they are skipped here.
    if (id.isErased()) continue;
    const AcDbObject* e = id.stub()->object;
    // An entity kept in its filed form answers with the name it had in the file; others give the
    // name of their class.
    const auto* kept = AcDbProxyEntity::cast(e);
    std::wstring kind = kept ? kept->originalDxfName() : e->isA()->dxfName();
    if (e->ownerId() != blockId) kind += L"<";
    out.push_back(kind);
  }
  return out;
}

// A polyface mesh is kept as filed, its vertices and SEQEND as entities of their own
// after it: copies and drawings written out take them along, once.
TEST_F(SideDrawingTest, MeshKeptAsFiledIsCopiedWithItsVertices) {
  const fs::path file = output("polyface.dxf");
  // Written by hand with fixed handles: a POLYLINE, three vertices with coordinates, a fourth that
  // refers to those as 1, 2 and 3, and the SEQEND. Binary mode keeps the line ends the same on
  // every platform.
  std::ofstream(file, std::ios::binary)
      << "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n5\n30\n8\n0\n66\n1\n70\n64\n71\n3\n72\n1\n"
         "0\nVERTEX\n5\n31\n8\n0\n10\n3445000.5\n20\n5541000.25\n30\n100\n70\n192\n"
         "0\nVERTEX\n5\n32\n8\n0\n10\n3445010.5\n20\n5541000.25\n30\n101\n70\n192\n"
         "0\nVERTEX\n5\n33\n8\n0\n10\n3445010.5\n20\n5541010.25\n30\n102\n70\n192\n"
         "0\nVERTEX\n5\n34\n8\n0\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n"
         "0\nSEQEND\n5\n35\n8\n0\n0\nENDSEC\n0\nEOF\n";
  auto side = std::make_unique<AcDbDatabase>(false, true);
  ASSERT_EQ(side->readDwgFile(file.wstring().c_str(), _SH_DENYWR, false, nullptr), Acad::eOk);
  const std::vector<std::wstring> mesh = {L"POLYLINE", L"VERTEX<", L"VERTEX<", L"VERTEX<", L"VERTEX<", L"SEQEND<"};
  ASSERT_EQ(filedKinds(side->modelSpaceId()), mesh);

  AcDbObjectIdArray polyface;
  // The POLYLINE alone is passed to the clone; its vertices and SEQEND lie beside it in the block
  // and have to be found through their owner.
  polyface.append(AcDbBlockTableRecord::cast(side->modelSpaceId().stub()->object)->entityIds()[0]);
  AcDbIdMapping map;
  ASSERT_EQ(side->deepCloneObjects(polyface, side->modelSpaceId(), map), Acad::eOk);
  // Six kinds for the original and six for the copy. A vertex copied both as an entity of the
  // block and as a part of the mesh would lengthen the list.
  std::vector<std::wstring> twice = mesh;
  twice.insert(twice.end(), mesh.begin(), mesh.end());
  EXPECT_EQ(filedKinds(side->modelSpaceId()), twice);
  const auto& ids = AcDbBlockTableRecord::cast(side->modelSpaceId().stub()->object)->entityIds();
  // Entry 6 is the copied POLYLINE, and entries 7 to 11 must belong to it and not to the first
  // mesh at entry 0.
  for (size_t at = 7; at < ids.size(); ++at) EXPECT_EQ(ids[at].stub()->object->ownerId(), ids[6]) << at;

  AcDbDatabase* out = nullptr;
  ASSERT_EQ(side->wblock(out), Acad::eOk);
  // The new database passes to the caller, and the smart pointer frees it even if a later
  // assertion ends the test.
  std::unique_ptr<AcDbDatabase> owned(out);
  EXPECT_EQ(filedKinds(out->modelSpaceId()), twice);
  AcDbObjectId blockId;
  // The source's model space now holds both meshes, so the block must receive all twelve entries.
  ASSERT_EQ(db->insert(blockId, L"NETZ", side.get(), true), Acad::eOk);
  EXPECT_EQ(filedKinds(blockId), twice);
  // Saved and read back, the copies are meshes with their vertices again.
  const fs::path saved = output("polyface_copied.dxf");
  ASSERT_EQ(out->dxfOut(saved.wstring().c_str()), Acad::eOk);
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.dxfIn(saved.wstring().c_str()), Acad::eOk);
  EXPECT_EQ(filedKinds(back.modelSpaceId()), twice);
}

// Writes one line on a coloured layer out as a new drawing and follows its layer there. The given
// base point becomes the insertion base and the coordinates stay as they were: the line still ends
// at (3, 4, 0).
TEST_F(SideDrawingTest, WblockWritesEntitiesOutAsANewDrawing) {
  const AcDbObjectId kerb = addLayer(L"KERB", 3);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0));
  line->setLayer(kerb);
  AcDbObjectIdArray ids;
  ids.append(addToModelSpace(line));
  AcDbDatabase* out = nullptr;
  ASSERT_EQ(db->wblock(out, ids, AcGePoint3d(3, 4, 0)), Acad::eOk);
  std::unique_ptr<AcDbDatabase> owned(out);
  EXPECT_TRUE(out->insbase().isEqualTo(AcGePoint3d(3, 4, 0)));
  ASSERT_EQ(classesIn(out->modelSpaceId()), std::vector<std::wstring>{L"AcDbLine"});
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, out->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbLine* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, ms->entityIds()[0], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(copy->endPoint().isEqualTo(AcGePoint3d(3, 4, 0)));
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, copy->layerId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(layer->nameText(), L"KERB");
  // The layer must belong to the new drawing; a link back into db would dangle once db is gone.
  EXPECT_EQ(layer->database(), out);
  EXPECT_EQ(layer->color().colorIndex(), 3);
  layer->close();
  copy->close();
  ms->close();
  // Written out, the new drawing reads back.
  const fs::path p = output("wblock.dxf");
  ASSERT_EQ(out->dxfOut(p.wstring().c_str()), Acad::eOk);
  AcDbDatabase back(false, true);
  EXPECT_EQ(back.dxfIn(p.wstring().c_str()), Acad::eOk);

  AcDbObjectIdArray wrong;
  wrong.append(kerb);
  // The pointer starts as a value that is neither null nor real, so null afterwards proves that
  // the failed call reset it. The first result is still held by the smart pointer, so nothing is
  // lost here.
  out = reinterpret_cast<AcDbDatabase*>(1);
  EXPECT_EQ(db->wblock(out, wrong, AcGePoint3d()), Acad::eInvalidInput);
  EXPECT_EQ(out, nullptr);
}

}  // namespace

/*
 * Builds a drawing with a broad mix of what DXF filing has to carry and returns the ids of the
 * objects that tests look up. Layers and applications come first, because entities name layers and
 * extended data names applications. Model space is filled next, and then extended data,
 * dictionaries, a reactor, a group and a draw order are attached to the entities by id. Objects
 * are closed after each step so that a later one can open them again. db must be the working
 * database, since acdbRegApp is not told which drawing to use.
 */
#include "sample_drawing.h"

#include <fstream>

// Binds TestCounter to the DXF name TEST_COUNTER_NOTIFIER, by which a reader knows which class to
// create for the object in a file.
ACRX_DXF_DEFINE_MEMBERS(TestCounter, AcDbObject, 29, 6, 0, TEST_COUNTER_NOTIFIER, RotateMoveEraseReactor)

namespace {
// Once appended, ent belongs to the database: it is closed, not deleted, and callers go on with
// the id. A caller sets the entity's properties before passing it in.
AcDbObjectId append(AcDbDatabase& db, AcDbEntity* ent) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, ent), Acad::eOk);
  ent->close();
  ms->close();
  return id;
}

// The record is complete before it is added. After that the table owns it, so it is closed and not
// deleted.
void layer(AcDbDatabase& db, const ACHAR* name, int colour, bool frozen, bool off, bool locked) {
  AcDbLayerTable* lt = nullptr;
  EXPECT_EQ(db.getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord();
  rec->setName(name);
  AcCmColor c;
  c.setColorIndex(Adesk::UInt16(colour));
  rec->setColor(c);
  rec->setIsFrozen(frozen);
  rec->setIsOff(off);
  rec->setIsLocked(locked);
  EXPECT_EQ(lt->add(rec), Acad::eOk);
  rec->close();
  lt->close();
}

// Takes ownership of chain. The object keeps its own copy of the data, so the chain is released
// here whether or not setXData accepted it.
void setXData(AcDbObjectId id, resbuf* chain) {
  AcDbObject* obj = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(obj->setXData(chain), Acad::eOk);
  obj->close();
  acutRelRb(chain);
}
}  // namespace

SampleIds buildSampleDrawing(AcDbDatabase& db) {
  SampleIds ids;
  layer(db, L"ROAD_EDGE", 1, false, false, false);
  // The name holds characters outside ASCII, which puts the text encoding to use, and all three
  // flags are set where ROAD_EDGE has none.
  layer(db, L"Böschung €", 252, true, true, true);
  for (const ACHAR* app : {L"C3D_LANE", L"ALIGNMENT_HANDLE"}) EXPECT_EQ(acdbRegApp(app), RTNORM);

  // Thirds have no short decimal form. A writer needs up to 17 significant digits for such a
  // double to come back unchanged.
  auto* line = new AcDbLine(AcGePoint3d(0.1, 0.2, 0.3), AcGePoint3d(1e6 / 3, -2.0 / 3, 0));
  line->setLayer(L"ROAD_EDGE");
  line->setColorIndex(253);
  ids.line = append(db, line);
  ids.arc = append(db, new AcDbArc(AcGePoint3d(5, 5, 0), 2.5, 0.25, 4.0));
  auto* circle = new AcDbCircle(AcGePoint3d(-1, -2, 0), AcGeVector3d(0, 0, 1), 0.75);
  AcCmColor rgb;
  rgb.setRGB(10, 20, 30);
  circle->setColor(rgb);
  ids.circle = append(db, circle);
  auto* pl = new AcDbPolyline();
  // The bulge is the tangent of a quarter of the arc's angle: for 90 degrees that is tan(22.5°) =
  // 0.41421356, so a quarter circle joins (0, 0) and (10, 0).
  pl->addVertexAt(0, AcGePoint2d(0, 0), 0.4142135623730951);
  pl->addVertexAt(1, AcGePoint2d(10, 0));
  // The widths 0.5 and 1.5 belong to the segment that leaves this vertex. Closing the polyline
  // makes that the one back to the first vertex.
  pl->addVertexAt(2, AcGePoint2d(10, 5), 0, 0.5, 1.5);
  pl->setClosed(true);
  pl->setElevation(12.25);
  pl->setLayer(L"Böschung €");
  ids.polyline = append(db, pl);
  auto* text = new AcDbText(AcGePoint3d(3, 4, 0), L"Km 0+100 ^ \"Straße\" č", AcDbObjectId(), 2.5, 0.5);
  // The alignment point counts only for text that is not left-aligned on its baseline, so both
  // modes are set before it.
  text->setHorizontalMode(AcDb::kTextCenter);
  text->setVerticalMode(AcDb::kTextVertMid);
  text->setAlignmentPoint(AcGePoint3d(3, 4.5, 0));
  ids.text = append(db, text);
  ids.point = append(db, new AcDbPoint(AcGePoint3d(7, 8, 9)));

  // Two applications share one chain, each 1001 opening the part of the next. The part of an
  // application ends where the following 1001 begins.
  setXData(ids.polyline, acutBuildList(1001, L"C3D_LANE", 1071, -1, 1001, L"ALIGNMENT_HANDLE", 1000, L"2A", 0));
  ads_point p = {1.5, 2.5, 3.5};
  setXData(ids.line, acutBuildList(1001, L"ALIGNMENT_HANDLE", 1002, L"{", 1000, L"x", 1002, L"}", 1005, L"1F",
                                  1011, p, 1040, 0.1, 1070, 7, 0));

  // Named objects: a dictionary of xrecords and the notifier store.
  AcDbDictionary* nod = nullptr;
  EXPECT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* halign = new AcDbDictionary();
  AcDbObjectId halignId;
  // halign and brix stay open after setAt, so they can still be filled below although nod is
  // closed by then.
  EXPECT_EQ(nod->setAt(L"C3D_HALIGN_2A", halign, halignId), Acad::eOk);
  auto* brix = new AcDbDictionary();
  AcDbObjectId brixId;
  EXPECT_EQ(nod->setAt(L"BRIX_EXTENSION", brix, brixId), Acad::eOk);
  nod->close();
  auto* xr = new AcDbXrecord();
  ads_name ename;
  // Code 330 takes an ads_name, so the id is converted first. The line must already be in the
  // database for this.
  acdbGetAdsName(ename, ids.line);
  resbuf* chain = acutBuildList(1, L"Fahrstreifen", 10, p, 40, 3.25, 70, -12, 90, 123456789, 280, 1, 330, ename,
                                1000, L"ok", 0);
  EXPECT_EQ(xr->setFromRbChain(*chain), Acad::eOk);
  acutRelRb(chain);
  EXPECT_EQ(halign->setAt(L"LANES", xr, ids.xrecord), Acad::eOk);
  xr->close();
  halign->close();
  auto* counter = new TestCounter();
  // Differs from the default of 0, so a reader that skips the field is noticed.
  counter->counter = 3;
  EXPECT_EQ(brix->setAt(L"TEST_COUNTER_NOTIFIER", counter, ids.counter), Acad::eOk);
  counter->close();
  brix->close();

  // The polyline watched by the notifier, with an extension dictionary of its own.
  AcDbPolyline* watched = nullptr;
  EXPECT_EQ(acdbOpenObject(watched, ids.polyline, AcDb::kForWrite), Acad::eOk);
  // The link is held as an object id, so the counter had to be stored in its dictionary before
  // this step.
  watched->addPersistentReactor(ids.counter);
  // Must come before extensionDictionary(), which has no dictionary to name until this call has
  // made one.
  EXPECT_EQ(watched->createExtensionDictionary(), Acad::eOk);
  AcDbDictionary* ext = nullptr;
  EXPECT_EQ(acdbOpenObject(ext, watched->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  auto* tools = new AcDbXrecord();
  resbuf* tc = acutBuildList(70, 2, 40, 0.5, 0);
  tools->setFromRbChain(*tc);
  acutRelRb(tc);
  AcDbObjectId toolsId;
  EXPECT_EQ(ext->setAt(L"DTM_TOOLS", tools, toolsId), Acad::eOk);
  tools->close();
  ext->close();
  watched->close();

  // A group and a draw order.
  AcDbDictionary* groups = nullptr;
  EXPECT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* group = new AcDbGroup(L"legend");
  AcDbObjectId gid;
  EXPECT_EQ(groups->setAt(L"LEGEND1", group, gid), Acad::eOk);
  // The group refers to its entities by id and does not own them; they stay in model space.
  group->append(ids.text);
  group->append(ids.point);
  group->close();
  groups->close();
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbSortentsTable* sortents = nullptr;
  // The last argument asks for the table to be made if model space has none yet.
  EXPECT_EQ(ms->getSortentsTable(sortents, AcDb::kForWrite, true), Acad::eOk);
  AcDbObjectIdArray back;
  back.append(ids.polyline);
  EXPECT_EQ(sortents->moveToBottom(back), Acad::eOk);
  sortents->close();
  ms->close();
  db.setUseri1(1000);
  return ids;
}

// Binary mode keeps line ends as given, where text mode on Windows would turn \n into \r\n. The
// temporary stream closes at the end of the statement, so the file is complete on return.
void writeFileText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

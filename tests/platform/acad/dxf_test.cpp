#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <fstream>
#include <filesystem>
#include <random>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fault_injection.h"
#include "sample_drawing.h"

namespace {

class DxfTest : public DbTest {
 protected:
  std::string save(AcDbDatabase& d, const std::string& name) {
    std::string path = outputPath(name);
    std::wstring wide(path.begin(), path.end());
    EXPECT_EQ(d.dxfOut(wide.c_str()), Acad::eOk) << d.lastDxfError();
    return path;
  }
  Acad::ErrorStatus load(AcDbDatabase& d, const std::string& path) {
    std::wstring wide(path.begin(), path.end());
    return d.dxfIn(wide.c_str());
  }
  template <class T>
  T* open(AcDbDatabase& d, AcDbObjectId original) {
    AcDbObjectId id;
    EXPECT_EQ(d.getAcDbObjectId(id, false, original.handle()), Acad::eOk);
    T* obj = nullptr;
    EXPECT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
    return obj;
  }
};

// Saving what was loaded gives the same file: every item survived, handles included.
TEST_F(DxfTest, RoundTripKeepsEverything) {
  SampleIds ids = buildSampleDrawing(*db);
  std::string first = save(*db, "roundtrip1.dxf");
  AcDbDatabase loaded(false);
  ASSERT_EQ(load(loaded, first), Acad::eOk) << loaded.lastDxfError();
  std::string second = save(loaded, "roundtrip2.dxf");
  EXPECT_TRUE(fileText(first) == fileText(second)) << "files differ: " << first << " " << second;

  auto* pl = open<AcDbPolyline>(loaded, ids.polyline);
  ASSERT_NE(pl, nullptr);
  EXPECT_EQ(pl->numVerts(), 3u);
  double bulge = 0, sw = 0, ew = 0;
  pl->getBulgeAt(0, bulge);
  EXPECT_EQ(bulge, 0.4142135623730951);
  pl->getWidthsAt(2, sw, ew);
  EXPECT_EQ(sw, 0.5);
  EXPECT_EQ(ew, 1.5);
  EXPECT_TRUE(pl->isClosed());
  EXPECT_EQ(pl->elevation(), 12.25);
  ACHAR* layer = pl->layer();
  EXPECT_STREQ(layer, L"Böschung €");
  acutDelString(layer);
  AcDbObjectIdArray reactors;
  pl->getPersistentReactors(reactors);
  ASSERT_EQ(reactors.length(), 1);
  EXPECT_EQ(reactors[0].handle(), ids.counter.handle());
  RbChain xd(pl->xData());
  ASSERT_NE(xd.rb, nullptr);
  EXPECT_STREQ(xd.rb->resval.rstring, L"C3D_LANE");
  EXPECT_EQ(xd.rb->rbnext->resval.rlong, -1);
  EXPECT_FALSE(pl->extensionDictionary().isNull());
  pl->close();

  auto* line = open<AcDbLine>(loaded, ids.line);
  EXPECT_EQ(line->endPoint(), AcGePoint3d(1e6 / 3, -2.0 / 3, 0));
  EXPECT_EQ(line->endPoint().x, 1e6 / 3);  // exact, not within tolerance
  EXPECT_EQ(line->colorIndex(), 253);
  line->close();
  auto* text = open<AcDbText>(loaded, ids.text);
  EXPECT_STREQ(text->textStringConst(), L"Km 0+100 ^ \"Straße\" č");
  EXPECT_EQ(text->horizontalMode(), AcDb::kTextCenter);
  EXPECT_EQ(text->verticalMode(), AcDb::kTextVertMid);
  text->close();
  auto* counter = open<TestCounter>(loaded, ids.counter);
  EXPECT_EQ(counter->counter, 3);
  counter->close();
  auto* xr = open<AcDbXrecord>(loaded, ids.xrecord);
  resbuf* chain = nullptr;
  xr->rbChain(&chain);
  RbChain owned(chain);
  xr->close();
  int n = 0;
  for (resbuf* rb = chain; rb; rb = rb->rbnext) ++n;
  EXPECT_EQ(n, 8);
  EXPECT_STREQ(chain->resval.rstring, L"Fahrstreifen");

  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(loaded.getLayerTable(lt), Acad::eOk);
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(lt->getAt(L"Böschung €", rec, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(rec->isFrozen() && rec->isOff() && rec->isLocked());
  EXPECT_EQ(rec->color().colorIndex(), 252);
  rec->close();
  lt->close();
  EXPECT_EQ(loaded.useri1(), 1000);
}

TEST_F(DxfTest, NotificationsReachObjectsLoadedFromAFile) {
  SampleIds ids = buildSampleDrawing(*db);
  std::string path = save(*db, "notify.dxf");
  AcDbDatabase loaded(false);
  ASSERT_EQ(load(loaded, path), Acad::eOk);
  AcDbObjectId pid;
  ASSERT_EQ(loaded.getAcDbObjectId(pid, false, ids.polyline.handle()), Acad::eOk);
  AcDbPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, pid, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(pl->database(), &loaded);
  pl->setElevation(1.0);
  EXPECT_EQ(pl->close(), Acad::eOk);
}

// Without the class, its objects are kept as filed and written back unchanged.
TEST_F(DxfTest, UnknownClassesBecomeProxiesAndAreWrittenBackUnchanged) {
  SampleIds ids = buildSampleDrawing(*db);
  std::string first = save(*db, "proxy1.dxf");
  const AcDbHandle counterHandle = ids.counter.handle();
  db.reset();
  deleteAcRxClass(TestCounter::desc());
  AcDbDatabase loaded(false);
  ASSERT_EQ(load(loaded, first), Acad::eOk) << loaded.lastDxfError();
  AcDbObjectId cid;
  ASSERT_EQ(loaded.getAcDbObjectId(cid, false, counterHandle), Acad::eOk);
  AcDbProxyObject* proxy = nullptr;
  EXPECT_EQ(acdbOpenObject(proxy, cid, AcDb::kForRead), Acad::eOk);
  if (proxy) {
    EXPECT_STREQ(proxy->originalDxfName(), L"TEST_COUNTER_NOTIFIER");
    proxy->close();
  }
  std::string second = save(loaded, "proxy2.dxf");
  TestCounter::rxInit();
  EXPECT_TRUE(fileText(first) == fileText(second)) << "files differ: " << first << " " << second;
}

TEST_F(DxfTest, UnexpectedGroupAfterTheCounterIsRefusedWithInvalidResBuf) {
  buildSampleDrawing(*db);
  std::string text = fileText(save(*db, "counter.dxf"));
  const std::string marker = "100\nTestCounter\n 90\n3\n";
  size_t at = text.find(marker);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + marker.size(), " 70\n1\n");
  std::string bad = outputPath("counter_bad.dxf");
  writeFileText(bad, text);
  AcDbDatabase target(false);
  EXPECT_EQ(load(target, bad), Acad::eDxfReadAborted);
  std::wstring error = target.lastDxfError();
  EXPECT_NE(error.find(L"eInvalidResBuf"), std::wstring::npos) << error;
  EXPECT_NE(error.find(L"line "), std::wstring::npos) << error;
}

struct BadInput {
  const char* what;
  std::string (*mutate)(std::string);
  const wchar_t* expected;  // part of the message
};

class DxfBadInput : public DxfTest, public ::testing::WithParamInterface<BadInput> {};

// A refused file names the line and leaves the database it was loaded into as it was.
TEST_P(DxfBadInput, RefusedWithTheLineAndNothingChanged) {
  buildSampleDrawing(*db);
  const std::string what = GetParam().what;  // files of their own: cases run in parallel
  std::string good = fileText(save(*db, "good_" + what + ".dxf"));
  std::string badPath = outputPath(std::string("bad_") + GetParam().what + ".dxf");
  writeFileText(badPath, GetParam().mutate(good));

  AcDbDatabase target;
  acdbHostApplicationServices()->setWorkingDatabase(&target);
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(target.getLayerTable(lt, AcDb::kForWrite), Acad::eOk);
  auto* keep = new AcDbLayerTableRecord();
  keep->setName(L"KEEP");
  ASSERT_EQ(lt->add(keep), Acad::eOk);
  AcDbObjectId keepId = keep->objectId();
  keep->close();
  lt->close();
  std::string before = save(target, "before_" + what + ".dxf");

  EXPECT_EQ(load(target, badPath), Acad::eDxfReadAborted);
  std::wstring error = target.lastDxfError();
  EXPECT_NE(error.find(GetParam().expected), std::wstring::npos) << error;
  EXPECT_TRUE(keepId.isValid());
  EXPECT_TRUE(fileText(before) == fileText(save(target, "after_" + what + ".dxf")));
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
}

std::string replaceFirst(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The value line that follows marker (the first marker after `after`, if given) replaced.
std::string replaceValue(std::string s, const std::string& marker, const std::string& value,
                         const std::string& after = "") {
  const size_t at = s.find(marker, after.empty() ? 0 : s.find(after)) + marker.size();
  return s.replace(at, s.find('\n', at) - at, value);
}

// A handle that leaves no room for another.
const std::string kLastHandle = "FFFFFFFFFFFFFFFF";

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfBadInput,
    ::testing::Values(
        BadInput{"truncated", [](std::string s) { return s.substr(0, s.size() * 6 / 10); }, L"truncated"},
        // A file without its final EOF reads when its last section is whole.
        BadInput{"no_endsec", [](std::string s) { return s.substr(0, s.rfind("  0\nENDSEC")); },
                 L"ends inside section"},
        BadInput{"empty", [](std::string) { return std::string(); }, L"EOF"},
        BadInput{"bad_code", [](std::string s) { return replaceFirst(s, "100\nAcDbLine\n", "1x0\nAcDbLine\n"); },
                 L"line "},
        BadInput{"bad_real",
                 [](std::string s) {
                   size_t at = s.find("100\nAcDbLine\n 10\n");
                   return s.replace(at + 17, 3, "abc");
                 },
                 L"needs a finite coordinate"},
        BadInput{"cut_value", [](std::string s) { return s.substr(0, s.find("100\nAcDbLine\n") + 4); }, L"line "},
        // An object among the entities would be filed as both and saved twice.
        BadInput{"object_among_entities",
                 [](std::string s) {
                   return replaceFirst(s, "  2\nENTITIES\n", "  2\nENTITIES\n  0\nDICTIONARY\n100\nAcDbDictionary\n");
                 },
                 L"DICTIONARY is no entity"},
        // Handles that leave no room for another would wrap the next free handle to zero.
        BadInput{"last_handle", [](std::string s) { return replaceValue(s, "\nPOINT\n  5\n", kLastHandle); },
                 L"bad handle"},
        BadInput{"last_handseed", [](std::string s) { return replaceValue(s, "$HANDSEED\n  5\n", kLastHandle); },
                 L"$HANDSEED"},
        BadInput{"last_pointer",
                 [](std::string s) { return replaceValue(s, "330\n", kLastHandle, "\nPOINT\n  5\n"); },
                 L"group 330 needs a handle"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.what); });

// Recovering readers mend a handle left empty or given to two objects: the object
// gets a fresh handle with a note naming its line, links to the handle keep the
// first holder, and every entity stays.
TEST_F(DxfTest, EmptyAndRepeatedHandlesGetFreshOnes) {
  SampleIds ids = buildSampleDrawing(*db);
  const std::string text = fileText(save(*db, "handles_sound.dxf"));
  const size_t a = text.find("\nLINE\n  5\n") + 10;
  const size_t b = text.find("\nCIRCLE\n  5\n") + 12;
  const std::string lineHandle = text.substr(a, text.find('\n', a) - a);
  // The lines of the circle's group 0 and of its handle's group 5.
  const unsigned handleLine = unsigned(std::count(text.begin(), text.begin() + std::ptrdiff_t(b), '\n'));
  const unsigned circleLine = handleLine - 2;
  struct Case {
    const char* name;
    std::string damaged;
    std::wstring note;
  };
  const Case cases[] = {
      {"repeated", std::string(text).replace(b, text.find('\n', b) - b, lineHandle),
       L"line " + std::to_wstring(circleLine) + L": CIRCLE repeats handle " +
           std::wstring(lineHandle.begin(), lineHandle.end()) + L" of an object before it: given a fresh one"},
      {"empty", std::string(text).replace(b, text.find('\n', b) - b, ""),
       L"line " + std::to_wstring(handleLine) + L": CIRCLE has an empty handle: given a fresh one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = outputPath(std::string("handles_") + c.name + ".dxf");
    std::ofstream(path, std::ios::binary) << c.damaged;
    AcDbDatabase loaded(false);
    ASSERT_EQ(load(loaded, path), Acad::eOk) << loaded.lastDxfError();
    const auto& notes = loaded.dxfInNotes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), c.note), notes.end()) << (notes.empty() ? L"" : notes[0]);
    auto* line = open<AcDbLine>(loaded, ids.line);
    ASSERT_NE(line, nullptr);
    line->close();
    // The circle is still there, under a handle of its own.
    int circles = 0;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, loaded.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : space->entityIds()) {
      AcDbCircle* circle = nullptr;
      if (acdbOpenObject(circle, id, AcDb::kForRead) != Acad::eOk) continue;
      ++circles;
      EXPECT_NE(id.handle(), ids.line.handle());
      circle->close();
    }
    space->close();
    EXPECT_EQ(circles, 1);
  }
}

// No reader takes NaN or infinity back: such a drawing is not saved, the message names
// the object, and the file saved before stays.
TEST_F(DxfTest, NumbersThatAreNotFiniteAreNeverWritten) {
  buildSampleDrawing(*db);
  const std::string path = save(*db, "not_finite.dxf");
  const std::string before = fileText(path);
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    AcDbObjectId id = addToModelSpace(new AcDbLine(AcGePoint3d(2500000.0, 5600000.0, 0.0), AcGePoint3d(bad, 1.0, 0.0)));
    std::wstring wide(path.begin(), path.end());
    EXPECT_NE(db->dxfOut(wide.c_str()), Acad::eOk);
    ACHAR handle[20];
    id.handle().getIntoAsciiBuffer(handle, 20);
    const std::wstring error = db->lastDxfError();
    EXPECT_NE(error.find(std::wstring(L"object ") + handle + L" holds a number that is not finite"), std::wstring::npos)
        << error;
    EXPECT_NE(error.find(wide), std::wstring::npos) << error;
    EXPECT_TRUE(fileText(path) == before);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    line->erase();
    line->close();
  }
}

TEST_F(DxfTest, NumbersIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE")) GTEST_SKIP() << "no German locale";
  SampleIds ids = buildSampleDrawing(*db);
  std::string path = save(*db, "locale.dxf");
  AcDbDatabase loaded(false);
  Acad::ErrorStatus es = load(loaded, path);
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_EQ(es, Acad::eOk);
  auto* line = open<AcDbLine>(loaded, ids.line);
  EXPECT_EQ(line->startPoint(), AcGePoint3d(0.1, 0.2, 0.3));
  line->close();
  EXPECT_EQ(fileText(path).find(",5\n"), std::string::npos);
}

// Every real is written as the shortest text that reads back as the same
// double, in the layout std::to_chars chooses, with a decimal point unless in
// exponent form: typed and surveyed values near the origin and on the
// national grid, computed values, whole numbers, tiny and huge ones.
TEST_F(DxfTest, RealsAreTheShortestTextThatReadsBackTheSame) {
  std::vector<double> values = {0.0, -0.0, 1.0, -2.5, 0.1, 0.3, 0.1 + 0.2, 1.0 / 3.0, 0.001, 0.0012, 0.0001, 1e-5,
                                1e-9, 12.5, 75651.0625, 99999.0, 100000.0, 1e6, 1200000.0, 2500000.0, 3445123.456,
                                5539000.001, 5600000.0000001, 9999999.99999999, 1e7, 32500000.125, 32512345.6789,
                                3.25e10, 99999999999.9999, 1e11, 123456789012.345, 1e15, 1e16, 9007199254740993.0,
                                123456789012345678.0, 1e20, 1e22, 1e23, 5e-324, 2.2250738585072014e-308,
                                1.7976931348623157e308};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 3000; ++i) {
    // Decimals of up to ten places at both scales, and their neighbours.
    const double scale = std::pow(10.0, i % 11);
    for (double size : {1000.0, 3445000.0, 32500000.0}) {
      const double typed = std::round(unit(random) * size * scale) / scale;
      values.insert(values.end(), {typed, -typed, std::nextafter(typed, 0.0), std::nextafter(typed, 1e300)});
    }
    std::uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) values.push_back(any);
  }
  auto* pl = new AcDbPolyline(unsigned(values.size()));
  for (size_t i = 0; i < values.size(); ++i) pl->addVertexAt(unsigned(i), AcGePoint2d(values[i], 0.0));
  const AcDbObjectId id = addToModelSpace(pl);
  const std::string path = save(*db, "shortest_reals.dxf");

  std::istringstream text(fileText(path));
  std::string code, value;
  while (std::getline(text, value) && value != "AcDbPolyline") {
  }
  size_t next = 0;
  while (next < values.size() && std::getline(text, code) && std::getline(text, value)) {
    if (code != " 10") continue;
    char expected[64];
    char* end = std::to_chars(expected, expected + sizeof expected, values[next]).ptr;
    std::string want(expected, end);
    if (want.find_first_of(".e") == std::string::npos) want += ".0";
    ASSERT_EQ(value, want) << "vertex " << next;
    ++next;
  }
  ASSERT_EQ(next, values.size());

  AcDbDatabase loaded(false);
  ASSERT_EQ(load(loaded, path), Acad::eOk);
  auto* back = open<AcDbPolyline>(loaded, id);
  ASSERT_EQ(back->numVerts(), values.size());
  for (unsigned i = 0; i < values.size(); ++i) {
    AcGePoint2d p;
    back->getPointAt(i, p);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.x), std::bit_cast<std::uint64_t>(values[i])) << values[i];
  }
  back->close();
}

// A save is written beside the drawing and moved over it when complete: the
// folder holds only the drawing afterwards, and a save that cannot take the
// drawing's place leaves what was there and no partial file.
TEST_F(DxfTest, SaveReplacesTheDrawingOnlyWhenComplete) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(outputPath("save_in_place"));
  fs::remove_all(folder);
  fs::create_directories(folder);
  buildSampleDrawing(*db);
  const std::string drawing = (folder / "drawing.dxf").string();
  { std::ofstream(drawing) << "older drawing"; }
  const std::wstring wide(drawing.begin(), drawing.end());
  ASSERT_EQ(db->dxfOut(wide.c_str()), Acad::eOk) << db->lastDxfError();
  EXPECT_NE(fileText(drawing).find("EOF"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A disk that fills up part-way (a file size limit in a child process):
  // the save fails with the reason and the older drawing is still there,
  // whole; in the first piece written, and in a later one of a drawing of
  // many pieces while the rest is still being formatted.
  for (int polylines : {0, 30000}) {
    SCOPED_TRACE(polylines);
    for (int i = 0; i < polylines; ++i) {
      auto* pl = new AcDbPolyline(4);
      for (unsigned v = 0; v < 4; ++v) pl->addVertexAt(v, AcGePoint2d(2500000.0 + i + v * 0.125, 5600000.0 + v * 0.3));
      addToModelSpace(pl);
    }
    { std::ofstream(drawing) << "older drawing"; }
    const rlim_t limit = polylines ? 3 << 20 : 4096;
    EXPECT_EQ(vantor::test::runWithFileSizeLimit(limit,
                                                 [&] {
                                                   if (db->dxfOut(wide.c_str()) != Acad::eFileAccessErr) return 1;
                                                   return std::wstring(db->lastDxfError()).find(L"too large") !=
                                                                  std::wstring::npos
                                                              ? 0
                                                              : 2;
                                                 }),
              0)
        << "the failed save is reported with its reason";
    EXPECT_EQ(fileText(drawing), "older drawing");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  }

  const fs::path occupied = folder / "occupied.dxf";  // a folder stands where the drawing would go
  fs::create_directories(occupied / "inside");
  const std::wstring blocked = occupied.wstring();
  EXPECT_EQ(db->dxfOut(blocked.c_str()), Acad::eFileAccessErr);
  EXPECT_NE(std::wcslen(db->lastDxfError()), 0u);
  EXPECT_TRUE(fs::is_directory(occupied / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// Writes the sample drawing for the outside reader check (ezdxf_audit.py).
TEST_F(DxfTest, WriteSampleForOutsideReader) {
  const char* target = vantor::test::outsideReaderTarget();
  if (!target) GTEST_SKIP() << "run by ezdxf_audit.py";
  buildSampleDrawing(*db);
  std::wstring wide(target, target + std::strlen(target));
  ASSERT_EQ(db->dxfOut(wide.c_str()), Acad::eOk);
}

}  // namespace

namespace {

// A drawing whose draw order names an entity erased since it was read is
// written without that entity, and reads back.
TEST_F(DxfTest, DrawOrderLeavesErasedEntitiesOut) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(addToModelSpace(new AcDbPoint(AcGePoint3d(i, 0, 0))));
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbSortentsTable* order = nullptr;
  ASSERT_EQ(ms->getSortentsTable(order, AcDb::kForWrite, true), Acad::eOk);
  ms->close();
  AcDbObjectIdArray last;
  last.append(ids[2]);
  ASSERT_EQ(order->moveToBottom(last), Acad::eOk);
  order->close();
  AcDbDatabase loaded(false);
  ASSERT_EQ(load(loaded, save(*db, "draw_order.dxf")), Acad::eOk);
  for (const AcDbObjectId& gone : {ids[0], ids[2]}) {
    AcDbObjectId id;
    ASSERT_EQ(loaded.getAcDbObjectId(id, false, gone.handle()), Acad::eOk);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
  }
  AcDbDatabase again(false);
  ASSERT_EQ(load(again, save(loaded, "draw_order_erased.dxf")), Acad::eOk) << again.lastDxfError();
  AcDbObjectId kept;
  EXPECT_EQ(again.getAcDbObjectId(kept, false, ids[1].handle()), Acad::eOk);
}

}  // namespace

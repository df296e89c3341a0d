// Objects of a plug-in's class in a drawing read before the plug-in loaded
// come alive when the class registers, keep their id and reactor links, and
// go back to proxies when the class is deleted.
#include <algorithm>
#include <string>

#include "acad/dbproxy.h"
#include "acad/hostsession.h"
#include "sample_drawing.h"

namespace {

// A notifier of the plug-ins' kind (one counter, filed as the sample's), told of
// changes to what it watches.
class LateNotifier : public TestCounter {
 public:
  ACRX_DECLARE_MEMBERS(LateNotifier);
  static int& heard() {
    static int n = 0;
    return n;
  }
  void modified(const AcDbObject*) override { ++heard(); }
};
ACRX_DXF_DEFINE_MEMBERS(LateNotifier, TestCounter, 29, 6, 0, TEST_LATE_NOTIFIER, RotateMoveEraseReactor)

// An entity of a plug-in's class: one value after the entity's own data.
class LateMark : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(LateMark);
  double value = 0;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(f); es != Acad::eOk) return es;
    f->readDouble(&value);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(f); es != Acad::eOk) return es;
    f->writeDouble(value);
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override {
    if (AcDbEntity::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"LateMark")) return f->filerStatus();
    resbuf rb;
    while (f->readItem(&rb) == Acad::eOk)
      if (rb.restype == 40) value = rb.resval.rreal;
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(f); es != Acad::eOk) return es;
    f->writeItem(AcDb::kDxfSubclass, L"LateMark");
    f->writeItem(40, value);
    return f->filerStatus();
  }
};
ACRX_DXF_DEFINE_MEMBERS(LateMark, AcDbEntity, 29, 6, 0, TEST_LATE_MARK, Tests)

struct Filed {
  AcDbHandle notifier, line;
  std::string path, text;
};

class ClassRegistrationTest : public DbTest {
 protected:
  void TearDown() override {
    LateNotifier::rxInit();
    LateMark::rxInit();
    DbTest::TearDown();
  }

  // A line watched by a notifier with counter 3, saved; corrupt changes the text.
  Filed fileDrawing(const std::string& name, std::string (*corrupt)(std::string) = nullptr) {
    LateNotifier::rxInit();
    auto* notifier = new LateNotifier();
    notifier->counter = 3;
    const AcDbObjectId nid = addToNod(L"BRIX_EXTENSION", notifier);
    const AcDbObjectId lid = addToModelSpace(new AcDbLine(AcGePoint3d(2500000, 5600000, 0), AcGePoint3d(2500100, 5600000, 0)));
    AcDbLine* line = nullptr;
    EXPECT_EQ(acdbOpenObject(line, lid, AcDb::kForWrite), Acad::eOk);
    line->addPersistentReactor(nid);
    line->close();
    Filed f{nid.handle(), lid.handle(), outputPath(name), {}};
    std::wstring wide(f.path.begin(), f.path.end());
    EXPECT_EQ(db->dxfOut(wide.c_str()), Acad::eOk);
    f.text = fileText(f.path);
    if (corrupt) {
      f.text = corrupt(f.text);
      writeFileText(f.path, f.text);
    }
    return f;
  }

  static AcDbObjectId idOf(AcDbDatabase& d, AcDbHandle h) {
    AcDbObjectId id;
    EXPECT_EQ(d.getAcDbObjectId(id, false, h), Acad::eOk);
    return id;
  }

  static std::string saved(AcDbDatabase& d, const std::string& name) {
    const std::string path = outputPath(name);
    std::wstring wide(path.begin(), path.end());
    EXPECT_EQ(d.dxfOut(wide.c_str()), Acad::eOk);
    return fileText(path);
  }

  static size_t occurrences(const std::wstring& text, const std::wstring& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

std::string extraGroupAfterTheCounter(std::string text) {
  const std::string marker = "100\nTestCounter\n 90\n3\n";
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.insert(at + marker.size(), " 70\n1\n");
  return text;
}

struct Revival {
  const char* name;
  std::string (*corrupt)(std::string);
  bool live;  // the object comes alive; else it stays a proxy and is said once
};

class ClassRegisteredLater : public ClassRegistrationTest, public ::testing::WithParamInterface<Revival> {};

TEST_P(ClassRegisteredLater, ProxiesComeAliveWithTheirReactorLinksOrAreSaidOnce) {
  const Revival& c = GetParam();
  const Filed f = fileDrawing(std::string("late_") + c.name + ".dxf", c.corrupt);
  deleteAcRxClass(LateNotifier::desc());

  AcDbDatabase loaded(false);
  std::wstring wide(f.path.begin(), f.path.end());
  ASSERT_EQ(loaded.dxfIn(wide.c_str()), Acad::eOk) << loaded.lastDxfError();
  const AcDbObjectId nid = idOf(loaded, f.notifier);
  EXPECT_NE(AcDbProxyObject::cast(nid.stub()->object), nullptr);

  vantor::host::clearTranscript();
  LateNotifier::rxInit();
  ASSERT_EQ(idOf(loaded, f.notifier), nid);
  LateNotifier* notifier = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(notifier, nid, AcDb::kForRead);
  EXPECT_EQ(es == Acad::eOk, c.live);
  if (notifier) {
    EXPECT_EQ(notifier->counter, 3);
    notifier->close();
  }
  EXPECT_EQ(occurrences(vantor::host::transcript(), L"stays a proxy"), c.live ? 0u : 1u)
      << vantor::host::transcript();

  // The line still names the notifier, which hears of its changes when alive.
  LateNotifier::heard() = 0;
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, idOf(loaded, f.line), AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(line->hasPersistentReactor(nid));
  line->setStartPoint(AcGePoint3d(2500000, 5600010, 0));
  line->close();
  EXPECT_EQ(LateNotifier::heard(), c.live ? 1 : 0);

  // Registering once more says nothing new; the notifier's data are filed as before.
  deleteAcRxClass(LateNotifier::desc());
  LateNotifier::rxInit();
  EXPECT_EQ(occurrences(vantor::host::transcript(), L"stays a proxy"), c.live ? 0u : 1u);
  const std::string again = saved(loaded, std::string("late_again_") + c.name + ".dxf");
  EXPECT_NE(again.find(c.live ? "100\nTestCounter\n 90\n3\n" : "100\nTestCounter\n 90\n3\n 70\n1\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassRegisteredLater,
                         ::testing::Values(Revival{"intact", nullptr, true},
                                           Revival{"extra_group", extraGroupAfterTheCounter, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An entity of a class registered later comes alive in its block, with its layer.
TEST_F(ClassRegistrationTest, EntitiesComeAliveInTheirBlockWithTheirLayer) {
  LateMark::rxInit();
  addLayer(L"Marken", 3);
  auto* mark = new LateMark();
  mark->value = 7.5;
  mark->setLayer(L"Marken");
  const AcDbHandle handle = addToModelSpace(mark).handle();
  const std::string first = saved(*db, "late_mark.dxf");
  deleteAcRxClass(LateMark::desc());

  AcDbDatabase loaded(false);
  const std::string path = outputPath("late_mark.dxf");
  ASSERT_EQ(loaded.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Acad::eOk) << loaded.lastDxfError();
  const AcDbObjectId id = idOf(loaded, handle);
  EXPECT_NE(AcDbProxyEntity::cast(id.stub()->object), nullptr);
  LateMark::rxInit();
  LateMark* alive = nullptr;
  ASSERT_EQ(acdbOpenObject(alive, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(alive->value, 7.5);
  ACHAR* layer = alive->layer();
  EXPECT_STREQ(layer, L"Marken");
  acutDelString(layer);
  alive->close();
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, loaded.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(std::count(space->entityIds().begin(), space->entityIds().end(), id), 1);
  space->close();
  EXPECT_TRUE(saved(loaded, "late_mark_again.dxf") == first);
}

// Proxies the drawing gained after it was read, by unloading and by copying
// a proxy, come alive with those read in when the class registers.
TEST_F(ClassRegistrationTest, ProxiesMadeAfterTheReadComeAliveToo) {
  LateMark::rxInit();
  auto* mark = new LateMark();
  mark->value = 2.5;
  const AcDbObjectId first = addToModelSpace(mark);
  deleteAcRxClass(LateMark::desc());
  auto* proxy = AcDbProxyEntity::cast(first.stub()->object);
  ASSERT_NE(proxy, nullptr);
  auto* copy = AcDbEntity::cast(proxy->clone());
  ASSERT_NE(copy, nullptr);
  const AcDbObjectId second = addToModelSpace(copy);
  ASSERT_NE(AcDbProxyEntity::cast(second.stub()->object), nullptr);

  LateMark::rxInit();
  for (const AcDbObjectId& id : {first, second}) {
    LateMark* alive = nullptr;
    ASSERT_EQ(acdbOpenObject(alive, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(alive->value, 2.5);
    alive->close();
  }
  // Unloaded and loaded again, both go and come back.
  deleteAcRxClass(LateMark::desc());
  EXPECT_NE(AcDbProxyEntity::cast(second.stub()->object), nullptr);
  LateMark::rxInit();
  EXPECT_NE(LateMark::cast(first.stub()->object), nullptr);
  EXPECT_NE(LateMark::cast(second.stub()->object), nullptr);
}

// A class deleted while its objects live (its module unloads): they are kept as
// proxies of the same id and the drawing is written as before.
TEST_F(ClassRegistrationTest, DeletedClassLeavesProxiesThatFileAsBefore) {
  const Filed f = fileDrawing("unloaded_before.dxf");
  const AcDbObjectId nid = idOf(*db, f.notifier);
  deleteAcRxClass(LateNotifier::desc());
  auto* proxy = AcDbProxyObject::cast(nid.stub()->object);
  ASSERT_NE(proxy, nullptr);
  EXPECT_STREQ(proxy->originalDxfName(), L"TEST_LATE_NOTIFIER");
  EXPECT_TRUE(saved(*db, "unloaded_after.dxf") == f.text);
  LateNotifier::rxInit();
  EXPECT_NE(LateNotifier::cast(nid.stub()->object), nullptr);
  EXPECT_TRUE(saved(*db, "unloaded_reloaded.dxf") == f.text);
}

}  // namespace

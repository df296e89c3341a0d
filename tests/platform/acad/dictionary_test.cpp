/*
 * Drives a dictionary through the changes its entries can undergo and checks the ids, erase states
 * and key order that result. The fixture files an empty dictionary in the named-objects dictionary
 * of a fresh drawing and keeps just its id, so a test opens it, changes it and closes it again.
 * Closing comes before the keys are listed, since the listing opens the same object for read and
 * an object open for write refuses a second open. Two tests use the drawing directly, for the
 * group dictionary and for extension dictionaries.
 */
#include <functional>

#include "db_fixture.h"

namespace {

class DictTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    dictId = addToNod(L"D", new AcDbDictionary());
  }
  // The caller must close the returned pointer; write mode is the default because setAt, remove
  // and setName change the dictionary.
  AcDbDictionary* open(AcDb::OpenMode mode = AcDb::kForWrite) {
    AcDbDictionary* d = nullptr;
    EXPECT_EQ(acdbOpenObject(d, dictId, mode), Acad::eOk);
    return d;
  }
  // Needs d open for write. The new record is closed here, so later steps can open it by the
  // returned id.
  AcDbObjectId put(AcDbDictionary* d, const ACHAR* key) {
    auto* xr = new AcDbXrecord();
    AcDbObjectId id;
    EXPECT_EQ(d->setAt(key, xr, id), Acad::eOk);
    xr->close();
    return id;
  }
  // Lists the keys in iterator order, which lets a test compare order and spelling at once.
  std::vector<std::wstring> keys() {
    AcDbDictionary* d = open(AcDb::kForRead);
    std::vector<std::wstring> out;
    std::unique_ptr<AcDbDictionaryIterator> it(d->newIterator());
    for (; !it->done(); it->next()) out.push_back(it->name());
    d->close();
    return out;
  }
  AcDbObjectId dictId;
};

TEST_F(DictTest, SetAtReplacesAndErasesTheOldEntry) {
  AcDbDictionary* d = open();
  AcDbObjectId first = put(d, L"KEY");
  AcDbObjectId second = put(d, L"key");  // keys compare without case
  EXPECT_NE(first, second);
  // Replacing an entry erases the object it held, so one entry is left, reachable under a third
  // spelling.
  EXPECT_TRUE(first.isErased());
  EXPECT_EQ(d->numEntries(), 1u);
  AcDbObjectId got;
  EXPECT_EQ(d->getAt(L"Key", got), Acad::eOk);
  EXPECT_EQ(got, second);
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(obj, second, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(obj->ownerId(), dictId);
  obj->close();
  d->close();
}

TEST_F(DictTest, GetAtTellsMissingKeysApart) {
  AcDbDictionary* d = open(AcDb::kForRead);
  // A non-null start value proves that a failed lookup resets the pointer to null.
  AcDbObject* obj = reinterpret_cast<AcDbObject*>(0x1);
  EXPECT_EQ(d->getAt(L"NONE", obj, AcDb::kForRead), Acad::eKeyNotFound);
  EXPECT_EQ(obj, nullptr);
  AcDbObjectId id;
  auto* xr = new AcDbXrecord();
  // The refused record was not taken over by the dictionary, so the test still owns it and deletes
  // it.
  EXPECT_EQ(d->setAt(L"X", xr, id), Acad::eNotOpenForWrite);  // read-open dictionary
  delete xr;
  d->close();
}

TEST_F(DictTest, IterationFollowsInsertionOrder) {
  AcDbDictionary* d = open();
  // Sorted keys would come back as ALPHA, MID, ZETA, so this order tells insertion from sorting.
  for (const ACHAR* k : {L"ZETA", L"ALPHA", L"MID"}) put(d, k);
  d->close();
  EXPECT_EQ(keys(), (std::vector<std::wstring>{L"ZETA", L"ALPHA", L"MID"}));
}

// Unlike replacement, remove only unlinks: the id is handed back and stays unerased, and a second
// removal finds nothing by key or by id.
TEST_F(DictTest, RemoveKeepsTheObject) {
  AcDbDictionary* d = open();
  AcDbObjectId id = put(d, L"A");
  put(d, L"B");
  AcDbObjectId removed;
  EXPECT_EQ(d->remove(L"a", removed), Acad::eOk);
  EXPECT_EQ(removed, id);
  EXPECT_FALSE(id.isErased());
  EXPECT_EQ(d->remove(L"A"), Acad::eKeyNotFound);
  EXPECT_EQ(d->remove(id), Acad::eKeyNotFound);
  d->close();
  EXPECT_EQ(keys(), std::vector<std::wstring>{L"B"});
}

// One rename tried on a dictionary holding A then B; after lists the expected keys in order,
// unchanged where ok is false.
struct RenameCase {
  const ACHAR* oldKey;
  const ACHAR* newKey;
  bool ok;
  std::vector<std::wstring> after;
};

class DictRename : public DictTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(DictRename, SetName) {
  const RenameCase& c = GetParam();
  AcDbDictionary* d = open();
  put(d, L"A");
  put(d, L"B");
  EXPECT_EQ(d->setName(c.oldKey, c.newKey), c.ok);
  d->close();
  EXPECT_EQ(keys(), c.after);
}

// A renamed entry keeps its place, so A to C gives C, B. Changing only the case of a key is no
// clash with itself, while a key held by another entry, an empty key or a missing old key is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictRename,
    ::testing::Values(RenameCase{L"A", L"C", true, {L"C", L"B"}},
                      RenameCase{L"a", L"A2", true, {L"A2", L"B"}},
                      RenameCase{L"A", L"a", true, {L"a", L"B"}},
                      RenameCase{L"MISSING", L"C", false, {L"A", L"B"}},
                      RenameCase{L"A", L"B", false, {L"A", L"B"}},
                      RenameCase{L"A", L"", false, {L"A", L"B"}}));

TEST_F(DbTest, DefaultDrawingHasTheGroupDictionaryInTheNamedObjects) {
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(nod->getAt(L"ACAD_GROUP", id), Acad::eOk);
  EXPECT_EQ(id, db->groupDictionaryId());
  nod->close();
}

TEST_F(DbTest, ExtensionDictionaryIsCreatedOnceAndOwned) {
  AcDbObjectId id = addToNod(L"K", new AcDbXrecord());
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
  // Creation changes the owner object, so a read open is refused until upgradeOpen succeeds.
  EXPECT_EQ(obj->createExtensionDictionary(), Acad::eNotOpenForWrite);
  ASSERT_EQ(obj->upgradeOpen(), Acad::eOk);
  ASSERT_EQ(obj->createExtensionDictionary(), Acad::eOk);
  AcDbObjectId xdict = obj->extensionDictionary();
  // A second call reports the existing dictionary and leaves its id as it was.
  EXPECT_EQ(obj->createExtensionDictionary(), Acad::eAlreadyInDb);
  EXPECT_EQ(obj->extensionDictionary(), xdict);
  obj->close();
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, xdict, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(d->ownerId(), id);
  d->close();
}

}  // namespace

// Names are found through an index: each way entries change must keep lookups
// by name (in any case) answering as a walk of the entries would.
TEST_F(DictTest, LookupsFollowEveryChangeOfTheEntries) {
  AcDbDictionary* d = open();
  const AcDbObjectId alpha = put(d, L"Alpha");
  put(d, L"Beta");
  // Null until the fifth step assigns it, which is why the steps hold pointers to the expected
  // ids.
  AcDbObjectId gamma;
  const AcDbObjectId none;
  struct Step {
    const char* what;
    std::function<void()> change;
    const ACHAR* key;
    const AcDbObjectId* expected;  // read after the change
  };
  // The steps share one dictionary and must run in this order: Alpha, Beta becomes Gamma, Beta,
  // then Gamma alone, then a new record under gamma.
  const Step steps[] = {
      {"any case", [] {}, L"aLPHA", &alpha},
      {"renamed: old name gone", [&] { EXPECT_TRUE(d->setName(L"ALPHA", L"Gamma")); }, L"alpha", &none},
      {"renamed: new name found", [] {}, L"GAMMA", &alpha},
      {"removed", [&] { EXPECT_EQ(d->remove(L"beta"), Acad::eOk); }, L"Beta", &none},
      {"entered again under the renamed key", [&] { gamma = put(d, L"gamma"); }, L"Gamma", &gamma},
      {"filed in again, as undo does", [&] {
         // Writes the entries to memory, rewinds to the start and reads them back into the same
         // dictionary, so name lookups must work on entries that were filed in.
         AcDbDwgMemoryFiler filer(AcDb::kUndoFiler, d->database());
         d->dwgOutFields(&filer);
         filer.rewind();
         EXPECT_EQ(d->dwgInFields(&filer), Acad::eOk);
       },
       L"GAMMA", &gamma},
  };
  for (const auto& step : steps) {
    step.change();
    // Fresh for each step, so a failed lookup compares as a null id and not as the previous
    // result.
    AcDbObjectId got;
    d->getAt(step.key, got);
    EXPECT_EQ(got, *step.expected) << step.what;
  }
  EXPECT_TRUE(alpha.isErased());  // replaced by the entry under its new name
  d->close();
}

/*
 * Checks the symbol tables of a new drawing: which records are there from the start, and how
 * adding, renaming, erasing, iterating and looking up behave. The tests work on the fixture's db
 * and close a table or record before a later step needs it in another mode. Two rules run through
 * them: names are compared without regard to case, and erasing a record frees its name while the
 * record can still be found on request. A separate list of names pins what validateSymbolName
 * accepts.
 */
#include "db_fixture.h"

namespace {

TEST_F(DbTest, DefaultDrawingContents) {
  struct Expect {
    AcDbObjectId table;
    std::vector<const ACHAR*> names;
  };
  for (const auto& e : {Expect{db->blockTableId(), {L"*Model_Space", L"*Paper_Space"}},
                        Expect{db->layerTableId(), {L"0"}},
                        Expect{db->linetypeTableId(), {L"ByBlock", L"ByLayer", L"Continuous"}},
                        Expect{db->textStyleTableId(), {L"Standard"}},
                        Expect{db->regAppTableId(), {L"ACAD"}}}) {
    AcDbSymbolTable* t = nullptr;
    ASSERT_EQ(acdbOpenObject(t, e.table, AcDb::kForRead), Acad::eOk);
    // has() proves presence only, so further records in a table would not fail this test.
    for (const ACHAR* n : e.names) EXPECT_TRUE(t->has(n)) << n;
    t->close();
  }
  AcDbTextStyleTable* st = nullptr;
  ASSERT_EQ(db->getTextStyleTable(st), Acad::eOk);
  AcDbObjectId standard;
  // Asked for in capitals but stored as "Standard": the lookup ignores case and must reach the
  // record the database uses as its current text style.
  EXPECT_EQ(st->getAt(L"STANDARD", standard), Acad::eOk);
  EXPECT_EQ(standard, db->textstyle());
  st->close();
  AcDbLayerTableRecord* zero = nullptr;
  ASSERT_EQ(acdbOpenObject(zero, db->layerZero(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(zero->color().colorIndex(), 7);
  EXPECT_EQ(zero->linetypeObjectId(), db->continuousLinetype());
  zero->close();
}

TEST_F(DbTest, LayerAddRulesAndProperties) {
  AcDbObjectId red = addLayer(L"Red", 1);
  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db->getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  auto* dup = new AcDbLayerTableRecord();
  dup->setName(L"RED");
  // "RED" also collides with the layer "Red", yet the open mode is reported first. The duplicate
  // name shows only after upgradeOpen.
  EXPECT_EQ(lt->add(dup), Acad::eNotOpenForWrite);
  ASSERT_EQ(lt->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(lt->add(dup), Acad::eDuplicateRecordName);
  // A refused add leaves the record with the caller, who has to delete it.
  delete dup;
  AcDbRegAppTableRecord wrongKind;
  EXPECT_EQ(lt->add(&wrongKind), Acad::eWrongObjectType);

  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(lt->getAt(L"red", rec, AcDb::kForWrite), Acad::eOk);
  // The record stays open for write on its own after its table is closed.
  lt->close();
  EXPECT_EQ(rec->objectId(), red);
  EXPECT_EQ(rec->color().colorIndex(), 1);
  rec->setIsFrozen(true);
  rec->setIsLocked(true);
  rec->setIsOff(true);
  EXPECT_TRUE(rec->isFrozen() && rec->isLocked() && rec->isOff());
  // Renaming follows the same rule as adding: layer 0 exists in the new drawing, so its name is
  // taken.
  EXPECT_EQ(rec->setName(L"0"), Acad::eDuplicateRecordName);
  ASSERT_EQ(rec->downgradeOpen(), Acad::eOk);
  rec->setIsFrozen(false);  // refused: open for read
  EXPECT_TRUE(rec->isFrozen());
  rec->close();
}

TEST_F(DbTest, IterationAndLookupSkipErasedRecords) {
  addLayer(L"A");
  AcDbObjectId b = addLayer(L"B");
  addLayer(L"C");
  AcDbLayerTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, b, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(rec->erase(), Acad::eOk);
  rec->close();

  AcDbLayerTable* lt = nullptr;
  ASSERT_EQ(db->getLayerTable(lt, AcDb::kForRead), Acad::eOk);
  std::vector<std::wstring> names;
  AcDbLayerTableIterator* it = nullptr;
  ASSERT_EQ(lt->newIterator(it), Acad::eOk);
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* r = nullptr;
    ASSERT_EQ(it->getRecord(r), Acad::eOk);
    const ACHAR* n = nullptr;
    r->getName(n);
    // The name pointer belongs to the record, so the text is copied before the record is closed.
    names.emplace_back(n);
    r->close();
  }
  delete it;
  // Records come in the order they were added, with the built-in layer 0 first. B is passed over
  // without leaving a gap.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"0", L"A", L"C"}));
  EXPECT_FALSE(lt->has(L"B"));
  AcDbObjectId id;
  EXPECT_EQ(lt->getAt(L"B", id), Acad::eKeyNotFound);
  // The third argument lets the lookup find erased records, and it must give the id that B had
  // before.
  EXPECT_EQ(lt->getAt(L"B", id, true), Acad::eOk);
  EXPECT_EQ(id, b);
  lt->close();
  addLayer(L"B");  // the name is free again
}

// allowBar lets "|" through, the sign that joins drawing and record name in names from external
// references. valid is the expected verdict.
struct NameCase {
  const ACHAR* name;
  bool allowBar;
  bool valid;
};

class SymbolNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SymbolNames, Validate) {
  const NameCase c = GetParam();
  // The status is reduced to accepted or refused, so the error code itself is not pinned. The
  // message replaces a null name because a null string must not be streamed.
  EXPECT_EQ(AcDbSymbolUtilities::servicesPtr()->validateSymbolName(c.name, c.allowBar) == Acad::eOk, c.valid)
      << (c.name ? c.name : L"(null)");
}

// The pair of "A|B" rows differs only in allowBar. Spaces are refused at either end but allowed
// inside, as in "Layer 1", and a null name is refused just like an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolNames,
    ::testing::Values(NameCase{L"Layer 1", false, true}, NameCase{L"Stra\u00dfe-\u00c4", false, true},
                      NameCase{L"A|B", false, false}, NameCase{L"A|B", true, true}, NameCase{L"", false, false},
                      NameCase{nullptr, false, false}, NameCase{L" lead", false, false},
                      NameCase{L"trail ", false, false}, NameCase{L"a*b", false, false},
                      NameCase{L"a<b", false, false}, NameCase{L"a/b", false, false},
                      NameCase{L"a\\b", false, false}, NameCase{L"a\"b", false, false},
                      NameCase{L"a:b", false, false}, NameCase{L"a;b", false, false},
                      NameCase{L"a?b", false, false}, NameCase{L"a=b", false, false},
                      NameCase{L"a,b", false, false}, NameCase{L"a`b", false, false},
                      NameCase{L"a\tb", false, false}));

TEST_F(DbTest, AnonymousBlocksGetUniqueNames) {
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  std::vector<std::wstring> names;
  for (int i = 0; i < 2; ++i) {
    auto* rec = new AcDbBlockTableRecord();
    ASSERT_EQ(rec->setName(L"*U"), Acad::eOk);
    // add() turns the bare "*U" into a numbered name, so the name is read after this call. Two
    // records given the same "*U" become *U0 and *U1 instead of colliding.
    ASSERT_EQ(bt->add(rec), Acad::eOk);
    const ACHAR* n = nullptr;
    rec->getName(n);
    names.emplace_back(n);
    rec->close();
  }
  bt->close();
  EXPECT_EQ(names, (std::vector<std::wstring>{L"*U0", L"*U1"}));
}

}  // namespace

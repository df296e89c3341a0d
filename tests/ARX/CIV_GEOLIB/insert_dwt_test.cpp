/*
 * Checks that TR_InsertDWT finds a drawing on the host's support path, brings it in as a block and
 * puts one reference to it in model space, or returns a nonzero code and changes nothing. Each
 * test writes its input into a folder that SetUp makes the whole support path and TearDown takes
 * off again. The templates are built with the library's own helpers, which act on the working
 * database, so that is switched while a template is written.
 */
#include "geolib_fixture.h"

#include <acad/dbblockref.h>
#include <acad/hostsession.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own on the support path.
class InsertDwt : public DrawingTest {
protected:
  void SetUp() override {
    DrawingTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(VANTOR_BINARY_DIR) / "test_output" / "geolib" / info->name();
    // Wiping the folder first keeps files of an earlier run from being found.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    savedPath_ = vantor::host::supportPath();
    vantor::host::setSupportPath({dir_});
  }
  void TearDown() override {
    vantor::host::setSupportPath(savedPath_);
    DrawingTest::TearDown();
  }

  // A template of our own: a kerb line and a circle on a layer of its own.
  void WriteTemplate(const wchar_t* name) {
    AcDbDatabase tpl(true, true);
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    // TR_createLayer and Add write to the working database. Without the switch the layer and
    // entities would land in the test's drawing and spoil its count of model space entities.
    acdbHostApplicationServices()->setWorkingDatabase(&tpl);
    AcDbObjectId layer;
    TR_createLayer(L"KERB", layer, 1);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    line->setLayer(layer);
    Add(line);
    Add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.0));
    // Restored before tpl goes out of scope, so the host is not left pointing at a destroyed
    // database.
    acdbHostApplicationServices()->setWorkingDatabase(working);
    ASSERT_EQ(tpl.dxfOut((dir_ / name).wstring().c_str()), Acad::eOk);
  }

  std::vector<AcDbObjectId> ModelSpace() {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    return ids;
  }

  bool HasBlock(const wchar_t* name) {
    AcDbBlockTable* blocks = nullptr;
    db_->getBlockTable(blocks, AcDb::kForRead);
    const bool has = blocks->has(name);
    blocks->close();
    return has;
  }

  fs::path dir_;
  std::vector<fs::path> savedPath_;
};

TEST_F(InsertDwt, TemplateBecomesABlockReferencedAtTheOrigin) {
  WriteTemplate(L"Corner_Template.dxf");
  EXPECT_EQ(TR_InsertDWT(L"Corner_Template.dxf"), 0);

  const std::vector<AcDbObjectId> entities = ModelSpace();
  ASSERT_EQ(entities.size(), 1u);
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, entities[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ref->position(), AcGePoint3d(0, 0, 0));
  const AcDbObjectId blockId = ref->blockTableRecord();
  ref->close();

  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
  // The block takes the file name as given, extension included; the refusal of a second insert
  // hangs on that name.
  EXPECT_EQ(block->nameText(), L"Corner_Template.dxf");
  EXPECT_EQ(block->entityIds().size(), 2u);
  block->close();
  AcDbLayerTable* layers = nullptr;
  db_->getLayerTable(layers, AcDb::kForRead);
  // The template's line lies on KERB, so its layer has to come along with it.
  EXPECT_TRUE(layers->has(L"KERB"));
  layers->close();
}

TEST_F(InsertDwt, FailuresLeaveTheDrawingUnchanged) {
  WriteTemplate(L"Corner_Template.dxf");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. The text after group code 10 stands where a coordinate must be a number.
  std::ofstream(dir_ / "Broken.dxf") << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n";
  // Result 1 is a file that is not found and 2 one that cannot be read; 3, further down, is a
  // block name already taken.
  const struct {
    const wchar_t* file;
    int result;
  } cases[] = {
      {L"Missing.dxf", 1},
      {L"Broken.dxf", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.file)));
    EXPECT_EQ(TR_InsertDWT(c.file), c.result);
    EXPECT_TRUE(ModelSpace().empty());
    EXPECT_FALSE(HasBlock(c.file));
  }
  // A second insert under a name in use is refused: one block, one reference.
  EXPECT_EQ(TR_InsertDWT(L"Corner_Template.dxf"), 0);
  EXPECT_EQ(TR_InsertDWT(L"Corner_Template.dxf"), 3);
  EXPECT_EQ(ModelSpace().size(), 1u);
}

}  // namespace

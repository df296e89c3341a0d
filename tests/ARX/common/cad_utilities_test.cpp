// The CAD utility set of the ISYBAU and legend plug-ins on a drawing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "acad/acedads.h"
#include "acad/acedsysvar.h"
#include "acad/arx.h"
#include "acad/dbcircle.h"
#include "acad/dbdict.h"
#include "acad/dbline.h"
#include "acad/dbxrecord.h"
#include "acad/hostsession.h"
#include "block_from_drawing.h"
#include "drawing_helpers.h"
#include "entity_access.h"
#include "model_space.h"
#include "result_buffers.h"
#include "test_output.h"
#include "xdata_xrecord.h"
#include "zoom_window.h"

namespace {

// Gives each test a reset session with one new drawing as the working database, so layer counts
// and dictionary entries start from the same state whatever ran before.
class CadUtilities : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
    }
    // Runs also when an ASSERT has ended the test early, so a support path set by the block test
    // can't reach the next one.
    void TearDown() override
    {
        vantor::host::setSupportPath({});
        vantor::host::resetSession();
    }
    static AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

    // Appends a line and has it closed (the true at the end), so the caller holds only an id and
    // must open the line to use it.
    static AcDbObjectId AddLine()
    {
        AcDbObjectId id;
        AppendToModelSpace(id, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), true);
        return id;
    }
};

TEST_F(CadUtilities, LayerIsMadeOnlyWhenAskedAndWithTheHostDefaults)
{
    EXPECT_FALSE(LayerExists(L"Kanal", false));
    EXPECT_FALSE(LayerExists(nullptr, true));
    CStringArray names;
    // A leftover entry shows that GetLayerNames empties the array first: otherwise it, and not
    // layer 0, would be at index 0.
    names.Add(L"stale");
    const int before = GetLayerNames(names);
    EXPECT_EQ(before, static_cast<int>(names.GetSize()));
    EXPECT_EQ(names.GetAt(0), L"0");

    EXPECT_TRUE(LayerExists(L"Kanal", true));
    EXPECT_TRUE(LayerExists(L"Kanal", false));
    EXPECT_EQ(GetLayerNames(names), before + 1);
    EXPECT_EQ(names.GetAt(names.GetSize() - 1), L"Kanal");

    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(table->getAt(L"Kanal", layer, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 7);
    layer->close();
    table->close();
}

TEST_F(CadUtilities, AppendToModelSpaceClosesOnlyWhenAsked)
{
    AcDbObjectId id = AddLine();
    EXPECT_FALSE(id.isNull());
    // Closed: it opens for write again.
    AcDbEntity* entity = OpenEntity(id, AcDb::kForWrite);
    ASSERT_NE(entity, nullptr);
    entity->close();

    auto* open = new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2.0);
    AcDbObjectId openId;
    // The id comes back twice, as the result and through the first argument. EXPECT_EQ takes
    // openId by reference, so what it compares is the value after the call.
    EXPECT_EQ(AppendToModelSpace(openId, open, false), openId);
    EXPECT_EQ(OpenEntity(openId, AcDb::kForWrite), nullptr);  // still open for write
    open->close();

    // Starts as a valid id, so the null afterwards proves that the call without an entity
    // overwrites it.
    AcDbObjectId none = id;
    EXPECT_TRUE(AppendToModelSpace(none, nullptr, true).isNull());
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(OpenEntity(AcDbObjectId::kNull, AcDb::kForRead), nullptr);
}

TEST_F(CadUtilities, DxfNameOfAPickedEntity)
{
    const AcDbObjectId line = AddLine();
    ads_name name{};
    ASSERT_EQ(acdbGetAdsName(name, line), Acad::eOk);
    AcDbObjectId id;
    CString dxfName = L"old";
    EXPECT_EQ(GetEntityDxfName(id, dxfName, name), line);
    EXPECT_EQ(dxfName, L"LINE");

    const ads_name nothing{0, 0};
    // dxfName still holds LINE here, so a failed lookup has to clear it and not just return the
    // null id.
    EXPECT_TRUE(GetEntityDxfName(id, dxfName, nothing).isNull());
    EXPECT_TRUE(dxfName.IsEmpty());
}

TEST_F(CadUtilities, ChainsComeOutInTheOrderOfTheCalls)
{
    // Each call takes the rest of the chain as its last argument, so the innermost runs first and
    // the chain grows from its tail, yet it reads from left to right.
    resbuf* chain = NewStringRb(L"a", NewIntRb(7, NewRealRb(2.5, NewHandleRb(AcDbHandle(0x1A2F), NewStringRb(L"", nullptr)))));
    struct Cell {
        int type;
        std::wstring text;
        double number;
    };
    // These are xdata group codes: 1000 string, 1071 long, 1040 real, 1005 handle as hexadecimal
    // text. The empty string at the end is still a cell of its own.
    const Cell cells[] = {{1000, L"a", 0}, {1071, L"", 7}, {1040, L"", 2.5}, {1005, L"1A2F", 0}, {1000, L"", 0}};
    const resbuf* rb = chain;
    for (const Cell& cell : cells) {
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->restype, cell.type);
        if (cell.type == 1071)
            EXPECT_EQ(rb->resval.rlong, cell.number);
        else if (cell.type == 1040)
            EXPECT_EQ(rb->resval.rreal, cell.number);
        else
            EXPECT_EQ(std::wstring(rb->resval.rstring), cell.text);
        rb = rb->rbnext;
    }
    EXPECT_EQ(rb, nullptr);
    acutRelRb(chain);
}

TEST_F(CadUtilities, XrecordOfAnotherKindOfEntryIsNotReplaced)
{
    AcDbDictionary* root = nullptr;
    ASSERT_EQ(db()->getNamedObjectsDictionary(root, AcDb::kForWrite), Acad::eOk);
    auto* kept = new AcDbXrecord;
    AcDbObjectId keptId;
    ASSERT_EQ(root->setAt(L"BRIX_LEGEND", kept, keptId), Acad::eOk);
    kept->close();
    // Left open for write, the root dictionary could not be opened again by the call below.
    root->close();

    // SetNodXrecord files a record under a key inside a dictionary of the given name; here the
    // name belongs to an xrecord, so it must refuse. No pointer to the chain is kept, so the test
    // can't release it afterwards.
    EXPECT_FALSE(SetNodXrecord(L"BRIX_LEGEND", L"KEY", NewStringRb(L"x", nullptr), true));
    AcDbObject* entry = nullptr;
    ASSERT_EQ(acdbOpenObject(entry, keptId, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(AcDbXrecord::cast(entry) != nullptr);
    entry->close();
}

TEST_F(CadUtilities, XdataAndXrecordSurviveDxfSaveAndLoad)
{
    const AcDbObjectId line = AddLine();
    AcDbEntity* entity = OpenEntity(line, AcDb::kForWrite);
    ASSERT_NE(entity, nullptr);
    resbuf* values = NewStringRb(L"Zeile 1", NewStringRb(L"Zeile 2", nullptr));
    EXPECT_EQ(SetEntityXData(entity, L"ISY_SCHACHT", values, false), Acad::eOk);
    EXPECT_STREQ(values->resval.rstring, L"Zeile 1");  // still the caller's
    acutRelRb(values);
    entity->close();

    EXPECT_TRUE(SetNodXrecord(L"BRIX_LEGEND", L"LEGEND", NewStringRb(L"first", nullptr), true));
    // Writes the same key again: the loaded dictionary must hold one entry, with this chain and
    // nothing of the first.
    EXPECT_TRUE(SetNodXrecord(L"BRIX_LEGEND", L"LEGEND", NewStringRb(L"second", NewIntRb(2, nullptr)), true));

    const char* outside = std::getenv("VANTOR_DXF_OUT");
    const std::string file = outside != nullptr ? outside : vantor::test::outputPath("utilities.dxf");
    ASSERT_EQ(db()->dxfOut(std::wstring(file.begin(), file.end()).c_str()), Acad::eOk);

    // No default drawing and no document: dxfIn fills a database that has to start out empty.
    AcDbDatabase loaded(false, true);
    ASSERT_EQ(loaded.dxfIn(std::wstring(file.begin(), file.end()).c_str()), Acad::eOk) << loaded.lastDxfError();
    AcDbObjectId loadedLine;
    // Object ids hold for one database in one session; the handle is what the file keeps, so the
    // line is found by it.
    ASSERT_EQ(loaded.getAcDbObjectId(loadedLine, false, line.handle()), Acad::eOk);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, loadedLine, AcDb::kForRead), Acad::eOk);
    // The first cell is the application name (1001), so the two values follow from rbnext on. The
    // chain is a copy that outlives the closed object and must be released.
    resbuf* xdata = object->xData(L"ISY_SCHACHT");
    object->close();
    ASSERT_NE(xdata, nullptr);
    ASSERT_NE(xdata->rbnext, nullptr);
    ASSERT_NE(xdata->rbnext->rbnext, nullptr);
    EXPECT_STREQ(xdata->rbnext->resval.rstring, L"Zeile 1");
    EXPECT_STREQ(xdata->rbnext->rbnext->resval.rstring, L"Zeile 2");
    acutRelRb(xdata);

    AcDbDictionary* root = nullptr;
    ASSERT_EQ(loaded.getNamedObjectsDictionary(root, AcDb::kForRead), Acad::eOk);
    AcDbObject* sub = nullptr;
    ASSERT_EQ(root->getAt(L"BRIX_LEGEND", sub, AcDb::kForRead), Acad::eOk);
    root->close();
    auto* dictionary = AcDbDictionary::cast(sub);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->numEntries(), 1u);
    AcDbObject* record = nullptr;
    ASSERT_EQ(dictionary->getAt(L"LEGEND", record, AcDb::kForRead), Acad::eOk);
    dictionary->close();
    resbuf* chain = nullptr;
    // rbChain also allocates a chain for the caller, so the record can be closed before the cells
    // are read.
    ASSERT_EQ(AcDbXrecord::cast(record)->rbChain(&chain), Acad::eOk);
    record->close();
    ASSERT_NE(chain, nullptr);
    EXPECT_STREQ(chain->resval.rstring, L"second");
    ASSERT_NE(chain->rbnext, nullptr);
    EXPECT_EQ(chain->rbnext->resval.rlong, 2);
    acutRelRb(chain);
}

TEST_F(CadUtilities, ZoomWindowIsTheSameWithTheCornersEitherWay)
{
    vantor::host::clearDisplayEvents();
    EXPECT_TRUE(SetView(10.0, 20.0, 110.0, 70.0));
    EXPECT_TRUE(SetView(110.0, 70.0, 10.0, 20.0));
    // The other diagonal of the same rectangle, 100 wide and 50 high round (60, 45).
    EXPECT_TRUE(SetView(10.0, 70.0, 110.0, 20.0));
    const auto& events = vantor::host::displayEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], events[1]);
    EXPECT_EQ(events[0], events[2]);
    EXPECT_NE(events[0].find(L"center=(60.0,45.0) height=50.0 width=100.0"), std::wstring::npos) << events[0];
    resbuf centre{};
    ASSERT_EQ(acedGetVar(L"VIEWCTR", &centre), RTNORM);
    EXPECT_DOUBLE_EQ(centre.resval.rpoint[0], 60.0);
    EXPECT_DOUBLE_EQ(centre.resval.rpoint[1], 45.0);
    // A window without height or width is refused by the host.
    EXPECT_FALSE(SetView(5.0, 5.0, 5.0, 9.0));
}

TEST_F(CadUtilities, BlockComesFromTheDrawingFileOnTheSupportPath)
{
    const std::filesystem::path folder = vantor::test::outputDir() / "support";
    std::filesystem::create_directories(folder);
    {
        // A default database already has a model space to draw in. The inner scope destroys it
        // before the file is looked for.
        AcDbDatabase source;
        AcDbObjectId id;
        auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.5);
        ASSERT_EQ(AppendToModelSpace(&source, circle, id), Acad::eOk);
        circle->close();
        // Writes DXF content under a .dwg name, so the lookup below has to read DXF from it.
        ASSERT_EQ(source.dxfOut((folder / "isy_lk1.dwg").wstring().c_str()), Acad::eOk);
    }
    AcDbObjectId id;
    EXPECT_TRUE(GetBlockFromDwg(id, L"isy_lk1").isNull());  // not on the path yet

    vantor::host::setSupportPath({folder});
    const AcDbObjectId block = GetBlockFromDwg(id, L"isy_lk1");
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(id, block);
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    // The iterator belongs to the caller and is deleted while its record is still open.
    ASSERT_EQ(record->newIterator(it), Acad::eOk);
    ASSERT_FALSE(it->done());
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(it->getEntity(entity, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(AcDbCircle::cast(entity) != nullptr);
    entity->close();
    delete it;
    record->close();

    // Found in the drawing now: the file is not needed again.
    std::filesystem::remove(folder / "isy_lk1.dwg");
    EXPECT_EQ(GetBlockFromDwg(id, L"isy_lk1"), block);
    EXPECT_TRUE(GetBlockFromDwg(id, L"isy_missing").isNull());
}

}  // namespace

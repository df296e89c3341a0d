// Civil objects are found through an index of each drawing's model space,
// kept as objects are appended, erased and brought back by UNDO, and made
// anew for a drawing read from its file: the answers are the drawing's.
#include "civil_fixture.h"

#include "civil/alignment_builder.h"
#include "civil/civil_layer.h"
#include "civil/civil_drawing.h"
#include "civil/db_alignment.h"
#include "civil/object_view.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"

#include "acad/dbline.h"
#include "acad/dbproxy.h"
#include "acad/dbsortents.h"
#include "acad/edcommand.h"
#include "acad/hostsession.h"
#include "model_space.h"
#include "test_output.h"

#include <string>
#include <vector>

using namespace vantor::civil;

namespace {

// A double near 3.25e7 still resolves about 4e-9, so offsets of whole units from this origin stay
// distinct.
constexpr double kEasting = 32500000.0, kNorthing = 5600000.0;

// Asked anew at each use, because the tests close every document and open another; a pointer kept
// across that would belong to the closed drawing.
AcDbDatabase* current()
{
    return acDocManager->curDocument()->database();
}

// Asks the index for alignments and opens each id for reading. An id that cannot be opened yields
// "?" instead of being skipped, so a stale entry shows up in the compared list. The order is the
// index's own, and the tests compare it too.
std::vector<std::wstring> alignmentNames()
{
    std::vector<std::wstring> names;
    for (const AcDbObjectId& id : allAlignments(current())) {
        OpenedObject<AeccDbAlignment> a(id, AcDb::kForRead);
        names.push_back(a ? a->name() : L"?");
    }
    return names;
}

// The offset moves the axis north, so several axes can lie side by side. A failed ASSERT leaves
// only this helper, not the test that called it; the following name check then shows the missing
// axis.
void addAxis(const wchar_t* name, double offset)
{
    NewAlignment spec;
    spec.name = name;
    AcDbObjectId id;
    ASSERT_EQ(addAlignmentFromElements(current(), spec, {kEasting, kNorthing + offset}, 0.3, {lineSpec(100)}, id),
              Acad::eOk);
}

// Lines of no civil kind between the civil objects.
void addLines(int count)
{
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(current()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite), Acad::eOk);
    // Model space is already open through its own pointer, so the table can be closed before the
    // loop. The space itself stays open for writing until every line is appended.
    table->close();
    for (int i = 0; i < count; ++i) {
        auto* line = new AcDbLine(AcGePoint3d(kEasting + i, kNorthing, 0), AcGePoint3d(kEasting + i, kNorthing + 5, 0));
        AcDbObjectId id;
        ASSERT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
        line->close();
    }
    space->close();
}

// Body of the ADDB command. All seven entities are appended within one command, so a single UNDO
// takes back B together with the lines around it.
void addSecondAxis()
{
    addLines(3);
    addAxis(L"B", 50);
    addLines(3);
}

// Body of the ERASEFIRST command. It takes the front of the index's own list, so with A and B
// present it erases A; the check for an empty list must come before front().
void eraseFirstAxis()
{
    const std::vector<AcDbObjectId> axes = allAlignments(current());
    ASSERT_FALSE(axes.empty());
    OpenedObject<AeccDbAlignment> a(axes.front(), AcDb::kForWrite);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->erase(), Acad::eOk);
}

// Makes the two helpers available as commands, so that their changes go through the command
// machinery and UNDO has a whole command to take back. Changes made by calling a helper directly
// are not run that way.
class CivilObjectIndex : public CivilSession {
protected:
    void SetUp() override
    {
        // The base session must be up before commands can be registered, and the group is removed
        // again before the base takes the session down.
        CivilSession::SetUp();
        acedRegCmds->addCommand(L"CIVIL_INDEX_TEST", L"ADDB", L"ADDB", ACRX_CMD_MODAL, &addSecondAxis);
        acedRegCmds->addCommand(L"CIVIL_INDEX_TEST", L"ERASEFIRST", L"ERASEFIRST", ACRX_CMD_MODAL, &eraseFirstAxis);
    }
    void TearDown() override
    {
        acedRegCmds->removeGroup(L"CIVIL_INDEX_TEST");
        CivilSession::TearDown();
    }
    // Runs a script of one command. It returns void because ASSERT needs that, and a failure
    // prints the command's name.
    static void run(const wchar_t* command) { ASSERT_TRUE(vantor::host::runScript({command}).ok) << command; }
};

using Names = std::vector<std::wstring>;

TEST_F(CivilObjectIndex, FollowsAppendEraseUndoSaveAndReopen)
{
    addLines(5);
    addAxis(L"A", 0);
    // Both kinds are asked for before any command runs, so the later appends, erasures and undos
    // have to be reflected in lists that were already requested once.
    EXPECT_EQ(alignmentNames(), Names{L"A"});
    EXPECT_TRUE(surfacesOf(current()).empty());

    run(L"ADDB");
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));
    // A surface joins the surfaces, not the alignments.
    NewSurface surface;
    surface.name = L"Gelaende";
    AcDbObjectId surfaceId;
    // The surface has a constant height of 100; only its class matters here.
    ASSERT_EQ(addTinSurface(current(), surface,
                            surfaceFromFunction([](double, double) { return 100.0; }, kEasting, kNorthing,
                                                kEasting + 50, kNorthing + 50, 5, 5),
                            surfaceId),
              Acad::eOk);
    // Compares the whole list with the one new id, so an alignment or line taken for a surface
    // would fail as well.
    EXPECT_EQ(surfacesOf(current()), std::vector<AcDbObjectId>{surfaceId});
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));

    run(L"ERASEFIRST");
    EXPECT_EQ(alignmentNames(), Names{L"B"});
    run(L"UNDO"); // the erase
    // A must come back in front of B, its place in the drawing, and not at the end as a fresh
    // append would.
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));
    run(L"UNDO"); // the command that added B
    EXPECT_EQ(alignmentNames(), Names{L"A"});
    run(L"ADDB");
    // This B is a new object. If the undone one had stayed listed, the result would have a third
    // entry.
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));

    // Read again, in a drawing of its own; the first drawing closed.
    const auto file = vantor::test::outputDir() / "civil_object_index.dxf";
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), file));
    // The drawing is saved before it is closed. The opened file then becomes the current document,
    // which is what alignmentNames and the commands work on.
    vantor::host::closeAllDocuments();
    std::wstring error;
    ASSERT_NE(vantor::host::openDrawing(file, &error), nullptr) << std::string(error.begin(), error.end());
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));
    // Only the number is compared, since surfaceId belongs to the drawing that was closed.
    EXPECT_EQ(surfacesOf(current()).size(), 1u);
    run(L"ERASEFIRST");
    EXPECT_EQ(alignmentNames(), Names{L"B"});
    run(L"UNDO");
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));
    addAxis(L"C", 100);
    // After an erase and its undo in the reopened drawing, a direct append still lands behind the
    // restored entries.
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B", L"C"}));
}

// A drawing just read is walked once for every kind asked of it; a kind of
// several classes (surfaces and volume surfaces) lists them in the drawing's
// order, as one walk per kind did.
TEST_F(CivilObjectIndex, OneWalkOfADrawingReadListsEveryKindInItsOrder)
{
    // Builds a level surface over the same square at the given height; the height is captured by
    // value, so each surface keeps its own.
    const auto flat = [](double height) {
        return surfaceFromFunction([height](double, double) { return height; }, kEasting, kNorthing, kEasting + 50,
                                   kNorthing + 50, 5, 5);
    };
    NewSurface spec;
    spec.name = L"Gelaende";
    AcDbObjectId ground, volume, planum;
    ASSERT_EQ(addTinSurface(current(), spec, flat(100), ground), Acad::eOk);
    addLines(3);
    addAxis(L"A", 0);
    spec.name = L"Planum";
    ASSERT_EQ(addTinSurface(current(), spec, flat(99), planum), Acad::eOk);
    addLines(3);
    spec.name = L"Menge";
    // The volume surface needs the ids of both others, so it follows them. Bestand is added after
    // it, which puts a volume surface between plain ones: grouping by class would give ground,
    // planum, older, volume, not the drawing's order.
    ASSERT_EQ(addTinVolumeSurface(current(), spec, ground, planum, volume), Acad::eOk);
    addLines(2);
    spec.name = L"Bestand";
    AcDbObjectId older;
    ASSERT_EQ(addTinSurface(current(), spec, flat(98), older), Acad::eOk);
    const std::vector<AcDbObjectId> before = surfacesOf(current());
    ASSERT_EQ(before, (std::vector<AcDbObjectId>{ground, planum, volume, older}));

    const auto file = vantor::test::outputDir() / "civil_object_index_kinds.dxf";
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), file));
    vantor::host::closeAllDocuments();
    std::wstring error;
    ASSERT_NE(vantor::host::openDrawing(file, &error), nullptr) << std::string(error.begin(), error.end());
    // Read after opening and before the first question, so that walks made while loading do not
    // count.
    const std::size_t walks = detail::modelSpaceWalks();
    std::vector<std::wstring> names;
    for (const AcDbObjectId& id : surfacesOf(current())) {
        OpenedObject<AeccDbSurfaceTin> surface(id, AcDb::kForRead);
        names.push_back(surface ? surface->name() : L"?");
    }
    // Names stand in for ids, as the reopened drawing has objects of its own.
    EXPECT_EQ(names, (Names{L"Gelaende", L"Planum", L"Menge", L"Bestand"}));
    EXPECT_EQ(alignmentNames(), Names{L"A"});
    // Surfaces and alignments together may cost one walk: the first question makes it and the
    // second must be answered from the same pass.
    EXPECT_EQ(detail::modelSpaceWalks(), walks + 1);
}

// What the hatching commands do to the draw order, and changes of objects
// that are not entities of model space: none makes a list walk again.
TEST_F(CivilObjectIndex, KeepsItsListsThroughDrawOrderAndOtherObjects)
{
    addLines(5);
    addAxis(L"A", 0);
    EXPECT_EQ(alignmentNames(), Names{L"A"});
    // Taken after the first question, so the walk that made the list is already in the number.
    const std::size_t walks = detail::modelSpaceWalks();

    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(current()->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* model = nullptr;
    AcDbBlockTableRecord* paper = nullptr;
    ASSERT_EQ(blocks->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(blocks->getAt(ACDB_PAPER_SPACE, paper, AcDb::kForWrite), Acad::eOk);
    blocks->close();
    AcDbObjectIdArray first;
    first.append(model->entityIds().front());
    AcDbObjectIdArray last;
    // A was appended after the five lines, so the last id is the axis and the first a line.
    // Sending one to the bottom and the other to the top changes the draw order at both ends
    // without changing what model space holds.
    last.append(model->entityIds().back());
    AcDbSortentsTable* order = nullptr;
    // The last argument asks for the table to be created if model space has none yet.
    ASSERT_EQ(model->getSortentsTable(order, AcDb::kForWrite, true), Acad::eOk);
    model->close();
    EXPECT_EQ(order->moveToBottom(last), Acad::eOk);
    EXPECT_EQ(order->moveToTop(first), Acad::eOk);
    order->close();
    EXPECT_EQ(alignmentNames(), Names{L"A"});

    auto* sheetLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbObjectId sheetLineId;
    // An entity is appended here too, but to paper space, so it must not touch the lists of model
    // space.
    ASSERT_EQ(paper->appendAcDbEntity(sheetLineId, sheetLine), Acad::eOk);
    sheetLine->close();
    paper->close();

    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(current()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(L"INSELN");
    AcDbObjectId layerId;
    ASSERT_EQ(layers->add(layerId, layer), Acad::eOk);
    layer->close();
    layers->close();

    addLines(2);
    addAxis(L"B", 50);
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));
    // B was listed although no walk was added, so the append itself must have extended the list.
    EXPECT_EQ(detail::modelSpaceWalks(), walks);
}

// Faces of a surveyed terrain (3DFACEs, kept as filed) join no civil list,
// also read from a file; alignments kept as filed while the civil classes
// were away join the alignments' list once the classes are back.
TEST_F(CivilObjectIndex, EntitiesKeptAsFiledJoinOnlyTheListOfTheirOwnClass)
{
    addAxis(L"A", 0);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, current()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    for (int i = 0; i < 50; ++i) {
        auto* face = new AcDbProxyEntity();
        face->setOriginalDxfName(L"3DFACE");
        // Pairs of DXF group code and text: 100 marks a subclass, 8 is the layer, and 10, 20 and
        // 30 plus k hold the coordinates of corner k.
        face->rawItems = {{100, L"AcDbEntity"}, {8, L"0"}, {100, L"AcDbFace"}};
        for (int k = 0; k < 4; ++k) {
            // The comparisons add 0 or 1, so corners 0 to 3 run round a unit square: (0,0), (1,0),
            // (1,1), (0,1). Each face is shifted by i to the east.
            face->rawItems.emplace_back(10 + k, std::to_wstring(kEasting + i + (k == 1 || k == 2)));
            face->rawItems.emplace_back(20 + k, std::to_wstring(kNorthing + 100 + (k >= 2)));
            face->rawItems.emplace_back(30 + k, L"250");
        }
        AcDbObjectId id;
        ASSERT_EQ(space->appendAcDbEntity(id, face), Acad::eOk);
        face->close();
    }
    space->close();
    addAxis(L"B", 50);
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));
    // The length is checked beside the names because it shows entries that a reader of the list
    // might pass over; with the faces in it, it would be 52.
    EXPECT_EQ(detail::modelSpaceListLength(current(), AeccDbAlignment::desc()), 2u);

    const auto file = vantor::test::outputDir() / "civil_object_index_faces.dxf";
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), file));
    vantor::host::closeAllDocuments();
    std::wstring error;
    ASSERT_NE(vantor::host::openDrawing(file, &error), nullptr) << std::string(error.begin(), error.end());
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));
    EXPECT_EQ(detail::modelSpaceListLength(current(), AeccDbAlignment::desc()), 2u);
    EXPECT_EQ(detail::modelSpaceListLength(current(), AeccDbSurfaceTin::desc()), 0u);

    // Read while the civil classes are away, model space is listed (for lines)
    // with the alignments kept as filed.
    stopCivilLayer();
    vantor::host::closeAllDocuments();
    ASSERT_NE(vantor::host::openDrawing(file, &error), nullptr) << std::string(error.begin(), error.end());
    // The drawing holds faces and axes but no lines, so nothing is returned. The question matters
    // for its timing: model space gets listed before the civil classes return, and the alignments
    // have to be found afterwards all the same.
    EXPECT_TRUE(detail::modelSpaceEntities(current(), AcDbLine::desc(), [](const AcDbObject*) { return true; }).empty());
    startCivilLayer();
    EXPECT_EQ(alignmentNames(), (Names{L"A", L"B"}));
    EXPECT_EQ(detail::modelSpaceListLength(current(), AeccDbAlignment::desc()), 2u);
}

} // namespace

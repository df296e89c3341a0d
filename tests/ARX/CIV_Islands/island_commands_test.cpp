// The edit and delete commands on islands made by the writers, and the
// plug-in as the host loads, unloads and reloads it.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "KeluaXdata.h"
#include "acad/acdocman.h"
#include "acad/aced.h"
#include "acad/dbline.h"
#include "acad/hostsession.h"
#include "acad/rxobject.h"
#include "dxf_filing.h"
#include "island_builds.h"
#include "island_dialog.h"
#include "island_drawing.h"
#include "island_pick.h"
#include "island_reactors.h"
#include "island_record.h"
#include "islands_commands.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;

// Gives the scripted input line that picks an entity by its handle: a # followed by the handle
// text.
std::wstring Pick(AcDbObjectId id) { return L"#" + std::wstring(static_cast<const wchar_t*>(GetHandleString(id))); }

// The island dialog, answered OK at once.
struct OkAtOnce : IslandDialog {
    CPropertySheetIslands sheet;
    INT_PTR DoModal() override { return IDOK; }
    CPropertySheetIslands& Sheet() override { return sheet; }
};

// Runs the commands with the reactor classes registered and the pick answers scripted. Tests may
// replace entries of the global step table, and TearDown puts the table back.
class IslandCommands : public IslandDrawingTest {
protected:
    void SetUp() override
    {
        IslandDrawingTest::SetUp();
        RegisterIslandReactors();
    }
    void TearDown() override
    {
        // The replaced steps hold references to locals of the finished test, so they have to go
        // before anything else can call them. Clearing the input keeps unused picks out of the
        // next test.
        ResetIslandSteps();
        vantor::host::setInput({});
        IslandDrawingTest::TearDown();
        // The classes stay registered until the base fixture has torn down the drawing, the
        // reverse of the order in SetUp.
        UnregisterIslandReactors();
    }

    // A type-1 island on a square junction with every switch off: main
    // element, a tagged hatch stand-in, HANDLES listing both.
    AcDbObjectId NewIsland(AcDbObjectId& aux)
    {
        CPropertySheetIslands sheet;
        AddJunction(sheet.m_page1, 90);
        // With the switches off the build lists only the main element, which is why the whole
        // handles string can be read as one handle below.
        sheet.m_page1.drawCharPoints = sheet.m_page1.drawConstructElem = sheet.m_page1.drawHatch1 = 0;
        EXPECT_TRUE(OrientIsland1Axes(sheet.m_page1));
        EXPECT_EQ(BuildIsland1(sheet.m_page1, 1, AcDbHandle()), 0);
        const AcDbObjectId main = ObjectOfHandle(AcDbHandle(static_cast<const wchar_t*>(sheet.m_page1.handles)));
        // The list is joined with semicolons, so one is added before the new entity's handle and
        // any left at the end is trimmed.
        CString handles = sheet.m_page1.handles + L";";
        AddIslandEntity(aux, new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)), main.handle(), handles);
        handles.TrimRight(L";");
        KeluaXdata xdata(main, AcDb::kForWrite);
        // The build stored its list before the extra line existed. Without writing the longer list
        // back, the commands would not know the line as part of the island.
        xdata.SetValue(island_key::kHandles, handles);
        return main;
    }
};

TEST_F(IslandCommands, DeleteAsksAgainUntilAnIslandIsPicked)
{
    AcDbObjectId aux;
    const AcDbObjectId main = NewIsland(aux);
    AcDbObjectId otherAux;
    const AcDbObjectId other = NewIsland(otherAux);
    const AcDbObjectId plain = Add(new AcDbLine(AcGePoint3d(), AcGePoint3d(3, 0, 0)));
    // The plain line is refused and uses up the first answer; the second picks an auxiliary, which
    // leads to the whole island. No pending input means that both answers were read.
    vantor::host::setInput({Pick(plain), Pick(aux)});
    DeleteIsland();
    EXPECT_EQ(vantor::host::pendingInput(), 0u);
    EXPECT_TRUE(main.isErased());
    EXPECT_TRUE(aux.isErased());
    EXPECT_FALSE(plain.isErased());
    EXPECT_FALSE(other.isErased());
    EXPECT_FALSE(otherAux.isErased());
}

TEST_F(IslandCommands, DeleteOfAnIslandWhoseMainElementIsGoneAsksAgain)
{
    AcDbObjectId aux;
    const AcDbObjectId main = NewIsland(aux);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, main, AcDb::kForWrite), Acad::eOk);
    // The main element is erased directly, not through the command, so the auxiliary is left
    // pointing to a handle whose entity is gone.
    e->erase();
    e->close();
    vantor::host::setInput({Pick(aux)});  // then no line left: cancel
    DeleteIsland();
    EXPECT_FALSE(aux.isErased());
}

TEST_F(IslandCommands, EditRebuildsAndErasesTheOldAuxiliariesOnly)
{
    struct Case {
        const char* what;
        int buildResult;
        bool auxErased;
    };
    // The old auxiliaries may go only after a build that returned 0. After a failure such as 4
    // they must stay, or the user would lose the old island without getting a new one.
    const Case cases[] = {{"built", 0, true}, {"build failed", 4, false}};
    for (const Case& c : cases) {
        AcDbObjectId aux;
        const AcDbObjectId main = NewIsland(aux);
        std::vector<AcDbHandle> built;
        IslandStepTable().makeDialog = [](int, CWnd*) { return std::make_unique<OkAtOnce>(); };
        // This stands in for the real build and records the main handle it was given. It holds
        // built and c by reference, so each pass installs a new one before EditIsland runs.
        IslandStepTable().build = [&](CPropertySheetIslands& sheet, int type, int create, const AcDbHandle& m) {
            built.push_back(m);
            EXPECT_EQ(type, 0);
            EXPECT_EQ(create, 0);
            EXPECT_FALSE(sheet.m_page1.handleA.isNull()) << "the record is in the pages";
            return c.buildResult;
        };
        // An auxiliary is picked, not the main element, so the command has to find the main
        // element through the tag.
        vantor::host::setInput({Pick(aux)});
        EditIsland();
        ASSERT_EQ(built.size(), 1u) << c.what;
        EXPECT_EQ(built[0], main.handle()) << c.what;
        EXPECT_EQ(aux.isErased(), c.auxErased) << c.what;
        EXPECT_FALSE(main.isErased()) << c.what;
    }
}

TEST_F(IslandCommands, EditOfBadStoredDataChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(AcDbObjectId main)> spoil;
    };
    // Each entry damages a complete island in one way after it was built. Stored types run from 0
    // to 3, so 4 is the first value above the range.
    const Case cases[] = {
        {"type outside 0 to 3",
         [](AcDbObjectId main) {
             KeluaXdata xdata(main, AcDb::kForWrite);
             xdata.SetValue(island_key::kType, 4);
         }},
        {"type removed",
         [](AcDbObjectId main) {
             KeluaXdata xdata(main, AcDb::kForWrite);
             xdata.RemoveKey(island_key::kType);
         }},
        {"dangling main element",
         [](AcDbObjectId main) {
             AcDbEntity* e = nullptr;
             acdbOpenAcDbEntity(e, main, AcDb::kForWrite);
             e->erase();
             e->close();
         }},
    };
    for (const Case& c : cases) {
        AcDbObjectId aux;
        const AcDbObjectId main = NewIsland(aux);
        c.spoil(main);
        bool built = false;
        // OK at once, so that only the refusal keeps the build away.
        IslandStepTable().makeDialog = [](int, CWnd*) { return std::make_unique<OkAtOnce>(); };
        IslandStepTable().build = [&](CPropertySheetIslands&, int, int, const AcDbHandle&) {
            built = true;
            return 0;
        };
        vantor::host::setInput({Pick(aux)});
        // When the refusal makes the command ask again, no input is left and it ends. The old
        // auxiliary must survive, since nothing was built to replace it.
        EditIsland();
        EXPECT_FALSE(built) << c.what;
        EXPECT_FALSE(aux.isErased()) << c.what;
    }
}

TEST_F(IslandCommands, RebuildOnlyEditsTheMainElementInPlace)
{
    AcDbObjectId aux;
    const AcDbObjectId main = NewIsland(aux);
    AcDbHandle handleA;
    {
        KeluaXdata xdata(main, AcDb::kForRead);
        ASSERT_TRUE(xdata.GetValue(island_key::kHandleA, &handleA, 0));
    }
    const AcDbObjectId axis = ObjectOfHandle(handleA);
    ASSERT_FALSE(axis.isNull());
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, axis, AcDb::kForWrite), Acad::eOk);
    // A colour change leaves the axis geometry alone but still sets off the rebuild. The steps are
    // the real ones here, so the island is built again from its stored record.
    e->setColorIndex(3);
    e->close();
    EXPECT_FALSE(main.isErased()) << "a polyline stays a polyline";
    EXPECT_TRUE(aux.isErased()) << "the rebuild replaced the old auxiliaries";
    KeluaXdata xdata(main, AcDb::kForRead);
    CString handles;
    ASSERT_TRUE(xdata.GetValue(island_key::kHandles, &handles, 0));
    // The switches are off in the record too, so the new list holds the main element alone and the
    // extra line is no longer in it.
    EXPECT_EQ(handles, GetHandleString(main));
}

// Loads the built plug-in from the module directory. TearDown unloads the modules while the
// drawing still exists, then removes the command group, because the row a test adds itself is not
// taken away by the unload.
class IslandsFrame : public IslandDrawingTest {
protected:
    void SetUp() override
    {
        IslandDrawingTest::SetUp();
        vantor::host::setModulePath({VANTOR_MODULE_DIR});
    }
    void TearDown() override
    {
        vantor::host::unloadAllModules();
        acedRegCmds->removeGroup(L"c3d_");
        IslandDrawingTest::TearDown();
    }
};

// Empty because only its row in the command table matters.
void ReportsCommand() {}

TEST_F(IslandsFrame, LoadUnloadReloadKeepsOtherRowsAndNotifiersWork)
{
    const wchar_t* const kCommands[] = {L"c3d_Islands", L"c3d_Islands_Edit", L"c3d_Islands_Delete"};
    const wchar_t* const kClasses[] = {L"KELUA_REACTOR_CLASS_NAME_ISLANDS1", L"KELUA_REACTOR_CLASS_NAME_ISLANDS2",
                                       L"KELUA_REACTOR_CLASS_NAME_ISLANDS3"};
    // This row shares the group c3d_ with the plug-in's commands, so an unload that dropped the
    // whole group would be caught.
    acedRegCmds->addCommand(L"c3d_", L"Reports", L"c3d_Reports", ACRX_CMD_TRANSPARENT, ReportsCommand);

    // A drawing with an island watching its axis, made with this binary's
    // own copy of the classes, which then leave the class dictionary.
    RegisterIslandReactors();
    CPropertySheetIslands sheet;
    AddJunction(sheet.m_page1, 90);
    const AcDbObjectId axis = ObjectOfHandle(sheet.m_page1.handleA);
    ASSERT_TRUE(OrientIsland1Axes(sheet.m_page1));
    ASSERT_EQ(BuildIsland1(sheet.m_page1, 1, AcDbHandle()), 0);
    const CString& handles = sheet.m_page1.handles;
    // The switches keep their defaults here, so the list can hold several handles; the main
    // element's comes first.
    const AcDbHandle main(static_cast<const wchar_t*>(handles.Left(handles.Find(L';'))));
    const std::string path = vantor::test::outputPath("island_frame.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    // The names must be free before the module loads, so that the classes found later are the
    // module's own.
    UnregisterIslandReactors();

    // The second pass shows that an unload leaves nothing behind that blocks a new load. Each pass
    // opens the saved file again and so starts from the whole outline.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(acrxLoadModule(L"CIV_Islands", true)) << "pass " << pass;
        for (const wchar_t* name : kCommands) {
            AcEdCommand* command = acedRegCmds->lookupCmd(name);
            ASSERT_NE(command, nullptr) << name;
            EXPECT_STREQ(command->groupName(), L"c3d_");
            EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT);
        }
        for (const wchar_t* name : kClasses)
            EXPECT_NE(acrxClassDictionary->at(name), nullptr) << name;
        EXPECT_STREQ(acrxFindClassByDxfName(L"C3D_TriangularIsland_NOTIFIER")->appName(), L"RotateMoveEraseReactor");

        // Loaded: a change of the axis rebuilds the island; its outline
        // comes back whole.
        ASSERT_NE(vantor::host::openDrawing(path), nullptr);
        // Object ids belong to the drawing they came from, while handles are kept in the file.
        // Both the island and the axis are therefore looked up again by handle.
        const AcDbObjectId island = ObjectOfHandle(main);
        {
            AcDbPolyline* p = nullptr;
            ASSERT_EQ(acdbOpenObject(p, island, AcDb::kForWrite), Acad::eOk);
            // The outline has 7 vertices. Taking one away leaves 6, so finding 7 after the axis
            // change proves that the rebuild ran.
            p->removeVertexAt(0);
            p->close();
        }
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(e, ObjectOfHandle(axis.handle()), AcDb::kForWrite), Acad::eOk);
        e->setColorIndex(static_cast<Adesk::UInt16>(3 + pass));
        e->close();
        AcDbPolyline* p = nullptr;
        ASSERT_EQ(acdbOpenObject(p, island, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(p->numVerts(), 7u) << "pass " << pass;
        p->close();

        ASSERT_TRUE(acrxUnloadModule(L"CIV_Islands"));
        for (const wchar_t* name : kCommands)
            EXPECT_EQ(acedRegCmds->lookupCmd(name), nullptr) << name;
        EXPECT_NE(acedRegCmds->lookupCmd(L"c3d_Reports"), nullptr) << "another plug-in's row stays";
        for (const wchar_t* name : kClasses)
            EXPECT_EQ(acrxClassDictionary->at(name), nullptr) << name;

        // Unloaded: a change of the axis does nothing to the island.
        ASSERT_EQ(acdbOpenObject(p, island, AcDb::kForWrite), Acad::eOk);
        // The same damage as before, but now the count has to stay at 6 after the axis changes, as
        // no notifier code is loaded.
        p->removeVertexAt(0);
        p->close();
        ASSERT_EQ(acdbOpenAcDbEntity(e, ObjectOfHandle(axis.handle()), AcDb::kForWrite), Acad::eOk);
        e->setColorIndex(7);
        e->close();
        ASSERT_EQ(acdbOpenObject(p, island, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(p->numVerts(), 6u);
        p->close();
    }
}

}  // namespace

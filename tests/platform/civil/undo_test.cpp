// Changes made to civil objects inside a command are undone with it: the
// objects are restored from what they filed before the change.
#include "civil_fixture.h"

#include "civil/alignment_builder.h"
#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include "acad/edcommand.h"

using namespace vantor::civil;

namespace {

// Shared through a global because the command function takes no arguments; the test sets it before
// the script runs.
AcDbObjectId g_alignment;

// Changes the alignment through automation, as plug-in commands do.
void changeThroughAutomation()
{
    // Makes three kinds of change in one command: a number, a text and the removal of an element.
    // An ASSERT that fails here leaves this function only, so the test checks the changed state
    // itself before it undoes anything.
    CComPtr<IDispatch> object;
    ASSERT_EQ(objectIdToObject(g_alignment, &object), S_OK);
    CComPtr<IAeccAlignment> axis;
    ASSERT_EQ(object->QueryInterface(IID_IAeccAlignment, reinterpret_cast<void**>(&axis)), S_OK);
    ASSERT_EQ(axis->put_StartingStation(700.0), S_OK);
    ASSERT_EQ(axis->put_Name(CComBSTR(L"Umbenannt")), S_OK);
    CComPtr<IAeccAlignmentEntities> entities;
    ASSERT_EQ(axis->get_Entities(&entities), S_OK);
    ASSERT_EQ(entities->Remove(CComVariant(0)), S_OK);
}

using CivilUndo = CivilSession;

TEST_F(CivilUndo, UndoRestoresAnAlignmentChangedThroughAutomation)
{
    NewAlignment spec;
    spec.name = L"Achse";
    spec.startingStation = 100.0;
    // The ending station follows from the elements: 100 + 50 + 30 + 20 = 200, the arc having
    // radius 80 and length 30.
    ASSERT_EQ(addAlignmentFromElements(db(), spec, {0, 0}, 0, {lineSpec(50), arcSpec(80, 30), lineSpec(20)}, g_alignment),
              Acad::eOk);
    acedRegCmds->addCommand(L"CIVIL_UNDO_TEST", L"CHANGEAXIS", L"CHANGEAXIS", ACRX_CMD_MODAL, &changeThroughAutomation);
    const auto result = vantor::host::runScript({L"CHANGEAXIS"});
    ASSERT_TRUE(result.ok);
    {
        // Proves that the command took effect, as the checks after UNDO would also pass if nothing
        // had changed. The block closes the object again before UNDO restores it.
        OpenedObject<AeccDbAlignment> changed(g_alignment, AcDb::kForRead);
        EXPECT_EQ(changed->name(), L"Umbenannt");
        EXPECT_EQ(changed->entities().count(), 2);
    }
    // One UNDO takes back the whole command, all three changes together.
    ASSERT_TRUE(vantor::host::runScript({L"UNDO"}).ok);
    acedRegCmds->removeGroup(L"CIVIL_UNDO_TEST");
    OpenedObject<AeccDbAlignment> restored(g_alignment, AcDb::kForRead);
    EXPECT_EQ(restored->name(), L"Achse");
    EXPECT_EQ(restored->startingStation(), 100.0);
    EXPECT_EQ(restored->entities().count(), 3);
    // Holds only if both the starting station and the removed first element are back.
    EXPECT_NEAR(restored->endingStation(), 200.0, 1e-9);
}

} // namespace

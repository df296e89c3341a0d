// Points and point groups made or changed inside a command are undone with
// it: the collection, the next number and the groups are as before.
#include "../civil/civil_fixture.h"

#include "civil/aecc_points.h"
#include "civil/object_view.h"
#include "civil/points_drawing.h"
#include "civil/variant_arrays.h"

#include "acad/edcommand.h"

using namespace vantor::civil;

namespace {

CComPtr<IAeccPoints> pointsOfDocument()
{
    CComPtr<IDispatch> land;
    CComPtr<IAeccDocument> document;
    CComPtr<IAeccPoints> points;
    CLSID clsid;
    CLSIDFromProgID(L"AutoCAD.Application.18", &clsid);
    CComPtr<IUnknown> running;
    GetActiveObject(clsid, nullptr, &running);
    CComPtr<IAcadApplication> acad;
    running->QueryInterface(&acad);
    acad->GetInterfaceObject(CComBSTR(L"AeccXUiLand.AeccApplication.8.0"), &land);
    CComPtr<IAeccApplication> application;
    land->QueryInterface(IID_IAeccApplication, reinterpret_cast<void**>(&application));
    application->get_ActiveDocument(&document);
    document->get_Points(&points);
    return points;
}

long addPointThroughAutomation(IAeccPoints* points, double x)
{
    VARIANT at;
    VariantInit(&at);
    doubleArrayOut({x, 0, 0}, &at);
    CComPtr<IAeccPoint> point;
    EXPECT_EQ(points->Add(at, &point), S_OK);
    VariantClear(&at);
    long number = 0;
    point->get_Number(&number);
    return number;
}

// What a plug-in command does: adds points, removes one, makes a group.
void pointsCommand()
{
    CComPtr<IAeccPoints> points = pointsOfDocument();
    addPointThroughAutomation(points, 10);
    addPointThroughAutomation(points, 20);
    ASSERT_EQ(points->Remove(1), S_OK);
    AcDbObjectId group;
    ASSERT_EQ(addPointGroup(acdbHostApplicationServices()->workingDatabase(), L"Neu", group), Acad::eOk);
}

using PointsUndo = CivilSession;

TEST_F(PointsUndo, UndoTakesBackPointsNumbersAndGroups)
{
    CComPtr<IAeccPoints> points = pointsOfDocument();
    ASSERT_EQ(addPointThroughAutomation(points, 0), 1);
    long count = 0;
    points->get_Count(&count); // read before the command, so the collection has something to forget
    ASSERT_EQ(count, 1);

    acedRegCmds->addCommand(L"POINTS_UNDO_TEST", L"MAKEPOINTS", L"MAKEPOINTS", ACRX_CMD_MODAL, &pointsCommand);
    ASSERT_TRUE(vantor::host::runScript({L"MAKEPOINTS"}).ok);
    points->get_Count(&count);
    EXPECT_EQ(count, 2); // 2 and 3
    EXPECT_EQ(pointGroupsOf(db()).size(), 1u);

    ASSERT_TRUE(vantor::host::runScript({L"UNDO"}).ok);
    acedRegCmds->removeGroup(L"POINTS_UNDO_TEST");
    points->get_Count(&count);
    EXPECT_EQ(count, 1);
    CComPtr<IAeccPoint> first;
    ASSERT_EQ(points->Find(1, &first), S_OK);
    EXPECT_TRUE(findPoint(db(), 2).isNull());
    EXPECT_TRUE(pointGroupsOf(db()).empty());
    // The counter is back too: the next point is number 2 again.
    EXPECT_EQ(addPointThroughAutomation(points, 30), 2);
}

} // namespace

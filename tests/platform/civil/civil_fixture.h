// A fresh session with the civil layer running, the connection as callers
// open it, and a check that automation references balance per test.
#pragma once

#include "civil_session.h"

#include "civil/aecc_interfaces.h"

#include "acad/acdocman.h"
#include "acad/arx.h"
#include "win/atlcom.h"
#include "win/combase.h"

#include <gtest/gtest.h>

class CivilSession : public vantor::test::CivilSessionTest {
public:
    AcDbDatabase* db() const { return acDocManager->curDocument()->database(); }

protected:

    // Running application by ProgID, the land application through it, its
    // document and database.
    void connect(CComPtr<IAcadApplication>& acad, CComPtr<IAeccDocument>& document,
                 CComPtr<IAeccDatabase>& database)
    {
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID(L"AutoCAD.Application.18", &clsid), S_OK);
        CComPtr<IUnknown> running;
        ASSERT_EQ(GetActiveObject(clsid, nullptr, &running), S_OK);
        ASSERT_EQ(running->QueryInterface(&acad), S_OK);
        ASSERT_EQ(acad->put_Visible(VARIANT_TRUE), S_OK);
        CComPtr<IDispatch> land;
        ASSERT_EQ(acad->GetInterfaceObject(CComBSTR(L"AeccXUiLand.AeccApplication.8.0"), &land), S_OK);
        CComPtr<IAeccApplication> application;
        ASSERT_EQ(land->QueryInterface(vantor::civil::IID_IAeccApplication, reinterpret_cast<void**>(&application)), S_OK);
        ASSERT_EQ(application->get_ActiveDocument(&document), S_OK);
        ASSERT_EQ(document->get_Database(&database), S_OK);
    }

    // Appends the entity to model space of the current drawing and closes it.
    void addToModelSpace(AcDbEntity* entity, AcDbObjectId& id)
    {
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite), Acad::eOk);
        table->close();
        ASSERT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        space->close();
    }

    CComPtr<IAeccDocument> document()
    {
        CComPtr<IAcadApplication> acad;
        CComPtr<IAeccDocument> doc;
        CComPtr<IAeccDatabase> database;
        connect(acad, doc, database);
        return doc;
    }
};

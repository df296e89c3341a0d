/*
 * Drives sites, alignments and corridors through their COM interfaces, as an outside client would.
 * Each test runs on the CivilSession fixture, whose connect() fills the application, document and
 * database pointers from which the collections are reached. Where a test needs the model itself,
 * it turns the automation object's ObjectID into an AcDbObjectId and opens the alignment directly.
 * Tests that stop the civil layer start it again before they end.
 */
#include "civil_fixture.h"

#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include "acad/acdocman.h"

#include "acad/acedads.h"
#include "acad/hostsession.h"
#include "acad/resbuf.h"
#include "win/atlcom.h"
#include "win/combase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vantor::civil;

namespace {

std::vector<std::wstring> loadedApplications()
{
    std::vector<std::wstring> names;
    // acedArxLoaded hands over a linked list that the caller must free. The names are copied into
    // wstrings first, so they outlive acutRelRb.
    resbuf* list = acedArxLoaded();
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == RTSTR)
            names.emplace_back(rb->resval.rstring);
    acutRelRb(list);
    return names;
}

using Automation = CivilSession;

TEST_F(Automation, ConnectsAndBuildsSitesAndAlignments)
{
    {
        CComPtr<IAcadApplication> acad;
        CComPtr<IAeccDocument> document;
        CComPtr<IAeccDatabase> database;
        connect(acad, document, database);
        VARIANT_BOOL visible = VARIANT_FALSE;
        ASSERT_EQ(acad->get_Visible(&visible), S_OK);
        EXPECT_EQ(visible, VARIANT_TRUE);

        CComPtr<IAeccSites> sites;
        ASSERT_EQ(database->get_Sites(&sites), S_OK);
        CComPtr<IAeccSite> site;
        ASSERT_EQ(sites->Add(CComBSTR(L"Nord"), &site), S_OK);
        CComPtr<IAeccAlignments> inSite;
        ASSERT_EQ(site->get_Alignments(&inSite), S_OK);
        CComPtr<IAeccAlignment> axis;
        // A default CComVariant is VT_EMPTY, and Add must accept it for its last two arguments.
        CComVariant none;
        ASSERT_EQ(inSite->Add(CComBSTR(L"Achse 1"), CComBSTR(L"C-Achse"), none, none, &axis), S_OK);

        // Names are unique in the whole drawing, with or without a site.
        CComPtr<IAeccAlignments> siteless;
        ASSERT_EQ(document->get_AlignmentsSiteless(&siteless), S_OK);
        CComPtr<IAeccAlignment> twin;
        EXPECT_TRUE(FAILED(siteless->Add(CComBSTR(L"Achse 1"), CComBSTR(L"0"), none, none, &twin)));
        // A refused Add must leave the out pointer null, or the CComPtr would later release an
        // object it never received.
        EXPECT_TRUE(!twin);
        CComPtr<IAeccSite> sameName;
        EXPECT_TRUE(FAILED(sites->Add(CComBSTR(L"Nord"), &sameName)));

        // The database answers what was built, by index and by name.
        long count = 0;
        ASSERT_EQ(sites->get_Count(&count), S_OK);
        EXPECT_EQ(count, 1);
        CComPtr<IAeccSite> byName;
        ASSERT_EQ(sites->Item(CComVariant(L"Nord"), &byName), S_OK);
        CComPtr<IAeccAlignments> again;
        ASSERT_EQ(byName->get_Alignments(&again), S_OK);
        CComPtr<IAeccAlignment> first;
        // Indexes start at 0, so with one alignment in the site index 0 finds it and index 1,
        // tried below, must fail.
        ASSERT_EQ(again->Item(CComVariant(0), &first), S_OK);
        CComBSTR name;
        ASSERT_EQ(first->get_Name(&name), S_OK);
        EXPECT_STREQ(name, L"Achse 1");
        CComPtr<IAeccAlignment> beyond;
        EXPECT_TRUE(FAILED(again->Item(CComVariant(1), &beyond)));
    }
}

// Callers hand names over by reference too, and a collection still lists an
// alignment that someone has open for write (a reactor reading the site tree
// while the alignment is being changed).
TEST_F(Automation, CollectionsFindNamesByReferenceAndItemsOpenForWrite)
{
    CComPtr<IAcadApplication> acad;
    CComPtr<IAeccDocument> document;
    CComPtr<IAeccDatabase> database;
    connect(acad, document, database);
    CComPtr<IAeccSites> sites;
    ASSERT_EQ(database->get_Sites(&sites), S_OK);
    CComPtr<IAeccSite> site;
    ASSERT_EQ(sites->Add(CComBSTR(L"Nord"), &site), S_OK);
    CComPtr<IAeccAlignments> alignments;
    ASSERT_EQ(site->get_Alignments(&alignments), S_OK);
    CComPtr<IAeccAlignment> axis;
    CComVariant none;
    ASSERT_EQ(alignments->Add(CComBSTR(L"Achse 1"), CComBSTR(L"0"), none, none, &axis), S_OK);

    CComVariant name(L"Nord");
    // A plain VARIANT is used because it only points at name, which keeps ownership of the string
    // and frees it. It needs no VariantClear, but name must live until Item returns.
    VARIANT byReference;
    VariantInit(&byReference);
    byReference.vt = VT_BYREF | VT_VARIANT;
    byReference.pvarVal = &name;
    CComPtr<IAeccSite> found;
    ASSERT_EQ(sites->Item(byReference, &found), S_OK);
    CComBSTR foundName;
    ASSERT_EQ(found->get_Name(&foundName), S_OK);
    EXPECT_STREQ(foundName, L"Nord");

    LONG_PTR id = 0;
    ASSERT_EQ(axis->get_ObjectID(&id), S_OK);
    // The object stays open for write until the test ends, so the count below is taken while the
    // write is still under way. Being declared last, it is closed before the interface pointers
    // above are released.
    OpenedObject<AeccDbAlignment> open(AcDbObjectId().setFromOldId(id), AcDb::kForWrite);
    ASSERT_TRUE(open);
    long count = 0;
    ASSERT_EQ(alignments->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
}

TEST_F(Automation, WrongInterfaceIdIsRefused)
{
    CComPtr<IAcadApplication> acad;
    CComPtr<IAeccDocument> document;
    CComPtr<IAeccDatabase> database;
    connect(acad, document, database);
    CComPtr<IAeccSites> sites;
    ASSERT_EQ(database->get_Sites(&sites), S_OK);
    IUnknown* objects[] = {acad, document, database, sites};
    for (IUnknown* object : objects) {
        // A non-null start value shows that a refused QueryInterface really clears the out
        // pointer, as COM requires, instead of leaving it untouched.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(object->QueryInterface(IID_IAeccAlignment, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        // The same objects must still give IDispatch, so the refusal above is about the interface
        // asked for. The raw pointer holds a reference of its own, which is released by hand.
        IDispatch* dispatch = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
        dispatch->Release();
    }
}

TEST_F(Automation, LandModuleListedOnlyWhileTheLayerRuns)
{
    auto listed = [] {
        const auto names = loadedApplications();
        return std::find(names.begin(), names.end(), std::wstring(L"AeccUiLand.arx")) != names.end();
    };
    EXPECT_TRUE(listed());
    stopCivilLayer();
    EXPECT_FALSE(listed());
    CLSID clsid;
    // With the layer stopped the ProgID must not resolve either, so a client looking for the
    // application by name finds none.
    EXPECT_TRUE(FAILED(CLSIDFromProgID(L"AutoCAD.Application.18", &clsid)));
    startCivilLayer();
    EXPECT_TRUE(listed());
}

// The inner block drops the application, document and database pointers, and then the layer is
// stopped. Only the alignment's own reference remains, and it must still read and write its data.
TEST_F(Automation, AlignmentOutlivesTheConnection)
{
    CComPtr<IAeccAlignment> kept;
    {
        CComPtr<IAcadApplication> acad;
        CComPtr<IAeccDocument> document;
        CComPtr<IAeccDatabase> database;
        connect(acad, document, database);
        CComPtr<IAeccAlignments> siteless;
        ASSERT_EQ(document->get_AlignmentsSiteless(&siteless), S_OK);
        CComVariant none;
        ASSERT_EQ(siteless->Add(CComBSTR(L"A"), CComBSTR(L"0"), none, none, &kept), S_OK);
    }
    stopCivilLayer();
    ASSERT_EQ(kept->put_StartingStation(250.0), S_OK);
    double station = 0;
    ASSERT_EQ(kept->get_StartingStation(&station), S_OK);
    EXPECT_EQ(station, 250.0);
    double e, n, b;
    // 250 is the starting station itself, yet it is refused, since an alignment without elements
    // has no point at any station.
    EXPECT_TRUE(FAILED(kept->PointLocation(250.0, 0.0, 0.0, &e, &n, &b))); // no elements yet
    // Released by hand so that this reference is gone before the layer starts again, not at the
    // end of the test.
    kept.Release();
    startCivilLayer();
}

// Entities built on the drawing's model answer through the automation
// object: bearing clockwise from north, offsets to the right.
TEST_F(Automation, PointLocationAndStationOffsetThroughTheAlignment)
{
    CComPtr<IAcadApplication> acad;
    CComPtr<IAeccDocument> document;
    CComPtr<IAeccDatabase> database;
    connect(acad, document, database);
    CComPtr<IAeccAlignments> siteless;
    ASSERT_EQ(document->get_AlignmentsSiteless(&siteless), S_OK);
    CComPtr<IAeccAlignment> axis;
    CComVariant none;
    ASSERT_EQ(siteless->Add(CComBSTR(L"Achse"), CComBSTR(L"0"), none, none, &axis), S_OK);
    ASSERT_EQ(axis->put_StartingStation(1000.0), S_OK);

    LONG_PTR id = 0;
    ASSERT_EQ(axis->get_ObjectID(&id), S_OK);
    {
        // The block closes the alignment before the automation calls below read it. The lambda
        // returns the arc's id, so a 0 from either adder ends the test here.
        OpenedObject<AeccDbAlignment> alignment(AcDbObjectId().setFromOldId(id), AcDb::kForWrite);
        ASSERT_TRUE(alignment);
        ASSERT_NE(alignment->editEntities([](AlignmentEntities& entities) {
            const int north = entities.addFixedLine({500, 0}, {500, 100});
            return entities.addFloatingArc(north, 200, 50, true);
        }), 0);
    }

    double end = 0;
    ASSERT_EQ(axis->get_EndingStation(&end), S_OK);
    // 100 of line and 50 of arc from station 1000 end at 1150.
    EXPECT_NEAR(end, 1150.0, 1e-9);
    double e = 0, n = 0, b = 0;
    // Station 1040 is 40 up a line running due north from (500, 0), where right means east. An
    // offset of 3 therefore gives (503, 40) with bearing 0.
    ASSERT_EQ(axis->PointLocation(1040.0, 3.0, 0.0, &e, &n, &b), S_OK);
    EXPECT_NEAR(e, 503.0, 1e-9);
    EXPECT_NEAR(n, 40.0, 1e-9);
    EXPECT_NEAR(b, 0.0, 1e-12);
    double station = 0, offset = 0;
    // Station 1125 is 25 into the arc, which turns right with radius 200, so the bearing has grown
    // from 0 to 25 / 200 = 0.125. The offset of -4 lies to the left, and StationOffset must return
    // both numbers from the point alone.
    ASSERT_EQ(axis->PointLocation(1125.0, -4.0, 0.0, &e, &n, &b), S_OK);
    EXPECT_NEAR(b, 25.0 / 200, 1e-12);
    ASSERT_EQ(axis->StationOffset(e, n, &station, &offset), S_OK);
    EXPECT_NEAR(station, 1125.0, 1e-6);
    EXPECT_NEAR(offset, -4.0, 1e-6);
    EXPECT_TRUE(FAILED(axis->PointLocation(1150.1, 0.0, 0.0, &e, &n, &b)));
}

} // namespace

namespace {

// The roadway application is reached like the land application; its
// document has no corridors yet.
TEST_F(Automation, RoadwayApplicationGivesTheActiveDocument)
{
    CComPtr<IAcadApplication> acad;
    CComPtr<IAeccDocument> landDocument;
    CComPtr<IAeccDatabase> database;
    connect(acad, landDocument, database);
    CComPtr<IDispatch> roadway;
    ASSERT_EQ(acad->GetInterfaceObject(CComBSTR(L"AeccXUiRoadway.AeccRoadwayApplication.8.0"), &roadway), S_OK);
    CComPtr<IAeccRoadwayApplication> application;
    ASSERT_EQ(roadway->QueryInterface(IID_IAeccRoadwayApplication, reinterpret_cast<void**>(&application)), S_OK);
    CComPtr<IAeccDocument> document;
    ASSERT_EQ(application->get_ActiveDocument(&document), S_OK);
    CComPtr<IAeccDocument> asDocument;
    ASSERT_EQ(document->QueryInterface(IID_IAeccDocument, reinterpret_cast<void**>(&asDocument)), S_OK);
    CComPtr<IAeccRoadwayDocument> roadwayDocument;
    // The document arrives as IAeccDocument, and the corridors are reached only after asking the
    // same object for its roadway interface.
    ASSERT_EQ(document->QueryInterface(&roadwayDocument), S_OK);
    CComPtr<IAeccCorridors> corridors;
    ASSERT_EQ(roadwayDocument->get_Corridors(&corridors), S_OK);
    long count = -1;
    ASSERT_EQ(corridors->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    CComPtr<IAeccCorridor> none;
    // In an empty collection even index 0 is out of range, and the exact error code is checked,
    // not just a failure.
    EXPECT_EQ(corridors->Item(CComVariant(0), &none), E_INVALIDARG);

    stopCivilLayer();
    CComPtr<IDispatch> refused;
    // The application pointer from before the stop is still held, but it must not hand out a
    // roadway application while the layer is down.
    EXPECT_TRUE(FAILED(acad->GetInterfaceObject(CComBSTR(L"AeccXUiRoadway.AeccRoadwayApplication.8.0"), &refused)));
    startCivilLayer();
}

} // namespace

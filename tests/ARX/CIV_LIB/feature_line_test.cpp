/*
 * Exercises making feature lines and reading them back, against a connected civil drawing. The
 * fixture prepares the site North and three points whose z holds a bulge, so each test starts from
 * one site. A line goes in through the library and is then checked through the library's reader,
 * the object database or the host's collections. Creation answers 1 for a new line, -1 for a name
 * already taken and 0 when an input or the working database is missing.
 */
#include "civil_fixture.h"
#include "drawing_builder.h"
#include "layer_check.h"

#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "civil/feature_line_entity.h"

#include <string>

namespace {

// Lightweight polylines left in model space.
int polylinesInModelSpace()
{
    AcDbBlockTable* table = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
    // The table is closed as soon as the block record is open; each opened object needs its own
    // close.
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    // By default the iterator skips erased entities, so a temporary polyline that was erased is
    // not counted.
    space->newIterator(it);
    int n = 0;
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        if (it->getEntity(e) == Acad::eOk) {
            n += AcDbPolyline::cast(e) ? 1 : 0;
            e->close();
        }
    }
    delete it;
    space->close();
    return n;
}

class FeatureLines : public ConnectedCivilSession {
protected:
    void SetUp() override
    {
        ConnectedCivilSession::SetUp();
        addSite(L"North");
        // A straight piece and a half circle of radius 10 to the left.
        points.append(AcGePoint3d(-20, 0, 0));
        // The bulge belongs to the segment that starts here and is the tangent of a quarter of the
        // arc's angle: tan(180/4 degrees) = 1, positive to the left. The chord to (0, 20) is the
        // diameter, hence radius 10.
        points.append(AcGePoint3d(0, 0, 1));
        points.append(AcGePoint3d(0, 20, 0));
    }
    AcGePoint3dArray points;
};

TEST_F(FeatureLines, CreatedFromBulgePointsAndReadBack)
{
    AcDbObjectId id;
    ASSERT_EQ(kelua_c3d_createFeatureLine(L"North", L"Edge", &points, nullptr, nullptr, &id), 1);
    EXPECT_EQ(polylinesInModelSpace(), 0) << "the temporary polyline stays";
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(AeccDbFeatureLine::cast(entity));
    entity->close();

    AcGePoint3dArray read;
    AcArray<double> bulges;
    ASSERT_EQ(kelua_c3d_getflinepts(L"North", L"Edge", &read, &bulges), 3);
    // There is one bulge for each point, also for the last one, which starts no segment.
    ASSERT_EQ(bulges.length(), 3);
    EXPECT_DOUBLE_EQ(read[1].x, 0);
    EXPECT_DOUBLE_EQ(read[2].y, 20);
    EXPECT_NEAR(bulges[0], 0, 1e-12);
    EXPECT_NEAR(bulges[1], 1, 1e-12);
    EXPECT_NEAR(bulges[2], 0, 1e-12);
}

TEST_F(FeatureLines, ResultsAndSites)
{
    // The rows build on each other, since lines and sites from earlier rows stay. B is made in
    // South by the second row, which is why the fourth finds it taken although North has no line
    // B.
    const CreateCase cases[] = {
        {"existing site", L"North", L"A", 1, 1},
        {"missing site is made", L"South", L"B", 1, 2},
        {"name of another site's line: no empty site left", L"West", L"A", -1, 2},
        {"name in the same site", L"North", L"B", -1, 2},
        {"no name: no site made", L"East", nullptr, 0, 2},
        {"no site name", nullptr, L"C", 0, 2},
    };
    for (const CreateCase& c : cases) {
        AcDbObjectId id;
        EXPECT_EQ(kelua_c3d_createFeatureLine(c.site, c.name, &points, nullptr, nullptr, &id), c.result) << c.what;
        EXPECT_EQ(!id.isNull(), c.result == 1) << c.what << ": id written only on success";
        EXPECT_EQ(siteCount(), c.sitesAfter) << c.what;
    }
}

TEST_F(FeatureLines, StyleAndLayer)
{
    addStyle(&IAeccDatabase::get_FeatureLineStyles, L"Curb");
    // B must be made before the drawing's feature line layer is set below: with neither a layer
    // argument nor a setting it lands on layer 0. Its unknown style falls back to Standard instead
    // of failing the call.
    ASSERT_EQ(kelua_c3d_createFeatureLine(L"North", L"A", &points, L"Curb", L"Edges", nullptr), 1);
    ASSERT_EQ(kelua_c3d_createFeatureLine(L"North", L"B", &points, L"Missing", nullptr, nullptr), 1);
    drawingSettings()->put_FeatureLineLayer(CComBSTR(L"C-FEAT"));
    ASSERT_EQ(kelua_c3d_createFeatureLine(L"North", L"C", &points, nullptr, nullptr, nullptr), 1);
    // A layer the drawing lacks would read as -1, so colour 7 also shows that the layer exists.
    EXPECT_EQ(layerColour(L"Edges"), 7);
    EXPECT_EQ(layerColour(L"C-FEAT"), 7);

    auto check = [&](const wchar_t* name, const wchar_t* style, const wchar_t* layer) {
        IAeccDatabase* database = nullptr;
        kelua_c3d_aeccObject(nullptr, &database);
        CComPtr<IAeccSites> sites;
        database->get_Sites(&sites);
        CComPtr<IAeccSite> site;
        sites->Item(CComVariant(L"North"), &site);
        CComPtr<IAeccFeatureLines> lines;
        site->get_FeatureLines(&lines);
        CComPtr<IAeccFeatureLine> line;
        ASSERT_EQ(lines->Item(CComVariant(name), &line), S_OK);
        CComBSTR s, l;
        line->get_Style(&s);
        line->get_Layer(&l);
        EXPECT_STREQ(s, style);
        EXPECT_STREQ(l, layer);
    };
    check(L"A", L"Curb", L"Edges");
    check(L"B", L"Standard", L"0");
    check(L"C", L"Standard", L"C-FEAT");
}

TEST_F(FeatureLines, NoTemporaryPolylineNoSuccess)
{
    // Without a working database the polyline the host converts cannot be made.
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    AcDbObjectId id;
    const int result = kelua_c3d_createFeatureLine(L"North", L"A", &points, nullptr, nullptr, &id);
    // Put back before the checks, so that the read below looks into the real drawing and finds no
    // half-made line.
    acdbHostApplicationServices()->setWorkingDatabase(working);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(id.isNull());
    AcGePoint3dArray read;
    EXPECT_EQ(kelua_c3d_getflinepts(L"North", L"A", &read, nullptr), 0);
}

TEST_F(FeatureLines, NotFoundLeavesTheArraysAlone)
{
    ASSERT_EQ(kelua_c3d_createFeatureLine(L"North", L"A", &points, nullptr, nullptr, nullptr), 1);
    AcGePoint3dArray read;
    read.append(AcGePoint3d(1, 2, 3));
    EXPECT_EQ(kelua_c3d_getflinepts(L"North", L"Z", &read, nullptr), 0);
    EXPECT_EQ(kelua_c3d_getflinepts(L"", L"A", &read, nullptr), 0) << "feature lines always have a site";
    EXPECT_EQ(read.length(), 1);
    // The same array works once both names fit, so the zeros above come from the lookup. The
    // answer is the number of points.
    EXPECT_EQ(kelua_c3d_getflinepts(L"North", L"A", &read, nullptr), 3);
}

}  // namespace

// Surfaces through the automation objects, as the plug-ins reach them.
#include "../civil/civil_fixture.h"

#include "civil/aecc_surfaces.h"
#include "civil/db_point_group.h"
#include "civil/object_view.h"
#include "civil/points_drawing.h"
#include "civil/surface_drawing.h"

#include "acad/db3dpolyline.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"

#include "test_files.h"
#include "win/paths.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace vantor::civil;

namespace {

namespace fs = std::filesystem;

// A point file of a grid of cells × cells over size × size with elevations z.
fs::path pointFile(const vantor::test::TestFiles& files, const std::string& name, double (*z)(double, double),
                   int cells, double size)
{
    // Points run row by row with x changing fastest, so there are (cells + 1)² of them, numbered
    // from 1: cells 4 over size 8 gives 25 points 2 apart.
    std::string text;
    int number = 1;
    char line[128];
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            // With cells 0 both loops still run once, and 0 / 0 would write NaN to the file.
            // Choosing 0.0 instead gives a file with a single point at the origin, which the point
            // group test uses.
            const double x = cells ? size * i / cells : 0.0, y = cells ? size * j / cells : 0.0;
            // Eight decimals hold the steps of 2 and 2.5 of the sloped grids exactly, and the 1e-9
            // tolerances in the tests rely on that. The step 5/3 of host.txt is rounded, but its
            // elevation is 10 everywhere.
            std::snprintf(line, sizeof line, "%d %.8f %.8f %.8f\r\n", number++, x, y, z(x, y));
            text += line;
        }
    return files.write(name, text);
}

double flat(double, double) { return 10.0; }
// A plane that rises 1 per unit of x and ignores y. The height between the points is 5 + x
// whichever way the triangles' diagonals run, so tests can check it without knowing the
// triangulation.
double slope(double x, double) { return 5.0 + x; }

// Connects to the drawing before a test and keeps its document, database and surface collection.
// The helpers create input in that drawing and convert between C++ values and VARIANT arrays; they
// go through these pointers, so they work only between SetUp and TearDown.
class SurfaceAutomation : public CivilSession {
protected:
    void SetUp() override
    {
        CivilSession::SetUp();
        CComPtr<IAcadApplication> acad;
        connect(acad, document_, database_);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body but still run TearDown.
        // Test bodies can therefore use surfaces_ unchecked, while TearDown has to cope with null
        // pointers, which CComPtr::Release does.
        ASSERT_EQ(document_->get_Surfaces(&surfaces_), S_OK);
    }
    void TearDown() override
    {
        // Left alone, these members would be released when the fixture object is destroyed, which
        // is after the base class's TearDown. Releasing them here lets go of the drawing's objects
        // while the session still stands.
        surfaces_.Release();
        database_.Release();
        document_.Release();
        CivilSession::TearDown();
    }

    // A TIN surface as the builders make one: creation data, then a point file.
    CComPtr<IAeccTinSurface> addSurface(const wchar_t* name, const fs::path& points)
    {
        // GoogleTest's ASSERT macros return without a value and do not compile in a function that
        // returns one, so the checks here are EXPECT. After a failure the test runs on, and it is
        // for the caller to stop on a null surface.
        CComPtr<IAeccTinCreationData> data;
        EXPECT_EQ(CoCreateInstance(CLSID_AeccTinCreationData, nullptr, CLSCTX_INPROC_SERVER,
                                   __uuidof(IAeccTinCreationData), reinterpret_cast<void**>(&data)),
                  S_OK);
        // The results of these puts are not checked here; the first test reads name, style and
        // layer back from the finished surface instead.
        data->put_BaseLayer(CComBSTR(L"0"));
        data->put_Description(CComBSTR(L""));
        data->put_Layer(CComBSTR(L"C-DGM"));
        data->put_Name(CComBSTR(name));
        data->put_Style(CComBSTR(L"Standard"));
        CComPtr<IAeccTinSurface> surface;
        EXPECT_EQ(surfaces_->AddTinSurface(data, &surface), S_OK);
        // The calls below go through the pointer, so a refused creation has to return here. The
        // EXPECT above has already recorded the failure.
        if (!surface)
            return surface;
        // Set before the point file is added; the first test reads the option back.
        EXPECT_EQ(surface->put_DefinitionOption(7, VARIANT_TRUE), S_OK);
        CComPtr<IAeccSurfacePointFiles> files;
        EXPECT_EQ(surface->get_PointFiles(&files), S_OK);
        // From here on the surface has one point file, so a test that adds another finds a count
        // of 2.
        EXPECT_EQ(files->Add(CComBSTR(points.wstring().c_str()), CComBSTR(L"PENZ (space delimited)"), VARIANT_FALSE,
                             VARIANT_FALSE, VARIANT_FALSE),
                  S_OK);
        return surface;
    }

    // Callers get the id and not the pointer, because the pointer must not be used once the entity
    // is closed. No closed flag is passed to the polyline, so an outline of four corners is stored
    // without a side back to its start.
    AcDbObjectId add3dPolyline(std::initializer_list<AcGePoint3d> points)
    {
        AcGePoint3dArray vertices;
        for (const AcGePoint3d& p : points)
            vertices.append(p);
        auto* line = new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices);
        AcDbObjectId id;
        OpenedObject<AcDbBlockTableRecord> space(db()->modelSpaceId(), AcDb::kForWrite);
        EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
        // The database owns the polyline after the append, so it is closed and not deleted. It is
        // still open for write at this point, and callers go on to reach it by its id through
        // ObjectIdToObject.
        line->close();
        return id;
    }

    // The automation objects of entities in a VARIANT array, as callers pass them.
    CComVariant entityArray(std::initializer_list<AcDbObjectId> ids)
    {
        SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(ids.size()));
        LONG i = 0;
        for (AcDbObjectId id : ids) {
            CComPtr<IDispatch> object;
            EXPECT_EQ(document_->ObjectIdToObject(id.asOldId(), &object), S_OK);
            // SafeArrayPutElement takes its own reference to an interface pointer, so the CComPtr
            // can release its reference at the end of the turn and the array keeps the object
            // alive.
            SafeArrayPutElement(array, &i, object.p);
            ++i;
        }
        // Filling vt and parray by hand gives the array to the variant without copying it. The
        // variant's destructor then destroys the array and releases its elements, so it must not
        // be destroyed separately.
        CComVariant value;
        value.vt = VT_ARRAY | VT_DISPATCH;
        value.parray = array;
        return value;
    }

    // A variant of another type, such as VT_EMPTY, yields an empty vector and no failure. A loop
    // over that result would check nothing and still pass, so callers first assert the size.
    static std::vector<double> doubles(const VARIANT& v)
    {
        std::vector<double> out;
        if (v.vt != (VT_ARRAY | VT_R8))
            return out;
        // These starting bounds describe an empty array: should the two calls fail, the loop does
        // not run.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(v.parray, 1, &lower);
        SafeArrayGetUBound(v.parray, 1, &upper);
        for (LONG i = lower; i <= upper; ++i) {
            double d = 0;
            SafeArrayGetElement(v.parray, &i, &d);
            out.push_back(d);
        }
        return out;
    }

    const vantor::test::TestFiles files_;
    CComPtr<IAeccDocument> document_;
    CComPtr<IAeccDatabase> database_;
    CComPtr<IAeccSurfaces> surfaces_;
};

TEST_F(SurfaceAutomation, PointFileSurfaceAnswersElevationsTrianglesAndStatistics)
{
    CComPtr<IAeccTinSurface> surface = addSurface(L"DGM", pointFile(files_, "slope.txt", slope, 4, 8.0));
    ASSERT_TRUE(surface);
    CComBSTR name, style, layer;
    surface->get_Name(&name);
    surface->get_Style(&style);
    surface->get_Layer(&layer);
    EXPECT_STREQ(name, L"DGM");
    EXPECT_STREQ(style, L"Standard");
    EXPECT_STREQ(layer, L"C-DGM");
    AeccSurfaceType type{};
    EXPECT_EQ(surface->get_Type(&type), S_OK);
    EXPECT_EQ(type, aeccTinSurface);
    VARIANT_BOOL option = VARIANT_FALSE;
    EXPECT_EQ(surface->get_DefinitionOption(7, &option), S_OK);
    EXPECT_EQ(option, VARIANT_TRUE);

    CComPtr<IAeccTinSurfaceStatistics> stats;
    ASSERT_EQ(surface->get_Statistics(&stats), S_OK);
    long points = 0, triangles = 0;
    double area = 0, low = 0;
    stats->get_NumberOfPoints(&points);
    stats->get_NumberOfTriangles(&triangles);
    stats->get_Area2D(&area);
    stats->get_MinimumElevation(&low);
    // 4 cells a side give 5 × 5 = 25 points and 16 squares of two triangles each, 32 in all, over
    // 8 × 8 = 64. The lowest height is 5 + 0, along x = 0.
    EXPECT_EQ(points, 25);
    EXPECT_EQ(triangles, 32);
    EXPECT_NEAR(area, 64.0, 1e-9);
    EXPECT_EQ(low, 5.0);

    double z = 0;
    EXPECT_EQ(surface->FindElevationAtXY(3.3, 1.7, &z), S_OK);
    EXPECT_NEAR(z, 8.3, 1e-9);
    // x = 30 is beyond the grid's edge at 8. The call fails and also overwrites z, so a caller
    // that ignores the result does not go on with the 8.3 of the call before.
    EXPECT_EQ(surface->FindElevationAtXY(30.0, 1.7, &z), E_INVALIDARG);
    EXPECT_LT(z, -99999.0);

    CComVariant triangleArray;
    ASSERT_EQ(surface->GetTriangles(&triangleArray), S_OK);
    const std::vector<double> t = doubles(triangleArray);
    // The array is flat: x, y, z for each of three corners, nine numbers a triangle. The loop's
    // step of 3 therefore goes from corner to corner.
    ASSERT_EQ(t.size(), 9u * 32u);
    for (std::size_t i = 0; i < t.size(); i += 3)
        EXPECT_NEAR(t[i + 2], slope(t[i], t[i + 1]), 1e-9);

    CComVariant samples;
    // The line runs from x = -1 to 9 while the surface covers 0 to 8, so the samples must begin
    // and end at the surface's edges and not at the line's ends. Samples are x, y, z triples; two
    // of them make the six numbers asked for, and the last begins at size - 3.
    ASSERT_EQ(surface->SampleElevations(-1.0, 1.0, 9.0, 1.0, &samples), S_OK);
    const std::vector<double> s = doubles(samples);
    ASSERT_GE(s.size(), 6u);
    EXPECT_NEAR(s[0], 0.0, 1e-12); // entry
    EXPECT_NEAR(s[s.size() - 3], 8.0, 1e-12); // exit
    for (std::size_t i = 0; i < s.size(); i += 3)
        EXPECT_NEAR(s[i + 2], slope(s[i], s[i + 1]), 1e-9);
    CComVariant missed;
    // At y = -1 the line passes beside the surface. That is a success with an empty variant, so
    // callers have to look at vt before they read an array.
    EXPECT_EQ(surface->SampleElevations(-5.0, -1.0, 9.0, -1.0, &missed), S_OK);
    EXPECT_EQ(missed.vt, VT_EMPTY);
}

// Plug-ins name point files as the host does, with backslashes.
TEST_F(SurfaceAutomation, PointFileByHostPath)
{
    const fs::path file = pointFile(files_, "host.txt", flat, 3, 5.0);
    std::wstring hostPath = vantor::win::PathToWide(file);
    // PathToWide may give forward slashes; they are turned round so that the second Add gets the
    // other spelling of the file that addSurface has already added.
    for (wchar_t& c : hostPath)
        if (c == L'/')
            c = L'\\';
    CComPtr<IAeccTinSurface> surface = addSurface(L"Host", file);
    ASSERT_TRUE(surface);
    CComPtr<IAeccSurfacePointFiles> files;
    ASSERT_EQ(surface->get_PointFiles(&files), S_OK);
    EXPECT_EQ(files->Add(CComBSTR(hostPath.c_str()), CComBSTR(L"PENZ (space delimited)"), VARIANT_FALSE,
                         VARIANT_FALSE, VARIANT_FALSE),
              S_OK);
    long count = 0;
    files->get_Count(&count);
    // One entry from addSurface and one from the call above: the same file given twice stays two
    // entries.
    EXPECT_EQ(count, 2);
}

TEST_F(SurfaceAutomation, CollectionFindsAddsRenamesAndRemoves)
{
    const fs::path points = pointFile(files_, "flat.txt", flat, 2, 4.0);
    CComPtr<IAeccTinSurface> first = addSurface(L"K1", points);
    CComPtr<IAeccTinSurface> second = addSurface(L"K1", points); // a taken name is made free
    CComBSTR renamed;
    second->get_Name(&renamed);
    // Creating and renaming treat a taken name differently: creation appends a number and
    // succeeds, while put_Name refuses the name.
    EXPECT_STREQ(renamed, L"K1 (1)");
    EXPECT_EQ(second->put_Name(CComBSTR(L"K1")), E_INVALIDARG);

    long count = 0;
    EXPECT_EQ(surfaces_->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    CComPtr<IAeccSurface> byName, byIndex, missing;
    EXPECT_EQ(surfaces_->Item(CComVariant(L"K1 (1)"), &byName), S_OK);
    EXPECT_EQ(surfaces_->Item(CComVariant(0), &byIndex), S_OK);
    EXPECT_EQ(surfaces_->Item(CComVariant(L"k1"), &missing), E_INVALIDARG); // exact names
    // Indexes start at 0, so with two surfaces 2 is the first one out of range.
    EXPECT_EQ(surfaces_->Item(CComVariant(2), &missing), E_INVALIDARG);
    CComBSTR name;
    byIndex->get_Name(&name);
    EXPECT_STREQ(name, L"K1");

    // The database's collection is the same; the picked entity's view too.
    CComPtr<IAeccSurfaces> fromDatabase;
    ASSERT_EQ(database_->get_Surfaces(&fromDatabase), S_OK);
    fromDatabase->get_Count(&count);
    EXPECT_EQ(count, 2);
    LONG_PTR id = 0;
    byName->get_ObjectID(&id);
    CComPtr<IDispatch> picked;
    // The id read from the surface goes back in as the id of a picked entity would. The result is
    // a plain IDispatch, hence the QueryInterface for the surface interface.
    ASSERT_EQ(document_->ObjectIdToObject(id, &picked), S_OK);
    CComPtr<IAeccTinSurface> tin;
    EXPECT_EQ(picked->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&tin)), S_OK);
    CComBSTR className;
    tin->get_ObjectName(&className);
    EXPECT_STREQ(className, L"AeccDbSurfaceTin");

    EXPECT_EQ(surfaces_->Remove(CComVariant(L"K1")), S_OK);
    EXPECT_EQ(surfaces_->Remove(CComVariant(L"K1")), E_INVALIDARG);
    surfaces_->get_Count(&count);
    EXPECT_EQ(count, 1);
    CComBSTR gone;
    // The pointer taken before the removal is still held, and the object behind it still answers,
    // but with E_OBJECT_ERASED. Holding an automation object does not keep its surface in the
    // drawing.
    EXPECT_EQ(first->get_Name(&gone), E_OBJECT_ERASED);

    CComPtr<IAeccSurfaceStyles> styles;
    ASSERT_EQ(document_->get_SurfaceStyles(&styles), S_OK);
    CComPtr<IAeccSurfaceStyle> style;
    // Built by hand to get an index of type VT_INT; CComVariant makes a VT_I4 of an int by
    // default, as in the calls above. Item has to take both.
    VARIANT index;
    index.vt = VT_INT;
    index.intVal = 0;
    ASSERT_EQ(styles->Item(index, &style), S_OK);
    CComBSTR styleName;
    style->get_Name(&styleName);
    EXPECT_STREQ(styleName, L"Standard");
}

TEST_F(SurfaceAutomation, StyleTriangleDisplayIsKeptPerStyle)
{
    CComPtr<IAeccTinSurface> surface = addSurface(L"DGM", pointFile(files_, "styled.txt", flat, 2, 4.0));
    CComPtr<IAeccSurfaceStyle> style;
    ASSERT_EQ(surface->get_StyleObject(&style), S_OK);
    CComPtr<IAeccSurfaceTriangleStyle> triangles;
    ASSERT_EQ(style->get_TriangleStyle(&triangles), S_OK);
    long mode = 0;
    double factor = 0;
    triangles->get_DisplayMode(&mode);
    triangles->get_ExaggerationFactor(&factor);
    // The state of the style before anything is put, which the values read back further down must
    // differ from.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(factor, 1.0);

    // Flatten to 100, plan display off on its own layer; the model display stays.
    EXPECT_EQ(triangles->put_DisplayMode(2), S_OK);
    EXPECT_EQ(triangles->put_FlattenElevation(100.0), S_OK);
    CComPtr<IAeccDisplayStyle> plan, model;
    ASSERT_EQ(triangles->get_DisplayStylePlan(&plan), S_OK);
    ASSERT_EQ(triangles->get_DisplayStyleModel(&model), S_OK);
    EXPECT_EQ(plan->put_Visible(VARIANT_FALSE), S_OK);
    EXPECT_EQ(plan->put_Layer(CComBSTR(L"C-DGM-Dreiecke")), S_OK);

    CComPtr<IAeccSurfaceStyles> styles;
    // The style is fetched a second time, by name and through the database instead of the surface.
    // The values put above can be seen here only if they are kept in the drawing's style and not
    // in the object they were put on.
    ASSERT_EQ(database_->get_SurfaceStyles(&styles), S_OK);
    CComPtr<IAeccSurfaceStyle> again;
    ASSERT_EQ(styles->Item(CComVariant(L"Standard"), &again), S_OK);
    CComPtr<IAeccSurfaceTriangleStyle> read;
    ASSERT_EQ(again->get_TriangleStyle(&read), S_OK);
    double z = 0;
    read->get_DisplayMode(&mode);
    read->get_FlattenElevation(&z);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(z, 100.0);
    CComPtr<IAeccDisplayStyle> readPlan, readModel;
    read->get_DisplayStylePlan(&readPlan);
    read->get_DisplayStyleModel(&readModel);
    // Preset to the opposite of what is expected, so a getter that writes nothing fails the check.
    // The model's check below works the same way, as visible is then still false from the plan.
    VARIANT_BOOL visible = VARIANT_TRUE;
    CComBSTR layer;
    readPlan->get_Visible(&visible);
    readPlan->get_Layer(&layer);
    EXPECT_EQ(visible, VARIANT_FALSE);
    EXPECT_STREQ(layer, L"C-DGM-Dreiecke");
    readModel->get_Visible(&visible);
    EXPECT_EQ(visible, VARIANT_TRUE);

    // Elevation analysis ranges.
    long count = 0;
    CComPtr<IAeccSurfaceElevationRanges> ranges;
    ASSERT_EQ(surface->get_ElevationRanges(&ranges), S_OK);
    // The third argument is the colour that get_Color returns below. Ranges may touch, as these
    // two do at 10, but a minimum above the maximum is refused, and so is colour 257, one past the
    // last AutoCAD colour index, 256. Refused ranges are not stored, so the count stays 2.
    EXPECT_EQ(ranges->Add(0.0, 10.0, 3), S_OK);
    EXPECT_EQ(ranges->Add(10.0, 20.0, 1), S_OK);
    EXPECT_EQ(ranges->Add(30.0, 20.0, 1), E_INVALIDARG);
    EXPECT_EQ(ranges->Add(30.0, 40.0, 257), E_INVALIDARG);
    ranges->get_Count(&count);
    EXPECT_EQ(count, 2);
    CComPtr<IAeccSurfaceElevationRange> second;
    // Items keep the order of adding, counted from 0: index 1 is the range from 10 to 20.
    ASSERT_EQ(ranges->Item(1, &second), S_OK);
    double low = 0, high = 0;
    long color = 0;
    second->get_MinimumElevation(&low);
    second->get_MaximumElevation(&high);
    second->get_Color(&color);
    EXPECT_EQ(low, 10.0);
    EXPECT_EQ(high, 20.0);
    EXPECT_EQ(color, 1);
    EXPECT_EQ(ranges->Clear(), S_OK);
    ranges->get_Count(&count);
    EXPECT_EQ(count, 0);

    // More styles; a surface may name one the drawing lacks, then has no style object.
    CComPtr<IAeccSurfaceStyle> added, twice;
    EXPECT_EQ(styles->Add(CComBSTR(L"Dreiecke"), &added), S_OK);
    // A taken style name is refused, unlike a taken surface name, which AddTinSurface makes free.
    // The count of 2 is Standard and the one added here.
    EXPECT_EQ(styles->Add(CComBSTR(L"Dreiecke"), &twice), E_INVALIDARG);
    styles->get_Count(&count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(surface->put_Style(CComBSTR(L"Dreiecke")), S_OK);
    // put_Style stores the name without looking it up; the missing style shows when
    // get_StyleObject is asked for it.
    EXPECT_EQ(surface->put_Style(CComBSTR(L"Unbekannt")), S_OK);
    CComPtr<IAeccSurfaceStyle> none;
    EXPECT_EQ(surface->get_StyleObject(&none), E_INVALIDARG);
}

TEST_F(SurfaceAutomation, BreaklinesAndBoundariesFromDrawnPolylines)
{
    // Four points of a flat diamond; Delaunay would join B and D.
    const fs::path points = files_.write("diamond.txt", "1 0 0 0\r\n2 5 -1 0\r\n3 10 0 4\r\n4 5 1 0\r\n");
    CComPtr<IAeccTinSurface> surface = addSurface(L"Raute", points);
    // A ridge A–C; the second line's far vertex joins the surface.
    const AcDbObjectId ridge = add3dPolyline({{0, 0, 0}, {10, 0, 4}});
    const AcDbObjectId line2 = add3dPolyline({{0, 0, 0}, {5, 0.5, 2}});
    CComPtr<IAeccSurfaceBreaklines> breaklines;
    ASSERT_EQ(surface->get_Breaklines(&breaklines), S_OK);
    CComPtr<IAeccSurfaceBreakline> added;
    // Both polylines go into one call and become one breakline with two entities, which is why the
    // count below is 1.
    ASSERT_EQ(breaklines->AddStandardBreakline(entityArray({ridge, line2}), CComBSTR(L"1"), 0.1, &added), S_OK);
    double z = 0;
    EXPECT_EQ(surface->FindElevationAtXY(5.0, 0.0, &z), S_OK);
    // The ridge climbs from 0 to 4 over 10, so it is at 2 halfway. An edge from B to D, both at
    // height 0, would give 0 at the same place.
    EXPECT_NEAR(z, 2.0, 1e-9); // on A–C, not on B–D (0)
    EXPECT_EQ(surface->FindElevationAtXY(5.0, 0.5, &z), S_OK);
    EXPECT_NEAR(z, 2.0, 1e-9);

    long count = 0;
    breaklines->get_Count(&count);
    EXPECT_EQ(count, 1);
    CComPtr<IAeccSurfaceBreakline> item;
    ASSERT_EQ(breaklines->Item(0, &item), S_OK);
    long type = 0;
    item->get_Type(&type);
    EXPECT_EQ(type, 1);
    CComVariant ids;
    ASSERT_EQ(item->get_BreaklineEntities(&ids), S_OK);
    // The entities come back as 64-bit ids and not as objects. Index 1 holds line2, so the order
    // of the array passed in is kept.
    ASSERT_EQ(ids.vt, VT_ARRAY | VT_I8);
    LONG i = 1;
    LONGLONG second = 0;
    SafeArrayGetElement(ids.parray, &i, &second);
    EXPECT_EQ(second, static_cast<LONGLONG>(line2.asOldId()));

    // A refused call changes nothing.
    CComVariant notEntities(3.0);
    // A variant holding the number 3.0 is neither an object nor an array of objects.
    EXPECT_EQ(breaklines->AddStandardBreakline(notEntities, CComBSTR(L"1"), 0.1, nullptr), E_INVALIDARG);
    breaklines->get_Count(&count);
    EXPECT_EQ(count, 1);

    // A data clip boundary around the left half.
    const AcDbObjectId outline = add3dPolyline({{-1, -2, 0}, {5.5, -2, 0}, {5.5, 2, 0}, {-1, 2, 0}});
    CComPtr<IDispatch> outlineObject;
    ASSERT_EQ(database_->ObjectIdToObject(outline.asOldId(), &outlineObject), S_OK);
    CComPtr<IAeccSurfaceBoundaries> boundaries;
    ASSERT_EQ(surface->get_Boundaries(&boundaries), S_OK);
    EXPECT_EQ(surface->put_DefinitionOption(6, VARIANT_TRUE), S_OK);
    // The outline's right side is at x = 5.5, so after the clip x = 9 has no height and x = 2
    // still has one. Kind 4 is taken as the data clip; 9 is not a kind and is refused.
    EXPECT_EQ(boundaries->Add(outlineObject, CComBSTR(L"Raute"), 4, VARIANT_TRUE, 1.0), S_OK);
    EXPECT_EQ(boundaries->Add(outlineObject, CComBSTR(L"Raute"), 9, VARIANT_TRUE, 1.0), E_INVALIDARG);
    EXPECT_EQ(surface->FindElevationAtXY(9.0, 0.0, &z), E_INVALIDARG);
    EXPECT_EQ(surface->FindElevationAtXY(2.0, 0.0, &z), S_OK);

    // The figures are those of what the clip leaves: the ridge ends at 2.2
    // on its edge; its hidden far end (4) is still counted among the points.
    CComPtr<IAeccTinSurfaceStatistics> stats;
    ASSERT_EQ(surface->get_Statistics(&stats), S_OK);
    // The cut at x = 5.5 crosses the four edges that run to the far corner at (10, 0), from (0,
    // 0), (5, -1), (5, 1) and (5, 0.5), which gives its four points. The ridge is at 0.4 × 5.5 =
    // 2.2 there, the highest the clipped surface gets.
    long vertices = 0;
    double low = -1, high = -1;
    stats->get_NumberOfPoints(&vertices);
    stats->get_MinimumElevation(&low);
    stats->get_MaximumElevation(&high);
    EXPECT_EQ(vertices, 9); // 3 points, 2 breakline vertices, 4 of the cut
    EXPECT_EQ(low, 0.0);
    EXPECT_NEAR(high, 2.2, 1e-9);
}

// A circle drawn as a closed polyline of two vertices bounds a surface; a
// curve whose arcs lie in a slanted plane neither bounds nor breaks one and
// says why, near the origin and on the national grid alike.
TEST_F(SurfaceAutomation, CircleBoundsAndCurveNotInPlanIsRefusedWithItsReason)
{
    struct Place {
        const char* what;
        double x, y;
    };
    // At 32.5 million neighbouring doubles are about 4e-9 apart, against far less near 0. A plan
    // test with a fixed tiny tolerance could pass at the first place and fail at the second.
    const Place places[] = {{"near the origin", 0.0, 0.0}, {"national grid", 32500000.0, 5600000.0}};
    int k = 0;
    for (const Place& at : places) {
        SCOPED_TRACE(at.what);
        char text[256];
        // A square of side 20 with heights 0 along its lower side and 2 along its upper one.
        std::snprintf(text, sizeof text, "1 %.3f %.3f 0\r\n2 %.3f %.3f 0\r\n3 %.3f %.3f 2\r\n4 %.3f %.3f 2\r\n", at.x,
                      at.y, at.x + 20, at.y, at.x + 20, at.y + 20, at.x, at.y + 20);
        const std::wstring name = L"Feld " + std::to_wstring(++k);
        CComPtr<IAeccTinSurface> surface = addSurface(name.c_str(), files_.write("field" + std::to_string(k) + ".txt", text));
        ASSERT_TRUE(surface);
        // A bulge is the tangent of a quarter of the arc's angle, so 1 stands for a half circle.
        // Two vertices 10 apart, both with bulge 1 and the polyline closed, make a full circle of
        // radius 5 around (x + 10, y + 10). The id serves entityArray and the object serves the
        // boundary's Add, so both are returned.
        auto polyline = [&](double bulge, const AcGeVector3d& normal) {
            auto* p = new AcDbPolyline();
            p->addVertexAt(0, AcGePoint2d(at.x + 5, at.y + 10), bulge);
            p->addVertexAt(1, AcGePoint2d(at.x + 15, at.y + 10), bulge);
            p->setClosed(true);
            p->setNormal(normal);
            AcDbObjectId id;
            OpenedObject<AcDbBlockTableRecord> space(db()->modelSpaceId(), AcDb::kForWrite);
            EXPECT_EQ(space->appendAcDbEntity(id, p), Acad::eOk);
            p->close();
            CComPtr<IDispatch> object;
            EXPECT_EQ(database_->ObjectIdToObject(id.asOldId(), &object), S_OK);
            return std::make_pair(id, object);
        };
        const auto circle = polyline(1.0, AcGeVector3d(0, 0, 1));
        // The normal has length 1 (0.36 + 0.64) and leans towards x, so seen in plan the circle is
        // an ellipse, which arcs cannot describe.
        const auto slanted = polyline(1.0, AcGeVector3d(0.6, 0, 0.8));
        CComPtr<IAeccSurfaceBoundaries> boundaries;
        CComPtr<IAeccSurfaceBreaklines> breaklines;
        ASSERT_EQ(surface->get_Boundaries(&boundaries), S_OK);
        ASSERT_EQ(surface->get_Breaklines(&breaklines), S_OK);
        EXPECT_EQ(boundaries->Add(slanted.second, CComBSTR(L"schief"), 4, VARIANT_TRUE, 1.0), E_CURVE_NOT_IN_PLAN);
        EXPECT_EQ(breaklines->AddStandardBreakline(entityArray({slanted.first}), CComBSTR(L"schief"), 0.1, nullptr),
                  E_CURVE_NOT_IN_PLAN);
        // Preset to -1 so that a count of 0 must come from the getter. The refused curves must not
        // have been stored in either collection.
        long count = -1;
        boundaries->get_Count(&count);
        EXPECT_EQ(count, 0);
        breaklines->get_Count(&count);
        EXPECT_EQ(count, 0);

        EXPECT_EQ(surface->put_DefinitionOption(6, VARIANT_TRUE), S_OK);
        EXPECT_EQ(boundaries->Add(circle.second, CComBSTR(L"Kreis"), 1, VARIANT_TRUE, 1.0), S_OK);
        double z = 0;
        // Inside the circle, beside its vertices (the diagonal 1-3 rises 2 m over 20 m) and outside it.
        EXPECT_EQ(surface->FindElevationAtXY(at.x + 10, at.y + 14.9, &z), S_OK);
        EXPECT_EQ(surface->FindElevationAtXY(at.x + 10, at.y + 5.5, &z), S_OK);
        EXPECT_EQ(surface->FindElevationAtXY(at.x + 10, at.y + 16, &z), E_INVALIDARG);
        EXPECT_EQ(surface->FindElevationAtXY(at.x + 17, at.y + 10, &z), E_INVALIDARG);
    }
}

TEST_F(SurfaceAutomation, PointGroupsGiveTheirPointsToTheDefinition)
{
    // The fifth point lies far outside the square of the first four and is left out of the group
    // by its number.
    addPoints(db(), {{0, 0, 1, L"A", L""}, {10, 0, 2, L"B", L""}, {10, 10, 3, L"C", L""}, {0, 10, 4, L"D", L""},
                     {50, 50, 9, L"far", L""}});
    AcDbObjectId groupId;
    ASSERT_EQ(addPointGroup(db(), L"Gelände", groupId), Acad::eOk);
    {
        // The block closes the group, open here for write, before the automation object is asked
        // for it.
        OpenedObject<AeccDbPointGroup> group(groupId, AcDb::kForWrite);
        ASSERT_EQ(group->setIncludeNumbers(L"1-4"), Acad::eOk);
    }
    CComPtr<IDispatch> object;
    ASSERT_EQ(document_->ObjectIdToObject(groupId.asOldId(), &object), S_OK);
    CComPtr<IAeccPointGroup> group;
    ASSERT_EQ(object->QueryInterface(__uuidof(IAeccPointGroup), reinterpret_cast<void**>(&group)), S_OK);

    // Zero cells write one point, (0, 0) at height 10, in the same place as the group's first
    // point at height 1.
    CComPtr<IAeccTinSurface> surface = addSurface(L"Aus Gruppe", pointFile(files_, "none.txt", flat, 0, 0.0));
    CComPtr<IAeccSurfacePointGroups> groups;
    ASSERT_EQ(surface->get_PointGroups(&groups), S_OK);
    EXPECT_EQ(groups->Add(group), S_OK);
    EXPECT_EQ(groups->Add(nullptr), E_INVALIDARG);
    long count = 0;
    groups->get_Count(&count);
    EXPECT_EQ(count, 1);
    CComPtr<IAeccPointGroup> first;
    ASSERT_EQ(groups->Item(0, &first), S_OK);
    CComBSTR name;
    first->get_Name(&name);
    EXPECT_STREQ(name, L"Gelände");

    // One point from the file at (0, 0) comes first and stays; the group's
    // four corners make the surface.
    CComPtr<IAeccTinSurfaceStatistics> stats;
    ASSERT_EQ(surface->get_Statistics(&stats), S_OK);
    long triangles = 0;
    double area = 0;
    stats->get_NumberOfTriangles(&triangles);
    stats->get_Area2D(&area);
    // The square of side 10 gives two triangles and an area of 100. With the point at (50, 50) the
    // outline would enclose 500.
    EXPECT_EQ(triangles, 2);
    EXPECT_NEAR(area, 100.0, 1e-9);
    double z = 0;
    EXPECT_EQ(surface->FindElevationAtXY(10.0, 10.0, &z), S_OK);
    // (10, 10) is a corner that came from the group alone, so its own height 3 is expected
    // exactly.
    EXPECT_EQ(z, 3.0);
}

TEST_F(SurfaceAutomation, LandXmlImportYieldsTheSurfaceNamedInTheFile)
{
    CComPtr<IAeccTinSurface> imported;
    // The directory macro is a narrow literal; joined to the wide literal beside it, the whole
    // becomes wide.
    ASSERT_EQ(surfaces_->ImportXML(CComBSTR(VANTOR_TEST_DIR L"/fixtures/hand.xml"), &imported), S_OK);
    CComBSTR name;
    imported->get_Name(&name);
    EXPECT_STREQ(name, L"Gelände Süd");
    // Its two visible faces, split by the breakline (x = 5, z from 1 to 3)
    // into six; on it the breakline's height.
    CComVariant triangles;
    imported->GetTriangles(&triangles);
    // The line x = 5 cuts each face into a triangle and a four-sided piece, and the latter takes
    // two triangles: three a face, six for both, at nine numbers each.
    EXPECT_EQ(doubles(triangles).size(), 6u * 9u);
    double z = 0;
    EXPECT_EQ(imported->FindElevationAtXY(5.0, 2.0, &z), S_OK);
    // The breakline rises from 1 to 3 over y from 0 to 10, so at y = 2 it is at 1 + 2 × 0.2 = 1.4.
    EXPECT_NEAR(z, 1.4, 1e-9);
    CComPtr<IAeccTinSurface> none;
    EXPECT_EQ(surfaces_->ImportXML(CComBSTR(L"/no/such/file.xml"), &none), E_FAIL);
    long count = 0;
    surfaces_->get_Count(&count);
    // The failed import leaves no surface behind; the one counted is from the first import.
    EXPECT_EQ(count, 1);
}

TEST_F(SurfaceAutomation, VolumeSurfaceFromCreationData)
{
    // Base flat at 10, comparison 5 + x over [0, 10]²: cut where x < 5.
    CComPtr<IAeccTinSurface> base = addSurface(L"AA", pointFile(files_, "aa.txt", flat, 5, 10.0));
    // The grids have steps of 2 and 2.5, so their inner edges mostly do not coincide and the
    // volume has to be worked out across both triangulations.
    CComPtr<IAeccTinSurface> comparison = addSurface(L"BB", pointFile(files_, "bb.txt", slope, 4, 10.0));
    CComPtr<IAeccSurface> baseItem, comparisonItem;
    ASSERT_EQ(surfaces_->Item(CComVariant(L"AA"), &baseItem), S_OK);
    ASSERT_EQ(surfaces_->Item(CComVariant(L"BB"), &comparisonItem), S_OK);

    CComPtr<IAeccTinVolumeCreationData> data;
    ASSERT_EQ(CoCreateInstance(CLSID_AeccTinVolumeCreationData, nullptr, CLSCTX_INPROC_SERVER,
                               __uuidof(IAeccTinVolumeCreationData), reinterpret_cast<void**>(&data)),
              S_OK);
    // The order matters: heights of the volume surface are comparison minus base. Swapping the two
    // would turn x - 5 into 5 - x and exchange cut and fill.
    data->put_BaseSurface(baseItem);
    data->put_ComparisonSurface(comparisonItem);
    data->put_BaseLayer(CComBSTR(L"0"));
    data->put_Description(CComBSTR(L"AA - BB"));
    data->put_Layer(CComBSTR(L"0"));
    data->put_Name(CComBSTR(L"AA_BB"));
    data->put_Style(CComBSTR(L"Standard"));
    CComPtr<IAeccTinVolumeSurface> created;
    ASSERT_EQ(surfaces_->AddTinVolumeSurface(data, &created), S_OK);
    // Let go of on purpose before the surface is looked up by name: the drawing, not this pointer,
    // has to keep it.
    created.Release();

    CComPtr<IAeccSurface> item;
    ASSERT_EQ(surfaces_->Item(CComVariant(L"AA_BB"), &item), S_OK);
    AeccSurfaceType type{};
    item->get_Type(&type);
    EXPECT_EQ(type, aeccTinVolumeSurface);
    CComPtr<IAeccTinVolumeSurface> volume;
    // Item returns the general surface interface; the volume statistics are reached through the
    // volume surface's own.
    ASSERT_EQ(item->QueryInterface(__uuidof(IAeccTinVolumeSurface), reinterpret_cast<void**>(&volume)), S_OK);
    CComPtr<IAeccTinVolumeSurfaceStatistics> stats;
    ASSERT_EQ(volume->get_Statistics(&stats), S_OK);
    double cut = 0, fill = 0, net = 0;
    stats->get_CutVolume(&cut);
    stats->get_FillVolume(&fill);
    stats->get_NetVolume(&net);
    // From x = 0 to 5 the depth falls from 5 to 0, a section of 12.5, and over the width of 10
    // that is 125. From 5 to 10 the fill mirrors it, so the net is 0.
    EXPECT_NEAR(cut, 125.0, 1e-9);
    EXPECT_NEAR(fill, 125.0, 1e-9);
    EXPECT_NEAR(net, 0.0, 1e-9);
    CComVariant triangles;
    ASSERT_EQ(volume->GetTriangles(&triangles), S_OK);
    const std::vector<double> t = doubles(triangles);
    ASSERT_FALSE(t.empty());
    for (std::size_t i = 0; i < t.size(); i += 3)
        EXPECT_NEAR(t[i + 2], t[i] - 5.0, 1e-9);

    // A volume surface of surfaces that are not this drawing's is refused.
    CComPtr<IAeccTinVolumeCreationData> empty;
    // No base or comparison surface is put on this object, so the creation below has nothing to
    // compute from.
    CoCreateInstance(CLSID_AeccTinVolumeCreationData, nullptr, CLSCTX_INPROC_SERVER,
                     __uuidof(IAeccTinVolumeCreationData), reinterpret_cast<void**>(&empty));
    CComPtr<IAeccTinVolumeSurface> refused;
    EXPECT_EQ(surfaces_->AddTinVolumeSurface(empty, &refused), E_INVALIDARG);
}

} // namespace

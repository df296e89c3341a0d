// Surfaces file through DXF (save, load, save again) and the binary filer.
#include "civil/civil_drawing.h"
#include "civil/db_surface.h"
#include "civil/db_surface_style.h"
#include "civil/object_view.h"
#include "civil/points_drawing.h"
#include "civil/surface_drawing.h"

#include "acad/arx.h"
#include "acad/dbdatabase.h"

#include "dxf_filing.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vantor::civil;
using namespace vantor::test;

namespace {

// Builds a small drawing of surfaces in the fixture's database, sends it through a file or a
// clone, and compares what comes back with the original. Each test starts with buildSurfaces,
// whose ids lead back to the originals, and expectSameSurface does the field-by-field comparison.
// The round trip also checks the style and the volumes, then saves the loaded drawing again to
// compare the two files' text. Two further tests load a file with one altered value and write a
// drawing for an external script.
struct Ids {
    AcDbObjectId tin, base, volume;
};

// A TIN with given faces, a breakline and a boundary; a point surface; the
// volume surface between them.
Ids buildSurfaces(AcDbDatabase& db)
{
    registerCivilClasses();
    Ids ids;
    TinSurface tin = TinSurface::fromMesh({{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}}, {{0, 1, 2}, {0, 2, 3}}});
    // The faces already have heights 1.5 and 3.5 at the breakline's ends, but 2 where it crosses
    // their shared diagonal at (5, 5). The breakline has 2.5 there, so it changes the shape.
    tin.addBreakline({{5, 0, 1.5}, {5, 10, 3.5}});
    // The outline overhangs the 10 by 10 square on three sides and cuts it at x = 9, so a clipped
    // surface gets filed.
    tin.addBoundary({L"Außen", SurfaceBoundaryKind::Outer, {{-1, -1, 0}, {9, -1, 0}, {9, 11, 0}, {-1, 11, 0}}});
    EXPECT_EQ(addTinSurface(&db, {L"Gelände", L"Urgelände €", L"Standard", L"C-DGM"}, tin, ids.tin), Acad::eOk);
    {
        // The block ends this write opening before the volume surface is built from ids.tin.
        OpenedObject<AeccDbSurfaceTin> s(ids.tin, AcDb::kForWrite);
        s->setDefinitionOption(7, true);
        s->addPoints({L"C:\\temp\\p.txt", L"PENZ (space delimited)"}, {{3, 3, 9}});
        AeccBreaklineDefinition definition;
        definition.description = L"1";
        definition.midOrdinate = 0.1;
        definition.entities = {ids.tin};
        // The empty list adds no lines; only the definition is there to be filed.
        s->addBreaklines(definition, {});
        s->setElevationRanges({{0.0, 2.5, 3}, {2.5, 9.0, 1}});
        AcDbObjectId group;
        EXPECT_EQ(addPointGroup(&db, L"Gruppe", group), Acad::eOk);
        s->addPointGroup(group, {{4, 4, 5}});
    }
    // Four by four cells over an 8 by 8 square give 25 points and 32 triangles. The empty
    // description, style and layer exercise blank strings.
    EXPECT_EQ(addTinSurface(&db, {L"Plane", L"", L"", L""},
                            surfaceFromFunction([](double x, double) { return x; }, 0, 0, 8, 8, 4, 4), ids.base),
              Acad::eOk);
    EXPECT_EQ(addTinVolumeSurface(&db, {L"AA_BB", L"", L"Standard", L"0"}, ids.base, ids.tin, ids.volume), Acad::eOk);
    OpenedObject<AeccDbSurfaceStyle> style(surfaceStyleNamed(&db, L"Standard"), AcDb::kForWrite);
    // The plan settings keep their defaults, which lets the round trip show that model and plan
    // are filed apart.
    AeccTriangleDisplay display;
    display.mode = 4;
    display.exaggerationFactor = 2.5;
    display.model = {false, L"Dreiecke €"};
    EXPECT_EQ(style->setTriangleDisplay(display), Acad::eOk);
    return ids;
}

// An ASSERT here leaves only this function, so the calling test carries on. Sizes are asserted
// before each loop because the loop indexes both lists by the first one's length.
void expectSameSurface(const AeccDbSurfaceTin& a, const AeccDbSurfaceTin& b)
{
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.description(), b.description());
    EXPECT_EQ(a.styleName(), b.styleName());
    EXPECT_EQ(a.surfaceType(), b.surfaceType());
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(a.definitionOption(i), b.definitionOption(i));
    ASSERT_EQ(a.pointFiles().size(), b.pointFiles().size());
    for (std::size_t i = 0; i < a.pointFiles().size(); ++i) {
        EXPECT_EQ(a.pointFiles()[i].path, b.pointFiles()[i].path);
        EXPECT_EQ(a.pointFiles()[i].format, b.pointFiles()[i].format);
    }
    ASSERT_EQ(a.breaklineDefinitions().size(), b.breaklineDefinitions().size());
    for (std::size_t i = 0; i < a.breaklineDefinitions().size(); ++i) {
        EXPECT_EQ(a.breaklineDefinitions()[i].description, b.breaklineDefinitions()[i].description);
        EXPECT_EQ(a.breaklineDefinitions()[i].entities.size(), b.breaklineDefinitions()[i].entities.size());
    }
    ASSERT_EQ(a.elevationRanges().size(), b.elevationRanges().size());
    for (std::size_t i = 0; i < a.elevationRanges().size(); ++i) {
        EXPECT_EQ(a.elevationRanges()[i].minimum, b.elevationRanges()[i].minimum);
        EXPECT_EQ(a.elevationRanges()[i].maximum, b.elevationRanges()[i].maximum);
        EXPECT_EQ(a.elevationRanges()[i].color, b.elevationRanges()[i].color);
    }
    ASSERT_EQ(a.pointGroups().size(), b.pointGroups().size());
    // Handles are compared because object ids belong to one open database, while handles are
    // stored in the file.
    for (std::size_t i = 0; i < a.pointGroups().size(); ++i)
        EXPECT_EQ(a.pointGroups()[i].handle(), b.pointGroups()[i].handle());
    // Exact equality of nine doubles per triangle: both the order of the triangles and every last
    // digit must survive filing.
    EXPECT_EQ(a.surface().triangleArray(), b.surface().triangleArray());
    EXPECT_EQ(a.surface().boundaries().size(), b.surface().boundaries().size());
    EXPECT_EQ(a.surface().breaklines().size(), b.surface().breaklines().size());
}

class SurfaceFiling : public FilingTest {};

TEST_F(SurfaceFiling, DrawingRoundTripsThroughDxf)
{
    const Ids ids = buildSurfaces(db);
    const std::string first = outputPath("surfaces_1.dxf");
    ASSERT_EQ(db.dxfOut(wide(first).c_str()), Acad::eOk);
    // With false the database starts without the default drawing's contents, as dxfIn requires.
    AcDbDatabase loaded(false);
    ASSERT_EQ(loaded.dxfIn(wide(first).c_str()), Acad::eOk) << loaded.lastDxfError();
    const std::vector<AcDbObjectId> surfaces = surfacesOf(&loaded);
    ASSERT_EQ(surfaces.size(), 3u);
    // Pairs are matched by index, so surfacesOf must list the loaded surfaces in the order they
    // were created.
    const AcDbObjectId originals[] = {ids.tin, ids.base, ids.volume};
    for (int i = 0; i < 3; ++i) {
        OpenedObject<AeccDbSurfaceTin> before(originals[i], AcDb::kForRead);
        OpenedObject<AeccDbSurfaceTin> after(surfaces[i], AcDb::kForRead);
        ASSERT_TRUE(after);
        expectSameSurface(*before, *after);
    }
    OpenedObject<AeccDbSurfaceStyle> style(surfaceStyleNamed(&loaded, L"Standard"), AcDb::kForRead);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->triangleDisplay().mode, 4);
    EXPECT_EQ(style->triangleDisplay().exaggerationFactor, 2.5);
    EXPECT_FALSE(style->triangleDisplay().model.visible);
    EXPECT_EQ(style->triangleDisplay().model.layer, L"Dreiecke €");
    EXPECT_TRUE(style->triangleDisplay().plan.visible);
    OpenedObject<AeccDbSurfaceTinVolume> volume(surfaces[2], AcDb::kForRead);
    OpenedObject<AeccDbSurfaceTinVolume> original(ids.volume, AcDb::kForRead);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->volumes().cut, original->volumes().cut);
    EXPECT_EQ(volume->volumes().fill, original->volumes().fill);
    EXPECT_EQ(volume->baseSurfaceId().handle(), ids.base.handle());
    // Without this, two volumes of zero would pass the comparisons above.
    EXPECT_GT(volume->volumes().fill + volume->volumes().cut, 0.0);

    const std::string second = outputPath("surfaces_2.dxf");
    ASSERT_EQ(loaded.dxfOut(wide(second).c_str()), Acad::eOk);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole files.
    EXPECT_TRUE(fileText(first) == fileText(second)) << "files differ: " << first << " " << second;
}

TEST_F(SurfaceFiling, CopiesCarryTheDefinition)
{
    const Ids ids = buildSurfaces(db);
    for (AcDbObjectId id : {ids.tin, ids.volume}) {
        OpenedObject<AeccDbSurfaceTin> original(id, AcDb::kForRead);
        // The clone is never added to a database, so the unique_ptr owns and deletes it.
        std::unique_ptr<AeccDbSurfaceTin> copy(AeccDbSurfaceTin::cast(original->clone()));
        ASSERT_TRUE(copy);
        expectSameSurface(*original, *copy);
    }
}

TEST_F(SurfaceFiling, DamagedSurfaceDataIsRefused)
{
    buildSurfaces(db);
    const std::string good = outputPath("surfaces_good.dxf");
    ASSERT_EQ(db.dxfOut(wide(good).c_str()), Acad::eOk);
    std::string text = fileText(good);
    // A face corner that names no point.
    const std::string marker = " 92\n3\n";
    const std::size_t at = text.find(marker);
    // Calling replace with npos would throw, so the test stops here if no group 92 with value 3
    // was written.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, marker.size(), " 92\n77\n");
    const std::string bad = outputPath("surfaces_bad.dxf");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before dxfIn reads it.
    std::ofstream(bad, std::ios::binary) << text;
    AcDbDatabase target(false);
    EXPECT_NE(target.dxfIn(wide(bad).c_str()), Acad::eOk);
    // A refusal must also say where: the message has to contain the word "line".
    EXPECT_NE(std::wstring(target.lastDxfError()).find(L"line"), std::wstring::npos) << target.lastDxfError();
}

TEST_F(SurfaceFiling, WriteForOutsideReader)
{
    const char* target = outsideReaderTarget();
    if (!target)
        GTEST_SKIP() << "run by ezdxf_audit.py";
    buildSurfaces(db);
    ASSERT_EQ(db.dxfOut(wide(target).c_str()), Acad::eOk);
}

} // namespace

/*
 * Sets up and takes down the environment for the DTMMeshTools tests and offers helpers to fill a
 * drawing. DtmTest starts the civil session, then the display, then loads the module, and its
 * teardown goes the opposite way. The helpers work on the current working database, so they need a
 * running session. Those that open database objects close them again before returning, which
 * leaves the objects free for the code under test.
 */
#pragma once
// A drawing with the civil layer running and DTMMeshTools loaded as the host
// loads it, and small TIN surfaces to annotate.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/acedsysvar.h"
#include "acad/acdocman.h"
#include "acad/dbdatabase.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"
#include "civil/db_surface_style.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"
#include "civil_session.h"
#include "display/model_space_display.h"
#include "land_application.h"

namespace dtm_test {

// Asked for anew at each call and not kept, because opening another drawing changes the working
// database.
inline AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

class DtmTest : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        CivilSessionTest::SetUp();
        vantor::display::startDisplay();
        // The module is loaded by its bare name, so the search path has to be set first.
        vantor::host::setModulePath({VANTOR_MODULE_DIR});
        ASSERT_TRUE(acrxLoadModule(L"DTMMeshTools", false));
    }
    void TearDown() override
    {
        // Unloaded first, while the display and the session it was loaded into still exist.
        acrxUnloadModule(L"DTMMeshTools");
        vantor::display::stopDisplay();
        CivilSessionTest::TearDown();
    }
};

// Six triangles around the centre (0, 0, 10); the ring corners k = 0..5 go
// counter-clockwise from (10, 0), elevation 11 + k.
constexpr double kRing[6][2] = {{10, 0}, {5, 8}, {-5, 8}, {-10, 0}, {-5, -8}, {5, -8}};
// Vertex 0 is the centre and ring corner k is vertex 1 + k. The modulo closes the ring: k = 5
// gives the triangle 0, 6, 1.
inline vantor::civil::TinSurface Hexagon()
{
    vantor::civil::Mesh mesh;
    mesh.vertices.push_back({0, 0, 10});
    for (int k = 0; k < 6; ++k)
        mesh.vertices.push_back({kRing[k][0], kRing[k][1], 11.0 + k});
    for (std::uint32_t k = 0; k < 6; ++k)
        mesh.triangles.push_back({0, 1 + k, 1 + (k + 1) % 6});
    return vantor::civil::TinSurface::fromMesh(mesh);
}

// A line in model space: an entity of another kind than a surface.
inline AcDbObjectId AddLine()
{
    AcDbBlockTable* table = nullptr;
    drawing()->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* model = nullptr;
    table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite);
    table->close();
    AcDbObjectId id;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    model->appendAcDbEntity(id, line);
    // After the append the database owns the line, so it is closed and not deleted.
    line->close();
    model->close();
    return id;
}

inline AcDbObjectId AddSurface(vantor::civil::TinSurface surface, const std::wstring& name = L"DGM",
                               const std::wstring& style = L"", const std::wstring& description = L"")
{
    AcDbObjectId id;
    vantor::civil::NewSurface spec{name, description, style, L""};
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return an id.
    EXPECT_EQ(vantor::civil::addTinSurface(drawing(), spec, std::move(surface), id), Acad::eOk);
    return id;
}

inline void AddStyle(const std::wstring& name, const AeccTriangleDisplay& display)
{
    AcDbObjectId id;
    ASSERT_EQ(vantor::civil::addSurfaceStyle(drawing(), name, id), Acad::eOk);
    AeccDbSurfaceStyle* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, id, AcDb::kForWrite), Acad::eOk);
    style->setTriangleDisplay(display);
    style->close();
}

// The buffer type has to suit the system variable, hence one helper each for reals, shorts and
// points.
inline void SetReal(const wchar_t* name, double value)
{
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
}

inline void SetShort(const wchar_t* name, int value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
}

inline void SetPoint(const wchar_t* name, double x, double y)
{
    // Zero initialisation also sets the third coordinate, which is not assigned below.
    resbuf rb{};
    rb.restype = RTPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
}

inline void AddRange(AcDbObjectId surface, double minimum, double maximum, long color)
{
    CComPtr<IAeccTinSurface> tin = TinSurfaceOf(surface);
    ASSERT_TRUE(tin);
    CComPtr<IAeccSurfaceElevationRanges> ranges;
    ASSERT_TRUE(SUCCEEDED(tin->get_ElevationRanges(&ranges)));
    ASSERT_TRUE(SUCCEEDED(ranges->Add(minimum, maximum, color)));
}

// Cuts each wide character down to one char, so only ASCII text comes through unchanged.
inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace dtm_test

/*
 * Gives the plug-in's tests a drawing with known geometry and helpers to read results back.
 * Reb66Session builds on the civil session: SetUp loads the shipped messages and adds the
 * alignment, a test calls AddSurfaces if it needs terrain, and PolylinesOn collects what a command
 * drew. The free functions supply file paths and the two plane heights, and also serve tests that
 * do not use the session.
 */
#pragma once
// A civil session with the cross-section plug-in's messages and connection,
// a straight alignment and two plane surfaces.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acad/arx.h"
#include "acad/db3dpolyline.h"
#include "acad/hostsession.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/sample_lines_drawing.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"
#include "civil_connection.h"
#include "civil_session.h"
#include "message_table.h"
#include "test_output.h"
#include "win/ui/driver.h"

#include <gtest/gtest.h>

namespace civreb66::test {

inline std::filesystem::path MessageFileSource()
{
    return std::filesystem::path(VANTOR_SOURCE_DIR) / "ARX/CIV_REB66/CIV_REB_OKSTRA_MSG.txt";
}

// Every call empties the folder, so a second call in the same test deletes what the first one's
// files held. Call it only while a test is running, because the name comes from the current test.
inline std::filesystem::path TestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = vantor::test::outputDir() / (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps CR LF as it is, so texts can be compared byte for byte. A file that cannot be
// opened reads as an empty string.
inline std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Ground and formation: planes over the alignment's corridor.
inline double Ground(double x, double y) { return 100.0 + 0.01 * (x - 1000.0) + 0.02 * (y - 2000.0); }
// Falls 3 cm per metre of x, from 1250 at x = 1000 to 1241 at x = 1300. The zero term only uses y,
// so that the signature matches Ground's.
inline double Formation(double x, double y) { return 1250.0 - 0.03 * (x - 1000.0) + 0.0 * y; }

class Reb66Session : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        CivilSessionTest::SetUp();
        // Boxes left over from an earlier test would otherwise count in this one's Messages().
        vantor::win::ui::DialogDriver::Instance().Reset();
        ClearMessageTable();
        LoadMessageTableFromFile(MessageFileSource().wstring().c_str());
        vantor::civil::NewAlignment spec;
        spec.name = L"Achse";
        ASSERT_EQ(vantor::civil::addAlignmentFromElements(Db(), spec, {1000.0, 2000.0}, 0.0,
                                                          {vantor::civil::lineSpec(300.0)}, alignment_),
                  Acad::eOk);
    }
    void TearDown() override
    {
        // The connection is released while the session still exists; the base TearDown comes last.
        ReleaseCivil();
        vantor::win::ui::DialogDriver::Instance().Reset();
        ClearMessageTable();
        CivilSessionTest::TearDown();
    }

    AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

    // A failed ASSERT leaves only this function, and the calling test goes on.
    void AddSurfaces()
    {
        vantor::civil::NewSurface ground;
        ground.name = L"Gelaende";
        AcDbObjectId id;
        ASSERT_EQ(vantor::civil::addTinSurface(
                      Db(), ground, vantor::civil::surfaceFromFunction(Ground, 990, 1970, 1310, 2030, 8, 6), id),
                  Acad::eOk);
        vantor::civil::NewSurface formation;
        formation.name = L"Planum";
        // Only right of the alignment.
        ASSERT_EQ(vantor::civil::addTinSurface(
                      Db(), formation, vantor::civil::surfaceFromFunction(Formation, 990, 1990, 1310, 2000, 8, 2), id),
                  Acad::eOk);
    }

    // 3D polylines of model space on the layer, their vertices.
    std::vector<std::vector<AcGePoint3d>> PolylinesOn(const wchar_t* layer)
    {
        std::vector<std::vector<AcGePoint3d>> found;
        AcDbBlockTable* table = nullptr;
        if (Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
            return found;
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
        table->close();
        if (!space)
            return found;
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; it && !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            const bool wanted = AcDb3dPolyline::cast(entity) && CString(entity->layer()) == layer;
            // The id is taken while the entity is open, because the vertices are read through it
            // after the close.
            const AcDbObjectId id = entity->objectId();
            if (wanted) {
                // 256 is ByLayer: a polyline on this layer with a colour of its own fails the
                // calling test.
                EXPECT_EQ(entity->colorIndex(), 256);
            }
            entity->close();
            if (!wanted)
                continue;
            std::vector<AcGePoint3d> points;
            // If the vertices cannot be read, the polyline is still returned, with no points, so
            // the number found stays right.
            if (const auto vertices = vantor::civil::entityVertices(id))
                for (const auto& p : *vertices)
                    points.push_back(AcGePoint3d(p.x, p.y, p.z));
            found.push_back(points);
        }
        // The iterator belongs to the caller and goes before the record it walks is closed.
        delete it;
        space->close();
        return found;
    }

    AcDbObjectId alignment_;
};

}  // namespace civreb66::test

/*
 * Builds one fixed drawing afresh before each test that uses the fixture, and keeps the ids that
 * tests need to address its objects. The base SetUp has to run first, because the drawing and the
 * document used here come from the session. After that, each alignment is created before the
 * profiles and sample lines that hang on it, and points come before the groups that select them by
 * number. A failed ASSERT leaves SetUp at once, and GoogleTest then does not run the test body.
 * Last, an empty output folder is mapped to drive R.
 */
#pragma once
// A drawing for the report dialogs and commands: two sites (one more
// without alignments) and three siteless alignments, profiles, a
// sample-line group, two corridors, a TIN surface and five COGO points in
// the groups "Alle" and "Eins".

#include "civil/corridors_drawing.h"
#include "civil/points_drawing.h"
#include "civil/profile_geometry.h"
#include "civil/sample_lines_drawing.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"
#include "entity_access.h"
#include "report_test_support.h"
#include "test_output.h"
#include "win/paths.h"

namespace report_test {

class ReportDrawing : public ReportSession {
protected:
    void SetUp() override
    {
        ReportSession::SetUp();
        using vantor::civil::arcSpec;
        using vantor::civil::lineSpec;
        // The elements add up to 100 + 50 + 240 = 390, the station at which the profile below
        // ends. That profile climbs 7.8 over 390, a steady 2 %.
        achse_ = AddAlignment(L"Achse", {lineSpec(100), arcSpec(200, 50), lineSpec(240)});
        ASSERT_FALSE(vantor::civil::addSampleLinesAtStations(achse_, L"Querprofile", {50, 300}, 10, 10).isNull());
        profile_ = vantor::civil::addProfile(achse_, L"Gradiente", {{0, 100}, {390, 107.8}});
        ASSERT_FALSE(profile_.isNull());
        AddAlignment(L"Nebenachse", {lineSpec(390)});
        zufahrt_ = AddAlignment(L"Zufahrt", {lineSpec(50)});
        // The two profiles of this alignment differ in direction, P1 rising from 10 to 11 and P2
        // falling from 12 to 11, so a mix-up shows in the heights.
        ASSERT_FALSE(vantor::civil::addProfile(zufahrt_, L"P1", {{0, 10}, {50, 11}}).isNull());
        ASSERT_FALSE(vantor::civil::addProfile(zufahrt_, L"P2", {{0, 12}, {50, 11}}).isNull());
        AcDbObjectId site;
        ASSERT_EQ(vantor::civil::addSite(Db(), L"Nord", site), Acad::eOk);
        nord1_ = AddAlignment(L"N1", {lineSpec(80)}, 0.0, site);
        ASSERT_FALSE(vantor::civil::addSampleLinesAtStations(nord1_, L"Nordprofile", {10}, 5, 5).isNull());
        // This id is overwritten by the next addSite before any alignment uses it, which is what
        // keeps "Leer" empty.
        ASSERT_EQ(vantor::civil::addSite(Db(), L"Leer", site), Acad::eOk);
        ASSERT_EQ(vantor::civil::addSite(Db(), L"Sued", site), Acad::eOk);
        AddAlignment(L"S1", {lineSpec(60)}, 0.0, site);
        ASSERT_FALSE(vantor::civil::addCorridorFromFile(Db(), "two_lanes.corridor").isNull());
        ASSERT_FALSE(vantor::civil::addCorridorFromFile(Db(), "side_road.corridor").isNull());
        vantor::civil::NewSurface spec;
        spec.name = L"Gelaende";
        // The ground rises 1 % along x and is level along y: 100 at x = 1000 and 100.5 at x =
        // 1050.
        ASSERT_EQ(vantor::civil::addTinSurface(
                      Db(), spec,
                      vantor::civil::surfaceFromFunction([](double x, double) { return 100 + 0.01 * (x - 1000); },
                                                         900, 1700, 1500, 2300, 6, 6),
                      surface_),
                  Acad::eOk);
        points_ = vantor::civil::addPoints(Db(), {{1010, 2001, 100, L"P1", L"BAUM"},
                                                  {1020, 1999, 101, L"P2", L"BAUM"},
                                                  {1030, 2002, 102, L"P3", L""},
                                                  {1040, 1998, 103, L"P4", L""},
                                                  {1050, 2003, 104, L"P5", L"MAST"}});
        AcDbObjectId group;
        ASSERT_EQ(vantor::civil::addPointGroup(Db(), L"Alle", group), Acad::eOk);
        // The ranges rely on the five points being numbered from 1 in the order given above;
        // "Eins" then holds P3 alone.
        SetGroupNumbers(document_, L"Alle", L"1-5");
        ASSERT_EQ(vantor::civil::addPointGroup(Db(), L"Eins", group), Acad::eOk);
        SetGroupNumbers(document_, L"Eins", L"3");
        // Output paths "R:\..." land in the test's own folder.
        outDir_ = vantor::test::outputDir() / "commands" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run are removed, so a workbook or text found later was written
        // by this test.
        std::filesystem::remove_all(outDir_);
        std::filesystem::create_directories(outDir_);
        vantor::win::SetDriveRoot(L'R', outDir_.string());
    }

    // Handle as a std::wstring, ready to be compared or built into input text.
    static std::wstring Handle(AcDbObjectId id) { return W(EntityHandleText(id)); }

    // Only objects with a member here can be reached by id; "Nebenachse", "S1" and the corridors
    // are found by name.
    AcDbObjectId achse_;
    AcDbObjectId zufahrt_;
    AcDbObjectId nord1_;
    AcDbObjectId profile_;
    AcDbObjectId surface_;
    std::vector<AcDbObjectId> points_;
    std::filesystem::path outDir_;
};

}  // namespace report_test

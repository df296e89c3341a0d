// A base moved while the plug-in that follows it was away: unloaded in the
// session (ARXUNLOAD, MOVE, ARXLOAD), or the drawing moved and saved by a
// session without the plug-ins and opened again with them. What stands on the
// base ends as when the plug-in saw the move, and UNDO takes back the catch-up
// before the move. A drawing whose plug-ins never
// noted where its bases stood (saved by an earlier release) names each
// dependant with its base, once: the next save notes them.
#include <gtest/gtest.h>

#include <string>

#include "drawn_dependants.h"

using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

struct Away {
    const char* name;
    bool islands;          // else the sample job's drawing
    const char* plugIn;
    std::string moved;     // the base MOVE takes
    std::string followed;  // TYPE@LAYER=N: what the move must change
};

class MovedWhileAway : public ::testing::TestWithParam<Away> {};

TEST_P(MovedWhileAway, WhatStandsOnTheBaseCatchesUpOnTheLoad)
{
    const Away& c = GetParam();
    const fs::path dir = outputDir() / "moved_while_away" / c.name;
    DrawnDependants d = c.islands ? IslandsDrawing(dir) : SampleJobDrawing(dir);
    const std::string move = "MOVE\n" + c.moved + "\n0,0\n2,1\n";
    Outcome r = d.session("seen", move);
    ASSERT_EQ(r.status, 0) << r.out;

    r = d.session("unloaded", std::string("ARXUNLOAD ") + c.plugIn + "\n" + move + "ARXLOAD " + c.plugIn + "\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(d.differences("seen", "unloaded", c.followed), "");

    // UNDO takes back the catch-up, then the move: the drawing as it was.
    r = d.session("untouched", "");
    ASSERT_EQ(r.status, 0) << r.out;
    r = d.session("undone", std::string("ARXUNLOAD ") + c.plugIn + "\n" + move + "ARXLOAD " + c.plugIn + "\nUNDO 2\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string unchanged = c.followed.substr(0, c.followed.find('=')) + "=0";
    EXPECT_EQ(d.differences("untouched", "undone", unchanged), "");

    r = d.session("moved_without", move, "");
    ASSERT_EQ(r.status, 0) << r.out;
    const fs::path drawn = d.drawing;
    d.drawing = dir / "moved_without.dxf";
    r = d.session("reopened", "");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(has(r.out, "nicht bekannt")) << r.out;
    d.drawing = drawn;
    EXPECT_EQ(d.differences("seen", "reopened", c.followed), "");
}

const Away kAway[] = {
    {"Lanes", false, "civ_lanes", "#1F", "LWPOLYLINE@Fahrstreifen=4"},
    {"Widening", false, "CIV_Widening", "#3C", "LWPOLYLINE@0=1"},
    {"BusBay", false, "CIV_Widening", "#40", "LWPOLYLINE@0=1"},
    {"KerbReturn", false, "Tractrix", "#6F", "VERTEX@0=2"},
    {"SlopeHatching", false, "CIV_HatchPoly", "#25", "LINE@BOESCHUNG_AUFTRAG=3"},
    {"Islands", true, "CIV_Islands", "#{A}", "LWPOLYLINE@Insel=2"},
};

INSTANTIATE_TEST_SUITE_P(Families, MovedWhileAway, ::testing::ValuesIn(kAway),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample job's drawing of an earlier main, its slope hatching's lower
// edge #25 moved without the plug-ins: loaded, each plug-in names what it
// cannot tell about, with its handle and its bases, and leaves it as drawn;
// saved so, the drawing names nothing any more.
TEST(MovedWhileAwayEarlier, WhatNoReleaseNotedIsNamedOnceWithItsHandles)
{
    const fs::path dir = outputDir() / "moved_while_away" / "earlier";
    fs::remove_all(dir);
    fs::create_directories(dir);
    DrawnDependants d{dir, fs::path(VANTOR_TEST_DIR) / "earlier_mains/sample_out.dxf",
                      "--support " + shellWord(fs::path(VANTOR_SOURCE_DIR) / "samples/vantor"), {}};
    Outcome r = d.session("moved_without", "MOVE\n#25\n0,0\n1,0\n", "");
    ASSERT_EQ(r.status, 0) << r.out;
    d.drawing = dir / "moved_without.dxf";
    r = d.session("named", "");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string unknown = ", w\xC3\xA4hrend das Programm nicht geladen war, ist nicht bekannt.";
    for (const std::string& said : {
             "Fahrstreifengrenze 3C bleibt, wie gezeichnet: ob die Basis 1F ge\xC3\xA4ndert wurde" + unknown,
             "Fahrstreifenschraffur B0 bleibt, wie gezeichnet: ob die Basen 3C, 40 ge\xC3\xA4ndert wurden" + unknown,
             "Verbreiterung 4A bleibt, wie gezeichnet: ob die Basis 3C ge\xC3\xA4ndert wurde" + unknown,
             "Busbucht 63 bleibt, wie gezeichnet: ob die Basis 40 ge\xC3\xA4ndert wurde" + unknown,
             "Ausrundung 74 bleibt, wie gezeichnet: ob die Basen 1F, 73 ge\xC3\xA4ndert wurden" + unknown,
             "B\xC3\xB6schungsschraffur CIV_HATCHPOLY_1 bleibt, wie gezeichnet: ob die Basen 24, 25, 26 "
             "ge\xC3\xA4ndert wurden" + unknown})
        EXPECT_EQ(occurrences(r.out, said), 1u) << said << "\n" << r.out;
    // Left as drawn: the slope lines still end where the edge was.
    EXPECT_EQ(d.differences("moved_without", "named", "LINE@0=0"), "");
    d.drawing = dir / "named.dxf";
    r = d.session("quiet", "");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(has(r.out, "nicht bekannt")) << r.out;
}

} // namespace

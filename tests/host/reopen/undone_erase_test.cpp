// A base moved, so that its reactor rebuilds what stands on it, then that
// dependant erased (or deleted by its plug-in) and the erase undone: the
// drawing is exactly as after the move alone, also when UNDO takes back
// several commands at once. Every drawing must pass an outside reader's audit.
#include <gtest/gtest.h>

#include <string>

#include "drawn_dependants.h"

using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

struct Undone {
    const char* name;
    bool islands;         // else the sample job's drawing
    std::string moved;    // the base MOVE takes
    std::string erased;   // the lines that erase the rebuilt dependant, then UNDO
    std::string followed; // TYPE@LAYER=N: what the move must have changed
};

class UndoneErase : public ::testing::TestWithParam<Undone> {};

TEST_P(UndoneErase, GivesBackTheDependantAsTheMoveLeftIt)
{
    const Undone& c = GetParam();
    const fs::path dir = outputDir() / "undone_erase" / c.name;
    const DrawnDependants d = c.islands ? IslandsDrawing(dir) : SampleJobDrawing(dir);
    const std::string move = "MOVE\n" + c.moved + "\n0,0\n2,1\n";
    Outcome r = d.session("moved", move);
    ASSERT_EQ(r.status, 0) << r.out;
    r = d.session("undone", move + c.erased);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(d.differences("moved", "undone", c.followed), "");
}

const Undone kUndone[] = {
    // The kerb return #70 on the road #1F: a polyline whose vertices the
    // rebuild replaces.
    {"KerbReturnErased", false, "#1F", "ERASE #70\nUNDO\n", "VERTEX@0=2"},
    {"KerbReturnDeleted", false, "#1F", "C3D_TRACTRIXDELETE #70\nUNDO\n", "VERTEX@0=2"},
    // UNDO 2 over the delete and a move of the side road #6F.
    {"KerbReturnDeletedAndSideRoadMoved", false, "#1F", "C3D_TRACTRIXDELETE #70\nMOVE\n#6F\n0,0\n1,1\nUNDO 2\n",
     "VERTEX@0=2"},
    // The widening #48 on the lane boundary #3C, the bus bay #60 on #40.
    {"Widening", false, "#3C", "ERASE #48\nUNDO\n", "LWPOLYLINE@0=1"},
    {"BusBay", false, "#40", "ERASE #60\nUNDO\n", "LWPOLYLINE@0=1"},
    // The slope hatching on its upper edge #24, deleted by its rebuilt hatch.
    {"SlopeHatching", false, "#24", "CIV_HATCHPOLY_DELETE\n#205\nUNDO\n", "LINE@BOESCHUNG_AUFTRAG=3"},
    {"DropIsland", true, "#{A}", "c3d_Islands_Delete\n#{drop}\n\nUNDO\n", "LWPOLYLINE@Insel=2"},
    {"DropIslandErased", true, "#{A}", "ERASE #{drop}\nUNDO\n", "LWPOLYLINE@Insel=2"},
};

INSTANTIATE_TEST_SUITE_P(Dependants, UndoneErase, ::testing::ValuesIn(kUndone),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

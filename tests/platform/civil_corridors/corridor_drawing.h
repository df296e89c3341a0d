#pragma once
// The drawing the corridor tests share: a straight alignment of 200 m with a
// profile rising 2 % from 100 m, and the crowned corridor of crown.corridor
// along it.
#include "civil/alignment_builder.h"
#include "civil/civil_fixtures.h"
#include "civil/corridors_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantor::test {

struct CorridorDrawing {
    AcDbObjectId alignment;
    AcDbObjectId profile;
    AcDbObjectId corridor;
};

inline CorridorDrawing addCrownCorridor(AcDbDatabase* db)
{
    using namespace vantor::civil;
    CorridorDrawing d;
    NewAlignment spec;
    spec.name = L"Achse 1";
    EXPECT_EQ(addAlignmentFromElements(db, spec, {1000, 2000}, 0.0, {lineSpec(200)}, d.alignment), Acad::eOk);
    d.profile = addProfile(d.alignment, L"Gradiente", {{0, 100}, {200, 104}});
    EXPECT_FALSE(d.profile.isNull());
    d.corridor = addCorridorFromFile(db, std::filesystem::path(VANTOR_TEST_DIR) / "crown.corridor");
    return d;
}

} // namespace vantor::test

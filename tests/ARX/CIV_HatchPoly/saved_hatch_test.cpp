/*
 * Builds three slope hatchings in one drawing with the fixture's single hatch object, writes the
 * drawing as DXF and reads it into a second database. The handle list is copied after each build,
 * because the next build uses the same object. Every handle kept must then open in the second
 * database as an entity on layer BOESCHUNG.
 */
#include <gtest/gtest.h>

#include "dxf_filing.h"
#include "hatch_fixture.h"

using namespace hatch_test;

namespace {

class SavedHatch : public HatchDrawingTest {};

// Slope lines, corner and wedge lines, solids at the back, a ring and a
// four-point holder in one drawing, saved and read back.
TEST_F(SavedHatch, DrawingForOutsideReader)
{
    std::vector<CString> handles;
    hatch.m_patternSolid = 1;
    hatch.m_perpendicularLines = 1;
    Edges({{0, 10}, {10, 10}, {10, 20}}, {{0, 0}, {20, 0}, {20, 20}});
    ASSERT_EQ(hatch.createHatchPoly(), 0);
    handles.push_back(hatch.m_handles);

    hatch.m_perpendicularLines = 0;
    Edges({{100, 0}, {130, 0}, {130, 30}, {100, 30}}, {{110, 10}, {120, 10}, {120, 20}, {110, 20}}, true);
    ASSERT_EQ(hatch.createHatchPoly(), 0);
    handles.push_back(hatch.m_handles);

    hatch.m_boundaryType = L"4BOUNDING_POINTS";
    for (auto p : {AcGePoint3d(200, 10, 0), AcGePoint3d(220, 10, 0), AcGePoint3d(220, 0, 0), AcGePoint3d(200, 0, 0)})
        hatch.m_boundingPoints.append(p);
    ASSERT_EQ(hatch.createHatchPoly(), 0);
    handles.push_back(hatch.m_handles);

    // A path from outsideReaderTarget takes the place of the test's own output file, so that
    // another program can read the same drawing.
    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("slope_hatch.dxf");
    ASSERT_EQ(db_->dxfOut(vantor::test::wide(path).c_str()), Acad::eOk);

    // Made without a default drawing, as dxfIn fills a database that is still empty.
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(reloaded.dxfIn(vantor::test::wide(path).c_str()), Acad::eOk);
    for (const CString& list : handles) {
        CStringArray texts;
        SplitText(list, L";", &texts);
        ASSERT_GT(texts.GetSize(), 0);
        for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
            AcDbObjectId id;
            // With false no new id is made for an unknown handle, so a lost entity shows as an
            // error.
            EXPECT_EQ(reloaded.getAcDbObjectId(id, false, AcDbHandle(texts[i].GetString())), Acad::eOk)
                << texts[i].GetString();
            AcDbEntity* entity = nullptr;
            ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
            EXPECT_STREQ(entity->layer(), L"BOESCHUNG");
            entity->close();
        }
    }
}

}  // namespace

/*
 * Checks a drawing's style lists and settings: how a style is chosen by name, what a new drawing
 * contains, which names may be added and what a DXF round trip keeps. drawingSettingsId gives the
 * id of the drawing's one settings object. Changes are made on that object once it is open for
 * write, while styleNames and drawingSetting read straight from a database.
 */
#include "civil/drawing_settings.h"

#include "../acad/db_fixture.h"

#include "dxf_filing.h"

using namespace vantor::civil;

namespace {

class DrawingSettingsTest : public DbTest {};

TEST(ChooseStyle, NameElseStandardElseFirst)
{
    struct Case {
        std::vector<std::wstring> names;
        std::wstring requested;
        int chosen;
    };
    // chosen is an index into names, or -1 for an empty list. With A, Standard, B, asking for B
    // gives 2 and an unknown name falls back to Standard at 1; spelled in lower case, Standard is
    // not recognised, so the first entry, 0, is taken.
    const Case cases[] = {
        {{L"A", L"Standard", L"B"}, L"B", 2},
        {{L"A", L"Standard", L"B"}, L"missing", 1},
        {{L"A", L"standard", L"B"}, L"missing", 0}, // exact compare
        {{L"A", L"Standard", L"B"}, L"", 1},
        {{}, L"A", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseStyle(c.names, c.requested), c.chosen);
}

TEST_F(DrawingSettingsTest, NewDrawingHasStandardEverywhereAndIsMadeOnce)
{
    AcDbObjectId first, second;
    ASSERT_EQ(drawingSettingsId(db.get(), first), Acad::eOk);
    ASSERT_EQ(drawingSettingsId(db.get(), second), Acad::eOk);
    EXPECT_EQ(first, second);
    for (int k = 0; k < kStyleKindCount; ++k)
        EXPECT_EQ(styleNames(db.get(), StyleKind(k)), std::vector<std::wstring>{L"Standard"});
    EXPECT_EQ(drawingSetting(db.get(), DrawingSetting::ProfileViewBandSet), L"Standard");
    EXPECT_EQ(drawingSetting(db.get(), DrawingSetting::FeatureLineLayer), L"");
}

TEST_F(DrawingSettingsTest, AddRefusesEmptyAndDuplicateNames)
{
    AcDbObjectId id;
    ASSERT_EQ(drawingSettingsId(db.get(), id), Acad::eOk);
    AeccDbDrawingSettings* settings = nullptr;
    ASSERT_EQ(acdbOpenObject(settings, id, AcDb::kForRead), Acad::eOk);
    // Opened for read first, to show that adding is refused then. The refused call must leave
    // nothing behind, or the same name would be a duplicate after upgradeOpen.
    EXPECT_EQ(settings->addStyle(StyleKind::ProfileStyle, L"Design"), Acad::eNotOpenForWrite);
    ASSERT_EQ(settings->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(settings->addStyle(StyleKind::ProfileStyle, L"Design"), Acad::eOk);
    EXPECT_EQ(settings->addStyle(StyleKind::ProfileStyle, L"Design"), Acad::eDuplicateKey);
    EXPECT_EQ(settings->addStyle(StyleKind::ProfileStyle, L""), Acad::eInvalidInput);
    // Standard holds index 0, so the first added style gets 1. The lists are separate for each
    // kind, so PointStyle does not know the name.
    EXPECT_EQ(settings->styleIndex(StyleKind::ProfileStyle, L"Design"), 1);
    EXPECT_EQ(settings->styleIndex(StyleKind::PointStyle, L"Design"), -1);
    settings->close();
}

TEST_F(DrawingSettingsTest, SurvivesDxfSaveAndLoad)
{
    AcDbObjectId id;
    ASSERT_EQ(drawingSettingsId(db.get(), id), Acad::eOk);
    AeccDbDrawingSettings* settings = nullptr;
    ASSERT_EQ(acdbOpenObject(settings, id, AcDb::kForWrite), Acad::eOk);
    // Umlauts and the euro sign check that text beyond ASCII survives the file's encoding.
    settings->addStyle(StyleKind::ProfileViewBandSet, L"Bänder € 1");
    settings->addStyle(StyleKind::AlignmentStyle, L"Achse");
    settings->setSetting(DrawingSetting::ProfileLayer, L"C-Längsschnittlinie");
    settings->setSetting(DrawingSetting::AlignmentStyle, L"");
    settings->close();

    const std::wstring file = vantor::test::wide(vantor::test::outputPath("settings.dxf"));
    ASSERT_EQ(db->dxfOut(file.c_str()), Acad::eOk);
    AcDbDatabase loaded;
    ASSERT_EQ(loaded.dxfIn(file.c_str()), Acad::eOk);
    // Compares each kind and setting with the source drawing, including those left at their
    // defaults; k in the message tells which one differs.
    for (int k = 0; k < kStyleKindCount; ++k)
        EXPECT_EQ(styleNames(&loaded, StyleKind(k)), styleNames(db.get(), StyleKind(k))) << k;
    for (int k = 0; k < kDrawingSettingCount; ++k)
        EXPECT_EQ(drawingSetting(&loaded, DrawingSetting(k)), drawingSetting(db.get(), DrawingSetting(k)))
            << k;
    EXPECT_EQ(styleNames(&loaded, StyleKind::ProfileViewBandSet).back(), L"Bänder € 1");
}

} // namespace

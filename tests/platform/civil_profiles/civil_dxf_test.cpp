/*
 * Saves a drawing with civil objects as DXF, loads it into a second database and compares the two.
 * buildCivilDrawing fills the fixture's database, and only() then fetches the objects to compare
 * from either one. Saving the loaded drawing again must give the same text, while a file with two
 * PVIs at one station must be refused. Clones are checked as well, and one test writes the drawing
 * for an external reader when a target is given.
 */
#include "civil_test_fixture.h"
#include "dxf_filing.h"

#include "civil/civil_automation.h"
#include "civil/civil_fixtures.h"
#include "civil/drawing_settings.h"
#include "civil/feature_line_entity.h"
#include "civil/profile_entities.h"

#include <fstream>
#include <memory>

using namespace vantor::civil;
using namespace vantor::test;

namespace {

class CivilDxfTest : public CivilTest {
 protected:
  // Settings, a profile with every kind of curve, a view drawing it, a feature line.
  void buildCivilDrawing() {
    AcDbObjectId settingsId;
    ASSERT_EQ(drawingSettingsId(db.get(), settingsId), Acad::eOk);
    AeccDbDrawingSettings* settings = nullptr;
    ASSERT_EQ(acdbOpenObject(settings, settingsId, AcDb::kForWrite), Acad::eOk);
    settings->addStyle(StyleKind::ProfileStyle, L"Entwurf");
    settings->setSetting(DrawingSetting::FeatureLineLayer, L"Kante");
    // An object open for write cannot be opened a second time, so it is closed before later steps
    // that may need the settings.
    settings->close();

    // The grades between the PVIs are +3/150, -2/150, +3/150 and -4/150. The curves at 150 and 450
    // are therefore crests and the one at 300 is a sag, so circular curves occur in both
    // directions.
    profile = addProfile(alignment, L"Gradiente Süd",
                         {{0, 100, VerticalCurveKind::None, 0},
                          {150, 103, VerticalCurveKind::Parabolic, 80},
                          {300, 101, VerticalCurveKind::Circular, 2000},
                          {450, 104, VerticalCurveKind::Circular, 3000},
                          {600, 100, VerticalCurveKind::None, 0}});
    ASSERT_FALSE(profile.isNull());
    CComPtr<IAeccProfileViews> views;
    // Assigning to p takes over the returned reference without adding one. An extra reference
    // would never be released and would fail the live-object check in TearDown.
    views.p = newProfileViews(alignment);
    DoublesVariant location{50, -200, 0};
    CComPtr<IAeccProfileView> view;
    ASSERT_EQ(views->Add(CComBSTR(L"Höhenplan"), CComBSTR(L""), location.v, CComVariant(), CComVariant(), &view),
              S_OK);
    CComPtr<IAeccProfileViewProfiles> entries;
    view->get_ProfileViewProfiles(&entries);
    CComPtr<IAeccProfileViewProfile> entry;
    // The new view already lists the alignment's profile as entry 0. Drawing is switched on for
    // it, which the tests later confirm with draws().
    ASSERT_EQ(entries->Item(CComVariant(0), &entry), S_OK);
    ASSERT_EQ(entry->put_Draw(VARIANT_TRUE), S_OK);
    featureLine = addFeatureLine(site, L"Insel 1", {{0, 0, 1, 0.5}, {10, 0, 2, 0}, {10, 10, 3, 0}});
    ASSERT_FALSE(featureLine.isNull());
  }

  // Scans model space and returns the last object of type T, or null if there is none, so the
  // result is unambiguous when the drawing holds a single one. The pointer is taken from the id's
  // stub without opening the object; the database keeps ownership, so it must not outlive the
  // database.
  template <class T>
  static const T* only(AcDbDatabase& database) {
    AcDbBlockTable* table = nullptr;
    database.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
    table->close();
    const T* found = nullptr;
    for (const AcDbObjectId& id : space->entityIds())
      if (const T* t = T::cast(id.stub()->object)) found = t;
    space->close();
    return found;
  }

  AcDbObjectId profile, featureLine;
};

TEST_F(CivilDxfTest, ProfilesViewsFeatureLinesAndSettingsRoundTrip) {
  buildCivilDrawing();
  const std::string first = outputPath("civil_round_trip.dxf");
  const std::string second = outputPath("civil_round_trip_again.dxf");
  ASSERT_EQ(db->dxfOut(wide(first).c_str()), Acad::eOk);
  AcDbDatabase loaded;
  ASSERT_EQ(loaded.dxfIn(wide(first).c_str()), Acad::eOk);

  const auto* p0 = only<AeccDbProfile>(*db);
  const auto* p1 = only<AeccDbProfile>(loaded);
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->name(), p0->name());
  EXPECT_EQ(p1->type(), p0->type());
  // Object ids belong to one database, so references are compared across the two by handle, which
  // the file preserves.
  EXPECT_EQ(p1->alignmentId().handle(), alignment.handle());
  ASSERT_EQ(p1->geometry().count(), 5);
  for (int i = 0; i < 5; ++i) {
    const Pvi& a = p0->geometry().pvis()[i];
    const Pvi& b = p1->geometry().pvis()[i];
    // Compared exactly, without a tolerance: the file has to carry enough digits to restore each
    // double.
    EXPECT_EQ(b.station, a.station);
    EXPECT_EQ(b.elevation, a.elevation);
    EXPECT_EQ(b.curve, a.curve);
    EXPECT_EQ(b.curveParameter, a.curveParameter);
  }
  const auto* v1 = only<AeccDbProfileView>(loaded);
  ASSERT_TRUE(v1);
  EXPECT_EQ(v1->name(), L"Höhenplan");
  EXPECT_EQ(v1->location(), AcGePoint3d(50, -200, 0));
  // The view must point at the profile in the loaded database, so its stored reference has to be
  // resolved to the new id.
  EXPECT_TRUE(v1->draws(p1->objectId()));
  const auto* f1 = only<AeccDbFeatureLine>(loaded);
  ASSERT_TRUE(f1);
  EXPECT_EQ(f1->name(), L"Insel 1");
  EXPECT_EQ(f1->siteId().handle(), site.handle());
  EXPECT_EQ(f1->geometry().coordinates(), only<AeccDbFeatureLine>(*db)->geometry().coordinates());
  EXPECT_EQ(f1->geometry().points()[0].bulge, 0.5);
  EXPECT_EQ(styleNames(&loaded, StyleKind::ProfileStyle), (std::vector<std::wstring>{L"Standard", L"Entwurf"}));
  EXPECT_EQ(drawingSetting(&loaded, DrawingSetting::FeatureLineLayer), L"Kante");

  // Written again, the drawing is the same file.
  ASSERT_EQ(loaded.dxfOut(wide(second).c_str()), Acad::eOk);
  // Comparing the whole text also catches changes in order or in written fields that are not
  // checked one by one above.
  EXPECT_EQ(fileText(first), fileText(second));
}

TEST_F(CivilDxfTest, AProfileWhosePvisDoNotFitIsNotLoaded) {
  addProfile(alignment, L"P", {{0, 100, VerticalCurveKind::None, 0}, {100, 102, VerticalCurveKind::None, 0}});
  const std::string path = outputPath("bad_profile.dxf");
  ASSERT_EQ(db->dxfOut(wide(path).c_str()), Acad::eOk);
  // Make both PVIs share one station.
  std::string content = fileText(path);
  // The second PVI's station as a group code 40 line and its value. The line breaks at both ends
  // keep it from matching part of a longer number. With 0.0 in its place, both PVIs lie at station
  // 0.
  const std::string second = "\n 40\n100.0\n";
  const auto at = content.find(second);
  ASSERT_NE(at, std::string::npos);
  content.replace(at, second.size(), "\n 40\n0.0\n");
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before dxfIn reads it. Binary mode leaves the line ends as they are.
  std::ofstream(path, std::ios::binary) << content;
  AcDbDatabase loaded;
  EXPECT_NE(loaded.dxfIn(wide(path).c_str()), Acad::eOk);
}

// Run by ezdxf_audit.py: the drawing for the outside reader.
TEST_F(CivilDxfTest, WriteForOutsideReader) {
  const char* target = outsideReaderTarget();
  if (!target) GTEST_SKIP() << "run by ezdxf_audit.py";
  buildCivilDrawing();
  ASSERT_EQ(db->dxfOut(wide(target).c_str()), Acad::eOk);
}

}  // namespace

namespace {

// Copies (and undo records) go through the binary filing.
TEST_F(CivilDxfTest, CopiesKeepEveryField) {
  buildCivilDrawing();
  const auto* profile = only<AeccDbProfile>(*db);
  // A clone belongs to no database, so the test owns it and the unique_ptr deletes it.
  std::unique_ptr<AeccDbProfile> profileCopy(AeccDbProfile::cast(profile->clone()));
  ASSERT_TRUE(profileCopy);
  EXPECT_EQ(profileCopy->name(), profile->name());
  EXPECT_EQ(profileCopy->style(), profile->style());
  // Within one database a copy keeps the same ids, so no detour through handles is needed here.
  EXPECT_EQ(profileCopy->alignmentId(), alignment);
  ASSERT_EQ(profileCopy->geometry().count(), 5);
  // Index 2 is the circular curve at station 300, built with parameter 2000.
  EXPECT_EQ(profileCopy->geometry().pvis()[2].curveParameter, 2000);

  const auto* view = only<AeccDbProfileView>(*db);
  std::unique_ptr<AeccDbProfileView> viewCopy(AeccDbProfileView::cast(view->clone()));
  ASSERT_TRUE(viewCopy);
  EXPECT_EQ(viewCopy->name(), view->name());
  EXPECT_EQ(viewCopy->bandSet(), view->bandSet());
  EXPECT_EQ(viewCopy->location(), view->location());
  EXPECT_TRUE(viewCopy->draws(profile->objectId()));

  const auto* line = only<AeccDbFeatureLine>(*db);
  std::unique_ptr<AeccDbFeatureLine> lineCopy(AeccDbFeatureLine::cast(line->clone()));
  ASSERT_TRUE(lineCopy);
  EXPECT_EQ(lineCopy->name(), line->name());
  EXPECT_EQ(lineCopy->siteId(), site);
  EXPECT_EQ(lineCopy->geometry().coordinates(), line->geometry().coordinates());
  EXPECT_EQ(lineCopy->geometry().points()[0].bulge, 0.5);

  AcDbObjectId settingsId;
  ASSERT_EQ(drawingSettingsId(db.get(), settingsId), Acad::eOk);
  AeccDbDrawingSettings* settings = nullptr;
  // Opening for read is enough, since cloning leaves the source unchanged.
  ASSERT_EQ(acdbOpenObject(settings, settingsId, AcDb::kForRead), Acad::eOk);
  std::unique_ptr<AeccDbDrawingSettings> settingsCopy(AeccDbDrawingSettings::cast(settings->clone()));
  ASSERT_TRUE(settingsCopy);
  EXPECT_EQ(settingsCopy->styleNames(StyleKind::ProfileStyle), settings->styleNames(StyleKind::ProfileStyle));
  EXPECT_EQ(settingsCopy->setting(DrawingSetting::FeatureLineLayer), L"Kante");
  settings->close();
}

}  // namespace

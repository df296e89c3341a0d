// The host's script commands that build profiles and feature lines.
#include "../civil/civil_fixture.h"

#include "civil/alignment_builder.h"
#include "civil/civil_automation.h"
#include "civil/civil_drawing.h"
#include "civil/db_site.h"
#include "civil/feature_line_entity.h"
#include "civil/object_view.h"
#include "civil/profile_entities.h"

#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"

using namespace vantor::civil;

namespace {

class ProfileCommands : public CivilSession {
 protected:
  // Gives the handle in hexadecimal behind a "#", the form in which these scripts refer to an
  // entity. A 64-bit handle needs at most 16 digits, so the buffer is ample.
  static std::wstring handleOf(AcDbObjectId id) {
    ACHAR text[32];
    id.handle().getIntoAsciiBuffer(text);
    return std::wstring(L"#") + text;
  }
};

TEST_F(ProfileCommands, ProfileFromPvisOfAScript) {
  NewAlignment spec;
  spec.name = L"Achse";
  AcDbObjectId alignment;
  ASSERT_EQ(addAlignmentFromElements(db(), spec, {0, 0}, 0.0, {lineSpec(500)}, alignment), Acad::eOk);
  // A PVI is written as station,elevation; a third number puts a parabola there, so "200,104,80"
  // comes back as the middle PVI with parameter 80. The last PVI lies exactly at the end of the
  // 500 long alignment.
  const auto result = vantor::host::runScript(
      {L"CIVPROFILE", handleOf(alignment), L"Gradiente", L"0,100", L"200,104,80", L"500,101", L""});
  ASSERT_TRUE(result.ok) << result.error;
  const auto profiles = profilesOf(alignment);
  ASSERT_EQ(profiles.size(), 1u);
  OpenedObject<AeccDbProfile> profile(profiles[0], AcDb::kForRead);
  EXPECT_EQ(profile->name(), L"Gradiente");
  ASSERT_EQ(profile->geometry().count(), 3);
  EXPECT_EQ(profile->geometry().pvis()[1].curve, VerticalCurveKind::Parabolic);
  EXPECT_EQ(profile->geometry().pvis()[1].curveParameter, 80);
}

TEST_F(ProfileCommands, FeatureLineFromAPolylineInANewSite) {
  auto* polyline = new AcDbPolyline();
  polyline->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  polyline->addVertexAt(1, AcGePoint2d(10, 0));
  AcDbObjectId polylineId;
  // A failed ASSERT inside a helper only leaves the helper. The wrapper ends the test too, so an
  // unset id never reaches the script.
  ASSERT_NO_FATAL_FAILURE(addToModelSpace(polyline, polylineId));

  // The command and the site name share the first entry. The test creates no site itself, so the
  // one found afterwards comes from the command.
  const auto result =
      vantor::host::runScript({L"CIVFEATURELINE Inseln", handleOf(polylineId), L"Insel 1"});
  ASSERT_TRUE(result.ok) << result.error;
  const auto sites = sitesOf(db());
  ASSERT_EQ(sites.size(), 1u);
  const auto lines = featureLinesOf(sites[0]);
  ASSERT_EQ(lines.size(), 1u);
  OpenedObject<AeccDbFeatureLine> line(lines[0], AcDb::kForRead);
  EXPECT_EQ(line->name(), L"Insel 1");
  EXPECT_EQ(line->geometry().count(), 2);
  EXPECT_EQ(line->geometry().points()[0].bulge, 0.5);
}

}  // namespace

/*
 * Exercises profiles, their PVIs and profile views through the automation interfaces. One helper
 * adds a profile to the fixture's alignment; the other adds a PVI and returns the result, so that
 * tests can check refusals as well as successes. Wrappers are often fetched separately for the
 * same object, and changes made through one must show in another. The tests go from the collection
 * of profiles to the curves at PVIs, then to refused edits and their notifications, and last to
 * views that list the alignment's profiles.
 */
#include "change_counter.h"
#include "civil_test_fixture.h"

#include "civil/civil_automation.h"
#include "civil/civil_fixtures.h"
#include "civil/profile_entities.h"
#include "civil/styles_automation.h"

#include <cmath>

using namespace vantor::civil;

namespace {

class ProfilesTest : public CivilTest {
 protected:
  // The default style is the number 0, which is taken as a position in the style collection, not
  // as a name.
  CComPtr<IAeccProfile> addProfile(const wchar_t* name, long type = 2, CComVariant style = CComVariant(0)) {
    CComPtr<IAeccProfiles> profiles;
    profiles.p = newProfiles(alignment);
    CComPtr<IAeccProfile> profile;
    EXPECT_EQ(profiles->Add(CComBSTR(name), type, style, &profile), S_OK);
    return profile;
  }
  static HRESULT addPvi(IAeccProfile* profile, double station, double elevation, long kind = 1, double p = 0) {
    CComPtr<IAeccProfilePVIs> pvis;
    EXPECT_EQ(profile->get_PVIs(&pvis), S_OK);
    CComPtr<IAeccProfilePVI> pvi;
    // The value p fills both trailing parameters, so callers need not care which one a kind reads:
    // it is the length for kind 3 and the radius for kind 2. The returned PVI wrapper is dropped,
    // while the PVI itself stays in the profile.
    return pvis->Add(station, elevation, kind, p, p, &pvi);
  }
};

TEST_F(ProfilesTest, CollectionAddsListsAndRefuses) {
  CComPtr<IAeccProfile> design = addProfile(L"Design", 2, CComVariant(0));
  CComPtr<IAeccProfile> ground = addProfile(L"Ground", 1, CComVariant(L"Standard"));
  // A profile of another alignment is not listed.
  AcDbObjectId other;
  NewAlignment spec;
  spec.name = L"Axis 2";
  ASSERT_EQ(addAlignmentFromElements(db.get(), spec, {0, 5}, 0.0, {lineSpec(9)}, other), Acad::eOk);
  // The qualified name is needed because the fixture's own addProfile hides the free function.
  ASSERT_FALSE(vantor::civil::addProfile(other, L"Elsewhere", {}).isNull());

  CComPtr<IAeccProfiles> profiles;
  profiles.p = newProfiles(alignment);
  struct Refused {
    const wchar_t* name;
    long type;
    CComVariant style;
  };
  // A row spoils one argument only, so a refusal can be traced to it: the name, the type, the
  // style's position or the style's name.
  const Refused refused[] = {{L"", 2, CComVariant(0)},
                             {L"X", 3, CComVariant(0)},
                             {L"X", 2, CComVariant(1)},
                             {L"X", 2, CComVariant(L"Missing")}};
  for (const Refused& r : refused) {
    CComPtr<IAeccProfile> none;
    EXPECT_EQ(profiles->Add(CComBSTR(r.name), r.type, r.style, &none), E_INVALIDARG) << r.name << r.type;
    EXPECT_FALSE(none);
  }
  long count = 0;
  ASSERT_EQ(profiles->get_Count(&count), S_OK);
  // Neither the four refused calls nor the profile on "Axis 2" may add to the two made at the
  // start.
  EXPECT_EQ(count, 2);

  CComPtr<IAeccProfile> item;
  // Positions count from 0, so 1 is the second profile and 2 is already past the end.
  ASSERT_EQ(profiles->Item(CComVariant(1), &item), S_OK);
  CComBSTR name, style;
  long type = 0;
  item->get_Name(&name);
  item->get_Style(&style);
  item->get_Type(&type);
  EXPECT_TRUE(name == L"Ground");
  EXPECT_TRUE(style == L"Standard");
  EXPECT_EQ(type, 1);
  item.Release();
  EXPECT_EQ(profiles->Item(CComVariant(L"Design"), &item), S_OK);
  item.Release();
  // Names are matched with regard to case: "Design" is found, "design" is not.
  EXPECT_EQ(profiles->Item(CComVariant(L"design"), &item), E_INVALIDARG);
  EXPECT_EQ(profiles->Item(CComVariant(2), &item), E_INVALIDARG);

  LONG_PTR id = 0;
  ASSERT_EQ(design->get_ObjectID(&id), S_OK);
  AeccDbProfile* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, AcDbObjectId().setFromOldId(id), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(entity->alignmentId(), alignment);
  // An entity left open for reading would block later opening for writing.
  entity->close();
}

TEST_F(ProfilesTest, PvisReadBackWithTheirCurvesAsTheProfileReadersExpect) {
  // Grades +2 % and -1 % meeting at 300; a curve of radius 5000 has T = 75.
  struct Case {
    long kind;
    double parameter;
    long type;
    double radius, length, elevationAtPvi;
  };
  // At its PVI a parabola runs below the tangents' meeting point by the grade difference times
  // length over 8: 0.03 * 150 / 8 = 0.5625, giving 105.4375. An elevation of 0 means that it is
  // not checked, and the length is compared for the parabola only, so the circular row leaves both
  // at 0.
  const Case cases[] = {
      {1, 0, 1, 0, 0, 106},
      {3, 150, 3, 5000, 150, 106 - 0.03 * 150 / 8},
      {2, 5000, 2, 5000, 0, 0},
  };
  for (const Case& c : cases) {
    // Each round adds another profile named "P" to the same alignment; unlike feature lines,
    // profiles may share a name.
    CComPtr<IAeccProfile> profile = addProfile(L"P");
    // As the profile builders add them: both ends first, then the middle.
    ASSERT_EQ(addPvi(profile, 0, 100), S_OK);
    ASSERT_EQ(addPvi(profile, 600, 103), S_OK);
    ASSERT_EQ(addPvi(profile, 300, 106, c.kind, c.parameter), S_OK) << c.kind;

    CComPtr<IAeccProfilePVIs> pvis;
    ASSERT_EQ(profile->get_PVIs(&pvis), S_OK);
    long count = 0;
    pvis->get_Count(&count);
    ASSERT_EQ(count, 3);
    CComPtr<IAeccProfilePVI> middle;
    // PVIs are kept in order of station, so the one added last is found at position 1, between the
    // two ends.
    ASSERT_EQ(pvis->Item(CComVariant(1), &middle), S_OK);
    double station = 0, elevation = 0;
    middle->get_Station(&station);
    middle->get_Elevation(&elevation);
    EXPECT_EQ(station, 300);
    EXPECT_EQ(elevation, 106);

    CComPtr<IAeccProfileCurve> curve;
    // The PVI object also answers as a curve, and the curve gives only the interface of its own
    // kind. Readers can therefore tell the kinds apart by QueryInterface; a PVI without a curve
    // offers neither of the two.
    ASSERT_EQ(middle->QueryInterface(&curve), S_OK);
    long type = 0;
    curve->get_Type(&type);
    EXPECT_EQ(type, c.type);
    CComPtr<IAeccProfileCurveCircular> circular;
    CComPtr<IAeccProfileCurveParabolic> parabolic;
    const HRESULT asCircular = curve->QueryInterface(&circular);
    const HRESULT asParabolic = curve->QueryInterface(&parabolic);
    EXPECT_EQ(asCircular, c.type == 2 ? S_OK : E_NOINTERFACE);
    EXPECT_EQ(asParabolic, c.type == 3 ? S_OK : E_NOINTERFACE);
    double radius = 0, length = 0;
    // The parabola was given by its length alone, so the radius is derived: 150 / 0.03 = 5000.
    if (parabolic) {
      parabolic->get_Radius(&radius);
      parabolic->get_Length(&length);
      EXPECT_NEAR(std::fabs(0.03 * radius / 2), 75, 1e-9);  // the readers' tangent length
      EXPECT_NEAR(length, c.length, 1e-9);
    }
    if (circular) {
      circular->get_Radius(&radius);
      EXPECT_EQ(radius, 5000);
    }
    // For the PVI without a curve neither block above has run, so the radius is still the 0 its
    // row expects.
    EXPECT_NEAR(radius, c.radius, 1e-9);
    if (c.elevationAtPvi != 0) {
      double z = 0;
      ASSERT_EQ(profile->ElevationAt(300, &z), S_OK);
      EXPECT_NEAR(z, c.elevationAtPvi, 1e-9);
    }
    double grade = 0;
    ASSERT_EQ(profile->GradeAt(50, &grade), S_OK);
    // With T = 75 the curve starts at 225, so station 50 lies on the straight grade in all three
    // cases: (106 - 100) / 300 = 0.02.
    EXPECT_NEAR(grade, 0.02, 1e-12);
    // The profile ends at its last PVI, 600, even though the alignment goes on to 1000.
    EXPECT_EQ(profile->GradeAt(601, &grade), E_INVALIDARG);
  }
}

TEST_F(ProfilesTest, RefusedCurveLeavesTheProfileAndAShrunkOneFits) {
  CComPtr<IAeccProfile> profile = addProfile(L"P");
  ASSERT_EQ(addPvi(profile, 0, 100), S_OK);
  ASSERT_EQ(addPvi(profile, 200, 100), S_OK);
  LONG_PTR raw = 0;
  profile->get_ObjectID(&raw);
  // Watching starts after both ends are in, so the counts below cover only the later additions.
  watch(AcDbObjectId().setFromOldId(raw));
  // A parabola at 100 fits with a length up to 200 (from one end to the other).
  EXPECT_EQ(addPvi(profile, 100, 104, 3, 200.001), E_INVALIDARG);
  EXPECT_EQ(addPvi(profile, 100, 104, 7, 10), E_INVALIDARG);
  CComPtr<IAeccProfilePVIs> pvis;
  profile->get_PVIs(&pvis);
  long count = 0;
  pvis->get_Count(&count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ChangeCounter::count(), 0);  // refusals change nothing, so nobody is told
  // Half of 199.999 is 99.9995, which leaves 0.0005 to either neighbour. Half of 200.001 is
  // 100.0005 and would reach past them.
  EXPECT_EQ(addPvi(profile, 100, 104, 3, 199.999), S_OK);
  EXPECT_EQ(ChangeCounter::count(), 1);
  EXPECT_EQ(addPvi(profile, 100, 104), E_INVALIDARG);  // station in use
  EXPECT_EQ(ChangeCounter::count(), 1);

  // Stations lie on the alignment (0 to 1000).
  EXPECT_EQ(addPvi(profile, -0.001, 99), E_INVALIDARG);
  EXPECT_EQ(addPvi(profile, 1000.001, 99), E_INVALIDARG);
  // The limits themselves are allowed: a PVI may lie exactly at 0 or at 1000.
  EXPECT_EQ(addPvi(profile, 1000, 99), S_OK);

  // A PVI stays the same PVI when others are inserted before it.
  CComPtr<IAeccProfilePVI> last;
  // The stations are now 0, 100, 200 and 1000. Adding 600 moves the last PVI from position 3 to 4,
  // so a wrapper that remembered only its position would report 600.
  ASSERT_EQ(pvis->Item(CComVariant(3), &last), S_OK);
  ASSERT_EQ(addPvi(profile, 600, 98), S_OK);
  double station = 0;
  last->get_Station(&station);
  EXPECT_EQ(station, 1000);
}

TEST_F(ProfilesTest, ViewListsEveryProfileOfItsAlignmentWithADrawSwitch) {
  CComPtr<IAeccProfile> a = addProfile(L"A");
  CComPtr<IAeccProfile> b = addProfile(L"B");
  addLayer(L"Views");
  CComPtr<IAeccStyles> viewStyles;
  ASSERT_EQ(newStyles(db.get(), StyleKind::ProfileViewStyle, &viewStyles), S_OK);
  CComPtr<IAeccStyle> viewStyle;
  ASSERT_EQ(viewStyles->Add(CComBSTR(L"Grid"), &viewStyle), S_OK);

  CComPtr<IAeccProfileViews> views;
  views.p = newProfileViews(alignment);
  DoublesVariant location{10, 20, 0};
  CComPtr<IAeccProfileView> view;
  CComPtr<IAeccProfileView> none;
  // The first attempt fails on the layer alone, the second on the style alone. Neither may leave a
  // view behind, as the count at the end confirms.
  EXPECT_EQ(views->Add(CComBSTR(L"PV"), CComBSTR(L"Missing layer"), location.v, CComVariant(viewStyle),
                       CComVariant(L"Standard"), &none),
            E_INVALIDARG);
  EXPECT_EQ(views->Add(CComBSTR(L"PV"), CComBSTR(L"Views"), location.v, CComVariant(L"Bänder"),
                       CComVariant(L"Standard"), &none),
            E_INVALIDARG);
  // The styles may be given in different ways within one call: here one is an object and the other
  // a name.
  ASSERT_EQ(views->Add(CComBSTR(L"PV"), CComBSTR(L"Views"), location.v, CComVariant(viewStyle),
                       CComVariant(L"Standard"), &view),
            S_OK);
  CComBSTR style, layer;
  view->get_Style(&style);
  view->get_Layer(&layer);
  EXPECT_TRUE(style == L"Grid");
  EXPECT_TRUE(layer == L"Views");
  CComVariant at;
  ASSERT_EQ(view->get_Location(&at), S_OK);
  EXPECT_EQ(doublesOf(at), (std::vector<double>{10, 20, 0}));

  CComPtr<IAeccProfileViewProfiles> entries;
  ASSERT_EQ(view->get_ProfileViewProfiles(&entries), S_OK);
  long count = 0;
  entries->get_Count(&count);
  EXPECT_EQ(count, 2);
  // Set the switch of every entry named "B", as the profile builders do.
  for (long i = 0; i < count; ++i) {
    CComPtr<IAeccProfileViewProfile> entry;
    ASSERT_EQ(entries->Item(CComVariant(int(i)), &entry), S_OK);
    CComBSTR name;
    entry->get_Name(&name);
    if (name == L"B") { EXPECT_EQ(entry->put_Draw(VARIANT_TRUE), S_OK); }
  }
  // A profile added later gets its entry too.
  CComPtr<IAeccProfile> c = addProfile(L"C");
  // The entries object was fetched before "C" existed, so it must look up the profiles afresh
  // rather than hold a list made earlier.
  entries->get_Count(&count);
  ASSERT_EQ(count, 3);
  std::vector<std::wstring> drawn;
  for (long i = 0; i < count; ++i) {
    CComPtr<IAeccProfileViewProfile> entry;
    entries->Item(CComVariant(int(i)), &entry);
    VARIANT_BOOL draw = VARIANT_FALSE;
    entry->get_Draw(&draw);
    CComPtr<IAeccProfile> profile;
    ASSERT_EQ(entry->get_Profile(&profile), S_OK);
    CComBSTR name;
    profile->get_Name(&name);
    if (draw) drawn.emplace_back(name.m_str);
  }
  // Entries start with drawing switched off: "A" was never touched and "C" came later, so only "B"
  // is drawn.
  EXPECT_EQ(drawn, std::vector<std::wstring>{L"B"});

  views->get_Count(&count);
  EXPECT_EQ(count, 1);
  CComPtr<IAeccProfileView> found;
  EXPECT_EQ(views->Item(CComVariant(L"PV"), &found), S_OK);
}

}  // namespace

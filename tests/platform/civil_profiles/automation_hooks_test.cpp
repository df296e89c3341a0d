// Profiles, profile views, feature lines and styles reached the way callers
// reach them: through the connection's document and database.
#include "../civil/civil_fixture.h"

#include "civil/object_view.h"

#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"

#include <vector>

using namespace vantor::civil;

namespace {

// Connects to the application for each test and keeps the document, its database and one siteless
// alignment named Achse, which the profile test builds on.
class AutomationHooks : public CivilSession {
 public:
  void SetUp() override {
    CivilSession::SetUp();
    CComPtr<IAcadApplication> acad;
    // acad is local, so the application reference goes when SetUp returns, while doc and database
    // stay for the test.
    connect(acad, doc, database);
    CComPtr<IAeccAlignments> siteless;
    ASSERT_EQ(doc->get_AlignmentsSiteless(&siteless), S_OK);
    ASSERT_EQ(siteless->Add(CComBSTR(L"Achse"), CComBSTR(L"0"), CComVariant(), CComVariant(), &axis), S_OK);
  }
  void TearDown() override {
    // The references are dropped before the base class ends the session. Left to the member
    // destructors, they would be released after CivilSession::TearDown had already run.
    axis.Release();
    database.Release();
    doc.Release();
    CivilSession::TearDown();
  }

  // Finds an object by its id through the document and asks it for Interface. ASSERT macros cannot
  // be used in a function that returns a value, so failures are recorded with EXPECT and the
  // result is null; callers must check it before use.
  template <class Interface>
  CComPtr<Interface> objectOf(LONG_PTR id) {
    CComPtr<IDispatch> object;
    EXPECT_EQ(doc->ObjectIdToObject(id, &object), S_OK);
    CComPtr<Interface> typed;
    if (object) { EXPECT_EQ(object->QueryInterface(&typed), S_OK); }
    return typed;
  }

  CComPtr<IAeccDocument> doc;
  CComPtr<IAeccDatabase> database;
  CComPtr<IAeccAlignment> axis;
};

TEST_F(AutomationHooks, ProfilesAndViewsOfAnAlignmentAnswerObjectIdToObject) {
  CComPtr<IAeccStyles> profileStyles, viewStyles, bandSets;
  ASSERT_EQ(database->get_ProfileStyles(&profileStyles), S_OK);
  ASSERT_EQ(database->get_ProfileViewStyles(&viewStyles), S_OK);
  ASSERT_EQ(database->get_ProfileViewBandSetStyles(&bandSets), S_OK);
  CComPtr<IAeccStyle> design, viewStyle, bandSet;
  ASSERT_EQ(profileStyles->Add(CComBSTR(L"Entwurf"), &design), S_OK);
  ASSERT_EQ(viewStyles->Item(CComVariant(0), &viewStyle), S_OK);
  ASSERT_EQ(bandSets->Item(CComVariant(L"Standard"), &bandSet), S_OK);

  // As the profile builders call it: style by its position.
  CComPtr<IAeccProfiles> profiles;
  ASSERT_EQ(axis->get_Profiles(&profiles), S_OK);
  CComPtr<IAeccProfile> profile;
  // The style is given by position: Standard sits at 0, so the Entwurf style added above is at 1.
  // The style name read back further down confirms this.
  ASSERT_EQ(profiles->Add(CComBSTR(L"Gradiente"), 2, CComVariant(1), &profile), S_OK);
  ASSERT_EQ(profile->put_Layer(CComBSTR(L"0")), S_OK);
  CComPtr<IAeccProfilePVIs> pvis;
  ASSERT_EQ(profile->get_PVIs(&pvis), S_OK);
  CComPtr<IAeccProfilePVI> pvi;
  ASSERT_EQ(pvis->Add(0, 100, 1, 0, 0, &pvi), S_OK);  // an alignment without geometry takes any station
  // CComPtr's address operator hands out the raw pointer without releasing what it holds, so the
  // first PVI has to be let go before pvi receives the second one.
  pvi.Release();
  ASSERT_EQ(pvis->Add(500, 110, 1, 0, 0, &pvi), S_OK);
  pvi.Release();

  CComPtr<IAeccProfileViews> views;
  ASSERT_EQ(axis->get_ProfileViews(&views), S_OK);
  CComPtr<IAeccProfileView> view;
  VARIANT location;
  VariantInit(&location);
  location.vt = VT_ARRAY | VT_R8;
  // Three doubles for x, y and z. None is written, so the location relies on new array data being
  // zeroed, which puts the view at the origin.
  location.parray = SafeArrayCreateVector(VT_R8, 0, 3);
  // Unlike the profile above, the view gets its style and band set as objects wrapped in variants,
  // not as positions.
  ASSERT_EQ(views->Add(CComBSTR(L"Höhenplan"), CComBSTR(L"0"), location, CComVariant(viewStyle),
                       CComVariant(bandSet), &view),
            S_OK);
  VariantClear(&location);

  // The entity pointers are borrowed: profile and view hold the references and outlive the loop.
  struct Expected {
    IAcadEntity* entity;
    const wchar_t* objectName;
  };
  const Expected expected[] = {{profile, L"AeccDbProfile"}, {view, L"AeccDbProfileView"}};
  for (const Expected& e : expected) {
    LONG_PTR id = 0;
    ASSERT_EQ(e.entity->get_ObjectID(&id), S_OK);
    CComPtr<IAcadEntity> found = objectOf<IAcadEntity>(id);
    ASSERT_TRUE(found);
    CComBSTR name;
    found->get_ObjectName(&name);
    EXPECT_TRUE(name == e.objectName);
  }
  LONG_PTR id = 0;
  profile->get_ObjectID(&id);
  // Found again by id, so the style is read through the looked-up object and not through the
  // pointer that Add returned.
  CComPtr<IAeccProfile> again = objectOf<IAeccProfile>(id);
  ASSERT_TRUE(again);
  CComBSTR style;
  again->get_Style(&style);
  EXPECT_TRUE(style == L"Entwurf");

  // Once the alignment is gone, its collections say so.
  ASSERT_EQ(axis->Delete(), S_OK);
  long count = 0;
  // profiles and views were fetched before the deletion and still hold their references, so the
  // calls themselves are valid; it is the erased alignment behind them that makes both fail.
  EXPECT_EQ(profiles->get_Count(&count), E_OBJECT_ERASED);
  EXPECT_EQ(views->get_Count(&count), E_OBJECT_ERASED);
}

TEST_F(AutomationHooks, FeatureLineOfASiteMadeAsTheLibraryMakesIt) {
  CComPtr<IAeccSites> sites;
  ASSERT_EQ(database->get_Sites(&sites), S_OK);
  CComPtr<IAeccSite> site;
  ASSERT_EQ(sites->Add(CComBSTR(L"Inseln"), &site), S_OK);
  CComPtr<IAeccStyles> styles;
  ASSERT_EQ(database->get_FeatureLineStyles(&styles), S_OK);
  CComPtr<IAeccStyle> style;
  ASSERT_EQ(styles->Item(CComVariant(0), &style), S_OK);

  auto* polyline = new AcDbPolyline();
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means tan(45°), a half circle
  // from (0,0) to (2,0). The second vertex takes the default bulge.
  polyline->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
  polyline->addVertexAt(1, AcGePoint2d(2, 0));
  AcDbObjectId polylineId;
  // A failed ASSERT inside the helper returns from the helper alone; this wrapper makes the test
  // stop as well.
  ASSERT_NO_FATAL_FAILURE(addToModelSpace(polyline, polylineId));

  CComPtr<IAeccFeatureLines> lines;
  ASSERT_EQ(site->get_FeatureLines(&lines), S_OK);
  CComPtr<IAeccFeatureLine> line;
  // The automation call takes the polyline's id as an integer, hence asOldId, and the style as an
  // object in a variant.
  ASSERT_EQ(lines->AddFromPolyline(polylineId.asOldId(), CComVariant(style), &line), S_OK);
  ASSERT_EQ(line->put_Name(CComBSTR(L"Insel 1")), S_OK);
  ASSERT_EQ(line->put_Layer(CComBSTR(L"0")), S_OK);
  LONG_PTR id = 0;
  ASSERT_EQ(line->get_ObjectID(&id), S_OK);
  CComPtr<IAeccFeatureLine> found = objectOf<IAeccFeatureLine>(id);
  ASSERT_TRUE(found);
  CComBSTR name;
  found->get_Name(&name);
  EXPECT_TRUE(name == L"Insel 1");
  CComBSTR objectName;
  found->get_ObjectName(&objectName);
  EXPECT_TRUE(objectName == L"AeccDbFeatureLine");
}

TEST_F(AutomationHooks, DatabaseGivesEveryStyleCollectionAndTheSettings) {
  using Getter = HRESULT (IAeccDatabase::*)(IAeccStyles**);
  // Pointers to member functions let one loop make the same check on each collection. A new style
  // getter on the database should be added to this list.
  const Getter getters[] = {&IAeccDatabase::get_AlignmentStyles,   &IAeccDatabase::get_AlignmentLabelStyleSets,
                            &IAeccDatabase::get_FeatureLineStyles, &IAeccDatabase::get_ProfileStyles,
                            &IAeccDatabase::get_ProfileViewStyles, &IAeccDatabase::get_ProfileViewBandSetStyles,
                            &IAeccDatabase::get_PointStyles,       &IAeccDatabase::get_PointLabelStyles};
  for (Getter get : getters) {
    CComPtr<IAeccStyles> styles;
    // CComPtr does not overload the ->* operator, so the call goes through its raw pointer p.
    ASSERT_EQ((database.p->*get)(&styles), S_OK);
    CComPtr<IAeccStyle> first;
    ASSERT_EQ(styles->Item(CComVariant(0), &first), S_OK);
    CComBSTR name;
    first->get_Name(&name);
    EXPECT_TRUE(name == L"Standard");
  }
  CComPtr<IAeccDrawingSettings> settings;
  ASSERT_EQ(database->get_Settings(&settings), S_OK);
  ASSERT_EQ(settings->put_ProfileLayer(CComBSTR(L"C-Längsschnittlinie")), S_OK);
  CComBSTR layer;
  settings->get_ProfileLayer(&layer);
  EXPECT_TRUE(layer == L"C-Längsschnittlinie");

  // A style object chooses the style of a new alignment.
  CComPtr<IAeccStyles> alignmentStyles;
  database->get_AlignmentStyles(&alignmentStyles);
  CComPtr<IAeccStyle> axisStyle;
  // This style shares the name Achse with the alignment made in SetUp; styles and alignments are
  // separate collections, so the names do not clash.
  ASSERT_EQ(alignmentStyles->Add(CComBSTR(L"Achse"), &axisStyle), S_OK);
  CComPtr<IAeccAlignments> siteless;
  doc->get_AlignmentsSiteless(&siteless);
  CComPtr<IAeccAlignment> styled;
  // SetUp passes an empty variant in the style's place; here the variant holds the style object,
  // and the new alignment must report that style's name.
  ASSERT_EQ(siteless->Add(CComBSTR(L"Styled"), CComBSTR(L"0"), CComVariant(axisStyle), CComVariant(), &styled), S_OK);
  CComBSTR styleName;
  styled->get_StyleName(&styleName);
  EXPECT_TRUE(styleName == L"Achse");
}

}  // namespace

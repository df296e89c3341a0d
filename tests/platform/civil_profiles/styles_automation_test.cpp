/*
 * Checks the style collections and drawing settings behind the automation interfaces. Styles are
 * added to a collection of one kind, then found again by position, by name or as objects.
 * styleFromVariant turns such an argument into a style name, and takes the drawing's setting when
 * the argument is empty. Settings are written through automation and then read either by that
 * lookup or by the plain C++ functions, so both routes must share the same stored values.
 */
#include "civil_test_fixture.h"

#include "civil/styles_automation.h"

using namespace vantor::civil;

namespace {

class StylesTest : public CivilTest {};

TEST_F(StylesTest, CollectionsListAddAndFindByName) {
  CComPtr<IAeccStyles> styles;
  ASSERT_EQ(newStyles(db.get(), StyleKind::AlignmentLabelSet, &styles), S_OK);
  CComPtr<IAeccStyle> added;
  ASSERT_EQ(styles->Add(CComBSTR(L"Achsbeschriftung"), &added), S_OK);
  CComPtr<IAeccStyle> refused;
  // "Standard" is there from the start, so it cannot be added again, and it accounts for one of
  // the two styles counted below.
  EXPECT_EQ(styles->Add(CComBSTR(L"Standard"), &refused), E_INVALIDARG);
  EXPECT_EQ(styles->Add(CComBSTR(L""), &refused), E_INVALIDARG);
  long count = 0;
  styles->get_Count(&count);
  ASSERT_EQ(count, 2);
  std::vector<std::wstring> names;
  for (int i = 0; i < count; ++i) {
    CComPtr<IAeccStyle> style;
    ASSERT_EQ(styles->Item(CComVariant(i), &style), S_OK);
    CComBSTR name;
    style->get_Name(&name);
    names.emplace_back(name.m_str);
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Standard", L"Achsbeschriftung"}));
  CComPtr<IAeccStyle> byName;
  EXPECT_EQ(styles->Item(CComVariant(L"Achsbeschriftung"), &byName), S_OK);
  // Other collections are untouched.
  EXPECT_EQ(styleNames(db.get(), StyleKind::AlignmentStyle), std::vector<std::wstring>{L"Standard"});
}

TEST_F(StylesTest, AddArgumentsNameAStyleOfTheirCollection) {
  CComPtr<IAeccStyles> bandSets, profileStyles;
  ASSERT_EQ(newStyles(db.get(), StyleKind::ProfileViewBandSet, &bandSets), S_OK);
  ASSERT_EQ(newStyles(db.get(), StyleKind::ProfileStyle, &profileStyles), S_OK);
  CComPtr<IAeccStyle> bands, design;
  bandSets->Add(CComBSTR(L"Bänder"), &bands);
  profileStyles->Add(CComBSTR(L"Entwurf"), &design);
  CComPtr<IAeccDrawingSettings> settings;
  ASSERT_EQ(newDrawingSettings(db.get(), &settings), S_OK);
  // This default serves the row below whose argument is empty. It differs from "Standard", so
  // falling back too early would be noticed.
  ASSERT_EQ(settings->put_ProfileViewBandSet(CComBSTR(L"Bänder")), S_OK);

  struct Case {
    const char* what;
    CComVariant argument;
    HRESULT result;
    const wchar_t* name;
  };
  // Position 1 is "Bänder", since "Standard" holds position 0. An object is accepted only if it
  // comes from the kind asked for, and "bänder" fails because case counts.
  const Case cases[] = {
      {"object", CComVariant(bands), S_OK, L"Bänder"},
      {"name", CComVariant(L"Standard"), S_OK, L"Standard"},
      {"position", CComVariant(1), S_OK, L"Bänder"},
      {"not given: the drawing's default", CComVariant(), S_OK, L"Bänder"},
      {"object of another collection", CComVariant(design), E_INVALIDARG, L""},
      {"unknown name", CComVariant(L"bänder"), E_INVALIDARG, L""},
      {"position past the end", CComVariant(2), E_INVALIDARG, L""},
  };
  for (const Case& c : cases) {
    std::wstring name;
    EXPECT_EQ(styleFromVariant(db.get(), StyleKind::ProfileViewBandSet, c.argument, name), c.result) << c.what;
    // The name is compared only after success; what a refused call leaves in it is not tested.
    if (c.result == S_OK) { EXPECT_EQ(name, c.name) << c.what; }
  }
  // A default that names no style falls back to "Standard".
  ASSERT_EQ(settings->put_ProfileViewBandSet(CComBSTR(L"Gone")), S_OK);
  std::wstring name;
  // The setter accepted a name that no band set has, so the missing style is dealt with only at
  // lookup.
  EXPECT_EQ(styleFromVariant(db.get(), StyleKind::ProfileViewBandSet, CComVariant(), name), S_OK);
  EXPECT_EQ(name, L"Standard");
}

TEST_F(StylesTest, SettingsReadAndWrittenThroughAutomation) {
  CComPtr<IAeccDrawingSettings> settings;
  ASSERT_EQ(newDrawingSettings(db.get(), &settings), S_OK);
  CComBSTR layer, style;
  settings->get_AlignmentLayer(&layer);
  settings->get_AlignmentStyle(&style);
  // An unset layer reads as an empty string, whereas an unset style already reads as "Standard".
  EXPECT_EQ(layer.Length(), 0u);
  EXPECT_TRUE(style == L"Standard");
  ASSERT_EQ(settings->put_SurfaceLayer(CComBSTR(L"C-DGM")), S_OK);
  // Reading through the C++ function shows that the value reached the drawing and not just the
  // settings object.
  EXPECT_EQ(drawingSetting(db.get(), DrawingSetting::SurfaceLayer), L"C-DGM");
}

}  // namespace

/*
 * Checks what creating an alignment returns and what it leaves in the drawing: the result code,
 * the number of sites, the start station, style, label set and layer. The fixture first puts one
 * alignment in a site and one outside any site, so that new names can collide with both. Each test
 * creates through the library, then looks the alignment up again by site and name to read its
 * properties from the host.
 */
#include "civil_fixture.h"
#include "drawing_builder.h"
#include "layer_check.h"

#include <string>

namespace {

class AlignmentCreation : public ConnectedCivilSession {
protected:
    void SetUp() override
    {
        // The base set-up opens the connection that addSite and addAlignment work through, so it
        // has to run first.
        ConnectedCivilSession::SetUp();
        addAlignment(addSite(L"North"), L"Main");
        addAlignment(nullptr, L"Free");
    }
    // Takes the getter as a member pointer, so one helper reads every string property. The string
    // is freed here once copied, and a null one reads as empty.
    static std::wstring text(IAeccAlignment* a, HRESULT (STDMETHODCALLTYPE IAeccAlignment::*get)(BSTR*))
    {
        BSTR value = nullptr;
        (a->*get)(&value);
        std::wstring s = value ? value : L"";
        SysFreeString(value);
        return s;
    }
    static CComPtr<IAeccAlignment> find(const wchar_t* site, const wchar_t* name)
    {
        CComPtr<IAeccAlignment> a;
        kelua_c3d_getAlignmentPtr(site, name, &a);
        return a;
    }
};

TEST_F(AlignmentCreation, ResultsAndSites)
{
    // The rows share one drawing and run in order, so sitesAfter is cumulative: North is the only
    // site until the last row adds East and makes it 2. A name found taken gives -1, a refused or
    // incomplete request gives 0.
    const CreateCase cases[] = {
        {"siteless", L"", L"New 1", 1, 1},
        {"siteless by star", L"*none", L"New 2", 1, 1},
        {"name in the same site", L"North", L"Main", -1, 1},
        {"name in another site: no empty site left", L"South", L"Main", -1, 1},
        {"name of a siteless one, siteless", L"", L"Free", -1, 1},
        {"name of a siteless one, refused by the host", L"North", L"Free", 0, 1},
        {"no site name", nullptr, L"X", 0, 1},
        {"no alignment name: no site made", L"West", nullptr, 0, 1},
        {"new site", L"East", L"Ramp", 1, 2},
    };
    for (const CreateCase& c : cases) {
        EXPECT_EQ(kelua_c3d_createAlignment(c.site, c.name, 0.0, nullptr, nullptr, nullptr), c.result) << c.what;
        EXPECT_EQ(siteCount(), c.sitesAfter) << c.what;
    }
    EXPECT_TRUE(find(L"East", L"Ramp"));
    EXPECT_TRUE(find(L"", L"New 2"));
}

TEST_F(AlignmentCreation, StartStationStyleAndLabelSet)
{
    addStyle(&IAeccDatabase::get_AlignmentStyles, L"Design");
    addStyle(&IAeccDatabase::get_AlignmentLabelStyleSets, L"Major");
    ASSERT_EQ(kelua_c3d_createAlignment(L"", L"A", 12.5, L"Design", L"Major", nullptr), 1);
    // Names that no collection holds do not stop the creation: the result is still 1, and both
    // properties are expected to read Standard.
    ASSERT_EQ(kelua_c3d_createAlignment(L"", L"B", 0.0, L"Missing", L"Missing", nullptr), 1);
    // C passes no style name, so the setting has to be in place before it is created; A and B are
    // made earlier and do not depend on it.
    drawingSettings()->put_AlignmentStyle(CComBSTR(L"Design"));
    ASSERT_EQ(kelua_c3d_createAlignment(L"", L"C", 0.0, nullptr, nullptr, nullptr), 1);

    double station = 0;
    find(L"", L"A")->get_StartingStation(&station);
    EXPECT_EQ(station, 12.5);
    EXPECT_EQ(text(find(L"", L"A"), &IAeccAlignment::get_StyleName), L"Design");
    EXPECT_EQ(text(find(L"", L"A"), &IAeccAlignment::get_LabelSetName), L"Major");
    EXPECT_EQ(text(find(L"", L"B"), &IAeccAlignment::get_StyleName), L"Standard");
    EXPECT_EQ(text(find(L"", L"B"), &IAeccAlignment::get_LabelSetName), L"Standard");
    EXPECT_EQ(text(find(L"", L"C"), &IAeccAlignment::get_StyleName), L"Design");
}

TEST_F(AlignmentCreation, Layers)
{
    ASSERT_EQ(kelua_c3d_createAlignment(L"", L"A", 0.0, nullptr, nullptr, L"Axes"), 1);
    EXPECT_EQ(layerColour(L"Axes"), 7);
    EXPECT_EQ(text(find(L"", L"A"), &IAeccAlignment::get_Layer), L"Axes");
    // Same call as for C below. Only the drawing setting changed in between moves the result from
    // layer 0 to C-ALIGN.
    ASSERT_EQ(kelua_c3d_createAlignment(L"", L"B", 0.0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(text(find(L"", L"B"), &IAeccAlignment::get_Layer), L"0");
    drawingSettings()->put_AlignmentLayer(CComBSTR(L"C-ALIGN"));
    ASSERT_EQ(kelua_c3d_createAlignment(L"", L"C", 0.0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(text(find(L"", L"C"), &IAeccAlignment::get_Layer), L"C-ALIGN");
    EXPECT_EQ(layerColour(L"C-ALIGN"), 7);
}

}  // namespace

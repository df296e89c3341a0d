/*
 * Checks that profiles can be read from and drawn into a drawing through the kelua_c3d functions.
 * The fixture opens a session and puts one straight alignment, 1000 long, on a site; the tests
 * then either build profiles through the COM interfaces and read them back as vertex records, or
 * pass vertex records in and inspect the profile and view that result. Drawing also writes grades,
 * tangent lengths and side shares into the caller's records. A new view takes its position from a
 * point prompt, so input must be queued before the call.
 */
#include "civil_fixture.h"
#include "drawing_builder.h"
#include "layer_check.h"

#include "acad/hostsession.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Owns the records in the list, whether add made them or kelua_c3d_getvelem filled them in. That
// is why one object can serve as input for drawing and another as output for reading.
struct Vertices {
    CPtrArray records;
    ~Vertices() { deleteRecords<tvert>(records); }
    int size() const { return static_cast<int>(records.GetSize()); }
    tvert& operator[](int i) const { return *static_cast<tvert*>(records.GetAt(i)); }
    void add(double station, double elevation, double radius = 0)
    {
        auto* v = new tvert;
        v->x = station;
        v->y = elevation;
        v->verticalRadius = radius;
        records.Add(v);
    }
};

struct PviSpec {
    double station, elevation;
    long curve;  // 1 none, 2 circular (p = radius), 3 parabolic (p = length)
    double p;
};

// Every test shares the alignment Road on site North. The connection made by
// kelua_c3d_getAeccObject has to succeed first; a fatal failure in SetUp keeps the test body from
// running.
class Profiles : public CivilSession {
protected:
    void SetUp() override
    {
        CivilSession::SetUp();
        ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
        road = addAlignment(addSite(L"North"), L"Road");
        Entities(road).fixedLine(0, 0, 1000, 0);
    }
    void TearDown() override
    {
        // The interface pointer is a member and would outlive the session, so it is let go before
        // the base class closes down.
        road.Release();
        CivilSession::TearDown();
    }
    // The type given here comes back from kelua_c3d_getvelem as a kind one lower: type 1 reads as
    // kind 0 and the default type 2 as kind 1. A failed assertion leaves only this helper, not the
    // calling test.
    void addProfile(const wchar_t* name, const std::vector<PviSpec>& pvis, long type = 2)
    {
        CComPtr<IAeccProfiles> profiles;
        ASSERT_EQ(road->get_Profiles(&profiles), S_OK);
        CComPtr<IAeccProfile> profile;
        ASSERT_EQ(profiles->Add(CComBSTR(name), type, CComVariant(0L), &profile), S_OK);
        CComPtr<IAeccProfilePVIs> list;
        ASSERT_EQ(profile->get_PVIs(&list), S_OK);
        for (const PviSpec& p : pvis) {
            CComPtr<IAeccProfilePVI> pvi;
            ASSERT_EQ(list->Add(p.station, p.elevation, p.curve, p.p, p.p, &pvi), S_OK) << p.station;
        }
    }
    // The result of Item is not checked: an unknown name leaves the pointer null, which the
    // cancelled-pick test relies on.
    CComPtr<IAeccProfileView> view(const wchar_t* name)
    {
        CComPtr<IAeccProfileViews> views;
        road->get_ProfileViews(&views);
        CComPtr<IAeccProfileView> v;
        views->Item(CComVariant(name), &v);
        return v;
    }
    CComPtr<IAeccAlignment> road;
};

// One curve at the middle PVI and the values expected back. The field curve uses the codes of
// PviSpec, while curveClass is what the reader reports: 1 parabolic, 0 circular, -1 none.
struct CurveCase {
    const char* what;
    double gradeIn, gradeOut;
    long curve;
    double radius;
    int curveClass;
    double tangentLength;
};

TEST_F(Profiles, CrestAndSagCurves)
{
    const CurveCase cases[] = {
        {"crest parabolic", 0.02, -0.01, 3, 5000, 1, 75},
        {"sag parabolic", -0.02, 0.01, 3, 5000, 1, 75},
        {"crest circular", 0.02, -0.01, 2, 5000, 0, 5000 * std::tan((std::atan(0.02) + std::atan(0.01)) / 2)},
        {"sag circular, grades of one sign", 0.01, 0.03, 2, 3000,
         0, 3000 * std::tan((std::atan(0.03) - std::atan(0.01)) / 2)},
        {"no curve", 0.02, -0.01, 1, 0, -1, 0},
    };
    int n = 0;
    for (const CurveCase& c : cases) {
        // The profiles all go onto the same alignment, so every case gets its own name.
        const std::wstring name = L"P" + std::to_wstring(++n);
        // A parabolic curve is given by its length: radius times the grade change.
        const double p = c.curve == 3 ? c.radius * std::fabs(c.gradeOut - c.gradeIn) : c.radius;
        // For the first case the length is 5000 * 0.03 = 150 and the PVIs lie at elevations 100,
        // 104 and 102. Half the length is the expected tangent of 75. A circular arc uses the
        // angles instead of the grades, which gives about 74.998 for the same radius and grades.
        addProfile(name.c_str(), {{0, 100, 1, 0},
                                  {200, 100 + 200 * c.gradeIn, c.curve, p},
                                  {400, 100 + 200 * c.gradeIn + 200 * c.gradeOut, 1, 0}});
        Vertices v;
        int kind = -1;
        ASSERT_EQ(kelua_c3d_getvelem(L"North", L"Road", name.c_str(), &kind, &v.records), 3) << c.what;
        EXPECT_EQ(kind, 1) << c.what;
        EXPECT_EQ(v[0].vertexType, -1);
        EXPECT_EQ(v[1].vertexType, 0);
        EXPECT_EQ(v[2].vertexType, -1);
        EXPECT_DOUBLE_EQ(v[1].x, 200);
        EXPECT_NEAR(v[1].gradeIn, c.gradeIn, 1e-12) << c.what;
        EXPECT_NEAR(v[1].gradeOut, c.gradeOut, 1e-12) << c.what;
        // There is no side before the first vertex or after the last, so these grades stay 0.
        EXPECT_EQ(v[0].gradeIn, 0);
        EXPECT_EQ(v[2].gradeOut, 0);
        EXPECT_EQ(v[1].curveClass, c.curveClass) << c.what;
        EXPECT_NEAR(v[1].verticalRadius, c.radius, 1e-9) << c.what;
        EXPECT_NEAR(v[1].tangentLength, c.tangentLength, 1e-9) << c.what;
        EXPECT_EQ(v[0].curveClass, -1);
    }
}

TEST_F(Profiles, TwoPvisAndCurvesAtTheEndsIgnored)
{
    // The first PVI asks for a parabolic curve 40 long, but a curve needs a side on both sides of
    // its vertex; the reader reports class -1 and no tangent.
    addProfile(L"Ground", {{0, 50, 3, 40}, {300, 56, 1, 0}}, 1);
    Vertices v;
    int kind = -1;
    ASSERT_EQ(kelua_c3d_getvelem(L"North", L"Road", L"Ground", &kind, &v.records), 2);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(v[0].vertexType, -1);
    EXPECT_EQ(v[1].vertexType, -1);
    EXPECT_NEAR(v[0].gradeOut, 0.02, 1e-12);
    // Both ends of a side carry the very same grade, here (56 - 50) / 300 = 0.02, so exact
    // equality is expected.
    EXPECT_EQ(v[0].gradeOut, v[1].gradeIn);
    EXPECT_EQ(v[0].curveClass, -1);
    EXPECT_EQ(v[0].tangentLength, 0);
}

TEST_F(Profiles, NotFoundEmptiesTheList)
{
    addProfile(L"Ground", {{0, 50, 1, 0}, {300, 56, 1, 0}});
    Vertices v;
    // A record put in beforehand shows that a failed lookup clears the list instead of leaving old
    // vertices in it.
    v.add(1, 1);
    int kind = -1;
    EXPECT_EQ(kelua_c3d_getvelem(L"North", L"Road", L"Other", &kind, &v.records), 0);
    EXPECT_EQ(v.size(), 0);
    // An empty site name means the group of siteless alignments, and Road belongs to North.
    EXPECT_EQ(kelua_c3d_getvelem(L"", L"Road", L"Ground", &kind, &v.records), 0);
    IAeccProfile* found = nullptr;
    EXPECT_EQ(kelua_c3d_getProfilePtr(L"North", L"Road", L"Ground", &found), 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(kelua_c3d_getvelemp(found, &kind, nullptr), 2);  // a null list only counts
    // kelua_c3d_getProfilePtr hands over a reference that the caller has to release.
    found->Release();
    EXPECT_EQ(kelua_c3d_getProfilePtr(L"North", L"Road", L"ground", &found), 0);
}

TEST_F(Profiles, SiteTreeListsProfilesAndViews)
{
    addProfile(L"Ground", {{0, 50, 1, 0}, {300, 56, 1, 0}}, 1);
    addProfile(L"Design", {{0, 50, 1, 0}, {300, 56, 1, 0}}, 2);
    vantor::host::setInput({L"0,-100"});
    Vertices v;
    v.add(0, 50);
    v.add(300, 51);
    // One call makes both the view and the profile Final, so the tree below shows three profiles
    // and one view. The queued point answers the placement prompt.
    ASSERT_EQ(kelua_c3d_drawvelem(L"North", L"Road", L"View 1", L"Final", 1, &v.records, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, L"Place the view: "),
              2);
    CPtrArray tree;
    ASSERT_EQ(kelua_c3d_getsites(&tree), 2);
    // Index 0 is the siteless group, present even when it has no alignments; North follows at 1.
    const talignment& a = *static_cast<tsite*>(tree.GetAt(1))->alignments.GetAt(0);
    ASSERT_EQ(a.profiles.GetSize(), 3);
    EXPECT_STREQ(a.profiles.GetAt(0)->name.GetString(), L"Ground");
    EXPECT_EQ(a.profiles.GetAt(0)->kind, 0);
    EXPECT_EQ(a.profiles.GetAt(1)->kind, 1);
    EXPECT_STREQ(a.profiles.GetAt(2)->name.GetString(), L"Final");
    EXPECT_FALSE(a.profiles.GetAt(0)->handle.IsEmpty());
    EXPECT_NE(a.profiles.GetAt(0)->handle, a.profiles.GetAt(1)->handle);
    ASSERT_EQ(a.profileViews.GetSize(), 1);
    EXPECT_STREQ(a.profileViews.GetAt(0)->name.GetString(), L"View 1");
    kelua_c3d_relsites(&tree);
}

TEST_F(Profiles, CreationWithAView)
{
    vantor::host::setInput({L"50,-200"});
    Vertices v;
    v.add(0, 100);
    v.add(100, 102, 5000);
    v.add(200, 101);
    ASSERT_EQ(kelua_c3d_drawvelem(L"North", L"Road", L"View", L"Crest", 1, &v.records, nullptr, nullptr, nullptr,
                                  L"Profiles", nullptr, L"Place the view: "),
              3);
    EXPECT_NEAR(v[1].gradeIn, 0.02, 1e-12);
    EXPECT_NEAR(v[1].gradeOut, -0.01, 1e-12);
    EXPECT_NEAR(v[1].tangentLength, 75, 1e-9);
    // The tangent is 5000 * 0.03 / 2 = 75 and both neighbouring sides are 100 long in station, so
    // the curve uses 0.75 of each.
    EXPECT_NEAR(v[1].inShare, 0.75, 1e-9);
    EXPECT_NEAR(v[1].outShare, 0.75, 1e-9);
    EXPECT_EQ(layerColour(L"Profiles"), 7);

    Vertices read;
    int kind = -1;
    ASSERT_EQ(kelua_c3d_getvelem(L"North", L"Road", L"Crest", &kind, &read.records), 3);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(read[1].curveClass, 1);
    EXPECT_NEAR(read[1].tangentLength, 75, 1e-9);  // a curve 150 long

    auto placed = view(L"View");
    ASSERT_TRUE(placed);
    CComVariant location;
    placed->get_Location(&location);
    double xy[2] = {0, 0};
    // The location arrives as a safe array of doubles inside the variant; its first two elements
    // are the point that was typed.
    for (LONG i = 0; i < 2; ++i)
        SafeArrayGetElement(location.parray, &i, &xy[i]);
    EXPECT_EQ(xy[0], 50);
    EXPECT_EQ(xy[1], -200);
    CComPtr<IAeccProfileViewProfiles> entries;
    placed->get_ProfileViewProfiles(&entries);
    CComPtr<IAeccProfileViewProfile> entry;
    entries->Item(CComVariant(0L), &entry);
    VARIANT_BOOL draws = VARIANT_FALSE;
    entry->get_Draw(&draws);
    EXPECT_NE(draws, VARIANT_FALSE);
}

TEST_F(Profiles, ExistingViewAsksForNoPoint)
{
    vantor::host::setInput({L"0,-100"});
    Vertices v;
    v.add(0, 100);
    v.add(200, 104);
    ASSERT_EQ(kelua_c3d_drawvelem(L"North", L"Road", L"View", L"First", 0, &v.records, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, L"Place the view: "),
              2);
    // The first call printed the prompt too, so the transcript is emptied to leave only what the
    // second call writes.
    vantor::host::clearTranscript();
    // No input left: a point prompt would be cancelled.
    EXPECT_EQ(kelua_c3d_drawvelem(L"North", L"Road", L"View", L"Second", 0, &v.records, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, L"Place the view: "),
              2);
    EXPECT_EQ(vantor::host::transcript().find(L"Place the view"), std::wstring::npos);
}

TEST_F(Profiles, CancelledPickMakesNothing)
{
    vantor::host::setInput({L"*cancel*"});
    Vertices v;
    v.add(0, 100);
    v.add(200, 104);
    EXPECT_EQ(kelua_c3d_drawvelem(L"North", L"Road", L"View", L"Design", 0, &v.records, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, L"Place the view: "),
              0);
    // The pick comes before anything lasting is made: after the cancel neither the view nor the
    // profile exists.
    EXPECT_FALSE(view(L"View"));
    IAeccProfile* none = nullptr;
    EXPECT_EQ(kelua_c3d_getProfilePtr(L"North", L"Road", L"Design", &none), 0);
    // An alignment that is not found.
    EXPECT_EQ(kelua_c3d_drawvelem(L"North", L"Lane", L"View", L"Design", 0, &v.records, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, L"Place the view: "),
              0);
}

TEST_F(Profiles, CurvesMeetingOnTheirCommonSideAreShrunk)
{
    vantor::host::setInput({L"0,-100"});
    // Grade changes of 0.03 with radii 10000/3 give tangents of 50 on a side of 100.
    Vertices v;
    v.add(0, 100);
    v.add(100, 102, 10000.0 / 3);
    v.add(200, 101, 10000.0 / 3);
    v.add(300, 103);
    ASSERT_EQ(kelua_c3d_drawvelem(L"North", L"Road", L"View", L"Wave", 1, &v.records, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, L"Place the view: "),
              4);
    // The shares still add up to 1 within 1e-9, although shares taken from the shortened tangents
    // would add up to 0.9999999. They describe the curves before shrinking.
    EXPECT_NEAR(v[1].outShare + v[2].inShare, 1.0, 1e-9);
    EXPECT_NEAR(v[1].tangentLength, 50 - 0.000005, 1e-9);
    EXPECT_NEAR(v[2].tangentLength, 50 - 0.000005, 1e-9);
    // The radius follows the shortened tangent: 2 * 49.999995 / 0.03 is just under 10000/3.
    EXPECT_NEAR(v[1].verticalRadius, 2 * (50 - 0.000005) / 0.03, 1e-6);
    Vertices read;
    int kind = 0;
    ASSERT_EQ(kelua_c3d_getvelem(L"North", L"Road", L"Wave", &kind, &read.records), 4);
    // Both curves survive in the drawing; one that had been left out would read back as class -1.
    EXPECT_EQ(read[1].curveClass, 1);
    EXPECT_EQ(read[2].curveClass, 1);
}

}  // namespace

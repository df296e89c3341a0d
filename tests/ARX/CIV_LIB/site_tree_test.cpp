/*
 * Checks the tree of sites and alignments that kelua_c3d_getsites builds, and the lookup of one
 * alignment by site and name. The tree always starts with a nameless group for siteless
 * alignments, followed by the sites in the order they were added. Its records belong to the
 * caller's array and are freed by kelua_c3d_relsites, which the fixture calls before the session
 * closes. The connection has to be made before the tree is read.
 */
#include "civil_fixture.h"
#include "drawing_builder.h"

#include <string>
#include <vector>

namespace {

class SiteTree : public CivilSession {
protected:
    void SetUp() override
    {
        CivilSession::SetUp();
        ASSERT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    }
    void TearDown() override
    {
        // Also runs for tests that never filled the tree, since an empty array is accepted.
        kelua_c3d_relsites(&tree_);
        CivilSession::TearDown();
    }
    // Sited and siteless alignments, and a site whose name begins with "*".
    void buildDrawing()
    {
        addAlignment(nullptr, L"Free 1");
        addAlignment(nullptr, L"Free 2");
        auto north = addSite(L"North");
        addAlignment(north, L"Main");
        addAlignment(north, L"Ramp");
        addSite(L"Empty");
        auto star = addSite(L"*Star");
        addAlignment(star, L"Hidden");
    }
    // Index 0 is the siteless group. The reference holds only until the tree is loaded again or
    // released.
    const tsite& site(int i) const { return *static_cast<tsite*>(tree_.GetAt(i)); }
    static std::vector<std::wstring> names(const tsite& s)
    {
        std::vector<std::wstring> out;
        for (INT_PTR i = 0; i < s.alignments.GetSize(); ++i)
            out.emplace_back(s.alignments.GetAt(i)->name.GetString());
        return out;
    }

    CPtrArray tree_;
};

TEST_F(SiteTree, EmptyDrawingHasOnlyTheSitelessGroup)
{
    EXPECT_EQ(kelua_c3d_getsites(&tree_), 1);
    ASSERT_EQ(tree_.GetSize(), 1);
    EXPECT_TRUE(site(0).name.IsEmpty());
    EXPECT_EQ(site(0).alignments.GetSize(), 0);
}

TEST_F(SiteTree, SitedAndSitelessAlignmentsInCollectionOrder)
{
    buildDrawing();
    // Three sites and the siteless group make 4; the site without alignments is listed as well.
    ASSERT_EQ(kelua_c3d_getsites(&tree_), 4);
    EXPECT_EQ(names(site(0)), (std::vector<std::wstring>{L"Free 1", L"Free 2"}));
    EXPECT_STREQ(site(1).name.GetString(), L"North");
    EXPECT_EQ(names(site(1)), (std::vector<std::wstring>{L"Main", L"Ramp"}));
    EXPECT_STREQ(site(2).name.GetString(), L"Empty");
    EXPECT_TRUE(names(site(2)).empty());
    EXPECT_EQ(names(site(3)), (std::vector<std::wstring>{L"Hidden"}));
    const talignment& main = *site(1).alignments.GetAt(0);
    IAeccAlignment* object = nullptr;
    ASSERT_EQ(kelua_c3d_getAlignmentPtr(L"North", L"Main", &object), 1);
    BSTR handle = nullptr;
    object->get_Handle(&handle);
    // The lookup returns a reference owned by the caller, and the handle string is a separate
    // allocation freed further down.
    object->Release();
    EXPECT_FALSE(main.handle.IsEmpty());
    EXPECT_STREQ(main.handle.GetString(), handle);
    SysFreeString(handle);
    EXPECT_EQ(main.flag, 0);
    EXPECT_TRUE(main.predefinedLanes.IsEmpty());
    for (int i = 0; i < DesignParameterRecord::kCount; ++i)
        EXPECT_TRUE(main.designParameters[i].IsEmpty());
}

TEST_F(SiteTree, ReloadingReplacesTheOldTree)
{
    buildDrawing();
    kelua_c3d_getsites(&tree_);
    addAlignment(nullptr, L"Free 3");
    // Loading into a filled array first discards what it held: the count stays 4 instead of
    // becoming 8, and only the siteless group grows, from 2 to 3.
    EXPECT_EQ(kelua_c3d_getsites(&tree_), 4);
    EXPECT_EQ(tree_.GetSize(), 4);
    EXPECT_EQ(site(0).alignments.GetSize(), 3);
    kelua_c3d_relsites(&tree_);
    EXPECT_EQ(tree_.GetSize(), 0);
    kelua_c3d_relsites(&tree_);  // an empty array stays usable
    EXPECT_EQ(kelua_c3d_getsites(&tree_), 4);
}

struct LookupCase {
    const wchar_t* site;
    const wchar_t* name;
    bool found;
};

TEST_F(SiteTree, AlignmentLookupByName)
{
    buildDrawing();
    // A site that is null, empty or begins with "*" selects the siteless group. Hence Hidden
    // cannot be reached through its site *Star, although the tree lists it. Names are compared
    // with case, and a null name finds nothing.
    const LookupCase cases[] = {
        {L"", L"Free 2", true},      {L"*", L"Free 1", true},     {L"*any", L"Free 1", true},
        {nullptr, L"Free 1", true},  {L"North", L"Ramp", true},   {L"North", L"Free 1", false},
        {L"", L"Main", false},       {L"north", L"Ramp", false},  {L"North", L"ramp", false},
        {L"*Star", L"Hidden", false}, {L"", nullptr, false},      {L"Empty", L"Main", false},
    };
    for (const LookupCase& c : cases) {
        // A marker that no real object has: if it is still there after a failed lookup, the output
        // was left untouched.
        IAeccAlignment* found = reinterpret_cast<IAeccAlignment*>(0x1);
        const int result = kelua_c3d_getAlignmentPtr(c.site, c.name, &found);
        const std::wstring what = std::wstring(c.site ? c.site : L"(null)") + L" / " + (c.name ? c.name : L"(null)");
        EXPECT_EQ(result, c.found ? 1 : 0) << std::string(what.begin(), what.end());
        if (c.found) {
            BSTR name = nullptr;
            found->get_Name(&name);
            EXPECT_STREQ(name, c.name);
            SysFreeString(name);
            found->Release();
        } else {
            EXPECT_EQ(found, reinterpret_cast<IAeccAlignment*>(0x1)) << "out written when not found";
        }
    }
}

}  // namespace

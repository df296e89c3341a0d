// Names unique per collection: alignments, surfaces and point groups compare
// exactly, sites without case; an object's own name is no clash.
#include "civil_fixture.h"

#include "civil/civil_drawing.h"
#include "civil/points_drawing.h"
#include "civil/surface_drawing.h"

#include <functional>
#include <string>

using namespace vantor::civil;

namespace {

// Runs one scenario over four kinds of named object held in one drawing. A table row gives an add
// function, a query for a name in use and the expected treatment of case; the loop adds two
// objects per row, then asks the query about them. The ids filled by the adds serve later as the
// object to leave out, so the adds must come first. The rows reuse the same two names, so a name
// taken in one collection must not block it in another.
class NameRules : public CivilSession {};

struct Collection {
    const char* what;
    std::function<Acad::ErrorStatus(AcDbDatabase*, const std::wstring&, AcDbObjectId&)> add;
    std::function<bool(AcDbDatabase*, const std::wstring&, AcDbObjectId)> inUse;
    bool caseBlind;
};

TEST_F(NameRules, EachCollectionKeepsItsComparison)
{
    const Collection collections[] = {
        {"alignments",
         [](AcDbDatabase* db, const std::wstring& name, AcDbObjectId& id) {
             NewAlignment spec;
             spec.name = name;
             return addAlignment(db, spec, id);
         },
         alignmentNameInUse, false},
        {"sites", addSite, siteNameInUse, true},
        {"surfaces",
         [](AcDbDatabase* db, const std::wstring& name, AcDbObjectId& id) {
             // Three points that are not on one line, enough for a single triangle; the name is
             // what this row is about.
             const Point3 points[] = {{0, 0, 0}, {10, 0, 1}, {0, 10, 2}};
             NewSurface spec;
             spec.name = name;
             return addTinSurface(db, spec, surfaceFromPoints(points), id);
         },
         surfaceNameInUse, false},
        {"point groups", addPointGroup, pointGroupNameInUse, false},
    };
    for (const Collection& c : collections) {
        AcDbObjectId first, second;
        ASSERT_EQ(c.add(db(), L"Nord 1", first), Acad::eOk) << c.what;
        ASSERT_EQ(c.add(db(), L"Sued", second), Acad::eOk) << c.what;
        EXPECT_TRUE(c.inUse(db(), L"Nord 1", AcDbObjectId())) << c.what;
        // Leaving out the second object still finds the first one's name, while leaving out the
        // first frees it: a rename to the present name is no clash. A null id leaves nobody out.
        EXPECT_TRUE(c.inUse(db(), L"Nord 1", second)) << c.what;
        EXPECT_FALSE(c.inUse(db(), L"Nord 1", first)) << c.what;
        EXPECT_EQ(c.inUse(db(), L"NORD 1", AcDbObjectId()), c.caseBlind) << c.what;
        EXPECT_EQ(c.inUse(db(), L"SUED", AcDbObjectId()), c.caseBlind) << c.what;
        // "Nord" is only the beginning of "Nord 1", so a query that compared prefixes would fail
        // here.
        EXPECT_FALSE(c.inUse(db(), L"Nord", AcDbObjectId())) << c.what;
    }
}

} // namespace

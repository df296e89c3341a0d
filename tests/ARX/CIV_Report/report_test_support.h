/*
 * Gives each test a running civil session and the objects the collectors take as arguments. SetUp
 * starts the base session before it fetches document_ and database_, and releaseHeldObjects gives
 * back what was fetched. AddAlignment draws into the working database and SetGroupNumbers works
 * through the document, so both need that session to be up.
 */
#pragma once
// A civil session for the report collectors: the library connection the
// dialogs would hold, the roadway references, and small drawing builders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acad/dbdatabase.h"
#include "acad/hostsession.h"
#include "civ_lib.h"
#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
#include "civil/civil_fixtures.h"
#include "civil_session.h"
#include "corridor_codes.h"
#include "report_msg.h"
#include "report_records.h"
#include "win/atlcom.h"
#include "win/ui.h"

namespace report_test {

inline vantor::win::ui::DialogDriver& Driver()
{
    return vantor::win::ui::DialogDriver::Instance();
}

class ReportSession : public vantor::test::CivilSessionTest {
protected:
    void SetUp() override
    {
        CivilSessionTest::SetUp();
        Driver().Reset();
        vantor::host::clearTranscript();
        // A result other than 1 is a fatal failure, which keeps the test body from running with
        // null pointers.
        ASSERT_EQ(kelua_c3d_getAeccObject(&document_, &database_), 1);
    }
    void TearDown() override
    {
        // The driver is one shared instance, so answers left queued here would reach the next
        // test.
        Driver().Reset();
        CivilSessionTest::TearDown();
    }
    void releaseHeldObjects() override
    {
        ReleaseRoadwayDocument();
        // Repeats until the library reports nothing more to release, because the code under test
        // may have fetched the objects again after SetUp did.
        while (kelua_c3d_releaseAeccObject() == 1) {
        }
    }
    static AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

    // A siteless alignment (or one of site) from an element list.
    static AcDbObjectId AddAlignment(const std::wstring& name, const std::vector<vantor::civil::ElementSpec>& elements,
                                     double startStation = 0.0, AcDbObjectId site = AcDbObjectId())
    {
        vantor::civil::NewAlignment spec;
        spec.name = name;
        spec.site = site;
        spec.startingStation = startStation;
        AcDbObjectId id;
        // The first element starts at (1000, 2000) with direction 0, which is east: a 300 m line
        // ends at (1300, 2000). EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_EQ(vantor::civil::addAlignmentFromElements(Db(), spec, {1000.0, 2000.0}, 0.0, elements, id),
                  Acad::eOk);
        return id;
    }

    IAeccDocument* document_ = nullptr;
    IAeccDatabase* database_ = nullptr;
};

// Sets the included numbers ("1, 3", "1-5") of the document's point group.
inline void SetGroupNumbers(IAeccDocument* document, const wchar_t* group, const wchar_t* numbers)
{
    CComPtr<IAeccPointGroups> groups;
    CComPtr<IAeccPointGroup> found;
    CComPtr<IAeccPointGroupQueryBuilder> query;
    // Each step needs the pointer the one before it filled. A failed ASSERT leaves only this
    // helper; the caller runs on.
    ASSERT_TRUE(SUCCEEDED(document->get_PointGroups(&groups)));
    ASSERT_TRUE(SUCCEEDED(groups->Item(CComVariant(group), &found)));
    ASSERT_TRUE(SUCCEEDED(found->get_QueryBuilder(&query)));
    ASSERT_TRUE(SUCCEEDED(query->put_IncludeNumbers(CComBSTR(numbers))));
}

inline std::wstring W(const CString& text)
{
    return std::wstring(static_cast<const wchar_t*>(text));
}

}  // namespace report_test

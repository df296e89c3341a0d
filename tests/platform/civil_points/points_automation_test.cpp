/*
 * Exercises points, point groups and their number queries through COM automation interfaces,
 * checking the HRESULTs and the state read back afterwards. The fixture takes the document's two
 * collections once the session is up and lets go of them before it ends, so each test body works
 * on live collections. Locations go in as VARIANT arrays, and group members come back as an
 * integer array that is unpacked for comparison. Some tests step below automation to the database,
 * to create a layer, attach a counting reactor or unerase a point, and then check that the
 * automation views agree.
 */
#include "../civil/civil_fixture.h"

#include "civil/aecc_points.h"
#include "civil/db_points.h"
#include "civil/points_drawing.h"
#include "civil/object_view.h"
#include "civil/variant_arrays.h"

#include "acad/dbdict.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace vantor::civil;

namespace {

// Counts the notifications of an object it watches as persistent reactor.
class PointChangeCounter : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(PointChangeCounter);
    // The sender is ignored, so one counter can serve only one watched object; the notification
    // test makes a separate counter for the point and for the group.
    void modified(const AcDbObject*) override { ++count; }
    int count = 0;
};

} // namespace

// The unnamed namespace is closed for this macro and reopened after it. The class is still visible
// here, because names in an unnamed namespace reach the enclosing scope of the same source file.
ACRX_DXF_DEFINE_MEMBERS(PointChangeCounter, AcDbObject, 0, 0, 0, TEST_POINT_CHANGE_COUNTER, VantorTests)

namespace {

// A VARIANT of 3 doubles, as callers pass a location.
struct Location : VARIANT {
    // Takes any number of values, not just three; the refusal test passes one, two and four to
    // probe the length check.
    explicit Location(std::vector<double> xyz)
    {
        // VARIANT is a plain C struct without a constructor, so its type tag is indeterminate
        // until this call.
        VariantInit(this);
        doubleArrayOut(xyz, this);
    }
    // Frees the array. For a temporary inside a call this happens at the end of the full
    // statement, after the call has returned. A copied Location would free the same array twice,
    // so it must not be copied.
    ~Location() { VariantClear(this); }
};

// The result holds a plain integer and owns nothing, so callers need no VariantClear.
VARIANT indexVariant(long i)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = static_cast<LONG>(i);
    return v;
}

long numberOf(IAeccPoint* point)
{
    // Starts at a value no point can have, so a getter that writes nothing shows up in the
    // caller's comparison as well.
    long n = -1;
    EXPECT_EQ(point->get_Number(&n), S_OK);
    return n;
}

class PointsTest : public CivilSession {
protected:
    void SetUp() override
    {
        // The base must come first, since the document is taken from the session it sets up. A
        // failed ASSERT below keeps the test body from running.
        CivilSession::SetUp();
        doc_ = document();
        ASSERT_EQ(doc_->get_Points(&points_), S_OK);
        ASSERT_EQ(doc_->get_PointGroups(&groups_), S_OK);
    }
    void TearDown() override
    {
        // Interface pointers are dropped by hand because the members' own destructors run only
        // after TearDown, when the session has already been closed.
        points_.Release();
        groups_.Release();
        doc_.Release();
        CivilSession::TearDown();
    }

    CComPtr<IAeccPoint> add(double x, double y, double z)
    {
        CComPtr<IAeccPoint> point;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one. The temporary Location lives until the statement ends,
        // so the array is valid throughout the call.
        EXPECT_EQ(points_->Add(Location({x, y, z}), &point), S_OK);
        return point;
    }

    std::vector<long> groupNumbers(IAeccPointGroup* group)
    {
        VARIANT numbers;
        VariantInit(&numbers);
        EXPECT_EQ(group->GetPointNumbers(&numbers), S_OK);
        // Holds for a group without members too: the result is still an integer array, not an
        // empty VARIANT.
        EXPECT_EQ(numbers.vt, VT_ARRAY | VT_I4);
        std::vector<double> values;
        // The integers pass through double on the way; every 32-bit integer is exact in a double,
        // so no number changes.
        EXPECT_TRUE(doublesOf(numbers, values));
        // Starting from -1 makes a failed bound query fail the check below, which wants a
        // zero-based array.
        LONG lower = -1;
        SafeArrayGetLBound(numbers.parray, 1, &lower);
        EXPECT_EQ(lower, 0);
        VariantClear(&numbers);
        // Iterators cannot convert to long, so the braces select the range constructor, which
        // turns each double back into a long.
        return {values.begin(), values.end()};
    }

    CComPtr<IAeccDocument> doc_;
    CComPtr<IAeccPoints> points_;
    CComPtr<IAeccPointGroups> groups_;
};

TEST_F(PointsTest, NumbersFollowTheCounterPastNumbersInUseAndLeaveGaps)
{
    // Each step adds a point (or renumbers / removes one) and checks the number given.
    add(0, 0, 0);                          // 1
    add(1, 0, 0);                          // 2
    CComPtr<IAeccPoint> third = add(2, 0, 0); // 3
    // Puts the point ahead of the counter: number 3 becomes free, and 5 will be in the way when
    // the counter gets there.
    ASSERT_EQ(third->put_Number(5), S_OK);
    EXPECT_EQ(numberOf(add(3, 0, 0)), 4);  // the counter stands at 4
    EXPECT_EQ(numberOf(add(4, 0, 0)), 6);  // 5 is taken
    ASSERT_EQ(points_->Remove(1), S_OK);
    EXPECT_EQ(numberOf(add(5, 0, 0)), 7);  // 1 was freed below the counter: not reused
    long count = 0;
    ASSERT_EQ(points_->get_Count(&count), S_OK);
    // Six points were added and one removed.
    EXPECT_EQ(count, 5);

    // Collection order is the order of creation; numbers by Find.
    const long expected[] = {2, 5, 4, 6, 7};
    // The renumbered point keeps the place it was created in, which is why 5 stands between 2 and
    // 4.
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccPoint> p;
        ASSERT_EQ(points_->Item(indexVariant(i), &p), S_OK);
        EXPECT_EQ(numberOf(p), expected[i]);
    }
    CComPtr<IAeccPoint> found;
    ASSERT_EQ(points_->Find(5, &found), S_OK);
    double easting = 0;
    found->get_Easting(&easting);
    // Easting 2 identifies the point found as the third one added, now carrying number 5.
    EXPECT_EQ(easting, 2.0);
    CComPtr<IAeccPoint> none;
    EXPECT_EQ(points_->Find(1, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
    // Number 1 was removed above, so a second removal has nothing to act on and is refused.
    EXPECT_EQ(points_->Remove(1), E_INVALIDARG);
}

TEST_F(PointsTest, RenumberingRefusesNumbersInUseOrOutOfRange)
{
    add(0, 0, 0);
    CComPtr<IAeccPoint> second = add(1, 1, 1);
    // 1 belongs to the first point, and 0 and -3 lie below the smallest number. After each refusal
    // the point must still be number 2.
    for (long bad : {1L, 0L, -3L}) {
        EXPECT_EQ(second->put_Number(bad), E_INVALIDARG) << bad;
        EXPECT_EQ(numberOf(second), 2) << bad;
    }
    // The largest signed 32-bit value is still accepted as a number.
    ASSERT_EQ(second->put_Number(2147483647), S_OK);
    CComPtr<IAeccPoint> found, gone;
    EXPECT_EQ(points_->Find(2147483647, &found), S_OK);
    // Renumbering gives up the old number at once, so a lookup by 2 no longer finds the point.
    EXPECT_EQ(points_->Find(2, &gone), E_INVALIDARG);
}

TEST_F(PointsTest, PropertiesReadBackAsSet)
{
    CComPtr<IAeccPoint> p = add(10.5, 20.25, 3.125);
    EXPECT_EQ(p->put_Name(CComBSTR(L"PP7")), S_OK);
    EXPECT_EQ(p->put_RawDescription(CComBSTR(L"Schacht Nr. 4")), S_OK);
    EXPECT_EQ(p->put_Style(CComBSTR(L"Kreuz")), S_OK);
    EXPECT_EQ(p->put_LabelStyle(CComBSTR(L"Nummer")), S_OK);
    EXPECT_EQ(p->put_Elevation(99.5), S_OK);
    // Pairs a getter with its expected text. Full description and description were never set
    // themselves; both are expected to give the raw description.
    struct Text {
        HRESULT (IAeccPoint::*get)(BSTR*);
        const wchar_t* expected;
    };
    const Text texts[] = {{&IAeccPoint::get_Name, L"PP7"},
                          {&IAeccPoint::get_RawDescription, L"Schacht Nr. 4"},
                          {&IAeccPoint::get_FullDescription, L"Schacht Nr. 4"},
                          {&IAeccPoint::get_Description, L"Schacht Nr. 4"},
                          {&IAeccPoint::get_Style, L"Kreuz"},
                          {&IAeccPoint::get_LabelStyle, L"Nummer"},
                          {&IAeccPoint::get_ObjectName, L"AeccDbCogoPoint"}};
    for (const Text& t : texts) {
        CComBSTR value;
        // CComPtr does not overload the pointer-to-member operator, so the call goes through its
        // raw pointer p.
        EXPECT_EQ((p.p->*t.get)(&value), S_OK);
        // By COM convention a null BSTR means an empty string, so both are compared as one.
        EXPECT_STREQ(value.m_str ? value.m_str : L"", t.expected);
    }
    double e = 0, n = 0, z = 0;
    p->get_Easting(&e);
    p->get_Northing(&n);
    p->get_Elevation(&z);
    EXPECT_EQ(e, 10.5);
    EXPECT_EQ(n, 20.25);
    // 99.5 replaced the 3.125 the point was created with; easting and northing stay as given to
    // Add.
    EXPECT_EQ(z, 99.5);

    // The layer must exist.
    EXPECT_EQ(p->put_Layer(CComBSTR(L"C-Punkte")), E_INVALIDARG);
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(L"C-Punkte");
    table->add(layer);
    // Record and table are both closed before the layer is assigned again, because an object open
    // for write cannot be opened a second time for the lookup.
    layer->close();
    table->close();
    EXPECT_EQ(p->put_Layer(CComBSTR(L"C-Punkte")), S_OK);
    CComBSTR name;
    p->get_Layer(&name);
    EXPECT_STREQ(name, L"C-Punkte");
}

TEST_F(PointsTest, BadLocationsAndIndicesAreRefused)
{
    add(0, 0, 0);
    VARIANT scalar;
    VariantInit(&scalar);
    // A single double instead of an array, so the type check has to refuse it before any length
    // matters.
    scalar.vt = VT_R8;
    scalar.dblVal = 3;
    CComPtr<IAeccPoint> p;
    EXPECT_EQ(points_->Add(scalar, &p), E_INVALIDARG);
    EXPECT_EQ(points_->Add(Location({1}), &p), E_INVALIDARG);
    EXPECT_EQ(points_->Add(Location({1, 2, 3, 4}), &p), E_INVALIDARG);
    // Coordinates must be finite: NaN is refused here and infinity on the next line.
    EXPECT_EQ(points_->Add(Location({1, std::nan(""), 3}), &p), E_INVALIDARG);
    EXPECT_EQ(points_->Add(Location({1, 2, HUGE_VAL}), &p), E_INVALIDARG);
    ASSERT_EQ(points_->Add(Location({1, 2}), &p), S_OK); // elevation 0
    // Preset to something other than 0, so that the 0 checked below must come from the getter.
    double z = -1;
    p->get_Elevation(&z);
    EXPECT_EQ(z, 0.0);
    EXPECT_EQ(p->put_Northing(std::nan("")), E_INVALIDARG);
    long count = 0;
    points_->get_Count(&count);
    // Only the first point and the one with two coordinates exist; the five refused calls left
    // nothing behind.
    EXPECT_EQ(count, 2);
    CComPtr<IAeccPoint> none;
    // With two points the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(points_->Item(indexVariant(2), &none), E_INVALIDARG);
    EXPECT_EQ(points_->Item(indexVariant(-1), &none), E_INVALIDARG);
    EXPECT_EQ(points_->Add(Location({1, 2, 3}), nullptr), E_POINTER);
}

TEST_F(PointsTest, GroupsAreNamedExactlyAndFoundByIndexOrName)
{
    CComPtr<IAeccPointGroup> a, b, c;
    ASSERT_EQ(groups_->Add(CComBSTR(L"Schächte"), &a), S_OK);
    ASSERT_EQ(groups_->Add(CComBSTR(L"SCHÄCHTE"), &b), S_OK); // differs in case: another group
    EXPECT_EQ(groups_->Add(CComBSTR(L"Schächte"), &c), E_INVALIDARG);
    EXPECT_EQ(groups_->Add(CComBSTR(L""), &c), E_INVALIDARG);
    // Neither the duplicate nor the empty name may hand out a group.
    EXPECT_EQ(c, nullptr);
    long count = 0;
    groups_->get_Count(&count);
    EXPECT_EQ(count, 2);

    VARIANT byName;
    VariantInit(&byName);
    byName.vt = VT_BSTR;
    byName.bstrVal = SysAllocString(L"SCHÄCHTE");
    CComPtr<IAeccPointGroup> found;
    ASSERT_EQ(groups_->Item(byName, &found), S_OK);
    // Frees the string allocated above, which the VARIANT owns.
    VariantClear(&byName);
    // Identity is compared by object id, since two interface pointers to one group need not be
    // equal.
    LONG_PTR foundId = 0, bId = 0;
    found->get_ObjectID(&foundId);
    b->get_ObjectID(&bId);
    EXPECT_EQ(foundId, bId);
    CComPtr<IAeccPointGroup> first;
    ASSERT_EQ(groups_->Item(indexVariant(0), &first), S_OK);
    CComBSTR name;
    first->get_Name(&name);
    EXPECT_STREQ(name, L"Schächte");

    // The exact name check applies to renaming as well as to adding; the name is still held by the
    // first group.
    EXPECT_EQ(b->put_Name(CComBSTR(L"Schächte")), E_INVALIDARG);
    EXPECT_EQ(b->put_Name(CComBSTR(L"Kanal")), S_OK);
    // Index 0 is the first group, so a now views an erased object while b remains.
    EXPECT_EQ(groups_->Remove(indexVariant(0)), S_OK);
    groups_->get_Count(&count);
    EXPECT_EQ(count, 1);
    // The string still holds a name, and ATL's address operator on CComBSTR asserts on that in
    // debug builds, so the address of its member is passed instead.
    EXPECT_EQ(a->get_Name(&name.m_str), E_OBJECT_ERASED);
}

TEST_F(PointsTest, MembersFollowTheIncludedNumbers)
{
    for (int i = 0; i < 12; ++i)
        add(i, 0, 0); // 1 .. 12
    ASSERT_EQ(points_->Remove(6), S_OK);
    CComPtr<IAeccPointGroup> group;
    ASSERT_EQ(groups_->Add(CComBSTR(L"G"), &group), S_OK);
    // A new group has no query text and therefore no members.
    EXPECT_TRUE(groupNumbers(group).empty());
    CComPtr<IAeccPointGroupQueryBuilder> query;
    ASSERT_EQ(group->get_QueryBuilder(&query), S_OK);

    struct Case {
        const wchar_t* text;
        std::vector<long> numbers;
    };
    const Case cases[] = {
        {L"1, 2, 5-9", {1, 2, 5, 7, 8, 9}},      // 6 is gone
        {L"12, 3, 3, 1-2", {1, 2, 3, 12}},       // ascending, a number listed twice once
        {L"40-50, 13", {}},                      // no such points
        {L"", {}},
    };
    // One query serves all cases, so each text must fully replace the one before; the empty
    // results would otherwise still show members of an earlier case.
    for (const Case& c : cases) {
        ASSERT_EQ(query->put_IncludeNumbers(CComBSTR(c.text)), S_OK) << c.text;
        CComBSTR text;
        query->get_IncludeNumbers(&text);
        EXPECT_STREQ(text.m_str ? text.m_str : L"", c.text); // kept as given
        EXPECT_EQ(groupNumbers(group), c.numbers) << c.text;
        long n = -1;
        group->get_NumberOfPoints(&n);
        EXPECT_EQ(n, static_cast<long>(c.numbers.size()));
    }

    // Bad text is refused and the query stays.
    ASSERT_EQ(query->put_IncludeNumbers(CComBSTR(L"1-3")), S_OK);
    // In turn: an item that is no number, a range running downwards, an empty item, and a number
    // below 1.
    for (const wchar_t* bad : {L"1, x", L"5-2", L"1,,2", L"0"}) {
        EXPECT_EQ(query->put_IncludeNumbers(CComBSTR(bad)), E_INVALIDARG) << bad;
        EXPECT_EQ(groupNumbers(group), (std::vector<long>{1, 2, 3})) << bad;
    }
    VARIANT_BOOL inside = VARIANT_FALSE;
    group->ContainsPoint(2, &inside);
    EXPECT_EQ(inside, VARIANT_TRUE);
    // The flag is still true from the call before, so the false checked next must have been
    // written by this call.
    group->ContainsPoint(4, &inside);
    EXPECT_EQ(inside, VARIANT_FALSE);

    // A new point with an included number joins the group.
    CComPtr<IAeccPoint> renumbered = add(50, 50, 0); // 13
    // Number 6 has been free since the removal at the start, so the point added as 13 can take it.
    ASSERT_EQ(renumbered->put_Number(6), S_OK);
    ASSERT_EQ(query->put_IncludeNumbers(CComBSTR(L"1-3, 6")), S_OK);
    EXPECT_EQ(groupNumbers(group), (std::vector<long>{1, 2, 3, 6}));
    EXPECT_EQ(group->Update(), S_OK);
}

TEST_F(PointsTest, GroupStyleOverrides)
{
    CComPtr<IAeccPointGroup> group;
    ASSERT_EQ(groups_->Add(CComBSTR(L"G"), &group), S_OK);
    // Preset to true, so the false expected of a new group must come from the getter.
    VARIANT_BOOL on = VARIANT_TRUE;
    group->get_PointStyleOverride(&on);
    EXPECT_EQ(on, VARIANT_FALSE);
    EXPECT_EQ(group->put_PointStyleOverride(VARIANT_TRUE), S_OK);
    EXPECT_EQ(group->put_LabelStyleOverride(VARIANT_TRUE), S_OK);
    EXPECT_EQ(group->put_PointStyle(CComBSTR(L"Kreuz")), S_OK);
    EXPECT_EQ(group->put_LabelStyle(CComBSTR(L"Nummer")), S_OK);
    group->get_PointStyleOverride(&on);
    EXPECT_EQ(on, VARIANT_TRUE);
    group->get_LabelStyleOverride(&on);
    EXPECT_EQ(on, VARIANT_TRUE);
    CComBSTR style, label;
    group->get_PointStyle(&style);
    group->get_LabelStyle(&label);
    EXPECT_STREQ(style, L"Kreuz");
    EXPECT_STREQ(label, L"Nummer");
}

TEST_F(PointsTest, DatabaseAndObjectIdReachTheSamePoints)
{
    CComPtr<IAeccPoint> p = add(1, 2, 3);
    CComPtr<IAeccDatabase> database;
    ASSERT_EQ(doc_->get_Database(&database), S_OK);
    CComPtr<IAeccPoints> points;
    CComPtr<IAeccPointGroups> groups;
    ASSERT_EQ(database->get_Points(&points), S_OK);
    ASSERT_EQ(database->get_PointGroups(&groups), S_OK);
    long count = 0;
    points->get_Count(&count);
    EXPECT_EQ(count, 1);

    LONG_PTR id = 0;
    ASSERT_EQ(p->get_ObjectID(&id), S_OK);
    CComPtr<IDispatch> object;
    ASSERT_EQ(doc_->ObjectIdToObject(id, &object), S_OK);
    CComPtr<IAeccPoint> again;
    // Gives a second view of the same point, reached through its id rather than through the
    // collection.
    ASSERT_EQ(object->QueryInterface(__uuidof(IAeccPoint), reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(numberOf(again), 1);
    CComPtr<IAeccPointGroup> wrong;
    // The view offers only the interfaces of the object behind the id, so a point does not answer
    // as a group.
    EXPECT_EQ(object->QueryInterface(__uuidof(IAeccPointGroup), reinterpret_cast<void**>(&wrong)),
              E_NOINTERFACE);

    CComPtr<IAeccPointGroup> group;
    ASSERT_EQ(groups->Add(CComBSTR(L"G"), &group), S_OK);
    ASSERT_EQ(group->get_ObjectID(&id), S_OK);
    CComPtr<IDispatch> groupObject;
    ASSERT_EQ(database->ObjectIdToObject(id, &groupObject), S_OK);
    CComPtr<IAeccPointGroup> sameGroup;
    EXPECT_EQ(groupObject->QueryInterface(__uuidof(IAeccPointGroup), reinterpret_cast<void**>(&sameGroup)), S_OK);

    // A point erased through automation: its view fails, the collection skips it.
    ASSERT_EQ(p->Delete(), S_OK);
    double x = 0;
    // The deletion went through the other pointer; this view reports it too because both refer to
    // one database object.
    EXPECT_EQ(again->get_Easting(&x), E_OBJECT_ERASED);
    points->get_Count(&count);
    EXPECT_EQ(count, 0);
}

// One notification per change through automation, none for a refusal.
TEST_F(PointsTest, ChangesNotifyOnceAndRefusalsNotAtAll)
{
    CComPtr<IAeccPoint> point = add(0, 0, 0);
    add(1, 1, 1);
    CComPtr<IAeccPointGroup> group;
    ASSERT_EQ(groups_->Add(CComBSTR(L"G"), &group), S_OK);
    CComPtr<IAeccPointGroupQueryBuilder> query;
    ASSERT_EQ(group->get_QueryBuilder(&query), S_OK);

    // Stores a new counter in the named objects dictionary, attaches it to the object as
    // persistent reactor, and returns the counter's id for reading the total later.
    auto watch = [&](IAcadObject* object, const wchar_t* key) {
        LONG_PTR raw = 0;
        object->get_ObjectID(&raw);
        AcDbObjectId watched;
        watched.setFromOldId(raw);
        AcDbDictionary* nod = nullptr;
        EXPECT_EQ(db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
        auto* counter = new PointChangeCounter();
        AcDbObjectId id;
        // Persistent reactors are referenced by object id, so the counter must be in the database
        // before it can be attached.
        EXPECT_EQ(nod->setAt(key, counter, id), Acad::eOk);
        // Must be closed before its total can be read, since that opens it again by id.
        counter->close();
        nod->close();
        OpenedObject<AcDbObject> target(watched, AcDb::kForWrite);
        target->addPersistentReactor(id);
        return id;
    };
    const AcDbObjectId onPoint = watch(point, L"POINT_COUNTER");
    const AcDbObjectId onGroup = watch(group, L"GROUP_COUNTER");
    auto count = [](AcDbObjectId counterId) {
        OpenedObject<PointChangeCounter> counter(counterId, AcDb::kForRead);
        return counter->count;
    };
    // Attaching the reactor was a change of its own.
    const int pointBefore = count(onPoint), groupBefore = count(onGroup);
    // Takes off what was heard before the steps began. An id other than the point's is treated as
    // the group's.
    auto heard = [&](AcDbObjectId counterId) {
        return count(counterId) - (counterId == onPoint ? pointBefore : groupBefore);
    };

    struct Step {
        const char* what;
        std::function<HRESULT()> change;
        HRESULT result;
        int pointHeard, groupHeard; // totals after the step
    };
    const Step steps[] = {
        {"name", [&] { return point->put_Name(CComBSTR(L"A")); }, S_OK, 1, 0},
        {"elevation", [&] { return point->put_Elevation(4.5); }, S_OK, 2, 0},
        {"number in use", [&] { return point->put_Number(2); }, E_INVALIDARG, 2, 0},
        {"new number", [&] { return point->put_Number(9); }, S_OK, 3, 0},
        {"query", [&] { return query->put_IncludeNumbers(CComBSTR(L"1-9")); }, S_OK, 3, 1},
        {"bad query", [&] { return query->put_IncludeNumbers(CComBSTR(L"9-1")); }, E_INVALIDARG, 3, 1},
        {"override", [&] { return group->put_PointStyleOverride(VARIANT_TRUE); }, S_OK, 3, 2},
        {"name in use", [&] { return group->put_Name(CComBSTR(L"G")); }, S_OK, 3, 2}, // unchanged
    };
    // The expected totals accumulate, so the steps depend on their order. The point goes 1, 2,
    // stays at 2 for the refused number, then 3; the group goes 1, stays at 1 for the refused
    // query, then 2, and stays at 2 when given the name it already has.
    for (const Step& step : steps) {
        EXPECT_EQ(step.change(), step.result) << step.what;
        EXPECT_EQ(heard(onPoint), step.pointHeard) << step.what;
        EXPECT_EQ(heard(onGroup), step.groupHeard) << step.what;
    }
}

// The collection follows erasures and their undoing (an unerase), also
// between two reads of it.
TEST_F(PointsTest, ErasedAndRestoredPointsLeaveAndRejoinTheCollection)
{
    for (int i = 0; i < 4; ++i)
        add(i, 0, 0); // 1 .. 4
    // Asks for the count and every item afresh on each call, so it shows the collection as it
    // stands at that moment.
    auto numbers = [&] {
        long n = 0;
        points_->get_Count(&n);
        std::vector<long> out;
        for (long i = 0; i < n; ++i) {
            CComPtr<IAeccPoint> p;
            EXPECT_EQ(points_->Item(indexVariant(i), &p), S_OK);
            out.push_back(numberOf(p));
        }
        return out;
    };
    EXPECT_EQ(numbers(), (std::vector<long>{1, 2, 3, 4}));
    // Taken while the point is live; the erased object is reopened through this id further down.
    const AcDbObjectId second = findPoint(db(), 2);
    ASSERT_EQ(points_->Remove(2), S_OK);
    EXPECT_EQ(numbers(), (std::vector<long>{1, 3, 4}));
    AcDbObject* erased = nullptr;
    // The last argument allows opening an erased object; without it the open would fail.
    ASSERT_EQ(acdbOpenAcDbObject(erased, second, AcDb::kForWrite, true), Acad::eOk);
    // Passing false reverses the erasure.
    ASSERT_EQ(erased->erase(false), Acad::eOk);
    erased->close();
    // The point returns to its old place between 1 and 3 instead of going to the end.
    EXPECT_EQ(numbers(), (std::vector<long>{1, 2, 3, 4}));
    CComPtr<IAeccPoint> beyond;
    // Four points give indices 0 to 3.
    EXPECT_EQ(points_->Item(indexVariant(4), &beyond), E_INVALIDARG);
}

} // namespace

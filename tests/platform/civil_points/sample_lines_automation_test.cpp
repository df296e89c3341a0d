/*
 * Drives sample line groups, sample lines and their sections through the COM automation
 * interfaces, and goes to the drawing's objects directly where a change has to happen behind a
 * collection already held. The base fixture walks from document to alignment to groups to one
 * group to its lines, and the tests add through that last collection and read back what they
 * added. A derived fixture puts two surfaces into model space so that lines have something to cut.
 * In all expected values of the main alignment x = 900 + station and y = 500 - offset, with
 * offsets positive to the right.
 */
#include "../civil/civil_fixture.h"

#include "civil/aecc_alignments.h"
#include "civil/aecc_sample_lines.h"
#include "civil/alignment_builder.h"
#include "civil/db_sample_lines.h"
#include "civil/db_surface.h"
#include "civil/object_view.h"
#include "civil/tin_surface.h"
#include "civil/variant_arrays.h"

#include "acad/dbsymtb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vantor::civil;

namespace {

// A VT_I4 variant holds its number inline and owns nothing, so callers can pass the result as a
// temporary without a VariantClear.
VARIANT indexVariant(long i)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = static_cast<LONG>(i);
    return v;
}

// Takes over the caller's variant: the array is copied out and then freed, which leaves the
// variant empty and ready for the next call that fills it. The check is an EXPECT because a
// function that returns a value cannot use ASSERT.
std::vector<double> doublesFrom(VARIANT& v)
{
    std::vector<double> out;
    EXPECT_TRUE(doublesOf(v, out));
    VariantClear(&v);
    return out;
}

// Alignment "Achse" along +x from (1000, 500), 300 m, starting at station 100;
// left of it is +y.
class SampleLinesTest : public CivilSession {
protected:
    // Each step needs the one before, so the first failure ends the setup. The base session comes
    // first because the document and the database are taken from it.
    void SetUp() override
    {
        CivilSession::SetUp();
        doc_ = document();
        NewAlignment spec;
        spec.name = L"Achse";
        // A start other than 0 keeps station and distance along the alignment apart: station 250
        // lies 150 m on, at x = 1150.
        spec.startingStation = 100;
        ASSERT_EQ(addAlignmentFromElements(db(), spec, {1000, 500}, 0.0, {lineSpec(300)}, alignmentId_),
                  Acad::eOk);
        CComPtr<IDispatch> object;
        ASSERT_EQ(doc_->ObjectIdToObject(alignmentId_.asOldId(), &object), S_OK);
        ASSERT_EQ(object->QueryInterface(__uuidof(IAeccAlignment), reinterpret_cast<void**>(&alignment_)), S_OK);
        ASSERT_EQ(alignment_->get_SampleLineGroups(&groups_), S_OK);
        ASSERT_EQ(groups_->Add(CComBSTR(L"SL"), &group_), S_OK);
        ASSERT_EQ(group_->get_SampleLines(&lines_), S_OK);
    }
    // The members would otherwise be released only when the fixture is destroyed, which is after
    // the session has ended. They go from the innermost collection outwards, and all before the
    // base TearDown.
    void TearDown() override
    {
        lines_.Release();
        group_.Release();
        groups_.Release();
        alignment_.Release();
        doc_.Release();
        CivilSession::TearDown();
    }

    // Reads the line back one vertex at a time by zero-based position, each as its own x, y, z
    // list, so that a test can compare the whole line in one expression.
    std::vector<std::vector<double>> vertices(IAeccSampleLine* line)
    {
        CComPtr<IAeccSampleLineVertices> vertices;
        EXPECT_EQ(line->get_Vertices(&vertices), S_OK);
        long n = 0;
        vertices->get_Count(&n);
        std::vector<std::vector<double>> out;
        for (long i = 0; i < n; ++i) {
            CComPtr<IAeccSampleLineVertex> vertex;
            EXPECT_EQ(vertices->Item(indexVariant(i), &vertex), S_OK);
            VARIANT location;
            VariantInit(&location);
            EXPECT_EQ(vertex->get_Location(&location), S_OK);
            out.push_back(doublesFrom(location));
        }
        return out;
    }

    AcDbObjectId alignmentId_;
    CComPtr<IAeccDocument> doc_;
    CComPtr<IAeccAlignment> alignment_;
    CComPtr<IAeccSampleLineGroups> groups_;
    CComPtr<IAeccSampleLineGroup> group_;
    CComPtr<IAeccSampleLines> lines_;
};

// The lines are added at 250, 100 and 400, so a collection that kept the order of adding would
// give B, A, C.
TEST_F(SampleLinesTest, LinesAtStationsRunAcrossTheAlignmentInStationOrder)
{
    struct Case {
        const wchar_t* name;
        double station, left, right;
        std::vector<std::vector<double>> vertices;
    };
    // B at station 250 crosses at (1150, 500), so 10 to the left ends at y = 510 and 20 to the
    // right at y = 480. C has no left width and therefore starts on the alignment with two
    // vertices instead of three.
    const Case cases[] = {
        {L"B", 250, 10, 20, {{1150, 510, 0}, {1150, 500, 0}, {1150, 480, 0}}},
        {L"A", 100, 5, 5, {{1000, 505, 0}, {1000, 500, 0}, {1000, 495, 0}}},
        {L"C", 400, 0, 7, {{1300, 500, 0}, {1300, 493, 0}}},
    };
    for (const Case& c : cases) {
        // A new pointer for each pass, because the address of a CComPtr is meant to be taken only
        // while it is empty.
        CComPtr<IAeccSampleLine> line;
        ASSERT_EQ(lines_->AddByStation(CComBSTR(c.name), c.station, c.left, c.right, &line), S_OK) << c.name;
        EXPECT_EQ(vertices(line), c.vertices);
        // Starts at a value no case expects, so a left width that was never written shows up even
        // for C, whose left width is 0.
        double width = -1;
        line->get_LeftSwathWidth(&width);
        EXPECT_EQ(width, c.left);
        line->get_RightSwathWidth(&width);
        EXPECT_EQ(width, c.right);
    }
    long count = 0;
    lines_->get_Count(&count);
    ASSERT_EQ(count, 3);
    const wchar_t* order[] = {L"A", L"B", L"C"};
    for (long i = 0; i < 3; ++i) {
        CComPtr<IAeccSampleLine> line;
        ASSERT_EQ(lines_->Item(indexVariant(i), &line), S_OK);
        CComBSTR name;
        line->get_Name(&name);
        EXPECT_STREQ(name, order[i]);
    }
    // The same Item call also takes a name. This variant owns its string, so unlike an index it
    // has to be cleared after the call.
    VARIANT byName;
    VariantInit(&byName);
    byName.vt = VT_BSTR;
    byName.bstrVal = SysAllocString(L"B");
    CComPtr<IAeccSampleLine> b;
    ASSERT_EQ(lines_->Item(byName, &b), S_OK);
    VariantClear(&byName);
    double station = 0;
    b->get_Station(&station);
    EXPECT_EQ(station, 250.0);
}

// One valid line goes in first: it gives the duplicate name something to collide with, and the
// final count of 1 shows that no refused call left a line behind.
TEST_F(SampleLinesTest, RefusalsAddNothing)
{
    CComPtr<IAeccSampleLine> line;
    ASSERT_EQ(lines_->AddByStation(CComBSTR(L"A"), 150, 5, 5, &line), S_OK);
    struct Case {
        const char* what;
        const wchar_t* name;
        double station, left, right;
    };
    // The alignment covers stations 100 to 400, so 99 and 400.5 lie just outside. NaN compares
    // false with everything, so a plain check for "less than" would let it through; it needs its
    // own refusal.
    const Case cases[] = {
        {"name in use", L"A", 160, 5, 5},       {"empty name", L"", 160, 5, 5},
        {"before the start", L"X", 99, 5, 5},   {"beyond the end", L"X", 400.5, 5, 5},
        {"negative width", L"X", 160, -1, 5},   {"no station", L"X", std::nan(""), 5, 5},
        {"no width", L"X", 160, 5, std::nan("")},
    };
    for (const Case& c : cases) {
        CComPtr<IAeccSampleLine> refused;
        EXPECT_EQ(lines_->AddByStation(CComBSTR(c.name), c.station, c.left, c.right, &refused), E_INVALIDARG)
            << c.what;
        EXPECT_EQ(refused, nullptr);
    }
    // Points not in triples, too few, or off the alignment.
    VARIANT points;
    VariantInit(&points);
    // The third list is well formed but crosses at x = 900, 100 m before the start. The last has
    // the right number of values and fails only for its NaN coordinate.
    for (const std::vector<double>& bad : std::vector<std::vector<double>>{
             {1050, 510, 0, 1050},
             {1050, 510, 0},
             {900, 510, 0, 900, 490, 0},
             {1050, 510, 0, 1050, std::nan(""), 0}}) {
        doubleArrayOut(bad, &points);
        CComPtr<IAeccSampleLine> refused;
        EXPECT_EQ(lines_->AddByPoints(CComBSTR(L"P"), points, &refused), E_INVALIDARG);
        VariantClear(&points);
    }
    long count = 0;
    lines_->get_Count(&count);
    EXPECT_EQ(count, 1);

    // Groups follow the same rules as lines: a name already used on this alignment is refused, and
    // so is renaming to an empty one.
    CComPtr<IAeccSampleLineGroup> again;
    EXPECT_EQ(groups_->Add(CComBSTR(L"SL"), &again), E_INVALIDARG);
    EXPECT_EQ(group_->put_Name(CComBSTR(L"")), E_INVALIDARG);
}

// One collection walked by position while lines come, go, come back and move
// along the alignment: each call sees the group as it is now, in station order.
TEST_F(SampleLinesTest, LinesByPositionFollowChangesBetweenCalls)
{
    // Joins the names in order of position into one string, then asks for the position just past
    // the end, which must be refused. It goes through the collection fetched in SetUp, so a list
    // remembered from an earlier call would be noticed.
    const auto names = [&] {
        std::wstring out;
        long count = 0;
        EXPECT_EQ(lines_->get_Count(&count), S_OK);
        for (long i = 0; i < count; ++i) {
            CComPtr<IAeccSampleLine> line;
            EXPECT_EQ(lines_->Item(indexVariant(i), &line), S_OK);
            CComBSTR name;
            line->get_Name(&name);
            out += name;
        }
        CComPtr<IAeccSampleLine> past;
        EXPECT_EQ(lines_->Item(indexVariant(count), &past), E_INVALIDARG);
        return out;
    };
    // Turns the id that automation hands out as a plain number back into a database id, so that
    // the line can be opened without going through the collection.
    const auto idOf = [](IAeccSampleLine* line) {
        LONG_PTR raw = 0;
        EXPECT_EQ(line->get_ObjectID(&raw), S_OK);
        AcDbObjectId id;
        id.setFromOldId(raw);
        return id;
    };
    CComPtr<IAeccSampleLine> a, b, c;
    ASSERT_EQ(lines_->AddByStation(CComBSTR(L"A"), 250, 5, 5, &a), S_OK);
    ASSERT_EQ(lines_->AddByStation(CComBSTR(L"B"), 150, 5, 5, &b), S_OK);
    EXPECT_EQ(names(), L"BA");
    ASSERT_EQ(lines_->AddByStation(CComBSTR(L"C"), 200, 5, 5, &c), S_OK);
    EXPECT_EQ(names(), L"BCA");

    // Kept because the same id has to reach the line again after it is erased.
    const AcDbObjectId cId = idOf(c);
    {
        AcDbObject* line = nullptr;
        ASSERT_EQ(acdbOpenObject(line, cId, AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(line->erase(), Acad::eOk);
        line->close();
    }
    EXPECT_EQ(names(), L"BA");
    {
        AcDbObject* line = nullptr;
        // The last argument allows an erased object to be opened; without it the line could not be
        // reached to bring it back with erase(false).
        ASSERT_EQ(acdbOpenObject(line, cId, AcDb::kForWrite, true), Acad::eOk);
        ASSERT_EQ(line->erase(false), Acad::eOk);
        line->close();
    }
    EXPECT_EQ(names(), L"BCA");
    {
        // Moving A from 250 to 120 puts it ahead of B at 150 and C at 200, so the order changes
        // although no line is added or removed.
        OpenedObject<AeccDbSampleLine> line(idOf(a), AcDb::kForWrite);
        ASSERT_TRUE(line);
        ASSERT_EQ(line->setStation(120), Acad::eOk);
    }
    EXPECT_EQ(names(), L"ABC");
}

TEST_F(SampleLinesTest, DrawnLinesTakeTheStationWhereTheyCrossTheAlignment)
{
    struct Case {
        const wchar_t* name;
        std::vector<double> points;
        double station, left, right;
    };
    // Widths are distances from the alignment, not lengths along the line. The kinked line runs
    // about 22.9 m from its left end to the crossing, yet its left width is 520 - 500 = 20. The
    // line on the right only is 25 m long but ends 30 m out, so its right width is 30 and its left
    // width 0.
    const Case cases[] = {
        {L"right to left", {1040, 492, 0, 1040, 512, 0}, 140, 12, 8},
        {L"kinked", {1060, 520, 0, 1070, 504, 0, 1070, 480, 0}, 170, 20, 20},
        {L"right side only", {1200, 495, 0, 1200, 470, 0}, 300, 0, 30},
    };
    for (const Case& c : cases) {
        VARIANT points;
        VariantInit(&points);
        doubleArrayOut(c.points, &points);
        CComPtr<IAeccSampleLine> line;
        ASSERT_EQ(lines_->AddByPoints(CComBSTR(c.name), points, &line), S_OK) << c.name;
        VariantClear(&points);
        double station = 0, left = 0, right = 0;
        line->get_Station(&station);
        line->get_LeftSwathWidth(&left);
        line->get_RightSwathWidth(&right);
        EXPECT_NEAR(station, c.station, 1e-9) << c.name;
        EXPECT_NEAR(left, c.left, 1e-9) << c.name;
        EXPECT_NEAR(right, c.right, 1e-9) << c.name;
        // The vertices stay as drawn: none is inserted at the crossing, even where the line passes
        // over the alignment between two of them.
        EXPECT_EQ(vertices(line).size(), c.points.size() / 3);
    }
}

TEST_F(SampleLinesTest, GroupsBelongToTheirAlignment)
{
    NewAlignment spec;
    spec.name = L"Zweite";
    AcDbObjectId secondId;
    ASSERT_EQ(addAlignmentFromElements(db(), spec, {0, 0}, 1.0, {lineSpec(50)}, secondId), Acad::eOk);
    CComPtr<IDispatch> object;
    ASSERT_EQ(doc_->ObjectIdToObject(secondId.asOldId(), &object), S_OK);
    CComPtr<IAeccAlignment> second;
    ASSERT_EQ(object->QueryInterface(__uuidof(IAeccAlignment), reinterpret_cast<void**>(&second)), S_OK);
    CComPtr<IAeccSampleLineGroups> groups;
    ASSERT_EQ(second->get_SampleLineGroups(&groups), S_OK);
    // Starts at -1 so that the expected 0 can only come from the call.
    long count = -1;
    groups->get_Count(&count);
    EXPECT_EQ(count, 0);
    CComPtr<IAeccSampleLineGroup> sameName;
    EXPECT_EQ(groups->Add(CComBSTR(L"SL"), &sameName), S_OK); // names are per alignment
    groups->get_Count(&count);
    EXPECT_EQ(count, 1);
    // The group added to the second alignment must not appear in the first one's collection.
    groups_->get_Count(&count);
    EXPECT_EQ(count, 1);

    // ObjectIdToObject of a group and of a sample line.
    CComPtr<IAeccSampleLine> line;
    ASSERT_EQ(lines_->AddByStation(CComBSTR(L"A"), 150, 5, 5, &line), S_OK);
    // Both interfaces are cast to their common base so that one loop can look each object up by
    // its id. Class names are compared rather than pointers, so the lookup is free to return
    // another wrapper for the same object.
    for (IAcadObject* viewed : {static_cast<IAcadObject*>(group_.p), static_cast<IAcadObject*>(line.p)}) {
        LONG_PTR id = 0;
        ASSERT_EQ(viewed->get_ObjectID(&id), S_OK);
        CComPtr<IDispatch> found;
        ASSERT_EQ(doc_->ObjectIdToObject(id, &found), S_OK);
        CComBSTR className;
        CComPtr<IAcadObject> asObject;
        ASSERT_EQ(found->QueryInterface(__uuidof(IAcadObject), reinterpret_cast<void**>(&asObject)), S_OK);
        asObject->get_ObjectName(&className);
        CComBSTR expected;
        viewed->get_ObjectName(&expected);
        EXPECT_STREQ(className, expected);
    }
    // The loop only compares two answers with each other; this pins the name itself.
    CComBSTR className;
    line->get_ObjectName(&className);
    EXPECT_STREQ(className, L"AeccDbSampleLine");
}

// Surfaces of the drawing as the surface layer lists them: "Gelände", a
// tilted plane over x 1100 .. 1300, y 490 .. 520 (so 20 m left of the
// alignment and 10 m right of it), and "Planum", level at 95 over x 1000 .. 1050.
double ground(double x, double y) { return 100.0 + 0.01 * (x - 1000) + 0.2 * (y - 500); }

// Adds the surfaces the sections are cut from. The tests rely on section 0 belonging to "Gelände"
// and section 1 to "Planum".
class SectionsTest : public SampleLinesTest {
protected:
    void SetUp() override
    {
        SampleLinesTest::SetUp();
        addSurface(L"Gelände", surfaceFromFunction(ground, 1100, 490, 1300, 520, 10, 6));
        addSurface(L"Planum", surfaceFromFunction([](double, double) { return 95.0; }, 1000, 400, 1050, 600, 2, 2));
    }

    // Once appended, the entity belongs to the database, so it is closed here and not deleted.
    void addSurface(const wchar_t* name, TinSurface surface)
    {
        auto* entity = new AeccDbSurfaceTin();
        entity->setName(name);
        entity->setSurface(std::move(surface));
        OpenedObject<AcDbBlockTableRecord> space(db()->modelSpaceId(), AcDb::kForWrite);
        AcDbObjectId id;
        ASSERT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
    }

    // Accepts a position or a surface name. The variant is passed as a shallow copy, so a string
    // in it still belongs to the caller, who clears it afterwards.
    CComPtr<IAeccSection> section(IAeccSampleLine* line, VARIANT index)
    {
        CComPtr<IAeccSections> sections;
        EXPECT_EQ(line->get_Sections(&sections), S_OK);
        CComPtr<IAeccSection> found;
        EXPECT_EQ(sections->Item(index, &found), S_OK);
        return found;
    }
};

TEST_F(SectionsTest, OneSectionPerSurfaceEqualToItAndEndingWhereItEnds)
{
    CComPtr<IAeccSampleLine> line;
    // The line runs from y = 460 to 540, wider than "Gelände" on both sides, and misses "Planum",
    // which ends at x = 1050.
    ASSERT_EQ(lines_->AddByStation(CComBSTR(L"Q1"), 250, 40, 40, &line), S_OK); // x = 1150
    CComPtr<IAeccSections> sections;
    ASSERT_EQ(line->get_Sections(&sections), S_OK);
    long count = 0;
    sections->get_Count(&count);
    // Both surfaces count, including the one the line does not touch.
    ASSERT_EQ(count, 2);

    CComPtr<IAeccSection> first = section(line, indexVariant(0));
    CComBSTR name;
    first->get_SurfaceName(&name);
    EXPECT_STREQ(name, L"Gelände");
    VARIANT points;
    VariantInit(&points);
    ASSERT_EQ(first->GetPoints(&points), S_OK);
    // The array alternates offset and elevation, so the last offset is the second value from the
    // end.
    const std::vector<double> pairs = doublesFrom(points);
    ASSERT_GE(pairs.size(), 4u);
    ASSERT_EQ(pairs.size() % 2, 0u);
    EXPECT_NEAR(pairs.front(), -20, 1e-9); // left, where the surface ends
    EXPECT_NEAR(pairs[pairs.size() - 2], 10, 1e-9);
    for (size_t i = 0; i < pairs.size(); i += 2)
        EXPECT_NEAR(pairs[i + 1], ground(1150, 500 - pairs[i]), 1e-9) << pairs[i];

    // Pointers to the getters let one loop check them all. The ground rises to the left, so the
    // lowest point is the right end, 100 + 1.5 - 2 = 99.5, and the highest the left end, 100 + 1.5
    // + 4 = 105.5.
    struct Range {
        HRESULT (IAeccSection::*get)(double*);
        double expected;
    };
    const Range ranges[] = {{&IAeccSection::get_LeftOffset, -20},
                            {&IAeccSection::get_RightOffset, 10},
                            {&IAeccSection::get_MinimumElevation, ground(1150, 490)},
                            {&IAeccSection::get_MaximumElevation, ground(1150, 520)},
                            {&IAeccSection::get_Station, 250}};
    for (const Range& r : ranges) {
        double value = 0;
        EXPECT_EQ((first.p->*r.get)(&value), S_OK);
        EXPECT_NEAR(value, r.expected, 1e-9);
    }
    double z = 0;
    // Offset -7.5 is y = 507.5, so the elevation is 100 + 1.5 + 1.5 = 103. Offset -25 is still on
    // the sample line but beyond the surface edge at -20, and is refused rather than extrapolated.
    ASSERT_EQ(first->ElevationAt(-7.5, &z), S_OK);
    EXPECT_NEAR(z, ground(1150, 507.5), 1e-9);
    EXPECT_EQ(first->ElevationAt(-25, &z), E_INVALIDARG);

    // By surface name; a surface the line misses gives a section without points.
    VARIANT byName;
    VariantInit(&byName);
    byName.vt = VT_BSTR;
    byName.bstrVal = SysAllocString(L"Planum");
    CComPtr<IAeccSection> missed = section(line, byName);
    VariantClear(&byName);
    long n = -1;
    missed->get_PointCount(&n);
    EXPECT_EQ(n, 0);
    double offset = 0;
    // Without points there is no left end to report, so the getter fails, while GetPoints succeeds
    // with an empty array.
    EXPECT_EQ(missed->get_LeftOffset(&offset), E_FAIL);
    ASSERT_EQ(missed->GetPoints(&points), S_OK);
    EXPECT_TRUE(doublesFrom(points).empty());
    CComBSTR sectionName;
    missed->get_Name(&sectionName);
    EXPECT_STREQ(sectionName, L"Q1 - Planum");
}

TEST_F(SectionsTest, LevelSurfaceAcrossADrawnLine)
{
    // Drawn from right to left across the level surface: ascending offsets all the same.
    VARIANT points;
    VariantInit(&points);
    // Both ends lie within "Planum", so the section covers the whole line. It crosses the
    // alignment at (1025, 500), halfway along.
    doubleArrayOut({1020, 470, 0, 1030, 530, 0}, &points);
    CComPtr<IAeccSampleLine> line;
    ASSERT_EQ(lines_->AddByPoints(CComBSTR(L"D"), points, &line), S_OK);
    VariantClear(&points);
    CComPtr<IAeccSection> level = section(line, indexVariant(1));
    ASSERT_EQ(level->GetPoints(&points), S_OK);
    const std::vector<double> pairs = doublesFrom(points);
    ASSERT_GE(pairs.size(), 4u);
    // Section offsets are measured along the line, unlike swath widths: each half is hypot(5, 30),
    // about 30.41, and not the 30 m its end lies from the alignment.
    const double half = std::hypot(5.0, 30.0);
    EXPECT_NEAR(pairs.front(), -half, 1e-9);
    EXPECT_NEAR(pairs[pairs.size() - 2], half, 1e-9);
    for (size_t i = 0; i < pairs.size(); i += 2) {
        EXPECT_NEAR(pairs[i + 1], 95.0, 1e-12);
        if (i > 0) {
            // Strictly ascending, so a point repeated where the line passes from one triangle to
            // the next would fail as well.
            EXPECT_LT(pairs[i - 2], pairs[i]);
        }
    }
}

} // namespace

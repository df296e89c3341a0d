// The island's extended data: each type's writer read back, defaults for
// what a type does not store, the tags of auxiliary entities, and erasing
// only what belongs to the island.

#include <gtest/gtest.h>

#include "KeluaXdata.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "island_drawing.h"
#include "island_pages.h"
#include "island_record.h"
#include "island_pick.h"
#include "islands_msg.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;
namespace ik = island_key;

// These tests write island data to entities in a test drawing and check what comes back. A
// property page writes its fields to a main element, and ReadBack loads them into the one global
// record that the expectations look at. Keys lists the raw keys on an entity, so the stored layout
// is tested apart from the reader. The later tests follow the semicolon-separated handle list,
// which grows as auxiliaries are added and is split again to find or erase them. Handle text from
// that list is turned back into an object id here.
AcDbObjectId ObjectIdOfHandleText(const CString& text)
{
    return ObjectOfHandle(AcDbHandle(static_cast<const wchar_t*>(text)));
}

class IslandRecordTest : public IslandDrawingTest {
protected:
    // The line is added to the drawing but gets no island keys. Different y values keep several
    // lines of one test apart.
    AcDbObjectId Line(double y = 0.0) { return Add(new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0))); }

    // Reads the main element into the global record.
    const tisland& ReadBack(AcDbObjectId main)
    {
        // The returned reference is to the shared record, so the next ReadBack overwrites what an
        // earlier result shows. Check one island completely before reading another.
        KeluaXdata xdata(main, AcDb::kForRead);
        EXPECT_TRUE(xdata.IsValid());
        ReadIslandXdata(xdata);
        return IslandRecord();
    }

    // Returns the keys in the order GetKeys delivers them, which the tests of key order and of the
    // exact key set rely on.
    std::vector<CString> Keys(AcDbObjectId id)
    {
        KeluaXdata xdata(id, AcDb::kForRead);
        CStringArray keys;
        xdata.GetKeys(&keys);
        return std::vector<CString>(keys.GetData(), keys.GetData() + keys.GetSize());
    }
};

TEST_F(IslandRecordTest, TypeOneReadsBackWithTheOtherTypesAtTheirDefaults)
{
    const AcDbObjectId main = Line();
    CPropertyPage1 page;
    page.handleA = AcDbHandle(0x2A);
    page.handleB = AcDbHandle(0x2B);
    page.handleC = AcDbHandle(0x2C);
    page.handleD = AcDbHandle(0x2D);
    page.rc = L"12.5";
    page.rd = L"9";
    page.ra = L"60";
    page.directionA = -1;
    page.layer = L"Inseln";
    page.style = L"Achse";
    // This is the text of the no-site entry, not a site name. It must come back as an empty
    // string, unlike layer and style, which come back as set.
    page.site = GetIslandMsg(45096);
    page.handles = GetHandleString(main);
    page.WriteIslandXdata(main);

    // Garbage left in the record from an island read before.
    IslandRecord().lengthM = L"99";
    const tisland& r = ReadBack(main);
    EXPECT_EQ(r.islandType, 0);
    EXPECT_EQ(r.handleA, AcDbHandle(0x2A));
    EXPECT_EQ(r.handleD, AcDbHandle(0x2D));
    EXPECT_EQ(r.rc, L"12.5");
    EXPECT_EQ(r.rd, L"9");
    EXPECT_EQ(r.ra, L"60");
    EXPECT_EQ(r.directionA, -1);
    EXPECT_EQ(r.layer, L"Inseln");
    EXPECT_EQ(r.site, L"") << "the no-site entry is stored empty";
    EXPECT_EQ(r.featureLineStyle, r.style);
    EXPECT_EQ(r.handles, GetHandleString(main)) << "no trailing separator";
    // Type-2, type-3 and type-4 fields at their defaults.
    EXPECT_EQ(r.roadWidth, L"10");
    EXPECT_EQ(r.rr, L"0.75");
    EXPECT_EQ(r.hatch2Type, L"ANSI31");
    EXPECT_TRUE(r.handleT.isNull());
    EXPECT_EQ(r.roadWidthEntryRightOut, L"5.0");
    EXPECT_EQ(r.radiusRA, L"25.0");
    EXPECT_EQ(r.drawRightEdgeRO, 1);
    // The type-1 writer stores no lengthM, so the 99 planted above disappears only if the reader
    // assigns the default itself. A reader that merely skipped missing keys would fail here.
    EXPECT_EQ(r.lengthM, L"6.00");
    EXPECT_EQ(r.radiusTriangularIslandSide, L"12.00");
    EXPECT_EQ(r.triangularIslandOrientation, 1);
}

TEST_F(IslandRecordTest, EachTypeWritesItsKeysInItsOrder)
{
    struct Case {
        int type;
        std::vector<const wchar_t*> keys;
    };
    // These ten keys are shared by the four types. They close the list of types 0 and 3, while
    // types 1 and 2 put further keys after them.
    const std::vector<const wchar_t*> common = {ik::kDrawHatch1, ik::kHatch1Type, ik::kDrawAs, ik::kName, ik::kSite,
                                                ik::kStyle, ik::kLabelStyle, ik::kLayer, ik::kDrawConstructElem,
                                                ik::kDrawCharPoints};
    // The first list is taken by value, so appending changes a copy and type1 can be reused for
    // the next case.
    auto join = [](std::vector<const wchar_t*> a, const std::vector<const wchar_t*>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto type1 = join(join({ik::kTag, ik::kType, ik::kMainElement, ik::kHandleA, ik::kHandleB, ik::kHandleC,
                                  ik::kHandleD, ik::kHandles, ik::kDirectionA, ik::kRc, ik::kRd, ik::kRa},
                                 common),
                            {});
    // The stored type counts from 0, one less than the page number: m_page1 writes 0 and m_page4
    // writes 3. The expected key counts are 12 + 10 = 22 for type 0, 22 + 4 = 26 for type 1, 18 +
    // 10 + 1 = 29 for type 2 and 17 + 10 = 27 for type 3.
    const Case cases[] = {
        {0, type1},
        {1, join(type1, {ik::kRoadWidth, ik::kRr, ik::kDrawHatch2, ik::kHatch2Type})},
        {2, join(join({ik::kTag, ik::kType, ik::kMainElement, ik::kHandleT, ik::kHandleAL, ik::kHandleB, ik::kHandleBR,
                       ik::kHandleAR, ik::kHandles, ik::kDirectionAL, ik::kWithRightEdgeRO, ik::kTypeOfReference,
                       ik::kRoadWidthExit, ik::kRoadWidthEntryLeftOut, ik::kRoadWidthEntryRightOut, ik::kRadiusRA,
                       ik::kOffset, ik::kLengthOfTransition},
                      common),
                 {ik::kDrawRightEdgeRO})},
        {3, join({ik::kTag, ik::kType, ik::kMainElement, ik::kHandleA, ik::kHandleB, ik::kHandles, ik::kLengthM,
                  ik::kOffsetM1, ik::kOffsetM2, ik::kLengthN, ik::kOffsetN1, ik::kOffsetN2, ik::kRadiusRounding,
                  ik::kRadiusSide, ik::kChainageFlowAX, ik::kChainageFlowBX, ik::kOrientation},
                 common)},
    };
    for (const Case& c : cases) {
        const AcDbObjectId main = Line(c.type);
        // A new sheet for each case keeps the pages at their initial values, so nothing carries
        // over from the type before.
        CPropertySheetIslands sheet;
        switch (c.type) {
        case 0: sheet.m_page1.WriteIslandXdata(main); break;
        case 1: sheet.m_page2.WriteIslandXdata(main); break;
        case 2: sheet.m_page3.WriteIslandXdata(main); break;
        default: sheet.m_page4.WriteIslandXdata(main); break;
        }
        const auto keys = Keys(main);
        // This has to stop the test on a mismatch, because the loop below indexes both lists by
        // the expected size.
        ASSERT_EQ(keys.size(), c.keys.size()) << "type " << c.type;
        for (size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(keys[i], c.keys[i]) << "type " << c.type << " key " << i;
        const tisland& r = ReadBack(main);
        EXPECT_EQ(r.islandType, c.type);
    }
}

TEST_F(IslandRecordTest, TypeThreeAndFourFieldsReadBack)
{
    const AcDbObjectId three = Line(1);
    CPropertyPage3 p3;
    p3.handleT = AcDbHandle(0x77);
    p3.typeOfReference = 1;
    p3.offset = L"0.75";
    p3.directionAL = -1;
    p3.WriteIslandXdata(three);
    // r3 and the later r4 refer to the same global record, so the r3 checks must stay ahead of the
    // second ReadBack.
    const tisland& r3 = ReadBack(three);
    EXPECT_EQ(r3.islandType, 2);
    EXPECT_EQ(r3.handleT, AcDbHandle(0x77));
    EXPECT_EQ(r3.typeOfReference, 1);
    EXPECT_EQ(r3.offset, L"0.75");
    EXPECT_EQ(r3.directionAL, -1);
    // Type 2 has no Rc key, so 12 is the reader's default and not something the page stored.
    EXPECT_EQ(r3.rc, L"12");

    const AcDbObjectId four = Line(2);
    CPropertyPage4 p4;
    p4.handleA = AcDbHandle(0x88);
    p4.lengthN = L"7.5";
    p4.chainageFlowBX = -1;
    p4.triangularIslandOrientation = -1;
    p4.drawAs = 1;
    p4.nameMainElement = L"Dreieck";
    p4.WriteIslandXdata(four);
    const tisland& r4 = ReadBack(four);
    EXPECT_EQ(r4.islandType, 3);
    EXPECT_EQ(r4.handleA, AcDbHandle(0x88));
    EXPECT_EQ(r4.lengthN, L"7.5");
    EXPECT_EQ(r4.chainageFlowBX, -1);
    EXPECT_EQ(r4.triangularIslandOrientation, -1);
    EXPECT_EQ(r4.drawAs, 1);
    EXPECT_EQ(r4.nameMainElement, L"Dreieck");
}

TEST_F(IslandRecordTest, AnEntityWithoutKeysReadsAllDefaults)
{
    // Nothing has been written to this line, yet opening its data must still succeed, since
    // ReadBack also expects IsValid. With no type key the island reads as type 0.
    const tisland& r = ReadBack(Line());
    EXPECT_EQ(r.islandType, 0);
    EXPECT_EQ(r.layer, GetIslandMsg(45025));
    EXPECT_EQ(r.layer, L"Insel");
    EXPECT_EQ(r.hatch1Type, L"SOLID");
    EXPECT_EQ(r.drawHatch1, 1);
    EXPECT_EQ(r.directionA, 1);
    EXPECT_TRUE(r.handleA.isNull());
}

TEST_F(IslandRecordTest, AuxiliariesAreTaggedAndListed)
{
    const AcDbObjectId main = Line();
    // The list starts with the main element and its separator. Each added entity then appends its
    // own handle and a semicolon, giving "main;c1;c2;line;", which splits into five entries with
    // the last one empty.
    CString handles = GetHandleString(main) + L";";
    AcGePoint3dArray points;
    points.append(AcGePoint3d(1, 1, 0));
    points.append(AcGePoint3d(2, 2, 0));
    AddCharPointCircles(points, 0.05, 1, L"0", main.handle(), handles);
    AcDbObjectId extra;
    ASSERT_TRUE(AddIslandEntity(extra, new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0)), main.handle(), handles));

    CStringArray list;
    SplitString(handles, L";", list);
    ASSERT_EQ(list.GetSize(), 5) << "main, two circles, a line and the trailing empty entry";
    EXPECT_EQ(list[3], GetHandleString(extra));
    // Entry 0 is the main element and entry 4 is empty, so only 1 to 3 are auxiliaries. Each
    // carries exactly two keys, the tag and the handle of its main element, and no type or
    // geometry fields.
    for (INT_PTR i = 1; i <= 3; ++i) {
        const AcDbObjectId id = ObjectIdOfHandleText(list[i]);
        const auto keys = Keys(id);
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0], ik::kTag);
        EXPECT_EQ(keys[1], ik::kMainElement);
        AcDbHandle owner;
        EXPECT_TRUE(IslandMainHandleOf(id, owner));
        EXPECT_EQ(owner, main.handle());
    }
    AcDbCircle* circle = nullptr;
    ASSERT_EQ(acdbOpenObject(circle, ObjectIdOfHandleText(list[1]), AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(circle->radius(), 0.05);
    EXPECT_EQ(circle->colorIndex(), 1);
    circle->close();
}

TEST_F(IslandRecordTest, AMarkThatCannotBeAppendedLeavesNoEntry)
{
    // Model space held open for write elsewhere refuses every append.
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    // The record stays open for write until both attempts are over. Closing it earlier would let
    // the appends succeed.
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite), Acad::eOk);
    table->close();
    CString handles = L"2A;";
    AcGePoint3dArray points;
    points.append(AcGePoint3d(1, 1, 0));
    AddCharPointCircles(points, 0.05, 1, L"0", AcDbHandle(0x2A), handles);
    AcDbObjectId id;
    EXPECT_FALSE(AddIslandEntity(id, new AcDbLine(), AcDbHandle(0x2A), handles));
    space->close();
    // Both calls must leave the list as it was, because a handle added for a failed append would
    // name an entity that is not in the drawing.
    EXPECT_EQ(handles, L"2A;");
    EXPECT_TRUE(id.isNull());
}

TEST_F(IslandRecordTest, ErasingAnIslandSparesEntitiesNotTaggedWithIt)
{
    const AcDbObjectId main = Line(0);
    const AcDbObjectId other = Line(1);
    CString handles = GetHandleString(main) + L";";
    AcDbObjectId own;
    AddIslandEntity(own, new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 0, 0)), main.handle(), handles);
    AcDbObjectId foreign;
    // The foreign line's handle goes into a separate list, so it enters this island's list only
    // through the explicit append below.
    CString otherHandles;
    AddIslandEntity(foreign, new AcDbLine(AcGePoint3d(), AcGePoint3d(2, 0, 0)), other.handle(), otherHandles);
    const AcDbObjectId untagged = Line(5);
    // As after an insert from another drawing: the list names entities that
    // are not this island's.
    handles += GetHandleString(foreign) + L";" + GetHandleString(untagged) + L";FFFFF";
    {
        // The main element needs the tag and its own handle as owner, because Line() adds it bare
        // and erasing goes by ownership. The inner scope ends this write access before the erase
        // needs the same entity.
        KeluaXdata xdata(main, AcDb::kForWrite);
        xdata.SetValue(ik::kTag, 1);
        xdata.SetValue(ik::kMainElement, main.handle());
    }
    CStringArray list;
    SplitString(handles, L";", list);
    // Of the five entries only main and own name this island as their owner, hence 2. The foreign
    // line names another main element, the untagged one names none, and FFFFF stands for a handle
    // without an entity, which must be passed over without ending the run.
    EXPECT_EQ(EraseIslandEntities(list, main.handle()), 2);
    EXPECT_TRUE(main.isErased());
    EXPECT_TRUE(own.isErased());
    EXPECT_FALSE(foreign.isErased());
    EXPECT_FALSE(untagged.isErased());
}

}  // namespace

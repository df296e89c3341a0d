// Lane data of alignments: the dictionaries per alignment and their
// reconciliation, the lanes, the widening records and getLanes.

#include <gtest/gtest.h>

#include "KeluaXrecord.h"
#include "acad/dbdict.h"
#include "acad/dbxrecord.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "lane_drawing_fixture.h"
#include "lanes_exports.h"
#include "widening_store.h"
#include "xrecord_chain.h"

namespace {

using lanes_test::LaneDrawingTest;

// Reads the first text of a record. The string starts out empty, so the result alone does not tell
// a missing record from an empty text.
CString Text(const CString& dictionary, const wchar_t* key)
{
    KeluaXrecord record(dictionary, key, AcDb::kForRead);
    CString text;
    record.Get(1, &text, 0);
    return text;
}

// Looks the name up without creating anything, and closes the dictionary again so that later code
// can open it for writing.
bool HasDictionary(const CString& name)
{
    AcDbDictionary* named = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getNamedObjectsDictionary(named, AcDb::kForRead);
    const bool has = named->has(name);
    named->close();
    return has;
}

// Also used with handles that belong to no alignment, such as FFF0, to plant leftover dictionaries
// for the reconciliation to find.
void WriteText(const CString& dictionary, const wchar_t* key, const wchar_t* text)
{
    KeluaXrecord record(dictionary, key, AcDb::kForWrite);
    record.Set(1, CString(text));
}

class LaneData : public LaneDrawingTest {};

TEST_F(LaneData, LoadGivesEveryAlignmentItsNameAndSite)
{
    const AcDbObjectId north = AddSite(L"Nord");
    const CString a = HandleTextOf(AddRoad(L"Achse 1", north));
    const CString b = HandleTextOf(AddRoad(L"Achse 2"));
    LoadLaneData();
    EXPECT_STREQ(Text(LaneDataDictionary(a), L"NAME"), L"Achse 1");
    EXPECT_STREQ(Text(LaneDataDictionary(a), L"SITE"), L"Nord");
    EXPECT_STREQ(Text(LaneDataDictionary(b), L"NAME"), L"Achse 2");
    // An alignment without a site has an empty site text, which is also what the matching by name
    // and site compares.
    EXPECT_TRUE(Text(LaneDataDictionary(b), L"SITE").IsEmpty());
}

TEST_F(LaneData, DictionaryOfAVanishedHandleFollowsItsAlignmentByNameAndSite)
{
    const AcDbObjectId north = AddSite(L"Nord");
    const CString handle = HandleTextOf(AddRoad(L"Achse 1", north));
    // A dictionary left by the same alignment under an older handle.
    WriteText(LaneDataDictionary(L"FFF0"), L"NAME", L"Achse 1");
    WriteText(LaneDataDictionary(L"FFF0"), L"SITE", L"Nord");
    // This value is never written by the load itself, so finding it under the current handle later
    // proves that the old contents were carried over.
    WriteText(LaneDataDictionary(L"FFF0"), L"LANES_VEHTYP", L"36");
    LoadLaneData();
    // The old dictionary must be gone as well, or the next load would meet two sets of data for
    // one alignment.
    EXPECT_FALSE(HasDictionary(LaneDataDictionary(L"FFF0")));
    EXPECT_STREQ(Text(LaneDataDictionary(handle), L"LANES_VEHTYP"), L"36");
}

TEST_F(LaneData, RenamedAlignmentKeepsItsDictionaryWithTheNewName)
{
    const AcDbObjectId id = AddRoad(L"Achse 1");
    const CString handle = HandleTextOf(id);
    // The first load stores the old name under the handle. After the renaming only the handle
    // still matches, so the second load has to go by it and refresh the name.
    LoadLaneData();
    WriteText(LaneDataDictionary(handle), L"LANES_VEHTYP", L"2");
    AeccDbAlignment* road = nullptr;
    ASSERT_EQ(acdbOpenObject(road, id, AcDb::kForWrite), Acad::eOk);
    road->setName(L"Achse 9");
    // The road must be closed before the load, which could not open it while it is held for
    // writing.
    road->close();
    LoadLaneData();
    EXPECT_STREQ(Text(LaneDataDictionary(handle), L"NAME"), L"Achse 9");
    EXPECT_STREQ(Text(LaneDataDictionary(handle), L"LANES_VEHTYP"), L"2");
}

TEST_F(LaneData, OrphanIsRemovedAfterACompleteListing)
{
    AddRoad(L"Achse 1");
    // No alignment bears this name, so the dictionary can be matched neither by handle nor by
    // name.
    WriteText(LaneDataDictionary(L"FFF1"), L"NAME", L"Weg");
    LoadLaneData();
    EXPECT_FALSE(HasDictionary(LaneDataDictionary(L"FFF1")));
}

TEST_F(LaneData, DictionariesStayWhenTheListingMissesAlignments)
{
    const CString listed = HandleTextOf(AddRoad(L"Achse 1"));
    const CString missed = HandleTextOf(AddRoad(L"Achse 2"));
    LoadLaneData();
    WriteText(LaneDataDictionary(missed), L"LANES_VEHTYP", L"36");
    // A listing that stopped after the first alignment.
    CivilConnection connection(true, true);
    // The listing is fetched and shortened by hand and passed to the reconciliation directly,
    // because LoadLaneData would list the drawing again in full.
    CPtrArray sites;
    kelua_c3d_getsites(&sites);
    auto* siteless = static_cast<tsite*>(sites[0]);
    ASSERT_EQ(siteless->alignments.GetSize(), 2);
    // The record is deleted before its pointer leaves the array, since the later release of the
    // sites can no longer reach it.
    delete siteless->alignments[1];
    siteless->alignments.RemoveAt(1);
    ReconcileAlignmentData(&sites);
    kelua_c3d_relsites(&sites);
    // The second alignment is still in the drawing, so its absence from the list is no proof that
    // its data are orphaned. Its marker value must survive along with the dictionary.
    EXPECT_TRUE(HasDictionary(LaneDataDictionary(listed)));
    EXPECT_STREQ(Text(LaneDataDictionary(missed), L"LANES_VEHTYP"), L"36");
}

TEST_F(LaneData, LanesReadBackInNumberOrder)
{
    const CString handle = HandleTextOf(AddRoad(L"Achse 1"));
    LoadLaneData();
    // Written in mixed order, so that the order read back cannot simply be the stored one.
    WriteLaneRows(handle, {{2, L"R2", 3.25}, {-1, L"L1", 3.5}, {1, L"R1", 3.0}, {-2, L"L2", 2.75}});
    CStringArray set[4];
    ASSERT_EQ(ReadLanes(handle, set), 4);
    const wchar_t* numbers[] = {L"-2", L"-1", L"1", L"2"};
    const wchar_t* names[] = {L"L2", L"L1", L"R1", L"R2"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(set[0][i], numbers[i]);
        EXPECT_STREQ(set[1][i], names[i]);
    }
    // Index 1 is lane -1 after sorting. Its width of 3.5 comes back as text with six decimals.
    EXPECT_STREQ(set[2][1], L"3.500000");
}

// An item missing or of another kind would shift every lane after it: the
// lane is named by its place and item, and no lane is read.
TEST_F(LaneData, MalformedLaneGroupIsNamedAndNoLaneRead)
{
    const CString handle = HandleTextOf(AddRoad(L"Achse 1"));
    LoadLaneData();
    // A lane is stored as name (1), width (40), number (70) and flag (70). In the first case the
    // width is left out, so the number -1 stands in its place and is quoted in the message.
    struct Case {
        const char* what;
        resbuf* chain;
        const wchar_t* named;
    } cases[] = {
        {"width missing", acutBuildList(1, L"kaputt", 70, -1, 70, 1, 1, L"R1", 40, 3.5, 70, 1, 70, 1, 0),
         L"LANES, Spur 1 Breite (40) \"-1\": keine Zahl"},
        {"width as text", acutBuildList(1, L"L1", 1, L"3,5", 70, -1, 70, 1, 0), L"LANES, Spur 1 Breite (40) \"3,5\""},
        {"flag missing at the end", acutBuildList(1, L"L1", 40, 3.5, 70, -1, 0), L"LANES, Spur 1 Schalter (70): fehlt"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(WriteXrecordChain(LaneDataDictionary(handle), L"LANES", c.chain), 1);
        // The chain still belongs to the test after the write, so it is released here.
        acutRelRb(c.chain);
        // Cleared for each case, so that a message of the previous one cannot satisfy the search.
        vantor::host::clearTranscript();
        CStringArray set[4];
        EXPECT_EQ(ReadLanes(handle, set), -6);
        // Nothing is handed out, not even items that were read before the fault was met.
        EXPECT_EQ(set[0].GetSize(), 0);
        EXPECT_NE(vantor::host::transcript().find(c.named), std::wstring::npos) << vantor::host::transcript();
    }
}

TEST_F(LaneData, WritersNeverCreateTheDictionary)
{
    // No load has made a dictionary for this handle. Both writers return 0 and must leave the
    // drawing without one.
    CStringArray set[4];
    EXPECT_EQ(WriteLanes(L"ABC", set), 0);
    TrazArray none;
    EXPECT_EQ(WriteWidenings(L"ABC", 3, &none), 0);
    EXPECT_FALSE(HasDictionary(LaneDataDictionary(L"ABC")));
}

// Builds a record that the caller must delete. The arc index of 4 is a marker: it is not part of
// the stored layout, so it must not come back on reading.
traz* Record(int element, double offset, std::vector<double> left, std::vector<double> right)
{
    auto* r = new traz;
    r->arcIndex = 4;
    r->elementIndex = element;
    r->station = offset;
    for (double v : left)
        r->leftValues.append(v);
    for (double v : right)
        r->rightValues.append(v);
    return r;
}

// Deletes the records at the end of the scope, for those a test made and those ReadWidenings
// appended alike, even when a fatal check ends the test early.
struct Owned {
    TrazArray records;
    ~Owned()
    {
        for (int i = 0; i < records.GetSize(); ++i)
            delete records[i];
    }
};

// Flattens the stored chain into code and value pairs so that a whole layout can be compared at
// once. Group 70 is read as an integer and everything else as a real, and a missing record gives
// an empty list.
std::vector<std::pair<int, double>> Items(const CString& handle)
{
    ChainHolder chain;
    ReadXrecordChain(LaneDataDictionary(handle), L"WIDENINGS", chain.out());
    std::vector<std::pair<int, double>> items;
    for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
        items.emplace_back(rb->restype, rb->restype == 70 ? rb->resval.rint : rb->resval.rreal);
    return items;
}

TEST_F(LaneData, WideningRecordsAreStoredInTheirLayoutAndReadBack)
{
    const CString handle = HandleTextOf(AddRoad(L"Achse 1"));
    LoadLaneData();
    Owned written;
    written.records.Add(Record(3, 2.5, {0.1, 0.2}, {0.3}));
    ASSERT_EQ(WriteWidenings(handle, 7, &written.records), 1);
    // First the element count 7, then the numbers of left and right values, 2 and 1. Each record
    // follows with its element index 3, its offset 2.5, the left values from last to first (0.2,
    // 0.1) and the right value 0.3.
    const std::vector<std::pair<int, double>> expected = {{70, 7}, {70, 2},   {70, 1},   {70, 3},
                                                          {40, 2.5}, {40, 0.2}, {40, 0.1}, {40, 0.3}};
    EXPECT_EQ(Items(handle), expected);
    Owned read;
    int count = 0;
    ASSERT_EQ(ReadWidenings(handle, &count, &read.records), 1);
    EXPECT_EQ(count, 7);
    const traz& r = *read.records[0];
    // The arc index is not stored, so the reader leaves it at -1 instead of the 4 it was written
    // with.
    EXPECT_EQ(r.arcIndex, -1);
    EXPECT_EQ(r.elementIndex, 3);
    EXPECT_DOUBLE_EQ(r.station, 2.5);
    // The reader undoes the reversed storage, so the values are back in their first order.
    EXPECT_DOUBLE_EQ(r.leftValues[0], 0.1);
    EXPECT_DOUBLE_EQ(r.leftValues[1], 0.2);
    EXPECT_DOUBLE_EQ(r.rightValues[0], 0.3);
}

// Holds the result code and the number of records appended apart, because a faulty list can still
// yield its good records.
struct StoredCase {
    const char* what;
    std::vector<std::pair<int, double>> items;
    int result;
    int appended;
};

TEST_F(LaneData, StoredWideningLayoutsAreJudged)
{
    const CString handle = HandleTextOf(AddRoad(L"Achse 1"));
    LoadLaneData();
    // The three leading items fix the record size. With one left and no right value a record takes
    // three items, so in the second case 70/2 and 40/3.0 lack their value and only the first
    // record is kept. An index must lie below the count, so 9 of 5 is refused. After the negative
    // index reading goes on: the result is -5, yet the record for element 2 is appended.
    const StoredCase cases[] = {
        {"empty list", {{70, 5}, {70, 0}, {70, 0}}, 0, 0},
        {"last record cut short", {{70, 5}, {70, 1}, {70, 0}, {70, 1}, {40, 1.0}, {40, 0.5}, {70, 2}, {40, 3.0}}, 1, 1},
        {"second item of group 40", {{70, 5}, {40, 1.0}, {70, 0}}, -5, 0},
        {"element index beyond the count", {{70, 5}, {70, 0}, {70, 0}, {70, 9}, {40, 1.0}}, -5, 0},
        {"negative element index", {{70, 5}, {70, 0}, {70, 0}, {70, -1}, {40, 1.0}, {70, 2}, {40, 2.0}}, -5, 1},
        {"negative value count", {{70, 5}, {70, -3}, {70, 0}, {70, 1}, {40, 1.0}}, -5, 0},
    };
    for (const StoredCase& c : cases) {
        // A dummy head on the stack spares a special case for the first item. Each step builds a
        // single node, links it behind the tail and makes it the new tail.
        resbuf head{};
        resbuf* tail = &head;
        for (const auto& [code, value] : c.items)
            tail = tail->rbnext = code == 70 ? acutBuildList(70, static_cast<int>(value), 0) : acutBuildList(40, value, 0);
        ASSERT_EQ(WriteXrecordChain(LaneDataDictionary(handle), L"WIDENINGS", head.rbnext), 1);
        // Only the nodes behind the head were allocated, so the release starts there.
        acutRelRb(head.rbnext);
        Owned read;
        EXPECT_EQ(ReadWidenings(handle, nullptr, &read.records), c.result) << c.what;
        EXPECT_EQ(read.records.GetSize(), c.appended) << c.what;
    }
}

TEST_F(LaneData, WideningsThatCouldNotBeReadBackAreNotWritten)
{
    const CString handle = HandleTextOf(AddRoad(L"Achse 1"));
    LoadLaneData();
    // The first record is valid in every case and has one left value, so only the count or the
    // second record can be at fault. 40000 exceeds 32767, the largest value of a 16-bit group, and
    // with 5 elements the valid indices are 0 to 4.
    struct Case {
        const char* what;
        int elementCount;
        int element;
        std::vector<double> secondLeft;
    } cases[] = {
        {"element count beyond 16 bits", 40000, 1, {0.1}},
        {"element index beyond the count", 5, 5, {0.1}},
        {"unset element index", 5, -1, {0.1}},
        {"uneven value counts", 5, 1, {0.1, 0.2}},
    };
    for (const Case& c : cases) {
        Owned records;
        records.records.Add(Record(0, 1.0, {0.1}, {}));
        records.records.Add(Record(c.element, 2.0, c.secondLeft, {}));
        EXPECT_EQ(WriteWidenings(handle, c.elementCount, &records.records), -1) << c.what;
        // The check comes before any writing, so the valid first record is not stored either. As
        // the cases share one alignment, a list left by one would also fail the next.
        EXPECT_TRUE(Items(handle).empty()) << c.what;
    }
}

TEST_F(LaneData, LaneDataSurviveADxfRoundTrip)
{
    const CString handle = HandleTextOf(AddRoad(L"Achse 1", AddSite(L"Nord")));
    LoadLaneData();
    WriteLaneRows(handle, {{-1, L"Links", 3.5}, {1, L"Rechts", 3.25}});
    Owned written;
    written.records.Add(Record(2, 1.5, {0.4}, {0.6}));
    ASSERT_EQ(WriteWidenings(handle, 5, &written.records), 1);
    const std::string path = vantor::test::outputPath("lane_data_round_trip.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    // Opening the file makes the reread drawing the current one, so everything below comes from
    // the DXF. The data are looked up under the old handle, which the round trip therefore has to
    // preserve.
    ASSERT_NE(vantor::host::openDrawing(path), nullptr);
    // The load runs its reconciliation on the reopened drawing and must recognise the dictionaries
    // as belonging to their alignment.
    LoadLaneData();
    CStringArray set[4];
    ASSERT_EQ(ReadLanes(handle, set), 2);
    EXPECT_STREQ(set[1][0], L"Links");
    EXPECT_STREQ(Text(LaneDataDictionary(handle), L"SITE"), L"Nord");
    Owned read;
    EXPECT_EQ(ReadWidenings(handle, nullptr, &read.records), 1);
}

TEST_F(LaneData, GetLanesHandsOutTheLanesAsATable)
{
    const CString handle = HandleTextOf(AddRoad(L"Achse 1"));
    LoadLaneData();
    WriteLaneRows(handle, {{1, L"Rechts", 3.25}, {-1, L"Links", 3.5}});
    SAFEARRAY* table = nullptr;
    // The export takes a narrow string. Copying the wide characters one by one is enough, because
    // a handle consists of hexadecimal digits.
    ASSERT_EQ(getLanes(std::string(handle.GetString(), handle.GetString() + handle.GetLength()).c_str(), &table), 2);
    ASSERT_NE(table, nullptr);
    // The first index is the lane and the second the column: number, name, width. Lanes are
    // sorted, so row 0 is lane -1 although it was written second.
    LONG at[2] = {0, 0};
    VARIANT cell;
    VariantInit(&cell);
    SafeArrayGetElement(table, at, &cell);
    EXPECT_EQ(cell.vt, VT_I4);
    EXPECT_EQ(cell.lVal, -1);
    at[1] = 1;
    SafeArrayGetElement(table, at, &cell);
    EXPECT_STREQ(cell.bstrVal, L"Links");
    // SafeArrayGetElement hands out a copy of the string, which must be freed before the variant
    // is used again.
    VariantClear(&cell);
    at[0] = 1;
    at[1] = 2;
    SafeArrayGetElement(table, at, &cell);
    EXPECT_DOUBLE_EQ(cell.dblVal, 3.25);
    SafeArrayDestroy(table);

    SAFEARRAY* none = nullptr;
    // An unknown handle still yields a table that the caller has to destroy. With a lower bound of
    // 0, the upper bound of -1 means it has no rows.
    EXPECT_EQ(getLanes("FFFF", &none), 0);
    ASSERT_NE(none, nullptr);
    LONG upper = 0;
    SafeArrayGetUBound(none, 1, &upper);
    EXPECT_EQ(upper, -1);
    SafeArrayDestroy(none);
}

}  // namespace

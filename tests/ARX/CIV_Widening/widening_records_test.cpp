/*
 * Writes widening and bus stop records to the extended data of drawing elements, reads them back,
 * and checks the texts that name a bad stored value. The first tests need a drawing and go through
 * Write, Read and KeluaXdata; the StoredValues tests edit plain records in memory. Reading and
 * checking are separate steps: a marked element is read even if a value is bad, and
 * StoredWideningFault or StoredBusStopFault then names the fault. A record has to pass through the
 * reader before its check can tell a missing key or a value of the wrong kind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "widening_records.h"
#include "widening_test_support.h"

using namespace widening_test;

namespace {

class WideningRecords : public WideningDrawingTest {};

// Fields are compared exactly, since storing must not round them. EXPECT lets one run list all the
// fields that differ. The member storedDefinition is not compared.
void ExpectSame(const twidening& a, const twidening& b)
{
    EXPECT_EQ(a.type1, b.type1);
    EXPECT_EQ(a.type2, b.type2);
    EXPECT_EQ(a.type3, b.type3);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.side, b.side);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.definition, b.definition);
    EXPECT_EQ(a.anchor, b.anchor);
    EXPECT_EQ(a.station0, b.station0);
    EXPECT_EQ(a.station1, b.station1);
    EXPECT_EQ(a.p0, b.p0);
    EXPECT_EQ(a.p1, b.p1);
    EXPECT_EQ(a.length1, b.length1);
    EXPECT_EQ(a.length2, b.length2);
    EXPECT_EQ(a.midLength, b.midLength);
    EXPECT_EQ(a.r1, b.r1);
    EXPECT_EQ(a.r2, b.r2);
    EXPECT_EQ(a.r3, b.r3);
    EXPECT_EQ(a.r4, b.r4);
}

TEST_F(WideningRecords, WideningReadsBackAsWritten)
{
    const AcDbObjectId base = Straight();
    const AcDbObjectId element = Straight(10);
    // Definition 1 keeps its speed. Definitions 2 and 3 lose theirs: 80 or 50 is replaced by the
    // mark -1 when written, and reading turns the mark into 130.
    struct Case {
        int definition;
        double speed;
        int readDefinition;
        double readSpeed;
    } cases[] = {
        {1, 80.0, 1, 80.0},
        {2, 80.0, 2, 130.0},  // lengths by hand: stored as speed -1
        {3, 50.0, 3, 130.0},
    };
    for (const Case& c : cases) {
        twidening w;
        w.type1 = 2;
        w.type2 = -1;
        w.offset = 3.25;
        w.side = -1;
        w.direction = 1;
        w.definition = c.definition;
        w.speed = c.speed;
        w.anchor = 1;
        w.station0 = 12.5;
        w.station1 = 99.125;
        w.p0 = AcGePoint3d(1, 2, 3);
        w.p1 = AcGePoint3d(4, 5, 6);
        w.midLength = kToTheEnd;
        w.r3 = 17;
        // The same element is written in each round, so a write has to replace what the round
        // before left.
        ASSERT_TRUE(WriteWideningData(element, base, w));
        twidening read;
        CString handle;
        ASSERT_TRUE(ReadWideningData(element, read, &handle));
        EXPECT_EQ(handle, HandleOf(base));
        // The written record is turned into the expected one by changing just the two fields that
        // may come back different.
        w.definition = c.readDefinition;
        w.speed = c.readSpeed;
        ExpectSame(read, w);
    }
    // The element still carries the last round, definition 3 with speed 50, so the raw key must
    // show the mark and not the 130 that the reader gives.
    KeluaXdata data(element, AcDb::kForRead);
    double stored = 0;
    ASSERT_TRUE(data.GetValue(L"WID_SPEED", &stored, 0));
    EXPECT_EQ(stored, -1.0);
}

TEST_F(WideningRecords, MissingKeysTakeTheReadDefaults)
{
    const AcDbObjectId element = Straight(10);
    {
        // Both marks are set to 0, which is enough for an element to count as marked, and one
        // element may carry both. The inner block ends the write access before the readers open
        // the element.
        KeluaXdata data(element, AcDb::kForWrite);
        data.SetValue(L"CIV_WIDENING", 0);
        data.SetValue(L"C3D_BUSSTOP", 0);
    }
    twidening w;
    // The record and the handle start with other contents, so the test shows that a missing key
    // overwrites the old value instead of leaving it.
    w.offset = 9;
    CString handle = L"x";
    ASSERT_TRUE(ReadWideningData(element, w, &handle));
    twidening expected;
    // Reading a missing side gives 0, unlike a fresh record. As 0 is not among the accepted sides
    // 1 and -1, the gap stays visible to the check.
    expected.side = 0;
    ExpectSame(w, expected);
    EXPECT_TRUE(handle.IsEmpty());

    tbusstop b;
    ASSERT_TRUE(ReadBusStopData(element, b, nullptr));
    // The vehicle reads as -1 when its key is missing, while lengths and radii fall back to usable
    // numbers such as 16 and 30.
    EXPECT_EQ(b.vehicle, -1);
    EXPECT_EQ(b.side, 0);
    EXPECT_EQ(b.a, 16.0);
    EXPECT_EQ(b.r2, 30.0);
    EXPECT_EQ(b.p0, AcGePoint3d());
}

// A text kept where a number is read, or a negative speed other than the
// mark for lengths by hand, is named by the check, never taken as a default.
TEST_F(WideningRecords, AValueOfAnotherKindOrAnUnmarkedNegativeSpeedIsNamed)
{
    const AcDbObjectId base = Straight();
    // Each case starts from a complete record and spoils one key; the key member only labels the
    // trace, as store names the key it changes. The text 0,4 has a decimal comma and must be
    // reported, not cut to 0. Speed -1 is the mark and 0 the lower limit, so both pass, whereas -5
    // is named.
    struct Case {
        const wchar_t* key;
        std::function<void(KeluaXdata&)> store;
        const wchar_t* fault;  // empty: read as meant
    } cases[] = {
        {L"WID_SIDE", [](KeluaXdata& d) { d.SetValue(L"WID_SIDE", L"abc"); }, L"WID_SIDE \"abc\": keine ganze Zahl"},
        {L"WID_OFFSET", [](KeluaXdata& d) { d.SetValue(L"WID_OFFSET", L"0,4"); }, L"WID_OFFSET \"0,4\": keine Zahl"},
        {L"WID_P0", [](KeluaXdata& d) { d.SetValue(L"WID_P0", L""); }, L"WID_P0 \"\": kein Punkt"},
        {L"WID_SPEED", [](KeluaXdata& d) { d.SetValue(L"WID_SPEED", -5.0); }, L"WID_SPEED -5: keine Zahl von 0 bis 10000"},
        {L"WID_SPEED", [](KeluaXdata& d) { d.SetValue(L"WID_SPEED", -1.0); }, L""},
        {L"WID_SPEED", [](KeluaXdata& d) { d.SetValue(L"WID_SPEED", 0.0); }, L""},
        // Named as stored, before the mark of lengths by hand is read into it.
        {L"WID_DEFINITION", [](KeluaXdata& d) { d.SetValue(L"WID_DEFINITION", -5); },
         L"WID_DEFINITION -5: keiner der Werte 0, 1"},
        {L"WID_DEFINITION", [](KeluaXdata& d) { d.SetValue(L"WID_DEFINITION", 2); },
         L"WID_DEFINITION 2: keiner der Werte 0, 1"},
        {L"WID_OFFSET", [](KeluaXdata& d) { d.RemoveKey(L"WID_OFFSET"); }, L"WID_OFFSET: fehlt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.key) + L" " + c.fault);
        // A new element for each case keeps one spoiled key from showing up in the next.
        const AcDbObjectId element = Straight(10);
        twidening w;
        ASSERT_TRUE(WriteWideningData(element, base, w));
        {
            KeluaXdata data(element, AcDb::kForWrite);
            c.store(data);
        }
        twidening read;
        // The read succeeds although a key is bad. The record itself must carry the finding,
        // because the check below sees nothing but the record.
        ASSERT_TRUE(ReadWideningData(element, read, nullptr));
        EXPECT_EQ(StoredWideningFault(read), CString(c.fault));
    }
    // The bus bay's keys alike.
    const AcDbObjectId bay = Straight(10);
    ASSERT_TRUE(WriteBusStopData(bay, base, tbusstop()));
    {
        KeluaXdata data(bay, AcDb::kForWrite);
        data.SetValue(L"BUS_T", L"abc");
    }
    tbusstop b;
    ASSERT_TRUE(ReadBusStopData(bay, b, nullptr));
    EXPECT_EQ(StoredBusStopFault(b), CString(L"BUS_T \"abc\": keine Zahl"));
}

TEST_F(WideningRecords, OnlyMarkedElementsAreRead)
{
    const AcDbObjectId element = Straight(10);
    twidening w;
    w.offset = 7;
    // First there is no mark at all, then a mark of -1 beside a valid offset. Both are refused,
    // and the offset stays 7, so a refused read leaves that field of the caller's record alone.
    EXPECT_FALSE(ReadWideningData(element, w, nullptr));
    {
        KeluaXdata data(element, AcDb::kForWrite);
        data.SetValue(L"CIV_WIDENING", -1);
        data.SetValue(L"WID_OFFSET", 2.0);
    }
    EXPECT_FALSE(ReadWideningData(element, w, nullptr));
    EXPECT_EQ(w.offset, 7.0);
    tbusstop b;
    EXPECT_FALSE(ReadBusStopData(element, b, nullptr));
}

TEST_F(WideningRecords, BusStopReadsBackAsWritten)
{
    const AcDbObjectId base = Straight();
    const AcDbObjectId element = Straight(10);
    // The station, lengths and radii all have different values, so two keys mixed up between
    // writing and reading would show.
    tbusstop b;
    b.side = -1;
    b.direction = 1;
    b.anchor = 1;
    b.station = 42.5;
    b.p0 = AcGePoint3d(7, 8, 0);
    b.a = 15;
    b.l = 18;
    b.b = 11;
    b.t = 3.5;
    b.r1 = 41;
    b.r2 = 31;
    b.r3 = 21;
    b.r4 = 42;
    ASSERT_TRUE(WriteBusStopData(element, base, b));
    tbusstop read;
    CString handle;
    ASSERT_TRUE(ReadBusStopData(element, read, &handle));
    EXPECT_EQ(handle, HandleOf(base));
    // The test sets no vehicle, and the expected value is the same -1 that a missing key gives.
    EXPECT_EQ(read.vehicle, -1);
    // The flags and the measures need separate loops, because a braced list holds pairs of one
    // type: int here, double in the next.
    for (auto [x, y] : {std::pair{read.side, b.side}, {read.direction, b.direction}, {read.anchor, b.anchor}})
        EXPECT_EQ(x, y);
    for (auto [x, y] : {std::pair{read.station, b.station}, {read.a, b.a}, {read.l, b.l}, {read.b, b.b},
                        {read.t, b.t}, {read.r1, b.r1}, {read.r2, b.r2}, {read.r3, b.r3}, {read.r4, b.r4}})
        EXPECT_EQ(x, y);
    EXPECT_EQ(read.p0, b.p0);
}

// Every key a rebuild reads is checked against what its dialog or vehicle
// file takes; the first one that is not is named with its value, and a value
// equal to its limit passes.
TEST(StoredValues, EachKeyOfAWideningWithinWhatItsDialogTakes)
{
    // Each edit changes a fresh record, which passes unchanged as the first case shows, so a fault
    // can come only from that edit.
    struct Case {
        const char* what;
        void (*edit)(twidening&);
        const wchar_t* fault;  // the start of the fault, nullptr: none
    };
    // Some values count only with others. Radius r4 of 0 passes when type2 is -1, as there is no
    // closing to use it, and a wild p0 passes until anchor is 1. The definition is judged by
    // storedDefinition: 4 there is a fault, while definition 2 is accepted.
    const Case cases[] = {
        {"as written", [](twidening&) {}, nullptr},
        {"side -1", [](twidening& w) { w.side = -1; }, nullptr},
        {"side 99", [](twidening& w) { w.side = 99; }, L"WID_SIDE 99: keiner der Werte 1, -1"},
        {"side 0", [](twidening& w) { w.side = 0; }, L"WID_SIDE 0: "},
        {"opening -5", [](twidening& w) { w.type1 = -5; }, L"WID_TYPE1 -5: keiner der Werte -1, 0, 1, 2, 3"},
        {"closing 4", [](twidening& w) { w.type2 = 4; }, L"WID_TYPE2 4: "},
        {"straight 1", [](twidening& w) { w.type3 = 1; }, L"WID_TYPE3 1: "},
        {"anchor 2", [](twidening& w) { w.anchor = 2; }, L"WID_ANCHOR 2: "},
        {"direction -1", [](twidening& w) { w.direction = -1; }, L"WID_DIRECTION -1: "},
        {"definition 4", [](twidening& w) { w.storedDefinition = 4; }, L"WID_DEFINITION 4: "},
        {"lengths by hand", [](twidening& w) { w.definition = 2; }, nullptr},
        {"width 10000", [](twidening& w) { w.offset = 10000.0; }, nullptr},
        {"width 1e300", [](twidening& w) { w.offset = 1e300; }, L"WID_OFFSET 1e+300: keine Zahl \u00fcber 0"},
        {"speed -5", [](twidening& w) { w.speed = -5.0; }, L"WID_SPEED -5: "},
        {"radius 0", [](twidening& w) { w.r1 = 0.0; }, L"WID_R1 0: "},
        {"radius of no closing", [](twidening& w) { w.type2 = -1; w.r4 = 0.0; }, nullptr},
        {"point of a station anchor", [](twidening& w) { w.p0.x = 1e300; }, nullptr},
        {"point 1e300", [](twidening& w) { w.anchor = 1; w.p0.x = 1e300; }, L"WID_P0 1e+300: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        twidening w;
        c.edit(w);
        const CString fault = StoredWideningFault(w);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix, and a case may give just the key and its value. The failure message narrows
        // the wide text for printing.
        if (c.fault == nullptr)
            EXPECT_TRUE(fault.IsEmpty()) << std::string(fault.GetString(), fault.GetString() + fault.GetLength());
        else
            EXPECT_EQ(std::wstring(fault.GetString()).rfind(c.fault, 0), 0u)
                << std::string(fault.GetString(), fault.GetString() + fault.GetLength());
    }
}

TEST(StoredValues, EachKeyOfABusBayWithinWhatTheVehicleFileGives)
{
    struct Case {
        const char* what;
        void (*edit)(tbusstop&);
        const wchar_t* fault;
    };
    // Limits belong to the range: depth 0.001 and approach 1000 pass, depth 0 and length 1001 do
    // not. Length 0 is reported for another reason than its range, since the bay must leave room
    // for the roundings R2 and R3.
    const Case cases[] = {
        {"as written", [](tbusstop&) {}, nullptr},
        {"depth 0.001", [](tbusstop& b) { b.t = 0.001; }, nullptr},
        {"depth 0", [](tbusstop& b) { b.t = 0.0; }, L"BUS_T 0: keine Zahl von 0.001 bis 1000"},
        {"depth -5", [](tbusstop& b) { b.t = -5.0; }, L"BUS_T -5: "},
        {"depth 1e300", [](tbusstop& b) { b.t = 1e300; }, L"BUS_T 1e+300: "},
        {"radius 0", [](tbusstop& b) { b.r1 = 0.0; }, L"BUS_R1 0: "},
        {"approach 1000", [](tbusstop& b) { b.a = 1000.0; }, nullptr},
        {"length 0", [](tbusstop& b) { b.l = 0.0; }, L"BUS_L 0: k\u00fcrzer als die Ausrundungen R2 und R3"},
        {"length 1001", [](tbusstop& b) { b.l = 1001.0; }, L"BUS_L 1001: "},
        {"side 5", [](tbusstop& b) { b.side = 5; }, L"BUS_SIDE 5: "},
        {"direction 1", [](tbusstop& b) { b.direction = 1; }, nullptr},
        {"anchor 3", [](tbusstop& b) { b.anchor = 3; }, L"BUS_ANCHOR 3: "},
        {"station 1e300", [](tbusstop& b) { b.station = 1e300; }, L"BUS_STATION 1e+300: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tbusstop b;
        c.edit(b);
        const CString fault = StoredBusStopFault(b);
        // As for widenings, no expected text means the fault must be empty; otherwise the fault
        // has to begin with the given key and value.
        if (c.fault == nullptr)
            EXPECT_TRUE(fault.IsEmpty()) << std::string(fault.GetString(), fault.GetString() + fault.GetLength());
        else
            EXPECT_EQ(std::wstring(fault.GetString()).rfind(c.fault, 0), 0u)
                << std::string(fault.GetString(), fault.GetString() + fault.GetLength());
    }
}

}  // namespace

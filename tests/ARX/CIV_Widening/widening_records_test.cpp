#include <gtest/gtest.h>

#include "widening_records.h"
#include "widening_test_support.h"

using namespace widening_test;

namespace {

class WideningRecords : public WideningDrawingTest {};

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
        ASSERT_TRUE(WriteWideningData(element, base, w));
        twidening read;
        CString handle;
        ASSERT_TRUE(ReadWideningData(element, read, &handle));
        EXPECT_EQ(handle, HandleOf(base));
        w.definition = c.readDefinition;
        w.speed = c.readSpeed;
        ExpectSame(read, w);
    }
    KeluaXdata data(element, AcDb::kForRead);
    double stored = 0;
    ASSERT_TRUE(data.GetValue(L"WID_SPEED", &stored, 0));
    EXPECT_EQ(stored, -1.0);
}

TEST_F(WideningRecords, MissingKeysTakeTheReadDefaults)
{
    const AcDbObjectId element = Straight(10);
    {
        KeluaXdata data(element, AcDb::kForWrite);
        data.SetValue(L"CIV_WIDENING", 0);
        data.SetValue(L"C3D_BUSSTOP", 0);
    }
    twidening w;
    w.offset = 9;
    CString handle = L"x";
    ASSERT_TRUE(ReadWideningData(element, w, &handle));
    twidening expected;
    expected.side = 0;
    ExpectSame(w, expected);
    EXPECT_TRUE(handle.IsEmpty());

    tbusstop b;
    ASSERT_TRUE(ReadBusStopData(element, b, nullptr));
    EXPECT_EQ(b.vehicle, -1);
    EXPECT_EQ(b.side, 0);
    EXPECT_EQ(b.a, 16.0);
    EXPECT_EQ(b.r2, 30.0);
    EXPECT_EQ(b.p0, AcGePoint3d());
}

TEST_F(WideningRecords, OnlyMarkedElementsAreRead)
{
    const AcDbObjectId element = Straight(10);
    twidening w;
    w.offset = 7;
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
    EXPECT_EQ(read.vehicle, -1);
    for (auto [x, y] : {std::pair{read.side, b.side}, {read.direction, b.direction}, {read.anchor, b.anchor}})
        EXPECT_EQ(x, y);
    for (auto [x, y] : {std::pair{read.station, b.station}, {read.a, b.a}, {read.l, b.l}, {read.b, b.b},
                        {read.t, b.t}, {read.r1, b.r1}, {read.r2, b.r2}, {read.r3, b.r3}, {read.r4, b.r4}})
        EXPECT_EQ(x, y);
    EXPECT_EQ(read.p0, b.p0);
}

}  // namespace

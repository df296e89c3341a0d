// A combined point and triangle file typed by hand from the column layouts,
// read value by value.

#include <gtest/gtest.h>

#include "record_files.h"
#include "reb/surface_records.h"

using namespace reb;
using namespace reb_test;

namespace {

// Reads one fixture file with three readers in turn and compares every point and triangle with
// values listed in the test. The readers share one RebSurfaceData: the points go in first, and the
// corners of the triangles are then positions in that point list, counted from 0. Results count
// records, not the items they yield, so four point records give five points and three triangle
// records give four triangles.
TEST(HandwrittenFile, PointsAndTriangles)
{
    const std::wstring path = FixturePath("da45_da58_handwritten.reb");
    RebSurfaceData s;
    EXPECT_EQ(ReadDA45(path.c_str(), s.points), 4);  // three "45" lines, one "30"
    EXPECT_EQ(ReadDA58(path.c_str(), s), 3);
    EXPECT_EQ(ReadDA49(path.c_str(), s), 0);

    struct Point {
        const wchar_t* name;
        double y, x, z;
    };
    const Point points[] = {{L"P1", 4500000.0, 5600000.0, 100.0},
                            {L"P2", 4500010.0, 5600000.0, 101.5},
                            {L"P3", 4500010.0, 5600010.0, 102.25},
                            {L"P4", 4500000.0, 5600010.0, 99.75},
                            {L"P5", 4500005.0, 5600005.0, 103.0}};
    ASSERT_EQ(s.points.GetSize(), 5);  // P9 stands after "99"
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(s.points[i]->name, points[i].name);
        // The coordinates change places: the y of the table is compared with x of the record, and
        // the x with its y.
        EXPECT_DOUBLE_EQ(s.points[i]->x, points[i].y) << i;
        EXPECT_DOUBLE_EQ(s.points[i]->y, points[i].x) << i;
        EXPECT_DOUBLE_EQ(s.points[i]->z, points[i].z) << i;
    }

    struct Triangle {
        int number;
        const wchar_t* code;
        int p1, p2, p3;
    };
    // The quadrilateral becomes two triangles with the same number 3 and code, which share the
    // edge between positions 2 and 4.
    const Triangle triangles[] = {
        {1, L"01", 0, 1, 2}, {2, L"01", 0, 2, 3}, {3, L"02", 1, 2, 4}, {3, L"02", 2, 4, 0}};
    ASSERT_EQ(s.triangles.GetSize(), 4);  // the last line is a quadrilateral
    for (int i = 0; i < 4; ++i) {
        const ttriangle& t = *s.triangles[i];
        EXPECT_EQ(t.number, triangles[i].number) << i;
        EXPECT_STREQ(t.code, triangles[i].code);
        EXPECT_EQ(t.point1, triangles[i].p1) << i;
        EXPECT_EQ(t.point2, triangles[i].p2) << i;
        EXPECT_EQ(t.point3, triangles[i].p3) << i;
    }
    DeleteRecords(s.points);
    DeleteRecords(s.triangles);
}

}  // namespace

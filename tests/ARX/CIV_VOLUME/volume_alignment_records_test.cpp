/*
 * Checks DA50 alignment records in both directions, with one golden file shared by the writing and
 * the reading test. WriteDA50 turns a list of elements into lines of 80 characters plus CRLF and
 * adds a closing record; ReadDA50 gathers records by name into axes and takes an element's end
 * from the next record of that name. Lengths are stored in thousandths. Directions are stored in
 * gon, clockwise from the y axis, while the elements hold radians anticlockwise from the x axis.
 * Written fields are picked out by position, so the offsets in the tests depend on the column
 * widths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "volume_alignment_records.h"
#include "volume_fields.h"
#include "volume_test_support.h"

namespace {

using volume_test::CrLf;
using volume_test::FixtureBytes;
using volume_test::FixturePath;
using volume_test::OwnedAxis;
using volume_test::ReadBytes;
using volume_test::Scratch;
using volume_test::WriteBytes;

using Elements = CTypedPtrArray<CPtrArray, taxel*>;

// The pointer array does not free what it points to, so the destructor does. Add returns a
// reference to the heap object, not to an array slot, so it stays valid when the list grows.
struct OwnedElements {
    Elements list;
    ~OwnedElements()
    {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            delete list[i];
    }
    taxel& Add(int type, double length, double radius = 0.0, double radius2 = 0.0)
    {
        auto* e = new taxel;
        e->type = type;
        e->length = length;
        e->radius = radius;
        e->radius2 = radius2;
        list.Add(e);
        return *e;
    }
};

// The text must not be longer than width: the unsigned difference would wrap and std::string would
// throw.
std::string Right(const std::string& text, size_t width)
{
    return std::string(width - text.size(), ' ') + text;
}

// Builds one record of 2 + 4 + 2 * 12 + 6 * 10 = 80 characters. The radius therefore starts at 30,
// the spiral parameter at 40 and the direction at 70. A name may have four characters at most.
std::string Da50(const char* name, const char* s0, const char* s1, const char* radius,
                 const char* a, const char* x, const char* y, const char* gon)
{
    return "50" + std::string(name) + std::string(4 - std::strlen(name), ' ') + Right(s0, 12) +
           Right(s1, 12) + Right(radius, 10) + Right(a, 10) + Right(x, 10) + Right(y, 10) +
           Right(gon, 10);
}

TEST(WriteDA50, StraightAndArcWithClosingRecord)
{
    OwnedElements e;
    taxel& line = e.Add(0, 100);
    line.endX = 100;
    // The end follows from the arc: it turns by 50 / 250 = 0.2, so x = 100 + 250 * sin 0.2 =
    // 149.667 and y = 250 * (1 - cos 0.2) = 4.983.
    taxel& arc = e.Add(1, 50, 250);
    arc.startX = 100;
    arc.endX = 149.667;
    arc.endY = 4.983;
    arc.endDirection = 0.2;
    Scratch s;
    const std::wstring path = s.Path("a.050");
    EXPECT_EQ(WriteDA50(path.c_str(), L"wb", &e.list, 0.0), 3);
    EXPECT_EQ(ReadBytes(path), FixtureBytes("da50.golden"));
}

TEST(WriteDA50, SpiralParameters)
{
    // The radius field holds the radius at the element's start: radius2 for type 2, radius for
    // type 3. The parameter is negative for type 2 and positive for type 3. With one end straight,
    // A^2 = L * |R| = 100 * 400, so A = 200 and the field reads 200000.
    struct Case {
        const char* what;
        int type;
        double radius, radius2;
        const char* radiusField;
        const char* a;
    } cases[] = {
        {"spiral in from a straight", 2, 400, 0, "0000", "-200000"},
        {"spiral out to a straight, right turn", 3, -400, 0, "-400000", "200000"},
        // A^2 = L R R2 / |R2 - R| = 100 * 400 * 800 / 400
        {"between two finite radii", 2, 400, 800, "800000", "-282843"},
    };
    for (const Case& c : cases) {
        OwnedElements e;
        e.Add(c.type, 100, c.radius, c.radius2);
        Scratch s;
        const std::wstring path = s.Path("s.050");
        EXPECT_EQ(WriteDA50(path.c_str(), L"wb", &e.list, 0.0), 2) << c.what;
        const std::string first = ReadBytes(path).substr(0, 82);
        EXPECT_EQ(first.substr(30, 10), Right(c.radiusField, 10)) << c.what;
        EXPECT_EQ(first.substr(40, 10), Right(c.a, 10)) << c.what;
    }
}

TEST(WriteDA50, DirectionsNothingToWriteAndRefusals)
{
    OwnedElements e;
    // A direction of pi / 2 points along the y axis, which is 0 gon in the record.
    e.Add(0, 10).startDirection = std::numbers::pi / 2;
    Scratch s;
    const std::wstring path = s.Path("d.050");
    EXPECT_EQ(WriteDA50(path.c_str(), L"wb", &e.list, 0.0), 2);
    EXPECT_EQ(ReadBytes(path).substr(70, 10), Right("0000000", 10));
    // The closing record of a straight carries the radius 0000, not -0000.
    EXPECT_EQ(ReadBytes(path).substr(82 + 30, 10), Right("0000", 10));

    Elements none;
    EXPECT_EQ(WriteDA50(s.Path("none.050").c_str(), L"wb", &none, 0.0), 0);
    EXPECT_EQ(WriteDA50(s.Path("none.050").c_str(), L"wb", nullptr, 0.0), 0);
    // With no elements the file is not even created, so an empty alignment leaves nothing behind.
    EXPECT_FALSE(std::filesystem::exists(s.Folder() / "none.050"));
    EXPECT_EQ(WriteDA50(s.Path("missing/a.050").c_str(), L"wb", &e.list, 0.0), -1);

    OwnedElements equal;
    // The formula for A^2 would divide by |R2 - R| = 0.
    equal.Add(2, 100, 400, 400);  // no clothoid between equal radii
    CString error;
    EXPECT_EQ(WriteDA50(path.c_str(), L"ab", &equal.list, 0.0, &error), kVolumeRefused);
    EXPECT_NE(error.Find(L"spiral parameter"), -1) << error.GetString();
    OwnedElements far;
    // 1e9 m is 1e12 in thousandths, 13 digits for a field of 12, so the record is refused instead
    // of shifting the columns behind it.
    far.Add(0, 1e9);
    EXPECT_EQ(WriteDA50(path.c_str(), L"ab", &far.list, 0.0, &error), kVolumeRefused);
    EXPECT_NE(error.Find(L"DA50 record 1, end station"), -1) << error.GetString();
    // Both refused calls open with "ab", which keeps the earlier content; 2 * 82 = 164 bytes shows
    // that they added nothing.
    EXPECT_EQ(ReadBytes(path).size(), 164u);  // the two records written before
}

TEST(ReadDA50, GoldenFileWithItsClosingRecord)
{
    OwnedAxis a;
    EXPECT_EQ(ReadDA50(FixturePath("da50.golden").c_str(), a.axis), 3);
    ASSERT_EQ(a.axis.GetSize(), 1);
    const thalign& r = *a.axis[0];
    EXPECT_EQ(r.name, L"");
    ASSERT_EQ(r.elements.GetSize(), 3);
    const taxelREB& line = *r.elements[0];
    EXPECT_EQ(line.type, kAxisStraight);
    EXPECT_EQ(line.length, 100.0);
    EXPECT_NEAR(line.startDirection, 0.0, 1e-12);
    // This is the start point of the arc's record, since a record carries only its own start.
    EXPECT_EQ(line.endX, 100.0);
    const taxelREB& arc = *r.elements[1];
    EXPECT_EQ(arc.type, kAxisArc);
    EXPECT_EQ(arc.radius, 250.0);
    EXPECT_EQ(arc.endX, 149.667);
    // 0.2 rad has no finite value in gon, so the stored direction is rounded and needs a
    // tolerance.
    EXPECT_NEAR(arc.endDirection, 0.2, 1e-6);
    // The closing record comes back as an element too. Its radius is the arc's with the sign
    // turned, its length the whole 100 + 50, and its end stays 0 because no record follows.
    const taxelREB& closing = *r.elements[2];
    EXPECT_EQ(closing.radius, -250.0);
    EXPECT_EQ(closing.length, 150.0);
    EXPECT_EQ(closing.endX, 0.0);
}

TEST(ReadDA50, NamesSpiralsErrorsAndTheEndRecord)
{
    Scratch s;
    const std::wstring path = s.Path("r.050");
    // The records of A1 are split by one of B, and a blank line follows, so neither may break the
    // chain of A1. The record behind "99" must not be read: A1 keeps three elements.
    WriteBytes(path, CrLf({
                         Da50("A1", "0", "100000", "0", "-200000", "0", "0", "100000000"),
                         Da50("B", "0", "50000", "0", "0", "0", "0", "0"),
                         Da50("A1", "100000", "200000", "400000", "0", "100000", "25000", "90.0"),
                         "",
                         Da50("A1", "200000", "250000", "12a", "150000", "1.5.7", "12345.", "0"),
                         "99",
                         Da50("A1", "0", "1", "0", "0", "0", "0", "0"),
                     }));
    OwnedAxis a;
    EXPECT_EQ(ReadDA50(path.c_str(), a.axis), -6);  // 12a: minus the lines read up to "99"
    ASSERT_EQ(a.axis.GetSize(), 2);
    const thalign& a1 = *a.axis[0];
    EXPECT_EQ(a1.name, L"A1");
    ASSERT_EQ(a1.elements.GetSize(), 3);
    const taxelREB& spiral = *a1.elements[0];
    EXPECT_EQ(spiral.type, kAxisSpiralGrowing);
    EXPECT_EQ(spiral.radius, 400.0);
    EXPECT_EQ(spiral.radius2, 0.0);
    EXPECT_EQ(spiral.endY, 25.0);
    // A field with digits after its point is taken as written, so 90.0 is 90 gon, or 0.45 pi. The
    // start direction of 100000000 above has no point and means 100 gon.
    EXPECT_NEAR(a1.elements[1]->startDirection, std::numbers::pi / 2 - 0.45 * std::numbers::pi,
                1e-12);
    // The last element is marked as spiral; it ends straight, read on its own.
    const taxelREB& last = *a1.elements[2];
    EXPECT_EQ(last.type, kAxisSpiralGrowing);
    EXPECT_EQ(last.radius, 0.0);
    EXPECT_EQ(last.startX, 0.0) << "1.5.7 is no number: the member keeps its value";
    // A point with no digits after it does not count as a decimal point: 12345. is still read in
    // thousandths.
    EXPECT_EQ(last.startY, 12.345);
    EXPECT_EQ(a.axis[1]->name, L"B");
    EXPECT_EQ(a.axis[1]->elements[0]->type, kAxisStraight);
}

TEST(ReadDA50, LastSpiralWithARadiusFallsToAStraight)
{
    Scratch s;
    const std::wstring path = s.Path("last.050");
    WriteBytes(path, CrLf({Da50("", "0", "100000", "-300000", "150000", "0", "0", "0")}));
    OwnedAxis a;
    EXPECT_EQ(ReadDA50(path.c_str(), a.axis), 1);
    const taxelREB& e = *a.axis[0]->elements[0];
    // The parameter is positive here as in the last element of the test above, which came out as
    // growing with radius 0; the starting radius of -300 makes this one falling.
    EXPECT_EQ(e.type, kAxisSpiralFalling);
    EXPECT_EQ(e.radius, -300.0);
    EXPECT_EQ(e.radius2, 0.0);
    EXPECT_EQ(ReadDA50(s.Path("missing.050").c_str(), a.axis), 0);
    // A file that can't be opened also empties the list, which still held the axis of the read
    // before.
    EXPECT_EQ(a.axis.GetSize(), 0);
}

}  // namespace

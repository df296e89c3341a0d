/*
 * Holds the volume listing to its exact bytes. The layout tests fill a VolumeContext by hand, let
 * WriteVolList write it to a scratch path and compare what is read back with literal text. Results
 * are set straight on the stations, so no volume calculation takes part and only the layout is
 * judged. The last argument of WriteVolList picks the columns: 3 and 13 give the mass layout, 33
 * the area layout. Lines are parted by CRLF, and the last line ends without one.
 */
#include <gtest/gtest.h>

#include <string>

#include "vol_listing.h"
#include "volume_fields.h"
#include "volume_test_support.h"

namespace {

using volume_test::AddPosition;
using volume_test::AddStation;
using volume_test::ReadBytes;
using volume_test::Scratch;

const std::string kMassHeader =
    "POSITION      STATION     FLAECHE       MASSE      RADIUS          YS    K-FAKTOR     "
    "K-MASSE  GESAMTMASSE";
// The last title is two characters longer than in the mass header, so it reaches past the end of
// the rows, whose columns are the same in both layouts.
const std::string kAreaHeader =
    "POSITION      STATION     STRECKE     FLAECHE      RADIUS          YS    K-FAKTOR   "
    "K-FLAECHE  GESAMTFLAECHE";

// The arguments follow the column order of the listing. All are doubles, so a swapped pair
// compiles and shows only in the compared text.
void SetResults(tProf& t, double area, double mass, double radius, double ys, double k,
                double kMass, double total)
{
    t.area = area;
    t.mass = mass;
    t.radius = radius;
    t.ys = ys;
    t.kFactor = k;
    t.kMass = kMass;
    t.total = total;
}

// n must not be negative: the cast would turn it into a huge size and std::string would throw.
std::string Blanks(int n)
{
    return std::string(static_cast<size_t>(n), ' ');
}

TEST(FormatFixed3, PaddedToWidthPlusOneOrWhole)
{
    // A value takes at least width + 1 characters and is never cut: 12.5 at width 8 fills nine,
    // 123456.789 needs ten. Rounding comes before padding, so 99999.9999 grows to ten as well, and
    // -0.0004 loses its sign with its digits.
    struct Case {
        double value;
        int width;
        const wchar_t* text;
    } cases[] = {
        {12.5, 8, L"   12.500"},       {123456.789, 8, L"123456.789"}, {-0.0004, 8, L"    0.000"},
        {-12345.6, 8, L"-12345.600"},  {99999.9999, 8, L"100000.000"}, {1.0, 2, L"1.000"},
        {0.0, 0, L"0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed3(c.value, c.width), c.text) << c.value;
}

TEST(WriteVolList, MassLayoutOf21003)
{
    VolumeContext context;
    tPosition* p = AddPosition(context, L"A1", L"Mutterb\u00f6den", -12.5);
    SetResults(*AddStation(*p, 0.0), 10, 0, 0, 0, 1, 0, -12.5);
    // The figures agree with each other: (10 + 12.5) / 2 * 20 = 225, times 1.004 = 225.9, and with
    // the given -12.5 the total is 213.4.
    SetResults(*AddStation(*p, 20.0), 12.5, 225, -500, 1.25, 1.004, 225.9, 213.4);
    Scratch scratch;
    const std::wstring path = scratch.Path("a.vol");
    ASSERT_EQ(WriteVolList(path.c_str(), &context, 3), 1);

    // The umlaut is the single byte F6. The literal is split after it because the d and e that
    // follow are hex digits and would be read as part of the escape.
    const std::string expected =
        kMassHeader + "\r\n\r\n" +
        "A1      Mutterb\xF6" "den" + Blanks(52) + "VORGABEMASSE     -12.500\r\n" +
        "A1              0.000      10.000       0.000       0.000       0.000       1.000"
        "       0.000      -12.500\r\n"
        "A1             20.000      12.500     225.000    -500.000       1.250       1.004"
        "     225.900      213.400";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(WriteVolList, LongNamesAndPositionsWithoutStationsIn21013)
{
    VolumeContext context;
    tPosition* p = AddPosition(context, L"LONGNAME12345");
    SetResults(*AddStation(*p, 100.0), 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 123456.789);
    AddPosition(context, L"B", L"Fill", 3.0);
    Scratch scratch;
    const std::wstring path = scratch.Path("b.vol");
    ASSERT_EQ(WriteVolList(path.c_str(), &context, 13), 1);

    // The 13-character name is kept whole and pushes its row one column to the right; the
    // ten-character total widens it by one more. A position without stations still gets its
    // heading line, after a blank line.
    const std::string expected =
        kMassHeader + "\r\n\r\n" +
        "LONGNAME12345      " + Blanks(52) + "VORGABEMASSE       0.000\r\n" +
        "LONGNAME12345  100.000       0.500       0.500       0.500       0.500       0.500"
        "       0.500    123456.789\r\n\r\n"
        "B      Fill" + Blanks(52) + "VORGABEMASSE       3.000";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(WriteVolList, AreaLayoutOf21033WithThicknessAndMass)
{
    VolumeContext context;
    tPosition* p = AddPosition(context, L"S1", L"Schotter");
    p->thickness = 0.2;
    SetResults(*AddStation(*p, 0.0), 5, 0, 0, 1.5, 1, 0, 0);
    // In this layout the area member stands under STRECKE and the mass member under FLAECHE: 5 *
    // 30 = 150.
    SetResults(*AddStation(*p, 30.0), 5, 150, 0, 1.5, 1, 150, 150);
    tPosition* empty = AddPosition(context, L"S2", L"", -4.0);
    empty->thickness = 0.1;
    Scratch scratch;
    const std::wstring path = scratch.Path("c.vol");
    ASSERT_EQ(WriteVolList(path.c_str(), &context, 33), 1);

    // MASSE is the total times the thickness, 150 * 0.2 = 30. S2 has no stations, so its mass is
    // 0.000 and the given -4 does not enter it.
    const std::string expected =
        kAreaHeader + "\r\n\r\n" +
        "S1      Schotter" + Blanks(52) + "VORGABEFLAECHE       0.000\r\n" +
        "S1              0.000       5.000       0.000       0.000       1.500       1.000"
        "       0.000        0.000\r\n"
        "S1             30.000       5.000     150.000       0.000       1.500       1.000"
        "     150.000      150.000\r\n" +
        Blanks(62) + "DICKE =        0.200    MASSE =       30.000\r\n\r\n" +
        "S2      " + Blanks(52) + "VORGABEFLAECHE      -4.000\r\n" + Blanks(62) +
        "DICKE =        0.100    MASSE =        0.000";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(WriteVolList, NoContextAndUnwritablePath)
{
    Scratch scratch;
    const std::wstring path = scratch.Path("empty.vol");
    EXPECT_EQ(WriteVolList(path.c_str(), nullptr, 3), 0);
    EXPECT_EQ(ReadBytes(path), "");
    VolumeContext context;
    // The folder "missing" does not exist, so the file can't be opened; -1 keeps this apart from
    // the 0 for a missing context.
    EXPECT_EQ(WriteVolList(scratch.Path("missing/x.vol").c_str(), &context, 3), -1);
}

}  // namespace

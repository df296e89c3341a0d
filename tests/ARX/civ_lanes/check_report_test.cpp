// The check report from element lists: station texts, the header per
// standard, every horizontal check with its verdicts and colour runs, and
// the relation table's interpolation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acad/hostsession.h"
#include "check_report.h"
#include "horizontal_checks.h"

namespace {

// Types used by the helpers below: 0 straight, 1 arc, 2 and 3 spirals. A radius2 of 0 means that
// the spiral joins a straight.
taxel Element(int type, double radius, double length, double radius2 = 0.0)
{
    taxel e;
    e.type = type;
    e.radius = radius;
    e.length = length;
    e.radius2 = radius2;
    return e;
}
taxel Line(double length) { return Element(0, 0.0, length); }
// The sign of the radius gives the side of the curve; the report prints and compares its absolute
// value.
taxel Arc(double radius, double length) { return Element(1, radius, length); }
// Joining a straight: the second radius is infinite.
taxel In(double radius, double length, double radius2 = 0.0) { return Element(2, radius, length, radius2); }
taxel Out(double radius, double length, double radius2 = 0.0) { return Element(3, radius, length, radius2); }

// Fixed names, station and time make the whole text comparable. Limits stay unset, so a test sets
// just the ones it examines. Station 1000 makes the first element print as 1+000.000.
CheckInput Input(const wchar_t* standard, std::vector<taxel> elements, unsigned flags = 0x7F)
{
    CheckInput input;
    input.siteName = L"Nord";
    input.alignmentName = L"Achse 1";
    input.standard = standard;
    input.elements = std::move(elements);
    input.startStation = 1000.0;
    input.flags = flags;
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give December 2026.
    input.when.tm_year = 126;
    input.when.tm_mon = 11;
    input.when.tm_mday = 14;
    input.when.tm_hour = 9;
    input.when.tm_min = 5;
    input.when.tm_sec = 7;
    return input;
}

std::wstring Horizontal(const CheckInput& input, CheckReport* out = nullptr)
{
    CheckReport report;
    WriteHorizontalSection(input, report);
    if (out != nullptr)
        *out = report;
    return std::wstring(static_cast<const wchar_t*>(report.text));
}

// The coloured parts as "code:text" for reading the runs at a glance.
std::vector<std::wstring> Runs(const CheckReport& report)
{
    // Runs lie flat in threes: start, end (exclusive) and colour code. Start 4, end 8 and code 1
    // would give "1:" and the four characters from position 4.
    std::vector<std::wstring> parts;
    EXPECT_EQ(report.runs.size() % 3, 0u);
    for (size_t i = 0; i + 2 < report.runs.size(); i += 3) {
        EXPECT_LE(report.runs[i], report.runs[i + 1]);
        parts.push_back(std::to_wstring(report.runs[i + 2]) + L":" +
                        std::wstring(static_cast<const wchar_t*>(
                            report.text.Mid(static_cast<int>(report.runs[i]),
                                            static_cast<int>(report.runs[i + 1] - report.runs[i])))));
    }
    return parts;
}

TEST(CheckReportText, FormatStation)
{
    // Rounding to millimetres comes before the split into kilometres and metres: 999.9996 becomes
    // 1+000.000, not 0+1000.000. A negative station has its sign on both parts, and one that
    // rounds to zero has none.
    const std::pair<double, const wchar_t*> cases[] = {
        {0.0, L"0+000.000"},     {1234.5, L"1+234.500"},   {56.25, L"0+056.250"},   {999.9996, L"1+000.000"},
        {-12.3, L"-0-012.300"},  {-1234.5, L"-1-234.500"}, {-0.0004, L"0+000.000"}, {12345.678, L"12+345.678"},
    };
    for (const auto& [station, text] : cases)
        EXPECT_EQ(FormatStation(station), text) << station;
}

TEST(CheckReportText, HeaderPerStandard)
{
    struct Case {
        const wchar_t* standard;
        const wchar_t* category;
        const wchar_t* roadType;
        const wchar_t* speed;
        const wchar_t* text;
    };
    const wchar_t* tail = L"*17662* 14.12.2026\n*17663* 09:05:07\n";
    // Category 20 lies past the German list and prints the text for unknown; an out-of-range Swiss
    // index gives an empty name. An empty speed prints as 0.
    const Case cases[] = {
        {L"DEU", L"3", L"", L"80", L"*17661* *65004*\n*19434* A IV\n*19437* 80\n"},
        {L"DEU", L"9", L"", L"82.5", L"*17661* *65012*\n*19434* C II\n*19437* 82.5\n"},
        {L"DEU", L"20", L"", L"100", L"*17661* *19440*\n*19434* *19440*\n*19437* 100\n"},
        {L"A", L"", L"", L"", L"*17661* *65000*\n*19437* 0\n"},
        {L"CH", L"1", L"3", L"60", L"*17661* *65001*\n*19434* Hauptverkehrsstrassen HVS - Innerorts\n*19485* 60\n"},
        {L"CH", L"1", L"2", L"60", L"*17661* *65001*\n*19434* Hauptverkehrsstrassen HVS - Ausserorts\n*19485* 60\n"},
        {L"CH", L"5", L"0", L"60", L"*17661* *65001*\n*19434* \n*19485* 60\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.standard) << " " << std::wstring(c.category));
        DesignParameterRecord record;
        record[0] = c.category;
        record[2] = c.roadType;
        record[7] = c.speed;
        CheckInput input = Input(c.standard, {});
        ReadCheckParameters(record, 0x7F, input);
        CheckReport report;
        WriteReportHeader(input, report);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(report.text)),
                  std::wstring(L"*17660*\n*10002* Nord\n*10003* Achse 1\n") + c.text + tail);
        const auto runs = Runs(report);
        // Seven coloured values: site, alignment, standard, category, speed, date and time. The
        // Austrian header has no category line.
        ASSERT_EQ(runs.size(), std::wstring(c.standard) == L"A" ? 6u : 7u);
        EXPECT_EQ(runs[0], L"1:Nord");
        EXPECT_EQ(runs[1], L"1:Achse 1");  // the export's proposed name
        for (const std::wstring& run : runs)
            EXPECT_EQ(run.substr(0, 2), L"1:");
    }
}

// A stored category that is no whole number from 0 is named and the first category used;
// one past the list stays, reported as unknown.
TEST(CheckReportText, StoredCategoryThatIsNoIndexIsNamed)
{
    // Text, a number too large and a negative one fall back to index 0 with a message; 20 is a
    // whole number, so it is kept silently.
    const struct {
        const wchar_t* stored;
        int category;
        const wchar_t* named;
    } cases[] = {{L"abc", 0, L"\"abc\": keine ganze Zahl ab 0"},
                 {L"1e300", 0, L"\"1e300\": keine ganze Zahl ab 0"},
                 {L"-5", 0, L"\"-5\": keine ganze Zahl ab 0"},
                 {L"20", 20, nullptr}};
    for (const auto& c : cases) {
        // The transcript collects messages, so it is emptied for each case, or the last one would
        // see earlier messages.
        vantor::host::clearTranscript();
        DesignParameterRecord record;
        record[0] = c.stored;
        CheckInput input = Input(L"DEU", {});
        ReadCheckParameters(record, 0x7F, input);
        EXPECT_EQ(input.category, c.category) << std::wstring(c.stored);
        const std::wstring said = vantor::host::transcript();
        if (c.named)
            EXPECT_NE(said.find(c.named), std::wstring::npos) << said;
        else
            EXPECT_EQ(said, L"");
    }
}

TEST(CheckReportText, FlagsSwitchLimitsOff)
{
    DesignParameterRecord record;
    record[14] = L"40";
    record[15] = L"50";
    record[16] = L"abc";
    CheckInput input;
    // 0x01 alone leaves the length limits off: they read as 0, which the checks take as no limit,
    // although the record holds 40 and 50.
    ReadCheckParameters(record, 0x01, input);
    EXPECT_EQ(input.Lrmin, 0.0);
    EXPECT_EQ(input.Llmin, 0.0);
    EXPECT_EQ(input.Llmax, 0.0);
    // 0x19 is 0x01 + 0x08 + 0x10; the two added bits bring in Lrmin and Llmin.
    ReadCheckParameters(record, 0x19, input);
    EXPECT_EQ(input.Lrmin, 40.0);
    EXPECT_EQ(input.Llmin, 50.0);
}

// Every check of the section at once, passed and failed, German rules.
TEST(CheckReportText, HorizontalSectionGerman)
{
    // Start 1000 plus the lengths gives the stations: element 1 at 2500.001, element 2 at
    // 2520.001, element 5 at 2740.001. Elements are numbered from 0.
    CheckInput input = Input(L"DEU", {Line(1500.001), In(300, 20), Arc(-499.9, 30), Out(300, 90), Line(100),
                                      Arc(100, 50), Line(10), Arc(140.001, 60)});
    // Rmin applies to spirals as well as arcs, so every curve here is below it and only the
    // straights are missing from that list.
    input.Rmin = 500;
    // The first spiral has A = sqrt(300 * 20) = 77.460 and fails, the second sqrt(300 * 90) =
    // 164.317 and passes.
    input.Amin = 80;
    input.Lrmin = 40;
    // One millimetre over: 1500.001 is listed. Lmin and Llmin are not set, so the captions leave
    // them out.
    input.Llmax = 1500;
    CheckReport report;
    const std::wstring text = Horizontal(input, &report);
    const std::wstring expected =
        L"\n*17682*:\n\n"
        L"*17664* *17670*>=*17671* (*17704*, *17705*), *17671*=500.0:\n"
        L"*17681*\n"
        L" 1    *19503*              *17667*=2+500.001         *17670*=300.000\n"
        L" 2    *19502*              *17667*=2+520.001         *17670*=499.900\n"
        L" 3    *19503*              *17667*=2+550.001         *17670*=300.000\n"
        L" 5    *19502*              *17667*=2+740.001         *17670*=100.000\n"
        L" 7    *19502*              *17667*=2+800.001         *17670*=140.001\n"
        L"\n"
        L"*17664* *17672*>=*17673* (*17705*), *17673*=80.0:\n"
        L"*17681*\n"
        L" 1    *19503*              *17667*=2+500.001         *17672*=77.460\n"
        L"\n"
        L"*17664* *17674*>=*17675* (*17704*), *17678*=40.0:\n"
        L"*17681*\n"
        L" 2    *19502*              *17667*=2+520.001         *17674*=30.000\n"
        L"\n"
        L"*17664* *17674*<=*17680* (*17703*), *17680*=1500.0:\n"
        L"*17681*\n"
        L" 0    *19504*              *17667*=1+000.000         *17674*=1500.001\n"
        L"\n"
        L"*17664* *17677* (*17705*):\n"
        L"*17681*\n"
        L" 1    *19503*              *17667*=2+500.001         *17672*=77.460 *17670*=300.000\n"
        L"\n"
        L"*17664* *17711* (*17712*):\n"
        L"*17666*\n"
        L"\n"
        L"*17664* *17700* (*17704*/*17704*):\n"
        L"*17681*\n"
        // Arc 2 pairs with arc 5 over the spiral between them.
        L" 2    *17667*=2+520.001         *17670*=499.900 5    *17667*=2740.001 *17670*=100.000 "
        L"(303.808<*17670*<1498.820)\n"
        L" 5    *17667*=2+740.001         *17670*=100.000 7    *17667*=2800.001 *17670*=140.001 "
        L"(73.750<*17670*<140.000)\n"
        L"\n";
    EXPECT_EQ(text, expected);
    const std::vector<std::wstring> runs = Runs(report);
    // Four checks with a limit give two runs each, the limit and the verdict; the three without
    // give only a verdict: 4 * 2 + 3 = 11.
    ASSERT_EQ(runs.size(), 11u);
    EXPECT_EQ(runs[0], L"1:*17671*=500.0");
    EXPECT_EQ(runs[1].substr(0, 10), L"2:*17681*\n");
    EXPECT_EQ(runs[9], L"4:*17666*");
    EXPECT_EQ(runs[10].substr(0, 2), L"2:");
}

TEST(CheckReportText, ChecksNotMadeAndAustrianSection)
{
    // No limits: every check that needs one says so, without a run.
    const std::wstring text = Horizontal(Input(L"A", {Line(100), Arc(50, 10)}));
    // A limit of 0 leads to the note *17665* instead of a verdict. Under "A" the section ends
    // after the length checks, without the clothoid, reverse and radius relation checks.
    EXPECT_EQ(text,
              L"\n*17682*:\n\n"
              L"*17664* *17670*>=*17671* (*17704*, *17705*),*17671* *17665*.\n\n"
              L"*17664* *17672*>=*17673* (*17705*), *17673* *17665*.\n\n"
              L"*17664* *17674*>=*17675* (*17703*, *17704*, *17705*), *17675* *17665*.\n\n"
              L"*17664* *17674*<=*17676* (*17703*), *17676* *17665*.\n\n");
    // Without horizontal flag or elements nothing at all.
    EXPECT_EQ(Horizontal(Input(L"DEU", {Line(100)}, 0x7E)), L"");
    EXPECT_EQ(Horizontal(Input(L"DEU", {})), L"");
}

TEST(CheckReportText, LengthLimitsInOrderAndBoundsIncluded)
{
    // 0x3F is every flag but 0x40. Each kind of element is measured against its own length limit:
    // the arc of 90 and the straight of 50 just meet theirs, and only the spiral of 120 falls
    // short of 130.
    CheckInput input = Input(L"CH", {Line(50), Arc(240, 90), In(240, 120)}, 0x3F);
    input.Lmin = 130;
    input.Lrmin = 90;
    input.Llmin = 50;
    input.Rmin = 240;
    CheckReport report;
    const std::wstring text = Horizontal(input, &report);
    EXPECT_NE(text.find(L"*17664* *17674*>=*17675* (*17705*, *17704*, *17703*), *17675*=130.0, *17678*=90.0, "
                        L"*17679*=50.0:\n*17681*\n 2    *19503*              *17667*=1+140.000         *17674*=120.000\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"*17671*=240.0:\n*17666*\n"), std::wstring::npos);
    // Under "CH" the radius relation is absent, the reverse check needs 0x40.
    EXPECT_EQ(text.find(L"*17700*"), std::wstring::npos);
    EXPECT_EQ(text.find(L"*17710*"), std::wstring::npos);
}

// Values are compared with their limits as the report prints them: the
// rounding a length or radius takes at survey coordinates never lists an
// element shown equal to its limit, and 0.001 beyond it always is.
TEST(CheckReportText, LimitsComparedAsPrinted)
{
    struct Case {
        double value, limit;
        bool below, above;
    };
    // At three decimals 1400.0004 prints as 1400.000 and counts as equal, while 1400.001 is above.
    // NaN counts as both below and above, so that either comparison reports it.
    const Case cases[] = {
        {1400.000000001583, 1400, false, false}, {1400.0004, 1400, false, false}, {1400.001, 1400, false, true},
        {49.99999999999, 50, false, false},      {49.999, 50, true, false},       {1400.01, 1400, false, true},
        {std::nan(""), 50, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BelowLimit(c.value, c.limit), c.below) << c.value;
        EXPECT_EQ(AboveLimit(c.value, c.limit), c.above) << c.value;
    }
    // In binary 2.6 - 2.5 comes out slightly above 0.1, so a plain comparison would reject a value
    // exactly on the bound.
    EXPECT_TRUE(WithinTolerance(2.6, 2.5, 0.1));
    EXPECT_TRUE(WithinTolerance(2.4, 2.5, 0.1));
    EXPECT_FALSE(WithinTolerance(2.601, 2.5, 0.1));
}

// Every horizontal check with values that carry the rounding of survey
// coordinates in their last digits: equal to the limits as printed, all pass.
TEST(CheckReportText, ValuesEqualToTheirLimitsAsPrintedPass)
{
    // A factor two steps above 1 in double precision; multiplying or dividing moves a value to
    // just beside its printed figure.
    const double noise = 1.0 + 4e-16;
    // R/3 of 450 is 150 = A of a 50 m spiral; A = R of a 180 m spiral of 180.
    CheckInput input = Input(L"DEU", {Line(1400 * noise), In(450 * noise, 50), Arc(450 / noise, 40 / noise),
                                      Out(180 * noise, 180 / noise), Line(50 / noise), Arc(-180 * noise, 40)},
                             0x7F);
    // Each limit equals a value above: Rmin the last arc, Amin and Lmin the first spiral, Lrmin
    // the arcs of 40, Llmin the second straight and Llmax the first.
    input.Rmin = 180;
    input.Amin = 150;
    input.Lmin = 50;
    input.Lrmin = 40;
    input.Llmin = 50;
    input.Llmax = 1400;
    input.category = 2;
    const std::wstring text = Horizontal(input);
    EXPECT_EQ(text.find(L"*17681*"), std::wstring::npos) << std::string(text.begin(), text.end());
    // A straight and an arc 0.001 beyond their limits are listed.
    input.elements = {Line(1400.001), Arc(179.999, 40), Line(49.999)};
    const std::wstring beyond = Horizontal(input);
    for (const wchar_t* line : {L" 0    *19504*              *17667*=1+000.000         *17674*=1400.001\n",
                                L" 1    *19502*              *17667*=2+400.001         *17670*=179.999\n",
                                L" 2    *19504*              *17667*=2+440.001         *17674*=49.999\n"})
        EXPECT_NE(beyond.find(line), std::wstring::npos) << std::string(beyond.begin(), beyond.end());
}

TEST(CheckReportText, ClothoidRange)
{
    struct Case {
        taxel spiral;
        bool reported;
    };
    // The allowed range is R/3 <= A <= R with both ends included. With a finite second radius A =
    // sqrt(L * R1 * R2 / (R2 - R1)), so 200, 400 and 50 give sqrt(20000) = 141.421.
    const Case cases[] = {
        {In(300, 90), false},               // A = 164.317
        {In(300, 20), true},                // 77.460 below 100
        {Out(300, 400), true},              // 346.410 above 300
        {In(300, 300), false},              // A = R
        {In(300, 100.0 / 3.0), false},      // A = R / 3
        {In(200, 50, 400), false},          // 141.421
    };
    for (const Case& c : cases) {
        const std::wstring text = Horizontal(Input(L"DEU", {c.spiral}, 0x01));
        const size_t block = text.find(L"*17677*");
        ASSERT_NE(block, std::wstring::npos);
        // A single spiral forms no reverse pair and no pair of arcs, so a *17681* after the
        // clothoid heading can only belong to this check.
        EXPECT_EQ(text.find(L"*17681*", block) < text.find(L"*17711*") &&
                      text.find(L"*17681*", block) != std::wstring::npos,
                  c.reported)
            << c.spiral.radius << " " << c.spiral.length;
    }
}

// A spiral whose second radius is not beyond its first has no finite A:
// a fixed marker stands in its cell and the element is reported.
TEST(CheckReportText, SpiralWithoutFiniteParameter)
{
    // The first has equal radii, which makes R2 - R1 zero; the second has a smaller second radius,
    // which would put a negative value under the root.
    CheckInput input = Input(L"DEU", {In(200, 50, 200), Out(-200, 50, 150)}, 0x41);
    input.Amin = 10;
    const std::wstring text = Horizontal(input);
    EXPECT_NE(text.find(L" 0    *19501*              *17667*=1+000.000         *17672*=---\n"), std::wstring::npos);
    EXPECT_NE(text.find(L" 1    *19501*              *17667*=1+050.000         *17672*=---\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"*17672*=---  *17670*=200.000\n"), std::wstring::npos);
    EXPECT_EQ(text.find(L"inf"), std::wstring::npos);
    EXPECT_EQ(text.find(L"nan"), std::wstring::npos);
}

TEST(CheckReportText, ReverseClothoids)
{
    struct Case {
        const wchar_t* standard;
        double a1, a2;  // from spirals of radius 100: L = A^2 / 100
        bool reported;
    };
    // A ratio of 300/180 = 1.667 is reported and 150/100 = 1.5 is not. "CH" also reports 180
    // followed by 300, "DEU" does not.
    const Case cases[] = {
        {L"CH", 300, 180, true},  {L"DEU", 300, 180, true},  {L"CH", 180, 300, true},
        {L"DEU", 180, 300, false}, {L"CH", 150, 100, false}, {L"CH", 100, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.standard) << " " << c.a1 << "/" << c.a2);
        // Opposite signs of the radius make the two spirals a reverse pair; L = A * A / 100 turns
        // each parameter back into a length.
        const std::wstring text = Horizontal(
            Input(c.standard, {Out(100, c.a1 * c.a1 / 100), In(-100, c.a2 * c.a2 / 100)}, 0x41));
        const size_t block = text.find(c.standard == std::wstring(L"CH") ? L"*17710*" : L"*17711*");
        ASSERT_NE(block, std::wstring::npos);
        // The line right after the heading holds the verdict, so its first seven characters are
        // compared with the findings marker.
        EXPECT_EQ(text.compare(text.find(L"\n", block) + 1, 7, L"*17681*") == 0, c.reported);
    }
    // The line of a reported pair.
    const std::wstring text = Horizontal(Input(L"DEU", {Out(100, 900), In(-100, 324)}, 0x41));
    EXPECT_NE(text.find(L" 0    *19503*              *17667*1=1+000.000        *17672*1=300.000 1    *19503*  "
                        L"            *17667*2=1+900.000        *17672*2=180.000\n"),
              std::wstring::npos)
        << std::string(text.begin(), text.end());
    // Same side, or the wrong order: never examined.
    for (const auto& pair : {std::vector<taxel>{Out(100, 900), In(100, 324)},
                             std::vector<taxel>{In(100, 900), Out(-100, 324)}}) {
        const std::wstring same = Horizontal(Input(L"CH", pair, 0x41));
        EXPECT_NE(same.find(L"(*17712*):\n*17666*\n"), std::wstring::npos);
    }
}

TEST(CheckReportText, RadiusRelationLimits)
{
    struct Case {
        int category;
        double r, lower, upper;
    };
    // An upper value of 0 means no upper bound, as for radius 500 in category 0; both at 0 mean
    // that the category has no table.
    const Case cases[] = {
        {0, 100, 73.750, 140.000}, {0, 30, 24.286, 38.000},  {1, 200, 144.000, 295.000},
        {2, 200, 135.556, 405.000}, {0, 250, 178.750, 380.000}, {0, 500, 303.846, 0.0},
        {3, 400, 198.182, 0.0},     {4, 100, 0.0, 0.0},        {-1, 100, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // Started at -1 so that an output the function does not set cannot match an expected 0.
        double lower = -1.0;
        double upper = -1.0;
        RadiusRelationLimits(c.category, c.r, &lower, &upper);
        EXPECT_NEAR(lower, c.lower, 0.0005) << c.category << " " << c.r;
        EXPECT_NEAR(upper, c.upper, 0.0005) << c.category << " " << c.r;
    }
}

TEST(CheckReportText, RadiusRelationPairs)
{
    struct Case {
        double first, second;
        bool reported;
    };
    // The bounds for 100 are 73.75 and 140, both allowed. Order counts: 1000 then 100 passes, 100
    // then 1000 does not.
    const Case cases[] = {{100, 73.75, false}, {100, 140, false}, {100, 140.001, true}, {100, 73.7, true},
                          {1000, 100, false},  {100, 1000, true}, {3.5, 100, false}};
    for (const Case& c : cases) {
        // The straight and the spiral between the arcs must be skipped, and the negative radius of
        // the second arc compared by size.
        CheckInput input = Input(L"DEU", {Arc(c.first, 10), Line(5), In(c.second, 20), Arc(-c.second, 10)}, 0x01);
        const std::wstring text = Horizontal(input);
        const size_t block = text.find(L"*17700*");
        ASSERT_NE(block, std::wstring::npos);
        EXPECT_EQ(text.compare(text.find(L"\n", block) + 1, 7, L"*17681*") == 0, c.reported)
            << c.first << " -> " << c.second;
    }
    // Without a table for the category every pair passes.
    CheckInput other = Input(L"DEU", {Arc(100, 10), Arc(1000, 10)}, 0x01);
    // The arcs 100 and 1000 were reported above under the default category; index 12 has no limits
    // to break.
    other.category = 12;
    EXPECT_NE(Horizontal(other).find(L"(*17704*/*17704*):\n*17666*\n"), std::wstring::npos);
}

}  // namespace

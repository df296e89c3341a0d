// Record files as other programs write them: any line end, records given
// twice or overlapping, damaged fields. Every reader either reads such a
// file whole or stops with a syntax error at the line that holds the fault.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "acad/hostsession.h"
#include "record_files.h"
#include "reb/alignment_records.h"
#include "reb/grade_records.h"
#include "reb/prism_records.h"
#include "reb/surface_records.h"

using namespace reb;
using namespace reb_test;

namespace {

// value with its decimals and the point dropped, blanks in front to width.
std::string F(double value, int decimals, size_t width)
{
    char text[64];
    // F(250, 4, 12) prints "250.0000" and gives 2500000 behind five blanks; F(0, 3, 9) gives 0000.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string digits;
    for (const char* c = text; *c; ++c)
        if (*c != '.')
            digits += *c;
    return Right(digits, width);
}

// A straight of 100 m at bearing 50 gon, then a right-hand arc of 250 m
// radius over 40 m, at survey coordinates.
std::vector<std::string> Ka40Axis()
{
    auto main = [](double station, double length, double radius, double bearing, double y, double x) {
        return "040A1" + F(station, 3, 10) + F(length, 3, 8) + F(radius, 4, 12) + F(0, 3, 9) +
               F(bearing, 7, 12) + F(y, 3, 12) + F(x, 3, 12);
    };
    // 100 m at 50 gon add 70.711 to both coordinates. The arc turns by 40/250 = 0.16 radians =
    // 10.1859164 gon, hence the last bearing. A radius applies to the element that starts at its
    // record, so the one in the last record starts nothing.
    return {main(600, 0, 0, 50, 3445000, 5539000), main(700, 100, 250, 50, 3445070.711, 5539070.711),
            main(740, 40, 250, 60.1859164, 3445100.188, 5539097.740)};
}

std::vector<std::string> Da50Axis()
{
    auto element = [](double s0, double s1, double radius, double y, double x, double bearing) {
        return "50A1  " + F(s0, 3, 12) + F(s1, 3, 12) + F(radius, 3, 10) + F(0, 3, 10) +
               F(y, 3, 10) + F(x, 3, 10) + F(bearing, 7, 10);
    };
    // Each record names both of its stations, so the third element needs no closing record. The
    // coordinates fill their ten columns completely: 3445000 with three decimals is 3445000000.
    return {element(600, 700, 0, 3445000, 5539000, 50),
            element(700, 740, 250, 3445070.711, 5539070.711, 50),
            element(740, 800, 0, 3445100.188, 5539097.740, 60.1859164)};
}

std::vector<std::string> Ka21Grade()
{
    auto vertex = [](double station, double elevation, double curve) {
        return "021 1" + F(station, 3, 10) + F(elevation, 3, 8) + F(curve, 5, 12);
    };
    return {vertex(600, 310, 0), vertex(700, 316, 3000), vertex(800, 309, 0)};
}

std::string Point(const std::string& id, double y, double x, double z)
{
    // The height starts in column 31, behind 2 + 7 + 1 + 10 + 10 columns, where the damaged case
    // overwrites it.
    return "45" + Right(id, 7) + " " + F(y, 3, 10) + F(x, 3, 10) + F(z, 3, 10);
}

std::vector<std::string> Points()
{
    return {Point("1", 3445000, 5539000, 310), Point("2", 3445030, 5539000, 311),
            Point("3", 3445000, 5539030, 312), Point("4", 3445030, 5539030, 313)};
}

std::string Triangle(const std::string& number, const char* a, const char* b, const char* c)
{
    // The first corner starts in column 21. The number only labels the triangle; the corners refer
    // to the ids of the points.
    return "58" + Right("01", 7) + Right(number, 11) + Right(a, 10) + Right(b, 10) + Right(c, 10);
}

std::string Breakline(const char* a, const char* b)
{
    return "49  1R" + Right("01", 3) + Right("1", 3) + Right(a, 8) + Right(b, 10);
}

std::string Control(const std::string& kobh)
{
    return "57" + std::string(8, ' ') + Right(kobh, 10) + F(1, 3, 10) + F(0.5, 3, 10);
}

std::string Position(const char* name, const std::string& upper)
{
    return std::string("59") + name + std::string(32, ' ') + "01" + Right(upper, 8) + "02" + F(300, 3, 8);
}

// What a reader made of a file: its result and the records it built.
struct Reading {
    int result;
    // Counted also after a syntax error, to show what the reader had kept by then.
    int built;
};

using Reader = std::function<Reading(const std::wstring&)>;

int Elements(const AxisArray& axes)
{
    int n = 0;
    for (INT_PTR i = 0; i < axes.GetSize(); ++i)
        n += static_cast<int>(axes[i]->elements.GetSize());
    return n;
}

Reading ReadAxesWith(int (*read)(const wchar_t*, AxisArray&), const std::wstring& path)
{
    AxisArray axes;
    const int result = read(path.c_str(), axes);
    // Taken before DeleteAxes empties the count's source.
    const Reading r{result, Elements(axes)};
    DeleteAxes(axes);
    return r;
}

Reading Ka40(const std::wstring& path) { return ReadAxesWith(ReadKA40, path); }
Reading Da50(const std::wstring& path) { return ReadAxesWith(ReadDA50Elements, path); }

Reading Ka21(const std::wstring& path)
{
    VertexArray vertices;
    // Initialisers in braces run from left to right, so the file is read before the size is taken.
    // With parentheses of a function call that order would not be fixed.
    const Reading r{ReadKA21(path.c_str(), vertices), static_cast<int>(vertices.GetSize())};
    DeleteRecords(vertices);
    return r;
}

// Triangles and breaklines refer to the points of the same file.
template <int (*read)(const wchar_t*, RebSurfaceData&, ReaderNotes*)>
Reading Surface(const std::wstring& path)
{
    RebSurfaceData data;
    Reading r{0, 0};
    // Without points this result stands, and since no case expects 0 and 0, a failed point read
    // cannot pass unnoticed.
    if (ReadDA45(path.c_str(), data.points) > 0) {
        r.result = read(path.c_str(), data, nullptr);
        r.built = static_cast<int>(data.triangles.GetSize() + data.breaklines.GetSize());
    }
    DeleteRecords(data.points);
    DeleteRecords(data.triangles);
    DeleteRecords(data.breaklines);
    return r;
}

Reading Da45(const std::wstring& path)
{
    PointArray points;
    const Reading r{ReadDA45(path.c_str(), points), static_cast<int>(points.GetSize())};
    DeleteRecords(points);
    return r;
}

Reading Da57(const std::wstring& path)
{
    double kobh = 0.0, kwyx = 0.0, kwz = 0.0;
    // kwz starts at 0, so 0.5, the value Control writes, shows that the reader stored it. The case
    // with the damaged first value expects it too: the other fields of the line are still taken.
    return {ReadDA57(path.c_str(), kobh, kwyx, kwz), kwz == 0.5 ? 1 : 0};
}

Reading Da59(const std::wstring& path)
{
    PositionArray positions;
    const Reading r{ReadDA59(path.c_str(), positions), static_cast<int>(positions.GetSize())};
    DeleteRecords(positions);
    return r;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> Replaced(std::vector<std::string> lines, size_t index, size_t column,
                                  const std::string& field)
{
    // Columns count from 1, as in the record layouts, and lines from 0. The field replaces as many
    // characters as it has, so the columns behind it do not move.
    lines[index].replace(column - 1, field.size(), field);
    return lines;
}

std::vector<std::string> Repeated(std::vector<std::string> lines, size_t index)
{
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, lines[index]);
    return lines;
}

struct FileCase {
    const char* what;
    Reader read;
    std::vector<std::string> lines;
    Reading expected;  // a negative result: the line of the syntax error
};

std::vector<FileCase> Cases()
{
    const auto points = Points();
    const auto triangles = Joined(points, {Triangle("1", "1", "2", "3"), Triangle("2", "2", "4", "3")});
    const auto breaklines = Joined(points, {Breakline("1", "4"), Breakline("2", "3")});
    const std::vector<std::string> control = {Control("300000")};
    const std::vector<std::string> positions = {Position("P1    ", "0"), Position("P2    ", "500")};
    return {
        {"KA40", Ka40, Ka40Axis(), {3, 2}},
        {"KA40, a main point given twice", Ka40, Repeated(Ka40Axis(), 1), {-3, 2}},
        {"KA40, an infinite radius", Ka40, Replaced(Ka40Axis(), 1, 24, Right("inf", 12)), {-2, 1}},
        {"KA40, a damaged bearing", Ka40, Replaced(Ka40Axis(), 2, 45, Right("60a859164", 12)), {-3, 2}},
        {"DA50", Da50, Da50Axis(), {3, 3}},
        {"DA50, an element given twice", Da50, Repeated(Da50Axis(), 1), {-3, 3}},
        {"DA50, an element starting inside the one before", Da50,
         Replaced(Da50Axis(), 2, 7, F(730, 3, 12)), {-3, 3}},
        {"DA50, a station 1e308", Da50, Replaced(Da50Axis(), 1, 19, Right("1e308", 12)), {-2, 1}},
        {"DA50, a spiral parameter nan", Da50, Replaced(Da50Axis(), 0, 41, Right("nan", 10)), {-1, 1}},
        {"KA21", Ka21, Ka21Grade(), {3, 3}},
        {"KA21, a vertex given twice", Ka21, Repeated(Ka21Grade(), 1), {-3, 3}},
        {"KA21, a damaged elevation", Ka21, Replaced(Ka21Grade(), 1, 16, Right("31a000", 8)), {-2, 2}},
        {"DA45", Da45, points, {4, 4}},
        {"DA45, a damaged height", Da45, Replaced(points, 2, 31, Right("inf", 10)), {-3, 3}},
        {"DA58", Surface<ReadDA58>, triangles, {2, 2}},
        {"DA58, a triangle given twice", Surface<ReadDA58>, Repeated(triangles, 4), {3, 2}},
        {"DA58, the same triangle turned", Surface<ReadDA58>,
         Joined(triangles, {Triangle("3", "3", "1", "2")}), {3, 2}},
        {"DA58, a damaged reference", Surface<ReadDA58>, Replaced(triangles, 5, 21, "     4 5  "),
         {-6, 1}},
        {"DA49", Surface<ReadDA49>, breaklines, {2, 2}},
        {"DA49, a damaged horizon code", Surface<ReadDA49>, Replaced(breaklines, 4, 7, "0 1"),
         {-5, 1}},
        {"DA57", Da57, control, {1, 1}},
        {"DA57, a damaged value", Da57, Replaced(control, 0, 11, Right("3e5", 10)), {-1, 1}},
        {"DA59", Da59, positions, {2, 2}},
        {"DA59, a damaged height", Da59, Replaced(positions, 1, 43, Right("5o0", 8)), {-2, 2}},
    };
}

// Every file read with each kind of line end: CR LF, LF alone, CR alone
// (old Mac editors and some exporters) and a mix of them.
TEST(ForeignFiles, EveryReaderReadsAnyLineEndAndStopsAtTheFaultyLine)
{
    const struct {
        const char* name;
        // In the mixed row a lone CR is always followed by the text of the next record, never by
        // an LF, so it cannot merge with the next line end.
        const char* ends[3];  // taken in turn
    } ends[] = {{"CR LF", {"\r\n", "\r\n", "\r\n"}},
                {"LF", {"\n", "\n", "\n"}},
                {"CR", {"\r", "\r", "\r"}},
                {"mixed", {"\r", "\r\n", "\n"}}};
    ScratchFolder folder;
    for (const FileCase& c : Cases()) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(c.what) + ", line ends " + end.name);
            std::string bytes;
            for (size_t i = 0; i < c.lines.size(); ++i)
                bytes += c.lines[i] + end.ends[i % 3];
            const std::wstring path = folder.Path(L"records.reb");
            WriteBytes(path, bytes);
            // ReadDA58 reports left-out triangles to the transcript, which would otherwise grow
            // with each pass.
            vantor::host::clearTranscript();
            const Reading r = c.read(path);
            EXPECT_EQ(r.result, c.expected.result);
            EXPECT_EQ(r.built, c.expected.built);
        }
    }
}

// Files of a megabyte and more are read in chunks: a CR LF cut by a
// chunk's end is still one line end.
TEST(ForeignFiles, ALineEndSplitBetweenTwoChunksIsOne)
{
    // The CR of record 24965 stands at offset 2^20 - 1.
    std::string bytes = std::string(45, ' ') + "\r\n";
    const int records = 25000;
    for (int i = 0; i < records; ++i)
        bytes += Control("300000") + "\r\n";
    // The first line takes 47 bytes and each record 42, so the CR of record 24965 is at 47 + 24965
    // · 42 − 2 = 1048575. A change to the length of Control would move it and fail here, instead
    // of leaving the split untested.
    ASSERT_EQ(bytes[(1u << 20) - 1], '\r');
    bytes += Control("3a0000") + "\r\n";
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"large.reb");
    WriteBytes(path, bytes);
    double kobh = 0.0, kwyx = 0.0, kwz = 0.0;
    EXPECT_EQ(ReadDA57(path.c_str(), kobh, kwyx, kwz), -(records + 2));
}

TEST(ForeignFiles, ATriangleGivenTwiceIsNamedOnceAndLeftOut)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"triangles.reb");
    // Triangle 7 has the corners of triangle 1 in the opposite sense of rotation, and still counts
    // as the same.
    WriteBytes(path, CrLf(Joined(Points(), {Triangle("1", "1", "2", "3"), Triangle("2", "2", "4", "3"),
                                           Triangle("7", "3", "2", "1")})));
    RebSurfaceData data;
    ASSERT_EQ(ReadDA45(path.c_str(), data.points), 4);
    vantor::host::clearTranscript();
    // The result counts the records read, the left-out one included.
    EXPECT_EQ(ReadDA58(path.c_str(), data), 3);
    EXPECT_EQ(data.triangles.GetSize(), 2);
    EXPECT_EQ(vantor::host::transcript(),
              L"Triangle 7 in line 7 repeats triangle 1 of line 5; it is left out.\n");
    // The same corners in another horizon are another triangle.
    WriteBytes(path, CrLf(Joined(Points(), {Triangle("1", "1", "2", "3"),
                                           "58" + Right("02", 7) + Right("2", 11) + Right("1", 10) +
                                               Right("2", 10) + Right("3", 10)})));
    EXPECT_EQ(ReadDA58(path.c_str(), data), 2);
    // The points are still those read before, but the triangles of the first file are gone: a
    // second read starts the list afresh, else there would be more than two.
    EXPECT_EQ(data.triangles.GetSize(), 2);
    DeleteRecords(data.points);
    DeleteRecords(data.triangles);
}

}  // namespace

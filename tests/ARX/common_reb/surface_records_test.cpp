// DA45 points, DA58 triangles and DA49 breaklines.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "acad/hostsession.h"
#include "record_files.h"
#include "reb/reader_messages.h"
#include "reb/surface_records.h"

using namespace reb;
using namespace reb_test;

namespace {

// Holds the records of one test and releases them in the destructor, so that they are freed even
// when a failed ASSERT returns from the test early. The arrays hold pointers made with new, which
// is why the tests hand the results of NewPoint and its siblings over without deleting them.
struct Surface {
    ~Surface()
    {
        DeleteRecords(data.points);
        DeleteRecords(data.triangles);
        DeleteRecords(data.breaklines);
    }
    RebSurfaceData data;
};

// Sets the name and coordinates only. Description and number stay as the constructor leaves them,
// and BuildSurface fills them in where a test needs them.
tpoint* NewPoint(const wchar_t* name, double x, double y, double z)
{
    auto* p = new tpoint;
    p->name = name;
    p->x = x;
    p->y = y;
    p->z = z;
    return p;
}

// The corners are zero-based positions in the points array, not point names. The number is left
// alone: the writing tests expect it to come back as the triangle's position plus one.
ttriangle* NewTriangle(const wchar_t* code, int p1, int p2, int p3)
{
    auto* t = new ttriangle;
    t->code = code;
    t->point1 = p1;
    t->point2 = p2;
    t->point3 = p3;
    return t;
}

// The points are zero-based positions as well; an empty list gives a breakline without points.
tbreakline* NewBreakline(const wchar_t* code, std::initializer_list<UINT> points)
{
    auto* b = new tbreakline;
    b->code = code;
    for (UINT p : points)
        b->points.Add(p);
    return b;
}

// One DA45 line of 40 columns: identifier up to column 9, a blank, then three fields of ten. The
// coordinate called y here comes first and is read into tpoint::x, the next into tpoint::y, so
// "1000", "2000" gives x 1 and y 2. Right does not cut, so an identifier longer than seven
// characters would shift all the fields after it.
std::string Da45(const std::string& id, const std::string& y, const std::string& x,
                 const std::string& z)
{
    return "45" + Right(id, 7) + " " + Right(y, 10) + Right(x, 10) + Right(z, 10);
}

// One DA58 line: horizon up to column 9, number up to column 20, then corner names in fields of
// ten. Without p4 the line ends at column 50, with it at column 60, and the reader then takes it
// as a quadrilateral.
std::string Da58(const std::string& code, const std::string& number, const std::string& p1,
                 const std::string& p2, const std::string& p3, const std::string& p4 = "")
{
    return "58" + Right(code, 7) + Right(number, 11) + Right(p1, 10) + Right(p2, 10) +
           Right(p3, 10) + (p4.empty() ? "" : Right(p4, 10));
}

TEST(DA45, PointsPerLineAndTheSecondPointRecord)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"points.reb");
    // The first line carries two points: the second lacks its "45" and starts at column 43, which
    // puts its coordinates in columns 51 to 80. The third line has a blank second half, which must
    // not give a point. The last is the other point record, with the name in columns 11 to 20 and
    // coordinates from column 51; the x filler between them must be ignored.
    WriteBytes(path, CrLf({
                         Da45("P1", "1000", "2000", "3000") + "  " +
                             Da45("P2", "4000", "5000", "6000").substr(2),
                         Da45("P3", "7000", "8000", "9000"),
                         Da45("P4", "1", "2", "3") + std::string(40, ' '),
                         "30" + std::string(8, ' ') + Right("P5", 10) + std::string(30, 'x') +
                             Right("11.5", 10) + Right("12500", 10) + Right("-13", 10),
                     }));
    Surface s;
    CompactPoints compact;
    std::vector<int> lines;
    // The result counts records, not points: four lines give five points.
    EXPECT_EQ(ReadDA45(path.c_str(), s.data.points), 4);
    EXPECT_EQ(ReadDA45(path.c_str(), compact, &lines), 4);
    ASSERT_EQ(s.data.points.GetSize(), 5);
    ASSERT_EQ(compact.size(), 5u);
    EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 3, 4}));
    struct Expected {
        const wchar_t* name;
        double x, y, z;
    };
    // Digits without a decimal point are thousandths, with one they are metres: "12500" gives 12.5
    // and "-13" gives -0.013, but "11.5" stays 11.5.
    const Expected expected[] = {{L"P1", 1, 2, 3},         {L"P2", 4, 5, 6},
                                 {L"P3", 7, 8, 9},         {L"P4", 0.001, 0.002, 0.003},
                                 {L"P5", 11.5, 12.5, -0.013}};
    for (int i = 0; i < 5; ++i) {
        const tpoint& p = *s.data.points[i];
        EXPECT_STREQ(p.name, expected[i].name);
        EXPECT_STREQ(p.description, expected[i].name);
        EXPECT_EQ(p.number, -1);
        EXPECT_EQ(p.index, 0);
        EXPECT_DOUBLE_EQ(p.x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(p.y, expected[i].y) << i;
        EXPECT_DOUBLE_EQ(p.z, expected[i].z) << i;
        // The import's compact list holds the same.
        const size_t c = static_cast<size_t>(i);
        EXPECT_EQ(compact.Name(c), std::wstring_view(expected[i].name)) << i;
        // Compared exactly, without the small tolerance of EXPECT_DOUBLE_EQ: both readers must
        // arrive at the same values.
        EXPECT_EQ(compact.Coordinates(c), (std::array<double, 3>{p.x, p.y, p.z})) << i;
    }
}

TEST(DA45, BadCoordinateKeepsThePointWithWhatWasRead)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"points.reb");
    WriteBytes(path, CrLf({Da45("P1", "1000", "2000", "3000"), Da45("P2", "4000", "5x", "6000"),
                           Da45("P3", "7000", "8000", "9000")}));
    Surface s;
    EXPECT_EQ(ReadDA45(path.c_str(), s.data.points), -2);
    ASSERT_EQ(s.data.points.GetSize(), 2);
    EXPECT_DOUBLE_EQ(s.data.points[1]->x, 4.0);
    EXPECT_DOUBLE_EQ(s.data.points[1]->y, 0.0);
    EXPECT_DOUBLE_EQ(s.data.points[1]->z, 0.0);
    CompactPoints compact;
    EXPECT_EQ(ReadDA45(path.c_str(), compact), -2);
    ASSERT_EQ(compact.size(), 2u);
    EXPECT_EQ(compact.Coordinates(1), (std::array<double, 3>{4.0, 0.0, 0.0}));
}

// Starts each test with four named points, so that the triangle and breakline readers have
// something to resolve their references against. P1 to P4 become the positions 0 to 3.
class DA58Reading : public testing::Test {
protected:
    void SetUp() override
    {
        for (const wchar_t* name : {L"P1", L"P2", L"P3", L"P4"}) {
            // The coordinates are all zero because these tests look at references only. Both lists
            // must be filled in the same order, or the positions found through them would differ.
            s.data.points.Add(NewPoint(name, 0, 0, 0));
            compactPoints.Add(name);
        }
        // The transcript is shared by the tests, and several compare the whole of it, so earlier
        // output has to go.
        vantor::host::clearTranscript();
    }
    Surface s;
    CompactPoints compactPoints;  // the same points as the import keeps them
    ScratchFolder folder;
};

TEST_F(DA58Reading, QuadrilateralGivesTwoTriangles)
{
    const std::wstring path = folder.Path(L"triangles.reb");
    WriteBytes(path, CrLf({Da58("01", "7", "P1", "P2", "P3", "P4")}));
    // One record is counted although it gives two triangles.
    EXPECT_EQ(ReadDA58(path.c_str(), s.data), 1);
    ASSERT_EQ(s.data.triangles.GetSize(), 2);
    const ttriangle& a = *s.data.triangles[0];
    const ttriangle& b = *s.data.triangles[1];
    EXPECT_EQ(a.number, 7);
    EXPECT_EQ(b.number, 7);
    EXPECT_STREQ(b.code, L"01");
    // P1 P2 P3 P4 is split along the edge P2-P3 into (0, 1, 2) and (1, 2, 3). Both halves keep the
    // number and horizon of the record.
    EXPECT_EQ(a.point1, 0);
    EXPECT_EQ(a.point3, 2);
    EXPECT_EQ(b.point1, 1);
    EXPECT_EQ(b.point2, 2);
    EXPECT_EQ(b.point3, 3);
}

TEST_F(DA58Reading, UnknownReferenceIsReportedAndSkipped)
{
    const std::wstring path = folder.Path(L"triangles.reb");
    // The first record has two unknown names, yet only PX is reported: the first one found is
    // enough to drop the triangle. The record still counts, so the result is 2 with one triangle
    // stored.
    WriteBytes(path, CrLf({Da58("01", "1", "P1", "PX", "PY"), Da58("01", "2", "P2", "P3", "P4")}));
    EXPECT_EQ(ReadDA58(path.c_str(), s.data), 2);
    ASSERT_EQ(s.data.triangles.GetSize(), 1);
    EXPECT_EQ(s.data.triangles[0]->number, 2);
    EXPECT_EQ(vantor::host::transcript(), L"Dreieck 1 hat eine unbekannte Punktreferenz PX\n");

    vantor::host::clearTranscript();
    // Passing notes diverts the messages from the command line, so the transcript stays empty
    // while the result is unchanged.
    QuietNotes quiet;
    EXPECT_EQ(ReadDA58(path.c_str(), s.data, &quiet), 2);
    EXPECT_EQ(vantor::host::transcript(), L"");
}

// The import keeps triangles compactly: the same triangles, numbers, horizons
// (in order of first appearance) and messages as the records.
TEST_F(DA58Reading, CompactTrianglesAreTheRecordsTriangles)
{
    const std::wstring path = folder.Path(L"triangles.reb");
    WriteBytes(path, CrLf({Da58("02", "1", "P1", "P2", "P3", "P4"), Da58("01", "2", "P1", "PX", "P3"),
                           Da58("01", "3", "P2", "P3", "P4"), Da58("01", "4", "P4", "P2", "P3"),
                           Da58("02", "5", "P3", "P1", "P2"), Da58("1", "6", "P1", "P2", "P4")}));
    EXPECT_EQ(ReadDA58(path.c_str(), s.data), 6);
    const std::wstring recordMessages = vantor::host::transcript();
    EXPECT_NE(recordMessages.find(L"Triangle 5 in line 5 repeats triangle 1 of line 1"),
              std::wstring::npos);

    vantor::host::clearTranscript();
    CompactTriangles compact;
    EXPECT_EQ(ReadDA58(path.c_str(), compactPoints, compact), 6);
    // Comparing the whole transcripts also covers the wording and order of the messages, not just
    // the one looked for above.
    EXPECT_EQ(vantor::host::transcript(), recordMessages);
    ASSERT_EQ(compact.triangles.size(), static_cast<size_t>(s.data.triangles.GetSize()));
    // Each horizon is stored once, here "02", "01" and "1", and a triangle refers to it by
    // position through its code.
    ASSERT_EQ(compact.codes.size(), 3u);
    EXPECT_STREQ(compact.codes[0], L"02");
    EXPECT_STREQ(compact.codes[2], L"1");
    for (size_t i = 0; i < compact.triangles.size(); ++i) {
        const ttriangle& t = *s.data.triangles[static_cast<INT_PTR>(i)];
        const CompactTriangles::Triangle& c = compact.triangles[i];
        EXPECT_EQ(c.number, t.number);
        EXPECT_EQ(c.corners[0], t.point1);
        EXPECT_EQ(c.corners[1], t.point2);
        EXPECT_EQ(c.corners[2], t.point3);
        EXPECT_STREQ(compact.codes[static_cast<size_t>(c.code)], t.code);
    }

    ReaderNotes notes;
    // Both readers must answer a missing file with the same result. The compact list still holds
    // the triangles of the previous read, and the failed one has to leave it empty rather than
    // keep them.
    EXPECT_EQ(ReadDA58(folder.Path(L"missing.reb").c_str(), compactPoints, compact, &notes),
              ReadDA58(folder.Path(L"missing.reb").c_str(), s.data, &notes));
    EXPECT_TRUE(compact.triangles.empty());
}

// The notes a reader kept, a line each.
std::wstring Joined(const ReaderNotes& notes)
{
    std::wstring text;
    for (const CString& line : notes.lines)
        text += std::wstring(line.GetString()) + L"\n";
    return text;
}

// A large file: every triangle of a grid given again at its end, turned and
// in the other horizon too; each repeat in its own horizon is named with the
// line of the first, however large the file has grown the reader's tables.
TEST(DA58, RepeatsInALargeFileAreFoundWithTheLineOfTheFirst)
{
    // 1600 points, and 39 by 39 cells of two triangles each: 3042 triangles.
    constexpr int kColumns = 40, kRows = 40;
    std::vector<std::string> lines;
    // Point names run from 1 and the coordinates are whole metres in thousandths: point 42 lies in
    // column 1, row 1.
    for (int i = 0; i < kColumns * kRows; ++i)
        lines.push_back(Da45(std::to_string(i + 1), std::to_string(i % kColumns * 1000),
                             std::to_string(i / kColumns * 1000), "100000"));
    const size_t firstTriangleLine = lines.size() + 1;
    std::vector<std::array<int, 3>> corners;
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c) {
            // One-based name of the cell's first corner. The first cell gives the triangles (1, 2,
            // 42) and (1, 42, 41).
            const int a = r * kColumns + c + 1;
            corners.push_back({a, a + 1, a + kColumns + 1});
            corners.push_back({a, a + kColumns + 1, a + kColumns});
        }
    for (size_t t = 0; t < corners.size(); ++t)
        lines.push_back(Da58("01", std::to_string(t + 1), std::to_string(corners[t][0]),
                             std::to_string(corners[t][1]), std::to_string(corners[t][2])));
    // Every 97th triangle comes again with its corners turned from (a, b, c) to (c, a, b). In
    // horizon 01 that is a repeat, in horizon 02 a new triangle to be kept.
    for (size_t t = 0; t < corners.size(); t += 97) {
        lines.push_back(Da58("01", "9999", std::to_string(corners[t][2]), std::to_string(corners[t][0]),
                             std::to_string(corners[t][1])));
        lines.push_back(Da58("02", "8888", std::to_string(corners[t][2]), std::to_string(corners[t][0]),
                             std::to_string(corners[t][1])));
    }
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"grid.reb");
    WriteBytes(path, CrLf(lines));
    Surface s;
    ASSERT_EQ(ReadDA45(path.c_str(), s.data.points), kColumns * kRows);
    // Rounded up, because t = 0 counts too: (3042 + 96) / 97 = 32.
    const size_t repeats = (corners.size() + 96) / 97;
    // Each repeat, as notes: the command line shows only the first few.
    ReaderNotes notes;
    // All DA58 records count, the repeats included: 3042 + 2 * 32 = 3106. Stored are 3042 + 32, as
    // only the copies in horizon 02 are added.
    EXPECT_EQ(ReadDA58(path.c_str(), s.data, &notes), static_cast<int>(corners.size() + 2 * repeats));
    EXPECT_EQ(static_cast<size_t>(s.data.triangles.GetSize()), corners.size() + repeats);
    std::wstring expected;
    size_t line = firstTriangleLine + corners.size();
    for (size_t t = 0; t < corners.size(); t += 97, line += 2)
        expected += L"Triangle 9999 in line " + std::to_wstring(line) + L" repeats triangle " +
                    std::to_wstring(t + 1) + L" of line " + std::to_wstring(firstTriangleLine + t) +
                    L"; it is left out.\n";
    EXPECT_EQ(Joined(notes), expected);
}

// A corner shared by more triangles than its neighbourhood of the table
// holds: those beyond are kept apart and their repeats still found.
TEST(DA58, RepeatsAroundACornerOfManyTrianglesAreFound)
{
    // Points 1 to 301, and triangles (1, k, k + 1) for k from 2 to 300: 299 triangles that all
    // meet at point 1.
    constexpr int kFan = 300;
    std::vector<std::string> lines;
    for (int i = 1; i <= kFan + 1; ++i)
        lines.push_back(Da45(std::to_string(i), std::to_string(i * 1000), std::to_string(i % 7 * 1000),
                             "100000"));
    const size_t firstTriangleLine = lines.size() + 1;
    for (int k = 2; k <= kFan; ++k)
        lines.push_back(Da58("01", std::to_string(k), "1", std::to_string(k), std::to_string(k + 1)));
    // From the end of the fan backwards, so the triangles read last are looked up first. Both
    // copies are turned; the one in horizon 02 is kept as new.
    for (int k = kFan; k >= 2; k -= 3) {
        lines.push_back(Da58("01", "9999", std::to_string(k + 1), "1", std::to_string(k)));
        lines.push_back(Da58("02", "8888", std::to_string(k), std::to_string(k + 1), "1"));
    }
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"fan.reb");
    WriteBytes(path, CrLf(lines));
    std::wstring expected;
    size_t line = firstTriangleLine + kFan - 1;
    for (int k = kFan; k >= 2; k -= 3, line += 2)
        expected += L"Triangle 9999 in line " + std::to_wstring(line) + L" repeats triangle " +
                    std::to_wstring(k) + L" of line " + std::to_wstring(firstTriangleLine + k - 2) +
                    L"; it is left out.\n";
    // k runs from 300 down to 3 in steps of three, which makes (300 - 2) / 3 + 1 = 100 repeats.
    const size_t repeats = (kFan - 2) / 3 + 1;

    Surface s;
    ASSERT_EQ(ReadDA45(path.c_str(), s.data.points), kFan + 1);
    ReaderNotes notes;
    ReadDA58(path.c_str(), s.data, &notes);
    EXPECT_EQ(static_cast<size_t>(s.data.triangles.GetSize()), kFan - 1 + repeats);
    EXPECT_EQ(Joined(notes), expected);

    // The same file through the compact reader, which has to find the same repeats and word them
    // alike.
    CompactPoints points;
    ASSERT_EQ(ReadDA45(path.c_str(), points), kFan + 1);
    CompactTriangles compact;
    ReaderNotes compactNotes;
    ReadDA58(path.c_str(), points, compact, &compactNotes);
    EXPECT_EQ(compact.triangles.size(), kFan - 1 + repeats);
    EXPECT_EQ(Joined(compactNotes), expected);
}

TEST_F(DA58Reading, TriangleNumberOfAnOlderLayoutInColumns17To20)
{
    const std::wstring path = folder.Path(L"triangles.reb");
    // "ABC" occupies columns 10 to 12, part of the space where Da58 lets a long number grow to the
    // left. The reader must then take the number from columns 17 to 20 alone. The corner fields
    // start at column 21 in both layouts.
    WriteBytes(path, CrLf({"58     01" + Pad("ABC", 7) + Right("42", 4) + Right("P1", 10) +
                           Right("P2", 10) + Right("P3", 10)}));
    EXPECT_EQ(ReadDA58(path.c_str(), s.data), 1);
    ASSERT_EQ(s.data.triangles.GetSize(), 1);
    EXPECT_EQ(s.data.triangles[0]->number, 42);
}

TEST_F(DA58Reading, BreaklinesFollowRunningAndLineNumbers)
{
    const std::wstring path = folder.Path(L"breaklines.reb");
    WriteBytes(path, CrLf({
                         "49  1R 01  1      P1        P2",
                         "49  1R 01  2      P3",           // continues the first
                         "49  2R 01  2      P4        P1",  // a later line number: new
                         "49  2R 01         P2        P3",  // blank running number: a new one
                         "49  3R 01  1      P1        QQ",  // one point only: dropped
                     }));
    // As the records refer to them and as the import keeps them.
    BreaklineArray compact;
    // All five records count, even the last, whose breakline is dropped.
    EXPECT_EQ(ReadDA49(path.c_str(), s.data), 5);
    EXPECT_EQ(ReadDA49(path.c_str(), compactPoints, compact), 5);
    // Point positions for each breakline; the zeros beyond its entry in sizes only fill the row
    // and are not compared. The first joins two records: P1 and P2, then P3.
    const UINT expected[3][3] = {{0, 1, 2}, {3, 0, 0}, {1, 2, 0}};
    const INT_PTR sizes[3] = {3, 2, 2};
    for (const BreaklineArray* read : {&s.data.breaklines, &compact}) {
        ASSERT_EQ(read->GetSize(), 3);
        for (int b = 0; b < 3; ++b) {
            const tbreakline& line = *(*read)[b];
            EXPECT_STREQ(line.code, L"01");
            ASSERT_EQ(line.points.GetSize(), sizes[b]) << b;
            for (INT_PTR i = 0; i < sizes[b]; ++i)
                EXPECT_EQ(line.points[i], expected[b][i]) << b;
        }
    }
    // This array is not part of the fixture's Surface, so nothing else releases it.
    DeleteRecords(compact);
    EXPECT_EQ(vantor::host::transcript(),
              L"Bruchkante (Zeile 5) hat eine unbekannte Punktreferenz QQ\n"
              L"Bruchkante (Zeile 5) hat eine unbekannte Punktreferenz QQ\n");
}

// Message texts from a replaceable source go through the format check: a text
// that asks for other arguments than the built-in one gives way to it.
const wchar_t* g_replacement = L"";

// Gives the same text whatever message is asked for. The text sits in a global because the source
// is a plain function pointer and cannot carry a value of its own.
CString ReplacementText(int)
{
    return g_replacement;
}

TEST_F(DA58Reading, ReplacedMessagesAreCheckedBeforeFormatting)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* triangle;
        const wchar_t* breakline;
    };
    // The messages pass a number and then a string. Only the first text asks for exactly these.
    // The others swap them, add %n or want a second string; formatted as they are, they would use
    // arguments of the wrong type or ones never passed, so the built-in text is expected.
    const Case cases[] = {
        {L"%d: %s?", L"1: PX?\n", L"1: QQ?\n"},
        {L"%s before %d", L"Dreieck 1 hat eine unbekannte Punktreferenz PX\n",
         L"Bruchkante (Zeile 1) hat eine unbekannte Punktreferenz QQ\n"},
        {L"%d %s %n", L"Dreieck 1 hat eine unbekannte Punktreferenz PX\n",
         L"Bruchkante (Zeile 1) hat eine unbekannte Punktreferenz QQ\n"},
        {L"%d %s %s", L"Dreieck 1 hat eine unbekannte Punktreferenz PX\n",
         L"Bruchkante (Zeile 1) hat eine unbekannte Punktreferenz QQ\n"},
    };
    const std::wstring triangles = folder.Path(L"triangles.reb");
    const std::wstring breaklines = folder.Path(L"breaklines.reb");
    WriteBytes(triangles, CrLf({Da58("01", "1", "P1", "PX", "PY")}));
    WriteBytes(breaklines, CrLf({"49  1R 01  1      P1        QQ"}));
    SetMessageTextSource(&ReplacementText);
    for (const Case& c : cases) {
        // Set before each pair of reads, as the source is asked while reading. Neither file leaves
        // a record behind: the triangle has an unknown corner and the breakline a single known
        // point. The cases therefore do not build up in s.data.
        g_replacement = c.text;
        vantor::host::clearTranscript();
        ReadDA58(triangles.c_str(), s.data);
        EXPECT_EQ(vantor::host::transcript(), c.triangle);
        vantor::host::clearTranscript();
        ReadDA49(breaklines.c_str(), s.data);
        EXPECT_EQ(vantor::host::transcript(), c.breakline);
    }
    // The source outlives this test, so without the reset later messages would come from the last
    // replacement.
    SetMessageTextSource(nullptr);
}

// Points with umlauts, a missing name, a number; triangles and breaklines.
void BuildSurface(RebSurfaceData& data)
{
    // In thousandths this coordinate has ten digits and just fills its field; with a decimal point
    // it would need eleven columns.
    data.points.Add(NewPoint(L"Mü1", 4512345.678, 5423456.789, 123.456));
    data.points.Add(NewPoint(L"ÄÖÜß", -12.5, 0.0, -0.001));
    data.points.Add(NewPoint(L"", 100.0, 200.0, 300.0));
    data.points[2]->description = L"Süd";
    data.points.Add(NewPoint(L"", 1.0, 2.0, 3.0));
    data.points[3]->number = 4711;
    data.points.Add(NewPoint(L"", 7.0, 8.0, 9.0));  // identified by its position: 5
    data.triangles.Add(NewTriangle(L"01", 0, 1, 2));
    data.triangles.Add(NewTriangle(L"Ä2", 2, 3, 4));
    data.breaklines.Add(NewBreakline(L"01", {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    data.breaklines.Add(NewBreakline(L"02", {4, 3}));
    data.breaklines.Add(NewBreakline(L"03", {}));
}

TEST(SurfaceWriting, GoldenFilesAndRoundTrip)
{
    ScratchFolder folder;
    Surface written;
    BuildSurface(written.data);
    const std::wstring points = folder.Path(L"da45.reb");
    const std::wstring triangles = folder.Path(L"da58.reb");
    const std::wstring breaklines = folder.Path(L"da49.reb");
    EXPECT_EQ(WriteDA45(points.c_str(), &written.data.points, 0), 5);
    EXPECT_EQ(WriteDA58(triangles.c_str(), &written.data, 0), 2);
    // The ten references of the first breakline take two records, the second breakline takes one
    // and the empty one none.
    EXPECT_EQ(WriteDA49(breaklines.c_str(), &written.data, 0), 3);
    EXPECT_EQ(ReadBytes(points), FixtureBytes("da45_golden.reb"));
    // Umlauts are one byte each: every line is 40 columns and CR LF.
    EXPECT_EQ(ReadBytes(points).size(), 5u * 42u);
    EXPECT_EQ(ReadBytes(triangles), FixtureBytes("da58_golden.reb"));
    EXPECT_EQ(ReadBytes(breaklines), FixtureBytes("da49_golden.reb"));

    Surface read;
    // The points must be read first: triangles and breaklines name their points in the file, and
    // the readers turn the names into positions in this list.
    EXPECT_EQ(ReadDA45(points.c_str(), read.data.points), 5);
    EXPECT_EQ(ReadDA58(triangles.c_str(), read.data), 2);
    EXPECT_EQ(ReadDA49(breaklines.c_str(), read.data), 3);
    // What identifies a point in the file: its name, else its description, else its number, else
    // its one-based position.
    const wchar_t* names[] = {L"Mü1", L"ÄÖÜß", L"Süd", L"4711", L"5"};
    ASSERT_EQ(read.data.points.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        const tpoint& r = *read.data.points[i];
        const tpoint& w = *written.data.points[i];
        EXPECT_STREQ(r.name, names[i]);
        EXPECT_DOUBLE_EQ(r.x, w.x);
        EXPECT_DOUBLE_EQ(r.y, w.y);
        EXPECT_DOUBLE_EQ(r.z, w.z);
    }
    ASSERT_EQ(read.data.triangles.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        const ttriangle& r = *read.data.triangles[i];
        const ttriangle& w = *written.data.triangles[i];
        // NewTriangle sets no number, so this is the one the writer gave by position.
        EXPECT_EQ(r.number, i + 1);
        EXPECT_STREQ(r.code, w.code);
        EXPECT_EQ(r.point1, w.point1);
        EXPECT_EQ(r.point2, w.point2);
        EXPECT_EQ(r.point3, w.point3);
    }
    ASSERT_EQ(read.data.breaklines.GetSize(), 2);  // the empty one writes nothing
    for (int b = 0; b < 2; ++b) {
        const tbreakline& r = *read.data.breaklines[b];
        const tbreakline& w = *written.data.breaklines[b];
        EXPECT_STREQ(r.code, w.code);
        ASSERT_EQ(r.points.GetSize(), w.points.GetSize());
        for (INT_PTR i = 0; i < r.points.GetSize(); ++i)
            EXPECT_EQ(r.points[i], w.points[i]);
    }
}

// Fault mended: triangle numbers from 10000 on came back cut to four digits.
TEST(SurfaceWriting, TriangleNumbersBeyond9999RoundTrip)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"many.reb");
    // A strip of distinct triangles: one given twice would be left out.
    Surface written;
    Surface read;
    // The triangle file contains no points, so the reading side needs the same names in the same
    // order. The last triangle ends at position 12346, which takes 12347 points.
    for (int i = 1; i <= 12347; ++i) {
        written.data.points.Add(NewPoint(std::to_wstring(i).c_str(), i, 0, 0));
        read.data.points.Add(NewPoint(std::to_wstring(i).c_str(), i, 0, 0));
    }
    for (int i = 0; i < 12345; ++i)
        written.data.triangles.Add(NewTriangle(L"1", i, i + 1, i + 2));
    ASSERT_EQ(WriteDA58(path.c_str(), &written.data, 0), 12345);
    EXPECT_EQ(ReadDA58(path.c_str(), read.data), 12345);
    ASSERT_EQ(read.data.triangles.GetSize(), 12345);
    // The first number with five digits; its last four alone would read as 0.
    EXPECT_EQ(read.data.triangles[9999]->number, 10000);
    EXPECT_EQ(read.data.triangles[12344]->number, 12345);
}

TEST(SurfaceWriting, CombinedFileByAppending)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"combined.reb");
    Surface written;
    BuildSurface(written.data);
    // The file must exist with its opening record before the writers run. Their last argument 1
    // appends, where 0 starts the file anew.
    WriteBytes(path, "00\r\n");
    EXPECT_EQ(WriteDA45(path.c_str(), &written.data.points, 1), 5);
    EXPECT_EQ(WriteDA58(path.c_str(), &written.data, 1), 2);
    EXPECT_EQ(WriteDA49(path.c_str(), &written.data, 1), 3);
    // WriteBytes replaces the file, so the old content is read back and written again in front of
    // the closing record.
    WriteBytes(path, ReadBytes(path) + "99\r\n" + Da45("LATE", "1", "2", "3") + "\r\n");
    EXPECT_EQ(ReadBytes(path), "00\r\n" + FixtureBytes("da45_golden.reb") +
                                   FixtureBytes("da58_golden.reb") +
                                   FixtureBytes("da49_golden.reb") + "99\r\n" +
                                   Da45("LATE", "1", "2", "3") + "\r\n");
    Surface read;
    EXPECT_EQ(ReadDA45(path.c_str(), read.data.points), 5);  // nothing after "99"
    // Each reader passes over the records of the others and counts only its own, so one file
    // serves all three.
    EXPECT_EQ(ReadDA58(path.c_str(), read.data), 2);
    EXPECT_EQ(ReadDA49(path.c_str(), read.data), 3);
}

}  // namespace

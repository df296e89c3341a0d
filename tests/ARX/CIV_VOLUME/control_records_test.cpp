/*
 * Checks the fixed-column record types 51, 53, 54, 67 and 68 in both directions through files in a
 * scratch folder. The write tests fill a VolumeContext, write it and compare the bytes with a
 * golden fixture; the read tests start from a fixture or hand-built lines and inspect the context
 * the reader filled. Writers answer 1 for success however many records they wrote, while readers
 * answer the number of records read. Numbers without a decimal point are thousandths throughout,
 * so 1000 in a field is 1.0 in the context. The last two tests cover output that is refused or
 * cannot be made.
 */
#include <gtest/gtest.h>

#include "control_records.h"
#include "section_records.h"
#include "volume_test_support.h"

namespace {

using volume_test::AddPosition;
using volume_test::AddStation;
using volume_test::CrLf;
using volume_test::FixtureBytes;
using volume_test::ReadBytes;
using volume_test::Scratch;
using volume_test::WriteBytes;

// The golden files of types 51 and 67 hold these same values, and the read tests repeat them as
// literals. Changing one here means changing the fixtures and those expectations too. The mix of
// signs, a zero and fractions covers the different ways a field is filled.
void FillControls(VolumeContext& c)
{
    c.kwx = 1.5;
    c.kwy = -2.25;
    c.kwz = 0.0;
    c.kwf = 100.0;
    c.koay = 0.3;
    c.koaz = -0.4;
    c.koel = 0.5;
    c.kwrw = 2;
    c.thickness = 0.2;
}

TEST(VolumeFields, NumberAndNameRules)
{
    using F = NumberField;
    // A word without a point counts thousandths, so 12345 reads as 12.345, while a point anywhere
    // makes it literal: "12345." is 12345.0. The four results keep a blank field apart from a
    // damaged one and from one cut off by the line end.
    struct Case {
        const wchar_t* line;  // the field is columns 10-18
        NumberField result;
        double value;
    } cases[] = {
        {L"53     A1    12345\r\n", F::Number, 12.345},
        {L"53     A1   12.345\r\n", F::Number, 12.345},
        {L"53     A1   12345.\r\n", F::Number, 12345.0},
        {L"53     A1     -250\r\n", F::Number, -0.25},
        {L"53     A1    12 45\r\n", F::NotANumber, 0.0},  // two words: a blank inside a number
        {L"53     A1         \r\n", F::Absent, 0.0},  // blank
        {L"53     A1    12\r\n", F::CutShort, 0.0},   // the line ends inside the field: its digits cut
        {L"53     A1\r\n", F::Absent, 0.0},           // the line ends before the field
        // A damaged digit or a word of another number form is no number.
        {L"53     A1    1.5.7\r\n", F::NotANumber, 0.0},
        {L"53     A1    12a45\r\n", F::NotANumber, 0.0},
        {L"53     A1    +2.5x\r\n", F::NotANumber, 0.0},
        {L"53     A1    1e308\r\n", F::NotANumber, 0.0},
        {L"53     A1      inf\r\n", F::NotANumber, 0.0},
        {L"53     A1      nan\r\n", F::NotANumber, 0.0},
        {L"53     A1        -\r\n", F::NotANumber, 0.0},
    };
    for (const Case& c : cases) {
        // Starts at zero for each case, and every case that yields no number expects zero, so a
        // rejected word must not leave a partly parsed value such as the 12 of 12a45.
        double value = 0.0;
        EXPECT_EQ(ReadNumberWord(c.line, 10, 18, value), c.result) << c.line;
        EXPECT_NEAR(value, c.value, 1e-12) << c.line;
    }
    // A marker value: a blank name field must return false and leave the caller's string as it
    // was, which is what lets a caller keep the previous name.
    CString name = L"BEFORE";
    EXPECT_FALSE(ReadNameField(L"53          12345\r\n", name));
    EXPECT_EQ(name, L"BEFORE");
    // The name field is columns 3-9, seven characters. The H stands in column 10, where the number
    // field begins, so it is not part of the name.
    EXPECT_TRUE(ReadNameField(L"53ABCDEFGH12345\r\n", name));
    EXPECT_EQ(name, L"ABCDEFG");
}

// The last argument picks the form of the record: 3 for procedure 21003 and 33 for 21033. The same
// context goes into both, so the two golden files differ only by what that argument changes.
TEST(WriteDA51, GoldenRecordsOf21003And21033)
{
    VolumeContext c;
    FillControls(c);
    Scratch s;
    EXPECT_EQ(WriteDA51(s.Path("a.051").c_str(), L"wb", &c, 3), 1);
    EXPECT_EQ(ReadBytes(s.Path("a.051")), FixtureBytes("da51_21003.golden"));
    EXPECT_EQ(WriteDA51(s.Path("b.051").c_str(), L"wb", &c, 33), 1);
    EXPECT_EQ(ReadBytes(s.Path("b.051")), FixtureBytes("da51_21033.golden"));
}

// The thickness is taken only if the flag is 1 and the record carries one. In the other two cases
// it becomes 0.0 and does not keep its old value.
TEST(ReadDA51, ThicknessOnlyFor21033)
{
    struct Case {
        const char* file;
        int flag;
        double thickness;
    } cases[] = {{"da51_21033.golden", 1, 0.2},
                 {"da51_21033.golden", 0, 0.0},
                 {"da51_21003.golden", 1, 0.0}};
    for (const Case& k : cases) {
        VolumeContext c;
        // A stale value found in no fixture, so a reader that merely skips the thickness would
        // leave 9.0 and fail.
        c.thickness = 9.0;
        EXPECT_EQ(ReadDA51(volume_test::FixturePath(k.file).c_str(), c, k.flag), 1);
        EXPECT_EQ(c.kwx, 1.5);
        EXPECT_EQ(c.kwy, -2.25);
        EXPECT_EQ(c.kwz, 0.0);
        EXPECT_EQ(c.kwf, 100.0);
        EXPECT_EQ(c.koay, 0.3);
        EXPECT_EQ(c.kwrw, 2);
        EXPECT_EQ(c.thickness, k.thickness) << k.file << " flag " << k.flag;
    }
}

TEST(ReadDA51, LastRecordWinsWithItsBlankFields)
{
    Scratch s;
    const std::wstring path = s.Path("two.051");
    // The second record holds only 7000 in columns 10-18. The X in column 51 keeps the line long,
    // so the fields between are blank and not cut off.
    WriteBytes(path, FixtureBytes("da51_21003.golden") +
                         CrLf({"51" + std::string(7, ' ') + "     7000" + std::string(32, ' ') + "X"}));
    VolumeContext c;
    // Both records count, but the second replaces the first completely: its blank fields turn kwy,
    // kwf and kwrw into zero and do not let the earlier -2.25, 100.0 and 2 show through.
    EXPECT_EQ(ReadDA51(path.c_str(), c, 0), 2);
    EXPECT_EQ(c.kwx, 7.0);
    EXPECT_EQ(c.kwy, 0.0);
    EXPECT_EQ(c.kwf, 0.0);
    EXPECT_EQ(c.kwrw, 0);
}

TEST(DA67, GoldenRecordAndRoundTrip)
{
    VolumeContext c;
    FillControls(c);
    Scratch s;
    const std::wstring path = s.Path("a.067");
    EXPECT_EQ(WriteDA67(path.c_str(), L"wb", &c), 1);
    EXPECT_EQ(ReadBytes(path), FixtureBytes("da67.golden"));
    // A fresh context, so the values checked below can only have come from the file.
    VolumeContext back;
    EXPECT_EQ(ReadDA67(path.c_str(), back), 1);
    EXPECT_EQ(back.kwx, 1.5);
    EXPECT_EQ(back.kwy, -2.25);
    EXPECT_EQ(back.koay, 0.3);
    EXPECT_EQ(back.koaz, -0.4);
    EXPECT_EQ(back.koel, 0.5);
    EXPECT_EQ(back.kwf, 100.0);
}

TEST(DA53, GoldenRecordsAndSignedStartValues)
{
    VolumeContext c;
    AddPosition(c, L"A1", L"Mutterb\u00f6den", -12.5);
    AddPosition(c, L"ABCDEFG");
    Scratch s;
    const std::wstring path = s.Path("a.053");
    EXPECT_EQ(WriteDA53(path.c_str(), L"wb", &c), 1);
    EXPECT_EQ(ReadBytes(path), FixtureBytes("da53.golden"));

    VolumeContext back;
    // The reader matches records to positions by name. ABCDEFG has no partner here yet is still
    // counted, giving 2, and OTHER has no record and so keeps its text.
    AddPosition(back, L"A1");
    AddPosition(back, L"OTHER", L"kept", 4.0);
    EXPECT_EQ(ReadDA53(path.c_str(), back), 2);
    EXPECT_EQ(back.positions[0]->startValue, -12.5);  // a carry-in stays negative
    // The text comes back with a blank at its end that the written text did not have; comparisons
    // with text read from a file must allow for it.
    EXPECT_EQ(back.positions[0]->text, L"Mutterb\u00f6den ");
    EXPECT_EQ(back.positions[1]->text, L"kept");
}

TEST(ReadDA53, BlankNameUpdatesThePositionOfTheRecordBefore)
{
    Scratch s;
    const std::wstring path = s.Path("b.053");
    // The second record has seven blanks for its name, so it applies to A1 again: 2000 replaces
    // the start value 1.0 with 2.0, and its text replaces the first one, the leading tab dropped.
    WriteBytes(path, CrLf({"53     A1     1000  first   text", "53" + std::string(7, ' ') + "     2000" + "\tsecond"}));
    VolumeContext c;
    AddPosition(c, L"A1");
    EXPECT_EQ(ReadDA53(path.c_str(), c), 2);
    EXPECT_EQ(c.positions[0]->startValue, 2.0);
    EXPECT_EQ(c.positions[0]->text, L"second ");
}

TEST(WriteDA68, EqualEntriesMakeOneRecord)
{
    VolumeContext c;
    tPosition* a = AddPosition(c, L"A", L"", -5.0);
    // Stations 0 and 20 share one set of entries, and 40, 60 and 80 another, so the five stations
    // form two runs of equal neighbours. Index 2 stays empty on purpose: index 3 belongs to the
    // fourth group of the record, whatever is missing before it.
    for (double station : {0.0, 20.0, 40.0, 60.0, 80.0}) {
        tProf* t = AddStation(*a, station);
        if (station < 30.0) {
            t->entries[0] = {L"G1", L"G2", 0.1};
            t->entries[1] = {L"F1", L"", 0.0};
            t->entries[3] = {L"R1", L"", 2.5};
        } else {
            t->entries[0] = {L"G1", L"", 0.0};
            t->entries[1] = {L"F1", L"", -0.1};
        }
    }
    AddPosition(c, L"EMPTY");  // no station records: left out
    Scratch s;
    const std::wstring path = s.Path("a.068");
    EXPECT_EQ(WriteDA68(path.c_str(), L"wb", &c), 1);
    EXPECT_EQ(ReadBytes(path), FixtureBytes("da68.golden"));
}

TEST(ReadDA68, RunsOfNamesOverTheStationList)
{
    Scratch s;
    const std::wstring path = s.Path("runs.068");
    // From 0 to 50 over the stations 0, 40, 20; then B; then A again, from 70
    // to 60 (one station), its start value blank.
    auto right = [](const std::string& t, size_t w) { return std::string(w - t.size(), ' ') + t; };
    // Both padding helpers need text no longer than the width; the subtraction is unsigned, so a
    // longer text would ask for a huge string.
    auto left = [](const std::string& t, size_t w) { return t + std::string(w - t.size(), ' '); };
    // One group takes ten columns: two codes of two characters and a value of six.
    auto group = [&](const char* code1, const char* code2, const char* value) {
        return left(code1, 2) + left(code2, 2) + right(value, 6);
    };
    WriteBytes(path, CrLf({
                         "68" + right("A", 7) + right("0", 9) + "   " + right("50000", 9) +
                             right("1000", 10) + group("G1", "", "1000") + group("", "", "") +
                             group("L1", "", "500") + group("R1", "", ""),
                         "68" + right("A", 7) + right("60000", 9) + "   " + right("", 9) +
                             right("-2000", 10),
                         "68" + right("B", 7) + right("10000", 9) + " 21" + right("10000", 9) +
                             right("3000", 10) + "F1G2",
                         "68" + right("A", 7) + right("70000", 9) + "   " + right("60000", 9),
                     }));
    VolumeContext c;
    // Deliberately unsorted. The stations of a run follow the order of this list, so the run from
    // 0 to 50 gives 0, 40, 20 and then its end 50; 0 appears once although it is both the
    // from-station and in the list.
    c.stationList = {0.0, 40.0, 20.0};
    // Four records make three positions: neighbouring records of one name share a position, but A
    // returning after B starts a new one.
    EXPECT_EQ(ReadDA68(path.c_str(), c), 4);
    ASSERT_EQ(c.positions.GetSize(), 3);

    const tPosition& a = *c.positions[0];
    EXPECT_EQ(a.name, L"A");
    EXPECT_EQ(a.startValue, -2.0);  // the last usable value of the run, with its sign
    const double stations[] = {0, 40, 20, 50, 60};
    ASSERT_EQ(a.stations.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.stations[i]->station, stations[i]);
    const tProf& first = *a.stations[0];
    EXPECT_EQ(first.entries[0].name1, L"G1");
    EXPECT_EQ(first.entries[0].value, 1.0);
    EXPECT_EQ(first.entries[1].name1, L"");
    EXPECT_EQ(first.entries[2].name1, L"L1");
    EXPECT_EQ(first.entries[2].name2, L"");  // groups 3 and 4 take no second code
    EXPECT_EQ(first.entries[2].value, 0.5);
    EXPECT_EQ(first.entries[3].name1, L"R1");
    EXPECT_EQ(first.polygons, std::vector<double>{0.0});  // computed: no lines
    // The to-station of the record before stays in force.
    EXPECT_EQ(a.stations[4]->station, 60.0);

    const tPosition& b = *c.positions[1];
    EXPECT_EQ(b.startValue, 3.0);
    ASSERT_EQ(b.stations.GetSize(), 1);  // to-station not beyond the from-station
    EXPECT_EQ(b.stations[0]->modeA, 2);
    EXPECT_EQ(b.stations[0]->modeB, 1);
    EXPECT_EQ(b.stations[0]->entries[0].name2, L"G2");

    // The second A inherits nothing from the first: its blank start value gives 0.0, not -2.0.
    const tPosition& again = *c.positions[2];
    EXPECT_EQ(again.name, L"A");
    EXPECT_EQ(again.startValue, 0.0);
    ASSERT_EQ(again.stations.GetSize(), 1);
    EXPECT_EQ(again.stations[0]->station, 70.0);
}

// A file without type 68 records and a missing file both give 0, so the return value alone cannot
// tell them apart.
TEST(ReadDA68, NoRecordsAddNoPosition)
{
    Scratch s;
    const std::wstring path = s.Path("none.068");
    WriteBytes(path, CrLf({"51 something else"}));
    VolumeContext c;
    EXPECT_EQ(ReadDA68(path.c_str(), c), 0);
    EXPECT_EQ(c.positions.GetSize(), 0);
    EXPECT_EQ(ReadDA68(s.Path("missing.068").c_str(), c), 0);
}

TEST(VolumeWriters, RefuseFieldsThatDoNotFitAndWriteNothing)
{
    // Each case breaks one field of an otherwise valid context. The lambdas capture nothing, so
    // they convert to plain function pointers and bring writers with different parameters to one
    // signature. The wide numbers overflow by one digit as thousandths: 1000.0 becomes 1000000,
    // seven digits for a six-column value.
    struct Case {
        const char* what;
        void (*change)(VolumeContext&);
        int (*write)(const wchar_t*, const VolumeContext*, CString*);
        const wchar_t* error;
    } cases[] = {
        {"8-character name", [](VolumeContext& c) { c.positions[0]->name = L"ABCDEFGH"; },
         [](const wchar_t* p, const VolumeContext* c, CString* e) {
             return WriteDA53(p, L"wb", c, e);
         },
         L"DA53 record 1, name"},
        {"two-digit KWRW", [](VolumeContext& c) { c.kwrw = 12; },
         [](const wchar_t* p, const VolumeContext* c, CString* e) {
             return WriteDA51(p, L"wb", c, 3, e);
         },
         L"DA51 record 1, KWRW"},
        {"KWX too wide", [](VolumeContext& c) { c.kwx = 1000000.0; },
         [](const wchar_t* p, const VolumeContext* c, CString* e) {
             return WriteDA51(p, L"ab", c, 3, e);
         },
         L"DA51 record 1, KWX"},
        {"limit value too wide", [](VolumeContext& c) { c.positions[1]->stations[0]->entries[3].value = 1000.0; },
         [](const wchar_t* p, const VolumeContext* c, CString* e) {
             return WriteDA68(p, L"wb", c, e);
         },
         L"DA68 record 2, group 4 value"},
        {"code of three characters", [](VolumeContext& c) { c.positions[1]->stations[0]->entries[0].name1 = L"ABC"; },
         [](const wchar_t* p, const VolumeContext* c, CString* e) {
             return WriteDA68(p, L"wb", c, e);
         },
         L"DA68 record 2, group 1 code 1"},
        {"offset too wide", [](VolumeContext& c) { c.positions[1]->stations[0]->polygons = {0, 0, 10000, 0}; },
         [](const wchar_t* p, const VolumeContext* c, CString* e) {
             return WriteDA54(p, L"wb", c, e);
         },
         L"DA54 record 2, offset"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        VolumeContext c;
        // Two positions, so that a fault in the second must be reported as record 2.
        AddStation(*AddPosition(c, L"A"), 0.0, {0});
        AddStation(*AddPosition(c, L"B"), 0.0, {0});
        k.change(c);
        Scratch s;
        const std::wstring path = s.Path("out.reb");
        // The old content must survive even with mode "wb", which empties a file on opening, so a
        // writer has to check all records before it opens the file.
        WriteBytes(path, "before\r\n");
        CString error;
        EXPECT_EQ(k.write(path.c_str(), &c, &error), kVolumeRefused);
        // Only the beginning is compared, the record and field; the rest of the message may change
        // freely.
        EXPECT_EQ(error.Left(static_cast<int>(wcslen(k.error))), k.error) << error.GetString();
        EXPECT_EQ(ReadBytes(path), "before\r\n");
    }
}

TEST(VolumeWriters, NoContextOrNoFile)
{
    Scratch s;
    const std::wstring path = s.Path("empty.051");
    // Without a context the result is 0, whereas a context without positions further down is a
    // success with empty output.
    EXPECT_EQ(WriteDA51(path.c_str(), L"wb", nullptr, 3), 0);
    EXPECT_EQ(ReadBytes(path), "");
    VolumeContext c;
    EXPECT_EQ(WriteDA53(s.Path("missing/a.053").c_str(), L"wb", &c), 0);
    EXPECT_EQ(WriteDA53(path.c_str(), L"wb", &c), 1);  // no positions: nothing written
    EXPECT_EQ(ReadBytes(path), "");
}

}  // namespace

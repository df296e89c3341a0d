/*
 * Writes volume runs to one combined REB file, splits them back into a fresh context and compares
 * the values, then feeds the splitter files typed by hand. A run travels from a VolumeContext and
 * a list of axis elements through WriteCombinedRebFile to disk, and from there through
 * SplitRebFile into a second context and an axis list. The splitter's result counts the blocks
 * closed by a "99" line, and 0 means that nothing was read. The remaining tests cover awkward
 * input and what is left on disk after a split or a refused write.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <filesystem>
#include <set>

#include "combined_file.h"
#include "control_records.h"
#include "section_polygons.h"
#include "volume_masses.h"
#include "volume_test_support.h"

namespace {

using volume_test::AddLine;
using volume_test::AddPosition;
using volume_test::AddStation;
using volume_test::CrLf;
using volume_test::FixturePath;
using volume_test::OwnedAxis;
using volume_test::ReadBytes;
using volume_test::Scratch;
using volume_test::WriteBytes;

// Stands in the polygon lists where no coordinate follows. A pair of them ends a polygon.
constexpr double S = kNoValue;

// The alignment handed to the writer: a straight of 60 followed by an arc of 50. The pointer array
// does not delete what it points to, so the destructor does.
struct OwnedElements {
    CTypedPtrArray<CPtrArray, taxel*> list;
    OwnedElements()
    {
        auto* line = new taxel;
        line->type = 0;
        line->length = 60;
        line->endX = 60;
        auto* arc = new taxel;
        arc->type = 1;
        // A negative radius bends to the right. Over its length of 50 the direction turns by 50 /
        // 500 = 0.1 rad.
        arc->radius = -500;
        arc->length = 50;
        arc->startX = 60;
        list.Add(line);
        list.Add(arc);
    }
    ~OwnedElements()
    {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            delete list[i];
    }
};

// Two positions for the section procedures. CUT has a closed rectangle 4 wide and 1 high at
// station 50 and a lone 0 at station 80, which checks a section without a polygon. FILL has no
// text and a single triangle. The umlaut in the text of CUT has to survive the way through the
// file's bytes.
void FillSectionRun(VolumeContext& c)
{
    c.kwx = 2.5;
    c.kwz = 0.1;
    c.koay = 1.25;
    c.kwrw = 1;
    tPosition* cut = AddPosition(c, L"CUT", L"Abtrag B\u00f6den", -1.5);
    AddStation(*cut, 50.0, {-2, 1, 2, 1, 2, 0, -2, 0, -2, 1, S, S});
    AddStation(*cut, 80.0, {0});
    tPosition* fill = AddPosition(c, L"FILL", L"", 3.0);
    AddStation(*fill, 50.0, {0, 0, 1, 0, 1, -1, 0, 0, S, S});
}

// Names only, without descending into subfolders. A set makes two listings comparable whatever
// order the directory is read in.
std::set<std::filesystem::path> Listing(const std::filesystem::path& folder)
{
    std::set<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

TEST(CombinedFile, ProceduresSplitBackIntoTheSameContext)
{
    // Code 3 is read back as 21.003 and code 33 as 21.033. Only the second is given layer
    // thicknesses here, so for code 3 they have to come back as 0.
    for (int code : {3, 33}) {
        SCOPED_TRACE(code);
        VolumeContext c;
        FillSectionRun(c);
        // Layers of their own thickness each (the last DA51 read is the run's).
        const double thickness[2] = {code == 33 ? 0.2 : 0.0, code == 33 ? 0.5 : 0.0};
        c.positions[0]->thickness = thickness[0];
        c.positions[1]->thickness = thickness[1];
        c.thickness = thickness[1];
        OwnedElements elements;
        Scratch s;
        const std::wstring path = s.Path("run.13d");
        ASSERT_EQ(WriteCombinedRebFile(path.c_str(), c, code, &elements.list, 0.0), 1);
        const std::string bytes = ReadBytes(path);
        // The file opens with a "00" line and closes with "99". The splitter depends on the
        // closing one, as a block without it is not read.
        EXPECT_EQ(bytes.substr(0, 4), "00\r\n");
        EXPECT_EQ(bytes.substr(bytes.size() - 4), "99\r\n");

        VolumeContext back;
        OwnedAxis axis;
        EXPECT_EQ(SplitRebFile(path.c_str(), back, axis.axis, code == 33 ? kSplit21033 : kSplit21003), 1);
        EXPECT_EQ(back.kwx, 2.5);
        EXPECT_EQ(back.kwz, 0.1);
        EXPECT_EQ(back.koay, 1.25);
        EXPECT_EQ(back.kwrw, 1);
        EXPECT_EQ(back.thickness, c.thickness);
        ASSERT_EQ(back.positions.GetSize(), 2);
        const tPosition& cut = *back.positions[0];
        EXPECT_EQ(cut.name, L"CUT");
        // The text comes back with one blank more than was written, so a caller comparing texts
        // has to allow for it.
        EXPECT_EQ(cut.text, L"Abtrag B\u00f6den ");
        EXPECT_EQ(cut.startValue, -1.5);
        EXPECT_EQ(cut.thickness, thickness[0]);
        EXPECT_EQ(back.positions[1]->thickness, thickness[1]);
        ASSERT_EQ(cut.stations.GetSize(), 2);
        // Lists read from a file end in six S values, however many they were written with: two for
        // this rectangle, none for the lone 0 of the next station.
        EXPECT_EQ(cut.stations[0]->polygons,
                  (std::vector<double>{-2, 1, 2, 1, 2, 0, -2, 0, -2, 1, S, S, S, S, S, S}));
        EXPECT_EQ(cut.stations[1]->polygons, (std::vector<double>{0, S, S, S, S, S, S}));
        EXPECT_EQ(back.positions[1]->startValue, 3.0);
        ASSERT_EQ(axis.axis.GetSize(), 1);
        // Two elements were written and three come back.
        ASSERT_EQ(axis.axis[0]->elements.GetSize(), 3);
        EXPECT_EQ(axis.axis[0]->elements[1]->radius, -500.0);
        EXPECT_EQ(axis.axis[0]->elements[2]->radius, 500.0);  // the closing record
    }
}

TEST(CombinedFile, Procedure21013SplitsBackIntoLinesAndPositions)
{
    VolumeContext c;
    c.kwx = 1.0;
    c.koel = 0.5;
    // Lines are gathered by name: these four calls give two lines with two stations each, which is
    // the count expected after the split. GR rises above the level FO between offsets -5 and 5 at
    // station 0, and between about -6.67 and 6.67 at station 20.
    AddLine(c, L"GR", 0.0, {-10, -1, 0, 1, 10, -1});
    AddLine(c, L"GR", 20.0, {-10, -1, 0, 2, 10, -1});
    AddLine(c, L"FO", 0.0, {-10, 0, 10, 0});
    AddLine(c, L"FO", 20.0, {-10, 0, 10, 0});
    tPosition* p = AddPosition(c, L"CUT", L"", -4.0);
    for (double station : {0.0, 20.0}) {
        tProf* t = AddStation(*p, station);
        // The two entries name the lines that bound the position at this station.
        t->entries[0] = {L"GR", L"", 0.0};
        t->entries[1] = {L"FO", L"", 0.0};
    }
    // Has to follow the entries, which say what lines to use, and come before the comparison
    // below, which takes these polygons as the expected ones.
    ComputePositionPolygons(*p, c);
    OwnedElements elements;
    Scratch s;
    const std::wstring path = s.Path("run.6d");
    ASSERT_EQ(WriteCombinedRebFile(path.c_str(), c, 13, &elements.list, 100.0), 1);

    VolumeContext back;
    OwnedAxis axis;
    EXPECT_EQ(SplitRebFile(path.c_str(), back, axis.axis, kSplit21013), 1);
    EXPECT_EQ(back.kwx, 1.0);
    EXPECT_EQ(back.koel, 0.5);
    EXPECT_EQ(back.lines.GetSize(), 2);
    ASSERT_EQ(back.positions.GetSize(), 1);
    const tPosition& q = *back.positions[0];
    EXPECT_EQ(q.startValue, -4.0);
    ASSERT_EQ(q.stations.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(q.stations[i]->station, p->stations[i]->station);
        EXPECT_EQ(q.stations[i]->polygons, p->stations[i]->polygons) << i;
    }
    // The last argument of the writer, 100.0, comes back as the station at which the axis starts.
    EXPECT_EQ(axis.axis[0]->startStation, 100.0);
}

TEST(SplitRebFile, BlocksBlankLinesAndTheTextAfterTheLast99)
{
    Scratch s;
    const std::wstring path = s.Path("two.13d");
    const std::string da50a = "50  A1        0000      100000      0000      0000      0000      0000 100000000";
    const std::string da50b = "50  B2        0000      200000      0000      0000      0000      0000 100000000";
    // Two blocks, each with its own alignment, control record and one section. Control values are
    // in thousandths, so 2000 is read as 2.0. The record behind the second "99" would give 3.0 if
    // it were read.
    WriteBytes(path, CrLf({"00", da50a, "51            1000", "", "54      A    10000 1       0      0",
                           "99", "00", "   ", da50b, "51            2000",
                           "54      A    20000 1       0      0", "99", "51            3000"}));
    VolumeContext c;
    OwnedAxis axis;
    EXPECT_EQ(SplitRebFile(path.c_str(), c, axis.axis, kSplit21003), 2);
    EXPECT_EQ(c.kwx, 2.0);  // the last block's control record; nothing after "99"
    ASSERT_EQ(axis.axis.GetSize(), 1);
    EXPECT_EQ(axis.axis[0]->name, L"A1");  // the alignment of the first block
    // Both section records name position A, so the second block adds a station to it instead of a
    // second position.
    ASSERT_EQ(c.positions.GetSize(), 1);
    EXPECT_EQ(c.positions[0]->stations.GetSize(), 2);  // later blocks extend the positions
}

TEST(SplitRebFile, NothingWithoutA99OrAFile)
{
    Scratch s;
    const std::wstring path = s.Path("open.13d");
    WriteBytes(path, CrLf({"00", "51            1000"}));
    VolumeContext c;
    OwnedAxis axis;
    EXPECT_EQ(SplitRebFile(path.c_str(), c, axis.axis, kSplit21003), 0);
    // The control record stood in a block that was never closed, so its 1.0 must not have reached
    // the context.
    EXPECT_EQ(c.kwx, 0.0);
    // A file that does not exist gives the same 0 as one without a closed block.
    EXPECT_EQ(SplitRebFile(s.Path("missing.13d").c_str(), c, axis.axis, kSplit21003), 0);
}

TEST(SplitRebFile, LastLineWithoutLineEndAZeroByteAndAnEmptyFile)
{
    Scratch s;
    const std::wstring path = s.Path("bare.13d");
    // The closing "99" needs no line end.
    WriteBytes(path, "00\r\n51            1000\r\n51            4000\r\n99");
    VolumeContext c;
    OwnedAxis axis;
    EXPECT_EQ(SplitRebFile(path.c_str(), c, axis.axis, kSplit21003), 1);
    // Of two control records in one block the later one counts.
    EXPECT_EQ(c.kwx, 4.0);

    // A zero byte in a record is refused at its line, not read past.
    const std::wstring zero = s.Path("zero.13d");
    // The zero byte is appended as a character, because a string literal with a zero inside would
    // be cut off there on its way into std::string.
    WriteBytes(zero, std::string("00\r\n51            1000\r\n51            4000") + '\0' + "junk\r\n99");
    VolumeContext z;
    SplitRebFile(zero.c_str(), z, axis.axis, kSplit21003);
    // Lines are counted from 1: "00" is the first, and the second control record, which carries
    // the zero byte, is the third. The reason for the refusal is left in the context.
    EXPECT_NE(std::wstring(z.refusal.GetString()).find(L"zero.13d:3: a zero byte"), std::wstring::npos)
        << z.refusal.GetString();

    const std::wstring empty = s.Path("empty.13d");
    WriteBytes(empty, "");
    VolumeContext d;
    EXPECT_EQ(SplitRebFile(empty.c_str(), d, axis.axis, kSplit21003), 0);
}

TEST(SplitRebFile, LeavesNoTemporaryFileAndAnExistingRebTmpAlone)
{
    Scratch temp;
    const std::filesystem::path tmp = temp.Folder() / "reb.tmp";
    WriteBytes(tmp.wstring(), "someone else's file\r\n");
    // Copied before the variables are changed, as setenv may invalidate what getenv returned. With
    // both variables pointing at the scratch folder, a temporary file made there would show in its
    // listing.
    const std::string oldTemp = std::getenv("TEMP") ? std::getenv("TEMP") : "";
    const std::string oldTmp = std::getenv("TMP") ? std::getenv("TMP") : "";
    ::setenv("TEMP", temp.Folder().c_str(), 1);
    ::setenv("TMP", temp.Folder().c_str(), 1);

    // Taken after reb.tmp was written, so that file belongs to the expected state.
    const std::set<std::filesystem::path> before = Listing(temp.Folder());
    VolumeContext c;
    OwnedAxis axis;
    EXPECT_EQ(SplitRebFile(FixturePath("handwritten.13d").c_str(), c, axis.axis, kSplit21003), 1);
    EXPECT_EQ(Listing(temp.Folder()), before);
    // The listing compares names alone and would miss a file overwritten in place, hence the look
    // at its bytes.
    EXPECT_EQ(ReadBytes(tmp.wstring()), "someone else's file\r\n");

    ::setenv("TEMP", oldTemp.c_str(), 1);
    ::setenv("TMP", oldTmp.c_str(), 1);
}

TEST(SplitRebFile, HandTyped13dFileValueByValue)
{
    VolumeContext c;
    OwnedAxis axis;
    EXPECT_EQ(SplitRebFile(FixturePath("handwritten.13d").c_str(), c, axis.axis, kSplit21003), 1);
    EXPECT_EQ(c.kwx, 2.5);
    EXPECT_EQ(c.kwy, 0.0);
    EXPECT_EQ(c.kwz, 0.1);
    EXPECT_EQ(c.kwf, 0.0);
    EXPECT_EQ(c.koay, 1.25);
    EXPECT_EQ(c.kwrw, 1);
    EXPECT_EQ(c.thickness, 0.0);

    ASSERT_EQ(axis.axis.GetSize(), 1);
    const thalign& a = *axis.axis[0];
    ASSERT_EQ(a.elements.GetSize(), 3);
    EXPECT_EQ(a.elements[0]->type, kAxisStraight);
    EXPECT_EQ(a.elements[0]->endStation, 60.0);
    EXPECT_EQ(a.elements[0]->startX, 1000.0);
    EXPECT_EQ(a.elements[0]->startY, 2000.0);
    EXPECT_EQ(a.elements[1]->type, kAxisArc);
    EXPECT_EQ(a.elements[1]->radius, -500.0);
    EXPECT_EQ(a.elements[1]->startStation, 60.0);
    EXPECT_EQ(a.elements[1]->length, 50.0);
    // The arc starts at 1000 + 60 = 1060 and runs 500 * sin(0.1) = 49.917 further east.
    EXPECT_EQ(a.elements[1]->endX, 1109.917);
    EXPECT_NEAR(a.elements[1]->endDirection, 2 * std::numbers::pi - 0.1, 1e-7);  // 0.1 rad right of east

    ASSERT_EQ(c.positions.GetSize(), 1);
    const tPosition& cut = *c.positions[0];
    EXPECT_EQ(cut.name, L"CUT");
    EXPECT_EQ(cut.text, L"Abtrag Boden ");
    EXPECT_EQ(cut.startValue, -1.5);
    ASSERT_EQ(cut.stations.GetSize(), 2);
    EXPECT_EQ(cut.stations[0]->station, 50.0);
    EXPECT_EQ(cut.stations[1]->station, 80.0);
    const std::vector<double> rectangle = {-2, 1, 2, 1, 2, 0, -2, 0, -2, 1, S, S, S, S, S, S};
    EXPECT_EQ(cut.stations[0]->polygons, rectangle);
    EXPECT_EQ(cut.stations[1]->polygons, rectangle);
    EXPECT_EQ(c.stationList, (std::vector<double>{50.0, 80.0}));

    // Needs the axis as well as the sections, because the radius at a station comes from the
    // element it lies on. Station 80 falls on the arc between 60 and 110, whose -500 is reported
    // as 500.
    ComputeMasses(c, axis.axis);
    const tProf& t = *cut.stations[1];
    EXPECT_EQ(t.radius, 500.0);
    EXPECT_NEAR(t.area, 4.0, 1e-12);
    // The rectangle reaches equally far to both sides of the axis, so the bend does not change its
    // volume.
    EXPECT_NEAR(t.kFactor, 1.0, 1e-12);
    // Both sections measure 4 and lie 30 apart, which gives 4 * 30 = 120. The position's start
    // value of -1.5 is added, so the total is 118.5.
    EXPECT_NEAR(t.total, -1.5 + 120.0, 1e-9);
}

TEST(WriteCombinedRebFile, RefusedRecordLeavesNoPartialFile)
{
    VolumeContext c;
    FillSectionRun(c);
    // Eight characters for a field of seven. The first position is still valid, so the refusal
    // comes at the second record, and the message counts records from 1.
    c.positions[1]->name = L"TOO-LONG";
    OwnedElements elements;
    Scratch s;
    const std::wstring path = s.Path("run.13d");
    WriteBytes(path, "earlier run\r\n");
    CString error;
    EXPECT_EQ(WriteCombinedRebFile(path.c_str(), c, 3, &elements.list, 0.0, &error),
              kVolumeRefused);
    EXPECT_EQ(error, L"DA53 record 2, name: \"TOO-LONG\" is wider than its 7 columns");
    // The earlier file has to survive a refused run byte for byte.
    EXPECT_EQ(ReadBytes(path), "earlier run\r\n");
}

}  // namespace

/*
 * Checks handles as text, as keys of a database and as read from a DXF file. The text tests need
 * no database and convert between numbers and hexadecimal digits. The database tests go from
 * object to handle and back to the same id. The last test writes DXF files with several handle
 * patterns, loads each into a database of its own and looks up every line by its handle.
 */
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "db_fixture.h"
#include "test_output.h"

namespace {

// The text is the exact form expected on output: upper case, no prefix and no leading zeros.
struct HexCase {
  Adesk::UInt64 value;
  const ACHAR* text;
};

class HandleText : public ::testing::TestWithParam<HexCase> {};

TEST_P(HandleText, RoundTrip) {
  const HexCase c = GetParam();
  // Room for the 16 digits of a full 64-bit value and the terminator.
  ACHAR buf[17];
  ASSERT_TRUE(AcDbHandle(c.value).getIntoAsciiBuffer(buf, 17));
  EXPECT_STREQ(buf, c.text);
  EXPECT_EQ(AcDbHandle(c.text).value(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, HandleText,
                         ::testing::Values(HexCase{0, L"0"}, HexCase{1, L"1"}, HexCase{0x2A, L"2A"},
                                           HexCase{0xABCDEF, L"ABCDEF"},
                                           HexCase{0xFFFFFFFFFFFFFFFFull, L"FFFFFFFFFFFFFFFF"}));

TEST(HandleParse, LowerCaseAcceptedAndBadTextGivesNull) {
  EXPECT_EQ(AcDbHandle(L"2a").value(), 0x2Au);
  // The last text has 17 digits and stands for 2 to the power 64, one more than the largest
  // handle.
  for (const ACHAR* bad : {L"", L"XYZ", L"1 2", L"-1", L"10000000000000000"})
    EXPECT_TRUE(AcDbHandle(bad).isNull()) << bad;
  ACHAR small[2];
  // 0x100 needs three digits and a terminator, so two characters are too few and the call must
  // report it.
  EXPECT_FALSE(AcDbHandle(0x100).getIntoAsciiBuffer(small, 2));
}

TEST_F(DbTest, HandlesAreUniqueAndLeadBackToTheirObjects) {
  std::set<Adesk::UInt64> seen;
  for (int i = 0; i < 20; ++i) {
    AcDbObjectId id = addToNod((L"K" + std::to_wstring(i)).c_str(), new AcDbXrecord());
    // insert reports false in second when the value was already there, which would mean a handle
    // given out twice.
    EXPECT_TRUE(seen.insert(id.handle().value()).second);
    AcDbObjectId back;
    ASSERT_EQ(db->getAcDbObjectId(back, false, id.handle()), Acad::eOk);
    EXPECT_EQ(back, id);
    EXPECT_EQ(id.database(), db.get());
  }
  AcDbObjectId none;
  // The false argument asks for a lookup only, so an unused handle gives an error and leaves the
  // id null.
  EXPECT_EQ(db->getAcDbObjectId(none, false, AcDbHandle(L"FFFFFF")), Acad::eUnknownHandle);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(db->getAcDbObjectId(none, false, AcDbHandle()), Acad::eNullHandle);
}

TEST_F(DbTest, AdsNamesConvertToIds) {
  AcDbObjectId id = addToNod(L"K", new AcDbXrecord());
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  AcDbObjectId back;
  ASSERT_EQ(acdbGetObjectId(back, name), Acad::eOk);
  EXPECT_EQ(back, id);
}

// A file's handles find their objects in whatever order and spacing the writer
// gave them: one after another, steps of powers of two (which fall on the same
// slots of a table keyed by low bits), descending, shuffled, near the top of
// the handles a file may use. Thousands of them, so that the table grows past
// what the file's size promised.
TEST_F(DbTest, HandlesOfAFileInAnyOrderFindTheirObjects) {
  constexpr int kLines = 3000;
  const auto pattern = [](const std::string& name) {
    std::vector<Adesk::UInt64> handles;
    for (Adesk::UInt64 i = 0; i < kLines; ++i) {
      if (name == "following") handles.push_back(0x20000 + i);
      // Shifting by 20 leaves the low 20 bits at 0x1000 for all the lines; the small variant does
      // the same with the low 12 bits.
      if (name == "power of two") handles.push_back(0x1000 + (i << 20));
      if (name == "power of two, small") handles.push_back(0x1000 + (i << 12));
      if (name == "descending") handles.push_back(0x900000 - 3 * i);
      if (name == "high") handles.push_back(0xFFFFFFF00000ULL + 7 * i);
      if (name == "shuffled") handles.push_back(0x40000 + i * 5);
    }
    // The fixed seed keeps the shuffled order repeatable between runs.
    if (name == "shuffled") std::shuffle(handles.begin(), handles.end(), std::mt19937(7));
    return handles;
  };
  for (const char* name : {"following", "power of two", "power of two, small", "descending", "high", "shuffled"}) {
    SCOPED_TRACE(name);
    const std::vector<Adesk::UInt64> handles = pattern(name);
    // The step between the first two handles names the file. For the descending pattern the
    // unsigned difference wraps to a huge number, which is still a valid name.
    const std::string path = vantor::test::outputPath(std::string("handles_") + std::to_string(handles[1] - handles[0]) + ".dxf");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "0\nSECTION\n2\nENTITIES\n");
    // Line i gets its handle in hexadecimal under group 5 and starts at x = i, so the position
    // later tells which line was found.
    for (size_t i = 0; i < handles.size(); ++i)
      std::fprintf(f, "0\nLINE\n5\n%llX\n8\n0\n10\n%zu\n20\n0\n30\n0\n11\n%zu\n21\n1\n31\n0\n",
                   static_cast<unsigned long long>(handles[i]), i, i);
    std::fprintf(f, "0\nENDSEC\n0\nEOF\n");
    // Closing flushes the last buffered output, so it must succeed before the file is read.
    ASSERT_EQ(std::fclose(f), 0);

    AcDbDatabase read(false);
    const std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(read.dxfIn(wide.c_str()), Acad::eOk) << read.lastDxfError();
    for (size_t i = 0; i < handles.size(); ++i) {
      AcDbObjectId id;
      ASSERT_EQ(read.getAcDbObjectId(id, false, AcDbHandle(handles[i])), Acad::eOk) << std::hex << handles[i];
      AcDbLine* line = nullptr;
      ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
      // Finding some line is not enough: x must match the index, or two handles have been mixed
      // up.
      EXPECT_EQ(line->startPoint().x, double(i));
      line->close();
    }
    AcDbObjectId none;
    // Adding 2 to the power 32 keeps the low 32 bits of a known handle but gives one that the file
    // does not hold. A lookup that compared only those bits would wrongly find a line.
    EXPECT_EQ(read.getAcDbObjectId(none, false, AcDbHandle(handles.back() + 0x100000000ULL)), Acad::eUnknownHandle);
  }
}

}  // namespace

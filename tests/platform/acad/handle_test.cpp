#include <set>

#include "db_fixture.h"

namespace {

struct HexCase {
  Adesk::UInt64 value;
  const ACHAR* text;
};

class HandleText : public ::testing::TestWithParam<HexCase> {};

TEST_P(HandleText, RoundTrip) {
  const HexCase c = GetParam();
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
  for (const ACHAR* bad : {L"", L"XYZ", L"1 2", L"-1", L"10000000000000000"})
    EXPECT_TRUE(AcDbHandle(bad).isNull()) << bad;
  ACHAR small[2];
  EXPECT_FALSE(AcDbHandle(0x100).getIntoAsciiBuffer(small, 2));
}

TEST_F(DbTest, HandlesAreUniqueAndLeadBackToTheirObjects) {
  std::set<Adesk::UInt64> seen;
  for (int i = 0; i < 20; ++i) {
    AcDbObjectId id = addToNod((L"K" + std::to_wstring(i)).c_str(), new AcDbXrecord());
    EXPECT_TRUE(seen.insert(id.handle().value()).second);
    AcDbObjectId back;
    ASSERT_EQ(db->getAcDbObjectId(back, false, id.handle()), Acad::eOk);
    EXPECT_EQ(back, id);
    EXPECT_EQ(id.database(), db.get());
  }
  AcDbObjectId none;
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

}  // namespace

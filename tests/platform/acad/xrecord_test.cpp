/*
 * Checks that an xrecord gives back the chain put into it: after being stored in the drawing,
 * after a refused write, and from a clone. setFromRbChain copies its input and rbChain returns a
 * new chain, so the tests hold input and output in separate RbChain owners.
 */
#include <cstring>

#include "db_fixture.h"

namespace {

// Every group code the plug-ins store in xrecords, with the value type each implies.
TEST_F(DbTest, XrecordChainKeepsEveryGroupCode) {
  // Code 330 needs the id of a real object, which this entry supplies.
  AcDbObjectId target = addToNod(L"TARGET", new AcDbXrecord());
  ads_point pt = {1.5, -2.25, 1e-300};
  ads_name ename;
  acdbGetAdsName(ename, target);
  // The integers sit at the edges of their types: -32768 is the lowest 16-bit value and 2147483647
  // the highest 32-bit one, so a narrower field on the way would show.
  RbChain chain(acutBuildList(1, L"text \u00e4\u20ac", 10, pt, 40, 0.1, 70, -32768, 90, 2147483647,
                              280, 7, 300, L"more", 330, ename, 1000, L"x", 1071, -5, 0));
  ASSERT_NE(chain.rb, nullptr);

  auto* xr = new AcDbXrecord();
  ASSERT_EQ(xr->setFromRbChain(*chain.rb), Acad::eOk);
  AcDbObjectId id = addToNod(L"X", xr);

  AcDbXrecord* back = nullptr;
  ASSERT_EQ(acdbOpenObject(back, id, AcDb::kForRead), Acad::eOk);
  resbuf* got = nullptr;
  ASSERT_EQ(back->rbChain(&got), Acad::eOk);
  back->close();
  RbChain owned(got);

  const resbuf* a = chain.rb;
  const resbuf* b = got;
  // Stops at the end of the shorter chain. The two null checks after the loop prove that both
  // ended together.
  for (; a && b; a = a->rbnext, b = b->rbnext) {
    ASSERT_EQ(a->restype, b->restype);
    switch (acdbGroupCodeToType(a->restype)) {
      case AcDb::kDwgText: EXPECT_STREQ(a->resval.rstring, b->resval.rstring); break;
      case AcDb::kDwgReal: EXPECT_EQ(a->resval.rreal, b->resval.rreal); break;
      // Compares the bytes of all three coordinates, so even 1e-300 must come back exactly.
      case AcDb::kDwg3Real: EXPECT_EQ(0, std::memcmp(a->resval.rpoint, b->resval.rpoint, sizeof(ads_point))); break;
      case AcDb::kDwgInt16:
      case AcDb::kDwgInt8: EXPECT_EQ(a->resval.rint, b->resval.rint); break;
      case AcDb::kDwgInt32: EXPECT_EQ(a->resval.rlong, b->resval.rlong); break;
      // Meant for code 330, whose value is an object reference held in rlname.
      default: EXPECT_EQ(a->resval.rlname[0], b->resval.rlname[0]); break;
    }
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

TEST_F(DbTest, XrecordRefusesHandleCodesAndKeepsItsData) {
  RbChain good(acutBuildList(1, L"keep", 0));
  AcDbXrecord xr;
  ASSERT_EQ(xr.setFromRbChain(*good.rb), Acad::eOk);
  // The bad code follows a valid "a". The whole chain must be refused before anything is replaced,
  // or "keep" would be lost below.
  for (int bad : {5, 105}) {
    RbChain chain(acutBuildList(1, L"a", bad, L"1F", 0));
    EXPECT_EQ(xr.setFromRbChain(*chain.rb), Acad::eInvalidResBuf) << bad;
  }
  resbuf* got = nullptr;
  xr.rbChain(&got);
  RbChain owned(got);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got->resval.rstring, L"keep");
  EXPECT_EQ(got->rbnext, nullptr);
}

TEST_F(DbTest, CloneCopiesDataThroughTheBinaryFiler) {
  RbChain chain(acutBuildList(70, 3, 1, L"t", 0));
  AcDbXrecord xr;
  ASSERT_EQ(xr.setFromRbChain(*chain.rb), Acad::eOk);
  // clone() hands over a new object. cast() narrows the pointer to it, and the unique_ptr deletes
  // it, as it belongs to no database.
  std::unique_ptr<AcDbXrecord> copy(AcDbXrecord::cast(xr.clone()));
  ASSERT_NE(copy, nullptr);
  resbuf* got = nullptr;
  copy->rbChain(&got);
  RbChain owned(got);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->restype, 70);
  EXPECT_EQ(got->resval.rint, 3);
  ASSERT_NE(got->rbnext, nullptr);
  EXPECT_STREQ(got->rbnext->resval.rstring, L"t");
}

}  // namespace

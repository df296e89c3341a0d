/*
 * Reads and writes system variables through resbufs against whichever drawing is the working one,
 * in a single sequence where later steps reuse earlier values. A drawing has to be set first, and
 * names match without regard to case.
 */
#include "acad/acedsysvar.h"
#include "acad/arx.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SystemVariables, PerDrawingValuesWithDefaults) {
  resbuf rb;
  EXPECT_EQ(acedGetVar(L"USERI1", &rb), RTERROR);  // no drawing
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  ASSERT_EQ(acedGetVar(L"USERI1", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTSHORT);
  EXPECT_EQ(rb.resval.rint, 0);
  rb.resval.rint = 42;
  ASSERT_EQ(acedSetVar(L"useri1", &rb), RTNORM);
  resbuf back;
  ASSERT_EQ(acedGetVar(L"USERI1", &back), RTNORM);
  EXPECT_EQ(back.resval.rint, 42);

  ASSERT_EQ(acedGetVar(L"LIMMAX", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTPOINT);
  EXPECT_DOUBLE_EQ(rb.resval.rpoint[0], 420.0);
  // The buffer still holds the point read from LIMMAX, so its type already fits and just the
  // coordinates need replacing.
  rb.resval.rpoint[0] = 100.5;
  rb.resval.rpoint[1] = -2.0;
  ASSERT_EQ(acedSetVar(L"LIMMIN", &rb), RTNORM);
  ASSERT_EQ(acedGetVar(L"LIMMIN", &back), RTNORM);
  EXPECT_DOUBLE_EQ(back.resval.rpoint[0], 100.5);
  EXPECT_DOUBLE_EQ(back.resval.rpoint[1], -2.0);

  ASSERT_EQ(acedGetVar(L"SORTENTS", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 127);
  EXPECT_EQ(acedSetVar(L"SORTENTS", &back), RTERROR);  // a point where a number belongs
  EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &rb), RTERROR);
  // The host must let go of the drawing before the smart pointer destroys it.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace

/*
 * Tests extended data on one stored xrecord: how setXData adds, replaces, removes and refuses
 * data, application by application. The fixture registers three applications, set() writes a chain
 * and dump() turns what is stored into one string, so most tests are a few writes followed by one
 * comparison. Both helpers open and close the object themselves, so a test must not hold it open
 * while calling them.
 */
#include <string>

#include "db_fixture.h"

namespace {

class XDataTest : public DbTest {
 protected:
  // The base class goes first, because the registrations and the named-objects entry need its
  // drawing.
  void SetUp() override {
    DbTest::SetUp();
    for (const ACHAR* app : {L"APP_A", L"APP_B", L"APP_C"}) ASSERT_EQ(acdbRegApp(app), RTNORM);
    id = addToNod(L"K", new AcDbXrecord());
  }
  // Takes ownership of chain, which is released on return whatever the status, so a caller can
  // pass acutBuildList's result directly.
  Acad::ErrorStatus set(resbuf* chain) {
    RbChain owned(chain);
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    Acad::ErrorStatus es = obj->setXData(chain);
    obj->close();
    return es;
  }
  // The data as "APP:code=value;..." for compact expectations.
  std::wstring dump(const ACHAR* app = nullptr) {
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    // A null app asks for the data of all applications. The returned chain is the caller's own
    // copy and can be read after the object is closed.
    RbChain chain(obj->xData(app));
    obj->close();
    std::wstring s;
    for (resbuf* rb = chain.rb; rb; rb = rb->rbnext) {
      // 1001 opens the part of an application. It is written as a name and colon, with "|" before
      // all but the first part.
      if (rb->restype == 1001) {
        s += std::wstring(s.empty() ? L"" : L"|") + rb->resval.rstring + L":";
        continue;
      }
      s += std::to_wstring(rb->restype) + L"=";
      // The code's type decides which resval field is valid. Reals get six decimals, so 2.0 reads
      // "2.000000", and of a point only the x value is shown.
      switch (acdbGroupCodeToType(rb->restype)) {
        case AcDb::kDwgText: s += rb->resval.rstring; break;
        case AcDb::kDwgReal: s += std::to_wstring(rb->resval.rreal); break;
        case AcDb::kDwgInt16: s += std::to_wstring(rb->resval.rint); break;
        case AcDb::kDwgInt32: s += std::to_wstring(rb->resval.rlong); break;
        case AcDb::kDwg3Real: s += std::to_wstring(rb->resval.rpoint[0]); break;
        default: s += L"?"; break;
      }
      s += L";";
    }
    return s;
  }
  AcDbObjectId id;
};

TEST_F(XDataTest, EachApplicationIsReplacedOnItsOwnAndKeepsItsPlace) {
  ASSERT_EQ(set(acutBuildList(1001, L"APP_A", 1071, 5, 0)), Acad::eOk);
  ASSERT_EQ(set(acutBuildList(1001, L"APP_B", 1000, L"x", 1040, 2.0, 0)), Acad::eOk);
  // Lower case still finds APP_A. Its old item 1071=5 is replaced as a whole, while its place
  // before APP_B and the spelling of its name stay.
  ASSERT_EQ(set(acutBuildList(1001, L"app_a", 1070, 7, 0)), Acad::eOk);
  EXPECT_EQ(dump(), L"APP_A:1070=7;|APP_B:1000=x;1040=2.000000;");
  EXPECT_EQ(dump(L"APP_B"), L"APP_B:1000=x;1040=2.000000;");
  EXPECT_EQ(dump(L"APP_C"), L"");
}

TEST_F(XDataTest, NameAloneRemovesTheApplication) {
  ASSERT_EQ(set(acutBuildList(1001, L"APP_A", 1071, 5, 1001, L"APP_B", 1000, L"y", 0)), Acad::eOk);
  // A 1001 with no items after it removes that application's data and leaves the other's alone.
  ASSERT_EQ(set(acutBuildList(1001, L"APP_A", 0)), Acad::eOk);
  EXPECT_EQ(dump(), L"APP_B:1000=y;");
}

// make is a function, not a finished chain, because set() releases what it is given. The chain is
// built when the test runs.
struct RefusedCase {
  const char* what;
  resbuf* (*make)();
  Acad::ErrorStatus expected;
};

class XDataRefused : public XDataTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(XDataRefused, ChangesNothing) {
  // Data is stored first so that a half-applied write would show. The unregistered case offers a
  // valid new value for APP_A ahead of the bad name, and "before" must still survive it.
  ASSERT_EQ(set(acutBuildList(1001, L"APP_A", 1000, L"before", 0)), Acad::eOk);
  EXPECT_EQ(set(GetParam().make()), GetParam().expected) << GetParam().what;
  EXPECT_EQ(dump(), L"APP_A:1000=before;");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XDataRefused,
    ::testing::Values(
        RefusedCase{"unregistered application",
                    [] { return acutBuildList(1001, L"APP_A", 1000, L"new", 1001, L"NOT_REGISTERED", 1070, 1, 0); },
                    Acad::eRegappIdNotFound},
        RefusedCase{"no application first", [] { return acutBuildList(1000, L"x", 0); }, Acad::eInvalidInput},
        RefusedCase{"non-xdata code", [] { return acutBuildList(1001, L"APP_A", 40, 1.0, 0); }, Acad::eInvalidInput},
        RefusedCase{"unbalanced braces", [] { return acutBuildList(1001, L"APP_A", 1002, L"{", 0); }, Acad::eInvalidInput},
        RefusedCase{"past the size limit",
                    [] {
                      // Two strings of 9000 characters make 18000, past the 16K bytes of extended
                      // data an object may hold, while one alone would fit.
                      static const std::wstring big(9000, L'x');
                      return acutBuildList(1001, L"APP_A", 1000, big.c_str(), 1000, big.c_str(), 0);
                    },
                    Acad::eXdataSizeExceeded}));

TEST_F(XDataTest, RefusedOnReadOpenAndErasedObjects) {
  AcDbObject* obj = nullptr;
  RbChain chain(acutBuildList(1001, L"APP_A", 1071, 1, 0));
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(obj->setXData(chain.rb), Acad::eNotOpenForWrite);
  ASSERT_EQ(obj->upgradeOpen(), Acad::eOk);
  ASSERT_EQ(obj->erase(), Acad::eOk);
  // The object is still open for write here, so the erased state is the reason for the refusal.
  // The same chain serves again, as the refused call left it untouched.
  EXPECT_EQ(obj->setXData(chain.rb), Acad::eWasErased);
  obj->close();
}

TEST_F(XDataTest, BracesAndAllItemKindsSurvive) {
  ads_point p = {1, 2, 3};
  ASSERT_EQ(set(acutBuildList(1001, L"APP_C", 1002, L"{", 1000, L"in", 1002, L"}", 1005, L"2A", 1011, p,
                              1041, 0.5, 0)),
            Acad::eOk);
  EXPECT_EQ(dump(), L"APP_C:1002={;1000=in;1002=};1005=2A;1011=1.000000;1041=0.500000;");
}

}  // namespace

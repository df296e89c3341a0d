/*
 * Evaluates LISP calls given as text and compares the value the host prints, both for functions of
 * a loaded module and for functions the tests define in place. acedDefun ties a name to a code and
 * acedRegFunc ties that code to a C++ function; the function's acedRet call then supplies the
 * value. The Lisp fixture loads the module before each test, while the LispApi tests run without a
 * fixture and reset the session at both ends.
 */
#include "test_entities.h"

namespace host = vantor::host;

namespace {

class Lisp : public RuntimeSession {
 protected:
  void SetUp() override {
    RuntimeSession::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no call is evaluated without
    // the module's functions.
    ASSERT_TRUE(acrxLoadModule(L"test_app_module", true));
  }
};

}  // namespace

TEST_F(Lisp, CallsRegisteredFunctionsWithLiterals) {
  // The marker supplies a handle that exists in the drawing, so "#" with that handle becomes an
  // entity name.
  const AcDbObjectId marker = testing_support::addMarker(1);
  const std::wstring handle = testing_support::handleOf(marker);
  struct Case {
    std::wstring call;
    bool ok;
    std::wstring value;
  };
  // A function that refuses its arguments still evaluates with ok set and gives nil; ok is false
  // when the text cannot be read, a handle is unknown or the function is not defined. Lists of two
  // or three numbers come back as reals, like points, while (1 2 3 4) keeps its integers.
  // Arguments are literals, so the inner call (+ 1 2) is refused.
  const Case cases[] = {
      {L"(TestSum 12.5 3.0)", true, L"15.5"},
      {L"(testsum 1 2 40000)", true, L"40003.0"},  // 16-bit and 32-bit integers
      {L"(TestSum)", true, L"0.0"},
      {L"(TestSum \"x\")", true, L"nil"},
      {L"(TestArgs \"a \\\"b\\\"\" nil T)", true, L"(\"a \\\"b\\\"\" nil T)"},
      {L"(TestArgs (1 2) (1.5 2 3) (1 2 3 4) ())", true, L"((1.0 2.0) (1.5 2.0 3.0) (1 2 3 4) nil)"},
      {L"(TestArgs '(\"a\" 1))", true, L"((\"a\" 1))"},
      {L"(TestArgs #" + handle + L")", true, L"(<Entity name: " + handle + L">)"},
      {L"(TestArgs #FFFFF)", false, L""},
      {L"(NoSuchFunction 1)", false, L""},
      {L"(TestSum 1", false, L""},
      {L"(TestSum (+ 1 2))", false, L""},
      {L"TestSum", false, L""},
  };
  for (const auto& c : cases) {
    const host::LispResult r = host::evaluateLisp(c.call);
    EXPECT_EQ(r.ok, c.ok) << c.call << " " << r.error;
    if (c.ok) {
      EXPECT_EQ(r.value, c.value) << c.call;
    } else {
      EXPECT_FALSE(r.error.empty()) << c.call;
    }
  }
}

// The reader stops at a fixed depth instead of running off the stack.
TEST_F(Lisp, NestingIsLimited) {
  // Depth 2 with parentheses gives (TestArgs ((1))). Quote marks need no closing text, so for them
  // close is empty.
  const auto nested = [](size_t depth, wchar_t open, std::wstring_view close) {
    std::wstring text = L"(TestArgs " + std::wstring(depth, open) + L"1";
    for (size_t i = 0; i < depth; ++i) text += close;
    return text + L")";
  };
  const host::LispResult fits = host::evaluateLisp(nested(500, L'(', L")"));
  EXPECT_TRUE(fits.ok) << fits.error;
  for (const std::wstring& deep : {nested(200000, L'(', L")"), nested(200000, L'\'', L"")}) {
    const host::LispResult r = host::evaluateLisp(deep);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, L"too deeply nested");
  }
}

TEST_F(Lisp, FunctionsArePerDrawingAndGoWithTheModule) {
  EXPECT_TRUE(host::evaluateLisp(L"(TestSum 1)").ok);
  AcApDocument* first = acDocManager->curDocument();
  AcApDocument* second = host::newDrawing();  // kLoadDwgMsg defines them there too
  EXPECT_TRUE(host::evaluateLisp(L"(TestSum 1)").ok);
  // Closing the second drawing has to bring the first back to the front with its own definitions
  // intact.
  host::closeDocument(second);
  EXPECT_EQ(acDocManager->curDocument(), first);
  EXPECT_TRUE(host::evaluateLisp(L"(TestSum 1)").ok);
  ASSERT_TRUE(acrxUnloadModule(L"test_app_module"));
  EXPECT_FALSE(host::evaluateLisp(L"(TestSum 1)").ok);
}

TEST(LispApi, DefunRegFuncAndUndefFromTheHostItself) {
  host::resetSession();
  host::newDrawing();
  // Static, so that the lambda can use it without a capture and still convert to the plain
  // function pointer acedRegFunc takes.
  static int calls = 0;
  ASSERT_EQ(acedDefun(L"Direct", 7), RTNORM);
  ASSERT_EQ(acedRegFunc(
                [] {
                  ++calls;
                  EXPECT_EQ(acedGetFunCode(), 7);
                  ads_point p = {1, 2, 3};
                  return acedRetPoint(p);
                },
                7),
            RTNORM);
  const host::LispResult r = host::evaluateLisp(L"(direct)");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, L"(1.0 2.0 3.0)");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(acedUndef(L"Direct", 3), RTERROR);  // wrong code
  EXPECT_EQ(acedUndef(L"Direct", 7), RTNORM);
  EXPECT_FALSE(host::evaluateLisp(L"(direct)").ok);
  host::resetSession();
}

// What a function hands back with each acedRet form, as the host prints it.
TEST(LispApi, ReturnForms) {
  host::resetSession();
  host::newDrawing();
  struct Case {
    const wchar_t* name;
    int (*body)();
    std::wstring printed;
  };
  const Case cases[] = {
      {L"RetInt", [] { return acedRetInt(-7); }, L"-7"},
      {L"RetReal", [] { return acedRetReal(2.5); }, L"2.5"},
      {L"RetStr", [] { return acedRetStr(L"Höhe \"x\""); }, L"\"Höhe \\\"x\\\"\""},
      {L"RetNil", [] { return acedRetNil(); }, L"nil"},
      {L"RetT", [] { return acedRetT(); }, L"T"},
      {L"RetList", [] {
         // The body built the list, so it also releases it, after acedRetList has taken the result
         // and before the code is returned.
         resbuf* list = acutBuildList(RTSHORT, 1, RTSTR, L"a", RTREAL, 0.5, 0);
         const int rc = acedRetList(list);
         acutRelRb(list);
         return rc;
       }, L"(1 \"a\" 0.5)"},
  };
  // Each function gets its own code, 20 to 25 for the six cases, so no registration takes over the
  // code of an earlier one.
  int code = 20;
  for (const Case& c : cases) {
    ASSERT_EQ(acedDefun(c.name, code), RTNORM);
    ASSERT_EQ(acedRegFunc(c.body, code), RTNORM);
    ++code;
    const host::LispResult r = host::evaluateLisp(L"(" + std::wstring(c.name) + L")");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value, c.printed) << c.name;
  }
  host::resetSession();
}

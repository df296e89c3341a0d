/*
 * Answers the prompt functions from a queue of scripted lines and checks what comes back. A test
 * queues its lines with setInput, may set what the prompt accepts with acedInitGet, then calls the
 * prompt and compares return code and value. The queue, the input errors and the transcript belong
 * to the host and outlast a call, so the loops over cases clear the errors and queue a new answer
 * before they prompt. The last test checks the record of progress meter calls instead.
 */
#include <cmath>
#include <numbers>

#include "test_entities.h"
#include "win/ui/driver.h"

namespace host = vantor::host;

namespace {

class Input : public RuntimeSession {};

// Brings prompts of different result types to one form, so that a single table can hold them all.
struct Outcome {
  int rc;
  std::wstring value;  // the result in text form, "" when none
};

// Four decimals hide rounding in the last digits: pi / 2 becomes "1.5708" for the expected and the
// returned angle alike.
std::wstring num(double v) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.4f", v);
  return buf;
}

}  // namespace

TEST_F(Input, TypedPromptsAnswerFromTheScript) {
  // The base for distances and angles given by a point. From 1,1 to 4,5 is sqrt(9 + 16) = 5; from
  // 1,1 to 0,2 goes one left and one up, which is 3 * pi / 4.
  const ads_point base = {1, 1, 0};
  using Ask = std::function<Outcome()>;
  const Ask point = [] {
    ads_point p = {0, 0, 0};
    const int rc = acedGetPoint(nullptr, L"\nPoint: ", p);
    return Outcome{rc, rc == RTNORM ? num(p[0]) + L" " + num(p[1]) + L" " + num(p[2]) : L""};
  };
  const Ask corner = [&] {
    ads_point p = {0, 0, 0};
    const int rc = acedGetCorner(base, L"\nCorner: ", p);
    return Outcome{rc, rc == RTNORM ? num(p[0]) + L" " + num(p[1]) : L""};
  };
  const Ask dist = [&] {
    double d = 0;
    const int rc = acedGetDist(base, L"\nDistance: ", &d);
    return Outcome{rc, rc == RTNORM ? num(d) : L""};
  };
  const Ask angle = [&] {
    double a = 0;
    const int rc = acedGetAngle(base, L"\nAngle: ", &a);
    return Outcome{rc, rc == RTNORM ? num(a) : L""};
  };
  const Ask real = [] {
    double v = 0;
    const int rc = acedGetReal(L"\nReal: ", &v);
    return Outcome{rc, rc == RTNORM ? num(v) : L""};
  };
  const Ask integer = [] {
    int v = 0;
    const int rc = acedGetInt(L"\nInt: ", &v);
    return Outcome{rc, rc == RTNORM ? std::to_wstring(v) : L""};
  };
  const Ask word = [] {
    // The "?" shows whether the prompt wrote to the buffer: Enter leaves an empty string, while a
    // cancelled prompt leaves the "?" standing.
    ACHAR s[133] = L"?";
    const int rc = acedGetString(0, L"\nWord: ", s);
    return Outcome{rc, s};
  };
  // The first argument 1 lets the answer hold spaces, so "two words" comes back whole; with 0, as
  // in word, it ends at the first space.
  const Ask line = [] {
    ACHAR s[133] = L"?";
    const int rc = acedGetString(1, L"\nLine: ", s);
    return Outcome{rc, s};
  };
  // The words accepted come from acedInitGet and not from the options in the prompt text: one case
  // sets "eXit LType" and gets LType under this same prompt.
  const Ask kword = [] {
    ACHAR s[133] = L"?";
    const int rc = acedGetKword(L"\nOption [Höhenzahlen/Tiefenzahlen] <Tiefenzahlen>: ", s);
    return Outcome{rc, s};
  };
  // A point prompt can only report that a keyword came; its text has to be fetched with
  // acedGetInput afterwards. With RSG_OTHER, text that is no keyword arrives the same way.
  const Ask pointOrKeyword = [] {
    ads_point p = {0, 0, 0};
    const int rc = acedGetPoint(nullptr, L"\nPoint or [Undo]: ", p);
    ACHAR kw[133] = L"";
    if (rc == RTKWORD) acedGetInput(kw);
    return Outcome{rc, kw};
  };

  struct Case {
    const char* what;
    int initBits;
    const ACHAR* keywords;
    std::wstring answer;
    const Ask* ask;
    Outcome expected;
  };
  // Angles are typed in degrees and returned in radians, so 90 gives pi / 2. 40000 is refused
  // because acedGetInt takes 16-bit values, up to 32767. In a keyword list the words after the
  // lone underscore are the global names, which "_undo" asks for; "lt" finds LType by its
  // capitals.
  const Case cases[] = {
      {"2d point", 0, nullptr, L"3,4", &point, {RTNORM, L"3.0000 4.0000 0.0000"}},
      {"3d point", 0, nullptr, L" -1.5, 2 ,7.25 ", &point, {RTNORM, L"-1.5000 2.0000 7.2500"}},
      {"point enter", 0, nullptr, L"", &point, {RTNONE, L""}},
      {"point escape", 0, nullptr, L"*cancel*", &point, {RTCAN, L""}},
      {"point not a point", 0, nullptr, L"abc", &point, {RTCAN, L""}},
      {"point enter refused", RSG_NONULL, nullptr, L"", &point, {RTCAN, L""}},
      {"point keyword", 0, L"Undo Close", L"u", &pointOrKeyword, {RTKWORD, L"Undo"}},
      {"point global keyword", 0, L"Zurück _ Undo", L"_undo", &pointOrKeyword, {RTKWORD, L"Undo"}},
      {"point other text", RSG_OTHER, nullptr, L"anything", &pointOrKeyword, {RTKWORD, L"anything"}},
      {"corner", 0, nullptr, L"5,6", &corner, {RTNORM, L"5.0000 6.0000"}},
      {"distance number", 0, nullptr, L"2.5", &dist, {RTNORM, L"2.5000"}},
      {"distance by point", 0, nullptr, L"4,5", &dist, {RTNORM, L"5.0000"}},
      {"distance negative refused", RSG_NONEG, nullptr, L"-1", &dist, {RTCAN, L""}},
      {"angle degrees", 0, nullptr, L"90", &angle, {RTNORM, num(std::numbers::pi / 2)}},
      {"angle by point", 0, nullptr, L"0,2", &angle, {RTNORM, num(3 * std::numbers::pi / 4)}},
      {"real", 0, nullptr, L"1e3", &real, {RTNORM, L"1000.0000"}},
      {"real zero refused", RSG_NOZERO, nullptr, L"0", &real, {RTCAN, L""}},
      {"real comma is no decimal point", 0, nullptr, L"1,5", &real, {RTCAN, L""}},
      {"int", 0, nullptr, L"-42", &integer, {RTNORM, L"-42"}},
      {"int too large", 0, nullptr, L"40000", &integer, {RTCAN, L""}},
      {"int not integral", 0, nullptr, L"1.5", &integer, {RTCAN, L""}},
      {"int enter", 0, nullptr, L"", &integer, {RTNONE, L""}},
      {"string first word", 0, nullptr, L"two words", &word, {RTNORM, L"two"}},
      {"string whole line", 0, nullptr, L"two words", &line, {RTNORM, L"two words"}},
      {"string enter", 0, nullptr, L"", &line, {RTNORM, L""}},
      {"string escape", 0, nullptr, L"*CANCEL*", &line, {RTCAN, L"?"}},
      {"keyword abbreviation", 0, L"Höhenzahlen Tiefenzahlen", L"h", &kword, {RTNORM, L"Höhenzahlen"}},
      {"keyword any case", 0, L"Höhenzahlen Tiefenzahlen", L"TIEFENZAHLEN", &kword, {RTNORM, L"Tiefenzahlen"}},
      {"keyword enter", 0, L"Höhenzahlen Tiefenzahlen", L"", &kword, {RTNONE, L""}},
      {"keyword unknown", 0, L"Höhenzahlen Tiefenzahlen", L"x", &kword, {RTCAN, L"?"}},
      {"keyword capitals shortcut", 0, L"eXit LType", L"lt", &kword, {RTNORM, L"LType"}},
  };
  for (const auto& c : cases) {
    host::clearInputErrors();
    host::setInput({c.answer});
    // A case with neither bits nor keywords makes no call; it inherits nothing from the case
    // before, since the settings end with the prompt they were made for.
    if (c.initBits || c.keywords) acedInitGet(c.initBits, c.keywords);
    const Outcome got = (*c.ask)();
    EXPECT_EQ(got.rc, c.expected.rc) << c.what;
    EXPECT_EQ(got.value, c.expected.value) << c.what;
    EXPECT_EQ(host::pendingInput(), 0u) << c.what;
    // A refusal must leave an error and a cancel must not: both return RTCAN, and only the error
    // tells "abc" from "*cancel*". The search is case-sensitive, hence the two spellings.
    EXPECT_EQ(host::inputErrors().empty(), c.expected.rc != RTCAN || c.answer.find(L"cancel") != std::wstring::npos ||
                                               c.answer.find(L"CANCEL") != std::wstring::npos)
        << c.what;
  }
}

TEST_F(Input, InitGetAppliesToTheNextCallOnly) {
  host::setInput({L""});
  acedInitGet(RSG_NONULL, nullptr);
  double v = 0;
  EXPECT_EQ(acedGetReal(L"", &v), RTCAN);
  // The refused Enter stopped that run; the next one starts afresh.
  host::clearInputErrors();
  host::setInput({L""});
  EXPECT_EQ(acedGetReal(L"", &v), RTNONE);
}

// A refused answer stops the run where it stands: the answers queued after
// it, lines and dialog blocks alike, are dropped, so the prompts that follow
// cancel instead of taking them.
TEST_F(Input, ARefusedAnswerDropsWhatIsQueuedAfterIt) {
  for (const wchar_t* refused : {L"abc", L"#FFFF", L"two words"}) {
    host::clearInputErrors();
    // Had the two points stayed in the queue, the second acedGetPoint below would take 3,4 and
    // return RTNORM.
    host::setInput({refused, L"[message ok]", L"3,4", L"5,6"});
    ads_point p = {0, 0, 0};
    ads_name ent = {0, 0};
    // A "#" answer names an entity by handle, so it goes to the entity prompt; the other two are
    // refused as points.
    const int rc = std::wstring(refused).starts_with(L"#") ? acedEntSel(L"", ent, p) : acedGetPoint(nullptr, L"", p);
    EXPECT_EQ(rc, RTCAN) << refused;
    EXPECT_FALSE(host::inputErrors().empty()) << refused;
    EXPECT_EQ(host::pendingInput(), 0u) << refused;
    // Dialog blocks are counted by the driver, apart from the lines in pendingInput, so both
    // counts are checked.
    EXPECT_EQ(vantor::win::ui::DialogDriver::Instance().Pending(), 0u) << refused;
    EXPECT_EQ(acedGetPoint(nullptr, L"", p), RTCAN) << refused;
  }
  // The driver is one instance for the whole process, and whatever it held would reach the tests
  // that run later.
  vantor::win::ui::DialogDriver::Instance().Reset();
}

TEST_F(Input, NoAnswerLeftCancelsAndPromptsShowInTheTranscript) {
  host::setInput({L"7"});
  int v = 0;
  EXPECT_EQ(acedGetInt(L"\nHow many: ", &v), RTNORM);
  EXPECT_EQ(acedGetInt(L"\nAgain: ", &v), RTCAN);
  // An answer is echoed behind its prompt, and a prompt that finds the queue empty shows *Cancel*
  // in its place.
  EXPECT_EQ(host::transcript(), L"\nHow many: 7\nAgain: *Cancel*\n");
}

TEST_F(Input, EntSelPicksByHandle) {
  using testing_support::addMarker;
  using testing_support::handleOf;
  const AcDbObjectId id = addMarker(1);
  // Made and then erased, so that its handle is one that did exist, unlike FFFF.
  const AcDbObjectId gone = addMarker(2);
  {
    AcDbObject* obj = nullptr;
    acdbOpenObject(obj, gone, AcDb::kForWrite);
    obj->erase();
    obj->close();
  }
  struct Case {
    std::wstring answer;
    int rc;
    double x;  // pick point x
  };
  // A handle alone picks at x 0, and a point after it sets the pick point. Enter, or a point
  // without an entity, is a miss and gives RTERROR, not RTCAN.
  const Case cases[] = {
      {L"#" + handleOf(id), RTNORM, 0},
      {L"#" + handleOf(id) + L" 12.5,3", RTNORM, 12.5},
      // A handle that names nothing (erased or never made) is refused, named.
      {L"#" + handleOf(gone), RTCAN, 0},
      {L"#FFFF", RTCAN, 0},
      {L"", RTERROR, 0},
      {L"3,3", RTERROR, 0},
      {L"*cancel*", RTCAN, 0},
      {L"nonsense", RTCAN, 0},
  };
  for (const auto& c : cases) {
    host::setInput({c.answer});
    host::clearInputErrors();
    ads_name ent = {0, 0};
    // Starts at -1 so that the expected 0 can only come from the call.
    ads_point pt = {-1, -1, -1};
    EXPECT_EQ(acedEntSel(L"\nSelect: ", ent, pt), c.rc) << c.answer;
    if (c.answer.starts_with(L"#") && c.rc == RTCAN) {
      EXPECT_TRUE(!host::inputErrors().empty() &&
                  host::inputErrors().front().find(L"No object " + c.answer) != std::wstring::npos)
          << c.answer;
    }
    if (c.rc == RTNORM) {
      // An ads_name is turned back into an object id before it can be compared with the marker's.
      AcDbObjectId picked;
      ASSERT_EQ(acdbGetObjectId(picked, ent), Acad::eOk);
      EXPECT_EQ(picked, id);
      EXPECT_EQ(pt[0], c.x);
    }
  }
}

TEST_F(Input, ProgressMeterIsRecorded) {
  acedSetStatusBarProgressMeter(L"Punkte", 0, 4);
  acedSetStatusBarProgressMeterPos(2);
  acedRestoreStatusBar();
  EXPECT_EQ(host::progressEvents(), (std::vector<std::wstring>{L"start Punkte 0 4", L"pos 2", L"restore"}));
  EXPECT_EQ(ads_regen(), RTNORM);
}

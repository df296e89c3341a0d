/*
 * Plays scripted input into jigs and checks what drag() returns, which points reach update() and
 * what the host prints. Input that starts with "~" is a cursor move, and a plain item is the final
 * answer. During a drag, sampler() acquires a point and stores it, then update() records the
 * stored point, so the recorded list shows which samples counted as a change.
 */
#include "test_entities.h"

namespace host = vantor::host;

namespace {

// Follows the cursor with a point; reports no change for a repeated point.
class PointJig : public AcEdJig {
 public:
  AcGePoint3d point;
  std::vector<AcGePoint3d> updates;
  int samples = 0;
  DragStatus sampler() override {
    ++samples;
    setUserInputControls(UserInputControls(kAccept3dCoordinates | kAcceptOtherInputString));
    AcGePoint3d p;
    const DragStatus s = acquirePoint(p);
    if (s != kNormal) return s;
    // Without the check for earlier updates, a first sample at the origin would equal the default
    // point and be reported as no change.
    if (!updates.empty() && p == point) return kNoChange;
    point = p;
    return kNormal;
  }
  Adesk::Boolean update() override {
    updates.push_back(point);
    return Adesk::kTrue;
  }
};

class Jig : public RuntimeSession {};

}  // namespace

TEST_F(Jig, DragFollowsSamplesUntilTheFinalPick) {
  struct Case {
    std::vector<std::wstring> input;
    AcEdJig::DragStatus status;
    size_t updates;
    AcGePoint3d last;
  };
  // In the first case ~1,1 and the first ~2,2 update, the repeated ~2,2 does not, and the pick
  // 3,4,5 does, which makes 3 updates.
  const Case cases[] = {
      {{L"~1,1", L"~2,2", L"~2,2", L"3,4,5"}, AcEdJig::kNormal, 3, {3, 4, 5}},
      {{L"5,5"}, AcEdJig::kNormal, 1, {5, 5, 0}},
      {{L"~1,1", L"1,1"}, AcEdJig::kNormal, 1, {1, 1, 0}},  // final pick where the cursor is
      {{L"~1,1", L"*cancel*"}, AcEdJig::kCancel, 1, {1, 1, 0}},
      {{L"~1,1"}, AcEdJig::kCancel, 1, {1, 1, 0}},  // input ran out
      {{L""}, AcEdJig::kNull, 0, {}},
      {{L"Basis"}, AcEdJig::kKW2, 0, {}},
      {{L"free text"}, AcEdJig::kOther, 0, {}},
  };
  for (const auto& c : cases) {
    host::setInput(c.input);
    PointJig jig;
    jig.setDispPrompt(L"\nStation: ");
    jig.setKeywordList(L"Ende Basis");
    EXPECT_EQ(jig.drag(), c.status) << c.input.front();
    EXPECT_EQ(jig.updates.size(), c.updates) << c.input.front();
    if (c.updates) {
      EXPECT_EQ(jig.updates.back(), c.last) << c.input.front();
    }
    // Basis is the second word of the keyword list, hence kKW2.
    if (c.status == AcEdJig::kKW2) {
      EXPECT_STREQ(jig.acquiredText(), L"Basis");
    }
    if (c.status == AcEdJig::kOther) {
      EXPECT_STREQ(jig.acquiredText(), L"free text");
    }
  }
}

TEST_F(Jig, OnePromptPerDrag) {
  host::setInput({L"~1,1", L"~2,2", L"3,3"});
  host::clearTranscript();
  PointJig jig;
  jig.setDispPrompt(L"\nStation: ");
  EXPECT_EQ(jig.drag(), AcEdJig::kNormal);
  EXPECT_EQ(host::transcript(), L"\nStation: 3,3") << "drag samples are moves of the mouse";
}

TEST_F(Jig, TwoDimensionalUnlessThreeAreAccepted) {
  class Flat : public AcEdJig {
   public:
    AcGePoint3d p;
    DragStatus sampler() override { return acquirePoint(p); }
  } jig;
  // This sampler sets no input controls, so kAccept3dCoordinates is missing and the typed z of 3
  // comes back as 0.
  host::setInput({L"1,2,3"});
  EXPECT_EQ(jig.drag(), AcEdJig::kNormal);
  EXPECT_EQ(jig.p, AcGePoint3d(1, 2, 0));
}

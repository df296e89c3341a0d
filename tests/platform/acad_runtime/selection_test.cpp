#include "test_entities.h"

namespace host = vantor::host;
using testing_support::addMarker;
using testing_support::handleOf;

namespace {

class Selection : public RuntimeSession {
 protected:
  void SetUp() override {
    RuntimeSession::SetUp();
    plain_ = addMarker(1);
    lane_ = addMarker(2, L"LANES", L"C3D_LANE");
    hatch_ = addMarker(3, L"HATCH", L"C3D_LANE_HATCH");
    both_ = addMarker(4, L"LANES", L"C3D_LANE");
    // both_ also carries ALIGNMENT_HANDLE
    acdbRegApp(L"ALIGNMENT_HANDLE");
    AcDbObject* obj = nullptr;
    acdbOpenObject(obj, both_, AcDb::kForWrite);
    resbuf* xd = acutBuildList(1001, L"ALIGNMENT_HANDLE", 1000, L"1F", 0);
    obj->setXData(xd);
    acutRelRb(xd);
    obj->close();
  }

  // The ids of a selection (empty when acedSSGet did not answer RTNORM).
  std::vector<AcDbObjectId> select(const ACHAR* mode, const resbuf* filter, int* rc = nullptr,
                                   const void* pt1 = nullptr) {
    ads_name ss;
    const int r = acedSSGet(mode, pt1, nullptr, filter, ss);
    if (rc) *rc = r;
    std::vector<AcDbObjectId> ids;
    if (r != RTNORM) return ids;
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name ent;
      acedSSName(ss, i, ent);
      AcDbObjectId id;
      acdbGetObjectId(id, ent);
      ids.push_back(id);
    }
    EXPECT_EQ(acedSSFree(ss), RTNORM);
    return ids;
  }

  AcDbObjectId plain_, lane_, hatch_, both_;
};

struct RbChain {
  resbuf* rb;
  ~RbChain() { acutRelRb(rb); }
};

}  // namespace

TEST_F(Selection, WholeDrawingWithFilters) {
  using Ids = std::vector<AcDbObjectId>;
  struct Case {
    const char* what;
    resbuf* filter;
    Ids expected;
  };
  const Case cases[] = {
      {"no filter", nullptr, {plain_, lane_, hatch_, both_}},
      {"xdata app", acutBuildList(-3, 1001, L"C3D_LANE", 0), {lane_, both_}},
      {"two xdata apps: both needed", acutBuildList(-3, 1001, L"C3D_LANE", -3, 1001, L"ALIGNMENT_HANDLE", 0), {both_}},
      {"xdata wild card", acutBuildList(-3, 1001, L"c3d_lane*", 0), {lane_, hatch_, both_}},
      {"entity type", acutBuildList(RTDXF0, L"VTEST_MARKER", 0), {plain_, lane_, hatch_, both_}},
      {"entity type list", acutBuildList(RTDXF0, L"LINE,ARC,LWPOLYLINE", 0), {}},
      {"layer", acutBuildList(8, L"lanes", 0), {lane_, both_}},
      {"or group", acutBuildList(-4, L"<OR", 8, L"HATCH", -3, 1001, L"ALIGNMENT_HANDLE", -4, L"OR>", 0),
       {hatch_, both_}},
      {"not group", acutBuildList(-4, L"<NOT", 8, L"LANES", -4, L"NOT>", 0), {plain_, hatch_}},
      {"type and layer", acutBuildList(RTDXF0, L"VTEST_MARKER", 8, L"~LANES", 0), {plain_, hatch_}},
  };
  for (const auto& c : cases) {
    RbChain keep{c.filter};
    int rc = 0;
    const Ids got = select(L"X", c.filter, &rc);
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(rc, c.expected.empty() ? RTERROR : RTNORM) << c.what;
  }
}

TEST_F(Selection, ErasedEntitiesAreNotSelected) {
  AcDbObject* obj = nullptr;
  acdbOpenObject(obj, lane_, AcDb::kForWrite);
  obj->erase();
  obj->close();
  RbChain f{acutBuildList(-3, 1001, L"C3D_LANE", 0)};
  EXPECT_EQ(select(L"_X", f.rb), std::vector<AcDbObjectId>{both_});
}

TEST_F(Selection, BadFilterListFails) {
  RbChain f{acutBuildList(-4, L"<OR", 8, L"A", 0)};  // group never closed
  int rc = 0;
  select(L"X", f.rb, &rc);
  EXPECT_EQ(rc, RTERROR);
}

TEST_F(Selection, UserSelectionByHandles) {
  RbChain f{acutBuildList(8, L"LANES,HATCH", 0)};
  struct Case {
    std::wstring answer;
    const resbuf* filter;
    int rc;
    std::vector<AcDbObjectId> expected;
  };
  const Case cases[] = {
      {L"#" + handleOf(plain_) + L" #" + handleOf(hatch_), nullptr, RTNORM, {plain_, hatch_}},
      {L"#" + handleOf(plain_) + L"  #" + handleOf(lane_) + L" #" + handleOf(plain_), f.rb, RTNORM, {lane_}},
      {L"#" + handleOf(plain_), f.rb, RTERROR, {}},
      {L"", nullptr, RTERROR, {}},
      {L"*cancel*", nullptr, RTCAN, {}},
      {L"1,1", nullptr, RTCAN, {}},
  };
  for (const auto& c : cases) {
    host::setInput({c.answer});
    int rc = 0;
    EXPECT_EQ(select(nullptr, c.filter, &rc), c.expected) << c.answer;
    EXPECT_EQ(rc, c.rc) << c.answer;
  }
}

TEST_F(Selection, PromptsOfTheDollarMode) {
  const ACHAR* prompts[2] = {L"\nDGM wählen: ", L"\nDGM abwählen: "};
  host::setInput({L"#" + handleOf(lane_)});
  EXPECT_EQ(select(L"_:S:$", nullptr, nullptr, prompts), std::vector<AcDbObjectId>{lane_});
  EXPECT_NE(host::transcript().find(L"DGM wählen: #"), std::wstring::npos);
}

TEST_F(Selection, SetsGrowAndShrinkAndPickFirstFollowsTheCommandFlag) {
  ads_name a, b, ss;
  acdbGetAdsName(a, lane_);
  acdbGetAdsName(b, hatch_);
  ASSERT_EQ(acedSSAdd(a, nullptr, ss), RTNORM);
  ASSERT_EQ(acedSSAdd(b, ss, ss), RTNORM);
  ASSERT_EQ(acedSSAdd(b, ss, ss), RTNORM);  // no duplicates
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(acedSSDel(a, ss), RTNORM);
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 1);
  ads_name out;
  EXPECT_EQ(acedSSName(ss, 1, out), RTERROR);

  EXPECT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  acedSSFree(ss);
  EXPECT_EQ(select(L"I", nullptr), std::vector<AcDbObjectId>{hatch_});
  static std::vector<AcDbObjectId> seenInCommand;
  static auto grab = [] {
    ads_name s;
    seenInCommand.clear();
    if (acedSSGet(L"I", nullptr, nullptr, nullptr, s) == RTNORM) {
      ads_name e;
      acedSSName(s, 0, e);
      AcDbObjectId id;
      acdbGetObjectId(id, e);
      seenInCommand.push_back(id);
      acedSSFree(s);
    }
  };
  acedRegCmds->addCommand(L"G_SEL", L"UsesPickset", L"UsesPickset", ACRX_CMD_USEPICKSET, [] { grab(); });
  acedRegCmds->addCommand(L"G_SEL", L"Plain", L"Plain", ACRX_CMD_MODAL, [] { grab(); });
  host::runCommand(L"UsesPickset");
  EXPECT_EQ(seenInCommand, std::vector<AcDbObjectId>{hatch_});
  host::runCommand(L"Plain");
  EXPECT_TRUE(seenInCommand.empty());
  acedRegCmds->removeGroup(L"G_SEL");
}

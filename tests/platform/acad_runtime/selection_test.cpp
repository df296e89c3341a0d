/*
 * Checks which entities acedSSGet selects by filter list, by typed handles and from the pickfirst
 * set. The fixture puts four markers into the drawing, and select() turns a selection set into a
 * vector of object ids in the set's order, so the tests compare plain vectors. Filters are resbuf
 * chains released by RbChain. The later tests change extended data with setApp() and erase with
 * eraseIt(), then expect selections by application name to follow, in the drawing's own order.
 */
#include <fstream>
#include <functional>

#include "test_entities.h"

namespace host = vantor::host;
using testing_support::addMarker;
using testing_support::handleOf;

namespace {

// Gives each test the same four markers. plain_ carries no application data; lane_ carries
// C3D_LANE on the layer LANES; hatch_ carries C3D_LANE_HATCH on the layer HATCH; both_ is like
// lane_ but carries ALIGNMENT_HANDLE as well. The expected lists follow the order in which they
// are added here.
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
    // An application name has to be registered before data can be filed under it. setXData touches
    // just the applications named in the chain, so the C3D_LANE data of both_ stays.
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
    // The code is passed on before the early return, so a caller can also see why a selection came
    // back empty.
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
    // The ids name the entities themselves and not places in the set, so they stay usable after
    // the set is freed.
    EXPECT_EQ(acedSSFree(ss), RTNORM);
    return ids;
  }

  AcDbObjectId plain_, lane_, hatch_, both_;
};

// Owns a resbuf chain and releases it at the end of the scope, also when an ASSERT leaves the test
// early. Do not copy one: both copies would release the same chain.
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
  // Conditions side by side must all hold, while -4 items open and close <OR and <NOT groups. -3
  // followed by 1001 asks for data of that application. Names match in any case and may be
  // patterns: a comma separates alternatives, and "~LANES" means any layer but LANES.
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
    // The table holds bare chains, so each one is handed to an owner when its turn comes.
    RbChain keep{c.filter};
    int rc = 0;
    const Ids got = select(L"X", c.filter, &rc);
    EXPECT_EQ(got, c.expected) << c.what;
    // Finding nothing is reported as RTERROR, not as RTNORM with an empty set.
    EXPECT_EQ(rc, c.expected.empty() ? RTERROR : RTNORM) << c.what;
  }
}

// Kinds kept as filed are selected by the layer and colour their file gives them.
TEST_F(Selection, KindsKeptAsFiledByTheirFiledLayerAndColour) {
  const std::string dir = testing::TempDir();
  const std::wstring file = std::wstring(dir.begin(), dir.end()) + L"selection_filed_kinds.dxf";
  // Writes a small DXF file with three unit squares: two on the layer JUNK with colour 1 and one
  // on layer 0 without a colour entry. That is why the filters for JUNK and for colour 1 find 2
  // each and the one for layer 0 finds 1.
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (const char* layer : {"JUNK", "0", "JUNK"})
    text += std::string("0\n3DFACE\n100\nAcDbEntity\n8\n") + layer + (std::string(layer) == "0" ? "" : "\n62\n1") +
            "\n100\nAcDbFace\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n";
  text += "0\nENDSEC\n0\nEOF\n";
  std::ofstream(std::string(dir) + "selection_filed_kinds.dxf", std::ios::binary) << text;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  ASSERT_EQ(db->dxfIn(file.c_str()), Acad::eOk) << db->lastDxfError();
  struct Case {
    const char* what;
    resbuf* filter;
    size_t found;
  };
  const Case cases[] = {
      {"layer", acutBuildList(RTDXF0, L"3DFACE", 8, L"JUNK", 0), 2},
      {"colour", acutBuildList(62, 1, 0), 2},
      {"layer 0", acutBuildList(8, L"0", 0), 1},
  };
  for (const auto& c : cases) {
    RbChain chain{c.filter};
    EXPECT_EQ(select(L"X", c.filter).size(), c.found) << c.what;
  }
}

TEST_F(Selection, ErasedEntitiesAreNotSelected) {
  AcDbObject* obj = nullptr;
  acdbOpenObject(obj, lane_, AcDb::kForWrite);
  obj->erase();
  obj->close();
  // The erased lane_ would still match by its data, so being erased is what keeps it out. "_X"
  // selects like "X".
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
  // The filter also applies to entities named by the user: in the second case plain_ is dropped
  // both times it is given and lane_ remains. When the filter leaves none, or the answer is empty,
  // the result is RTERROR. A cancel gives RTCAN, and so does a point where handles are expected.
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
  // With "$" in the mode, the first point argument carries two prompts, one for adding and one for
  // removing entities.
  const ACHAR* prompts[2] = {L"\nDGM wählen: ", L"\nDGM abwählen: "};
  host::setInput({L"#" + handleOf(lane_)});
  EXPECT_EQ(select(L"_:S:$", nullptr, nullptr, prompts), std::vector<AcDbObjectId>{lane_});
  // The "#" right after the prompt is the start of the echoed answer, so the prompt was printed
  // before the handle was taken.
  EXPECT_NE(host::transcript().find(L"DGM wählen: #"), std::wstring::npos);
}

TEST_F(Selection, SetsGrowAndShrinkAndPickFirstFollowsTheCommandFlag) {
  ads_name a, b, ss;
  acdbGetAdsName(a, lane_);
  acdbGetAdsName(b, hatch_);
  // A null set name starts a new set; passing ss as both source and result then grows that set.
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
  // Indices start at 0, so with one member left index 1 is past the end.
  EXPECT_EQ(acedSSName(ss, 1, out), RTERROR);

  EXPECT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  // The pickfirst set has to outlast the set it was made from: ss is freed here and mode "I" still
  // finds hatch_ below.
  acedSSFree(ss);
  EXPECT_EQ(select(L"I", nullptr), std::vector<AcDbObjectId>{hatch_});
  // Static, as are the commands' helpers, because a command is a plain function pointer and its
  // lambda cannot capture.
  static std::vector<AcDbObjectId> seenInCommand;
  static auto grab = [] {
    ads_name s;
    // Cleared before the selection is tried; otherwise the hatch_ seen by UsesPickset would still
    // be here when Plain finds nothing.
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
  // Without ACRX_CMD_USEPICKSET the command gets no implied selection.
  host::runCommand(L"Plain");
  EXPECT_TRUE(seenInCommand.empty());
  acedRegCmds->removeGroup(L"G_SEL");
}

namespace {

// With carry set, files a string under the application. Without it the chain holds the application
// name alone, which removes that application's data and leaves the data of others. A failed ASSERT
// leaves this helper but not the calling test.
void setApp(AcDbObjectId id, const ACHAR* app, bool carry) {
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
  resbuf* xd = carry ? acutBuildList(1001, app, 1000, L"x", 0) : acutBuildList(1001, app, 0);
  EXPECT_EQ(obj->setXData(xd), Acad::eOk);
  acutRelRb(xd);
  obj->close();
}

// The last argument of acdbOpenObject lets erased objects be opened, without which erase(false)
// could not bring one back.
void eraseIt(AcDbObjectId id, bool erasing) {
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(obj->erase(erasing), Acad::eOk);
  obj->close();
}

}  // namespace

// Selections by application visit only the entities carrying it; what they find must
// follow every way extended data comes and goes, in the order of the spaces' walk.
TEST_F(Selection, ByApplicationFollowsXDataEraseUndoAndFiles) {
  using Ids = std::vector<AcDbObjectId>;
  static AcDbObjectId target;
  // Set on each run, since the fixture makes new markers for every test.
  target = hatch_;
  acedRegCmds->addCommand(L"G_SEL", L"LaneOn", L"LaneOn", ACRX_CMD_MODAL, [] { setApp(target, L"C3D_LANE", true); });
  acedRegCmds->addCommand(L"G_SEL", L"LaneOff", L"LaneOff", ACRX_CMD_MODAL, [] { setApp(target, L"C3D_LANE", false); });
  RbChain lanes{acutBuildList(-3, 1001, L"c3d_lane", 0)};
  RbChain lanesOnLayer{acutBuildList(8, L"LANES", -3, 1001, L"C3D_LANE", -3, 1001, L"ALIGNMENT_HANDLE", 0)};
  const std::string dir = testing::TempDir();
  const std::wstring file = std::wstring(dir.begin(), dir.end()) + L"selection_by_app.dxf";

  struct Step {
    const char* what;
    std::function<void()> change;
    Ids expected;
  };
  // The steps build on each other, so their order matters and each expected list includes the
  // effect of the steps before. hatch_ shows the limits of undo: its data is set directly and then
  // cleared by LaneOff, so undoing one command brings back the direct setting.
  const Step steps[] = {
      {"as made", [] {}, {lane_, both_}},
      {"data set on an earlier entity keeps the walk's order", [&] { setApp(plain_, L"C3D_LANE", true); },
       {plain_, lane_, both_}},
      {"data cleared", [&] { setApp(lane_, L"C3D_LANE", false); }, {plain_, both_}},
      {"erased", [&] { eraseIt(both_, true); }, {plain_}},
      {"unerased", [&] { eraseIt(both_, false); }, {plain_, both_}},
      {"set in a command", [] { host::runCommand(L"LaneOn"); }, {plain_, hatch_, both_}},
      {"that command undone", [] { host::undo(1); }, {plain_, both_}},
      {"set again, then cleared in a command", [&] {
         setApp(hatch_, L"C3D_LANE", true);
         host::runCommand(L"LaneOff");
       },
       {plain_, both_}},
      {"the clearing undone", [] { host::undo(1); }, {plain_, hatch_, both_}},
      {"saved and read back", [&] {
         AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
         ASSERT_EQ(db->dxfOut(file.c_str()), Acad::eOk);
         ASSERT_EQ(db->dxfIn(file.c_str()), Acad::eOk) << db->lastDxfError();
       },
       {}},  // ids changed with the file: compared by handle below
  };
  std::vector<std::wstring> handlesBefore;
  for (const auto& step : steps) {
    step.change();
    const Ids got = select(L"X", lanes.rb);
    // An empty expected list marks the step that reads the file back. Another step must therefore
    // not expect an empty selection, or it would be compared by handle too.
    if (!step.expected.empty()) {
      EXPECT_EQ(got, step.expected) << step.what;
      handlesBefore.clear();
      for (auto id : got) handlesBefore.push_back(handleOf(id));
      continue;
    }
    // handlesBefore still holds the handles from the step before the file was written, those of
    // plain_, hatch_ and both_, and the order must match as well.
    std::vector<std::wstring> handles;
    for (auto id : got) handles.push_back(handleOf(id));
    EXPECT_EQ(handles, handlesBefore) << step.what;
  }
  // Other tests of the same filter still apply to the candidates.
  const Ids got = select(L"X", lanesOnLayer.rb);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(handleOf(got[0]), handleOf(both_));
  acedRegCmds->removeGroup(L"G_SEL");
}

// Thousands of carriers, the application spelt in either case, data taken away from
// some and given back to fewer: the selection holds exactly those still carrying it.
TEST_F(Selection, ByApplicationOverManyEntitiesAddedClearedAndAddedAgain) {
  using Ids = std::vector<AcDbObjectId>;
  Ids many;
  for (int i = 0; i < 3000; ++i) many.push_back(addMarker(10 + i));
  for (size_t i = 0; i < many.size(); ++i) setApp(many[i], i % 2 ? L"c3d_lane" : L"C3D_LANE", true);
  // Clearing must work across spellings: entity 3 got its data as "c3d_lane" and loses it here as
  // "C3D_LANE".
  for (size_t i = 0; i < many.size(); i += 3) setApp(many[i], L"C3D_LANE", false);
  for (size_t i = 0; i < many.size(); i += 6) setApp(many[i], L"c3d_Lane", true);
  for (size_t i = 1; i < many.size(); i += 5) eraseIt(many[i], true);

  Ids expected{lane_, both_};
  // Entity 2 was never cleared and counts. Entity 3 was cleared and not given data again. Entity 0
  // was cleared and given it back, so it counts, and so was entity 6, but 6 % 5 is 1, so it was
  // erased.
  for (size_t i = 0; i < many.size(); ++i)
    if ((i % 3 != 0 || i % 6 == 0) && i % 5 != 1) expected.push_back(many[i]);
  RbChain lanes{acutBuildList(-3, 1001, L"C3D_LANE", 0)};
  EXPECT_EQ(select(L"X", lanes.rb), expected);
}

// A few carriers among thousands of entities, given the data out of order: the
// index's answer is the walk's, which a filter by a pattern of names takes.
TEST_F(Selection, ByApplicationAmongManyEntitiesInTheWalksOrder) {
  using Ids = std::vector<AcDbObjectId>;
  Ids many;
  for (int i = 0; i < 4000; ++i) many.push_back(addMarker(10 + i));
  for (const size_t i : {3500, 10, 2000, 3999, 0, 2001}) setApp(many[i], L"C3D_LANE", true);
  eraseIt(many[2001], true);
  // The fixture's markers come first because they were added first, and the rest follow by
  // position, not in the order they got their data. Entity 2001 got data too but is erased.
  const Ids expected{lane_, both_, many[0], many[10], many[2000], many[3500], many[3999]};
  RbChain byName{acutBuildList(-3, 1001, L"C3D_LANE", 0)};
  // "?" stands for exactly one character, so the pattern matches C3D_LANE but not the
  // C3D_LANE_HATCH of hatch_, and both filters must select the same entities.
  RbChain byPattern{acutBuildList(-3, 1001, L"C3D_LAN?", 0)};
  EXPECT_EQ(select(L"X", byName.rb), expected);
  EXPECT_EQ(select(L"X", byPattern.rb), expected);
}

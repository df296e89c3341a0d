/*
 * Loads and unloads test modules in a host session and checks what that does to the command table,
 * the list of loaded applications and the transcript. The application module prints a bracketed
 * mark for messages it receives, so the order of its calls can be read from the transcript. Where
 * a test compares the whole transcript, it clears it just before the action.
 */
#include <algorithm>

#include "test_entities.h"
#include "test_output.h"

namespace host = vantor::host;

namespace {

bool hasCommand(const ACHAR* name) { return acedRegCmds->lookupCmd(name) != nullptr; }

// The names are copied into wstrings before the chain is released, because rstring belongs to the
// chain. An empty chain gives an empty vector.
std::vector<std::wstring> arxLoaded() {
  std::vector<std::wstring> names;
  resbuf* list = acedArxLoaded();
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR) names.push_back(rb->resval.rstring);
  acutRelRb(list);
  return names;
}

class Modules : public RuntimeSession {};

}  // namespace

TEST_F(Modules, ApplicationClassRegistersItsTableAndRemovesItAtUnload) {
  ASSERT_TRUE(acrxLoadModule(L"test_app_module", true));
  // The module is initialised first and then told of the drawing that was already open.
  EXPECT_NE(host::transcript().find(L"[app init][app load dwg]"), std::wstring::npos);
  // Local names match in any case, and the global name Echo is found with or without the
  // underscore.
  for (const ACHAR* name : {L"VTestEcho", L"vtestecho", L"_Echo", L"Echo", L"VTESTCONTEXT", L"_context"})
    EXPECT_TRUE(hasCommand(name)) << name;
  EXPECT_FALSE(hasCommand(L"_VTestEcho"));  // "_" asks for the global name
  AcEdCommand* echo = acedRegCmds->lookupCmd(L"VTestEcho");
  EXPECT_STREQ(echo->groupName(), L"VTEST_");
  EXPECT_STREQ(echo->globalName(), L"Echo");
  EXPECT_EQ(echo->commandFlags(), ACRX_CMD_TRANSPARENT);
  EXPECT_EQ(arxLoaded(), std::vector<std::wstring>{L"test_app_module.so"});

  ASSERT_TRUE(acrxUnloadModule(L"test_app_module.arx"));  // a Windows name maps to the library
  // The reverse of loading: the drawing's unload message comes before the application's own.
  EXPECT_NE(host::transcript().find(L"[app unload dwg][app unload]"), std::wstring::npos);
  EXPECT_FALSE(hasCommand(L"VTestEcho"));
  EXPECT_FALSE(hasCommand(L"_Context"));
  EXPECT_TRUE(arxLoaded().empty());

  ASSERT_TRUE(acrxLoadModule(L"test_app_module", true));  // a second load registers again
  EXPECT_TRUE(hasCommand(L"VTestEcho"));
}

TEST_F(Modules, SharedGroupKeepsTheOtherModulesCommands) {
  ASSERT_TRUE(acrxLoadModule(L"test_app_module", true));
  ASSERT_TRUE(acrxLoadModule(L"test_switch_module", true));
  // Both modules register under the group VTEST_, so unloading one must take away its own commands
  // and not the group as a whole.
  EXPECT_STREQ(acedRegCmds->lookupCmd(L"VSwitchHello")->groupName(), L"VTEST_");
  EXPECT_TRUE(hasCommand(L"VPing"));

  ASSERT_TRUE(acrxUnloadModule(L"test_app_module"));
  EXPECT_FALSE(hasCommand(L"VTestEcho"));
  EXPECT_TRUE(hasCommand(L"VSwitchHello"));  // same group, other module
  // Running the command shows that its code is still usable, which the table entry alone would
  // not.
  EXPECT_EQ(host::runCommand(L"VSwitchHello"), host::CommandOutcome::kDone);
  EXPECT_NE(host::transcript().find(L"Hello from the switch module"), std::wstring::npos);

  ASSERT_TRUE(acrxUnloadModule(L"test_switch_module"));
  EXPECT_FALSE(hasCommand(L"VSwitchHello"));
  EXPECT_FALSE(hasCommand(L"VPing"));
}

TEST_F(Modules, FailedLoadsLeaveNothingBehind) {
  EXPECT_FALSE(acrxLoadModule(L"test_failing_module", true));
  // A table entry that outlived its module would keep a function pointer into a library no longer
  // loaded.
  EXPECT_FALSE(hasCommand(L"FailCmd"));
  EXPECT_TRUE(arxLoaded().empty());
  EXPECT_FALSE(acrxLoadModule(L"no_such_module", true));
  EXPECT_NE(host::transcript().find(L"Unable to load no_such_module"), std::wstring::npos);
  EXPECT_FALSE(acrxUnloadModule(L"no_such_module"));
}

TEST_F(Modules, DrawingMessagesFollowTheDocuments) {
  ASSERT_TRUE(acrxLoadModule(L"test_app_module", true));
  host::clearTranscript();
  AcApDocument* second = host::newDrawing();
  EXPECT_EQ(host::transcript(), L"[app load dwg]");
  EXPECT_EQ(acDocManager->curDocument(), second);
  host::clearTranscript();
  host::closeDocument(second);
  EXPECT_EQ(host::transcript(), L"[app unload dwg]");
  EXPECT_EQ(acDocManager->documentCount(), 1);
}

// A save tells the modules before it writes, with the saved drawing current
// (here not the one in front), which is current again afterwards.
TEST_F(Modules, SavingTellsTheModulesFirstWithTheDrawingCurrent) {
  ASSERT_TRUE(acrxLoadModule(L"test_app_module", true));
  AcApDocument* first = acDocManager->curDocument();
  // The marker is added while the first drawing is current and the second not yet open, so the two
  // drawings differ in content when the module hears of the save.
  testing_support::addMarker(1);
  AcApDocument* second = host::newDrawing();
  host::clearTranscript();
  ASSERT_TRUE(host::saveDrawing(first, vantor::test::outputDir() / "modules_saved_first.dxf"));
  EXPECT_EQ(host::transcript(), L"[app save 1]");
  EXPECT_EQ(acDocManager->curDocument(), second);
}

TEST_F(Modules, HostApplicationsAreListedAndCountAsLoaded) {
  host::registerHostApplication(L"AeccUiLand40.arx");
  EXPECT_EQ(arxLoaded(), std::vector<std::wstring>{L"AeccUiLand40.arx"});
  // The name matches the registered application despite its lower case and missing extension, so
  // the load answers true.
  EXPECT_TRUE(acrxLoadModule(L"aeccuiland40", false));
  host::unregisterHostApplication(L"AeccUiLand40.arx");
  EXPECT_TRUE(arxLoaded().empty());
}

#include <gtest/gtest.h>

#include <acad/hostsession.h>
#include <acad/rxdlinkr.h>

#include <algorithm>
#include <string>

namespace {

TEST(EntryPoint, LoadsUnlockedAndUnloadsAgain) {
  const std::wstring path = std::wstring(L"" VANTOR_BINARY_DIR) + L"/lib/libCIV_XDATA.so";
  const std::wstring name = L"libCIV_XDATA.so";
  ASSERT_TRUE(acrxDynamicLinker->loadModule(path.c_str(), true));
  const auto loaded = vantor::host::loadedModules();
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), name), loaded.end());
  EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked(name.c_str()));
  EXPECT_TRUE(acrxDynamicLinker->unloadModule(name.c_str()));
  const auto after = vantor::host::loadedModules();
  EXPECT_EQ(std::find(after.begin(), after.end(), name), after.end());
}

}  // namespace

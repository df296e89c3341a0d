#include <gtest/gtest.h>

#include <acad/hostsession.h>
#include <acad/rxdlinkr.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>

namespace {

TEST(EntryPoint, LoadsUnlockedAndUnloadsAgain) {
  const std::wstring path = std::wstring(L"" VANTOR_BINARY_DIR) + L"/lib/libCIV_GEOLIB.so";
  const std::wstring name = L"libCIV_GEOLIB.so";
  ASSERT_TRUE(acrxDynamicLinker->loadModule(path.c_str(), true));
  const auto loaded = vantor::host::loadedModules();
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), name), loaded.end());
  EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked(name.c_str()));
  EXPECT_TRUE(acrxDynamicLinker->unloadModule(name.c_str()));
  const auto after = vantor::host::loadedModules();
  EXPECT_EQ(std::find(after.begin(), after.end(), name), after.end());
}

TEST(EntryPoint, ExportsCarryPlainNames) {
  for (const char* symbol : {"TR_CreatePoly", "TR_ShortenPolyline", "TR_Presecisce", "TR_KrogNaTanToc",
                             "TR_CloseEnt", "TR_AdsToAcGePoint", "TR_InsertDWT"})
    EXPECT_NE(dlsym(RTLD_DEFAULT, symbol), nullptr) << symbol;
}

}  // namespace

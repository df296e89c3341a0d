/*
 * Loads and unloads the plugin library through a shared helper, and looks up a sample of its
 * exports by plain name, which C++ mangling would hide.
 */
#include "plugin_entry_point.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(EntryPoint, LoadsUnlockedAndUnloadsAgain) {
  vantor::test::expectLoadsUnlockedAndUnloadsAgain(L"libCIV_GEOLIB.so");
}

TEST(EntryPoint, ExportsCarryPlainNames) {
  for (const char* symbol : {"TR_CreatePoly", "TR_ShortenPolyline", "TR_Presecisce", "TR_KrogNaTanToc",
                             "TR_CloseEnt", "TR_AdsToAcGePoint", "TR_InsertDWT"})
    EXPECT_NE(dlsym(RTLD_DEFAULT, symbol), nullptr) << symbol;
}

}  // namespace

/*
 * Runs the shared load and unload check on the libCIV_XDATA.so library.
 */
#include "plugin_entry_point.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryPoint, LoadsUnlockedAndUnloadsAgain) {
  vantor::test::expectLoadsUnlockedAndUnloadsAgain(L"libCIV_XDATA.so");
}

}  // namespace

#pragma once
// What every plug-in library must do when the host loads it: load through the
// dynamic linker, not lock itself, and unload again without a trace.
#include <acad/hostsession.h>
#include <acad/rxdlinkr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vantor::test {

// library is the file name below the build's lib/, e.g. L"libCIV_XDATA.so".
inline void expectLoadsUnlockedAndUnloadsAgain(const std::wstring& library)
{
    const std::wstring path = std::wstring(L"" VANTOR_BINARY_DIR) + L"/lib/" + library;
    ASSERT_TRUE(acrxDynamicLinker->loadModule(path.c_str(), true));
    const auto loaded = vantor::host::loadedModules();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), library), loaded.end());
    EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked(library.c_str()));
    EXPECT_TRUE(acrxDynamicLinker->unloadModule(library.c_str()));
    const auto after = vantor::host::loadedModules();
    EXPECT_EQ(std::find(after.begin(), after.end(), library), after.end());
}

} // namespace vantor::test

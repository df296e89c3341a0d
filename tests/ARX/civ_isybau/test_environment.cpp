#include <gtest/gtest.h>

#include "acad/hostsession.h"

namespace {

// The plug-in's message file is found in its source folder, wherever the
// tests are started from.
class SupportPathEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vantor::host::setSupportPath({VANTOR_TEST_DIR, VANTOR_SOURCE_DIR "/ARX/civ_isybau"}); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SupportPathEnvironment);

}  // namespace

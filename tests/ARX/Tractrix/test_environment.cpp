#include <gtest/gtest.h>

#include "acad/hostsession.h"

namespace {

// The plug-in's own message file is found on the support path, wherever the
// tests are started from.
class SupportPathEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vantor::host::setSupportPath({VANTOR_SOURCE_DIR "/ARX/Tractrix"}); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SupportPathEnvironment);

}  // namespace

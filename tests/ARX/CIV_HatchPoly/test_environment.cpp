#include <gtest/gtest.h>

#include "acad/hostsession.h"

namespace {

// The plug-in's message file is found on the support path, beside its
// sources, wherever the tests are started from.
class SupportPathEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vantor::host::setSupportPath({VANTOR_SOURCE_DIR "/ARX/CIV_HatchPoly"}); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SupportPathEnvironment);

}  // namespace

#include <gtest/gtest.h>

#include "acad/hostsession.h"

namespace {

// The plug-in's message file is found where the build installs it, and the
// tests' own files beside them, wherever the tests are started from.
class SupportPathEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vantor::host::setSupportPath({VANTOR_TEST_DIR, VANTOR_MODULE_DIR}); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SupportPathEnvironment);

}  // namespace

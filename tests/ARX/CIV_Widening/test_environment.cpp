#include <gtest/gtest.h>

#include "acad/hostsession.h"

namespace {

class SupportPathEnvironment : public ::testing::Environment {
public:
    void SetUp() override { vantor::host::setSupportPath({VANTOR_TEST_DIR}); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SupportPathEnvironment);

}  // namespace

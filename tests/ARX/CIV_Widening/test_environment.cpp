#include <gtest/gtest.h>

#include "acad/hostsession.h"
#include "office/office_servers.h"

namespace {

// The test folder first, then the plug-in's own folder with its message
// files and the bundled vehicle file.
class SupportPathEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        vantor::host::setSupportPath({VANTOR_TEST_DIR, std::string(VANTOR_TEST_DIR) + "/../../../ARX/CIV_Widening"});
        vantor::office::registerXmlDocuments();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SupportPathEnvironment);

}  // namespace

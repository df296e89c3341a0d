#pragma once
// A fresh host session with a new drawing and the civil layer running; every
// test checks at the end that the automation objects it used were all given
// back.
#include "acad/hostsession.h"
#include "civil/civil_layer.h"

#include <gtest/gtest.h>

namespace vantor::test {

class CivilSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::civil::startCivilLayer();
        live_ = vantor::civil::liveAutomationObjects();
    }
    void TearDown() override
    {
        releaseHeldObjects();
        EXPECT_EQ(vantor::civil::liveAutomationObjects(), live_) << "references not balanced";
        vantor::civil::stopCivilLayer();
        vantor::host::resetSession();
    }
    // What the code under test still holds by design, given back before the count.
    virtual void releaseHeldObjects() {}

    long live_ = 0;
};

} // namespace vantor::test
